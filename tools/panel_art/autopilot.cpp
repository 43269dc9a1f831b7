// autopilot.cpp -- the art of the autopilot row: mode buttons and lights,
// selector read-outs and drums, the two-axis unit and the console.
// Runs: at build time, inside tools/gen_panel_content, with the autopilot row on.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "panel_art.h"

// The autopilot pieces of the autopilot row. Frame counts, digit rows and
// band numbers are the drawers' (p_update_otto.cpp): buttons 3 frames (off,
// lit, captured), mode lights 2 (dark, lit), the bank-angle ring 7 (limit
// 0-6), the combined selector's lamps 8, digit grids of NUM_DIM cells with
// one row per position, the two-axis unit's 12 button frames, 16 annunciator
// bands and 2 digit rows, the console's 28 lamp frames (14 dark, 14 lit).
// The airliner's pieces sit 36 panel pixels apart at scale 0.35, so each
// stays inside 102 image pixels; its buttons and lights carry names of 21
// texels, 7 panel pixels there.

constexpr RGB LAMP_OFF{52, 50, 46}, LAMP_GREEN{60, 230, 80}, LAMP_BLUE{70, 110, 255}, LAMP_WHITE{236, 236, 236};

// Three button frames of 60 x 28: dark, lit (green text), captured (amber
// face); the base a 64 x 32 plate. At the airliner's 0.35 the names are 21
// texels high (7.35 panel pixels) and the dark frame's name a light grey.
static void draw_otto_button(const std::string& bitmaps, int type, const std::string& name) {
  Image base(64, 32);
  plate(base);
  base.save(stem_of(bitmaps, type) + ".png");
  Image strip(3 * 60, 28);
  for (int f = 0; f < 3; ++f) {
    fill(strip, f * 60 + 1, 1, f * 60 + 58, 26, f == 2 ? RGB{90, 64, 20} : DARK);
    big_label(strip, f * 60 + 30, 4, name, 3, f == 0 ? RGB{176, 176, 170} : f == 1 ? LAMP_GREEN : AMBER);
  }
  strip.save(stem_of(bitmaps, type) + "-1.png");
}

// Two light frames of 60 x 26: the name dark, then lit; 21 texels high, as
// the buttons'.
static void draw_otto_light(const std::string& bitmaps, int type, const std::string& name) {
  Image base(64, 30);
  plate(base);
  base.save(stem_of(bitmaps, type) + ".png");
  Image strip(2 * 60, 26);
  for (int f = 0; f < 2; ++f) {
    fill(strip, f * 60, 0, f * 60 + 59, 25, DARK);
    big_label(strip, f * 60 + 30, 3, name, 3, f ? LAMP_GREEN : RGB{80, 80, 76});
  }
  strip.save(stem_of(bitmaps, type) + "-1.png");
}

// A digital read-out with its knob 26 units right of the centre: a dark
// window for 'cells' digit cells (6 texels each, and the dash left of them)
// from x0, the knob and its name under the window; digits of 'rows' rows.
static void draw_otto_seldisp(const std::string& bitmaps, int type, int x0, int cells, int rows, const std::string& name,
                              int width = 96) {
  Image     base(width, 36);
  const int cx = width / 2;
  plate(base);
  fill(base, cx + x0 - 8, 12, cx + x0 + 6 * cells + 1, 28, DARK);
  disc(base, cx + 26.0f, 18.0f, 12.0f, KNOB);
  disc(base, cx + 26.0f, 18.0f, 8.0f, EDGE);
  label(base, cx + x0 + 3 * cells, 2, name);
  base.save(stem_of(bitmaps, type) + ".png");
  draw_digit_strip(stem_of(bitmaps, type) + "-4.png", rows, false);
}

// A drum read-out: 'columns' drums of the strip under a window frame (the
// cover, frame 0 of 1), on a plate naming it.
static void draw_otto_drums(const std::string& bitmaps, int type, int columns, const std::string& name) {
  Image base(48, 32);
  plate(base);
  fill(base, 24 - 4 * columns - 2, 8, 24 + 4 * columns + 1, 25, DARK);
  label(base, 24, 1, name);
  base.save(stem_of(bitmaps, type) + ".png");
  draw_drum_strip(stem_of(bitmaps, type) + "-1.png", columns);
  draw_drum_window(stem_of(bitmaps, type) + "-3.png", {columns * DRUM_W}, columns * DRUM_W + 4);
}

