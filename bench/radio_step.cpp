// The radio steps of the in-flight world step (markers, reception, GPS leg,
// needles, DME read-outs) over the generated planet's navaids (the app
// folder's "nav.dat": about 14,900 aids, every marker under key 0), the
// aircraft on KSBD's runway-06 approach with all five receivers tuned,
// against the least any such step must do: a plain loop over the same hash
// entries (the markers' key and the five tuned frequencies) that computes
// each aid's squared distance in degrees.
//   RadioSteps  update_radio_reception, update_gps_leg,
//               update_nav_indications, update_dme_readouts
//   PlainLoop   the same entries, one squared distance each
// The counter "heap" counts the allocations of all timed frames (0 expected).

#include <benchmark/benchmark.h>

#include "alloc_count.h"

#include "app_copy.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "shell/hl_tables.h"
#include "sim/radios.h"

namespace {

bool s_loaded = false;

bool set_up(benchmark::State& state) {
  const std::string app = bench_app_folder();
  if (!std::filesystem::exists(app + "Resources/Earth nav data/nav.dat")) {
    state.SkipWithError("no generated planet data: set KAVREL_APP_DIR");
    return false;
  }
  if (!s_loaded) {
    set_unit_factors();
    set_planet_specs(0);
    init_lookup_tables();
    init_randrat();
    env.planet = 0;
    ear_path   = app + "Resources:Earth nav data:";
    if (IO_nav(0) != 1) {
      state.SkipWithError("nav.dat not read");
      return false;
    }
    s_loaded = true;
  }
  // KSBD's region, every aid in it marked as the region load does.
  env.lat_sou = 33.0f, env.lon_wes = -118.0f;
  for (vec_nav_struct& a : vec_nav)
    a.in_reg = a.lat >= env.lat_sou && a.lat < env.lat_sou + 2 && a.lon >= env.lon_wes && a.lon < env.lon_wes + 3;
  // 8 nm out on runway 06's final, 2,500 ft up.
  flt_struct& f = flt[0];
  f.dob_lat = ksbd::thr06_lat - 8.0 / 60.0 * 0.336, f.dob_lon = ksbd::thr06_lon - 8.0 / 60.0 * 0.942 / 0.83;
  f.dob_ele = 2500.0 * con.fttomtrs + ksbd::elev_ft * con.fttomtrs;
  xdob_xyz_with_latlonel(&f.dob_x, &f.dob_y, &f.dob_z, f.dob_lat, f.dob_lon, f.dob_ele);
  f.psi = 70.0f, f.cos_phi = f.cos_the = 1.0f;
  nav.Nfreq[NAV_NAV1] = 11095, nav.Nfreq[NAV_NAV2] = 11000, nav.Nfreq[NAV_DME] = 11095;
  nav.Nfreq[NAV_ADF1] = 350, nav.Nfreq[NAV_ADF2] = 400;
  nav.gps_type = GPS_KIND_VOR, nav.gps_use_index = 100;
  stg.avionics = 1, stg.battery = 1;
  mnw.prd_FM   = 0.02f;
  return true;
}

const int kKeys[] = {0, NAV_NAV1, NAV_NAV2, NAV_ADF1, NAV_ADF2, NAV_DME};

void BM_RadioSteps(benchmark::State& state) {
  if (!set_up(state)) return;
  update_radio_reception();  // first frame: station names take their room
  const long before = bench_allocs();
  for (auto _ : state) {
    mnw.totl_time += 0.02f;
    update_radio_reception();
    update_gps_leg();
    update_nav_indications();
    update_dme_readouts();
    benchmark::DoNotOptimize(nav.hdef_dots[0][0]);
  }
  state.counters["heap"] = (double)(bench_allocs() - before);
  int entries = 0;
  for (int k : kKeys)
    for (int32_t i : nav_hash.find(k ? nav.Nfreq[k] : 0)) entries += i >= 0;
  state.counters["entries"] = entries;
}
BENCHMARK(BM_RadioSteps);

void BM_PlainLoop(benchmark::State& state) {
  if (!set_up(state)) return;
  const flt_struct& f = flt[0];
  for (auto _ : state) {
    float sum = 0.0f;
    for (int k : kKeys)
      for (int32_t i : nav_hash.find(k ? nav.Nfreq[k] : 0)) {
        const vec_nav_struct& a    = vec_nav[(size_t)i];
        const double          dlat = f.dob_lat - a.lat, dlon = f.dob_lon - a.lon;
        sum += (float)(dlat * dlat + dlon * dlon);
      }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlainLoop);

}  // namespace
