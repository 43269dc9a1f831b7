// moving_map.cpp -- the art of the moving map: the option buttons, the six
// map screens (bezel, backgrounds, roses, the sheet of needles, symbols and
// glyphs, the fixed frame), the weather radar and the knobs beside the map;
// and the map files' centre pairs.
// Runs: at build time, inside tools/gen_panel_content, with the moving_map row on.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "avionics/p_map.h"
#include "panel_art.h"

// The option buttons (218), the six map screens (219-224) and the weather
// radar (226). Each map screen: a base image (bezel, the black screen, its
// name), the background strip of layer 0 ("-1.png": map look, HSI look,
// north-up; drawn over the symbols, so clear but for its marks), the rose
// of layer 1 ("-2.png": map look, HSI look), the 512 x 512 sheet of layer 2
// ("-3.png": needles and marks in frames 0-12 and 14-26 of 36, the symbol
// cells from texel (392, 144), the label glyphs turned a quarter where
// MAP_label_glyphs places them (s 456; s 496 on the multi-function
// display), the readout digits at s 458 + 12i, t 226 + 6v) and the fixed frame of
// layer 3 ("-4.png": four frames drawn on the aircraft's place). The map
// moves its origin by a fixed number of panel pixels per screen (12, 7,
// -5, 47, -27, -7): the art places each screen for the airliner's slot
// scale (map_art_scale), so that the screen sits on its bezel there.

namespace {

// The airliner's map slot's scale (panel_layout.txt), 0.6 when none is placed.
float map_art_scale() {
  for (const LayoutRow& r : layout_rows())
    if (r.type == 222) return r.scale;
  return 0.6f;
}

struct MapScreenArt {
  int         type;
  float       shift_px;  // the map's own origin shift, panel pixels
  int         sw, sh;    // the screen (layer 0's frame), instrument units
  const char* name;
};
// Small screens 72 units high, tall ones 96; the airliner's 222 is 150 x 100
// (90 x 60 panel pixels at its slot's scale; it was 108 x 58, 65 x 35, too
// small to read), its bezel (the screen 78 units above the slot centre)
// filling the panel's lowest line, under the autopilot's main line.
constexpr MapScreenArt MAP_SCREENS[6] = {{219, 12, 108, 72, "GA"}, {220, 7, 108, 72, "BC"}, {221, -5, 108, 72, "HM"},
                                         {222, 47, 150, 100, "GA"}, {223, -27, 108, 96, "BC"}, {224, -7, 108, 96, "HM"}};

// What the centre pairs and the overlays share: the aircraft sits 10 units
// above the screen's bottom in modes 0-3 (pair 1) and 2 below its middle
// in north-up and the HSI look (pair 2), so that the HSI readout (4 above
// half the background's height, less 14, 12 high) ends on the screen's top.
struct MapGeom {
  float cy1, cy2;        // centre pairs' y (x is 0)
  float top1, top2;      // map centre to the screen's top edge
  float r_map, r_hsi;    // rose radii
  int   v3;              // layer 3's height: its top is the screen's top in the map look
  int   rose_side;       // layer 1's frame
  float screen_y;        // the screen centre above the base image's centre
  int   bw, bh;          // base image
};
MapGeom map_geom(const MapScreenArt& a) {
  MapGeom g;
  g.cy1      = -a.sh / 2.0f + 10.0f;
  g.cy2      = -2.0f;
  g.top1     = a.sh / 2.0f - g.cy1;
  g.top2     = a.sh / 2.0f - g.cy2;
  g.r_map    = g.top1 - 16.0f;
  g.r_hsi    = a.sh / 2.0f - 13.0f;
  g.v3       = (int)std::lround(2.0f * g.top1);
  g.rose_side = (int)std::lround(2.0f * (g.r_map + 8.0f));
  g.screen_y = a.shift_px / map_art_scale();
  g.bw       = a.sw + 12;
  g.bh       = 2 * (int)std::ceil(std::fabs(g.screen_y) + a.sh / 2.0f + 2.0f);
  return g;
}

// 3 x 5 glyphs of the map's labels, top row first, '#' ink.
struct MapMiniGlyph {
  char        c;
  const char* rows;
};
constexpr MapMiniGlyph MAP_MINI[] = {
    {'0', "###/#.#/#.#/#.#/###"}, {'1', ".#./##./.#./.#./###"}, {'2', "###/..#/###/#../###"}, {'3', "###/..#/.##/..#/###"},
    {'4', "#.#/#.#/###/..#/..#"}, {'5', "###/#../###/..#/###"}, {'6', "###/#../###/#.#/###"}, {'7', "###/..#/.#./.#./.#."},
    {'8', "###/#.#/###/#.#/###"}, {'9', "###/#.#/###/..#/###"}, {'A', ".#./#.#/###/#.#/#.#"}, {'B', "##./#.#/##./#.#/##."},
    {'C', ".##/#../#../#../.##"}, {'D', "##./#.#/#.#/#.#/##."}, {'E', "###/#../##./#../###"}, {'F', "###/#../##./#../#.."},
    {'G', ".##/#../#.#/#.#/.##"}, {'H', "#.#/#.#/###/#.#/#.#"}, {'I', "###/.#./.#./.#./###"}, {'J', "..#/..#/..#/#.#/.#."},
    {'K', "#.#/#.#/##./#.#/#.#"}, {'L', "#../#../#../#../###"}, {'M', "#.#/###/###/#.#/#.#"}, {'N', "##./#.#/#.#/#.#/#.#"},
    {'O', ".#./#.#/#.#/#.#/.#."}, {'P', "##./#.#/##./#../#.."}, {'Q', ".#./#.#/#.#/##./.##"}, {'R', "##./#.#/##./#.#/#.#"},
    {'S', ".##/#../.#./..#/##."}, {'T', "###/.#./.#./.#./.#."}, {'U', "#.#/#.#/#.#/#.#/###"}, {'V', "#.#/#.#/#.#/#.#/.#."},
    {'W', "#.#/#.#/###/###/#.#"}, {'X', "#.#/#.#/.#./#.#/#.#"}, {'Y', "#.#/#.#/.#./.#./.#."}, {'Z', "###/..#/.#./#../###"},
    {'%', "#.#/..#/.#./#../#.#"}, {'(', ".#./#../#../#../.#."}, {')', ".#./..#/..#/..#/.#."}, {'-', ".../.../###/.../..."},
    {'_', ".../.../.../.../###"}, {'+', ".../.#./###/.#./..."}, {'=', ".../###/.../###/..."}, {'|', ".#./.#./.#./.#./.#."},
    {':', ".../.#./.../.#./..."}, {'<', "..#/.#./#../.#./..#"}, {'.', ".../.../.../.../.#."}, {'>', "#../.#./..#/.#./#.."},
    {',', ".../.../.../.#./#.."}, {'`', "#../.#./.../.../..."}, {'*', ".../#.#/.#./#.#/..."},
};
}  // namespace
const char* map_mini_rows(char c) {
  for (const MapMiniGlyph& g : MAP_MINI)
    if (g.c == c) return g.rows;
  return nullptr;
}
namespace {
// Calls ink(col, row_from_bottom) for every ink texel of a mini glyph.
template <class Ink>
void map_mini_each(char c, Ink&& ink) {
  const char* r = map_mini_rows(c);
  if (!r) return;
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 3; ++col)
      if (r[row * 4 + col] == '#') ink(col, 4 - row);
}
void map_mini_text(Image& im, int x, int y, const std::string& s, RGB c) {
  for (char ch : s) {
    map_mini_each(ch, [&](int gx, int gy) { im.set(x + gx, y + gy, c.r, c.g, c.b); });
    x += 4;
  }
}

