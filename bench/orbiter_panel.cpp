// orbiter_panel.cpp -- the orbiter's three entry displays (230 primary, 231
// horizontal, 232 vertical situation) drawn as a panel draws them each
// frame, the horizontal display steering toward a destination 600 nm out
// and the vertical one on its speed pages: the time a frame of the three
// takes and the heap allocations it makes (goal: none; alloc_count.h, so
// this benchmark is an executable of its own, bench_orbiter_panel). Each
// iteration ends in glFinish. Run with SDL_VIDEODRIVER=offscreen.
// Measured: 8.4 ms wall, 2.0 ms CPU a frame of the three, 0 allocations
// over 346 frames (a loaded machine).

#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include "avionics/p_orbiter.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "panel/hl_least_panel.h"

namespace {

struct OrbWindow : BenchWindow {
  OrbWindow() : BenchWindow(1024, 768) {
    bench_panel_state();
    // Each display's layers: the screen, the symbol strips and the glyph
    // and digit strips at the art tool's sizes.
    for (int slot = 0; slot < 3; ++slot) {
      bench_load_pattern(647 + slot, 48, 16, "orb");
      bench_load_pattern(1247 + slot, 265, 10, "orb");
      bench_load_pattern(1547 + slot, 265, 40, "orb");
    }
    con.planet_rad = 6378145.0f;
    env.lat_sou = 34.0f, env.lon_wes = -118.0f;
    vec_apt.assign(1, vec_apt_struct{});
    vec_apt[0].rwy.emplace_back();
    vec_apt[0].rwy[0].lat = 44.0f, vec_apt[0].rwy[0].lon = -117.0f, vec_apt[0].rwy[0].len = 3000.0f;
    nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
    flt[0].V_msc = 4000, flt[0].dob_y = 50000, flt[0].alpha = 30, flt[0].cos_psi = 1;
    flt[0].ind_v_kts[0] = 300, flt[0].ind_h_ft[0] = 160000, flt[0].ind_vvi_fpm[0] = -9000;
    mnw.prd_FM = 0.02f;
  }
};

void frame() {
  const struct {
    int   slot, type;
    float x, y;
    void (*draw)();
  } slots[] = {{0, 230, 140, 400, update_orb_prim}, {1, 231, 430, 400, update_orb_horz}, {2, 232, 770, 400, update_orb_vert}};
  for (const auto& s : slots) {
    set_instrument_context(s.slot, s.type, 1.0f);
    mnw.win_x = s.x, mnw.win_y = s.y, ins_avio = 1;
    s.draw();
  }
  mnw.win_x = mnw.win_y = 0;
  mnw.totl_time += 0.02f;
}

void OrbiterPanel(benchmark::State& state) {
  static OrbWindow w;
  for (int i = 0; i < 20; ++i) frame();
  glFinish();
  const long allocs0 = bench_allocs();
  for (auto _ : state) {
    frame();
    glFinish();
  }
  state.counters["allocations"] = (double)(bench_allocs() - allocs0);
}
BENCHMARK(OrbiterPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
