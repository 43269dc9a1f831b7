// Pictures of the generated object models, written to the build folder as
// PNG for a person to look at: the demonstration objects and the NAVAID
// objects by day and by night, and the lit mast at night with its lights as
// points and as sprites; each light's colour is checked at the pixel the
// test projects it to through the view's own matrices.

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "flightmodel/FLTUTIL.h"
#include "obj_content.h"
#include "obj_folder_support.h"
#include "obj_gl_test_support.h"
#include "render/skycons.h"
#include "scenery/IO_OBJ.h"
#include "scenery/io_locate.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman_test_support.h"
#include "support/log_capture.h"
#include "support/picture_support.h"

namespace {

constexpr int kW = 640, kH = 360;

struct Cam {
  float x, y, z, pitch;  // position (m) and pitch down (degrees); heading 0 (looking north, -z)
};

class ObjPictures : public TexmanTest {
protected:
  HWND__* win = nullptr;
  double  mv[16], pj[16];

  void SetUp() override {
    TexmanTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(obj_gl_open(win, kW, kH));
    set_unit_factors();
    ren.FOV                                                   = 60;
    mnw.x_res_now                                             = kW;
    ren.deg_per_mtr_x = ren.deg_per_mtr_z = 0;
    mnw.totl_time                         = 0;
    stg.draw_texlites                     = 0;
    vec_mod.clear();
    vec_mod_index.clear();
    obj_reset_statics();
    scenery_packages.clear();
    dsf_library.clear();
    xer_log.emplace();
  }
  void TearDown() override {
    vec_mod.clear();
    vec_mod_index.clear();
    unload_test_textures();
    xer_log.reset();
    skyc.lite_rat_on_priv = 0;
    ren.tex_lites         = 0;
    stg.draw_texlites     = 0;
    obj_gl_close(win);
  }

