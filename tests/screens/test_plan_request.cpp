// test_plan_request.cpp -- the request the flight-plan screen writes out for
// flight service, the cruise speed it estimates and the fuel endurance it
// states, against sentences and sums worked by hand.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_net.h"
#include "core/hl_types_veh.h"
#include "core/hl_math_fun.h"
#include "screens/WINDOWS.h"
#include "screens/hl_ops_screens.h"

namespace {

// Seconds in an hour. Cases use it to write clock times as seconds, so 14 * HOUR + 5 * 60 is
// 50700, or 14:05.
constexpr float HOUR = 3600.0f;

// One request and the exact text it must produce. The local time is in hours and is scaled when
// the request is filled, while the Zulu time is already in seconds. Rows are filled by position,
// so a new field has to keep the order of the rows.
struct RequestCase {
  int         ifr, vfr;
  float       locl_hr, zulu_sec;
  const char* name;
  float       endurance_hr;
  const char* expected;
  const char* note;
};

}  // namespace

// The stated fuel hours fit adding half an hour and then rounding: 1.9 becomes 2.4 and states 2,
// while 2.4 becomes 2.9 and states 3, where plain rounding would state 2. The greeting follows the
// local clock and the departure time the Zulu clock, so the two are set independently in each row.
TEST(PlanRequest, SentencesByPlanClockNameAndFuel) {
  const char* kTail = "N172SP";
  const RequestCase cases[] = {
      {0, 0, 9.0f, 14 * HOUR + 5 * 60, "Trainer.acf", 2.0f,
       "Good morning flight service! This is N172SP, a Trainer. True airspeed 120 knots, departing KSBD. Proposed "
       "departure time is 14 5 Zulu, cruising at 5500 feet, flying direct to KLAX, no remarks. We have 3 hours "
       "fuel on board, no alternate airport filed.",
       "no plan kind: straight from the greeting to the caller; 14:05 without a leading zero; 2.0 h states 3"},
      {1, 0, 11.0f + 3599.0f / HOUR, 0.0f, "Trainer.acf", 1.9f,
       "Good morning flight service! I would like to file an IFR plan please. This is N172SP, a Trainer. True "
       "airspeed 120 knots, departing KSBD. Proposed departure time is 0 0 Zulu, cruising at 5500 feet, flying "
       "direct to KLAX, no remarks. We have 2 hours fuel on board, no alternate airport filed.",
       "IFR; 11:59:59 is still morning; 1.9 h states 2"},
      {0, 1, 12.0f, 23 * HOUR + 59 * 60 + 59, "Trainer.acf", 0.0f,
       "Good afternoon flight service! I would like to file an VFR plan please. This is N172SP, a Trainer. True "
       "airspeed 120 knots, departing KSBD. Proposed departure time is 23 59 Zulu, cruising at 5500 feet, flying "
       "direct to KLAX, no remarks. We have 1 hours fuel on board, no alternate airport filed.",
       "VFR; noon is afternoon; seconds drop from the minutes; 0.5 rounds away from zero"},
      {0, 0, 18.0f, 10 * 60, "ab", 2.4f,
       "Good evening flight service! This is N172SP, a ab. True airspeed 120 knots, departing KSBD. Proposed "
       "departure time is 0 10 Zulu, cruising at 5500 feet, flying direct to KLAX, no remarks. We have 3 hours "
       "fuel on board, no alternate airport filed.",
       "18:00 is evening; a name of two characters has no extension to drop"},
      {0, 0, 17.99f, 10 * 60, "Gyro", 2.6f,
       "Good afternoon flight service! This is N172SP, a Gyro. True airspeed 120 knots, departing KSBD. Proposed "
       "departure time is 0 10 Zulu, cruising at 5500 feet, flying direct to KLAX, no remarks. We have 3 hours "
       "fuel on board, no alternate airport filed.",
       "a name of exactly four characters stays whole"},
  };
  // Shared by all cases, so the comparison also requires each call to replace the previous text
  // and not append to it.
  std::string out;
  for (const RequestCase& c : cases) {
    // Clears the plan kind left by the previous case. It has to come before the identifiers are
    // copied, since those copies bring four letters and no terminator.
    fpl = {};
    fpl.ifr = c.ifr, fpl.vfr = c.vfr;
    std::memcpy(fpl.dep_id_str, "KSBD", 4);
    std::memcpy(fpl.arr_id_str, "KLAX", 4);
    PlnRequest r;
    r.locl_sec      = c.locl_hr * HOUR;
    r.zulu_sec      = c.zulu_sec;
    r.tailnum       = kTail;
    r.acf_name      = c.name;
    // The fraction separates truncation from rounding: the sentences expect 120, and rounding
    // would give 121.
    r.tas_kts       = 120.9f;
    r.cruise_alt_ft = 5500;
    r.endurance_hr  = c.endurance_hr;
    PLN_request_text(r, &out);
    EXPECT_EQ(out, c.expected) << c.note;
  }
  // The plan is global and outlives the test. A failed EXPECT_EQ does not leave the function, so
  // this reset still runs after a mismatch.
  fpl = {};
}

