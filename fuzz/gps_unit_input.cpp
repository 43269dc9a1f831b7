// The GPS/COM unit's input over arbitrary bytes: the HSI source and panel
// side from the head of the input, then the rest cut into reads at
// arbitrary points and passed through the waypoint detector, the framing
// and the decoder as the input step passes what it reads.

#include <cstddef>
#include <cstdint>

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in{data, size};
  int32_t   hsi = 0;
  uint8_t   side = 0;
  if (!in.i(&hsi) || !in.b(&side)) return 0;
  G430_reset_input();
  nav.HSI_sel[0] = nav.HSI_sel[1] = hsi;  // any value a plug-in may leave
  ins_copi01     = side & 1;
  // reads: a length byte, then that many bytes (at most a read's 200)
  while (in.n > 0) {
    uint8_t len = 0;
    in.b(&len);
    size_t n = len < in.n ? len : in.n;
    if (n > (size_t)HW_BUF) n = HW_BUF;
    G430_frame_bytes(in.p, (int)n);
    in.p += n, in.n -= n;
    if (buff_siz < 0 || buff_siz > HW_BUF || bin_level < 0 || bin_level > 3) __builtin_trap();
  }
  for (int i = 0; i < FMS_ENTRIES; i++)
    if (nav.fms_type[i] == FMS_TYPE_LATLON && !(nav.fms_lat[i] >= -128.1f && nav.fms_lat[i] <= 128.1f)) __builtin_trap();
  if (nav.fms_next_index < 0 || nav.fms_next_index > 31 || nav.fms_disp_index < 0 || nav.fms_disp_index > 31)
    __builtin_trap();
  ins_copi01 = 0;
  return 0;
}
