// IO_UTILS.h -- the file layer: opening the program's files with their
// common header, path conversion, header checks on mapped files, the folder
// listing by file type.
// Runs: main thread, except where a call is marked safe on a worker.
// Reads: mnw.track_net, wrk_path.  Writes: inf, inf_is_bin, rev_inf_bin,
// ouf, ouf_is_bin, C_s, stl_s, xer (traces), copyright_apt, copyright_nav,
// g_file, g_path, g_file_type.
#pragma once

#include <cstddef>
#include <cstring>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class TolvMappedFile;

// ---------------------------------------------------------------------------
// File-type codes
// ---------------------------------------------------------------------------
// One code per kind of file. The codes 2, 4, 12, 13, 14, 17, 18 and 19 are
// binary; every other code (negative and above 21 included) is text.
enum {
  FTYPE_ANY      = 0,   // text without a code of its own; in a listing, every entry
  FTYPE_FOLDER   = 1,   // listing only
  FTYPE_ACF      = 2,   // aircraft
  FTYPE_AFL      = 3,   // airfoil
  FTYPE_WPN      = 4,   // weapon
  FTYPE_OBJ      = 5,   // object (names and listings; opened as 0)
  FTYPE_PANEL    = 6,   // panel image (listing only)
  FTYPE_FDR      = 7,   // flight-data-recorder file
  FTYPE_SIT      = 8,   // situation (names and listings; opened as 19)
  FTYPE_SMO      = 9,   // replay (names and listings; opened as 19)
  FTYPE_TXT      = 10,  // text, as the dialog shows logbooks
  FTYPE_FMS      = 11,  // flight plan
  FTYPE_TRA      = 12,
  FTYPE_CAR      = 13,
  FTYPE_SPA      = 14,
  FTYPE_REG      = 15,
  FTYPE_WAV      = 16,  // sound: no header, never opened here
  FTYPE_BMP      = 17,  // image: no header
  FTYPE_ENV      = 18,  // legacy scenery tile
  FTYPE_PREFS    = 19,  // main preferences, situations, replays
  FTYPE_APT      = 20,  // airport data (keeps its notice)
  FTYPE_NAV      = 21,  // navaid data (keeps its notice)
};

// True for the binary codes. Safe on a worker.
bool IO_ftype_is_binary(int ftype);

// The notices after the version number of the last accepted airport (code
// 20) and navaid (code 21) data files; empty at start, written back by
// ouf_open. Each is written by its own reader only, so the two readers may
// run on different threads.
extern std::string copyright_apt;
extern std::string copyright_nav;

// ---------------------------------------------------------------------------
// Paths. The program writes paths with ':' (or '/', or '\') between folders;
// the system form has '/' everywhere. Safe on a worker: the argument and a
// local buffer only.
// ---------------------------------------------------------------------------

// Turns every ':' and '\' into '/', in place. 500 characters or more raise
// the fatal "String too long!" alert.
void set_dir_chars(char* str_path);
void set_dir_chars(std::string& str_path);

// Cuts a system-form path back to its folder, keeping the last '/'; a text
// without '/' stays whole.
void strip_to_path(char* full_filename);
void strip_to_path(std::string& full_filename);

// Deletes the last four characters of a name longer than four, then appends
// the extension of the code (".ACF", ".SIT", ...; nothing for codes without
// one). The name grows by four characters at most, and only when it had four
// or fewer: the char form needs room for 9 bytes.
void set_ext(char* cs, size_t cs_size, int file_type);
template <size_t N> void set_ext(char (&cs)[N], int file_type) {
  static_assert(N >= 9, "set_ext: the name may grow to 8 characters");
  set_ext(cs, N, file_type);
}
void set_ext(std::string& cs, int file_type);

// A relative name that came from outside (a packet, a file) before it is
// joined to one of our folders. False, with the reason in 'err', for a null
// or empty name, an absolute name (a leading '/', '\' or ':'), a ".."
// component, a control character, or a name that would make the joined path
// 500 characters or more ('folder' may be null: the name alone then).
// Raises no alert. Safe on a worker.
bool IO_check_rel_path(const char* folder, const char* name, char* err, size_t err_size);

