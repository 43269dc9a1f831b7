// The ENV tile reader on the app folder's sample tile (+36-118), each
// against the plainest code that gives the same information:
//   TileLoad        the whole load: header, grid (30,351 records decoded,
//                   converted, edges snapped), unfolding, water codes,
//                   normals, sections, objects, roads and power lines,
//                   textures and transitions, layers with their patches and
//                   display lists, height patches, the legacy network and
//                   the bucketing; textures warm (loaded before), the tile
//                   emptied between runs outside the timing
//   TilePlain       the file walked once: every record decoded and
//                   converted with xdob_xyz_with_latlonel, then two
//                   triangles per quad written into a flat array (position,
//                   normal from the neighbours, colour coordinates): the
//                   target is TileLoad <= 4 x this
//   GridPlain       the records alone decoded and converted into a flat
//                   array (what the grid steps cost at least)
//   RoadLookup      find_local_y along a 100 km road across the tile, one
//                   point each 10 m, the cell cache carried from point to
//                   point
//   RoadBarycentric the same points' heights from their triangles, found
//                   beforehand: it skips locating the points, so it is a
//                   floor (RoadLookup was first held to 2 x this), not
//                   equal work
//   RoadLocatePlain the same points, the cell carried, through the plainest
//                   code that does the lookup's work: the carried cell's
//                   two triangles by three edge signs each, else the 3 x 3
//                   cells round it, else every cell; the height from the
//                   triangle found, the NaN check; answers checked against
//                   the lookup's before timing: the equal-work baseline,
//                   the target is RoadLookup <= 2 x this

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_app_dir.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/mem_map.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "scenery/io_env.h"
#include "scenery/io_locate.h"
#include "scenery/io_scn.h"
#include "shell/hl_xdl.h"

namespace {

struct Sample {
  std::string                 path, package;
  std::unique_ptr<TolvMappedFile> file;
  bool                        ok = false;
};

Sample& sample() {
  static Sample s = [] {
    Sample r;
    set_unit_factors();
    set_planet_specs(0);
    env.planet  = 0;
    env.lat_sou = 35;
    env.lon_wes = -119;
    stg.flat_airports = 0;
    std::string app = KAVREL_BENCH_APP_DIR;
    if (!app.empty() && app.back() != '/') app += '/';
    set_resource_paths(app.c_str());
    DSF_ScanSceneryFolder();  // the library holds the legacy network and objects
    r.package           = app + "Custom Scenery:Tolvik ENV Sample:";
    r.path              = ENV_tile_path(36, -118, r.package);
    unsigned char* data = nullptr;
    r.file              = std::make_unique<TolvMappedFile>(SYS_map_path(r.path.c_str()).c_str(), &data);
    r.ok                = data != nullptr && ENV_read_mapped(r.file.get(), 36, 0, -118, 0, r.path, r.package) == 1;
    return r;
  }();
  return s;
}

// A digest of what a load leaves in the tile: every layer's fields, its
// display lists' vertex records and indices (still in memory: the region
// finish uploads them), the patches' spheres and index runs, the height
// patches' triangles and the placed objects. Items of a bucket index are
// summed, not chained: the index keeps no order among its cells.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void     bytes(const void* p, size_t n) {
    const unsigned char* b = (const unsigned char*)p;
    for (size_t k = 0; k < n; ++k) h = (h ^ b[k]) * 1099511628211ull;
  }
  template <class T>
  void put(const T& v) {
    bytes(&v, sizeof v);
  }
};

