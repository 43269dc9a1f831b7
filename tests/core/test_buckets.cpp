// Spatial bucket index: bucket ids, the centre and covering placement rules,
// point queries, item ownership, and the tile record's own items.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "core/TolvBuckets.h"
#include "core/hl_types.h"
#include "core/hl_types_xdeg.h"
#include "scenery/IO_OBJ.h"
#include "scenery/io_scn.h"
#include "support/test_support.h"

namespace {

// A box item that counts how often the index destroys it; the test owns the
// storage.
struct Box {
  float lo[2], hi[2];
  int   destroyed;
};

struct box_traits {
  static float X(const Point2& p) { return (float)p.x; }
  static float Y(const Point2& p) { return (float)p.y; }
  static void  GetObjectBounds(Box* b, Point2& min, Point2& max) {
    min = {b->lo[0], b->lo[1]};
    max = {b->hi[0], b->hi[1]};
  }
  static bool ObjectTouchesPoint(Box* b, const Point2& p) {
    return b->lo[0] <= X(p) && X(p) <= b->hi[0] && b->lo[1] <= Y(p) && Y(p) <= b->hi[1];
  }
  static void MakePoint(float x, float y, Point2& p) { p = {x, y}; }
  static void DestroyObject(Box* b) { ++b->destroyed; }
};

using BoxIndex = TolvBuckets<Box*, box_traits>;

unsigned level_of(uint32_t id) { return TolvBucket_GetLevel(id); }

}  // namespace

TEST(BucketId, ComposeDecomposeAndChildren) {
  struct Case {
    unsigned level, x, y;
    uint32_t id;
  } cases[] = {
      {0, 0, 0, 0x00000000},
      {1, 1, 1, 0x01000003},  // 1 * 2 + 1
      {2, 3, 1, 0x02000007},  // 1 * 4 + 3
      {6, 63, 63, 0x06000FFF},
      {6, 5, 2, 0x06000085},  // 2 * 64 + 5
      {12, 4095, 4095, 0x0CFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TolvBucket_Compose(c.level, c.x, c.y), c.id) << c.level << " " << c.x << " " << c.y;
    unsigned L, x, y;
    TolvBucket_Decompose(c.id, &L, &x, &y);
    EXPECT_EQ(L, c.level);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(TolvBucket_GetLevel(c.id), c.level);
    EXPECT_EQ(TolvBucket_GetIndex(c.id), c.id & 0xFFFFFFu);
  }
  EXPECT_EQ(TolvBucket_GetChild(0, 3), 0x01000003u);
  // Children of (level 2, column 1, row 2): right with bit 0, down with bit 1.
  const uint32_t parent = TolvBucket_Compose(2, 1, 2);
  EXPECT_EQ(TolvBucket_GetChild(parent, 0), TolvBucket_Compose(3, 2, 4));
  EXPECT_EQ(TolvBucket_GetChild(parent, 1), TolvBucket_Compose(3, 3, 4));
  EXPECT_EQ(TolvBucket_GetChild(parent, 2), TolvBucket_Compose(3, 2, 5));
  EXPECT_EQ(TolvBucket_GetChild(parent, 3), TolvBucket_Compose(3, 3, 5));
}

