// zoom_view.cpp -- which views are seen from inside the cockpit.
// Runs: main thread. Reads ren.view_type_act, ren.wpn_to_track, mnw.top_win.

#include "core/hl_types.h"
#include "render/zoom.h"

int view_is_internal() {
  const int v = ren.view_type_act;
  if (v == 1521) return 1;
  const bool outside = v == 1516 || v == 1517 || v == 1519 || v == 1520 || v == 1522 || v == 1523 || v == 1541;
  return !outside && ren.wpn_to_track < 0 && mnw.top_win == 0;
}
