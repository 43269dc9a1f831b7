// p_map.cpp -- the EFIS moving map: variant and mode set-up, range, window
// and clipping, the map-up heading, the flat projection of database points,
// the symbol batch (airports, navaids, fixes, GPS destination, traffic and
// ships), the flight-plan line, the compass rose, course elements, bearing
// pointers, marks, frame and heading readout; and the option buttons.
// Runs: main thread, inside the panel pass (instrument context set).
// Reads: nav, flt, env, con, stg, clou, ren, the region's local lists,
// vec_apt/vec_nav/vec_fix, cus_dat_1..4, the overlay layers' sizes.
// Writes: nav's six map switches, mnw.win_x/win_y (left at the map centre),
// mnw.cursor_type, the traffic alert latch, sound slot 71, OpenGL state.

#include "avionics/p_map.h"

#include <cmath>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_catalogue.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "devices/sound.h"
#include "nav/io_apt_nav.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/0_plot_utils.h"
#include "render/clouds.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// v held to lo .. hi.
static float lim(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// [SECTION] Option buttons

void update_EFIS_mode() {
  PANEL_test_note("update_EFIS_mode");
  if (!ins_avio) return;
  int* const field[6] = {&nav.EFIS_wxr, &nav.EFIS_tcas, &nav.EFIS_apt, &nav.EFIS_fix, &nav.EFIS_vor, &nav.EFIS_ndb};
  for (int b = 0; b < 6; ++b) {
    const float c = -50.0f + 20.0f * (float)b;
    if (but_mouse_region(c - 7.0f, -8.0f, c + 7.0f, 6.0f, 0)) *field[b] = (*field[b] == 0) ? 1 : 0;
    plot_ins_overlay(c, -1.0f, 0.0f, *field[b], 2.0f, 1, 0, 0);
  }
}

// [SECTION] Symbols and labels

static int s_tcas_alert = 0;  // the alert held the last time a traffic layer was drawn

int  MAP_test_tcas_latch() { return s_tcas_alert; }
void MAP_test_set_tcas_latch(int v) { s_tcas_alert = v; }

int MAP_glyph_code(char c) {
  if (c >= '0' && c <= '9') return 1 + (c - '0');
  if (c >= 'A' && c <= 'Z') return 11 + (c - 'A');
  static const char punct[] = "%()-_+=|:<.>,";
  for (int i = 0; punct[i]; ++i)
    if (punct[i] == c) return 37 + i;
  if (c == '`') return 51;
  if (c == '*') return 52;
  return 0;
}

static bool is_argus() { return ins_type == 225; }

// The drawn size of a cell of the current slot's label glyphs, panel pixels.
static void label_cell(float* w, float* h) {
  const MAP_glyph_set& set = MAP_label_glyphs(ins_type);
  const float          k   = set.scaled ? ins_size : 1.0f;
  *w = (float)set.cell_t * k, *h = (float)set.cell_s * k;
}

void HS_plot_str(float x, float y, const char* text, float style) {
  const bool           argus = is_argus();
  const MAP_glyph_set& set   = MAP_label_glyphs(ins_type);
  float                w, h;
  label_cell(&w, &h);
  for (const char* p = text; *p; ++p, x += argus ? 4.0f : w) {
    const float g = (float)MAP_glyph_code(*p);
    if (argus) {
      const float s0 = g / 128.0f, s1 = s0 + 1.0f / 128.0f, t1 = 3.0f / 8.0f;
      glTexCoord2f(s0, 0.0f), glVertex2f(x, y);
      glTexCoord2f(s0, t1), glVertex2f(x, y + 12.0f);
      glTexCoord2f(s1, t1), glVertex2f(x + 4.0f, y + 12.0f);
      glTexCoord2f(s1, 0.0f), glVertex2f(x + 4.0f, y);
    } else {
      // Glyphs lie turned a quarter: bottom at the larger s, left at the smaller t.
      const float s0 = ((float)set.s0 + (float)set.cell_s * style) / 512.0f, s1 = s0 + (float)set.cell_s / 512.0f;
      const float t0 = g * (float)set.cell_t / 512.0f, t1 = t0 + (float)set.cell_t / 512.0f;
      glTexCoord2f(s1, t0), glVertex2f(x, y);
      glTexCoord2f(s0, t0), glVertex2f(x, y + h);
      glTexCoord2f(s0, t1), glVertex2f(x + w, y + h);
      glTexCoord2f(s1, t1), glVertex2f(x + w, y);
    }
  }
}

// The text of a traffic label: hundreds of feet, truncated toward zero.
static void traffic_label(int dh_ft, char* out) { int_to_str((int)((double)dh_ft * 0.01), out, 0, 0); }

static void bad_kind(int line) {
  const bool known = ins_type >= 0 && ins_type < INS_TYPE_COUNT;
  __MACIBM_alert(0, "Bad nav type for map!", known ? ins_path[ins_type] : std::string(), veh[0].name, "", ALERT_FATAL,
                 "p_map.cpp", line);
}

void HS_plot_ico(int kind, int index, float x, float z, float x_lo, float y_lo, float x_hi, float y_hi,
                 float range_nm, float scale, float heading) {
  const float a  = -heading * con.degtorad;
  const float sn = (float)std::sin(a), cs = (float)std::cos(a);
  const float px = (float)(scale * ((double)x * cs - (double)z * sn));
  if (!(px >= x_lo && px <= x_hi)) return;
  const float py = (float)(-scale * ((double)x * sn + (double)z * cs));
  if (!(py >= y_lo && py <= y_hi)) return;
  const float X = (float)intround(px + mnw.win_x), Y = (float)intround(py + mnw.win_y);

  char label[16] = "";
  auto copy      = [&](const char* s) {
    std::strncpy(label, s, sizeof label - 1);
    label[sizeof label - 1] = 0;
  };
  auto apt_id = [&] {
    if (index >= 0 && (size_t)index < vec_apt.size()) copy(vec_apt[index].apt_id);
  };
  auto nav_id = [&] {
    if (index >= 0 && (size_t)index < vec_nav.size()) copy(vec_nav[index].nav_id);
  };
  auto fix_id = [&] {
    if (index >= 0 && (size_t)index < vec_fix.size()) copy(vec_fix[index].fix_name);
  };

  float s0, s1, t0, t1, hw, hh;
  if (is_argus()) {
    int col;
    switch (kind) {
      case 1: col = 2, apt_id(); break;
      case 2: col = 4, nav_id(); break;
      case 3: col = 3, nav_id(); break;
      case 11: col = 9, fix_id(); break;
      case 24: col = 0; break;
      default: bad_kind(128); return;
    }
    s0 = (12.0f * col + 212.0f) / 512.0f, s1 = (12.0f * col + 224.0f) / 512.0f;
    t0 = 0.0f, t1 = tex_dy_tot[2] > 0.0f ? 24.0f / tex_dy_tot[2] : 0.0f;
    hw = 6.0f, hh = 12.0f;
  } else {
    int c, r;
    switch (kind) {
      case 1: c = 1, r = 8, apt_id(); break;
      case 2:
        c = 0, r = 5;
        if (range_nm < 80.0f) nav_id();
        break;
      case 3:
        c = 1, r = 6;
        if (range_nm < 80.0f) nav_id();
        break;
      case 11:
        c = 3, r = 5;
        if (range_nm < 40.0f) fix_id();
        break;
      case 21:
      case 22:
      case 23:
      case 24: c = kind - 21, r = 2, traffic_label(index, label); break;
      case 25: c = 0, r = 7; break;
      default: bad_kind(150); return;
    }
    s0 = (16.0f * c + 392.0f) / 512.0f, s1 = (16.0f * c + 408.0f) / 512.0f;
    t0 = (16.0f * r + 144.0f) / 512.0f, t1 = (16.0f * r + 160.0f) / 512.0f;
    hw = hh = 8.0f;
  }
  glTexCoord2f(s0, t0), glVertex2f(X - hw, Y - hh);
  glTexCoord2f(s0, t1), glVertex2f(X - hw, Y + hh);
  glTexCoord2f(s1, t1), glVertex2f(X + hw, Y + hh);
  glTexCoord2f(s1, t0), glVertex2f(X + hw, Y - hh);
  if (label[0]) {
    // Centred under the symbol; the Argus's labels advance 4 and stand 11 under it.
    float w = 4.0f, h = 6.0f, drop = 5.0f;
    if (!is_argus()) label_cell(&w, &h), drop = MAP_label_glyphs(ins_type).drop;
    HS_plot_str(X - 0.5f * w * (float)std::strlen(label), Y - drop - h, label, 0.0f);
  }
}

// [SECTION] The map

namespace {

// What one frame of the map works with.
struct MapFrame {
  float x_lo, x_hi, y_lo, y_hi;  // window, pixels from the map centre
  float R, k, H, M;              // range nm, pixels per metre, map-up true heading, magnetic heading
  float lat0, lon0;              // centre of the loaded region
  float ax, az;                  // the aircraft's local position (float)
};

// The flat projection of a database point: world offset from the aircraft.
inline void project(const MapFrame& f, float lat, float lon, float* x, float* z) {
  *x = (float)((double)(lon - f.lon0) * con.planet_deg_mtrs * std::cos((double)lat * con.degtorad) - flt[0].dob_x);
  *z = (float)((double)(f.lat0 - lat) * con.planet_deg_mtrs - flt[0].dob_z);
}

inline void plot_at(const MapFrame& f, int kind, int index, float lat, float lon) {
  float x, z;
  project(f, lat, lon, &x, &z);
  HS_plot_ico(kind, index, x, z, f.x_lo, f.y_lo, f.x_hi, f.y_hi, f.R, f.k, f.H);
}

inline bool in_vec(int i, size_t n) { return i >= 0 && (size_t)i < n; }

// An airport is placed at its first runway; one without runways is not drawn.
inline void plot_airport(const MapFrame& f, int a) {
  if (!in_vec(a, vec_apt.size()) || vec_apt[a].rwy.empty()) return;
  plot_at(f, 1, a, vec_apt[a].rwy[0].lat, vec_apt[a].rwy[0].lon);
}

inline void plot_navaid(const MapFrame& f, int kind, int n) {
  if (in_vec(n, vec_nav.size())) plot_at(f, kind, n, vec_nav[n].lat, vec_nav[n].lon);
}

inline void plot_fix(const MapFrame& f, int n) {
  if (in_vec(n, vec_fix.size())) plot_at(f, 11, n, vec_fix[n].lat, vec_fix[n].lon);
}

// The other aircraft and the ships, with the proximity alert.
void plot_traffic(const MapFrame& f) {
  int alert = 0;
  for (int i = 1; i < FLT_SLOT_COUNT && i < TolvPGetNumberPlanesToHandle(stg.num_acf, 0); ++i) {
    const float dx = (float)(flt[i].dob_x - flt[0].dob_x), dz = (float)(flt[i].dob_z - flt[0].dob_z);
    float       dh = (float)((flt[i].dob_y - flt[0].dob_y) * con.mtrstoft);
    // Network positions can be anything: a non-finite one is no aircraft,
    // and a huge height difference is held where an int can carry it.
    if (!std::isfinite(dx) || !std::isfinite(dz) || !std::isfinite(dh)) continue;
    dh             = lim(dh, -9999999.0f, 9999999.0f);
    const float d  = (float)(std::sqrt((double)dx * dx + (double)dz * dz) * con.mtrstonm);
    const bool near = std::fabs(dh) < 500.0f && d < 4.0f;
    if (std::fabs(dh) < 100.0f && d < 1.0f && flt[0].onground_any == 0) alert = 1;
    int kind = 21;
    if (dh >= 0.0f) kind = near ? 22 : 21;
    if (dh <= 0.0f) kind = near ? 24 : 23;
    HS_plot_ico(kind, (int)dh, dx, dz, f.x_lo, f.y_lo, f.x_hi, f.y_hi, f.R, f.k, f.H);
  }
  if (alert && !s_tcas_alert) soun.SOUND_set(71, 1.0f, 1.0f);
  s_tcas_alert = alert;
  if (stg.draw_boats)
    for (int j = 0; j < 2; ++j)
      HS_plot_ico(25, 0, env.boat_x[j] - (float)flt[0].dob_x, env.boat_z[j] - (float)flt[0].dob_z, f.x_lo, f.y_lo,
                  f.x_hi, f.y_hi, f.R, f.k, f.H);
}

// The active leg and every later one, in colour 52, relative to the centre.
void plot_plan(const MapFrame& f) {
  const int s = intlim(nav.fms_next_index, 0, FMS_ENTRIES - 1);
  for (int i = s; i < FMS_ENTRIES; ++i) {
    if (std::fabs(nav.fms_lat[i]) <= 0.01f && std::fabs(nav.fms_lon[i]) <= 0.01f) continue;
    const float lat1 = i == 0 ? (float)flt[0].dob_lat : nav.fms_lat[i - 1];
    const float lon1 = i == 0 ? (float)flt[0].dob_lon : nav.fms_lon[i - 1];
    float       p[2][2];
    const float ends[2][2] = {{lat1, lon1}, {nav.fms_lat[i], nav.fms_lon[i]}};
    bool        finite     = true;
    for (int e = 0; e < 2; ++e) {
      double x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, ends[e][0], ends[e][1], flt[0].dob_ele);
      const float rx = (float)x - (float)flt[0].dob_x, rz = (float)z - (float)flt[0].dob_z;
      p[e][0] = rx3d(rx, rz, -f.H) * f.k;
      p[e][1] = -rz3d(rx, rz, -f.H) * f.k;
      finite  = finite && std::isfinite(p[e][0]) && std::isfinite(p[e][1]);
    }
    // A plug-in can leave an entry at no real place: no leg to or from it.
    if (finite) OGL_line(52, 1.0f, p[0][0], p[0][1], p[1][0], p[1][1]);
  }
}

// The track blended in from the heading between 1 and 2 m/s of ground speed.
float blended_track() {
  const float psi = flt[0].psi, trk = flt[0].h_path;
  const float lo = std::fmin(psi, trk), hi = std::fmax(psi, trk);
  return lim(psi + (flt[0].V_msc - 1.0f) * (trk - psi), lo, hi);
}

void begin_batch(int layer) {
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(layer), 0, 0);
  OGL_setcolorINDEX(43, ren.current_alpha);
  glBegin(GL_QUADS);
}

