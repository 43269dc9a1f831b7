// hl_least_flightmodel.cpp -- least forms of flight-model services the
// frame calls before their own issue lands.
// Runs: main thread. Reads and writes nothing; the frame's tests hear the
// drawing stand-ins through LEAST_trace.

#include "flightmodel/WPN.h"
#include "render/hl_least_render.h"

void integ_weapons(int) {}
void plot_explosions() { LEAST_trace("plot_explosions"); }
