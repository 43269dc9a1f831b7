// gen_planet_data.cpp -- writes the planet data the program reads at start-up
// into an app folder: for Earth and Mars the airport, navaid, fix and airway
// files and the two globe images, Earth's 648 orbit tiles, and the demo area
// package's airport file.
// The Earth's airports are real, read from the public airport database
// (OurAirports, ODbL 1.0) whose SQLite file is the second argument; the
// start airport KSBD comes from its published facts in nav/ksbd.h. The
// navigation aids, fixes and airways, the airports' objects, Mars and the
// demo area's own fields are invented by a fixed-seed generator, placed round
// the real airports and over the planets' land rule (planet_land.h), which
// keeps the ground under every real airport dry. The same seed and database
// give the same bytes,
// whichever compiler built the generator: every draw is a statement of its
// own (the order of a call's arguments, or of an operator's operands, is the
// compiler's choice, and gcc and clang choose differently). The globe images
// and the orbit tiles are drawn on worker threads beside the text files.
//
// usage: gen_planet_data <app folder> <airport database>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <stdexcept>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "nav/ksbd.h"
#include "planet_land.h"
#include "platform/sys_platform.h"
#include "png_out.h"
#include "sim/mag_var_table.h"

namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;
constexpr double FT  = 0.3048;

// xorshift64*: the whole data set hangs on this one seed.
struct Rng {
  uint64_t s = 0x4b6176726531ULL;
  uint64_t next() {
    s ^= s >> 12, s ^= s << 25, s ^= s >> 27;
    return s * 0x2545F4914F6CDD1DULL;
  }
  double uni() { return (double)(next() >> 11) * (1.0 / 9007199254740992.0); }  // 0..1
  double range(double a, double b) { return a + (b - a) * uni(); }
  int    irange(int a, int b) { return a + (int)(uni() * (b - a + 1)); }  // a..b
  bool   chance(double p) { return uni() < p; }
};

// A text file written with CR LF line ends, a line at a time through
// stdio's buffer: gathered into one string and written at the end, the
// Earth files' 15 MB were copied as the string grew, into fresh pages, and
// the text files took 0.73-0.92 CPU-s against 0.47-0.76 (three alternated
// rounds, a loaded machine). Throws when the file cannot be made or
// written.
struct Out {
  std::string path;
  FILE*       f  = nullptr;
  bool        ok = true;
  explicit Out(const std::string& file) : path(file) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    f = fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
  }
  Out(const Out&)            = delete;
  Out& operator=(const Out&) = delete;
  ~Out() {
    if (f) fclose(f);
  }
  void line(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    va_list ap;
    va_start(ap, fmt);
    if (vfprintf(f, fmt, ap) < 0 || fputs("\r\n", f) == EOF) ok = false;
    va_end(ap);
  }
  // Ends the file.
  void close() {
    const bool closed = fclose(f) == 0;
    f                 = nullptr;
    if (!ok || !closed) throw std::runtime_error("cannot write " + path);
  }
};

bool write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
  // gAMA 1/2.2: the texture manager shows the colours as drawn (without
  // one it reads a file at 1/1.8).
  return png_out(path, w, h, 3, rgb.data(), 1.0 / 2.2, 3);
}

// The globe images: slot 305 longitudes -180..0 ("<stem>1.png"), slot 306
// 0..180 ("<stem>2.png"), each from the north pole (top row) to the south
// pole. Touches nothing shared: safe on a worker.
struct Globe {
  int         planet;
  const char* stem;
  int         half;
};
const Globe k_globes[] = {{0, "earth", 0}, {0, "earth", 1}, {1, "mars", 0}, {1, "mars", 1}};

bool write_globe(const std::string& bitmaps, const Globe& g) {
  constexpr int        N = 1024;
  std::vector<uint8_t> rgb((size_t)N * N * 3);
  for (int y = 0; y < N; ++y) {
    const double lat = 90.0 - 180.0 * (y + 0.5) / N;
    for (int x = 0; x < N; ++x) {
      const double lon = -180.0 + 180.0 * g.half + 180.0 * (x + 0.5) / N;
      planet_land::globe_rgb(g.planet, lat, lon, &rgb[((size_t)y * N + x) * 3]);
    }
  }
  return write_png(bitmaps + g.stem + std::to_string(g.half + 1) + ".png", N, N, rgb);
}

// The orbit tiles: 10 x 10 degree squares of the Earth at 256 x 256,
// "earth orbit textures/" + south latitude (sign, two digits) + west
// longitude (sign, three digits) + ".png"; the planet's view from orbit
// draws the nine round the region over the globe. The land rule's finest
// octave spans about 3 degrees, 75 texels: its height is taken every 4
// texels (0.156 degrees, on a lattice shared by neighbouring tiles, so
// that coasts run on across tile edges) and interpolated to each texel's
// centre, then coloured by the globe images' rule. Sampling every texel
// took 35 CPU-s for the same picture to within a tenth of a texel. The top
// row is the north edge, as in the globe images: the texture manager puts
// the last row at t = 0, the tile's south edge. One job writes the 18
// tiles of a 10-degree column of longitude. Touches nothing shared: safe
// on a worker.
constexpr int TILE_DEG = 10, TILE_TEXELS = 256, TILE_STEP = 4, TILE_SAMPLES = TILE_TEXELS / TILE_STEP + 1;
constexpr int TILE_COLUMNS = 360 / TILE_DEG, TILE_ROWS = 180 / TILE_DEG;  // 36 x 18 = 648 tiles

bool write_tile_column(const std::string& bitmaps, int column) {
  std::vector<uint8_t> rgb((size_t)TILE_TEXELS * TILE_TEXELS * 3);
  std::vector<double>  h((size_t)TILE_SAMPLES * TILE_SAMPLES);  // [row from the south][column from the west]
  const int            lon0 = -180 + TILE_DEG * column;
  const double         deg_per_sample = (double)TILE_DEG * TILE_STEP / TILE_TEXELS;
  for (int row = 0; row < TILE_ROWS; ++row) {
    const int lat0 = -90 + TILE_DEG * row;
    for (int j = 0; j < TILE_SAMPLES; ++j)
      for (int i = 0; i < TILE_SAMPLES; ++i)
        h[(size_t)j * TILE_SAMPLES + i] = planet_land::height_m(0, lat0 + deg_per_sample * j, lon0 + deg_per_sample * i);
    for (int y = 0; y < TILE_TEXELS; ++y) {
      const double v   = (TILE_TEXELS - 1 - y + 0.5) / TILE_STEP;  // samples north of the south edge
      const int    j   = std::min((int)v, TILE_SAMPLES - 2);
      const double fv  = v - j;
      const double lat = lat0 + deg_per_sample * v;
      for (int x = 0; x < TILE_TEXELS; ++x) {
        const double u  = (x + 0.5) / TILE_STEP;
        const int    i  = std::min((int)u, TILE_SAMPLES - 2);
        const double fu = u - i;
        const double* s = &h[(size_t)j * TILE_SAMPLES + i];
        const double  south = s[0] + (s[1] - s[0]) * fu;
        const double  north = s[TILE_SAMPLES] + (s[TILE_SAMPLES + 1] - s[TILE_SAMPLES]) * fu;
        planet_land::height_rgb(0, lat, south + (north - south) * fv, &rgb[((size_t)y * TILE_TEXELS + x) * 3]);
      }
    }
    char name[32];
    snprintf(name, sizeof name, "%+03d%+04d.png", lat0, lon0);
    if (!write_png(bitmaps + "earth orbit textures/" + name, TILE_TEXELS, TILE_TEXELS, rgb)) return false;
  }
  return true;
}

// Identifiers: distinct indices give distinct texts (the multiplier is prime
// to 26^n), letters only, so an identifier with a digit is never made.
std::string letters(uint64_t index, int n) {
  uint64_t space = 1;
  for (int i = 0; i < n; ++i) space *= 26;
  uint64_t    v = (index * 7919 + 104729) % space;
  std::string s(n, 'A');
  for (int i = n - 1; i >= 0; --i) s[i] = (char)('A' + v % 26), v /= 26;
  return s;
}

const char* const k_syll[] = {"ar", "bel", "cor", "dan", "el", "fen", "gar", "hal", "ist", "jor", "kel", "lun",
                              "mor", "nel", "or", "pel", "quen", "ros", "sal", "tor", "ul", "ven", "wes", "yar"};
std::string place_name(Rng& r) {
  std::string s;
  const int   n = r.irange(2, 3);
  for (int i = 0; i < n; ++i) s += k_syll[r.irange(0, (int)(sizeof k_syll / sizeof *k_syll) - 1)];
  s[0] = (char)(s[0] - 'a' + 'A');
  return s;
}

// A point 'dist_deg' along 'psi_deg' from (lat, lon), flat-earth.
void offset(double lat, double lon, double psi_deg, double dist_deg, double* olat, double* olon) {
  *olat = lat + dist_deg * std::cos(psi_deg * DEG);
  *olon = lon + dist_deg * std::sin(psi_deg * DEG) / std::max(0.05, std::cos(lat * DEG));
}

struct Runway {
  std::string num;  // three characters
  double      lat, lon, psi, len_ft, wid_ft;
  int         surface;
  // Written with the row: the shoulder code and the blast pads beyond the
  // row's own end and its far end.
  int    shoulder   = 0;
  double pad_own_ft = 0, pad_far_ft = 0;
};