void map_ring(Image& im, float cx, float cy, float r, float hw, RGB c) {
  for (int y = (int)(cy - r - hw - 1); y <= (int)(cy + r + hw + 1); ++y)
    for (int x = (int)(cx - r - hw - 1); x <= (int)(cx + r + hw + 1); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (std::fabs(d - r) <= hw) im.set(x, y, c.r, c.g, c.b);
    }
}
// A polygon's outline through the points.
void map_outline(Image& im, const std::vector<std::pair<float, float>>& p, float hw, RGB c) {
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    bar(im, a.first, a.second, b.first, b.second, hw, c);
  }
}
void map_triangle_fill(Image& im, float x0, float y0, float x1, float y1, float x2, float y2, RGB c) {
  const int xa = (int)std::floor(std::min({x0, x1, x2})), xb = (int)std::ceil(std::max({x0, x1, x2}));
  const int ya = (int)std::floor(std::min({y0, y1, y2})), yb = (int)std::ceil(std::max({y0, y1, y2}));
  for (int y = ya; y <= yb; ++y)
    for (int x = xa; x <= xb; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d0 = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
      const float d1 = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
      const float d2 = (x0 - x2) * (py - y2) - (y0 - y2) * (px - x2);
      if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) im.set(x, y, c.r, c.g, c.b);
    }
}

constexpr RGB MAP_WHITE{236, 236, 236}, MAP_MAGENTA{236, 96, 236}, MAP_GREEN{80, 230, 100}, MAP_CYAN{80, 210, 250},
              MAP_AMBER{245, 175, 50}, MAP_GREY{120, 120, 126};