// 7 levels over a 1024 m square whose corner is not the origin: a cell of
// level L is 1024 / 2^L m wide.
TEST(BucketCentreRule, LevelAndCellTable) {
  const float ox = -5000, oz = 3000;
  struct Case {
    const char* note;
    float       cx, cz, side;  // centre relative to the corner, side length
    uint32_t    id;
  } cases[] = {
      {"as large as the rectangle", 512, 512, 1024, TolvBucket_Compose(0, 0, 0)},
      {"larger than the rectangle", 512, 512, 5000, TolvBucket_Compose(0, 0, 0)},
      {"just over half", 100, 100, 513, TolvBucket_Compose(0, 0, 0)},
      {"exactly half", 700, 100, 512, TolvBucket_Compose(1, 1, 0)},
      {"a quarter of the side", 600, 100, 256, TolvBucket_Compose(2, 2, 0)},
      {"a quarter, lower right", 1000, 1000, 256, TolvBucket_Compose(2, 3, 3)},
      {"one deepest cell", 40, 40, 16, TolvBucket_Compose(6, 2, 2)},
      {"a little more than one deepest cell", 40, 40, 17, TolvBucket_Compose(5, 1, 1)},
      {"zero size", 1023.9f, 0.1f, 0, TolvBucket_Compose(6, 63, 0)},
      {"centre beyond the upper edges", 2000, 5000, 0, TolvBucket_Compose(6, 63, 63)},
      {"centre below the lower edges", -300, -1, 0, TolvBucket_Compose(6, 0, 0)},
      {"centre beyond the edge at level 2", 1500, 300, 256, TolvBucket_Compose(2, 3, 1)},
  };
  BoxIndex index;
  index.Reset(7, {ox, oz}, {ox + 1024, oz + 1024}, 0);
  std::vector<Box> boxes;
  boxes.reserve(std::size(cases));
  for (const Case& c : cases) {
    const float h = c.side / 2;
    boxes.push_back({{ox + c.cx - h, oz + c.cz - h}, {ox + c.cx + h, oz + c.cz + h}, 0});
    const uint32_t id = index.Insert(&boxes.back());
    EXPECT_EQ(id, c.id) << c.note << ": level " << level_of(id) << " index " << TolvBucket_GetIndex(id);
    const auto& cell = index.mItems[level_of(c.id)].at(TolvBucket_GetIndex(c.id));
    EXPECT_EQ(cell.back(), &boxes.back()) << c.note;
  }
  EXPECT_EQ(index.mTotal, (int)std::size(cases));
}

TEST(BucketCoverRule, SpecialPlacements) {
  struct Case {
    const char* note;
    float       lo[2], hi[2];
    uint32_t    id;
  } cases[] = {
      {"crosses the middle along x", {500, 10}, {530, 20}, 0},
      {"crosses the middle along z", {10, 500}, {20, 530}, 0},
      {"inside one deepest cell", {17, 33}, {31, 47}, TolvBucket_Compose(6, 1, 2)},
      {"exactly one deepest cell", {16, 32}, {32, 48}, TolvBucket_Compose(6, 1, 2)},
      {"two deepest cells of one level-5 cell", {0, 0}, {20, 10}, TolvBucket_Compose(5, 0, 0)},
      {"two deepest cells across a level-5 border", {20, 0}, {40, 10}, TolvBucket_Compose(4, 0, 0)},
      {"a quarter", {600, 600}, {1000, 1000}, TolvBucket_Compose(1, 1, 1)},
      {"sticks out of the rectangle", {1000, 10}, {1030, 20}, 0},
      {"sticks out below", {-5, 10}, {10, 20}, 0},
      {"wholly outside, below", {-300, -300}, {-290, -290}, 0},
      {"wholly outside, beyond", {3000, 3000}, {3010, 3010}, 0},
      {"a point on the upper edge", {1024, 100}, {1024, 100}, 0},
      {"a point inside", {100, 100}, {100, 100}, TolvBucket_Compose(6, 6, 6)},
      {"no real bounds", {NAN, 0}, {NAN, 1}, 0},
  };
  BoxIndex index;
  index.Reset(7, {0, 0}, {1024, 1024}, 1);
  std::vector<Box> boxes(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    boxes[i]      = {{c.lo[0], c.lo[1]}, {c.hi[0], c.hi[1]}, 0};
    EXPECT_EQ(index.Insert(&boxes[i]), c.id) << c.note;
  }
}

