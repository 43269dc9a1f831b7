// The airport diagram's runway rectangles drawn in an offscreen context,
// seen from straight above: palette 43, palette 41 with the taxiways, green
// under night vision, the rectangle's corners wound so that the face seen
// from above is the front.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/hl_gl.h"
#include "nav/1_airports.h"
#include "platform/sys_gl.h"
#include "rwy_test_support.h"
#include "shell/HL_GRAPH.h"
#include "shell/shell_test_support.h"
#include "shell/widget_test_support.h"
#include "support/picture_support.h"

using namespace rwy_test;

namespace {

constexpr int   kRwySide  = 200;    // pixels
constexpr float kHalfM = 600.0f;  // metres from the centre to each edge of the view

struct Pixel {
  int r, g, b;
};

class AirportLayoutGL : public RunwayFixture {
protected:
  void SetUp() override {
    RunwayFixture::SetUp();
    std::memcpy(saved_, col_rgb, sizeof saved_);
    saved_ren_    = ren;
    saved_inited_ = g_OGL_inited;
  }
  void TearDown() override {
    std::memcpy(col_rgb, saved_, sizeof saved_);
    ren          = saved_ren_;
    g_OGL_inited = saved_inited_;
    tman.ref_dat.clear();
    tman.reset_bind();
    tex_hash.clear();
    RunwayFixture::TearDown();
  }
  // Straight down on the region's centre, north up, east right; the
  // context's own culling of back faces, front faces clockwise.
  void look_down() {
    glViewport(0, 0, kRwySide, kRwySide);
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
    std::vector<uint8_t> px((size_t)kRwySide * kRwySide * 4);
    glFinish();
    EXPECT_TRUE(SYS_read_back_buffer(0, 0, kRwySide, kRwySide, px.data()));
    return px;
  }
  // The pixel over local (x, z).
  static Pixel at(const std::vector<uint8_t>& px, float x, float z) {
    const int col = (int)std::floor((x + kHalfM) / (2 * kHalfM) * kRwySide);
    const int row = (int)std::floor((-z + kHalfM) / (2 * kHalfM) * kRwySide);
    const uint8_t* p = &px[((size_t)row * kRwySide + (size_t)col) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool near(Pixel p, float r, float g, float b) {
    return std::abs(p.r - (int)std::lround(r * 255)) <= 2 && std::abs(p.g - (int)std::lround(g * 255)) <= 2 &&
           std::abs(p.b - (int)std::lround(b * 255)) <= 2;
  }

  float      saved_[COL_RGB_COUNT][3];
  ren_struct saved_ren_;
  int        saved_inited_ = 0;
};

}  // namespace

TEST_F(AirportLayoutGL, RectanglesInPaletteColours) {
  OffscreenWindow win(kRwySide, kRwySide);
  ASSERT_NE(win.window(), nullptr) << SYS_window_error();
  // Palette 41 from the interface image, as the program takes it; 43 is
  // the renderer's lighting colour, which nothing sets yet.
  const std::string saved_app = app_path;
  set_resource_paths(test_app_folder().c_str());
  widget_test_load_interface();
  set_resource_paths(saved_app.c_str());
  OGL_assigncolor(43, 0.2f, 0.9f, 0.4f);
  ASSERT_GT(col_rgb[41][0] + col_rgb[41][1] + col_rgb[41][2], 0.3f) << "a colour black cannot pass for";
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
  auto        px_of = [](const float* c) {
    return Pixel{(int)std::lround(c[0] * 255), (int)std::lround(c[1] * 255), (int)std::lround(c[2] * 255)};
  };
  const float s41 = std::min(1.0f, col_rgb[41][0] + col_rgb[41][1] + col_rgb[41][2]);
  const Pixel c43{51, 230, 102}, c41 = px_of(col_rgb[41]), green43{0, 255, 0};
  const Pixel green41{0, (int)std::lround(s41 * 255), 0};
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

// ---------------------------------------------------------------------------
// The picture: KSBD's runway 06/24 built by the region finish over flat
// land, drawn by the airport pass on a black night (a dim light on the
// ground), seen on final to runway 06, 2 km out and 2, 3 and 4 degrees
// above the indicator; lights as points and as textured quads.
// ---------------------------------------------------------------------------

#include <png.h>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types_net.h"
#include "models/SCN_START.h"
#include "nav/ksbd.h"
#include "support/ksbd_airport.h"
#include "render/hl_world_tex_table.h"
#include "render/skycons.h"
#include "shell/texman.h"
#include "scenery/INITNAV.h"
#include "shell/MENUS.h"
#include "shell/hl_tables.h"

namespace {

constexpr int kRwyW = 1024, kRwyH = 768;

class KSBDLightsPicture : public RunwayFixture {
protected:
  void SetUp() override {
    RunwayFixture::SetUp();
    std::memcpy(saved_, col_rgb, sizeof saved_);
    saved_ren_ = ren;
    saved_mnw_ = mnw;
    saved_stg_       = stg;
    saved_scn_       = scn;
    saved_rwy_lites_ = skyc.runway_lites_on_priv;
    saved_lite_rat_  = skyc.lite_rat_on_priv;
    MACIBM_clear_menus(1);
    init_palette();  // the fixed entries the lights take
    init_randrat();  // each light's fixed brightness
    APT_reset_pass();
  }
  void TearDown() override {
    APT_reset_pass();
    std::memcpy(col_rgb, saved_, sizeof saved_);
    ren = saved_ren_;
    mnw = saved_mnw_;
    stg = saved_stg_;
    scn = saved_scn_;
    skyc.runway_lites_on_priv = saved_rwy_lites_;
    skyc.lite_rat_on_priv     = saved_lite_rat_;
    tman.ref_dat.clear();
    tman.reset_bind();
    MACIBM_clear_menus(1);
    RunwayFixture::TearDown();
  }
  // The window's drawing state as the program's start-up leaves it, the
  // airport lists' names, the lights' image (slot 322) from the kit, and a
  // night: lights on, a dim light on the ground, no fog to speak of.
  void night_setup() {
    OGL_probe_capabilities();
    build_DLs();
    const std::string saved_app = app_path;
    set_resource_paths(test_app_folder().c_str());
    for (const wtex_row& w : WTEX_TABLE)
      if (w.slot == 322) tman.load_texture(1, TEX_LOAD_TEXTURE, w.slot, w.flags, w.path);
    set_resource_paths(saved_app.c_str());
    ren.current_alpha         = 1.0f;
    ren.night_vision_on       = 0;
    ren.apt_lite_rat          = 1.0f;
    ren.FOV                   = 45.0f;
    skyc.runway_lites_on_priv = 1;
    skyc.lite_rat_on_priv     = 1.0f;
    scn.apt_is_vis[0]         = 1;
    const GLfloat dim[4] = {0.04f, 0.04f, 0.05f, 1.0f}, none[4] = {0, 0, 0, 1}, up[4] = {0, 1, 0, 0};
    glLightfv(GL_LIGHT0, GL_AMBIENT, dim);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dim);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, up);
    glFogf(GL_FOG_START, 100000.0f);
    glFogf(GL_FOG_END, 200000.0f);
  }
  // The camera at (x, y, z) turned to heading psi and pitch the (degrees),
  // as the view placement leaves it for the pass.
  static void place_camera(float x, float y, float z, float psi, float the) {
    const float k       = 0.01745329252f;
    ren.view_xyz[0]     = x, ren.view_xyz[1] = y, ren.view_xyz[2] = z;
    ren.final_psi       = psi, ren.final_the = the;
    ren.sin_final_psi   = std::sin(psi * k), ren.cos_final_psi = std::cos(psi * k);
    ren.sin_final_the   = std::sin(the * k), ren.cos_final_the = std::cos(the * k);
    ren.view_ele_agl    = 0;
  }
  float      saved_[COL_RGB_COUNT][3];
  ren_struct saved_ren_;
  mnw_struct saved_mnw_;
  stg_struct saved_stg_;
  scn_struct saved_scn_;
  int        saved_rwy_lites_ = 0;
  float      saved_lite_rat_  = 0;
};

void write_png(const std::string& name, const std::vector<uint8_t>& rgba) { test_write_build_png(name, kRwyW, kRwyH, rgba); }

// Window pixel (x from the left, y from the bottom) of a local point under
// the current matrices; false behind the camera.
bool project(const float p[3], float* wx, float* wy) {
  float m[16], pr[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  glGetFloatv(GL_PROJECTION_MATRIX, pr);
  float e[4], c[4];
  for (int r = 0; r < 4; ++r) e[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
  for (int r = 0; r < 4; ++r) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
  if (c[3] <= 0) return false;
  *wx = (c[0] / c[3] * 0.5f + 0.5f) * kRwyW;
  *wy = (c[1] / c[3] * 0.5f + 0.5f) * kRwyH;
  return true;
}

// A lit pixel of this colour within 2 pixels of (x, y): each light burns at
// a fixed brightness of its own (half to full), blended over the night, so
// the pixel is the colour scaled, at least a quarter of it.
bool lit_near(const std::vector<uint8_t>& px, float x, float y, int r, int g, int b, int reach = 2) {
  const int top = std::max(r, std::max(g, b));
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const int X = (int)std::floor(x) + dx, Y = (int)std::floor(y) + dy;
      if (X < 0 || Y < 0 || X >= kRwyW || Y >= kRwyH) continue;
      const uint8_t* p = &px[((size_t)Y * kRwyW + (size_t)X) * 4];
      const int      m = std::max((int)p[0], std::max((int)p[1], (int)p[2]));
      if (m * 4 < top) continue;
      const float f = (float)m / (float)top;
      if (std::fabs(p[0] - r * f) <= 16 && std::fabs(p[1] - g * f) <= 16 && std::fabs(p[2] - b * f) <= 16) return true;
    }
  return false;
}
// The colour of the brightest pixel within a pixel of (x, y), as a
// glide-path indicator shows it: 'R' red, 'W' white, '-' dark, '?' neither.
char indicator_colour(const std::vector<uint8_t>& px, float x, float y) {
  int best = -1, r = 0, g = 0, b = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int X = (int)std::floor(x) + dx, Y = (int)std::floor(y) + dy;
      if (X < 0 || Y < 0 || X >= kRwyW || Y >= kRwyH) continue;
      const uint8_t* p = &px[((size_t)Y * kRwyW + (size_t)X) * 4];
      if (p[0] + p[1] + p[2] > best) best = p[0] + p[1] + p[2], r = p[0], g = p[1], b = p[2];
    }
  if (std::max(r, std::max(g, b)) < 40) return '-';
  if (g * 3 < r && b * 3 < r) return 'R';
  if (g * 10 > r * 7 && b * 10 > r * 7) return 'W';
  return '?';
}
bool anything_near(const std::vector<uint8_t>& px, float x, float y, int reach) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const int X = (int)std::floor(x) + dx, Y = (int)std::floor(y) + dy;
      if (X < 0 || Y < 0 || X >= kRwyW || Y >= kRwyH) continue;
      const uint8_t* p = &px[((size_t)Y * kRwyW + (size_t)X) * 4];
      if (p[0] + p[1] + p[2] > 30) return true;
    }
  return false;
}

}  // namespace

