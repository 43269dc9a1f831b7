// test_panel_inline.cpp -- the drawing and hit primitives: strip frames,
// quad size and texture window, turning, needle angles on the linear,
// expanded and mirrored scales, glyph cells; hit boxes, knobs and
// two-state buttons under pointer moves and clicks injected as the window
// system's events.

#include <cmath>

#include "panel/panel_test_support.h"

using PanelInline = PanelGL;

namespace {
constexpr unsigned RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, WHITE = 0xFFFFFF, BLACK = 0x000000;
}

TEST_F(PanelInline, StripFramesAreLimitedToTheStrip) {
  // Four frames of 16 x 16: red, green, blue, white.
  const unsigned frames[4] = {RED, GREEN, BLUE, WHITE};
  load_image(647, 64, 16, [&](int x, int) { return frames[x / 16]; });
  const struct {
    int      frame;
    unsigned want;
  } cases[] = {{0, RED}, {1, GREEN}, {3, WHITE}, {7, WHITE}, {-2, RED}};
  for (const auto& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    context_for(0, 557, 1.0f, 200.0f, 200.0f);
    plot_ins_overlay(0, 0, 0, c.frame, 4, 0, 0, 0);
    EXPECT_EQ(pixel_at(200, 200), c.want) << "frame " << c.frame;
    EXPECT_EQ(pixel_at(200 + 9, 200), BLACK) << "one frame wide";
  }
}

TEST_F(PanelInline, QuadSizeAndTextureWindow) {
  // 100 x 60 texels (a 128 x 64 texture), left half red, right half green,
  // at size 1.5 on (300, 300): 150 x 90 pixels from 225 to 374, 255 to 344.
  load_image(647, 100, 60, [](int x, int) { return x < 50 ? RED : GREEN; });
  ASSERT_EQ(tman.tex_dx_tot(647), 128.0f);
  ASSERT_EQ(tman.tex_dy_tot(647), 64.0f);
  context_for(0, 557, 1.5f, 300.0f, 300.0f);
  plot_ins_overlay(0, 0, 0, 0, 1, 0, 0, 0);
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  auto at = [&](int x, int y) {
    const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
    return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
  };
  int lit_cols = 0, lit_rows = 0;
  for (int x = 0; x < 1024; ++x) lit_cols += at(x, 300) != BLACK;
  for (int y = 0; y < 768; ++y) lit_rows += at(300, y) != BLACK;
  EXPECT_EQ(lit_cols, 150);
  EXPECT_EQ(lit_rows, 90);
  EXPECT_EQ(at(225, 300), RED);
  EXPECT_EQ(at(224, 300), BLACK);
  // The image's last column at the quad's right edge: s ends at 100/128,
  // t at 60/64, so the padding (black) shows at most as the filter's half
  // texel at the very edge; with s to 1 the last 33 columns would be black.
  EXPECT_EQ(at(360, 300), GREEN);
  EXPECT_EQ(at(360, 340), GREEN);
  EXPECT_GT(at(374, 300) >> 8 & 0xFF, 0x80u);
  EXPECT_GT(at(360, 344) >> 8 & 0xFF, 0x60u);
  EXPECT_EQ(at(375, 300), BLACK);
  EXPECT_EQ(at(300, 345), BLACK);
}

TEST_F(PanelInline, TurnedQuadTurnsClockwise) {
  // Left half red: turned 90 degrees clockwise it lies above the centre.
  load_image(647, 100, 60, [](int x, int) { return x < 50 ? RED : GREEN; });
  context_for(0, 557, 1.0f, 300.0f, 300.0f);
  plot_ins_overlay(0, 0, 90.0f, 0, 1, 0, 1, 0);
  EXPECT_EQ(pixel_at(300, 330), RED);
  EXPECT_EQ(pixel_at(300, 270), GREEN);
  EXPECT_EQ(pixel_at(340, 300), BLACK);  // 60 wide now
}

