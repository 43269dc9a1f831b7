// hl_least_models.h -- what the shell calls of the aircraft and object
// drawing, in its least form until it lands.
// Runs: main thread.
#pragma once

// The calls of the aircraft drawing that have landed, for the callers of
// this header.
#include "models/pln_plot.h"

// Builds the built-in display lists and reserves the names of the airport
// lists (ren.DL_apt_*), once at start-up with the context current.
void build_DLs();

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

// Puts weapon i of aircraft p back on its station (traffic and network
// aircraft). The least form does nothing.
void attach_weapon(int p, int i);
// Exhaust smoke, contrails, ground spray, JATO smoke and water-dump spray of
// aircraft p this frame. The least form emits nothing.
void aircraft_puffs(int p);
// The local airports: which of the region's airports is closest to the
// user's aircraft (flt[0]'s latitude and longitude, in plain degrees, never
// an airport of type 16, 17 or 20). With full 1 (and whenever the region has
// moved) all local airports are swept at once and the closest is committed:
// msc.loc_apt_wrl, apt_id_str_NOW, lcl_rwy_ram 0, the traffic's airport,
// runway 0 and direction by the lowest wind layer, the box around its runway
// strips and a cleared bucket_code. With 0 one step of 11 airports; the
// commit comes at the end of a sweep, and only when the closest airport
// changed. This stand-in keeps every scn.apt_is_vis flag at 1 (no camera
// test).
void find_apt_lcl(int full);
