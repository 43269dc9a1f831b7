// gen_panel_content.cpp -- the panel's content: the instrument specification
// files the aircraft load reads (the 21 tape and 18 drum files, each needed,
// and the per-type files of the instruments on our panels), and the art of
// the instruments whose layout row is on: base image and overlay layers.
// Runs: at build time, from cmake/content.cmake.
// Reads: tools/aircraft/panel_layout.txt. Writes: <app>/Resources/bitmaps/
// cockpit/... Deterministic: the same files at every build.
//
//   gen_panel_content <tools folder> <app folder>

#include <cstdio>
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
#include "interface_font.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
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
    s_layout.push_back({w[0], w[6], std::atoi(w[1].c_str()), std::atoi(w[2].c_str())});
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
static void write_tapes_and_drums(const std::string& bitmaps) {
  for (int row = 0; row < TAPE_ROWS; ++row) {
    const bool alt = row == 6;  // two records of five numbers
    std::vector<std::string> rec;
    for (int c = 0; c < (alt ? 2 : 1); ++c)
      rec.push_back(alt ? "0 0 0 0 0   t_bot t_top v_bot v_top misc1" : "0 0 0 0   t_bot t_top v_bot v_top");
    write_ins_file(app_file(bitmaps, tape_file_names[row]), "tape rows and values; no art yet", rec);
  }
  for (int row = 0; row < SCROLL_ROWS; ++row) {
    const scroll_file&  f = scroll_file_names[row];
    std::vector<std::string> rec;
    for (int j = 0; j < f.records; ++j) rec.push_back("0 0 0 0   s_lft s_rgt t_bot t_top of drum " + std::to_string(j));
    if (f.singles) {
      rec.push_back("0   small tick");
      rec.push_back("0   big tick");
      rec.push_back("0   number modulus");
      rec.push_back("0   scale");
    }
    write_ins_file(app_file(bitmaps, f.name), "drum columns and rows; no art yet", rec);
  }
}

// Per-type files of the placed types that have one. None of the framework's
// types has calibration; the instruments' issues add their pairs here, from
// the same description that draws their art.
static void write_type_files(const std::string& bitmaps) {
  const std::set<int> placed = placed_types();
  for (const cus_file_type& c : cus_file_types) {
    if (!placed.count(c.type)) continue;
    std::vector<std::string> rec;
    for (int p = 0; p < c.pairs; ++p) rec.push_back("0 0   pair " + std::to_string(p + 1));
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
  void save(const std::string& path) const {
    // The file's top row is the image's top: row h - 1 here.
    if (w > 1024 || h > 1024) die("image over 1024 texels: " + path);
    if (!png_out_rows(path, w, h, 4, 0.0, 9, [&](int y) { return &px[(size_t)(h - 1 - y) * w * 4]; }))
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

int main(int argc, char** argv) {
  if (argc != 3) die("usage: gen_panel_content <tools folder> <app folder>");
  const std::string tools = std::string(argv[1]) + "/", app = std::string(argv[2]) + "/";
  const std::string bitmaps = app + "Resources/bitmaps/";
  read_layout(tools + "aircraft/panel_layout.txt");
  write_tapes_and_drums(bitmaps);
  write_type_files(bitmaps);
  if (s_row_on["framework"]) draw_tailnum(bitmaps);
  return 0;
}
