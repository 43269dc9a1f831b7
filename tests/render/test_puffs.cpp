// The smoke and dust puffs: starting one (the free entry it takes, its eight
// random draws, what it refuses), one step of the puffs by code (fade and
// freeing, drift, landing, the blast water that turns to spray, water on
// fires, rising smoke, a puff at rest), what reaches OpenGL (the state, the
// colour at most opaque, one quad batch), carrying them into a new region's
// frame, and the picture: black smoke darkens its spot, airborne blast water
// does not. Writes puffs_touchdown.png for a person to look at.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_net.h"
#include "flightmodel/wind.h"
#include "platform/sys_test_seams.h"
#include "render/HLCamera.h"
#include "render/puffs.h"
#include "shell/HL_GRAPH.h"
#include "shell/shell_test_support.h"
#include "shell/texman.h"
#include "shell/texman_test_support.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace puffs_test {

constexpr int   W = 256, H = 256;
constexpr float DT = 0.05f;  // s, one step at 20 frames a second
constexpr int   R_MAX = 32767;

// The palette entries of the puff codes as start-up sets them (r, g, b).
struct PaletteRow {
  int   code;
  float r, g, b;
};
const PaletteRow PUFF_PALETTE[] = {
    {15, 0.9f, 0.9f, 0.9f}, {16, 0.9f, 0.9f, 1.0f}, {17, 0.9f, 0.9f, 0.9f}, {18, 0.1f, 0.1f, 0.1f},
    {19, 0, 0, 0},          {20, 0, 0, 0},          {21, 1, 1, 1},          {22, 1, 1, 1},
    {23, 1, 1, 1},          {24, 0, 0, 0},          {25, 0, 0, 0},          {26, 1, 1, 1},
    {27, 1, 1, 1},          {28, 1, 1, 1},          {44, 1, 1, 1},
};

// A puff in play with everything given; the rest zero.
vec_puf_struct live(float x, float y, float z, int code, float size, float alpha) {
  vec_puf_struct p{};
  p.in_play = 1;
  p.s_x = x, p.s_y = y, p.s_z = z;
  p.s_size = size, p.s_alpha = alpha, p.s_color = code;
  return p;
}

// An offscreen window with the 3-D view of a pass: the eye at the origin
// looking north (-z), 60 degrees wide, clockwise front faces culled as the
// start-up sets them, fog pushed beyond the scene.
class Puffs : public OffscreenGL {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();  // con's factors, as the program sets them at start-up
    std::memcpy(saved_palette_, col_rgb, sizeof saved_palette_);
    saved_light_[0] = r_manual_lighting, saved_light_[1] = g_manual_lighting, saved_light_[2] = b_manual_lighting;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
    for (const PaletteRow& c : PUFF_PALETTE) col_rgb[c.code][0] = c.r, col_rgb[c.code][1] = c.g, col_rgb[c.code][2] = c.b;
    wind.final_X_msc = wind.final_Y_msc = wind.final_Z_msc = 0;
    con.planet_rad    = 6378145.0f;
    mnw.prd_FM        = DT;
    mnw.tex_res       = 5;
    ren.current_alpha = 1;
    ren.FOV           = 60;
    ren.cos_final_psi = ren.cos_final_the = 1;
    atm.set_wind_dir_mag[0] = 90;  // from the east: the calm drift is 2 m/s west
    puff.vec_puf.clear();
    PUFF_test_record(false);
    SYS_test_rand_reset();
    SYS_test_rand_script({});
    test_reset_textures();

