// hl_least_flightmodel.cpp -- least forms of flight-model services the
// frame calls before their own issue lands.
// Runs: main thread. Reads and writes nothing.

#include "flightmodel/WPN.h"

void integ_weapons(int) {}
