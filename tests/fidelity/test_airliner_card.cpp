// The airliner on its card: it rests on its gear; at 875,000 lb with flaps
// 20 it lifts off within 11,000 ft; at 700,000 lb it holds Mach 0.85 level
// at 35,000 ft with N1 below 100. Flown by the pilot of the trainer's card
// (the controls only, the aircraft seen through its data groups), with its
// loops softened for the heavier aircraft and the rudder left to the yaw
// damper.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/hl_types.h"
#include "fidelity_support.h"
#include "support/clear_weather.h"
#include "pilot.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

using namespace fidelity;

const char* const AIRLINER = "Aircraft/Heavy Metal/B747-400 United/United-Air.acf";
constexpr int     MAINS = 4;  // gear 1 to 4 carry the four main bogies, gear 0 the nose

#define NEED_AIRLINER(h)                                    \
  if (!(h).ok()) {                                          \
    TEST_SKIP_OR_FAIL_IN_CI("no app folder with the airliner"); \
  }

void airliner_pilot(Pilot& p) {
  p.pitch_gain = 2.0f;
  p.alt_gain   = 0.25f;
  p.yaw_hold   = YawHold::None;
}

TEST(AirlinerCard, RestsOnItsGear) {
  FlightHarness h(AIRLINER);
  NEED_AIRLINER(h);
  standard_day(h);
  load_to(875000.0f, 383810.0f);
  h.start_at_xsea(608, 601);
  EXPECT_EQ(clear_weather_fault(), "") << "the flight start kept the clear day";
  Pilot p(h);
  airliner_pilot(p);
  p.throttle = 0.0f;
  p.fly(10.0f);
  const float agl0 = p.value(dg::POS, 4);
  p.fly(5.0f);
  float sum = 0.0f;
  for (int g = 1; g <= 1 + MAINS; g++) {
    EXPECT_GT(p.value(dg::GEAR, g), 0.0f) << "gear " << g;
    sum += p.value(dg::GEAR, g);
  }
  const float w = p.value(dg::WT, 2);
  std::printf("airliner at rest: %.0f lb on the gear of %.0f lb; %.2f ft above the ground, %.3f ft in 5 s\n", sum, w,
              p.value(dg::POS, 4), p.value(dg::POS, 4) - agl0);
  EXPECT_NEAR(w, 875000.0f, 1000.0f);
  EXPECT_NEAR(sum, w, 0.01f * w);
  EXPECT_LT(std::fabs(p.value(dg::POS, 4) - agl0), 0.05f);
  EXPECT_LT(p.value(dg::SPEED, 1), 0.5f);
}

TEST(AirlinerCard, LiftsOffWithin11000FeetAtMaximumWeight) {
  FlightHarness h(AIRLINER);
  NEED_AIRLINER(h);
  standard_day(h);
  load_to(875000.0f, 383810.0f);
  h.start_at_xsea(608, 601);
  EXPECT_EQ(clear_weather_fault(), "") << "the flight start kept the clear day";
  Pilot p(h);
  airliner_pilot(p);
  p.yaw_hold = YawHold::Heading;
  p.yaw_gain = 0.5f;
  Pilot::set_flaps(4.0f / 6.0f);  // detents 0, 1, 5, 10, 20, 25, 30
  p.throttle = 0.0f;
  p.fly(10.0f);  // the flaps run out
  p.heading_deg = p.value(dg::ATT, 3);
  Pilot::set_brakes(0.0f);
  p.throttle     = 1.0f;
  const float x0 = p.value(dg::XYZ, 1), z0 = p.value(dg::XYZ, 3), t0 = p.value(dg::TIME, 1);
  bool        off = false;
  float       n1_min = 200.0f;
  for (int i = 0; i < (int)(120.0f / FRAME_S) && !off; i++) {
    if (p.pitch_hold == PitchHold::None && p.value(dg::SPEED, 2) >= 165.0f) {
      p.pitch_hold = PitchHold::Attitude, p.pitch_deg = 10.0f;
      p.reset_loops();
    }
    p.fly_frame();
    if (p.value(dg::TIME, 1) - t0 > 15.0f)
      for (int e = 1; e <= 4; e++) n1_min = std::min(n1_min, p.value(dg::N1, e));
    off = true;
    for (int g = 1; g <= 1 + MAINS; g++) off = off && p.value(dg::GEAR, g) == 0.0f;
  }
  const float dist = std::hypot(p.value(dg::XYZ, 1) - x0, p.value(dg::XYZ, 3) - z0) * FT_PER_M;
  std::printf("airliner take-off at %.0f lb, flaps 20: lift-off after %.0f ft, %.1f s, at %.1f KIAS; N1 >= %.1f\n",
              p.value(dg::WT, 2), dist, p.value(dg::TIME, 1) - t0, p.value(dg::SPEED, 2), n1_min);
  EXPECT_TRUE(off);
  EXPECT_LT(dist, 11000.0f);
  EXPECT_GT(n1_min, 90.0f);  // the engines hold their thrust through the roll
}

TEST(AirlinerCard, HoldsMach085At35000Feet) {
  FlightHarness h(AIRLINER);
  NEED_AIRLINER(h);
  standard_day(h);
  load_to(700000.0f, 250000.0f);
  air_start(h, 35000.0f, 0.85f * 576.5f, 0.9f);  // the speed of sound there: 576.5 kt
  Pilot p(h);
  airliner_pilot(p);
  p.pitch_hold = PitchHold::Altitude;
  p.alt_ft     = 35000.0f;
  p.hold_mach  = true;
  p.mach       = 0.85f;
  p.throttle   = 0.9f;
  p.reset_loops();
  p.fly(120.0f);
  Mean  mach, lift, drag, thrust;
  float n1_max = 0.0f, alt_lo = 1e9f, alt_hi = -1e9f, thr_max = 0.0f;
  const float m0 = p.value(dg::MACH, 1);
  p.fly(30.0f, [&] {
    mach.add(p.value(dg::MACH, 1));
    lift.add(p.value(dg::LD, 1)), drag.add(p.value(dg::LD, 2)), thrust.add(p.value(dg::PROP, 2));
    for (int e = 1; e <= 4; e++) n1_max = std::max(n1_max, p.value(dg::N1, e));
    alt_lo  = std::min(alt_lo, p.value(dg::POS, 3));
    alt_hi  = std::max(alt_hi, p.value(dg::POS, 3));
    thr_max = std::max(thr_max, p.throttle);
  });
  const float m1   = p.value(dg::MACH, 1);
  const bool  held = std::fabs(mach.get() - 0.85) < 0.005 && std::fabs(m1 - m0) < 0.005f;
  std::printf("airliner at %.0f lb, 35,000 ft: Mach %.3f (%.3f to %.3f over 30 s), N1 up to %.1f, throttle up to %.2f, "
              "%.0f-%.0f ft; lift %.0f lb, drag %.0f lb, thrust %.0f lb\n",
              p.value(dg::WT, 2), mach.get(), m0, m1, n1_max, thr_max, alt_lo, alt_hi, lift.get(), drag.get(),
              thrust.get());
  EXPECT_TRUE(held) << "Mach " << mach.get() << " (" << m0 << " to " << m1 << ")";
  EXPECT_LT(n1_max, 100.0f);
  EXPECT_LT(thr_max, 0.99f) << "the throttle has room left";
  EXPECT_GT(alt_lo, 34900.0f);
  EXPECT_LT(alt_hi, 35100.0f);
  // The type cruises near a lift-to-drag ratio of 17 there.
  EXPECT_NEAR(lift.get() / drag.get(), 17.0, 1.5);
}

}  // namespace
