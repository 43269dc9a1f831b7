// The weather radar picture: the density steps and the level read from the
// grid (texels of slot 351 read back), the texture's format, the placement
// of the drawn picture on an offscreen window (the weather screen's box, a
// small field repeated, a turn about the window origin), and arguments no
// caller should pass (bases and points that are not numbers or huge).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "platform/sys_gl.h"
#include "render/clouds.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/shell_test_support.h"
#include "shell/texman.h"
#include "support/gl_read_back.h"
#include "support/test_support.h"

namespace radar_test {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

TEST(RadarLevel, DensityStepsInSinglePrecision) {
  struct Case {
    float       rho;
    int         level;
    const char* note;
  } cases[] = {
      {0.0f, 0, "clear"},
      {0.3999f, 0, "just below the first step"},
      {0.4f, 1, "first step"},
      {0.55f, 2, "second step"},
      {0.7f, 2, "(0.7 - 0.25) x 6.6666665 is 2.9999998 in single precision"},
      {0.7001f, 3, "just past 0.7"},
      {0.85f, 4, "red"},
      {1.0f, 4, "dense"},
      {1e30f, 4, "huge"},
      {-1e30f, 0, "negative"},
      {NaN, 0, "not a number"},
      {INF, 4, "infinite"},
      {-INF, 0, "minus infinite"},
  };
  for (const Case& c : cases) EXPECT_EQ(CLOU_radar_level(c.rho), c.level) << c.note;
}

class RadarGL : public OffscreenGL {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    CLOU_reset_all();
    ASSERT_NO_FATAL_FAILURE(open_gl(1024, 768));
    ren.num_tex_units = std::max(ren.num_tex_units, 1);
    OGL_assigncolor(44, 1.0f, 1.0f, 1.0f);
    // A field 12,192 m high with puffs of 500 m: a base at 2000 m fills
    // level trunc(2500 / 12192 x 63) = 12.
    clou.all_bucs_dh = clou.cld_buc_dh = 12192.0f;
    clou.act_puf_rad = 500.0f;
    atm.base_h_MSL[0] = 2000.0f;
    atm.base_h_MSL[1] = 6000.0f;  // level trunc(6500 / 12192 x 63) = 33
    atm.prim_layer    = 0;
  }
  void TearDown() override {
    CLOU_reset_all();
    close_gl();
    test_reset_records();
  }
  // Texels of slot 351, RGBA, row k (south to north) of 256, column i.
  static std::vector<uint8_t> texels() {
    std::vector<uint8_t> px(256 * 256 * 4, 0xEE);
    glBindTexture(GL_TEXTURE_2D, CLOU_RADAR_SLOT);
    test_gl_get_tex_image(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    tman.reset_bind();
    return px;
  }
  static const uint8_t* texel(const std::vector<uint8_t>& px, int i, int k) { return &px[((size_t)k * 256 + i) * 4]; }
  // The interface's projection, the window origin at (wx, wy), a black frame.
  static void canvas(float wx = 0, float wy = 0) {
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    mnw.win_x = wx, mnw.win_y = wy;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  static std::vector<uint8_t> frame() {
    std::vector<uint8_t> px(1024 * 768 * 4);
    EXPECT_TRUE(SYS_read_back_buffer(0, 0, 1024, 768, px.data()));
    return px;
  }
  // Colour of window pixel (x, y): 'r' red, 'g' green, 'y' yellow, '.' black, '?' other.
  static char at(const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
    auto hi = [](uint8_t v) { return v > 200; };
    auto lo = [](uint8_t v) { return v < 30; };
    if (hi(p[0]) && lo(p[1]) && lo(p[2])) return 'r';
    if (lo(p[0]) && hi(p[1]) && lo(p[2])) return 'g';
    if (hi(p[0]) && hi(p[1]) && lo(p[2])) return 'y';
    if (lo(p[0]) && lo(p[1]) && lo(p[2])) return '.';
    return '?';
  }
  // A grid with the 32 x 32 cells from (0, 0) red and the 32 x 32 up to
  // (255, 255) green at the radar's level: blocks, so that texture
  // filtering keeps their colours whole inside.
  static void two_cells(int j = 12) {
    for (int i = 0; i < 32; i++)
      for (int k = 0; k < 32; k++) {
        clou_class::parcel_rho[i][j][k]             = 0.9f;
        clou_class::parcel_rho[224 + i][j][224 + k] = 0.45f;
      }
  }
  static int count(const std::vector<uint8_t>& px, char c) {
    int n = 0;
    for (int y = 0; y < 768; y++)
      for (int x = 0; x < 1024; x++) n += at(px, x, y) == c;
    return n;
  }
};

TEST_F(RadarGL, NoPuffLayerIsFullyTransparent) {
  clou.radar_update();
  const std::vector<uint8_t> px = texels();
  size_t opaque = 0;
  for (size_t n = 3; n < px.size(); n += 4) opaque += px[n] != 0;
  EXPECT_EQ(opaque, 0u);
  // Drawn over a map, it leaves the map as it was.
  canvas();
  glClearColor(0.2f, 0.4f, 0.6f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  std::vector<uint8_t> before = frame();
  clou.radar_plot(0, 100, 0, 100, 1024, 400, 768, 400, 44, 1.0f, 0.0f);
  EXPECT_EQ(frame(), before);
}

TEST_F(RadarGL, TexelsShowTheLevelOfThePrimaryLayersBase) {
  // Row k = 3 holds a density per column; level 33 (the other layer's
  // base) is red everywhere it is set.
  const float rho[] = {0.3999f, 0.4f, 0.55f, 0.7f, 0.7001f, 0.85f, NaN};
  const uint8_t want[][4] = {{0, 0, 0, 0},     {0, 229, 0, 255}, {0, 127, 0, 255}, {0, 127, 0, 255},
                             {255, 255, 0, 255}, {255, 0, 0, 255}, {0, 0, 0, 0}};
  for (int i = 0; i < 7; i++) clou_class::parcel_rho[i][12][3] = rho[i];
  for (int i = 0; i < 256; i++) clou_class::parcel_rho[i][33][200] = 1.0f;
  // A second layer's column that reaches the primary level at column 20 only.
  for (int j = 33; j >= 12; j--) clou_class::parcel_rho[20][j][100] = 0.9f;
  clou_class::parcel_rho[21][33][100] = 0.9f;
  clou.radar_update();
  std::vector<uint8_t> px = texels();
  for (int i = 0; i < 7; i++)
    EXPECT_EQ(std::memcmp(texel(px, i, 3), want[i], 4), 0) << "density " << rho[i];
  EXPECT_EQ(texel(px, 0, 200)[3], 0) << "the other layer's level is not shown";
  EXPECT_EQ(texel(px, 20, 100)[0], 255) << "a column grown down to the level shows";
  EXPECT_EQ(texel(px, 21, 100)[3], 0) << "one that stops above it does not";

  // With layer 1 primary the picture reads level 33.
  atm.prim_layer = 1;
  clou.radar_update();
  px = texels();
  EXPECT_EQ(texel(px, 0, 200)[0], 255);
  EXPECT_EQ(texel(px, 1, 3)[3], 0);

  // The slot: 256 x 256 RGBA, repeating, no mipmaps, under its name.
  glBindTexture(GL_TEXTURE_2D, CLOU_RADAR_SLOT);
  GLint w = 0, h = 0, fmt = 0, wrap_s = 0, wrap_t = 0, minf = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &fmt);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap_s);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap_t);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minf);
  tman.reset_bind();
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 256);
  EXPECT_TRUE(fmt == GL_RGBA || fmt == GL_RGBA8) << fmt;
  EXPECT_EQ(wrap_s, GL_REPEAT);
  EXPECT_EQ(wrap_t, GL_REPEAT);
  EXPECT_TRUE(minf == GL_LINEAR || minf == GL_NEAREST) << "no mipmaps: " << minf;
  EXPECT_EQ(tman.get_path(CLOU_RADAR_SLOT), "scratch_array-t_radar_texture");
}

