// zoom.h -- view placement: the zoom, look-down, circling and map views.
// Runs: main thread. Placeholder: holds the fields that have values before
// the entry point; the view code fills the rest of the class.
#pragma once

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
};