  // The generated objects as a program folder sees them (see
  // test_obj_content.cpp); false when the app folder is not built.
  bool install() {
    if (!link_generated_objects(dir)) return false;
    set_resource_paths(dir.path().c_str());
    // The light sprite (a round glow in its cell) and a movie of colour
    // bands, in the slots the start-up fills.
    write_test_png(dir.path() + "lights.png", 128, 128, PNG_COLOR_TYPE_RGB_ALPHA, [](int x, int y) {
      const float cx = 16, cy = 16, d = std::hypot(x - cx + 0.5f, (127 - y) - cy + 0.5f) / 16;
      const int   a = x < 32 && (127 - y) < 64 && d < 1 ? (d < 0.6f ? 255 : (int)(255 * (1 - d) / 0.4f)) : 0;
      return Px{255, 255, 255, a};
    });
    write_test_png(dir.path() + "movie.png", 1024, 1024, PNG_COLOR_TYPE_RGB, [](int x, int y) {
      const int col = std::min(x / 204, 4), row = std::min(y / 146, 6);
      return Px{60 + 35 * col, 90 + 20 * row, 200 - 25 * col, 255};
    });
    EXPECT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 322, TEX_FORMAT_AUTO | TEX_MIPMAP, dir.path() + "lights.png"),
              322);
    EXPECT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 313, TEX_FORMAT_AUTO | TEX_MIPMAP, dir.path() + "movie.png"), 313);
    return true;
  }
  int object(const char* name) { return build_obs(OBJC_find(name)->path(), 0, 0); }

  // Sky, light and ground, and the camera.
  void begin(const Cam& c, bool night) {
    glViewport(0, 0, kW, kH);
    if (night)
      glClearColor(0.02f, 0.03f, 0.08f, 1);
    else
      glClearColor(0.45f, 0.6f, 0.8f, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Objects are drawn with fog on: a haze far beyond the scene.
    const float haze[4] = {night ? 0.02f : 0.45f, night ? 0.03f : 0.6f, night ? 0.08f : 0.8f, 1};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, haze);
    glFogf(GL_FOG_START, 2000);
    glFogf(GL_FOG_END, 8000);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double n = 1, t = n * std::tan(ren.FOV * 0.5 * M_PI / 180) * kH / kW, r = t * kW / kH;
    glFrustum(-r, r, -t, t, n, 5000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(c.pitch, 1, 0, 0);
    glTranslatef(-c.x, -c.y, -c.z);
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pj);
    ren.view_xyz[0] = c.x, ren.view_xyz[1] = c.y, ren.view_xyz[2] = c.z;
    ren.final_psi = 0, ren.final_the = -c.pitch;
    const float sun[4]  = {0.4f, 1.0f, 0.7f, 0};
    const float dif[4]  = {night ? 0.06f : 0.85f, night ? 0.06f : 0.85f, night ? 0.09f : 0.8f, 1};
    const float amb[4]  = {night ? 0.05f : 0.35f, night ? 0.05f : 0.35f, night ? 0.08f : 0.38f, 1};
    const float zero[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
    glLightfv(GL_LIGHT0, GL_AMBIENT, zero);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, amb);
    skyc.lite_rat_on_priv = night ? 1.1f : 0;
    // Ground.
    OGL_setstate(1, 0, 3, 4, 8, 10);
    if (night)
      glColor3f(0.03f, 0.04f, 0.03f);
    else
      glColor3f(0.35f, 0.45f, 0.3f);
    glBegin(GL_QUADS);
    glVertex3f(-2000, 0, -2000);
    glVertex3f(2000, 0, -2000);
    glVertex3f(2000, 0, 2000);
    glVertex3f(-2000, 0, 2000);
    glEnd();
  }
  // Window pixel of a local point through the matrices in use.
  void project(double x, double y, double z, int& px, int& py) const {
    double e[4], c[4];
    for (int i = 0; i < 4; ++i) e[i] = mv[i] * x + mv[4 + i] * y + mv[8 + i] * z + mv[12 + i];
    for (int i = 0; i < 4; ++i) c[i] = pj[i] * e[0] + pj[4 + i] * e[1] + pj[8 + i] * e[2] + pj[12 + i] * e[3];
    px = (int)std::floor((c[0] / c[3] * 0.5 + 0.5) * kW);
    py = (int)std::floor((c[1] / c[3] * 0.5 + 0.5) * kH);
  }
  std::vector<uint8_t> shot() { return test_read_frame(kW, kH); }
  static void write(const std::string& name, const std::vector<uint8_t>& rgba) {
    test_write_build_png(name, kW, kH, rgba);
  }
  static const uint8_t* at(const std::vector<uint8_t>& px, int x, int y) { return &px[((size_t)y * kW + x) * 4]; }

  std::optional<LogCapture> xer_log;  // "Error.out", in memory
};

}  // namespace

