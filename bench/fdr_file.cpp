// Reading a flight-data-recorder file of 6,000 DATA rows (the replay ring's
// size) against a plain loop over the same mapped file that takes it word
// by word with TXT_MAP_wrd_scan and converts each word with atof.
// Target: the reader within 3 times the plain loop.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/mem_map.h"
#include "screens/hl_fdr.h"

namespace {

// 6,000 rows of 95 numbers as a recorder writes them, once per process.
const char* fdr_bench_file() {
  static std::string path;
  if (!path.empty()) return path.c_str();
  path         = "/tmp/kavrel_bench_fdr_" + std::to_string(getpid()) + ".fdr";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  std::fprintf(f, "I\r\n1 version\r\nCOMM,bench\r\nTIME,10:30:00\r\n");
  for (int r = 0; r < 6000; ++r) {
    std::fprintf(f, "DATA,%.1f", 0.2 * r);
    for (int c = 1; c < 95; ++c) std::fprintf(f, ", %.2f", (r * 7 + c * 13) % 10000 * 0.37);
    std::fprintf(f, "\r\n");
  }
  std::fclose(f);
  std::atexit([] { std::remove(path.c_str()); });
  return path.c_str();
}

int  fdr_bench_plane(int, int) { return 1; }
void fdr_bench_sound(int, const std::string&) {}

void BM_fdr_read(benchmark::State& state) {
  set_unit_factors();
  fdr_test_set_loaders(fdr_bench_plane, fdr_bench_sound);
  unsigned char* d = nullptr;
  TolvMappedFile file(fdr_bench_file(), &d);
  for (auto _ : state) {
    const bool ok = fdr_read_bytes(file.begin(), file.size(), "bench.fdr");
    benchmark::DoNotOptimize(ok);
  }
  if (fdr_header().f_max != 5999) state.SkipWithError("the recording did not read whole");
  fdr_test_set_loaders(nullptr, nullptr);
}
BENCHMARK(BM_fdr_read)->Unit(benchmark::kMillisecond);

// The plain loop: every word taken and converted, the values summed.
void BM_fdr_words_atof(benchmark::State& state) {
  unsigned char* d = nullptr;
  TolvMappedFile file(fdr_bench_file(), &d);
  const int      len = (int)file.size();
  std::string    word;
  for (auto _ : state) {
    double sum = 0;
    int    c   = 0;
    while (c < len) {
      TXT_MAP_wrd_scan(d, &c, len, &word);
      sum += std::atof(word.c_str());
      while (c < len && TXT_MAP_is_delim(d[c])) ++c;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_fdr_words_atof)->Unit(benchmark::kMillisecond);

}  // namespace
