// The recorded flight path in the scene (which parts each display code and
// the screens draw, the state left, line colours, drop-line spacing, the
// curtain's alpha, event tubes, a ring that has gone round), rain and snow
// (kind, colour, drift, clipping, cubes, the fade, a velocity that is no
// number) and the person figure (facing, height, arms, the wave's phases).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "flightmodel/wind.h"
#include "nav/io_apt_nav.h"
#include "render/0_plot_utils.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "shell/scene_view_support.h"
#include "sim/init_flt.h"

namespace path_rain_person_test {

// [SECTION] Flight path

constexpr float kRed[3] = {1, 0, 0}, kGrey[3] = {0.5f, 0.5f, 0.5f};

class PathGL : public SceneViewGL {
protected:
  void SetUp() override {
    SceneViewGL::SetUp();
    set_planet_specs(0);
    env.planet  = 0;
    env.lat_sou = 34, env.lon_wes = -120;
    OGL_assigncolor(74, kGrey[0], kGrey[1], kGrey[2]);
    OGL_assigncolor(75, kRed[0], kRed[1], kRed[2]);
    mnw.top_win = 0;  // flying
    zero_path();
  }
  void TearDown() override {
    zero_path();
    SceneViewGL::TearDown();
  }
  // Ring entry i in use at local (x, y, z) m, recorded at total time t.
  static void put(int i, float x, float y, float z, float t) {
    snap_struct& s = pat.snap[i];
    double lat, lon, ele;  // the record is packed to 4 bytes: no double pointer into it
    xdob_latlonel_with_xyz(&lat, &lon, &ele, x, y, z);
    s.lat_lon_ele[0] = lat, s.lat_lon_ele[1] = lon, s.lat_lon_ele[2] = ele;
    s.lcl_tot_time[1]          = t;
    s.byt_dat[SNAP_BYT_VALID] = 1;
  }
  // A straight level path northward (-z) at 100 m, 'east' m east a step:
  // entries first .. first + n - 1 (wrapping), 50 m north and 1 s apart, the
  // newest entry last.
  static void straight(int first, int n, float east = 0) {
    for (int k = 0; k < n; k++) put((first + k) % PAT_SNAPS, east * k, 100, -50.0f * k, (float)k);
    pat.cntr_record = (first + n - 1) % PAT_SNAPS;
  }
  static Feedback draw(float scale = 1, bool from_above = false) {
    view(scale, from_above);
    Feedback fb(1 << 20);
    fb.begin();
    plot_flight_path_3d();
    fb.end();
    return fb;
  }
  // The primitives of one token in the order drawn.
  static int count(const Feedback& fb, int token) {
    return (int)std::count_if(fb.primitives.begin(), fb.primitives.end(),
                              [&](const FeedbackPrimitive& p) { return p.token == token; });
  }
  static int lines(const Feedback& fb) { return count(fb, GL_LINE_TOKEN) + count(fb, GL_LINE_RESET_TOKEN); }
};

TEST_F(PathGL, DisplayCodesAndScreensChooseTheParts) {
  straight(1, 10);
  // Drawn from the side, the curtain's and tube's polygons and the drop
  // lines are told apart by what each code adds.
  const struct {
    int  code, top_win;
    bool events;
    int  line_segments, drops, polygons_min;
    const char* note;
  } cases[] = {
      {1, 0, false, 9, 0, 0, "line"},
      {5, 0, false, 9, 0, 0, "line (5)"},
      {2, 0, false, 9, 5, 0, "line and drop lines at 1, 3, 5, 7, 9 s (more than 1 s apart)"},
      {6, 0, false, 9, 5, 0, "line and drop lines (6)"},
      {3, 0, false, 9, 0, 9, "line and curtain"},
      {7, 0, false, 9, 0, 9, "line and curtain (7)"},
      {4, 0, false, 0, 0, 0, "nothing"},
      {0, 5, false, 9, 0, 9, "the map's curtain whatever the code"},
      {2, 5, true, 9, 0, 9, "a screen: no drop lines, no tubes"},
      {1, 0, true, 9, 0, 8, "tubes in flight"},
  };
  for (const auto& c : cases) {
    ren.show_path = c.code;
    mnw.top_win   = c.top_win;
    pat.evnt.clear();
    if (c.events) pat.evnt.push_back({-1.0f, 100.0f});
    glDisable(GL_CULL_FACE);
    const Feedback fb = draw();
    EXPECT_EQ(lines(fb), c.line_segments + c.drops) << c.note;
    if (c.polygons_min == 0)
      EXPECT_EQ(fb.polygons, 0) << c.note;
    else
      EXPECT_GE(fb.polygons, c.polygons_min) << c.note;
  }
}

TEST_F(PathGL, StateIsSetWhenAPartIsOnEvenWithAnEmptyRingAndNeverForCode4) {
  const struct {
    int  code;
    bool state_set;
  } cases[] = {{1, true}, {3, true}, {4, false}, {0, false}};
  for (const auto& c : cases) {
    ren.show_path = c.code;
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDepthMask(GL_TRUE);
    glShadeModel(GL_FLAT);
    const Feedback fb = draw();
    EXPECT_TRUE(fb.vertices.empty()) << c.code;
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    GLint shade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ((bool)glIsEnabled(GL_BLEND), c.state_set) << c.code;
    EXPECT_EQ((bool)glIsEnabled(GL_CULL_FACE), c.state_set) << c.code;
    EXPECT_EQ((bool)glIsEnabled(GL_FOG), c.state_set) << c.code << ": fog in flight";
    EXPECT_EQ(mask == GL_FALSE, c.state_set) << c.code;
    EXPECT_EQ(shade, c.state_set ? GL_SMOOTH : GL_FLAT) << c.code;
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST) || !c.state_set) << c.code;
  }
  // On a screen the fog goes off.
  mnw.top_win   = 5;
  ren.show_path = 0;
  glEnable(GL_FOG);
  draw();
  EXPECT_FALSE(glIsEnabled(GL_FOG));
}

