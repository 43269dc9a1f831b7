// engine_gauges.cpp -- the art of the engine, fuel, clock, system-gauge and
// annunciator instruments, every type their drawers draw, placed or not: the
// GA and BC dials, tapes and read-outs in the panel's day colours, the ECAM
// gauges dark with lit green, amber and red; and the tape, drum and pair
// records that art fixes.
// Runs: at build time, inside tools/gen_panel_content.
//
// [SECTION] Shared pieces
// [SECTION] Engine dials, tapes and ECAM gauges
// [SECTION] Read-outs, square gauges, fuel
// [SECTION] Clocks
// [SECTION] Annunciators
// [SECTION] Flight and system gauges
// [SECTION] Records

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "panel/p_eng_gauges.h"
#include "panel/p_tapes.h"
#include "panel_art.h"

// The engine row's images fit the room the layout gives them: the trainer
// spaces its slots 128 image pixels apart at 0.5, the airliner 110 at 0.4,
// so a dial is 104 across (centre 52, face radius 48). Overlay files: "-1"
// layer 0, "-2" layer 1, "-3" layer 2, "-4" layer 3. Text on faces and in
// strips is the interface font doubled (14 texels tall), so that it keeps
// some size at the airliner's 0.4.

namespace {

constexpr int ED = 104, EC = 52, EF = 48;  // engine dial: size, centre, face radius
constexpr RGB GA_FACE{16, 16, 18}, GA_RIM{58, 58, 62}, GA_WHITE{240, 240, 232};
constexpr RGB ECAM_BG{6, 8, 12}, ECAM_GREEN{60, 230, 90}, ECAM_AMBER{250, 170, 20}, ECAM_RED{240, 50, 40};
constexpr RGB GA_LAMP_OFF{44, 40, 36};

float e_rad(float deg) { return deg * 3.14159265f / 180.0f; }
float e_x(float cx, float r, float deg) { return cx + r * std::sin(e_rad(deg)); }
float e_y(float cy, float r, float deg) { return cy + r * std::cos(e_rad(deg)); }

// A glyph of the interface font k times its size, baseline at row 'base'.
void glyph_k(Image& im, int x0, int base, char c, int k, RGB col) {
  mono_glyph_ink(c, [&](int cx, int row) {
    for (int dy = 0; dy < k; ++dy)
      for (int dx = 0; dx < k; ++dx) im.set(x0 + cx * k + dx, base + (6 - row) * k + dy, col.r, col.g, col.b);
  });
}
// Text centred on column cx, k times the font's size.
void text_k(Image& im, int cx, int base, const std::string& t, int k, RGB col) {
  int x = cx - (int)t.size() * 3 * k;
  for (char c : t) glyph_k(im, x, base, c, k, col), x += 6 * k;
}

// The digit strip of the read-outs: NUM_DIM cells of 6k x 10k texels (the
// interface font k times its size), 'rows' bands alike: digits, the
// period, the dash, the colon, a blank lead zero. The read-outs that their
// drawers place cell by cell at fixed points (clocks, fuel and oil, baro,
// CG, DME, radio altimeter) take k = 1, as those points leave 5 to 6
// pixels a cell; the centred engine read-outs take k = 2, and so do the
// fixed-point ones on the airliner's engine block at 0.5 (the total fuel
// read-out, whose plate is widened to hold its cells, and the chronometer,
// whose drawer spaces its pairs by the strip's cells).
void gauge_digit_strip(const std::string& path, int rows, RGB col, int k) {
  const int CW = 6 * k, CH = 10 * k;
  const char CELLS[NUM_DIM] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '_', '-', ':', ' ', '|'};
  Image      im(NUM_DIM * CW, rows * CH);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < NUM_DIM; ++c) glyph_k(im, c * CW, r * CH + 2 * k, CELLS[c], k, col);
  im.save(path);
}

// The generated scale's glyphs: cells of 12 x 18, four rows; cell 15 the
// tick standing outward from the tick radius (major from 6 rows over its
// foot, the drawer's -6, minor the outer half).
void scale_strip(const std::string& path, RGB col) {
  constexpr int CW = 12, CH = 18;
  Image         im(NUM_DIM * CW, 4 * CH);
  for (int r = 0; r < 4; ++r) {
    for (int d = 0; d <= 9; ++d) glyph_k(im, d * CW, r * CH + 2, char('0' + d), 2, col);
    fill(im, NUM_period * CW + 5, r * CH + 2, NUM_period * CW + 6, r * CH + 3, col);
    const int y0 = r == 0 ? 6 : r == 1 ? 12 : CH;
    if (y0 < CH) fill(im, NUM_tick * CW + 5, r * CH + y0, NUM_tick * CW + 6, r * CH + CH - 1, col);
  }
  im.save(path);
}

