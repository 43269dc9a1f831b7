// The weather radar picture, the planet seen from orbit and the rendering
// statistics, each against the plainest code doing the same work:
//   RadarUpdate/0   the 65,536 texels written from a flat array of the
//                   same densities in texel order, each turned into its
//                   level (the same steps and clamp) and colour, and one
//                   upload of slot 351 as the radar makes it
//   RadarUpdate/1   radar_update from the density grid at the primary
//                   layer's level. Goal: at most 2x /0.
//   ManagePlanet/0  the two display lists called directly, in the state
//                   the planet sets (fog, one texture unit, light 0, no
//                   blending or depth)
//   ManagePlanet/1  OGL_manage_planet with nothing changed: the region's
//                   tiles from the build's app folder (nine 256 x 256
//                   tiles, the globe halves), 400 km over the demo region.
//                   Goal: at most 1.2x /0.
// The statistics' allocation count is bench/ren_stats.cpp's: counting the
// heap takes a program of its own.
// Each drawing iteration clears the frame first and ends in glFinish. Run
// with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "bench_app_dir.h"
#include "offscreen_gl.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_ren.h"
#include "render/1_planet.h"
#include "render/clouds.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768;

class RadarPlanetWindow : public BenchWindow {
public:
  RadarPlanetWindow() : BenchWindow(W, H) {
    if (!ok()) return;
    OGL_probe_capabilities();
    mnw.xy_scale_now = 1.0f;
    mnw.tex_res      = 5;
    set_pix_specs(0);
    for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 1.0f, 1.0f, 1.0f);
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
    ren.current_alpha = 1.0f;
    app_path          = std::string(KAVREL_BENCH_APP_DIR) + "/";
    bmp_path          = app_path + "Resources:bitmaps:";
  }
};

// [Radar] the grid's level 12 (a base at 2000 m, puffs of 500 m) filled
// with densities of every level in bands.
void radar_grid(std::vector<float>& flat) {
  clou.all_bucs_dh = clou.cld_buc_dh = 12192.0f;
  clou.act_puf_rad                   = 500.0f;
  atm.base_h_MSL[0]                  = 2000.0f;
  atm.prim_layer                     = 0;
  flat.assign(256 * 256, 0.0f);
  for (int i = 0; i < 256; i++)
    for (int k = 0; k < 256; k++) {
      const float rho                   = (float)((i + k) % 100) / 100.0f;
      clou_class::parcel_rho[i][12][k] = rho;
      flat[(size_t)k * 256 + i]         = rho;
    }
}

void RadarUpdate(benchmark::State& state) {
  RadarPlanetWindow win;
  if (!win.ok()) return state.SkipWithError("no window");
  std::vector<float> flat;
  radar_grid(flat);
  static const uint8_t col[5][4] = {{0, 0, 0, 0}, {0, 229, 0, 255}, {0, 127, 0, 255}, {255, 255, 0, 255}, {255, 0, 0, 255}};
  const bool plain = state.range(0) == 0;
  for (auto _ : state) {
    if (plain) {
      for (size_t n = 0; n < flat.size(); n++) {
        const float    v = (flat[n] - 0.25f) * 6.6666665f;
        const int      l = v > 0.0f ? (v >= 4.0f ? 4 : (int)v) : 0;
        const uint8_t* c = col[l];
        uint8_t*       p = scratch_array + n * 4;
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = c[3];
      }
      tex_scratch_written(flat.size() * 4);
      scratch_dx = scratch_dy = 256;
      tman.load_texture(1, TEX_LOAD_TEXTURE, CLOU_RADAR_SLOT, TEX_FORMAT_RGBA, "scratch_array-t_radar_texture");
    } else {
      clou.radar_update();
    }
    glFinish();
  }
  state.SetLabel(plain ? "flat array and upload" : "radar_update");
  CLOU_reset_all();
}
BENCHMARK(RadarUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// [Planet] 400 km straight over the demo region at noon light.
void look_down() {
  double e[3], c[3], n[3];
  xdob_xyz_with_latlonel(&e[0], &e[1], &e[2], 34.5, -117.5, 400000.0);
  xdob_xyz_with_latlonel(&c[0], &c[1], &c[2], 34.5, -117.5, 0.0);
  xdob_xyz_with_latlonel(&n[0], &n[1], &n[2], 34.51, -117.5, 0.0);
  glViewport(0, 0, W, H);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, (double)W / H, 1000.0, 3.0e7);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(e[0], e[1], e[2], c[0], c[1], c[2], n[0] - c[0], n[1] - c[1], n[2] - c[2]);
  const GLfloat up[4] = {(GLfloat)(e[0] - c[0]), (GLfloat)(e[1] - c[1]), (GLfloat)(e[2] - c[2]), 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, up);
  glFogf(GL_FOG_START, 400000.0f);
  glFogf(GL_FOG_END, 2.3e6f);
}

void ManagePlanet(benchmark::State& state) {
  RadarPlanetWindow win;
  if (!win.ok()) return state.SkipWithError("no window");
  con.planet_rad = 6378145.0f;
  env.planet = 0, env.lat_sou = 34.0f, env.lon_wes = -118.0f;
  stg.draw_planet = 1;
  atm.vis_ground  = 46300.0f;
  skyc.far_fog    = 2.3e6f;
  tman.load_texture(1, TEX_LOAD_TEXTURE, 305, TEX_FORMAT_RGB, "earth1.png");
  tman.load_texture(1, TEX_LOAD_TEXTURE, 306, TEX_FORMAT_RGB, "earth2.png");
  PLANET_forget_run();
  look_down();
  OGL_manage_planet();  // builds both lists and loads the tiles
  int32_t  tiles[3][3];
  uint32_t lo, hi;
  PLANET_test_state(tiles, &lo, &hi);
  int loaded = 0;
  for (auto& col : tiles)
    for (int32_t s : col) loaded += s != 0;
  if (loaded != 9) return state.SkipWithError("the app folder lacks the orbit tiles");
  const bool plain  = state.range(0) == 0;
  const long lists0 = OGL_lists_compiled();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    if (plain) {
      OGL_setstate(0, 1, 2, 4, 9, 11);
      OGL_setcolorINDEX(44, 1.0f);
      glCallList(lo);
      glCallList(hi);
      tman.reset_bind();
    } else {
      OGL_manage_planet();
    }
    glFinish();
  }
  state.counters["lists_built"] = (double)(OGL_lists_compiled() - lists0);
  state.SetLabel(plain ? "two lists called" : "OGL_manage_planet");
  PLANET_forget_run();
}
BENCHMARK(ManagePlanet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
