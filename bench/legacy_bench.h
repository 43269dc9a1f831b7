// legacy_bench.h -- the plain loop of the legacy panel benchmarks that replay
// what the legacy drawers sent: the polygons (textured from the linear
// sheet or not) and lines of one frame, caught once in feedback, replayed
// with a state switch, bind and colour per run of one kind.
// Reads: the GL in feedback mode while the frame runs. Writes: nothing of the
// program's state.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "panel_bench.h"

#include "legacy_panel/OLD_prims.h"

// One primitive of a legacy frame and its kind: 0 an untextured polygon, 1 a
// textured one, 2 a line.
struct LegacyPrim {
  int          kind;
  FeedbackPrim prim;
};

// The primitives one run of 'frame' sends, in order (points left out).
template <class Frame>
std::vector<LegacyPrim> bench_capture_legacy_prims(Frame frame) {
  std::vector<FeedbackPrim> prims;
  bench_feedback_prims(1 << 22, frame, &prims);
  std::vector<LegacyPrim> out;
  for (const FeedbackPrim& p : prims)
    if (p.count >= 2) out.push_back({p.count == 2 ? 2 : (p.v[0].s != 0 || p.v[0].t != 0 ? 1 : 0), p});
  return out;
}

// Runs of one kind, each started with its state, bind and colour, each
// primitive sent alone.
inline void bench_replay_legacy_prims(const std::vector<LegacyPrim>& prims) {
  int kind = -1;
  for (const LegacyPrim& q : prims) {
    if (q.kind != kind) {
      kind = q.kind;
      OGL_setstate(1, kind == 1, 0, kind == 1 ? 5 : 4, 0, 0);
      if (kind == 1) tman.bind_ref(OLD_SLOT_LIN, 0, 0);
      OGL_setcolorINDEX(kind == 1 ? 0 : 61, 1.0f);
    }
    glBegin(kind == 2 ? GL_LINES : GL_POLYGON);
    for (int j = 0; j < q.prim.count; ++j) {
      glTexCoord2f(q.prim.v[j].s, q.prim.v[j].t);
      glVertex2f(q.prim.v[j].x, q.prim.v[j].y);
    }
    glEnd();
  }
}

// The body of a legacy panel benchmark with the arguments 0 and 1: in
// Window's offscreen window, 0 replays Window::frame's primitives with the
// plain loop above, 1 draws Window::frame itself ('what').
template <class Window>
void bench_legacy_replay_against_real(benchmark::State& state, const char* what) {
  Window win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const std::vector<LegacyPrim> prims = bench_capture_legacy_prims(Window::frame);
  for (int i = 0; i < 5; ++i) Window::frame();  // the driver's first states
  glFinish();
  bench_plain_against_real(state, [&prims] { bench_replay_legacy_prims(prims); }, Window::frame, what);
  state.counters["primitives"] = (double)prims.size();
}
