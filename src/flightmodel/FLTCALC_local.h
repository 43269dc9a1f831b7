// FLTCALC_local.h -- what the flight model's files share among themselves:
// the number format of the flight-model dump.
// Runs: main thread.
#pragma once

#include <iomanip>
#include <ostream>

// One number of the dump in fixed notation, width w (0: none), d decimals.
inline void fm_num(std::ostream& o, float v, int w, int d) {
  o << std::fixed << std::setprecision(d);
  if (w > 0) o << std::setw(w);
  o << v;
}
