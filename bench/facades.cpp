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
//   PlainFacadesBaseline     the same buildings raised by plain code doing
//                            the same work: every edge's wall type and panel
//                            count, the panel and floor sequences, each
//                            block's quad with its corners and texture, the
//                            roof floor's inset and the roof, into the same
//                            counting receiver. Its output (hashed, every
//                            float) is checked to be the builder's before it
//                            is timed. It covers what the demo area holds:
//                            rings of 4 points and open chains, fewer than
//                            256 floors (the builder's cap and stretch, the
//                            tessellated roofs of 5 points and more and the
//                            guards against outlines turned inside out are
//                            not in it). Target: the builder within 4x.
//   FlatQuadsBaseline        as many vertices written as four-vertex quads
//                            (three floats of position, two of texture) into
//                            one flat array: a floor, not equal work (no
//                            panel, floor or corner is worked out)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_app_dir.h"
#include "core/0_math_utils.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/mem_map.h"
#include "nav/io_apt_nav.h"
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
    // The footprints' local metres need the unit factors and the planet,
    // whichever benchmark ran before.
    set_unit_factors();
    set_planet_specs(0);
    env.planet              = 0;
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

// ---------------------------------------------------------------------------
// The plain twin: the builder's rules written out directly, with a vector of
// panel and floor indices per wall (kept from call to call) and each quad's
// corners worked out where it is sent.
// ---------------------------------------------------------------------------

struct PlainWork {
  std::vector<int32_t> panel_seq, floor_seq;     // s_panels and t_floors indices, in building order
  std::vector<int32_t> col_ends, row_ends;       // one past each block's last entry in those sequences
  std::vector<double>  col_at, row_at;           // fractions along the edge, t units up the wall
  Polygon3             inset;
  std::vector<double>  insets;
};

// n entries over groups a, m (repeated), z: a first block, the middle group
// repeated, a last block (each as long as the others allow).
void plain_split(int64_t n, int64_t a, int64_t m, int64_t z, const std::vector<std::pair<float, float>>&,
                 int32_t size, int32_t end_skip, std::vector<int32_t>& seq, std::vector<int32_t>& ends) {
  seq.clear();
  ends.clear();
  if (n == a + m + z) {
    for (int32_t i = 0; i < (int32_t)n; ++i) seq.push_back(i);
    ends.push_back((int32_t)seq.size());
    return;
  }
  int64_t repeated = std::max<int64_t>(n - (a + 2 * m + z), 0);
  n -= repeated;
  const int64_t first = std::clamp<int64_t>(a + (n - a - z) / 2, 0, n), last = n - first;
  if (m == 0) repeated = 0;
  for (int32_t i = 0; i < (int32_t)first; ++i) seq.push_back(i);
  if (first) ends.push_back((int32_t)seq.size());
  for (int64_t k = 0; k < repeated; ++k) {
    seq.push_back((int32_t)(a + k % m));
    if ((k + 1) % m == 0 || k + 1 == repeated) ends.push_back((int32_t)seq.size());
  }
  for (int32_t i = size - end_skip - (int32_t)last; i < size - end_skip; ++i) seq.push_back(i);
  if (last) ends.push_back((int32_t)seq.size());
}

