// test_plot_plane.cpp -- drawing one aircraft: the recorded vertices of
// blades, tyres, plates and sides (case tables on OpenGL's feedback), the
// attachment angles, the GL state every call leaves, and the pixels of the
// project's two aircraft drawn in an offscreen window: shadow, lights,
// pictures for a person. No heap allocation per call.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aircraft/INITPLN.h"
#include "aircraft/IO_ACF.h"
#include "aircraft/own_aircraft_support.h"
#include "build_geo_support.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/terrain_query.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"
#include "models/pln_build_geo.h"
#include "models/pln_movecons.h"
#include "models/pln_plot.h"
#include "render/hl_world_tex_table.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "shell/graph_test_support.h"
#include "shell/hl_tables.h"
#include "shell/shell_test_support.h"
#include "shell/texman.h"
#include "support/picture_support.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using own_aircraft::Own;

constexpr int W = 1024, H = 768;
// The flame images' slots: fast and slow afterburner, rocket.
constexpr int kFlameFast = 307, kFlameSlow = 308, kFlameRocket = 309;

// Window position of a model point under the current matrices.
struct Win {
  double x, y, z;
};
Win project(double x, double y, double z) {
  GLdouble m[16], pr[16];
  GLint    vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  glGetIntegerv(GL_VIEWPORT, vp);
  double e[4], c[4];
  for (int i = 0; i < 4; ++i) e[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i];
  for (int i = 0; i < 4; ++i) c[i] = pr[i] * e[0] + pr[4 + i] * e[1] + pr[8 + i] * e[2] + pr[12 + i] * e[3];
  return {vp[0] + vp[2] * (c[0] / c[3] + 1) / 2, vp[1] + vp[3] * (c[1] / c[3] + 1) / 2, (c[2] / c[3] + 1) / 2};
}

// What every call must leave: clockwise front faces, culling on, the
// model-view stack at the depth it had.
void expect_state_left(int depth_before, const char* what) {
  GLint ff = 0, depth = 0;
  glGetIntegerv(GL_FRONT_FACE, &ff);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(ff, GL_CW) << what;
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << what;
  EXPECT_EQ(depth, depth_before) << what;
}

int stack_depth() {
  GLint d = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &d);
  return d;
}

// The offscreen window with the start-up's GL state, far fog, light 0 all
// ambient, daylight factors; records reset before and after.
class PlotGL : public OffscreenGL {
protected:
  void SetUp() override {
    geo_test::reset_build_records(0);
    std::memcpy(saved_rand_, randrat, sizeof saved_rand_);
    ASSERT_NO_FATAL_FAILURE(open_gl(W, H));
    for (int i = 0; i < 256; i++) win_gamma[i] = (uint8_t)i;
    init_lookup_tables();
    init_palette();
    // The program's ratios as its start makes them: the generator's first
    // 10000 draws, so every light's brightness is as in every run.
    SYS_test_rand_reset();
    init_randrat();
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    ren.view_type_act = 1519;  // outside, chasing
    ren.FOV           = 45;
    zoom.Pact_zoom    = 1;
    glViewport(0, 0, W, H);
    glFogf(GL_FOG_START, 1e6f);
    glFogf(GL_FOG_END, 2e6f);
    light0(1);
  }
  void TearDown() override {
    close_gl();
    std::memcpy(randrat, saved_rand_, sizeof saved_rand_);
    SYS_test_rand_reset();
    afl_path = saved_afl_;
    app_path.clear();
    bmp_path.clear();
    test_reset_records();
    geo_test::reset_build_records(0);
    zoom.Pact_zoom = 1;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
  }
  static void light0(float ambient) {
    const GLfloat a[4] = {ambient, ambient, ambient, 1}, d[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, a);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, d);
    glLightfv(GL_LIGHT0, GL_SPECULAR, d);
  }
  // Perspective of ren.FOV across the window; the eye at 'eye' looking
  // 'pitch' degrees down towards -z.
  static void camera(float ex, float ey, float ez, float pitch) {
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double n = 1.0, r = n * std::tan(ren.FOV / 2 * 3.14159265 / 180), t = r * H / W;
    glFrustum(-r, r, -t, t, n, 5000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(pitch, 1, 0, 0);
    glTranslatef(-ex, -ey, -ez);
    ren.view_xyz[0] = ex, ren.view_xyz[1] = ey, ren.view_xyz[2] = ez;
    ren.final_the = -pitch, ren.final_psi = 0;
  }
  static void clear(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClearDepth(1);
    glDepthMask(GL_TRUE);  // a depth buffer is cleared only where it may be written
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The load sequence's steps for one of the project's aircraft in slot p,
  // its model and images loaded, gear down, every part posed.
  // Window units about the window's centre, looking down -z, both faces
  // drawn: the light sprites' view.
  static void sprite_view() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-W / 2.0, W / 2.0, -H / 2.0, H / 2.0, -5000, 5000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
  }
  bool load(const Own& a, int p) {
    if (test_app_folder().empty()) return false;
    const std::string path = test_app_folder() + a.path;
    if (!fs::exists(path)) return false;
    saved_afl_ = afl_path;
    afl_path   = test_app_folder() + "Airfoils/";
    app_path   = test_app_folder();
    bmp_path   = app_path + "Resources:bitmaps:";
    TEXT_copy(veh[p].path, path);
    TEXT_copy(veh[p].name, fs::path(path).filename().string());
    std::stringbuf  log;
    std::streambuf* old = cyc.rdbuf(&log);
    const bool      ok  = IO_acf(0, p, 0) == 1;
    if (ok) {
      acf_report_header(p);
      acf_build_up(p);
      acf_initial_loading(p);
      load_plane_geo(1, 0, 0, p);
    }
    cyc.rdbuf(old);
    if (!ok) return false;
    if (tman.load_texture(0, TEX_LOAD_TEXTURE, 322, TEX_FORMAT_RGBA | TEX_MIPMAP, "world:lites:lights.png") != 322)
      return false;
    flt[p].gear_handle = 1;
    for (veh_gear_struct& g : veh[p].gear) g.dep_rat = 1;
    update_def_angles(p);
    return true;
  }
  // Slot p at (x, y, z), level, heading north.
  static void place(int p, double x, double y, double z) {
    flt[p].dob_x = x, flt[p].dob_y = y, flt[p].dob_z = z;
    flt[p].phi = flt[p].the = flt[p].psi = 0;
    flt[p].cos_phi = flt[p].cos_the = 1;
  }
  // The supply of the user's aircraft's bus.
  static void supply(float v) {
    stg.battery = 1;
    for (int i = 0; i < (int)flt[0].engn.size(); ++i) flt[0].engn[(size_t)i].bat_volt = i == 0 ? v : 0;
  }
  // Draws slot p in mode m, checking what the call leaves.
  static void draw(int p, int m) {
    const int d = stack_depth();
    plot_plane_3D(p, m);
    expect_state_left(d, "plot_plane_3D");
  }

  float       saved_rand_[RANDRAT_COUNT];
  std::string saved_afl_;
};

const uint8_t* pixel(const std::vector<uint8_t>& px, int x, int y) { return &px[((size_t)y * W + x) * 4]; }

// The brightest pixel (by the sum of its channels) within 2 pixels of a window point: a sprite's
// middle, wherever the rounding of the projection puts it.
const uint8_t* brightest(const std::vector<uint8_t>& px, const Win& w) {
  const uint8_t* best = pixel(px, (int)w.x, (int)w.y);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const uint8_t* p = pixel(px, (int)w.x + dx, (int)w.y + dy);
      if (p[0] + p[1] + p[2] > best[0] + best[1] + best[2]) best = p;
    }
  return best;
}

// A texture of one row in texture slot 'slot' (its GL name the slot, as
// the manager gives loaded slots), nearest texels: columns from s = 0 on.
void card(int slot, const std::vector<std::array<uint8_t, 3>>& cols) {
  if ((int)tman.ref_dat.size() <= slot) tman.ref_dat.resize((size_t)slot + 1);
  tman.ref_dat[(size_t)slot].ogl_num   = slot;
  tman.ref_dat[(size_t)slot].load_type = -100;
  tman.ref_dat[(size_t)slot].tex_mode  = GL_RGB;
  std::vector<uint8_t> px;
  for (const auto& c : cols) px.insert(px.end(), c.begin(), c.end());
  glBindTexture(GL_TEXTURE_2D, (GLuint)slot);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, (GLsizei)cols.size(), 1, 0, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  tman.reset_bind();
}