Image dial_base(int size, RGB face, RGB rim) {
  Image im(size, size);
  disc(im, size / 2.0f, size / 2.0f, size / 2.0f - 1, rim);
  disc(im, size / 2.0f, size / 2.0f, size / 2.0f - 4, face);
  return im;
}
// A needle strip of 'frames' frames of size x size, each about its centre;
// lens[f] the needle's length, hw its half width.
void needle_strip(const std::string& path, int size, const std::vector<float>& lens, float hw, RGB col,
                  float pivot_y = 0.0f) {
  Image im(size * (int)lens.size(), size);
  for (size_t f = 0; f < lens.size(); ++f) {
    const float cx = f * size + size / 2.0f, cy = size / 2.0f + pivot_y;
    bar(im, cx, cy - 6, cx, cy + lens[f], hw, col);
    disc(im, cx, cy, 3.5f, EDGE);
  }
  im.save(path);
}
// A lamp's word, k times the font's size, its ink centred on column cx: a
// space takes half a letter's advance, so that a two-word name ("FUEL P")
// keeps clear of its lamp's edges.
static void lamp_word(Image& im, int cx, int base, const std::string& t, int k, RGB col) {
  int ink_w = -k;
  for (char c : t) ink_w += c == ' ' ? 3 * k : 6 * k;
  int x = cx - ink_w / 2;
  for (char c : t) {
    if (c != ' ') glyph_k(im, x, base, c, k, col);
    x += c == ' ' ? 3 * k : 6 * k;
  }
}
// Two frames or more of a lamp w x h: frame 0 dark, the others lit in the
// given colours, each with its text.
void lamp_strip(const std::string& path, int w, int h, const std::vector<RGB>& lit, const std::string& text, int k) {
  Image im(w * (int)(lit.size() + 1), h);
  for (size_t f = 0; f <= lit.size(); ++f) {
    const RGB c = f == 0 ? GA_LAMP_OFF : lit[f - 1];
    fill(im, (int)f * w + 1, 1, (int)f * w + w - 2, h - 2, c);
    lamp_word(im, (int)f * w + w / 2, h / 2 - 3 * k, text, k, f == 0 ? RGB{90, 86, 80} : DARK);
  }
  im.save(path);
}
// A drum strip of 'columns' columns 14 wide: 14 cells of 20, cell j the
// digit j - 1 (9 under the 0), as the drums read it.
constexpr int EDRUM_W = 14, EDRUM_CELL = 20, EDRUM_H = 14 * EDRUM_CELL;
void gauge_drum_strip(const std::string& path, int columns, RGB ink, RGB bg) {
  Image im(columns * EDRUM_W, EDRUM_H);
  fill(im, 0, 0, im.w - 1, im.h - 1, bg);
  for (int c = 0; c < columns; ++c)
    for (int j = 0; j < 14; ++j) glyph_k(im, c * EDRUM_W + 2, j * EDRUM_CELL + 3, char('0' + (j + 9) % 10), 2, ink);
  im.save(path);
}
// Window frames over a drum group: 'frames' frames of w x h, a rim and an
// opening 'open' texels wide.
void drum_window(const std::string& path, int frames, int w, int h, int open) {
  Image im(frames * w, h);
  for (int f = 0; f < frames; ++f) {
    fill(im, f * w, 0, f * w + w - 1, h - 1, EDGE);
    for (int y = 2; y < h - 2; ++y)
      for (int x = f * w + w / 2 - open / 2; x < f * w + w / 2 + open / 2; ++x) im.set(x, y, 0, 0, 0, 0);
  }
  im.save(path);
}
// A cover with a round window: transparent inside radius r.
void round_cover(const std::string& path, int size, float r, RGB rim) {
  Image im(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
      if (dx * dx + dy * dy > r * r) im.set(x, y, rim.r, rim.g, rim.b);
    }
  disc(im, size / 2.0f, size / 2.0f, 4, EDGE);
  im.save(path);
}
// Printed ticks on a face between two dial angles.
void face_ticks(Image& im, float cx, float cy, float a0, float a1, int n, float r0, float r1, RGB c) {
  for (int i = 0; i <= n; ++i) {
    const float a = a0 + (a1 - a0) * i / n;
    bar(im, e_x(cx, r0, a), e_y(cy, r0, a), e_x(cx, r1, a), e_y(cy, r1, a), 1.0f, c);
  }
}

// [SECTION] Engine dials, tapes and ECAM gauges

const char* const QUANTITY[11] = {"PROP", "RPM", "N1", "N2", "MP", "EPR", "TRQ", "FF", "ITT", "EGT", "CHT"};
int quantity_digits(int q) { return q == 2 || q == 3 || q == 4 || q == 5 || q == 6 ? 3 : 4; }

// The scale's tick radius: the ticks stand outward from it to the face's
// edge; the numbers inside.
constexpr int TICK_R = EF - 12, NUM_R = 22;

void round_engine(const std::string& bitmaps, int type, const std::string& title, bool ecam, int drum_digits) {
  const std::string stem = stem_of(bitmaps, type);
  Image face = dial_base(ED, ecam ? ECAM_BG : GA_FACE, ecam ? RGB{30, 34, 40} : GA_RIM);
  if (ecam) {
    // The ECAM's arc: green to 0.95 of the scale, amber above, red at the end.
    for (float a = -135; a <= 135; a += 1.0f) {
      const RGB c = a < 121.5f ? ECAM_GREEN : a < 134.0f ? ECAM_AMBER : ECAM_RED;
      bar(face, e_x(EC, EF - 2, a), e_y(EC, EF - 2, a), e_x(EC, EF - 1, a), e_y(EC, EF - 1, a), 0.8f, c);
    }
  } else {
    face_ticks(face, EC, EC, 81, 135, 1, EF - 10, EF - 2, RED);  // the red line at the top of the scale
  }
  // The name over the pivot; an ECAM dial's (its numbers 14 texels high,
  // every second major step on the small dials: 40 up left, 80 right) right
  // of the pivot, where no number of the upper half, not the read-out's
  // window under it (rows EC - 36 to EC - 10) and the needle only near the
  // scale's top reach (nor its tail, 6 behind the pivot): columns EC + 7
  // to EC + 28, rows EC - 9 to EC + 4.
  if (ecam)
    text_k(face, EC + 19, EC - 9, title, 2, ECAM_GREEN);
  else
    text_k(face, EC, EC + 12, title, 2, GA_WHITE);
  face.save(stem + ".png");
  needle_strip(stem + "-2.png", ED, {40}, 1.6f, ecam ? GA_WHITE : GA_WHITE);
  scale_strip(stem + "-4.png", ecam ? GA_WHITE : GA_WHITE);
  if (drum_digits > 0) {
    gauge_drum_strip(stem + "-1.png", drum_digits, ecam ? ECAM_GREEN : GA_WHITE, ecam ? ECAM_BG : DARK);
    drum_window(stem + "-3.png", 1, drum_digits * EDRUM_W + 6, 26, drum_digits * EDRUM_W);
  }
}

