// gen_fdr_sample.cpp -- writes our sample flight-data-recorder file into the
// app folder's Instructions: a ten-minute left-hand circuit of KSBD's runway
// 06 in the light trainer, five rows a second (3,000 DATA rows), from a
// kinematic profile. Every column follows from the same path: position,
// heights, speeds, attitudes, the flap and throttle schedule, the engine's
// readings, and NAV 1 tuned to the airport's own ILS, read from our
// generated navigation data. The bytes are the same on every run.
// Usage: gen_fdr_sample <nav.dat> <Instructions folder>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nav/ksbd.h"

namespace {

constexpr double kPi     = 3.14159265358979323846;
constexpr double kDeg    = kPi / 180.0;
constexpr double kFt     = 0.3048;           // m, exact (international foot)
constexpr double kKt     = 1852.0 / 3600.0;  // m/s, exact (international nautical mile)
constexpr double kNm     = 1852.0;           // m
constexpr double kG      = 9.80665;          // m/s^2, standard gravity
constexpr double kEarthR = 6371008.8;        // m, IUGG mean Earth radius

constexpr double kDt     = 0.2;   // s between rows: five rows a second
constexpr int    kRows   = 3000;  // ten minutes

// ---------------------------------------------------------------------------
// The trainer (tools/aircraft/trainer.acfd and its handbook figures)
// ---------------------------------------------------------------------------
constexpr double kMassKg      = 2300 * 0.45359237;  // 2,300 lb: full fuel, two aboard (max 2,400)
constexpr double kWingM2      = 174 * kFt * kFt;    // 174 sq ft
constexpr double kPowerHp     = 160;                // 160 hp at 2,700 rpm
constexpr double kRpmMax      = 2700;
constexpr double kRpmIdle     = 600;                // the aircraft file's idle speed
constexpr double kVrotateKias = 55;                 // handbook normal takeoff: rotate at 55 KIAS
constexpr double kVyKias      = 74;                 // handbook best rate of climb
constexpr double kVdownKias   = 90;                 // a common training-circuit downwind speed
constexpr double kVbaseKias   = 70;
constexpr double kVfinalKias  = 65;                 // handbook normal landing: 60 to 70 KIAS, flaps 30
constexpr double kClimbFpm    = 700;                // handbook sea-level climb rate about 730 fpm
constexpr double kFuelLbGal   = 6;                  // avgas, lb per US gallon (trainer.acfd)
// Fuel flow: about 10 US gal/h at full power and 1.5 at idle (the handbook's
// cruise table runs 6 to 9 gal/h at 55 to 75 % power).
constexpr double kFuelFullGph = 10, kFuelIdleGph = 1.5;
// Lift: NACA 2412 lifts 0.25 at zero incidence and about 0.08 a degree on
// this aspect ratio (7.4; Abbott and von Doenhoff's section slope 0.105 a
// degree, less the finite-wing loss); full flaps add about 0.6 (the
// handbook's 7-knot fall of the stall speed with 30 degrees of flap).
constexpr double kCl0 = 0.25, kClPerDeg = 0.08, kClFlapFull = 0.6;

// ---------------------------------------------------------------------------
// The circuit: left-hand, 1,000 ft above the field (the usual light-aircraft
// circuit height), turns of 800 m radius (about rate one at 80 kt).
// ---------------------------------------------------------------------------
constexpr double kPatternAglM = 1000 * kFt;
constexpr double kTurnR       = 800;
constexpr double kUpwind      = 3000;  // m, threshold to the first turn
constexpr double kCrosswind   = 800;   // m, straight between the turns
constexpr double kDownwind    = 7000;  // m
constexpr double kTouchdown   = 300;   // m past the threshold (the aiming point)
constexpr double kGlideDeg    = 3.0;   // the ILS glide path, read back from nav.dat below

// The path's pieces by length: straight (turn 0) or a left turn of 90
// degrees.
struct Piece {
  double len;
  int    turn;  // 0 straight, 1 left turn
};
const double kArc     = kTurnR * kPi / 2;
const Piece  kPath[]  = {{kUpwind, 0},   {kArc, 1}, {kCrosswind, 0}, {kArc, 1}, {kDownwind, 0},
                         {kArc, 1},      {kCrosswind, 0}, {kArc, 1},
                         // final, from the last turn to far down the runway
                         {kDownwind - kUpwind + 3048, 0}};

// Position (x along the runway from the threshold, y to its left), heading
// change (degrees, left negative) and turn (rad/s per m/s) at path length s.
struct Place {
  double x, y, dpsi_deg, curv;
};
Place place_at(double s) {
  double x = 0, y = 0, h = 0;  // h: heading change, radians, left positive in x-y
  for (const Piece& p : kPath) {
    const double d = std::min(s, p.len);
    if (p.turn) {
      const double a = d / kTurnR;
      x += kTurnR * (std::sin(h + a) - std::sin(h));
      y += kTurnR * (std::cos(h) - std::cos(h + a));
      h += a;
      if (s <= p.len) return {x, y, -h / kDeg, 1.0 / kTurnR};
    } else {
      x += d * std::cos(h);
      y += d * std::sin(h);
      if (s <= p.len) return {x, y, -h / kDeg, 0};
    }
    s -= p.len;
  }
  return {x, y, -h / kDeg, 0};
}
double path_to(int pieces) {
  double s = 0;
  for (int k = 0; k < pieces; ++k) s += kPath[k].len;
  return s;
}

// ICAO standard atmosphere below 11 km: density ratio and speed of sound.
double sigma_at(double h_m) { return std::pow(1 - 2.25577e-5 * h_m, 4.25588); }
double temp_c_at(double h_m, double sl_c) { return sl_c - 6.5e-3 * h_m; }

// ---------------------------------------------------------------------------
// Our own aid: the ILS of runway 06 from the generated navigation data.
// ---------------------------------------------------------------------------
struct Aid {
  double lat = 0, lon = 0, elev_ft = 0;
  int    freq = 0;
  double course = 0;  // degrees true (localizer); glide slope angle for the GS
  bool   found  = false;
};

void read_ils(const char* path, Aid* loc, Aid* gs, Aid* dme) {
  std::ifstream     in(path);
  std::string       line;
  const std::string end = std::string(ksbd::id) + " " + std::string(ksbd::rwy_num, 2) + " ";  // "KSBD 06 "
  while (std::getline(in, line)) {
    if (line.find(end) == std::string::npos) continue;
    std::istringstream f(line);
    int                type = 0;
    Aid                a;
    int                range = 0;
    double             val   = 0;
    f >> type >> a.lat >> a.lon >> a.elev_ft >> a.freq >> range >> val;
    a.found = true;
    if (type == 4) a.course = val, *loc = a;
    // "300070": slope 3.00 degrees times 100000, then the course
    if (type == 6) a.course = std::floor(val / 1000.0) / 100.0, *gs = a;
    if (type == 12) *dme = a;
  }
}

// Local metres east and north of the threshold.
void en_of(double lat, double lon, double* e, double* n) {
  *n = (lat - ksbd::thr06_lat) * kDeg * kEarthR;
  *e = (lon - ksbd::thr06_lon) * kDeg * kEarthR * std::cos(ksbd::thr06_lat * kDeg);
}

double wrap180(double a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

// One row's numbers, all 95 columns.
struct Row {
  double v[95];
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_fdr_sample <nav.dat> <Instructions folder>\n");
    return 2;
  }
  Aid loc, gs, dme;
  read_ils(argv[1], &loc, &gs, &dme);
  if (!loc.found || !gs.found) {
    std::fprintf(stderr, "gen_fdr_sample: no ILS of KSBD 06 in %s\n", argv[1]);
    return 1;
  }
  const double glide_deg = gs.course > 0 ? gs.course : kGlideDeg;

  const double field_m  = ksbd::elev_ft * kFt;
  const double psi0     = ksbd::rwy_psi;  // degrees true
  const double sl_temp  = 15.0;           // C: the ISA sea-level temperature, as TEMP 59 says
  const double s_base   = path_to(5);     // end of the downwind: the descent may begin
  const double s_td     = path_to(8) + (kDownwind - kUpwind) + kTouchdown;  // the aiming point
  double       loc_e, loc_n, gs_e, gs_n;
  en_of(loc.lat, loc.lon, &loc_e, &loc_n);
  en_of(gs.lat, gs.lon, &gs_e, &gs_n);

  // The state carried from row to row.
  double s = 0, v = 0, h = 0;  // path length (m), true airspeed (m/s), height above the field (m)
  bool   airborne = false, landed = false;
  double phi = 0, flap = 0, thro = 1;
  std::vector<Row> rows(kRows);
  std::vector<double> heights(kRows);
  // When the circuit's events happen, for the timed entries.
  double t_liftoff = -1, t_flap = -1, t_descent = -1, t_final = -1, t_td = -1;
  for (int i = 0; i < kRows; ++i) {
    const double t = i * kDt;
    const Place  p = place_at(s);
    const double sig = sigma_at(field_m + h);
    const double kias = v / kKt * std::sqrt(sig);

    // Speed, height, flaps and throttle by the phase of the circuit.
    double v_want_kias, vs = 0, flap_want = 0, thro_want = 1;
    if (!airborne && !landed) {
      v_want_kias = 200;  // full throttle on the roll
      if (kias >= kVrotateKias) airborne = true;
    } else if (landed) {
      v_want_kias = 0, thro_want = 0, flap_want = 1;
    } else if (s < path_to(4)) {
      v_want_kias = kVyKias;
      vs          = h < kPatternAglM ? kClimbFpm * kFt / 60 : 0;
      thro_want   = h < kPatternAglM ? 1.0 : 0.65;
    } else if (s < s_base) {
      v_want_kias = kVdownKias, thro_want = 0.6;
      // Abeam the touchdown point the first notch (10 degrees of 30).
      if (p.x < kTouchdown) flap_want = 1.0 / 3;
    } else if (s < path_to(8)) {
      v_want_kias = kVbaseKias, thro_want = 0.35, flap_want = 2.0 / 3;
    } else {
      v_want_kias = kVfinalKias, thro_want = 0.3, flap_want = 1;
    }
    // Accelerations: 1.5 m/s^2 on the roll (the handbook's 960-ft roll to
    // 55 KIAS), 0.5 in the air, 2 braking.
    const double v_want = v_want_kias * kKt / std::sqrt(sig);
    const double a_max  = !airborne && !landed ? 1.5 : landed ? 2.0 : 0.5;
    v += std::clamp(v_want - v, -a_max * kDt, a_max * kDt);
    v = std::max(v, 0.0);
    flap += std::clamp(flap_want - flap, -kDt / 8, kDt / 8);  // 8 s flap travel (trainer.acfd)
    thro += std::clamp(thro_want - thro, -kDt / 2, kDt / 2);

    // Height: the climb, level, then the glide path down to the aiming point.
    if (airborne && !landed) {
      h = std::min(h + vs * kDt, std::max(h, kPatternAglM));
      if (s > s_base) h = std::min(h, std::max(0.0, (s_td - s) * std::tan(glide_deg * kDeg)));
      if (s >= s_td) landed = true, h = 0, t_td = t;
    }
    if (airborne && t_liftoff < 0) t_liftoff = t;
    if (flap_want > 0 && t_flap < 0) t_flap = t;
    if (i > 0 && h < heights[i - 1] && t_descent < 0) t_descent = t;
    if (s >= path_to(8) && t_final < 0) t_final = t;
    heights[i] = h;

    // Bank for the turn (coordinated: tan phi = v^2 curvature / g), rolled
    // in and out at no more than 10 degrees a second.
    const double phi_want = -std::atan(v * v * p.curv / kG) / kDeg;  // left turns: left wing down
    const double dphi     = std::clamp(phi_want - phi, -10 * kDt, 10 * kDt);
    phi += dphi;

    Row& r = rows[i];
    std::fill(std::begin(r.v), std::end(r.v), 0.0);
    const double psi = std::fmod(psi0 + p.dpsi_deg + 720, 360);
    const double e   = p.x * std::sin(psi0 * kDeg) - p.y * std::cos(psi0 * kDeg);
    const double n   = p.x * std::cos(psi0 * kDeg) + p.y * std::sin(psi0 * kDeg);
    const double lat = ksbd::thr06_lat + n / kEarthR / kDeg;
    const double lon = ksbd::thr06_lon + e / (kEarthR * std::cos(ksbd::thr06_lat * kDeg)) / kDeg;
    const double h_msl = field_m + h;
    const double q     = 0.5 * 1.225 * sig * v * v;
    const double cl    = q > 1 && (airborne && !landed) ? kMassKg * kG / (q * kWingM2 * std::cos(phi * kDeg)) : 0;
    const double alpha = cl > 0 ? (cl - kCl0 - kClFlapFull * flap) / kClPerDeg : 0;
    r.v[0]  = t;
    r.v[1]  = temp_c_at(h_msl, sl_temp);
    r.v[2]  = lon;
    r.v[3]  = lat;
    r.v[4]  = h_msl / kFt;
    r.v[5]  = h / kFt;
    r.v[6]  = std::clamp(dphi / kDt / 20.0, -1.0, 1.0);  // ours: full aileron for 20 deg/s of roll
    r.v[8]  = 0;                                          // coordinated turns on a propeller without wind
    r.v[11] = psi;
    r.v[12] = v / kKt * std::sqrt(sig);
    r.v[14] = v / std::sqrt(1.4 * 287.05 * (273.15 + r.v[1]));  // Mach: a = sqrt(gamma R T)
    r.v[15] = alpha;
    r.v[16] = airborne && !landed && alpha > 14 ? 1 : 0;  // the stall warner's 14 degrees (trainer.acfd)
    r.v[17] = flap;
    r.v[18] = flap;
    r.v[21] = 1;                                          // fixed tricycle gear: handle down, all down
    r.v[22] = r.v[23] = r.v[24] = 1;
    // NAV 1 and 2 on the ILS, its course on both selectors, its DME.
    r.v[25] = r.v[26] = loc.freq;
    r.v[27] = r.v[28] = loc.course;
    const double loc_dist = std::hypot(loc_e - e, loc_n - n);
    r.v[29] = dme.found ? loc_dist / kNm : 0;
    // The program's own deflection scales: full scale, 2.5 dots, at 3
    // degrees off the localizer and 0.7 degrees off the glide path.
    const double brg = std::atan2(loc_e - e, loc_n - n) / kDeg;
    r.v[31] = std::clamp(wrap180(brg - loc.course) / 3.0 * 2.5, -2.5, 2.5);
    r.v[33] = 1;  // to the localizer
    const double gs_dist = std::hypot(gs_e - e, gs_n - n);
    const double elev    = std::atan2(h_msl - gs.elev_ft * kFt, gs_dist) / kDeg;
    r.v[35] = std::clamp((elev - glide_deg) / 0.7 * 2.5, -2.5, 2.5);
    r.v[51] = psi;                                        // heading bug on the runway's heading
    r.v[53] = std::round((ksbd::elev_ft + 1000) / 100.0) * 100;  // altitude bug on circuit height
    r.v[54] = 29.92;                                      // the PRES line's setting
    r.v[55] = 200;                                        // the usual Category I decision height
    // The engine: power in proportion to throttle, speed between idle and
    // 2,700 rpm, torque from power and speed (ft lbf = hp x 5252 / rpm).
    const double rpm   = kRpmIdle + (kRpmMax - kRpmIdle) * thro;
    const double power = kPowerHp * std::max(thro, 0.05);
    r.v[59] = thro;
    r.v[75] = 560 + 180 * thro;                           // EGT, C: 1,040 to 1,370 F, below the 1,650 F limit
    r.v[79] = (kFuelIdleGph + (kFuelFullGph - kFuelIdleGph) * thro) * kFuelLbGal;
    r.v[83] = power * 5252.0 / rpm;
    r.v[87] = kRpmMax;                                    // fixed pitch: the governor setting is its top
    r.v[91] = 0;                                          // fixed pitch: no blade angle to set
    s += v * kDt;
  }
  // The vertical speed and the pitch from the heights actually flown.
  for (int i = 0; i < kRows; ++i) {
    const int    a = std::max(i - 1, 0), b = std::min(i + 1, kRows - 1);
    const double vs = b > a ? (heights[b] - heights[a]) / ((b - a) * kDt) : 0;
    Row&         r  = rows[i];
    r.v[13]         = vs / kFt * 60;
    const double v_tas = r.v[12] * kKt / std::sqrt(sigma_at(r.v[4] * kFt));
    const double gamma = v_tas > 1 ? std::atan2(vs, v_tas) / kDeg : 0;
    r.v[9]  = gamma + r.v[15];
    r.v[10] = 0;
    r.v[7]  = std::clamp(-r.v[15] / 20.0, -1.0, 1.0);  // ours: more nose-up elevator at more incidence
  }
  // The bank, kept again from the first pass.
  {
    double phi = 0, s2 = 0;
    for (int i = 0; i < kRows; ++i) {
      const Place  p        = place_at(s2);
      const double v        = rows[i].v[12] * kKt / std::sqrt(sigma_at(rows[i].v[4] * kFt));
      const double phi_want = -std::atan(v * v * p.curv / kG) / kDeg;
      phi += std::clamp(phi_want - phi, -10 * kDt, 10 * kDt);
      rows[i].v[10] = phi;
      s2 += v * kDt;
    }
  }

  const std::string out = std::string(argv[2]) + "/Kavrel circuit KSBD.FDR";
  std::FILE*        f   = std::fopen(out.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "gen_fdr_sample: cannot write %s\n", out.c_str());
    return 1;
  }
  std::fprintf(f, "I\r\n1 version\r\n");
  std::fprintf(f, "COMM,A left-hand circuit of KSBD runway 06 in the trainer, written by gen_fdr_sample\r\n");
  std::fprintf(f, "ACFT,Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf\r\n");
  std::fprintf(f, "TAIL,N172KV\r\n");
  std::fprintf(f, "TIME,10:30:00\r\n");
  std::fprintf(f, "DATE,06/15/26\r\n");
  std::fprintf(f, "PRES,29.92\r\n");
  std::fprintf(f, "TEMP,59\r\n");
  std::fprintf(f, "WIND,0,0\r\n");
  std::fprintf(f, "CALI,%.6f,%.6f,%d\r\n", ksbd::thr06_lon, ksbd::thr06_lat, ksbd::elev_ft);
  // Our sound kit's alerts: the caution tone as the flaps first move
  // abeam the aiming point, the 1000-ft call where the descent begins.
  std::fprintf(f, "WARN,%.1f,Resources/sounds/alert/caut.wav\r\n", t_flap);
  std::fprintf(f, "WARN,%.1f,Resources/sounds/alert/1000ft.wav\r\n", t_descent);
  std::fprintf(f, "TEXT,%.1f,Positive rate of climb\r\n", t_liftoff + 3);
  std::fprintf(f, "MARK,%.1f,Downwind abeam the aiming point\r\n", t_flap);
  // The final approach highlighted from the last turn to the touchdown.
  std::fprintf(f, "EVNT,%.1f,%.1f\r\n", t_final, t_td - t_final);
  for (const Row& r : rows) {
    std::fprintf(f, "DATA,%.1f", r.v[0]);
    for (int c = 1; c < 95; ++c) {
      if (c == 2 || c == 3) std::fprintf(f, ", %.6f", r.v[c]);
      else std::fprintf(f, ", %.2f", r.v[c]);
    }
    std::fprintf(f, "\r\n");
  }
  std::fprintf(stderr, "gen_fdr_sample: lift-off %.1f s, flaps %.1f s, descent %.1f s, final %.1f s, touchdown %.1f s\n",
               t_liftoff, t_flap, t_descent, t_final, t_td);
  if (t_td < 0) {
    std::fprintf(stderr, "gen_fdr_sample: the circuit does not end within the recording\n");
    std::fclose(f);
    return 1;
  }
  if (std::fclose(f) != 0) {
    std::fprintf(stderr, "gen_fdr_sample: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
