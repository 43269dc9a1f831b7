// hl_least_models.cpp -- the least models: the aircraft's exhaust smoke and
// spray puffs draw nothing yet. Replaced when they land.
// Runs: main thread.

#include "models/SCN_PUFFS.h"

void aircraft_puffs(int) {}