// The map's atlas cells and glyph columns of layer 2, as the map addresses
// them (its texture fractions times 512): texel boxes [s0, s1) x [t0, t1).
struct MapCell {
  int s0, t0, s1, t1;
};
MapCell map_symbol_cell(int c, int r) { return {16 * c + 392, 16 * r + 144, 16 * c + 408, 16 * r + 160}; }
MapCell map_glyph_cell(const MAP_glyph_set& set, int g) {
  return {set.s0, set.cell_t * g, set.s0 + set.cell_s, set.cell_t * (g + 1)};
}
MapCell map_readout_cell(int i, int v) { return {458 + 12 * i, 226 + 6 * v, 470 + 12 * i, 232 + 6 * v}; }
constexpr int MAP_L2 = 512, MAP_L2_FRAMES = 36;

// Layer 2: needles and marks, then the atlases; the tool checks that every
// ink texel right of frame 27 lies in a cell the map addresses and that each
// needle stays inside its own frame's columns.
void draw_map_sheet(const std::string& path, const MapGeom& g, int type) {
  Image                im(MAP_L2, MAP_L2);
  const MAP_glyph_set& labels = MAP_label_glyphs(type);
  const float fw = (float)MAP_L2 / MAP_L2_FRAMES, yc = MAP_L2 / 2.0f;
  for (int base : {0, 14}) {
    const float r = base == 0 ? g.r_map : g.r_hsi;
    auto        xc = [&](int f) { return (base + f + 0.5f) * fw; };
    // Course arrow with its head at the top; deviation bar; scale dots.
    bar(im, xc(0), yc - r, xc(0), yc + r - 5, 0.7f, MAP_MAGENTA);
    map_triangle_fill(im, xc(0) - 3, yc + r - 6, xc(0) + 3, yc + r - 6, xc(0), yc + r, MAP_MAGENTA);
    bar(im, xc(1), yc - r * 0.45f, xc(1), yc + r * 0.45f, 1.0f, MAP_MAGENTA);
    for (int k : {-2, -1, 1, 2}) map_ring(im, xc(2), yc + 14.0f * k, 1.8f, 0.6f, MAP_WHITE);
    map_triangle_fill(im, xc(3) - 3, yc + r * 0.3f, xc(3) + 3, yc + r * 0.3f, xc(3), yc + r * 0.3f + 5, MAP_WHITE);
    map_triangle_fill(im, xc(4) - 3, yc - r * 0.3f, xc(4) + 3, yc - r * 0.3f, xc(4), yc - r * 0.3f - 5, MAP_WHITE);
    // Bearing pointers: NAV green, ADF cyan; pointer 2 a double line.
    const RGB pc[4] = {MAP_GREEN, MAP_GREEN, MAP_CYAN, MAP_CYAN};
    for (int p = 0; p < 4; ++p) {
      const float x = xc(5 + p);
      if (p % 2 == 0) {
        bar(im, x, yc - r, x, yc + r - 4, 0.6f, pc[p]);
      } else {
        bar(im, x - 1.5f, yc - r, x - 1.5f, yc + r - 4, 0.5f, pc[p]);
        bar(im, x + 1.5f, yc - r, x + 1.5f, yc + r - 4, 0.5f, pc[p]);
      }
      map_triangle_fill(im, x - 3, yc + r - 5, x + 3, yc + r - 5, x, yc + r + 1, pc[p]);
    }
    // Selected-heading bug (two images: its sides, its notch).
    fill(im, (int)(xc(9) - 4), (int)(yc + r), (int)(xc(9) - 2), (int)(yc + r + 4), MAP_MAGENTA);
    fill(im, (int)(xc(9) + 2), (int)(yc + r), (int)(xc(9) + 4), (int)(yc + r + 4), MAP_MAGENTA);
    fill(im, (int)(xc(10) - 1), (int)(yc + r + 2), (int)(xc(10) + 1), (int)(yc + r + 4), MAP_MAGENTA);
    // Heading mark (track-up map): a triangle on the rose; track mark: a tick.
    map_triangle_fill(im, xc(11) - 3, yc + r + 5, xc(11) + 3, yc + r + 5, xc(11), yc + r, MAP_WHITE);
    bar(im, xc(12), yc + r - 7, xc(12), yc + r, 0.8f, MAP_WHITE);
  }
  // Symbol cells (16 x 16, upright; ink kept a texel off the cell's edge).
  auto cell_c = [&](int c, int r) {
    const MapCell k = map_symbol_cell(c, r);
    return std::pair<float, float>{k.s0 + 8.0f, k.t0 + 8.0f};
  };
  {
    auto [x, y] = cell_c(1, 8);  // airport
    map_ring(im, x, y, 4.5f, 0.9f, MAP_CYAN);
    for (int k = 0; k < 4; ++k) {
      const float a = k * 1.5707963f;
      bar(im, x + 4.5f * std::sin(a), y + 4.5f * std::cos(a), x + 6.5f * std::sin(a), y + 6.5f * std::cos(a), 0.8f, MAP_CYAN);
    }
  }
  {
    auto [x, y] = cell_c(0, 5);  // NDB: a dotted ring about a dot
    disc(im, x, y, 1.6f, MAP_AMBER);
    for (int k = 0; k < 8; ++k) disc(im, x + 5.0f * std::sin(k * 0.785398f), y + 5.0f * std::cos(k * 0.785398f), 0.9f, MAP_AMBER);
  }
  {
    auto [x, y] = cell_c(1, 6);  // VOR: a hexagon about a dot
    std::vector<std::pair<float, float>> hex;
    for (int k = 0; k < 6; ++k) hex.push_back({x + 5.5f * std::cos(k * 1.0471976f), y + 5.5f * std::sin(k * 1.0471976f)});
    map_outline(im, hex, 0.7f, MAP_GREEN);
    disc(im, x, y, 1.2f, MAP_GREEN);
  }
  {
    auto [x, y] = cell_c(3, 5);  // fix: a triangle
    map_outline(im, {{x - 5, y - 4}, {x + 5, y - 4}, {x, y + 5}}, 0.7f, MAP_WHITE);
  }
  for (int k = 0; k < 4; ++k) {  // traffic: far hollow, near filled; above/below arrow
    auto [x, y] = cell_c(k, 2);
    const bool near = k % 2 == 1, above = k < 2;
    const RGB  c    = near ? MAP_CYAN : MAP_WHITE;
    const float dx = x - 2;
    if (near) {
      map_triangle_fill(im, dx - 4, y, dx + 4, y, dx, y + 4, c);
      map_triangle_fill(im, dx - 4, y, dx + 4, y, dx, y - 4, c);
    } else {
      map_outline(im, {{dx - 4, y}, {dx, y + 4}, {dx + 4, y}, {dx, y - 4}}, 0.6f, c);
    }
    const float ax = x + 5;
    bar(im, ax, y - 4, ax, y + 4, 0.5f, c);
    if (above)
      map_triangle_fill(im, ax - 2, y + 3, ax + 2, y + 3, ax, y + 6, c);
    else
      map_triangle_fill(im, ax - 2, y - 3, ax + 2, y - 3, ax, y - 6, c);
  }
  {
    auto [x, y] = cell_c(0, 7);  // ship: a hull and its bridge
    map_triangle_fill(im, x - 6, y, x + 6, y, x + 4, y - 3, {180, 200, 220});
    map_triangle_fill(im, x - 6, y, x + 4, y - 3, x - 4, y - 3, {180, 200, 220});
    fill(im, (int)x - 1, (int)y, (int)x + 1, (int)y + 3, {180, 200, 220});
  }
  // Label glyphs, turned a quarter (the glyph's bottom at the larger s, its
  // left at the smaller t). The mini set: cell g is 6 texels of s by 4 of
  // t, glyph column gx at t 4g + gx, row gy (from the bottom, 1 to 5) at
  // s 461 - gy; t's fourth texel and the glyph's lowest row stay blank. The
  // large set: cell g is 11 by 6, the mono font's column gx at t 6g + gx,
  // its row (0 the top, 7 and 8 the descenders) at s0 + 1 + row; the first
  // and last s and the sixth t stay blank.
  for (int code = 0; code < TXT_DIM; ++code) {
    const MapCell k = map_glyph_cell(labels, code);
    if (&labels == &MAP_MINI_GLYPHS)
      map_mini_each(TEXT_STRIP[code], [&](int gx, int gy) {
        im.set(k.s1 - 2 - gy, k.t0 + gx, MAP_WHITE.r, MAP_WHITE.g, MAP_WHITE.b);
      });
    else
      mono_glyph_ink(TEXT_STRIP[code], [&](int col, int row) {
        if (col < labels.cell_t - 1 && row < labels.cell_s - 2)
          im.set(k.s0 + 1 + row, k.t0 + col, MAP_WHITE.r, MAP_WHITE.g, MAP_WHITE.b);
      });
  }
  // Readout digits: column i holds 0-9, 6 texels of t by 12 of s each,
  // turned the same way: the mono font's 5 x 7 glyph, its column gx at
  // t 226 + 6v + gx, its row gy (from the bottom, 3 to 9) at s0 + 11 - gy.
  for (int i = 0; i < 3; ++i)
    for (int v = 0; v < 10; ++v) {
      const MapCell k = map_readout_cell(i, v);
      mono_glyph_ink((char)('0' + v), [&](int col, int row) {
        if (row < 7 && col < 5) im.set(k.s0 + 11 - (9 - row), k.t0 + col, MAP_WHITE.r, MAP_WHITE.g, MAP_WHITE.b);
      });
    }
  // The checks: ink in the atlas area only inside addressed cells; each
  // needle frame's ink inside its own columns.
  std::vector<MapCell> cells;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 9; ++r) cells.push_back(map_symbol_cell(c, r));
  for (int code = 0; code < TXT_DIM; ++code) cells.push_back(map_glyph_cell(labels, code));
  for (int i = 0; i < 3; ++i)
    for (int v = 0; v < 10; ++v) cells.push_back(map_readout_cell(i, v));
  for (int t = 0; t < MAP_L2; ++t)
    for (int s = 0; s < MAP_L2; ++s) {
      if (im.px[((size_t)t * MAP_L2 + s) * 4 + 3] == 0) continue;
      if (s < 27 * fw) {
        const int f = (int)(s / fw);
        if (f == 13 || s < f * fw + 0.5f || s + 1 > (f + 1) * fw - 0.5f)
          die(path + ": needle ink at texel (" + std::to_string(s) + ", " + std::to_string(t) + ") leaves its frame");
        continue;
      }
      bool in = false;
      for (const MapCell& k : cells) in = in || (s >= k.s0 && s < k.s1 && t >= k.t0 && t < k.t1);
      if (!in) die(path + ": atlas ink at texel (" + std::to_string(s) + ", " + std::to_string(t) + ") in no cell");
    }
  // Every cell the map draws holds ink.
  auto inked = [&](const MapCell& k) {
    for (int t = k.t0; t < k.t1; ++t)
      for (int s = k.s0; s < k.s1; ++s)
        if (im.px[((size_t)t * MAP_L2 + s) * 4 + 3]) return true;
    return false;
  };
  const std::pair<int, int> used[] = {{1, 8}, {0, 5}, {1, 6}, {3, 5}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 7}};
  for (auto [c, r] : used)
    if (!inked(map_symbol_cell(c, r))) die(path + ": empty symbol cell");
  for (int code = 1; code < TXT_DIM; ++code)
    if (code != 50 && !inked(map_glyph_cell(labels, code))) die(path + ": empty glyph cell " + std::to_string(code));
  for (int i = 0; i < 3; ++i)
    for (int v = 0; v < 10; ++v)
      if (!inked(map_readout_cell(i, v))) die(path + ": empty readout cell");
  im.save(path);
}

