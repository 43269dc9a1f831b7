// io_apt_files.cpp -- the airport data file ("apt.dat": read, appended from
// scenery packages, written back), the fix file ("fix.dat") and the airway
// file ("awy.dat"); the runway end designators and the default start.
// Runs: IO_apt and IO_awy on the main thread, IO_fix on a worker beside
// IO_awy. Each reader writes only its own records and keeps no shared
// scratch, so the fix and airway readers may run at the same time, and the
// airport reader beside the navaid reader.
// Reads: env.planet, ear_path, mar_path, con.fttomtrs, con.mtrstoft.
// Writes: vec_apt, apt_hash, copyright_apt (IO_apt); vec_fix (IO_fix);
// vec_loa, vec_hia (IO_awy); nav_skips.fix, nav_skips.awy; xer (a line for
// rows with no airport, one for rows skipped for their values).

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/load_close.h"
#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "core/hl_alert.h"

namespace {

// The source lines the airport alerts name, fixed so that reports from
// every build compare.
enum {
  APT_LINE_ACCESS   = 302,
  APT_LINE_NO_RWY   = 340,
  APT_LINE_DUP_RWY  = 361,
  APT_LINE_WIDTH    = 372,
  APT_LINE_LENGTH   = 378,
  APT_LINE_BEACON   = 390,
  APT_LINE_WINDSOCK = 396,
};

// A runway's length and width must reach one foot.
constexpr float APT_MIN_FT_MTRS = 0.3048f;
// A beacon or windsock more than this far from the first runway in both
// latitude and longitude is out of place.
constexpr float APT_NEAR_DEG = 0.2f;
// Runway slope of the file versions before 810, as "0300.0300" reads.
constexpr float APT_OLD_SLOPE = 300.03f;

// Surface code (index) to the texture slot of its image.
constexpr uint8_t k_surf_tex[] = {113, 113, 114, 115, 116, 117, 119, 120, 121, 122, 105, 106, 118, 128};

uint8_t surface_to_tex(int32_t code) {
  return (code >= 1 && code < (int32_t)sizeof k_surf_tex) ? k_surf_tex[code] : 113;
}
int tex_to_surface(uint8_t tex) {
  for (int code = 1; code < (int)sizeof k_surf_tex; ++code)
    if (k_surf_tex[code] == tex) return code;
  return 0;
}

int32_t clamp_int(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// A text of 500 characters or more (counted up to a NUL) raises the fatal
// "String too long!" of the guarded copy, as every long text field does.
void guard_length(std::string_view text) {
  if (text.size() < (size_t)C_TO_C_FIELD) return;
  const size_t n = strnlen(text.data(), text.size());
  if (n >= (size_t)C_TO_C_FIELD) {
    char scratch[C_TO_C_FIELD];
    C_to_C(std::string(text.substr(0, n)), scratch);  // raises the alert
  }
}

// The rows of the file being read that were skipped so far, and its path:
// a fatal alert ends the program before the end of the file, so the count
// is logged before it. Set by IO_apt_mapped (main thread only).
struct apt_skip_state {
  int                skipped  = 0;
  int                airports = 0;  // airports dropped: every runway row skipped
  const std::string* path     = nullptr;
};
apt_skip_state g_apt_skips;

void log_apt_skips() {
  if (g_apt_skips.path) NAV_log_skipped("IO_apt", *g_apt_skips.path, g_apt_skips.skipped, g_apt_skips.airports);
  g_apt_skips = apt_skip_state{};
}

// Fatal: does not return (a test's hook throws).
void apt_alert(const std::string& l1, const std::string& l2, const std::string& l3, const std::string& l4,
               int line) {
  log_apt_skips();
  __MACIBM_alert(0, l1, l2, l3, l4, ALERT_FATAL, "io_apt_nav", line);
}

void beacon_check(const vec_apt_struct& a) {
  const vec_rwy_struct& r = a.rwy[0];
  if (std::fabs(a.bcn_lat - r.lat) > APT_NEAR_DEG && std::fabs(a.bcn_lon - r.lon) > APT_NEAR_DEG)
    apt_alert("Found a bad-location beacon!", a.apt_name,
              "Pull this bad-location beacon out of apt.dat or get it within 10 miles of the airport!", "",
              APT_LINE_BEACON);
}
void windsock_check(const vec_apt_struct& a, const vec_soc_struct& s) {
  const vec_rwy_struct& r = a.rwy[0];
  if (std::fabs(s.lat - r.lat) > APT_NEAR_DEG && std::fabs(s.lon - r.lon) > APT_NEAR_DEG)
    apt_alert("Found a bad-location windsock!", a.apt_name,
              "Pull this bad-location windsock out of apt.dat or get it within 10 miles of the airport!", "",
              APT_LINE_WINDSOCK);
}

// The airport being read and what waits for its first runway.
struct open_airport {
  vec_apt_struct* apt            = nullptr;  // null before the file's first header and under a skipped one
  bool            skipped        = false;    // the last header was skipped: its rows go with it
  bool            beacon_waits   = false;    // a beacon row came before any runway
  size_t          socks_waiting  = 0;        // windsocks 0..n-1 came before any runway
  bool            runway_skipped = false;    // a runway row of it was skipped for its values
};

// Closes the airport: runways required, then the checks that waited for
// the first runway, then the default start. An airport whose every runway
// row was skipped for its values goes as one with a bad header does, with
// its rows: one bad number far away must not end the start. An airport
// written with no runway at all is the file's fault and stays fatal.
void close_airport(open_airport& o) {
  if (!o.apt) return;
  vec_apt_struct& a = *o.apt;
  if (a.rwy.empty() && o.runway_skipped) {
    const int32_t index = (int32_t)vec_apt.size() - 1;  // the open airport is the last
    const auto    key   = apt_hash.find(apt_key(a.apt_id));
    if (key != apt_hash.end() && key->second == index) apt_hash.erase(key);
    vec_apt.pop_back();
    ++g_apt_skips.airports;
    o = open_airport{};
    return;
  }
  if (a.rwy.empty()) apt_alert("Airport found with no runways!", "Intolerable!", "It is:", a.apt_name, APT_LINE_NO_RWY);
  if (o.beacon_waits) beacon_check(a);
  for (size_t i = 0; i < o.socks_waiting && i < a.soc.size(); ++i) windsock_check(a, a.soc[i]);
  finish_apt();
  o = open_airport{};
}

// Reads one runway row; false, with nothing appended, for a row whose
// numbers are not all finite or whose place, heading or size is out of
// range (NAV_*_ok). The packed end lengths (displaced thresholds, blast
// pads) are lengths in feet by their whole part, and the packed glide-path
// angles an angle as written: a huge finite one, read from a row of stray
// digits, would be written back with its decimals as a number past the
// float range, which reads as infinite.
bool read_runway(const unsigned char* d, int& c, int len, int version, vec_apt_struct& a, bool check) {
  vec_rwy_struct r{};
  r.lat             = TXT_MAP_flt_scan(d, &c, len);
  r.lon             = TXT_MAP_flt_scan(d, &c, len);
  // The designator: at most three bytes, NUL-padded, no terminator.
  const std::string_view num = TXT_MAP_wrd_view(d, &c, len);
  guard_length(num);
  for (size_t i = 0; i < sizeof r.num_str; ++i) r.num_str[i] = i < num.size() ? num[i] : 0;
  r.psi_true  = TXT_MAP_flt_scan(d, &c, len);
  const float len_ft = TXT_MAP_flt_scan(d, &c, len);
  r.len       = len_ft * con.fttomtrs;
  r.disp      = TXT_MAP_flt_scan(d, &c, len);
  r.blast     = TXT_MAP_flt_scan(d, &c, len);
  const float width_ft = TXT_MAP_flt_scan(d, &c, len);
  r.width     = width_ft * con.fttomtrs;
  r.i_code    = TXT_MAP_int_scan(d, &c, len);
  r.surf_tex  = surface_to_tex(TXT_MAP_int_scan(d, &c, len));
  r.shoulder  = (uint8_t)clamp_int(TXT_MAP_int_scan(d, &c, len), 0, 2);
  r.markings  = (uint8_t)clamp_int(TXT_MAP_int_scan(d, &c, len), 0, 3);
  const float rough = TXT_MAP_flt_scan(d, &c, len);
  r.roughness = rough < 0.0f ? 0.0f : rough > 1.0f ? 1.0f : rough;
  r.dis_signs = (uint8_t)clamp_int(TXT_MAP_int_scan(d, &c, len), 0, 1);
  r.slope     = version == 810 ? TXT_MAP_flt_scan(d, &c, len) : APT_OLD_SLOPE;
  if (!NAV_lat_ok(r.lat) || !NAV_lon_ok(r.lon) || !NAV_psi_ok(r.psi_true) || !NAV_len_ok(len_ft) ||
      !NAV_len_ok(width_ft) || !NAV_len_ok(r.disp) || !NAV_len_ok(r.blast) || !std::isfinite(rough) ||
      !NAV_psi_ok(r.slope))
    return false;
  a.rwy.push_back(r);
  if (!check) return true;

  // Taxiway segments (a first 'x') are never compared.
  if (r.num_str[0] != 'x') {
    for (size_t i = 0; i + 1 < a.rwy.size(); ++i) {
      const vec_rwy_struct& o = a.rwy[i];
      if (o.num_str[0] != 'x' && memcmp(o.num_str, r.num_str, sizeof r.num_str) == 0)
        apt_alert("Oops!", "I found duplicate runways at the following airport:", a.apt_name,
                  "You better delete the dup runways!", APT_LINE_DUP_RWY);
    }
  }
  if (!(r.width >= APT_MIN_FT_MTRS))
    apt_alert("The apt data file has a runway width  of less than 1 foot!", "NOT ACCEPTABLE!", "Fix this airport!",
              a.apt_name, APT_LINE_WIDTH);
  if (!(r.len >= APT_MIN_FT_MTRS))
    apt_alert("The apt data file has a runway length of less than 1 foot!", "NOT ACCEPTABLE!", "Fix this airport!",
              a.apt_name, APT_LINE_LENGTH);
  return true;
}

}  // namespace

// Rows that start an airport (codes 1, 16 and 17 at a line's start) between
// from and to: an upper bound of the airports the file holds.
static size_t apt_header_rows(const unsigned char* from, const unsigned char* to) {
  size_t n = 0;
  for (const unsigned char* p = from; p < to;) {
    const unsigned char* e = (const unsigned char*)std::memchr(p, '\n', (size_t)(to - p));
    const unsigned char* next = e ? e + 1 : to;
    const size_t         m = (size_t)(next - p);
    const bool land_field = m > 2 && p[0] == '1' && p[1] == ' ';
    const bool sea_or_heli = m > 3 && p[0] == '1' && (p[1] == '6' || p[1] == '7') && p[2] == ' ';
    if (land_field || sea_or_heli) ++n;
    p = next;
  }
  return n;
}

int32_t apt_key(const char* id) {
  uint32_t k = 0;
  for (int i = 0; i < 4 && id[i]; ++i) k |= (uint32_t)(unsigned char)id[i] << (8 * i);
  return (int32_t)k;
}

void finish_apt() {
  if (vec_apt.empty()) return;
  vec_apt_struct& a = vec_apt.back();
  if (!a.sta.empty() || a.rwy.empty()) return;
  vec_sta_struct& s = a.sta.emplace_back();
  s.lat             = a.rwy[0].lat;
  s.lon             = a.rwy[0].lon;
  s.psi             = 0.0f;
  s.sta_name        = "Default";
}

int IO_apt_mapped(int mode, TolvMappedFile* file, const unsigned char* d, const std::string& path) {
  int c = 0, len = 0, version = 0;
  g_apt_skips = apt_skip_state{};  // nothing is left of an earlier read
  for (int v : {810, 715, 703}) {
    if (MAP_check_file(FTYPE_APT, file, d, &c, &len, std::to_string(v).c_str())) {
      version = v;
      break;
    }
  }
  if (!version) {
    if (mode == 2) return 0;
    apt_alert("I am unable to access the airport data file!", "The path I am looking at is as follows:", path, "",
              APT_LINE_ACCESS);
  }

  // Room for the airports of a first file at once, counted from its header
  // rows: moving every record on each doubling took a third of the read,
  // and a guess from the file's size left a doubled list's unused half
  // (5 MB of the world file's 17,000 airports) standing.
  // The index too: grown from nothing it rehashed eleven times on its way
  // to the planet's airports.
  if (vec_apt.empty()) {
    vec_apt.reserve(apt_header_rows(d + c, d + len));
    apt_hash.reserve(vec_apt.capacity());
  }

  open_airport   cur;
  vec_apt_struct orphan;  // rows before the file's first header, or under a skipped one, go here and are dropped
  bool           orphan_logged = false;
  g_apt_skips                  = apt_skip_state{0, 0, &path};
  int&           skipped       = g_apt_skips.skipped;  // rows with a value not finite or out of range

  // The current airport, or the scratch record for rows with none.
  auto target = [&]() -> vec_apt_struct& {
    if (cur.apt) return *cur.apt;
    if (!orphan_logged && !cur.skipped) {
      xer << "IO_apt: rows before the first airport of " << path << " were dropped\n";
      orphan_logged = true;
    }
    orphan = vec_apt_struct{};
    return orphan;
  };

  for (uint32_t row = 1; !TXT_MAP_at_end(d, c, len); row++) {
    if (row % 4096 == 0) LOAD_check_close();  // a large file takes a second or more
    const int32_t code = TXT_MAP_int_scan(d, &c, len);
    switch (code) {
      case 1:
      case 16:
      case 17:
      case 20: {
        close_airport(cur);
        const float ele_ft = TXT_MAP_flt_scan(d, &c, len);
        if (!NAV_ele_ok(ele_ft)) {
          // The airport goes with its header: its rows fall to the scratch record.
          TXT_MAP_str_view(d, &c, len);  // the rest of the row
          cur.skipped = true;
          ++skipped;
          break;
        }
        vec_apt_struct& a = vec_apt.emplace_back();
        cur.apt           = &a;
        cur.skipped       = false;
        a.apt_type        = (uint8_t)code;
        a.ele_mtrs        = ele_ft * con.fttomtrs;
        a.atc_twr         = (uint8_t)TXT_MAP_int_scan(d, &c, len);
        TXT_MAP_int_scan(d, &c, len);
        TEXT_copy(a.apt_id, TXT_MAP_wrd_view(d, &c, len));
        a.apt_name.assign(TXT_MAP_str_view(d, &c, len));
        if (!a.apt_name.empty() && a.apt_name[0] == '-') a.apt_name[0] = ' ';
        apt_hash.emplace(apt_key(a.apt_id), (int32_t)vec_apt.size() - 1);  // the first keeps its key
        break;
      }
      case 10: {
        const bool      real = cur.apt != nullptr;
        vec_apt_struct& a    = target();
        if (!read_runway(d, c, len, version, a, real)) {
          ++skipped;
          cur.runway_skipped = real;
        }
        break;
      }
      case 14: {
        vec_apt_struct& a   = target();
        const float     lat = TXT_MAP_flt_scan(d, &c, len);
        const float     lon = TXT_MAP_flt_scan(d, &c, len);
        const float     hgt = TXT_MAP_flt_scan(d, &c, len);
        TXT_MAP_int_scan(d, &c, len);
        TXT_MAP_str_view(d, &c, len);  // the rest of the row
        if (!NAV_lat_ok(lat) || !NAV_lon_ok(lon) || !NAV_ele_ok(hgt)) {
          ++skipped;
          break;
        }
        a.twr_lat = lat, a.twr_lon = lon, a.twr_hgt = hgt * con.fttomtrs;
        break;
      }
      case 15: {
        vec_apt_struct& a   = target();
        const float     lat = TXT_MAP_flt_scan(d, &c, len);
        const float     lon = TXT_MAP_flt_scan(d, &c, len);
        const float     psi = TXT_MAP_flt_scan(d, &c, len);
        const auto      sta_name = TXT_MAP_str_view(d, &c, len);
        if (!NAV_lat_ok(lat) || !NAV_lon_ok(lon) || !NAV_psi_ok(psi)) {
          ++skipped;
          break;
        }
        vec_sta_struct& s = a.sta.emplace_back();
        s.lat = lat, s.lon = lon, s.psi = (float)NAV_wrap_psi(psi);
        s.sta_name.assign(sta_name);
        break;
      }
      case 18: {
        const bool      real = cur.apt != nullptr;
        vec_apt_struct& a    = target();
        const float     lat  = TXT_MAP_flt_scan(d, &c, len);
        const float     lon  = TXT_MAP_flt_scan(d, &c, len);
        const uint8_t   typ  = (uint8_t)TXT_MAP_int_scan(d, &c, len);
        TXT_MAP_str_view(d, &c, len);  // the rest of the row
        if (!NAV_lat_ok(lat) || !NAV_lon_ok(lon)) {
          ++skipped;
          break;
        }
        a.bcn_lat = lat, a.bcn_lon = lon, a.bcn_typ = typ;
        if (!real) break;
        if (a.rwy.empty())
          cur.beacon_waits = true;
        else
          beacon_check(a);
        break;
      }
      case 19: {
        const bool      real = cur.apt != nullptr;
        vec_apt_struct& a    = target();
        const float     lat  = TXT_MAP_flt_scan(d, &c, len);
        const float     lon  = TXT_MAP_flt_scan(d, &c, len);
        const uint8_t   lit  = (uint8_t)TXT_MAP_int_scan(d, &c, len);
        TXT_MAP_str_view(d, &c, len);  // the rest of the row
        if (!NAV_lat_ok(lat) || !NAV_lon_ok(lon)) {
          ++skipped;
          break;
        }
        vec_soc_struct& s = a.soc.emplace_back();
        s.lat = lat, s.lon = lon, s.lit = lit;
        if (!real) break;
        if (a.rwy.empty())
          cur.socks_waiting = a.soc.size();
        else
          windsock_check(a, s);
        break;
      }
      case 50:
      case 51:
      case 52:
      case 53:
      case 54:
      case 55:
      case 56: {
        vec_apt_struct& a    = target();
        const uint16_t  frq  = (uint16_t)TXT_MAP_int_scan(d, &c, len);
        const auto      text = TXT_MAP_str_view(d, &c, len);
        uint16_t*       i_f[] = {&a.int_AWOS, &a.int_unicom, &a.int_clearance, &a.int_ground,
                                 &a.int_tower, &a.int_approach, &a.int_departure};
        std::string*    s_f[] = {&a.str_AWOS, &a.str_unicom, &a.str_clearance, &a.str_ground,
                                 &a.str_tower, &a.str_approach, &a.str_departure};
        *i_f[code - 50] = frq;
        s_f[code - 50]->assign(text);
        break;
      }
      default:
        break;  // only the code is consumed
    }
  }
  close_airport(cur);
  log_apt_skips();
  return 1;
}

namespace {

// The planet's file in the navigation folder, system separators.
std::string planet_file(const char* name) {
  std::string path;
  if (env.planet == 0)
    path = ear_path + name;
  else if (env.planet == 1)
    path = mar_path + name;
  set_dir_chars(path);
  return path;
}

int write_apt(const std::string& path) {
  if (!ouf_open(path, FTYPE_APT, 810)) return 0;
  char         line[1200];
  const float  f = con.mtrstoft;
  const size_t n = vec_apt.size();
  for (size_t i = 0; i < n; ++i) {
    const vec_apt_struct& a = vec_apt[i];
    ouf << '\n';
    snprintf(line, sizeof line, "%2d %6.0f %1d %1d %3s ", (int)a.apt_type, (double)(a.ele_mtrs * f),
             a.atc_twr ? 1 : 0, 1, a.apt_id);
    ouf << line << a.apt_name << '\n';
    for (const vec_rwy_struct& r : a.rwy) {
      snprintf(line, sizeof line, "10 %11.6f %12.6f ", (double)r.lat, (double)r.lon);
      ouf << line;
      ouf.write(r.num_str, sizeof r.num_str);  // a NUL pad goes out as a NUL byte
      snprintf(line, sizeof line, " %7.3f %5.0f %9.4f %9.4f %4.0f %8d %2d %1d %1d %3.2f %1d %9.4f\n",
               (double)r.psi_true, (double)(r.len * f), (double)r.disp, (double)r.blast, (double)(r.width * f),
               r.i_code, tex_to_surface(r.surf_tex), (int)r.shoulder, (int)r.markings, (double)r.roughness,
               r.dis_signs ? 1 : 0, (double)r.slope);
      ouf << line;
    }
    for (const vec_sta_struct& s : a.sta) {
      snprintf(line, sizeof line, "15 %11.6f %12.6f %6.2f ", (double)s.lat, (double)s.lon, (double)s.psi);
      ouf << line << s.sta_name << '\n';
    }
    for (const vec_soc_struct& s : a.soc) {
      snprintf(line, sizeof line, "19 %11.6f %12.6f %1d Windsock\n", (double)s.lat, (double)s.lon, s.lit ? 1 : 0);
      ouf << line;
    }
    if (std::fabs(a.twr_lat) > 0.01f && std::fabs(a.twr_lon) > 0.01f) {
      snprintf(line, sizeof line, "14 %11.6f %12.6f %3.0f %1d Tower Viewpoint\n", (double)a.twr_lat,
               (double)a.twr_lon, (double)(a.twr_hgt * f), 1);
      ouf << line;
    }
    if (std::fabs(a.bcn_lat) > 0.01f && std::fabs(a.bcn_lon) > 0.01f) {
      snprintf(line, sizeof line, "18 %11.6f %12.6f %1d Rotating Beacon\n", (double)a.bcn_lat, (double)a.bcn_lon,
               a.bcn_typ ? 1 : 0);
      ouf << line;
    }
    const uint16_t     frq[]  = {a.int_AWOS,  a.int_unicom,  a.int_clearance, a.int_ground,
                                 a.int_tower, a.int_approach, a.int_departure};
    const std::string* text[] = {&a.str_AWOS,  &a.str_unicom,  &a.str_clearance, &a.str_ground,
                                 &a.str_tower, &a.str_approach, &a.str_departure};
    for (int k = 0; k < 7; ++k) {
      if (!frq[k]) continue;
      snprintf(line, sizeof line, "%2d %5d ", 50 + k, (int)frq[k]);
      ouf << line << *text[k] << '\n';
    }
  }
  ouf << "99" << '\n';
  ouf.close();
  return 1;
}

}  // namespace

int IO_apt(int mode, std::string custom_path) {
  if (mode < 0 || mode > 2) return 0;
  std::string path;
  if (!custom_path.empty()) {
    path = std::move(custom_path);
    set_dir_chars(path);
  } else {
    path = planet_file("apt.dat");
  }
  if (mode == 1) return write_apt(path);
  if (mode == 0) {
    vec_apt.clear();
    apt_hash.clear();
  }
  unsigned char* begin = nullptr;
  // The readers keep positions in 32-bit integers: past MAP_MAX_BYTES the
  // file is refused from its size (the log says so) and reads as missing.
  TolvMappedFile file(SYS_map_path(path.c_str()).c_str(), &begin);
  if (file.too_large()) IO_log_too_large("IO_apt", path, (long long)file.too_large(), (long long)MAP_MAX_BYTES);
  return IO_apt_mapped(mode, &file, begin, path);  // the mapping goes with 'file', also when an alert throws
}

// ---------------------------------------------------------------------------
// Fixes and airways
// ---------------------------------------------------------------------------

namespace {
// The planet's fix file runs about 32 bytes a fix, its airway file about
// 75 bytes a segment (two named ends, three numbers and the label).
constexpr int FIX_BYTES_A_FIX_LOW     = 24;
constexpr int AWY_BYTES_A_SEGMENT_LOW = 48;
}  // namespace

int IO_fix_mapped(TolvMappedFile* file, const unsigned char* d) {
  int c = 0, len = 0;
  nav_skips.fix = 0;
  if (!MAP_check_file(FTYPE_ANY, file, d, &c, &len, "600")) return 0;
  vec_fix.reserve(vec_fix.size() + NAV_room_ahead(len, FIX_BYTES_A_FIX_LOW));
  while (!TXT_MAP_at_end(d, c, len)) {
    // The row is made whole before it is kept: a name of 500 characters
    // raises its alert with the rows before it kept and no part of this one.
    vec_fix_struct x{};
    x.lat                       = TXT_MAP_flt_scan(d, &c, len);
    x.lon                       = TXT_MAP_flt_scan(d, &c, len);
    const std::string_view name = TXT_MAP_str_view(d, &c, len);  // empty at the end of the data
    guard_length(name);
    if (!NAV_lat_ok(x.lat) || !NAV_lon_ok(x.lon)) {
      ++nav_skips.fix;  // logged by the main thread: this runs on a worker
      continue;
    }
    TEXT_copy(x.fix_name, name);  // the first five characters
    vec_fix.push_back(x);
  }
  return 1;
}

int IO_fix(int mode) {
  const std::string path = planet_file("fix.dat");
  if (mode != 0) return 1;
  vec_fix.clear();
  unsigned char* begin = nullptr;
  TolvMappedFile file(SYS_map_path(path.c_str()).c_str(), &begin);
  return IO_fix_mapped(&file, begin);
}

int IO_awy_mapped(TolvMappedFile* file, const unsigned char* d) {
  int c = 0, len = 0;
  nav_skips.awy = 0;
  if (!MAP_check_file(FTYPE_ANY, file, d, &c, &len, "640")) return 0;
  // Either list may take most of the rows: both get room for all of them
  // (pages of room never written are never faulted in).
  const size_t room = NAV_room_ahead(len, AWY_BYTES_A_SEGMENT_LOW);
  vec_loa.reserve(vec_loa.size() + room);
  vec_hia.reserve(vec_hia.size() + room);
  int skipped = 0;
  for (uint32_t row = 1; !TXT_MAP_at_end(d, c, len); row++) {
    if (row % 4096 == 0) LOAD_check_close();
    float lat[2], lon[2];
    TXT_MAP_wrd_view(d, &c, len);
    lat[0] = TXT_MAP_flt_scan(d, &c, len);
    lon[0] = TXT_MAP_flt_scan(d, &c, len);
    TXT_MAP_wrd_view(d, &c, len);
    lat[1]                      = TXT_MAP_flt_scan(d, &c, len);
    lon[1]                      = TXT_MAP_flt_scan(d, &c, len);
    const int32_t          type = TXT_MAP_int_scan(d, &c, len);
    TXT_MAP_int_scan(d, &c, len);
    TXT_MAP_int_scan(d, &c, len);
    const std::string_view name = TXT_MAP_str_view(d, &c, len);
    if (type != 1 && type != 2) continue;
    if (!NAV_lat_ok(lat[0]) || !NAV_lon_ok(lon[0]) || !NAV_lat_ok(lat[1]) || !NAV_lon_ok(lon[1])) {
      ++skipped;
      continue;
    }
    vec_awy_struct& s = (type == 1 ? vec_loa : vec_hia).emplace_back();
    s.lat[0] = lat[0], s.lat[1] = lat[1], s.lon[0] = lon[0], s.lon[1] = lon[1];
    s.awy_name.assign(name);
  }
  nav_skips.awy = skipped;
  return 1;
}

int IO_awy(int mode) {
  const std::string path = planet_file("awy.dat");
  if (mode != 0) return 1;
  vec_loa.clear();
  vec_hia.clear();
  unsigned char* begin = nullptr;
  TolvMappedFile file(SYS_map_path(path.c_str()).c_str(), &begin);
  if (file.too_large()) IO_log_too_large("IO_awy", path, (long long)file.too_large(), (long long)MAP_MAX_BYTES);
  const int read = IO_awy_mapped(&file, begin);
  NAV_log_skipped("IO_awy", path, nav_skips.awy);  // the main thread: the log is ours
  return read;
}

// ---------------------------------------------------------------------------
// Runway end designators
// ---------------------------------------------------------------------------

void get_rway_strings(int apt, int rwy, std::string* end1, std::string* end2) {
  const char* num = vec_apt[(size_t)apt].rwy[(size_t)rwy].num_str;
  // c0, space, c1, space, c2, cut at the first NUL.
  const char spaced[5] = {num[0], ' ', num[1], ' ', num[2]};
  size_t     n         = 0;
  while (n < 5 && spaced[n]) ++n;
  const std::string base(spaced, n);

  if (num[0] == 'x') {
    *end1 = *end2 = base;
    return;
  }
  if (num[0] == 'H') {
    const std::string stem = base.empty() ? base : base.substr(0, base.size() - 1);
    *end1                  = stem + "to North";
    *end2                  = stem + "to South";
    return;
  }
  *end1 = base;
  // The number of up to two characters: digits, '+' 1, '-' -1; any other
  // character makes it -1.
  int num_val = 0;
  for (int i = 0; i < 2 && num[i]; ++i) {
    const char ch = num[i];
    int        v;
    if (ch >= '0' && ch <= '9')
      v = ch - '0';
    else if (ch == '+')
      v = 1;
    else if (ch == '-')
      v = -1;
    else {
      num_val = -1;
      break;
    }
    num_val = num_val * 10 + v;
  }
  int opp = num_val + 18;
  while (opp < 1) opp += 36;
  while (opp > 36) opp -= 36;
  std::string e2 = {(char)('0' + opp / 10), ' ', (char)('0' + opp % 10), ' '};
  switch (num[2]) {
    case 'L': e2 += 'R'; break;
    case 'R': e2 += 'L'; break;
    case 'C': e2 += 'C'; break;
    case 'x': e2 += 'x'; break;
    default: break;
  }
  *end2 = std::move(e2);
}
