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
#include "DSFWriter.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "core/mem_map.h"
#include "scenery/DSFLib.h"
#include "scenery/io_dsf.h"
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
    for (std::string& n : t.terrain) put(n, "A\n800\nTERRAIN\n");
    for (std::string& n : t.objects) put(n, "A\n800\nOBJ\n");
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

bool pass_on(int, void*) { return true; }

void BM_ReadMemLoadPasses(benchmark::State& state) {
  Package&       p     = package();
  unsigned char* begin = nullptr;
  TolvMappedFile map(p.tile_path.c_str(), &begin);
  DSFCallbacks_t cb{};
  cb.NextPass_f             = pass_on;
  cb.AcceptTerrainDef_f     = [](const char*, void*) {};
  cb.AcceptObjectDef_f      = [](const char*, void*) {};
  cb.AcceptPolygonDef_f     = [](const char*, void*) {};
  cb.AcceptNetworkDef_f     = [](const char*, void*) {};
  cb.AcceptProperty_f       = [](const char*, const char*, void*) {};
  cb.BeginPatch_f           = [](uint32_t, double, double, uint8_t, int, void*) {};
  cb.BeginPrimitive_f       = [](int, void*) {};
  cb.AddPatchVertex_f       = [](const double*, void*) {};
  cb.EndPrimitive_f         = [](void*) {};
  cb.EndPatch_f             = [](void*) {};
  cb.AddObject_f            = [](uint32_t, const double*, double, void*) {};
  cb.BeginSegment_f         = [](uint32_t, uint32_t, uint32_t, const double*, bool, void*) {};
  cb.AddSegmentShapePoint_f = [](const double*, bool, void*) {};
  cb.EndSegment_f           = [](uint32_t, const double*, bool, void*) {};
  cb.BeginPolygon_f         = [](uint32_t, uint16_t, int, void*) {};
  cb.BeginPolygonWinding_f  = [](void*) {};
  cb.AddPolygonPoint_f      = [](const double*, void*) {};
  cb.EndPolygonWinding_f    = [](void*) {};
  cb.EndPolygon_f           = [](void*) {};
  for (auto _ : state) benchmark::DoNotOptimize(DSFReadMem(map.begin(), map.end(), &cb, kLoadPasses, nullptr));
}
BENCHMARK(BM_ReadMemLoadPasses)->Unit(benchmark::kMillisecond);

}  // namespace
