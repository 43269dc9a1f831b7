// zoom.h -- view placement: the zoom, look-down, circling and map views.
// Runs: main thread. Placeholder: holds the fields that have values before
// the entry point; the view code fills the rest of the class.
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
  int32_t Pscroll_mode   = 0;    // 1 once the aircraft load has set the stops

  // The centred scroll stop of cockpit image 0 to 8 (not checked: callers
  // pass return_cockpit_array()).
  float scroll_CTR(int image) const { return Pscroll_CTR[image]; }

  // Places the viewer for the current view, once per projection: writes
  // ren.view_xyz, view_ele_msl, view_ele_agl, final_phi, final_the,
  // final_psi with their sines and cosines, and the frustum edges mnw.x1_rat,
  // y1_rat, x2_rat, y2_rat.
  void update_per_frame();

  // Switches to view 1500 .. 1542; mouse look and joystick look go off.
  void poke_view(int view);
  // Applies a view-adjusting key code to the current view (the arrows, the
  // shifted arrows 50000 .. 50003, 0x7C01, 0x7C02, 32000, 32256, 31745 and
  // 31746 zoom the maps, plain characters in view 1542).
  void poke_zoom(int code);
  // The zoom factor of the current view, Pact_zoom.
  float act_zoom() const { return Pact_zoom; }
  // The panel's vertical scroll, Pscroll_pix.
  float scroll_pix() const { return Pscroll_pix; }
};

// 1 in views seen from inside the cockpit: view 1521 always; any view but
// the outside ones (1516, 1517, 1519, 1520, 1522, 1523, 1541) while no
// weapon is tracked and no screen is up.
int view_is_internal();

// The cockpit image (0 to 8) the current view shows: the side and rear views
// 1505 to 1511 their own images 1 to 7 when the aircraft has them, every
// other view the forward image 0.
int return_cockpit_array();