    ASSERT_NO_FATAL_FAILURE(open_window(W, H));
    probe_gl();
    set_pix_specs(0);
    ASSERT_GE(ren.num_tex_units, 1);
    std::memcpy(saved_sin_, lookup_sin, sizeof saved_sin_);
    std::memcpy(saved_cos_, lookup_cos, sizeof saved_cos_);
    for (int a = 0; a <= 360; ++a) lookup_sin[a] = (float)std::sin(a * M_PI / 180), lookup_cos[a] = (float)std::cos(a * M_PI / 180);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 1e6f);
    glFogf(GL_FOG_END, 2e6f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    view(0, 0, 0);
  }
  void TearDown() override {
    puff.vec_puf.clear();
    PUFF_test_record(false);
    SYS_test_rand_script({});
    SYS_test_rand_reset();
    close_gl();
    std::memcpy(lookup_sin, saved_sin_, sizeof saved_sin_);
    std::memcpy(lookup_cos, saved_cos_, sizeof saved_cos_);
    std::memcpy(col_rgb, saved_palette_, sizeof saved_palette_);
    r_manual_lighting = saved_light_[0], g_manual_lighting = saved_light_[1], b_manual_lighting = saved_light_[2];
    wind.final_X_msc = wind.final_Y_msc = wind.final_Z_msc = 0;
    test_reset_records();
  }
  // The eye at (x, y, z) looking north.
  static void view(float x, float y, float z) {
    const float e = std::tan(0.5f * ren.FOV * (float)(M_PI / 180.0));
    mnw.x1_rat = -e, mnw.x2_rat = e, mnw.y1_rat = -e, mnw.y2_rat = e;
    OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix,
                 1.0f, 50000.0f, 1.0f);
    xcam.Translate(-x, -y, -z);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(xcam.mModelView);
  }
  // A soft white disc in slot 304, opaque in its middle.
  static void disc_texture() {
    compose(32, 32, [](int x, int y) {
      const float r = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16;
      return Px{255, 255, 255, r < 0.6f ? 255 : r < 1 ? (int)(255 * (1 - r) / 0.4f) : 0};
    });
    ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, PUFF_TEX_SLOT, TEX_FORMAT_RGBA, "scratch_array-t_test_puff"),
              PUFF_TEX_SLOT);
  }
  static void clear(float grey) {
    glClearColor(grey, grey, grey, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  float                            saved_palette_[COL_RGB_COUNT][3];
  float                            saved_light_[3];
  float                            saved_sin_[361], saved_cos_[361];
};

// ---------------------------------------------------------------------------
// Starting a puff
// ---------------------------------------------------------------------------

// The first free entry from index 0 up; none free: one appended.
TEST_F(Puffs, SpawnTakesTheFirstFreeEntryElseAppends) {
  puff.vec_puf = {live(1, 1, 1, 16, 1, 1), vec_puf_struct{}, live(3, 3, 3, 16, 1, 1)};
  puff.spawn_puff(7, 8, 9, 0, 0, 0, 1, 20, 1);
  ASSERT_EQ(puff.vec_puf.size(), 3u);
  EXPECT_EQ(puff.vec_puf[1].in_play, 1);
  EXPECT_EQ(puff.vec_puf[1].s_x, 7.0f);
  EXPECT_EQ(puff.vec_puf[2].s_x, 3.0f);
  puff.spawn_puff(4, 5, 6, 0, 0, 0, 1, 20, 1);
  ASSERT_EQ(puff.vec_puf.size(), 4u);
  EXPECT_EQ(puff.vec_puf[3].s_x, 4.0f);
  EXPECT_GE(puff.vec_puf.capacity(), PUFF_RESERVE);
}

// The eight draws in order: k, kx, ky, kz, size, growth, alpha, spin.
// With draws 32767, 0, 32767, 0, 0, 32767, 32767, 0 for velocity
// (10, 20, 30), size 2, alpha 1, code 16 (spread 0.1), by hand:
// k 1.1, kx 0.9, ky 1.1, kz 0.9; vx 10 x 1.1 x 0.9 = 9.9, vy 20 x 1.21 = 24.2,
// vz 30 x 0.99 = 29.7; size 2 x 0.5 = 1; growth 2 x 0.08 = 0.16; alpha 2; spin 0.
TEST_F(Puffs, EightDrawsInOrder) {
  flt[0].terrain_y_cg = 12.5f;
  SYS_test_rand_script({R_MAX, 0, R_MAX, 0, 0, R_MAX, R_MAX, 0});
  puff.spawn_puff(1, 500, 3, 10, 20, 30, 2, 16, 1);
  ASSERT_EQ(puff.vec_puf.size(), 1u);
  const vec_puf_struct& p = puff.vec_puf[0];
  EXPECT_EQ(p.in_play, 1);
  EXPECT_EQ(p.s_x, 1.0f);
  EXPECT_EQ(p.s_y, 500.0f);
  EXPECT_EQ(p.s_z, 3.0f);
  EXPECT_NEAR(p.s_vx, 9.9f, 1e-5);
  EXPECT_NEAR(p.s_vy, 24.2f, 1e-5);
  EXPECT_NEAR(p.s_vz, 29.7f, 1e-5);
  EXPECT_EQ(p.s_miny, 12.5f);  // the ground under the user's aircraft, not under the puff
  EXPECT_NEAR(p.s_size, 1.0f, 1e-6);
  EXPECT_NEAR(p.s_dsize, 0.16f, 1e-6);
  EXPECT_NEAR(p.s_alpha, 2.0f, 1e-6);
  EXPECT_NEAR(p.s_rot, 0.0f, 1e-6);
  EXPECT_EQ(p.s_color, 16);
}

// Velocity (10, 0, 0): k and kx both at an end of U(1 - s, 1 + s).
TEST_F(Puffs, VelocitySpreadByCode) {
  const struct {
    int   code;
    int   draw;  // the value of both the k and the kx draw
    float vx;
  } cases[] = {
      {15, 0, 9.801f},  {15, R_MAX, 10.201f},  // water: spread 0.01
      {16, 0, 8.1f},    {16, R_MAX, 12.1f},    // any other code: 0.1
      {18, 0, 8.1f},    {23, R_MAX, 12.1f},
  };
  for (const auto& c : cases) {
    puff.vec_puf.clear();
    SYS_test_rand_script({c.draw, c.draw, 0, 0, 0, 0, 0, 0});
    puff.spawn_puff(0, 0, 0, 10, 0, 0, 1, c.code, 1);
    ASSERT_EQ(puff.vec_puf.size(), 1u);
    EXPECT_NEAR(puff.vec_puf[0].s_vx, c.vx, 2e-5) << c.code << " " << c.draw;
  }
}

// Sizes of 0 or less and non-finite arguments start nothing; the test
// recorder still keeps each call as made.
TEST_F(Puffs, RefusedArguments) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float       a[9];  // x, y, z, vx, vy, vz, size, alpha (index 7), unused
    const char* note;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 1}, "size 0"},
      {{0, 0, 0, 0, 0, 0, -1, 1}, "negative size (an object's smoke command)"},
      {{nan, 0, 0, 0, 0, 0, 1, 1}, "NaN x"},
      {{0, inf, 0, 0, 0, 0, 1, 1}, "infinite y"},
      {{0, 0, -inf, 0, 0, 0, 1, 1}, "infinite z"},
      {{0, 0, 0, nan, 0, 0, 1, 1}, "NaN vx"},
      {{0, 0, 0, 0, inf, 0, 1, 1}, "infinite vy"},
      {{0, 0, 0, 0, 0, nan, 1, 1}, "NaN vz"},
      {{0, 0, 0, 0, 0, 0, nan, 1}, "NaN size (a network object's)"},
      {{0, 0, 0, 0, 0, 0, inf, 1}, "infinite size"},
      {{0, 0, 0, 0, 0, 0, 1, nan}, "NaN alpha"},
  };
  PUFF_test_record(true);
  for (const auto& c : cases) {
    puff.spawn_puff(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5], c.a[6], 18, c.a[7]);
    EXPECT_TRUE(puff.vec_puf.empty()) << c.note;
  }
  EXPECT_EQ(PUFF_test_calls().size(), std::size(cases));
  // Nothing was drawn from the generator: the next puff takes the script.
  SYS_test_rand_script({0, 0, 0, 0, 0, 0, 0, 0});
  puff.spawn_puff(0, 0, 0, 10, 0, 0, 1, 16, 1);
  ASSERT_EQ(puff.vec_puf.size(), 1u);
  EXPECT_NEAR(puff.vec_puf[0].s_vx, 8.1f, 2e-5);
}

