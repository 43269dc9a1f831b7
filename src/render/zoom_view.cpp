// zoom_view.cpp -- the view predicates: inside or outside, the view kind, the
// cockpit model and panel image of the view, whether it looks exactly ahead.
// Runs: main thread, any number of times a frame; answers follow the fields,
// nothing is kept or written.
// Reads: ren (view_type_act, wpn_to_track, view_bmp_avail, the view offsets
// and cockpit angles), mnw (top_win, xy_scale_coc), veh[0]'s cockpit models,
// zoom.Pact_lookdown, skyc.cockpit_lites_on_priv; the cockpit object's test.

#include <cmath>

#include "core/hl_types.h"
#include "models/pln_plot.h"
#include "render/skycons.h"
#include "render/zoom.h"

namespace {

// The view codes the View menu, the keys and the joystick buttons send.
constexpr int VIEW_FWD        = 1500;  // forward cockpit view, the start view
constexpr int VIEW_TURN_FIRST = 1505;  // 45 degrees left, first of the turned cockpit views
constexpr int VIEW_TURN_LAST  = 1513;  // 45 degrees right and 30 up, the last

// Panel image of each turned view 1505 .. 1513 (index 0 forward, 1 right-front,
// 2 right, 3 right-back, 4 back, 5 left-back, 6 left, 7 left-front): the left
// turns take the left images, 1512 and 1513 (turned and raised) the front
// quarter images of their side.
constexpr int TURNED_VIEW_IMAGE[VIEW_TURN_LAST - VIEW_TURN_FIRST + 1] = {
    7,  // 1505  45 left
    1,  // 1506  45 right
    6,  // 1507  90 left
    2,  // 1508  90 right
    5,  // 1509 135 left
    3,  // 1510 135 right
    4,  // 1511 back
    7,  // 1512  45 left, 30 up
    1,  // 1513  45 right, 30 up
};

constexpr int PANEL_IMAGE_FWD     = 0;
constexpr int PANEL_IMAGE_FWD_LIT = 8;

// Below this, in degrees or as a ratio, an offset or turn counts as none.
// Compared in double: a float holding the value nearest 0.01 is below it.
constexpr double LOOKS_AHEAD_TOL = 0.01;

bool beyond_tol(float v) { return std::fabs((double)v) > LOOKS_AHEAD_TOL; }

}  // namespace

int view_is_internal() {
  const int v = ren.view_type_act;
  if (v == 1521) return 1;
  const bool outside = v == 1516 || v == 1517 || v == 1519 || v == 1520 || v == 1522 || v == 1523 || v == 1541;
  return !outside && ren.wpn_to_track < 0 && mnw.top_win == 0;
}

// 1521 is in the outside list here, though view_is_internal counts it inside.
bool view_is_external() {
  const int  v      = ren.view_type_act;
  const bool listed = v == 1516 || v == 1517 || v == 1519 || v == 1520 || v == 1521 || v == 1522 || v == 1523 ||
                      v == 1541;
  return listed || ren.wpn_to_track >= 0 || mnw.top_win != 0;
}

int view_type() {
  if (ren.view_type_act == VIEW_FWD) return 0;  // also with a weapon tracked or a screen up
  return view_is_internal() ? 1 : 2;
}

// The forward view has no exception here: with a weapon tracked or a screen
// up it is not an inside view and takes the outside model.
int cockpit_M() { return view_is_internal() ? veh[0].cockpit_M_inn : veh[0].cockpit_M_out; }

// Above scale 1 the panel on screen is larger than the 1024 x 768 texture
// it would be copied into.
int can_do_3d_read() { return mnw.xy_scale_coc > 1.0f ? 0 : 1; }

int view_is_perfectly_forward_cockpit() {
  if (ren.view_type_act != VIEW_FWD) return 0;
  // A look-down in progress counts as ahead: the view placement adds it to
  // cockpit_the, which the test below would otherwise reject.
  if (beyond_tol(zoom.Pact_lookdown)) return 1;
  if (beyond_tol(ren.off_lat_deg) || beyond_tol(ren.off_vrt_deg) || beyond_tol(ren.off_lat_rat) ||
      beyond_tol(ren.off_vrt_rat) || beyond_tol(ren.cockpit_psi) || beyond_tol(ren.cockpit_the))
    return 0;
  return 1;
}

int return_cockpit_array() {
  const int  v   = ren.view_type_act;
  const bool lit = skyc.cockpit_lites_on_priv != 0 && ren.view_bmp_avail[PANEL_IMAGE_FWD_LIT] != 0;
  const int  fwd = lit ? PANEL_IMAGE_FWD_LIT : PANEL_IMAGE_FWD;
  if (v == VIEW_FWD) return fwd;
  if (v < VIEW_TURN_FIRST || v > VIEW_TURN_LAST) return PANEL_IMAGE_FWD;
  const int own = TURNED_VIEW_IMAGE[v - VIEW_TURN_FIRST];
  // The cockpit object shows the panel texture in any direction: a turned
  // view without an image of its own shows the forward one. Drawn flat, a
  // turned view keeps its index even when that image was not loaded.
  if (!ren.view_bmp_avail[own] && plot_OBJ7_cock()) return fwd;
  return own;
}
