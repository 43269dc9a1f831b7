// The flight console's input over arbitrary bytes: the equipment choices,
// the calibration ranges and the times from the head of the input, then
// the rest cut into frames at arbitrary points and framed as the console
// step frames what it reads (every byte an identifier, the next its data,
// 0 after a frame's last byte).

#include <cstddef>
#include <cstdint>

#include "core/hl_types.h"
#include "devices/hl_pfc_console.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  flt[0].engn.assign(FLT_ENGN_COUNT, flt_engn_struct{});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in{data, size};
  uint8_t   flags = 0, layout = 0, screen = 0;
  if (!in.b(&flags) || !in.b(&layout) || !in.b(&screen)) return 0;
  mnw.eq_pfc_yoke       = flags & 1;
  mnw.eq_pfc_pedals     = (flags >> 1) & 1;
  mnw.eq_ped_wibrk      = (flags >> 2) & 1;
  net.getting_gearbrake = (flags >> 3) & 1;
  net.getting_roll      = (flags >> 4) & 1;
  nav.mode_fdir         = (flags >> 5) & 3;
  nav.mode_thro         = (flags & 0x80) ? 10 : 9;
  mnw.eq_pfc_throt      = layout % 14;
  mnw.top_win           = (screen & 1) ? 14 : 0;
  stg.joyW_tab          = (screen >> 1) & 3;
  for (int i = 0; i < PFC_AXES; i++) {
    mnw.PFC_thro_min[i] = 20.0f;
    mnw.PFC_thro_max[i] = 120.0f;
  }
  // a few raw calibration values and times, NaN and infinities included
  for (int k = 0; k < 3; k++) {
    uint8_t slot = 0;
    float   v    = 0;
    if (!in.b(&slot) || !in.f(&v)) break;
    if (slot < PFC_AXES) mnw.PFC_thro_min[slot] = v;
    else if (slot < 2 * PFC_AXES) mnw.PFC_thro_max[slot - PFC_AXES] = v;
    else if (slot == 100) mnw.totl_time = v;
    else if (slot == 101) veh[0].elev_trim_speedrat = v;
  }
  // frames: a length byte, then that many bytes
  while (in.n > 0) {
    uint8_t len = 0;
    in.b(&len);
    const size_t n = len < in.n ? len : in.n;
    for (size_t i = 0; i < n; i++) UTIL_cirrus_read(in.p[i], i + 1 < n ? in.p[i + 1] : 0);
    in.p += n, in.n -= n;
    mnw.totl_time += 0.05f;
  }
  return 0;
}
