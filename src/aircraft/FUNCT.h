// FUNCT.h -- the engine-kind predicates and the small range test that many
// subsystems share.
// Runs: anywhere on the main thread. Reads veh; writes nothing.
//
// Engine kinds (veh[p].engn[e].engn_type): 0 and 1 reciprocating, 2 and 8
// turboprop, 3 electric, 4 low-bypass jet, 5 high-bypass jet, 6 rocket,
// 7 rotor-tip rocket.
#pragma once

// 1 when lo <= value <= hi.
int intrange(int value, int lo, int hi);

// Engine e (0 to 7) of aircraft slot p (0 to 9), whose design is loaded:
int en_is_prop(int p, int e);  // kinds 0, 1, 2, 3, 8: it turns a propeller or rotor
int en_is_jet(int p, int e);   // kinds 4, 5
