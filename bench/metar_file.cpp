// The weather-report reader on a generated cycle file of about 5,000
// stations (build/metar_cycles/12Z.TXT, beside the app folder) with the
// generated planet's 20,001 airports loaded, against one plain pass over a
// mapping of the same file that finds each line end and converts the line's
// first number.
//   get_METAR   the whole read at KSBD: path, mapping, every line's station
//               looked up, the nearest report cut into groups and read
//   Plain       the pass over a mapping made once beforehand
//   PlainMappingEachPass  the same pass over a mapping made for each pass,
//               as the reader maps the file on each call

#include <benchmark/benchmark.h>

#include "app_copy.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "plain_lines.h"
#include "sim/metar.h"

namespace {

std::string cycle_file() { return bench_app_folder() + "../metar_cycles/12Z.TXT"; }

// A folder of this process's own holding the cycle file as "METAR.rwx".
const std::string& folder() {
  static const std::string* dir = [] {
    auto* d = new std::string(
        (std::filesystem::temp_directory_path() / ("kavrel_bench_metar_" + std::to_string(getpid()))).string() + "/");
    std::filesystem::create_directories(*d);
    std::filesystem::copy_file(cycle_file(), *d + METAR_FILE_NAME, std::filesystem::copy_options::overwrite_existing);
    std::atexit([] { std::filesystem::remove_all(folder()); });
    return d;
  }();
  return *dir;
}

bool set_up(benchmark::State& state) {
  const std::string app = bench_app_folder();
  if (!std::filesystem::exists(app + "Resources/Earth nav data/apt.dat") || !std::filesystem::exists(cycle_file())) {
    state.SkipWithError("no generated planet data or cycle files: build them, or set KAVREL_APP_DIR");
    return false;
  }
  set_unit_factors();
  env.planet = 0;
  ear_path   = app + "Resources:Earth nav data:";
  if (vec_apt.size() < 20000) IO_apt(0, "");
  app_path = folder();
  return true;
}

void BM_get_METAR(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) {
    metar_report r{};
    if (get_METAR((float)ksbd::lat, (float)ksbd::lon, &r) < 0) state.SkipWithError("KSBD's report not found");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_get_METAR)->Unit(benchmark::kMicrosecond);

void BM_Plain(benchmark::State& state) {
  if (!set_up(state)) return;
  bench_plain_lines(state, (folder() + METAR_FILE_NAME).c_str());
}
BENCHMARK(BM_Plain)->Unit(benchmark::kMicrosecond);

// The reader maps the file on each call (it is closed before the report is
// read): the same pass over a mapping made each time.
void BM_PlainMappingEachPass(benchmark::State& state) {
  if (!set_up(state)) return;
  bench_plain_lines_mapping_each_pass(state, (folder() + METAR_FILE_NAME).c_str());
}
BENCHMARK(BM_PlainMappingEachPass)->Unit(benchmark::kMicrosecond);

}  // namespace
