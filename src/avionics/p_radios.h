// p_radios.h -- the radio heads of the 2-D panel: NAV, COM, ADF, DME and the
// combined head, the transponder, the audio selector and the marker lights.
// Runs: main thread, once per frame and slot from the panel pass (after it
// has set the instrument context); the transponder's ident also from the
// keys and the serial console.
// Each call hit-tests the mouse, changes nav/stg and draws in the same pass;
// the switch positions, digit cursors and selections a head keeps of its
// own are program-wide (shared by every slot of its kind), start at their
// stated values and are never saved.
#pragma once

// One frame of the radio head of the current slot (types 177 to 199).
// 'radio' indexes the nav radio arrays (0 NAV1, 1 NAV2, 2 ADF1, 3 ADF2,
// 5 DME; COM 0 and 1); one outside 0 to 5 is taken as 0. The flags name the
// receivers the head carries (all three: the combined head), 'variant' 0
// the plain style, 1 the full style with standby windows, switches and
// transfer buttons.
void update_NAV_COM_ADF(int radio, int is_nav, int is_com, int is_adf, int is_dme, int variant);

// 0: one frame of the transponder of the current slot (types 200 to 203).
// Any other value presses ident (reply timer 5 s, stg.tran_ID 1) whatever
// the power, mode or failure, and draws nothing.
void update_XPNDR(int button);

// One frame of the audio selector of the current slot (173, 174; another
// type draws nothing). Clicks select nav.audio_sel and flip nav.marker_aud
// also without power; power only lights the buttons.
void update_audiopanel();
// The three marker lamps of the current slot, lit while nav.OM_lit,
// MM_lit, IM_lit are set. Takes no clicks.
void update_markers();
