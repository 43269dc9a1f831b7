// six_pack.cpp -- the art of the flight instruments: the six-pack's dials of
// every type its drawers know (airspeed, horizon, altimeter, turn, heading,
// vertical speed), the tapes and the combined altimeter, the ball, globe and
// electronic elements; and the tape, drum and pair records that art fixes.
// Runs: at build time, inside tools/gen_panel_content, with the six_pack row on.

#include <cmath>
#include <string>
#include <vector>

#include "../planet_land.h"
#include "core/hl_types.h"
#include "panel/p_standard_8.h"
#include "panel/p_tapes.h"
#include "panel_art.h"

// The dials of the six_pack rows are 128 image pixels across (the room
// their rows give them, panel_layout.txt), centre at (64, 64): a face of
// radius 56 inside a bezel to 62. Knobs sit where their drawers hit-test
// them (baro knobs at x -50 and 50, y -53 to -55; DG knobs at (-49, -54)
// and (49, -54); the VVI bug knob at (50, -53)), in the base image with the
// face. Overlay files: "-1" layer 0, "-2" layer 1, "-3" layer 2, "-4"
// layer 3.

constexpr int DIAL = 128, DIAL_C = 64, FACE_R = 56;
constexpr RGB FACE{16, 16, 18}, BEZEL{58, 58, 62}, NEEDLE{240, 240, 232}, SKY{40, 110, 200}, GROUND{125, 82, 40},
              SYMBOL{250, 160, 20}, CUE{230, 40, 200};

static float dial_rad(float deg) { return deg * 3.14159265f / 180.0f; }
// A point at radius r and dial angle 'deg' (clockwise from up) about (cx, cy).
static float at_x(float cx, float r, float deg) { return cx + r * std::sin(dial_rad(deg)); }
static float at_y(float cy, float r, float deg) { return cy + r * std::cos(dial_rad(deg)); }

using Knobs = std::vector<std::pair<float, float>>;

// The face of a round instrument: bezel ring, dark face, knobs.
static Image dial_face(const Knobs& knobs) {
  Image im(DIAL, DIAL);
  disc(im, DIAL_C, DIAL_C, 62, BEZEL);
  disc(im, DIAL_C, DIAL_C, FACE_R, FACE);
  for (const auto& k : knobs) {
    disc(im, DIAL_C + k.first, DIAL_C + k.second, 9, EDGE);
    disc(im, DIAL_C + k.first, DIAL_C + k.second, 7, KNOB);
  }
  return im;
}
// Printed ticks every 'step' degrees from 'from' to 'to', r0 to r1.
static void dial_ticks(Image& im, float from, float to, float step, float r0, float r1) {
  for (float a = from; a <= to + 0.01f; a += step)
    bar(im, at_x(DIAL_C, r0, a), at_y(DIAL_C, r0, a), at_x(DIAL_C, r1, a), at_y(DIAL_C, r1, a), 0.8f, INK);
}

// Frames of DIAL x DIAL side by side, each pivoting at its centre.
static Image dial_strip(int frames) { return Image(DIAL * frames, DIAL); }
// A needle of frame f from a short tail up to 'len'.
static void needle(Image& im, int f, float len, float hw, RGB c) {
  const float cx = f * DIAL + DIAL_C;
  bar(im, cx, DIAL_C - 10, cx, DIAL_C + len, hw, c);
  disc(im, cx, DIAL_C, 4, EDGE);
}

// The glyph strip of a generated scale: 16 cells of 8 x 12 texels, 'rows'
// rows alike, digits in cells 0-9, the period in cell 10; cell 15 is the
// tick, long in row 0 (major) and short in row 1 (minor), standing from the
// cell's outer end (the rim) inward.
static void scale_glyphs(const std::string& path, int rows) {
  constexpr int CW = 8, CH = 12;
  Image         im(NUM_DIM * CW, rows * CH);
  for (int r = 0; r < rows; ++r) {
    for (int d = 0; d <= 9; ++d) draw_glyph(im, d * CW + 1, r * CH + 3, char('0' + d), 240, 240, 232);
    fill(im, NUM_period * CW + 3, r * CH + 3, NUM_period * CW + 4, r * CH + 4, NEEDLE);
    const int y0 = r == 0 ? 2 : r == 1 ? 7 : CH;
    if (y0 < CH) fill(im, NUM_tick * CW + 3, r * CH + y0, NUM_tick * CW + 4, r * CH + CH - 1, NEEDLE);
  }
  im.save(path);
}

// Digit v of a drum column is centred at (v + 1.5) / 14 of the column, as
// the drums read it.
void draw_drum_strip(const std::string& path, int columns) {
  Image im(columns * DRUM_W, DRUM_H);
  fill(im, 0, 0, im.w - 1, im.h - 1, DARK);
  for (int c = 0; c < columns; ++c)
    for (int j = 0; j < 14; ++j) draw_glyph(im, c * DRUM_W + 1, j * DRUM_CELL + 3, char('0' + (j + 9) % 10), 240, 240, 232);
  im.save(path);
}
// The airliner's airspeed drums (0.68 on its panel): the font's rows
// stretched to 11 texels at its own width (7.5 panel pixels there; the
// font's 7 rows were 4.8), as the printed numbers around them, in cells of
// 14 so that the window (rows -6 to +6 of 16) shows one digit whole and
// none of its neighbours at rest. Columns stay 8 wide: a wider window
// would cover the printed 300. The drum drawer takes the cells' height
// from the strip.
static void draw_tall_drum_strip(const std::string& path, int columns) {
  constexpr int CELL = 14;
  Image         im(columns * DRUM_W, 14 * CELL);
  fill(im, 0, 0, im.w - 1, im.h - 1, DARK);
  for (int c = 0; c < columns; ++c)
    for (int j = 0; j < 14; ++j)
      tall_label(im, c * DRUM_W + 4, j * CELL + 2, std::string(1, char('0' + (j + 9) % 10)), 11, {240, 240, 232});
  im.save(path);
}
// The drums show 7 texels about the window's centre.
void draw_drum_window(const std::string& path, const std::vector<int>& open, int width, int height) {
  Image im((int)open.size() * width, height);
  for (size_t f = 0; f < open.size(); ++f) {
    const int x0 = (int)f * width;
    fill(im, x0, 0, x0 + width - 1, height - 1, EDGE);
    for (int y = 2; y <= height - 3; ++y)
      for (int x = x0 + width / 2 - open[f] / 2; x < x0 + width / 2 + open[f] / 2; ++x) im.set(x, y, 0, 0, 0, 0);
  }
  im.save(path);
}

