// The terrain pass and its layer state on an offscreen context: generated
// texture coordinates read back from OpenGL for every kind, the layer colour
// and the landing light, the texture units of each layer kind against the
// units its patch lists give coordinates to, and the pass over a small
// hand-built tile (bucket walk, distance bands, groups, drawing phases, the
// buffer and arrays it leaves).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ENVWriter.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "flightmodel/wind.h"
#include "nav/1_airports.h"
#include "pluginhost/TolvPluginSeams.h"
#include "render/1_terrain.h"
#include "render/3_init.h"
#include "render/HLCamera.h"
#include "render/clouds.h"
#include "render/skycons.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "scenery/io_env.h"
#include "scenery/io_scn.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_xdl.h"
#include "shell/texman.h"
#include "shell/texman_test_support.h"
#include "support/test_support.h"

namespace {

struct Planes {
  GLfloat s[4], t[4], q[4];
  GLboolean gen_s, gen_t, gen_q;
};

Planes read_planes(int unit) {
  Planes p{};
  if (unit) glActiveTextureARB(GL_TEXTURE0_ARB + unit);
  glGetTexGenfv(GL_S, GL_OBJECT_PLANE, p.s);
  glGetTexGenfv(GL_T, GL_OBJECT_PLANE, p.t);
  glGetTexGenfv(GL_Q, GL_OBJECT_PLANE, p.q);
  p.gen_s = glIsEnabled(GL_TEXTURE_GEN_S);
  p.gen_t = glIsEnabled(GL_TEXTURE_GEN_T);
  p.gen_q = glIsEnabled(GL_TEXTURE_GEN_Q);
  if (unit) glActiveTextureARB(GL_TEXTURE0_ARB);
  return p;
}

GLint active_unit() {
  GLint u = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &u);
  return u - GL_TEXTURE0_ARB;
}

class TerrainGL : public TexmanGL {
protected:
  void SetUp() override {
    test_reset_records();
    // Tiles another suite's world start left loaded are forgotten (not
    // freed: their lists belonged to that suite's context), so that the
    // pass sees only this test's tile.
    for (int lon = 0; lon < XDEG_LON_TILES; ++lon)
      for (int lat = 0; lat < XDEG_LAT_TILES; ++lat) {
        xdeg[lon][lat].tex_layers.clear();
        xdeg[lon][lat].sphere_hash.clear();
      }
    TexmanGL::SetUp();
    OGL_probe_capabilities();  // the program's drawing state (blend function, depth function, ...)
    TERR_reset_state();
    WATER_reset_sea_slot();
    ren.current_alpha = 1.0f;
    stg.LOD_bias_rat  = 1.0f;
    con.fttomtrs      = 0.3048f;
    con.nmtomtrs      = 1852.0f;
    clou              = clou_class{};
    xcam              = xcam_class{};
    skyc.lite_rat_on_priv = 0.0f;
  }
  void TearDown() override {
    for (int lon = 0; lon < XDEG_LON_TILES; ++lon)
      for (int lat = 0; lat < XDEG_LAT_TILES; ++lat) {
        xdeg_struct& t = xdeg[lon][lat];
        for (xlay_struct& l : t.tex_layers)
          for (auto& level : l.scene_buckets.mItems)
            for (auto& [id, v] : level)
              for (scene_patch_struct* p : v) {
                xdl_destroy(p->patch_DL);
                delete p;
              }
        t.tex_layers.clear();
        t.sphere_hash.clear();
        t.visibles.Reset(0);
        t.visibles.mVisible.clear();
        t.visibles.mDistances.clear();
      }
    TolvP_test_bind_drawing_hook(nullptr);
    vec_mod.clear();
    vec_mod_index.clear();
    TERR_reset_state();
    WATER_reset_sea_slot();
    tman.reset_bind();
    OGL_reset_client_cache();
    TexmanGL::TearDown();
    test_reset_records();
  }
};

// ---------------------------------------------------------------------------
// Generated coordinates
// ---------------------------------------------------------------------------

// Kind 7 lays a projected texture flat: one repeat per 1000 m east and per
// 500 m north (t grows northward, toward -z). A size of 0 or a missing
// number gives no repeat on that axis rather than an infinite plane.
TEST_F(TerrainGL, MetreProjectionAndItsSizes) {
  const float nan = std::nanf("");
  const struct {
    float x, y;
    float s0, t2;
    const char* note;
  } cases[] = {
      {1000, 500, 0.001f, -0.002f, "1000 x 500 m"},
      {0, 500, 0.0f, -0.002f, "PROJECTED 0 500: no repeat east"},
      {1000, 0, 0.001f, 0.0f, "PROJECTED 1000 0"},
      {nan, nan, 0.0f, 0.0f, "missing numbers"},
      {INFINITY, -250, 0.0f, 0.004f, "infinite size: no repeat; negative mirrors"},
  };
  for (const auto& c : cases) {
    const ogl_proj_struct proj{c.x, c.y};
    set_proj_tex(7, 1, &proj);
    const Planes p = read_planes(1);
    EXPECT_FLOAT_EQ(p.s[0], c.s0) << c.note;
    EXPECT_EQ(p.s[1], 0.0f) << c.note;
    EXPECT_EQ(p.s[2], 0.0f) << c.note;
    EXPECT_EQ(p.s[3], 0.0f) << c.note;
    EXPECT_EQ(p.t[0], 0.0f) << c.note;
    EXPECT_FLOAT_EQ(p.t[2], c.t2) << c.note;
    EXPECT_EQ(p.t[3], 0.0f) << c.note;
    EXPECT_TRUE(p.gen_s && p.gen_t) << c.note;
    EXPECT_FALSE(p.gen_q) << c.note;
    EXPECT_EQ(active_unit(), 0) << c.note;
  }
  set_proj_tex(-1, 1, nullptr);
  const Planes off = read_planes(1);
  EXPECT_FALSE(off.gen_s || off.gen_t || off.gen_q);
}

// A unit at or past the units there are is left alone, generation and
// active unit alike.
TEST_F(TerrainGL, UnitPastTheUnitsIsUntouched) {
  const int units   = ren.num_tex_units;
  ren.num_tex_units = 1;
  const ogl_proj_struct proj{100, 100};
  set_proj_tex(7, 1, &proj);
  set_proj_tex(0, 3, nullptr);
  ren.num_tex_units = units;
  EXPECT_FALSE(read_planes(1).gen_s);
  EXPECT_FALSE(read_planes(3).gen_s);
  EXPECT_EQ(active_unit(), 0);
}

// Water waves: direction 120 puts S along x and T along -z; with a wave
// speed of 10 m/s the drift passes 200 m after 20 s of period and goes on
// from -200 (one repeat of 200 m either way). One call per real-time step
// advances it; a second call in the same step does not.
TEST_F(TerrainGL, WaterWavesDriftAndWrap) {
  atm.wave_dir   = 120;
  atm.wave_speed = 10.0f;
  mnw.prd_FM     = 0.5f;
  float t        = 0.0f;
  for (int i = 1; i <= 40; ++i) {  // 40 x 0.5 s = 20 s: 200 m, not past it
    t += 0.5f;
    mnw.real_time = t;
    set_proj_tex(0, 0, nullptr);
    set_proj_tex(0, 1, nullptr);  // the same step: no second advance
  }
  EXPECT_FLOAT_EQ(TERR_wave_os_meter(), 200.0f);
  Planes p = read_planes(0);
  EXPECT_FLOAT_EQ(p.s[0], 0.005f);
  EXPECT_NEAR(p.s[2], 0.0f, 1e-9);
  EXPECT_FLOAT_EQ(p.s[3], -0.005f * 200.0f);
  EXPECT_NEAR(p.t[0], 0.0f, 1e-9);
  EXPECT_FLOAT_EQ(p.t[2], -0.005f);
  EXPECT_FLOAT_EQ(p.t[3], 0.005f * 200.0f);
  mnw.real_time = t + 0.5f;
  set_proj_tex(0, 0, nullptr);
  EXPECT_FLOAT_EQ(TERR_wave_os_meter(), -195.0f) << "205 m is -195 m";

  // A screen up: the interface period drives it.
  mnw.top_win = 2;
  mnw.prd_UI  = 1.0f;
  mnw.real_time += 1.0f;
  set_proj_tex(0, 0, nullptr);
  EXPECT_FLOAT_EQ(TERR_wave_os_meter(), -185.0f);
  mnw.top_win = 0;

  // Steps no loop of +-400 could wrap: within range at once, or 0.
  const struct {
    float speed, want_lo, want_hi;
    const char* note;
  } huge[] = {
      {1e30f, -200.0f, 200.0f, "a step far past the float's 400 m resolution"},
      {INFINITY, 0.0f, 0.0f, "infinite: no drift"},
      {std::nanf(""), 0.0f, 0.0f, "not a number: no drift"},
      {-10.0f * 2 * 4000.5f, -200.0f, 200.0f, "80,010 m back"},
  };
  for (const auto& h : huge) {
    atm.wave_speed = h.speed;
    mnw.real_time += 1.0f;
    set_proj_tex(0, 0, nullptr);
    const float d = TERR_wave_os_meter();
    EXPECT_TRUE(d >= h.want_lo && d <= h.want_hi) << h.note << ": " << d;
    p = read_planes(0);
    EXPECT_TRUE(std::isfinite(p.s[3]) && std::isfinite(p.t[3])) << h.note;
  }
}

