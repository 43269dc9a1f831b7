// One frame of the legacy tall moving map (type 222) at 640 nm over a full region (300 airports,
// VORs and NDBs, 1,200 fixes), every layer on, a 100-entry plan and the other aircraft of every
// slot (asked for 20, the flight records hold 9 besides the user's), against a plain loop doing
// the same work by hand: the same flat projection and turn of every point, then the quads and
// lines the map drew (caught once in feedback) sent again with one state switch and bind. Goal:
// the map at most 2 times the plain loop, and no allocation in its frames (the "allocations"
// counter). Each run ends in glFinish. Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "feedback_prims.h"
#include "offscreen_gl.h"
#include "panel_bench.h"
#include "region_lists.h"

#include <cmath>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "legacy_panel/OLD_efis_map.h"
#include "legacy_panel/OLD_prims.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int LM_W = 1024, LM_H = 768;

std::vector<BenchPt> lm_points;  // every database point the map projects

class LegacyMapWindow : public BenchWindow {
public:
  LegacyMapWindow() : BenchWindow(LM_W, LM_H) {
    bench_panel_state();
    mnw.x2_pix = (float)LM_W, mnw.y2_pix = (float)LM_H;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    bench_load_pattern(OLD_SLOT_NEAR, 512, 512, "legacy-near");
    bench_load_pattern(OLD_SLOT_LIN, 512, 512, "legacy-lin");
    bench_load_pattern(OLD_SLOT_COMPASS, 128, 128, "legacy-rose");
    env.planet = 0, env.lat_sou = 33.0f, env.lon_wes = -118.5f;
    con.planet_rad = 6378145.0f, con.planet_deg_mtrs = 111120.0f;
    flt[0].dob_lat = 34.0, flt[0].dob_lon = -117.0, flt[0].psi = 20.0f;
    lm_points   = bench_fill_region_lists();
    stg.num_acf = 20;
    for (int i = 1; i < FLT_SLOT_COUNT; ++i)
      flt[i].dob_x = 30000.0 * i, flt[i].dob_z = -20000.0 * i, flt[i].dob_y = 100.0 * i;
    for (int i = 0; i < FMS_ENTRIES; ++i) {
      const BenchPt p = bench_spread(i * 3, 300);
      nav.fms_lat[i] = p.lat, nav.fms_lon[i] = p.lon;
    }
    nav.fms_next_index = 0, nav.map_mode_is_HSI = 0, nav.map_range_sel = 6;
    nav.EFIS_wxr = nav.EFIS_tcas = nav.EFIS_apt = nav.EFIS_fix = nav.EFIS_vor = nav.EFIS_ndb = 1;
  }
  static void frame() {
    set_instrument_context(0, 222, 1.0f);
    ins_avio = 1, ins_copi01 = ins_emer01 = 0;
    mnw.win_x = 512.0f, mnw.win_y = 384.0f, mnw.mx = mnw.my = -1000.0f;
    OLD_update_EFIS_map();
    mnw.win_x = mnw.win_y = 0.0f;
  }
};

void lm_replay(const std::vector<FeedbackPrim>& prims, volatile float* sink) {
  // The same projection of every point, turned by the heading and scaled.
  const float lat0 = 34.0f, lon0 = -117.0f, k = 195.5f / (640.0f * 1852.0f), turn = 340.0f;
  float       acc  = 0;
  for (const BenchPt& p : lm_points) {
    const float x = (float)((double)(p.lon - lon0) * con.planet_deg_mtrs * std::cos((double)p.lat * con.degtorad));
    const float z = (float)((double)(lat0 - p.lat) * con.planet_deg_mtrs);
    acc += rx3d(x, z, turn) * k - rz3d(x, z, turn) * k;
  }
  *sink = acc;
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(OLD_SLOT_NEAR, 0, 0);
  OGL_setcolorINDEX(44, 1.0f);
  bench_draw_prims_batched(prims);
}

void BM_LegacyMovingMap(benchmark::State& state) {
  LegacyMapWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  std::vector<FeedbackPrim> prims;
  bench_feedback_prims(1 << 22, LegacyMapWindow::frame, &prims);
  for (int i = 0; i < 5; ++i) LegacyMapWindow::frame();
  glFinish();
  const long allocs0 = bench_allocs();
  for (int i = 0; i < 20; ++i) LegacyMapWindow::frame();
  const long allocs = bench_allocs() - allocs0;
  glFinish();
  volatile float sink = 0;
  bench_plain_against_real(state, [&] { lm_replay(prims, &sink); }, LegacyMapWindow::frame, "legacy moving map");
  if (state.range(0) != 0) state.counters["allocations"] = (double)allocs;
  state.counters["primitives"] = (double)prims.size();
}
BENCHMARK(BM_LegacyMovingMap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
