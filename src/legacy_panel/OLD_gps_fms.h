// OLD_gps_fms.h -- the older panel generation's simple GPS receiver (types 204 to 206) and its
// flight-management unit (types 207 and 208).
// Runs: main thread, inside the legacy panel pass, once per frame and slot, with the instrument
// context set and the origin at the slot centre.
// Reads: the instrument context, mnw (mouse, pulse, frame period), msc.show_hotspots, flt[0]
// (position, heading, speed), env.mag_var, the GPS slot of nav (course, distance, deviation),
// vec_apt, vec_nav, vec_fix.  Writes: nav (GPS destination and per-kind indexes, the flight plan
// and its indexes, the autopilot altitude), mnw.cursor_type, OpenGL state, plan files.
#pragma once

// [SECTION] The GPS receiver
// One frame of the receiver of the current slot: its eight buttons, its destination and its
// texts. 'command' is always 0 from the pass. Draws nothing and takes no click without avionics
// power (ins_avio 0).
void OLD_update_GPS(int command);
// The step arrows' target, shared by every head: 0 the list entry, 1 to 5 the character of the
// identifier at that place (counted from 1).
int OLD_GPS_scroll_mode();

// [SECTION] The flight-management unit
// One frame of the unit of the current slot (207 full size, 208 small): the once-a-second plan
// pass, the page, the sixteen function keys, the sign key and keypad with the plan-file keys,
// the commit of the entry a key changed and the info line. Nothing without avionics power.
void OLD_update_FMS();

// What the once-a-second pass of this unit left for its page (apart from the current unit's).
struct OldFmsReadout {
  float dis_to_go_nm;  // nm along the plan to the shown entry
  int   ete_hrs;       // time to go: whole hours
  int   ete_min;       // and minutes, 0 to 59
  int   entry_char;    // edit cursor
  int   entry_alt;     // 0 the identifier is edited, else the altitude
  int   old_fms_next_index;  // the active entry the last page re-sync saw, -1 at start
};
OldFmsReadout OLD_FMS_readout();

// Program start of each unit's statics: the GPS in browse mode; the unit's edit cursor at 0 on the
// identifier, its read-out 0 and no active entry seen yet. The program never calls them (the
// statics live for the whole run); tests do.
void OLD_GPS_reset();
void OLD_FMS_reset();
