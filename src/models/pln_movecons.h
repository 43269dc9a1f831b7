// pln_movecons.h -- the positions of an aircraft's moving parts: control
// surfaces, flaps, wing sweep, dihedral and incidence, element incidence,
// stabiliser trim, landing gear, gear doors, speed-brake panels, thrust
// vectors and disc tilt, throttles, afterburners and blade pitch.
// Runs: main thread; once per frame per aircraft slot, and wherever an
// aircraft is placed or drawn. Reads veh[p], flt[p], mnw, net, stg,
// randrat, con. Writes flt[p] (deflections, ratios, per-wing, per-engine
// and per-gear positions), veh[p] (wing sweepnow/dihednow/incnow, gear
// dep_rat and leg geometry, door and panel angles) and cyc (the element
// incidence lines of a dumped cycle, slot 0 only).
#pragma once

// Writes this frame's moving-part positions of aircraft slot p (0 to 9).
// The sweep, vector, speed-brake and flap actuators move only while bus 0 of
// the user's aircraft has power. A slot outside 0 to 9 is fatal.
void update_def_angles(int p);

// Keeps only the outer half of a control input: -1..-0.5 becomes -1..0,
// -0.5..0.5 becomes 0, 0.5..1 becomes 0..1.
void breakout(float* x);