TEST_F(PathGL, EveryThirdVertexIsRedAndAOneEntryRunHasOnlyItsDropLine) {
  straight(1, 7, 30);             // entries 1..7, 30 m east a step
  put(9, 0, 100, -1000, 30.0f);   // a run of one, the newest
  pat.cntr_record = 9;
  ren.show_path   = 1;
  const Feedback fb = draw(0.5f);
  // Six segments of the long run, none of the single entry. Each segment's
  // later vertex is entry 2..7; the segments ending on entries 3 and 6 are
  // red (under flat shading the later vertex colours the segment).
  ASSERT_EQ(lines(fb), 6);
  int reds = 0;
  for (int k = 0; k < 6; k++) {
    const FeedbackVertex& end   = fb.vertices[(size_t)fb.primitives[(size_t)k].first + 1];
    const int             entry = 1 + (int)std::lround(wx(end, 0.5f) / 30.0f);  // x = 30 (entry - 1)
    const bool            red   = entry % 3 == 0;
    reds += red;
    EXPECT_NEAR(end.r, red ? 1.0f : 0.5f, 1e-3f) << "segment to entry " << entry;
    EXPECT_NEAR(end.g, red ? 0.0f : 0.5f, 1e-3f) << "segment to entry " << entry;
    EXPECT_NEAR(end.a, 0.5f, 1e-3f);
  }
  EXPECT_EQ(reds, 2);
  // With drop lines: at 1, 3 and 5 s, and the single entry's.
  ren.show_path = 2;
  EXPECT_EQ(lines(draw(0.5f)), 6 + 4);
}

TEST_F(PathGL, DropLinesStandASecondApart) {
  // Entries 0.25 s apart from 0.25 s: drops at 0.25, 1.5 and 2.75 s.
  for (int k = 0; k < 12; k++) put(1 + k, 10.0f * k, 100, 0, 0.25f * (k + 1));
  pat.cntr_record = 12;
  ren.show_path   = 2;
  const Feedback fb = draw(0.5f);
  std::vector<float> at_x;
  for (const FeedbackPrimitive& p : fb.primitives) {
    const FeedbackVertex& a = fb.vertices[(size_t)p.first];
    const FeedbackVertex& b = fb.vertices[(size_t)p.first + 1];
    if (std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) > 10) at_x.push_back(wx(a, 0.5f));
  }
  ASSERT_EQ(at_x.size(), 3u);
  EXPECT_NEAR(at_x[0], 0.0f, 0.1f);   // 0.25 s
  EXPECT_NEAR(at_x[1], 50.0f, 0.1f);  // 1.5 s
  EXPECT_NEAR(at_x[2], 100.0f, 0.1f); // 2.75 s
}

