// Reading a legacy aircraft file (version 740, 647,101 bytes) through OLD_IO_acf, which maps the
// file, copies the record and converts it into a design slot, against the plain work of one read
// of the same file into a buffer and one copy of the record into the legacy buffer.
// Target: the legacy reader within 3 times the plain read and copy.
// And the legacy panel pass over 200 occupied slots whose drawers draw nothing yet, against a
// loop calling an empty function per slot; the pass makes no heap allocation (counted).
// Target: the pass within 2 times the loop. Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "offscreen_gl.h"
#include "panel_bench.h"

#include "aircraft/IO_ACF.h"
#include "aircraft/OLD_io_acf.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "legacy_panel/OLD_p_update.h"

namespace {

// A legacy file of a small design (one engine, one wing, the fuselage, three wheels), once per
// process.
const char* legacy_bench_file() {
  static std::string path;
  if (!path.empty()) return path.c_str();
  static OLD_veh_stored_struct o;
  std::memset(&o, 0, sizeof o);
  TEXT_copy(o.tailnum, "N740B");
  o.num_engines      = 1;
  o.num_thrustpoints = 1;
  o.power_max        = 160.0f;
  o.engn_type[0]     = 0;
  o.num_blades[0]    = 2.0f;
  o.els[9]           = 4;
  o.semilen_SEG[9]   = 18.0f;
  o.Croot[9]         = 5.3f;
  o.part_eq[44]      = 1;
  for (int s = 0; s < 20; ++s)
    for (int r = 0; r < 18; ++r) o.body_Z[44][s][r] = (float)s;
  for (int a : {67, 68, 69}) o.part_eq[a] = 1;
  for (int i = 0; i < VEH_INS; ++i) o.ins_type[i] = i < 40 ? i : -1;
  path         = "/tmp/kavrel_bench_legacy_" + std::to_string(getpid()) + ".acf";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  const char head[5] = {'i', (char)(740 & 0xFF), (char)(740 >> 8), 0, 0};
  std::fwrite(head, 1, 5, f);
  std::fwrite(&o, 1, sizeof o, f);
  std::fclose(f);
  std::atexit([] { std::remove(path.c_str()); });
  return path.c_str();
}

void BM_LegacyAcf(benchmark::State& state) {
  const char* path = legacy_bench_file();
  if (!path) {
    state.SkipWithError("no scratch file");
    return;
  }
  clear_acf(0);
  const bool           plain = state.range(0) == 0;
  std::vector<uint8_t> buf(5 + sizeof(OLD_veh_stored_struct));
  int                  got = 0;
  for (auto _ : state) {
    if (plain) {
      std::FILE* f = std::fopen(path, "rb");
      got += f && std::fread(buf.data(), 1, buf.size(), f) == buf.size();
      if (f) std::fclose(f);
      std::memcpy(static_cast<OLD_veh_stored_struct*>(&old_veh), buf.data() + 5, sizeof(OLD_veh_stored_struct));
      benchmark::ClobberMemory();
    } else {
      got += OLD_IO_acf(path, 0);
    }
  }
  if (got != (int)state.iterations()) state.SkipWithError("the file did not read");
  state.SetLabel(plain ? "read and copy" : "OLD_IO_acf");
}
BENCHMARK(BM_LegacyAcf)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Slot types whose legacy drawers draw nothing yet: knobs, airspeed, altimeters, gyros, VSIs,
// ADF heads; powered and unpowered alike.
int legacy_bench_type(int s) {
  static const int types[] = {97, 499, 533, 554, 570, 593, 100, 505, 536, 560, 575, 600};
  return types[s % 12];
}

// An empty drawer the plain loop calls per slot.
__attribute__((noinline)) void legacy_bench_empty(int type) { benchmark::DoNotOptimize(type); }

void BM_LegacyPass(benchmark::State& state) {
  BenchWindow win(1024, 768);
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  bench_panel_state();
  for (int s = 0; s < VEH_INS; ++s) {
    veh[0].ins_type[s] = s < 200 ? legacy_bench_type(s) : -1;
    veh[0].ins_size[s] = 1.0f;
    veh[0].ins_x[s]    = 50.0f + 4.0f * s;
    veh[0].ins_y[s]    = 300.0f;
  }
  veh[0].old_cus_layers = 1;
  veh[0].num_engines    = 2;
  const long allocs0    = bench_allocs();
  const auto plain      = [] {
    for (int s = 0; s < 200; ++s) legacy_bench_empty(veh[0].ins_type[s]);
  };
  bench_plain_against_real(state, plain, OLD_ins_loop, "OLD_ins_loop");
  state.counters["allocations"] = (double)(bench_allocs() - allocs0);
}
BENCHMARK(BM_LegacyPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
