// 0_plot_utils.h -- drawing helpers of the world: windshield effects,
// instrument lighting colours, the flight path, rain and the person.
// Runs: main thread, with the window's context current.
#pragma once

// In inside views, over the finished 3-D world, in window pixels: hail
// damage marks (a new one, with the impact sound 46, about 'hail_rat' times
// a second above 0.5 and 100 kt; at most 50, cleared on a flight's first
// frame), the sun's glare on the scratched windshield (ren.glare_rat above
// 0.01), a sheet of ice at alpha min(1, sqrt(window_ice)) and the yaw string
// of the flat forward panel. 'hail_rat' and 'window_ice' are ratios 0 to 1.
void OGL_windshield_effects(float hail_rat, float window_ice);

// Tests only: the marks stored so far, one mark's (x, y, half edge, turn),
// and a fresh start (no marks, the ice repeat not yet taken).
int   OGL_windshield_marks();
void  OGL_windshield_mark(int i, float out[4]);
void  OGL_windshield_reset();
float OGL_windshield_ice_dt();

// Fills palette entry 43, the colour instruments draw in, for a group of
// instruments by how it is lit: 0 ordinary panel instruments (the scene
// light per channel, never below ren.ins_brt), 1 self-lit glass displays
// (ren.ins_brt grey), 2 the head-up display (ren.hud_brt grey). The entry
// keeps its value until the next call. Another type is a fatal alert and
// leaves the entry as it was.
void set_lit_ins(int col_type);

// The recorded flight path as a 3-D line, while ren.show_path is set. The
// least form draws nothing.
void plot_flight_path_3d();
// Rain or snow streaks around the viewer. The least form draws nothing.
void OGL_rain();
// A person standing at (x, y, z) of the current frame, facing psi degrees,
// in animation phase 'phase'. The least form draws nothing.
void OGL_person(float x, float y, float z, float psi, int phase);
