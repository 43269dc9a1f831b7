// OLD_radios.h -- the older panel generation's radio stack and bearing
// instruments: the concentric tuning knob, the audio
// selector panels, the NAV/COM/ADF heads, the DME heads, the transponder,
// the RMI/ADF indicators and the stormscope.
// Runs: main thread, inside the legacy panel pass, once per slot and frame,
// with mnw.win_x, mnw.win_y at the slot centre and the instrument context
// set (ins_type, ins_size, ins_copi01, ins_emer01 and the power flags).
// Files: OLD_scroll.cpp (knob pair, audio panel),
// OLD_navcom.cpp (radio heads), OLD_xpndr_dme.cpp (transponder, DME),
// OLD_rmi.cpp (RMI/ADF, stormscope).
// Reads: nav, stg, flt[0] (gyro headings, position), ligt, con, mnw (mouse,
// origin, frame period, clock), msc.show_hotspots. Writes: the frequencies,
// selections and codes the controls stand for, mnw.cursor_type, and the
// module statics listed at OLD_test_reset_radios.
#pragma once

#include <cstdint>

#include "legacy_panel/OLD_hitbox.h"

// Scroll-button kinds: how the square is split between lower and raise.
constexpr int OLD_SCROLL_DIAGONAL   = 0;  // rotary knob: below-left of the upper-left to lower-right diagonal lowers
constexpr int OLD_SCROLL_UPPER_LOWER = 1;
constexpr int OLD_SCROLL_LEFT_RIGHT = 2;

// [SECTION] Scroll button and knob pair

// The scroll button itself is OLD_but_scroll (OLD_hitbox.h).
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