// [SECTION] Case tables on the recorded vertices

// A blade of two stations (0.5 m and 2 m out along x) whose 14 section
// points lie on a flat ellipse, in veh[0].part[0]; engine 0 at the origin.
void blade_fixture() {
  veh_part_struct& b = veh[0].part[0];
  b.s_dim = 2, b.r_dim = 14;
  for (int s = 0; s < 2; ++s)
    for (int r = 0; r < 14; ++r) {
      const float th = 2 * 3.14159265f * (float)r / 13;
      b.geo_xyz[s][r][0] = s == 0 ? 0.5f : 2.0f;
      b.geo_xyz[s][r][1] = 0.15f * std::cos(th);
      b.geo_xyz[s][r][2] = 0.02f * std::sin(th);
      b.nrm_xyz[s][r][0] = 0, b.nrm_xyz[s][r][1] = 0, b.nrm_xyz[s][r][2] = 1;
      b.st[s][r][0] = b.st[s][r][1] = 0;
    }
  veh[0].engn[0].prop_dir      = 1;
  flt[0].engn[0].pitch_deg_use = 90;  // flat in the disc
}

void ortho(float half) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-half, half, -half * H / W, half * H / W, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

TEST_F(PlotGL, BladesByCountAndSpeed) {
  blade_fixture();
  ortho(3);
  glDisable(GL_CULL_FACE);  // every face recorded, whichever way it turns
  Feedback fb;
  fb.buf.resize(1 << 18);  // a hundred blades
  auto     record = [&](float tacrad, float blades) {
    flt[0].engn[0].tacrad_PROP = tacrad;
    veh[0].engn[0].num_blades  = blades;
    const int d                = stack_depth();
    fb.begin();
    plot_plane_part(0, 0, 0);
    fb.end();
    GLint ff = 0;
    glGetIntegerv(GL_FRONT_FACE, &ff);
    EXPECT_EQ(ff, GL_CW) << tacrad << " " << blades;
    EXPECT_EQ(stack_depth(), d);
    return fb.polygons;
  };
  // One blade: 13 pairs of the strip give 26 triangles, the tip fan through
  // 11 points (0 to 12 without 5 and 8) 9.
  ASSERT_EQ(record(10, 1), 35);
  const struct {
    float tacrad, blades;
    int   drawn;
  } cases[] = {
      {15, 2, 2},       // at exactly 15 rad/s still blades
      {15.001f, 2, 0},  // faster: the disc shows it instead
      {0, 2.5f, 3},     // n = 0, 1, 2 while n < 2.5
      {0, 3, 3},
      {0, -3, 0},  // a count no design may carry, written by a plug-in
      {0, NAN, 0},
      {0, 1e30f, 100},  // the loop stops at the largest count a design may carry
  };
  for (const auto& c : cases) EXPECT_EQ(record(c.tacrad, c.blades), 35 * c.drawn) << c.tacrad << " " << c.blades;

  // 2.5 blades stand 144 degrees apart: the tip fan's first vertex (the
  // leading edge at 2 m) of each, about the hub in the window's middle.
  record(0, 2.5f);
  std::vector<double> ang;
  for (int n = 0; n < 3; ++n) {
    // Each triangle records 3 vertices; blade n's fan begins after its strip.
    const FeedbackVertex& v = fb.vertices[(size_t)(3 * (35 * n + 26))];
    ang.push_back(std::atan2(v.y - H / 2.0, v.x - W / 2.0) * 180 / 3.14159265);
  }
  for (int n = 1; n < 3; ++n) {
    double d = std::fmod(ang[(size_t)n] - ang[0] + 720, 360);
    EXPECT_NEAR(d, 144.0 * n, 0.5) << n;
  }
  glEnable(GL_CULL_FACE);
}

// Gear leg 0 of every type seen from above: the hub discs' centres (the
// vertices 18 fan triangles share) give the tyre centres of the layout.
TEST_F(PlotGL, TyreCentresPerGearType) {
  const float w = 0.2f, rad = 0.3f, R = 0.8f * rad;
  veh_gear_struct& g = veh[0].gear[0];
  g.tire_swidth = w, g.tire_radius = rad;
  g.x_nodef = g.z_nodef = 0, g.y_nodef = 0;
  g.gear_x = 0, g.gear_y = 3, g.gear_z = 0;
  // From 60 degrees above: no two of a tyre's vertices fall on one window
  // point but the hub centres, which every fan triangle shares.
  ortho(3);
  glRotatef(60, 1, 0, 0);
  glDisable(GL_CULL_FACE);
  using C = std::vector<std::pair<float, float>>;  // (x, z) in units of (w, R)
  const struct {
    int type;
    C   centres;
  } cases[] = {
      {1, {}},
      {2, {{0, 0}}},
      {3, {{-1.5f, 0}, {1.5f, 0}}},
      {4, {{0, -1.5f}, {0, 1.5f}}},
      {5, {{-1.5f, -1.5f}, {1.5f, -1.5f}, {-1.5f, 1.5f}, {1.5f, 1.5f}}},
      {6, {{-1.5f, -2.5f}, {1.5f, -2.5f}, {-1.5f, 0}, {1.5f, 0}, {-1.5f, 2.5f}, {1.5f, 2.5f}}},
      {7, {{-1.5f, 0}, {1.5f, 0}, {-4.5f, 0}, {4.5f, 0}}},
      {8, {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}, {-4.5f, 2}, {4.5f, 2}}},
      {9, {{-3, 0}, {0, 0}, {3, 0}}},
  };
  Feedback fb;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    g.gear_type = c.type;
    fb.begin();
    plot_plane_part(0, 85, 0);
    fb.end();
    std::map<std::pair<long, long>, int> uses;
    for (const FeedbackVertex& v : fb.vertices) uses[{std::lround(v.x * 4), std::lround(v.y * 4)}]++;
    std::vector<std::pair<long, long>> hubs;
    for (const auto& u : uses)
      if (u.second >= 18) hubs.push_back(u.first);
    std::vector<std::pair<long, long>> want;
    for (const auto& t : c.centres)
      for (float side : {-1.0f, 1.0f}) {
        const Win p = project(t.first * w + side * w, 0, t.second * R);
        want.push_back({std::lround(p.x * 4), std::lround(p.y * 4)});
      }
    std::sort(hubs.begin(), hubs.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(hubs, want);
  }
  glEnable(GL_CULL_FACE);
}

// The strut's radius: a fifth of the tyre's radius, never wider than the
// tyre; a type-1 leg is as thick as the tyre's radius.
TEST_F(PlotGL, StrutRadius) {
  veh_gear_struct& g = veh[0].gear[0];
  g.gear_x = 0, g.gear_y = 2, g.gear_z = 0;  // a vertical strut from the tyre up
  ortho(3);
  glRotatef(90, 1, 0, 0);  // looking down it
  glDisable(GL_CULL_FACE);
  const struct {
    int   type;
    float radius, width, strut;
  } cases[] = {{2, 0.5f, 0.3f, 0.1f}, {2, 0.5f, 0.05f, 0.05f}, {1, 0.5f, 0.05f, 0.5f}};
  Feedback fb;
  for (const auto& c : cases) {
    g.gear_type = c.type, g.tire_radius = c.radius, g.tire_swidth = c.width;
    fb.begin();
    plot_plane_part(0, 85, 0);
    fb.end();
    // The strut's top ring: the only vertices 2 m up.
    const Win o = project(0, 2, 0), e = project(1, 2, 0);
    double    r_max = 0;
    int       ring  = 0;
    for (const FeedbackVertex& v : fb.vertices)
      if (std::fabs(v.z - o.z) < 1e-4) {
        ++ring;
        r_max = std::max(r_max, std::hypot(v.x - o.x, v.y - o.y) / (e.x - o.x));
      }
    EXPECT_GT(ring, 0);
    EXPECT_NEAR(r_max, c.strut, 1e-3) << c.type << " " << c.radius << " " << c.width;
  }
  glEnable(GL_CULL_FACE);
}