// The twin dials 364 and 365: two generated scales on one face, the first
// needle's from 200 to 320 on the left, the second's from 160 down to 40 on
// the right; red lines at both tops.
void twin_engine(const std::string& bitmaps, int type, const std::string& left, const std::string& right) {
  const std::string stem = stem_of(bitmaps, type);
  Image             face = dial_base(ED, GA_FACE, GA_RIM);
  face_ticks(face, EC, EC, 320, 320, 1, EF - 12, EF - 2, RED);
  face_ticks(face, EC, EC, 40, 40, 1, EF - 12, EF - 2, RED);
  text_k(face, EC - 22, EC - 7, left, 1, GA_WHITE);
  text_k(face, EC + 22, EC - 7, right, 1, GA_WHITE);
  face.save(stem + ".png");
  needle_strip(stem + "-2.png", ED, {38}, 1.6f, GA_WHITE);
  scale_strip(stem + "-4.png", GA_WHITE);
}

// The ECAM pie: the sector's fill colours in three bands of layer 1 (green
// at 0.2 of its height, amber at 0.5, red at 0.8); the face its ring.
void pie_engine(const std::string& bitmaps, int type, const std::string& title) {
  const std::string stem = stem_of(bitmaps, type);
  Image             face = dial_base(ED, ECAM_BG, RGB{30, 34, 40});
  for (float a = -135; a <= 135; a += 1.0f) bar(face, e_x(EC, 19, a), e_y(EC, 19, a), e_x(EC, 20, a), e_y(EC, 20, a), 0.6f, GA_WHITE);
  text_k(face, EC, EC - 36, title, 2, ECAM_GREEN);
  face.save(stem + ".png");
  Image fill3(8, 30);
  fill(fill3, 0, 0, 7, 9, ECAM_GREEN);
  fill(fill3, 0, 10, 7, 19, ECAM_AMBER);
  fill(fill3, 0, 20, 7, 29, ECAM_RED);
  fill3.save(stem + "-2.png");
  scale_strip(stem + "-4.png", GA_WHITE);
}

// Tapes and ECAM linear gauges: a bar from -50 to 34 about the centre in
// layer 0's colour, a frame round it (layer 1 at (0, -8)), the read-out
// cells 44 above, the generated scale right of the bar.
// The ECAM's face is 32 rows taller, its name under the frame at twice the
// font's size (14 texels: 7 panel pixels on the airliner's engine block at
// 0.5; the frame covered the name of the 108-row face); every layer stays
// where it was about the centre.
void bar_engine(const std::string& bitmaps, int type, const std::string& title, bool ecam, int digits) {
  const std::string stem = stem_of(bitmaps, type);
  Image             base(64, ecam ? 140 : 108);
  fill(base, 0, 0, base.w - 1, base.h - 1, ecam ? RGB{30, 34, 40} : EDGE);
  fill(base, 1, 1, base.w - 2, base.h - 2, ecam ? ECAM_BG : PLATE);
  text_k(base, 32, 2, title, ecam ? 2 : 1, ecam ? ECAM_GREEN : GA_WHITE);
  base.save(stem + ".png");
  Image bar_img(10, 100);
  for (int y = 0; y < 100; ++y) {
    const RGB c = y < 84 ? (ecam ? ECAM_GREEN : RGB{80, 200, 90}) : y < 92 ? ECAM_AMBER : ECAM_RED;
    fill(bar_img, 0, y, 9, y, c);
  }
  bar_img.save(stem + "-1.png");
  Image frame(16, 88);
  fill(frame, 0, 0, 15, 87, EDGE);
  for (int y = 2; y < 86; ++y)
    for (int x = 3; x < 13; ++x) frame.set(x, y, 0, 0, 0, 0);
  frame.save(stem + "-2.png");
  gauge_digit_strip(stem + "-3.png", digits, ecam ? ECAM_GREEN : GA_WHITE, 2);
  scale_strip(stem + "-4.png", GA_WHITE);
}

void draw_engine_dials(const std::string& bitmaps) {
  for (int q = 0; q < 11; ++q) {
    round_engine(bitmaps, 295 + q, QUANTITY[q], false, 0);
    round_engine(bitmaps, 306 + q, QUANTITY[q], false, quantity_digits(q));
    bar_engine(bitmaps, 317 + q, QUANTITY[q], false, quantity_digits(q));
    round_engine(bitmaps, 328 + q, QUANTITY[q], true, quantity_digits(q));
    pie_engine(bitmaps, 339 + q, QUANTITY[q]);
    bar_engine(bitmaps, 350 + q, QUANTITY[q], true, quantity_digits(q));
  }
  round_engine(bitmaps, 361, "FUEL P", false, 0);
  round_engine(bitmaps, 362, "OIL P", false, 0);
  round_engine(bitmaps, 363, "OIL T", false, 0);
  twin_engine(bitmaps, 364, "T", "P");
  twin_engine(bitmaps, 365, "CHT", "EGT");
  round_engine(bitmaps, 366, "ROTOR", false, 0);
  round_engine(bitmaps, 367, "ROTOR", false, 0);
  round_engine(bitmaps, 663, "N1", false, 0);
  round_engine(bitmaps, 686, "N2", false, 0);
  round_engine(bitmaps, 664, "APU", false, 0);
}

// [SECTION] Read-outs, square gauges, fuel

