// The scenery package scan and the resolver's search, on a program folder
// written into a temporary folder when the benchmark starts:
//   ScanPackages    DSF_ScanSceneryFolder over 100 packages whose libraries
//                   hold 200,000 EXPORT and EXPORT_RATIO lines in all
//   PlainLines      the same files read line by line with a plain loop
//                   (std::getline), touching each line's length: a floor,
//                   which splits no line and builds no library
//   EqualWorkScan   the plainest code doing the scan's work: the packages
//                   listed and sorted, each library read line by line
//                   (std::getline), its header checked, every EXPORT and
//                   EXPORT_RATIO line split into its words, and the same
//                   library built in a hash map (virtual path -> owner and
//                   its real paths, each repeated by its ratio; the first
//                   package to name a path owns it). Target: ScanPackages
//                   at most 1.5 times this.
//   SecondaryMiss   DSF_LocateResourceSecondary of a texture that exists
//                   nowhere: ten candidates, each also looked for without
//                   regard to case
//   PlainOpens      ten failed fopen calls on the same ten paths

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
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

void EqualWorkScan(benchmark::State& state) {
  const std::string a = app() + "Custom Scenery/";
  std::unordered_map<std::string, std::pair<int, std::vector<std::string>>> lib;
  for (auto _ : state) {
    lib.clear();
    std::vector<std::string> packages;
    for (const auto& d : std::filesystem::directory_iterator(a))
      if (d.is_directory()) packages.push_back(d.path().filename().string());
    std::sort(packages.begin(), packages.end());
    std::string line, word, vpath, rpath;
    for (int p = 0; p < (int)packages.size(); ++p) {
      std::ifstream in(a + packages[(size_t)p] + "/library.txt", std::ios::binary);
      int           n = 0;
      bool          ok = true;
      while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (n < 3) {  // "A" or "I", 800, "LIBRARY"
          ok = ok && (n != 2 || line.rfind("LIBRARY", 0) == 0);
          ++n;
          continue;
        }
        if (!ok) break;
        std::istringstream words(line);
        int                ratio = 1;
        if (!(words >> word)) continue;
        if (word == "EXPORT_RATIO") words >> ratio;
        else if (word != "EXPORT") continue;
        words >> vpath;
        std::getline(words >> std::ws, rpath);
        auto& e = lib.try_emplace(vpath, p, std::vector<std::string>()).first->second;
        if (e.first != p) continue;
        for (int k = 0; k < std::min(ratio, (int)DSF_LIB_MAX_RATIO); ++k) e.second.push_back(rpath);
      }
    }
    benchmark::DoNotOptimize(lib.size());
  }
  // The same library as the scan's, or the comparison is void.
  DSF_ScanSceneryFolder();
  if (lib.size() != dsf_library.size()) state.SkipWithError("the plain scan's library differs from the scan's");
  state.counters["entries"] = (double)lib.size();
}
BENCHMARK(EqualWorkScan)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