// Where a standing object (beacon, windsock, the object the scenery sets on
// a navigation aid) may go: no nearer than CLEAR_M to the ground a runway
// or taxiway row covers, its pavement widened by its shoulders (a quarter
// of the width a side) and lengthened by its blast pads. 30 m is a margin
// of ours, not a published figure: a runway strip (ICAO Annex 14) reaches
// 75 to 150 m from an instrument runway's centre line, more than the
// generated fields' spacing always leaves; 30 m keeps every object off the
// pavement, shoulders and pads with room for its own size.
constexpr double CLEAR_M   = 30.0;
constexpr double M_PER_DEG = 111120.0;  // the flat picture of offset()

bool on_pavement(const std::vector<Runway>& rwy, double lat, double lon) {
  for (const Runway& w : rwy) {
    const double x = (lon - w.lon) * M_PER_DEG * std::max(0.05, std::cos(w.lat * DEG)), y = (lat - w.lat) * M_PER_DEG;
    const double ux = std::sin(w.psi * DEG), uy = std::cos(w.psi * DEG);
    const double along = x * ux + y * uy, across = x * uy - y * ux;
    const double half_len = w.len_ft * FT / 2, half_wid = w.wid_ft * FT * (w.shoulder ? 0.75 : 0.5);
    if (along >= -half_len - w.pad_own_ft * FT - CLEAR_M && along <= half_len + w.pad_far_ft * FT + CLEAR_M &&
        std::fabs(across) <= half_wid + CLEAR_M)
      return true;
  }
  return false;
}

// Every row of the planet's file, filed under each tenth-degree cell it may
// reach, so that an object of one airport stays off the rows of a
// neighbour too. A dry run of the airports fills it before the file is
// written (write_planet).
struct RowIndex {
  std::map<std::pair<int, int>, std::vector<Runway>> cells;
  bool                                                filling = false;

  static std::pair<int, int> cell(double lat, double lon) {
    return {(int)std::floor(lat * 10), (int)std::floor(lon * 10)};
  }
  void add(const std::vector<Runway>& rows) {
    if (!filling) return;
    for (const Runway& w : rows) {
      const double reach = (w.len_ft / 2 + std::max(w.pad_own_ft, w.pad_far_ft) + w.wid_ft) * FT + CLEAR_M;
      const double dlat = reach / M_PER_DEG, dlon = dlat / std::max(0.05, std::cos(w.lat * DEG));
      const auto lo = cell(w.lat - dlat, w.lon - dlon), hi = cell(w.lat + dlat, w.lon + dlon);
      for (int i = lo.first; i <= hi.first; ++i)
        for (int j = lo.second; j <= hi.second; ++j) cells[{i, j}].push_back(w);
    }
  }
  bool covers(double lat, double lon) const {
    const auto hit = cells.find(cell(lat, lon));
    return hit != cells.end() && on_pavement(hit->second, lat, lon);
  }
};
RowIndex s_rows;

// Moves (lat, lon) along 'psi_deg' in steps of 10 m until it stands clear
// of every row of 'rwy' and of the planet (at most 10 km: a field's rows
// lie within a few).
void step_clear(const std::vector<Runway>& rwy, double psi_deg, double* lat, double* lon) {
  for (int i = 0; i < 1000 && (on_pavement(rwy, *lat, *lon) || s_rows.covers(*lat, *lon)); ++i)
    offset(*lat, *lon, psi_deg, 10.0 / M_PER_DEG, lat, lon);
}

struct Aid {
  int         type;
  double      lat, lon;
  int         ele_ft, frq, range;
  double      psi;
  std::string id, name;
};

// Runway number of a heading, 01..36.
int rwy_number(double psi) {
  int n = (int)std::lround(psi / 10.0) % 36;
  return n == 0 ? 36 : n;
}
std::string designator(int n, char side) {
  char b[8];
  snprintf(b, sizeof b, "%02d%c", n, side);
  return b;
}
char opposite(char side) { return side == 'L' ? 'R' : side == 'R' ? 'L' : side; }

// disp and blast pack the two ends' lengths in feet: the whole part the
// row's own end, the fraction x 10000 the far end.
void runway_row(Out& o, const Runway& w, int i_code, int shoulder, int markings, int signs, double disp,
                double blast) {
  o.line("10 %11.6f %12.6f %s %7.2f %5.0f %9.4f %9.4f %4.0f %8d %2d %d %d 0.25 %d 0300.0300", w.lat, w.lon,
         w.num.c_str(), w.psi, w.len_ft, disp, blast, w.wid_ft, i_code, w.surface, shoulder, markings, signs);
}

// The aids of one ILS end of a runway (end 0 lands along psi, 1 the other
// way): the localizer beyond the far end, with a glide slope, outer and
// middle (and sometimes inner) markers, or a lone localizer; a DME.
// 'markers' false: no marker beacons (the real airports' invented ILSs,
// which need none to be flown), and no glide slope where its mast finds no
// clear ground beside the runway's first half (a close parallel on its
// left): the end keeps a lone localizer. False when the glide slope was
// asked and left out.
bool ils_end(const Runway& w, const std::vector<Runway>& field, int end, double ele_ft, const std::string& apt_id,
             int frq, bool glide, std::vector<Aid>* aids, Rng& r, bool markers = true) {
  const double course   = std::fmod(w.psi + (end ? 180.0 : 0.0), 360.0);
  const double half_deg = w.len_ft * FT / 2.0 / 111120.0;
  double       thr_lat, thr_lon, loc_lat, loc_lon;
  offset(w.lat, w.lon, course + 180.0, half_deg, &thr_lat, &thr_lon);       // threshold
  offset(w.lat, w.lon, course, half_deg + 0.003, &loc_lat, &loc_lon);       // beyond the far end
  step_clear(field, course, &loc_lat, &loc_lon);                            // and every other row
  // The aids carry the landing end's own designator: the runway's number
  // (which is magnetic, so it need not match the true course: KSBD's 06
  // lies along 070.4 true), or its reciprocal for the other end.
  const int   own      = std::atoi(w.num.substr(0, 2).c_str());
  const int   n        = end ? (own + 17) % 36 + 1 : own;
  const char  side     = end ? opposite(w.num[2]) : w.num[2];
  std::string end_name = designator(n, side);
  if (end_name[2] == 'x') end_name.resize(2);
  const std::string stem = apt_id + " " + end_name;  // the eight characters the aids share
  const std::string id   = "I" + apt_id.substr(1, 3);
  const int         ele  = (int)ele_ft;
  // The glide path's point on the centre line abeam the touchdown zone,
  // which the receivers measure the path from; the scenery stands the
  // mast beside the runway (NAVAID_object_latlon). A crossing row there
  // moves the point on down the runway, until the mast stands clear.
  double gs_lat = 0, gs_lon = 0;
  bool   asked = glide, clear = false;
  if (glide) {
    offset(thr_lat, thr_lon, course, 0.0015, &gs_lat, &gs_lon);
    const int steps = markers ? 300 : std::min(300, (int)(w.len_ft * FT / 2.0 / 10.0));
    for (int i = 0; i < steps; ++i) {
      double mast_lat, mast_lon;
      offset(gs_lat, gs_lon, course - 90.0, 150.0 / M_PER_DEG, &mast_lat, &mast_lon);
      if (!on_pavement(field, mast_lat, mast_lon) && !s_rows.covers(mast_lat, mast_lon)) {
        clear = true;
        break;
      }
      offset(gs_lat, gs_lon, course, 10.0 / M_PER_DEG, &gs_lat, &gs_lon);
    }
    if (!clear && !markers) glide = false;
  }
  aids->push_back({glide ? 4 : 5, loc_lat, loc_lon, ele, frq, 18, course, id, stem + (glide ? " ILS" : " LOC")});
  if (glide) {
    // The course in the packed value is the localizer's as the file holds it
    // (three decimals), rounded, so that the two agree when read back.
    aids->push_back({6, gs_lat, gs_lon, ele, frq, 10, 300000.0 + std::lround(std::round(course * 1000.0) / 1000.0) % 360,
                     id, stem + " GS"});
  }
  if (glide && markers) {
    double om_lat, om_lon, mm_lat, mm_lon;
    offset(thr_lat, thr_lon, course + 180.0, 0.075, &om_lat, &om_lon);
    offset(thr_lat, thr_lon, course + 180.0, 0.009, &mm_lat, &mm_lon);
    step_clear(field, course + 180.0, &om_lat, &om_lon);
    step_clear(field, course + 180.0, &mm_lat, &mm_lon);
    aids->push_back({7, om_lat, om_lon, ele, 0, 0, course, "----", stem + " OM"});
    aids->push_back({8, mm_lat, mm_lon, ele, 0, 0, course, "----", stem + " MM"});
    if (r.chance(0.2)) {
      double im_lat, im_lon;
      offset(thr_lat, thr_lon, course + 180.0, 0.002, &im_lat, &im_lon);
      step_clear(field, course + 180.0, &im_lat, &im_lon);  // past a blast pad
      aids->push_back({9, im_lat, im_lon, ele, 0, 0, course, "----", stem + " IM"});
    }
  }
  aids->push_back({12, loc_lat, loc_lon, ele, frq, 18, 0.0, id, stem + " DME-ILS"});
  return glide || !asked;
}

// ILS frequencies: 108.10 to 111.95 MHz with an odd tenth, in 10 kHz.
int ils_frq(Rng& r) {
  const int tenths[] = {1, 3, 5, 7, 9};
  const int mhz = r.irange(0, 3), tenth = tenths[r.irange(0, 4)], half = r.irange(0, 1);
  return 10800 + 100 * mhz + 10 * tenth + 5 * half;
}

struct Airport {
  int                 code;
  std::string         id, name;
  double              lat, lon, ele_ft;
  std::vector<Runway> rwy;
  bool                towered;
};

