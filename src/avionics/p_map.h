// p_map.h -- the EFIS moving map and its option buttons: the map screens
// (219 to 224), the Argus display (225), the weather radar (226) and the
// glass multi-function display's map (234), with their symbols, labels,
// traffic, compass, pointers and heading readout.
// Runs: main thread, once per frame and slot from the panel pass, with the
// instrument context set. Reads nav, flt, env, con, stg, the region's local
// lists and the navigation vectors; writes the six map switches of nav,
// mnw.win_x/win_y (moved to the map centre), mnw.cursor_type, and plays the
// traffic alert (sound slot 71).
#pragma once

// The six option buttons of the current slot (type 218): weather, traffic,
// airports, fixes, VORs, NDBs at x -50 .. 50; a click toggles the switch.
void update_EFIS_mode();

// One frame of the moving map of the current slot (types 219 to 226, 234).
// Leaves the instrument origin at the map centre.
void update_EFIS_map();

// One symbol of kind 'kind' (1 airport, 2 NDB, 3 VOR, 11 fix, 21 to 24
// traffic, 25 ship; the Argus: 1, 2, 3, 11, 24) at world offset (x, z)
// metres from the aircraft, inside the caller's open quad batch; culled to
// the window (pixels from the map centre, bounds included). 'index' is the
// database index, or for traffic the height difference in whole feet.
void HS_plot_ico(int kind, int index, float x, float z, float x_lo, float y_lo, float x_hi, float y_hi,
                 float range_nm, float scale, float heading);
// A label from absolute panel point (x, y) (the lower left of its first
// cell), in the glyph set of the current slot's type, into the caller's
// open quad batch; 'style' the glyph column of the EFIS atlas.
void HS_plot_str(float x, float y, const char* text, float style);

// A set of label glyphs in a map screen's layer-2 sheet (512 x 512 texels;
// the panel-art tool draws them where this says). Glyph code g's cell is
// cell_s texels of s from s0 by cell_t of t from cell_t * g, turned a
// quarter: the glyph's bottom at the larger s, its left at the smaller t.
// A cell is drawn a texel to a panel pixel, or when 'scaled' a texel to an
// instrument unit (times the slot's scale). The label's top stands 'drop'
// panel pixels under its symbol's centre.
struct MAP_glyph_set {
  int   s0, cell_s, cell_t;
  bool  scaled;
  float drop;
};
// The mini glyphs: 3 x 5 letters, 5 pixels high whatever the slot's scale;
// readable on the airliner's map screens seen close.
constexpr MAP_glyph_set MAP_MINI_GLYPHS{456, 6, 4, false, 5.0f};
// The interface font's 5 x 7 letters (descenders two rows more) with a
// blank row above and below: 7.7 panel pixels at the glass trainer's 1.1.
constexpr MAP_glyph_set MAP_LARGE_GLYPHS{496, 11, 6, true, 6.0f};
// The set the map screen of instrument type 'type' labels with: the large
// letters on the glass multi-function display (234), the mini elsewhere.
constexpr const MAP_glyph_set& MAP_label_glyphs(int type) { return type == 234 ? MAP_LARGE_GLYPHS : MAP_MINI_GLYPHS; }

// The map's glyph code of a character (0 for a blank or one without glyph).
int MAP_glyph_code(char c);

// Tests only: the traffic alert's latch (0 or 1), and setting it.
int  MAP_test_tcas_latch();
void MAP_test_set_tcas_latch(int v);
