// hud.cpp -- the head-up display's art: the combiner glass, the attitude
// element (ladder, symbols, heading labels), the speed and altitude tapes
// with their drums, the deviation scales, the digital read-outs, the wind
// arrow, the marker lights and the source annunciation. Green on
// transparent texels: the program tints the symbols with the display's
// brightness. The base images are wholly transparent, so that composing
// them onto the panel leaves it as it is.
// Runs: at build time, inside tools/gen_panel_content.

#include <cmath>
#include <functional>
#include <string>

#include "panel_art.h"

namespace {

constexpr RGB HUD_INK{80, 240, 110};
constexpr RGB GLASS_RIM{150, 190, 170};

// The attitude element's layers.
constexpr int RUNG_W = 16, RUNG_H = 240;  // one ladder frame: the rung drawn along the frame's height
constexpr int SYM    = 32;                // one symbol frame
constexpr int CLIP_W = 184, CLIP_H = 200;  // the fixed centre image, which sets the clip window: inside the drums' boxes
// The tapes: a background window 2 x TAPE_HALF high; drums DRUM_W wide.
constexpr int HUD_TAPE_W = 80, HUD_TAPE_H = 200;
// The read-outs' digit cells and the tapes' narrow label cells.
constexpr int CELL_W = 6, CELL_H = 10, TAPE_CELL_W = 4, TAPE_CELL_H = 8;

std::string hud_stem(const std::string& bitmaps, int type) { return stem_of(bitmaps, type); }

// A wholly transparent image of w x h: the base image of every element.
void clear_base(const std::string& bitmaps, int type, int w, int h) { Image(w, h).save(hud_stem(bitmaps, type) + ".png"); }

// Drawing with the frame turned: the program turns these frames clockwise
// by 90 degrees (the ladder's rungs, most symbols), so a point (X, Y) of the
// picture as it is seen lies at (cx - Y, cy + X) in the frame.
struct Turned {
  Image& im;
  float  cx, cy;
  void   set(float X, float Y, RGB c) const {
    im.set((int)std::floor(cx - Y), (int)std::floor(cy + X), c.r, c.g, c.b);
  }
  // A horizontal run of the seen picture from X0 to X1 at Y, 'thick' rows.
  void hline(float X0, float X1, float Y, int thick, RGB c) const {
    for (float X = X0; X <= X1; X += 1.0f)
      for (int t = 0; t < thick; ++t) set(X, Y + t, c);
  }
  void vline(float X, float Y0, float Y1, int thick, RGB c) const {
    for (float Y = Y0; Y <= Y1; Y += 1.0f)
      for (int t = 0; t < thick; ++t) set(X + t, Y, c);
  }
  // Text of the mono font with its seen baseline at Y, from X on.
  void text(float X, float Y, const std::string& s, RGB c) const {
    for (char ch : s) {
      mono_glyph_ink(ch, [&](int col, int row) { set(X + col, Y + 6 - row, c); });
      X += 6;
    }
  }
  void circle(float R, RGB c) const {
    for (int a = 0; a < 360; a += 3) {
      const float t = a * 3.14159265f / 180.0f;
      set(R * std::cos(t), R * std::sin(t), c);
    }
  }
};

// A text of the mono font in an unturned image from column x, baseline y.
void text_at(Image& im, int x, int y, const std::string& s, RGB c = HUD_INK) {
  for (char ch : s) {
    draw_glyph(im, x, y, ch, c.r, c.g, c.b);
    x += 6;
  }
}

// A digit strip of 16 cells by 'rows' rows: 0 to 9, '.', '_', '-', ':',
// the leading zero blank, and in cell 15 the tick: the heading marks' short
// stub under the labels, or with 'tape_ticks' the tapes' long tick (row 0)
// and short tick (row 1).
void hud_digit_strip(const std::string& path, int rows, int cw, int ch, bool tape_ticks) {
  static const char CELLS[15] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '_', '-', ':', ' '};
  Image strip(16 * cw, rows * ch);
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < 15; ++k) {
      if (cw >= 6) {
        draw_glyph(strip, k * cw, r * ch + ch - 7, CELLS[k], HUD_INK.r, HUD_INK.g, HUD_INK.b);
        continue;
      }
      // Narrow cells: a 3 x 5 face of the digits and signs, a row of
      // three bits each, top row first.
      static const unsigned char FACE[15][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7},
                                               {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                               {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 0, 0, 0, 2}, {0, 0, 0, 0, 7},
                                               {0, 0, 7, 0, 0}, {0, 2, 0, 2, 0}, {0, 0, 0, 0, 0}};
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
          if (FACE[k][y] >> (2 - x) & 1) strip.set(k * cw + x, r * ch + ch - 2 - y, HUD_INK.r, HUD_INK.g, HUD_INK.b);
    }
    const int x0 = 15 * cw;
    if (tape_ticks) {
      // The point of a cell lies 6 texels over its bottom; the ticks there.
      const int len = r == 0 ? cw : cw / 2;
      fill(strip, x0 + cw - len, r * ch + 5, x0 + cw - 1, r * ch + 6, HUD_INK);
    } else {
      fill(strip, x0 + 2, r * ch, x0 + 2, r * ch + 2, HUD_INK);
    }
  }
  strip.save(path);
}

