// Clearing an aircraft design slot (clear_acf), which every aircraft read does first and a test
// process's record reset does around every case: the slot's stored part and kept sequences go
// through SYS_zero_stores. Arg 0 finds the mappings they lie in by the kernel's query of one
// mapping by address; Arg 1 does the same clear with the mappings read from the listing of every
// mapping, the baseline. In a process with an offscreen window's drawing libraries loaded, as a
// test process or the program has them.
// Target: the clear by the query within half the time of the clear by the listing.

#include <benchmark/benchmark.h>

#include "offscreen_gl.h"

#include "core/hl_types.h"
#include "core/hl_types_veh.h"
#include "platform/sys_test_seams.h"

namespace {

void BM_ClearAcf(benchmark::State& state) {
  BenchWindow win(1024, 768);
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  SYS_test_zero_stores_listing(state.range(0) == 1);
  clear_acf(0);  // the sequences at their counts: each clear below zeroes them in place
  for (auto _ : state) {
    veh[0].num_engines = 2;  // a field an aircraft read writes, for each clear to put back
    clear_acf(0);
    benchmark::DoNotOptimize(veh[0].num_engines);
  }
  SYS_test_zero_stores_listing(false);
}
BENCHMARK(BM_ClearAcf)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