// ---------------------------------------------------------------------------
// The shared streams: one input file (inf[inf_use]) and one output file
// (ouf) at a time.
// ---------------------------------------------------------------------------

// Opens a file of the program's form on the current input stream and checks
// its header: binary 'i' or 'a' and an int32 version, or text "I"/"A" and a
// line "<version> ...". 'version' 0 or less reads no version. A different
// version gives 0 when 'alert_bad_version' is 0 and the fatal wrong-version
// alert otherwise. 1: the stream is good and stands on the body; 0: read
// nothing (a lenient reader may try its next version). Text headers leave
// the rest of the version line in C_s and stl_s. A file over 'max_bytes',
// the most its reader's format can hold, is refused from its size before
// it is read: 0, with a line in the log naming it (IO_log_too_large).
int inf_open(const std::string& stl_path, int ftype, int version, int alert_bad_version,
             long long max_bytes = 0x7FFFFFFF /* TOLV_IN_MAX_BYTES */);

// True when the last inf_open refused its file for its size: a reader that
// tries one version after another stops there.
bool inf_too_large();

// The log line for a file refused for its size: its path, its size and the
// most its kind can hold, under the reader's name. Main thread (writes xer).
void IO_log_too_large(const char* reader, const std::string& path, long long size, long long max_bytes);

// Creates (or cuts) a file on ouf and writes the header 'i' + version, or
// "I", "<version> version" (codes 20 and 21: the kept notice in place of the
// word). 1: write the body, then close ouf; 0: the file could not be written
// and the user has been told.
int ouf_open(const std::string& stl_path, int ftype, int version);

// The system path ouf_open writes for 'stl_path': the separators turned,
// the name's last three characters lower-cased (".FMS" is written ".fms"),
// each folder found without regard to case. Safe on a worker.
std::string IO_out_path(const std::string& stl_path);

// Replaces the file ouf_open would write for 'stl_path' with 'data' whole,
// or leaves the old file as it was: the bytes go to a temporary beside it
// that no listing shows, every write and the close are checked, the data
// and the folder are flushed to the disk and the temporary is renamed over
// the name (SYS_write_file_replace). False on any failure, with the
// system's reason in 'err' (may be null); the temporary is then gone. No
// alert: the caller tells the user. Safe on a worker.
bool IO_replace_file(const std::string& stl_path, std::string_view data, std::string* err);

// ---------------------------------------------------------------------------
// Header checks on memory-mapped files. Safe on a worker: their only shared
// writes are rev_inf_bin (binary codes), copyright_apt (code 20) and
// copyright_nav (code 21). No alert, no log line: a rejection is 0.
// ---------------------------------------------------------------------------

// Checks the header of one mapped file against one version given as text
// ("810"; a text beginning "NOT KAVREL" skips the check). 1 accepts, with
// *c_use past the header and *c_max the length of the data.
int MAP_check_file(int ftype, TolvMappedFile* MAP_file, const unsigned char* MAP_add, int* c_use, int* c_max,
                   const char* req_version_str);

// Checks a text definition file: "A"/"I", a version in 'req_versions' (ended
// by 0), and the type word 'req_file_type' first on the third line. Returns
// the version found, or 0; *c_use then stands on the fourth line.
// 'out_copyright' (may be null) receives the rest of the version line.
int MAP_check_file_text_typed(TolvMappedFile* MAP_file, const unsigned char* MAP_add, int* c_use, int* c_max,
                              const int* req_versions, const char* req_file_type, std::string* out_copyright);

// 1 when the byte at 'c_use' is NUL, LF or CR, and at or past 'c_max' (the
// end of the data reads as a line end): never reads outside the data.
int TXT_MAP_eoln(const unsigned char* MAP_add, int c_use, int c_max);

// Steps *c_use over the run of line-end bytes (NUL, LF, CR) that starts
// there, never past c_max; on any other byte it does nothing.
void TXT_MAP_finish_line(const unsigned char* MAP_add, int* c_use, int c_max);

