// The model build of the project's own aircraft, read and built up as the user's aircraft from the
// app folder: every point, normal and paint coordinate of a present part finite, normals of unit
// length, the trainer's shadow (written as shadow_trainer.png and shadow_airliner.png in the
// build folder for a person to look at); the default panels of every cockpit kind and the
// propeller disc in the app folder; the panel choice for a cockpit kind out of range.

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "aircraft/INITPLN.h"
#include "aircraft/IO_ACF.h"
#include "aircraft/own_aircraft_support.h"
#include "build_geo_support.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/log_repeat.h"
#include "flightmodel/hl_inline.h"
#include "models/panel_path.h"
#include "models/pln_build_geo.h"
#include "support/picture_support.h"
#include "support/png_read.h"

namespace {

namespace fs = std::filesystem;
using own_aircraft::Own;

class OwnModel : public ::testing::Test {
protected:
  void SetUp() override {
    geo_test::reset_build_records(0);
    saved_afl = afl_path;
    afl_path  = test_app_folder() + "Airfoils/";
    old_cyc   = cyc.rdbuf(&log);
  }
  void TearDown() override {
    cyc.rdbuf(old_cyc);
    afl_path = saved_afl;
    geo_test::reset_build_records(0);
  }
  // The load sequence's design steps for slot 0, then the model without OpenGL.
  bool build(const Own& a) {
    const std::string path = test_app_folder() + a.path;
    if (test_app_folder().empty() || !fs::exists(path)) return false;
    TEXT_copy(veh[0].path, path);
    TEXT_copy(veh[0].name, fs::path(path).filename().string());
    if (IO_acf(0, 0, 0) != 1) return false;
    acf_report_header(0);
    acf_build_up(0);
    acf_initial_loading(0);
    load_plane_geo(0, 0, 0, 0);
    return true;
  }
  std::stringbuf  log;
  std::streambuf* old_cyc = nullptr;
  std::string     saved_afl;
};

bool present(int en) { return en < 56 ? has_this_wing(0, en) != 0 : has_this_body(0, en) != 0; }

TEST_F(OwnModel, EveryPresentPartIsFiniteWithUnitNormals) {
  for (const Own& a : own_aircraft::BOTH) {
    SCOPED_TRACE(a.path);
    geo_test::reset_build_records(0);
    if (!build(a)) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the project's aircraft");
    int parts = 0;
    for (int en = 0; en < VEH_PART; ++en) {
      if (!present(en)) continue;
      ++parts;
      const veh_part_struct& b = veh[0].part[(size_t)en];
      for (int s = 0; s < b.s_dim; ++s)
        for (int r = 0; r < b.r_dim; ++r) {
          const float* g = b.geo_xyz[s][r];
          const float* n = b.nrm_xyz[s][r];
          const float* t = b.st[s][r];
          ASSERT_TRUE(std::isfinite(g[0]) && std::isfinite(g[1]) && std::isfinite(g[2])) << en << " " << s << " " << r;
          ASSERT_TRUE(std::isfinite(t[0]) && std::isfinite(t[1])) << en << " " << s << " " << r;
          ASSERT_NEAR(pythag(n[0], n[1], n[2]), 1.0f, 1e-3f) << en << " " << s << " " << r;
        }
    }
    EXPECT_GT(parts, 5);
    EXPECT_TRUE(std::isfinite(veh[0].size_tot));
    EXPECT_EQ(log.str().find("load_plane_geo:"), std::string::npos) << "no body without stations";
  }
}

// The trainer seen from above: opaque under the fuselage's middle (254 of 255), clear in the corners, white
// everywhere, and as wide as its wing tips plus the margin.
TEST_F(OwnModel, TrainerShadow) {
  if (!build(own_aircraft::TRAINER)) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the trainer");
  const int d = shadow_pix_dim();
  ASSERT_EQ(d, 512);
  const veh_struct& v = veh[0];
  // The wider of the main wing's tips (slots 8 and 9), by the base-point rule.
  float tip = 0.0f;
  for (int w : {8, 9})
    if (has_this_wing(0, w)) tip = std::max(tip, std::fabs(get_el_base_loc(0, w, (float)v.wing[(size_t)w].els, 'X')));
  EXPECT_NEAR(v.size_x, tip * 516.0f / 512.0f, 1e-4f);
  // The fuselage's middle station, its centre line.
  const veh_part_struct& f = v.part[56];
  const float            z = f.part_z + f.geo_xyz[f.s_dim / 2][0][2];
  const int u = (int)((0.5f + 0.5f * f.part_x / v.size_x) * d), w = (int)((0.5f - 0.5f * z / v.size_z) * d);
  // Opaque: inside a filled area the in-place soften settles at 254 ((4 x 254 + 5 x 255) / 9,
  // truncated), since each pixel sees the softened pixels left of and above it.
  EXPECT_EQ(geo_test::shadow_alpha(u, w), 254);
  for (int c : {0, d - 1})
    for (int r : {0, d - 1}) EXPECT_EQ(geo_test::shadow_alpha(c, r), 0) << c << " " << r;
  for (int i = 0; i < d * d; ++i) {
    ASSERT_EQ(scratch_array[4 * i], 255);
    ASSERT_EQ(scratch_array[4 * i + 1], 255);
    ASSERT_EQ(scratch_array[4 * i + 2], 255);
  }
}

// The shadows as pictures (alpha as grey on white: opaque black), nose at the top.
TEST_F(OwnModel, ShadowPictures) {
  for (const Own& a : own_aircraft::BOTH) {
    geo_test::reset_build_records(0);
    if (!build(a)) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the project's aircraft");
    const int            d = shadow_pix_dim();
    std::vector<uint8_t> px((size_t)d * d * 4);
    for (int i = 0; i < d * d; ++i) {
      const uint8_t g = (uint8_t)(255 - scratch_array[4 * i + 3]);
      px[4 * i] = px[4 * i + 1] = px[4 * i + 2] = g;
      px[4 * i + 3] = 255;
    }
    // The buffer's last rows (the nose) come out at the top of the picture.
    EXPECT_TRUE(test_write_build_png(std::string("shadow_") + a.key + ".png", d, d, px));
  }
}

// The trainer's paint lands where the model maps it: through the fuselage's own texture
// coordinates, the top of a station behind the cabin is the top colour, its bottom the belly grey, and
// the outside of every rectangle the image's grey ground (the colours of tools/gen_paint.cpp).
TEST_F(OwnModel, TrainerPaintFollowsTheModel) {
  if (!build(own_aircraft::TRAINER)) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the trainer");
  const std::string acf(veh[0].path, TEXT_len(veh[0].path));
  const PngPixels   img = png_read_pixels(acf.substr(0, acf.size() - 4) + "_paint.png", PNG_FORMAT_RGB);
  ASSERT_TRUE(img.ok());
  const std::vector<uint8_t>& px = img.px;
  ASSERT_EQ(img.w, 1024);
  // Pixel of paint coordinate (s, t): t runs up from the image's last row.
  auto at = [&](float s, float t) {
    const int x = std::clamp((int)(s * 1024), 0, 1023), y = std::clamp((int)((1.0f - t) * 1024), 0, 1023);
    const uint8_t* p = &px[((size_t)y * 1024 + (size_t)x) * 3];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const veh_part_struct& f    = veh[0].part[56];
  // A station behind the cabin windows and ahead of the tail's end.
  const int              mid  = f.s_dim - 3, bottom = f.r_dim / 2 - 1;
  // A little inside the edge of the painted area, towards the middle of the section.
  const float s_top = f.st[mid][0][0], t_top = 0.9f * f.st[mid][0][1] + 0.1f * f.st[mid][bottom][1];
  const float t_bot = 0.9f * f.st[mid][bottom][1] + 0.1f * f.st[mid][0][1];
  EXPECT_EQ(at(s_top, t_top), (std::vector<int>{246, 246, 244}));
  EXPECT_EQ(at(s_top, t_bot), (std::vector<int>{214, 216, 220}));
  EXPECT_EQ(at(0.01f, 0.99f), (std::vector<int>{128, 128, 128}));
}

// Every cockpit kind's forward panel and the propeller disc are in the program's images.
TEST_F(OwnModel, DefaultImagesOfEveryKind) {
  if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  const std::string bitmaps = test_app_folder() + "Resources/bitmaps/";
  for (int kind = 0; kind <= 8; ++kind) {
    veh[0].cockpit_type = kind;
    std::string name;
    panel_path(PANEL_KIND_OURS, 0, &name);
    for (char& c : name)
      if (c == ':') c = '/';
    EXPECT_TRUE(fs::exists(bitmaps + name)) << name;
  }
  EXPECT_TRUE(fs::exists(bitmaps + "world/overlays/prop_disc.png"));
}

// A cockpit kind outside 0 to 8 takes the general panel from sources 2 and 3, with one log line
// naming the value.
TEST_F(OwnModel, CockpitKindOutOfRangeTakesTheGeneralPanel) {
  LOG_repeat_reset();  // each value is said once a load: forget earlier runs in this process
  log.str("");
  TEXT_copy(veh[0].path, "F/plane.acf");
  for (int kind : {9, -1, 1000}) {
    SCOPED_TRACE(kind);
    veh[0].cockpit_type = kind;
    std::string here = "untouched", ours = "untouched", lit = "untouched";
    panel_path(PANEL_KIND_HERE, 0, &here);
    panel_path(PANEL_KIND_OURS, 0, &ours);
    panel_path(PANEL_KIND_HERE, 8, &lit);
    EXPECT_EQ(here, "F/cockpit:-panels-:Panel_General.png");
    EXPECT_EQ(ours, "cockpit:-panels-:Panel_General.png");
    EXPECT_EQ(lit, "F/cockpit:-panels-:Panel_General_LIT.png");
    const std::string line = "cockpit_type " + std::to_string(kind) + " is not 0 to 8";
    const std::string text = log.str();
    const size_t      at   = text.find(line);
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << "once";
  }
  // In range, nothing is said.
  veh[0].cockpit_type = 4;
  std::string helo;
  panel_path(PANEL_KIND_OURS, 0, &helo);
  EXPECT_EQ(helo, "cockpit:-panels-:Panel_Helo.png");
}

}  // namespace