// Course arrow, deviation bar and scale, TO/FROM flag of the HSI source.
void plot_course(float M, int base, int side) {
  const int src = nav.HSI_sel[side];
  if (src < 0 || src > 2) return;  // a plug-in's value naming no source
  const int   r   = src == 2 ? 4 : src;
  const float cr  = M - nav.OBS_mag[r][side];
  const float dev = nav.hdef_dots[r][side] * 14.0f;
  plot_ins_overlay(0.0f, 0.0f, 90.0f - cr, base + 2, 36.0f, 1, 1, 2);
  if (nav.ntf[r][side] == 1) plot_ins_overlay(0.0f, 0.0f, -cr, base + 3, 36.0f, 1, 1, 2);
  if (nav.ntf[r][side] == 2) plot_ins_overlay(0.0f, 0.0f, -cr, base + 4, 36.0f, 1, 1, 2);
  plot_ins_overlay(0.0f, 0.0f, -cr, base + 0, 36.0f, 1, 1, 2);
  if (src == 2 || nav.nav_type[src] != 0) {
    const float c = (float)std::cos(cr * con.degtorad), s = (float)std::sin(cr * con.degtorad);
    plot_ins_overlay(c * dev, s * dev, -cr, base + 1, 36.0f, 1, 1, 2);
  }
}