// A point on land (or on water for seaplane bases) of the planet, away from
// latitude and longitude 0 (the writer drops towers and beacons there).
void pick_point(Rng& r, int planet, bool water, double* lat, double* lon) {
  for (;;) {
    *lat = planet == 1 ? r.range(-70, 70) : std::asin(r.range(std::sin(-56 * DEG), std::sin(72 * DEG))) / DEG;
    *lon = r.range(-179.5, 179.5);
    if (std::fabs(*lat) < 0.1 || std::fabs(*lon) < 0.1) continue;
    if (planet_land::is_land(planet, *lat, *lon) != water) return;
  }
}

// The runways of a land airport: a strip, a paved runway, two crossing,
// a parallel pair, or two pairs; "xxx" taxiway segments beside them.
void make_runways(Rng& r, Airport& a) {
  const double p    = r.uni();
  const double psi  = r.range(0, 359.9);
  const bool   soft = p < 0.4;
  const int    surf = soft ? r.irange(3, 5) : r.irange(1, 2);
  auto add = [&](double hdg, char side, double across_deg) {
    Runway w;
    w.psi     = std::fmod(hdg + 360.0, 360.0);
    w.num     = designator(rwy_number(w.psi), side);
    w.len_ft  = soft ? r.range(1500, 3500) : r.range(3500, 12000);
    w.wid_ft  = soft ? r.range(40, 80) : r.range(75, 200);
    w.surface = surf;
    offset(a.lat, a.lon, w.psi - 90.0, across_deg, &w.lat, &w.lon);
    a.rwy.push_back(w);
  };
  if (p < 0.75) {
    add(psi, 'x', 0);
  } else if (p < 0.9) {
    add(psi, 'x', 0);
    add(psi + r.range(60, 120), 'x', 0.004);
  } else if (p < 0.97) {
    add(psi, 'L', 0.006);
    add(psi, 'R', -0.006);
  } else {
    add(psi, 'L', 0.008);
    add(psi, 'C', 0);
    add(psi, 'R', -0.008);
    add(psi + r.range(60, 120), 'x', 0.01);
  }
  // Two runways of one number would be refused: crossing ones are 60 to
  // 120 degrees apart, so they never share one.
  const int taxi = soft ? 0 : r.irange(0, 3);
  for (int i = 0; i < taxi; ++i) {
    Runway t = a.rwy[0];
    t.num    = "xxx";
    t.len_ft = r.range(500, 3000), t.wid_ft = r.range(50, 75);
    offset(t.lat, t.lon, t.psi + 90.0, 0.002 + 0.001 * i, &t.lat, &t.lon);
    a.rwy.push_back(t);
  }
}

// One end's three lighting digits: glide-slope indicator 0..4, runway
// lights 0..6, approach lights 0..8 (every digit the light codes know).
int light_digits(Rng& q) {
  const int gsi = q.irange(0, 4), edge = q.irange(0, 6), approach = q.irange(0, 8);
  return 100 * gsi + 10 * edge + approach;
}

// Lighting, displaced thresholds and blast pads come from a stream of their
// own, so that the rest of the planet stays as it was drawn before them.
Rng& lights_rng() {
  static Rng q{0x4c69676874732aULL};
  return q;
}

void airport_rows(Out& o, Rng& r, Airport& a, int planet) {
  o.line("%s", "");
  o.line("%d %5.0f %d 0 %s %s", a.code, a.ele_ft, a.towered ? 1 : 0, a.id.c_str(), a.name.c_str());
  const int icodes[] = {111111, 222222, 121121, 358358, 343343};
  Rng&      q        = lights_rng();
  for (Runway& w : a.rwy) {
    const bool taxi = w.num[0] == 'x';
    // The main stream's draws in the order the generator has always made
    // them.
    const int signs    = r.irange(0, 1);
    const int markings = taxi ? 0 : r.irange(0, 3);
    const int shoulder = r.irange(0, 2);
    int       i_code   = taxi || a.code != 1 ? 0 : icodes[r.irange(0, 4)];
    double     disp = 0.0, blast = 0.0;
    if (a.code == 1 && !taxi) {
      // Half the runways light each end by digits drawn one by one.
      if (q.chance(0.5)) {
        const int own = light_digits(q), far = light_digits(q);
        i_code        = 1000 * own + far;
      }
      // Paved runways: displaced thresholds and blast pads at either end.
      if (w.surface <= 2) {
        const int d_own = q.chance(0.25) ? 100 * q.irange(1, 10) : 0;
        const int d_far = q.chance(0.25) ? 100 * q.irange(1, 10) : 0;
        const int b_own = q.chance(0.25) ? 50 * q.irange(1, 20) : 0;
        const int b_far = q.chance(0.25) ? 50 * q.irange(1, 20) : 0;
        disp            = d_own + d_far / 10000.0;
        blast           = b_own + b_far / 10000.0;
        w.pad_own_ft = b_own, w.pad_far_ft = b_far;
      }
    } else if (a.code == 1 && q.chance(0.3)) {
      i_code = 161161;  // a taxiway with blue edge lights
    }
    w.shoulder = shoulder;
    runway_row(o, w, i_code, shoulder, markings, signs, disp, blast);
  }
  const Runway& w0     = a.rwy[0];
  const int     starts = r.irange(0, 3);
  for (int i = 0; i < starts; ++i) {
    double lat, lon;
    offset(w0.lat, w0.lon, w0.psi + 90.0, 0.003 + 0.0005 * i, &lat, &lon);
    o.line("15 %11.6f %12.6f %6.2f Ramp %d", lat, lon, r.range(0, 359.99), i + 1);
  }
  auto near = [&](double* lat, double* lon) {
    // The distance is drawn before the bearing; from there outward, clear
    // of the field's rows.
    const double deg = r.range(0.001, 0.01), brg = r.range(0, 360);
    offset(w0.lat, w0.lon, brg, deg, lat, lon);
    step_clear(a.rwy, brg, lat, lon);
    if (std::fabs(*lat) <= 0.02) *lat = *lat < 0 ? -0.02 : 0.02;
    if (std::fabs(*lon) <= 0.02) *lon = *lon < 0 ? -0.02 : 0.02;
  };
  double lat, lon;
  if (a.code == 1 || r.chance(0.3)) {
    near(&lat, &lon);
    o.line("19 %11.6f %12.6f %d Windsock", lat, lon, r.irange(0, 1));
  }
  if (a.towered) {
    near(&lat, &lon);
    o.line("14 %11.6f %12.6f %3d 0 Tower Viewpoint", lat, lon, r.irange(40, 150));
  }
  if (a.code == 1 && (a.towered || r.chance(0.3))) {
    near(&lat, &lon);
    o.line("18 %11.6f %12.6f %d Rotating Beacon", lat, lon, r.irange(1, 4));
  }
  (void)planet;
  if (a.towered) {
    o.line("50 %5d ATIS", r.irange(11800, 13500));
    o.line("53 %5d GND", 12170 + 5 * r.irange(0, 20));
    o.line("54 %5d TWR", 11810 + 5 * r.irange(0, 60));
    if (r.chance(0.5)) o.line("55 %5d APP", 12000 + 5 * r.irange(0, 100));
  } else if (r.chance(0.7)) {
    o.line("51 %5d CTAF", 12270 + 5 * r.irange(0, 10));
  }
}

void ksbd_rows(Out& o, bool package) {
  o.line("%s", "");
  o.line("1 %5d 1 0 %s %s", ksbd::elev_ft, ksbd::id, ksbd::name);
  o.line("10 %11.6f %12.6f %s %7.2f %5d    0.0000    0.0000 %4d %8d %2d 1 3 0.25 1 %09.4f", ksbd::lat, ksbd::lon,
         ksbd::rwy_num, ksbd::rwy_psi, ksbd::rwy_len_ft, ksbd::rwy_wid_ft, ksbd::rwy_i_code, ksbd::rwy_surface,
         ksbd::rwy_slope);
  // The ramps, tower, beacon and windsock are invented, off the runway
  // (0.28 to 0.76 km from its centre line, the windsock 0.18 km from it
  // beside runway 06's end); the ramps face along the runway, the demo ramp
  // across it.
  o.line("15 %11.6f %12.6f %6.2f Ramp West", 34.0905, -117.2420, ksbd::rwy_psi);
  o.line("15 %11.6f %12.6f %6.2f Ramp East", 34.0935, -117.2300, ksbd::rwy_psi + 180.0);
  if (package) o.line("15 %11.6f %12.6f %6.2f Demo Area Ramp", 34.0980, -117.2450, ksbd::rwy_psi + 90.0);
  o.line("14 %11.6f %12.6f %3d 0 Tower Viewpoint", 34.0990, -117.2380, 110);
  o.line("18 %11.6f %12.6f %d Rotating Beacon", 34.1010, -117.2400, 1);
  o.line("19 %11.6f %12.6f %d Windsock", 34.0942, -117.2445, 1);
  o.line("50 12745 ATIS");
  o.line("51 12280 UNICOM");
  o.line("52 12190 CLNC DEL");
  o.line("53 12170 GND");
  o.line("54 11965 TWR");
  o.line("55 12440 SOCAL APP");
  o.line("56 12440 SOCAL DEP");
}