// Random items within a tile-sized rectangle: each lands in a cell that
// holds it wholly, and in none of that cell's children.
TEST(BucketCoverRule, SmallestContainingCell) {
  const Point2 lo = {-55597.5, -55659.7}, hi = {55597.5, 55659.7};
  BoxIndex     index;
  index.Reset(7, lo, hi, 1);
  std::mt19937                          rng(8);
  std::uniform_real_distribution<float> ux((float)lo.x, (float)hi.x), uz((float)lo.y, (float)hi.y);
  std::exponential_distribution<float>  size(1.0f / 800.0f);
  std::vector<Box>                      boxes(5000);
  for (Box& b : boxes) {
    const float x = ux(rng), z = uz(rng);
    b              = {{x, z}, {std::min(x + size(rng), (float)hi.x), std::min(z + size(rng), (float)hi.y)}, 0};
    const uint32_t id = index.Insert(&b);
    Point2         cmin, cmax;
    index.GetBucketDimensions(id, cmin, cmax);
    ASSERT_TRUE(cmin.x <= b.lo[0] && b.hi[0] <= cmax.x && cmin.y <= b.lo[1] && b.hi[1] <= cmax.y)
        << "level " << level_of(id) << " box " << b.lo[0] << " " << b.lo[1] << " " << b.hi[0] << " " << b.hi[1];
    if (level_of(id) < 6)
      for (unsigned k = 0; k < 4; ++k) {
        index.GetBucketDimensions(TolvBucket_GetChild(id, k), cmin, cmax);
        // Strictly inside a child would have placed it there (a shared
        // border with the child's far side may still be rounding's).
        EXPECT_FALSE(cmin.x < b.lo[0] && b.hi[0] < cmax.x && cmin.y < b.lo[1] && b.hi[1] < cmax.y)
            << "child " << k << " of level " << level_of(id);
      }
  }
}

// Placing and querying must agree to the last bit: every random item is
// found at its four corners and its centre, and a query returns exactly the
// items whose box touches the point. Half the coordinates sit on or within
// two float steps of a deepest-level cell border, where a placement and a
// query rounding differently would part.
TEST(BucketCoverRule, PointQueryFindsItemsAtCornersAndCentres) {
  const Point2 lo = {-55597.43, -55659.71}, hi = {55611.37, 55648.29};
  BoxIndex     index;
  index.Reset(7, lo, hi, 1);
  std::mt19937                          rng(42);
  std::uniform_real_distribution<float> ux((float)lo.x, (float)hi.x), uz((float)lo.y, (float)hi.y);
  std::exponential_distribution<float>  size(1.0f / 1500.0f);
  std::uniform_int_distribution<int>    coin(0, 1), border(0, 64), nudge(-2, 2);
  auto near_border = [&](double a, double b) {
    float v = (float)(a + (b - a) * border(rng) / 64.0);
    for (int n = nudge(rng); n != 0; n += n > 0 ? -1 : 1) v = std::nextafter(v, n > 0 ? 1e9f : -1e9f);
    return std::clamp(v, (float)a, (float)b);
  };
  std::vector<Box> boxes(4000 / TEST_SANITIZED_SHARE);
  for (Box& b : boxes) {
    float x = coin(rng) ? near_border(lo.x, hi.x) : ux(rng);
    float z = coin(rng) ? near_border(lo.y, hi.y) : uz(rng);
    float x1 = coin(rng) ? near_border(lo.x, hi.x) : std::min(x + size(rng), (float)hi.x);
    float z1 = coin(rng) ? near_border(lo.y, hi.y) : std::min(z + size(rng), (float)hi.y);
    b = {{std::min(x, x1), std::min(z, z1)}, {std::max(x, x1), std::max(z, z1)}, 0};
    index.Insert(&b);
  }
  std::vector<Box*> out;
  for (Box& b : boxes) {
    const float pts[5][2] = {{b.lo[0], b.lo[1]},
                             {b.hi[0], b.lo[1]},
                             {b.lo[0], b.hi[1]},
                             {b.hi[0], b.hi[1]},
                             {(b.lo[0] + b.hi[0]) * 0.5f, (b.lo[1] + b.hi[1]) * 0.5f}};
    for (const auto& p : pts) {
      out.clear();
      Point2 pt;
      box_traits::MakePoint(p[0], p[1], pt);
      index.FindTouchesPt(pt, out);
      ASSERT_NE(std::find(out.begin(), out.end(), &b), out.end()) << "at " << p[0] << " " << p[1];
      // Every item listed once, and only items that touch.
      std::set<Box*> seen(out.begin(), out.end());
      ASSERT_EQ(seen.size(), out.size());
      size_t touching = 0;
      for (Box& o : boxes) touching += box_traits::ObjectTouchesPoint(&o, pt);
      ASSERT_EQ(out.size(), touching);
    }
  }
}

