// INITPLN_local.h -- what the build-up's files (INITPLN, _wing, _mass) share: the report's number
// format, slot names, element counts and a clamp. Outsiders call INITPLN.h.
// Runs: at aircraft load, main thread. Reads: stl.text.  Writes: the report in cyc.
#pragma once

#include <iomanip>
#include <string>

#include "core/hl_types.h"

// Kept out of the program's other names; each file of the build-up takes them with
// "using namespace initpln".
namespace initpln {

// Every number of the report is fixed-point with a width and a number of decimals.
inline void put(float v, int width, int decimals) {
  cyc << std::fixed << std::setw(width) << std::setprecision(decimals) << v;
}

// The display name of wing, part or engine slot n (language text 1200 + n).
inline const std::string& slot_name(int n) { return stl.text[1200 + n]; }

// Elements in use of wing slot w, held to the record's ten.
inline int els_of(const veh_wing_struct& w) { return w.els < 0 ? 0 : (w.els > VEH_ELS ? VEH_ELS : w.els); }

inline float initpln_clampf(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

}  // namespace initpln