// ---------------------------------------------------------------------------
// Token scanners over mapped text, in place (the navigation and scenery
// readers). Safe on a worker. Shared rules:
// - At or past c_max a scanner gives its empty value (0, 0.0, an empty word)
//   and does not move; nothing at or past c_max is ever read.
// - Before a token only spaces (byte 32) are skipped: a tab is part of it.
// - A token ends at a space, LF or CR (a NUL does not end it).
// - The number scanners pass over the one byte that ended the token, even a
//   line end, so a row short of fields takes them from the next line; at
//   the end of the data the cursor goes one past c_max.
// - Nothing is rejected: every byte of a number token enters the number as
//   a digit worth its code minus 48 (a tab is worth -39).
// ---------------------------------------------------------------------------

inline bool TXT_MAP_is_delim(unsigned char b) { return b == ' ' || b == '\n' || b == '\r'; }
// The bytes TXT_MAP_eoln takes for a line end.
inline bool TXT_MAP_is_eol(unsigned char b) { return b == 0 || b == '\n' || b == '\r'; }

// The scanners work on a copy of the cursor, written back once: the copy
// stays in a register through the byte loops.
inline int TXT_MAP_skip_spaces(const unsigned char* MAP_add, int c, int c_max) {
  while (c < c_max && MAP_add[c] == ' ') ++c;
  return c;
}

// Over the byte that ended a number token (or one past the end).
inline int TXT_MAP_pass_delim(int c) { return c < 0x7fffffff ? c + 1 : c; }

// A whole number: one optional '-', then one optional '+' (which makes it
// positive again), then value x 10 + (byte - 48) for every byte of the
// token. Ten digits or more wrap round 2^32 ("+-7" reads -23, "1.5" 85).
inline int32_t TXT_MAP_int_scan(const unsigned char* MAP_add, int* c_use, int c_max) {
  int c = *c_use;
  if (c >= c_max) return 0;
  c        = TXT_MAP_skip_spaces(MAP_add, c, c_max);
  bool neg = false;
  if (c < c_max && MAP_add[c] == '-') neg = true, ++c;
  if (c < c_max && MAP_add[c] == '+') neg = false, ++c;
  uint32_t n = 0;  // unsigned: an overlong field wraps instead of overflowing
  for (; c < c_max && !TXT_MAP_is_delim(MAP_add[c]); ++c) n = n * 10u + (uint32_t)(MAP_add[c] - 48);
  *c_use = TXT_MAP_pass_delim(c);
  return (int32_t)(neg ? 0u - n : n);
}

// Ten to the power n as a single-precision value, xpow(10, n): a table up
// to 10^22 (exact in double, so one rounding to float), xpow beyond.
float        TXT_MAP_pow10_far(int n);
inline float TXT_MAP_pow10(int n) {
  static constexpr float table[23] = {
      (float)1e0,  (float)1e1,  (float)1e2,  (float)1e3,  (float)1e4,  (float)1e5,  (float)1e6,  (float)1e7,
      (float)1e8,  (float)1e9,  (float)1e10, (float)1e11, (float)1e12, (float)1e13, (float)1e14, (float)1e15,
      (float)1e16, (float)1e17, (float)1e18, (float)1e19, (float)1e20, (float)1e21, (float)1e22};
  return (n >= 0 && n < 23) ? table[n] : TXT_MAP_pow10_far(n);
}