// Snow drifts with the wind at the aircraft, one repeat per 50 m turned to
// the wind, kept within +-10 km the same way.
TEST_F(TerrainGL, SnowDriftsWithTheWind) {
  atm.set_wind_dir_mag[0] = 90.0f;
  env.mag_var             = 0.0f;
  wind.final_X_msc        = 10.0f;
  wind.final_Z_msc        = 0.0f;
  mnw.prd_FM              = 0.5f;
  mnw.real_time           = 1.0f;
  set_proj_tex(4, 0, nullptr);
  EXPECT_FLOAT_EQ(TERR_snow_dx_apt(), 5.0f);
  // u = 90: S = (0, 0, 0.02, -0.02 dz), T = (0.02, 0, 0, -0.02 dx).
  Planes p = read_planes(0);
  EXPECT_NEAR(p.s[0], 0.0f, 1e-9);
  EXPECT_FLOAT_EQ(p.s[2], 0.02f);
  EXPECT_FLOAT_EQ(p.t[0], 0.02f);
  EXPECT_FLOAT_EQ(p.t[3], -0.02f * 5.0f);
  const struct {
    float wind_x;
    const char* note;
  } cases[] = {{1e35f, "huge"}, {INFINITY, "infinite"}, {std::nanf(""), "not a number"}, {-39999.0f, "one step back"}};
  for (const auto& c : cases) {
    wind.final_X_msc = c.wind_x;
    mnw.real_time += 1.0f;
    set_proj_tex(4, 0, nullptr);
    EXPECT_TRUE(std::fabs(TERR_snow_dx_apt()) <= 10000.0f) << c.note << ": " << TERR_snow_dx_apt();
  }
  EXPECT_FLOAT_EQ(TERR_snow_dx_apt(), TERR_snow_dx_apt());
}

// Pavement: offsets of whole 25 m repeats from the viewer's whole metres,
// made positive, halves up: |-1012| / 25 = 40.48 -> 40 (1000 m); 37 / 25 =
// 1.48 -> 1; 62 / 25 = 2.48 -> 2; 37.5 -> 37 -> 1.
TEST_F(TerrainGL, PavementOffsetsAreWholeRepeats) {
  const struct {
    float x, z, s3, t3;
  } cases[] = {{-1012.7f, 37.4f, 40.0f, 1.0f}, {62.9f, -37.5f, 2.0f, 1.0f}, {12.5f, 0.0f, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    ren.view_xyz[0] = c.x;
    ren.view_xyz[2] = c.z;
    set_proj_tex(1, 0, nullptr);
    const Planes p = read_planes(0);
    EXPECT_FLOAT_EQ(p.s[0], 0.04f);
    EXPECT_FLOAT_EQ(p.s[3], c.s3) << c.x;
    EXPECT_FLOAT_EQ(p.t[2], 0.04f);
    EXPECT_FLOAT_EQ(p.t[3], c.t3) << c.z;
  }
}

// Cloud shadows: the image spans 4, 1 or 8 buckets of 17,362.5 m by its
// slot, slid along the sun by the middle height of the primary layer.
TEST_F(TerrainGL, CloudShadowScaleBySlot) {
  atm.prim_layer     = 1;
  atm.base_h_MSL[1]  = 1000.0f;
  atm.tops_h_MSL[1]  = 3000.0f;  // m = 2000
  ren.shadow_dx_by_dy = 0.5f;
  ren.shadow_dz_by_dy = -0.25f;
  clou.cld_buc00_origin_x = 100.0f;
  clou.cld_buc00_origin_z = -200.0f;
  // Before the first cloud update there is no bucket size: zero planes.
  clou.cld_buc_dx = clou.cld_buc_dz = 0.0f;
  ren.shadow_final_tex = 350;
  set_proj_tex(3, 0, nullptr);
  {
    const Planes p = read_planes(0);
    for (int k = 0; k < 4; k++) {
      EXPECT_EQ(p.s[k], 0.0f) << k;
      EXPECT_EQ(p.t[k], 0.0f) << k;
    }
  }
  // The field's own bucket size.
  clou.cld_buc_dx = clou.cld_buc_dz = 17362.5f;
  const struct {
    int   slot;
    float A;
  } cases[] = {{349, 0.25f / 17362.5f}, {350, 1.0f / 17362.5f}, {351, 1.0f / (8 * 17362.5f)}, {0, 1.0f / (8 * 17362.5f)}};
  for (const auto& c : cases) {
    ren.shadow_final_tex = c.slot;
    set_proj_tex(3, 0, nullptr);
    const Planes p = read_planes(0);
    EXPECT_FLOAT_EQ(p.s[0], c.A) << c.slot;
    EXPECT_FLOAT_EQ(p.s[1], c.A * 0.5f) << c.slot;
    EXPECT_FLOAT_EQ(p.s[3], c.A * (2000.0f * 0.5f - 100.0f)) << c.slot;
    EXPECT_FLOAT_EQ(p.t[1], -c.A * -0.25f) << c.slot;
    EXPECT_FLOAT_EQ(p.t[2], -c.A) << c.slot;
    EXPECT_FLOAT_EQ(p.t[3], -c.A * (2000.0f * -0.25f + 200.0f)) << c.slot;
  }
}

// Map height colouring of tile (0, 0) of a region whose south edge is 34:
// s rises one per 10,000 ft (3048 m), tilted by the Earth's fall-off.
// M = cos(34.5 deg) x 1852 x 60 = 91,578.5 m.
TEST_F(TerrainGL, HeightColouringOfTheFirstTile) {
  env.lat_sou = 34.0f;
  set_proj_tex(5, 0, nullptr);
  const Planes p = read_planes(0);
  const double H = 3048.0, M = std::cos(34.5 * M_PI / 180.0) * 1852.0 * 60.0;
  EXPECT_NEAR(p.s[0], -0.0175 / H, 1e-10);
  EXPECT_NEAR(p.s[1], 1.0 / H, 1e-9);
  EXPECT_NEAR(p.s[2], 0.00875 / H, 1e-10);
  EXPECT_NEAR(p.s[3], -0.0175 / H * M / 2, 1e-4);
  for (float v : p.t) EXPECT_EQ(v, 0.0f);
}

// Depth ramp with both camera matrices the identity: S is the bias matrix's
// third row (0, 0, 0.5, 0.5), q its fourth (0, 0, 0, 1).
TEST_F(TerrainGL, DepthRampFromTheBiasMatrix) {
  set_proj_tex(6, 0, nullptr);
  const Planes p    = read_planes(0);
  const float  s[4] = {0, 0, 0.5f, 0.5f}, q[4] = {0, 0, 0, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(p.s[i], s[i]) << i;
    EXPECT_FLOAT_EQ(p.q[i], q[i]) << i;
    EXPECT_EQ(p.t[i], 0.0f) << i;
  }
  EXPECT_TRUE(p.gen_q);
  set_proj_tex(-1, 0, nullptr);
  EXPECT_FALSE(read_planes(0).gen_q);
}

// The landing-light spot, aircraft level on heading 0 (north, -z) with the
// light 100 m over the terrain:
// - beam straight down (pitch -90), half-width 10: r = 1 and the spot is
//   as long as it is wide, W = G = 100 tan 10 deg;
// - beam above the horizon (pitch +10) is taken as -1 deg: r = 0.35 +
//   0.65 / 90, Rs = 100 / sin 1 deg, W = Rs tan 10 deg, G = W / sin 1 deg;
// - a beam of no width, or a light at the terrain, makes no spot (s = t = -1).
TEST_F(TerrainGL, LandingLightSpot) {
  flt[0].gear.resize(FLT_GEAR_COUNT);
  flt[0].cos_phi = flt[0].cos_the = flt[0].cos_psi = 1.0f;
  const double ground = return_terrain_y(0, 0, 27);
  const double deg    = M_PI / 180.0;
  const struct {
    float  pitch, width, height;
    double r, W, G;  // 0: no spot
    const char* note;
  } cases[] = {
      {-90, 10, 100, 1.0, 100 * std::tan(10 * deg), 100 * std::tan(10 * deg), "straight down"},
      {10, 10, 100, 0.35 + 0.65 / 90, 100 / std::sin(1 * deg) * std::tan(10 * deg),
       100 / std::sin(1 * deg) * std::tan(10 * deg) / std::sin(1 * deg), "above the horizon"},
      {-90, 0, 100, 0, 0, 0, "no width"},
      {-90, 10, 0, 0, 0, 0, "light at the terrain"},
  };
  for (const auto& c : cases) {
    veh[0].lan_lite_the_ref = c.pitch;
    veh[0].lan_lite_width   = c.width;
    flt[0].dob_y            = ground + c.height;
    set_proj_tex(2, 1, nullptr);
    const Planes p = read_planes(1);
    EXPECT_FLOAT_EQ(TERR_light_xyz()[1], (float)(ground + c.height)) << c.note;
    if (c.W == 0) {
      const float none[4] = {0, 0, 0, -1};
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.s[i], none[i]) << c.note << " s" << i;
        EXPECT_EQ(p.t[i], none[i]) << c.note << " t" << i;
      }
      continue;
    }
    EXPECT_NEAR(p.s[0], c.r / c.W, 1e-3 * c.r / c.W) << c.note;  // across the beam (x on heading 0)
    EXPECT_NEAR(p.s[2], 0.0, 1e-6) << c.note;
    EXPECT_NEAR(p.t[2], -1.0 / c.G, 1e-3 / c.G) << c.note;  // along the beam, growing northward
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(p.s[i]) && std::isfinite(p.t[i])) << c.note;
  }
}

