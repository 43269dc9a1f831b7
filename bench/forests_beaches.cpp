// Forests and beaches: planting the demo area's forests and laying a long
// coastline's beach, each against its plain twin. Reads the app folder the
// build assembled.
//   ExtrudeForests           extrude_forest over every forest polygon of the
//                            first region's six demo tiles (in local metres,
//                            over flat ground), at the forest setting 0.6,
//                            into a counting receiver
//   ForestGridBaseline       the same grid points and layers walked from a
//                            list made beforehand: per candidate the ground
//                            height (return_terrain_y) and 12 vertices with
//                            their texture coordinates written
//   BuildLongBeach           BuildBeach of a 10,000-point coastline with
//                            "lib/beaches/coast.bch" into a counting receiver
//   BeachCornersBaseline     the same coastline's segment quads, then each
//                            tile the same layout places written as its
//                            four corners into one flat array

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_app_dir.h"
#include "core/0_math_utils.h"
#include "core/PolyRasterUtils.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/terrain_query.h"
#include "nav/io_apt_nav.h"
#include "scenery/BeachObj.h"
#include "scenery/DSFLib.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"
#include "scenery/io_dsf.h"

namespace {

std::string library() { return std::string(KAVREL_BENCH_APP_DIR) + "/Resources/default scenery/Tolvik Library/"; }

// The images are not loaded: every name finds a slot.
void any_resolve(const std::string& folder, const std::string& name, std::string& out) { out = folder + name; }
// Nothing is opened or decoded here, so the forest and beach definitions can be read without any
// image work.
int32_t any_load(int32_t, const std::string&) { return 1; }
// Set with terrain_image_io_set before a definition is read and taken off again straight after. It
// has static storage, so the pointer handed over stays valid throughout.
const terrain_image_io any_io{any_resolve, any_load};

// ---------------------------------------------------------------------------
// Forests
// ---------------------------------------------------------------------------

struct Stand {
  // Index into Forests::defs. The order of the file names read in forests() and the numbers its
  // name test gives must stay the same.
  int                   def;  // conifer, broadleaf, scrub
  // From 0 to 1, taken from the low byte of the polygon's parameter.
  float                 density;
  // One ring per winding, in local metres with y at 0. The last point is joined to the first by
  // the code that walks the ring.
  std::vector<Polygon3> rings;
};
struct Forests {
  std::vector<forest_info_struct> defs;
  std::vector<Stand>              stands;
  // Runs parallel to stands: points[k] belongs to stands[k].
  std::vector<std::vector<std::pair<double, double>>> points;  // per stand, its grid points
  // Counted once during the set-up and only reported, so the timed passes do not touch it.
  long                                                trees = 0;
};

// Definition names in the order a tile gives them, indexed by a polygon's type. It has to be
// emptied for each tile, because the indices start again with each file.
std::vector<std::string> g_forest_names;

const DSFCallbacks_t& forest_callbacks() {
  // The entries are matched to the struct's members by position, so an empty lambda must stay in
  // place for each thing ignored. Only the polygon callbacks at the end are the loader's own, and
  // they gather the windings into the DSF_LoadState.
  static const DSFCallbacks_t cb = {
      [](int pass, void* ref) {
        ((DSF_LoadState*)ref)->pass = pass + 1;
        return true;
      },
      [](const char*, void*) {}, [](const char*, void*) {},
      [](const char* name, void* ref) {
        DSF_LoadState* s = (DSF_LoadState*)ref;
        // The file is walked in more than one pass. Names are taken only while pass is 0, so a
        // later pass cannot append them again.
        if (s->pass != 0) return;
        // A result of 0 means that the name starts with the folder; a match further along does not
        // count.
        const bool forest = std::string(name).find("lib/forests/") == 0;
        // Each definition adds one entry to all three lists, forest or not, so that one type
        // number fits them all.
        s->is_forest.push_back(forest);
        s->is_beach.push_back(!forest);  // no facade thinning draws
        g_forest_names.push_back(name);
      },
      [](const char*, void*) {}, [](const char*, const char*, void*) {},
      [](uint32_t, double, double, uint8_t, int, void*) {}, [](int, void*) {}, [](const double*, void*) {},
      [](void*) {}, [](void*) {}, [](uint32_t, const double*, double, void*) {},
      [](uint32_t, uint32_t, uint32_t, const double*, bool, void*) {}, [](const double*, bool, void*) {},
      [](uint32_t, const double*, bool, void*) {}, DSF_BeginPolygon, DSF_BeginPolygonWinding, DSF_AddPolygonPoint,
      DSF_EndPolygonWinding, DSF_EndPolygon};
  return cb;
}

// The ref is the caller's own long. Calls of another kind are ignored and the float arrays are
// never read.
void count_trees(int kind, int, float*, float*, float, float, void* ref) {
  if (kind == 3) ++*(long*)ref;
}

// The grid points extrude_forest walks for one stand, in its order.
std::vector<std::pair<double, double>> grid_points(const forest_info_struct& f, const std::vector<Polygon3>& rings) {
  // Polygon edges go to the rasterizer, which gives the inside spans for each line of constant z.
  // Each span is stepped by x_spacing_m and the lines lie z_spacing_m apart, starting at the
  // lowest z. Both spacings must be above zero or the loops would not advance. With no rings z_min
  // stays above z_max and the list comes back empty.
  std::vector<std::pair<double, double>> out;
  double                                 z_min = 9.9e9, z_max = -9.9e9;
  PolyRasterizer                         r;
  for (const Polygon3& ring : rings) {
    for (size_t j = 0; j < ring.size(); ++j) {
      // The remainder joins the last point to the first, which closes the ring.
      const Point3 &a = ring[j], &b = ring[(j + 1) % ring.size()];
      z_min = std::min(z_min, a.z), z_max = std::max(z_max, a.z);
      // An edge of constant z bounds no span. Its points have already widened z_min and z_max by
      // now.
      if (a.z == b.z) continue;
      // The rasterizer is given each edge with its lower z first, whichever way the ring runs.
      if (a.z < b.z)
        r.masters.push_back({a.x, a.z, b.x, b.z, 0});
      else
        r.masters.push_back({b.x, b.z, a.x, a.z, 0});
    }
  }
  r.SortMasters();
  r.StartScanline(z_min);
  for (double z = z_min; z <= z_max && !(r.unused_master_index == (int)r.masters.size() && r.actives.empty());) {
    // Spans come in whole metres. From 10 to 20 with a spacing of 4 the points are at 10, 14 and
    // 18.
    int x1, x2;
    while (r.GetRange(x1, x2))
      for (double x = x1; x <= x2; x += f.x_spacing_m) out.push_back({x, z});
    z += f.z_spacing_m;
    r.AdvanceScanline(z);
  }
  return out;
}

// Built on the first call and shared by both forest benchmarks, so reading and converting the
// tiles stays outside the timed loops and both work on the same stands.
const Forests& forests() {
  static Forests a = [] {
    Forests out;
    terrain_image_io_set(&any_io);
    for (const char* n : {"conifer", "broadleaf", "scrub"})
      io_read_forest(library() + "forests/" + n + ".for", out.defs.emplace_back());
    terrain_image_io_set(nullptr);
    // The first region's tiles, on the Earth, over flat ground at 100 m.
    set_unit_factors();
    // Units and planet figures come before the polygons' latitudes and longitudes are turned into
    // metres below.
    set_planet_specs(0);
    flat_ground_lay(33, -119, 100.0f, 0);
    const std::string dir = std::string(KAVREL_BENCH_APP_DIR) + "/Custom Scenery/Tolvik Default Demo Area/Earth nav data/";
    for (int lat : {33, 34})
      for (int lon : {-119, -118, -117}) {
        // Latitude 33 and longitude -119 give "+30-120/+33-119.dsf". The folder part is fixed
        // because all six tiles lie in the same ten-degree square.
        char name[32];
        std::snprintf(name, sizeof name, "+30-120/%+03d%+04d.dsf", lat, lon);
        std::FILE* f = std::fopen((dir + name).c_str(), "rb");
        // A missing tile is passed over. If none is found, stands stays empty and ExtrudeForests
        // reports it.
        if (!f) continue;
        std::vector<char> bytes;
        char              buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
        // A fresh state for each tile, so that its polygons and type numbers refer to this tile's
        // names alone.
        DSF_LoadState s{};
        DSF_CleanLoadState(&s);
        g_forest_names.clear();
        // No count goes with the list; the closing 0 ends it.
        const int passes[] = {2, 16, 0};
        if (DSFReadMem(bytes.data(), bytes.data() + bytes.size(), &forest_callbacks(), passes, &s) != 0) continue;
        for (DSF_PolygonInfo& p : s.polygons) {
          const std::string& n   = g_forest_names[(size_t)p.type];
          // Definitions that name none of the three kinds, such as beaches, get -1 and their
          // polygons are dropped.
          const int          def = n.find("conifer") != std::string::npos     ? 0
                                   : n.find("broadleaf") != std::string::npos ? 1
                                   : n.find("scrub") != std::string::npos     ? 2
                                                                              : -1;
          if (def < 0) continue;
          // Only the low byte counts: a parameter of 128 gives 128 / 255, about 0.50, and 255
          // gives 1.
          Stand st{def, (float)((uint16_t)p.param & 0xFF) / 255.0f, {}};
          for (const Polygon3& w : p.windings) {
            Polygon3& ring = st.rings.emplace_back();
            for (const Point3& q : w) {
              double x, y, z;
              // The winding's points hold latitude in x and longitude in y, in the order this call
              // takes them.
              xdob_xyz_with_latlonel(&x, &y, &z, q.x, q.y, 0);
              // The position is rounded to float precision and the height dropped, so the ring
              // lies flat in x and z.
              ring.push_back({(double)(float)x, 0.0, (double)(float)z});
            }
          }
          // This must come before the stand is moved from on the next line, since it reads
          // st.rings.
          out.points.push_back(grid_points(out.defs[(size_t)def], st.rings));
          out.stands.push_back(std::move(st));
        }
      }
    stg.forest_ratio = 0.6f;
    for (const Stand& st : out.stands)
      extrude_forest(out.defs[(size_t)st.def], st.rings, st.density, count_trees, &out.trees);
    return out;
  }();
  return a;
}

void ExtrudeForests(benchmark::State& state) {
  const Forests& a = forests();
  if (a.stands.empty()) state.SkipWithError("no stands: the app folder's demo tiles are missing");
  // The setting is a global, so it is put back to the value the set-up used before timing.
  stg.forest_ratio = 0.6f;
  long candidates  = 0;
  // A candidate is one grid point in one layer: 1,000 points under 3 layers make 3,000. The
  // baseline counts the same way, so the items per second of the two can be compared.
  for (size_t k = 0; k < a.stands.size(); ++k)
    candidates += (long)a.points[k].size() * (long)a.defs[(size_t)a.stands[k].def].layers.size();
  for (auto _ : state) {
    long trees = 0;
    for (const Stand& st : a.stands) extrude_forest(a.defs[(size_t)st.def], st.rings, st.density, count_trees, &trees);
    benchmark::DoNotOptimize(trees);
  }
  state.counters["stands"]     = (double)a.stands.size();
  state.counters["candidates"] = (double)candidates;
  state.counters["trees"]      = (double)a.trees;
  state.SetItemsProcessed(state.iterations() * candidates);
}
BENCHMARK(ExtrudeForests)->Unit(benchmark::kMillisecond);

void ForestGridBaseline(benchmark::State& state) {
  const Forests& a = forests();
  long           candidates = 0;
  // Room for one tree: three quads of four vertices, with three position floats and two texture
  // floats each. Every candidate overwrites it.
  float          xyz[36], st[24];
  for (auto _ : state) {
    candidates = 0;
    for (size_t k = 0; k < a.stands.size(); ++k) {
      const forest_info_struct& f = a.defs[(size_t)a.stands[k].def];
      for (const auto& [x, z] : a.points[k])
        for (const tree_layer_struct& l : f.layers) {
          // One tree of the layer's first kind, 10 m tall, on the ground.
          const tree_info_struct& t = l.trees[0];
          const float             g = return_terrain_y((float)x, (float)z, TERRAIN_SLOT_SCENERY);
          // With t.a at 0.6 and t.sc at 0.5 a quad is 6 m wide and reaches 3 m to each side of the
          // point.
          const float             w = 10.0f * t.a, lw = w * t.sc, rw = w - lw;
          // Three upright quads through the same point, turned roughly 120 degrees from one
          // another by fixed factors, so no sine or cosine is computed per tree.
          for (int q = 0; q < 3; ++q) {
            const float c = q == 0 ? 1.0f : -0.5f, s = q == 0 ? 0.0f : (q == 1 ? 0.8f : -0.8f);
            const float lx = (float)x - c * lw, lz = (float)z - s * lw, rx = (float)x + c * rw, rz = (float)z + s * rw;
            // Bottom and top of one side, then top and bottom of the other. The texture
            // coordinates below follow the same order.
            const float v[12] = {lx, g, lz, lx, g + 10.0f, lz, rx, g + 10.0f, rz, rx, g, rz};
            const float u[8]  = {t.s1, t.t1, t.s1, t.t2, t.s2, t.t2, t.s2, t.t1};
            for (int i = 0; i < 12; ++i) xyz[12 * q + i] = v[i];
            for (int i = 0; i < 8; ++i) st[8 * q + i] = u[i];
          }
          // Without this the compiler could drop the writes of every tree but the last, as they
          // all go to the same arrays.
          benchmark::DoNotOptimize(xyz);
          benchmark::DoNotOptimize(st);
          ++candidates;
        }
    }
    benchmark::ClobberMemory();
  }
  state.counters["candidates"] = (double)candidates;
  state.SetItemsProcessed(state.iterations() * candidates);
}
BENCHMARK(ForestGridBaseline)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// A long beach
// ---------------------------------------------------------------------------

constexpr int kCoastPoints = 10000;

// The three lists run parallel, one entry per point. A segment takes the code of its first point.
struct Coast {
  BeachDef_t           def;
  Polygon3             pts, normals;
  std::vector<int32_t> codes;
};

// A winding shore, a point every 15 m (150 km), its codes in runs of 20 to
// 200 points (sand mostly, rock and gravel between).
const Coast& coast() {
  static Coast c = [] {
    Coast out;
    terrain_image_io_set(&any_io);
    LoadBeachDef((library() + "beaches/coast.bch").c_str(), out.def);
    terrain_image_io_set(nullptr);
    int code = 0, left = 0;
    for (int i = 0; i < kCoastPoints; ++i) {
      const double s = i * 15.0;
      // A wide swing of 400 m with a ripple of 60 m on it. As x always grows by 15 m, no two
      // points coincide and no segment has zero length.
      out.pts.push_back({s, 0.0, 400.0 * std::sin(s / 3000.0) + 60.0 * std::sin(s / 170.0)});
      out.normals.push_back({0.0, 1.0, 0.0});
      // The starting point is not counted in left, so a run is one point longer than the number
      // set below. At i = 0 left becomes 20 and points 0 to 20 share the code. The next start, i =
      // 21, draws code 0 again and simply lengthens the run; the code first changes at i = 99, to
      // 1.
      if (left-- <= 0) {
        code = (i * 7 / 13) % 5 < 3 ? 0 : (i % 2 ? 1 : 2);
        left = 20 + (i * 37) % 180;
      }
      out.codes.push_back(code);
    }
    return out;
  }();
  return c;
}

void count_quads(int kind, int, float*, float*, float, float, void* ref) {
  if (kind == 3) ++*(long*)ref;
}

void BuildLongBeach(benchmark::State& state) {
  // The object behind coast() is not itself const, so casting the const away for BuildBeach's
  // arguments is well defined.
  Coast& c = const_cast<Coast&>(coast());
  if (c.def.tiles.empty()) state.SkipWithError("no beach definition: the app folder's kit is missing");
  long quads = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter shows the quads of one beach and not the sum over all
    // passes.
    quads = 0;
    BuildBeach(c.def, c.pts, c.normals, c.codes, false, count_quads, &quads);
    benchmark::DoNotOptimize(quads);
  }
  state.counters["quads"] = (double)quads;
  state.SetItemsProcessed(state.iterations() * kCoastPoints);
}
BENCHMARK(BuildLongBeach)->Unit(benchmark::kMillisecond);

