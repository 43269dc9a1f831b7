// Facades: the definition reader, the tile loader's polygon callbacks, the
// floor count, the walls of stretched panels and stacked floors, the levels
// of detail and roofs, and the roof tessellation, each through a recording
// receiver.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/hl_types_stg.h"
#include "platform/sys_platform.h"
#include "platform/sys_tess.h"
#include "platform/sys_test_seams.h"
#include "scenery/FacadeObj.h"
#include "scenery/io_dsf.h"
#include "support/test_support.h"

namespace {

// ---------------------------------------------------------------------------
// A recording receiver
// ---------------------------------------------------------------------------

struct Prim {
  int                kind, count;
  std::vector<float> xyz, st;
  float              near_lod, far_lod;
};
struct Sink {
  std::vector<Prim> prims;
  static void       take(int kind, int count, float* xyz, float* st, float near_lod, float far_lod, void* ref) {
    Prim p{kind, count, {}, {}, near_lod, far_lod};
    if (xyz) p.xyz.assign(xyz, xyz + 3 * count);
    if (st) p.st.assign(st, st + 2 * count);
    ((Sink*)ref)->prims.push_back(p);
  }
  std::vector<int> kinds() const {
    std::vector<int> k;
    for (const Prim& p : prims) k.push_back(p.kind);
    return k;
  }
  int count(int kind) const {
    return (int)std::count_if(prims.begin(), prims.end(), [&](const Prim& p) { return p.kind == kind; });
  }
};

// A wall of one panel group each (left 0..0.25, centre 0.25..0.75, right
// 0.75..1) and one floor group each (0.125 t units apiece); x_scale 20 and
// y_scale 40 make 5 m panels (average) and 5 m floors.
FacadeWall_t wall_111(double min_w = 0, double max_w = 1000) {
  FacadeWall_t w;
  w.min_width = min_w, w.max_width = max_w;
  w.x_scale = 20, w.y_scale = 40;
  w.s_panels = {{0.0f, 0.25f}, {0.25f, 0.5f}, {0.5f, 0.75f}};
  w.left = w.center = w.right = 1;
  w.t_floors                  = {{0.0f, 0.125f}, {0.125f, 0.25f}, {0.25f, 0.375f}};
  w.bottom = w.middle = w.top = 1;
  return w;
}

const Vector3 kUp{0, 1, 0};

// A footprint square of side 'side' m, counter-clockwise seen from above
// (x east, z south): north-west, south-west, south-east, north-east.
Polygon3 square(double side) { return {{0, 0, 0}, {0, 0, side}, {side, 0, side}, {side, 0, 0}}; }
// A regular polygon of n points, counter-clockwise from above.
Polygon3 ring_of(int n, double radius) {
  Polygon3 p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.141592653589793 * i / n;
    p.push_back({radius * std::cos(a), 0, -radius * std::sin(a)});
  }
  return p;
}

// ---------------------------------------------------------------------------
// Definition reader
// ---------------------------------------------------------------------------

struct ReadCase {
  const char*                               note;
  std::string                               text;
  bool                                      ok;
  std::function<void(const FacadeObj_t& f)> check;
};