double plain_wall(const FacadeWall_t& w, const Segment3& base, const Segment3& roof, int32_t floors, int32_t panels,
                  const Vector3& up, bool roof_floor, float lod_near, float lod_far, ExtrudeFunc_f sink, void* ref,
                  PlainWork& k) {
  const int32_t ns = (int32_t)w.s_panels.size(), nf = (int32_t)w.t_floors.size();
  if (floors <= 0 || ns == 0 || nf == 0 || w.left + w.center + w.right != ns || w.bottom + w.middle + w.top != nf)
    return 0.0;
  const int32_t skip = roof_floor ? 1 : 0;
  int32_t       fb = w.bottom, fm = w.middle, fz = w.top;
  if (skip) (fz > 0 ? fz : fm > 0 ? fm : fb) -= 1;
  plain_split(std::clamp(panels, 1, FACADE_MAX_PANELS), w.left, w.center, w.right, w.s_panels, ns, 0, k.panel_seq,
              k.col_ends);
  plain_split(floors - skip, fb, fm, fz, w.t_floors, nf, skip, k.floor_seq, k.row_ends);
  if (skip) k.floor_seq.push_back(nf - 1), k.row_ends.push_back((int32_t)k.floor_seq.size());

  k.col_at.assign(1, 0.0);
  double width = 0.0;
  for (int32_t i : k.panel_seq) k.col_at.push_back(width += w.s_panels[(size_t)i].second - w.s_panels[(size_t)i].first);
  if (width == 0.0 || !std::isfinite(width)) return 0.0;
  const double inv = 1.0 / width;
  for (double& f : k.col_at) f *= inv;
  k.col_at.back() = 1.0;
  k.row_at.assign(1, 0.0);
  double height = 0.0;
  for (int32_t i : k.floor_seq) k.row_at.push_back(height += w.t_floors[(size_t)i].second - w.t_floors[(size_t)i].first);

  int32_t r0 = 0;
  for (size_t r = 0; r < k.row_ends.size(); ++r) {
    const int32_t  r1       = k.row_ends[r];
    const bool     use_roof = skip && r + 1 == k.row_ends.size();
    const Segment3& upper   = use_roof ? roof : base;
    const double   hb = k.row_at[(size_t)r0] * w.y_scale, ht = k.row_at[(size_t)r1] * w.y_scale;
    const float    t0 = w.t_floors[(size_t)k.floor_seq[(size_t)r0]].first;
    const float    t1 = w.t_floors[(size_t)k.floor_seq[(size_t)r1 - 1]].second;
    int32_t        c0 = 0;
    for (int32_t c1 : k.col_ends) {
      const double f0 = k.col_at[(size_t)c0], f1 = k.col_at[(size_t)c1];
      const Segment3* segs[4]    = {&base, &upper, &upper, &base};
      const double    fr[4]      = {f0, f0, f1, f1};
      const double    heights[4] = {hb, ht, ht, hb};
      float           xyz[12];
      for (int v = 0; v < 4; ++v) {
        const Segment3& s = *segs[v];
        const double    f = fr[v];
        xyz[3 * v + 0] = (float)(s.p1.x * (1.0 - f) + s.p2.x * f + up.dx * heights[v]);
        xyz[3 * v + 1] = (float)(s.p1.y * (1.0 - f) + s.p2.y * f + up.dy * heights[v]);
        xyz[3 * v + 2] = (float)(s.p1.z * (1.0 - f) + s.p2.z * f + up.dz * heights[v]);
      }
      const float s0 = w.s_panels[(size_t)k.panel_seq[(size_t)c0]].first;
      const float s1 = w.s_panels[(size_t)k.panel_seq[(size_t)c1 - 1]].second;
      float       st[8] = {s0, t0, s0, t1, s1, t1, s1, t0};
      sink(FACADE_KIND_QUADS, 4, xyz, st, lod_near, lod_far, ref);
      c0 = c1;
    }
    r0 = r1;
  }
  return height * w.y_scale;
}

