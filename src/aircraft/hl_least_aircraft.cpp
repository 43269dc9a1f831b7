// hl_least_aircraft.cpp -- the least aircraft load sequence: the slot keeps the cleared design it
// has, and no older aircraft file is read. Replaced when the load sequence and the older-file
// reader land.
// Runs: main thread.

#include "aircraft/hl_least_aircraft.h"

void load_plane(int, int) {}

int OLD_IO_acf(const char*, int) { return 0; }

// Weak: the build-up's definition takes its place when it is linked.
__attribute__((weak)) void get_MI_S_body(int, int, int, float x, float y, float z, float*, float*, float*,
                                         float* x_aero, float* y_aero, float* z_aero, float*, float*, float*,
                                         float*) {
  *x_aero = x;
  *y_aero = y;
  *z_aero = z;
}
