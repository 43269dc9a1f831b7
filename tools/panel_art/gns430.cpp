// gns430.cpp -- the art of the GPS/NAV/COM unit (type 660): the bezel, the
// control strip, the screens with the text font and map symbols, the page
// pictures and the numeric font, each where the unit's drawer points.
// Runs: at build time, inside tools/gen_panel_content.
//
// Geometry the drawer fixes (instrument units = texels at scale 1):
//   layer 0  32 frames of 32 x 18: buttons 0-17 (idle, held), rocker 18-20,
//            COM flip-flop 21-22, NAV flip-flop 23-24, power knob 27-28
//   layer 1  576 x 64 (a 1024 x 64 texture): screens 0-2 in frames of 96;
//            glyphs 4 x 6 from x 292 (73 / 256 of 1024), rows 0 and 1;
//            symbols 16 x 12 at y 48: own 292, airport 308, VOR 388,
//            NDB 420, fix 484
//   layer 2  page pictures of 72 x 62, rows 0-2 by columns 0-5 (432 x 186)
//   layer 3  numeric font 16 x 8 cells of 4 x 7 (64 x 56); rows 0, 3, 5, 7
//            styled, the others as row 0

#include <cmath>
#include <string>

#include "panel_art.h"

namespace {

constexpr RGB GNS_SCREEN{6, 14, 10}, GNS_TEXT{120, 240, 150}, GNS_LABEL{130, 220, 255}, GNS_CAPTION{150, 160, 175},
              GNS_ACTIVE{170, 255, 170}, GNS_STANDBY{200, 200, 200}, GNS_TUNING{90, 230, 255}, GNS_KEY{58, 58, 64},
              GNS_KEY_DOWN{34, 34, 38}, GNS_MAGENTA{230, 80, 220};

// The map font's 3 x 5 glyphs stretched to 3 x 6 (the fourth row twice), at
// (x, y) (lower-left of the ink), advance 4: the unit's cells are 6 units
// high, and at the glass trainer's 1.2 six rows make letters 7 pixels tall.
void mini(Image& im, int x, int y, const std::string& s, RGB c) {
  static const int SOURCE_ROW[6] = {0, 1, 2, 3, 3, 4};
  for (char ch : s) {
    if (const char* rows = map_mini_rows(ch))
      for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 3; ++k)
          if (rows[SOURCE_ROW[r] * 4 + k] == '#') im.set(x + k, y + 5 - r, c.r, c.g, c.b);
    x += 4;
  }
}

// [SECTION] Layer 0: the controls

void draw_controls_strip(const std::string& path) {
  constexpr int FW = 32, FH = 18;
  Image         im(32 * FW, FH);
  // The nine bezel keys: what each does, in our words.
  static const char* KEY[9] = {"VW", "OB", "PC", "FP", "IN", "DT", "MN", "CL", "NV"};
  auto key = [&](int frame, const std::string& text) {
    for (int held = 0; held < 2; ++held) {
      const int x0 = (frame + held) * FW + 8, y0 = 2;
      fill(im, x0, y0, x0 + 15, y0 + 13, EDGE);
      fill(im, x0 + 1, y0 + 1, x0 + 14, y0 + 12, held ? GNS_KEY_DOWN : GNS_KEY);
      mini(im, x0 + 8 - 4 * (int)text.size() / 2 + held, y0 + 4 - held, text, INK);
    }
  };
  for (int k = 0; k < 9; ++k) key(2 * k, KEY[k]);
  key(21, "<>");
  key(23, "<>");
  // The range rocker: one key 32 wide, a half pressed in frames 19 and 20.
  for (int f = 0; f < 3; ++f) {
    const int x0 = (18 + f) * FW;
    fill(im, x0, 2, x0 + 31, 15, EDGE);
    fill(im, x0 + 1, 3, x0 + 15, 14, f == 1 ? GNS_KEY_DOWN : GNS_KEY);
    fill(im, x0 + 16, 3, x0 + 30, 14, f == 2 ? GNS_KEY_DOWN : GNS_KEY);
    mini(im, x0 + 6, 7, "-", INK);
    mini(im, x0 + 22, 7, "+", INK);
  }
  // The power knob, off and on (the pointer at 10 and 12 o'clock).
  for (int f = 0; f < 2; ++f) {
    const float cx = (27 + f) * FW + 16.0f, cy = 9.0f;
    disc(im, cx, cy, 7.5f, EDGE);
    disc(im, cx, cy, 6.5f, KNOB);
    const float a = f ? 0.0f : -0.8f;
    bar(im, cx, cy, cx + 5.0f * std::sin(a), cy + 5.0f * std::cos(a), 0.8f, f ? GREEN : INK);
  }
  im.save(path);
}

