// gen_interface_images.cpp -- draws the interface image "interface.png" at
// build time: 512 x 512 RGBA with a gamma chunk of 1/2.2 (so the texture
// loader keeps every byte as drawn), holding the glyph sheets of fonts 100
// to 102, every widget piece at the texel rectangle the widgets cut it from,
// the cursors, the file icons and the column of palette swatches that
// start-up reads the interface colours from. The same bytes at every run.
// Usage: gen_interface_images <bitmaps folder>
//
// Texel rows count from the picture's bottom, as the program addresses them;
// the rows are flipped when the PNG (top row first) is written. A piece
// stretched by slicing keeps its middle uniform along the sliced axis, so
// repeated middle pieces join without seams.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "interface_font.h"
#include "png_out.h"

namespace {

constexpr int SIDE = 512;

struct Rgb {
  float r, g, b;  // 0 to 255
};
struct Px {
  uint8_t r, g, b, a;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
float clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

// ---------------------------------------------------------------------------
// The interface colours. Palette entries 29 to 42 are read from the swatch
// column; the widget art uses the same family of slate blues.
// ---------------------------------------------------------------------------
constexpr Rgb DESKTOP      = {30, 36, 44};     // 29: behind every screen
constexpr Rgb GROOVE_DARK  = {12, 14, 18};     // 30: dark line of grooves
constexpr Rgb HILITE       = {88, 156, 255};   // 31: hover and open-menu fill (drawn at 1/4)
constexpr Rgb GROOVE_LIGHT = {84, 96, 114};    // 32: light line of grooves
constexpr Rgb MENU_TEXT    = {228, 232, 238};  // 33: menu and choice text
constexpr Rgb TITLE_TEXT   = {240, 244, 250};  // 35: screen titles
constexpr Rgb TAB_ON       = {255, 214, 120};  // 36: the chosen tab's name
constexpr Rgb TAB_OFF      = {160, 170, 186};  // 37: other tabs' names
constexpr Rgb LABEL        = {220, 226, 234};  // 38: labels and alert text
constexpr Rgb FIELD_TEXT   = {150, 232, 190};  // 39: numbers, fields and lists
constexpr Rgb SPARE_40     = {64, 74, 88};     // 40
constexpr Rgb HELP_TEXT    = {255, 236, 150};  // 41: help text, bright titles, slider highlight
constexpr Rgb SPARE_42     = {120, 130, 146};  // 42

constexpr Rgb INK_DARK   = {10, 12, 16};     // outer edges of every piece
constexpr Rgb BODY       = {44, 52, 63};     // screen window
constexpr Rgb PANEL      = {37, 44, 54};     // sub-panels
constexpr Rgb WELL       = {18, 21, 27};     // inset fields and lists
constexpr Rgb EDGE_LIGHT = {92, 106, 126};   // raised edges
constexpr Rgb METAL_TOP  = {104, 118, 138};  // buttons
constexpr Rgb METAL_BOT  = {64, 74, 90};
constexpr Rgb PALE       = {200, 208, 220};  // symbols on buttons
constexpr Rgb GREEN      = {120, 226, 150};  // ticks and marks
constexpr Rgb WHITE      = {255, 255, 255};
constexpr Rgb BLACK      = {0, 0, 0};

// ---------------------------------------------------------------------------
// The picture, bottom row first
// ---------------------------------------------------------------------------
struct Atlas {
  std::vector<Px> px = std::vector<Px>((size_t)SIDE * SIDE, Px{0, 0, 0, 0});

  Px& at(int s, int t) { return px[(size_t)t * SIDE + s]; }
  // Paints colour c at coverage a over what is there.
  void over(int s, int t, Rgb c, float a) {
    if (s < 0 || t < 0 || s >= SIDE || t >= SIDE || a <= 0.0f) return;
    Px&         d  = at(s, t);
    const float da = d.a / 255.0f;
    const float oa = a + da * (1.0f - a);
    auto        ch = [&](float src, uint8_t dst) {
      return (uint8_t)lroundf(std::min(255.0f, (src * a + dst * da * (1.0f - a)) / oa));
    };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), (uint8_t)lroundf(oa * 255.0f)};
  }
  void clear(int s0, int t0, int w, int h) {
    for (int t = t0; t < t0 + h; t++)
      for (int s = s0; s < s0 + w; s++)
        if (s >= 0 && t >= 0 && s < SIDE && t < SIDE) at(s, t) = Px{0, 0, 0, 0};
  }
};

// A rectangle of the picture addressed from its own lower-left texel.
struct Piece {
  Atlas& a;
  int    s0, t0, w, h;
  void   over(int u, int v, Rgb c, float alpha) const {
    if (u >= 0 && v >= 0 && u < w && v < h) a.over(s0 + u, t0 + v, c, alpha);
  }
  // Calls f(u, v, x, y) for every texel, with (x, y) its centre.
  void each(const std::function<void(int, int, float, float)>& f) const {
    for (int v = 0; v < h; v++)
      for (int u = 0; u < w; u++) f(u, v, u + 0.5f, v + 0.5f);
  }
};

