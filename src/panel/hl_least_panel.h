// hl_least_panel.h -- what the key commands call of the instrument panel, in
// its least form until the panel lands.
// Runs: main thread.
#pragma once

// Operates the cockpit control of an instrument type as if clicked: 13 the
// landing-gear handle, 63 jettison, 76 the engine clutch.
void update_dashbool(int instrument_type, int hit);
// One step of a trim wheel: 24 elevator +1, 26 elevator -1, 29 rudder -1,
// 31 rudder +1, 32 aileron -1, 34 aileron +1.
void update_trims(int code, int key_down);
// Reads the instrument specification files of the user's aircraft; once at
// the end of each load of slot 0. The least form reads none.
void init_tapes_specs();
// Fires the thruster of instrument type 'type' of aircraft p for 'time'
// seconds.
void update_rocket(int p, int type, float time);
// 1 when local airport 'local' lies in the area the last synthetic-vision
// picture covered (the airports of that picture are drawn only then). The
// least form answers 0: no synthetic-vision picture is drawn yet.
int HITS_in_region(int local);
