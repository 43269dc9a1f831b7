// hl_least_aircraft.h -- what the shell calls of the aircraft load sequence, in its least form
// until the load sequence lands.
// Runs: main thread.
#pragma once

// Loads the design of aircraft 'slot' from veh[slot].path (the default
// aircraft when empty); 'from_peer' 1 for an aircraft a network peer named.
void load_plane(int slot, int from_peer);

// Reads an older aircraft file (versions 700 and 740) at 'path' into slot p; 1 when one was
// read. Until that reader lands it reads nothing and returns 0.
int OLD_IO_acf(const char* path, int p);
