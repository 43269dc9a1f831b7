// The flight-data-recorder reader over arbitrary bytes, header included:
// it ends, raises no fatal alert, keeps the stored rows within the ring and
// the WARN sounds within their slots; the aircraft and sound loads are
// counted, not done. Then every column of the row table is shown back
// through the screen's cell, as the screen draws it (offscreen window).
// Seeds: the head of our sample recording and small files of each keyword.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_veh.h"
#include "devices/sound.h"
#include "fuzz_support.h"
#include "screens/hl_fdr.h"

namespace {

int s_fdr_planes = 0;
int fdr_fuzz_plane(int, int) { return ++s_fdr_planes, 1; }
void fdr_fuzz_sound(int slot, const std::string& file) {
  if (slot < SOUND_NET_LO || slot > SOUND_NET_HI || file.size() > FDR_TEXT_CHARS) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  set_unit_factors();
  fdr_test_set_loaders(fdr_fuzz_plane, fdr_fuzz_sound);
  app_path = "/nonexistent-app/";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  s_fdr_planes = 0;
  try {
    const bool read = fdr_read_bytes(data, size, "fuzz.fdr");
    const int  f_max = fdr_header().f_max;
    if (f_max < -1 || f_max >= PAT_SNAPS) std::abort();
    if (read && s_fdr_planes != 1) std::abort();  // the aircraft is loaded once, after the last line
    if (!read && s_fdr_planes != 0) std::abort();
    for (const warn_struct& w : pat.warn)
      if (w.warn_index < SOUND_NET_LO) std::abort();
    if (veh[0].tailnum[sizeof veh[0].tailnum - 1] != 0) std::abort();
    // The rows as the screen shows them: each column of each stored row.
    for (int c = 0; c < FDR_COLUMNS; ++c) fdr_display_dat(-1, 20, 300, fdr_column_label(c), 0);
    for (int c = 0; c < FDR_COLUMNS; ++c) fdr_display_dat(0, 20 + 40 * c, 295, "", fdr_column_value(c));
  } catch (const FuzzAlert&) {
    std::abort();  // nothing read from a recorder file may end the program
  }
  return 0;
}
