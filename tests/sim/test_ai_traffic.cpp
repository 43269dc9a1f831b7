// Traffic guidance: the region box and the placing again, the tow plane's
// circles, the speed, height and aim of the final, the phase changes at the
// gate, over the touchdown point and at a short runway, the separation of
// close aircraft, the lights and the quaternion; and traffic flown for half
// an hour round KSBD.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/terrain_query.h"
#include "flightmodel/quaternion.h"
#include "flightmodel/wind.h"
#include "nav/hl_least_nav.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "render/skycons.h"
#include "sim/ai_traffic.h"
#include "sim/init_flt.h"
#include "sim_test_support.h"
#include "support/test_support.h"

namespace {

constexpr float kAiDeg = 0.017453292f;
constexpr float kAiNm  = 1852.0f;

class AiTraffic : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    sim_test::reset_sim_world();
    read_planet_nav_from(least_ksbd_record());
    max_dis_traff = 46300.0f;
    msc.ai_apt_wrl_use = 0, msc.ai_rwy_wrl_use = 0, msc.ai_directn_use = 1;
    stg.num_acf  = 3;
    mnw.prd_FM   = 0.05f;
    skyc.runway_lites_on_priv = 0;
    wind.final_X_msc = wind.final_Z_msc = 0.0f;
    for (int p = 1; p < 3; p++) {
      veh_struct& v  = veh[p];
      v.V_ref_ms     = 40.0f;
      v.h_eqlbm      = 2.0f;
      v.gear_retract = 1;
      v.num_engines  = 1;
      v.engn.assign(8, veh_engn_struct{});
      v.engn[0].engn_type = 0;  // reciprocating
      flt[p].update_type  = 1;
    }
    flt[0].dob_x = flt[0].dob_z = 0.0;
    flt[0].dob_y = 100.0;
    flt[0].onground_all = 1;
  }
  void TearDown() override { sim_test::clear_world(); }

  // The runway centre and the landing heading h as the guidance forms them.
  static const vec_apt_struct& apt() { return vec_apt[msc.ai_apt_wrl_use]; }
  static const vec_rwy_struct& rwy() { return apt().rwy[msc.ai_rwy_wrl_use]; }
  static void                  runway(double* X, double* Z, float* h) {
    double y;
    xdob_xyz_with_latlonel(X, &y, Z, rwy().lat, rwy().lon, apt().ele_mtrs);
    *h = rwy().psi_true;
  }
  // The aim point: 0.45 of the runway before the centre, 6 nm further for
  // the gate.
  static void aim(int mode, double* x, double* z) {
    double X, Z;
    float  h;
    runway(&X, &Z, &h);
    const float L = 0.45f * rwy().len + (mode == 1 ? 6.0f * kAiNm : 0.0f);
    *x            = X - L * std::sin(h * kAiDeg);
    *z            = Z + L * std::cos(h * kAiDeg);
  }
  // Slot p in level flight at distance 'back' metres before point (x, z)
  // along heading h, 'agl' above the airport, heading psi.
  static void put(int p, double x, double z, float h, float back, float agl, float psi, float V, int mode) {
    init_flt_p(p, 0.0f, psi, 0.0f, (float)(x - back * std::sin(h * kAiDeg)), apt().ele_mtrs + agl,
               (float)(z + back * std::cos(h * kAiDeg)), V, mode);
    flt[p].dob_ele = apt().ele_mtrs + agl;
  }
  // The real per-aircraft step (guidance, then the derived angles and the
  // geographic position) for 'seconds'.
  static void fly(int p, float seconds) {
    for (int i = 0; i < (int)(seconds / mnw.prd_FM); i++) {
      mnw.totl_time += mnw.prd_FM;
      PLANE_math_in_flight(p);
    }
  }
};

TEST_F(AiTraffic, UserSlotIsFatal) {
  const AlertRecord a = expect_fatal_alert([] { update_with_AI(0); });
  EXPECT_EQ(a.l1, "I cannot do aupdate_with_AI with p==0!");
  EXPECT_EQ(a.l2 + a.l3 + a.l4, "");
  EXPECT_EQ(a.kind, ALERT_FATAL);
  EXPECT_STREQ(a.file, "integ_acf");
  EXPECT_EQ(a.line, 175);
}

