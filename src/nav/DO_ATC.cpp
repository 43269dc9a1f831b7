// DO_ATC.cpp -- the simulated air traffic control: request menu, controller
// replies, approach vectors and the precision-radar talk-down, the
// flight-plan conversation, background calls, the carrier's landing-signal
// officer, ATIS and active runway, phrase builders.
// Runs: main thread; the menu each frame from the 2-D overlay while it is
// open; the flight-plan conversation and the repeated approach request once
// a second and the landing-signal officer every 5 s from the cockpit's
// pacing; the rest on a request (key, click, the flight-plan screen).
// Reads: atc, fpl, veh, flt, env, atm, con, mnw, stl, msc, stg, skyc,
// vec_apt, vec_nav. Writes: atc, fpl, stl (speech), slot 1 (tanker),
// ren.apt_lite_rat, stg.draw_boats.
//
// [SECTION] Numbers and shared helpers
// [SECTION] Phrase builders
// [SECTION] Active runway and ATIS
// [SECTION] Controller replies
// [SECTION] Background radio chatter
// [SECTION] Approach vectoring and precision-radar talk-down
// [SECTION] IFR flight-plan phases
// [SECTION] Landing-signal officer
// [SECTION] Request menu

#include "nav/DO_ATC.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "aircraft/INITPLN.h"
#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "devices/sound.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "sim/hl_least_sim.h"
#include "sim/init_flt.h"
#include "sim/metar.h"

// ===========================================================================
// [SECTION] Numbers and shared helpers
// ===========================================================================
namespace {

AtcMetarReader metar_reader = nullptr;

int read_metar(float lat, float lon, metar_report* r) {
  return metar_reader ? metar_reader(lat, lon, r) : get_METAR(lat, lon, r);
}

// Plain decimal, as int_to_str writes it.
void app_int(std::string* out, int v) {
  char t[16];
  int_to_str(v, t, 1, 0);
  *out += t;
}

// a + b held to the int range (phrase numbers come from settings a plug-in
// can write).
int sat_add(int a, int b) {
  const int64_t s = (int64_t)a + (int64_t)b;
  return s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : (int)s;
}

// An angle brought into -180..180.
float wrap180(float x) { return fltwrap(x, -180.0f, 180.0f); }

const vec_apt_struct* apt_at(int apt) {
  return apt >= 0 && (size_t)apt < vec_apt.size() ? &vec_apt[(size_t)apt] : nullptr;
}

// x held to lo..hi.
float lim(float x, float lo, float hi) { return x < lo ? lo : x > hi ? hi : x; }

// The registration as text: veh[0].tailnum holds no terminator when full.
size_t tail_len() { return strnlen(veh[0].tailnum, sizeof veh[0].tailnum); }

void speak(const std::string& text) { soun.SPEECH_speakstring(text, 1); }

}  // namespace

void ATC_test_set_metar(AtcMetarReader reader) { metar_reader = reader; }

// ===========================================================================
// [SECTION] Phrase builders
// ===========================================================================
namespace {

constexpr const char* PHONETIC_DIGITS[10] = {"zero", "one", "two",   "three", "four",
                                              "five", "six", "seven", "eight", "niner"};
constexpr const char* PHONETIC_LETTERS[26] = {
    "alpha", "bravo",   "charlie", "delta",  "echo",  "foxtrot", "golf",    "hotel", "india",
    "juliet", "kilo",   "leema",   "mike",   "november", "oscar", "papa",   "quebec", "romeo",
    "sierra", "tango",  "uniform", "victor", "whiskey",  "x ray", "yankee", "zooloo"};
static_assert(std::size(PHONETIC_DIGITS) == 10 && std::size(PHONETIC_LETTERS) == 26);

constexpr const char* PLANE_NAMES[26] = {
    "Cessna 152",   "Cessna 172",     "Piper Warrior",  "Piper Archer", "Piper Arrow", "Beech Duke",
    "Tobago",       "Trinidad",       "Mooney",         "Glasair",      "Lancair",     "Beech Duchess",
    "Beech Baron",  "Cessna 310",     "Cessna 414",     "Pilatus PC 12", "Beech Starship",
    "Piaggio Avanti", "Lear 35",      "Lear 55",        "Cessna Citation", "Boeing 727", "Boeing 737",
    "Boeing 757",   "Boeing 767",     "Airbus A-300"};
static_assert(std::size(PLANE_NAMES) == 26);

// The phonetic word of c, or nullptr when it has none.
const char* phonetic_word(char c) {
  if (c >= '0' && c <= '9') return PHONETIC_DIGITS[c - '0'];
  if (c >= 'A' && c <= 'Z') return PHONETIC_LETTERS[c - 'A'];
  return nullptr;
}

// A digit character, '0' for anything outside 0..9.
char digit_chr(int d) { return d >= 0 && d <= 9 ? (char)('0' + d) : '0'; }

// Spells 'name' from its second character: each non-blank character its
// word and a blank, a character without a word a lone blank.
void spell_from_second(std::string* out, const char* name, size_t len) {
  for (size_t i = 1; i < len; i++) {
    const char c = name[i];
    if (c == ' ') continue;
    if (const char* w = phonetic_word(c)) *out += w;
    *out += ' ';
  }
}

}  // namespace

int atc_rand_int(int lo, int hi) {
  if (lo == hi) return lo;
  const int64_t n = (int64_t)hi - (int64_t)lo + 1;
  return (int)((int64_t)lo + (int64_t)SYS_rand() * n / 32768);
}

void get_phonetic(char c, std::string* out) {
  if (const char* w = phonetic_word(c)) *out = w;
}

void app_rand_plane(std::string* out, float alt_ft) {
  const int i = alt_ft < 10000.0f ? atc_rand_int(0, 17) : atc_rand_int(11, 25);
  *out += PLANE_NAMES[i];
}

void app_freq(std::string* out, int mhz, int hundredths) {
  const char d[6] = {digit_chr(mhz / 100), digit_chr((mhz % 100) / 10), digit_chr(mhz % 10),
                     digit_chr(hundredths / 10), digit_chr(hundredths % 10), 0};
  *out += d[0];
  *out += ' ';
  *out += d[1];
  *out += ' ';
  *out += d[2];
  *out += " point ";
  *out += d[3];
  *out += ' ';
  *out += d[4];
}

void app_squawk(std::string* out) {
  for (int k = 0; k < 4; k++) {
    if (k) *out += ' ';
    *out += digit_chr(SYS_rand() * 8 / 32768);
  }
}

void app_heading_string(std::string* out, int hdg, int step) {
  // Into 0..359 (the remainder is what whole turns of 360 leave).
  int h = hdg % 360;
  if (h < 0) h += 360;
  if (step < 1) step = 1;  // every caller passes 1, 5 or 10
  int r = intround((float)h / (float)step) * step;
  if (r == 0) r = 360;
  *out += digit_chr(r / 100);
  *out += ' ';
  *out += digit_chr((r / 10) % 10);
  *out += ' ';
  *out += digit_chr(r % 10);
}

void app_altimeter_string(std::string* out, float inHg) {
  if (!con.metric_press) {
    *out += "altimeter ";
    app_int(out, intround(inHg * 100.0f));
  } else {
    *out += "area QNH ";
    app_int(out, intround(inHg * con.hg_tomil));
  }
}

void app_wind_string(std::string* out, int dir, int spd, int var, int gust) {
  const int64_t total = (int64_t)spd + (int64_t)gust;
  if (total <= 0) {
    *out += "Wind calm";
    return;
  }
  if (total <= 4) {
    *out += "Wind light and variable";
    return;
  }
  if (gust > 5) *out += "Wind shear alert. ";
  *out += "Wind ";
  app_heading_string(out, dir, 10);
  *out += " at ";
  app_int(out, spd);
  if (var > 10) {
    *out += " variable ";
    app_heading_string(out, sat_add(dir, -(var == INT32_MIN ? INT32_MAX : var)), 10);
    *out += " to ";
    app_heading_string(out, sat_add(dir, var), 10);
  }
  if (gust > 5) {
    *out += " gust ";
    app_int(out, sat_add(spd, gust));
  }
}

