// Tests of the systems the in-flight world step advances once a frame:
// transponder light, fuel tanks, hydraulics, transmission, vacuum, cabin
// pressurisation, APU and stall warning.

#include <gtest/gtest.h>

#include <cmath>

#include "core/hl_types.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "sim/systems.h"
#include "sim_test_support.h"

namespace {

class Systems : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::reset_sim();
    SIM_test_reset_systems();
    SYS_test_rand_reset();
    mnw.prd_FM = 0.1f;
  }
  void TearDown() override {
    SIM_test_reset_systems();
    SYS_test_rand_reset();
    sim_test::reset_sim();
  }
  static void power(bool on) {
    stg.battery             = on;
    flt[0].engn[0].bat_volt = 1.0f;
  }
  // Three tanks of 100 kg each (300 kg in all).
  static void tanks(float a, float b, float c) {
    veh[0].num_tanks  = 3;
    veh[0].m_fuel_tot = 300.0f;
    veh[0].tank_rat[0] = veh[0].tank_rat[1] = veh[0].tank_rat[2] = 1.0f / 3.0f;
    flt[0].m_fuel[0] = a, flt[0].m_fuel[1] = b, flt[0].m_fuel[2] = c;
  }
  static void expect_fuel(float a, float b, float c) {
    EXPECT_NEAR(flt[0].m_fuel[0], a, 1e-4f);
    EXPECT_NEAR(flt[0].m_fuel[1], b, 1e-4f);
    EXPECT_NEAR(flt[0].m_fuel[2], c, 1e-4f);
  }
};

TEST_F(Systems, TransponderReplyLight) {
  // Off: the lamp fades out, never winks, and draws nothing.
  stg.tran_mode  = 0;
  stg.tran_alpha = 1.0f;
  stg.tran_ID    = 1;
  SYS_test_rand_script({0, 32767, 0, 32767});
  for (int i = 0; i < 100; i++) update_transponder_and_fuel();
  EXPECT_EQ(stg.tran_wink_time_left, 0.0f);
  EXPECT_LT(stg.tran_alpha, 1e-3f);
  EXPECT_EQ(stg.tran_ID, 1);
  EXPECT_EQ(SYS_rand(), 0);
  // On: the time runs out, the ident ends, a draw below prd_FM lights the
  // lamp for 0.5 s; a draw above does not.
  stg.tran_mode = 1;
  SYS_test_rand_script({0, 32767});
  update_transponder_and_fuel();
  EXPECT_EQ(stg.tran_ID, 0);
  EXPECT_NEAR(stg.tran_wink_time_left, 0.5f, 1e-6f);
  EXPECT_GT(stg.tran_alpha, 0.39f);
  stg.tran_wink_time_left = 0.0f;
  SYS_test_rand_script({32767});
  update_transponder_and_fuel();
  EXPECT_LT(stg.tran_wink_time_left, 0.0f);
}