TEST_F(ObjPictures, DemonstrationAndNavaidObjectsByDayAndNight) {
  if (!install()) TEST_SKIP_OR_FAIL_IN_CI("no generated app folder (build app_content)");
  struct Place {
    const char* name;
    float       x, z, psi;
  } places[] = {
      {"hangar.obj", -70, -50, 0},   {"office.obj", -10, -70, 0},     {"chimney.obj", 40, -50, 0},
      {"lit_mast.obj", 80, -80, 0},  {"movie_screen.obj", -25, 0, 0}, {"KSBD_example.obj", 20, 0, 0},
      {"shed_v2.obj", 50, 5, 30},    {"NDB_1.obj", -85, 45, 0},       {"NDB_2.obj", -60, 45, 0},
      {"NDB_3.obj", -35, 45, 0},     {"VOR.obj", -10, 45, 0},         {"ILS.obj", 20, 45, 0},
      {"glideslope.obj", 50, 45, 0}, {"Marker1.obj", 70, 45, 0},      {"Marker2.obj", 85, 45, 0},
  };
  std::vector<int> models;
  for (const Place& p : places) {
    models.push_back(object(p.name));
    ASSERT_GE(models.back(), 0) << p.name;
  }
  const Cam cam{0, 45, 150, 12};
  mnw.totl_time = 2.0f;  // the movie at frame 6
  for (int night = 0; night < 2; ++night) {
    begin(cam, night);
    for (size_t i = 0; i < models.size(); ++i)
      plot_obj(models[i], 0, places[i].x, 0, places[i].z, places[i].psi, 0, 0, night, 1);
    const auto px = shot();
    write(night ? "objects_night.png" : "objects_day.png", px);
    // The hangar's wall faces the camera (front faces drawn): by day its
    // metal is light grey; at night it is dark, while the office windows
    // glow yellow.
    int hx, hy;
    project(-70, 7, -35, hx, hy);
    const uint8_t* h = at(px, hx, hy);
    if (!night) {
      EXPECT_GT(h[0] + h[1] + h[2], 3 * 110) << (int)h[0] << " " << (int)h[1] << " " << (int)h[2];
    } else {
      EXPECT_LT(h[0] + h[1] + h[2], 3 * 60) << (int)h[0] << " " << (int)h[1] << " " << (int)h[2];
    }
    // Office front (z -62): count yellow window pixels over its face.
    int x0, y0, x1, y1, yellow = 0;
    project(-20, 2, -62, x0, y0);
    project(0, 28, -62, x1, y1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const uint8_t* p = at(px, x, y);
        if (p[0] > 150 && p[1] > 110 && p[2] < 120) ++yellow;
      }
    if (night)
      EXPECT_GT(yellow, 20);
    else
      EXPECT_EQ(yellow, 0);
  }
}

TEST_F(ObjPictures, LitMastAtNightAsPointsAndSprites) {
  if (!install()) TEST_SKIP_OR_FAIL_IN_CI("no generated app folder (build app_content)");
  const int M = object("lit_mast.obj");
  ASSERT_GE(M, 0);
  const Cam cam{0, 30, 110, 0};
  mnw.totl_time = 0;  // flash, strobe shown; pulse at half; traffic green
  // The lights of the side facing the camera, as the object file writes
  // them (tenths), and the colour each shows at this time.
  struct Light {
    float x, y, z, r, g, b;
  } lights[] = {
      {0.9f, 20, 0.9f, 1, 0, 0}, {0.9f, 40, 0.9f, 1, 0, 0},   {0, 50, 0.9f, 1, 1, 1},
      {0, 60.5f, 0, 0.5f, 0, 0}, {3.2f, 1.5f, 3.2f, 0, 1, 0},
  };
  for (int sprites = 0; sprites < 2; ++sprites) {
    stg.draw_texlites = sprites;
    begin(cam, true);
    plot_obj(M, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    const auto px = shot();
    write(sprites ? "mast_night_sprites.png" : "mast_night_points.png", px);
    for (const Light& l : lights) {
      SCOPED_TRACE(l.y);
      int x, y;
      project(l.x, l.y, l.z, x, y);
      // The point (2 pixels) or sprite covers the projected pixel or one
      // beside it: take the brightest of the 3 x 3 around it.
      const uint8_t* p = at(px, x, y);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const uint8_t* q = at(px, x + dx, y + dy);
          if (q[0] + q[1] + q[2] > p[0] + p[1] + p[2]) p = q;
        }
      const float v[3] = {l.r, l.g, l.b};
      // Its colour where it is: the brightest channel well above the night
      // (sky, ground and mast stay under 25), the channels the light does
      // not have under half of it. Sprites fade toward their rim, so only
      // the ratio is asked of them.
      int top = 0;
      for (int k = 0; k < 3; ++k)
        if (v[k] > 0) top = std::max(top, (int)p[k]);
      EXPECT_GT(top, 40) << (int)p[0] << " " << (int)p[1] << " " << (int)p[2];
      for (int k = 0; k < 3; ++k)
        if (v[k] == 0)
          EXPECT_LT(p[k], top / 2) << k << ": " << (int)p[0] << " " << (int)p[1] << " " << (int)p[2];
        else if (v[k] == 1)
          EXPECT_GT(p[k], top * 3 / 4) << k << ": " << (int)p[0] << " " << (int)p[1] << " " << (int)p[2];
    }
  }
}
