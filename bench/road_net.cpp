// The road network against plain code doing the same work.
//   RoadReadFromDef      RoadDef_t::ReadFromDef of our network definition
//                        ("lib/roads/tolvik.net" of the built package, its
//                        road types repeated 40 times under other numbers;
//                        its objects already loaded after the first read)
//   RoadScanFile         the same file mapped and every token scanned with
//                        the same scanners into a flat array (target: the
//                        reader within 2x). The "TEXTURE" and "TEXTURE_LIT"
//                        lines are left out of both: loading an image needs
//                        a GL context, which a benchmark has not (a second
//                        read answers a loaded image's slot from the cache)
//   RoadSegmentPasses    the two network passes of the benchmark tile with
//                        the loader's segment callbacks and the pass switch
//   RoadSegmentPlain     the same passes with empty callbacks that convert
//                        every road point (target: within 2x)
//   RoadJunctionHash     every junction of 100,000 dense ids found by key
//   RoadJunctionDense    the same through a table indexed by id (target:
//                        within 2x)
//   RoadExtrudeDemo      ExtrudeArea of the demo tiles' chains (KSBD's tile
//                        and its neighbours, read from the built app
//                        folder) on both layers into a receiver that copies
//                        the vertices into one flat array
//   RoadExtrudePlain     the same chains extruded by plain code doing the
//                        same work into the same receiver: each point's
//                        edges (bisector or mitre, the ends from the
//                        neighbouring chain), the strips with t by length,
//                        the wires' 50 pieces a span, the objects with their
//                        headings. Its output (hashed, every float and every
//                        object) is checked to be the extrusion's before it
//                        is timed (target: the extrusion within 3x)
//   RoadWriteFlat        as many vertices written into that flat array: a
//                        floor, not equal work (no edge, mitre, wire or
//                        object is worked out)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "DSFBenchTile.h"
#include "DSFEmptyCallbacks.h"
#include "DSFWriter.h"
#include "bench_app_dir.h"
#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_xdeg.h"
#include "core/mem_map.h"
#include "nav/io_apt_nav.h"
#include "scenery/DSFLib.h"
#include "scenery/io_dsf.h"
#include "scenery/road_extrude.h"

