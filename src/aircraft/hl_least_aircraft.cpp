// hl_least_aircraft.cpp -- the least aircraft loader: the slot keeps the
// cleared design it has; the lever setters hold their ranges. Replaced
// when the aircraft model lands.
// Runs: main thread. Writes the levers of flt[0].engn.

#include "aircraft/hl_least_aircraft.h"

#include "core/hl_types.h"

void load_plane(int, int) {}

void set_thro(int e, float r) {
  if (e < 0 || e >= 8) return;
  const float hi = flt[0].engn[e].prop_mode == 3 ? veh[0].throt_max_REV : veh[0].throt_max_FWD;
  flt[0].engn[e].thro_ref = r < 0.0f ? 0.0f : (r > hi ? hi : r);
}
void set_prop(int e, float rpm) {
  if (e < 0 || e >= 8) return;
  const float lo = veh[0].RSC_mingreen_PROP, hi = veh[0].RSC_redline_PROP;
  flt[0].engn[e].prop_rsc = rpm < lo ? lo : (rpm > hi ? hi : rpm);
}
void set_mixt(int e, float r) {
  if (e < 0 || e >= 8) return;
  flt[0].engn[e].mixt = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}
void set_ptch(int e, float deg) {
  if (e < 0 || e >= 8) return;
  flt[0].engn[e].pitch_deg_ref = deg;
}
int eng_has_helo_fadec(int, int) { return 0; }
