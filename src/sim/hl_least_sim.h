// hl_least_sim.h -- what the shell calls of the simulation step, the flight
// start and the logbook, in its least form until the simulation lands.
// Runs: main thread. Reads and writes nothing yet, but for the position a
// snapshot restores.
#pragma once

#include "sim/init_flt.h"

// Per-frame world work on every screen (flight loops, sound, controllers,
// weather, replay snapshots, data output).
void WORLD_math_all_cases();
// Per-frame world step while flying, not paused and not replaying.
void WORLD_math_in_flight();
// One step of aircraft 'slot' while flying and not paused.
void PLANE_math_in_flight(int slot);
// The controller axes on the user's aircraft (slot 0): each axis function
// assigned this frame sets its control, lever or trim.
void update_with_fullsim1(int slot);
// Dead-reckons network aircraft 'slot' while a settings screen is up.
void update_with_net(int slot);
// Reads the pilot's logbook.
void logbook_read();
// Writes the pilot's logbook.
void logbook_write();
struct snap_struct;
// Stores the user's aircraft state in 'snap'.
void snap_save(snap_struct* snap, int flag);
// Sets the aircraft that snapshot a names (its slot byte) to the blend of a
// and b, ratio 0 giving a; nothing unless both snapshots are in use. The
// least form restores the position: latitude, longitude and elevation, and
// from them the local position.
void snap_recall(const snap_struct& a, const snap_struct& b, float ratio);
