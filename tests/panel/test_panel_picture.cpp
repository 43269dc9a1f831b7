// test_panel_picture.cpp -- one picture of a fixture panel in view 1500: a
// numbered frame strip (frames 0 to 3, each with as many bars as its number
// plus one and a cap on top), the generated tail-number glyphs and the hot
// spots' outlines, written as panel_fixture.png in the build folder for a
// person to check that frames and glyphs are upright and in order.

#include "panel/panel_test_support.h"

using PanelPicture = PanelGL;

TEST_F(PanelPicture, FixturePanelFramesTextAndHotspots) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the generated glyph strip");
  const std::string saved_bmp = bmp_path, saved_app = app_path;
  app_path                    = app;
  bmp_path                    = app + "Resources/bitmaps/";

  // Frame strip for slot 1, layer 0: four frames of 32 x 32, frame f in
  // its own colour with f + 1 white bars from the left and a white cap on
  // the top four rows, so that order and orientation both show.
  const unsigned colour[4] = {0xC03030, 0x30A030, 0x3050C0, 0xC0A020};
  load_image(647 + 1, 128, 32, [&](int x, int y) -> unsigned {
    const int f = x / 32, lx = x % 32;
    if (y >= 28) return 0xFFFFFF;
    if (y < 20 && lx >= 4 && lx < 4 + 6 * (f + 1) && (lx - 4) % 6 < 4) return 0xFFFFFF;  // bar j: 4 + 6j ..
    return colour[f];
  });
  // The placard's glyph strip as the content tool drew it.
  ASSERT_TRUE(tman.load_texture(1, -100, 1547 + 0, 1 | 8 | 32, "cockpit/supplement/tailnum-4.png"));

  glClearColor(0.55f, 0.55f, 0.55f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ren.view_type_act = 1500;
  snprintf(veh[0].tailnum, sizeof veh[0].tailnum, "KAV-01");
  // The placard through the pass, at size 4.
  place(0, 0, 200.0f, 600.0f, 4.0f);
  APP_update_panel();
  // The strip's frames side by side at size 2, each with its hot spot.
  msc.show_hotspots = 1;
  for (int f = 0; f < 4; ++f) {
    context_for(1, 557, 2.0f, 150.0f + 150.0f * f, 300.0f);
    plot_ins_overlay(0, 0, 0, f, 4, 0, 0, 0);
    in_ins_box(-20, -20, 20, 20);
  }
  // A line of text in every glyph of the strip's order, at size 2.
  context_for(0, 0, 2.0f, 40.0f, 100.0f);
  TEXT_plot_string(0, 0, "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ %()-_+=|:<.>, `*", 0, 1);
  msc.show_hotspots = 0;

  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  EXPECT_TRUE(test_write_build_png("panel_fixture.png", 1024, 768, px));
  auto at = [&](int x, int y) {
    const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
    return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
  };
  // Each frame in its colour, its cap on top and bars from its left; at
  // size 2 texel column lx lies at cx - 32 + 2 lx.
  for (int f = 0; f < 4; ++f) {
    const int cx = 150 + 150 * f;
    EXPECT_EQ(at(cx + 28, 300), colour[f]) << f;                            // texel 30: past every bar
    EXPECT_EQ(at(cx, 300 + 30), 0xFFFFFFu) << f;                            // cap, top rows
    EXPECT_EQ(at(cx + 28, 300 - 30), colour[f]) << f;                       // no cap at the bottom
    EXPECT_EQ(at(cx - 32 + 2 * (4 + 6 * f) + 3, 290), 0xFFFFFFu) << f;      // the last bar
    EXPECT_EQ(at(cx - 32 + 2 * (4 + 6 * f + 4) + 3, 290), colour[f]) << f;  // the gap after it
    // The hot spot's outline (palette 53 at half alpha) 40 pixels out.
    EXPECT_NE(at(cx - 40, 300), at(cx - 44, 300)) << f;
  }
  // Dark glyph ink where the placard's text stands, none left of it.
  auto ink = [&](int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += (at(x, y) & 0xFF) < 0x50;
    return n;
  };
  EXPECT_GT(ink(200 - 72, 600 - 28, 6 * 4 * 7, 14 * 4), 100);
  EXPECT_EQ(ink(0, 560, 100, 80), 0);
  bmp_path = saved_bmp;
  app_path = saved_app;
}
