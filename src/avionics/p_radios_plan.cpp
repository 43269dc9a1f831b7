// p_radios_plan.cpp -- the flight plan's table operations and its ".FMS"
// file: clearing an entry, making one the GPS destination, the
// latitude/longitude identifier, tying an entry to the navigation database,
// and reading and writing the whole plan.
// Runs: main thread: from the flight-management unit's keys, the flight
// start, the serial GPS unit and the plug-in calls; the destination hand-over
// once a second from the flight-plan pass.
// Reads: vec_apt, vec_nav, vec_fix, flt[0] (position), ins_type, veh[0].name.
// Writes: nav (the plan, the GPS destination, alt_hold_ft_fms), xer (a file
// refused or not saved), the plan's file.
//
// Index
//   [Entries]   clear, destination, identifier repair, database tie
//   [File]      the written form, the reader, the writer

#include "avionics/p_radios.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_catalogue.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"

namespace {

int plan_entry(int index) { return intlim(index, 0, FMS_ENTRIES - 1); }

// The file's version, and its size: 104 lines of at most a few hundred
// bytes; anything far larger is not a plan.
constexpr int    FMS_VERSION   = 3;
constexpr size_t FMS_MAX_BYTES = 1u << 20;

// Bytes that end a token of the file; ',' too for the older unit's reader.
// The writer turns every one of them inside a text field into '_'.
bool is_separator(unsigned char b, bool legacy) {
  return b == ' ' || b == '\t' || b == '\r' || b == '\n' || (legacy && b == ',');
}
bool is_written_separator(char b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == ','; }

}  // namespace

// [SECTION] Entries

void clear_an_entry(int index) {
  const int i = plan_entry(index);
  nav.fms_type[i] = 0;
  std::memset(nav.fms_idstr[i], 0, sizeof nav.fms_idstr[i]);
  std::memset(nav.fms_altstr[i], 0, sizeof nav.fms_altstr[i]);
  nav.fms_lat[i] = 0.0f;
  nav.fms_lon[i] = 0.0f;
}

void get_targ_for_index(int index) {
  const int i = plan_entry(index);
  // 1. The identifier (at most 149 characters, so the guarded copy holds it).
  char id[FMS_IDSTR_CHARS];
  const size_t n_id = strnlen(nav.fms_idstr[i], FMS_IDSTR_CHARS - 1);
  std::memcpy(id, nav.fms_idstr[i], n_id);
  id[n_id] = 0;
  C_to_C(id, nav.nav_id[NAV_GPS]);
  // 2.
  nav.gps_type      = nav.fms_type[i];
  nav.gps_use_index = nav.fms_index[i];
  // 3. Digits only; a '+' or '-' gives no value.
  const char*  s = nav.fms_altstr[i];
  const size_t n = strnlen(s, FMS_ALTSTR_CHARS);
  if (n < 1 || n > 9) return;
  long value = 0;
  for (size_t k = 0; k < n; ++k) {
    if (s[k] < '0' || s[k] > '9') return;
    value = value * 10 + (s[k] - '0');
  }
  if (value >= 1) nav.alt_hold_ft_fms = (float)value;
}

void normalize_latlon_entry(int index) {
  char* id = nav.fms_idstr[plan_entry(index)];
  // 1. Signs, separators and the end.
  if (id[0] != '-') id[0] = '+';
  id[3] = '.';
  id[6] = ' ';
  if (id[7] != '-') id[7] = '+';
  id[11] = '.';
  id[14] = 0;
  // 2. Every digit place holds a digit.
  static constexpr int DIGITS[] = {1, 2, 4, 5, 8, 9, 10, 12, 13};
  for (int k : DIGITS)
    if (id[k] < '0' || id[k] > '9') id[k] = '0';
  // 3. Hundredths of a degree, in double, stored as float.
  auto d = [&](int k) { return (double)(id[k] - '0'); };
  const double lat = (id[0] == '-' ? -1.0 : 1.0) * (10.0 * d(1) + d(2) + 0.1 * d(4) + 0.01 * d(5));
  const double lon = (id[7] == '-' ? -1.0 : 1.0) * (100.0 * d(8) + 10.0 * d(9) + d(10) + 0.1 * d(12) + 0.01 * d(13));
  nav.fms_lat[plan_entry(index)] = (float)lat;
  nav.fms_lon[plan_entry(index)] = (float)lon;
}