// A rose of radius r centred in a frame of the strip: ticks every 5
// degrees (longer every 10), the tens of degrees every 30 in mini glyphs
// upright at their places (the rose turns with the heading).
void map_rose(Image& im, float cx, float cy, float r) {
  // A small rose (the short screen's HSI look) keeps ticks every 10
  // degrees, longer every 30, and no numbers: they would not fit.
  const bool small = r < 24.0f;
  map_ring(im, cx, cy, r, 0.5f, MAP_WHITE);
  for (int h = 0; h < 360; h += small ? 10 : 5) {
    const float a = h * 3.14159265f / 180.0f, sn = std::sin(a), cs = std::cos(a);
    const float r0 = r - ((small ? h % 30 : h % 10) == 0 ? 4.0f : 2.0f);
    bar(im, cx + r0 * sn, cy + r0 * cs, cx + r * sn, cy + r * cs, 0.5f, MAP_WHITE);
    if (small || h % 30 != 0) continue;
    const std::string t = std::to_string(h / 10);
    const float       lr = r - 9.0f;
    map_mini_text(im, (int)std::lround(cx + lr * sn - 2.0f * t.size()), (int)std::lround(cy + lr * cs - 2.5f), t, MAP_WHITE);
  }
}

// The aircraft on the map: a small white plane pointing up.
void map_ownship(Image& im, float x, float y) {
  bar(im, x, y - 4, x, y + 5, 0.8f, MAP_WHITE);
  bar(im, x - 5, y + 1, x + 5, y + 1, 0.8f, MAP_WHITE);
  bar(im, x - 2.5f, y - 4, x + 2.5f, y - 4, 0.7f, MAP_WHITE);
}