// ---------------------------------------------------------------------------
// Layer colour and landing light
// ---------------------------------------------------------------------------

TEST_F(TerrainGL, LayerStateAndColour) {
  skyc.wat_col[0] = 0.2f, skyc.wat_col[1] = 0.3f, skyc.wat_col[2] = 0.4f;
  turn_lite_off(0, 0);  // water colour from the sky
  const struct {
    int   water, fog, units, blend, depth, night;
    float rgba[4];
    GLboolean lighting, blending, alpha_test, fog_on, depth_write;
    const char* note;
  } cases[] = {
      {1, 0, 2, 7, 10, 0, {0.2f, 0.3f, 0.4f, 0.5f}, 0, 0, 0, 1, 1, "water: no light, no blending"},
      {0, 1, 1, 5, 11, 0, {1, 1, 1, 0.5f}, 1, 1, 0, 0, 0, "land: lit, blended, no fog, no depth writes"},
      {0, 0, 1, 6, 10, 0, {1, 1, 1, 0.5f}, 1, 0, 1, 1, 1, "alpha test"},
      {0, 0, 1, 1, 10, 1, {0, 1, 0, 0.5f}, 1, 0, 1, 1, 1, "night vision land: green; code 1 leaves blending"},
      {1, 0, 1, 4, 10, 1, {0, 0.9f, 0, 0.5f}, 0, 0, 0, 1, 1, "night vision water: summed brightness"},
  };
  ren.current_alpha = 0.5f;
  for (const auto& c : cases) {
    ren.night_vision_on = c.night;
    set_water_land_color_state(c.water, c.fog, c.units, (char)c.blend, c.depth);
    GLfloat col[4];
    glGetFloatv(GL_CURRENT_COLOR, col);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(col[i], c.rgba[i], 1e-6) << c.note << " " << i;
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), c.lighting) << c.note;
    EXPECT_EQ(glIsEnabled(GL_LIGHT0), c.lighting) << c.note;
    EXPECT_EQ(glIsEnabled(GL_BLEND), c.blending) << c.note;
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), c.alpha_test) << c.note;
    EXPECT_EQ(glIsEnabled(GL_FOG), c.fog_on) << c.note;
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << c.note;
    GLboolean mask = 0;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, c.depth_write) << c.note;
  }
  ren.night_vision_on = 0;
}

// The landing light: GL_LIGHT1 at the spot projection's light position,
// falling off by 0.01 / power (power held to 0.01 .. 10); off restores the
// sky's water colour, and in the map or terrain-only views only takes the
// map water colour (45, 65, 75) / 255 and leaves the light.
TEST_F(TerrainGL, LandingLightOnAndOff) {
  skyc.raw_wat_col[0][256][0] = 0.1f, skyc.raw_wat_col[0][256][1] = 0.2f, skyc.raw_wat_col[0][256][2] = 0.3f;
  skyc.wat_col[0] = 0.7f, skyc.wat_col[1] = 0.6f, skyc.wat_col[2] = 0.5f;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const struct {
    float power, atten;
  } cases[] = {{1, 0.01f}, {0, 1.0f}, {100, 0.001f}, {std::nanf(""), 1.0f}, {0.5f, 0.02f}};
  for (const auto& c : cases) {
    veh[0].lan_lite_power = c.power;
    turn_lite_on();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    GLfloat a = 0;
    glGetLightfv(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, &a);
    EXPECT_FLOAT_EQ(a, c.atten) << c.power;
    GLfloat pos[4];
    glGetLightfv(GL_LIGHT1, GL_POSITION, pos);
    EXPECT_EQ(pos[3], 1.0f) << "positional";
    EXPECT_FLOAT_EQ(TERR_wat_rgb_use()[2], 0.3f);
  }
  turn_lite_off(1, 0);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1)) << "the map leaves the light";
  EXPECT_FLOAT_EQ(TERR_wat_rgb_use()[0], 45.0f / 255.0f);
  EXPECT_FLOAT_EQ(TERR_wat_rgb_use()[1], 65.0f / 255.0f);
  EXPECT_FLOAT_EQ(TERR_wat_rgb_use()[2], 75.0f / 255.0f);
  turn_lite_off(0, 1);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  turn_lite_off(0, 0);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
  EXPECT_FLOAT_EQ(TERR_wat_rgb_use()[0], 0.7f);
}

// ---------------------------------------------------------------------------
// Texture units of each layer kind
// ---------------------------------------------------------------------------

struct Bind {
  int slot, unit, preset, kind;
};
constexpr int N = TERR_NO_GEN;

// A layer kind: slots (0 none), composite bits, projected, night lit.
struct Kind {
  int  base, compo, night, border, comp_bits;
  bool proj, lit;
};
void make_layer(xlay_struct& l, const Kind& k) {
  l.plane_tex_ref   = k.base;
  l.compo_tex_ref   = k.compo;
  l.night_tex_ref   = k.night;
  l.plane_bor_ref   = k.border;
  l.has_border_mask = k.border != 0;
  l.composite_texes = (uint8_t)k.comp_bits;
  l.has_night_lite  = k.night != 0;
  l.use_night_lite  = k.lit;
  l.project_texes   = k.proj;
  l.alpha_blnd_mode = 5;
  l.before_airports = 1;
  l.on_sectional    = 1;
  l.cus_proj        = {100, 100};
  l.com_proj        = {200, 200};
}
Kind layer_of(int base, int compo, int night, int border_slot, int comp_bits, bool proj, bool lit) {
  return Kind{base, compo, night, border_slot, comp_bits, proj, lit};
}

