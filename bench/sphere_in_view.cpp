// The camera's sphere test against its floor: the work that every culled
// bucket, patch, object and puff costs.
//   SphereInView     xcam_class::SphereInView over 1M spheres
//   ThreeRowDots     the same spheres' eye-space x, y and z alone (three
//                    rows of the model-view times the centre), summed
//   SphereInViewAllIn  1M spheres all in view (every test made, each
//                    branch taken the same way): the arithmetic alone
// Goal: SphereInView at most twice ThreeRowDots per sphere.
// The camera: 1024 x 768 at a 60-degree horizontal field of view, near
// 1 m, far 20 km, culling at 10 km, the eye 300 m up looking 10 degrees
// down; the spheres' centres uniform in a 20 km square around the eye from
// the ground to 2 km, radii 10 to 500 m (a bucket's to a ship's), about a
// sixth of them in view.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/MatrixUtils.h"
#include "render/HLCamera.h"

namespace {

struct Sphere {
  double x, y, z, r;
};

constexpr int SPHERES = 1000000;

const std::vector<Sphere>& spheres() {
  static const std::vector<Sphere> s = [] {
    std::mt19937_64                        rng(58);
    std::uniform_real_distribution<double> xz(-10000, 10000), y(0, 2000), r(10, 500);
    std::vector<Sphere>                    out(SPHERES);
    for (Sphere& p : out) p = {xz(rng), y(rng), xz(rng), r(rng)};
    return out;
  }();
  return s;
}

xcam_class& camera() {
  static xcam_class cam = [] {
    xcam_class  c;
    const double half_w = std::tan(30.0 * M_PI / 180.0);  // near 1 m
    const double half_h = half_w * 768.0 / 1024.0;
    c.SetupFrustum(-half_w, half_w, -half_h, half_h, 1, 20000);
    c.Identity();
    c.SetFakeFarClippingPlane(10000);
    c.Rotate(10, 1, 0, 0);  // looking 10 degrees down
    c.Rotate(30, 0, 1, 0);  // heading
    c.Translate(0, -300, 0);
    return c;
  }();
  return cam;
}

// Centres well inside the frustum, 100 m to 9 km ahead, half way to its
// edges at most, radii 10 to 50 m: placed in eye space, then taken to the
// world through the inverse model-view.
const std::vector<Sphere>& spheres_in_view() {
  static const std::vector<Sphere> s = [] {
    double inv[16];
    invertMatrix(inv, camera().mModelView);
    const double                           half_w = std::tan(30.0 * M_PI / 180.0), half_h = half_w * 0.75;
    std::mt19937_64                        rng(59);
    std::uniform_real_distribution<double> depth(100, 9000), side(-0.5, 0.5), r(10, 50);
    std::vector<Sphere>                    out(SPHERES);
    for (Sphere& p : out) {
      const double d    = depth(rng);
      double       v[4] = {side(rng) * d * half_w, side(rng) * d * half_h, -d, 1};
      applyMatrixVec(v, inv);
      p = {v[0], v[1], v[2], r(rng)};
    }
    return out;
  }();
  return s;
}

// Tests every sphere of the set against the camera's planes, counting those in view.
void sphere_test_loop(benchmark::State& state, const std::vector<Sphere>& s) {
  const xcam_class& cam = camera();
  int64_t           in  = 0;
  for (auto _ : state) {
    in = 0;
    for (const Sphere& p : s) in += cam.SphereInView(p.x, p.y, p.z, p.r);
    benchmark::DoNotOptimize(in);
  }
  state.SetItemsProcessed(state.iterations() * SPHERES);
  state.counters["in_view"] = (double)in / SPHERES;
}

void BM_SphereInView(benchmark::State& state) { sphere_test_loop(state, spheres()); }
BENCHMARK(BM_SphereInView)->Unit(benchmark::kMillisecond);

void BM_SphereInViewAllIn(benchmark::State& state) { sphere_test_loop(state, spheres_in_view()); }
BENCHMARK(BM_SphereInViewAllIn)->Unit(benchmark::kMillisecond);

void BM_ThreeRowDots(benchmark::State& state) {
  const std::vector<Sphere>& s = spheres();
  const double*              M = camera().mModelView;
  for (auto _ : state) {
    double sum = 0;
    for (const Sphere& p : s) {
      const double ez = M[2] * p.x + M[6] * p.y + M[10] * p.z + M[14];
      const double ex = M[0] * p.x + M[4] * p.y + M[8] * p.z + M[12];
      const double ey = M[1] * p.x + M[5] * p.y + M[9] * p.z + M[13];
      sum += ex + ey + ez;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * SPHERES);
}
BENCHMARK(BM_ThreeRowDots)->Unit(benchmark::kMillisecond);

}  // namespace