// 0.67 Vne, times the engine kind's factor: Vne 200 kt gives 134 kt as it
// stands, 147.4 for a piston, 201 for a turboprop, 268 for a jet.
TEST(PlanRequest, SpeedEstimateByEngineKind) {
  const struct {
    int   type;
    float tas;
  } cases[] = {
      {ENGN_PISTON_CARB, 147.4f}, {ENGN_PISTON_INJ, 147.4f},   {ENGN_FREE_TURBINE, 201.0f},
      {ENGN_FIXED_TURBOPROP, 201.0f}, {ENGN_JET_LO_BYPASS, 268.0f}, {ENGN_JET_HI_BYPASS, 268.0f},
      {ENGN_ELECTRIC, 134.0f},    {ENGN_ROCKET, 134.0f},       {ENGN_TIP_ROCKET, 134.0f},
      {-1, 134.0f},
  };
  // The tolerance absorbs float error in products such as 134 x 1.1. The printed type identifies
  // the failing row.
  for (const auto& c : cases) EXPECT_NEAR(PLN_estimated_tas(200.0f, c.type), c.tas, 0.01f) << "type " << c.type;
}

// Endurance = fuel / (hourly burn at the assumed setting). Each engine
// here burns R = SFC x full power = 0.01 kg/s: a piston at 65 % burns
// 23.4 kg/h, a jet at 0.35 x 0.75 burns 9.45 kg/h (three times that with
// an afterburner), a rocket its full 36 kg/h, an electric motor nothing.
TEST(PlanRequest, EnduranceOverEveryEngineAndAllThreeTanks) {
  // With one engine the second type is only filler. In the two-engine row the burn is 2 x 23.4 =
  // 46.8 kg/h and the tanks hold 93.6 kg together, which gives 2 hours.
  const struct {
    int         types[2];
    int         engines;
    float       burner_inc;
    float       fuel_kg[3];
    float       hours;
    const char* note;
  } cases[] = {
      {{ENGN_PISTON_CARB, 0}, 1, 0.0f, {46.8f, 0.0f, 0.0f}, 2.0f, "one piston, 46.8 kg"},
      {{ENGN_PISTON_INJ, ENGN_FREE_TURBINE}, 2, 0.0f, {23.4f, 23.4f, 46.8f}, 2.0f, "two engines, three tanks"},
      {{ENGN_JET_HI_BYPASS, 0}, 1, 0.0f, {9.45f, 0.0f, 0.0f}, 1.0f, "a jet"},
      {{ENGN_JET_LO_BYPASS, 0}, 1, 2.0f, {28.35f, 0.0f, 0.0f}, 1.0f, "a jet with an afterburner"},
      {{ENGN_ROCKET, 0}, 1, 0.0f, {18.0f, 0.0f, 0.0f}, 0.5f, "a rocket"},
      {{ENGN_ELECTRIC, 0}, 1, 0.0f, {10.0f, 0.0f, 0.0f}, 999.9f, "an electric motor burns nothing"},
      {{ENGN_PISTON_CARB, 0}, 0, 0.0f, {10.0f, 0.0f, 0.0f}, 999.9f, "no engine"},
  };
  for (const auto& c : cases) {
    // Both records are cleared before the case is filled in, so no engine or fuel value carries
    // over from the row before.
    clear_acf(0);
    clear_flt(0);
    veh_struct& v = veh[0];
    v.num_engines = c.engines;
    v.burner_inc  = c.burner_inc;
    // Both slots are filled whatever the engine count. In the row without engines, a piston
    // counted by mistake would give 10 / 23.4, about 0.43 hours, instead of 999.9.
    for (int i = 0; i < 2; i++) {
      v.engn[(size_t)i].engn_type = c.types[i];
      v.SFC_max[i] = 1e-7f;  // kg per second per unit of full power
      // Power, thrust and rocket maximum share one value, so each engine kind gets the same full
      // burn of 1e-7 x 1e5 = 0.01 kg/s.
      v.power_max  = 1e5f;
      v.thrust_max = 1e5f;
      v.rock_max_opt = 1e5f;
    }
    for (int t = 0; t < 3; t++) flt[0].m_fuel[t] = c.fuel_kg[t];
    // The function takes no arguments and works from the global state, so the aircraft and its
    // tanks must be set first.
    EXPECT_NEAR(util_hours_fuel(), c.hours, 1e-3f) << c.note;
  }
  clear_acf(0);
  clear_flt(0);
}
