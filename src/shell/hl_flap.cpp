// hl_flap.cpp -- the flap and slat handle (update_flap_slat_rqst_with_hand)
// and the engine and wing queries it and the function keys use.
// Runs: main thread; per frame for each aircraft, and from keys and the
// flap pump.
// Reads: veh[p] (detent tables, flap and slat equipment, wings), flt[p]
// (airspeed, angles of attack, failures), mnw.prd_FM, veh[0].flap_pumps.
// Writes: flt[p].handle_rat_req, handle_rat_act, slat_rat, fla1_rat, fla2_rat.

#include "shell/hl_flap.h"

#include <cmath>

#include "core/hl_types.h"
#include "flightmodel/hl_inline.h"
#include "core/hl_alert.h"

static constexpr int FAIL_FLAPS      = 340;
static constexpr int FAIL_SLATS      = 353;
static constexpr int STALL_WING_LO   = 8;    // the lifting surfaces that sense the stall
static constexpr int STALL_WING_HI   = 39;


static float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A deployment ratio of one per-detent table at handle position 'a' (in
// detents): the interpolated deflection as a share of the table's travel.
static float table_ratio(const float* table, int d, int i0, int i1, float w0, float w1) {
  const float t = w0 * table[i0] + w1 * table[i1];
  if (table[d] == table[0]) return 0.5f;
  return clamp((t - table[0]) / (table[d] - table[0]), 0.0f, 1.0f);
}

void update_flap_slat_rqst_with_hand(int p, int step, int pump) {
  const veh_struct& v = veh[p];
  flt_struct&       f = flt[p];
  // The tables hold ten entries: more detents than that cannot be indexed.
  const int d = v.flap_detents < 0 ? 0 : (v.flap_detents > VEH_DETENTS - 1 ? VEH_DETENTS - 1 : v.flap_detents);

  // 1. The stall signal: a lifting surface near its stall angle.
  int s = 0;
  if (f.ind_v_kts[0] > 0.25f * v.Vs_kts) {
    for (int i = STALL_WING_LO; i <= STALL_WING_HI; i++) {
      if (!has_this_wing(p, i)) continue;
      if (fabsf(v.wing[i].dihednow) < 45.0f && f.wing[i].alpha_el[0][0] > v.wing[i].alpha_max - 5.0f) s = 1;
    }
  }

  // 2. The request snaps to a detent, moved one up or down when asked. A
  //    design without detents has nothing to snap to.
  if (!v.flaps_with_gear_EQ && !v.flaps_with_vec_EQ && d > 0) {
    int n = (int)lroundf(d * f.handle_rat_req);
    if (step == -1) n--;
    if (step == 1) n++;
    n                = n < 0 ? 0 : (n > d ? d : n);
    f.handle_rat_req = clamp((float)n / d, 0.0f, 1.0f);
  }

  // 3. Flaps that deploy at the stall.
  if (v.flap_EQ && v.flap_with_stall_EQ) f.handle_rat_req = (float)s;

  // 4. The handle travels, by time or by one pump stroke.
  if (step == 0) {
    const float t = v.flap_deftime > 0.01f ? v.flap_deftime : 0.01f;
    float rate    = FAIL_is_failed(flt[p], FAIL_FLAPS) ? 0.0f : mnw.prd_FM / t;
    // A design without a pump count gets the whole travel in one stroke.
    if (pump) rate = veh[0].flap_pumps > 0.0f ? 1.0f / veh[0].flap_pumps : 1.0f;
    const float diff = f.handle_rat_req - f.handle_rat_act;
    const float move = rate < fabsf(diff) ? rate : fabsf(diff);
    if (move > 0.0f) f.handle_rat_act += diff > 0.0f ? move : -move;
  }

  // 5. The handle's place between two detents.
  const float a  = d * f.handle_rat_act;
  const int   i0 = (int)clamp((float)(int)a, 0.0f, (float)d);
  const int   i1 = (int)clamp((float)(int)(a + 1.0f), 0.0f, (float)d);
  float       w0 = 0.5f, w1 = 0.5f;
  if (i0 != i1) {
    w1 = clamp((a - i0) / (float)(i1 - i0), 0.0f, 1.0f);
    w0 = clamp(1.0f - w1, 0.0f, 1.0f);
  }

  // 6. The ratios; failed slats stay where they are.
  f.fla1_rat = table_ratio(v.fla1_dn, d, i0, i1, w0, w1);
  f.fla2_rat = table_ratio(v.fla2_dn, d, i0, i1, w0, w1);
  if (!FAIL_is_failed(flt[p], FAIL_SLATS)) f.slat_rat = table_ratio(v.slat_dn, d, i0, i1, w0, w1);

  // 7. Slats that deploy at the stall.
  if (v.slat_EQ && v.slat_with_stall_EQ && !FAIL_is_failed(flt[p], FAIL_SLATS) && (float)s > f.slat_rat)
    f.slat_rat = (float)s;
}
