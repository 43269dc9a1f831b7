// hl_least_aircraft.h -- what the shell calls of the aircraft files, in its
// least form until the aircraft model lands.
// Runs: main thread.
#pragma once

// Loads the design of aircraft 'slot' from veh[slot].path (the default
// aircraft when empty); 'from_peer' 1 for an aircraft a network peer named.
void load_plane(int slot, int from_peer);

// Control-lever setters of the user's aircraft (engine 0 .. 7), each held to
// its lever's range: throttle 0 .. throt_max_FWD (throt_max_REV in reverse),
// propeller rpm between RSC_mingreen_PROP and RSC_redline_PROP, mixture
// 0 .. 1, blade pitch as asked.
void set_thro(int engine, float ratio);
void set_prop(int engine, float rpm);
void set_mixt(int engine, float ratio);
void set_ptch(int engine, float degrees);
// Non-zero when that engine has a helicopter engine control unit.
int eng_has_helo_fadec(int aircraft, int engine);
