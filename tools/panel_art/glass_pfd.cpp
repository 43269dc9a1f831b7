// glass_pfd.cpp -- the art of the glass primary flight display (233) and
// of the Argus display (225): bezels with their keys and knobs, the
// horizon, the sprite strip, the face and the text image of the primary
// display; the Argus's buttons, top band, symbol and glyph atlas and digit
// strip. The multi-function display's map screen (234) is the moving map's
// (moving_map.cpp).
// Runs: at build time, inside tools/gen_panel_content, placed or not.

#include <cmath>
#include <string>
#include <utility>

#include "panel_art.h"

namespace {

// The primary display's unit: its face 392 texels wide is 314 units, so
// 1.25 texels a unit (the drawer's u).
constexpr float U = 392.0f / 314.0f;
constexpr int   FACE_W = 392, FACE_H = 400;
// The bezel: keys at +-180 u with their 20-unit half width, the knobs at
// -142 u, the brightness knob at (180, 112) with its 20 half size; 4 texels
// of plate over and under the screen, 7 beside the keys' outer edges, so
// that at full scale (its letters 7 pixels high) the display stands in the
// 408 rows between the default scroll's bottom and the shield's foot with
// its field's placard.
constexpr int BASE_W = 480, BASE_H = 408;
// Sprites: 32 frames of 32 x 256 texels, drawn about their frame's centre.
constexpr int SPR_W = 32, SPR_H = 256;

constexpr RGB PFD_SKY{40, 110, 200}, PFD_GROUND{130, 84, 40}, PFD_WHITE{240, 240, 240}, PFD_MAGENTA{230, 60, 220},
              PFD_CYAN{60, 220, 230}, YELLOW{250, 210, 40}, GREEN_D{60, 230, 90}, PFD_GREY{120, 120, 128},
              PFD_GLASS{14, 16, 20}, BOX{0, 0, 0};
constexpr float PI = 3.14159265f;

void clear(Image& im, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) im.set(x, y, 0, 0, 0, 0);
}

// [SECTION] Primary display

// Layer 0: sky over ground, the horizon line through the centre, pitch
// lines every 5 degrees at 2 u a degree, their tens written at both ends.
void draw_pfd_horizon(const std::string& path) {
  constexpr int N = 1024;
  Image         im(N, N);
  fill(im, 0, N / 2, N - 1, N - 1, PFD_SKY);
  fill(im, 0, 0, N - 1, N / 2 - 1, PFD_GROUND);
  fill(im, 0, N / 2 - 1, N - 1, N / 2, PFD_WHITE);
  for (int d = -80; d <= 80; d += 5) {
    if (d == 0) continue;
    const int   y    = (int)std::lround(N / 2 + 2.0f * U * d);
    const int   half = (int)std::lround((d % 10 == 0 ? 24.0f : 10.0f) * U);
    fill(im, N / 2 - half, y, N / 2 + half, y, PFD_WHITE);
    if (d % 10 != 0) continue;
    const std::string t = std::to_string(std::abs(d));
    for (size_t i = 0; i < t.size(); ++i) {
      draw_glyph(im, N / 2 - half - 14 + (int)i * 6, y - 3, t[i], 240, 240, 240);
      draw_glyph(im, N / 2 + half + 3 + (int)i * 6, y - 3, t[i], 240, 240, 240);
    }
  }
  im.save(path);
}

// Frame f's centre in the sprite strip.
struct Spr {
  Image& im;
  float  cx, cy;
  Spr(Image& i, int f) : im(i), cx(f * SPR_W + SPR_W / 2.0f - 0.5f), cy(SPR_H / 2.0f - 0.5f) {}
  void line(float x0, float y0, float x1, float y1, float hw, RGB c) const {
    bar(im, cx + x0 * U, cy + y0 * U, cx + x1 * U, cy + y1 * U, hw, c);
  }
  void dot(float x, float y, float r, RGB c) const { disc(im, cx + x * U, cy + y * U, r, c); }
  void tri(float x0, float y0, float x1, float y1, float x2, float y2, RGB c) const {
    // Filled by strokes from the apex to the base.
    for (int i = 0; i <= 16; ++i) {
      const float t = i / 16.0f;
      line(x0, y0, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, 0.6f, c);
    }
  }
};