// Bearing pointers, selected-heading marker, heading or track mark.
void plot_pointers(const MapFrame& f, int base, int side, bool track_up) {
  const int sel[4] = {nav.EFIS_1_sel[side], nav.EFIS_2_sel[side], nav.EFIS_1_sel[side], nav.EFIS_2_sel[side]};
  const int want[4] = {2, 2, 0, 0};
  for (int p = 0; p < 4; ++p) {
    if (nav.nav_type[p] == 0 || sel[p] != want[p]) continue;
    const float brg = (float)(std::atan2((double)nav.X_nav[p] - flt[0].dob_x, flt[0].dob_z - (double)nav.Z_nav[p]) *
                              con.radtodeg) -
                      flt[0].psi;
    plot_ins_overlay(0.0f, 0.0f, brg, base + 5 + p, 36.0f, 1, 1, 2);
  }
  plot_ins_overlay(0.0f, 0.0f, nav.hdg_hold_mag[side] - f.M, base + 9, 36.0f, 1, 1, 2);
  plot_ins_overlay(0.0f, 0.0f, nav.hdg_hold_mag[side] - f.M, base + 10, 36.0f, 1, 1, 2);
  if (track_up)
    plot_ins_overlay(0.0f, 0.0f, flt[0].psi - f.H, base + 11, 36.0f, 1, 1, 2);
  else
    plot_ins_overlay(0.0f, 0.0f, blended_track() - f.H, base + 12, 36.0f, 1, 1, 2);
}

