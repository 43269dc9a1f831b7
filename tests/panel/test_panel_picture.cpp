// test_panel_picture.cpp -- one picture of a fixture panel in view 1500: the
// content tool's numbered frame strip (frames 0 to 3, each showing its
// number plus one, as many bars and a cap on top), the generated tail-number glyphs and the hot
// spots' outlines, written as panel_fixture.png in the build folder for a
// person to check that frames and glyphs are upright and in order.

#include <cstdlib>

#include "panel/panel_test_support.h"
#include "../tools/interface_font.h"
#include <algorithm>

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
  ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 647 + 1, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                                "cockpit/-fixtures-/numbered_frames.png"));
  // The placard's glyph strip as the content tool drew it.
  ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 1547 + 0, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                                "cockpit/supplement/tailnum-4.png"));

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

// The trainer's and airliner's controls in set states, drawn by the panel
// pass from the content tool's art at twice their size on the panel face's
// grey: each base plate first (the program composes it into the panel
// picture; here it is drawn as a quad under the slot), then the pass. Written
// as panel_controls_fixture.png for a person to check that every control
// shows its state: navigation and battery switches up (on), beacon and
// avionics down (off), fuel selector on both (pointer up), parking brake
// set (red bar), throttle and mixture at half, the flap handle and its
// pointer at the second of four detents, the trim pointer nose up (below
// centre, as the wheel's "UP" is at its bottom), the gear handle down with
// its light red (the legs still travelling).
TEST_F(PanelPicture, ControlsShowTheirStates) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the generated control art");
  const std::string saved_bmp = bmp_path, saved_app = app_path;
  app_path                    = app;
  bmp_path                    = app + "Resources/bitmaps/";
  init_tapes_specs();  // the handles' travel from the per-type files
  PANEL_test_record_bind(nullptr);  // the real drawers

  const struct {
    int   type;
    float x, y;
  } slots[] = {{1, 80, 620},  {2, 180, 620},  {68, 280, 620}, {67, 380, 620}, {18, 500, 620}, {66, 640, 620},
               {134, 80, 400}, {138, 180, 400}, {149, 280, 400}, {153, 380, 400}, {162, 480, 400},
               {14, 600, 400}, {83, 700, 400}};
  constexpr float SIZE = 2.0f;
  int             slot = 0;
  for (const auto& s : slots) {
    const std::string stem = ins_path[s.type].substr(0, ins_path[s.type].size() - 4);
    ASSERT_TRUE(
        tman.load_texture(1, TEX_LOAD_TEXTURE, 1547 + slot, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, stem + ".png"))
        << stem;
    tman.load_texture(0, TEX_LOAD_TEXTURE, 647 + slot, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, stem + "-1.png");
    tman.load_texture(0, TEX_LOAD_TEXTURE, 947 + slot, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, stem + "-2.png");
    place(slot, s.type, s.x, s.y, SIZE);
    ++slot;
  }
  // The states.
  veh[0].num_engines  = 1;
  veh[0].flap_detents = 4;
  veh[0].gear_retract = 1;
  veh[0].max_trim_elev = veh[0].min_trim_elev = 1.0f;
  flt[0].nav_lite = 1, flt[0].bea_lite = 0, stg.battery = 1, stg.avionics = 0, stg.fuel_tank_sel = 4;
  stg.parkbrake = 1.0f;
  flt[0].engn[0].thro_ref = 0.5f, flt[0].engn[0].mixt = 0.5f;
  flt[0].engn[0].bat_volt = 24.0f;  // the battery's bus powers the lamps
  flt[0].handle_rat_req = flt[0].handle_rat_act = 0.5f;
  flt[0].elev_trim   = 0.5f;
  flt[0].gear_handle = 1;
  for (int g = 0; g < 3; ++g) veh[0].gear[g].gear_type = 2, veh[0].gear[g].dep_rat = 0.5f;

  glClearColor(96 / 255.0f, 100 / 255.0f, 108 / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // The plates, layer 3 of each slot.
  for (int k = 0; k < slot; ++k) {
    context_for(k, veh[0].ins_type[k], SIZE, veh[0].ins_x[k], veh[0].ins_y[k]);
    plot_ins_overlay(0, 0, 0, 0, 1, 0, 0, 3);
  }
  // The controls, through the pass; the plates' layer stays out of it.
  for (int k = 0; k < slot; ++k) tman.unload_texture(1547 + k);
  mnw.win_x = mnw.win_y = 0.0f;
  APP_update_panel();

  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  EXPECT_TRUE(test_write_build_png("panel_controls_fixture.png", 1024, 768, px));
  auto bright = [&](float x, float y) {
    const uint8_t* p = &px[((size_t)std::lround(y) * 1024 + (size_t)std::lround(x)) * 4];
    return std::min({(int)p[0], (int)p[1], (int)p[2]});
  };
  // A switch's light lever tip stands 18 texels above its pivot when on;
  // off, the lever runs down, its shaft 12 texels below the pivot.
  const struct {
    int  k;
    bool on;
  } switches[] = {{0, true}, {1, false}, {2, true}, {3, false}};
  for (const auto& s : switches) {
    const float x = slots[s.k].x, y = slots[s.k].y;
    EXPECT_EQ(bright(x, y + 18 * SIZE) > 150, s.on) << "type " << slots[s.k].type;
    EXPECT_EQ(bright(x, y - 12 * SIZE) > 150, !s.on) << "type " << slots[s.k].type;
  }
  // The fuel selector's pointer up (both), none to the right.
  EXPECT_GT(bright(500, 620 + 8 * SIZE), 150) << "fuel selector";
  EXPECT_LT(bright(500 + 8 * SIZE, 620), 150) << "fuel selector";
  // The gear light red while the legs travel.
  const uint8_t* g = &px[((size_t)400 * 1024 + 700) * 4];
  EXPECT_GT((int)g[0], 150) << "gear light";
  EXPECT_LT((int)g[1], 100) << "gear light";
  bmp_path = saved_bmp;
  app_path = saved_app;
}
