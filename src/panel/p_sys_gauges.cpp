// p_sys_gauges.cpp -- the single-purpose flight and system gauges: radio
// altimeters, angle of attack, G meter, total-energy variometer, stormscope,
// stall light, suction, thermometer, digital baro setting, cabin
// pressurisation, control deflections, CG indicator and water quantity.
// Runs: main thread, inside the panel pass, once per slot of these types.
// Reads: the instrument context, veh[0], flt[0], stg, nav, con, env, mnw,
// ligt. Writes: nav.radalt_bug_ft, veh[0].stall_warn_aoa, stg (cabin
// settings, maximum altitude), the statics below, sounds 37, 38 and 51,
// the OpenGL state.
//
// [SECTION] Statics and scales
// [SECTION] Radio altimeters
// [SECTION] Angle of attack, G, total energy
// [SECTION] Stormscope, stall, suction, thermometer, baro
// [SECTION] Cabin pressurisation
// [SECTION] DME read-outs (their text; the read-outs draw with the HSIs)
// [SECTION] Deflections, CG, water

#include <cmath>
#include <cstdio>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "flightmodel/2_math_frame.h"
#include "flightmodel/hl_inline.h"
#include "panel/hl_least_panel.h"
#include "panel/p_eng_gauges.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "render/lightning-stars.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"
#include "sim/systems.h"

// [SECTION] Statics and scales

namespace {
constexpr int STRIKES = 30;  // the stormscope's ring
struct sysg_statics {
  int   below_dh = 1, below_2500 = 1, flash_2500 = 1, tog = 0;
  float alpha_use = 0;                   // degrees, the AOA vane's reading
  float strike_X[STRIKES]{}, strike_Z[STRIKES]{}, strike_t_exp[STRIKES]{};
  int   o_inprog = 0, next_strike = 0;
  float e_o = 0, t_o = 0, del = 0;       // total energy: J/kg, s, W/kg
  float angle = 0;                       // degrees, the variometer needle
  float ang = -360;                      // degrees, the suction needle (clamped at the first call)
  int   metric_units = 0;                // the thermometer shows degrees C
};
sysg_statics sg;
}  // namespace

int STORM_test_marks = 0;

SYSG_state SYSG_test_state() {
  return {sg.below_dh, sg.below_2500, sg.flash_2500, sg.tog, sg.alpha_use, sg.angle, sg.ang, sg.metric_units};
}
void SYSG_test_reset() { sg = sysg_statics{}; }

static float sg_fin(float v) { return std::isfinite(v) ? v : 0.0f; }
static float sg_clamp(float v, float lo, float hi) { return std::fmin(std::fmax(v, lo), hi); }

// A value-to-angle scale, the aircraft's needle-scale slot replacing the
// defaults: linear, held to the angles, the middle for equal values.
static float sg_scale(int slot, float lo, float a0, float hi, float a1, float v) {
  const veh_struct& a = veh[0];
  if (slot >= 0 && slot < VEH_CUS && a.cus_rnd_use[slot])
    lo = a.cus_rnd_lo_val[slot], hi = a.cus_rnd_hi_val[slot], a0 = a.cus_rnd_lo_ang[slot], a1 = a.cus_rnd_hi_ang[slot];
  if (hi == lo) return 0.5f * (a0 + a1);
  const float r = a0 + (a1 - a0) * (sg_fin(v) - lo) / (hi - lo);
  if (!std::isfinite(r)) return 0.5f * (a0 + a1);
  return sg_clamp(r, std::fmin(a0, a1), std::fmax(a0, a1));
}

// A knob's change, the value held to lo .. hi; 'sign' -1 for a knob whose
// d < 0 side raises.
static void sg_knob(float* v, float x, float y, float r, float step, float rate, float sign, float lo, float hi) {
  const float d = but_scroll(0, x, y, r, step, rate, 1);
  if (d != 0.0f) *v = sg_clamp(sg_fin(*v) + sign * d, lo, hi);
}

// [SECTION] Radio altimeters