// Three digits of the magnetic heading from layer 2's readout columns.
void plot_readout(float M, int bg) {
  const float b = bg == 1 ? tex_dy_vis[0] / 2.0f + 4.0f : tex_dy_vis[3] / 2.0f;
  float       X = (float)intround(mnw.win_x - 9.0f * ins_size);
  const float Y = (float)intround(mnw.win_y + (b - 14.0f) * ins_size);
  const int   v = (int)M;
  const int   d[3] = {v / 100 % 10, v / 10 % 10, v % 10};
  begin_batch(2);
  for (int i = 0; i < 3; ++i, X += 6.0f) {
    const float s0 = (458.0f + 12.0f * i) / 512.0f, s1 = s0 + 12.0f / 512.0f;
    const float t0 = (226.0f + 6.0f * d[i]) / 512.0f, t1 = t0 + 6.0f / 512.0f;
    glTexCoord2f(s1, t0), glVertex2f(X, Y);
    glTexCoord2f(s0, t0), glVertex2f(X, Y + 12.0f * ins_size);
    glTexCoord2f(s0, t1), glVertex2f(X + 6.0f * ins_size, Y + 12.0f * ins_size);
    glTexCoord2f(s1, t1), glVertex2f(X + 6.0f * ins_size, Y);
  }
  glEnd();
}