void start_command_string(std::string* out, int ours) {
  if (ours == 1) {
    *out = std::string(atc.callsign_for_us, strnlen(atc.callsign_for_us, sizeof atc.callsign_for_us));
    *out += ' ';
    // An empty registration has no second character: nothing is spelled.
    spell_from_second(out, veh[0].tailnum, tail_len());
    return;
  }
  // Another aircraft: three digits, a digit or letter, a letter; the first
  // is never spoken.
  char name[5];
  for (int k = 0; k < 3; k++) name[k] = code_to_char(1 + SYS_rand() * 10 / 32768);
  name[3] = code_to_char(1 + SYS_rand() * 36 / 32768);
  name[4] = code_to_char(11 + SYS_rand() * 26 / 32768);
  spell_from_second(out, name, sizeof name);
}

void app_current_rway_string(std::string* out, int apt, int use_metar) {
  int rwy = 0, dir = 1, ils = 0, nav_i = 0;
  get_active_rway(apt, &rwy, &dir, &ils, &nav_i, use_metar);
  const vec_apt_struct* a = apt_at(apt);
  if (!a || a->rwy.empty()) return;  // nothing to name
  std::string end1, end2;
  get_rway_strings(apt, rwy, &end1, &end2);
  // The side letter sits fifth in "0 9 L"; a designator ending early ("9")
  // has none.
  const char side = end1.size() > 4 ? end1[4] : 0;
  *out += "runway ";
  *out += (dir == -1 ? end2 : end1).substr(0, 3);
  if (side == 'L') *out += dir == 1 ? " left" : " right";
  else if (side == 'C') *out += " center";
  else if (side == 'R') *out += dir == 1 ? " right" : " left";
}

// ===========================================================================
// [SECTION] Active runway and ATIS
// ===========================================================================
void get_active_rway(int apt, int* rwy, int* dir, int* ils, int* nav_i, int use_metar) {
  *rwy = 0;
  *dir = 1;
  *ils = 0;
  const vec_apt_struct* a = apt_at(apt);
  if (!a || a->rwy.empty()) return;
  const float lat = a->rwy[0].lat, lon = a->rwy[0].lon;

  // 1. The wind: the set lowest layer, or the report nearest the airport.
  float W = atm.set_wind_dir_mag[0], S = atm.set_wind_spd_kts[0];
  if (use_metar == 1 && atm.use_rwx) {
    metar_report r{};
    r.cld_type[0] = atm.cld_type[0];
    r.cld_type[1] = atm.cld_type[1];
    r.wind_dir    = W;
    r.wind_spd    = S;
    r.gust_spd    = atm.set_shear_spd_kts[0];
    r.altimeter_hg = con.sl_P_pas * con.pasto_hg;
    read_metar(lat, lon, &r);
    W = r.wind_dir;
    S = r.wind_spd;
  }

  // 3. The localizer pointing most nearly into the wind, within 5 (degrees
  // x 60, no cosine of latitude) of the airport; the first on equal scores.
  const float true_wind = W - env.mag_var;
  float       best      = 999.0f;
  const vec_nav_struct* navs = vec_nav.data();
  const size_t          n    = vec_nav.size();
  for (size_t i = 0; i < n; i++) {
    const vec_nav_struct& v = navs[i];
    if (v.type != 4 && v.type != 5) continue;
    const float dlat = v.lat - lat, dlon = v.lon - lon;
    if (!(std::sqrt(dlat * dlat + dlon * dlon) * 60.0f < 5.0f)) continue;
    const float score = std::fabs(wrap180(true_wind - v.psi_true));
    if (score < best) {
      best   = score;
      *nav_i = (int)i;
      *ils   = 1;
    }
  }

  // 4. Calm and no aid: the first runway record, first end.
  if (!*ils && !(S > 5.0f)) return;

  // 5. Every 100 m of length is worth one degree of alignment with the
  // aid's course (or the true wind).
  const float ref  = *ils ? vec_nav[(size_t)*nav_i].psi_true : true_wind;
  int         best_s = INT32_MAX;
  for (size_t r = 0; r < a->rwy.size(); r++) {
    const vec_rwy_struct& w = a->rwy[r];
    if (w.num_str[0] == 'x') continue;
    const float len100 = w.len / 100.0f;
    const int   s1     = inttrunc(std::fabs(wrap180(ref - w.psi_true)) - len100);
    const int   s2     = inttrunc(std::fabs(wrap180(ref - w.psi_true + 180.0f)) - len100);
    if (s1 < best_s) {
      *rwy   = (int)r;
      *dir   = 1;
      best_s = s1;
    }
    if (s2 < best_s) {
      *rwy   = (int)r;
      *dir   = -1;
      best_s = s2;
    }
  }
}

void get_ATIS(int apt) {
  const vec_apt_struct* a = apt_at(apt);
  if (!a) return;
  const float lat = a->rwy.empty() ? 0.0f : a->rwy[0].lat;
  const float lon = a->rwy.empty() ? 0.0f : a->rwy[0].lon;

  // 1. The set weather, or what the report nearest the airport changes of it.
  float        report_time = mnw.zulu_time;
  metar_report r{};
  for (int k = 0; k < 2; k++) {
    r.cld_type[k] = atm.cld_type[k];
    r.base_MSL[k] = atm.base_h_MSL[k];
    r.tops_MSL[k] = atm.tops_h_MSL[k];
  }
  r.vis          = atm.vis_rep;
  r.kind         = 0;
  r.intensity    = 0;
  r.sl_T_cel     = con.sl_T_cel;
  r.dewp_C       = atm.dewp_sea_C;
  r.wind_dir     = atm.set_wind_dir_mag[0];
  r.wind_spd     = atm.set_wind_spd_kts[0];
  r.gust_spd     = atm.set_shear_spd_kts[0];
  r.altimeter_hg = con.sl_P_pas * con.pasto_hg;
  if (atm.use_rwx) read_metar(lat, lon, &r);

  // 2. The field's temperature: 2 degrees C per 1000 ft of elevation.
  const float ele_ft = a->ele_mtrs * con.mtrstoft;
  const float Tf     = r.sl_T_cel - 0.002f * ele_ft;

  // 3. The information letter, new for every broadcast.
  std::string letter;
  get_phonetic(code_to_char(atc_rand_int(11, 36)), &letter);

  // 4. The text.
  std::string t = a->apt_name;
  t += " information ";
  t += letter;
  t += ". ";
  app_int(&t, inttrunc(report_time) / 3600);
  t += " hundred zooloo weather. ";

  if (r.cld_type[0] == 0 && r.cld_type[1] == 0) {
    t += "Sky clear ";
  } else {
    t += "Sky conditions ";
    for (int k = 0; k < 2; k++) {
      const int code = r.cld_type[k];
      if (code == 0) continue;
      const int h    = intround((r.base_MSL[k] - a->ele_mtrs) * con.mtrstoft);
      const int step = h > 10000 ? 500 : h > 1000 ? 100 : 50;
      const int64_t given = (int64_t)intround((float)h / (float)step) * step;
      app_int(&t, given > INT32_MAX ? INT32_MAX : given < INT32_MIN ? INT32_MIN : (int)given);
      if (code >= 1 && code <= 4) t += " scattered ";
      else if (code == 5) t += " broken ";
      else if (code == 6) t += " overcast ";
    }
  }

  const float vis_nm = r.vis * con.mtrstonm;
  if (vis_nm > 0.9f) {
    t += "visibility ";
    app_int(&t, intround(vis_nm));
  } else {
    t += "R V R ";
    const int ft = intround(r.vis * con.mtrstoft);
    app_int(&t, inttrunc((float)intround((float)ft / 100.0f) * 100.0f));
  }

  if (r.kind == 0) t += ". ";
  else t += Tf > 0.0f ? ", rain. " : ", snow. ";

  t += "Temperature ";
  app_int(&t, inttrunc(Tf));
  t += " dewpoint ";
  app_int(&t, inttrunc(r.dewp_C));
  t += ". ";

  app_wind_string(&t, inttrunc(r.wind_dir), inttrunc(r.wind_spd), 0, inttrunc(r.gust_spd));
  t += ", ";
  app_altimeter_string(&t, r.altimeter_hg);
  t += ". ";
  t += "Arriving and departing ";
  app_current_rway_string(&t, apt, 1);
  t += ". Advise on initial contact you have ";
  t += letter;
  t += ".";

  // 5.
  speak(t);
}