// One wing element seen at a slant (no face edge-on): its triangles by the
// element's incidence and by its flap's failure.
TEST_F(PlotGL, WingElementTurnAndFailedFlapGap) {
  geo_test::rect_wing(0, 8, -1, 2, 1);
  veh[0].wing[8].fla1[0] = 1;
  load_plane_geo(0, 0, 0, 0);
  ortho(4);
  glRotatef(30, 1, 0, 0);
  glRotatef(30, 0, 1, 0);
  glDisable(GL_CULL_FACE);
  Feedback fb;
  auto     draw_wing = [&] {
    fb.begin();
    plot_plane_part(0, 8, 0);
    fb.end();
    return fb.vertices;
  };
  auto same = [](const std::vector<FeedbackVertex>& a, const std::vector<FeedbackVertex>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::fabs(a[i].x - b[i].x) > 1e-3f || std::fabs(a[i].y - b[i].y) > 1e-3f) return false;
    return true;
  };
  const auto plain = draw_wing();
  // Whole wing: a strip of 12 points (hinge points 5 and 8 left out) gives
  // 22 triangles, root and tip fans through 13 points 11 each.
  EXPECT_EQ(fb.polygons, 44);
  const struct {
    float inc;
    bool  turned;
  } incs[] = {{0.01f, false}, {-0.01f, false}, {0.011f, true}, {-0.011f, true}};
  for (const auto& c : incs) {
    flt[0].wing[8].elem_inc_inc[0] = c.inc;
    EXPECT_EQ(!same(draw_wing(), plain), c.turned) << c.inc;
  }
  flt[0].wing[8].elem_inc_inc[0] = 0;
  // The left side's flaps failed, the flap at 0: the wing ends at its hinge
  // line (a strip of 12 points without 6 and 7), no flap, the two end
  // triangles of the gap, fans without 6 and 7 (11 points, 9 triangles).
  flt[0].fail_stat[337] = FAIL_STAT_FAILED;
  draw_wing();
  EXPECT_EQ(fb.polygons, 22 + 2 + 9 + 9);
  // The right side's failure leaves the left wing whole.
  flt[0].fail_stat[337] = 0, flt[0].fail_stat[338] = FAIL_STAT_FAILED;
  EXPECT_TRUE(same(draw_wing(), plain));
  glEnable(GL_CULL_FACE);
}

// The propeller disc of a thrust point: drawn above 15 rad/s with the swept
// blade's reach as its radius, half transparent in the user's cockpit view.
TEST_F(PlotGL, PropellerDisc) {
  blade_fixture();
  veh_struct& v = veh[0];
  v.num_engines = 0, v.num_thrustpoints = 1;  // a thrust point beyond the engines turns a disc
  v.engn[0].num_blades = 2;
  v.wing[0].els = 3, v.wing[0].element_len = 1;  // reach 3 m, the blade's points only 2 m
  ortho(5);
  glDisable(GL_CULL_FACE);
  const Win hub = project(0, 0, 0), one = project(1, 0, 0);
  const struct {
    float tacrad;
    int   view;
    int   rim;  // rim vertices at 3 m
    float alpha;
  } cases[] = {{15, 1519, 0, 0}, {20, 1519, 36, 1}, {20, 1500, 36, 0.5f}, {20, 1521, 36, 0.5f}};
  Feedback fb;
  for (const auto& c : cases) {
    flt[0].engn[0].tacrad_PROP = c.tacrad;
    ren.view_type_act          = c.view;
    const int d                = stack_depth();
    fb.begin();
    plot_plane_3D(0, 2);
    fb.end();
    expect_state_left(d, "disc");
    glDisable(GL_CULL_FACE);
    int rim = 0;
    for (const FeedbackVertex& x : fb.vertices)
      if (std::fabs(std::hypot(x.x - hub.x, x.y - hub.y) / (one.x - hub.x) - 3) < 0.01) {
        ++rim;
        EXPECT_NEAR(x.a, c.alpha, 0.01) << c.tacrad << " " << c.view;
      }
    // Each rim point belongs to one or two fan triangles.
    EXPECT_EQ(rim > 0, c.rim > 0) << c.tacrad << " " << c.view;
    if (c.rim) EXPECT_GE(rim, c.rim) << c.view;
  }
  glEnable(GL_CULL_FACE);
}

// The user's doors go once the gear was out beyond its speed; another
// aircraft keeps them.
TEST_F(PlotGL, DoorsAfterOverspeed) {
  for (int p = 0; p < 2; ++p) {
    veh_door_struct& d = veh[p].door[3];
    d.type = 2;
    const float g[4][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 3; ++k) {
        d.geo[0][0][k] = g[0][k], d.geo[0][3][k] = g[1][k], d.geo[3][3][k] = g[2][k], d.geo[3][0][k] = g[3][k];
      }
    d.ang_now = 30;
  }
  ortho(5);
  glRotatef(30, 1, 0, 0);
  glDisable(GL_CULL_FACE);
  Feedback fb;
  auto     polys = [&](int p) {
    fb.begin();
    plot_plane_3D(p, 2);
    fb.end();
    glDisable(GL_CULL_FACE);
    return fb.polygons;
  };
  stg.over_vle = 0;
  const int with = polys(0);
  stg.over_vle   = 1;
  EXPECT_LT(polys(0), with);  // both faces of the door gone
  EXPECT_EQ(polys(1), with);
  stg.over_vle = 0;
  glEnable(GL_CULL_FACE);
}

// Light sprites: half-size = size x FOV / 30 x 0.015 / sqrt(zoom) x
// distance^0.6; the pool within 387 m; the same seed the same alpha.
TEST_F(PlotGL, LightSpriteSizesPoolAndSeed) {
  glViewport(0, 0, W, H);
  sprite_view();
  Feedback fb;
  const float at[3] = {0, 0, 0};
  // The sprite's width in window units and the number of quads of one light
  // of the object at distance d straight ahead.
  auto sprite = [&](float d, float fov, float zm, int pool, int seed, float* alpha) {
    ren.FOV        = fov;
    zoom.Pact_zoom = zm;
    prep_lites(0, 0, -d, 0, 0, 0, 1);
    glPushMatrix();
    // With a pool, looking 30 degrees down so that the pool on the ground
    // has an area; the sprite turns to face the view.
    glRotatef(pool ? 30.0f : 0.0f, 1, 0, 0);
    ren.final_the = pool ? -30.0f : 0.0f;
    glTranslatef(0, 0, -d);
    fb.begin();
    util_point_lite_draw(at, 1, 1, 1, 1, 100, seed, LITE_CELL_GLOW, pool);
    fb.end();
    glPopMatrix();
    float lo = 1e9f, hi = -1e9f;
    // The sprite is the last quad: two triangles.
    const size_t first = fb.vertices.size() >= 6 ? fb.vertices.size() - 6 : 0;
    for (size_t i = first; i < fb.vertices.size(); ++i) lo = std::min(lo, fb.vertices[i].x), hi = std::max(hi, fb.vertices[i].x);
    if (alpha && !fb.vertices.empty()) *alpha = fb.vertices.back().a;
    return std::make_pair(hi - lo, fb.polygons);
  };
  const float w1 = sprite(1, 30, 1, 0, 0, nullptr).first;
  // 2 x 100 x 30 / 30 x 0.015 x 1: 3 window units at 1 m.
  EXPECT_NEAR(w1, 3.0f, 1e-3f);
  EXPECT_NEAR(sprite(1, 30, 4, 0, 0, nullptr).first / w1, 0.5f, 1e-3f);
  EXPECT_NEAR(sprite(1, 60, 1, 0, 0, nullptr).first / w1, 2.0f, 1e-3f);
  EXPECT_NEAR(sprite(1000, 30, 1, 0, 0, nullptr).first / w1, 63.096f, 0.05f);  // 1000^0.6
  EXPECT_EQ(sprite(380, 30, 1, 1, 0, nullptr).second, 4);  // the pool and the sprite, two triangles each
  EXPECT_EQ(sprite(390, 30, 1, 1, 0, nullptr).second, 2);
  EXPECT_EQ(sprite(380, 30, 1, 0, 0, nullptr).second, 2);  // a light without a pool
  float a1 = 0, a2 = 0, a3 = 0;
  sprite(10, 30, 1, 0, 7, &a1);
  sprite(20, 45, 2, 0, 7, &a2);
  sprite(10, 30, 1, 0, 8, &a3);
  EXPECT_FLOAT_EQ(a1, a2);
  EXPECT_NEAR(a1, 0.5f + 0.5f * randrat[7], 1e-3f);
  EXPECT_NEAR(a3, 0.5f + 0.5f * randrat[8], 1e-3f);
  glEnable(GL_CULL_FACE);
}