TEST_F(PanelInline, NeedleAngles) {
  veh_struct& v = veh[0];
  // Slot 3: expanded band -1000..1000 on -2000..2000. Slot 4: mirrored.
  // Slot 5: expanded with an empty range; slot 6 and 7 negative half-widths.
  const struct {
    int   slot, use, non_lin, mirror;
    float lo, hi, doub;
  } slots[] = {{3, 1, 1, 0, -2000, 2000, 1000}, {4, 1, 0, 1, 0, 0, 0}, {5, 1, 1, 0, 500, 500, 100},
               {6, 1, 1, 0, -2000, 2000, -3000}, {7, 1, 1, 0, -2000, 2000, -1500}};
  for (const auto& s : slots) {
    v.cus_rnd_use[s.slot]    = s.use;
    v.cus_non_lin[s.slot]    = s.non_lin;
    v.cus_rnd_mirror[s.slot] = s.mirror;
    v.cus_rnd_lo_val[s.slot] = s.lo;
    v.cus_rnd_hi_val[s.slot] = s.hi;
    v.cus_doub_val[s.slot]   = s.doub;
  }
  const struct {
    int         index;
    float       lo_val, lo_ang, hi_val, hi_ang;
    int         engine;
    float       value, want;
    const char* note;
  } cases[] = {
      {-1, 0, 0, 100, 270, 0, 50, 135, "linear"},
      {-1, 0, 0, 100, 270, 0, 150, 270, "limited above"},
      {-1, 0, 0, 100, 270, 0, -10, 0, "limited below"},
      {-1, 0, 270, 100, 0, 0, 25, 202.5f, "falling scale"},
      {-1, 0, 270, 100, 0, 0, 200, 0, "falling scale limited"},
      {-1, 50, 10, 50, 30, 0, 99, 20, "no range: mean of the angles"},
      // D = 0.5 x 360 / (2000 + 0.5 x 2000) = 0.06 degrees a unit outside,
      // 0.12 in the band: band edges at -120 and 120.
      {3, -2000, -180, 2000, 180, 0, 1000, 120, "expanded, band edge"},
      {3, -2000, -180, 2000, 180, 0, 500, 60, "expanded, in the band"},
      {3, -2000, -180, 2000, 180, 0, -500, -60, "expanded, in the band below"},
      {3, -2000, -180, 2000, 180, 0, 2000, 180, "expanded, end"},
      {3, -2000, -180, 2000, 180, 0, 1500, 150, "expanded, outer part"},
      {3, -2000, -180, 2000, 180, 0, 5000, 180, "expanded, limited"},
      {4, 0, 0, 100, 80, 1, 50, 320, "mirrored on engine 1"},
      {4, 0, 0, 100, 80, 0, 50, 40, "not on engine 0"},
      {4, 0, 0, 100, 80, 3, 50, 320, "engine 3 mirrored too"},
      // Expanded scales with no width fall back to the linear one.
      {5, 0, 0, 100, 100, 0, 25, 25, "empty range"},
      {6, 0, 0, 100, 100, 0, 25, 25, "negative half-width beyond the range"},
      {7, 0, 0, 100, 100, 0, 25, 25, "negative half-width within the range"},
  };
  for (const auto& c : cases) {
    const float a = val_to_ang(c.index, c.lo_val, c.lo_ang, c.hi_val, c.hi_ang, c.engine, c.value);
    EXPECT_NEAR(a, c.want, 1e-3f) << c.note;
    EXPECT_TRUE(std::isfinite(a)) << c.note;
  }
}

TEST_F(PanelInline, GlyphCells) {
  const struct {
    char c;
    int  cell;
  } cases[] = {{' ', 0},  {'0', 1},  {'9', 10}, {'A', 11}, {'a', 11}, {'Z', 36}, {'z', 36}, {'%', 37}, {'(', 38},
               {')', 39}, {'-', 40}, {'_', 41}, {'+', 42}, {'=', 43}, {'|', 44}, {':', 45}, {'<', 46}, {'.', 47},
               {'>', 48}, {',', 49}, {'`', 51}, {'*', 52}, {'#', -1}, {'!', -1}, {'\0', -1}};
  for (const auto& c : cases) EXPECT_EQ(TEXT_glyph_cell(c.c), c.cell) << "'" << c.c << "'";
}

TEST_F(PanelInline, TextTakesItsGlyphsFromTheStrip) {
  // A strip of 53 cells of 4 x 4 texels, cell k coloured (4k, 255 - 4k, 77);
  // layer 2 plain blue for the shuttle display.
  auto cell_colour = [](int k) { return (unsigned)(4 * k) << 16 | (unsigned)(255 - 4 * k) << 8 | 77u; };
  load_image(1547, 53 * 4, 4, [&](int x, int) { return cell_colour(x / 4); });
  load_image(1247, 53 * 4, 4, [](int, int) { return BLUE; });
  const struct {
    int         type;
    const char* text;
    int         glyph;  // which glyph to look at
    unsigned    want;
  } cases[] = {
      {557, "a", 0, cell_colour(11)},   // lower case as upper case
      {557, "A", 0, cell_colour(11)},
      {557, "7K", 1, cell_colour(21)},
      {557, "#1", 0, cell_colour(0)},    // a first character outside: blank
      {557, "2#", 1, cell_colour(3)},    // later ones repeat the glyph before
      {0, "Z", 0, cell_colour(36)},      // the placard, in the day tint
      {230, "A", 0, BLUE},               // the shuttle's display: layer 2
  };
  for (const auto& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    // At size 4 a glyph is 16 x 16 pixels from (100, 100).
    context_for(0, c.type, 4.0f, 100.0f, 100.0f);
    TEXT_plot_string(0, 0, c.text, 0, 1);
    EXPECT_EQ(pixel_at(100 + 16 * c.glyph + 8, 108), c.want) << c.type << " '" << c.text << "'";
  }
}

