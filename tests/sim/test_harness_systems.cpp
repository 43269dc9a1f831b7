// The indications and systems on the project's aircraft, flown through the
// harness: indicated airspeed in cruise, the stall warning ahead of the
// stall, and the airliner's control authority with and without hydraulic
// pressure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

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

// Ice on the trainer parked on XSEA's runway in cloud at -5 C total
// temperature, read back from "Data.out": the copilot's unheated pitot
// probe grows by 0.004 x m^0.25 x (1 - 5/15) - 0.0001 each second, m being
// half the sum of the precipitation ratios at the aircraft; the pilot's
// heated probe stays clean. The annunciator groups are recorded beside it.
TEST(HarnessSystems, PitotIceGrowsInCloudBelowFreezing) {
  FlightHarness h;
  NEED_HARNESS(h);
  const int groups[] = {1, 106, 107, 112, 114};
  std::fill(std::begin(mnw.Bdisk), std::end(mnw.Bdisk), 0);
  for (int g : groups) mnw.Bdisk[g] = 1;
  const std::string path = app_path + "Data.out";
  dat.open(path, false);
  h.start_at_xsea();
  stg.parkbrake         = 1.0f;
  con.sl_T_cel          = -5.0f;  // the field is at sea level
  stg.ice_pitot_heat[0] = 1;
  stg.ice_pitot_heat[1] = 0;
  float m = 0.0f;
  for (int i = 0; i < (int)(120.0f / h.frame_s); i++) {
    // The cloud around the aircraft, as the cloud field would give it; the
    // world step eases the ratios towards its own (none yet) each frame.
    atm.level_rat_acf = 1.0f;
    atm.rain_rat_acf  = 0.2f;
    h.frame();
    m = 0.5f * (atm.level_rat_acf + atm.rain_rat_acf + atm.hail_rat_acf + atm.snow_rat_acf);
    ASSERT_NEAR(con.lcl_T_cel_total, -5.0f, 0.05f) << "frame " << i;
  }
  dat.close();
  std::fill(std::begin(mnw.Bdisk), std::end(mnw.Bdisk), 0);
  // The rows by position (the header's names are language texts, which the
  // harness does not load): group 1's five cells (four times, paused), 106's eight cells (codes
  // 0 to 6, the masters first), 107's eight (codes 7 to 14), 112's six
  // (test timeout, accept and caution working flags, ...), 114's seven ice
  // amounts.
  constexpr size_t CODES_0 = 5, CODES_7 = 13, WORKING = 21, ICE = 27, WIDTH = 34;
  std::vector<std::vector<double>> rows;
  {
    std::istringstream in(test_read_file(path));
    std::string        line;
    while (std::getline(in, line)) {
      std::vector<double> row;
      std::istringstream  cells(line);
      std::string         cell;
      while (std::getline(cells, cell, '|')) {
        char*        end = nullptr;
        const double x   = std::strtod(cell.c_str(), &end);
        if (end != cell.c_str()) row.push_back(x);
      }
      if (!row.empty()) rows.push_back(row);
    }
  }
  ASSERT_GT(rows.size(), 1000u);
  for (size_t r = 0; r < rows.size(); r++) {
    ASSERT_EQ(rows[r].size(), WIDTH) << "row " << r << ": " << ::testing::PrintToString(rows[r]);
    ASSERT_EQ(rows[r][ICE + 0], 0.0) << "heated pitot, row " << r;
    // Once the idling engine has settled (fuel pressure up), a healthy
    // trainer lights nothing and the masters stay armed.
    if (rows[r][0] < 10.0) continue;
    for (size_t c = 0; c < 7; c++) ASSERT_EQ(rows[r][CODES_0 + c], 0.0) << "code " << c << ", row " << r;
    for (size_t c = 0; c < 8; c++) ASSERT_EQ(rows[r][CODES_7 + c], 0.0) << "code " << 7 + c << ", row " << r;
    ASSERT_EQ(rows[r][WORKING + 1], 1.0) << "accept working, row " << r;
    ASSERT_EQ(rows[r][WORKING + 2], 1.0) << "caution working, row " << r;
  }

  // The growth of each second, from the first step to the last.
  const double rate  = 0.004 * std::pow((double)m, 0.25) * (2.0 / 3.0) - 0.0001;
  size_t       first = 0, last = 0;
  int          steps = 0;
  for (size_t r = 1; r < rows.size(); r++)
    if (rows[r][ICE + 1] != rows[r - 1][ICE + 1]) {
      if (!steps) first = r - 1;
      last = r;
      steps++;
    }
  ASSERT_GE(steps, 110);
  const double grown = (rows[last][ICE + 1] - rows[first][ICE + 1]) / steps;
  EXPECT_NEAR(grown, rate, 0.01 * rate) << "m " << m << ", " << steps << " steps";
  EXPECT_NEAR(flt[0].pitot_ice[1], rate * steps, 0.01 * rate * steps);
}

}  // namespace