TEST(AttachmentAngles, EveryCode) {
  geo_test::reset_build_records(0);
  flt_wing_struct& fw = flt[0].wing[9];  // wing prt 1
  fw.ail1_def = 1, fw.ail2_def = 2, fw.spo1_def = 3, fw.spo2_def = 4, fw.yawb_def = 5, fw.elv1_def = 6;
  fw.rud1_def = 7, fw.rud2_def = 8, fw.fla1_def = 9, fw.fla2_def = 10, fw.elv2_def = 24;
  flt[0].slat_rat = 0.5f, flt[0].sbrk_rat = 0.25f, veh[0].sbrk_up = 60, flt[0].stab_def = 13;
  for (int g = 0; g < 10; ++g) {
    flt[0].gear[(size_t)g].gear_psi = 100.0f + (float)g;
    flt[0].gear[(size_t)g].gear_the = 200.0f + (float)g;
    flt[0].gear[(size_t)g].gear_phi = 300.0f + (float)g;
  }
  struct {
    int   con;
    float psi, the, phi;
  } cases[] = {{0, 0, 0, 0},   {1, 0, -1, 0},    {2, 0, -2, 0},  {3, 0, -3, 0},         {4, 0, -4, 0},
               {5, 0, -5, 0},  {6, 0, -6, 0},    {7, 7, 0, 0},   {8, 8, 0, 0},          {9, 0, 9, 0},
               {10, 0, 10, 0}, {11, 0, -60, 0},  {12, 0, -15, 0}, {13, 0, 13, 0},       {14, 100, 200, 300},
               {19, 105, 205, 305}, {23, 109, 209, 309}, {24, 0, -24, 0}, {25, 0, 0, 0}, {-1, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(att_psi(0, 1, c.con), c.psi) << c.con;
    EXPECT_FLOAT_EQ(att_the(0, 1, c.con), c.the) << c.con;
    EXPECT_FLOAT_EQ(att_phi(0, c.con), c.phi) << c.con;
  }
  geo_test::reset_build_records(0);
}

// Divisions of the small primitives: a side flat in one axis, a wing of no
// length, an element of no area, skids at one z, tip rockets of no count.
// Every recorded vertex stays finite.
TEST_F(PlotGL, DegenerateInputsDrawFiniteOrNothing) {
  ortho(5);
  glDisable(GL_CULL_FACE);
  Feedback fb;
  auto     finite = [&](const char* what) {
    for (const FeedbackVertex& v : fb.vertices)
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << what;
  };
  // A door flat in y: the texture's middle in t, no NaN.
  const float a[3] = {0, 1, 0}, b[3] = {0, 1, -1}, c[3] = {1, 1, -1}, d[3] = {1, 1, 0};
  fb.begin();
  glBegin(GL_QUADS);
  plot_side(a, 0, b, 0, c, 1, d, 1, 1);
  glEnd();
  fb.end();
  EXPECT_EQ(fb.polygons, 2);  // outer and inner face
  finite("plot_side");
  GLfloat tex[4];
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, tex);
  EXPECT_FLOAT_EQ(tex[1], 0.5f);  // t of the last corner: the middle

  // A plate on a wing whose segment has no length.
  geo_test::rect_wing(0, 8, 0, 2, 1);
  veh[0].wing[8].semilen_SEG = 0;
  load_plane_geo(0, 0, 0, 0);
  fb.begin();
  plot_sbrk(0, 8, 0, 4.5f, 1, -30);
  fb.end();
  EXPECT_GT(fb.polygons, 0);
  finite("plot_sbrk");

  // An element of no area: no arrow.
  veh[0].wing[8].el_s[0] = 0;
  veh[0].total_S         = 10;
  scn.vis_scale          = 1;
  fb.begin();
  plot_force(0, 0, 0, 1, 1, 1, 8, 0, 0);
  fb.end();
  EXPECT_EQ(fb.lines, 0);

  // Skids with the front and rear legs at one z: leg 0 is not pitched, it
  // draws as it does without skids.
  for (int i = 0; i < 4; ++i) {
    veh_gear_struct& g = veh[0].gear[(size_t)i];
    g.gear_type = 2, g.tire_radius = 0.2f, g.tire_swidth = 0.1f;
    g.x_nodef = (float)i, g.y_nodef = 0, g.z_nodef = 0, g.gear_y = 1;
  }
  flt[0].gear[2].tire_vrt_def_veh = 0.1f;
  veh[0].skid_EQ                  = 0;
  fb.begin();
  plot_plane_part(0, 85, 0);
  fb.end();
  const std::vector<FeedbackVertex> wheels = fb.vertices;
  veh[0].skid_EQ                           = 1;
  fb.begin();
  plot_plane_part(0, 85, 0);
  fb.end();
  EXPECT_GT(fb.polygons, 0);
  finite("skid");
  ASSERT_EQ(fb.vertices.size(), wheels.size());
  for (size_t i = 0; i < wheels.size(); ++i) {
    EXPECT_NEAR(fb.vertices[i].x, wheels[i].x, 1e-3f) << i;
    EXPECT_NEAR(fb.vertices[i].y, wheels[i].y, 1e-3f) << i;
  }
  glEnable(GL_CULL_FACE);
}

// Tip rockets burn one flame per whole blade; a count a plug-in wrote below
// zero or as NaN burns none (the loop of whole flames ends at once).
TEST_F(PlotGL, TipRocketFlamesPerBladeCount) {
  ortho(10);
  veh_struct& v = veh[0];
  v.num_engines = v.num_thrustpoints = 1;
  v.engn[0].engn_type = 7;
  v.face_rocket       = 0.1f;
  v.wing[0].els = 1, v.wing[0].element_len = 2;
  flt[0].engn[0].burning_fuel = 1, flt[0].engn[0].thro_use = 1;
  ren.view_type_act = 1519;
  const struct {
    float blades;
    int   flames;
  } cases[] = {{2, 2}, {2.5f, 3}, {-3, 0}, {NAN, 0}, {1e30f, 100}};
  Feedback fb;
  auto     polygons = [&] {
    const int d = stack_depth();
    fb.begin();
    plot_plane_3D(0, 2);
    fb.end();
    expect_state_left(d, "tip rockets");
    return fb.polygons;
  };
  fb.buf.resize(1 << 21);  // a hundred flames
  flt[0].engn[0].burning_fuel = 0;
  v.engn[0].num_blades        = 1;
  const int base              = polygons();  // the shadow and whatever else, no flame
  flt[0].engn[0].burning_fuel = 1;
  const int one               = polygons() - base;
  ASSERT_GT(one, 0);
  for (const auto& c : cases) {
    v.engn[0].num_blades = c.blades;
    // Clipping may cut a flame into a few more polygons; never a whole flame.
    EXPECT_NEAR(polygons() - base, one * c.flames, one / 2) << c.blades;
  }
}