// ===========================================================================
// [SECTION] Controller replies
// ===========================================================================
namespace {

enum AtcCode { VEC, LAN, ILS, LOC, PAR, TAX, TAK, WIN, ALT, MIS, DEC, CAR, FRI, TAN, BRI, DIM, NONE };

struct code_row {
  const char* text;
  AtcCode     code;
};
// Compared as prefixes in this order; the first that matches decides.
constexpr code_row CODES[] = {
    {"request VEC", VEC}, {"request LAN", LAN}, {"request ILS", ILS}, {"request LOC", LOC},
    {"request PAR", PAR}, {"request TAX", TAX}, {"request TAK", TAK}, {"WIN", WIN},
    {"ALT", ALT},         {"MIS", MIS},         {"DEC", DEC},         {"CAR", CAR},
    {"FRI", FRI},         {"TAN", TAN},         {"BRI", BRI},         {"DIM", DIM}};
static_assert(std::size(CODES) == NONE);

AtcCode decode(const std::string& c) {
  for (const code_row& r : CODES)
    if (c.compare(0, std::strlen(r.text), r.text) == 0) return r.code;
  return NONE;
}

// The turn onto magnetic heading 'hdg' and the heading rounded to 'step':
// "turn right heading 0 9 0".
void app_turn_to(std::string* out, int hdg, int step) {
  int turn = inttrunc((float)hdg - flt[0].psi_mag_act);
  // Into -179..180: whole turns taken at once.
  turn %= 360;
  if (turn < 0) turn += 360;
  if (turn > 180) turn -= 360;
  *out += turn > 0 ? "turn right heading " : "turn left heading ";
  app_heading_string(out, hdg, step);
}

// True bearing from the aircraft to local (px, pz), degrees.
float bearing_to(double px, double pz) {
  return (float)(std::atan2(px - flt[0].dob_x, flt[0].dob_z - pz) * (180.0 / 3.14159265358979323846));
}

// The turn towards local (px, pz) and the magnetic heading to fly, rounded
// to 5 degrees.
void app_turn(std::string* out, double px, double pz) {
  app_turn_to(out, intround(bearing_to(px, pz) + env.mag_var), 5);
}

// Nautical miles from the aircraft to local (px, pz), to the nearest.
int miles_to(double px, double pz) {
  const double dx = px - flt[0].dob_x, dz = pz - flt[0].dob_z;
  return intround((float)(std::sqrt(dx * dx + dz * dz) * con.mtrstonm));
}

// Flight plan and any approach vectoring end.
void cancel_plan_and_vectors() {
  fpl.onfile              = 0;
  fpl.activated           = 0;
  atc.plan_phase          = 0;
  atc.vectors_in_progress = 0;
}

// The wind phrase of the lowest layer (its shear direction passed as the
// variation, its shear speed as the gust).
void app_set_wind(std::string* out) {
  app_wind_string(out, inttrunc(atm.set_wind_dir_mag[0]), inttrunc(atm.set_wind_spd_kts[0]),
                  inttrunc(atm.set_shear_dir[0]), inttrunc(atm.set_shear_spd_kts[0]));
}

// The nearest land airport of the loaded region (its vec_apt index), or -1
// when the region holds none.
int nearest_land_airport() {
  float best = 9.9e9f;
  int   out  = -1;
  for (int l = 0; l <= apt_lcl_max && l < APT_LCL_SLOTS; l++) {
    const vec_apt_struct* a = apt_at(apt_lcl_to_wrl[l]);
    if (!a || a->rwy.empty()) continue;
    if (a->apt_type == 16 || a->apt_type == 17 || a->apt_type == 20) continue;
    const float dlat = a->rwy[0].lat - (float)flt[0].dob_lat, dlon = a->rwy[0].lon - (float)flt[0].dob_lon;
    const float d    = std::sqrt(dlat * dlat + dlon * dlon);
    if (d < best) {
      best = d;
      out  = apt_lcl_to_wrl[l];
    }
  }
  return out;
}

// Vectors to a ship or the tanker at local (px, pz): nothing at 0 miles.
void app_vectors_to(std::string* out, const char* what, double px, double pz, int psi, int speed,
                    const char* tail) {
  const int miles = miles_to(px, pz);
  if (miles <= 0) return;
  app_turn(out, px, pz);
  *out += " vectors for the nearest ";
  *out += what;
  *out += ", he is ";
  app_int(out, miles);
  *out += " miles from your current position, heading ";
  app_heading_string(out, psi, 10);
  *out += " degrees at ";
  app_int(out, speed);
  *out += tail;
  cancel_plan_and_vectors();
}

enum ApproachKind { APPROACH_ILS, APPROACH_LOC, APPROACH_PAR };
// The approach requests: vectors onto the final course, the localizer
// intercept or the precision-radar talk-down (below).
void approach_respond(ApproachKind kind, int nav_i, double nx, double nz, float ne, std::string* reply,
                      const std::string& command);

}  // namespace

void controller_respond(std::string command) {
  // 1. The request.
  const AtcCode code = decode(command);

  // 2, 3. Its target, by exact name from the first record.
  const vec_apt_struct* apt = nullptr;
  int                   apt_i = -1;
  double                tx = 0, ty = 0, tz = 0;
  if (code <= TAK) {
    const std::string name = command.substr(11);
    const bool        nav  = code == ILS || code == LOC || code == PAR;
    int               found = -1;
    if (nav) {
      for (size_t i = 0; i < vec_nav.size() && found < 0; i++)
        if (name == vec_nav[i].nav_name) found = (int)i;
    } else {
      for (size_t i = 0; i < vec_apt.size() && found < 0; i++)
        if (vec_apt[i].apt_name == name) found = (int)i;
    }
    if (found < 0) {
      __MACIBM_alert(0, "Could not find ATC field index!", "", "", "", ALERT_FATAL, "DO_ATC", 632);
      return;
    }
    if (nav) {
      const vec_nav_struct& n = vec_nav[(size_t)found];
      xdob_xyz_with_latlonel(&tx, &ty, &tz, n.lat, n.lon, n.ele_mtrs);
      std::string reply;
      start_command_string(&reply, 1);
      approach_respond(code == ILS ? APPROACH_ILS : code == LOC ? APPROACH_LOC : APPROACH_PAR, found, tx, tz,
                       n.ele_mtrs, &reply, command);
      return;
    }
    apt_i = found;
    apt   = &vec_apt[(size_t)found];
    if (!apt->rwy.empty())
      xdob_xyz_with_latlonel(&tx, &ty, &tz, apt->rwy[0].lat, apt->rwy[0].lon, apt->ele_mtrs);
  }

  // 4. The call sign.
  std::string reply;
  start_command_string(&reply, 1);

  // 5. The code's own text.
  switch (code) {
  case TAX:
    reply += "taxi ";
    app_current_rway_string(&reply, apt_i, 1);
    reply += ".";
    break;
  case TAK:
    reply += "fly runway heading cleared for take off ";
    app_current_rway_string(&reply, apt_i, 1);
    reply += ".";
    break;
  case VEC:
    app_turn(&reply, tx, tz);
    reply += " vectors ";
    reply += apt->apt_name;
    reply += ". They are about ";
    app_int(&reply, miles_to(tx, tz));
    reply += " miles from your current position.";
    break;
  case LAN:
    app_set_wind(&reply);
    reply += ", cleared to land ";
    app_current_rway_string(&reply, apt_i, 1);
    reply += " ";
    reply += apt->apt_name;
    reply += ".";
    break;
  case WIN:
    app_set_wind(&reply);
    reply += ".";
    break;
  case ALT:
    app_altimeter_string(&reply, con.sl_P_pas * con.pasto_hg);
    reply += ".";
    break;
  case MIS:
    reply += "understand missed approach. Hold as published. Say intentions when able.";
    fpl.onfile    = 0;
    fpl.activated = 0;
    break;
  case DEC: {
    reply += "squawk 7 7 0 0 ";
    const int near = nearest_land_airport();
    if (near < 0) {
      // No land airport in the region: nothing to vector to.
      reply += "I have no airport in range of your position. Say intentions.";
    } else {
      const vec_apt_struct& a = vec_apt[(size_t)near];
      xdob_xyz_with_latlonel(&tx, &ty, &tz, a.rwy[0].lat, a.rwy[0].lon, a.ele_mtrs);
      app_turn(&reply, tx, tz);
      reply += " vectors ";
      reply += a.apt_name;
      reply += ", they are about ";
      app_int(&reply, miles_to(tx, tz));
      reply += " miles from your current position.";
    }
    cancel_plan_and_vectors();
    break;
  }
  case CAR:
  case FRI: {
    const int   s      = code == CAR ? 0 : 1;
    const float margin = 2500.0f;  // m inside the region's edge
    const float bx = env.boat_x[s], bz = env.boat_z[s];
    const bool  found  = env.reg_x1_mtr + margin <= bx && bx <= env.reg_x2_mtr - margin &&
                        env.reg_z1_mtr + margin <= bz && bz <= env.reg_z2_mtr - margin;
    if (!found) {
      reply += code == CAR ? " I could not find any carriers in the area! You might head over to the ocean for this..."
                           : " I could not find any frigates in the area! You might head over to the ocean for this...";
      break;
    }
    stg.draw_boats  = 1;
    const int psi   = inttrunc(env.boat_psi[s] + env.mag_var);
    const int speed = inttrunc((code == CAR ? 15.0f : 10.0f) * con.msctokts);
    app_vectors_to(&reply, code == CAR ? "carrier" : "frigate", bx, bz, psi, speed,
                   code == CAR ? " knots. (I L S 1 0 8 . 1 0)." : " knots. (I L S 1 0 8 . 3 0).");
    break;
  }
  case TAN: {
    if (std::strncmp(stg.acf_path_ref_airforce, veh[1].path, sizeof veh[1].path) != 0) {
      TEXT_copy(veh[1].path, sizeof veh[1].path, stg.acf_path_ref_airforce);
      load_plane(1, 0);
      // Drawn in this order: heading, then x, then z.
      const float psi = (float)SYS_rand() * 360.0f / 32767.0f;
      const float x   = (float)(flt[0].dob_x + con.nmtomtrs * ((float)SYS_rand() * 20.0f / 32767.0f - 10.0f));
      const float z   = (float)(flt[0].dob_z + con.nmtomtrs * ((float)SYS_rand() * 20.0f / 32767.0f - 10.0f));
      init_flt_p(1, 0.0f, psi, 0.0f, x, 25000.0f * con.fttomtrs, z, 400.0f * con.ktstomsc, 0);
    }
    const int psi   = inttrunc(flt[1].psi + env.mag_var);
    const int speed = inttrunc(stg.ref_v_ktas);
    std::string tail = " knots true at flight level ";
    app_int(&tail, inttrunc((float)inttrunc(stg.ref_alt_ft) * 0.01f));
    tail += ".";
    app_vectors_to(&reply, "tanker", flt[1].dob_x, flt[1].dob_z, psi, speed, tail.c_str());
    break;
  }
  case BRI:
  case DIM:
    if (skyc.runway_lites_on_priv == 0) {
      reply += "we are not running the lights right now.";
      break;
    }
    if (code == BRI) {
      reply += ren.apt_lite_rat == 1.0f ? "the lights are already on at max!" : "OK how does this look?";
      ren.apt_lite_rat = lim(ren.apt_lite_rat + 0.25f, 0.5f, 1.0f);
    } else {
      reply += ren.apt_lite_rat == 0.5f ? "they are as dim as they will go!" : "OK how does this look?";
      ren.apt_lite_rat = lim(ren.apt_lite_rat - 0.25f, 0.5f, 1.0f);
    }
    break;
  default: reply += "say again please"; break;
  }

  // 6.
  speak(reply);
}