uint64_t tile_digest(const xdeg_struct& d) {
  Digest out;
  for (const xlay_struct& l : d.tex_layers) {
    out.put(l.plane_tex_ref), out.put(l.plane_bor_ref), out.put(l.alpha_blnd_mode), out.put(l.poly_offset);
    out.put(l.project_texes), out.put(l.has_border_mask);
    if (l.dl_group && l.dl_group->geo_buffer) out.bytes(l.dl_group->geo_buffer->data(), l.dl_group->geo_buffer->size());
    if (l.dl_group && l.dl_group->ind_buffer) out.bytes(l.dl_group->ind_buffer->data(), l.dl_group->ind_buffer->size());
    uint64_t patches = 0, objects = 0;
    for (const auto& level : l.scene_buckets.mItems)
      for (const auto& cell : level)
        for (const scene_patch_struct* p : cell.second) {
          Digest one;
          one.put(cell.first), one.put(p->center_x), one.put(p->center_y), one.put(p->center_z), one.put(p->radius);
          if (p->patch_DL) one.put(p->patch_DL->geo_substart), one.put(p->patch_DL->tri_count);
          patches += one.h;
        }
    for (const auto& level : l.objct_buckets.mItems)
      for (const auto& cell : level)
        for (const scene_objct_struct* o : cell.second) {
          Digest one;
          one.put(cell.first), one.put(*o);
          objects += one.h;
        }
    out.put(patches), out.put(objects);
  }
  uint64_t tests = 0;
  for (const auto& level : d.ytest_buckets.mItems)
    for (const auto& cell : level)
      for (const ytest_patch_struct* p : cell.second) {
        Digest one;
        one.put(cell.first), one.put(p->patch_surface);
        one.put(p->min_x), one.put(p->min_y), one.put(p->min_z), one.put(p->max_x), one.put(p->max_y), one.put(p->max_z);
        for (const ytest_pol_struct& pol : p->ytest_pol) one.bytes(pol.geo.data(), pol.geo.size() * sizeof(d3_struct));
        tests += one.h;
      }
  out.put(tests);
  return out.h;
}

void BM_EnvTileLoad(benchmark::State& state) {
  Sample& s = sample();
  if (!s.ok) return state.SkipWithError("no sample tile in the app folder");
  for (auto _ : state) {
    state.PauseTiming();
    clear_degree(&xdeg[0][0]);
    handle_edge(0, 0, nullptr, nullptr, 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ENV_read_mapped(s.file.get(), 36, 0, -118, 0, s.path, s.package));
  }
  state.SetItemsProcessed(state.iterations() * 151 * 201);
  // Equal before and after a change that should not change the tile.
  char label[32];
  std::snprintf(label, sizeof label, "digest %016llx", (unsigned long long)tile_digest(xdeg[0][0]));
  state.SetLabel(label);
}
BENCHMARK(BM_EnvTileLoad)->Unit(benchmark::kMillisecond);

void BM_EnvTilePlain(benchmark::State& state) {
  Sample& s = sample();
  if (!s.ok) return state.SkipWithError("no sample tile in the app folder");
  constexpr int I = 151, J = 201;
  std::vector<float> xyz(I * J * 3);
  // Two triangles per quad, three vertices each of position, normal and
  // (s, t): 8 floats.
  std::vector<float> tris((size_t)150 * 200 * 6 * 8);
  for (auto _ : state) {
    const unsigned char* b = s.file->begin() + ENV_HEADER_BYTES;
    for (int j = 0; j < J; ++j)
      for (int i = 0; i < I; ++i, b += ENV_VERTEX_BYTES) {
        int32_t code;
        std::memcpy(&code, b, 4);
        if (code < 0) code += 10000;
        const double lat = 36 + (double)(code / 10000) / 9999, lon = -118 + (double)(code % 10000) / 9999;
        double       x, y, z;
        xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, b[4] * 256 + b[5] - 10000);
        float* p = &xyz[(size_t)(i * J + j) * 3];
        p[0] = (float)x, p[1] = (float)y, p[2] = (float)z;
      }
    auto at = [&](int i, int j) { return &xyz[(size_t)(i * J + j) * 3]; };
    float* o = tris.data();
    auto put = [&](int i, int j, float s_, float t_) {
      const float *P = at(i, j), *E = at(std::min(i + 1, I - 1), j), *W = at(std::max(i - 1, 0), j);
      const float *N = at(i, std::min(j + 1, J - 1)), *S = at(i, std::max(j - 1, 0));
      const float ux = E[0] - W[0], uy = E[1] - W[1], uz = E[2] - W[2];
      const float vx = N[0] - S[0], vy = N[1] - S[1], vz = N[2] - S[2];
      float       n[3] = {uy * vz - vy * uz, vx * uz - ux * vz, ux * vy - vx * uy};
      const float l    = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      *o++ = P[0], *o++ = P[1], *o++ = P[2];
      *o++ = n[0] / l, *o++ = n[1] / l, *o++ = n[2] / l;
      *o++ = s_, *o++ = t_;
    };
    for (int i = 0; i < I - 1; ++i)
      for (int j = 0; j < J - 1; ++j) {
        put(i, j, (float)i, 0), put(i, j + 1, (float)i, 1), put(i + 1, j + 1, (float)i + 1, 1);
        put(i, j, (float)i, 0), put(i + 1, j + 1, (float)i + 1, 1), put(i + 1, j, (float)i + 1, 0);
      }
    benchmark::DoNotOptimize(tris.data());
  }
  state.SetItemsProcessed(state.iterations() * 151 * 201);
}
BENCHMARK(BM_EnvTilePlain)->Unit(benchmark::kMillisecond);

