// gen_panel_content.cpp -- the panel's content: the instrument specification
// files the aircraft load reads (the 21 tape and 18 drum files, each needed,
// and the per-type files of the instruments on our panels), and the art of
// the instruments whose layout row is on: base image and overlay layers
// (with the six-pack's row, every type of its drawers, placed or not);
// the moving map's screens, option buttons, knobs and weather radar; and a
// numbered frame strip the panel's picture test draws.
// Runs: at build time, from cmake/content.cmake.
// Reads: tools/aircraft/panel_layout.txt. Writes: <app>/Resources/bitmaps/
// cockpit/..., and with a third folder the art of the radio heads on neither
// panel there, for the tests' fixture panel. Deterministic: the same files
// at every build.
//
//   gen_panel_content <tools folder> <app folder> [<test fixture folder>]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/hl_catalogue.h"
#include "core/hl_types.h"
#include "interface_font.h"
#include "panel/p_inline.h"
#include "panel/p_standard_8.h"
#include "panel/p_tapes.h"
#include "planet_land.h"
#include "png_out.h"

namespace fs = std::filesystem;

[[noreturn]] static void die(const std::string& why) {
  std::cerr << "gen_panel_content: " << why << "\n";
  std::exit(1);
}

// [SECTION] The layout table

struct LayoutRow {
  std::string acf, row;
  int         slot = 0, type = -1;
  float       scale = 1.0f;
};
static std::map<std::string, bool> s_row_on;
static std::vector<LayoutRow>      s_layout;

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

// The types placed on our panels (rows switched on).
static std::set<int> placed_types() {
  std::set<int> out;
  for (const LayoutRow& r : s_layout)
    if (s_row_on[r.row] && r.type >= 0 && r.type < INS_TYPE_COUNT) out.insert(r.type);
  return out;
}

// [SECTION] Instrument specification files

