// The demo area's tiles: what the generator wrote into the app folder read
// back with the program's DSF parser and compared with the generator's own
// model, seams, properties, byte identity, and the height field's features.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DSFEmptyCallbacks.h"
#include "DSFWriter.h"
#include "core/hl_types.h"
#include "demo_region.h"
#include "scenery/DSFLib.h"
#include "support/test_support.h"
#include "nav/ksbd.h"

namespace {

// Everything the parser hands out, as it comes.
struct Recorded {
  std::map<std::string, std::string> props;
  std::vector<std::string>           terrain;
  struct Patch {
    uint32_t terrain;
    double   near_m, far_m;
    int      flags, depth;
    std::vector<std::vector<double>> prims;  // vertices of each primitive, flattened
    std::vector<int>                 types;
  };
  std::vector<Patch> patches;
  int                objects = 0;
};

Recorded* rec(void* r) { return static_cast<Recorded*>(r); }

DSFCallbacks_t recording_callbacks() {
  DSFCallbacks_t cb     = DSF_EmptyCallbacks();
  cb.AcceptTerrainDef_f = [](const char* n, void* r) { rec(r)->terrain.push_back(n); };
  cb.AcceptProperty_f   = [](const char* p, const char* v, void* r) { rec(r)->props[p] = v; };
  cb.BeginPatch_f       = [](uint32_t t, double n, double f, uint8_t fl, int d, void* r) {
    rec(r)->patches.push_back({t, n, f, fl, d, {}, {}});
  };
  cb.BeginPrimitive_f = [](int type, void* r) {
    rec(r)->patches.back().prims.emplace_back();
    rec(r)->patches.back().types.push_back(type);
  };
  cb.AddPatchVertex_f = [](const double* c, void* r) {
    Recorded::Patch& p = rec(r)->patches.back();
    p.prims.back().insert(p.prims.back().end(), c, c + p.depth);
  };
  cb.AddObject_f = [](uint32_t, const double*, double, void* r) { ++rec(r)->objects; };
  return cb;
}

class DemoRegion : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    app_ = test_app_folder();
    if (app_.empty()) return;
    world_ = demo::default_world();
    std::string error;
    ok_ = demo::load_airports(app_, world_, &error);
    test_reset_records();  // the airport read filled the navigation records
  }
  void SetUp() override {
    if (app_.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
    ASSERT_TRUE(ok_) << "the generated airport files did not read";
  }
  static std::string tile_bytes(int lat, int lon) { return test_read_file(app_ + demo::tile_path(lat, lon)); }
  static Recorded    parse(const std::string& bytes) {
    Recorded             r;
    const DSFCallbacks_t cb = recording_callbacks();
    EXPECT_EQ(DSFReadMem(bytes.data(), bytes.data() + bytes.size(), &cb, nullptr, &r), 0);
    return r;
  }

  static std::string app_;
  static demo::World world_;
  static bool        ok_;
};
std::string DemoRegion::app_;
demo::World DemoRegion::world_;
bool        DemoRegion::ok_ = false;

