// One world frame with the stand-in passes at 1024 x 768 (the sky dome in
// place of the clear, the skirt, light and fog, the 2-D part) against the
// plainest frame that fills the same window: glClear of colour and depth
// plus one full-window textured quad. Goal: the frame at most twice the
// baseline. Each iteration ends in glFinish, so the drawing is counted.
// Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "app_copy.h"
#include "offscreen_gl.h"

#include <cstdlib>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "platform/sys_gl.h"
#include "platform/sys_window.h"
#include "render/2_plot_frame.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768;

// An offscreen window of 1024 x 768 with the program's drawing state and the
// records a frame reads while flying; the stand-in sky builds its texture.
class FrameWindow : public BenchWindow {
public:
  FrameWindow() : BenchWindow(W, H) {
    con.planet_rad = 6378145.0f;  // the program's Earth radius
    OGL_probe_capabilities();
    set_pix_specs(0);
    OGL_assigncolor(44, 1, 1, 1);
    ren.FOV           = 60.0f;
    ren.current_alpha = 1.0f;
    ren.wpn_to_track  = -1;
    ren.view_type_act = 1526;  // inside, no panel image
    atm.vis_sky = atm.vis_ground = 40000.0f;
    mnw.prd_FM                   = 1.0f / 60.0f;
    flt[0].dob_y                 = 300.0;
    flt[0].the                   = 5.0f;
    // The frame's cloud update loads the cloud images.
    app_path = bench_app_folder();
    bmp_path = app_path + "Resources:bitmaps:";
    WORLD_scene_all_cases();  // builds the sky texture
  }
};

void BM_WorldFrameWithStandIns(benchmark::State& state) {
  FrameWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  WORLD_pass_times_reset();
  for (auto _ : state) {
    WORLD_scene_all_cases();
    glFinish();
  }
  const double n        = (double)WORLD_pass_times.frames;
  state.counters["sky_us"] = 1e6 * WORLD_pass_times.sky_sec / n;
  state.counters["panel_us"] = 1e6 * WORLD_pass_times.panel_sec / n;
}
BENCHMARK(BM_WorldFrameWithStandIns)->Unit(benchmark::kMicrosecond);

// The baseline: a clear of colour and depth, then one textured quad over
// the whole window (the sky's own texture, slot 353).
void BM_ClearAndOneTexturedQuad(benchmark::State& state) {
  FrameWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  glViewport(0, 0, W, H);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, W, 0, H, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  OGL_setstate(1, 1, 3, 4, 9, 11);
  glDisable(GL_CULL_FACE);
  tman.bind_ref(353, 0, 0);
  for (auto _ : state) {
    glClearColor(0.45f, 0.6f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(W, 0);
    glTexCoord2f(1, 1);
    glVertex2f(W, H);
    glTexCoord2f(0, 1);
    glVertex2f(0, H);
    glEnd();
    glFinish();
  }
}
BENCHMARK(BM_ClearAndOneTexturedQuad)->Unit(benchmark::kMicrosecond);

}  // namespace
