// Facades: reading our definitions and building the demo area's buildings,
// each against its plain twin. Reads the app folder the build assembled.
//   ReadFacadeDefs           ReadFacadeObjFile over the kit's five definitions
//   FacadeDefsMapScanBaseline  each definition mapped and scanned for line
//                            ends with a plain loop (as terrain_defs.cpp's
//                            MapScanOpenBaseline, no images to open)
//   BuildFacades             BuildFacadeObj over every footprint of the demo
//                            area's tiles (as the tile loader collects them,
//                            in local metres), floors from their heights,
//                            into a counting receiver
//   FlatQuadsBaseline        as many vertices written as four-vertex quads
//                            (three floats of position, two of texture) into
//                            one flat array

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_app_dir.h"
#include "core/0_math_utils.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/mem_map.h"
#include "scenery/DSFLib.h"
#include "scenery/FacadeObj.h"
#include "scenery/io_dsf.h"

namespace {

std::string facade_folder() {
  return std::string(KAVREL_BENCH_APP_DIR) + "/Resources/default scenery/Tolvik Library/facades/";
}

std::vector<std::string> facade_files() {
  std::vector<std::string> out;
  for (const char* n : {"office", "house", "warehouse", "hangar", "fence"}) out.push_back(facade_folder() + n + ".fac");
  return out;
}

void ReadFacadeDefs(benchmark::State& state) {
  const std::vector<std::string> files = facade_files();
  std::vector<FacadeObj_t>       defs(files.size());
  for (auto _ : state) {
    for (size_t i = 0; i < files.size(); ++i)
      if (!ReadFacadeObjFile(files[i].c_str(), defs[i])) state.SkipWithError("a definition did not read");
    benchmark::DoNotOptimize(defs.data());
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)files.size());
}
BENCHMARK(ReadFacadeDefs)->Unit(benchmark::kMicrosecond);

void FacadeDefsMapScanBaseline(benchmark::State& state) {
  const std::vector<std::string> files = facade_files();
  for (auto _ : state) {
    for (const std::string& f : files) {
      unsigned char* p = nullptr;
      TolvMappedFile mf(f.c_str(), &p);
      int            lines = 0;
      for (const unsigned char* c = mf.mBegin; c < mf.mEnd; ++c) lines += *c == '\n';
      benchmark::DoNotOptimize(lines);
    }
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)files.size());
}
BENCHMARK(FacadeDefsMapScanBaseline)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// The demo area's footprints, collected by the tile loader's own polygon
// callbacks and converted to each tile's local metres.
// ---------------------------------------------------------------------------

struct Building {
  int      def;  // into the kit's files, by name
  int16_t  param;
  Polygon3 footprint;
};

struct Area {
  std::vector<FacadeObj_t> defs;
  std::vector<Building>    buildings;
  long                     vertices = 0;  // what one build of all emits
};

std::vector<std::string> g_poly_names;  // the tile's polygon definitions, while one is read

const DSFCallbacks_t& collect_callbacks() {
  static const DSFCallbacks_t cb = {
      [](int pass, void* ref) {
        ((DSF_LoadState*)ref)->pass = pass + 1;
        return true;
      },
      [](const char*, void*) {}, [](const char*, void*) {},
      [](const char* name, void* ref) {
        DSF_LoadState* s = (DSF_LoadState*)ref;
        if (s->pass != 0) return;
        s->is_forest.push_back(0);
        s->is_beach.push_back(0);
        g_poly_names.push_back(name);
      },
      [](const char*, void*) {}, [](const char*, const char*, void*) {},
      [](uint32_t, double, double, uint8_t, int, void*) {}, [](int, void*) {}, [](const double*, void*) {},
      [](void*) {}, [](void*) {}, [](uint32_t, const double*, double, void*) {},
      [](uint32_t, uint32_t, uint32_t, const double*, bool, void*) {}, [](const double*, bool, void*) {},
      [](uint32_t, const double*, bool, void*) {}, DSF_BeginPolygon, DSF_BeginPolygonWinding, DSF_AddPolygonPoint,
      DSF_EndPolygonWinding, DSF_EndPolygon};
  return cb;
}

void count_vertices(int kind, int count, float*, float*, float, float, void* ref) {
  if (kind != FACADE_KIND_BEGIN && kind != FACADE_KIND_END) *(long*)ref += count;
}

