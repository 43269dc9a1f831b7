// systems.h -- the user aircraft's systems that advance once a frame in the
// in-flight world step: icing; transponder reply light and fuel tanks; engine
// power shares, hydraulics, rotor transmission and vacuum; cabin
// pressurisation, APU and stall warning; annunciators and master lights;
// airframe limits, launch aids, automatic views and the frame-rate guard;
// the crash judgement.
// Runs: main thread, once a frame while flying (not paused, not replaying).
// Reads veh[0], flt[0], con, atm, mnw, nav, net. Writes stg (transponder
// light, ram-air turbine, cabin, APU, annunciators, limit latches, launch
// flags), flt[0] (ice, fuel, hydraulics, transmission, vacuum, stall
// warning, failures), atm.vis_frmult and msc.crash_damp_timeout.
#pragma once

// Once a second (mnw.puff1, else nothing): ice on the probes, vane,
// propellers, inlets, windscreen and airframe against their heat switches,
// and carburettor ice of the carburetted engines. No amount becomes NaN.
void update_icing();

// Reply light (flickers as if interrogated; ends an ident), fuel dumping,
// tank limits, pumped transfer and the fuel total.
void update_transponder_and_fuel();
// Power share of each engine, then the two hydraulic systems, the rotor
// transmission and the two vacuum systems.
void update_hydraulics_and_vacuum();
// Cabin altitude towards the controller's target, APU spool, stall flag.
void update_cabin_apu_and_stall();

// The 19 annunciator codes, the autopilot-disconnect horn and the master
// lights; does nothing while the annunciators come from the network.
void update_annunciators();
// In order: automatic views, wire release, waiting launches, limit latches
// and their damage, the frame-rate guard and its one warning of the run.
void update_limits_and_launch();
// Crash of the user's aircraft: tells the plug-ins, then damps the motion
// or (stg.reset_on_crash) plays the crash, waits 3 s, explains and starts
// the flight again.
void judge_crash();

// The fuel tanks the three-entry tank records hold: veh[0].num_tanks held
// to 0 .. 3 (a file or plug-in may leave any count there). Every reader of
// the tank arrays counts by it.
int SYS_tank_count();

// Engine e's power share (0 to about 1) as of the last
// update_hydraulics_and_vacuum; 0 outside 0..7.
float engine_power_share(int e);

// Tests: power shares back to 0.
void SIM_test_reset_systems();
// Tests: the statics of the annunciators (autopilot engaged last frame),
// the limits (next automatic view change, slow seconds, warning shown) back
// to a first call. WORLD_test_reset calls it too.
void SIM_test_reset_limits();