// ===========================================================================
// [SECTION] Background radio chatter
// ===========================================================================
namespace {

// A heading or turn held in int and brought into lo .. lo + 359 (whole turns
// taken at once).
int wrap_deg(int64_t v, int lo) {
  int64_t r = (v - lo) % 360;
  if (r < 0) r += 360;
  return (int)(r + lo);
}

// rand() / 32767: a probability or a share of a time span.
float rand_frac() { return (float)SYS_rand() / 32767.0f; }

}  // namespace

int make_random_call(int flag, int flag2) {
  // 1. Nothing over a text still being said.
  if (stl.verbal_timeout > mnw.real_time) return 0;
  // 2.
  const int   b = SYS_rand() * 8 / 32768;
  std::string text;
  int         vectored_user = 0;
  switch (b) {
  case 0:
    start_command_string(&text, 0);
    text += "squawk 1 2 0 0 good day.";
    break;
  case 1:
    start_command_string(&text, 0);
    text += "reset transponder squawk ";
    app_squawk(&text);
    text += ".";
    break;
  case 2: {
    static const char* const clock[5] = {"10 o-clock,", "11 o-clock,", "12 o-clock,", "1 o-clock,", "2 o-clock,"};
    start_command_string(&text, 0);
    text += "you have traffic at your ";
    text += clock[SYS_rand() * 5 / 32768];
    text += " should be no factor.";
    break;
  }
  case 3:
  case 4:
  case 5: {
    const float alt_ft = (float)(flt[0].dob_y * con.mtrstoft);
    if (!(alt_ft < 20000.0f)) return 0;  // nothing said up high
    const bool user = flag == 1 && rand_frac() < 0.1f;
    start_command_string(&text, user ? 1 : 0);
    // Pushed out of -20..20: nobody is turned by less than 20 degrees.
    int g = SYS_rand() * 91 / 32768 - 45;
    if (g >= -20 && g <= 20) g = g < 0 ? -20 : 20;
    const float psi = flt[0].psi_mag_act;
    const int   m   = inttrunc(psi + (float)g);
    const int   n   = wrap_deg(inttrunc((float)m - psi), -179);
    text += n < 1 ? "turn left heading " : "turn right heading ";
    app_heading_string(&text, m, 10);
    text += " vectors around a ";
    app_rand_plane(&text, alt_ft);
    text += g < -30 ? " at your 12 o-clock." : g < 0 ? " at your 1 o-clock." : g < 30 ? " at your 10 o-clock." : " at your 11 o-clock.";
    vectored_user = user ? 1 : 0;
    break;
  }
  default: {  // 6, 7: a frequency change
    const bool user = flag == 1 && flag2 == 1 && rand_frac() < 0.1f;
    start_command_string(&text, user ? 1 : 0);
    text += "contact center on ";
    const int mhz = SYS_rand() * 17 / 32768 + 118;
    app_freq(&text, mhz, 5 * (SYS_rand() * 20 / 32768));
    text += ".";
    if (user) atc.waiting_new_frq = 1;
    break;
  }
  }
  speak(text);
  return vectored_user;
}