TEST_F(DemoRegion, TileReadsBackAsTheGeneratorsModel) {
  const int lat = 34, lon = -118;  // KSBD's tile
  demo::Mesh m;
  demo::build_mesh(world_, lat, lon, m);
  const std::string bytes = tile_bytes(lat, lon);
  ASSERT_FALSE(bytes.empty());
  const Recorded r = parse(bytes);

  EXPECT_EQ(r.props.at("sim/west"), "-118");
  EXPECT_EQ(r.props.at("sim/east"), "-117");
  EXPECT_EQ(r.props.at("sim/south"), "34");
  EXPECT_EQ(r.props.at("sim/north"), "35");
  EXPECT_EQ(r.props.at("sim/creation_agent"), "Tolvik Scenery Creator 0.9");
  EXPECT_EQ(r.props.at("sim/require_object"), "1/" + std::to_string(demo::required_objects()));
  std::vector<demo::Placement> placements;
  demo::place_objects(world_, lat, lon, placements);
  EXPECT_EQ(r.objects, (int)placements.size());

  // Every triangle of the model comes back once, corner by corner within
  // half a position step and half an elevation step.
  // Positions by their 16-bit steps from the tile's corner.
  auto steps = [&](double lo, double la) { return std::make_pair(std::lround((lo - lon) * 65535.0), std::lround((la - lat) * 65535.0)); };
  std::map<std::pair<long, long>, double> model;  // steps -> elevation
  for (size_t i = 0; i < m.v.size(); i += 5) model[steps(m.v[i], m.v[i + 1])] = m.v[i + 2];
  size_t base_tris = 0, border_tris = 0, misses = 0;
  double worst_ele = 0;
  std::set<int> depths;
  for (const Recorded::Patch& p : r.patches) {
    EXPECT_EQ(p.near_m, 0.0);
    EXPECT_EQ(p.far_m, -1.0);
    ASSERT_TRUE(p.flags == 1 || p.flags == 2) << p.flags;
    const std::string& def = r.terrain.at(p.terrain);
    const bool water = def == "terrain_Water";
    if (water) EXPECT_EQ(p.flags, 1);
    // Depth: 5 for projected layers, 7 with texture coordinates, one more
    // for the border's alpha, 9 + 1 for a border over coordinates.
    EXPECT_TRUE(p.flags == 1 ? (p.depth == 5 || p.depth == 7) : (p.depth == 8 || p.depth == 10)) << p.depth;
    depths.insert(p.depth);
    for (size_t k = 0; k < p.prims.size(); ++k) {
      EXPECT_EQ(p.types[k], 0);
      const std::vector<double>& v = p.prims[k];
      ASSERT_EQ(v.size() % (size_t)(3 * p.depth), 0u);
      (p.flags == 1 ? base_tris : border_tris) += v.size() / (size_t)(3 * p.depth);
      for (size_t q = 0; q < v.size(); q += (size_t)p.depth) {
        EXPECT_GE(v[q], lon);
        EXPECT_LE(v[q], lon + 1);
        // Positions were snapped to the plane's steps: they decode to the
        // same value up to rounding.
        auto it = model.find(steps(v[q], v[q + 1]));
        if (it == model.end()) {
          ++misses;
          continue;
        }
        worst_ele = std::max(worst_ele, std::fabs(it->second - v[q + 2]));
        const double n2 = v[q + 3] * v[q + 3] + v[q + 4] * v[q + 4];
        EXPECT_LE(n2, 1.0 + 1e-3);
        if (p.flags == 2) EXPECT_TRUE(v[q + p.depth - 1] == 0.0 || v[q + p.depth - 1] == 1.0);
      }
    }
  }
  EXPECT_EQ(misses, 0u);
  EXPECT_LE(worst_ele, 0.025 + 1e-6);  // half of a 0.05 m step at most
  size_t model_borders = 0;
  for (int16_t b : m.border) model_borders += b >= 0;
  EXPECT_EQ(base_tris, m.tri.size() / 3);
  EXPECT_EQ(border_tris, model_borders);
  EXPECT_GT(border_tris, 0u);
  EXPECT_TRUE(depths.count(5) && depths.count(8));
  // About 200,000 triangles a tile; KSBD's is finer within 10 km, and
  // round the real airports' flattened ground on its slopes (about 470,000
  // with the basin's forty-odd fields).
  EXPECT_GT(base_tris, 150000u);
  EXPECT_LT(base_tris, 500000u);

  // The elevation steps of every pool stay at or under 0.05 m (the facade
  // footprints' pools hold positions only).
  DSFW_Tile t;
  ASSERT_TRUE(DSFW_Import(bytes, t));
  for (const DSFW_Pool& p : t.pools) {
    ASSERT_GE(p.opts.size(), 2u);
    if (p.planes >= 5) EXPECT_LE(p.opts[2].scale / 65535.0, 0.05) << p.opts[2].scale;
    EXPECT_EQ(p.opts[0].offset, (float)lon);
    EXPECT_EQ(p.opts[1].offset, (float)lat);
    EXPECT_EQ(p.opts[0].scale, 1.0f);
    EXPECT_EQ(p.opts[1].scale, 1.0f);
  }
  // Write, read, write: the same bytes.
  EXPECT_EQ(DSFW_Write(t), bytes);
}

