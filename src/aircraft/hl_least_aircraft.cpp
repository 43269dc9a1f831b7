// hl_least_aircraft.cpp -- the least aircraft load sequence: the slot keeps the cleared design it
// has, and no older aircraft file is read. Replaced when the load sequence and the older-file
// reader land.
// Runs: main thread.

#include "aircraft/hl_least_aircraft.h"

void load_plane(int, int) {}

int OLD_IO_acf(const char*, int) { return 0; }
