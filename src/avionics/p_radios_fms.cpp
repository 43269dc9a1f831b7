// p_radios_fms.cpp -- the flight-management unit: the once-a-second pass
// that flies the flight plan (distance and time to the displayed entry, the
// destination moved on past each entry flown by, handed to the GPS), and
// the panel unit of types 207 and 208 that builds the plan with its keys,
// opens and saves plan files and shows the displayed entry.
// Runs: main thread. update_FMS(0) once per frame from the world step (the
// user's aircraft carries a unit); update_FMS(1) once per frame and slot
// from the panel pass.
// Reads: the instrument context, mnw (mouse, pulse), flt[0] (position,
// heading, speed), env.mag_var, con, vec_apt, vec_nav.
// Writes: nav (the plan, its indices, the GPS destination, alt_hold_ft_fms),
// mnw.cursor_type, OpenGL state.
//
// Index
//   [Flight-plan pass]  update_FMS(0)
//   [Panel unit]        layout, keys, repair, page

#include "avionics/p_radios.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "nav/io_apt_nav.h"
#include "panel/p_inline.h"
#include "shell/hl_opensave.h"

namespace {

// What the pass leaves for the page (program-wide, never saved).
float s_dis_to_go_nm      = 0.0f;  // nm along the plan to the displayed entry
int   s_ete_hrs           = 0;     // time en route to it: hours
int   s_ete_min           = 0;     // and minutes, 0 to 59
int   s_old_fms_next_index = -1;   // the destination the last pass saw

// The unit's editing cursor (shared by every unit on the panel).
int s_entry_chr = 0;  // place in the text being typed
int s_entry_alt = 0;  // 1 while the altitude is typed, 0 the identifier

// 99 hours 59 minutes: the longest time the page can show.
constexpr int ETE_MAX_S = 359940;

int fms_entry(int index) { return intlim(index, 0, FMS_ENTRIES - 1); }

// An entry has a position unless both of its coordinates are near zero.
bool has_position(int i) { return std::fabs(nav.fms_lat[i]) > 0.01f || std::fabs(nav.fms_lon[i]) > 0.01f; }

// A 64-bit sum held to 0 .. 99 (a plug-in may have left any int).
int step_entry(int index, int step) {
  const int64_t v = (int64_t)index + step;
  return v < 0 ? 0 : v > FMS_ENTRIES - 1 ? FMS_ENTRIES - 1 : (int)v;
}

}  // namespace

void FMS_readout(float* dis_to_go_nm, int* ete_hrs, int* ete_min) {
  *dis_to_go_nm = s_dis_to_go_nm;
  *ete_hrs      = s_ete_hrs;
  *ete_min      = s_ete_min;
}

void FMS_reset_unit_state() {
  s_dis_to_go_nm       = 0.0f;
  s_ete_hrs            = 0;
  s_ete_min            = 0;
  s_old_fms_next_index = -1;
  s_entry_chr          = 0;
  s_entry_alt          = 0;
}

// [SECTION] Flight-plan pass

namespace {

// One leg from (lat1, lon1) to (lat2, lon2), degrees: its length in nm and
// its magnetic course.
void leg_between(float lat1, float lon1, float lat2, float lon2, float* leg_nm, float* crs_mag) {
  // Both ends in the region's frame (x east, z south).
  double x1, y1, z1, x2, y2, z2;
  xdob_xyz_with_latlonel(&x1, &y1, &z1, lat1, lon1, 0.0);
  xdob_xyz_with_latlonel(&x2, &y2, &z2, lat2, lon2, 0.0);
  const float east  = (float)(x2 - x1);
  const float north = (float)(z1 - z2);
  // The great circle: one arc minute is one nautical mile.
  const float p1 = lat1 * con.degtorad, p2 = lat2 * con.degtorad;
  const float v  = fltlim(std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) *
                                                           std::cos((lon1 - lon2) * con.degtorad),
                          -1.0f, 1.0f);
  const float gc_nm = (con.pi * 0.5f - std::asin(v)) * 180.0f * 60.0f / con.pi;
  // The flat length in the region's frame, right for short legs where the
  // great circle's arithmetic loses its digits.
  const float flat_nm = pythag(east, north) * con.mtrstonm;
  *crs_mag = fltwrap(std::atan2(east, north) * con.radtodeg, 0.0f, 360.0f) + env.mag_var;
  // Flat up to a mean of 10 nm, the great circle from 20 nm, blended between.
  *leg_nm = interp(10.0f, flat_nm, 20.0f, gc_nm, (flat_nm + gc_nm) * 0.5f);
}

