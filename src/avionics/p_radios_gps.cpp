// p_radios_gps.cpp -- the simple GPS receiver of types 204 to 206: one
// destination (an airport, VOR, NDB or fix of the navigation database)
// picked by stepping through its list or by entering its identifier, and a
// face showing its identifier, name, bearing, distance, time to go, the
// ground speed and the course deviation.
// Runs: main thread, once per frame and slot from the panel pass (0), and
// from the key commands (a command code).
// Reads: the instrument context, mnw (mouse, pulse, frame period), vec_apt,
// vec_nav, vec_fix, flt[0] (position, ground speed, GPS failure), the GPS
// slot of nav (bearing, distance, deviation) that the world step computes.
// Writes: nav.gps_type, gps_use_index, the per-kind indices, nav_id[4],
// mnw.cursor_type, OpenGL state.

#include "avionics/p_radios.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "nav/io_apt_nav.h"
#include "panel/p_inline.h"

namespace {

// What the select controls change: 0 the list entry, 1 to 5 a character of
// the identifier. One for the whole program, never saved.
int s_scroll_mode = 0;

constexpr int FAIL_GPS = 21;  // failure id of the GPS

// One face: its text origin and the centres of its eight controls.
struct GpsFace {
  float x0, y0;
  float apt[2], vor[2], ndb[2], fix[2];
  float mode_left[2], mode_right[2], select_up[2], select_down[2];
};
// Type 204's display runs from x -63 to the lamp column at 57 (its mode
// buttons' housing from 46, above the text): the text block, from x0 - 65
// to x0 + 50, starts 2 inside its left edge.
constexpr GpsFace FACE_204 = {4, -4, {64, 12}, {64, -3}, {64, -18}, {64, -33}, {53, 30}, {73, 30}, {63, 40}, {63, 20}};
constexpr GpsFace FACE_205 = {12, -6, {-65, 25}, {-65, 10}, {-65, -5}, {-65, -20}, {15, -45}, {35, -45}, {-25, -45}, {-5, -45}};
constexpr GpsFace FACE_206 = {8, -4, {-50, -16}, {-25, -16}, {-50, -33}, {-25, -33}, {0, -16}, {50, -16}, {25, -16}, {25, -33}};

const GpsFace& face_of(int type) { return type == 205 ? FACE_205 : type == 206 ? FACE_206 : FACE_204; }

// The 16 x 16 box of a control answers a click.
int control_clicked(const float at[2]) {
  return but_mouse_region(at[0] - 8.0f, at[1] - 8.0f, at[0] + 8.0f, at[1] + 8.0f, 0);
}
// ... or, for the repeating ones, every frame once the hold is long enough.
int control_repeats(const float at[2]) {
  if (control_clicked(at)) return 1;
  return mnw.delay_dragging && mnw.now_dragging && in_ins_box(at[0] - 8.0f, at[1] - 8.0f, at[0] + 8.0f, at[1] + 8.0f);
}

// The length of the list of a kind, and whether an index lies in it.
size_t list_size(int kind) {
  return kind == GPS_KIND_APT ? vec_apt.size() : kind == GPS_KIND_FIX ? vec_fix.size() : vec_nav.size();
}
bool in_list(int kind, int index) { return index >= 0 && (size_t)index < list_size(kind); }

// The identifier of list entry 'index' of 'kind' (in range).
const char* list_id(int kind, int index) {
  return kind == GPS_KIND_APT ? vec_apt[(size_t)index].apt_id
         : kind == GPS_KIND_FIX ? vec_fix[(size_t)index].fix_name
                            : vec_nav[(size_t)index].nav_id;
}

// The per-kind memory of the last index, null for other kinds.
int32_t* saved_index(int kind) {
  switch (kind) {
    case GPS_KIND_APT: return &nav.gps_apt_index;
    case GPS_KIND_VOR: return &nav.gps_vor_index;
    case GPS_KIND_NDB: return &nav.gps_ndb_index;
    case GPS_KIND_FIX: return &nav.gps_fix_index;
    default: return nullptr;
  }
}

// v brought into 0 .. size - 1 by whole multiples of size (64-bit: any int
// plus any step).
int32_t wrap_index(int64_t v, int64_t size) {
  int64_t r = v % size;
  if (r < 0) r += size;
  return (int32_t)r;
}

// Digits of the rounded |value| with leading zeros; 'decimals' 0 or 1.
std::string_view digits(char* out, float value, int whole, int decimals) {
  int       n   = intround(value * (decimals ? 10.0f : 1.0f));
  const int len = whole + decimals + (decimals ? 1 : 0);
  int       k   = len - 1;
  for (int d = 0; d < whole + decimals; ++d) {
    if (decimals && d == decimals) out[k--] = '.';
    out[k--] = int_to_chr(n % 10);
    n /= 10;
  }
  return std::string_view(out, (size_t)len);
}

// x held to lo .. hi, NaN to lo.
float held(float x, float lo, float hi) { return x >= lo ? (x <= hi ? x : hi) : lo; }

void draw_face(const GpsFace& f, int type) {
  const float w    = tex_dx_vis[3] / (float)TXT_DIM;  // one glyph cell
  const int   kind = nav.gps_type;
  // Kind lamps.
  if (type == 206) {
    const int frame = kind == GPS_KIND_APT   ? 0
                      : kind == GPS_KIND_VOR ? 1
                      : kind == GPS_KIND_NDB ? 2
                      : kind == GPS_KIND_FIX ? 3
                                             : -1;
    if (frame >= 0) plot_ins_overlay(f.x0 - 54.0f, f.y0 + 33.0f, 0.0f, frame, 4.0f, 1, 0, 0);
  } else {
    plot_ins_overlay(f.apt[0], f.apt[1], 0.0f, kind == GPS_KIND_APT, 2.0f, 1, 0, 0);
    plot_ins_overlay(f.vor[0], f.vor[1], 0.0f, kind == GPS_KIND_VOR, 2.0f, 1, 0, 0);
    plot_ins_overlay(f.ndb[0], f.ndb[1], 0.0f, kind == GPS_KIND_NDB, 2.0f, 1, 0, 0);
    plot_ins_overlay(f.fix[0], f.fix[1], 0.0f, kind == GPS_KIND_FIX, 2.0f, 1, 0, 0);
  }
  // Name and identifier.
  const int idx = nav.gps_use_index;
  if (kind != GPS_KIND_FIX && in_list(kind, idx)) {
    std::string_view name;
    if (kind == GPS_KIND_APT)
      name = vec_apt[(size_t)idx].apt_name;
    else
      name = std::string_view(vec_nav[(size_t)idx].nav_name,
                              strnlen(vec_nav[(size_t)idx].nav_name, sizeof vec_nav[0].nav_name));
    TEXT_plot_string(f.x0 - 65.0f, f.y0 + 18.0f, name.substr(0, 19), 0, 2);
  }
  const char* id = nav.nav_id[NAV_GPS];
  TEXT_plot_string(f.x0 - 65.0f, f.y0 + 9.0f, std::string_view(id, strnlen(id, NAV_ID_CHARS)), 0, 2);
  if (s_scroll_mode == 0)
    TEXT_plot_string(f.x0 - 65.0f, f.y0 + 16.0f, "_", 0, 2);
  else
    TEXT_plot_string(f.x0 - 65.0f + (float)(s_scroll_mode - 1) * w, f.y0 + 7.0f, "_", 0, 2);
  // Bearing, distance, ground speed and time.
  char        num[16];
  const float brg = fltwrap(nav.act_crs_mag[NAV_GPS], 0.0f, 360.0f);
  TEXT_plot_string(f.x0 - 35.0f, f.y0 + 9.0f, digits(num, held(brg, 0.0f, 360.0f), 3, 0), 0, 2);
  TEXT_plot_string(f.x0 - 35.0f + 4.0f * w, f.y0 + 9.0f, "mag", 0, 2);
  const float dist_nm = nav.dme_dist_nm[NAV_GPS];
  TEXT_plot_string(f.x0 + 5.0f, f.y0 + 9.0f, digits(num, held(dist_nm, 0.0f, 9999.0f), 4, 1), 0, 2);
  TEXT_plot_string(f.x0 + 5.0f + 7.0f * w, f.y0 + 9.0f, "nm", 0, 2);
  const float gs_kts = flt[0].V_msc * con.msctokts;
  TEXT_plot_string(f.x0 - 40.0f, f.y0, digits(num, held(gs_kts, 0.0f, 9999.0f), 4, 0), 0, 2);
  TEXT_plot_string(f.x0 - 40.0f + 5.0f * w, f.y0, "kt", 0, 2);
  const float min = dist_nm / (gs_kts > 1.0f ? gs_kts : 1.0f) * 60.0f;
  TEXT_plot_string(f.x0 + 10.0f, f.y0, digits(num, held(min, 0.0f, 999.0f), 3, 0), 0, 2);
  TEXT_plot_string(f.x0 + 10.0f + 4.0f * w, f.y0, "min", 0, 2);
  // Course deviation: the outer marks at 5 dots.
  if (type != 206) {
    TEXT_plot_string(f.x0 - 25.0f, f.y0 - 9.0f, "|", 0, 2);
    TEXT_plot_string(f.x0, f.y0 - 9.0f, "|", 0, 2);
    TEXT_plot_string(f.x0 + 25.0f, f.y0 - 9.0f, "|", 0, 2);
    const float dots = nav.hdef_dots[NAV_GPS][ins_copi01 ? 1 : 0];
    TEXT_plot_string(f.x0 + held(5.0f * dots, -25.0f, 25.0f), f.y0 - 9.0f, "o", 0, 2);
  }
}

}  // namespace

