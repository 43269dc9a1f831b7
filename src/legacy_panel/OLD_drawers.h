// OLD_drawers.h -- legacy panel drawers whose files have no header of their own: the economy
// gauges, flaps and trims, the timer, the small engine dials, fuel, temperatures and autopilot
// panel. The legacy pass calls them with the instrument context set.
// Runs: main thread, inside the legacy panel pass.
#pragma once

void OLD_update_econs(int unit, float travel);
void OLD_update_flaps();
void OLD_update_trims(int command, int hold);
void OLD_update_timer();
void OLD_update_mini_eng(int engine);
// Fuel gauges read and advance the pass's tank counter.
void OLD_update_fuel(int* tank_counter);
void OLD_update_thermo();
void OLD_update_otto();
