// gen_legacy_sheets.cpp -- the default legacy panel sheets: the images an
// aircraft with an older-generation panel falls back on for every sheet
// it does not bring ("Resources/bitmaps/legacy custom panels/"), drawn
// from the region map of legacy_sheet_map.h.
//   gen_legacy_sheets <folder>            the seven sheets
//   gen_legacy_sheets --probe <folder>    the probe set: every region one
//                                         flat colour of its own (tests only)
//   gen_legacy_sheets --own <stem>        an aircraft's own four sheets,
//                                         "<stem>_test_nearest.png" and the
//                                         linear, day and lit: an aircraft
//                                         that brings any has a legacy panel
// Deterministic: the same bytes at every build.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "interface_font.h"
#include "legacy_sheet_map.h"
#include "png_out.h"

namespace {

struct Rgba {
  float r, g, b, a;
};
// A sheet: texel (s, t), t from the bottom.
struct Sheet {
  int               side;
  std::vector<Rgba> px;
  explicit Sheet(int n) : side(n), px((size_t)n * n, Rgba{0, 0, 0, 0}) {}
  void over(int s, int t, Rgba c) {
    if (s < 0 || t < 0 || s >= side || t >= side || c.a <= 0) return;
    Rgba&       d  = px[(size_t)t * side + s];
    const float oa = c.a + d.a * (1 - c.a);
    auto        ch = [&](float src, float dst) { return oa > 0 ? (src * c.a + dst * d.a * (1 - c.a)) / oa : 0; };
    d              = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), oa};
  }
  void fill(int s0, int s1, int t0, int t1, Rgba c) {
    for (int t = t0; t < t1; t++)
      for (int s = s0; s < s1; s++) over(s, t, c);
  }
  void clear(int s0, int s1, int t0, int t1) {
    for (int t = std::max(t0, 0); t < std::min(t1, side); t++)
      for (int s = std::max(s0, 0); s < std::min(s1, side); s++) px[(size_t)t * side + s] = {0, 0, 0, 0};
  }
  bool write(const std::string& path) const {
    std::vector<uint8_t> row((size_t)side * 4);
    return png_out_rows(path, side, side, 4, 1.0 / 2.2, PNG_OUT_LEVEL, [&](int y) {
      const int t = side - 1 - y;  // the file's top row first
      for (int s = 0; s < side; s++) {
        const Rgba& p = px[(size_t)t * side + s];
        row[(size_t)s * 4 + 0] = (uint8_t)std::lround(std::clamp(p.r, 0.f, 1.f) * 255);
        row[(size_t)s * 4 + 1] = (uint8_t)std::lround(std::clamp(p.g, 0.f, 1.f) * 255);
        row[(size_t)s * 4 + 2] = (uint8_t)std::lround(std::clamp(p.b, 0.f, 1.f) * 255);
        row[(size_t)s * 4 + 3] = (uint8_t)std::lround(std::clamp(p.a, 0.f, 1.f) * 255);
      }
      return row.data();
    });
  }
};

// The palette of the art. Day ink is white, so the instruments' colours
// tint it; lit ink glows in the warm white of incandescent panel lighting,
// with a soft halo so it reads against a dark cockpit.
struct Inks {
  Rgba ink, face, frame, lamp, lamp_off;
  bool glow;
};
const Inks DAY{{1, 1, 1, 1}, {0.13f, 0.13f, 0.14f, 1}, {0.55f, 0.56f, 0.58f, 1}, {0.95f, 0.75f, 0.25f, 1},
               {0.30f, 0.26f, 0.18f, 1}, false};
const Inks LIT{{1, 0.86f, 0.62f, 1}, {0.09f, 0.08f, 0.07f, 1}, {0.40f, 0.34f, 0.26f, 1}, {1, 0.82f, 0.35f, 1},
               {0.35f, 0.28f, 0.16f, 1}, true};

// ---------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------
const char* mono(char c) {
  for (const GlyphArt& g : MONO_GLYPHS)
    if (g.c == c) return g.rows;
  return nullptr;
}
// Glyph art with its top row at t_top, each ink texel k x k.
void glyph(Sheet& sh, int s, int t_top, const char* art, Rgba c, int k, bool glow) {
  if (!art) return;
  int row = 0, col = 0;
  for (const char* q = art;; q++) {
    if (*q == '/' || *q == 0) {
      row++, col = 0;
      if (!*q) break;
      continue;
    }
    if (*q == '#')
      for (int a = 0; a < k; a++)
        for (int b = 0; b < k; b++) {
          const int x = s + col * k + a, y = t_top - row * k - b;
          if (glow)
            for (int dx = -1; dx <= 1; dx++)
              for (int dy = -1; dy <= 1; dy++) sh.over(x + dx, y + dy, {c.r, c.g, c.b, 0.22f});
          sh.over(x, y, c);
        }
    col++;
  }
}
// Rows below the art's top: a cell's top ink row is row 8 of 11 (the
// baseline is row 2), so glyphs sit as the interface image's do.
// The point is two texels square, not the interface font's one: between
// two digits at 1:1 a single texel reads as no point at all ("121.00" as
// "12100").
constexpr const char* CELL_POINT = "...../...../...../...../...../...../.##../.##../.....";
void cell_glyph(Sheet& sh, int s, int t, char c, const Inks& ink, int k = 1) {
  glyph(sh, s, t + 8 * k + (k - 1), c == '.' ? CELL_POINT : mono(c), ink.ink, k, ink.glow);
}
// A centred label of 5-wide glyphs, one column apart, top row at t_top.
void label(Sheet& sh, float cx, int t_top, const char* text, Rgba c, bool glow) {
  const int n = (int)std::strlen(text), w = n * 6 - 1;
  const int s = (int)std::lround(cx - w / 2.0f);
  for (int i = 0; i < n; i++) glyph(sh, s + 6 * i, t_top, mono(text[i]), c, 1, glow);
}

