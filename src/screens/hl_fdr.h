// hl_fdr.h -- the flight-data-recorder file: its reader, the table of the
// 95 columns of a DATA row, and screen 13, which reads a file and shows it.
// Runs: main thread. The reader runs inside manage_fdr's frame (the file
// field's click) or from a test; the table's calls at any time.
// Reads and writes: pat, flt[0], veh[0], nav, stg, con, atm, mnw, fdr_cor,
// ref_lat, ref_lon, ref_ele; sound slots 121..221 of soun.
#pragma once

#include <cstddef>
#include <string>

// ---------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------

constexpr int FDR_VERSION_READ = 1;    // the one version a recorder file has
constexpr int FDR_COLUMNS      = 95;   // numbers in one DATA row
constexpr int FDR_WARN_SLOTS   = 101;  // sound slots 121..221 take the WARN sounds
constexpr int FDR_WORD_CHARS   = 499;  // longest word kept; the rest of it is dropped
constexpr int FDR_TEXT_CHARS   = 498;  // longest text value kept

// Reads a recorder file, header included, from memory into the recorder
// (pat), the live state of aircraft 0 and the header texts, then loads the
// aircraft and copies the tail number. 'name' names the file in messages.
// False, with nothing changed, when the bytes are no recorder file (the
// first byte not "I" or "A"); false after an informing alert, with nothing
// changed, for another version than 1. A bad ACFT or WARN line is told and
// skipped; nothing read ends the program.
bool fdr_read_bytes(const unsigned char* data, size_t size, const std::string& name);
// The same from a file (':' or '/' paths, found without regard to case). A
// file that will not open reads nothing and says nothing (a trace line when
// mnw.track_net is set), as the file layer does.
bool fdr_read_file(const std::string& path);

// One number as the reader converts it: the longest leading decimal number
// ("atof"), 0 for none and for one that is not finite as a float.
float fdr_atof(const char* word);
// The entry-time rule: digits build the value, '.' starts the decimals, the
// last '-' or '+' gives the sign, anything else is skipped ("1a0.5" 10.5,
// "-2.25" -2.25). A value past the float range reads 0.
float fdr_entry_time(const char* word);
// The header texts as the screen shows them.
struct fdr_header_view {
  const std::string *acf_name, *tail_num, *time_str, *date_str, *pres_str, *temp_str, *wind_str;
  int f_max;    // index of the last stored row, -1 when none
  int version;  // always 1
};
fdr_header_view fdr_header();

// ---------------------------------------------------------------------------
// The DATA columns
// ---------------------------------------------------------------------------

// Column c (0..94, the file's column c + 1): its label, and the value the
// screen shows for it from the live state (the reading conversion undone).
const char* fdr_column_label(int c);
float       fdr_column_value(int c);
// Stores v into column c's field as a DATA row does (conversion, integer
// columns clamped to the int range and cut towards zero, the DME and NAV
// side effects).
void fdr_column_store(int c, float v);

// One cell: row -1 draws the label (its first five characters at y 317,
// from the seventh on at 307), any other row the value at (x, y), one
// decimal up to 9999 and none above, in six places. Returns x + 40.
float fdr_display_dat(int row, float x, float y, const char* label, float value);

// ---------------------------------------------------------------------------
// Tests only
// ---------------------------------------------------------------------------

// The aircraft load and the WARN sound load the reader calls (load_plane and
// the sound slot's load); null puts the program's own back.
using FdrPlaneLoader = int (*)(int p, int is_net);
using FdrSoundLoader = void (*)(int slot, const std::string& file);
void fdr_test_set_loaders(FdrPlaneLoader plane, FdrSoundLoader sound);
// The screen's statics back to their start (header texts empty, f_max -1,
// f_cen 0, x_os 0, no file chosen).
void fdr_test_reset();
int  fdr_test_f_cen();
void fdr_test_set_f_cen(int f_cen);
void fdr_test_set_x_os(float x_os);
// The file field's name and path, as a choice in the dialog leaves them.
void fdr_test_set_file(const std::string& name, const std::string& path);
// Why a sound file would be refused ("This is not a RIFF file.", ...), or
// null when it loads. Reads the bytes only.
const char* fdr_wav_refusal(const unsigned char* data, size_t size);
