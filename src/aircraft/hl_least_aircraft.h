// hl_least_aircraft.h -- what the shell calls of the aircraft files, in its
// least form until the aircraft model lands.
// Runs: main thread.
#pragma once

// Loads the design of aircraft 'slot' from veh[slot].path (the default
// aircraft when empty); 'from_peer' 1 for an aircraft a network peer named.
void load_plane(int slot, int from_peer);
