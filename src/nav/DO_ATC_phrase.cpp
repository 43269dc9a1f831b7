// DO_ATC_phrase.cpp -- the controller's phrase builders: phonetic words, call signs,
// frequencies, squawks, headings, altimeter, wind and the runway in use.
// Runs: main thread, whenever the controller, the chatter or the ATIS speaks.
// Reads: atc.callsign_for_us, veh[0].tailnum, con, atm, vec_apt.  Writes: only the text it is given.

#include "nav/DO_ATC.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_net.h"
#include "core/hl_types_veh.h"
#include "nav/DO_ATC_local.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"

using namespace do_atc;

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