// The cells of each font's set, as the fonts look them up.
std::string font_cells(int font) {
  if (font == 112 || font == 113) return "0123456789._- :";
  if (font == 115) return "0123456789:CF-";
  if (font == 116 || font == 117) return "0123456789.";
  return interface_glyph_order();  // the full set: cell 0 the blank
}
void draw_font(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  const int         k = r.arg == 118 ? 2 : 1, w = 6 * k, h = 11 * k;
  const std::string cells = font_cells(r.arg);
  // Fonts 116 and 117 start half a texel into their first column.
  const int s0 = r.arg == 116 || r.arg == 117 ? 26 : r.s0, t0 = r.t0;
  for (size_t i = 0; i < cells.size(); i++)
    cell_glyph(sh, s0 + (int)(i % 21) * w, t0 + (int)(i / 21) * h, cells[i], ink, k);
}

// ---------------------------------------------------------------------------
// Strips and drums
// ---------------------------------------------------------------------------
void draw_drum(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  sh.fill(r.s0, r.s1, r.t0, r.t1, ink.face);
  // Digit d centred on row 271 + 9d: 9 below 0, then 0 to 9, 0 again on
  // 361 and 1 above it, so every window of 10 rows reads a digit or two.
  for (int d = -1; d <= 11; d++) {
    const char c[2] = {(char)('0' + (d + 10) % 10), 0};
    glyph(sh, r.s0, 271 + 9 * d + 3, mono(c[0]), ink.ink, 1, false);
  }
}
void tick(Sheet& sh, int s, int t0, int t1, Rgba c) { sh.fill(s, s + 1, t0, t1, c); }

void draw_compass(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  sh.fill(r.s0, r.s1, r.t0, r.t1, ink.face);
  // 0.4 column a degree, headings growing leftward as a compass card seen
  // from behind its window; the strip runs 50 degrees past each end.
  for (int d = -60; d <= 420; d += 10) {
    const float s = 164 - 0.4f * d;
    tick(sh, (int)std::lround(s), r.t0, r.t0 + (d % 30 == 0 ? 3 : 2), ink.ink);
    // At 0.4 column a degree only the cardinal letters fit between the ticks.
    if (d % 90) continue;
    const char* txt[] = {"N", "E", "S", "W"};
    label(sh, s + 0.5f, r.t1 - 2, txt[(((d % 360) + 360) % 360) / 90], ink.ink, false);
  }
}
void draw_heading(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  // 1.2 columns a degree rightward, 0 at column 41: ticks every 5 degrees,
  // the tens of degrees every 30 (two digits need 11 of the 12 columns
  // between tens: every label would touch its neighbours).
  for (int d = -40; d <= 400; d += 5) {
    const float s = 41 + 1.2f * d;
    tick(sh, (int)std::lround(s), r.t0 + 3, r.t0 + (d % 10 == 0 ? 7 : 5), ink.ink);
    if (d % 30) continue;
    char txt[4];
    std::snprintf(txt, sizeof txt, "%d", (((d % 360) + 360) % 360) / 10);
    label(sh, s + 0.5f, r.t1 - 1, txt, ink.ink, ink.glow);
  }
}

// ---------------------------------------------------------------------------
// Needles and cards
// ---------------------------------------------------------------------------
void draw_needle(Sheet& sh, const LegacyNeedle& n, const Inks& ink) {
  const float w = (float)(n.s1 - n.s0), h = (float)(n.t1 - n.t0);
  const float cx = n.s0 + w / 2, pivot = n.t0 + n.pivot * h;
  const Rgba  c = n.lit ? ink.lamp : ink.ink;
  for (int t = n.t0; t < n.t1; t++)
    for (int s = n.s0; s < n.s1; s++) {
      const float y = t + 0.5f, x = std::fabs(s + 0.5f - cx);
      // The long arm tapers to its tip; the short arm is a counterweight.
      const bool  up   = n.pivot < 0.5f || (n.pivot == 0.5f && y >= pivot);
      const float len  = up ? n.t1 - pivot : pivot - n.t0;
      const float u    = len > 0 ? std::fabs(y - pivot) / len : 0;  // 0 at the pivot, 1 at the tip
      const bool  long_arm = up ? y >= pivot : y <= pivot;
      float       half = long_arm ? (w / 2) * (u < 0.8f ? 0.55f : 0.55f * (1 - u) / 0.2f) : (w / 2) * 0.8f;
      if (half < 0.5f && long_arm && u < 1) half = 0.5f;
      if (x <= half) sh.over(s, t, c);
    }
  // The hub.
  for (int t = n.t0; t < n.t1; t++)
    for (int s = n.s0; s < n.s1; s++)
      if (std::hypot(s + 0.5f - cx, t + 0.5f - pivot) <= std::min(w / 2, 3.0f)) sh.over(s, t, c);
}