// A path under "Resources:bitmaps:" with ':' between folders.
static std::string app_file(const std::string& bitmaps, const std::string& name) {
  std::string p = name;
  for (char& c : p)
    if (c == ':') c = '/';
  const std::string full = bitmaps + p;
  fs::create_directories(fs::path(full).parent_path());
  return full;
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
static std::string six_pack_tape(int row, int column);
static std::string six_pack_drum(int row, int record);
static void write_tapes_and_drums(const std::string& bitmaps) {
  for (int row = 0; row < TAPE_ROWS; ++row) {
    const bool alt = row == 6;  // two records of five numbers
    std::vector<std::string> rec;
    for (int c = 0; c < (alt ? 2 : 1); ++c) {
      const std::string art = six_pack_tape(row, c);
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
      const std::string art = six_pack_drum(row, j);
      rec.push_back(!art.empty() ? art : "0 0 0 0   s_lft s_rgt t_bot t_top of drum " + std::to_string(j));
    }
    if (f.singles) {
      rec.push_back("0   small tick");
      rec.push_back("0   big tick");
      rec.push_back("0   number modulus");
      rec.push_back("0   scale");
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

static std::string six_pack_pair(int type, int pair);
static std::string moving_map_pair(int type, int pair);
// Per-type files of the placed types that have one: the handles carry the
// travel their art shows; other types' pairs are 0 until their art names
// them.
static void write_type_files(const std::string& bitmaps) {
  const std::set<int> placed = placed_types();
  for (const cus_file_type& c : cus_file_types) {
    const bool six = (c.type >= 499 && c.type <= 504) || c.type == 513 || c.type == 546 || c.type == 547 ||
                     c.type == 570 || c.type == 238 || c.type == 239;
    const bool map = c.type >= 219 && c.type <= 224;  // the six map screens: their centre pairs
    if (!placed.count(c.type) && !(s_row_on["six_pack"] && six) && !(s_row_on["moving_map"] && map)) continue;
    std::vector<std::string> rec;
    for (int p = 0; p < c.pairs; ++p) {
      std::string t = p == 0 ? travel_pair(c.type) : "";
      if (t.empty()) t = six_pack_pair(c.type, p);
      if (t.empty()) t = moving_map_pair(c.type, p);
      rec.push_back(t.empty() ? "0 0   pair " + std::to_string(p + 1) : t);
    }
    write_ins_file(app_file(bitmaps, cus_file_name(c.type)), "calibration pairs", rec);
  }
}

// [SECTION] Art

struct Image {
  int                  w = 0, h = 0;
  std::vector<uint8_t> px;  // RGBA, row 0 at the image's bottom (as the panel reads it)
  Image(int w_, int h_) : w(w_), h(h_), px((size_t)w_ * h_ * 4, 0) {}
  void set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &px[((size_t)y * w + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
  // 'gamma' for the file's gAMA chunk: 1/2.2, so the texture manager shows
  // the art as drawn (a file without one it reads at 1/1.8 and brightens);
  // 0 writes none.
  void save(const std::string& path, double gamma = 1.0 / 2.2) const {
    // The file's top row is the image's top: row h - 1 here.
    if (w > 1024 || h > 1024) die("image over 1024 texels: " + path);
    if (!png_out_rows(path, w, h, 4, gamma, PNG_OUT_LEVEL, [&](int y) { return &px[(size_t)(h - 1 - y) * w * 4]; }))
      die("cannot write " + path);
  }
};

// Glyph cells of the panel's text strip, in the strip's order; 0 for the
// cell that holds no character.
static const char TEXT_STRIP[TXT_DIM + 1] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ%()-_+=|:<.>,\0`*";

static const char* mono_rows(char c) {
  for (const GlyphArt& g : MONO_GLYPHS)
    if (g.c == c) return g.rows;
  return nullptr;
}

// One glyph of the interface's mono-spaced font (5 x 7, advance 6) with its
// baseline at row 'base' of the cell starting at column x0.
static void draw_glyph(Image& im, int x0, int base, char c, uint8_t r, uint8_t g, uint8_t b) {
  const char* rows = mono_rows(c);
  if (!rows) return;
  std::vector<std::string> lines;
  std::string              cur;
  for (const char* p = rows;; ++p) {
    if (*p == '/' || *p == 0) {
      lines.push_back(cur);
      cur.clear();
      if (!*p) break;
    } else {
      cur += *p;
    }
  }
  // Seven rows from the cap height down to the baseline; two more below.
  const int top = base + 6;
  for (size_t i = 0; i < lines.size(); ++i)
    for (size_t j = 0; j < lines[i].size(); ++j)
      if (lines[i][j] == '#') im.set(x0 + (int)j, top - (int)i, r, g, b);
}

// The tail-number placard: a plate (the base image, composed into the
// panel) and its glyph strip in layer 3 ("-4.png"), 53 cells of 7 x 14
// texels: the font's 5 columns with a blank column on each side, so that
// the filter's half texel at a cell's edge never reaches a neighbour's ink
// (6-texel cells showed slivers of the next glyph); a six-character
// registration drawn from (-18, -7) then runs to +24, and 14 rows centre
// it vertically.
static void draw_tailnum(const std::string& bitmaps) {
  const std::string stem = app_file(bitmaps, ins_path[0].substr(0, ins_path[0].size() - 4));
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

// [SECTION] Radio heads

// Amber of a lit seven-segment or gas-discharge window; the heads draw their
// digits in the self-lit colour over it, so the strip carries the hue.
constexpr uint8_t LIT_R = 255, LIT_G = 176, LIT_B = 48;

// Digit strip of the radio heads: 16 cells of 6 x 10 texels (the mono
// font's advance and two rows under its baseline), 'rows' equal rows of the
// same glyphs (the heads take place k from row k), transparent between the
// glyphs so the face shows through: cells 0-9 the digits, 10 '.', 11 '_',
// 12 '-', 13 ':', 14 blank (a suppressed zero), 15 '|'. The transponder
// draws every zero digit of its code from cell 14, so its strip
// ('code_zeros') shows a zero there.
static void draw_digit_strip(const std::string& path, int rows, bool code_zeros) {
  char CELLS[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '_', '-', ':', ' ', '|'};
  if (code_zeros) CELLS[14] = '0';
  Image strip(16 * 6, rows * 10);
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < 16; ++k) draw_glyph(strip, k * 6, r * 10 + 2, CELLS[k], LIT_R, LIT_G, LIT_B);
  strip.save(path);
}

// A strip of 'frames' knob, switch and button pictures of 16 x 16 texels:
// a dark round knob whose pointer turns a quarter-step with each frame, so
// every switch position and the pressed state of a button look different.
static void draw_control_strip(const std::string& path, int frames) {
  Image im(16 * frames, 16);
  for (int f = 0; f < frames; ++f) {
    const double a = 3.14159265358979 * (0.75 - 0.25 * (f % 4));  // pointer from upper left clockwise
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const double dx = x - 7.5, dy = y - 7.5, d = std::sqrt(dx * dx + dy * dy);
        if (d > 7.0) continue;
        const double along = dx * std::cos(a) + dy * std::sin(a), across = -dx * std::sin(a) + dy * std::cos(a);
        const bool   ptr   = along > 0.0 && std::fabs(across) < 1.0;
        const uint8_t g    = (uint8_t)(d > 6.0 ? 30 : ptr ? 220 : 70 + 8 * (f / 4));
        im.set(16 * f + x, y, g, g, g);
      }
  }
  im.save(path);
}

// 'frames' lamp discs of 12 x 12 texels in the given colours (0xRRGGBB).
static void draw_lamp_strip(const std::string& path, const std::vector<unsigned>& colours) {
  Image im(12 * (int)colours.size(), 12);
  for (size_t f = 0; f < colours.size(); ++f)
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const double dx = x - 5.5, dy = y - 5.5;
        if (dx * dx + dy * dy > 25.0) continue;
        const unsigned c = colours[f];
        im.set(12 * (int)f + x, y, (uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c);
      }
  im.save(path);
}

// Six label frames of the DME heads (2 speed, 3 distance, 4 time,
// 5 frequency; 0 and 1 unused), each 36 x 10 texels with its text in the
// right half: the heads centre a label a few pixels right of their digits,
// so the text begins at the centre and clears the last digit.
static void draw_dme_labels(const std::string& path) {
  static const char* LABELS[6] = {"", "", "KT", "NM", "MIN", "MHZ"};
  Image im(6 * 36, 10);
  for (int f = 0; f < 6; ++f)
    for (int k = 0; LABELS[f][k]; ++k) draw_glyph(im, f * 36 + 18 + k * 6, 2, LABELS[f][k], LIT_R, LIT_G, LIT_B);
  im.save(path);
}

// Frames of layer 0 and lamp art of layer 1 by radio type: counts from the
// heads' own tables (switch positions, buttons, selector pictures).
struct RadioArt {
  int type, frames0, rows;  // rows of the digit strip; 0 none
  int lamps;                // layer 1: 0 none, 1 DME labels, 2 markers, 3 reply light, 4 selection lamp
};
static const RadioArt RADIO_ART[] = {
    {173, 22, 0, 0}, {174, 16, 0, 0}, {175, 0, 0, 2}, {176, 0, 0, 2},
    {177, 7, 5, 0},  {178, 7, 5, 0},  {179, 7, 5, 0}, {180, 7, 5, 0}, {181, 7, 5, 0}, {182, 7, 5, 0},
    {183, 7, 5, 0},  {184, 7, 5, 0},  {185, 7, 5, 0}, {186, 7, 5, 0}, {187, 7, 5, 0}, {188, 7, 5, 0},
    {189, 8, 3, 0},  {190, 8, 3, 0},  {191, 8, 3, 0}, {192, 8, 3, 0},
    {193, 2, 5, 1},  {194, 7, 5, 1},  {195, 2, 5, 1}, {196, 7, 5, 1}, {197, 5, 5, 1},
    {198, 14, 5, 4}, {199, 0, 5, 4},
    {200, 4, 4, 3},  {201, 8, 4, 3},  {202, 5, 4, 3}, {203, 4, 4, 3},
};
static_assert(sizeof(RADIO_ART) / sizeof(RADIO_ART[0]) == 31, "one entry per radio type 173-203");

// The face (base image) of a radio head: a dark panel 'w' x 'h' texels with
// a lighter bezel line, and its overlay layers ("-1" controls, "-2" lamps,
// "-4" digits).
static void draw_radio_head(const std::string& bitmaps, const RadioArt& a, int w, int h) {
  const std::string stem = app_file(bitmaps, ins_path[a.type].substr(0, ins_path[a.type].size() - 4));
  Image face(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      const uint8_t g = edge ? 96 : 34;
      face.set(x, y, g, g, (uint8_t)(g + 4));
    }
  face.save(stem + ".png");
  if (a.frames0 > 0) draw_control_strip(stem + "-1.png", a.frames0);
  // Marker lamps: outer blue, middle amber, inner white (the beacons'
  // lamp colours); the reply light and the selection lamp amber and green.
  if (a.lamps == 1) draw_dme_labels(stem + "-2.png");
  if (a.lamps == 2) draw_lamp_strip(stem + "-2.png", {0x4060FF, 0xFFB000, 0xFFFFFF});
  // The reply light's quad shows the left half of its image.
  if (a.lamps == 3) draw_lamp_strip(stem + "-2.png", {0xFFA000, 0x000000});
  if (a.lamps == 4) draw_lamp_strip(stem + "-2.png", {0x40FF40});
  if (a.rows > 0) draw_digit_strip(stem + "-4.png", a.rows, a.type >= 200);
}

// The radio heads placed on neither of our panels, for the tests' fixture
// panel that holds one slot of every radio type: the same art, at the
// trainer's 128 x 72 face, under the fixture's own folder (the program never
// reads it).
static void draw_fixture_radio_heads(const std::string& bitmaps) {
  const std::set<int> placed = placed_types();
  for (const RadioArt& a : RADIO_ART)
    if (!placed.count(a.type)) draw_radio_head(bitmaps, a, 128, 72);
}

// The radio heads placed on our panels, sized so that a head's screen width
// is the spacing of its row (96 px at scale 0.75, 72 px at 0.6: 128 and 120
// instrument pixels), 72 high.
static void draw_radio_heads(const std::string& bitmaps) {
  const std::set<int> placed = placed_types();
  for (const RadioArt& a : RADIO_ART) {
    if (!placed.count(a.type)) continue;
    float scale = 1.0f;
    for (const LayoutRow& r : s_layout)
      if (r.type == a.type) scale = r.scale;
    const int w = scale < 0.7f ? 120 : 128;
    draw_radio_head(bitmaps, a, w, 72);
  }
}

// [SECTION] GPS receivers and flight-management units
//
// Faces of types 204-208 drawn around the places their drawers click and
// write (the units' own layout tables): a dark face with a lighter square
// at every key, a lamp strip in layer 0 ("-1.png") and the text image in
// layer 3 ("-4.png"): 53 glyph cells of the mono font in the strip's cell
// order, two rows (row 0 the lit green of a display, row 1 amber), 10 texels
// high, 5 texels wide (the font's glyph without its spacing column): the
// GPS's "mag" then ends at the text origin where its distance begins 5 to
// the right (6-texel cells ran the two together), and the units' page of 24
// cells from x -60 stays inside their line keys at +-71.

constexpr uint8_t NAV_FACE_G = 28, NAV_KEY_G = 72;  // face and key greys
constexpr unsigned NAV_INK_ROW[2] = {0x78FF8C, 0xFFB030};  // display green; amber

// A face of w x h texels, centre at its middle, with a key square of half
// size 'half' at each instrument point.
static Image nav_face(int w, int h, const std::vector<std::pair<float, float>>& keys, float half) {
  Image face(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      face.set(x, y, edge ? 96 : NAV_FACE_G, edge ? 96 : NAV_FACE_G, edge ? 100 : NAV_FACE_G + 2);
    }
  for (const auto& k : keys) {
    const int cx = (int)std::lround(k.first + w / 2.0f), cy = (int)std::lround(k.second + h / 2.0f);
    const int hh = (int)half;
    for (int y = cy - hh; y <= cy + hh; ++y)
      for (int x = cx - hh; x <= cx + hh; ++x) {
        const bool rim = x == cx - hh || x == cx + hh || y == cy - hh || y == cy + hh;
        face.set(x, y, rim ? 120 : NAV_KEY_G, rim ? 120 : NAV_KEY_G, rim ? 126 : NAV_KEY_G + 6);
      }
  }
  return face;
}

static void draw_nav_text(const std::string& path, int cell_w) {
  Image strip(TXT_DIM * cell_w, 2 * 10);
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < TXT_DIM; ++k)
      draw_glyph(strip, k * cell_w, r * 10 + 2, TEXT_STRIP[k], (uint8_t)(NAV_INK_ROW[r] >> 16),
                 (uint8_t)(NAV_INK_ROW[r] >> 8), (uint8_t)NAV_INK_ROW[r]);
  strip.save(path);
}

// The four kind labels of 206's single lamp, 24 x 10 texels each.
static void draw_kind_labels(const std::string& path) {
  static const char* LABELS[4] = {"APT", "VOR", "NDB", "FIX"};
  Image im(4 * 24, 10);
  for (int f = 0; f < 4; ++f)
    for (int k = 0; LABELS[f][k]; ++k) draw_glyph(im, f * 24 + 3 + k * 6, 2, LABELS[f][k], 120, 255, 140);
  im.save(path);
}

// The unit's key labels: what each key does, in light ink centred on the
// key. One character in the mono font; a word in a 3 x 5 capital font
// (advance 4) when the mono font's advance of 6 does not fit inside the
// key's rim. The small unit's keys take the shorter words.
namespace {
constexpr uint8_t FMS_INK_R = 236, FMS_INK_G = 236, FMS_INK_B = 228;

const char* fms_small_glyph(char c) {
  static const struct {
    char        c;
    const char* rows;  // five rows of three, top first
  } GLYPHS[] = {
      {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."},
      {'E', "####..##.#..###"}, {'F', "####..##.#..#.."}, {'I', "###.#..#..#.###"}, {'K', "#.##.###.#.##.#"},
      {'L', "#..#..#..#..###"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."},
      {'R', "##.#.###.#.##.#"}, {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'V', "#.##.##.##.#.#."},
      {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"}, {'-', "......###......"}, {'+', "....#.###.#...."},
  };
  for (const auto& g : GLYPHS)
    if (g.c == c) return g.rows;
  die(std::string("no small glyph for '") + c + "'");
}

// 'text' centred on texel (cx, cy) of the face, inside the rim of a key of
// half size 'half': the mono font with a free texel each side, else the
// small one.
void fms_key_label(Image& face, int cx, int cy, int half, const std::string& text) {
  const int inside = 2 * half - 1;  // texels inside the rim
  const int n      = (int)text.size();
  if (6 * n - 1 <= inside - 2) {
    for (int k = 0; k < n; ++k)
      draw_glyph(face, cx - (6 * n - 1) / 2 + 6 * k, cy - 3, text[(size_t)k], FMS_INK_R, FMS_INK_G, FMS_INK_B);
    return;
  }
  if (4 * n - 1 > inside) die("key label too wide: " + text);
  for (int k = 0; k < n; ++k) {
    const char* rows = fms_small_glyph(text[(size_t)k]);
    for (int i = 0; i < 15; ++i)
      if (rows[i] == '#')
        face.set(cx - (4 * n - 1) / 2 + 4 * k + i % 3, cy + 2 - i / 3, FMS_INK_R, FMS_INK_G, FMS_INK_B);
  }
}
}  // namespace

// 'keys': the six line keys (past the face's edges, unlabelled), the sign
// key, then the keyboard column by column, top row first; 'big': each
// command key followed by the kind key under it.
static void label_fms_keys(Image& face, const std::vector<std::pair<float, float>>& keys,
                           const std::vector<std::pair<float, float>>& big, float hk, float hc, bool small) {
  auto at = [&](const std::pair<float, float>& k, int half, const std::string& text) {
    fms_key_label(face, (int)std::lround(k.first + face.w / 2.0f), (int)std::lround(k.second + face.h / 2.0f), half,
                  text);
  };
  // New plan, previous, next, clear, direct; the kinds as the page names them.
  static const char* COMMAND[2][5] = {{"NEW", "PREV", "NEXT", "CLR", "DIR"}, {"NEW", "PRV", "NXT", "CLR", "DIR"}};
  static const char* KIND[5]       = {"APT", "VOR", "NDB", "FIX", "L-L"};
  for (int i = 0; i < 5; ++i) {
    at(big[(size_t)(2 * i)], (int)hc, COMMAND[small][i]);
    at(big[(size_t)(2 * i + 1)], (int)hc, KIND[i]);
  }
  at(keys[6], (int)hk, "+-");
  // Back, end mark, open and save among the characters.
  static const char* KEYBOARD[5][8] = {
      {"1", "2", "3", "A", "B", "C", "D", "E"}, {"4", "5", "6", "F", "G", "H", "I", "J"},
      {"7", "8", "9", "K", "L", "M", "N", "O"}, {"<", "0", "END", "P", "Q", "R", "S", "T"},
      {"OPN", "SAV", "U", "V", "W", "X", "Y", "Z"}};
  static const char* SHORT[4] = {"<", "EN", "OP", "SV"};
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 5; ++r) {
      std::string text = KEYBOARD[r][c];
      if (small && text.size() > 1) text = SHORT[text == "END" ? 1 : text == "OPN" ? 2 : 3];
      at(keys[(size_t)(7 + 5 * c + r)], (int)hk, text);
    }
}

// 'fixture' draws the types placed on neither panel (the tests' fixture
// folder), else the placed ones.
static void draw_gps_and_fms(const std::string& bitmaps, bool fixture) {
  const std::set<int> on_panel = placed_types();
  std::set<int>       placed;
  for (int t = 204; t <= 208; ++t)
    if (on_panel.count(t) != (size_t)fixture) placed.insert(t);
  auto stem = [&](int t) { return app_file(bitmaps, ins_path[t].substr(0, ins_path[t].size() - 4)); };
  // The GPS faces: the eight controls of each (the receiver's table).
  const std::vector<std::pair<float, float>> gps_keys[3] = {
      {{64, 12}, {64, -3}, {64, -18}, {64, -33}, {53, 30}, {73, 30}, {63, 40}, {63, 20}},
      {{-65, 25}, {-65, 10}, {-65, -5}, {-65, -20}, {15, -45}, {35, -45}, {-25, -45}, {-5, -45}},
      {{-50, -16}, {-25, -16}, {-50, -33}, {-25, -33}, {0, -16}, {50, -16}, {25, -16}, {25, -33}},
  };
  // 128 wide: the trainer's row spaces its slots 96 panel pixels apart at
  // scale 0.75; the keys at the edge reach past the face.
  const int gps_w[3] = {128, 160, 130}, gps_h[3] = {110, 120, 96};
  for (int k = 0; k < 3; ++k) {
    const int t = 204 + k;
    if (!placed.count(t)) continue;
    nav_face(gps_w[k], gps_h[k], gps_keys[k], 7.0f).save(stem(t) + ".png");
    if (t == 206)
      draw_kind_labels(stem(t) + "-1.png");
    else
      draw_lamp_strip(stem(t) + "-1.png", {0x303030, 0x40FF40});
    draw_nav_text(stem(t) + "-4.png", 5);
  }
  // The units: line keys, command and kind keys, the sign key and the
  // keyboard of 8 x 5 (the unit's layout table, 207 and the small 208).
  struct Unit {
    int   type;
    float L, Hc, Yc, Yt, Hk, Pk, Xk, Yk;
    int   h;
  } units[] = {{207, -2, 9, 12, -6, 7, 15, -5, 0, 200}, {208, -12, 6, 4, -8, 5, 10, -4, 4, 150}};
  for (const Unit& u : units) {
    if (!placed.count(u.type)) continue;
    std::vector<std::pair<float, float>> keys;
    for (float y : {u.L + 61, u.L + 51, u.L + 41}) keys.push_back({-76, y}), keys.push_back({76, y});
    std::vector<std::pair<float, float>> big;
    for (float x : {-56.0f, -33.0f, -10.0f, 13.0f, 36.0f}) big.push_back({x, u.Yc}), big.push_back({x, u.Yt});
    keys.push_back({u.Xk + 64, u.Pk - 22 + u.Yk});
    for (int c = 0; c < 8; ++c)
      for (int r = 0; r < 5; ++r) keys.push_back({u.Xk + 17.0f * c - 55, u.Yk - 26 - u.Pk * r});
    // 136 wide: the keyboard's outer columns (-67 to 66) and the sign key
    // whole on the face; the line keys lie past its edges.
    Image       face = nav_face(136, u.h, keys, u.Hk);
    const Image bigs = nav_face(136, u.h, big, u.Hc);
    // The command and kind keys are larger: take their squares too.
    for (size_t i = 0; i < face.px.size(); i += 4)
      if (bigs.px[i] == NAV_KEY_G || bigs.px[i] == 120) std::copy(&bigs.px[i], &bigs.px[i] + 4, &face.px[i]);
    label_fms_keys(face, keys, big, u.Hk, u.Hc, u.type == 208);
    face.save(stem(u.type) + ".png");
    draw_nav_text(stem(u.type) + "-4.png", 5);
  }
}

// [SECTION] Control art
//
// The cockpit controls of the panel_controls row: a base image composed
// into the panel and the layer-0 strip ("-1.png") whose frames the drawers
// pick, one frame per position, left to right. Sizes keep every control
// inside the 96 image pixels between neighbouring slots (the trainer's 48
// panel pixels at scale 0.5; the airliner's 44 at 0.4 are 110).

struct RGB {
  uint8_t r, g, b;
};
constexpr RGB PLATE{38, 38, 42}, EDGE{90, 90, 96}, INK{232, 232, 224}, LEVER{200, 200, 206}, DARK{20, 20, 22},
              RED{220, 40, 30}, GREEN{40, 210, 60}, AMBER{240, 170, 30}, KNOB{24, 24, 26};

static void fill(Image& im, int x0, int y0, int x1, int y1, RGB c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) im.set(x, y, c.r, c.g, c.b);
}
static void disc(Image& im, float cx, float cy, float r, RGB c) {
  for (int y = (int)(cy - r - 1); y <= (int)(cy + r + 1); ++y)
    for (int x = (int)(cx - r - 1); x <= (int)(cx + r + 1); ++x)
      if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r) im.set(x, y, c.r, c.g, c.b);
}
// A stroke of half width hw from (x0, y0) to (x1, y1), round at its ends.
// Only the pixels of its box and a margin of two are tested: a whole image
// for every stroke took 38 % of the generator's time (its profile), and
// what lies farther off fails the test by more than rounding could change.
static void bar(Image& im, float x0, float y0, float x1, float y1, float hw, RGB c) {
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
static void plate(Image& im) {
  fill(im, 0, 0, im.w - 1, im.h - 1, EDGE);
  fill(im, 1, 1, im.w - 2, im.h - 2, PLATE);
}
// Text centred on column cx with its baseline at row 'base', in the
// interface's mono font (advance 6).
static void label(Image& im, int cx, int base, const std::string& text, RGB c = INK) {
  int x = cx - (int)text.size() * 3;
  for (char ch : text) {
    draw_glyph(im, x, base, ch, c.r, c.g, c.b);
    x += 6;
  }
}
static std::string stem_of(const std::string& bitmaps, int type) {
  return app_file(bitmaps, ins_path[type].substr(0, ins_path[type].size() - 4));
}

// Toggle switch: plate with its name, lever down (off) then up (on). The
// plate is tall enough that the lever's knob, down, stays clear of the name
// under it (frames are centred on the plate: frame row r on plate row r + 8).
static void draw_toggle(const std::string& bitmaps, int type, const std::string& name) {
  Image base(40, 64);
  plate(base);
  label(base, 20, 2, name);
  disc(base, 20, 32, 9, DARK);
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

// A rotary selector: positions as pointer angles (degrees clockwise from
// up), each frame the pointer knob; the base names the positions.
static void draw_rotary(const std::string& bitmaps, int type, const std::vector<float>& angles,
                        const std::vector<std::string>& names, int size) {
  const float c = size / 2.0f;
  Image       base(size, size);
  plate(base);
  for (size_t i = 0; i < angles.size(); ++i) {
    const float a = angles[i] * 3.14159265f / 180;
    label(base, (int)(c + (c - 9) * std::sin(a)), (int)(c + (c - 9) * std::cos(a)) - 3, names[i]);
  }
  base.save(stem_of(bitmaps, type) + ".png");
  const int fw = 32;
  Image     strip(fw * (int)angles.size(), fw);
  for (size_t i = 0; i < angles.size(); ++i) {
    const float cx = i * fw + fw / 2.0f, a = angles[i] * 3.14159265f / 180;
    disc(strip, cx, fw / 2.0f, 10, KNOB);
    bar(strip, cx, fw / 2.0f, cx + 12 * std::sin(a), fw / 2.0f + 12 * std::cos(a), 2.0f, INK);
  }
  strip.save(stem_of(bitmaps, type) + "-1.png");
}

// A lever in a slot: the base is the slot over HANDLE_TRAVEL each way; the
// strip holds the knobs (one per engine position for the throttle) and
// then their shafts.
static void draw_handle(const std::string& bitmaps, int type, RGB knob, int knobs, const std::string& name,
                        int travel = HANDLE_TRAVEL) {
  Image base(28, 2 * travel + 24);
  plate(base);
  fill(base, 12, 10, 15, base.h - 12, DARK);
  label(base, 14, 1, name);
  base.save(stem_of(bitmaps, type) + ".png");
  const int fw = 16;
  Image     strip(fw * knobs * 2, fw);
  for (int k = 0; k < knobs; ++k) {
    // Knobs differ in shade so that neighbouring engines are told apart.
    const RGB kc{(uint8_t)(knob.r - 20 * k), (uint8_t)(knob.g - 20 * k), (uint8_t)(knob.b - 20 * k)};
    fill(strip, k * fw + 1, 3, k * fw + fw - 2, fw - 4, kc);
    fill(strip, (knobs + k) * fw + 6, 0, (knobs + k) * fw + 9, fw - 1, LEVER);
  }
  strip.save(stem_of(bitmaps, type) + "-1.png");
}

// The magnetic compass card: column W (412 - h) / 464 shows heading h (the
// card reads from its back, so headings grow to the left), two columns a
// degree; a window with a lubber line over it.
static void draw_compass(const std::string& bitmaps, int type) {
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
    label(card, x, 3, txt);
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
  label(base, 52, 8, name);
  base.save(stem_of(bitmaps, type) + ".png");
  Image strip(2 * 16, 16);
  disc(strip, 8, 8, 6, {50, 46, 40});
  disc(strip, 24, 8, 6, lit);
  strip.save(stem_of(bitmaps, type) + "-1.png");
}

static void draw_flap_indicator(const std::string& bitmaps, int type) {
  Image base(40, 2 * FLAP_TRAVEL + 16);
  plate(base);
  const int c = base.h / 2;
  for (int k = 0; k <= 4; ++k) fill(base, 8, c - FLAP_TRAVEL + k * FLAP_TRAVEL / 2, 14, c - FLAP_TRAVEL + k * FLAP_TRAVEL / 2, INK);
  label(base, 26, c + FLAP_TRAVEL - 3, "UP");
  label(base, 26, c - FLAP_TRAVEL - 3, "DN");
  base.save(stem_of(bitmaps, type) + ".png");
  Image ptr(16, 8);
  bar(ptr, 2, 4, 14, 4, 2, AMBER);
  ptr.save(stem_of(bitmaps, type) + "-1.png");
}

// The trim wheel: ten frames of ridges moving a tenth of their pitch each.
static void draw_trim_wheel(const std::string& bitmaps, int type) {
  Image base(32, 80);
  plate(base);
  label(base, 16, 71, "DN");
  label(base, 16, 2, "UP");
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
  if (want(87)) draw_rotary(bitmaps, 87, {-60, -30, 0, 30, 60}, {"O", "R", "L", "B", "S"}, 64);
  // Fuel selector 18 frames: off, left, both, right.
  if (want(18)) draw_rotary(bitmaps, 18, {180, -90, 0, 90}, {"X", "L", "B", "R"}, 64);
  // Director switch 35: off, cue, autopilot.
  if (want(35)) draw_rotary(bitmaps, 35, {-45, 0, 45}, {"O", "F", "A"}, 64);
  if (want(66)) {
    Image base(56, 24);
    plate(base);
    label(base, 28, 1, "PARK");
    base.save(stem_of(bitmaps, 66) + ".png");
    Image strip(2 * 48, 16);
    fill(strip, 4, 5, 43, 10, LEVER);
    fill(strip, 52, 5, 91, 10, RED);
    strip.save(stem_of(bitmaps, 66) + "-1.png");
  }
  // Throttles: black knobs for the engines (first, between, last), then
  // their shafts; mixture red, carburettor heat grey, speed brake white.
  if (want(134)) draw_handle(bitmaps, 134, {90, 90, 96}, 3, "T");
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
    Image base(32, 56);
    plate(base);
    label(base, 16, 49, "UP");
    label(base, 16, 1, "DN");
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

// [SECTION] Six-pack art
//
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

// A drum strip of 'columns' columns of 8 x 168 texels: 14 cells of 12, cell
// j showing the digit j - 1 (9 under the 0; 0, 1, 2 over the 9), as the
// drums read it (digit v centred at (v + 1.5) / 14 of the column).
constexpr int DRUM_W = 8, DRUM_CELL = 12, DRUM_H = 14 * DRUM_CELL;
static void draw_drum_strip(const std::string& path, int columns) {
  Image im(columns * DRUM_W, DRUM_H);
  fill(im, 0, 0, im.w - 1, im.h - 1, DARK);
  for (int c = 0; c < columns; ++c)
    for (int j = 0; j < 14; ++j) draw_glyph(im, c * DRUM_W + 1, j * DRUM_CELL + 3, char('0' + (j + 9) % 10), 240, 240, 232);
  im.save(path);
}
// Window frames over drums: 'frames' of 'width' x 16 texels, a grey rim and
// an opening 'open' texels wide (the drums show 7 texels about the centre).
static void draw_drum_window(const std::string& path, const std::vector<int>& open, int width, int height = 16) {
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
  label(face, DIAL_C, DIAL_C + 14, title);
  face.save(stem + ".png");
  Image strip = dial_strip(3);
  needle(strip, 0, 50, 1.6f, NEEDLE);
  for (int k = 0; k < 9; ++k)  // the barber pole: red and white
    fill(strip, DIAL + DIAL_C - 1, DIAL_C + 20 + 4 * k, DIAL + DIAL_C + 1, DIAL_C + 23 + 4 * k, k % 2 ? INK : RED);
  strip.save(stem + "-2.png");
  scale_glyphs(stem + "-4.png", 4);
  if (type == 500 || type == 502 || type == 504) {  // three drums under the centre
    draw_drum_strip(stem + "-1.png", 3);
    draw_drum_window(stem + "-3.png", {24}, 28);
  }
}

// The adaptive vertical-speed dial (570): the generated scale over its
// face, needle, hub and bug; two glyph rows.
static void draw_adaptive_vsi(const std::string& bitmaps, int type) {
  const std::string stem = stem_of(bitmaps, type);
  Image             face = dial_face({});
  label(face, DIAL_C + 16, DIAL_C - 3, "VS");
  face.save(stem + ".png");
  Image strip = dial_strip(3);
  needle(strip, 0, 50, 1.6f, NEEDLE);
  disc(strip, DIAL + DIAL_C, DIAL_C, 6, EDGE);
  fill(strip, 2 * DIAL + DIAL_C - 3, DIAL_C + 52, 2 * DIAL + DIAL_C + 2, DIAL_C + 57, SYMBOL);
  strip.save(stem + "-2.png");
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
  label(face, DIAL_C + 16, DIAL_C - 3, "VS");
  face.save(stem + ".png");
  Image strip = dial_strip(3);
  needle(strip, 0, 50, 1.6f, NEEDLE);
  disc(strip, DIAL + DIAL_C, DIAL_C, 6, EDGE);
  fill(strip, 2 * DIAL + DIAL_C - 3, DIAL_C + 52, 2 * DIAL + DIAL_C + 2, DIAL_C + 57, SYMBOL);
  strip.save(stem + "-2.png");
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
  Image frame(DIAL, DIAL);
  for (int y = 0; y < DIAL; ++y)
    for (int x = 0; x < DIAL; ++x)
      if (x < 2 || y < 2 || x >= DIAL - 2 || y >= DIAL - 2) frame.set(x, y, BEZEL.r, BEZEL.g, BEZEL.b);
  frame.save(stem + "-3.png");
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
  Image frame(EL_VVI_W, EL_VVI_H);
  for (int y = 0; y < EL_VVI_H; ++y)
    for (int x = 0; x < EL_VVI_W; ++x)
      if (x < 2 || y < 2 || x >= EL_VVI_W - 2 || y >= EL_VVI_H - 2) frame.set(x, y, BEZEL.r, BEZEL.g, BEZEL.b);
  frame.save(stem + "-3.png");
}

static void draw_unplaced_flight_art(const std::string& bitmaps) {
  draw_horizon(bitmaps, 236, true, 7);
  draw_horizon(bitmaps, 237, true, 7);
  draw_ball(bitmaps, 531);
  draw_globe(bitmaps, 532);
  draw_el_vsi_arc(bitmaps, 238);
  draw_el_vvi_vert(bitmaps, 239);
}

// Every type of the six-pack's drawers whose art this tool draws, placed
// or not, so that an aircraft placing one finds its art.
static void draw_six_pack(const std::string& bitmaps) {
  for (int t = 499; t <= 504; ++t) draw_adaptive_dial(bitmaps, t, "KNOTS");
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
static std::string six_pack_tape(int row, int column) {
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
static std::string six_pack_drum(int row, int record) {
  // 541's airspeed strip: column 12, rows 0 to its height.
  if (row == 5 && record == 12)
    return std::to_string(COMBO_STRIP_X) + " " + std::to_string(COMBO_STRIP_X + COMBO_STRIP_W) + " 0 " +
           std::to_string(COMBO_H) + "   airspeed strip";
  const bool autopilot = row >= 6 && row <= 9 && s_row_on["autopilot"];
  if ((row < 0 || row > 5) && !autopilot) return "";
  const int x = record * DRUM_W;
  return std::to_string(x) + " " + std::to_string(x + DRUM_W) + " 0 " + std::to_string(DRUM_H) + "   drum column";
}
// The calibration pairs of the six-pack's dials: the pivot at the centre,
// the tick radius just inside the face's edge and the numbers inward; the
// turn coordinator's ball on an arc of radius 40 whose foot is 40 below the
// centre, the symbol held to +-30 degrees.
static std::string six_pack_pair(int type, int pair) {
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

// [SECTION] Autopilot art
//
// The autopilot pieces of the autopilot row. Frame counts, digit rows and
// band numbers are the drawers' (p_update_otto.cpp): buttons 3 frames (off,
// lit, captured), mode lights 2 (dark, lit), the bank-angle ring 7 (limit
// 0-6), the combined selector's lamps 8, digit grids of NUM_DIM cells with
// one row per position, the two-axis unit's 12 button frames, 16 annunciator
// bands and 2 digit rows, the console's 28 lamp frames (14 dark, 14 lit).
// The airliner's pieces sit 36 panel pixels apart at scale 0.35, so each
// stays inside 102 image pixels.

constexpr RGB LAMP_OFF{52, 50, 46}, LAMP_GREEN{60, 230, 80}, LAMP_BLUE{70, 110, 255}, LAMP_WHITE{236, 236, 236};

// Three button frames of 28 x 20: dark, lit (green text), captured (amber
// face); the base a 32 x 32 plate.
static void draw_otto_button(const std::string& bitmaps, int type, const std::string& name) {
  Image base(32, 32);
  plate(base);
  base.save(stem_of(bitmaps, type) + ".png");
  Image strip(3 * 28, 20);
  for (int f = 0; f < 3; ++f) {
    fill(strip, f * 28 + 1, 1, f * 28 + 26, 18, f == 2 ? RGB{90, 64, 20} : DARK);
    label(strip, f * 28 + 14, 7, name, f == 0 ? RGB{120, 120, 116} : f == 1 ? LAMP_GREEN : AMBER);
  }
  strip.save(stem_of(bitmaps, type) + "-1.png");
}

// Two light frames of 36 x 14: the name dark, then lit.
static void draw_otto_light(const std::string& bitmaps, int type, const std::string& name) {
  Image base(40, 20);
  plate(base);
  base.save(stem_of(bitmaps, type) + ".png");
  Image strip(2 * 36, 14);
  for (int f = 0; f < 2; ++f) {
    fill(strip, f * 36, 0, f * 36 + 35, 13, DARK);
    label(strip, f * 36 + 18, 4, name, f ? LAMP_GREEN : RGB{80, 80, 76});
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
// climb-rate digits, 2 rows.
static void draw_otto_stec(const std::string& bitmaps) {
  Image base(168, 64);
  plate(base);
  fill(base, 84 - 61, 32 + 5, 84 + 61, 32 + 15, DARK);
  disc(base, 84 + 65.0f, 32 - 8.0f, 12.0f, KNOB);
  disc(base, 84 + 65.0f, 32 - 8.0f, 8.0f, EDGE);
  label(base, 84 + 65, 48, "VS");
  base.save(stem_of(bitmaps, 656) + ".png");
  static const char* NAMES[6] = {"HDG", "NAV", "APR", "REV", "ALT", "VS"};
  Image              strip(12 * 20, 14);
  for (int j = 0; j < 6; ++j)
    for (int on = 0; on < 2; ++on) {
      const int x0 = (2 * j + on) * 20;
      fill(strip, x0 + 1, 1, x0 + 18, 12, on ? RGB{70, 70, 74} : DARK);
      label(strip, x0 + 10, 4, NAMES[j], on ? INK : RGB{150, 150, 146});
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
  label(base, 20, 8, "AP");
  base.save(stem_of(bitmaps, 653) + ".png");
  const RGB lit[14] = {LAMP_GREEN, LAMP_GREEN, LAMP_GREEN, LAMP_GREEN, AMBER,     LAMP_GREEN, LAMP_GREEN,
                       LAMP_GREEN, LAMP_GREEN, AMBER,      LAMP_GREEN, LAMP_BLUE, AMBER,      LAMP_WHITE};
  Image     strip(28 * 8, 8);
  for (int f = 0; f < 28; ++f) disc(strip, f * 8 + 4.0f, 4.0f, 3.2f, f < 14 ? LAMP_OFF : lit[f - 14]);
  strip.save(stem_of(bitmaps, 653) + "-1.png");
}

static void draw_autopilot(const std::string& bitmaps) {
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

// [SECTION] Moving map art
//
// The option buttons (218), the six map screens (219-224) and the weather
// radar (226). Each map screen: a base image (bezel, the black screen, its
// name), the background strip of layer 0 ("-1.png": map look, HSI look,
// north-up; drawn over the symbols, so clear but for its marks), the rose
// of layer 1 ("-2.png": map look, HSI look), the 512 x 512 sheet of layer 2
// ("-3.png": needles and marks in frames 0-12 and 14-26 of 36, the symbol
// cells from texel (392, 144), the label glyphs at s 456 turned a quarter,
// the readout digits at s 458 + 12i, t 226 + 6v) and the fixed frame of
// layer 3 ("-4.png": four frames drawn on the aircraft's place). The map
// moves its origin by a fixed number of panel pixels per screen (12, 7,
// -5, 47, -27, -7): the art places each screen for the airliner's slot
// scale, MAP_ART_SCALE, so that the screen sits on its bezel there.

namespace {

constexpr float MAP_ART_SCALE = 0.6f;  // the airliner's map slot (panel_layout.txt)

struct MapScreenArt {
  int         type;
  float       shift_px;  // the map's own origin shift, panel pixels
  int         sw, sh;    // the screen (layer 0's frame), instrument units
  const char* name;
};
// Small screens 72 units high, tall ones 96; the airliner's 222 keeps 58 so
// that its bezel (the screen 78 units above the slot centre) stays between
// the controls row and the autopilot's annunciators.
constexpr MapScreenArt MAP_SCREENS[6] = {{219, 12, 108, 72, "GA"}, {220, 7, 108, 72, "BC"}, {221, -5, 108, 72, "HM"},
                                         {222, 47, 108, 58, "GA"}, {223, -27, 108, 96, "BC"}, {224, -7, 108, 96, "HM"}};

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
  g.screen_y = a.shift_px / MAP_ART_SCALE;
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
const char* map_mini_rows(char c) {
  for (const MapMiniGlyph& g : MAP_MINI)
    if (g.c == c) return g.rows;
  return nullptr;
}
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

// The mono font's rows of a glyph, top row first.
std::vector<std::string> map_mono_lines(char c) {
  std::vector<std::string> lines;
  const char*              rows = mono_rows(c);
  if (!rows) return lines;
  std::string cur;
  for (const char* p = rows;; ++p) {
    if (*p == '/' || *p == 0) {
      lines.push_back(cur);
      cur.clear();
      if (!*p) break;
    } else {
      cur += *p;
    }
  }
  return lines;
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
MapCell map_glyph_cell(int g) { return {2 * 228, 4 * g, 2 * 231, 4 * g + 4}; }
MapCell map_readout_cell(int i, int v) { return {458 + 12 * i, 226 + 6 * v, 470 + 12 * i, 232 + 6 * v}; }
constexpr int MAP_L2 = 512, MAP_L2_FRAMES = 36;

// Layer 2: needles and marks, then the atlases; the tool checks that every
// ink texel right of frame 27 lies in a cell the map addresses and that each
// needle stays inside its own frame's columns.
void draw_map_sheet(const std::string& path, const MapGeom& g) {
  Image im(MAP_L2, MAP_L2);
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
  // Label glyphs: cell g is 6 texels of s by 4 of t, turned a quarter (the
  // glyph's bottom at the larger s, its left at the smaller t): glyph
  // column gx lies at t 4g + gx, row gy (from the bottom, 1 to 5) at
  // s 461 - gy; t's fourth texel and the glyph's lowest row stay blank.
  for (int code = 0; code < TXT_DIM; ++code) {
    const MapCell k = map_glyph_cell(code);
    map_mini_each(TEXT_STRIP[code], [&](int gx, int gy) {
      im.set(k.s1 - 2 - gy, k.t0 + gx, MAP_WHITE.r, MAP_WHITE.g, MAP_WHITE.b);
    });
  }
  // Readout digits: column i holds 0-9, 6 texels of t by 12 of s each,
  // turned the same way: the mono font's 5 x 7 glyph, its column gx at
  // t 226 + 6v + gx, its row gy (from the bottom, 3 to 9) at s0 + 11 - gy.
  for (int i = 0; i < 3; ++i)
    for (int v = 0; v < 10; ++v) {
      const MapCell k    = map_readout_cell(i, v);
      const std::vector<std::string> rows = map_mono_lines((char)('0' + v));
      for (size_t row = 0; row < rows.size() && row < 7; ++row)
        for (size_t col = 0; col < rows[row].size() && col < 5; ++col)
          if (rows[row][col] == '#') im.set(k.s0 + 11 - (9 - (int)row), k.t0 + (int)col, MAP_WHITE.r, MAP_WHITE.g, MAP_WHITE.b);
    }
  // The checks: ink in the atlas area only inside addressed cells; each
  // needle frame's ink inside its own columns.
  std::vector<MapCell> cells;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 9; ++r) cells.push_back(map_symbol_cell(c, r));
  for (int code = 0; code < TXT_DIM; ++code) cells.push_back(map_glyph_cell(code));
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
    if (code != 50 && !inked(map_glyph_cell(code))) die(path + ": empty glyph cell " + std::to_string(code));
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
  draw_map_sheet(stem + "-3.png", g);
  // Layer 3: four frames drawn on the map centre, the width of the screen:
  // the aircraft, the heading readout's box and the orientation's name.
  Image fr(4 * a.sw, g.v3);
  for (int f = 0; f < 4; ++f) {
    const float cx = f * a.sw + fx, cy = g.v3 / 2.0f;
    const bool  hsi = f >= 2, trk = f % 2 == 0;
    map_ownship(fr, cx, cy);
    // The readout's digits at scale MAP_ART_SCALE: 9 units left of the
    // centre, 6 pixels apart; bottom 14 units under the map look's top,
    // or 4 over half the screen less 14 above the HSI centre.
    const float rb = hsi ? a.sh / 2.0f + 4.0f - 14.0f : g.top1 - 14.0f;
    const float left = -9.0f - 1.5f, right = -9.0f + (12.0f + 6.0f * MAP_ART_SCALE) / MAP_ART_SCALE + 1.5f;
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

// The map's centre pairs (its map_*.txt file): modes 0-3, then
// north-up and the HSI look.
std::string map_pair(int type, int pair) {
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

}  // namespace

static void draw_moving_map(const std::string& bitmaps) {
  draw_map_options(bitmaps);
  for (const MapScreenArt& a : MAP_SCREENS) draw_map_screen(bitmaps, a);
  draw_weather_radar(bitmaps);
  // The range and mode knobs beside the map (their positions' names), 104
  // wide so that a three-digit name at the side stays on the plate.
  draw_rotary(bitmaps, 27, {-135, -90, -45, 0, 45, 90, 135}, {"10", "20", "40", "80", "160", "320", "640"}, 104);
  draw_rotary(bitmaps, 28, {-90, -45, 0, 45, 90}, {"APP", "VOR", "MAP", "NAV", "PLN"}, 104);
  draw_rotary(bitmaps, 29, {-60, -20, 20, 60}, {"APP", "VOR", "MAP", "PLN"}, 104);
}

static std::string moving_map_pair(int type, int pair) { return map_pair(type, pair); }

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) die("usage: gen_panel_content <tools folder> <app folder> [<test fixture folder>]");
  const std::string tools = std::string(argv[1]) + "/", app = std::string(argv[2]) + "/";
  const std::string bitmaps = app + "Resources/bitmaps/";
  read_layout(tools + "aircraft/panel_layout.txt");
  write_tapes_and_drums(bitmaps);
  write_type_files(bitmaps);
  if (s_row_on["framework"]) draw_tailnum(bitmaps), draw_frame_strip_fixture(bitmaps);
  if (s_row_on["radio_heads"]) draw_radio_heads(bitmaps);
  if (argc == 4 && s_row_on["radio_heads"]) draw_fixture_radio_heads(std::string(argv[3]) + "/Resources/bitmaps/");
  if (s_row_on["panel_controls"]) draw_controls(bitmaps);
  if (s_row_on["flight_plan_gps"]) draw_gps_and_fms(bitmaps, false);
  if (argc == 4 && s_row_on["flight_plan_gps"]) draw_gps_and_fms(std::string(argv[3]) + "/Resources/bitmaps/", true);
  if (s_row_on["six_pack"]) draw_six_pack(bitmaps), draw_unplaced_flight_art(bitmaps);
  if (s_row_on["autopilot"]) draw_autopilot(bitmaps);
  if (s_row_on["moving_map"]) draw_moving_map(bitmaps);
  return 0;
}
