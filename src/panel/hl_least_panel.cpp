// hl_least_panel.cpp -- the least panel controls: the gear handle toggles,
// every other control does nothing. Replaced when the panel lands.
// Runs: main thread. Writes flt[0].gear_handle.

#include "panel/hl_least_panel.h"

#include "core/hl_types.h"
#include "panel/p_update.h"
#include "render/hl_least_render.h"

void update_dashbool(int type, int) {
  if (type == 13) flt[0].gear_handle = !flt[0].gear_handle;
}
void update_trims(int, int) {}
void init_tapes_specs() {}
int  HITS_in_region(int) { return 0; }
void update_rocket(int, int, float) {}
void APP_update_panel() { LEAST_trace("APP_update_panel"); }
int  plot_Tolv3D_cock() { return 0; }
