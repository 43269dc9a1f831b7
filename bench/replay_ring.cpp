// One replay frame over a full ring of 6000 snapshots (update_with_replay:
// the recording's span, the pair around the clock, one restore of the
// user's aircraft from it) against a plain loop over the same ring reading
// each validity byte and time, keeping the span and the last pair around the
// clock, and blending that pair's position. Goal: the replay frame at most
// 3x the plain loop. Also packing one snapshot (snap_save), for reference.

#include <benchmark/benchmark.h>

#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_veh.h"
#include "nav/io_apt_nav.h"
#include "sim/snapshots.h"

namespace {

// A full ring in the middle of the loaded region, newest in slot 2999, one
// snapshot each 0.2 s, and the clock halfway between two of them.
void full_ring() {
  set_unit_factors();
  set_planet_specs(0);
  env.lat_sou = 33.0f, env.lon_wes = -118.0f;
  for (int p = 0; p < 2; ++p) {
    clear_acf(p);
    clear_flt(p);
  }
  flt[0].update_type = 0;
  for (int k = 0; k < PAT_SNAPS; ++k) {
    snap_struct& s = pat.snap[(3000 + k) % PAT_SNAPS];
    memset((void*)&s, 0, sizeof s);
    s.byt_dat[SNAP_BYT_VALID] = 1;
    s.lcl_tot_time[1]         = 0.2f * k;
    s.lat_lon_ele[0]          = 34.0 + 1e-5 * (k % 300);
    s.lat_lon_ele[1]          = -116.5;
    s.lat_lon_ele[2]          = 1000.0;
  }
  mnw.prd_FM = 0.02f;
}

void BM_ReplayFrame(benchmark::State& state) {
  full_ring();
  for (auto _ : state) {
    mnw.replay_mode = 5;
    mnw.totl_time   = 600.1f;
    update_with_replay();
    benchmark::DoNotOptimize(flt[0].dob_x);
  }
}
BENCHMARK(BM_ReplayFrame);

void BM_PlainRingLoop(benchmark::State& state) {
  full_ring();
  for (auto _ : state) {
    const float T  = 600.1f;
    float       lo = 999999.875f, hi = -999999.875f;
    int         pair = -1;
    for (int i = 0; i < PAT_SNAPS; ++i) {
      const snap_struct& si = pat.snap[i];
      if (!si.byt_dat[SNAP_BYT_VALID]) continue;
      const float ti = si.lcl_tot_time[1];
      lo             = ti < lo ? ti : lo;
      hi             = ti > hi ? ti : hi;
      const snap_struct& sj = pat.snap[(i + 1) % PAT_SNAPS];
      if (ti <= T && sj.byt_dat[SNAP_BYT_VALID] && sj.lcl_tot_time[1] >= T) pair = i;
    }
    double lat = 0.0;
    if (pair >= 0) {
      const snap_struct& a = pat.snap[pair];
      const snap_struct& b = pat.snap[(pair + 1) % PAT_SNAPS];
      const double       r = (T - a.lcl_tot_time[1]) / (b.lcl_tot_time[1] - a.lcl_tot_time[1]);
      lat                  = a.lat_lon_ele[0] + (b.lat_lon_ele[0] - a.lat_lon_ele[0]) * r;
    }
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
    benchmark::DoNotOptimize(lat);
  }
}
BENCHMARK(BM_PlainRingLoop);

void BM_SnapSave(benchmark::State& state) {
  full_ring();
  snap_struct s;
  for (auto _ : state) {
    snap_save(&s, 0);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_SnapSave);

}  // namespace