TEST_F(PathGL, CurtainAlphaFollowsTheViewersHeading) {
  straight(1, 3);  // segments heading 0
  ren.show_path = 3;
  const struct {
    float view_psi, current_alpha, alpha;
    int   night;
    const char* note;
  } cases[] = {
      {0, 1, 0.64f, 0, "edge-on"},
      {180, 1, 0.64f, 0, "edge-on from behind"},
      {0, 0.5f, 0.32f, 0, "scaled by the current alpha"},
      {90, 1, 0.01f, 0, "face-on"},
      {-90, 1, 0.01f, 0, "face-on, other side"},
      {45, 1, (0.8f - 0.35f) * (0.8f - 0.35f), 0, "half way"},
      {720, 1, 0.64f, 0, "a heading gone round twice"},
      {0, 1, 0.64f, 1, "night vision: green"},
  };
  for (const auto& c : cases) {
    ren.final_psi       = c.view_psi;
    ren.current_alpha   = c.current_alpha;
    ren.night_vision_on = c.night;
    glDisable(GL_CULL_FACE);
    const Feedback fb = draw();
    ASSERT_GT(fb.polygons, 0) << c.note;
    const FeedbackVertex& v = fb.vertices[(size_t)fb.polygon_first[0]];
    EXPECT_NEAR(v.a, c.alpha, 1e-4f) << c.note;
    if (c.night) {
      EXPECT_FLOAT_EQ(v.r, 0.0f);
      EXPECT_FLOAT_EQ(v.b, 0.0f);
      EXPECT_FLOAT_EQ(v.g, 1.0f) << "grey 0.5 x 3 held to 1";
      for (const FeedbackVertex& w : fb.vertices) EXPECT_EQ(w.r + w.b, 0.0f) << "every colour green";
    }
  }
}

TEST_F(PathGL, TubesNeedBothEndsInOneEventAndTheNextSegment) {
  ren.show_path = 1;
  const struct {
    int                      entries;  // in use from entry 10, 1 s apart from 0 s
    std::vector<evnt_struct> events;
    int                      tubes;
    const char* note;
  } cases[] = {
      {2, {{0, 5}}, 0, "the next-but-one entry unused"},
      {3, {{0, 5}}, 1, "one segment with a next"},
      {5, {{0, 10}}, 3, "every segment with a next"},
      {5, {{0, 1}}, 1, "bounds included"},
      {5, {{0, 0.5f}, {0.5f, 2}}, 1, "adjacent spans: only the one holding both ends"},
      {5, {{0, 0.9f}, {1.1f, 2}}, 0, "spans that each hold one end"},
  };
  for (const auto& c : cases) {
    zero_path();
    for (int k = 0; k < c.entries; k++) put(10 + k, 0, 100, -50.0f * k, (float)k);
    pat.cntr_record = 10 + c.entries - 1;
    pat.evnt        = c.events;
    glDisable(GL_CULL_FACE);
    const Feedback fb = draw();
    // A tube is a strip of four quads around its segment.
    int quads = 0;
    for (int n : fb.polygon_size) quads += n == 4 ? 1 : 0;
    const int tris = fb.polygons - quads;
    EXPECT_EQ(quads + tris / 2, 4 * c.tubes) << c.note;
  }
}

TEST_F(PathGL, ATubeIsTenMetresSquareAroundItsSegment) {
  straight(1, 3);
  ren.show_path = 1;
  pat.evnt      = {{0, 5}};
  glDisable(GL_CULL_FACE);
  const Feedback fb = draw(2);
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (int p = 0; p < fb.polygons; p++)
    for (int j = 0; j < fb.polygon_size[(size_t)p]; j++) {
      const FeedbackVertex& v = fb.vertices[(size_t)(fb.polygon_first[(size_t)p] + j)];
      x0 = std::min(x0, wx(v, 2)), x1 = std::max(x1, wx(v, 2));
      y0 = std::min(y0, wy(v, 2)), y1 = std::max(y1, wy(v, 2));
    }
  EXPECT_NEAR(x0, -5, 0.05f);
  EXPECT_NEAR(x1, 5, 0.05f);
  EXPECT_NEAR(y0, 95, 0.05f);
  EXPECT_NEAR(y1, 105, 0.05f);
}

