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

#include <string>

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

// ---------------------------------------------------------------------------
// The flight plan (nav.fms_*): 100 entries, kinds 0 empty, 1 airport,
// 2 NDB, 3 VOR, 11 fix, 29 a latitude/longitude point whose identifier
// "+47.45 -122.31" (14 characters, hundredths of a degree) is its position.
// An entry's position is absent while |lat| and |lon| are both 0.01 or less.
// Every call takes an index outside 0 to 99 as the nearest end.
// ---------------------------------------------------------------------------

// Empties an entry: kind 0, identifier, altitude and position zeroed.
// fms_index keeps its value.
void clear_an_entry(int index);
// Makes the entry the GPS destination: nav_id[4] its identifier, gps_type
// its kind, gps_use_index its fms_index, and alt_hold_ft_fms its altitude
// when that is 1 to 9 digits worth 1 or more (else the target stays).
void get_targ_for_index(int index);
// Repairs a latitude/longitude identifier into its 14-character shape
// (signs, separators, any non-digit a '0') and sets the entry's position
// from it.
void normalize_latlon_entry(int index);
// Ties an entry of any kind but 0 to the database entry of its kind and
// identifier nearest the entry before it (entry 0: the user's aircraft) and
// takes that entry's position (kind 29 keeps its own). No match, or an
// airport without runways: index and position stay as they were.
void resolve_entry_position(int index);

// Reads (mode 6) or writes (mode 7) the whole plan as a ".FMS" file: the
// text header "I" / "3 version", the destination and displayed entries,
// then per entry its kind, identifier, altitude, latitude and longitude.
// Reading checks the whole file into a scratch table first: a file that
// cannot be opened, has another header or version, a token short, a number
// that is not one or a position that is not finite leaves the plan as it
// was; otherwise all 100 entries are replaced, 13 read as 29, each re-tied
// to the database at its own position, the destination 1 and the displayed
// entry 0. Writing first puts the plan into its written form, which stays
// in memory: an empty identifier "----", an empty altitude "0", every
// separator byte (blank, tab, CR, LF, ',') of both '_', a position that is
// not finite 0; it replaces the file whole or leaves the old one. The name
// written is the one ouf_open writes (".FMS" as ".fms"). A failure either
// way is told the user in an informing alert and logged; false then.
// 'legacy' reads and writes as the older panel's unit does: ',' also ends a
// token, every kind stays as read (13 too), the two indices read back as 0
// and 0, and the alert names that unit's module ("OLD_p_update", kind 2).
bool IO_fms(const std::string& path, int mode, bool legacy = false);

// The flight-management unit. 0: the once-a-second flight-plan pass of the
// world step (the user's aircraft carries a unit): sequences the
// destination past entries flown by, hands it to the GPS, times the way to
// the displayed entry. 1: the panel's unit of the current slot (types 207,
// 208): keys, file open and save, and its page. Both do nothing while
// ins_avio is 0.
void update_FMS(int panel);

// What the flight-plan pass left for the page: nm along the plan to the
// displayed entry, and the time en route in hours and minutes.
void FMS_readout(float* dis_to_go_nm, int* ete_hrs, int* ete_min);
// The unit's own state back to its start (program start): the editing
// cursor, the pass's readout and the destination it last saw (-1).
void FMS_reset_unit_state();

// ---------------------------------------------------------------------------
// The GPS receiver (types 204 to 206)
// ---------------------------------------------------------------------------

// 0: one frame of the receiver of the current slot: its controls, its
// destination and its face. Any other value is a command from the keys:
// 10 to 13 the APT, VOR, NDB and FIX buttons, 3 the next kind in the cycle
// airport, fix, NDB, VOR; -2 and 2 the mode controls, 1 and -1 select up
// and down; it acts as the control would and draws nothing (-3 and others
// do nothing). Nothing at all without avionics power, with the GPS
// switched off (nav_power[4]) or failed.
void update_GPS(int input);
// What the select controls change: 0 the list entry, 1 to 5 the character
// of the identifier at that place (counted from 1). Shared by every face.
int  GPS_scroll_mode();
void GPS_reset_unit_state();