float RADALT_angle(float ft) {
  const float v = sg_fin(ft);
  return v < 500.0f ? v * 165.0f / 500.0f : 165.0f + (v - 500.0f) * 74.0f / 1500.0f;
}
static float sg_radalt_ang(float ft) {
  const veh_struct& a = veh[0];
  if (a.cus_rnd_use[29]) return sg_scale(29, 0, 0, 1, 1, ft);
  return RADALT_angle(ft);
}

void update_radalt() {
  PANEL_test_note("update_radalt");
  const int   t   = ins_type;
  const float R   = t == 544 ? 2600.0f : 2500.0f;
  const float h   = ins_avio ? sg_clamp(sg_fin(flt[0].y_agl_mtr * con.mtrstoft), 0.0f, R) : 0.0f;
  float&      bug = nav.radalt_bug_ft;
  if (ins_avio) {
    // The decision-height tone once per crossing; descending through 2500
    // starts the lamp flashing until it is pushed.
    if (h < bug && !sg.below_dh) soun.SOUND_set(51, 1.0f, 1.0f);
    if (h < 2500.0f && !sg.below_2500) sg.flash_2500 = 1;
  }
  sg.below_dh   = h < bug;
  sg.below_2500 = h < 2500.0f;
  bool lamp    = false;
  if (ins_avio) {
    if (mnw.puff2) sg.tog = !sg.tog;
    lamp = sg.below_dh || (sg.flash_2500 && sg.tog);
  }
  const float rate = bug < 500.0f ? 100.0f : 500.0f;
  if (t == 543) {
    if (but_mouse_region(-51, 32, -31, 52, 0)) sg.flash_2500 = 0;
    sg_knob(&bug, 43, -47, 10, 10, rate, 1, 0, 2500);
    plot_ins_overlay(0, 0, sg_radalt_ang(h), 0, 2, 0, 1, 1);
    plot_ins_overlay(0, 0, sg_radalt_ang(bug), 1, 2, 0, 1, 1);
    if (lamp) plot_ins_overlay(-41, 42, 0, 0, 1, 1, 0, 0);
  } else if (t == 544) {
    if (but_mouse_region(-12, 41, 8, 61, 0)) sg.flash_2500 = 0;
    sg_knob(&bug, 12, -46, 10, 10, rate, 1, 0, 2500);
    if (!mnw.now_dragging) bug = std::round(bug);
    plot_solid_tape_vert(-2, 6, h, 0, 2);
    clip_to(-19 * ins_size, -49 * ins_size, 20 * ins_size, 13 * ins_size);
    plot_solid_0_10_vert(-8, -42, bug, 3, 1, 2, 0);
    OGL_scissors_end();
    if (lamp) plot_ins_overlay(-2, 51, 0, 0, 2, 1, 0, 1);
  } else if (t == 545) {
    if (!ins_avio) return;
    if (h < 2500.0f) NUM_readout(-26, 0, h, 4, 0);
    NUM_readout(24, 0, bug, 4, 0);
  }
}

// [SECTION] Angle of attack, G, total energy

float AOA_stall_ref() {
  const veh_struct& a = veh[0];
  float             s = 999.0f;
  for (int w = 8; w <= 15 && w < (int)a.wing.size(); ++w)
    if (has_this_part(0, w)) s = std::fmin(s, a.wing[w].alpha_max - a.wing[w].incidence[0]);
  return s;
}

