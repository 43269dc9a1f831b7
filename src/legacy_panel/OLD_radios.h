// OLD_radios.h -- the older panel generation's radio stack and bearing
// instruments: the scroll button and concentric tuning knob, the audio
// selector panels, the NAV/COM/ADF heads, the DME heads, the transponder,
// the RMI/ADF indicators and the stormscope.
// Runs: main thread, inside the legacy panel pass, once per slot and frame,
// with mnw.win_x, mnw.win_y at the slot centre and the instrument context
// set (ins_type, ins_size, ins_copi01, ins_emer01 and the power flags).
// Files: OLD_scroll.cpp (scroll button, knob pair, audio panel),
// OLD_navcom.cpp (radio heads), OLD_xpndr_dme.cpp (transponder, DME),
// OLD_rmi.cpp (RMI/ADF, stormscope).
// Reads: nav, stg, flt[0] (gyro headings, position), ligt, con, mnw (mouse,
// origin, frame period, clock), msc.show_hotspots. Writes: the frequencies,
// selections and codes the controls stand for, mnw.cursor_type, and the
// module statics listed at OLD_test_reset_radios.
#pragma once

#include <cstdint>

// Cursor codes the scroll button chooses over its halves.
constexpr int OLD_CURSOR_SMALL_DOWN = 2;  // small knob (half-size up to 10): lower value
constexpr int OLD_CURSOR_SMALL_UP   = 3;
constexpr int OLD_CURSOR_LARGE_DOWN = 4;  // large knob (half-size above 10)
constexpr int OLD_CURSOR_LARGE_UP   = 5;
constexpr int OLD_CURSOR_LOWER_HALF = 6;  // split button, lower half: lower value
constexpr int OLD_CURSOR_UPPER_HALF = 7;
constexpr int OLD_CURSOR_LEFT_HALF  = 8;  // split button, left half: lower value
constexpr int OLD_CURSOR_RIGHT_HALF = 9;

// Scroll-button kinds: how the square is split between lower and raise.
constexpr int OLD_SCROLL_DIAGONAL   = 0;  // rotary knob: below-left of the upper-left to lower-right diagonal lowers
constexpr int OLD_SCROLL_UPPER_LOWER = 1;
constexpr int OLD_SCROLL_LEFT_RIGHT = 2;

// [SECTION] Scroll button and knob pair

// The square of half-size 'half' (unscaled) about (x, y) (unscaled units
// from the instrument centre). Returns 0 with a menu up or the mouse
// outside (edges belong to the square); otherwise the signed amount: the
// click step in the frame of a click, or, with 'drag' non-zero and the
// button held past its delay, rate x mnw.prd_FM each frame; the sign by the
// half under the mouse (0 exactly on the dividing line, and for any other
// kind). The cursor follows the half whether clicked or not; the diagonal
// kind picks the large-knob cursors when 'half' itself exceeds 10.
//   frame:                  press   held < 0.25 s   held > 0.25 s   release
//   drag 0                  step    0               0               0
//   drag non-zero           step    0               rate x period   0
// Callers truncate the result toward zero.
float OLD_but_scroll(int kind, float x, float y, float half, float step, float rate, int drag);
// The concentric tuning knob on (x, y): inner knob (half-size 5) first,
// the outer ring (half-size 15) only when the inner gives nothing. Returns
// +-2 for a click on the inner knob, +-1 on the ring, 0 otherwise; clicks
// only. Hovering over the inner knob keeps the small-knob cursor.
int OLD_knob_pair(float x, float y);

// [SECTION] Drawers of the pass

// Audio selector panels 173 (two rows of four) and 174 (one row of eight):
// nav.audio_sel and the marker-tone switch nav.marker_aud; dead without
// ins_esys.
void OLD_update_rad_audiopanel();
// NAV, COM and ADF heads 177 to 192, 198, 199 for radio slot 'radio' (0, 1
// NAV/COM; 2, 3 ADF) with the receivers it has and whether it edits a
// standby frequency (the dispatcher's argument table). Dead without
// ins_avio.
void OLD_update_navcomadf(int radio, int has_nav, int has_com, int has_adf, int standby);
// DME heads 193 to 197. Dead without ins_avio.
void OLD_update_DME();
// Transponder heads 200 to 203 ('command' is always 0 from the pass). The
// IDENT button and mode selector work without power.
void OLD_update_xpndr(int command);
// RMI and ADF indicators 593 to 613.
void OLD_update_RMI_ADF();
// Stormscope 620: strikes of the last 120 s, 4 nm a pixel. Needs ins_esys.
void OLD_update_stormscope();

// [SECTION] Tests
// Puts the module statics back to their program-start values: the needle
// angles, the remembered strikes, the digit cursors and the HM head's
// receiver.
void OLD_test_reset_radios();
// The shown needle angle of radio slot 0 NAV 1, 1 NAV 2, 2 ADF 1, 3 ADF 2,
// 4 GPS; 0 for any other slot.
float OLD_test_needle_angle(int slot);