// Each case's bindings by hand from the stage table: base, mask, night,
// shadow, light map, each on the next unit.
TEST_F(TerrainGL, UnitsOfEachLayerKind) {
  water_tex_ref = 140;
  const struct {
    Kind              layer;
    int               map, tab, shadow, litemap, alpha_mode;
    std::vector<Bind> want;
    int               units;
    const char*       note;
  } cases[] = {
      {layer_of(20, 0, 0, 0, 0, false, false), 0, 0, 0, 0, 5, {{20, 0, 0, N}}, 1, "plain: modulate"},
      {layer_of(20, 0, 0, 0, 0, true, false), 0, 0, 0, 0, 5, {{20, 0, 0, 7}}, 1, "projected: kind 7"},
      {layer_of(354, 0, 0, 0, 0, true, false), 0, 0, 0, 0, 5, {{354, 0, 0, 6}}, 1, "the depth ramp: kind 6"},
      {layer_of(20, 0, 0, 0, 8, false, false), 0, 0, 0, 0, 5, {{20, 0, 9, N}}, 1, "bit 3: preset 9"},
      {layer_of(20, 21, 0, 0, 1, true, false), 0, 0, 0, 0, 5, {{20, 0, 2, 7}, {21, 1, 4, 7}, {20, 2, 6, N}}, 3,
       "composite projected, mask by alpha"},
      {layer_of(20, 21, 22, 0, 7, false, true), 0, 0, 0, 0, 5,
       {{20, 0, 3, N}, {21, 1, 5, N}, {20, 2, 6, N}, {22, 3, 1, N}}, 4, "composite, inverted alphas, lit"},
      {layer_of(20, 21, 22, 23, 9, false, false), 0, 0, 0, 0, 5,
       {{20, 0, 2, N}, {21, 1, 4, N}, {23, 2, 8, N}, {22, 3, 13, N}}, 4, "composite + border, bit 3, night unlit"},
      {layer_of(20, 0, 22, 23, 0, true, true), 0, 0, 0, 0, 5, {{20, 0, 0, 7}, {23, 1, 0, N}, {22, 2, 1, 7}}, 3,
       "projected, border, lit"},
      {layer_of(20, 0, 0, 23, 8, false, false), 0, 0, 0, 0, 5, {{20, 0, 9, N}, {23, 1, 10, N}}, 2, "border, bit 3"},
      {layer_of(128, 0, 0, 0, 0, true, false), 0, 0, 0, 0, 5, {{140, 0, 11, 0}, {140, 1, 12, 0}}, 2,
       "two-texture water"},
      {layer_of(128, 0, 0, 0, 0, true, false), 0, 0, 0, 0, 4, {{140, 0, 15, 0}}, 1, "water without blending"},
      {layer_of(128, 0, 0, 0, 0, true, false), 1, 3, 0, 0, 5, {{332, 0, 15, 0}}, 1, "map tab 3: the map's water"},
      {layer_of(20, 21, 0, 0, 1, false, false), 1, 2, 0, 0, 5, {{337, 0, 15, 5}, {337, 1, 13, N}, {337, 2, 13, 5}},
       3, "tab 2 height map, composite"},
      {layer_of(20, 0, 22, 0, 0, false, true), 1, 0, 0, 0, 5, {{333, 0, 15, N}, {333, 1, 13, N}}, 2,
       "flat map: lit night is not lit"},
      {layer_of(20, 0, 0, 0, 0, false, false), 1, 4, 0, 0, 5, {{20, 0, 0, N}}, 1, "tab 4: real textures"},
      {layer_of(20, 0, 0, 0, 0, false, false), 0, 0, 350, 1, 5, {{20, 0, 0, N}, {350, 1, 0, 3}, {323, 2, 0, 2}}, 3,
       "shadow and landing light"},
      {layer_of(20, 0, 0, 0, 0, false, false), 1, 4, 350, 1, 5, {{20, 0, 0, N}}, 1, "neither in the map"},
  };
  for (const auto& c : cases) {
    xlay_struct l;
    make_layer(l, c.layer);
    l.alpha_blnd_mode      = c.alpha_mode;
    stg.mapW_tab           = c.tab;
    ren.shadow_final_tex   = c.shadow;
    ren.plot_lan_litemap   = c.litemap;
    terr_layer_plan plan;
    TERR_plan_layer(l, c.map, 0, &plan);
    ASSERT_EQ(plan.skip, 0) << c.note;
    EXPECT_EQ(plan.tex_units, c.units) << c.note;
    ASSERT_EQ(plan.num_binds, (int)c.want.size()) << c.note;
    for (int i = 0; i < plan.num_binds; ++i) {
      const terr_bind_struct& b = plan.binds[i];
      EXPECT_EQ(b.slot, c.want[i].slot) << c.note << " #" << i;
      EXPECT_EQ(b.unit, c.want[i].unit) << c.note << " #" << i;
      EXPECT_EQ(b.preset, c.want[i].preset) << c.note << " #" << i;
      EXPECT_EQ(b.gen_kind, c.want[i].kind) << c.note << " #" << i;
    }
  }
  // Terrain-only takes neither the shadow nor the landing light.
  ren.shadow_final_tex = 350;
  ren.plot_lan_litemap = 1;
  terr_layer_plan plan;
  xlay_struct     plain;
  make_layer(plain, layer_of(20, 0, 0, 0, 0, false, false));
  TERR_plan_layer(plain, 0, 1, &plan);
  EXPECT_EQ(plan.num_binds, 1);
  // The flat map skips layers not on the sectional.
  xlay_struct off;
  make_layer(off, layer_of(20, 0, 0, 0, 0, false, false));
  off.on_sectional = 0;
  stg.mapW_tab     = 0;
  TERR_plan_layer(off, 1, 0, &plan);
  EXPECT_EQ(plan.skip, 1);
}

// The presets that read their texture (all but 6, 12, 13 and 14, which
// take the previous stage, the primary or the constant colour).
bool reads_texture(int preset) { return preset != 6 && preset != 12 && preset != 13 && preset != 14; }

// For all sixteen layer kinds (projected, border, night lit, composite):
// every unit whose binding reads its texture gets coordinates, generated or
// from exactly one of the patch list's pairs, and no pair goes to a unit
// without such a binding.
TEST_F(TerrainGL, UnitMasksGiveEveryBoundUnitCoordinates) {
  for (int k = 0; k < 16; ++k) {
    const bool proj = k & 8, border = k & 4, night = k & 2, comp = k & 1;
    xlay_struct l;
    make_layer(l, layer_of(20, comp ? 21 : 0, night ? 22 : 0, border ? 23 : 0, comp ? 1 : 0, proj, night));
    terr_layer_plan   plan;
    TERR_plan_layer(l, 0, 0, &plan);
    uint8_t m1 = 0, m2 = 0;
    UTIL_patch_unit_masks(proj, border, night, comp, &m1, &m2);
    const std::string note = "proj " + std::to_string(proj) + " border " + std::to_string(border) + " night " +
                             std::to_string(night) + " comp " + std::to_string(comp);
    EXPECT_EQ(m1 & m2, 0) << note;
    uint8_t readers = 0;
    for (int i = 0; i < plan.num_binds; ++i) {
      const terr_bind_struct& b = plan.binds[i];
      if (!reads_texture(b.preset)) continue;
      const bool generated = b.gen_kind != TERR_NO_GEN;
      const bool from_list = ((m1 | m2) >> b.unit) & 1;
      EXPECT_NE(generated, from_list) << note << ": unit " << b.unit;
      if (!generated) readers |= (uint8_t)(1u << b.unit);
    }
    EXPECT_EQ(m1 | m2, readers) << note;
  }
}

// One level of detail is drawn anywhere below its far limit, even nearer
// than its near value; of several, the last whose band holds the distance.
TEST_F(TerrainGL, ObjectLevelOfDetail) {
  auto model = [](std::vector<std::pair<float, float>> bands) {
    vec_mod_struct m;
    for (auto [n, f] : bands) {
      vec_lod_struct l;
      l.dis_near_sqr = n;
      l.dis_far_sqr  = f;
      m.vec_lod.push_back(l);
    }
    return m;
  };
  const struct {
    vec_mod_struct m;
    float          d;
    int            want;
    const char*    note;
  } cases[] = {
      {model({{100, 1000}}), 50, 0, "one level: nearer than its near value"},
      {model({{100, 1000}}), 1000, -1, "one level: at its far value"},
      {model({{100, -1}}), 50, -1, "one level without a range"},
      {model({{0, 500}, {400, 2000}}), 450, 1, "overlap: the later"},
      {model({{0, 500}, {400, 2000}}), 2000, 1, "far end included"},
      {model({{0, 500}, {600, 2000}}), 550, -1, "in the gap"},
      {model({}), 10, -1, "no levels"},
  };
  for (const auto& c : cases) EXPECT_EQ(TERR_object_lod(c.m, c.d), c.want) << c.note;
}

// ---------------------------------------------------------------------------
// The pass over a hand-built tile
// ---------------------------------------------------------------------------

std::vector<int>& asked() {
  static std::vector<int> v;
  return v;
}
int answer_4  = 1;
int answer_10 = 1;
int record_phase(int phase) {
  asked().push_back(phase);
  if (phase == 4) return answer_4;
  if (phase == 10) return answer_10;
  return 1;
}

class TerrainPassGL : public TerrainGL {
protected:
  void SetUp() override {
    TerrainGL::SetUp();
    asked().clear();
    answer_4 = answer_10 = 1;
    TolvP_test_bind_drawing_hook(record_phase);
    // No local airport (another suite may have left some): the airport
    // pass's lists are its own tests' matter.
    apt_lcl_max = -1;
    APT_reset_pass();
    // Looking straight down from 1000 m on a 2 km square: every bucket of
    // the tile in view.
    xcam.SetupOrtho(-1000, 1000, -1000, 1000, 1, 5000);
    xcam.Identity();
    xcam.Rotate(90, 1, 0, 0);
    xcam.Translate(0, -1000, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(xcam.mPerspective);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(xcam.mModelView);
    double eye[3];
    xcam.CalcLocation(eye);
    for (int i = 0; i < 3; ++i) ren.view_xyz[i] = (float)eye[i];
    xdeg_struct& t = xdeg[0][0];
    t.visibles.Reset(XDEG_LEVELS);
    group = xdl_allocate_group(0, 0);
  }
  void TearDown() override {
    if (group && group->ref_count == 0) xdl_destroy_group(group);
    TerrainGL::TearDown();
  }
  // The bounding sphere of a bucket (and every bucket above it, grown to
  // hold it): cell (x, y) of level L covers 2000 / 2^L m from (-1000, -1000).
  void sphere(uint32_t id) {
    unsigned L, x, y;
    TolvBucket_Decompose(id, &L, &x, &y);
    const double size = 2000.0 / (1 << L);
    const double cx = -1000 + (x + 0.5) * size, cz = -1000 + (y + 0.5) * size;
    t().sphere_hash[id] = Sphere3{Point3{cx, 0, cz}, size * size / 2};
  }
  xdeg_struct& t() { return xdeg[0][0]; }
  // A layer of the tile with one triangle patch in each bucket given.
  xlay_struct& layer(bool before, std::vector<uint32_t> buckets, float near_m = 0, float far_m = -1,
                     int max_lod = -1) {
    t().tex_layers.emplace_back();
    xlay_struct& l = t().tex_layers.back();
    l.plane_tex_ref   = 20;
    l.before_airports = before;
    l.alpha_blnd_mode = 4;
    l.scene_buckets.mItems.resize(XDEG_LEVELS);
    l.scene_buckets_max_lod = max_lod;
    for (uint32_t id : buckets) {
      unsigned L, x, y;
      TolvBucket_Decompose(id, &L, &x, &y);
      const double size = 2000.0 / (1 << L);
      const float cx = (float)(-1000 + (x + 0.5) * size), cz = (float)(-1000 + (y + 0.5) * size);
      auto* p          = new scene_patch_struct{};
      p->center_x      = cx;
      p->center_z      = cz;
      p->radius        = 1.0f;
      p->dis_near_sqr  = near_m * near_m;
      p->dis_far_sqr   = far_m < 0 ? -1.0f : far_m * far_m;
      p->patch_DL      = xdl_allocate(group, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0);
      const d3_struct g[3] = {{{cx, 0, cz}}, {{cx + 1, 0, cz}}, {{cx, 0, cz - 1}}};
      xdl_add_command(p->patch_DL, 4, 3, g, nullptr, nullptr, nullptr, nullptr);
      xdl_finish(p->patch_DL);
      l.scene_buckets.mItems[L][TolvBucket_GetIndex(id)].push_back(p);
      l.scene_buckets.mTotal += 1;
      l.scene_buckets_max_layer = std::max<int32_t>(l.scene_buckets_max_layer, (int32_t)L);
      for (uint32_t a = id;;) {
        sphere(a);
        unsigned al, ax, ay;
        TolvBucket_Decompose(a, &al, &ax, &ay);
        if (al == 0) break;
        a = TolvBucket_Compose(al - 1, ax >> 1, ay >> 1);
      }
    }
    return l;
  }
  void finalize() { group = xdl_finalize_group(group, 1); }
  xdl_group* group = nullptr;
};

}  // namespace

