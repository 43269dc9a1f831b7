// FLTCALC_local.h -- what the flight model's files share among themselves:
// the number format and rules of the flight-model dump, the reference wing.
// Runs: main thread.
#pragma once

#include <cstdint>
#include <iomanip>
#include <ostream>

#include "flightmodel/hl_inline.h"

// One number of the dump in fixed notation, width w (0: none), d decimals.
inline void fm_num(std::ostream& o, float v, int w, int d) {
  o << std::fixed << std::setprecision(d);
  if (w > 0) o << std::setw(w);
  o << v;
}

// A rule of n bytes 0xA5 (the log's bullet), written without a temporary.
inline void fm_rule(std::ostream& o, int n) {
  for (int i = 0; i < n; i++) o.put('\xA5');
}

// Reference wing of the overall coefficients: wings and horizontal
// stabilisers among slots 8 to 39 (less than 45 degrees dihedral). n is how
// many; all 0 without any.
struct fm_ref_wing {
  int   n;
  float Sref;  // m^2, total area
  float Cref;  // m, mean chord
  float Bref;  // m, span
};
fm_ref_wing fm_reference_wing(uint64_t wings = wings_present(0));