TEST_F(PathGL, ARingThatHasGoneRoundIsOneLineInRecordingOrder) {
  // Fifteen entries from 5990 round to 4, the newest at 4, slot 5 empty.
  straight(5990, 15);
  ASSERT_EQ(pat.cntr_record, 4);
  ren.show_path = 2;
  const Feedback fb = draw(0.5f, true);
  std::vector<std::pair<float, float>> segs, drops;
  for (const FeedbackPrimitive& p : fb.primitives) {
    const FeedbackVertex& a = fb.vertices[(size_t)p.first];
    const FeedbackVertex& b = fb.vertices[(size_t)p.first + 1];
    const float           za = -wy(a, 0.5f), zb = -wy(b, 0.5f);
    if (std::fabs(za - zb) < 1.0f)  // straight down, give or take the planet's curve
      drops.push_back({za, zb});
    else
      segs.push_back({za, zb});
  }
  // 14 segments, 50 m each, the one from 5999 to 0 among them, in order.
  ASSERT_EQ(segs.size(), 14u);
  for (size_t k = 0; k < segs.size(); k++) {
    EXPECT_NEAR(segs[k].first, -50.0f * k, 0.1f) << k;
    EXPECT_NEAR(segs[k].second, -50.0f * (k + 1), 0.1f) << k;
  }
  // A drop line every second of recorded time, the oldest entry first.
  // Drop lines more than a second of recorded time apart from the oldest
  // entry on: at 1, 3, ... 13 s (the oldest is at 0 s, not above 0).
  ASSERT_EQ(drops.size(), 7u);
  for (size_t k = 0; k < drops.size(); k++) EXPECT_NEAR(drops[k].first, -50.0f * (2 * k + 1), 0.1f) << k;
  // The same ring not yet round, stored from 1: the same vertices.
  zero_path();
  straight(1, 15);
  const Feedback plain = draw(0.5f, true);
  ASSERT_EQ(plain.vertices.size(), fb.vertices.size());
  for (size_t i = 0; i < plain.vertices.size(); i++) {
    EXPECT_FLOAT_EQ(plain.vertices[i].x, fb.vertices[i].x) << i;
    EXPECT_NEAR(plain.vertices[i].y, fb.vertices[i].y, 1e-3f) << i;
  }
}

// [SECTION] Rain and snow

class RainGL : public SceneViewGL {
protected:
  void SetUp() override {
    SceneViewGL::SetUp();
    // A window wide enough that every point within 20 m ahead is in view.
    mnw.x1_rat = -60, mnw.x2_rat = 60, mnw.y1_rat = -80, mnw.y2_rat = 80;
    mnw.xy_scale_now = 1;
    mnw.x1_pix = 0, mnw.y1_pix = 0, mnw.x2_pix = (float)W, mnw.y2_pix = (float)H;
    zoom.Pact_zoom = 1;
    look(0, 0);
    atm.snow_rat_acf = 1;
    mnw.prd_FM       = 0.05f;
    wind.final_X_msc = wind.final_Y_msc = wind.final_Z_msc = 0;
    RAIN_test_set_drift(0, 0, 0);
  }
  void TearDown() override {
    RAIN_test_set_drift(0, 0, 0);
    wind.final_X_msc = wind.final_Y_msc = wind.final_Z_msc = 0;
    SceneViewGL::TearDown();
  }
  static void look(float psi, float the) {
    ren.final_psi = psi, ren.final_the = the, ren.final_phi = 0;
    ren.sin_final_psi = std::sin(psi * 0.017453292f), ren.cos_final_psi = std::cos(psi * 0.017453292f);
    ren.sin_final_the = std::sin(the * 0.017453292f), ren.cos_final_the = std::cos(the * 0.017453292f);
    if (psi == 0) ren.sin_final_psi = 0;
    if (the == 0) ren.sin_final_the = 0;
  }
  static Feedback rain(size_t floats = 1 << 20) {
    Feedback fb(floats);
    fb.begin();
    OGL_rain();
    fb.end();
    return fb;
  }
};

