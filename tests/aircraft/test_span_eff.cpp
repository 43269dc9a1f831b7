// Span efficiency by planform: grid points, interpolation on each axis and in all four at once,
// the clamps at the axes' ends. Expected values are the table's own grid values and hand
// interpolation between them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "aircraft/INITPLN_e.h"
#include "flightmodel/FLTUTIL.h"
#include "support/test_support.h"

TEST(SpanEfficiency, GridPointsInterpolationAndClamps) {
  const struct {
    float       aspec, washo, sweep, taper;
    float       e;
    const char* note;
  } table[] = {
      {10, 0, 0, 0.4f, 0.996f, "a grid point"},
      {7.5f, 0, 0, 0.4f, 0.995f, "halfway between aspect ratio 5 (0.994) and 10 (0.996)"},
      {0.5f, 0, 0, 0.4f, 0.983f, "aspect ratio below the table: the aspect-ratio-1 value"},
      {80, 0, 0, 0.4f, 0.951f, "aspect ratio above the table: the aspect-ratio-60 value"},
      {10, -3, 0, 0.4f, 0.996f, "washout -3 counts as 0"},
      {10, 0, 90, 0.4f, 0.909f, "sweep 90 counts as 70"},
      {10, 0, 0, 1.2f, 0.964f, "taper 1.2 counts as 1"},
      {10, 5, 25, 0.7f, 1.000f, "the table's largest value"},
      {60, 5, -40, 0, 0.505f, "the table's smallest value"},
      {5, 2, 25, 0.45f, 0.996f, "between two equal values"},
      // Aspect 8 = 0.4 of 5..10, washout 1 = half of 0..2, sweep 10 = 0.4 of 0..25, taper
      // 0.35 = half of 0.3..0.4: sixteen grid values, interpolated by hand to 0.99072.
      {8, 1, 10, 0.35f, 0.9907f, "all four axes at once"},
  };
  for (const auto& c : table) {
    EXPECT_NEAR(ret_e(c.aspec, c.washo, c.sweep, c.taper), c.e, 0.00005f) << c.note;
  }
}

// The clamped interpolation each step of the lookup uses.
TEST(SpanEfficiency, ClampedInterpolation) {
  EXPECT_FLOAT_EQ(interp(1, 10, 1, 20, 5), 15) << "equal x: the mean";
  EXPECT_FLOAT_EQ(interp(0, 0, 10, 100, 20), 100) << "beyond the second point";
  EXPECT_FLOAT_EQ(interp(0, 100, 10, 0, -5), 100) << "before the first point, falling line";
  EXPECT_FLOAT_EQ(interp(0, 100, 10, 0, 2.5f), 75);
}

// A NaN compares false with every axis point, so it stays in the first interval: no bracketing
// alert, whichever input it is.
TEST(SpanEfficiency, NanInputRaisesNoAlert) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_NO_THROW(ret_e(nan, 0, 0, 0.4f));
  EXPECT_NO_THROW(ret_e(10, nan, 0, 0.4f));
  EXPECT_NO_THROW(ret_e(10, 0, nan, 0.4f));
  EXPECT_NO_THROW(ret_e(10, 0, 0, nan));
  // The interpolation carries the NaN through to the result.
  EXPECT_TRUE(std::isnan(ret_e(10, nan, 0, 0.4f)));
}
