// One step of 10,000 smoke puffs (plot_puffs: fade, drift, damping, growth,
// the view test and one textured quad each in one GL_QUADS batch) against
// drawing the same 10,000 quads, already placed, from flat arrays of
// corners, texture coordinates and colours in the same state, at 1024 x 768,
// each after a clear and ending in glFinish. Goal: plot_puffs at most 1.3x
// the flat loop. Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "offscreen_gl.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "flightmodel/wind.h"
#include "platform/sys_window.h"
#include "render/HLCamera.h"
#include "render/puffs.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768;
constexpr int PUFFS = 10000;

class PuffWindow : public BenchWindow {
public:
  PuffWindow() : BenchWindow(W, H) {
    con.planet_rad = 6378145.0f;
    OGL_probe_capabilities();
    mnw.xy_scale_now = mnw.xy_scale_coc = 1.0f;
    set_pix_specs(0);
    for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 0.5f, 0.5f, 0.5f);
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
    ren.current_alpha = 1.0f;
    ren.FOV           = 60;
    ren.cos_final_psi = ren.cos_final_the = 1;
    mnw.prd_FM        = 1.0f / 60.0f;
    for (int a = 0; a <= 360; ++a) lookup_sin[a] = (float)std::sin(a * M_PI / 180), lookup_cos[a] = (float)std::cos(a * M_PI / 180);
    // A 64 x 64 soft disc, the size class of the kit's smoke image.
    scratch_dx = scratch_dy = 64;
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) {
        const float r = std::hypot(x - 31.5f, y - 31.5f) / 32;
        uint8_t*    p = scratch_array + (y * 64 + x) * 4;
        p[0] = p[1] = p[2] = 140;
        p[3]               = (uint8_t)(r < 1 ? 255 * (1 - r) : 0);
      }
    tman.load_texture(1, TEX_LOAD_TEXTURE, PUFF_TEX_SLOT, TEX_FORMAT_RGBA | TEX_MIPMAP, "scratch_array-bench_puff");
    const float e = std::tan(0.5f * ren.FOV * (float)(M_PI / 180.0));
    mnw.x1_rat = -e, mnw.x2_rat = e, mnw.y1_rat = -e * H / W, mnw.y2_rat = e * H / W;
    OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix, 1.0f,
                 50000.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(xcam.mModelView);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 20000);
    glFogf(GL_FOG_END, 40000);
  }
};

void clear() {
  glClearColor(0.45f, 0.6f, 0.8f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// 10,000 puffs of the usual codes in a block 600 m wide, 300 m high and
// 1 km deep ahead of the eye, drifting away from it with a 2 m/s wind from
// the south, so they stay in view however long the run; the floor far
// below, so none lands; an alpha that outlives any run.
void fill_puffs() {
  wind.final_X_msc = wind.final_Y_msc = 0;
  wind.final_Z_msc    = -2;
  flt[0].terrain_y_cg = -10000;
  puff.vec_puf.clear();
  for (int i = 0; i < PUFFS; ++i)
    puff.spawn_puff(-300.0f + (float)(i % 100) * 6, -150.0f + (float)(i / 100 % 10) * 30,
                    -500.0f - (float)(i / 1000) * 100, 0.5f, 0.5f, 0.5f, 3, 16 + i % 13, 400);
}

void BM_PlotPuffs(benchmark::State& state) {
  PuffWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  fill_puffs();
  for (auto _ : state) {
    clear();
    puff.plot_puffs();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * PUFFS);
}
BENCHMARK(BM_PlotPuffs)->Unit(benchmark::kMicrosecond);

// The same quads, placed once, from flat arrays: per quad one colour, four
// texture coordinates and four corners, in the same state and texture.
void BM_FlatQuads(benchmark::State& state) {
  PuffWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  fill_puffs();
  std::vector<float> xyz, st, rgba;
  const float        uv[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  const float        tc[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const vec_puf_struct& p : puff.vec_puf) {
    float c[4];
    OGL_colorINDEX_rgba(p.s_color, 1.0f, c);
    rgba.insert(rgba.end(), c, c + 4);
    for (int k = 0; k < 4; ++k) {
      xyz.insert(xyz.end(), {p.s_x + uv[k][0] * p.s_size, p.s_y + uv[k][1] * p.s_size, p.s_z});
      st.insert(st.end(), tc[k], tc[k] + 2);
    }
  }
  for (auto _ : state) {
    clear();
    OGL_setstate(0, 1, 3, 5, 8, 11);
    OGL_setcolorINDEX(44, 1.0f);
    tman.bind_ref(PUFF_TEX_SLOT, 0, 0);
    glBegin(GL_QUADS);
    for (int q = 0; q < PUFFS; ++q) {
      glColor4fv(&rgba[(size_t)q * 4]);
      for (int k = 0; k < 4; ++k) {
        glTexCoord2fv(&st[((size_t)q * 4 + k) * 2]);
        glVertex3fv(&xyz[((size_t)q * 4 + k) * 3]);
      }
    }
    glEnd();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * PUFFS);
}
BENCHMARK(BM_FlatQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
