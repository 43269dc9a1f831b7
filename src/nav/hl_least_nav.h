// hl_least_nav.h -- what the shell calls of the navigation data and the map
// screens, in their least form until they land.
// Runs: main thread.
#pragma once

#include <string>

// Draws and runs the map screens 16, 18 and 23 for one frame.
void manage_map();
// With 1, carries out the selected entry of the open air-traffic-control menu.
void plot_atc_options(int pick);
// Starts a controller phrase with a call sign (ours 1: the user's).
void start_command_string(std::string* out, int ours);
// Copies the user aircraft's heading, elevation, speed and power into the
// custom placement settings.
void set_placement_specs();