// The Argus's mode buttons, 7 to 9 top to bottom: a click picks the mode,
// which shows on its button in the same frame.
void argus_buttons() {
  for (int m = 7; m <= 9; ++m) {
    const float y = 24.0f - 17.0f * (float)(m - 7);
    if (but_mouse_region(35.0f, y - 7.0f, 49.0f, y + 7.0f, 0)) nav.arg_mode = m;
    plot_ins_overlay(42.0f, y, 0.0f, nav.arg_mode == m ? 1 : 0, 2.0f, 1, 0, 0);
  }
}

// One Argus readout of layer 3's digit strip from x0 (instrument units) on
// the row under the window's top T (instrument units): the digits at
// 'places' (-1 the period), rows by place, leading zeros blank, a dash
// one cell left for a negative value. Digits in double: a plug-in's or a
// packet's huge value shows its last digits; one that is no number shows 0.
void argus_readout(float x0, float T, float value, int decimals, const int* places, int n) {
  const bool   fin = std::isfinite(value);
  const double v   = fin ? std::round(std::fabs((double)value) * (decimals ? 10.0 : 1.0)) : 0.0;
  const float  w   = tex_dx_vis[3] / (float)NUM_DIM * ins_size;
  float        X   = (float)intround(mnw.win_x + x0 * ins_size);
  const float  Y   = (float)intround(mnw.win_y + (T - 4.0f) * ins_size);
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(3), 0, 0);
  OGL_setcolorINDEX(43, 1.0f);
  glBegin(GL_QUADS);
  if (fin && value < 0.0f) NUM_plot_dig_INLOOP(X - w, Y, NUM_dash, 0, 3, 3.0f);
  for (int i = 0; i < n; ++i, X += w) {
    const int p = places[i];
    if (p < 0) {
      NUM_plot_dig_INLOOP(X, Y, NUM_period, 0, 3, 3.0f);
      continue;
    }
    const double pw    = std::pow(10.0, p);
    const int    digit = (int)std::fmod(std::floor(v / pw), 10.0);
    const bool   blank = digit == 0 && v < pw * 10.0;
    NUM_plot_dig_INLOOP(X, Y, blank ? NUM_lead_zero : digit, p, 3, 3.0f);
  }
  glEnd();
}