// A plate with a title and a read-out of 'digits' cells (and a period).
// 'k' the strip's size (digit_strip); 'cells' the read-out's width in cells.
// The centred engine read-outs (k = 2) stand on the airliner's engine block
// at 0.5: their title is the strip's size too (14 texels, 7 panel pixels
// there), under the read-out, whose cells rise from the plate's centre (the
// drawer's y 0), so that the plate is 64 high. The title of the read-outs
// the drawers place at fixed points stays over them, the font's size.
void readout_plate(const std::string& bitmaps, int type, const std::string& title, int bands, int cells, int k) {
  const std::string stem = stem_of(bitmaps, type);
  Image             base(std::max(64, cells * 6 * k + 8), k >= 2 ? 64 : 44);
  plate(base);
  if (k >= 2) text_k(base, base.w / 2, 8, title, 2, GA_WHITE);
  else text_k(base, base.w / 2, 34, title, 1, GA_WHITE);
  base.save(stem + ".png");
  gauge_digit_strip(stem + "-4.png", bands, RGB{250, 190, 60}, k);
}

// Square gauges: 56 x 56, a needle pivoting 20 below the centre over
// -27 .. +27 degrees, the face cover's window.
constexpr int SQ = 56, SQ_PIVOT_Y = -20;
void square_gauge(const std::string& bitmaps, int type, const std::string& title, const std::string& lo,
                  const std::string& hi) {
  const std::string stem = stem_of(bitmaps, type);
  Image             base(SQ, SQ);
  plate(base);
  const float px = SQ / 2.0f, py = SQ / 2.0f + SQ_PIVOT_Y;
  face_ticks(base, px, py, -27, 27, 4, 30, 36, GA_WHITE);
  text_k(base, (int)e_x(px, 40, -27) - 2, (int)e_y(py, 40, -27) - 3, lo, 1, GA_WHITE);
  text_k(base, (int)e_x(px, 40, 27) + 2, (int)e_y(py, 40, 27) - 3, hi, 1, GA_WHITE);
  text_k(base, SQ / 2, 12, title, 1, GA_WHITE);
  base.save(stem + ".png");
  needle_strip(stem + "-2.png", SQ, {36}, 1.2f, GA_WHITE, (float)SQ_PIVOT_Y);
  Image cover(SQ, SQ);
  fill(cover, 0, 0, SQ - 1, SQ - 1, EDGE);
  for (int y = 3; y < SQ - 3; ++y)
    for (int x = 3; x < SQ - 3; ++x) cover.set(x, y, 0, 0, 0, 0);
  cover.save(stem + "-3.png");
}

void draw_readouts_and_squares(const std::string& bitmaps) {
  for (int q = 0; q < 11; ++q) {
    const int n = q == 4 ? 4 : quantity_digits(q), cells = n + (q == 4 || q == 5 ? 1 : 0);
    readout_plate(bitmaps, 273 + q, QUANTITY[q], n, cells, 2);
    readout_plate(bitmaps, 284 + q, QUANTITY[q], n, cells, 2);
  }
  const struct {
    int         type;
    const char* title;
    const char* lo;
    const char* hi;
  } SQUARES[] = {{368, "EGT", "", "H"},   {369, "CHT", "", "H"},  {370, "OIL Q", "E", "F"}, {371, "OIL P", "", "H"},
                 {372, "OIL T", "C", "H"}, {373, "AMPS", "-", "+"}, {374, "VOLT", "", "H"}, {375, "GEN", "", "H"},
                 {631, "HYD Q", "E", "F"}, {632, "HYD P", "", "H"}, {645, "XMSN P", "", "H"}, {646, "XMSN T", "C", "H"},
                 {408, "FUEL", "E", "F"}, {681, "FUEL", "E", "F"}, {413, "OAT C", "-", "+"}, {414, "OAT F", "-", "+"}};
  for (const auto& s : SQUARES) square_gauge(bitmaps, s.type, s.title, s.lo, s.hi);
  // Round fuel gauges: empty at -135, full at +135.
  for (int t : {409, 682}) {
    const std::string stem = stem_of(bitmaps, t);
    Image             face = dial_base(ED, GA_FACE, GA_RIM);
    face_ticks(face, EC, EC, -135, 135, 4, EF - 10, EF - 2, GA_WHITE);
    text_k(face, (int)e_x(EC, 30, -135), (int)e_y(EC, 30, -135) - 6, "E", 2, GA_WHITE);
    text_k(face, (int)e_x(EC, 30, 135), (int)e_y(EC, 30, 135) - 6, "F", 2, GA_WHITE);
    text_k(face, EC, EC + 14, "FUEL", 2, GA_WHITE);
    face.save(stem + ".png");
    needle_strip(stem + "-2.png", ED, {40}, 1.6f, GA_WHITE);
  }
  // The twin fuel gauge: tank 1 from 135 (empty) to 45 on the left pivot,
  // tank 2 from -135 to -45 on the mirrored one.
  {
    const std::string stem = stem_of(bitmaps, 410);
    Image             face = dial_base(ED, GA_FACE, GA_RIM);
    face_ticks(face, EC - 20, EC, 45, 135, 4, 28, 34, GA_WHITE);
    face_ticks(face, EC + 20, EC, -135, -45, 4, 28, 34, GA_WHITE);
    text_k(face, EC, EC + 20, "FUEL", 1, GA_WHITE);
    text_k(face, EC, EC - 30, "L  R", 1, GA_WHITE);
    face.save(stem + ".png");
    Image strip(2 * ED, ED);
    for (int f = 0; f < 2; ++f) {
      const float cx = f * ED + EC + (f == 0 ? -20.0f : 20.0f);
      bar(strip, cx, EC - 4, cx, EC + 30, 1.4f, GA_WHITE);
    }
    strip.save(stem + "-2.png");
    round_cover(stem + "-3.png", ED, EF, GA_RIM);
  }
  // The total read-out (683) stands on the airliner's engine block at 0.5:
  // its digits and title twice the font's size (7 panel pixels there; 3.5
  // before). Its drawer puts the six cells from 20 units left of the centre,
  // so the plate is 9 cells wide to hold them (-20 to +52). 411 is placed on
  // no panel and keeps the font's size.
  readout_plate(bitmaps, 411, "FUEL LB", 6, 12, 1);
  readout_plate(bitmaps, 683, "FUEL LB", 6, 9, 2);
  readout_plate(bitmaps, 684, "OIL P", 6, 12, 1);
  readout_plate(bitmaps, 685, "OIL T", 6, 12, 1);
  // The sync disc: a striped wheel that turns with the speed difference.
  {
    const std::string stem = stem_of(bitmaps, 625);
    Image             base(64, 64);
    plate(base);
    text_k(base, 32, 2, "SYNC", 1, GA_WHITE);
    base.save(stem + ".png");
    Image disc_img(48, 48);
    disc(disc_img, 24, 24, 22, DARK);
    for (int k = 0; k < 4; ++k) bar(disc_img, 24, 24, e_x(24, 20, 90.0f * k), e_y(24, 20, 90.0f * k), 3.0f, GA_WHITE);
    disc_img.save(stem + "-2.png");
  }
}