// The reference airport of the orbiter's approach and landing starts:
// KEDW, field elevation 2,312 ft, reference point 34.905 N 117.884 W (FAA
// chart supplement). Six runway records on the dry lakebed (surface 12)
// come first and the paved main runway, written from its 22 end, is the
// seventh record (index 6), the runway the landing starts name. Headings
// are the designators' magnetic headings plus the local variation of
// about 12.5 degrees east (the 2020 world magnetic model there). Lengths:
// the main runway 15,024 x 300 ft (chart supplement); the lakebed runways
// 12,000 x 300 ft each, taken at the main runway's width and the length of
// the shorter paved runway where the lakebed chart's own figures are not
// at hand (they are longer: this errs short). Centres within 0.1 degrees
// of the first runway, as the reader asks.
void edwards_rows(Out& o) {
  o.line("%s", "");
  o.line("1    2312 0 0 KEDW Edwards AFB");
  o.line("10   34.935000  -117.820000 05x   62.50 12000    0.0000    0.0000  300        0 12 0 0 0.25 0 0300.0300");
  o.line("10   34.930000  -117.815000 06x   72.50 12000    0.0000    0.0000  300        0 12 0 0 0.25 0 0300.0300");
  o.line("10   34.925000  -117.810000 07x   82.50 12000    0.0000    0.0000  300        0 12 0 0 0.25 0 0300.0300");
  o.line("10   34.945000  -117.835000 15x  162.50 12000    0.0000    0.0000  300        0 12 0 0 0.25 0 0300.0300");
  o.line("10   34.955000  -117.825000 17x  182.50 12000    0.0000    0.0000  300        0 12 0 0 0.25 0 0300.0300");
  o.line("10   34.950000  -117.845000 18x  192.50 12000    0.0000    0.0000  300        0 12 0 0 0.25 0 0300.0300");
  o.line("10   34.905000  -117.884000 22L  232.50 15024    0.0000    0.0000  300        0  2 0 3 0.25 1 0300.0300");
  o.line("18   34.910000  -117.890000 4 Rotating Beacon");
}

// The demo area's invented fields, so that its tiles show every surface the
// airport drawing knows and every beacon type (KSBD has beacon 1, shoulders
// and distance-remaining signs): a seaplane base with a water runway
// (beacon 2), a field of grass, dirt, gravel and dry-lakebed runways with
// paved and grass taxiways and three helipads (beacon 3), a military strip
// (beacon 4), a heliport (beacon 5), and the real KEDW. All within the
// demo tiles (33 to 35 N, 119 to 116 W) and 0.2 degrees of their first runway, as the reader
// asks; sizes are those of small fields (runways 2,000 to 4,000 ft by 50 to
// 100 ft, helipads 60 ft square, taxiways 50 ft wide).
void demo_surface_airports(Out& o) {
  o.line("%s", "");
  o.line("16   1300 0 0 DMS1 Demo Lake Seaplane Base");
  o.line("10   34.250000  -117.350000 18x  180.00  4000    0.0000    0.0000  100        0 13 0 0 0.25 0 0300.0300");
  o.line("18   34.255000  -117.345000 2 Rotating Beacon");
  o.line("19   34.246000  -117.345000 0 Windsock");
  o.line("%s", "");
  o.line("1    1200 0 0 DMF1 Demo Surfaces Field");
  o.line("10   34.000000  -117.600000 04x   40.00  3000    0.0000    0.0000   75        0  3 0 0 0.25 0 0300.0300");
  o.line("10   34.004000  -117.590000 13x  130.00  2500    0.0000    0.0000   60        0  4 0 0 0.25 0 0300.0300");
  o.line("10   33.996000  -117.610000 18x  180.00  2000    0.0000    0.0000   50        0  5 0 0 0.25 0 0300.0300");
  o.line("10   34.010000  -117.612000 27x  270.00  4000    0.0000    0.0000  100        0 12 0 0 0.25 0 0300.0300");
  o.line("10   34.002000  -117.596000 xxx   40.00  1500    0.0000    0.0000   50        0  1 0 0 0.25 0 0300.0300");
  o.line("10   34.006000  -117.604000 xxx  130.00  1200    0.0000    0.0000   50        0  3 0 0 0.25 0 0300.0300");
  o.line("10   33.999000  -117.596000 H1x   40.00    60    0.0000    0.0000   60        0  6 0 0 0.25 0 0300.0300");
  o.line("10   33.999500  -117.594000 H2x   40.00    60    0.0000    0.0000   60        0  8 0 0 0.25 0 0300.0300");
  o.line("10   33.998500  -117.592000 H3x   40.00    60    0.0000    0.0000   60        0  9 0 0 0.25 0 0300.0300");
  o.line("18   34.003000  -117.606000 3 Rotating Beacon");
  o.line("19   34.001000  -117.598000 1 Windsock");
  o.line("%s", "");
  o.line("1    2300 0 0 DMM1 Demo Military Strip");
  o.line("10   34.600000  -116.900000 09x   90.00  8000    0.0000    0.0000  150   358358  2 2 3 0.25 1 0300.0300");
  o.line("18   34.604000  -116.905000 4 Rotating Beacon");
  o.line("%s", "");
  o.line("17   1100 0 0 DMH1 Demo Heliport");
  o.line("10   33.800000  -117.800000 H1x   90.00    60    0.0000    0.0000   60        0  7 0 0 0.25 0 0300.0300");
  o.line("18   33.800500  -117.799000 5 Rotating Beacon");
  edwards_rows(o);
}

// The aids of one planet, sorted by type and then by name (unsigned
// bytes, a prefix first): the order of the navaid writer.
void write_nav(const std::string& path, std::vector<Aid>& aids) {
  std::stable_sort(aids.begin(), aids.end(), [](const Aid& a, const Aid& b) {
    if (a.type != b.type) return a.type < b.type;
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
  });
  Out o(path);
  o.line("I");
  o.line("810 Version - Kavrel generated data, invented but for the start airports.");
  for (const Aid& a : aids)
    o.line("%d %11.6f %12.6f %6d %5d %3d %11.3f %s %s", a.type, a.lat, a.lon, a.ele_ft, a.frq, a.range, a.psi,
           a.id.c_str(), a.name.c_str());
  o.line("99");
  o.close();
}

// A VOR with its DME, or an NDB, at a point.
void radio_aids(Rng& r, int planet, int vors, int ndbs, int dmes, std::vector<Aid>* aids, uint64_t id_base) {
  for (int i = 0; i < vors; ++i) {
    double lat, lon;
    pick_point(r, planet, false, &lat, &lon);
    const int         frq  = 11200 + 5 * r.irange(0, 119);
    const std::string id   = letters(id_base + (uint64_t)i, 3);
    const std::string name = place_name(r) + " VORTAC";
    const int         ele  = (int)std::max(0.0, planet_land::height_m(planet, lat, lon) / FT);
    const int         rng  = r.irange(25, 130);
    aids->push_back({3, lat, lon, ele, frq, rng, r.range(-20, 20), id, name});
    aids->push_back({12, lat, lon, ele, frq, rng, 0.0, id, name});
  }
  for (int i = 0; i < ndbs; ++i) {
    double lat, lon;
    pick_point(r, planet, false, &lat, &lon);
    aids->push_back({2, lat, lon, (int)std::max(0.0, planet_land::height_m(planet, lat, lon) / FT), r.irange(190, 535),
                     r.irange(15, 75), 0.0, letters(id_base + 50000 + (uint64_t)i, 3), place_name(r) + " NDB"});
  }
  for (int i = 0; i < dmes; ++i) {
    double lat, lon;
    pick_point(r, planet, false, &lat, &lon);
    aids->push_back({13, lat, lon, 0, 10800 + 5 * r.irange(0, 199), r.irange(20, 60), 0.0,
                     letters(id_base + 90000 + (uint64_t)i, 3), place_name(r) + " DME"});
  }
}

struct Counts {
  int land, seaplane, heli, ils_airports, vors, ndbs, dmes, fixes, chains, chain_len;
};

// Mars, all invented: its base first, then airports drawn over the land
// rule (with the ILS aids of some), then the radio aids (write_planet).
void airport_file(Out& apt, int planet, const Counts& n, Rng& r, std::vector<Aid>& aids) {
  apt.line("I");
  apt.line("810 Version - Kavrel generated data, invented but for the start airports.");
  int ils_left = n.ils_airports;
  apt.line("%s", "");
  apt.line("1     0 0 0 MAR1 Mars Base One");
  apt.line("10    0.000000     0.000000 09x   90.00  8000    0.0000    0.0000  150        0 12 0 0 0.25 0 0300.0300");
  aids.push_back({3, 0.02, 0.02, 0, 11300, 60, 0.0, "MRB", "Mars Base One VOR"});
  const int total = n.land + n.seaplane + n.heli;
  uint64_t  next  = 0;
  for (int i = 0; i < total; ++i) {
    Airport a;
    a.code = i < n.land ? 1 : i < n.land + n.seaplane ? 16 : 17;
    do a.id = planet == 1 ? "M" + letters(next++, 3) : letters(next++, 4);
    while (a.id == "KSBD" || a.id == "XXXX" || a.id == "MAR1");
    // The kind's word is drawn before the name.
    const char* kind = a.code == 16 ? " Seaplane Base" : a.code == 17 ? " Heliport" : r.chance(0.5) ? " Field" : " Municipal";
    a.name           = place_name(r) + kind;
    pick_point(r, planet, a.code == 16 && planet == 0, &a.lat, &a.lon);
    a.ele_ft  = a.code == 16 ? 0.0 : std::max(0.0, planet_land::height_m(planet, a.lat, a.lon) / FT);
    a.towered = a.code == 1 && r.chance(0.15);
    if (a.code == 1) {
      make_runways(r, a);
    } else if (a.code == 16) {
      const double psi = r.range(0, 359.9);
      a.rwy.push_back({designator(rwy_number(psi), 'x'), a.lat, a.lon, psi, r.range(3000, 7000), r.range(150, 300), 13});
    } else {
      a.rwy.push_back({"H1x", a.lat, a.lon, r.range(0, 359.9), r.range(40, 100), r.range(40, 100), r.irange(6, 9)});
    }
    s_rows.add(a.rwy);  // the dry run's rows, before the objects are placed
    airport_rows(apt, r, a, planet);
    if (a.code == 1 && ils_left > 0 && a.rwy[0].surface <= 2 && a.rwy[0].len_ft >= 6000) {
      --ils_left;
      const bool glide = r.chance(0.85);
      ils_end(a.rwy[0], a.rwy, 0, a.ele_ft, a.id, ils_frq(r), glide, &aids, r);
      if (r.chance(0.4)) ils_end(a.rwy[0], a.rwy, 1, a.ele_ft, a.id, ils_frq(r), glide, &aids, r);
    }
  }
  apt.line("99");
}