// Layer 1: the 32 sprites (frames of 32 x 256 texels, positions in units
// from the frame's centre, up the frame's top; a turned sprite turns about
// its centre).
void draw_sprites(const std::string& path) {
  Image im(32 * SPR_W, SPR_H);
  // 0 to 2: bank marks on the attitude's 60-unit circle.
  Spr(im, 0).line(0, 54, 0, 58, 0.7f, PFD_WHITE);
  Spr(im, 1).line(0, 53, 0, 59, 0.9f, PFD_WHITE);
  Spr(im, 2).tri(0, 54, -3, 59, 3, 59, PFD_WHITE);
  // 3: the horizon's centre dot; 4: the slip brick under the roll pointer.
  Spr(im, 3).dot(0, 0, 2.0f, YELLOW);
  Spr(im, 4).line(-4, 49, 4, 49, 1.5f, PFD_WHITE);
  // 5 to 7: deviation scale (two dots each side), diamond, scale without signal.
  for (int k : {-2, -1, 1, 2}) Spr(im, 5).dot(0, 11.5f * k, 2.0f, PFD_WHITE);
  Spr(im, 6).tri(0, 4, -3, 0, 3, 0, PFD_MAGENTA), Spr(im, 6).tri(0, -4, -3, 0, 3, 0, PFD_MAGENTA);
  for (int k : {-2, -1, 1, 2}) Spr(im, 7).dot(0, 11.5f * k, 1.2f, PFD_GREY);
  // 8: vertical-speed pointer, 9 and 10 its bug (hollow; filled in the
  // vertical-speed mode), all on the scale 40 units from the pivot.
  Spr(im, 8).line(0, 28, 0, 46, 1.2f, PFD_WHITE);
  for (int f : {9, 10}) {
    Spr s(im, f);
    s.line(-3, 44, 3, 44, 0.6f, PFD_CYAN), s.line(-3, 44, -3, 49, 0.6f, PFD_CYAN), s.line(3, 44, 3, 49, 0.6f, PFD_CYAN);
    if (f == 10) s.line(0, 44, 0, 49, 1.8f, PFD_CYAN);
  }
  // 11: the wind arrow, pointing where the wind goes.
  Spr(im, 11).line(0, -5, 0, 5, 0.6f, PFD_WHITE), Spr(im, 11).tri(0, 6, -2, 3, 2, 3, PFD_WHITE);
  // 12 to 15: rose marks, full rose (radius 42) and arc (radius 62).
  Spr(im, 12).line(0, 40, 0, 43, 0.5f, PFD_WHITE);
  Spr(im, 13).line(0, 37, 0, 43, 0.6f, PFD_WHITE);
  Spr(im, 14).line(0, 60, 0, 63, 0.5f, PFD_WHITE);
  Spr(im, 15).line(0, 57, 0, 63, 0.6f, PFD_WHITE);
  // 16: course deviation dots; 17: TO arrow; 18: course pointer with its
  // gap for the bar; 19: the deviation bar; 20: bearing pointer.
  for (int k : {-2, -1, 1, 2}) Spr(im, 16).dot(0, 11.5f * k, 1.8f, PFD_WHITE);
  Spr(im, 17).tri(0, 24, -3, 19, 3, 19, PFD_MAGENTA);
  Spr(im, 18).line(0, 18, 0, 36, 0.9f, PFD_MAGENTA), Spr(im, 18).tri(0, 41, -3, 35, 3, 35, PFD_MAGENTA);
  Spr(im, 18).line(0, -36, 0, -18, 0.9f, PFD_MAGENTA);
  Spr(im, 19).line(0, -16, 0, 16, 0.9f, PFD_MAGENTA);
  Spr(im, 20).line(0, -40, 0, -30, 0.6f, PFD_CYAN), Spr(im, 20).line(0, 30, 0, 40, 0.6f, PFD_CYAN);
  Spr(im, 20).tri(0, 44, -3, 38, 3, 38, PFD_CYAN);
  // 21: the track diamond; 22 to 23, 27 to 28: heading bugs (hollow; filled
  // in heading mode) on the rose and the arc.
  Spr(im, 21).dot(0, 40, 1.8f, PFD_MAGENTA);
  for (int f : {22, 23, 27, 28}) {
    const float r = f < 27 ? 43.0f : 63.0f;
    Spr         s(im, f);
    s.line(-4, r, -1.5f, r - 3, 0.6f, PFD_CYAN), s.line(4, r, 1.5f, r - 3, 0.6f, PFD_CYAN), s.line(-4, r, 4, r, 0.6f, PFD_CYAN);
    if (f == 23 || f == 28) s.line(0, r - 1, 0, r + 1, 2.2f, PFD_CYAN);
  }
  // 24: the aircraft at the rose's centre.
  Spr(im, 24).line(0, -6, 0, 6, 0.8f, PFD_WHITE), Spr(im, 24).line(-6, 1, 6, 1, 0.8f, PFD_WHITE);
  Spr(im, 24).line(-2.5f, -5, 2.5f, -5, 0.6f, PFD_WHITE);
  // 25, 26: the frame round the selected altitude and the baro setting,
  // drawn turned a quarter: the strip's length across the text's height.
  for (int f : {25, 26}) {
    Spr s(im, f);
    const float h = 6.0f, w = 15.0f;
    s.line(-h, -w, -h, w, 0.5f, PFD_CYAN), s.line(h, -w, h, w, 0.5f, PFD_CYAN);
    s.line(-h, -w, h, -w, 0.5f, PFD_CYAN), s.line(-h, w, h, w, 0.5f, PFD_CYAN);
  }
  // 30 and 31 together: the key highlight, a box round the key's text.
  {
    const float cx = 30 * SPR_W + SPR_W - 0.5f, cy = SPR_H / 2.0f - 0.5f;
    const float h = 10.0f * U, w = 20.0f * U;
    for (float y : {cy - w, cy + w}) bar(im, cx - h, y, cx + h, y, 0.6f, PFD_CYAN);
    for (float x : {cx - h, cx + h}) bar(im, x, cy - w, x, cy + w, 0.6f, PFD_CYAN);
  }
  im.save(path);
}