TEST(FacadeReader, TableOfDefinitions) {
  const std::string h = "I\n800\nFACADE\n";
  const ReadCase    cases[] = {
      {"header only", h, true,
          [](const FacadeObj_t& f) {
         EXPECT_TRUE(f.lods.empty());
         EXPECT_TRUE(f.is_ring);
         EXPECT_FALSE(f.two_sided);
         EXPECT_TRUE(f.texture_lit.empty());
       }},
      {"type word at the line end without a break", "A\n800\nFACADE", true, nullptr},
      {"CR LF lines", "A\r\n800\r\nFACADE\r\nTWO_SIDED 1\r\nRING 0\r\n", true,
          [](const FacadeObj_t& f) {
         EXPECT_TRUE(f.two_sided);
         EXPECT_FALSE(f.is_ring);
       }},
      {"type word with a letter more", "A\n800\nFACADES\n", false, nullptr},
      {"type word in lower case", "A\n800\nfacade\n", false, nullptr},
      {"version with text after it", "A\n800 made by hand\nFACADE\n", true, nullptr},
      {"version 801", "A\n801\nFACADE\n", false, nullptr},
      {"first line I and more", "Inside\n800\nFACADE\n", true, nullptr},
      {"first byte neither A nor I", "B\n800\nFACADE\n", false, nullptr},
      {"WALL before LOD", h + "WALL 0 10\n", false, nullptr},
      {"ROOF before LOD", h + "ROOF 0 0\n", false, nullptr},
      {"SCALE after a wall-less LOD", h + "LOD 0 1\nWALL 0 10\nLOD 1 2\nSCALE 1 1\n", false,
          [](const FacadeObj_t& f) { EXPECT_EQ(f.lods.size(), 2u); }},
      {"ROOF after a wall-less LOD", h + "LOD 0 1\nROOF 0.5 0.25\n", true,
          [](const FacadeObj_t& f) {
         ASSERT_EQ(f.lods.size(), 1u);
         EXPECT_EQ(f.lods[0].roof_s, std::vector<double>{0.5});
         EXPECT_EQ(f.lods[0].roof_t, std::vector<double>{0.25});
       }},
      {"RING 0", h + "RING 0\n", true, [](const FacadeObj_t& f) { EXPECT_FALSE(f.is_ring); }},
      {"RING -3", h + "RING 0\nRING -3\n", true, [](const FacadeObj_t& f) { EXPECT_TRUE(f.is_ring); }},
      {"ring in lower case", h + "ring 0\n", true, [](const FacadeObj_t& f) { EXPECT_TRUE(f.is_ring); }},
      {"RING as the last word", h + "RING\n0\n", true, [](const FacadeObj_t& f) { EXPECT_TRUE(f.is_ring); }},
      {"RING and a tab", h + "RING\t0\n", true, [](const FacadeObj_t& f) { EXPECT_TRUE(f.is_ring); }},
      {"99 ends the body", h + "99\nRING 0\n", true, [](const FacadeObj_t& f) { EXPECT_TRUE(f.is_ring); }},
      {"99 indented does not", h + "  99\nRING 0\n", true, [](const FacadeObj_t& f) { EXPECT_FALSE(f.is_ring); }},
      {"995 does not", h + "995\nRING 0\n", true, [](const FacadeObj_t& f) { EXPECT_FALSE(f.is_ring); }},
      {"LOD and WALL on one line", h + "LOD 0 1000 WALL 5 50\n", true,
          [](const FacadeObj_t& f) {
         ASSERT_EQ(f.lods.size(), 1u);
         EXPECT_EQ(f.lods[0].lod_far, 1000.0f);
         ASSERT_EQ(f.lods[0].walls.size(), 1u);
         EXPECT_EQ(f.lods[0].walls[0].min_width, 5.0);
         EXPECT_EQ(f.lods[0].walls[0].max_width, 50.0);
       }},
      {"texture name with a space", h + "TEXTURE brick wall.png\nTEXTURE_LIT lit.png\n", true,
          [](const FacadeObj_t& f) {
         EXPECT_EQ(f.texture, "brick");
         EXPECT_EQ(f.texture_lit, "lit.png");
       }},
      {"number forms", h + "LOD -1.5 .5\nWALL +2 7.\n", true,
          [](const FacadeObj_t& f) {
         EXPECT_EQ(f.lods[0].lod_near, -1.5f);
         EXPECT_EQ(f.lods[0].lod_far, 0.5f);
         EXPECT_EQ(f.lods[0].walls[0].min_width, 2.0);
         EXPECT_EQ(f.lods[0].walls[0].max_width, 7.0);
       }},
      {"0.1 in single precision", h + "LOD 0 1\nWALL 0.1 1\n", true,
          [](const FacadeObj_t& f) {
         EXPECT_EQ(f.lods[0].walls[0].min_width, (double)0.1f);
         EXPECT_NE(f.lods[0].walls[0].min_width, 0.1);
       }},
      {"panels in file order", h + "LOD 0 1\nWALL 0 1\n  CENTER 0.25 0.75\n  LEFT 0 0.25\n  RIGHT 0.75 1\n", true,
          [](const FacadeObj_t& f) {
         const FacadeWall_t& w = f.lods[0].walls[0];
         EXPECT_EQ(w.s_panels, (std::vector<std::pair<float, float>>{{0.25f, 0.75f}, {0, 0.25f}, {0.75f, 1}}));
         EXPECT_EQ(w.left, 1);
         EXPECT_EQ(w.center, 1);
         EXPECT_EQ(w.right, 1);
       }},
      {"floors, scale and slope", h + "LOD 0 1\nWALL 0 1\nSCALE 20 40\nROOF_SLOPE 30\nBOTTOM 0 .125\nMIDDLE .125 .25\nMIDDLE .25 .375\nTOP .375 .5\n", true,
          [](const FacadeObj_t& f) {
         const FacadeWall_t& w = f.lods[0].walls[0];
         EXPECT_EQ(w.x_scale, 20.0);
         EXPECT_EQ(w.y_scale, 40.0);
         EXPECT_EQ(w.roof_slope, 30.0);
         EXPECT_EQ(w.t_floors.size(), 4u);
         EXPECT_EQ(w.bottom, 1);
         EXPECT_EQ(w.middle, 2);
         EXPECT_EQ(w.top, 1);
       }},
      {"no final line break", h + "TEXTURE a.png\nTWO_SIDED 1", true,
          [](const FacadeObj_t& f) { EXPECT_TRUE(f.two_sided); }},
      {"number at the end of the data", h + "LOD 3 4", true,
          [](const FacadeObj_t& f) { EXPECT_EQ(f.lods[0].lod_far, 4.0f); }},
      {"empty file", "", false, nullptr},
  };
  TestTempDir dir;
  int         i = 0;
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.note);
    const std::string name = "f" + std::to_string(i++) + ".fac";
    dir.write(name, c.text);
    FacadeObj_t f;
    EXPECT_EQ(ReadFacadeObjFile(dir.file(name).c_str(), f), c.ok);
    if (c.check) c.check(f);
  }
  FacadeObj_t f;
  f.texture = "kept";
  EXPECT_FALSE(ReadFacadeObjFile(dir.file("missing.fac").c_str(), f));
  EXPECT_EQ(f.texture, "kept");
  EXPECT_TRUE(f.is_ring);  // reset before the file is opened
}

// ---------------------------------------------------------------------------
// Polygon callbacks
// ---------------------------------------------------------------------------

class PolygonCallbacks : public ::testing::Test {
protected:
  DSF_LoadState s{};
  int32_t       saved_density = 0;
  void          SetUp() override {
    saved_density = stg.draw_objs_06;
    DSF_CleanLoadState(&s);
    s.pass      = 1;
    s.is_forest = {0, 1, 0};  // 0 facade, 1 forest, 2 beach
    s.is_beach  = {0, 0, 1};
    SYS_test_rand_reset();
  }
  void TearDown() override {
    stg.draw_objs_06 = saved_density;
    SYS_test_rand_reset();
  }
  // One polygon of 'points' points per winding at 'depth'; coordinates i,
  // 10 + i, ... for point i.
  void polygon(unsigned def, unsigned short param, int depth, std::vector<int> windings) {
    DSF_BeginPolygon(def, param, depth, &s);
    for (int n : windings) {
      DSF_BeginPolygonWinding(&s);
      for (int i = 0; i < n; ++i) {
        double c[6] = {(double)i, 10.0 + i, 100.0 + i, 0.6, 0.0, 2.9};
        DSF_AddPolygonPoint(c, &s);
      }
      DSF_EndPolygonWinding(&s);
    }
    DSF_EndPolygon(&s);
  }
};

