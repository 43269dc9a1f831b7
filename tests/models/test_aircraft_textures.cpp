// The aircraft's textures and shadow texture on an offscreen OpenGL context, with fixture image
// folders: which image each slot takes, the legacy panel decision, the slots a rebuild may touch,
// and one shadow name serving every aircraft slot.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "build_geo_support.h"
#include "core/hl_types.h"
#include "models/panel_path.h"
#include "models/pln_build_geo.h"
#include "render/hl_world_tex_table.h"
#include "shell/texman_test_support.h"
#include "support/gl_read_back.h"

namespace {

const char* const DEFAULTS[] = {
    "blank.png",
    "world:fire:flame_burner_fast.png",
    "world:fire:flame_burner_slow.png",
    "world:fire:flame_rocket_liq.png",
    "world:fire:flame_rocket_sol.png",
    "world:overlays:prop_disc.png",
    "legacy custom panels:panel_test_nearest.png",
    "legacy custom panels:panel_test_nearest_LIT.png",
    "legacy custom panels:panel_test_linear.png",
    "legacy custom panels:panel_test_linear_LIT.png",
    "legacy custom panels:panel_blend_linear.png",
    "legacy custom panels:panel_compass_rose.png",
    "legacy custom panels:panel_HSI_rose.png",
};

class AircraftTextures : public TexmanGL {
protected:
  void SetUp() override {
    geo_test::reset_build_records(0);  // first: it resets every record
    TexmanGL::SetUp();
    if (HasFatalFailure()) return;
    mnw.tex_res      = 5;
    mnw.xy_scale_now = 1.0f;
    mnw.col_res_now  = 32;
    saved_wpn        = wpn_path;
    wpn_path.clear();
    old_cyc = cyc.rdbuf(&log);
    for (const char* d : DEFAULTS) picture_at_bitmaps(d);
  }
  void TearDown() override {
    cyc.rdbuf(old_cyc);
    wpn_path = saved_wpn;
    unload_test_textures();
    tman.ref_dat.clear();
    tex_hash.clear();
    for (int p = 0; p < VEH_SLOTS; ++p) geo_test::reset_build_records(p);
    TexmanGL::TearDown();
  }

  // A small opaque picture under the image folder, ':' as the separator.
  void picture_at_bitmaps(std::string rel) {
    for (char& c : rel)
      if (c == ':') c = '/';
    write_test_png(image_file(rel), 4, 4, PNG_COLOR_TYPE_RGB_ALPHA, [](int, int) { return Px{10, 20, 30, 255}; });
  }
  // The aircraft of slot p: "<folder>/plane.acf" in its own folder of the app folder; the images
  // beside it are named by suffix.
  std::string aircraft(int p, const std::string& folder, const std::vector<std::string>& suffixes) {
    const std::string base = dir.path() + "Aircraft/" + folder + "/plane";
    for (const std::string& s : suffixes)
      write_test_png(base + s, 4, 4, PNG_COLOR_TYPE_RGB_ALPHA, [](int, int) { return Px{200, 0, 0, 255}; });
    TEXT_copy(veh[p].path, base + ".acf");
    return base;
  }
  std::string path_of(int slot) const {
    return slot < (int)tman.ref_dat.size() && tman.ref_dat[(size_t)slot].tex_mode ? tman.get_path(slot) : "";
  }
  std::map<int, std::string> all_paths() const {
    std::map<int, std::string> out;
    for (int s = 1; s < (int)tman.ref_dat.size(); ++s)
      if (tman.ref_dat[(size_t)s].tex_mode) out[s] = tman.get_path(s);
    return out;
  }

  std::stringbuf  log;
  std::streambuf* old_cyc = nullptr;
  std::string     saved_wpn;
};

TEST_F(AircraftTextures, OnlyThePaintImage) {
  const std::string base = aircraft(0, "A", {"_paint.png"});
  load_plane_geo(1, 0, 0, 0);
  EXPECT_EQ(path_of(362), base + "_paint.png");
  EXPECT_EQ(path_of(364), "blank.png");
  EXPECT_EQ(path_of(363), "");
  EXPECT_EQ(path_of(365), "");
  EXPECT_EQ(veh[0].has_litemap_tex_1, 0);
  EXPECT_EQ(veh[0].has_litemap_tex_2, 0);
  EXPECT_EQ(path_of(319), "world:overlays:prop_disc.png");
  EXPECT_EQ(veh[0].old_cus_layers, 0);
}

TEST_F(AircraftTextures, LitPaintImagesSetTheirFlags) {
  const std::string base = aircraft(0, "A", {"_paint.png", "_paint_LIT.png", "_paint2.png", "_paint2_LIT.png"});
  load_plane_geo(1, 0, 0, 0);
  EXPECT_EQ(path_of(363), base + "_paint_LIT.png");
  EXPECT_EQ(path_of(365), base + "_paint2_LIT.png");
  EXPECT_NE(veh[0].has_litemap_tex_1, 0);
  EXPECT_NE(veh[0].has_litemap_tex_2, 0);
}

// The flames take the aircraft's one image or the start-up's own four, all with mipmaps.
TEST_F(AircraftTextures, FlamesWithMipmaps) {
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "own flame" : "defaults");
    const std::string base = aircraft(0, own ? "F" : "A", own ? std::vector<std::string>{"_flame.png"} : std::vector<std::string>{});
    load_plane_geo(1, 0, 0, 0);
    for (int s = 307; s <= 310; ++s) {
      std::string want = base + "_flame.png";
      if (!own)
        for (const wtex_row& r : WTEX_TABLE)
          if (r.slot == s) want = r.path;
      EXPECT_EQ(path_of(s), want) << s;
      glBindTexture(GL_TEXTURE_2D, (GLuint)s);
      GLint min_filter = 0;
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
      EXPECT_EQ(min_filter, GL_LINEAR_MIPMAP_LINEAR) << s;
    }
    tman.reset_bind();
  }
}

