// test_vrek_flightloops.cpp -- flight loops through the built VREK.so: due
// by cycles and by seconds, intervals set from outside and from inside a
// callback, double registrations, and changes to the list while a pass
// runs. The loops are registered as the relay plug-in, which owns them.

#include <gtest/gtest.h>

#include "vrek_harness.h"

namespace {

// One registration's calls: the cycle and the two time values of each.
struct Calls {
  std::vector<int32_t> cycles;
  std::vector<float>   since, passTime;
  float                answer = -1.0f;  // the interval each call returns
};

float Record(float since, float passTime, int32_t cycle, void* refcon) {
  auto* c = static_cast<Calls*>(refcon);
  c->cycles.push_back(cycle);
  c->since.push_back(since);
  c->passTime.push_back(passTime);
  return c->answer;
}

// Passes numbered from 1 relative to the cycle number before them.
std::vector<int32_t> Relative(const std::vector<int32_t>& cycles, int32_t base) {
  std::vector<int32_t> r;
  for (int32_t c : cycles) r.push_back(c - base);
  return r;
}

// A run with the relay as plug-in 1.
struct RelayRun : VrekRun {
  RelayRun() : VrekRun({"relay"}) {}
  void reg(Calls& c, float interval) {
    as(1, [&] { VREK_FN(VREKRegisterFlightLoopCallback)(Record, interval, &c); });
  }
};

}  // namespace

TEST(VrekFlightLoops, DueByCyclesAndBySecondsFromTheNextPassOn) {
  RelayRun run;
  ASSERT_EQ(VREK_FN(VREKFindPluginBySignature)("kavrel.test.relay"), 1);
  const int32_t base = VREK_FN(VREKGetCycleNumber)();
  gHost.elapsed      = 10.0f;
  Calls every, third, half;
  every.answer = -1.0f;
  third.answer = -3.0f;
  half.answer  = 0.5f;
  run.reg(every, -1.0f);
  run.reg(third, -3.0f);
  run.reg(half, 0.5f);
  // Passes 1..7 at 10.0, 10.2, ..., 11.2 s.
  for (int i = 0; i < 7; ++i) run.frame(10.0f + 0.2f * static_cast<float>(i));
  EXPECT_EQ(VREK_FN(VREKGetCycleNumber)(), base + 7);
  EXPECT_EQ(Relative(every.cycles, base), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Relative(third.cycles, base), (std::vector<int32_t>{3, 6}));
  // 0.5 s after the registration at 10.0: the pass at 10.6, then 11.2.
  EXPECT_EQ(Relative(half.cycles, base), (std::vector<int32_t>{4, 7}));
  ASSERT_EQ(half.since.size(), 2u);
  EXPECT_NEAR(half.since[0], 0.6f, 1e-5f);
  EXPECT_NEAR(half.since[1], 0.6f, 1e-5f);
  // The second time value is the pass's own time.
  EXPECT_NEAR(half.passTime[1], 11.2f, 1e-5f);
}

TEST(VrekFlightLoops, ZeroStopsUntilTheIntervalIsSetAgainRelativeOrNot) {
  RelayRun run;
  Calls c;
  c.answer      = 0.0f;
  gHost.elapsed = 100.0f;
  run.reg(c, 1.0f);
  run.frame(101.0f);  // called once, returns 0
  run.frame(103.0f);
  ASSERT_EQ(c.cycles.size(), 1u);
  // Not relative: 2 s after the last call (101): due at 103.
  c.answer = 2.0f;
  VREK_FN(VREKSetFlightLoopCallbackInterval)(Record, 2.0f, 0, &c);
  run.frame(103.0f);
  EXPECT_EQ(c.cycles.size(), 2u);
  // Relative at 104: due at 106, not at 105 (2 s after the last call).
  gHost.elapsed = 104.0f;
  VREK_FN(VREKSetFlightLoopCallbackInterval)(Record, 2.0f, 1, &c);
  run.frame(105.5f);
  EXPECT_EQ(c.cycles.size(), 2u);
  run.frame(106.0f);
  EXPECT_EQ(c.cycles.size(), 3u);
}

namespace {
// Sets its own interval to 0 and then returns -2: the result wins.
float SetsItsOwnInterval(float, float, int32_t cycle, void* refcon) {
  static_cast<Calls*>(refcon)->cycles.push_back(cycle);
  VREK_FN(VREKSetFlightLoopCallbackInterval)(SetsItsOwnInterval, 0.0f, 0, refcon);
  return -2.0f;
}
}  // namespace