TEST_F(PolygonCallbacks, DensityRequireRuleAndDraws) {
  struct Case {
    const char* note;
    int         density;
    int32_t     required;  // required_facs at that density
    unsigned    def;
    std::vector<int> script;  // values fed to the sequence
    bool        kept;
    int         draws;  // values taken
  };
  const Case cases[] = {
      {"density 0 drops", 0, -1, 0, {0}, false, 1},
      {"density 6 keeps the last sixth", 6, -1, 0, {32767}, true, 1},
      {"density 3: r = 3 kept", 3, -1, 0, {16383}, true, 1},  // 6 x 16383 / 32768 = 2.99 -> r 3
      {"density 3: r = 4 dropped", 3, -1, 0, {16384}, false, 1},
      {"required at density 0, no draw", 0, 0, 0, {5}, true, 0},
      {"required from a higher index only", 0, 1, 0, {5}, false, 1},
      {"negative rule compared unsigned", 0, -2, 0, {5}, false, 1},
      {"forest kept at density 0, no draw", 0, -1, 1, {5}, true, 0},
      {"beach kept at density 0, no draw", 0, -1, 2, {5}, true, 0},
      {"density past 6 clamps to 6", 60, -1, 0, {32767}, true, 1},
      {"negative density clamps to 0", -4, -1, 0, {0}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    s.polygons.clear();
    stg.draw_objs_06 = c.density;
    for (int32_t& r : s.required_facs) r = -1;
    s.required_facs[std::clamp(c.density, 0, 6)] = c.required;
    std::vector<int> script = c.script;
    script.push_back(12345);  // the marker after the values a case may take
    SYS_test_rand_script(script);
    polygon(c.def, 7, 3, {3});
    EXPECT_EQ(s.polygons.size(), c.kept ? 1u : 0u);
    EXPECT_EQ(SYS_rand(), c.draws ? 12345 : c.script[0]);
    SYS_test_rand_reset();
  }
}

TEST_F(PolygonCallbacks, DepthsPointsNormalsAndSubtypes) {
  stg.draw_objs_06 = 6;
  polygon(1, 65535, 2, {3});
  polygon(1, 1, 3, {2});
  polygon(1, 2, 6, {5, 4});
  polygon(2, 3, 4, {2});
  ASSERT_EQ(s.polygons.size(), 4u);
  const DSF_PolygonInfo& d2 = s.polygons[0];
  EXPECT_TRUE(d2.needs_y);
  EXPECT_EQ(d2.param, -1);
  EXPECT_EQ(d2.windings[0][1].x, 11.0);  // latitude
  EXPECT_EQ(d2.windings[0][1].y, 1.0);   // longitude
  EXPECT_EQ(d2.windings[0][1].z, 0.0);
  EXPECT_TRUE(d2.normals.empty());
  EXPECT_TRUE(d2.subtypes.empty());
  const DSF_PolygonInfo& d3 = s.polygons[1];
  EXPECT_FALSE(d3.needs_y);
  EXPECT_EQ(d3.windings[0][1].z, 101.0);
  EXPECT_TRUE(d3.normals.empty());
  const DSF_PolygonInfo& d6 = s.polygons[2];
  ASSERT_EQ(d6.windings.size(), 2u);
  ASSERT_EQ(d6.normals.size(), 2u);
  ASSERT_EQ(d6.subtypes.size(), 2u);
  EXPECT_EQ(d6.windings[0].size(), 5u);
  EXPECT_EQ(d6.windings[1].size(), 4u);
  EXPECT_EQ(d6.normals[1].size(), 4u);
  EXPECT_EQ(d6.subtypes[0], (std::vector<int32_t>{2, 2, 2, 2, 2}));
  EXPECT_EQ(d6.normals[0][0].y, (double)0.8f);
  // Depth 4 carries no z: it reads 0.
  const DSF_PolygonInfo& d4 = s.polygons[3];
  ASSERT_EQ(d4.normals.size(), 1u);
  EXPECT_EQ(d4.normals[0][0].z, 0.0);
  EXPECT_EQ(d4.normals[0][0].y, (double)0.8f);
  EXPECT_TRUE(d4.subtypes.empty());
}

TEST_F(PolygonCallbacks, NormalAndSubtypeValues) {
  stg.draw_objs_06 = 6;
  struct Case {
    double a, b, sub;
    float  y;
    int    subtype;
  };
  const float h_small = (float)(1.0 - (double)0.6f * 0.6f - (double)0.8f * 0.8f);  // just below 0
  const Case  cases[] = {{0, 0, 2.9, 1.0f, 2},
                         {0.6, 0, -2.9, 0.8f, -2},
                         {1, 1, 0, -1.0f, 0},
                         {0.6, 0.8, 1e12, -(float)std::sqrt(-(double)h_small), INT32_MAX}};
  ASSERT_LT(h_small, 0.0f);
  DSF_BeginPolygon(2, 0, 6, &s);
  DSF_BeginPolygonWinding(&s);
  for (const Case& c : cases) {
    const double co[6] = {0, 0, 0, c.a, c.b, c.sub};
    DSF_AddPolygonPoint(co, &s);
  }
  DSF_EndPolygon(&s);
  const DSF_PolygonInfo& p = s.polygons.at(0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.normals[0][i].y, (double)cases[i].y);
    EXPECT_EQ(p.normals[0][i].x, cases[i].a);
    EXPECT_EQ(p.subtypes[0][i], cases[i].subtype);
  }
  EXPECT_NE(p.normals[0][3].y, 0.0);
}

