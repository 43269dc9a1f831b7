// logbook.cpp -- the pilot's logbook: reading and writing its text file,
// opening the entry of each flight and adding up the flight in progress.
// Runs: main thread; read at start-up, an entry at every flight start, the
// flight's times and landings every frame while flying (the in-flight world
// step), written by the quit command, the logbook screen, a new entry and
// the normal end of the program.
// Reads: mnw.real_*, the clocks and prd_FM of mnw, flt[0].onground_any,
// atm.vis_sky, veh[0], vec_apt, log_path.  Writes: msc (logbook fields).
//
// The file, CR LF line ends:
//   I
//   1 version
//   2  60315    KSBD    KLAX   1   1.3   0.2   0.0   1.3  N172SP  Trainer
//   ...
//   99
// Each field after the marker "2 " is right-aligned in its width (6, 6, 6,
// 2, then four times of width 4 with one decimal, then 6) and followed by
// two blanks; the aircraft takes the rest of the line. An empty identifier
// or tail is written "-" and blanks inside a tail "_", so that every field
// reads back as it was written.

#include "sim/logbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/mem_map.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "platform/sys_write_file.h"

static constexpr const char* LOG_DEFAULT_PILOT = "Tolvik Pilot.txt";
static constexpr int         LOG_ACFT_KEPT     = 38;  // aircraft characters an entry keeps
// The most a logbook file may hold: 5000 entries of at most 260 characters
// as written (each time of a float's full width, 41) is 1.3 MB; the cap
// leaves room for a file kept by hand with wider gaps between its fields.
static constexpr long long   LOG_FILE_MAX_BYTES = 4ll << 20;
static constexpr double      LOG_REUSE_HOURS   = 0.05;  // a flight this short gives its entry to the next

// Files this run could not read cleanly (mapped paths): never written over.
static std::vector<std::string> s_keep_paths;
// Set once the logbook has been read or started anew: before that, memory
// holds no logbook and writing it would empty the user's file.
static bool s_loaded = false;

void logbook_test_reset() {
  s_keep_paths.clear();
  s_loaded = false;
}

// ===========================================================================
// [SECTION] Names and paths
// ===========================================================================

bool logbook_name_ok(const char* name) {
  if (!name) return false;
  const size_t n = strnlen(name, LOG_PILOT_CHARS);
  if (n == 0 || n >= (size_t)LOG_PILOT_CHARS) return false;
  if (!strcmp(name, ".") || !strcmp(name, "..")) return false;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = (unsigned char)name[i];
    if (b == '/' || b == '\\' || b == ':' || b < 32 || b == 127) return false;
  }
  return true;
}

static std::string logbook_path_of(const char* name) { return SYS_map_path((log_path + name).c_str()); }

bool logbook_exists(const char* name) { return logbook_name_ok(name) && SYS_is_file(logbook_path_of(name).c_str()); }

static bool is_kept(const std::string& path) {
  return std::find(s_keep_paths.begin(), s_keep_paths.end(), path) != s_keep_paths.end();
}

// Zeroes entries first .. last (clamped to the arrays).
static void zero_entries(int first, int last) {
  first = std::max(first, 0);
  last  = std::min(last, LOG_ENTRIES - 1);
  if (first > last) return;
  const size_t n = (size_t)(last - first + 1);
  std::memset(&msc.log_date[first], 0, n * sizeof msc.log_date[0]);
  std::memset(&msc.log_tail[first], 0, n * sizeof msc.log_tail[0]);
  std::memset(&msc.log_acft[first], 0, n * sizeof msc.log_acft[0]);
  std::memset(&msc.log_depa[first], 0, n * sizeof msc.log_depa[0]);
  std::memset(&msc.log_dest[first], 0, n * sizeof msc.log_dest[0]);
  std::memset(&msc.log_numb_land[first], 0, n * sizeof msc.log_numb_land[0]);
  std::memset(&msc.log_flit_time[first], 0, n * sizeof msc.log_flit_time[0]);
  std::memset(&msc.log_nigt_time[first], 0, n * sizeof msc.log_nigt_time[0]);
  std::memset(&msc.log_inst_time[first], 0, n * sizeof msc.log_inst_time[0]);
  std::memset(&msc.log_xcnt_time[first], 0, n * sizeof msc.log_xcnt_time[0]);
}