TEST_F(PanelInline, DigitCellsOfAStrip) {
  // 16 cells of 4 x 8 texels in two rows of 4; cell k row r coloured
  // (16k, 100 r, 200).
  load_image(1547, 64, 8, [](int x, int y) { return (unsigned)(16 * (x / 4)) << 16 | (unsigned)(100 * (y / 4)) << 8 | 200u; });
  const struct {
    int cell, row;
  } cases[] = {{0, 0}, {NUM_period, 0}, {NUM_tick, 1}, {7, 1}};
  for (const auto& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    context_for(0, 557, 2.0f, 0.0f, 0.0f);
    OGL_setstate(1, 1, 3, 5, 9, 11);
    tman.bind_ref(1547, 0, 0);
    OGL_setcolorINDEX(0, 1.0f);
    glBegin(GL_QUADS);
    // Cell 8 x 8 pixels at size 2, its bottom 12 pixels under y.
    NUM_plot_dig_INLOOP(50.0f, 62.0f, c.cell, c.row, 3, 2.0f);
    glEnd();
    EXPECT_EQ(pixel_at(54, 54), (unsigned)(16 * c.cell) << 16 | (unsigned)(100 * c.row) << 8 | 200u) << c.cell;
    EXPECT_EQ(pixel_at(54, 49), BLACK) << c.cell;
  }
  const AlertRecord a = expect_fatal_alert([] { NUM_plot_dig_INLOOP(0, 0, 0, 0, 4, 1); });
  EXPECT_EQ(a.l1, "Out of range layer!");
  EXPECT_EQ(a.l2, ins_path[557]);
}

TEST_F(PanelInline, HitBoxes) {
  const struct {
    const char* note;
    float       size, mx, my;
    int         is3dc, menu, want;
  } cases[] = {
      {"edge pixel", 1, 110, 100, 0, -1, 1},
      {"corner", 1, 90, 90, 0, -1, 1},
      {"just outside", 1, 111, 100, 0, -1, 0},
      {"size 2 reacts 20 out", 2, 120, 100, 0, -1, 1},
      {"size 2, 21 out", 2, 121, 100, 0, -1, 0},
      {"3-D cockpit", 1, 100, 100, 1, -1, 0},
      {"menu open", 1, 100, 100, 0, 2, 0},
  };
  for (const auto& c : cases) {
    mnw.menu_up = c.menu;
    mouse_event_at((int)c.mx, (int)c.my, false);
    context_for(0, 557, c.size, 100.0f, 100.0f);
    is_3dc      = c.is3dc;
    EXPECT_EQ(in_ins_box(-10, -10, 10, 10), c.want) << c.note;
  }
  is_3dc      = 0;
  mnw.menu_up = -1;
}

TEST_F(PanelInline, HotspotOutlinesShowEvenWithAMenuOpen) {
  msc.show_hotspots = 1;
  const struct {
    int menu, is3dc;
    bool outlined;
  } cases[] = {{-1, 0, true}, {3, 0, true}, {-1, 1, false}};
  for (const auto& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    mnw.menu_up = c.menu;
    mouse_event_at(100, 100, true);
    ASSERT_EQ(mnw.mouse_clicked, 1);
    context_for(0, 557, 1.0f, 100.0f, 100.0f);
    is_3dc      = c.is3dc;
    EXPECT_EQ(but_mouse_region(-10, -10, 10, 10, 0), c.menu == -1 && !c.is3dc ? 1 : 0);
    // Palette 53 at half alpha on black: the outline's left column.
    EXPECT_EQ(pixel_at(90, 100) != BLACK, c.outlined) << c.menu << " " << c.is3dc;
    EXPECT_EQ(pixel_at(100, 100), BLACK);
  }
  msc.show_hotspots = 0;
  mnw.menu_up       = -1;
  is_3dc            = 0;
}

