// The objects and linear features of an ENV tile: tiles from the ENV writer
// read through the load's steps (grid, sections), then the road graph the
// points make, the shape points where roads cross the terrain, the pylons of
// power lines, the object paths and the fatal ends for points and objects
// outside the tile (NaN included).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "ENVWriter.h"
#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_xdeg.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "scenery/io_env.h"
#include "scenery/road_extrude.h"
#include "support/test_support.h"

namespace {

class ENVRoads : public ::testing::Test {
protected:
  void SetUp() override {
    set_unit_factors();
    set_planet_specs(0);
    env.planet = 0, env.lat_sou = 46, env.lon_wes = 7;
    saved_rev = rev_inf_bin, saved_flat = stg.flat_airports;
    stg.flat_airports = 0;
  }
  void TearDown() override {
    roads.Clear();
    rev_inf_bin = saved_rev, stg.flat_airports = saved_flat;
    env.lat_sou = env.lon_wes = 0;
  }
  static ENVW_Tile tile() {
    ENVW_Tile t;
    t.lat = 46, t.lon = 7;
    ENVW_FlatGrid(t, 500.0, 4);
    return t;
  }
  // A point code at cell fractions: column i + fi, row j + fj.
  static int32_t at(double i, double j) { return ENVW_Code(j / 200.0, i / 150.0); }
  // Grid and sections of the tile, then its linear features.
  void load(const ENVW_Tile& t) {
    bytes = ENVW_Write(t);
    ENV_Load ld;
    ld.buf = (const unsigned char*)bytes.data();
    ld.pos = ENV_HEADER_BYTES, ld.end = (int)bytes.size();
    ld.version = t.version, ld.lat_sou = t.lat, ld.lon_wes = t.lon, ld.path = "test.env";
    rev_inf_bin = 0;
    ENV_read_grid(ld);
    ENV_decode_sections(ld.buf, ld.pos, ld.end, ld.version, (float)t.lat, (float)t.lon, sections);
    ENV_linear_features(roads, sections, t.lat, t.lon);
  }
  // Chains as (type, start id, end id, shape points).
  struct Chain {
    int    type, from, to;
    size_t shape;
  };
  std::vector<Chain> chains() const {
    std::vector<Chain> out;
    for (const RoadChain_t* c : roads.working_chains)
      if (c) out.push_back({c->type, c->start_node->id, c->end_node->id, c->shape_points.size() / 3});
    return out;
  }

  RoadData     roads;
  ENV_Sections sections;
  std::string  bytes;
  int32_t      saved_rev = 0, saved_flat = 0;
};

}  // namespace

TEST_F(ENVRoads, JunctionsAcrossSectionsAndRepeatedCodes) {
  // Section 0: A, A, B (a repeated code makes no segment), then B, C, B in
  // a second chain (the way back reuses B-C); section 1: B, D (B is the
  // same junction, 2); section 3: D, E a power line; sections 4 and 5: no
  // road although their points take junction ids.
  const int32_t A = at(20.5, 30.5), B = at(22.5, 30.5), C = at(22.5, 33.5), D = at(25.5, 33.5), E = at(27.5, 33.5);
  ENVW_Tile t = tile();
  t.lines[0] = {A, A, -B, B, C, -B};
  t.lines[1] = {B, -D};
  t.lines[3] = {D, -E};
  t.lines[5] = {at(40.5, 40.5), -at(41.5, 41.5)};
  t.floats   = {{46.5f, 7.5f, 0}, {46.51f, 7.51f, 'e'}};
  load(t);
  const std::vector<Chain> got = chains();
  ASSERT_EQ(got.size(), 4u);
  const int want[4][3] = {{0, 1, 2}, {0, 2, 3}, {1, 2, 4}, {3, 4, 5}};
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].type, want[k][0]) << k;
    EXPECT_EQ(got[k].from, want[k][1]) << k;
    EXPECT_EQ(got[k].to, want[k][2]) << k;
  }
  EXPECT_EQ(roads.working_junctions.size(), 5u) << "sections 4 and 5 add no junction to the graph";
}