void resolve_entry_position(int index) {
  const int i    = plan_entry(index);
  const int kind = nav.fms_type[i];
  if (kind == 0) return;
  // 1. Searched from the entry before, or from the aircraft for entry 0.
  const float ref_lat = i > 0 ? nav.fms_lat[i - 1] : (float)flt[0].dob_lat;
  const float ref_lon = i > 0 ? nav.fms_lon[i - 1] : (float)flt[0].dob_lon;
  // 2. The identifier is short (the unit types at most 14 characters), so
  // the string stays in its own small buffer.
  const std::string id(nav.fms_idstr[i], strnlen(nav.fms_idstr[i], FMS_IDSTR_CHARS - 1));
  int found = nav.fms_index[i];
  if (!get_index_from_id(id, kind, &found, ref_lat, ref_lon)) return;
  // 3. The database position; an airport stands at its first runway, and
  // one without runways has none to give.
  float lat = nav.fms_lat[i], lon = nav.fms_lon[i];
  if (kind == FMS_TYPE_NDB || kind == FMS_TYPE_VOR) {
    if (found < 0 || (size_t)found >= vec_nav.size()) return;
    lat = vec_nav[(size_t)found].lat, lon = vec_nav[(size_t)found].lon;
  } else if (kind == FMS_TYPE_FIX) {
    if (found < 0 || (size_t)found >= vec_fix.size()) return;
    lat = vec_fix[(size_t)found].lat, lon = vec_fix[(size_t)found].lon;
  } else if (kind == FMS_TYPE_AIRPORT) {
    if (found < 0 || (size_t)found >= vec_apt.size() || vec_apt[(size_t)found].rwy.empty()) return;
    lat = vec_apt[(size_t)found].rwy[0].lat, lon = vec_apt[(size_t)found].rwy[0].lon;
  }
  nav.fms_index[i] = found;
  nav.fms_lat[i]   = lat;
  nav.fms_lon[i]   = lon;
}

// [SECTION] File

namespace {

// One plan as the file carries it, checked whole before the plan is touched.
struct FmsScratch {
  int32_t type[FMS_ENTRIES];
  char    idstr[FMS_ENTRIES][FMS_IDSTR_CHARS];
  int32_t index[FMS_ENTRIES];
  char    altstr[FMS_ENTRIES][FMS_ALTSTR_CHARS];
  float   lat[FMS_ENTRIES];
  float   lon[FMS_ENTRIES];
};

// Tokens of the mapped file: runs of bytes between separators.
struct TokenReader {
  const unsigned char* p;
  size_t               n, at;
  bool                 legacy;

