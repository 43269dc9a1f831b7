// hl_least_scenery.h -- what the shell calls of the scenery region cycle, in
// its least form until the scenery loader lands.
// Runs: main thread.
#pragma once

// Called every frame with the user's position (degrees); moves or re-centres
// the loaded region when the aircraft nears its edge.
void check_for_shift(double lat, double lon);
// Reloads the scenery region around the aircraft and rebuilds the airport
// and beacon menus (menus 7 .. 13 and 20 .. 1219).
void load_region(int reload);
