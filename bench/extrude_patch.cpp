// The mesh receiver against the plainest store of the same geometry.
//   ExtrudeToPatch100kQuads  100,000 quads (with texture coordinates) sent to
//                            ExtrudeToPatch in groups of 10 over a 64 x 64
//                            grid (/64/k) or one cell (/1/k), the patches
//                            then freed outside the timing; k = 1 leaves
//                            the large arrays they keep (scene storage) for
//                            the next build, as tile after tile does, k = 0
//                            gives them back first (the first tile of a run)
//   AppendQuadsToVector      the same quads appended to one vector of floats
#include <benchmark/benchmark.h>

#include <vector>

#include "core/hl_types_xdeg.h"
#include "scenery/fin_scn.h"

namespace {

constexpr int kQuads = 100000;

std::vector<float> quad_points() {
  std::vector<float> xyz;
  xyz.reserve((size_t)kQuads * 12);
  for (int i = 0; i < kQuads; ++i) {
    const float x = (float)(i % 1000) * 100, z = (float)(i / 1000) * 1000;
    const float q[12] = {x, 0, z, x + 10, 0, z, x + 10, 5, z, x, 5, z};
    xyz.insert(xyz.end(), q, q + 12);
  }
  return xyz;
}

void ExtrudeToPatch100kQuads(benchmark::State& state) {
  std::vector<float> xyz = quad_points();
  float              sts[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  const int          divs   = (int)state.range(0);
  const bool         keep   = state.range(1) != 0;
  size_t             patches = 0;
  for (auto _ : state) {
    if (!keep) {
      state.PauseTiming();
      scene_storage_release();
      state.ResumeTiming();
    }
    extrude_helper h;
    SetupExtrusionHelper(divs, divs, 0, 0, 100000, 100000, &h);
    for (int i = 0; i < kQuads; ++i) {
      if (i % 10 == 0) ExtrudeToPatch(6, 0, nullptr, nullptr, 0, 0, &h);
      ExtrudeToPatch(3, 4, &xyz[(size_t)i * 12], sts, 0, 2000, &h);
    }
    benchmark::DoNotOptimize(h.patches.data());
    state.PauseTiming();
    patches = 0;
    for (auto& cell : h.patches)
      for (scene_patch_struct* p : cell) scene_patch_bucket_traits::DestroyObject(p), ++patches;
    state.ResumeTiming();
  }
  state.counters["patches"] = (double)patches;
}
// 64 x 64 cells (about 4,000 patches of 25 quads), and one cell (one patch):
// the difference is the cost of making and growing many small patches.
BENCHMARK(ExtrudeToPatch100kQuads)
    ->Args({64, 1})
    ->Args({1, 1})
    ->Args({64, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

void AppendQuadsToVector(benchmark::State& state) {
  std::vector<float> xyz = quad_points();
  for (auto _ : state) {
    std::vector<float> out;
    for (int i = 0; i < kQuads; ++i) out.insert(out.end(), &xyz[(size_t)i * 12], &xyz[(size_t)i * 12] + 12);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(AppendQuadsToVector)->Unit(benchmark::kMillisecond);

}  // namespace
