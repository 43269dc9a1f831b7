// One frame of the moving map over a full region (300 airports, VORs and
// NDBs, 1,200 fixes, 9 traffic aircraft, 2 ships, a 100-entry plan, every
// layer on, labels at 20 nm) against a plain loop doing the same work by
// hand: the same flat projection and turn of every point, then the quads
// and lines the map drew (captured once through OpenGL's feedback mode)
// replayed in one batch. Each run ends in glFinish. Goal: the map at most 2
// times the plain loop. Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "feedback_prims.h"
#include "offscreen_gl.h"
#include "panel_bench.h"
#include "region_lists.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "avionics/p_map.h"
#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "panel/p_tapes.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768, SLOT = 3;

std::vector<BenchPt> g_points;  // every database point the map projects

class MapWindow : public BenchWindow {
public:
  MapWindow() : BenchWindow(W, H) {
    bench_panel_state();
    mnw.x2_pix = (float)W, mnw.y2_pix = (float)H;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    env.planet = 0, env.lat_sou = 33.0f, env.lon_wes = -118.5f;
    con.planet_rad = 6378145.0f, con.planet_deg_mtrs = 111120.0f;
    flt[0].dob_lat = 34.0, flt[0].dob_lon = -117.0, flt[0].psi = 20.0f;
    g_points = bench_fill_region_lists();
    stg.num_acf = 10, stg.draw_boats = 1;
    for (int i = 1; i < 10; ++i) flt[i].dob_x = 3000.0 * i, flt[i].dob_z = -2000.0 * i, flt[i].dob_y = 100.0 * i;
    env.boat_x[0] = 500, env.boat_z[0] = -9000, env.boat_x[1] = -4000, env.boat_z[1] = -20000;
    for (int i = 0; i < FMS_ENTRIES; ++i) {
      const BenchPt p = bench_spread(i * 3, 300);
      nav.fms_lat[i] = p.lat, nav.fms_lon[i] = p.lon;
    }
    nav.fms_next_index = 0;
    nav.map_mode = 0, nav.map_mode_is_HSI = 0, nav.map_range_sel = 1;
    nav.EFIS_wxr = nav.EFIS_tcas = nav.EFIS_apt = nav.EFIS_fix = nav.EFIS_vor = nav.EFIS_ndb = 1;
    for (int L = 0; L < 4; ++L) bench_load_pattern(647 + 300 * L + SLOT, L == 2 ? 512 : 384, L == 2 ? 512 : 128, "map");
  }
  static void context() {
    set_instrument_context(SLOT, 219, 1.0f);
    ins_avio = 1, ins_copi01 = 0;
    mnw.win_x = 512.0f, mnw.win_y = 384.0f;
    mnw.mx = mnw.my = -1000.0f;
  }
};

std::vector<FeedbackPrim> capture() {
  std::vector<FeedbackPrim> out;
  bench_feedback_prims(1 << 21, [] {
    MapWindow::context();
    update_EFIS_map();
  }, &out);
  return out;
}

void BM_MovingMap(benchmark::State& state) {
  MapWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const bool              plain = state.range(0) == 0;
  const std::vector<FeedbackPrim> prims = plain ? capture() : std::vector<FeedbackPrim>{};
  const float             lat0 = 34.0f, lon0 = -117.0f, k = 64.0f / (20.0f * 1852.0f), H = 20.0f;
  volatile float          sink = 0;
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    if (plain) {
      // The same projection of every point, turned by -H and scaled.
      float acc = 0;
      for (const BenchPt& p : g_points) {
        const float x = (float)((double)(p.lon - lon0) * con.planet_deg_mtrs * std::cos((double)p.lat * con.degtorad));
        const float z = (float)((double)(lat0 - p.lat) * con.planet_deg_mtrs);
        acc += rx3d(x, z, -H) * k - rz3d(x, z, -H) * k;
      }
      sink = acc;
      OGL_setstate(1, 1, 3, 5, 9, 11);
      tman.bind_ref(1247 + SLOT, 0, 0);
      OGL_setcolorINDEX(43, 1.0f);
      bench_draw_prims_batched(prims);
    } else {
      MapWindow::context();
      update_EFIS_map();
    }
    glFinish();
  }
  (void)sink;
  if (plain) state.counters["primitives"] = (double)prims.size();
  state.SetLabel(plain ? "plain loop" : "moving map");
}
BENCHMARK(BM_MovingMap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
