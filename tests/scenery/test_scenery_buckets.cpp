// A tile's three bucket indexes as the tile readers set them up: where
// placed objects land, reading one bucket back, and the items' life cycle
// over a clear and a reload.

#include <gtest/gtest.h>

#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_xdeg.h"
#include "scenery/IO_OBJ.h"
#include "scenery/io_scn.h"
#include "shell/hl_xdl.h"
#include "support/test_support.h"

namespace {

// 6400 m x 6400 m: the deepest level's cells are 100 m wide.
const xdeg_extent SQUARE = {{0, 0}, {6400, 6400}};

class TileBuckets : public ::testing::Test {
protected:
  void SetUp() override { vec_mod.clear(); }
  void TearDown() override { vec_mod.clear(); }
};

scene_objct_struct* object_at(int model, float x, float z, float psi = 0) {
  return new scene_objct_struct{model, {x, 5, z}, psi, 0, 0};
}

// The real traits, counting what they destroy.
template <class Base, class T>
struct counting : Base {
  static inline int destroyed = 0;
  static void       DestroyObject(T p) {
    ++destroyed;
    Base::DestroyObject(p);
  }
};

scene_patch_struct* finished_patch(xdl_group* group, float x, float z) {
  xdl* list   = new xdl{};
  list->group = group;
  ++group->ref_count;
  return new scene_patch_struct{50, x, 0, z, -1, -1, nullptr, list};
}

ytest_patch_struct* ground_patch(float x0, float z0, float x1, float z1) {
  auto* p = new ytest_patch_struct{SURFACE_WATER, x0, 0, z0, x1, 0, z1, {}};
  p->ytest_pol.resize(1);
  p->ytest_pol[0].geo.resize(3);
  return p;
}

}  // namespace

TEST_F(TileBuckets, ResetsUseTheTileSettings) {
  xlay_struct layer;
  xdeg_struct tile;
  XDEG_reset_patches(layer, SQUARE);
  XDEG_reset_objects(layer, SQUARE);
  XDEG_reset_ytest(tile, SQUARE);
  EXPECT_EQ(layer.scene_buckets.mItems.size(), 7u);
  EXPECT_EQ(layer.objct_buckets.mItems.size(), 7u);
  EXPECT_EQ(tile.ytest_buckets.mItems.size(), 7u);
  EXPECT_EQ(layer.scene_buckets.mMode, 0);
  EXPECT_EQ(layer.objct_buckets.mMode, 0);
  EXPECT_EQ(tile.ytest_buckets.mMode, 1);
  EXPECT_EQ(tile.ytest_buckets.mMax.x, 6400);
  EXPECT_EQ(layer.objct_buckets.mMin.y, 0);
}

TEST_F(TileBuckets, WhereObjectsLand) {
  vec_mod.push_back(vec_mod_make(1, 0, 0, 0, 0, 0));        // 0: empty box
  vec_mod.push_back(vec_mod_make(1, 0, 0, 0, 0, 1700));     // 1: a square of 3400 m, over half of 6400
  vec_mod.push_back(vec_mod_make(1, 0, 0, 0, 0, 1600));     // 2: exactly half
  vec_mod.push_back(vec_mod_make(1, 0, 0, 0, 0, 600));      // 3: 1200 m, over half of a 2000 m extent in z only
  vec_mod.push_back(vec_mod_make(1, 0, 10, 30, 0, 1));      // 4: centre 10 m along the model's x
  struct Case {
    const char* note;
    xdeg_extent extent;
    int         model;
    float       x, z, psi;
    uint32_t    id;
  } cases[] = {
      {"empty box: deepest level, own cell", SQUARE, 0, 250, 130, 0, TolvBucket_Compose(6, 2, 1)},
      {"empty box on a cell border", SQUARE, 0, 300, 6399, 0, TolvBucket_Compose(6, 3, 63)},
      {"wider than half the extent", SQUARE, 1, 4000, 4000, 0, TolvBucket_Compose(0, 0, 0)},
      {"exactly half the extent", SQUARE, 2, 4000, 1000, 0, TolvBucket_Compose(1, 1, 0)},
      {"wider than half in z only", {{0, 0}, {6400, 2000}}, 3, 5000, 500, 0, TolvBucket_Compose(0, 0, 0)},
      // Turned 90 degrees the model's x axis would point along local z;
      // the offset is added unturned: (1005, 1050), not (995, 1060).
      {"a turned object's offset is not turned", SQUARE, 4, 995, 1050, 90, TolvBucket_Compose(6, 10, 10)},
      {"outside the extent: clamped", SQUARE, 0, -50, 7000, 0, TolvBucket_Compose(6, 0, 63)},
  };
  for (const Case& c : cases) {
    xlay_struct layer;
    XDEG_reset_objects(layer, c.extent);
    EXPECT_EQ(layer.objct_buckets.Insert(object_at(c.model, c.x, c.z, c.psi)), c.id) << c.note;
    layer.objct_buckets.RemoveAllAndDestroy();
  }
}

