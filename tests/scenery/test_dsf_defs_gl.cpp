// The tile loader's definition callbacks that load images, on an offscreen
// OpenGL context: bare images and their night images, terrain files (blend
// modes, bumps, border masks, water), forests, beaches and facades.

#include <gtest/gtest.h>

#include <fstream>

#include "core/IO_UTILS.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "library_writer.h"
#include "scenery/io_dsf.h"
#include "scenery/io_locate.h"
#include "scenery/io_scn.h"
#include "shell/texman_test_support.h"
#include "support/test_support.h"

namespace {

// Both images have the same colour at every pixel and differ only in alpha, so a different blend
// mode between two test images comes from their alpha and not from their content.
Px opaque(int, int) { return {200, 100, 50, 255}; }
Px see_through(int, int) { return {200, 100, 50, 128}; }

// Gives each test an empty degree, a clean load state and a package folder inside the temporary
// directory. Tests write their files with png and text, pass names relative to the package to the
// DSF_Accept functions, and then look at the layers or definitions collected in s.
class DSFDefsGL : public TexmanGL {
protected:
  DSF_LoadState s{};
  std::string   saved_app;

  void SetUp() override {
    TexmanGL::SetUp();
    // xdeg is global and outlives a single test, so it is emptied before s points at it. Otherwise
    // layers from an earlier test would be counted in this one.
    clear_degree(&xdeg[0][0]);
    s.degree = &xdeg[0][0];
    DSF_CleanLoadState(&s);
    // The loader is given the package with ':' between folders, while pkg() spells the same folder
    // with slashes for the file system. The two have to name the same place, or the loader would
    // not find what the helpers write.
    s.custom_package = dir.path() + "Custom Scenery:pkg:";
  }
  void TearDown() override {
    // The degree and the test textures are released before the base fixture is torn down, the
    // reverse of the order in SetUp.
    clear_degree(&xdeg[0][0]);
    unload_test_textures();
    TexmanGL::TearDown();
  }
  std::string pkg(const std::string& rel) const { return dir.path() + "Custom Scenery/pkg/" + rel; }
  void        png(const std::string& rel, bool alpha) {
           write_test_png(pkg(rel), 4, 4, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                   alpha ? see_through : opaque);
  }
  void text(const std::string& rel, const std::string& body) {
    std::filesystem::create_directories(std::filesystem::path(pkg(rel)).parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and the loader can read it at once. Binary mode keeps the line ends as they are given.
    std::ofstream(pkg(rel), std::ios::binary) << body;
  }
  // Each terrain definition adds two entries, the base layer and then the border layer, so
  // definition 1 is found at 2 and 3. at() throws if the definition added no layers, where plain
  // indexing would read past the end.
  xlay_struct* base(int t) const { return s.shared_layer_mapping.at(2 * t); }
  xlay_struct* border(int t) const { return s.shared_layer_mapping.at(2 * t + 1); }
};

}  // namespace

// An image can be named directly as a terrain, without a .ter file. Its night image is found
// through the _LIT suffix, and grass has none on purpose, to show that this is accepted without an
// alert.
TEST_F(DSFDefsGL, BareImagesAndNightImages) {
  png("cliff.png", false);
  png("cliff_LIT.png", false);
  png("grass.png", true);
  for (const char* n : {"cliff.png", "grass.png"}) DSF_AcceptTerrainDef(n, &s);
  ASSERT_EQ(s.shared_layer_mapping.size(), 4u);
  EXPECT_EQ(xdeg[0][0].tex_layers.size(), 4u);  // each image its own two layers
  // cliff: day and night slots on both layers.
  EXPECT_NE(base(0)->plane_tex_ref, 0);
  EXPECT_NE(base(0)->night_tex_ref, 0);
  EXPECT_EQ(base(0)->has_night_lite, 1);
  EXPECT_EQ(border(0)->night_tex_ref, base(0)->night_tex_ref);
  EXPECT_EQ(base(0)->alpha_blnd_mode, 4);
  EXPECT_EQ(base(0)->poly_offset, 0);
  EXPECT_EQ(border(0)->poly_offset, 1);
  EXPECT_EQ(base(0)->on_sectional, 1);
  EXPECT_EQ(base(0)->project_texes, 0);
  // grass: alpha gives 7 on both, no night image and nothing said.
  EXPECT_EQ(base(1)->alpha_blnd_mode, 7);
  EXPECT_EQ(border(1)->alpha_blnd_mode, 7);
  EXPECT_EQ(base(1)->night_tex_ref, 0);
  EXPECT_EQ(base(1)->has_night_lite, 0);
  for (xlay_struct* l : s.shared_layer_mapping) EXPECT_EQ(l->layer_surface, 0x01060406u);
  // One image named twice keeps its slot.
  DSF_AcceptTerrainDef("cliff.png", &s);
  // The third definition gets layers of its own but reuses the texture slot, so the sharing is
  // between images and not between layers.
  EXPECT_EQ(base(2)->plane_tex_ref, base(0)->plane_tex_ref);
  EXPECT_NE(base(2), base(0));
}

TEST_F(DSFDefsGL, TerrainFiles) {
  png("t/rgba.png", true);
  png("t/rgb.png", false);
  png("t/mask.png", false);
  text("bumpy.ter", "A\n800\nTERRAIN\nBASE_TEX rgba.png\nBUMPY 2 0.5 8 0.1\nPROJECTED 100 200\n");
  text("zap.ter", "A\n800\nTERRAIN\nBASE_TEX rgba.png\nNO_ALPHA\nBASE_ALPHA_INVERT\nCOMPOSITE_BORDERS\n");
  text("bord.ter", "A\n800\nTERRAIN\nBASE_TEX rgb.png\nBORDER_TEX mask.png\n");
  text("wet.ter", "A\n800\nTERRAIN\nBASE_TEX rgb.png\nWET\nBUMPY 2 0.5 8 0.1\n");
  // The order of this list fixes the indices used below: 0 is bumpy, 1 is zap, 2 is bord and 3 is
  // wet.
  for (const char* n : {"bumpy.ter", "zap.ter", "bord.ter", "wet.ter"}) {
    // The files move into t/, which exists because the images were written there first. BASE_TEX
    // names carry no folder, so they are found only if the loader looks beside the terrain file
    // and not in the package root.
    std::filesystem::rename(pkg(n), pkg(std::string("t/") + n));
    DSF_AcceptTerrainDef((std::string("t/") + n).c_str(), &s);
  }
  ASSERT_EQ(s.shared_layer_mapping.size(), 8u);
  // The four BUMPY numbers come back as the four bytes of one word: 2 as 02, 0.5 as 80 (128 of
  // 256), 8 as 08 and 0.1 as 19 (25.6 of 256, cut to 25).
  EXPECT_EQ(base(0)->layer_surface, 0x02800819u);
  EXPECT_EQ(border(0)->layer_surface, 0x02800819u);
  EXPECT_EQ(base(0)->alpha_blnd_mode, 7);
  EXPECT_EQ(base(0)->project_texes, 1);
  EXPECT_EQ(base(0)->cus_proj.x_tex_size_m, 100);
  EXPECT_EQ(border(0)->cus_proj.y_tex_size_m, 200);
  EXPECT_EQ(base(0)->before_airports, 1);
  EXPECT_EQ(border(0)->on_sectional, 0);
  // zap_alpha: 4 on the base even with alpha; the border keeps 7 (alpha).
  EXPECT_EQ(base(1)->alpha_blnd_mode, 4);
  EXPECT_EQ(border(1)->alpha_blnd_mode, 7);
  EXPECT_EQ(base(1)->zap_base_alpha, 1);
  EXPECT_EQ(base(1)->composite_texes, 2);  // bit 8 cleared on the base
  // 10 is 8 + 2, so the base layer's 2 is the same value without bit 8, and the border layer keeps
  // both.
  EXPECT_EQ(border(1)->composite_texes, 10);
  EXPECT_EQ(base(1)->layer_surface, 0x01060406u);  // the reader's defaults
  // Border mask: 7 on the border without alpha.
  EXPECT_EQ(base(2)->alpha_blnd_mode, 4);
  EXPECT_EQ(border(2)->alpha_blnd_mode, 7);
  EXPECT_EQ(border(2)->has_border_mask, 1);
  EXPECT_NE(border(2)->plane_bor_ref, 0);
  EXPECT_EQ(base(2)->plane_bor_ref, 0);
  // Water files: all bits.
  EXPECT_EQ(base(3)->layer_surface, 0xFFFFFFFFu);
  EXPECT_EQ(border(3)->layer_surface, 0xFFFFFFFFu);
}

TEST_F(DSFDefsGL, ForestsBeachesFacades) {
  png("trees.png", true);
  png("sand.png", false);
  png("f/wall.png", false);
  png("f/wall_lit.png", false);
  text("Trees.FOR", "A\n800\nFOREST\nTEXTURE trees.png\n");
  text("sand.Bch", "A\n800\nBEACH\nBASE_TEX sand.png\n");
  text("f/ab", "A\n800\nFACADE\nTEXTURE wall.png\nTEXTURE_LIT wall_lit.png\nTWO_SIDED 1\n");
  text("f/plain", "A\n800\nFACADE\nTEXTURE wall.png\n");
  text("f/lost", "A\n800\nFACADE\nTEXTURE wall.png\nTEXTURE_LIT gone.png\n");
  // The extension decides the kind whatever its case, as .FOR and .Bch show, and a name without a
  // known extension is read as a facade. Each definition adds one entry to every list in s, so one
  // index fits them all and the lists of the other kinds stay empty there.
  for (const char* n : {"Trees.FOR", "sand.Bch", "f/ab", "f/plain"}) DSF_AcceptPolygonDef(n, &s);
  EXPECT_EQ(s.is_forest, (std::vector<int32_t>{1, 0, 0, 0}));
  EXPECT_EQ(s.is_beach, (std::vector<int32_t>{0, 1, 0, 0}));
  ASSERT_EQ(s.facade_forest_tex_refs.size(), 4u);
  EXPECT_EQ(s.forest_defs[0].size(), 1u);
  EXPECT_EQ(s.beach_defs[1].size(), 1u);
  EXPECT_EQ(s.facade_defs[2].size(), 1u);
  EXPECT_TRUE(s.facade_defs[0].empty());
  EXPECT_EQ(s.facade_forest_tex_refs[0][0], s.forest_defs[0][0].tex_ref);
  EXPECT_EQ(s.facade_forest_tex_refs[1][0], s.beach_defs[1][0].tex_id);
  EXPECT_NE(s.facade_forest_tex_refs[2][0], 0);
  EXPECT_NE(s.facade_forest_lit_refs[2][0], 0);
  EXPECT_TRUE(s.facade_defs[2][0].two_sided);
  EXPECT_EQ(s.facade_forest_tex_refs[3][0], s.facade_forest_tex_refs[2][0]);  // one image, one slot
  EXPECT_EQ(s.facade_forest_lit_refs[3][0], 0);
  EXPECT_EQ(s.facade_forest_lit_refs[0][0], 0);
  // In the tests an alert arrives as a TestAlert exception, so reaching the line after the call
  // means that the missing image went unreported. The alert must give the folder of the facade
  // file and the image name separately.
  try {
    DSF_AcceptPolygonDef("f/lost", &s);
    ADD_FAILURE() << "no alert";
  } catch (const TestAlert& a) {
    EXPECT_EQ(a.rec.l1, "Unable to locate facade lit texture");
    EXPECT_EQ(a.rec.l3, pkg("f/"));
    EXPECT_EQ(a.rec.l4, "gone.png");
    EXPECT_STREQ(a.rec.file, "io_dsf");
  }
}

// Two forest definitions whose images are found at one path share its
// slot, and the image is read once: it is spoiled after the first load,
// and the second definition still loads (a second read would be the
// texture manager's fatal alert). Likewise two beaches.
TEST_F(DSFDefsGL, ForestsAndBeachesShareAnImageReadOnce) {
  png("trees.png", true);
  png("sand.png", false);
  text("a.for", "A\n800\nFOREST\nTEXTURE trees.png\n");
  text("b.for", "A\n800\nFOREST\nTEXTURE trees.png\n");
  text("a.bch", "A\n800\nBEACH\nBASE_TEX sand.png\n");
  text("b.bch", "A\n800\nBEACH\nBASE_TEX sand.png\n");
  forest_info_struct fa, fb;
  BeachDef_t         ba, bb;
  // These calls go straight to the two readers, without s, so the sharing has to come from the
  // texture manager and not from the load state.
  ASSERT_TRUE(io_read_forest(pkg("a.for"), fa));
  ASSERT_TRUE(LoadBeachDef(pkg("a.bch").c_str(), ba));
  ASSERT_NE(fa.tex_ref, 0);
  ASSERT_NE(ba.tex_id, 0);
  EXPECT_TRUE(tman.has_alpha(fa.tex_ref));
  // The images are spoiled only after both first loads have succeeded. Done earlier, this would
  // make the first loads fail and prove nothing about sharing.
  text("trees.png", "not an image");
  text("sand.png", "not an image");
  ASSERT_TRUE(io_read_forest(pkg("b.for"), fb));
  ASSERT_TRUE(LoadBeachDef(pkg("b.bch").c_str(), bb));
  EXPECT_EQ(fb.tex_ref, fa.tex_ref);
  EXPECT_EQ(bb.tex_id, ba.tex_id);
}

TEST_F(DSFDefsGL, LibraryVariantsInLibraryOrder) {
  const std::string saved = app_path;
  // The temporary directory becomes the app folder, so the scan below finds its Custom Scenery
  // folder with pkg as the one package. The old path is kept because this setting is global, and
  // it is put back at the end.
  set_resource_paths(dir.path().c_str());
  png("f/a.png", false);
  png("f/b.png", true);
  png("f/b_lit.png", false);
  text("f/v1.fac", "A\n800\nFACADE\nTEXTURE a.png\n");
  text("f/v2.fac", "A\n800\nFACADE\nTEXTURE b.png\nTEXTURE_LIT b_lit.png\n");
  text("f/v3.fac", "A\n800\nFACADE\nTEXTURE a.png\n");
  // One library path is given three files, so a single definition gets three variants. Variants 0
  // and 2 use the same image and variant 1 another, which shows both the order and the sharing of
  // slots.
  text("library.txt", LIBW_Text({{"lib/ab", "f/v1.fac"}, {"lib/ab", "f/v2.fac"}, {"lib/ab", "f/v3.fac"}}));
  DSF_ScanSceneryFolder();
  ASSERT_EQ(scenery_packages.size(), 1u);
  s.custom_package = scenery_packages[0];
  DSF_AcceptPolygonDef("lib/ab", &s);
  ASSERT_EQ(s.facade_defs[0].size(), 3u);
  EXPECT_EQ(s.facade_defs[0][1].texture, "b.png");
  ASSERT_EQ(s.facade_forest_tex_refs[0].size(), 3u);
  EXPECT_EQ(s.facade_forest_tex_refs[0][0], s.facade_forest_tex_refs[0][2]);
  EXPECT_NE(s.facade_forest_tex_refs[0][0], s.facade_forest_tex_refs[0][1]);
  // The night list keeps a place for every variant, with 0 where there is no night image. Without
  // those zeros the slot of variant 1 would move to index 0.
  EXPECT_EQ(s.facade_forest_lit_refs[0][0], 0);
  EXPECT_NE(s.facade_forest_lit_refs[0][1], 0);
  EXPECT_EQ(s.facade_forest_lit_refs[0][2], 0);
  scenery_packages.clear();
  dsf_library.clear();
  set_resource_paths(saved.c_str());
}

// Our facades, as the scenery kit writes them into the app folder: each
// definition and its two atlases load (no "Could not load facade!"), and
// the tile's finishing step builds every one into its layer, the fence's
// two-sided.
TEST_F(DSFDefsGL, OurFacadesLoadAndBuild) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  const std::string kit = app + "Resources/default scenery/Tolvik Library/facades/";
  const char*       names[] = {"office", "house", "warehouse", "hangar", "fence"};
  // copy_file does not create folders, so the target has to exist before the fifteen copies: five
  // facades with a definition, a day image and a night image each.
  std::filesystem::create_directories(pkg("facades"));
  for (const char* n : names)
    for (const std::string& ext : {std::string(".fac"), std::string(".png"), std::string("_LIT.png")})
      std::filesystem::copy_file(kit + n + ext, pkg(std::string("facades/") + n + ext));
  // The order of names becomes the definition index, so 0 is the office and 4 the fence. The
  // footprints below use the same numbers as their type.
  for (const char* n : names) DSF_AcceptPolygonDef((std::string("facades/") + n + ".fac").c_str(), &s);
  ASSERT_EQ(s.facade_defs.size(), 5u);
  for (size_t d = 0; d < 5; ++d) {
    SCOPED_TRACE(names[d]);
    ASSERT_EQ(s.facade_defs[d].size(), 1u);
    EXPECT_FALSE(s.facade_defs[d][0].lods.empty());
    EXPECT_NE(s.facade_forest_tex_refs[d][0], 0);
    EXPECT_NE(s.facade_forest_lit_refs[d][0], 0);
  }
  EXPECT_EQ(s.facade_defs[0][0].lods.size(), 2u);
  EXPECT_FALSE(s.facade_defs[4][0].is_ring);
  EXPECT_TRUE(s.facade_defs[4][0].two_sided);
  // One footprint each, 20 m squares 100 m apart, counter-clockwise.
  const float saved_lat = env.lat_sou, saved_lon = env.lon_wes;
  env.lat_sou = 47, env.lon_wes = 8;
  s.minxyz[0] = s.minxyz[2] = -2000, s.maxxyz[0] = s.maxxyz[2] = 2000;
  for (int d = 0; d < 5; ++d) {
    DSF_PolygonInfo& p = s.polygons.emplace_back();
    p.type             = d;
    p.param            = 10;
    // Metres become degrees with about 111000 m to a degree of latitude and 74000 m to one of
    // longitude near 48 degrees north. A step of 0.001 degrees is therefore about 111 m, well
    // clear of the 20 m squares.
    const double la = 48 + 0.001 * d, lo = 9.5, dla = 20 / 111000.0, dlo = 20 / 74000.0;
    // The corners run north-west, south-west, south-east, north-east, which is counter-clockwise
    // seen from above. Reversing them would turn the walls the other way.
    p.windings = {{{la + dla, lo, 0}, {la, lo, 0}, {la, lo + dlo, 0}, {la + dla, lo + dlo, 0}}};
  }
  DSF_FinishTile(s, 47, 8, "facades");
  env.lat_sou = saved_lat, env.lon_wes = saved_lon;
  int facade_layers = 0, two_sided = 0;
  for (const xlay_struct& l : xdeg[0][0].tex_layers) {
    int quads = 0;
    // Goes through every level and bucket of the layer and adds up the quads of its patches. A
    // patch without a display list counts as 0.
    for (auto& lvl : l.scene_buckets.mItems)
      for (auto& [id, items] : lvl)
        for (scene_patch_struct* p : items) quads += p->patch_DL ? p->patch_DL->quad_count : 0;
    // Layers that received no quads are passed over, so the counts cover only layers in which
    // something was built.
    if (quads == 0) continue;
    ++facade_layers;
    two_sided += l.two_sided;
    EXPECT_NE(l.night_tex_ref, 0);
  }
  // Five footprints with five different atlases must end up in five layers. A facade that built
  // nothing, or two that were merged, would make the count smaller.
  EXPECT_EQ(facade_layers, 5);
  EXPECT_EQ(two_sided, 1);  // the fence's
}
