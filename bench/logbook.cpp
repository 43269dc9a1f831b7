// Reading a full pilot's logbook (5000 entries, as the program writes
// them) against the plain line loop over the same mapped file.
// Target: the logbook reader within 3 times the plain loop.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_msc.h"
#include "core/mem_map.h"
#include "plain_lines.h"
#include "sim/logbook.h"

namespace {

// A full logbook written by the program's own writer, once per process.
const char* logbook_file() {
  static std::string path;
  if (!path.empty()) return path.c_str();
  path          = "/tmp/kavrel_bench_logbook_" + std::to_string(getpid()) + ".txt";
  msc.log_index = LOG_ENTRIES - 1;
  for (int i = 0; i < LOG_ENTRIES; ++i) {
    msc.log_date[i]      = 60101 + i % 28;
    msc.log_numb_land[i] = i % 9;
    msc.log_flit_time[i] = 0.1f * (float)(i % 40);
    msc.log_nigt_time[i] = 0.3f;
    msc.log_inst_time[i] = 0.0f;
    msc.log_xcnt_time[i] = 1.7f;
    std::snprintf(msc.log_depa[i], APT_ID_CHARS, "K%03d", i % 1000);
    std::snprintf(msc.log_dest[i], APT_ID_CHARS, "E%03d", i % 997);
    std::snprintf(msc.log_tail[i], LOG_TAIL_CHARS, "N%05d", i);
    std::snprintf(msc.log_acft[i], LOG_ACFT_CHARS, "Trainer %d", i % 13);
  }
  const std::string image = logbook_image();
  std::FILE*        f     = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  std::fwrite(image.data(), 1, image.size(), f);
  std::fclose(f);
  std::atexit([] { std::remove(path.c_str()); });
  return path.c_str();
}

void BM_logbook_read(benchmark::State& state) {
  unsigned char* d = nullptr;
  TolvMappedFile file(logbook_file(), &d);
  for (auto _ : state) {
    const bool ok = logbook_parse(file.begin(), file.size(), nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(msc.log_index);
  }
  if (msc.log_index != LOG_ENTRIES - 1) state.SkipWithError("the logbook did not read whole");
}
BENCHMARK(BM_logbook_read)->Unit(benchmark::kMicrosecond);

void BM_plain_lines(benchmark::State& state) { bench_plain_lines(state, logbook_file()); }
BENCHMARK(BM_plain_lines)->Unit(benchmark::kMicrosecond);

}  // namespace
