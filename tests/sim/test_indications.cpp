// Tests of the cockpit's air-data, turn and compass indications and of the
// four attitude-and-heading gyros, one sub-step at a time.

#include <gtest/gtest.h>

#include <cmath>

#include "core/hl_types.h"
#include "flightmodel/quaternion.h"
#include "platform/sys_test_seams.h"
#include "sim/indications.h"
#include "sim_test_support.h"

namespace {

constexpr float FT = 3.280840f;  // feet per metre

class Indications : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::reset_sim();
    SIM_test_reset_indications();
    SYS_test_rand_reset();
    con.sl_P_pas = keep_sl_P, con.pasto_hg = keep_hg;
    con.sl_P_pas          = 101325.0f;
    con.pasto_hg          = 1.0f / 3386.39f;
    nav.baro_setting_HG[0] = nav.baro_setting_HG[1] = con.sl_P_pas * con.pasto_hg;
    flt[0].g_nrml         = 1.0f;
    mnw.prd_FM            = 0.01f;
  }
  void TearDown() override {
    SIM_test_reset_indications();
    SYS_test_rand_reset();
    sim_test::reset_sim();
    con.sl_P_pas = keep_sl_P, con.pasto_hg = keep_hg;
  }
  // The sea-level pressure and its factor as other tests left them.
  const float keep_sl_P = con.sl_P_pas, keep_hg = con.pasto_hg;
  // One sub-step at elevation ele_ft with the given indicated airspeed.
  void step(float ele_ft, float kts, float vh_fpm = 0.0f) {
    flt[0].dob_ele    = ele_ft / FT;
    flt[0].AV_sig_kts = kts;
    flt[0].Vh_fpm     = vh_fpm;
    update_indications();
  }
};