// The HSI's own shapes where a tapered needle would hide its meaning: the course pointer
// (kinds 29, 30) an arrow whose middle third is open for the deviation bar, the deviation bar
// (31, 32) that middle third alone, the TO/FROM pointer (23, 24) a triangle. Amber as HSI course
// pointers are; the lit kinds in the lamp ink.
bool draw_hsi_needle(Sheet& sh, const LegacyNeedle& n, int kind, const Inks& ink) {
  if (!(kind >= 29 && kind <= 32) && kind != 23 && kind != 24) return false;
  const Rgba  amber{0.98f, 0.72f, 0.20f, 1};
  const Rgba& c  = n.lit || ink.glow ? ink.lamp : amber;
  const float cx = (n.s0 + n.s1) / 2.0f, cy = (n.t0 + n.t1) / 2.0f, h = (float)(n.t1 - n.t0);
  for (int t = n.t0; t < n.t1; t++)
    for (int s = n.s0; s < n.s1; s++) {
      const float x = std::fabs(s + 0.5f - cx), y = t + 0.5f - cy;
      bool        on = false;
      if (kind == 29 || kind == 30) {
        const float head = h / 2 - 16;  // the arrowhead's base
        if (y > head) on = x <= 8.0f * (h / 2 - y) / 16;
        else on = std::fabs(y) > h / 4 && x <= 2;
      } else if (kind == 31 || kind == 32) {
        on = std::fabs(y) <= h / 4 - 2;
      } else {
        on = x <= (h / 2 - y) * 0.45f;  // pointing up
      }
      if (on) sh.over(s, t, c);
    }
  return true;
}

void draw_card(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  const float cx = (r.s0 + r.s1) / 2.0f, cy = (r.t0 + r.t1) / 2.0f, R = (r.s1 - r.s0) / 2.0f - 1;
  // Ticks every 5 degrees, longer every 10, clockwise from north at the top.
  for (int d = 0; d < 360; d += 5) {
    const float a = d * (float)M_PI / 180, len = d % 30 == 0 ? 0.16f : (d % 10 == 0 ? 0.11f : 0.06f);
    for (float k = 1 - len; k <= 1; k += 0.01f) {
      const float x = cx + std::sin(a) * R * k, y = cy + std::cos(a) * R * k;
      sh.over((int)std::floor(x), (int)std::floor(y), ink.ink);
    }
    if (d % 30) continue;
    const char* txt[] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
    const float lr    = R * 0.72f;
    label(sh, cx + std::sin(a) * lr, (int)std::lround(cy + std::cos(a) * lr + 3), txt[d / 30], ink.ink, ink.glow);
  }
}

// ---------------------------------------------------------------------------
// Control images
// ---------------------------------------------------------------------------
// Cells of a pitch across the region: a framed dark face with a light mark.
void draw_cells(Sheet& sh, const LegacyRegion& r, const Inks& ink, int pitch_s, int pitch_t, bool lamp) {
  for (int t = r.t0; t < r.t1; t += pitch_t)
    for (int s = r.s0; s < r.s1; s += pitch_s) {
      const int s1 = std::min(s + pitch_s, r.s1), t1 = std::min(t + pitch_t, r.t1);
      sh.fill(s, s1, t, t1, ink.frame);
      if (s1 - s > 2 && t1 - t > 2) sh.fill(s + 1, s1 - 1, t + 1, t1 - 1, ink.face);
      const int cs = (s + s1) / 2, ct = (t + t1) / 2;
      if (lamp) {
        if (s1 - s > 4 && t1 - t > 4) sh.fill(s + 2, s1 - 2, t + 2, t1 - 2, ink.lamp);
      } else {
        // A toggle: a light bar from the centre up.
        sh.fill(cs - 1, cs + 1, ct, std::max(ct + 1, t1 - 2), ink.ink);
      }
    }
}
void draw_selector(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  int i = 0;
  for (int s = r.s0; s + r.arg <= r.s1 + 1; s += r.arg, i++) {
    const float cx = s + 11.0f, cy = (r.t0 + r.t1) / 2.0f, a = (-60 + 30 * (i % 5)) * (float)M_PI / 180;
    for (int t = r.t0; t < r.t1; t++)
      for (int u = s; u < std::min(s + 22, r.s1); u++) {
        const float d = std::hypot(u + 0.5f - cx, t + 0.5f - cy);
        if (d <= 10.5f) sh.over(u, t, d > 9.5f ? ink.frame : ink.face);
      }
    // The pointer of position i.
    for (float k = 0; k <= 8; k += 0.25f) sh.over((int)(cx + std::sin(a) * k), (int)(cy + std::cos(a) * k), ink.ink);
  }
}
void draw_levers(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  // Knobs 32 texels apart, each a rounded grip.
  for (int s = r.s0; s < r.s1; s += 32)
    for (int t = r.t0; t < r.t1; t++)
      for (int u = s; u < std::min(s + 31, r.s1); u++) {
        const float x = u + 0.5f - (s + std::min(31, r.s1 - s) / 2.0f), y = t + 0.5f - (r.t0 + r.t1) / 2.0f;
        const float hx = std::min(31, r.s1 - s) / 2.0f - 1, hy = (r.t1 - r.t0) / 2.0f - 1;
        if (std::fabs(x) <= hx && std::fabs(y) <= hy) sh.over(u, t, std::fabs(y) < 1.5f ? ink.ink : ink.frame);
      }
}
void draw_window(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  sh.fill(r.s0, r.s1, r.t0, r.t1, ink.frame);
  sh.clear(r.s0 + 6, r.s1 - 6, r.t0 + 6, r.t1 - 6);
}

