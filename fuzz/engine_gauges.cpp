// The engine, fuel, clock, system gauges and annunciators over arbitrary
// calibrations, limits, indications, counters, times and codes: the
// aircraft file gives the limits, the custom needle scales and read-out
// formats (digit counts and decimals that index strip bands), the
// instrument files the pivots and radii, and the shared records (which
// plug-ins and packets write) the indications, times, fuel and codes, so any
// float (not-a-number, infinite, huge, negative) or int may arrive. Each
// drawer must end, and clean.
// Input: commands until the input ends, each an operation byte and its
// values: 0 a float field (field byte, float), 1 an integer field (field
// byte, int32), 2 a per-type pair (type byte, four floats), 3 a drawer call
// (type byte picking one of the built types, engine byte, counter int32,
// mouse dx, dy floats, click byte). One offscreen context is made at
// start; the layers have no images.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "fuzz_support.h"
#include "panel/hl_least_panel.h"
#include "panel/p_eng_asi.h"
#include "panel/p_hsi.h"
#include "panel/p_tapes.h"
#include "platform/sys_window.h"

namespace {
// Every type these drawers take.
constexpr int EG_TYPES[] = {
    295, 296, 297, 298, 299, 300, 301, 302, 303, 304, 305, 306, 308, 310, 313, 316, 317, 319, 321, 322, 324, 327,
    328, 330, 332, 335, 338, 339, 341, 343, 346, 349, 350, 352, 354, 357, 360, 361, 362, 363, 364, 365, 366, 367,
    663, 664, 686, 273, 277, 278, 280, 284, 288, 291, 294, 368, 369, 370, 371, 372, 373, 374, 375, 631, 632, 645,
    646, 408, 409, 410, 411, 681, 682, 683, 684, 685, 625, 166, 167, 168, 169, 170, 171, 172, 376, 377, 378, 379,
    380, 383, 387, 389, 392, 633, 543, 544, 545, 517, 518, 519, 642, 655, 614, 615, 616, 617, 620, 621, 624, 412,
    413, 414, 619, 397, 398, 399, 400, 401, 640, 667, 668, 669, 670, 671, 672, 673, 623, 589, 590, 591, 592};
constexpr int EG_N_TYPES = sizeof(EG_TYPES) / sizeof(EG_TYPES[0]);

float* eg_float_field(uint8_t k) {
  veh_struct&      v = veh[0];
  flt_struct&      f = flt[0];
  const int        c = (k / 64) % 4;              // an index 0 to 3
  const int        s = 4 + (k / 64) * 7 % 26;     // a calibration slot 4 to 29
  flt_engn_struct& e = f.engn[(size_t)(c % 2)];
  switch (k % 64) {
    case 0: return &v.cus_rnd_lo_val[s];
    case 1: return &v.cus_rnd_hi_val[s];
    case 2: return &v.cus_rnd_lo_ang[s];
    case 3: return &v.cus_rnd_hi_ang[s];
    case 4: return &v.cus_dig_offset[s];
    case 5: return &v.cus_dig_scale[s];
    case 6: return &v.cus_doub_val[s];
    case 7: return &v.max_EGT;
    case 8: return &v.max_CHT;
    case 9: return &v.max_OILP;
    case 10: return &v.max_OILT;
    case 11: return &v.max_ITT;
    case 12: return &v.max_FUELP;
    case 13: return &v.MP_max;
    case 14: return &v.EPR_max;
    case 15: return &v.trq_max_eng;
    case 16: return &v.RSC_redline_PROP;
    case 17: return &v.RSC_redline_ENGN;
    case 18: return &v.engn[(size_t)c].prop_gear_rat;
    case 19: return &v.SFC_max[c];
    case 20: return &v.m_fuel_tot;
    case 21: return &v.tank_rat[c % 3];
    case 22: return &v.cgZ_fwd;
    case 23: return &v.cgZ_aft;
    case 24: return &v.m_jettison;
    case 25: return &v.stall_warn_aoa;
    case 26: return &v.Vso_kts;
    case 27: return &v.max_press_diff;
    case 28: return &e.tacrad_PROP;
    case 29: return &e.tacrad_ENGN;
    case 30: return &e.N1;
    case 31: return &e.N2;
    case 32: return &e.MPR;
    case 33: return &e.EPR;
    case 34: return &e.TRQ_nm;
    case 35: return &e.FF_kgs;
    case 36: return &e.EGT;
    case 37: return &e.OILP;
    case 38: return &e.OILT;
    case 39: return &e.bat_volt;
    case 40: return &f.m_fuel[c % 3];
    case 41: return &f.m_total;
    case 42: return &f.m_jettison;
    case 43: return &f.y_agl_mtr;
    case 44: return &f.alpha;
    case 45: return &f.V_msc;
    case 46: return &f.g_nrml;
    case 47: return &f.vacuum[c % 2];
    case 48: return &f.FC_roll;
    case 49: return &f.cgz_ref_to_default;
    case 50: return &f.ind_v_kts[c % 2];
    case 51: return &mnw.locl_time;
    case 52: return &mnw.zulu_time;
    case 53: return &mnw.timr_time;
    case 54: return &mnw.totl_time;
    case 55: return &mnw.prd_FM;
    case 56: return &stg.APU_N1;
    case 57: return &stg.cabin_alt_set_ft;
    case 58: return &stg.max_allowable_alt_ft;
    case 59: return &stg.cabin_vvi_act_fpm;
    case 60: return &nav.radalt_bug_ft;
    case 61: return c < 2 ? &con.lcl_T_cel : &nav.dme_dist_nm[c % 2];
    case 62: return &ins_size;
    default: return &tex_dx_vis[c];
  }
}

int32_t* eg_int_field(uint8_t k) {
  veh_struct& v = veh[0];
  const int   c = (k / 16) % 16;
  const int   s = 4 + c;  // a calibration slot 4 to 19 (fuel 18 to 21 reached by k / 16 from 14)
  switch (k % 16) {
    case 0: return &v.cus_rnd_use[s];
    case 1: return &v.cus_non_lin[s];
    case 2: return &v.cus_rnd_mirror[s];
    case 3: return &v.cus_dig_use[s];
    case 4: return &v.cus_dig_dig[s];
    case 5: return &v.cus_dig_dec[s];
    case 6: return &v.num_engines;
    case 7: return &v.num_tanks;
    case 8: return &v.num_thrustpoints;
    case 9: return &v.engn[(size_t)(c % 8)].prop_type;
    case 10: return &stg.ann_code[c % 19];
    case 11: return &mnw.locl_date_jan1;
    case 12: return c < 8 ? &nav.mode_ecam : &nav.has_dme[c % 2];
    case 13: return &ins_esys;
    case 14: return &ins_avio;
    default: return &mnw.timer_running;
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  clear_flt(0);  // the engine records the drawers read
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  try {
    while (r.b(&op)) {
      switch (op % 4) {
        case 0:
          if (!r.set_float(eg_float_field)) return 0;
          break;
        case 1:
          if (!r.set_int(eg_int_field)) return 0;
          break;
        case 2: {
          uint8_t k = 0;
          float   v[4];
          if (!r.b(&k) || !r.f(&v[0]) || !r.f(&v[1]) || !r.f(&v[2]) || !r.f(&v[3])) return 0;
          const int t = EG_TYPES[k % EG_N_TYPES];
          cus_dat_1[t] = v[0], cus_dat_2[t] = v[1], cus_dat_3[t] = v[2], cus_dat_4[t] = v[3];
          break;
        }
        default: {
          uint8_t k = 0, e = 0, click = 0;
          int32_t counter = 0;
          float   dx = 0, dy = 0;
          if (!r.b(&k) || !r.b(&e) || !r.i(&counter) || !r.f(&dx) || !r.f(&dy) || !r.b(&click)) return 0;
          ins_type = EG_TYPES[k % EG_N_TYPES];
          // The pass hands over engines 0 to 7 and its own counters; the
          // pass's counter of a fuel row may have grown past any tank.
          const int eng = e % 8;
          counter       = counter < 0 ? 0 : counter % 64;
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.mouse_clicked = click & 1, mnw.now_dragging = (click >> 1) & 1, mnw.delay_dragging = (click >> 2) & 1;
          mnw.puff2 = (click >> 3) & 1, mnw.puff10 = (click >> 4) & 1;
          const int t = ins_type;
          if ((t >= 295 && t <= 367) || t == 663 || t == 664 || t == 686) update_eng_asi(eng, (click >> 5) & 1);
          else if (t >= 273 && t <= 294) update_num_eng(eng);
          else if ((t >= 368 && t <= 375) || (t >= 631 && t <= 632) || (t >= 645 && t <= 646)) update_sqr_eng(eng % 3);
          else if ((t >= 408 && t <= 411) || (t >= 681 && t <= 683)) update_fuel(&counter);
          else if (t == 684 || t == 685) update_dig_oil(eng);
          else if (t == 625) update_engine_sync();
          else if (t == 166 || t == 167) update_clock();
          else if (t >= 168 && t <= 171) update_timer();
          else if (t == 172) update_HM_chrono();
          else if ((t >= 376 && t <= 394) || t == 633) update_annunciator(eng);
          else if (t >= 543 && t <= 545) update_radalt();
          else if ((t >= 517 && t <= 519) || t == 642 || t == 655) update_AOA();
          else if (t == 614 || t == 615) update_Gmeter();
          else if (t == 616 || t == 617) update_totenergy();
          else if (t == 620) update_stormscope();
          else if (t == 621) update_stall();
          else if (t == 624) update_suction();
          else if (t >= 412 && t <= 414) update_thermo();
          else if (t == 619) update_baro_pressdig();
          else if ((t >= 397 && t <= 401) || t == 640) update_cabin_press();
          else if (t >= 667 && t <= 672) update_defs();
          else if (t == 673) update_cg();
          else if (t >= 589 && t <= 592) update_dme_dig_disp();
          else update_water_quan();
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
