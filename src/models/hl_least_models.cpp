// hl_least_models.cpp -- the least model start-up: no built-in display list
// or aircraft model is built. Replaced when the aircraft and object drawing lands.
// Runs: main thread. Writes nothing.

#include "models/hl_least_models.h"

void build_DLs() {}
int  plot_OBJ7_cock() { return 0; }
void load_plane_geo(int, int, int, int) {}
