// hl_least_flightmodel.cpp -- least forms of flight-model services.
// Runs: main thread. Reads and writes nothing.

#include "flightmodel/hl_least_flightmodel.h"

void integ_weapons(int) {}