void BeachCornersBaseline(benchmark::State& state) {
  const Coast&       c = coast();
  const int          n = (int)c.pts.size(), segs = n - 1;
  // Twelve floats per segment: a land point and a sea point at its start, then the same at its
  // end. The vectors live outside the timed loop, so later passes reuse their memory.
  std::vector<float> quads((size_t)segs * 12), corners;
  std::vector<float> lens;
  long               tiles = 0;
  for (auto _ : state) {
    // The segment quads: the bisector crossed with the normal, the code's
    // distances either side.
    for (int i = 0; i < segs; ++i) {
      // A point shared by two segments is worked out for each of them, because the distances come
      // from the segment's code and differ where the code changes.
      for (int e = 0; e < 2; ++e) {
        const int    p  = i + e;
        // The direction at a point runs from its previous to its next neighbour. At the two ends
        // of the coast the missing neighbour is replaced by the point itself.
        const Point3 a  = c.pts[(size_t)std::max(p - 1, 0)], b = c.pts[(size_t)std::min(p + 1, n - 1)];
        double       dx = b.x - a.x, dz = b.z - a.z;
        const double l  = std::hypot(dx, dz);
        dx /= l, dz /= l;
        const float land = c.def.tile_landside.at(c.codes[(size_t)i]), sea = c.def.tile_seaside.at(c.codes[(size_t)i]);
        const Point3& q = c.pts[(size_t)p];
        float*        o = &quads[(size_t)i * 12 + (e ? 6 : 0)];
        // Land lies at (-dz, dx) from the shore and sea at (dz, -dx). For a shore running along
        // +x, land is at greater z and sea at smaller z.
        const float   v[6] = {(float)(q.x - dz * land), (float)q.y, (float)(q.z + dx * land),
                              (float)(q.x + dz * sea),  (float)q.y, (float)(q.z - dx * sea)};
        for (int k = 0; k < 6; ++k) o[k] = v[k];
      }
    }
    // Runs, their tile counts as the builder rounds them, each tile's four
    // corners found by a cursor along the run.
    corners.clear();
    tiles = 0;
    for (int start = 0; start < segs;) {
      int stop = start + 1;
      while (stop < segs && c.codes[(size_t)stop] == c.codes[(size_t)start]) ++stop;
      // Indexed from the start of the run, hence k - start throughout.
      lens.assign((size_t)(stop - start), 0.0f);
      double total = 0;
      // The total adds up the lengths after rounding to float, the same values the cursor adds
      // below, so the two agree at the end of the run.
      for (int k = start; k < stop; ++k)
        total += lens[(size_t)(k - start)] = (float)std::hypot(c.pts[(size_t)k + 1].x - c.pts[(size_t)k].x,
                                                               c.pts[(size_t)k + 1].z - c.pts[(size_t)k].z);
      // Rounded to the nearest whole tile: 1,000 m at a width of 48 m is 20.8, so 21 tiles of
      // about 47.6 m. At least one is laid, which also keeps the division by count valid.
      const int count = std::max(1, (int)(total / c.def.tile_widths.at(c.codes[(size_t)start]) + 0.5));
      // The cursor only moves forward, since d grows with t, so a run is walked once. It stops at
      // the run's last segment, so rounding cannot carry it into the next run.
      int       seg = start;
      double    at  = 0;  // run length up to seg's start
      float     prev[6], cur[6];
      for (int t = 0; t <= count; ++t) {
        const double d = total * t / count;
        while (seg < stop - 1 && at + lens[(size_t)(seg - start)] < d) at += lens[(size_t)(seg - start)], ++seg;
        // The share of the segment already passed: with at = 30, a length of 15 and d = 36 it is
        // 0.4.
        const float  f = (float)((d - at) / lens[(size_t)(seg - start)]);
        const float* q = &quads[(size_t)seg * 12];
        for (int k = 0; k < 6; ++k) cur[k] = q[k] + (q[6 + k] - q[k]) * f;
        // The tile ending here: its four corners, land and sea at each end.
        if (t > 0) corners.insert(corners.end(), prev, prev + 6), corners.insert(corners.end(), cur, cur + 6);
        // The end of this tile is the start of the next, so neighbours share their corners
        // exactly. At t = 0 there is no tile yet and only this copy is made.
        for (int k = 0; k < 6; ++k) prev[k] = cur[k];
      }
      tiles += count;
      start = stop;
    }
    benchmark::DoNotOptimize(corners.data());
    benchmark::ClobberMemory();
  }
  state.counters["tiles"] = (double)tiles;
  state.SetItemsProcessed(state.iterations() * kCoastPoints);
}
BENCHMARK(BeachCornersBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
