// hl_least_scenery.cpp -- the least region check: no scenery is loaded, so
// there is nothing to shift. Replaced when the scenery loader lands.
// Runs: main thread. Writes nothing.

#include "scenery/hl_least_scenery.h"

void check_for_shift(double, double) {}
void load_region(int) {}
