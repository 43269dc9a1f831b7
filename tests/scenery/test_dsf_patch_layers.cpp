// DSF terrain patches on every kind of layer: plain, composite, projected,
// border and water terrain, depths 5 to 10, read through the tile loader
// with terrain images found and "loaded" without a GL context; and the level
// byte each vertex carries on the layers that have one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "dsf_fixture_package.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "shell/texman.h"

namespace {

class PatchLayers : public DSFPackage {
protected:
  int32_t                saved_units = 0;
  std::vector<float>     saved_randrat;
  size_t                 saved_slots = 0;
  void SetUp() override {
    DSFPackage::SetUp();
    saved_units       = ren.num_tex_units;
    ren.num_tex_units = 4;  // composite images need more than two units
    saved_randrat.assign(randrat, randrat + RANDRAT_COUNT);
    saved_slots = tman.ref_dat.size();
    if (tman.ref_dat.size() < 4) tman.ref_dat.resize(4);  // slot 1 is asked for alpha
    static const terrain_image_io images{
        [](const std::string& folder, const std::string& name, std::string& out) { out = folder + name; },
        [](int32_t, const std::string&) -> int32_t { return 1; }};
    terrain_image_io_set(&images);
    env.lat_sou = 46;
    env.lon_wes = 7;
    put("plain.ter", "A\n800\nTERRAIN\nBASE_TEX t.png\n");
    put("comp.ter", "A\n800\nTERRAIN\nBASE_TEX t.png\nCOMPOSITE_TEX c.png\n");
    put("proj.ter", "A\n800\nTERRAIN\nBASE_TEX t.png\nPROJECTED 100 100\n");
    put("bord.ter", "A\n800\nTERRAIN\nBASE_TEX t.png\nBORDER_TEX b.png\n");
    put("compnight.ter", "A\n800\nTERRAIN\nBASE_TEX t.png\nCOMPOSITE_TEX c.png\nLIT_TEX n.png\n");
    put("projbord.ter", "A\n800\nTERRAIN\nBASE_TEX t.png\nPROJECTED 100 100\nBORDER_TEX b.png\n");
  }
  void TearDown() override {
    terrain_image_io_set(nullptr);
    tman.ref_dat.resize(saved_slots);
    std::copy(saved_randrat.begin(), saved_randrat.end(), randrat);
    ren.num_tex_units = saved_units;
    env.lat_sou = env.lon_wes = 0;
    DSFPackage::TearDown();
  }
  static DSFW_Tile tile(std::vector<std::string> terrain) {
    DSFW_Tile t;
    t.properties = {{"sim/west", "8"}, {"sim/south", "47"}, {"sim/east", "9"}, {"sim/north", "48"}};
    t.terrain    = std::move(terrain);
    return t;
  }
  // The lists of a layer's patches.
  static std::vector<const xdl*> lists(const xlay_struct& l) {
    std::vector<const xdl*> out;
    for (const auto& level : l.scene_buckets.mItems)
      for (const auto& [id, items] : level)
        for (const scene_patch_struct* p : items) out.push_back(p->patch_DL);
    return out;
  }
  // The level bytes (colour alpha) of every vertex of a layer, sorted.
  static std::vector<int> levels(const xlay_struct& l) {
    std::vector<int> out;
    for (const xdl* dl : lists(l)) {
      if (!(dl->flags & XDL_COLOR)) continue;
      const int32_t  size = vertex_size_table[dl->flags & 15];
      const uint8_t* base = dl->group->geo_buffer->data();
      for (int32_t at = dl->geo_substart; at + size <= dl->geo_substop; at += size)
        out.push_back(base[at + color_offset_table[dl->flags & 15] + 3]);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace

// Each layer kind gets the vertex format and unit masks of its row of the
// terrain table, and patches of every depth 5 to 10 fill their lists exactly
// (a list filled short or long is a fatal alert when finished).
//   plain:      normals, first pair;            masks 1 / 0
//   composite:  normals, colour, first pair;    masks 3 / 0
//   projected:  normals;                        masks 0 / 0
//   border (flag 2 on a terrain with a border image): normals, both pairs; 1 / 2
//   water:      normals, colour (projected);    masks 0 / 0
//   composite + night: normals, colour, first pair; units 0, 1 and the
//               night unit 3 after the mask unit 2: masks 11 / 0
//   projected border (flag 2): normals, first pair for the mask on unit 1: 2 / 0
TEST_F(PatchLayers, EveryLayerKindAndDepthFinishesItsLists) {
  DSFW_Tile    t = tile({"plain.ter", "comp.ter", "proj.ter", "bord.ter", "water", "compnight.ter", "projbord.ter"});
  DSFW_Builder b(t);
  for (unsigned terrain = 0; terrain < 7; ++terrain)
    for (int depth = 5; depth <= 10; ++depth) {
      std::vector<double> pts;
      const double        corners[4][2] = {{8.1, 47.1}, {8.2, 47.1}, {8.2, 47.2}, {8.1, 47.2}};
      for (const auto& c : corners) {
        const double v[10] = {c[0], c[1], 10, 0, 0, 0.5, 0.25, 0.5, 0.75, 0.5};
        pts.insert(pts.end(), v, v + depth);
      }
      b.Patch(terrain, terrain == 3 || terrain == 6 ? 2 : 0, 0, -1, depth, pts, {0, 1, 2, 0, 2, 3});
    }
  put_tile("Earth nav data/+40+000/+47+008.dsf", t);
  ASSERT_EQ(read_DSF_file(47, 0, 8, 0, package()), 1);
  EXPECT_EQ(log().find("DSF load failed"), std::string::npos) << log();

  struct Want {
    int     plane_tex_ref;  // 1 for every .ter here (the stand-in slot), 128 water
    uint8_t composite, projected, border, night;
    uint16_t flags;
    uint8_t  m1, m2;
  } want[] = {
      {1, 0, 0, 0, 0, XDL_NORMAL | XDL_TEX1, 1, 0},
      {1, 1, 0, 0, 0, XDL_NORMAL | XDL_COLOR | XDL_TEX1, 3, 0},
      {1, 0, 1, 0, 0, XDL_NORMAL, 0, 0},
      {1, 0, 0, 1, 0, XDL_NORMAL | XDL_TEX1 | XDL_TEX2, 1, 2},
      {128, 0, 1, 0, 0, XDL_NORMAL | XDL_COLOR, 0, 0},
      {1, 1, 0, 0, 1, XDL_NORMAL | XDL_COLOR | XDL_TEX1, 11, 0},
      {1, 0, 1, 1, 0, XDL_NORMAL | XDL_TEX1, 2, 0},
  };
  int found = 0;
  for (const Want& w : want) {
    for (const xlay_struct& l : xdeg[0][0].tex_layers) {
      if (l.plane_tex_ref != w.plane_tex_ref || (l.composite_texes & 1) != w.composite ||
          (l.project_texes != 0) != (w.projected != 0) || (l.has_border_mask != 0) != (w.border != 0) ||
          (l.has_night_lite != 0) != (w.night != 0))
        continue;
      const std::vector<const xdl*> dls = lists(l);
      if (dls.empty()) continue;
      ++found;
      EXPECT_EQ(dls.size(), 6u) << "one list per depth";
      for (const xdl* dl : dls) {
        EXPECT_EQ(dl->flags, w.flags) << "layer " << found;
        EXPECT_EQ(dl->tex1_map, w.m1) << "layer " << found;
        EXPECT_EQ(dl->tex2_map, w.m2) << "layer " << found;
        EXPECT_EQ(dl->tri_count, 6);
      }
    }
  }
  EXPECT_EQ(found, 7);
}

// The level byte: water 250 alpha + 5 (255 without alpha), composite land
// 255 alpha, and without alpha randrat[|lon lat ele| mod 10000] x 256. The
// land points lie on whole degrees and metres (raw integer planes), so the
// products are exact: 8 x 47 x 100 = 37600 -> 7600, 9 x 47 x 1 = 423,
// 9 x 48 x 2 = 864.
TEST_F(PatchLayers, LevelBytesOfWaterAndCompositeLand) {
  randrat[7600] = 0.25f;   // 64
  randrat[423]  = 0.75f;   // 192
  randrat[864]  = 0.999f;  // 255.7 -> 255
  DSFW_Tile    t = tile({"water", "comp.ter"});
  DSFW_Builder b(t);
  DSFW_PlaneOptions raw;
  raw.force_scale = true;
  raw.scale       = 0;
  b.SetPlaneOptions(16, 5, {raw, raw, raw, raw, raw});
  b.SetPlaneOptions(16, 6, {raw, raw, raw, raw, raw});  // alpha: fitted
  const std::vector<double> land5 = {8, 47, 100, 0, 0, 9, 47, 1, 0, 0, 9, 48, 2, 0, 0};
  const std::vector<double> a6    = {8, 47, 10, 0, 0, 0, 9, 47, 10, 0, 0, 1, 9, 48, 10, 0, 0, 0};
  const std::vector<double> half6 = {8, 47, 10, 0, 0, 0.5, 9, 47, 10, 0, 0, 0.5, 9, 48, 10, 0, 0, 0.5};
  b.Patch(0, 0, 0, -1, 5, land5, {0, 1, 2});  // water, no alpha: 255 x 3
  b.Patch(0, 0, 0, -1, 6, a6, {0, 1, 2});     // water alpha 0, 1, 0: 5, 255, 5
  b.Patch(1, 0, 0, -1, 6, half6, {0, 1, 2});  // composite alpha 0.5: 127 x 3
  b.Patch(1, 0, 0, -1, 5, land5, {0, 1, 2});  // composite, no alpha: 64, 192, 255
  put_tile("Earth nav data/+40+000/+47+008.dsf", t);
  ASSERT_EQ(read_DSF_file(47, 0, 8, 0, package()), 1);
  EXPECT_EQ(log().find("DSF load failed"), std::string::npos) << log();
  int checked = 0;
  for (const xlay_struct& l : xdeg[0][0].tex_layers) {
    if (lists(l).empty()) continue;
    ++checked;
    if (l.plane_tex_ref == 128)
      EXPECT_EQ(levels(l), (std::vector<int>{5, 5, 255, 255, 255, 255}));
    else
      EXPECT_EQ(levels(l), (std::vector<int>{64, 127, 127, 127, 192, 255}));
  }
  EXPECT_EQ(checked, 2);
}