// [SECTION] Layer 1: screens, glyphs, symbols

void symbol(Image& im, int x0, int kind) {
  const float cx = x0 + 8.0f, cy = 54.0f;
  switch (kind) {
    case 0:  // own aircraft, nose up
      bar(im, cx, cy - 5, cx, cy + 5, 0.9f, INK);
      bar(im, cx - 6, cy + 1, cx + 6, cy + 1, 0.9f, INK);
      bar(im, cx - 3, cy - 4, cx + 3, cy - 4, 0.8f, INK);
      break;
    case 1:  // airport: a ring with a runway
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
          const float d = std::hypot(x + 0.5f - 8.0f, y + 0.5f - 6.0f);
          if (d > 3.5f && d < 5.0f) im.set(x0 + x, 48 + y, GNS_LABEL.r, GNS_LABEL.g, GNS_LABEL.b);
        }
      bar(im, cx - 5, cy - 4, cx + 5, cy + 4, 0.8f, GNS_LABEL);
      break;
    case 2:  // VOR: a hexagon with a centre dot
      for (int k = 0; k < 6; ++k) {
        const float a0 = k * 1.0472f, a1 = (k + 1) * 1.0472f;
        bar(im, cx + 5 * std::cos(a0), cy + 5 * std::sin(a0), cx + 5 * std::cos(a1), cy + 5 * std::sin(a1), 0.6f,
            GNS_LABEL);
      }
      disc(im, cx, cy, 1.0f, GNS_LABEL);
      break;
    case 3:  // NDB: a dotted ring
      for (int k = 0; k < 10; ++k) disc(im, cx + 4.5f * std::cos(k * 0.628f), cy + 4.5f * std::sin(k * 0.628f), 0.7f, GNS_MAGENTA);
      disc(im, cx, cy, 1.2f, GNS_MAGENTA);
      break;
    default:  // fix: a triangle
      bar(im, cx - 4, cy - 3, cx + 4, cy - 3, 0.6f, INK);
      bar(im, cx - 4, cy - 3, cx, cy + 4, 0.6f, INK);
      bar(im, cx + 4, cy - 3, cx, cy + 4, 0.6f, INK);
  }
}