// [SECTION] Clocks

void draw_clocks(const std::string& bitmaps) {
  for (int t : {166, 167}) {
    const std::string stem = stem_of(bitmaps, t);
    Image             face = dial_base(ED, GA_FACE, GA_RIM);
    face_ticks(face, EC, EC, 0, 330, 11, EF - 9, EF - 2, GA_WHITE);
    for (int h = 3; h <= 12; h += 3)
      text_k(face, (int)e_x(EC, 30, h * 30.0f), (int)e_y(EC, 30, h * 30.0f) - 7, std::to_string(h), 2, GA_WHITE);
    face.save(stem + ".png");
    // Second, minute and hour hands.
    needle_strip(stem + "-2.png", ED, {44, 40, 26}, 1.4f, GA_WHITE);
  }
  // The timers: two buttons (left up, held; right up, held) of 16 x 16 and
  // the two-band digits; 170 and 171 their mode labels.
  for (int t = 168; t <= 171; ++t) {
    const std::string stem = stem_of(bitmaps, t);
    Image             base(96, 72);
    plate(base);
    fill(base, 12, 24, 83, 58, DARK);
    base.save(stem + ".png");
    Image buttons(4 * 16, 16);
    for (int f = 0; f < 4; ++f) disc(buttons, f * 16 + 8, 8, f % 2 ? 5.5f : 7, f % 2 ? EDGE : KNOB);
    buttons.save(stem + "-1.png");
    gauge_digit_strip(stem + "-4.png", 2, RGB{250, 190, 60}, 1);
    const std::vector<std::string> modes = t == 171 ? std::vector<std::string>{"UT", "LT", "DT", "ET"}
                                                    : std::vector<std::string>{"LT", "DT", "ET"};
    if (t >= 170) {
      Image labels((int)modes.size() * 24, 12);
      for (size_t f = 0; f < modes.size(); ++f) text_k(labels, (int)f * 24 + 12, 3, modes[f], 1, RGB{250, 190, 60});
      labels.save(stem + "-3.png");
    }
  }
  // The HM chronometer: eight button frames (start off, on; local, UTC;
  // reset up, held; date up, held), the sweep hand, the digits. It stands
  // on the airliner's engine block at 0.5, so its digits are twice the
  // font's size (7 panel pixels there; 3.5 before); the drawer spaces its
  // pairs by the strip's cells: the time's cells -24 to 28 about the
  // centre at 9 to 29, the timer's at -24 to -4, each in a dark window
  // clear of the four buttons.
  {
    const std::string stem = stem_of(bitmaps, 172);
    Image             face = dial_base(ED, GA_FACE, GA_RIM);
    face_ticks(face, EC, EC, 0, 354, 59, EF - 5, EF - 2, GA_WHITE);
    fill(face, EC - 26, EC + 10, EC + 27, EC + 29, DARK);
    fill(face, EC - 26, EC - 23, EC + 27, EC - 4, DARK);
    face.save(stem + ".png");
    Image buttons(8 * 20, 20);
    const RGB state[8] = {KNOB, GREEN, KNOB, AMBER, KNOB, EDGE, KNOB, EDGE};
    for (int f = 0; f < 8; ++f) disc(buttons, f * 20 + 10, 10, 8, state[f]);
    buttons.save(stem + "-1.png");
    needle_strip(stem + "-2.png", ED, {46, 0, 0}, 1.0f, RED);
    gauge_digit_strip(stem + "-4.png", 2, RGB{250, 190, 60}, 2);
  }
}

// [SECTION] Annunciators

void draw_annunciators(const std::string& bitmaps) {
  const struct {
    int         type;
    const char* text;
    RGB         lit;
  } LAMPS[] = {{377, "CAUT", AMBER}, {378, "WARN", RED},     {379, "ACPT", GREEN},  {380, "GPWS", RED},
               {381, "AP", RED},     {382, "SPDBK", GREEN},  {383, "VAC", AMBER},   {384, "VOLT", AMBER},
               {385, "FUEL", AMBER}, {386, "HYD", AMBER},    {387, "INV", AMBER},   {388, "GEN", AMBER},
               {389, "FUEL P", AMBER}, {390, "OIL P", AMBER}, {391, "OIL T", AMBER}, {392, "IGN", RED},
               {393, "CHIP", AMBER}, {394, "FIRE", RED},     {633, "REV", GREEN}};
  for (const auto& l : LAMPS) {
    const std::string stem = stem_of(bitmaps, l.type);
    Image             base(80, 40);
    plate(base);
    base.save(stem + ".png");
    // Every word at twice the font's size (14 texels): 7 panel pixels at the
    // airliner's 0.5, 7.7 at the trainer's 0.55 (the font's own 7 were 2.8
    // and 3.4, unreadable); "FUEL P", the longest, is 64 of the lamp's 72
    // with its half-width space, 4 texels clear of each edge.
    lamp_strip(stem + "-1.png", 72, 32, {l.lit}, l.text, 2);
  }
  const std::string stem = stem_of(bitmaps, 376);
  Image             base(48, 48);
  plate(base);
  text_k(base, 24, 2, "TEST", 1, GA_WHITE);
  base.save(stem + ".png");
  Image button(2 * 24, 24);
  disc(button, 12, 12, 10, KNOB);
  disc(button, 36, 12, 8, EDGE);
  button.save(stem + "-1.png");
}

