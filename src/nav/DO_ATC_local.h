// DO_ATC_local.h -- what the air traffic control's files share among
// themselves: the small helpers every phrase uses, the controller's turn and
// wind phrases, the chatter's random helpers and the approach the controller
// hands a request to. Outsiders call DO_ATC.h.
// Runs: main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/hl_types.h"

// Kept out of the program's other names; each file of the air traffic
// control takes them with "using namespace do_atc".
namespace do_atc {

// ---------------------------------------------------------------------------
// Numbers and shared helpers (DO_ATC.cpp)
// ---------------------------------------------------------------------------
// Plain decimal, as int_to_str writes it.
void app_int(std::string* out, int v);
// a + b held to the int range.
int sat_add(int a, int b);
// An angle brought into -180..180.
// Airport 'apt' of vec_apt; nullptr for an index outside it.
const vec_apt_struct* apt_at(int apt);
// x held to lo..hi.
float lim(float x, float lo, float hi);
// The length of the registration (veh[0].tailnum holds no terminator when full).
size_t tail_len();
// Says 'text' in the controller's voice.
void speak(const std::string& text);

// ---------------------------------------------------------------------------
// The controller's phrases (DO_ATC.cpp)
// ---------------------------------------------------------------------------
// The turn onto magnetic heading 'hdg' and the heading rounded to 'step'.
void app_turn_to(std::string* out, int hdg, int step);
// True bearing from the aircraft to local (px, pz), degrees.
float bearing_to(double px, double pz);
// The wind phrase of the lowest layer.
void app_set_wind(std::string* out);

// ---------------------------------------------------------------------------
// Background chatter (DO_ATC.cpp)
// ---------------------------------------------------------------------------
// A heading or turn brought into lo .. lo + 359.
int wrap_deg(int64_t v, int lo);
// rand() / 32767: a probability or a share of a time span.
float rand_frac();

// ---------------------------------------------------------------------------
// Approaches (DO_ATC_approach.cpp)
// ---------------------------------------------------------------------------
enum ApproachKind { APPROACH_ILS, APPROACH_LOC, APPROACH_PAR };
// The approach requests: vectors onto the final course of aid nav_i (at
// local nx, nz and elevation ne, m), the localizer intercept or the
// precision-radar talk-down. *reply already holds the user's call sign; at
// most one call in 20 to 40 s (PAR 15 to 20 s) while vectoring goes on.
void approach_respond(ApproachKind kind, int nav_i, double nx, double nz, float ne, std::string* reply,
                      const std::string& command);

}  // namespace do_atc
