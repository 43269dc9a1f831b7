// hl_least_sim.cpp -- the least simulation the shell can start and run
// frames on: nothing moves and no flight is placed, but the sound scene
// runs. Replaced when the simulation step lands.
// Runs: main thread. Writes soun (through the sound scene).

#include "sim/hl_least_sim.h"

#include "core/hl_types.h"
#include "devices/sound.h"

void WORLD_math_all_cases() {
  // Sound: the aircraft's sounds while flying, silence on a screen or in a
  // pause.
  if (mnw.sound_on && !mnw.paused && !mnw.top_win)
    soun.SOUND_maintain();
  else
    soun.SOUND_stop();
}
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
