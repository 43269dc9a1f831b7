// panel_art.h -- what the panel content generator's files share: the layout
// table, the image and its drawing calls, the interface font's glyphs, the
// control art that other families reuse, and each art family's entry point.
// Runs: at build time, inside tools/gen_panel_content (one thread).
// Reads: the layout table, which gen_panel_content.cpp reads before any
// drawing and no drawer writes.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../interface_font.h"
#include "core/hl_catalogue.h"
#include "panel/p_inline.h"

// ---------------------------------------------------------------------------
// Errors and files (gen_panel_content.cpp)
// ---------------------------------------------------------------------------

// Prints "gen_panel_content: <why>" and ends the build step with status 1.
[[noreturn]] void die(const std::string& why);
// A path under "Resources:bitmaps:" with ':' between folders, below
// 'bitmaps'; makes its folder.
std::string app_file(const std::string& bitmaps, const std::string& name);
// The art's file stem of an instrument type: its ins_path less ".txt".
std::string stem_of(const std::string& bitmaps, int type);

// ---------------------------------------------------------------------------
// The layout table (tools/aircraft/panel_layout.txt)
// ---------------------------------------------------------------------------

struct LayoutRow {
  std::string acf, row;
  int         slot = 0, type = -1;
  float       scale = 1.0f;
};
// Whether the table switches the row on; false for a row it does not name.
bool row_on(const std::string& row);
const std::vector<LayoutRow>& layout_rows();
// The types placed on our panels (rows switched on).
std::set<int> placed_types();

// ---------------------------------------------------------------------------
// Images and text (gen_panel_content.cpp)
// ---------------------------------------------------------------------------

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
  // 0 writes none. Ends the build on an image over 1024 texels a side.
  void save(const std::string& path, double gamma = 1.0 / 2.2) const;
};

// Glyph cells of the panel's text strip, in the strip's order; 0 for the
// cell that holds no character.
extern const char TEXT_STRIP[TXT_DIM + 1];

// One glyph of the interface's mono-spaced font (5 x 7, advance 6) with its
// baseline at row 'base' of the cell starting at column x0; nothing for a
// character the font lacks.
void draw_glyph(Image& im, int x0, int base, char c, uint8_t r, uint8_t g, uint8_t b);

// ---------------------------------------------------------------------------
// Drawing (gen_panel_content.cpp, the control art's section)
// ---------------------------------------------------------------------------

struct RGB {
  uint8_t r, g, b;
};
constexpr RGB PLATE{38, 38, 42}, EDGE{90, 90, 96}, INK{232, 232, 224}, LEVER{200, 200, 206}, DARK{20, 20, 22},
              RED{220, 40, 30}, GREEN{40, 210, 60}, AMBER{240, 170, 30}, KNOB{24, 24, 26};

// Inclusive corners.
void fill(Image& im, int x0, int y0, int x1, int y1, RGB c);
// The pixels whose centres lie within r of (cx, cy).
void disc(Image& im, float cx, float cy, float r, RGB c);
// A stroke of half width hw from (x0, y0) to (x1, y1), round at its ends.
void bar(Image& im, float x0, float y0, float x1, float y1, float hw, RGB c);
// The control plate: an EDGE rim round a PLATE face, the whole image.
void plate(Image& im);
// Text centred on column cx with its baseline at row 'base', in the
// interface's mono font (advance 6).
void label(Image& im, int cx, int base, const std::string& text, RGB c = INK);
// The same font drawn k texels a font pixel (k x 7 texels high), for
// labels that must keep a person's 7 panel pixels at the slot's scale: k 2
// at 0.5, 3 at 0.4 and 0.35. big_label_width is the ink's width.
int  big_label_width(const std::string& text, int k);
// The mono font at its own advance, 'rows' texels high (the font's rows
// repeated), for names in a cell no wider than the font's own.
void tall_label(Image& im, int cx, int base, const std::string& text, int rows, RGB c = INK);
void big_label(Image& im, int cx, int base, const std::string& text, int k, RGB c = INK);

// A rotary selector: positions as pointer angles (degrees clockwise from
// up), each frame the pointer knob; the base ('size' square) names the
// positions in letters 7 k texels high (see big_label).
void draw_rotary(const std::string& bitmaps, int type, const std::vector<float>& angles,
                 const std::vector<std::string>& names, int size, int k = 1);
// The selector's knob strip alone ("-1.png"): a frame of 32 x 32 texels per
// position, the pointer 12 from the centre (within 14 of it).
void draw_rotary_knobs(const std::string& bitmaps, int type, const std::vector<float>& angles);
// The magnetic compass card: column W (412 - h) / 464 shows heading h (the
// card reads from its back, so headings grow to the left), two columns a
// degree; a window with a lubber line over it.
void draw_compass(const std::string& bitmaps, int type);

// ---------------------------------------------------------------------------
// Radio heads, GPS receivers and flight-management units (radios_gps.cpp)
// ---------------------------------------------------------------------------

// The digit strip of the radio heads (and the autopilot's read-outs): 16
// cells of 6 x 10 texels, 'rows' rows alike; 'code_zeros' shows a zero in
// the blank cell 14, as the transponder's code draws its zeros from it.
// 'k' draws the font k texels a font pixel, in cells k times as large (the
// drawers size their cells from the strip).
void draw_digit_strip(const std::string& path, int rows, bool code_zeros, int k = 1);
// The heads placed on our panels, and those on neither (the tests' fixture
// folder as 'bitmaps').
void draw_radio_heads(const std::string& bitmaps);
void draw_fixture_radio_heads(const std::string& bitmaps);
// 'fixture' draws the types 204-208 placed on neither panel, else the
// placed ones.
void draw_gps_and_fms(const std::string& bitmaps, bool fixture);

