// The legacy panel primitives against plain loops doing the same work.
// - A 40-character text in the legacy font 101 against the interface's
//   own string drawer (OGL_string, font 101) with the same text: the same
//   state switch, colour, bind and one quad a glyph. Goal: at most 1.5
//   times.
// - The airspeed tape (see-through tape at 123.4, 38 ticks and 8 labels)
//   against a loop that switches the same state, binds the same sheet and
//   emits the quads the tape drew (captured once through feedback mode) in
//   one batch. Goal: at most 2 times.
// Each run clears and ends in glFinish. Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "feedback_prims.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "legacy_panel/OLD_prims.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768;
constexpr char TEXT40[] = "GEAR DOWN 3 GREEN FLAPS 15 TRIM 25 UP OK";
static_assert(sizeof(TEXT40) - 1 == 40, "forty characters");

class LegacyWindow : public BenchWindow {
public:
  LegacyWindow() : BenchWindow(W, H) {
    bench_panel_state();
    mnw.x2_pix = (float)W, mnw.y2_pix = (float)H;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    bench_load_pattern(329, 512, 512, "interface");
    bench_load_pattern(355, 512, 512, "legacy");
    ins_type = -1, ins_size = 1.0f;
    mnw.win_x = 512.0f, mnw.win_y = 384.0f;
  }
};

void BM_LegacyString(benchmark::State& state) {
  LegacyWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const auto plain = [] { OGL_string(0, -120, 0, TEXT40, 10000, FONT_MONO6); };
  const auto real  = [] { OLD_OGL_string(0, -120, 0, TEXT40, 10000, 101); };
  bench_plain_against_real(state, plain, real, "legacy string");
}
BENCHMARK(BM_LegacyString)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void airspeed_tape() { OLD_plot_clear_tape(0, 1, -13, 9, 0, 58, -999, 123.4f, 2, 10, 2, 1, 0, 110); }

void BM_LegacyClearTape(benchmark::State& state) {
  LegacyWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  std::vector<FeedbackPrim> prims;
  if (state.range(0) == 0) bench_feedback_prims(1 << 18, airspeed_tape, &prims);
  const auto plain = [&] {
    // The tape's clip, state, colour and bind, its quads in one batch, and
    // its index line.
    OGL_scissors(9 - 100, -58, 200, 116);
    OGL_setstate(1, 1, 0, 5, 0, 0);
    OGL_setcolorINDEX(0, 1.0f);
    tman.bind_ref(355, 0, 0);
    // The driver hands quads back whole or as two triangles.
    glBegin(GL_QUADS);
    for (const FeedbackPrim& p : prims)
      if (p.count == 4)
        for (int j = 0; j < 4; ++j) glTexCoord2f(p.v[j].s, p.v[j].t), glVertex2f(p.v[j].x, p.v[j].y);
    glEnd();
    glBegin(GL_TRIANGLES);
    for (const FeedbackPrim& p : prims)
      if (p.count == 3)
        for (int j = 0; j < 3; ++j) glTexCoord2f(p.v[j].s, p.v[j].t), glVertex2f(p.v[j].x, p.v[j].y);
    glEnd();
    OGL_scissors_end();
    OGL_line(1, 1.0f, -12, 0, 12, 0);
  };
  bench_plain_against_real(state, plain, airspeed_tape, "legacy clear tape");
  if (state.range(0) == 0) state.counters["primitives"] = (double)prims.size();
}
BENCHMARK(BM_LegacyClearTape)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
