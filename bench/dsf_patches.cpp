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
//                     and skips the parse, the vertex records' texture pair
//                     and normal, the indices, the ground-height triangles,
//                     the seams, the boxes and the airport query.
//   EqualWorkPatches  the plainest code doing PatchPasses' work: the same
//                     parse and two passes, the first counting each patch's
//                     usable vertices and triangles, the second converting
//                     every vertex (position, normal, texture pair) into
//                     a 32-byte record (the lists' layout: pair, normal,
//                     position), kept once per patch for each distinct
//                     record (a std::unordered_map from the record's bytes
//                     to its number) in one vector reserved from its
//                     counts, the indices with strips and fans unrolled,
//                     the ground-height triangles of the physical patches,
//                     the east and north edge vertices kept for the seams,
//                     each patch's box and the airport query for every
//                     vertex. Target: PatchPasses at most 1.5 times this.
// Both are timed after a warm-up and over at least 3 s: single passes
// vary from 0.23 to 1.8 s (the first ones touch the display lists' and
// triangles' storage for the first time), and with one timed pass
// PatchPasses alone was timed cold.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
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

// The loader's patch passes: the first only counts (kLoadPassesCounting).
constexpr int kPatchPasses[3] = {dsf_Flag_RasterPatch | dsf_Flag_PatchCounts, dsf_Flag_RasterPatch, 0};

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
    size_t records = 0;  // the lists' distinct records, as EqualWorkPatches counts its own
    for (const xlay_struct& l : run->layers)
      if (l.dl_group && l.dl_group->geo_buffer) records += l.dl_group->geo_buffer->size() / DSF_layer_vertex_bytes(l);
    state.counters["records"] = (double)records;
    delete run;
    handle_edge(0, 0, nullptr, nullptr, 0);
    state.ResumeTiming();
  }
  state.counters["vertices"] = (double)(b.lon_lat_ele.size() / 3);
}
BENCHMARK(PatchPasses)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(3.0);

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

// A record's bytes, the key of the distinct records.
struct RecordKey {
  uint32_t w[8];
  bool     operator==(const RecordKey& o) const { return std::memcmp(w, o.w, sizeof w) == 0; }
};
struct RecordKeyHash {
  size_t operator()(const RecordKey& k) const {
    size_t h = 0;
    for (uint32_t x : k.w) h = h * 1000003u ^ x;
    return h;
  }
};

// The equal-work receiver's state: plain vectors, nothing shared.
struct PlainPatch {
  std::vector<float>     records;   // s t, nx ny nz, x y z per distinct vertex
  std::unordered_map<RecordKey, uint32_t, RecordKeyHash> numbers;  // each distinct record's number
  std::vector<uint32_t>  indices;   // triangles, strips and fans unrolled
  std::vector<d3_struct> ground;    // the physical patches' triangles
  float                  box[6] = {9.9e9f, 9.9e9f, 9.9e9f, -9.9e9f, -9.9e9f, -9.9e9f};
  bool                   physical = false;
  int                    depth    = 0;
};
struct PlainReceiver {
  int                     pass = 0;
  std::vector<int64_t>    counts;  // per patch: vertices, triangles
  std::vector<PlainPatch> patches;
  size_t                  patch = 0;
  int                     kind  = 4;
  int64_t                 prim  = 0;
  std::vector<float>      cur;     // this primitive's records
  std::vector<uint32_t>   numbers; // and their numbers among the patch's distinct records
  std::vector<d3_struct>  edges;   // east and north edge vertices: position, normal
  static int64_t usable(int kind, int64_t n) { return kind == 4 ? n - n % 3 : (n >= 3 ? n : 0); }
  static int64_t triangles(int kind, int64_t n) { return kind == 4 ? n / 3 : (n >= 3 ? n - 2 : 0); }
};