void update_AOA() {
  PANEL_test_note("update_AOA");
  const flt_struct& f = flt[0];
  veh_struct&       a = veh[0];
  const int         t = ins_type;
  // The vane droops below 1 m/s; failed or iced it keeps its last reading.
  if (!FAIL_is_failed(f, 16) && !(f.aoa_ice >= 0.25f)) {
    const float k = sg_clamp(sg_fin(f.V_msc * f.V_msc), 0.0f, 1.0f);
    sg.alpha_use   = sg_fin(f.alpha * k);
  }
  if (t == 518) {
    plot_solid_tape_vert(0, 0, sg.alpha_use, 0, 1);
    return;
  }
  if (t == 517 || t == 642 || t == 655) {
    const auto ang = [&](float v) {
      if (t == 655) {
        const float s = AOA_stall_ref();
        return sg_scale(28, s, 0, s / 2.56f, 180, v);
      }
      return sg_scale(28, -30, 270, 30, -90, v);
    };
    if (t == 642) sg_knob(&a.stall_warn_aoa, -36, -40, 10, 0.5f, 10, -1, 0, 25);
    plot_ins_overlay(0, 0, ang(sg.alpha_use), 0, t == 642 ? 2 : 1, 0, 1, 1);
    if (t == 642) plot_ins_overlay(0, 0, ang(a.stall_warn_aoa), 1, 2, 0, 1, 1);
    return;
  }
  if (t == 519) {
    const float v     = f.ind_v_kts[ins_emer01 ? 1 : 0];
    const bool  works = (v > 0.1f * a.Vso_kts && v < 2.0f * a.Vso_kts) || (a.gear_retract && f.gear_handle) ||
                       f.handle_rat_req > 0.0f;
    if (!works) return;
    const float c = 0.6f * a.stall_warn_aoa;
    if (sg.alpha_use > c + 1.0f) plot_ins_overlay(0, 19, 0, 2, 3, 1, 0, 1);
    if (sg.alpha_use >= c - 2.0f && sg.alpha_use <= c + 2.0f) plot_ins_overlay(0, 0, 0, 1, 3, 1, 0, 1);
    if (sg.alpha_use < c - 1.0f) plot_ins_overlay(0, -19, 0, 0, 3, 1, 0, 1);
  }
}

void update_Gmeter() {
  PANEL_test_note("update_Gmeter");
  const float g = sg_fin(flt[0].g_nrml);
  if (ins_type == 614) plot_ins_overlay(0, 0, g * 17.0f - 90.0f, 0, 1, 0, 1, 1);
  if (ins_type == 615) plot_solid_tape_vert(0, 0, g, 0, 1);
}

void update_totenergy() {
  PANEL_test_note("update_totenergy");
  const flt_struct& f = flt[0];
  const float       v = f.ind_v_kts[ins_emer01 ? 1 : 0] * con.ktstomsc;
  const float       E = 0.5f * v * v + con.g * (float)f.dob_ele;
  if (mnw.totl_time - sg.t_o > 0.001f) {
    sg.del = (E - sg.e_o) / (mnw.totl_time - sg.t_o);
    sg.e_o = E, sg.t_o = mnw.totl_time;
  }
  sg.del = sg_fin(sg.del);
  const float r      = con.g != 0.0f ? sg_fin(sg.del / con.g * con.msctofpm) : 0.0f;
  const float target = sg_scale(23, -800, -218, 800, 38, r);
  // A frame longer than a second takes the target at once.
  const float k = sg_clamp(sg_fin(mnw.prd_FM), 0.0f, 1.0f);
  sg.angle       = sg_fin(target * k + sg.angle * (1.0f - k));
  plot_ins_overlay(0, 0, sg.angle, 0, 1, 0, 1, 1);
  plot_ins_overlay(0, 0, 0, 0, 1, 0, 0, 2);
  if (mnw.puff10) {
    const bool  on  = stg.tot_ener_audio != 0;
    const auto  val = [&](float x) {
      const float c = sg_clamp(sg_fin(x), 0.0f, 2.0f);
      return on && c >= 0.01f ? c : 0.0f;
    };
    const float s38 = val(r / 600.0f);
    const float s37 = val(ins_type == 616 ? -r / 600.0f : r / 600.0f + 1.0f);
    soun.SOUND_set(38, s38, s38);
    soun.SOUND_set(37, s37, s37);
  }
}

// [SECTION] Stormscope, stall, suction, thermometer, baro