// The combined climb-rate/altitude selector: the window of five cells at
// b = -12, the knob at 38; lamps: 0 "ALT" and 1 "VS" (what is shown), 2 the
// descent and 3 the climb arrow, 4-6 lamps A-C, 7 the altitude alert.
static void draw_otto_651(const std::string& bitmaps) {
  Image base(108, 40);
  plate(base);
  fill(base, 54 - 12 - 8, 12, 54 - 12 + 31, 28, DARK);
  disc(base, 54 + 38.0f, 20.0f, 12.0f, KNOB);
  disc(base, 54 + 38.0f, 20.0f, 8.0f, EDGE);
  base.save(stem_of(bitmaps, 651) + ".png");
  Image      strip(8 * 8, 8);
  const RGB  c[8] = {LAMP_GREEN, LAMP_GREEN, AMBER, AMBER, LAMP_GREEN, LAMP_GREEN, LAMP_GREEN, AMBER};
  for (int f = 0; f < 8; ++f) {
    if (f == 2) bar(strip, f * 8 + 4, 7, f * 8 + 4, 1, 1.2f, c[f]);  // down arrow shaft
    if (f == 2) bar(strip, f * 8 + 1, 4, f * 8 + 4, 1, 1.0f, c[f]), bar(strip, f * 8 + 7, 4, f * 8 + 4, 1, 1.0f, c[f]);
    if (f == 3) bar(strip, f * 8 + 4, 1, f * 8 + 4, 7, 1.2f, c[f]);  // up arrow
    if (f == 3) bar(strip, f * 8 + 1, 4, f * 8 + 4, 7, 1.0f, c[f]), bar(strip, f * 8 + 7, 4, f * 8 + 4, 7, 1.0f, c[f]);
    if (f != 2 && f != 3) disc(strip, f * 8 + 4.0f, 4.0f, 3.2f, c[f]);
  }
  strip.save(stem_of(bitmaps, 651) + "-1.png");
  draw_digit_strip(stem_of(bitmaps, 651) + "-4.png", 5, false);
}

// The two-axis unit: a 168 x 64 plate (buttons at y -8 from x -66 to 39, a
// pitch of 21, the climb-rate knob at (65, -8), the annunciation window at
// (0, 10)). Layer 0: button j off in frame 2j, on in 2j + 1 (20 x 14).
// Layer 1: 16 bands of 120 x 8, band b naming its mode at its own place in
// the window so that bands drawn together read side by side (15 HDG, 14
// NAV, 13 APR, 12 REV, 8 ALT, 7 GS, 6 VS; the others empty). Layer 3: the
// climb-rate digits, 2 rows. At the trainer's 0.75 the buttons' names are
// 10 texels high (the button's 20-texel pitch keeps the font's width) and
// the knob's 14, 7.5 and 10.5 panel pixels.
static void draw_otto_stec(const std::string& bitmaps) {
  Image base(168, 64);
  plate(base);
  fill(base, 84 - 61, 32 + 5, 84 + 61, 32 + 15, DARK);
  disc(base, 84 + 65.0f, 32 - 8.0f, 12.0f, KNOB);
  disc(base, 84 + 65.0f, 32 - 8.0f, 8.0f, EDGE);
  big_label(base, 84 + 65, 48, "VS", 2);
  base.save(stem_of(bitmaps, 656) + ".png");
  static const char* NAMES[6] = {"HDG", "NAV", "APR", "REV", "ALT", "VS"};
  Image              strip(12 * 20, 14);
  for (int j = 0; j < 6; ++j)
    for (int on = 0; on < 2; ++on) {
      const int x0 = (2 * j + on) * 20;
      fill(strip, x0 + 1, 1, x0 + 18, 12, on ? RGB{70, 70, 74} : DARK);
      tall_label(strip, x0 + 10, 2, NAMES[j], 10, on ? INK : RGB{150, 150, 146});
    }
  strip.save(stem_of(bitmaps, 656) + "-1.png");
  Image bands(120, 16 * 8);
  const struct {
    int         band, x;
    const char* text;
  } WORDS[] = {{15, 0, "HDG"}, {14, 20, "NAV"}, {13, 40, "APR"}, {12, 60, "REV"}, {8, 80, "ALT"}, {7, 100, "GS"}, {6, 80, "VS"}};
  for (const auto& w : WORDS) label(bands, w.x + 9, w.band * 8 + 1, w.text, AMBER);
  bands.save(stem_of(bitmaps, 656) + "-2.png");
  draw_digit_strip(stem_of(bitmaps, 656) + "-4.png", 2, false);
}

