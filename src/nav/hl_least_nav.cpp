// hl_least_nav.cpp -- the least map screen: the map shows nothing. Replaced when the navigation data and
// maps land. A controller phrase starts empty and the placement settings
// stay as they are.
// Runs: main thread. Writes nothing.

#include "nav/hl_least_nav.h"

#include "nav/DO_ATC.h"

void manage_map() {}
void plot_atc_options(int) {}
void start_command_string(std::string* out, int) { out->clear(); }
void set_placement_specs() {}
