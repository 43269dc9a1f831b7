// metar.cpp -- the weather-report reader: chooses the report of the nearest
// station in the downloaded cycle file and reads its groups (time, wind,
// wind shear, visibility, weather, clouds, altimeter, temperatures).
// Runs: main thread, when a download has finished and when the ATIS or the
// active-runway choice asks about an airport.
// Reads: app_path, vec_apt, apt_hash, con, "METAR.rwx".  Writes: the
// caller's record only (apt_hash is looked up, never added to).
//
// The report format is the aviation routine weather report of WMO-No. 306
// (code form FM 15 METAR / FM 16 SPECI) as the US cycle files carry it:
// "KSBD 101753Z 27015G25KT 10SM -RA BKN025 OVC080 18/12 A2992 RMK AO2".

#include "sim/metar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/mem_map.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"

namespace {

constexpr int METAR_LINE_CHARS = 499;  // a longer line is read for its first 499 characters
constexpr int METAR_MAX_GROUPS = 40;   // further words are written over the last group
constexpr int METAR_MIN_LINE   = 11;   // shorter lines hold no report
// The most a cycle file may hold: an hour's reports of every station in the
// world, some 10,000 lines of at most 499 characters read, is 5 MB; a
// larger file is refused from its size before it is read.
constexpr long long METAR_FILE_MAX_BYTES = 64ll << 20;

bool is_sep(unsigned char c) { return c == ' ' || c == 0xCA; }  // 0xCA: the non-breaking space of older text files
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_digit_or_sign(unsigned char c) { return is_digit(c) || c == '+' || c == '-'; }

// The value of one character: its digit, 1 for '+', -1 for '-', else 0.
int dval(unsigned char c) {
  if (is_digit(c)) return c - '0';
  if (c == '+') return 1;
  if (c == '-') return -1;
  return 0;
}

// One group of the chosen report, read only within its own characters.
struct group {
  const unsigned char* t;
  int                  n;
  bool                 is(const char* s) const { return n == (int)std::strlen(s) && std::memcmp(t, s, n) == 0; }
  bool                 begins(const char* s) const {
    const int k = (int)std::strlen(s);
    return n >= k && std::memcmp(t, s, k) == 0;
  }
  bool ends(const char* s) const {
    const int k = (int)std::strlen(s);
    return n >= k && std::memcmp(t + n - k, s, k) == 0;
  }
  bool contains(const char* s) const {
    const int k = (int)std::strlen(s);
    for (int i = 0; i + k <= n; i++)
      if (std::memcmp(t + i, s, k) == 0) return true;
    return false;
  }
};

// Digits after a first one, as gusts and shear speeds are written: v
// extended by t[i] and t[i + 1] while they are inside the group and are not
// 'K' or 'T' (the "KT" that ends the group).
int extend_speed(const group& g, int v, int i) {
  for (int k = i; k < i + 2 && k < g.n && g.t[k] != 'K' && g.t[k] != 'T'; k++) v = 10 * v + dval(g.t[k]);
  return v;
}

// "TT/DD" with an optional 'M' (minus) before either pair, and nothing else.
bool read_temps(const group& g, int* temp, int* dewp) {
  int  i   = 0;
  auto two = [&](int* out) {
    bool neg = false;
    if (i < g.n && g.t[i] == 'M') neg = true, i++;
    if (i + 2 > g.n || !is_digit(g.t[i]) || !is_digit(g.t[i + 1])) return false;
    *out = (10 * (g.t[i] - '0') + (g.t[i + 1] - '0')) * (neg ? -1 : 1);
    i += 2;
    return true;
  };
  if (!two(temp)) return false;
  if (i >= g.n || g.t[i] != '/') return false;
  i++;
  return two(dewp) && i == g.n;
}

// The value of a group of 1 to 4 digits and signs as a whole number, read as
// the C library reads one: an optional sign, then digits up to the first
// character that is not one.
int whole_number(const group& g) {
  int i = 0, sign = 1, v = 0;
  if (g.t[0] == '+' || g.t[0] == '-') sign = g.t[0] == '-' ? -1 : 1, i = 1;
  for (; i < g.n && is_digit(g.t[i]); i++) v = 10 * v + (g.t[i] - '0');
  return sign * v;
}

struct precip_code {
  const char* code;
  int         kind, level;
};
// Weather codes of WMO-No. 306 table 4678 that make precipitation: kind 1
// falls as water or snow, kind 2 as ice or with convection.
constexpr precip_code kPrecip[] = {
    {"DZ", 1, 1}, {"RA", 1, 3}, {"SG", 1, 2}, {"SN", 1, 3}, {"GS", 2, 2}, {"GR", 2, 3}, {"SQ", 2, 3}, {"TS", 2, 3},
};
static_assert(std::size(kPrecip) == 8, "precipitation codes");

struct cloud_code {
  const char* code;
  int         type;
};
constexpr cloud_code kClouds[] = {{"FEW", 4}, {"SCT", 4}, {"BKN", 5}, {"OVC", 6}};
static_assert(std::size(kClouds) == 4, "cloud cover codes");

// The station identifier of a line as a table key, or false: at 0, or at 6
// after "METAR" or "SPECI", four characters between separators.
bool station_key(const unsigned char* s, int len, int32_t* key) {
  int p = 0;
  if (len >= 5 && (std::memcmp(s, "METAR", 5) == 0 || std::memcmp(s, "SPECI", 5) == 0)) p = 6;
  if (p + 4 >= len || is_sep(s[p]) || !is_sep(s[p + 4])) return false;
  const char id[5] = {(char)s[p], (char)s[p + 1], (char)s[p + 2], (char)s[p + 3], 0};
  *key             = apt_key(id);
  return true;
}

// A line whose station is looked up. Lines are judged in batches: all the
// table lookups first, then the airports' runways, then the distances, each
// step asking the memory for the next one's data ahead (a cycle file names
// thousands of stations scattered over a large airport table).
struct candidate {
  const unsigned char*  s;
  int                   len;
  int32_t               key;
  int                   apt;  // vec_apt index, -1 for none
  const vec_rwy_struct* w;    // its first runway
};
constexpr int METAR_BATCH = 64;

// The first CR or LF at or after s, or end: eight bytes at a time, a byte
// that equals CR or LF found as a zero byte of the word XORed with it (the
// lowest flagged byte of the classic zero-byte test is always a true one).
const unsigned char* next_line_end(const unsigned char* s, const unsigned char* end) {
  constexpr uint64_t ONES = 0x0101010101010101ull, HIGH = 0x8080808080808080ull;
  constexpr uint64_t CRS = 0x0D * ONES, LFS = 0x0A * ONES;
  while (end - s >= 8) {
    uint64_t w;
    std::memcpy(&w, s, 8);
    const uint64_t a = w ^ CRS, b = w ^ LFS;
    const uint64_t m = ((a - ONES) & ~a & HIGH) | ((b - ONES) & ~b & HIGH);
    if (m) return s + (__builtin_ctzll(m) >> 3);
    s += 8;
  }
  while (s < end && *s != '\r' && *s != '\n') s++;
  return s;
}

// Reads the groups of the chosen line into *r.
void read_groups(const unsigned char* line, int len, float ele_mtrs, metar_report* r) {
  group g[METAR_MAX_GROUPS];
  int   ng = 0;
  for (int c = 0; c < len;) {
    while (c < len && is_sep(line[c])) c++;
    if (c >= len) break;
    const int b = c;
    while (c < len && !is_sep(line[c])) c++;
    g[ng < METAR_MAX_GROUPS ? ng++ : METAR_MAX_GROUPS - 1] = {line + b, c - b};
  }

  const float preset_h = 10000.0f * con.fttomtrs;
  r->cld_type[0] = r->cld_type[1] = 0;
  r->base_MSL[0] = r->base_MSL[1] = r->tops_MSL[0] = r->tops_MSL[1] = preset_h;
  r->kind = r->intensity = 0;

  int wind_g = -100, vis_g = -100, layers = 0;
  for (int k = 0; k < ng; k++) {
    const group& t = g[k];
    const int    n = t.n;
    if (t.is("RMK")) break;

    // 1. Time: day, hour and minute, "101753Z"; the day is not used. A
    // group that is no time of a month (day 1-31, hour 0-23, minute 0-59)
    // is skipped as any group that means nothing.
    if (n == 7 && t.t[6] == 'Z' && std::all_of(t.t, t.t + 6, is_digit)) {
      const int day = 10 * dval(t.t[0]) + dval(t.t[1]);
      const int hour = 10 * dval(t.t[2]) + dval(t.t[3]), minute = 10 * dval(t.t[4]) + dval(t.t[5]);
      if (day >= 1 && day <= 31 && hour <= 23 && minute <= 59) r->time_s = 3600.0f * hour + 60.0f * minute;
    }

    // 2. Wind, "27015G25KT" or "VRB03KT": direction, speed, gusts. Eight
    // characters ("270115KT") is a three-digit speed, not read. A shear
    // group ends in "KT" too, but its speed is the shear's (test 3), never
    // the surface wind.
    const bool shear = n >= 10 && t.t[0] == 'W' && t.t[1] == 'S' && t.t[5] == '/';
    if (n >= 4 && n != 8 && t.ends("KT") && !shear) {
      r->wind_dir = t.begins("VRB") ? SYS_rand() * 360.0f / 32767.0f
                                    : 100.0f * dval(t.t[0]) + 10.0f * dval(t.t[1]) + dval(t.t[2]);
      int spd = dval(t.t[3]);
      for (int i = 4; i < 6 && i < n && t.t[i] != 'G' && t.t[i] != 'K' && t.t[i] != 'T'; i++)
        spd = 10 * spd + dval(t.t[i]);
      r->wind_spd = (float)spd;
      r->gust_spd = 0.0f;
      for (int i = 0; i + 1 < n; i++)
        if (t.t[i] == 'G') r->gust_spd = (float)(extend_speed(t, dval(t.t[i + 1]), i + 2) - spd);
      wind_g = k;
    }

    // 3. Wind shear, "WS020/27045KT": the shear speed counts as a gust.
    if (shear) {
      r->gust_spd = (float)extend_speed(t, dval(t.t[9]), 10) - r->wind_spd;
      wind_g      = k;
    }

    // 4. Visibility in statute miles, "10SM" or "1/2SM". A fraction over
    // zero is no visibility.
    if (n >= 3 && t.ends("SM")) {
      float v  = (float)dval(t.t[n - 3]);
      bool  ok = true;
      if (n > 3) v += 10.0f * dval(t.t[n - 4]);
      if (t.t[1] == '/') {
        const int den = dval(t.t[2]);
        ok            = den != 0;
        if (ok) v = (float)dval(t.t[0]) / (float)den;
      }
      if (ok) {
        r->vis = v * con.sm_to_nm * con.nmtomtrs;
        vis_g  = k;
      }
    }

    // 5. "9999" on its own: 10 km or more, taken as 15 nm.
    if (t.is("9999")) {
      r->vis = 15.0f * con.nmtomtrs;
      vis_g  = k;
    }

    // 6. Metres right after the wind: "0800" (so "9999" there is 9999 m).
    if (k == wind_g + 1 && n >= 1 && n <= 4 && std::all_of(t.t, t.t + n, is_digit_or_sign)) {
      r->vis = (float)whole_number(t);
      vis_g  = k;
    }

    // 7. Weather after the visibility, or a group that is exactly a code.
    for (const precip_code& p : kPrecip)
      if ((k == vis_g + 1 && t.contains(p.code)) || t.is(p.code)) {
        r->kind      = std::max(r->kind, p.kind);
        r->intensity = std::max(r->intensity, p.level);
      }

    // 8. The two lowest cloud layers, "BKN025": cover and height in
    // hundreds of feet above the station; no base above 10,000 ft.
    if (layers < 2 && n == 6)
      for (const cloud_code& c : kClouds)
        if (t.begins(c.code)) {
          const float h_ft = 10000.0f * dval(t.t[3]) + 1000.0f * dval(t.t[4]) + 100.0f * dval(t.t[5]);
          r->cld_type[layers] = c.type;
          r->base_MSL[layers] = std::min(r->base_MSL[layers], h_ft * con.fttomtrs + ele_mtrs);
          r->tops_MSL[layers] = std::max(r->tops_MSL[layers], r->base_MSL[layers] + 914.4f * con.mtrstoft);
          layers++;
          break;
        }

    // 9. Altimeter, "A2992" inches or "Q1013" hectopascals.
    if (n == 5 && (t.t[0] == 'A' || t.t[0] == 'Q') && std::all_of(t.t + 1, t.t + 5, is_digit_or_sign)) {
      if (t.t[0] == 'A')
        r->altimeter_hg = 10.0f * dval(t.t[1]) + dval(t.t[2]) + 0.1f * dval(t.t[3]) + 0.01f * dval(t.t[4]);
      else
        r->altimeter_hg =
            (1000.0f * dval(t.t[1]) + 100.0f * dval(t.t[2]) + 10.0f * dval(t.t[3]) + dval(t.t[4])) * con.milto_hg;
    }

    // 10. Temperature and dew point, "18/12" or "M05/M12"; the temperature
    // is brought to sea level at 2 C per 1000 ft (the standard lapse rate).
    int temp, dewp;
    if (read_temps(t, &temp, &dewp)) {
      r->sl_T_cel = temp + ele_mtrs * con.mtrstoft * 0.001f * 2.0f;
      r->dewp_C   = (float)dewp;
    }
  }
}

}  // namespace