int  GPS_scroll_mode() { return s_scroll_mode; }
void GPS_reset_unit_state() { s_scroll_mode = 0; }

void update_GPS(int input) {
  // 1. Power, switch and failure.
  if (!ins_avio || !nav.nav_power[NAV_GPS] || FAIL_is_failed(flt[0], FAIL_GPS)) return;
  const int      type = ins_type;
  const GpsFace& f    = face_of(type);

  // 2, 3. Requests from the controls (panel) or the command.
  const bool panel = input == 0;
  bool       apt = input == 10, vor = input == 11, ndb = input == 12, fix = input == 13;
  bool       left = input == -2, right = input == 2, up = input == 1, down = input == -1;
  if (panel) {
    apt |= control_clicked(f.apt) != 0;
    vor |= control_clicked(f.vor) != 0;
    ndb |= control_clicked(f.ndb) != 0;
    fix |= control_clicked(f.fix) != 0;
    left |= control_repeats(f.mode_left) != 0;
    right |= control_repeats(f.mode_right) != 0;
    up |= control_repeats(f.select_up) != 0;
    down |= control_repeats(f.select_down) != 0;
  }
  if (input == 3) {  // the kind cycle: airport, fix, NDB, VOR, airport
    fix |= nav.gps_type == GPS_KIND_APT;
    ndb |= nav.gps_type == GPS_KIND_FIX;
    vor |= nav.gps_type == GPS_KIND_NDB;
    apt |= nav.gps_type == GPS_KIND_VOR;
  }

  // 4. Kind buttons restore their kind's last index and identifier.
  const bool want[4] = {apt, vor, ndb, fix};
  const int  kinds[4] = {GPS_KIND_APT, GPS_KIND_VOR, GPS_KIND_NDB, GPS_KIND_FIX};
  for (int k = 0; k < 4; ++k) {
    if (!want[k]) continue;
    nav.gps_type      = kinds[k];
    nav.gps_use_index = *saved_index(kinds[k]);
    if (in_list(kinds[k], nav.gps_use_index)) C_to_C(list_id(kinds[k], nav.gps_use_index), nav.nav_id[NAV_GPS]);
  }

  // 5. Mode: 1 to 5 for a fix (a list has no use there), 0 to 4 otherwise.
  if (left || right) {
    s_scroll_mode += (right ? 1 : 0) - (left ? 1 : 0);
    const int lo = nav.gps_type == GPS_KIND_FIX ? 1 : 0;
    while (s_scroll_mode < lo) s_scroll_mode += 5;
    while (s_scroll_mode > lo + 4) s_scroll_mode -= 5;
  }

  // 6. The step: one, or about 200 a second while held.
  int n = 1;
  if (mnw.delay_dragging) n = intlim(inttrunc(mnw.prd_FM * 200.0f), 1, 200);
  const int step = (down ? n : 0) - (up ? n : 0);

  // 7.
  if (step != 0) {
    const int kind = nav.gps_type;
    if (s_scroll_mode == 0) {
      if (kind == GPS_KIND_APT || kind == GPS_KIND_FIX) {
        const int64_t size = (int64_t)list_size(kind);
        const int64_t sum  = (int64_t)nav.gps_use_index + step;
        if (size > 0)
          nav.gps_use_index = wrap_index(sum, size);
        else
          nav.gps_use_index = (int32_t)(sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : sum);
      } else {
        // List stepping of navaids lands on the first of the kind.
        size_t i = 0;
        while (i < vec_nav.size() && vec_nav[i].type != kind) ++i;
        nav.gps_use_index = (int32_t)i;
      }
    } else {
      // Character m of the identifier (counted from 1), as an entry code.
      char& c = nav.nav_id[NAV_GPS][s_scroll_mode - 1];
      c       = step_id_char(c, step);
    }
  }

  // 8.
  if (!panel) return;

  // 9. The identifier follows the list entry, or a typed one is looked up
  // once a second.
  if (s_scroll_mode == 0) {
    if (in_list(nav.gps_type, nav.gps_use_index))
      C_to_C(list_id(nav.gps_type, nav.gps_use_index), nav.nav_id[NAV_GPS]);
  } else if (mnw.puff1) {
    get_index_from_id(nav.nav_id[NAV_GPS], nav.gps_type, &nav.gps_use_index, (float)flt[0].dob_lat,
                      (float)flt[0].dob_lon);
  }

  // 10.
  if (int32_t* saved = saved_index(nav.gps_type)) *saved = nav.gps_use_index;

  // 11.
  draw_face(f, type);
}