// ===========================================================================
// [SECTION] Approach vectoring and precision-radar talk-down
// ===========================================================================
namespace {

constexpr double RAD_TO_DEG = 180.0 / 3.14159265358979323846;

// The earliest totl_time of the next call, and the last magnetic heading and
// altitude given. Kept across approaches, as the controller remembers them.
float time_next_vec  = 0;
int   old_hdg_des_ma = 0;
int   old_alt_des_ft = 0;

// The aid's true course: its value to the nearest degree, last three whole
// digits. A glide slope stores its angle in the higher digits, and a value
// from a file can be beyond int or not finite at all (then 0).
int aid_course(float psi_true) {
  if (!std::isfinite(psi_true)) return 0;
  return (int)std::fmod(std::round((double)psi_true), 1000.0);
}

// The airport of the region whose first runway lies nearest the aid (0 when
// the region has none): degrees, longitude scaled by the cosine of latitude.
int airport_nearest_aid(const vec_nav_struct& n) {
  float best = 9.9e9f;
  int   out  = 0;
  const float c = std::cos(n.lat * (float)(1.0 / RAD_TO_DEG));
  for (int l = 0; l <= apt_lcl_max && l < APT_LCL_SLOTS; l++) {
    const vec_apt_struct* a = apt_at(apt_lcl_to_wrl[l]);
    if (!a || a->rwy.empty()) continue;
    const float dlon = c * (a->rwy[0].lon - n.lon), dlat = a->rwy[0].lat - n.lat;
    const float d    = std::sqrt(dlon * dlon + dlat * dlat);
    if (d < best) {
      best = d;
      out  = apt_lcl_to_wrl[l];
    }
  }
  return out;
}

// Step 4, PAR: the heading to fly and where the aircraft sits on the glide path.
void app_talk_down(std::string* reply, float off, int crs, float glide) {
  const int des = inttrunc(2.0f * off + (float)crs + env.mag_var);
  if (std::llabs((int64_t)des - inttrunc(flt[0].psi_mag_act)) > 5) app_turn_to(reply, des, 1);
  else *reply += "heading is OK";
  *reply += glide < 2.0f   ? ", well below glide path."
            : glide < 2.7f ? ", slightly below glide path."
            : glide < 3.3f ? ", on glide path."
            : glide < 4.0f ? ", slightly above glide path."
                           : ", well above glide path.";
}

void approach_respond(ApproachKind kind, int nav_i, double nx, double nz, float ne, std::string* reply,
                      const std::string& command) {
  const flt_struct&     f   = flt[0];
  const vec_nav_struct& N   = vec_nav[(size_t)nav_i];
  const bool            par = kind == APPROACH_PAR;
  const bool            vectoring = atc.vectors_in_progress != 0;

  // 1. One call in 20 to 40 s (PAR 15 to 20 s).
  if (!vectoring) time_next_vec = 0;
  if (mnw.totl_time < time_next_vec) return;
  time_next_vec = mnw.totl_time + (par ? 15.0f + SYS_rand() * 5.0f / 32767.0f : 20.0f + SYS_rand() * 20.0f / 32767.0f);

  // 2. Geometry.
  const double dx = nx - f.dob_x, dz = f.dob_z - nz;
  const double dist    = std::sqrt(dx * dx + dz * dz);
  const float  dist_nm = (float)(dist * con.mtrstonm);
  const float  brg     = (float)(std::atan2(dx, dz) * RAD_TO_DEG);
  const float  glide   = (float)(std::atan2(f.dob_ele - ne, dist) * RAD_TO_DEG);
  const int    crs     = aid_course(N.psi_true);
  const float  off     = wrap180(brg - (float)crs);
  const float  herr    = wrap180(f.psi - (float)crs);

  // 3. Established on the course (the first call always vectors).
  const bool captured = vectoring && (std::fabs(off) < 8.0f || (par && dist_nm < 3.0f)) && std::fabs(herr) < 45.0f &&
                        dist_nm < 20.0f;

  // 4. Cleared, or talked down.
  if (captured) {
    if (!par) {
      *reply += "intercept localizer ";
      app_altimeter_string(reply, con.sl_P_pas * con.pasto_hg);
      *reply += " cleared ";
      *reply += N.nav_name;
      *reply += " contact tower.";
      atc.plan_phase          = 7;
      atc.waiting_new_frq     = 1;
      fpl.onfile              = 1;
      fpl.activated           = 1;
      atc.vectors_in_progress = 0;
      atc.plan_apt_wrl        = airport_nearest_aid(N);
    } else {
      if (f.onground_any) {
        *reply += rand_frac() < 0.5f ? "good job." : "I have not done that in a while!";
        atc.vectors_in_progress = 0;
        atc.plan_phase          = 8;
        atc.waiting_new_frq     = 0;
      }
      if (!f.onground_all) app_talk_down(reply, off, crs, glide);
    }
    speak(*reply);
    return;
  }

  // 5. Vectors. 5.1: the gate 9 nm before the aid on the final course.
  const double crs_rad = crs / RAD_TO_DEG;
  const double gate_m  = 9.0 * con.nmtomtrs;
  const double gx = nx - std::sin(crs_rad) * gate_m, gz = nz + std::cos(crs_rad) * gate_m;
  // 5.2: the side the aircraft is on.
  const int    perp     = wrap_deg(off > 0.0f ? crs - 90 : crs + 90, 0);
  const double perp_rad = perp / RAD_TO_DEG;
  // 5.3: the turn radius for the speed.
  const float r_nm = lim((f.AV_sig_kts - 100.0f) * 0.025f + 1.5f, 1.5f, 4.0f);
  const float r    = r_nm * con.nmtomtrs;
  // 5.4: aim at a point abeam the gate, 1.1 turn radii out.
  const double px = gx + std::sin(perp_rad) * 1.1 * r, pz = gz - std::cos(perp_rad) * 1.1 * r;
  const int    bP = intround(bearing_to(px, pz));
  const double pdx = px - f.dob_x, pdz = pz - f.dob_z;
  const float  dP  = (float)std::sqrt(pdx * pdx + pdz * pdz);
  // 5.5: the lead angle.
  const int t = dP > r ? inttrunc((float)intround((float)(std::asin(r / dP) * RAD_TO_DEG)))
                       : inttrunc(180.0f - 90.0f * dP / r);
  // 5.6: the true heading.
  const int h = wrap_deg(off > 0.0f ? (int64_t)bP + t : (int64_t)bP - t, 0);
  // 5.7: the altitude band for the distance, above the ground, to 500 ft.
  const int   cruise = fpl.cruise_alt;
  const float ne_ft  = ne * con.mtrstoft;
  float       alt    = (float)cruise;
  static constexpr float BAND_NM[4] = {100, 60, 30, 15}, BAND_FT[4] = {14000, 10000, 6000, 4000};
  for (int k = 0; k < 4; k++)
    if (dist_nm < BAND_NM[k]) alt = (float)inttrunc(std::fmin((float)cruise, ne_ft + BAND_FT[k]));
  const float ground_ft = (float)((f.dob_ele - f.dob_y + f.terrain_y_cg) * con.mtrstoft);
  if (alt < ground_ft + 1500.0f) alt = (float)inttrunc(ground_ft + 1500.0f);
  const int alt_ft = inttrunc((float)((double)intround(alt / 500.0f) * 500.0));
  // 5.8: the magnetic heading to 5 degrees.
  const int J = inttrunc((float)((double)intround((float)inttrunc((float)h + env.mag_var) / 5.0f) * 5.0));
  // 5.9: what is new.
  const int  acft     = intround((float)(f.dob_ele * con.mtrstoft));
  const bool say_hdg  = !vectoring || std::llabs((int64_t)J - old_hdg_des_ma) > 10;
  const bool say_alt  = !vectoring || std::llabs((int64_t)alt_ft - old_alt_des_ft) > 1 ||
                       ((int64_t)acft > (int64_t)alt_ft + 200 && f.Vh_fpm > -400.0f) ||
                       ((int64_t)acft < (int64_t)alt_ft - 200 && f.Vh_fpm < 400.0f);
  // 5.10, 5.11.
  if (say_hdg) {
    old_hdg_des_ma = J;
    app_turn_to(reply, J, 5);
    *reply += ' ';
  }
  if (say_alt) {
    old_alt_des_ft = alt_ft;
    *reply += acft < alt_ft ? "climb and maintain " : "descend and maintain ";
    app_int(reply, alt_ft);
    *reply += " feet";
  }
  // 5.12: the first call starts the vectoring.
  if (!vectoring) {
    atc.vectors_in_progress = 1;
    C_to_C(command, atc.command_string);
    *reply += " vectors ";
    *reply += par ? std::string(N.nav_name, strnlen(N.nav_name, 8)) : std::string(N.nav_name);
    *reply += ", if you would like another approach instead just tell me";
  }
  // 5.13: nothing new is no call to the user.
  if (!say_hdg && !say_alt) {
    make_random_call(0, 0);
    return;
  }
  *reply += ".";
  speak(*reply);
}

}  // namespace