// A drum strip as the drums read it (14 cells of DRUM_CELL a column, cell j
// the digit j - 1), green on transparent.
void hud_drum_strip(const std::string& path, int columns) {
  Image im(columns * DRUM_W, DRUM_H);
  for (int c = 0; c < columns; ++c)
    for (int j = 0; j < 14; ++j)
      draw_glyph(im, c * DRUM_W + 1, j * DRUM_CELL + 3, char('0' + (j + 9) % 10), HUD_INK.r, HUD_INK.g, HUD_INK.b);
  im.save(path);
}

// [SECTION] The glass (479)

void draw_glass(const std::string& bitmaps) {
  constexpr int W = 440, H = 260;
  clear_base(bitmaps, 479, W, H);
  Image g(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool rim = x < 3 || y < 3 || x >= W - 3 || y >= H - 3;
      g.set(x, y, rim ? GLASS_RIM.r : 170, rim ? GLASS_RIM.g : 200, rim ? GLASS_RIM.b : 190, rim ? 160 : 28);
    }
  g.save(hud_stem(bitmaps, 479) + "-1.png");
}

// [SECTION] The attitude element (480)

void draw_hud_horizon(const std::string& bitmaps) {
  clear_base(bitmaps, 480, CLIP_W, CLIP_H);
  const std::string s = hud_stem(bitmaps, 480);
  // Layer 0: 35 rungs, frame i for (34 - i) 5 - 85 degrees; each drawn as
  // seen when level, turned into its upright frame.
  Image ladder(35 * RUNG_W, RUNG_H);
  for (int i = 0; i < 35; ++i) {
    const int    a = (34 - i) * 5 - 85;
    const Turned t{ladder, i * RUNG_W + RUNG_W / 2.0f, RUNG_H / 2.0f};
    if (a == 0) {
      t.hline(-90, -24, 0, 2, HUD_INK);
      t.hline(24, 89, 0, 2, HUD_INK);
      continue;
    }
    const int dir = a > 0 ? -1 : 1;  // the end ticks point at the horizon
    for (int side : {-1, 1}) {
      const float inner = 28.0f * side, outer = 78.0f * side;
      const float lo = std::fmin(inner, outer), hi = std::fmax(inner, outer);
      if (a > 0) {
        t.hline(lo, hi, 0, 1, HUD_INK);
      } else {
        for (float X = lo; X <= hi; X += 1.0f)
          if ((int)std::fabs(X - inner) % 10 < 6) t.set(X, 0, HUD_INK);
      }
      t.vline(inner, dir > 0 ? 0 : -5, dir > 0 ? 5 : 0, 1, HUD_INK);
    }
    const std::string label = std::to_string(std::abs(a));
    t.text(82, -3, label, HUD_INK);
    t.text(-82 - 6.0f * label.size(), -3, label, HUD_INK);
  }
  ladder.save(s + "-1.png");

  // Layer 1: the symbols, 9 frames. Those the program turns by 90 (and
  // with the bank) are drawn turned; the lateral bar, the sideslip pair and
  // the flag as seen.
  Image sym(9 * SYM, SYM);
  const auto at = [&](int f) { return Turned{sym, f * SYM + SYM / 2.0f, SYM / 2.0f}; };
  {  // 0 the boresight: a W
    const Turned t = at(0);
    t.hline(-14, -7, 0, 1, HUD_INK);
    t.hline(7, 14, 0, 1, HUD_INK);
    for (int k = 0; k <= 6; ++k) t.set(-7.0f + k, (float)-k, HUD_INK), t.set(7.0f - k, (float)-k, HUD_INK);
  }
  {  // 1 the flight path vector: a ring with wings and a fin
    const Turned t = at(1);
    t.circle(4.5f, HUD_INK);
    t.hline(-14, -6, 0, 1, HUD_INK);
    t.hline(6, 14, 0, 1, HUD_INK);
    t.vline(0, 5, 10, 1, HUD_INK);
  }
  {  // 2 the reverse velocity marker: a ring with a cross
    const Turned t = at(2);
    t.circle(5.0f, HUD_INK);
    for (int k = -3; k <= 3; ++k) t.set((float)k, (float)k, HUD_INK), t.set((float)k, (float)-k, HUD_INK);
  }
  fill(sym, 3 * SYM + 15, 4, 3 * SYM + 16, SYM - 5, HUD_INK);  // 3 the lateral bar, upright
  {  // 4 the vertical deviation mark: a diamond
    const Turned t = at(4);
    for (int k = 0; k <= 5; ++k) {
      t.set((float)-k, 5.0f - k, HUD_INK), t.set((float)k, 5.0f - k, HUD_INK);
      t.set((float)-k, k - 5.0f, HUD_INK), t.set((float)k, k - 5.0f, HUD_INK);
    }
  }
  // 5 the sideslip reference: two posts; 6 its marker: a block between them.
  fill(sym, 5 * SYM + 9, 10, 5 * SYM + 9, 21, HUD_INK);
  fill(sym, 5 * SYM + 22, 10, 5 * SYM + 22, 21, HUD_INK);
  fill(sym, 6 * SYM + 12, 12, 6 * SYM + 19, 19, HUD_INK);
  {  // 7 the stall margin: a bracket under the wings
    const Turned t = at(7);
    t.hline(-18, -10, 0, 1, HUD_INK);
    t.hline(10, 18, 0, 1, HUD_INK);
    t.vline(-18, -5, 0, 1, HUD_INK);
    t.vline(18, -5, 0, 1, HUD_INK);
  }
  // 8 the attitude failure flag, as seen.
  fill(sym, 8 * SYM + 1, 9, 8 * SYM + SYM - 2, 9, HUD_INK);
  fill(sym, 8 * SYM + 1, 22, 8 * SYM + SYM - 2, 22, HUD_INK);
  text_at(sym, 8 * SYM + 7, 12, "ATT");
  sym.save(s + "-2.png");

  // Layer 2: the fixed centre, empty; its size is the clip window.
  Image(CLIP_W, CLIP_H).save(s + "-3.png");
  // Layer 3: the heading labels' 2-row strip and the mark's tick.
  hud_digit_strip(s + "-4.png", 2, CELL_W, CELL_H, false);
}