// Adaptive airspeed and Mach dials: face, needle strip (needle, barber
// pole, unused), the scale's glyphs; 502 its three-drum window at y -23.
static void draw_adaptive_dial(const std::string& bitmaps, int type, const std::string& title) {
  const std::string stem = stem_of(bitmaps, type);
  Image             face = dial_face({});
  // The name at twice the font's size, 14 texels: 9.5 panel pixels on the
  // airliner (0.68), 11.9 on the trainer (0.85); the font's 7 rows were 4.8
  // and 6. Above the pivot, except on the trainer's airspeed (its 180 and
  // 20 stand near the top), where it goes under; the Mach dial's a little
  // left, clear of its ".20". The printed numbers keep clear of it.
  if (type == 513) big_label(face, DIAL_C - 3, DIAL_C + 8, title, 2);
  else big_label(face, DIAL_C, type == 499 ? DIAL_C - 24 : DIAL_C + 12, title, 2);
  face.save(stem + ".png");
  Image strip = dial_strip(3);
  needle(strip, 0, 50, 1.6f, NEEDLE);
  for (int k = 0; k < 9; ++k)  // the barber pole: red and white
    fill(strip, DIAL + DIAL_C - 1, DIAL_C + 20 + 4 * k, DIAL + DIAL_C + 1, DIAL_C + 23 + 4 * k, k % 2 ? INK : RED);
  strip.save(stem + "-2.png");
  scale_glyphs(stem + "-4.png", 4);
  if (type == 502) {  // three tall drums under the centre
    draw_tall_drum_strip(stem + "-1.png", 3);
    draw_drum_window(stem + "-3.png", {24}, 28);
  } else if (type == 500 || type == 504) {  // three drums under the centre
    draw_drum_strip(stem + "-1.png", 3);
    draw_drum_window(stem + "-3.png", {24}, 28);
  }
}

// What every vertical-speed dial shares: the face's "VS", saved, and the
// layer-1 strip of needle, hub and bug.
static void finish_vs_dial(Image& face, const std::string& stem) {
  label(face, DIAL_C + 16, DIAL_C - 3, "VS");
  face.save(stem + ".png");
  Image strip = dial_strip(3);
  needle(strip, 0, 50, 1.6f, NEEDLE);
  disc(strip, DIAL + DIAL_C, DIAL_C, 6, EDGE);
  fill(strip, 2 * DIAL + DIAL_C - 3, DIAL_C + 52, 2 * DIAL + DIAL_C + 2, DIAL_C + 57, SYMBOL);
  strip.save(stem + "-2.png");
}

// The adaptive vertical-speed dial (570): the generated scale over its
// face, needle, hub and bug; two glyph rows.
static void draw_adaptive_vsi(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  Image             face = dial_face({});
  finish_vs_dial(face, stem);
  scale_glyphs(stem + "-4.png", 2);
}

// The preset airspeed dials (505 to 511): their own printed scale, ticks
// every 10 knots and numbers every 20 where the scale gives them room,
// through the dial's angle rule; needle and barber pole; the drums of 508
// and 510 under the centre.
static void draw_preset_dial(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  Image             face = dial_face({});
  ins_type               = type;
  // From the first speed the needle leaves 0 for (a scale may start above
  // 0) to the stop.
  float       last_label = -1000.0f;
  const float stop       = asi_to_ang(2000.0f);
  for (int v = 0; v <= 600; v += 10) {
    const float a = asi_to_ang((float)v);
    if (v > 0 && a <= asi_to_ang((float)(v - 10)) + 0.5f) {
      if (a >= stop - 0.5f) break;
      continue;
    }
    const bool  lg = v % 20 == 0 && a - last_label >= 22.0f;
    bar(face, at_x(DIAL_C, lg ? 47.0f : 51.0f, a), at_y(DIAL_C, lg ? 47.0f : 51.0f, a), at_x(DIAL_C, 55, a),
        at_y(DIAL_C, 55, a), 0.8f, INK);
    if (lg) {
      label(face, (int)at_x(DIAL_C, 38, a), (int)at_y(DIAL_C, 38, a) - 3, std::to_string(v));
      last_label = a;
    }
  }
  label(face, DIAL_C, DIAL_C + 14, "KNOTS");
  face.save(stem + ".png");
  Image strip = dial_strip(3);
  needle(strip, 0, 50, 1.6f, NEEDLE);
  for (int k = 0; k < 9; ++k)
    fill(strip, DIAL + DIAL_C - 1, DIAL_C + 20 + 4 * k, DIAL + DIAL_C + 1, DIAL_C + 23 + 4 * k, k % 2 ? INK : RED);
  strip.save(stem + "-2.png");
  if (type == 508 || type == 510) {
    draw_drum_strip(stem + "-1.png", 3);
    draw_drum_window(stem + "-3.png", {24}, 28);
  }
}

// Horizon card: 2 texels a degree of pitch (the pitch rows' k, below), large
// enough to fill the window at any bank and 55 degrees of pitch: the glass
// window's corners lie 77 texels from the centre, so 2 (55 x 2 + 77) = 374
// texels tall, rounded up to 384, and 2 x 77 wide, rounded up to 192. Sky
// above ground, the horizon line and pitch lines every 5 degrees, longer
// every 10.
constexpr int AH_K = 2, AH_CARD_W = 192, AH_CARD_H = 384;
static void draw_horizon_overlays(const std::string& stem, int type, bool glass, int frames);
static void draw_horizon(const std::string& bitmaps, int type, bool glass, int frames = 6) {
  const std::string stem = stem_of(bitmaps, type);
  dial_face({}).save(stem + ".png");
  Image     card(AH_CARD_W, AH_CARD_H);
  const int mid = AH_CARD_H / 2, cx = AH_CARD_W / 2;
  fill(card, 0, mid, AH_CARD_W - 1, AH_CARD_H - 1, SKY);
  fill(card, 0, 0, AH_CARD_W - 1, mid - 1, GROUND);
  fill(card, 0, mid - 1, AH_CARD_W - 1, mid, INK);
  for (int p = -50; p <= 50; p += 5) {
    if (p == 0) continue;
    const int y = mid + p * AH_K, hw = p % 10 == 0 ? 14 : 7;
    fill(card, cx - hw, y, cx + hw - 1, y, INK);
  }
  card.save(stem + "-1.png");
  draw_horizon_overlays(stem, type, glass, frames);
}

