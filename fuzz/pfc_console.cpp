// The flight console over arbitrary bytes: the equipment choices, the
// calibration ranges, the times and a few wild radio and autopilot values
// from the head of the input, then the rest cut into frames at arbitrary
// points and framed as the console step frames what it reads (every byte
// an identifier, the next its data, 0 after a frame's last byte), with the
// clocks advanced and the output cycle built after each frame. The keys
// that restart the flight or open screens (B0 to B4) are taken out: they
// hand over to the shell's own commands.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/hl_pfc_console.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  flt[0].engn.assign(FLT_ENGN_COUNT, flt_engn_struct{});
  return 0;
}

namespace {

// A float from the input where a plug-in could have left any value.
float pfc_fuzz_wild(FuzzBytes& in, float fallback) {
  float v = fallback;
  return in.f(&v) ? v : fallback;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in{data, size};
  uint8_t   flags = 0, flags2 = 0, layout = 0, screen = 0, parts = 0;
  if (!in.b(&flags) || !in.b(&flags2) || !in.b(&layout) || !in.b(&screen) || !in.b(&parts)) return 0;
  PFC_reset();
  mnw.eq_pfc_yoke       = flags & 1;
  mnw.eq_pfc_pedals     = (flags >> 1) & 1;
  mnw.eq_ped_wibrk      = (flags >> 2) & 1;
  net.getting_gearbrake = (flags >> 3) & 1;
  net.getting_roll      = (flags >> 4) & 1;
  nav.mode_fdir         = (flags >> 5) & 3;
  nav.mode_thro         = (flags & 0x80) ? 10 : 9;
  mnw.eq_pfc_avio       = flags2 & 1;
  mnw.eq_pfc_centercon  = (flags2 >> 1) & 1;
  mnw.eq_pfc_brake_tog  = (flags2 >> 2) & 1;
  veh[0].has_hsi        = (flags2 >> 3) & 1;
  veh[0].has_radalt     = (flags2 >> 4) & 1;
  ins_avio              = (flags2 >> 5) & 1;
  ins_copi01            = (flags2 >> 6) & 1;
  ins_emer01            = (flags2 >> 7) & 1;
  mnw.eq_pfc_throt      = layout % 14;
  mnw.top_win           = (screen & 1) ? 14 : 0;
  stg.joyW_tab          = (screen >> 1) & 3;
  veh[0].num_engines    = (screen >> 3) & 15;  // 0..15: more than the record holds too
  veh[0].engn.assign(parts & 3, veh_engn_struct{});
  veh[0].gear.assign((parts >> 2) & 3, veh_gear_struct{});
  for (int i = 0; i < PFC_AXES; i++) {
    mnw.PFC_thro_min[i] = 20.0f;
    mnw.PFC_thro_max[i] = 120.0f;
  }
  // a few raw calibration values, times and wild fields, NaN and
  // infinities included
  for (int k = 0; k < 4; k++) {
    uint8_t slot = 0;
    float   v    = 0;
    if (!in.b(&slot) || !in.f(&v)) break;
    if (slot < PFC_AXES) mnw.PFC_thro_min[slot] = v;
    else if (slot < 2 * PFC_AXES) mnw.PFC_thro_max[slot - PFC_AXES] = v;
    else if (slot == 100) mnw.totl_time = v;
    else if (slot == 101) veh[0].elev_trim_speedrat = v;
    else if (slot == 102) mnw.real_time = v;
    else if (slot == 103) nav.OBS_mag[0][ins_copi01] = v;
    else if (slot == 104) flt[0].dg_drift[ins_emer01] = v;
    else if (slot == 105) adf_timer_sec = v;
    else if (slot == 106) nav.act_crs_mag[0] = v, pfc.show_rad1 = 1;
    else if (slot == 107) nav.dme_dist_nm[5] = v, nav.dme_speed[5] = pfc_fuzz_wild(in, v);
    else if (slot == 108) nav.alt_hold_ft_dial = v;
    else if (slot == 109 && !veh[0].gear.empty()) veh[0].gear[0].dep_rat = v;
    else if (slot == 110) nav.auto_test_timeout = v;
    else {
      // an int field a plug-in or a peer may set to anything
      int32_t iv;
      memcpy(&iv, &v, 4);
      switch (slot % 8) {
        case 0: nav.Nfreq[slot % 6] = iv; break;
        case 1: nav.NfreqSTDBY[2] = iv; break;
        case 2: nav.transponder = iv; break;
        case 3: net.last_PFC_auto_button_input = iv; break;
        case 4: nav.HSI_sel[ins_copi01] = iv; break;
        case 5: nav.DME_01 = iv, nav.DME_mode = iv >> 8; break;
        case 6: nav.ap_src = iv; break;
        default: nav.nav_power[slot % 6] = nav.com_power[slot % 6] = iv; break;
      }
    }
  }
  // frames: a length byte, then that many bytes
  uint8_t frame[256];
  while (in.n > 0) {
    uint8_t len = 0;
    in.b(&len);
    const size_t n = len < in.n ? len : in.n;
    for (size_t i = 0; i < n; i++) frame[i] = (in.p[i] >= 0xB0 && in.p[i] <= 0xB4) ? 0 : in.p[i];
    for (size_t i = 0; i < n; i++) UTIL_cirrus_read(frame[i], i + 1 < n ? frame[i + 1] : 0);
    in.p += n, in.n -= n;
    mnw.totl_time += 0.05f;
    mnw.real_time += 0.05f;
    mnw.puff20 = 1;
    PFC_output_cycle();
    mnw.puff20 = 0;
  }
  return 0;
}
