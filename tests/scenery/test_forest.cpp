// Forests: the ".for" reader over small files in a temporary folder (the
// image search and load are stand-ins handing out slots by path from 3050),
// and the planting of trees over polygons into a recording receiver, with
// SYS_rand's values scripted and the ground laid flat.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <cstring>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/terrain_query.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"
#include "shell/texman.h"
#include "support/test_support.h"

namespace {

// ---------------------------------------------------------------------------
// Reader stand-ins
// ---------------------------------------------------------------------------

struct ForestImages {
  struct Load {
    int32_t     filter;
    std::string path;
  };
  std::vector<std::string>       resolved;  // every name asked for
  std::vector<Load>              loads;
  std::map<std::string, int32_t> slots;
};
ForestImages& forest_fake() {
  static ForestImages f;
  return f;
}
// Names starting "missing" (and the empty name) are found nowhere; the rest
// lie beside the definition. A path holding "zero" loads to slot 0.
void forest_resolve(const std::string& folder, const std::string& name, std::string& out) {
  forest_fake().resolved.push_back(name);
  if (name.empty() || name.rfind("missing", 0) == 0) return;
  out = folder + name;
}
int32_t forest_load(int32_t filter, const std::string& path) {
  ForestImages& f = forest_fake();
  f.loads.push_back({filter, path});
  if (path.find("zero") != std::string::npos) return 0;
  auto it = f.slots.find(path);
  if (it != f.slots.end()) return it->second;
  const int32_t slot = 3050 + (int32_t)f.slots.size();
  f.slots[path]      = slot;
  return slot;
}
const terrain_image_io forest_io{forest_resolve, forest_load};

const std::string kForestHead = "A\n800\nFOREST\n";

class ForestDef : public ::testing::Test {
protected:
  void SetUp() override {
    forest_fake() = ForestImages{};
    terrain_image_io_set(&forest_io);
  }
  void TearDown() override { terrain_image_io_set(nullptr); }

