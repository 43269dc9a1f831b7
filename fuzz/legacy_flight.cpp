// The legacy flight instruments (horizons and director, air-data dials and tapes, radio
// altimeters, variometers, knobs, heading bug, DGs, HSIs, course overlay, VOR indicators) over
// arbitrary contexts, aircraft scales and indications: the aircraft file gives the V-speeds, the
// director kind and the custom scales, plug-ins and packets write the indications, the radio
// fields and the settings, so any float (not-a-number, infinite, huge, negative) and any int
// (an HSI source of any value) may arrive. Each drawer must end, and clean.
// Input: commands until the input ends, each an operation byte and its values: 0 a float field
// (field byte, float), 1 an integer field (field byte, int32), 2 a drawer call (type byte
// picking one of the types, route byte, mouse dx, dy floats, buttons byte). One offscreen
// context is made at start; the sheets have no images.

#include <cstddef>
#include <cstdint>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "legacy_panel/OLD_eng_asi.h"
#include "legacy_panel/OLD_flight.h"

namespace {

// Every type these drawers take, from the pass and from the other legacy drawers.
constexpr int LF_TYPES[] = {
    97,  100, 103, 106, 109, 112, 115, 118, 121, 124, 127, 129, 130, 499, 500, 505, 510, 512, 513, 514,
    235, 520, 521, 522, 523, 524, 525, 526, 527, 528, 529, 530, 531, 236, 237, 230, 533, 534, 535, 536,
    537, 538, 539, 542, 243, 399, 543, 544, 545, 554, 555, 556, 557, 558, 559, 560, 561, 562, 563, 564,
    565, 566, 567, 568, 569, 244, 245, 246, 219, 222, 227, 259, 260, 570, 571, 572, 573, 574, 575, 576,
    577, 578, 579, 580, 239, 240, 400, 581, 582, 583, 584, 587, 588, 616, 617};
constexpr int LF_N_TYPES = sizeof(LF_TYPES) / sizeof(LF_TYPES[0]);

float lf_dob_y = 0.0f;  // the double height goes through a float

float* lf_float_field(uint8_t k) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  const int   c = (k / 48) % 4;   // gyro or side
  const int   r = (k / 8) % 6;    // radio slot
  const int   s = (k / 128) % 2;  // side
  switch (k % 48) {
    case 0: return &f.ind_the_deg[c];
    case 1: return &f.ind_phi_deg[c];
    case 2: return &f.ind_psi_mag[c];
    case 3: return &f.gyr_force[c];
    case 4: return &f.ind_slip_deg;
    case 5: return &f.ind_v_kts[c % 2];
    case 6: return &f.ind_h_ft[c % 2];
    case 7: return &f.ind_vvi_fpm[c % 2];
    case 8: return &f.Mach;
    case 9: return &f.y_agl_mtr;
    case 10: return &f.V_msc;
    case 11: return &lf_dob_y;
    case 12: return &f.dg_drift[c];
    case 13: return &nav.ah_adjust[s];
    case 14: return &nav.baro_setting_HG[s];
    case 15: return &nav.radalt_bug_ft;
    case 16: return &nav.hdg_hold_mag[s];
    case 17: return &nav.OBS_mag[r][s];
    case 18: return &nav.CARD_mag[r][s];
    case 19: return &nav.hdef_dots[r][s];
    case 20: return &nav.vdef_dots[r][s];
    case 21: return &nav.dme_dist_nm[r];
    case 22: return &nav.fd_roll;
    case 23: return &nav.fd_ptch;
    case 24: return &ren.hud_brt;
    case 25: return &ren.pan_brt;
    case 26: return &mnw.prd_FM;
    case 27: return &ins_size;
    case 28: return &v.Vso_kts;
    case 29: return &v.Vs_kts;
    case 30: return &v.Vno_kts;
    case 31: return &v.Vne_kts;
    case 32: return &v.cus_rnd_lo_val[s ? 23 : 3];
    case 33: return &v.cus_rnd_hi_val[s ? 23 : 3];
    case 34: return &v.cus_rnd_lo_ang[s ? 23 : 3];
    case 35: return &v.cus_rnd_hi_ang[s ? 23 : 3];
    case 36: return &OLD_flight_statics().angle;
    case 37: return &OLD_flight_statics().phi_fd;
    case 38: return &OLD_flight_statics().the_fd;
    case 39: return &OLD_flight_statics().e_o;
    default: return &f.ind_the_deg[c];
  }
}

