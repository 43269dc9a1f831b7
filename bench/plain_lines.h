// plain_lines.h -- the baseline the text readers' benchmarks compare with: a
// bare pass over a mapped file that sums each line's leading number and
// counts the lines, CR LF or LF.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/mem_map.h"

inline void bench_plain_lines(benchmark::State& state, const char* path) {
  unsigned char* d = nullptr;
  TolvMappedFile file(path, &d);
  const int      len = (int)file.size();
  for (auto _ : state) {
    int64_t sum   = 0;
    int     lines = 0;
    for (int c = 0; c < len;) {
      int n = 0;
      while (c < len && d[c] >= '0' && d[c] <= '9') n = n * 10 + (d[c++] - '0');
      sum += n;
      while (c < len && d[c] != '\r' && d[c] != '\n') ++c;
      while (c < len && (d[c] == '\r' || d[c] == '\n')) ++c;
      ++lines;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(lines);
  }
}
