// A plug-in's read of a built-in float reference through a handle it found
// once and kept, with every built-in reference and 500 plug-in references
// registered, against the same getter called through a pointer with the
// same refcon (the least any read must do).
//   KeptHandle    VREKGetDataf on "sim/flightmodel/position/indicated_airspeed"
//   GetterPointer TolvGetFloatData through a function pointer, same refcon
// The kept handle must stay within 10 times the baseline. The manager is its
// static build (the same sources as VREK.so), called directly.

#include <benchmark/benchmark.h>

#include <string>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "pluginhost/TolvDataRefs.h"
#include "pluginmgr/VREK.h"

namespace {

VREKDataRef dr_bench_handle() {
  static VREKDataRef h = [] {
    // The host's registration into the manager (its static build), after
    // the slots are cleared as start-up clears them.
    clear_all_acf();
    for (int i = 0; i < FLT_SLOT_COUNT; i++) clear_flt(i);
    RegisterDataAccessors(VREKRegisterDataAccessor);
    static float extra[500];
    for (int i = 0; i < 500; i++) {
      const std::string name = "bench/plugin/value" + std::to_string(i);
      VREKRegisterDataAccessor(name.c_str(), 2, 1, nullptr, nullptr, TolvGetFloatData, TolvSetFloatData, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &extra[i], &extra[i]);
    }
    return VREKFindDataRef("sim/flightmodel/position/indicated_airspeed");
  }();
  return h;
}

void KeptHandle(benchmark::State& state) {
  VREKDataRef h = dr_bench_handle();
  flt[0].ind_v_kts[0] = 120.5f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(h);
    benchmark::DoNotOptimize(VREKGetDataf(h));
  }
}
BENCHMARK(KeptHandle);

void GetterPointer(benchmark::State& state) {
  dr_bench_handle();
  float (*volatile getter)(void*) = TolvGetFloatData;
  void* refcon                    = &flt[0].ind_v_kts[0];
  flt[0].ind_v_kts[0]             = 120.5f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(refcon);
    benchmark::DoNotOptimize(getter(refcon));
  }
}
BENCHMARK(GetterPointer);

}  // namespace