// [SECTION] Tapes (481, 482)

// The tape's background: the drum's read-out box, the rest open.
void draw_hud_tape(const std::string& bitmaps, int type, float drum_x, int drums, int frames, int rows) {
  const std::string s = hud_stem(bitmaps, type);
  clear_base(bitmaps, type, HUD_TAPE_W, HUD_TAPE_H);
  hud_drum_strip(s + "-1.png", drums);
  // Layer 1: the markers, 16 x 16 frames; 2 the selected value's bug, 3
  // and 4 (speeds) the overspeed and low-speed bars, 3 (altitude) the ground.
  Image mk(frames * 16, 16);
  fill(mk, 2 * 16 + 2, 4, 2 * 16 + 13, 5, HUD_INK);
  fill(mk, 2 * 16 + 2, 10, 2 * 16 + 13, 11, HUD_INK);
  fill(mk, 2 * 16 + 2, 4, 2 * 16 + 3, 11, HUD_INK);
  for (int f = 3; f < frames && f <= 4; ++f)
    for (int y = 0; y < 16; y += 4) fill(mk, f * 16 + 6, y, f * 16 + 9, y + 1, HUD_INK);
  mk.save(s + "-2.png");
  // Layer 2: the box round the drums' window (one drum cell high).
  Image bg(HUD_TAPE_W, HUD_TAPE_H);
  const int cx = HUD_TAPE_W / 2 + (int)drum_x, half = drums * DRUM_W / 2 + 2;
  const int cy = HUD_TAPE_H / 2, hh = DRUM_CELL / 2 + 2;
  for (int x = cx - half; x <= cx + half; ++x)
    bg.set(x, cy - hh, HUD_INK.r, HUD_INK.g, HUD_INK.b), bg.set(x, cy + hh, HUD_INK.r, HUD_INK.g, HUD_INK.b);
  for (int y = cy - hh; y <= cy + hh; ++y)
    bg.set(cx - half, y, HUD_INK.r, HUD_INK.g, HUD_INK.b), bg.set(cx + half, y, HUD_INK.r, HUD_INK.g, HUD_INK.b);
  bg.save(s + "-3.png");
  hud_digit_strip(s + "-4.png", rows, TAPE_CELL_W, TAPE_CELL_H, true);
}