TEST_F(Indications, AltimeterPitotAndStaticCases) {
  flt_struct& f = flt[0];
  // Set to the present sea-level pressure: true elevation; 0.1 inch more
  // reads 100 ft higher.
  step(1000.0f, 100.0f);
  EXPECT_NEAR(f.ind_h_ft[0], 1000.0f, 0.01f);
  EXPECT_NEAR(f.ind_v_kts[0], 100.0f, 1e-4f);
  nav.baro_setting_HG[1] += 0.1f;
  step(1000.0f, 100.0f);
  EXPECT_NEAR(f.ind_h_ft[1], 1100.0f, 0.05f);
  EXPECT_NEAR(f.ind_h_ft[0], 1000.0f, 0.01f);

  struct Case {
    const char* name;
    int         fail;      // failure id set after the clear step, or -1
    float       ice;       // pitot ice after the clear step
    float       kts, alt, vvi;  // expected side 0 at 6000 ft, 90 kt, 800 fpm
  };
  const Case cases[] = {
      // Climbing 1000 ft with the pitot blocked: 0.05 kt per foot more.
      {"pitot blocked", 2, 0.0f, 170.0f, 6000.0f, -1.0f},
      // Static blocked: altimeter and vertical speed frozen; the airspeed
      // (90 kt, its pitot clear) reads 0.05 kt per foot climbed less.
      {"static blocked", 4, 0.0f, 40.0f, 5000.0f, 500.0f},
      // Ice of exactly 0.1: neither blocks nor refreshes.
      {"ice 0.1", -1, 0.1f, 90.0f, 6000.0f, -1.0f},
      // Static error: 10 % low.
      {"static error", 6, 0.0f, 81.0f, 6000.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    f.ind_vvi_fpm[0] = 500.0f;
    step(5000.0f, 120.0f, 500.0f);
    if (c.fail >= 0) f.fail_stat[c.fail] = FAIL_STAT_FAILED;
    f.pitot_ice[0] = c.ice;
    step(6000.0f, 90.0f, 800.0f);
    EXPECT_NEAR(f.ind_v_kts[0], c.kts, 0.05f);
    EXPECT_NEAR(f.ind_h_ft[0], c.alt, 0.05f);
    if (c.vvi >= 0.0f) {
      EXPECT_NEAR(f.ind_vvi_fpm[0], c.vvi, 1e-3f);
    }
    // Side 1 is clear throughout.
    EXPECT_NEAR(f.ind_v_kts[1], 90.0f, 1e-3f);
  }
  // Ice of 0.1 kept the 5000 ft references: above 0.1 the airspeed reads
  // from them (pitot and static blocked: the static rule stands).
  SetUp();
  step(5000.0f, 120.0f);
  f.pitot_ice[0] = 0.1f;
  step(6000.0f, 90.0f);
  f.pitot_ice[0] = 0.2f;
  step(6000.0f, 90.0f);
  EXPECT_NEAR(f.ind_v_kts[0], 120.0f, 0.05f);
}

// The air-data lags and the airspeed's angle-of-attack factor over two
// sub-steps of h = 0.05 s: the vertical speed moves by the weight 2h = 0.1
// towards its signal, the slip ball by 0.5h = 0.025; the airspeed reads the
// signal times cos alpha at once (60 degrees: half).
TEST_F(Indications, LagWeightsAndTheAngleOfAttackFactor) {
  flt_struct& f = flt[0];
  mnw.prd_FM    = 0.05f;
  f.cos_alph    = 0.5f;
  f.g_nrml      = 1.0f;
  f.g_side      = 0.05240778f;  // tan 3 degrees: a ball of 3 degrees
  struct Step {
    float vvi_fpm, slip_deg, kts;
  } want[] = {
      {1000 * 0.1f, 3 * 0.025f, 50.0f},
      {100 + (1000 - 100) * 0.1f, 0.075f + (3 - 0.075f) * 0.025f, 50.0f},
  };
  for (const Step& w : want) {
    step(0.0f, 100.0f, 1000.0f);
    for (int s = 0; s < 2; s++) {
      EXPECT_NEAR(f.ind_vvi_fpm[s], w.vvi_fpm, 1e-3f) << s;
      EXPECT_NEAR(f.ind_v_kts[s], w.kts, 1e-4f) << s;
    }
    EXPECT_NEAR(f.ind_slip_deg, w.slip_deg, 1e-5f);
  }
  // A ball past 8 degrees is held at 8.
  f.ind_slip_deg = 0.0f;
  f.g_side       = 1.0f;
  step(0.0f, 100.0f, 1000.0f);
  EXPECT_NEAR(f.ind_slip_deg, 8 * 0.025f, 1e-5f);
}

TEST_F(Indications, TurnIndicationsFollowAndWindDown) {
  flt_struct& f      = flt[0];
  stg.battery        = 1;
  f.engn[0].bat_volt = 1.0f;
  f.R                = 3.0f;  // degrees per second, wings level
  f.P                = 6.0f;
  mnw.prd_FM         = 0.5f;  // w = 1: the indications take their signals
  update_indications();
  EXPECT_NEAR(f.ind_TR_hdng_deg[0], 34.0f, 1e-4f);
  EXPECT_NEAR(f.ind_TR_roll_deg[1], (3.0f + 0.6f) * 20.0f / 3.0f, 1e-4f);
  // Bus dead: both wind down by the weight w = 2h.
  stg.battery  = 0;
  mnw.prd_FM   = 0.05f;
  update_indications();
  EXPECT_NEAR(f.ind_TR_hdng_deg[0], 34.0f * 0.9f, 1e-3f);
  EXPECT_NEAR(f.ind_TR_roll_deg[1], 24.0f * 0.9f, 1e-3f);
  // Failure 11 freezes them.
  f.fail_stat[11] = FAIL_STAT_FAILED;
  update_indications();
  EXPECT_NEAR(f.ind_TR_hdng_deg[0], 34.0f * 0.9f, 1e-3f);
}

TEST_F(Indications, CompassErrorsAndDrift) {
  flt_struct& f = flt[0];
  mnw.prd_FM    = 1.0f;  // the card takes its target in one step
  struct Case {
    const char* name;
    float       psi, lat, phi_deg, ax, v;
    float       card;
  };
  const double south = -90.0;
  const Case   cases[] = {
      // North with acceleration: no acceleration error.
      {"north accelerating", 0.0f, 0.0f, 0.0f, 5.0f, 50.0f, 0.0f},
      // East: -0.2 x 1 x 90 x 1 = -18 degrees.
      {"east accelerating", 90.0f, 0.0f, 0.0f, 1.0f, 50.0f, 72.0f},
      // 60 degrees north, 30 degrees bank, heading north:
      // atan2(-tan 15 x 0.5, 1) = -7.6 degrees.
      {"turning error 60N", 0.0f, 60.0f, 30.0f, 0.0f, 50.0f, 360.0f - 7.6307f},
      // North pole: no turning error.
      {"north pole", 0.0f, 90.0f, 30.0f, 0.0f, 50.0f, 0.0f},
      // South pole: the factor is huge and positive; the card swings west.
      {"south pole", 0.0f, (float)south, 30.0f, 0.0f, 50.0f, 270.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.ind_compass = 0.0f;
    f.psi = f.psi_mag_act = c.psi;
    f.dob_lat             = c.lat;
    f.sin_phi             = std::sin(c.phi_deg * 3.14159265f / 180.0f);
    f.cos_phi             = std::cos(c.phi_deg * 3.14159265f / 180.0f);
    f.ax = c.ax, f.V_msc = c.v;
    update_indications();
    ASSERT_TRUE(std::isfinite(f.ind_compass));
    const float d = std::fmod(f.ind_compass - c.card + 540.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(d, 0.0f, 0.01f);
  }
  // Drift of gyros 0 and 1: r = 0.1 and 0 give +0.05 and -0.05 degree per
  // second; a 10 deg/s turn adds -0.1; gyros 2 and 3 are not touched.
  f.dg_drift[0] = f.dg_drift[1] = f.dg_drift[2] = 0.0f;
  f.R                                            = 10.0f;
  SYS_test_rand_script({32767, 0});
  update_indications();
  EXPECT_NEAR(f.dg_drift[0], 0.05f - 0.1f, 1e-5f);
  EXPECT_NEAR(f.dg_drift[1], -0.05f - 0.1f, 1e-5f);
  EXPECT_EQ(f.dg_drift[2], 0.0f);
}

class Gyros : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::reset_sim();
    SIM_test_reset_indications();
    SYS_test_rand_reset();
    mnw.prd_FM        = 0.01f;
    flt[0].dob_lat    = lat_secs_os[0];
    flt[0].dob_lon    = lon_secs_os[0];
    attitude(30.0f, 10.0f, 20.0f);
  }
  void TearDown() override {
    SIM_test_reset_indications();
    SYS_test_rand_reset();
    sim_test::reset_sim();
  }
  void attitude(float psi, float the, float phi) { init_quaternion(psi, the, phi, flt[0].q); }
  void run(float s) {
    for (int i = 0; i < (int)std::lround(s / mnw.prd_FM); i++) update_gyros();
  }
  static void expect_shows(int g, float psi, float the, float phi, float tol = 1e-3f) {
    EXPECT_NEAR(flt[0].ind_psi_mag[g], psi, tol) << "gyro " << g;
    EXPECT_NEAR(flt[0].ind_the_deg[g], the, tol) << "gyro " << g;
    EXPECT_NEAR(flt[0].ind_phi_deg[g], phi, tol) << "gyro " << g;
  }
};

TEST_F(Gyros, SpinUpOnVacuumAndRunDown) {
  flt_struct& f = flt[0];
  f.vacuum[0]   = 1.0f;
  // From rest: spin reaches 0.5 after about 3.5 s (5 s time constant, less
  // the friction), from then on the gyro shows the true attitude.
  float t_half = 0.0f;
  for (int i = 1; i <= 500 && t_half == 0.0f; i++) {
    update_gyros();
    if (f.gyr_spin[0] >= 0.5f) t_half = i * 0.01f;
  }
  EXPECT_NEAR(t_half, 3.53f, 0.05f);
  expect_shows(0, 30.0f, 10.0f, 20.0f);
  // Gyro 1 had no vacuum: still at rest, showing nothing.
  expect_shows(1, 0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(f.gyr_spin[1], 0.0f);

  // Vacuum lost at full spin: 60 s time constant plus 0.0025 per second;
  // true until the spin falls below 0.5 (about 34 s), then lagging.
  f.gyr_spin[0] = 1.0f;
  f.vacuum[0]   = 0.0f;
  run(30.0f);
  attitude(100.0f, -5.0f, 45.0f);
  update_gyros();
  expect_shows(0, 100.0f, -5.0f, 45.0f);
  run(30.0f);
  EXPECT_NEAR(f.gyr_spin[0], 1.15f * std::exp(-1.0f) - 0.15f, 0.01f);
  attitude(200.0f, 20.0f, -30.0f);
  update_gyros();
  EXPECT_GT(std::fabs(f.ind_phi_deg[0] - -30.0f), 10.0f);
  EXPECT_LT(std::fabs(f.ind_phi_deg[0] - -30.0f), 75.0f);
}

TEST_F(Gyros, ElectricGyrosWithBothBusesDead) {
  flt_struct& f = flt[0];
  stg.battery        = 1;
  f.engn[0].bat_volt = 1.0f;
  stg.inverter[0]     = 1;
  run(0.02f);
  EXPECT_EQ(f.gyr_force[2], 1.0f);
  EXPECT_EQ(f.gyr_force[3], 1.0f);
  f.gyr_spin[2] = f.gyr_spin[3] = 1.0f;
  update_gyros();
  expect_shows(2, 30.0f, 10.0f, 20.0f);
  expect_shows(3, 30.0f, 10.0f, 20.0f);
  // Both buses dead: spin falls, pitch and roll stop at once, heading follows.
  f.fail_stat[372] = f.fail_stat[373] = FAIL_STAT_FAILED;
  attitude(60.0f, -10.0f, -20.0f);
  update_gyros();
  EXPECT_EQ(f.gyr_force[2], 0.0f);
  EXPECT_EQ(f.gyr_force[3], 0.0f);
  EXPECT_LT(f.gyr_spin[3], 1.0f);
  expect_shows(2, 60.0f, 10.0f, 20.0f);
  expect_shows(3, 60.0f, 10.0f, 20.0f);
  // A failed inverter alone does the same for pitch and roll.
  f.fail_stat[372] = f.fail_stat[373] = 0;
  f.fail_stat[374] = FAIL_STAT_FAILED;
  update_gyros();
  EXPECT_EQ(f.gyr_force[2], 0.0f);
  expect_shows(3, 60.0f, 10.0f, 20.0f);
}

TEST_F(Gyros, TumbleErrorsDrawnInTheFirstFrames) {
  // Per gyro pair: pitch (drawn again when negative), then roll.
  // 20024 -> 9.998 pitch, pushed to 15; 2731 -> -24.99 roll, kept;
  // 0 -> -45 pitch, drawn again: 16000 -> -1.05, pushed to -15;
  // 0 -> -30 roll, kept.
  mnw.first_miss_cycle = 1;
  SYS_test_rand_script({20024, 2731, 0, 16000, 0});
  manage_gyro(0);
  float the_e[2], phi_e[2];
  SIM_test_tumble_errors(the_e, phi_e);
  EXPECT_EQ(the_e[0], 15.0f);
  EXPECT_NEAR(phi_e[0], -24.99f, 0.01f);
  EXPECT_EQ(the_e[1], -15.0f);
  EXPECT_NEAR(phi_e[1], -30.0f, 1e-4f);
  // A gyro at a quarter spin shows part of the error: m = 0.5, r = 0.707:
  // one step goes half-way to the truth plus 0.29 of the error.
  mnw.first_miss_cycle = 0;
  flt_struct& f        = flt[0];
  f.gyr_spin[0]        = 0.25f;
  f.gyr_force[0]       = 0.25f;
  manage_gyro(0);
  const float m = 2.0f * f.gyr_spin[0], r = std::sqrt(m);
  EXPECT_NEAR(f.ind_the_deg[0], m * (15.0f * (1.0f - r) + 10.0f), 1e-3f);
  // Kept afterwards: no more draws.
  SIM_test_tumble_errors(the_e, phi_e);
  EXPECT_EQ(the_e[0], 15.0f);
}

TEST_F(Gyros, FailuresFreezeAttitudeOrHeading) {
  flt_struct& f = flt[0];
  f.vacuum[0] = f.vacuum[1] = 1.0f;
  f.gyr_spin[0] = f.gyr_spin[1] = 1.0f;
  update_gyros();
  expect_shows(1, 30.0f, 10.0f, 20.0f);
  f.fail_stat[9] = FAIL_STAT_FAILED;
  attitude(40.0f, 5.0f, 0.0f);
  update_gyros();
  expect_shows(1, 40.0f, 10.0f, 20.0f);
  f.fail_stat[9]  = 0;
  f.fail_stat[12] = FAIL_STAT_FAILED;
  attitude(50.0f, 0.0f, -10.0f);
  update_gyros();
  expect_shows(0, 40.0f, 0.0f, -10.0f);
  // Magnetic variation and drift add to the heading.
  f.fail_stat[12] = 0;
  env.mag_var     = 10.0f;
  f.dg_drift[0]   = 2.0f;
  update_gyros();
  EXPECT_NEAR(f.ind_psi_mag[0], 62.0f, 1e-3f);
  EXPECT_NEAR(f.ind_psi_mag[1], 60.0f, 1e-3f);
}

}  // namespace
