// FUNCT.cpp -- the engine-kind predicates and the range test.
// Runs: main thread. Reads veh.

#include "aircraft/FUNCT.h"

#include "core/hl_types.h"

int intrange(int value, int lo, int hi) { return lo <= value && value <= hi; }

int en_is_prop(int p, int e) {
  const int t = veh[p].engn[e].engn_type;
  return intrange(t, 0, 3) || t == 8;
}

int en_is_jet(int p, int e) { return intrange(veh[p].engn[e].engn_type, 4, 5); }