// Engine flames: which image, and whether a flame is drawn at all, by
// engine kind, afterburner, throttle and the design's Mach number. The
// flame is the engine pass's last bind.
TEST_F(PlotGL, FlameImageAndPresence) {
  for (int slot : {kFlameFast, kFlameSlow, kFlameRocket}) card(slot, {{255, 255, 255}});
  ortho(10);
  veh_struct& v = veh[0];
  v.num_engines = v.num_thrustpoints = 1;
  v.face_jet = v.face_rocket = 0.5f;
  flt[0].engn[0].burning_fuel = 1;
  const struct {
    int   type;
    float burner, thro, mach;
    int   slot;  // the flame's image; -1 no flame
  } cases[] = {
      {4, 0.5f, 1, 2.0f, kFlameFast},  // Mach 2 exactly: the fast afterburner
      {4, 0.5f, 1, 1.99f, kFlameSlow},
      {5, 0.5f, 1, 3.0f, kFlameFast},
      {4, 0, 1, 2.0f, -1},             // burning, afterburner off: none
      {6, 0, 0, 1.0f, kFlameRocket},   // a rocket at throttle 0 still passes its (empty) flame
      {2, 0.5f, 1, 1.0f, 0},           // another kind with an afterburner ratio: slot 0
  };
  Feedback fb;
  glDisable(GL_CULL_FACE);
  auto polys = [&] {
    tman.reset_bind();
    fb.begin();
    plot_plane_3D(0, 2);
    fb.end();
    glDisable(GL_CULL_FACE);
    return fb.polygons;
  };
  flt[0].engn[0].burning_fuel = 0;
  const int base              = polys();
  flt[0].engn[0].burning_fuel = 1;
  for (const auto& c : cases) {
    v.engn[0].engn_type = c.type, v.max_mach_eff = c.mach;
    flt[0].engn[0].burner_rat = c.burner, flt[0].engn[0].thro_use = c.thro;
    const int n = polys();
    SCOPED_TRACE(c.type);
    EXPECT_EQ(n > base, c.slot >= 0) << c.mach;
    if (c.slot > 0) EXPECT_EQ(tman.o_tex[0], tman.ref_dat[(size_t)c.slot].ogl_num) << c.mach;
  }
  glEnable(GL_CULL_FACE);
}

