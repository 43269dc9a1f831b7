// The frequency index: every entry kept, the entries of one key in the
// order added, through growth of the table and after a clear.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "core/TolvFreqIndex.h"

// Many keys (the table grows several times) with their entries spread
// through the adding; a plain map of vectors is the reference.
TEST(FreqIndex, OrderOfAdditionThroughGrowth) {
  TolvFreqIndex                          index;
  std::map<int32_t, std::vector<int32_t>> want;
  EXPECT_TRUE(index.empty());
  EXPECT_TRUE(index.find(10810).empty());
  for (int round = 0; round < 2; ++round) {
    index.clear();
    want.clear();
    uint32_t seed = 99 + round;
    for (int32_t i = 0; i < 5000; ++i) {
      seed            = seed * 1664525u + 1013904223u;
      const int32_t k = (round == 0) ? (int32_t)(10800 + (seed >> 16) % 1000) : (int32_t)(seed >> 8) - (1 << 23);
      index.insert(k, i);
      want[k].push_back(i);
    }
    index.insert(0, -5);  // a marker's key, and a value that is no index
    want[0].push_back(-5);
    EXPECT_EQ(index.size(), 5001u);
    for (const auto& [k, list] : want) ASSERT_EQ(index.values(k), list) << "key " << k;
    std::vector<int32_t> keys = index.keys();
    std::sort(keys.begin(), keys.end());
    ASSERT_EQ(keys.size(), want.size());
    EXPECT_TRUE(std::equal(keys.begin(), keys.end(), want.begin(), [](int32_t a, const auto& b) { return a == b.first; }));
    EXPECT_TRUE(index.find(99999).empty());
  }
}

TEST(FreqIndex, ClearAndCompare) {
  TolvFreqIndex a, b;
  for (int32_t k : {10810, 10810, 10800, 10830, 10830, 10810}) a.insert(k, (int32_t)a.size());
  for (int32_t k : {10810, 10810, 10800, 10830, 10830, 10810}) b.insert(k, (int32_t)b.size());
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.values(10810), (std::vector<int32_t>{0, 1, 5}));
  b.insert(10800, 6);
  EXPECT_FALSE(a == b);
  a.clear();
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(a.find(10810).empty());
  EXPECT_TRUE(a.keys().empty());
  a.insert(-1, 3);
  EXPECT_EQ(a.values(-1), std::vector<int32_t>{3});
}