// The bezel over a horizon: round on the gyros, square on the glass
// displays, with the fixed roll index at the top; its inside is the window.
static void horizon_bezel(const std::string& path, bool glass) {
  Image bezel(DIAL, DIAL);
  for (int y = 0; y < DIAL; ++y)
    for (int x = 0; x < DIAL; ++x) {
      const float dx = x + 0.5f - DIAL_C, dy = y + 0.5f - DIAL_C;
      const bool  open = glass ? std::fabs(dx) < 54 && std::fabs(dy) < 54 : dx * dx + dy * dy < 56.0f * 56.0f;
      if (!open) bezel.set(x, y, BEZEL.r, BEZEL.g, BEZEL.b);
    }
  bar(bezel, DIAL_C - 4, DIAL_C + 61, DIAL_C, DIAL_C + 56, 1.0f, SYMBOL);
  bar(bezel, DIAL_C + 4, DIAL_C + 61, DIAL_C, DIAL_C + 56, 1.0f, SYMBOL);
  bezel.save(path);
}
static void round_bezel(const std::string& path) { horizon_bezel(path, false); }

// Layers 1 to 3 of the horizons, the ball included.
static void draw_horizon_overlays(const std::string& stem, int type, bool glass, int frames) {
  // Layer 1: symbol, single-cue symbol, V-bar, roll bar, pitch bar, OFF flag
  // (the failure picture on glass), and on the EFIS horizons the slip
  // indicator.
  Image strip = dial_strip(frames);
  for (int f = 0; f < 2; ++f) {
    const float cx = f * DIAL + DIAL_C;
    bar(strip, cx - 30, DIAL_C, cx - 10, DIAL_C, 1.5f, SYMBOL);
    bar(strip, cx + 10, DIAL_C, cx + 30, DIAL_C, 1.5f, SYMBOL);
    disc(strip, cx, DIAL_C, 2.5f, SYMBOL);
    if (f == 1) {
      bar(strip, cx - 30, DIAL_C - 8, cx, DIAL_C, 1.5f, SYMBOL);
      bar(strip, cx, DIAL_C, cx + 30, DIAL_C - 8, 1.5f, SYMBOL);
    }
  }
  bar(strip, 2 * DIAL + DIAL_C - 34, DIAL_C - 10, 2 * DIAL + DIAL_C, DIAL_C, 1.5f, CUE);
  bar(strip, 2 * DIAL + DIAL_C, DIAL_C, 2 * DIAL + DIAL_C + 34, DIAL_C - 10, 1.5f, CUE);
  if (type == 237) {
    // Deviation pointers instead of director bars: the localizer diamond on
    // the window's bottom edge (moved across, 5 dots to the edge), the
    // glideslope diamond on its right edge (moved up and down).
    for (int k = 0; k < 5; ++k) {
      fill(strip, 3 * DIAL + DIAL_C - 4 + k, DIAL_C - 48 + k, 3 * DIAL + DIAL_C + 4 - k, DIAL_C - 48 + k, CUE);
      fill(strip, 3 * DIAL + DIAL_C - 4 + k, DIAL_C - 48 - k, 3 * DIAL + DIAL_C + 4 - k, DIAL_C - 48 - k, CUE);
      fill(strip, 4 * DIAL + DIAL_C + 48 - k, DIAL_C - 4 + k, 4 * DIAL + DIAL_C + 48 + k, DIAL_C + 4 - k, CUE);
    }
  } else {
    bar(strip, 3 * DIAL + DIAL_C, DIAL_C - 30, 3 * DIAL + DIAL_C, DIAL_C + 30, 1.2f, CUE);
    bar(strip, 4 * DIAL + DIAL_C - 30, DIAL_C, 4 * DIAL + DIAL_C + 30, DIAL_C, 1.2f, CUE);
  }
  if (glass) {
    // The failure picture: a red cross and "ATT" over the whole window.
    bar(strip, 5 * DIAL + DIAL_C - 40, DIAL_C - 40, 5 * DIAL + DIAL_C + 40, DIAL_C + 40, 1.5f, RED);
    bar(strip, 5 * DIAL + DIAL_C - 40, DIAL_C + 40, 5 * DIAL + DIAL_C + 40, DIAL_C - 40, 1.5f, RED);
    fill(strip, 5 * DIAL + DIAL_C - 12, DIAL_C - 6, 5 * DIAL + DIAL_C + 12, DIAL_C + 6, DARK);
    label(strip, 5 * DIAL + DIAL_C, DIAL_C - 3, "ATT", RED);
  } else {
    // The flag hangs 40 texels left of its pivot: turned 45 degrees clockwise
    // it swings up into the window, 45 the other way down behind the bezel.
    fill(strip, 5 * DIAL + DIAL_C - 52, DIAL_C - 5, 5 * DIAL + DIAL_C - 29, DIAL_C + 5, RED);
    label(strip, 5 * DIAL + DIAL_C - 40, DIAL_C - 3, "OFF");
  }
  if (frames == 7) {
    // The slip indicator: a trapezoid under the roll index, moved along the
    // card's horizontal by the slip.
    for (int k = 0; k < 4; ++k) fill(strip, 6 * DIAL + DIAL_C - 6 - k, DIAL_C + 42 + k, 6 * DIAL + DIAL_C + 6 + k, DIAL_C + 42 + k, INK);
  }
  strip.save(stem + "-2.png");
  // Layer 2: the roll scale turning with the card (10, 20, 30, 60 each side).
  Image roll(DIAL, DIAL);
  for (float a : {-60.f, -30.f, -20.f, -10.f, 10.f, 20.f, 30.f, 60.f}) {
    const float r1 = std::fabs(a) == 30 || std::fabs(a) == 60 ? 47.0f : 51.0f;
    bar(roll, at_x(DIAL_C, r1, a), at_y(DIAL_C, r1, a), at_x(DIAL_C, 55, a), at_y(DIAL_C, 55, a), 1.0f, INK);
  }
  bar(roll, DIAL_C - 4, DIAL_C + 47, DIAL_C, DIAL_C + 54, 1.0f, INK);
  bar(roll, DIAL_C + 4, DIAL_C + 47, DIAL_C, DIAL_C + 54, 1.0f, INK);
  roll.save(stem + "-3.png");
  horizon_bezel(stem + "-4.png", glass);
}

