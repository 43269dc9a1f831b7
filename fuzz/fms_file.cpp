// The flight-plan file reader over arbitrary bytes: it never raises a fatal
// alert; the plan is either replaced whole (destination 1, displayed entry
// 0, no kind 13 left; with the older panel's flag destination 0 and every
// kind as read) or left exactly as it was; and a plan it accepted, written
// again and read back, equals the written form within 1e-6 degrees.
// Input: a byte whose lowest bit is the older panel's flag, then the file.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "avionics/p_radios.h"
#include "core/hl_types.h"
#include "fuzz_support.h"

namespace {

const std::string& plan_path() {
  static const std::string p = [] {
    const std::string d = "/tmp/kavrel_fuzz_fms_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d);
    set_unit_factors();
    std::atexit([] { std::filesystem::remove_all("/tmp/kavrel_fuzz_fms_" + std::to_string(getpid()) + "/"); });
    return d + "plan.fms";
  }();
  return p;
}

// A marker plan that no file can produce (index lines 1 and 0 are forced on
// a read, so 77 and 78 show that nothing was touched).
void set_marker_plan() {
  for (int i = 0; i < FMS_ENTRIES; ++i) {
    clear_an_entry(i);
    nav.fms_type[i] = 13;
    std::strcpy(nav.fms_idstr[i], "MARK");
    nav.fms_lat[i] = (float)i;
  }
  nav.fms_next_index = 77;
  nav.fms_disp_index = 78;
}

bool is_marker_plan() {
  if (nav.fms_next_index != 77 || nav.fms_disp_index != 78) return false;
  for (int i = 0; i < FMS_ENTRIES; ++i)
    if (nav.fms_type[i] != 13 || std::strcmp(nav.fms_idstr[i], "MARK") != 0 || nav.fms_lat[i] != (float)i)
      return false;
  return true;
}

std::unique_ptr<nav_struct> s_written;  // the plan in its written form

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!s_written) s_written = std::make_unique<nav_struct>();
  const std::string& path = plan_path();
  if (size == 0) return 0;
  const bool legacy = data[0] & 1;
  ++data, --size;
  try {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    set_marker_plan();
    if (!IO_fms(path, 6, legacy)) {
      if (!is_marker_plan()) std::abort();  // refused: untouched
      return 0;
    }
    // Replaced whole.
    if (nav.fms_next_index != (legacy ? 0 : 1) || nav.fms_disp_index != 0) std::abort();
    for (int i = 0; i < FMS_ENTRIES; ++i) {
      if (nav.fms_type[i] == 13 && !legacy) std::abort();
      if (!std::isfinite(nav.fms_lat[i]) || !std::isfinite(nav.fms_lon[i])) std::abort();
      if (strnlen(nav.fms_idstr[i], FMS_IDSTR_CHARS) >= (size_t)FMS_IDSTR_CHARS) std::abort();
      if (strnlen(nav.fms_altstr[i], FMS_ALTSTR_CHARS) >= (size_t)FMS_ALTSTR_CHARS) std::abort();
    }
    // Written and read back: the written form.
    if (!IO_fms(path, 7, legacy)) std::abort();
    *s_written = nav;
    if (!IO_fms(path, 6, legacy)) std::abort();
    for (int i = 0; i < FMS_ENTRIES; ++i) {
      if (nav.fms_type[i] != s_written->fms_type[i]) std::abort();
      if (std::strcmp(nav.fms_idstr[i], s_written->fms_idstr[i]) != 0) std::abort();
      if (std::strcmp(nav.fms_altstr[i], s_written->fms_altstr[i]) != 0) std::abort();
      const double tol_lat = 1e-6 + 1e-7 * std::fabs((double)s_written->fms_lat[i]);
      const double tol_lon = 1e-6 + 1e-7 * std::fabs((double)s_written->fms_lon[i]);
      if (!(std::fabs((double)nav.fms_lat[i] - s_written->fms_lat[i]) <= tol_lat)) std::abort();
      if (!(std::fabs((double)nav.fms_lon[i] - s_written->fms_lon[i]) <= tol_lon)) std::abort();
    }
  } catch (const FuzzAlert&) {
    std::abort();  // never a fatal alert
  }
  return 0;
}