// ===========================================================================
// [SECTION] IFR flight-plan phases
// ===========================================================================
namespace {

// When the departure hands the flight to the centre (9.9e9 outside phase 4),
// when the centre next looks at the flight, and whether its last filler call
// vectored the user.
float handoff_time    = 9.9e9f;
float time_next_trans = 9.9e9f;
int   on_random       = 0;

// A random controller frequency, 118.00 to 134.95 MHz.
void app_plan_freq(std::string* out) {
  const int mhz = atc_rand_int(118, 134);
  app_freq(out, mhz, 5 * atc_rand_int(0, 19));
}

// "H M" of the UTC day second s, the hour taken round the clock.
void app_zulu(std::string* out, int s) {
  const int h = s / 3600;
  app_int(out, h % 24);
  *out += ' ';
  app_int(out, s / 60 - 60 * h);
}

void close_plan() {
  fpl.onfile    = 0;
  fpl.activated = 0;
}

// The user's phrase, ready for the controller's words.
std::string plan_reply() {
  std::string t;
  start_command_string(&t, 1);
  return t;
}

// Phase 0: the clearance.
void plan_clearance() {
  const vec_apt_struct* here  = apt_at(msc.loc_apt_wrl);  // outside vec_apt: elevation 0, no tower
  const float           ele_m = here ? here->ele_mtrs : 0.0f;
  // 1. Initial altitude 2000 ft above the field, cruise to 500 ft, the
  // initial at least 500 ft below the cruise.
  int init = inttrunc((float)((double)intround((float)(intround(ele_m * con.mtrstoft) + 2000.0) / 500.0f) * 500.0));
  const int cruise = inttrunc((float)((double)intround((float)fpl.cruise_alt / 500.0f) * 500.0));
  fpl.cruise_alt   = cruise;
  if ((int64_t)init > (int64_t)cruise - 500) init = inttrunc(lim((float)((double)cruise - 500.0), 1000.0f, 10000.0f));
  fpl.init_alt = init;

  std::string t = plan_reply();
  if (flt[0].onground_all && here && here->atc_twr) {
    // 2. A towered field: departure after take-off.
    if (fpl.ifr) {
      t += "cleared as filed maintain at or below ";
      app_int(&t, init);
      t += " expect ";
      app_int(&t, cruise);
      t += " 10 minutes after departure. Departure will be on ";
    } else {
      t += "you are cleared as filed maintain at or below ";
      app_int(&t, init);
      t += " initially, expect higher after that. Departure will be on ";
    }
    app_plan_freq(&t);
    t += " squawk ";
    app_squawk(&t);
    t += ", advise when ready to taxi.";
    atc.plan_phase = 3;
  } else if (flt[0].onground_all) {
    // 3. No tower: the centre once airborne, the clearance void in 10 min.
    if (fpl.ifr) {
      t += "cleared as filed maintain at or below ";
      app_int(&t, init);
      t += " expect ";
      app_int(&t, cruise);
      t += " 10 minutes after that. Contact center on ";
      app_plan_freq(&t);
      t += " when airborne, squawk ";
      app_squawk(&t);
      t += ", time now ";
      app_zulu(&t, inttrunc(mnw.zulu_time));
      t += " Z, clearance void if not off by ";
      app_zulu(&t, inttrunc(mnw.zulu_time + 600.0f));
      t += " Z.";
    } else {
      t += "cleared as filed. Contact center on ";
      app_plan_freq(&t);
      t += " when airborne. Squawk ";
      app_squawk(&t);
      t += ".";
    }
    atc.waiting_new_frq = 1;
    atc.plan_phase      = 5;
  } else {
    // 4. Airborne.
    t += "cleared as filed squawk ";
    app_squawk(&t);
    t += ", contact center ";
    app_plan_freq(&t);
    t += ".";
    atc.waiting_new_frq = 1;
    atc.plan_phase      = 5;
  }
  speak(t);
}

// Phase 5 without a check-in: the next centre transmission.
void plan_centre() {
  const flt_struct&     f    = flt[0];
  const vec_apt_struct* dest = apt_at(atc.plan_apt_wrl);
  // Hand-off to approach 20 nm out on the ground, 100 nm at 30000 ft.
  if (dest && !dest->rwy.empty()) {
    double ax, ay, az;
    xdob_xyz_with_latlonel(&ax, &ay, &az, dest->rwy[0].lat, dest->rwy[0].lon, 0.0);
    const double dx = ax - f.dob_x, dz = az - f.dob_z;
    const double D  = 20.0 * con.nmtomtrs + 80.0 * con.nmtomtrs * f.dob_y / (30000.0 * con.fttomtrs);
    if (std::sqrt(dx * dx + dz * dz) < D) {
      std::string t = plan_reply();
      t += "contact ";
      t += dest->apt_name;
      t += " approach on ";
      app_plan_freq(&t);
      atc.waiting_new_frq = 1;
      atc.plan_phase      = 6;
      speak(t);
      return;
    }
  }
  // The filed altitude; flight levels above 18000 ft are pressure altitudes.
  const int cruise = fpl.cruise_alt;
  const int target = cruise >= 18000 ? inttrunc((float)(cruise + (con.sl_P_pas * con.pasto_hg - 29.92) * 1000.0))
                                     : cruise;
  const int acft   = intround((float)(f.dob_ele * con.mtrstoft));
  if (((int64_t)acft > (int64_t)target + 200 && f.Vh_fpm > -400.0f) ||
      ((int64_t)acft < (int64_t)target - 200 && f.Vh_fpm < 400.0f)) {
    std::string t = plan_reply();
    t += "your flight plan calls for ";
    app_int(&t, target);
    if (fpl.mr) t += " feet while enroute, Sir. I will need you to ";
    if (fpl.mrs) t += " feet while enroute, Madam. I will need you to ";
    if (!fpl.mr && !fpl.mrs) t += " feet while enroute. I will need you to ";
    t += acft < target ? "climb" : "descend";
    t += " and maintain that altitude. You may amend your plan if you want a different altitude.";
    speak(t);
    return;
  }
  if (f.AV_sig_kts > 250.0f && f.dob_y * con.mtrstoft < 10000.0) {
    speak(plan_reply() + "I will need you to stay below 2 5 0 knots while below ten thousand feet.");
    return;
  }
  // Otherwise a call to someone, and back on course after a vector.
  if (on_random == 1) {
    on_random = 0;
    speak(plan_reply() + "proceed back on course to " + (dest ? dest->apt_name : std::string()));
  } else {
    on_random = make_random_call(1, 1);
  }
}

}  // namespace

void handle_plan(int flag) {
  const flt_struct&     f    = flt[0];
  const vec_apt_struct* dest = apt_at(atc.plan_apt_wrl);
  const std::string     dest_name = dest ? dest->apt_name : std::string();
  const bool            check_in  = flag == 1;
  if (atc.plan_phase != 4) handoff_time = 9.9e9f;

  switch (atc.plan_phase) {
  case 0: plan_clearance(); break;
  case 3:
    if (f.y_agl_mtr > 200.0f) {
      speak(plan_reply() + "contact departure.");
      atc.waiting_new_frq = 1;
      atc.plan_phase      = 4;
    }
    break;
  case 4:
    if (check_in) {
      std::string t = plan_reply() + "radar contact. Climb to ";
      app_int(&t, fpl.cruise_alt);
      t += " approved, proceed on course to " + dest_name + ".";
      handoff_time = mnw.totl_time + 15.0f + SYS_rand() * 30.0f / 32767.0f;
      speak(t);
    } else if (mnw.totl_time > handoff_time) {
      std::string t = plan_reply() + "contact center ";
      app_plan_freq(&t);
      t += ".";
      atc.waiting_new_frq = 1;
      atc.plan_phase      = 5;
      speak(t);
    }
    break;
  case 5:
    if (check_in) {
      std::string t = plan_reply() + "roger proceed on course to " + dest_name + " ";
      app_altimeter_string(&t, con.sl_P_pas * con.pasto_hg);
      t += ". ";
      if (rand_frac() < 0.3f) {
        t += " Reset transponder squawk ";
        app_squawk(&t);
        t += ".";
      }
      time_next_trans = mnw.totl_time + 15.0f + SYS_rand() * 30.0f / 32767.0f;
      speak(t);
    } else if (!atc.waiting_new_frq && mnw.totl_time > time_next_trans) {
      time_next_trans = mnw.totl_time + 15.0f + SYS_rand() * 15.0f / 32767.0f;
      plan_centre();
    }
    break;
  case 6:
    if (atc.waiting_new_frq && !check_in) break;
    if (check_in) {
      int rwy = 0, dir = 1, ils = 0, nav_i = 0;
      get_active_rway(atc.plan_apt_wrl, &rwy, &dir, &ils, &nav_i, 1);
      const vec_nav_struct* aid = ils ? &vec_nav[(size_t)nav_i] : nullptr;
      if (fpl.ifr && aid && (aid->type == 4 || aid->type == 5)) {
        controller_respond(std::string(aid->type == 4 ? "request ILS" : "request LOC") + aid->nav_name);
      } else {
        speak(plan_reply() + (fpl.ifr ? "cleared full approach of your choice." : "cleared visual approach of your choice."));
        close_plan();
        return;  // the plan ends here: no tower hand-off on top
      }
    }
    if (!atc.vectors_in_progress && dest && dest->atc_twr && !dest->rwy.empty()) {
      const double dlat = dest->rwy[0].lat - f.dob_lat, dlon = dest->rwy[0].lon - f.dob_lon;
      if (std::sqrt(dlat * dlat + dlon * dlon) < 0.2) {
        std::string t = plan_reply() + "contact " + dest_name + " tower on ";
        app_plan_freq(&t);
        atc.waiting_new_frq = 1;
        atc.plan_phase      = 7;
        speak(t);
      }
    }
    break;
  case 7:
    if (check_in) {
      std::string t = plan_reply();
      app_set_wind(&t);
      t += ", cleared to land ";
      app_current_rway_string(&t, atc.plan_apt_wrl, 1);
      t += " " + dest_name + ".";
      atc.plan_phase = 8;
      speak(t);
    }
    break;
  case 8:
    if (f.onground_all && f.V_msc < 10.0f) {
      std::string t = plan_reply() + "make next turn-off contact ground ";
      app_freq(&t, 121, 10 * atc_rand_int(0, 9));
      t += " when clear.";
      atc.waiting_new_frq = 1;
      atc.plan_phase      = 9;
      speak(t);
    }
    break;
  case 9:
    if (check_in) {
      speak(plan_reply() + "taxi to the ramp.");
      close_plan();
    }
    break;
  default: break;
  }
}

