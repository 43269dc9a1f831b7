// init_flt.h -- starting a flight of the user's aircraft and placing traffic.
// Runs: main thread.
#pragma once

// Starts or restarts the user's flight (slot 0). Command 608 starts at the
// current airport msc.loc_apt_wrl with placement 600 (its start location
// msc.lcl_rwy_ram), 601 (the end of runway msc.lcl_rwy_ram), 602 or 603 (3 or
// 10 nm out on its final); 1200 at the custom position of stg; the scenario
// starts (4200 and up, init_flt_scen.h) with nothing to start at fall back
// to (608, 601). Ends with plug-in event 4.
void init_flt_0(int command, int placement);
// Puts slot p into kinematic flight as traffic at (x, y, z) with the given
// attitude (degrees), speed V (m/s) and traffic mode.
void init_flt_p(int p, float the, float psi, float phi, float x, float y, float z, float V, int mode);
// Places traffic slot p at a random point, height, heading and speed around
// the user (SYS_rand draws).
void init_flt_p_other_ai(int p);
// Loads a random aircraft of the aircraft folder tree into 'row' and parks it
// far outside the region.
void get_random_plane(int row);
// Tests only: loads the chosen aircraft in place of load_plane; null puts
// load_plane back.
using RandomPlaneLoader = int (*)(int row, int is_net);
void get_random_plane_test_set_loader(RandomPlaneLoader loader);
// Tests only: how many flights init_flt_0 started since the reset.
int  init_flt_test_count();
void init_flt_test_reset_count();
// Empties the flight-path recorder pat (snapshots and lists).
void zero_path();