TEST_F(RadarGL, BasesThatAreNotNumbersReadLevelZeroOrTheTop) {
  for (int i = 0; i < 256; i++) {
    clou_class::parcel_rho[i][0][0]  = 0.45f;  // green at the bottom level
    clou_class::parcel_rho[i][63][0] = 0.9f;   // red at the top
  }
  struct Case {
    float       base, puff;
    char        level;  // 'b' bottom, 't' top
    const char* note;
  } cases[] = {
      {NaN, 500, 'b', "NaN base"},     {1e30f, 500, 't', "huge base"}, {-1e30f, 500, 'b', "huge negative"},
      {INF, 500, 't', "infinite"},     {2000, NaN, 'b', "NaN radius"}, {-5000, 500, 'b', "below sea level"},
  };
  for (const Case& c : cases) {
    atm.base_h_MSL[0] = c.base;
    clou.act_puf_rad  = c.puff;
    clou.radar_update();
    const std::vector<uint8_t> px = texels();
    EXPECT_EQ(texel(px, 7, 0)[0], c.level == 't' ? 255 : 0) << c.note;
    EXPECT_EQ(texel(px, 7, 0)[1], c.level == 't' ? 0 : 229) << c.note;
  }
  // No field at all (height 0): level 0.
  clou.all_bucs_dh = 0;
  clou.radar_update();
  EXPECT_EQ(texel(texels(), 7, 0)[1], 229);
}

