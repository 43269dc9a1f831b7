// systems.h -- the user aircraft's systems that advance once a frame in the
// in-flight world step: transponder reply light and fuel tanks; engine power
// shares, hydraulics, rotor transmission and vacuum; cabin pressurisation,
// APU and stall warning.
// Runs: main thread, once a frame while flying (not paused, not replaying).
// Reads veh[0], flt[0], con, mnw. Writes stg (transponder light, ram-air
// turbine, cabin, APU) and flt[0] (fuel, hydraulics, transmission, vacuum,
// stall warning).
#pragma once

// Reply light (flickers as if interrogated; ends an ident), fuel dumping,
// tank limits, pumped transfer and the fuel total.
void update_transponder_and_fuel();
// Power share of each engine, then the two hydraulic systems, the rotor
// transmission and the two vacuum systems.
void update_hydraulics_and_vacuum();
// Cabin altitude towards the controller's target, APU spool, stall flag.
void update_cabin_apu_and_stall();

// Engine e's power share (0 to about 1) as of the last
// update_hydraulics_and_vacuum; 0 outside 0..7.
float engine_power_share(int e);

// Tests: power shares back to 0.
void SIM_test_reset_systems();