TEST(VrekFlightLoops, OwnIntervalSetInsideTheCallbackGivesWayToItsResult) {
  RelayRun run;
  Calls c;
  run.as(1, [&] { VREK_FN(VREKRegisterFlightLoopCallback)(SetsItsOwnInterval, -1.0f, &c); });
  const int32_t base = VREK_FN(VREKGetCycleNumber)();
  for (int i = 0; i < 5; ++i) run.frame(1.0f);
  EXPECT_EQ(Relative(c.cycles, base), (std::vector<int32_t>{1, 3, 5}));
}

TEST(VrekFlightLoops, DoubleRegistrationUnregistersTheFirstOnly) {
  RelayRun run;
  Calls c;
  run.reg(c, -1.0f);
  run.reg(c, -1.0f);
  run.frame(1.0f);
  EXPECT_EQ(c.cycles.size(), 2u);
  VREK_FN(VREKUnregisterFlightLoopCallback)(Record, &c);
  run.frame(1.0f);
  EXPECT_EQ(c.cycles.size(), 3u);
  VREK_FN(VREKUnregisterFlightLoopCallback)(Record, &c);
  VREK_FN(VREKUnregisterFlightLoopCallback)(Record, &c);  // none left: nothing
  run.frame(1.0f);
  EXPECT_EQ(c.cycles.size(), 3u);
}

// Changes to the list while a pass runs: each row's callback changes the
// list once, and every other record is still called exactly once a pass.
namespace {
struct Mutating {
  Calls  own;
  Calls* victim = nullptr;  // unregistered by this callback
  Calls* added  = nullptr;  // registered by this callback
  bool   done   = false;
};
float Mutate(float, float, int32_t cycle, void* refcon) {
  auto* m = static_cast<Mutating*>(refcon);
  m->own.cycles.push_back(cycle);
  if (!m->done) {
    m->done = true;
    if (m->victim == &m->own) VREK_FN(VREKUnregisterFlightLoopCallback)(Mutate, refcon);
    else if (m->victim) VREK_FN(VREKUnregisterFlightLoopCallback)(Record, m->victim);
    if (m->added) VREK_FN(VREKRegisterFlightLoopCallback)(Record, -1.0f, m->added);
  }
  return -1.0f;
}
}  // namespace

TEST(VrekFlightLoops, ChangesDuringAPassSkipNothingAndReadNothingRemoved) {
  struct Row {
    const char* note;
    int         which;  // 0 removes itself, 1 removes its successor, 2 registers one
  };
  const Row rows[] = {
      {"a loop unregistering itself: its successor still runs in the same pass", 0},
      {"a loop unregistering its successor: the successor never runs", 1},
      {"a loop registering another: the new one runs from the next pass on", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.note);
    RelayRun run;
    Calls    before, after, added;
    Mutating m;
    if (row.which == 0) m.victim = &m.own;
    if (row.which == 1) m.victim = &after;
    if (row.which == 2) m.added = &added;
    run.reg(before, -1.0f);
    run.as(1, [&] { VREK_FN(VREKRegisterFlightLoopCallback)(Mutate, -1.0f, &m); });
    run.reg(after, -1.0f);
    const int32_t base = VREK_FN(VREKGetCycleNumber)();
    run.frame(1.0f);
    run.frame(2.0f);
    EXPECT_EQ(Relative(before.cycles, base), (std::vector<int32_t>{1, 2}));
    const std::vector<int32_t> none, first{1}, second{2}, both{1, 2};
    EXPECT_EQ(Relative(m.own.cycles, base), row.which == 0 ? first : both);
    EXPECT_EQ(Relative(after.cycles, base), row.which == 1 ? none : both);
    EXPECT_EQ(Relative(added.cycles, base), row.which == 2 ? second : none);
  }
}

TEST(VrekFlightLoops, LoopsOfADisabledOwnerWaitAndRunOnceWhenEnabledAgain) {
  RelayRun run;
  Calls c;
  c.answer      = 1.0f;
  gHost.elapsed = 0.0f;
  run.reg(c, 1.0f);
  VREK_FN(VREKDisablePlugin)(1);
  run.frame(5.0f);
  EXPECT_TRUE(c.cycles.empty());
  EXPECT_EQ(VREK_FN(VREKEnablePlugin)(1), 1);
  run.frame(6.0f);
  ASSERT_EQ(c.since.size(), 1u);
  EXPECT_NEAR(c.since[0], 6.0f, 1e-5f);  // once, not made up for the missed periods
}