TEST_F(ENVRoads, ShapePointsWhereRoadsCrossTheTerrain) {
  // Rows of the table: a segment across cells (columns, rows as cell
  // fractions) and the crossings it gets.
  struct Case {
    double      i0, j0, i1, j1;
    size_t      points;
    const char* note;
  } cases[] = {
      {60.2, 80.7, 60.3, 80.8, 0, "inside one triangle"},
      {60.1, 80.5, 61.9, 80.5, 3, "diagonal, column edge, diagonal"},
      {50.0, 80.5, 51.9, 80.5, 3, "starting on a column: no crossing at the start"},
  };
  for (const Case& c : cases) {
    roads.Clear();
    ENVW_Tile t = tile();
    t.lines[0]  = {at(c.i0, c.j0), -at(c.i1, c.j1)};
    load(t);
    const std::vector<Chain> got = chains();
    ASSERT_EQ(got.size(), 1u) << c.note;
    EXPECT_EQ(got[0].shape, c.points) << c.note;
    // Ordered from the start, each on the terrain.
    const RoadChain_t* ch   = roads.working_chains[0];
    float              prev = -1.0f;
    for (size_t k = 0; k < got[0].shape; ++k) {
      const float* p  = &ch->shape_points[3 * k];
      const float  d2 = (p[0] - ch->start_node->location[0]) * (p[0] - ch->start_node->location[0]) +
                       (p[2] - ch->start_node->location[2]) * (p[2] - ch->start_node->location[2]);
      EXPECT_GT(d2, prev) << c.note;
      prev    = d2;
      int ci = 60, cj = 80;
      EXPECT_NEAR(p[1], find_local_y(p[0], p[2], ci, cj), 0.01f) << c.note;
    }
  }
}

TEST_F(ENVRoads, PowerLineSpans) {
  // Spans along x from the middle of the flat grid: round(L / 500) - 1
  // pylons, halves away from zero.
  load(tile());
  struct Case {
    float  span_m;
    size_t pylons;
  } cases[] = {{1249, 1}, {1251, 2}, {750, 1}, {700, 0}};
  int ci = 75, cj = 100;
  const float x0 = plane_xyz7[75][100][0], z0 = plane_xyz7[75][100][2];
  find_local_y(x0, z0, ci, cj);
  for (const Case& c : cases) {
    x_old = x0, z_old = z0, x_new = x0 + c.span_m, z_new = z0;
    i_old = ci, j_old = cj;
    ENV_ShapePoints buf;
    ENV_powerline_points(buf);
    EXPECT_EQ(buf.size(), c.pylons) << c.span_m;
    if (c.pylons == 2) EXPECT_NEAR(buf.begin()->second.xyz[0], x0 + c.span_m / 3, 0.01f);
  }
}

TEST_F(ENVRoads, PointsAndObjectsOutsideTheTileAreFatal) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float       lat, lon;
    bool        object;
    int         line;
    const char* text;
  } cases[] = {
      {46.5f, 8.01f, true, 660, "Found an object outside of the ENV file!"},
      {nan, 7.5f, true, 660, "Found an object outside of the ENV file!"},
      {46.5f, nan, true, 660, "Found an object outside of the ENV file!"},
      {45.9f, 7.5f, false, 332, "Lat lon out of range for linear segment!"},
      {46.5f, nan, false, 332, "Lat lon out of range for linear segment!"},
  };
  for (const Case& c : cases) {
    ENV_Sections s;
    if (c.object) s.objects.push_back(ENV_Object{ENV_OBJ_BUILDING, c.lat, c.lon, 100.0f, ""});
    else {
      s.line_count = 4;
      s.lines[0].push_back(ENV_Point{1, c.lat, c.lon, true});
    }
    std::vector<io_objct_struct> placed;
    std::map<int, int>           pairs;
    const AlertRecord            a = expect_fatal_alert([&] {
      if (c.object) ENV_place_objects(s, 46, 7, "", "test.env", placed, pairs);
      else ENV_linear_features(roads, s, 46, 7);
    });
    EXPECT_EQ(a.line, c.line) << c.lat << "," << c.lon;
    EXPECT_EQ(a.l1, c.text) << c.lat << "," << c.lon;
  }
}

