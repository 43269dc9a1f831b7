// Patch display lists, the layers' bucket summaries and the mesh receiver.
// The lists are built in memory (no GL context needed to fill a group).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_xdeg.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "scenery/io_scn.h"
#include "support/test_support.h"

namespace {

scene_pol_struct pol(int code, int n, bool normals = true) {
  scene_pol_struct p;
  p.pol_type = code;
  for (int i = 0; i < n; ++i) {
    p.geo.push_back(d3_struct{{(float)i, 0, (float)(i % 2)}});
    if (normals) p.nrm.push_back(d3_struct{{0, 1, 0}});
  }
  return p;
}

scene_patch_struct* patch_of(std::vector<scene_pol_struct> pols, float x0 = 0, float x1 = 6) {
  auto* p                 = new scene_patch_struct{};
  p->temp                 = new scene_patch_struct_temp{};
  p->temp->scene_pol      = std::move(pols);
  p->temp->min_x          = x0;
  p->temp->max_x          = x1;
  p->temp->min_y          = 0;
  p->temp->max_y          = 4;
  p->temp->min_z          = 0;
  p->temp->max_z          = 0;
  return p;
}

class FinScn : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    layer.dl_group = xdl_allocate_group(0, 0);
  }
  void TearDown() override {
    // The group goes with its last finished list, or alone when none holds it.
    layer.dl_group->current_build = nullptr;
    const bool held = layer.dl_group->ref_count > 0;
    for (scene_patch_struct* p : made) scene_patch_bucket_traits::DestroyObject(p);
    if (!held) xdl_destroy_group(layer.dl_group);
    vec_mod.clear();
  }
  scene_patch_struct* keep(scene_patch_struct* p) {
    made.push_back(p);
    return p;
  }
  xlay_struct                      layer;
  std::vector<scene_patch_struct*> made;
};

TEST_F(FinScn, CountsAndOrderOfTheThreePasses) {
  std::vector<scene_pol_struct> pols{pol(8, 6), pol(5, 5), pol(6, 4)};
  pols[1].geo[0].xyz[1] = 42;  // the strip's first point
  scene_patch_struct* p = keep(patch_of(pols));
  UTIL_build_DL(&layer, p);
  ASSERT_EQ(p->temp, nullptr);
  ASSERT_NE(p->patch_DL, nullptr);
  const xdl* l = p->patch_DL;
  EXPECT_EQ(l->tri_count, 15);  // 3 + 2 triangles
  EXPECT_EQ(l->quad_count, 8);  // 2 quads
  EXPECT_EQ(l->line_count, 0);
  const int vs = vertex_size_table[l->flags];
  // 15 vertices named; the later primitives repeat the first one's points
  // (x 0 to 5), so the list keeps those 6 and the strip's raised first point.
  EXPECT_EQ(l->geo_substop - l->geo_substart, 7 * vs);
  // The strip went in first.
  float y;
  std::memcpy(&y, layer.dl_group->geo_buffer->data() + l->geo_substart + vertex_offset_table[l->flags] + 4, 4);
  EXPECT_EQ(y, 42.0f);
  EXPECT_EQ(p->center_x, 3.0f);
  EXPECT_EQ(p->center_y, 2.0f);
  EXPECT_FLOAT_EQ(p->radius, std::sqrt(13.0f));
}