TEST_F(AircraftTextures, TrafficNeverTouchesTheUsersSlots) {
  aircraft(1, "T", {"_paint.png", "_compass_rose.png", "_flame.png", "_prop.png"});
  veh[1].old_cus_layers = 7;
  load_plane_geo(1, 0, 0, 1);
  for (int s = 307; s <= 361; ++s) EXPECT_EQ(path_of(s), "") << s;
  EXPECT_EQ(veh[1].old_cus_layers, 7);
  EXPECT_NE(path_of(366), "");
  EXPECT_NE(path_of(279), "") << "its shadow";
}

TEST_F(AircraftTextures, LegacyPanelCases) {
  struct Case {
    const char*              note;
    std::vector<std::string> own;
    int                      old_cus_layers;
    const char*              at[7];  // suffix beside the aircraft, or the default's name
  };
  const Case cases[] = {
      {"only the compass rose",
       {"_compass_rose.png"},
       1,
       {DEFAULTS[6], DEFAULTS[7], DEFAULTS[8], DEFAULTS[9], DEFAULTS[10], "_compass_rose.png", DEFAULTS[12]}},
      // A missing lit layer takes the plain layer beside the aircraft.
      {"plain nearest and linear layers",
       {"_test_nearest.png", "_test_linear.png"},
       1,
       {"_test_nearest.png", "_test_nearest.png", "_test_linear.png", "_test_linear.png", DEFAULTS[10], DEFAULTS[11],
        DEFAULTS[12]}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const std::string base = aircraft(0, "L" + std::to_string(n++), c.own);
    load_plane_geo(1, 0, 0, 0);
    EXPECT_EQ(veh[0].old_cus_layers, c.old_cus_layers);
    for (int i = 0; i < 7; ++i) {
      const std::string want = c.at[i][0] == '_' ? base + c.at[i] : std::string(c.at[i]);
      EXPECT_EQ(path_of(355 + i), want) << 355 + i;
    }
  }
}

// Without legacy images nothing is loaded into the legacy slots, and what they hold stays.
TEST_F(AircraftTextures, NoLegacyImagesLeavesTheSlotsAlone) {
  tman.load_texture(1, TEX_LOAD_TEXTURE, 357, TEX_FORMAT_RGBA, "blank.png");
  aircraft(0, "A", {});
  load_plane_geo(1, 0, 0, 0);
  EXPECT_EQ(veh[0].old_cus_layers, 0);
  EXPECT_EQ(path_of(357), "blank.png");
  for (int s : {355, 356, 358, 359, 360, 361}) EXPECT_EQ(path_of(s), "") << s;
}

// The legacy slots are never emptied: an aircraft with its own heading rose after one with its
// own compass rose must show the default compass rose, not the earlier aircraft's.
TEST_F(AircraftTextures, EarlierAircraftsLegacyLayerIsReplaced) {
  const std::string first = aircraft(0, "L1", {"_compass_rose.png"});
  load_plane_geo(1, 0, 0, 0);
  ASSERT_EQ(path_of(360), first + "_compass_rose.png");
  const std::string second = aircraft(0, "L2", {"_HSI_rose.png"});
  load_plane_geo(1, 0, 0, 0);
  EXPECT_EQ(path_of(361), second + "_HSI_rose.png");
  EXPECT_EQ(path_of(360), DEFAULTS[11]);
}

// Rebuilding aircraft 3 with weapons on attachments 0 and 23 touches its paint slots 374 to 377,
// its shadow 281 and its weapon slots 478 and 501, nothing else. A weapon path of four
// characters is no image: "blank.png".
TEST_F(AircraftTextures, RebuildTouchesOnlyItsOwnSlots) {
  aircraft(3, "W", {"_paint.png"});
  for (int a : {0, 23}) {
    veh[3].wpn[(size_t)a].type = 1;
    TEXT_copy(veh[3].watt[(size_t)a].watt_name, a == 0 ? "x.wp" : "gun.wpn");
  }
  load_plane_geo(1, 0, 0, 3);
  // A decoy in every other aircraft slot's range.
  for (int s : {278, 280, 282, 362, 373, 378, 406, 477, 502})
    tman.load_texture(1, TEX_LOAD_TEXTURE, s, TEX_FORMAT_RGBA, "blank.png");
  const auto before = all_paths();
  for (int s : {374, 375, 376, 377, 281, 478, 501}) tman.unload_texture(s);
  load_plane_geo(1, 0, 0, 3);
  auto after = all_paths();
  for (int s : {374, 376, 281, 478, 501}) EXPECT_NE(after[s], "") << s;
  EXPECT_EQ(after[478], "blank.png");
  EXPECT_EQ(after[501], "blank.png") << "no such weapon image";
  for (int s : {374, 375, 376, 377, 281, 478, 501}) after.erase(s);
  auto kept = before;
  for (int s : {374, 375, 376, 377, 281, 478, 501}) kept.erase(s);
  EXPECT_EQ(after, kept);
}

// Two aircraft slots, two shapes, one shadow name: each slot keeps its own image.
TEST_F(AircraftTextures, ShadowSlotsKeepTheirOwnImages) {
  aircraft(0, "S0", {});
  geo_test::round_body(0, 56, 5, 12, -4.0f, 4.0f, 0.5f);
  load_plane_geo(1, 0, 0, 0);
  aircraft(1, "S1", {});
  geo_test::rect_wing(1, 9, 0.0f, 0.5f, 2);               // a right wing only
  geo_test::rect_wing(1, 8, 0.0f, 0.5f, 2);
  load_plane_geo(1, 0, 0, 1);
  EXPECT_EQ(path_of(278), "scratch_array-t_shadow0");
  EXPECT_EQ(path_of(279), "scratch_array-t_shadow0");
  std::vector<uint8_t> img[2];
  for (int p = 0; p < 2; ++p) {
    img[p].resize(512 * 512 * 4);
    glBindTexture(GL_TEXTURE_2D, (GLuint)(278 + p));
    test_gl_get_tex_image(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, img[p].data());
  }
  tman.reset_bind();
  auto alpha = [&](int p, int i, int j) { return img[p][4 * (j * 512 + i) + 3]; };
  // The body alone fills its whole image (its extent is its own), the wings a band 0.5 m deep:
  // a point 2.3 m ahead of the middle (row 400) lies under the body only. Filled pixels read 254
  // after the in-place soften.
  EXPECT_EQ(alpha(0, 256, 400), 254);
  EXPECT_EQ(alpha(1, 256, 400), 0);
  EXPECT_EQ(alpha(1, 100, 226), 254);
}

// The generic panel is named in a "-PANELS-" folder; a "-panels-" folder on disk answers it.
TEST_F(AircraftTextures, GenericPanelFoundWhateverTheFolderCase) {
  write_test_png(dir.path() + "Aircraft/F/cockpit/-panels-/panel.png", 8, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 [](int, int) { return Px{1, 2, 3, 255}; });
  TEXT_copy(veh[0].path, dir.path() + "Aircraft/F/plane.acf");
  std::string path;
  panel_path(PANEL_GENERIC, 0, &path);
  EXPECT_EQ(path, dir.path() + "Aircraft/F/cockpit:-PANELS-:panel.png");
  EXPECT_EQ(tman.load_texture(0, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGBA, path), 1);
  EXPECT_EQ(tman.tex_dx_vis(0), 8.0f);
}

}  // namespace