namespace {

std::string read_text(const std::string& path) {
  std::ifstream      in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kRoadPkg = std::string(KAVREL_BENCH_APP_DIR) + "/Resources/default scenery/Tolvik Library/roads/";

// A folder holding the definition (its TEXTURE lines dropped, its road
// types repeated) and the two objects it names.
struct NetFolder {
  std::filesystem::path dir;
  NetFolder() {
    dir = std::filesystem::temp_directory_path() / ("kavrel_road_bench_" + std::to_string((uintptr_t)this));
    std::filesystem::create_directories(dir);
    for (const char* obj : {"lamp.obj", "pylon.obj"})
      std::filesystem::copy_file(kRoadPkg + obj, dir / obj, std::filesystem::copy_options::overwrite_existing);
    std::istringstream in(read_text(kRoadPkg + "tolvik.net"));
    std::string        header, body, line;
    for (int i = 0; i < 3 && std::getline(in, line); ++i) header += line + "\n";
    while (std::getline(in, line))
      if (line.compare(0, 7, "TEXTURE") != 0) body += line + "\n";
    std::string text = header;
    for (int k = 0; k < 40; ++k) {
      std::istringstream b(body);
      while (std::getline(b, line)) {
        if (line.compare(0, 10, "ROAD_TYPE ") == 0) {
          std::istringstream w(line.substr(10));
          int                id;
          std::string        rest;
          w >> id;
          std::getline(w, rest);
          line = "ROAD_TYPE " + std::to_string(id + 100 * k) + rest;
        }
        text += line + "\n";
      }
    }
    std::ofstream(dir / "tolvik.net", std::ios::binary) << text;
    set_resource_paths((dir.string() + "/").c_str());
    set_unit_factors();
    set_planet_specs(0);
    env.planet = 0;
  }
  ~NetFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string net() const { return (dir / "tolvik.net").string(); }
};
NetFolder& net_folder() {
  static NetFolder f;
  return f;
}

void BM_RoadReadFromDef(benchmark::State& state) {
  NetFolder& f = net_folder();
  RoadDef_t  d;
  for (auto _ : state)
    if (!d.ReadFromDef(f.net().c_str())) state.SkipWithError("the definition did not read");
  state.counters["types"] = (double)d.road_types.size();
}
BENCHMARK(BM_RoadReadFromDef)->Unit(benchmark::kMicrosecond);

void BM_RoadScanFile(benchmark::State& state) {
  NetFolder&         f = net_folder();
  std::vector<float> values;
  std::string        name;
  for (auto _ : state) {
    unsigned char* begin = nullptr;
    TolvMappedFile map(f.net().c_str(), &begin);
    const unsigned char* text = map.begin();
    int                  c = 0, c_max = (int)map.size();
    values.clear();
    while (!TXT_MAP_at_end(text, c, c_max)) {
      const std::string_view w = TXT_MAP_wrd_view(text, &c, c_max);
      if (w == "OBJECT") name.assign(TXT_MAP_wrd_view(text, &c, c_max));
      while (c < c_max && !TXT_MAP_is_eol(text[c])) values.push_back(TXT_MAP_flt_scan(text, &c, c_max));
      TXT_MAP_finish_line(text, &c, c_max);
    }
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_RoadScanFile)->Unit(benchmark::kMicrosecond);

// The benchmark tile's network passes: the third and fourth of the load.
const int kNetPasses[5] = {dsf_Flag_Properties, dsf_Flag_Properties, dsf_Flag_Networks, dsf_Flag_Networks, 0};

struct BenchTile {
  std::string bytes;
  BenchTile() {
    DSFW_Tile t;
    DSFW_MakeBenchTile(t);
    bytes = DSFW_Write(t);
  }
};
BenchTile& bench_tile() {
  static BenchTile t;
  return t;
}

void road_frame(int lat, int lon) {
  set_unit_factors();
  set_planet_specs(0);
  env.planet  = 0;
  env.lat_sou = (float)lat;
  env.lon_wes = (float)lon;
}

DSFCallbacks_t loader_road_callbacks() {
  DSFCallbacks_t cb = DSF_EmptyCallbacks();
  cb.NextPass_f     = [](int, void* ref) {
    DSF_LoadState* s = (DSF_LoadState*)ref;
    if (s->pass == 2) return DSF_NextPass(2, s);
    ++s->pass;
    return true;
  };
  cb.BeginSegment_f         = DSF_BeginSegment;
  cb.AddSegmentShapePoint_f = DSF_AddSegmentShapePoint;
  cb.EndSegment_f           = DSF_EndSegment;
  return cb;
}

// The loader's segment work over one tile's bytes into 'tile'.
void load_roads(const std::string& bytes, xdeg_struct& tile, const DSFCallbacks_t& cb) {
  DSF_LoadState s{};
  s.degree = &tile;
  DSF_CleanLoadState(&s);
  for (int i = 0; i < 3; ++i) s.minxyz[i] = -1e6, s.maxxyz[i] = 1e6;
  tile.road_data.Clear();
  DSFReadMem((const unsigned char*)bytes.data(), (const unsigned char*)bytes.data() + bytes.size(), &cb, kNetPasses,
             &s);
  tile.road_data.ProcessChainsPreallocated();
}

void BM_RoadSegmentPasses(benchmark::State& state) {
  BenchTile& t = bench_tile();
  road_frame(40, -100);
  stg.draw_vecs_03         = 3;
  stg.flat_airports        = 0;
  const DSFCallbacks_t cb  = loader_road_callbacks();
  xdeg_struct&         dst = xdeg[0][0];
  for (auto _ : state) load_roads(t.bytes, dst, cb);
  state.counters["chains"] = (double)dst.road_data.final_chains[0].size();
  dst.road_data.Clear();
}
BENCHMARK(BM_RoadSegmentPasses)->Unit(benchmark::kMicrosecond);

std::vector<d3_struct> g_plain_points;
void plain_road_point(const double* c) {
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, c[1], c[0], c[2]);
  g_plain_points.push_back(d3_struct{{(float)x, (float)y, (float)z}});
}

void BM_RoadSegmentPlain(benchmark::State& state) {
  BenchTile& t = bench_tile();
  road_frame(40, -100);
  DSFCallbacks_t cb         = DSF_EmptyCallbacks();
  cb.BeginSegment_f         = [](uint32_t, uint32_t, uint32_t, const double* c, bool, void*) { plain_road_point(c); };
  cb.AddSegmentShapePoint_f = [](const double* c, bool, void*) { plain_road_point(c); };
  cb.EndSegment_f           = [](uint32_t, const double* c, bool, void*) { plain_road_point(c); };
  for (auto _ : state) {
    g_plain_points.clear();
    DSFReadMem((const unsigned char*)t.bytes.data(), (const unsigned char*)t.bytes.data() + t.bytes.size(), &cb,
               kNetPasses, nullptr);
    benchmark::DoNotOptimize(g_plain_points.data());
  }
}
BENCHMARK(BM_RoadSegmentPlain)->Unit(benchmark::kMicrosecond);

constexpr uint32_t kDenseIds = 100000;

void BM_RoadJunctionHash(benchmark::State& state) {
  std::vector<RoadJunction_t> js(kDenseIds + 1);
  RoadJunctionMap             by_id;  // the graph's own map
  by_id.reserve(kDenseIds);
  for (uint32_t id = 1; id <= kDenseIds; ++id) by_id.slot(id) = &js[id];
  for (auto _ : state) {
    int64_t sum = 0;
    for (uint32_t id = 1; id <= kDenseIds; ++id) sum += by_id.find(id)->id;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RoadJunctionHash)->Unit(benchmark::kMicrosecond);

void BM_RoadJunctionDense(benchmark::State& state) {
  std::vector<RoadJunction_t>  js(kDenseIds + 1);
  std::vector<RoadJunction_t*> by_id(kDenseIds + 1, nullptr);
  for (uint32_t id = 1; id <= kDenseIds; ++id) by_id[id] = &js[id];
  for (auto _ : state) {
    int64_t sum = 0;
    for (uint32_t id = 1; id <= kDenseIds; ++id) sum += by_id[id]->id;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RoadJunctionDense)->Unit(benchmark::kMicrosecond);

// The demo tiles' chains and our definition (its layer 0 standing for the
// roads' image, layer 1 the wire layer), built once.
struct DemoRoads {
  std::vector<xdeg_struct*> tiles;
  RoadDef_t                 def;
  std::vector<float>        flat;  // the receiver's array
  size_t                    used = 0, vertices = 0;
  DemoRoads() {
    NetFolder& f = net_folder();
    def.ReadFromDef(f.net().c_str());
    def.texes   = {1, ROAD_WIRE_SLOT};
    def.offsets = {2, 0};
    stg.draw_vecs_03  = 3;
    stg.flat_airports = 0;
    const DSFCallbacks_t cb = loader_road_callbacks();
    int                  k  = 0;
    for (int lat : {33, 34})
      for (int lon : {-119, -118, -117}) {
        char name[64];
        std::snprintf(name, sizeof name, "+30-120/%+03d%+04d.dsf", lat, lon);
        const std::string bytes =
            read_text(std::string(KAVREL_BENCH_APP_DIR) + "/Custom Scenery/Tolvik Default Demo Area/Earth nav data/" + name);
        if (bytes.empty()) continue;
        road_frame(33, -119);
        xdeg_struct& t = xdeg[k / 2][k % 2];
        ++k;
        load_roads(bytes, t, cb);
        tiles.push_back(&t);
      }
  }
};
DemoRoads& demo_roads() {
  static DemoRoads d;
  return d;
}

void copy_geo(int kind, int count, float* xyz, float* st, float, float, void* ref) {
  DemoRoads& d = *(DemoRoads*)ref;
  if (kind != ROAD_GEO_QUAD_STRIP && kind != ROAD_GEO_LINE_STRIP) return;
  const size_t n = 5 * (size_t)count;
  if (d.used + n > d.flat.size()) d.flat.resize(d.used + n);
  // One loop per kind of call (with or without texture coordinates), each
  // a plain run of loads and stores.
  float* __restrict       out = &d.flat[d.used];
  const float* __restrict p   = xyz;
  if (st) {
    const float* __restrict t = st;
    for (int i = 0; i < count; ++i, out += 5, p += 3, t += 2)
      out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = t[0], out[4] = t[1];
  } else {
    for (int i = 0; i < count; ++i, out += 5, p += 3) out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = 0.0f, out[4] = 0.0f;
  }
  d.used += n;
  d.vertices += (size_t)count;
}
void skip_obj(double, double, double, double, bool, int, void*, void*) {}

void BM_RoadExtrudeDemo(benchmark::State& state) {
  DemoRoads& d = demo_roads();
  if (d.tiles.empty()) state.SkipWithError("no demo tile in the app folder");
  for (auto _ : state) {
    d.used = d.vertices = 0;
    for (xdeg_struct* t : d.tiles)
      for (int layer = 0; layer < 2; ++layer)
        t->road_data.ExtrudeArea(layer, d.def, 0, 0, copy_geo, skip_obj, &d, nullptr, nullptr);
    benchmark::DoNotOptimize(d.flat.data());
  }
  state.counters["vertices"] = (double)d.vertices;
}
BENCHMARK(BM_RoadExtrudeDemo)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// The plain twin of the extrusion: the same rules written out directly, a
// point's directions and a heading worked out where they are used.
// ---------------------------------------------------------------------------

Vector2 plain_unit(const float d[3]) {
  const double len = std::sqrt((double)d[0] * d[0] + (double)d[2] * d[2]);
  return len > 0.0 ? Vector2{d[0] / len, d[2] / len} : Vector2{0.0, 0.0};
}

// Leg j's direction (j from 0 to n: 0 and n from the neighbouring chains).
Vector2 plain_dir(const RoadChain_t& c, int n, int j) {
  float d[3];
  if (j > 0 && j < n) {
    c.get_nth_dir(j - 1, d);
    return plain_unit(d);
  }
  const RoadJunction_t* at = j == 0 ? c.start_node : c.end_node;
  if (at->chains.size() != 2) return {0.0, 0.0};
  const RoadChain_t* other = at->chains[0] != &c ? at->chains[0] : at->chains[1];
  if (other == &c)
    c.get_nth_dir(j == 0 ? n - 2 : 0, d);
  else
    other->get_dir_for_vert(at, d);
  const Vector2 u = plain_unit(d);
  if (j == 0) return u;
  const bool loop = at->chains[0] == &c && at->chains[1] == &c;
  return loop ? u : Vector2{-u.dx, -u.dy};
}

// The edges of a point p between legs a and b: right of travel (e[0..2])
// and left (e[3..5]).
void plain_edges(const float* p, const Vector2& a, const Vector2& b, double h, float e[6]) {
  const bool    a0 = a.dx == 0.0 && a.dy == 0.0, b0 = b.dx == 0.0 && b.dy == 0.0;
  const Vector2 la{a.dy, -a.dx}, lb{b.dy, -b.dx};
  Vector2       u = a0 ? lb : la;
  if (!a0 && !b0) {
    const double ab = a.dx * b.dx + a.dy * b.dy;
    if (ab > 0.9) {
      const double sx = la.dx + lb.dx, sy = la.dy + lb.dy, len = std::sqrt(sx * sx + sy * sy);
      if (len > 0.0) u = {sx / len, sy / len};
    } else if (ab > -1.0) {
      const double den = a.dx * b.dy - a.dy * b.dx;
      if (den != 0.0) {
        for (int side = 0; side < 2; ++side) {
          const double k = side ? h : -h;
          const double x1 = p[0] + k * la.dx, z1 = p[2] + k * la.dy, x2 = p[0] + k * lb.dx, z2 = p[2] + k * lb.dy;
          const double t = ((x2 - x1) * b.dy - (z2 - z1) * b.dx) / den;
          e[3 * side + 0] = (float)(x1 + t * a.dx);
          e[3 * side + 1] = p[1];
          e[3 * side + 2] = (float)(z1 + t * a.dy);
        }
        return;
      }
    }
  }
  e[0] = (float)(p[0] - h * u.dx), e[1] = p[1], e[2] = (float)(p[2] - h * u.dy);
  e[3] = (float)(p[0] + h * u.dx), e[4] = p[1], e[5] = (float)(p[2] + h * u.dy);
}

float plain_heading(const Vector2& a, const Vector2& b) { return heading_from_one_dir({a.dx + b.dx, a.dy + b.dy}); }

void plain_extrude(const RoadChain_t& c, int layer, const RoadDef_t& def, RoadGeoFunc_f func, ObjFunc_f obj_func,
                   void* ref, std::vector<Vector2>& dirs, std::vector<float>& edges, std::vector<float>& xyz,
                   std::vector<float>& st) {
  if (!c.start_node || !c.end_node) return;
  const auto found = def.road_types.find(c.type);
  if (found == def.road_types.end()) return;
  const RoadDef_t::RoadType& rt = found->second;
  const bool own   = rt.tex_index == layer;
  const bool wires = layer < (int)def.texes.size() && def.texes[(size_t)layer] == ROAD_WIRE_SLOT && rt.has_wires;
  if (!own && !wires) return;
  const int n = (int)(c.shape_points.size() / 3) + 2;
  dirs.resize((size_t)n + 1);
  for (int j = 0; j <= n; ++j) dirs[(size_t)j] = plain_dir(c, n, j);
  edges.resize(6 * (size_t)n);
  for (int i = 0; i < n; ++i)
    plain_edges(c.get_nth_pt(i), dirs[(size_t)i], dirs[(size_t)i + 1], (double)rt.width * 0.5, &edges[6 * (size_t)i]);
  if (own && !rt.segments.empty()) {
    func(ROAD_GEO_BEGIN_GROUP, 0, nullptr, nullptr, 0, 0, ref);
    xyz.resize(6 * (size_t)n);
    st.resize(4 * (size_t)n);
    for (const RoadDef_t::SegPart& part : rt.segments) {
      double t = 0.0;
      for (int i = 0; i < n; ++i) {
        if (i > 0 && rt.length > 0.0f && std::isfinite(rt.length)) {
          const float *a = c.get_nth_pt(i - 1), *b = c.get_nth_pt(i);
          const double dx = (double)b[0] - a[0], dy = (double)b[1] - a[1], dz = (double)b[2] - a[2];
          t += std::sqrt(dx * dx + dy * dy + dz * dz) /
               (double)rt.length;
        }
        const float* e = &edges[6 * (size_t)i];
        for (int side = 0; side < 2; ++side) {
          float* v = &xyz[6 * (size_t)i + 3 * (size_t)side];
          v[0]     = e[0] + part.dx[side] * (e[3] - e[0]);
          v[1]     = e[1 + 3 * side] + part.dy[side];
          v[2]     = e[2] + part.dx[side] * (e[5] - e[2]);
          st[4 * (size_t)i + 2 * (size_t)side]     = part.s[side];
          st[4 * (size_t)i + 2 * (size_t)side + 1] = (float)t;
        }
      }
      func(ROAD_GEO_QUAD_STRIP, 2 * n, xyz.data(), st.data(), part.lod_near, part.lod_far, ref);
    }
    func(ROAD_GEO_END_GROUP, 0, nullptr, nullptr, 0, 0, ref);
  }
  auto at = [&](int i, float f, float out[3]) {
    const float* e = &edges[6 * (size_t)i];
    for (int k = 0; k < 3; ++k) out[k] = e[k] + f * (e[3 + k] - e[k]);
  };
  if (wires) {
    const int count = 50 * (n - 1) + 1;
    for (const auto& w : rt.wires) {
      func(ROAD_GEO_BEGIN_GROUP, 0, nullptr, nullptr, 0, 0, ref);
      xyz.resize(3 * (size_t)count);
      for (int j = 0; j + 1 < n; ++j) {
        float a[3], b[3];
        at(j, w.dx, a);
        at(j + 1, w.dx, b);
        for (int k = 0; k <= 50; ++k) {
          const float f = (float)k / 50.0f, m = 2.0f * f - 1.0f;
          float*      v = &xyz[3 * (size_t)(50 * j + k)];
          v[0]          = a[0] * (1.0f - f) + b[0] * f;
          v[1]          = a[1] * (1.0f - f) + b[1] * f + w.dy * (1.0f - w.droop_rat) + w.dy * w.droop_rat * m * m;
          v[2]          = a[2] * (1.0f - f) + b[2] * f;
        }
      }
      func(ROAD_GEO_LINE_STRIP, count, xyz.data(), nullptr, w.lod_near, w.lod_far, ref);
      func(ROAD_GEO_END_GROUP, 0, nullptr, nullptr, 0, 0, ref);
    }
  }
  if (!own) return;
  for (const auto& o : rt.objects) {
    if (o.model_index < 0) continue;
    float D = 0.0f, N = o.offset;
    int   placed = 0;
    auto  place  = [&](const float p[3], float heading) {
      obj_func(p[0], p[1], p[2], (double)heading + (double)o.rotation, o.on_ground, o.model_index, ref, nullptr);
    };
    // The heading at point i: between its legs, or along the walked leg.
    auto at_point = [&](int i, int leg) {
      const Vector2 a = dirs[(size_t)i], b = dirs[(size_t)i + 1];
      const Vector2 other = i == leg ? a : b;
      if (other.dx == 0.0 && other.dy == 0.0) return heading_from_one_dir(dirs[(size_t)leg + 1]);
      return plain_heading(a, b);
    };
    for (int j = 0; j + 1 < n; ++j) {
      float a[3], b[3];
      at(j, o.dx, a);
      at(j + 1, o.dx, b);
      const float L = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
      const float S = D;
      D += L;
      bool stop = false;
      if (o.dist > 0.0f) {
        while (N < S + L) {
          const float f = std::clamp((N - S) / L, 0.0f, 1.0f);
          float       p[3];
          for (int k = 0; k < 3; ++k) p[k] = a[k] * (1.0f - f) + b[k] * f;
          place(p, f == 0.0f ? at_point(j, j) : f == 1.0f ? at_point(j + 1, j) : heading_from_one_dir(dirs[(size_t)j + 1]));
          const float next = N + o.dist;
          if (!(next > N) || ++placed >= 65536) {
            stop = true;
            break;
          }
          N = next;
        }
      } else {
        if (j == 0 && o.offset <= 0.0f) place(a, at_point(j, j));
        const float f = std::clamp(o.offset, 0.0f, 1.0f);
        float       p[3];
        for (int k = 0; k < 3; ++k) p[k] = a[k] * (1.0f - f) + b[k] * f;
        place(p, at_point(j + 1, j));
      }
      if (stop) break;
    }
  }
}

// FNV-1a over the vertices the copying receiver kept and every object.
uint64_t g_obj_hash = 1469598103934665603ull;
void     hash_obj(double x, double y, double z, double r, bool on_ground, int model, void*, void*) {
  const double v[5] = {x, y, z, r, (double)(on_ground ? 1 : 0) + 2.0 * model};
  for (size_t i = 0; i < sizeof v; ++i) g_obj_hash = (g_obj_hash ^ ((const unsigned char*)v)[i]) * 1099511628211ull;
}
uint64_t hash_flat(const DemoRoads& d) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < d.used * sizeof(float); ++i) h = (h ^ ((const unsigned char*)d.flat.data())[i]) * 1099511628211ull;
  return h;
}

void BM_RoadExtrudePlain(benchmark::State& state) {
  DemoRoads&         d = demo_roads();
  std::vector<Vector2> dirs;
  std::vector<float>   edges, xyz, st;
  if (d.tiles.empty()) state.SkipWithError("no demo tile in the app folder");
  auto extrude = [&](bool plain, ObjFunc_f objs) {
    d.used = d.vertices = 0;
    for (xdeg_struct* t : d.tiles)
      for (int layer = 0; layer < 2; ++layer)
        if (plain) {
          if (!t->road_data.final_chains.empty())
            for (const RoadChain_t& c : t->road_data.final_chains[0])
              plain_extrude(c, layer, d.def, copy_geo, objs, &d, dirs, edges, xyz, st);
        } else {
          t->road_data.ExtrudeArea(layer, d.def, 0, 0, copy_geo, objs, &d, nullptr, nullptr);
        }
  };
  g_obj_hash = 1469598103934665603ull;
  extrude(false, hash_obj);
  const uint64_t built = hash_flat(d), built_objs = g_obj_hash;
  g_obj_hash = 1469598103934665603ull;
  extrude(true, hash_obj);
  if (hash_flat(d) != built || g_obj_hash != built_objs) state.SkipWithError("the plain twin's output is not the extrusion's");
  for (auto _ : state) {
    extrude(true, skip_obj);
    benchmark::DoNotOptimize(d.flat.data());
  }
  state.counters["vertices"] = (double)d.vertices;
  state.counters["floats"]   = (double)d.used;
  char label[64];
  std::snprintf(label, sizeof label, "output hash %016llx objects %016llx", (unsigned long long)built,
                (unsigned long long)built_objs);
  state.SetLabel(label);
}
BENCHMARK(BM_RoadExtrudePlain)->Unit(benchmark::kMicrosecond);

void BM_RoadWriteFlat(benchmark::State& state) {
  DemoRoads& d = demo_roads();
  d.used = d.vertices = 0;
  for (xdeg_struct* t : d.tiles)
    for (int layer = 0; layer < 2; ++layer)
      t->road_data.ExtrudeArea(layer, d.def, 0, 0, copy_geo, skip_obj, &d, nullptr, nullptr);
  const size_t       n = d.vertices;
  std::vector<float> flat(5 * n);
  for (auto _ : state) {
    float* out = flat.data();
    for (size_t i = 0; i < n; ++i, out += 5) {
      out[0] = (float)i, out[1] = 1.0f, out[2] = (float)(i >> 1), out[3] = (float)(i & 1), out[4] = (float)i * 0.01f;
    }
    benchmark::DoNotOptimize(flat.data());
  }
  state.counters["vertices"] = (double)n;
}
BENCHMARK(BM_RoadWriteFlat)->Unit(benchmark::kMicrosecond);

}  // namespace