// Signed distance from (x, y) to a rounded rectangle; negative inside.
float rrect(float x, float y, float x0, float y0, float x1, float y1, float r) {
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  const float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
  const float qx = fabsf(x - cx) - hx, qy = fabsf(y - cy) - hy;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return sqrtf(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
float circle(float x, float y, float cx, float cy, float r) { return hypotf(x - cx, y - cy) - r; }
// Coverage of a texel by a shape at signed distance d.
float cover(float d) { return clamp01(0.5f - d); }

// A raised or sunken box: an outer edge, a fill running from top to bottom
// colour, a one-texel line under the top edge and one over the bottom edge.
struct Box {
  float x0, y0, x1, y1, r;
  Rgb   edge       = INK_DARK;
  Rgb   fill_top   = BODY;
  Rgb   fill_bot   = BODY;
  Rgb   top_line   = EDGE_LIGHT;
  float top_line_a = 0.0f;
  Rgb   bot_line   = BLACK;
  float bot_line_a = 0.0f;
  float alpha      = 1.0f;
};
void draw_box(const Piece& p, const Box& b) {
  p.each([&](int u, int v, float x, float y) {
    const float d = rrect(x, y, b.x0, b.y0, b.x1, b.y1, b.r);
    const float c = cover(d);
    if (c <= 0.0f) return;
    Rgb col;
    if (d > -1.0f) col = b.edge;
    else {
      const float t = clamp01((y - b.y0) / std::max(1.0f, b.y1 - b.y0));
      col           = mix(b.fill_bot, b.fill_top, t);
      const float inner = rrect(x, y, b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1, std::max(0.0f, b.r - 1));
      if (inner > -1.0f && y > b.y1 - 2.0f) col = mix(col, b.top_line, b.top_line_a);
      if (inner > -1.0f && y < b.y0 + 2.0f) col = mix(col, b.bot_line, b.bot_line_a);
    }
    p.over(u, v, col, c * b.alpha);
  });
}

// A soft shadow of a rounded rectangle.
void draw_shadow(const Piece& p, float x0, float y0, float x1, float y1, float r, float spread, float strength) {
  p.each([&](int u, int v, float x, float y) {
    const float d = rrect(x, y, x0, y0, x1, y1, r);
    if (d > spread) return;
    const float a = d < 0 ? 1.0f : 1.0f - d / spread;
    p.over(u, v, BLACK, strength * a * a);
  });
}

// A filled polygon (convex, corners counter-clockwise), sampled 4 x 4 per
// texel, optionally with an outline one texel wide.
bool inside_poly(float x, float y, const std::vector<std::pair<float, float>>& pts) {
  for (size_t i = 0; i < pts.size(); i++) {
    const auto& a = pts[i];
    const auto& b = pts[(i + 1) % pts.size()];
    if ((b.first - a.first) * (y - a.second) - (b.second - a.second) * (x - a.first) < 0) return false;
  }
  return true;
}
void draw_poly(const Piece& p, const std::vector<std::pair<float, float>>& pts, Rgb c, float alpha = 1.0f) {
  p.each([&](int u, int v, float, float) {
    int n = 0;
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) n += inside_poly(u + (i + 0.5f) / 4, v + (j + 0.5f) / 4, pts);
    if (n) p.over(u, v, c, alpha * n / 16.0f);
  });
}

// Pixel art: rows top first; a letter picks a colour from the key.
struct Key {
  char  ch;
  Rgb   c;
  float a;
};
void draw_art(const Piece& p, int u0, int v_top, const std::vector<const char*>& rows, const std::vector<Key>& keys) {
  for (size_t r = 0; r < rows.size(); r++)
    for (int k = 0; rows[r][k]; k++)
      for (const Key& key : keys)
        if (rows[r][k] == key.ch) p.over(u0 + k, v_top - (int)r, key.c, key.a);
}

// Glyph art of interface_font.h into a cell whose lower-left texel is (s, t).
void draw_glyph(Atlas& a, int s, int t, const char* rows, Rgb c) {
  std::vector<std::string> r;
  std::string              cur;
  for (const char* q = rows;; q++) {
    if (*q == '/' || *q == 0) {
      r.push_back(cur);
      cur.clear();
      if (!*q) break;
    } else cur += *q;
  }
  // Seven rows stand on the baseline (row 2); nine reach down to row 0.
  const int top = 8;
  for (size_t i = 0; i < r.size(); i++)
    for (size_t k = 0; k < r[i].size(); k++)
      if (r[i][k] == '#') a.over(s + (int)k, t + top - (int)i, c, 1.0f);
}

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------
const char* mono_art(char c) {
  for (const GlyphArt& g : MONO_GLYPHS)
    if (g.c == c) return g.rows;
  return nullptr;
}
const char* prop_art(char c) {
  for (const GlyphArt& g : PROP_GLYPHS)
    if (g.c == c) return g.rows;
  return mono_art(c);
}

// Glyph number g of a sheet at (s0, 0): 21 cells of cell_w x 11 a row.
void draw_sheet(Atlas& a, int s0, bool proportional, int cell_w = 8) {
  const char* order = interface_glyph_order();
  for (int g = 0; order[g]; g++) {
    const char* art = proportional ? prop_art(order[g]) : mono_art(order[g]);
    if (!art) continue;
    draw_glyph(a, s0 + (g % 21) * cell_w, (g / 21) * 11, art, WHITE);
  }
}

// The legacy panel's proportional font reads the accented letters of the
// Mac OS Roman bytes from cells 91 to 104 of font 100's grid (row 4, s 56
// to 167), which the interface's own fonts leave unused: each a small
// letter of the sheet with its mark in the two rows above the x-height,
// the cedilla in the descender rows, and two glyphs of their own.
void draw_accented(Atlas& a) {
  struct Accented {
    char        base;  // the small letter under the mark; 0: 'own' is the whole glyph
    const char* mark;  // the two rows above the x-height, '#' ink from column 0
    const char* own;
  };
  const Accented LETTERS[] = {
      {0, nullptr, ".#./#.#/.#./.../.../.../..."},            // 0xA1 the degree sign
      {'a', "#..../.#...", nullptr},                           // 0x88 a grave
      {'a', "...../.#.#.", nullptr},                           // 0x8A a diaeresis
      {'a', ".#.#./#.#..", nullptr},                           // 0x8B a tilde
      {'c', nullptr, nullptr},                                 // 0x8D c cedilla
      {'e', "#..../.#...", nullptr},                           // 0x8F e grave
      {'e', "...#./..#..", nullptr},                           // 0x8E e acute
      {0, nullptr, "#./.#/../.#/.#/.#/.#"},                    // 0x93 i grave
      {'o', "#..../.#...", nullptr},                           // 0x98 o grave
      {'o', "...../.#.#.", nullptr},                           // 0x9A o diaeresis
      {'u', "#..../.#...", nullptr},                           // 0x9D u grave
      {'u', "...../.#.#.", nullptr},                           // 0x9F u diaeresis
      {'n', ".#.#./#.#..", nullptr},                           // 0x96 n tilde
      {0, nullptr, ".##../#..#./#.#../#..#./#...#/#...#/#.##."},  // 0xA7 sharp s
  };
  for (int i = 0; i < (int)(sizeof(LETTERS) / sizeof(LETTERS[0])); i++) {
    const Accented& L = LETTERS[i];
    std::string     art;
    if (L.own) {
      art = L.own;
    } else {
      std::vector<std::string> rows;
      std::string              cur;
      for (const char* q = prop_art(L.base);; q++) {
        if (*q == '/' || *q == 0) {
          rows.push_back(cur);
          cur.clear();
          if (!*q) break;
        } else cur += *q;
      }
      if (L.mark) {
        const std::string m(L.mark);
        for (int r = 0; r < 2; r++)
          for (size_t k = 0; k < rows[(size_t)r].size() && k < 5; k++)
            if (m[(size_t)r * 6 + k] == '#') rows[(size_t)r][k] = '#';
      } else {
        // The cedilla hangs below the c's middle.
        std::string hook(rows[0].size(), '.'), tail(rows[0].size(), '.');
        hook[1] = '#', tail[0] = '#';
        rows.push_back(hook);
        rows.push_back(tail);
      }
      for (size_t r = 0; r < rows.size(); r++) art += (r ? "/" : "") + rows[r];
    }
    const int cell = 91 + i;
    draw_glyph(a, (cell % 21) * 8, (cell / 21) * 11, art.c_str(), WHITE);
  }
}

// ---------------------------------------------------------------------------
// Window frames (sliced both ways)
// ---------------------------------------------------------------------------

// Screen windows, 100 x 100: a title bar holding the title (its baseline 17
// texels below the top) and the close boxes, over a plain body.
void screen_frame(Atlas& a, int s0, int t0, Rgb bar_top, Rgb bar_bot) {
  const Piece p{a, s0, t0, 100, 100};
  draw_box(p, Box{0, 0, 100, 100, 5, INK_DARK, BODY, BODY});
  // A light rim inside the dark edge.
  p.each([&](int u, int v, float x, float y) {
    const float d = rrect(x, y, 1, 1, 99, 99, 4);
    if (d > -1.0f && d <= 0.0f) p.over(u, v, EDGE_LIGHT, 0.55f);
  });
  // Title bar from 3 to 26 texels below the top, with a groove under it.
  p.each([&](int u, int v, float x, float y) {
    if (y < 74.0f || y > 97.0f) return;
    const float d = rrect(x, y, 2, 0, 98, 98, 4);
    if (d > 0.0f) return;
    if (v == 74) p.over(u, v, GROOVE_DARK, 1.0f);
    else if (v == 75) p.over(u, v, GROOVE_LIGHT, 0.5f);
    else p.over(u, v, mix(bar_bot, bar_top, (y - 76.0f) / 21.0f), 1.0f);
  });
}

// Sub-panels, 100 x 100: a sunken group whose top glows in the band colour
// behind the title (its baseline 20 texels below the top). The glow fades
// out by the title's baseline, without an edge: screens also write their
// own lines into the top of untitled panels, one every 10 units from the
// title's place down, and no line may be cut by a band's lower edge.
void panel_frame(Atlas& a, int s0, int t0, Rgb band_top, Rgb band_bot) {
  const Piece p{a, s0, t0, 100, 100};
  // The box ends 6 units under the panel's rectangle: a push button
  // centred 17 units up under a panel 35 units up (the about screen's)
  // keeps a row of the window between them.
  draw_box(p, Box{3, 8, 97, 97, 4, INK_DARK, PANEL, PANEL, EDGE_LIGHT, 0.0f, GROOVE_LIGHT, 0.6f});
  constexpr float GLOW_END = 80.0f, GLOW_TOP = 96.0f;  // the title's baseline row, the box's inner top
  p.each([&](int u, int v, float x, float y) {
    if (y < GLOW_END || y > GLOW_TOP) return;
    if (rrect(x, y, 4, 9, 96, 96, 3) > 0.0f) return;
    const float t = (y - GLOW_END) / (GLOW_TOP - GLOW_END);
    p.over(u, v, mix(PANEL, mix(band_bot, band_top, t), t * t * (3.0f - 2.0f * t)), 1.0f);
  });
}

// The help box, 100 x 100: nearly black, a thin warm edge.
void help_frame(Atlas& a, int s0, int t0) {
  const Piece p{a, s0, t0, 100, 100};
  draw_shadow(p, 6, 8, 96, 97, 5, 4, 0.35f);
  draw_box(p, Box{5, 9, 95, 97, 4, {150, 136, 84}, {16, 18, 22}, {16, 18, 22}});
}

// The list box, 68 x 68: a sunken well.
void list_frame(Atlas& a, int s0, int t0) {
  const Piece p{a, s0, t0, 68, 68};
  draw_box(p, Box{0, 0, 68, 68, 3, GROOVE_LIGHT, WELL, WELL});
  draw_box(p, Box{1, 1, 67, 67, 2, INK_DARK, WELL, WELL});
}

// Drop-down menus (42 x 42) and the small panel (44 x 44): a raised panel
// over a soft shadow that falls in the wider bottom and side margins.
void dropdown_frame(Atlas& a, int s0, int t0, int side, float x0, float y0, float x1, float y1) {
  const Piece p{a, s0, t0, side, side};
  draw_shadow(p, x0 + 2, y0 - 3, x1 + 2, y1 - 3, 3, 5, 0.45f);
  draw_box(p, Box{x0, y0, x1, y1, 3, {110, 124, 146}, {42, 50, 62}, {42, 50, 62}});
}

// ---------------------------------------------------------------------------
// Strips (sliced across only: free to shade from top to bottom)
// ---------------------------------------------------------------------------

// Menu bar, 100 x 26; its top row wraps to the picture's bottom row when
// drawn, so only rows 0 to 24 carry it.
void menu_bar(Atlas& a) {
  const Piece p{a, 1, 487, 100, 25};
  p.each([&](int u, int v, float, float y) {
    Rgb c = mix({30, 35, 43}, {56, 66, 80}, y / 25.0f);
    if (v == 0) c = INK_DARK;
    if (v == 24) c = GROOVE_LIGHT;
    p.over(u, v, c, 1.0f);
  });
}

// Tab strip, 100 x 26: the rail the tabs stand on (tabs reach down to row 15).
void tab_strip(Atlas& a) {
  const Piece p{a, 102, 487, 100, 25};
  for (int u = 0; u < 100; u++) {
    p.over(u, 14, GROOVE_LIGHT, 1.0f);
    p.over(u, 15, GROOVE_DARK, 1.0f);
    for (int v = 4; v < 14; v++) p.over(u, v, BLACK, 0.12f * (v - 3) / 10.0f);
  }
}

// Push button, 52 x 26, drawn 20 texels high; pressed, darker and sunk.
void push_button(Atlas& a, int t0, bool pressed) {
  const Piece p{a, 304, t0, 52, 26};
  if (!pressed)
    draw_box(p, Box{0, 3, 52, 23, 4, INK_DARK, METAL_TOP, METAL_BOT, {150, 166, 188}, 0.8f, {40, 46, 56}, 0.6f});
  else
    draw_box(p, Box{0, 3, 52, 23, 4, INK_DARK, {46, 54, 66}, {62, 72, 88}, {20, 24, 30}, 0.9f, GROOVE_LIGHT, 0.4f});
}

// Progress bar, 28 x 16: the trough, and the fill drawn over it.
void progress(Atlas& a) {
  draw_box(Piece{a, 112, 161, 28, 16}, Box{0, 2, 28, 14, 3, INK_DARK, WELL, WELL, BLACK, 0.0f, GROOVE_LIGHT, 0.5f});
  draw_box(Piece{a, 83, 161, 28, 16},
           Box{1, 3, 27, 13, 2, {24, 60, 120}, {130, 190, 255}, {40, 110, 210}, {190, 225, 255}, 0.7f});
}

// Slider trough, 65 x 24: a groove in rows 12 to 19 from column 4 to 61,
// where the fill (rows 13 to 18) lies.
void slider_trough(Atlas& a) {
  draw_box(Piece{a, 240, 242, 65, 24}, Box{4, 12, 61, 20, 3, INK_DARK, WELL, WELL, BLACK, 0.0f, GROOVE_LIGHT, 0.6f});
}
// Slider fill, 16 x 16, light grey so that the caller's colour tints it;
// rows 4 to 9 fill the groove.
void slider_fill(Atlas& a) {
  const Piece p{a, 289, 219, 16, 16};
  p.each([&](int u, int v, float x, float y) {
    const float c = cover(rrect(x, y, 0, 4, 16, 10, 2));
    if (c > 0) p.over(u, v, mix({170, 170, 170}, {255, 255, 255}, (y - 4.0f) / 6.0f), c);
  });
}
// Entry and number box, 51 x 26: a sunken well from row 6 to 20 (the text's
// baseline lies on row 10); the digit arrows sit over its top and bottom.
void entry_box(Atlas& a) {
  const Piece p{a, 262, 133, 51, 26};
  draw_box(p, Box{0, 6, 51, 21, 3, GROOVE_LIGHT, WELL, WELL});
  draw_box(p, Box{0, 7, 51, 21, 3, INK_DARK, {12, 14, 19}, {20, 24, 30}});
}
// Choice list box, 68 x 26 (its top row wraps, left clear): a raised box
// from row 3 to 20 with a drop arrow in its right end.
void choice_box(Atlas& a) {
  const Piece p{a, 357, 487, 68, 25};
  draw_box(p, Box{0, 3, 68, 21, 4, INK_DARK, {74, 86, 104}, {50, 58, 72}, {120, 136, 158}, 0.7f});
  for (int v = 5; v < 19; v++) {
    p.over(46, v, GROOVE_DARK, 0.8f);
    p.over(47, v, GROOVE_LIGHT, 0.6f);
  }
  draw_poly(p, {{52.0f, 14.5f}, {56.5f, 9.0f}, {61.0f, 14.5f}}, PALE);
}
// The spare strip, 100 x 56, a large raised plate (its bottom row is the
// picture's bottom row, which the wrapped rows of the choice box read: clear).
void spare_strip(Atlas& a) {
  draw_box(Piece{a, 339, 0, 100, 56}, Box{1, 2, 99, 55, 6, INK_DARK, {70, 82, 100}, {48, 56, 68}, EDGE_LIGHT, 0.7f});
}

// ---------------------------------------------------------------------------
// Small controls
// ---------------------------------------------------------------------------

// Vertical track of the lists' scroll bars, 20 x 40, sliced up and down.
void vertical_track(Atlas& a) {
  draw_box(Piece{a, 102, 248, 20, 40}, Box{4, 0, 16, 40, 5, INK_DARK, WELL, WELL});
}

// A small raised button with a symbol, used by the scroll bar ends.
void small_button(const Piece& p, float x0, float y0, float x1, float y1) {
  draw_box(p, Box{x0, y0, x1, y1, 3, INK_DARK, {150, 160, 176}, {104, 114, 130}, {210, 218, 230}, 0.8f});
}

void scroll_bar_parts(Atlas& a) {
  // Up arrow, 18 x 22, drawn centred 8 above the top of the list.
  const Piece up{a, 83, 266, 18, 22};
  small_button(up, 1, 4, 17, 19);
  draw_poly(up, {{4.5f, 9.0f}, {13.5f, 9.0f}, {9.0f, 14.5f}}, {34, 40, 50});
  // Thumb, 18 x 26, with three grip lines.
  const Piece th{a, 83, 239, 18, 26};
  small_button(th, 1, 2, 17, 24);
  for (int v : {9, 12, 15})
    for (int u = 5; u < 13; u++) {
      th.over(u, v, {70, 78, 92}, 1.0f);
      th.over(u, v + 1, {200, 208, 220}, 0.8f);
    }
  // Down arrow, 18 x 22, drawn centred 10 below the bottom of the list.
  const Piece dn{a, 83, 216, 18, 22};
  small_button(dn, 1, 3, 17, 18);
  draw_poly(dn, {{9.0f, 7.5f}, {13.5f, 13.0f}, {4.5f, 13.0f}}, {34, 40, 50});
}

// Horizontal slider knob, 20 x 22, centred 2 above the trough's centre.
void slider_knob(Atlas& a) {
  const Piece p{a, 262, 267, 20, 22};
  draw_shadow(p, 4, 0, 17, 19, 3, 2, 0.4f);
  draw_box(p, Box{3, 1, 17, 21, 3, INK_DARK, {190, 198, 212}, {124, 134, 150}, {240, 244, 250}, 0.8f});
  for (int v = 5; v < 17; v++) {
    p.over(9, v, {80, 88, 102}, 1.0f);
    p.over(10, v, {236, 240, 246}, 0.8f);
  }
}

// Check box and its tick, radio box and its mark: 18 x 18 cells centred on
// texels (148, 187), (148, 206), (92, 132) and (92, 151).
void check_and_radio(Atlas& a) {
  const Piece box{a, 139, 178, 18, 18};
  draw_box(box, Box{2, 2, 16, 16, 2, GROOVE_LIGHT, WELL, WELL});
  draw_box(box, Box{2, 3, 16, 16, 2, INK_DARK, {12, 14, 19}, {22, 26, 33}});
  const Piece tick{a, 139, 197, 18, 18};
  // A check mark two texels thick, outlined dark for any background.
  const std::vector<std::pair<float, float>> stroke1 = {{4.0f, 9.5f}, {7.5f, 5.0f}, {8.5f, 7.5f}, {5.5f, 11.5f}};
  const std::vector<std::pair<float, float>> stroke2 = {{7.5f, 5.0f}, {14.5f, 13.0f}, {13.0f, 14.5f}, {6.8f, 7.8f}};
  draw_poly(tick, stroke1, GREEN);
  draw_poly(tick, stroke2, GREEN);

  const Piece rbox{a, 83, 123, 18, 18};
  rbox.each([&](int u, int v, float x, float y) {
    const float d = circle(x, y, 9, 9, 7);
    const float c = cover(d);
    if (c <= 0) return;
    Rgb col = d > -1.0f ? INK_DARK : WELL;
    if (d > -1.0f && y < 8.0f) col = mix(col, GROOVE_LIGHT, 0.7f);
    rbox.over(u, v, col, c);
  });
  const Piece mark{a, 83, 142, 18, 18};
  mark.each([&](int u, int v, float x, float y) {
    const float c = cover(circle(x, y, 9, 9, 3.2f));
    if (c > 0) mark.over(u, v, GREEN, c);
  });
}

// Menu elements, 9 x 9 cells centred on texels (109, 206), (109, 187) and
// (167, 187): a 7 x 7 drawing with a clear texel round it, so a cell taken
// half a texel either way shows all of it.
void menu_elements(Atlas& a) {
  for (bool ticked : {true, false}) {
    const Piece p{a, 105, ticked ? 203 : 184, 7, 7};
    for (int u = 0; u < 7; u++)
      for (int v = 0; v < 7; v++) {
        const bool edge = u == 0 || v == 0 || u == 6 || v == 6;
        p.over(u, v, edge ? PALE : WELL, 1.0f);
      }
    if (ticked)
      draw_art(p, 1, 5, {"....#", "...##", "#.##.", "###..", ".#..."}, {{'#', GREEN, 1.0f}});
  }
  const Piece arrow{a, 164, 184, 7, 7};
  draw_art(arrow, 2, 6, {"#..", "##.", "###", "###", "###", "##.", "#.."}, {{'#', PALE, 1.0f}});
}

// Close boxes, 18 x 18, normal and pressed.
void close_boxes(Atlas& a) {
  for (bool pressed : {false, true}) {
    const Piece p{a, 120, pressed ? 197 : 178, 18, 18};
    if (!pressed) draw_box(p, Box{1, 1, 17, 17, 4, INK_DARK, {196, 84, 72}, {140, 44, 38}, {240, 150, 140}, 0.7f});
    else draw_box(p, Box{1, 1, 17, 17, 4, INK_DARK, {110, 36, 32}, {140, 48, 42}, {60, 16, 14}, 0.8f});
    const float o = pressed ? 0.5f : 0.0f;
    p.each([&](int u, int v, float x, float y) {
      const float dx = x - 9.0f - o, dy = y - 9.0f + o;
      const float d1 = fabsf(dx - dy) / 1.41421f, d2 = fabsf(dx + dy) / 1.41421f;
      if (fabsf(dx) > 4.0f || fabsf(dy) > 4.0f) return;
      const float c = cover(std::min(d1, d2) - 0.9f);
      if (c > 0) p.over(u, v, {250, 236, 232}, c);
    });
  }
}

// The digit arrows of number fields, 14 x 18: the down arrow's cell is
// centred 10 below the field's baseline, the up arrow's 18 above it; each
// triangle sits just outside the field.
void digit_arrows(Atlas& a) {
  const Piece dn{a, 83, 178, 14, 18};
  draw_poly(dn, {{7.0f, 11.5f}, {11.0f, 15.5f}, {3.0f, 15.5f}}, PALE);
  const Piece up{a, 83, 197, 14, 18};
  draw_poly(up, {{3.0f, 2.5f}, {11.0f, 2.5f}, {7.0f, 6.5f}}, PALE);
}

// Tabs, 98 x 26: the chosen one lighter and joined to the rail.
void tabs(Atlas& a) {
  for (bool chosen : {true, false}) {
    const Piece p{a, 204, chosen ? 486 : 459, 98, 26};
    const Rgb   top = chosen ? Rgb{76, 90, 112} : Rgb{46, 54, 66};
    const Rgb   bot = chosen ? Rgb{54, 64, 80} : Rgb{36, 42, 52};
    p.each([&](int u, int v, float x, float y) {
      // Rounded at the top only: the box runs below the cell.
      const float d = rrect(x, y, 1, -6, 97, 24, 5);
      const float c = cover(d);
      if (c <= 0) return;
      Rgb col = d > -1.0f ? INK_DARK : mix(bot, top, y / 24.0f);
      if (d <= -1.0f && y > 22.0f) col = mix(col, {140, 156, 180}, chosen ? 0.8f : 0.4f);
      p.over(u, v, col, c);
    });
    if (!chosen)
      for (int u = 0; u < 98; u++) p.over(u, 0, GROOVE_DARK, 1.0f);
  }
}

// Map control: the compass disc (56 x 56) and the zoom buttons (30 x 18).
void map_controls(Atlas& a) {
  const Piece p{a, 178, 161, 56, 56};
  p.each([&](int u, int v, float x, float y) {
    const float d = circle(x, y, 28, 28, 27);
    const float c = cover(d);
    if (c <= 0) return;
    Rgb col = d > -1.5f ? INK_DARK : mix({26, 32, 40}, {46, 56, 70}, y / 56.0f);
    if (d <= -1.5f && d > -2.5f) col = EDGE_LIGHT;
    p.over(u, v, col, c);
  });
  // Ticks every 45 degrees and a four-point star, north bright.
  for (int k = 0; k < 8; k++) {
    const float ang = k * 3.14159265f / 4.0f;
    const float sx = sinf(ang), cy = cosf(ang);
    for (float r = 21.0f; r < 24.5f; r += 0.25f) p.over((int)(28 + r * sx), (int)(28 + r * cy), PALE, 0.9f);
  }
  draw_poly(p, {{28.0f, 46.0f}, {25.0f, 28.0f}, {31.0f, 28.0f}}, {240, 110, 90});
  draw_poly(p, {{25.0f, 28.0f}, {28.0f, 10.0f}, {31.0f, 28.0f}}, PALE);
  draw_poly(p, {{10.0f, 28.0f}, {28.0f, 25.0f}, {28.0f, 31.0f}}, PALE, 0.8f);
  draw_poly(p, {{28.0f, 25.0f}, {46.0f, 28.0f}, {28.0f, 31.0f}}, PALE, 0.8f);
  for (bool plus : {false, true}) {
    const Piece b{a, plus ? 241 : 210, 106, 30, 18};
    draw_box(b, Box{1, 1, 29, 17, 4, INK_DARK, METAL_TOP, METAL_BOT, {150, 166, 188}, 0.8f});
    for (int u = 10; u < 20; u++) {
      b.over(u, 8, PALE, 1.0f);
      b.over(u, 9, PALE, 1.0f);
    }
    if (plus)
      for (int v = 4; v < 14; v++) {
        b.over(14, v, PALE, 1.0f);
        b.over(15, v, PALE, 1.0f);
      }
  }
}

// The folder button of file fields, 26 x 26.
void folder_button(Atlas& a) {
  const Piece p{a, 208, 133, 26, 26};
  draw_box(p, Box{1, 3, 25, 23, 4, INK_DARK, METAL_TOP, METAL_BOT, {150, 166, 188}, 0.8f});
  draw_art(p, 5, 18,
           {"####......", "#oo#######", "#oooooooo#", "#oooooooo#", "#oooooooo#", "#oooooooo#", "#oooooooo#",
            "##########"},
           {{'#', {60, 44, 12}, 1.0f}, {'o', {246, 200, 92}, 1.0f}});
}

// File icons, 12 x 12 at row 57, by file kind: folder, aircraft, airfoil,
// scenery tile, weapon, situation, replay, flight plan, object.
void file_icons(Atlas& a) {
  const int                                columns[9] = {34, 48, 62, 76, 90, 104, 118, 132, 146};
  const std::vector<std::vector<const char*>> art    = {
      {"............", "####........", "#oo#........", "#ooo#######.", "#ooooooooo#.", "#ooooooooo#.",
          "#ooooooooo#.", "#ooooooooo#.", "#ooooooooo#.", "###########.", "............", "............"},
      {".....##.....", ".....##.....", ".....##.....", "....####....", "..########..", "############",
          ".....##.....", ".....##.....", ".....##.....", "....####....", "...######...", "............"},
      {"............", "............", "....#####...", "..##ooooo##.", ".#ooooooooo#", "#ooooooooo##",
          ".##########.", "............", "............", "............", "............", "............"},
      {"############", "#oo#oo#oo#o#", "#oo#oo#oo#o#", "############", "#oo#oo#oo#o#", "#oo#oo#oo#o#",
          "############", "#oo#oo#oo#o#", "#oo#oo#oo#o#", "############", "............", "............"},
      {"............", "............", "##..........", ".######.....", ".#oooooo###.", ".#oooooooooo",
          ".#oooooo###.", ".######.....", "##..........", "............", "............", "............"},
      {"..#######...", "..#ooooo##..", "..#ooooo#o#.", "..#ooooo####", "..#o###ooo#.", "..#ooooooo#.",
          "..#o####oo#.", "..#ooooooo#.", "..#o###ooo#.", "..#ooooooo#.", "..#########.", "............"},
      {"............", "############", "#.#.#.#.#.##", "############", "#ooo#ooooo##", "#ooo##oooo##",
          "#ooo###ooo##", "#ooo##oooo##", "#ooo#ooooo##", "############", "#.#.#.#.#.##", "############"},
      {"..........#.", ".........###", "........#.#.", ".......#....", "......#.....", ".....#......",
          "....#.......", "...#........", "..#.........", ".###........", "..#.........", "............"},
      {"............", "....####....", "..##oooo##..", "#ooooooooo#.", "#o##oooo##o#", "#ooo####ooo#",
          "#ooooo#oooo#", "#ooooo#oooo#", "#ooooo#oooo#", ".##ooo#oo##.", "...###o##...", "......#....."},
  };
  const std::vector<Key> keys = {{'#', PALE, 1.0f}, {'o', {98, 112, 134}, 1.0f}};
  std::vector<Key>       folder_keys = {{'#', {70, 52, 14}, 1.0f}, {'o', {246, 200, 92}, 1.0f}};
  for (int i = 0; i < 9; i++) {
    const Piece p{a, columns[i], 57, 12, 12};
    draw_art(p, 0, 11, art[(size_t)i], i == 0 ? folder_keys : keys);
  }
}

// ---------------------------------------------------------------------------
// Cursors: 32 x 32 cells from (200, 293), the first 30 x 30 of each drawn
// centred on the pointer, so the pointer's spot is texel (15, 15) of a cell.
// White with a black outline, to show on anything.
// ---------------------------------------------------------------------------

// A shape given by a distance function, filled white and outlined black.
void cursor_shape(const Piece& p, const std::function<float(float, float)>& dist) {
  p.each([&](int u, int v, float x, float y) {
    float in = 0, rim = 0;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
        const float d = dist(u + (i + 0.5f) / 3, v + (j + 0.5f) / 3);
        in += d <= 0.0f;
        rim += d <= 1.4f;
      }
    (void)x, (void)y;
    if (rim > 0) p.over(u, v, BLACK, rim / 9.0f);
    if (in > 0) p.over(u, v, WHITE, in / 9.0f);
  });
}