void write_planet(const std::string& dir, int planet, const Counts& n, Rng& r) {
  // A dry run into no file from the same draws, for every row of the
  // planet; the lighting stream is put back after it.
  s_rows = RowIndex{};
  {
    Rng              dry = r, lights = lights_rng();
    Out              none("/dev/null");
    std::vector<Aid> unused;
    s_rows.filling = true;
    airport_file(none, planet, n, dry, unused);
    s_rows.filling = false;
    lights_rng()   = lights;
  }
  Out              apt(dir + "apt.dat");
  std::vector<Aid> aids;
  airport_file(apt, planet, n, r, aids);
  apt.close();

  radio_aids(r, planet, n.vors, n.ndbs, n.dmes, &aids, planet * 200000);
  write_nav(dir + "nav.dat", aids);
  if (!n.fixes) return;

  // Fixes: chains along which the airways run, and the rest scattered.
  Out fix(dir + "fix.dat"), awy(dir + "awy.dat");
  fix.line("I");
  fix.line("600 Version - Kavrel generated data.");
  awy.line("I");
  awy.line("640 Version - Kavrel generated data.");
  uint64_t id = 0;
  for (int c = 0; c < n.chains; ++c) {
    const bool  high = r.chance(0.4);
    char        name[16];
    snprintf(name, sizeof name, "%c%d", high ? 'J' : 'V', r.irange(1, 999));
    double      lat, lon, psi = r.range(0, 360);
    pick_point(r, planet, false, &lat, &lon);
    std::string prev = letters(id++, 5);
    fix.line("%11.6f %12.6f %s", lat, lon, prev.c_str());
    for (int k = 1; k < n.chain_len; ++k) {
      double nlat, nlon;
      psi += r.range(-25, 25);
      offset(lat, lon, psi, r.range(0.4, 1.4), &nlat, &nlon);
      if (nlat > 85 || nlat < -85) psi += 180, nlat = lat;
      if (nlon > 180) nlon -= 360;
      if (nlon < -180) nlon += 360;
      const std::string cur = letters(id++, 5);
      fix.line("%11.6f %12.6f %s", nlat, nlon, cur.c_str());
      awy.line("%s %11.6f %12.6f %s %11.6f %12.6f %d %3d %3d %s", prev.c_str(), lat, lon, cur.c_str(), nlat, nlon,
               high ? 2 : 1, high ? 180 : 18, high ? 450 : 180, name);
      prev = cur, lat = nlat, lon = nlon;
    }
  }
  for (int i = (int)id; i < n.fixes; ++i) {
    double lat, lon;
    pick_point(r, planet, false, &lat, &lon);
    fix.line("%11.6f %12.6f %s", lat, lon, letters(id++, 5).c_str());
  }
  fix.line("99");
  awy.line("99");
  fix.close();
  awy.close();
}

// ---------------------------------------------------------------------------
// The Earth's real airports, read from the public airport database
// (OurAirports, ODbL 1.0) that tools/fetch_airport_db.sh fetches. Each
// runway whose two ends the source locates runs between them; a runway with
// one end known runs through the airport's reference point on its number's
// magnetic heading, turned true by the program's variation table. The
// navigation aids stay invented, placed from these airports.
// ---------------------------------------------------------------------------

struct SrcEnd {
  std::string ident;
  double      lat = NAN, lon = NAN;
  int         disp_ft = 0;
};
struct SrcRunway {
  double              len_ft = 0, wid_ft = 0;
  std::string         surface;
  bool                lighted = false;
  std::vector<SrcEnd> ends;
};
struct SrcAirport {
  std::string            icao, faa, local, name, type;
  double                 lat = NAN, lon = NAN, ele_ft = 0;
  bool                   tower = false;
  std::vector<SrcRunway> rwy;
  std::string            frq[7];  // ATIS, UNICOM, clearance, ground, tower, approach, departure (rows 50..56)
};

// What the generator kept and left out, printed at its end.
struct Tally {
  int written = 0, located_airports = 0, located_rwys = 0, heading_rwys = 0, helipads = 0;
  int closed = 0, balloon = 0, no_runway = 0, no_id = 0, dup_runways = 0, bad_runways = 0, ils_ends = 0, ils_no_frq = 0, ils_no_gs = 0;
};

struct Db {
  sqlite3* db = nullptr;
  ~Db() {
    if (db) sqlite3_close(db);
  }
};

std::string column_text(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  return t ? std::string((const char*)t) : std::string();
}
double column_real(sqlite3_stmt* s, int i) {
  return sqlite3_column_type(s, i) == SQLITE_NULL ? NAN : sqlite3_column_double(s, i);
}

// Runs one query, handing each row to 'row'. Throws with the database's own
// message when the query fails (a file of another layout, or no database).
template <class F>
void each_row(Db& d, const char* sql, F row) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(d.db, sql, -1, &s, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("airport database: ") + sqlite3_errmsg(d.db));
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) row(s);
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) throw std::runtime_error(std::string("airport database: ") + sqlite3_errmsg(d.db));
}

std::vector<SrcAirport> read_airport_db(const std::string& path) {
  Db d;
  if (sqlite3_open_v2(path.c_str(), &d.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open the airport database " + path);
  std::vector<SrcAirport>             out;
  std::unordered_map<int64_t, size_t> by_id;
  each_row(d, "SELECT id, icao, faa, local, name, type, latitude, longitude, elevation_ft, has_tower FROM airports ORDER BY id",
           [&](sqlite3_stmt* s) {
             SrcAirport a;
             a.icao = column_text(s, 1), a.faa = column_text(s, 2), a.local = column_text(s, 3);
             a.name = column_text(s, 4), a.type = column_text(s, 5);
             a.lat = column_real(s, 6), a.lon = column_real(s, 7), a.ele_ft = column_real(s, 8);
             a.tower = sqlite3_column_int(s, 9) != 0;
             by_id[sqlite3_column_int64(s, 0)] = out.size();
             out.push_back(std::move(a));
           });
  std::unordered_map<int64_t, std::pair<size_t, size_t>> rwy_at;  // runway id -> airport, runway
  each_row(d, "SELECT id, airport_id, length_ft, width_ft, surface, lighted FROM runways ORDER BY airport_id, id",
           [&](sqlite3_stmt* s) {
             const auto a = by_id.find(sqlite3_column_int64(s, 1));
             if (a == by_id.end()) return;
             SrcRunway w;
             w.len_ft = column_real(s, 2), w.wid_ft = column_real(s, 3), w.surface = column_text(s, 4);
             w.lighted = sqlite3_column_int(s, 5) != 0;
             rwy_at[sqlite3_column_int64(s, 0)] = {a->second, out[a->second].rwy.size()};
             out[a->second].rwy.push_back(std::move(w));
           });
  each_row(d, "SELECT runway_id, ident, latitude_deg, longitude_deg, displaced_threshold_ft FROM runway_ends ORDER BY runway_id, id",
           [&](sqlite3_stmt* s) {
             const auto w = rwy_at.find(sqlite3_column_int64(s, 0));
             if (w == rwy_at.end()) return;
             SrcEnd e;
             e.ident = column_text(s, 1), e.lat = column_real(s, 2), e.lon = column_real(s, 3);
             const double disp = column_real(s, 4);
             e.disp_ft = std::isfinite(disp) ? (int)std::clamp(disp, 0.0, 9999.0) : 0;
             out[w->second.first].rwy[w->second.second].ends.push_back(std::move(e));
           });
  each_row(d, "SELECT airport_id, atis, unicom, clearance, ground, tower, approach, departure FROM frequencies",
           [&](sqlite3_stmt* s) {
             const auto a = by_id.find(sqlite3_column_int64(s, 0));
             if (a == by_id.end()) return;
             for (int k = 0; k < 7; ++k) out[a->second].frq[k] = column_text(s, k + 1);
           });
  return out;
}

// A source runway end's number and side: "06R" -> 6, 'R'; "9" -> 9, 'x';
// false for what names no runway number (a helipad "H1", a compass letter).
bool parse_ident(const std::string& ident, int* num, char* side) {
  size_t i = 0;
  int    n = 0;
  while (i < ident.size() && i < 2 && ident[i] >= '0' && ident[i] <= '9') n = n * 10 + (ident[i++] - '0');
  if (i == 0 || n < 1 || n > 36) return false;
  *side = 'x';
  if (i < ident.size()) {
    const char c = ident[i];
    if (c != 'L' && c != 'C' && c != 'R') return false;
    *side = c;
    ++i;
  }
  *num = n;
  return i == ident.size();
}

// Distance in metres and initial true bearing in degrees from one point to
// another, on the sphere of the program's flat picture (M_PER_DEG).
void range_bearing(double lat0, double lon0, double lat1, double lon1, double* m, double* brg) {
  const double p0 = lat0 * DEG, p1 = lat1 * DEG, dl = (lon1 - lon0) * DEG;
  const double c = std::sin(p0) * std::sin(p1) + std::cos(p0) * std::cos(p1) * std::cos(dl);
  *m   = std::acos(std::clamp(c, -1.0, 1.0)) / DEG * M_PER_DEG;
  *brg = std::fmod(std::atan2(std::sin(dl) * std::cos(p1), std::cos(p0) * std::sin(p1) - std::sin(p0) * std::cos(p1) * std::cos(dl)) / DEG + 360.0, 360.0);
}

// The surface code of a source surface; unknown: paved where the airport is
// large or medium or the runway lit (the surfaces the source does know at
// such runways are nearly all asphalt or concrete), grass at other small
// fields (the source's commonest known surface there, 8,641 of 14,280).
int surface_code(const SrcRunway& w, bool big, bool heli, bool seaplane) {
  const std::string& s = w.surface;
  if (heli) return s == "concrete" ? 7 : s == "grass" ? 8 : s == "dirt" || s == "gravel" ? 9 : 6;
  if (s == "water" || (seaplane && (s == "unknown" || s.empty()))) return 13;
  if (s == "asphalt" || s == "metal") return 1;
  if (s == "concrete") return 2;
  if (s == "grass") return 3;
  if (s == "dirt") return 4;
  if (s == "gravel") return 5;
  return big || w.lighted ? 1 : 3;
}

// A frequency text of the source ("124.175") in the file's 10 kHz units
// (12417), or 0 outside the aeronautical VHF band (118 to 137 MHz).
int frq_10khz(const std::string& text) {
  char*        end = nullptr;
  const double mhz = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(mhz) || mhz < 118.0 || mhz > 137.0) return 0;
  return (int)std::floor(mhz * 100.0 + 1e-6);
}

// An identifier the reader keeps whole (it keeps four characters): the
// ICAO code, else the FAA or local code. Empty when none fits.
std::string short_id(const SrcAirport& a) {
  for (const std::string* s : {&a.icao, &a.faa, &a.local})
    if (s->size() >= 3 && s->size() <= 4 &&
        std::all_of(s->begin(), s->end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }))
      return *s;
  return {};
}