// A tile built here is byte for byte the one the build wrote, and the two
// tiles of a seam share its vertices exactly.
TEST_F(DemoRegion, TilesAreRepeatableAndShareTheirSeams) {
  demo::Mesh a, b;
  demo::build_mesh(world_, 33, -117, a);
  demo::build_mesh(world_, 33, -116, b);  // east of a
  DSFW_Tile ta;
  demo::build_tile(world_, a, ta);
  EXPECT_EQ(DSFW_Write(ta), tile_bytes(33, -117));

  auto edge = [](const demo::Mesh& m, double lon) {
    std::map<double, double> e;  // latitude -> elevation
    for (size_t i = 0; i < m.v.size(); i += 5)
      if (m.v[i] == lon) e[m.v[i + 1]] = m.v[i + 2];
    return e;
  };
  const auto ea = edge(a, -116.0), eb = edge(b, -116.0);
  ASSERT_GT(ea.size(), 200u);
  EXPECT_EQ(ea, eb);
  // Corners decode exactly onto the tile's edges.
  EXPECT_GT(edge(a, -117.0).size(), 200u);
  EXPECT_EQ(ea.begin()->first, 33.0);
  EXPECT_EQ(ea.rbegin()->first, 34.0);

  // Along the south-north seam of two rows as well.
  demo::Mesh c;
  demo::build_mesh(world_, 34, -117, c);
  auto row = [](const demo::Mesh& m, double lat) {
    std::map<double, double> e;
    for (size_t i = 0; i < m.v.size(); i += 5)
      if (m.v[i + 1] == lat) e[m.v[i]] = m.v[i + 2];
    return e;
  };
  EXPECT_EQ(row(a, 34.0), row(c, 34.0));
}

// The tiles as written, read back with the program's DSF parser: a vertex
// on a seam decodes to the same longitude, latitude and height in both
// tiles that share it (east-west and south-north seams, KSBD's tile among
// them), and every vertex's height is a whole number of 0.05 m steps from
// sea level, the one elevation plane of the area.
TEST_F(DemoRegion, WrittenTilesDecodeTheirSeamsAlike) {
  struct Seam {
    int  lat_a, lon_a, lat_b, lon_b;
    bool along_lon;  // the seam is a line of longitude
  } seams[] = {{33, -117, 33, -116, true}, {34, -118, 34, -117, true}, {33, -117, 34, -117, false},
               {33, -118, 34, -118, false}};
  // The vertices on a line of a tile: position along the line -> heights.
  auto on_line = [](const Recorded& r, bool along_lon, double at) {
    std::map<double, std::set<double>> e;
    for (const Recorded::Patch& p : r.patches)
      for (const std::vector<double>& v : p.prims)
        for (size_t q = 0; q + 2 < v.size(); q += (size_t)p.depth)
          if ((along_lon ? v[q] : v[q + 1]) == at) e[along_lon ? v[q + 1] : v[q]].insert(v[q + 2]);
    return e;
  };
  for (const Seam& s : seams) {
    SCOPED_TRACE(std::to_string(s.lat_a) + " " + std::to_string(s.lon_a) + " / " + std::to_string(s.lat_b) + " " +
                 std::to_string(s.lon_b));
    const std::string ba = tile_bytes(s.lat_a, s.lon_a), bb = tile_bytes(s.lat_b, s.lon_b);
    ASSERT_FALSE(ba.empty());
    ASSERT_FALSE(bb.empty());
    const Recorded ra = parse(ba), rb = parse(bb);
    const double   at = s.along_lon ? (double)s.lon_b : (double)s.lat_b;
    const auto     ea = on_line(ra, s.along_lon, at), eb = on_line(rb, s.along_lon, at);
    ASSERT_GT(ea.size(), 200u);
    size_t shared = 0, differ = 0;
    for (const auto& [pos, heights] : ea) {
      const auto it = eb.find(pos);
      if (it == eb.end()) continue;
      ++shared;
      if (heights.size() != 1 || it->second != heights) ++differ;
    }
    // Every seam vertex of one tile is one of the other's.
    EXPECT_EQ(shared, ea.size());
    EXPECT_EQ(shared, eb.size());
    EXPECT_EQ(differ, 0u) << "of " << shared;
    size_t off_step = 0;
    for (const auto& [pos, heights] : ea)
      for (double h : heights) off_step += std::fabs(h / 0.05 - std::nearbyint(h / 0.05)) > 1e-6;
    EXPECT_EQ(off_step, 0u);
  }
}

