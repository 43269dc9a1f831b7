// The indications and systems on the project's aircraft, flown through the
// harness: indicated airspeed in cruise, the stall warning ahead of the
// stall, and the airliner's control authority with and without hydraulic
// pressure.

#include <gtest/gtest.h>

#include <cmath>

#include "core/hl_types.h"
#include "sim/systems.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

#define NEED_HARNESS(h) \
  if (!(h).ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the aircraft")

const char* AIRLINER = "Aircraft/Heavy Metal/B747-400 United/United-Air.acf";

bool any_wing_stalled() {
  for (const auto& w : flt[0].wing)
    if (w.stalled) return true;
  return false;
}

TEST(HarnessSystems, TrainerAirspeedReadsLowByCosAlpha) {
  FlightHarness h;
  NEED_HARNESS(h);
  h.place(1000.0f, 100.0f);
  h.throttle(0.7f);
  h.run(5.0f);
  // The reading is the airspeed signal times cos alpha, with alpha as the
  // last sub-step left it (a hair from the one the indication used). In
  // cruise alpha is small and the deficit tiny, but a reading without the
  // factor equals the signal exactly: strictly less, and by cos alpha.
  const double cos_a = std::cos(flt[0].alpha * M_PI / 180.0);
  for (int s = 0; s < 2; s++) {
    EXPECT_NEAR(flt[0].ind_v_kts[s], flt[0].AV_sig_kts, 1.0f) << s;
    EXPECT_LT(flt[0].ind_v_kts[s], flt[0].AV_sig_kts) << s << ", alpha " << flt[0].alpha;
    EXPECT_NEAR(flt[0].ind_v_kts[s], flt[0].AV_sig_kts * cos_a, 1e-3) << s << ", alpha " << flt[0].alpha;
  }
  EXPECT_GT(flt[0].AV_sig_kts, 80.0f);
}

TEST(HarnessSystems, StallWarningBeforeTheWingStalls) {
  FlightHarness h;
  NEED_HARNESS(h);
  h.place(1500.0f, 90.0f);
  h.throttle(0.0f);
  int warn_frame = -1, stall_frame = -1;
  for (int i = 0; i < 3000 && stall_frame < 0; i++) {
    // A slow pull: about 1 kt a second less.
    mnw.YK_ptch = std::fmin(1.0f, 0.0004f * (float)i);
    h.frame();
    if (warn_frame < 0 && flt[0].stall_warning) warn_frame = i;
    if (any_wing_stalled()) stall_frame = i;
  }
  ASSERT_GE(warn_frame, 0);
  ASSERT_GE(stall_frame, 0);
  EXPECT_LT(warn_frame, stall_frame);
}

TEST(HarnessSystems, AirlinerAuthorityNeedsHydraulicPressure) {
  FlightHarness h(AIRLINER);
  NEED_HARNESS(h);
  h.place(0.0f, 0.0f);
  stg.parkbrake = 1;
  // The fluid a flight start leaves (more than a quarter: full pressure).
  flt[0].hyd_quan[0] = flt[0].hyd_quan[1] = 0.85f;
  const float trim   = veh[0].ailn_tab;
  mnw.YK_roll        = 0.5f;
  // The pumps' engines at 60 % N1, set before each systems step (the
  // harness's jets do not hold a run-up).
  for (int i = 0; i < 100; i++) {
    h.frame();
    for (int e = 0; e < 4; e++) flt[0].engn[e].N1 = 60.0f;
    update_hydraulics_and_vacuum();
  }
  EXPECT_GE(std::fmax(flt[0].hyd_press[0], flt[0].hyd_press[1]), 2.0f / 3.0f);
  EXPECT_NEAR(flt[0].FC_roll, 0.5f + trim + flt[0].ailn_trim, 1e-3f);
  EXPECT_EQ(stg.RAT_on, 0);
  // Both pumps failed at rest: the turbine is out but gives nothing; the
  // surfaces keep the manual reversion share.
  flt[0].fail_stat[366] = flt[0].fail_stat[367] = FAIL_STAT_FAILED;
  for (int i = 0; i < 100; i++) {
    h.frame();
    for (int e = 0; e < 4; e++) flt[0].engn[e].N1 = 60.0f;
    update_hydraulics_and_vacuum();
  }
  EXPECT_EQ(stg.RAT_on, 1);
  EXPECT_NEAR(flt[0].hyd_press[0], 0.0f, 1e-3f);
  EXPECT_NEAR(flt[0].FC_roll, 0.5f * veh[0].manual_reversion_rat + trim + flt[0].ailn_trim, 1e-3f);
  EXPECT_LT(veh[0].manual_reversion_rat, 0.5f);
}

}  // namespace
