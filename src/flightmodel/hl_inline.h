// hl_inline.h -- the presence tests of an aircraft's parts: engines, thrust
// points, wings, bodies, landing gear and weapons.
// Runs: main thread. Reads veh, flt; writes only the record of which weapon
// slots are held (wpn_slots_note). An index outside its range is a fatal
// alert (source "hl_inline").
#pragma once

#include <cstdint>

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

// Wing slot w (0 to 55) of aircraft p exists. Blade sets 0 to 7 go with
// their disc, has_this_thru(p, w, 6); the others are not failed (failure
// 544 + w for 8 to 39, 534 + w for the pylons 40 to 55) and their part is
// present (part_eq).
int has_this_wing(int p, int w);

// Bit w set for each wing slot w (8 to 55) of aircraft p for which
// has_this_wing is 1; bits 0 to 7 (the blade sets) are never set. For the
// sub-step, whose steps test every slot in turn: each part record lies a
// few kilobytes from the next.
uint64_t wings_present(int p);

// Body b (56 to 94) of aircraft p exists: its part is present, and for a
// nacelle 77 to 84 its engine has not separated (failure 339 + b).
int has_this_body(int p, int b);

// Bit b - 56 set for each body b (56 to 94) of aircraft p for which
// has_this_body is 1, as wings_present for the wing slots.
uint64_t bodies_present(int p);

// Part i of aircraft p exists, by the query its index names: 0 to 7 the
// propeller disc of that engine, 8 to 55 has_this_wing, 56 to 94
// has_this_body. Any other i is the fatal "Bad has_this_part search type!".
int has_this_part(int p, int i);

// Gear g (0 to 9) of aircraft p exists: its gear_type is not 0.
int has_this_gear(int p, int g);

// Weapon w of aircraft p can exist: w is an attachment's weapon (0 to 23)
// and its type is not 0. Any other w gives 0 without reading the record.
int wpn_can_exist(int p, int w);

// Which weapon slots of aircraft p (0 to 9) may hold a weapon: bit w (0 to
// 23) is set for every slot whose type is not 0, and maybe for others. The
// weapon records are a page each, so per-frame passes read only these slots.
// Until the first note every slot counts as held; p out of range gives 0.
uint32_t wpn_slots_held(int p);
// Recounts the held slots of aircraft p from veh[p].wpn. Called wherever a
// weapon's type is written: the weapon loader and the aircraft load.
void wpn_slots_note(int p);