// ---------------------------------------------------------------------------
// One step
// ---------------------------------------------------------------------------

// Fade 0.1 dt / sqrt(size); below 0.004 (or NaN) the puff is freed in that
// step, neither moved nor drawn. A puff at rest relative to the air neither
// grows nor spins: 10 steps of size 4 from alpha 1 leave 1 - 10 x 0.1 x 0.05
// / 2 = 0.975.
TEST_F(Puffs, FadeFreeingAndRest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float       size, alpha;
    int         steps;
    bool        alive;
    float       alpha_after;
    const char* note;
  } cases[] = {
      {1, 0.0045f, 1, false, 0, "0.0045 - 0.005 falls below the limit"},
      {1, 0.0095f, 1, true, 0.0045f, "0.0095 - 0.005 stays above it"},
      {4, 1, 10, true, 0.975f, "at rest: only the fade"},
      {0.25f, 1, 10, true, 0.9f, "small puffs fade faster: 1 - 10 x 0.005 / 0.5"},
      {1, nan, 1, false, 0, "a NaN alpha frees the entry"},
  };
  for (const auto& c : cases) {
    puff.vec_puf = {live(5, 100, -50, 21, c.size, c.alpha)};
    puff.vec_puf[0].s_miny = -1000;
    for (int s = 0; s < c.steps; ++s) puff.plot_puffs();
    const vec_puf_struct& p = puff.vec_puf[0];
    EXPECT_EQ(p.in_play, c.alive ? 1 : 0) << c.note;
    if (c.alive) {
      EXPECT_NEAR(p.s_alpha, c.alpha_after, 1e-5) << c.note;
      EXPECT_EQ(p.s_size, c.size) << c.note;
      EXPECT_EQ(p.s_rot, 0.0f) << c.note;
      EXPECT_NEAR(p.s_x, 5 - 2 * DT * c.steps, 1e-4) << c.note;  // the calm drift only
    } else {
      EXPECT_EQ(p.s_x, 5.0f) << c.note;  // not moved
    }
  }
}

