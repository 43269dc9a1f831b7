// ships.cpp -- one call of the ships' pass by night, all four sea objects in
// view, against drawing the same things from arrays made beforehand.
//   ManageShips/1  manage_ships(): the aids, the user's wake, the deck tests,
//                  four sphere tests, the four lists with their lights, the
//                  two ships' wakes
//   ManageShips/0  the plain loop: the same four lists in the same
//                  transforms, the same 497 lights through the same light
//                  calls from an array (position, colour, size, seed), and
//                  the same wake quads (corners, texture, alpha) from arrays
// Goal: /1 at most 1.5 x /0. Paused, so both draw the same frame each time
// (the ships and wakes as a minute of steaming left them). 1024 x 768, a
// 60-degree view from 120 m up, 2 km south of the carrier, looking north;
// lights as points (the user's setting off), each iteration ends in glFinish.
// Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_xdeg.h"
#include "models/SCN_SHIPS.h"
#include "models/SCN_START.h"
#include "models/pln_plot.h"
#include "offscreen_gl.h"
#include "render/HLCamera.h"
#include "render/skycons.h"
#include "scenery/hl_least_scenery.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_tables.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768;

struct Lite {
  float xyz[3], r, g, b, a, size;
  int   seed;
};
struct Corner {
  float s, t, x, y, z;
};
struct WakeQuad {
  float  alpha;
  Corner c[4];
};

// The lights of each object as its pass draws them, by night.
std::vector<Lite> lights_of(int slot) {
  std::vector<Lite> v;
  auto add = [&](float x, float y, float z, float r, float g, float b, float a, float size, int seed) {
    v.push_back({{x, y, z}, r, g, b, a, size, seed});
  };
  if (slot == SHIP_CARR) {
    for (int i = 0; i <= 62; ++i) add(carr_lxyz[i][0], carr_lxyz[i][1] + 1, carr_lxyz[i][2], 1, 1, 1, 1, 1, i);
    const float o = carr_ball_offset(atc.carr_dxyz);
    add(carr_lxyz[66][0], carr_lxyz[66][1] + o, carr_lxyz[66][2], 1, o < -2 ? 0 : 1, 0, 1, 3, 0);
    for (int i = 63; i <= 69; ++i)
      if (i != 66) add(carr_lxyz[i][0], carr_lxyz[i][1], carr_lxyz[i][2], 0.5f, 1, 0.5f, 1, 2, i);
  } else if (slot == SHIP_FRIG) {
    for (int a = 0; a < 360; a += 10) add(14 * lookup_sin[a], 8, 55 + 14 * lookup_cos[a], 1, 1, 0.5f, 1, 1, a);
    for (int a = 45; a < 360; a += 90) add(16 * lookup_sin[a], 8, 55 + 16 * lookup_cos[a], 1, 1, 1, 1, 2, a);
  } else if (slot == SHIP_OPLA) {
    for (int k = 0; k < 360; k += 20) add(11 * lookup_sin[k], 61, 65 + 11 * lookup_cos[k], 1, 1, 0.5f, 1, 1, k);
    for (int k = 45; k < 360; k += 90) add(13 * lookup_sin[k], 61, 65 + 13 * lookup_cos[k], 1, 1, 1, 1, 2, k);
    const float legs[3][2] = {{0, 40}, {-28, -33}, {28, -33}};
    for (int l = 0; l < 3; ++l) {
      add(legs[l][0], 105, legs[l][1] + 5, 1, 1, 1, 1, 1, l);
      add(legs[l][0] - 4.33f, 105, legs[l][1] - 2.5f, 1, 1, 1, 1, 1, l);
      add(legs[l][0] + 4.33f, 105, legs[l][1] - 2.5f, 1, 1, 1, 1, 1, l);
    }
    add(0, 166, 2.5f, pulse(0), 0, 0, 1, 1, 3);
    add(-2.165f, 166, -1.25f, pulse(0), 0, 0, 1, 1, 3);
    add(2.165f, 166, -1.25f, pulse(0), 0, 0, 1, 1, 3);
  } else {
    for (int k = 0; k < 360; k += 20) add(12 * lookup_sin[k], 98, 90 + 12 * lookup_cos[k], 1, 1, 0.5f, 1, 1, k);
    const float walks[4][5] = {{-72, 72, 14.4f, 83, 67}, {-60, 60, 12, 103, 97}, {-52, 52, 6.8f, 128, 112},
                               {-12, 47, 5.6f, 118, 113}};
    const int   per[4]      = {10, 10, 5, 5};
    const float d[4][2]     = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int w = 0; w < 4; ++w) {
      float x = walks[w][0], z = walks[w][1];
      for (int side = 0; side < 4; ++side)
        for (int st = 0; st < per[w]; ++st) {
          add(x, walks[w][3], z, 1, 1, 1, 1, 1, side);
          add(x, walks[w][4], z, 1, 1, 1, 1, 1, side);
          x += d[side][0] * walks[w][2], z += d[side][1] * walks[w][2];
        }
    }
    // Box corners: 92 lights at the structure's upper corners (their
    // positions do not change the cost; the box centres stand in).
    for (int i = 0; i <= 22; ++i)
      for (int k = 0; k < 4; ++k)
        add((k < 2 ? -10.0f : 10.0f), 100.0f + i, (k == 0 || k == 3 ? 10.0f : -10.0f), i % 2 ? pulse(2.0f * i) : 1,
            i % 2 ? 0 : 1, i % 2 ? 0 : 0.5f, 1, 1, i);
    for (const auto& tip : orig_crane_tip) add(tip[0], tip[1], tip[2], 1, 0, 0, pulse(23), 1, 0);
  }
  return v;
}

