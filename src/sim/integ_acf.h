// integ_acf.h -- the per-aircraft step. Until it lands the calls take their
// least form (hl_least_sim.cpp).
// Runs: main thread.
#pragma once

// One step of aircraft 'slot' while flying and not paused.
void PLANE_math_in_flight(int slot);
// The controller axes on the user's aircraft (slot 0): each axis function
// assigned this frame sets its control, lever or trim.
void update_with_fullsim1(int slot);
// Dead-reckons network aircraft 'slot' while a settings screen is up.
void update_with_net(int slot);
