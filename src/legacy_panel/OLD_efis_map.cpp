// OLD_efis_map.cpp -- the older panel generation's moving map: frame and transform, the
// navigation display's keys, weather, compass group, flight-plan line, the symbol batch with its
// labels, the GPS airport's runway, traffic with its alert, the heading read-out and the own
// symbol; and the map option buttons (218).
// Runs: main thread, inside the legacy panel pass (types 218 to 226) and the HITS display (227),
// once per slot and frame.
// Reads: nav, flt, env, con, stg, atc.plan_rwy_dir, clou, the local lists and the navigation
// vectors, mnw, msc.show_hotspots, the instrument context.
// Writes: nav.arg_mode, nav.map_range_sel, the six map switches, mnw.cursor_type,
// psi_rotation, lat_ref, lon_ref, the traffic-alert latch, sound slot 71, the OpenGL state
// (left as the symbol batch set it, the clip ended).
#include "OLD_efis_map.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "OLD_flight.h"
#include "OLD_prims.h"
#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/clouds.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

float psi_rotation = 0.0f, lat_ref = 0.0f, lon_ref = 0.0f;

namespace {

constexpr int   OLD_MAP_FAIL_EFIS_2 = 15;     // blanks the map screens 219 to 224
constexpr int   OLD_MAP_ALERT_SOUND = 71;     // the traffic alert's sample slot
constexpr int   OLD_MAP_FONT        = 110;
constexpr float OLD_MAP_NO_WRAP     = 9999.0f;
constexpr int   OLD_MAP_RANGE_STEPS = 7;
constexpr float OLD_MAP_APPROACH_M  = 20000.0f;  // the GPS runway's approach line, 20 km out

// Layout modes.
constexpr int OLD_LAYOUT_MAP = 6, OLD_LAYOUT_DP = 7, OLD_LAYOUT_EN = 8, OLD_LAYOUT_AR = 9;

// Palette colours of the map.
constexpr int mp_COL_WHITE = 44, mp_COL_GREEN = 45, mp_COL_HDG_LINE = 46, mp_COL_PLAN = 52, mp_COL_CAUTION = 53,
              mp_COL_KEY_ON = 57, mp_COL_KEY_OFF = 68, mp_COL_RADAR = 43, mp_COL_HOTSPOT = 53;

// The display rectangles in units of ins_size: left, bottom, width, height.
struct mp_map_type_row {
  int   type;
  float L, B, W, H;
};
constexpr mp_map_type_row mp_MAP_TYPES[] = {
    {219, -95, -75, 190, 160},  {220, -95, -80, 190, 160},  {221, -95, -95, 190, 160},
    {222, -95, -115, 190, 230}, {223, -95, -120, 190, 230}, {224, -95, -135, 190, 230},
    {225, -40, -40, 63, 80},    {226, -43, -45, 86, 89},    {227, -111, -118, 222, 256},
};
static_assert(std::size(mp_MAP_TYPES) == 9, "map types 219 to 227");

constexpr float mp_RANGE_NM[OLD_MAP_RANGE_STEPS] = {10, 20, 40, 80, 160, 320, 640};

// Layout modes 6 to 9: the reference point at f of the height, the radius g of it, the map
// turned with the heading or north up.
struct mp_layout_row {
  float f, g;
  bool  heading_up;
};
constexpr mp_layout_row mp_LAYOUTS[4] = {
    {0.15f, 0.85f, true}, {0.5f, 0.5f, true}, {0.25f, 0.75f, true}, {0.5f, 0.5f, false}};

// The navigation display's five keys: x 31 to 45, y from bot to bot + 14 (units of ins_size).
struct mp_key_row {
  float bot;
  int   mode;   // layout mode it selects, 0 for a range key
  int   range;  // range step change
};
constexpr mp_key_row mp_KEYS[5] = {
    {22, OLD_LAYOUT_DP, 0}, {7, OLD_LAYOUT_EN, 0}, {-8, OLD_LAYOUT_AR, 0}, {-25, 0, -1}, {-39, 0, +1}};
struct mp_mode_button_row {
  float       bot;
  int         mode;
  const char* label;
};
constexpr mp_mode_button_row mp_MODE_BUTTONS[3] = {
    {23, OLD_LAYOUT_DP, "DP"}, {8, OLD_LAYOUT_EN, "EN"}, {-7, OLD_LAYOUT_AR, "AR"}};

// Bearing pointers: receiver, selector (1 or 2) and value it needs, head and tail needles.
struct mp_pointer_row {
  int receiver, selector, want, head, tail;
};
constexpr mp_pointer_row mp_POINTERS[4] = {{0, 1, 2, 61, 62}, {1, 2, 2, 63, 64}, {2, 1, 0, 65, 66}, {3, 2, 0, 67, 68}};

// Symbol cells of the nearest sheet, texels: s from, s to, t from, t to.
struct mp_symbol_cell {
  float s0, s1, t0, t1;
};
constexpr mp_symbol_cell mp_SYM_NDB{56, 70, 231, 245}, mp_SYM_VOR{41, 55, 215, 229}, mp_SYM_FIX{41, 55, 231, 245},
    mp_SYM_APT{56, 70, 215, 229};
constexpr float mp_SYM_HALF = 7.0f;  // the cells are 14 pixels square whatever the scale

// Labels: NDB and VOR identifiers below 80 nm, fix names below 40 nm, airports always.
constexpr float mp_LABEL_NAVAID_NM = 80.0f, mp_LABEL_FIX_NM = 40.0f;

// Traffic: caution inside 1000 ft and 8 nm, warning inside 500 ft and 4 nm, alert inside 100 ft
// and 1 nm while airborne (the usual traffic-advisory rings of a collision-avoidance display).
constexpr float mp_TFC_CAUTION_FT = 1000, mp_TFC_CAUTION_NM = 8, mp_TFC_WARN_FT = 500, mp_TFC_WARN_NM = 4,
                mp_TFC_ALERT_FT = 100, mp_TFC_ALERT_NM = 1;

int o_tcas_alert = 0;  // 1 when the last map that ran the layers saw an alerting aircraft

bool mp_is_screen(int t) { return t >= 219 && t <= 224; }
bool mp_finite_pos(float s) { return std::isfinite(s) && s > 0.0f; }
int  mp_side() { return ins_copi01 ? 1 : 0; }
int  mp_bus() { return ins_emer01 ? 1 : 0; }
int  mp_planet_row() { return env.planet == 1 ? 1 : 0; }

// A local position through the map transform: the offset from the aircraft turned by 'turn'
// degrees (its sine and cosine rounded to float as rx3d takes them), scaled, placed at the
// reference point.
struct mp_map_turn {
  float c, s;
  explicit mp_map_turn(float turn_deg) {
    const float r = turn_deg * con.degtorad;
    c = std::cos(r), s = std::sin(r);
  }
  float x(float dx, float dz) const { return (float)((double)dx * c - (double)dz * s); }
  float z(float dx, float dz) const { return (float)((double)dx * s + (double)dz * c); }
};

// An identifier of at most 'cap' bytes (the field's size) into a fixed buffer.
struct mp_label_buf {
  char   text[8];
  size_t n = 0;
  void   take(const char* field, size_t cap) {
    n = strnlen(field, cap < sizeof text - 1 ? cap : sizeof text - 1);
    std::memcpy(text, field, n);
    text[n] = 0;
  }
};

// [SECTION] Symbol batch

// One symbol with its label, into the open quad batch; skipped off the display.
void mp_plot_symbol(const OldMapFrame& f, const mp_map_turn& turn, const mp_symbol_cell& cell, float lat, float lon,
                 const char* id, size_t id_cap, bool labelled) {
  const float dx = (float)((lon - lon_ref) * con.planet_deg_mtrs * std::cos(lat * con.degtorad) - flt[0].dob_x);
  const float dz = (float)((lat_ref - lat) * con.planet_deg_mtrs - flt[0].dob_z);
  const float px = turn.x(dx, dz) * f.k + f.cx;
  if (!fltrange(px, f.L, f.R)) return;
  const float py = f.cy - turn.z(dx, dz) * f.k;
  if (!OLD_in_efis(f.L, f.B, f.R, f.T, px, py)) return;
  const float X = (float)intround(px + mnw.win_x), Y = (float)intround(py + mnw.win_y);
  constexpr float k = 1.0f / OLD_SHEET_TEXELS;
  glTexCoord2f(cell.s0 * k, cell.t0 * k), glVertex2f(X - mp_SYM_HALF, Y - mp_SYM_HALF);
  glTexCoord2f(cell.s0 * k, cell.t1 * k), glVertex2f(X - mp_SYM_HALF, Y + mp_SYM_HALF);
  glTexCoord2f(cell.s1 * k, cell.t1 * k), glVertex2f(X + mp_SYM_HALF, Y + mp_SYM_HALF);
  glTexCoord2f(cell.s1 * k, cell.t0 * k), glVertex2f(X + mp_SYM_HALF, Y - mp_SYM_HALF);
  if (!labelled) return;
  mp_label_buf l;
  l.take(id, id_cap);
  float x = X - 3.0f * (float)l.n;
  for (size_t i = 0; i < l.n; ++i, x += 6.0f) OLD_OGL_char(x, Y - 15.0f, (unsigned char)l.text[i], OLD_MAP_FONT);
}

bool mp_in_vec(int i, size_t n) { return i >= 0 && (size_t)i < n; }

void mp_plot_navaid(const OldMapFrame& f, const mp_map_turn& t, const mp_symbol_cell& cell, int n) {
  if (!mp_in_vec(n, vec_nav.size())) return;
  const vec_nav_struct& v = vec_nav[(size_t)n];
  mp_plot_symbol(f, t, cell, v.lat, v.lon, v.nav_id, sizeof v.nav_id, f.range_nm < mp_LABEL_NAVAID_NM);
}
void mp_plot_fix(const OldMapFrame& f, const mp_map_turn& t, int n) {
  if (!mp_in_vec(n, vec_fix.size())) return;
  const vec_fix_struct& v = vec_fix[(size_t)n];
  mp_plot_symbol(f, t, mp_SYM_FIX, v.lat, v.lon, v.fix_name, sizeof v.fix_name, f.range_nm < mp_LABEL_FIX_NM);
}
// An airport stands at its first runway; one without runways has no place and is not drawn.
void mp_plot_airport(const OldMapFrame& f, const mp_map_turn& t, int n) {
  if (!mp_in_vec(n, vec_apt.size()) || vec_apt[(size_t)n].rwy.empty()) return;
  const vec_apt_struct& a = vec_apt[(size_t)n];
  mp_plot_symbol(f, t, mp_SYM_APT, a.rwy[0].lat, a.rwy[0].lon, a.apt_id, sizeof a.apt_id, true);
}

// A local list's last used index, held inside its array.
int mp_list_last(int max, int cap) { return max < cap - 1 ? max : cap - 1; }

void mp_plot_symbols(const OldMapFrame& f, const mp_map_turn& t, int g) {
  // The GPS destination, whatever the layer switches; its index read against its vector.
  const int use = nav.gps_use_index;
  const bool nav_use = mp_in_vec(use, vec_nav.size());
  if (nav.gps_type == GPS_KIND_NDB && nav_use) mp_plot_navaid(f, t, mp_SYM_NDB, nav.gps_ndb_index);
  if (nav.gps_type == GPS_KIND_VOR && nav_use) mp_plot_navaid(f, t, mp_SYM_VOR, nav.gps_vor_index);
  if (nav.gps_type == GPS_KIND_FIX && mp_in_vec(use, vec_fix.size())) mp_plot_fix(f, t, nav.gps_fix_index);
  // The loaded region's lists.
  if (nav.EFIS_ndb)
    for (int i = 0; i <= mp_list_last(ndb_lcl_max, (int)std::size(ndb_lcl_to_wrl)); ++i)
      mp_plot_navaid(f, t, mp_SYM_NDB, ndb_lcl_to_wrl[i]);
  if (nav.EFIS_vor)
    for (int i = 0; i <= mp_list_last(vor_lcl_max, (int)std::size(vor_lcl_to_wrl)); ++i)
      mp_plot_navaid(f, t, mp_SYM_VOR, vor_lcl_to_wrl[i]);
  if (nav.EFIS_fix)
    for (int i = 0; i <= mp_list_last(fix_lcl_max, (int)std::size(fix_lcl_to_wrl)); ++i)
      mp_plot_fix(f, t, fix_lcl_to_wrl[i]);
  if (nav.EFIS_apt)
    for (int i = 0; i <= mp_list_last(apt_lcl_max, (int)std::size(apt_lcl_to_wrl)); ++i)
      if (apt_lcl_to_wrl[i] != g) mp_plot_airport(f, t, apt_lcl_to_wrl[i]);
}

// A local position (x, z) through the map transform, relative to the slot centre.
void mp_to_panel(const OldMapFrame& f, const mp_map_turn& t, double x, double z, float* px, float* py) {
  const float dx = (float)(x - flt[0].dob_x), dz = (float)(z - flt[0].dob_z);
  *px = f.cx + f.k * t.x(dx, dz);
  *py = f.cy - f.k * t.z(dx, dz);
}

// The GPS destination airport as its runway, the approach line 20 km out and its identifier.
void mp_plot_gps_runway(const OldMapFrame& f, const mp_map_turn& t, int g) {
  // The GPS index comes from files and plug-ins: one past the vector, or an airport without
  // runways, draws no runway.
  if (!mp_in_vec(g, vec_apt.size()) || vec_apt[(size_t)g].rwy.empty()) return;
  const vec_apt_struct& a = vec_apt[(size_t)g];
  const float           h = a.rwy[0].psi_true + 180.0f * (float)atc.plan_rwy_dir;
  double                x0, y0, z0;
  xdob_xyz_with_latlonel(&x0, &y0, &z0, a.rwy[0].lat, a.rwy[0].lon, flt[0].dob_ele);
  const double hr = h * con.degtorad;
  const double x1 = x0 - OLD_MAP_APPROACH_M * std::sin(hr), z1 = z0 + OLD_MAP_APPROACH_M * std::cos(hr);
  float        p0x, p0y, p1x, p1y;
  mp_to_panel(f, t, x0, z0, &p0x, &p0y);
  mp_to_panel(f, t, x1, z1, &p1x, &p1y);
  OLD_plot_INS_needle(p0x / ins_size, p0y / ins_size, h - f.rho, 47);
  OGL_line(mp_COL_WHITE, 0.5f, p0x, p0y, p1x, p1y);
  mp_label_buf l;
  l.take(a.apt_id, sizeof a.apt_id);
  OLD_OGL_string(mp_COL_WHITE, p0x - 11.0f, p0y - 15.0f, l.text, OLD_MAP_NO_WRAP, OLD_MAP_FONT);
}

// The other aircraft, coloured by closeness, with their height difference in hundreds of feet;
// 1 when one of them alerts.
int mp_plot_traffic(const OldMapFrame& f, const mp_map_turn& t) {
  int alert = 0;
  for (int i = 1; i < FLT_SLOT_COUNT && i < TolvPGetNumberPlanesToHandle(stg.num_acf, 0); ++i) {
    const float dx = (float)(flt[i].dob_x - flt[0].dob_x), dz = (float)(flt[i].dob_z - flt[0].dob_z);
    const float px = f.cx + f.k * t.x(dx, dz), py = f.cy - f.k * t.z(dx, dz);
    if (!OLD_in_efis(f.L, f.B, f.R, f.T, px, py)) continue;
    const float dh = (float)((flt[i].dob_y - flt[0].dob_y) * con.mtrstoft);
    const float d  = (float)(std::sqrt((double)dx * dx + (double)dz * dz) * con.mtrstonm);
    int         colour = mp_COL_WHITE;
    if (std::fabs(dh) < mp_TFC_CAUTION_FT && d < mp_TFC_CAUTION_NM) colour = mp_COL_CAUTION;
    if (std::fabs(dh) < mp_TFC_WARN_FT && d < mp_TFC_WARN_NM) colour = mp_COL_PLAN;
    if (std::fabs(dh) < mp_TFC_ALERT_FT && d < mp_TFC_ALERT_NM && flt[0].onground_any == 0) alert = 1;
    OLD_OGL_string(colour, px - 2.0f, py - 2.0f, "o", OLD_MAP_NO_WRAP, OLD_MAP_FONT);
    OLD_OGL_number(colour, px - 8.0f, py - 10.0f, dh * 0.01f, 3, 0, 1, OLD_MAP_FONT);
  }
  return alert;
}

// The symbol and traffic layers, inside the clip; they end it.
void mp_map_layers(const OldMapFrame& f) {
  // 1. References.
  const int g = nav.gps_type == GPS_KIND_APT ? nav.gps_apt_index : -1;
  lon_ref      = env.lon_wes + lon_secs_os[mp_planet_row()];
  lat_ref      = env.lat_sou + lat_secs_os[mp_planet_row()];
  psi_rotation = 360.0f - f.rho;
  const mp_map_turn turn(psi_rotation);

  // 2, 3. One texture unit, blending, no fog, lighting or depth; the nearest sheet tinted by
  // the text colour; one quad batch for every symbol and label.
  OGL_setstate(1, 1, 3, 5, 9, 11);
  OGL_setcolorINDEX(mp_COL_WHITE, 1.0f);
  tman.bind_ref(near_tex(), 0, 0);
  OGL_setcolorINDEX(f.c_t, 1.0f);
  glBegin(GL_QUADS);
  mp_plot_symbols(f, turn, g);
  glEnd();

  // 5. The GPS destination airport as a runway.
  if (nav.EFIS_apt && g >= 0) mp_plot_gps_runway(f, turn, g);

  // 6, 7. Traffic, and the alert once when it begins; a map without traffic clears it.
  int alert = 0;
  if (nav.EFIS_tcas && (mp_is_screen(ins_type) || ins_type == 227)) alert = mp_plot_traffic(f, turn);
  if (alert && !o_tcas_alert) soun.SOUND_set(OLD_MAP_ALERT_SOUND, 1.0f, 1.0f);
  o_tcas_alert = alert;

  // 8.
  OGL_scissors_end();
}

// [SECTION] Map pieces

// The navigation display's mode and range keys, then its mode buttons as they stand after the
// clicks.
void mp_argus_keys() {
  const float s = ins_size, mx = mnw.mx - mnw.win_x, my = mnw.my - mnw.win_y;
  for (const mp_key_row& key : mp_KEYS) {
    const float x0 = 31 * s, x1 = 45 * s, y0 = key.bot * s, y1 = (key.bot + 14) * s;
    if (msc.show_hotspots) OGL_framerect(mp_COL_HOTSPOT, 0.5f, x0, y0, 14 * s, 14 * s);
    if (mnw.menu_up != -1 || !(mx >= x0 && mx <= x1 && my >= y0 && my <= y1)) continue;
    mnw.cursor_type = 10;
    if (!mnw.mouse_clicked) continue;
    if (key.mode) {
      nav.arg_mode = key.mode;
    } else {
      // The step a plug-in left may be any int: the sum taken wide, then held in 0 to 6.
      const long long step = (long long)nav.map_range_sel + key.range;
      nav.map_range_sel    = step < 0 ? 0 : (step > OLD_MAP_RANGE_STEPS - 1 ? OLD_MAP_RANGE_STEPS - 1 : (int)step);
    }
  }
  for (const mp_mode_button_row& b : mp_MODE_BUTTONS) {
    const bool on = nav.arg_mode == b.mode;
    OGL_fillrect(on ? mp_COL_KEY_ON : mp_COL_KEY_OFF, 1.0f, 32 * s, b.bot * s, 13 * s, 12 * s);
    OLD_OGL_string(on ? mp_COL_GREEN : mp_COL_KEY_ON, 34 * s, b.bot * s + 2, b.label, OLD_MAP_NO_WRAP, OLD_MAP_FONT);
  }
}

// Rose, lubber line, range marks, selected-heading line and bearing pointers about the
// reference point.
void mp_compass_group(const OldMapFrame& f) {
  const float r = f.r, s = ins_size;
  glPushMatrix();
  glTranslatef(f.cx, f.cy, 0);
  OLD_plot_DG(f.rho + env.mag_var, 3, 1);
  OGL_line(mp_COL_WHITE, 1.0f, 0, 0, 0, r);
  OLD_OGL_string(f.c_t, -2, 0.75f * r - 3, "-", OLD_MAP_NO_WRAP, OLD_MAP_FONT);
  OLD_OGL_string(f.c_t, -2, 0.5f * r - 3, "-\tnm", OLD_MAP_NO_WRAP, OLD_MAP_FONT);
  OLD_OGL_string(f.c_t, -2, 0.25f * r - 3, "-", OLD_MAP_NO_WRAP, OLD_MAP_FONT);
  OLD_OGL_number(f.c_t, 4, 0.5f * r - 3, f.range_nm * 0.5f, 3, 0, 0, OLD_MAP_FONT);
  const float a = (nav.hdg_hold_mag[mp_side()] - flt[0].ind_psi_mag[2 + mp_bus()]) * con.degtorad;
  OGL_line(mp_COL_HDG_LINE, 0.75f, 0, 0, r * std::sin(a), r * std::cos(a));
  for (const mp_pointer_row& p : mp_POINTERS) {
    const int sel = p.selector == 1 ? nav.EFIS_1_sel[mp_side()] : nav.EFIS_2_sel[mp_side()];
    if (nav.nav_type[p.receiver] == 0 || sel != p.want) continue;
    const float b = (float)std::atan2((double)nav.X_nav[p.receiver] - flt[0].dob_x,
                                      flt[0].dob_z - (double)nav.Z_nav[p.receiver]) -
                    flt[0].psi * con.degtorad;
    OLD_plot_INS_needle(r * std::sin(b) / s, r * std::cos(b) / s, b * con.radtodeg, p.head);
    OLD_plot_INS_needle(-r * std::sin(b) / s, -r * std::cos(b) / s, b * con.radtodeg, p.tail);
  }
  glPopMatrix();
}

// The flight plan from the next entry on, each leg from the entry before (the aircraft before
// entry 0); empty entries draw no leg.
void mp_plan_line(const OldMapFrame& f) {
  const mp_map_turn t(360.0f - f.rho);
  for (int i = intlim(nav.fms_next_index, 0, FMS_ENTRIES - 1); i < FMS_ENTRIES; ++i) {
    if (std::fabs(nav.fms_lat[i]) <= 0.01f && std::fabs(nav.fms_lon[i]) <= 0.01f) continue;
    const double lat0 = i == 0 ? flt[0].dob_lat : nav.fms_lat[i - 1];
    const double lon0 = i == 0 ? flt[0].dob_lon : nav.fms_lon[i - 1];
    double       x0, y0, z0, x1, y1, z1;
    xdob_xyz_with_latlonel(&x0, &y0, &z0, lat0, lon0, flt[0].dob_ele);
    xdob_xyz_with_latlonel(&x1, &y1, &z1, nav.fms_lat[i], nav.fms_lon[i], flt[0].dob_ele);
    float ax, ay, bx, by;
    mp_to_panel(f, t, x0, z0, &ax, &ay);
    mp_to_panel(f, t, x1, z1, &bx, &by);
    // A plug-in can leave an entry at no real place: no leg to or from it.
    if (std::isfinite(ax + ay + bx + by)) OGL_line(mp_COL_PLAN, 1.0f, ax, ay, bx, by);
  }
}

// The heading at rest blended into the track by 10 m/s, magnetic, into 0 to 360.
float mp_readout_heading() {
  const float psi = flt[0].psi, trk = flt[0].h_path, v = flt[0].V_msc;
  const float lo = std::fmin(psi, trk), hi = std::fmax(psi, trk);
  float       m = psi + v * (trk - psi) / 10.0f;
  m             = m < lo ? lo : (m > hi ? hi : m);
  return OLD_wrap360(m + env.mag_var);
}

}  // namespace

