// SCN_START.h -- the scene objects of the moment: the built-in display lists
// made at start-up, the local airports kept current, the 3-D scene pass
// after the terrain, the other aircraft of the terrain pass and the
// cockpit-scale pass seen from the pilot's seat.
// Runs: main thread; build_DLs once at start-up, find_apt_lcl at flight start
// and in each scene pass, the passes once per projection with the world's
// camera in xcam.
#pragma once

// [SECTION] Start-up
// Compiles the balloon, ship, sea-structure and vehicle lists and reserves
// the five airport list names of each local airport slot (shoulder,
// taxiways, runways, snow, signs), once, with the context current. Every
// ren.DL_* field holds a distinct name afterwards.
void build_DLs();
// The hot-air balloon in the current frame (balloon axes, y up, metres):
// envelope from the crown at 6.5 m to its last ring at -13.6 m, the basket
// from -17 to -15.8 m and the burner; what ren.DL_balloon holds. Culling is
// off for the lower envelope and the basket and on afterwards; no texture
// is bound.
void SCN_draw_balloon();

// [SECTION] Local airports
// Keeps scn.apt_is_vis (camera test, 0.75 runway lengths around each runway
// before the first taxiway piece), the closest airport (msc.loc_apt_wrl,
// apt_id_str_NOW, lcl_rwy_ram 0, the traffic's airport, runway 0 and
// direction by the lowest wind layer, the box around its strips, a cleared
// bucket_code) current. full 1, or a moved region: every local airport at
// once and the closest committed. full 0: one step of 11 airports; the
// commit comes at the end of a sweep, and only when the closest airport
// changed. Airports of type 16, 17 and 20 are never the closest. A runway
// whose geometry is not built (geo_ind past vec_rwy_geo, an empty strip)
// takes no part in the camera test or the box. No local airport
// (apt_lcl_max -1): only the sweep's own state changes.
void find_apt_lcl(int full);
// After a flight start's full sweep: that sweep tested the airports with the
// camera of before the start, so every usable local airport counts as in
// view for the first frame's terrain pass, and the next call of
// find_apt_lcl tests all of them again with that frame's camera before its
// own step.
void apt_lcl_in_view_until_next_step();

// [SECTION] The passes (declared with the aircraft drawing: APP_3D_scenery,
// plot_airplanes in pln_plot.h)
// The cockpit-scale pass of the inside views: the depth buffer cleared, a
// projection of near 0.1 m and far 200 m at the eye, then the user's
// aircraft from the pilot's seat, the cockpit object, the weapons and the
// turned panel quad, each when its view allows. Draws nothing when none
// applies. APP_3D_scenery runs it last.
void SCN_cockpit_pass();

// [SECTION] Tests only
// Puts the local-airport sweep back to its start (region corner unseen,
// first call to come) and unbinds the aircraft drawer below.
void SCN_test_reset_statics();
// While bound, the passes hand each aircraft they draw (slot, mode) to
// 'draw' in place of plot_plane_3D; null unbinds.
void SCN_test_bind_plane_drawer(void (*draw)(int p, int mode));
