// The scene pass's per-frame bookkeeping against bare loops of the same
// tests.
//   FindAptLclStep    find_apt_lcl(0): one step of the local-airport sweep
//                     over 300 airports of 6 runway records each
//   BareSweepStep     the same windows of 11 airports: the same sphere tests
//                     (each airport's records until one is in view) and the
//                     same squared distances, nothing else
//   PlotAirplanesOut  plot_airplanes with 9 other aircraft out of view
//                     (forward view, 10 aircraft, empty weapon slots)
//   NineSpheres       nine bare SphereInView calls on the same aircraft
//   WeaponSlotScan    the full weapon scan a pass would make without the
//                     held-slot masks: the first words (type, release, mode)
//                     of the 24 weapon slots of each of the 10 aircraft,
//                     records of 13 kB, one cache line and one page each
// Goal: each at most twice its bare twin. The weapon slots are read every
// frame (weapons are loaded, fired and released between frames), but only
// those the loader noted as held (wpn_slots_held): with empty slots
// PlotAirplanesOut comes to NineSpheres plus ten mask reads, where the full
// scan of 240 records a page apart costs more than the nine sphere tests.
// The camera: 1024 x 768 at a 60-degree field of view, near 1 m, culling at
// 10 km, 300 m up looking 10 degrees down. The airports lie on a 20 x 15
// grid 8 km apart around the eye, runways 2 km long: most out of view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "flightmodel/WPN.h"
#include "flightmodel/hl_inline.h"
#include "models/SCN_START.h"
#include "models/pln_plot.h"
#include "nav/io_apt_nav.h"
#include "render/HLCamera.h"
#include "scenery/fin_scn.h"

