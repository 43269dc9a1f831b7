// Object drawing on an offscreen OpenGL context: level-of-detail choice,
// the night list, the state the lists leave (polygon offset, the cockpit
// texturing run, lines), and the per-draw pass: light colours and timing,
// movie frames, smoke and hard quads. Pixels are read back from the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/terrain_query.h"
#include "flightmodel/FLTUTIL.h"
#include "obj_writer.h"
#include "render/2_plot_frame.h"
#include "render/puffs.h"
#include "render/skycons.h"
#include "scenery/IO_OBJ.h"
#include "scenery/io_locate.h"
#include "shell/HL_GRAPH.h"
#include "obj_gl_test_support.h"
#include "shell/texman_test_support.h"
#include "support/gl_read_back.h"
#include "support/log_capture.h"

namespace {

constexpr int kSide = 128;  // window side, pixels; the view spans -10..10 m

Px white(int, int) { return {255, 255, 255, 255}; }
Px black(int, int) { return {0, 0, 0, 255}; }
Px grey(int, int) { return {90, 90, 90, 255}; }
Px green(int, int) { return {0, 200, 0, 255}; }

// A face toward the viewer (+z), wound clockwise as the program draws front
// faces: x0..x1, y0..y1 at z 0.
OBJW_Statement face(const char* kw, float x0, float x1, float y0, float y1) {
  OBJW_Statement s;
  s.keyword = kw;
  s.points  = {{x0, y1, 0, 0, 1}, {x1, y1, 0, 1, 1}, {x1, y0, 0, 1, 0}, {x0, y0, 0, 0, 0}};
  return s;
}
OBJW_Statement word(const char* kw, std::vector<float> v = {}) {
  OBJW_Statement s;
  s.keyword = kw;
  s.values  = std::move(v);
  return s;
}

class ObjGL : public TexmanTest {
protected:
  HWND__* win = nullptr;

  void SetUp() override {
    TexmanTest::SetUp();
    // The program's default state, and no global ambient.
    ASSERT_NO_FATAL_FAILURE(obj_gl_open(win, kSide, kSide));
    ASSERT_GE(ren.num_tex_units, 2);
    const GLfloat no_ambient[4] = {0, 0, 0, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, no_ambient);
    set_unit_factors();
    ren.FOV           = 60;
    mnw.x_res_now     = 1024;
    ren.deg_per_mtr_x = ren.deg_per_mtr_z = 0;
    ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0;
    set_resource_paths(dir.path().c_str());
    vec_mod.clear();
    vec_mod_index.clear();
    obj_reset_statics();
    skyc.lite_rat_on_priv = 0;
    stg.draw_texlites     = 0;
    ren.tex_lites         = 0;
    mnw.totl_time         = 0;
    mnw.puff05            = 0;
    net.getting_terrain   = 0;
    env.over_obs_this = env.over_obs_last = 0;
    xer_log.emplace();
  }
  void TearDown() override {
    vec_mod.clear();
    vec_mod_index.clear();
    scenery_packages.clear();  // the shipped objects' test scans the app folder's library
    dsf_library.clear();
    unload_test_textures();
    xer_log.reset();
    skyc.lite_rat_on_priv = 0;
    obj_gl_close(win);
  }

  void png(const std::string& name, Px (*fn)(int, int), int side = 8) {
    write_test_png(dir.path() + "objects/" + name, side, side, PNG_COLOR_TYPE_RGB, fn);
  }
  int load(const std::string& name, const std::vector<OBJW_Statement>& st, const std::string& tex = "white") {
    OBJW_Object700 o;
    o.texture    = tex;
    o.statements = st;
    dir.write("objects/" + name, OBJW_Text(o));
    return build_obs("objects/" + name, 0, 0);
  }
  // A cleared frame looking down -z at -10..10 m.
  void begin_frame() {
    glViewport(0, 0, kSide, kSide);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);  // the loader leaves depth writes off
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  // The pixel at local (x, y) metres of the ortho view.
  Px at(float x, float y) {
    uint8_t   p[4];
    const int px = (int)((x + 10) / 20 * kSide), py = (int)((y + 10) / 20 * kSide);
    glFinish();
    EXPECT_TRUE(SYS_read_back_buffer(px, py, 1, 1, p));
    return {p[0], p[1], p[2], p[3]};
  }
  static bool lit(const Px& p) { return p.r + p.g + p.b > 60; }