void plain_facade(const FacadeObj_t& f, const Polygon3& fp, int32_t floors, const Vector3& up, ExtrudeFunc_f sink,
                  void* ref, PlainWork& k) {
  sink(FACADE_KIND_BEGIN, 0, nullptr, nullptr, 0.0f, 0.0f, ref);
  const size_t n = fp.size();
  for (const FacadeLOD_t& level : f.lods) {
    if (n == 0) break;
    // Each edge's wall type, panel count and roof-floor inset.
    uint32_t type[FACADE_MAX_ROOF_PTS];
    int32_t  count[FACADE_MAX_ROOF_PTS];
    bool     has_roof = false;
    k.insets.assign(n, 0.0);
    for (size_t e = 0; e < n; ++e) {
      const Point3& a = fp[e];
      const Point3& b = fp[(e + 1) % n];
      const double  len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
      type[e]           = 0;
      for (size_t w = 0; w < level.walls.size(); ++w)
        if (level.walls[w].min_width <= len && len < level.walls[w].max_width) {
          type[e] = (uint32_t)w;
          break;
        }
      count[e] = 1;
      if (level.walls.empty()) continue;
      const FacadeWall_t& w = level.walls[type[e]];
      double              sum = 0.0;
      for (const auto& pr : w.s_panels) sum += (pr.second - pr.first) * w.x_scale;
      const double avg = w.s_panels.empty() ? 0.0 : sum / (double)w.s_panels.size();
      if (avg > 0.0) count[e] = std::clamp((int32_t)(len / avg + 0.5), 1, FACADE_MAX_PANELS);
      const bool usable = !w.s_panels.empty() && !w.t_floors.empty();
      if (usable && w.roof_slope != 0.0) {
        const double h = ((double)w.t_floors.back().second - w.t_floors.back().first) * w.y_scale;
        k.insets[e]    = h * std::tan(w.roof_slope * 3.141592653589793 / 180.0);
      }
      has_roof = has_roof || (floors > 0 && usable && w.roof_slope > 0.0);
    }
    const Polygon3* top = &fp;
    if (has_roof) {
      InsetPolygon(fp, k.insets.data(), 1.0, f.is_ring, up, k.inset);
      if (k.inset.size() == n) top = &k.inset;
    }
    // The walls; the roof sits on the last.
    double roof = 0.0;
    for (size_t e = 0; e < (f.is_ring ? n : n - 1) && !level.walls.empty(); ++e) {
      const size_t g = (e + 1) % n;
      roof = plain_wall(level.walls[type[e]], {fp[e], fp[g]}, {(*top)[e], (*top)[g]}, floors, count[e], up, has_roof,
                        level.lod_near, level.lod_far, sink, ref, k);
    }
    // The roof: the outline reversed, corners' texture from the level's list.
    if (!f.is_ring || level.roof_s.empty() || (n != 3 && n != 4)) continue;
    float xyz[12], st[8];
    for (size_t i = 0; i < n; ++i) {
      const Point3& p = (*top)[n - 1 - i];
      xyz[3 * i + 0]  = (float)(p.x + up.dx * roof);
      xyz[3 * i + 1]  = (float)(p.y + up.dy * roof);
      xyz[3 * i + 2]  = (float)(p.z + up.dz * roof);
      st[2 * i + 0]   = (float)level.roof_s[i % level.roof_s.size()];
      st[2 * i + 1]   = level.roof_t.empty() ? 0.0f : (float)level.roof_t[i % level.roof_t.size()];
    }
    sink(n == 3 ? FACADE_KIND_TRIANGLES : FACADE_KIND_QUADS, (int)n, xyz, st, level.lod_near, level.lod_far, ref);
  }
  sink(FACADE_KIND_END, 0, nullptr, nullptr, 0.0f, 0.0f, ref);
}

// FNV-1a over every call: its kind, count, distances and floats.
struct OutputHash {
  uint64_t h = 1469598103934665603ull;
  void     add(const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ ((const unsigned char*)p)[i]) * 1099511628211ull;
  }
};
void hash_output(int kind, int count, float* xyz, float* st, float lod_near, float lod_far, void* ref) {
  OutputHash& o = *(OutputHash*)ref;
  o.add(&kind, sizeof kind);
  o.add(&count, sizeof count);
  o.add(&lod_near, sizeof lod_near);
  o.add(&lod_far, sizeof lod_far);
  if (xyz) o.add(xyz, sizeof(float) * 3 * (size_t)count);
  if (st) o.add(st, sizeof(float) * 2 * (size_t)count);
}

void PlainFacadesBaseline(benchmark::State& state) {
  const Area& a = area();
  if (a.buildings.empty()) state.SkipWithError("no footprints: the app folder's demo tiles are missing");
  PlainWork  k;
  OutputHash built, plain;
  for (const Building& b : a.buildings) {
    const FacadeObj_t& f      = a.defs[(size_t)b.def];
    const int32_t      floors = FindFloorsForHeight(f, b.param);
    BuildFacadeObj(f, b.footprint, floors, Vector3{0, 1, 0}, hash_output, &built);
    plain_facade(f, b.footprint, floors, Vector3{0, 1, 0}, hash_output, &plain, k);
  }
  if (built.h != plain.h) state.SkipWithError("the plain twin's output is not the builder's");
  for (auto _ : state) {
    long vertices = 0;
    for (const Building& b : a.buildings) {
      const FacadeObj_t& f = a.defs[(size_t)b.def];
      plain_facade(f, b.footprint, FindFloorsForHeight(f, b.param), Vector3{0, 1, 0}, count_vertices, &vertices, k);
    }
    benchmark::DoNotOptimize(vertices);
  }
  char label[40];
  std::snprintf(label, sizeof label, "output hash %016llx", (unsigned long long)built.h);
  state.SetLabel(label);
  state.SetItemsProcessed(state.iterations() * (int64_t)a.buildings.size());
}
BENCHMARK(PlainFacadesBaseline)->Unit(benchmark::kMillisecond);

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
