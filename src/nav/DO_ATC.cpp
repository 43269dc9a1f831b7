// DO_ATC.cpp -- the simulated air traffic control: shared helpers, active runway and ATIS, the
// controller's replies, background calls. Phrases, approaches, the flight plan and the request
// menu are in DO_ATC_phrase, _approach, _plan and _menu.cpp, which share DO_ATC_local.h.
// Runs: main thread, on a request (key, click, the flight-plan screen) and from the cockpit's pacing.
// Reads: atc, fpl, veh, flt, env, atm, con, mnw, stl, stg, skyc, vec_apt, vec_nav.  Writes: atc,
// fpl, stl (speech), slot 1 (tanker), ren.apt_lite_rat, stg.draw_boats.
//
// [SECTION] Numbers and shared helpers
// [SECTION] Active runway and ATIS
// [SECTION] Controller replies
// [SECTION] Background radio chatter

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
#include "nav/DO_ATC_local.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "render/skycons.h"
#include "sim/init_flt.h"
#include "sim/metar.h"

using namespace do_atc;

// ===========================================================================
// [SECTION] Numbers and shared helpers
// ===========================================================================
namespace {

AtcMetarReader metar_reader = nullptr;

int read_metar(float lat, float lon, metar_report* r) {
  return metar_reader ? metar_reader(lat, lon, r) : get_METAR(lat, lon, r);
}

}  // namespace

namespace do_atc {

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

const vec_apt_struct* apt_at(int apt) {
  return apt >= 0 && (size_t)apt < vec_apt.size() ? &vec_apt[(size_t)apt] : nullptr;
}

// x held to lo..hi.
float lim(float x, float lo, float hi) { return x < lo ? lo : x > hi ? hi : x; }

// The registration as text: veh[0].tailnum holds no terminator when full.
size_t tail_len() { return strnlen(veh[0].tailnum, sizeof veh[0].tailnum); }

void speak(const std::string& text) { soun.SPEECH_speakstring(text, 1); }

}  // namespace do_atc

void ATC_test_set_metar(AtcMetarReader reader) { metar_reader = reader; }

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

}  // namespace

namespace do_atc {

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

// The wind phrase of the lowest layer (its shear direction passed as the
// variation, its shear speed as the gust).
void app_set_wind(std::string* out) {
  app_wind_string(out, inttrunc(atm.set_wind_dir_mag[0]), inttrunc(atm.set_wind_spd_kts[0]),
                  inttrunc(atm.set_shear_dir[0]), inttrunc(atm.set_shear_spd_kts[0]));
}

}  // namespace do_atc

namespace {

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
namespace do_atc {

// A heading or turn held in int and brought into lo .. lo + 359 (whole turns
// taken at once).
int wrap_deg(int64_t v, int lo) {
  int64_t r = (v - lo) % 360;
  if (r < 0) r += 360;
  return (int)(r + lo);
}

// rand() / 32767: a probability or a share of a time span.
float rand_frac() { return (float)SYS_rand() / 32767.0f; }

}  // namespace do_atc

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
