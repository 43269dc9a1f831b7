// hl_least_models.h -- what the shell calls of the aircraft and object
// drawing, in its least form until it lands.
// Runs: main thread.
#pragma once

// The calls of the aircraft drawing that have landed, for the callers of
// this header.
#include "models/pln_plot.h"

// The ship movement, once in each terrain pass of a drawn frame (paused and
// in replay too). Does nothing off Earth. On Earth it puts the six ship aids,
// records 0 to 5 of vec_nav, on their ships: all six in_reg 1; the carrier's
// localizer, glide slope and DME (0 to 2) at the carrier's aid point, the
// frigate's (3 to 5) at the frigate's; localizer courses the carrier's
// heading less 8 and the frigate's heading, glide slopes 4.00 degrees on
// them (400000 + course), DMEs 0. It relies on IO_nav having made those six
// records (with fewer records it does nothing) and touches nothing else of
// vec_nav or nav_hash. This stand-in
// moves no ship: the ships stand where env.boat_x/y/z and boat_psi (0 the
// carrier, 1 the frigate) put them.
void manage_ships();

// Exhaust smoke, contrails, ground spray, JATO smoke and water-dump spray of
// aircraft p this frame. The least form emits nothing.
void aircraft_puffs(int p);