void draw_screen_layer(const std::string& path) {
  Image im(576, 64);
  // Screens: 96 x 64 frames centred on (1, 4), so x -47..49, y -28..36.
  for (int f = 0; f < 3; ++f) {
    const int x0 = 96 * f;
    fill(im, x0, 0, x0 + 95, 63, GNS_SCREEN);
    if (f == 0) {
      // The start-up picture: our name and a self test line.
      label(im, x0 + 48, 36, "KAVREL", GNS_TEXT);
      label(im, x0 + 48, 24, "NAV COM", GNS_CAPTION);
      mini(im, x0 + 26, 12, "SELF TEST", GNS_CAPTION);
      continue;
    }
    // The radio column left of the page (x -47..-23): captions and the
    // tuning cursor round the standby frequency the left knobs set.
    mini(im, x0 + 1, 58, "COM", GNS_CAPTION);
    mini(im, x0 + 1, 37, "NAV", GNS_CAPTION);
    fill(im, x0 + 24, 0, x0 + 24, 63, GNS_CAPTION);
    const int cy = f == 1 ? 15 + 28 : -6 + 28;  // the standby field's row
    for (int x = x0; x < x0 + 24; ++x) im.set(x, cy - 4, GNS_TUNING.r, GNS_TUNING.g, GNS_TUNING.b),
                                       im.set(x, cy + 5, GNS_TUNING.r, GNS_TUNING.g, GNS_TUNING.b);
  }
  // Glyph rows: 0 the map's labels, 1 every other text.
  for (int row = 0; row < 2; ++row)
    for (int c = 0; c < TXT_DIM; ++c) {
      const char ch = TEXT_STRIP[c];
      if (ch) mini(im, 292 + 4 * c, 6 * row, std::string(1, ch), row ? GNS_TEXT : GNS_LABEL);
    }
  symbol(im, 292, 0);
  symbol(im, 308, 1);
  symbol(im, 388, 2);
  symbol(im, 420, 3);
  symbol(im, 484, 4);
  im.save(path);
}

// [SECTION] Layer 2: page pictures

// Cell (row, col) texel of instrument point (x, y): the screen rectangle
// runs from (-23, -27).
struct Page {
  Image& im;
  int    x0, y0;
  void caption(int x, int y, const std::string& s, RGB c = GNS_CAPTION) { mini(im, x0 + x + 23, y0 + y + 27, s, c); }
  void rule(int y) { fill(im, x0, y0 + y + 27, x0 + 71, y0 + y + 27, GNS_CAPTION); }
  void clear_area(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (x + 23 >= 0 && x + 23 < 72 && y + 27 >= 0 && y + 27 < 62) im.set(x0 + x + 23, y0 + y + 27, 0, 0, 0, 0);
  }
};

void draw_pages(const std::string& path) {
  Image im(432, 186);
  fill(im, 0, 0, 431, 185, GNS_SCREEN);
  auto page = [&](int row, int col) { return Page{im, 72 * col, 62 * row}; };
  // Waypoint group (row 0).
  {
    Page p = page(0, 0);
    p.caption(-20, 28, "APT");
    p.caption(-20, 19, "NAME");
    p.caption(-20, 4, "POSITION");
    p.caption(23, 1, "ELEV");
    p.caption(23, -14, "FT");
  }
  for (int col : {1, 3, 4, 5}) {
    Page p = page(0, col);
    p.clear_area(-30, -30, 25, 30);  // the airport diagram shows through
    if (col == 1) {
      p.caption(29, 19, "RWY");
      p.caption(29, 3, "LEN");
      p.caption(38, -18, "FT");
    } else {
      p.caption(29, 19, "MAP");
      p.caption(29, 12, std::string(1, (char)('0' + col - 2)));
    }
  }
  {
    Page p = page(0, 2);
    p.caption(-20, 28, "FREQ");
    p.rule(24);
  }
  // Navigation group (row 1).
  {
    Page p = page(1, 0);
    for (int k = -2; k <= 2; ++k) p.caption(11 + 13 * k, 32, "|");
    p.caption(-20, 19, "TO");
    p.caption(-18, 4, "DIS");
    p.caption(7, 4, "DTK");
    p.caption(-18, -20, "GS");
    p.caption(7, -20, "TRK");
    p.caption(29, -20, "ETE");
  }
  {
    Page p = page(1, 1);  // the map: its window is the whole page above y -20
    p.rule(-21);
    p.caption(-13, -25, "NM");
  }
  {
    Page p = page(1, 2);
    p.caption(-20, 28, "FREQ");
    p.rule(24);
  }
  {
    Page p = page(1, 3);
    p.caption(-15, 21, "TRK");
    p.caption(6, 21, "GS");
    p.caption(27, 21, "ALT");
    p.caption(-20, 6, "POSITION");
    p.caption(-20, -16, "TO");
  }
  {
    Page p = page(1, 4);
    p.caption(20, 16, "SATS");
    for (int r : {10, 20})
      for (int a = 0; a < 36; ++a)
        im.set(p.x0 + 23 - 5 + (int)std::lround(r * std::cos(a * 0.1745f)),
               p.y0 + 27 + 20 - 6 + (int)std::lround(r * 0.8f * std::sin(a * 0.1745f)), 60, 80, 70);
  }
  {
    Page p = page(1, 5);
    p.caption(-20, 28, "VERT NAV");
    p.caption(25, -8, "VS");
  }
  // The single screens (row 2): two pictures and the direct-to entry.
  {
    Page p = page(2, 0);
    p.caption(-20, 28, "ARC VIEW");
    for (int a = 0; a < 60; ++a)
      im.set(p.x0 + 36 + (int)std::lround(28 * std::cos(0.6f + a * 0.033f)),
             p.y0 + 8 + (int)std::lround(28 * std::sin(0.6f + a * 0.033f)), GNS_TEXT.r, GNS_TEXT.g, GNS_TEXT.b);
  }
  {
    Page p = page(2, 1);
    p.caption(-20, 28, "INFO");
    for (int y : {14, 4, -6, -16}) p.rule(y);
  }
  {
    Page p = page(2, 2);
    p.caption(-20, 28, "DIRECT TO", GNS_TEXT);
    p.caption(-20, 3, "NAME");
  }
  im.save(path);
}