// The pass's groups and phases by view, and what it leaves behind: with the
// whole scene no array buffer and no client array; fog off in the map.
TEST_F(TerrainPassGL, GroupsPhasesAndWhatThePassLeaves) {
  layer(true, {0});   // drawn before the airports
  layer(false, {0});  // after them
  finalize();
  const struct {
    int              map, only, a4, a10;
    std::vector<int> phases;
    int              patches;
    const char*      note;
  } cases[] = {
      {0, 0, 1, 1, {4, 5, 10, 11}, 2, "whole scene"},
      {0, 1, 1, 1, {4, 5}, 1, "terrain only: group 0 and the airports"},
      {0, 0, 0, 0, {4, 5, 10, 11}, 2, "airports and aircraft skipped, layers drawn"},
      {1, 0, 1, 1, {4, 5, 10, 11}, 2, "map tab 4"},
  };
  stg.mapW_tab = 4;
  for (const auto& c : cases) {
    answer_4  = c.a4;
    answer_10 = c.a10;
    asked().clear();
    ren.num_patches = -5;
    OGL_terrain_grid(c.map, c.only);
    EXPECT_EQ(asked(), c.phases) << c.note;
    EXPECT_EQ(ren.num_patches, c.patches) << c.note;
    EXPECT_EQ(ren.num_xdl_draw, c.patches) << c.note;
    EXPECT_EQ(ren.num_patches_test, c.patches) << c.note;
    EXPECT_EQ(ren.num_vis_buckets, 1) << c.note;
    EXPECT_EQ(glIsEnabled(GL_FOG), c.map ? GL_FALSE : GL_TRUE) << c.note;
    if (c.only) continue;
    GLint buf = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &buf);
    EXPECT_EQ(buf, 0) << c.note;
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << c.note;
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY)) << c.note;
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY)) << c.note;
    for (int u = 0; u < std::min(4, ren.num_tex_units); ++u) {
      glClientActiveTextureARB(GL_TEXTURE0_ARB + u);
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << c.note << " unit " << u;
    }
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
  }
}

// The walk over one layer's buckets. Patches in the root, in (1; 0, 0) and
// (2; 0, 0) below it, and in (2; 3, 3) below (1; 1, 1); the eye 1000 m over
// the middle. Squared distances: root 1e6, level 1 centres (+-500, +-500)
// 1.5e6, level 2 corners (+-750, +-750) 2.125e6. Radii: R = 2000 / sqrt 2 =
// 1414.2, 707.1, 353.6.
// - no limit: every visible bucket (five) and all four patches;
// - limit 0: the root only (1414.2^2 >= 1e6, 707.1^2 < 1.5e6);
// - limit 600: level 1 ((600 + 707.1)^2 = 1.71e6 >= 1.5e6), not level 2
//   ((600 + 353.6)^2 = 0.91e6 < 2.125e6);
// - deepest level 1: the level-2 buckets are not entered.
TEST_F(TerrainPassGL, BucketWalkPrunesByVisibilityAndDistance) {
  const uint32_t root = 0, a = TolvBucket_Compose(1, 0, 0), aa = TolvBucket_Compose(2, 0, 0),
                 bb = TolvBucket_Compose(2, 3, 3);
  xlay_struct& l = layer(true, {root, a, aa, bb});
  finalize();
  const struct {
    int         lod, max_layer;
    int         patches, buckets;
    const char* note;
  } cases[] = {
      {-1, 2, 4, 5, "no limit"},
      {0, 2, 1, 1, "limit 0"},
      {600, 2, 2, 3, "limit 600"},
      {-1, 1, 2, 3, "deepest level 1"},
      {-1, -1, 4, 5, "a negative level is lowered to the deepest culled"},
  };
  for (const auto& c : cases) {
    l.scene_buckets_max_lod   = c.lod;
    l.scene_buckets_max_layer = c.max_layer;
    OGL_terrain_grid(0, 0);
    EXPECT_EQ(ren.num_patches, c.patches) << c.note;
    EXPECT_EQ(ren.num_patch_buckets, c.buckets) << c.note;
  }
}

// A patch's band is tested on its bucket's distance (the root's 1e6 m^2
// here), scaled by the level-of-detail bias squared.
TEST_F(TerrainPassGL, DistanceBandOfTheBucket) {
  xlay_struct& l = layer(true, {0});
  finalize();
  scene_patch_struct* p = l.scene_buckets.mItems[0][0][0];
  const struct {
    float near_sqr, far_sqr, bias;
    int   drawn;
    const char* note;
  } cases[] = {
      {0, -1, 1, 1, "no far limit"},
      {4e6f, -1, 1, 0, "nearer than its near value"},
      {4e6f, -1, 2, 1, "bias 2: 4e6"},
      {0, 1e6f, 1, 0, "far value reached"},
      {0, 1.0001e6f, 1, 1, "just inside"},
      {0, 4e6f, 2, 0, "bias 2 reaches the far value"},
  };
  for (const auto& c : cases) {
    p->dis_near_sqr  = c.near_sqr;
    p->dis_far_sqr   = c.far_sqr;
    stg.LOD_bias_rat = c.bias;
    OGL_terrain_grid(0, 0);
    EXPECT_EQ(ren.num_patches, c.drawn) << c.note;
    EXPECT_EQ(ren.num_patches_test, 1) << c.note;
  }
}

// A decal layer (polygon offset 2, two-sided, alpha test) leaves offset off,
// face culling on, the alpha reference 0 and generation off on units 0 to
// 3; its depth writes stay off until the next layer's state switch.
TEST_F(TerrainPassGL, LayerRestoresWhatItChanged) {
  xlay_struct& l    = layer(true, {0});
  l.poly_offset     = 2;
  l.two_sided       = 1;
  l.alpha_blnd_mode = 6;
  l.project_texes   = 1;
  l.cus_proj        = {100, 100};
  finalize();
  glEnable(GL_CULL_FACE);
  OGL_terrain_grid(0, 1);
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLfloat ref = -1;
  glGetFloatv(GL_ALPHA_TEST_REF, &ref);
  EXPECT_EQ(ref, 0.0f);
  GLboolean mask = 1;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_FALSE(mask);
  for (int u = 0; u < std::min(4, ren.num_tex_units); ++u) EXPECT_FALSE(read_planes(u).gen_s) << u;
  EXPECT_EQ(active_unit(), 0);
}