// The filled console: a 256 x 24 plate; lamps at multiples of u = width /
// 560 about the centre, 28 frames of 8 x 8 (k dark, k + 14 lit): the
// director and mode lamps green, the disconnect amber, the markers blue,
// amber and white, as the beacons' lamps.
static void draw_otto_console(const std::string& bitmaps) {
  Image base(256, 24);
  plate(base);
  big_label(base, 20, 5, "AP", 2);
  base.save(stem_of(bitmaps, 653) + ".png");
  const RGB lit[14] = {LAMP_GREEN, LAMP_GREEN, LAMP_GREEN, LAMP_GREEN, AMBER,     LAMP_GREEN, LAMP_GREEN,
                       LAMP_GREEN, LAMP_GREEN, AMBER,      LAMP_GREEN, LAMP_BLUE, AMBER,      LAMP_WHITE};
  Image     strip(28 * 8, 8);
  for (int f = 0; f < 28; ++f) disc(strip, f * 8 + 4.0f, 4.0f, 3.2f, f < 14 ? LAMP_OFF : lit[f - 14]);
  strip.save(stem_of(bitmaps, 653) + "-1.png");
}

void draw_autopilot(const std::string& bitmaps) {
  const std::set<int> placed = placed_types();
  const auto          want   = [&](int t) { return placed.count(t) != 0; };
  // Buttons: the first type of each mode's three looks and its name.
  static const struct {
    int         first;
    const char* name;
  } BUTTONS[] = {{446, "A/T"}, {449, "HDG"}, {452, "NAV"}, {455, "ALT"}, {458, "V/S"}, {461, "G/S"},
                 {464, "B/C"}, {467, "LVL"}, {470, "PIT"}, {473, "WLV"}, {476, "SPD"}, {678, "VNV"}};
  for (const auto& b : BUTTONS)
    for (int t = b.first; t < b.first + 3; ++t)
      if (want(t)) draw_otto_button(bitmaps, t, b.name);
  static const struct {
    int         type;
    const char* name;
  } LIGHTS[] = {{419, "A/T"}, {420, "HDG"}, {421, "LOC"}, {422, "ALT"}, {423, "V/S"}, {424, "G/S"},
                {425, "B/C"}, {426, "LVL"}, {427, "PIT"}, {428, "SPD"}, {429, "WLV"}, {677, "VNV"}};
  for (const auto& l : LIGHTS)
    if (want(l.type)) draw_otto_light(bitmaps, l.type, l.name);
  if (want(438)) draw_otto_seldisp(bitmaps, 438, -10, 4, 3, "SPD");
  if (want(439)) draw_otto_seldisp(bitmaps, 439, -10, 3, 3, "HDG");
  if (want(440)) draw_otto_seldisp(bitmaps, 440, -20, 5, 5, "ALT");
  if (want(441)) draw_otto_seldisp(bitmaps, 441, -14, 4, 4, "V/S");
  if (want(434)) draw_otto_drums(bitmaps, 434, 4, "SPD");
  if (want(435)) draw_otto_drums(bitmaps, 435, 3, "HDG");
  if (want(436)) draw_otto_drums(bitmaps, 436, 3, "ALT");
  if (want(437)) draw_otto_drums(bitmaps, 437, 4, "V/S");
  if (want(661)) draw_otto_drums(bitmaps, 661, 3, "CRS1");
  if (want(662)) draw_otto_drums(bitmaps, 662, 3, "CRS2");
  if (want(651)) draw_otto_651(bitmaps);
  if (want(656)) draw_otto_stec(bitmaps);
  if (want(653)) draw_otto_console(bitmaps);
}

