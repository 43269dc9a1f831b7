// hl_least_nav.h -- what the shell calls of the navigation data and the map
// screens, in their least form until they land (the air traffic control's
// calls are declared in their home, DO_ATC.h).
// Runs: main thread.
#pragma once

#include <string>

// Draws and runs the map screens 16, 18 and 23 for one frame.
void manage_map();
// Copies the user aircraft's heading, elevation, speed and power into the
// custom placement settings.
void set_placement_specs();
