// The demo area's first region: what a region load costs against reading
// its six tiles bare.
//   LoadRegion          load_region(1) in a program started once in this
//                       process (definitions and textures already loaded by
//                       the start-up's own load of the same region)
//   ReadAndPlaceBare    DSFReadMem with the loader's pass list over the six
//                       tiles, each mapped once, and empty callbacks except
//                       that every patch vertex and object placement is
//                       turned into x, y, z (xdob_xyz_with_latlonel) and kept
//                       in flat arrays, once each (in the pass where the
//                       loader places them)
// Starts the program as program_start.h does; run with
// SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DSFEmptyCallbacks.h"
#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/mem_map.h"
#include "program_start.h"
#include "scenery/DSFLib.h"
#include "scenery/INITNAV.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  BenchProgram             started{"demo_region_bench"};
  std::vector<std::string> tiles;
  bool                     ok = false;
  Program() {
    if (!started.ok()) return;
    for (int lat : {33, 34})
      for (int lon : {-119, -118, -117}) {
        char name[64];
        std::snprintf(name, sizeof name, "+%d%d.dsf", lat, lon);
        tiles.push_back(started.app() + "Custom Scenery/Tolvik Default Demo Area/Earth nav data/+30-120/" + name);
        if (!fs::exists(tiles.back())) return;
      }
    ok = true;
  }
};

Program& program() {
  static Program p;
  return p;
}

void BM_LoadRegion(benchmark::State& state) {
  Program& p = program();
  if (!p.ok) {
    state.SkipWithError("no app folder with the demo tiles (build app_content)");
    return;
  }
  BenchQuiet q;
  for (auto _ : state) load_region(1);
}
BENCHMARK(BM_LoadRegion)->Unit(benchmark::kMillisecond)->MinTime(3.0);

struct Placed {
  int                 pass = 0;
  std::vector<double> vertex_xyz, object_xyz;
};

void BM_ReadAndPlaceBare(benchmark::State& state) {
  Program& p = program();
  if (!p.ok) {
    state.SkipWithError("no app folder with the demo tiles (build app_content)");
    return;
  }
  std::vector<std::unique_ptr<TolvMappedFile>> maps;
  for (const std::string& t : p.tiles) {
    unsigned char* begin = nullptr;
    maps.push_back(std::make_unique<TolvMappedFile>(t.c_str(), &begin));
  }
  DSFCallbacks_t cb = DSF_EmptyCallbacks();
  cb.NextPass_f     = [](int, void* ref) {
    ++static_cast<Placed*>(ref)->pass;
    return true;
  };
  cb.AddPatchVertex_f = [](const double* c, void* ref) {
    Placed* s = static_cast<Placed*>(ref);
    if (s->pass != 1) return;
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, c[1], c[0], c[2]);
    s->vertex_xyz.insert(s->vertex_xyz.end(), {x, y, z});
  };
  cb.AddObject_f = [](uint32_t, const double* c, double, void* ref) {
    Placed* s = static_cast<Placed*>(ref);
    if (s->pass != 1) return;
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, c[1], c[0], 0.0);
    s->object_xyz.insert(s->object_xyz.end(), {x, y, z});
  };
  Placed placed;
  for (auto _ : state) {
    placed.vertex_xyz.clear();
    placed.object_xyz.clear();
    for (const auto& m : maps) {
      placed.pass = 0;
      if (DSFReadMem(m->begin(), m->end(), &cb, kLoadPassesCounting, &placed) != dsf_ErrOK) state.SkipWithError("a tile did not read");
    }
    benchmark::DoNotOptimize(placed.vertex_xyz.data());
  }
  state.counters["vertices"] = (double)placed.vertex_xyz.size() / 3;
  state.counters["objects"]  = (double)placed.object_xyz.size() / 3;
}
BENCHMARK(BM_ReadAndPlaceBare)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
