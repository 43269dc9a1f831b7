// The engine model: piston torque and power against the density ratio, fuel supply from tanks
// and drop tanks, burning, turbine light-up, jet density ratios, the fuel-flow failure, fuel
// flow, boost, temperatures, oil, the battery load and the bus supply. Expected values are hand
// arithmetic on the engine laws.

#include <gtest/gtest.h>

#include <cmath>

#include "flightmodel/FLTUTIL.h"
#include "propel_test_support.h"

namespace {

using namespace flight_test;

class Engine : public PropelTest {};

constexpr int FAIL_ELEC_1 = 372, FAIL_ELEC_2 = 373, FAIL_OIL_PUMP = 424, FAIL_FUEL_PUMP = 432;
constexpr int FAIL_FUEL_FLOW = 480;

// At red line, full throttle and best-power mixture the torque ratio is
// 1.25 sigma - 0.15 sigma - 0.1 (driving minus air and friction drag).
TEST_F(Engine, PistonAtRedLineFullTorqueAndPowerFallingWithDensity) {
  const struct { float sigma, torque_rat; } cases[] = {{1.0f, 1.0f}, {0.8f, 0.78f}, {0.5f, 0.45f}};
  for (const auto& c : cases) {
    fresh();
    piston();
    con.lcl_sig         = c.sigma;
    flt_engn_struct& fe = flt[0].engn[0];
    fe.mixt             = c.sigma - 0.4f + 0.2f;  // best power at red line
    fe.sigma            = c.sigma;
    init_engine_specs(0, 0);
    const veh_struct& v = veh[0];
    EXPECT_NEAR(fe.sigma, c.sigma, 1e-6f);
    EXPECT_NEAR(fe.TRQ_nm, c.torque_rat * v.trq_max_eng, 1e-3f * v.trq_max_eng) << c.sigma;
    EXPECT_FLOAT_EQ(fe.N1, 100.0f);
    do_all_props();  // the engine's power from its torque and speed
    EXPECT_NEAR(fe.power, c.torque_rat * v.power_max, 0.01f * c.torque_rat * v.power_max) << c.sigma;
  }
}

// Drive by wire: the throttle is pushed up below idle and pulled back above red line, and the
// mixture is set to best power.
TEST_F(Engine, DriveByWireGovernsSpeedAndMixture) {
  const struct {
    float throttle, speed, eff_throttle;
  } cases[] = {
      {0.0f, 35.0f, 5.0f * 35.0f / 250.0f},          // half the idle speed
      {1.0f, 260.0f, 1.0f - 5.0f * 10.0f / 250.0f},  // 10 rad/s over
      {0.5f, 150.0f, 0.5f},                          // in between: as set
  };
  for (const auto& c : cases) {
    fresh();
    piston(0, 3);  // electric: torque 1.01 x throttle - 0.01
    veh[0].drive_by_wire_EQ = 1;
    flt_engn_struct& fe     = flt[0].engn[0];
    fe.thro_use             = c.throttle;
    fe.tacrad_ENGN          = c.speed;
    init_engine_specs(0, 0);
    EXPECT_NEAR(fe.TRQ_nm, (1.01f * c.eff_throttle - 0.01f) * veh[0].trq_max_eng, 1e-2f) << c.speed;
  }
  fresh();
  piston();
  veh[0].drive_by_wire_EQ    = 1;
  flt[0].engn[0].mixt        = 1.0f;
  flt[0].engn[0].tacrad_ENGN = 125.0f;
  init_engine_specs(0, 0);
  EXPECT_NEAR(flt[0].engn[0].mixt, 1.0f - 0.4f + 0.2f * 0.5f, 1e-6f);
}

TEST_F(Engine, FuelSupplyFromTanksAndDropTanks) {
  const struct {
    const char* name;
    float       mixt;
    int         sel;
    float       tank[3];
    int         drop_a, drop_b;  // attachments with 20 kg drop tanks, -1 none
    int         released_a;      // the first drop tank has been released
    int         pump_failed, elec_pump;
    int         burning;
    float       tank_after[3];
    float       drop_a_after, drop_b_after;
  } cases[] = {
      {"lean cut-off", 0.025f, 1, {100, 0, 0}, -1, -1, 0, 0, 0, 0, {100, 0, 0}, 0, 0},
      {"just rich enough", 0.03f, 1, {100, 0, 0}, -1, -1, 0, 0, 0, 1, {99, 0, 0}, 0, 0},
      {"all tanks, equal", 0.8f, 4, {50, 50, 50}, -1, -1, 0, 0, 0, 1, {49, 50, 50}, 0, 0},
      {"all tanks, 1 fuller", 0.8f, 4, {50, 60, 50}, -1, -1, 0, 0, 0, 1, {50, 59, 50}, 0, 0},
      {"all tanks, 2 fullest", 0.8f, 4, {50, 60, 70}, -1, -1, 0, 0, 0, 1, {50, 60, 69}, 0, 0},
      {"selected tank empty", 0.8f, 2, {50, 0, 50}, -1, -1, 0, 0, 0, 0, {50, 0, 50}, 0, 0},
      {"selector off", 0.8f, 0, {50, 50, 50}, -1, -1, 0, 0, 0, 0, {50, 50, 50}, 0, 0},
      {"drop tank first", 0.8f, 0, {50, 50, 50}, 5, -1, 0, 0, 0, 1, {50, 50, 50}, 19, 0},
      {"equal drop tanks", 0.8f, 1, {50, 0, 0}, 3, 7, 0, 0, 0, 1, {50, 0, 0}, 19, 20},
      {"released drop tank", 0.8f, 1, {50, 0, 0}, 3, -1, 1, 0, 0, 1, {49, 0, 0}, 20, 0},
      {"pump failed", 0.8f, 1, {50, 0, 0}, -1, -1, 0, 1, 0, 0, {50, 0, 0}, 0, 0},
      {"pump failed, electric pump", 0.8f, 1, {50, 0, 0}, -1, -1, 0, 1, 1, 1, {49, 0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    piston();
    flt_struct& f = flt[0];
    for (int t = 0; t < 3; t++) f.m_fuel[t] = c.tank[t];
    stg.fuel_tank_sel = c.sel;
    f.engn[0].mixt    = c.mixt;
    f.engn[0].FF_kgs  = 1.0f;  // one kilogram a second
    f.engn[0].sigma   = 0.0f;  // not too lean for the last density ratio
    for (int w : {c.drop_a, c.drop_b}) {
      if (w < 0) continue;
      wpn_struct& wp           = veh[0].wpn[w];
      wp.type                  = 23;
      wp.fuel_warhead_mass_now = wp.fuel_warhead_mass_max = 20.0f;
      wp.total_weapon_mass_max = wp.total_weapon_mass_now = 30.0f;
    }
    if (c.released_a) veh[0].wpn[c.drop_a].free_flyer = veh[0].wpn[c.drop_a].action_mode = 1;
    if (c.pump_failed) f.fail_stat[FAIL_FUEL_PUMP] = FAIL_STAT_FAILED;
    stg.fuel_pump[0] = c.elec_pump;
    mnw.puff1        = 1;
    init_engine_specs(0, 1);
    EXPECT_EQ(f.engn[0].burning_fuel, c.burning);
    for (int t = 0; t < 3; t++) EXPECT_FLOAT_EQ(f.m_fuel[t], c.tank_after[t]) << t;
    if (c.drop_a >= 0) {
      const wpn_struct& wp = veh[0].wpn[c.drop_a];
      EXPECT_FLOAT_EQ(wp.fuel_warhead_mass_now, c.drop_a_after);
      EXPECT_FLOAT_EQ(wp.total_weapon_mass_now, 10.0f + c.drop_a_after);
    }
    if (c.drop_b >= 0) EXPECT_FLOAT_EQ(veh[0].wpn[c.drop_b].fuel_warhead_mass_now, c.drop_b_after);
  }
}

// No burn on the second sub-step of a frame, nor off the one-second pulse.
TEST_F(Engine, FuelBurnsOnceASecond) {
  piston();
  flt[0].engn[0].FF_kgs = 1.0f;
  mnw.puff1             = 1;
  init_engine_specs(0, 0);
  mnw.puff1 = 0;
  init_engine_specs(0, 1);
  EXPECT_FLOAT_EQ(flt[0].m_fuel[0], 100.0f);
  // The outside fuel flow is left alone, but the tank still loses it.
  net.getting_FF        = 1;
  flt[0].engn[0].FF_kgs = 0.5f;
  mnw.puff1             = 1;
  init_engine_specs(0, 1);
  EXPECT_FLOAT_EQ(flt[0].engn[0].FF_kgs, 0.5f);
  EXPECT_FLOAT_EQ(flt[0].m_fuel[0], 99.5f);
}

TEST_F(Engine, RedLineOfOneOrLessCountsAsOne) {
  const struct {
    float redline, speed, N1;
  } cases[] = {{0.5f, 0.5f, 50.0f}, {1.0f, 0.5f, 50.0f}, {0.0f, 0.25f, 25.0f}, {2.0f, 1.0f, 50.0f}};
  for (const auto& c : cases) {
    fresh();
    piston(0, 3);  // electric
    veh[0].RSC_redline_ENGN    = c.redline;
    flt[0].engn[0].tacrad_ENGN = c.speed;
    init_engine_specs(0, 0);
    EXPECT_FLOAT_EQ(flt[0].engn[0].N1, c.N1) << c.redline;
  }
}

TEST_F(Engine, TurbineLightsWithTheIgniterAndStaysLit) {
  piston(0, 4);
  flt_engn_struct& fe = flt[0].engn[0];
  fe.burning_fuel     = 0;
  fe.N2               = 50.0f;
  stg.igniter[0]      = 1;
  init_engine_specs(0, 0);
  EXPECT_EQ(fe.burning_fuel, 1);
  stg.igniter[0] = 0;
  for (int i = 0; i < 10; i++) init_engine_specs(0, 0);
  EXPECT_EQ(fe.burning_fuel, 1);
  // Without fuel it goes out and stays out.
  stg.fuel_tank_sel = 0;
  init_engine_specs(0, 0);
  EXPECT_EQ(fe.burning_fuel, 0);
  stg.fuel_tank_sel = 1;
  init_engine_specs(0, 0);
  EXPECT_EQ(fe.burning_fuel, 0);

  // At a standstill, neither igniter nor fuel lights it: the spool is below 1 %.
  fresh();
  piston(0, 4);
  fe.burning_fuel = 0;
  fe.N1 = fe.N2  = 0.0f;
  stg.igniter[0] = 1;
  init_engine_specs(0, 0);
  EXPECT_EQ(fe.burning_fuel, 0);
  EXPECT_EQ(fe.burning_rat, 0.0f);
}

TEST_F(Engine, JetDensityRatioWithMach) {
  const float mme   = 0.8f;
  const float M     = mme;  // the shock ratio's Mach stops at the limit
  const float shock = 2.4f * M * M / (0.4f * M * M + 2.0f);
  const struct {
    int   type;
    float max_mach_eff, mach, sigma;
  } cases[] = {
      {5, mme, 0.3f, 1.0f - 0.4f * 0.3f},                    // high bypass below the limit: lapse
      {5, mme, mme + 0.05f, shock * (1.0f - 2.0f * 0.05f)},  // just past: the falling shock ratio
      {5, mme, mme + 0.6f, 0.0f},                            // negative, then floored
      {4, mme, 0.3f, std::pow(1.0f + 0.2f * 0.09f, 3.5f)},   // low bypass: ram
      {4, 2.0f, 1.5f, 2.5f},                                 // ram 3.67, held at 2.5
  };
  for (const auto& c : cases) {
    fresh();
    piston(0, c.type);
    veh[0].max_mach_eff = c.max_mach_eff;
    flt[0].Mach         = c.mach;
    init_engine_specs(0, 0);
    EXPECT_NEAR(flt[0].engn[0].sigma, c.sigma, 1e-4f) << c.type << " M " << c.mach;
  }
}

// The fuel-flow failure cuts the supply in random stretches, shared by all engines.
TEST_F(Engine, FuelFlowFailureDrawsStretches) {
  piston();
  flt[0].fail_stat[FAIL_FUEL_FLOW] = FAIL_STAT_FAILED;
  SYS_test_rand_script({16383, 0});  // next draw after 0.2 + 0.6 x 0.5 s; the flow is gone
  init_engine_specs(0, 0);
  EXPECT_NEAR(prs.ff_tog_time, 100.5f, 1e-3f);
  EXPECT_EQ(prs.ff_flow_gone, 1);
  EXPECT_EQ(flt[0].engn[0].burning_fuel, 0);
  mnw.totl_time = 100.4f;  // no new draw yet
  SYS_test_rand_script({0, 0});
  init_engine_specs(0, 0);
  EXPECT_NEAR(prs.ff_tog_time, 100.5f, 1e-3f);
  mnw.totl_time = 100.6f;  // redrawn from the values above: gone again
  init_engine_specs(0, 0);
  EXPECT_EQ(prs.ff_flow_gone, 1);
  mnw.totl_time = 101.5f;
  SYS_test_rand_script({0, 32767});
  init_engine_specs(0, 0);
  EXPECT_EQ(prs.ff_flow_gone, 0);
  EXPECT_EQ(flt[0].engn[0].burning_fuel, 1);
  // An engine without the failure ignores a gone flow.
  prs.ff_flow_gone                 = 1;
  prs.ff_tog_time                  = 1e9f;
  flt[0].fail_stat[FAIL_FUEL_FLOW] = 0;
  init_engine_specs(0, 0);
  EXPECT_EQ(flt[0].engn[0].burning_fuel, 1);
}

// An idle speed of 0 at rest: the manifold pressure stays a number.
TEST_F(Engine, IdleSpeedZeroKeepsManifoldPressureFinite) {
  piston();
  veh[0].RSC_idlespeed_ENGN = 0.0f;
  flt_engn_struct& fe       = flt[0].engn[0];
  fe.tacrad_ENGN            = 0.0f;
  stg.battery               = 1;
  fe.bat_volt               = 1.0f;
  stg.start_time[0]         = 1e9f;  // the starter runs: its drain divides by the idle speed too
  for (int i = 0; i < 5; i++) init_engine_specs(0, 0);
  EXPECT_TRUE(std::isfinite(fe.MPR));
  EXPECT_GT(fe.MPR, 0.0f);
  EXPECT_TRUE(std::isfinite(fe.TRQ_nm));
  // battery_rat 0 counts as 0.01 (drain factor 100); the starter's drain has no speed factor.
  EXPECT_FLOAT_EQ(fe.bat_amp, -100.0f * (0.01f + 1.0f));
}

TEST_F(Engine, StarterNeedsTheBusWithPistons) {
  piston();
  veh[0].starter_rat  = 1.0f;
  veh[0].trans_loss   = 0.05f;
  flt_engn_struct& fe = flt[0].engn[0];
  fe.mixt             = 0.0f;  // not burning: the starter alone turns it
  fe.tacrad_ENGN      = 0.0f;
  fe.bat_volt         = 1.0f;
  fe.N1 = fe.N2     = 80.0f;  // a generator would give full supply
  stg.generator[0]  = 1;
  stg.start_time[0] = 1e9f;
  init_engine_specs(0, 0);
  EXPECT_EQ(tot_volt_avail(0), 0.0f);
  EXPECT_EQ(fe.bat_amp, 0.0f);
  const float unpowered = fe.TRQ_nm;
  stg.battery           = 1;
  init_engine_specs(0, 0);
  EXPECT_NEAR(fe.TRQ_nm - unpowered, (0.05f + 0.35f) * veh[0].trq_max_eng, 1e-3f);
}

TEST_F(Engine, BatteryLoad) {
  const struct {
    float battery_rat;
    int   avionics, nav, landing;
    float bat_amp;
  } cases[] = {
      {0.01f, 0, 0, 0, -1.0f},   // drain factor 100
      {0.001f, 0, 0, 0, -1.0f},  // never more than 100
      {0.5f, 0, 0, 0, -0.02f},
      {0.5f, 1, 1, 1, -2.0f * (0.01f + 0.05f + 0.01f + 0.05f)},
  };
  for (const auto& c : cases) {
    fresh();
    piston();
    veh[0].battery_rat      = c.battery_rat;
    stg.battery             = 1;
    flt[0].engn[0].bat_volt = 1.0f;
    stg.avionics            = c.avionics;
    flt[0].nav_lite         = c.nav;
    flt[0].lan_lite         = c.landing;
    init_engine_specs(0, 0);
    EXPECT_NEAR(flt[0].engn[0].bat_amp, c.bat_amp, 1e-5f) << c.battery_rat;
  }
}

TEST_F(Engine, OilRunsDryIn240Seconds) {
  piston();
  mnw.prd_FM                      = 0.1f;
  flt[0].fail_stat[FAIL_OIL_PUMP] = FAIL_STAT_FAILED;
  flt_engn_struct& fe             = flt[0].engn[0];
  for (int i = 0; i < 2390; i++) init_engine_specs(0, 0);
  EXPECT_NEAR(fe.oil_lube_rat, 1.0f / 240.0f, 2e-4f);  // one second left
  for (int i = 0; i < 20; i++) init_engine_specs(0, 0);
  EXPECT_EQ(fe.oil_lube_rat, 0.0f);
  EXPECT_LT(fe.OILP, 1e-3f);
  flt[0].fail_stat[FAIL_OIL_PUMP] = 0;
  init_engine_specs(0, 0);
  EXPECT_EQ(fe.oil_lube_rat, 1.0f);
}

// A design without a cylinder-head limit keeps its oil temperature a number.
TEST_F(Engine, NoCylinderHeadLimitKeepsOilTemperatureFinite) {
  piston();
  veh[0].max_CHT  = 0.0f;
  veh[0].max_OILT = 100.0f;
  for (int i = 0; i < 10; i++) init_engine_specs(0, 0);
  EXPECT_TRUE(std::isfinite(flt[0].engn[0].OILT));
  EXPECT_EQ(flt[0].engn[0].OILT, 0.0f);  // 15 C: the offsets vanish
}

TEST_F(Engine, BusSupply) {
  const struct {
    const char* name;
    int         battery;
    float       volt0, volt1;
    int         type0, type1, gen0, gen1;
    float       N1_0, N1_1;
    int         elec1_failed, elec2_failed;
    float       bus0, bus1;
  } cases[] = {
      {"batteries", 1, 0.4f, 0.3f, 0, 0, 0, 0, 0, 0, 0, 0, 0.7f, 0.7f},
      {"batteries clamp", 1, 0.8f, 0.8f, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 1.0f},
      {"pistons, battery off", 0, 1, 1, 0, 1, 1, 1, 100, 100, 0, 0, 0, 0},
      {"turbine generator", 0, 0, 0, 2, 0, 1, 1, 6, 100, 0, 0, 0.4f, 0.4f},
      {"generator off", 0, 0, 0, 4, 5, 0, 1, 100, 3, 0, 0, 0.2f, 0.2f},
      {"electrics 1 failed", 1, 0.5f, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0.5f},
      {"both failed", 1, 0.5f, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    veh[0].num_engines            = 2;
    veh[0].engn[0].engn_type      = c.type0;
    veh[0].engn[1].engn_type      = c.type1;
    stg.battery                   = c.battery;
    stg.generator[0]              = c.gen0;
    stg.generator[1]              = c.gen1;
    flt[0].engn[0].bat_volt       = c.volt0;
    flt[0].engn[1].bat_volt       = c.volt1;
    flt[0].engn[0].N1             = c.N1_0;
    flt[0].engn[1].N1             = c.N1_1;
    flt[0].fail_stat[FAIL_ELEC_1] = c.elec1_failed ? FAIL_STAT_FAILED : 0;
    flt[0].fail_stat[FAIL_ELEC_2] = c.elec2_failed ? FAIL_STAT_FAILED : 0;
    EXPECT_NEAR(tot_volt_avail(0), c.bus0, 1e-6f);
    EXPECT_NEAR(tot_volt_avail(1), c.bus1, 1e-6f);
  }
  // No aircraft loaded yet (a screen before the first flight): no engine
  // records to read, no supply, whatever the switches say.
  fresh();
  std::vector<veh_engn_struct> kept;
  kept.swap(veh[0].engn);
  veh[0].num_engines = 2;
  stg.battery        = 1;
  EXPECT_EQ(tot_volt_avail(0), 0.0f);
  kept.swap(veh[0].engn);
}

TEST_F(Engine, BoostHoldsSeaLevelToTheCriticalAltitude) {
  const float max_boost = 0.5f * 101325.0f;
  const struct {
    float sig, ram, boost;
  } cases[] = {
      {0.7f, 0.0f, 0.3f},          // sea-level density held
      {0.3f, 0.0f, 0.5f},          // past the critical altitude
      {1.0f, 0.1f, 0.1f},          // ram boost at least
      {0.05f, 0.0f, 0.5f * 0.5f},  // fading out in thin air
      {0.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    con.lcl_sig = c.sig;
    EXPECT_NEAR(turbo_now(c.ram, max_boost), c.boost, 1e-6f) << c.sig;
  }
}

TEST_F(Engine, FuelFlowLaw) {
  piston();
  veh_struct&      v  = veh[0];
  flt_engn_struct& fe = flt[0].engn[0];
  v.engn[0].SFC_idle  = 1e-7f;
  v.SFC_max[0]        = 2e-7f;
  fe.sigma            = 1.0f;
  // Propeller kinds: from a quarter of full power at idle to full flow at full power.
  const float ff_idle = 0.25f * v.power_max * 1e-7f, ff_max = v.power_max * 2e-7f;
  fe.power = 0.0f;
  EXPECT_NEAR(fuelburn_kgpersec(123.0f, 0), ff_idle, 1e-9f);
  fe.power = 0.5f * v.power_max;
  EXPECT_NEAR(fuelburn_kgpersec(0.0f, 0), ff_idle + 0.5f * (ff_max - ff_idle), 1e-8f);
  // Jets: by thrust, the afterburner's extra.
  fresh();
  piston(0, 4);
  v.engn[0].SFC_idle = 1e-5f;
  v.SFC_max[0]       = 2e-5f;
  v.thrust_max       = 10000.0f;
  v.burner_inc       = 5000.0f;
  fe.N1              = 100.0f;
  EXPECT_NEAR(fuelburn_kgpersec(1000.0f, 0), 1000.0f * 2e-5f, 1e-7f);
  fe.burner_on = 1;
  EXPECT_NEAR(fuelburn_kgpersec(1000.0f, 0), 1000.0f * 2e-5f * 20000.0f / 15000.0f, 1e-7f);
  fe.burner_on = 0;
  EXPECT_EQ(fuelburn_kgpersec(-1000.0f, 0), 0.0f);  // negative thrust burns nothing
  fe.prop_mode = 3;
  EXPECT_NEAR(fuelburn_kgpersec(-1000.0f, 0), 1000.0f * 2e-5f, 1e-7f);  // unless in reverse
}

}  // namespace