// The drift: below 2 m/s horizontally the wind is replaced by 2 m/s
// downwind of the lowest layer's set direction (magnetic less the
// variation); from 2 m/s the wind itself. One step of 0.05 s.
TEST_F(Puffs, DriftAtLeastTwoMetresASecond) {
  const struct {
    float wx, wy, wz, dir_mag, mag_var;
    float dx, dy, dz;
    const char* note;
  } cases[] = {
      {0, 0, 0, 90, 0, -0.1f, 0, 0, "still air, wind set from the east: west"},
      {0, 0, 0, 100, 10, -0.1f, 0, 0, "magnetic 100, variation 10: from the east"},
      {0, 0, 0, 180, 0, 0, 0, -0.1f, "from the south: north (-z)"},
      {1.5f, 0.5f, 0, 0, 0, 0, 0.025f, 0.1f, "1.5 m/s east: replaced, from the north; vertical kept"},
      {2, 0, 0, 90, 0, 0.1f, 0, 0, "2 m/s east: the wind itself"},
      {0, 0, -3, 90, 0, 0, 0, -0.15f, "3 m/s north: the wind itself"},
  };
  for (const auto& c : cases) {
    wind.final_X_msc = c.wx, wind.final_Y_msc = c.wy, wind.final_Z_msc = c.wz;
    atm.set_wind_dir_mag[0] = c.dir_mag;
    env.mag_var             = c.mag_var;
    puff.vec_puf = {live(0, 100, -50, 22, 1, 1)};
    puff.plot_puffs();
    const vec_puf_struct& p = puff.vec_puf[0];
    EXPECT_NEAR(p.s_x - 0, c.dx, 1e-5) << c.note;
    EXPECT_NEAR(p.s_y - 100, c.dy, 1e-5) << c.note;
    EXPECT_NEAR(p.s_z + 50, c.dz, 1e-5) << c.note;
  }
}

