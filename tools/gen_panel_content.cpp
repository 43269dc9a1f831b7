// gen_panel_content.cpp -- the panel's content: the instrument files the
// aircraft load reads (the 21 tape and 18 drum files, each needed,
// and the per-type files of the instruments on our panels), and the art of
// the instruments whose layout row is on: base image and overlay layers
// (with the six-pack's row, every type of its drawers, placed or not; the
// engine, fuel, clock, system gauges and annunciators always, all types);
// the moving map's screens, option buttons, knobs and weather radar; the
// navigation instruments' art, placed or not; and a
// numbered frame strip the panel's picture test draws. This file holds the
// layout table, the files, the drawing basics, the control art and main;
// each other art family has its file in tools/panel_art/ (panel_art.h).
// Runs: at build time, from cmake/content.cmake.
// Reads: tools/aircraft/panel_layout.txt. Writes: <app>/Resources/bitmaps/
// cockpit/..., and with a third folder the art of the radio heads on neither
// panel there, for the tests' fixture panel. Deterministic: the same files
// at every build.
//
//   gen_panel_content <tools folder> <app folder> [<test fixture folder>]

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/hl_catalogue.h"
#include "panel/p_tapes.h"
#include "panel_art/panel_art.h"
#include "png_out.h"

namespace fs = std::filesystem;

void die(const std::string& why) {
  std::cerr << "gen_panel_content: " << why << "\n";
  std::exit(1);
}

// [SECTION] The layout table

static std::map<std::string, bool> s_row_on;  // the row lines: name, on
static std::vector<LayoutRow>      s_layout;  // the panel lines, in file order

static void read_layout(const std::string& path) {
  std::ifstream in(path);
  if (!in) die("cannot read " + path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream       ss(line.substr(0, line.find('#')));
    std::vector<std::string> w;
    for (std::string t; ss >> t;) w.push_back(t);
    if (w.empty()) continue;
    if (w[0] == "row") {
      if (w.size() < 3 || (w[2] != "on" && w[2] != "off")) die("bad row line: " + line);
      s_row_on[w[1]] = w[2] == "on";
      continue;
    }
    if (w.size() != 7) die("bad panel line: " + line);
    s_layout.push_back({w[0], w[6], std::atoi(w[1].c_str()), std::atoi(w[2].c_str()), (float)std::atof(w[5].c_str())});
  }
}

bool row_on(const std::string& row) {
  const auto it = s_row_on.find(row);
  return it != s_row_on.end() && it->second;
}
const std::vector<LayoutRow>& layout_rows() { return s_layout; }

std::set<int> placed_types() {
  std::set<int> out;
  for (const LayoutRow& r : s_layout)
    if (row_on(r.row) && r.type >= 0 && r.type < INS_TYPE_COUNT) out.insert(r.type);
  return out;
}

// [SECTION] Instrument files

std::string app_file(const std::string& bitmaps, const std::string& name) {
  std::string p = name;
  for (char& c : p)
    if (c == ':') c = '/';
  const std::string full = bitmaps + p;
  fs::create_directories(fs::path(full).parent_path());
  return full;
}
std::string stem_of(const std::string& bitmaps, int type) {
  return app_file(bitmaps, ins_path[type].substr(0, ins_path[type].size() - 4));
}

// Text, version 750, CR LF line ends, a free third line, then the records.
static void write_ins_file(const std::string& path, const std::string& about, const std::vector<std::string>& records) {
  std::ofstream out(path, std::ios::binary);
  if (!out) die("cannot write " + path);
  out << "I\r\n750 version\r\n" << about << "\r\n";
  for (const std::string& r : records) out << r << "\r\n";
  if (!out) die("cannot write " + path);
}