const Area& area() {
  static Area a = [] {
    Area out;
    const char* names[] = {"office", "house", "warehouse", "hangar", "fence"};
    for (const std::string& f : facade_files()) ReadFacadeObjFile(f.c_str(), out.defs.emplace_back());
    const int saved_density = stg.draw_objs_06;
    stg.draw_objs_06        = 6;  // every footprint
    const std::string dir = std::string(KAVREL_BENCH_APP_DIR) + "/Custom Scenery/Tolvik Default Demo Area/Earth nav data/";
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
      if (e.path().extension() != ".dsf") continue;
      std::vector<char> bytes(e.file_size());
      std::FILE*        f = std::fopen(e.path().c_str(), "rb");
      if (!f) continue;
      const bool read = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
      std::fclose(f);
      if (!read) continue;
      DSF_LoadState s{};
      DSF_CleanLoadState(&s);
      g_poly_names.clear();
      const int passes[] = {2, 16, 0};  // the definitions, then the polygons
      if (DSFReadMem(bytes.data(), bytes.data() + bytes.size(), &collect_callbacks(), passes, &s) != 0) continue;
      // The tile's corner from its name ("+34-118.dsf").
      const std::string stem = e.path().stem().string();
      env.lat_sou            = std::stof(stem.substr(0, 3));
      env.lon_wes            = std::stof(stem.substr(3));
      for (DSF_PolygonInfo& p : s.polygons) {
        const std::string& n   = g_poly_names[(size_t)p.type];
        int                def = -1;
        for (int k = 0; k < 5; ++k)
          if (n.find(std::string("/") + names[k] + ".fac") != std::string::npos) def = k;
        if (def < 0) continue;
        Building b{def, p.param, {}};
        for (const Point3& q : p.windings[0]) {
          double x, y, z;
          xdob_xyz_with_latlonel(&x, &y, &z, q.x, q.y, 0);
          b.footprint.push_back({(double)(float)x, 0.0, (double)(float)z});
        }
        out.buildings.push_back(std::move(b));
      }
    }
    stg.draw_objs_06 = saved_density;
    for (const Building& b : out.buildings)
      BuildFacadeObj(out.defs[(size_t)b.def], b.footprint, FindFloorsForHeight(out.defs[(size_t)b.def], b.param),
                     Vector3{0, 1, 0}, count_vertices, &out.vertices);
    return out;
  }();
  return a;
}

void BuildFacades(benchmark::State& state) {
  const Area& a = area();
  if (a.buildings.empty()) state.SkipWithError("no footprints: the app folder's demo tiles are missing");
  for (auto _ : state) {
    long vertices = 0;
    for (const Building& b : a.buildings) {
      const FacadeObj_t& f = a.defs[(size_t)b.def];
      BuildFacadeObj(f, b.footprint, FindFloorsForHeight(f, b.param), Vector3{0, 1, 0}, count_vertices, &vertices);
    }
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["buildings"] = (double)a.buildings.size();
  state.counters["vertices"]  = (double)a.vertices;
  state.SetItemsProcessed(state.iterations() * (int64_t)a.buildings.size());
}
BENCHMARK(BuildFacades)->Unit(benchmark::kMillisecond);

void FlatQuadsBaseline(benchmark::State& state) {
  const Area&        a     = area();
  const long         quads = a.vertices / 4;
  std::vector<float> xyz((size_t)quads * 12), st((size_t)quads * 8);
  for (auto _ : state) {
    // One quad per step: a wall panel 3 m wide and 3.5 m high along x.
    for (long q = 0; q < quads; ++q) {
      float*      p  = &xyz[(size_t)q * 12];
      float*      t  = &st[(size_t)q * 8];
      const float x0 = (float)(q % 1000) * 3.0f, y0 = (float)(q / 1000 % 64) * 3.5f;
      const float v[12] = {x0, y0, 0, x0, y0 + 3.5f, 0, x0 + 3.0f, y0 + 3.5f, 0, x0 + 3.0f, y0, 0};
      const float s[8]  = {0, 0, 0, 0.125f, 0.125f, 0.125f, 0.125f, 0};
      for (int i = 0; i < 12; ++i) p[i] = v[i];
      for (int i = 0; i < 8; ++i) t[i] = s[i];
    }
    benchmark::DoNotOptimize(xyz.data());
    benchmark::DoNotOptimize(st.data());
    benchmark::ClobberMemory();
  }
  state.counters["vertices"] = (double)(quads * 4);
  state.SetItemsProcessed(state.iterations() * (int64_t)a.buildings.size());
}
BENCHMARK(FlatQuadsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