// ---------------------------------------------------------------------------
// Horizons
// ---------------------------------------------------------------------------
// Sky blue above row 384 and earth brown below, a white horizon line, and a ladder of pitch
// lines every 5 degrees (longer every 10) at 'arg' tenths of a texel a degree. The colours are
// the ones attitude indicators use the world over: blue sky, brown earth.
void draw_pitch(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  const int   horizon = 384;
  const float k       = r.arg / 10.0f;  // texels a degree
  const float dim     = ink.glow ? 0.6f : 1.0f;
  sh.fill(r.s0, r.s1, horizon, r.t1, {0.20f * dim, 0.50f * dim, 0.85f * dim, 1});
  sh.fill(r.s0, r.s1, r.t0, horizon, {0.50f * dim, 0.30f * dim, 0.12f * dim, 1});
  sh.fill(r.s0, r.s1, horizon - 1, horizon + 1, ink.ink);
  const int cx = (r.s0 + r.s1) / 2;
  for (int d = 5; d <= 60; d += 5) {
    const int half = d % 10 == 0 ? 14 : 7;
    for (int sgn : {1, -1}) {
      const int t = horizon + sgn * (int)std::lround(d * k);
      if (t <= r.t0 || t >= r.t1 - 1) continue;
      sh.fill(cx - half, cx + half, t, t + 1, ink.ink);
    }
  }
}
// Ticks at 10, 20, 30, 45 and 60 degrees either side of the top, a triangle at the top.
void draw_bank(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  const float cx = (r.s0 + r.s1) / 2.0f, cy = (r.t0 + r.t1) / 2.0f, R = (r.s1 - r.s0) / 2.0f - 4;
  for (int d : {-60, -45, -30, -20, -10, 10, 20, 30, 45, 60}) {
    const float a = d * (float)M_PI / 180, len = (d % 30 == 0) ? 0.14f : 0.08f;
    for (float q = 1 - len; q <= 1; q += 0.01f)
      for (int w = -1; w <= 0; ++w)
        sh.over((int)std::floor(cx + std::sin(a) * R * q) + w, (int)std::floor(cy + std::cos(a) * R * q), ink.ink);
  }
  for (int row = 0; row < 7; ++row)
    sh.fill((int)cx - row, (int)cx + row + 1, (int)(cy + R - 8) + row, (int)(cy + R - 7) + row, ink.ink);
}
// A dark frame round a clear window: a circle of 0.85 of the half width (round), or an inset
// square (electronic), with a thin light rim.
void draw_bezel(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  const float cx = (r.s0 + r.s1) / 2.0f, cy = (r.t0 + r.t1) / 2.0f;
  const float hw = (r.s1 - r.s0) / 2.0f, hh = (r.t1 - r.t0) / 2.0f, R = 0.72f * std::min(hw, hh);
  for (int t = r.t0; t < r.t1; ++t)
    for (int s = r.s0; s < r.s1; ++s) {
      const float dx = s + 0.5f - cx, dy = t + 0.5f - cy;
      const float d  = r.arg ? std::max(std::fabs(dx), std::fabs(dy)) : std::sqrt(dx * dx + dy * dy);
      const float in = r.arg ? 0.92f * hw : R;
      if (d < in) continue;
      sh.over(s, t, d < in + 1.5f ? ink.frame : ink.face);
    }
}
// Black that thickens from clear at the middle to half opacity at the rim.
void draw_shadow(Sheet& sh, const LegacyRegion& r, const Inks&) {
  const float cx = (r.s0 + r.s1) / 2.0f, cy = (r.t0 + r.t1) / 2.0f, R = (r.s1 - r.s0) / 2.0f;
  for (int t = r.t0; t < r.t1; ++t)
    for (int s = r.s0; s < r.s1; ++s) {
      const float d = std::sqrt((s - cx) * (s - cx) + (t - cy) * (t - cy)) / R;
      if (d > 0.75f) sh.over(s, t, {0, 0, 0, std::min(0.5f, (d - 0.75f) * 2)});
    }
}
// The aircraft symbol: two wing bars and a centre dot on the reference row (two rows above the
// cell's bottom edge for a single cue, its middle otherwise); the V-bar: a chevron in magenta.
void draw_symbol(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  const int   cx = (r.s0 + r.s1) / 2, w = r.s1 - r.s0;
  const Rgba  amber{0.98f, 0.62f, 0.10f, 1}, magenta{0.92f, 0.25f, 0.85f, 1};
  const Rgba& c = ink.glow ? ink.lamp : (r.arg ? magenta : amber);
  if (r.arg == 1) {
    for (int i = 0; i < w / 2 - 2; ++i) {
      const int t = r.t0 + 1 + i * (r.t1 - r.t0 - 3) / (w / 2);
      sh.fill(cx - i - 2, cx - i, t, t + 2, c);
      sh.fill(cx + i, cx + i + 2, t, t + 2, c);
    }
    return;
  }
  const int row = r.t1 - r.t0 > 20 ? r.t1 - 3 : r.t1 - 2;
  sh.fill(r.s0 + 2, cx - 8, row - 1, row + 1, c);
  sh.fill(cx + 8, r.s1 - 2, row - 1, row + 1, c);
  sh.fill(cx - 2, cx + 2, row - 2, row + 2, c);
}