// Moving through the air: damping 1 - 2 dt (1 - 4 dt in reverse, 25-27),
// growth by the distance travelled with alpha x size kept, a quarter degree
// of spin per metre. 10 m/s east for 0.05 s: 0.5 m; size 1 + 0.5 x 0.1 =
// 1.05; alpha (1 - 0.005) / 1.05; spin 0.125 degrees.
TEST_F(Puffs, MovingPuffsDampGrowAndSpin) {
  const struct {
    int   code;
    float damp;
  } cases[] = {{20, 0.9f}, {25, 0.8f}, {26, 0.8f}, {27, 0.8f}, {22, 0.9f}, {28, 0.9f}};
  for (const auto& c : cases) {
    vec_puf_struct p = live(0, 10, -200, c.code, 1, 1);  // in view: it spins
    p.s_vx = 10, p.s_dsize = 0.1f;
    puff.vec_puf     = {p};
    puff.plot_puffs();
    const vec_puf_struct& q = puff.vec_puf[0];
    EXPECT_NEAR(q.s_x, 0.5f - 0.1f, 1e-5) << c.code;
    EXPECT_NEAR(q.s_vx, 10 * c.damp, 1e-5) << c.code;
    EXPECT_NEAR(q.s_size, 1.05f, 1e-6) << c.code;
    const float fade = (c.code == 28) ? 0.5f * DT : 0;  // spray fades a further 0.5 a second
    EXPECT_NEAR(q.s_alpha, 0.995f / 1.05f - fade, 1e-5) << c.code;
    EXPECT_NEAR(q.s_rot, 0.125f, 1e-6) << c.code;
  }
}

// Landing, by code. Each puff starts below its floor (floor 10, size 1)
// falling at 4 m/s; the landing draw 8192 gives 90 degrees: the damped
// vertical speed -3.6 turns into vx -3.6. Blast water (19, 24) becomes spray
// (23, 28) and is drawn in that step (its spin advances); in the air it moves
// but never draws. Water (15) and rising smoke (17, 18) have no floor.
TEST_F(Puffs, LandingByCode) {
  const struct {
    int   code;
    float y0;
    bool  lands;
    int   code_after;
    bool  drawn;
  } cases[] = {
      {16, 10.5f, true, 16, true},   {20, 10.5f, true, 20, true},  {23, 10.5f, true, 23, true},
      {19, 10.5f, true, 23, true},   {24, 10.5f, true, 28, true},  {19, 500, false, 19, false},
      {24, 500, false, 24, false},   {15, 10.5f, false, 15, true}, {17, 10.5f, false, 17, true},
      {18, 10.5f, false, 18, true},  {40, 10.5f, true, 40, true},
  };
  for (const auto& c : cases) {
    vec_puf_struct p = live(0, c.y0, -50, c.code, 1, 1);
    p.s_vy = -4, p.s_miny = 10, p.s_dsize = 0.1f;
    puff.vec_puf = {p};
    SYS_test_rand_script({8192});
    puff.plot_puffs();
    SYS_test_rand_script({});
    const vec_puf_struct& q = puff.vec_puf[0];
    // Moved 0.05 x -4 = -0.2 in y, grown by 0.2 x 0.1 = 0.02.
    EXPECT_NEAR(q.s_size, 1.02f, 1e-5) << c.code;
    if (c.lands) {
      EXPECT_NEAR(q.s_y, 11.02f, 1e-5) << c.code;
      EXPECT_NEAR(q.s_vx, -3.6f, 1e-5) << c.code;
      EXPECT_NEAR(q.s_vz, 0.0f, 1e-5) << c.code;
      EXPECT_NEAR(q.s_vy, 2 * DT * 0.1f, 1e-6) << c.code;
    } else {
      EXPECT_NEAR(q.s_vy, -3.6f, 1e-5) << c.code;
      EXPECT_EQ(q.s_vx, 0.0f) << c.code;
    }
    EXPECT_EQ(q.s_color, c.code_after) << c.code;
    EXPECT_EQ(q.s_rot > 0.0f, c.drawn) << c.code;
  }
}

