// OLD_fms.cpp -- the older panel generation's flight-management unit (types 207 full size, 208
// small): the once-a-second pass that measures the plan, moves the active entry past the
// entries flown by and hands it to the GPS and the autopilot's altitude; the page of the shown
// entry; the sixteen function keys; the sign key and the 8 x 5 keypad with the plan-file keys;
// the commit of the entry a key changed and the info line.
// Runs: main thread, inside the legacy panel pass, once per frame and slot.
// Reads: the instrument context, mnw (mouse, pulse), msc.show_hotspots, flt[0] (position,
// heading, speed), env.mag_var, con, vec_apt, vec_nav, vec_fix.
// Writes: nav (the plan, its indexes, the GPS destination, the autopilot altitude),
// mnw.cursor_type, plan files through IO_fms.
//
// Index
//   [Plan pass]   once a second: legs, sequencing, altitude, time to go, page re-sync
//   [Page]        the shown entry's lines
//   [Keys]        function keys, sign key, keypad, plan files
//   [Commit]      the changed entry into the plan, the info line

#include "OLD_gps_fms.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "OLD_hitbox.h"
#include "OLD_prims.h"
#include "avionics/p_radios.h"
#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "nav/io_apt_nav.h"
#include "shell/hl_opensave.h"

namespace {

// The unit's statics: one set for every slot of type 207 or 208, for the whole run, apart from
// the current unit's.
int   old_fms_entry_char        = 0;   // edit cursor: character place in the field being typed
int   old_fms_entry_alt         = 0;   // 0 the identifier is typed, else the altitude
int   old_fms_old_next_index    = -1;  // the active entry the last page re-sync saw
float old_fms_dis_to_go_nm      = 0.0f;
int   old_fms_ete_hrs           = 0;
int   old_fms_ete_min           = 0;

constexpr int OLD_FMS_FONT      = 114;
constexpr int OLD_FMS_TEXT_COL  = 44;   // the entry's own texts
constexpr int OLD_FMS_LABEL_COL = 56;   // labels, numbers, info line
constexpr int OLD_FMS_INFO_SHOW = 19;   // characters of a name the info line has room for
constexpr int OLD_FMS_ETE_MAX_S = 359940;   // 99 h 59 min, the most the page shows
constexpr float OLD_FMS_MIN_SPEED_MSC = 0.01f;  // a standing aircraft counts as this slow
constexpr float OLD_FMS_MAX_SPEED_MSC = 9.9e9f;
constexpr float OLD_FMS_PASS_NM  = 10.0f;  // an active entry nearer than this and behind is passed
constexpr float OLD_FMS_EMPTY_DEG = 0.01f;  // both coordinates within this of 0: an empty entry
constexpr int   OLD_FMS_HSI_GPS  = 2;       // HSI source: the GPS

// Layout of one unit, chosen by type (207 the first column, 208 the second).
struct OldFmsLayout {
  float text_dy, line_key_dy, key_half, cmd_row_y, type_row_y;
  float pad_key_half, pad_row_pitch, pad_dx, pad_dy;
};
constexpr OldFmsLayout OLD_FMS_FULL  = {0, -2, 9, 12, -6, 7, 15, -5, 0};
constexpr OldFmsLayout OLD_FMS_SMALL = {-19, -15, 6, 2, -10, 5, 10, -4, 1};

// The column centres of the command and type keys.
constexpr float OLD_FMS_KEY_X[5] = {-56, -33, -10, 13, 36};
constexpr int   OLD_FMS_TYPE_KEYS[5] = {FMS_TYPE_AIRPORT, FMS_TYPE_VOR, FMS_TYPE_NDB, FMS_TYPE_FIX, FMS_TYPE_LATLON};

// Keypad cells by row j (top to bottom), column k: the identifier's characters. '<' is the back
// key, '$' the end key (stores a NUL), 'l' and 's' the load and save keys.
constexpr char OLD_FMS_PAD[5][9] = {"123ABCDE", "456FGHIJ", "789KLMNO", "<0$PQRST", "lsUVWXYZ"};
constexpr int  OLD_FMS_PAD_COLS = 8, OLD_FMS_PAD_ROWS = 5;
static_assert(sizeof OLD_FMS_PAD[0] == OLD_FMS_PAD_COLS + 1, "eight cells a row");

// Every index into the plan goes through here: plug-ins, serial devices and files may leave any
// int in the plan's indexes.
int old_fms_entry(int index) { return intlim(index, 0, FMS_ENTRIES - 1); }
int old_fms_shown() { return old_fms_entry(nav.fms_disp_index); }

// A bounded copy of a plan text: at most size - 1 bytes, terminated, whether or not the field is.
template <size_t N> void old_fms_text(char (&dst)[N], const char* field, size_t field_size) {
  TEXT_copy(dst, N, field, strnlen(field, field_size - 1));
}

// The entry's identifier into the GPS slot's text (149 bytes at most: the field need not be
// terminated).
void old_fms_to_gps(int i) {
  TEXT_copy(nav.nav_id[NAV_GPS], nav.fms_idstr[i], strnlen(nav.fms_idstr[i], FMS_IDSTR_CHARS - 1));
  nav.gps_type      = nav.fms_type[i];
  nav.gps_use_index = nav.fms_index[i];
}

// [SECTION] Plan pass

bool old_fms_has_position(int i) {
  return std::fabs(nav.fms_lat[i]) > OLD_FMS_EMPTY_DEG || std::fabs(nav.fms_lon[i]) > OLD_FMS_EMPTY_DEG;
}

// One leg from S to E (degrees): its length in nm (the flat length in the region's frame for a
// short leg, the great circle for a long one, blended between) and its magnetic course.
void old_fms_leg(float latS, float lonS, float latE, float lonE, float* leg_nm, float* crs_mag) {
  double xS, yS, zS, xE, yE, zE;
  xdob_xyz_with_latlonel(&xS, &yS, &zS, latS, lonS, 0.0);
  xdob_xyz_with_latlonel(&xE, &yE, &zE, latE, lonE, 0.0);
  const float east  = (float)(xE - xS);
  const float north = (float)(zS - zE);
  // The great circle's central angle in arc minutes: one minute of arc is one nautical mile.
  const float pS = latS * con.degtorad, pE = latE * con.degtorad;
  const float u  = fltlim(std::sin(pS) * std::sin(pE) + std::cos(pS) * std::cos(pE) * std::cos((lonS - lonE) * con.degtorad),
                          -1.0f, 1.0f);
  const float gc_nm   = std::acos(u) * 180.0f * 60.0f / con.pi;
  const float flat_nm = pythag(east, north) * con.mtrstonm;
  *crs_mag = fltwrap(std::atan2(east, north) * con.radtodeg, 0.0f, 360.0f) + env.mag_var;
  *leg_nm  = interp(10.0f, flat_nm, 20.0f, gc_nm, (flat_nm + gc_nm) * 0.5f);
}

// An altitude text of digits only (one at least) and its value; a text with a sign or without a
// digit sets no altitude.
bool old_fms_altitude(const char* text, float* ft) {
  const size_t n = strnlen(text, FMS_ALTSTR_CHARS - 1);
  if (n == 0) return false;
  int v = 0;
  for (size_t k = 0; k < n; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    v = v * 10 + (text[k] - '0');
  }
  *ft = (float)v;
  return true;
}

void old_fms_pass() {
  // 1, 2.
  old_fms_dis_to_go_nm = 0.0f;
  const int start      = old_fms_entry(nav.fms_next_index);
  // 3. Entry 99 is never a leg's end.
  for (int i = start; i <= FMS_ENTRIES - 2; ++i) {
    if (!old_fms_has_position(i)) continue;
    const float latS = i == start ? (float)flt[0].dob_lat : nav.fms_lat[i - 1];
    const float lonS = i == start ? (float)flt[0].dob_lon : nav.fms_lon[i - 1];
    // A position that is not finite (a plug-in's or a file's) makes no leg and no advance.
    if (!std::isfinite(latS) || !std::isfinite(lonS) || !std::isfinite(nav.fms_lat[i]) ||
        !std::isfinite(nav.fms_lon[i]))
      continue;
    float leg_nm, crs_mag;
    old_fms_leg(latS, lonS, nav.fms_lat[i], nav.fms_lon[i], &leg_nm, &crs_mag);
    if (i <= nav.fms_disp_index) old_fms_dis_to_go_nm += leg_nm;
    const float err = wrap180(flt[0].psi - crs_mag);
    // Passed: the active entry is near and behind the aircraft (both tests strict).
    if (i == nav.fms_next_index && leg_nm < OLD_FMS_PASS_NM && std::fabs(err) > 90.0f) {
      nav.fms_next_index = i + 1;
      old_fms_to_gps(i + 1);
    }
  }
  // 4. The active entry's altitude to the autopilot while it flies the GPS course.
  float     ft     = 0.0f;
  const int active = old_fms_entry(nav.fms_next_index);
  if (nav.HSI_sel[ins_copi01 ? 1 : 0] == OLD_FMS_HSI_GPS && old_fms_altitude(nav.fms_altstr[active], &ft) &&
      nav.mode_hnav == AP_HNAV_CAPTURED) {
    nav.alt_hold_ft_use  = ft;
    nav.alt_hold_ft_dial = nav.alt_hold_ft_use;
  }
  // 5. Time to go: the seconds held in double before they become an int.
  float speed = flt[0].V_msc;
  speed       = speed >= OLD_FMS_MIN_SPEED_MSC ? (speed <= OLD_FMS_MAX_SPEED_MSC ? speed : OLD_FMS_MAX_SPEED_MSC)
                                               : OLD_FMS_MIN_SPEED_MSC;
  double sec = (double)old_fms_dis_to_go_nm * con.nmtomtrs / speed;
  sec        = std::isfinite(sec) ? (sec < 0.0 ? 0.0 : sec > OLD_FMS_ETE_MAX_S ? OLD_FMS_ETE_MAX_S : sec) : 0.0;
  const int s     = (int)sec;
  old_fms_ete_hrs = s / 3600;
  old_fms_ete_min = s / 60 - 60 * old_fms_ete_hrs;
  // 6. Page re-sync: the page jumps to a new active entry once.
  if (nav.fms_next_index != old_fms_old_next_index) {
    old_fms_old_next_index = nav.fms_next_index;
    nav.fms_disp_index     = nav.fms_next_index;
  }
}

// [SECTION] Page

const char* old_fms_kind_word(int kind) {
  switch (kind) {
    case 0: return "???";
    case FMS_TYPE_AIRPORT: return "APT";
    case FMS_TYPE_NDB: return "NDB";
    case FMS_TYPE_VOR: return "VOR";
    case FMS_TYPE_FIX: return "FIX";
    case FMS_TYPE_LATLON: return "L/L";
    default: return nullptr;
  }
}

void old_fms_page(const OldFmsLayout& L) {
  const float dy = L.text_dy;
  const int   d  = old_fms_shown();
  char        id[FMS_IDSTR_CHARS], alt[FMS_ALTSTR_CHARS];
  old_fms_text(id, nav.fms_idstr[d], FMS_IDSTR_CHARS);
  old_fms_text(alt, nav.fms_altstr[d], FMS_ALTSTR_CHARS);
  OLD_OGL_string(OLD_FMS_LABEL_COL, -45.0f, 68.0f + dy, "Plan Segment:", 9999.0f, OLD_FMS_FONT);
  OLD_OGL_number(OLD_FMS_LABEL_COL, 39.0f, 68.0f + dy, (float)(d + 1), 2, 0, 0, OLD_FMS_FONT);
  OLD_OGL_string(OLD_FMS_TEXT_COL, -60.0f, 38.0f + dy, "Fly at\t\t ft", 9999.0f, OLD_FMS_FONT);
  OLD_OGL_string(OLD_FMS_LABEL_COL, -60.0f, 28.0f + dy, "DIS\t\t  ETE\t:", 9999.0f, OLD_FMS_FONT);
  if (nav.fms_type[d] != 0) {
    OLD_OGL_number(OLD_FMS_LABEL_COL, -36.0f, 28.0f + dy, old_fms_dis_to_go_nm, 6, 1, 0, OLD_FMS_FONT);
    OLD_OGL_number(OLD_FMS_LABEL_COL, 30.0f, 28.0f + dy, (float)old_fms_ete_hrs, 2, 0, 0, OLD_FMS_FONT);
    OLD_OGL_number(OLD_FMS_LABEL_COL, 48.0f, 28.0f + dy, (float)old_fms_ete_min, 2, 0, 0, OLD_FMS_FONT);
  }
  if (const char* word = old_fms_kind_word(nav.fms_type[d]))
    OLD_OGL_string(OLD_FMS_TEXT_COL, -60.0f, 58.0f + dy, word, 9999.0f, OLD_FMS_FONT);
  OLD_OGL_string(OLD_FMS_TEXT_COL, -36.0f, 58.0f + dy, id, 9999.0f, OLD_FMS_FONT);
  if (old_fms_entry_alt == 0)
    OLD_OGL_string(OLD_FMS_TEXT_COL, -36.0f + 6.0f * old_fms_entry_char, 56.0f + dy, "_", 9999.0f, OLD_FMS_FONT);
  OLD_OGL_string(OLD_FMS_TEXT_COL, -18.0f, 38.0f + dy, alt, 9999.0f, OLD_FMS_FONT);
  if (old_fms_entry_alt != 0)
    OLD_OGL_string(OLD_FMS_TEXT_COL, -18.0f + 6.0f * old_fms_entry_char, 36.0f + dy, "_", 9999.0f, OLD_FMS_FONT);
}

// [SECTION] Keys

// The key test of every key of the unit: outlined while hot spots show, acts on a click.
int old_fms_key(float x1, float y1, float x2, float y2) { return OLD_but_mouse_region(x1, y1, x2, y2, 0); }
int old_fms_square(float cx, float cy, float half) { return old_fms_key(cx - half, cy - half, cx + half, cy + half); }

void old_fms_edit(int alt) {
  old_fms_entry_char = 0;
  old_fms_entry_alt  = alt;
}

void old_fms_function_keys(const OldFmsLayout& L, int* commit_index) {
  // Line keys 1 to 3, left then right: the first two edit the identifier, the third the altitude.
  for (int row = 0; row < 3; ++row) {
    const float y1 = L.line_key_dy + 56.0f - 10.0f * row;
    if (old_fms_key(-81.0f, y1, -71.0f, y1 + 10.0f)) old_fms_edit(row == 2);
    if (old_fms_key(71.0f, y1, 81.0f, y1 + 10.0f)) old_fms_edit(row == 2);
  }
  const float h = L.key_half, cy = L.cmd_row_y;
  // Clear plan.
  if (old_fms_square(OLD_FMS_KEY_X[0], cy, h)) {
    for (int i = 0; i < FMS_ENTRIES; ++i) {
      nav.fms_type[i] = 0;
      std::memset(nav.fms_idstr[i], 0, sizeof nav.fms_idstr[i]);
      std::memset(nav.fms_altstr[i], 0, sizeof nav.fms_altstr[i]);
      nav.fms_lat[i] = nav.fms_lon[i] = 0.0f;
    }
    old_fms_edit(0);
    nav.fms_next_index = 0;
    *commit_index      = 0;
  }
  // Previous and next entry: the entry left is committed.
  for (int dir = -1; dir <= 1; dir += 2) {
    if (!old_fms_square(OLD_FMS_KEY_X[dir < 0 ? 1 : 2], cy, h)) continue;
    const int d        = old_fms_shown();
    *commit_index      = d;
    nav.fms_disp_index = old_fms_entry(d + dir);
    old_fms_edit(0);
  }
  // Clear entry: the identifier becomes tab, blank, blank; the position stays.
  if (old_fms_square(OLD_FMS_KEY_X[3], cy, h)) {
    const int d     = old_fms_shown();
    nav.fms_type[d] = 0;
    TEXT_copy(nav.fms_idstr[d], "\t  ");
    std::memset(nav.fms_altstr[d], 0, sizeof nav.fms_altstr[d]);
    old_fms_edit(0);
  }
  // Direct to: the shown entry becomes the active one and the GPS's destination.
  if (old_fms_square(OLD_FMS_KEY_X[4], cy, h)) {
    const int d        = old_fms_shown();
    nav.fms_next_index = d;
    nav.gps_type       = nav.fms_type[d];
    nav.gps_use_index  = nav.fms_index[d];
  }
  // Type keys change the kind only; the commit reads the entry under its new kind.
  for (int k = 0; k < 5; ++k) {
    if (!old_fms_square(OLD_FMS_KEY_X[k], L.type_row_y, h)) continue;
    const int d     = old_fms_shown();
    nav.fms_type[d] = OLD_FMS_TYPE_KEYS[k];
    *commit_index   = d;
  }
}

// The last place the cursor reaches in the field being typed.
int old_fms_entry_len(int d) {
  if (old_fms_entry_alt) return FMS_ALTSTR_CHARS - 2;
  if (nav.fms_type[d] == FMS_TYPE_LATLON) return 13;
  if (nav.fms_type[d] == FMS_TYPE_FIX) return 4;
  return 3;
}
// The places of the fixed latitude/longitude form that hold no typed character.
bool old_fms_form_gap(int place) { return place == 3 || place == 6 || place == 11; }

// Load (mode 6) or save (mode 7) through the picker in the flight-plan folder. A load commits the
// entry before the one that was active, taken before the picker opens, whatever comes of it.
void old_fms_plan_file(int mode, int* commit_index) {
  std::string name = "Unitled.FMS", path = "Unitled.FMS";
  int         screen = 999;
  if (mode == 6) {
    *commit_index = old_fms_entry(nav.fms_next_index) - 1;
    screen        = 998;
  }
  if (!dialog_opensave(screen, 11, &name, &path)) return;
  // A failure is told and logged by the file layer; the plan stays as it was.
  IO_fms(path, mode, true);
}

void old_fms_keypad(const OldFmsLayout& L, int* commit_index) {
  const float ph = L.pad_key_half;
  // Sign key: '+' and '-' at the cursor of the identifier, then on past the form's gaps.
  if (old_fms_square(L.pad_dx + 64.0f, L.pad_row_pitch - 22.0f + L.pad_dy, ph)) {
    const int d = old_fms_shown();
    char&     c = nav.fms_idstr[d][old_fms_entry_char];
    c           = c == '-' ? '+' : '-';
    old_fms_entry_char = (old_fms_entry_char + 1) % 14;
    if (old_fms_form_gap(old_fms_entry_char)) ++old_fms_entry_char;
  }
  for (int k = 0; k < OLD_FMS_PAD_COLS; ++k)
    for (int j = 0; j < OLD_FMS_PAD_ROWS; ++j) {
      if (!old_fms_square(L.pad_dx + 17.0f * k - 55.0f, L.pad_dy - 26.0f - L.pad_row_pitch * j, ph)) continue;
      const int  d    = old_fms_shown();
      const char cell = OLD_FMS_PAD[j][k];
      *commit_index   = d;
      if (old_fms_entry_alt == 0) {
        if (cell == '$') nav.fms_idstr[d][old_fms_entry_char] = 0;
        else if (cell != '<' && cell != 'l' && cell != 's') nav.fms_idstr[d][old_fms_entry_char] = cell;
      } else if (cell >= '0' && cell <= '9') {
        // The sign key may have left the cursor up to 13: an altitude is 5 characters and its
        // terminator.
        if (old_fms_entry_char > FMS_ALTSTR_CHARS - 2) old_fms_entry_char = FMS_ALTSTR_CHARS - 2;
        nav.fms_altstr[d][old_fms_entry_char] = cell;
      }
      const int len = old_fms_entry_len(d);
      if (cell == '<') {
        old_fms_entry_char = intlim(old_fms_entry_char - 1, 0, len);
      } else {
        old_fms_entry_char = (old_fms_entry_char + 1) % (len + 1);
        if (nav.fms_type[d] == FMS_TYPE_LATLON && old_fms_entry_alt == 0 && old_fms_form_gap(old_fms_entry_char))
          ++old_fms_entry_char;
      }
      if (cell == 'l') old_fms_plan_file(6, commit_index);
      if (cell == 's') old_fms_plan_file(7, commit_index);
    }
}

// [SECTION] Commit

int old_fms_digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// A latitude/longitude entry's text into its fixed form "+DD.DD +DDD.DD", parsed into its position.
void old_fms_fixed_form(int e) {
  char* t = nav.fms_idstr[e];
  if (t[0] != '-') t[0] = '+';
  if (t[7] != '-') t[7] = '+';
  t[3] = t[11] = '.';
  t[6]  = ' ';
  t[14] = 0;
  static constexpr int DIGITS[] = {1, 2, 4, 5, 8, 9, 10, 12, 13};
  for (int p : DIGITS)
    if (t[p] < '0' || t[p] > '9') t[p] = '0';
  const double s0  = t[0] == '-' ? -1.0 : 1.0;
  const double s7  = t[7] == '-' ? -1.0 : 1.0;
  const double lat = s0 * (10.0 * old_fms_digit(t[1]) + old_fms_digit(t[2]) + 0.1 * old_fms_digit(t[4]) +
                           0.01 * old_fms_digit(t[5]));
  const double lon = s7 * (100.0 * old_fms_digit(t[8]) + 10.0 * old_fms_digit(t[9]) + old_fms_digit(t[10]) +
                           0.1 * old_fms_digit(t[12]) + 0.01 * old_fms_digit(t[13]));
  nav.fms_lat[e] = (float)lat;
  nav.fms_lon[e] = (float)lon;
}

// The entry's identifier looked up near the aircraft; the record found gives its position. An
// airport without runways, or an index outside its list, keeps the position.
void old_fms_look_up(int e) {
  const int  kind = nav.fms_type[e];
  const std::string id(nav.fms_idstr[e], strnlen(nav.fms_idstr[e], FMS_IDSTR_CHARS - 1));
  if (!get_index_from_id(id, kind, &nav.fms_index[e], (float)flt[0].dob_lat, (float)flt[0].dob_lon)) return;
  const int32_t i = nav.fms_index[e];
  if (i < 0) return;
  const size_t k = (size_t)i;
  if (kind == FMS_TYPE_AIRPORT && k < vec_apt.size() && !vec_apt[k].rwy.empty()) {
    nav.fms_lat[e] = vec_apt[k].rwy[0].lat;
    nav.fms_lon[e] = vec_apt[k].rwy[0].lon;
  } else if ((kind == FMS_TYPE_NDB || kind == FMS_TYPE_VOR) && k < vec_nav.size()) {
    nav.fms_lat[e] = vec_nav[k].lat;
    nav.fms_lon[e] = vec_nav[k].lon;
  } else if (kind == FMS_TYPE_FIX && k < vec_fix.size()) {
    nav.fms_lat[e] = vec_fix[k].lat;
    nav.fms_lon[e] = vec_fix[k].lon;
  }
}

void old_fms_commit(int e) {
  if (nav.fms_type[e] == FMS_TYPE_LATLON && old_fms_entry_alt == 0) old_fms_fixed_form(e);
  else if (nav.fms_type[e] != 0) old_fms_look_up(e);
  // Entry 0 is the GPS's destination, whatever its kind.
  if (e == 0) old_fms_to_gps(0);
}

void old_fms_info_line(const OldFmsLayout& L) {
  const int d    = old_fms_shown();
  const int kind = nav.fms_type[d];
  if (kind == 0) return;
  char text[C_S_CHARS];
  text[0] = 0;
  if (kind == FMS_TYPE_LATLON) {
    TEXT_copy(text, "\t ---lat ----lon");
  } else {
    const int32_t i = nav.fms_index[d];
    if (kind == FMS_TYPE_FIX) old_fms_text(text, nav.fms_idstr[d], FMS_IDSTR_CHARS);
    else if (kind == FMS_TYPE_AIRPORT && i >= 0 && (size_t)i < vec_apt.size())
      TEXT_copy(text, vec_apt[(size_t)i].apt_name.c_str());
    else if (kind != FMS_TYPE_AIRPORT && i >= 0 && (size_t)i < vec_nav.size())
      TEXT_copy(text, vec_nav[(size_t)i].nav_name);
    text[OLD_FMS_INFO_SHOW] = 0;
  }
  OLD_OGL_string(OLD_FMS_LABEL_COL, -60.0f, L.text_dy + 48.0f, text, 9999.0f, OLD_FMS_FONT);
}

}  // namespace

