// PROPEL_engine.cpp -- the engine model of the user's aircraft: fuel supply,
// burning, density ratio and boost, manifold pressure, combustion ratios,
// temperatures, idle and starter, spools and shaft torque, fuel flow, fuel and
// oil pressure, oil state and the load on each engine's battery.
// Runs: main thread, once per engine per sub-step.
// Reads: veh[0], flt[0], con, mnw, stg, net. Writes: flt[0].engn, the fuel
// tanks and drop tanks, prs.
//
// [SECTION] index: Fuel supply -- Density ratio -- Combustion --
// Temperatures -- Spools and torque -- Pressures, oil and load -- Entry points

#include <cmath>

#include "aircraft/FUNCT.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/PROPEL.h"
#include "flightmodel/PROPEL_local.h"
#include "flightmodel/hl_inline.h"

using namespace propel;

propel_state_struct prs;

constexpr int WPN_DROP_TANK = 23;

namespace {

bool is_turbine(int t) { return ENGN_is_turboprop(t) || ENGN_is_jet(t); }

// The idle ratio the engine's idle switch picks.
float idle_set(int en) { return veh[0].idle_rat[stg.idle_speed[en] ? 1 : 0]; }

// start_time is the clock time at which the starter stops, not when it began.
bool starter_runs(int en) { return stg.start_time[en] > mnw.totl_time; }

// ===========================================================================
// [SECTION] Fuel supply
// ===========================================================================
// 1 when fuel reaches engine en; draws one second of flow from the tank
// while burn_fuel and the one-second pulse are on.
int fuel_supply(int en, int burn_fuel) {
  veh_struct&      v  = veh[0];
  flt_struct&      f  = flt[0];
  flt_engn_struct& fe = f.engn[en];
  if (v.engn[en].engn_type == ENGN_ELECTRIC) return 1;
  if (fe.mixt <= 0.025f) return 0;
  if (FAIL_is_failed(flt[0], FAIL_FUEL_PUMP + en) && !stg.fuel_pump[en]) return 0;

  // Drop tanks first: the fullest carried one, the lowest index on a tie.
  int   drop_draw  = -1;
  float most_found = 0.0f;
  for (int i = 0; i < VEH_WATT; i++) {
    if (!wpn_can_exist(0, i)) continue;
    const wpn_struct& wp = v.wpn[i];
    if (wp.free_flyer && wp.action_mode) continue;
    if (wp.type != WPN_DROP_TANK) continue;
    if (wp.fuel_warhead_mass_now > most_found) {
      most_found = wp.fuel_warhead_mass_now;
      drop_draw  = i;
    }
  }
  int tank_draw = -1;
  // While a drop tank has fuel the selector is not looked at, so even a position that picks no
  // tank keeps the engine fed.
  if (drop_draw < 0) {
    switch (stg.fuel_tank_sel) {
      case 1:
        tank_draw = 0;
        break;
      case 2:
        tank_draw = 1;
        break;
      case 3:
        tank_draw = 2;
        break;
      case 4:
        // The fullest tank, and tank 2 only if it beats both others: 50, 80 and 60 kg pick tank 1,
        // three equal ones tank 0.
        tank_draw = f.m_fuel[1] > f.m_fuel[0] ? 1 : 0;
        if (f.m_fuel[2] > f.m_fuel[0] && f.m_fuel[2] > f.m_fuel[1]) tank_draw = 2;
        break;
      default:
        break;
    }
    if (tank_draw >= 0 && !(f.m_fuel[tank_draw] > 0.0f)) tank_draw = -1;
  }
  if (drop_draw < 0 && tank_draw < 0) return 0;

  // One second of flow at a time, so kg/s comes off as kg. FF_kgs is still the flow of the
  // sub-step before, since init_engine_specs renews it later.
  if (burn_fuel && mnw.puff1) {
    if (drop_draw >= 0) {
      wpn_struct& wp           = v.wpn[drop_draw];
      wp.fuel_warhead_mass_now = fltmax2(wp.fuel_warhead_mass_now - fe.FF_kgs, 0.0f);
      wp.total_weapon_mass_now = wp.total_weapon_mass_max - wp.fuel_warhead_mass_max + wp.fuel_warhead_mass_now;
    } else {
      f.m_fuel[tank_draw] = fltmax2(f.m_fuel[tank_draw] - fe.FF_kgs, 0.0f);
    }
  }
  return 1;
}

// ===========================================================================
// [SECTION] Density ratio
// ===========================================================================
void set_sigma(int en, float prop_rpm_rat) {
  const veh_struct& v  = veh[0];
  const flt_struct& f  = flt[0];
  flt_engn_struct&  fe = flt[0].engn[en];
  const int         t  = v.engn[en].engn_type;
  float             s  = 1.0f;
  if (ENGN_is_jet(t)) {
    s                     = turbo_now(0.0f, v.max_boost_pas_jet) + con.lcl_sig;
    const float M         = fltlim(f.Mach, 0.0f, v.max_mach_eff);
    const float ram       = powf(1.0f + 0.2f * M * M, 3.5f);
    // Normal-shock density ratio: 1 at Mach 1, 0.68 at Mach 0.8. The blend below goes from ram or
    // lapse to this over 0.1 Mach centred on max_mach_eff.
    float       shock_rat = 2.4f * M * M / (0.4f * M * M + 2.0f);
    if (t == ENGN_JET_LO_BYPASS) {
      s *= interp(v.max_mach_eff - 0.05f, ram, v.max_mach_eff + 0.05f, shock_rat, f.Mach);
      s = fltlim(s, 0.0f, 2.5f);
    } else {
      const float lapse = 1.0f - 0.4f * f.Mach;
      shock_rat *= 1.0f - 2.0f * (f.Mach - v.max_mach_eff);
      s *= interp(v.max_mach_eff - 0.05f, lapse, v.max_mach_eff + 0.05f, shock_rat, f.Mach);
    }
  } else if (ENGN_is_piston(t) || ENGN_is_turboprop(t)) {
    const float boost     = turbo_now(0.75f * f.Qstatic / 101325.0f, v.max_boost_pas_prop);
    // Opening alta bypasses the inlet ice: at 1 the ice has no effect, but the density ratio then
    // loses 5 % further down.
    const float inlet_ice = (1.0f - fe.alta) * f.inlet_ice;
    s                     = con.lcl_sig + boost;
    if (t == ENGN_PISTON_CARB) {
      s *= 1.0f - 0.1f * fe.heat;
      s *= 1.0f - fe.carb_ice;
    }
    if (ENGN_is_piston(t) && (fe.ignition == 1 || fe.ignition == 2)) s *= 0.85f;
    s *= fltlim(1.0f - inlet_ice, 0.0f, 1.0f);
    s *= 1.0f - 0.05f * fe.alta;
  }
  if (ENGN_is_piston(t)) {
    const float tr = (con.sl_T_cel + 273.15f) / 288.15f;
    // An idle speed of 0 would make the ratio 0/0 at rest: the engine counts
    // as at idle then.
    const float idle = v.RSC_idlespeed_ENGN;
    const float ri   = idle != 0.0f ? fltlim(fe.tacrad_ENGN / idle, 0.0f, 1.0f) : (fe.tacrad_ENGN < 0.0f ? 0.0f : 1.0f);
    // Closed throttle still gives 0.3 of the range. With tr and s at 1, full throttle reads 0.95 *
    // MP_max at the redline and MP_max at half of it.
    const float running = (0.3f + 0.7f * fe.thro_use) * v.MP_max * tr * s * (1.05f - 0.1f * prop_rpm_rat);
    const float shut    = con.lcl_P_pas * con.pasto_hg;
    fe.MPR              = lag(fe.MPR, interp(0.0f, shut, 1.0f, running, ri), 1.0f);
  }
  fe.sigma = s > 0.0f ? s : 0.0f;  // NaN too
}

// ===========================================================================
// [SECTION] Temperatures (from fuel_temp_rat)
// ===========================================================================
void set_temperatures(int en, float fuel_temp_rat) {
  const veh_struct& v        = veh[0];
  const flt_struct& f        = flt[0];
  flt_engn_struct&  fe       = flt[0].engn[en];
  float             term_ITT = fuel_temp_rat * v.max_ITT;
  if (FAIL_is_failed(flt[0], FAIL_RUNAWAY_ITT + en)) term_ITT *= 2.0f;
  const float term_EGT = fuel_temp_rat * v.max_EGT;
  float       term_CHT = fuel_temp_rat * v.max_CHT;
  if (ENGN_turns_prop(v.engn[en].engn_type)) {
    // Air faster than V_ref_ms cools the heads, slower air heats them. The cowl is neutral at 0.5:
    // fully open takes 25 off, shut adds 25.
    term_CHT -= f.AV_sig_kts + fe.DVinc - v.V_ref_ms * con.msctokts;
    term_CHT -= 50.0f * (fe.cowl - 0.5f);
  }
  const float sig_cooler = fltmax2(0.75f * f.Qstatic / 101325.0f + con.lcl_sig, 0.01f);
  // A design without a cylinder-head limit has no oil-temperature rise.
  const float term_OILT = v.max_CHT != 0.0f ? term_CHT / (v.max_CHT * sig_cooler) * v.max_OILT : 0.0f;
  const float T_F       = con.lcl_T_cel * 1.8f + 32.0f;
  // ITT is in deg C, the other three in deg F. 15 and 59 are the same standard day, so a warmer
  // day shifts the readings up by the difference.
  fe.ITT                = lag(fe.ITT, term_ITT + con.lcl_T_cel - 15.0f, 1.0f);
  fe.EGT                = lag(fe.EGT, term_EGT + T_F - 59.0f, 1.0f);
  fe.CHT                = lag(fe.CHT, term_CHT + T_F - 59.0f, 100.0f);
  fe.OILT               = lag(fe.OILT, term_OILT + T_F - 59.0f, 50.0f);
}

// ===========================================================================
// [SECTION] Pressures, oil and load
// ===========================================================================
void set_pressures_and_oil(int en, int got_milk, float prop_rpm_rat) {
  const veh_struct& v     = veh[0];
  flt_engn_struct&  fe    = flt[0].engn[en];
  const int         t     = v.engn[en].engn_type;
  const float       pump  = ENGN_turns_prop(t) ? prop_rpm_rat : ENGN_is_rocket(t) ? 1.0f : fe.N2 / 100.0f;
  const float       s     = xsqrt(pump);
  float             fuelp = 0.5f * v.max_FUELP * s;
  // The engine's own pump gives 0.5 of max_FUELP at full speed, this one 0.35 at any speed,
  // together 0.85. Without fuel neither counts.
  if (stg.fuel_pump[en]) fuelp += 0.35f * v.max_FUELP;
  if (!got_milk) fuelp = 0.0f;
  fe.FUELP = lag(fe.FUELP, fuelp, 0.25f);
  fe.OILP  = lag(fe.OILP, FAIL_is_failed(flt[0], FAIL_OIL_PUMP + en) ? 0.0f : 0.5f * v.max_OILP * s, 1.0f);
  // Without the oil pump the lubrication runs out in 240 s; a seized engine has none at once. The
  // spool and shaft drag feel it in the next sub-step.
  if (FAIL_is_failed(flt[0], FAIL_OIL_PUMP + en))
    fe.oil_lube_rat = fltlim(fe.oil_lube_rat - mnw.prd_FM / 240.0f, 0.0f, 1.0f);
  else
    fe.oil_lube_rat = FAIL_is_failed(flt[0], FAIL_SEIZED + en) ? 0.0f : 1.0f;
}

void set_battery_load(int en) {
  const veh_struct& v  = veh[0];
  const flt_struct& f  = flt[0];
  flt_engn_struct&  fe = flt[0].engn[en];
  // Starts from 0 on each call, because electrical_balance later adds the generators' charge to
  // it.
  fe.bat_amp           = 0.0f;
  if (!(tot_volt_avail(0) > 0.1f && fe.bat_volt > 0.0f)) return;
  const float drain_rat = 1.0f / fltmax2(v.battery_rat, 0.01f);
  float       starter   = 1.0f;
  // An idle speed of 0 gives no speed factor.
  if (ENGN_turns_prop(v.engn[en].engn_type) && v.RSC_idlespeed_ENGN != 0.0f)
    starter *= fltmax2(1.0f, fe.tacrad_ENGN / v.RSC_idlespeed_ENGN);
  // Shares for a battery_rat of 1; with everything on they add up to 0.95, just under the
  // starter's 1.0. Each engine's battery carries the whole list.
  const struct {
    int   on;
    float k;
  } loads[] = {
      {1, 0.01f},
      {stg.avionics, 0.05f},
      {stg.ice_all, 0.1f},
      {stg.ice_pitot_heat[0], 0.1f},
      {stg.ice_pitot_heat[1], 0.1f},
      {stg.ice_auto_ignite, 0.05f},
      {stg.ice_inlet_heat, 0.05f},
      {stg.ice_prop_heat, 0.1f},
      {stg.ice_surf_heat, 0.1f},
      {stg.ice_window_heat, 0.1f},
      {stg.inverter[0], 0.01f},
      {stg.inverter[1], 0.01f},
      {f.nav_lite, 0.01f},
      {f.bea_lite, 0.01f},
      {f.str_lite, 0.05f},
      {f.lan_lite, 0.05f},
      {f.tax_lite, 0.05f},
  };
  for (const auto& l : loads)
    if (l.on) fe.bat_amp -= drain_rat * l.k;
  if (starter_runs(en)) fe.bat_amp -= starter * drain_rat;
}

}  // namespace