struct RealAirport {
  Airport                                a;
  int                                    size = 0;  // 0 small, 1 medium, 2 large
  std::vector<bool>                      lit;       // per row of a.rwy
  std::vector<int>                       disp_own, disp_far;
  std::vector<bool>                      located;   // per row: from two located ends
  std::vector<std::pair<int, std::string>> frq;     // row code, frequency text
};

// One source airport as rows, or false (counted) when none of its runways
// can be placed.
bool place_airport(const SrcAirport& s, const std::string& id, RealAirport* out, Tally* t) {
  const bool heli = s.type == "heliport", sea = s.type == "seaplane_base";
  RealAirport& r = *out;
  r      = RealAirport{};
  r.size = s.type == "large_airport" ? 2 : s.type == "medium_airport" ? 1 : 0;
  Airport& a = r.a;
  a.code = heli ? 17 : sea ? 16 : 1;
  a.id   = id;
  a.name = s.name;
  if (!a.name.empty() && a.name[0] == '-') a.name[0] = ' ';  // the reader would turn it into one
  a.lat = s.lat, a.lon = s.lon;
  a.ele_ft  = std::isfinite(s.ele_ft) ? s.ele_ft : 0.0;
  a.towered = false;
  // The variation at the reference point turns a number's magnetic heading
  // true: magnetic = true + variation.
  const double var = MAG_VAR_at((float)s.lat, (float)s.lon);
  // The sides each number has, for the spacing of parallels placed on their
  // heading: a pair 250 m apart, a centre runway between two.
  std::map<int, std::string> sides;
  for (const SrcRunway& w : s.rwy) {
    int  n;
    char c;
    if (!w.ends.empty() && parse_ident(w.ends[0].ident, &n, &c) && c != 'x') sides[n] += c;
  }
  int pads = 0;
  for (const SrcRunway& w : s.rwy) {
    Runway       row{};
    int          own_disp = 0, far_disp = 0;
    bool         placed = false, located = false;
    const SrcEnd* e0 = w.ends.size() > 0 ? &w.ends[0] : nullptr;
    const SrcEnd* e1 = w.ends.size() > 1 ? &w.ends[1] : nullptr;
    int           n  = 0;
    char          side = 'x';
    const bool    numbered = e0 && parse_ident(e0->ident, &n, &side);
    const bool    pad = heli || (e0 && !numbered && e0->ident.size() > 1 && e0->ident[0] == 'H');
    if (pad) {
      // A helipad: where the source puts its end, else at the reference
      // point; its listed size (60 ft square when none is given: a small
      // helipad, FAA AC 150/5390-2 for a 40 ft helicopter).
      if (++pads > 99) continue;
      const bool at_end = e0 && std::isfinite(e0->lat) && std::isfinite(e0->lon);
      row.lat = at_end ? e0->lat : s.lat, row.lon = at_end ? e0->lon : s.lon;
      row.psi = 0.0;
      char num[8];
      snprintf(num, sizeof num, pads < 10 ? "H%dx" : "H%d", pads);
      row.num    = num;
      // Over 500 ft is a typing error of the source as for runways' widths.
      row.len_ft = w.len_ft > 0 && w.len_ft <= 500 ? w.len_ft : 60.0;
      row.wid_ft = w.wid_ft > 0 && w.wid_ft <= 500 ? w.wid_ft : row.len_ft;
      placed     = true;
      ++t->helipads;
    } else if (e0 && e1 && std::isfinite(e0->lat + e0->lon + e1->lat + e1->lon) && std::fabs(e0->lat) < 90 &&
               std::fabs(e1->lat) < 90 && std::fabs(e1->lon - e0->lon) < 1.0) {
      // Both ends located: the row runs between them. The source's length
      // must agree with them to half of itself (500 ft on a short one), or
      // the ends are taken as misplaced.
      double m, brg;
      range_bearing(e0->lat, e0->lon, e1->lat, e1->lon, &m, &brg);
      const double ft = m / FT;
      if (m >= 30.0 && (!(w.len_ft > 0) || std::fabs(ft - w.len_ft) <= std::max(0.5 * w.len_ft, 500.0))) {
        row.lat = 0.5 * (e0->lat + e1->lat), row.lon = 0.5 * (e0->lon + e1->lon);
        row.psi = brg, row.len_ft = ft;
        if (!numbered) n = rwy_number(std::fmod(brg + var + 360.0, 360.0)), side = 'x';
        row.num  = designator(n, side);
        own_disp = e0->disp_ft, far_disp = e1->disp_ft;
        placed = located = true;
      }
    }
    if (!placed && numbered && w.len_ft > 0 && std::isfinite(var)) {
      // Through the reference point on the number's magnetic heading.
      row.psi = std::fmod(n * 10.0 - var + 720.0, 360.0);
      const std::string& has = sides[n];
      const double half = has.find('C') != std::string::npos ? 250.0 : 125.0;
      const double across = side == 'L' ? -half : side == 'R' ? half : 0.0;  // metres right of the landing direction
      offset(s.lat, s.lon, row.psi + 90.0, across / M_PER_DEG, &row.lat, &row.lon);
      row.num    = designator(n, side);
      row.len_ft = w.len_ft;
      own_disp   = e0->disp_ft;
      placed     = true;
    }
    if (!placed) {
      ++t->bad_runways;
      continue;
    }
    // No width in the source, or a land runway's over 500 ft (the widest
    // real runways are 300 ft; the source has a few typing errors such as
    // 7,075 ft for 75): 75 ft, a common width of a small paved runway (FAA
    // AC 150/5300-13, design group II). Seaplane lanes keep theirs.
    row.surface = surface_code(w, r.size > 0, pad, sea);
    if (!pad) row.wid_ft = w.wid_ft > 0 && (row.surface == 13 || w.wid_ft <= 500) ? w.wid_ft : 75.0;
    const bool dup = !pad && std::any_of(a.rwy.begin(), a.rwy.end(), [&](const Runway& o) { return o.num == row.num; });
    if (dup) {
      ++t->dup_runways;
      continue;
    }
    if (located) ++t->located_rwys;
    else if (!pad) ++t->heading_rwys;
    a.rwy.push_back(row);
    r.lit.push_back(w.lighted);
    r.disp_own.push_back(own_disp);
    r.disp_far.push_back(far_disp);
    r.located.push_back(located);
  }
  if (a.rwy.empty()) return false;
  // The header's elevation is the airport's own; frequencies as given.
  static const char* const names[7] = {"ATIS", "UNICOM", "CLNC DEL", "GND", "TWR", "APP", "DEP"};
  for (int k = 0; k < 7; ++k)
    if (frq_10khz(s.frq[k])) r.frq.push_back({50 + k, std::to_string(frq_10khz(s.frq[k])) + " " + names[k]});
  // The source's tower flag is unset everywhere: a field with a tower or
  // ATIS frequency, or a large one, has a tower.
  a.towered = s.tower || !s.frq[4].empty() || !s.frq[0].empty() || r.size == 2;
  return true;
}