// The units reading each coordinate pair, for all sixteen layer kinds, by
// hand from the terrain pass's unit order (base; composite on unit 1; the
// mask unit with a border or a composite; the night unit). Unprojected the
// texture units read the first pair and a border mask the second;
// projected only a border mask reads a pair, the first. A composite without
// border masks by vertex alpha (preset 6 reads no texture): no pair.
//   composite + night, no border: units 0, 1 and night on 3 -> 11 (not 5/7)
//   projected + border: mask on unit 1 -> 2; with a composite on unit 2 -> 4
// A first primitive without normals reads nothing.
TEST_F(FinScn, TextureMappingIndex) {
  struct Case {
    uint8_t proj, comp, border, night;
    bool    normals;
    int     map0, map1;
  } cases[] = {
      {0, 0, 0, 0, true, 1, 0},  {0, 0, 0, 1, true, 3, 0},  {1, 0, 0, 0, true, 0, 0},  {1, 0, 0, 1, true, 0, 0},
      {0, 0, 1, 0, true, 1, 2},  {0, 0, 1, 1, true, 5, 2},  {1, 0, 1, 0, true, 2, 0},  {1, 0, 1, 1, true, 2, 0},
      {0, 1, 0, 0, true, 3, 0},  {0, 1, 0, 1, true, 11, 0}, {1, 1, 0, 0, true, 0, 0},  {1, 1, 0, 1, true, 0, 0},
      {0, 1, 1, 0, true, 3, 4},  {0, 1, 1, 1, true, 11, 4}, {1, 1, 1, 0, true, 4, 0},  {1, 1, 1, 1, true, 4, 0},
      {1, 1, 1, 1, false, 0, 0},  // first primitive without normals: index 16
      {0, 2, 0, 1, true, 3, 0},   // composite bits without bit 0 are no composite for the units
  };
  for (const Case& c : cases) {
    layer.project_texes   = c.proj;
    layer.composite_texes = c.comp;
    layer.has_border_mask = c.border;
    layer.has_night_lite  = c.night;
    scene_pol_struct pol0 = c.normals ? pol(4, 3) : pol(3, 3, false);
    if (c.comp && c.normals) pol0.level.assign(pol0.geo.size(), 255);  // composite layers carry alpha
    scene_patch_struct* p = keep(patch_of({pol0}));
    UTIL_build_DL(&layer, p);
    const std::string note = "proj " + std::to_string(c.proj) + " comp " + std::to_string(c.comp) + " border " +
                             std::to_string(c.border) + " night " + std::to_string(c.night);
    EXPECT_EQ(p->patch_DL->tex1_map, c.map0) << note;
    EXPECT_EQ(p->patch_DL->tex2_map, c.map1) << note;
  }
}