// Water passes through its floor and keeps sinking 5 m/s more; every fire
// site within 100 m of where it ends the step, in three dimensions, goes
// out. The puff ends at (-0.1, -0.25, 0): calm drift west, 5 x 0.05 down.
TEST_F(Puffs, WaterSinksAndPutsOutFires) {
  const struct {
    float       x, y, z;
    bool        out;
    const char* note;
  } fires[] = {
      {-0.1f + 60, -0.25f + 60, 50, true, "98.5 m away, diagonally"},
      {-0.1f, -0.25f, 101, false, "101 m north"},
      {-0.1f, -0.25f - 99.9f, 0, true, "99.9 m straight below"},
      {-0.1f + 100.1f, -0.25f, 0, false, "100.1 m east"},
  };
  for (int f = 0; f < SCN_FIRES; ++f) scn.fire_on[f] = 1, scn.firexyz[f][0] = 1e6f;
  for (size_t f = 0; f < std::size(fires); ++f) {
    scn.firexyz[f][0] = fires[f].x, scn.firexyz[f][1] = fires[f].y, scn.firexyz[f][2] = fires[f].z;
  }
  vec_puf_struct p = live(0, 0, 0, 15, 1, 1);
  p.s_miny = 10;  // far above: water ignores its floor
  puff.vec_puf = {p};
  puff.plot_puffs();
  EXPECT_NEAR(puff.vec_puf[0].s_y, -0.25f, 1e-6);
  for (size_t f = 0; f < std::size(fires); ++f) EXPECT_EQ(scn.fire_on[f], fires[f].out ? 0 : 1) << fires[f].note;
  for (int f = (int)std::size(fires); f < SCN_FIRES; ++f) EXPECT_EQ(scn.fire_on[f], 1) << f;
}

// Smoke of codes 17 and 18 at rest rises 1 m/s plus the wind's vertical
// component and never lands, though it starts below its floor. 20 steps: 1 s.
TEST_F(Puffs, SmokeRises) {
  const struct {
    int   code;
    float wy, rise;
  } cases[] = {{17, 0, 1}, {18, 0, 1}, {17, 0.5f, 1.5f}, {18, -2, -1}};
  for (const auto& c : cases) {
    wind.final_Y_msc = c.wy;
    vec_puf_struct p = live(0, 0, -50, c.code, 1, 1);
    p.s_miny         = 10;
    puff.vec_puf     = {p};
    for (int s = 0; s < 20; ++s) puff.plot_puffs();
    EXPECT_NEAR(puff.vec_puf[0].s_y, c.rise, 1e-4) << c.code << " " << c.wy;
    EXPECT_EQ(puff.vec_puf[0].s_vx, 0.0f) << c.code;
  }
}

// ---------------------------------------------------------------------------
// What reaches OpenGL
// ---------------------------------------------------------------------------

