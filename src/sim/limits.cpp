// limits.cpp -- annunciators and master lights, airframe limits and their
// damage, launch aids, automatic views, the frame-rate guard and the crash
// judgement of the user's aircraft.
// Runs: main thread, the last three stages of each frame of the in-flight
// world step, in that order.
// Reads veh[0], flt[0], fms (what meets the ground), mnw, nav, net, msc,
// atm, ren, stl, stg. Writes stg (annunciators, masters, latches, launch
// flags, wire), flt[0].fail_stat, nav.auto_disc_timeout, atm.vis_frmult,
// msc.crash_damp_timeout; plays
// sounds 53 and 45, raises alerts, tells the plug-ins of a crash and starts
// the flight again after one (init_flt_0).

#include <algorithm>
#include <cmath>

#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/terrain_query.h"
#include "devices/sound.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTUTIL.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "pluginhost/TolvPluginGlue.h"
#include "shell/MENUS.h"
#include "sim/init_flt.h"
#include "sim/systems.h"

namespace {

constexpr int ENGINES   = 8;
constexpr int ANN_CODES = 19;
static_assert(sizeof(stg_struct::ann_code) / sizeof(stg_struct::ann_code[0]) == ANN_CODES);

// Sound table slots (devices/sound.cpp).
constexpr int SOUND_CRASH   = 45;  // "BOOM4.WAV"
constexpr int SOUND_AP_DISC = 53;  // "caut.wav"

// Failure ids (core/hl_types_flt.h).
constexpr int FAIL_VACUUM      = 0;
constexpr int FAIL_FLAP_L      = 337;
constexpr int FAIL_FLAP_R      = 338;
constexpr int FAIL_ENGN_SEP    = 416;  // engine e separates: 416 + e
constexpr int FAIL_OIL_TEMP    = 424;  // + engine
constexpr int FAIL_GENERATOR   = 448;  // + engine
constexpr int FAIL_CHIP        = 376;  // + engine
constexpr int FAIL_FUEL_FLOW   = 384;  // + engine
constexpr int FAIL_STRUCTURE[] = {552, 554, 556, 558};

// Statics of the three stages; SIM_test_reset_limits starts them again.
struct limits_state {
  int   o_otto_running  = 0;     // the autopilot was engaged last frame
  float time_vew_change = 0.0f;  // s of mnw.totl_time: next automatic view
  int   slowcounter     = 0;     // slow seconds in a row
  int   warned          = 0;     // the slow-frame warning was shown this run
};
limits_state s_l;

void set_failed(int id) { flt[0].fail_stat[id] = FAIL_STAT_FAILED; }
bool engine_records() { return flt[0].engn.size() >= (size_t)ENGINES && veh[0].engn.size() >= (size_t)ENGINES; }
int  engines() { return engine_records() ? std::clamp(veh[0].num_engines, 0, ENGINES) : 0; }

// A share that is not finite counts as an engine giving no power.
float share(int e) {
  const float s = engine_power_share(e);
  return std::isfinite(s) ? s : 0.0f;
}

bool in_group(const int* group, int n, int code) { return std::find(group, group + n, code) != group + n; }
constexpr int WARNING_GROUP[] = {3, 17};
constexpr int CAUTION_GROUP[] = {4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16};

bool peers_in_use(int first, int last) {
  for (int i = first; i <= last; i++)
    if (net.use_ip[i]) return true;
  return false;
}

bool inside_thunder_cloud() {
  const double y = flt[0].dob_y;
  for (int i = 0; i < ATM_CLD_LAYERS; i++)
    if (atm.cld_type[i] == 6 && y >= atm.base_h_MSL[i] && y <= atm.tops_h_MSL[i]) return true;
  return false;
}

}  // namespace

