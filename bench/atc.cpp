// The active-runway choice over the generated planet's navaids (about
// 15 000, read from the app folder's "nav.dat"), against a plain loop over
// the same records computing the same distance test; both for KSBD.
//   GetActiveRway  the whole choice: every aid's distance and course score,
//                  then the runway scores
//   PlainLoop      one pass over vec_nav: type test and distance, counted

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bench_app_dir.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/DO_ATC.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"

namespace {

// The planet's navaids and one airport, KSBD, with its runway; loaded once.
bool load() {
  static const bool ok = [] {
    set_unit_factors();
    env.planet = 0;
    ear_path   = std::string(KAVREL_BENCH_APP_DIR) + "/Resources:Earth nav data:";
    if (IO_nav(0) != 1) {
      std::fprintf(stderr, "bench_atc: no nav.dat under %s\n", KAVREL_BENCH_APP_DIR);
      return false;
    }
    vec_apt.clear();
    vec_apt_struct a{};
    a.apt_name = ksbd::name;
    TEXT_copy(a.apt_id, ksbd::id);
    vec_rwy_struct r{};
    r.lat      = (float)ksbd::lat;
    r.lon      = (float)ksbd::lon;
    r.psi_true = (float)ksbd::rwy_psi;
    r.len      = ksbd::rwy_len_ft * 0.3048f;
    a.rwy.push_back(r);
    vec_apt.push_back(a);
    atm.set_wind_dir_mag[0] = 250;
    atm.set_wind_spd_kts[0] = 12;
    return true;
  }();
  return ok;
}

void GetActiveRway(benchmark::State& state) {
  if (!load()) {
    state.SkipWithError("no generated navaids");
    return;
  }
  int rwy = 0, dir = 0, ils = 0, nav_i = 0;
  for (auto _ : state) {
    get_active_rway(0, &rwy, &dir, &ils, &nav_i, 0);
    benchmark::DoNotOptimize(nav_i);
    benchmark::DoNotOptimize(dir);
  }
  state.counters["aids"] = (double)vec_nav.size();
}

void PlainLoop(benchmark::State& state) {
  if (!load()) {
    state.SkipWithError("no generated navaids");
    return;
  }
  const float lat = vec_apt[0].rwy[0].lat, lon = vec_apt[0].rwy[0].lon;
  for (auto _ : state) {
    int near = 0;
    for (const vec_nav_struct& v : vec_nav) {
      if (v.type != 4 && v.type != 5) continue;
      const float dlat = v.lat - lat, dlon = v.lon - lon;
      near += std::sqrt(dlat * dlat + dlon * dlon) * 60.0f < 5.0f;
    }
    benchmark::DoNotOptimize(near);
  }
  state.counters["aids"] = (double)vec_nav.size();
}

}  // namespace

BENCHMARK(GetActiveRway);
BENCHMARK(PlainLoop);