static void clear_entries() {
  zero_entries(0, LOG_ENTRIES - 1);
  msc.log_index = -1;
}

// Copies at most 'keep' bytes of 'src' (stopping at a NUL) into a field of
// 'size' bytes, NUL-padded.
static void put_field(char* dst, size_t size, const char* src, size_t src_len, size_t keep) {
  std::memset(dst, 0, size);
  size_t n = std::min(src_len, std::min(keep, size - 1));
  for (size_t i = 0; i < n; ++i) {
    if (!src[i]) break;
    dst[i] = src[i];
  }
}

// ===========================================================================
// [SECTION] The entry of a flight
// ===========================================================================

static void alert_too_many(const char* first_line, int line) {
  __MACIBM_alert(mnw.top_win, first_line, "Throw away your logbook file in your logbook folder!",
                 "Or, if you want to keep a record of your flights, rename it to the dates it was in use or something "
                 "like that.",
                 "That way, you can keep your old logbook saved and Tolvik will start a new one, just like pilots save "
                 "old logbooks.",
                 ALERT_INFORM2, "FUNCT", line);
}

void logbook_entry() {
  // 1. A flight of 3 minutes or less leaves its entry to the next.
  bool moved = false;
  if (msc.log_index < 0 || (double)msc.log_flit_time[msc.log_index] > LOG_REUSE_HOURS) {
    msc.log_index = std::clamp(msc.log_index + 1, 0, LOG_ENTRIES - 1);
    moved         = true;
  }
  // 2.
  if (msc.log_index >= LOG_ENTRIES - 1) alert_too_many("Too many logbook entries! (Tolvik allows 5000.)", 179);

  // 3. The entry: the tail cut to 6 characters and the aircraft file name
  // without its extension cut to 38, so that memory holds what the file
  // will; a name of fewer than four characters has no extension to drop.
  const int e     = msc.log_index;
  msc.log_date[e] = mnw.real_year * 10000 + mnw.real_month * 100 + mnw.real_day;
  put_field(msc.log_tail[e], LOG_TAIL_CHARS, veh[0].tailnum, strnlen(veh[0].tailnum, sizeof veh[0].tailnum),
            LOG_TAIL_CHARS - 1);
  size_t name_len = strnlen(veh[0].name, sizeof veh[0].name);
  if (name_len >= 4) name_len -= 4;
  put_field(msc.log_acft[e], LOG_ACFT_CHARS, veh[0].name, name_len, LOG_ACFT_KEPT);
  const int   a  = msc.loc_apt_wrl;
  const char* id = a >= 0 && a < (int)vec_apt.size() ? vec_apt[a].apt_id : "";
  put_field(msc.log_depa[e], APT_ID_CHARS, id, strnlen(id, APT_ID_CHARS), 4);
  put_field(msc.log_dest[e], APT_ID_CHARS, id, strnlen(id, APT_ID_CHARS), 4);
  msc.log_numb_land[e] = 0;
  msc.log_flit_time[e] = msc.log_nigt_time[e] = msc.log_inst_time[e] = msc.log_xcnt_time[e] = 0.0f;

  // A finished flight is on the disk as soon as the next one starts: a run
  // that ends without the quit command (a crash, a kill) keeps it.
  if (moved && e > 0 && s_loaded && !is_kept(logbook_path_of(msc.log_pilot))) logbook_write();
}

void logbook_clear() {
  clear_entries();
  msc.log_index = 0;
  s_loaded      = true;
  logbook_entry();
}

// ===========================================================================
// [SECTION] The flight in progress
// ===========================================================================

namespace {

// What the accrual keeps between frames: the time aloft since the last
// airport, the last touchdown, and the airport of the last landing.
struct flight_state {
  bool  first               = true;
  float trip_time           = 0.0f;
  int   was_onground        = 0;
  float last_touchdown_time = 0.0f;
  int   last_loc_apt_wrl    = 0;
  bool  touched_before      = false;
};
flight_state s_f;

}  // namespace