// ===========================================================================
// [SECTION] Landing-signal officer
// ===========================================================================
void LSO_respond() {
  // 2. Only with the carrier well inside the loaded region.
  const float margin = 2500.0f;  // m
  const float bx = env.boat_x[0], bz = env.boat_z[0];
  if (!(env.reg_x1_mtr + margin <= bx && bx <= env.reg_x2_mtr - margin && env.reg_z1_mtr + margin <= bz &&
        bz <= env.reg_z2_mtr - margin))
    return;

  // 1. Where the aircraft is, seen from the deck's landing line.
  const float dx = atc.carr_dxyz[0], dy = atc.carr_dxyz[1], dz = atc.carr_dxyz[2];
  const float dist = std::sqrt(dx * dx + dz * dz) * con.mtrstonm;
  const float deck = env.boat_psi[0] - 8.0f;  // the angled deck
  const float A    = wrap180((float)(std::atan2(-dx, dz) * RAD_TO_DEG) - deck);
  const float D    = wrap180(flt[0].psi - deck);
  const float M    = (float)(std::atan2(dy, dist * con.nmtomtrs) * RAD_TO_DEG);

  // 3. The approach cone.
  if (!(std::fabs(A) < 15.0f && std::fabs(D) < 15.0f && M >= 1.0f && M <= 9.0f && dist >= 0.1f && dist <= 5.0f)) {
    atc.car_in_groove = 0;
    return;
  }
  // 4. The ball call, once an approach.
  if (!atc.car_in_groove) {
    std::string t = "Call the ball, I L S 1 0 8 point 1 0, heading ";
    app_heading_string(&t, inttrunc(deck), 1);
    atc.car_in_groove = 1;
    speak(t);
    return;
  }
  // 5. Corrections, glide path first; none for a helicopter.
  if (veh[0].collective_EQ) return;
  const bool high = M > 6, low = M < 2, fast = flt[0].alpha < 6, slow = flt[0].alpha > 12;
  const bool right = A > 3, left = A < -3;
  const char* call = nullptr;
  if (dist < 0.25f) call = high || low ? "Wave Off!" : fast ? "Attitude!" : nullptr;
  else if (high) call = "Power Off";
  else if (low) call = "Power";
  else if (fast) call = "Power Off";
  else if (slow) call = "Power";
  else if (right) call = "Right for line up";
  else if (left) call = "Come left";
  if (call) speak(call);
}

// ===========================================================================
// [SECTION] Request menu
// ===========================================================================
namespace {

constexpr int   MENU_ROWS  = 30;
constexpr int   LIST_COLS  = 6;    // columns that can be selected
constexpr float ATC_SIZE_X = 170;  // column width, canvas units
constexpr float ATC_SIZE_Y = 10;   // row height
constexpr int   COL_HI     = 70;   // palette colour of a highlighted row
constexpr int   COL_TEXT   = 41;
constexpr int   FONT       = 100;

float x1_text = 0, y2_text = 0;
bool  placed  = false;
int   stat[MENU_ROWS];
float omx = 0, omy = 0;

// "here": the airport the aircraft is at; an index outside vec_apt (a start
// without an airport) is an untowered field with no name.
struct here_view {
  const char* name;
  const char* id;
  bool        tower;
};
here_view here() {
  const vec_apt_struct* a = apt_at(msc.loc_apt_wrl);
  if (!a) return {"", "", false};
  return {a->apt_name.c_str(), a->apt_id, a->atc_twr != 0};
}
const char* dest_name() {
  const vec_apt_struct* a = apt_at(atc.plan_apt_wrl);
  return a ? a->apt_name.c_str() : "";
}

void compute_states() {
  const bool ground = flt[0].onground_all != 0;
  const bool filed  = fpl.onfile != 0;
  for (int& s : stat) s = 0;
  stat[0] = filed ? 0 : 2;
  stat[1] = filed ? 1 : 0;
  stat[2] = stat[3] = 1;
  stat[5] = filed && !fpl.activated ? 2 : 0;
  stat[6] = filed && fpl.activated ? 1 : 0;
  stat[7] = atc.waiting_new_frq ? (filed ? 2 : 1) : 0;
  stat[8] = stl.verbal_string.empty() ? 0 : 1;
  const int taxi = ground && here().tower ? (filed && atc.plan_phase == 3 ? 2 : 1) : 0;
  stat[10] = stat[11] = taxi;
  for (int r = 12; r <= 16; r++) stat[r] = ground ? 0 : 1;
  for (int r = 18; r <= 19; r++) stat[r] = 1;
  stat[20] = stat[21] = ground ? 0 : 1;
  for (int r = 23; r <= 27; r++) stat[r] = 1;
}

// The text of fixed row 'row' into buf (cut to its size).
void row_text(int row, char* buf, size_t n) {
  const size_t tl = tail_len();
  const int    t  = (int)tl;
  const char*  tail = veh[0].tailnum;
  buf[0]            = 0;
  switch (row) {
  case 0: std::snprintf(buf, n, "File flight plan"); break;
  case 1: std::snprintf(buf, n, "Amend flight plan"); break;
  case 2: std::snprintf(buf, n, "Get ATIS..."); break;
  case 3: std::snprintf(buf, n, "Get AWOS..."); break;
  case 5: std::snprintf(buf, n, "%.*s would like to pick up my flight plan.", t, tail); break;
  case 6: std::snprintf(buf, n, "%.*s would like to close my flight plan.", t, tail); break;
  case 7:
    switch (atc.plan_phase) {
    case 4: std::snprintf(buf, n, "%s departure %.*s with you.", here().name, t, tail); break;
    case 5: std::snprintf(buf, n, "Center, %.*s with you.", t, tail); break;
    case 6: std::snprintf(buf, n, "%s approach %.*s with you inbound.", dest_name(), t, tail); break;
    case 7: std::snprintf(buf, n, "%s tower %.*s with you inbound.", dest_name(), t, tail); break;
    case 9: std::snprintf(buf, n, "%s ground %.*s clear active.", dest_name(), t, tail); break;
    default: std::snprintf(buf, n, "%.*s with you.", t, tail); break;
    }
    break;
  case 8: std::snprintf(buf, n, "%.*s say again please.", t, tail); break;
  case 10: std::snprintf(buf, n, "%.*s request taxi to active %s", t, tail, here().name); break;
  case 11: std::snprintf(buf, n, "%.*s request take off %s", t, tail, here().name); break;
  case 12: std::snprintf(buf, n, "%.*s request vectors...", t, tail); break;
  case 13: std::snprintf(buf, n, "%.*s request landing...", t, tail); break;
  case 14: std::snprintf(buf, n, "%.*s request I L S...", t, tail); break;
  case 15: std::snprintf(buf, n, "%.*s request localizer...", t, tail); break;
  case 16: std::snprintf(buf, n, "%.*s request precision approach radar approach...", t, tail); break;
  case 18: std::snprintf(buf, n, "%.*s Wind check please!", t, tail); break;
  case 19: std::snprintf(buf, n, "%.*s Altimeter setting please!", t, tail); break;
  case 20: std::snprintf(buf, n, "%.*s Going missed approach.", t, tail); break;
  case 21: std::snprintf(buf, n, "%.*s DECLARING AN EMERGENCY, REQUEST VECTORS NEAREST FIELD!", t, tail); break;
  case 23: std::snprintf(buf, n, "%.*s request vectors to carrier!", t, tail); break;
  case 24: std::snprintf(buf, n, "%.*s request vectors to frigate!", t, tail); break;
  case 25: std::snprintf(buf, n, "%.*s request vectors to tanker!", t, tail); break;
  case 26: std::snprintf(buf, n, "%.*s request you bring the lites up please!", t, tail); break;
  case 27: std::snprintf(buf, n, "%.*s request you bring the lites down please!", t, tail); break;
  default: break;
  }
}

void close_menu() { atc.menu_up = 0; }

// Rows 12 to 16 open a list and end any plan and vectoring.
void open_list(int level) {
  atc.menu_level          = level;
  fpl.onfile              = 0;
  fpl.activated           = 0;
  atc.vectors_in_progress = 0;
}

void pick_row(int row) {
  const std::string tail(veh[0].tailnum, tail_len());
  if (stat[row] == 0) {
    close_menu();
    return;
  }
  switch (row) {
  case 0: {
    close_menu();
    const vec_apt_struct* a = apt_at(msc.loc_apt_wrl);
    std::memset(fpl.dep_id_str, 0, sizeof fpl.dep_id_str);
    if (a) std::memcpy(fpl.dep_id_str, a->apt_id, sizeof fpl.dep_id_str);
    MACIBM_startwind(24, "fram ATC");
    break;
  }
  case 1:
    close_menu();
    MACIBM_startwind(24, "fram ATC");
    break;
  case 2: atc.menu_level = 1; break;
  case 3: atc.menu_level = 2; break;
  case 5:
    close_menu();
    fpl.activated  = 1;
    atc.plan_phase = 0;
    break;
  case 6:
    close_menu();
    fpl.onfile              = 0;
    fpl.activated           = 0;
    atc.vectors_in_progress = 0;
    speak(tail + " flight plan closed. Squawk 1 2 0 0. Good day.");
    break;
  case 7:
    close_menu();
    atc.waiting_new_frq = 0;
    handle_plan(1);
    break;
  case 8: {
    close_menu();
    const std::string again = stl.verbal_string;
    speak(again);
    break;
  }
  case 10:
  case 11:
    close_menu();
    atc.vectors_in_progress = 0;
    controller_respond(std::string(row == 10 ? "request TAX" : "request TAK") + here().name);
    break;
  case 12:
  case 13:
  case 14:
  case 15:
  case 16: open_list(row - 9); break;
  case 18: close_menu(); controller_respond("WIN"); break;
  case 19: close_menu(); controller_respond("ALT"); break;
  case 20: close_menu(); controller_respond("MIS"); break;
  case 21: close_menu(); controller_respond("DEC"); break;
  case 23: close_menu(); controller_respond("CAR"); break;
  case 24: close_menu(); controller_respond("FRI"); break;
  case 25: close_menu(); controller_respond("TAN"); break;
  case 26: close_menu(); controller_respond("BRI"); break;
  case 27: close_menu(); controller_respond("DIM"); break;
  default: close_menu(); break;
  }
}

// Walks the entries of the current list in index order: fn(entry index,
// position in the list) for each; stops when fn returns false.
template <class Fn>
void for_list(Fn fn) {
  const int level = atc.menu_level;
  int       pos   = 0;
  if (level >= 1 && level <= 4) {
    for (size_t i = 0; i < vec_apt.size(); i++)
      if (use_apt((int)i) && !fn((int)i, pos++)) return;
  } else {
    const int type = level == 5 ? 4 : level == 6 ? 5 : 6;
    for (size_t i = 0; i < vec_nav.size(); i++)
      if (vec_nav[i].in_reg && vec_nav[i].type == type && !fn((int)i, pos++)) return;
  }
}

void pick_entry(int index) {
  const int level = atc.menu_level;
  if (level <= 2) {
    get_ATIS(index);
    return;
  }
  static const char* const prefix[8] = {"", "", "", "request VEC", "request LAN", "request ILS", "request LOC",
                                        "request PAR"};
  const std::string name = level <= 4 ? vec_apt[(size_t)index].apt_name : std::string(vec_nav[(size_t)index].nav_name);
  controller_respond(prefix[level] + name);
}

}  // namespace

