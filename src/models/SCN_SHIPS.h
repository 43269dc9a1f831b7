// SCN_SHIPS.h -- the ships and the sea structures: their movement and the
// radio aids they carry, and their models, built into display lists at
// start-up.
// Runs: main thread, with the context current. The least forms
// (hl_least_models.cpp) compile empty models and move no ship.
#pragma once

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

// Each model into the display list being compiled, with its own texture
// binds, colours and state switches.
void build_a_carr();
void build_a_frig();
void build_a_opla();
void build_a_orig();