TEST_F(RainGL, KindColourAndFallSpeedFollowTheRatiosAndTheLights) {
  const struct {
    float rain, snow, light, bea;
    int   lite_map, night;
    float r, g, fall_kt;
    const char* note;
  } cases[] = {
      {0.5f, 0.5f, 1, 0, 0, 0, 1, 1, 3, "equal ratios: snow"},
      {0.6f, 0.5f, 1, 0, 0, 0, 0.75f, 0.75f, 20, "rain"},
      {0.0f, 1.0f, 0.1f, 0, 0, 0, std::pow(0.1f, 0.4f), std::pow(0.1f, 0.4f), 3, "snow at night"},
      {0.0f, 1.0f, 0.1f, 0, 1, 0, 1, 1, 3, "at night in the landing light: full colour"},
      {1.0f, 0.0f, 0.1f, 0.5f, 0, 0, 0.75f * std::pow(0.1f, 0.4f) + 0.5f, 0.75f * std::pow(0.1f, 0.4f), 20,
       "the beacon tints red"},
      {1.0f, 0.0f, 1, 0.5f, 0, 0, 1, 0.75f, 20, "red held to 1"},
      {1.0f, 0.0f, 1, 0, 0, 1, 0, 1, 20, "night vision green"},
  };
  for (const auto& c : cases) {
    atm.rain_rat_acf = c.rain, atm.snow_rat_acf = c.snow;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = c.light;
    flt[0].lite_map = c.lite_map, flt[0].bea_alpha = c.bea;
    ren.night_vision_on = c.night;
    RAIN_test_set_drift(0, 0, 0);
    const Feedback fb = rain();
    ASSERT_GT(fb.points, 1000) << c.note;
    EXPECT_NEAR(fb.vertices[0].r, c.r, 1e-3f) << c.note;
    EXPECT_NEAR(fb.vertices[0].g, c.g, 1e-3f) << c.note;
    // Standing still in calm air, the cloud drifts down at the fall speed.
    float d[3];
    RAIN_test_drift(d);
    EXPECT_NEAR(d[1], c.fall_kt * 1852.0f / 3600.0f * 0.05f, 1e-4f) << c.note;
    EXPECT_FLOAT_EQ(d[0], 0) << c.note;
    EXPECT_FLOAT_EQ(d[2], 0) << c.note;
  }
}

TEST_F(RainGL, TooLittleDrawsNothingButLeavesTheProjection) {
  atm.snow_rat_acf = 0.005f;
  RAIN_test_set_drift(1, 2, 3);
  const Feedback fb = rain();
  EXPECT_EQ(fb.points, 0);
  float d[3];
  RAIN_test_drift(d);
  EXPECT_FLOAT_EQ(d[0], 1);
  EXPECT_FLOAT_EQ(d[1], 2);
  EXPECT_FLOAT_EQ(d[2], 3);
  // A perspective projection: near = m14 / (m10 - 1), far = m14 / (m10 + 1).
  GLdouble m[16];
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  EXPECT_NEAR(m[14] / (m[10] - 1), 0.04, 1e-4);
  EXPECT_NEAR(m[14] / (m[10] + 1), 40.0, 1e-2);
}

TEST_F(RainGL, PointsFadeOverTheTwentyMetresAheadAndTheEndsAreSkipped) {
  // Every particle at one place: looking north, level, the depth of the
  // copy in cube (cx, cy, cz) is its z + 20 cz; 3 x 3 x 2 cubes.
  mnw.prd_FM = 0;
  const struct {
    float z;
    int   points;
    float alpha;
    const char* note;
  } cases[] = {
      {0, 0, 0, "at the eye plane (cz 0) or 20 m ahead (cz -1): none"},
      {-0.5f, 9 * 2000, 0.975f, "half a metre ahead"},
      {-5, 9 * 2000, 0.75f, "5 m ahead"},
      {9.5f, 9 * 2000, 0.475f, "behind; its copy 10.5 m ahead"},
  };
  for (const auto& c : cases) {
    RAIN_test_fill(0, 0, c.z);
    const Feedback fb = rain();
    EXPECT_EQ(fb.points, c.points) << c.note;
    for (const FeedbackVertex& v : fb.vertices) ASSERT_NEAR(v.a, c.alpha, 1e-3f) << c.note;
  }
}

TEST_F(RainGL, CubesAreTheCentreAndTheNeighboursTheViewFaces) {
  // Every particle at (0, 0, -8); the copies drawn are those of the cubes
  // chosen whose depth d lies within 20 m ahead (each case's arithmetic in
  // its note; st = sin 10 = 0.174, ct = 0.985).
  mnw.prd_FM = 0;
  const struct {
    float psi, the;
    int   cubes;
    const char* note;
  } cases[] = {
      {0, 0, 9, "level, heading 0: x {-1, 0, 1}, y {-1, 0, 1}, z {-1, 0}; only cz 0 within 20 m"},
      {0, 10, 6, "pitched up: y {0, 1} (the cy -1 copy, d = -7.9 + 3.5, is not drawn)"},
      {30, 10, 3, "heading 30: x {0, 1} (the cx -1, cy 1 copy, d = -0.4, is not drawn); cx 1 cy 1 is -20.1"},
  };
  for (const auto& c : cases) {
    look(c.psi, c.the);
    RAIN_test_fill(0, 0, -8);
    const Feedback fb = rain();
    EXPECT_EQ(fb.points, c.cubes * 2000) << c.note;
  }
}

