// The plug-in drawing dispatch: the host's twenty drawing codes of one frame
// with ten draw callbacks registered on each side of each of the twelve
// phases (240 registrations, 10 called per side run), against a plain loop
// doing the same work: for every side a code runs, a walk over the same 240
// records comparing phase and side, and for each match the switch to its
// plug-in, the enabled test and the call, the answers combined by AND.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "pluginmgr/vrek_display.h"

namespace {

int32_t Callback(int32_t phase, int32_t before, void* refcon) {
  benchmark::DoNotOptimize(refcon);
  return (phase + before) | 1;
}

// The codes' sides in the order the dispatch runs them: phase, is-before.
constexpr int kSides[][2] = {{0, 1},  {0, 0},  {5, 1},  {5, 0},  {10, 1}, {10, 0}, {15, 1}, {15, 0},
                             {20, 1}, {20, 0}, {25, 1}, {25, 0}, {30, 1}, {30, 0}, {35, 1}, {35, 0},
                             {40, 1}, {40, 0}, {45, 1}, {45, 0}, {55, 1}, {55, 0}, {50, 1}, {50, 0}};

void Register() {
  SetCurrentPluginID(0);
  for (int phase = 0; phase <= 55; phase += 5)
    for (int i = 0; i < 10; ++i) {
      VREKRegisterDrawCallback(Callback, phase, 1, (void*)(intptr_t)i);
      VREKRegisterDrawCallback(Callback, phase, 0, (void*)(intptr_t)i);
    }
}

void BM_DrawingCodes(benchmark::State& state) {
  ClearDisplayRegistrations();
  Register();
  for (auto _ : state) {
    int32_t sum = 0;
    for (int code = 1; code <= 20; ++code) sum += VREKDoDrawingHook(code);
    benchmark::DoNotOptimize(sum);
  }
  ClearDisplayRegistrations();
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_DrawingCodes);

// The baseline: the same records in a plain vector, the same walks and
// calls, a plain current-id switch with an enabled flag per plug-in.
struct PlainRecord {
  VREKDrawCallback_f callback;
  int32_t            owner, phase, before;
  void*              refcon;
};
int32_t sCurrent = -1;

void BM_DrawingCodesPlainLoop(benchmark::State& state) {
  std::vector<PlainRecord> records;
  for (int phase = 0; phase <= 55; phase += 5)
    for (int i = 0; i < 10; ++i) {
      records.push_back({Callback, 0, phase, 1, (void*)(intptr_t)i});
      records.push_back({Callback, 0, phase, 0, (void*)(intptr_t)i});
    }
  const std::vector<bool> enabled = {true};
  for (auto _ : state) {
    int32_t sum = 0;
    for (const auto& side : kSides) {
      int32_t result = 1;
      for (const PlainRecord& r : records) {
        if (r.phase != side[0] || r.before != side[1]) continue;
        const int32_t previous = sCurrent;
        sCurrent               = r.owner;
        if (enabled[(size_t)r.owner]) result &= r.callback(r.phase, r.before, r.refcon);
        sCurrent = previous;
      }
      sum += result;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(sCurrent);
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_DrawingCodesPlainLoop);

}  // namespace
