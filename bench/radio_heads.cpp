// One frame of the 31 radio heads (types 173 to 203, one slot each, powered,
// every receiver on, the mouse away) against a plain loop emitting the same
// quads: the quads the heads drew, captured once through OpenGL's feedback
// mode, replayed with one state switch, bind and colour per quad (the heads
// bind once per picture and once per readout, so the loop binds at least as
// often). Each run ends in glFinish. Goal: the heads at most 2 times the
// plain loop. Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "feedback_prims.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "panel/p_update.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768, FIRST = 173, LAST = 203, SLOTS = LAST - FIRST + 1;

// One polygon as the feedback gave it (a quad, or one of the two triangles
// the renderer may split it into), with the digit strip of its slot.
struct Poly {
  int          layer_ref;
  FeedbackPrim prim;
};

class RadioWindow : public BenchWindow {
public:
  RadioWindow() : BenchWindow(W, H) {
    bench_panel_state();
    mnw.mx = mnw.my = -1000.0f;
    mnw.x2_pix = (float)W, mnw.y2_pix = (float)H;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    for (int i = 0; i < 6; i++) {
      nav.Nfreq[i] = nav.NfreqSTDBY[i] = 11170;
      nav.Cfreq[i] = nav.CfreqSTDBY[i] = 12100;
      nav.nav_power[i] = nav.com_power[i] = 1;
      nav.has_dme[i]     = 1;
      nav.dme_dist_nm[i] = 12.3f;
    }
    nav.transponder = 1200;
    nav.DME_mode    = 1;
    nav.OM_lit = nav.MM_lit = nav.IM_lit = 1;
    stg.tran_mode  = 1;
    stg.tran_alpha = 1.0f;
    // Overlay strips of the heads' sizes: 22 frames of 16 x 16 in layer 0,
    // lamps in 1, a 96 x 50 digit strip in layer 3.
    for (int s = 0; s < SLOTS; ++s) {
      bench_load_pattern(647 + s, 352, 16, "radio");
      bench_load_pattern(947 + s, 48, 16, "radio");
      bench_load_pattern(1247 + s, 16, 16, "radio");
      bench_load_pattern(1547 + s, 96, 50, "radio");
    }
  }
  // The instrument context of slot s as the pass sets it.
  static void context(int s) {
    set_instrument_context(s, FIRST + s, 0.75f);
    ins_avio = 1;
    mnw.win_x = 80.0f + 130.0f * (s % 7);
    mnw.win_y = 100.0f + 110.0f * (s / 7);
  }
  static void heads() {
    for (int s = 0; s < SLOTS; ++s) {
      context(s);
      PANEL_dispatch(FIRST + s);
    }
  }
};

// The quads of one frame of the heads, in drawing order, each with the
// digit strip of its slot to bind.
std::vector<Poly> capture() {
  std::vector<Poly> quads;
  for (int s = 0; s < SLOTS; ++s) {
    std::vector<FeedbackPrim> prims;
    bench_feedback_prims(1 << 20, [s] {
      RadioWindow::context(s);
      PANEL_dispatch(FIRST + s);
    }, &prims);
    for (const FeedbackPrim& p : prims)
      if (p.count >= 3) quads.push_back({1547 + s, p});  // the heads draw quads only
  }
  return quads;
}

void BM_RadioHeads(benchmark::State& state) {
  RadioWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const bool              plain = state.range(0) == 0;
  const std::vector<Poly> quads = plain ? capture() : std::vector<Poly>{};
  OGL_setstate(1, 1, 3, 5, 9, 11);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    if (plain) {
      // One switch, bind and colour per quad (per pair of triangles).
      int triangles = 0;
      for (const Poly& q : quads) {
        const FeedbackPrim& p = q.prim;
        if (p.count == 4 || triangles++ % 2 == 0) {
          OGL_setstate(1, 1, 3, 5, 9, 11);
          tman.bind_ref(q.layer_ref, 0, 0);
          OGL_setcolorINDEX(43, 1.0f);
        }
        glBegin(GL_POLYGON);
        for (int j = 0; j < p.count; ++j) glTexCoord2f(p.v[j].s, p.v[j].t), glVertex2f(p.v[j].x, p.v[j].y);
        glEnd();
      }
    } else {
      RadioWindow::heads();
    }
    glFinish();
  }
  if (plain) state.counters["polygons"] = (double)quads.size();
  state.SetLabel(plain ? "plain loop" : "radio heads");
}
BENCHMARK(BM_RadioHeads)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
