// The position devices' per-step work against the plainest code that makes
// the same bytes:
//   NmeaSentence     NMEA_build, RMC and GGA in turn, from the records
//   SnprintfSentence the same two texts by snprintf from the same records
//                    (integer and decimal parts cut the same way, the
//                    checksum and CR LF added)
//   UnitFraming      one 200-byte message from the GPS/COM unit (STX, a
//                    198-byte body of radio, course and waypoint items,
//                    ETX) through the detector, the framing and the decoder
//   UnitFramingTwin  the same message through the plainest code that does
//                    the same work: each byte through the same detector and
//                    framing into a zero-filled body, then every item
//                    decoded by its letter into the same records (radios,
//                    HSI source, GPS course and deviations, waypoints);
//                    checked once against the real decoder before timing;
//                    the equal-work baseline: UnitFraming <= 2 x this
//   MemchrScan       the same 200 bytes scanned by memchr for STX and ETX
//   UnitFramingPlain / MemchrScanPlain  the same over a message whose 198
//                    body bytes hold no item (the framing's own cost: the
//                    decoder stops at the first byte)
// The counter "heap" counts the allocations of all timed steps (0 expected).

#include <benchmark/benchmark.h>

#include "alloc_count.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "avionics/p_radios.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"

namespace {

void set_up() {
  set_unit_factors();
  flt[0].engn.assign(FLT_ENGN_COUNT, flt_engn_struct{});
  flt[0].dob_lat = 47.4512;
  flt[0].dob_lon = -122.3088;
  flt[0].dob_ele = 376.35;
  flt[0].V_msc   = 62.0f;
  flt[0].h_path  = 93.46f;
  env.mag_var    = -3.25f;
  mnw.zulu_time  = 50709.4f;
  mnw.real_day = 7, mnw.real_month = 3, mnw.real_year = 5;
  update_hardware_out();  // the fix fields (nothing enabled)
}

void NmeaSentence(benchmark::State& state) {
  set_up();
  char       buf[NMEA_BUILD_CHARS];
  int        rmc    = 0;
  const long before = bench_allocs();
  for (auto _ : state) {
    rmc ^= 1;
    benchmark::DoNotOptimize(NMEA_build(rmc, buf));
    benchmark::ClobberMemory();
  }
  state.counters["heap"] = (double)(bench_allocs() - before);
}
BENCHMARK(NmeaSentence);

int cut(float v) { return (int)v; }
int frac(float v, float scale) { return (int)((v - std::trunc(v)) * scale); }

void SnprintfSentence(benchmark::State& state) {
  set_up();
  char       buf[NMEA_BUILD_CHARS];
  int        rmc    = 0;
  const long before = bench_allocs();
  for (auto _ : state) {
    rmc ^= 1;
    const HwFixFields& f    = hw_fix;
    const int          time = f.hours * 10000 + f.minutes * 100 + f.seconds;
    const char         ns = flt[0].dob_lat > 0 ? 'N' : 'S', ew = flt[0].dob_lon > 0 ? 'E' : 'W';
    int                n;
    if (rmc) {
      const float kts = flt[0].V_msc * con.msctokts, var = std::fabs(env.mag_var);
      n = snprintf(buf, sizeof buf, "$GPRMC,%06d,A,%d%02d.%02d,%c,%d%02d.%02d,%c,%03d.%d,%03d.%d,%06d,%02d.%d,%c", time,
                   f.lat_deg, cut(f.lat_min), frac(f.lat_min, 100), ns, f.lon_deg, cut(f.lon_min),
                   frac(f.lon_min, 100), ew, cut(kts), frac(kts, 10), cut(flt[0].h_path), frac(flt[0].h_path, 10),
                   mnw.real_day * 10000 + mnw.real_month * 100 + mnw.real_year, cut(var), frac(var, 10),
                   env.mag_var < 0 ? 'E' : 'W');
    } else {
      const float alt = (float)flt[0].dob_ele;
      n = snprintf(buf, sizeof buf, "$GPGGA,%06d,%02d%02d.%03d,%c,%03d%02d.%03d,%c,1,05,0.0,%03d.%d,M,48.7,M,,", time,
                   f.lat_deg, cut(f.lat_min), frac(f.lat_min, 1000), ns, f.lon_deg, cut(f.lon_min),
                   frac(f.lon_min, 1000), ew, cut(alt), frac(alt, 10));
    }
    unsigned sum = 0;
    for (int i = 1; i < n; i++) sum ^= (unsigned char)buf[i];
    n += snprintf(buf + n, sizeof buf - (size_t)n, "*%02X\r\n", sum);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.counters["heap"] = (double)(bench_allocs() - before);
}
BENCHMARK(SnprintfSentence);

// STX, 198 body bytes of items the unit sends, ETX.
std::string unit_message() {
  std::string body = "b12345\r\nc12185\r\ne1030\r\nf1175\r\niL050\r\njB020\r\nI0935\r\n";
  const char  wpt[] = "w07\x20KSEA \x2f\x1e\x32\x80\x7a\x0f\x19  \r\n";
  while (body.size() + 20 <= 198) body.append(wpt, 20);
  while (body.size() + 8 <= 198) body += "z12345\r\n";
  body.resize(198, ' ');
  return "\x02" + body + "\x03";
}

std::string plain_message() { return "\x02" + std::string(198, '.') + "\x03"; }

void frame_message(benchmark::State& state, const std::string& msg) {
  set_up();
  nav.HSI_sel[0] = 2;
  G430_reset_input();
  const long before = bench_allocs();
  for (auto _ : state) {
    G430_frame_bytes((const uint8_t*)msg.data(), (int)msg.size());
    benchmark::DoNotOptimize(nav.Cfreq[0]);
  }
  state.counters["heap"] = (double)(bench_allocs() - before);
}
void UnitFraming(benchmark::State& state) { frame_message(state, unit_message()); }
BENCHMARK(UnitFraming);
void UnitFramingPlain(benchmark::State& state) { frame_message(state, plain_message()); }
BENCHMARK(UnitFramingPlain);

// ---------------------------------------------------------------------------
// The twin: the unit's framing and decoding written the plainest way
// ---------------------------------------------------------------------------

uint8_t twin_body[HW_BUF];  // the body, zero-filled behind its end
int     twin_size, twin_level = G430_BIN_LEVEL_START, twin_remain = G430_BIN_REMAIN_START;
bool    twin_open;
constexpr int   TWIN_GPS_ROW = 4;      // the nav records' GPS receiver row
constexpr int   TWIN_GPS_TYPE = 21;    // navaid type while the unit feeds it
constexpr float TWIN_FULL_DOTS = 2.5f; // the unit's full deviation, HSI dots

bool twin_digit(uint8_t b) { return b >= '0' && b <= '9'; }

// Digits accumulate, each after a "." one decimal, "+" and "-" the sign.
float twin_number(const uint8_t* c, int n) {
  int64_t value = 0;
  int     decimals = 0;
  bool    point = false, negative = false;
  for (int i = 0; i < n; i++) {
    if (twin_digit(c[i])) {
      value = value * 10 + (c[i] - '0');
      if (point) decimals++;
    } else if (c[i] == '.') point = true;
    else if (c[i] == '-') negative = true;
    else if (c[i] == '+') negative = false;
  }
  double v = (double)value;
  for (int i = 0; i < decimals; i++) v /= 10.0;
  return (float)(negative ? -v : v);
}

int twin_index_char(uint8_t b) { return twin_digit(b) ? b - '0' : (b == '+' ? 1 : (b == '-' ? -1 : 0)); }

bool twin_gps_on_hsi() { return nav.HSI_sel[ins_copi01 == 1 ? 1 : 0] == 2; }

void twin_decode() {
  const uint8_t* u = twin_body;
  for (int p = 0; p < HW_BUF;) {
    int len = 0;
    switch (u[p]) {
      case 'z': case 'E': case 'G': case 'K': case 'S': case 'b': case 'c': len = 8; break;
      case 'A': case 'T': len = 12; break;
      case 'B': len = 13; break;
      case 'C': case 'D': case 'k': len = 6; break;
      case 'L': case 'Q': case 'e': case 'f': case 'I': case 'i': case 'j': len = 7; break;
      case 'h': len = 4; break;
      case 'l': len = 9; break;
      case 'a': case 'd': case 'g': len = 5; break;
      case 'w': len = 20; break;
      default: break;
    }
    if (len == 0 || p + len > HW_BUF) break;
    const uint8_t  letter = u[p];
    const uint8_t* c      = u + p + 1;
    if (letter == 'b') nav.Cfreq[0] = intround(twin_number(c, 5) * 0.1f) + 10000;
    else if (letter == 'c') nav.CfreqSTDBY[0] = intround(twin_number(c, 5) * 0.1f) + 10000;
    else if (letter == 'e') nav.Nfreq[0] = inttrunc(twin_number(c, 4)) + 10000;
    else if (letter == 'f') nav.NfreqSTDBY[0] = inttrunc(twin_number(c, 4)) + 10000;
    else if (letter == 'g') {
      const int bits = (c[0] << 8) | c[1];
      if (bits & 0x4000) nav.HSI_sel[0] = 0;
      if (bits & 0x2000) nav.HSI_sel[0] = 2;
    } else if (letter == 'I') {
      if (twin_gps_on_hsi()) {
        const float track = twin_number(c, 4) * 0.1f;
        for (int s = 0; s < NAV_SIDES; s++) nav.sel_crs_mag[TWIN_GPS_ROW][s] = nav.OBS_mag[TWIN_GPS_ROW][s] = track;
      }
    } else if (letter == 'i' || letter == 'j') {
      int dir;
      if (letter == 'i') dir = c[0] == 'L' ? -1 : (c[0] == 'R' ? 1 : 0);
      else dir = c[0] == 'A' ? 1 : (c[0] == 'B' ? -1 : 0);
      bool number = true;
      for (int k = 1; k <= 3; k++)
        if (!twin_digit(c[k]) && c[k] != '+' && c[k] != '-') number = false;
      if (number) {
        if (twin_gps_on_hsi()) {
          float v = twin_number(c + 1, 3) * 0.01f;
          v       = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
          (letter == 'i' ? nav.hdef_dots : nav.vdef_dots)[TWIN_GPS_ROW][0] = (float)dir * v * TWIN_FULL_DOTS;
        }
        net.getting_nav_GPS = 1;
        nav.has_dme[TWIN_GPS_ROW]  = 1;
        nav.nav_type[TWIN_GPS_ROW] = TWIN_GPS_TYPE;
        nav.ntf[TWIN_GPS_ROW][0] = nav.ntf[TWIN_GPS_ROW][1] = 1;
      }
    } else if (letter == 'w') {
      const uint8_t* w     = u + p;
      const int      index = std::min(31, std::max(0, twin_index_char(w[1]) * 10 + twin_index_char(w[2])));
      const float    lat_min = (float)(w[10] & 0x3f) + (float)(w[11] & 0x7f) * 0.01f;
      const float    lon_min = (float)(w[14] & 0x3f) + (float)(w[15] & 0x7f) * 0.01f;
      nav.fms_type[index]  = FMS_TYPE_LATLON;
      nav.fms_index[index] = 0;
      memset(nav.fms_idstr[index], 0, sizeof nav.fms_idstr[index]);
      memset(nav.fms_altstr[index], 0, sizeof nav.fms_altstr[index]);
      nav.fms_lat[index] = (w[9] & 0x80 ? -1.0f : 1.0f) * ((float)(w[9] & 0x7f) + lat_min / 60.0f);
      nav.fms_lon[index] = (w[12] & 0x80 ? -1.0f : 1.0f) * ((float)w[13] + lon_min / 60.0f);
      if (w[3] & 0x20) nav.fms_next_index = nav.fms_disp_index = index;
      if (w[3] & 0x40)
        for (int i = index + 1; i < FMS_ENTRIES; i++) clear_an_entry(i);
    }
    p += len;
  }
}

void twin_frame(const uint8_t* bytes, int count) {
  for (int i = 0; i < count; i++) {
    const uint8_t b = bytes[i];
    // a waypoint's "w", two digits and 15 bytes are body data
    if (twin_level == 0 && b == 'w') twin_level = 1;
    else if (twin_level == 1 && twin_digit(b)) twin_level = 2;
    else if (twin_level == 2 && twin_digit(b)) {
      twin_level  = 3;
      twin_remain = G430_BIN_REMAIN_START;
    }
    if (twin_level == 3 && --twin_remain <= 0) twin_level = 0;
    if (twin_level < 3 && b == G430_STX) {
      twin_level = 0, twin_remain = 0;
      twin_open = true, twin_size = 0;
      memset(twin_body, 0, sizeof twin_body);
    } else if (twin_level < 3 && b == G430_ETX) {
      if (twin_open) twin_decode();
      twin_open = false;
    } else if (twin_open) {
      if (twin_size < HW_BUF) twin_body[twin_size++] = b;
      else twin_open = false, twin_size = 0;  // too long: dropped
    }
  }
}

// The records both decoders write, from the same start. The message goes
// in twice: after a reset the detector first counts down a waypoint's
// window, so the first STX is body data and only the second message is
// decoded.
bool twin_matches(const std::string& msg) {
  static nav_struct start, real;
  const auto*       bytes = (const uint8_t*)msg.data();
  const int         count = (int)msg.size();
  set_up();
  nav.HSI_sel[0] = 2;
  start          = nav;
  G430_reset_input();
  net.getting_nav_GPS = 0;
  for (int pass = 0; pass < 2; pass++) G430_frame_bytes(bytes, count);
  real                = nav;
  const int real_gps  = net.getting_nav_GPS;
  nav                 = start;
  net.getting_nav_GPS = 0;
  for (int pass = 0; pass < 2; pass++) twin_frame(bytes, count);
  return memcmp(&real, &nav, sizeof nav) == 0 && real_gps == net.getting_nav_GPS && real.fms_type[7] == FMS_TYPE_LATLON;
}

void UnitFramingTwin(benchmark::State& state) {
  const std::string msg = unit_message();
  if (!twin_matches(msg)) {
    state.SkipWithError("the twin's records differ from the real decoder's");
    return;
  }
  set_up();
  nav.HSI_sel[0] = 2;
  const long before = bench_allocs();
  for (auto _ : state) {
    twin_frame((const uint8_t*)msg.data(), (int)msg.size());
    benchmark::DoNotOptimize(nav.Cfreq[0]);
  }
  state.counters["heap"] = (double)(bench_allocs() - before);
}
BENCHMARK(UnitFramingTwin);

void scan_message(benchmark::State& state, const std::string& msg) {
  for (auto _ : state) {
    const void* stx = memchr(msg.data(), 0x02, msg.size());
    const void* etx = memchr(msg.data(), 0x03, msg.size());
    benchmark::DoNotOptimize(stx);
    benchmark::DoNotOptimize(etx);
  }
}
void MemchrScan(benchmark::State& state) { scan_message(state, unit_message()); }
BENCHMARK(MemchrScan);
void MemchrScanPlain(benchmark::State& state) { scan_message(state, plain_message()); }
BENCHMARK(MemchrScanPlain);

}  // namespace
