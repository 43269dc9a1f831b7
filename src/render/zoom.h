// zoom.h -- view placement: the zoom, look-down, circling and map views, and
// the commands that change them.
// Runs: main thread. update_per_frame once per projection; poke_view and
// poke_zoom on a menu command, a key or a map button. Reads and writes the
// global records ren, mnw and this class's instance zoom (zoom.cpp).
#pragma once

#include <cstdint>

class zoom_class {
public:
  float Preq_zoom     = 1.0f;    // zoom factor asked for
  float Pact_zoom     = 1.0f;    // zoom factor of the current view
  float Preq_lookdown = 0.0f;    // look-down asked for
  float Pact_lookdown = 0.0f;    // look-down in use
  float Pcirc_dist    = 4.0f;    // distance of the circling view
  float Pcirc_psi_rad = 0.765f;  // heading of the circling view, radians
  float Pcirc_the_rad = 0.765f;  // pitch of the circling view, radians
  float Pmap3_zoom    = 1.0f;    // zoom of the 3-D world map
  float Pmap3_psi_rad = 0.765f;  // heading of the 3-D world map view, radians
  float Pmap3_the_rad = 0.765f;  // pitch of the 3-D world map view, radians
  float Pmap_zoom     = 1.5f;    // map magnification; larger shows less
  float Pmap_osx_mtr  = 0.0f;    // 2-D map centre x in the local frame, metres
  float Pmap_osz_mtr  = 0.0f;    // 2-D map centre z in the local frame, metres
  float Pscroll_pix   = 0.0f;    // vertical scroll of the panel, canvas units
  float Pspot_x       = 0.0f;    // m, local position of the spot view (moved with the region)
  float Pspot_y       = 0.0f;
  float Pspot_z       = 0.0f;
  // Scroll stops of each cockpit image 0 to 8, panel pixels; the aircraft
  // load fills them from the panel images' heights.
  float   Pscroll_DN[9]  = {};   // lowest stop (0)
  float   Pscroll_CTR[9] = {};   // centred, default stop
  float   Pscroll_UP[9]  = {};   // highest stop: the part of the panel below the screen
  int32_t Pscroll_mode   = 0;    // stop in use: 0 up, 1 centre, 2 down; the aircraft load sets 1
  // Pixel box of the map drawing; the map windows write and read it.
  float Pmap_x1_pix = 0.0f, Pmap_y1_pix = 0.0f, Pmap_x2_pix = 0.0f, Pmap_y2_pix = 0.0f;
  float Pmap_xc_pix = 0.0f, Pmap_yc_pix = 0.0f, Pmap_dx_pix = 0.0f, Pmap_dy_pix = 0.0f;
  float Pspot_vx = 0.0f;  // m/s, velocity of the moving-spot view
  float Pspot_vy = 0.0f;
  float Pspot_vz = 0.0f;

  // The centred scroll stop of cockpit image 0 to 8 (not checked: callers
  // pass return_cockpit_array()).
  float scroll_CTR(int image) const { return Pscroll_CTR[image]; }

  // Places the viewer for the current view, once per projection: writes
  // ren.view_xyz, viewer_x/y/z/psi/the, view_ele_msl, view_ele_agl,
  // final_phi, final_the, final_psi with their sines and cosines, the
  // cockpit look angles, wpn_to_track, and the frustum edges mnw.x1_rat,
  // y1_rat, x2_rat, y2_rat; moves the zoom, look-down and panel scroll one
  // frame towards their requests. Allocates nothing.
  void update_per_frame();

  // View command: 1501 steps the look-down (0, -5, -10, -15, 0); 1500,
  // 1505 .. 1526, 1541 and 1542 (a toggle with 1500) select that view, with
  // zoom 1 and mouse and joystick look off, and prepare the spot of the
  // runway, fly-by and moving-spot views. Any other code only clears the
  // look-down.
  void poke_view(int view);
  // Applies a view-adjusting key code to the current screen or view: the
  // arrows 31488, 31744, 32256, 32000 and zoom 31745, 31746 (steps of one),
  // the same as 50001, 50003, 50000, 50002, 50004, 50005 (steps of ten),
  // the free camera's letters in view 1542. Pans and zooms the maps, moves
  // the spot and orbit views, scrolls the panel, changes the zoom factor.
  void poke_zoom(int code);
  // The zoom factor of the current view, Pact_zoom.
  float act_zoom() const { return Pact_zoom; }
  // The panel's vertical scroll, Pscroll_pix.
  float scroll_pix() const { return Pscroll_pix; }
};

// The field of view in degrees the frame uses: ren.FOV when a frustum can
// have it (between 0 and 180), else 45 with one log line. The preference
// file stores ren.FOV unchecked and plug-ins write it.
float zoom_usable_fov();

// True for the free camera's letters, a, d, w, s, r and f in either case
// (by the low byte of 'code'): in view 1542 they move the viewer.
bool zoom_is_free_camera_key(int code);

// At the shut-down: the view placement goes with the run. The class's
// requests and the six smoothed values below go back to their values at
// start-up, so that a start again in this process places its camera as a
// first start does (an orbit view starts close, not where the last run
// left it).
void zoom_forget_run();

// Tests only: the six smoothed values of the view placement (camera
// distance, orbit heading and pitch, the three shake angles) back to 0 as at
// start-up, and their present values.
struct ZoomStatics {
  float circle_dist, freeview_psi_rad, freeview_the_rad, cv_psi, cv_the, cv_phi;
};
void        zoom_test_reset_statics();
ZoomStatics zoom_test_statics();
// Tests only: the six smoothed values set, so that a camera placed by a
// script stands where its requests put it without the frames of easing
// (which move only in drawn frames).
void        zoom_test_set_statics(const ZoomStatics& z);

// The view predicates of the current view (ren.view_type_act). They read the
// global records and change nothing.

// 1 in views seen from inside the cockpit: view 1521 always; any view but
// the outside ones (1516, 1517, 1519, 1520, 1522, 1523, 1541) while no
// weapon is tracked and no screen is up.
int view_is_internal();
// True in the outside views 1516, 1517, 1519 to 1523 and 1541 (1521 too,
// though it counts as inside), while a weapon is tracked or a screen is up.
bool view_is_external();
// The view kind: 0 in view 1500 (whatever else holds), 1 in the other
// inside views, 2 outside. Indexes the aircraft's per-kind switches.
int view_type();
// The user's aircraft's cockpit object model for the view (index into
// vec_mod): cockpit_M_inn in inside views, else cockpit_M_out; -1 none.
int cockpit_M();
// 1 when the panel on screen can be copied one to one into the cockpit's
// panel texture: cockpit scale mnw.xy_scale_coc at most 1.
int can_do_3d_read();
// 1 in view 1500 while a look-down is in progress or while every view
// offset and cockpit turn lies within 0.01 of zero; 0 otherwise.
int view_is_perfectly_forward_cockpit();
// The panel image (0 to 8) of the view: 1500 the forward image 0, or the lit
// one 8 while the cockpit lights are on and it was loaded; 1505 to 1513
// their own images 7, 1, 6, 2, 5, 3, 4, 7, 1; others 0. A turned view whose
// image was not loaded shows the forward one when the cockpit object is drawn.
int return_cockpit_array();