// Water: the sea slot moves on only when the real time has advanced by more
// than 0.0001 s; the flat map's tabs put their own water colour slot, which
// stays until the next sea update.
TEST_F(TerrainPassGL, WaterSlotAndTheMapsColours) {
  xlay_struct& w  = layer(true, {0});
  w.plane_tex_ref = 128;
  w.on_sectional  = 1;
  finalize();
  mnw.real_time = 1.0f;
  mnw.prd_FM    = 0.0f;
  OGL_terrain_grid(0, 0);
  EXPECT_EQ(water_tex_ref, 128) << "calm, phase 0";
  atm.wave_height = 2.0f;  // 3 x 3 = 9, held to level 6: slots 224 to 239
  mnw.real_time += 0.00005f;
  OGL_terrain_grid(0, 0);
  EXPECT_EQ(water_tex_ref, 128) << "not advanced";
  mnw.real_time += 0.001f;
  OGL_terrain_grid(0, 0);
  EXPECT_EQ(water_tex_ref, 224);
  EXPECT_EQ(ren.debug_water_high, 6.0f);
  const struct {
    int tab, slot;
  } tabs[] = {{2, 336}, {3, 332}, {0, 334}, {5, 334}};
  for (const auto& c : tabs) {
    stg.mapW_tab = c.tab;
    OGL_terrain_grid(1, 0);
    EXPECT_EQ(water_tex_ref, c.slot) << c.tab;
  }
}

// The pass allocates nothing once the tiles' culling state has met every
// bucket: the walk keeps its stack in fixed arrays, the layer plan on the
// stack.
TEST_F(TerrainPassGL, NoHeapPerPass) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  layer(true, {0, TolvBucket_Compose(1, 0, 0), TolvBucket_Compose(2, 3, 3)});
  layer(false, {0});
  finalize();
  ren.plot_lan_litemap = 1;
  ren.shadow_final_tex = 350;
  // Warm: the culling state's map entries for absent buckets, and the
  // software driver's own first meeting with each pass's states (it
  // allocates then, once).
  for (int k = 0; k < 2; ++k) {
    OGL_terrain_grid(0, 0);
    OGL_terrain_grid(0, 1);
  }
  // The test's own record of the phases asked keeps its room: emptied, it
  // takes the counted passes without growing.
  asked().clear();
  const int64_t before = test_alloc_count();
  OGL_terrain_grid(0, 0);
  OGL_terrain_grid(0, 1);
  EXPECT_EQ(test_alloc_count() - before, 0);
  EXPECT_EQ(ren.num_patches, 3);
}

// ---------------------------------------------------------------------------
// Pictures, seen straight down over the 2 km square (31.25 m a pixel)
// ---------------------------------------------------------------------------

namespace {

// An RGB image of 64 x 64 in a slot from a function of the texel.
template <class F>
void load_image(int slot, int filter, F rgb) {
  scratch_dx = scratch_dy = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) rgb(x, y, scratch_array + (y * 64 + x) * 3);
  tex_scratch_written(64 * 64 * 3);
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, filter, "scratch_array-terrain");
}

// The ground square as one patch of two triangles facing up, at y = 0, or
// rising `rise` metres a metre east (a slope the depth buffer sees from
// above).
xlay_struct& ground_layer(TerrainPassGL& f, xdl_group* group, float rise = 0.0f) {
  xdeg_struct& t = xdeg[0][0];
  t.tex_layers.emplace_back();
  xlay_struct& l = t.tex_layers.back();
  l.scene_buckets.mItems.resize(XDEG_LEVELS);
  l.scene_buckets_max_lod = -1;
  l.alpha_blnd_mode       = 4;
  l.before_airports       = 1;
  auto* p     = new scene_patch_struct{};
  p->radius   = 1415.0f;
  p->dis_far_sqr = -1.0f;
  p->patch_DL = xdl_allocate(group, 6, 2, 0, 0, 1, 0, 0, 0, 0, 0);
  // Clockwise seen from above: the program culls back faces with
  // clockwise fronts.
  const float     w = -1000 * rise, e = 1000 * rise;
  const d3_struct g[6] = {{{-1000, w, 1000}}, {{1000, e, -1000}}, {{1000, e, 1000}},
                          {{-1000, w, 1000}}, {{-1000, w, -1000}}, {{1000, e, -1000}}};
  const d3_struct n[6] = {{{0, 1, 0}}, {{0, 1, 0}}, {{0, 1, 0}}, {{0, 1, 0}}, {{0, 1, 0}}, {{0, 1, 0}}};
  xdl_add_command(p->patch_DL, 4, 6, g, n, nullptr, nullptr, nullptr);
  xdl_finish(p->patch_DL);
  l.scene_buckets.mItems[0][0].push_back(p);
  l.scene_buckets.mTotal = 1;
  t.sphere_hash[0]       = Sphere3{Point3{0, 0, 0}, 2e6};
  (void)f;
  return l;
}

// The frame's light and fog as a clear noon gives them: the sun straight
// overhead, white, no ambient light; fog far beyond the square.
void noon_light_and_fog() {
  const GLfloat up[4] = {0, 1, 0, 0}, white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(xcam.mModelView);
  glLightfv(GL_LIGHT0, GL_POSITION, up);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_AMBIENT, none);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 1e6f);
  glFogf(GL_FOG_END, 2e6f);
}

// The pixel over ground point (x, z).
const uint8_t* at(const std::vector<uint8_t>& px, double x, double z) {
  const int c = (int)std::floor((x + 1000.0) / 31.25), r = (int)std::floor((-z + 1000.0) / 31.25);
  return &px[((size_t)r * 64 + (size_t)c) * 4];
}

}  // namespace

// A projected layer of 1000 x 500 m: the image's red and blue halves
// alternate every 500 m east (period 1000 m), its dark and bright halves
// every 250 m north (period 500 m), the same at +-1 repeat.
TEST_F(TerrainPassGL, MetreProjectionRepeatsSeenFromAbove) {
  load_image(20, 0, [](int x, int y, uint8_t* o) {
    const uint8_t v = y < 32 ? 110 : 250;
    o[0] = x < 32 ? v : 0, o[1] = 0, o[2] = x < 32 ? 0 : v;
  });
  xlay_struct& l  = ground_layer(*this, group);
  l.plane_tex_ref = 20;
  l.project_texes = 1;
  l.cus_proj      = {1000, 500};
  finalize();
  noon_light_and_fog();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  OGL_terrain_grid(0, 0);
  EXPECT_EQ(ren.num_patches, 1);
  const std::vector<uint8_t> px = test_read_frame(64, 64);
  test_write_build_png("terrain_kind7_1000x500.png", 64, 64, px);
  // s = x / 1000, t = -z / 500 (northward).
  const struct {
    double x, z;
    bool   red, bright;
  } probes[] = {
      {250, -125, true, false},  {750, -125, false, false}, {-750, -125, true, false}, {-250, -125, false, false},
      {250, -375, true, true},   {250, -625, true, false},  {250, 125, true, true},    {750, 375, false, false},
  };
  for (const auto& p : probes) {
    const uint8_t* c   = at(px, p.x, p.z);
    const int      hue = p.red ? c[0] : c[2], other = p.red ? c[2] : c[0];
    EXPECT_GT(hue, 40) << p.x << "," << p.z;
    EXPECT_LT(other, 10) << p.x << "," << p.z;
    const int bright_min = 150, dark_max = 120;
    if (p.bright) {
      EXPECT_GT(hue, bright_min) << p.x << "," << p.z;
    } else {
      EXPECT_LT(hue, dark_max) << p.x << "," << p.z;
    }
  }
}

// A decal layer's polygon offset, read through the depth test: ground
// already in the depth buffer, pulled toward the eye by F slope steps (the
// ramp below rises 0.25 m a metre east, 0.1 of the depth range across the
// picture), is overdrawn by the layer of offset level L only when F lies
// behind the layer's own -5 L steps. Levels 1 and 2 give -5 and -10.
TEST_F(TerrainPassGL, DecalLayerOffsetOfFiveSlopeStepsALevel) {
  load_image(20, 0, [](int, int, uint8_t* o) { o[0] = o[1] = o[2] = 255; });
  xlay_struct& l  = ground_layer(*this, group, 0.25f);
  l.plane_tex_ref = 20;
  finalize();
  noon_light_and_fog();
  const struct {
    int   level;
    float ground_factor;
    bool  drawn;
  } cases[] = {
      {2, -9, true}, {2, -11, false}, {1, -4, true}, {1, -6, false}, {0, 1, true}, {0, -1, false},
  };
  for (const auto& c : cases) {
    l.poly_offset = c.level;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The ground already drawn: depth only, through the pass's own list.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(c.ground_factor, 0.0f);
    xdl_draw(l.scene_buckets.mItems[0][0][0]->patch_DL);
    glPopAttrib();
    OGL_terrain_grid(0, 0);
    EXPECT_EQ(ren.num_patches, 1);
    const std::vector<uint8_t> px = test_read_frame(64, 64);
    // The middle of the picture, away from the square's rasterized edges.
    int lit = 0, total = 0;
    for (int r = 8; r < 56; ++r)
      for (int col = 8; col < 56; ++col, ++total) lit += px[((size_t)r * 64 + (size_t)col) * 4] > 100;
    const std::string note =
        "level " + std::to_string(c.level) + ", ground at " + std::to_string(c.ground_factor) + " steps";
    if (c.drawn) {
      EXPECT_EQ(lit, total) << note;
    } else {
      EXPECT_EQ(lit, 0) << note;
    }
  }
  l.poly_offset = 0;
}

