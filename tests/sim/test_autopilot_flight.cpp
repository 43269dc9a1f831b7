// The trainer flown by its autopilot in the real flight model: heading and
// altitude hold, and a turn to a new heading, modes set only by the key
// commands, the throttle fixed as a pilot would set it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/hl_types.h"
#include "shell/EVENT.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

#define NEED_HARNESS(h) \
  if (!(h).ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the aircraft")

float wrap180(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  return a;
}

struct Extremes {
  float alt_ft = 0.0f, hdg_deg = 0.0f, bank_deg = 0.0f;
};

// Flies 'seconds', keeping the largest altitude and heading deviation from
// the targets and the largest bank.
Extremes hold(FlightHarness& h, float seconds, float alt_ft, float hdg_mag) {
  Extremes  x;
  const int n = (int)(seconds / h.frame_s);
  for (int i = 0; i < n; i++) {
    h.frame();
    x.alt_ft   = std::max(x.alt_ft, std::fabs(flt[0].ind_h_ft[0] - alt_ft));
    x.hdg_deg  = std::max(x.hdg_deg, std::fabs(wrap180(flt[0].ind_psi_mag[0] - hdg_mag)));
    x.bank_deg = std::max(x.bank_deg, std::fabs(flt[0].phi));
  }
  return x;
}

TEST(AutopilotFlight, TrainerHoldsHeadingAndAltitudeThenTurns) {
  FlightHarness h;
  NEED_HARNESS(h);
  h.frame_s = 1.0f / 60.0f;
  h.place(5000.0f * 0.3048f, 100.0f, 60.0f);
  h.throttle(0.75f);
  h.run(2.0f);
  ASSERT_EQ(nav.mode_fdir, 2);
  APP_handlekey_slot(11);  // heading: the present one
  APP_handlekey_slot(15);  // altitude: the present one, captured at once
  h.frame();
  EXPECT_EQ(nav.mode_hdng, 11);
  EXPECT_EQ(nav.mode_alt_, 16);
  const float alt_ft = nav.alt_hold_ft_use, hdg0 = nav.hdg_hold_mag[0];
  h.run(30.0f);  // settle
  const Extremes hold1 = hold(h, 300.0f, alt_ft, hdg0);
  std::printf("hold 5 min: altitude %.1f ft, heading %.2f deg, bank %.2f deg\n", hold1.alt_ft, hold1.hdg_deg,
              hold1.bank_deg);
  EXPECT_LE(hold1.alt_ft, 50.0f);
  EXPECT_LE(hold1.hdg_deg, 2.0f);
  EXPECT_LE(hold1.bank_deg, 3.0f);
  // A turn of 90 degrees to the right: the heading bug moved as its knob
  // moves it.
  nav.hdg_hold_mag[0] = std::fmod(hdg0 + 90.0f, 360.0f);
  const float b_std   = std::atan(flt[0].V_msc / con.g * 3.0f * con.degtorad) * con.radtodeg;
  float       bank = 0.0f, overshoot = 0.0f, alt_dev = 0.0f;
  for (int i = 0; i < (int)(120.0f / h.frame_s); i++) {
    h.frame();
    bank    = std::max(bank, std::fabs(flt[0].phi));
    alt_dev = std::max(alt_dev, std::fabs(flt[0].ind_h_ft[0] - alt_ft));
    overshoot = std::max(overshoot, wrap180(flt[0].ind_psi_mag[0] - nav.hdg_hold_mag[0]));
  }
  std::printf("turn: bank %.2f (standard %.2f) deg, overshoot %.2f deg, altitude %.1f ft\n", bank, b_std, overshoot,
              alt_dev);
  EXPECT_LE(bank, b_std + 2.0f);
  EXPECT_LE(overshoot, 5.0f);
  EXPECT_LE(alt_dev, 100.0f);
  EXPECT_LE(std::fabs(wrap180(flt[0].ind_psi_mag[0] - nav.hdg_hold_mag[0])), 2.0f);
}

}  // namespace