// [SECTION] Layer 3: the numeric font

void draw_numbers(const std::string& path) {
  Image     im(16 * 4, 8 * 7);
  const RGB style[8] = {GNS_TEXT, GNS_TEXT, GNS_TEXT, GNS_STANDBY, GNS_TEXT, GNS_TUNING, GNS_TEXT, GNS_ACTIVE};
  static const char CELLS[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '_', '-', ':', ' ', '|'};
  for (int row = 0; row < 8; ++row)
    for (int c = 0; c < 16; ++c) mini(im, 4 * c, 7 * row + 1, std::string(1, CELLS[c]), style[row]);
  im.save(path);
}

// [SECTION] The bezel

void draw_bezel(const std::string& path) {
  // 180 x 96 about the centre: keys to x -46 / 84, knobs to +-86, the
  // power knob's top at y 42, the knobs' bottom at -44.
  Image im(180, 96);
  plate(im);
  auto at = [](int x, int y) { return std::pair<int, int>{x + 90, y + 48}; };
  // The screen's recess.
  const auto lo = at(-49, -30), hi = at(50, 37);
  fill(im, lo.first, lo.second, hi.first, hi.second, DARK);
  // The two concentric knob pairs.
  for (int x : {-71, 71}) {
    const auto c = at(x, -29);
    disc(im, (float)c.first, (float)c.second, 14.5f, EDGE);
    disc(im, (float)c.first, (float)c.second, 13.5f, KNOB);
    disc(im, (float)c.first, (float)c.second, 5.5f, EDGE);
    disc(im, (float)c.first, (float)c.second, 4.5f, GNS_KEY);
    disc(im, (float)c.first, (float)c.second, 1.5f, INK);  // the push box
  }
  const auto com = at(-80, 30), nav_ = at(-80, 9), pwr = at(-84, 42);
  mini(im, com.first, com.second - 16, "C", INK);
  mini(im, nav_.first, nav_.second - 16, "N", INK);
  (void)pwr;
  const auto rng = at(62, 36);
  mini(im, rng.first, rng.second, "RNG", INK);
  im.save(path);
}

}  // namespace

void draw_gns430(const std::string& bitmaps) {
  const std::string stem = stem_of(bitmaps, 660);
  draw_bezel(stem + ".png");
  draw_controls_strip(stem + "-1.png");
  draw_screen_layer(stem + "-2.png");
  draw_pages(stem + "-3.png");
  draw_numbers(stem + "-4.png");
}
