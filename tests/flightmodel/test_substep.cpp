// One sub-step of the user's aircraft: mass and inertia, accelerations, the
// stability augmentation, a carried aircraft, damping, the predictor and the
// guards against a design without mass or a source gone non-finite.
// Expected values are hand arithmetic on point masses.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "flight_test_support.h"
#include "flightmodel/FLTCALC.h"

namespace {

using namespace flight_test;

class SubStep : public ::testing::Test {
protected:
  void SetUp() override { reset_flight_records(); }
  void TearDown() override { reset_flight_records(); }
};

TEST_F(SubStep, ZeroForcesLeaveOnlyGravity) {
  some_mass();
  flt[0].dob_y = 1500;  // straight above the origin of the local frame
  set_vel_flight(0);
  const flt_struct& f = flt[0];
  EXPECT_EQ(f.ax, 0.0f);
  EXPECT_FLOAT_EQ(f.ay, -G_LCL);
  EXPECT_EQ(f.az, 0.0f);
  EXPECT_EQ(f.g_total, 0.0f);
  EXPECT_EQ(f.g_nrml, 0.0f);
  // One step of free fall.
  EXPECT_FLOAT_EQ(f.vy, -G_LCL * 0.01f);
}

// Away from the local frame's origin gravity points at the planet's centre,
// not straight down the frame's y axis. 100 km east, 1500 m up and 50 km
// north of the origin, with a planet radius of 6,378,145 m, the centre lies
// along (-100000, -6379645, 50000), r = 6,380,624.6 m:
// g (x, y, z) = 9.8 / r x that = (-0.153590, -9.798495, +0.076795) m/s^2.
TEST_F(SubStep, GravityAwayFromTheOriginPointsAtThePlanetsCentre) {
  some_mass();
  flt[0].dob_x = 100000;
  flt[0].dob_y = 1500;
  flt[0].dob_z = -50000;
  set_vel_flight(0);
  const flt_struct& f = flt[0];
  EXPECT_NEAR(f.ax, -0.153590f, 2e-6f);
  EXPECT_NEAR(f.ay, -9.798495f, 1e-5f);
  EXPECT_NEAR(f.az, 0.076795f, 2e-6f);
}

// The wind-axis rule, one force at a time and all at once: drag along the
// relative wind, side force and lift, turned into aircraft axes by the
// angle of attack and the sideslip. Expected values by hand with
// sin 30 = cos 60 = 0.5 and cos 30 = sin 60 = 0.8660254.
TEST_F(SubStep, WindAxisForcesIntoAircraftAxes) {
  constexpr float S30 = 0.5f, C30 = 0.8660254f;
  const struct {
    const char* what;
    float       sin_a, cos_a, sin_b, cos_b;
    float       D, S, Lf;
    float       nrml, side, axil;
  } cases[] = {
      {"drag in sideslip has a side part", 0, 1, S30, C30, 100, 0, 0, 0, 50, 86.60254f},
      {"drag at an angle of attack has a normal part", S30, C30, 0, 1, 100, 0, 0, 50, 0, 86.60254f},
      {"lift at an angle of attack leans forward", S30, C30, 0, 1, 0, 0, 100, 86.60254f, 0, -50},
      {"side force in sideslip pulls forward", 0, 1, S30, C30, 0, 100, 0, 0, 86.60254f, -50},
      // alpha 30, beta 60: nrml = 100 x 0.5 + 200 x 0.8660254; side = 100 x
      // 0.8660254 + 40 x 0.5; axil = (86.60254 - 100) x 0.5 - 40 x 0.8660254.
      {"all three", S30, C30, C30, S30, 100, 40, 200, 223.20508f, 106.60254f, -41.33975f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_flight_records();
    flt_struct& f = flt[0];
    f.sin_alph = c.sin_a, f.cos_alph = c.cos_a, f.sin_beta = c.sin_b, f.cos_beta = c.cos_b;
    add_wind_axis_force(c.D, c.S, c.Lf, 0, 0, 0);
    EXPECT_NEAR(f.fnrml_aero_acf, c.nrml, 1e-3f);
    EXPECT_NEAR(f.fside_aero_acf, c.side, 1e-3f);
    EXPECT_NEAR(f.faxil_aero_acf, c.axil, 1e-3f);
  }
}

// A fuel tank off the centre of gravity under the previous sub-step's load
// factors: its moments, and the angular accelerations they give.
TEST_F(SubStep, OffsetMassMomentsAndAngularAccelerations) {
  some_mass(1000);
  veh[0].num_tanks      = 1;
  veh[0].tank_xyz[0][0] = 1;
  veh[0].tank_xyz[0][1] = 0.5f;
  veh[0].tank_xyz[0][2] = 2;
  flt[0].m_fuel[0]      = 100;
  flt[0].g_nrml         = 1;
  flt[0].g_axil         = 0.5f;
  flt[0].g_side         = 0.2f;
  flt[0].phi            = 30;  // the augmentation clamps it to 10
  flt[0].the            = -4;
  flt[0].P              = 2;
  flt[0].Q              = 3;
  flt[0].R              = 4;
  set_vel_flight(0);
  const flt_struct& f  = flt[0];
  const float       gm = con.g * 100;
  EXPECT_NEAR(f.L, gm * (1 * 1 - 0.2f * 0.5f), 1e-2);
  EXPECT_NEAR(f.M, gm * (1 * 2 - 0.5f * 0.5f), 1e-2);
  EXPECT_NEAR(f.N, gm * (0.2f * 2 - 0.5f * 1), 1e-2);
  EXPECT_FLOAT_EQ(f.m_total, 1100);
  EXPECT_FLOAT_EQ(f.Jxx_total, 2 * 1000 + 100 * (0.25f + 4));
  EXPECT_FLOAT_EQ(f.Jyy_total, 3 * 1000 + 100 * (1 + 4));
  EXPECT_FLOAT_EQ(f.Jzz_total, 1.5f * 1000 + 100 * (1 + 0.25f));
  // No augmentation: exactly the moments over the inertias, in degrees.
  EXPECT_EQ(f.Pdot, f.L / f.Jzz_total * con.radtodeg);
  EXPECT_EQ(f.Qdot, f.M / f.Jxx_total * con.radtodeg);
  EXPECT_EQ(f.Rdot, f.N / f.Jyy_total * con.radtodeg);
  EXPECT_FLOAT_EQ(f.P, 2 + f.Pdot * 0.01f);
  EXPECT_FLOAT_EQ(f.Prad, f.P * con.degtorad);

  // With it, each axis is held back by its own rule.
  reset_flight_records();
  some_mass(1000);
  flt[0].phi      = 30;
  flt[0].the      = -4;
  flt[0].P        = 2;
  flt[0].Q        = 3;
  flt[0].R        = 4;
  mnw.damp_rat[0] = 0.5f;   // pitch
  mnw.damp_rat[1] = 0.25f;  // roll
  mnw.damp_rat[2] = 2;      // yaw
  set_vel_flight(0);
  EXPECT_FLOAT_EQ(flt[0].Pdot, -(4 * 10 + 2) * 0.25f);
  EXPECT_FLOAT_EQ(flt[0].Qdot, -(6 * -4 + 3) * 0.5f);
  EXPECT_FLOAT_EQ(flt[0].Rdot, -2 * 4);
}

struct MassCase {
  const char*           what;
  std::function<void()> set;
  float                 m_total;
};

TEST_F(SubStep, MassBuildUp) {
  const MassCase cases[] = {
      {"empty only", [] {}, 1000},
      {"ice on the frame", [] { flt[0].frame_ice = 0.1f; }, 1100},
      {"payload", [] { flt[0].m_fixed = 250; }, 1250},
      {"attached jettison load", [] { flt[0].m_jettison = 200; }, 1200},
      {"slung jettison load hangs on its line",
       [] {
         flt[0].m_jettison    = 200;
         veh[0].jett_is_slung = 1;
       },
       1000},
      {"JATO propellant: 10 s of 1000 N at 0.5 per hour",
       [] {
         flt[0].jato_left   = 10;
         veh[0].jato_thrust = 1000;
         veh[0].jato_sfc    = 0.5f;
       },
       1000 + 10 * 1000 * 0.5f / 3600 / 9.79827881f},
      {"separated engine",
       [] {
         veh[0].num_thrustpoints   = 2;
         veh[0].engn[1].engn_mass  = 150;
         flt[0].fail_stat[416 + 1] = FAIL_STAT_FAILED;
       },
       850},
      {"separated engine beyond the thrust points counts",
       [] {
         veh[0].num_thrustpoints   = 1;
         veh[0].engn[1].engn_mass  = 150;
         flt[0].fail_stat[416 + 1] = FAIL_STAT_FAILED;
       },
       1000},
      {"weapon hanging",
       [] {
         TEXT_copy(veh[0].watt[3].watt_name, "bomb.wpn");
         veh[0].wpn[3].type                  = 5;
         veh[0].wpn[3].added_mass            = 10;
         veh[0].wpn[3].total_weapon_mass_now = 90;
       },
       1100},
      {"weapon flying free keeps only its added mass",
       [] {
         TEXT_copy(veh[0].watt[3].watt_name, "bomb.wpn");
         veh[0].wpn[3].type                  = 5;
         veh[0].wpn[3].added_mass            = 10;
         veh[0].wpn[3].total_weapon_mass_now = 90;
         veh[0].wpn[3].free_flyer            = 1;
         veh[0].wpn[3].action_mode           = 2;
       },
       1010},
      {"attachment without a weapon name adds nothing",
       [] {
         veh[0].wpn[3].type       = 5;
         veh[0].wpn[3].added_mass = 10;
       },
       1000},
  };
  for (const MassCase& c : cases) {
    reset_flight_records();
    some_mass(1000);
    c.set();
    set_vel_flight(0);
    EXPECT_NEAR(flt[0].m_total, c.m_total, 1e-3) << c.what;
  }
}

TEST_F(SubStep, CarriedAircraftTakesTheCarriersVelocities) {
  some_mass();
  veh[0].num_tanks      = 1;
  veh[0].tank_xyz[0][0] = 3;
  flt[0].m_fuel[0]      = 100;
  flt[0].g_nrml         = 1;  // a rolling moment from the offset tank
  flt[0].P              = 5;
  flt[0].Qrad           = 1;
  flt[1].vx             = 11;
  flt[1].vy             = -2;
  flt[1].vz             = -70;
  stg.car_inprog        = 1;
  set_vel_flight(1);
  const flt_struct& f = flt[0];
  EXPECT_EQ(f.vx, 11);
  EXPECT_EQ(f.vy, -2);
  EXPECT_EQ(f.vz, -70);
  for (float x : {f.P, f.Q, f.R, f.Prad, f.Qrad, f.Rrad, f.Pdot, f.Qdot, f.Rdot, f.ax, f.ay, f.az}) EXPECT_EQ(x, 0.0f);
}

TEST_F(SubStep, CrashAndChuteDamping) {
  const float dt = 0.01f;
  for (float timeout : {150.0f, 100.0f}) {
    reset_flight_records();
    some_mass();
    msc.crash_damp_timeout = timeout;  // the clock stands at 100
    flt[0].vx              = 10;
    flt[0].vz              = -50;
    flt[0].P               = 20;
    set_vel_flight(0);
    const float k = timeout > 100 ? 1 - 5 * dt : 1;
    EXPECT_FLOAT_EQ(flt[0].vx, 10 * k) << timeout;
    EXPECT_FLOAT_EQ(flt[0].vz, -50 * k) << timeout;
    EXPECT_FLOAT_EQ(flt[0].vy, -G_LCL * dt * k) << timeout;
    EXPECT_FLOAT_EQ(flt[0].P, 20 * k) << timeout;
  }
  reset_flight_records();
  some_mass();
  veh[0].chute_area    = 5;
  stg.chute_on         = 1;
  stg.chute_deploy_rat = 0.5f;
  flt[0].R             = 10;
  set_vel_flight(0);
  // The chute opens a little further (0.5 per second) before the damping reads it.
  EXPECT_FLOAT_EQ(flt[0].R, 10 * (1 - dt * (0.5f + 0.5f * dt) * 0.1f));
}

TEST_F(SubStep, PredictorChangesNoForce) {
  some_mass();
  code_wing(8, 5, 1, 5, 0, 0, 0);
  code_wing(9, 5, 1, 5, 0, 0, 0);
  fly(60, 4, 2);
  flt[0].Prad            = 0.1f;
  flt[0].Qrad            = -0.05f;
  flt[0].Rrad            = 0.02f;
  const flt_struct start = flt[0];
  float            got[2][6];
  for (int run = 0; run < 2; run++) {
    flt[0].alpha = start.alpha;  // the same state each time
    flt[0].P     = start.P;
    flt[0].Q     = start.Q;
    flt[0].R     = start.R;
    flt[0].Prad  = start.Prad;
    flt[0].Qrad  = start.Qrad;
    flt[0].Rrad  = start.Rrad;
    flt[0].vx    = start.vx;
    flt[0].vy    = start.vy;
    flt[0].vz    = start.vz;
    flt[0].wing  = start.wing;                // the lift centroids the first run left for the next sub-step
    fms.o_A      = run == 0 ? 0.0f : -30.0f;  // a very different previous sub-step
    fms.o_Q      = run == 0 ? 0.0f : 2.0f;
    set_vel_flight(0);
    const flt_struct& f    = flt[0];
    const float       r[6] = {f.faxil_aero_acf, f.fside_aero_acf, f.fnrml_aero_acf, f.L, f.M, f.N};
    for (int i = 0; i < 6; i++) got[run][i] = r[i];
    EXPECT_FLOAT_EQ(fms.A_use, 4 + 0.75f * (4 - (run == 0 ? 0.0f : -30.0f)));
  }
  EXPECT_NE(got[0][2], 0.0f);
  for (int i = 0; i < 6; i++) EXPECT_EQ(got[0][i], got[1][i]) << i;
}

TEST_F(SubStep, NoMassAndNonFiniteSourcesStayFinite) {
  // A design without mass or inertia.
  code_wing(8, 5, 1, 5, 0, 0, 0);
  fly(60, 5, 0);
  set_vel_flight(0);
  const flt_struct& f = flt[0];
  EXPECT_GT(f.m_total, 0.0f);
  EXPECT_GT(f.Jxx_total, 0.0f);
  for (float x : {f.ax, f.ay, f.az, f.Pdot, f.Qdot, f.Rdot, f.vx, f.vy, f.vz, f.P, f.Q, f.R})
    EXPECT_TRUE(std::isfinite(x));
  EXPECT_EQ(std::fabs(f.g_nrml), 1000.0f);  // held at the limit

  // A wing whose aspect ratio is 0 makes its induced drag NaN: the wing
  // elements' totals are dropped, and the log says so.
  reset_flight_records();
  some_mass();
  code_wing(8, 5, 1, 5, 0, 0, 0);
  veh[0].wing[8].AR = 0;
  fly(60, 5, 0);
  StreamCapture log(xer);
  set_vel_flight(0);
  EXPECT_NE(log.text().find("set_vel_flight: wing elements left "), std::string::npos) << log.text();
  for (float x : {f.faxil_aero_acf, f.fnrml_aero_acf, f.L, f.M, f.N, f.ax, f.ay, f.Pdot}) EXPECT_TRUE(std::isfinite(x));
}

// The same source failing every frame (a NaN in the design stays there):
// the first frame's lines once per aircraft load, then a count a minute,
// not a line a frame. 100 frames a second on a fake clock for 90 s: frames
// 1 to 6000 are counted at 60 s, the rest wait for the next minute.
TEST_F(SubStep, ATotalLeftNotFiniteEveryFrameIsWrittenOnce) {
  reset_flight_records();
  some_mass();
  code_wing(8, 5, 1, 5, 0, 0, 0);
  veh[0].wing[8].AR = 0;
  const float   kept_time = mnw.real_time;
  StreamCapture log(xer);
  mnw.real_time = 0.0f;
  fly(60, 5, 0);
  set_vel_flight(0);
  const std::string first = log.text();
  const int         lines = log.lines();
  ASSERT_GT(lines, 0);
  for (int k = 1; k < 9000; k++) {
    mnw.real_time = k / 100.0f;
    fly(60, 5, 0);
    set_vel_flight(0);
  }
  mnw.real_time       = kept_time;
  const std::string t = log.text();
  ASSERT_EQ(t.substr(0, first.size()), first);
  const std::string rest = t.substr(first.size());
  size_t            n    = 0;
  for (size_t at = 0; (at = rest.find(" not finite: 6000 more times in the last 60 s\n", at)) != std::string::npos; at++) n++;
  EXPECT_EQ(n, (size_t)lines) << rest;
  EXPECT_EQ(log.lines(), 2 * lines) << rest;
}

TEST_F(SubStep, MassDumpLine) {
  some_mass();
  veh[0].num_tanks      = 1;
  veh[0].tank_xyz[0][2] = 2;
  flt[0].m_fuel[0]      = 100;
  flt[0].g_nrml         = 1;
  mnw.cyc_out           = 1;
  StreamCapture dump(cyc);
  set_vel_flight(0);
  const std::string t = dump.text();
  EXPECT_NE(t.find("I am adding mass or the mass shift, adding 0"), std::string::npos) << t;
  const float M = con.g * 100 * 2;
  char        want[200];
  std::snprintf(want, sizeof want,
                "I am adding mass or the fuel, adding 100.00 kg, and changing the moments to:\n\tL=      0.00 N-m, pos "
                "right.\n\tM=%10.2f N-m, pos up.\n\tN=      0.00 N-m, pos right.\n",
                M);
  EXPECT_NE(t.find(want), std::string::npos) << t;
}

}  // namespace

// The force record of every wing slot holds this sub-step's forces only:
// a surface that stops flying, elements no longer flown and a record left
// over from before a reset of the sub-step state all read 0 after the next
// sub-step, while the surfaces that fly carry their forces.
TEST_F(SubStep, ForceRecordsHoldOnlyThisSubStepsForces) {
  constexpr int FAIL_WING = 544;  // + wing slot: the surface has come off
  struct Case {
    const char* what;
    int         live_els;  // elements of slot 8 flown on the second sub-step (0: failed)
    bool        reset_between;
  };
  const Case cases[] = {
      {"the surface flies on", 6, false},
      {"the surface comes off between the sub-steps", 0, false},
      {"the surface is cut from 6 to 3 elements", 3, false},
      {"the sub-step state is reset between the sub-steps", 6, true},
  };
  for (const Case& c : cases) {
    reset_flight_records();
    some_mass();
    code_wing(8, 4, 1.5f, 6, -0.5f, 0, 0);
    fly(50, 4, 0);
    set_vel_flight(0);
    ASSERT_GT(flt[0].wing[8].force_XYZ[0][5][1], 0.0f) << c.what;  // the first sub-step lifts
    // Slot 20 holds no surface: a record left there must not survive.
    flt[0].wing[20].force_XYZ[2][7][1] = 123.0f;
    if (c.reset_between) fms = fm_state_struct{};
    if (c.live_els == 0) flt[0].fail_stat[FAIL_WING + 8] = FAIL_STAT_FAILED;
    if (c.live_els > 0) veh[0].wing[8].els = c.live_els;
    fly(50, 4, 0);
    set_vel_flight(1);
    const flt_wing_struct& fw = flt[0].wing[8];
    for (int el = 0; el < 6; el++) {
      const bool flown = el < c.live_els;
      EXPECT_EQ(fw.force_XYZ[0][el][1] > 0.0f, flown) << c.what << ", element " << el;
    }
    for (int stn = 1; stn < 4; stn++)
      for (int el = 0; el < 10; el++)
        for (int k = 0; k < 3; k++) EXPECT_EQ(fw.force_XYZ[stn][el][k], 0.0f) << c.what;
    // A value written into a slot by hand, outside the sub-step, goes with
    // the reset of the sub-step state.
    if (c.reset_between) EXPECT_EQ(flt[0].wing[20].force_XYZ[2][7][1], 0.0f) << c.what;
  }
}

namespace {

using namespace flight_test;

TEST(SubStepHeap, AllocatesNothingWithoutTheDump) {
  reset_flight_records();
  some_mass();
  code_wing(8, 5, 1, 10, 0, 0, 0);
  code_wing(9, 5, 1, 10, 0, 0, 0);
  fly(60, 4, 2);
  set_vel_flight(0);
  const int64_t before = test_alloc_count();
  if (before < 0) GTEST_SKIP() << "the sanitizer's allocator is not counted";
  set_vel_flight(1);
  EXPECT_EQ(test_alloc_count(), before);
  reset_flight_records();
}

}  // namespace
