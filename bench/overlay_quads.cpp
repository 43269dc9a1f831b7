// The overlay's and the windshield's full-window quads at 1024 x 768, each
// after a clear of colour and depth and ending in glFinish, against the same
// clear with one plain untextured quad: sunglasses tint, night-vision static,
// fade, glare and ice. Goal: each at most twice the plain quad. The share
// of the overlay in a whole frame is in bench_frame_rate's pass times.
// Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "offscreen_gl.h"

#include <cstdlib>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "platform/sys_window.h"
#include "render/0_plot_utils.h"
#include "render/2_plot_frame.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768;

// A 64 x 64 image of a grey noise into 'slot' (the overlays' images are
// that size class; the content does not change the cost).
void load_noise(int slot) {
  scratch_dx = scratch_dy = 64;
  for (int i = 0; i < 64 * 64; i++)
    for (int c = 0; c < 4; c++) scratch_array[i * 4 + c] = (uint8_t)(c == 3 ? 200 : (i * 37 + c * 11) & 255);
  tman.load_texture(1, -100, slot, 1, "scratch_array-noise-" + std::to_string(slot));
}

class QuadWindow : public BenchWindow {
public:
  QuadWindow() : BenchWindow(W, H) {
    con.planet_rad = 6378145.0f;
    OGL_probe_capabilities();
    mnw.xy_scale_now = mnw.xy_scale_coc = 1.0f;
    set_pix_specs(0);
    for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 1, 1, 1);
    ren.current_alpha = 1.0f;
    ren.wpn_to_track  = -1;
    ren.view_type_act = 1526;
    atm.vis_sky = atm.vis_ground = 40000.0f;
    mnw.prd_FM                   = 1.0f / 60.0f;
    mnw.has_joy                  = 1;
    stg.draw_gload               = 1;
    flt[0].dob_y                 = 300.0;
    for (int s : {324, 325, 327}) load_noise(s);
  }
};

void clear() {
  glClearColor(0.45f, 0.6f, 0.8f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

enum Kind { PLAIN, TINT, STATIC, FADE, GLARE, ICE };

void BM_FullWindowQuad(benchmark::State& state) {
  QuadWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const Kind k = (Kind)state.range(0);
  ren.sunglasses_on   = k == TINT;
  ren.night_vision_on = k == STATIC;
  flt[0].g_nrml       = k == FADE ? 12.0f : 1.0f;
  ren.glare_rat       = k == GLARE ? 0.5f : 0.0f;
  for (auto _ : state) {
    clear();
    switch (k) {
      case PLAIN: OGL_fillrect(0, 0.5f, 0, 0, W, H); break;
      case TINT:
      case STATIC:
      case FADE: WORLD_scene_2d_overlay(); break;
      case GLARE: OGL_windshield_effects(0, 0); break;
      case ICE: OGL_windshield_effects(0, 0.5f); break;
    }
    glFinish();
  }
  static const char* names[] = {"plain", "tint", "static", "fade", "glare", "ice"};
  state.SetLabel(names[k]);
}
BENCHMARK(BM_FullWindowQuad)->DenseRange(PLAIN, ICE)->Unit(benchmark::kMicrosecond);

}  // namespace
