// DO_ATC.h -- the simulated air traffic control: the request menu, the
// controller's replies and approach vectors, the flight-plan conversation,
// the background radio calls, the carrier's landing-signal officer, the ATIS
// broadcast and the active runway, and the builders every controller phrase
// is made of.
// Runs: main thread. Reads: atc, fpl, veh, flt, env, atm, con, mnw, stl, msc,
// stg, vec_apt, vec_nav. Writes: atc, fpl, stl (through the speech), slot 1
// when the tanker is called, ren.apt_lite_rat, stg.draw_boats.
#pragma once

#include <string>

// ---------------------------------------------------------------------------
// The request menu
// ---------------------------------------------------------------------------
// act 0 draws the open menu (every frame while atc.menu_up is set; takes no
// heap); act 1 carries out the selected entry (a key or a click). Both first
// let the selection follow the mouse once it has moved more than half a unit.
void plot_atc_options(int act);
// Forgets where the menu was placed and the mouse position it last saw, as
// a run's shut-down leaves them: the next run places the menu on its own
// window and takes only its own mouse's moves.
void ATC_forget_menu();
// 1 when airport 'apt' belongs in the list of the current atc.menu_level.
int use_apt(int apt);
// The IFR flight-plan conversation, one step on atc.plan_phase: flag 0 the
// once-a-second call while a plan is on file and activated, flag 1 the
// pilot checking in on a new frequency.
void handle_plan(int flag);

// ---------------------------------------------------------------------------
// The controller
// ---------------------------------------------------------------------------
// One request ("request VEC" + an airport's name, "WIN", "DEC", ...): speaks
// the controller's answer and changes atc / fpl as the request does. A name
// that is in no record is the fatal alert.
void controller_respond(std::string command);

// ---------------------------------------------------------------------------
// Active runway and ATIS
// ---------------------------------------------------------------------------
// Active runway of airport 'apt': *rwy its runway record, *dir 1 landing on
// the record's psi_true and -1 the other way, *ils 1 when a localizer within
// 5 nm serves it with *nav_i its vec_nav index (written only then).
// use_metar 1 lets the real weather supply the wind. An airport that is not
// in vec_apt, or has no runway, gives record 0, first end, no aid.
void get_active_rway(int apt, int* rwy, int* dir, int* ils, int* nav_i, int use_metar);
// Speaks the weather broadcast of airport 'apt' (nothing for an airport
// that is not in vec_apt).
void get_ATIS(int apt);

// ---------------------------------------------------------------------------
// Phrase builders: each appends to *out, but get_phonetic (replaces it) and
// start_command_string with ours 1 (starts it afresh).
// ---------------------------------------------------------------------------
// lo + rand() x (hi - lo + 1) / 32768: every value of lo..hi equally likely;
// lo = hi draws nothing.
int atc_rand_int(int lo, int hi);
// The phonetic word of '0'..'9' and 'A'..'Z'; any other character leaves
// *out as it was.
void get_phonetic(char c, std::string* out);
// A random aircraft type name: a light type below 10000 ft, else a heavier one.
void app_rand_plane(std::string* out, float alt_ft);
// "1 2 1 point 9 0" for (121, 90); a digit outside 0..9 is read as 0.
void app_freq(std::string* out, int mhz, int hundredths);
// Four random octal digits, blank-separated.
void app_squawk(std::string* out);
// Three digits of the heading rounded to 'step' degrees, 0 read as 360.
void app_heading_string(std::string* out, int hdg, int step);
// "altimeter 2992", or "area QNH 1013" when pressures show in millibars.
void app_altimeter_string(std::string* out, float inHg);
// The wind phrase: calm, light and variable, or direction, speed, variation
// over 10 degrees and gusts over 5 knots (with the shear alert first).
void app_wind_string(std::string* out, int dir, int spd, int var, int gust);
// Starts a controller phrase with a call sign. ours 1: the text becomes the
// user's call sign and a blank, then the registration spelled from its
// second character; ours 0 appends a random other aircraft's four spelled
// characters. Every spelled character ends in a blank.
void start_command_string(std::string* out, int ours);
// The carrier's landing-signal officer, every 5 s: the ball call once the
// aircraft is in the approach cone behind the angled deck, then one
// correction a call (none for a helicopter).
void LSO_respond();
// One transmission on the frequency while the controller has nothing for
// the user (nothing while a text is still being said). flag 1 allows a
// vector around traffic for the user, flag and flag2 both 1 a frequency
// change for the user (atc.waiting_new_frq then set). 1 only when the user
// was just vectored.
int make_random_call(int flag, int flag2);
// "runway 2 7 right": the active runway of 'apt' read from the end in use.
void app_current_rway_string(std::string* out, int apt, int use_metar);

// ---------------------------------------------------------------------------
// Tests only
// ---------------------------------------------------------------------------
struct metar_report;
// The weather report the ATIS and the active runway read in place of the
// real one (nullptr puts the real one back).
using AtcMetarReader = int (*)(float lat, float lon, metar_report* r);
void ATC_test_set_metar(AtcMetarReader reader);