// [SECTION] Read-outs and indicators (485, 486, 488 to 498)

void draw_deviation(const std::string& bitmaps, int type, bool lateral) {
  const std::string s = hud_stem(bitmaps, type);
  const int         L = 100, T = 12;  // the scale's length and thickness
  clear_base(bitmaps, type, lateral ? L : T, lateral ? T : L);
  Image sc(lateral ? L : T, lateral ? T : L);
  // Dots 0.52 / 2.5 of the length apart (a dot's travel), a line at the centre.
  const float dot = L * 0.52f / 2.5f;
  for (int k = -2; k <= 2; ++k) {
    const float c = L / 2.0f + k * dot;
    if (k == 0) {
      if (lateral)
        fill(sc, L / 2 - 1, 0, L / 2, T - 1, HUD_INK);
      else
        fill(sc, 0, L / 2 - 1, T - 1, L / 2, HUD_INK);
      continue;
    }
    if (lateral)
      disc(sc, c, T / 2.0f, 2.2f, HUD_INK);
    else
      disc(sc, T / 2.0f, c, 2.2f, HUD_INK);
  }
  sc.save(s + "-1.png");
  Image mk(lateral ? 4 : 14, lateral ? 14 : 4);
  fill(mk, 0, 0, mk.w - 1, mk.h - 1, HUD_INK);
  mk.save(s + "-2.png");
}

// A read-out: a background with its name left of the digits (whose first
// cell sits at x0, their point at y0), a frame per name, and an N-row strip.
void draw_readout(const std::string& bitmaps, int type, int x0, int y0, int rows,
                  const std::vector<std::string>& names) {
  const std::string s = hud_stem(bitmaps, type);
  constexpr int     W = 80, H = 24;
  clear_base(bitmaps, type, W, H);
  Image bg((int)names.size() * W, H);
  for (size_t f = 0; f < names.size(); ++f) {
    const int right = (int)f * W + W / 2 + x0 - 3;  // 3 texels short of the first digit
    text_at(bg, right - 6 * (int)names[f].size(), H / 2 + y0 - 3, names[f]);
  }
  bg.save(s + "-1.png");
  hud_digit_strip(s + "-4.png", rows, CELL_W, CELL_H, false);
}

