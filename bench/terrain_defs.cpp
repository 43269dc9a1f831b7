// Reading the built-in terrain library's definitions against a plain loop.
//   ReadTerrainDefs      io_read_terrain_text over every definition of the
//                        table, written with its images beside it in a
//                        temporary folder; each mapped, images found by the
//                        resource search and "loaded" by a cache by path
//   MapScanOpenBaseline  each definition mapped, scanned for line ends with
//                        a plain loop, and each image path it names opened
//                        once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/hl_types.h"
#include "core/mem_map.h"
#include "scenery/fin_scn.h"
#include "scenery/io_locate.h"
#include "terrain_table.h"

namespace {

struct Library {
  std::string              dir;
  std::vector<std::string> files;
  std::vector<std::vector<std::string>> images;  // per definition, full paths
  Library() {
    dir = std::filesystem::temp_directory_path().string() + "/kavrel_bench_terrain_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir);
    set_resource_paths(dir.c_str());
    for (const TerrainLibDef& d : TERLIB_definitions()) {
      files.push_back(dir + d.name + ".ter");
      std::FILE* f = std::fopen(files.back().c_str(), "wb");
      const std::string text = TERLIB_definition_text(d);
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
      images.emplace_back();
      for (const std::string* im : {&d.base, &d.composite, &d.lit, &d.border}) {
        if (im->empty()) continue;
        std::string png = *im;
        if (png.size() > 4 && png.compare(png.size() - 4, 4, ".bmp") == 0) png.replace(png.size() - 4, 4, ".png");
        images.back().push_back(dir + png);
        if (std::FILE* g = std::fopen((dir + png).c_str(), "wb")) std::fputc(0, g), std::fclose(g);
      }
    }
  }
  ~Library() { std::filesystem::remove_all(dir); }
};
const Library& library() {
  static const Library l;
  return l;
}

std::unordered_map<std::string, int32_t>& cache() {
  static std::unordered_map<std::string, int32_t> c;
  return c;
}
void resolve(const std::string& folder, const std::string& name, std::string& out) {
  DSF_LocateResourceSecondary(1, 2, folder, name, false, out);
}
int32_t load_cached(int32_t, const std::string& path) {
  auto [it, added] = cache().try_emplace(path, 3050 + (int32_t)cache().size());
  return it->second;
}

void ReadTerrainDefs(benchmark::State& state) {
  const Library& lib = library();
  ren.num_tex_units  = 4;
  const terrain_image_io io{resolve, load_cached};
  for (auto _ : state) {
    for (const std::string& f : lib.files) {
      unsigned char*      p = nullptr;
      TolvMappedFile      mf(f.c_str(), &p);
      terrain_info_struct t;
      io_read_terrain_text(&mf, f, lib.dir, t, io);
      benchmark::DoNotOptimize(t);
    }
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)lib.files.size());
}
BENCHMARK(ReadTerrainDefs)->Unit(benchmark::kMicrosecond);

void MapScanOpenBaseline(benchmark::State& state) {
  const Library& lib = library();
  for (auto _ : state) {
    for (size_t i = 0; i < lib.files.size(); ++i) {
      unsigned char* p = nullptr;
      TolvMappedFile mf(lib.files[i].c_str(), &p);
      int            lines = 0;
      for (const unsigned char* c = mf.mBegin; c < mf.mEnd; ++c) lines += *c == '\n';
      benchmark::DoNotOptimize(lines);
      for (const std::string& im : lib.images[i]) {
        const int fd = open(im.c_str(), O_RDONLY);
        if (fd >= 0) close(fd);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)lib.files.size());
}
BENCHMARK(MapScanOpenBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
