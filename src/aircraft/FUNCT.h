// FUNCT.h -- engine predicates, engine-control tests, bleed air and generator supply, the
// control-lever setters of the user's aircraft, and the runway label.
// Runs: anywhere on the main thread. Reads veh, flt, stg, mnw; the setters write flt[0].engn.
//
// Engine kinds (veh[p].engn[e].engn_type): the ENGN_ names and predicates in core/hl_types_veh.h.
// Propeller kinds (prop_type): 0 fixed pitch, every other kind adjustable.
#pragma once

#include <string>

// 1 when lo <= value <= hi.
int intrange(int value, int lo, int hi);

// [SECTION] Engine predicates
// Engine e (0 to 7) of aircraft slot p (0 to 9), whose design is loaded:
int en_is_recip(int p, int e);  // ENGN_is_piston
int en_is_prop(int p, int e);   // ENGN_turns_prop: it turns a propeller or rotor
int en_is_jet(int p, int e);    // ENGN_is_jet
int en_is_roc(int p, int e);    // ENGN_is_rocket

// Engine-control units. An engine is present when not separated (failure 416 + e) and
// e < num_engines; e outside 0 to 7 is the fatal "Bad has_this_engn search range!".
// Helicopter unit: the design has a FADEC switch, or a collective and no pre-rotation; and the
// engine is a present one that turns a rotor (ENGN_turns_prop) or is a tip rocket.
int eng_has_helo_fadec(int p, int e);
// Aeroplane unit: a present engine without the helicopter unit.
int eng_has_plane_fadec(int p, int e);
// The unit's switch (stg.fadec_on[e]) is on and its failure (456 + e) is not active.
int fadec_is_running(int p, int e);

// [SECTION] Supplies of the user's aircraft
// Bleed air by stg.bleed_air_mode: 0 never, 1 engine 0 turns, 2 engine 0 or 1, 3 engine 1,
// 4 the APU, 5 the APU or engine 0 or 1; other modes never. An engine turns above 10 % N1;
// the APU serves while running and not failed (363).
int bleed_air_avail();
// Generator output of engine en, 0 to 1: full from 20 % N1 (rockets always), 0 with the switch
// off or the generator failed (448 + en); 1 whatever the engine while the APU (an APU switch in
// the design, running, fuel in tank 0) powers every bus.
float gen_avail(int en);

// [SECTION] Lever setters of the user's aircraft
// Engine e outside 0 to 7 changes nothing, nor does a value that is not finite (NaN or
// infinite): the engine keeps its last finite request. Every value is held to the design's limits.
void set_thro(int e, float val);  // 0 to throt_max_FWD, or throt_max_REV in reverse (prop_mode 3)
void set_prop(int e, float val);  // RSC_mingreen_PROP to RSC_redline_PROP, rad/s
void set_mixt(int e, float val);  // 0 to 1
// Blade pitch request, held to the range of the propeller mode: feathered exactly
// feathered_pitch, normal min_pitch to max_pitch, beta 0, reverse -90 to min_pitch, other 0.
// Propeller kinds 1, 4 and 7 move there at most 45 degrees per second (one call per
// sub-step of mnw.prd_FM); the other kinds take it at once.
void set_ptch(int en, float val);
// One lever for throttle, beta and reverse of engine en, at flt_dat 0 to 1. With reverse thrust
// (rev_thrust_EQ): 0 to 0.2 reverse (full reverse at 0), 0.2 up to the forward start beta (idle),
// forward from 0.3 (0.25 without beta) to 1; without reverse thrust the whole lever is forward.
// apply non-zero moves the engine there (a flt_dat that is not finite moves nothing); the result is the lever position the engine's present
// state gives (for drawing the lever), a zone's middle when its throttle maximum is 0.
float set_thro_prop(float flt_dat, int en, int apply);

// [SECTION] Text
// Appends to *c_output "PAD " for a designator starting with H (a helipad), else "RWY ", then
// the designator; a final 'x' becomes a blank.
void rway_to_cs(const std::string& c_input, std::string* c_output);