// Distance to a straight arrow from (x0, y0) to its tip (x1, y1).
float arrow_dist(float x, float y, float x0, float y0, float x1, float y1, float shaft, float head) {
  const float len = hypotf(x1 - x0, y1 - y0);
  const float dx = (x1 - x0) / len, dy = (y1 - y0) / len;
  const float along = (x - x0) * dx + (y - y0) * dy, across = -(x - x0) * dy + (y - y0) * dx;
  const float head_len = head * 1.1f;
  float       d;
  // Shaft.
  d = std::max(fabsf(across) - shaft, std::max(-along, along - (len - head_len)));
  // Head: a triangle of half width 'head' ending at the tip.
  const float t  = len - along;  // distance back from the tip
  const float hd = std::max(std::max(-t, t - head_len), fabsf(across) - head * t / head_len);
  return std::min(d, hd);
}

// Distance to an arc arrow round the centre: radius r, from angle a0 to a1
// (degrees, clockwise from the top), its head at a1.
float arc_arrow_dist(float x, float y, float r, float a0, float a1, float width) {
  const float cx = 15.0f, cy = 15.0f;
  const float px = x - cx, py = y - cy;
  float       ang = atan2f(px, py) * 180.0f / 3.14159265f;  // clockwise from the top
  const float lo = std::min(a0, a1), hi = std::max(a0, a1);
  while (ang < lo - 180) ang += 360;
  while (ang > lo + 180) ang -= 360;
  float d = fabsf(hypotf(px, py) - r) - width;
  if (ang < lo || ang > hi) d = std::max(d, 2.0f * std::min(fabsf(ang - lo), fabsf(ang - hi)) * r / 57.3f);
  // The head: a triangle pointing along the arc at a1.
  const float rad = a1 * 3.14159265f / 180.0f;
  const float dir = a1 > a0 ? 1.0f : -1.0f;
  const float hx = cx + r * sinf(rad), hy = cy + r * cosf(rad);
  const float tx = dir * cosf(rad), ty = -dir * sinf(rad);  // tangent
  const float tipx = hx + tx * 5.0f, tipy = hy + ty * 5.0f;
  const float head = arrow_dist(x, y, hx - tx * 1.0f, hy - ty * 1.0f, tipx, tipy, 0.0f, 4.0f);
  return std::min(d, head);
}

