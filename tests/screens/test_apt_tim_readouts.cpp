// test_apt_tim_readouts.cpp -- the read-outs of the airport, weather and
// time blocks: time of day with its zone and UTC, the date's month walk,
// the visibility's text and the words beside the weather sliders.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "screens/hl_apt_tim.h"

namespace {

// Feeds each read-out function a table of inputs and expected results, one row per pass, and
// prints the row's note on failure. The tests share no state and can run in any order. Rows sit
// mostly where an answer changes: rounding halves, word limits, the ends of the day and the year.
TEST(AptTimReadouts, TimeOfDay) {
  const struct {
    float       seconds;
    const char* want;
    const char* note;
  } cases[] = {
      {0.0f, "00:00 locl", "midnight"},
      {86400.0f, "24:00 locl", "the day's end reads 24:00"},
      {3599.0f, "00:59 locl", "minutes are truncated"},
      {13.5f * 3600.0f, "13:30 locl", "13 h 30 min"},
      {-50.0f, "00:00 locl", "before the day is held at 0"},
      {1.0e9f, "24:60 locl", "far past the day: both held at their ends"},
      {std::numeric_limits<float>::quiet_NaN(), "00:00 locl", "not a number reads midnight"},
  };
  for (const auto& c : cases) {
    char out[32];
    APT_time_text(c.seconds, " locl", out);
    EXPECT_STREQ(out, c.want) << c.note;
  }
}

// The zone is the longitude over 15, rounded with halves away from zero: 7.5 / 15 = 0.5 gives 1.
// UTC is local time minus zone x 3600 s, wrapped by 86400 s. At zone -12, 43200 + 43200 = 86400
// stays, but 50000 + 43200 = 93200 becomes 6800.
TEST(AptTimReadouts, ZoneAndUtc) {
  const struct {
    double      lon;
    int         zone;
    float       local, zulu;
    const char* note;
  } cases[] = {
      {-180.0, -12, 43200.0f, 86400.0f, "date line west: local + 12 h, noon is the day's end"},
      {-180.0, -12, 50000.0f, 50000.0f + 43200.0f - 86400.0f, "and wrapped past it"},
      {7.5, 1, 3600.0f, 0.0f, "halves go away from zero"},
      {-7.5, -1, 86000.0f, 86000.0f + 3600.0f - 86400.0f, "west: UTC is later, wrapped"},
      {7.49, 0, 100.0f, 100.0f, "just under the half"},
      {180.0, 12, 0.0f, 86400.0f - 43200.0f, "date line east: local - 12 h, wrapped up"},
      {std::numeric_limits<double>::quiet_NaN(), 0, 500.0f, 500.0f, "no longitude: zone 0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(APT_time_zone(c.lon), c.zone) << c.note;
    EXPECT_FLOAT_EQ(APT_zulu_time(c.local, APT_time_zone(c.lon)), c.zulu) << c.note;
  }
  // A time far outside the day still lands in it.
  const float z = APT_zulu_time(1.0e12f, 3);
  // Just the range is checked, because floats near 1e12 are 65536 s apart and hold no exact time
  // of day.
  EXPECT_GE(z, 0.0f);
  EXPECT_LE(z, 86400.0f);
}

// Day and month count from 0, the day of the month from 1. Day 59 less January's 31 and February's
// 28 leaves 0, so it is 1 March.
TEST(AptTimReadouts, MonthWalk) {
  const struct {
    int         day, month, dom;
    const char* note;
  } cases[] = {
      {0, 0, 1, "1 January"},         {30, 0, 31, "31 January"},
      {31, 1, 1, "1 February"},       {58, 1, 28, "28 February"},
      {59, 2, 1, "1 March: February always has 28 days"},
      {364, 11, 31, "31 December"},   {-5, 0, 1, "before the year: its first day"},
      {900, 11, 31, "past the year: its last"},
  };
  for (const auto& c : cases) {
    int m = -1, d = -1;
    APT_month_day(c.day, &m, &d);
    EXPECT_EQ(m, c.month) << c.note;
    EXPECT_EQ(d, c.dom) << c.note;
  }
}

// The 6.99 row tells truncation from rounding, which would give 7.0. The word limits are
// exclusive, so 0.5 already takes 218.
TEST(AptTimReadouts, VisibilityTextAndWords) {
  const struct {
    float       nm;
    const char* text;
    int         word;
    const char* note;
  } cases[] = {
      {7.25f, "7.2", 223, "one decimal, truncated; good below 10"},
      {0.5f, ".5", 218, "no leading zero; 0.5 is no longer below 0.5"},
      {0.04f, ".0", 217, "below 0.1 nm reads .0, fog"},
      {0.0f, ".0", 217, "none"},
      {1.0f, "1.0", 219, "below 2"},
      {25.0f, "25.0", 224, "Earth's farthest, unlimited"},
      {100.0f, "100.0", 224, "Mars's farthest"},
      {6.99f, "6.9", 222, "below 7"},
  };
  for (const auto& c : cases) {
    char out[32];
    APT_vis_text(c.nm, out);
    EXPECT_STREQ(out, c.text) << c.note;
    EXPECT_EQ(APT_vis_word(c.nm), c.word) << c.note;
  }
}

// One value runs through all three scales. Ratio and shear give the negative rows the same word as
// 0, while the change scale is signed and has 238 and 239 for them.
TEST(AptTimReadouts, SliderWords) {
  const struct {
    float       v;
    int         ratio, shear, change;
    const char* note;
  } cases[] = {
      {1.0f, 225, 230, 235, "the top of every scale"},
      {0.8f, 226, 231, 235, "0.8 is not above 0.8"},
      {0.5f, 227, 232, 236, "0.5 is not above 0.5 for the change"},
      {0.3f, 228, 233, 236, ""},
      {0.0f, 229, 234, 237, "steady"},
      {-0.3f, 229, 234, 238, "improving"},
      {-1.0f, 229, 234, 239, "improving fast"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(APT_ratio_word(c.v), c.ratio) << c.v << " " << c.note;
    EXPECT_EQ(APT_shear_word(c.v), c.shear) << c.v << " " << c.note;
    EXPECT_EQ(APT_change_word(c.v), c.change) << c.v << " " << c.note;
  }
}

}  // namespace
