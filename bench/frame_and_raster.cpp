// The local frame conversions (every scenery vertex goes through the forward
// one) and the scanline rasterizer (the forest builder's rows).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/0_math_utils.h"
#include "core/PolyRasterUtils.h"
#include "core/hl_types.h"

static void set_earth_frame() {
  env.planet     = 0;
  env.lat_sou    = 47.0f;
  env.lon_wes    = 3.0f;
  con.planet_rad = 6378145.0f;
}

static void BM_LatLonToLocal(benchmark::State& state) {
  set_earth_frame();
  double lat = 47.0, lon = 3.0;
  for (auto _ : state) {
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, 350.0);
    benchmark::DoNotOptimize(x + y + z);
    lat += 1e-6;
    lon += 1.5e-6;
  }
}
BENCHMARK(BM_LatLonToLocal);

static void BM_LocalToLatLon(benchmark::State& state) {
  set_earth_frame();
  double x = -100000.0, z = 80000.0;
  for (auto _ : state) {
    double lat, lon, ele;
    xdob_latlonel_with_xyz(&lat, &lon, &ele, x, 250.0, z);
    benchmark::DoNotOptimize(lat + lon + ele);
    x += 0.1;
    z -= 0.07;
  }
}
BENCHMARK(BM_LocalToLatLon);

// A forest polygon of n corners about 2 km across, scanned in rows of 10 m
// (about 200 rows) with a square hole, as the forest builder does it.
static void BM_RasterizeForest(benchmark::State& state) {
  const int           n = (int)state.range(0);
  std::vector<double> xs(n), ys(n);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    const double r = 1000.0 * (0.75 + 0.25 * std::sin(7 * a));
    xs[i]          = r * std::cos(a);
    ys[i]          = r * std::sin(a) + 0.01 * i;  // no two corners on one row
  }
  int64_t runs = 0;
  for (auto _ : state) {
    PolyRasterizer r;
    r.masters.reserve(n + 4);
    auto add = [&](double x1, double y1, double x2, double y2) {
      if (y1 == y2) return;
      if (y1 > y2) r.masters.push_back({x2, y2, x1, y1, 0});
      else r.masters.push_back({x1, y1, x2, y2, 0});
    };
    for (int i = 0; i < n; ++i) add(xs[i], ys[i], xs[(i + 1) % n], ys[(i + 1) % n]);
    add(-100, -100, -100, 100);  // the hole's two upright sides
    add(100, -100, 100, 100);
    r.SortMasters();
    double y = -1000.0;
    r.StartScanline(y);
    while (y <= 1000.0) {
      int a, b;
      while (r.GetRange(a, b)) runs += b - a;
      y += 10.0;
      r.AdvanceScanline(y);
    }
  }
  benchmark::DoNotOptimize(runs);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RasterizeForest)->Arg(16)->Arg(256)->Arg(4096);