void cursors(Atlas& a) {
  auto cell = [&](int c, int r) { return Piece{a, 200 + 32 * c, 293 + 32 * r, 30, 30}; };
  // Knob arrows: small (cells 0 and 1 of row 1) and large (of row 0),
  // lowering anticlockwise, raising clockwise.
  cursor_shape(cell(0, 1), [](float x, float y) { return arc_arrow_dist(x, y, 6.0f, 80.0f, -80.0f, 1.2f); });
  cursor_shape(cell(1, 1), [](float x, float y) { return arc_arrow_dist(x, y, 6.0f, -80.0f, 80.0f, 1.2f); });
  cursor_shape(cell(0, 0), [](float x, float y) { return arc_arrow_dist(x, y, 9.5f, 100.0f, -100.0f, 1.4f); });
  cursor_shape(cell(1, 0), [](float x, float y) { return arc_arrow_dist(x, y, 9.5f, -100.0f, 100.0f, 1.4f); });
  // Split buttons: down and up (row 1), left and right (row 0).
  cursor_shape(cell(2, 1), [](float x, float y) { return arrow_dist(x, y, 15, 23, 15, 6, 1.4f, 5.0f); });
  cursor_shape(cell(3, 1), [](float x, float y) { return arrow_dist(x, y, 15, 7, 15, 24, 1.4f, 5.0f); });
  cursor_shape(cell(2, 0), [](float x, float y) { return arrow_dist(x, y, 23, 15, 6, 15, 1.4f, 5.0f); });
  cursor_shape(cell(3, 0), [](float x, float y) { return arrow_dist(x, y, 7, 15, 24, 15, 1.4f, 5.0f); });

  const std::vector<Key> hand_keys = {{'X', BLACK, 1.0f}, {'o', WHITE, 1.0f}};
  // Push button: a pointing hand with the spot near its fingertip; pressed,
  // the finger bent down.
  const std::vector<const char*> pointing = {
      "......XX.........", ".....XooX........", ".....XooX........", ".....XooX........", ".....XooXXX......",
      ".....XooXooXXX...", ".....XooXooXooXX.", ".XX..XooXooXooXoX", "XooX.XooooooooXoX", "XoooXXoooooooooX.",
      ".XooXooooooooooX.", ".XoooooooooooooX.", "..XooooooooooooX.", "..XoooooooooooX..", "...XooooooooooX..",
      "...XoooooooooX...", "....XooooooooX...", "....XXXXXXXXXX..."};
  draw_art(cell(4, 1), 9, 18, pointing, hand_keys);
  std::vector<const char*> pressed(pointing.begin() + 3, pointing.end());
  pressed[0] = ".....XX..........";
  draw_art(cell(5, 1), 9, 15, pressed, hand_keys);
  // Lever: an open hand, and the closed hand that holds it, centred.
  draw_art(cell(4, 0), 7, 23,
           {".....XX.XX.XX....", "....XooXooXooX...", "....XooXooXooX.X.", "....XooXooXooXXoX", "....XooXooXooXooX",
            "....XooXooXooXooX", ".XX.XooXooXooXooX", "XooXXooooooooXooX", "XoooXoooooooooooX", ".XooXoooooooooooX",
            ".XoooooooooooooX.", "..XooooooooooooX.", "..XoooooooooooX..", "...XooooooooooX..", "...XoooooooooX...",
            "....XooooooooX...", "....XooooooooX...", "....XXXXXXXXXX..."},
           hand_keys);
  draw_art(cell(5, 0), 7, 21,
           {".....XX.XX.XX....", "....XooXooXooXX..", "..XXXooXooXooXoX.", ".XooXooooooooXoX.", ".XoooXoooooooooX.",
            "..XooooooooooooX.", "..XoooooooooooX..", "...XooooooooooX..", "...XoooooooooX...", "....XooooooooX...",
            "....XooooooooX...", "....XXXXXXXXXX..."},
           hand_keys);
}

