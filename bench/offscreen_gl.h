// offscreen_gl.h -- the offscreen windows and GL contexts the benchmarks
// draw into: a small one for the loading benchmarks (the program's window
// class, the GL entry points, the texture units and anisotropy the texture
// manager asks of the context, tight pixel rows), and a full-size one made
// the program's main window for the drawing benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "platform/sys_gl.h"
#include "platform/sys_window.h"

// The platform layer opens one window a process, and bench_all runs many
// families in one process. A window an earlier family left (a loading
// benchmark's, or one opened beside the shared helpers) is closed, with its
// window class, for the next family that needs a window of its own; the
// program's, once a benchmark started the program (program_start.h), stays
// until the run ends, and only the loading benchmarks share it.
inline bool& bench_program_holds_window() {
  static bool held = false;
  return held;
}

// True when the window is free for 'who'; else says on the standard error
// which families to run apart.
inline bool bench_free_window(const char* who) {
  if (SYS_main_window() && !bench_program_holds_window()) {
    SYS_destroy_window(SYS_main_window());
    SYS_unregister_window_class();
  }
  if (!SYS_main_window()) return true;
  std::fprintf(stderr,
               "%s: a benchmark that starts the whole program ran earlier in this process and holds its one "
               "window; run the drawing benchmarks and the program's apart, one family at a time "
               "(--benchmark_filter)\n",
               who);
  return false;
}

// False (the benchmark skipped with the reason) when no window opens.
inline bool bench_offscreen_gl(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The platform layer opens one window. In bench_all another benchmark's
  // set-up may hold it for the rest of the run: the loading benchmarks then
  // load into its context, which is as good as their own.
  if (!SYS_main_window()) {
    SYS_register_window_class("Kavrel", SYS_def_window_proc);
    if (!SYS_create_window("Kavrel", 64, 64, 32)) {
      state.SkipWithError("no offscreen window");
      return false;
    }
  }
  SYS_gl_load_entries();
  tex_clamp_avail = 1;
  GLint units     = 0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
  ren.num_tex_units = units;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &ren.max_iso);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  return true;
}

// A w x h offscreen window made the program's main window, with the unit
// factors set; the window and the video go with it. Drawing benchmarks
// derive their own set-up from it.
class BenchWindow {
public:
  BenchWindow(int w, int h) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!bench_free_window("BenchWindow")) return;
    SYS_register_window_class("Kavrel", SYS_def_window_proc);
    window_       = SYS_create_window("Kavrel", w, h, 32);
    mnw.window    = window_;
    mnw.x_res_now = w;
    mnw.y_res_now = h;
    set_unit_factors();
  }
  ~BenchWindow() {
    // Not opened: the window held is the program's, which stays.
    if (!window_) return;
    SYS_destroy_window(window_);
    SYS_unregister_window_class();
    SYS_video_shutdown();
    mnw.window = nullptr;
  }
  BenchWindow(const BenchWindow&)            = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;
  bool ok() const { return window_ != nullptr; }

private:
  HWND__* window_ = nullptr;
};

// The timed loop of a drawing benchmark on an open window: the plain loop
// 'plain' when state.range(0) is 0, else the code measured, 'real'; each
// iteration clears the colour buffer first and ends in glFinish, so that
// both hold their rasterizing. The label says which ran.
template <class Plain, class Real>
void bench_plain_against_real(benchmark::State& state, Plain plain, Real real, const char* real_label) {
  const bool plain_loop = state.range(0) == 0;
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    if (plain_loop)
      plain();
    else
      real();
    glFinish();
  }
  state.SetLabel(plain_loop ? "plain loop" : real_label);
}
