// sim_reset.h -- the simulation's run-long state back to a fresh process's:
// at shut-down, so that a start again in the process flies as the first
// start does, and between tests.
// Runs: main thread, outside the frame.
#pragma once

// Tests: how many times init_flt_0 ran since the last reset, and the reset
// (also of the autopilot's filtered state and the cockpit sounds' statics).
int  SIM_test_restart_count();
void SIM_test_reset_least();

// The simulation's own state of one run (the world step's send and download
// times, the limits' slow seconds and warning, the radios' legs, the
// autopilot's filters, the cockpit sounds' chatter, Morse and marker times,
// the instruments' reference values, the electrical shares, the traffic's
// change times, the replay's clock, the restart count, and the flight
// model's: the sub-steps' predictors, the engines' failure timers, the
// gears' friction memory, the wind's gusts and the turbulence field's
// travel) back as a fresh process has it. The shut-down calls it: a start again in the process
// flies as the first start does, not on from the last run's times.
void SIM_forget_run();
