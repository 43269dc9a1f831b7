// efis_ecam.cpp -- the art of the glass primary display's elements, the
// ECAM display and its page keys and the rotorcraft warning display: every
// type of those drawers, placed on our panels or not.
// Runs: at build time, inside tools/gen_panel_content.
//
// The drawers place their numbers from fixed instrument points, and the
// art is cut to them: digit strips of 16 cells 6 texels wide (10 texels a
// row), text strips of 53 cells 6 texels wide (the ECAM rows start labels
// and values ten cells apart, the rotorcraft rows line up 6-texel places),
// and each base image sized round what its element draws.

#include <cmath>
#include <string>
#include <vector>

#include "panel_art.h"

namespace {

constexpr RGB GLASS{10, 10, 14}, WHITE{235, 235, 235}, CYAN{70, 200, 230}, MAGENTA{230, 80, 230}, GREY{70, 72, 78},
              GLASS_EDGE{60, 62, 70};

// Instrument point (x, y) from an image's centre to its texel.
int tx(const Image& im, float x) { return (int)std::lround(x + im.w / 2.0f); }
int ty(const Image& im, float y) { return (int)std::lround(y + im.h / 2.0f); }

// A glass face: dark, a thin rim.
Image glass(int w, int h) {
  Image im(w, h);
  fill(im, 0, 0, w - 1, h - 1, GLASS_EDGE);
  fill(im, 1, 1, w - 2, h - 2, GLASS);
  return im;
}
// Text from its left end at texel column x0, baseline 'base'.
void text(Image& im, int x0, int base, const std::string& t, RGB c) {
  for (char ch : t) draw_glyph(im, x0, base, ch, c.r, c.g, c.b), x0 += 6;
}
// A one-texel outline of the inclusive box.
void outline(Image& im, int x0, int y0, int x1, int y1, RGB c) {
  fill(im, x0, y0, x1, y0, c), fill(im, x0, y1, x1, y1, c), fill(im, x0, y0, x0, y1, c), fill(im, x1, y0, x1, y1, c);
}

// A digit strip of the read-outs and tapes: 16 cells of 6 x 10 texels,
// one colour per row; the tick cell (15) a long mark in row 0 and a short
// one in every other row, as the tapes cut big and small ticks from it.
void digit_strip(const std::string& path, const std::vector<RGB>& rows) {
  static const char CELLS[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '_', '-', ':', ' ', ' '};
  Image strip(16 * 6, (int)rows.size() * 10);
  for (int r = 0; r < (int)rows.size(); ++r) {
    for (int k = 0; k < 15; ++k) draw_glyph(strip, k * 6, r * 10 + 2, CELLS[k], rows[r].r, rows[r].g, rows[r].b);
    fill(strip, 15 * 6 + (r == 0 ? 0 : 3), r * 10 + 5, 15 * 6 + 5, r * 10 + 5, rows[r]);
  }
  strip.save(path);
}
std::vector<RGB> rows_of(int n, RGB c) { return std::vector<RGB>((size_t)n, c); }

// A text strip: 53 glyph cells 'cell' texels wide, one row 10 texels high
// per colour.
void text_strip(const std::string& path, const std::vector<RGB>& rows, int cell = 6) {
  Image strip(TXT_DIM * cell, (int)rows.size() * 10);
  for (int r = 0; r < (int)rows.size(); ++r)
    for (int k = 0; k < TXT_DIM; ++k) draw_glyph(strip, k * cell, r * 10 + 2, TEXT_STRIP[k], rows[r].r, rows[r].g, rows[r].b);
  strip.save(path);
}

// A strip of frames of one size, each drawn by 'frame'(image, x0, index).
template <class F> void frame_strip(const std::string& path, int frames, int w, int h, F frame) {
  Image im(frames * w, h);
  for (int f = 0; f < frames; ++f) frame(im, f * w, f);
  im.save(path);
}

std::string layer(const std::string& stem, int L) { return stem + "-" + std::to_string(L + 1) + ".png"; }

// [SECTION] Read-out elements

// A read-out element: the glass base, its plate (layer 0: 'frames' frames
// of the base's size with 'labels' at instrument points) and the digit
// strip of 'rows' (layer 3).
struct Label {
  float       x, y;
  const char* text;
  RGB         c;
};
void readout_element(const std::string& bitmaps, int type, int w, int h, const std::vector<std::vector<Label>>& frames,
                     const std::vector<RGB>& rows) {
  const std::string stem = stem_of(bitmaps, type);
  glass(w, h).save(stem + ".png");
  frame_strip(layer(stem, 0), (int)frames.size(), w, h, [&](Image& im, int x0, int f) {
    outline(im, x0, 0, x0 + w - 1, h - 1, GREY);
    for (const Label& l : frames[(size_t)f]) text(im, x0 + (int)std::lround(l.x + w / 2.0f), (int)std::lround(l.y + h / 2.0f), l.text, l.c);
  });
  digit_strip(layer(stem, 3), rows);
}

// The wind arrow: a shaft with its head up, turned by the drawer.
void wind_arrow(const std::string& path) {
  Image im(16, 16);
  bar(im, 7.5f, 2.0f, 7.5f, 13.0f, 0.8f, CYAN);
  bar(im, 7.5f, 14.0f, 4.0f, 10.0f, 0.8f, CYAN);
  bar(im, 7.5f, 14.0f, 11.0f, 10.0f, 0.8f, CYAN);
  im.save(path);
}

void draw_readouts(const std::string& bitmaps) {
  const RGB W = WHITE;
  // 240 to 242: five places from -10, the minus at -16.
  for (int t : {240, 241, 242}) readout_element(bitmaps, t, 44, 14, {{}}, rows_of(5, t == 240 ? W : AMBER));
  // 248: direction from -24, speed from 0 at y 6; the arrow at (-14, -10).
  readout_element(bitmaps, 248, 64, 40, {{{14, 2, "KT", W}}}, {W, W, CYAN, CYAN, CYAN, W, W, W, W});
  wind_arrow(layer(stem_of(bitmaps, 248), 1));
  // 249: TAS at y 4, GS at y -4, from 0.
  readout_element(bitmaps, 249, 64, 24, {{{-30, 0, "TAS", W}, {-30, -8, "GS", W}}}, rows_of(9, W));
  // 250: GS from -16 and TAS from 13 at y 15, the wind below.
  readout_element(bitmaps, 250, 76, 48, {{{-34, 10, "GS", W}, {27, 2, "KT", W}}}, {W, W, CYAN, CYAN, CYAN, W, W, W, W});
  wind_arrow(layer(stem_of(bitmaps, 250), 1));
  readout_element(bitmaps, 251, 40, 14, {{{-19, -4, "GS", W}}}, rows_of(3, W));
  readout_element(bitmaps, 252, 44, 14, {{}}, rows_of(5, W));
  readout_element(bitmaps, 253, 40, 14, {{{-18, -4, "H", W}}}, rows_of(3, W));
  // 254, 255: frame 1 of two, the course's label.
  readout_element(bitmaps, 254, 44, 20, {{}, {{-20, -7, "C1", CYAN}}}, rows_of(3, CYAN));
  readout_element(bitmaps, 255, 44, 20, {{}, {{-20, -7, "C2", CYAN}}}, rows_of(3, CYAN));
  // 261: inches (frame 0) or millibars (frame 1) after four places from -16.
  readout_element(bitmaps, 261, 48, 14, {{{10, -4, "IN", CYAN}}, {{10, -4, "MB", CYAN}}}, rows_of(4, CYAN));
  readout_element(bitmaps, 262, 48, 14, {{{-22, -4, "DH", W}}}, rows_of(4, W));
  readout_element(bitmaps, 634, 44, 20, {{{-21, 4, "ORB", W}}}, rows_of(5, W));
}

// [SECTION] Tapes, gear, flaps, radios and deviation bars

// A tape: the base, the drum strip (layer 0), the read-out box's frames
// (layer 1: the box under the drums, its rim over them, then the
// markers), the tape's face (layer 2, a power of two high: the tape runs
// over half its padded height each way) and the scale's digits (layer 3).
void tape(const std::string& bitmaps, int type, int w, int drums, int box_w, int frames, int rows) {
  const std::string stem = stem_of(bitmaps, type);
  glass(w, 128).save(stem + ".png");
  draw_drum_strip(layer(stem, 0), drums);
  frame_strip(layer(stem, 1), frames, box_w, 14, [&](Image& im, int x0, int f) {
    const int x1 = x0 + box_w - 1;
    if (f == 0) fill(im, x0, 0, x1, 13, DARK);
    if (f <= 1) outline(im, x0, 0, x1, 13, WHITE);
    // The altitude drums count tens of feet: the units' 0 stands fixed
    // right of the fourth drum (x 22 to 28 about the centre).
    if (f == 1 && type == 243) draw_glyph(im, x0 + box_w / 2 + 22, 3, '0', WHITE.r, WHITE.g, WHITE.b);
    if (f == 2) fill(im, x0 + box_w / 2 - 4, 4, x0 + box_w / 2 + 4, 9, type == 235 ? MAGENTA : CYAN);
    if (f == 3) fill(im, x0, 5, x1, 8, type == 235 ? RED : AMBER);
    if (f == 4 && type == 235) fill(im, x0, 5, x1, 8, AMBER);
  });
  Image face(w, 128);
  fill(face, 0, 0, w - 1, 127, GREY);
  face.save(layer(stem, 2));
  digit_strip(layer(stem, 3), rows_of(rows, WHITE));
}

void draw_gear_and_flaps(const std::string& bitmaps) {
  // 264: down, in transit, up.
  const std::string gear = stem_of(bitmaps, 264);
  glass(48, 14).save(gear + ".png");
  frame_strip(layer(gear, 0), 3, 48, 14, [&](Image& im, int x0, int f) {
    static const char* const T[3] = {"GEAR DN", "TRANSIT", "GEAR UP"};
    const RGB c[3] = {GREEN, AMBER, WHITE};
    text(im, x0 + 3, 4, T[f], c[f]);
  });
  // 263: a 48-texel scale (layer 0); the bar's colour, the moving and the
  // settled pointers (layer 1, 12 texels a frame); the angle's digits,
  // white settled and amber moving (layer 3).
  const std::string flap = stem_of(bitmaps, 263);
  glass(40, 56).save(flap + ".png");
  Image scale(24, 48);
  fill(scale, 11, 0, 12, 47, GREY);
  for (int y = 0; y < 48; y += 12) fill(scale, 8, y, 15, y, WHITE);
  fill(scale, 8, 47, 15, 47, WHITE);
  scale.save(layer(flap, 0));
  frame_strip(layer(flap, 1), 3, 12, 12, [&](Image& im, int x0, int f) {
    if (f == 0) fill(im, x0, 0, x0 + 11, 11, CYAN);
    for (int k = 0; k < 5 && f > 0; ++k) fill(im, x0 + 6 + k, 6 - (4 - k), x0 + 6 + k, 6 + (4 - k), f == 1 ? AMBER : WHITE);
  });
  digit_strip(layer(flap, 3), {WHITE, WHITE, AMBER, AMBER});
  // 256, 257: the VOR, ADF or NAV labels, the identifier and distance in
  // green, cyan or white text.
  for (int t : {256, 257}) {
    const std::string stem = stem_of(bitmaps, t);
    const char        n    = t == 256 ? '1' : '2';
    glass(64, 40).save(stem + ".png");
    frame_strip(layer(stem, 0), 3, 64, 40, [&](Image& im, int x0, int f) {
      static const char* const K[3] = {"VOR", "ADF", "NAV"};
      const RGB c[3] = {GREEN, CYAN, WHITE};
      text(im, x0 + 2, 28, std::string(K[f]) + n, c[f]);
      text(im, x0 + 2, 8, "NM", c[f]);
    });
    text_strip(layer(stem, 3), {GREEN, CYAN, WHITE});
  }
  // 258: the destination's identifier, arrival hours and minutes (5-texel
  // cells: the two pairs stand ten texels apart) and the distance.
  const std::string wpt = stem_of(bitmaps, 258);
  glass(56, 40).save(wpt + ".png");
  frame_strip(layer(wpt, 0), 2, 56, 40, [&](Image& im, int x0, int) {
    text(im, x0 + 2, 30, "WP", MAGENTA);
    text(im, x0 + 2, 14, "Z", WHITE);
    text(im, x0 + 46, 6, "NM", WHITE);
  });
  text_strip(layer(wpt, 3), {WHITE, MAGENTA, GREEN}, 5);
  // 259, 260: a scale of two dots each way (15 units a dot) and the
  // deviation diamond.
  for (int t : {259, 260}) {
    const std::string stem = stem_of(bitmaps, t);
    const bool        horz = t == 259;
    const int         w = horz ? 72 : 12, h = horz ? 12 : 72;
    glass(w, h).save(stem + ".png");
    Image sc(w, h);
    for (int d = -2; d <= 2; ++d) {
      const float cx = horz ? w / 2.0f + 15.0f * d : w / 2.0f, cy = horz ? h / 2.0f : h / 2.0f + 15.0f * d;
      if (d == 0)
        fill(sc, (int)cx - (horz ? 0 : 4), (int)cy - (horz ? 4 : 0), (int)cx + (horz ? 0 : 4), (int)cy + (horz ? 4 : 0), WHITE);
      else
        disc(sc, cx - 0.5f, cy - 0.5f, 2.0f, WHITE);
    }
    sc.save(layer(stem, 0));
    Image dia(10, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        if (std::fabs(x - 4.5f) + std::fabs(y - 4.5f) <= 4.6f) dia.set(x, y, MAGENTA.r, MAGENTA.g, MAGENTA.b);
    dia.save(layer(stem, 1));
  }
}

// [SECTION] ECAM and the rotorcraft display

void draw_ecam(const std::string& bitmaps) {
  // The display: the page's markers (layer 0: the control marker, the
  // pressure pointer), the built-in keys of 266 (layer 1) and the page
  // text in white, green (normal) and amber (abnormal).
  for (int t : {265, 266, 688}) {
    const std::string stem = stem_of(bitmaps, t);
    Image             face = glass(t == 688 ? 200 : 160, t == 266 ? 176 : 128);
    if (t == 266) {
      static const char* const KEY[5] = {"ENG", "FUEL", "F/C", "HYD", "FAIL"};
      for (int k = 0; k < 5; ++k) {
        const int cx = tx(face, -58.0f + 28 * k);
        text(face, cx - (int)std::string(KEY[k]).size() * 3, ty(face, -60), KEY[k], WHITE);
      }
    }
    face.save(stem + ".png");
    frame_strip(layer(stem, 0), 2, 8, 8, [&](Image& im, int x0, int f) {
      for (int k = 0; k < 4; ++k) fill(im, x0 + 4 - k, 4 + k, x0 + 3 + k, 4 + k, f == 0 ? GREEN : WHITE);
      if (f == 0) fill(im, x0 + 3, 0, x0 + 4, 3, GREEN);
    });
    if (t == 266)
      frame_strip(layer(stem, 1), 2, 20, 20, [&](Image& im, int x0, int f) {
        fill(im, x0, 0, x0 + 19, 19, EDGE);
        fill(im, x0 + 2, 2, x0 + 17, 17, KNOB);
        if (f == 1) fill(im, x0 + 4, 4, x0 + 15, 7, GREEN);
      });
    text_strip(layer(stem, 3), {WHITE, GREEN, AMBER});
  }
  // The five page keys: a key 10 texels a side under its page's name.
  static const char* const NAME[5] = {"ENG", "FUEL", "F/C", "HYD", "FAIL"};
  for (int k = 0; k < 5; ++k) {
    const std::string stem = stem_of(bitmaps, 268 + k);
    Image             base(28, 28);
    plate(base);
    base.save(stem + ".png");
    frame_strip(layer(stem, 0), 2, 28, 28, [&](Image& im, int x0, int f) {
      text(im, x0 + 14 - (int)std::string(NAME[k]).size() * 3, 18, NAME[k], INK);
      // The key: the hit box -5..5 by -8..2 about the centre.
      fill(im, x0 + 9, 6, x0 + 19, 16, EDGE);
      fill(im, x0 + 10, 7, x0 + 18, 15, f == 1 ? GREEN : KNOB);
    });
  }
  // 267: rows of labels and values 10 units apart from y 40, in green.
  const std::string cc = stem_of(bitmaps, 267);
  glass(150, 104).save(cc + ".png");
  text_strip(layer(cc, 3), {GREEN});
}

}  // namespace

void draw_efis_ecam(const std::string& bitmaps) {
  draw_readouts(bitmaps);
  // 235: three drums at -9, numbers from -17, ticks at 7; 243: four drums
  // at 6 and the fixed units' 0, numbers from -17, ticks at -29.
  tape(bitmaps, 235, 48, 3, 40, 5, 4);
  tape(bitmaps, 243, 64, 4, 60, 6, 6);
  draw_gear_and_flaps(bitmaps);
  draw_ecam(bitmaps);
}

// The tapes' drum columns (scroll rows 10 and 11: one record a drum of the
// strip) and their scales: speed ticks every 5 kt, big and numbered every
// 20 kt, 1.5 texels a knot (43 kt each way in the 128-texel tape);
// altitude ticks every 100 ft, big and numbered every 500 ft, 0.1 texel a
// foot (640 ft each way).
std::string efis_ecam_drum(int row, int record) {
  if (row != 10 && row != 11) return "";
  const int drums = row == 10 ? 4 : 3;
  if (record < drums) {
    const int x = record * DRUM_W;
    return std::to_string(x) + " " + std::to_string(x + DRUM_W) + " 0 " + std::to_string(DRUM_H) + "   drum column";
  }
  static const char* const SPEED[4] = {"5   small tick", "20   big tick", "20   number modulus", "1.5   scale"};
  static const char* const ALT[4]   = {"100   small tick", "500   big tick", "500   number modulus", "0.1   scale"};
  const int k = record - drums;
  return k >= 0 && k < 4 ? (row == 10 ? ALT : SPEED)[k] : "";
}
