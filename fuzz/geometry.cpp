// Geometry fed with coordinates as scenery files deliver them: the
// rasterizer with arbitrary edge sets (forest polygons), polygon inset
// (facade footprints), bounding spheres, matrix inversion, and the frame
// conversions anywhere on either planet. Nothing may crash or trip the
// sanitizers, and the inverse frame conversion never gives NaN.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/0_math_utils.h"
#include "core/CompGeomUtils.h"
#include "core/MatrixUtils.h"
#include "core/PolyRasterUtils.h"
#include "core/hl_types.h"
#include "fuzz_support.h"

namespace {

// The input as a stream of values (clang's FuzzedDataProvider: zeros once
// it runs out).
struct GeometryReader {
  FuzzedDataProvider fdp;
  uint8_t            byte() { return fdp.ConsumeIntegral<uint8_t>(); }
  int16_t            i16() { return fdp.ConsumeIntegral<int16_t>(); }
  // A coordinate in metres with a fraction: -3276.8 .. 3276.7.
  double coord() { return i16() / 10.0; }
  // Any finite double, from eight raw bytes.
  double any_finite() {
    const uint64_t bits = fdp.ConsumeIntegral<uint64_t>();
    double         d;
    std::memcpy(&d, &bits, 8);
    return std::isfinite(d) ? d : 0.0;
  }
};

void rasterize(GeometryReader& in) {
  PolyRasterizer r;
  const int      edges = in.byte() % 64;
  for (int i = 0; i < edges; ++i) {
    double x1 = in.coord(), y1 = in.coord(), x2 = in.coord(), y2 = in.coord();
    if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
    r.masters.push_back({x1, y1, x2, y2, 0.0});
  }
  r.SortMasters();
  double       y    = in.coord();
  const double step = 0.5 + in.byte() / 8.0;
  r.StartScanline(y);
  for (int row = 0; row < 2000; ++row) {
    int a, b, runs = 0;
    while (r.GetRange(a, b)) {
      if (a >= b) __builtin_trap();
      if (++runs > 64) __builtin_trap();  // at most one run per pair of edges
    }
    if (r.unused_master_index == (int)r.masters.size() && r.actives.empty()) break;
    y += step;
    r.AdvanceScanline(y);
  }
}

void inset(GeometryReader& in) {
  Polygon3 poly(in.byte() % 12);
  for (Point3& p : poly) p = {in.coord(), in.coord() / 10.0, in.coord()};
  std::vector<double> ratios(poly.size());
  for (double& v : ratios) v = in.coord() / 100.0;
  const bool    ring = in.byte() & 1;
  const Vector3 up   = {in.coord(), in.coord(), in.coord()};
  Polygon3      out;
  InsetPolygon(poly, (in.byte() & 1) ? ratios.data() : nullptr, in.coord(), ring, up, out);
  if (out.size() > 2 * poly.size()) __builtin_trap();
}

void spheres(GeometryReader& in) {
  Sphere3 bounds = {{0, 0, 0}, 0};
  for (int i = in.byte() % 8; i > 0; --i) {
    const double  r = std::fabs(in.coord());
    const Sphere3 s = {{in.coord(), in.coord(), in.coord()}, r * r};
    ExtendBoundingSphereToSphere(s, bounds);
  }
}

void invert(GeometryReader& in) {
  double m[16], out[16];
  for (double& v : m) v = in.any_finite();
  invertMatrix(out, m);
  double v[4] = {1, 2, 3, 1};
  applyMatrixVec(v, m);
}

void frame(GeometryReader& in) {
  env.planet     = in.byte() & 1;
  env.lat_sou    = (float)((int)(in.byte() % 181) - 90);
  env.lon_wes    = (float)(((in.i16() % 360) + 360) % 360 - 179);  // -179 .. 180, as region moves leave it
  con.planet_rad = env.planet ? 3396200.0f : 6378145.0f;
  const double lat = in.i16() / 364.0, lon = in.i16() / 182.0, ele = in.i16() * 10.0;
  double       x, y, z, la, lo, el;
  xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, ele);
  xdob_latlonel_with_xyz(&la, &lo, &el, x, y, z);
  if (!std::isfinite(la) || !std::isfinite(lo) || !std::isfinite(el)) __builtin_trap();
  // And straight from a local point anywhere within 10,000 km.
  xdob_latlonel_with_xyz(&la, &lo, &el, in.i16() * 300.0, in.i16() * 300.0, in.i16() * 300.0);
  if (!std::isfinite(la) || !std::isfinite(lo) || !std::isfinite(el)) __builtin_trap();
  // The arcsine's right angle over the frame's shorter pi lands a hair
  // beyond 90 degrees.
  if (lo < -180.0 || lo > 180.0 || std::fabs(la) > 90.0 + 1e-9) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GeometryReader in = {FuzzedDataProvider(data, size)};
  try {
    switch (in.byte() % 5) {
      case 0: rasterize(in); break;
      case 1: inset(in); break;
      case 2: spheres(in); break;
      case 3: invert(in); break;
      case 4: frame(in); break;
    }
  } catch (const FuzzAlert&) {
  }
  return 0;
}