void flight_plan_pass() {
  // 1.
  s_dis_to_go_nm  = 0.0f;
  const int start = intlim(nav.fms_next_index, 1, FMS_ENTRIES - 1);
  // 2. Entry 99 is never a leg's end.
  for (int i = start; i <= FMS_ENTRIES - 2; ++i) {
    if (!has_position(i)) continue;
    const float lat0 = i == start ? (float)flt[0].dob_lat : nav.fms_lat[i - 1];
    const float lon0 = i == start ? (float)flt[0].dob_lon : nav.fms_lon[i - 1];
    float       leg_nm, crs_mag;
    leg_between(lat0, lon0, nav.fms_lat[i], nav.fms_lon[i], &leg_nm, &crs_mag);
    if (i <= nav.fms_disp_index) s_dis_to_go_nm += leg_nm;
    // Passed: a short leg whose course lies behind the aircraft, with an
    // entry after it to go on to.
    if (has_position(i + 1)) {
      const float err = fltwrap(flt[0].psi - crs_mag, -180.0f, 180.0f);
      if (i == nav.fms_next_index && leg_nm < 10.0f && std::fabs(err) > 90.0f) nav.fms_next_index = i + 1;
    }
  }
  // 3.
  get_targ_for_index(fms_entry(nav.fms_next_index));
  // 4. The speed at least 1 cm/s; the seconds truncated within what the page
  // shows (an outside NaN or infinity gives 0 or the most).
  const double speed_msc = std::fmin(std::fmax((double)flt[0].V_msc, 0.01), 9.9e9);
  double       secs      = (double)s_dis_to_go_nm * con.nmtomtrs / speed_msc;
  if (!(secs > 0.0)) secs = 0.0;
  if (secs > ETE_MAX_S) secs = ETE_MAX_S;
  const int seconds = (int)secs;
  s_ete_hrs         = seconds / 3600;
  s_ete_min         = seconds / 60 - 60 * s_ete_hrs;
  // 5. A new destination shows itself.
  if (nav.fms_next_index != s_old_fms_next_index) {
    s_old_fms_next_index = nav.fms_next_index;
    nav.fms_disp_index   = nav.fms_next_index;
  }
}

// [SECTION] Panel unit

// Where the 207's and the small 208's keys and text stand, instrument units.
struct FmsLayout {
  float T;   // vertical offset of all text
  float L;   // vertical offset of the line keys
  float Hc;  // half size of the command and kind keys
  float Yc;  // centre height of the command keys
  float Yt;  // centre height of the kind keys
  float Hk;  // half size of the keyboard keys and the sign key
  float Pk;  // row spacing of the keyboard
  float Xk;  // horizontal offset of the keyboard and the sign key
  float Yk;  // vertical offset of the keyboard and the sign key
};
constexpr FmsLayout LAYOUT_207 = {0.0f, -2.0f, 9.0f, 12.0f, -6.0f, 7.0f, 15.0f, -5.0f, 0.0f};
constexpr FmsLayout LAYOUT_208 = {-17.0f, -12.0f, 6.0f, 4.0f, -8.0f, 5.0f, 10.0f, -4.0f, 4.0f};

// The keyboard, row by row; the special keys carry codes below ' '.
constexpr char KEY_BACK = 1, KEY_END = 2, KEY_OPEN = 3, KEY_SAVE = 4;
constexpr char KEYBOARD[5][8] = {
    {'1', '2', '3', 'A', 'B', 'C', 'D', 'E'},
    {'4', '5', '6', 'F', 'G', 'H', 'I', 'J'},
    {'7', '8', '9', 'K', 'L', 'M', 'N', 'O'},
    {KEY_BACK, '0', KEY_END, 'P', 'Q', 'R', 'S', 'T'},
    {KEY_OPEN, KEY_SAVE, 'U', 'V', 'W', 'X', 'Y', 'Z'},
};
constexpr float COMMAND_X[5] = {-56.0f, -33.0f, -10.0f, 13.0f, 36.0f};
constexpr int   KIND_OF_KEY[5] = {FMS_TYPE_AIRPORT, 3, 2, FMS_TYPE_FIX, FMS_TYPE_LATLON};

