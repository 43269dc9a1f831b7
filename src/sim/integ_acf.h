// integ_acf.h -- one frame of an aircraft slot: the control step of the
// user's aircraft, the two half-step integration, the position in latitude,
// longitude and elevation, the network broadcast, lights and propeller
// discs; and the power predicates many subsystems ask.
// Runs: main thread, inside the frame (the shell calls PLANE_math_in_flight
// for every aircraft, last slot first). Reads and writes flt, veh, mnw,
// stg, nav, msc, env, con; sends "SNAP" packets to configured peers.
#pragma once

// One frame of aircraft slot p (0 the user's, 1 to 9 traffic or network).
void PLANE_math_in_flight(int p);

// The control step of the user's aircraft: controller axes (or, while the
// computer flies, its own targets and restarts), the yoke limits, then the
// autopilot. p other than 0 is fatal.
void update_with_fullsim1(int p);

// Two half-steps of the flight model for the user's aircraft, with the air
// data, flight path and attitude derived from each; then distance flown,
// lines, ground-proximity states and weapons. p other than 0 is fatal.
void update_with_fullsim2(int p);

// Power of the user's aircraft: bus 0 or 1 supplied (above 0.1); the same
// with the avionics switch on; supplied and an inverter on and not failed.
int esys_working(int bus);
int avio_working(int bus);
int ac_working(int bus);

// Tests only: the two change times of the computer-flies mode back to 0.
void SIM_test_reset_ai_times();
