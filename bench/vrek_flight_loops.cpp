// The plug-in manager's flight-loop pass over 1,000 registrations of which
// 10 are due each pass, against a plain walk over a vector of the same
// records with the same due test, the same callback calls and the same
// updates. The pass adds the switch to each owner, the owner's enabled
// test, the guard around each call and the bookkeeping that keeps its
// place while callbacks change the list.
// Target: the pass within 2 times the plain walk.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pluginmgr/vrek_internal.h"

namespace {

constexpr int kRecords = 1000;
constexpr int kDue     = 10;  // every hundredth record runs each pass

float    vrekbench_now   = 0.0f;
int64_t  vrekbench_calls = 0;
VREKHooks vrekbench_hooks = {};

float VrekBenchLoop(float since, float, int32_t, void*) {
  ++vrekbench_calls;
  benchmark::DoNotOptimize(since);
  return -1.0f;  // again next pass
}
float VrekBenchElapsed() { return vrekbench_now; }
void  VrekBenchLog(const char*) {}

// The manager started once over an empty folder, with the records
// registered as the simulator (plug-in 0).
void StartManager() {
  static bool started = false;
  if (started) return;
  started = true;
  vrekbench_hooks.version              = VREK_HOOKS_VERSION;
  vrekbench_hooks.structSize           = sizeof(VREKHooks);
  vrekbench_hooks.VREKGetElapsedTime_f = VrekBenchElapsed;
  vrekbench_hooks.VREKDebugString_f    = VrekBenchLog;
  const std::string folder = "/tmp/kavrel_bench_vrek_" + std::to_string(getpid()) + "/";
  VREKInitializePlugins(folder.c_str(), &vrekbench_hooks);
  PluginContext simulator(VREK_PLUGIN_TOLVIK);
  for (int i = 0; i < kRecords; ++i) {
    const bool due = i % (kRecords / kDue) == 0;
    // Not due: a time interval far beyond the run.
    VREKRegisterFlightLoopCallback(VrekBenchLoop, due ? -1.0f : 1e9f, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
  }
}

void BM_VrekRunFlightLoops(benchmark::State& state) {
  StartManager();
  vrekbench_calls = 0;
  for (auto _ : state) {
    vrekbench_now += 0.02f;
    RunFlightLoops(vrekbench_now);
  }
  if (vrekbench_calls != static_cast<int64_t>(state.iterations()) * kDue) state.SkipWithError("wrong number of calls");
}
BENCHMARK(BM_VrekRunFlightLoops);

// The same records in a plain vector, the same test, calls and updates.
struct PlainLoop {
  float            lastCallTime;
  int32_t          lastCallCycle;
  float            interval;
  VREKFlightLoop_f callback;
  int32_t          owner;
  void*            refcon;
};

void BM_PlainFlightLoopWalk(benchmark::State& state) {
  std::vector<PlainLoop> loops;
  for (int i = 0; i < kRecords; ++i) {
    const bool due = i % (kRecords / kDue) == 0;
    loops.push_back({0.0f, 0, due ? -1.0f : 1e9f, VrekBenchLoop, 0, reinterpret_cast<void*>(static_cast<intptr_t>(i))});
  }
  int32_t cycle = 0;
  float   now   = 0.0f;
  vrekbench_calls = 0;
  for (auto _ : state) {
    now += 0.02f;
    ++cycle;
    for (PlainLoop& r : loops) {
      const bool is_due = r.interval > 0.0f   ? r.lastCallTime + r.interval <= now
                          : r.interval < 0.0f ? static_cast<double>(cycle) >= static_cast<double>(r.lastCallCycle) - r.interval
                                              : false;
      if (!is_due) continue;
      r.interval      = r.callback(now - r.lastCallTime, now, cycle, r.refcon);
      r.lastCallTime  = now;
      r.lastCallCycle = cycle;
    }
    benchmark::ClobberMemory();
  }
  if (vrekbench_calls != static_cast<int64_t>(state.iterations()) * kDue) state.SkipWithError("wrong number of calls");
}
BENCHMARK(BM_PlainFlightLoopWalk);

}  // namespace