TEST_F(FinScn, ReadyMadeListIsKept) {
  xdl* pre              = xdl_allocate(layer.dl_group, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  xdl_finish(pre);
  scene_patch_struct* p = keep(patch_of({pol(4, 3)}, 2, 4));
  p->temp->pre_dl       = pre;
  UTIL_build_DL(&layer, p);
  EXPECT_EQ(p->patch_DL, pre);
  EXPECT_EQ(p->temp, nullptr);
  EXPECT_EQ(p->center_x, 3.0f);
  EXPECT_FLOAT_EQ(p->radius, std::sqrt(1.0f + 4.0f));
}

TEST_F(FinScn, AlphaOnWaterIsFatal) {
  scene_pol_struct s = pol(4, 3);
  s.level            = {1, 2, 3};
  scene_patch_struct* p = keep(patch_of({s}));
  const AlertRecord   a = expect_fatal_alert([&] { UTIL_build_DL(&layer, p); });
  EXPECT_EQ(a.l1, "ERROR!  Alpha data attached to water!!");
  layer.dl_group->current_build = nullptr;
  // A composite layer takes the levels.
  layer.composite_texes = 1;
  scene_patch_struct* q = keep(patch_of({s}));
  UTIL_build_DL(&layer, q);
  EXPECT_TRUE(q->patch_DL->flags & XDL_COLOR);
}

TEST_F(FinScn, ShortAndEmptyPrimitivesAreLeftOut) {
  // A one-point strip, two points of triangles, and an empty patch.
  scene_patch_struct* p = keep(patch_of({pol(4, 3), pol(5, 1), pol(4, 2), pol(8, 3)}));
  UTIL_build_DL(&layer, p);
  EXPECT_EQ(p->patch_DL->tri_count, 3);
  EXPECT_EQ(p->patch_DL->quad_count, 0);
  scene_patch_struct* e = keep(patch_of({}));
  UTIL_build_DL(&layer, e);
  EXPECT_EQ(e->patch_DL->geo_substop - e->patch_DL->geo_substart, 0);
}

TEST_F(FinScn, LaterPrimitiveLackingArraysGetsNeutralValues) {
  scene_pol_struct a = pol(4, 3);
  a.color.assign(3, d2_struct{{0.5f, 0.5f}});
  scene_patch_struct* p = keep(patch_of({a, pol(4, 3, false)}));
  UTIL_build_DL(&layer, p);
  const xdl* l  = p->patch_DL;
  const int  vs = vertex_size_table[l->flags];
  float      n[3], st[2];
  const uint8_t* rec = layer.dl_group->geo_buffer->data() + l->geo_substart + 3 * vs;
  std::memcpy(n, rec + normal_offset_table[l->flags], 12);
  std::memcpy(st, rec, 8);
  EXPECT_EQ(n[1], 1.0f);
  EXPECT_EQ(st[0], 0.0f);
}

TEST_F(FinScn, FarDistanceSummaryAndSpheres) {
  xdeg_struct deg;
  layer.scene_buckets.Reset(7, Point2{0, 0}, Point2{1000, 1000}, 0);
  auto filed = [&](float x, float far_sqr) {
    scene_patch_struct* p = keep(patch_of({pol(4, 3)}, x, x + 6));
    p->dis_far_sqr        = far_sqr;
    UTIL_build_DL(&layer, p);
    return layer.scene_buckets.Insert(p);
  };
  const uint32_t a = filed(100, 80.7f * 80.7f);
  ASSERT_EQ(filed(100, 99.2f * 99.2f), a);
  UTIL_compute_patch_bucketsize(a, &layer, &deg);
  EXPECT_EQ(layer.scene_buckets_max_lod, 99);
  EXPECT_EQ(layer.scene_buckets_max_layer, (int)(a >> 24));
  const uint32_t b = filed(900, -1);
  ASSERT_NE(b, a);
  UTIL_compute_patch_bucketsize(b, &layer, &deg);
  EXPECT_EQ(layer.scene_buckets_max_lod, -1);
  const uint32_t c = filed(500, 50 * 50);
  UTIL_compute_patch_bucketsize(c, &layer, &deg);
  EXPECT_EQ(layer.scene_buckets_max_lod, -1);
  EXPECT_EQ(deg.sphere_hash.count(a) + deg.sphere_hash.count(b) + deg.sphere_hash.count(c), 3u);
  EXPECT_DOUBLE_EQ(deg.sphere_hash[a].c.x, 103.0);
  EXPECT_NEAR(deg.sphere_hash[a].radius_squared, 13.0, 1e-5);
  // A bucket with nothing changes nothing.
  UTIL_compute_patch_bucketsize(0x06000001u, &layer, &deg);
  EXPECT_EQ(deg.sphere_hash.size(), 3u);
}

TEST_F(FinScn, PatchAndObjectOfTwoLayersShareOneSphere) {
  xdeg_struct deg;
  xlay_struct objects;
  layer.scene_buckets.Reset(7, Point2{0, 0}, Point2{1000, 1000}, 0);
  objects.objct_buckets.Reset(7, Point2{0, 0}, Point2{1000, 1000}, 0);
  vec_mod.push_back(vec_mod_make(1, 0, 10, 0, 0, 3));
  scene_patch_struct* p = keep(patch_of({pol(4, 3)}, 97, 103));  // centre x 100, y 2, radius sqrt 13
  UTIL_build_DL(&layer, p);
  const uint32_t id = layer.scene_buckets.Insert(p);
  auto*          o  = new scene_objct_struct{0, {90, 2, 0}, 90, 0, 0};  // cull centre 100, 2, 0 unrotated
  ASSERT_EQ(objects.objct_buckets.Insert(o), id);
  UTIL_compute_patch_bucketsize(id, &layer, &deg);
  UTIL_compute_instance_bucketsize(id, &objects, &deg);
  ASSERT_EQ(deg.sphere_hash.size(), 1u);
  EXPECT_DOUBLE_EQ(deg.sphere_hash[id].c.x, 100.0);
  EXPECT_NEAR(deg.sphere_hash[id].radius_squared, 13.0, 1e-5);
  EXPECT_EQ(objects.objct_buckets_max_layer, (int)(id >> 24));
  delete o;
}

// ---------------------------------------------------------------------------
// The mesh receiver
// ---------------------------------------------------------------------------

class Extrude : public FinScn {
protected:
  void SetUp() override {
    FinScn::SetUp();
    SetupExtrusionHelper(4, 4, 0, 0, 400, 400, &h);
  }
  void TearDown() override {
    for (auto& cell : h.patches)
      for (scene_patch_struct* p : cell) made.push_back(p);
    FinScn::TearDown();
  }
  void send(int kind, std::vector<float> xyz, float nr = 0, float fr = -1, float* sts = nullptr) {
    ExtrudeToPatch(kind, (int)xyz.size() / 3, xyz.data(), sts, nr, fr, &h);
  }
  size_t in_cell(int xi, int zi) { return h.patches[(size_t)zi * 4 + (size_t)xi].size(); }
  extrude_helper h;
};

TEST_F(Extrude, CellFromTheGroupsFirstVertex) {
  struct Case {
    float x, z;
    int   xi, zi;
  } cases[] = {{-5, 150, 0, 1}, {500, 0, 3, 0}, {400, 400, 3, 3}, {NAN, 250, 0, 2}, {199.9f, 100, 1, 1}};
  for (const Case& c : cases) {
    const size_t before = in_cell(c.xi, c.zi);
    send(6, {});
    send(0, {c.x, 0, c.z, 0, 0, 0, 0, 0, 0});
    send(3, {390, 0, 390, 390, 0, 395, 395, 0, 395, 395, 0, 390});  // same group: same cell
    send(7, {});
    EXPECT_EQ(in_cell(c.xi, c.zi), before + 1) << c.x << ' ' << c.z;
    EXPECT_EQ(h.patches[(size_t)c.zi * 4 + (size_t)c.xi].back()->temp->scene_pol.size(), 2u);
    // Empty the cell so that the next case makes a new patch there.
    for (auto& cell : h.patches) {
      for (scene_patch_struct* p : cell) made.push_back(p);
      cell.clear();
    }
  }
}

TEST_F(Extrude, JoinsAndDistancePairs) {
  const std::vector<float> quad{0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1};
  send(3, quad, 0, 500);
  send(3, quad, 0, 500);
  scene_patch_struct* p = h.patches[0][0];
  ASSERT_EQ(p->temp->scene_pol.size(), 1u);
  EXPECT_EQ(p->temp->scene_pol[0].geo.size(), 8u);
  EXPECT_EQ(p->temp->scene_pol[0].pol_type, 7);
  send(4, quad, 0, 500);
  send(3, quad, 0, 500);
  EXPECT_EQ(p->temp->scene_pol.size(), 3u);
  send(0, {0, 0, 0, 1, 0, 0, 1, 0, 1}, 500, 2000);
  ASSERT_EQ(h.patches[0].size(), 2u);
  EXPECT_EQ(h.patches[0][0]->dis_near_sqr, 0.0f);
  EXPECT_EQ(h.patches[0][0]->dis_far_sqr, 250000.0f);
  EXPECT_EQ(h.patches[0][1]->dis_near_sqr, 250000.0f);
  EXPECT_EQ(h.patches[0][1]->dis_far_sqr, 4000000.0f);
  send(7, {});
  send(0, {5, 0, 5, 1, 0, 0, 1, 0, 1}, 0, 500);  // a later group reuses the first patch
  send(0, {5, 0, 5, 1, 0, 0, 1, 0, 1}, 0, -1);
  ASSERT_EQ(h.patches[0].size(), 3u);
  EXPECT_EQ(h.patches[0][2]->dis_far_sqr, -1.0f);
  EXPECT_EQ(h.patches[0][0]->temp->scene_pol.back().pol_type, 4);
}

TEST_F(Extrude, LineStripsAndCoordinates) {
  float sts[4] = {0.25f, 0.5f, 0.75f, 1};
  send(5, {0, 0, 0, 3, 2, 1});
  send(1, {0, 0, 0, 3, 2, 1}, 0, -1, sts);
  const auto& pols = h.patches[0][0]->temp->scene_pol;
  ASSERT_EQ(pols.size(), 2u);
  EXPECT_EQ(pols[0].pol_type, 3);
  EXPECT_TRUE(pols[0].nrm.empty());
  EXPECT_TRUE(pols[0].color.empty());
  EXPECT_EQ(pols[1].nrm.size(), 2u);
  EXPECT_EQ(pols[1].color[1].st[0], 0.75f);
  EXPECT_EQ(h.patches[0][0]->temp->max_y, 2.0f);
}

TEST_F(Extrude, UnknownKindsAndEmptyCallsAddNothing) {
  float xyz[3] = {250, 0, 250};
  ExtrudeToPatch(9, 1, xyz, nullptr, 0, -1, &h);
  ExtrudeToPatch(-1, 1, xyz, nullptr, 0, -1, &h);
  ExtrudeToPatch(0, 0, xyz, nullptr, 0, -1, &h);
  ExtrudeToPatch(0, 3, nullptr, nullptr, 0, -1, &h);
  EXPECT_EQ(h.current_bucket, nullptr);
  for (auto& cell : h.patches) EXPECT_TRUE(cell.empty());
}

TEST_F(Extrude, BucketingBuildsAndFilesEveryPatch) {
  layer.scene_buckets.Reset(7, Point2{0, 0}, Point2{400, 400}, 0);
  send(0, {10, 0, 10, 20, 0, 10, 20, 0, 20});
  send(7, {});
  send(0, {310, 0, 10, 320, 0, 10, 320, 0, 20});
  std::vector<scene_patch_struct*> all;
  for (auto& cell : h.patches)
    for (scene_patch_struct* p : cell) all.push_back(p);
  BucketExtrusion(&layer, &h);
  for (auto& cell : h.patches) cell.clear();
  int filed = 0;
  for (auto& level : layer.scene_buckets.mItems)
    for (auto& [id, items] : level) filed += (int)items.size();
  EXPECT_EQ(filed, 2);
  for (scene_patch_struct* p : all) {
    made.push_back(p);
    EXPECT_EQ(p->temp, nullptr);
    EXPECT_EQ(p->patch_DL->tri_count, 3);
  }
  EXPECT_EQ(all[1]->center_x, 315.0f);
}

// Storage kept from freed records must not show in new ones: the same
// emission (one primitive of 6,000 points among small ones) gives the same
// records whether its large arrays grow into storage kept from an earlier
// build (other points, alpha and levels) or from nothing.
TEST_F(Extrude, KeptStorageGivesTheSameRecords) {
  const std::vector<float> quad{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  float                    sts8[8] = {0.5f, 0.25f, 1, 0, 1, 1, 0, 1};
  auto emit = [&](extrude_helper& g) {
    auto s = [&](int kind, const std::vector<float>& xyz, float fr, float* st) {
      ExtrudeToPatch(kind, (int)xyz.size() / 3, const_cast<float*>(xyz.data()), st, 0, fr, &g);
    };
    s(3, quad, 500, sts8);
    s(5, {0, 0, 0, 3, 2, 1}, 500, nullptr);  // a line strip: no normals, no coordinates
    s(0, {5, 0, 5, 6, 1, 5, 6, 0, 7}, 500, nullptr);
    s(3, quad, 500, nullptr);
    s(7, {}, 0, nullptr);
    s(1, {250, 0, 250, 260, 0, 250, 260, 0, 260}, -1, sts8);
    s(6, {}, 0, nullptr);
    for (int i = 0; i < 1500; ++i) {
      const float       x = 300 + (float)(i % 50), z = 300 + (float)(i / 50);
      std::vector<float> q{x, 1, z, x + 1, 2, z, x + 1, 3, z + 1, x, (float)i, z + 1};
      s(3, q, 900, sts8);
    }
  };
  auto records = [](extrude_helper& g) {
    std::vector<scene_patch_struct*> out;
    for (auto& cell : g.patches)
      for (scene_patch_struct* p : cell) out.push_back(p);
    return out;
  };
  auto free_all = [&](extrude_helper& g) {
    for (scene_patch_struct* p : records(g)) scene_patch_bucket_traits::DestroyObject(p);
    for (auto& cell : g.patches) cell.clear();
  };

  // Reference: nothing kept.
  scene_storage_release();
  extrude_helper fresh;
  SetupExtrusionHelper(4, 4, 0, 0, 400, 400, &fresh);
  emit(fresh);
  std::vector<scene_patch_struct*> want = records(fresh);
  ASSERT_EQ(want.size(), 3u);
  // By hand: patch 0 holds quads, line strip, triangles, quads (no join
  // across the triangles); the second group's strip is a patch of its own.
  const auto& w0 = want[0]->temp->scene_pol;
  ASSERT_EQ(w0.size(), 4u);
  EXPECT_EQ(w0[0].color.size(), 4u);
  EXPECT_EQ(w0[0].color[0].st[1], 0.25f);
  EXPECT_TRUE(w0[1].nrm.empty() && w0[1].color.empty());
  EXPECT_EQ(w0[3].geo[3].xyz[2], 12.0f);
  EXPECT_TRUE(w0[3].color.empty());
  EXPECT_EQ(want[0]->temp->max_y, 11.0f);
  const auto& w2 = want[2]->temp->scene_pol;  // cell (3, 3)
  ASSERT_EQ(w2.size(), 1u);
  ASSERT_EQ(w2[0].geo.size(), 6000u);
  EXPECT_EQ(w2[0].geo[5999].xyz[1], 1499.0f);
  EXPECT_EQ(w2[0].color[5998].st[0], 1.0f);

  // A larger, different build, freed: its storage is kept.
  extrude_helper big;
  SetupExtrusionHelper(1, 1, 0, 0, 400, 400, &big);
  for (int i = 0; i < 3000; ++i) {
    std::vector<float> q(12, (float)(i + 100));
    ExtrudeToPatch(3, 4, q.data(), sts8, 0, (float)(i % 2), &big);
  }
  for (scene_patch_struct* p : records(big))
    for (scene_pol_struct& pol : p->temp->scene_pol) {
      pol.alpha.assign(pol.geo.size(), d2_struct{{9, 9}});
      pol.level.assign(pol.geo.size(), 7);
    }
  free_all(big);
  const size_t kept = scene_storage_kept_bytes();
  EXPECT_GT(kept, 0u);

  extrude_helper reused;
  SetupExtrusionHelper(4, 4, 0, 0, 400, 400, &reused);
  emit(reused);
  EXPECT_LT(scene_storage_kept_bytes(), kept);  // the large arrays grew into kept ones
  std::vector<scene_patch_struct*> got = records(reused);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    const scene_patch_struct_temp &a = *got[i]->temp, &b = *want[i]->temp;
    EXPECT_EQ(got[i]->dis_near_sqr, want[i]->dis_near_sqr);
    EXPECT_EQ(got[i]->dis_far_sqr, want[i]->dis_far_sqr);
    EXPECT_EQ(std::memcmp(&a.min_x, &b.min_x, 6 * sizeof(float)), 0) << i;
    EXPECT_EQ(a.pre_dl, nullptr);
    ASSERT_EQ(a.scene_pol.size(), b.scene_pol.size()) << i;
    for (size_t k = 0; k < a.scene_pol.size(); ++k) {
      const scene_pol_struct &x = a.scene_pol[k], &y = b.scene_pol[k];
      EXPECT_EQ(x.pol_type, y.pol_type);
      ASSERT_EQ(x.geo.size(), y.geo.size());
      ASSERT_EQ(x.nrm.size(), y.nrm.size());
      ASSERT_EQ(x.color.size(), y.color.size());
      EXPECT_TRUE(x.alpha.empty() && x.level.empty()) << i << ' ' << k;
      // Bit for bit (an empty array's data() may be null: no memcmp there).
      auto same = [](const auto& u, const auto& v) {
        return u.empty() || std::memcmp(u.data(), v.data(), u.size() * sizeof(u[0])) == 0;
      };
      EXPECT_TRUE(same(x.geo, y.geo)) << i << ' ' << k;
      EXPECT_TRUE(same(x.nrm, y.nrm)) << i << ' ' << k;
      EXPECT_TRUE(same(x.color, y.color)) << i << ' ' << k;
    }
  }
  free_all(fresh);
  free_all(reused);
}

// What is kept stays under its limit, small and oversized arrays are not
// kept, a growing array moves into a kept one with its points unchanged,
// and a release empties everything.
TEST(SceneStorage, KeepsLargeArraysUnderItsLimit) {
  scene_storage_release();
  EXPECT_EQ(scene_storage_kept_bytes(), 0u);
  const size_t big = SCENE_KEEP_MIN_BYTES / sizeof(d3_struct);  // points
  auto free_record_with = [](size_t points) {
    auto* t = new scene_patch_struct_temp{};
    t->scene_pol.emplace_back();
    t->scene_pol.back().geo.reserve(points);  // capacity only: no page is touched
    scene_patch_temp_free(t);
  };
  free_record_with(big - 1);
  free_record_with(SCENE_KEEP_BYTES / sizeof(d3_struct) + 1);
  EXPECT_EQ(scene_storage_kept_bytes(), 0u);
  for (int i = 0; i < 5; ++i) {
    free_record_with(SCENE_KEEP_BYTES / sizeof(d3_struct) / 4);
    EXPECT_LE(scene_storage_kept_bytes(), SCENE_KEEP_BYTES);
  }
  EXPECT_GT(scene_storage_kept_bytes(), SCENE_KEEP_BYTES / 2);

  std::vector<d3_struct> v{d3_struct{{1, 2, 3}}, d3_struct{{4, 5, 6}}};
  EXPECT_FALSE(scene_storage_grow(v, big - 1));  // too small to ask
  EXPECT_EQ(v.capacity(), 2u);
  std::vector<d2_struct> w(3, d2_struct{{7, 8}});
  EXPECT_FALSE(scene_storage_grow(w, SCENE_KEEP_MIN_BYTES));  // none of that kind kept
  const size_t before = scene_storage_kept_bytes();
  ASSERT_TRUE(scene_storage_grow(v, big));
  EXPECT_GE(v.capacity(), big);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].xyz[2], 6.0f);
  EXPECT_EQ(scene_storage_kept_bytes(), before - v.capacity() * sizeof(d3_struct));
  scene_storage_release();
  EXPECT_EQ(scene_storage_kept_bytes(), 0u);
}

}  // namespace