// ---------------------------------------------------------------------------
// Palette swatches: entry and sample texel (column, row from the bottom).
// Each is a 6 x 6 block around its texel.
// ---------------------------------------------------------------------------
struct Swatch {
  int entry, col, row;
  Rgb c;
};
const Swatch SWATCHES[] = {
    {29, 319, 155, DESKTOP},    {30, 319, 147, GROOVE_DARK}, {31, 319, 139, HILITE},   {32, 319, 131, GROOVE_LIGHT},
    {33, 319, 123, MENU_TEXT},  {35, 319, 115, TITLE_TEXT},  {36, 319, 107, TAB_ON},   {37, 319, 99, TAB_OFF},
    {38, 319, 91, LABEL},       {39, 319, 83, FIELD_TEXT},   {40, 319, 75, SPARE_40},  {41, 319, 67, HELP_TEXT},
    {42, 395, 115, SPARE_42},
};

void swatches(Atlas& a) {
  for (const Swatch& s : SWATCHES)
    for (int t = s.row - 2; t <= s.row + 3; t++)
      for (int c = s.col - 2; c <= s.col + 3; c++) a.at(c, t) = {(uint8_t)s.c.r, (uint8_t)s.c.g, (uint8_t)s.c.b, 255};
}

// ---------------------------------------------------------------------------
// The whole picture
// ---------------------------------------------------------------------------
// ---------------------------------------------------------------------------
// Map symbols: white shapes the map tints with each symbol's colour, at the
// rectangles the map cuts them from (s from s1 to s2, t from t1 to t2, the
// far edges outside). None may touch a texel another piece has drawn.
// ---------------------------------------------------------------------------
struct SymbolRect {
  const char* name;
  int         s1, s2, t1, t2;
};
constexpr SymbolRect MAP_SYMBOLS[] = {
    {"airport", 378, 392, 238, 254},  {"NDB", 378, 392, 256, 272},      {"VOR", 378, 392, 274, 290},
    {"VOR rose", 306, 377, 219, 290}, {"glide slope", 396, 410, 238, 254}, {"marker", 396, 410, 256, 272},
    {"fix", 378, 392, 220, 236},      {"DME", 450, 464, 274, 290},      {"navaid 14", 405, 413, 282, 290},
    {"navaid 15", 414, 430, 255, 272}, {"ship 0", 467, 482, 238, 289},   {"ship 1", 485, 500, 238, 289},
    {"ship 2", 450, 464, 256, 272},   {"ship 3", 450, 464, 238, 254},
};

