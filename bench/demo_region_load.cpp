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
// Starts the program in a copy (hard links) of the plain build's app folder
// (KAVREL_APP_DIR, else build/app) on an offscreen window; run with
// SDL_VIDEODRIVER=offscreen. The program's own output goes to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app_copy.h"
#include "DSFEmptyCallbacks.h"
#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/mem_map.h"
#include "platform/sys_test_seams.h"
#include "scenery/DSFLib.h"
#include "scenery/INITNAV.h"
#include "shell/SIM_MAIN.h"

namespace {

namespace fs = std::filesystem;

// Sends stdout to /dev/null while alive.
class Quiet {
public:
  Quiet() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~Quiet() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }

private:
  int saved_;
};

struct Program {
  fs::path                 dir;
  std::vector<std::string> tiles;
  bool                     ok = false;
  Program() {
    const char* env = std::getenv("KAVREL_APP_DIR");
    const fs::path src = fs::absolute(env && *env ? env : "build/app");
    dir = fs::temp_directory_path() / ("kavrel_demo_region_bench_" + std::to_string(getpid()));
    bench_copy_app_folder(src, dir);
    const std::string app = dir.string() + "/";
    if (chdir(app.c_str()) != 0) return;
    SYS_test_set_app_path(app.c_str());
    SYS_test_force_headless(true);
    {
      Quiet q;
      init_sim();
    }
    for (int lat : {33, 34})
      for (int lon : {-119, -118, -117}) {
        char name[64];
        std::snprintf(name, sizeof name, "+%d%d.dsf", lat, lon);
        tiles.push_back(app + "Custom Scenery/Tolvik Default Demo Area/Earth nav data/+30-120/" + name);
        if (!fs::exists(tiles.back())) return;
      }
    ok = true;
  }
  ~Program() {
    std::error_code ec;
    fs::remove_all(dir, ec);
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
  Quiet q;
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
      if (DSFReadMem(m->begin(), m->end(), &cb, kLoadPasses, &placed) != dsf_ErrOK) state.SkipWithError("a tile did not read");
    }
    benchmark::DoNotOptimize(placed.vertex_xyz.data());
  }
  state.counters["vertices"] = (double)placed.vertex_xyz.size() / 3;
  state.counters["objects"]  = (double)placed.object_xyz.size() / 3;
}
BENCHMARK(BM_ReadAndPlaceBare)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
