// FLTUTIL.cpp -- the tip-rocket predicate, the bus supply, the clamped
// interpolation, the repeatable random ratio and the axis turns.
// Runs: main thread. Reads veh, flt[0], stg, randrat.

#include "flightmodel/FLTUTIL.h"

#include "core/hl_types.h"

int en_is_tip(int p, int e) { return veh[p].engn[e].engn_type == ENGN_TIP_ROCKET; }

constexpr int FAIL_ELECTRICS_1 = 372;
constexpr int FAIL_ELECTRICS_2 = 373;

float tot_volt_avail(int bus) {
  const flt_struct& f = flt[0];
  int               n = veh[0].num_engines < 1 ? 1 : veh[0].num_engines > 8 ? 8 : veh[0].num_engines;
  // Before an aircraft loads (the screens, the start) its engine records do
  // not exist yet: no engine, no supply.
  if (n > (int)veh[0].engn.size()) n = (int)veh[0].engn.size();
  if (n > (int)f.engn.size()) n = (int)f.engn.size();
  float v = 0.0f;
  for (int i = 0; i < n; i++) {
    const int t = veh[0].engn[i].engn_type;
    if (stg.battery)
      v += f.engn[i].bat_volt;
    else if (stg.generator[i] && (ENGN_is_turboprop(t) || ENGN_is_jet(t)))
      v += f.engn[i].N1 / 15.0f;
  }
  const bool fail1 = FAIL_is_failed(f, FAIL_ELECTRICS_1);
  const bool fail2 = FAIL_is_failed(f, FAIL_ELECTRICS_2);
  if ((bus == 0 && fail1) || (bus == 1 && fail1 && fail2)) v = 0.0f;
  return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

float flt_seedrand(float lo, float hi, int seed) {
  int i = seed % RANDRAT_COUNT;
  if (i < 0) i += RANDRAT_COUNT;  // the remainder of a negative seed is negative
  return lo + (hi - lo) * randrat[i];
}

void wrl_to_any(float x, float y, float z, float* ox, float* oy, float* oz, float spsi, float cpsi, float sthe,
                float cthe, float sphi, float cphi) {
  const float t1 = z * spsi + x * cpsi;
  const float t2 = z * cpsi - x * spsi;
  const float t3 = t2 * sthe + y * cthe;
  *ox            = t1 * cphi - t3 * sphi;
  *oy            = t1 * sphi + t3 * cphi;
  *oz            = t2 * cthe - y * sthe;
}

void any_to_wrl(float x, float y, float z, float* ox, float* oy, float* oz, float spsi, float cpsi, float sthe,
                float cthe, float sphi, float cphi) {
  const float u1 = y * sphi + x * cphi;
  const float u2 = y * cphi - x * sphi;
  const float u3 = u2 * sthe + z * cthe;
  *ox            = u1 * cpsi - u3 * spsi;
  *oy            = u2 * cthe - z * sthe;
  *oz            = u1 * spsi + u3 * cpsi;
}

void inc_v(float* vx, float* vy, float* vz, float x, float y, float z) {
  const float P = flt[0].Prad, Q = flt[0].Qrad, R = flt[0].Rrad;
  *vx += R * z - P * y;
  *vy += P * x + Q * z;
  *vz += -Q * y - R * x;
}
