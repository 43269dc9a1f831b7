// pln_build_geo.cpp -- wing and blade geometry from the planform: the chord
// ratio of the control surfaces.
// Runs: main thread, at model build and in the flight model's sub-steps.
// Reads veh.

#include "models/pln_build_geo.h"

#include "core/hl_types.h"

// The wing chord at span position x (elements from the root): linear from
// Croot at 0 to Ctip at els; the mean of the two for a wing of no elements.
static float wing_chord(const veh_wing_struct& w, float x) {
  if (w.els == 0) return (w.Croot + w.Ctip) * 0.5f;
  return w.Croot + (w.Ctip - w.Croot) * x / (float)w.els;
}

float control_crat(int p, int en, float el, int control) {
  const veh_struct&      v = veh[p];
  const veh_wing_struct& w = v.wing[en];
  float elR = 0.0f, elT = 0.0f, cratR = 0.0f, cratT = 0.0f;
  switch (control) {
    case 1:  elR = w.ail1_elR; elT = w.ail1_elT; cratR = v.ail1_cratR; cratT = v.ail1_cratT; break;
    case 2:  elR = w.ail2_elR; elT = w.ail2_elT; cratR = v.ail2_cratR; cratT = v.ail2_cratT; break;
    case 3:  elR = w.spo1_elR; elT = w.spo1_elT; cratR = v.spo1_cratR; cratT = v.spo1_cratT; break;
    case 4:  elR = w.spo2_elR; elT = w.spo2_elT; cratR = v.spo2_cratR; cratT = v.spo2_cratT; break;
    case 5:  elR = w.yawb_elR; elT = w.yawb_elT; cratR = v.yawb_cratR; cratT = v.yawb_cratT; break;
    case 6:  elR = w.elv1_elR; elT = w.elv1_elT; cratR = v.elv1_cratR; cratT = v.elv1_cratT; break;
    case 7:  elR = w.rud1_elR; elT = w.rud1_elT; cratR = v.rud1_cratR; cratT = v.rud1_cratT; break;
    case 8:  elR = w.rud2_elR; elT = w.rud2_elT; cratR = v.rud2_cratR; cratT = v.rud2_cratT; break;
    case 9:  elR = w.fla1_elR; elT = w.fla1_elT; cratR = v.fla1_cratR; cratT = v.fla1_cratT; break;
    case 10: elR = w.fla2_elR; elT = w.fla2_elT; cratR = v.fla2_cratR; cratT = v.fla2_cratT; break;
    case 12: elR = w.sbrk_elR; elT = w.sbrk_elT; cratR = v.sbrk_cratR; cratT = v.sbrk_cratT; break;
    case 24: elR = w.elv2_elR; elT = w.elv2_elT; cratR = v.elv2_cratR; cratT = v.elv2_cratT; break;
    default: return 0.0f;
  }
  const float cR = wing_chord(w, elR) * cratR;
  const float cT = wing_chord(w, elT) * cratT;
  const float c  = elR == elT ? (cR + cT) * 0.5f : cR + (cT - cR) * (el - elR) / (elT - elR);
  const float chord = wing_chord(w, el);
  if (chord == 0.0f) return 0.0f;  // no wing there to take a share of
  return c / chord;
}
