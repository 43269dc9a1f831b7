// test_panel_picture.cpp -- one picture of a fixture panel in view 1500: the
// content tool's numbered frame strip (frames 0 to 3, each showing its
// number plus one, as many bars and a cap on top), the generated tail-number glyphs and the hot
// spots' outlines, written as panel_fixture.png in the build folder for a
// person to check that frames and glyphs are upright and in order.

#include <cstdlib>

#include "panel/panel_test_support.h"
#include "../tools/interface_font.h"

using PanelPicture = PanelGL;

TEST_F(PanelPicture, FixturePanelFramesTextAndHotspots) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the generated glyph strip");
  const std::string saved_bmp = bmp_path, saved_app = app_path;
  app_path                    = app;
  bmp_path                    = app + "Resources/bitmaps/";

  // The content tool's numbered frame strip for slot 1, layer 0: four
  // frames of 32 x 32, frame f in its own colour with its number f + 1,
  // f + 1 white bars from the left and a white cap on the top four rows,
  // so that order and orientation both show.
  const unsigned colour[4] = {0xC03030, 0x30A030, 0x3050C0, 0xC0A020};
  ASSERT_TRUE(tman.load_texture(1, -100, 647 + 1, 1 | 8 | 32, "cockpit/-fixtures-/numbered_frames.png"));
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
    // Its number, upright: every texel of the font's glyph for f + 1 (seven
    // rows from row 26 down, columns 13 to 17) nearer white where the glyph
    // has ink, nearer the frame's colour where it has none (the filter
    // blends a quarter of the neighbour in at twice the size).
    const char* rows = nullptr;
    for (const GlyphArt& g : MONO_GLYPHS)
      if (g.c == '1' + f) rows = g.rows;
    ASSERT_NE(rows, nullptr);
    int mismatched = 0;
    for (int r = 0, col = 0; *rows; ++rows) {
      if (*rows == '/') {
        ++r, col = 0;
        continue;
      }
      const unsigned px = at(cx - 32 + 2 * (13 + col) + 1, 300 - 32 + 2 * (26 - r) + 1);
      auto dist = [](unsigned a, unsigned b) {
        int d = 0;
        for (int sh = 0; sh < 24; sh += 8) d += std::abs((int)((a >> sh) & 255) - (int)((b >> sh) & 255));
        return d;
      };
      const bool ink = dist(px, 0xFFFFFFu) < dist(px, colour[f]);
      mismatched += ink != (*rows == '#');
      ++col;
    }
    EXPECT_EQ(mismatched, 0) << "number of frame " << f;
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
