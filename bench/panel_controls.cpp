// Ten groups of five rolling drums and four clear tapes (ticks every 5
// units, numbers every 10, a 100-pixel window) through the tape primitives,
// against a plain loop drawing the same quads with the same binds: per drum
// group one bind and five textured quads, per tape one bind and the same
// tick and digit quads at the same places, each computed in the plainest
// way. Goal: the primitives at most 1.5 times the plain loop. Each case ends
// in glFinish. (That they allocate nothing is a test of test_panel.) Run
// with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "offscreen_gl.h"
#include "panel_bench.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768, GROUPS = 10, TAPES = 4;

class TapeWindow : public BenchWindow {
public:
  TapeWindow() : BenchWindow(W, H) {
    bench_panel_state();
    // Slot 0: a 60 x 140 drum strip in layer 0, a 20-high window in layer
    // 2 (not drawn: frame -1), a 64 x 32 digit strip of two rows in layer 3.
    bench_load_pattern(647, 60, 140, "tape");
    bench_load_pattern(1247, 8, 20, "tape");
    bench_load_pattern(1547, 64, 32, "tape");
    set_instrument_context(0, 515, 1.0f);
  }
};

float group_value(int g) { return 1230.4f + 97.3f * g; }
float tape_value(int t) { return 15.0f + 41.7f * t; }

// The primitives: ten drum groups and four clear tapes.
void primitives() {
  for (int g = 0; g < GROUPS; ++g) {
    mnw.win_x = 60.0f + 90.0f * g, mnw.win_y = 600.0f;
    plot_solid_0_10_vert(0, 0, group_value(g), 5, -1, 1, 0);
  }
  for (int t = 0; t < TAPES; ++t) {
    mnw.win_x = 100.0f + 200.0f * t, mnw.win_y = 300.0f;
    plot_clear_tape(20, 0, 0, 50, tape_value(t), 3, 5, 2, 2, 2.0f, 2, 2);
  }
}

// The same quads and binds, plainly: the drum values digit by digit with
// the zero carry, each drum a quad; each tape tick and digit a quad.
void plain() {
  OGL_setstate(1, 1, 3, 5, 9, 11);
  const float tw = 1.0f / 64.0f, th = 1.0f / 256.0f;  // 60 x 140 in a 64 x 256 texture
  for (int g = 0; g < GROUPS; ++g) {
    tman.bind_ref(647, 0, 0);
    OGL_setcolorINDEX(0, 1.0f);
    const double a = std::fabs((double)group_value(g));
    const long   n = std::lround(a);
    double       d[6] = {(double)(n / 100000 % 10), (double)(n / 10000 % 10), (double)(n / 1000 % 10),
                         (double)(n / 100 % 10), (double)(n / 10 % 10), 0};
    d[5] = a - 100000 * d[0] - 10000 * d[1] - 1000 * d[2] - 100 * d[3] - 10 * d[4];
    for (int i = 1; i < 6; ++i)
      if (d[i] == 0 && d[i - 1] > 0) d[i] = 10;
    const float x0 = std::round(60.0f + 90.0f * g - 30.0f), y = 600.0f;
    glBegin(GL_QUADS);
    for (int i = 0; i < 5; ++i) {
      const float c = (float)(140.0 * (d[1 + i] + 1.5) / 14.0);
      const float x1 = x0 + 12 * i, x2 = x1 + 12;
      glTexCoord2f(12 * i * tw, (c - 9) * th), glVertex2f(x1, y - 9);
      glTexCoord2f(12 * i * tw, (c + 9) * th), glVertex2f(x1, y + 9);
      glTexCoord2f((12 * i + 12) * tw, (c + 9) * th), glVertex2f(x2, y + 9);
      glTexCoord2f((12 * i + 12) * tw, (c - 9) * th), glVertex2f(x2, y - 9);
    }
    glEnd();
  }
  for (int t = 0; t < TAPES; ++t) {
    const float wx = 100.0f + 200.0f * t, wy = 300.0f, value = tape_value(t);
    OGL_scissors(-100, -49, 200, 98);
    tman.bind_ref(1547, 0, 0);
    OGL_setcolorINDEX(43, 1.0f);
    glBegin(GL_QUADS);
    const float first = 5 * std::round((value - 31) / 5), last = 5 * std::round((value + 31) / 5);
    for (float v = first; v <= last + 0.001f; v += 5) {
      const float p = wy + (v - value) * 2;
      auto cell = [&](float x, float y, int k, int row) {
        const float s0 = k / 16.0f, s1 = (k + 1) / 16.0f, t0 = row * 0.5f, t1 = t0 + 0.5f;
        glTexCoord2f(s0, t0), glVertex2f(x, y - 6);
        glTexCoord2f(s0, t1), glVertex2f(x, y + 10);
        glTexCoord2f(s1, t1), glVertex2f(x + 4, y + 10);
        glTexCoord2f(s1, t0), glVertex2f(x + 4, y - 6);
      };
      const long k = std::lround(std::fabs(v));
      cell(wx, p, 15, k % 2 == 0 ? 0 : 1);
      if (k % 2 != 0) continue;
      float x = wx + 20 - 4;
      for (long pk = 100000, r = 5; r >= 1; pk /= 10, --r) {
        if (k >= pk) cell(x, p, (int)(k / pk % 10), (int)r);
        if (3 > r) x += 4;
      }
      cell(x, p, (int)(k % 10), 0);
    }
    glEnd();
    OGL_scissors_end();
  }
}

void BM_Tapes(benchmark::State& state) {
  TapeWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  bench_plain_against_real(state, plain, [] { primitives(); }, "primitives");
}
BENCHMARK(BM_Tapes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