OldFmsReadout OLD_FMS_readout() {
  return {old_fms_dis_to_go_nm, old_fms_ete_hrs, old_fms_ete_min, old_fms_entry_char, old_fms_entry_alt,
          old_fms_old_next_index};
}

void OLD_FMS_reset() {
  old_fms_entry_char     = 0;
  old_fms_entry_alt      = 0;
  old_fms_old_next_index = -1;
  old_fms_dis_to_go_nm   = 0.0f;
  old_fms_ete_hrs = old_fms_ete_min = 0;
}

void OLD_update_FMS() {
  // 1. Power.
  if (!ins_avio) return;
  // 2. Layout; nothing to commit yet.
  const OldFmsLayout& L = ins_type == 208 ? OLD_FMS_SMALL : OLD_FMS_FULL;
  int commit_index      = -1;
  // 3. Once a second: the plan pass and the page re-sync.
  if (mnw.puff1) old_fms_pass();
  // 4. The page, before any key acts.
  old_fms_page(L);
  // 5. The function keys in table order.
  old_fms_function_keys(L, &commit_index);
  // 6. The sign key and the keypad, with the plan-file keys.
  old_fms_keypad(L, &commit_index);
  // 7. The entry a key changed.
  if (commit_index >= 0) old_fms_commit(commit_index);
  // 8. The info line shows this call's keys at once.
  old_fms_info_line(L);
}
