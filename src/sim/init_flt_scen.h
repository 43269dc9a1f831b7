// init_flt_scen.h -- the scenario starts (commands 4200 and up) of the
// flight start, called by init_flt_0 at its steps, in this order.
// Runs: main thread.
#pragma once

#include "sim/init_flt.h"

// Step 3: the orbiter (4806 to 4809) into slot 0, or, without a network
// peer, the second aircraft of 4206 and 4500 to 4503 into slot 1; each with
// its informing alert first.
void scen_load_aircraft(int command);
// Step 5 (4200 to 4203): the runway of the command's surface nearest the
// user's position, committed to msc.loc_apt_wrl and msc.lcl_rwy_ram with the
// region shifted there; nothing changes when none matches.
void scen_nearest_surface_runway(int command);
// Step 6 (4500 to 4503, no peer): the second aircraft in the air over the
// user's position before the start.
void scen_place_second_aircraft(int command);
// Step 10: the user's aircraft placed for its scenario. False (after the
// scenario's alert) when there is nothing to start at: the caller then
// starts on the runway (608, 601). True for every other command.
bool scen_place(int command);
// Step 11.7: the tow plane of a glider tow (slot 1, tow mode) 55 m ahead of
// the user's aircraft as the runway start placed it.
void scen_place_tow_plane();
// Tests only: loads the scenario's aircraft in place of load_plane; null
// puts load_plane back.
void scen_test_set_loader(RandomPlaneLoader loader);