// Layer 2: the face, dark glass clear over the attitude window, the rose
// and arc band and the turn-rate arc; fixed marks (the aircraft's wings,
// the roll pointer, the vertical-speed scale, the lubber line and the
// readout boxes) drawn on it.
void draw_face(const std::string& path) {
  Image im(FACE_W, FACE_H);
  fill(im, 0, 0, FACE_W - 1, FACE_H - 1, PFD_GLASS);
  const float cx = FACE_W / 2.0f - 0.5f, cy = FACE_H / 2.0f - 0.5f;
  auto at = [&](float x, float y) { return std::make_pair(cx + x * U, cy + y * U); };
  // The attitude window, x -157 to 157, y -4 to 116.
  clear(im, 0, (int)std::lround(cy - 4 * U), FACE_W - 1, (int)std::lround(cy + 116 * U));
  // The rose (centre -68, to radius 56) and the arc (centre -90, to 68).
  for (int y = 0; y < FACE_H; ++y)
    for (int x = 0; x < FACE_W; ++x) {
      const float ux = (x - cx) / U, uy = (y - cy) / U;
      const bool  rose = ux * ux + (uy + 68) * (uy + 68) <= 56 * 56, arc = ux * ux + (uy + 90) * (uy + 90) <= 68 * 68;
      if ((rose || arc) && uy <= -4) im.set(x, y, 0, 0, 0, 0);
    }
  // Boxes behind the speed readouts, the heading and the wind.
  auto box = [&](float x0, float y0, float x1, float y1) {
    const auto a = at(x0, y0), b = at(x1, y1);
    fill(im, (int)a.first, (int)a.second, (int)b.first, (int)b.second, BOX);
    const RGB e = PFD_GREY;
    fill(im, (int)a.first, (int)a.second, (int)b.first, (int)a.second, e);
    fill(im, (int)a.first, (int)b.second, (int)b.first, (int)b.second, e);
    fill(im, (int)a.first, (int)a.second, (int)a.first, (int)b.second, e);
    fill(im, (int)b.first, (int)a.second, (int)b.first, (int)b.second, e);
  };
  // (The heading readout stands on the glass with no box: the turn-rate
  // arc passes under it.)
  box(-147, -5, -85, 14);
  box(58, 101, 90, 113);
  box(58, -4, 84, 7);
  // The aircraft's wings and the roll pointer over the attitude.
  const auto c = at(0, 56);
  bar(im, c.first - 40 * U, c.second, c.first - 14 * U, c.second, 1.5f, YELLOW);
  bar(im, c.first + 14 * U, c.second, c.first + 40 * U, c.second, 1.5f, YELLOW);
  bar(im, c.first - 14 * U, c.second, c.first - 14 * U, c.second - 5 * U, 1.5f, YELLOW);
  bar(im, c.first + 14 * U, c.second, c.first + 14 * U, c.second - 5 * U, 1.5f, YELLOW);
  for (int i = 0; i <= 8; ++i)
    bar(im, c.first, c.second + 53 * U, c.first - 3 * U + 6 * U * i / 8.0f, c.second + 48 * U, 0.5f, YELLOW);
  // The vertical-speed scale: ticks on the 40-unit circle about (190, 56)
  // at 0, +-500, +-1000, +-1500, +-2000 ft/min, the thousands written.
  const auto p = at(190, 56);
  for (int v = -2000; v <= 2000; v += 500) {
    float ang = 0.0252f * std::fmax(-1000.0f, std::fmin(1000.0f, (float)v));
    if (v > 1000) ang += 0.01008f * (v - 1000);
    if (v < -1000) ang += 0.01008f * (v + 1000);
    const float a = (270.0f + ang) * PI / 180.0f;
    const float r0 = (v % 1000 == 0 ? 34.0f : 37.0f) * U, r1 = 40.0f * U;
    bar(im, p.first + r0 * std::sin(a), p.second + r0 * std::cos(a), p.first + r1 * std::sin(a),
        p.second + r1 * std::cos(a), 0.6f, PFD_WHITE);
    if (v != 0 && v % 1000 == 0) {
      const float rl = 29.0f * U;
      draw_glyph(im, (int)std::lround(p.first + rl * std::sin(a) - 2), (int)std::lround(p.second + rl * std::cos(a) - 3),
                 (char)('0' + std::abs(v) / 1000), 240, 240, 240);
    }
  }
  // The lubber line over the rose and the turn-rate marks (3 degrees a
  // second: 5.4 degrees of arc) outside it.
  const auto r = at(0, -68);
  bar(im, r.first, r.second + 44 * U, r.first, r.second + 49 * U, 1.0f, PFD_WHITE);
  for (float t : {-5.4f, 5.4f}) {
    const float a = t * PI / 180.0f;
    const auto  q = at(0, -67);
    bar(im, q.first + 56 * U * std::sin(a), q.second + 56 * U * std::cos(a), q.first + 59 * U * std::sin(a),
        q.second + 59 * U * std::cos(a), 0.8f, PFD_WHITE);
  }
  im.save(path);
}

