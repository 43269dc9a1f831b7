// systems.cpp -- icing, transponder reply light, fuel tanks, hydraulics,
// rotor transmission, vacuum, cabin pressurisation, APU and stall warning of
// the user's aircraft.
// Runs: main thread, once a frame of the in-flight world step (icing once a
// second). Reads veh[0], flt[0], con, atm, mnw, ins_emer01. Writes stg and
// flt[0].

#include "sim/systems.h"

#include <algorithm>
#include <cmath>

#include "aircraft/FUNCT.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "platform/sys_platform.h"

namespace {
constexpr int ENGINES = 8;
float         pwr_share[ENGINES] = {};

// The engine records exist once an aircraft is loaded; before that every
// engine step sees none.
bool engine_records() { return flt[0].engn.size() >= (size_t)ENGINES && veh[0].engn.size() >= (size_t)ENGINES; }
int  engines() { return engine_records() ? std::clamp(veh[0].num_engines, 0, ENGINES) : 0; }
// a / b, or 0 when b is 0 (an engine without a redline counts nothing).
float ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
}  // namespace

int SYS_tank_count() { return std::clamp(veh[0].num_tanks, 0, 3); }

// An amount that is not finite (a NaN ratio from a bad record) is stored as
// 0, so the flight model and the engine never read NaN ice.
static float ice_amount(float v) { return std::isfinite(v) ? v : 0.0f; }

void update_icing() {
  if (!mnw.puff1) return;  // once a second: every rate below is per second
  flt_struct& f = flt[0];
  const float T = con.lcl_T_cel_total;

  // Accretion peaks just below freezing and fades out at -15 C, where the
  // droplets are mostly frozen already and bounce off.
  float r = 0.0f;
  if (T >= -15.0f && T <= 0.0f) {
    const float m = fltlim((atm.level_rat_acf + atm.rain_rat_acf + atm.hail_rat_acf + atm.snow_rat_acf) * 0.5f, 0.0f, 1.0f);
    r             = 0.004f * std::pow(m, 0.25f) * fltlim(1.0f + T / 15.0f, 0.0f, 1.0f);
  }
  // Shedding: melting above freezing, sublimation and erosion below it.
  r -= T > 0.0f ? 0.0001f * T : 0.0001f;

  // Failure 354 takes every heat and boot with it.
  const bool heat_ok = !FAIL_is_failed(flt[0], 354);
  auto on  = [&](int sw) { return heat_ok && (sw || stg.ice_all); };
  auto add = [](float& amount, float change) { amount = ice_amount(std::max(amount + change, 0.0f)); };
  add(f.pitot_ice[0], r - (on(stg.ice_pitot_heat[0]) ? 0.2f : 0.0f));
  add(f.pitot_ice[1], r - (on(stg.ice_pitot_heat[1]) ? 0.2f : 0.0f));
  add(f.aoa_ice, r - (on(stg.ice_AOA_heat) ? 0.2f : 0.0f));
  add(f.prop_ice, r - (on(stg.ice_prop_heat) ? 0.02f : 0.0f));
  add(f.inlet_ice, r - (on(stg.ice_inlet_heat) ? 0.02f : 0.0f));
  add(f.window_ice, r - (on(stg.ice_window_heat) ? 0.02f : 0.0f));
  add(f.frame_ice, r - (on(stg.ice_surf_heat) ? 0.02f : 0.0f) - (on(stg.ice_surf_boot) ? 0.2f : 0.0f));

  // Carburettor ice: the venturi's expansion cools the mixture below
  // freezing from -5 to 20 C outside air; at low power the throttle plate
  // sits nearly closed and collects it, above the green arc the flow clears it.
  if (T >= -5.0f && T <= 20.0f && !f.onground_all) {
    const veh_struct& v = veh[0];
    for (int i = 0; i < engines(); i++) {
      if (v.engn[i].engn_type != ENGN_PISTON_CARB) continue;
      flt_engn_struct& e = f.engn[i];
      if (e.heat < 0.5f) {
        if (e.tacrad_ENGN >= v.RSC_idlespeed_ENGN && e.tacrad_ENGN <= v.RSC_mingreen_ENGN) e.carb_ice += 0.005f;
        if (e.tacrad_ENGN > v.RSC_mingreen_ENGN) e.carb_ice -= 0.01f;
      } else if (e.heat > 0.5f) {
        e.carb_ice -= 0.2f;
      }
      e.carb_ice = ice_amount(fltlim(e.carb_ice, 0.0f, 1.0f));
    }
  }
}