int key_box(float x, float y, float h) { return but_mouse_region(x - h, y - h, x + h, y + h, 0); }

// The separators of a latitude/longitude identifier, which the cursor skips.
bool is_latlon_separator(int chr) { return chr == 3 || chr == 6 || chr == 11; }

// A new plan whose first entry is the aircraft's position, cut to whole
// hundredths of a degree.
void new_plan_here() {
  const int lat100 = inttrunc(std::fabs((float)(flt[0].dob_lat * 100.0)));
  const int lon100 = inttrunc(std::fabs((float)(flt[0].dob_lon * 100.0)));
  for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
  nav.fms_next_index = 1;
  nav.fms_disp_index = 1;
  nav.fms_type[0]    = FMS_TYPE_LATLON;
  char* id           = nav.fms_idstr[0];
  id[0]              = flt[0].dob_lat < 0.0 ? '-' : '+';
  id[7]              = flt[0].dob_lon < 0.0 ? '-' : '+';
  id[1]              = int_to_chr(lat100 / 1000 % 10);
  id[2]              = int_to_chr(lat100 / 100 % 10);
  id[4]              = int_to_chr(lat100 / 10 % 10);
  id[5]              = int_to_chr(lat100 % 10);
  id[8]              = int_to_chr(lon100 / 10000 % 10);
  id[9]              = int_to_chr(lon100 / 1000 % 10);
  id[10]             = int_to_chr(lon100 / 100 % 10);
  id[12]             = int_to_chr(lon100 / 10 % 10);
  id[13]             = int_to_chr(lon100 % 10);
}

// One keyboard key on the displayed entry d. Returns the file key pressed
// (KEY_OPEN, KEY_SAVE) or 0.
char keyboard_key(char key, int d) {
  const int kind = nav.fms_type[d];
  if (kind == 0) return key == KEY_OPEN || key == KEY_SAVE ? key : 0;
  const bool digit  = key >= '0' && key <= '9';
  const bool letter = key >= 'A' && key <= 'Z';
  // Cursor limit: four characters, five for a fix or the altitude, fourteen
  // for a latitude/longitude identifier.
  int m = 3;
  if (kind == FMS_TYPE_FIX || s_entry_alt) m = 4;
  if (kind == FMS_TYPE_LATLON && !s_entry_alt) m = 13;
  // The character. The altitude holds five characters: a cursor left
  // further on by the sign key or a longer identifier comes back first.
  if (s_entry_alt) {
    while (s_entry_chr > m) s_entry_chr -= m + 1;
    if (digit) nav.fms_altstr[d][s_entry_chr] = key;
  } else if (digit || letter) {
    nav.fms_idstr[d][s_entry_chr] = key;
  } else if (key == KEY_END) {
    nav.fms_idstr[d][s_entry_chr] = 0;
  }
  // The cursor.
  if (key == KEY_BACK) {
    s_entry_chr = intlim(s_entry_chr - 1, 0, m);
  } else {
    ++s_entry_chr;
    while (s_entry_chr > m) s_entry_chr -= m + 1;
    while (s_entry_chr < 0) s_entry_chr += m + 1;
    if (kind == FMS_TYPE_LATLON && !s_entry_alt && is_latlon_separator(s_entry_chr)) ++s_entry_chr;
  }
  return key == KEY_OPEN || key == KEY_SAVE ? key : 0;
}

// Digits of |value| x 10^decimals, rounded, into 'out' with leading zeros:
// 'whole' digits, then a point and the decimals when there are any.
std::string_view number_text(char* out, float value, int whole, int decimals) {
  int       n = intround(std::fabs(value) * (decimals ? 10.0f : 1.0f));
  const int total = whole + decimals;
  int       len   = total + (decimals ? 1 : 0);
  int       k     = len - 1;
  for (int dgt = 0; dgt < total; ++dgt) {
    if (decimals && dgt == decimals) out[k--] = '.';
    out[k--] = int_to_chr(n % 10);
    n /= 10;
  }
  return std::string_view(out, (size_t)len);
}