// ---------------------------------------------------------------------------
// Lamps, keys and the unit patch
// ---------------------------------------------------------------------------
// Self-lit colours, the same by day and by night: an incandescent lamp
// behind red, green and amber lenses.
constexpr Rgba LAMP_RED{0.95f, 0.16f, 0.10f, 1}, LAMP_GREEN{0.22f, 0.90f, 0.30f, 1},
    LAMP_AMBER{1.0f, 0.72f, 0.10f, 1}, LEGEND{0.08f, 0.06f, 0.04f, 1};

// A lamp lens over [s0, s1) x [t0, t1): the colour, its rim a shade darker.
void lens(Sheet& sh, int s0, int s1, int t0, int t1, Rgba c) {
  sh.fill(s0, s1, t0, t1, {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1});
  if (s1 - s0 > 2 && t1 - t0 > 2) sh.fill(s0 + 1, s1 - 1, t0 + 1, t1 - 1, c);
}
// Gear lamps: the cells of a state pair lie 7 rows apart from the region's
// top (8 rows each, a row shared): red (in transit) over green (down and
// locked), twice; the last band stays dark.
void draw_gear_lamps(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  const int top = r.t1;
  lens(sh, r.s0, r.s1, top - 8, top, LAMP_RED);
  lens(sh, r.s0, r.s1, top - 15, top - 8, LAMP_GREEN);
  lens(sh, r.s0, r.s1, top - 23, top - 15, LAMP_RED);
  lens(sh, r.s0, r.s1, top - 30, top - 23, LAMP_GREEN);
  lens(sh, r.s0, r.s1, r.t0, top - 30, ink.lamp_off);
}
// Magneto and starter key, one cell a state 15 texels apart: off, right,
// left, both and start, the key turned 45 degrees a step clockwise from the
// left.
void draw_magneto(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  for (int n = 0; n < 5; ++n) {
    const float cx = r.s0 + 15 * n + 8.0f, cy = (r.t0 + r.t1) / 2.0f;
    for (int t = r.t0; t < r.t1; ++t)
      for (int s = r.s0 + 15 * n; s < std::min(r.s0 + 15 * n + 16, r.s1); ++s) {
        const float d = std::hypot(s + 0.5f - cx, t + 0.5f - cy);
        if (d <= 7.8f) sh.over(s, t, d > 6.8f ? ink.frame : ink.face);
      }
    // The key: a bar across the face, its pointing end light and wide.
    const float a = (-90.0f + 45.0f * n) * (float)M_PI / 180.0f, sx = std::sin(a), cy_ = std::cos(a);
    for (float k = -5.5f; k <= 5.5f; k += 0.25f)
      for (float w = -1.0f; w <= 1.0f; w += 0.5f) {
        if (k < 0 && std::fabs(w) > 0.5f) continue;
        const float x = cx + sx * k + cy_ * w, y = cy + cy_ * k - sx * w;
        sh.over((int)std::floor(x), (int)std::floor(y), k > 0 ? ink.ink : ink.frame);
      }
  }
}
// Annunciator lights, type 377 in the top cell and each next type 10 rows
// below, each its legend (in our words) dark on its lens: red for the
// warnings, amber for the cautions.
void draw_annunciators(Sheet& sh, const LegacyRegion& r) {
  struct Legend {
    const char* text;
    bool        warning;
  };
  static const Legend L[18] = {{"CAUT", false},   {"WARN", true},    {"ACCEPT", false}, {"GPWS", true},
                               {"AP OFF", true},  {"SPDBRK", false}, {"VACUUM", false}, {"VOLTS", false},
                               {"FUEL Q", false}, {"HYD P", false},  {"INVERT", false}, {"GEN", false},
                               {"FUEL P", false}, {"OIL P", false},  {"OIL T", false},  {"IGN", false},
                               {"CHIP", false},   {"FIRE", true}};
  for (int i = 0; i < 18; ++i) {
    const int t1 = r.t1 - 10 * i, t0 = t1 - 10;
    if (t0 < r.t0) break;
    lens(sh, r.s0, r.s1, t0, t1, L[i].warning ? LAMP_RED : LAMP_AMBER);
    label(sh, (r.s0 + r.s1) / 2.0f, t0 + 8, L[i].text, LEGEND, false);
  }
}
// "KNOTS" in letters 3 texels wide and 5 high, one apart, centred on the
// face: the patch is 20 x 8 texels.
void draw_patch(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  static const char* const SMALL[5] = {"#.#/#.#/##./#.#/#.#", "##./#.#/#.#/#.#/#.#", ".#./#.#/#.#/#.#/.#.",
                                       "###/.#./.#./.#./.#.", ".##/#../.#./..#/##."};
  sh.fill(r.s0, r.s1, r.t0, r.t1, ink.face);
  const int w = 5 * 4 - 1, s0 = r.s0 + (r.s1 - r.s0 - w) / 2, top = r.t0 + (r.t1 - r.t0 + 5) / 2 - 1;
  for (int i = 0; i < 5; ++i) glyph(sh, s0 + 4 * i, top, SMALL[i], ink.ink, 1, false);
}