  // The next token, or an empty view at the end of the data.
  std::string_view next() {
    while (at < n && is_separator(p[at], legacy)) ++at;
    const size_t start = at;
    while (at < n && !is_separator(p[at], legacy)) ++at;
    return std::string_view((const char*)p + start, at - start);
  }
  // Over the rest of the current line and its line end.
  void skip_line() {
    while (at < n && p[at] != '\n' && p[at] != '\r') ++at;
    if (at < n && p[at] == '\r') ++at;
    if (at < n && p[at] == '\n') ++at;
  }
};

// A whole decimal integer token: an optional sign and 1 to 10 digits within
// the int range.
bool parse_int(std::string_view t, int32_t* out) {
  size_t k   = 0;
  bool   neg = false;
  if (k < t.size() && (t[k] == '-' || t[k] == '+')) neg = t[k] == '-', ++k;
  if (k == t.size() || t.size() - k > 10) return false;
  int64_t v = 0;
  for (; k < t.size(); ++k) {
    if (t[k] < '0' || t[k] > '9') return false;
    v = v * 10 + (t[k] - '0');
  }
  if (neg) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *out = (int32_t)v;
  return true;
}

// A whole decimal number token: sign, digits, one point, an exponent;
// finite in single precision.
bool parse_float(std::string_view t, float* out) {
  if (t.empty() || t.size() > 60) return false;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
  char buf[64];
  std::memcpy(buf, t.data(), t.size());
  buf[t.size()] = 0;
  char*       end = nullptr;
  const float v   = std::strtof(buf, &end);
  if (end != buf + t.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Reads the file at 'path' into 's'; null on success, else the reason.
const char* read_plan(const std::string& path, bool legacy, FmsScratch* s) {
  std::string sys = path;
  set_dir_chars(sys);
  sys = SYS_map_path(sys.c_str());
  unsigned char* begin = nullptr;
  TolvMappedFile map(sys.c_str(), &begin, FMS_MAX_BYTES);
  if (!begin) return map.too_large() ? "the file is too large to be a flight plan" : "the file could not be opened";
  TokenReader in{begin, map.size(), 0, legacy};
  // The common text header: "I" (or "A"), then the version line.
  if (begin[0] != 'I' && begin[0] != 'A') return "the file does not begin with I or A";
  in.skip_line();
  int32_t version = 0;
  if (!parse_int(in.next(), &version)) return "the version line holds no number";
  if (version != FMS_VERSION) return "the file is not of version 3";
  in.skip_line();
  // The destination and displayed entries, checked and then set aside.
  int32_t ignored = 0;
  if (!parse_int(in.next(), &ignored) || !parse_int(in.next(), &ignored))
    return "the entry indices are missing or not numbers";
  for (int i = 0; i < FMS_ENTRIES; ++i) {
    if (!parse_int(in.next(), &s->type[i])) return "an entry's kind is missing or not a number";
    const std::string_view id = in.next();
    if (id.empty()) return "an entry's identifier is missing";
    const std::string_view alt = in.next();
    if (alt.empty()) return "an entry's altitude is missing";
    std::memset(s->idstr[i], 0, sizeof s->idstr[i]);
    std::memset(s->altstr[i], 0, sizeof s->altstr[i]);
    std::memcpy(s->idstr[i], id.data(), std::min(id.size(), (size_t)FMS_IDSTR_CHARS - 1));
    std::memcpy(s->altstr[i], alt.data(), std::min(alt.size(), (size_t)FMS_ALTSTR_CHARS - 1));
    if (!parse_float(in.next(), &s->lat[i]) || !parse_float(in.next(), &s->lon[i]))
      return "an entry's position is missing, not a number or not finite";
  }
  return nullptr;
}

// The plan in its written form, in place (it stays so after a save).
void put_in_written_form() {
  for (int i = 0; i < FMS_ENTRIES; ++i) {
    char* id  = nav.fms_idstr[i];
    char* alt = nav.fms_altstr[i];
    id[FMS_IDSTR_CHARS - 1]   = 0;
    alt[FMS_ALTSTR_CHARS - 1] = 0;
    if (!id[0]) std::memcpy(id, "----", 5);
    if (!alt[0]) std::memcpy(alt, "0", 2);
    for (int k = 0; k < FMS_IDSTR_CHARS; ++k)
      if (is_written_separator(id[k])) id[k] = '_';
    for (int k = 0; k < FMS_ALTSTR_CHARS; ++k)
      if (is_written_separator(alt[k])) alt[k] = '_';
    if (!std::isfinite(nav.fms_lat[i])) nav.fms_lat[i] = 0.0f;
    if (!std::isfinite(nav.fms_lon[i])) nav.fms_lon[i] = 0.0f;
  }
}

// The file's bytes for the plan in memory (already in its written form).
std::string plan_text() {
  std::string out;
  out.reserve(104 * 200);
  char line[400];
  std::snprintf(line, sizeof line, "I\r\n%d version\r\n%6d\r\n%6d\r\n", FMS_VERSION, (int)nav.fms_next_index,
                (int)nav.fms_disp_index);
  out += line;
  for (int i = 0; i < FMS_ENTRIES; ++i) {
    std::snprintf(line, sizeof line, "%6d  %s  %s  %12.6f  %12.6f\r\n", (int)nav.fms_type[i], nav.fms_idstr[i],
                  nav.fms_altstr[i], (double)nav.fms_lat[i], (double)nav.fms_lon[i]);
    out += line;
  }
  return out;
}

// The source lines the flight-plan alert names, fixed so that reports from
// every build compare: the current unit's, and the older panel's unit's.
constexpr int FMS_ALERT_LINE        = 775;
constexpr int FMS_LEGACY_ALERT_LINE = 5762;

// The user is told in the unit's own words, then which file and why; the
// log says the same. The older panel's unit names its own module.
void tell_failure(const std::string& path, const char* what, const std::string& why, bool legacy) {
  const std::string image = ins_type >= 0 && ins_type < INS_TYPE_COUNT ? ins_path[ins_type] : std::string();
  xer << "IO_fms: could not " << what << " the flight plan " << path << ": " << why << '\n';
  xer.flush();
  __MACIBM_alert(0, "I could not deal with this flight plan file!", image, veh[0].name,
                 std::string("Could not ") + what + " " + path + ": " + why + ".", legacy ? ALERT_INFORM2 : ALERT_INFORM,
                 legacy ? "OLD_p_update" : "p_radios.cpp", legacy ? FMS_LEGACY_ALERT_LINE : FMS_ALERT_LINE);
}

}  // namespace

bool IO_fms(const std::string& path, int mode, bool legacy) {
  if (mode == 7) {
    put_in_written_form();
    std::string err;
    if (!IO_replace_file(path, plan_text(), &err)) {
      tell_failure(path, "save", err, legacy);
      return false;
    }
    return true;
  }

  // Reading: the whole file into a scratch table first.
  auto        s   = std::make_unique<FmsScratch>();
  const char* why = read_plan(path, legacy, s.get());
  if (why) {
    tell_failure(path, "read", why, legacy);
    return false;
  }
  // Kind 13 is the files' old code of a latitude/longitude point, which the
  // current unit reads as one; the older panel's unit takes every kind as
  // read. Each entry is tied to the database at its own position, an entry
  // that matches nothing keeping the index it had.
  for (int i = 0; i < FMS_ENTRIES; ++i) {
    if (s->type[i] == 13 && !legacy) s->type[i] = FMS_TYPE_LATLON;
    s->index[i] = nav.fms_index[i];
    const std::string id(s->idstr[i]);
    get_index_from_id(id, s->type[i], &s->index[i], s->lat[i], s->lon[i]);
  }
  std::memcpy(nav.fms_type, s->type, sizeof nav.fms_type);
  std::memcpy(nav.fms_idstr, s->idstr, sizeof nav.fms_idstr);
  std::memcpy(nav.fms_index, s->index, sizeof nav.fms_index);
  std::memcpy(nav.fms_altstr, s->altstr, sizeof nav.fms_altstr);
  std::memcpy(nav.fms_lat, s->lat, sizeof nav.fms_lat);
  std::memcpy(nav.fms_lon, s->lon, sizeof nav.fms_lon);
  nav.fms_next_index = legacy ? 0 : 1;
  nav.fms_disp_index = 0;
  return true;
}
