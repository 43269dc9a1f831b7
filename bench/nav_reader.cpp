// The navaid reader on a file of the generated planet's size (15 000 rows,
// grouped by type), written into a temporary folder when the benchmark
// starts, against the least any reader of it must do: one plain pass over
// the same mapping that finds each line end and converts the line's first
// number.
//   IO_navRows  the whole read: path, mapping, header, rows, index
//   PlainLoop   the pass over a mapping made once beforehand

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "plain_lines.h"
#include "nav/io_apt_nav.h"

namespace {

constexpr int kRows = 15000;

// Rows of every type, grouped by type as the planet's file lists them, with
// coordinates of eight decimals and names of the usual lengths; the same
// file every run.
std::string make_file() {
  std::string text = "I\r\n810 Version - benchmark data\r\n";
  uint32_t    seed = 12345;
  auto        next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffffff; };
  char        row[200];
  for (int i = 0; i < kRows; ++i) {
    const int    kind = i * 6 / kRows;  // 2500 rows of each kind
    const double lat = -60.0 + (next() % 12000000) / 100000.0, lon = -180.0 + (next() % 36000000) / 100000.0;
    const int    ele = (int)(next() % 9000), crs = (int)(next() % 360), frq = (int)(next() % 1000);
    switch (kind) {
    case 0: snprintf(row, sizeof row, "2 %.8f %.8f %d %d 50 0.000 N%d NDB STATION NUMBER %d NDB", lat, lon, ele, 200 + frq, i % 999, i); break;
    case 1: snprintf(row, sizeof row, "3 %.8f %.8f %d %d 130 %d.000 V%d VOR STATION %d VORTAC", lat, lon, ele, 10800 + frq, crs % 30, i % 999, i); break;
    case 2: snprintf(row, sizeof row, "4 %.8f %.8f %d %d 18 %d.123 I%d AP%d 16L ILS-cat-I", lat, lon, ele, 10810 + frq % 200, crs, i % 999, i % 9999); break;
    case 3: snprintf(row, sizeof row, "6 %.8f %.8f %d %d 10 300%03d.123 I%d AP%d 16L GS", lat, lon, ele, 10810 + frq % 200, crs, i % 999, i % 9999); break;
    case 4: snprintf(row, sizeof row, "%d %.8f %.8f %d 0 0 %d.000 ---- AP%d 16L %s", 7 + i % 3, lat, lon, ele, crs, i % 9999, i % 3 == 0 ? "OM" : i % 3 == 1 ? "MM" : "IM"); break;
    default: snprintf(row, sizeof row, "12 %.8f %.8f %d %d 40 0.000 D%d DME STATION %d DME", lat, lon, ele, 10800 + frq, i % 999, i); break;
    }
    text += row;
    text += "\r\n";
  }
  return text + "99\r\n";
}

// The folder with the file, made once and removed at exit (the text is
// never destroyed, so the exit handler may read it).
const std::string& folder() {
  static const std::string* dir = [] {
    auto* d = new std::string(
        (std::filesystem::temp_directory_path() / ("kavrel_bench_nav_" + std::to_string(getpid()))).string() + "/");
    std::filesystem::create_directories(*d + "Earth nav data");
    std::ofstream(*d + "Earth nav data/nav.dat", std::ios::binary) << make_file();
    std::atexit([] { std::filesystem::remove_all(folder()); });
    return d;
  }();
  return *dir;
}

void set_up() {
  set_unit_factors();
  env.planet = 0;
  ear_path   = folder() + "Earth nav data:";
}

void BM_IO_navRows(benchmark::State& state) {
  set_up();
  for (auto _ : state) {
    if (IO_nav(0) != 1) state.SkipWithError("nav.dat not read");
    benchmark::DoNotOptimize(vec_nav.data());
  }
  state.counters["rows"] = (double)vec_nav.size() - 6;
}
BENCHMARK(BM_IO_navRows)->Unit(benchmark::kMillisecond);

void BM_PlainLoop(benchmark::State& state) {
  set_up();
  bench_plain_lines(state, (folder() + "Earth nav data/nav.dat").c_str());
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