TEST_F(TileBuckets, OneBucketInInsertionOrder) {
  vec_mod.push_back(vec_mod_make(1, 0, 0, 0, 0, 20));
  xlay_struct layer;
  XDEG_reset_objects(layer, SQUARE);
  scene_objct_struct* a     = object_at(0, 1234, 567);
  scene_objct_struct* b     = object_at(0, 1234, 567);
  scene_objct_struct* other = object_at(0, 3000, 3000);
  scene_objct_struct* c     = object_at(0, 1234, 567);
  const uint32_t      id    = layer.objct_buckets.Insert(a);
  EXPECT_EQ(layer.objct_buckets.Insert(b), id);
  EXPECT_NE(layer.objct_buckets.Insert(other), id);
  EXPECT_EQ(layer.objct_buckets.Insert(c), id);
  std::vector<scene_objct_struct*> got;
  layer.objct_buckets.GetOneBucket(id, got);
  EXPECT_EQ(got, (std::vector<scene_objct_struct*>{a, b, c}));
  // An empty cell and a level the index does not have give nothing.
  got.clear();
  layer.objct_buckets.GetOneBucket(TolvBucket_Compose(6, 0, 0), got);
  layer.objct_buckets.GetOneBucket(TolvBucket_Compose(9, 0, 0), got);
  EXPECT_TRUE(got.empty());
  layer.objct_buckets.RemoveAllAndDestroy();

  // The patch index reads back the same way.
  xdl_group* group = new xdl_group{};
  XDEG_reset_patches(layer, SQUARE);
  scene_patch_struct* p = finished_patch(group, 700, 700);
  scene_patch_struct* q = finished_patch(group, 700, 700);
  const uint32_t      pid = layer.scene_buckets.Insert(p);
  EXPECT_EQ(layer.scene_buckets.Insert(q), pid);
  std::vector<scene_patch_struct*> patches;
  layer.scene_buckets.GetOneBucket(pid, patches);
  EXPECT_EQ(patches, (std::vector<scene_patch_struct*>{p, q}));
  layer.scene_buckets.RemoveAllAndDestroy();
}

// The life cycle of the three indexes: reset, fill, destroy everything, and
// again; a reset alone destroys nothing.
TEST_F(TileBuckets, EachItemIsDestroyedOnce) {
  using objects = counting<scene_objct_bucket_traits, scene_objct_struct*>;
  using patches = counting<scene_patch_bucket_traits, scene_patch_struct*>;
  using tests   = counting<ytest_patch_bucket_traits, ytest_patch_struct*>;
  objects::destroyed = patches::destroyed = tests::destroyed = 0;
  vec_mod.push_back(vec_mod_make(1, 0, 0, 0, 0, 5));
  xdl_group* group = new xdl_group{};
  ++group->ref_count;  // kept alive by the test until the end
  TolvBuckets<scene_objct_struct*, objects> objs;
  TolvBuckets<scene_patch_struct*, patches> pats;
  TolvBuckets<ytest_patch_struct*, tests>   ytst;
  for (int round = 1; round <= 2; ++round) {
    objs.Reset(XDEG_LEVELS, SQUARE.min, SQUARE.max, XDEG_OBJCT_MODE);
    pats.Reset(XDEG_LEVELS, SQUARE.min, SQUARE.max, XDEG_PATCH_MODE);
    ytst.Reset(XDEG_LEVELS, SQUARE.min, SQUARE.max, XDEG_YTEST_MODE);
    for (int i = 0; i < 10; ++i) objs.Insert(object_at(0, 100.0f * i, 100));
    for (int i = 0; i < 4; ++i) objs.Insert(object_at(0, 100, 100));  // one spot
    for (int i = 0; i < 6; ++i) pats.Insert(finished_patch(group, 500.0f * i, 300));
    for (int i = 0; i < 3; ++i) ytst.Insert(ground_patch(200.0f * i, 0, 200.0f * i + 150, 150));
    ytst.Insert(ground_patch(-10, 0, 10, 10));  // straddles the edge: the root
    objs.RemoveAllAndDestroy();
    pats.RemoveAllAndDestroy();
    ytst.RemoveAllAndDestroy();
    EXPECT_EQ(objects::destroyed, 14 * round);
    EXPECT_EQ(patches::destroyed, 6 * round);
    EXPECT_EQ(tests::destroyed, 4 * round);
    EXPECT_EQ(objs.mItems.size(), 7u) << "the levels stay";
  }
  // Destroying again finds nothing.
  objs.RemoveAllAndDestroy();
  EXPECT_EQ(objects::destroyed, 28);
  --group->ref_count;
  delete group;
}

// The real tile through clear_degree, twice over; the sanitizer build
// reports any item freed twice or left behind.
TEST_F(TileBuckets, ClearAndReloadATile) {
  vec_mod.push_back(vec_mod_make(1, 0, 0, 0, 0, 5));
  xdeg_struct& tile = xdeg[5][2];
  for (int round = 0; round < 2; ++round) {
    XDEG_reset_ytest(tile, SQUARE);
    tile.ytest_buckets.Insert(ground_patch(10, 10, 90, 90));
    tile.tex_layers.emplace_back();
    xlay_struct& layer = tile.tex_layers.back();
    layer.dl_group     = new xdl_group{};
    EXPECT_TRUE(layer.scene_buckets.mItems.empty()) << "a new layer's index has no levels yet";
    XDEG_reset_patches(layer, SQUARE);
    XDEG_reset_objects(layer, SQUARE);
    layer.scene_buckets.Insert(finished_patch(layer.dl_group, 100, 100));
    layer.objct_buckets.Insert(object_at(0, 20, 20));
    layer.objct_buckets.Insert(object_at(0, 20, 20));
    clear_degree(&tile);
    EXPECT_TRUE(tile.tex_layers.empty());
    EXPECT_EQ(tile.ytest_buckets.mTotal, 0);
  }
}
