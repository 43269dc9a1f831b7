// The terrain height query over one tile of realistic size and density:
// 111 x 85 km (one degree at latitude 40), a 192 x 192 grid of quads
// (73 728 triangles) cut into 144 ground-height patches of one polygon each,
// filed with the covering rule as the loaders file them.
//   CachedWalk   one caller rolling 1 m per query: the slot's triangle answers
//   GearPoints   the user's aircraft and three gear points side by side
//   RandomPoints a caller jumping across the tile: the bucket search answers
//   OffTheTiles  the sea-level answer outside every tile

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "nav/io_apt_nav.h"

namespace {

constexpr int   kQuads   = 192;  // per side
constexpr int   kPerSide = 12;   // patches per side
constexpr float kX0 = -55660, kX1 = 55660, kZ0 = -42640, kZ1 = 42640;

float ground(float x, float z) { return 300 + 120 * std::sin(x * 0.0003f) * std::cos(z * 0.00041f) + 0.002f * x; }

void build_tile() {
  static bool built = false;
  if (built) return;
  built = true;
  set_unit_factors();
  set_planet_specs(0);
  env.planet  = 0;
  env.lat_sou = 40;
  env.lon_wes = -100;

  xdeg_struct& tile = xdeg[1][0];
  tile.ytest_buckets.Reset(7, {kX0, kZ0}, {kX1, kZ1}, 1);
  const float dx = (kX1 - kX0) / kQuads, dz = (kZ1 - kZ0) / kQuads;
  const int   q  = kQuads / kPerSide;
  for (int pz = 0; pz < kPerSide; ++pz)
    for (int px = 0; px < kPerSide; ++px) {
      auto* patch          = new ytest_patch_struct{};
      patch->patch_surface = (1u << 24) | (8u << 16) | (3u << 8) | 4u;
      patch->min_x = kX0 + px * q * dx, patch->max_x = kX0 + (px + 1) * q * dx;
      patch->min_z = kZ0 + pz * q * dz, patch->max_z = kZ0 + (pz + 1) * q * dz;
      patch->ytest_pol.resize(1);
      std::vector<d3_struct>& g = patch->ytest_pol[0].geo;
      for (int j = pz * q; j < (pz + 1) * q; ++j)
        for (int i = px * q; i < (px + 1) * q; ++i) {
          const float x0 = kX0 + i * dx, x1 = x0 + dx, z0 = kZ0 + j * dz, z1 = z0 + dz;
          const d3_struct nw = {{x0, ground(x0, z0), z0}}, ne = {{x1, ground(x1, z0), z0}};
          const d3_struct sw = {{x0, ground(x0, z1), z1}}, se = {{x1, ground(x1, z1), z1}};
          for (const d3_struct& c : {nw, ne, sw, ne, se, sw}) g.push_back(c);
        }
      tile.ytest_buckets.Insert(patch);
    }
}

// Answers per iteration from the slot's triangle, from another triangle by the slot's triangle, by another triangle
// of its polygon or patch, and from a bucket search.
void count_finds(benchmark::State& state) {
  const double n               = (double)state.iterations();
  state.counters["cached_tri"] = ren.num_ins_finds / n;
  state.counters["same_patch"] = ren.num_fas_finds / n;
  state.counters["bucket"]     = ren.num_slo_finds / n;
}

void BM_CachedWalk(benchmark::State& state) {
  build_tile();
  ren.num_ins_finds = ren.num_fas_finds = ren.num_slo_finds = 0;
  float x = -30000, z = 1000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(return_terrain_y(x, z, 10));
    x += 0.8f;
    z += 0.3f;
    if (x > 30000) x = -30000, z = 1000;
  }
  count_finds(state);
}
BENCHMARK(BM_CachedWalk);

void BM_GearPoints(benchmark::State& state) {
  build_tile();
  ren.num_ins_finds = ren.num_fas_finds = ren.num_slo_finds = 0;
  float x = -30000, z = -2000;
  for (auto _ : state) {
    float y = return_terrain_y(x, z, 0);
    y += return_terrain_y(x - 2, z + 1, 82);
    y += return_terrain_y(x + 2, z + 1, 83);
    y += return_terrain_y(x, z - 6, 84);
    benchmark::DoNotOptimize(y);
    x += 1.0f;
    if (x > 30000) x = -30000;
  }
  state.SetItemsProcessed(state.iterations() * 4);
  count_finds(state);
}
BENCHMARK(BM_GearPoints);

void BM_RandomPoints(benchmark::State& state) {
  build_tile();
  std::mt19937                          rng(3);
  std::uniform_real_distribution<float> ux(kX0, kX1), uz(kZ0, kZ1);
  float                                 pts[1024][2];
  for (auto& p : pts) p[0] = ux(rng), p[1] = uz(rng);
  size_t i = 0;
  for (auto _ : state) {
    const auto& p = pts[i++ & 1023];
    benchmark::DoNotOptimize(return_terrain_y(p[0], p[1], 26));
  }
}
BENCHMARK(BM_RandomPoints);

void BM_OffTheTiles(benchmark::State& state) {
  build_tile();
  float x = 80000, z = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(return_terrain_y(x, z, 10));
    z += 10;
    if (z > 40000) z = 0;
  }
}
BENCHMARK(BM_OffTheTiles);

}  // namespace