void logbook_test_reset_accrual() { s_f = flight_state{}; }

void logbook_accrue() {
  const flt_struct& u  = flt[0];
  const float       dt = mnw.prd_FM;

  if (s_f.first) s_f.first = false, s_f.was_onground = u.onground_any;
  const int   e     = msc.log_index;
  const bool  has_e = e >= 0 && e < LOG_ENTRIES;
  const float hours = dt / 3600.0f;
  if (has_e) {
    if (atm.vis_sky < 3.0f * con.nmtomtrs) msc.log_inst_time[e] += hours;
    const float hr = mnw.locl_time / 3600.0f;
    if (!(hr >= 5.0f && hr <= 19.0f)) msc.log_nigt_time[e] += hours;
    msc.log_flit_time[e] += hours;
  }
  if (!u.onground_any) s_f.trip_time += hours;
  if (u.onground_any && !s_f.was_onground) {
    if (mnw.totl_time - s_f.last_touchdown_time > 60.0f) {
      const int a = msc.loc_apt_wrl;
      if (has_e) {
        msc.log_numb_land[e]++;
        std::memset(msc.log_dest[e], 0, sizeof msc.log_dest[e]);
        if (a >= 0 && a < (int)vec_apt.size()) std::memcpy(msc.log_dest[e], vec_apt[a].apt_id, 4);
      }
      s_f.last_touchdown_time = mnw.totl_time;
    }
    if (!s_f.touched_before) s_f.touched_before = true, s_f.last_loc_apt_wrl = msc.loc_apt_wrl;
    if (msc.loc_apt_wrl != s_f.last_loc_apt_wrl) {
      if (has_e) msc.log_xcnt_time[e] += s_f.trip_time;
      s_f.trip_time = 0.0f;
    }
    s_f.last_loc_apt_wrl = msc.loc_apt_wrl;
  }
  s_f.was_onground = u.onground_any;
}

// ===========================================================================
// [SECTION] Writing
// ===========================================================================

// A word field: "-" when empty, blanks and the reader's other separators
// inside it as '_'.
static void word_field(char* out, const char* s, size_t size) {
  const size_t n = strnlen(s, size);
  if (n == 0) {
    std::strcpy(out, "-");
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const char b = s[i];
    out[i]       = (b == ' ' || b == '\t' || b == ',' || b == '\r' || b == '\n') ? '_' : b;
  }
  out[n] = 0;
}

std::string logbook_image() {
  std::string out;
  const int   last = std::min(msc.log_index, LOG_ENTRIES - 1);
  out.reserve(32 + (size_t)(last + 1) * 110);
  out += "I\r\n1 version\r\n";
  char line[700];
  char depa[APT_ID_CHARS + 1], dest[APT_ID_CHARS + 1], tail[LOG_TAIL_CHARS + 1];
  char acft[LOG_ACFT_CHARS + 1];
  for (int i = 0; i <= last; ++i) {
    word_field(depa, msc.log_depa[i], APT_ID_CHARS);
    word_field(dest, msc.log_dest[i], APT_ID_CHARS);
    word_field(tail, msc.log_tail[i], LOG_TAIL_CHARS);
    const size_t an = strnlen(msc.log_acft[i], LOG_ACFT_CHARS);
    std::memcpy(acft, msc.log_acft[i], an);
    acft[an] = 0;
    // A line end inside the aircraft would end the line early.
    for (size_t k = 0; k < an; ++k)
      if (acft[k] == '\r' || acft[k] == '\n') acft[k] = ' ';
    const int n = std::snprintf(line, sizeof line, "2 %6d  %6s  %6s  %2d  %4.1f  %4.1f  %4.1f  %4.1f  %6s  %s\r\n",
                                std::clamp(msc.log_date[i], 0, 999999), depa, dest, msc.log_numb_land[i],
                                (double)msc.log_flit_time[i], (double)msc.log_nigt_time[i],
                                (double)msc.log_inst_time[i], (double)msc.log_xcnt_time[i], tail, acft);
    out.append(line, (size_t)std::clamp(n, 0, (int)sizeof line - 1));
  }
  out += "99\r\n";
  return out;
}

