// A legacy panel of one slot of every lever, flap, trim, engine, fuel and
// temperature read-out, timer head and autopilot type (the levers dragged,
// the autopilot modes engaged, the timer running), through their drawers,
// against a plain loop sending the same polygons (caught once in feedback)
// with a state switch, bind and colour per polygon and the read-outs' text
// given no work beyond its quads. Goal: the drawers at most 2 times the
// plain loop, and no allocation over 100 frames of the drawers (the
// "allocations" counter). Each case ends in glFinish. Run with
// SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include <vector>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "legacy_panel/OLD_drawers.h"
#include "legacy_panel/OLD_prims.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int LC_W = 1024, LC_H = 768;

// The types of the panel: every one the drawers take.
constexpr int LC_RANGES[][2] = {{133, 165}, {168, 171}, {273, 281}, {368, 374}, {408, 414}, {415, 478}};

class LegacyControlsWindow : public BenchWindow {
public:
  LegacyControlsWindow() : BenchWindow(LC_W, LC_H) {
    bench_panel_state();
    clear_flt(0);
    mnw.x2_pix = (float)LC_W, mnw.y2_pix = (float)LC_H;
    bench_load_pattern(OLD_SLOT_NEAR, 512, 512, "legacy-near");
    bench_load_pattern(OLD_SLOT_LIN, 512, 512, "legacy-linear");
    // A light twin: two engines, three tanks, four flap detents; the
    // autopilot flying heading and altitude, the timer running.
    veh_struct& v = veh[0];
    v.num_engines = 2, v.num_thrustpoints = 2, v.num_tanks = 3, v.flap_detents = 3;
    v.throt_max_FWD = 1, v.fla1_dn[1] = 10, v.fla1_dn[2] = 20, v.fla1_dn[3] = 40;
    v.max_EGT = 900, v.max_OILP = 100, v.max_OILT = 120, v.trq_max_eng = 1000, v.m_fuel_tot = 300;
    v.tank_rat[0] = v.tank_rat[1] = v.tank_rat[2] = 1.0f / 3.0f;
    v.max_trim_elev = v.min_trim_elev = 0.5f;
    flt[0].m_fuel[0] = 80, flt[0].m_fuel[1] = 60, flt[0].fla1_rat = 0.25f;
    flt[0].engn[0].FF_kgs = 0.01f, flt[0].engn[0].EGT = 600;
    nav.mode_hdng = 11, nav.mode_alt_ = 16, nav.hdg_hold_mag[0] = 150, nav.alt_hold_ft_dial = 12000;
    nav.vvi_hold_fpm = -1500;
    mnw.timer_running = 1, mnw.timr_time = 83.7f, mnw.locl_time = 43210;
    mnw.prd_FM = 0.02f, mnw.totl_time = 100;
  }
  // One frame: each type in its own place on the panel, the mouse held on
  // the first lever.
  static void frame() {
    mnw.mx = 30, mnw.my = 50, mnw.now_dragging = 1, mnw.mouse_clicked = 0, mnw.delay_dragging = 0;
    int slot = 0, tank = 0;
    for (const auto& r : LC_RANGES)
      for (int t = r[0]; t <= r[1]; ++t, ++slot) {
        set_instrument_context(slot % 200, t, 1.0f);
        ins_esys = 1;
        mnw.win_x = 30.0f + 60.0f * (slot % 16), mnw.win_y = 50.0f + 80.0f * (slot / 16);
        if (t <= 148) OLD_update_econs(0, t == 141 ? 49.0f : 76.0f);
        else if (t <= 157) OLD_update_flaps();
        else if (t <= 165) OLD_update_trims(-1, 0);
        else if (t <= 171) OLD_update_timer();
        else if (t <= 374) OLD_update_mini_eng(0);
        else if (t <= 411) OLD_update_fuel(&tank);
        else if (t <= 414) OLD_update_thermo();
        else OLD_update_otto();
      }
    mnw.win_x = mnw.win_y = 0;
  }
};

struct LcPoly {
  bool         textured;
  FeedbackPrim prim;
};
std::vector<LcPoly> lc_capture() {
  std::vector<FeedbackPrim> prims;
  bench_feedback_prims(1 << 20, LegacyControlsWindow::frame, &prims);
  std::vector<LcPoly> out;
  for (const FeedbackPrim& p : prims)
    if (p.count >= 3) out.push_back({p.v[0].s != 0 || p.v[0].t != 0, p});
  return out;
}

void lc_replay(const std::vector<LcPoly>& polys) {
  for (const LcPoly& q : polys) {
    OGL_setstate(1, q.textured, 0, q.textured ? 5 : 4, 0, 0);
    if (q.textured) tman.bind_ref(OLD_SLOT_LIN, 0, 0);
    OGL_setcolorINDEX(q.textured ? 0 : 10, 1.0f);
    glBegin(GL_POLYGON);
    for (int j = 0; j < q.prim.count; ++j)
      glTexCoord2f(q.prim.v[j].s, q.prim.v[j].t), glVertex2f(q.prim.v[j].x, q.prim.v[j].y);
    glEnd();
  }
}

void BM_LegacyControls(benchmark::State& state) {
  LegacyControlsWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const bool                plain = state.range(0) == 0;
  const std::vector<LcPoly> polys = lc_capture();
  for (int i = 0; i < 5; ++i) LegacyControlsWindow::frame();
  glFinish();
  const long allocs0 = bench_allocs();
  for (int i = 0; i < 100; ++i) LegacyControlsWindow::frame();
  const long allocs = bench_allocs() - allocs0;
  glFinish();
  bench_plain_against_real(state, [&polys] { lc_replay(polys); }, LegacyControlsWindow::frame,
                           "legacy levers, read-outs, timers and autopilot");
  if (!plain) state.counters["allocations"] = (double)allocs;
  state.counters["polygons"] = (double)polys.size();
}
BENCHMARK(BM_LegacyControls)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