TEST(BucketCoverRule, PointOnACellBorderFindsBothSides) {
  BoxIndex index;
  index.Reset(7, {0, 0}, {1024, 1024}, 1);
  // Two deepest-level items meeting at x = 32 (a border of levels 1 to 6 of
  // the column), and two meeting at z = 512 (the middle row border).
  Box west = {{20, 100}, {32, 110}, 0}, east = {{32, 100}, {44, 110}, 0};
  Box north = {{600, 500}, {604, 512}, 0}, south = {{600, 512}, {604, 520}, 0};
  for (Box* b : {&west, &east, &north, &south}) EXPECT_GE(level_of(index.Insert(b)), 5u);
  std::vector<Box*> out;
  index.FindTouchesPt({32, 105}, out);
  EXPECT_EQ(std::set<Box*>(out.begin(), out.end()), (std::set<Box*>{&west, &east}));
  out.clear();
  index.FindTouchesPt({602, 512}, out);
  EXPECT_EQ(std::set<Box*>(out.begin(), out.end()), (std::set<Box*>{&north, &south}));
  // A point exactly on the rectangle's corners or beyond: no out-of-range
  // cell is looked at, and the output is appended to, not cleared.
  out.assign(1, nullptr);
  index.FindTouchesPt({0, 0}, out);
  index.FindTouchesPt({1024, 1024}, out);
  index.FindTouchesPt({5000, -5000}, out);
  EXPECT_EQ(out, std::vector<Box*>{nullptr});
}

TEST(BucketIndex, OnlyRemoveAllAndDestroyFreesItems) {
  std::vector<Box> boxes;
  for (int i = 0; i < 64; ++i) boxes.push_back({{i * 16.0f, i * 8.0f}, {i * 16.0f + (float)i, i * 8.0f + 3}, 0});
  for (int mode : {0, 1}) {
    for (Box& b : boxes) b.destroyed = 0;
    {
      BoxIndex index;
      index.Reset(7, {0, 0}, {1024, 1024}, mode);
      for (Box& b : boxes) index.Insert(&b);
      EXPECT_EQ(index.mTotal, 64);
      // Reset drops the cells without freeing the items.
      index.Reset(7, {0, 0}, {1024, 1024}, mode);
      EXPECT_EQ(index.mTotal, 0);
      for (const Box& b : boxes) EXPECT_EQ(b.destroyed, 0);
      for (Box& b : boxes) index.Insert(&b);
      index.RemoveAllAndDestroy();
      for (const Box& b : boxes) EXPECT_EQ(b.destroyed, 1) << "mode " << mode;
      EXPECT_EQ(index.mTotal, 0);
      ASSERT_EQ(index.mItems.size(), 7u);  // the levels stay
      for (const auto& level : index.mItems) EXPECT_TRUE(level.empty());
      // Destroying again frees nothing twice; the index can be refilled.
      index.RemoveAllAndDestroy();
      for (Box& b : boxes) index.Insert(&b);
    }
    // The destructor frees none of the items it still held.
    for (const Box& b : boxes) EXPECT_EQ(b.destroyed, 1) << "mode " << mode;
  }
}