// The features the region's loaders and the flight start rely on.
TEST_F(DemoRegion, HeightFieldHoldsTheAreasFeatures) {
  int wet = -1;
  // KSBD flat at its elevation over the runway and round it.
  for (double f = -0.5; f <= 0.5; f += 0.05) {
    const double along = f * 3.048, lat = ksbd::lat + along * std::cos(ksbd::rwy_psi * 3.14159265 / 180) / 110.95,
                 lon = ksbd::lon + along * std::sin(ksbd::rwy_psi * 3.14159265 / 180) / 92.2;
    EXPECT_NEAR(demo::height(world_, lat, lon, &wet), (float)(ksbd::elev_ft * 0.3048f), 1e-4);
    EXPECT_EQ(wet, demo::DRY);
  }
  // Every other airport of the six tiles at its elevation too, but where a
  // higher neighbour's flattening (its box and its blend round it) reaches over
  // it: the higher wins.
  const double kmlat = 110.95, kmlon = 111.32 * std::cos(ksbd::lat * 3.14159265358979 / 180.0);
  int          seen = 0;
  for (size_t i = 0; i < world_.airports.size(); ++i) {
    const demo::Airport& a = world_.airports[i];
    if (a.lat < 33 || a.lat >= 35 || a.lon < -119 || a.lon >= -116) continue;
    const double x = (a.lon - ksbd::lon) * kmlon, y = (a.lat - ksbd::lat) * kmlat;
    bool         covered = false;
    for (size_t j = i + 1; j < world_.airports.size(); ++j) {
      const demo::Airport& b = world_.airports[j];
      const double r = demo::AIRPORT_BLEND_KM;
      covered |= b.ele_m != a.ele_m && x > b.x0 - r && x < b.x1 + r && y > b.y0 - r && y < b.y1 + r;
    }
    if (covered) continue;
    EXPECT_NEAR(demo::height(world_, a.lat, a.lon, &wet), a.ele_m, 1e-3) << a.id;
    EXPECT_EQ(wet, demo::DRY) << a.id;
    ++seen;
  }
  EXPECT_GE(seen, 40) << "the real airports of the six tiles";
  // The sea reaches into the first region's central three quarters, at sea
  // level; the lake lies above 100 m.
  EXPECT_EQ(demo::height(world_, 33.30, -118.50, &wet), 0.0);  // 14 km off Catalina's airport
  EXPECT_EQ(wet, demo::SEA);
  ASSERT_FALSE(world_.lakes.empty());
  EXPECT_GT(world_.lakes[0].level, 100.0);
  EXPECT_EQ(demo::height(world_, 33.975, -117.08, &wet), world_.lakes[0].level);
  EXPECT_EQ(wet, demo::LAKE);
  // Mountains to about 2,800 m; sea level at the area's outer edge.
  double top = 0;
  for (double lat = 34.2; lat < 35; lat += 0.01)
    for (double lon = -119; lon < -116; lon += 0.01) top = std::max(top, demo::height(world_, lat, lon));
  EXPECT_GT(top, 2500.0);
  EXPECT_LT(top, 3200.0);
  EXPECT_EQ(demo::height(world_, 35.5, world_.lon_w), 0.0);
  EXPECT_EQ(demo::height(world_, world_.lat_n, -117.5), 0.0);
}

