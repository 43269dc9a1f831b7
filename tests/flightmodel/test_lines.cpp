// Tow rope, winch cable, slung load, arresting wire, catapult and the tow
// plane's wake: the pull of a slack and a taut rope, the winch easing off
// and letting go with the cable's angle, the weak link, a load resting and
// sliding on the ground, the end of the catapult stroke and its rate terms
// after a pause, the bumps in and out of the wake; and the sub-step staying
// finite in degenerate states.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/hl_types_env.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/flight_test_support.h"
#include "flightmodel/wind.h"
#include "platform/sys_test_seams.h"

namespace {

using namespace flight_test;

constexpr float kLnDeg = 0.017453292f;

class Lines : public ::testing::Test {
protected:
  void SetUp() override {
    reset_flight_records();
    std::memset(&env, 0, sizeof env);
    stg.tow_waiting = stg.tow_inprog = stg.win_waiting = stg.win_inprog = 0;
    stg.wired = stg.cat_waiting = stg.cat_inprog = 0;
    wind.final_spd_msc = wind.final_dir_true = 0.0f;
    flt_struct& f = flt[0];
    f.m_total     = 500.0f;
    f.sin_psi = f.sin_the = f.sin_phi = 0.0f;
    f.cos_psi = f.cos_the = f.cos_phi = 1.0f;  // level, heading north: aircraft axes are world axes
    f.psi = f.the = f.phi = 0.0f;
    SYS_test_rand_reset();
  }
  // The launch flags and lines are records every sub-step reads: leave
  // none set for the next test.
  void TearDown() override {
    std::memset(&env, 0, sizeof env);
    stg.tow_waiting = stg.tow_inprog = stg.win_waiting = stg.win_inprog = 0;
    stg.wired = stg.cat_waiting = stg.cat_inprog = 0;
    veh[0].jett_is_slung = 0;
    flt[0].m_jettison    = 0.0f;
    wind.final_spd_msc = wind.final_dir_true = 0.0f;
    mnw.prd_FM         = 0.01f;
  }
  static void totals_zero() {
    flt_struct& f    = flt[0];
    f.faxil_prop_acf = f.fside_prop_acf = f.fnrml_prop_acf = 0.0f;
    f.faxil_gear_acf = f.fside_gear_acf = f.fnrml_gear_acf = 0.0f;
    f.faxil_aero_acf = f.L = f.M = f.N = 0.0f;
  }
  // The tow or winch line from the hook at the origin to a point 'len'
  // metres away at 'ang' degrees above the nose.
  static void line_at(float len, float ang) {
    for (int k = 0; k < 3; k++) env.tow_line[0][k] = 0.0f;
    env.tow_line[1][0] = 0.0f;
    env.tow_line[1][1] = len * std::sin(ang * kLnDeg);
    env.tow_line[1][2] = -len * std::cos(ang * kLnDeg);
  }
  static float prop_force() {
    const flt_struct& f = flt[0];
    return std::sqrt(f.faxil_prop_acf * f.faxil_prop_acf + f.fside_prop_acf * f.fside_prop_acf +
                     f.fnrml_prop_acf * f.fnrml_prop_acf);
  }
};

TEST_F(Lines, LengthAndAngleInAircraftAxes) {
  float dx, dy, dz, len, ang;
  line_getlenang(1, 4, 2, 6, 3, 3, &dx, &dy, &dz, &len, &ang);
  EXPECT_FLOAT_EQ(len, 5.0f);
  EXPECT_NEAR(ang, 90.0f, 1e-4) << "straight up from a level aircraft";
  // Pitched 30 degrees up, a line ahead and level lies 30 degrees below the nose.
  flt[0].sin_the = std::sin(30 * kLnDeg), flt[0].cos_the = std::cos(30 * kLnDeg);
  line_getlenang(0, 0, 0, 0, 0, -10, &dx, &dy, &dz, &len, &ang);
  EXPECT_NEAR(ang, -30.0f, 1e-3);
}

TEST_F(Lines, TowRopePullsFromFiftyFiveMetresAndNeverPushes) {
  flt[1].V_msc = 30.0f;
  flt[0].V_msc = 30.0f;
  stg.tow_inprog = 1;
  const struct {
    float len, tension;
    const char* note;
  } cases[] = {{50.0f, 1.0f, "slack: 1 N"}, {55.0f, 1.0f, "at rest length"}, {60.0f, 2500.0f, "5 m stretched: 500 kg x 5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    totals_zero();
    line_at(c.len, 0.0f);
    tow_winch_and_sling();
    EXPECT_NEAR(prop_force(), c.tension, c.tension * 1e-4);
    EXPECT_NEAR(flt[0].faxil_prop_acf, -c.tension, c.tension * 1e-4) << "forward";
  }
  // Closing on the tow plane at 2 m/s slackens the pull by 2 m's worth.
  totals_zero();
  flt[0].V_msc = 32.0f;
  line_at(60.0f, 0.0f);
  tow_winch_and_sling();
  EXPECT_NEAR(prop_force(), 1500.0f, 0.5f);
}

TEST_F(Lines, WinchEasesOffAboveFortyFiveDegreesAndLetsGoAboveSixty) {
  const float rate = 55.0f * con.ktstomsc;  // full rate in still air
  veh[0].m_max      = 1e6f;                   // a weak link that holds
  const struct {
    float ang, share;
    int   inprog;
  } cases[] = {{30.0f, 1.0f, 1}, {50.0f, 0.5f, 1}, {59.0f, 0.5f, 1}, {61.0f, 0.5f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ang);
    stg.win_inprog = 1;
    stg.win_len    = 900.0f;
    fms.ramp_up    = 1.0f;
    line_at(900.0f, c.ang);
    totals_zero();
    tow_winch_and_sling();
    EXPECT_NEAR(900.0f - stg.win_len, rate * c.share * mnw.prd_FM, 1e-3);
    EXPECT_EQ(stg.win_inprog, c.inprog);
  }
  // The ramp: from rest, a fifth of full rate a second.
  stg.win_inprog = 1, stg.win_len = 1.0f, fms.ramp_up = 0.0f;
  line_at(900.0f, 10.0f);
  tow_winch_and_sling();
  EXPECT_NEAR(1.0f - stg.win_len, rate * 0.2f * mnw.prd_FM * mnw.prd_FM, 1e-7);
  // A 10 m/s headwind takes 10 m/s off the reel-in speed.
  wind.final_spd_msc = 10.0f, wind.final_dir_true = 0.0f;
  stg.win_len = 900.0f, fms.ramp_up = 1.0f;
  tow_winch_and_sling();
  EXPECT_NEAR(900.0f - stg.win_len, (rate - 10.0f) * mnw.prd_FM, 1e-3);
}

TEST_F(Lines, WeakLinkBreaksBeyondTwiceTheMaximumWeight) {
  veh[0].m_max = 500.0f;  // weak link at 2 x 500 x g = 9807 N
  const struct {
    float stretch;
    int   inprog;
  } cases[] = {{19.0f, 1}, {21.0f, 0}};  // 500 kg x m
  for (const auto& c : cases) {
    stg.win_inprog = 1;
    stg.win_len    = 900.0f;
    fms.ramp_up    = 0.0f;
    flt[0].V_msc   = 0.0f;
    line_at(900.0f + c.stretch, 20.0f);
    totals_zero();
    tow_winch_and_sling();
    EXPECT_EQ(stg.win_inprog, c.inprog) << c.stretch;
  }
}

TEST_F(Lines, LineAnglesComeFromTheForceAndStayWithoutAnAxialPart) {
  stg.tow_inprog = 1;
  flt[1].V_msc   = 0.0f;
  line_at(65.0f, 20.0f);
  tow_winch_and_sling();
  EXPECT_NEAR(env.tow_line_alph, -20.0f, 1e-3) << "atan(up / aft), the force pulling forward";
  EXPECT_NEAR(env.tow_line_beta, 0.0f, 1e-3);
  // Straight up: no axial component; the angles stay.
  line_at(65.0f, 90.0f);
  env.tow_line[1][2] = 0.0f;
  tow_winch_and_sling();
  EXPECT_NEAR(env.tow_line_alph, -20.0f, 1e-3);
}

TEST_F(Lines, SlungLoadRestsAtHalfItsSizeAndSlidesToAStop) {
  veh[0].jett_is_slung = 1;
  flt_struct& f        = flt[0];
  f.m_jettison         = 2000.0f * con.lbstokgs;
  f.jett_len           = 12.0f;
  f.terrain_y_cg       = 100.0f;
  // The aircraft hovers 8 m over the load: the sling hangs slack.
  for (int k = 0; k < 3; k++) env.jet_line[0][k] = 0.0f;
  env.jet_line[0][1] = 108.0f;
  env.jet_line[1][0] = 0.0f, env.jet_line[1][1] = 100.0f, env.jet_line[1][2] = 0.0f;
  env.jet_vel[0] = 3.0f, env.jet_vel[1] = -1.0f, env.jet_vel[2] = 0.0f;
  for (int i = 0; i < 300; i++) {
    totals_zero();
    tow_winch_and_sling();
    for (int k = 0; k < 3; k++) env.jet_line[1][k] += env.jet_vel[k] * mnw.prd_FM;  // as the aircraft step moves it
    ASSERT_GE(env.jet_vel[0], -1e-3f) << "friction never drives it backward, step " << i;
  }
  EXPECT_NEAR(f.jett_size, std::sqrt(1.5f), 1e-4) << "2000 lb: 1.22 m across";
  EXPECT_NEAR(env.jet_line[1][1], 100.0f + 0.5f * std::sqrt(1.5f), 0.02f);
  EXPECT_NEAR(env.jet_vel[0], 0.0f, 0.01f);
  EXPECT_NEAR(prop_force(), 1.0f, 1e-3) << "slack: 1 N";
  // Off: the line length is forgotten.
  f.m_jettison = 0.0f;
  tow_winch_and_sling();
  EXPECT_EQ(fms.prev_len, 0.0f);
}

TEST_F(Lines, SlungLoadLineCarriesAtMostFiveG) {
  veh[0].jett_is_slung = 1;
  flt_struct& f        = flt[0];
  f.m_jettison         = 1000.0f;
  f.jett_len           = 10.0f;
  f.terrain_y_cg       = -1000.0f;
  env.jet_line[0][1] = 0.0f;
  env.jet_line[1][1] = -20.0f;  // 10 m stretched
  tow_winch_and_sling();
  EXPECT_NEAR(prop_force(), 5.0f * 1000.0f * con.g, 1.0f);
  EXPECT_LT(f.fnrml_prop_acf, 0.0f) << "pulls the aircraft down";
  // The load: pulled up at 5 g, falling at 1 g: 4 g up after one step.
  EXPECT_NEAR(env.jet_vel[1], 4.0f * con.g * mnw.prd_FM, 0.02f);
}

TEST_F(Lines, ArrestingWireSetsTheAxialTotal) {
  stg.wired      = 1;
  stg.trap_accel = 20.0f;
  flt[0].sin_alph = 0.1f, flt[0].sin_beta = -0.05f;
  totals_zero();
  flt[0].faxil_aero_acf = -123.0f;
  wire_and_catapult();
  EXPECT_FLOAT_EQ(flt[0].faxil_aero_acf, 500.0f * 20.0f);
  EXPECT_FLOAT_EQ(flt[0].M, -3.0f * 500.0f * 20.0f * 0.1f);
  EXPECT_FLOAT_EQ(flt[0].N, 3.0f * 500.0f * 20.0f * 0.05f);
}

TEST_F(Lines, CatapultEndsAsTheStrokeTimePassesAndRestartsRatesAfterAPause) {
  veh[0].Vso_kts = 100.0f;
  const float T  = 2.0f * std::sqrt(8475.55957f) / (1.5f * 100.0f * con.ktstomsc);
  ASSERT_NEAR(T, 2.386f, 0.001f);
  stg.cat_inprog = 1;
  for (const float f : {0.999f, 1.001f}) {
    stg.cat_inprog     = 1;
    stg.cat_start_time = mnw.totl_time - f * T;
    totals_zero();
    wire_and_catapult();
    EXPECT_EQ(stg.cat_inprog, f < 1.0f ? 1 : 0);
    EXPECT_EQ(flt[0].faxil_gear_acf != 0.0f, f < 1.0f);
  }
  // Waiting, the shuttle holds the start of the track: the nose gear 60 m
  // ahead of and 12.5 m left of a level carrier heading north.
  stg.cat_inprog = 0, stg.cat_waiting = 1;
  flt[0].dob_x = -12.5, flt[0].dob_y = 21.0, flt[0].dob_z = -60.0 + 1.0;  // 1 m behind it
  fms.t_acf_old = mnw.totl_time - 2.0f;                                  // a pause: no rate terms
  totals_zero();
  wire_and_catapult();
  EXPECT_NEAR(flt[0].faxil_gear_acf, -500.0f, 1e-2) << "1 m ahead x 500 kg";
  EXPECT_EQ(stg.cat_start_time, mnw.totl_time);
  // The next sub-step, 0.01 s on and 0.1 m nearer: the rate term counts.
  mnw.totl_time += 0.01f;
  flt[0].dob_z -= 0.1;
  totals_zero();
  wire_and_catapult();
  EXPECT_NEAR(flt[0].faxil_gear_acf, (-0.9f + 0.1f * (0.1f / 0.01f)) * 500.0f, 0.5f);
  // Pushed up: the shuttle holds the aircraft down, never lifts it.
  flt[0].dob_y = 20.0;
  totals_zero();
  wire_and_catapult();
  EXPECT_EQ(flt[0].fnrml_gear_acf, 0.0f);
  flt[0].dob_y = 22.0;
  fms.t_acf_old = mnw.totl_time - 2.0f;
  totals_zero();
  wire_and_catapult();
  EXPECT_NEAR(flt[0].fnrml_gear_acf, -5.0f * 500.0f, 0.5f);
}

// The catapult's pull on a free mass, flown frame by frame as the sub-step
// flies it (0.02-s frames of two 0.01-s sub-steps, the clock advanced once a
// frame): 1 m/s^2 per metre of offset and 0.1 s of rate damping make a
// spring of one radian a second damped at 5 %. From rest the aircraft swings
// about the target, which runs the 92.06 m track at 92.06 / T, as the closed
// form of that spring says: e = x - target, e'' + 0.1 e' + e = 0, e(0) = 0,
// e'(0) = -V. A stroke shorter than half a period (T < pi s, Vso above
// 76 kt) ends with the aircraft still behind the target and faster than it;
// the trainer's (5.97 s, about one period) ends with it slower, having
// overrun the target and been pulled back; the along-track speed settles on
// the target's only over a minute (the swing's envelope e^(-0.05 t)).
TEST_F(Lines, CatapultPullIsALightlyDampedSpringAboutTheTarget) {
  const struct {
    float Vso_kts;
    float end_v_over_V;  // the closed form's along-track speed at T over the target's
  } cases[] = {{100.0f, 1.67f}, {40.0f, 0.28f}, {4.0f, 1.05f}};
  const float track_m = std::sqrt(8475.55957f);
  // Heading along the track of a carrier heading north: 3.4 m right over 92 m.
  const float psi_deg = std::atan2(3.4f, 92.0f) / kLnDeg;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Vso " << c.Vso_kts << " kt");
    SetUp();
    veh[0].Vso_kts = c.Vso_kts;
    flt_struct& f  = flt[0];
    f.psi = psi_deg, f.sin_psi = std::sin(psi_deg * kLnDeg), f.cos_psi = std::cos(psi_deg * kLnDeg);
    f.dob_x = -12.5, f.dob_y = 21.0, f.dob_z = -60.0;  // the hook (no gear: the centre of gravity) at the start
    f.vx = f.vy = f.vz = 0.0f;
    const float T = 2.0f * track_m / (1.5f * c.Vso_kts * con.ktstomsc);
    const float V = track_m / T;
    stg.cat_inprog     = 1;
    stg.cat_start_time = mnw.totl_time;
    fms.t_acf_old      = mnw.totl_time - 2.0f;  // no rate term at the first sub-step
    const float zeta = 0.05f, wd = std::sqrt(1.0f - zeta * zeta);
    auto closed_v = [&](float t) {  // along-track speed of the closed form
      return V - V * std::exp(-zeta * t) * (std::cos(wd * t) - zeta / wd * std::sin(wd * t));
    };
    float t = 0.0f, v_along = 0.0f, worst = 0.0f, max_off = 0.0f, max_off_closed = 0.0f;
    const double x0 = f.dob_x, z0 = f.dob_z;
    mnw.prd_FM = 0.01f;
    while (stg.cat_inprog) {
      mnw.totl_time += 0.02f;
      for (int sub = 0; sub < 2 && stg.cat_inprog; sub++) {
        totals_zero();
        wire_and_catapult();
        float ax, ay, az;
        any_to_wrl(f.fside_gear_acf / f.m_total, f.fnrml_gear_acf / f.m_total, f.faxil_gear_acf / f.m_total, &ax, &ay,
                   &az, f.sin_psi, f.cos_psi, 0.0f, 1.0f, 0.0f, 1.0f);
        f.vx += ax * 0.01f, f.vz += az * 0.01f;  // the deck carries the weight
        f.dob_x += f.vx * 0.01f, f.dob_z += f.vz * 0.01f;
      }
      if (!stg.cat_inprog) break;
      t                = mnw.totl_time - stg.cat_start_time;
      v_along          = f.vx * f.sin_psi - f.vz * f.cos_psi;
      const float at_m = (float)((f.dob_x - x0) * f.sin_psi - (f.dob_z - z0) * f.cos_psi);
      worst            = std::max(worst, std::fabs(v_along - closed_v(t)));
      max_off          = std::max(max_off, std::fabs(std::min(t / T, 1.0f) * track_m - at_m));
      max_off_closed   = std::max(max_off_closed, V / wd * std::exp(-zeta * t) * std::fabs(std::sin(wd * t)));
    }
    EXPECT_NEAR(t, T, 0.03f) << "the launch ends as the stroke time passes";
    EXPECT_LT(worst, 0.02f * V) << "the pull follows the closed-form spring all the stroke";
    EXPECT_NEAR(max_off, max_off_closed, 0.02f * max_off_closed + 0.05f);
    EXPECT_NEAR(v_along / V, c.end_v_over_V, 0.06f) << v_along << " m/s at the end against the target's " << V;
    EXPECT_NEAR(closed_v(T) / V, c.end_v_over_V, 0.05f);
  }
  stg.cat_inprog = 0;
}

TEST_F(Lines, CatapultWithoutAStallSpeedEndsAtOnce) {
  veh[0].Vso_kts  = 0.0f;
  stg.cat_waiting = 1;
  StreamCapture log(xer);
  totals_zero();
  wire_and_catapult();
  EXPECT_EQ(stg.cat_waiting + stg.cat_inprog, 0);
  EXPECT_NE(log.text().find("catapult: Vso_kts 0"), std::string::npos) << log.text();
  EXPECT_EQ(flt[0].faxil_gear_acf, 0.0f);
}

TEST_F(Lines, WakeBumpsOnlyInTheWakeAndInTheAir) {
  const struct {
    float alph, beta;
    int   on_ground, tow;
    bool  bumps;
  } cases[] = {{0, 0, 0, 1, true},  {3.9f, -3.9f, 0, 1, true}, {4.1f, 0, 0, 1, false},
               {0, 4.1f, 0, 1, false}, {0, 0, 1, 1, false},   {0, 0, 0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.alph << " " << c.beta << " " << c.on_ground << " " << c.tow);
    fms.btime1 = fms.btime2 = fms.btime3 = 0.0f;
    flt[0].Pdot = flt[0].Qdot = flt[0].Rdot = 0.0f;
    env.tow_line_alph = c.alph, env.tow_line_beta = c.beta;
    flt[0].onground_all = c.on_ground;
    stg.tow_inprog      = c.tow;
    // Draws 0: each phase steps by dt, each amplitude is 50 deg/s^2.
    SYS_test_rand_script({0, 0, 0, 0, 0, 0});
    tow_wake_bumps();
    const float b = std::sin(10.0f * mnw.prd_FM) * 50.0f;
    EXPECT_NEAR(flt[0].Pdot, c.bumps ? b : 0.0f, 1e-4);
    EXPECT_NEAR(flt[0].Qdot, c.bumps ? b : 0.0f, 1e-4);
    EXPECT_NEAR(flt[0].Rdot, c.bumps ? b : 0.0f, 1e-4);
  }
  // The phases stay within one turn.
  stg.tow_inprog = 1, flt[0].onground_all = 0;
  env.tow_line_alph = env.tow_line_beta = 0.0f;
  for (int i = 0; i < 2000; i++) tow_wake_bumps();
  for (float p : {fms.btime1, fms.btime2, fms.btime3}) EXPECT_TRUE(p >= 0.0f && p < con.pim2) << p;
}

// Degenerate and random states: a line of no length, no mass, no stall
// speed, no time step, all at once: every total stays finite and the
// sub-step logs nothing.
TEST_F(Lines, DegenerateStatesStayFinite) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-100.0f, 100.0f);
  for (int i = 0; i < 500; i++) {
    SetUp();
    some_mass(i % 3 == 0 ? 0.0f : 800.0f);
    fly(i % 5 == 0 ? 0.0f : 40.0f, u(rng) * 0.1f, 0.0f);
    flt_struct& f = flt[0];
    f.m_total     = i % 3 == 0 ? 0.0f : 800.0f;
    stg.tow_inprog  = i % 2;
    stg.win_inprog  = (i / 2) % 2;
    stg.cat_inprog  = (i / 4) % 2;
    stg.wired       = (i / 8) % 2;
    stg.trap_accel  = u(rng);
    stg.win_len     = 950.0f;
    veh[0].Vso_kts  = i % 7 == 0 ? 0.0f : 50.0f;
    veh[0].jett_is_slung = 1;
    f.m_jettison    = i % 11 == 0 ? 0.0f : 500.0f;
    f.jett_len      = 12.0f;
    mnw.prd_FM      = i % 13 == 0 ? 0.0f : 0.01f;
    for (int k = 0; k < 3; k++) {
      // Every other case: both ends at one point (a line of no length).
      env.tow_line[0][k] = env.jet_line[0][k] = u(rng);
      env.tow_line[1][k] = i % 2 ? env.tow_line[0][k] : u(rng);
      env.jet_line[1][k] = i % 2 ? env.jet_line[0][k] : u(rng);
      env.jet_vel[k]     = u(rng);
    }
    StreamCapture log(xer);
    set_vel_flight(0);
    EXPECT_EQ(log.text().find("lines left"), std::string::npos) << i << log.text();
    EXPECT_EQ(log.text().find("wire and catapult left"), std::string::npos) << i << log.text();
    for (float x : {f.faxil_prop_acf, f.fnrml_prop_acf, f.fside_prop_acf, f.faxil_gear_acf, f.L, f.M, f.N,
                    env.jet_vel[0], env.jet_vel[1], env.jet_vel[2], env.tow_line_alph, f.jett_size})
      ASSERT_TRUE(std::isfinite(x)) << i;
  }
  // NaN in a line end: nothing worse than a dropped total (no crash, the
  // sanitizers stay quiet).
  SetUp();
  some_mass();
  stg.tow_inprog     = 1;
  env.tow_line[1][0] = std::numeric_limits<float>::quiet_NaN();
  set_vel_flight(0);
  EXPECT_TRUE(std::isfinite(flt[0].faxil_prop_acf));
}

}  // namespace