// Layer 3: the text image, 53 glyph cells 6 texels wide (4.8 u: the text
// routine draws whole pixels) and 6 bands 10 texels high, one style each:
// 0 white, 1 magenta (the primary source), 2 light grey (labels, key
// values), 3 white (rose, heading), 4 cyan (a value being set), 5 cyan
// (the selected altitude). The font's rows are 1 texel each, 7 high.
void draw_text(const std::string& path) {
  static const RGB bands[6] = {PFD_WHITE, PFD_MAGENTA, {200, 210, 220}, PFD_WHITE, PFD_CYAN, {120, 230, 240}};
  Image            im(TXT_DIM * 6, 6 * 10);
  for (int b = 0; b < 6; ++b)
    for (int k = 0; k < TXT_DIM; ++k) {
      if (b == 4) fill(im, k * 6, b * 10, k * 6 + 5, b * 10 + 9, {0, 40, 48});
      // The back-quote cell is the degree sign of the courses and bearings.
      if (TEXT_STRIP[k] == '`') {
        for (auto [dx, dy] : {std::pair{1, 7}, {2, 7}, {0, 6}, {3, 6}, {0, 5}, {3, 5}, {1, 4}, {2, 4}})
          im.set(k * 6 + dx, b * 10 + 2 + dy, bands[b].r, bands[b].g, bands[b].b);
        continue;
      }
      draw_glyph(im, k * 6, b * 10 + 2, TEXT_STRIP[k], bands[b].r, bands[b].g, bands[b].b);
    }
  im.save(path);
}