// Every source airport that can be placed, the start airport left to
// ksbd_rows. Identifiers are kept unique: the first airport (by the
// source's order) keeps one, a later one with the same is left out.
std::vector<RealAirport> place_airports(const std::vector<SrcAirport>& src, Tally* t) {
  std::vector<RealAirport>        out;
  std::unordered_set<std::string> taken{ksbd::id};
  for (const SrcAirport& s : src) {
    if (s.type == "closed") {
      ++t->closed;
      continue;
    }
    if (s.type == "balloonport") {
      ++t->balloon;
      continue;
    }
    if (s.icao == ksbd::id) continue;
    if (!std::isfinite(s.lat) || !std::isfinite(s.lon) || std::fabs(s.lat) > 90.0 || std::fabs(s.lon) > 180.0) {
      ++t->no_runway;
      continue;
    }
    RealAirport r;
    Tally       mine;  // this airport's runways, kept only when it is
    if (!place_airport(s, "", &r, &mine)) {
      ++t->no_runway;
      continue;
    }
    const std::string id = short_id(s);
    if (id.empty() || taken.count(id)) {
      ++t->no_id;
      continue;
    }
    r.a.id = id;
    t->located_rwys += mine.located_rwys, t->heading_rwys += mine.heading_rwys, t->helipads += mine.helipads;
    t->bad_runways += mine.bad_runways, t->dup_runways += mine.dup_runways;
    taken.insert(id);
    if (std::find(r.located.begin(), r.located.end(), true) != r.located.end()) ++t->located_airports;
    out.push_back(std::move(r));
  }
  // Heliports after the fields: a region keeps its first 300 airports in
  // file order, and a city's dozens of rooftop pads should not push its
  // runways out of the list.
  std::stable_partition(out.begin(), out.end(), [](const RealAirport& r) { return r.a.code != 17; });
  t->written = (int)out.size();
  return out;
}

// The rows of one real airport: its header, runways, a windsock, a beacon
// and a tower viewpoint where it has a tower, its frequencies. The objects
// are invented, clear of every row of the planet.
void real_airport_rows(Out& o, Rng& r, const RealAirport& ra) {
  const Airport& a = ra.a;
  o.line("%s", "");
  o.line("%d %5.0f %d 0 %s %s", a.code, a.ele_ft, a.towered ? 1 : 0, a.id.c_str(), a.name.c_str());
  for (size_t k = 0; k < a.rwy.size(); ++k) {
    const Runway& w     = a.rwy[k];
    const bool    paved = w.surface == 1 || w.surface == 2;
    // Edge lights where the source says lit (one end's digits: no
    // glide-slope indicator, edge lights, no approach lights), none else.
    const int i_code   = ra.lit[k] ? 121121 : 111111;
    const int markings = paved && w.num[0] != 'H' ? (ra.size > 0 && w.len_ft >= 5000 ? 3 : 1) : 0;
    runway_row(o, w, i_code, 0, markings, ra.size > 0 ? 1 : 0, ra.disp_own[k] + ra.disp_far[k] / 10000.0, 0.0);
  }
  const Runway& w0   = a.rwy[0];
  auto          near = [&](double* lat, double* lon) {
    const double deg = r.range(0.001, 0.005), brg = r.range(0, 360);
    offset(w0.lat, w0.lon, brg, deg, lat, lon);
    step_clear(a.rwy, brg, lat, lon);
  };
  double lat, lon;
  if (a.code == 1) {
    near(&lat, &lon);
    o.line("19 %11.6f %12.6f %d Windsock", lat, lon, ra.lit[0] ? 1 : 0);
  }
  if (a.towered) {
    near(&lat, &lon);
    o.line("14 %11.6f %12.6f %3d 0 Tower Viewpoint", lat, lon, r.irange(40, 150));
  }
  if (a.code == 1 && (a.towered || ra.size > 0)) {
    near(&lat, &lon);
    o.line("18 %11.6f %12.6f 1 Rotating Beacon", lat, lon);
  }
  for (const auto& f : ra.frq) o.line("%d %s", f.first, f.second.c_str());
}

// Frequencies handed out so that two aids of one band on one frequency lie
// farther apart than their ranges reach together.
struct Band {
  struct Use {
    double lat, lon;
    int    frq, range_nm;
  };
  std::vector<Use> uses;
  // The first of 'channels' (in the order given) free at (lat, lon) for an
  // aid of 'range_nm'; 0 when none is.
  int pick(const std::vector<int>& channels, double lat, double lon, int range_nm) const {
    std::unordered_set<int> busy;
    const double            coslat = std::max(0.05, std::cos(lat * DEG));
    for (const Use& u : uses) {
      const double reach = (range_nm + u.range_nm) / 60.0;  // degrees of latitude
      const double dy = u.lat - lat, dx = (u.lon - lon) * coslat;
      if (std::fabs(dy) < reach && dx * dx + dy * dy < reach * reach) busy.insert(u.frq);
    }
    for (int c : channels)
      if (!busy.count(c)) return c;
    return 0;
  }
  void add(double lat, double lon, int frq, int range_nm) { uses.push_back({lat, lon, frq, range_nm}); }
};

// A point 'lo_nm' to 'hi_nm' from a random field of 'pool', clear of every
// runway.
void near_field(Rng& r, const std::vector<const Airport*>& pool, double lo_nm, double hi_nm, double* lat, double* lon) {
  const Airport& a = *pool[(size_t)r.irange(0, (int)pool.size() - 1)];
  const double   d = r.range(lo_nm, hi_nm) / 60.0, brg = r.range(0, 360);
  offset(a.rwy[0].lat, a.rwy[0].lon, brg, d, lat, lon);
  step_clear({}, brg, lat, lon);  // off every runway of the planet (the aid's object stands there)
  *lat = std::clamp(*lat, -89.0, 89.0);
  if (*lon > 180) *lon -= 360;
  if (*lon < -180) *lon += 360;
}