// [SECTION] Map

int OLD_map_test_tcas_latch() { return o_tcas_alert; }
void OLD_map_test_set_tcas_latch(int v) { o_tcas_alert = v; }

int OLD_in_efis(float x1, float y1, float x2, float y2, float x, float y) {
  if (!(x >= x1 && x <= x2 && y >= y1 && y <= y2)) return 0;
  if (ins_type == 225) return 1;
  return std::fabs(x) <= y - y1 ? 1 : 0;
}

bool OLD_map_frame(OldMapFrame* f) {
  const mp_map_type_row* row = nullptr;
  for (const mp_map_type_row& m : mp_MAP_TYPES)
    if (m.type == ins_type) row = &m;
  const float s = ins_size;
  if (!row || !mp_finite_pos(s)) return false;
  f->L = row->L * s, f->B = row->B * s, f->R = (row->L + row->W) * s, f->T = (row->B + row->H) * s;
  // The navigation display holds 7, 8 or 9; any other value (a plug-in's) draws "EN".
  f->mode = OLD_LAYOUT_MAP;
  if (ins_type == 225)
    f->mode = nav.arg_mode >= OLD_LAYOUT_DP && nav.arg_mode <= OLD_LAYOUT_AR ? nav.arg_mode : OLD_LAYOUT_EN;
  const mp_layout_row& lay = mp_LAYOUTS[f->mode - OLD_LAYOUT_MAP];
  const int         sel = nav.map_range_sel;
  f->range_nm           = sel >= 0 && sel < OLD_MAP_RANGE_STEPS ? mp_RANGE_NM[sel] : mp_RANGE_NM[0];
  f->cx                 = f->L + (f->R - f->L) / 2;
  f->cy                 = f->B + lay.f * (f->T - f->B);
  f->r                  = lay.g * (f->T - f->B);
  f->k                  = f->r / (f->range_nm * con.nmtomtrs);
  f->rho                = lay.heading_up ? flt[0].psi : 0.0f;
  f->sigma              = lay.heading_up ? 0.0f : flt[0].psi;
  f->c_t                = ins_type == 225 ? mp_COL_GREEN : mp_COL_WHITE;
  return true;
}