// The bezel: a plate with the screen, four keys each side, two knobs under
// them and the brightness knob top right.
void draw_pfd_base(const std::string& path) {
  Image im(BASE_W, BASE_H);
  plate(im);
  const float cx = BASE_W / 2.0f - 0.5f, cy = BASE_H / 2.0f - 0.5f;
  // The screen in the face's glass colour, so that its clear rose and arc
  // band show no edge where nothing is drawn.
  fill(im, (int)(cx - FACE_W / 2.0f), (int)(cy - FACE_H / 2.0f), (int)(cx + FACE_W / 2.0f), (int)(cy + FACE_H / 2.0f),
       PFD_GLASS);
  for (int side : {-1, 1})
    for (float y : {-17.0f, -43.0f, -69.0f, -95.0f}) {
      const float kx = cx + side * 180.0f * U, ky = cy + y * U;
      fill(im, (int)(kx - 8), (int)(ky - 7), (int)(kx + 8), (int)(ky + 7), EDGE);
      fill(im, (int)(kx - 7), (int)(ky - 6), (int)(kx + 7), (int)(ky + 6), KNOB);
    }
  for (int side : {-1, 1}) {
    disc(im, cx + side * 140.0f * U, cy - 142.0f * U, 14.0f, EDGE);
    disc(im, cx + side * 140.0f * U, cy - 142.0f * U, 12.0f, KNOB);
  }
  disc(im, cx + 180.0f, cy + 112.0f, 17.0f, EDGE);
  disc(im, cx + 180.0f, cy + 112.0f, 15.0f, KNOB);
  label(im, (int)(cx + 180.0f), (int)(cy + 112.0f + 20.0f), "BRT");
  im.save(path);
}

// [SECTION] Argus

// The Argus's glyph of a character: the map font's 3 x 5 rows, each 2
// texels high, in a 4 x 12 cell.
void argus_glyph(Image& im, int x0, int y0, char c, RGB col) {
  const char* rows = map_mini_rows(c);
  if (!rows) return;
  int r = 0, x = 0;
  for (const char* p = rows; *p; ++p) {
    if (*p == '/') {
      ++r, x = 0;
      continue;
    }
    if (*p == '#')
      for (int j = 0; j < 2; ++j) im.set(x0 + x, y0 + (4 - r) * 2 + j + 1, col.r, col.g, col.b);
    ++x;
  }
}

