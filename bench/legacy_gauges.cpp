// An adaptive legacy airspeed dial on an aircraft without its own forward
// panel image: the unit patch, the six limit arcs, the drawn scale (37
// ticks, 10 labels) and the two needles, through OLD_update_eng_asi, against
// a plain loop sending the same polygons (caught once in feedback) with a
// state switch, bind and colour per run of one sheet. Goal: the gauge at
// most 3 times the plain loop, and no allocation in its timed loop (the
// "allocations" counter). Each case ends in glFinish. Run with
// SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "legacy_panel/OLD_eng_asi.h"
#include "legacy_panel/OLD_prims.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int   LG_W = 1024, LG_H = 768;
constexpr float LG_X = 400, LG_Y = 380;

class LegacyAsiWindow : public BenchWindow {
public:
  LegacyAsiWindow() : BenchWindow(LG_W, LG_H) {
    bench_panel_state();
    mnw.x2_pix = (float)LG_W, mnw.y2_pix = (float)LG_H;
    bench_load_pattern(OLD_SLOT_NEAR, 512, 512, "legacy-near");
    bench_load_pattern(OLD_SLOT_LIN, 512, 512, "legacy-linear");
    // A light single: the arcs and scale of a trainer's handbook speeds.
    veh[0].Vso_kts = 48, veh[0].Vs_kts = 55, veh[0].Vfe_kts = 85, veh[0].Vno_kts = 128, veh[0].Vne_kts = 160;
    veh[0].Vmca_kts = 0, veh[0].Vyse_kts = 0, veh[0].Mmo = 0.3f;
    ren.view_bmp_avail[0] = 0;
    flt[0].ind_v_kts[0]   = 95;
    con.lcl_sig = 1, con.lcl_a = 340;
    set_instrument_context(1, 499, 1.0f);
    ins_esys = 1, ins_emer01 = 0;
  }
  static void frame() {
    mnw.win_x = LG_X, mnw.win_y = LG_Y;
    OLD_update_eng_asi(499, 0, 0, 0, 0);
    mnw.win_x = mnw.win_y = 0;
  }
};

// The polygons of one frame of the gauge and whether each is textured.
struct LgPoly {
  bool         textured;
  FeedbackPrim prim;
};
std::vector<LgPoly> lg_capture() {
  std::vector<FeedbackPrim> prims;
  bench_feedback_prims(1 << 20, LegacyAsiWindow::frame, &prims);
  std::vector<LgPoly> out;
  for (const FeedbackPrim& p : prims)
    if (p.count >= 3) out.push_back({p.v[0].s != 0 || p.v[0].t != 0, p});
  return out;
}

// Runs of polygons of one kind, each started with its state, bind and
// colour, sent as separate polygons.
void lg_replay(const std::vector<LgPoly>& polys) {
  int kind = -1;
  for (const LgPoly& q : polys) {
    if ((int)q.textured != kind) {
      kind = q.textured;
      OGL_setstate(1, kind, 0, kind ? 5 : 4, 0, 0);
      if (kind) tman.bind_ref(OLD_SLOT_LIN, 0, 0);
      OGL_setcolorINDEX(kind ? 0 : 10, 1.0f);
    }
    glBegin(GL_POLYGON);
    for (int j = 0; j < q.prim.count; ++j) glTexCoord2f(q.prim.v[j].s, q.prim.v[j].t), glVertex2f(q.prim.v[j].x, q.prim.v[j].y);
    glEnd();
  }
}

void BM_LegacyAsiDial(benchmark::State& state) {
  LegacyAsiWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const bool                plain = state.range(0) == 0;
  const std::vector<LgPoly> polys = lg_capture();
  for (int i = 0; i < 5; ++i) LegacyAsiWindow::frame();  // the driver's first states
  glFinish();
  // Counted over 100 frames of the gauge alone (the timed loop's label
  // allocates on its own).
  const long allocs0 = bench_allocs();
  for (int i = 0; i < 100; ++i) LegacyAsiWindow::frame();
  const long allocs = bench_allocs() - allocs0;
  glFinish();
  bench_plain_against_real(state, [&polys] { lg_replay(polys); }, LegacyAsiWindow::frame, "legacy airspeed dial");
  if (!plain) state.counters["allocations"] = (double)allocs;
  state.counters["polygons"] = (double)polys.size();
}
BENCHMARK(BM_LegacyAsiDial)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
