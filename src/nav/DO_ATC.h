// DO_ATC.h -- the simulated air traffic control. Until it lands the calls
// take their least form (hl_least_nav.cpp).
// Runs: main thread.
#pragma once

#include <string>

// With 1, carries out the selected entry of the open air-traffic-control menu.
void plot_atc_options(int pick);
// Starts a controller phrase with a call sign (ours 1: the user's).
void start_command_string(std::string* out, int ours);