namespace {

constexpr int AIRPORTS = 300, RECORDS = 6;

void set_camera() {
  const double half_w = std::tan(30.0 * M_PI / 180.0);
  xcam.SetupFrustum(-half_w, half_w, -half_w * 0.75, half_w * 0.75, 1, 20000);
  xcam.Identity();
  xcam.SetFakeFarClippingPlane(10000);
  xcam.Rotate(10, 1, 0, 0);
  xcam.Translate(0, -300, 0);
}

void make_region() {
  vec_apt.clear();
  vec_rwy_geo.clear();
  for (int i = 0; i < AIRPORTS; i++) {
    vec_apt_struct a{};
    a.apt_type      = 1;
    const float ax  = -80000.0f + 8000.0f * (i % 20), az = -60000.0f + 8000.0f * (i / 20);
    std::snprintf(a.apt_id, sizeof a.apt_id, "B%03d", i);
    for (int k = 0; k < RECORDS; k++) {
      vec_rwy_struct r{};
      std::memcpy(r.num_str, k < 3 ? "09" : "x", k < 3 ? 2 : 1);
      r.lat     = 34.0f + ax / 111000.0f;
      r.lon     = -117.0f + az / 111000.0f;
      r.len     = 2000;
      r.geo_ind = (int32_t)vec_rwy_geo.size();
      vec_rwy_geo_struct g;
      vec_rwy_pol_struct p0{}, p1{};
      p0.xyz[0][0] = p0.xyz[1][0] = ax;
      p1.xyz[0][0] = p1.xyz[1][0] = ax + 2000;
      p0.xyz[0][2] = p1.xyz[0][2] = az + 100.0f * k - 15;
      p0.xyz[1][2] = p1.xyz[1][2] = az + 100.0f * k + 15;
      g.vec_rwy_pol = {p0, p1};
      vec_rwy_geo.push_back(std::move(g));
      a.rwy.push_back(r);
    }
    vec_apt.push_back(std::move(a));
    apt_lcl_to_wrl[i] = i;
  }
  apt_lcl_max    = AIRPORTS - 1;
  env.lon_wes    = -118;
  env.lat_sou    = 33;
  flt[0].dob_lat = 34.0;
  flt[0].dob_lon = -117.0;
}

void FindAptLclStep(benchmark::State& state) {
  make_region();
  set_camera();
  SCN_test_reset_statics();
  find_apt_lcl(1);
  for (auto _ : state) {
    find_apt_lcl(0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FindAptLclStep);

// The same windows (0..10, 10..20, ... the last ending at 299), the same
// tests and distances, kept in plain arrays.
void BareSweepStep(benchmark::State& state) {
  make_region();
  set_camera();
  uint8_t vis[AIRPORTS];
  int     apt1 = 0, closest = 0;
  float   min_d2 = 9.9e9f;
  for (auto _ : state) {
    const int last = std::min(apt1 + 10, AIRPORTS - 1);
    for (int i = apt1; i <= last; i++) {
      const vec_apt_struct& a = vec_apt[(size_t)apt_lcl_to_wrl[i]];
      uint8_t               v = 0;
      for (const vec_rwy_struct& r : a.rwy) {
        if (r.num_str[0] == 'x') break;
        const auto&  pol = vec_rwy_geo[(size_t)r.geo_ind].vec_rwy_pol;
        const float* p   = pol.front().xyz[0];
        const float* q   = pol.back().xyz[1];
        if (xcam.SphereInView(0.5 * (p[0] + q[0]), 0.5 * (p[1] + q[1]), 0.5 * (p[2] + q[2]), 0.75 * r.len)) {
          v = 1;
          break;
        }
      }
      vis[i]         = v;
      const float dx = a.rwy[0].lon - (float)flt[0].dob_lon, dy = a.rwy[0].lat - (float)flt[0].dob_lat;
      const float d2 = dx * dx + dy * dy;
      if (d2 < min_d2) min_d2 = d2, closest = i;
    }
    if (last == AIRPORTS - 1) apt1 = -10, min_d2 = 9.9e9f;
    apt1 += 10;
    benchmark::DoNotOptimize(vis);
    benchmark::DoNotOptimize(closest);
  }
}
BENCHMARK(BareSweepStep);

// Ten aircraft, the nine others 20 km behind the eye.
void place_aircraft() {
  set_camera();
  stg.num_acf       = 10;
  ren.view_type_act = 1500;
  ren.wpn_to_track  = -1;
  mnw.top_win       = 0;
  for (int p = 1; p < 10; p++) {
    flt[p].dob_x = 1000.0 * p;
    flt[p].dob_y = 300;
    flt[p].dob_z = 20000;
    veh[p].wpn.assign(VEH_WPN, wpn_struct{});
  }
  veh[0].wpn.assign(VEH_WPN, wpn_struct{});
  // As the aircraft load does once its weapons are read.
  for (int p = 0; p < 10; p++) wpn_slots_note(p);
  vec_bro.clear();
}

void PlotAirplanesOut(benchmark::State& state) {
  place_aircraft();
  for (auto _ : state) {
    plot_airplanes();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlotAirplanesOut);

void NineSpheres(benchmark::State& state) {
  place_aircraft();
  for (auto _ : state) {
    int in = 0;
    for (int p = 1; p < 10; p++) in += xcam.SphereInView(flt[p].dob_x, flt[p].dob_y, flt[p].dob_z, 100.0);
    benchmark::DoNotOptimize(in);
  }
}
BENCHMARK(NineSpheres);

void WeaponSlotScan(benchmark::State& state) {
  place_aircraft();
  for (auto _ : state) {
    uint32_t any = 0;
    for (int p = 0; p < 10; p++) {
      const size_t n = std::min<size_t>(veh[p].wpn.size(), VEH_WATT);
      for (size_t w = 0; w < n; w++) {
        const wpn_struct& wp = veh[p].wpn[w];
        any |= (uint32_t)(wp.type | wp.free_flyer | wp.action_mode) << (w & 31);
      }
    }
    benchmark::DoNotOptimize(any);
  }
}
BENCHMARK(WeaponSlotScan);

}  // namespace