TEST_F(PolygonCallbacks, OrderPassesBadIndicesAndEmptyPolygons) {
  stg.draw_objs_06 = 0;
  // A dropped facade, then a forest: the forest's points are its own.
  SYS_test_rand_script({0});
  polygon(0, 0, 3, {4});
  polygon(1, 9, 3, {2});
  ASSERT_EQ(s.polygons.size(), 1u);
  EXPECT_EQ(s.polygons[0].type, 1);
  EXPECT_EQ(s.polygons[0].windings[0].size(), 2u);
  EXPECT_EQ(s.cur_poly_info, nullptr);  // closed
  // Another pass: nothing.
  for (int pass : {0, 2, 3}) {
    s.pass = pass;
    polygon(1, 9, 3, {2});
  }
  s.pass = 1;
  EXPECT_EQ(s.polygons.size(), 1u);
  // Past the definitions: dropped and counted.
  polygon(3, 0, 3, {2});
  polygon(0xFFFFFFFFu, 0, 3, {2});
  EXPECT_EQ(s.polygons.size(), 1u);
  EXPECT_EQ(s.bad_polygon_defs, 2);
  // Closed without a winding: removed.
  polygon(1, 0, 3, {});
  EXPECT_EQ(s.polygons.size(), 1u);
  EXPECT_EQ(s.cur_poly_info, nullptr);
  // Cursors stay valid across appends that move the lists.
  polygon(1, 0, 6, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(s.polygons.back().subtypes.size(), 9u);
}

// ---------------------------------------------------------------------------
// Floors for a height, panels per edge
// ---------------------------------------------------------------------------

TEST(FacadeFloors, ForHeight) {
  FacadeObj_t f;
  EXPECT_EQ(FindFloorsForHeight(f, 30), 0);  // no levels
  f.lods.emplace_back();
  EXPECT_EQ(FindFloorsForHeight(f, 30), 0);  // no walls
  FacadeWall_t w = wall_111();
  w.t_floors     = {{0, 0.125f}, {0.125f, 0.25f}, {0.25f, 0.375f}, {0.375f, 0.5f}};
  w.middle       = 2;
  f.lods[0].walls.push_back(w);
  const struct {
    float height;
    int   floors;
  } cases[] = {{4, 1}, {5, 2}, {8, 2}, {10, 2}, {19.9f, 3}, {20, 4}, {29, 5}, {30, 6}, {31, 6}, {-3, 1}};
  for (const auto& c : cases) EXPECT_EQ(FindFloorsForHeight(f, c.height), c.floors) << c.height << " m";
  // Divisors that give no size: bottom and top floors.
  for (double y : {0.0, -40.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    f.lods[0].walls[0].y_scale = y;
    EXPECT_EQ(FindFloorsForHeight(f, 30), 2) << y;
  }
  f.lods[0].walls[0].y_scale  = 40;
  f.lods[0].walls[0].t_floors = {{0, 0.125f}, {0.125f, 0.125f}, {0.125f, 0.125f}, {0.375f, 0.5f}};  // mid 0
  EXPECT_EQ(FindFloorsForHeight(f, 30), 2);
  f.lods[0].walls[0].t_floors = {{0, 0.125f}, {0.125f, 0.25f}, {0.25f, 0.375f}, {0.375f, 0.5f}};
  f.lods[0].walls[0].y_scale  = 1e-30;  // a count past the int range saturates
  EXPECT_EQ(FindFloorsForHeight(f, 30), INT32_MAX);
}

TEST(FacadeLevels, PanelsPerEdgeAndWallChoice) {
  // One wall of one 0.25 panel, x_scale 20: 5 m panels.
  FacadeWall_t w = wall_111();
  w.s_panels     = {{0, 0.25f}};
  w.left = 0, w.center = 1, w.right = 0;
  FacadeObj_t f;
  f.is_ring = false;
  f.lods.emplace_back().walls.push_back(w);
  const struct {
    double length;
    int    panels;
  } cases[] = {{25, 5}, {27.4, 5}, {27.5, 6}, {2.5, 1}, {0, 1}};
  for (const auto& c : cases) {
    Sink s;
    BuildFacadeObjLOD(0, f, {{0, 0, 0}, {c.length, 0, 0}}, 1, kUp, Sink::take, &s);
    // One centre group of one panel: every panel a column of its own.
    EXPECT_EQ(s.count(FACADE_KIND_QUADS), c.panels) << c.length << " m";
  }
  // Zero panel width: 1 panel.
  f.lods[0].walls[0].x_scale = 0;
  Sink s0;
  BuildFacadeObjLOD(0, f, {{0, 0, 0}, {25, 0, 0}}, 1, kUp, Sink::take, &s0);
  EXPECT_EQ(s0.count(FACADE_KIND_QUADS), 1);

  // The wall type by length: min inclusive, max exclusive, first fit,
  // else type 0. Type 0 has 0.0..0.25 s, type 1 0.5..0.75.
  FacadeObj_t two;
  two.is_ring = false;
  FacadeWall_t a = w, b = w;
  a.min_width = 0, a.max_width = 10;
  b.min_width = 10, b.max_width = 20, b.s_panels = {{0.5f, 0.75f}};
  two.lods.emplace_back().walls = {a, b};
  const struct {
    double length;
    float  s0;
  } choice[] = {{9.99, 0.0f}, {10, 0.5f}, {19.99, 0.5f}, {20, 0.0f}};
  for (const auto& c : choice) {
    Sink s;
    BuildFacadeObjLOD(0, two, {{0, 0, 0}, {c.length, 0, 0}}, 1, kUp, Sink::take, &s);
    ASSERT_FALSE(s.prims.empty());
    EXPECT_EQ(s.prims[0].st[0], c.s0) << c.length << " m";
  }
}

// ---------------------------------------------------------------------------
// Walls and panels
// ---------------------------------------------------------------------------

// The s ranges of the quads of one row, as "first-last" panel indices
// (recovered from the wall's s values 0, 1, 2, ... per panel).
std::vector<std::string> row_blocks(const FacadeWall_t& w, const Sink& s) {
  std::vector<std::string> out;
  for (const Prim& p : s.prims) {
    if (p.kind != FACADE_KIND_QUADS || p.xyz[1] != 0.0f) continue;  // bottom row only
    out.push_back(std::to_string((int)p.st[0]) + "-" + std::to_string((int)p.st[4] - 1));
  }
  (void)w;
  return out;
}

TEST(FacadeWalls, SplitOfPanels) {
  // Panel i spans s from i to i + 1, so each quad's s range names its panels.
  auto wall = [](int l, int c, int r) {
    FacadeWall_t w = wall_111();
    w.s_panels.clear();
    for (int i = 0; i < l + c + r; ++i) w.s_panels.push_back({(float)i, (float)i + 1});
    w.left = l, w.center = c, w.right = r;
    return w;
  };
  const Segment3 base{{0, 0, 0}, {10, 0, 0}};
  const struct {
    int                      l, c, r, n;
    std::vector<std::string> blocks;
  } cases[] = {
      {1, 1, 1, 1, {"0-0"}},
      {1, 1, 1, 2, {"0-0", "2-2"}},
      {1, 1, 1, 3, {"0-2"}},
      {1, 1, 1, 4, {"0-1", "1-2"}},
      {1, 1, 1, 5, {"0-1", "1-1", "1-2"}},
      {1, 1, 1, 6, {"0-1", "1-1", "1-1", "1-2"}},
      {1, 1, 1, 7, {"0-1", "1-1", "1-1", "1-1", "1-2"}},
      // L C1 C2 C3, C1 C2 C3, C1, C1 C2 C3 R.
      {1, 3, 1, 12, {"0-3", "1-3", "1-1", "1-4"}},
      // No centre panels: only the ends, stretched.
      {1, 0, 1, 9, {"0-0", "1-1"}},
      // Ends of unequal size that the halving cannot share: indices stay in.
      {0, 1, 3, 1, {"3-3"}},
      {2, 1, 0, 1, {"0-0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.l << "/" << c.c << "/" << c.r << " n " << c.n);
    const FacadeWall_t w = wall(c.l, c.c, c.r);
    Sink               s;
    BuildOneFacade(w, base, base, 3, c.n, kUp, false, 0, 1000, Sink::take, &s);
    EXPECT_EQ(row_blocks(w, s), c.blocks);
    // The last column ends at p2 exactly.
    float max_x = 0;
    for (const Prim& p : s.prims) max_x = std::max({max_x, p.xyz[6], p.xyz[9]});
    EXPECT_EQ(max_x, 10.0f);
  }
}

TEST(FacadeWalls, FloorsHeightsWindingAndEmptyWalls) {
  const FacadeWall_t w = wall_111();
  const Segment3     base{{0, 0, 0}, {10, 0, 0}};
  // Exactly one of each: one quad over the whole wall.
  Sink         one;
  const double h = BuildOneFacade(w, base, base, 3, 3, kUp, false, 50, 900, Sink::take, &one);
  EXPECT_EQ(h, 0.375 * 40);
  ASSERT_EQ(one.prims.size(), 1u);
  const Prim& q = one.prims[0];
  EXPECT_EQ(q.near_lod, 50.0f);
  EXPECT_EQ(q.far_lod, 900.0f);
  EXPECT_EQ(q.st, (std::vector<float>{0, 0, 0, 0.375f, 0.75f, 0.375f, 0.75f, 0}));
  // Counter-clockwise seen from up x (p2 - p1) = -z, i.e. from the north:
  // x toward the viewer's left... the signed area in the x-y plane seen
  // from -z is positive.
  double area = 0;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    // Seen from -z, the viewer's right is -x: use (-x, y).
    area += (-q.xyz[3 * i]) * q.xyz[3 * j + 1] - (-q.xyz[3 * j]) * q.xyz[3 * i + 1];
  }
  EXPECT_GT(area, 0.0);

  // Floors: 1..7 rows (without the roof floor) follow the split table.
  const struct {
    int floors, rows;
  } rows[] = {{1, 1}, {2, 2}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}};
  for (const auto& r : rows) {
    Sink s;
    BuildOneFacade(w, base, base, r.floors, 3, kUp, false, 0, 1, Sink::take, &s);
    EXPECT_EQ((int)s.prims.size(), r.rows) << r.floors << " floors";
  }

  // Nothing built: no floors, panels of zero width, no panels, no floors.
  FacadeWall_t zero = w;
  for (auto& p : zero.s_panels) p.second = p.first;
  FacadeWall_t no_panels = w;
  no_panels.s_panels.clear();
  no_panels.left = no_panels.center = no_panels.right = 0;
  FacadeWall_t no_floors                              = w;
  no_floors.t_floors.clear();
  no_floors.bottom = no_floors.middle = no_floors.top = 0;
  const struct {
    const FacadeWall_t* wall;
    int                 floors;
  } empty[] = {{&w, 0}, {&zero, 3}, {&no_panels, 3}, {&no_floors, 3}};
  for (const auto& e : empty) {
    Sink s;
    EXPECT_EQ(BuildOneFacade(*e.wall, base, base, e.floors, 3, kUp, true, 0, 1, Sink::take, &s), 0.0);
    EXPECT_TRUE(s.prims.empty());
  }

  // The roof floor: 1 floor with equal ends draws only the roof row, from
  // the base to the roof segment.
  const Segment3 roof{{1, 0, 1}, {9, 0, 1}};
  Sink           r1;
  EXPECT_EQ(BuildOneFacade(w, base, roof, 1, 3, kUp, true, 0, 1, Sink::take, &r1), 0.125 * 40);
  ASSERT_EQ(r1.prims.size(), 1u);
  EXPECT_EQ(r1.prims[0].xyz[0], 0.0f);   // vertex 0 on the base
  EXPECT_EQ(r1.prims[0].xyz[3], 1.0f);   // vertex 1 on the roof segment
  EXPECT_EQ(r1.prims[0].xyz[4], 5.0f);   // at the full height
  EXPECT_EQ(r1.prims[0].st[1], 0.25f);   // the last floor's t
  // The roof floor taken from a wall without top floors: the group that
  // holds the list's last entry gives it up, and no index leaves the list.
  FacadeWall_t mid_only = w;
  mid_only.t_floors     = {{0, 0.125f}};
  mid_only.bottom = mid_only.top = 0, mid_only.middle = 1;
  for (int floors : {1, 2, 3, 9}) {
    Sink m;
    EXPECT_EQ(BuildOneFacade(mid_only, base, roof, floors, 3, kUp, true, 0, 1, Sink::take, &m), 5.0) << floors;
    EXPECT_EQ(m.prims.size(), 1u) << "the roof floor row only";
  }
  // With the roof floor and every floor asked: each floor once, bottom up.
  Sink all;
  BuildOneFacade(w, base, roof, 3, 3, kUp, true, 0, 1, Sink::take, &all);
  std::vector<float> t0;
  for (const Prim& p : all.prims) t0.push_back(p.st[1]);
  EXPECT_EQ(t0, (std::vector<float>{0, 0.25f}));  // rows: bottom+middle in one block, then the roof floor
}

TEST(FacadeWalls, LimitsStretchWithoutLoss) {
  FacadeWall_t   w = wall_111();
  const Segment3 base{{0, 0, 0}, {10, 0, 0}};
  // 1000 floors asked: built as 256, as high as 1000 floors.
  Sink         s;
  const double h = BuildOneFacade(w, base, base, 1000, 3, kUp, false, 0, 1, Sink::take, &s);
  EXPECT_NEAR(h, 1000 * 5.0, 1e-6);
  EXPECT_EQ((int)s.prims.size(), 1 + 252 + 1);  // 2, 252 repeated, 2
  // Panels past the limit: 4096 built, ending at p2.
  Sink p;
  BuildOneFacade(w, base, base, 3, 100000, kUp, false, 0, 1, Sink::take, &p);
  EXPECT_EQ((int)p.prims.size(), 1 + 4092 + 1);
  EXPECT_EQ(p.prims.back().xyz[6], 10.0f);
}

// ---------------------------------------------------------------------------
// Levels of detail and roofs
// ---------------------------------------------------------------------------

FacadeObj_t roofed(int corners = 4) {
  FacadeObj_t f;
  f.is_ring = true;
  FacadeLOD_t& l = f.lods.emplace_back();
  l.lod_near = 0, l.lod_far = 1000;
  l.walls.push_back(wall_111());
  for (int i = 0; i < corners; ++i) {
    l.roof_s.push_back(i == 1 || i == 2 ? 1.0 : 0.0);
    l.roof_t.push_back(i >= 2 ? 1.0 : 0.0);
  }
  return f;
}

TEST(FacadeLevels, RoofsBySize) {
  const FacadeObj_t f = roofed();
  const struct {
    int  points;
    bool tessellated;
  } cases[] = {{3, false}, {4, false}, {5, true}, {90, true}, {256, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    Sink s;
    BuildFacadeObj(f, ring_of(c.points, 50), 3, kUp, Sink::take, &s);
    ASSERT_GE(s.prims.size(), 2u);
    EXPECT_EQ(s.prims.front().kind, FACADE_KIND_BEGIN);
    EXPECT_EQ(s.prims.back().kind, FACADE_KIND_END);
    // Walls first (quads that stand on the ground), then the roof.
    size_t i = 1;
    while (i < s.prims.size() && s.prims[i].kind == FACADE_KIND_QUADS && s.prims[i].xyz[1] == 0.0f) ++i;
    EXPECT_GE((int)i - 1, c.points) << "a wall on every edge";
    int triangles = 0;
    for (; i + 1 < s.prims.size(); ++i) {
      const Prim& p = s.prims[i];
      if (!c.tessellated) {
        EXPECT_EQ(p.kind, c.points == 3 ? FACADE_KIND_TRIANGLES : FACADE_KIND_QUADS);
        EXPECT_EQ(p.count, c.points);
        triangles += c.points - 2;
        continue;
      }
      ASSERT_LE(p.kind, FACADE_KIND_FAN);
      EXPECT_LE(p.count, 255);
      triangles += p.kind == FACADE_KIND_TRIANGLES ? p.count / 3 : p.count - 2;
    }
    EXPECT_EQ(triangles, c.points - 2);
  }
  // 257 points: the alert, after the walls.
  Sink              s;
  const AlertRecord a = expect_fatal_alert([&] { BuildFacadeObj(f, ring_of(257, 50), 3, kUp, Sink::take, &s); });
  EXPECT_EQ(a.l1, "Too many pts in roof polygon");
  EXPECT_STREQ(a.file, "FacadeObj");
  EXPECT_EQ(a.line, 671);
  EXPECT_GE(s.count(FACADE_KIND_QUADS), 257);  // the walls came first
}

TEST(FacadeLevels, RoofCornersOpenRingsSlopesAndLevels) {
  // Three points: vertex 0 above inset point 2 with corner 0.
  FacadeObj_t          f = roofed(3);
  const Polygon3 tri      = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
  Sink           s;
  BuildFacadeObj(f, tri, 3, kUp, Sink::take, &s);
  const Prim& roof = s.prims[s.prims.size() - 2];
  ASSERT_EQ(roof.kind, FACADE_KIND_TRIANGLES);
  EXPECT_EQ(roof.xyz[0], 10.0f);
  EXPECT_EQ(roof.xyz[2], 10.0f);
  EXPECT_EQ(roof.xyz[1], 15.0f);  // on top of 3 floors of 5 m
  EXPECT_EQ(roof.xyz[6], 0.0f);
  EXPECT_EQ(roof.xyz[8], 0.0f);
  EXPECT_EQ(roof.st[0], 0.0f);
  EXPECT_EQ(roof.st[2], 1.0f);

  // Open footprint: N - 1 walls, no roof.
  f.is_ring = false;
  Sink open;
  BuildFacadeObj(f, square(20), 3, kUp, Sink::take, &open);
  for (const Prim& p : open.prims) {
    if (p.kind != FACADE_KIND_QUADS) continue;
    EXPECT_EQ(std::min({p.xyz[1], p.xyz[4], p.xyz[7], p.xyz[10]}), 0.0f) << "a wall, not a roof";
    EXPECT_FALSE(p.xyz[2] == 0 && p.xyz[5] == 0 && p.xyz[8] == 0 && p.xyz[11] == 0) << "no wall on the closing edge";
  }
  EXPECT_GT(open.count(FACADE_KIND_QUADS), 0);

  // Slopes: the roof floor's top moves in by 5 m x tan(slope).
  for (double slope : {45.0, 30.0}) {
    SCOPED_TRACE(slope);
    FacadeObj_t sl                   = roofed(4);
    sl.lods[0].walls[0].roof_slope = slope;
    Sink ss;
    BuildFacadeObj(sl, square(40), 3, kUp, Sink::take, &ss);
    const Prim& r = ss.prims[ss.prims.size() - 2];
    ASSERT_EQ(r.kind, FACADE_KIND_QUADS);
    const double d = 5.0 * std::tan(slope * 3.141592653589793 / 180.0);
    // Roof vertex 0 is above footprint point 3 (40, 0): moved in to (40 - d, d).
    EXPECT_NEAR(r.xyz[0], 40 - d, 1e-4);
    EXPECT_NEAR(r.xyz[2], d, 1e-4);
    EXPECT_EQ(r.xyz[1], 15.0f);
  }

  // Two levels: two sets between one pair of markers, each with its range.
  FacadeObj_t two = roofed(4);
  two.lods.push_back(two.lods[0]);
  two.lods[1].lod_near = 1000, two.lods[1].lod_far = 5000;
  Sink sl;
  BuildFacadeObj(two, square(20), 3, kUp, Sink::take, &sl);
  EXPECT_EQ(sl.count(FACADE_KIND_BEGIN), 1);
  EXPECT_EQ(sl.count(FACADE_KIND_END), 1);
  // The second set follows the first whole, each with its roof last.
  const size_t half = (sl.prims.size() - 2) / 2;
  ASSERT_EQ(sl.prims.size(), 2 + 2 * half);
  for (size_t i = 0; i < half; ++i) {
    const Prim &a = sl.prims[1 + i], &b = sl.prims[1 + half + i];
    EXPECT_EQ(a.far_lod, 1000.0f);
    EXPECT_EQ(b.near_lod, 1000.0f);
    EXPECT_EQ(b.far_lod, 5000.0f);
    EXPECT_EQ(a.xyz, b.xyz);
  }
  EXPECT_EQ(sl.prims[half].xyz[1], 15.0f);  // the first set's roof

  // An empty footprint: the markers only.
  Sink e;
  BuildFacadeObj(two, {}, 3, kUp, Sink::take, &e);
  EXPECT_EQ(e.kinds(), (std::vector<int>{6, 7}));
}

TEST(FacadeLevels, CrossedOutlines) {
  // An inset wider than the footprint turns the ring inside out: the level
  // keeps the footprint, its roof flat on the walls' top.
  FacadeObj_t f                   = roofed(4);
  f.lods[0].walls[0].roof_slope = 80;  // 5 m x tan 80 = 28 m in, on a 20 m square
  Sink s;
  const Polygon3 ring = ring_of(8, 10);
  BuildFacadeObj(f, ring, 3, kUp, Sink::take, &s);
  float max_r = 0, min_r = 1e9f;
  for (const Prim& p : s.prims)
    if (p.kind <= FACADE_KIND_FAN && p.kind != FACADE_KIND_QUADS)
      for (int i = 0; i < p.count; ++i) {
        const float r = std::hypot(p.xyz[3 * i], p.xyz[3 * i + 2]);
        max_r = std::max(max_r, r), min_r = std::min(min_r, r);
      }
  EXPECT_NEAR(max_r, 10.0f, 1e-3f);
  EXPECT_NEAR(min_r, 10.0f, 1e-3f);
  // A footprint that crosses itself gets its walls and no roof.
  FacadeObj_t    flat = roofed(4);
  const Polygon3 bow  = {{0, 0, 0}, {10, 0, 10}, {10, 0, 0}, {0, 0, 10}, {-5, 0, 5}};
  Sink           b;
  BuildFacadeObj(flat, bow, 3, kUp, Sink::take, &b);
  EXPECT_GT(b.count(FACADE_KIND_QUADS), 0);
  EXPECT_EQ(b.count(FACADE_KIND_TRIANGLES) + b.count(FACADE_KIND_STRIP) + b.count(FACADE_KIND_FAN), 0);
}

// ---------------------------------------------------------------------------
// Roof tessellation
// ---------------------------------------------------------------------------

TEST(FacadeTess, TextureRectangleModesAndCorners) {
  gExtrudeTessFunc = Sink::take;
  Sink s;
  gExtrudeTessRef = &s;
  gExtrudeTessS1 = 0, gExtrudeTessS2 = 0.5f, gExtrudeTessT1 = 0, gExtrudeTessT2 = 0.5f;
  gExtrudeX1 = 10, gExtrudeX2 = 20, gExtrudeZ1 = 0, gExtrudeZ2 = 0;  // no z extent
  for (unsigned mode : {4u, 5u, 6u}) {
    ExtrudeTessBegin(mode);
    for (float x : {10.0f, 20.0f, 30.0f}) {
      float v[3] = {x, 0, 7};
      ExtrudeTessVertex(v);
    }
    ExtrudeTessEnd();
  }
  ASSERT_EQ(s.prims.size(), 3u);
  EXPECT_EQ(s.kinds(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(s.prims[0].st, (std::vector<float>{0, 0, 0.25f, 0, 0.5f, 0}));

  // One roof corner pair: corner 2 mod 1 is corner 0, no span, so every
  // tessellated vertex takes that pair.
  FacadeObj_t f = roofed(4);
  f.lods[0].roof_s = {0.3}, f.lods[0].roof_t = {0.7};
  Sink r;
  BuildFacadeObj(f, ring_of(6, 10), 3, kUp, Sink::take, &r);
  int roof_vertices = 0;
  for (const Prim& p : r.prims)
    if (p.kind <= FACADE_KIND_FAN)
      for (int i = 0; i < p.count; ++i, ++roof_vertices) {
        EXPECT_EQ(p.st[2 * i], 0.3f);
        EXPECT_EQ(p.st[2 * i + 1], 0.7f);
      }
  EXPECT_GE(roof_vertices, 6);
}

// A star of 'spikes' spikes (twice as many points), counter-clockwise from
// above: its spikes are lone triangles once the core is drawn as strips and
// fans, and the tessellator gathers them into one list.
Polygon3 star(int spikes, double outer, double inner) {
  Polygon3 p;
  for (int i = 0; i < 2 * spikes; ++i) {
    const double a = 3.141592653589793 * i / spikes, r = i % 2 ? inner : outer;
    p.push_back({r * std::cos(a), 0, -r * std::sin(a)});
  }
  return p;
}

TEST(FacadeTess, LongPrimitivesGoOutInParts) {
  // The system tessellator itself hands over more than 255 vertices in one
  // primitive for this roof.
  const Polygon3      outline = star(128, 50, 25);  // 256 points, the most a roof may have
  std::vector<double> loc;
  std::vector<float>  pts;
  for (const Point3& p : outline) loc.insert(loc.end(), {p.x, p.y, p.z}), pts.insert(pts.end(), {(float)p.x, 0, (float)p.z});
  std::vector<float*> data;
  for (size_t i = 0; i < outline.size(); ++i) data.push_back(&pts[3 * i]);
  static int longest = 0, current = 0;
  longest = current = 0;
  SYS_tess_polygon(
      loc.data(), data.data(), (int)outline.size(), [](unsigned) { current = 0; },
      [](float*) { longest = std::max(longest, ++current); }, [] {});
  ASSERT_GT(longest, 255) << "the tessellator never passes 255 vertices in one primitive";

  // Built as a roof: the same triangle count, every part at most 255
  // vertices, no alert.
  FacadeObj_t f = roofed(4);
  f.lods[0].walls.clear();
  Sink s;
  BuildFacadeObj(f, outline, 3, kUp, Sink::take, &s);
  int triangles = 0, parts = 0;
  for (const Prim& p : s.prims) {
    if (p.kind > FACADE_KIND_FAN) continue;
    ++parts;
    EXPECT_LE(p.count, 255);
    triangles += p.kind == FACADE_KIND_TRIANGLES ? p.count / 3 : p.count - 2;
  }
  EXPECT_EQ(triangles, (int)outline.size() - 2);
  EXPECT_GT(parts, 1);
}

TEST(FacadeTess, PartsKeepEveryTriangleAndItsTurn) {
  // A fan and a strip of 300 vertices fed by hand: the triangles that come
  // out, with their turn, are those that went in.
  for (unsigned mode : {SYS_TESS_TRIANGLES, SYS_TESS_TRIANGLE_STRIP, SYS_TESS_TRIANGLE_FAN}) {
    SCOPED_TRACE(mode);
    Sink s;
    gExtrudeTessFunc = Sink::take;
    gExtrudeTessRef  = &s;
    gExtrudeX2 = gExtrudeZ2 = 1;
    const int n          = mode == SYS_TESS_TRIANGLES ? 600 : 300;
    ExtrudeTessBegin(mode);
    for (int i = 0; i < n; ++i) {
      float v[3] = {(float)i, 0, 0};
      ExtrudeTessVertex(v);
    }
    ExtrudeTessEnd();
    auto tris = [](int kind, const std::vector<int>& v) {
      std::vector<std::vector<int>> t;
      for (size_t i = 0; i + 2 < v.size() + (kind == 0 ? 0 : 0); i += kind == 0 ? 3 : 1) {
        if (kind == 0) t.push_back({v[i], v[i + 1], v[i + 2]});
        else if (kind == 1) t.push_back(i % 2 ? std::vector<int>{v[i + 1], v[i], v[i + 2]} : std::vector<int>{v[i], v[i + 1], v[i + 2]});
        else t.push_back({v[0], v[i + 1], v[i + 2]});
      }
      return t;
    };
    std::vector<int> all;
    for (int i = 0; i < n; ++i) all.push_back(i);
    const int                     kind = (int)mode - 4;
    std::vector<std::vector<int>> want = tris(kind, all), got;
    for (const Prim& p : s.prims) {
      EXPECT_EQ(p.kind, kind);
      EXPECT_LE(p.count, 255);
      std::vector<int> v;
      for (int i = 0; i < p.count; ++i) v.push_back((int)p.xyz[3 * i]);
      for (auto& t : tris(kind, v)) got.push_back(t);
    }
    EXPECT_EQ(got, want);
  }
  // Quads are not parted: the 256th vertex ends the program.
  Sink s;
  gExtrudeTessRef = &s;
  ExtrudeTessBegin(SYS_TESS_QUADS);
  float v[3] = {0, 0, 0};
  for (int i = 0; i < 255; ++i) ExtrudeTessVertex(v);
  const AlertRecord a = expect_fatal_alert([&] { ExtrudeTessVertex(v); });
  EXPECT_EQ(a.l1, "Ran out of facade points.");
  EXPECT_EQ(a.line, 127);
}

}  // namespace
