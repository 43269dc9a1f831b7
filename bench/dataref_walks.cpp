// A plug-in's read of all of "sim/airfoils/afl_cl" (the lift tables of the
// 73 airfoil records the reference walks, 210532 floats) through the
// computed accessor the manager calls, against a plain nested loop copying
// the same fields of the same records into the same buffer.
//   AflClWalk      TolvGetFloatArrayDataCustom, code 33, offset 0, all values
//   AflClPlainLoop for each airfoil, side, Reynolds number and row: one copy
// The walk must stay within 2 times the plain loop.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "pluginhost/TolvDataRefs.h"

namespace {

constexpr int kAflClValues = 210532;  // 73 records x 2 x 2 x 721, the declared length
constexpr int kAflClCode   = 33;

void bwalk_setup() {
  static bool done = [] {
    clear_acf(0);
    for (size_t a = 0; a < veh[0].afl.size(); a++)
      for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
          for (int k = 0; k < AFL_ROWS; k++) veh[0].afl[a].cl[i][j][k] = (float)(a + i + j) + (float)k * 0.001f;
    return true;
  }();
  (void)done;
}

void AflClWalk(benchmark::State& state) {
  bwalk_setup();
  std::vector<float> out(kAflClValues);
  for (auto _ : state) {
    const int n = TolvGetFloatArrayDataCustom(TolvDataRefs_code_refcon(kAflClCode), out.data(), 0, kAflClValues);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(AflClWalk);

// The same values as a plain loop over the records (the 56 an aircraft has;
// the walk fills the 17 records it lacks with zeros, which this loop does
// too, so both write the whole buffer).
void AflClPlainLoop(benchmark::State& state) {
  bwalk_setup();
  std::vector<float> out(kAflClValues);
  for (auto _ : state) {
    float* o = out.data();
    for (int a = 0; a < 73; a++)
      for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
          for (int k = 0; k < AFL_ROWS; k++) *o++ = a < (int)veh[0].afl.size() ? veh[0].afl[a].cl[i][j][k] : 0.0f;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(AflClPlainLoop);

}  // namespace