void draw_argus(const std::string& bitmaps) {
  const std::string stem = stem_of(bitmaps, 225);
  // Base: the screen (x -45 to 20, y -43 to 43) and the three mode buttons
  // at x 42, named by what they show.
  Image base(112, 100);
  plate(base);
  const int cx = 56, cy = 50;
  fill(base, cx - 46, cy - 44, cx + 20, cy + 43, PFD_GREY);
  fill(base, cx - 45, cy - 43, cx + 19, cy + 42, {4, 6, 10});
  for (int m = 0; m < 3; ++m) {
    const int by = cy + 24 - 17 * m;
    fill(base, cx + 34, by - 8, cx + 49, by + 7, DARK);
  }
  base.save(stem + ".png");
  // Layer 0: the button, unlit and lit.
  Image btn(28, 14);
  for (int f = 0; f < 2; ++f) {
    fill(btn, f * 14 + 1, 1, f * 14 + 12, 12, {60, 60, 64});
    fill(btn, f * 14 + 3, 4, f * 14 + 10, 9, f ? RGB{120, 255, 140} : RGB{34, 50, 36});
  }
  btn.save(stem + "-1.png");
  // Layer 1: the band over the readouts at the window's top, 66 wide, with
  // the units of the distance and speed after their digits.
  Image top(66, 12);
  fill(top, 0, 0, 65, 11, {10, 14, 20});
  fill(top, 0, 0, 65, 0, PFD_GREY);
  const char* nm = "NM";
  for (int i = 0; nm[i]; ++i) argus_glyph(top, 19 + 4 * i, 0, nm[i], GREEN_D);
  const char* kt = "KT";
  for (int i = 0; kt[i]; ++i) argus_glyph(top, 58 + 4 * i, 0, kt[i], GREEN_D);
  top.save(stem + "-2.png");
  // Layer 2: glyphs (4 x 12 at 4g) and symbols (12 x 24 at 212 + 12c).
  Image atlas(512, 32);
  for (int g = 1; g < TXT_DIM; ++g) {
    char ch = 0;
    if (g <= 10) ch = (char)('0' + g - 1);
    else if (g <= 36) ch = (char)('A' + g - 11);
    else if (g <= 49) ch = "%()-_+=|:<.>,"[g - 37];
    else if (g == 51) ch = '`';
    else if (g == 52) ch = '*';
    if (ch) argus_glyph(atlas, 4 * g, 0, ch, PFD_WHITE);
  }
  auto sym = [&](int c) { return std::make_pair(212.0f + 12.0f * c + 5.5f, 11.5f); };
  {  // the aircraft
    const auto [x, y] = sym(0);
    bar(atlas, x, y - 4, x, y + 5, 0.8f, PFD_WHITE), bar(atlas, x - 5, y + 1, x + 5, y + 1, 0.8f, PFD_WHITE);
    bar(atlas, x - 2, y - 4, x + 2, y - 4, 0.6f, PFD_WHITE);
  }
  {  // airport: a ring
    const auto [x, y] = sym(2);
    for (int k = 0; k < 24; ++k) {
      const float a = k * PI / 12;
      atlas.set((int)std::lround(x + 4 * std::sin(a)), (int)std::lround(y + 4 * std::cos(a)), PFD_CYAN.r, PFD_CYAN.g, PFD_CYAN.b);
    }
  }
  {  // VOR: a hexagon with its centre
    const auto [x, y] = sym(3);
    for (int k = 0; k < 6; ++k) {
      const float a0 = k * PI / 3, a1 = a0 + PI / 3;
      bar(atlas, x + 4.5f * std::sin(a0), y + 4.5f * std::cos(a0), x + 4.5f * std::sin(a1), y + 4.5f * std::cos(a1), 0.4f,
          GREEN_D);
    }
    atlas.set((int)x, (int)y, GREEN_D.r, GREEN_D.g, GREEN_D.b);
  }
  {  // NDB: a dotted ring and its centre
    const auto [x, y] = sym(4);
    for (int k = 0; k < 12; ++k) {
      const float a = k * PI / 6;
      atlas.set((int)std::lround(x + 4 * std::sin(a)), (int)std::lround(y + 4 * std::cos(a)), AMBER.r, AMBER.g, AMBER.b);
    }
    disc(atlas, x, y, 1.2f, AMBER);
  }
  {  // fix: a triangle
    const auto [x, y] = sym(9);
    bar(atlas, x - 4, y - 3, x + 4, y - 3, 0.4f, PFD_WHITE), bar(atlas, x - 4, y - 3, x, y + 4, 0.4f, PFD_WHITE);
    bar(atlas, x + 4, y - 3, x, y + 4, 0.4f, PFD_WHITE);
  }
  atlas.save(stem + "-3.png");
  // Layer 3: the digit strip, 16 cells of 4 x 8 in 3 rows, 24 of the
  // texture's 32 rows (a fourth row above them stays clear).
  Image digits(64, 24);
  static const char CELLS[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '_', '-', ':', 0, 0};
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 16; ++k)
      if (CELLS[k]) {
        const char* rows = map_mini_rows(CELLS[k]);
        if (!rows) continue;
        int r = 0, x = 0;
        for (const char* p = rows; *p; ++p) {
          if (*p == '/') {
            ++r, x = 0;
            continue;
          }
          // Five font rows stretched to 7 texels: the top and bottom rows
          // doubled, so the digits stand 7 pixels high at scale 1.
          static const int y0[5] = {6, 5, 4, 3, 1}, n[5] = {2, 1, 1, 1, 2};
          if (*p == '#')
            for (int j = 0; j < n[r]; ++j) digits.set(k * 4 + x, row * 8 + y0[r] + j, GREEN_D.r, GREEN_D.g, GREEN_D.b);
          ++x;
        }
      }
  digits.save(stem + "-4.png");
}

}  // namespace

void draw_glass_displays(const std::string& bitmaps) {
  const std::string stem = stem_of(bitmaps, 233);
  draw_pfd_base(stem + ".png");
  draw_pfd_horizon(stem + "-1.png");
  draw_sprites(stem + "-2.png");
  draw_face(stem + "-3.png");
  draw_text(stem + "-4.png");
  draw_mfd_screen(bitmaps);
  draw_argus(bitmaps);
}
