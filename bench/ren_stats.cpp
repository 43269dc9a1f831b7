// The rendering statistics over the overlay's canvas, 37 boxes with their
// labels and values: the time of one call and the heap allocations of the
// timed loop, counter "allocations" (goal: 0; the statistics format into
// stack buffers). Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "bench_app_dir.h"
#include "offscreen_gl.h"

#include <string>

#include "core/hl_types.h"
#include "core/hl_types_ren.h"
#include "render/ren_stats.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768;

// [Statistics] over the overlay's canvas.
void RenStats(benchmark::State& state) {
  BenchWindow win(W, H);
  if (!win.ok()) return state.SkipWithError("no window");
  OGL_probe_capabilities();
  mnw.xy_scale_now = 1.0f;
  mnw.tex_res      = 5;
  set_pix_specs(0);
  for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 1.0f, 1.0f, 1.0f);
  ren.current_alpha = 1.0f;
  app_path          = std::string(KAVREL_BENCH_APP_DIR) + "/";
  bmp_path          = app_path + "Resources:bitmaps:";
  tman.load_texture(1, TEX_LOAD_TEXTURE, 329, TEX_FORMAT_RGBA, "interface.png");
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  mnw.prd_FM = 0.02f;
  ren.num_ins_finds = 120, ren.num_fas_finds = 30, ren.num_slo_finds = 2, ren.num_patches_test = 400;
  for (int i = 0; i < 30; i++) show_ren_stats();  // the driver grows its buffers over the first calls
  const long allocs0 = bench_allocs();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    show_ren_stats();
    glFinish();
  }
  state.counters["allocations"] = (double)(bench_allocs() - allocs0);
}
BENCHMARK(RenStats)->Unit(benchmark::kMicrosecond);

}  // namespace
