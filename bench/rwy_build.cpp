// The runway builder against the terrain queries it cannot do without.
//   BuildRunways300Airports  UTIL_build_runways over 300 airports of 1 to 4
//                            lit, marked runways (1000 to 3500 m) on flat land
//   TerrainQueriesAlone      one return_terrain_y (slot 26) per cross-section
//                            point and light those builds make, in a bare loop
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/terrain_query.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"

namespace {

// Fixed seed and unsigned wraparound make the sequence repeat exactly, so each make_airports call,
// which starts a fresh Lcg, lays out the same 300 airports for both benchmarks.
struct Lcg {
  uint32_t s = 12345;
  float    uni() {
    s = s * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result runs from 0 to 16777215/16777216 and
    // never reaches 1.
    return (float)(s >> 8) / 16777216.0f;
  }
};

// 300 airports within 50 km of the region's centre (41 N, 98.5 W).
void make_airports() {
  set_unit_factors();
  set_planet_specs(0);
  std::memset(&env, 0, sizeof env);
  std::memset(&ren, 0, sizeof ren);
  stg.flat_airports = 0;
  // Laid at 300 m to match ele_mtrs below; it outlives this call, so each benchmark ends with
  // flat_ground_clear.
  flat_ground_lay(40, -100, 300.0f, 0);
  vec_apt.clear();
  Lcg       q;
  const int codes[] = {358358, 151151, 343343, 222222, 118118, 161161};
  for (int a = 0; a < 300; ++a) {
    vec_apt_struct apt{};
    apt.ele_mtrs    = 300.0f;
    // Half the spread is 0.45 degrees of latitude or 0.6 of longitude, each about 50 km at 41 N.
    const float lat = 41.0f + (q.uni() - 0.5f) * 0.9f, lon = -98.5f + (q.uni() - 0.5f) * 1.2f;
    // The cast comes before the remainder: a draw of 0.6 gives 2.4, then 2, so 3 runways.
    const int   n   = 1 + (int)(q.uni() * 4.0f) % 4;
    for (int k = 0; k < n; ++k) {
      vec_rwy_struct r{};
      r.lat        = lat + (q.uni() - 0.5f) * 0.01f;
      r.lon        = lon + (q.uni() - 0.5f) * 0.01f;
      r.psi_true   = q.uni() * 360.0f;
      r.len        = 1000.0f + q.uni() * 2500.0f;
      r.width      = 30.0f + q.uni() * 30.0f;
      r.i_code     = codes[(int)(q.uni() * 6.0f) % 6];
      r.surf_tex   = q.uni() < 0.5f ? 'q' : 'r';
      r.markings   = (uint8_t)((int)(q.uni() * 4.0f) % 4);
      r.num_str[0] = '0', r.num_str[1] = (char)('1' + k), r.num_str[2] = 'x';
      apt.rwy.push_back(r);
    }
    vec_apt.push_back(apt);
  }
}

void build_all() {
  // Emptied first, so the counts read after the timed loop cover one pass, however many iterations
  // ran.
  vec_rwy_geo.clear();
  for (int a = 0; a < (int)vec_apt.size(); ++a) UTIL_build_runways(a);
}

void BuildRunways300Airports(benchmark::State& state) {
  make_airports();
  size_t lights = 0, sections = 0;
  for (auto _ : state) {
    build_all();
    benchmark::DoNotOptimize(vec_rwy_geo.data());
  }
  for (const vec_rwy_geo_struct& g : vec_rwy_geo) lights += g.vec_apt_lit.size(), sections += g.vec_rwy_pol.size();
  state.counters["lights"]   = (double)lights;
  state.counters["sections"] = (double)sections;
  flat_ground_clear();
}
BENCHMARK(BuildRunways300Airports)->Unit(benchmark::kMillisecond);

void TerrainQueriesAlone(benchmark::State& state) {
  make_airports();
  // One untimed build supplies the query points.
  build_all();
  std::vector<float> xz;
  for (const vec_rwy_geo_struct& g : vec_rwy_geo) {
    for (const vec_rwy_pol_struct& p : g.vec_rwy_pol)
      for (int sd = 0; sd < 2; ++sd) xz.push_back(p.xyz[sd][0]), xz.push_back(p.xyz[sd][2]);
    for (const vec_apt_lit_struct& l : g.vec_apt_lit) xz.push_back(l.xyz[0]), xz.push_back(l.xyz[2]);
  }
  for (auto _ : state) {
    float sum = 0.0f;
    // Summing gives DoNotOptimize a value that depends on every query, so the calls can't be
    // dropped.
    for (size_t i = 0; i < xz.size(); i += 2) sum += return_terrain_y(xz[i], xz[i + 1], TERRAIN_SLOT_SCENERY);
    benchmark::DoNotOptimize(sum);
  }
  // Two floats a query: 10 sections and 5 lights give 50 floats, so 25 queries.
  state.counters["queries"] = (double)(xz.size() / 2);
  flat_ground_clear();
}
BENCHMARK(TerrainQueriesAlone)->Unit(benchmark::kMillisecond);

}  // namespace