TEST_F(PanelInline, ButtonRegionsAndCursors) {
  const struct {
    const char* note;
    int         type, drag, clicked, dragging;
    float       mx;
    int         want, cursor;
  } cases[] = {
      {"click on a switch", 5, 0, 1, 0, 100, 1, 10},
      {"hover on a switch", 5, 0, 0, 0, 100, 0, 10},
      {"held, drag asked", 5, 1, 0, 1, 100, 1, 10},
      {"held, click asked", 5, 0, 0, 1, 100, 0, 10},
      {"a lever", 140, 0, 1, 0, 100, 1, 11},
      {"a flap handle", 151, 0, 1, 0, 100, 1, 11},
      {"outside", 5, 0, 1, 0, 200, 0, 0},
  };
  for (const auto& c : cases) {
    // A held button: the frame's drag bookkeeping after the press.
    mouse_event_at((int)c.mx, 100, c.clicked);
    context_for(0, c.type, 1.0f, 100.0f, 100.0f);
    mnw.now_dragging  = c.dragging;
    mnw.cursor_type   = 0;
    EXPECT_EQ(but_mouse_region(-10, -10, 10, 10, c.drag), c.want) << c.note;
    EXPECT_EQ(mnw.cursor_type, c.cursor) << c.note;
  }
}

TEST_F(PanelInline, KnobSteps) {
  const struct {
    const char* note;
    int         kind;
    float       r, dx, dy;  // mouse from the knob's centre
    int         clicked, delayed, hold;
    float       period, want;
    int         cursor;
  } cases[] = {
      {"click upper right", 0, 10, 3, 3, 1, 0, 0, 0.02f, 2, 3},
      {"click lower left", 0, 10, -3, -3, 1, 0, 0, 0.02f, -2, 2},
      {"large knob", 0, 20, 3, 3, 1, 0, 0, 0.02f, 2, 5},
      {"large knob down", 0, 20, -3, -3, 1, 0, 0, 0.02f, -2, 4},
      {"on the diagonal: cursor only", 0, 10, 3, -3, 1, 0, 0, 0.02f, 0, 3},
      {"held 0.01 s at 100 a second", 0, 10, 3, 3, 0, 1, 1, 0.01f, 1, 3},
      {"held 0.05 s at 100 a second", 0, 10, 3, 3, 0, 1, 1, 0.05f, 5, 3},
      {"held without hold: nothing", 0, 10, 3, 3, 0, 1, 0, 0.05f, 0, 3},
      {"vertical down", 1, 10, 5, -2, 1, 0, 0, 0.02f, -2, 6},
      {"vertical up", 1, 10, -5, 2, 1, 0, 0, 0.02f, 2, 7},
      {"horizontal left", 2, 10, -2, 5, 1, 0, 0, 0.02f, -2, 8},
      {"horizontal right", 2, 10, 2, 5, 1, 0, 0, 0.02f, 2, 9},
      {"hover only", 1, 10, 0, 4, 0, 0, 0, 0.02f, 0, 7},
      {"outside", 0, 10, 11, 0, 1, 0, 0, 0.02f, 0, 0},
      {"another kind", 5, 10, 3, 3, 1, 0, 0, 0.02f, 0, 0},
  };
  for (const auto& c : cases) {
    // Knob at (10, 20) of an instrument at (100, 100), size 1.
    mouse_event_at((int)(110 + c.dx), (int)(120 + c.dy), c.clicked);
    context_for(0, 557, 1.0f, 100.0f, 100.0f);
    // Held past the drag delay: the frame's bookkeeping.
    mnw.delay_dragging = c.delayed;
    mnw.prd_FM         = c.period;
    mnw.cursor_type    = 0;
    EXPECT_NEAR(but_scroll(c.kind, 10, 20, c.r, 2, 100, c.hold), c.want, 1e-5f) << c.note;
    EXPECT_EQ(mnw.cursor_type, c.cursor) << c.note;
  }
}

TEST_F(PanelInline, TwoStateButton) {
  // Two frames of 8 x 8: red (off), green (on).
  load_image(647, 16, 8, [](int x, int) { return x < 8 ? RED : GREEN; });
  const struct {
    int      state, clicked, want_state, want_ret;
    unsigned colour;  // palette 0 white for 0, palette 43 (white here) for 1
  } cases[] = {{0, 1, 1, 1, GREEN}, {1, 1, 0, 1, RED}, {5, 1, 0, 1, RED}, {1, 0, 1, 0, GREEN}};
  for (const auto& c : cases) {
    glClear(GL_COLOR_BUFFER_BIT);
    mouse_event_at(100, 100, c.clicked);
    context_for(0, 1, 1.0f, 100.0f, 100.0f);
    int state         = c.state;
    EXPECT_EQ(layer_bool(0, 0, 0, 0, 2, &state), c.want_ret) << c.state;
    EXPECT_EQ(state, c.want_state) << c.state;
    EXPECT_EQ(pixel_at(100, 100), c.colour) << c.state;
  }
}