// ---------------------------------------------------------------------------
// The six-pack and the other flight instruments (six_pack.cpp)
// ---------------------------------------------------------------------------

// A drum strip of 'columns' columns of DRUM_W x DRUM_H texels: 14 cells of
// DRUM_CELL, cell j showing the digit j - 1 (9 under the 0; 0, 1, 2 over
// the 9).
constexpr int DRUM_W = 8, DRUM_CELL = 12, DRUM_H = 14 * DRUM_CELL;
void draw_drum_strip(const std::string& path, int columns);
// Window frames over drums: one frame of 'width' x 'height' texels per
// entry of 'open', a grey rim and an opening that many texels wide.
void draw_drum_window(const std::string& path, const std::vector<int>& open, int width, int height = 16);

// Every type of the six-pack's drawers whose art this tool draws, placed
// or not; and the flight art of types on no drawer's row yet.
void draw_six_pack(const std::string& bitmaps);
void draw_unplaced_flight_art(const std::string& bitmaps);
// The records of the tape and drum files and the calibration pairs of the
// per-type files this art fixes; "" where it fixes none.
std::string six_pack_tape(int row, int column);
std::string six_pack_drum(int row, int record);
std::string six_pack_pair(int type, int pair);

// ---------------------------------------------------------------------------
// Autopilot (autopilot.cpp) and moving map (moving_map.cpp)
// ---------------------------------------------------------------------------

void draw_autopilot(const std::string& bitmaps);
// The option buttons, the six map screens, the weather radar and the knobs
// beside the map.
void draw_moving_map(const std::string& bitmaps);
// The centre pairs of a map screen's file; "" for another type.
std::string moving_map_pair(int type, int pair);
// The map font's 3 x 5 glyph of a character of the text strip (upper case,
// digits, the strip's punctuation): five rows of three, top first, '/'
// between rows, '#' ink; null for one without a glyph.
const char* map_mini_rows(char c);

// The glass multi-function display's map screen (234): the whole of layer
// 0 its window, one background and one rose frame, two frame overlays.
void draw_mfd_screen(const std::string& bitmaps);

// ---------------------------------------------------------------------------
// The glass primary flight display (233), with the multi-function display's
// screen (234) and the Argus display (225) (glass_pfd.cpp)
// ---------------------------------------------------------------------------

// Their bezels and layers, placed or not.
void draw_glass_displays(const std::string& bitmaps);

// ---------------------------------------------------------------------------
// The GPS/NAV/COM unit, type 660 (gns430.cpp)
// ---------------------------------------------------------------------------

// Its bezel and four layers, placed or not.
void draw_gns430(const std::string& bitmaps);

// ---------------------------------------------------------------------------
// Navigation instruments (hsi_vor_rmi.cpp)
// ---------------------------------------------------------------------------

// Every type of the HSI, VOR, DME, RMI and ADF drawers and of the glass
// displays' HSI and trend, placed or not.
void draw_hsi_vor_rmi(const std::string& bitmaps);
// The calibration pairs of those types' files; "" for another type.
std::string hsi_vor_rmi_pair(int type, int pair);

// ---------------------------------------------------------------------------
// Engine, fuel, clock, system gauges and annunciators (engine_gauges.cpp)
// ---------------------------------------------------------------------------

// Every type of these drawers, placed or not.
void draw_engine_gauges(const std::string& bitmaps);
// The records of the tape files (518, 615, 544) and drum files (the cabin
// settings) and the calibration pairs of the per-type files this art fixes;
// "" where it fixes none.
std::string engine_gauges_tape(int row);
std::string engine_gauges_drum(int row, int record);
std::string engine_gauges_pair(int type, int pair);

// ---------------------------------------------------------------------------
// Glass primary display elements, ECAM and the rotorcraft display (efis_ecam.cpp)
// ---------------------------------------------------------------------------

// Every type of the EFIS element, ECAM and rotorcraft display drawers whose
// art this tool draws (the horizons, vertical-speed, HSI and trend elements
// are the six-pack's and the HSI's), placed or not.
void draw_efis_ecam(const std::string& bitmaps);
// The records of the glass tapes' drum files (scroll rows 10 and 11): the
// drum columns, then the four scale values; "" for another row.
std::string efis_ecam_drum(int row, int record);

// ---------------------------------------------------------------------------
// Synthetic vision, cameras and the orbiter's entry displays
// (synvis_orbiter.cpp)
// ---------------------------------------------------------------------------

// Every type of these drawers (227 to 232), placed or not.
void draw_synvis_orbiter(const std::string& bitmaps);

// ---------------------------------------------------------------------------
// Head-up display (hud.cpp)
// ---------------------------------------------------------------------------

// Every type of the head-up display's drawers but its HSI and trend (drawn
// with the navigation instruments), placed or not.
void draw_hud(const std::string& bitmaps);
// The drum records of the head-up tapes' scroll rows 12 and 13, their four
// single values (0 small tick, 1 big tick, 2 number modulus, 3 scale) and
// the attitude element's calibration pairs; "" for another row or type.
std::string hud_drum(int row, int record);
std::string hud_scroll_single(int row, int which);
std::string hud_pair(int type, int pair);
