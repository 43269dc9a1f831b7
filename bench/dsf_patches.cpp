// The terrain patch callbacks against converting the same vertices.
//   PatchPasses       the benchmark tile (about 1,000,000 triangles, 400
//                     patches over 8 terrain types) through the five patch
//                     callbacks in both passes (counting, then building
//                     display lists in memory and ground-height triangles),
//                     with seams recorded and the airport query asked (no
//                     airport in the region); the parse itself included
//   ParseOnly         the same two passes with empty callbacks: the reader's
//                     share of PatchPasses
//   ConvertVertices   every vertex the tile's primitives deliver, converted
//                     with xdob_xyz_with_latlonel into one flat float array
//                     (the vertices read out of the tile beforehand): a
//                     floor, not the same work. It writes positions only,
//                     where PatchPasses writes the lists' vertex records
//                     (texture pairs, colour, normal, position), their
//                     indices with strips and fans unrolled, the
//                     ground-height triangles, the seams and the airport
//                     flattening query; a baseline doing all of that is
//                     still to be written
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DSFBenchTile.h"
#include "DSFEmptyCallbacks.h"
#include "DSFWriter.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "nav/io_apt_nav.h"
#include "scenery/DSFLib.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"

namespace {

constexpr int kPatchPasses[3] = {dsf_Flag_RasterPatch, dsf_Flag_RasterPatch, 0};

struct Bench {
  std::string         tile;
  std::vector<double> lon_lat_ele;  // every vertex delivered in one pass
  Bench() {
    DSFW_Tile t;
    DSFW_MakeBenchTile(t);
    tile = DSFW_Write(t);
    set_unit_factors();
    set_planet_specs(0);
    env.planet  = 0;
    env.lat_sou = 40;
    env.lon_wes = -100;
    g_lat_file = 40, g_lon_file = -100, g_lat_os = 0, g_lon_os = 0;
    stg.flat_airports = 1;
    handle_airport(nullptr, 0);
    DSFCallbacks_t cb = empty_callbacks();
    cb.AddPatchVertex_f = [](const double* c, void* ref) {
      auto* v = (std::vector<double>*)ref;
      v->insert(v->end(), {c[0], c[1], c[2]});
    };
    static const int one[2] = {dsf_Flag_RasterPatch, 0};
    DSFReadMem(tile.data(), tile.data() + tile.size(), &cb, one, &lon_lat_ele);
  }
  static DSFCallbacks_t empty_callbacks() { return DSF_EmptyCallbacks(); }
};

Bench& bench() {
  static Bench b;
  return b;
}

// The load state of one run: eight plain textured layers, one per terrain
// type; between the passes each layer's group is reserved from its counts,
// as the tile loader does.
struct Run {
  DSF_LoadState            s{};
  std::vector<xlay_struct> layers = std::vector<xlay_struct>(8);
  Run() {
    DSF_CleanLoadState(&s);
    for (int i = 0; i < 3; ++i) s.minxyz[i] = 9.9e9, s.maxxyz[i] = -9.9e9;
    s.layer_sizes_i.assign(16, 0);
    s.layer_sizes_g.assign(16, 0);
    for (size_t i = 0; i < layers.size(); ++i) layers[i].plane_tex_ref = 1 + (int)i;
  }
  ~Run() {
    // A group goes with its last finished list, or alone when none holds it.
    std::vector<xdl_group*> lone;
    for (xlay_struct& l : layers)
      if (l.dl_group && l.dl_group->ref_count <= 0) lone.push_back(l.dl_group);
    for (auto& p : s.scene_patches) {
      xdl_destroy(p.scene_patch->temp->pre_dl);
      delete p.scene_patch->temp;
      delete p.scene_patch;
    }
    for (auto& y : s.ytest_patches) delete y.ytest_patch;
    for (xdl_group* g : lone) xdl_destroy_group(g);
  }
  static bool next_pass(int pass, void* ref) {
    Run* r = (Run*)ref;
    if (pass != 0) return true;
    for (size_t t = 0; t < r->layers.size(); ++t) {
      xlay_struct& l = r->layers[t];
      l.dl_group = xdl_allocate_group(DSF_layer_vertex_bytes(l) * r->s.layer_sizes_g[2 * t],
                                      12 * r->s.layer_sizes_i[2 * t]);
      r->s.terrain_to_layer.push_back(&l);
      r->s.terrain_to_border.push_back(nullptr);
    }
    r->s.pass      = 1;
    r->s.patch_ctr = 0;
    return true;
  }
};

void PatchPasses(benchmark::State& state) {
  Bench&         b  = bench();
  DSFCallbacks_t cb = Bench::empty_callbacks();
  cb.NextPass_f       = Run::next_pass;
  cb.BeginPatch_f     = [](uint32_t t, double n, double f, uint8_t fl, int d, void* r) {
    DSF_BeginPatch(t, n, f, fl, d, &((Run*)r)->s);
  };
  cb.BeginPrimitive_f = [](int k, void* r) { DSF_BeginPrimitive(k, &((Run*)r)->s); };
  cb.AddPatchVertex_f = [](const double* c, void* r) { DSF_AddPatchVertex(c, &((Run*)r)->s); };
  cb.EndPrimitive_f   = [](void* r) { DSF_EndPrimitive(&((Run*)r)->s); };
  cb.EndPatch_f       = [](void* r) { DSF_EndPatch(&((Run*)r)->s); };
  for (auto _ : state) {
    auto* run = new Run;
    if (DSFReadMem(b.tile.data(), b.tile.data() + b.tile.size(), &cb, kPatchPasses, run) != dsf_ErrOK)
      state.SkipWithError("the bench tile did not read");
    benchmark::DoNotOptimize(run->s.scene_patches.data());
    state.PauseTiming();
    delete run;
    handle_edge(0, 0, nullptr, nullptr, 0);
    state.ResumeTiming();
  }
  state.counters["vertices"] = (double)(b.lon_lat_ele.size() / 3);
}
BENCHMARK(PatchPasses)->Unit(benchmark::kMillisecond);

void ParseOnly(benchmark::State& state) {
  Bench&               b  = bench();
  const DSFCallbacks_t cb = Bench::empty_callbacks();
  for (auto _ : state)
    benchmark::DoNotOptimize(DSFReadMem(b.tile.data(), b.tile.data() + b.tile.size(), &cb, kPatchPasses, nullptr));
}
BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond);

void ConvertVertices(benchmark::State& state) {
  Bench&             b = bench();
  const size_t       n = b.lon_lat_ele.size() / 3;
  std::vector<float> out;
  for (auto _ : state) {
    out.resize(n * 3);
    for (size_t i = 0; i < n; ++i) {
      double x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, b.lon_lat_ele[3 * i + 1], b.lon_lat_ele[3 * i], b.lon_lat_ele[3 * i + 2]);
      out[3 * i] = (float)x, out[3 * i + 1] = (float)y, out[3 * i + 2] = (float)z;
    }
    benchmark::DoNotOptimize(out.data());
    state.PauseTiming();
    std::vector<float>().swap(out);
    state.ResumeTiming();
  }
}
BENCHMARK(ConvertVertices)->Unit(benchmark::kMillisecond);

}  // namespace