// The wake quads of a slot as its last draw made them.
void wake_quads(int slot, float y, std::vector<WakeQuad>& out) {
  const float L = slot == SHIP_CARR ? 75.0f : 50.0f, speed = slot == SHIP_CARR ? 15.0f : 10.0f;
  const float T = 30 * L / speed;
  const float cols[3][2] = {{1.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 1.0f}};
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < SCN_WAKE_PTS; ++j) {
      if (j == scn.e_base[slot] || !scn.connect[slot][j]) continue;
      const float* pj = scn.cp[slot][j][k];
      const float* pn = scn.cp[slot][(j + 1) % SCN_WAKE_PTS][k];
      WakeQuad     q;
      q.alpha = std::fmin(std::fmax(1 - std::sqrt(pj[6] / T), 0.0f), 1.0f);
      q.c[0]  = {cols[k][0], 0, pj[0] - pj[5], y, pj[1] - pj[4]};
      q.c[1]  = {cols[k][0], 1, pn[0] - pn[5], y, pn[1] - pn[4]};
      q.c[2]  = {cols[k][1], 1, pn[0] + pn[5], y, pn[1] + pn[4]};
      q.c[3]  = {cols[k][1], 0, pj[0] + pj[5], y, pj[1] + pj[4]};
      out.push_back(q);
    }
}

void set_scene() {
  set_planet_specs(0);
  init_lookup_tables();
  OGL_probe_capabilities();
  for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 0.8f, 0.8f, 0.8f);
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  ren.current_alpha                                         = 1.0f;
  flat_ground_lay(40, -100, 0.0f, SURFACE_WATER);
  build_DLs();
  stg.draw_boats            = 1;
  stg.draw_texlites         = 0;
  skyc.runway_lites_on_priv = 1;
  skyc.lite_rat_on_priv     = 2.0f;
  mnw.top_win               = 0;
  mnw.paused                = 0;
  mnw.prd_FM                = 0.05f;
  // Each run from the same start: no wake yet, no step taken.
  std::memset(scn.cp, 0, sizeof scn.cp);
  std::memset(scn.connect, 0, sizeof scn.connect);
  std::memset(scn.e_base, 0, sizeof scn.e_base);
  std::memset(scn.xlast, 0, sizeof scn.xlast);
  std::memset(scn.zlast, 0, sizeof scn.zlast);
  SHIPS_test_reset_statics();
  env.boat_x[SHIP_CARR] = 0, env.boat_z[SHIP_CARR] = 0, env.boat_psi[SHIP_CARR] = 0;
  env.boat_x[SHIP_FRIG] = 500, env.boat_z[SHIP_FRIG] = 300, env.boat_psi[SHIP_FRIG] = 0;
  env.boat_x[SHIP_OPLA] = -700, env.boat_z[SHIP_OPLA] = -400;
  env.boat_x[SHIP_ORIG] = 900, env.boat_z[SHIP_ORIG] = -800;
  // The camera: 2 km south of the carrier's track, 120 m up, looking north.
  const double e = std::tan(30.0 * M_PI / 180.0);
  xcam.SetupFrustum(-e, e, -e * H / W, e * H / W, 1, 40000);
  xcam.Identity();
  xcam.Rotate(5, 1, 0, 0);
  xcam.Translate(0, -120, -2000);
  glViewport(0, 0, W, H);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-e, e, -e * H / W, e * H / W, 1, 40000);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(xcam.mModelView);
  ren.view_xyz[0] = 0, ren.view_xyz[1] = 120, ren.view_xyz[2] = 2000;
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // A minute of steaming: the wakes fill; then paused.
  for (int f = 0; f < 1200; ++f) {
    mnw.real_time += mnw.prd_FM;
    mnw.totl_time += mnw.prd_FM;
    manage_ships();
  }
  mnw.paused = 1;
}