void draw_map_screen(const std::string& bitmaps, const MapScreenArt& a) {
  const MapGeom g    = map_geom(a);
  const std::string stem = stem_of(bitmaps, a.type);
  // Base: the bezel with the black screen where the map's window lies.
  Image base(g.bw, g.bh);
  plate(base);
  const float sx = g.bw / 2.0f, sy = g.bh / 2.0f + g.screen_y;
  const int   x0 = (int)std::lround(sx - a.sw / 2.0f), x1 = x0 + a.sw - 1;
  const int   y0 = (int)std::lround(sy - a.sh / 2.0f), y1 = y0 + a.sh - 1;
  fill(base, x0 - 1, y0 - 1, x1 + 1, y1 + 1, MAP_GREY);
  fill(base, x0, y0, x1, y1, {4, 6, 10});
  // The screen's name in the larger free part of the bezel.
  const bool below = y0 > g.bh - 1 - y1;
  const int  ly    = below ? y0 / 2 - 4 : (y1 + g.bh) / 2 - 4;
  label(base, g.bw / 2, ly, std::string("MAP ") + a.name);
  base.save(stem + ".png");
  // Layer 0: three frames the size of the screen, drawn on its centre.
  Image bg(3 * a.sw, a.sh);
  const float fx = a.sw / 2.0f, fy = a.sh / 2.0f;
  for (int k = 0; k < 24; ++k) {  // map look: a dashed arc at half the range
    const float a0 = (-60.0f + 5.0f * k) * 3.14159265f / 180.0f, a1 = a0 + 2.5f * 3.14159265f / 180.0f, rr = g.top1 / 2.0f;
    bar(bg, fx + rr * std::sin(a0), fy + g.cy1 + rr * std::cos(a0), fx + rr * std::sin(a1), fy + g.cy1 + rr * std::cos(a1),
        0.5f, MAP_GREY);
  }
  for (int k = 0; k < 8; ++k) {  // HSI look: ticks every 45 degrees outside the rose
    const float an = k * 0.785398f, r0 = g.r_hsi + 2.0f, r1 = g.r_hsi + 5.0f;
    bar(bg, a.sw + fx + r0 * std::sin(an), fy + g.cy2 + r0 * std::cos(an), a.sw + fx + r1 * std::sin(an),
        fy + g.cy2 + r1 * std::cos(an), 0.6f, MAP_WHITE);
  }
  {  // north-up: two range rings and the north mark
    const float cx = 2 * a.sw + fx, cy = fy + g.cy2, rr = g.top2 - 3.0f;
    map_ring(bg, cx, cy, rr, 0.5f, MAP_GREY);
    map_ring(bg, cx, cy, rr / 2.0f, 0.5f, MAP_GREY);
    map_mini_text(bg, (int)std::lround(cx - 1.5f), (int)std::lround(cy + rr - 7.0f), "N", MAP_WHITE);
    map_ownship(bg, cx, cy);
  }
  bg.save(stem + "-1.png");
  // Layer 1: the rose, map look then HSI look.
  Image rose(2 * g.rose_side, g.rose_side);
  map_rose(rose, g.rose_side / 2.0f, g.rose_side / 2.0f, g.r_map);
  map_rose(rose, 1.5f * g.rose_side, g.rose_side / 2.0f, g.r_hsi);
  rose.save(stem + "-2.png");
  draw_map_sheet(stem + "-3.png", g, a.type);
  // Layer 3: four frames drawn on the map centre, the width of the screen:
  // the aircraft, the heading readout's box and the orientation's name.
  Image fr(4 * a.sw, g.v3);
  for (int f = 0; f < 4; ++f) {
    const float cx = f * a.sw + fx, cy = g.v3 / 2.0f;
    const bool  hsi = f >= 2, trk = f % 2 == 0;
    map_ownship(fr, cx, cy);
    // The readout's digits at the slot's scale: 9 units left of the
    // centre, 6 pixels apart; bottom 14 units under the map look's top,
    // or 4 over half the screen less 14 above the HSI centre.
    const float rb = hsi ? a.sh / 2.0f + 4.0f - 14.0f : g.top1 - 14.0f;
    const float left = -9.0f - 1.5f, right = -9.0f + (12.0f + 6.0f * map_art_scale()) / map_art_scale() + 1.5f;
    map_outline(fr, {{cx + left, cy + rb - 1}, {cx + right, cy + rb - 1}, {cx + right, cy + rb + 13}, {cx + left, cy + rb + 13}},
                0.5f, MAP_WHITE);
    const float top = hsi ? g.top2 : g.top1;
    map_mini_text(fr, (int)std::lround(cx - a.sw / 2.0f + 3.0f), (int)std::lround(cy + top - 8.0f), trk ? "TRK" : "HDG",
                  MAP_GREEN);
  }
  fr.save(stem + "-4.png");
}