void update_annunciators() {
  if (net.getting_annuns) return;  // another computer drives the lights
  const flt_struct& f = flt[0];
  const veh_struct& v = veh[0];
  const float       t = mnw.totl_time;

  // 1. Autopilot disconnection: the horn, unless a flight console with its
  // own centre console or avionics sounds its own.
  if (s_l.o_otto_running && nav.mode_fdir < AP_FDIR_ENGAGED) {
    nav.auto_disc_timeout = t;
    if (!mnw.eq_pfc_centercon && !mnw.eq_pfc_avio) soun.SOUND_set(SOUND_AP_DISC, 1.0f, 1.0f);
  }
  s_l.o_otto_running = nav.mode_fdir == AP_FDIR_ENGAGED;

  // 2. The codes, from scratch.
  int* a = stg.ann_code;
  std::fill(a, a + ANN_CODES, 0);
  a[0] = t < stg.master_caution_timeout && stg.master_caution_working;
  a[1] = t < stg.master_warning_timeout && stg.master_warning_working;
  a[2] = t < stg.master_accept__timeout && stg.master_accept__working;
  a[3] = t < nav.auto_disc_timeout + 4.0f;
  a[4] = f.vacuum[0] < 0.5f;
  const int n = engines();
  for (int k = 0; k < n; k++)
    if (f.engn[k].gen_amp == 0.0f) a[5] = 1;
  // An aircraft without tanks reads half full: it never lights low fuel.
  const float fuel = v.m_fuel_tot != 0.0f ? fltlim((f.m_fuel[0] + f.m_fuel[1] + f.m_fuel[2]) / v.m_fuel_tot, 0.0f, 1.0f) : 0.5f;
  a[6] = fuel < 0.1f;
  a[7] = f.hyd_press[0] < 0.5f || f.hyd_press[1] < 0.5f;
  a[8] = f.sbrk_rat > 0.01f;
  a[9] = stg.BB_pullup != 0;
  const bool no_inverter = !stg.inverter[0] && !stg.inverter[1];
  for (int k = 0; k < n; k++) {
    const flt_engn_struct& e   = f.engn[k];
    const int              bit = 1 << k;
    const bool             low = share(k) < 0.1f;
    const int              typ = v.engn[k].engn_type;
    if (e.FUELP < 0.2f * v.max_FUELP) a[10] |= bit;
    if (e.OILP < 0.2f * v.max_OILP || FAIL_is_failed(flt[0], FAIL_OIL_TEMP + k)) a[11] |= bit;
    if (FAIL_is_failed(flt[0], FAIL_OIL_TEMP + k)) a[12] |= bit;
    if (no_inverter || low) a[13] |= bit;
    if (stg.generator[k] == 0 || FAIL_is_failed(flt[0], FAIL_GENERATOR + k) || low) a[14] |= bit;
    if (FAIL_is_failed(flt[0], FAIL_CHIP + k)) a[15] |= bit;
    if (FAIL_is_failed(flt[0], FAIL_FUEL_FLOW + k) && e.mixt > 0.1f) a[16] |= bit;
    if (ENGN_is_turboprop(typ) && e.N1 < 10.0f) a[17] |= bit;
    if (e.prop_mode == 3) a[18] |= bit;
  }

  // 3. The annunciator test lights all nine bits of every code.
  if (t < stg.annunciator_test_timeout) std::fill(a, a + ANN_CODES, 511);

  // 4. Lit codes keep their masters alive for two frame periods, so the
  // masters of the next frame follow them.
  const float keep = t + 2.0f * mnw.prd_FM;
  for (int c = 0; c < ANN_CODES; c++) {
    if (a[c] <= 0) continue;
    if (in_group(WARNING_GROUP, (int)std::size(WARNING_GROUP), c))
      stg.master_warning_timeout = stg.master_accept__timeout = keep;
    if (in_group(CAUTION_GROUP, (int)std::size(CAUTION_GROUP), c))
      stg.master_caution_timeout = stg.master_accept__timeout = keep;
  }

  // 5. An acknowledged master re-arms once its group has been clear.
  if (stg.master_caution_timeout < t) stg.master_caution_working = 1;
  if (stg.master_warning_timeout < t) stg.master_warning_working = 1;
  if (stg.master_accept__timeout < t) stg.master_accept__working = 1;
}

