// Exploration (temporary).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/hl_types.h"
#include "pilot.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

using namespace fidelity;

namespace {

void load_trainer(FlightHarness& h) {
  (void)h;
  const float lb = 1.0f / con.kgstolbs;
  flt[0].m_fuel[0] = flt[0].m_fuel[1] = 120.0f * lb;
  flt[0].m_fixed = (2400.0f - 1414.0f - 240.0f) * lb;
}

void air_start(FlightHarness& h, float alt_ft, float kts, float pwr) {
  stg.cus_lat = 34.0f, stg.cus_lon = -117.5f;
  stg.cus_alt_mtrs = alt_ft / con.mtrstoft;
  stg.cus_psi_true = 90.0f;
  stg.cus_v_msc = kts / con.msctokts;
  stg.cus_pwr = pwr;
  con.sl_T_cel = 15.0f, con.sl_P_pas = 101325.0f;
  load_trainer(h);
  h.frame_s = 1.0f / 60.0f;
  h.start_at_xsea(1200, 0);
}

TEST(Explore, Cruise) {
  FlightHarness h;
  if (!h.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  air_start(h, 3000, 90, 0.6f);
  Pilot p(h);
  p.pitch_hold = PitchHold::Airspeed;
  p.ias_kts = 90;
  p.throttle = 0.6f;
  p.reset_loops();
  for (int i = 0; i < 40; i++) {
    p.fly(2.0f);
    std::printf("t %5.1f ias %6.2f tas %6.2f the %6.2f phi %6.2f psi %6.2f ball %6.2f ele %7.1f hp %6.1f rpm %6.0f wt %6.0f cl %5.3f yk %5.2f %5.2f %5.2f\n",
                p.value(1, 1), p.value(2, 2), p.value(2, 1), p.value(16, 1), p.value(16, 2), p.value(16, 3), p.value(17, 8),
                p.value(18, 3), p.value(31, 1), p.value(35, 1), p.value(58, 2), p.value(63, 3), mnw.YK_ptch, mnw.YK_roll, mnw.YK_hdng);
  }
}

}  // namespace