void update_stormscope() {
  PANEL_test_note("update_stormscope");
  STORM_test_marks = 0;
  if (ins_avio) {
    const flt_struct& f   = flt[0];
    const bool        now = ligt.in_prog();
    if (now && !sg.o_inprog) {
      // A new strike: its place, whole metres, for two minutes.
      sg.next_strike               = (sg.next_strike + 1) % STRIKES;
      sg.strike_X[sg.next_strike]     = std::trunc(sg_fin(ligt.strike_xyz[0][0][0]));
      sg.strike_Z[sg.next_strike]     = std::trunc(sg_fin(ligt.strike_xyz[0][0][2]));
      sg.strike_t_exp[sg.next_strike] = mnw.totl_time + 120.0f;
    }
    sg.o_inprog = now;
    for (int i = 0; i < STRIKES; ++i) {
      if (!(sg.strike_t_exp[i] > mnw.totl_time)) continue;
      const double dx = sg.strike_X[i] - f.dob_x, dz = f.dob_z - sg.strike_Z[i];
      const double b  = std::atan2(dx, dz) - f.psi * con.degtorad;
      const double d  = std::sqrt(dx * dx + dz * dz) / 50000.0;
      if (!(d < 1.0)) continue;
      plot_ins_overlay((float)(std::sin(b) * 44.0 * d), (float)(std::cos(b) * 44.0 * d), 0, 0, 1, 1, 0, 0);
      ++STORM_test_marks;
    }
  }
  plot_ins_overlay(0, 0, 0, 0, 1, 0, 0, 2);
}

void update_stall() {
  PANEL_test_note("update_stall");
  if (ins_esys && flt[0].stall_warning) plot_ins_overlay(0, 0, 0, 0, 1, 1, 0, 0);
}

void update_suction() {
  PANEL_test_note("update_suction");
  const veh_struct& a  = veh[0];
  float             lo = 0, hi = 1, a0 = -90, a1 = 90;
  if (a.cus_rnd_use[26]) lo = a.cus_rnd_lo_val[26], hi = a.cus_rnd_hi_val[26], a0 = a.cus_rnd_lo_ang[26], a1 = a.cus_rnd_hi_ang[26];
  const float target = sg_scale(26, lo, a0, hi, a1, flt[0].vacuum[ins_emer01 ? 1 : 0]);
  const float k      = sg_clamp(sg_fin(2.0f * mnw.prd_FM), 0.0f, 1.0f);
  sg.ang = sg_clamp(sg_fin(target * k + sg.ang * (1.0f - k)), std::fmin(a0, a1), std::fmax(a0, a1));
  plot_ins_overlay(0, 0, sg.ang, 0, 1, 0, 1, 1);
}

void update_thermo() {
  PANEL_test_note("update_thermo");
  if (ins_type != 412) {
    update_sqr_eng(0);
    return;
  }
  if (but_mouse_region(20, -10, 40, 10, 0)) sg.metric_units = !sg.metric_units;
  const bool held = in_ins_box(20, -10, 40, 10) && mnw.now_dragging;
  plot_ins_overlay(30, 0, 0, held ? 3 : 2, 4, 0, 0, 0);
  if (!ins_esys) return;
  const float c = con.lcl_T_cel;
  NUM_readout(-15, 0, sg.metric_units ? c : c * 1.8f + 32.0f, 3, 0);
  plot_ins_overlay(10, 0, 0, sg.metric_units ? 0 : 1, 4, 1, 0, 0);
}

void update_baro_pressdig() {
  PANEL_test_note("update_baro_pressdig");
  if (!ins_avio) return;
  const float hg = nav.baro_setting_HG[ins_copi01 ? 1 : 0];
  NUM_readout(-10, -1, hg * (con.metric_press ? con.hg_tomil : 100.0f), 4, 0);
}

// [SECTION] Cabin pressurisation

// Standard density at a height in feet.
static float sg_rho_ft(float ft) { return find_standard_rho(env.planet, ft * con.fttomtrs); }