// [SECTION] Flight and system gauges

// A round face with a title and printed ticks.
Image titled_face(const std::string& title, float a0, float a1, int n) {
  Image face = dial_base(ED, GA_FACE, GA_RIM);
  face_ticks(face, EC, EC, a0, a1, n, EF - 10, EF - 2, GA_WHITE);
  text_k(face, EC, EC - 24, title, 1, GA_WHITE);
  return face;
}
// The same face named in one or two lines at twice the font's size (14
// texels: 7 panel pixels on the airliner's engine block at 0.5, where the
// font's own were 3.5): one line under the centre, two about it, each word
// at most three letters, so that every letter stays inside the ticks' ring
// (radius 38).
Image named_face(const std::vector<std::string>& lines, float a0, float a1, int n) {
  Image face = dial_base(ED, GA_FACE, GA_RIM);
  face_ticks(face, EC, EC, a0, a1, n, EF - 10, EF - 2, GA_WHITE);
  if (lines.size() == 1) text_k(face, EC, EC - 24, lines[0], 2, GA_WHITE);
  else text_k(face, EC, EC + 8, lines[0], 2, GA_WHITE), text_k(face, EC, EC - 22, lines[1], 2, GA_WHITE);
  for (const std::string& l : lines)
    if (l.size() > 3) die("named_face: '" + l + "' is wider than the ticks' ring leaves");
  return face;
}
void knob_at(Image& im, float x, float y) {
  disc(im, EC + x, EC + y, 9, EDGE);
  disc(im, EC + x, EC + y, 7, KNOB);
}
// The vertical tapes of type 'type': a strip 'rows' texels of values lo..hi
// with a margin, and a two-frame window (the tape's and, for 544, the bug
// drums').
constexpr int ETAPE_MARGIN = 40;
struct EngTape {
  int         type, row;
  float       lo, hi, texels_per_unit, tick, every;
  const char* fmt;
};
constexpr EngTape ENG_TAPES[] = {
    {518, 0, -10, 30, 4, 1, 5, "%.0f"},      // AOA degrees, 4 texels a degree
    {615, 2, -4, 10, 12, 0.5f, 2, "%.0f"},   // g, 12 texels a g
    {544, 4, 0, 2600, 0.1f, 50, 500, "%.0f"},  // feet, a texel each 10 ft
};
int eng_tape_rows(const EngTape& t) { return (int)std::lround((t.hi - t.lo) * t.texels_per_unit) + 2 * ETAPE_MARGIN; }
void draw_eng_tape(const std::string& bitmaps, const EngTape& t, const std::string& title) {
  const std::string stem = stem_of(bitmaps, t.type);
  Image             base(64, 108);
  plate(base);
  text_k(base, 32, 2, title, 1, GA_WHITE);
  base.save(stem + ".png");
  Image strip(36, eng_tape_rows(t));
  fill(strip, 0, 0, strip.w - 1, strip.h - 1, DARK);
  const int n = (int)std::lround((t.hi - t.lo) / t.tick);
  for (int k = 0; k <= n; ++k) {
    const float v   = t.lo + k * t.tick;
    const int   y   = ETAPE_MARGIN + (int)std::lround((v - t.lo) * t.texels_per_unit);
    const float q   = v / t.every;
    const bool  big = std::fabs(q - std::round(q)) < 1e-3f;
    fill(strip, strip.w - (big ? 10 : 5), y, strip.w - 1, y, INK);
    if (!big) continue;
    char txt[16];
    std::snprintf(txt, sizeof txt, t.fmt, t.type == 544 ? v / 100.0f : v);
    label(strip, 12, y - 3, txt);
  }
  strip.save(stem + "-1.png");
  const int frames = t.type == 544 ? 2 : 1;
  Image     win(frames * 44, 64);
  for (int f = 0; f < frames; ++f) {
    fill(win, f * 44, 0, f * 44 + 43, 63, EDGE);
    for (int y = 2; y < 62; ++y)
      for (int x = f * 44 + 4; x < f * 44 + 40; ++x) win.set(x, y, 0, 0, 0, 0);
    fill(win, f * 44 + 36, 31, f * 44 + 40, 32, AMBER);
  }
  win.save(stem + "-3.png");
}