int32_t lf_fail_efis = 0;

int32_t* lf_int_field(uint8_t k) {
  veh_struct& v = veh[0];
  const int   r = (k / 32) % 6;
  const int   s = (k / 32) % 2;
  switch (k % 32) {
    case 0: return &nav.HSI_sel[s];
    case 1: return &nav.ntf[r][s];
    case 2: return &nav.nav_type[r];
    case 3: return &nav.has_dme[r];
    case 4: return &nav.mode_fdir;
    case 5: return &nav.mode_hdng;
    case 6: return &nav.mode_hnav;
    case 7: return &nav.mode_alt_;
    case 8: return &nav.mode_gls_;
    case 9: return &net.getting_FD;
    case 10: return &net.getting_FD_roll;
    case 11: return &net.getting_FD_ptch;
    case 12: return &v.has_SC_fd;
    case 13: return &v.has_DC_fd;
    case 14: return &v.cus_rnd_use[3];
    case 15: return &v.cus_rnd_use[23];
    case 16: return &ins_copi01;
    case 17: return &ins_emer01;
    case 18: return &ins_avio;
    case 19: return &ins_ac;
    case 20: return &stg.tot_ener_audio;
    case 21: return &con.metric_press;
    case 22: return &lf_fail_efis;
    case 23: return &mnw.menu_up;
    case 24: return &msc.show_hotspots;
    case 25: return &OLD_flight_statics().below;
    case 26: return &OLD_flight_statics().audio;
    default: return &nav.HSI_sel[s];
  }
}

void lf_draw(int t, uint8_t route) {
  if ((t >= 97 && t <= 128) || t == 130) OLD_update_rhe();
  else if (t == 129) OLD_update_heading_bug();
  else if ((t >= 499 && t <= 516) || t == 235) OLD_update_airspeed();
  else if (t == 230) (route & 1) ? OLD_update_DG_HSI() : OLD_update_arthoriz();
  else if ((t >= 520 && t <= 531) || t == 236 || t == 237) OLD_update_arthoriz();
  else if ((t >= 533 && t <= 542) || t == 243 || t == 399) OLD_update_altitude();
  else if (t >= 543 && t <= 545) OLD_update_radalt();
  else if (t == 259 || t == 260) OLD_update_loc_gls(flt[0].ind_psi_mag[2]);
  else if ((t >= 554 && t <= 569) || (t >= 244 && t <= 246) || (t >= 219 && t <= 224) || t == 227)
    OLD_update_DG_HSI();
  else if ((t >= 570 && t <= 580) || t == 239 || t == 240 || t == 400) OLD_update_VVI();
  else if (t >= 581 && t <= 588) OLD_update_VOR_GS(t == 582 || t == 584 || t == 588 ? 1 : 0);
  else if (t == 616 || t == 617) OLD_update_totenergy();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  OLD_flight_reset();
  try {
    while (r.b(&op)) {
      switch (op % 3) {
        case 0:
          if (!r.set_float(lf_float_field)) return 0;
          break;
        case 1:
          if (!r.set_int(lf_int_field)) return 0;
          break;
        default: {
          uint8_t k = 0, route = 0, buttons = 0;
          float   dx = 0, dy = 0;
          if (!r.b(&k) || !r.b(&route) || !r.f(&dx) || !r.f(&dy) || !r.b(&buttons)) return 0;
          ins_type           = LF_TYPES[k % LF_N_TYPES];
          ins_copi01         = ins_copi01 ? 1 : 0;  // the pass sets only 0 or 1
          ins_emer01         = ins_emer01 ? 1 : 0;
          flt[0].dob_y       = lf_dob_y;
          flt[0].fail_stat[14] = (uint8_t)lf_fail_efis;
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.mouse_clicked  = buttons & 1;
          mnw.now_dragging   = (buttons >> 1) & 1;
          mnw.delay_dragging = (buttons >> 2) & 1;
          // The pass puts the origin back after every slot (the horizons and VOR knobs move it).
          const float wx = mnw.win_x, wy = mnw.win_y;
          lf_draw(ins_type, route);
          mnw.win_x = wx, mnw.win_y = wy;
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