void EqualWorkPatches(benchmark::State& state) {
  Bench&         b  = bench();
  DSFCallbacks_t cb = Bench::empty_callbacks();
  cb.NextPass_f     = [](int pass, void* r) {
    auto* p = (PlainReceiver*)r;
    if (pass != 0) return true;
    p->pass = 1;
    p->patches.resize(p->counts.size() / 2);
    for (size_t i = 0; i < p->patches.size(); ++i) {
      p->patches[i].records.reserve(8 * (size_t)p->counts[2 * i]);
      p->patches[i].indices.reserve(3 * (size_t)p->counts[2 * i + 1]);
    }
    p->patch = 0;
    return true;
  };
  cb.BeginPatch_f = [](uint32_t, double, double, uint8_t fl, int d, void* r) {
    auto* p = (PlainReceiver*)r;
    if (p->pass == 0) {
      p->counts.insert(p->counts.end(), {0, 0});
      return;
    }
    PlainPatch& pp = p->patches[p->patch++];
    pp.physical    = fl & 1;
    pp.depth       = d;
    if (pp.physical) pp.ground.reserve(3 * (size_t)p->counts[2 * (p->patch - 1) + 1]);
  };
  cb.BeginPrimitive_f = [](int k, void* r) {
    auto* p = (PlainReceiver*)r;
    p->kind = k == 1 ? 5 : (k == 2 ? 6 : 4);
    p->prim = 0;
    p->cur.clear();
  };
  cb.AddPatchVertex_f = [](const double* c, void* r) {
    auto* p = (PlainReceiver*)r;
    if (p->pass == 0) {
      ++p->prim;
      return;
    }
    const PlainPatch& pp = p->patches[p->patch - 1];
    auto   at = [&](int i) { return i < pp.depth ? c[i] : 0.0; };
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, at(1), at(0), at(2));
    const float nx = (float)at(3), nz = (float)at(4), sq = 1.0f - nx * nx - nz * nz;
    const float ny = sq >= 0 ? std::sqrt(sq) : -std::sqrt(-sq);
    p->cur.insert(p->cur.end(), {(float)at(5), (float)at(6), nx, ny, nz, (float)x, (float)y, (float)z});
    if (at(0) == (double)g_lon_file + 1 || at(1) == (double)g_lat_file + 1)
      p->edges.insert(p->edges.end(), {d3_struct{{(float)x, (float)y, (float)z}}, d3_struct{{nx, ny, nz}}});
  };
  cb.EndPrimitive_f = [](void* r) {
    auto* p = (PlainReceiver*)r;
    if (p->pass == 0) {
      const int64_t n = PlainReceiver::usable(p->kind, p->prim);
      p->counts[p->counts.size() - 2] += n;
      p->counts.back() += PlainReceiver::triangles(p->kind, n);
      return;
    }
    PlainPatch&   pp = p->patches[p->patch - 1];
    const int64_t n  = PlainReceiver::usable(p->kind, (int64_t)(p->cur.size() / 8));
    const float*  v  = p->cur.data();
    for (int64_t i = 0; i < n; ++i) {
      d3_struct pos{{v[8 * i + 5], v[8 * i + 6], v[8 * i + 7]}};
      benchmark::DoNotOptimize(handle_airport(&pos, 1));
      for (int k = 0; k < 3; ++k)
        pp.box[k] = std::min(pp.box[k], pos.xyz[k]), pp.box[3 + k] = std::max(pp.box[3 + k], pos.xyz[k]);
    }
    std::vector<uint32_t>& number = p->numbers;  // of each vertex of the primitive
    number.resize((size_t)n);
    for (int64_t i = 0; i < n; ++i) {
      RecordKey key;
      std::memcpy(key.w, v + 8 * i, sizeof key.w);
      const auto [at, fresh] = pp.numbers.emplace(key, (uint32_t)(pp.records.size() / 8));
      if (fresh) pp.records.insert(pp.records.end(), v + 8 * i, v + 8 * i + 8);
      number[(size_t)i] = at->second;
    }
    auto corner = [&](int64_t i) { return d3_struct{{v[8 * i + 5], v[8 * i + 6], v[8 * i + 7]}}; };
    for (int64_t i = p->kind == 4 ? 0 : 2; i < n; i += p->kind == 4 ? 3 : 1) {
      int64_t a = i, bb = i + 1, c = i + 2;                          // a list's triangle
      if (p->kind == 5) a = i - 2, bb = i & 1 ? i : i - 1, c = i & 1 ? i - 1 : i;  // strips keep the winding
      if (p->kind == 6) a = 0, bb = i - 1, c = i;
      pp.indices.insert(pp.indices.end(), {number[(size_t)a], number[(size_t)bb], number[(size_t)c]});
      if (pp.physical) pp.ground.insert(pp.ground.end(), {corner(a), corner(bb), corner(c)});
    }
  };
  for (auto _ : state) {
    auto* run = new PlainReceiver;
    if (DSFReadMem(b.tile.data(), b.tile.data() + b.tile.size(), &cb, kPatchPasses, run) != dsf_ErrOK)
      state.SkipWithError("the bench tile did not read");
    benchmark::DoNotOptimize(run->patches.data());
    state.PauseTiming();
    size_t records = 0;
    for (const PlainPatch& pp : run->patches) records += pp.records.size() / 8;
    state.counters["records"] = (double)records;
    delete run;
    state.ResumeTiming();
  }
}
BENCHMARK(EqualWorkPatches)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(3.0);

}  // namespace
