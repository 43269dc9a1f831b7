// hl_least_aircraft.cpp -- the least aircraft loader: the slot keeps the
// cleared design it has. Replaced when the aircraft model lands.
// Runs: main thread. Writes nothing.

#include "aircraft/hl_least_aircraft.h"

void load_plane(int, int) {}