TEST_F(RainGL, AVelocityThatIsNoNumberOrHugeReturnsAndKeepsTheDriftInTheCube) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float vx;
    float expect_x;  // NaN: anywhere in the cube
    const char* note;
  } cases[] = {{inf, 0, "infinite: back to the centre"},
               {-inf, 0, "minus infinite"},
               {nan, 0, "no number"},
               {1e30f, nan, "huge: wrapped at once"},
               {-3e38f, nan, "near the float limit"},
               {40, 0, "two cubes a second for 0.5 s"}};
  for (const auto& c : cases) {
    flt[0].vx  = c.vx;
    mnw.prd_FM = 0.5f;
    RAIN_test_set_drift(0, 0, 0);
    rain();
    float d[3];
    RAIN_test_drift(d);
    EXPECT_TRUE(d[0] >= -10 && d[0] <= 10) << c.note << ": " << d[0];
    if (!std::isnan(c.expect_x)) EXPECT_NEAR(d[0], c.expect_x, 1e-3f) << c.note;
  }
  flt[0].vx = 0;
}

// [SECTION] Person

class PersonGL : public SceneViewGL {
protected:
  static constexpr float kS = 150;  // px a metre: the raised arm (2.3 m) stays in the window
  void SetUp() override {
    SceneViewGL::SetUp();
    glDisable(GL_CULL_FACE);
  }
  // Box b's vertices of a person drawn at the origin: the seven boxes emit
  // the same number of vertices each.
  static std::vector<FeedbackVertex> box(int b, float psi, float phase, bool from_above, float scale = kS) {
    view(scale, from_above);
    Feedback fb;
    fb.begin();
    OGL_person(0, 0, 0, psi, phase);
    fb.end();
    const size_t per = fb.vertices.size() / 7;
    EXPECT_EQ(per * 7, fb.vertices.size());
    return std::vector<FeedbackVertex>(fb.vertices.begin() + (long)(per * b), fb.vertices.begin() + (long)(per * (b + 1)));
  }
  // The middle of the box's far end: the mean of its vertices farthest from
  // the shoulder at (sx, sy), side view.
  static std::pair<float, float> arm_end(int b, float sx, float phase) {
    const std::vector<FeedbackVertex> v = box(b, 0, phase, false);
    float far = 0;
    for (const FeedbackVertex& p : v) far = std::max(far, std::hypot(wx(p, kS) - sx, wy(p, kS) - 1.55f));
    float mx = 0, my = 0;
    int   n  = 0;
    for (const FeedbackVertex& p : v)
      if (std::hypot(wx(p, kS) - sx, wy(p, kS) - 1.55f) > far - 0.002f) mx += wx(p, kS), my += wy(p, kS), n++;
    return {mx / n, my / n};
  }
};

TEST_F(PersonGL, TheFaceLooksAlongItsHeading) {
  const struct {
    float psi, x, z;  // the head's centre seen from above
  } cases[] = {{0, 0, -0.05f}, {90, 0.05f, 0}, {180, 0, 0.05f}, {270, -0.05f, 0}};
  for (const auto& c : cases) {
    const std::vector<FeedbackVertex> head = box(0, c.psi, 0, true);
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    for (const FeedbackVertex& v : head) {
      x0 = std::min(x0, wx(v, kS)), x1 = std::max(x1, wx(v, kS));
      z0 = std::min(z0, -wy(v, kS)), z1 = std::max(z1, -wy(v, kS));
    }
    EXPECT_NEAR((x0 + x1) / 2, c.x, 0.005f) << c.psi;
    EXPECT_NEAR((z0 + z1) / 2, c.z, 0.005f) << c.psi;
  }
}

TEST_F(PersonGL, TheBodyStandsFromTheFeetToTheTopOfTheHead) {
  float y0 = 1e9f, y1 = -1e9f;
  for (int b : {0, 1, 2, 5, 6})
    for (const FeedbackVertex& v : box(b, 0, 0, false)) y0 = std::min(y0, wy(v, kS)), y1 = std::max(y1, wy(v, kS));
  EXPECT_NEAR(y0, 0.0f, 0.005f);
  EXPECT_NEAR(y1, 1.9f, 0.005f);
}