// Altimeter pointers: 100 ft long and thin, 1000 ft short and wide, 10 000
// ft thin with a wedge tip; frame 3 unused.
// 'k' shortens them for a smaller scale (541's, about its own centre).
static void altimeter_pointers(const std::string& path, float k = 1.0f) {
  Image strip = dial_strip(4);
  needle(strip, 0, 50 * k, 1.3f, NEEDLE);
  needle(strip, 1, 32 * k, 3.0f, NEEDLE);
  bar(strip, 2 * DIAL + DIAL_C, DIAL_C, 2 * DIAL + DIAL_C, DIAL_C + 52 * k, 0.6f, NEEDLE);
  bar(strip, 2 * DIAL + DIAL_C - 4, DIAL_C + 46 * k, 2 * DIAL + DIAL_C, DIAL_C + 54 * k, 1.0f, NEEDLE);
  bar(strip, 2 * DIAL + DIAL_C + 4, DIAL_C + 46 * k, 2 * DIAL + DIAL_C, DIAL_C + 54 * k, 1.0f, NEEDLE);
  strip.save(path);
}
// The printed altimeter scale: 0 to 9 around, ticks every 20 ft.
static Image altimeter_face(const Knobs& knobs) {
  Image face = dial_face(knobs);
  dial_ticks(face, 0, 359, 7.2f, 52, 55);
  dial_ticks(face, 0, 359, 36, 48, 55);
  for (int d = 0; d <= 9; ++d)
    label(face, (int)at_x(DIAL_C, 41, d * 36.0f), (int)at_y(DIAL_C, 41, d * 36.0f) - 3, std::to_string(d));
  return face;
}

// The baro strips of 533: two columns of 28 x 800 texels, millibars 960 to
// 1060 at 8 texels each (column 0) and inches 28.50 to 30.50 at 4 texels a
// hundredth (column 1), the ranges of the usual setting windows; a label
// every 16 or 20 texels, so that the 24-texel window always shows one.
constexpr int ALT_STRIP_W = 28, ALT_STRIP_H = 800;
static void draw_baro_strips(const std::string& path) {
  Image im(2 * ALT_STRIP_W, ALT_STRIP_H);
  fill(im, 0, 0, im.w - 1, im.h - 1, DARK);
  for (int mb = 960; mb <= 1060; ++mb) {
    const int y = (mb - 960) * 8;
    fill(im, 0, y, 2, y, INK);
    if (mb % 2 == 0) label(im, ALT_STRIP_W / 2 + 2, y - 3, std::to_string(mb));
  }
  for (int h = 2850; h <= 3050; ++h) {
    const int y = (h - 2850) * 4;
    if (h % 5 == 0) fill(im, ALT_STRIP_W, y, ALT_STRIP_W + 2, y, INK);
    if (h % 5 == 0) label(im, ALT_STRIP_W + ALT_STRIP_W / 2 + 2, y - 3, std::to_string(h));
  }
  im.save(path);
}

// The altimeters but the combined one (541): knobs where the drawer
// hit-tests them; drums from a strip of 12 columns (scroll rows 0 to 4:
// columns 0-3 the altitude drums, 4-7 the millibar and 8-11 the inch
// window), 534's window from 4 columns split evenly; window frames over
// altitude drums (3 or 4 wide), millibars and inches.
static void draw_altimeter(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  switch (type) {
    case 533:
      altimeter_face({{-50, -55}}).save(stem + ".png");
      draw_baro_strips(stem + "-1.png");
      draw_drum_window(stem + "-3.png", {26, 26}, 30, 24);
      break;
    case 534:
      altimeter_face({{50, -53}}).save(stem + ".png");
      draw_drum_strip(stem + "-1.png", 4);
      draw_drum_window(stem + "-3.png", {32}, 40);
      break;
    case 535: case 539: altimeter_face({}).save(stem + ".png"); break;
    case 536: case 537: case 538: case 540: {
      const Knobs knobs = type == 536   ? Knobs{{50, -55}}
                          : type == 537 ? Knobs{{-50, -53}, {50, -53}}
                          : type == 538 ? Knobs{{-50, -56}, {48, -56}}
                                        : Knobs{{-35, -42}, {35, -42}};
      altimeter_face(knobs).save(stem + ".png");
      draw_drum_strip(stem + "-1.png", 12);
      draw_drum_window(stem + "-3.png", {type == 538 ? 32 : 24, 32, 32}, 40);
      break;
    }
    case 542: {  // drums alone on a plate
      Image base(64, 32);
      plate(base);
      base.save(stem + ".png");
      draw_drum_strip(stem + "-1.png", 12);
      draw_drum_window(stem + "-3.png", {24}, 28);
      return;
    }
    default: return;
  }
  altimeter_pointers(stem + "-2.png");
}

// The turn needle (547): face with the standard-rate marks, the needle
// upright (turned by the deflection), the ball.
static void draw_needle_turn(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  Image             face = dial_face({});
  for (float a : {-20.f, 20.f}) bar(face, at_x(DIAL_C, 46, a), at_y(DIAL_C, 46, a), at_x(DIAL_C, 55, a), at_y(DIAL_C, 55, a), 2.0f, INK);
  bar(face, DIAL_C, DIAL_C + 46, DIAL_C, DIAL_C + 55, 1.0f, INK);
  label(face, DIAL_C, DIAL_C + 14, "TURN");
  face.save(stem + ".png");
  Image strip = dial_strip(2);
  needle(strip, 0, 44, 2.0f, INK);
  disc(strip, DIAL + DIAL_C, DIAL_C, 5, {10, 10, 10});
  disc(strip, DIAL + DIAL_C - 1, DIAL_C + 1, 1.5f, EDGE);
  strip.save(stem + "-2.png");
}