void push_ship(int i) {
  glPushMatrix();
  glTranslatef(env.boat_x[i], env.boat_y[i], env.boat_z[i]);
  glRotatef(-env.boat_psi[i], 0, 1, 0);
  glRotatef(-env.boat_the[i], -1, 0, 0);
  glRotatef(-env.boat_phi[i], 0, 0, 1);
}

void ManageShips(benchmark::State& state) {
  BenchWindow win(W, H);
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  set_scene();
  // The plain loop's arrays.
  const int                      order[4] = {SHIP_CARR, SHIP_FRIG, SHIP_OPLA, SHIP_ORIG};
  const int32_t                  lists[4] = {ren.DL_carr, ren.DL_frig, ren.DL_opla, ren.DL_orig};
  std::vector<Lite>              lites[4];
  for (int k = 0; k < 4; ++k) lites[k] = lights_of(order[k]);
  std::vector<WakeQuad> wakes[2];
  wake_quads(SHIP_CARR, env.boat_y[SHIP_CARR], wakes[0]);
  wake_quads(SHIP_FRIG, env.boat_y[SHIP_FRIG], wakes[1]);
  size_t n_lites = 0, n_quads = wakes[0].size() + wakes[1].size();
  for (auto& l : lites) n_lites += l.size();

  auto plain = [&] {
    for (int k = 0; k < 4; ++k) {
      const int i = order[k];
      if (k < 2) push_ship(i);
      else {
        glPushMatrix();
        glTranslatef(env.boat_x[i], env.boat_y[i], env.boat_z[i]);
      }
      OGL_setstate(0, 1, 2, 4, 8, 10);
      OGL_setcolorINDEX(44, 1.0f);
      glCallList((GLuint)lists[k]);
      tman.reset_bind();
      prep_lites(env.boat_x[i], env.boat_y[i], env.boat_z[i], env.boat_phi[i], env.boat_the[i], env.boat_psi[i], 0);
      for (const Lite& l : lites[k]) util_point_lite_draw(l.xyz, l.r, l.g, l.b, l.a, l.size, l.seed, LITE_CELL_GLOW, k != 0);
      util_point_lite_end();
      glPopMatrix();
    }
    for (const auto& w : wakes) {
      OGL_setstate(0, 1, 3, 5, 8, 11);
      OGL_poly_offset(1);
      tman.bind_ref(321, 0, 0);
      glBegin(GL_QUADS);
      for (const WakeQuad& q : w) {
        OGL_setcolorINDEX(0, q.alpha);
        for (const Corner& c : q.c) {
          glTexCoord2f(c.s, c.t);
          glVertex3f(c.x, c.y, c.z);
        }
      }
      glEnd();
      OGL_poly_offset(0);
    }
  };
  auto real = [] { manage_ships(); };
  glClearColor(0.02f, 0.03f, 0.08f, 1);
  bench_plain_against_real(state, plain, real, "manage_ships");
  state.counters["lights"] = (double)n_lites;
  state.counters["wake_quads"] = (double)n_quads;
}
BENCHMARK(ManageShips)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
