// The failure check every subsystem shares: a failure counts only in its
// failed state, never in the six states that wait for a cause, and an id
// from outside the table (a plug-in, a packet) is never failed.

#include <gtest/gtest.h>

#include "core/hl_types_flt.h"

namespace {

TEST(FailureCheck, OnlyTheFailedStateCountsAndOnlyInsideTheTable) {
  flt_data_struct f{};
  const struct {
    int         stat;
    bool        failed;
    const char* note;
  } states[] = {
      {FAIL_STAT_MTBF, false, "may fail at random"},  {FAIL_STAT_MEAN, false, "fails within a time"},
      {FAIL_STAT_TIME, false, "fails at a time"},     {FAIL_STAT_SPEED, false, "fails above a speed"},
      {FAIL_STAT_ALT, false, "fails above a height"}, {FAIL_STAT_KEY, false, "fails on the key"},
      {FAIL_STAT_FAILED, true, "has failed"},         {255, false, "a byte no state uses"},
  };
  // The first, a middle and the last id among failed neighbours: the check
  // reads its own id and no other.
  for (int id : {0, 357, FLT_FAIL_IDS - 1})
    for (const auto& c : states) {
      for (auto& s : f.fail_stat) s = FAIL_STAT_FAILED;
      f.fail_stat[id] = (uint8_t)c.stat;
      EXPECT_EQ(FAIL_is_failed(f, id), c.failed) << id << ": " << c.note;
    }
  // Every id failed: still nothing outside the table.
  for (auto& s : f.fail_stat) s = FAIL_STAT_FAILED;
  for (int id : {-1, -100000, FLT_FAIL_IDS, FLT_FAIL_IDS + 1, 1 << 30})
    EXPECT_FALSE(FAIL_is_failed(f, id)) << id;
}

}  // namespace
