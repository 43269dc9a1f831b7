// Wind layers, gusts, microbursts, thermals, ridge lift and the turbulence
// field. A frame of 0.5 s makes every half-second lag land on its target in
// one frame, so the expected winds are one line of arithmetic each.

#include <gtest/gtest.h>

#include <cmath>

#include "flightmodel/wind.h"
#include "fm_contact_support.h"

namespace {

class Wind : public ::testing::Test {
protected:
  void SetUp() override {
    fm_test::reset_contact_world();
    WIND_test_reset();
    wind             = wind_class{};
    mnw.prd_FM       = 0.5f;
    mnw.totl_time    = 100.0f;
    flt[0].y_agl_mtr = 500.0f;
    flt[0].dob_ele   = 500.0;
    for (float& r : randrat) r = 0.5f;
    const float alt[3] = {1000, 3000, 8000};
    for (int k = 0; k < 3; ++k) atm.set_wind_alt_mtrs[k] = alt[k];
  }
  void TearDown() override {
    WIND_test_reset();
    wind = wind_class{};
    SYS_test_rand_reset();
    SOUND_test_record(false);
    init_randrat();
  }
  // One frame with the gust and wander draws scripted first.
  void frame(std::vector<int> draws = {}) {
    SYS_test_rand_script(draws);
    wind.per_cycle();
  }
};

}  // namespace

TEST_F(Wind, LayerEndsAndBetween) {
  const float spd[3] = {10, 20, 40}, dir[3] = {90, 180, 270}, trb[3] = {1, 3, 9};
  for (int k = 0; k < 3; ++k) {
    atm.set_wind_spd_kts[k] = spd[k];
    atm.set_wind_dir_mag[k] = dir[k];
    atm.set_turb_inc[k]     = trb[k];
  }
  struct Case {
    float h, spd, dir, trb;
  } cases[] = {
      {-200, 10, 90, 1},  {1000, 10, 90, 1},  {2000, 15, 135, 2},  {3000, 20, 180, 3},
      {5500, 30, 225, 6}, {8000, 40, 270, 9}, {20000, 40, 270, 9},
  };
  for (const Case& c : cases) {
    float s, d, ss, sd, t;
    wind.ret_wind_stats(c.h, &s, &d, &ss, &sd, &t);
    EXPECT_FLOAT_EQ(s, c.spd) << c.h;
    EXPECT_FLOAT_EQ(d, c.dir) << c.h;
    EXPECT_FLOAT_EQ(t, c.trb) << c.h;
  }
  // Directions are plain numbers: 350 and 10 blend through 180.
  atm.set_wind_dir_mag[0] = 350;
  atm.set_wind_dir_mag[1] = 10;
  float s, d, ss, sd, t;
  wind.ret_wind_stats(2000, &s, &d, &ss, &sd, &t);
  EXPECT_FLOAT_EQ(d, 180);
}

TEST_F(Wind, DirectionTableEntryWrapsWithTheGustSwing) {
  atm.set_wind_spd_kts[0] = atm.set_wind_spd_kts[1] = atm.set_wind_spd_kts[2] = 10;
  atm.set_wind_dir_mag[0] = atm.set_wind_dir_mag[1] = atm.set_wind_dir_mag[2] = 359.5f;
  atm.set_shear_dir[0] = atm.set_shear_dir[1] = atm.set_shear_dir[2] = 1;
  flt[0].dob_ele                                                     = 0;
  mnw.puff1                                                          = 1;
  const float v                                                      = 10 * con.ktstomsc;
  frame({0, SYS_RAND_MAX});  // swing +1: 360.5 reads entry 0, a wind from the north
  EXPECT_FLOAT_EQ(wind.final_X_msc, 0.0f);
  EXPECT_FLOAT_EQ(wind.final_Z_msc, v);
  EXPECT_NEAR(wind.final_spd_msc, v, 1e-5);
  frame({0, 0});  // swing -1: 358.5 reads 358
  EXPECT_FLOAT_EQ(wind.final_X_msc, -v * lookup_sin[358]);
  EXPECT_FLOAT_EQ(wind.final_Z_msc, v * lookup_cos[358]);
  EXPECT_NEAR(wind.final_dir_true, 358.0f, 1e-3);
}