// Turn coordinator: the aircraft symbol drawn with its wings upright (the
// drawer adds 90 degrees), the ball; the tube's marks in layer 2.
static void draw_turn(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  Image             face = dial_face({});
  // Standard-rate marks: the wings 20 degrees down either side.
  for (float a : {-110.f, -90.f, 90.f, 110.f})
    bar(face, at_x(DIAL_C, 44, a), at_y(DIAL_C, 44, a), at_x(DIAL_C, 54, a), at_y(DIAL_C, 54, a), 1.2f, INK);
  label(face, DIAL_C, DIAL_C + 20, "TURN");
  face.save(stem + ".png");
  Image strip = dial_strip(2);
  bar(strip, DIAL_C, DIAL_C - 40, DIAL_C, DIAL_C + 40, 2.0f, INK);  // the wings, upright
  bar(strip, DIAL_C - 8, DIAL_C, DIAL_C, DIAL_C, 2.0f, INK);        // the fin
  disc(strip, DIAL_C, DIAL_C, 5, INK);
  disc(strip, DIAL + DIAL_C, DIAL_C, 5, {10, 10, 10});
  disc(strip, DIAL + DIAL_C - 1, DIAL_C + 1, 1.5f, EDGE);
  strip.save(stem + "-2.png");
  Image tube(DIAL, DIAL);
  bar(tube, DIAL_C - 7, DIAL_C - 46, DIAL_C - 7, DIAL_C - 34, 0.8f, INK);
  bar(tube, DIAL_C + 7, DIAL_C - 46, DIAL_C + 7, DIAL_C - 34, 0.8f, INK);
  tube.save(stem + "-3.png");
}

// Slip indicator: a 16-texel ball and the tube's marks.
static void draw_slip(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  Image             base(96, 32);
  plate(base);
  base.save(stem + ".png");
  Image ball(16, 16);
  disc(ball, 8, 8, 6, {10, 10, 10});
  disc(ball, 7, 9, 1.5f, EDGE);
  ball.save(stem + "-2.png");
  Image tube(96, 32);
  bar(tube, 40, 6, 40, 26, 0.8f, INK);
  bar(tube, 56, 6, 56, 26, 0.8f, INK);
  tube.save(stem + "-3.png");
}

// Directional gyros: the compass card (layer 0), the heading bug (layer 1)
// and the bezel with its lubber line (layer 2).
static void draw_dg(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  Knobs             knobs;
  if (type == 555) knobs = {{49, -54}};
  if (type == 556) knobs = {{-49, -54}, {49, -54}};
  dial_face(knobs).save(stem + ".png");
  Image card(DIAL, DIAL);
  disc(card, DIAL_C, DIAL_C, FACE_R, FACE);
  dial_ticks(card, 0, 355, 5, 50, 55);
  dial_ticks(card, 0, 350, 10, 46, 55);
  for (int h = 0; h < 360; h += 30) {
    const std::string t = h == 0 ? "N" : h == 90 ? "E" : h == 180 ? "S" : h == 270 ? "W" : std::to_string(h / 10);
    label(card, (int)at_x(DIAL_C, 37, (float)h), (int)at_y(DIAL_C, 37, (float)h) - 3, t, h == 0 ? RED : INK);
  }
  // The north mark: a red wedge at the rim.
  bar(card, DIAL_C, DIAL_C + 46, DIAL_C, DIAL_C + 55, 2.0f, RED);
  card.save(stem + "-1.png");
  Image bug(DIAL, DIAL);
  fill(bug, DIAL_C - 5, DIAL_C + 50, DIAL_C + 4, DIAL_C + 55, SYMBOL);
  bug.save(stem + "-2.png");
  Image bezel(DIAL, DIAL);
  for (int y = 0; y < DIAL; ++y)
    for (int x = 0; x < DIAL; ++x) {
      const float dx = x + 0.5f - DIAL_C, dy = y + 0.5f - DIAL_C, r2 = dx * dx + dy * dy;
      if (r2 >= 56.0f * 56.0f && r2 < 62.0f * 62.0f) bezel.set(x, y, BEZEL.r, BEZEL.g, BEZEL.b);
    }
  bar(bezel, DIAL_C, DIAL_C + 57, DIAL_C, DIAL_C + 61, 1.0f, SYMBOL);
  bar(bezel, DIAL_C - 20, DIAL_C, DIAL_C - 8, DIAL_C, 1.2f, SYMBOL);
  bar(bezel, DIAL_C + 8, DIAL_C, DIAL_C + 20, DIAL_C, 1.2f, SYMBOL);
  bezel.save(stem + "-3.png");
}

// Round vertical-speed dials: the printed scale through the type's own
// mapping (rest at 9 o'clock, climbs clockwise), needle, hub and bug.
static void draw_vvi(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  Image face = dial_face(type >= 573 && type <= 575 ? Knobs{{50, -53}} : Knobs{});
  const bool big = type == 575 || type == 578 || type == 579;
  const int  full = big ? 6000 : 2000, step = big ? 500 : 100, major = big ? 1000 : 500;
  for (int v = -full; v <= full; v += step) {
    const float a  = VVI_round_angle(type, (float)v) - 90.0f;
    const bool  lg = v % major == 0;
    const float r0 = lg ? 47.0f : 51.0f;
    bar(face, at_x(DIAL_C, r0, a), at_y(DIAL_C, r0, a), at_x(DIAL_C, 55, a), at_y(DIAL_C, 55, a), 0.8f, INK);
    if (lg && v != 0) label(face, (int)at_x(DIAL_C, 38, a), (int)at_y(DIAL_C, 38, a) - 3, std::to_string(std::abs(v) / (big ? 1000 : 100)));
  }
  finish_vs_dial(face, stem);
}