void draw_wind(const std::string& bitmaps) {
  draw_readout(bitmaps, 493, -5, -8, 2, {"W"});
  // Layer 1: the arrow, pointing the way the wind blows at 0 (down: the
  // wind from ahead); the program turns it by the direction off the nose.
  Image ar(16, 24);
  fill(ar, 7, 6, 8, 22, HUD_INK);
  for (int k = 0; k <= 5; ++k) fill(ar, 7 - k, 6 + k, 8 + k, 6 + k, HUD_INK);
  ar.save(hud_stem(bitmaps, 493) + "-2.png");
}

void draw_marker(const std::string& bitmaps, int type, const std::string& name) {
  clear_base(bitmaps, type, 32, 20);
  Image m(32, 20);
  for (int x = 1; x < 31; ++x) m.set(x, 1, HUD_INK.r, HUD_INK.g, HUD_INK.b), m.set(x, 18, HUD_INK.r, HUD_INK.g, HUD_INK.b);
  for (int y = 1; y < 19; ++y) m.set(1, y, HUD_INK.r, HUD_INK.g, HUD_INK.b), m.set(30, y, HUD_INK.r, HUD_INK.g, HUD_INK.b);
  text_at(m, 10, 6, name);
  m.save(hud_stem(bitmaps, type) + "-1.png");
}

void draw_source(const std::string& bitmaps) {
  static const char* const NAMES[5] = {"NAV1", "NAV2", "ILS1", "ILS2", "GPS"};
  constexpr int            W = 40, H = 14;
  clear_base(bitmaps, 498, W, H);
  Image st(5 * W, H);
  for (int f = 0; f < 5; ++f) {
    const std::string n = NAMES[f];
    text_at(st, f * W + (W - 6 * (int)n.size()) / 2, 4, n);
  }
  st.save(hud_stem(bitmaps, 498) + "-1.png");
}

}  // namespace

void draw_hud(const std::string& bitmaps) {
  draw_glass(bitmaps);
  draw_hud_horizon(bitmaps);
  draw_hud_tape(bitmaps, 481, 24, 3, 5, 3);
  draw_hud_tape(bitmaps, 482, -40, 4, 6, 6);
  draw_deviation(bitmaps, 485, true);
  draw_deviation(bitmaps, 486, false);
  draw_readout(bitmaps, 488, -10, -4, 4, {"GS"});
  draw_readout(bitmaps, 489, -20, 1, 5, {"M"});
  draw_readout(bitmaps, 490, -16, -1, 4, {"IN", "HPA"});
  draw_readout(bitmaps, 491, -16, 0, 4, {"RA"});
  draw_readout(bitmaps, 492, -14, -1, 4, {"VS"});
  draw_wind(bitmaps);
  draw_readout(bitmaps, 494, -12, -4, 4, {"DH"});
  draw_marker(bitmaps, 495, "OM");
  draw_marker(bitmaps, 496, "MM");
  draw_marker(bitmaps, 497, "IM");
  draw_source(bitmaps);
}

std::string hud_drum(int row, int record) {
  if (row != 12 && row != 13) return "";
  const int x = record * DRUM_W;
  return std::to_string(x) + " " + std::to_string(x + DRUM_W) + " 0 " + std::to_string(DRUM_H) + "   drum column";
}

// The tapes' scales: the altitude (row 12) a tick every 100 ft, long and
// labelled every 500, 0.2 texels a foot (500 ft = 100); the speed (row 13)
// a tick every 10 kt, long and labelled every 20, 2 texels a knot.
std::string hud_scroll_single(int row, int which) {
  static const char* const ALT[4] = {"100   small tick", "500   big tick", "500   number modulus", "0.2   scale"};
  static const char* const SPD[4] = {"10   small tick", "20   big tick", "20   number modulus", "2   scale"};
  if (which < 0 || which > 3) return "";
  return row == 12 ? ALT[which] : row == 13 ? SPD[which] : "";
}

// The attitude element's file: the sideslip indicator's centre under the
// ladder, and no widening of the clip window.
std::string hud_pair(int type, int pair) {
  if (type != 480) return "";
  return pair == 0 ? "0 -86   sideslip indicator centre" : "0 0   clip window widened in x, y";
}
