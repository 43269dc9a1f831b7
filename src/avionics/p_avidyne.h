// p_avidyne.h -- the glass primary flight display (233) and its
// multi-function display (234): attitude, vertical speed, turn rate, the
// situation indicator with up to three navigation sources, the bezel keys
// and knobs, and the moving map of the multi-function display.
// Runs: main thread, once per frame and slot from the panel pass, with the
// instrument context set. update_avidyne_PFD and update_avidyne_MFD are
// declared with the other drawers (panel/hl_least_panel.h).
#pragma once

// Navaid types a receiver reports in nav.nav_type.
constexpr int AVI_NAVAID_NONE = 0;
constexpr int AVI_NAVAID_VOR  = 3;
constexpr int AVI_NAVAID_ILS  = 4;   // localizer with a glide slope
constexpr int AVI_NAVAID_LOC  = 5;   // lone localizer
constexpr int AVI_NAVAID_GPS  = 21;  // the GPS with a destination

// Values of nav.avi_src: which receiver a source of the display shows.
constexpr int AVI_SRC_NONE = 0;
constexpr int AVI_SRC_GPS1 = 1;
constexpr int AVI_SRC_NAV1 = 2;
constexpr int AVI_SRC_GPS2 = 3;
constexpr int AVI_SRC_NAV2 = 4;

// The display's number: v with k digit places (leading zeros, the higher
// places dropped) and d decimals at instrument point (x, y) in text band
// 'band' of 6; a '-' one glyph cell left of x when v is negative and does
// not round to 0. A value that is no number draws as 0.
void plot_avi_number(float x, float y, float v, int k, int d, int band);

// The text plot_avi_number draws, without drawing it (at most 16
// characters with the terminator; k is held to 0 .. 12).
void AVI_number_text(float v, int k, int d, char out[16]);

// The turn-rate arc's whole degrees for a turn-coordinator reading: 1.8
// degrees of arc a degree per second, truncated, held to -360 .. 360; a
// reading that is no number gives 0.
int AVI_turn_arc_deg(float rate_dps);

// The vertical-speed pointer's angle from its 270 degree rest, degrees, for
// v feet per minute: 25.2 at 1000, 35.28 from 2000 on.
float AVI_vsi_angle(float v_fpm);

// Tests only: the display's statics back to program start (brightness not
// yet given, both selection times 0), and its own brightness.
void  AVI_test_reset();
float AVI_test_brightness();
