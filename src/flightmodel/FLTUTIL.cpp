// FLTUTIL.cpp -- the tip-rocket predicate, the bus supply and the clamped
// interpolation.
// Runs: main thread. Reads veh, flt[0], stg.

#include "flightmodel/FLTUTIL.h"

#include "core/hl_types.h"

int en_is_tip(int p, int e) { return veh[p].engn[e].engn_type == 7; }

constexpr int FAIL_ELECTRICS_1 = 372;
constexpr int FAIL_ELECTRICS_2 = 373;

float tot_volt_avail(int bus) {
  const flt_struct& f = flt[0];
  const int         n = veh[0].num_engines < 1 ? 1 : veh[0].num_engines > 8 ? 8 : veh[0].num_engines;
  float             v = 0.0f;
  for (int i = 0; i < n; i++) {
    const int t = veh[0].engn[i].engn_type;
    if (stg.battery)
      v += f.engn[i].bat_volt;
    else if (stg.generator[i] && (t == 2 || t == 4 || t == 5 || t == 8))
      v += f.engn[i].N1 / 15.0f;
  }
  const bool fail1 = f.fail_stat[FAIL_ELECTRICS_1] == FAIL_STAT_FAILED;
  const bool fail2 = f.fail_stat[FAIL_ELECTRICS_2] == FAIL_STAT_FAILED;
  if ((bus == 0 && fail1) || (bus == 1 && fail1 && fail2)) v = 0.0f;
  return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

float interp(float x1, float y1, float x2, float y2, float x) {
  if (x1 == x2) return (float)((y1 + y2) * 0.5);
  const float y  = y1 + (x - x1) * (y2 - y1) / (x2 - x1);
  const float lo = y1 < y2 ? y1 : y2;
  const float hi = y1 < y2 ? y2 : y1;
  if (y < lo) return lo;
  if (y > hi) return hi;
  return y;
}