TEST_F(Systems, FuelTransferDumpAndLimits) {
  const float q = 0.1f * 300.0f * 0.0025f;  // 0.075 kg a frame
  power(true);
  struct Case {
    const char* name;
    float       a, b, c;
    int         to, from;
    bool        powered;
    float       ea, eb, ec;
  };
  const Case cases[] = {
      {"into tank 2", 50, 50, 50, 2, 0, true, 50 - q / 2, 50 + q, 50 - q / 2},
      {"into tank 2, tank 3 empty", 50, 50, 0, 2, 0, true, 50 - q, 50 + q, 0},
      {"target full", 50, 100, 50, 2, 0, true, 50, 100, 50},
      {"out of tank 1", 50, 50, 50, 0, 1, true, 50 - q, 50 + q / 2, 50 + q / 2},
      {"source empty", 0, 50, 50, 0, 1, true, 0, 50, 50},
      {"no power", 50, 50, 50, 2, 0, false, 50, 50, 50},
      {"target beyond the tanks", 50, 50, 50, 9, 0, true, 50, 50, 50},
      {"source below the tanks", 50, 50, 50, 0, -4, true, 50, 50, 50},
      {"over capacity limited", 120, -5, 50, 0, 0, true, 100, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tanks(c.a, c.b, c.c);
    power(c.powered);
    stg.fuel_tank_xfr_to = c.to, stg.fuel_tank_xfr_from = c.from;
    update_transponder_and_fuel();
    expect_fuel(c.ea, c.eb, c.ec);
    EXPECT_NEAR(flt[0].m_fuel_total, c.ea + c.eb + c.ec, 1e-3f);
  }
  // A tank past the aircraft's count is not pumped into.
  tanks(50, 50, 50);
  veh[0].num_tanks     = 2;
  stg.fuel_tank_xfr_to = 3, stg.fuel_tank_xfr_from = 0;
  update_transponder_and_fuel();
  expect_fuel(50, 50, 50);
  EXPECT_NEAR(flt[0].m_fuel_total, 100.0f, 1e-3f);

  // Dumping: equal amounts (a full load in 300 s), never below 0.
  tanks(50, 0.01f, 100);
  stg.fuel_tank_xfr_to = 0;
  stg.dumping_fuel     = 1;
  update_transponder_and_fuel();
  expect_fuel(50 - 0.1f / 3, 0, 100 - 0.1f / 3);
  // No tanks (a glider): nothing dumped, nothing undefined.
  tanks(0, 0, 0);
  veh[0].num_tanks = 0;
  update_transponder_and_fuel();
  expect_fuel(0, 0, 0);
  EXPECT_EQ(flt[0].m_fuel_total, 0.0f);
}

TEST_F(Systems, PowerSharesAndVacuum) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  v.num_engines = 1;
  // A jet: full vacuum, unless failed.
  v.engn[0].engn_type = 4;
  f.engn[0].N1        = 50.0f;
  update_hydraulics_and_vacuum();
  EXPECT_EQ(f.vacuum[0], 1.0f);
  EXPECT_EQ(f.vacuum[1], 1.0f);
  EXPECT_NEAR(engine_power_share(0), 0.5f, 1e-6f);
  f.fail_stat[1] = FAIL_STAT_FAILED;
  update_hydraulics_and_vacuum();
  EXPECT_EQ(f.vacuum[0], 1.0f);
  EXPECT_EQ(f.vacuum[1], 0.0f);
  f.fail_stat[1] = 0;
  // A piston at its redline: min(sqrt 1.2, 0.8); at idle (0.1) sqrt 0.12.
  v.engn[0].engn_type = 0;
  v.RSC_redline_ENGN = v.RSC_redline_PROP = 250.0f;
  struct Case {
    float tac_engn, tac_prop, sig, vac;
  };
  const Case cases[] = {
      {250.0f, 0.0f, 1.0f, 0.8f},
      {25.0f, 0.0f, 1.0f, 0.34641f},
      {0.0f, 25.0f, 1.0f, 0.34641f},
      {25.0f, 0.0f, 0.25f, 0.173205f},
      {0.0f, 0.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    f.engn[0].tacrad_ENGN = c.tac_engn, f.engn[0].tacrad_PROP = c.tac_prop, con.lcl_sig = c.sig;
    update_hydraulics_and_vacuum();
    EXPECT_NEAR(f.vacuum[0], c.vac, 1e-5f) << c.tac_engn << " " << c.tac_prop << " " << c.sig;
    EXPECT_EQ(f.vacuum[1], f.vacuum[0]);
  }
  con.lcl_sig = 1.0f;
  // No redlines: the share counts 0, not infinity or NaN.
  v.RSC_redline_ENGN = v.RSC_redline_PROP = 0.0f;
  f.engn[0].tacrad_ENGN = 100.0f;
  update_hydraulics_and_vacuum();
  EXPECT_EQ(engine_power_share(0), 0.0f);
  EXPECT_EQ(f.vacuum[0], 0.0f);
  // Rockets count 1; an unknown type 0.
  v.engn[0].engn_type = 6;
  update_hydraulics_and_vacuum();
  EXPECT_EQ(engine_power_share(0), 1.0f);
  EXPECT_EQ(engine_power_share(8), 0.0f);
}

TEST_F(Systems, HydraulicsAndRamAirTurbine) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  // Without hydraulics: normal pressure, no turbine.
  stg.RAT_on = 1;
  update_hydraulics_and_vacuum();
  EXPECT_EQ(f.hyd_press[0], 0.75f);
  EXPECT_EQ(stg.RAT_on, 0);

  v.hydraulic_sys = 1, v.hydraulic_eng = 1, v.num_engines = 2, v.Vne_kts = 200.0f;
  v.engn[0].engn_type = v.engn[1].engn_type = 4;
  f.hyd_quan[0] = f.hyd_quan[1] = 1.0f;
  struct Case {
    const char* name;
    float       n1_0, n1_1;
    int         fail1, fail2;
    float       kts, p0, p1;
    int         rat;
  };
  const Case cases[] = {
      {"idle share 0.2", 20, 20, 0, 0, 0, 0.6f, 0.6f, 0},
      {"share 0.25 and above capped", 25, 60, 0, 0, 0, 0.75f, 0.75f, 0},
      {"over-pressure failed", 30, 30, 370, 0, 0, 0.9f, 0.75f, 0},
      {"second system on engine 1", 60, 10, 0, 0, 0, 0.75f, 0.3f, 0},
      {"both pumps failed at half Vne", 60, 60, 366, 367, 100, 0.5f, 0.5f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.engn[0].N1 = c.n1_0, f.engn[1].N1 = c.n1_1;
    f.fail_stat[c.fail1] = c.fail1 ? FAIL_STAT_FAILED : 0;
    f.fail_stat[c.fail2] = c.fail2 ? FAIL_STAT_FAILED : 0;
    f.AV_sig_kts         = c.kts;
    update_hydraulics_and_vacuum();
    EXPECT_NEAR(f.hyd_press[0], c.p0, 1e-5f);
    EXPECT_NEAR(f.hyd_press[1], c.p1, 1e-5f);
    EXPECT_EQ(stg.RAT_on, c.rat);
    f.fail_stat[c.fail1] = f.fail_stat[c.fail2] = 0;
  }
  // No never-exceed speed: the turbine gives nothing.
  v.Vne_kts         = 0.0f;
  f.fail_stat[366]  = f.fail_stat[367] = FAIL_STAT_FAILED;
  update_hydraulics_and_vacuum();
  EXPECT_EQ(f.hyd_press[0], 0.0f);
  EXPECT_EQ(stg.RAT_on, 1);
  f.fail_stat[366] = f.fail_stat[367] = 0;

  // A leak on electric pumps: full pressure down to a quarter of the fluid,
  // then in proportion.
  v.hydraulic_eng  = 0;
  f.hyd_quan[0]    = 0.3f;
  f.fail_stat[368] = FAIL_STAT_FAILED;
  mnw.prd_FM       = 1.0f;
  for (int i = 0; i < 4; i++) update_hydraulics_and_vacuum();
  EXPECT_NEAR(f.hyd_quan[0], 0.26f, 1e-5f);
  EXPECT_NEAR(f.hyd_press[0], 0.75f, 1e-6f);
  for (int i = 0; i < 6; i++) update_hydraulics_and_vacuum();
  EXPECT_NEAR(f.hyd_quan[0], 0.2f, 1e-5f);
  EXPECT_NEAR(f.hyd_press[0], 0.6f, 1e-5f);
  EXPECT_EQ(f.hyd_quan[1], 1.0f);
  EXPECT_EQ(f.hyd_press[1], 0.75f);

  // Transmission: N1 100 takes the pressure to 0.85 in about a second.
  v.hydraulic_sys = 0, v.num_engines = 1;
  f.engn[0].N1    = 100.0f;
  f.xmsn_press = f.xmsn_temp = 0.0f;
  mnw.prd_FM      = 0.1f;
  for (int i = 0; i < 100; i++) update_hydraulics_and_vacuum();
  EXPECT_NEAR(f.xmsn_press, 0.85f, 1e-3f);
  EXPECT_NEAR(f.xmsn_temp, 1.0f - std::pow(1.0f - 1e-4f, 100.0f), 1e-5f);
}

class Cabin : public Systems {
 protected:
  void SetUp() override {
    Systems::SetUp();
    con.pasto_hg              = 1.0f / 3386.39f;
    con.sl_P_pas              = 29.92f / con.pasto_hg;  // standard
    veh[0].max_press_diff     = 8.0f;
    veh[0].dump_altitude      = 12000.0f;
    stg.cabin_alt_set_ft      = 8000.0f;
    stg.cabin_vvi_set_fpm     = 500.0f;
    stg.max_allowable_alt_ft  = 40000.0f;
    stg.bleed_air_mode        = 1;
    flt[0].engn[0].N1         = 80.0f;
    mnw.totl_time             = 100.0f;
  }
  void TearDown() override {
    Systems::TearDown();
    con.sl_P_pas = keep_sl_P, con.pasto_hg = keep_hg;
  }
  const float keep_sl_P = con.sl_P_pas, keep_hg = con.pasto_hg;
  static void at(float ft) { flt[0].dob_ele = ft / con.mtrstoft; }
  static void run(float s) {
    for (int i = 0; i < (int)std::lround(s / mnw.prd_FM); i++) update_cabin_apu_and_stall();
  }
};

TEST_F(Cabin, PressurisationCases) {
  at(30000.0f);
  stg.cabin_alt_act_ft = 7000.0f;
  run(600.0f);
  EXPECT_NEAR(stg.cabin_alt_act_ft, 8000.0f, 1.0f);
  EXPECT_NEAR(stg.cabin_vvi_act_fpm, 0.0f, 1.0f);
  // Climbing at most at the selected rate.
  stg.cabin_alt_act_ft = 5000.0f, stg.cabin_vvi_act_fpm = 0.0f;
  run(60.0f);
  EXPECT_NEAR(stg.cabin_vvi_act_fpm, 500.0f, 1.0f);
  // Above the allowable altitude the cabin climbs foot for foot.
  stg.max_allowable_alt_ft = 25000.0f;
  stg.cabin_alt_act_ft     = 13000.0f;
  run(120.0f);
  EXPECT_NEAR(stg.cabin_alt_act_ft, 13000.0f, 1.0f);
  // A selected cabin above the aircraft follows the outside.
  stg.max_allowable_alt_ft = 40000.0f;
  at(5000.0f);
  stg.cabin_alt_act_ft = 6000.0f;
  run(120.0f);
  EXPECT_NEAR(stg.cabin_alt_act_ft, 5000.0f, 1.0f);
  // Rapid decompression: up at 50,000 fpm after the one-second lag.
  at(30000.0f);
  stg.cabin_alt_act_ft = 8000.0f, stg.cabin_vvi_act_fpm = 0.0f;
  flt[0].fail_stat[365] = FAIL_STAT_FAILED;
  run(5.0f);
  EXPECT_GT(stg.cabin_vvi_act_fpm, 49000.0f);
  EXPECT_LE(stg.cabin_vvi_act_fpm, 50000.0f);
  flt[0].fail_stat[365] = 0;
  // No bleed air: the cabin goes to the outside, at the selected rate.
  stg.bleed_air_mode   = 0;
  stg.cabin_alt_act_ft = 8000.0f, stg.cabin_vvi_act_fpm = 0.0f;
  run(30.0f);
  EXPECT_NEAR(stg.cabin_vvi_act_fpm, 500.0f, 1.0f);
  // Unpressurised: the cabin is the outside.
  veh[0].max_press_diff = 0.0f;
  flt[0].Vh_fpm         = 700.0f;
  con.sl_P_pas          = 30.02f / con.pasto_hg;  // 0.1 inch above standard: 100 ft lower
  run(0.1f);
  EXPECT_NEAR(stg.cabin_alt_act_ft, 29900.0f, 0.5f);
  EXPECT_EQ(stg.cabin_vvi_act_fpm, 700.0f);
}

TEST_F(Cabin, ApuAndStallWarning) {
  stg.APU_switch = 2;
  run(5.0f);
  EXPECT_EQ(stg.APU_running, 1);
  EXPECT_NEAR(stg.APU_N1, 100.0f * (1.0f - std::pow(0.98f, 50.0f)), 0.01f);
  stg.APU_switch = 1;
  run(60.0f);
  EXPECT_EQ(stg.APU_running, 1);
  EXPECT_GT(stg.APU_N1, 99.9f);
  stg.APU_switch = 0;
  run(5.0f);
  EXPECT_EQ(stg.APU_running, 0);
  EXPECT_LT(stg.APU_N1, 40.0f);

  veh[0].Vs_kts = 50.0f, veh[0].stall_warn_aoa = 15.0f;
  struct Case {
    int   emer;
    float side0, side1, alpha;
    int   warn;
  };
  const Case cases[] = {
      {0, 0.0f, 0.0f, 30.0f, 0},   // at rest, nose high: no warning
      {0, 13.0f, 0.0f, 16.0f, 1},  // above a quarter of the stall speed
      {0, 13.0f, 0.0f, 15.0f, 0},  // at the warning angle exactly
      {1, 13.0f, 0.0f, 16.0f, 0},  // the copilot's side in use
      {1, 0.0f, 13.0f, 16.0f, 1},
      {7, 13.0f, 0.0f, 16.0f, 1},  // not 0 or 1: the pilot's side
  };
  for (const Case& c : cases) {
    ins_emer01 = c.emer;
    flt[0].ind_v_kts[0] = c.side0, flt[0].ind_v_kts[1] = c.side1, flt[0].alpha = c.alpha;
    update_cabin_apu_and_stall();
    EXPECT_EQ(flt[0].stall_warning, c.warn) << c.emer << " " << c.side0 << " " << c.side1 << " " << c.alpha;
  }
  ins_emer01 = 0;
}

}  // namespace