TEST_F(PersonGL, TheRightArmWavesOverTheHeadAndTheLeftHangs) {
  // The top of the swing, 15 degrees from upright: sin(8 t) = -1.
  mnw.totl_time = (3.0f * 3.14159265f / 2.0f) / 8.0f;
  EXPECT_NEAR(OGL_person_wave(0), 15.0f, 1e-3f);
  const auto right = arm_end(4, 0.2f, 0);
  EXPECT_NEAR(right.second, 1.55f + 0.75f * std::cos(15 * 0.017453292f), 0.005f) << "about 2.27 m";
  EXPECT_NEAR(right.first, 0.2f + 0.75f * std::sin(15 * 0.017453292f), 0.005f) << "outward";
  // The bottom of the swing, 75 degrees.
  mnw.totl_time = (3.14159265f / 2.0f) / 8.0f;
  EXPECT_NEAR(OGL_person_wave(0), 75.0f, 1e-3f);
  EXPECT_NEAR(arm_end(4, 0.2f, 0).second, 1.55f + 0.75f * std::cos(75 * 0.017453292f), 0.005f);
  // The left arm hangs 10 degrees out from straight down.
  const auto left = arm_end(3, -0.2f, 0);
  EXPECT_NEAR(left.second, 1.55f - 0.75f * std::cos(10 * 0.017453292f), 0.005f) << "about 0.81 m";
  EXPECT_NEAR(left.first, -0.2f - 0.75f * std::sin(10 * 0.017453292f), 0.005f) << "away from the body";
}

TEST_F(PersonGL, PhasesAreTwoSecondsOfTheWaveApart) {
  const float t0 = 3.7f;
  for (int phase = 1; phase <= 4; phase++) {
    mnw.totl_time = t0;
    const auto shifted = arm_end(4, 0.2f, (float)phase);
    mnw.totl_time = t0 + 2.0f * phase;
    const auto same = arm_end(4, 0.2f, 0);
    EXPECT_NEAR(shifted.first, same.first, 2e-3f) << phase;
    EXPECT_NEAR(shifted.second, same.second, 2e-3f) << phase;
  }
  // The balloon's four are out of step: 16 radians apart.
  mnw.totl_time = 0;
  std::set<int> angles;
  for (int phase = 1; phase <= 4; phase++) angles.insert((int)std::lround(OGL_person_wave((float)phase)));
  EXPECT_EQ(angles.size(), 4u);
}

}  // namespace path_rain_person_test

namespace path_rain_person_test {

// [SECTION] The path's picture

TEST_F(PathGL, SeenFromAboveEveryThirdSegmentIsRed) {
  // Eight segments eastward, 40 m each, at 2 px a metre: each 80 px long.
  for (int k = 0; k < 9; k++) put(1 + k, -160.0f + 40.0f * k, 100, 0.25f, (float)k);
  pat.cntr_record = 9;
  ren.show_path   = 1;
  view(2, true);
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogf(GL_FOG_DENSITY, 0.0f);  // the fog the path switches on hides nothing
  glDepthMask(GL_TRUE);          // a depth buffer is cleared only where it may be written
  clear();
  plot_flight_path_3d();
  const std::vector<uint8_t> px = read(0, H / 2 - 2, W, 5);
  for (int k = 0; k < 8; k++) {
    const int x   = W / 2 + (int)((-160.0f + 40.0f * k + 20.0f) * 2);  // the segment's middle
    int       r = 0, g = 0;
    for (int row = 0; row < 5; row++) {
      const uint8_t* p = &px[((size_t)row * W + x) * 4];
      r = std::max(r, (int)p[0]), g = std::max(g, (int)p[1]);
    }
    const bool red = (k + 2) % 3 == 0;  // the segment to entry k + 2
    if (red) {
      EXPECT_NEAR(r, 128, 8) << "segment " << k << ": red at half alpha";
      EXPECT_LT(g, 8) << "segment " << k;
    } else {
      EXPECT_NEAR(r, 64, 8) << "segment " << k << ": grey 0.5 at half alpha";
      EXPECT_NEAR(g, 64, 8) << "segment " << k;
    }
  }
}

}  // namespace path_rain_person_test