// The landing-light spot on a grey layer drawn before the airports: the
// aircraft 100 m over the middle heading north (-z), beam 10 degrees down,
// 10 degrees half-width: the spot's middle lies dn + G / 2 = 100 tan 70 +
// 100 / cos 10 x tan 10 / cos 80 / 2 = 567 m ahead. Ground there is lit,
// the same distance behind is not.
TEST_F(TerrainPassGL, LandingLightSpotAheadNotBehind) {
  load_image(20, 0, [](int, int, uint8_t* o) { o[0] = o[1] = o[2] = 200; });
  load_image(323, TEX_CLAMP, [](int x, int y, uint8_t* o) {
    const double d = std::hypot(x - 31.5, y - 31.5);
    o[0] = o[1] = o[2] = d < 24 ? 255 : 0;
  });
  xlay_struct& l  = ground_layer(*this, group);
  l.plane_tex_ref = 20;
  finalize();
  flt[0].gear.resize(FLT_GEAR_COUNT);
  flt[0].cos_phi = flt[0].cos_the = flt[0].cos_psi = 1.0f;
  flt[0].dob_y   = return_terrain_y(0, 0, 27) + 100.0;
  veh[0].lan_lite_the_ref = -10;
  veh[0].lan_lite_width   = 10;
  veh[0].lan_lite_power   = 1;
  ren.plot_lan_litemap    = 1;
  set_proj_tex(2, 0, nullptr);  // the light's position of "the previous frame"
  noon_light_and_fog();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  OGL_terrain_grid(0, 0);
  const std::vector<uint8_t> px = test_read_frame(64, 64);
  test_write_build_png("terrain_landing_spot.png", 64, 64, px);
  const uint8_t* ahead  = at(px, 0, -567);
  const uint8_t* behind = at(px, 0, 567);
  const uint8_t* side   = at(px, 600, -567);
  EXPECT_GT(ahead[0], 100);
  EXPECT_LT(behind[0], 20);
  EXPECT_LT(side[0], 20);
}

// Cloud shadows: a test image in slot 348 (any slot but 349 and 350 spans
// eight buckets, 8 x 17,362.5 = 138,900 m) whose upper right quarter is
// dark, the grid's origin at (-69,450, 69,450) so that the image's middle
// falls on the square's: s = (x + 69,450) / 138,900 and t = (69,450 - z) /
// 138,900 put the dark quarter (s, t >= 0.5) over x >= 0, z <= 0, the
// north-east. The sun overhead casts it straight down; a sun that throws
// shadows 0.5 m east per metre of height, with the layer's middle at
// 1000 m, moves it 500 m west (s = A (x + 0.5 m + 69,450)).
TEST_F(TerrainPassGL, CloudShadowDarkensThePredictedSquare) {
  load_image(20, 0, [](int, int, uint8_t* o) { o[0] = o[1] = o[2] = 255; });
  scratch_dx = scratch_dy = 1024;
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint8_t v = (x >= 512 && y >= 512) ? 40 : 255;
      std::memset(scratch_array + ((size_t)y * 1024 + x) * 3, v, 3);
    }
  tex_scratch_written((size_t)1024 * 1024 * 3);
  tman.load_texture(1, TEX_LOAD_TEXTURE, 348, TEX_FULL_RES, "scratch_array-shadow");
  xlay_struct& l  = ground_layer(*this, group);
  l.plane_tex_ref = 20;
  finalize();
  clou.cld_buc00_origin_x = -69450.0f;
  clou.cld_buc00_origin_z = 69450.0f;
  clou.cld_buc_dx = clou.cld_buc_dz = 17362.5f;  // the field's bucket size
  ren.shadow_final_tex    = 348;
  atm.prim_layer          = 0;
  atm.base_h_MSL[0]       = 500.0f;
  atm.tops_h_MSL[0]       = 1500.0f;
  const struct {
    float       sx;
    double      edge_x;  // m, west edge of the dark quarter
    const char* png;
  } cases[] = {{0.0f, 0.0, "terrain_shadow_overhead.png"}, {0.5f, -500.0, "terrain_shadow_slanted.png"}};
  for (const auto& c : cases) {
    ren.shadow_dx_by_dy = c.sx;
    noon_light_and_fog();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_terrain_grid(0, 0);
    const std::vector<uint8_t> px = test_read_frame(64, 64);
    test_write_build_png(c.png, 64, 64, px);
    const struct {
      double x, z;
      bool   dark;
    } probes[] = {{c.edge_x + 300, -300, true},  {c.edge_x + 300, 300, false}, {c.edge_x - 300, -300, false},
                  {c.edge_x - 300, 300, false}, {900, -900, true},             {c.edge_x + 100, -100, true}};
    for (const auto& p : probes) {
      const uint8_t* v = at(px, p.x, p.z);
      if (p.dark) {
        EXPECT_LT(v[0], 60) << c.png << " " << p.x << "," << p.z;
      } else {
        EXPECT_GT(v[0], 180) << c.png << " " << p.x << "," << p.z;
      }
    }
  }
}

// Every layer kind, projected or not, shows the pattern of every texture it
// binds: the picture changes when any one of its images is replaced by a
// flat image of the same mean. Base: stripes across x; composite: stripes
// across z; night: a checker; border: an alpha ramp. The patch carries the
// coordinate pairs its unit masks ask for (pair 1 and 2: s = x / 500,
// t = z / 500 and the same / 250), vertex alpha 0.5 for the composite's
// blend, and the program's colour-material lighting.
TEST_F(TerrainPassGL, EveryLayerKindShowsEveryBoundImage) {
  glEnable(GL_COLOR_MATERIAL);
  skyc.lite_rat_on_priv = 2.0f;  // every night texture lit
  const struct {
    Kind        kind;
    const char* note;
  } kinds[] = {
      {{20, 0, 0, 0, 0, false, false}, "plain"},
      {{20, 0, 0, 0, 0, true, false}, "projected"},
      {{20, 21, 0, 0, 1, false, false}, "composite"},
      {{20, 21, 0, 0, 1, true, false}, "composite projected"},
      {{20, 0, 0, 23, 0, false, false}, "border"},
      {{20, 0, 0, 23, 0, true, false}, "border projected"},
      {{20, 0, 22, 0, 0, false, true}, "night lit"},
      {{20, 0, 22, 0, 0, true, true}, "night lit projected"},
      {{20, 21, 22, 23, 1, false, true}, "composite, border, night"},
  };
  auto stripes_x = [](int x, int, uint8_t* o) { o[0] = x % 16 < 8 ? 250 : 10, o[1] = 120, o[2] = 60; };
  auto stripes_z = [](int, int y, uint8_t* o) { o[0] = 60, o[1] = y % 16 < 8 ? 250 : 10, o[2] = 120; };
  auto checker   = [](int x, int y, uint8_t* o) { o[0] = o[1] = o[2] = ((x / 8 + y / 8) % 2) ? 200 : 0; };
  auto flat      = [](uint8_t v0, uint8_t v1, uint8_t v2) {
    return [=](int, int, uint8_t* o) { o[0] = v0, o[1] = v1, o[2] = v2; };
  };
  auto border_img = [](bool flat_alpha) {
    scratch_dx = scratch_dy = 64;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* o = scratch_array + (y * 64 + x) * 4;
        o[0] = o[1] = o[2] = 255;
        o[3] = flat_alpha ? 128 : (uint8_t)((x * 4) & 255);
      }
    tex_scratch_written(64 * 64 * 4);
    tman.load_texture(1, TEX_LOAD_TEXTURE, 23, TEX_FORMAT_RGBA, "scratch_array-border");
  };
  for (const auto& k : kinds) {
    // A fresh layer and patch for each kind; the group goes with its last
    // list, or alone when it holds none.
    const bool held = group && group->ref_count > 0;
    if (group && !held) xdl_destroy_group(group);
    group = nullptr;
    for (xlay_struct& old : t().tex_layers)
      for (auto& level : old.scene_buckets.mItems)
        for (auto& [id, v] : level)
          for (scene_patch_struct* p : v) {
            xdl_destroy(p->patch_DL);
            delete p;
          }
    t().tex_layers.clear();
    group = xdl_allocate_group(0, 0);
    t().tex_layers.emplace_back();
    xlay_struct& l = t().tex_layers.back();
    make_layer(l, k.kind);
    l.alpha_blnd_mode = 5;
    l.cus_proj = l.com_proj = {500, 500};
    l.scene_buckets.mItems.resize(XDEG_LEVELS);
    l.scene_buckets_max_lod = -1;
    uint8_t m1 = 0, m2 = 0;
    UTIL_patch_unit_masks(l.project_texes, l.has_border_mask, l.has_night_lite, l.composite_texes & 1, &m1, &m2);
    const bool tex1 = !l.project_texes || l.has_border_mask, tex2 = !l.project_texes && l.has_border_mask;
    const bool colour = (l.composite_texes & 1) != 0;
    auto* p        = new scene_patch_struct{};
    p->radius      = 1415.0f;
    p->dis_far_sqr = -1.0f;
    p->patch_DL    = xdl_allocate(group, 6, 2, 0, 0, 1, colour, tex1, tex2, m1, m2);
    const float     c[6][2] = {{-1000, 1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}, {-1000, -1000}, {1000, -1000}};
    d3_struct       g[6], n[6];
    d2_struct       st1[6], st2[6];
    uint8_t         alpha[6];
    for (int i = 0; i < 6; ++i) {
      g[i]     = d3_struct{{c[i][0], 0, c[i][1]}};
      n[i]     = d3_struct{{0, 1, 0}};
      st1[i]   = d2_struct{{c[i][0] / 500, c[i][1] / 500}};
      st2[i]   = d2_struct{{c[i][0] / 250, c[i][1] / 250}};
      alpha[i] = 128;
    }
    xdl_add_command(p->patch_DL, 4, 6, g, n, colour ? alpha : nullptr, tex1 ? st1 : nullptr, tex2 ? st2 : nullptr);
    xdl_finish(p->patch_DL);
    l.scene_buckets.mItems[0][0].push_back(p);
    l.scene_buckets.mTotal = 1;
    t().sphere_hash[0]     = Sphere3{Point3{0, 0, 0}, 2e6};
    group                  = xdl_finalize_group(group, 1);

    auto shoot = [&] {
      tman.reset_bind();
      noon_light_and_fog();
      glClearColor(0, 0, 0.3f, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      OGL_terrain_grid(0, 0);
      return test_read_frame(64, 64);
    };
    auto load_all = [&] {
      load_image(20, 0, stripes_x);
      load_image(21, 0, stripes_z);
      load_image(22, 0, checker);
      border_img(false);
    };
    load_all();
    const std::vector<uint8_t> full = shoot();
    test_write_build_png(std::string("terrain_kind_") + std::to_string(&k - kinds) + ".png", 64, 64, full);
    const struct {
      int  slot;
      bool bound;
    } images[] = {{20, true}, {21, k.kind.compo != 0}, {22, k.kind.night != 0}, {23, k.kind.border != 0}};
    for (const auto& im : images) {
      if (!im.bound) continue;
      load_all();
      if (im.slot == 20) load_image(20, 0, flat(130, 120, 60));
      if (im.slot == 21) load_image(21, 0, flat(60, 130, 120));
      if (im.slot == 22) load_image(22, 0, flat(100, 100, 100));
      if (im.slot == 23) border_img(true);
      const std::vector<uint8_t> without = shoot();
      size_t differ = 0;
      for (size_t i = 0; i < full.size(); i += 4)
        differ += std::abs(full[i] - without[i]) + std::abs(full[i + 1] - without[i + 1]) +
                      std::abs(full[i + 2] - without[i + 2]) >
                  20;
      EXPECT_GT(differ, 64u * 64u / 8) << k.note << ": image of slot " << im.slot << " does not show (" << differ << " pixels differ)";
    }
  }
  glDisable(GL_COLOR_MATERIAL);
}