void draw_flight_gauges(const std::string& bitmaps) {
  // Radio altimeters: 543's scale by its drawer's own rule, lamp, bug knob.
  {
    const std::string stem = stem_of(bitmaps, 543);
    Image             face = named_face({"RAD", "ALT"}, 0, 0, 1);
    for (float ft : {0.f, 100.f, 200.f, 300.f, 400.f, 500.f, 1000.f, 1500.f, 2000.f, 2500.f}) {
      const float a = RADALT_angle(ft);
      bar(face, e_x(EC, EF - 10, a), e_y(EC, EF - 10, a), e_x(EC, EF - 2, a), e_y(EC, EF - 2, a), 1.0f, GA_WHITE);
    }
    knob_at(face, 43, -47);
    face.save(stem + ".png");
    needle_strip(stem + "-2.png", ED, {40, 46}, 1.6f, GA_WHITE);
    Image lamp(16, 16);
    disc(lamp, 8, 8, 7, AMBER);
    lamp.save(stem + "-1.png");
  }
  {
    const std::string stem = stem_of(bitmaps, 544);
    draw_eng_tape(bitmaps, ENG_TAPES[2], "RA");
    Image lamp(2 * 16, 16);
    disc(lamp, 8, 8, 7, AMBER);
    fill(lamp, 18, 7, 30, 8, AMBER);  // frame 1: the bug's mark
    lamp.save(stem + "-2.png");
    gauge_drum_strip(stem + "-4.png", 3, GA_WHITE, DARK);
  }
  readout_plate(bitmaps, 545, "RA  DH", 4, 16, 1);
  // Angle of attack: -30 at 270 to +30 at -90, a turn for 60 degrees.
  for (int t : {517, 642, 655}) {
    const std::string stem = stem_of(bitmaps, t);
    Image             face = t == 655 ? titled_face("AOA", -90, 270, 12) : named_face({"AOA"}, -90, 270, 12);
    if (t == 642) knob_at(face, -36, -40);
    face.save(stem + ".png");
    needle_strip(stem + "-2.png", ED, t == 642 ? std::vector<float>{40, 46} : std::vector<float>{40}, 1.6f, GA_WHITE);
  }
  draw_eng_tape(bitmaps, ENG_TAPES[0], "AOA");
  {
    const std::string stem = stem_of(bitmaps, 519);
    Image             base(40, 64);
    plate(base);
    base.save(stem + ".png");
    Image cues(3 * 20, 20);
    bar(cues, 4, 10, 16, 10, 2.5f, GREEN);      // fast
    disc(cues, 30, 10, 7, AMBER);               // on speed
    bar(cues, 44, 10, 56, 10, 2.5f, RED);       // slow
    cues.save(stem + "-2.png");
  }
  // G meter, total energy, suction.
  {
    const std::string stem = stem_of(bitmaps, 614);
    titled_face("G", -90 - 4 * 17, -90 + 10 * 17, 14).save(stem + ".png");
    needle_strip(stem + "-2.png", ED, {40}, 1.6f, GA_WHITE);
  }
  draw_eng_tape(bitmaps, ENG_TAPES[1], "G");
  for (int t : {616, 617}) {
    const std::string stem = stem_of(bitmaps, t);
    titled_face("TE", -218, 38, 8).save(stem + ".png");
    needle_strip(stem + "-2.png", ED, {40}, 1.6f, GA_WHITE);
    round_cover(stem + "-3.png", ED, EF, GA_RIM);
  }
  {
    const std::string stem = stem_of(bitmaps, 624);
    titled_face("SUCTION", -90, 90, 6).save(stem + ".png");
    needle_strip(stem + "-2.png", ED, {40}, 1.6f, GA_WHITE);
  }
  // Stormscope: the face's rings over an open screen, strike marks.
  {
    const std::string stem = stem_of(bitmaps, 620);
    Image             base = dial_base(ED, DARK, GA_RIM);
    base.save(stem + ".png");
    Image mark(6, 6);
    fill(mark, 1, 1, 4, 4, GREEN);
    mark.save(stem + "-1.png");
    Image face(ED, ED);
    for (float r : {22.f, 44.f})
      for (float a = 0; a < 360; a += 2) face.set((int)e_x(EC, r, a), (int)e_y(EC, r, a), 90, 90, 96);
    fill(face, EC - 2, EC - 2, EC + 2, EC + 2, GA_WHITE);
    face.save(stem + "-3.png");
  }
  {
    const std::string stem = stem_of(bitmaps, 621);
    Image             base(72, 32);
    plate(base);
    base.save(stem + ".png");
    // The word at twice the font's size, as the annunciators' (14 texels:
    // 7.7 panel pixels at the trainer's 0.55; the font's own 7 were 3.4).
    Image lamp(68, 24);
    fill(lamp, 0, 0, 67, 23, RED);
    lamp_word(lamp, 34, 5, "STALL", 2, DARK);
    lamp.save(stem + "-1.png");
  }
  // Thermometer: unit labels C and F, the push button up and held.
  {
    const std::string stem = stem_of(bitmaps, 412);
    Image             base(96, 40);
    plate(base);
    base.save(stem + ".png");
    Image strip(4 * 20, 20);
    text_k(strip, 10, 3, "C", 2, RGB{250, 190, 60});
    text_k(strip, 30, 3, "F", 2, RGB{250, 190, 60});
    disc(strip, 50, 10, 8, KNOB);
    disc(strip, 70, 10, 6, EDGE);
    strip.save(stem + "-1.png");
    gauge_digit_strip(stem + "-4.png", 3, RGB{250, 190, 60}, 1);
  }
  readout_plate(bitmaps, 619, "BARO", 4, 8, 1);
  // The DME read-outs 589 to 592 get their art with the navigation instruments'.
}