// 218: six buttons 20 units apart at y -1, each 14 x 14 about its centre
// (the hot box reaches 6 up and 8 down), their names above them.
void draw_map_options(const std::string& bitmaps) {
  const std::string stem = stem_of(bitmaps, 218);
  Image             base(120, 30);
  plate(base);
  static const char* NAMES[6] = {"WXR", "TFC", "APT", "WPT", "VOR", "NDB"};
  for (int b = 0; b < 6; ++b) {
    const int cx = 60 + (-50 + 20 * b);
    fill(base, cx - 7, 14 - 7, cx + 6, 14 + 6, DARK);
    label(base, cx, 21, NAMES[b]);
  }
  base.save(stem + ".png");
  Image strip(2 * 14, 14);
  for (int f = 0; f < 2; ++f) {
    fill(strip, f * 14 + 1, 1, f * 14 + 12, 12, {60, 60, 64});
    fill(strip, f * 14 + 3, 5, f * 14 + 10, 8, f ? RGB{120, 255, 140} : RGB{34, 50, 36});
  }
  strip.save(stem + "-1.png");
}

// The range and mode knobs beside the airliner's map (27, 28, 29): a plate
// of 112 x 104 with the knob's strip at its centre (the pointer within 14
// texels of it) and each position's name at twice the font's size (14
// texels: 7 panel pixels at the slot's 0.5; the font's own were 3.5). A
// name on a circle about the knob would leave the plate at the sides or
// run into its neighbour at that size, so each stands at its own place,
// beside its pointer's direction: the tool ends the build if a name leaves
// the plate's face, comes within 16 texels of the centre or touches another.
struct MapKnobName {
  const char* text;
  float       angle;   // the pointer's, degrees clockwise from up
  int         dx, dy;  // the name's centre from the plate's, texels
};
struct MapKnobArt {
  int                      type;
  std::vector<MapKnobName> names;
};
const std::vector<MapKnobArt> MAP_KNOBS = {
    {27,
     {{"10", -135, -35, -26}, {"20", -90, -35, 0}, {"40", -45, -35, 26}, {"80", 0, 0, 42}, {"160", 45, 35, 26},
      {"320", 90, 35, 0}, {"640", 135, 35, -26}}},
    {28, {{"APP", -90, -35, 0}, {"VOR", -45, -35, 26}, {"MAP", 0, 0, 42}, {"NAV", 45, 35, 26}, {"PLN", 90, 35, 0}}},
    {29, {{"APP", -60, -35, 14}, {"VOR", -20, -21, 42}, {"MAP", 20, 21, 42}, {"PLN", 60, 35, 14}}},
};
constexpr int MAP_KNOB_W = 112, MAP_KNOB_H = 104, MAP_KNOB_K = 2, MAP_KNOB_CLEAR = 16;