// Step 18 of the Argus: the top overlay and the three readouts. T arrives
// in window pixels (times ins_size); the overlay and the cells take
// instrument units, so it is divided back once (the same at size 1).
void argus_overlay(float T_pix) {
  const float T = ins_size != 0.0f ? T_pix / ins_size : T_pix;
  plot_ins_overlay(0.0f, T - 5.0f, 0.0f, 0, 1.0f, 1, 0, 1);
}
void argus_readouts(float T_pix) {
  const float      T            = ins_size != 0.0f ? T_pix / ins_size : T_pix;
  static const int dist[5]      = {3, 2, 1, -1, 0};
  static const int whole[3]     = {2, 1, 0};
  argus_readout(-35.0f, T, nav.dme_dist_nm[NAV_GPS], 1, dist, 5);
  argus_readout(-6.0f, T, fltwrap(nav.act_crs_mag[NAV_GPS], 0.0f, 360.0f), 0, whole, 3);
  argus_readout(12.0f, T, flt[0].V_msc * con.msctokts, 0, whole, 3);
}

}  // namespace

void update_EFIS_map() {
  PANEL_test_note("update_EFIS_map");
  // 1. Power and the display's own failure.
  if (!ins_avio || FAIL_is_failed(flt[0], 15)) return;
  set_lit_ins(1);
  const int t    = ins_type;
  const bool efis = t >= 219 && t <= 224;
  // 3. Each panel style's screen sits a few pixels off its slot centre.
  static const float shift[6] = {12.0f, 7.0f, -5.0f, 47.0f, -27.0f, -7.0f};
  if (efis) mnw.win_y += shift[t - 219];
  // 4. The Argus's mode buttons, before the window moves.
  if (t == 225) argus_buttons();

  // 5. to 7. Range, mode, window, centre and frames.
  static const float range_nm[7] = {10, 20, 40, 80, 160, 320, 640};
  MapFrame f{};
  f.R          = nav.map_range_sel >= 0 && nav.map_range_sel <= 6 ? range_nm[nav.map_range_sel] : 10.0f;
  const float W = tex_dx_vis[0], V = tex_dy_vis[0];
  int         m = nav.map_mode;
  f.x_lo = -W / 6.0f, f.x_hi = W / 6.0f, f.y_lo = -V / 2.0f, f.y_hi = V / 2.0f;
  if (t == 225) {
    m = nav.arg_mode, f.R = 10.0f;
    f.x_lo = -45.0f, f.x_hi = 20.0f, f.y_lo = -43.0f, f.y_hi = 43.0f;
  } else if (t == 226) {
    m = 10, f.R = 40.0f;
    f.x_lo = -41.0f, f.x_hi = 41.0f, f.y_lo = -43.0f, f.y_hi = 43.0f;
  } else if (t == 234) {
    m = 2, f.R = 40.0f;
    f.x_lo = -W / 2.0f, f.x_hi = W / 2.0f;
  }
  const bool hsi = efis && nav.map_mode_is_HSI != 0 && m != 2 && m != 4;
  float      cx = 0.0f, cy = 0.0f;
  int        bg = -1, rose = -1;
  if (hsi) {
    cx = cus_dat_3[t], cy = cus_dat_4[t], bg = 1, rose = 1;
  } else {
    switch (m) {
      case 0:
      case 1:
      case 2:
      case 3: cx = cus_dat_1[t], cy = cus_dat_2[t], bg = 0, rose = 0; break;
      case 4: cx = cus_dat_3[t], cy = cus_dat_4[t], bg = 2, rose = -1; break;
      case 7:
      case 9: cx = -13.0f, cy = -5.0f; break;
      case 8: cx = -13.0f, cy = -30.0f; break;
      case 10: cx = 0.0f, cy = -30.0f; break;
      default: break;
    }
  }
  float n0 = 3.0f, n1 = 2.0f, n3 = 4.0f;
  if (t == 234) n0 = 1.0f, n1 = 1.0f, n3 = 2.0f, bg = 0, rose = 0, cx = cy = 0.0f;

  // 8. The origin moves to the aircraft's place on the map.
  const float s = ins_size;
  f.x_lo = (f.x_lo - cx) * s, f.x_hi = (f.x_hi - cx) * s;
  f.y_lo = (f.y_lo - cy) * s, f.y_hi = (f.y_hi - cy) * s;
  mnw.win_x += cx * s, mnw.win_y += cy * s;
  // 9. and 10. Scale and what this frame draws.
  f.k                  = f.y_hi / (f.R * con.nmtomtrs);
  const bool track_up  = m == 2 || m == 3;
  const bool north_up  = m == 4;
  const bool course    = m == 0 || m == 1;
  const bool pointers  = m >= 0 && m <= 3;
  const bool frame_ovl = t != 225 && t != 226 && m != 4;
  bool       wxr = false, tcas = false, apt = false, fix = false, vor = false, ndb = false, plan = false;
  if (efis) {
    wxr = nav.EFIS_wxr && !hsi, tcas = nav.EFIS_tcas && !hsi, apt = nav.EFIS_apt && !hsi;
    fix = nav.EFIS_fix && !hsi, vor = nav.EFIS_vor && !hsi, ndb = nav.EFIS_ndb && !hsi;
    plan = !(hsi && m != 0);
  } else if (t == 225) {
    apt = fix = vor = ndb = plan = true;
  } else if (t == 226) {
    wxr = true;
  } else if (t == 234) {
    wxr = tcas = apt = plan = true;
  }
  // 11. and 12. Map-up heading and the compass's magnetic heading.
  f.H = flt[0].psi;
  if (north_up) f.H = 0.0f;
  if (track_up) f.H = blended_track();
  f.M = fltwrap(env.mag_var + f.H, 0.0f, 360.0f);
  // A heading or a window that is no number (a plug-in's heading, an
  // aircraft's own centre values) would reach the clipping as an undefined
  // int: no map this frame.
  const float probe = f.x_lo + f.x_hi + f.y_lo + f.y_hi + f.k + f.M + f.H + mnw.win_x + mnw.win_y;
  if (!std::isfinite(probe)) {
    set_lit_ins(0);
    return;
  }
  const int planet = env.planet == 1 ? 1 : 0;
  f.lat0 = env.lat_sou + lat_secs_os[planet], f.lon0 = env.lon_wes + lon_secs_os[planet];

  // 13. Weather.
  if (wxr) {
    const float ox = clou.cld_buc00_origin_x, oz = clou.cld_buc00_origin_z;
    const float X = (float)flt[0].dob_x, Z = (float)flt[0].dob_z;
    clou.radar_plot(f.x_lo, (ox - X) * f.k, f.y_lo, -(oz - Z) * f.k, f.x_hi, (ox + clou.all_bucs_dx - X) * f.k, f.y_hi,
                    -(oz - clou.all_bucs_dz - Z) * f.k, 43, 1.0f, -f.H);
  }
  // 14. Everything else is cut to the window.
  OGL_scissors(f.x_lo, f.y_lo, f.x_hi - f.x_lo, f.y_hi - f.y_lo);
  if (t == 226) {
    // 15. The radar's own overlay; its clipping ends here too.
    plot_ins_overlay(0.0f, 0.0f, flt[0].psi - f.H, 0, 1.0f, 1, 1, 1);
    OGL_scissors_end();
    set_lit_ins(0);
    return;
  }
  // 16. The symbol batch, traffic last.
  begin_batch(2);
  if (apt)
    for (int i = 0; i <= apt_lcl_max && i < APT_LCL_CAP; ++i) {
      const int a = apt_lcl_to_wrl[i];
      if (!in_vec(a, vec_apt.size()) || vec_apt[a].apt_type != 1) continue;
      if (nav.gps_type == GPS_KIND_APT && a == nav.gps_apt_index) continue;
      plot_airport(f, a);
    }
  if (t == 225) plot_at(f, 24, 0, (float)flt[0].dob_lat, (float)flt[0].dob_lon);
  if (ndb && nav.gps_type == GPS_KIND_NDB && in_vec(nav.gps_use_index, vec_nav.size()))
    plot_navaid(f, 2, nav.gps_ndb_index);
  if (vor && nav.gps_type == GPS_KIND_VOR && in_vec(nav.gps_use_index, vec_nav.size()))
    plot_navaid(f, 3, nav.gps_vor_index);
  if (fix && nav.gps_type == GPS_KIND_FIX && in_vec(nav.gps_use_index, vec_fix.size())) plot_fix(f, nav.gps_fix_index);
  if (apt && nav.gps_type == GPS_KIND_APT && in_vec(nav.gps_apt_index, vec_apt.size()))
    plot_airport(f, nav.gps_apt_index);
  if (ndb)
    for (int i = 0; i <= ndb_lcl_max && i < 300; ++i) plot_navaid(f, 2, ndb_lcl_to_wrl[i]);
  if (vor)
    for (int i = 0; i <= vor_lcl_max && i < 300; ++i) plot_navaid(f, 3, vor_lcl_to_wrl[i]);
  if (fix)
    for (int i = 0; i <= fix_lcl_max && i < 1200; ++i) plot_fix(f, fix_lcl_to_wrl[i]);
  if (tcas) plot_traffic(f);
  glEnd();
  // 17. The flight plan.
  if (plan) plot_plan(f);
  // 18. Background and rose, between the Argus's top overlay and readouts.
  if (t == 225) argus_overlay(f.y_hi);
  if (bg >= 0) plot_ins_overlay(0.0f, -cy, 0.0f, bg, n0, 1, 0, 0);
  if (rose >= 0) plot_ins_overlay(0.0f, 0.0f, -f.M, rose, n1, 1, 1, 1);
  if (t == 225) argus_readouts(f.y_hi);
  // 19. Course elements, pointers and marks.
  const int side = ins_copi01 ? 1 : 0;
  const int base = bg == 0 ? 0 : 14;
  if (course) plot_course(f.M, base, side);
  if (pointers) plot_pointers(f, base, side, track_up);
  // 20. and 21. The frame and readout sit over the window's edge.
  OGL_scissors_end();
  if (frame_ovl) {
    const int fr = rose == 0 ? (track_up ? 0 : 1) : rose == 1 ? (track_up ? 2 : 3) : 0;
    plot_ins_overlay(0.0f, 0.0f, 0.0f, fr, n3, 1, 0, 3);
    plot_readout(f.M, bg);
  }
  set_lit_ins(0);
}