// Point mode: every light one point, the batch reopened at each new size
// (1, 1, 2, 1: three batches), balanced begin and end, point size 1 after.
TEST_F(PlotGL, PointModeLights) {
  ortho(10);
  Feedback fb;
  const float xyz[4][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  const float sizes[4]  = {1, 1, 2, 1};
  while (glGetError() != GL_NO_ERROR) {
  }
  fb.begin();
  prep_lites(0, 0, 0, 0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) util_point_lite_draw(xyz[i], 1, 1, 1, 1, sizes[i], i, LITE_CELL_GLOW, 0);
  util_point_lite_end();
  fb.end();
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  EXPECT_EQ(fb.vertices.size(), 4u);
  GLfloat size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_EQ(size, 1.0f);
  EXPECT_EQ(ren.size_prv, 1.0f);  // the last batch's size
}

// The fin beacons: one on each of two fins whose tips stand within 0.01 m,
// else one, on fin 19 when it stands taller, otherwise on fin 18.
TEST_F(PlotGL, FinBeacons) {
  const int p = 1;  // not the user's: no supply needed
  veh[p].has_navlites = 1;
  for (int w : {18, 19}) {
    veh[p].wing[(size_t)w].els = 1, veh[p].wing[(size_t)w].element_len = 2;
    flt[p].wing[(size_t)w].cos_act_sweep = 1, flt[p].wing[(size_t)w].sin_act_dihed = 1;  // upright
  }
  flt[p].bea_lite = 1, flt[p].bea_alpha = 1;
  ortho(10);
  glDisable(GL_CULL_FACE);
  const struct {
    float y18, y19;
    bool  has19;
    int   sprites;
    float at;  // the single sprite's height: the tip of its fin, 1 % beyond
  } cases[] = {
      {0, 0.005f, true, 2, 0},  {0, 1, true, 1, 1 + 2.02f}, {1, 0, true, 1, 1 + 2.02f},
      {0, -1, true, 1, 2.02f},  {0, 0, false, 1, 2.02f},
  };
  Feedback fb;
  for (const auto& c : cases) {
    veh[p].part[18].part_eq = 1, veh[p].part[18].part_y = c.y18;
    veh[p].part[19].part_eq = c.has19 ? 1 : 0, veh[p].part[19].part_y = c.y19;
    fb.begin();
    plot_plane_3D(p, 0);
    fb.end();
    glDisable(GL_CULL_FACE);
    SCOPED_TRACE(c.y19);
    EXPECT_EQ(fb.polygons, 2 * c.sprites);  // two triangles a sprite
    if (c.sprites == 1 && fb.vertices.size() == 6) {
      float y = 0;
      for (const FeedbackVertex& v : fb.vertices) y += v.y / 6;
      EXPECT_NEAR(y, project(0, c.at, 0).y, 0.01);
    }
  }
  glEnable(GL_CULL_FACE);
}

// [SECTION] The project's aircraft

TEST_F(PlotGL, ShadowUnderTheFuselage) {
  if (!load(own_aircraft::TRAINER, 0)) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the trainer");
  const float y0 = return_terrain_y(0, 0, 0);
  place(0, 0, y0 + 30, 0);
  const float C[3] = {0.6f, 0.8f, 1.0f};
  // The ground point under the fuselage's centre from 45 degrees above.
  auto shot = [&](float factors, int mode) {
    r_manual_lighting = g_manual_lighting = b_manual_lighting = factors;
    camera(0, y0 + 60, 60, 45);
    clear(C[0], C[1], C[2]);
    if (mode == 2) {
      glPushMatrix();
      glTranslated(flt[0].dob_x, flt[0].dob_y, flt[0].dob_z);
      glRotatef(-flt[0].psi, 0, 1, 0);
      glRotatef(flt[0].the, 1, 0, 0);
      glRotatef(-flt[0].phi, 0, 0, 1);
    }
    draw(0, mode);
    if (mode == 2) glPopMatrix();
    return test_read_frame(W, H);
  };
  const Win g = (camera(0, y0 + 60, 60, 45), project(0, y0, 0));
  const int gx = (int)g.x, gy = (int)g.y;
  // Black at alpha 0.6 times the image's 254 of 255 there: 1 - 0.6 x 254 / 255 of the clear colour.
  const float keep = 1 - 0.6f * 254 / 255;
  const auto day   = shot(1, 1);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(pixel(day, gx, gy)[k], 255 * C[k] * keep, 3) << k;
  const auto dark = shot(0, 1);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(pixel(dark, gx, gy)[k], 255 * C[k], 1) << k;
  test_write_build_png("plot_plane_shadow_day.png", W, H, day);
  // Mode 2 draws the same picture from the aircraft's own frame.
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  const auto m2 = shot(1, 2);
  int        differ = 0;
  for (size_t i = 0; i < day.size(); ++i)
    if (std::abs((int)day[i] - (int)m2[i]) > 2) ++differ;
  EXPECT_LT(differ, 40) << "pixels of mode 2 not as in mode 1";
}

TEST_F(PlotGL, NightLightsRedLeftGreenRightStrobesWhite) {
  const int kLit = (int)(0.35 * 255);
  if (!load(own_aircraft::TRAINER, 0)) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the trainer");
  if (!load(own_aircraft::TRAINER, 1)) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the trainer");
  ASSERT_TRUE(veh[0].has_navlites);
  // The left and right wing tips: the farthest present wing tips each side.
  int left = -1, right = -1;
  for (int w = 8; w < 16; ++w) {
    if (!has_this_wing(0, w)) continue;
    const float x = get_el_base_loc(0, w, (float)veh[0].wing[(size_t)w].els, 'X');
    if (left < 0 || x < get_el_base_loc(0, left, (float)veh[0].wing[(size_t)left].els, 'X')) left = w;
    if (right < 0 || x > get_el_base_loc(0, right, (float)veh[0].wing[(size_t)right].els, 'X')) right = w;
  }
  ASSERT_GE(left, 0);
  light0(0);
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 0;
  const float y = 100;
  auto        tip = [&](int p, int w) {
    const float s = 1.01f * (float)veh[p].wing[(size_t)w].els;
    return project(flt[p].dob_x + get_el_base_loc(p, w, s, 'X'), flt[p].dob_y + get_el_base_loc(p, w, s, 'Y'),
                   flt[p].dob_z + get_el_base_loc(p, w, s, 'Z'));
  };
  struct Seen {
    std::vector<uint8_t> px;
    Win                  l, r;
  };
  auto shot = [&](int p, int strobe) {
    for (int q = 0; q < 2; ++q) place(q, 0, y, 0);
    flt[p].nav_lite = 1, flt[p].str_lite = 1, flt[p].str_inflash = strobe;
    camera(0, y + 25, 25, 45);
    clear(0, 0, 0);
    draw(p, 1);
    Seen s{test_read_frame(W, H), tip(p, left), tip(p, right)};
    return s;
  };
  supply(1);
  const Seen nav = shot(0, 0);
  const uint8_t* l = brightest(nav.px, nav.l);
  const uint8_t* r = brightest(nav.px, nav.r);
  // A light's alpha is 0.5 + 0.5 x randrat[0] (seed 0), 0.5006 with the
  // program's ratios; the glow's middle, sampled at this distance, adds
  // 0.77 of it (0.38), where its sharp centre would add 0.5.
  EXPECT_GE(l[0], kLit);
  EXPECT_LT(l[1] + l[2], 10);
  EXPECT_GE(r[1], kLit);
  EXPECT_LT(r[0] + r[2], 10);
  test_write_build_png("plot_plane_night_nav.png", W, H, nav.px);
  const Seen strobe = shot(0, 1);
  for (const Win& t : {strobe.l, strobe.r})
    for (int k = 0; k < 3; ++k) EXPECT_GE(brightest(strobe.px, t)[k], kLit) << k;
  test_write_build_png("plot_plane_night_strobe.png", W, H, strobe.px);
  // No supply: the user's aircraft shows no lights; the same in slot 1 does.
  supply(0.1f);
  const Seen dead = shot(0, 0);
  EXPECT_LT(brightest(dead.px, dead.l)[0], 10);
  const Seen other = shot(1, 0);
  EXPECT_GE(brightest(other.px, other.l)[0], kLit);
}

// A paint of 32 bands across s, each its own colour: the wing's upper face
// seen from above shows the band its upper points' paint coordinates name,
// the lower face from below the band of its lower points (the paint lays
// the two faces side by side in s). By night, without any light, a blue night-lit image makes
// the fuselage blue while the aircraft's lights are wanted, black without.
TEST_F(PlotGL, PaintFacesAndNightLitPaint) {
  if (!load(own_aircraft::TRAINER, 0)) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the trainer");
  const std::array<uint8_t, 3> blue = {0, 0, 255};
  // 32 bands of s, each its own colour.
  std::vector<std::array<uint8_t, 3>> bands;
  for (int i = 0; i < 32; ++i) bands.push_back({(uint8_t)(8 * i), (uint8_t)(255 - 8 * i), (uint8_t)(i % 2 ? 40 : 200)});
  card(tex_p_en(0, 0, 0), bands);
  place(0, 0, 50, 0);
  // The right wing: upper point 2 and lower point 10 of its outer element,
  // beyond the lift strut below the wing.
  int w = -1;
  for (int i = 9; i < 16 && w < 0; i += 2)
    if (has_this_wing(0, i)) w = i;
  ASSERT_GE(w, 0);
  const veh_part_struct& b = veh[0].part[(size_t)w];
  ASSERT_EQ(veh[0].part[(size_t)w].part_tex, 0);
  const struct {
    int   r;      // the point
    float pitch;  // the camera looks down (90) or up (-90)
  } faces[] = {{2, 90}, {10, -90}};
  std::vector<int> band_seen;
  for (const auto& f : faces) {
    float m[3];
    const int s0 = b.s_dim - 2;
    for (int k = 0; k < 3; ++k) m[k] = 0.5f * (b.geo_xyz[s0][f.r][k] + b.geo_xyz[s0 + 1][f.r][k]);
    const float t = 0.5f * (b.st[s0][f.r][0] + b.st[s0 + 1][f.r][0]);  // s of the face's middle
    camera(m[0], 50 + m[1] + (f.pitch > 0 ? 15.0f : -15.0f), m[2], f.pitch);
    clear(0, 0, 0);
    draw(0, 1);
    const auto     px = test_read_frame(W, H);
    const Win      at = project(m[0], 50 + m[1], m[2]);
    const uint8_t* c  = pixel(px, (int)at.x, (int)at.y);
    SCOPED_TRACE(f.r);
    const auto& want = bands[(size_t)std::min(31, (int)(t * 32))];
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(c[k], want[k], 3) << k << " s " << t;
    band_seen.push_back((int)(t * 32));
  }
  EXPECT_NE(band_seen[0], band_seen[1]) << "the upper and the lower face take different paint";

  // Night: no light, no scene ambient; the fuselage's middle from the side.
  if (!add_env_avail) TEST_SKIP_OR_FAIL_IN_CI("no additive texture environment");
  card(tex_p_en(0, 0, 0), {{128, 128, 128}});
  card(tex_p_en(1, 0, 0), {blue});
  veh[0].has_litemap_tex_1 = 1;
  light0(0);
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 0;
  const veh_part_struct& fus = veh[0].part[56];
  const float            mid = fus.part_z + 0.5f * (fus.geo_xyz[0][0][2] + fus.geo_xyz[fus.s_dim - 1][0][2]);
  for (int lit = 0; lit < 2; ++lit) {
    skyc.plane_lites_on_priv = lit;
    place(0, 0, 50, 0);
    flt[0].psi = 90;  // the right side towards the camera
    camera(0, 52, 25, 0);
    clear(0, 0, 0);
    draw(0, 1);
    const auto     px = test_read_frame(W, H);
    const Win      at = project(-(mid), 50 + fus.part_y, 0);
    const uint8_t* c  = pixel(px, (int)at.x, (int)at.y);
    SCOPED_TRACE(lit);
    EXPECT_EQ(c[2] > 200, lit == 1) << (int)c[0] << " " << (int)c[1] << " " << (int)c[2];
    EXPECT_LT(c[0] + c[1], 20);
  }
}

// Pictures for a person: both aircraft, gear down, flaps 30, spoilers and
// speed brakes up, lights on, by day from four sides and from below, and by
// night; the trainer's propeller stopped and at run-up.
TEST_F(PlotGL, Pictures) {
  for (const Own& a : own_aircraft::BOTH) {
    SCOPED_TRACE(a.key);
    geo_test::reset_build_records(0);
    if (!load(a, 0)) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the project's aircraft");
    const float y0 = return_terrain_y(0, 0, 0);
    // Standing on its tyres: the reference point above the lowest tyre's bottom.
    float low = 0;
    for (const veh_gear_struct& g : veh[0].gear)
      if (g.gear_type != 0) low = std::min(low, g.y_nodef - g.tire_radius);
    const float yc = y0 - low;
    supply(1);
    flt[0].nav_lite = flt[0].bea_lite = flt[0].lan_lite = flt[0].tax_lite = flt[0].str_lite = 1;
    flt[0].bea_alpha = 1;
    for (flt_wing_struct& fw : flt[0].wing) {
      fw.fla1_def = fw.fla2_def = 30;
      fw.spo1_def = fw.spo2_def = 40;
    }
    flt[0].sbrk_rat = 1;
    const float span = veh[0].size_tot > 0 ? veh[0].size_tot : 20;
    // The sun from the upper left ahead.
    const GLfloat sun[4] = {-0.4f, 0.8f, -0.45f, 0}, amb[4] = {0.35f, 0.35f, 0.35f, 1}, dif[4] = {0.75f, 0.75f, 0.7f, 1};
    // The camera looks north; heading 180 turns the nose towards it, 90 shows the right side.
    const struct {
      const char* name;
      float       psi, pitch;  // the aircraft's heading, the camera's pitch down
      bool        night;
      float       prop;  // propeller speed, rad/s
    } views[] = {{"hdg150", 150, 20, false, 0},  {"hdg330", 330, 20, false, 0},
                 {"hdg90", 90, 8, false, 0},     {"hdg200_above", 200, 70, false, 0},
                 {"hdg240", 240, 12, false, 0},  {"hdg130_runup", 130, 15, false, 200},
                 {"hdg150_night", 150, 20, true, 200}};
    for (const auto& v : views) {
      place(0, 0, yc, 0);
      flt[0].psi = v.psi;
      for (flt_engn_struct& fe : flt[0].engn) fe.tacrad_PROP = v.prop, fe.prop_ang_deg = 20;
      flt[0].str_inflash = v.night ? 1 : 0;
      r_manual_lighting = g_manual_lighting = b_manual_lighting = v.night ? 0.0f : 1.0f;
      skyc.plane_lites_on_priv = v.night ? 1 : 0;
      const float d  = 2.0f * span, pr = v.pitch * 3.14159265f / 180;
      camera(0, yc + d * std::sin(pr), d * std::cos(pr), v.pitch);
      glLightfv(GL_LIGHT0, GL_POSITION, sun);
      glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
      glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
      if (v.night) light0(0);
      if (v.night)
        clear(0.02f, 0.02f, 0.05f);
      else
        clear(0.55f, 0.7f, 0.85f);
      // A grey ground below the aircraft for the shadow to fall on.
      OGL_setstate(0, 0, 3, 4, 8, 10);
      glColor4f(v.night ? 0.05f : 0.45f, v.night ? 0.05f : 0.47f, v.night ? 0.05f : 0.42f, 1);
      glBegin(GL_QUADS);
      glVertex3f(-200, y0, 200);
      glVertex3f(-200, y0, -200);
      glVertex3f(200, y0, -200);
      glVertex3f(200, y0, 200);
      glEnd();
      draw(0, 1);
      test_write_build_png(std::string("plot_plane_") + a.key + "_" + v.name + ".png", W, H, test_read_frame(W, H));
    }
  }
}

// What the drawing reads of the two designs: the lights with their places
// inside the model's box (0.5 m of margin), the legs' types, the doors, the
// spoilers and speed brakes, the shine.
TEST(PlotDesigns, LightsGearDoorsSpoilersShine) {
  const struct {
    const Own* a;
    int        lan1, lan2, taxi, tail, bea1, bea2;
    int        gear[10];
    int        doors;  // doors 0 .. doors-1 present, none after
    bool       spoilers, glossy;
  } cases[] = {
      {&own_aircraft::TRAINER, 1, 0, 1, 1, 0, 0, {2, 2, 2}, 0, false, false},
      {&own_aircraft::AIRLINER, 1, 1, 1, 1, 1, 1, {3, 5, 5, 5, 5}, 6, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a->key);
    geo_test::reset_build_records(0);
    const std::string path = test_app_folder() + c.a->path;
    if (test_app_folder().empty() || !fs::exists(path)) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the aircraft");
    const std::string saved = afl_path;
    afl_path                = test_app_folder() + "Airfoils/";
    TEXT_copy(veh[0].path, path);
    std::stringbuf  log;
    std::streambuf* old = cyc.rdbuf(&log);
    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    acf_build_up(0);
    acf_initial_loading(0);
    load_plane_geo(0, 0, 0, 0);
    cyc.rdbuf(old);
    afl_path            = saved;
    const veh_struct& v = veh[0];
    EXPECT_EQ(v.has_lanlite1, c.lan1);
    EXPECT_EQ(v.has_lanlite2, c.lan2);
    EXPECT_EQ(v.has_taxilite, c.taxi);
    EXPECT_EQ(v.has_taillite, c.tail);
    EXPECT_EQ(v.has_fuserb1, c.bea1);
    EXPECT_EQ(v.has_fuserb2, c.bea2);
    EXPECT_EQ(v.has_navlites, 1);
    for (int g = 0; g < 10; ++g) EXPECT_EQ(v.gear[(size_t)g].gear_type, c.gear[g]) << g;
    for (int d = 0; d < VEH_DOOR; ++d) EXPECT_EQ(v.door[(size_t)d].type != 0, d < c.doors) << d;
    bool spo = false, sbrk = false;
    for (int e = 0; e < VEH_ELS; ++e) spo |= v.wing[9].spo1[e] != 0, sbrk |= v.wing[9].sbrk[e] != 0;
    EXPECT_EQ(spo, c.spoilers);
    EXPECT_EQ(sbrk, c.spoilers);
    EXPECT_EQ(v.is_glossy != 0, c.glossy);
    // The box of the model's points (wings in aircraft axes, bodies about their place).
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (int en = 8; en < 85; ++en) {
      if (!(en < 56 ? has_this_wing(0, en) : has_this_body(0, en))) continue;
      const veh_part_struct& b   = v.part[(size_t)en];
      const float            o[3] = {en < 56 ? 0 : b.part_x, en < 56 ? 0 : b.part_y, en < 56 ? 0 : b.part_z};
      for (int s = 0; s < b.s_dim; ++s)
        for (int r = 0; r < b.r_dim; ++r)
          for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], o[k] + b.geo_xyz[s][r][k]);
            hi[k] = std::max(hi[k], o[k] + b.geo_xyz[s][r][k]);
          }
    }
    const struct {
      int          has;
      const float* xyz;
      const char*  name;
    } lights[] = {{v.has_lanlite1, v.lanlite1_xyz, "landing 1"}, {v.has_lanlite2, v.lanlite2_xyz, "landing 2"},
                  {v.has_taxilite, v.taxilite_xyz, "taxi"},      {v.has_taillite, v.taillite_xyz, "tail"},
                  {v.has_fuserb1, v.fuserb1_xyz, "beacon 1"},    {v.has_fuserb2, v.fuserb2_xyz, "beacon 2"}};
    for (const auto& l : lights)
      if (l.has)
        for (int k = 0; k < 3; ++k) {
          EXPECT_GE(l.xyz[k], lo[k] - 0.5f) << l.name << " axis " << k;
          EXPECT_LE(l.xyz[k], hi[k] + 0.5f) << l.name << " axis " << k;
        }
  }
  geo_test::reset_build_records(0);
}

