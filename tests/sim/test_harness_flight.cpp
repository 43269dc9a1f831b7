// The user's aircraft flown through the harness: control signs, standing
// still with the parking brake, and ten minutes of random controls.

#include <gtest/gtest.h>

#include <cmath>

#include "core/hl_types.h"
#include "platform/sys_platform.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

#define NEED_HARNESS(h) \
  if (!(h).ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the aircraft")

// Each input against the same start without it: the rate it adds after
// half a second has the input's sign.
TEST(HarnessFlight, ControlSigns) {
  FlightHarness h;
  NEED_HARNESS(h);
  struct {
    const char* name;
    float*      yoke;
    float*      rate;  // deg/s
  } cases[] = {{"pitch up raises the nose", &mnw.YK_ptch, &flt[0].Q},
               {"roll right", &mnw.YK_roll, &flt[0].P},
               {"yaw right", &mnw.YK_hdng, &flt[0].R}};
  for (auto& c : cases) {
    float rate[2];
    for (int with = 0; with < 2; with++) {
      h.place(1000.0f, 100.0f);
      h.throttle(0.6f);
      h.frame();
      *c.yoke = with ? 0.5f : 0.0f;
      h.run(0.5f);
      rate[with] = *c.rate;
      *c.yoke    = 0;
    }
    EXPECT_GT(rate[1] - rate[0], 1.0f) << c.name << ": " << rate[0] << " -> " << rate[1];
  }
}

// Static thrust (forward positive) with the brakes on: more with the
// throttle up.
TEST(HarnessFlight, ThrottleRaisesThrust) {
  FlightHarness h;
  NEED_HARNESS(h);
  h.place(0.0f, 0.0f);
  stg.parkbrake = 1;
  h.throttle(0.1f);
  h.run(3.0f);
  const float low = flt[0].engn[0].thrust;
  h.throttle(1.0f);
  h.run(3.0f);
  EXPECT_GT(flt[0].engn[0].thrust, low + 500.0f) << low;
  EXPECT_GT(low, 0.0f);
}

TEST(HarnessFlight, ParkedWithTheBrakeSet) {
  FlightHarness h;
  NEED_HARNESS(h);
  h.place(0.0f, 0.0f);
  stg.parkbrake = 1;
  h.throttle(0.0f);
  for (int e = 0; e < 8; e++) flt[0].engn[e].mixt = 0.0f;  // engine cut: no idle thrust
  h.run(3.0f);  // settle
  const double x = flt[0].dob_x, z = flt[0].dob_z;
  h.run(10.0f);
  EXPECT_NEAR(flt[0].dob_x, x, 0.01);
  EXPECT_NEAR(flt[0].dob_z, z, 0.01);
  EXPECT_LT(flt[0].V_msc, 0.01f);
}

// From the runway start the parking brake holds the aircraft at idle for a
// minute and at 0.3 throttle for 20 s: the thrust stays below the mains'
// grip, 0.5 of their load (about 5.9 kN at rest), which the thrust lightens
// by pitching the aircraft onto its nose wheel. Released, it rolls.
TEST(HarnessFlight, BrakesHoldTheRunUp) {
  FlightHarness h;
  NEED_HARNESS(h);
  h.start_at_xsea(608, 601);
  ASSERT_EQ(stg.parkbrake, 1.0f) << "the runway start sets the parking brake";
  h.throttle(0.0f);
  h.run(2.0f);  // settled on its struts
  struct {
    const char* what;
    float       throttle, seconds, most_m;
  } cases[] = {{"idle, 60 s", 0.0f, 60.0f, 0.01f}, {"0.3 throttle, 20 s", 0.3f, 20.0f, 0.05f}};
  for (const auto& c : cases) {
    const double x = flt[0].dob_x, z = flt[0].dob_z;
    h.throttle(c.throttle);
    h.run(c.seconds);
    const double moved = std::hypot(flt[0].dob_x - x, flt[0].dob_z - z);
    EXPECT_LT(moved, c.most_m) << c.what << ": " << flt[0].engn[0].thrust << " N of thrust";
  }
  const double x = flt[0].dob_x, z = flt[0].dob_z;
  stg.parkbrake = 0;
  h.run(5.0f);
  EXPECT_GT(std::hypot(flt[0].dob_x - x, flt[0].dob_z - z), 5.0) << "released, it rolls";
}

// The harness resets the generator: two runs with random controls and
// turbulence end in the same place.
TEST(HarnessFlight, TwoRunsDrawAlike) {
  double     end[2][3];
  const auto keep = atm;
  for (int run = 0; run < 2; run++) {
    FlightHarness h;
    NEED_HARNESS(h);
    for (int l = 0; l < 3; l++) atm.set_turb_inc[l] = 5.0f, atm.set_shear_spd_kts[l] = 10.0f;
    h.place(800.0f, 100.0f);
    h.throttle(0.7f);
    for (int i = 0; i < 250; i++) {
      if (i % 25 == 0) mnw.YK_roll = (float)SYS_rand() / 16383.5f - 1.0f;
      h.frame();
    }
    end[run][0] = flt[0].dob_x, end[run][1] = flt[0].dob_y, end[run][2] = flt[0].dob_z;
  }
  atm = keep;
  for (int k = 0; k < 3; k++) EXPECT_EQ(end[0][k], end[1][k]) << k;
}

TEST(HarnessFlight, TenMinutesOfRandomControlsStayFinite) {
  FlightHarness h;
  NEED_HARNESS(h);
  h.place(1500.0f, 100.0f);
  h.throttle(0.7f);
  auto r = [] { return (float)SYS_rand() / 16383.5f - 1.0f; };
  const int frames = (int)(600.0f / h.frame_s);
  for (int i = 0; i < frames; i++) {
    if (i % 25 == 0) {
      mnw.YK_ptch = r(), mnw.YK_roll = r(), mnw.YK_hdng = r();
      h.throttle(0.5f + 0.5f * r());
      flt[0].handle_rat_req = 0.5f + 0.5f * r();
      flt[0].gear_handle    = r() > 0;
      stg.l_brake_add = stg.r_brake_add = r() > 0.8f ? 1.0f : 0.0f;
    }
    h.frame();
    std::string what;
    if (!flt0_all_finite(&what)) {
      ADD_FAILURE() << "frame " << i << ": " << what;
      break;
    }
  }
}

}  // namespace
