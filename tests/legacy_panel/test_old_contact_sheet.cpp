// test_old_contact_sheet.cpp -- the legacy primitives drawn from the
// default sheets of the app folder, saved as a contact sheet for a person
// to look at (legacy_contact_sheet.png in the build folder): every font,
// numbers, needles at 0 and 90 degrees, control cells, tapes and cards, by
// day and lit. A few pixels only the right drawing gives are checked.

#include "legacy_panel/legacy_test_support.h"

namespace {

class OldContactSheet : public LegacyGL {
protected:
  void SetUp() override {
    LegacyGL::SetUp();
    if (HasFatalFailure()) return;
    sheets_.load(7);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 329, TEX_FORMAT_RGBA, "interface.png"));
    OGL_assigncolor(0, 1, 1, 1);
    OGL_assigncolor(44, 1, 1, 1);
    OGL_assigncolor(46, 0.3f, 1, 0.3f);
    OGL_assigncolor(45, 1, 0.8f, 0.3f);
    OGL_assigncolor(1, 1, 0.9f, 0.2f);
    glClearColor(0.16f, 0.17f, 0.19f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override {
    sheets_.restore();
    skyc.cockpit_lites_on_priv = 0;
    LegacyGL::TearDown();
  }
  AppLegacySheets sheets_;
};

// Everything at window positions: the origin at the window's corner.
void draw_sheet_of(bool lit) {
  skyc.cockpit_lites_on_priv = lit ? 1 : 0;
  const float top = lit ? 370 : 750;
  mnw.win_x = mnw.win_y = 0;
  ins_type = -1, ins_size = 1;
  // Every font, at sheet size.
  const int fonts[] = {100, 101, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118};
  for (int i = 0; i < 12; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "%d", fonts[i]);
    OLD_OGL_string(0, 8, top - 14 * i - (fonts[i] == 118 ? 8 : 0), name, 10000, 101);
    OLD_OGL_string(0, 40, top - 14 * i - (fonts[i] == 118 ? 8 : 0), "0123456789 AaBbZz -.:/ CF 12:45 -3.5",
                   10000, fonts[i]);
  }
  // Numbers in font 110 at size 2.
  ins_size = 2;
  OLD_OGL_number(0, 330, top, 123.45f, 5, 2, 1, 110);
  OLD_OGL_number(0, 330, top - 28, -7.5f, 3, 1, 1, 110);
  OLD_OGL_number(0, 330, top - 56, 123456, 4, 0, 0, 110);
  // Drums and strips at size 2.
  mnw.win_x = 520, mnw.win_y = top - 10;
  OLD_plot_solid_tape_group(0, 0, 1299.5f, 4);
  OLD_plot_solid_tape(1, 110, 0, 30);
  OLD_plot_solid_tape(2, 110, -40, 355);
  // The airspeed tape and a heading tape at size 1.
  ins_size  = 1;
  mnw.win_x = 760, mnw.win_y = top - 70;
  OLD_plot_clear_tape(0, 1, -13, 9, 0, 58, -999, 123.4f, 2, 10, 2, 1, 0, 110);
  mnw.win_x = 900, mnw.win_y = top - 30;
  OLD_plot_clear_tape(0, 1, 0, 0, 0, 60, -999, 355, 5, 10, 5, 0, 0, 109);
  // Cards: kind 2 at 30 degrees, the two roses.
  mnw.win_x = 900, mnw.win_y = top - 140;
  OLD_plot_DG(30, 2, lit);
  mnw.win_x = 980, mnw.win_y = top - 250;
  ins_size  = 0.6f;
  OLD_plot_DG(0, 3, 1);
  mnw.win_x = 900, mnw.win_y = top - 250;
  OLD_plot_DG(0, 4, 1);
  // Needles: kinds 0 to 68 at 0 degrees, then at 90, small.
  ins_size = 0.35f;
  for (int k = 0; k < OLD_NEEDLE_KINDS; ++k) {
    mnw.win_x = 20 + 24.0f * (k % 23), mnw.win_y = top - 210 - 40 * (k / 23);
    OLD_plot_INS_needle(0, 0, 0, k);
    mnw.win_x += 560;
    OLD_plot_INS_needle(0, 0, 90, k);
  }
  // Control cells: a row of types, each in two states.
  ins_size        = 1;
  const int types[] = {1, 16, 27, 68, 133, 145, 149, 173, 198, 204, 264, 380, 419, 446, 451, 519, 581, 612, 621};
  for (int i = 0; i < (int)std::size(types); ++i)
    for (int st = 0; st < 2; ++st) {
      ins_type  = types[i];
      mnw.win_x = 24 + 42.0f * i, mnw.win_y = top - 340 + 34 * st;
      OLD_plot_INS_handle(0, 0, st == 0 ? 0 : 1);
    }
  ins_type = -1;
}

TEST_F(OldContactSheet, DefaultSheetsByDayAndLit) {
  if (sheets_.app.empty() || HasFatalFailure()) return;
  draw_sheet_of(false);
  draw_sheet_of(true);

  // Checks on the day half, drawn again alone at size 4: the drum at 0
  // shows the 0's left stroke in its first texel column on row 271, the
  // dark face one column right; needle 0 at 90 degrees points right.
  glClear(GL_COLOR_BUFFER_BIT);
  skyc.cockpit_lites_on_priv = 0;
  ins_size                   = 4;
  mnw.win_x = 200, mnw.win_y = 200;
  OLD_plot_solid_tape(0, 0, 0, 0);
  const unsigned ink = pixel_at(200 + 2, 200 + 2), face = pixel_at(200 + 6, 200 + 2);
  EXPECT_GT((ink >> 8) & 255, 200u) << std::hex << ink;
  EXPECT_LT((face >> 8) & 255, 80u) << std::hex << face;
  ins_size  = 1;
  mnw.win_x = 500, mnw.win_y = 300;
  OLD_plot_INS_needle(0, 0, 90, 0);
  EXPECT_GT((pixel_at(500 + 40, 300) >> 8) & 255, 200u);
  EXPECT_LT((pixel_at(500, 300 + 40) >> 8) & 255, 80u);
  // Font 110's "0" at size 3 has ink on its left stroke.
  glClear(GL_COLOR_BUFFER_BIT);
  mnw.win_x = mnw.win_y = 0;
  ins_size              = 3;
  OLD_OGL_string(0, 100, 102, "0", 10000, 110);  // cell from (100, 100), 18 x 33
  EXPECT_GT((pixel_at(100 + 1, 100 + 5 * 3 + 1) >> 8) & 255, 200u);
  EXPECT_LT((pixel_at(100 + 4, 100 + 5 * 3 + 1) >> 8) & 255, 80u);

  // The sheet for a person, drawn once more.
  glClear(GL_COLOR_BUFFER_BIT);
  draw_sheet_of(false);
  draw_sheet_of(true);
  EXPECT_TRUE(test_write_build_png("legacy_contact_sheet.png", 1024, 768, test_read_frame(1024, 768)));
}

}  // namespace