TEST_F(KSBDLightsPicture, FinalToRunway06) {
  OffscreenWindow win(kRwyW, kRwyH);
  ASSERT_NE(win.window(), nullptr) << SYS_window_error();

  // The region around KSBD (south-west corner 33 N, 119 W), flat land at
  // the airport's elevation, the airport alone in its local list.
  const vec_rwy_struct r = ksbd_runway_record();
  ksbd_lay_alone(r);
  finish_region();
  const int g = vec_apt[0].rwy[0].geo_ind;
  ASSERT_EQ(g, 0);
  const vec_rwy_geo_struct& geo = vec_rwy_geo[0];
  ASSERT_GT(geo.vec_apt_lit.size(), 1000u);

  // End 0's threshold (the middle of the strip's first cross-section, no
  // pads), its landing direction, and the indicator's units.
  const float  k   = 0.01745329252f;
  const float  fx  = std::sin(r.psi_true * k), fz = -std::cos(r.psi_true * k);
  const auto&  s0  = geo.vec_rwy_pol.front();
  const float  tx  = 0.5f * (s0.xyz[0][0] + s0.xyz[1][0]), tz = 0.5f * (s0.xyz[0][2] + s0.xyz[1][2]);
  const float  ty  = s0.xyz[0][1];
  float        ind[3] = {0, 0, 0};
  for (const vec_apt_lit_struct& l : geo.vec_apt_lit)
    if (l.color == 1079) std::memcpy(ind, l.xyz, sizeof ind);
  ASSERT_NE(ind[0], 0.0f);
  // The camera: 2 km out on the extended centre line, 'angle' degrees above
  // the indicator, looking at the threshold; the pass draws the airport.
  const float cam[3] = {tx - 2000 * fx, 0, tz - 2000 * fz};
  const float d_ind  = std::hypot(ind[0] - cam[0], ind[2] - cam[2]);
  night_setup();
  mnw.totl_time = 0.0f;  // the flasher on its first step: its record
  mnw.puff2     = 1;     // a strobe frame
  auto draw = [&](float angle, int texlites) {
    const float cam_y = ind[1] + d_ind * std::tan(angle * k);
    const float pitch = std::atan2(cam_y - ty, 2000.0f) / k;
    place_camera(cam[0], cam_y, cam[2], r.psi_true, -pitch);
    stg.draw_texlites = texlites;
    glViewport(0, 0, kRwyW, kRwyH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float n = 1.0f, top = n * std::tan(6.0f * k), right = top * kRwyW / kRwyH;  // 12 degrees tall
    glFrustum(-right, right, -top, top, n, 20000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(pitch, 1, 0, 0);
    glRotatef(r.psi_true, 0, 1, 0);
    glTranslatef(-cam[0], -cam_y, -cam[2]);
    plot_airports(0, 0);
    std::vector<uint8_t> out((size_t)kRwyW * kRwyH * 4);
    glFinish();
    EXPECT_TRUE(SYS_read_back_buffer(0, 0, kRwyW, kRwyH, out.data()));
    return out;
  };

  // The four-light indicator (units 1078 outermost to 1081 innermost) seen
  // from 2.0, 3.0 and 4.0 degrees: all red below 2.6, two white over two
  // red between 2.9 and 3.1, all white above 3.4; as points and as quads.
  struct Angle {
    float       deg;
    const char* colours;
  } angles[] = {{2.0f, "RRRR"}, {3.0f, "WWRR"}, {4.0f, "WWWW"}};
  for (int texlites = 0; texlites < 2; ++texlites)
    for (const Angle& a : angles) {
      const std::vector<uint8_t> out = draw(a.deg, texlites);
      char name[64];
      std::snprintf(name, sizeof name, "runway_lights_ksbd_%s_%.1f.png", texlites ? "quads" : "points", a.deg);
      write_png(name, out);
      std::string got;
      for (int u = 0; u < 4; ++u)
        for (const vec_apt_lit_struct& l : geo.vec_apt_lit) {
          if (l.color != 1078 + u) continue;
          float x, y;
          ASSERT_TRUE(project(l.xyz, &x, &y));
          got += indicator_colour(out, x, y);
        }
      EXPECT_EQ(got, a.colours) << a.deg << " degrees, " << (texlites ? "quads" : "points");
    }

  // The whole field of lights at 3.0 degrees, as points.
  const std::vector<uint8_t> px = draw(3.0f, 0);
  write_png("runway_lights_ksbd.png", px);

  // Every light of a kind near its projected point, in its colour.
  auto rgb = [](int idx) {
    return std::array<int, 3>{(int)std::lround(col_rgb[idx][0] * 255), (int)std::lround(col_rgb[idx][1] * 255),
                              (int)std::lround(col_rgb[idx][2] * 255)};
  };
  struct Kind {
    const char*        note;
    int                color;
    std::array<int, 3> want;
    int                min_found;  // lights of this code that must be found (all when -1)
  } kinds[] = {
      // The bar's two outermost lights carry the strobes, drawn over them.
      // The strobes are 6 pixels across: they cover the two outermost
      // bar lights and a neighbour of each.
      {"end 0's green bar", 1088, rgb(88), 4},
      {"end 0's edge lights", 1086, rgb(86), 40},
      {"end 0's approach rows and crossbars", 1087, rgb(87), 100},
      {"end 0's red side rows", 1052, rgb(52), 30},
      {"the indicator's outer units white", 1078, {255, 255, 255}, -1},
      {"", 1079, {255, 255, 255}, -1},
      {"the inner units red", 1080, {255, 0, 0}, -1},
      {"", 1081, {255, 0, 0}, -1},
      {"the flasher", 1082, {255, 255, 255}, -1},
      {"the strobes", 1083, {255, 255, 255}, -1},
  };
  for (const Kind& kd : kinds) {
    ASSERT_GT(kd.want[0] + kd.want[1] + kd.want[2], 100) << kd.note << ": a colour that black cannot pass for";
    int total = 0, found = 0;
    for (const vec_apt_lit_struct& l : geo.vec_apt_lit) {
      if (l.color != kd.color) continue;
      float x, y;
      if (!project(l.xyz, &x, &y) || x < 2 || y < 2 || x > kRwyW - 3 || y > kRwyH - 3) continue;
      ++total;
      found += lit_near(px, x, y, kd.want[0], kd.want[1], kd.want[2]);
    }
    EXPECT_GT(total, 0) << kd.note << " " << kd.color;
    if (kd.min_found < 0)
      EXPECT_EQ(found, total) << kd.note << " " << kd.color;
    else
      EXPECT_GE(found, std::min(kd.min_found, total)) << kd.note << " " << kd.color << " of " << total;
  }
  // The far threshold, seen from end 0: its red end bar, and not end 1's
  // green bar, which stands 4 m further out.
  int far_red = 0, far_green = 0;
  for (const vec_apt_lit_struct& l : geo.vec_apt_lit) {
    float x, y;
    if (l.color == 1052 && std::hypot(l.xyz[0] - tx, l.xyz[2] - tz) > 3000 && project(l.xyz, &x, &y))
      far_red += lit_near(px, x, y, 255, 51, 51, 1);
    if (l.color == 2088 && project(l.xyz, &x, &y)) far_green += lit_near(px, x, y, 0, 153, 51, 2);
  }
  EXPECT_GE(far_red, 8);
  EXPECT_EQ(far_green, 0);
  // End 1's approach lights stand dark: where one projects clear of every
  // light drawn, nothing is lit.
  std::vector<std::pair<float, float>> drawn;
  for (const vec_apt_lit_struct& l : geo.vec_apt_lit) {
    float x, y;
    if (l.color < 2000 && project(l.xyz, &x, &y)) drawn.push_back({x, y});
  }
  int clear = 0;
  for (const vec_apt_lit_struct& l : geo.vec_apt_lit) {
    float x, y;
    if ((l.color != 2087 && l.color != 2052) || !project(l.xyz, &x, &y) || x < 3 || y < 3 || x > kRwyW - 4 ||
        y > kRwyH - 4)
      continue;
    bool apart = true;
    for (auto [dx, dy] : drawn) apart = apart && (std::fabs(dx - x) > 5 || std::fabs(dy - y) > 5);
    if (!apart) continue;
    ++clear;
    EXPECT_FALSE(anything_near(px, x, y, 2)) << "end 1's approach light at " << x << ", " << y;
  }
  EXPECT_GE(clear, 10);
  // Well beside the approach area: 400 m to either side of its middle.
  for (float side : {-400.0f, 400.0f}) {
    const float p[3] = {tx - 500 * fx - side * fz, ty, tz - 500 * fz + side * fx};
    float       x, y;
    ASSERT_TRUE(project(p, &x, &y));
    EXPECT_FALSE(anything_near(px, x, y, 20)) << side;
  }
}

// ---------------------------------------------------------------------------
// KSBD by day, for a person to look at: from 3,000 ft south-west of the
// field, from runway 06's threshold, and the first view again while it
// snows. The runway images come from the kit; the ground is a plain green
// square standing in for the terrain; the sun is high in the south-east.
// ---------------------------------------------------------------------------

TEST_F(KSBDLightsPicture, DayFromAboveFromTheRunwayAndInSnow) {
  OffscreenWindow win(kRwyW, kRwyH);
  ASSERT_NE(win.window(), nullptr) << SYS_window_error();
  vec_rwy_struct r = ksbd_runway_record();
  r.shoulder  = 1;  // as the generated data gives KSBD
  r.dis_signs = 1;
  ksbd_lay_alone(r);
  msc.loc_apt_wrl = 0;
  finish_region();
  ASSERT_EQ(vec_apt[0].rwy[0].geo_ind, 0);
  const vec_rwy_geo_struct& geo = vec_rwy_geo[0];

  night_setup();
  skyc.runway_lites_on_priv = 0;
  skyc.lite_rat_on_priv     = 0;
  // The runway, shoulder, skid and snow images.
  const std::string saved_app = app_path;
  set_resource_paths(test_app_folder().c_str());
  for (const wtex_row& w : WTEX_TABLE)
    if (w.slot <= 127 || w.slot == 320 || w.slot == 323)
      tman.load_texture(1, TEX_LOAD_TEXTURE, w.slot, w.flags, w.path);
  set_resource_paths(saved_app.c_str());
  const GLfloat amb[4] = {0.45f, 0.45f, 0.45f, 1}, dif[4] = {0.6f, 0.6f, 0.6f, 1};
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
  const float k = 0.01745329252f;
  const float fx = std::sin(r.psi_true * k), fz = -std::cos(r.psi_true * k);
  const auto& s0 = geo.vec_rwy_pol.front();
  const auto& sN = geo.vec_rwy_pol.back();
  const float mid[3] = {0.25f * (s0.xyz[0][0] + s0.xyz[1][0] + sN.xyz[0][0] + sN.xyz[1][0]), s0.xyz[0][1],
                        0.25f * (s0.xyz[0][2] + s0.xyz[1][2] + sN.xyz[0][2] + sN.xyz[1][2])};
  const float thr[3] = {0.5f * (s0.xyz[0][0] + s0.xyz[1][0]), s0.xyz[0][1], 0.5f * (s0.xyz[0][2] + s0.xyz[1][2])};

  // Looks from 'eye' at 'at'; the picture and the pixel over the runway's
  // middle.
  auto look_at = [&](const float eye[3], const float at[3], bool snow, const char* name, float* mid_sum) {
    con.sl_T_cel  = snow ? -5.0f : 15.0f;
    atm.rain_set  = snow ? 0.5f : 0.0f;
    const float dx = at[0] - eye[0], dy = at[1] - eye[1], dz = at[2] - eye[2];
    const float psi = std::atan2(dx, -dz) / k, the = std::atan2(dy, std::hypot(dx, dz)) / k;
    place_camera(eye[0], eye[1], eye[2], psi, the);
    ren.view_ele_agl = eye[1] - s0.xyz[0][1];
    glViewport(0, 0, kRwyW, kRwyH);
    glClearColor(0.55f, 0.7f, 0.9f, 1);  // sky
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float n = 2.0f, top = n * std::tan(22.5f * k), right = top * kRwyW / kRwyH;
    glFrustum(-right, right, -top, top, n, 40000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(-the, 1, 0, 0);
    glRotatef(psi, 0, 1, 0);
    glTranslatef(-eye[0], -eye[1], -eye[2]);
    const GLfloat sun[4] = {0.4f, 0.8f, 0.3f, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    // The stand-in ground: 20 km of green, written to depth.
    OGL_setstate(1, 0, 3, 4, 8, 10);
    glColor3f(0.33f, 0.45f, 0.25f);
    glBegin(GL_QUADS);
    const float g = 10000, y = s0.xyz[0][1];
    glVertex3f(mid[0] - g, y, mid[2] - g), glVertex3f(mid[0] + g, y, mid[2] - g);
    glVertex3f(mid[0] + g, y, mid[2] + g), glVertex3f(mid[0] - g, y, mid[2] + g);
    glEnd();
    plot_airports(0, 0);
    std::vector<uint8_t> out((size_t)kRwyW * kRwyH * 4);
    glFinish();
    EXPECT_TRUE(SYS_read_back_buffer(0, 0, kRwyW, kRwyH, out.data()));
    write_png(name, out);
    float x, yy;
    if (mid_sum && project(mid, &x, &yy)) {
      const uint8_t* p = &out[((size_t)yy * kRwyW + (size_t)x) * 4];
      *mid_sum         = (float)(p[0] + p[1] + p[2]);
    }
    return out;
  };
  // 3,000 ft above the field, 3 km south-west of its middle.
  const float above[3] = {mid[0] - 3000 * fx + 1500 * fz, mid[1] + 3000 * 0.3048f, mid[2] - 3000 * fz - 1500 * fx};
  float dry = 0, snowy = 0;
  const std::vector<uint8_t> day = look_at(above, mid, false, "ksbd_day_from_3000ft.png", &dry);
  look_at(above, mid, true, "ksbd_snow_from_3000ft.png", &snowy);
  // From runway 06's threshold, 2 m up, along the runway.
  const float eye_rwy[3] = {thr[0] - 20 * fx, thr[1] + 2, thr[2] - 20 * fz};
  const float far_end[3] = {thr[0] + 3000 * fx, thr[1], thr[2] + 3000 * fz};
  look_at(eye_rwy, far_end, false, "ksbd_day_from_the_runway.png", nullptr);
  // The ground around is the stand-in's green; the runway's middle is
  // pavement, not green; under snow it is brighter still.
  const int ground_sum = (int)(0.33f * 255 + 0.45f * 255 + 0.25f * 255);
  EXPECT_GT(std::fabs(dry - (float)ground_sum), 20.0f) << dry;
  EXPECT_GT(snowy, dry + 60.0f) << "snow over the pavement";
}

// ---------------------------------------------------------------------------
// The airport pass's lights, seen from straight above through a small
// window around the point of interest: which end's lights show, the
// indicator's colours and its 30 degree sector, the strobes' pulse.
// ---------------------------------------------------------------------------

namespace {

class AirportLights : public KSBDLightsPicture {
protected:
  // Draws the region's airports with a 200 x 200 pixel window of 100 m
  // around (cx, cz), north up, the ground unlit (black).
  std::vector<uint8_t> draw_around(float cx, float cz) {
    glViewport(0, 0, 200, 200);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(cx - 50, cx + 50, -cz - 50, -cz + 50, -100000, 100000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0);
    plot_airports(0, 0);
    std::vector<uint8_t> px((size_t)200 * 200 * 4);
    glFinish();
    EXPECT_TRUE(SYS_read_back_buffer(0, 0, 200, 200, px.data()));
    cx_ = cx, cz_ = cz;
    return px;
  }
  // The brightest pixel within one pixel of the one over (x, z): a light
  // one pixel across may fall on either side of its point.
  Pixel at(const std::vector<uint8_t>& px, float x, float z) const {
    const int col = (int)std::floor((x - cx_ + 50) * 2), row = (int)std::floor((-z + cz_ + 50) * 2);
    Pixel     best{0, 0, 0};
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const uint8_t* p = &px[((size_t)(row + dr) * 200 + (size_t)(col + dc)) * 4];
        if (p[0] + p[1] + p[2] > best.r + best.g + best.b) best = {p[0], p[1], p[2]};
      }
    return best;
  }
  float cx_ = 0, cz_ = 0;
};

// The pixel is palette entry 'idx' at a light's brightness (half to full).
bool palette_scaled(Pixel p, int idx) {
  const float want[3] = {col_rgb[idx][0] * 255, col_rgb[idx][1] * 255, col_rgb[idx][2] * 255};
  const float top     = std::max(want[0], std::max(want[1], want[2]));
  const float m       = (float)std::max(p.r, std::max(p.g, p.b));
  if (top <= 0 || m < 0.45f * top || m > top + 2) return false;
  const float f = m / top;
  return std::fabs(p.r - want[0] * f) <= 8 && std::fabs(p.g - want[1] * f) <= 8 && std::fabs(p.b - want[2] * f) <= 8;
}

}  // namespace

TEST_F(AirportLights, SidesIndicatorSectorAndStrobes) {
  OffscreenWindow win(200, 200);
  ASSERT_NE(win.window(), nullptr) << SYS_window_error();
  // 36x, 2000 m by 45 m from the origin: end 0 south at z = +1000; lights
  // at end 0 only: four-unit indicator, level 4, approach 7.
  const int apt = add_airport({{.num = "36x", .len = 2000, .width = 45, .i_code = 358111}});
  apt_lcl_to_wrl[0] = apt;
  apt_lcl_max       = 0;
  UTIL_build_runways(apt);
  night_setup();
  const GLfloat black[4] = {0, 0, 0, 1};
  glLightfv(GL_LIGHT0, GL_AMBIENT, black);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, black);
  stg.draw_texlites = 0;
  // The four units 200 m north of the threshold, 56.5 to 32.5 m west; the
  // viewer on the centre line 2200 m south of them, 3.0 degrees up.
  const float uz = 800.0f, ux[4] = {-56.5f, -48.5f, -40.5f, -32.5f};
  // Each burns at half to full brightness over the black ground.
  auto white = [](Pixel p) { return p.r > 120 && std::abs(p.r - p.g) < 4 && std::abs(p.r - p.b) < 4; };
  auto red   = [](Pixel p) { return p.r > 120 && p.g < 4 && p.b < 4; };
  auto dark  = [](Pixel p) { return p.r + p.g + p.b == 0; };

  struct Case {
    const char* note;
    float       psi;
    int         puff2;
  } cases[] = {{"landing on end 0", 0, 1}, {"20 degrees off", 20, 0}, {"45 degrees off", 45, 1},
               {"facing end 1", 180, 1}};
  for (const Case& c : cases) {
    place_camera(0, kGround + 2.0f + 2200.0f * std::tan(3.0f * 0.01745329252f), uz + 2200.0f, c.psi, 0);
    mnw.puff2               = c.puff2;
    std::vector<uint8_t> px = draw_around(-45, uz);
    const bool           sector = std::fabs(c.psi) < 30;
    for (int u = 0; u < 4; ++u) {
      const Pixel p = at(px, ux[u], uz);
      if (!sector)
        EXPECT_TRUE(dark(p)) << c.note << " unit " << u;
      else if (u < 2)
        EXPECT_TRUE(white(p)) << c.note << " unit " << u << " sees the viewer above 2.6 / 2.9 degrees";
      else
        EXPECT_TRUE(red(p)) << c.note << " unit " << u << " sees the viewer below 3.1 / 3.4 degrees";
    }
    // The left edge light at the threshold's step (i = 0, z = 1000) and the
    // bar's outermost light, where the strobe stands.
    px                = draw_around(-25, 1000);
    const Pixel edge  = at(px, -22.5f, 1000.0f);
    const Pixel outer = at(px, -22.5f - 90.0f / 11.0f, 1006.0f);
    if (c.psi == 180) {
      EXPECT_TRUE(dark(edge)) << c.note << ": end 0's lights face the other way";
      EXPECT_TRUE(dark(outer)) << c.note;
    } else {
      EXPECT_TRUE(palette_scaled(edge, 86)) << c.note;
      // The strobe blends over the green bar light beneath it: red shows
      // only in its frames.
      if (c.puff2)
        EXPECT_GT(outer.r, 120) << c.note << ": the strobe's frame";
      else
        EXPECT_TRUE(palette_scaled(outer, 88)) << c.note << ": the green bar light beneath";
    }
  }
}