// The real fields lie up to a kilometre above or below the land designed
// round KSBD. Each meets the land round it in a slope, not a wall: along 16
// rays out of every box of the first region's tiles, in 250 m steps to 2 km,
// hardly a step climbs more than 18 degrees (the mesh's finest refinement
// slope) where the designed land alone (no airports, no fitted floor)
// climbs less than 8 degrees. A field in a pit or on a mesa fails here; an
// island's field over the sea is left out.
TEST_F(DemoRegion, RealFieldsMeetTheLandInASlopeNotAWall) {
  const double kmlat = 110.95, kmlon = 111.32 * std::cos(ksbd::lat * 3.14159265358979 / 180.0);
  const demo::World bare = demo::default_world();
  const double      steep = std::tan(18.0 * 3.14159265358979 / 180.0), gentle = std::tan(8.0 * 3.14159265358979 / 180.0);
  int steps = 0, walls = 0;
  std::string first_wall;
  for (const demo::Airport& a : world_.airports) {
    if (a.lat < 33 || a.lat >= 36 || a.lon < -119 || a.lon >= -116) continue;
    const double cx = 0.5 * (a.x0 + a.x1), cy = 0.5 * (a.y0 + a.y1), hx = 0.5 * (a.x1 - a.x0), hy = 0.5 * (a.y1 - a.y0);
    for (int k = 0; k < 16; ++k) {
      const double t = k * 2.0 * 3.14159265358979 / 16.0;
      auto at = [&](const demo::World& w, double d) {
        const double x = cx + (hx + d) * std::cos(t), y = cy + (hy + d) * std::sin(t);
        return demo::height(w, ksbd::lat + y / kmlat, ksbd::lon + x / kmlon);
      };
      for (double d = 0.0; d < 2.0; d += 0.25) {
        const double rise = std::fabs(at(world_, d + 0.25) - at(world_, d)) / 250.0;
        const double land = std::fabs(at(bare, d + 0.25) - at(bare, d)) / 250.0;
        if (at(bare, d) == 0.0 || at(bare, d + 0.25) == 0.0) continue;  // sea round an island's field
        ++steps;
        if (rise > steep && land < gentle && walls++ == 0)
          first_wall = a.id + " ray " + std::to_string(k) + " at " + std::to_string(d) + " km";
      }
    }
  }
  EXPECT_GT(steps, 5000) << "the fields of the first region's tiles";
  // Fitted to the fields, the land keeps its own relief: beside Yucca
  // Valley the range's peaks stand 1,500 m over the field within 3 km and
  // leave two steep pitches. Without the fitted floor 5,731 steps were walls.
  EXPECT_LE(walls, steps / 1000) << "of " << steps << " steps; the first: " << first_wall;
}

// The mesh asks what covers each triangle's centre of a query that skips
// the land's height: it answers as the height field does on both sides of
// every edge where the answer turns (each lake's rim, the 2 km ring where an
// airport's dry ground ends, the sea inlet's shore on a grid over the area).
// One more airport, over the inlet (33.40 N 118.45 W is sea), puts dry
// ground on the water.
TEST_F(DemoRegion, WaterQueryAnswersAsTheHeightField) {
  const double kmlat = 110.95, kmlon = 111.32 * std::cos(ksbd::lat * 3.14159265358979 / 180.0);
  demo::World  w = world_;
  demo::Airport sea_field;
  const double sx = (-118.45 - ksbd::lon) * kmlon, sy = (33.40 - ksbd::lat) * kmlat;
  sea_field.x0 = sx - 0.5, sea_field.x1 = sx + 0.5, sea_field.y0 = sy - 0.3, sea_field.y1 = sy + 0.3;
  w.airports.push_back(sea_field);

  std::vector<std::pair<double, double>> points;  // lat, lon
  auto at_km = [&](double x, double y) { points.push_back({ksbd::lat + y / kmlat, ksbd::lon + x / kmlon}); };
  for (const demo::Lake& l : w.lakes)
    for (double r : {l.r - 0.01, l.r + 0.01})
      for (int k = 0; k < 36; ++k) at_km(l.x + r * std::cos(k * 0.17453), l.y + r * std::sin(k * 0.17453));
  for (const demo::Airport& a : w.airports) {
    const double mx = 0.5 * (a.x0 + a.x1), my = 0.5 * (a.y0 + a.y1);
    for (double d : {0.0, 1.99, 2.01}) {
      at_km(a.x0 - d, my), at_km(a.x1 + d, my), at_km(mx, a.y0 - d), at_km(mx, a.y1 + d);
      at_km(a.x1 + d * 0.7071, a.y1 + d * 0.7071);
    }
  }
  for (double lat = w.lat_s + 0.025; lat < w.lat_n; lat += 0.05)
    for (double lon = w.lon_w + 0.025; lon < w.lon_e; lon += 0.05) points.push_back({lat, lon});
  int seen[3] = {0, 0, 0};
  for (const auto& [lat, lon] : points) {
    int wet = -1;
    demo::height(w, lat, lon, &wet);
    ASSERT_EQ(demo::water_at(w, lat, lon), wet) << "at " << lat << " " << lon;
    ++seen[wet];
  }
  EXPECT_GT(seen[demo::DRY], 0);
  EXPECT_GT(seen[demo::SEA], 0);
  EXPECT_GT(seen[demo::LAKE], 0);
}