TEST(BucketIndex, BucketDimensions) {
  BoxIndex index;
  index.Reset(7, {-100, 200}, {300, 1000}, 1);
  struct Case {
    uint32_t id;
    Point2   min, max;
  } cases[] = {
      {0, {-100, 200}, {300, 1000}},
      {TolvBucket_Compose(1, 1, 0), {100, 200}, {300, 600}},
      {TolvBucket_Compose(2, 0, 3), {-100, 800}, {0, 1000}},
      {TolvBucket_Compose(6, 63, 63), {293.75, 987.5}, {300, 1000}},
  };
  for (const Case& c : cases) {
    Point2 min, max;
    index.GetBucketDimensions(c.id, min, max);
    EXPECT_DOUBLE_EQ(min.x, c.min.x);
    EXPECT_DOUBLE_EQ(min.y, c.min.y);
    EXPECT_DOUBLE_EQ(max.x, c.max.x);
    EXPECT_DOUBLE_EQ(max.y, c.max.y);
  }
}

// ---------------------------------------------------------------------------
// The tile's items: drawable patches with their display lists or build
// records, placed objects, ground-height patches.
// ---------------------------------------------------------------------------

namespace {

scene_patch_struct* finished_patch(xdl_group* group, float x, float z) {
  xdl* list   = new xdl{};
  list->group = group;
  ++group->ref_count;
  return new scene_patch_struct{50, x, 0, z, -1, -1, nullptr, list};
}

scene_patch_struct* half_built_patch(float x, float z) {
  auto* temp = new scene_patch_struct_temp{};
  temp->scene_pol.resize(2);
  temp->scene_pol[0].geo.resize(3);
  return new scene_patch_struct{50, x, 0, z, -1, -1, temp, nullptr};
}

ytest_patch_struct* ground_patch(float x0, float z0, float x1, float z1) {
  auto* p = new ytest_patch_struct{SURFACE_WATER, x0, 0, z0, x1, 0, z1, {}};
  p->ytest_pol.resize(1);
  p->ytest_pol[0].geo.resize(6);
  return p;
}

}  // namespace

// Filling and clearing a tile twice frees every patch, display list, build
// record and object exactly once: the sanitizer build reports any leak or
// double free.
TEST(SceneryTile, ClearFreesEachItemOnceAndTheTileRefills) {
  xdeg_struct& tile = xdeg[4][3];
  for (int round = 0; round < 2; ++round) {
    tile.ytest_buckets.Reset(7, {0, 0}, {1000, 1000}, 1);
    for (int i = 0; i < 10; ++i) tile.ytest_buckets.Insert(ground_patch(i * 90.0f, 0, i * 90.0f + 80, 80));
    for (int l = 0; l < 2; ++l) {
      tile.tex_layers.emplace_back();
      xlay_struct& layer = tile.tex_layers.back();
      layer.dl_group     = new xdl_group{};
      layer.scene_buckets.Reset(7, {0, 0}, {1000, 1000}, 0);
      layer.objct_buckets.Reset(7, {0, 0}, {1000, 1000}, 0);
      for (int i = 0; i < 5; ++i) layer.scene_buckets.Insert(finished_patch(layer.dl_group, 100.0f * i, 100));
      // A tile whose loading stopped half way: patches still hold their
      // build records.
      layer.scene_buckets.Insert(half_built_patch(500, 500));
      layer.objct_buckets.Insert(new scene_objct_struct{-1, {10, 0, 10}, 0, 0, 0});
      layer.objct_buckets.Insert(new scene_objct_struct{7, {20, 0, 10}, 0, 0, 0});  // names no model
    }
    tile.sphere_hash[0] = {{500, 0, 500}, 1e6};
    tile.vec_ins.push_back({0, {1, 2, 3, 4}});
    tile.vec_hwy_car.push_back({0, 1, 1});
    ren.is_set[0]  = 1;
    ren.i_patch[0] = (ytest_patch_struct*)&tile;  // anything: the clear must forget it
    ren.rwy_pol[188] = 3;

    clear_degree(&tile);
    EXPECT_TRUE(tile.tex_layers.empty());
    EXPECT_TRUE(tile.sphere_hash.empty());
    EXPECT_TRUE(tile.vec_ins.empty());
    EXPECT_TRUE(tile.vec_hwy_car.empty());
    EXPECT_EQ(tile.ytest_buckets.mTotal, 0);
    EXPECT_EQ(tile.ytest_buckets.mItems.size(), 7u);
    EXPECT_EQ(ren.is_set[0], 0);
    EXPECT_EQ(ren.i_patch[0], nullptr);
    EXPECT_EQ(ren.rwy_pol[188], 0);
  }
  // Clearing an empty tile does nothing and does not fail.
  clear_degree(&tile);
  { xdeg_struct empty; }
}