// ---------------------------------------------------------------------------
// The moving map's symbols, mark and needles
// ---------------------------------------------------------------------------
// The map's symbols in light ink (the map tints them with its text colour), each within its
// 14-texel cell: the chart symbols of a navigation display (a dotted ring for an NDB, a hexagon
// with a centre dot for a VOR, a triangle for a fix, a ring with a runway bar for an airport).
void draw_map_symbol(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  const float cx = (r.s0 + r.s1) / 2.0f, cy = (r.t0 + r.t1) / 2.0f;
  for (int t = r.t0; t < r.t1; ++t)
    for (int s = r.s0; s < r.s1; ++s) {
      const float x = s + 0.5f - cx, y = t + 0.5f - cy, d = std::hypot(x, y);
      const float a = std::atan2(y, x);
      bool        on = false;
      switch (r.arg) {
        case 0:  // NDB: a ring of dots round a centre dot
          on = (d >= 5 && d <= 6.5f && std::fmod(a + 7.0f * (float)M_PI, (float)M_PI / 4) < (float)M_PI / 8) || d <= 1.5f;
          break;
        case 1: {  // VOR: a hexagon outline and a centre dot
          const float hex = std::max({std::fabs(y), std::fabs(0.866f * x + 0.5f * y), std::fabs(0.866f * x - 0.5f * y)});
          on = (hex >= 4.8f && hex <= 6.0f) || d <= 1.2f;
          break;
        }
        case 2: {  // fix: a triangle outline pointing up
          const float e = std::max(-y - 4.5f, std::max(0.866f * x + 0.5f * y, -0.866f * x + 0.5f * y) - 2.25f);
          on = e <= 0 && e >= -1.3f;
          break;
        }
        default:  // airport: a ring and a runway bar across it
          on = (d >= 4.8f && d <= 6.2f) || (std::fabs(x + y) <= 1.1f && d <= 6.2f);
          break;
      }
      if (on) sh.over(s, t, ink.ink);
    }
}
// The selection mark: a lit green bar along the cell's lower edge and a thin frame, so that the
// button's own face shows through.
void draw_map_mark(Sheet& sh, const LegacyRegion& r, const Inks&) {
  const Rgba green{0.30f, 1.0f, 0.35f, 1};
  sh.fill(r.s0, r.s1, r.t0, r.t0 + 1, green);
  sh.fill(r.s0, r.s1, r.t1 - 1, r.t1, green);
  sh.fill(r.s0, r.s0 + 1, r.t0, r.t1, green);
  sh.fill(r.s1 - 1, r.s1, r.t0, r.t1, green);
  sh.fill(r.s0 + 4, r.s1 - 4, r.t0 + 3, r.t0 + 6, green);
}
// Needles of the map: the own aircraft (44, 45), the wind arrow (46), the runway (47) and the
// bearing pointers' heads (61, 63, 65, 67, an arrowhead at the ring) and tails (62, 64, 66, 68,
// a cross bar at the ring); the second pointer's pair drawn double. False for other kinds.
bool draw_map_needle(Sheet& sh, const LegacyNeedle& n, int kind, const Inks& ink) {
  const bool own = kind == 44 || kind == 45, wind = kind == 46, rwy = kind == 47;
  const bool head = kind >= 61 && kind <= 67 && kind % 2 == 1, tail = kind >= 62 && kind <= 68 && kind % 2 == 0;
  if (!own && !wind && !rwy && !head && !tail) return false;
  const float w = (float)(n.s1 - n.s0), h = (float)(n.t1 - n.t0), cx = n.s0 + w / 2;
  const bool  dbl = kind == 63 || kind == 64 || kind == 67 || kind == 68;
  const Rgba  c   = ink.ink;
  for (int t = n.t0; t < n.t1; ++t)
    for (int s = n.s0; s < n.s1; ++s) {
      const float x = s + 0.5f - cx, u = (t + 0.5f - n.t0) / h;  // u 0 at the cell's foot, 1 at its top
      const float ax = std::fabs(x);
      bool        on = false;
      if (own) {
        // A small aircraft seen from above, nose up: fuselage, wings, tail plane.
        on = (ax <= 1.2f && u >= 0.2f && u <= 0.85f) || (ax <= w / 2 - 1 && u >= 0.5f && u <= 0.58f) ||
             (ax <= w / 4 && u >= 0.2f && u <= 0.26f) || (ax <= (0.92f - u) * w && u > 0.85f && u < 0.92f);
      } else if (wind) {
        on = (ax <= 1 && u <= 0.7f) || (u > 0.6f && ax <= (1 - u) * w * 1.2f);
      } else if (rwy) {
        on = ax <= 2 && u >= 0.1f && u <= 0.9f;
      } else {
        const float bar = dbl ? std::fabs(ax - 2.5f) : ax;
        on              = bar <= 0.9f;
        if (head) on = (on && u < 0.75f) || (u >= 0.7f && ax <= (1 - u) * w * 1.6f);
        if (tail) on = on || (u <= 0.08f && ax <= w / 2 - 2);
      }
      if (on) sh.over(s, t, c);
    }
  return true;
}

