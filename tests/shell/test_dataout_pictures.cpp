// Pictures of the data groups' drawing: the cockpit display's boxes, names
// and values (modes 7 and 6), a group title (mode 8) and a graph legend
// (mode 5), drawn with the real interface image and English texts over a
// settings screen's frame, written to the build folder as PNG for a person
// to look at; and the pixels only the right drawing gives.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "render/skycons.h"
#include "screens/hl_dataout.h"
#include "shell/HL_GRAPH.h"
#include "support/picture_support.h"
#include "widget_test_support.h"

namespace {

using Picture = std::vector<uint8_t>;  // 1024 x 768 RGBA, rows bottom first

// Ink (screen_ink) is palette colour 41 (the display's) or any light text
// colour.

// Pixels that stand out from the background colour 'bg' (any text colour).
int marked_in(const Picture& px, const uint8_t* bg, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y < y2; y++)
    for (int x = x1; x < x2; x++) {
      const uint8_t* p = screen_at(px, x, y);
      n += std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 60;
    }
  return n;
}

Picture& data_shot() {
  static Picture v;
  return v;
}

}  // namespace

class DataPictures : public WidgetRun {
 protected:
  void SetUp() override {
    // The records as at the program's entry: the world frame behind the
    // display reads the settings, and a whole-program run earlier in the
    // process leaves its own there (after the demo area's region shift the
    // sky behind the boxes came out nearly black).
    test_reset_records();
    ASSERT_TRUE(app_.ok());
    set_resource_paths(app_.path().c_str());
    ren = {};
    WidgetRun::SetUp();
    // The world frame behind the display: the sky fills a 60-degree view.
    ren.FOV = 60.0f;
    widget_test_load_interface();
    for (int p = 0; p < FLT_SLOT_COUNT; p++) clear_flt(p);
    clear_acf(0);
    veh[0].num_engines = veh[0].num_thrustpoints = 2;
    for (int e = 0; e < 2; e++) veh[0].engn[e].engn_type = 5;
    // The world behind it in the program's own sky colours at a clear noon
    // (the equinox, the sun overhead at 0 N 0 E), 40 nm of visibility.
    set_planet_specs(0);
    env.planet = 0;
    skyc.conditions_init();
    mnw.locl_date_jan1 = 262;
    mnw.zulu_time = mnw.locl_time = 12 * 3600;
    atm.vis_rep    = 40 * 1852.0f;
    atm.vis_frmult = 1;
  }
  void TearDown() override {
    g_OGL_inited = 0;
    WidgetRun::TearDown();
  }
  AppFolder app_;
};

// The cockpit display: group 2 (speeds; cell 6 empty) in slot 0 down the
// left edge and group 38 (N1 of a twin: two cells) in slot 8 down the right.
TEST_F(DataPictures, CockpitDisplayBoxesNamesAndValues) {
  mnw.top_win = 0;
  flt[0].AV_msc     = 100.0f;  // 194.38 kn
  flt[0].engn[0].N1 = 95.5f;
  flt[0].engn[1].N1 = 96.2f;
  frame([] {
    // The overlay draws on the whole canvas; the data screen in its window.
    const float wx = mnw.win_x, wy = mnw.win_y;
    mnw.win_x = mnw.win_y = 0.0f;
    in_out_dat(7, 2, 0);
    in_out_dat(6, 2, 0);
    in_out_dat(7, 38, 8);
    in_out_dat(6, 38, 8);
    in_out_dat(7, 1, 16);  // past slot 15: on down the right column
    in_out_dat(6, 1, 16);
    mnw.win_x = wx, mnw.win_y = wy;
    in_out_dat(8, 38, 300 * 1000 + 400);
    in_out_dat(5, 2, 300);
    screen_read_into(data_shot());
  });
  screen_write_png("dataout_display.png", data_shot());
  const Picture& px = data_shot();
  // The translucent box of slot 0 (x 1 to 286, y 713 to 744) darkens the
  // background; just right of it the background stands as it was.
  const uint8_t* in_box  = screen_at(px, 280, 716);
  const uint8_t* outside = screen_at(px, 300, 716);
  EXPECT_LT(in_box[0] + in_box[1] + in_box[2], outside[0] + outside[1] + outside[2] - 100);
  // Columns sit 36 apart from x = 3: group 2's cells 1 to 5, 7 and 8 have
  // their names and values, the empty cell 6 neither.
  for (int i = 0; i < 8; i++) {
    const int n = screen_ink_in(px, 3 + 36 * i, 712, 3 + 36 * i + 32, 745);
    if (i == 5)
      EXPECT_EQ(n, 0) << "column " << i;
    else
      EXPECT_GT(n, 20) << "column " << i;
  }
  // Slot 8 at the right edge (x 740): the twin's two engines, nothing for
  // engines 3 to 8.
  EXPECT_GT(screen_ink_in(px, 740, 712, 772, 745), 20);
  EXPECT_GT(screen_ink_in(px, 776, 712, 808, 745), 20);
  EXPECT_EQ(screen_ink_in(px, 812, 712, 1020, 745), 0);
  // Slot 16 sits eight rows below slot 8: its box spans y 409 to 440.
  const uint8_t* box16 = screen_at(px, 1010, 412);
  const uint8_t* below = screen_at(px, 1010, 400);
  EXPECT_LT(box16[0] + box16[1] + box16[2], below[0] + below[1] + below[2] - 100);
  EXPECT_GT(screen_ink_in(px, 740, 408, 772, 441), 20);
  // The value row of slot 0 (y 725): 194.38 kn in cell 1, 0.0000 in cell 2.
  EXPECT_GT(screen_ink_in(px, 3, 724, 35, 733), 10);
  // The title at (300, 400) of the screen's window.
  EXPECT_GT(screen_ink_in(px, (int)mnw.win_x + 300, (int)mnw.win_y + 398, (int)mnw.win_x + 320, (int)mnw.win_y + 410), 5);
  // The legend: a line every 10 units down from y = 85, each in its
  // curve's colour, none for cell 6.
  const uint8_t* bg = screen_at(px, (int)mnw.win_x + 250, (int)mnw.win_y + 60);
  for (int i = 0; i < 8; i++) {
    const int y = (int)mnw.win_y + 85 - 10 * i;
    const int n = marked_in(px, bg, (int)mnw.win_x + 300, y - 1, (int)mnw.win_x + 340, y + 8);
    if (i == 5)
      EXPECT_EQ(n, 0) << "legend line " << i;
    else
      EXPECT_GT(n, 5) << "legend line " << i;
  }
}