// The tapes and drums belong to instruments whose art comes with their
// drawers; until an image exists there is no pixel row to name, so every
// record is 0 (the drawers of those instruments are not built yet either).
static void write_tapes_and_drums(const std::string& bitmaps) {
  for (int row = 0; row < TAPE_ROWS; ++row) {
    const bool alt = row == 6;  // two records of five numbers
    std::vector<std::string> rec;
    for (int c = 0; c < (alt ? 2 : 1); ++c) {
      std::string art = six_pack_tape(row, c);
      if (art.empty() && c == 0) art = engine_gauges_tape(row);
      rec.push_back(!art.empty() ? art
                    : alt        ? "0 0 0 0 0   t_bot t_top v_bot v_top misc1"
                                 : "0 0 0 0   t_bot t_top v_bot v_top");
    }
    write_ins_file(app_file(bitmaps, tape_file_names[row]), "tape rows and values", rec);
  }
  for (int row = 0; row < SCROLL_ROWS; ++row) {
    const scroll_file&  f = scroll_file_names[row];
    std::vector<std::string> rec;
    for (int j = 0; j < f.records; ++j) {
      std::string art = six_pack_drum(row, j);
      if (art.empty()) art = engine_gauges_drum(row, j);
      if (art.empty()) art = efis_ecam_drum(row, j);
      if (art.empty()) art = hud_drum(row, j);
      rec.push_back(!art.empty() ? art : "0 0 0 0   s_lft s_rgt t_bot t_top of drum " + std::to_string(j));
    }
    if (f.singles) {
      static const char* const SINGLES[4] = {"0   small tick", "0   big tick", "0   number modulus", "0   scale"};
      for (int k = 0; k < 4; ++k) {
        std::string art = efis_ecam_drum(row, f.records + k);
        if (art.empty()) art = hud_scroll_single(row, k);
        rec.push_back(art.empty() ? SINGLES[k] : art);
      }
    }
    write_ins_file(app_file(bitmaps, f.name), "drum columns and rows; no art yet", rec);
  }
}

// The travel of the handles and the flap pointer, image pixels from the
// image centre (y up): the first number the end away from full (idle, lean,
// flaps down), the second the full end. They match the track drawn by
// draw_handle and draw_flap_indicator below (HANDLE_TRAVEL, FLAP_TRAVEL).
constexpr int HANDLE_TRAVEL = 36;  // half the 72-texel slot of the handle art
constexpr int FLAP_TRAVEL   = 24;  // half the flap indicator's 48-texel scale
constexpr int FLAP_TRAVEL_GA = 36, FLAP_TRAVEL_BC = 45;  // flap handles: 18 panel pixels at 0.5 and 0.4
static std::string travel_pair(int type) {
  switch (type) {
    case 134: case 138: case 140: case 142:
      return std::to_string(-HANDLE_TRAVEL) + " " + std::to_string(HANDLE_TRAVEL) + "   lever end, full end";
    // The flap handle's ends are panel pixels (its drawer does not scale
    // them): 18 is the trainer's 36 image pixels at scale 0.5 and the
    // airliner's 45 at 0.4, the travel of their art (FLAP_TRAVEL_*).
    case 149: case 150: return "-18 18   flaps down end, up end";
    case 153: return std::to_string(-FLAP_TRAVEL) + " " + std::to_string(FLAP_TRAVEL) + "   pointer at flaps down, up";
    default: return "";
  }
}

// Per-type files of the placed types that have one: the handles carry the
// travel their art shows; other types' pairs are 0 until their art names
// them.
static void write_type_files(const std::string& bitmaps) {
  const std::set<int> placed = placed_types();
  for (const cus_file_type& c : cus_file_types) {
    const bool six = (c.type >= 499 && c.type <= 504) || c.type == 513 || c.type == 546 || c.type == 547 ||
                     c.type == 570 || c.type == 238 || c.type == 239;
    const bool map = c.type >= 219 && c.type <= 224;  // the six map screens: their centre pairs
    const bool nav    = !hsi_vor_rmi_pair(c.type, 0).empty();    // the navigation instruments, placed or not
    const bool engine = !engine_gauges_pair(c.type, 0).empty();  // art drawn placed or not
    const bool hud    = !hud_pair(c.type, 0).empty();            // art drawn placed or not
    if (!placed.count(c.type) && !(row_on("six_pack") && six) && !(row_on("moving_map") && map) && !nav && !engine &&
        !hud)
      continue;
    std::vector<std::string> rec;
    for (int p = 0; p < c.pairs; ++p) {
      std::string t = p == 0 ? travel_pair(c.type) : "";
      if (t.empty()) t = six_pack_pair(c.type, p);
      if (t.empty()) t = moving_map_pair(c.type, p);
      if (t.empty()) t = hsi_vor_rmi_pair(c.type, p);
      if (t.empty()) t = engine_gauges_pair(c.type, p);
      if (t.empty()) t = hud_pair(c.type, p);
      rec.push_back(t.empty() ? "0 0   pair " + std::to_string(p + 1) : t);
    }
    write_ins_file(app_file(bitmaps, cus_file_name(c.type)), "calibration pairs", rec);
  }
}

