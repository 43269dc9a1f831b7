// The scenery package scan and the resolver's search, on a program folder
// written into a temporary folder when the benchmark starts:
//   ScanPackages    DSF_ScanSceneryFolder over 100 packages whose libraries
//                   hold 200,000 EXPORT and EXPORT_RATIO lines in all
//   PlainLines      the same files read line by line with a plain loop
//                   (std::getline), touching each line's length
//   SecondaryMiss   DSF_LocateResourceSecondary of a texture that exists
//                   nowhere: ten candidates, each also looked for without
//                   regard to case
//   PlainOpens      ten failed fopen calls on the same ten paths

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "library_writer.h"
#include "scenery/io_locate.h"

namespace {

constexpr int kPackages        = 100;
constexpr int kLinesPerPackage = 2000;

// Per package: 1500 paths of its own, and 500 ratio lines over 100 names
// that every package exports (only the first owns them).
std::vector<LIBW_Export> package_lines(int p) {
  std::vector<LIBW_Export> lines;
  char                     v[96], r[96];
  for (int i = 0; i < kLinesPerPackage; ++i) {
    if (i < 1500) {
      snprintf(v, sizeof v, "lib/pkg%03d/buildings/house_%04d.obj", p, i);
      snprintf(r, sizeof r, "objects/buildings/house_%04d.obj", i);
      lines.push_back({v, r});
    } else {
      const int k = i - 1500;
      snprintf(v, sizeof v, "lib/shared/vegetation/tree_%03d.obj", k / 5);
      snprintf(r, sizeof r, "objects/trees/tree_%03d_v%d.obj", k / 5, k % 5);
      lines.push_back({v, r, 1 + k % 3});
    }
  }
  return lines;
}

const std::string& app() {
  static const std::string* dir = [] {
    auto* d = new std::string(
        (std::filesystem::temp_directory_path() / ("kavrel_bench_locate_" + std::to_string(getpid()))).string() +
        "/");
    char name[32];
    for (int p = 0; p < kPackages; ++p) {
      snprintf(name, sizeof name, "Package %03d/", p);
      const std::string pkg = *d + "Custom Scenery/" + name;
      std::filesystem::create_directories(pkg + "objects");
      LIBW_Write(pkg + "library.txt", package_lines(p));
    }
    std::filesystem::create_directories(*d + "Resources/bitmaps/terrain");
    for (int i = 0; i < 40; ++i) {  // folders of a usual size to look through
      snprintf(name, sizeof name, "image_%02d.png", i);
      std::ofstream(*d + "Resources/bitmaps/" + name) << "x";
      std::ofstream(*d + "Resources/bitmaps/terrain/" + name) << "x";
      std::ofstream(*d + "Custom Scenery/Package 000/objects/" + name) << "x";
    }
    set_resource_paths(d->c_str());
    std::atexit([] { std::filesystem::remove_all(app()); });
    return d;
  }();
  return *dir;
}

void BM_ScanPackages(benchmark::State& state) {
  app();
  for (auto _ : state) {
    DSF_ScanSceneryFolder();
    benchmark::DoNotOptimize(dsf_library.size());
  }
  state.counters["entries"] = (double)dsf_library.size();
}
BENCHMARK(BM_ScanPackages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlainLines(benchmark::State& state) {
  const std::string& a = app();
  std::vector<std::string> files;
  char                     name[32];
  for (int p = 0; p < kPackages; ++p) {
    snprintf(name, sizeof name, "Package %03d/", p);
    files.push_back(a + "Custom Scenery/" + name + "library.txt");
  }
  for (auto _ : state) {
    size_t      total = 0;
    std::string line;
    for (const std::string& f : files) {
      std::ifstream in(f, std::ios::binary);
      while (std::getline(in, line)) total += line.size();
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_PlainLines)->Unit(benchmark::kMillisecond)->MinTime(2.0);

const std::string& parent_dir() {
  static const std::string d = app() + "Custom Scenery/Package 000/objects/";
  return d;
}

void BM_SecondaryMiss(benchmark::State& state) {
  app();
  if (scenery_packages.empty()) DSF_ScanSceneryFolder();
  std::string out;
  for (auto _ : state) {
    DSF_LocateResourceSecondary(1, 3, parent_dir(), "missing_wall.bmp", false, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_SecondaryMiss)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PlainOpens(benchmark::State& state) {
  const std::string& a = app();
  const std::string  P = a + "Custom Scenery/Package 000/", B = a + "Resources/bitmaps/", R = a + "Resources/";
  const std::vector<std::string> paths = {
      parent_dir() + "missing_wall.png", parent_dir() + "missing_wall.bmp",
      P + "custom object textures/missing_wall.png", P + "custom object textures/missing_wall.bmp",
      B + "terrain/missing_wall.png", B + "terrain/missing_wall.bmp", B + "missing_wall.png",
      B + "missing_wall.bmp", R + "missing_wall.png", R + "missing_wall.bmp"};
  for (auto _ : state) {
    int opened = 0;
    for (const std::string& p : paths)
      if (FILE* f = fopen(p.c_str(), "rb")) ++opened, fclose(f);
    benchmark::DoNotOptimize(opened);
  }
}
BENCHMARK(BM_PlainOpens)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