// Writes the image; false with the reason when it did not reach the disk.
static bool write_image(const std::string& path, std::string* err) {
  const std::string folder = SYS_map_path(log_path.c_str());
  if (!SYS_is_dir(folder.c_str()) && !SYS_make_dirs(folder.c_str(), err)) return false;
  const std::string image = logbook_image();
  return SYS_write_file_replace(path.c_str(), image.data(), image.size(), err);
}

void logbook_write() {
  const std::string path = logbook_path_of(msc.log_pilot);
  if (!logbook_name_ok(msc.log_pilot)) return;  // logbook_read has put a good name in place
  if (is_kept(path)) {
    __MACIBM_alert(mnw.top_win, "I did not save your logbook over this file, which I could not read:", path,
                   "It stays as it is. To log your flights, start a new logbook under another name",
                   "with the new-logbook button of the logbook screen.", ALERT_INFORM2, "FUNCT", __LINE__);
    return;
  }
  std::string err;
  if (!write_image(path, &err))
    __MACIBM_alert(mnw.top_win, "I could not save your logbook!", path, err,
                   "The logbook file that was there before is as it was.", ALERT_INFORM2, "FUNCT", __LINE__);
}

void logbook_write_at_exit() {
  if (!s_loaded || !logbook_name_ok(msc.log_pilot)) return;
  const std::string path = logbook_path_of(msc.log_pilot);
  if (is_kept(path)) {
    cyc << "logbook_write_at_exit: " << path << " could not be read; left as it was\n";
    return;
  }
  std::string err;
  if (!write_image(path, &err))
    cyc << "logbook_write_at_exit: " << path << ": " << err << '\n';
  else
    cyc << "logbook_write_at_exit: " << (msc.log_index + 1) << " entries to " << path << '\n';
}

// ===========================================================================
// [SECTION] Reading
// ===========================================================================
namespace {

// The reader's separators: blank, tab, CR, LF and comma.
inline bool is_log_sep(unsigned char b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == ','; }

struct LogScan {
  const unsigned char* d;
  size_t               n;
  size_t               c = 0;

  // The next word after the separators: [*b, *e); false at the end of the
  // data. The separator that ends it is consumed, unless it ends the line.
  bool word(size_t* b, size_t* e) {
    while (c < n && is_log_sep(d[c])) ++c;
    if (c >= n) return false;
    *b = c;
    while (c < n && !is_log_sep(d[c])) ++c;
    *e = c;
    if (c < n && d[c] != '\r' && d[c] != '\n') ++c;
    return true;
  }
  // The 1-based line of byte 'at'.
  int line_of(size_t at) const {
    int line = 1;
    for (size_t i = 0; i < at && i < n; ++i)
      if (d[i] == '\n' || (d[i] == '\r' && (i + 1 >= n || d[i + 1] != '\n'))) ++line;
    return line;
  }
};

// A whole number of the token: an optional sign and 1 to 10 digits within
// the range of int32.
bool to_int(const unsigned char* b, const unsigned char* e, int32_t* v) {
  bool neg = false;
  if (b < e && (*b == '-' || *b == '+')) neg = *b == '-', ++b;
  if (b == e || e - b > 10) return false;
  int64_t x = 0;
  for (; b < e; ++b) {
    if (*b < '0' || *b > '9') return false;
    x = x * 10 + (*b - '0');
  }
  if (neg) x = -x;
  if (x < INT32_MIN || x > INT32_MAX) return false;
  *v = (int32_t)x;
  return true;
}

// A decimal number of the token in fixed notation, rounded once to single
// precision; finite.
bool to_float(const unsigned char* b, const unsigned char* e, float* v) {
  if (b < e && *b == '+') ++b;
  if (b == e) return false;
  // The usual field, digits with at most one decimal point and 7 digits in
  // all: whole number over a power of ten, both exact in single precision,
  // so the one rounding of the division is the decimal value's rounding.
  if (e - b <= 8) {
    int32_t n = 0, digits = 0, decimals = -1;
    for (const unsigned char* p = b; p < e; ++p) {
      if (*p >= '0' && *p <= '9') {
        n = n * 10 + (*p - '0'), ++digits;
        if (decimals >= 0) ++decimals;
      } else if (*p == '.' && decimals < 0) {
        decimals = 0;
      } else {
        digits = -1;
        break;
      }
    }
    if (digits > 0 && digits <= 7) {
      static constexpr float pow10[8] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
      *v = (float)n / pow10[decimals > 0 ? decimals : 0];
      return true;
    }
  }
  const auto r = std::from_chars((const char*)b, (const char*)e, *v, std::chars_format::fixed);
  return r.ec == std::errc() && r.ptr == (const char*)e && std::isfinite(*v);
}

}  // namespace