void draw_region(Sheet& sh, const LegacyRegion& r, const Inks& ink) {
  switch (r.art) {
    case LA_FONT: draw_font(sh, r, ink); break;
    case LA_DRUM: draw_drum(sh, r, ink); break;
    case LA_COMPASS: draw_compass(sh, r, ink); break;
    case LA_HEADING: draw_heading(sh, r, ink); break;
    case LA_MINUS:
      sh.fill(r.s0, r.s1, r.t0, r.t1, ink.face);
      sh.fill(r.s0, r.s1, r.t0 + 2, r.t0 + 3, ink.ink);
      break;
    case LA_NEEDLE: break;
    case LA_CARD: draw_card(sh, r, ink); break;
    case LA_SWITCH: draw_cells(sh, r, ink, r.s1 - r.s0 > 40 ? 32 : r.s1 - r.s0, r.t1 - r.t0 > 40 ? 32 : r.t1 - r.t0, false); break;
    case LA_SELECTOR: draw_selector(sh, r, ink); break;
    case LA_LAMP: draw_cells(sh, r, ink, r.s1 - r.s0 > 40 ? 32 : r.s1 - r.s0, r.t1 - r.t0 > 20 ? 10 : r.t1 - r.t0, true); break;
    case LA_LEVER: draw_levers(sh, r, ink); break;
    case LA_WINDOW: draw_window(sh, r, ink); break;
    case LA_PITCH: draw_pitch(sh, r, ink); break;
    case LA_BANK: draw_bank(sh, r, ink); break;
    case LA_BEZEL: draw_bezel(sh, r, ink); break;
    case LA_SHADOW: draw_shadow(sh, r, ink); break;
    case LA_SYMBOL: draw_symbol(sh, r, ink); break;
    case LA_SOLID: sh.fill(r.s0, r.s1, r.t0, r.t1, ink.ink); break;
    case LA_PATCH: draw_patch(sh, r, ink); break;
    case LA_GEAR_LAMP: draw_gear_lamps(sh, r, ink); break;
    case LA_MAGNETO: draw_magneto(sh, r, ink); break;
    case LA_ANNUNCIATOR: draw_annunciators(sh, r); break;
    case LA_MAP_SYMBOL: draw_map_symbol(sh, r, ink); break;
    case LA_MAP_MARK: draw_map_mark(sh, r, ink); break;
  }
}

// ---------------------------------------------------------------------------
// The ECAM's lit page button
// ---------------------------------------------------------------------------
// The lit page-button cell of types 268 to 272 (s 322 to 352, t 255 to 277, on the radio heads'
// row past the six cells they use): clear, so that the panel image's key shows through, with a
// green lit bar across the key's upper part, the same by day and by night (the key lights
// itself). Green as a selected system page's key is lit on electronic system displays.
void draw_ecam_lit_button(Sheet& sh) {
  sh.clear(322, 352, 255, 277);
  lens(sh, 327, 347, 268, 273, LAMP_GREEN);
}

// ---------------------------------------------------------------------------
// Orbiter display symbols (needle kinds 40 to 43)
// ---------------------------------------------------------------------------
// Symbols of the orbiter's glass displays, 16 x 15 texels each, drawn over the tapered needles
// the general loop leaves in their cells: 40 a predicted position (a ring), 41 a trail or
// predictor point (a dot), 42 the aircraft from above (a delta planform, nose up), 43 the
// aircraft from the side (nose to the left, where the distance to go runs down; a positive pitch
// turns it clockwise, nose up). White: the display's own light, the same by day and by night.
void draw_orbiter_symbols(Sheet& sh) {
  const Rgba white{1, 1, 1, 1};
  for (int kind = 40; kind <= 43; ++kind) {
    const LegacyNeedle& n = LEGACY_NEEDLES[kind];
    sh.clear(n.s0, n.s1, n.t0, n.t1);
    const float cx = (n.s0 + n.s1) / 2.0f, cy = (n.t0 + n.t1) / 2.0f;
    for (int t = n.t0; t < n.t1; ++t)
      for (int s = n.s0; s < n.s1; ++s) {
        const float x = s + 0.5f - cx, y = t + 0.5f - cy, r = std::hypot(x, y);
        bool        on = false;
        if (kind == 40) on = r >= 3.0f && r <= 5.0f;
        if (kind == 41) on = r <= 2.6f;
        if (kind == 42) {
          // Delta wing from y -3 to the nose at y 6, fuselage 2 texels wide to the tail at -6.
          on = (y >= -3.0f && y <= 6.0f && std::fabs(x) <= 6.5f * (6.0f - y) / 9.0f) ||
               (std::fabs(x) <= 1.0f && y >= -6.5f && y <= 6.5f);
        }
        if (kind == 43) {
          // Fuselage 3 texels high from the nose at x -7 to the tail at 7, its nose rounded, a
          // fin above the tail.
          on = (std::fabs(y) <= 1.5f && x >= -6.0f && x <= 7.0f) || (std::hypot(x + 6.0f, y) <= 1.5f) ||
               (x >= 3.0f && x <= 7.0f && y >= 1.0f && y <= 1.0f + 1.2f * (x - 3.0f));
        }
        if (on) sh.over(s, t, white);
      }
  }
}

