// The legacy levers, flaps and trims, engine, fuel and temperature
// read-outs, timer heads and autopilot panel over arbitrary aircraft counts,
// limits, calibrations, targets and mouse events: the aircraft file gives
// the counts (held as the loader holds them), limits, detents, grips and
// calibrations, and the shared records (which plug-ins and packets write)
// the engine values, trims, fuel, timer and autopilot targets, so any float
// (not-a-number, infinite, huge, negative) and any int32 may arrive. Each
// drawer must end, and clean.
// Input: commands until the input ends, each an operation byte and its
// values: 0 a float field (field byte, float), 1 an integer field (field
// byte, int32), 2 a drawer call (type byte picking one of the types, engine
// or counter int32, mouse dx, dy floats, button byte, scale float).

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "fuzz_support.h"
#include "legacy_panel/OLD_controls.h"
#include "legacy_panel/OLD_drawers.h"
#include "panel/p_eng_gauges.h"

namespace {

// Every type these drawers take, and a few beside them.
constexpr int LC_TYPES[] = {133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148,
                            149, 150, 151, 152, 153, 154, 157, 158, 159, 160, 161, 162, 163, 164, 165, 168,
                            169, 170, 171, 273, 274, 275, 276, 277, 278, 279, 280, 281, 368, 369, 370, 371,
                            372, 373, 374, 408, 409, 410, 411, 412, 413, 414, 415, 418, 419, 424, 429, 430,
                            431, 432, 433, 434, 435, 436, 437, 438, 439, 440, 441, 442, 446, 452, 455, 461,
                            464, 473, 476, 478, 479, 132};
constexpr int LC_N_TYPES = sizeof(LC_TYPES) / sizeof(LC_TYPES[0]);

float* lc_float_field(uint8_t k) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  const int   e = (k / 64) % 4;  // engine, tank, wing entry
  flt_engn_struct& E = f.engn[(size_t)e];
  switch (k % 64) {
    case 0: return &v.thro_x_ctr;
    case 1: return &v.prop_x_ctr;
    case 2: return &v.cowl_x_ctr;
    case 3: return &v.RSC_redline_PROP;
    case 4: return &v.RSC_mingreen_PROP;
    case 5: return &v.disp_rat;
    case 6: return &v.engn[(size_t)e].min_pitch;
    case 7: return &v.engn[(size_t)e].max_pitch;
    case 8: return &v.fla1_dn[k % 10];
    case 9: return &v.cus_rnd_lo_val[12 + k % 14];
    case 10: return &v.cus_rnd_hi_val[12 + k % 14];
    case 11: return &v.cus_rnd_lo_ang[12 + k % 14];
    case 12: return &v.cus_rnd_hi_ang[12 + k % 14];
    case 13: return &v.elev_trim_speedrat;
    case 14: return &v.min_trim_elev;
    case 15: return &v.max_trim_elev;
    case 16: return &v.min_trim_rudd;
    case 17: return &v.max_trim_ailn;
    case 18: return &v.trq_max_eng;
    case 19: return &v.max_EGT;
    case 20: return &v.m_fuel_tot;
    case 21: return &v.tank_rat[e % 3];
    case 22: return &v.wpn[(size_t)(k % 24)].fuel_warhead_mass_max;
    case 23: return &v.wpn[(size_t)(k % 24)].fuel_warhead_mass_now;
    case 24: return &v.throt_max_FWD;
    case 25: return &v.throt_max_REV;
    case 26: return &E.thro_ref;
    case 27: return &E.prop_rsc;
    case 28: return &E.mixt;
    case 29: return &E.pitch_deg_ref;
    case 30: return &E.FF_kgs;
    case 31: return &E.TRQ_nm;
    case 32: return &E.EGT;
    case 33: return &E.bat_volt;
    case 34: return &E.OILQ;
    case 35: return &f.sbrk_rqst;
    case 36: return &f.swdi_rat;
    case 37: return &f.vect_rat;
    case 38: return &f.disp_rat;
    case 39: return &f.fla1_rat;
    case 40: return &f.handle_rat_req;
    case 41: return &f.elev_trim;
    case 42: return &f.rotr_trim;
    case 43: return &f.rudd_trim;
    case 44: return &f.m_fuel[e % 3];
    case 45: return &con.lcl_T_cel;
    case 46: return &con.kgstolbs;
    case 47: return &stg.amvo_timeout[e];
    case 48: return &mnw.timr_time;
    case 49: return &mnw.locl_time;
    case 50: return &mnw.totl_time;
    case 51: return &mnw.prd_FM;
    case 52: return &nav.auto_test_timeout;
    case 53: return &nav.asi_hold_kts_mac;
    case 54: return &nav.hdg_hold_mag[e % 2];
    case 55: return &nav.alt_hold_ft_dial;
    case 56: return &nav.vvi_hold_fpm;
    case 57: return &crt_fuel_rat;
    case 58: {
      OLD_trim_wheel& w = OLD_trim_wheel_state(e);
      return e % 2 ? &w.phase_rot : &w.del_rot;
    }
    case 59: return &OLD_trim_wheel_state(e).time_rot;
    case 60: return &mnw.win_x;
    case 61: return &mnw.win_y;
    default: return &f.swdi_rqst;
  }
}