// [SECTION] Tapes and the combined altimeter
//
// The vertical tapes (512 airspeed, 514 Mach, 580 vertical speed): a strip
// 40 texels wide whose rows carry the values at a fixed pitch from row 48
// (the window's half-height of margin at each end, so that the window
// never shows past the strip), named by their tape rows (1, 3, 5); a
// window 48 x 96 with a pointer at its middle; a plate under it.
struct TapeArt {
  int         type, row;
  float       lo, hi, texels_per_unit;
  float       tick, label_every, label_div;  // label text: value / label_div
  const char* fmt;                           // printf format of the label
};
constexpr int     TAPE_W = 40, TAPE_MARGIN = 48, TAPE_WIN_W = 48, TAPE_WIN_H = 96;
constexpr TapeArt TAPES[] = {
    {512, 1, 0, 400, 2, 5, 20, 1, "%.0f"},         // knots, 2 texels a knot
    {514, 3, 0, 1, 400, 0.01f, 0.05f, 1, ".%02.0f"},  // Mach, 4 texels a hundredth
    {580, 5, -6000, 6000, 0.04f, 500, 1000, 1000, "%.0f"},  // fpm, 4 texels a hundred
};
static int tape_rows(const TapeArt& t) { return (int)std::lround((t.hi - t.lo) * t.texels_per_unit) + 2 * TAPE_MARGIN; }
static void draw_tape(const std::string& bitmaps, const TapeArt& t) {
  const std::string stem = stem_of(bitmaps, t.type);
  Image             base(64, 112);
  plate(base);
  base.save(stem + ".png");
  Image strip(TAPE_W, tape_rows(t));
  fill(strip, 0, 0, TAPE_W - 1, strip.h - 1, DARK);
  const int n = (int)std::lround((t.hi - t.lo) / t.tick);
  for (int k = 0; k <= n; ++k) {
    const float v   = t.lo + k * t.tick;
    const int   y   = TAPE_MARGIN + (int)std::lround((v - t.lo) * t.texels_per_unit);
    const float q   = v / t.label_every;
    const bool  big = std::fabs(q - std::round(q)) < 1e-3f;
    fill(strip, TAPE_W - (big ? 10 : 5), y, TAPE_W - 1, y, INK);
    if (!big) continue;
    char txt[16];
    std::snprintf(txt, sizeof txt, t.fmt, t.type == 514 ? v * 100.0f : std::fabs(v) / t.label_div);
    label(strip, 15, y - 3, txt);
  }
  strip.save(stem + "-1.png");
  Image win(TAPE_WIN_W, TAPE_WIN_H);
  fill(win, 0, 0, TAPE_WIN_W - 1, TAPE_WIN_H - 1, EDGE);
  for (int y = 2; y < TAPE_WIN_H - 2; ++y)
    for (int x = 4; x < TAPE_WIN_W - 4; ++x) win.set(x, y, 0, 0, 0, 0);
  for (int k = 0; k < 5; ++k) fill(win, TAPE_WIN_W - 4 - 6 + k, TAPE_WIN_H / 2 - 5 + k, TAPE_WIN_W - 4, TAPE_WIN_H / 2 + 5 - k, AMBER);
  win.save(stem + "-3.png");
}
static std::string tape_record(int row) {
  for (const TapeArt& t : TAPES)
    if (t.row == row) {
      char rec[96];
      std::snprintf(rec, sizeof rec, "%d %d %g %g   strip rows of the lowest and highest value", TAPE_MARGIN,
                    tape_rows(t) - TAPE_MARGIN, t.lo, t.hi);
      return rec;
    }
  return "";
}

// The combined altimeter and airspeed indicator (541): pointers centred at
// (0, 13) over a 1000-ft scale, three altitude drums at (-1, 19), millibar
// and inch windows at y -6 (scroll row 5: columns 0-11 of layer 0 as the
// other altimeters' drums), and the airspeed strip in column 12 lying on
// its side under a window at (0, -22): rows 24 + 0.4 v for 0 to 550 knots,
// read left to right, so its numbers stand turned a quarter to the left in
// the image.
constexpr int COMBO_STRIP_X = 12 * DRUM_W, COMBO_STRIP_W = 12, COMBO_H = 268, COMBO_FRAME_W = 40;
static void draw_combo_altimeter(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  // The 1000-ft scale about the pointers' centre, radius 40 (the windows
  // below cover its foot).
  Image     face = dial_face({{-32, -38}});
  const int pc   = DIAL_C + 13;
  for (float a = 0; a < 359; a += 7.2f) {
    const float r0 = std::fmod(a + 0.01f, 36.0f) < 0.1f ? 35.0f : 38.0f;
    bar(face, at_x(DIAL_C, r0, a), at_y(pc, r0, a), at_x(DIAL_C, 41, a), at_y(pc, 41, a), 0.7f, INK);
  }
  for (int d = 0; d <= 9; ++d)
    label(face, (int)at_x(DIAL_C, 30, d * 36.0f), (int)at_y(pc, 30, d * 36.0f) - 3, std::to_string(d));
  face.save(stem + ".png");
  Image layer0(COMBO_STRIP_X + COMBO_STRIP_W, COMBO_H);
  fill(layer0, 0, 0, layer0.w - 1, layer0.h - 1, DARK);
  for (int c = 0; c < 12; ++c)
    for (int j = 0; j < 14; ++j) draw_glyph(layer0, c * DRUM_W + 1, j * DRUM_CELL + 3, char('0' + (j + 9) % 10), 240, 240, 232);
  for (int v = 0; v <= 550; v += 10) {
    const int row = 24 + (int)std::lround(0.4f * v);
    // A tick across the strip's right edge (the bottom on screen).
    for (int x = COMBO_STRIP_X + COMBO_STRIP_W - (v % 50 ? 3 : 5); x < COMBO_STRIP_X + COMBO_STRIP_W; ++x) layer0.set(x, row, INK.r, INK.g, INK.b);
    if (v % 50 || v == 0) continue;
    // The number, glyph pixel (gx, gy) at strip column right-edge - 3 - gy
    // and row + gx - half its width: upright on the screen.
    const std::string t = std::to_string(v / 10);
    Image             g((int)t.size() * 6, 9);
    label(g, g.w / 2, 1, t);
    for (int gy = 0; gy < g.h; ++gy)
      for (int gx = 0; gx < g.w; ++gx)
        if (g.px[((size_t)gy * g.w + gx) * 4 + 3])
          layer0.set(COMBO_STRIP_X + COMBO_STRIP_W - 5 - gy, row + gx - g.w / 2, INK.r, INK.g, INK.b);
  }
  layer0.save(stem + "-1.png");
  altimeter_pointers(stem + "-2.png", 0.72f);
  // Frames: the altitude drums, millibars, inches, the airspeed window (a
  // frame of its own width with a pointer at its middle).
  Image win(4 * COMBO_FRAME_W, 16);
  const int open[4] = {24, 32, 32, 32};
  for (int f = 0; f < 4; ++f) {
    const int x0 = f * COMBO_FRAME_W;
    fill(win, x0, 0, x0 + COMBO_FRAME_W - 1, 15, EDGE);
    for (int y = 2; y <= 13; ++y)
      for (int x = x0 + COMBO_FRAME_W / 2 - open[f] / 2; x < x0 + COMBO_FRAME_W / 2 + open[f] / 2; ++x) win.set(x, y, 0, 0, 0, 0);
  }
  fill(win, 3 * COMBO_FRAME_W + COMBO_FRAME_W / 2, 0, 3 * COMBO_FRAME_W + COMBO_FRAME_W / 2, 15, AMBER);
  win.save(stem + "-3.png");
}

// [SECTION] Ball, globe and EFIS elements
//
// Drawn whenever the six-pack's art is, though neither panel places them:
// any aircraft that does finds its art.