// Every design of the reader's fuzz seeds that the checks accept, drawn in
// each mode and several views with random deflections, gear, lights and
// propeller speeds: nothing but finite drawing (the sanitizer build checks
// every access), and the state each call must leave.
TEST_F(PlotGL, SeedDesignsInEveryModeWithRandomPoses) {
  const std::string dir = std::string(KAVREL_SOURCE_DIR) + "/fuzz/corpus/acf_file/";
  ASSERT_TRUE(fs::exists(dir));
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  std::mt19937 rng(65);
  auto         uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  int          drawn = 0;
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    geo_test::reset_build_records(0);
    test_alerts().clear();
    TEXT_copy(veh[0].path, f);
    TEXT_copy(veh[0].name, fs::path(f).filename().string());
    std::stringbuf  log;
    std::streambuf* old = cyc.rdbuf(&log);
    bool            ok  = false;
    try {
      ok = IO_acf(0, 0, 0) == 1 && test_alerts().empty();
    } catch (...) {
      ok = false;  // a design check's refusal
    }
    if (ok) {
      // The model as the reader's fuzz target builds it: the wings prepared as
      // the load does, no airfoils needed.
      acf_prepare_wings(0);
      load_plane_geo(0, 0, 0, 0);
    }
    cyc.rdbuf(old);
    if (!ok) continue;  // refused by a design check: never drawn
    ++drawn;
    place(0, 0, 20, 0);
    for (int round = 0; round < 12; ++round) {
      flt_struct& fl   = flt[0];
      fl.gear_handle   = round % 2;
      fl.FC_roll       = uni(-1, 1);
      fl.FC_ptch       = uni(-1, 1);
      fl.FC_hdng       = uni(-1, 1);
      fl.sbrk_rqst     = uni(0, 1);
      update_def_angles(0);
      for (flt_wing_struct& w : fl.wing) {
        w.ail1_def = uni(-30, 30), w.ail2_def = uni(-30, 30), w.elv1_def = uni(-30, 30), w.elv2_def = uni(-30, 30);
        w.rud1_def = uni(-30, 30), w.rud2_def = uni(-30, 30), w.fla1_def = uni(0, 40), w.fla2_def = uni(0, 40);
        w.spo1_def = uni(0, 60), w.spo2_def = uni(0, 60), w.yawb_def = uni(0, 60);
        for (float& e : w.elem_inc_inc) e = uni(-5, 5);
      }
      fl.sbrk_rat = uni(0, 1), fl.slat_rat = uni(0, 1), fl.stab_def = uni(-10, 10);
      fl.fail_stat[337] = round % 3 == 0 ? FAIL_STAT_FAILED : 0;
      fl.nav_lite = fl.bea_lite = fl.str_lite = fl.lan_lite = fl.tax_lite = 1;
      fl.str_inflash = round % 2, fl.bea_alpha = uni(0, 1);
      for (flt_engn_struct& e : fl.engn) {
        e.tacrad_PROP = uni(0, 40), e.prop_ang_deg = uni(0, 360), e.burning_fuel = 1;
        e.burner_rat = uni(0, 1), e.thro_use = uni(0, 1);
      }
      for (veh_door_struct& d : veh[0].door) d.ang_now = uni(-90, 90);
      stg.over_vle = round % 4 == 1;
      stg.jato_on  = round % 5 == 2;
      scn.vis_math_level = round % 3 == 1, scn.vis_scale = 0.01f;
      skyc.plane_lites_on_priv = round % 2;
      supply(uni(0, 1));
      static const int views[] = {1500, 1519, 1521, 1542};
      ren.view_type_act = views[round % 4];
      veh[0].plot_inner_acf[0] = veh[0].plot_inner_acf[1] = veh[0].plot_inner_acf[2] = 1;
      fl.psi = uni(0, 360), fl.the = uni(-30, 30), fl.phi = uni(-60, 60);
      fl.cos_the = std::cos(fl.the * 3.14159265f / 180), fl.cos_phi = std::cos(fl.phi * 3.14159265f / 180);
      camera(0, 60, 80, 25);
      clear(0, 0, 0);
      for (int mode = 0; mode < 3; ++mode) draw(0, mode);
    }
  }
  EXPECT_GE(drawn, 4);
}