// ===========================================================================
// [SECTION] Entry points
// ===========================================================================
float turbo_now(float ramair_boost, float max_boost_pas) {
  // With lcl_sig 0.6, a ram boost of 0.04 and a charger worth 0.3 of sea-level pressure, 0.4 is
  // wanted but 0.34 available, so 0.34 is given.
  const float avail = max_boost_pas / 101325.0f + ramair_boost;
  float       boost = 1.0f - con.lcl_sig;
  if (boost < ramair_boost) boost = ramair_boost;
  if (boost > avail) boost = avail;
  if (con.lcl_sig < 0.1f) boost *= fltlim(1.0f + 10.0f * (con.lcl_sig - 0.1f), 0.0f, 1.0f);
  return boost;
}

float fuelburn_kgpersec(float pow_thr, int en) {
  const veh_struct&      v  = veh[0];
  const flt_engn_struct& fe = flt[0].engn[en];
  const int              t  = v.engn[en].engn_type;
  // Reverse thrust is negative but burns fuel like forward thrust; any other negative value counts
  // as 0.
  if (pow_thr < 0.0f) pow_thr = fe.prop_mode == 3 ? -pow_thr : 0.0f;
  if (ENGN_turns_prop(t)) {
    // Idle flow is a quarter of power_max at SFC_idle, scaled by the idle switch. The floor at
    // ff_idle below covers an engine driven by its propeller, whose power is negative.
    const float ff_idle = idle_set(en) * 0.25f * v.power_max * v.engn[en].SFC_idle;
    const float ff_max  = v.power_max * v.SFC_max[en];
    const float ff =
        v.power_max != 0.0f ? ff_idle + (ff_max - ff_idle) * fe.power / v.power_max : (ff_idle + ff_max) * 0.5f;
    return fltmax2(ff, ff_idle) * fe.sigma;
  }
  const float lo = v.engn[en].SFC_idle, hi = v.SFC_max[en];
  // Gives SFC_idle up to N1 of about 32 %, where the square is 0.1, and SFC_max at 100 %. The
  // limits are sorted because either figure may be the larger.
  const float sfc =
      fltlim(lo + (hi - lo) / 0.9f * ((fe.N1 / 100.0f) * (fe.N1 / 100.0f) - 0.1f), fltmin2(lo, hi), fltmax2(lo, hi));
  float ff = pow_thr * sfc;
  if (ENGN_is_jet(t) && fe.burner_on) {
    const float den = v.thrust_max + v.burner_inc;
    // pow_thr already holds the afterburner's thrust; this charges that part double. With 60 kN
    // dry and 40 kN of burner the factor is (60 + 80) / 100 = 1.4.
    if (den != 0.0f) ff *= (v.thrust_max + 2.0f * v.burner_inc) / den;
  }
  return ff;
}