// The all-attitude ball's map (531): 512 x 256 texels over 360 degrees of
// heading and 180 of pitch (the ball shows texel column 512 (h + 180) / 360
// at the centre for heading h, and pitch rows 128 + 1.42 p), sky over
// ground, the horizon line, latitude marks every 10 degrees of pitch at each
// 30 degrees of heading, and the heading every 30 degrees above the horizon.
constexpr int BALL_W = 512, BALL_H = 256;
static int ball_col(float heading) { return (int)std::lround(std::fmod(heading + 180.0f + 720.0f, 360.0f) / 360.0f * BALL_W); }
static int ball_row(float pitch) { return (int)std::lround((pitch + 90.0f) / 180.0f * BALL_H); }
static void draw_ball(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  dial_face({}).save(stem + ".png");
  Image map(BALL_W, BALL_H);
  fill(map, 0, BALL_H / 2, BALL_W - 1, BALL_H - 1, SKY);
  fill(map, 0, 0, BALL_W - 1, BALL_H / 2 - 1, GROUND);
  fill(map, 0, BALL_H / 2 - 1, BALL_W - 1, BALL_H / 2, INK);
  for (int h = 0; h < 360; h += 30) {
    const int x = ball_col((float)h);
    for (int p = -80; p <= 80; p += 10) {
      if (p == 0) continue;
      const int hw = p % 30 == 0 ? 12 : 6;
      for (int dx = -hw; dx <= hw; ++dx) map.set((x + dx + BALL_W) % BALL_W, ball_row((float)p), INK.r, INK.g, INK.b);
    }
    const std::string t = h == 0 ? "N" : h == 90 ? "E" : h == 180 ? "S" : h == 270 ? "W" : std::to_string(h / 10);
    label(map, x, ball_row(3.0f), t, h == 0 ? RED : INK);
    if (x < 16) label(map, x + BALL_W, ball_row(3.0f), t, INK);  // across the seam
  }
  map.save(stem + "-1.png");
  // Layer 1: the symbol frames and cues of the card horizons; layer 2 the
  // roll scale turning with the ball; layer 3 the round bezel.
  draw_horizon_overlays(stem, type, false, 6);
}

// The world globe (532): the planet's own map, 512 x 256 texels from
// longitude -180 (column 0) and latitude -90 (row 0), the same land rule as
// the planet data; a graticule every 30 degrees; the aircraft symbol as
// layer 1 frame 0.
static void draw_globe(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  dial_face({}).save(stem + ".png");
  Image map(BALL_W, BALL_H);
  for (int y = 0; y < BALL_H; ++y)
    for (int x = 0; x < BALL_W; ++x) {
      const double  lat = (y + 0.5) / BALL_H * 180.0 - 90.0, lon = (x + 0.5) / BALL_W * 360.0 - 180.0;
      unsigned char c[3];
      planet_land::globe_rgb(0, lat, lon, c);
      const bool grid = (x % (BALL_W / 12) == 0) || (y % (BALL_H / 6) == 0 && y > 0);
      if (grid) c[0] = (unsigned char)((c[0] + 255) / 2), c[1] = (unsigned char)((c[1] + 255) / 2), c[2] = (unsigned char)((c[2] + 255) / 2);
      map.set(x, y, c[0], c[1], c[2]);
    }
  map.save(stem + "-1.png");
  // The symbol fills its frame (the drawer draws it 20 canvas pixels
  // across), nose up; white, the drawer tints it.
  Image strip = dial_strip(6);
  bar(strip, DIAL_C, DIAL_C - 44, DIAL_C, DIAL_C + 52, 7.0f, INK);    // fuselage
  bar(strip, DIAL_C - 56, DIAL_C + 4, DIAL_C + 56, DIAL_C + 4, 8.0f, INK);  // wings
  bar(strip, DIAL_C - 22, DIAL_C - 42, DIAL_C + 22, DIAL_C - 42, 5.0f, INK);  // tail
  strip.save(stem + "-2.png");
  Image ring(DIAL, DIAL);
  for (float a = 0; a < 360; a += 30)
    bar(ring, at_x(DIAL_C, 51, a), at_y(DIAL_C, 51, a), at_x(DIAL_C, 55, a), at_y(DIAL_C, 55, a), 0.8f, INK);
  ring.save(stem + "-3.png");
  round_bezel(stem + "-4.png");
}

// The layer-2 frame of an electronic element: a bezel rim 2 texels wide
// round a clear w x h image.
static void save_screen_frame(const std::string& path, int w, int h) {
  Image frame(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) frame.set(x, y, BEZEL.r, BEZEL.g, BEZEL.b);
  frame.save(path);
}

// The EFIS vertical-speed arc (238): the generated scale of -2000 to 2000
// fpm from 210 to 330 degrees about a pivot 40 texels right of the centre
// (ticks at radius 70, numbers at 58: its calibration pairs), needle, hub
// and bug (inside the 64 texels a frame reaches from the pivot), the
// display's frame.
constexpr int EL_VSI_PIVOT_X = 40, EL_VSI_R1 = 70, EL_VSI_R2 = 58;
static void draw_el_vsi_arc(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  Image             face(DIAL, DIAL);
  fill(face, 0, 0, DIAL - 1, DIAL - 1, FACE);
  label(face, DIAL_C + 10, DIAL_C - 3, "VS");
  face.save(stem + ".png");
  Image strip = dial_strip(3);
  // Needle and bug inside the frame's 64-texel reach, the bug just inside
  // the needle's tip.
  bar(strip, DIAL_C, DIAL_C, DIAL_C, DIAL_C + 60, 1.4f, NEEDLE);
  disc(strip, DIAL + DIAL_C, DIAL_C, 4, EDGE);
  fill(strip, 2 * DIAL + DIAL_C - 3, DIAL_C + 55, 2 * DIAL + DIAL_C + 2, DIAL_C + 60, CUE);
  strip.save(stem + "-2.png");
  save_screen_frame(stem + "-3.png", DIAL, DIAL);
  scale_glyphs(stem + "-4.png", 4);
}

