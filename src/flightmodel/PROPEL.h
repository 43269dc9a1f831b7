// PROPEL.h -- propulsion of the user's aircraft: the engine power, thrust and
// fuel model with its temperatures, pressures, oil and electrical load; jet
// and rocket thrust; the drive train from the engines' clutches to the
// propellers, rotors and lift fans; the blade-element propeller and rotor
// model with the rotor disc's cyclic control and flapping; manoeuvring
// rockets, take-off rockets, puffers and the generators' charge.
// Runs: main thread, inside the flight-model sub-step (aircraft 0 only).
// Reads: veh[0], flt[0], con, mnw, stg, net, randrat, wind.
// Writes: flt[0] (engines, blade stations, propulsive totals, L, M, N, fuel,
// failures of a blade strike), stg (clutch, take-off rockets), prs, the
// flight-model dump cyc while mnw.cyc_out is set.
//
// Axes as in FLTCALC.h: x right, y up, z aft; forward thrust points along -z.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// [SECTION] State shared by all engines
// ---------------------------------------------------------------------------
// What the failures of fuel flow and of the compressor keep between calls;
// zero at start-up and again after each run's shut-down. Only changes while
// such a failure is active.
struct propel_state_struct {
  float   ff_tog_time;   // next redraw of the fuel-flow failure, mnw.totl_time s
  int32_t ff_flow_gone;  // the fuel-flow failure has cut the supply until then
  float   jet_tog_time;  // next redraw of the compressor stall, s
  float   jet_flow_rat;  // core-thrust factor of the compressor stall, 0 to 1
};
extern propel_state_struct prs;

// ---------------------------------------------------------------------------
// [SECTION] Engine power, thrust and fuel
// ---------------------------------------------------------------------------
// One engine's state for one sub-step: fuel supply from a drop tank or the
// selected tank (burn_fuel non-zero: the tank loses one second of flow when
// the one-second pulse is on), burning, density ratio, manifold pressure,
// combustion, temperatures, spools and shaft torque, fuel flow, fuel and oil
// pressure, oil state and the load on the engine's battery.
void init_engine_specs(int en, int burn_fuel);

// Boost added to the ambient density ratio: what is needed to hold sea-level
// density, at least the ram boost, at most what the charger gives; fading
// out below a density ratio of 0.1.
float turbo_now(float ramair_boost, float max_boost_pas);

// Fuel flow of engine en in kg/s for a power (propeller kinds, W: the
// engine's own present power enters) or thrust (other kinds, N).
float fuelburn_kgpersec(float pow_thr, int en);

// ---------------------------------------------------------------------------
// [SECTION] Jets and rockets
// ---------------------------------------------------------------------------
// Thrust, afterburner, wash and pressure ratio of jet engine en from its N1,
// along its vectoring angles, into the propulsive totals and L, M, N.
void do_a_jet(int en);

// Thrust (N) of rocket engine en from throttle and local density; 0 while
// not burning.
float get_rocket_thrust(int en);

// Step 7 of the sub-step: every engine, its jet or rocket thrust, then all
// propellers and rotors, manoeuvring rockets, take-off rockets and puffers.
// iter 0 is the first sub-step of the frame (fuel burns then only).
void propulsive_forces(int iter);

// Step 8 of the sub-step: the generators charge the batteries in proportion
// to the load; bat_volt of every engine integrated, held within 0..0.85.
void electrical_balance();

// ---------------------------------------------------------------------------
// [SECTION] Drive train
// ---------------------------------------------------------------------------
// Lift fans from the jets' N1, clutches, a common shaft or separate shafts,
// rotor brake, pre-rotation, propeller speeds and their torque reaction; then
// the blade-element model of every disc. Runs one sub-step behind the blade
// forces (it uses the drag torque the discs left last time).
void do_all_props();

// Torque (N m, engine side) engine en passes through its clutch to a shaft
// turning at rsc_prop_side rad/s, transmission loss deducted; integrates the
// engine's own speed and may move stg.clutch_rat[en]. A zero inertia leaves
// the engine speed unchanged.
float get_clutch_TRQ(int en, float rsc_prop_side);

// ---------------------------------------------------------------------------
// [SECTION] Propellers and rotors
// ---------------------------------------------------------------------------
// Blade-element model of disc en (0 to 7): airflow at the hub, ground effect,
// dirty air, settling with power, four azimuth stations per radial element,
// tip rockets, blade strike, wash per ring and for the disc, moments
// (gyroscopic, or the steered disc's cyclic, flapping, mast bumping, hinge
// offset, hub forces), coning, efficiency and swirl.
void do_a_prop(int en);

// New wash speed increase: a lag of 1 s from dv_old toward thrust /
// (area rho |v_axial + dv_old|), the speed at least 1 m/s and rho at least
// 0.001. An area of 0 keeps no wash: the old value decays.
float get_dv_total(float dv_old, float thrust, float area, float v_axial);