// No heap allocation in 100 draws of the airliner (the plain build; the
// sanitizers' allocator is not counted).
TEST_F(PlotGL, NoHeapAllocation) {
  if (!load(own_aircraft::AIRLINER, 0)) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the airliner");
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizers' allocator is not counted";
  place(0, 0, 50, 0);
  supply(1);
  flt[0].nav_lite = flt[0].bea_lite = flt[0].lan_lite = 1;
  camera(0, 100, 100, 30);
  draw(0, 1);
  const int64_t before = test_alloc_count();
  for (int i = 0; i < 100; ++i) plot_plane_3D(0, i % 3);
  EXPECT_EQ(test_alloc_count(), before);
}

}  // namespace

// A landing light's flare at the lowest texture resolution: the sprite
// sheet is loaded as the world's texture table asks, and the flare fades to
// nothing at its quad's edges (reduced to 8 x 8 texels it was a flat,
// hard-edged translucent square beside the trainer's fuselage).
// The light sprite sheet loaded as the world's texture table asks, at the
// texture resolution 'res'.
void load_light_sprites(int res) {
  app_path = test_app_folder();
  bmp_path = app_path + "Resources:bitmaps:";
  const int saved_res = mnw.tex_res;
  mnw.tex_res         = res;
  const wtex_row* row = nullptr;
  for (const wtex_row& r : WTEX_TABLE)
    if (r.slot == 322) row = &r;
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, row->slot, row->flags, row->path), 322);
  mnw.tex_res = saved_res;
}

TEST_F(PlotGL, FlareKeepsItsSoftEdgeAtTheLowestTextureResolution) {
  if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  ASSERT_NO_FATAL_FAILURE(load_light_sprites(0));
  sprite_view();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const float at[3] = {0, 0, 0};
  ren.FOV = 30, ren.final_the = 0, ren.final_psi = 0;
  prep_lites(0, 0, -10, 0, 0, 0, 1);
  glPushMatrix();
  glTranslatef(0, 0, -10);
  // Size 1500 at 10 m: a quad of 2 x 1500 x 0.015 x 10^0.6, 179 pixels.
  util_point_lite_draw(at, 1, 1, 1, 1, 1500, 0, LITE_CELL_FLARE, 0);
  glPopMatrix();
  glEnable(GL_CULL_FACE);
  const std::vector<uint8_t> px = test_read_frame(W, H);
  const auto red = [&](int x, int y) { return (int)px[((size_t)y * W + x) * 4]; };
  const int  cx = W / 2, cy = H / 2, half = 89;
  EXPECT_GT(red(cx, cy), 60) << "the core";
  for (int d : {-half + 3, half - 3}) {
    EXPECT_LT(red(cx + d, cy), 12) << "inside the quad's side at " << d;
    EXPECT_LT(red(cx, cy + d), 12) << "inside the quad's top or bottom at " << d;
  }
  EXPECT_LT(red(cx + half - 3, cy + half - 3), 12) << "its corner";
}

// A light drawn nearer the eye (as a wing tip's light is, over its own tip):
// a surface between the eye and the light within that distance no longer
// hides its core, one farther in front still does, and the sprite covers
// the same pixels as at its own place (off the view's axis, where a move
// along the view's axis would shift it).
TEST_F(PlotGL, LightDrawnNearerTheEyeKeepsItsPixels) {
  if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  ASSERT_NO_FATAL_FAILURE(load_light_sprites(mnw.tex_res));
  ren.FOV = 30, zoom.Pact_zoom = 1;
  // The light 1.5 m right of the axis, 10 m ahead: window column 512 + 287.
  const int cx = W / 2 + 287, cy = H / 2;
  struct Case {
    float surface_z;  // an opaque square 0.4 m wide around the line to the light; 0: none
    float toward_eye;
    bool  lit;
  };
  const Case cases[] = {{0, 0, true}, {0, 0.8f, true}, {-9.6f, 0, false}, {-9.6f, 0.8f, true}, {-8, 0.8f, false}};
  int extent[2][2] = {};
  for (const Case& c : cases) {
    camera(0, 0, 0, 0);
    clear(0, 0, 0);
    glDisable(GL_CULL_FACE);
    if (c.surface_z != 0) {
      OGL_setstate(0, 0, 3, 4, 8, 10);
      glColor4f(0, 0, 0.5f, 1);
      const float k = -c.surface_z / 10, x = 1.5f * k, e = 0.2f;
      glBegin(GL_QUADS);
      glVertex3f(x - e, -e, c.surface_z), glVertex3f(x + e, -e, c.surface_z);
      glVertex3f(x + e, e, c.surface_z), glVertex3f(x - e, e, c.surface_z);
      glEnd();
    }
    prep_lites(1.5f, 0, -10, 0, 0, 0, 1);
    glPushMatrix();
    glTranslatef(1.5f, 0, -10);
    const float at[3] = {0, 0, 0};
    util_point_lite_draw(at, 1, 0, 0, 1, 10, 0, LITE_CELL_GLOW, 0, c.toward_eye);
    glPopMatrix();
    const std::vector<uint8_t> px = test_read_frame(W, H);
    const auto red = [&](int x, int y) { return (int)px[((size_t)y * W + x) * 4]; };
    const std::string what = "surface at " + std::to_string(c.surface_z) + ", " + std::to_string(c.toward_eye) + " m nearer";
    if (c.lit) EXPECT_GT(red(cx, cy), 60) << what;
    else EXPECT_LT(red(cx, cy), 12) << what;
    if (c.surface_z == 0) {
      int lo = W, hi = -1;
      for (int x = 0; x < W; ++x)
        if (red(x, cy) > 2) lo = std::min(lo, x), hi = std::max(hi, x);
      extent[c.toward_eye > 0][0] = lo, extent[c.toward_eye > 0][1] = hi;
    }
  }
  glEnable(GL_CULL_FACE);
  EXPECT_GT(extent[0][1] - extent[0][0], 10) << "the sprite's lit width";
  EXPECT_NEAR(extent[1][0], extent[0][0], 1) << "its left edge";
  EXPECT_NEAR(extent[1][1], extent[0][1], 1) << "its right edge";
}
