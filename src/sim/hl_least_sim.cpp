// hl_least_sim.cpp -- the least simulation the shell can start and run
// frames on: nothing moves and no flight is placed, but the sound scene
// runs and a snapshot restores a position. Replaced when the simulation
// step lands.
// Runs: main thread. Writes soun (through the sound scene), and flt (the
// position snap_recall restores).

#include "sim/hl_least_sim.h"

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "sim/integ_acf.h"
#include "sim/integ_wrl.h"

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

void snap_recall(const snap_struct& a, const snap_struct& b, float ratio) {
  if (!a.byt_dat[SNAP_BYT_VALID] || !b.byt_dat[SNAP_BYT_VALID]) return;
  const int slot = a.byt_dat[SNAP_BYT_SLOT];
  if (slot < 0 || slot >= FLT_SLOT_COUNT) return;
  flt_struct& f = flt[slot];
  f.dob_lat     = a.lat_lon_ele[0] + (b.lat_lon_ele[0] - a.lat_lon_ele[0]) * ratio;
  f.dob_lon     = a.lat_lon_ele[1] + (b.lat_lon_ele[1] - a.lat_lon_ele[1]) * ratio;
  f.dob_ele     = a.lat_lon_ele[2] + (b.lat_lon_ele[2] - a.lat_lon_ele[2]) * ratio;
  xdob_xyz_with_latlonel(&f.dob_x, &f.dob_y, &f.dob_z, f.dob_lat, f.dob_lon, f.dob_ele);
}