void init_engine_specs(int en, int burn_fuel) {
  if (en < 0 || en >= VEH_ENGN) return;
  const veh_struct& v   = veh[0];
  const flt_struct& f   = flt[0];
  flt_engn_struct&  fe  = flt[0].engn[en];
  const int         t   = v.engn[en].engn_type;
  const float       prd = mnw.prd_FM;

  // 1. Shaft-speed ratio.
  const float redline      = v.RSC_redline_ENGN > 1.0f ? v.RSC_redline_ENGN : 1.0f;
  const float prop_rpm_rat = fe.tacrad_ENGN / redline;

  // 2. Fuel supply.
  int got_milk = fuel_supply(en, burn_fuel);

  // 3. Fuel-flow failure: the supply comes and goes.
  if (FAIL_is_failed(flt[0], FAIL_FUEL_FLOW + en)) {
    // A new draw comes after 0.2 to 0.8 s, with one chance in four of no fuel. The state is shared
    // by all engines.
    if (mnw.totl_time > prs.ff_tog_time) {
      prs.ff_tog_time  = mnw.totl_time + 0.2f + 0.6f * rnd();
      prs.ff_flow_gone = rnd() < 0.25f;
    }
    if (prs.ff_flow_gone) got_milk = 0;
  }

  // 4. Burning.
  if (t == ENGN_ELECTRIC || ENGN_is_rocket(t)) {
    fe.burning_fuel = got_milk;
  } else if (ENGN_is_piston(t)) {
    fe.burning_fuel = got_milk;
    // The leanest mixture that burns falls with density: 0.5 at sigma 1, 0.3 at 0.8. A stopped
    // engine needs the starter to bring it to a quarter of idle speed.
    if (fe.ignition == 0 || fe.carb_ice > 0.5f || fe.tacrad_ENGN < 0.25f * v.RSC_idlespeed_ENGN ||
        fe.mixt < fe.sigma - 0.5f)
      fe.burning_fuel = 0;
  } else if (is_turbine(t)) {
    // A lit turbine keeps burning_fuel from the sub-step before, so it burns on with the igniter
    // off. Once out it needs the igniter again, and at least 1 % spool.
    if (stg.igniter[en]) fe.burning_fuel = 1;
    const float spool = t == ENGN_FREE_TURBINE ? fe.N1 : fe.N2;
    if (!got_milk || fe.ignition == 0 || spool < 1.0f) fe.burning_fuel = 0;
  }
  if (FAIL_is_failed(flt[0], FAIL_ENGINE + en) || FAIL_is_failed(flt[0], FAIL_FIRE + en) ||
      FAIL_is_failed(flt[0], propel::FAIL_SEPARATION + en))
    fe.burning_fuel = 0;

  // 5. How far the fuel has come in.
  if (fe.burning_fuel) {
    const float intro = (ENGN_turns_prop(t) ? v.fuel_intro_time_prop : v.fuel_intro_time_jet);
    // With a time of 5 s and a sub-step of 0.02 s this adds 0.004, so 250 sub-steps to full. A
    // time of 0 gives all at once.
    fe.burning_rat    = fltlim(fe.burning_rat + (intro > 0.0f ? prd / intro : 1.0f), 0.0f, 1.0f);
  } else {
    fe.burning_rat = 0.0f;
  }

  // 6. Density ratio and manifold pressure.
  set_sigma(en, prop_rpm_rat);

  // 7. Combustion ratios.
  float fuel_flow_rat = 0.0f, fuel_powr_rat = 0.0f, fuel_temp_rat = 0.0f;
  if (fe.burning_fuel) {
    if (t == ENGN_ELECTRIC || ENGN_is_rocket(t)) {
      fuel_flow_rat = fuel_powr_rat = fuel_temp_rat = 1.0f;
    } else if (ENGN_is_piston(t)) {
      const float mix_max_powr = fe.sigma - 0.4f + 0.2f * prop_rpm_rat;
      if (v.drive_by_wire_EQ) fe.mixt = mix_max_powr;
      const float d    = fe.mixt - mix_max_powr;
      // Rich costs little, lean costs by the square: 0.2 too rich loses 0.02, 0.2 too lean 0.032,
      // 0.5 too lean 0.2.
      const float loss = d > 0.0f ? 0.1f * d : 0.8f * d * d;
      fuel_flow_rat    = fltlim(fe.mixt + 1.0f - mix_max_powr, 0.0f, 2.0f);
      fuel_powr_rat    = fltlim(1.0f - loss, 0.0f, 2.0f);
      fuel_temp_rat = fltlim((0.85f - 0.4f * flt_abs(d)) * sqrtf(fltmax2(0.5f + 0.5f * fe.thro_use, 0.0f)), 0.0f, 2.0f);
    } else if (is_turbine(t)) {
      fuel_flow_rat = fuel_powr_rat = fe.burning_rat;
      const float N                 = t == ENGN_FREE_TURBINE ? fe.N1 : fe.N2;
      const float D                 = (t == ENGN_FIXED_TURBOPROP ? 8.0f : 10.0f) * fe.burning_rat;
      // Start-up heat: a jet with its fuel fully in gets 1.0 at N 10 but 0.1 at N 100, and a
      // stopped spool gets the limit of 2.
      const float t0                = N != 0.0f ? fltlim(D / N, 0.0f, 2.0f) : (D > 0.0f ? 2.0f : 0.0f);
      // Only the room up to 1 is left for the running part, so a hot start alone can pass the
      // limit. Full throttle at N 100 gives 0.33 + 0.34 + 0.1 = 0.77.
      const float w                 = fltlim(1.0f - t0, 0.0f, 1.0f);
      float       r                 = 0.12f + 0.36f * fe.thro_use - 0.15f * (N / 100.0f) * (N / 100.0f);
      if (fe.thro_use > 0.9f) r += 3.4f * (fe.thro_use - 0.9f);
      fuel_temp_rat = t0 + fltlim(r, 0.0f, w);
    }
  }

  // 8. Temperatures.
  set_temperatures(en, fuel_temp_rat);

  // 9. Flow and power follow the fuel brought in.
  fuel_flow_rat *= fe.burning_rat;
  // A turbine's ratios already hold burning_rat, so its flow and power grow with the square: half
  // the fuel in gives a quarter. The temperatures above were set before this.
  fuel_powr_rat = fe.burning_rat * fe.sigma * fuel_powr_rat;

  // 10. Idle and starter strength.
  float idle = 0.0f, starter_torque = 0.0f;
  if (ENGN_is_piston(t)) {
    idle           = 0.23f * idle_set(en);
    // trans_loss is on top because get_clutch_TRQ later takes it off the shaft's torque; in free
    // turbines and jets the starter turns only the spool.
    starter_torque = v.trans_loss + 0.35f;
  } else if (t == ENGN_FIXED_TURBOPROP) {
    idle           = 0.19f * idle_set(en);
    starter_torque = v.trans_loss + 0.1f;
  } else if (t == ENGN_FREE_TURBINE) {
    idle           = 0.22f * idle_set(en);
    starter_torque = 0.05f;
  } else if (ENGN_is_jet(t)) {
    idle           = 0.27f * idle_set(en);
    starter_torque = 0.1f;
  }
  float eff_throttle = fe.thro_use * (1.0f - idle) + idle;
  // A governor: under idle speed it adds throttle, over the redline it takes it away, 0.5 for an
  // excess of 10 % of the redline.
  if (ENGN_turns_prop(t) && v.drive_by_wire_EQ && v.RSC_redline_ENGN != 0.0f) {
    if (fe.tacrad_ENGN < v.RSC_idlespeed_ENGN)
      eff_throttle += 5.0f * (v.RSC_idlespeed_ENGN - fe.tacrad_ENGN) / v.RSC_redline_ENGN;
    if (fe.tacrad_ENGN > v.RSC_redline_ENGN)
      eff_throttle += 5.0f * (v.RSC_redline_ENGN - fe.tacrad_ENGN) / v.RSC_redline_ENGN;
  }

  // 11. Starter.
  float star_torque_rat = 0.0f;
  if (starter_runs(en)) {
    float start_power = 0.0f;
    if (ENGN_is_jet(t))
      start_power = (float)bleed_air_avail();
    else if (tot_volt_avail(0) > 0.1f)
      start_power = fe.bat_volt;
    star_torque_rat = starter_torque * start_power * v.starter_rat;
  }

  // 12. Spools and torque.
  if (ENGN_is_rocket(t)) {
    fe.N2 = fe.N1 = 100.0f * fuel_powr_rat * xsqrt(fe.thro_use);
  } else if (ENGN_is_jet(t) || t == ENGN_FREE_TURBINE) {
    float&      spool    = t == ENGN_FREE_TURBINE ? fe.N1 : fe.N2;
    // A jet idling at 0.27 aims for 65 %. burning_rat is in it, so the target climbs as the fuel
    // comes in and is 0 after a flame-out.
    const float target   = 100.0f * xpow(eff_throttle * fe.burning_rat, t == ENGN_FREE_TURBINE ? 0.4f : 0.33f);
    const float Q_engine = (spool / 100.0f) * (spool / 100.0f) * fe.sigma;
    float       windmill;
    if (t == ENGN_FREE_TURBINE) {
      windmill = fltmax2(0.0f, fe.sigma * (0.25f * f.AV_msc - fe.N1) * 0.015f);
    } else {
      const float k  = t == ENGN_JET_HI_BYPASS ? 0.15f : 0.05f;
      // The airflow can drive the spool up but never hold it back: the term is 0 once N1 passes k
      // * vv, about 25 % for high bypass at 170 m/s.
      const float vv = fltlim(f.AV_msc, 0.0f, 0.5f * con.lcl_a);
      windmill       = fltmax2(0.0f, fe.sigma * (k * vv - fe.N1) * 0.015f);
    }
    // Lost lubrication raises the drag from 0.005 to 2. The limited factor fades it to 0 at rest,
    // so drag cannot start the spool turning.
    const float drag_torque = interp(1.0f, 0.005f, 0.0f, 2.0f, fe.oil_lube_rat) * fltlim(10.0f * spool, -1.0f, 1.0f);
    // At 1 this cancels Q_engine. Drag and windmill aside, the spool settles 10 * (1 -
    // eff_throttle) below its target: 65 - 7.3, about 58 %, for a jet idling at 0.27.
    const float fuel        = fltlim(((target - spool) + 10.0f * eff_throttle) / 10.0f, 0.0f, 2.0f);
    if (v.spool_time_jet > 0.0f)
      spool +=
          75.0f * prd * ((Q_engine * fuel + windmill) - (Q_engine + drag_torque) + star_torque_rat) / v.spool_time_jet;
    if (t == ENGN_FREE_TURBINE) {
      fe.N2         = 100.0f * prop_rpm_rat;
      const float r = prop_rpm_rat;
      // The terms balance at full rating: 1.51 - 0.5 - 0.01 = 1 with N1 100 at the redline. A
      // stopped shaft is pulled with 1.51.
      fe.TRQ_nm =
          (1.51f * xpow(fe.N1 / 100.0f, 3.0f) - 0.5f * xpow(r, 3.0f) - 0.01f * fltlim(100.0f * r, -1.0f, 1.0f)) *
          v.trq_max_eng * fe.sigma;
    } else {
      fe.N1 = 100.0f * xpow(fe.N2 / 100.0f, 3.0f);
    }
  } else if (ENGN_is_piston(t) || t == ENGN_ELECTRIC || t == ENGN_FIXED_TURBOPROP) {
    const float r            = prop_rpm_rat;
    const float rpm_driv_rat = 1.0f - flt_abs(r - 1.0f);
    const float c1           = fltlim(100.0f * r, -1.0f, 1.0f);
    float       driv, drag;
    if (t == ENGN_ELECTRIC) {
      driv = 1.01f * eff_throttle * fuel_powr_rat;
      drag = 0.01f * c1;
    } else {
      // At sigma 1, full throttle at the redline nets 1: 1.25 - 0.24 - 0.01 for the turboprop,
      // 1.25 - 0.15 - 0.1 for the piston. The pull is 0 at rest, hence the starter.
      driv = 1.25f * xpow(rpm_driv_rat, 0.2f) * eff_throttle * fuel_powr_rat;
      drag = t == ENGN_FIXED_TURBOPROP ? 0.24f * fe.sigma * r * flt_abs(r) + 0.01f * c1
                                       : 0.15f * fe.sigma * r * flt_abs(r) + 0.1f * c1;
    }
    if (ENGN_is_piston(t)) {
      // The compression pulse, strongest at rest.
      const float amp = interp(v.RSC_idlespeed_ENGN, 0.0f, 0.0f, 0.2f, fe.tacrad_ENGN);
      drag += amp * sinf(con.pim2 * fe.prop_ang_deg * con.degtorad);
    }
    // Without oil this grows to 10 times trq_max_eng, far over the 1.25 of full throttle, and
    // brings the shaft to a stop.
    drag += fltlim(100.0f * r, -10.0f, 10.0f) * (1.0f - fe.oil_lube_rat);
    fe.N1 = fe.N2 = fltmax2(100.0f * r, 0.0f);
    fe.TRQ_nm     = (driv - drag + star_torque_rat) * v.trq_max_eng;
  }

  // 13. Fuel flow, unless it comes from outside.
  if (!net.getting_FF) {
    float ff = 0.0f;
    if (got_milk) {
      // One rocket per blade, with its thrust worked out fresh. The other kinds use power or
      // thrust of the sub-step before, as the new one follows after this call.
      if (t == ENGN_TIP_ROCKET)
        ff = fuelburn_kgpersec(get_rocket_thrust(en), en) * fuel_flow_rat * (float)v.engn[en].num_blades;
      else if (ENGN_turns_prop(t))
        ff = fuelburn_kgpersec(fe.power, en) * fuel_flow_rat;
      else
        ff = fuelburn_kgpersec(fe.thrust, en) * fuel_flow_rat;
      // With the pump on, an injected engine gets fuel even while it is not burning, when the flow
      // ratio is 0.
      if (t == ENGN_PISTON_INJ && v.fuelpump_EQ && stg.fuel_pump[en])
        ff = fltmax2(ff, 0.3f * fe.mixt * fe.thro_use * v.SFC_max[en] * v.power_max);
    }
    fe.FF_kgs = lag(fe.FF_kgs, ff, 0.2f);
  }

  // 14. Fuel and oil pressure, oil state.
  set_pressures_and_oil(en, got_milk, prop_rpm_rat);

  // 15. Load on the engine's battery.
  set_battery_load(en);
}
