// IO_PRF.h -- typed preference fields, and the preference, situation and
// replay files that are made of nothing else.
// Runs: main thread only: every call works on the file layer's shared
// streams (inf[inf_use] to read, ouf to write), one file at a time.
// Reads and writes: the fields of the preference list (veh[0], msc, mnw,
// ren, net, atm, con, stg, nav, env), pat.snap, mnw.totl_time; xer (notes).
#pragma once

#include <cstddef>
#include <string>

// Direction of a transfer ('kind'): any other value moves nothing.
enum {
  PRF_READ  = 6,  // from the current input stream into memory
  PRF_WRITE = 7,  // from memory to the output stream
};

// ---------------------------------------------------------------------------
// Typed fields. One call moves one value between memory and the open file;
// a format is one list of calls, run with PRF_READ to read and PRF_WRITE to
// write. Binary or text follows the stream's flag (inf_is_bin, ouf_is_bin),
// set by the file layer from the file-type code.
// - Binary: the value's own bytes, least significant first, never swapped.
//   A read that finds fewer bytes than the value has leaves the target as
//   it was.
// - Text written: int and unsigned in 6 columns, float and double in 12
//   with 6 decimals, a byte as its one character, a string as its text;
//   nothing between values (callers write their own separators).
// - Text read: the token scanners, whose failure is the fatal
//   "File-scanning error!"; strings through a word reader that never fails.
// - 'store' 0 reads the value and drops it: the target keeps its contents.
// ---------------------------------------------------------------------------
void int_io(int store, int* value, int kind);
void uin_io(int store, unsigned int* value, int kind);
void flt_io(int store, float* value, int kind);
void dob_io(int store, double* value, int kind);
void byt_io(int store, unsigned char* value, int kind);

// 'text' is a fixed field of 'len' bytes (1 to 512; the program's fields
// are 5, 6, 16, 40, 150 and 500) holding a zero-terminated text. Binary
// moves all 'len' bytes; text writes the characters only and reads one word
// (ended by a blank, tab, line end or comma), keeping its first len - 1
// characters. A stored text is cut to fit the field and zero-filled after.
void str_io(int store, char* text, int kind, int len);

// ---------------------------------------------------------------------------
// The preference, situation and replay files
// ---------------------------------------------------------------------------
enum {
  PRF_RESOLUTION = 0,  // text: display mode, language and frame periods
  PRF_MAIN       = 1,  // binary: the preference list
  PRF_SITUATION  = 2,  // binary: the list, then at most one snapshot
  PRF_REPLAY     = 3,  // binary: the list, then the 6000-snapshot ring
};
constexpr int PRF_FILE_VERSION   = 804;
constexpr int PRF_LIST_SLOTS     = 199;
constexpr int PRF_MAIN_BYTES     = 11498;                            // header and list
constexpr int PRF_SIT_BYTES      = PRF_MAIN_BYTES + 266;             // with one snapshot
constexpr int PRF_REPLAY_BYTES   = PRF_MAIN_BYTES + 6000 * 266;      // with the whole ring

// Reads (kind PRF_READ) or writes (PRF_WRITE) one file of 'type' at 'path'
// (':' separators). Returns 1 when the file was opened and moved, 0 when it
// could not be opened, has another version, is a situation or replay of a
// size the format does not allow, or (writing) could not be written whole.
// On 0 from a read nothing was stored, except that a resolution read always
// copies the requested display values into the current ones.
// - Resolution: a file whose values do not scan is noted in the error log
//   and leaves every value as it was. Either way, a requested width outside
//   1024..9999 becomes 1024 and a height outside 768..9999 becomes 768 (a
//   file being written gets the values from before that correction).
// - Situations and replays apply only the slots that describe the flight;
//   the user's own settings stay. A situation written with nothing recorded
//   has no snapshot: reading it leaves ring slot 0 empty.
// - After a read of the list from any file, every weather value of atm
//   outside the range its screen gives it is held to that range (a number
//   that is not finite, and a code outside its choices, to the first
//   start's value), all of them named in one line of the error log.
// - After a read of the list, indices that must name something are brought
//   into range: from the main file stg.num_acf into 1..10 and env.planet
//   into 0..1; from every file the GPS indices and msc.lcl_rwy_ram to no
//   less than 0 (the GPS indices also below the size of their database once
//   it is loaded). mnw.prd_min is clamped to 0.00100009993..0.08 s after
//   its slot in every file type and direction, as the format has it.
int handle_prefs(int type, int kind, const std::string& path);

// Whether this run has read the resolution (PRF_RESOLUTION) or the main
// (PRF_MAIN) preference file, found or not: the shut-down writes only what
// was read, so a close before a file is read leaves it as it was.
// PRF_forget_reads starts a run (the shell's start-up calls it).
bool PRF_was_read(int type);
void PRF_forget_reads();

// The values start-up reads the resolution file over: 1024 x 768 x 32,
// texture resolution 3, no language chosen (-1), the key list shown and
// both frame periods 0.02 s. Writes mnw.
void set_resolution_defaults();

// Loads a situation that a network peer names: 'name' is relative to the
// situations folder sit_path. A name that is empty, absolute, climbs out of
// the folder with "..", holds control characters or makes too long a path
// is refused without a message, as is a file that cannot be read. Returns
// the result of the load (1 loaded, 0 refused).
int PRF_load_net_situation(const char* name);