int32_t* lc_int_field(uint8_t k) {
  veh_struct& v = veh[0];
  const int   e = (k / 32) % 4;
  switch (k % 32) {
    case 0: return &v.num_engines;
    case 1: return &v.num_thrustpoints;
    case 2: return &v.num_tanks;
    case 3: return &v.flap_detents;
    case 4: return &v.vect_EQ;
    case 5: return &v.sbrk_on_td_EQ;
    case 6: return &v.rev_thrust_EQ;
    case 7: return &v.beta_prop_EQ;
    case 8: return &v.engn[(size_t)e].prop_type;
    case 9: return &flt[0].engn[(size_t)e].prop_mode;
    case 10: return &v.cus_rnd_use[12 + k % 14];
    case 11: return &v.cus_rnd_mirror[12 + k % 14];
    case 12: return &v.wpn[(size_t)(k % 24)].type;
    case 13: return &v.wpn[(size_t)(k % 24)].free_flyer;
    case 14: return &v.wpn[(size_t)(k % 24)].action_mode;
    case 15: return &mnw.timer_running;
    case 16: return &mnw.menu_up;
    case 17: return &msc.show_hotspots;
    case 18: return &nav.km_is_mach;
    case 19: return &nav.mode_thro;
    case 20: return &nav.mode_hdng;
    case 21: return &nav.mode_alt_;
    case 22: return &nav.mode_hnav;
    case 23: return &nav.mode_gls_;
    case 24: return &nav.loc_is_back;
    case 25: return &ins_esys;
    case 26: return &ins_copi01;
    case 27: return &crt_fuel_en;
    case 28: return &OLD_thermo_metric_units();
    case 29: return &OLD_timer_mode();
    default: return &ren.trans_panel;
  }
}

int32_t lc_hold(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The counts as the aircraft loader leaves them, the context as the legacy
// pass leaves it.
void lc_as_loaded() {
  veh_struct& v      = veh[0];
  v.num_engines      = lc_hold(v.num_engines, 0, 8);
  v.num_thrustpoints = lc_hold(v.num_thrustpoints, 0, 8);
  v.num_tanks        = lc_hold(v.num_tanks, 0, 3);
  v.flap_detents     = lc_hold(v.flap_detents, 0, 9);
  ins_copi01         = ins_copi01 ? 1 : 0;
  crt_fuel_en        = lc_hold(crt_fuel_en, 18, 21);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_panel_context();
  clear_flt(0);  // the engine records' fixed count, as a flight starts with
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes r{data, size};
  uint8_t   op = 0;
  try {
    while (r.b(&op)) {
      switch (op % 3) {
        case 0:
          if (!r.set_float(lc_float_field)) return 0;
          break;
        case 1:
          if (!r.set_int(lc_int_field)) return 0;
          break;
        default: {
          uint8_t k = 0, buttons = 0;
          int32_t n = 0;
          float   dx = 0, dy = 0, scale = 1;
          if (!r.b(&k) || !r.i(&n) || !r.f(&dx) || !r.f(&dy) || !r.b(&buttons) || !r.f(&scale)) return 0;
          lc_as_loaded();
          ins_type = LC_TYPES[k % LC_N_TYPES];
          ins_size = scale;
          mnw.mx = mnw.win_x + dx, mnw.my = mnw.win_y + dy;
          mnw.mouse_clicked  = buttons & 1;
          mnw.now_dragging   = (buttons >> 1) & 1;
          mnw.delay_dragging = (buttons >> 2) & 1;
          const int t = ins_type;
          if (t >= 133 && t <= 148) OLD_update_econs(n, t == 141 ? 49.0f : 76.0f);
          else if (t >= 149 && t <= 157) OLD_update_flaps();
          else if (t >= 158 && t <= 165) OLD_update_trims(-1, mnw.delay_dragging);
          else if (t >= 168 && t <= 171) OLD_update_timer();
          else if (t >= 273 && t <= 374) OLD_update_mini_eng(n);
          else if (t >= 408 && t <= 411) OLD_update_fuel(&n);
          else if (t >= 412 && t <= 414) OLD_update_thermo();
          else OLD_update_otto();
          break;
        }
      }
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
