// hl_inline.h -- the presence tests of an aircraft's parts: engines, thrust
// points and landing gear.
// Runs: main thread. Reads veh, flt; writes nothing. An index outside its
// range is a fatal alert (source "hl_inline").
#pragma once

// Engine e (0 to 7) of aircraft p exists: not separated (failure 416 + e)
// and e < num_engines.
int has_this_engn(int p, int e);

// Thrust point e (0 to 7) of aircraft p, by 'type':
// 5 any thrust point: e < num_thrustpoints;
// 6 a propeller or rotor disc: below num_engines an engine that turns one
//   (kinds 0, 1, 2, 3, 8) or a tip rocket (7), beyond it e < num_thrustpoints.
// Both are false for a separated engine, and for a disc tilted 90 degrees or
// more when the design hides propellers there. Any other type is fatal.
int has_this_thru(int p, int e, int type);

// Wing slot w (0 to 55) of aircraft p exists: not failed (failure 544 + w)
// and its part is present.
int has_this_wing(int p, int w);

// Gear g (0 to 9) of aircraft p exists: its gear_type is not 0.
int has_this_gear(int p, int g);
