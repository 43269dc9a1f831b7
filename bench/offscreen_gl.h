// offscreen_gl.h -- the small offscreen window and GL context the loading
// benchmarks draw into: the program's window class, the GL entry points,
// the texture units and anisotropy the texture manager asks of the context,
// tight pixel rows.
#pragma once

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>

#include "core/hl_types.h"
#include "platform/sys_gl.h"
#include "platform/sys_window.h"

// False (the benchmark skipped with the reason) when no window opens.
inline bool bench_offscreen_gl(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SYS_register_window_class("Kavrel", SYS_def_window_proc);
  if (!SYS_create_window("Kavrel", 64, 64, 32)) {
    state.SkipWithError("no offscreen window");
    return false;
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