// An ENV tile from the writer of two solid-colour land uses, A (field_corn,
// red) everywhere west of column I + 1 and B (field_irrigated, blue, the
// higher rank) from it east: quad (I, J) has A at its SW and NW corners, B
// at NE and SE, so B lies over A through border mask 4. The mask atlas is
// clear but for the east half of mask 4's cell (s 0.6875-0.75, t 0.5-1):
// a wrong cell, a cell turned or mirrored, or t read from the wrong end
// puts no blue at the quad's NE or blue at its SW. Seen straight down from
// 1000 m over the quad's middle (about 16 x 18 pixels).
TEST_F(TerrainPassGL, EnvMaskFourShowsAAtSouthWestAndBAtNorthEast) {
  constexpr int LU_A = 5, LU_B = 9, I = 75, J = 100;
  set_resource_paths(dir.path().c_str());
  bmp_path = app_path + "Resources:bitmaps:";
  set_unit_factors();
  set_planet_specs(0);
  env.planet = 0;
  init_randrat();
  env.lat_sou = 46, env.lon_wes = 7;
  handle_edge(0, 0, nullptr, nullptr, 0);
  landuse_path.clear(), landuse_rank.clear(), land_use_inited = 0;
  dir.write("Resources/bitmaps/terrain/land_use.txt", ENVW_LandUseText());
  ENV_read_land_use();
  auto images = [&](int lu, Px colour) {
    std::string name;
    for (const ENVW_LandUse& e : ENVW_LandUses())
      if (e.code == lu) name = e.name;
    ASSERT_FALSE(name.empty()) << lu;
    const std::string base = image_file("terrain/" + name + "0_000");
    write_test_png(base + ".png", 8, 8, PNG_COLOR_TYPE_RGB, [&](int, int) { return colour; });
    // 8 x 2 cells of 8 px; PNG rows top first, so t = 1 - (y + 0.5) / 16.
    // Read as alpha only, the image gives its grey: grey and alpha equal.
    write_test_png(base + "_C.png", 64, 16, PNG_COLOR_TYPE_RGB_ALPHA, [](int x, int y) {
      const int a = (x >= 44 && x < 48 && y < 8) ? 255 : 0;
      return Px{a, a, a, a};
    });
  };
  images(LU_A, {220, 30, 30, 255});
  images(LU_B, {30, 30, 220, 255});

  ENVW_Tile tile;
  tile.lat = 46, tile.lon = 7;
  ENVW_FlatGrid(tile, 500.0, LU_A);
  for (int i = I + 1; i < ENV_GRID_I; ++i)
    for (int j = 0; j < ENV_GRID_J; ++j) ENVW_At(tile, i, j).texture = ENVW_TexCode(LU_B);
  const std::string bytes = ENVW_Write(tile);
  ENV_Load          ld;
  ld.buf = (const unsigned char*)bytes.data();
  ld.pos = ENV_HEADER_BYTES, ld.end = (int)bytes.size();
  ld.version = tile.version, ld.lat_sou = 46, ld.lon_wes = 7;
  ld.path    = "mask4.env";
  rev_inf_bin = 0;  // the writer's 'i' tiles on a little-endian machine
  ENV_Sections sections;
  ENV_textures_done();
  ENV_read_grid(ld);
  ENV_copy_top_land_use();
  ENV_unfold_grid();
  ENV_water_codes();
  ENV_decode_sections(ld.buf, ld.pos, ld.end, ld.version, 46.0f, 7.0f, sections);
  ENV_grid_normals(0, 0);
  ENV_grid_textures(sections, dir.path() + "Custom Scenery/Pkg/");
  ENV_build_layers(&t(), ENV_terrain_types(), 0, 0);
  ENV_textures_done();
  finish_degree(&t());

  // The camera over the quad's middle.
  const float* sw = plane_xyz7[I][J];
  const float* ne = plane_xyz7[I + 1][J + 1];
  const double cx = (sw[0] + ne[0]) / 2, cy = sw[1], cz = (sw[2] + ne[2]) / 2;
  xcam.Identity();
  xcam.Rotate(90, 1, 0, 0);
  xcam.Translate(-cx, -(cy + 1000), -cz);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(xcam.mModelView);
  double eye[3];
  xcam.CalcLocation(eye);
  for (int i = 0; i < 3; ++i) ren.view_xyz[i] = (float)eye[i];
  noon_light_and_fog();
  // The clear writes depth only with writes on: the image loads leave the
  // state switch's writes off, and the pass would test against stale depth.
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  OGL_terrain_grid(0, 0);
  EXPECT_GT(ren.num_patches, 0);
  const std::vector<uint8_t> px = test_read_frame(64, 64);
  test_write_build_png("terrain_env_mask4.png", 64, 64, px);
  // Points a quarter of the way in from each corner of the quad, and the
  // middles of the quads west and east of it.
  auto probe = [&](double u, double v) {  // 0 west/south .. 1 east/north
    const double x = sw[0] + u * (ne[0] - sw[0]), z = sw[2] + v * (ne[2] - sw[2]);
    return at(px, x - cx, z - cz);
  };
  const struct {
    double      u, v;
    bool        blue;
    const char* note;
  } probes[] = {
      {0.25, 0.25, false, "SW"}, {0.25, 0.75, false, "NW"}, {0.75, 0.75, true, "NE"},
      {0.75, 0.25, true, "SE"},  {-0.5, 0.5, false, "quad west"}, {1.5, 0.5, true, "quad east"},
  };
  for (const auto& p : probes) {
    const uint8_t* c = probe(p.u, p.v);
    const int      want = p.blue ? c[2] : c[0], other = p.blue ? c[0] : c[2];
    EXPECT_GT(want, 120) << p.note << ": " << (int)c[0] << "," << (int)c[1] << "," << (int)c[2];
    EXPECT_LT(other, 60) << p.note << ": " << (int)c[0] << "," << (int)c[1] << "," << (int)c[2];
  }
  clear_degree(&t());
  handle_edge(0, 0, nullptr, nullptr, 0);
  landuse_path.clear(), landuse_rank.clear(), land_use_inited = 0;
}