  std::optional<LogCapture> xer_log;  // "Error.out", in memory
};

}  // namespace

// ---------------------------------------------------------------------------
// Lists and levels
// ---------------------------------------------------------------------------

TEST_F(ObjGL, LevelOfDetailByDistance) {
  png("white.png", white);
  // Level 0 (0..100 m) the left half, level 1 (50..200 m) the right half.
  const int M = load("lod.obj", {word("ATTR_LOD", {0, 100}), face("quad", -9, -1, -9, 9), word("ATTR_LOD", {50, 200}),
                                 face("quad", 1, 9, -9, 9)});
  ASSERT_GE(M, 0);
  ASSERT_EQ(vec_mod[M].vec_lod.size(), 2u);
  EXPECT_NE(vec_mod[M].vec_lod[0].dl_day, 0);
  EXPECT_NE(vec_mod[M].vec_lod[1].dl_nit, 0);
  struct Case {
    float d;
    bool  left, right;
  } cases[] = {{10, true, false},  {49.9f, true, false},   {50, false, true}, {100, false, true},
               {200, false, true}, {200.5f, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    begin_frame();
    ren.view_xyz[2]          = c.d;
    const int       switches = OGL_setstate_switches();
    const GLboolean fog_on   = glIsEnabled(GL_FOG);
    plot_obj(M, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(lit(at(-5, 0)), c.left);
    EXPECT_EQ(lit(at(5, 0)), c.right);
    if (!c.left && !c.right) {  // nothing drawn, nothing switched
      EXPECT_EQ(OGL_setstate_switches(), switches);
      EXPECT_EQ(glIsEnabled(GL_FOG), fog_on);
    }
  }
  // A single level is drawn at any distance, even past its far limit.
  const int one = load("one.obj", {word("ATTR_LOD", {0, 10}), face("quad", -9, 9, -9, 9)});
  begin_frame();
  ren.view_xyz[2] = 1e5f;
  plot_obj(one, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_TRUE(lit(at(0, 0)));
  // A model index from a failed load draws nothing.
  begin_frame();
  plot_obj(-1, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  plot_obj_inloop(one, 5, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(lit(at(0, 0)));
}

TEST_F(ObjGL, NightListAddsTheNightImageOnlyWhenItCan) {
  png("day.png", grey);
  png("day_LIT.png", green);
  png("plain.png", grey);
  const int M = load("night.obj", {face("quad", -9, 9, -9, 9)}, "day");
  const int P = load("plain.obj", {face("quad", -9, 9, -9, 9)}, "plain");
  ASSERT_NE(vec_mod[M].tex_ref_2, 0);
  ASSERT_EQ(vec_mod[P].tex_ref_2, 0);
  struct Case {
    int  M, lit, add_env;
    bool greener;
    int  units;
  } cases[] = {{M, 0, 1, false, 1}, {M, 1, 1, true, 2}, {M, 1, 0, false, 1}, {P, 1, 1, false, 1}};
  begin_frame();
  plot_obj(M, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  const Px day = at(0, 0);
  EXPECT_GT(day.r, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.M * 10 + c.lit * 2 + c.add_env);
    add_env_avail = c.add_env;
    begin_frame();
    plot_obj(c.M, 0, 0, 0, 0, 0, 0, 0, c.lit, 1);
    const Px p = at(0, 0);
    EXPECT_EQ(num_units, c.units);
    if (c.greener) {
      EXPECT_GT(p.g, day.g + 100);
      EXPECT_NEAR(p.r, day.r, 3);
    } else {
      EXPECT_NEAR(p.g, day.g, 3);
    }
  }
}

TEST_F(ObjGL, StateTheListsLeave) {
  // Hand-made levels, compiled as the loader compiles them and called under
  // the object state.
  png("white.png", white);
  const int slot = tman.load_texture(1, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_AUTO | TEX_MIPMAP,
                                     dir.path() + "objects/white.png");
  ASSERT_GT(slot, 0);
  auto build = [&](std::vector<vec_act_struct> acts) {
    vec_mod.push_back(vec_mod_make(slot, 0, 0, 0, 0, 1));
    vec_mod.back().vec_lod.emplace_back().vec_act = std::move(acts);
    const int M                                   = (int)vec_mod.size() - 1;
    OGL_setstate(0, 1, 2, 7, 8, 10);
    plot_obj(M, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return M;
  };
  auto run = [&](int M) {
    OGL_setstate(0, 1, 2, 7, 8, 10);
    glCallList((GLuint)vec_mod[M].vec_lod[0].dl_day);
  };
  struct Offset {
    float v;
    bool  on;
    float factor;
    bool  depth_writes;
  } offsets[] = {{2.7f, true, -10, false}, {-1.5f, true, 5, true}, {0.4f, false, 0, false}};
  for (const Offset& o : offsets) {
    SCOPED_TRACE(o.v);
    run(build({{35, {o.v}}}));
    EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL) == GL_TRUE, o.on);
    if (o.on) {
      GLfloat f = 0;
      glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &f);
      EXPECT_EQ(f, o.factor);
    }
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask == GL_TRUE, o.depth_writes);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);

  // A cockpit run then ordinary faces: fog, lighting and blending back on.
  // While the list was built OpenGL never left the object state, so only a
  // shadow of the list's own state gives the switches back.
  const int cockpit = build({{39, {}}, {5, {}}, {12, {0, 0, 1}}, {15, {}}, {15, {}}, {15, {}}, {15, {}}, {19, {}}});
  run(cockpit);
  // After the run alone: the cockpit state.
  const int only = build({{39, {}}});
  run(only);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  const int back = build({{39, {}}, {38, {}}, {3, {}}, {19, {}}});
  run(back);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  glActiveTextureARB(GL_TEXTURE1_ARB);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));  // one unit again
  glActiveTextureARB(GL_TEXTURE0_ARB);

  // After lines the next textured face turns texturing on again with an
  // opaque white colour.
  const int lines = build({{2, {}},
                           {14, {0, 0, 0, 1, 0, 0}},
                           {14, {1, 1, 0, 1, 0, 0}},
                           {18, {}},
                           {3, {}},
                           {15, {}},
                           {15, {}},
                           {15, {}},
                           {19, {}}});
  run(lines);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLfloat col[4];
  glGetFloatv(GL_CURRENT_COLOR, col);
  EXPECT_EQ(col[0], 1.0f);
  EXPECT_EQ(col[1], 1.0f);
  EXPECT_EQ(col[3], 1.0f);
  // The lines alone: the list still ends with texturing back.
  const int bare = build({{2, {}}, {14, {0, 0, 0, 1, 0.5f, 0}}, {14, {1, 1, 0, 1, 0.5f, 0}}, {18, {}}});
  run(bare);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

// ---------------------------------------------------------------------------
// The per-draw pass
// ---------------------------------------------------------------------------

TEST_F(ObjGL, LightColoursAndTiming) {
  png("white.png", black);
  // One light per model at the centre; the file's colours are tenths.
  auto light_model = [&](const char* name, float r, float g, float b) {
    return load(name, {OBJW_Light(0, 0, 0, r, g, b)});
  };
  const int plain       = light_model("plain.obj", 10, 0, 0);  // red exactly 1.0: a plain light
  const int flash       = light_model("flash.obj", -10, -10, 0);
  const int strobe      = light_model("strobe.obj", 98, 0, 0);
  const int pulsing     = light_model("pulse.obj", 99, 0, 0);
  const int traffic     = light_model("traffic.obj", 97, 0, 0);
  skyc.lite_rat_on_priv = 1.1f;  // every light on
  struct Case {
    const char* name;
    int         M;
    float       t, x, z;  // mnw.totl_time, the object's x and z
    bool        shown;
    float       r, g, b;
  } cases[] = {
      {"plain", plain, 0, 0, 0, true, 1, 0, 0},
      {"flash_9.5_shows", flash, 0.95f, 0, 0, true, 1, 1, 0},
      {"flash_9.4_not", flash, 0.94f, 0, 0, false, 0, 0, 0},
      {"flash_-9.5_shows", flash, -0.95f, 0, 0, true, 1, 1, 0},
      {"flash_by_z", flash, 0.0f, 0, 3, false, 0, 0, 0},
      {"strobe_by_x", strobe, 0.7f, 3, 0, true, 1, 1, 1},
      {"strobe_off", strobe, 0.75f, 3, 0, false, 0, 0, 0},
      {"pulse_at_0", pulsing, 0, 0, 0, true, 0.5f, 0, 0},
      {"traffic_green", traffic, 3.9f, 0, 0, true, 0, 1, 0},
      {"traffic_amber", traffic, 4.0f, 0, 0, true, 1, 1, 0},
      {"traffic_red", traffic, 9.99f, 0, 0, true, 1, 0, 0},
      {"traffic_again", traffic, 10.0f, 0, 0, true, 0, 1, 0},
      {"traffic_negative", traffic, -7.0f, 0, 0, true, 0, 1, 0},
      {"traffic_by_x", traffic, 0.0f, 5, 0, true, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mnw.totl_time = c.t;
    begin_frame();
    plot_obj(c.M, 0, c.x, 0, c.z, 0, 0, 0, 0, 1);
    // Drawn over black with its fixed brightness as alpha.
    const float a = flt_seedrand(0.5f, 1.0f, c.M + 1);
    const Px    p = at(c.x, 0);
    if (!c.shown) {
      EXPECT_FALSE(lit(p)) << p.r << " " << p.g << " " << p.b;
      continue;
    }
    EXPECT_NEAR(p.r, 255 * c.r * a, 3);
    EXPECT_NEAR(p.g, 255 * c.g * a, 3);
    EXPECT_NEAR(p.b, 255 * c.b * a, 3);
  }
  // The brightness depends on the model plus the record only.
  EXPECT_EQ(flt_seedrand(0.5f, 1.0f, plain + 1), flt_seedrand(0.5f, 1.0f, plain + 1));
  // Lights off: nothing.
  skyc.lite_rat_on_priv = 0;
  begin_frame();
  plot_obj(plain, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_FALSE(lit(at(0, 0)));
}

TEST_F(ObjGL, MovieFramesByTime) {
  // The object's own image is black: the screen shows the added frame.
  png("white.png", black);
  // 1024 x 1024 movie image: each 204 x 146 cell its own colour.
  write_test_png(dir.path() + "movie.png", 1024, 1024, PNG_COLOR_TYPE_RGB, [](int x, int y) {
    const int col = std::min(x / 204, 4), row = std::min(y / 146, 6);
    return Px{40 + 40 * col, 30 + 30 * row, 120, 255};
  });
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, 313, TEX_FORMAT_AUTO | TEX_MIPMAP, dir.path() + "movie.png"), 313);
  const int M           = load("screen.obj", {face("quad_movie", -9, 9, -9, 9)});
  skyc.lite_rat_on_priv = 1.1f;
  // The colour of frame f: read from the texture itself at the cell's centre.
  std::vector<uint8_t> img(1024 * 1024 * 3);
  glBindTexture(GL_TEXTURE_2D, 313);
  test_gl_get_tex_image(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, img.data());
  tman.reset_bind();
  auto cell = [&](int f) {
    // Rows of the texture start at t 0, the first row of the file's bottom.
    const int      x = (f % 5) * 204 + 102, y = (f / 5) * 146 + 73;
    const uint8_t* p = &img[((size_t)y * 1024 + x) * 3];
    return Px{p[0], p[1], p[2], 255};
  };
  struct Case {
    float t;
    int   frame;
  } cases[] = {{0, 0}, {0.34f, 1}, {11.5f, 34}, {13.2f, 0}, {4.0f, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    mnw.totl_time = c.t;
    begin_frame();
    plot_obj(M, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    const Px p = at(0, 0), want = cell(c.frame);
    EXPECT_NEAR(p.r, want.r, 4);
    EXPECT_NEAR(p.g, want.g, 4);
    EXPECT_NEAR(p.b, want.b, 4);
  }
  EXPECT_EQ(movie_corner & 3, movie_corner);  // four corners a screen: in step
  // Lights off: the object's image only (black).
  skyc.lite_rat_on_priv = 0;
  begin_frame();
  plot_obj(M, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_FALSE(lit(at(0, 0)));
}

TEST_F(ObjGL, SmokeEveryTwoSeconds) {
  png("white.png", white);
  const int M = load("chimney.obj", {face("quad", -1, 1, -1, 1), word("smoke_black", {2, 10, 0, 3}),
                                     word("smoke_white", {0, 1, 1, 0.5f})});
  PUFF_test_record(true);
  plot_obj(M, 0, 100, 5, 200, 90, 0, 0, 0, 1);  // no pulse: nothing
  EXPECT_TRUE(PUFF_test_calls().empty());
  mnw.puff05 = 1;
  plot_obj(M, 0, 100, 5, 200, 90, 0, 0, 0, 1);
  ASSERT_EQ(PUFF_test_calls().size(), 2u);
  const PuffCall& b = PUFF_test_calls()[0];
  // Heading 90: the offset (2, 0) east turns to (0, 2) in x, z: x + x cos h
  // - z sin h = 100, z + z cos h + x sin h = 202.
  EXPECT_NEAR(b.x, 100, 1e-4);
  EXPECT_NEAR(b.y, 15, 1e-6);
  EXPECT_NEAR(b.z, 202, 1e-4);
  EXPECT_EQ(b.vx, 0);
  EXPECT_EQ(b.vy, 3);
  EXPECT_EQ(b.size, 3);
  EXPECT_EQ(b.color, 18);
  EXPECT_EQ(b.alpha, 1.0f);
  EXPECT_EQ(PUFF_test_calls()[1].color, 17);
  EXPECT_NEAR(PUFF_test_calls()[1].x, 99, 1e-4);  // (0, 1) south turns to (-1, 0)
  PUFF_test_record(false);
  mnw.puff05 = 0;
}

TEST_F(ObjGL, HardQuadFeltFromTheNextProjection) {
  png("white.png", white);
  // A 20 x 20 roof 6 m up, clockwise seen from above: (-10, -10) north-west
  // first, then north-east, south-east, south-west.
  OBJW_Statement roof;
  roof.keyword = "quad_hard";
  roof.points  = {{-10, 6, -10, 0, 0}, {10, 6, -10, 1, 0}, {10, 6, 10, 1, 1}, {-10, 6, 10, 0, 1}};
  const int M  = load("roof.obj", {roof});
  ASSERT_GE(M, 0);
  struct Case {
    const char* name;
    double      ax, az;  // the aircraft
    float       psi;
    bool        inloop, over;
  } cases[] = {
      {"centre", 1000, 2000, 0, true, true},
      {"edge", 1010, 2000, 0, true, true},
      {"corner", 990, 1990, 0, true, true},
      {"outside", 1010.5, 2000, 0, true, false},
      {"turned_object_untouched", 1009, 2009, 45, true, true},
      {"not_through_the_loop_entry", 1000, 2000, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.over_obs_this = 0;
    flt[0].dob_x      = c.ax;
    flt[0].dob_z      = c.az;
    if (c.inloop)
      plot_obj_inloop(M, 0, 1000, 50, 2000, c.psi, 0, 0, 0);
    else
      plot_obj(M, 0, 1000, 50, 2000, c.psi, 0, 0, 0, 1);
    EXPECT_EQ(env.over_obs_this, c.over ? 1 : 0);
    if (c.over) {
      EXPECT_EQ(env.obj_y_top, 56.0f);
      EXPECT_EQ(env.surf_tex, 107);
    }
  }
  // The 100 m limit, inclusive, is taken before the quad: a quad 100 m
  // wide seen from 100 m away along x.
  OBJW_Statement wide = roof;
  for (auto& p : wide.points) p[0] *= 20, p[2] *= 20;  // 400 m square
  const int W  = load("wide.obj", {wide});
  flt[0].dob_z = 0;
  for (double ax : {100.0, 100.01}) {
    env.over_obs_this = 0;
    flt[0].dob_x      = ax;
    plot_obj_inloop(W, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(env.over_obs_this, ax <= 100 ? 1 : 0) << ax;
  }
  // Felt from the next projection: the terrain answers the user's aircraft
  // with the roof once the frame's dome has begun. The dome's cloud update
  // loads the cloud layers' images: the installed ones.
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR): the dome loads the cloud images");
  std::filesystem::create_directories(dir.path() + "Resources/bitmaps/world");
  std::filesystem::create_directory_symlink(app + "Resources/bitmaps/world/clouds",
                                            dir.path() + "Resources/bitmaps/world/clouds");
  env.over_obs_this = 0;
  env.over_obs_last = 0;
  flt[0].dob_x      = 1000;
  flt[0].dob_z      = 2000;
  plot_obj_inloop(M, 0, 1000, 50, 2000, 0, 0, 0, 0);
  EXPECT_EQ(env.over_obs_last, 0);
  WORLD_scene_per_dome();
  EXPECT_EQ(env.over_obs_last, 1);
  EXPECT_EQ(env.over_obs_this, 0);
  EXPECT_EQ(return_terrain_y(1000, 2000, TERRAIN_SLOT_USER), 56.0f);
  WORLD_scene_per_dome();  // a projection that drew no roof
  EXPECT_EQ(env.over_obs_last, 0);
  // Terrain from another computer: no hard surface is looked for.
  net.getting_terrain = 1;
  plot_obj_inloop(M, 0, 1000, 50, 2000, 0, 0, 0, 0);
  EXPECT_EQ(env.over_obs_this, 0);
  net.getting_terrain = 0;
}

TEST_F(ObjGL, DayAndNightImagesByName) {
  // B.png with B_LIT.png and BLIT.png: "_LIT" first; BLIT.png alone is
  // taken; neither: no night image; no day image: the blank slot 3049.
  struct Case {
    const char* base;
    bool        day, under, plain;
    const char* night;  // the file the night slot holds, "" none
  } cases[] = {
      {"b1", true, true, true, "b1_LIT.png"},
      {"b2", true, false, true, "b2LIT.png"},
      {"b3", true, false, false, ""},
      {"b4", false, true, false, "b4_LIT.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    const std::string b = c.base;
    if (c.day) png(b + ".png", grey);
    if (c.under) png(b + "_LIT.png", green);
    if (c.plain) png(b + "LIT.png", green);
    const int M = load(b + ".obj", {face("quad", -9, 9, -9, 9)}, b);
    ASSERT_GE(M, 0);
    if (c.day) EXPECT_NE(tman.get_path(vec_mod[M].tex_ref_1).find(b + ".png"), std::string::npos);
    else EXPECT_EQ(vec_mod[M].tex_ref_1, 3049);
    if (*c.night) EXPECT_NE(tman.get_path(vec_mod[M].tex_ref_2).find(c.night), std::string::npos);
    else EXPECT_EQ(vec_mod[M].tex_ref_2, 0);
  }
}

// Every object the assembled app folder ships, read with its images: a digest
// of the records, the texture slots and names, the box, the ranges and the
// log (traces and alerts included). The digest is printed; with
// KAVREL_OBJ_DIGEST set it must equal that value, which is how a change of
// the reader is checked for the same results on all shipped objects.
TEST_F(ObjGL, ShippedObjectsDigest) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  std::vector<std::string> rel;
  for (const auto& e : std::filesystem::recursive_directory_iterator(app)) {
    const std::string p = e.path().string();
    if (e.is_regular_file() && p.size() > 4 && p.compare(p.size() - 4, 4, ".obj") == 0)
      rel.push_back(p.substr(app.size()));
  }
  std::sort(rel.begin(), rel.end());
  ASSERT_FALSE(rel.empty());
  set_resource_paths(app.c_str());
  DSF_ScanSceneryFolder();
  mnw.track_net = 1;
  uint64_t h    = 1469598103934665603ull;
  auto     mix  = [&h](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ ((const unsigned char*)p)[i]) * 1099511628211ull;
  };
  auto mix_s = [&](const std::string& s) { mix(s.data(), s.size() + 1); };
  for (const std::string& r : rel) {
    mix_s(r);
    int M = -2;
    try {
      M = build_obs(r, 0, 1);
    } catch (const TestAlert& a) {
      mix_s(a.what());
    }
    mix(&M, sizeof M);
    if (M < 0) continue;
    for (const std::vector<vec_act_struct>& l : obj_last_read_records)
      for (const vec_act_struct& a : l) {
        mix(&a.act, sizeof a.act);
        mix(a.dat, sizeof a.dat);
      }
    const vec_mod_struct& m = vec_mod[(size_t)M];
    mix(&m.tex_ref_1, sizeof m.tex_ref_1);
    mix(&m.tex_ref_2, sizeof m.tex_ref_2);
    mix_s(tman.get_path(m.tex_ref_1));
    mix_s(tman.get_path(m.tex_ref_2));
    mix(m.cull_center_xyz, sizeof m.cull_center_xyz);
    mix(&m.cull_radius, sizeof m.cull_radius);
    for (const vec_lod_struct& l : m.vec_lod) {
      mix(&l.dis_near_sqr, sizeof l.dis_near_sqr);
      mix(&l.dis_far_sqr, sizeof l.dis_far_sqr);
    }
  }
  mnw.track_net = 0;
  mix_s(xer_log->text());
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)h);
  std::printf("%zu objects, digest %s\n", rel.size(), hex);
  if (const char* want = std::getenv("KAVREL_OBJ_DIGEST")) EXPECT_EQ(std::string(hex), want);
}