TEST(SceneryTile, PatchWithoutListOrBuildRecordIsFatal) {
  scene_patch_struct* p = new scene_patch_struct{1, 0, 0, 0, -1, -1, nullptr, nullptr};
  const AlertRecord a = expect_fatal_alert([&] { scene_patch_bucket_traits::DestroyObject(p); });
  EXPECT_EQ(a.kind, ALERT_FATAL);
  EXPECT_EQ(a.l1, "I am trying to destroy a patch that has no DL!");
  EXPECT_EQ(a.l2, "This is annoying!");
  EXPECT_EQ(a.l3, "");
  EXPECT_EQ(a.l4, "");
  EXPECT_STREQ(a.file, "hl_types");
  EXPECT_EQ(a.line, 313);
  EXPECT_EQ(a.return_screen, 0);
  delete p;
  // Null items are ignored by every destroyer.
  scene_patch_bucket_traits::DestroyObject(nullptr);
  ytest_patch_bucket_traits::DestroyObject(nullptr);
}

// The last list of a group takes the group with it.
TEST(SceneryTile, GroupGoesWithItsLastList) {
  TolvBuckets<scene_patch_struct*, scene_patch_bucket_traits> index;
  index.Reset(7, {0, 0}, {1000, 1000}, 0);
  xdl_group* group = new xdl_group{};
  group->geo_buffer = new xdl_bytes(100);
  for (int i = 0; i < 3; ++i) index.Insert(finished_patch(group, 100.0f * i, 100));
  EXPECT_EQ(group->ref_count, 3);
  index.RemoveAllAndDestroy();  // the sanitizer build sees the group freed
}

// A placed object is bounded by its model's cull sphere, moved by the
// model's centre offset (not turned by the heading).
TEST(SceneryTile, ObjectBoundsFromItsModel) {
  vec_mod.clear();
  vec_mod.push_back(vec_mod_make(1, 0, 0, 0, 0, 10));
  vec_mod.push_back(vec_mod_make(2, 0, 5, 100, -7, 30));
  struct Case {
    scene_objct_struct o;
    Point2             min, max;
  } cases[] = {
      {{0, {100, 5, 200}, 90, 0, 0}, {90, 190}, {110, 210}},
      {{1, {100, 5, 200}, 45, 0, 0}, {75, 163}, {135, 223}},
      {{2, {100, 5, 200}, 0, 0, 0}, {100, 200}, {100, 200}},   // no such model: a point
      {{-1, {100, 5, 200}, 0, 0, 0}, {100, 200}, {100, 200}},  // negative index: a point
  };
  for (Case& c : cases) {
    Point2 min, max;
    scene_objct_bucket_traits::GetObjectBounds(&c.o, min, max);
    EXPECT_DOUBLE_EQ(min.x, c.min.x);
    EXPECT_DOUBLE_EQ(min.y, c.min.y);
    EXPECT_DOUBLE_EQ(max.x, c.max.x);
    EXPECT_DOUBLE_EQ(max.y, c.max.y);
  }
  vec_mod.clear();
}