// The shipped default legacy sheets (the app folder's) serve an aircraft
// that brings one sheet of its own: it loads, its own sheet in its slots,
// every other slot the default at the default's size.
TEST_F(AircraftTextures, ShippedLegacySheetsServeAnAircraftWithOneOfItsOwn) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the legacy sheets");
  for (const char* d : DEFAULTS) {
    std::string rel = d;
    for (char& c : rel)
      if (c == ':') c = '/';
    if (rel.rfind("legacy custom panels/", 0) != 0) continue;
    std::filesystem::copy_file(app + "Resources/bitmaps/" + rel, image_file(rel),
                               std::filesystem::copy_options::overwrite_existing);
  }
  const std::string base = aircraft(0, "L", {"_test_nearest.png"});
  load_plane_geo(1, 0, 0, 0);
  EXPECT_EQ(veh[0].old_cus_layers, 1);
  EXPECT_EQ(path_of(355), base + "_test_nearest.png");
  EXPECT_EQ(path_of(356), base + "_test_nearest.png");  // the lit sheet falls back on the day one
  EXPECT_EQ(path_of(357), "legacy custom panels:panel_test_linear.png");
  EXPECT_EQ(path_of(361), "legacy custom panels:panel_HSI_rose.png");
  EXPECT_EQ(tman.tex_dx_tot(357), 512.0f);
  EXPECT_EQ(tman.tex_dx_tot(360), 128.0f);
}