// With no puffs the state, colour 44 and slot 304 are still set and an
// empty batch made. The last colour sent is the puff's palette colour at
// its alpha at most 1, times the frame's alpha.
TEST_F(Puffs, StateAndColourAtMostOpaque) {
  disc_texture();
  glBindTexture(GL_TEXTURE_2D, 0);
  tman.reset_bind();
  glDisable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glDepthMask(GL_TRUE);
  glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
  puff.plot_puffs();
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  GLboolean depth_write = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depth_write);
  EXPECT_EQ(depth_write, GL_FALSE);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, PUFF_TEX_SLOT);
  float c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_EQ(c[0], 1.0f);  // palette 44, white, opaque
  EXPECT_EQ(c[3], 1.0f);

  const struct {
    int   code;
    float alpha, frame_alpha, r, a;
  } cases[] = {
      {18, 2.0f, 1.0f, 0.1f, 1.0f},   // started at up to 2: drawn as 1
      {18, 0.5f, 1.0f, 0.1f, 0.495f},  // less the step's fade 0.005
      {16, 2.0f, 0.5f, 0.9f, 0.5f},   // at most 1, times the frame's alpha
  };
  for (const auto& k : cases) {
    ren.current_alpha = k.frame_alpha;
    puff.vec_puf      = {live(0, 100, -200, k.code, 1, k.alpha)};
    puff.plot_puffs();
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_NEAR(c[0], k.r, 1e-6) << k.code << " " << k.alpha;
    EXPECT_NEAR(c[3], k.a, 1e-5) << k.code << " " << k.alpha;
  }
}

// Black smoke 100 m ahead darkens its spot on a grey sky; airborne blast
// water (19) at the same spot leaves it as it was; outside the square the
// sky is untouched. The square faces the viewer in the front-face winding
// (culling is on).
TEST_F(Puffs, BlackSmokeDarkensItsSpotBlastWaterDoesNot) {
  disc_texture();
  const struct {
    int         code;
    bool        dark;
    const char* note;
  } cases[] = {{18, true, "black smoke"}, {19, false, "blast water in the air"}, {21, false, "white smoke"}};
  const int sky = (int)std::lround(0.6 * 255);
  for (const auto& c : cases) {
    clear(0.6f);
    puff.vec_puf = {live(0, 0, -100, c.code, 10, 1)};
    puff.plot_puffs();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    const std::vector<uint8_t> px = test_read_frame(W, H);
    auto at = [&](int x, int y) { return (int)px[((size_t)y * W + x) * 4]; };
    if (c.dark) {
      EXPECT_LT(at(W / 2, H / 2), 60) << c.note;  // 0.1 of the sky's light at full cover
    } else {
      EXPECT_GE(at(W / 2, H / 2), sky - 1) << c.note;
    }
    EXPECT_NEAR(at(W / 2 + 60, H / 2), sky, 1) << c.note;  // 10 m at 100 m is 22 px
    EXPECT_NEAR(at(W / 2, H / 2 + 60), sky, 1) << c.note;
  }
}

// For a person: a touchdown seen from the runway 1.5 m up, 15 m behind. Both
// main wheels of a light aircraft (track 2.5 m, tyre radius 0.3 m) smoke as
// they spin up from rest to 30 m/s ground speed, for the first half second,
// with the contact's numbers: alpha p = 0.3 sqrt(30 - 0.8) = 1.62 and size
// 0.3 p = 0.49 m, the puffs leaving with the wheel's velocity; then 2 s of
// drift in a 5 m/s crosswind from the west. Drawn with the kit's smoke
// image from the app folder.
TEST_F(Puffs, TouchdownPicture) {
  if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  const std::string saved_app = app_path;
  set_resource_paths(test_app_folder().c_str());
  bmp_path = app_path + "Resources:bitmaps:";
  ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, PUFF_TEX_SLOT, TEX_FORMAT_RGBA | TEX_MIPMAP,
                              "world:clouds:puff_smoke.png"),
            PUFF_TEX_SLOT);
  set_resource_paths(saved_app.c_str());

  wind.final_X_msc = 5;  // crosswind from the west
  flt[0].terrain_y_cg = 0;
  for (int f = 0; f < 50; ++f) {
    const float t = f * DT;
    if (t < 0.5f) {
      const float z = -40 - 30 * t;  // the wheels roll north
      for (float x : {-1.25f, 1.25f}) puff.spawn_puff(x, 0.3f, z, 0, 0.5f, -30, 0.49f, 16, 1.62f);
    }
    clear(0.0f);
    view(3, 1.5f, -28);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS);  // a grey runway strip on dark ground, then the sky above
    glColor3f(0.25f, 0.3f, 0.2f);
    glVertex3f(-500, 0, 10);
    glVertex3f(-500, 0, -2000);
    glVertex3f(500, 0, -2000);
    glVertex3f(500, 0, 10);
    glColor3f(0.45f, 0.45f, 0.45f);
    glVertex3f(-15, 0.01f, 10);
    glVertex3f(-15, 0.01f, -2000);
    glVertex3f(15, 0.01f, -2000);
    glVertex3f(15, 0.01f, 10);
    glColor3f(0.55f, 0.7f, 0.9f);
    glVertex3f(-5000, 0, -3000);
    glVertex3f(-5000, 3000, -3000);
    glVertex3f(5000, 3000, -3000);
    glVertex3f(5000, 0, -3000);
    glEnd();
    glEnable(GL_CULL_FACE);
    puff.plot_puffs();
  }
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  const std::vector<uint8_t> px = test_read_frame(W, H);
  EXPECT_TRUE(test_write_build_png("puffs_touchdown.png", W, H, px));
}