// The first texel of a symbol's rectangle another piece has drawn, or false.
bool symbol_rect_taken(Atlas& a, const SymbolRect& r, int* s, int* t) {
  for (int v = r.t1; v < r.t2; v++)
    for (int u = r.s1; u < r.s2; u++)
      if (a.at(u, v).a != 0) {
        *s = u, *t = v;
        return true;
      }
  return false;
}

// Paints shape(x, y) -> signed distance (negative inside) in white over the
// rectangle, x and y from its centre.
void draw_symbol(Atlas& a, const SymbolRect& r, const std::function<float(float, float)>& shape) {
  const Piece p{a, r.s1, r.t1, r.s2 - r.s1, r.t2 - r.t1};
  const float cx = (r.s2 - r.s1) * 0.5f, cy = (r.t2 - r.t1) * 0.5f;
  p.each([&](int u, int v, float x, float y) { p.over(u, v, WHITE, cover(shape(x - cx, y - cy))); });
}

float ring(float x, float y, float r, float w) { return fabsf(hypotf(x, y) - r) - w * 0.5f; }
float box(float x, float y, float hx, float hy) { return std::max(fabsf(x) - hx, fabsf(y) - hy); }
float segment(float x, float y, float ax, float ay, float bx, float by, float w) {
  const float dx = bx - ax, dy = by - ay;
  const float t  = clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
  return hypotf(x - ax - t * dx, y - ay - t * dy) - w * 0.5f;
}