// One step of the maximum aircraft altitude towards the one at which the
// cabin at its setting reaches the design's differential limit (Pa); the
// same law backwards moves the cabin setting for an aircraft altitude.
static void sg_cabin_max_step() {
  const float r0     = con.sl_r_met;
  const float target = (sg_rho_ft(stg.cabin_alt_set_ft) / r0 * 101325.0f - veh[0].max_press_diff) / 101325.0f * r0;
  stg.max_allowable_alt_ft =
      sg_clamp(sg_fin(stg.max_allowable_alt_ft + (sg_rho_ft(stg.max_allowable_alt_ft) - target) * 5000.0f), 0, 100000);
}
static void sg_cabin_set_step() {
  const float r0     = con.sl_r_met;
  const float target = (sg_rho_ft(stg.max_allowable_alt_ft) / r0 * 101325.0f + veh[0].max_press_diff) / 101325.0f * r0;
  stg.cabin_alt_set_ft =
      sg_clamp(sg_fin(stg.cabin_alt_set_ft + (sg_rho_ft(stg.cabin_alt_set_ft) - target) * 5000.0f), 0, 100000);
}

void update_cabin_press() {
  PANEL_test_note("update_cabin_press");
  const int t = ins_type;
  if (t == 397) {
    sg_knob(&stg.cabin_alt_set_ft, 0, -19, 15, 50, 500, 1, 0, 18000);
    sg_cabin_max_step();
  } else if (t == 640) {
    sg_knob(&stg.max_allowable_alt_ft, 0, -19, 15, 200, 2000, 1, 0, 80000);
    sg_cabin_set_step();
  }
  if (t == 397 || t == 640) {
    plot_solid_0_10_vert(4, 20, stg.cabin_alt_set_ft / 100.0f, 3, 0, 2, 0);
    plot_solid_0_10_vert(4, 2, stg.max_allowable_alt_ft / 100.0f, 3, 1, 2, 0);
  } else if (t == 398) {
    // No step on a click: the rate knob only turns while held.
    sg_knob(&stg.cabin_vvi_set_fpm, 0, 0, 25, 0, 1000, 1, 250, 2500);
    plot_ins_overlay(0, 0, (sg_fin(stg.cabin_vvi_set_fpm) - 250.0f) * 0.12f - 135.0f, 0, 1, 0, 1, 1);
  } else if (t == 399) {
    const float h = sg_fin(stg.cabin_alt_act_ft);
    plot_ins_overlay(0, 0, std::fmod(h * 0.36f, 360.0f), 0, 2, 0, 1, 1);
    plot_ins_overlay(0, 0, std::fmod(h * 0.036f, 360.0f), 1, 2, 0, 1, 1);
    plot_ins_overlay(0, 0, 0, 0, 1, 0, 0, 2);
  } else if (t == 400) {
    const float v = sg_fin(stg.cabin_vvi_act_fpm) / 4000.0f;
    plot_ins_overlay(0, 0, sg_clamp(170.0f * xpow(v, 0.6f), -155, 155) - 90.0f, 0, 1, 0, 1, 1);
    plot_ins_overlay(0, 0, 0, 0, 1, 0, 0, 2);
  } else if (t == 401) {
    const float x  = sg_fin(stg.cabin_alt_act_ft) / 1000.0f;
    const float a0 = x == 0.0f ? 0.0f : sg_fin(10.0f * xpow(x, 1.1f - 0.004f * std::fabs(x)));
    plot_ins_overlay(0, 0, a0, 0, 2, 0, 1, 1);
    plot_ins_overlay(0, 0, sg_clamp(sg_fin(stg.cabin_alt_set_ft) * 0.033f, 0, 330), 1, 2, 0, 1, 1);
  }
}

// [SECTION] DME read-outs (their text; the read-outs draw with the HSIs)

int DME_text(float nm, int has_signal, char out[16]) {
  // No signal, or a distance that is no number: dashes.
  if (!has_signal || !std::isfinite(nm)) {
    std::snprintf(out, 16, "---.-");
    return 5;
  }
  // Tenths rounded in double; a distance past a thousand million miles
  // shows that many.
  const double t = std::fmin(std::round(std::fmax((double)nm, 0.0) * 10.0), 9999999990.0);
  char         whole[12];  // int_to_str writes up to 12 characters
  int_to_str((int)std::fmin(std::floor(t / 10.0), 999999999.0), whole, 3, 0);
  return std::snprintf(out, 16, "%s.%d", whole, (int)std::fmod(t, 10.0));
}

