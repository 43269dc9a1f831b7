// autopilot_levers.cpp -- the last stage of the autopilot: touchdown
// automation and auto-brakes, steering by differential braking, the tail
// lock, flap and sweep linkages, reverser, idle and afterburner flags, the
// helicopter engine governor, the propeller governor with feathering, beta
// and reverse, and last the throttle jams, so that a jam overrides all.
// Runs: main thread, from update_autopilot after the surface stage.
// Reads veh, flt, mnw, net, stg, con, nav. Writes flt[p] (levers, prop
// modes and pitches, sweep and flap requests), stg (brakes, idle flags),
// and through the key commands nav (autopilot off) and the reversers.

#include <algorithm>
#include <cmath>

#include "aircraft/FUNCT.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/contact_point.h"
#include "flightmodel/hl_inline.h"
#include "shell/EVENT.h"
#include "sim/autopilot.h"

namespace {

// State kept between calls.
struct lever_statics {
  int   old_onground_any = 0, old_onground_all = 0;
  float old_atidle       = 1.0f;  // 1: the throttles were at idle last frame
  float old_dot_omega[8] = {};    // rad/s^2, previous angular acceleration per engine
  float thro_old[8]      = {};    // throttle held when a jam-at-current begins
};
lever_statics lvs;


// Touchdown actions, auto-brakes, idle braking and differential braking.
void lv_touchdown_and_brakes(int p) {
  flt_struct&       f = flt[p];
  const veh_struct& v = veh[p];
  const int         n = std::clamp(v.num_engines, 0, 8);
  float             m = 1.0f;  // lowest throttle; 1 with no engine
  if (n > 0) {
    m = f.engn[0].thro_ref;
    for (int e = 1; e < n; e++) m = std::min(m, f.engn[e].thro_ref);
  }
  if (m < 0.5f && f.V_msc > 1.0f) {
    if (f.onground_any && !lvs.old_onground_any) {
      if (v.sbrk_on_td_EQ && f.sbrk_rqst < 0.0f) f.sbrk_rqst = 1.0f;
      // The key commands run through their slots: a slot without a key runs
      // alone rather than every slot holding no key.
      if (v.revt_on_td_EQ) APP_handlekey_slot(1);
      if (nav.mode_fdir == AP_FDIR_ENGAGED) APP_handlekey_slot(AP_OFF);  // the autopilot-off key
    }
    if (f.onground_all && !lvs.old_onground_all && v.fbrk_on_td_EQ && stg.auto_brake_lvl >= 2 &&
        stg.auto_brake_lvl <= 5)
      stg.parkbrake = 1.0f;
  }
  lvs.old_onground_any = f.onground_any;
  lvs.old_onground_all = f.onground_all;

  // Idle braking: once, when the throttles come back below 0.1.
  if (lvs.old_atidle == 0.0f && m < 0.1f && stg.auto_brake_lvl == 0) stg.parkbrake = 1.0f;
  lvs.old_atidle = m < 0.1f ? 1.0f : 0.0f;

  if (!mnw.eq_ped_wibrk) {
    const float s = mnw.eq_ped_nobrk ? mnw.YK_hdng : mnw.YK_roll;
    // A steering-gear index outside the ten gear reads as a wheel that is
    // not slow.
    const int  g    = v.gear_steer_EN;
    const bool slow = g >= 0 && g < FLT_GEAR_COUNT && f.gear[g].tire_omega < v.nw_cutoff_omega;
    if (slow && (nw_castoring(p) || std::fabs(s) > 0.9f)) {
      stg.l_brake_add = fltlim(-s, 0.0f, 1.0f);
      stg.r_brake_add = fltlim(s, 0.0f, 1.0f);
    } else {
      stg.l_brake_add = stg.l_brake_joy ? 0.5f : 0.0f;
      stg.r_brake_add = stg.r_brake_joy ? 0.5f : 0.0f;
    }
  } else if (stg.l_brake_add > 0.9f || stg.r_brake_add > 0.9f) {
    stg.parkbrake = 0.0f;
  }
}

void lv_linkages(int p) {
  flt_struct&       f = flt[p];
  const veh_struct& v = veh[p];
  if (v.lock_with_elev) f.tail_lock_rat = mnw.YK_ptch > 0.95f ? 1.0f : 0.0f;
  if (v.flaps_with_gear_EQ) f.handle_rat_req = (float)f.gear_handle;
  if (v.flaps_with_vec_EQ) f.handle_rat_req = f.vect_rat;
  if (v.sweep_with_vect_EQ) f.swdi_rqst = 1.0f - f.vect_rat;
  if (v.sweep_with_flaps_EQ) f.swdi_rqst = 1.0f - std::sqrt(std::max(f.handle_rat_req, 0.0f));
}

// Reverser failure, reverse cancel, high idle and afterburner per engine.
void lv_engine_flags(int p) {
  flt_struct&       f = flt[p];
  const veh_struct& v = veh[p];
  const int         n = std::clamp(v.num_engines, 0, 8);
  for (int e = 0; e < n; e++) {
    flt_engn_struct& fe = f.engn[e];
    const int        t  = v.engn[e].engn_type;
    if (FAIL_is_failed(flt[p], 408 + e)) fe.prop_mode = 1;
    if (ENGN_turns_prop(t) && v.engn[e].prop_type == 1 && fe.prop_mode == 3 && fe.prop_rsc < 0.75f * v.RSC_redline_PROP)
      fe.prop_mode = 1, fe.thro_ref = 0.0f;
    if (!v.has_idlespeed && ENGN_is_turboprop(t)) stg.idle_speed[e] = fe.mixt > 0.25f ? 1 : 0;
    fe.burner_on = stg.burn_enabled[e] && ENGN_is_jet(t) && v.burner_inc > 1.0f && fe.burning_fuel &&
                           fe.thro_use > 0.99f && fe.N1 > 95.0f && fe.prop_mode != 3 &&
                           nav.mode_thro != AP_THRO_SPEED && f.vect_rat < 0.01f
                       ? 1
                       : 0;
  }
}

// Engines with a running helicopter FADEC hold their rotor speed and share
// the load.
void lv_helo_governor(int p) {
  flt_struct&       f   = flt[p];
  const veh_struct& v   = veh[p];
  const float       prd = mnw.prd_FM;
  const int         n   = std::clamp(v.num_engines, 0, 8);
  bool              gov[8] = {};
  float             sum = 0.0f;
  int               cnt = 0;
  for (int e = 0; e < n; e++) {
    gov[e] = eng_has_helo_fadec(p, e) && fadec_is_running(p, e) && f.engn[e].burning_fuel;
    if (gov[e]) sum += f.engn[e].thro_ref, cnt++;
  }
  if (cnt == 0 || !(prd > 0.0f)) return;
  const float a = sum / (float)cnt;
  for (int e = 0; e < n; e++) {
    if (!gov[e]) continue;
    flt_engn_struct& fe   = f.engn[e];
    const bool       tip  = v.engn[e].engn_type == ENGN_TIP_ROCKET;
    const float      ref  = tip ? v.RSC_redline_PROP : v.RSC_redline_ENGN;
    const float      w    = tip ? fe.tacrad_PROP : fe.tacrad_ENGN;
    const float      wdot = tip ? fe.omegadot_PROP : fe.omegadot_ENGN;
    const float      j    = (wdot - lvs.old_dot_omega[e]) / prd;
    lvs.old_dot_omega[e]  = wdot;
    const float d = prd * (-(w - ref) * v.fadec_del - wdot * v.fadec_dot - j * v.fadec_jrk) * con.rsctorpm;
    fe.thro_ref   = fltlim(fe.thro_ref + d, 0.0f, v.throt_max_FWD);
    fe.thro_ref   = (1.0f - prd) * fe.thro_ref + prd * a;
  }
}

// Blade radius of thrust point e from its blade elements; 0 without any.
float lv_blade_radius(const veh_struct& v, int e) {
  const veh_wing_struct& w   = v.wing[e];
  const int              els = std::clamp(w.els, 0, 10);
  if (els == 0) return 0.0f;
  float A = 0.0f, B = 0.0f;
  for (int i = 0; i < els; i++) {
    const float sw = v.engn[e].bladesweep[i] * con.degtorad;
    A += w.element_len * std::cos(sw);
    B += w.element_len * std::sin(sw);
  }
  const float sg = v.engn[e].bladesweep[els - 1] * con.degtorad;
  return std::sqrt((A * std::cos(sg)) * (A * std::cos(sg)) + (B * std::sin(sg)) * (B * std::sin(sg)));
}

// Tip-speed governing of a propeller of type 4: the set speed gives the
// design tip Mach for the present power.
void lv_tip_speed(int p, int e) {
  flt_engn_struct&  fe  = flt[p].engn[e];
  const veh_struct& v   = veh[p];
  const float       lo  = std::min(v.tip_mach_des_50, v.tip_mach_des_100);
  const float       hi  = std::max(v.tip_mach_des_50, v.tip_mach_des_100);
  float             M   = 0.5f * (v.tip_mach_des_50 + v.tip_mach_des_100);
  if (v.power_max != 0.0f)
    M = fltlim(v.tip_mach_des_50 + (fe.power / v.power_max - 0.5f) * 2.0f * (v.tip_mach_des_100 - v.tip_mach_des_50),
               lo, hi);
  const float r = lv_blade_radius(v, e);
  if (!(r > 0.0f)) return;  // no blade: the step changes nothing
  const float a  = M * con.lcl_a;
  float       wt = std::sqrt(std::max(a * a - flt[p].AV_msc * flt[p].AV_msc, 0.0f)) / r;
  wt             = fltlim(wt, 1.05f * v.RSC_mingreen_PROP, v.RSC_redline_PROP);
  const float prd = mnw.prd_FM;
  fe.prop_rsc     = (1.0f - 0.1f * prd) * fe.prop_rsc + 0.1f * prd * wt;
}

// Feathering, beta and the blade pitch of a governed propeller.
void lv_governed(int p, int e, float mean_pitch) {
  flt_struct&       f   = flt[p];
  flt_engn_struct&  fe  = f.engn[e];
  const veh_struct& v   = veh[p];
  const float       prd = mnw.prd_FM;
  float             w   = fe.prop_rsc;
  if (stg.prop_sync_on && e > 0) w = f.engn[0].tacrad_PROP;
  if (mnw.totl_time < f.prop_ospeed_test_timeout) w *= 0.875f;
  const bool by_lever = v.feather_with_prop_EQ && v.RSC_maxgreen_PROP != 0.0f &&
                        std::fabs(fe.prop_rsc - v.RSC_mingreen_PROP) / v.RSC_maxgreen_PROP < 0.025f;
  const bool automatic = !fe.burning_fuel && v.auto_feather_EQ && stg.feather_mode == 1 &&
                         !FAIL_is_failed(flt[p], 359) && stg.start_time[e] < mnw.totl_time;
  if (by_lever || automatic)
    fe.prop_mode = 0;
  else if (fe.prop_mode == 0 && fe.tacrad_PROP * con.rsctorpm > 120.0f)
    fe.prop_mode = 1;  // windmilling unfeathers
  if (fe.prop_mode == 2 && fe.thro_ref > 0.0f) fe.prop_mode = 1;
  const int type = v.engn[e].engn_type;
  switch (fe.prop_mode) {
    case 0: set_ptch(e, v.feathered_pitch); break;
    case 1:
      if (v.RSC_redline_PROP != 0.0f) {
        const float k = ENGN_is_turboprop(type) ? 2.0f : 1.5f;
        const float d = ((k * fe.omegadot_PROP + fe.tacrad_PROP) - w) / v.RSC_redline_PROP * 100.0f;
        set_ptch(e, fe.pitch_deg_ref + prd * fltlim(d, -30.0f, 30.0f));
      }
      break;
    case 2: set_ptch(e, 0.0f); break;
    case 3:
      if (v.throt_max_REV != 0.0f) set_ptch(e, v.reversed_pitch * fe.thro_ref / v.throt_max_REV);
      break;
    default: break;
  }
  if (v.linked_prop_EQ) set_ptch(e, (1.0f - 0.1f * prd) * fe.pitch_deg_ref + 0.1f * prd * mean_pitch);
}

void lv_propellers(int p) {
  flt_struct&       f  = flt[p];
  const veh_struct& v  = veh[p];
  const int         nt = std::max(v.num_thrustpoints, 0);
  bool              has[8] = {};
  float             sum = 0.0f;
  int               cnt = 0;
  for (int e = 0; e < nt; e++) {
    const int h = has_this_thru(p, e, 6);  // fatal past the eighth thrust point
    if (e >= 8) break;
    has[e] = h != 0;
    if (has[e]) sum += f.engn[e].pitch_deg_ref, cnt++;
  }
  if (net.getting_prop) return;
  const float mean = cnt > 0 ? sum / (float)cnt : 0.0f;
  for (int e = 0; e < std::min(nt, 8); e++) {
    if (!has[e]) continue;
    flt_engn_struct& fe = f.engn[e];
    const int        pt = v.engn[e].prop_type;
    if (pt == 4 && fe.prop_mode != 3) lv_tip_speed(p, e);
    if (v.auto_rpm_with_tvec) {
      const float lo = v.RSC_mingreen_PROP, hi = v.RSC_redline_PROP;
      fe.prop_rsc    = fltlim(lo + f.vect_rat * (hi - lo), std::min(lo, hi), std::max(lo, hi));
    }
    switch (pt) {
      case 0:
        fe.prop_mode = 1;
        set_ptch(e, 0.0f);
        break;
      case 2: fe.prop_mode = 1; break;
      case 1:
      case 4:
      case 7: lv_governed(p, e, mean); break;
      default: break;
    }
  }
}

// Jams: while the jam-at-current is not active the throttle is remembered,
// so the jam holds the exact position of its start.
void lv_throttle_jams(int p) {
  flt_struct& f = flt[p];
  const int   n = std::clamp(veh[p].num_engines, 0, 8);
  for (int e = 0; e < n; e++) {
    if (!FAIL_is_failed(flt[p], 361)) lvs.thro_old[e] = f.engn[e].thro_ref;
    if (FAIL_is_failed(flt[p], 360)) f.engn[e].thro_ref = 0.0f;
    if (FAIL_is_failed(flt[p], 362)) f.engn[e].thro_ref = 1.0f;
    if (FAIL_is_failed(flt[p], 361)) f.engn[e].thro_ref = lvs.thro_old[e];
  }
}
}  // namespace

void ap_levers_and_props(int p) {
  // touchdown automation and the brakes, unless the network works them
  if (!net.getting_gearbrake) lv_touchdown_and_brakes(p);
  lv_linkages(p);
  lv_engine_flags(p);
  lv_helo_governor(p);
  lv_propellers(p);
  // last, so that a jam overrides everything before it
  lv_throttle_jams(p);
}

void ap_levers_test_reset() { lvs = lever_statics{}; }