// [SECTION] Art

void Image::save(const std::string& path, double gamma) const {
  // The file's top row is the image's top: row h - 1 here.
  if (w > 1024 || h > 1024) die("image over 1024 texels: " + path);
  if (!png_out_rows(path, w, h, 4, gamma, PNG_OUT_LEVEL, [&](int y) { return &px[(size_t)(h - 1 - y) * w * 4]; }))
    die("cannot write " + path);
}

const char TEXT_STRIP[TXT_DIM + 1] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ%()-_+=|:<.>,\0`*";

void draw_glyph(Image& im, int x0, int base, char c, uint8_t r, uint8_t g, uint8_t b) {
  // Seven rows from the cap height down to the baseline; two more below.
  const int top = base + 6;
  mono_glyph_ink(c, [&](int col, int row) { im.set(x0 + col, top - row, r, g, b); });
}

// The tail-number placard: a plate (the base image, composed into the
// panel) and its glyph strip in layer 3 ("-4.png"), 53 cells of 7 x 14
// texels: the font's 5 columns with a blank column on each side, so that
// the filter's half texel at a cell's edge never reaches a neighbour's ink
// (6-texel cells showed slivers of the next glyph); a six-character
// registration drawn from (-18, -7) then runs to +24, and 14 rows centre
// it vertically.
static void draw_tailnum(const std::string& bitmaps) {
  const std::string stem = stem_of(bitmaps, 0);
  Image plate(48, 20);
  for (int y = 0; y < plate.h; ++y)
    for (int x = 0; x < plate.w; ++x) {
      const bool edge = x == 0 || y == 0 || x == plate.w - 1 || y == plate.h - 1;
      if (edge)
        plate.set(x, y, 60, 60, 60);
      else
        plate.set(x, y, 214, 210, 196);  // engraved plate: light warm grey
    }
  plate.save(stem + ".png");
  constexpr int CELL_W = 7, CELL_H = 14;
  Image         strip(TXT_DIM * CELL_W, CELL_H);
  for (int k = 0; k < TXT_DIM; ++k) draw_glyph(strip, k * CELL_W + 1, 4, TEXT_STRIP[k], 20, 20, 20);
  strip.save(stem + "-4.png");
}

// A numbered frame strip for checking the overlay's frame order and
// orientation by eye and by pixel: four frames of 32 x 32 texels left to
// right, frame f (0-3) in its own colour with its number f + 1 in white
// (the mono font, rows 20-26, columns 13-17), f + 1 white bars of 4 x 20
// from the left (bar j at columns 4 + 6j) and a white cap over the top
// four rows. Not read by the program: "cockpit/-fixtures-/". Its gAMA
// chunk gives the screen's own gamma, so the loader keeps every texel as
// drawn and a test can compare exact colours.
constexpr unsigned FRAME_COLOURS[4] = {0xC03030, 0x30A030, 0x3050C0, 0xC0A020};
static void draw_frame_strip_fixture(const std::string& bitmaps) {
  Image im(4 * 32, 32);
  for (int f = 0; f < 4; ++f) {
    const unsigned c = FRAME_COLOURS[f];
    for (int y = 0; y < 32; ++y)
      for (int lx = 0; lx < 32; ++lx) {
        const bool cap = y >= 28, bar_ = y < 20 && lx >= 4 && lx < 4 + 6 * (f + 1) && (lx - 4) % 6 < 4;
        if (cap || bar_)
          im.set(32 * f + lx, y, 255, 255, 255);
        else
          im.set(32 * f + lx, y, (uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c);
      }
    draw_glyph(im, 32 * f + 13, 20, (char)('1' + f), 255, 255, 255);
  }
  im.save(app_file(bitmaps, "cockpit:-fixtures-:numbered_frames.png"), 1.0 / 2.2);
}

// [SECTION] Control art
//
// The cockpit controls of the panel_controls row: a base image composed
// into the panel and the layer-0 strip ("-1.png") whose frames the drawers
// pick, one frame per position, left to right. Sizes keep every control
// inside the 96 image pixels between neighbouring slots (the trainer's 48
// panel pixels at scale 0.5; the airliner's 44 at 0.4 are 110).

void fill(Image& im, int x0, int y0, int x1, int y1, RGB c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) im.set(x, y, c.r, c.g, c.b);
}
void disc(Image& im, float cx, float cy, float r, RGB c) {
  for (int y = (int)(cy - r - 1); y <= (int)(cy + r + 1); ++y)
    for (int x = (int)(cx - r - 1); x <= (int)(cx + r + 1); ++x)
      if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r) im.set(x, y, c.r, c.g, c.b);
}
// Only the pixels of its box and a margin of two are tested: a whole image
// for every stroke took 38 % of the generator's time (its profile), and
// what lies farther off fails the test by more than rounding could change.
void bar(Image& im, float x0, float y0, float x1, float y1, float hw, RGB c) {
  const float dx = x1 - x0, dy = y1 - y0, L2 = dx * dx + dy * dy;
  const int   xa = std::max(0, (int)std::floor(std::min(x0, x1) - hw) - 2);
  const int   xb = std::min(im.w, (int)std::ceil(std::max(x0, x1) + hw) + 2);
  const int   ya = std::max(0, (int)std::floor(std::min(y0, y1) - hw) - 2);
  const int   yb = std::min(im.h, (int)std::ceil(std::max(y0, y1) + hw) + 2);
  for (int y = ya; y < yb; ++y)
    for (int x = xa; x < xb; ++x) {
      const float px = x + 0.5f - x0, py = y + 0.5f - y0;
      float       t  = L2 > 0 ? (px * dx + py * dy) / L2 : 0;
      t              = t < 0 ? 0 : t > 1 ? 1 : t;
      const float ex = px - t * dx, ey = py - t * dy;
      if (ex * ex + ey * ey <= hw * hw) im.set(x, y, c.r, c.g, c.b);
    }
}
void plate(Image& im) {
  fill(im, 0, 0, im.w - 1, im.h - 1, EDGE);
  fill(im, 1, 1, im.w - 2, im.h - 2, PLATE);
}
void label(Image& im, int cx, int base, const std::string& text, RGB c) {
  int x = cx - (int)text.size() * 3;
  for (char ch : text) {
    draw_glyph(im, x, base, ch, c.r, c.g, c.b);
    x += 6;
  }
}
void tall_label(Image& im, int cx, int base, const std::string& text, int rows, RGB c) {
  int x = cx - (int)text.size() * 3;
  for (char ch : text) {
    // Texel row r (0 at the top) shows the font's row r * 7 / rows.
    for (int r = 0; r < rows; ++r)
      mono_glyph_ink(ch, [&](int col, int row) {
        if (row == r * 7 / rows) im.set(x + col, base + rows - 1 - r, c.r, c.g, c.b);
      });
    x += 6;
  }
}
int big_label_width(const std::string& text, int k) { return ((int)text.size() * 6 - 1) * k; }
void big_label(Image& im, int cx, int base, const std::string& text, int k, RGB c) {
  int x = cx - big_label_width(text, k) / 2;
  for (char ch : text) {
    mono_glyph_ink(ch, [&](int col, int row) { fill(im, x + col * k, base + (6 - row) * k, x + col * k + k - 1, base + (6 - row) * k + k - 1, c); });
    x += 6 * k;
  }
}

// Toggle switch: plate with its name, lever down (off) then up (on). Both
// aircraft place the toggles (0.5 and 0.4), so the name is 21 texels high;
// the plate is tall enough that the lever's knob, down, stays clear of it
// (frames are centred on the plate: frame row r on plate row r + 24).
static void draw_toggle(const std::string& bitmaps, int type, const std::string& name) {
  Image base(80, 96);
  plate(base);
  big_label(base, 40, 2, name, 3);
  disc(base, 40, 48, 9, DARK);
  base.save(stem_of(bitmaps, type) + ".png");
  // Frames of 32 x 48, so that the lever reads at half size as well.
  Image strip(2 * 32, 48);
  for (int f = 0; f < 2; ++f) {
    const float cx = f * 32 + 16;
    disc(strip, cx, 24, 7, EDGE);
    bar(strip, cx, 24, cx, f ? 44 : 8, 3.5f, f ? INK : LEVER);
    disc(strip, cx, f ? 42 : 10, 5, f ? INK : LEVER);
  }
  strip.save(stem_of(bitmaps, type) + "-1.png");
}

void draw_rotary(const std::string& bitmaps, int type, const std::vector<float>& angles,
                        const std::vector<std::string>& names, int size, int k) {
  const float c = size / 2.0f, r = c - 3.5f * k - 3;
  Image       base(size, size);
  plate(base);
  for (size_t i = 0; i < angles.size(); ++i) {
    const float a = angles[i] * 3.14159265f / 180;
    if (k == 1)
      label(base, (int)(c + (c - 9) * std::sin(a)), (int)(c + (c - 9) * std::cos(a)) - 3, names[i]);
    else
      big_label(base, (int)std::lround(c + r * std::sin(a)), (int)std::lround(c + r * std::cos(a) - 3.5f * k), names[i], k);
  }
  base.save(stem_of(bitmaps, type) + ".png");
  draw_rotary_knobs(bitmaps, type, angles);
}

void draw_rotary_knobs(const std::string& bitmaps, int type, const std::vector<float>& angles) {
  const int fw = 32;
  Image     strip(fw * (int)angles.size(), fw);
  for (size_t i = 0; i < angles.size(); ++i) {
    const float cx = i * fw + fw / 2.0f, a = angles[i] * 3.14159265f / 180;
    disc(strip, cx, fw / 2.0f, 10, KNOB);
    bar(strip, cx, fw / 2.0f, cx + 12 * std::sin(a), fw / 2.0f + 12 * std::cos(a), 2.0f, INK);
  }
  strip.save(stem_of(bitmaps, type) + "-1.png");
}

// A lever in a slot: the base is the slot over HANDLE_TRAVEL each way, its
// name 21 texels high left of the slot at mid travel (the knob runs the
// slot's whole height); the strip holds the knobs (one per engine position
// for the throttle) and then their shafts. A knob has a dark rim, so that
// it reads on the plate and on the dark slot alike.
static void draw_handle(const std::string& bitmaps, int type, RGB knob, int knobs, const std::string& name,
                        int travel = HANDLE_TRAVEL) {
  const int side = big_label_width(name, 3) + 6, cx = 14 + side;
  Image     base(28 + 2 * side, 2 * travel + 24);
  plate(base);
  fill(base, cx - 2, 10, cx + 1, base.h - 12, DARK);
  big_label(base, side / 2 + 1, base.h / 2 - 10, name, 3);
  base.save(stem_of(bitmaps, type) + ".png");
  const int fw = 16;
  Image     strip(fw * knobs * 2, fw);
  for (int k = 0; k < knobs; ++k) {
    // Knobs differ in shade so that neighbouring engines are told apart.
    const RGB kc{(uint8_t)(knob.r - 20 * k), (uint8_t)(knob.g - 20 * k), (uint8_t)(knob.b - 20 * k)};
    fill(strip, k * fw, 2, k * fw + fw - 1, fw - 3, DARK);
    fill(strip, k * fw + 1, 3, k * fw + fw - 2, fw - 4, kc);
    fill(strip, (knobs + k) * fw + 6, 0, (knobs + k) * fw + 9, fw - 1, LEVER);
  }
  strip.save(stem_of(bitmaps, type) + "-1.png");
}

void draw_compass(const std::string& bitmaps, int type) {
  Image base(80, 40);
  plate(base);
  base.save(stem_of(bitmaps, type) + ".png");
  const int W = 928, H = 24;
  Image     card(W, H);
  fill(card, 0, 0, W - 1, H - 1, DARK);
  for (int h = -50; h <= 410; h += 5) {
    const int x = (int)std::lround(W * (412.0 - h) / 464.0);
    fill(card, x, H - (h % 10 == 0 ? 8 : 5), x, H - 1, INK);
    if (h % 30 != 0) continue;
    const int         hw  = ((h % 360) + 360) % 360;
    const std::string txt = hw == 0 ? "N" : hw == 90 ? "E" : hw == 180 ? "S" : hw == 270 ? "W" : std::to_string(hw / 10);
    big_label(card, x, 1, txt, 2);  // 14 texels: 7 panel pixels at the trainer's 0.5
  }
  card.save(stem_of(bitmaps, type) + "-1.png");
  // Layer 2: the window frame, open in the middle, with the lubber line.
  Image win(64, 28);
  fill(win, 0, 0, 63, 27, EDGE);
  for (int y = 2; y <= 25; ++y)
    for (int x = 2; x <= 61; ++x) win.set(x, y, 0, 0, 0, 0);
  fill(win, 31, 2, 32, 25, AMBER);
  win.save(stem_of(bitmaps, type) + "-3.png");
}

// Two lamp frames, dark and lit, at x -29 of an 80 x 24 plate that names
// the light beside it.
static void draw_flap_light(const std::string& bitmaps, int type, const std::string& name, RGB lit) {
  Image base(80, 24);
  plate(base);
  big_label(base, 52, 5, name, 2);
  base.save(stem_of(bitmaps, type) + ".png");
  Image strip(2 * 16, 16);
  disc(strip, 8, 8, 6, {50, 46, 40});
  disc(strip, 24, 8, 6, lit);
  strip.save(stem_of(bitmaps, type) + "-1.png");
}

static void draw_flap_indicator(const std::string& bitmaps, int type) {
  Image base(56, 2 * FLAP_TRAVEL + 16);
  plate(base);
  const int c = base.h / 2;
  for (int k = 0; k <= 4; ++k) fill(base, 16, c - FLAP_TRAVEL + k * FLAP_TRAVEL / 2, 22, c - FLAP_TRAVEL + k * FLAP_TRAVEL / 2, INK);
  big_label(base, 40, c + FLAP_TRAVEL - 7, "UP", 2);
  big_label(base, 40, c - FLAP_TRAVEL - 7, "DN", 2);
  base.save(stem_of(bitmaps, type) + ".png");
  Image ptr(16, 8);
  bar(ptr, 2, 4, 14, 4, 2, AMBER);
  ptr.save(stem_of(bitmaps, type) + "-1.png");
}

// The trim wheel: ten frames of ridges moving a tenth of their pitch each.
static void draw_trim_wheel(const std::string& bitmaps, int type) {
  Image base(32, 90);
  plate(base);
  big_label(base, 16, 75, "DN", 2);
  big_label(base, 16, 1, "UP", 2);
  base.save(stem_of(bitmaps, type) + ".png");
  const int fw = 20, fh = 56;
  Image     strip(10 * fw, fh);
  for (int f = 0; f < 10; ++f) {
    fill(strip, f * fw + 2, 0, f * fw + fw - 3, fh - 1, KNOB);
    for (int y = f; y < fh; y += 10) fill(strip, f * fw + 3, y, f * fw + fw - 4, y + 1, LEVER);
  }
  strip.save(stem_of(bitmaps, type) + "-1.png");
}

static void draw_trim_indicator(const std::string& bitmaps, int type) {
  Image base(32, 64);
  plate(base);
  for (int k = -2; k <= 2; ++k) fill(base, 6, 32 + k * 12, 12, 32 + k * 12, INK);
  base.save(stem_of(bitmaps, type) + ".png");
  Image ptr(16, 8);
  bar(ptr, 2, 4, 14, 4, 2, AMBER);
  ptr.save(stem_of(bitmaps, type) + "-1.png");
}

static void draw_controls(const std::string& bitmaps) {
  const std::set<int> placed = placed_types();
  const auto          want   = [&](int t) { return placed.count(t) != 0; };
  static const struct {
    int         type;
    const char* name;
  } TOGGLES[] = {{1, "NAV"}, {2, "BCN"}, {3, "STRB"}, {4, "TAXI"}, {5, "LAND"}, {67, "AVN"}, {68, "BAT"}};
  for (const auto& t : TOGGLES)
    if (want(t.type)) draw_toggle(bitmaps, t.type, t.name);
  // Key starter: off, right, left, both, start (the spring position).
  // The trainer's selectors (0.5) name their positions 14 texels high, the
  // airliner's (0.4) 21 on a larger plate; the parking brake, on both, 21.
  // The key starter's five names 30 degrees apart need a plate of 84.
  if (want(87)) draw_rotary(bitmaps, 87, {-60, -30, 0, 30, 60}, {"O", "R", "L", "B", "S"}, 84, 2);
  // Fuel selector 18 frames: off, left, both, right.
  if (want(18)) draw_rotary(bitmaps, 18, {180, -90, 0, 90}, {"X", "L", "B", "R"}, 64, 2);
  // Director switch 35: off, cue, autopilot.
  if (want(35)) draw_rotary(bitmaps, 35, {-45, 0, 45}, {"O", "F", "A"}, 88, 3);
  if (want(66)) {
    Image base(80, 64);
    plate(base);
    big_label(base, 40, 2, "PARK", 3);
    base.save(stem_of(bitmaps, 66) + ".png");
    Image strip(2 * 48, 16);
    fill(strip, 4, 5, 43, 10, LEVER);
    fill(strip, 52, 5, 91, 10, RED);
    strip.save(stem_of(bitmaps, 66) + "-1.png");
  }
  // Throttles: light grey knobs for the engines (first, between, last:
  // the last still 4 times the plate's luminance), then their shafts;
  // mixture red, carburettor heat grey, speed brake white.
  if (want(134)) draw_handle(bitmaps, 134, {176, 176, 184}, 3, "T");
  if (want(138)) draw_handle(bitmaps, 138, {220, 40, 30}, 1, "M");
  if (want(140)) draw_handle(bitmaps, 140, {160, 160, 166}, 1, "H");
  if (want(142)) draw_handle(bitmaps, 142, {236, 236, 230}, 1, "SB");
  if (want(149)) draw_handle(bitmaps, 149, {230, 230, 230}, 1, "F", FLAP_TRAVEL_GA);
  if (want(150)) draw_handle(bitmaps, 150, {230, 230, 230}, 1, "F", FLAP_TRAVEL_BC);
  if (want(551)) draw_compass(bitmaps, 551);
  if (want(153)) draw_flap_indicator(bitmaps, 153);
  static const struct {
    int         type;
    const char* name;
    RGB         lit;
  } LIGHTS[] = {{154, "TRNS", AMBER}, {155, "UP", GREEN}, {156, "APPR", GREEN}, {157, "DOWN", GREEN}};
  for (const auto& l : LIGHTS)
    if (want(l.type)) draw_flap_light(bitmaps, l.type, l.name, l.lit);
  if (want(158)) draw_trim_wheel(bitmaps, 158);
  if (want(162)) draw_trim_indicator(bitmaps, 162);
  // Gear handle 14: wheel-shaped knob up, then down.
  if (want(14)) {
    Image base(40, 86);
    plate(base);
    big_label(base, 20, 64, "UP", 3);
    big_label(base, 20, 1, "DN", 3);
    base.save(stem_of(bitmaps, 14) + ".png");
    Image strip(2 * 20, 40);
    for (int f = 0; f < 2; ++f) {
      const float cx = f * 20 + 10, cy = f ? 8 : 32;
      bar(strip, cx, 20, cx, cy, 2, LEVER);
      disc(strip, cx, cy, 7, INK);
    }
    strip.save(stem_of(bitmaps, 14) + "-1.png");
  }
  // Gear light 83: dark, red (in transit), green (down and locked).
  if (want(83)) {
    Image base(28, 28);
    plate(base);
    base.save(stem_of(bitmaps, 83) + ".png");
    Image strip(3 * 20, 20);
    disc(strip, 10, 10, 8, {50, 46, 40});
    disc(strip, 30, 10, 8, RED);
    disc(strip, 50, 10, 8, GREEN);
    strip.save(stem_of(bitmaps, 83) + "-1.png");
  }
}

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) die("usage: gen_panel_content <tools folder> <app folder> [<test fixture folder>]");
  const std::string tools = std::string(argv[1]) + "/", app = std::string(argv[2]) + "/";
  const std::string bitmaps = app + "Resources/bitmaps/";
  read_layout(tools + "aircraft/panel_layout.txt");
  write_tapes_and_drums(bitmaps);
  write_type_files(bitmaps);
  if (row_on("framework")) draw_tailnum(bitmaps), draw_frame_strip_fixture(bitmaps);
  if (row_on("radio_heads")) draw_radio_heads(bitmaps);
  if (argc == 4 && row_on("radio_heads")) draw_fixture_radio_heads(std::string(argv[3]) + "/Resources/bitmaps/");
  if (row_on("panel_controls")) draw_controls(bitmaps);
  if (row_on("flight_plan_gps")) draw_gps_and_fms(bitmaps, false);
  if (argc == 4 && row_on("flight_plan_gps")) draw_gps_and_fms(std::string(argv[3]) + "/Resources/bitmaps/", true);
  if (row_on("six_pack")) draw_six_pack(bitmaps), draw_unplaced_flight_art(bitmaps);
  if (row_on("autopilot")) draw_autopilot(bitmaps);
  if (row_on("moving_map")) draw_moving_map(bitmaps);
  draw_hsi_vor_rmi(bitmaps);
  draw_engine_gauges(bitmaps);
  draw_efis_ecam(bitmaps);
  draw_gns430(bitmaps);
  draw_synvis_orbiter(bitmaps);
  draw_hud(bitmaps);
  draw_glass_displays(bitmaps);
  return 0;
}
