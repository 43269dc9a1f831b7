// The pilot's logbook reader over arbitrary bytes: it never raises an
// alert, and every file it accepts writes and reads back to the same
// entries (dates clamped into the six written digits, times to the one
// written decimal), after which a second write gives the same bytes.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_msc.h"
#include "fuzz_support.h"
#include "sim/logbook.h"

namespace {

std::unique_ptr<msc_struct> s_first;  // the entries as first read

bool same_text(const char* a, const char* b, size_t n) { return strncmp(a, b, n) == 0; }

void check_same_entries(const msc_struct& a) {
  if (msc.log_index != a.log_index) std::abort();
  for (int i = 0; i <= a.log_index; ++i) {
    if (msc.log_date[i] != std::clamp(a.log_date[i], 0, 999999)) std::abort();
    if (msc.log_numb_land[i] != a.log_numb_land[i]) std::abort();
    if (!same_text(msc.log_depa[i], a.log_depa[i], APT_ID_CHARS)) std::abort();
    if (!same_text(msc.log_dest[i], a.log_dest[i], APT_ID_CHARS)) std::abort();
    if (!same_text(msc.log_tail[i], a.log_tail[i], LOG_TAIL_CHARS)) std::abort();
    if (!same_text(msc.log_acft[i], a.log_acft[i], LOG_ACFT_CHARS)) std::abort();
    const float got[4]  = {msc.log_flit_time[i], msc.log_nigt_time[i], msc.log_inst_time[i], msc.log_xcnt_time[i]};
    const float want[4] = {a.log_flit_time[i], a.log_nigt_time[i], a.log_inst_time[i], a.log_xcnt_time[i]};
    for (int k = 0; k < 4; ++k) {
      // One decimal, and the single-precision step of large values.
      const double tol = 0.05 + 1e-6 * std::fabs((double)want[k]);
      if (!(std::fabs((double)got[k] - (double)want[k]) <= tol)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!s_first) s_first = std::make_unique<msc_struct>();
  try {
    if (!logbook_parse(data, size, nullptr, nullptr, nullptr)) {
      if (msc.log_index != -1) std::abort();  // a refused file leaves the logbook empty
      return 0;
    }
    *s_first                = msc;
    const std::string image = logbook_image();
    int               line  = 0;
    if (!logbook_parse((const unsigned char*)image.data(), image.size(), &line, nullptr, nullptr)) std::abort();
    check_same_entries(*s_first);
    if (logbook_image() != image) std::abort();
  } catch (const FuzzAlert&) {
    std::abort();  // the reader never raises an alert, fatal or not
  }
  return 0;
}