void update_transponder_and_fuel() {
  const float dt = mnw.prd_FM;
  stg.tran_wink_time_left -= dt;
  if (stg.tran_mode == 0) stg.tran_wink_time_left = 0.0f;
  if (stg.tran_wink_time_left < 0.0f) {
    stg.tran_ID = 0;
    if (SYS_rand() / 32767.0f < dt) stg.tran_wink_time_left = SYS_rand() / 32767.0f * 0.5f;
  }
  const float k  = 4.0f * dt;
  stg.tran_alpha = k * (stg.tran_wink_time_left > 0.0f ? 1.0f : 0.0f) + (1.0f - k) * stg.tran_alpha;

  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];
  const int         n = SYS_tank_count();
  // With no tanks there is nothing to dump from.
  if (stg.dumping_fuel && n > 0)
    for (int i = 0; i < 3; i++) f.m_fuel[i] -= v.m_fuel_tot / n * dt / 300.0f;
  for (int i = 0; i < 3; i++) f.m_fuel[i] = fltlim(f.m_fuel[i], 0.0f, v.m_fuel_tot * v.tank_rat[i]);

  if ((stg.fuel_tank_xfr_to || stg.fuel_tank_xfr_from) && engine_records() && tot_volt_avail(0) > 0.1f) {
    bool has_fuel[3] = {}, has_room[3] = {};
    for (int i = 0; i < n; i++) {
      has_fuel[i] = f.m_fuel[i] > 0.0f;
      has_room[i] = f.m_fuel[i] < v.m_fuel_tot * v.tank_rat[i];
    }
    // A selection outside the aircraft's tanks selects nothing.
    const int   to   = stg.fuel_tank_xfr_to - 1;
    const int   from = stg.fuel_tank_xfr_from - 1;
    const int   e    = to >= 0 && to < n && has_room[to] ? to : -1;
    const int   s    = from >= 0 && from < n && has_fuel[from] ? from : -1;
    const float q    = dt * v.m_fuel_tot * 0.0025f;
    if (e >= 0) {
      int others = 0;
      for (int i = 0; i < n; i++) others += i != e && has_fuel[i];
      if (others > 0) {
        f.m_fuel[e] += q;
        for (int i = 0; i < n; i++)
          if (i != e && has_fuel[i]) f.m_fuel[i] -= q / others;
      }
    }
    if (s >= 0) {
      int others = 0;
      for (int i = 0; i < n; i++) others += i != s && has_room[i];
      if (others > 0) {
        f.m_fuel[s] -= q;
        for (int i = 0; i < n; i++)
          if (i != s && has_room[i]) f.m_fuel[i] += q / others;
      }
    }
  }
  f.m_fuel_total = 0.0f;
  for (int i = 0; i < n; i++) f.m_fuel_total += f.m_fuel[i];
}

void update_hydraulics_and_vacuum() {
  flt_struct&       f  = flt[0];
  const veh_struct& v  = veh[0];
  const int         ne = engines();
  const float       dt = mnw.prd_FM;
  for (int i = 0; i < ENGINES; i++) {
    float s = 0.0f;
    if (i < ne) {
      const int t = v.engn[i].engn_type;
      if (ENGN_turns_prop(t))
        s = std::max(ratio(f.engn[i].tacrad_PROP, v.RSC_redline_PROP), ratio(f.engn[i].tacrad_ENGN, v.RSC_redline_ENGN));
      else if (ENGN_is_jet(t))
        s = f.engn[i].N1 / 100.0f;
      else if (ENGN_is_rocket(t))
        s = 1.0f;
    }
    pwr_share[i] = s > 0.0f ? s : 0.0f;  // NaN and negatives count as 0
  }

  if (v.hydraulic_sys) {
    const int second = ne >= 2 ? 1 : 0;
    float     fluid[2];
    for (int k = 0; k < 2; k++) {
      if (FAIL_is_failed(flt[0], 368 + k)) f.hyd_quan[k] -= 0.01f * dt;
      f.hyd_quan[k] = fltlim(f.hyd_quan[k], 0.0f, 1.0f);
      fluid[k]      = fltlim(4.0f * f.hyd_quan[k], 0.0f, 1.0f);
    }
    if (v.hydraulic_eng && ne >= 1) {
      f.hyd_press[0] = pwr_share[0] * fluid[0] * 3.0f;
      f.hyd_press[1] = pwr_share[second] * fluid[1] * 3.0f;
    } else {
      f.hyd_press[0] = 0.75f * fluid[0];
      f.hyd_press[1] = 0.75f * fluid[1];
    }
    for (int k = 0; k < 2; k++)
      if (FAIL_is_failed(flt[0], 366 + k)) f.hyd_press[k] = 0.0f;
    stg.RAT_on = f.hyd_press[0] < 0.5f && f.hyd_press[1] < 0.5f;
    if (stg.RAT_on) {
      // A turbine without a never-exceed speed gives no pressure.
      const float rat = ratio(f.AV_sig_kts, v.Vne_kts);
      for (int k = 0; k < 2; k++) f.hyd_press[k] = std::max(f.hyd_press[k], rat * fluid[k]);
    }
    for (int k = 0; k < 2; k++)
      f.hyd_press[k] = fltlim(f.hyd_press[k], 0.0f, FAIL_is_failed(flt[0], 370 + k) ? 1.1f : 0.75f);
  } else {
    stg.RAT_on     = 0;
    f.hyd_press[0] = f.hyd_press[1] = 0.75f;
  }

  for (int i = 0; i < ne; i++)
    f.xmsn_press = dt * (std::sqrt(std::max(f.engn[i].N1 * 0.01f, 0.0f)) * 0.85f) + (1.0f - dt) * f.xmsn_press;
  const float k = 0.001f * dt;
  for (int i = 0; i < ne; i++) {
    const float n1 = f.engn[i].N1 * 0.01f;
    f.xmsn_temp    = k * n1 * n1 + (1.0f - k) * f.xmsn_temp;
  }

  f.vacuum[0] = f.vacuum[1] = 1.0f;
  if (ne >= 1 && ENGN_turns_prop(v.engn[0].engn_type)) {
    const float sig = std::sqrt(std::max(con.lcl_sig, 0.0f));
    float       vac = 0.0f;
    for (int i = 0; i < ne; i++)
      if (ENGN_turns_prop(v.engn[i].engn_type)) vac = sig * std::max(std::sqrt(1.2f * pwr_share[i]), vac);
    f.vacuum[0] = f.vacuum[1] = fltlim(vac, 0.0f, 0.8f);
  }
  if (FAIL_is_failed(flt[0], 0)) f.vacuum[0] = 0.0f;
  if (FAIL_is_failed(flt[0], 1)) f.vacuum[1] = 0.0f;
}