void BM_EnvGridPlain(benchmark::State& state) {
  Sample& s = sample();
  if (!s.ok) return state.SkipWithError("no sample tile in the app folder");
  std::vector<float>    xyz(151 * 201 * 3);
  std::vector<uint16_t> land(151 * 201);
  std::vector<uint8_t>  body(151 * 201);
  const unsigned char*  b = s.file->begin() + ENV_HEADER_BYTES;
  for (auto _ : state) {
    for (int k = 0; k < 151 * 201; ++k, b += ENV_VERTEX_BYTES) {
      int32_t code, tex;
      std::memcpy(&code, b, 4);
      std::memcpy(&tex, b + 6, 4);
      if (code < 0) code += 10000;
      const double lat = 36 + (double)(code / 10000) / 9999, lon = -118 + (double)(code % 10000) / 9999;
      const double ele = b[4] * 256 + b[5] - 10000;
      land[k]          = (uint16_t)(tex % 100000);
      body[k]          = land[k] >= 1000 ? 0 : (uint8_t)(tex / 1000000);
      double x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, ele);
      xyz[3 * k] = (float)x, xyz[3 * k + 1] = (float)y, xyz[3 * k + 2] = (float)z;
    }
    b = s.file->begin() + ENV_HEADER_BYTES;
    benchmark::DoNotOptimize(xyz.data());
    benchmark::DoNotOptimize(land.data());
    benchmark::DoNotOptimize(body.data());
  }
  state.SetItemsProcessed(state.iterations() * 151 * 201);
}
BENCHMARK(BM_EnvGridPlain)->Unit(benchmark::kMillisecond);

// The road: 100 km from near the tile's south-west corner towards its
// north-east, bending gently, a point each 10 m.
struct Road {
  std::vector<float> x, z;
  std::vector<int>   cell_i, cell_j, second;  // the triangle of each point
};

Road& road() {
  static Road r = [] {
    Road  o;
    Sample& s = sample();
    if (!s.ok) return o;
    const float x0 = plane_xyz7[5][5][0], z0 = plane_xyz7[5][5][2];
    const float x1 = plane_xyz7[145][195][0], z1 = plane_xyz7[145][195][2];
    const float len = std::hypot(x1 - x0, z1 - z0);
    for (int k = 0; k < 10000; ++k) {
      const float t = k * 10.0f / len;
      o.x.push_back(x0 + (x1 - x0) * t + 2000.0f * std::sin(t * 6.0f));
      o.z.push_back(z0 + (z1 - z0) * t);
    }
    // Each point's triangle, by the lookup itself from a cold cache.
    for (size_t k = 0; k < o.x.size(); ++k) {
      int i = 0, j = 0;
      find_local_y(o.x[k], o.z[k], i, j);
      // Beyond the diagonal P[i][j+1] -> P[i+1][j] (its right side is the
      // first triangle's): the second triangle.
      const float* e = plane_xyz7[i][j + 1];
      const float* f = plane_xyz7[i + 1][j];
      const double side = ((double)o.x[k] - e[0]) * (f[2] - e[2]) - ((double)o.z[k] - e[2]) * (f[0] - e[0]);
      o.cell_i.push_back(i), o.cell_j.push_back(j), o.second.push_back(side > 0);
    }
    return o;
  }();
  return r;
}

void BM_EnvRoadLookup(benchmark::State& state) {
  Road& r = road();
  if (r.x.empty()) return state.SkipWithError("no sample tile in the app folder");
  const uint64_t before = find_local_y_edge_tests;
  for (auto _ : state) {
    int   i = 0, j = 0;
    float sum = 0;
    for (size_t k = 0; k < r.x.size(); ++k) sum += find_local_y(r.x[k], r.z[k], i, j);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)r.x.size());
  state.counters["edge_tests"] = (double)(find_local_y_edge_tests - before) / ((double)state.iterations() * r.x.size());
}
BENCHMARK(BM_EnvRoadLookup)->Unit(benchmark::kMicrosecond);

