// plain_lines.h -- the baseline the text readers' benchmarks compare with: a
// bare pass over a mapped file that sums each line's leading number and
// counts the lines, CR LF or LF.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/mem_map.h"

// One pass: the lines' leading numbers summed, and the lines counted.
inline void plain_lines_pass(const unsigned char* d, int len) {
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

// Passes over one mapping made beforehand.
inline void bench_plain_lines(benchmark::State& state, const char* path) {
  unsigned char* d = nullptr;
  TolvMappedFile file(path, &d);
  const int      len = (int)file.size();
  for (auto _ : state) plain_lines_pass(d, len);
}

// Each pass maps the file afresh and lets it go, as a reader that opens
// its file on every call does.
inline void bench_plain_lines_mapping_each_pass(benchmark::State& state, const char* path) {
  for (auto _ : state) {
    unsigned char* d = nullptr;
    TolvMappedFile file(path, &d);
    plain_lines_pass(d, (int)file.size());
  }
}