void update_cabin_apu_and_stall() {
  flt_struct&       f  = flt[0];
  const veh_struct& v  = veh[0];
  const float       dt = mnw.prd_FM;
  const float       pa = (29.92f - con.sl_P_pas * con.pasto_hg) * 1000.0f + (float)f.dob_ele * con.mtrstoft;

  if (v.max_press_diff > 0.01f) {
    const float cabin      = stg.cabin_alt_act_ft;
    bool        fast_climb = false, fast_desc = false;
    float       target     = stg.cabin_alt_set_ft;
    if (stg.dump_to_alt) target = v.dump_altitude;
    if (stg.dump_all) target = pa;
    target = std::min(target, pa);
    if (pa > stg.max_allowable_alt_ft) target = stg.cabin_alt_set_ft + pa - stg.max_allowable_alt_ft;
    if (mnw.totl_time < stg.press_test_timeout) target = cabin - 100.0f, fast_climb = true;
    if (!engine_records() || !bleed_air_avail() || FAIL_is_failed(flt[0], 364)) target = pa;
    if (FAIL_is_failed(flt[0], 365)) target = pa, fast_climb = true;
    if (cabin > pa) target = pa, fast_desc = true;
    float cmd = (target - cabin) * 6.0f;
    cmd       = std::min(cmd, fast_climb ? 50000.0f : stg.cabin_vvi_set_fpm);
    cmd       = std::max(cmd, fast_desc ? -50000.0f : -stg.cabin_vvi_set_fpm);
    stg.cabin_vvi_act_fpm = dt * cmd + (1.0f - dt) * stg.cabin_vvi_act_fpm;
    stg.cabin_alt_act_ft += stg.cabin_vvi_act_fpm / 60.0f * dt;
  } else {
    stg.cabin_vvi_act_fpm = f.Vh_fpm;
    stg.cabin_alt_act_ft  = pa;
  }

  if (stg.APU_switch == 0) stg.APU_running = 0;
  if (stg.APU_switch == 2) stg.APU_running = 1;
  const float k = 0.2f * dt;
  stg.APU_N1    = k * 100.0f * (stg.APU_running ? 1.0f : 0.0f) + (1.0f - k) * stg.APU_N1;

  const float ias  = f.ind_v_kts[ins_emer01 == 1 ? 1 : 0];
  f.stall_warning  = ias > 0.25f * v.Vs_kts && f.alpha > v.stall_warn_aoa ? 1 : 0;
}

float engine_power_share(int e) { return e >= 0 && e < ENGINES ? pwr_share[e] : 0.0f; }
void  SIM_test_reset_systems() { std::fill(std::begin(pwr_share), std::end(pwr_share), 0.0f); }
