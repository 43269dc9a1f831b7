// OLD_least.h -- the legacy panel's drawers that are not built yet: each draws nothing and
// answers no mouse. The legacy pass calls them with the instrument context set, as it will call
// the built ones.
// Runs: main thread, inside the legacy panel pass.
#pragma once

void OLD_update_econs(int unit, float travel);
void OLD_update_flaps();
void OLD_update_trims(int command, int hold);
void OLD_update_timer();
void OLD_update_EFIS_mode();
void OLD_update_EFIS_map();
void OLD_update_HITS(int unit);
void OLD_update_EFIS_element();
void OLD_update_ECAM_display();
void OLD_update_ECAM_mode();
void OLD_update_mini_eng(int engine);
// Fuel gauges read and advance the pass's tank counter; until built, it stays.
void OLD_update_fuel(int* tank_counter);
void OLD_update_thermo();
void OLD_update_otto();
void OLD_update_planet();
