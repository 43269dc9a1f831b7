// OLD_gps.cpp -- the older panel generation's simple GPS receiver (types 204 GA, 205 BC, 206 HM):
// four kind buttons, two cursor arrows and two step arrows pick one destination of the
// navigation database by browsing its list or by typing its identifier; the head shows the lit
// kind label, the name and identifier, course, distance, ground speed, time to go and (GA, BC) a
// deviation bar.
// Runs: main thread, inside the legacy panel pass, once per frame and slot.
// Reads: the instrument context, mnw (mouse, pulse, frame period), flt[0] (position, speed), the
// GPS slot of nav that the world step fills, vec_apt, vec_nav, vec_fix.
// Writes: nav.gps_type, gps_use_index, the per-kind indexes, nav_id[4], mnw.cursor_type.

#include "OLD_gps_fms.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "OLD_hitbox.h"
#include "OLD_prims.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"

namespace {

// The step arrows' target: 0 browse, 1 to 5 the identifier character (counted from 1). One for
// every head of the panel, never saved.
int old_gps_scroll_mode = 0;

constexpr int OLD_GPS_ID_CHARS  = 5;    // characters the edit mode reaches
constexpr int OLD_GPS_NAME_SHOW = 19;   // characters of a name the head has room for
constexpr int OLD_GPS_MAX_STEP  = 200;  // entries one frame steps at most
constexpr float OLD_GPS_STEP_RATE = 200.0f;  // entries a second while an arrow is held

// Colours of the head: the self-lit texts and the read-outs.
constexpr int OLD_GPS_TEXT_COL    = 44;
constexpr int OLD_GPS_READOUT_COL = 56;

// One face: the centres of its controls (scaled with the slot), its text origin (not scaled) and
// its font. Centres from the catalogue images' button positions.
struct OldGpsFace {
  float kind[4][2];  // airport, VOR, NDB, fix
  float left[2], right[2], plus[2], minus[2];
  float x0, y0;
  int   font;
  bool  bar;         // the deviation bar (GA, BC)
  bool  label_fixed; // the kind label at (-40, 28) unscaled (HM), else on its button
};
constexpr OldGpsFace OLD_GPS_GA = {{{64, 11}, {64, -4}, {64, -19}, {64, -34}},
                                   {53, 30}, {73, 30}, {63, 20}, {63, 40}, -7, -4, 111, true, false};
constexpr OldGpsFace OLD_GPS_BC = {{{-64, 25}, {-64, 10}, {-64, -5}, {-64, -20}},
                                   {15, -45}, {35, -45}, {-5, -45}, {-25, -45}, 17, -6, 111, true, false};
constexpr OldGpsFace OLD_GPS_HM = {{{-50, -16}, {-25, -16}, {-50, -33}, {-25, -33}},
                                   {0, -16}, {50, -16}, {25, -33}, {25, -16}, 10, -3, 114, false, true};
constexpr float OLD_GPS_KIND_HALF  = 8.0f;
constexpr float OLD_GPS_ARROW_HALF = 6.0f;
constexpr int   OLD_GPS_KINDS[4]   = {GPS_KIND_APT, GPS_KIND_VOR, GPS_KIND_NDB, GPS_KIND_FIX};

const OldGpsFace& old_gps_face(int type) {
  return type == 205 ? OLD_GPS_BC : type == 206 ? OLD_GPS_HM : OLD_GPS_GA;
}

int old_gps_region(const float c[2], float half, int drag) {
  return OLD_but_mouse_region(c[0] - half, c[1] - half, c[0] + half, c[1] + half, drag);
}

// The list a kind indexes: its length, and whether an index names one of its records.
size_t old_gps_list_size(int kind) {
  switch (kind) {
    case GPS_KIND_APT: return vec_apt.size();
    case GPS_KIND_FIX: return vec_fix.size();
    case GPS_KIND_NDB:
    case GPS_KIND_VOR: return vec_nav.size();
    default: return 0;
  }
}
bool old_gps_names_entry(int kind, int32_t index) {
  return index >= 0 && (size_t)index < old_gps_list_size(kind);
}
// The identifier of record 'index' of the kind's list (in range).
const char* old_gps_list_id(int kind, int32_t index) {
  const size_t i = (size_t)index;
  return kind == GPS_KIND_APT ? vec_apt[i].apt_id : kind == GPS_KIND_FIX ? vec_fix[i].fix_name : vec_nav[i].nav_id;
}

int32_t* old_gps_saved_index(int kind) {
  switch (kind) {
    case GPS_KIND_APT: return &nav.gps_apt_index;
    case GPS_KIND_VOR: return &nav.gps_vor_index;
    case GPS_KIND_NDB: return &nav.gps_ndb_index;
    case GPS_KIND_FIX: return &nav.gps_fix_index;
    default: return nullptr;
  }
}

// The identifier into the GPS slot's text; an empty one empties it.
void old_gps_take_id(int kind, int32_t index) {
  TEXT_copy(nav.nav_id[NAV_GPS], old_gps_list_id(kind, index));
}

// Browse step of an airport or a fix: one modulo by the list's length in 64 bits (a plug-in may
// have left any int); an empty list moves the index by the step, held to the int range.
int32_t old_gps_wrap_step(int32_t index, int step, size_t size) {
  const int64_t sum = (int64_t)index + step;
  if (size == 0) return (int32_t)(sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : sum);
  int64_t r = sum % (int64_t)size;
  if (r < 0) r += (int64_t)size;
  return (int32_t)r;
}

// Browse step of a VOR or an NDB: vec_nav holds every navaid type mixed, so the index moves |step|
// records of the kind, wrapping round the list; with none of the kind the index stays. At most
// two walks over the list whatever the step.
int32_t old_gps_nav_step(int32_t index, int step, int kind) {
  const size_t n = vec_nav.size();
  size_t count   = 0;
  for (size_t i = 0; i < n; ++i) count += vec_nav[i].type == kind;
  if (count == 0 || step == 0) return index;
  size_t left = (size_t)(step < 0 ? -(int64_t)step : step) % count;
  if (left == 0) left = count;  // a whole turn ends where it started (on a record of the kind)
  // From an index outside the list, the walk enters it at the end it moves from.
  int64_t i = index < 0 || (size_t)index >= n ? (step > 0 ? -1 : (int64_t)n) : index;
  const int dir = step > 0 ? 1 : -1;
  while (left > 0) {
    i += dir;
    if (i < 0) i = (int64_t)n - 1;
    if (i >= (int64_t)n) i = 0;
    if (vec_nav[(size_t)i].type == kind) --left;
  }
  return (int32_t)i;
}

// x held to lo .. hi; not a number gives 0 (inside every range drawn here).
float old_gps_held(float x, float lo, float hi) {
  if (!(x == x)) return 0.0f;
  return x < lo ? lo : x > hi ? hi : x;
}

// A course into 0 .. 360 as adding or subtracting whole turns would bring it, 360 staying 360: one
// modulo, so a huge or infinite value costs no loop; not finite gives 0.
float old_gps_course(float c) {
  if (!std::isfinite(c)) return 0.0f;
  if (c > 360.0f) {
    const float r = std::fmod(c, 360.0f);
    return r == 0.0f ? 360.0f : r;
  }
  if (c < 0.0f) {
    const float r = std::fmod(c, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
  }
  return c;
}

void old_gps_draw(const OldGpsFace& f) {
  const float s    = ins_size;
  const int   kind = nav.gps_type;
  const float x0 = f.x0, y0 = f.y0;

  // 8. The lit kind label.
  for (int k = 0; k < 4; ++k) {
    if (OLD_GPS_KINDS[k] != kind) continue;
    if (f.label_fixed) OLD_plot_INS_handle(-40.0f, 28.0f, k);
    else OLD_plot_INS_handle(f.kind[k][0] * s, f.kind[k][1] * s, k);
  }

  // 9. Name line.
  char name[C_S_CHARS];
  name[0] = 0;
  if (kind == GPS_KIND_LATLON) {
    TEXT_copy(name, "User-Defined Fix");
  } else if (old_gps_names_entry(kind, nav.gps_use_index) && kind != GPS_KIND_FIX) {
    const size_t i = (size_t)nav.gps_use_index;
    TEXT_copy(name, kind == GPS_KIND_APT ? vec_apt[i].apt_name.c_str() : vec_nav[i].nav_name);
    name[OLD_GPS_NAME_SHOW] = 0;
  }
  OLD_OGL_string(OLD_GPS_TEXT_COL, x0 - 66.0f, y0 + 20.0f, name, 9999.0f, f.font);

  // 10. Identifier line.
  OLD_OGL_string(OLD_GPS_TEXT_COL, x0 - 66.0f, y0 + 10.0f, nav.nav_id[NAV_GPS], 9999.0f, f.font);

  // 11. Mode mark: at the name line in browse mode, under the character being typed in edit mode.
  const int m = old_gps_scroll_mode;
  if (m == 0) OLD_OGL_string(OLD_GPS_TEXT_COL, x0 - 65.0f, y0 + 18.0f, "_", 9999.0f, f.font);
  else OLD_OGL_string(OLD_GPS_TEXT_COL, x0 - 65.0f + 6.0f * (m - 1), y0 + 8.0f, "_", 9999.0f, f.font);

  // 12. Read-outs.
  const int   side    = ins_copi01 ? 1 : 0;
  const float dist_nm = old_gps_held(nav.dme_dist_nm[NAV_GPS], 0.0f, 9999.0f);
  const float gs_kts  = old_gps_held(flt[0].V_msc * con.msctokts, 0.0f, 9999.0f);
  // Below one knot the time is reckoned at one knot.
  const float ete_min = old_gps_held(dist_nm / (gs_kts > 1.0f ? gs_kts : 1.0f) * 60.0f, 0.0f, 999.0f);
  OLD_OGL_number(OLD_GPS_READOUT_COL, x0 - 36.0f, y0 + 10.0f, old_gps_course(nav.sel_crs_mag[NAV_GPS][side]), 3, 0,
                 0, f.font);
  OLD_OGL_string(OLD_GPS_READOUT_COL, x0 - 18.0f, y0 + 10.0f, "mag", 9999.0f, f.font);
  OLD_OGL_number(OLD_GPS_READOUT_COL, x0 + 6.0f, y0 + 10.0f, dist_nm, 5, 1, 0, f.font);
  OLD_OGL_string(OLD_GPS_READOUT_COL, x0 + 36.0f, y0 + 10.0f, "nm", 9999.0f, f.font);
  OLD_OGL_number(OLD_GPS_READOUT_COL, x0 - 66.0f, y0, gs_kts, 4, 0, 0, f.font);
  OLD_OGL_string(OLD_GPS_READOUT_COL, x0 - 42.0f, y0, "kt", 9999.0f, f.font);
  OLD_OGL_number(OLD_GPS_READOUT_COL, x0 + 6.0f, y0, ete_min, 3, 0, 0, f.font);
  OLD_OGL_string(OLD_GPS_READOUT_COL, x0 + 24.0f, y0, "min", 9999.0f, f.font);

  // 13. Deviation bar: 10 px a dot, full scale 2.5 dots.
  if (f.bar) {
    const float d = old_gps_held(10.0f * nav.hdef_dots[NAV_GPS][side], -25.0f, 25.0f);
    OLD_OGL_string(OLD_GPS_TEXT_COL, x0 - 25.0f, y0 - 10.0f, "|", 9999.0f, f.font);
    OLD_OGL_string(OLD_GPS_TEXT_COL, x0, y0 - 10.0f, "|", 9999.0f, f.font);
    OLD_OGL_string(OLD_GPS_TEXT_COL, x0 + 25.0f, y0 - 10.0f, "|", 9999.0f, f.font);
    OLD_OGL_string(OLD_GPS_TEXT_COL, x0 + d, y0 - 10.0f, "o", 9999.0f, f.font);
  }
}

}  // namespace

int  OLD_GPS_scroll_mode() { return old_gps_scroll_mode; }
void OLD_GPS_reset() { old_gps_scroll_mode = 0; }

void OLD_update_GPS(int) {
  // 1. Power.
  if (!ins_avio) return;
  const OldGpsFace& f = old_gps_face(ins_type);
  // A plug-in may leave the identifier unterminated: it is a text of at most 499 characters.
  nav.nav_id[NAV_GPS][NAV_ID_CHARS - 1] = 0;

  // 2. Every box is tested (and outlined) before any acts; the arrows repeat once held.
  int kind_hit[4];
  for (int k = 0; k < 4; ++k) kind_hit[k] = old_gps_region(f.kind[k], OLD_GPS_KIND_HALF, 0);
  const int hold  = mnw.delay_dragging;
  const int left  = old_gps_region(f.left, OLD_GPS_ARROW_HALF, hold);
  const int right = old_gps_region(f.right, OLD_GPS_ARROW_HALF, hold);
  const int plus  = old_gps_region(f.plus, OLD_GPS_ARROW_HALF, hold);
  const int minus = old_gps_region(f.minus, OLD_GPS_ARROW_HALF, hold);

  // 3. Kind buttons: back to the index last used for that kind.
  for (int k = 0; k < 4; ++k) {
    if (!kind_hit[k]) continue;
    const int kind    = OLD_GPS_KINDS[k];
    nav.gps_type      = kind;
    nav.gps_use_index = *old_gps_saved_index(kind);
    if (old_gps_names_entry(kind, nav.gps_use_index)) old_gps_take_id(kind, nav.gps_use_index);
  }

  // 4. Cursor arrows: 1 to 5 for a fix (its list is too long to browse), 0 to 4 otherwise.
  if (left || right) {
    int       m  = old_gps_scroll_mode + right - left;
    const int lo = nav.gps_type == GPS_KIND_FIX ? 1 : 0;
    while (m < lo) m += 5;
    while (m > lo + 4) m -= 5;
    old_gps_scroll_mode = m;
  }

  // 5. One step a click, about 200 a second once held.
  int n = 1;
  if (hold) {
    const float r = OLD_GPS_STEP_RATE * mnw.prd_FM;
    n             = r >= 1.0f ? (r < (float)OLD_GPS_MAX_STEP ? (int)r : OLD_GPS_MAX_STEP) : 1;
  }
  const int step = (plus ? n : 0) - (minus ? n : 0);

  // 6. The step.
  const int kind = nav.gps_type;
  if (step != 0) {
    if (old_gps_scroll_mode == 0) {
      if (kind == GPS_KIND_APT || kind == GPS_KIND_FIX)
        nav.gps_use_index = old_gps_wrap_step(nav.gps_use_index, step, old_gps_list_size(kind));
      else if (kind == GPS_KIND_VOR || kind == GPS_KIND_NDB)
        nav.gps_use_index = old_gps_nav_step(nav.gps_use_index, step, kind);
    } else {
      char& c = nav.nav_id[NAV_GPS][old_gps_scroll_mode - 1];
      c       = step_id_char(c, step);
    }
  }

  // 7. The identifier follows the list in browse mode; a typed one is looked up once a second.
  if (old_gps_scroll_mode == 0) {
    if ((kind == GPS_KIND_APT || kind == GPS_KIND_FIX || kind == GPS_KIND_VOR || kind == GPS_KIND_NDB) &&
        old_gps_names_entry(kind, nav.gps_use_index))
      old_gps_take_id(kind, nav.gps_use_index);
  } else if (mnw.puff1) {
    get_index_from_id(std::string(nav.nav_id[NAV_GPS]), kind, &nav.gps_use_index, (float)flt[0].dob_lat, (float)flt[0].dob_lon);
  }
  if (int32_t* saved = old_gps_saved_index(kind)) *saved = nav.gps_use_index;

  // 8 to 13.
  old_gps_draw(f);
}