// A point on KSBD's runway strip (150 m round it) or under an approach (3 km
// out, 300 m to either side of the centre line) fails.
static void expect_clear_of_ksbd(double lat, double lon, int def) {
  const double kmlat = 110.95, kmlon = 111.32 * std::cos(ksbd::lat * 3.14159265358979 / 180.0);
  const double psi = ksbd::rwy_psi * 3.14159265358979 / 180.0, half_len = ksbd::rwy_len_ft * 0.3048 / 2000.0;
  // KSBD's runway frame: along the runway from its centre, and across.
  const double x = (lon - ksbd::lon) * kmlon, y = (lat - ksbd::lat) * kmlat;
  const double along = x * std::sin(psi) + y * std::cos(psi), across = std::fabs(x * std::cos(psi) - y * std::sin(psi));
  if (std::fabs(along) <= half_len + 0.15) EXPECT_GT(across, 0.0305 + 0.15) << def;
  if (std::fabs(along) > half_len && std::fabs(along) < half_len + 3.0) EXPECT_GT(across, 0.3) << def;
}

// Placements: about 10,000 over the six tiles, the airport and landmark
// objects among them, none on water, on slopes over 8 degrees, on KSBD's
// runway strip or under its approaches.
TEST_F(DemoRegion, ObjectsStandOnDryLevelGroundClearOfTheRunway) {
  const double kmlat = 110.95, kmlon = 111.32 * std::cos(ksbd::lat * 3.14159265358979 / 180.0);
  size_t total = 0;
  std::map<int, int> by_def;
  for (int lat = 33; lat < 35; ++lat)
    for (int lon = -119; lon < -116; ++lon) {
      std::vector<demo::Placement> p;
      demo::place_objects(world_, lat, lon, p);
      total += p.size();
      for (const demo::Placement& o : p) {
        ++by_def[o.def];
        ASSERT_TRUE(o.lat >= lat && o.lat < lat + 1 && o.lon >= lon && o.lon < lon + 1);
        int wet = -1;
        demo::height(world_, o.lat, o.lon, &wet);
        EXPECT_EQ(wet, demo::DRY);
        const double d = 0.05;  // m of ground each way, in degrees below
        const double gx = (demo::height(world_, o.lat, o.lon + d / 1000 / kmlon) - demo::height(world_, o.lat, o.lon - d / 1000 / kmlon)) / (2 * d);
        const double gy = (demo::height(world_, o.lat + d / 1000 / kmlat, o.lon) - demo::height(world_, o.lat - d / 1000 / kmlat, o.lon)) / (2 * d);
        EXPECT_LE(std::atan(std::hypot(gx, gy)) * 180 / 3.14159265358979, 8.5);
        expect_clear_of_ksbd(o.lat, o.lon, o.def);
      }
    }
  EXPECT_GT(total, 8000u);
  EXPECT_LT(total, 13000u);
  EXPECT_EQ(by_def[3], 1);  // the example object, once
  EXPECT_EQ(by_def[2], 6);  // six hangars
  EXPECT_EQ(by_def[5], 1);
  EXPECT_EQ(by_def[6], 1);
  EXPECT_GT(by_def[4], 3);  // masts
}

