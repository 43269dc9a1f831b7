// p_gns430.h -- the GPS/NAV/COM panel unit (instrument type 660): its
// drawing helpers, its per-unit state and the one-frame call the panel pass
// makes for every slot of the type (update_430, declared with the pass's
// drawers in panel/hl_least_panel.h).
// Runs: main thread, inside the panel pass with the instrument context set.
#pragma once

#include <string_view>

// ---------------------------------------------------------------------------
// Drawing helpers. Positions of g_but, g_str and g_num are instrument units
// from the slot centre (x right, y up) scaled by ins_size; hs_g_str and g_dig
// take absolute canvas positions. Nothing here keeps state between frames.
// ---------------------------------------------------------------------------

// Text font of layer 1: glyph cell (code c, row r) spans s (73 + c)/256 to
// (74 + c)/256 and t 3r/32 to 3(r + 1)/32 of the allocated texture. Map
// symbols sit in the same grid, t 3/4 to 15/16, four cells wide.
constexpr float GNS_GLYPH_S0 = 73.0f / 256.0f;
constexpr float GNS_DS       = 1.0f / 256.0f;
constexpr float GNS_DT       = 3.0f / 32.0f;

// The text font's cell of a character: the map font's table with lower case
// drawn as upper case; a character without a cell draws the blank cell 0.
int GNS_glyph_code(char c);

// Bezel button: frame 'frame' of the 32-frame strip of layer 0 (frame + 1
// while held) centred on (x, y); 1 when clicked in its 16 x 16 box this
// frame. With is_3dc set it never answers and is drawn idle.
int g_but(float x, float y, int frame);
// Page picture (row, column) of layer 2 (cells of 72 x 62 texels) over the
// fixed screen rectangle (-23, -27) to (49, 35).
void g_layer(float row, float column);
// 'text' from its lower-left corner (x, y), rounded to whole pixels, in text
// style row 'row'; binds layer 1, colours and batches by itself.
void g_str(float x, float y, std::string_view text, float row);
// g_str's glyphs from absolute canvas point (x, y), unrounded, into the
// caller's open quad batch with the caller's texture and colour.
void hs_g_str(float x, float y, std::string_view text, float row);
// One numeric-font cell of 'layer' (16 columns by 'rows' rows of its visible
// image) at absolute (x, y) into the caller's batch; the caller steps by the
// cell width.
void g_dig(float x, float y, int glyph, int row, int layer, float rows);
// A numeric field of k integer digits and d decimals of |v| in numeric row
// r of layer 3: leading zeros (decimals included) draw the lead-zero cell, a
// negative v a dash one advance left of the first digit, a value wider than
// the field its lowest digits, a value that is not finite lead-zero cells.
void g_num(float v, float x, float y, int k, int d, int r);

// ---------------------------------------------------------------------------
// The units
// ---------------------------------------------------------------------------

// Screen groups of main_mode.
enum GnsMode { GNS_PICTURE_0 = 0, GNS_PICTURE_1 = 1, GNS_DIRECT_TO = 2, GNS_NAV_GROUP = 3, GNS_WPT_GROUP = 4 };
// The left knobs' target, nc_mode.
enum GnsTuning { GNS_TUNE_COM = 0, GNS_TUNE_NAV = 1 };

// The state one unit keeps for the whole run (never saved). Unit 0 is the
// first 430 of a pass, unit 1 every later one.
struct GnsUnit {
  int   main_mode;    // GnsMode
  int   page;         // 1 to 6 in the two groups, 1 elsewhere
  int   scroll_char;  // direct-to cursor, 1 to 4
  int   g_zoom;       // map range step 0 to 5: 1, 2, 5, 10, 20, 50 nm
  float off_time;     // s; mnw.totl_time of the last frame without power
  int   nc_mode;      // GnsTuning
};
// The state of unit 0 or 1 (another is taken as 1).
GnsUnit GNS_unit(int unit);
// Tests and benchmarks only: sets the state of unit 0 or 1 (another as 1).
void GNS_set_unit(int unit, const GnsUnit& state);
// Both units back to their start values (mode 3, page 1, cursor 1, range
// step 3, off_time -999, COM tuning): the program's start, and tests.
void GNS_reset_units();
// The map range in nm of range step 'zoom', limited to 0 to 5.
int GNS_range_nm(int zoom);
