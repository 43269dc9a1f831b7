// The legacy ECAM as a panel with all its kinds draws it in one frame: the plain display (265) on
// the fuel page of a four-engine aircraft, the display with built-in buttons (266) on the
// failure page with its boxes outlined, the rotorcraft display (267) on its first page, the five
// page buttons (one lit) and the planet card, against a plain loop sending the same lines and
// polygons (caught once in feedback) with a state switch, bind and colour per run of one kind.
// Goal: the drawers at most 3 times the plain loop, and no allocation in their frames (the
// "allocations" counter). Each case ends in glFinish. Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "feedback_prims.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <vector>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "legacy_panel/OLD_ecam.h"
#include "legacy_panel/OLD_prims.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int LE_W = 1024, LE_H = 768;

class LegacyEcamWindow : public BenchWindow {
public:
  LegacyEcamWindow() : BenchWindow(LE_W, LE_H) {
    bench_panel_state();
    mnw.x2_pix = (float)LE_W, mnw.y2_pix = (float)LE_H;
    bench_load_pattern(OLD_SLOT_NEAR, 512, 512, "legacy-near");
    bench_load_pattern(OLD_SLOT_LIN, 512, 512, "legacy-linear");
    bench_load_pattern(278, 64, 64, "legacy-silhouette");
    clear_flt(0);  // the flight record sized, as after a load
    // A four-engine airliner in cruise (tanks, flows, weight of the kind its handbook gives).
    veh[0].num_engines = 4, veh[0].skid_EQ = 0, veh[0].hydraulic_sys = 1;
    for (int e = 0; e < 4; ++e) flt[0].engn[(size_t)e].FF_kgs = 0.8f;
    flt[0].m_fuel[0] = flt[0].m_fuel[1] = 20000, flt[0].m_fuel[2] = 8000, flt[0].m_total = 280000;
    flt[0].V_msc = 250, flt[0].psi = 75;
    con.kgstolbs = 2.20462f, con.msctokts = 1.943844f, con.rsctorpm = 9.549297f;
    ins_esys = 1, ins_emer01 = 0;
    msc.show_hotspots = 1;
    mnw.mx = mnw.my = -1000;
  }
  ~LegacyEcamWindow() { msc.show_hotspots = 0; }
  static void one(int type, float x, float y, int page) {
    set_instrument_context(1, type, 1.0f);
    ins_esys      = 1;
    mnw.win_x = x, mnw.win_y = y;
    nav.mode_ecam = page;
    if (type == 532) OLD_update_planet();
    else if (type >= 268) OLD_update_ECAM_mode();
    else OLD_update_ECAM_display();
  }
  static void frame() {
    one(265, 200, 500, 1);
    one(266, 500, 500, 4);
    one(267, 800, 500, 0);
    for (int k = 0; k < 5; ++k) one(268 + k, 300 + 30.0f * (float)k, 200, 2);
    one(532, 600, 200, 2);
    mnw.win_x = mnw.win_y = 0;
  }
};

std::vector<FeedbackPrim> le_capture() {
  std::vector<FeedbackPrim> prims;
  bench_feedback_prims(1 << 20, LegacyEcamWindow::frame, &prims);
  return prims;
}

// Runs of one kind (line, plain polygon, textured polygon), each started with its state, bind and
// colour.
void le_replay(const std::vector<FeedbackPrim>& prims) {
  int kind = -1;
  for (const FeedbackPrim& p : prims) {
    if (p.count < 2) continue;
    const int k = p.count == 2 ? 0 : (p.v[0].s != 0 || p.v[0].t != 0 ? 2 : 1);
    if (k != kind) {
      kind = k;
      OGL_setstate(1, kind == 2, 0, kind == 2 ? 5 : 4, 0, 0);
      if (kind == 2) tman.bind_ref(OLD_SLOT_NEAR, 0, 0);
      OGL_setcolorINDEX(kind == 2 ? 54 : 44, 1.0f);
    }
    glBegin(p.count == 2 ? GL_LINES : GL_POLYGON);
    for (int j = 0; j < p.count; ++j) glTexCoord2f(p.v[j].s, p.v[j].t), glVertex2f(p.v[j].x, p.v[j].y);
    glEnd();
  }
}

void BM_LegacyEcamPanel(benchmark::State& state) {
  LegacyEcamWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const bool                      plain = state.range(0) == 0;
  const std::vector<FeedbackPrim> prims = le_capture();
  for (int i = 0; i < 5; ++i) LegacyEcamWindow::frame();  // the driver's first states
  glFinish();
  const long allocs0 = bench_allocs();
  for (int i = 0; i < 100; ++i) LegacyEcamWindow::frame();
  const long allocs = bench_allocs() - allocs0;
  glFinish();
  bench_plain_against_real(state, [&prims] { le_replay(prims); }, LegacyEcamWindow::frame, "legacy ECAM panel");
  if (!plain) state.counters["allocations"] = (double)allocs;
  state.counters["primitives"] = (double)prims.size();
}
BENCHMARK(BM_LegacyEcamPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
