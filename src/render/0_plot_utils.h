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

// The recorded flight path (pat's ring) in the current 3-D view: the line,
// with drop lines (ren.show_path 2, 6) or a curtain to sea level (3, 7), and
// tubes around the stretches inside pat.evnt's spans. On a screen
// (mnw.top_win set) the line and curtain whatever ren.show_path holds. Walks
// the ring from its oldest entry. Draws nothing, and leaves the state alone,
// for ren.show_path 0 or 4 in flight.
void plot_flight_path_3d();
// Rain or snow points around the viewer. Sets its own projection and
// model-view (near 4 cm, far 40 m); the caller sets its own again.
void OGL_rain();
// A person 1.9 m tall standing at (x, y, z) of the current frame, facing psi
// degrees (0 along -z, 90 along +x), waving the right arm with a time shift
// of 2 s per unit of 'phase'. Binds texture slot 315 on unit 0; the caller
// sets colour and state.
void OGL_person(float x, float y, float z, float psi, float phase);
// The right arm's angle from straight up, degrees, at this running time.
float OGL_person_wave(float phase);

// Tests only: the rain's drift (m, x y z), set or read; every particle of
// the cloud put at one place (the cloud counts as drawn); the cloud's 2000
// points, x y z each.
void RAIN_test_drift(float out[3]);
void RAIN_test_set_drift(float x, float y, float z);
void         RAIN_test_fill(float x, float y, float z);
const float* RAIN_test_cloud();