int sheet_side(int sheet) { return sheet == LS_COMPASS || sheet == LS_HSI ? 128 : 512; }

Sheet draw_sheet(int sheet, const Inks& ink) {
  Sheet sh(sheet_side(sheet));
  // Font 118 lies under the switch cells, which win: the font first.
  for (const LegacyRegion& r : LEGACY_REGIONS)
    if (r.sheet == sheet && r.art == LA_FONT && r.arg == 118) draw_region(sh, r, ink);
  // The magneto keys and the plain texels share their cells with other
  // regions' (the DME digits, a DME source light) and are drawn over them.
  auto late = [](const LegacyRegion& r) { return r.art == LA_MAGNETO || r.art == LA_SOLID; };
  for (const LegacyRegion& r : LEGACY_REGIONS)
    if (r.sheet == sheet && !(r.art == LA_FONT && r.arg == 118) && !late(r)) draw_region(sh, r, ink);
  for (const LegacyRegion& r : LEGACY_REGIONS)
    if (r.sheet == sheet && late(r)) draw_region(sh, r, ink);
  if (sheet == LS_LIN)
    for (const LegacyNeedle& n : LEGACY_NEEDLES)
      if (!draw_hsi_needle(sh, n, (int)(&n - LEGACY_NEEDLES), ink) &&
          !draw_map_needle(sh, n, (int)(&n - LEGACY_NEEDLES), ink))
        draw_needle(sh, n, ink);
  if (sheet == LS_NEAR) draw_ecam_lit_button(sh);
  if (sheet == LS_LIN) draw_orbiter_symbols(sh);
  return sh;
}

// The probe set: region i in a colour of its own (i + 1 spread over the
// three channels), later regions over earlier ones.
Sheet probe_sheet(int sheet) {
  Sheet sh(sheet_side(sheet));
  for (size_t i = 0; i < LEGACY_REGION_COUNT; i++) {
    const LegacyRegion& r = LEGACY_REGIONS[i];
    if (r.sheet != sheet) continue;
    const unsigned v = (unsigned)(i + 1) * 2654435761u;
    sh.fill(r.s0, r.s1, r.t0, r.t1, {((v >> 24) & 255) / 255.f, ((v >> 16) & 255) / 255.f, (((v >> 8) & 255) | 1) / 255.f, 1});
    // A pitch card's lower half (below the horizon row) in the complement, so that a picture
    // shows where the horizon falls.
    if (r.art == LA_PITCH) {
      const unsigned w = ~v;
      sh.fill(r.s0, r.s1, r.t0, 384, {((w >> 24) & 255) / 255.f, ((w >> 16) & 255) / 255.f, (((w >> 8) & 255) | 1) / 255.f, 1});
    }
  }
  if (sheet == LS_LIN)
    for (size_t k = 0; k < 69; k++) {
      const LegacyNeedle& n = LEGACY_NEEDLES[k];
      const unsigned      v = (unsigned)(k + 1000) * 2654435761u;
      sh.fill(n.s0, n.s1, n.t0, n.t1, {((v >> 24) & 255) / 255.f, ((v >> 16) & 255) / 255.f, (((v >> 8) & 255) | 1) / 255.f, 1});
    }
  return sh;
}

}  // namespace

int main(int argc, char** argv) {
  const bool probe = argc == 3 && std::strcmp(argv[1], "--probe") == 0;
  const bool own   = argc == 3 && std::strcmp(argv[1], "--own") == 0;
  if (argc != 2 && !probe && !own) {
    std::fprintf(stderr, "usage: gen_legacy_sheets [--probe] <folder> | --own <stem>\n");
    return 2;
  }
  if (own) {
    struct Own {
      const char* suffix;
      int         sheet;
      bool        lit;
    };
    const Own owns[] = {{"_test_nearest.png", LS_NEAR, false}, {"_test_nearest_LIT.png", LS_NEAR, true},
                        {"_test_linear.png", LS_LIN, false},   {"_test_linear_LIT.png", LS_LIN, true}};
    for (const Own& o : owns) {
      const std::string path = std::string(argv[2]) + o.suffix;
      if (!draw_sheet(o.sheet, o.lit ? LIT : DAY).write(path)) {
        std::fprintf(stderr, "gen_legacy_sheets: cannot write %s\n", path.c_str());
        return 1;
      }
    }
    return 0;
  }
  const std::string dir = std::string(argv[argc - 1]) + "/";
  struct Out {
    const char* name;
    int         sheet;
    bool        lit;
  };
  const Out outs[] = {
      {"panel_test_nearest.png", LS_NEAR, false}, {"panel_test_nearest_LIT.png", LS_NEAR, true},
      {"panel_test_linear.png", LS_LIN, false},   {"panel_test_linear_LIT.png", LS_LIN, true},
      {"panel_blend_linear.png", LS_BLEND, false}, {"panel_compass_rose.png", LS_COMPASS, false},
      {"panel_HSI_rose.png", LS_HSI, false},
  };
  for (const Out& o : outs) {
    const Sheet sh = probe ? probe_sheet(o.sheet) : draw_sheet(o.sheet, o.lit ? LIT : DAY);
    if (!sh.write(dir + o.name)) {
      std::fprintf(stderr, "gen_legacy_sheets: cannot write %s%s\n", dir.c_str(), o.name);
      return 1;
    }
  }
  return 0;
}