int use_apt(int apt) {
  const vec_apt_struct* a = apt_at(apt);
  if (!a || !a->in_reg) return 0;
  switch (atc.menu_level) {
  case 1: return a->atc_twr ? 1 : 0;
  case 2: return a->atc_twr ? 0 : 1;
  case 3: return 1;
  case 4: return a->atc_twr ? 1 : 0;
  default: return 0;
  }
}

void ATC_forget_menu() {
  x1_text = y2_text = 0.0f;
  placed  = false;
  omx = omy = 0.0f;
}

void plot_atc_options(int act) {
  if (!placed) {
    x1_text = mnw.extra_sx + 5.0f;
    y2_text = mnw.extra_ty + 737.0f;
    placed  = true;
  }
  // The selection follows the mouse once it has moved more than half a unit.
  if (std::fabs(mnw.mx - omx) > 0.5f || std::fabs(mnw.my - omy) > 0.5f) {
    omx       = mnw.mx;
    omy       = mnw.my;
    atc.sel_i = inttrunc((mnw.mx - x1_text) / ATC_SIZE_X);
    atc.sel_j = inttrunc((y2_text - mnw.my + 7.0f) / ATC_SIZE_Y);
  }

  if (atc.menu_level == 0) {
    atc.sel_j = intlim(atc.sel_j, 0, MENU_ROWS - 1);
    compute_states();
    if (act == 1) {
      pick_row(atc.sel_j);
      // A list that opens starts on an entry: the cell the menu's selection
      // leaves (the column of a mouse at rest anywhere) may hold none.
      if (atc.menu_up && atc.menu_level != 0) {
        int entries = 0;
        for_list([&](int, int) {
          ++entries;
          return true;
        });
        const int col = intlim(atc.sel_i, 0, LIST_COLS - 1), row = intlim(atc.sel_j, 0, MENU_ROWS - 1);
        if (col * MENU_ROWS + row >= entries) atc.sel_i = atc.sel_j = 0;
      }
      return;
    }
    char buf[ATC_TEXT_CHARS];
    for (int row = 0; row < MENU_ROWS; row++) {
      if (stat[row] == 0) continue;
      row_text(row, buf, sizeof buf);
      OGL_string(stat[row] == 2 ? COL_HI : COL_TEXT, x1_text, y2_text - (float)row * ATC_SIZE_Y, buf, 9999.0f, FONT);
    }
    OGL_framerect(stat[atc.sel_j] == 2 ? COL_HI : COL_TEXT, 1.0f, x1_text - 2.0f,
                  y2_text - 2.0f - (float)atc.sel_j * ATC_SIZE_Y, 2.0f * ATC_SIZE_X, ATC_SIZE_Y);
    return;
  }

  // A list of airports or aids, 30 to a column.
  atc.sel_i = intlim(atc.sel_i, 0, LIST_COLS - 1);
  atc.sel_j = intlim(atc.sel_j, 0, MENU_ROWS - 1);
  if (act == 1) {
    close_menu();
    const int want = atc.sel_i * MENU_ROWS + atc.sel_j;
    int       hit  = -1;
    for_list([&](int index, int pos) {
      if (pos == want) hit = index;
      return pos < want;
    });
    if (hit >= 0) pick_entry(hit);
    return;
  }
  OGL_framerect(COL_TEXT, 1.0f, x1_text - 2.0f + (float)atc.sel_i * ATC_SIZE_X,
                y2_text - 2.0f - (float)atc.sel_j * ATC_SIZE_Y, ATC_SIZE_X - 2.0f, ATC_SIZE_Y);
  // trunc(170 / 6 - 1) characters fit a column; a glide slope shows 8.
  const size_t keep = atc.menu_level == 7 ? 8 : (size_t)(ATC_SIZE_X / 6.0f - 1.0f);
  for_list([&](int index, int pos) {
    const char* name = atc.menu_level <= 4 ? vec_apt[(size_t)index].apt_name.c_str() : vec_nav[(size_t)index].nav_name;
    char        buf[32];
    size_t      n = strnlen(name, keep);
    std::memcpy(buf, name, n);
    buf[n]        = 0;
    const int col = pos / MENU_ROWS, row = pos % MENU_ROWS;
    OGL_string(COL_TEXT, x1_text + (float)col * ATC_SIZE_X, y2_text - (float)row * ATC_SIZE_Y, buf, 9999.0f, FONT);
    return true;
  });
}
