// The airport, fix and airway readers on the generated planet data of the
// app folder (KAVREL_APP_DIR, or build/app beside this benchmark), each
// against one plain pass over a mapping of the same file that finds each
// line end and converts the line's first number; the two reader pairs on
// the pool against their slower reader alone; the package step for a
// package repeating every airport of the planet, against that package's
// read.
//   IO_apt, IO_fix, IO_awy     the whole read (path, mapping, header, rows)
//   Plain/<file>               the pass over a mapping made once beforehand
//   PairFixAwy, PairNavApt     IO_fix on a worker beside IO_awy, IO_nav
//                              beside IO_apt (two workers)
//   PackageRead, PackageStep   IO_apt(2) of the package; the override and
//                              removal of the package's airports

#include <benchmark/benchmark.h>

#include "app_copy.h"
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/HL_THREAD.h"
#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "plain_lines.h"
#include "nav/io_apt_nav.h"

namespace {

bool set_up(benchmark::State& state) {
  const std::string app = bench_app_folder();
  if (!std::filesystem::exists(app + "Resources/Earth nav data/apt.dat")) {
    state.SkipWithError("no generated planet data: set KAVREL_APP_DIR");
    return false;
  }
  set_unit_factors();
  env.planet = 0;
  ear_path   = app + "Resources:Earth nav data:";
  return true;
}

void plain(benchmark::State& state, const char* name) {
  if (!set_up(state)) return;
  bench_plain_lines(state, (bench_app_folder() + "Resources/Earth nav data/" + name).c_str());
}
BENCHMARK_CAPTURE(plain, apt, "apt.dat")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain, fix, "fix.dat")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(plain, awy, "awy.dat")->Unit(benchmark::kMillisecond);

void BM_IO_apt(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(IO_apt(0, ""));
  state.counters["airports"] = (double)vec_apt.size();
}
BENCHMARK(BM_IO_apt)->Unit(benchmark::kMillisecond);

void BM_IO_fix(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(IO_fix(0));
  state.counters["fixes"] = (double)vec_fix.size();
}
BENCHMARK(BM_IO_fix)->Unit(benchmark::kMillisecond);

void BM_IO_awy(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(IO_awy(0));
}
BENCHMARK(BM_IO_awy)->Unit(benchmark::kMillisecond);

void BM_IO_nav(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(IO_nav(0));
}
BENCHMARK(BM_IO_nav)->Unit(benchmark::kMillisecond);

void BM_PairFixAwy(benchmark::State& state) {
  if (!set_up(state)) return;
  THREAD_Init(2);
  for (auto _ : state) NAV_read_pair(IO_fix, [] { IO_awy(0); }, "Timed out IO_fix thread after 60 seconds.", 520);
  THREAD_Cleanup();
}
BENCHMARK(BM_PairFixAwy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PairNavApt(benchmark::State& state) {
  if (!set_up(state)) return;
  THREAD_Init(2);
  for (auto _ : state) NAV_read_pair(IO_nav, [] { IO_apt(0, ""); }, "Timed out IO_nav thread after 60 seconds.", 533);
  THREAD_Cleanup();
}
BENCHMARK(BM_PairNavApt)->Unit(benchmark::kMillisecond)->UseRealTime();

// A package repeating every airport of the planet, written when first asked.
const std::string& package() {
  static const std::string* dir = [] {
    auto* d = new std::string(
        (std::filesystem::temp_directory_path() / ("kavrel_bench_pkg_" + std::to_string(getpid()))).string() + "/");
    std::filesystem::create_directories(*d + "Earth nav data");
    std::filesystem::copy_file(bench_app_folder() + "Resources/Earth nav data/apt.dat", *d + "Earth nav data/apt.dat");
    std::atexit([] { std::filesystem::remove_all(package()); });
    return d;
  }();
  return *dir;
}

void BM_PackageRead(benchmark::State& state) {
  if (!set_up(state)) return;
  const std::string path = package() + "Earth nav data:apt.dat";
  for (auto _ : state) {
    state.PauseTiming();
    IO_apt(0, "");
    state.ResumeTiming();
    benchmark::DoNotOptimize(IO_apt(2, path));
  }
}
BENCHMARK(BM_PackageRead)->Unit(benchmark::kMillisecond);

void BM_PackageStep(benchmark::State& state) {
  if (!set_up(state)) return;
  scenery_packages = {package()};
  for (auto _ : state) {
    state.PauseTiming();
    IO_apt(0, "");
    state.ResumeTiming();
    NAV_apply_package_airports();
    NAV_remove_superseded_airports();
  }
  state.counters["airports"] = (double)vec_apt.size();
  scenery_packages.clear();
}
BENCHMARK(BM_PackageStep)->Unit(benchmark::kMillisecond);

}  // namespace
