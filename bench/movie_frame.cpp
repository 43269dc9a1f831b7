// One recorded movie frame at 320 x 240 from a 1024 x 768 window: the
// recorder's grab before the swap and its frame after it (texture copy,
// scaled and flipped quad, read-back, byte reorder, MJPEG compression),
// against a plain loop doing the work that cannot be left out: one
// glReadPixels of 320 x 240 and one MJPEG compression of the same picture
// through the same encoder. Goal: the recorder at most 1.5x the plain loop.
// Neither adds a sample (the clock stands still), so neither writes the
// file. The counter "heap" counts the operator-new allocations of all timed
// frames (0 expected; the encoder's own buffers are made at the start).

#include <benchmark/benchmark.h>

#include "alloc_count.h"

#include <cstdio>
#include <string>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "devices/HL_MOVIE.h"
#include "offscreen_gl.h"
#include "platform/sys_movie.h"
#include "platform/sys_platform.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int MOVIE_W = 320, MOVIE_H = 240;

void MovieFrame(benchmark::State& state) {
  BenchWindow win(1024, 768);
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  OGL_probe_capabilities();
  tman.ref_dat.clear();
  tman.reset_bind();
  ren.current_alpha = 1.0f;
  MOV_test_reset();
  MOV_init();
  if (!mnw.has_QT_movie) {
    state.SkipWithError("no movie encoder");
    return;
  }
  const std::string dir = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/";
  app_path              = dir;
  mnw.movie_dx          = MOVIE_W;
  mnw.movie_dy          = MOVIE_H;
  mnw.movie_framerate   = 20.0f;
  mnw.real_time         = 0.0f;
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);

  const bool plain = state.range(0) == 0;
  if (plain) {
    const std::string path = dir + "bench_movie_plain.mov";
    if (SYS_movie_create(path.c_str()) || SYS_movie_begin(MOVIE_W, MOVIE_H) ||
        SYS_movie_encoder_open(MOVIE_W, MOVIE_H) || SYS_movie_buffers(MOVIE_W, MOVIE_H)) {
      state.SkipWithError("the encoder did not open");
      return;
    }
  } else {
    MOV_toggle();  // the start, with its second's wait, outside the timing
    if (!mnw.movie_in_prog) {
      state.SkipWithError("the recording did not start");
      return;
    }
  }
  // Frames before the timing: the GL driver compiles what the first
  // copies, quads and read-backs need (some 30,000 allocations of its own).
  for (int warm = 0; warm < 3; warm++) {
    if (plain) {
      glReadPixels(0, 0, MOVIE_W, MOVIE_H, GL_RGBA, GL_UNSIGNED_BYTE, scratch_array);
      SYS_movie_compress(scratch_array);
    } else {
      MOV_grabframe();
      MOV_addframe();
    }
    glFinish();
  }
  const long allocs0 = bench_allocs();
  for (auto _ : state) {
    if (plain) {
      glReadPixels(0, 0, MOVIE_W, MOVIE_H, GL_RGBA, GL_UNSIGNED_BYTE, scratch_array);
      SYS_movie_compress(scratch_array);
    } else {
      MOV_grabframe();
      MOV_addframe();
    }
    glFinish();
  }
  state.counters["heap"] = (double)(bench_allocs() - allocs0);
  state.SetLabel(plain ? "plain loop" : "recorder");
  if (plain) {
    SYS_movie_close();
    std::remove((dir + "bench_movie_plain.mov").c_str());
  } else {
    MOV_close();
    std::remove((dir + "Tolvik movie take-1.mov").c_str());
  }
  MOV_test_reset();
  tman.ref_dat.clear();
  app_path.clear();
}
BENCHMARK(MovieFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
