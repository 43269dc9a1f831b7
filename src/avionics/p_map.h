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
// A label from absolute panel point (x, y), 4 pixels a glyph, into the
// caller's open quad batch; 'style' the glyph column of the EFIS atlas.
void HS_plot_str(float x, float y, const char* text, float style);

// The map's glyph code of a character (0 for a blank or one without glyph).
int MAP_glyph_code(char c);

// Tests only: the traffic alert's latch (0 or 1), and setting it.
int  MAP_test_tcas_latch();
void MAP_test_set_tcas_latch(int v);