bool logbook_parse(const unsigned char* data, size_t size, int* bad_line, const char** why, int* entries) {
  int         line_unused;
  const char* why_unused;
  int         count_unused;
  if (!bad_line) bad_line = &line_unused;
  if (!why) why = &why_unused;
  if (!entries) entries = &count_unused;
  *bad_line = 0, *why = "", *entries = 0;
  // Each entry read overwrites its fields whole; what lies past the new
  // last entry is zeroed at the end.
  const int old_last = msc.log_index;
  msc.log_index      = -1;

  LogScan s{data, size};
  size_t  b = 0, e = 0;
  auto    fail = [&](size_t at, const char* reason) {
    *bad_line = s.line_of(at);
    *why      = reason;
    zero_entries(0, std::max(old_last, msc.log_index));
    msc.log_index = -1;
    return false;
  };

  // The header: "I" (or "A"), then the version line "1 version".
  if (size == 0 || (data[0] != 'I' && data[0] != 'A')) return fail(0, "not a logbook file");
  while (s.c < size && data[s.c] != '\r' && data[s.c] != '\n') ++s.c;
  int32_t version = 0;
  if (!s.word(&b, &e)) return fail(size, "no version");
  if (!to_int(data + b, data + e, &version)) return fail(b, "no version");
  if (version != 1) return fail(b, "a logbook of another version");
  while (s.c < size && data[s.c] != '\r' && data[s.c] != '\n') ++s.c;

  // The entries, each after the marker 2, until "99" or the end of the data.
  for (;;) {
    if (!s.word(&b, &e)) break;
    int32_t marker = 0;
    if (!to_int(data + b, data + e, &marker) || (marker != 2 && marker != 99))
      return fail(b, "an entry should begin here");
    if (marker == 99) break;
    ++*entries;
    const int i   = std::min(msc.log_index + 1, LOG_ENTRIES - 1);
    msc.log_index = i;

    auto need = [&](size_t* wb, size_t* we) { return s.word(wb, we); };
    auto num  = [&](int32_t* v) -> int {  // 0 good, 1 cut, 2 not a number
      if (!need(&b, &e)) return 1;
      return to_int(data + b, data + e, v) ? 0 : 2;
    };
    auto flt = [&](float* v) -> int {
      if (!need(&b, &e)) return 1;
      return to_float(data + b, data + e, v) ? 0 : 2;
    };
    // A field the entry cannot hold whole (too long, or a NUL inside) is
    // refused: written back it would come out shortened.
    auto fits = [&](size_t fb, size_t fe, size_t keep) {
      return fe - fb <= keep && !std::memchr(data + fb, 0, fe - fb);
    };
    auto text = [&](char* dst, size_t dst_size, size_t keep, bool tail) -> int {  // 0 good, 1 cut, 2 too long
      if (!need(&b, &e)) return 1;
      if (!fits(b, e, keep)) return 2;
      put_field(dst, dst_size, (const char*)data + b, e - b, keep);
      // "-" stands for an empty field (as kept: a NUL may end the word early).
      if (dst[0] == '-' && dst[1] == 0) {
        std::memset(dst, 0, dst_size);
        return 0;
      }
      if (tail)
        for (size_t k = 0; k < dst_size && dst[k]; ++k)
          if (dst[k] == '_') dst[k] = ' ';
      return 0;
    };
    static const char* const cut    = "the file ends inside an entry";
    static const char* const notnum = "a number is missing or is not a number";
    static const char* const longid = "an airport identifier is longer than the 4 characters an entry holds";

    int r;
    if ((r = num(&msc.log_date[i]))) return fail(r == 1 ? size : b, r == 1 ? cut : notnum);
    if ((r = text(msc.log_depa[i], APT_ID_CHARS, 4, false))) return fail(r == 1 ? size : b, r == 1 ? cut : longid);
    if ((r = text(msc.log_dest[i], APT_ID_CHARS, 4, false))) return fail(r == 1 ? size : b, r == 1 ? cut : longid);
    if ((r = num(&msc.log_numb_land[i]))) return fail(r == 1 ? size : b, r == 1 ? cut : notnum);
    float* const times[4] = {&msc.log_flit_time[i], &msc.log_nigt_time[i], &msc.log_inst_time[i],
                             &msc.log_xcnt_time[i]};
    for (float* t : times)
      if ((r = flt(t))) return fail(r == 1 ? size : b, r == 1 ? cut : notnum);
    if ((r = text(msc.log_tail[i], LOG_TAIL_CHARS, LOG_TAIL_CHARS - 1, true)))
      return fail(r == 1 ? size : b, r == 1 ? cut : "a tail number is longer than the 6 characters an entry holds");

    // The aircraft: the rest of the line after blanks and tabs.
    while (s.c < size && (data[s.c] == ' ' || data[s.c] == '\t')) ++s.c;
    const size_t ab = s.c;
    while (s.c < size && data[s.c] != '\r' && data[s.c] != '\n') ++s.c;
    if (!fits(ab, s.c, LOG_ACFT_KEPT))
      return fail(ab, "an aircraft name is longer than the 38 characters an entry holds, or holds a NUL");
    put_field(msc.log_acft[i], LOG_ACFT_CHARS, (const char*)data + ab, s.c - ab, LOG_ACFT_KEPT);
  }
  zero_entries(msc.log_index + 1, old_last);
  return true;
}