// A decimal number, worked in single precision as the files have always
// been read: '-' anywhere makes it negative and '+' positive (the last one
// counts: "12-3" reads -123), '.' starts the decimals (a second one changes
// nothing: "1.2.3" reads 1.23), any other byte makes the value v x 10 +
// (byte - 48), rounded to single precision after every byte, and counts a
// decimal after the point. The result is v / 10^decimals with the sign,
// rounded once: "-" alone reads -0.0, ".5" 0.5, "5." 5.0. A value past the
// float range is infinite; decimals beyond it turn that into NaN.
// Always inlined: the readers call it five times a row, and inline the
// cursor stays in a register.
[[gnu::always_inline]] inline float TXT_MAP_flt_scan(const unsigned char* MAP_add, int* c_use, int c_max) {
  int c = *c_use;
  if (c >= c_max) return 0.0f;
  c             = TXT_MAP_skip_spaces(MAP_add, c, c_max);
  bool neg      = false;
  bool point    = false;
  int  decimals = 0;
  // While the value stays within 2^24 every step is a whole number a float
  // holds exactly, so rounding after each byte changes nothing and the
  // steps run in integers; past that each step is rounded to float.
  int64_t n     = 0;
  float   v     = 0.0f;
  bool    exact = true;

  // The usual token first, [-]digits[.digits], in two tight loops (while
  // exact, then in float); any other byte leaves it to the general rules.
  if (c < c_max && MAP_add[c] == '-') neg = true, ++c;
  for (; c < c_max; ++c) {
    const unsigned digit = (unsigned)MAP_add[c] - 48u;
    if (digit > 9) {
      if (MAP_add[c] != '.' || point) break;
      point = true;
      continue;
    }
    n = n * 10 + digit;
    decimals += point;
    if (n > (1 << 24)) {
      exact = false, v = (float)n, ++c;
      break;
    }
  }
  if (!exact) {
    for (; c < c_max; ++c) {
      const unsigned digit = (unsigned)MAP_add[c] - 48u;
      if (digit > 9) {
        if (MAP_add[c] != '.' || point) break;
        point = true;
        continue;
      }
      v = (float)((double)v * 10.0 + (double)digit);
      decimals += point;
    }
  }
  // The general rules, for the rest of a token of any other shape.
  for (; c < c_max; ++c) {
    const unsigned char b = MAP_add[c];
    if (TXT_MAP_is_delim(b)) break;
    if (b == '-') {
      neg = true;
    } else if (b == '+') {
      neg = false;
    } else if (b == '.') {
      point = true;
    } else {
      if (exact) {
        const int64_t next = n * 10 + (b - 48);
        if (next <= (1 << 24) && next >= -(1 << 24))
          n = next;
        else
          exact = false, v = (float)(double)next;
      } else {
        v = (float)((double)v * 10.0 + (double)(b - 48));
      }
      decimals += point;
    }
  }
  *c_use = TXT_MAP_pass_delim(c);
  if (exact) v = (float)n;
  // The quotient in single precision is the double quotient rounded to
  // single: a double carries more than twice a float's digits, so the two
  // roundings never differ from one.
  if (decimals) v /= TXT_MAP_pow10(decimals);
  return neg ? -v : v;
}

// A word: after the spaces, the bytes up to a space, LF or CR (a NUL is
// kept), as a view into the data. The byte that ends it is not passed over.
// At or past c_max the view is empty.
inline std::string_view TXT_MAP_wrd_view(const unsigned char* MAP_add, int* c_use, int c_max) {
  int c = *c_use;
  if (c >= c_max) return {};
  c               = TXT_MAP_skip_spaces(MAP_add, c, c_max);
  const int start = c;
  while (c < c_max && !TXT_MAP_is_delim(MAP_add[c])) ++c;
  *c_use = c;
  return std::string_view((const char*)MAP_add + start, (size_t)(c - start));
}
// The same word copied: 'word' (may be null) receives it; at or past c_max
// it is emptied.
inline void TXT_MAP_wrd_scan(const unsigned char* MAP_add, int* c_use, int c_max, std::string* word = nullptr) {
  const std::string_view w = TXT_MAP_wrd_view(MAP_add, c_use, c_max);
  if (word) word->assign(w);
}

// The rest of the line after the spaces, up to NUL, LF or CR (inner and
// trailing blanks kept), as a view into the data; then over the line end
// and any empty lines after it. At or past c_max the view is empty and the
// cursor stays.
inline std::string_view TXT_MAP_str_view(const unsigned char* MAP_add, int* c_use, int c_max) {
  int c = *c_use;
  if (c >= c_max) return {};
  c               = TXT_MAP_skip_spaces(MAP_add, c, c_max);
  const int start = c;
  while (c < c_max && !TXT_MAP_is_eol(MAP_add[c])) ++c;
  const std::string_view text((const char*)MAP_add + start, (size_t)(c - start));
  while (c < c_max && TXT_MAP_is_eol(MAP_add[c])) ++c;  // TXT_MAP_finish_line
  *c_use = c;
  return text;
}
// The same text copied into 'text'; at or past c_max it is left as it was.
inline void TXT_MAP_str_scan(const unsigned char* MAP_add, int* c_use, int c_max, std::string* text) {
  if (*c_use >= c_max) return;
  text->assign(TXT_MAP_str_view(MAP_add, c_use, c_max));
}