int get_METAR(float lat, float lon, metar_report* r) {
  const std::string path = SYS_map_path((app_path + METAR_FILE_NAME).c_str());

  // Choose the report: the nearest station within one degree, the first of
  // equally near ones. Lines end at CR or LF, wherever they fall in the file.
  unsigned char line[METAR_LINE_CHARS];
  int           line_len = 0, best_apt = -1;
  {
    unsigned char* d = nullptr;
    TolvMappedFile file(path.c_str(), &d, METAR_FILE_MAX_BYTES);
    if (file.too_large())
      IO_log_too_large("get_METAR", path, (long long)file.too_large(), METAR_FILE_MAX_BYTES);
    if (!d) return -1;
    const unsigned char* const end  = file.end();
    float                      best = 99999.0f;
    candidate                  batch[METAR_BATCH];
    int                        nb = 0;
    // Each line's station, looked up without adding (so that a file of junk
    // cannot grow the table); the table's first airport, index 0, is a
    // station like any other (it is the start airport of the planet's file).
    auto judge = [&] {
      const int n_apt = (int)vec_apt.size();
      for (int k = 0; k < nb; k++) {
        const auto it = apt_hash.find(batch[k].key);
        const int  a  = it == apt_hash.end() ? -1 : it->second;
        batch[k].apt  = a >= 0 && a < n_apt ? a : -1;
        if (batch[k].apt >= 0) __builtin_prefetch(&vec_apt[a].rwy);
      }
      for (int k = 0; k < nb; k++) {
        if (batch[k].apt < 0) continue;
        const auto& rwy = vec_apt[batch[k].apt].rwy;
        batch[k].w      = rwy.empty() ? nullptr : rwy.data();
        if (batch[k].w) __builtin_prefetch(batch[k].w);
      }
      for (int k = 0; k < nb; k++) {
        const candidate& c = batch[k];
        if (c.apt < 0 || !c.w) continue;
        const float d_lat = lat - c.w->lat;
        if (!(std::fabs(d_lat) < 1.0f)) continue;
        const float d_lon = lon - c.w->lon;
        const float dist  = d_lat * d_lat + d_lon * d_lon;
        if (std::fabs(d_lon) < 1.0f && dist < best) {
          best = dist, best_apt = c.apt, line_len = c.len;
          std::memcpy(line, c.s, c.len);
        }
      }
      nb = 0;
    };
    for (const unsigned char* s = d; s < end;) {
      const unsigned char* e   = next_line_end(s, end);
      const int len = (int)std::min<ptrdiff_t>(e - s, METAR_LINE_CHARS);
      int32_t   key;
      if (len >= METAR_MIN_LINE && station_key(s, len, &key)) {
        batch[nb++] = {s, len, key, -1, nullptr};
        if (nb == METAR_BATCH) judge();
      }
      s = e < end ? e + 1 : end;
    }
    judge();
  }  // the file is closed before the report is read
  if (best_apt < 0) return -1;
  read_groups(line, line_len, vec_apt[best_apt].ele_mtrs, r);
  return best_apt;
}