TEST_F(AiTraffic, PlacedAgainOutsideTheBoxOrStopped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    double dx, dz;
    float  V;
    bool   again;
    const char* note;
  } cases[] = {
      {46300.0, 0.0, 50.0f, false, "on the box edge east"},
      {46301.0, 0.0, 50.0f, true, "1 m beyond it"},
      {0.0, -46301.0, 50.0f, true, "north beyond it"},
      {1000.0, 1000.0, 0.009f, true, "stopped"},
      {1000.0, 1000.0, 0.011f, false, "slow but moving"},
      {nan, 0.0, 50.0f, true, "position not a number"},
      {1000.0, 0.0, nan, true, "speed not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // The placing draws: bearing 0 and half the range, so it lands due
    // north of the user (x the user's).
    SYS_test_rand_script({0, 0, 0, 0, 0, 0, 0, 0});
    init_flt_p(1, 0.0f, 90.0f, 0.0f, (float)c.dx, 3000.0f, (float)c.dz, c.V, 0);
    flt[1].dob_x = c.dx, flt[1].dob_z = c.dz;
    update_with_AI(1);
    const flt_struct& f = flt[1];
    ASSERT_TRUE(std::isfinite(f.dob_x) && std::isfinite(f.V_msc));
    if (c.again) {
      EXPECT_NEAR(f.dob_x, 0.0, 60.0);
      EXPECT_LT(f.dob_z, -10000.0);
    } else {
      EXPECT_NEAR(f.dob_x, c.dx + mnw.prd_FM * c.V, 1.0);
    }
  }
}

