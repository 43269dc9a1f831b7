// The start-up tables: sine and cosine of each degree, the gamma map, the
// fixed palette, the swatches of the interface image, and the clock-driven
// advance of the random sequence.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "shell/hl_tables.h"
#include "support/test_support.h"

namespace {

// The cases fill the tables (the palette with a pattern no colour has); the
// suites after them in the process find the tables as before the start-up.
class Tables : public ::testing::Test {
protected:
  void TearDown() override { test_reset_records(); }
};

}  // namespace

TEST_F(Tables, SineAndCosineOfWholeDegrees) {
  set_unit_factors();
  init_lookup_tables();
  EXPECT_EQ(lookup_sin[0], 0.0f);
  EXPECT_EQ(lookup_cos[0], 1.0f);
  EXPECT_EQ(lookup_sin[90], 1.0f);
  // 90 degrees in single-precision radians is not exactly pi/2.
  EXPECT_NE(lookup_cos[90], 0.0f);
  EXPECT_LT(fabsf(lookup_cos[90]), 2e-7f);
  EXPECT_NEAR(lookup_sin[30], 0.5f, 1e-7f);
  EXPECT_NEAR(lookup_cos[180], -1.0f, 1e-7f);
  EXPECT_NEAR(lookup_sin[360], 0.0f, 1e-6f);
  EXPECT_NEAR(con.rpmtorsc * 60.0f / (2.0f * con.pi), 1.0f, 1e-6f);
}

TEST_F(Tables, GammaMapBrightensTheMiddle) {
  init_win_gamma();
  // 255 * (i / 255)^(9/11) + 0.5, truncated, by hand.
  const struct {
    int i, want;
  } cases[] = {{0, 0}, {1, 3}, {64, 82}, {128, 145}, {192, 202}, {254, 254}, {255, 255}};
  for (auto c : cases) EXPECT_EQ(win_gamma[c.i], c.want) << c.i;
  for (int i = 1; i < 256; i++) EXPECT_GE(win_gamma[i], win_gamma[i - 1]) << i;
}

TEST_F(Tables, FixedPaletteEntries) {
  memset(col_rgb, 0x7f, sizeof col_rgb);  // anything not black
  init_palette();
  const struct {
    int   i;
    float r, g, b;
  } cases[] = {{0, 1, 1, 1}, {1, 0.8f, 0, 0}, {14, 0, 0, 0.6f}, {28, 1, 1, 1}, {44, 1, 1, 1},
               {65, 0.15f, 0.15f, 0.6f}, {69, 0.49f, 0.43f, 0.24f}, {85, 1, 0.3f, 0}, {89, 1, 1, 0.9f}};
  for (auto c : cases) {
    EXPECT_EQ(col_rgb[c.i][0], c.r) << c.i;
    EXPECT_EQ(col_rgb[c.i][1], c.g) << c.i;
    EXPECT_EQ(col_rgb[c.i][2], c.b) << c.i;
  }
  // The image entries, the pulses and the renderer's are not the table's.
  for (int i : {29, 34, 42, 43, 70, 73, 74, 90}) {
    float unchanged;
    memset(&unchanged, 0x7f, sizeof unchanged);
    EXPECT_EQ(col_rgb[i][0], unchanged) << i;
  }
}

TEST_F(Tables, SwatchesOfTheInterfaceImage) {
  // A 512-wide image, bottom row first, with a few known swatch pixels.
  memset(scratch_array, 0, 512 * 512 * 4);
  auto put = [](int col, int row, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = scratch_array + ((size_t)row * 512 + col) * 4;
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
  };
  put(319, 155, 255, 0, 0);    // 29
  put(319, 147, 0, 255, 102);  // 30
  put(319, 123, 0, 51, 0);     // 33
  put(319, 67, 0, 0, 255);     // 41
  put(395, 115, 51, 102, 153); // 42
  palette_from_interface();
  EXPECT_EQ(col_rgb[29][0], 1.0f);
  EXPECT_EQ(col_rgb[29][1], 0.0f);
  EXPECT_EQ(col_rgb[41][2], 1.0f);
  EXPECT_FLOAT_EQ(col_rgb[42][0], 0.2f);
  EXPECT_FLOAT_EQ(col_rgb[42][1], 0.4f);
  EXPECT_FLOAT_EQ(col_rgb[42][2], 0.6f);
  // 34 is the mean of 30 and 33: (0, 1, 0.4) and (0, 0.2, 0).
  EXPECT_FLOAT_EQ(col_rgb[34][0], 0.0f);
  EXPECT_FLOAT_EQ(col_rgb[34][1], 0.6f);
  EXPECT_FLOAT_EQ(col_rgb[34][2], 0.2f);
}

TEST_F(Tables, RandomSequenceAdvancesByTheClock) {
  const struct {
    float t;
    int   drawn;
  } cases[] = {{0.0f, 0}, {0.5f, 0}, {99.9f, 99}, {250.0f, 50}, {32000.0f, 0}, {64001.0f, 2 + 0}, {40000.0f, 1 + 0}};
  // 64001 halves twice (32000.5, 16000.25), then 16000 mod 100 = 0; 40000
  // halves once to 20000, 20000 mod 100 = 0.
  for (auto c : cases) {
    SYS_test_rand_reset();
    EXPECT_EQ(advance_rand_by_clock(c.t), c.drawn) << c.t;
    // The next draw is the one after exactly that many.
    const int next = SYS_rand();
    SYS_test_rand_reset();
    for (int i = 0; i < c.drawn; i++) SYS_rand();
    EXPECT_EQ(SYS_rand(), next) << c.t;
  }
}
