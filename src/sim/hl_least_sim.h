// hl_least_sim.h -- what the shell calls of the simulation step, the flight
// start and the logbook, in its least form until the simulation lands (the
// world and aircraft steps are declared in their homes, integ_wrl.h and
// integ_acf.h).
// Runs: main thread. Reads and writes nothing yet, but for the position a
// snapshot restores.
#pragma once

#include "sim/init_flt.h"
#include "sim/integ_wrl.h"

// The user's aircraft from the recorded snapshots (replay). Least: nothing.
void update_with_replay();
// Traffic aircraft p along its path. Least: nothing.
void update_with_AI(int p);
// Tests: how many times init_flt_0 ran since the last reset, and the reset
// (also of the autopilot's filtered state and the cockpit sounds' statics).
int  SIM_test_restart_count();
void SIM_test_reset_least();
struct snap_struct;
// Stores the user's aircraft state in 'snap'.
void snap_save(snap_struct* snap, int flag);
// Sets the aircraft that snapshot a names (its slot byte) to the blend of a
// and b, ratio 0 giving a; nothing unless both snapshots are in use. The
// least form restores the position: latitude, longitude and elevation, and
// from them the local position.
void snap_recall(const snap_struct& a, const snap_struct& b, float ratio);

