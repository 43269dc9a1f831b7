// DO_ATC.cpp -- the simulated air traffic control: request menu, controller
// replies, ATIS and active runway, phrase builders.
// Runs: main thread; the menu each frame from the 2-D overlay while it is
// open, the rest on a request (key, click, the flight-plan screen).
// Reads: atc, fpl, veh, flt, env, atm, con, mnw, stl, msc, stg, skyc,
// vec_apt, vec_nav. Writes: atc, fpl, stl (speech), slot 1 (tanker),
// ren.apt_lite_rat, stg.draw_boats.
//
// [SECTION] Numbers and shared helpers
// [SECTION] Phrase builders
// [SECTION] Active runway and ATIS
// [SECTION] Controller replies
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

// The turn towards local (px, pz) and the magnetic heading to fly, rounded
// to 5 degrees: "turn right heading 0 9 0".
void app_turn(std::string* out, double px, double pz) {
  const flt_struct& f       = flt[0];
  const float       bearing = (float)(std::atan2(px - f.dob_x, f.dob_z - pz) * (180.0 / 3.14159265358979323846));
  const int         hdg     = intround(bearing + env.mag_var);
  int               turn    = inttrunc((float)hdg - f.psi_mag_act);
  // Into -179..180: whole turns taken at once.
  turn %= 360;
  if (turn < 0) turn += 360;
  if (turn > 180) turn -= 360;
  *out += turn > 0 ? "turn right heading " : "turn left heading ";
  app_heading_string(out, hdg, 5);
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
      // The approach vectoring and the talk-down take these on; until they
      // come the controller stays silent.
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
