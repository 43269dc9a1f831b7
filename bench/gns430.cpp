// One frame of the GPS/NAV/COM unit on its map page over full region lists
// (300 airports, 300 NDBs, 300 VORs, 1,200 fixes spread over +-1 degree
// 50 nm range, so that some lie outside the window) against a plain loop
// doing the same work by hand: the same flat projection and window test of
// every point, then the quads the unit drew (captured once through
// OpenGL's feedback mode) replayed in one batch with one bind. Each run
// ends in glFinish. Goal: the unit at most 2 times the plain loop. Run
// with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "feedback_prims.h"
#include "offscreen_gl.h"
#include "panel_bench.h"
#include "region_lists.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "avionics/p_gns430.h"
#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "panel/hl_least_panel.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768, SLOT = 3;

std::vector<BenchPt> g_points;  // every database point the map projects

class UnitWindow : public BenchWindow {
public:
  UnitWindow() : BenchWindow(W, H) {
    bench_panel_state();
    mnw.x2_pix = (float)W, mnw.y2_pix = (float)H;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    con.planet_deg_mtrs = 111120.0f;
    flt[0].dat_lat = 34.0f, flt[0].dat_lon = -117.0f, flt[0].psi = 20.0f;
    g_points = bench_fill_region_lists();
    // The unit's layers at our art's sizes.
    bench_load_pattern(647 + SLOT, 1024, 18, "gns430");
    bench_load_pattern(947 + SLOT, 576, 64, "gns430");
    bench_load_pattern(1247 + SLOT, 432, 186, "gns430");
    bench_load_pattern(1547 + SLOT, 64, 56, "gns430");
    GNS_reset_units();
    GnsUnit u = GNS_unit(0);
    u.main_mode = GNS_NAV_GROUP, u.page = 2, u.g_zoom = 5;  // the map at 50 nm
    GNS_set_unit(0, u);
  }
  static void context() {
    set_instrument_context(SLOT, 660, 1.0f);
    ins_avio  = 1;
    mnw.win_x = 512.0f, mnw.win_y = 384.0f;
    mnw.mx = mnw.my = -1000.0f;
    mnw.mouse_clicked = mnw.now_dragging = 0;
  }
};

std::vector<FeedbackPrim> capture() {
  std::vector<FeedbackPrim> out;
  bench_feedback_prims(
      1 << 21,
      [] {
        UnitWindow::context();
        update_430(0);
      },
      &out);
  return out;
}

void BM_Gns430Map(benchmark::State& state) {
  UnitWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const std::vector<FeedbackPrim> prims = state.range(0) == 0 ? capture() : std::vector<FeedbackPrim>{};
  const float    lat0 = 34.0f, lon0 = -117.0f, k = 45.0f / (50.0f * 1852.0f);
  volatile float sink = 0;
  const auto     plain = [&] {
    // The same projection and window test of every point.
    float acc = 0;
    for (const BenchPt& p : g_points) {
      const float x = (float)std::cos(p.lat * con.degtorad) * (p.lon - lon0) * con.planet_deg_mtrs * k;
      if (!fltrange(x, -36.0f, 36.0f)) continue;
      const float y = (p.lat - lat0) * con.planet_deg_mtrs * k;
      if (fltrange(y, -27.0f, 27.0f)) acc += x + y;
    }
    sink = acc;
    OGL_setstate(1, 1, 3, 5, 9, 11);
    tman.bind_ref(947 + SLOT, 0, 0);
    OGL_setcolorINDEX(43, 1.0f);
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
  };
  const auto real = [] {
    UnitWindow::context();
    update_430(0);
  };
  bench_plain_against_real(state, plain, real, "unit map page");
  (void)sink;
  if (state.range(0) == 0) state.counters["primitives"] = (double)prims.size();
}
BENCHMARK(BM_Gns430Map)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
