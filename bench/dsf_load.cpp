// The DSF tile loader against the bare reader on the same mapping.
//   ReadDSFFile        read_DSF_file of the benchmark tile in a package
//                      written at the start of the run (definitions
//                      without images; after the first run every model is
//                      already in the model table), then the tile cleared
//   ReadMemLoadPasses  DSFReadMem with the loader's pass list and empty
//                      callbacks over the same tile, mapped once
// The polygon definitions are renamed to forests: a facade's texture needs a
// GL context, which a benchmark has not.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "DSFBenchTile.h"
#include "DSFEmptyCallbacks.h"
#include "DSFWriter.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "core/mem_map.h"
#include "scenery/DSFLib.h"
#include "scenery/io_dsf.h"
#include "scenery/fin_scn.h"
#include "scenery/io_scn.h"
#include "shell/texman.h"

namespace {

struct Package {
  std::filesystem::path dir;
  std::string           tile_path;
  Package() {
    dir = std::filesystem::temp_directory_path() / ("kavrel_dsf_load_bench_" + std::to_string((uintptr_t)this));
    const std::string app = dir.string() + "/";
    auto              put = [&](const std::string& rel, const std::string& bytes) {
      const std::filesystem::path p = app + "Custom Scenery/pkg/" + rel;
      std::filesystem::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary) << bytes;
    };
    DSFW_Tile t;
    DSFW_MakeBenchTile(t);
    for (std::string& n : t.terrain) put(n, "A\n800\nTERRAIN\nBASE_TEX t.png\n");
    // The object reader reads versions 700 and 2: an object of no
    // geometry, whose image the package lacks, loads without a context.
    for (std::string& n : t.objects) put(n, "A\n700\n\ntex\nend\n");
    for (std::string& n : t.polygons) {
      n = "forests/" + n.substr(n.find('/') + 1, n.size() - n.find('/') - 5) + ".for";
      put(n, "A\n800\nFOREST\n");
    }
    for (std::string& n : t.networks) put(n, "A\n800\nROADS\n");
    put("Earth nav data/+40-100/+40-100.dsf", DSFW_Write(t));
    tile_path = app + "Custom Scenery/pkg/Earth nav data/+40-100/+40-100.dsf";
    set_resource_paths(app.c_str());
    env.planet = 0;
    tman.ref_dat.resize(4);  // slot 0 is asked for alpha
    // The terrain images: found and "loaded" without a context, into slot 1.
    static const terrain_image_io images{
        [](const std::string& folder, const std::string& name, std::string& out) { out = folder + name; },
        [](int32_t, const std::string&) -> int32_t { return 1; }};
    terrain_image_io_set(&images);
  }
  ~Package() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string package() const { return dir.string() + "/Custom Scenery:pkg:"; }
};

Package& package() {
  static Package p;
  return p;
}

void BM_ReadDSFFile(benchmark::State& state) {
  Package& p = package();
  for (auto _ : state) {
    if (read_DSF_file(40, 0, -100, 0, p.package()) != 1) state.SkipWithError("the bench tile did not load");
    state.PauseTiming();
    clear_degree(&xdeg[0][0]);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadDSFFile)->Unit(benchmark::kMillisecond);

void BM_ReadMemLoadPasses(benchmark::State& state) {
  Package&       p     = package();
  unsigned char* begin = nullptr;
  TolvMappedFile map(p.tile_path.c_str(), &begin);
  DSFCallbacks_t cb    = DSF_EmptyCallbacks();
  for (auto _ : state) benchmark::DoNotOptimize(DSFReadMem(map.begin(), map.end(), &cb, kLoadPassesCounting, nullptr));
}
BENCHMARK(BM_ReadMemLoadPasses)->Unit(benchmark::kMillisecond);

}  // namespace
