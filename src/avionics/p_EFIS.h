// p_EFIS.h -- the elements of a glass primary flight display, the ECAM
// system display with its page keys, and the rotorcraft's warning display.
// Runs: main thread, from the panel pass with the instrument context set.
#pragma once

#include <string_view>

// One EFIS element (types 235 to 264 and 634) of the current slot: blank
// without avionics power or with the first EFIS failed; another type is the
// fatal "Bad efis type!".
void update_EFIS_element();
// The ECAM page display (types 265, 266 with its five page keys built in,
// 688): the page nav.mode_ecam names, nothing for page 0 (the engine gauges
// draw themselves) or a page outside 0 to 4. Blank without electrical power.
void update_ECAM();
// One ECAM page key (types 268 to 272 select pages 0 to 4): a click in it
// sets nav.mode_ecam; lit while its page shows.
void update_ECAM_mode();
// The rotorcraft's warning display (type 267): checks the five flight
// limits each powered frame, shows, speaks and lights the first that is
// exceeded, else the ECAM page's rows of values.
void update_CARTER();

// One labelled row of the rotorcraft display: 'label' at (x, y), then 'val'
// with 'dig' digit places (at most six written, leading zeros kept) of
// which the last 'dec' (1 to 3) follow a point, its first place at
// x + 100 + 6 x (4 - dig); a '-' hangs one glyph left when val < 0 and a
// place shows a digit above zero. A value that is not finite shows '-' in
// every place.
void plot_CC_ecam(float x, float y, std::string_view label, float val, int dig, int dec);

// The text of a number as the ECAM and the EFIS texts show it: an optional
// '-', 'places' digit places from the highest down (at most six, leading
// zeros kept, higher digits dropped), '.' before the last 'dec' (1 to 3)
// places. 'out' holds at least EFIS_NUMBER_CHARS; returns the length.
constexpr int EFIS_NUMBER_CHARS = 16;
int EFIS_number_text(char* out, double val, int places, int dec);

// Tests only: the gear and flap elements' display timeouts back to zero and
// the warning text emptied, as at start; the warning text of the last
// warning ("" before any).
void        EFIS_reset();
const char* CARTER_warn_text();
