// The DSF tile loader against the bare reader on the same mapping.
//   ReadDSFFile        read_DSF_file of the benchmark tile in a package
//                      written at the start of the run (definitions
//                      without images; after the first run every model is
//                      already in the model table), then the tile cleared
//   ReadMemLoadPasses  DSFReadMem with the loader's pass list and empty
//                      callbacks over the same tile, mapped once: the
//                      reading alone, no baseline of the loader's work
//   ReadMemEqualWork   the loader's work in the plainest code, over the same
//                      mapping and passes: the first pass counts, the second
//                      converts every patch vertex to scenery coordinates
//                      (the loader's layout: normal then position, 24 bytes
//                      for these projected terrains), writes the triangles'
//                      indices and the ground-height corners, and converts
//                      every object, road point and polygon point. The
//                      equal-work baseline of ReadDSFFile (target: within
//                      1.5x); it leaves out what the loader adds after the
//                      passes (buckets, the roads' extrusion, the edge seams)
// The polygon definitions are renamed to forests: a facade's texture needs a
// GL context, which a benchmark has not.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DSFBenchTile.h"
#include "DSFEmptyCallbacks.h"
#include "DSFWriter.h"
#include "core/0_math_utils.h"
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

// The plain reader's stores. They are kept from read to read (cleared, not
// freed): the loader's come back from the heap already touched on every read
// after the first, and fresh pages for 140 MB each read would time the
// kernel's zeroing, not the reading.
struct PlainTile {
  struct Record {
    float nrm[3], pos[3];
  };
  int                    pass = 0, depth = 0, prim_type = 0;
  bool                   ground = false;
  int64_t                vertices = 0, triangles = 0, ground_corners = 0;
  std::vector<Record>    records;
  std::vector<uint32_t>  indices;
  std::vector<d3_struct> corners;  // ground-height triangles, three corners each
  std::vector<d3_struct> points;   // objects, road and polygon points
  size_t                 prim_start = 0;
};

void plain_point(PlainTile* t, const double* c) {
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, c[1], c[0], c[2]);
  t->points.push_back(d3_struct{{(float)x, (float)y, (float)z}});
}

DSFCallbacks_t plain_callbacks() {
  DSFCallbacks_t cb = DSF_EmptyCallbacks();
  cb.NextPass_f     = [](int, void* ref) {
    PlainTile* t = (PlainTile*)ref;
    if (t->pass++ == 0) {
      t->records.reserve((size_t)t->vertices);
      t->indices.reserve((size_t)t->triangles * 3);
      t->corners.reserve((size_t)t->ground_corners);
    }
    return true;
  };
  cb.BeginPatch_f = [](uint32_t, double, double, uint8_t flags, int depth, void* ref) {
    PlainTile* t = (PlainTile*)ref;
    t->depth     = depth;
    t->ground    = flags & 1;
  };
  cb.BeginPrimitive_f = [](int type, void* ref) {
    PlainTile* t  = (PlainTile*)ref;
    t->prim_type  = type;
    t->prim_start = t->pass == 0 ? (size_t)t->vertices : t->records.size();
  };
  cb.AddPatchVertex_f = [](const double* c, void* ref) {
    PlainTile* t = (PlainTile*)ref;
    if (t->pass == 0) {
      ++t->vertices;
      return;
    }
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, c[1], c[0], c[2]);
    const float nx = (float)c[3], nz = (float)c[4], sq = 1.0f - nx * nx - nz * nz;
    t->records.push_back(PlainTile::Record{{nx, sq >= 0 ? std::sqrt(sq) : -std::sqrt(-sq), nz},
                                           {(float)x, (float)y, (float)z}});
  };
  cb.EndPrimitive_f = [](void* ref) {
    PlainTile* t = (PlainTile*)ref;
    // The first pass counts each triangle's own three vertices (the
    // benchmark tile's primitives are all plain triangles) and, for
    // ground-height patches, its corners.
    if (t->pass == 0) {
      const int64_t n = t->vertices - (int64_t)t->prim_start;
      t->triangles += n / 3;
      if (t->ground) t->ground_corners += n - n % 3;
      return;
    }
    for (size_t v = t->prim_start; v + 2 < t->records.size(); v += 3) {
      t->indices.insert(t->indices.end(), {(uint32_t)v, (uint32_t)v + 1, (uint32_t)v + 2});
      if (t->ground)
        for (size_t k = 0; k < 3; ++k) {
          const float* p = t->records[v + k].pos;
          t->corners.push_back(d3_struct{{p[0], p[1], p[2]}});
        }
    }
  };
  cb.EndPatch_f = [](void*) {};
  cb.AddObject_f = [](uint32_t, const double* c, double, void* ref) {
    const double e[3] = {c[0], c[1], 0};
    plain_point((PlainTile*)ref, e);
  };
  cb.BeginSegment_f = [](uint32_t, uint32_t, uint32_t, const double* c, bool, void* ref) {
    plain_point((PlainTile*)ref, c);
  };
  cb.AddSegmentShapePoint_f = [](const double* c, bool, void* ref) { plain_point((PlainTile*)ref, c); };
  cb.EndSegment_f           = [](uint32_t, const double* c, bool, void* ref) { plain_point((PlainTile*)ref, c); };
  cb.AddPolygonPoint_f      = [](const double* c, void* ref) {
    const double e[3] = {c[0], c[1], 0};
    plain_point((PlainTile*)ref, e);
  };
  return cb;
}

void BM_ReadMemEqualWork(benchmark::State& state) {
  Package&       p     = package();
  unsigned char* begin = nullptr;
  TolvMappedFile map(p.tile_path.c_str(), &begin);
  const DSFCallbacks_t cb = plain_callbacks();
  PlainTile      t;
  for (auto _ : state) {
    t.pass = 0, t.vertices = t.triangles = t.ground_corners = 0;
    t.records.clear(), t.indices.clear(), t.corners.clear(), t.points.clear();
    if (DSFReadMem(map.begin(), map.end(), &cb, kLoadPassesCounting, &t) != dsf_ErrOK)
      state.SkipWithError("the bench tile did not read");
    benchmark::DoNotOptimize(t.records.data());
    benchmark::DoNotOptimize(t.corners.data());
    state.counters["records"] = (double)t.records.size();
    state.counters["corners"] = (double)t.corners.size();
    state.counters["points"]  = (double)t.points.size();
  }
}
BENCHMARK(BM_ReadMemEqualWork)->Unit(benchmark::kMillisecond);

}  // namespace