// Facade footprints: about 3,000 over the six tiles, counter-clockwise from
// above, each wholly in its tile and on dry ground; KSBD's three hangars,
// terminal and two fence chains among them and required from density 1; no
// corner on KSBD's runway strip or under its approaches.
TEST_F(DemoRegion, FacadesStandClearOfTheRunwayCounterClockwise) {
  size_t             total = 0;
  std::map<int, int> by_def;
  for (int lat = 33; lat < 35; ++lat)
    for (int lon = -119; lon < -116; ++lon) {
      std::vector<demo::FacadeFootprint> fp;
      demo::place_facades(world_, lat, lon, fp);
      total += fp.size();
      for (const demo::FacadeFootprint& f : fp) {
        ++by_def[f.def];
        const size_t n = f.lonlat.size() / 2;
        ASSERT_GE(n, 2u);
        double area = 0;
        for (size_t k = 0; k < n; ++k) {
          const double lo = f.lonlat[2 * k], la = f.lonlat[2 * k + 1];
          ASSERT_TRUE(la >= lat && la < lat + 1 && lo >= lon && lo < lon + 1);
          EXPECT_NEAR((la - lat) * 65535.0, std::round((la - lat) * 65535.0), 1e-6);  // on the position steps
          const size_t q = (k + 1) % n;
          area += (f.lonlat[2 * k] - lon) * (f.lonlat[2 * q + 1] - lat) - (f.lonlat[2 * q] - lon) * (la - lat);
          expect_clear_of_ksbd(la, lo, f.def);
        }
        if (f.def != 5) EXPECT_GT(area, 0.0) << "counter-clockwise, def " << f.def;  // the fence is an open chain
        int wet = -1;
        demo::height(world_, f.lonlat[1], f.lonlat[0], &wet);
        EXPECT_EQ(wet, demo::DRY);
      }
    }
  EXPECT_GT(total, 2500u);
  EXPECT_LT(total, 3500u);
  EXPECT_EQ(demo::required_facades(), 3);
  EXPECT_EQ(by_def[3], 3);  // hangars
  EXPECT_EQ(by_def[4], 1);  // the terminal
  EXPECT_EQ(by_def[5], 2);  // the fence, both sides
  EXPECT_GT(by_def[0], 0);
  EXPECT_GT(by_def[1], 0);
  EXPECT_GT(by_def[2], 0);
}