TEST_F(Wind, MicroburstStartsOnlyLowAndLikely) {
  veh[0].warn1_EQ = 1;
  stg.warn_bb     = 1;
  SOUND_test_record(true);
  struct Case {
    const char* note;
    float       prob, agl;
  } never[] = {{"probability 0.01", 0.01f, 100}, {"300 m above ground", 0.5f, 300}};
  for (const Case& c : never) {
    atm.burst_prob   = c.prob;
    flt[0].y_agl_mtr = c.agl;
    frame({0, 0, 0, 0, 0, 0});  // a draw of 0 would start one at once
    frame({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(wind.final_Z_msc, 0.0f) << c.note;
    EXPECT_TRUE(SOUND_test_calls().empty()) << c.note;
  }

  // Start: draw 0, kind 1 (outflow along +z), not on top, 10 s, 90 kt.
  atm.burst_prob   = 0.02f;
  flt[0].y_agl_mtr = 100;
  frame({0, 0, SYS_RAND_MAX, 0, SYS_RAND_MAX, 0});
  EXPECT_EQ(wind.final_Z_msc, 0.0f) << "nothing in the frame it starts";
  ASSERT_EQ(SOUND_test_calls().size(), 1u);
  EXPECT_EQ(SOUND_test_calls()[0].snd_en, 52);

  // It runs to its end above 300 m: half way it blows at full strength.
  flt[0].y_agl_mtr = 1000;
  mnw.totl_time    = 105;
  frame();
  EXPECT_NEAR(wind.final_Z_msc, 90 * con.ktstomsc, 1e-3);
  EXPECT_EQ(wind.final_Y_msc, 0.0f);
  mnw.totl_time = 110.5f;  // past its end: the last values, then over
  frame();
  mnw.totl_time = 111;
  frame();
  EXPECT_NEAR(wind.final_Z_msc, 0.0f, 1e-3);
  EXPECT_EQ(SOUND_test_calls().size(), 1u) << "no second burst this high";
}

TEST_F(Wind, ThermalsAndSinkBands) {
  atm.therm_vvi_fpm = 1000;
  atm.therm_alt_ft  = 5000;
  struct Case {
    const char* note;
    float       prt, v, vvi_fpm;
  } cases[] = {
      {"no thermals at all", 0.0f, 0.0f, 0},          {"no sink at all", 0.0f, 0.9f, 0},
      {"core of a thermal", 0.35f, 0.1f, 1000},       {"edge of a thermal", 0.2f, 0.15f, 500},
      {"bands overlap: sink wins", 0.4f, 0.3f, -500}, {"neither band", 0.2f, 0.4f, 0},
  };
  for (const Case& c : cases) {
    for (float& r : randrat) r = c.v;
    atm.therm_prt = c.prt;
    WIND_test_reset();
    frame();
    EXPECT_NEAR(wind.final_Y_msc, c.vvi_fpm * con.fpmtomsc, 1e-4) << c.note;
  }
}

TEST_F(Wind, GroundFactorsAndTheSpeedCap) {
  for (float& r : randrat) r = 0.1f;
  atm.therm_prt           = 0.35f;
  atm.therm_vvi_fpm       = 1000;
  atm.therm_alt_ft        = 5000;
  atm.set_wind_spd_kts[0] = atm.set_wind_spd_kts[1] = atm.set_wind_spd_kts[2] = 10;
  atm.set_wind_dir_mag[0] = atm.set_wind_dir_mag[1] = atm.set_wind_dir_mag[2] = 90;  // from the east
  atm.set_turb_inc[0] = atm.set_turb_inc[1] = atm.set_turb_inc[2] = 4;
  env.terrain_nrm_CG[0]                                           = 0.1f;  // ground rising westward, into the wind
  env.terrain_nrm_CG[1]                                           = 1.0f;
  flt[0].y_agl_mtr                                                = 0;
  flt[0].dob_ele                                                  = 0;
  frame();
  // Thermals are 0 on the ground; the ridge lift is full (half of its
  // target after one frame of its 1 s lag); turbulence is halved.
  const float bx = -10 * con.ktstomsc * lookup_sin[90];
  EXPECT_NEAR(wind.final_Y_msc, 0.5f * -(bx * 0.1f), 1e-5);
  EXPECT_NEAR(wind.final_trb_rat, 0.05f * 4 * 0.5f, 1e-6);

  atm.set_wind_spd_kts[0] = atm.set_wind_spd_kts[1] = atm.set_wind_spd_kts[2] = 5000;
  frame();
  EXPECT_EQ(wind.final_spd_msc, 999.0f);
}

TEST_F(Wind, TurbulenceDiffersBetweenNearbyPoints) {
  atm.set_turb_inc[0] = atm.set_turb_inc[1] = atm.set_turb_inc[2] = 5;
  frame();
  ASSERT_GT(wind.final_trb_rat, 0.0f);
  float a[3], b[3];
  wind.ret_wind_wrl(0, 100, 0, &a[0], &a[1], &a[2]);
  wind.ret_wind_wrl(10, 100, 0, &b[0], &b[1], &b[2]);
  EXPECT_GT(std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]), 0.1f);
  // Still air at rest reads no relative wind; moving at 10 m/s north reads
  // 10 m/s from ahead (aircraft z aft), at any point.
  atm.set_turb_inc[0] = atm.set_turb_inc[1] = atm.set_turb_inc[2] = 0;
  WIND_test_reset();
  wind = wind_class{};
  frame();
  EXPECT_EQ(wind.final_trb_rat, 0.0f);
  flt[0].vz = -10;
  float w[3];
  wind.ret_wind_acf(3, 1, -2, &w[0], &w[1], &w[2]);
  EXPECT_NEAR(w[0], 0, 1e-5);
  EXPECT_NEAR(w[1], 0, 1e-5);
  EXPECT_NEAR(w[2], 10, 1e-5);
}

TEST_F(Wind, CloudFieldDriftsAndWraps) {
  atm.set_wind_spd_kts[0] = atm.set_wind_spd_kts[1] = atm.set_wind_spd_kts[2] = 20;
  atm.set_wind_dir_mag[0] = atm.set_wind_dir_mag[1] = atm.set_wind_dir_mag[2] = 270;  // from the west
  clou.all_bucs_dx                                                            = 1000;
  clou.all_bucs_dz                                                            = 0;
  clou.cld_buc00_origin_x                                                     = 499;
  clou.cld_buc00_origin_z                                                     = 30;
  frame();
  const float dx = 20 * con.ktstomsc * 0.5f;  // eastward drift in one frame
  EXPECT_NEAR(clou.cld_buc00_origin_x, 499 + dx - 1000, 1e-3);
  EXPECT_EQ(clou.cld_buc00_origin_z, 0.0f) << "no field along z";
}
