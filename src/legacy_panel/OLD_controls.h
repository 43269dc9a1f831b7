// OLD_controls.h -- the older panel generation's levers, flaps and trims,
// its small engine, fuel and temperature read-outs, its timer heads and its
// autopilot panel: what they share and what the tests reach.
// Runs: main thread, inside the legacy panel pass, once per slot and frame,
// with mnw.win_x, mnw.win_y at the slot centre and the instrument context
// set. The drawers themselves are declared with the pass's others
// (OLD_drawers.h): OLD_update_econs, OLD_update_flaps, OLD_update_trims
// (OLD_levers.cpp), OLD_update_mini_eng, OLD_update_fuel, OLD_update_thermo
// (OLD_engine_readouts.cpp), OLD_update_timer (OLD_timer.cpp) and
// OLD_update_otto (OLD_otto.cpp).
// Files: OLD_levers.cpp, OLD_engine_readouts.cpp, OLD_timer.cpp, OLD_otto.cpp.
#pragma once

// A value mapped linearly from v0 .. v1 onto p0 .. p1 and held inside
// p0 .. p1; the mean of p0 and p1 when v0 equals v1. A value that is not a
// number gives p0.
float OLD_map_clamped(float v, float v0, float v1, float p0, float p1);

// The trim wheels' turning (elevator, rotor, rudder, aileron): phase 0 to 3,
// the phase change of a frame, the time the turn lasts until.
struct OLD_trim_wheel {
  float phase_rot, del_rot, time_rot;
};
// Wheel 0 elevator (158), 1 rotor (161), 2 rudder (159), 3 aileron (160).
OLD_trim_wheel& OLD_trim_wheel_state(int wheel);

// The digital thermometer's unit, shared by every one on the panel: 0
// degrees F, 1 degrees C.
int& OLD_thermo_metric_units();

// The timer heads' display, shared by every head: 0 the timer, 1 the time
// of day.
int& OLD_timer_mode();
// The head's text for the display 'mode' as it stands now, into 'out' (at
// least 16 bytes).
void OLD_timer_text(int mode, char* out, int size);

// Tests: every kept state back to its start (wheels still, unit F, timer
// display).
void OLD_controls_test_reset();

// x brought into lo .. hi by whole steps of hi - lo, at once: added while
// below lo (the result in [lo, hi)), taken off while above hi (in
// (lo, hi]); lo and hi themselves stay. A value that is not finite gives lo.
float OLD_wrap(float x, float lo, float hi);