// The line under the identifier: what the entry is, at most 19 characters.
std::string_view name_line(int d) {
  const int  kind = nav.fms_type[d];
  const int  idx  = nav.fms_index[d];
  std::string_view name;
  if (kind == FMS_TYPE_LATLON) {
    name = "\t   ---lat ----lon";
  } else if (kind == FMS_TYPE_FIX) {
    name = std::string_view(nav.fms_idstr[d], strnlen(nav.fms_idstr[d], FMS_IDSTR_CHARS));
  } else if (kind == FMS_TYPE_AIRPORT) {
    if (idx >= 0 && (size_t)idx < vec_apt.size()) name = vec_apt[(size_t)idx].apt_name;
  } else if (idx >= 0 && (size_t)idx < vec_nav.size()) {
    const char* n = vec_nav[(size_t)idx].nav_name;
    name          = std::string_view(n, strnlen(n, sizeof vec_nav[0].nav_name));
  }
  return name.substr(0, 19);
}

void draw_page(const FmsLayout& g, int d) {
  const float cw = tex_dx_vis[3] / (float)TXT_DIM;  // one glyph cell
  const float x0 = -60.0f;
  char        num[16];
  TEXT_plot_string(x0, g.T + 65.0f, "Plan Segment", 0, 2);
  TEXT_plot_string(x0 + 13.0f * cw, g.T + 65.0f, number_text(num, (float)((d + 1) % 100), 2, 0), 0, 2);
  if (s_entry_alt)
    TEXT_plot_string(x0 + (float)(s_entry_chr + 7) * cw, g.T + 33.0f, "_", 0, 2);
  else
    TEXT_plot_string(x0 + (float)(s_entry_chr + 4) * cw, g.T + 53.0f, "_", 0, 2);
  const int   kind  = nav.fms_type[d];
  const char* label = kind == FMS_TYPE_AIRPORT ? "APT"
                      : kind == FMS_TYPE_VOR   ? "VOR"
                      : kind == FMS_TYPE_NDB   ? "NDB"
                      : kind == FMS_TYPE_FIX   ? "FIX"
                      : kind == FMS_TYPE_LATLON ? "L-L"
                                               : nullptr;
  if (label) TEXT_plot_string(x0, g.T + 55.0f, label, 0, 2);
  const std::string_view id(nav.fms_idstr[d], strnlen(nav.fms_idstr[d], FMS_IDSTR_CHARS));
  if (id.empty()) return;
  TEXT_plot_string(x0 + 4.0f * cw, g.T + 55.0f, id, 0, 2);
  TEXT_plot_string(x0, g.T + 45.0f, name_line(d), 0, 2);
  TEXT_plot_string(x0, g.T + 35.0f, "fly at", 0, 2);
  TEXT_plot_string(x0 + 7.0f * cw, g.T + 35.0f,
                   std::string_view(nav.fms_altstr[d], strnlen(nav.fms_altstr[d], FMS_ALTSTR_CHARS)), 0, 2);
  TEXT_plot_string(x0 + 13.0f * cw, g.T + 35.0f, "ft", 0, 2);
  TEXT_plot_string(x0, g.T + 25.0f, "dis", 0, 2);
  TEXT_plot_string(x0 + 4.0f * cw, g.T + 25.0f, number_text(num, s_dis_to_go_nm, 5, 1), 0, 2);
  TEXT_plot_string(x0 + 12.0f * cw, g.T + 25.0f, "nm ete", 0, 2);
  TEXT_plot_string(x0 + 19.0f * cw, g.T + 25.0f, number_text(num, (float)s_ete_hrs, 2, 0), 0, 2);
  TEXT_plot_string(x0 + 21.0f * cw, g.T + 25.0f, ":", 0, 2);
  TEXT_plot_string(x0 + 22.0f * cw, g.T + 25.0f, number_text(num, (float)s_ete_min, 2, 0), 0, 2);
}

