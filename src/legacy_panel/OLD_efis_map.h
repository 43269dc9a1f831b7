// OLD_efis_map.h -- the older panel generation's EFIS: the moving maps (219 to 224), the
// navigation display with its mode and range keys (225), the weather radar (226) and the HITS
// map page (227), with their symbols, labels, runway, traffic and alert; the map option buttons
// (218); and the EFIS elements (235 to 264).
// Files: OLD_efis_map.cpp (map, symbols, traffic, option buttons), OLD_efis_elements.cpp.
// Runs: main thread, inside the legacy panel pass (or the HITS display), once per slot and
// frame, with the instrument context set and mnw.win_x, mnw.win_y at the slot's centre.
// Reads: nav, flt, veh[0].gear, env, con, stg, atc.plan_rwy_dir, wind, clou, the region's local
// lists and vec_apt/vec_nav/vec_fix, mnw, msc.show_hotspots.
// Writes: nav.arg_mode, nav.map_range_sel, the six map switches of nav, mnw.cursor_type,
// psi_rotation, lat_ref, lon_ref, the traffic-alert latch, sound slot 71, the OpenGL state.
#pragma once

// [SECTION] Map
// One frame of the map of ins_type (219 to 227). Types 219 to 224 hand over to the HSI while
// nav.map_mode_is_HSI is set; without avionics power (or 219 to 224 with EFIS 2 failed), or
// with an ins_size that is not a positive number, nothing is drawn and no key is taken.
void OLD_update_EFIS_map();
// 1 when (x, y) lies in the display rectangle (x1, y1)-(x2, y2), edges inside, and, except on
// type 225, in the upward 90-degree sector from (0, y1); else 0.
int OLD_in_efis(float x1, float y1, float x2, float y2, float x, float y);

// The map's frame for the current ins_type, ins_size and nav (panel pixels from the slot
// centre): display rectangle, layout mode, reference point, radius, range, scale, rotation,
// symbol angle and text colour.
struct OldMapFrame {
  float L, B, R, T;  // display rectangle
  int   mode;        // layout 6 (maps), 7 "DP", 8 "EN", 9 "AR"
  float cx, cy;      // reference point: the aircraft
  float r;           // pixels that stand for the range
  float range_nm;
  float k;           // pixels per metre
  float rho;         // map rotation, degrees
  float sigma;       // own-aircraft symbol angle, degrees
  int   c_t;         // text colour: 45 on 225, else 44
};
// False for a type without a map (or an ins_size that is not a positive number).
bool OLD_map_frame(OldMapFrame* f);

// Map state kept between frames (the last map drawn): the turn of the map transform (degrees)
// and the centre of the loaded region (degrees).
extern float psi_rotation, lat_ref, lon_ref;
// Tests only: the traffic alert's latch (0 or 1), and setting it.
int  OLD_map_test_tcas_latch();
void OLD_map_test_set_tcas_latch(int v);

// [SECTION] Option buttons
// Type 218: six buttons (weather, traffic, airports, fixes, VORs, NDBs) 20 units apart from
// x -58; a click flips its switch (0 to 1, anything else to 0); a lit mark on each switch on.
void OLD_update_EFIS_mode();

// [SECTION] EFIS elements
// Types 235 to 264: blank without avionics power or with EFIS 1 failed; the primary elements
// handed to the flight instruments, the read-outs (250 to 264) drawn here; 238, 241, 242, 247
// to 249, 253 and 261 draw nothing.
void OLD_update_EFIS_element();