namespace path_rain_person_test {

// [SECTION] Random states (the sanitizer builds watch these)

TEST_F(PathGL, RandomRingsEventsAndViewsDrawWithoutFault) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float odd[] = {nan, inf, -inf, 1e30f, -1e30f, 0.0f};
  uint32_t    seed  = 129;
  auto        next  = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  for (int round = 0; round < 4; round++) {
    for (int i = 0; i < PAT_SNAPS; i++) {
      snap_struct& s             = pat.snap[i];
      s.byt_dat[SNAP_BYT_VALID] = round == 0 ? 1 : (next() % 8 != 0);  // round 0: every entry in use
      const bool wild           = next() % 50 == 0;
      s.lat_lon_ele[0]          = wild ? odd[next() % 6] : 34 + (next() % 1000) * 1e-3;
      s.lat_lon_ele[1]          = wild ? odd[next() % 6] : -119.5 + (next() % 1000) * 1e-3;
      s.lat_lon_ele[2]          = wild ? odd[next() % 6] : (double)(next() % 3000);
      s.lcl_tot_time[1]         = next() % 40 == 0 ? odd[next() % 6] : (float)(next() % 1200);
    }
    const int32_t newest[] = {-7, 0, 5999, 6000, 1 << 30};
    pat.cntr_record        = newest[next() % 5];
    pat.evnt.clear();
    for (int e = 0; e < 1000; e++) {
      const float t = next() % 30 == 0 ? odd[next() % 6] : (float)(next() % 1200);
      pat.evnt.push_back({t, t + (float)(next() % 20)});
    }
    ren.final_psi = next() % 10 == 0 ? nan : (float)(next() % 720) - 360;
    // Every part (line, drop lines, curtain, tubes in flight) and a screen.
    const int codes[][2] = {{2, 0}, {3, 0}, {4, 0}, {0, 5}};
    for (const auto& c : codes) {
      ren.show_path = c[0], mnw.top_win = c[1];
      view(0.1f, (next() & 1) != 0);
      plot_flight_path_3d();
    }
  }
  glFinish();
  SUCCEED();
}

TEST_F(RainGL, RandomVelocitiesRatiosAndPeriodsDrawWithoutFault) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float odd[] = {nan, inf, -inf, 1e30f, -3e38f, 0.0f, 1e-30f, 20.0f};
  uint32_t    seed  = 413;
  auto        pick  = [&] { return seed = seed * 1664525u + 1013904223u, odd[(seed >> 8) % 8]; };
  for (int round = 0; round < 40; round++) {
    flt[0].vx = pick(), flt[0].vy = pick(), flt[0].vz = pick();
    wind.final_X_msc = pick(), wind.final_Y_msc = pick(), wind.final_Z_msc = pick();
    mnw.prd_FM       = round % 3 == 0 ? 0.0f : pick();
    atm.rain_rat_acf = pick(), atm.snow_rat_acf = pick();
    r_manual_lighting = pick(), flt[0].bea_alpha = pick();
    look(round % 4 == 0 ? 0.0f : (float)(round * 37 % 360), (float)(round * 11 % 90) - 45);
    if (round % 5 == 0) ren.sin_final_psi = pick(), ren.cos_final_the = pick();
    OGL_rain();
    float d[3];
    RAIN_test_drift(d);
    for (float v : d) EXPECT_TRUE(v >= -10 && v <= 10) << round << ": " << v;
  }
  flt[0].vx = flt[0].vy = flt[0].vz = 0;
  r_manual_lighting = 1;
}

TEST_F(PersonGL, ATimeOrPhaseThatIsNoNumberDrawsWithoutFault) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float t : {nan, std::numeric_limits<float>::infinity(), 1e30f}) {
    mnw.totl_time = t;
    OGL_person(0, 0, 0, nan, nan);
    OGL_person(1e30f, 0, 0, 90, 4);
  }
  SUCCEED();
}

}  // namespace path_rain_person_test

namespace path_rain_person_test {

// [SECTION] Picture

TEST_F(PersonGL, PictureOfABalloonsFourPassengersWaving) {
  load_world_image(315, "", "person.png");
  // The balloon's four as its pass places them (17 m under its origin, here
  // on the ground), seen from 4 m away, 1 m up, a little from the side.
  const float eye[3] = {1.2f, 1.6f, 4.0f};
  picture_view(eye, -15, 5, 20);
  OGL_setstate(1, 1, 2, 4, 8, 10);
  OGL_setcolorINDEX(44, 1.0f);
  mnw.totl_time      = 12.3f;
  const float at[4][4] = {{0, 0, -0.6f, 0}, {0.6f, 0, 0, 90}, {0, 0, 0.6f, 180}, {-0.6f, 0, 0, 270}};
  for (int i = 0; i < 4; i++) OGL_person(at[i][0], at[i][1], at[i][2], at[i][3], (float)(i + 1));
  glFinish();
  const std::vector<uint8_t> px = read(0, 0, W, H);
  EXPECT_TRUE(test_write_build_png("person_balloon_passengers.png", W, H, px));
  // The shirts' orange shows.
  int orange = 0;
  for (size_t i = 0; i < px.size(); i += 4) orange += px[i] > 150 && px[i + 1] > 50 && px[i + 1] < 130 && px[i + 2] < 60;
  EXPECT_GT(orange, 2000);
}

}  // namespace path_rain_person_test
