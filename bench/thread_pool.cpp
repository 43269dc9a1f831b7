// The cost of handing one job to a worker and waiting for it.

#include <benchmark/benchmark.h>

#include "core/HL_THREAD.h"

static int nothing(int v) { return v; }

static void BM_RoundTrip(benchmark::State& state) {
  THREAD_Init(2);
  for (auto _ : state) {
    int id = THREAD_RunAsync(nothing, 1, 1);
    THREAD_IsDone(id, 60.0f);
    benchmark::DoNotOptimize(THREAD_DoneValue(id));
    THREAD_Cleanup(id);
  }
  THREAD_Cleanup();
}
BENCHMARK(BM_RoundTrip);
