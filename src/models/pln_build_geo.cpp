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

// Each control's extent on the wing and its chord ratios at the two ends.
struct crat_row {
  int   code;
  float veh_wing_struct::*elR;
  float veh_wing_struct::*elT;
  float veh_stored_struct::*cratR;
  float veh_stored_struct::*cratT;
};
static const crat_row crat_rows[] = {
    {1, &veh_wing_struct::ail1_elR, &veh_wing_struct::ail1_elT, &veh_stored_struct::ail1_cratR,
     &veh_stored_struct::ail1_cratT},
    {2, &veh_wing_struct::ail2_elR, &veh_wing_struct::ail2_elT, &veh_stored_struct::ail2_cratR,
     &veh_stored_struct::ail2_cratT},
    {3, &veh_wing_struct::spo1_elR, &veh_wing_struct::spo1_elT, &veh_stored_struct::spo1_cratR,
     &veh_stored_struct::spo1_cratT},
    {4, &veh_wing_struct::spo2_elR, &veh_wing_struct::spo2_elT, &veh_stored_struct::spo2_cratR,
     &veh_stored_struct::spo2_cratT},
    {5, &veh_wing_struct::yawb_elR, &veh_wing_struct::yawb_elT, &veh_stored_struct::yawb_cratR,
     &veh_stored_struct::yawb_cratT},
    {6, &veh_wing_struct::elv1_elR, &veh_wing_struct::elv1_elT, &veh_stored_struct::elv1_cratR,
     &veh_stored_struct::elv1_cratT},
    {7, &veh_wing_struct::rud1_elR, &veh_wing_struct::rud1_elT, &veh_stored_struct::rud1_cratR,
     &veh_stored_struct::rud1_cratT},
    {8, &veh_wing_struct::rud2_elR, &veh_wing_struct::rud2_elT, &veh_stored_struct::rud2_cratR,
     &veh_stored_struct::rud2_cratT},
    {9, &veh_wing_struct::fla1_elR, &veh_wing_struct::fla1_elT, &veh_stored_struct::fla1_cratR,
     &veh_stored_struct::fla1_cratT},
    {10, &veh_wing_struct::fla2_elR, &veh_wing_struct::fla2_elT, &veh_stored_struct::fla2_cratR,
     &veh_stored_struct::fla2_cratT},
    {12, &veh_wing_struct::sbrk_elR, &veh_wing_struct::sbrk_elT, &veh_stored_struct::sbrk_cratR,
     &veh_stored_struct::sbrk_cratT},
    {24, &veh_wing_struct::elv2_elR, &veh_wing_struct::elv2_elT, &veh_stored_struct::elv2_cratR,
     &veh_stored_struct::elv2_cratT},
};

float control_crat(int p, int en, float el, int control) {
  const veh_struct&      v   = veh[p];
  const veh_wing_struct& w   = v.wing[en];
  const crat_row*        row = nullptr;
  for (const crat_row& r : crat_rows)
    if (r.code == control) row = &r;
  if (!row) return 0.0f;
  const float elR = w.*row->elR, elT = w.*row->elT;
  const float cR    = wing_chord(w, elR) * (v.*row->cratR);
  const float cT    = wing_chord(w, elT) * (v.*row->cratT);
  const float c     = elR == elT ? (cR + cT) * 0.5f : cR + (cT - cR) * (el - elR) / (elT - elR);
  const float chord = wing_chord(w, el);
  if (chord == 0.0f) return 0.0f;  // no wing there to take a share of
  return c / chord;
}