void update_limits_and_launch() {
  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];
  const float       t = mnw.totl_time;

  // 1. Automatic views: a random one of the first 27; the panel-less ones
  // below 1516 go back to the forward view.
  if (msc.ai_views && t > s_l.time_vew_change) {
    APP_handlemenu(1500 + SYS_rand() * 27 / 32768);
    if (ren.view_type_act < 1516) APP_handlemenu(1500);
    s_l.time_vew_change = t + 10.0f + 20.0f * SYS_rand() / 32767.0f;
  }

  // 2. The wire lets go once the aircraft has stopped or turned well away
  // from its path.
  if (stg.wired) {
    const float off = wrap180(f.psi - f.h_path);
    if (f.V_msc < 2.0f || std::fabs(off) > 60.0f) stg.wired = 0;
  }

  // 3. A waiting launch starts when the parking brake is let go.
  if (stg.parkbrake < 0.01f) {
    if (stg.cat_waiting) stg.cat_waiting = 0, stg.cat_inprog = 1, stg.cat_start_time = t;
    if (stg.tow_waiting) stg.tow_waiting = 0, stg.tow_inprog = 1;
    if (stg.win_waiting) stg.win_waiting = 0, stg.win_inprog = 1;
  }

  // 4. Limit latches, not in the first seconds of a flight (the start's
  // settling loads). The 1.5 and 1.1 factors are the certification margins
  // over the placard limits: ultimate load 1.5 x limit load, Vd about
  // 1.1 x Vne.
  if (mnw.miss_time > 5.0f) {
    const float g   = f.g_nrml;
    const float ias = f.AV_sig_kts;
    if (!stg.over_vne && !stg.over_g && stg.warn_oG && (g > 1.5f * v.Gpos || g < -1.5f * v.Gneg)) stg.over_g = 1;
    if (!stg.over_vne && !stg.over_g && stg.warn_oV && ias > 1.1f * v.Vne_kts) stg.over_vne = 1;
    if (!stg.over_vle && stg.warn_oVle && ias > 1.1f * v.Vle_kts && v.gear_retract && f.gear_handle) stg.over_vle = 1;
    if (!stg.over_vfe && stg.warn_oVfe && ias > 1.1f * v.Vfe_kts && f.handle_rat_act > 0.01f) {
      stg.over_vfe = 1;
      const int r  = SYS_rand() * 3 / 32768 + 1;  // 1 left, 2 right, 3 both
      if (r & 1) set_failed(FAIL_FLAP_L);
      if (r & 2) set_failed(FAIL_FLAP_R);
    }
  }

  // 5. A broken airframe stays broken.
  if (stg.over_g) set_failed(FAIL_ENGN_SEP), set_failed(FAIL_ENGN_SEP + 1);
  if (stg.over_g || stg.over_vne)
    for (int id : FAIL_STRUCTURE) set_failed(id);

  // 6. Frame-rate guard. A longest period that is not a positive number
  // would make every second slow: the guard then stands still.
  const bool prd_max_ok = std::isfinite(mnw.prd_max) && mnw.prd_max > 0.0f;
  if (!prd_max_ok) s_l.slowcounter = 0;
  if (prd_max_ok && mnw.puff1 && mnw.menu_up == -1 && !inside_thunder_cloud()) {
    const bool  hold = peers_in_use(14, 16);  // the peers' displays set the visibility
    const float slow = 0.85f * mnw.prd_max;
    if (mnw.prd_FM > slow) {
      s_l.slowcounter++;
      if (!hold && atm.vis_frmult > 0.1f) atm.vis_frmult *= 0.96f;
    } else {
      s_l.slowcounter = 0;
    }
    if (mnw.prd_FM < 0.85f * slow) {
      s_l.slowcounter = 0;
      if (!hold && atm.vis_frmult < 0.99f) atm.vis_frmult *= 1.02f;
    }
    if (ren.view_type_act == 1542) atm.vis_frmult = 1.0f;
  }

  // 7. Eleven slow seconds in a row: tell the user once a run.
  if (s_l.slowcounter > 10 && !peers_in_use(14, 17) && !s_l.warned && stg.warn_frame) {
    s_l.warned = 1;
    __MACIBM_alert(0, stl.text[408], stl.text[512], stl.text[517], stl.text[521], ALERT_INFORM2, "integ_wrl", __LINE__);
  }
}