// [SECTION] Deflections, CG, water

void update_defs() {
  PANEL_test_note("update_defs");
  const flt_struct& f = flt[0];
  const float r = sg_fin(f.FC_roll), y = sg_fin(f.FC_hdng), p = sg_fin(f.FC_ptch);
  switch (ins_type) {
    case 667: plot_ins_overlay(4 + 44 * r, 0, 0, 0, 1, 0, 0, 0); break;
    case 668: plot_ins_overlay(4 + 44 * y, 0, 0, 0, 1, 0, 0, 0); break;
    case 669: plot_ins_overlay(0, 4 + 44 * p, 0, 0, 1, 0, 0, 0); break;
    case 670: plot_ins_overlay(0, 0, 90 * r, 0, 1, 0, 1, 0); break;
    case 671: plot_ins_overlay(0, 0, 90 * y, 0, 1, 0, 1, 0); break;
    case 672: plot_ins_overlay(0, 0, 90 - 90 * p, 0, 1, 0, 1, 0); break;
    default: break;
  }
}

float CG_pointer_y() {
  const veh_struct& a = veh[0];
  const flt_struct& f = flt[0];
  const float       span = a.cgZ_aft - a.cgZ_fwd;
  // No mass to divide by, or no span between the limits: the middle mark.
  if (!(f.m_total > 0.0f) || span == 0.0f || !std::isfinite(span)) return 4.0f;
  double mass = f.m_shift, moment = (double)f.m_shift * a.m_shift_dz * f.FC_ptch;
  for (int i = 0; i < SYS_tank_count(); ++i) mass += f.m_fuel[i], moment += (double)f.m_fuel[i] * a.tank_xyz[i][2];
  const int n = (int)std::fmin(a.watt.size(), a.wpn.size());
  for (int w = 0; w < n; ++w) {
    const wpn_struct& p = a.wpn[w];
    if (a.watt[w].watt_name[0] == 0 || p.type == 0) continue;
    const bool  carried = !p.free_flyer || p.action_mode == 0;
    const float m       = p.added_mass + (carried ? p.total_weapon_mass_now : 0.0f);
    mass += m, moment += (double)m * a.watt[w].watt_z;
  }
  moment += (f.m_total - mass) * f.cgz_ref_to_default;
  const double cg = moment / f.m_total;
  const double y  = -40.0 + 88.0 * (cg - a.cgZ_fwd) / span;
  return std::isfinite(y) ? (float)std::fmin(std::fmax(y, -40.0), 48.0) : 4.0f;
}

void update_cg() {
  PANEL_test_note("update_cg");
  const veh_struct& a   = veh[0];
  const auto        ft  = [&](float z) { return z * con.mtrstoft + a.cgZ_ref_ft; };
  NUM_readout(-9, 48, ft(a.cgZ_fwd), 4, 1);
  NUM_readout(-9, 4, ft(0.5f * (a.cgZ_fwd + a.cgZ_aft)), 4, 1);
  NUM_readout(-9, -40, ft(a.cgZ_aft), 4, 1);
  plot_ins_overlay(-15, CG_pointer_y(), 0, 0, 1, 0, 0, 0);
}

void update_water_quan() {
  PANEL_test_note("update_water_quan");
  for (int i = 0; i < 10; ++i) plot_ins_overlay(0, 6.0f * i - 26.0f, 0, 0, 2, 0, 0, 0);
  if (ins_esys) {
    const float cap = veh[0].m_jettison;
    const float r   = cap > 0.0f ? flt[0].m_jettison / cap * 10.0f : 0.0f;
    const int   n   = std::isfinite(r) ? intlim(intround(r), 0, 10) : 0;
    for (int i = 0; i < n; ++i) plot_ins_overlay(0, 6.0f * i - 26.0f, 0, 1, 2, 1, 0, 0);
  }
  plot_ins_overlay(0, 0, 0, 0, 1, 1, 0, 2);
}
