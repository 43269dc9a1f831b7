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

// The build-up's measure of one body (the build-up's own header declares it; until the build-up
// lands, the least form below measures nothing): body en of slot p, or the body of weapon en when
// is_wpn is non-zero, placed at (x, y, z). s_frn is raised to the largest section; s_sid, s_top,
// swet_tot and the three second moments are added to; x_aero, y_aero, z_aero become the centroid.
void get_MI_S_body(int p, int en, int is_wpn, float x, float y, float z, float* s_frn, float* s_sid,
                   float* s_top, float* x_aero, float* y_aero, float* z_aero, float* swet_tot,
                   float* Jxx_unitmass, float* Jyy_unitmass, float* Jzz_unitmass);
