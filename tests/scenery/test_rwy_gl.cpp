// The airport diagram's runway rectangles drawn in an offscreen context,
// seen from straight above: palette 43, palette 41 with the taxiways, green
// under night vision, the rectangle's corners wound so that the face seen
// from above is the front.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/hl_gl.h"
#include "nav/1_airports.h"
#include "platform/sys_gl.h"
#include "rwy_test_support.h"
#include "shell/HL_GRAPH.h"
#include "shell/shell_test_support.h"

using namespace rwy_test;

namespace {

constexpr int   kSide  = 200;    // pixels
constexpr float kHalfM = 600.0f;  // metres from the centre to each edge of the view

struct Pixel {
  int r, g, b;
};

class AirportLayoutGL : public RunwayFixture {
protected:
  void SetUp() override {
    RunwayFixture::SetUp();
    std::memcpy(saved_, col_rgb, sizeof saved_);
    saved_ren_ = ren;
  }
  void TearDown() override {
    std::memcpy(col_rgb, saved_, sizeof saved_);
    ren = saved_ren_;
    RunwayFixture::TearDown();
  }
  // Straight down on the region's centre, north up, east right; the
  // context's own culling of back faces, front faces clockwise.
  void look_down() {
    glViewport(0, 0, kSide, kSide);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kHalfM, kHalfM, -kHalfM, kHalfM, -10000, 10000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0);  // world (x, y, z) to eye (x, -z, y)
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
  }
  std::vector<uint8_t> read() {
    std::vector<uint8_t> px((size_t)kSide * kSide * 4);
    glFinish();
    EXPECT_TRUE(SYS_read_back_buffer(0, 0, kSide, kSide, px.data()));
    return px;
  }
  // The pixel over local (x, z).
  static Pixel at(const std::vector<uint8_t>& px, float x, float z) {
    const int col = (int)std::floor((x + kHalfM) / (2 * kHalfM) * kSide);
    const int row = (int)std::floor((-z + kHalfM) / (2 * kHalfM) * kSide);
    const uint8_t* p = &px[((size_t)row * kSide + (size_t)col) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool near(Pixel p, float r, float g, float b) {
    return std::abs(p.r - (int)std::lround(r * 255)) <= 2 && std::abs(p.g - (int)std::lround(g * 255)) <= 2 &&
           std::abs(p.b - (int)std::lround(b * 255)) <= 2;
  }

  float saved_[COL_RGB_COUNT][3];
  ren_struct saved_ren_;
};

}  // namespace

TEST_F(AirportLayoutGL, RectanglesInPaletteColours) {
  OffscreenWindow win(kSide, kSide);
  ASSERT_NE(win.window(), nullptr) << SYS_window_error();
  OGL_assigncolor(43, 0.2f, 0.9f, 0.4f);  // the renderer's lighting colour
  OGL_assigncolor(41, 0.8f, 0.5f, 0.1f);  // an interface colour
  ren.current_alpha   = 1.0f;
  ren.night_vision_on = 0;
  // A runway north-south, a runway turned 45 degrees 300 m east, and a
  // taxiway east-west 300 m north.
  const int apt = add_airport({{.num = "36x", .len = 1000, .width = 30},
                               {.num = "04x", .len = 400, .width = 60, .psi = 45,
                                .lon = kCentreLon + 300.0f / (111195.0f * 0.7547f)},
                               {.num = "xxx", .len = 500, .width = 40, .psi = 90,
                                .lat = kCentreLat + 300.0f / 111195.0f}});
  struct Case {
    const char* note;
    int         taxiways, night;
    Pixel       runway, turned, taxiway;
  };
  const Pixel black{0, 0, 0};
  const Pixel c43{51, 230, 102}, c41{204, 128, 26}, green43{0, 255, 0}, green41{0, 255, 0};
  const Case  cases[] = {
      {"runways alone", 0, 0, c43, c43, black},
      {"with the taxiways", 1, 0, c41, c41, c41},
      {"night vision", 0, 1, green43, green43, black},
      {"night vision with the taxiways", 1, 1, green41, green41, green41},
  };
  for (const Case& c : cases) {
    ren.night_vision_on = c.night;
    look_down();
    plot_apt_layout(apt, c.taxiways);
    const std::vector<uint8_t> px = read();
    auto same = [](Pixel a, Pixel b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; };
    EXPECT_TRUE(same(at(px, 0, 0), c.runway)) << c.note;
    EXPECT_TRUE(same(at(px, 0, 480), c.runway)) << c.note << ": the own end";
    EXPECT_TRUE(same(at(px, 0, 520), black)) << c.note << ": past the own end";
    EXPECT_TRUE(same(at(px, 40, 0), black)) << c.note << ": beside it";
    // The turned runway: 150 m along its heading from its centre (north-east)
    // is on it; the same distance due north is not.
    EXPECT_TRUE(same(at(px, 300 + 106, -106), c.turned)) << c.note;
    EXPECT_TRUE(same(at(px, 300, -150), black)) << c.note;
    EXPECT_TRUE(same(at(px, 200, -300), c.taxiway)) << c.note << ": taxiway";
    // Drawn flat: no fog, depth, lighting or blending left on.
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  }
  // An airport of taxiways alone draws nothing without them.
  const int taxi_only = add_airport({{.num = "xxx", .len = 500, .width = 40}});
  ren.night_vision_on = 0;
  look_down();
  plot_apt_layout(taxi_only, 0);
  std::vector<uint8_t> px = read();
  size_t               lit = 0;
  for (size_t i = 0; i < px.size(); i += 4) lit += px[i] + px[i + 1] + px[i + 2] > 0;
  EXPECT_EQ(lit, 0u);
  // Out of range: nothing either.
  look_down();
  plot_apt_layout(99, 1);
  plot_apt_layout(-1, 1);
  px  = read();
  lit = 0;
  for (size_t i = 0; i < px.size(); i += 4) lit += px[i] + px[i + 1] + px[i + 2] > 0;
  EXPECT_EQ(lit, 0u);
}
