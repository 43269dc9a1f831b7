// The region load's own work against the plainest passes over the same data.
//   DefaultTile            one default water tile: make_DEF_file and
//                          finish_degree (its clearing and the seam table's
//                          reset outside the timing)
//   PlainTilePositions     its 7,680 positions and normals written with
//                          xdob_xyz_with_latlonel into one flat array
//   RegionStartFinish      start_region + finish_region at KSBD on the
//                          generated planet of the app folder (KAVREL_APP_DIR,
//                          or build/app beside this benchmark); the runway
//                          builder is a stand-in that builds nothing
//   PlainBoundsPass        one bounds test of every airport, navaid, fix and
//                          airway end, plus filling a 345,600-int array
//   ShiftTestNoMove        check_for_shift inside the no-move band
#include <benchmark/benchmark.h>

#include "app_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "nav/io_apt_nav.h"
#include "scenery/INITNAV.h"
#include "scenery/fin_scn.h"
#include "scenery/io_scn.h"
#include "shell/MENUS.h"

namespace {

void set_region() {
  set_unit_factors();
  env.planet = 0;
  set_planet_specs(0);
  env.lat_sou = 33, env.lon_wes = -119;
}

void DefaultTile(benchmark::State& state) {
  set_region();
  xdeg_struct& t = xdeg[1][0];
  for (auto _ : state) {
    state.PauseTiming();
    clear_degree(&t);
    handle_edge(0, 0, nullptr, nullptr, 0);
    state.ResumeTiming();
    make_DEF_file(33, 0, -118, 1);
    finish_degree(&t);
    benchmark::DoNotOptimize(t.sphere_hash.size());
  }
  clear_degree(&t);
}
BENCHMARK(DefaultTile)->Unit(benchmark::kMillisecond);

void PlainTilePositions(benchmark::State& state) {
  set_region();
  std::vector<float> out((size_t)7680 * 6);
  for (auto _ : state) {
    for (int v = 0; v < 7680; v++) {
      const double lat = 33.0 + (v % 41) / 40.0, lon = -118.0 + (v / 41 % 33) / 32.0;
      double       x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, 0.0);
      const float nx = std::sin((float)(lon + 117.5) * con.degtorad), nz = -std::sin((float)(lat - 34.0) * con.degtorad);
      float*      o  = &out[(size_t)v * 6];
      o[0] = (float)x, o[1] = (float)y, o[2] = (float)z;
      o[3] = nx, o[4] = std::sqrt(1.0f - nx * nx - nz * nz), o[5] = nz;
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(PlainTilePositions)->Unit(benchmark::kMillisecond);

bool planet(benchmark::State& state) {
  static bool read = false;
  if (read) return true;
  const std::string app = bench_app_folder();
  if (!std::filesystem::exists(app + "Resources/Earth nav data/apt.dat")) {
    state.SkipWithError("no generated planet data: set KAVREL_APP_DIR");
    return false;
  }
  set_region();
  set_resource_paths(app.c_str());
  IO_fix(0);
  IO_awy(0);
  IO_nav(0);
  IO_apt(0, "");
  MACIBM_clear_menus(1);
  read = true;
  return true;
}

void RegionStartFinish(benchmark::State& state) {
  if (!planet(state)) return;
  set_region();
  for (auto _ : state) {
    start_region();
    finish_region();
    benchmark::DoNotOptimize(apt_lcl_max);
  }
  state.counters["airports"] = apt_lcl_max + 1;
}
BENCHMARK(RegionStartFinish)->Unit(benchmark::kMillisecond);

void PlainBoundsPass(benchmark::State& state) {
  if (!planet(state)) return;
  set_region();
  std::vector<int32_t> cells(345600);
  auto in = [](float lat, float lon) {
    return env.lat_sou <= lat && lat <= env.lat_sou + 2 && env.lon_wes <= lon && lon <= env.lon_wes + 3;
  };
  for (auto _ : state) {
    int n = 0;
    for (const vec_apt_struct& a : vec_apt) n += in(a.rwy[0].lat, a.rwy[0].lon);
    for (const vec_nav_struct& v : vec_nav) n += in(v.lat, v.lon);
    for (const vec_fix_struct& f : vec_fix) n += in(f.lat, f.lon);
    for (const vec_awy_struct& w : vec_loa) n += in(w.lat[0], w.lon[0]) || in(w.lat[1], w.lon[1]);
    for (const vec_awy_struct& w : vec_hia) n += in(w.lat[0], w.lon[0]) || in(w.lat[1], w.lon[1]);
    std::fill(cells.begin(), cells.end(), -1);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(cells.data());
  }
}
BENCHMARK(PlainBoundsPass)->Unit(benchmark::kMillisecond);

void ShiftTestNoMove(benchmark::State& state) {
  set_region();
  int i = 0;
  for (auto _ : state) {
    check_for_shift(34.0 + 0.0001 * (i & 1023), -117.5 + 0.0001 * (i & 511));
    i++;
  }
}
BENCHMARK(ShiftTestNoMove);

}  // namespace