// The Earth: the real airports with an ILS on both ends of every lit paved
// runway of 5,000 ft or more at the large and medium ones; VORs (each with
// its DME) and DMEs near large and medium fields, NDBs near any land field;
// airways from VOR to VOR along chains of fixes, the other fixes round the
// fields.
void write_earth(const std::string& dir, const std::vector<RealAirport>& real, const Counts& n, Rng& r, Tally* t) {
  s_rows         = RowIndex{};
  s_rows.filling = true;
  Runway ksbd_rwy{ksbd::rwy_num, ksbd::lat, ksbd::lon, ksbd::rwy_psi, (double)ksbd::rwy_len_ft, (double)ksbd::rwy_wid_ft,
                  ksbd::rwy_surface};
  ksbd_rwy.shoulder = 1;  // as ksbd_rows writes it, without blast pads
  s_rows.add({ksbd_rwy});
  for (const RealAirport& ra : real) s_rows.add(ra.a.rwy);
  s_rows.filling = false;

  Out apt(dir + "apt.dat");
  apt.line("I");
  apt.line("810 Version - Kavrel planet data: airports from OurAirports (ODbL 1.0), navigation aids invented.");
  std::vector<Aid> aids;
  Band             ils;
  // ILS channels: 108.10 to 111.95 MHz with an odd tenth, in 10 kHz.
  std::vector<int> ils_channels;
  for (int mhz = 0; mhz < 4; ++mhz)
    for (int tenth : {1, 3, 5, 7, 9})
      for (int half : {0, 5}) ils_channels.push_back(10800 + 100 * mhz + 10 * tenth + half);
  ksbd_rows(apt, false);
  ils_end(ksbd_rwy, {ksbd_rwy}, 0, ksbd::elev_ft, ksbd::id, 11095, true, &aids, r);
  ils_end(ksbd_rwy, {ksbd_rwy}, 1, ksbd::elev_ft, ksbd::id, 11175, true, &aids, r);
  ils.add(ksbd::lat, ksbd::lon, 11095, 18);
  ils.add(ksbd::lat, ksbd::lon, 11175, 18);
  // A localizer without a glide slope (and its DME) on runway 09 of the
  // demo package's military strip (demo_surface_airports: 8,000 ft along
  // 090 from 34.6 N, 116.9 W), so that the demo region holds a
  // localizer-only approach: on 109.30, an ILS channel (odd tenth) neither
  // of KSBD's ends uses.
  Runway dmm1{"09x", 34.6, -116.9, 90.0, 8000.0, 150.0, 2};
  dmm1.shoulder = 2;  // as demo_surface_airports writes it
  ils_end(dmm1, {dmm1}, 0, 2300.0, "DMM1", 10930, false, &aids, r);
  ils.add(34.6, -116.9, 10930, 18);

  std::vector<const Airport*> fields, big;
  for (const RealAirport& ra : real) {
    real_airport_rows(apt, r, ra);
    const Airport& a = ra.a;
    if (a.code == 1) fields.push_back(&a);
    if (a.code == 1 && ra.size > 0) big.push_back(&a);
    if (a.code != 1 || ra.size == 0) continue;
    for (size_t k = 0; k < a.rwy.size(); ++k) {
      const Runway& w = a.rwy[k];
      if (!ra.lit[k] || w.len_ft < 5000 || (w.surface != 1 && w.surface != 2) || w.num[0] == 'H') continue;
      for (int end = 0; end < 2; ++end) {
        const int frq = ils.pick(ils_channels, w.lat, w.lon, 18);
        if (!frq) {
          ++t->ils_no_frq;
          continue;
        }
        ils.add(w.lat, w.lon, frq, 18);
        if (!ils_end(w, a.rwy, end, a.ele_ft, a.id, frq, true, &aids, r, false)) ++t->ils_no_gs;
        ++t->ils_ends;
      }
    }
  }
  apt.line("99");
  apt.close();
  if (big.empty() || fields.empty()) throw std::runtime_error("the airport database gave no land airports");

  // VORs 2 to 10 nm from large and medium fields, each with its DME, on
  // 112.00 to 117.95 MHz; DMEs alone on 108.00 to 117.95; NDBs 0.5 to 5 nm
  // from any land field on 190 to 535 kHz. Channels are tried from a random
  // start, so neighbours spread over the band.
  Band             vor, ndb;
  std::vector<int> vor_ch, dme_ch, ndb_ch;
  for (int k = 0; k < 120; ++k) vor_ch.push_back(11200 + 5 * k);
  for (int k = 0; k < 200; ++k) dme_ch.push_back(10800 + 5 * k);
  for (int k = 190; k <= 535; ++k) ndb_ch.push_back(k);
  auto rotated = [&](const std::vector<int>& ch) {
    std::vector<int> v(ch);
    std::rotate(v.begin(), v.begin() + r.irange(0, (int)v.size() - 1), v.end());
    return v;
  };
  std::vector<std::pair<double, double>> vors;
  for (int i = 0; i < n.vors; ++i) {
    double lat, lon;
    near_field(r, big, 2, 10, &lat, &lon);
    const int rng = r.irange(25, 130);
    const int frq = vor.pick(rotated(vor_ch), lat, lon, rng);
    const std::string name = place_name(r) + " VORTAC";
    if (!frq) continue;
    vor.add(lat, lon, frq, rng);
    const std::string id  = letters((uint64_t)i, 3);
    const int         ele = (int)std::max(0.0, planet_land::height_m(0, lat, lon) / FT);
    aids.push_back({3, lat, lon, ele, frq, rng, r.range(-20, 20), id, name});
    aids.push_back({12, lat, lon, ele, frq, rng, 0.0, id, name});
    vors.push_back({lat, lon});
  }
  for (int i = 0; i < n.ndbs; ++i) {
    double lat, lon;
    near_field(r, fields, 0.5, 5, &lat, &lon);
    const int rng = r.irange(15, 75);
    const int frq = ndb.pick(rotated(ndb_ch), lat, lon, rng);
    const std::string name = place_name(r) + " NDB";
    if (!frq) continue;
    ndb.add(lat, lon, frq, rng);
    aids.push_back({2, lat, lon, (int)std::max(0.0, planet_land::height_m(0, lat, lon) / FT), frq, rng, 0.0,
                    letters(50000 + (uint64_t)i, 3), name});
  }
  for (int i = 0; i < n.dmes; ++i) {
    double lat, lon;
    near_field(r, big, 1, 8, &lat, &lon);
    const int rng = r.irange(20, 60);
    const int frq = vor.pick(rotated(dme_ch), lat, lon, rng);
    const std::string name = place_name(r) + " DME";
    if (!frq) continue;
    vor.add(lat, lon, frq, rng);
    aids.push_back({13, lat, lon, 0, frq, rng, 0.0, letters(90000 + (uint64_t)i, 3), name});
  }
  write_nav(dir + "nav.dat", aids);

  // Airways: a chain of fixes from one VOR to another 60 to 250 nm away
  // (the nearest such of a few tried), the fixes evenly between them; the
  // remaining fixes 3 to 30 nm from fields.
  Out fix(dir + "fix.dat"), awy(dir + "awy.dat");
  fix.line("I");
  fix.line("600 Version - Kavrel generated data.");
  awy.line("I");
  awy.line("640 Version - Kavrel generated data.");
  uint64_t id = 0;
  for (int c = 0; c < n.chains && vors.size() > 1; ++c) {
    const bool high = r.chance(0.4);
    char       name[16];
    snprintf(name, sizeof name, "%c%d", high ? 'J' : 'V', r.irange(1, 999));
    const auto [alat, alon] = vors[(size_t)r.irange(0, (int)vors.size() - 1)];
    double blat = NAN, blon = NAN, best = 1e9;
    for (int k = 0; k < 40; ++k) {
      const auto [qlat, qlon] = vors[(size_t)r.irange(0, (int)vors.size() - 1)];
      double m, brg;
      range_bearing(alat, alon, qlat, qlon, &m, &brg);
      const double nm = m / 1852.0;
      if (nm >= 60 && nm <= 250 && nm < best) best = nm, blat = qlat, blon = qlon;
    }
    if (!std::isfinite(blat)) {
      // No VOR within reach: the chain runs 150 nm on a random course.
      offset(alat, alon, r.range(0, 360), 2.5, &blat, &blon);
      blat = std::clamp(blat, -85.0, 85.0);
      if (blon > 180) blon -= 360;
      if (blon < -180) blon += 360;
      if (std::fabs(blon - alon) > 180) blon = alon;
    }
    std::string prev;
    double      plat = 0, plon = 0;
    for (int k = 0; k < n.chain_len; ++k) {
      const double f = (k + 0.5) / n.chain_len;
      const double lat = alat + (blat - alat) * f + r.range(-0.03, 0.03), lon = alon + (blon - alon) * f + r.range(-0.03, 0.03);
      const std::string cur = letters(id++, 5);
      fix.line("%11.6f %12.6f %s", lat, lon, cur.c_str());
      if (k)
        awy.line("%s %11.6f %12.6f %s %11.6f %12.6f %d %3d %3d %s", prev.c_str(), plat, plon, cur.c_str(), lat, lon,
                 high ? 2 : 1, high ? 180 : 18, high ? 450 : 180, name);
      prev = cur, plat = lat, plon = lon;
    }
  }
  for (int i = (int)id; i < n.fixes; ++i) {
    double lat, lon;
    near_field(r, fields, 3, 30, &lat, &lon);
    fix.line("%11.6f %12.6f %s", lat, lon, letters(id++, 5).c_str());
  }
  fix.line("99");
  awy.line("99");
  fix.close();
  awy.close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: gen_planet_data <app folder> <airport database>\n");
    return 2;
  }
  const std::string app = std::string(argv[1]) + "/";
  const std::string bitmaps = app + "Resources/bitmaps/";
  std::error_code   made;
  std::filesystem::create_directories(bitmaps, made);
  std::filesystem::create_directories(bitmaps + "earth orbit textures", made);

  // The real airports come first: the land rule keeps the ground under
  // them dry, and the globe images and orbit tiles are drawn from it.
  Tally                    tally;
  std::vector<RealAirport> real;
  try {
    real = place_airports(read_airport_db(argv[2]), &tally);
  } catch (const std::exception& e) {
    fprintf(stderr, "gen_planet_data: %s\n", e.what());
    return 1;
  }
  {
    std::vector<std::pair<double, double>> dry{{ksbd::lat, ksbd::lon}};
    for (const RealAirport& ra : real)
      for (const Runway& w : ra.a.rwy)
        if (ra.a.code != 16) dry.push_back({w.lat, w.lon});
    planet_land::set_airports(dry);
  }

  // The four globe images are drawn on workers beside the text files, which
  // hang on one random stream and are written in order on this thread: of
  // a run's 1.6-2.1 CPU-s the text files took 0.5-0.8, each image about
  // 0.3 (perf, a loaded machine), and the run ended in about half the time
  // (1.2 s against 2.2). A worker for each core this thread leaves, at
  // most one an image; the thread helps with the images left when its
  // files are done.
  std::atomic<int>  next_globe{0};
  std::atomic<bool> globes_ok{true};
  // The orbit tiles follow the globes on the same workers, a column of
  // longitude a job.
  const int jobs = (int)std::size(k_globes) + TILE_COLUMNS;
  auto draw_globes = [&] {
    for (int k; (k = next_globe++) < jobs;) {
      const bool ok = k < (int)std::size(k_globes) ? write_globe(bitmaps, k_globes[k])
                                                   : write_tile_column(bitmaps, k - (int)std::size(k_globes));
      if (!ok) globes_ok = false;
    }
  };
  std::vector<std::thread> workers;
  const int                spare = std::min(jobs, SYS_cpu_count() - 1);
  for (int i = 0; i < spare; ++i) workers.emplace_back(draw_globes);

  std::string failure;
  try {
    Rng r;
    write_earth(app + "Resources/Earth nav data/", real, {0, 0, 0, 0, 1600, 2500, 600, 100000, 4000, 11}, r, &tally);
    write_planet(app + "Resources/Mars nav data/", 1, {36, 0, 4, 0, 6, 4, 2, 0, 0, 0}, r);

    // The demo area package: KSBD again with one more start (the package's
    // copy replaces the planet's), and one airport of its own.
    Out pkg(app + "Custom Scenery/Tolvik Default Demo Area/Earth nav data/apt.dat");
    pkg.line("I");
    pkg.line("810 Version - Kavrel demo area.");
    ksbd_rows(pkg, true);
    demo_surface_airports(pkg);
    pkg.line("%s", "");
    pkg.line("1  1050 0 0 DMO1 Demo Area Strip");
    pkg.line("10   34.180000  -117.480000 09x   90.00  3200    0.0000    0.0000   60        0  3 0 0 0.25 0 0300.0300");
    pkg.line("99");
    pkg.close();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  draw_globes();
  for (std::thread& w : workers) w.join();
  if (failure.empty() && !globes_ok) failure = "cannot write the globe images or the orbit tiles";
  if (!failure.empty()) {
    fprintf(stderr, "gen_planet_data: %s\n", failure.c_str());
    return 1;
  }
  printf("gen_planet_data: %d real airports (%d with located runway ends): %d runways between located ends, %d on "
         "their number's heading, %d helipads; left out: %d closed, %d balloon ports, %d without a free identifier of "
         "three or four characters, %d without a runway that can be placed; runways left out: %d unplaceable, %d "
         "duplicate numbers; %d ILS ends (%d without a free channel, %d without room for a glide slope)\n",
         tally.written, tally.located_airports, tally.located_rwys, tally.heading_rwys, tally.helipads, tally.closed,
         tally.balloon, tally.no_id, tally.no_runway, tally.bad_runways, tally.dup_runways, tally.ils_ends,
         tally.ils_no_frq, tally.ils_no_gs);
  return 0;
}