void draw_system_gauges(const std::string& bitmaps) {
  // Cabin settings: two drum groups (cabin, aircraft altitude) and the knob.
  // The cabin setting (397) stands on the airliner's engine block at 0.5:
  // its drum rows are named by one letter each at twice the font's size (7
  // panel pixels there), C the cabin's row and A the aircraft's, left of
  // their windows (the drums about (4, 20) and (4, 2)); the words did not
  // fit inside the face at that size. 640 is placed on no panel.
  for (int t : {397, 640}) {
    const std::string stem = stem_of(bitmaps, t);
    Image             face = dial_base(ED, GA_FACE, GA_RIM);
    if (t == 397) {
      text_k(face, EC - 27, EC + 20 - 7, "C", 2, GA_WHITE);
      text_k(face, EC - 27, EC + 2 - 7, "A", 2, GA_WHITE);
    } else {
      text_k(face, EC + 4, EC + 34, "CABIN", 1, GA_WHITE);
      text_k(face, EC + 4, EC + 16 - 30, "ACFT", 1, GA_WHITE);
    }
    knob_at(face, 0, -19 - 14);
    face.save(stem + ".png");
    gauge_drum_strip(stem + "-1.png", 3, GA_WHITE, DARK);
    drum_window(stem + "-3.png", 2, 3 * EDRUM_W + 6, 26, 3 * EDRUM_W);
  }
  {
    const std::string stem = stem_of(bitmaps, 398);
    Image             face = titled_face("RATE", -135, 135, 9);
    face.save(stem + ".png");
    needle_strip(stem + "-2.png", ED, {40}, 1.6f, GA_WHITE);
  }
  for (int t : {399, 401}) {
    const std::string stem = stem_of(bitmaps, t);
    (t == 399 ? named_face({"CAB", "ALT"}, 0, 324, 9) : titled_face("CABIN", 0, 324, 9)).save(stem + ".png");
    needle_strip(stem + "-2.png", ED, {42, 28}, 1.6f, GA_WHITE);
    if (t == 399) round_cover(stem + "-3.png", ED, EF, GA_RIM);
  }
  {
    const std::string stem = stem_of(bitmaps, 400);
    named_face({"CAB", "VS"}, -245, 65, 10).save(stem + ".png");
    needle_strip(stem + "-2.png", ED, {40}, 1.6f, GA_WHITE);
    round_cover(stem + "-3.png", ED, EF, GA_RIM);
  }
  // Control deflections: a pointer over a scale (linear) or a dial.
  for (int t = 667; t <= 672; ++t) {
    const std::string stem = stem_of(bitmaps, t);
    const bool        lin  = t <= 669;
    Image             base = lin ? Image(104, 104) : dial_base(ED, GA_FACE, GA_RIM);
    if (lin) plate(base);
    base.save(stem + ".png");
    Image ptr = lin ? Image(8, 16) : Image(ED, ED);
    if (lin)
      fill(ptr, 2, 0, 5, 15, AMBER);
    else
      bar(ptr, EC, EC, EC, EC + 40, 2.0f, AMBER);
    ptr.save(stem + "-1.png");
  }
  {
    const std::string stem = stem_of(bitmaps, 673);
    Image             base(96, 104);
    plate(base);
    fill(base, 30, 8, 33, 96, GA_WHITE);
    base.save(stem + ".png");
    Image ptr(12, 8);
    for (int k = 0; k < 4; ++k) fill(ptr, k * 3, 4 - k, 11, 3 + k, AMBER);
    ptr.save(stem + "-1.png");
    gauge_digit_strip(stem + "-4.png", 4, RGB{250, 190, 60}, 1);
  }
  {
    const std::string stem = stem_of(bitmaps, 623);
    Image             base(40, 72);
    plate(base);
    base.save(stem + ".png");
    Image bars(2 * 20, 4);
    fill(bars, 1, 0, 18, 3, DARK);
    fill(bars, 21, 0, 38, 3, RGB{60, 140, 240});
    bars.save(stem + "-1.png");
    Image cover(40, 72);
    fill(cover, 0, 0, 39, 1, EDGE);
    fill(cover, 0, 70, 39, 71, EDGE);
    text_k(cover, 20, 62, "H2O", 1, GA_WHITE);
    cover.save(stem + "-3.png");
  }
}

}  // namespace

// Every type of these drawers, placed or not.
void draw_engine_gauges(const std::string& bitmaps) {
  draw_engine_dials(bitmaps);
  draw_readouts_and_squares(bitmaps);
  draw_clocks(bitmaps);
  draw_annunciators(bitmaps);
  draw_flight_gauges(bitmaps);
  draw_system_gauges(bitmaps);
}

// [SECTION] Records

// The tapes of 518, 615 and 544: strip rows of the lowest and highest value.
std::string engine_gauges_tape(int row) {
  for (const EngTape& t : ENG_TAPES)
    if (t.row == row) {
      char rec[96];
      std::snprintf(rec, sizeof rec, "%d %d %g %g   strip rows of the lowest and highest value", ETAPE_MARGIN,
                    eng_tape_rows(t) - ETAPE_MARGIN, t.lo, t.hi);
      return rec;
    }
  return "";
}
// The cabin settings' drums (scroll rows 14 and 15): three columns.
std::string engine_gauges_drum(int row, int record) {
  if (row != 14 && row != 15) return "";
  const int x = record * EDRUM_W;
  return std::to_string(x) + " " + std::to_string(x + EDRUM_W) + " 0 " + std::to_string(EDRUM_H) + "   drum column";
}
// The pairs of the per-type files: dials pivot at their centre with the
// scale's tick and number radii; square gauges pivot 20 below the centre;
// the twin fuel gauge's left pivot.
std::string engine_gauges_pair(int type, int pair) {
  const bool dial = (type >= 295 && type <= 316) || (type >= 328 && type <= 338) || (type >= 361 && type <= 367) ||
                    type == 663 || type == 664;
  if (dial) return pair == 0 ? "0 0   pivot" : std::to_string(TICK_R) + " " + std::to_string(NUM_R) + "   tick radius, number radius";
  if (type >= 339 && type <= 349) return pair == 0 ? "0 0   pivot" : "20 38   tick radius, number radius";
  const bool square = (type >= 368 && type <= 375) || type == 631 || type == 632 || type == 645 || type == 646 ||
                      type == 408 || type == 681 || type == 413 || type == 414;
  if (square && pair == 0) return "0 " + std::to_string(SQ_PIVOT_Y) + "   needle pivot";
  if (type == 410 && pair == 0) return "-20 0   left needle pivot";
  return "";
}
