// logbook.h -- the pilot's logbook: its text file in log_path, named by
// msc.log_pilot, and the entry of the flight in progress.
// Runs: main thread only. Reads: mnw.real_year/month/day, veh[0].tailnum,
// veh[0].name, vec_apt, msc.loc_apt_wrl; while flying also mnw's clocks,
// flt[0].onground_any and atm.vis_sky.  Writes: the logbook fields of msc.
#pragma once

#include <cstddef>
#include <string>

// ---------------------------------------------------------------------------
// The four operations
// ---------------------------------------------------------------------------

// Reads the logbook file of msc.log_pilot into msc (log_index -1 when it is
// missing). A file that does not read cleanly (another version, a number
// missing or not a number, the file ending inside an entry, anything but
// "99" or the end after the entries) leaves the logbook empty in memory,
// with an information alert naming the file and line, and that file is
// never written over in this run. More than 5000 entries: the limit alert,
// and the file is kept the same way. A pilot name that cannot name a file
// in the logbook folder falls back to the default with a log line.
void logbook_read();
// Writes entries 0..log_index to the file of msc.log_pilot, replacing it in
// one step (the old file stays whole on any failure, which an information
// alert reports). Refused, with an alert, for a file this run could not
// read. Makes the logbook folder when it is missing.
void logbook_write();
// Opens a new entry for a flight start, or reuses the current one when it
// holds 0.05 h of flight time or less, and fills it from the aircraft, the
// airport and the date. A new entry saves the logbook with the finished
// flight in it (once the logbook has been read or started this run).
void logbook_entry();
// Empties the logbook and opens its first entry (log_pilot stays).
void logbook_clear();
// At the normal end of the program: writes the logbook when it was read or
// started this run and its file may be written; raises no alert (a failure
// goes to the log).
void logbook_write_at_exit();

// ---------------------------------------------------------------------------
// The flight in progress
// ---------------------------------------------------------------------------

// Once a frame while flying, from the in-flight world step after its clocks:
// adds the frame (mnw.prd_FM) to the current entry's flight time, to its
// night time outside 05:00 to 19:00 local and to its instrument time under
// 3 nm of sky visibility; counts a touchdown more than 60 s after the last as
// a landing at msc.loc_apt_wrl (the entry's destination, empty outside
// vec_apt); and on landing at another airport than the last adds the time
// aloft since then to the cross-country time. Without a current entry
// (msc.log_index outside 0..4999) only the trip and touchdown memory moves on.
void logbook_accrue();
// Tests: the accrual's memory (time aloft, last touchdown and airport) back
// to a first call. WORLD_test_reset calls it too.
void logbook_test_reset_accrual();

// ---------------------------------------------------------------------------
// Pilot names
// ---------------------------------------------------------------------------

// True when 'name' may name a logbook in the logbook folder: 1 to 39
// characters, no folder separator ('/', '\\', ':') or control character,
// and not "." or "..".
bool logbook_name_ok(const char* name);
// True when a logbook file of that name exists in the logbook folder.
bool logbook_exists(const char* name);

// ---------------------------------------------------------------------------
// The file image (the fuzz target and tests use these directly)
// ---------------------------------------------------------------------------

// The text of the file for entries 0..log_index, CR LF line ends.
std::string logbook_image();
// Reads an image into msc as logbook_read does, without alerts: true when it
// read cleanly; false with the 1-based line of the fault and a short reason.
// A field longer than its entry holds (identifiers 4 characters, the tail 6,
// the aircraft 38) is such a fault: an entry read is written back whole. On
// false the logbook is empty (log_index -1). 'entries' (may be null)
// gets the number of entry lines found, which may exceed 5000.
bool logbook_parse(const unsigned char* data, size_t size, int* bad_line, const char** why, int* entries);

// Tests: forgets which files this run may not write and whether the
// logbook has been read.
void logbook_test_reset();