void panel_unit() {
  // 1. The layout of this size.
  const FmsLayout& g = ins_type == 208 ? LAYOUT_208 : LAYOUT_207;
  int              mark = -1;  // the entry to repair after the keys
  // The displayed entry as an index (a plug-in may leave any value).
  auto shown = [] { return fms_entry(nav.fms_disp_index); };

  // 2. Line keys: the top two type the identifier, the third the altitude.
  const float line_y[3] = {g.L + 61.0f, g.L + 51.0f, g.L + 41.0f};
  for (int r = 0; r < 3; ++r) {
    const int left  = but_mouse_region(-81.0f, line_y[r] - 5.0f, -71.0f, line_y[r] + 5.0f, 0);
    const int right = but_mouse_region(71.0f, line_y[r] - 5.0f, 81.0f, line_y[r] + 5.0f, 0);
    if (left || right) s_entry_chr = 0, s_entry_alt = r == 2 ? 1 : 0;
  }

  // Command keys.
  if (key_box(COMMAND_X[0], g.Yc, g.Hc)) {
    new_plan_here();
    s_entry_chr = s_entry_alt = 0;
    mark                      = 0;
  }
  if (key_box(COMMAND_X[1], g.Yc, g.Hc)) {
    mark               = shown();
    nav.fms_disp_index = step_entry(nav.fms_disp_index, -1);
    s_entry_chr = s_entry_alt = 0;
  }
  if (key_box(COMMAND_X[2], g.Yc, g.Hc)) {
    mark               = shown();
    nav.fms_disp_index = step_entry(nav.fms_disp_index, 1);
    s_entry_chr = s_entry_alt = 0;
  }
  if (key_box(COMMAND_X[3], g.Yc, g.Hc)) {
    clear_an_entry(shown());
    s_entry_chr = s_entry_alt = 0;
  }
  if (key_box(COMMAND_X[4], g.Yc, g.Hc)) {
    const int d        = shown();
    nav.fms_next_index = d;
    nav.gps_type       = nav.fms_type[d];
    nav.gps_use_index  = nav.fms_index[d];
  }

  // Kind keys: a fresh entry of that kind.
  for (int k = 0; k < 5; ++k)
    if (key_box(COMMAND_X[k], g.Yt, g.Hc)) {
      const int d = shown();
      clear_an_entry(d);
      nav.fms_type[d] = KIND_OF_KEY[k];
      mark            = d;
    }

  // The sign key flips the sign at the cursor (it marks nothing).
  if (key_box(g.Xk + 64.0f, g.Pk - 22.0f + g.Yk, g.Hk)) {
    char& c = nav.fms_idstr[shown()][s_entry_chr];
    c       = c == '-' ? '+' : '-';
    ++s_entry_chr;
    while (s_entry_chr > 13) s_entry_chr -= 14;
    if (is_latlon_separator(s_entry_chr)) ++s_entry_chr;
  }

  // The keyboard, column by column, top row first.
  for (int col = 0; col < 8; ++col)
    for (int row = 0; row < 5; ++row) {
      if (!key_box(g.Xk + 17.0f * (float)col - 55.0f, g.Yk - 26.0f - g.Pk * (float)row, g.Hk)) continue;
      const int  d    = shown();
      mark            = d;
      const char file = keyboard_key(KEYBOARD[row][col], d);
      if (!file) continue;
      std::string name = "Unitled.FMS", path = "Unitled.FMS";
      if (file == KEY_OPEN) {
        mark = fms_entry(nav.fms_next_index) - 1;
        if (dialog_opensave(998, FTYPE_FMS, &name, &path)) IO_fms(path, 6);
      } else if (dialog_opensave(999, FTYPE_FMS, &name, &path)) {
        IO_fms(path, 7);
      }
    }

  // 3. The marked entry's position follows its new text.
  if (mark >= 0) {
    const int kind = nav.fms_type[mark];
    if (kind == FMS_TYPE_LATLON && !s_entry_alt)
      normalize_latlon_entry(mark);
    else if (kind != 0)
      resolve_entry_position(mark);
  }

  // 4.
  draw_page(g, shown());
}

}  // namespace

void update_FMS(int panel) {
  if (!ins_avio) return;
  if (panel) {
    panel_unit();
    return;
  }
  // Once a second, with a plan of at least two entries.
  if (nav.fms_type[0] != 0 && nav.fms_type[1] != 0 && mnw.puff1) flight_plan_pass();
}