bool map_symbols(Atlas& a) {
  for (const SymbolRect& r : MAP_SYMBOLS) {
    int s, t;
    if (symbol_rect_taken(a, r, &s, &t)) {
      fprintf(stderr, "gen_interface_images: map symbol %s overlaps a drawn texel at (%d, %d)\n", r.name, s, t);
      return false;
    }
  }
  const SymbolRect* R = MAP_SYMBOLS;
  // Airport: a ring with a runway through it.
  draw_symbol(a, R[0], [](float x, float y) {
    return std::min(ring(x, y, 5.5f, 1.6f), box(x, y, 1.0f, 7.5f));
  });
  // NDB: a dot in a ring of dots.
  draw_symbol(a, R[1], [](float x, float y) {
    const float ang = atan2f(y, x), k = roundf(ang / (3.14159265f / 6.0f)) * (3.14159265f / 6.0f);
    return std::min(hypotf(x, y) - 2.0f, hypotf(x - 5.5f * cosf(k), y - 5.5f * sinf(k)) - 0.9f);
  });
  // VOR: a hexagon outline with a centre dot.
  draw_symbol(a, R[2], [](float x, float y) {
    float hex = 0.0f;
    for (int k = 0; k < 6; k++) {
      const float ang = k * 3.14159265f / 3.0f;
      hex = std::max(hex, x * cosf(ang) + y * sinf(ang));
    }
    return std::min(fabsf(hex - 5.5f) - 0.8f, hypotf(x, y) - 1.3f);
  });
  // VOR rose: a ring, ticks every 10 degrees (every 30 longer), a north arrow.
  draw_symbol(a, R[3], [](float x, float y) {
    const float r = hypotf(x, y), ang = atan2f(x, y) * 57.2957795f;
    const float deg = ang < 0 ? ang + 360.0f : ang;
    const float near10 = fabsf(deg - roundf(deg / 10.0f) * 10.0f) * r * 0.01745f;
    const bool  long_tick = fabsf(deg - roundf(deg / 30.0f) * 30.0f) < 5.0f;
    const float tick = std::max(near10 - 0.5f, long_tick ? fabsf(r - 30.0f) - 4.0f : fabsf(r - 32.0f) - 2.0f);
    const float arrow = segment(x, y, 0.0f, 26.0f, 0.0f, 35.0f, 1.2f);
    return std::min({ring(x, y, 34.5f, 1.2f), tick, arrow, hypotf(x, y) - 1.5f});
  });
  // Glide slope: a chevron pointing down.
  draw_symbol(a, R[4], [](float x, float y) {
    return std::min(segment(x, y, -6.0f, 5.0f, 0.0f, -5.0f, 1.6f), segment(x, y, 6.0f, 5.0f, 0.0f, -5.0f, 1.6f));
  });
  // Marker: a lens across the course.
  draw_symbol(a, R[5], [](float x, float y) {
    return fabsf(hypotf(x / 6.5f, y / 3.5f) - 1.0f) * 3.5f - 0.8f;
  });
  // Fix: a triangle outline.
  draw_symbol(a, R[6], [](float x, float y) {
    return std::min({segment(x, y, -5.5f, -4.5f, 5.5f, -4.5f, 1.4f), segment(x, y, 5.5f, -4.5f, 0.0f, 5.5f, 1.4f),
                     segment(x, y, 0.0f, 5.5f, -5.5f, -4.5f, 1.4f)});
  });
  // DME: a square outline with a centre dot.
  draw_symbol(a, R[7], [](float x, float y) {
    return std::min(fabsf(box(x, y, 5.5f, 5.5f)) - 0.7f, hypotf(x, y) - 1.3f);
  });
  // Navaid 14: a small diamond.
  draw_symbol(a, R[8], [](float x, float y) { return fabsf(x) + fabsf(y) - 3.5f; });
  // Navaid 15: a double ring.
  draw_symbol(a, R[9], [](float x, float y) { return std::min(ring(x, y, 6.5f, 1.2f), ring(x, y, 3.5f, 1.2f)); });
  // Ships 0 and 1: long hulls, bow up, ship 1 with a flat deck line.
  for (int k : {10, 11})
    draw_symbol(a, R[k], [k](float x, float y) {
      const float half = 6.5f * clamp01((20.0f - y) / 8.0f) + 0.01f;  // the bow narrows
      const float hull = std::max(fabsf(x) - std::min(half, 6.5f), fabsf(y) - 24.5f);
      return k == 11 ? std::max(hull, -std::min(fabsf(x - 3.5f) - 0.6f, 99.0f)) : hull;
    });
  // Ships 2 and 3: a platform and a small boat.
  draw_symbol(a, R[12], [](float x, float y) { return std::min(fabsf(box(x, y, 6.0f, 6.0f)) - 0.9f, box(x, y, 2.0f, 2.0f)); });
  draw_symbol(a, R[13], [](float x, float y) {
    return std::max(fabsf(x) - 3.5f * clamp01((7.5f - y) / 4.0f) - 0.01f, fabsf(y) - 7.5f);
  });
  return true;
}