TEST(ENVObjects, PathsByTypeAndHeading) {
  struct Case {
    int         type;
    float       heading;
    const char* path;
  } cases[] = {
      {2, 100, "lib/legacy/small_building.obj"}, {2, 149.9f, "lib/legacy/small_building.obj"},
      {2, 150, "lib/legacy/big_building1.obj"},  {2, 220, "lib/legacy/big_building2.obj"},
      {2, 250, "lib/legacy/big_building3.obj"},  {2, 310, "lib/legacy/big_building4.obj"},
      {2, std::nanf(""), ""},                    {3, 10, "lib/legacy/radio_tower.obj"},
      {5, 10, "lib/legacy/smoke_stack.obj"},     {6, 300, "lib/legacy/smoke_stack.obj"},
      {4, 10, ""},                               {7, 10, ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(ENV_object_path(c.type, c.heading), c.path) << c.type << " " << c.heading;
}

TEST_F(ENVRoads, WithoutTheLegacyNetworkTheLoadEnds) {
  // No library and no "lib/legacy/roads.net" under the program's folder:
  // on Earth and on Mars alike.
  TestTempDir dir;
  const std::string saved_app = app_path;
  set_resource_paths(dir.path().c_str());
  for (int planet : {0, 1}) {
    env.planet = planet;
    std::vector<io_objct_struct> objects;
    std::map<int, int>           pairs;
    const xdeg_extent            e{{-1000, -1000}, {1000, 1000}};
    const AlertRecord a = expect_fatal_alert([&] { ENV_finish_roads(&xdeg[0][0], 46, 7, e, objects, pairs); });
    EXPECT_EQ(a.line, 1334) << planet;
    EXPECT_EQ(a.l1, "Could not locate network defs") << planet;
    EXPECT_EQ(a.l4, "lib/legacy/roads.net") << planet;
  }
  env.planet = 0;
  set_resource_paths(saved_app.c_str());
}

// The legacy network is read again whenever its file may have changed: a
// new size, a new time, a time within the last two seconds, another path, a
// file gone. Otherwise the definition read before is copied, equal to what
// a read would give. Each step starts from a definition holding a stale
// road type, which the copy replaces as a read would.
TEST_F(ENVRoads, LegacyNetworkReadAgainWhenTheFileMayHaveChanged) {
  namespace fs = std::filesystem;
  TestTempDir       dir;
  const auto        t0 = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto        t1 = t0 + std::chrono::seconds(1);
  const std::string a = dir.file("a/roads.net"), b = dir.file("b/roads.net");
  enum Act { TOUCH_NOTHING, WRITE, REMOVE };
  struct Case {
    Act                      act;
    std::string              path;
    const char*              width;  // the road type's width written, as text
    fs::file_time_type       time;
    bool                     read, ok;
    float                    expect;
    const char*              note;
  };
  const auto now = fs::file_time_type{};  // marks "leave the time the write gave"
  const Case cases[] = {
      {WRITE, a, "20", t0, true, true, 20, "first read"},
      {TOUCH_NOTHING, a, "", t0, false, true, 20, "unchanged: copied"},
      {WRITE, a, "125", t0, true, true, 125, "another size, the same time"},
      {WRITE, a, "126", t1, true, true, 126, "the same size, another time"},
      {TOUCH_NOTHING, a, "", t1, false, true, 126, "unchanged again: copied"},
      {WRITE, b, "126", t1, true, true, 126, "another path, the same size and time"},
      {WRITE, a, "127", now, true, true, 127, "written just now"},
      {TOUCH_NOTHING, a, "", now, true, true, 127, "still within two seconds: read again"},
      {REMOVE, a, "", now, true, false, 0, "file gone: the read fails"},
      {WRITE, a, "126", t1, true, true, 126, "back with the earlier size and time"},
  };
  for (const Case& c : cases) {
    if (c.act == WRITE) {
      dir.write(c.path.substr(dir.path().size()), std::string("A\n800\nROADS\nROAD_TYPE 0 ") + c.width +
                                                      " 40 0 1 1 1\nSEGMENT 0 20000 0 0 0 1 0 256\n");
      if (c.time != now) fs::last_write_time(c.path, c.time);
    }
    if (c.act == REMOVE) fs::remove(c.path);
    RoadDef_t def;
    def.road_types[5].width = 1;
    const int  reads = ENV_legacy_net_file_reads();
    const bool ok    = ENV_read_legacy_net(def, c.path);
    EXPECT_EQ(ok, c.ok) << c.note;
    EXPECT_EQ(ENV_legacy_net_file_reads() - reads, c.read ? 1 : 0) << c.note;
    EXPECT_EQ(def.road_types.count(5), 0u) << c.note;
    if (!c.ok) continue;
    ASSERT_EQ(def.road_types.size(), 1u) << c.note;
    EXPECT_EQ(def.road_types.at(0).width, c.expect) << c.note;
    ASSERT_EQ(def.road_types.at(0).segments.size(), 1u) << c.note;
    EXPECT_EQ(def.road_types.at(0).segments[0].s[1], 256.0f) << c.note;
  }
}