TEST_F(RadarGL, WeatherScreenBoxShowsOneFieldWidth) {
  two_cells();
  clou.radar_update();
  canvas();
  // The box (671, 51) to (977, 311): origin at its lower-left corner, the
  // far point at its upper-right; 306 x 260 units for 256 x 256 cells.
  clou.radar_plot(671, 671, 51, 51, 977, 977, 311, 311, 44, 1.0f, 0.0f);
  const std::vector<uint8_t> px = frame();
  EXPECT_EQ(at(px, 672, 52), 'r') << "cell (0, 0) at the lower-left corner";
  EXPECT_EQ(at(px, 705, 80), 'r') << "the red block runs 38 x 32 units";
  EXPECT_EQ(at(px, 712, 90), '.');
  EXPECT_EQ(at(px, 975, 309), 'g') << "cell (255, 255) at the upper-right corner";
  EXPECT_EQ(at(px, 975, 53), '.') << "cell (255, 0) is clear";
  EXPECT_EQ(at(px, 673, 309), '.') << "cell (0, 255) is clear";
  // Clipped: the quad runs a field further each way, the box cuts it.
  EXPECT_EQ(at(px, 669, 52), '.');
  EXPECT_EQ(at(px, 672, 49), '.');
  EXPECT_EQ(at(px, 978, 309), '.');
  EXPECT_EQ(at(px, 975, 312), '.');
  // One copy of each block: 32 / 256 of 306 x 260, about 1243 pixels.
  EXPECT_NEAR(count(px, 'r'), 1243, 120);
  EXPECT_NEAR(count(px, 'g'), 1243, 120);
}

TEST_F(RadarGL, SmallFieldRepeatsTwoByTwoAndLeavesTheRestClear) {
  two_cells();
  clou.radar_update();
  canvas();
  // A 128-unit field whose origin is at (200, 200) in a clip box of 500 x 500:
  // the quad covers 72 .. 328, 2 x 2 copies, 16 x 16 units a block.
  clou.radar_plot(0, 200, 0, 200, 500, 328, 500, 328, 44, 1.0f, 0.0f);
  const std::vector<uint8_t> px = frame();
  for (int x : {80, 208})
    for (int y : {80, 208}) EXPECT_EQ(at(px, x, y), 'r') << x << ", " << y;
  for (int x : {192, 320})
    for (int y : {192, 320}) EXPECT_EQ(at(px, x, y), 'g') << x << ", " << y;
  EXPECT_EQ(count(px, 'r'), 4 * 16 * 16);
  EXPECT_EQ(at(px, 60, 80), '.') << "the quad ends one field west of the origin";
  EXPECT_EQ(at(px, 400, 400), '.') << "and one field east of it";
}

