// The drive train: lift fans from the jets' spool, the clutch, a common shaft, separate shafts
// with the rotor brake, the reaction of the driving torque, and designs with a zero inertia or
// gear ratio. Blade sets have no elements here, so the discs add no forces of their own.

#include <gtest/gtest.h>

#include <cmath>

#include "propel_test_support.h"

namespace {

using namespace flight_test;

class Drive : public PropelTest {
protected:
  // Engine e drives propeller e: piston, gear 1, the given propeller inertia, no engine inertia
  // (its speed stays where the test puts it), no transmission loss.
  static void shaft(int e, float mi_prop, float gear = 1.0f) {
    piston(e);
    veh[0].num_engines = veh[0].num_thrustpoints = std::max(veh[0].num_engines, e + 1);
    veh[0].trans_loss                            = 0.0f;
    veh[0].engn[e].prop_gear_rat                 = gear;
    veh[0].engn[e].mi_prop_rpm                   = mi_prop;
    veh[0].engn[e].prop_dir                      = 1.0f;
  }
};

TEST_F(Drive, LiftFansTurnWithTheJetsSpool) {
  const struct {
    int   jets;
    float vector_deg, speed;
  } cases[] = {
      {0, 90, 0.0f},                             // no jets: the fan stands
      {2, 90, 70.0f},                            // mean N1 of 80 and 60, des_rpm 100
      {2, 30, 70.0f * std::pow(0.5f, 0.25f)},    // sine 0.5
      {2, -30, -70.0f * std::pow(0.5f, 0.25f)},  // backwards
      {2, 0, 0.0f},                              // sine exactly 0
  };
  for (const auto& c : cases) {
    fresh();
    veh_struct& v      = veh[0];
    v.num_engines      = 2;
    v.num_thrustpoints = 3;
    for (int e = 0; e < 2; e++) v.engn[e].engn_type = c.jets ? 4 : 3;
    flt[0].engn[0].N1               = 80.0f;
    flt[0].engn[1].N1               = 60.0f;
    flt[0].engn[1].vert_disc_vector = c.vector_deg;  // the last jet is the reference
    flt[0].engn[0].vert_disc_vector = c.vector_deg;
    v.engn[2].prop_type             = 6;
    v.engn[2].des_rpm_prp           = 100.0f;
    flt[0].engn[2].drag_TRQ         = 40.0f;
    do_all_props();
    const flt_engn_struct& fan = flt[0].engn[2];
    EXPECT_NEAR(fan.tacrad_PROP, c.speed, 1e-3f) << c.jets << " " << c.vector_deg;
    EXPECT_NEAR(fan.tacrad_ENGN, c.speed, 1e-3f);
    EXPECT_NEAR(flt[0].lift_fan_total_power, 40.0f * c.speed, 0.05f);
  }
}

TEST_F(Drive, CommonShaftSetsEveryPropellerToTheShaftSpeed) {
  shaft(0, 10.0f, 1.0f);
  veh_struct& v           = veh[0];
  v.linked_prop_EQ        = 1;
  v.num_thrustpoints      = 2;  // point 1 is driven, without an engine
  v.engn[1].prop_gear_rat = 2.0f;
  v.engn[1].mi_prop_rpm   = 20.0f;
  flt_struct& f           = flt[0];
  f.engn[0].tacrad_PROP   = 100.0f;
  f.engn[0].tacrad_ENGN   = 100.0f;  // engine and shaft at the same speed: the clutch passes TRQ
  f.engn[1].tacrad_PROP   = 37.0f;   // off the shaft: pulled onto it
  f.engn[0].TRQ_nm        = 300.0f;
  f.engn[0].drag_TRQ      = 50.0f;
  f.engn[1].drag_TRQ      = 20.0f;
  do_all_props();
  const float mi    = 0.01f + 10.0f + 20.0f / 4.0f;
  const float omega = 100.0f + (300.0f - (50.0f + 20.0f / 2.0f)) / mi * 0.01f;
  EXPECT_NEAR(f.engn[0].tacrad_PROP, omega, 1e-3f);
  EXPECT_NEAR(f.engn[1].tacrad_PROP, omega / 2.0f, 1e-3f);
}

// An autogyro's rotor on the common shaft is pre-rotated by a limited share of the engine's
// torque, not pulled onto the shaft.
TEST_F(Drive, PreRotationOnTheCommonShaft) {
  const struct {
    int   on, level;
    float k;
  } cases[] = {{0, 0, 0.0f}, {1, 0, 0.5f}, {1, 1, 1.5f}};
  for (const auto& c : cases) {
    fresh();
    shaft(0, 10.0f);
    veh_struct& v           = veh[0];
    v.linked_prop_EQ        = 1;
    v.has_pre_rotate        = 1;
    v.num_thrustpoints      = 2;
    v.engn[1].prop_type     = 3;
    v.engn[1].prop_gear_rat = 1.0f;
    v.engn[1].mi_prop_rpm   = 100.0f;
    stg.pre_rotating        = c.on;
    stg.pre_rotate_level    = c.level;
    flt_struct& f           = flt[0];
    f.engn[0].tacrad_PROP = f.engn[0].tacrad_ENGN = 100.0f;
    f.engn[1].tacrad_PROP                         = 20.0f;  // far below the shaft: the limit holds
    do_all_props();
    EXPECT_NEAR(f.engn[1].omegadot_PROP, v.trq_max_eng * c.k / 100.0f, 1e-3f) << c.on << " " << c.level;
  }
}

TEST_F(Drive, ClutchSwitchTakesFiftySeconds) {
  shaft(0, 10.0f);
  veh[0].engn[0].prop_clutch_EQ = 1;
  veh[0].has_clutch_switch      = 1;
  stg.clutch_rat[0]             = 0.0f;
  flt_engn_struct& fe           = flt[0].engn[0];
  fe.TRQ_nm                     = 10.0f * veh[0].trq_max_eng;  // more than any clutch passes
  fe.tacrad_ENGN                = 100.0f;
  const float T                 = veh[0].trq_max_eng;
  for (int i = 0; i < 2500; i++) get_clutch_TRQ(0, 100.0f);
  EXPECT_NEAR(stg.clutch_rat[0], 0.5f, 1e-3f);
  const float passed = get_clutch_TRQ(0, 100.0f);  // moves the clutch one step further first
  EXPECT_NEAR(passed, 1.5f * T * stg.clutch_rat[0], 1e-2f);
  for (int i = 0; i < 2600; i++) get_clutch_TRQ(0, 100.0f);
  EXPECT_EQ(stg.clutch_rat[0], 1.0f);
  stg.clutch_trq_engag = 0;
  for (int i = 0; i < 500; i++) get_clutch_TRQ(0, 100.0f);
  EXPECT_NEAR(stg.clutch_rat[0], 0.9f, 1e-3f);
}

TEST_F(Drive, ClutchWithoutSwitchEngagesAboveTwiceIdle) {
  shaft(0, 10.0f);
  veh[0].engn[0].prop_clutch_EQ = 1;
  stg.clutch_trq_engag          = 0;
  flt_engn_struct& fe           = flt[0].engn[0];
  fe.TRQ_nm                     = 100.0f;
  fe.tacrad_ENGN                = 130.0f;  // below 2 x 70
  EXPECT_EQ(get_clutch_TRQ(0, 130.0f), 0.0f);
  fe.tacrad_ENGN = 150.0f;
  EXPECT_FLOAT_EQ(get_clutch_TRQ(0, 150.0f), 100.0f);
}

TEST_F(Drive, RotorBrakeOnSeparateShaftsBrakesEachRotorOnce) {
  shaft(0, 10.0f);
  shaft(1, 20.0f, 2.0f);
  stg.rotor_brake = 1;
  flt_struct& f   = flt[0];
  for (int e = 0; e < 2; e++) {
    f.engn[e].tacrad_PROP = 5.0f;
    f.engn[e].tacrad_ENGN = 5.0f * veh[0].engn[e].prop_gear_rat;  // the clutch passes nothing
    f.engn[e].TRQ_nm      = 0.0f;
  }
  do_all_props();
  const float T = veh[0].trq_max_eng;
  EXPECT_NEAR(f.engn[0].omegadot_PROP, -T * 1.0f / 10.0f, 1e-3f);
  EXPECT_NEAR(f.engn[1].omegadot_PROP, -T * 2.0f / 20.0f, 1e-3f);
}

TEST_F(Drive, ReactionOfTheDrivingTorque) {
  const struct {
    float dir, V;
    float L, N;
  } cases[] = {{1, 0, -200, 0}, {-1, 0, 200, 0}, {1, 90, 0, 200}};
  for (const auto& c : cases) {
    fresh();
    shaft(0, 10.0f);
    veh[0].engn[0].prop_dir = c.dir;
    flt_engn_struct& fe     = flt[0].engn[0];
    fe.vert_disc_cyclic     = c.V;
    fe.tacrad_PROP = fe.tacrad_ENGN = 100.0f;
    fe.TRQ_nm                       = 200.0f;
    do_all_props();
    EXPECT_NEAR(flt[0].L, c.L, 1e-3f) << c.dir << " " << c.V;
    EXPECT_NEAR(flt[0].N, c.N, 1e-3f);
    EXPECT_NEAR(flt[0].M, 0.0f, 1e-3f);
  }
}

// No inertia or gear ratio on a driven point: the speeds that would divide by them stay put.
TEST_F(Drive, ZeroInertiaOrGearLeavesSpeedsUnchanged) {
  shaft(0, 0.0f);
  veh[0].inertia_rat_prop = 0.0f;
  flt_engn_struct& fe     = flt[0].engn[0];
  fe.tacrad_PROP          = 50.0f;
  fe.tacrad_ENGN          = 60.0f;
  fe.TRQ_nm               = 100.0f;
  do_all_props();
  EXPECT_EQ(fe.tacrad_PROP, 50.0f);
  EXPECT_EQ(fe.tacrad_ENGN, 60.0f);

  fresh();
  shaft(0, 10.0f);
  veh[0].linked_prop_EQ        = 1;
  veh[0].num_thrustpoints      = 2;
  veh[0].engn[1].prop_gear_rat = 0.0f;
  veh[0].engn[1].mi_prop_rpm   = 5.0f;
  flt[0].engn[1].tacrad_PROP   = 30.0f;
  do_all_props();
  EXPECT_TRUE(std::isfinite(flt[0].engn[0].tacrad_PROP));
  EXPECT_EQ(flt[0].engn[1].tacrad_PROP, 30.0f);
}

}  // namespace