void OLD_update_EFIS_map() {
  const int t = ins_type;
  // 1. The map screens show the HSI instead, before any power test.
  if (nav.map_mode_is_HSI && mp_is_screen(t)) {
    OLD_update_DG_HSI();
    return;
  }
  // 2. Power, the EFIS 2 failure of the map screens; a scale that is no positive number places
  // nothing (positions divide by it).
  if (!ins_avio) return;
  if (mp_is_screen(t) && FAIL_is_failed(flt[0], OLD_MAP_FAIL_EFIS_2)) return;
  OldMapFrame f;
  if (!OLD_map_frame(&f)) return;
  // 3. The navigation display's keys act before the frame is taken.
  if (t == 225) {
    mp_argus_keys();
    OLD_map_frame(&f);
  }
  // 6. Weather: the grid's corners relative to the aircraft, turned about the slot centre.
  if (((mp_is_screen(t) || t == 227) && nav.EFIS_wxr) || t == 226) {
    const float ox = clou.cld_buc00_origin_x, oz = clou.cld_buc00_origin_z;
    const float X = (float)flt[0].dob_x, Z = (float)flt[0].dob_z, k = f.k;
    clou.radar_plot(f.L, (ox - X) * k, f.B, -(oz - Z) * k, f.R, (ox + clou.all_bucs_dx - X) * k, f.T,
                    -((oz - clou.all_bucs_dz) - Z) * k, mp_COL_RADAR, 1.0f, -f.rho);
  }
  if (t != 226) {
    // 7. The clip, which the layers end.
    OGL_scissors(f.L, f.B, f.R - f.L, f.T - f.B);
    // 8, 9. Compass group and flight plan on the heading-up maps.
    if (f.mode == OLD_LAYOUT_MAP && t != 225) {
      mp_compass_group(f);
      mp_plan_line(f);
    }
    // 10. Symbols and traffic.
    mp_map_layers(f);
    // 11. The heading read-out above the map, unclipped.
    if (t != 225) {
      OLD_plot_INS_handle(1.0f, f.T + 6, 1);
      OLD_OGL_number(f.c_t, -8, f.T + 4, mp_readout_heading(), 3, 0, 0, OLD_MAP_FONT);
    }
  }
  // 12. The own aircraft.
  OLD_plot_INS_needle(f.cx / ins_size, f.cy / ins_size, f.sigma, t == 225 ? 44 : 45);
}

// [SECTION] Option buttons

void OLD_update_EFIS_mode() {
  if (!ins_avio) return;
  int* const  sw[6] = {&nav.EFIS_wxr, &nav.EFIS_tcas, &nav.EFIS_apt, &nav.EFIS_fix, &nav.EFIS_vor, &nav.EFIS_ndb};
  const float s = ins_size, mx = mnw.mx - mnw.win_x, my = mnw.my - mnw.win_y;
  for (int i = 1; i <= 6; ++i) {
    const float left = (-78.0f + 20.0f * (float)i) * s, right = left + 14 * s, bot = -9 * s, top = 5 * s;
    if (msc.show_hotspots) OGL_framerect(mp_COL_HOTSPOT, 0.5f, left, bot, 14 * s, 14 * s);
    const bool under = mnw.menu_up == -1 && mx >= left && mx <= right && my >= bot && my <= top;
    if (under) mnw.cursor_type = 10;
    int& v = *sw[i - 1];
    if (under && mnw.mouse_clicked) v = v == 0 ? 1 : 0;
    if (v) OLD_plot_INS_handle(left + 7 * s, -2 * s, 0);
  }
}
