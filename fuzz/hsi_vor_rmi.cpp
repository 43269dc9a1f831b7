// The navigation instruments over arbitrary radio, gyro and setting values:
// the radios, the selectors and the courses come from plug-ins, situation
// files and data packets, the calibration pairs from the aircraft's
// instrument files, so any float (not-a-number, infinite, huge, negative)
// and any int (selectors far outside their range) may arrive. Each drawer
// must end, and clean.
// Input: commands until the input ends, each an operation byte and its
// values: 0 a float field (field byte, float), 1 an integer field (field
// byte, int32), 2 the calibration of one type (type byte, eight floats), 3
// a drawer call (type byte picking one of the types, mouse dx, dy floats,
// click byte). One offscreen context is made at start; the layers have no
// images, so the quads carry texture coordinates of zero-sized textures.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "avionics/p_glass_hsi.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "flightmodel/wind.h"
#include "fuzz_support.h"
#include "panel/p_hsi.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "platform/sys_window.h"

namespace {
// Every type these drawers take: the HSIs, VORs, DMEs, ADF cards and RMIs,
// and the glass elements and head-up types of the glass HSI and trend.
constexpr int HVR_TYPES[] = {557, 558, 559, 560, 561, 562, 563, 564, 565, 566, 567, 568, 569, 581, 582, 583,
                             584, 585, 586, 587, 588, 589, 590, 591, 592, 593, 594, 595, 596, 597, 598, 599,
                             600, 601, 602, 603, 604, 605, 606, 607, 608, 609, 610, 611, 612, 613, 648, 649,
                             650, 244, 245, 246, 247, 483, 484, 487};
constexpr int HVR_N_TYPES = sizeof(HVR_TYPES) / sizeof(HVR_TYPES[0]);

float* hvr_float(uint8_t k) {
  flt_struct& f = flt[0];
  const int   r = (k / 40) % NAV_RECEIVERS;  // radio 0 to 5
  const int   s = (k / 40) % 2;              // side
  switch (k % 40) {
    case 0: return &f.ind_psi_mag[r % 4];
    case 1: return &f.psi_mag_act;
    case 2: return &f.psi;
    case 3: return &f.h_path;
    case 4: return &f.V_msc;
    case 5: return &f.AV_msc;
    case 6: return &f.ind_v_kts[s];
    case 7: return &env.mag_var;
    case 8: return &wind.final_dir_true;
    case 9: return &wind.final_spd_msc;
    case 10: return &nav.OBS_mag[r][s];
    case 11: return &nav.CARD_mag[r][s];
    case 12: return &nav.hdef_dots[r][s];
    case 13: return &nav.vdef_dots[r][s];
    case 14: return &nav.rel_crs[r];
    case 15: return &nav.dme_dist_nm[r];
    case 16: return &nav.dme_speed[r];
    case 17: return &nav.hdg_hold_mag[s];
    case 18: return &mnw.prd_FM;
    case 19: return &mnw.totl_time;
    case 20: return &tex_dx_vis[r % 4];
    case 21: return &tex_dy_vis[r % 4];
    case 22: return &tex_dx_tot[r % 4];
    case 23: return &tex_dy_tot[r % 4];
    case 24: return &ins_size;
    default: return &nav.OBS_mag[NAV_GPS][s];
  }
}

int32_t* hvr_int(uint8_t k) {
  const int r = (k / 16) % NAV_RECEIVERS;
  const int s = (k / 16) % 2;
  switch (k % 16) {
    case 0: return &nav.HSI_sel[s];
    case 1: return &nav.RMI_sel[s];
    case 2: return &nav.RMI_L_adf[s];
    case 3: return &nav.RMI_R_adf[s];
    case 4: return &nav.EFIS_1_sel[s];
    case 5: return &nav.EFIS_2_sel[s];
    case 6: return &nav.nav_type[r];
    case 7: return &nav.Nfreq[r];
    case 8: return &nav.ntf[r][s];
    case 9: return &nav.has_dme[r];
    case 10: return &nav.nav_power[r];
    case 11: return &stg.HSI_is_arc;
    case 12: return &ins_avio;
    case 13: return &ins_copi01;
    case 14: return &ins_emer01;
    default: return &is_3dc;
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  try {
    while (r.b(&op)) {
      switch (op % 4) {
        case 0:
          if (!r.set_float(hvr_float)) return 0;
          break;
        case 1:
          if (!r.set_int(hvr_int)) return 0;
          break;
        case 2: {
          uint8_t t = 0;
          float   v[8];
          if (!r.b(&t)) return 0;
          for (float& x : v)
            if (!r.f(&x)) return 0;
          const int type = HVR_TYPES[t % HVR_N_TYPES];
          cus_dat_1[type] = v[0], cus_dat_2[type] = v[1], cus_dat_3[type] = v[2], cus_dat_4[type] = v[3];
          cus_dat_5[type] = v[4], cus_dat_6[type] = v[5], cus_dat_7[type] = v[6], cus_dat_8[type] = v[7];
          break;
        }
        default: {
          uint8_t k = 0, click = 0;
          float   dx = 0, dy = 0;
          if (!r.b(&k) || !r.f(&dx) || !r.f(&dy) || !r.b(&click)) return 0;
          // The pass gives these as 0 or 1 and a scale that is a number.
          ins_type   = HVR_TYPES[k % HVR_N_TYPES];
          ins_emer01 = ins_emer01 ? 1 : 0;
          ins_copi01 = ins_copi01 ? 1 : 0;
          is_3dc     = is_3dc ? 1 : 0;
          if (!std::isfinite(ins_size)) ins_size = 1;
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.mouse_clicked = click & 1, mnw.now_dragging = (click >> 1) & 1, mnw.delay_dragging = (click >> 2) & 1;
          const int t = ins_type;
          if (t >= 557 && t <= 569) update_HSI();
          else if (t >= 581 && t <= 588) update_VOR();
          else if (t >= 589 && t <= 592) update_dme_dig_disp();
          else if (t == 247 || t == 487) update_glass_ASI_trend();
          else if (t < 557 || t == 483 || t == 484) update_glass_HSI();
          else update_RMI_ADF();
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
