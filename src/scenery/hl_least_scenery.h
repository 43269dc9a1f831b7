// hl_least_scenery.h -- what the shell and the aircraft files call of the scenery loader, in
// its least form until the scenery and object loaders land.
// Runs: main thread.
#pragma once

#include <string>

// Called every frame with the user's position (degrees); moves or re-centres
// the loaded region when the aircraft nears its edge.
void check_for_shift(double lat, double lon);
// Reloads the scenery region around the aircraft and rebuilds the airport
// and beacon menus (menus 7 .. 13 and 20 .. 1219).
void load_region(int reload);

// Index of the object file hard_path (relative to the program's folder) in the table of loaded
// objects, loading it unless already loaded (force_load reloads); max_res loads its textures at
// full resolution. -1 when it cannot be read. Until the object loader lands no object is read:
// -1 always, unless a test has installed an answer.
int build_obs(const std::string& hard_path, int max_res, int force_load);

// Tests only: answers build_obs in place of the loader; null removes it.
using BuildObsHook = int (*)(const std::string& hard_path, int max_res, int force_load);
void build_obs_set_test_hook(BuildObsHook hook);