TEST_F(RadarGL, TurnsAboutTheWindowOrigin) {
  two_cells();
  clou.radar_update();
  // A 256-unit field, one unit a cell, its origin 100 units east of the
  // window origin (512, 384); the clip box the whole window. The red block
  // spans 100 .. 132 east and 0 .. 32 north of the window origin unturned.
  struct Case {
    float       rot;
    int         x, y;
    const char* note;
  } cases[] = {
      {0, 628, 400, "unturned: 100 east"},
      {90, 528, 268, "turned 90 degrees clockwise: 100 south"},
      {-90, 496, 500, "turned back: 100 north"},
  };
  for (const Case& c : cases) {
    canvas(512, 384);
    clou.radar_plot(-512, 100, -384, 0, 512, 356, 384, 256, 44, 1.0f, c.rot);
    const std::vector<uint8_t> px = frame();
    EXPECT_EQ(at(px, c.x, c.y), 'r') << c.note;
    EXPECT_NEAR(count(px, 'r'), 4 * 32 * 32, 200) << c.note << ": 2 x 2 copies";
  }
}

TEST_F(RadarGL, ArgumentsNoCallerShouldPass) {
  // Before the first picture nothing is drawn (the slot holds no texture).
  canvas();
  std::vector<uint8_t> before = frame();
  clou.radar_plot(0, 100, 0, 100, 1024, 400, 768, 400, 44, 1.0f, 0.0f);
  EXPECT_EQ(frame(), before) << "no picture yet";
  two_cells();
  clou.radar_update();
  const float odd[] = {NaN, INF, -INF, 1e30f, -1e30f, 0.0f};
  for (float v : odd)
    for (int arg = 0; arg < 11; arg++) {
      float a[11] = {0, 100, 0, 100, 1024, 400, 768, 400, 44, 1.0f, 0.0f};
      a[arg]      = v;
      canvas();
      clou.radar_plot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], (int32_t)(arg == 8 ? 1000 : 44), a[9], a[10]);
      EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "argument " << arg << " = " << v;
    }
}

TEST_F(RadarGL, SweepOfGridsBasesAndPoints) {
  // Grids, bases and points at random among the values no caller should
  // pass: no fault under the sanitizers, no OpenGL error, every texel one
  // of the five colours.
  const float odd[] = {0.0f, 0.5f, 0.9f, 2000.0f, -1.0f, 1e30f, -1e30f, NaN, INF, -INF, 3.4e38f, -3.4e38f};
  std::mt19937 rng(417);
  auto pick = [&] { return odd[rng() % (sizeof odd / sizeof odd[0])]; };
  for (int run = 0; run < 12; run++) {
    for (int n = 0; n < 2000; n++) clou_class::parcel_rho[rng() % 256][rng() % 64][rng() % 256] = pick();
    atm.base_h_MSL[0] = pick(), atm.base_h_MSL[1] = pick();
    atm.prim_layer    = (int)(rng() % 4) - 1;
    clou.act_puf_rad  = pick(), clou.all_bucs_dh = pick();
    clou.radar_update();
    const std::vector<uint8_t> px = texels();
    for (size_t n = 0; n < px.size(); n += 4) {
      const bool clear = px[n + 3] == 0 && px[n] == 0 && px[n + 1] == 0 && px[n + 2] == 0;
      ASSERT_TRUE(clear || px[n + 3] == 255) << "run " << run << " texel " << n / 4;
    }
    canvas(512, 384);
    float a[9];
    for (float& x : a) x = pick();
    clou.radar_plot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], (int32_t)(rng() % 100) - 5, a[8], pick());
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "run " << run;
  }
}

}  // namespace radar_test