void draw_map_knob(const std::string& bitmaps, const MapKnobArt& k) {
  Image base(MAP_KNOB_W, MAP_KNOB_H);
  plate(base);
  const int cx = MAP_KNOB_W / 2, cy = MAP_KNOB_H / 2, h = 7 * MAP_KNOB_K;
  struct Box {
    int x0, y0, x1, y1;
  };
  std::vector<Box>   boxes;
  std::vector<float> angles;
  for (const MapKnobName& n : k.names) {
    const int w = big_label_width(n.text, MAP_KNOB_K);
    const Box b{cx + n.dx - w / 2, cy + n.dy - h / 2, cx + n.dx - w / 2 + w - 1, cy + n.dy - h / 2 + h - 1};
    const std::string what = "knob " + std::to_string(k.type) + " name " + n.text;
    if (b.x0 < 3 || b.y0 < 3 || b.x1 > MAP_KNOB_W - 4 || b.y1 > MAP_KNOB_H - 4) die(what + " leaves the plate's face");
    const int nx = std::max(b.x0 - cx, std::min(0, b.x1 - cx)), ny = std::max(b.y0 - cy, std::min(0, b.y1 - cy));
    if (nx * nx + ny * ny < MAP_KNOB_CLEAR * MAP_KNOB_CLEAR) die(what + " comes within reach of the knob");
    for (const Box& o : boxes)
      if (b.x0 <= o.x1 + 2 && o.x0 <= b.x1 + 2 && b.y0 <= o.y1 + 2 && o.y0 <= b.y1 + 2) die(what + " touches another");
    boxes.push_back(b);
    angles.push_back(n.angle);
    big_label(base, cx + n.dx, b.y0, n.text, MAP_KNOB_K);
  }
  base.save(stem_of(bitmaps, k.type) + ".png");
  draw_rotary_knobs(bitmaps, k.type, angles);
}

// 226: the radar screen (x +-41, y +-43 about the centre) and its layer 1,
// range arcs every 10 nm of its 40 about the aircraft 30 units under the
// centre (the radar's 73 units to the top edge).
void draw_weather_radar(const std::string& bitmaps) {
  const std::string stem = stem_of(bitmaps, 226);
  Image             base(96, 100);
  plate(base);
  fill(base, 48 - 42, 50 - 44, 48 + 41, 50 + 43, MAP_GREY);
  fill(base, 48 - 41, 50 - 43, 48 + 40, 50 + 42, {4, 6, 10});
  base.save(stem + ".png");
  Image arcs(150, 150);
  for (int k = 1; k <= 4; ++k) map_ring(arcs, 75, 75, 73.0f * k / 4.0f, 0.5f, MAP_GREY);
  for (int an : {-60, -30, 0, 30, 60}) {
    const float a = an * 3.14159265f / 180.0f;
    bar(arcs, 75, 75, 75 + 73 * std::sin(a), 75 + 73 * std::cos(a), 0.4f, MAP_GREY);
  }
  map_ownship(arcs, 75, 75);
  arcs.save(stem + "-2.png");
}

}  // namespace

// The map's centre pairs (its map_*.txt file): modes 0-3, then
// north-up and the HSI look.
std::string moving_map_pair(int type, int pair) {
  for (const MapScreenArt& a : MAP_SCREENS)
    if (a.type == type) {
      const MapGeom g = map_geom(a);
      char          buf[96];
      std::snprintf(buf, sizeof buf, "0 %g   map centre, %s", pair == 0 ? g.cy1 : g.cy2,
                    pair == 0 ? "modes 0 to 3" : "north-up and HSI look");
      return buf;
    }
  return "";
}