  // Writes 'bytes' as "t.for" and reads it into a record that starts as
  // rubbish, so that every default is seen written.
  bool read(const std::string& bytes, forest_info_struct& f) {
    dir.write("t.for", bytes);
    f.tex_ref = 77, f.max_lod = -1, f.x_spacing_m = f.z_spacing_m = -1, f.x_random_m = f.z_random_m = -1;
    f.layers.resize(3);
    return io_read_forest(dir.file("t.for"), f);
  }
  forest_info_struct ok(const std::string& body) {
    forest_info_struct f;
    EXPECT_TRUE(read(kForestHead + body, f)) << body;
    return f;
  }
  AlertRecord fails(const std::string& body) {
    return expect_fatal_alert([&] {
      forest_info_struct f;
      read(kForestHead + body, f);
    });
  }
  TestTempDir dir;
};

void expect_forest_defaults(const forest_info_struct& f, const std::string& note) {
  EXPECT_EQ(f.tex_ref, 0) << note;
  EXPECT_TRUE(f.layers.empty()) << note;
  EXPECT_EQ(f.max_lod, 20000.0f) << note;
  EXPECT_EQ(f.x_spacing_m, 100.0f) << note;
  EXPECT_EQ(f.z_spacing_m, 100.0f) << note;
  EXPECT_EQ(f.x_random_m, 0.0f) << note;
  EXPECT_EQ(f.z_random_m, 0.0f) << note;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Reading a definition
// ---------------------------------------------------------------------------

TEST_F(ForestDef, HeadersAcceptedAndRefused) {
  struct Case {
    std::string bytes;
    bool        accepted;
    const char* note;
  } cases[] = {
      {kForestHead, true, "the header alone: every default"},
      {"I\r\n800 free text\r\n\r\n  FOREST trailing\r\n", true, "CR LF, blanks, an empty line, text after"},
      {"A\n810\nFOREST\n", false, "version 810"},
      {"A\n800\nFORESTS\n", false, "the type word with more letters"},
      {"A\n800\nforest\n", false, "the type word in lower case"},
      {" A\n800\nFOREST\n", false, "a blank before the first byte"},
      {"B\n800\nFOREST\n", false, "a first byte other than A or I"},
  };
  for (const Case& c : cases) {
    forest_info_struct f;
    EXPECT_EQ(read(c.bytes + "TEXTURE a.png\n", f), c.accepted) << c.note;
    if (!c.accepted) expect_forest_defaults(f, c.note);
  }
  forest_info_struct f;
  EXPECT_TRUE(read(kForestHead, f));
  expect_forest_defaults(f, "header only");
  forest_info_struct missing;
  missing.max_lod = 5;
  EXPECT_FALSE(io_read_forest(dir.file("none.for"), missing));
  expect_forest_defaults(missing, "no file");
  EXPECT_FALSE(read("", missing));
  expect_forest_defaults(missing, "an empty file");
}

// The statements that set one number or two, each row read from a fresh
// record: what the grid and distance fields end as.
TEST_F(ForestDef, StatementsAndTheCursorRule) {
  struct Case {
    std::string body;
    float       lod, xs, zs, xr, zr;
    const char* note;
  } cases[] = {
      {"LOD 5000\nSPACING 20 30\nRANDOM 4 5\n", 5000, 20, 30, 4, 5, "one of each"},
      {"LOD \n", 0, 100, 100, 0, 0, "LOD, a blank, the line end: 0"},
      {"LOD\nSPACING 7 8\n", 20000, 7, 8, 0, 0, "LOD directly followed by the line end: not a statement"},
      {"SPACING 10 20 RANDOM 3 4\n", 20000, 10, 20, 3, 4, "two statements on one line"},
      {"LOD 500 600\n", 500, 100, 100, 0, 0, "LOD with two numbers: the second passed over"},
      {"SPACING 10\r\nLOD 5\r\n", 5, 10, 0, 0, 0, "CR LF: one number, z 0, the next line read"},
      {"SPACING 10\nLOD 5\n", 20000, 10, 3130, 0, 0, "LF: z from the next line's first token"},
      {"SPACING 10 20", 20000, 10, 20, 0, 0, "two numbers ending the data"},
      {"SPACING 10", 20000, 10, 0, 0, 0, "one number ending the data"},
      {"  LOD 9\n", 9, 100, 100, 0, 0, "blanks before a keyword"},
      {"lod 9\n\tLOD 9\nLOD", 20000, 100, 100, 0, 0, "lower case, a tab before, a keyword ending the data"},
      {"LOD 1 LOD 2\n", 2, 100, 100, 0, 0, "a statement coming again replaces the value"},
      {" 99\nLOD 1\n99 \nLOD 2\n999\nLOD 3\n", 3, 100, 100, 0, 0, "blank before, blank after, a third 9: no end"},
      {"SPACING 1 2 99\nLOD 4\n", 20000, 1, 2, 0, 0, "99 after a statement's numbers ends the file"},
      {"99\r\nLOD 4\n", 20000, 100, 100, 0, 0, "the end mark"},
      {"LOD 1.2.5\nSPACING 1e3 2,5\n", 1.25f, 633, 165, 0, 0, "second point, letters and commas as digits"},
      {"RANDOM -5 5-\nLOD -+7\n", 7, 100, 100, -5, -5, "minus before or after, plus after minus"},
  };
  for (const Case& c : cases) {
    const forest_info_struct f = ok(c.body);
    EXPECT_EQ(f.max_lod, c.lod) << c.note;
    EXPECT_EQ(f.x_spacing_m, c.xs) << c.note;
    EXPECT_EQ(f.z_spacing_m, c.zs) << c.note;
    EXPECT_EQ(f.x_random_m, c.xr) << c.note;
    EXPECT_EQ(f.z_random_m, c.zr) << c.note;
    EXPECT_TRUE(f.layers.empty()) << c.note;
  }
}

TEST_F(ForestDef, TexturesLookedUpAndLoadedInTurn) {
  // Twice: two lookups and loads, the second slot kept; filter word 23.
  forest_info_struct f = ok("TEXTURE a.png\nTEXTURE b.png\n");
  ASSERT_EQ(forest_fake().loads.size(), 2u);
  EXPECT_EQ(forest_fake().loads[0].filter, TEX_FORMAT_AUTO | TEX_MIPMAP | TEX_HALF_REDUCE);
  EXPECT_EQ(forest_fake().loads[1].path, dir.path() + "b.png");
  EXPECT_EQ(f.tex_ref, forest_fake().slots[dir.path() + "b.png"]);
  // A name ends at a blank; what follows is a further statement.
  forest_fake() = ForestImages{};
  f      = ok("TEXTURE c.png LOD 50\n");
  EXPECT_EQ(forest_fake().resolved, std::vector<std::string>{"c.png"});
  EXPECT_EQ(f.max_lod, 50.0f);
  // Directly followed by the line end or a tab: not a statement.
  forest_fake() = ForestImages{};
  f      = ok("TEXTURE\nTEXTURE\tx.png\n");
  EXPECT_TRUE(forest_fake().resolved.empty());
  EXPECT_EQ(f.tex_ref, 0);
}

TEST_F(ForestDef, ImageAlerts) {
  struct Case {
    std::string body;
    const char *l1, *l4;
    int         line;
    const char* note;
  } cases[] = {
      {"TEXTURE missing.png\n", "Error, could not locate image for forest", "missing.png", 2038, "not found"},
      {"TEXTURE    \n", "Error, could not locate image for forest", "", 2038, "blanks only: an empty name"},
      {"TEXTURE a.png\nTEXTURE missing2.png\n", "Error, could not locate image for forest", "missing2.png", 2038,
       "the second not found, the first loaded"},
      {"TEXTURE zero.png\n", "Error, could not load image for forest", "", 2040, "loads to slot 0"},
  };
  for (const Case& c : cases) {
    forest_fake()              = ForestImages{};
    const AlertRecord a = fails(c.body);
    EXPECT_EQ(a.l1, c.l1) << c.note;
    EXPECT_EQ(a.kind, ALERT_FATAL) << c.note;
    EXPECT_STREQ(a.file, "fin_scn") << c.note;
    EXPECT_EQ(a.line, c.line) << c.note;
    if (c.line == 2038) {
      EXPECT_EQ(a.l2, "") << c.note;
      EXPECT_EQ(a.l3, dir.path()) << c.note;
      EXPECT_EQ(a.l4, c.l4) << c.note;
    } else {
      EXPECT_EQ(a.l2, dir.path()) << c.note;
      EXPECT_EQ(a.l3, "zero.png") << c.note;
      EXPECT_EQ(a.l4, dir.path() + "zero.png") << c.note;
    }
  }
  EXPECT_EQ(forest_fake().loads.size(), 1u);  // the last row: its one load
}

TEST_F(ForestDef, TreesScaledIntoLayers) {
  // Scales 256 by 256, then 512 by 256; a SCALE_X after a tree leaves it.
  forest_info_struct f = ok("SCALE_X 256\nSCALE_Y 256\nTREE 0 0 64 128 32 50 8 12 1\n"
                            "SCALE_X 512\nTREE 0 0 64 128 32 50 8 12 1\nSCALE_X 1\n");
  ASSERT_EQ(f.layers.size(), 1u);
  ASSERT_EQ(f.layers[0].trees.size(), 2u);
  const tree_info_struct& t = f.layers[0].trees[0];
  EXPECT_EQ(t.s1, 0.0f);
  EXPECT_EQ(t.t1, 0.0f);
  EXPECT_EQ(t.s2, 0.25f);
  EXPECT_EQ(t.t2, 0.5f);
  EXPECT_EQ(t.sc, 0.5f);
  EXPECT_EQ(t.a, 0.5f);
  EXPECT_EQ(t.min_height, 8.0f);
  EXPECT_EQ(t.max_height, 12.0f);
  EXPECT_EQ(f.layers[0].trees[1].s2, 0.125f);
  EXPECT_EQ(f.layers[0].trees[1].a, 0.25f);  // the ratio of the sizes in texture units
  EXPECT_EQ(f.layers[0].trees[1].sc, 0.5f);
  EXPECT_EQ(f.layers[0].percent, (std::vector<float>{50, 50}));  // the share as written

  // Layers by first appearance: 5, 2, 5; 7, +7 and 007 one layer, -7 another;
  // the shares 30 and 50 kept as given.
  f = ok("TREE 0 0 1 1 0 30 1 2 5\nTREE 0 0 1 1 0 10 1 2 2\nTREE 0 0 1 1 0 50 3 4 5\n"
         "TREE 0 0 1 1 0 1 1 1 7\nTREE 0 0 1 1 0 2 1 1 +7\nTREE 0 0 1 1 0 3 1 1 007\nTREE 0 0 1 1 0 4 1 1 -7\n");
  ASSERT_EQ(f.layers.size(), 4u);
  EXPECT_EQ(f.layers[0].percent, (std::vector<float>{30, 50}));
  EXPECT_EQ(f.layers[0].trees[1].min_height, 3.0f);
  EXPECT_EQ(f.layers[1].percent, (std::vector<float>{10}));
  EXPECT_EQ(f.layers[2].percent, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(f.layers[3].percent, (std::vector<float>{4}));
}

TEST_F(ForestDef, TreeLinesEndAlike) {
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    const std::string e = eol;
    const forest_info_struct f =
        ok("TREE 0 0 1 1 0 30 1 2 1" + e + "TREE 0 0 1 1 0 40 1 2 1 trailing text" + e + "LOD 7" + e);
    ASSERT_EQ(f.layers.size(), 1u);
    EXPECT_EQ(f.layers[0].percent, (std::vector<float>{30, 40})) << "line end " << (int)eol[0];
    EXPECT_EQ(f.max_lod, 7.0f);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Planting
// ---------------------------------------------------------------------------

namespace {

// Every call of the receiver: its kind, and for a tree its 36 + 24 values.
struct Planted {
  std::vector<int>                kinds;
  std::vector<std::vector<float>> trees;  // xyz (36) then st (24)
  std::vector<float>              fars;

  static void take(int kind, int count, float* xyz, float* sts, float near_lod, float far_lod, void* ref) {
    Planted& p = *(Planted*)ref;
    p.kinds.push_back(kind);
    if (kind == 3) {
      EXPECT_EQ(count, 12);
      EXPECT_EQ(near_lod, 0.0f);
      p.trees.emplace_back(xyz, xyz + 36).insert(p.trees.back().end(), sts, sts + 24);
      p.fars.push_back(far_lod);
    } else {
      EXPECT_EQ(xyz, nullptr);
      EXPECT_EQ(sts, nullptr);
    }
  }
  int count(int kind) const {
    int n = 0;
    for (int k : kinds) n += k == kind;
    return n;
  }
};

Polygon3 forest_square(double x0, double z0, double x1, double z1) {
  return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
}

// One layer of one tree: the whole 1 x 1 image, height 10 to 20, width half
// the height, the trunk at its left edge (so vertex 0 stands on the trunk).
forest_info_struct one_tree_forest() {
  forest_info_struct f;
  f.max_lod = 3000;
  f.layers.push_back({{tree_info_struct{0, 0, 1, 0, 1, 0.5f, 10, 20}}, {100}});
  return f;
}

class ForestPlant : public ::testing::Test {
protected:
  float saved_ratio = 0;
  void  SetUp() override {
    saved_ratio      = stg.forest_ratio;
    stg.forest_ratio = 1;
    set_unit_factors();
    set_planet_specs(0);
    std::memset(&env, 0, sizeof env);
    flat_ground_lay(47, 8, 5.0f, 0);  // the ground at y 5 everywhere
    SYS_test_rand_reset();
    extrude_forest_take_left_out();
  }
  void TearDown() override {
    stg.forest_ratio = saved_ratio;
    flat_ground_clear();
    SYS_test_rand_reset();
  }
};

}  // namespace

TEST_F(ForestPlant, PolygonsThatMakeNoGridPoint) {
  forest_info_struct f = one_tree_forest();
  struct Case {
    std::vector<Polygon3> rings;
    const char*           note;
  } cases[] = {
      {{}, "no ring"},
      {{{{0, 0, 5}, {100, 0, 5}, {50, 0, 5}}}, "every point on one z"},
      {{{{0, 0, 0}, {50, 0, 250}}}, "two points: both segments cross at one x"},
      {{{{0, 0, 0}, {60, 0, 50}, {-60, 0, 50}}}, "a triangle less tall than a row, its lowest point single"},
      {{{}}, "an empty ring"},
  };
  for (const Case& c : cases) {
    Planted p;
    extrude_forest(f, c.rings, 1.0f, Planted::take, &p);
    EXPECT_TRUE(p.kinds.empty()) << c.note;
  }
  EXPECT_EQ(extrude_forest_take_left_out(), 0);
}

TEST_F(ForestPlant, TheSquaresNinePointsAndTheVertexTable) {
  forest_info_struct f = one_tree_forest();
  Planted            p;
  SYS_test_rand_script(std::vector<int>(9 * 5, 0));  // shifts 0, pick 0, test 0, height 10
  extrude_forest(f, {forest_square(0, 0, 250, 250)}, 1.0f, Planted::take, &p);
  std::vector<int> per_point = {6, 3, 7};
  std::vector<int> want;
  for (int i = 0; i < 9; ++i) want.insert(want.end(), per_point.begin(), per_point.end());
  EXPECT_EQ(p.kinds, want);
  ASSERT_EQ(p.trees.size(), 9u);
  // Rows by z, points by x; the trunk (vertex 0 with sc 0) at each point,
  // on the ground there, 10 m tall.
  for (int i = 0; i < 9; ++i) {
    const float x = 100.0f * (i % 3), z = 100.0f * (i / 3);
    const float g = return_terrain_y(x, z, TERRAIN_SLOT_SCENERY);
    EXPECT_NEAR(g, 5.0f, 1e-3);
    EXPECT_EQ(p.trees[i][0], x) << i;
    EXPECT_EQ(p.trees[i][1], g) << i;
    EXPECT_EQ(p.trees[i][2], z) << i;
    EXPECT_EQ(p.trees[i][4], (float)(10.0 + g)) << i;
    EXPECT_EQ(p.fars[i], 3000.0f);
  }
  EXPECT_EQ(extrude_forest_take_left_out(), 0);
}

// One tree by hand: trunk at (X, Z) = (40, 60) with shifts, height H = 12,
// a = 0.5 -> W = 6, sc = 0.25 -> L = 1.5, R = 4.5; the image s 0.25 .. 0.5,
// t 0.125 .. 0.75; ground 5, top 17.
TEST_F(ForestPlant, OneTreeByHand) {
  forest_info_struct f;
  f.max_lod     = 900;
  f.x_random_m  = 10;
  f.z_random_m  = 4;
  f.x_spacing_m = f.z_spacing_m = 1000;
  f.layers.push_back({{tree_info_struct{0.25f, 0.25f, 0.5f, 0.125f, 0.75f, 0.5f, 10, 20}}, {100}});
  // The square's one grid point is (0, 0). Draws in order: x 32767 (shift
  // +10), z 0 (shift -4), pick 0, test 0, height 6553 (10 + 6553 x 10 /
  // 32767, about 12).
  SYS_test_rand_script({32767, 0, 0, 0, 6553});
  Planted p;
  extrude_forest(f, {forest_square(0, 0, 50, 50)}, 1.0f, Planted::take, &p);
  ASSERT_EQ(p.trees.size(), 1u);
  const float  X = 10.0f, Z = -4.0f;
  const float  H = 10.0f + (float)((float)6553 * 10.0f / 32767.0);
  const float  W = H * 0.5f, L = W * 0.25f, R = W - L;
  const float  G = return_terrain_y(X, Z, TERRAIN_SLOT_SCENERY);
  const float  Yb = G, Yt = (float)((double)H + (double)G);
  const double hl = 0.5 * L, hr = 0.5 * R, dl = 0.8 * L, dr = 0.8 * R;
  const float  want[12][5] = {
      {X - L, Yb, Z, 0.25f, 0.125f},
      {X - L, Yt, Z, 0.25f, 0.75f},
      {X + R, Yt, Z, 0.5f, 0.75f},
      {X + R, Yb, Z, 0.5f, 0.125f},
      {(float)(X + hl), Yb, (float)(Z - dl), 0.25f, 0.125f},
      {(float)(X + hl), Yt, (float)(Z - dl), 0.25f, 0.75f},
      {(float)(X - hr), Yt, (float)(Z + dr), 0.5f, 0.75f},
      {(float)(X - hr), Yb, (float)(Z + dr), 0.5f, 0.125f},
      {(float)(X + hl), Yb, (float)(Z + dl), 0.25f, 0.125f},
      {(float)(X + hl), Yt, (float)(Z + dl), 0.25f, 0.75f},
      {(float)(X - hr), Yt, (float)(Z - dr), 0.5f, 0.75f},
      {(float)(X - hr), Yb, (float)(Z - dr), 0.5f, 0.125f},
  };
  for (int v = 0; v < 12; ++v) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(p.trees[0][3 * v + k], want[v][k]) << "vertex " << v << " axis " << k;
    EXPECT_EQ(p.trees[0][36 + 2 * v], want[v][3]) << "vertex " << v;
    EXPECT_EQ(p.trees[0][36 + 2 * v + 1], want[v][4]) << "vertex " << v;
  }
  EXPECT_EQ(p.fars[0], 900.0f);
  // Worked numbers, as a person checks them: H about 12, trunk at (10, -4).
  EXPECT_NEAR(H, 12.0f, 1e-3);
  EXPECT_NEAR(p.trees[0][3 * 2], 10.0f + 4.5f, 1e-3);
}

// What one candidate draws and sends, by its draws (x, z, pick, test,
// height): the number of values drawn shows in the value that comes next.
TEST_F(ForestPlant, CandidatesByTheirDraws) {
  struct Case {
    std::vector<float> percents;
    float              density;
    std::vector<int>   draws;
    int                trees;
    int                used;  // draws taken
    const char*        note;
  } cases[] = {
      {{100}, 1, {0, 0, 0, 0, 0}, 1, 5, "a tree: five draws"},
      {{60}, 1, {0, 0, 22000, 0}, 0, 3, "pick 67 past shares of 60: three draws, no tree"},
      {{60}, 1, {0, 0, 19000, 0, 0}, 1, 5, "pick 58 within 60"},
      {{100}, 0, {0, 0, 0, 0}, 0, 4, "density 0: the test fails, four draws"},
      {{100}, 0.5f, {0, 0, 0, 16384}, 0, 4, "test 0.50002 not below 0.5"},
      {{100}, 0.5f, {0, 0, 0, 16383, 0}, 1, 5, "test 0.49998 below 0.5"},
      {{0, 100}, 1, {0, 0, 0, 0, 0}, 1, 5, "pick 0 takes the first tree even at 0 percent"},
      {{}, 1, {0, 0, 0}, 0, 3, "a layer without trees: the pick is drawn all the same"},
  };
  for (const Case& c : cases) {
    forest_info_struct f = one_tree_forest();
    const tree_info_struct t = f.layers[0].trees[0];
    f.layers[0].trees.assign(c.percents.size(), t);
    f.layers[0].percent = c.percents;
    std::vector<int> script = c.draws;
    const int        used   = c.used;
    script.insert(script.end(), {1111, 2222, 3333, 4444, 5555, 6666});
    SYS_test_rand_script(script);
    Planted p;
    extrude_forest(f, {forest_square(0, 0, 50, 50)}, c.density, Planted::take, &p);
    EXPECT_EQ((int)p.trees.size(), c.trees) << c.note;
    EXPECT_EQ(p.kinds.front(), 6) << c.note;
    EXPECT_EQ(p.kinds.back(), 7) << c.note;
    EXPECT_EQ(SYS_rand(), script[used]) << c.note;
    SYS_test_rand_reset();
  }
}

TEST_F(ForestPlant, LayersHolesAndTheDensitySetting) {
  // Two layers: each draws its own shift and makes its own tree.
  forest_info_struct f = one_tree_forest();
  f.layers.push_back(f.layers[0]);
  SYS_test_rand_script({0, 0, 0, 0, 0, 32767, 32767, 0, 0, 0});
  f.x_random_m = f.z_random_m = 1;
  Planted p;
  extrude_forest(f, {forest_square(0, 0, 50, 50)}, 1.0f, Planted::take, &p);
  EXPECT_EQ(p.kinds, (std::vector<int>{6, 3, 6, 3, 7}));
  ASSERT_EQ(p.trees.size(), 2u);
  EXPECT_EQ(p.trees[0][0], -1.0f);
  EXPECT_EQ(p.trees[1][0], 1.0f);  // beyond the polygon: not clipped
  EXPECT_EQ(p.trees[1][2], 1.0f);

  // No layers: one kind 7 per point. A hole: no point inside it. The
  // forest setting 0: kinds 6 and 7 still come, no tree.
  forest_info_struct bare = one_tree_forest();
  bare.layers.clear();
  Planted none;
  extrude_forest(bare, {forest_square(0, 0, 250, 250)}, 1.0f, Planted::take, &none);
  EXPECT_EQ(none.kinds, std::vector<int>(9, 7));
  // The hole: rows 0 .. 90 (the top edge ends the square's sides); on the
  // rows 30 .. 70 the spans 0 .. 25 and 75 .. 100 each start their own
  // grid (0, 10, 20 and 75, 85, 95): 5 x 11 + 5 x 6 points.
  forest_info_struct holey = one_tree_forest();
  holey.x_spacing_m = holey.z_spacing_m = 10;
  SYS_test_rand_script(std::vector<int>(85 * 5, 0));
  Planted holed;
  extrude_forest(holey, {forest_square(0, 0, 100, 100), forest_square(25, 25, 75, 75)}, 1.0f, Planted::take, &holed);
  EXPECT_EQ(holed.count(7), 85);
  for (const std::vector<float>& t : holed.trees)
    EXPECT_FALSE(t[0] > 25 && t[0] < 75 && t[2] > 25 && t[2] < 75) << t[0] << " " << t[2];
  EXPECT_EQ(holed.trees.back()[0], 100.0f);
  EXPECT_EQ(holed.trees.back()[2], 90.0f);
  stg.forest_ratio = 0;
  Planted off;
  SYS_test_rand_reset();
  extrude_forest(one_tree_forest(), {forest_square(0, 0, 250, 250)}, 1.0f, Planted::take, &off);
  EXPECT_EQ(off.count(6), 9);
  EXPECT_EQ(off.count(7), 9);
  EXPECT_EQ(off.count(3), 0);
}

TEST_F(ForestPlant, HeightsBetweenReversedBounds) {
  forest_info_struct f = one_tree_forest();
  f.layers[0].trees[0].min_height = 20, f.layers[0].trees[0].max_height = 10;
  for (int r : {0, 16384, 32767}) {
    SYS_test_rand_script({0, 0, 0, 0, r});
    Planted p;
    extrude_forest(f, {forest_square(0, 0, 50, 50)}, 1.0f, Planted::take, &p);
    ASSERT_EQ(p.trees.size(), 1u);
    const float h = p.trees[0][4] - p.trees[0][1];
    EXPECT_GE(h, 10.0f) << r;
    EXPECT_LE(h, 20.0f) << r;
  }
}

// What cannot be planted is left out: the walk would never end or never
// stop growing; a tree of no finite size is not sent.
TEST_F(ForestPlant, UnplantableForestsLeftOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float       xs, zs;
    Polygon3    ring;
    const char* note;
  } cases[] = {
      {0, 100, forest_square(0, 0, 250, 250), "x spacing 0"},
      {100, -5, forest_square(0, 0, 250, 250), "z spacing below 0"},
      {nan, 100, forest_square(0, 0, 250, 250), "x spacing not a number"},
      {100, inf, forest_square(0, 0, 250, 250), "z spacing infinite"},
      {1, 1, forest_square(0, 0, 5000, 5000), "25 million grid points"},
      {1, 1, forest_square(1e17, 0, 1e17 + 64, 100), "a step lost in the rounding of x"},
  };
  for (const Case& c : cases) {
    forest_info_struct f = one_tree_forest();
    f.x_spacing_m = c.xs, f.z_spacing_m = c.zs;
    Planted p;
    extrude_forest(f, {c.ring}, 1.0f, Planted::take, &p);
    EXPECT_TRUE(p.kinds.empty()) << c.note;
    EXPECT_EQ(extrude_forest_take_left_out(), 1) << c.note;
  }
  EXPECT_EQ(extrude_forest_take_left_out(), 0);  // taken: counted afresh

  // A tree from zero texture scales (s1 infinite): the point's kinds come,
  // the tree does not.
  forest_info_struct f = one_tree_forest();
  f.layers[0].trees[0].s1 = inf;
  f.layers[0].trees[0].a  = nan;
  SYS_test_rand_script({0, 0, 0, 0, 0});
  Planted p;
  extrude_forest(f, {forest_square(0, 0, 50, 50)}, 1.0f, Planted::take, &p);
  EXPECT_EQ(p.kinds, (std::vector<int>{6, 7}));
}
