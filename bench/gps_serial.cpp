// The position devices' per-step work against the plainest code that makes
// the same bytes:
//   NmeaSentence     NMEA_build, RMC and GGA in turn, from the records
//   SnprintfSentence the same two texts by snprintf from the same records
//                    (integer and decimal parts cut the same way, the
//                    checksum and CR LF added)
//   UnitFraming      one 200-byte message from the GPS/COM unit (STX, a
//                    198-byte body of radio, course and waypoint items,
//                    ETX) through the detector, the framing and the decoder
//   MemchrScan       the same 200 bytes scanned by memchr for STX and ETX
//   UnitFramingPlain / MemchrScanPlain  the same over a message whose 198
//                    body bytes hold no item (the framing's own cost: the
//                    decoder stops at the first byte)
// The counter "heap" counts the allocations of all timed steps (0 expected).

#include <benchmark/benchmark.h>

#include "alloc_count.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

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