void BM_EnvRoadBarycentric(benchmark::State& state) {
  Road& r = road();
  if (r.x.empty()) return state.SkipWithError("no sample tile in the app folder");
  for (auto _ : state) {
    float sum = 0;
    for (size_t k = 0; k < r.x.size(); ++k) {
      const int    i = r.cell_i[k], j = r.cell_j[k];
      const float* K = r.second[k] ? plane_xyz7[i + 1][j + 1] : plane_xyz7[i][j];
      const float* L = r.second[k] ? plane_xyz7[i][j + 1] : plane_xyz7[i + 1][j];
      const float* M = r.second[k] ? plane_xyz7[i + 1][j] : plane_xyz7[i][j + 1];
      const double ux = L[0] - K[0], uz = L[2] - K[2], vx = M[0] - K[0], vz = M[2] - K[2];
      const double det = ux * vz - vx * uz;
      const double dx = r.x[k] - K[0], dz = r.z[k] - K[2];
      const double p = (dx * vz - dz * vx) / det, q = (ux * dz - uz * dx) / det;
      sum += (float)(K[1] + p * (L[1] - K[1]) + q * (M[1] - K[1]));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)r.x.size());
}
BENCHMARK(BM_EnvRoadBarycentric)->Unit(benchmark::kMicrosecond);

// The point right of or on the edge e -> f: the grid's triangles run
// clockwise seen from above, so a point inside passes all three edges.
bool right_of(const float* e, const float* f, float x, float z) {
  return ((double)x - e[0]) * (f[2] - e[2]) - ((double)z - e[2]) * (f[0] - e[0]) <= 0.0;
}

// 1 the cell's first triangle holds the point, 2 its second, 0 neither.
int plain_triangle(int i, int j, float x, float z) {
  const float *a = plane_xyz7[i][j], *b = plane_xyz7[i][j + 1];
  const float *c = plane_xyz7[i + 1][j], *d = plane_xyz7[i + 1][j + 1];
  if (right_of(a, b, x, z) && right_of(b, c, x, z) && right_of(c, a, x, z)) return 1;
  if (right_of(b, d, x, z) && right_of(d, c, x, z) && right_of(c, b, x, z)) return 2;
  return 0;
}

// The height at (x, z), the cell carried in ci, cj (points inside the grid).
float plain_lookup(float x, float z, int& ci, int& cj) {
  const int imax = ENV_GRID_I - 1, jmax = ENV_GRID_J - 1;  // cells per side
  int       tri = plain_triangle(ci, cj, x, z);
  for (int i = std::max(ci - 1, 0); i <= std::min(ci + 1, imax - 1) && !tri; ++i)
    for (int j = std::max(cj - 1, 0); j <= std::min(cj + 1, jmax - 1) && !tri; ++j)
      if ((tri = plain_triangle(i, j, x, z))) ci = i, cj = j;
  for (int i = 0; i < imax && !tri; ++i)
    for (int j = 0; j < jmax && !tri; ++j)
      if ((tri = plain_triangle(i, j, x, z))) ci = i, cj = j;
  const int    i = ci, j = cj;
  const bool   second = tri == 2;
  const float* K = second ? plane_xyz7[i + 1][j + 1] : plane_xyz7[i][j];
  const float* L = second ? plane_xyz7[i][j + 1] : plane_xyz7[i + 1][j];
  const float* M = second ? plane_xyz7[i + 1][j] : plane_xyz7[i][j + 1];
  const double ux = L[0] - K[0], uz = L[2] - K[2], vx = M[0] - K[0], vz = M[2] - K[2];
  const double det = ux * vz - vx * uz;
  const double dx = x - K[0], dz = z - K[2];
  const double p = (dx * vz - dz * vx) / det, q = (ux * dz - uz * dx) / det;
  const float  y = (float)(K[1] + p * (L[1] - K[1]) + q * (M[1] - K[1]));
  if (check_nan(y)) std::abort();
  return y;
}

void BM_EnvRoadLocatePlain(benchmark::State& state) {
  Road& r = road();
  if (r.x.empty()) return state.SkipWithError("no sample tile in the app folder");
  {
    int i = 0, j = 0, pi = 0, pj = 0;
    for (size_t k = 0; k < r.x.size(); ++k)
      if (std::fabs(plain_lookup(r.x[k], r.z[k], pi, pj) - find_local_y(r.x[k], r.z[k], i, j)) > 0.001f)
        return state.SkipWithError("the plain lookup's heights differ from find_local_y's");
  }
  for (auto _ : state) {
    int   i = 0, j = 0;
    float sum = 0;
    for (size_t k = 0; k < r.x.size(); ++k) sum += plain_lookup(r.x[k], r.z[k], i, j);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)r.x.size());
}
BENCHMARK(BM_EnvRoadLocatePlain)->Unit(benchmark::kMicrosecond);

}  // namespace