void judge_crash() {
  const flt_struct& f = flt[0];

  // 1. Only a fully simulated aircraft that meets the ground or the water
  // with anything (wheel, float, wing tip, the rest of the airframe), after
  // the start has settled. 25 g breaks any airframe, and a centre of gravity
  // below the ground is a hole in it (water lets it sink instead). With no
  // lowered wheel on the ground the airframe meets it itself: a wing tip
  // digs in and cartwheels the aircraft, and the belly or the tail breaks
  // at the ultimate load, 1.5 x the placard limit (the margin of the over-G
  // latch above). A belly landing within that load slides to a stop.
  if (!(mnw.miss_time > 5.0f && f.update_type == 0 && (f.onground_any || fms.wing_down || fms.airframe_down))) return;
  const float g        = std::sqrt(f.g_side * f.g_side + f.g_axil * f.g_axil + f.g_nrml * f.g_nrml);
  const float ultimate = 1.5f * veh[0].Gpos;
  const bool  broken   = fms.wing_down || (fms.airframe_down && ultimate > 0.0f && g > ultimate);
  const bool  crashed  = g > 25.0f || (!wheels_are_wet() && f.terrain_y_cg > f.dob_y) || (!fms.wheels_down && broken);
  if (!crashed) return;

  // 2. The plug-ins hear of it first.
  TolvPEventHook(2, mnw.real_time, 0.0f, 0, 0);

  // 3. Without the reset the flight goes on, damped a second at a time.
  if (!stg.reset_on_crash) {
    if (mnw.totl_time > msc.crash_damp_timeout) msc.crash_damp_timeout = mnw.totl_time + 1.0f;
    return;
  }

  // 4. The crash sound over a frozen picture, the reasons, a new flight.
  soun.SOUND_stop();
  soun.SOUND_set(SOUND_CRASH, 1.0f, 1.0f);
  SYS_sleep_ms((int)(3000.0f * SYS_timeout_scale()));

  if (f.frame_ice > 0.0f || f.prop_ice > 0.0f || f.window_ice > 0.0f || f.inlet_ice > 0.0f)
    __MACIBM_alert(0, "The aircraft was carrying ice at time of impact.",
                   "You have to keep out of the clouds between 0 and 32 deg F.",
                   "There is a thermometer in the upper-right hand corner of the screen.", "", ALERT_INFORM2,
                   "integ_wrl", __LINE__);
  bool carb = false;
  for (size_t e = 0; e < std::min(f.engn.size(), (size_t)ENGINES); e++) carb = carb || f.engn[e].carb_ice > 0.01f;
  if (carb)
    __MACIBM_alert(0, "The aircraft was carrying carb ice at time of impact.",
                   "You have to use carb heat when at low power in these weather conditions.",
                   "Use carb heat on carbureted engines when operating with engine RPM below the green arc.", "",
                   ALERT_INFORM2, "integ_wrl", __LINE__);
  if (FAIL_is_failed(flt[0], FAIL_VACUUM))
    __MACIBM_alert(0, "Your vacuum system had failed before impact.", "You have to keep a cross-check going.",
                   "The rest of the airplane was in one piece until you buried it.",
                   "Tolvik features realistic gyro spin-down effects, including gyro sluggishness and tumble.",
                   ALERT_INFORM2, "integ_wrl", __LINE__);
  static const char* const kWarnings =
      "(To avoid this occurrence again, you can fly more carefully or select the 'Warnings' item in the "
      "'Settings' menu).";
  if (stg.over_g)
    __MACIBM_alert(0, "You busted the airframe G-limit.", kWarnings, "", "", ALERT_INFORM2, "integ_wrl", __LINE__);
  if (stg.over_vne)
    __MACIBM_alert(0, "You busted the redline speed.", kWarnings, "", "", ALERT_INFORM2, "integ_wrl", __LINE__);
  if (stg.over_vfe)
    __MACIBM_alert(0, "You extended the flaps above Vfe_kts.", kWarnings, "", "", ALERT_INFORM2, "integ_wrl",
                   __LINE__);

  init_flt_0(608, 601);
}

void SIM_test_reset_limits() { s_l = limits_state{}; }