Atlas draw_interface() {
  Atlas a;
  draw_sheet(a, 0, true);     // font 100
  draw_sheet(a, 168, false);  // fonts 101 and 102

  screen_frame(a, 1, 358, {78, 96, 124}, {48, 60, 80});    // 11: with close boxes
  screen_frame(a, 102, 358, {70, 80, 96}, {46, 54, 66});   // 12: without
  panel_frame(a, 203, 358, {54, 64, 78}, {44, 52, 64});    // 13: sub-panel
  help_frame(a, 304, 358);                                 // 14: help box
  panel_frame(a, 405, 358, {48, 82, 126}, {34, 58, 92});   // 15: sub-panel, bright title
  list_frame(a, 1, 289);                                   // 16: list box
  dropdown_frame(a, 70, 315, 42, 3, 11, 36, 42);           // 17: drop-down menu
  dropdown_frame(a, 440, 12, 44, 4, 7, 40, 44);            // 18: small panel

  menu_bar(a);
  tab_strip(a);
  push_button(a, 486, false);
  push_button(a, 459, true);
  progress(a);
  slider_trough(a);
  slider_fill(a);
  entry_box(a);
  choice_box(a);
  spare_strip(a);

  vertical_track(a);
  scroll_bar_parts(a);
  slider_knob(a);
  check_and_radio(a);
  menu_elements(a);
  close_boxes(a);
  digit_arrows(a);
  tabs(a);
  map_controls(a);
  folder_button(a);
  file_icons(a);
  cursors(a);
  swatches(a);

  // The legacy panel's accented letters, and its font 101: the mono-spaced
  // glyphs again in cells 6 texels wide, over the unused corners of two
  // frames (no screen draws those frames' pieces there).
  draw_accented(a);
  a.clear(381, 0, 21 * 6, 5 * 11);
  draw_sheet(a, 381, false, 6);

  // The wrapped top rows of the menu bar, the tab strip and the choice box
  // read the picture's bottom row there: keep it clear.
  a.clear(1, 0, 202, 1);
  a.clear(357, 0, 69, 1);
  if (!map_symbols(a)) a.px.clear();
  return a;
}

// Writes the picture top row first, 8-bit RGBA, gamma 1/2.2 (the loader then
// keeps the bytes: it corrects from the file's gamma to a screen of 2.2), and
// no time stamp, so the file is the same at every build.
bool write_png(const std::string& path, const Atlas& a) {
  return png_out_rows(path, SIDE, SIDE, 4, 1.0 / 2.2, 9,
                      [&](int y) { return (const uint8_t*)&a.px[(size_t)(SIDE - 1 - y) * SIDE]; });
}

// The glyph art must fit its advance: mono glyphs 5 columns, proportional
// ones their width less one; every row of a glyph equally long.
bool check_glyphs() {
  bool        ok    = true;
  const char* order = interface_glyph_order();
  for (int g = 0; order[g]; g++) {
    for (bool prop : {false, true}) {
      const char* art = prop ? prop_art(order[g]) : mono_art(order[g]);
      if (!art) {
        fprintf(stderr, "gen_interface_images: no %s glyph for '%c'\n", prop ? "proportional" : "mono", order[g]);
        ok = false;
        continue;
      }
      int rows = 1, width = -1, cur = 0, ink = 0;
      for (const char* q = art;; q++) {
        if (*q == '/' || !*q) {
          if (width >= 0 && cur != width) ok = false;
          width = cur;
          cur   = 0;
          if (!*q) break;
          rows++;
        } else {
          if (*q == '#') ink = std::max(ink, cur + 1);
          cur++;
        }
      }
      const int limit = prop ? interface_char_width(order[g]) - 1 : 5;
      if ((rows != 7 && rows != 9) || ink > limit || width > 8) {
        fprintf(stderr, "gen_interface_images: glyph '%c' (%s) has %d rows, ink %d columns, limit %d\n", order[g],
                prop ? "proportional" : "mono", rows, ink, limit);
        ok = false;
      }
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: gen_interface_images <bitmaps folder>\n");
    return 2;
  }
  if (!check_glyphs()) return 1;
  const std::string path = std::string(argv[1]) + "/interface.png";
  const Atlas atlas = draw_interface();
  if (atlas.px.empty()) return 1;
  if (!write_png(path, atlas)) {
    fprintf(stderr, "gen_interface_images: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