// Our forests and beaches as the tiles hold them: the stands on forest and
// scrub ground of the mesh, their density in the parameter; the beaches
// along the coasts with the water on their left (so the builder, which
// lays the land to the right of travel, puts the sand on land), rings
// closed, codes 0 to 2. Two tiles: KSBD's (lake, mountains) and the one
// south-west of it (the sea coast).
TEST_F(DemoRegion, ForestsAndBeachesFollowTheLandAndTheCoasts) {
  struct Poly {
    uint32_t                         def;
    uint16_t                         param;
    int                              depth;
    std::vector<std::vector<double>> rings;
  };
  struct Polys {
    std::vector<std::string> names;
    std::vector<Poly>        polys;
  };
  DSFCallbacks_t cb        = DSF_EmptyCallbacks();
  cb.AcceptPolygonDef_f    = [](const char* n, void* r) { static_cast<Polys*>(r)->names.push_back(n); };
  cb.BeginPolygon_f        = [](uint32_t t, uint16_t p, int d, void* r) {
    static_cast<Polys*>(r)->polys.push_back({t, p, d, {}});
  };
  cb.BeginPolygonWinding_f = [](void* r) { static_cast<Polys*>(r)->polys.back().rings.emplace_back(); };
  cb.AddPolygonPoint_f     = [](const double* c, void* r) {
    Poly& p = static_cast<Polys*>(r)->polys.back();
    p.rings.back().insert(p.rings.back().end(), c, c + p.depth);
  };
  const double km_lon = 111.32 * std::cos(ksbd::lat * M_PI / 180.0), km_lat = 110.95;
  int          stands = 0, beaches = 0, rings = 0, left_wet = 0, right_dry = 0, samples = 0;
  int          codes[3] = {0, 0, 0};
  double       coast_km = 0, stand_km2 = 0;
  for (auto [lat, lon] : {std::pair{34, -118}, std::pair{33, -119}}) {
    const std::string bytes = tile_bytes(lat, lon);
    ASSERT_FALSE(bytes.empty());
    Polys r;
    ASSERT_EQ(DSFReadMem(bytes.data(), bytes.data() + bytes.size(), &cb, nullptr, &r), 0);
    demo::Mesh m;
    demo::build_mesh(world_, lat, lon, m);
    for (const Poly& p : r.polys) {
      const std::string& name = r.names.at(p.def);
      if (name.rfind("lib/forests/", 0) == 0) {
        ++stands;
        EXPECT_EQ(p.depth, 2);
        EXPECT_GE(p.param, 180);
        EXPECT_LE(p.param, 255);
        ASSERT_GE(p.rings.size(), 1u);
        EXPECT_LE(p.rings.size(), 2u);
        const std::vector<double>& o = p.rings[0];
        double                     area = 0;
        for (size_t k = 0; k < o.size(); k += 2) {
          const size_t q = (k + 2) % o.size();
          area += (o[k] * km_lon) * (o[q + 1] * km_lat) - (o[q] * km_lon) * (o[k + 1] * km_lat);
          double h;
          bool   wet = true;
          EXPECT_TRUE(demo::mesh_height(m, o[k + 1], o[k], &h, &wet));
          EXPECT_FALSE(wet) << name;
        }
        stand_km2 += std::fabs(area) / 2;
      } else if (name == "lib/beaches/coast.bch") {
        ++beaches;
        EXPECT_EQ(p.depth, 6);
        ASSERT_EQ(p.rings.size(), 1u);
        const std::vector<double>& c = p.rings[0];
        const size_t               n = c.size() / 6;
        rings += p.param != 0;
        ASSERT_GE(n, p.param ? 3u : 2u);
        const size_t segs = p.param ? n : n - 1;
        for (size_t k = 0; k < segs; ++k) {
          const double* a = &c[6 * k];
          const double* b = &c[6 * ((k + 1) % n)];
          EXPECT_GE(a[5], 0.0);
          EXPECT_LE(a[5], 2.0);
          EXPECT_EQ(a[5], std::round(a[5]));
          if (a[5] >= 0 && a[5] <= 2) ++codes[(int)a[5]];
          const double dx = (b[0] - a[0]) * km_lon, dy = (b[1] - a[1]) * km_lat, len = std::hypot(dx, dy);
          coast_km += len;
          if (len < 0.03) continue;
          // 25 m either side of the segment's middle.
          const double mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2;
          const double lx = -dy / len * 0.025, ly = dx / len * 0.025;
          double       h;
          bool         wet_l = false, wet_r = true;
          if (!demo::mesh_height(m, my + ly / km_lat, mx + lx / km_lon, &h, &wet_l) ||
              !demo::mesh_height(m, my - ly / km_lat, mx - lx / km_lon, &h, &wet_r))
            continue;
          ++samples;
          left_wet += wet_l;
          right_dry += !wet_r;
        }
      }
    }
  }
  // About 40 stands a tile at most; some 20,000 trees a tile at the
  // spacings of our forests (about 400 square metres a tree and layer).
  EXPECT_GT(stands, 20) << stands;
  EXPECT_LE(stands, 80);
  EXPECT_LT(stand_km2 * 1e6 / 400.0 * 2, 120000.0) << stand_km2;
  EXPECT_GE(beaches, 2) << "the lake's ring and the sea coast's line";
  // Sand on the gentle shores, banks of shingle, rock where it steepens:
  // sand the most, rock the least (with the land fitted to the coast's
  // fields about 44, 43 and 13 in a hundred).
  EXPECT_GE(codes[0], codes[1]) << codes[0] << " " << codes[1] << " " << codes[2];
  EXPECT_GT(codes[1], codes[2]) << codes[0] << " " << codes[1] << " " << codes[2];
  EXPECT_GT(codes[1] + codes[2], 0) << codes[0] << " " << codes[1] << " " << codes[2];
  EXPECT_GT(rings, 0) << "the lake's shore and islands are rings";
  EXPECT_GT(coast_km, 20.0);
  ASSERT_GT(samples, 100);
  EXPECT_GT(left_wet, samples * 9 / 10) << left_wet << " of " << samples;
  EXPECT_GT(right_dry, samples * 9 / 10) << right_dry << " of " << samples;
}

}  // namespace