// ---------------------------------------------------------------------------
// Into a new region's frame
// ---------------------------------------------------------------------------

// The identity leaves positions and floors; a turn about the north axis
// that lifts a puff 3 m lifts its floor 3 m. On a 1000 m planet (so floats
// keep millimetres) a puff 77.518 m east at height 0 is sqrt(77.518^2 +
// 1000^2) = 1003.000 m from the centre: turned by -atan(77.518 / 1000) it
// stands 3 m up over the origin. Free entries stay.
TEST_F(Puffs, ShiftIdentityAndThreeMetres) {
  con.planet_rad          = 1000;
  const float ang         = -std::atan(77.518f / 1000.0f);
  const float ident[4]    = {1, 0, 0, 0};
  const float lift[4]     = {std::cos(ang / 2), std::sin(ang / 2), 0, 0};
  const struct {
    const float* q;
    float        x, y, z;
    const char*  note;
  } cases[] = {
      {ident, 77.518f, 0, 0, "identity"},
      {lift, 0, 3, 0, "lifted 3 m"},
  };
  for (const auto& c : cases) {
    vec_puf_struct p = live(77.518f, 0, 0, 16, 1, 1);
    p.s_miny         = -5;
    vec_puf_struct free_entry = p;
    free_entry.in_play        = 0;
    puff.vec_puf              = {p, free_entry};
    puff.shift_puffs(c.q);
    const vec_puf_struct& q = puff.vec_puf[0];
    EXPECT_NEAR(q.s_x, c.x, 2e-3) << c.note;
    EXPECT_NEAR(q.s_y, c.y, 2e-3) << c.note;
    EXPECT_NEAR(q.s_z, c.z, 2e-3) << c.note;
    EXPECT_NEAR(q.s_miny, c.y - 5, 2e-3) << c.note;
    EXPECT_EQ(puff.vec_puf[1].s_x, 77.518f) << c.note;
    EXPECT_EQ(puff.vec_puf[1].s_miny, -5.0f) << c.note;
  }
}

// Moving 10,000 puffs allocates nothing. They stand behind the eye, so no
// vertex reaches the driver, whose immediate mode grows its own vertex
// buffers as it pleases.
TEST_F(Puffs, NoHeapPerStep) {
  for (int i = 0; i < 10000; ++i)
    puff.spawn_puff((float)(i % 100), 50, 100.0f + (float)(i / 100), 1, 1, 1, 2, 16 + i % 13, 1);
  puff.plot_puffs();  // the driver's first batch
  const int64_t heap0 = test_alloc_count();
  for (int s = 0; s < 10; ++s) puff.plot_puffs();
  const int64_t heap1 = test_alloc_count();
  int           alive = 0;
  for (const vec_puf_struct& p : puff.vec_puf) alive += p.in_play;
  EXPECT_EQ(alive, 10000);
  if (heap0 >= 0) {
    EXPECT_EQ(heap1 - heap0, 0) << "plot_puffs allocated";
  }
}

}  // namespace puffs_test