void logbook_read() {
  s_loaded = true;
  // A name the preference file brought that cannot name a file there.
  if (!logbook_name_ok(msc.log_pilot)) {
    cyc << "logbook_read: the pilot's name \"" << std::string(msc.log_pilot, strnlen(msc.log_pilot, LOG_PILOT_CHARS))
        << "\" cannot name a logbook file; using \"" << LOG_DEFAULT_PILOT << "\"\n";
    TEXT_copy(msc.log_pilot, sizeof msc.log_pilot, LOG_DEFAULT_PILOT);
  }
  clear_entries();
  const std::string path  = logbook_path_of(msc.log_pilot);
  unsigned char*    begin = nullptr;
  TolvMappedFile    file(path.c_str(), &begin, LOG_FILE_MAX_BYTES);
  if (file.too_large()) {
    // Refused from its size, before it is read; and never written over.
    IO_log_too_large("logbook_read", path, (long long)file.too_large(), LOG_FILE_MAX_BYTES);
    s_keep_paths.push_back(path);
    __MACIBM_alert(mnw.top_win, "I could not read your logbook file:", path,
                   "It is " + std::to_string(file.too_large()) + " bytes, more than a logbook can hold.",
                   "I will not write over it. To log your flights, start a new logbook on the logbook screen.",
                   ALERT_INFORM2, "FUNCT", __LINE__);
    return;
  }
  if (!begin) return;  // no logbook yet: an empty one

  int         bad_line = 0, entries = 0;
  const char* why      = "";
  if (!logbook_parse(file.begin(), file.size(), &bad_line, &why, &entries)) {
    s_keep_paths.push_back(path);
    __MACIBM_alert(mnw.top_win, "I could not read your logbook file:", path,
                   "Line " + std::to_string(bad_line) + ": " + why + ".",
                   "I will not write over it. To log your flights, start a new logbook on the logbook screen.",
                   ALERT_INFORM2, "FUNCT", __LINE__);
    return;
  }
  // More entries than the logbook holds: writing would drop every one past
  // the 5000th, so the file is kept as it is.
  if (entries > LOG_ENTRIES) s_keep_paths.push_back(path);
  if (msc.log_index >= LOG_ENTRIES - 1) alert_too_many("Too many logbook entries! (Tolvik allows 5000).", 256);
}
