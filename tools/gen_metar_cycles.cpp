// gen_metar_cycles.cpp -- writes a day of hourly weather-report cycle files
// ("00Z.TXT" ... "23Z.TXT") for about 5,000 stations of the generated
// planet's airports, KSBD first among them. Each entry is laid out as the
// public cycle files are: a date line "YYYY/MM/DD HH:MM", the report line,
// a blank line, all CR LF. For the tests, the fuzz seeds and the
// benchmark; the program never ships them (it downloads its reports).
//
// The report groups follow the code forms FM 15 METAR and FM 16 SPECI of
// WMO-No. 306 (Manual on Codes, vol. I.1), with the US practice of FAA
// Order JO 7900.5 for stations whose identifier begins with K or P
// (visibility in statute miles, altimeter in inches, "RMK AO2" remarks);
// the others report metres and hectopascals. The same seed gives the same
// bytes.
//
// usage: gen_metar_cycles <Earth apt.dat> <output folder>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// xorshift64*, as the planet generator uses.
struct Rng {
  uint64_t s = 0x4d45544152ULL;
  uint64_t next() {
    s ^= s >> 12, s ^= s << 25, s ^= s >> 27;
    return s * 0x2545F4914F6CDD1DULL;
  }
  double uni() { return (double)(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double a, double b) { return a + (b - a) * uni(); }
  int    irange(int a, int b) { return a + (int)(uni() * (b - a + 1)); }
  bool   chance(double p) { return uni() < p; }
};

struct Station {
  std::string id;
  double      lat;
  bool        us;  // statute miles, inches, US remarks
  // The day's weather the hours vary around.
  double temp_c, spread_c, press_hpa;
  int    wind_dir;
};

void add(std::string& s, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void add(std::string& s, const char* fmt, ...) {
  char    b[128];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(b, sizeof b, fmt, ap);
  va_end(ap);
  if (!s.empty()) s += ' ';
  s += b;
}

// Temperature as reported: whole degrees, "M" for minus (WMO-No. 306,
// FM 15 group TT/TdTd).
std::string temp_text(int t) {
  char b[8];
  snprintf(b, sizeof b, "%s%02d", t < 0 ? "M" : "", std::min(std::abs(t), 99));
  return b;
}

std::string report(Rng& r, const Station& st, int day, int hour, int minute, bool speci) {
  std::string s;
  const double u = r.uni();
  if (u < 0.1) s = "METAR";
  if (speci) s = "SPECI";
  add(s, "%s", st.id.c_str());
  add(s, "%02d%02d%02dZ", day, hour, minute);

  // Wind: calm, variable when light, else a direction in tens of degrees;
  // gusts 10 kt or more above the mean (the reporting rule of JO 7900.5).
  const int spd = r.chance(0.1) ? 0 : r.irange(2, 28);
  if (spd == 0)
    add(s, "00000KT");
  else if (spd <= 6 && r.chance(0.25))
    add(s, "VRB%02dKT", spd);
  else if (spd >= 12 && r.chance(0.3)) {
    // Each draw a statement of its own: gcc and clang order a call's
    // arguments differently, and the cycles must not depend on the compiler.
    const int gust = spd + r.irange(10, 20);
    add(s, "%03d%02dG%02dKT", ((st.wind_dir + 10 * r.irange(-3, 3) + 350) % 360) + 10, spd, gust);
  } else
    add(s, "%03d%02dKT", ((st.wind_dir + 10 * r.irange(-3, 3) + 350) % 360) + 10, spd);

  // Visibility and weather: mostly clear air, sometimes rain, snow,
  // showers, thunderstorms, drizzle, mist or fog.
  static const char* kWx[]   = {"-RA", "RA", "+RA", "-SN", "SN", "-DZ", "BR", "FG", "-SHRA", "TSRA", "+TSRA", "VCTS", "GS", "-GR", "SQ", "HZ", "-SG"};
  const bool         wet     = r.chance(0.3);
  const int          wx_pick = r.irange(0, (int)(sizeof kWx / sizeof *kWx) - 1);
  if (st.us) {
    static const char* kFrac[] = {"1/4SM", "1/2SM", "3/4SM", "1 1/2SM", "M1/4SM"};
    if (wet && r.chance(0.3))
      add(s, "%s", kFrac[r.irange(0, 4)]);
    else
      add(s, "%dSM", wet ? r.irange(1, 9) : 10);
  } else {
    if (wet)
      add(s, "%04d", 100 * r.irange(2, 80));
    else
      add(s, "9999");
  }
  if (wet) add(s, "%s", kWx[wx_pick]);

  // Up to four layers, rising; clear sky otherwise (CLR in the US, NSC
  // elsewhere).
  const int layers = r.irange(0, 4);
  int       h      = r.irange(3, 40);
  for (int k = 0; k < layers; k++) {
    static const char* kCover[] = {"FEW", "SCT", "BKN", "OVC"};
    const int cover = std::min(3, r.irange(0, 1) + k);
    add(s, "%s%03d", kCover[cover], h);
    h += r.irange(5, 60);
    if (cover == 3 || h > 250) break;  // nothing is seen above an overcast
  }
  if (layers == 0) add(s, st.us ? "CLR" : "NSC");

  // Low-level wind shear, now and then (FM 15 group WShrhrhr/dddffKT).
  if (r.chance(0.02)) {
    const int kt = r.irange(30, 55), dir = 10 * r.irange(1, 36), hgt = 10 * r.irange(1, 3);
    add(s, "WS%03d/%03d%02dKT", hgt, dir, kt);
  }

  const int t  = (int)std::lround(st.temp_c + 5.0 * std::sin((hour - 9) * 3.14159265 / 12.0));
  const int td = (int)std::lround(t - st.spread_c);
  add(s, "%s/%s", temp_text(t).c_str(), temp_text(td).c_str());
  const double p_hpa = st.press_hpa + r.range(-1.5, 1.5);
  if (st.us)
    add(s, "A%04d", (int)std::lround(p_hpa * 2.9530));  // hundredths of inHg: 1 hPa = 0.029530 inHg
  else
    add(s, "Q%04d", (int)std::lround(p_hpa));
  if (st.us) add(s, "RMK AO2 SLP%03d", (int)std::lround(p_hpa * 10.0) % 1000);
  else if (r.chance(0.3)) add(s, "NOSIG");
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: gen_metar_cycles <Earth apt.dat> <output folder>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    fprintf(stderr, "gen_metar_cycles: cannot read %s\n", argv[1]);
    return 1;
  }
  // Land airports (header rows "1 ...") with four-letter identifiers, in
  // file order; the position is the first runway's centre.
  struct Apt {
    std::string id;
    double      lat;
  };
  std::vector<Apt> apts;
  std::string      line;
  bool             want_rwy = false;
  std::string      cur;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ls(line);
    int                code = 0;
    if (!(ls >> code)) continue;
    if (code == 1) {
      int         ele, twr, bld;
      std::string id;
      ls >> ele >> twr >> bld >> id;
      want_rwy = id.size() == 4;
      cur      = id;
    } else if (code == 10 && want_rwy) {
      double lat;
      ls >> lat;
      apts.push_back({cur, lat});
      want_rwy = false;
    } else if (code != 10) {
      want_rwy = false;
    }
  }
  // KSBD and 5 of every 16 of the rest: about 5,000 of the planet's 16,000.
  Rng                  r;
  std::vector<Station> st;
  for (size_t i = 0; i < apts.size(); i++) {
    if (apts[i].id != "KSBD" && i % 16 >= 5) continue;
    Station s;
    s.id  = apts[i].id;
    s.lat = apts[i].lat;
    s.us  = s.id[0] == 'K' || s.id[0] == 'P';
    // Sea-level climate: the standard atmosphere's 15 C, warmer towards the
    // equator and colder towards the poles (about 0.5 C per degree of
    // latitude from 30 C at the equator, a mean meridional gradient); the
    // pressure about the standard 1013.25 hPa within the usual +-25 hPa.
    s.temp_c    = 30.0 - 0.5 * std::fabs(s.lat) + r.range(-6, 6);
    s.spread_c  = r.range(0, 15);
    s.press_hpa = 1013.25 + r.range(-25, 25);
    s.wind_dir  = 10 * r.irange(0, 35);
    if (s.id == "KSBD") st.insert(st.begin(), s);
    else st.push_back(s);
  }
  if (st.empty() || st[0].id != "KSBD") {
    fprintf(stderr, "gen_metar_cycles: KSBD is not among the airports of %s\n", argv[1]);
    return 1;
  }
  const std::string out = std::string(argv[2]) + "/";
  std::filesystem::create_directories(out);
  for (int hour = 0; hour < 24; hour++) {
    std::string text;
    for (const Station& s : st) {
      // Routine reports at 53 past; a special one now and then at any minute.
      const bool speci  = r.chance(0.05);
      const int  minute = speci ? r.irange(0, 59) : 53;
      char       date[32];
      snprintf(date, sizeof date, "2026/12/12 %02d:%02d", hour, minute);
      text += date;
      text += "\r\n" + report(r, s, 12, hour, minute, speci) + "\r\n\r\n";
    }
    char name[16];
    snprintf(name, sizeof name, "%02dZ.TXT", hour);
    FILE* f = fopen((out + name).c_str(), "wb");
    if (!f || fwrite(text.data(), 1, text.size(), f) != text.size() || fclose(f) != 0) {
      fprintf(stderr, "gen_metar_cycles: cannot write %s%s\n", out.c_str(), name);
      return 1;
    }
  }
  printf("gen_metar_cycles: %zu stations, 24 hours\n", st.size());
  return 0;
}
