// hl_least_sim.cpp -- the least simulation the shell can start and run
// frames on: nothing moves and no flight is placed. Replaced when the
// simulation step lands.
// Runs: main thread. Writes nothing.

#include "sim/hl_least_sim.h"

void WORLD_math_all_cases() {}
void WORLD_math_in_flight() {}
void PLANE_math_in_flight(int) {}
void update_with_net(int) {}
void init_flt_0(int, int) {}
void get_random_plane(int) {}
void init_flt_p_other_ai(int) {}
void logbook_read() {}
void logbook_write() {}
void zero_path() {}
void snap_save(snap_struct*, int) {}
void snap_recall(const snap_struct&, const snap_struct&, float) {}
