// pln_plot.cpp -- drawing the aircraft: whether the cockpit object stands in
// for the flat panel.
// Runs: main thread, several times a frame (the frame, the panel pass, the
// view's panel image, the window background).
// Reads: ren.view_type_act, veh[0]'s cockpit switches, the view predicates.

#include "models/pln_plot.h"

#include "core/hl_types.h"
#include "render/zoom.h"

int plot_OBJ7_cock() {
  // The down view and the forward views without a panel never show it.
  const int v = ren.view_type_act;
  if (v == 1514 || v == 1525 || v == 1526 || v == 1542) return 0;
  if (cockpit_M() == -1) return 0;
  // Above scale 1 the panel cannot be copied one to one into its texture.
  if (!can_do_3d_read()) return 0;
  if (veh[0].plot_OBJ7_cock[view_type()] == 0) return 0;
  if (veh[0].plot_OBJ7_cock_exact_fwd != 0) return 1;
  // Looking exactly ahead (or down at the panel) the flat panel is shown.
  return view_is_perfectly_forward_cockpit() == 0;
}