// The EFIS vertical-speed strip (239): a pivot 36 texels right of the centre
// whose needle points left at zero, marks where the uncalibrated scale puts
// 0, 500, 1000, 2000 and 3000 fpm up and 500 down (63 degrees from 630 fpm
// down) 58 to 66 texels from the pivot, the bug riding the line 64 texels
// left of it.
constexpr int EL_VVI_W = 96, EL_VVI_H = 160, EL_VVI_PIVOT_X = 36, EL_VVI_BUG_X = EL_VVI_PIVOT_X - 64;
static void draw_el_vvi_vert(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  const float       cx = EL_VVI_W / 2.0f + EL_VVI_PIVOT_X, cy = EL_VVI_H / 2.0f;
  Image             face(EL_VVI_W, EL_VVI_H);
  fill(face, 0, 0, EL_VVI_W - 1, EL_VVI_H - 1, FACE);
  face.save(stem + ".png");
  Image scale(EL_VVI_W, EL_VVI_H);
  for (int v : {-630, -500, 0, 500, 1000, 2000, 3000}) {
    // Needle angle a - 90: pointing left at 0, up-left for climbs.
    const float a = VVI_el_angle((float)v) - 90.0f;
    bar(scale, at_x(cx, 58, a), at_y(cy, 58, a), at_x(cx, 66, a), at_y(cy, 66, a), 1.0f, INK);
    if (v != -630 && v != 0) label(scale, (int)at_x(cx, 74, a), (int)at_y(cy, 74, a) - 3, std::to_string(std::abs(v) / (v % 1000 ? 100 : 1000)));
  }
  scale.save(stem + "-1.png");
  Image strip(2 * EL_VVI_W, EL_VVI_H);
  bar(strip, EL_VVI_W / 2.0f, cy, EL_VVI_W / 2.0f, cy + 56, 1.4f, NEEDLE);
  for (int k = 0; k < 4; ++k)
    fill(strip, EL_VVI_W + EL_VVI_W / 2 - 4 + k, (int)cy - 3 + k, EL_VVI_W + EL_VVI_W / 2 + 4, (int)cy - 3 + k, CUE);
  strip.save(stem + "-2.png");
  save_screen_frame(stem + "-3.png", EL_VVI_W, EL_VVI_H);
}

void draw_unplaced_flight_art(const std::string& bitmaps) {
  draw_horizon(bitmaps, 236, true, 7);
  draw_horizon(bitmaps, 237, true, 7);
  draw_ball(bitmaps, 531);
  draw_globe(bitmaps, 532);
  draw_el_vsi_arc(bitmaps, 238);
  draw_el_vvi_vert(bitmaps, 239);
}

// Every type of the six-pack's drawers whose art this tool draws, placed
// or not, so that an aircraft placing one finds its art.
void draw_six_pack(const std::string& bitmaps) {
  for (int t = 499; t <= 504; ++t) draw_adaptive_dial(bitmaps, t, "KT");
  draw_adaptive_dial(bitmaps, 513, "MACH");
  draw_adaptive_vsi(bitmaps, 570);
  for (int t = 505; t <= 511; ++t) draw_preset_dial(bitmaps, t);
  for (int t = 520; t <= 530; ++t) draw_horizon(bitmaps, t, t <= 522);
  for (int t = 533; t <= 542; ++t) draw_altimeter(bitmaps, t);
  draw_combo_altimeter(bitmaps, 541);
  for (const TapeArt& t : TAPES) draw_tape(bitmaps, t);
  draw_turn(bitmaps, 546);
  draw_needle_turn(bitmaps, 547);
  for (int t = 548; t <= 550; ++t) draw_slip(bitmaps, t);
  for (int t = 554; t <= 556; ++t) draw_dg(bitmaps, t);
  draw_compass(bitmaps, 665);  // the linear DG's strip reads as the compass card's
  for (int t = 571; t <= 579; ++t) draw_vvi(bitmaps, t);
}

// The pitch rows of the horizons (2 texels a degree, AH_K) and the baro
// strips of 533 (windows at x -30 and 30, draw_baro_strips' ranges).
std::string six_pack_tape(int row, int column) {
  if (row >= 7 && row <= 19) return "-20 20 -10 10   2 texels a degree of pitch";
  // The ball: 1.83 pixels a degree at its centre (a unit sphere 7 units
  // away, the window's half-width 63 pixels at 0.1 units of the near plane:
  // 63 / 0.6 x pi / 180).
  if (row == 20) return "-18.3 18.3 -10 10   1.83 pixels a degree of pitch at the ball's centre";
  if (row == 1 || row == 3 || row == 5) return tape_record(row);
  if (row == 6 && column == 0) return "0 800 960 1060 -30   millibars 960-1060, window at x -30";
  if (row == 6 && column == 1) return "0 800 28.5 30.5 30   inches 28.5-30.5, window at x 30";
  return "";
}
// The drums of the altimeters 542, 536, 537, 538, 540 and 541 (scroll rows
// 0 to 5) and of the autopilot's drum read-outs (rows 6 to 9): every record
// a column of their strip; 541's 13th its airspeed strip.
std::string six_pack_drum(int row, int record) {
  // 541's airspeed strip: column 12, rows 0 to its height.
  if (row == 5 && record == 12)
    return std::to_string(COMBO_STRIP_X) + " " + std::to_string(COMBO_STRIP_X + COMBO_STRIP_W) + " 0 " +
           std::to_string(COMBO_H) + "   airspeed strip";
  const bool autopilot = row >= 6 && row <= 9 && row_on("autopilot");
  if ((row < 0 || row > 5) && !autopilot) return "";
  const int x = record * DRUM_W;
  return std::to_string(x) + " " + std::to_string(x + DRUM_W) + " 0 " + std::to_string(DRUM_H) + "   drum column";
}
// The calibration pairs of the six-pack's dials: the pivot at the centre,
// the tick radius just inside the face's edge and the numbers inward; the
// turn coordinator's ball on an arc of radius 40 whose foot is 40 below the
// centre, the symbol held to +-30 degrees.
std::string six_pack_pair(int type, int pair) {
  if ((type >= 499 && type <= 504) || type == 513 || type == 570)
    return pair == 0 ? "0 0   pivot" : "50 38   tick radius, number radius";
  if (type == 546 || type == 547) return pair == 0 ? "40 -40   ball arc radius, arc foot" : "-30 30   symbol limits";
  if (type == 238)
    return pair == 0 ? std::to_string(EL_VSI_PIVOT_X) + " 0   pivot"
                     : std::to_string(EL_VSI_R1) + " " + std::to_string(EL_VSI_R2) + "   tick radius, number radius";
  if (type == 239)
    return pair == 0 ? std::to_string(EL_VVI_PIVOT_X) + " 0   needle pivot" : std::to_string(EL_VVI_BUG_X) + " 0   bug line";
  return "";
}