// Finding or making a layer: equal attributes share a layer unless a new one
// is forced; the per-frame night flag takes no part in the match; a forced
// twin is appended, and a later search still finds the earliest; a new layer
// has no group and empty indexes; earlier layers stay where they are.
TEST(FindBuildLayer, SharedForcedAndTheNightFlag) {
  xdeg_struct d;
  int         made = -1;
  xlay_struct* a   = UTIL_find_build_layer(&d, 128, 0, 0, 0, 1, 1, 7, 0, 0, 1, 0, 0, 0, 0, &made, 0);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(a->dl_group, nullptr);
  EXPECT_EQ(a->use_night_lite, 0);
  EXPECT_TRUE(a->scene_buckets.mItems.empty());
  a->use_night_lite = 1;  // set by the drawing pass
  struct Case {
    int  plane, poly_offset, force;
    bool same_as_a;
    int  made, layers;
  } cases[] = {
      {128, 0, 0, true, 0, 1},   // equal: shared
      {128, 0, 1, false, 1, 2},  // forced: a twin appended
      {128, 0, 0, true, 0, 2},   // the earliest equal layer wins
      {128, 1, 0, false, 1, 3},  // one attribute differs
      {5, 0, 0, false, 1, 4},
  };
  for (const Case& c : cases) {
    made           = -1;
    xlay_struct* l = UTIL_find_build_layer(&d, c.plane, 0, 0, 0, 1, 1, 7, 0, c.poly_offset, 1, 0, 0, 0, 0, &made,
                                           c.force);
    EXPECT_EQ(l == a, c.same_as_a) << c.plane << "/" << c.poly_offset << "/" << c.force;
    EXPECT_EQ(made, c.made);
    EXPECT_EQ(d.tex_layers.size(), (size_t)c.layers);
  }
  EXPECT_EQ(&d.tex_layers.front(), a) << "appending moves no layer";
  EXPECT_EQ(a->plane_tex_ref, 128);
  clear_degree(&d);
}
