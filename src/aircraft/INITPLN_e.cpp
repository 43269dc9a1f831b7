// INITPLN_e.cpp -- the span-efficiency table and its lookup.
// Runs: at aircraft load (the finite-wing build-up), main thread. Reads only
// the constant table of INITPLN_e_gen.h.
//
// The table (tools/span_eff.txt, turned into INITPLN_e_gen.h by
// tools/gen_span_eff.py) gives the efficiency on a grid of aspect ratio,
// washout, sweep and taper. The lookup brackets each input on its axis and
// interpolates the sixteen surrounding values, taper first, then sweep,
// washout and aspect ratio, each step clamped to the values it joins.

#include "aircraft/INITPLN_e.h"

#include "aircraft/INITPLN_e_gen.h"
#include "flightmodel/FLTUTIL.h"
#include "core/hl_alert.h"

// The interval [i - 1, i] of an ascending axis of n points for 'x': the first
// one when x is at or below the second point (or NaN), the last one above
// the last point, else the one that ends at or just above x.
static int e_bracket(const float* axis, int n, float x) {
  int i2 = 1;
  while (x > axis[i2] && i2 < n - 1) i2++;
  return i2;
}

// Each bracketing index is checked against its axis; the bracketing above
// never leaves it, so this alert guards the table's shape, not the inputs.
static void e_check(int i, int n, int line) {
  if (i < 0 || i >= n) __MACIBM_alert(0, "Out of bounds e-search!", "", "", "", ALERT_FATAL, "INITPLN", line);
}

float ret_e(float aspec, float washo, float sweep, float taper) {
  const int a2 = e_bracket(e_aspec, E_ASPEC, aspec), a1 = a2 - 1;
  const int w2 = e_bracket(e_washo, E_WASHO, washo), w1 = w2 - 1;
  const int s2 = e_bracket(e_sweep, E_SWEEP, sweep), s1 = s2 - 1;
  const int t2 = e_bracket(e_taper, E_TAPER, taper), t1 = t2 - 1;
  e_check(a1, E_ASPEC, 739);
  e_check(a2, E_ASPEC, 740);
  e_check(w1, E_WASHO, 741);
  e_check(w2, E_WASHO, 742);
  e_check(s1, E_SWEEP, 743);
  e_check(s2, E_SWEEP, 744);
  e_check(t1, E_TAPER, 745);
  e_check(t2, E_TAPER, 746);

  const int ai[2] = {a1, a2}, wi[2] = {w1, w2}, si[2] = {s1, s2};

  // Taper: eight pairs, one per corner of the other three axes.
  float by_taper[2][2][2];
  for (int a = 0; a < 2; a++)
    for (int w = 0; w < 2; w++)
      for (int s = 0; s < 2; s++) {
        const float* row  = e_table[ai[a]][wi[w]][si[s]];
        by_taper[a][w][s] = interp(e_taper[t1], row[t1], e_taper[t2], row[t2], taper);
      }
  // Sweep: four pairs.
  float by_sweep[2][2];
  for (int a = 0; a < 2; a++)
    for (int w = 0; w < 2; w++)
      by_sweep[a][w] = interp(e_sweep[s1], by_taper[a][w][0], e_sweep[s2], by_taper[a][w][1], sweep);
  // Washout: two pairs; aspect ratio: one.
  float by_washo[2];
  for (int a = 0; a < 2; a++) by_washo[a] = interp(e_washo[w1], by_sweep[a][0], e_washo[w2], by_sweep[a][1], washo);
  return interp(e_aspec[a1], by_washo[0], e_aspec[a2], by_washo[1], aspec);
}