// A keyword at the cursor: spaces skipped, then 'word' byte for byte
// (case-sensitive) followed at once by a space. On a match the cursor
// stands on that space and true comes back; otherwise it stands after the
// skipped spaces ("TEXTURE" does not match "TEXTURE_LIT", nor a keyword
// followed by a tab or a line end). Never reads at or past c_max.
inline bool TXT_MAP_keyword(const unsigned char* MAP_add, int* c_use, int c_max, std::string_view word) {
  const int c = TXT_MAP_skip_spaces(MAP_add, *c_use, c_max);
  *c_use      = c;
  const int n = (int)word.size();
  if (c >= c_max || c_max - c <= n) return false;  // the word and its space must fit
  if (std::memcmp(MAP_add + c, word.data(), (size_t)n) != 0 || MAP_add[c + n] != ' ') return false;
  *c_use = c + n;
  return true;
}

// Over the rest of the line and the run of line-end bytes (NUL, LF, CR)
// after it: the cursor stands on the next line's first byte, or at c_max.
inline void TXT_MAP_skip_line(const unsigned char* MAP_add, int* c_use, int c_max) {
  int c = *c_use;
  while (c < c_max && !TXT_MAP_is_eol(MAP_add[c])) ++c;
  while (c < c_max && TXT_MAP_is_eol(MAP_add[c])) ++c;
  if (c > *c_use) *c_use = c;
}

// True at or past c_max, or at the end line: "99" followed at once by CR or
// LF ("99 ", " 99" and a "99" that ends the data are rows).
inline bool TXT_MAP_at_end(const unsigned char* MAP_add, int c_use, int c_max) {
  if (c_use >= c_max) return true;
  return c_max - c_use >= 3 && MAP_add[c_use] == '9' && MAP_add[c_use + 1] == '9' &&
         (MAP_add[c_use + 2] == '\r' || MAP_add[c_use + 2] == '\n');
}

// ---------------------------------------------------------------------------
// Folder listing
// ---------------------------------------------------------------------------

// Lists the folder wrk_path (which must end in a separator; it is left in
// system form) into g_file, g_path and g_file_type: the folders and the
// files of 'file_type' (0 every entry, 1 folders only), sorted by name in
// unsigned byte order, at most the first 1000 of that order. A missing
// folder gives 0. Names beginning with '.' are dropped; names holding '|'
// or ':' are skipped with a line in the log. Every call lists the disk anew.
int opensave_getitems(int file_type);

// The listing's filter for entry n_ret: classifies it by extension and says
// whether to keep it (1) or drop it (0).
int opensave_takeit(int n_ret, int file_type);

// ---------------------------------------------------------------------------
// The file logic of the in-simulator file dialog (IO_opensave.cpp; the
// dialog itself is shell/hl_opensave.h)
// ---------------------------------------------------------------------------

// The folder a dialog of this code opens in (codes 2, 8, 9, 10 and 11: the
// aircraft, situation, replay, logbook and flight-plan folders); null when
// it has none.
const std::string* opensave_home_folder(int file_type);

// The dialog's folder chooser for wrk_path and the first 'count' entries of
// the listing: item 0 "Kavrel folder" (app_path), then, except for code 7,
// the folders from app_path down to wrk_path, then the listed subfolders
// while the item text stays under 500 characters. 'items' gets the texts
// joined by '-' (a '-' inside a name shows as a blank), 'folders' the
// folder of each item, 'steps' (may be null) the names from app_path down.
// Returns the number of items (at most 300).
int opensave_chooser(int file_type, int count, std::string* items, std::vector<std::string>* folders,
                     std::vector<std::string>* steps);

// The comment of the flight-data-recorder file at 'path' for the recorder
// dialog's preview (code 7): the text after its "COMM" key, empty when it
// has none, "-Not an FDR file-" when it cannot be opened as one of version
// 1 (another version included). Read again only when the path changes.
const std::string& opensave_fdr_comment(const std::string& path);