// Text in the interface font (7 texels high: 7.7 panel pixels at the glass
// trainer's 1.1, where the mini glyphs' 5 were 5.5), its ink centred on
// column cx, its baseline on row 'base'.
static void mfd_text(Image& im, float cx, int base, const std::string& t, RGB c) {
  int x = (int)std::lround(cx - (6.0f * t.size() - 1) / 2);
  for (char ch : t) draw_glyph(im, x, base, ch, c.r, c.g, c.b), x += 6;
}
// The multi-function display's rose: the map rose's ticks, its tens of
// degrees every 30 in the interface font.
static void mfd_rose(Image& im, float cx, float cy, float r) {
  map_ring(im, cx, cy, r, 0.5f, MAP_WHITE);
  for (int h = 0; h < 360; h += 5) {
    const float a = h * 3.14159265f / 180.0f, sn = std::sin(a), cs = std::cos(a);
    const float r0 = r - (h % 10 == 0 ? 4.0f : 2.0f);
    bar(im, cx + r0 * sn, cy + r0 * cs, cx + r * sn, cy + r * cs, 0.5f, MAP_WHITE);
    if (h % 30 != 0) continue;
    const float lr = r - 11.0f;
    mfd_text(im, cx + lr * sn, (int)std::lround(cy + lr * cs - 3.5f), std::to_string(h / 10), MAP_WHITE);
  }
}

void draw_mfd_screen(const std::string& bitmaps) {
  // A screen of 240 x 180 units, the map centred on it (its window is the
  // whole of layer 0, its range 40 nm to the top edge, track up).
  const MapScreenArt a{234, 0.0f, 240, 180, "MFD"};
  MapGeom            g = map_geom(a);
  g.cy1 = 0.0f, g.top1 = a.sh / 2.0f, g.r_map = g.top1 - 16.0f, g.v3 = a.sh;
  g.rose_side = (int)std::lround(2.0f * (g.r_map + 8.0f)), g.screen_y = 0.0f;
  g.bh        = a.sh + 16;
  const std::string stem = stem_of(bitmaps, 234);
  Image             base(g.bw, g.bh);
  plate(base);
  fill(base, 5, 7, 6 + a.sw, 8 + a.sh, MAP_GREY);
  fill(base, 6, 8, 5 + a.sw, 7 + a.sh, {4, 6, 10});
  base.save(stem + ".png");
  // Layer 0: one frame, a dashed arc at half the range.
  Image bg(a.sw, a.sh);
  const float fx = a.sw / 2.0f, fy = a.sh / 2.0f;
  for (int k = 0; k < 24; ++k) {
    const float a0 = (-60.0f + 5.0f * k) * 3.14159265f / 180.0f, a1 = a0 + 2.5f * 3.14159265f / 180.0f, rr = g.top1 / 2.0f;
    bar(bg, fx + rr * std::sin(a0), fy + rr * std::cos(a0), fx + rr * std::sin(a1), fy + rr * std::cos(a1), 0.5f, MAP_GREY);
  }
  bg.save(stem + "-1.png");
  Image rose(g.rose_side, g.rose_side);
  mfd_rose(rose, g.rose_side / 2.0f, g.rose_side / 2.0f, g.r_map);
  rose.save(stem + "-2.png");
  draw_map_sheet(stem + "-3.png", g, 234);
  // Layer 3: two frames (track up, heading up) on the map centre.
  Image fr(2 * a.sw, g.v3);
  for (int f = 0; f < 2; ++f) {
    const float cx = f * a.sw + fx, cy = g.v3 / 2.0f, rb = g.top1 - 14.0f;
    map_ownship(fr, cx, cy);
    map_outline(fr, {{cx - 10.5f, cy + rb - 1}, {cx + 10.5f, cy + rb - 1}, {cx + 10.5f, cy + rb + 13}, {cx - 10.5f, cy + rb + 13}},
                0.5f, MAP_WHITE);
    mfd_text(fr, cx - a.sw / 2.0f + 3.0f + 8.5f, (int)std::lround(cy + g.top1 - 10.0f), f == 0 ? "TRK" : "HDG", MAP_GREEN);
  }
  fr.save(stem + "-4.png");
}

void draw_moving_map(const std::string& bitmaps) {
  draw_map_options(bitmaps);
  for (const MapScreenArt& a : MAP_SCREENS) draw_map_screen(bitmaps, a);
  draw_weather_radar(bitmaps);
  // The range and mode knobs beside the map (their positions' names).
  for (const MapKnobArt& k : MAP_KNOBS) draw_map_knob(bitmaps, k);
}