TEST_F(AiTraffic, TowPlaneCirclesTwoMinutesInThreeAndTurnsAwayAfterRelease) {
  const struct {
    float totl_s;
    int   tow_inprog;
    float bank;
    const char* note;
  } cases[] = {
      {30.0f, 1, 15.0f, "first minute"},
      {100.0f, 1, 15.0f, "second minute"},
      {150.0f, 1, 0.0f, "third minute: level"},
      {200.0f, 1, 15.0f, "fourth minute"},
      {30.0f, 0, -45.0f, "released"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    init_flt_p(1, 0.0f, 0.0f, 0.0f, 0.0f, 500.0f, 0.0f, 35.0f, 3);
    stg.tow_inprog = c.tow_inprog;
    // Held at the one time, the bank settles on the target: the lag is 0.2/s.
    for (int i = 0; i < 1200; i++) {
      mnw.totl_time = c.totl_s;
      update_with_AI(1);
    }
    EXPECT_NEAR(flt[1].phi, c.bank, 0.1);
    // Climbing at 35 m/s: 0.5 x (35 - 25) = 5 m/s up.
    EXPECT_NEAR(flt[1].vy, 5.0f, 0.01f);
  }
  // Slow, it rolls on the ground and does not turn.
  init_flt_p(1, 0.0f, 45.0f, 0.0f, 100.0f, 900.0f, 0.0f, 10.0f, 3);
  stg.tow_inprog = 1;
  update_with_AI(1);
  EXPECT_NEAR(flt[1].dob_y, return_terrain_y(100.0f, 0.0f, 1) + 2.0f, 0.05);
  EXPECT_EQ(flt[1].psi, 45.0f);
  EXPECT_NEAR(flt[1].V_msc, 10.0f + 0.05f * 2.0f, 1e-4);  // 0.4 x 25 clamped to 2 m/s^2
}

TEST_F(AiTraffic, FinalSlowsOnlyWithinSixTenthsOfAMile) {
  double ax, az;
  aim(2, &ax, &az);
  const float h = vec_apt[0].rwy[0].psi_true;
  for (const float back : {0.55f * kAiNm, 0.65f * kAiNm}) {
    put(1, ax, az, h, back, 0.052f * back, h, 40.0f, 2);
    update_with_AI(1);
    if (back < 0.6f * kAiNm)
      EXPECT_NEAR(flt[1].V_msc, 40.0f - 0.05f * 0.5f, 1e-4) << "target 28 m/s: the change is held to 0.5 m/s^2";
    else
      EXPECT_EQ(flt[1].V_msc, 40.0f) << "target V_ref";
    EXPECT_EQ(flt[1].gear_handle, 1);
    EXPECT_EQ(flt[1].handle_rat_req, 1.0f);
  }
}

TEST_F(AiTraffic, UserCloseBelowMovesTheAimRightAndHoldsAHundredMetres) {
  double ax, az;
  aim(2, &ax, &az);
  const float h = vec_apt[0].rwy[0].psi_true;
  // Along and across the centreline (right positive) from the aim point.
  auto offsets = [&](double* along, double* right) {
    const double dx = flt[1].dob_x - ax, dz = flt[1].dob_z - az;
    *along          = dx * std::sin(h * kAiDeg) - dz * std::cos(h * kAiDeg);
    *right          = dx * std::cos(h * kAiDeg) + dz * std::sin(h * kAiDeg);
  };
  for (const bool user_below : {false, true}) {
    SCOPED_TRACE(user_below ? "user below" : "alone");
    put(1, ax, az, h, 2500.0f, 130.0f, h, 40.0f, 2);
    double along = -2500, right = 0;
    while (along < -150.0) {
      if (user_below) {
        // The user flies 300 m beside and 60 m below.
        flt[0].dob_x = flt[1].dob_x + 300.0 * std::cos(h * kAiDeg);
        flt[0].dob_z = flt[1].dob_z + 300.0 * std::sin(h * kAiDeg);
        flt[0].dob_y = flt[1].dob_y - 60.0;
      } else {
        flt[0].dob_x = flt[0].dob_z = 0.0;
        flt[0].dob_y = 100.0;
      }
      fly(1, 0.05f);
      offsets(&along, &right);
      ASSERT_EQ(flt[1].ai_app_mode, 2);
    }
    const float hgt = (float)flt[1].dob_ele - vec_apt[0].ele_mtrs;
    if (user_below) {
      EXPECT_NEAR(hgt, 100.0f, 15.0f);
      EXPECT_GT(right, 40.0);
    } else {
      EXPECT_LT(hgt, 45.0f);
      EXPECT_NEAR(right, 0.0, 5.0);
    }
  }
}

TEST_F(AiTraffic, PhaseChanges) {
  const float h   = vec_apt[0].rwy[0].psi_true;
  const float R30 = std::max(60.0f * 60.0f / (9.80665f * std::tan(30.0f * kAiDeg)), 1500.0f);  // 1.5 V_ref = 60 m/s
  ASSERT_NEAR(R30, 1500.0f, 1e-3) << "318 m for 60 m/s: the floor holds";
  const struct {
    int   mode;
    float back;       // metres before the aim point of 'mode', along h
    float psi_off;    // heading off h
    int   jet_engines;
    float rwy_len;
    int   expect;
    const char* note;
  } cases[] = {
      {1, -2.0f * 1500.0f + 20.0f, 0.0f, 0, 3048.0f, 2, "gate passed, inside 2 R30: final"},
      {1, -2.0f * 1500.0f - 20.0f, 0.0f, 0, 3048.0f, 1, "gate passed, beyond 2 R30: stays"},
      {1, 1000.0f, 0.0f, 0, 3048.0f, 1, "gate ahead"},
      {2, -50.0f, 0.0f, 0, 3048.0f, 1, "touchdown point passed: round again"},
      {2, 3000.0f, 136.0f, 0, 3048.0f, 1, "final flown 136 degrees off the runway"},
      {2, 3000.0f, 134.0f, 0, 3048.0f, 2, "134 degrees off: kept"},
      {2, 3000.0f, 0.0f, 2, 1999.0f, 1, "twin jet, runway of 1999 m"},
      {2, 3000.0f, 0.0f, 2, 2000.0f, 2, "twin jet, runway of 2000 m"},
      {2, 3000.0f, 0.0f, 1, 1999.0f, 2, "single jet, short runway"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    vec_apt[0].rwy[0].len = c.rwy_len;
    veh[1].num_engines    = c.jet_engines ? c.jet_engines : 1;
    veh[1].engn[0].engn_type = c.jet_engines ? 4 : 0;
    double ax, az;
    aim(c.mode, &ax, &az);
    // Turning at 134 degrees off h would swing the aim point off the nose:
    // far enough out (3000 m) it stays beyond 2 R30.
    put(1, ax, az, h, c.back, 600.0f, fltwrap(h + c.psi_off, 0.0f, 360.0f), 40.0f, c.mode);
    update_with_AI(1);
    EXPECT_EQ(flt[1].ai_app_mode, c.expect);
  }
}

TEST_F(AiTraffic, SeparationSendsTheLowerSlotToTheGate) {
  double ax, az;
  aim(2, &ax, &az);
  const float h = vec_apt[0].rwy[0].psi_true;
  // Traffic: slot 1 climbing out, slot 2 on final 400 m from it.
  put(2, ax, az, h, 5000.0f, 260.0f, h, 40.0f, 2);
  put(1, ax, az, h, 5400.0f, 260.0f, h, 40.0f, 0);
  update_with_AI(2);
  EXPECT_EQ(flt[1].ai_app_mode, 1) << "the lower slot";
  EXPECT_EQ(flt[2].ai_app_mode, 2);
  // Beyond the count the plug-ins leave to traffic, slot 1 is not seen.
  put(1, ax, az, h, 5400.0f, 260.0f, h, 40.0f, 0);
  stg.num_acf = 1;
  update_with_AI(2);
  EXPECT_EQ(flt[1].ai_app_mode, 0);
  stg.num_acf = 3;

  // The user 400 m from slot 2: only ahead within 45 degrees and airborne.
  flt[1].dob_x = 1e6;
  const struct {
    float bearing_off;
    int   on_ground;
    int   expect;
  } cases[] = {{0.0f, 0, 1}, {44.0f, 0, 1}, {46.0f, 0, 7}, {180.0f, 0, 7}, {0.0f, 1, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bearing_off);
    put(2, ax, az, h, 5000.0f, 260.0f, h, 40.0f, 2);
    const float b       = (h + c.bearing_off) * kAiDeg;
    flt[0].dob_x        = flt[2].dob_x + 400.0 * std::sin(b);
    flt[0].dob_z        = flt[2].dob_z - 400.0 * std::cos(b);
    flt[0].dob_y        = flt[2].dob_y;
    flt[0].onground_all = c.on_ground;
    flt[0].ai_app_mode  = 7;
    update_with_AI(2);
    EXPECT_EQ(flt[0].ai_app_mode, c.expect);
    EXPECT_EQ(flt[2].ai_app_mode, 2);
  }
}

TEST_F(AiTraffic, LightsAtNightAndOnJetsBelowThreeKilometres) {
  const struct {
    int   night;
    int   type;
    float y;
    int   lit;
  } cases[] = {{1, 0, 5000.0f, 1}, {0, 0, 500.0f, 0}, {0, 4, 2900.0f, 1}, {0, 5, 2900.0f, 1}, {0, 4, 3100.0f, 0}};
  for (const auto& c : cases) {
    skyc.runway_lites_on_priv  = c.night;
    veh[1].engn[0].engn_type   = c.type;
    init_flt_p(1, 0.0f, 0.0f, 0.0f, 0.0f, c.y, 0.0f, 100.0f, 0);
    update_with_AI(1);
    const flt_struct& f = flt[1];
    EXPECT_EQ(f.nav_lite + f.bea_lite + f.str_lite + f.lan_lite + f.tax_lite, 5 * c.lit)
        << c.night << " " << c.type << " " << c.y;
  }
}

TEST_F(AiTraffic, NoTrafficAirportFliesTheClimbOutRules) {
  vec_apt.clear();
  init_flt_p(1, 0.0f, 30.0f, 0.0f, 0.0f, 400.0f, 0.0f, 60.0f, 2);
  fly(1, 20.0f);
  EXPECT_EQ(flt[1].ai_app_mode, 2);
  EXPECT_GT(flt[1].dob_y, 400.0);
  EXPECT_NEAR(flt[1].psi, 30.0f, 1e-3);
  EXPECT_TRUE(std::isfinite(flt[1].dob_x));
}

// The guidance runs every frame for every traffic slot: off the heap.
TEST_F(AiTraffic, FramesAllocateNothing) {
  double ax, az;
  aim(2, &ax, &az);
  const float h = vec_apt[0].rwy[0].psi_true;
  put(1, ax, az, h, 8000.0f, 500.0f, h, 40.0f, 1);
  put(2, ax, az, h, 3000.0f, 200.0f, h, 40.0f, 2);
  update_with_AI(1);
  update_with_AI(2);
  const int64_t before = test_alloc_count();
  for (int i = 0; i < 400; i++) {
    update_with_AI(1);
    update_with_AI(2);
  }
  EXPECT_EQ(test_alloc_count() - before, 0);
  EXPECT_GE(before, 0) << "the counter runs";
}

// Three traffic aircraft for thirty simulated minutes round KSBD of the
// generated planet data (the app folder's airports read by the airport
// reader, over the region the fixture laid): circuits of approaches and
// low passes over the aim point, never placed again while in the box, the
// quaternion always the attitude's.
TEST_F(AiTraffic, ThreeAircraftFlyCircuitsForHalfAnHour) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the planet data");
  env.planet = 0;
  ear_path   = app + "Resources:Earth nav data:";
  ASSERT_EQ(IO_apt(0, ""), 1);
  int ksbd = -1;
  for (int a = 0; a < (int)vec_apt.size(); a++)
    if (std::string(vec_apt[a].apt_id) == "KSBD") ksbd = a;
  ASSERT_GE(ksbd, 0);
  ASSERT_GT(vec_apt.size(), 1u) << "the generated airports, not the stand-in's one";
  ASSERT_FALSE(vec_apt[ksbd].rwy.empty());
  std::printf("traffic over KSBD of %zu airports, runway %.3s\n", vec_apt.size(), vec_apt[ksbd].rwy.back().num_str);
  msc.ai_apt_wrl_use = ksbd, msc.ai_rwy_wrl_use = (int)vec_apt[ksbd].rwy.size() - 1;
  stg.num_acf = 4;
  for (int p = 1; p < 4; p++) {
    veh[p]              = veh[1];
    flt[p].update_type  = 1;
  }
  double ax, az;
  aim(2, &ax, &az);
  const float h = rwy().psi_true;
  // The user stands at the airport.
  flt[0].dob_x = ax, flt[0].dob_z = az;
  flt[0].dob_y = apt().ele_mtrs;
  put(1, ax, az, h, 12000.0f, 600.0f, h, 60.0f, 1);
  put(2, ax, az, h, -8000.0f, 700.0f, fltwrap(h + 90.0f, 0.0f, 360.0f), 60.0f, 1);
  put(3, ax, az, h, 3000.0f, 800.0f, fltwrap(h + 180.0f, 0.0f, 360.0f), 60.0f, 2);
  int   passes[4] = {}, placed[4] = {};
  double prev_x[4], prev_z[4];
  float max_q_err   = 0.0f;
  double near_aim[4] = {1e9, 1e9, 1e9, 1e9};
  for (int i = 0; i < (int)(1800.0f / mnw.prd_FM); i++) {
    mnw.totl_time += mnw.prd_FM;
    for (int p = 1; p < 4; p++) {
      prev_x[p]      = flt[p].dob_x, prev_z[p] = flt[p].dob_z;
      const int prev = flt[p].ai_app_mode;
      PLANE_math_in_flight(p);
      const flt_struct& f = flt[p];
      // A jump from well inside the box: placed again where it should not be.
      const bool inside = std::fabs(prev_x[p] - flt[0].dob_x) < max_dis_traff - 100.0 &&
                          std::fabs(prev_z[p] - flt[0].dob_z) < max_dis_traff - 100.0;
      if (inside && std::hypot(f.dob_x - prev_x[p], f.dob_z - prev_z[p]) > 100.0) placed[p]++;
      const double d = std::hypot(f.dob_x - ax, f.dob_z - az);
      near_aim[p]    = std::min(near_aim[p], d);
      if (prev == 2 && f.ai_app_mode == 1 && near_aim[p] < 300.0) passes[p]++, near_aim[p] = 1e9;
      float q[4] = {f.q[0], f.q[1], f.q[2], f.q[3]}, psi, the, phi;
      quat_to_euler(q, &psi, &the, &phi);
      max_q_err = std::max({max_q_err, std::fabs(fltwrap(psi - f.psi, -180.0f, 180.0f)), std::fabs(the - f.the),
                            std::fabs(phi - f.phi)});
    }
  }
  for (int p = 1; p < 4; p++) {
    SCOPED_TRACE(p);
    EXPECT_EQ(placed[p], 0);
    EXPECT_GE(passes[p], 2) << "low passes over the aim point";
  }
  EXPECT_LT(max_q_err, 0.05f);
  apt_hash.clear();
}

}  // namespace
