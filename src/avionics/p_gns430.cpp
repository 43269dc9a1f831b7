// p_gns430.cpp -- the GPS/NAV/COM panel unit (type 660): drawing helpers,
// bezel, power and start-up, COM/NAV tuning, direct-to entry, the pages and
// the moving map, all drawn from the slot's four overlay layers.
// Runs: main thread, once per frame and 430 slot from the panel pass.
// Reads: the instrument context, mnw (mouse, clock, pulse), flt[0], env,
// con, ren, vec_apt, vec_nav, vec_fix and the region's local lists.
// Writes: nav's COM/NAV frequencies of the unit, nav_id[4], gps_type and
// gps_apt_index (direct-to entry only), mnw.cursor_type, OpenGL state.
//
// [SECTION] Drawing helpers
// [SECTION] Unit state
// [SECTION] Destination data
// [SECTION] Pages
// [SECTION] Moving map
// [SECTION] One frame of a unit

#include "avionics/p_gns430.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "avionics/p_map.h"
#include "avionics/p_utils.h"
#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// [SECTION] Drawing helpers

int GNS_glyph_code(char c) {
  if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  return MAP_glyph_code(c);
}

int g_but(float x, float y, int frame) {
  const int held    = but_mouse_region(x - 8.0f, y - 8.0f, x + 8.0f, y + 8.0f, 1);
  const int clicked = but_mouse_region(x - 8.0f, y - 8.0f, x + 8.0f, y + 8.0f, 0);
  plot_ins_overlay(x, y, 0.0f, frame + held, 32.0f, 1, 0, 0);
  return clicked;
}

// The screen's colour: palette 43 untinted, at the frame's alpha (night
// vision and the opaque case are the palette call's).
static void gns_screen_colour() { OGL_setcolorINDEX(43, 1.0f); }

void g_layer(float row, float column) {
  OGL_setstate(1, 1, 3, 5, 9, 11);
  gns_screen_colour();
  tman.bind_ref(ins_ref(2), 0, 0);
  const float W = tex_dx_tot[2], H = tex_dy_tot[2];
  if (!(W > 0.0f) || !(H > 0.0f)) return;  // no image in the layer
  const float s0 = 72.0f * column / W, s1 = s0 + 72.0f / W;
  const float t0 = 62.0f * row / H, t1 = t0 + 62.0f / H;
  const float s = ins_size, x0 = mnw.win_x - 23.0f * s, y0 = mnw.win_y - 27.0f * s;
  const float x1 = mnw.win_x + 49.0f * s, y1 = mnw.win_y + 35.0f * s;
  glBegin(GL_QUADS);
  glTexCoord2f(s0, t0), glVertex2f(x0, y0);
  glTexCoord2f(s0, t1), glVertex2f(x0, y1);
  glTexCoord2f(s1, t1), glVertex2f(x1, y1);
  glTexCoord2f(s1, t0), glVertex2f(x1, y0);
  glEnd();
}

void hs_g_str(float x, float y, std::string_view text, float row) {
  const float w = 4.0f * ins_size, h = 6.0f * ins_size;
  const float t0 = row * GNS_DT, t1 = t0 + GNS_DT;
  for (char c : text) {
    const float s0 = GNS_GLYPH_S0 + (float)GNS_glyph_code(c) * GNS_DS, s1 = s0 + GNS_DS;
    glTexCoord2f(s0, t0), glVertex2f(x, y);
    glTexCoord2f(s0, t1), glVertex2f(x, y + h);
    glTexCoord2f(s1, t1), glVertex2f(x + w, y + h);
    glTexCoord2f(s1, t0), glVertex2f(x + w, y);
    x += w;
  }
}

void g_str(float x, float y, std::string_view text, float row) {
  OGL_setstate(1, 1, 3, 5, 9, 11);
  gns_screen_colour();
  tman.bind_ref(ins_ref(1), 0, 0);
  glBegin(GL_QUADS);
  hs_g_str((float)intround(mnw.win_x + x * ins_size), (float)intround(mnw.win_y + y * ins_size), text, row);
  glEnd();
}

void g_dig(float x, float y, int glyph, int row, int layer, float rows) {
  const float Vw = tex_dx_vis[layer], Vh = tex_dy_vis[layer], Tw = tex_dx_tot[layer], Th = tex_dy_tot[layer];
  if (!(Tw > 0.0f) || !(Th > 0.0f) || !(rows > 0.0f)) return;
  const float w = Vw / 16.0f * ins_size, h = Vh / rows * ins_size;
  const float sw = (Vw / Tw) / 16.0f, th = (Vh / rows) / Th;
  const float s0 = (float)glyph * sw, t0 = (float)row * th;
  const float y0 = y - 3.0f * ins_size;
  glTexCoord2f(s0, t0), glVertex2f(x, y0);
  glTexCoord2f(s0, t0 + th), glVertex2f(x, y0 + h);
  glTexCoord2f(s0 + sw, t0 + th), glVertex2f(x + w, y0 + h);
  glTexCoord2f(s0 + sw, t0), glVertex2f(x + w, y0);
}

void g_num(float v, float x, float y, int k, int d, int r) {
  const float w  = tex_dx_vis[3] * (1.0f / (float)NUM_DIM) * ins_size;
  float       px = (float)intround(mnw.win_x + x * ins_size);
  const float py = (float)intround(mnw.win_y + y * ins_size);
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(3), 0, 0);
  OGL_setcolorINDEX(43, 1.0f);
  glBegin(GL_QUADS);
  // The digits come from |v| x 10^d rounded, in double and modulo the
  // field: a huge value (a runway length from a file, a field a plug-in
  // wrote) must not overflow an int. One that is not finite has no digits.
  // The remainder is exact in double, so the field's digits are those of
  // the value itself; the lead-zero test looks at the whole value.
  const double mag  = std::fabs((double)v) * std::pow(10.0, d);
  const double n    = std::isfinite(mag) ? std::floor(mag + 0.5) : 0.0;
  const double kept = std::fmod(n, std::pow(10.0, k + d));
  if (v < 0.0f) g_dig(px - w, py, NUM_dash, r, 3, 8.0f);
  for (int p = k + d - 1; p >= 0; --p) {
    const double scale = std::pow(10.0, p);
    const int    digit = (int)std::fmod(std::floor(kept / scale), 10.0);
    const int    cell  = (digit == 0 && n < scale * 10.0) ? NUM_lead_zero : digit;
    g_dig(px, py, cell, r, 3, 8.0f);
    px += w;
    if (p == d && d > 0) {
      g_dig(px, py, NUM_period, r, 3, 8.0f);
      px += w;
    }
  }
  glEnd();
}

// [SECTION] Unit state

namespace gns430_local {

constexpr GnsUnit UNIT_START = {GNS_NAV_GROUP, 1, 1, 3, -999.0f, GNS_TUNE_COM};
GnsUnit           s_unit[2]  = {UNIT_START, UNIT_START};
constexpr int     RANGE_NM[6] = {1, 2, 5, 10, 20, 50};
constexpr float   START_UP_S  = 5.0f;  // the screen's start-up picture after power returns

// Frames of layer 0 and layer 1.
constexpr int FRAME_ROCKER = 18, FRAME_POWER = 27;
constexpr int SCREEN_START_UP = 0, SCREEN_COM_CURSOR = 1, SCREEN_NAV_CURSOR = 2;

// The left and right concentric knob pairs.
constexpr float LEFT_KNOB_X = -71.0f, RIGHT_KNOB_X = 71.0f, KNOB_Y = -29.0f;

}  // namespace gns430_local

GnsUnit GNS_unit(int unit) { return gns430_local::s_unit[unit == 0 ? 0 : 1]; }
void    GNS_set_unit(int unit, const GnsUnit& state) { gns430_local::s_unit[unit == 0 ? 0 : 1] = state; }
void    GNS_reset_units() {
  using namespace gns430_local;
  s_unit[0] = s_unit[1] = UNIT_START;
}
int GNS_range_nm(int zoom) { return gns430_local::RANGE_NM[zoom < 0 ? 0 : zoom > 5 ? 5 : zoom]; }

// [SECTION] Destination data

namespace gns430_local {

// What the pages show of the destination, worked out each running frame.
// 'apt' is null when the index lies outside vec_apt; 'rwy0' when the
// airport has no runway record (no position, runway or map symbol then).
struct GnsDest {
  const vec_apt_struct* apt;
  const vec_rwy_struct* rwy0;
  std::string_view      id, name;
  float                 track_deg;  // magnetic, 0 to 360
  float                 gs_kts;
  float                 ete_min;  // time en route, 0 when not finite
  float                 vs_fpm;   // required vertical speed, 0 to 9900
};

std::string_view text_of(const char* s, size_t cap) { return std::string_view(s, strnlen(s, cap)); }

GnsDest destination() {
  GnsDest     d{};
  const int   idx = nav.gps_apt_index;
  if (idx >= 0 && (size_t)idx < vec_apt.size()) {
    d.apt  = &vec_apt[(size_t)idx];
    d.rwy0 = d.apt->rwy.empty() ? nullptr : &d.apt->rwy[0];
    d.id   = text_of(d.apt->apt_id, sizeof d.apt->apt_id);
    d.name = std::string_view(d.apt->apt_name).substr(0, 17);
  }
  // fltwrap takes any size of angle at once, keeping 360 as 360.
  d.track_deg = fltwrap(flt[0].h_path + env.mag_var, 0.0f, 360.0f);
  d.gs_kts    = flt[0].V_msc * con.msctokts;
  const float gs = d.gs_kts > 1.0f ? d.gs_kts : 1.0f;
  d.ete_min      = nav.dme_dist_nm[NAV_GPS] / gs * 60.0f;
  if (!std::isfinite(d.ete_min)) d.ete_min = 0.0f;
  const float ele_ft = d.apt ? d.apt->ele_mtrs * con.mtrstoft : 0.0f;
  const float over   = flt[0].ind_h_ft[ins_emer01 ? 1 : 0] - ele_ft - 1000.0f;
  float       vs     = over / (d.ete_min > 1.0f ? d.ete_min : 1.0f);
  vs                 = (float)intround(vs / 100.0f) * 100.0f;
  d.vs_fpm           = std::isfinite(vs) ? (vs < 0.0f ? 0.0f : vs > 9900.0f ? 9900.0f : vs) : 0.0f;
  return d;
}

// [SECTION] Pages

void page_direct_to(const GnsUnit& u, const GnsDest& d) {
  g_layer(2, 2);
  g_str(-20, 20, text_of(nav.nav_id[NAV_GPS], 4), 1);
  g_str(-24.0f + 4.0f * (float)u.scroll_char, 18, "_", 1);
  g_str(-20, 10, d.name, 1);
  // The identifier is looked up once a second: the search walks the whole
  // airport table. No match keeps the destination.
  nav.gps_type = GPS_KIND_APT;
  if (mnw.puff1) {
    const std::string id(nav.nav_id[NAV_GPS], strnlen(nav.nav_id[NAV_GPS], 4));  // short: no heap
    get_index_from_id(id, GPS_KIND_APT, &nav.gps_apt_index, (float)flt[0].dob_lat, (float)flt[0].dob_lon);
  }
}

void page_navigation(const GnsDest& d) {
  g_layer(1, 0);
  g_str(-20, 12, d.name, 1);
  // 13 units a dot about x 11.
  g_str(11.0f + 13.0f * nav.hdef_dots[NAV_GPS][0], 25, "O", 1);
  g_num(nav.dme_dist_nm[NAV_GPS], -18, -3, 4, 0, 0);
  g_num(d.gs_kts, -18, -12, 4, 0, 0);
  g_num(nav.act_crs_mag[NAV_GPS], 7, -3, 3, 0, 0);
  g_num(d.track_deg, 7, -12, 3, 0, 0);
  g_num(d.ete_min, 29, -12, 3, 0, 0);
}

void page_frequencies(const GnsDest& d, bool clipped) {
  g_layer(clipped ? 1 : 0, 2);
  const float s = ins_size;
  if (clipped) OGL_scissors(-23.0f * s, -20.0f * s, 72.0f * s, 54.0f * s);
  g_str(10, 27, d.id, 1);
  if (d.apt) {
    const vec_apt_struct& a = *d.apt;
    const struct {
      uint16_t           mhz100;
      const std::string* name;
    } list[6] = {{a.int_AWOS, &a.str_AWOS},   {a.int_unicom, &a.str_unicom}, {a.int_clearance, &a.str_clearance},
                 {a.int_ground, &a.str_ground}, {a.int_tower, &a.str_tower},   {a.int_approach, &a.str_approach}};
    float y = 17.0f;
    for (const auto& f : list) {
      if (f.mhz100 == 0) continue;
      g_num((float)f.mhz100 * 0.01f, -20, y, 3, 2, 0);
      g_str(10, y, *f.name, 1);
      y -= 6.0f;
    }
  }
  if (clipped) OGL_scissors_end();
}

void page_position(const GnsDest& d) {
  g_layer(1, 3);
  g_num(d.track_deg, -15, 13, 3, 0, 0);
  g_num(d.gs_kts, 6, 13, 4, 0, 0);
  g_num(flt[0].ind_h_ft[ins_emer01 ? 1 : 0], 27, 13, 5, 0, 0);
  g_num(flt[0].dat_lat, -16, -1, 3, 3, 0);
  g_num(flt[0].dat_lon, -16, -7, 3, 3, 0);
  g_str(-8, -17, d.id, 1);
}

void page_satellites() {
  g_layer(1, 4);
  g_str(20, 23, "2D Nav", 1);
  g_str(-10, 20, "04", 1);
  g_str(-2, 15, "10", 1);
  g_str(-5, 10, "13", 1);
  g_str(-19, 27, "17", 1);
  g_str(-20, 17, "05", 1);
}

void page_vertical(const GnsDest& d) {
  g_layer(1, 5);
  g_str(-17, 15, "1000 ft Abv Wpt", 1);
  g_str(-17, 0, "0.0 nm Befr Wpt", 1);
  g_str(-17, -15, "500 fm", 1);
  g_num(d.vs_fpm, 25, -15, 4, 0, 0);
}

void page_airport(const GnsDest& d) {
  g_layer(0, 0);
  g_str(-6, 27, d.id, 1);
  g_str(-20, 12, d.name, 1);
  if (d.rwy0) {
    g_num(d.rwy0->lat, -16, -3, 3, 3, 0);
    g_num(d.rwy0->lon, -16, -9, 3, 3, 0);
  }
  if (d.apt) g_num(d.apt->ele_mtrs * con.mtrstoft, 23, -6, 5, 0, 0);
}

void page_runway(const GnsDest& d, int page) {
  // The runway diagram would go first, under the picture's transparent
  // area; the panel has no airport diagram drawer yet.
  g_layer(0, (float)(page - 1));
  g_str(-5, 27, d.id, 1);
  if (page != 2 || !d.rwy0) return;
  // The designator is three characters without a terminator; a third 'x'
  // pads a two-character number.
  const char* n   = d.rwy0->num_str;
  size_t      len = n[2] == 'x' ? 2 : 3;
  while (len > 0 && n[len - 1] == 0) --len;  // NUL padding draws nothing
  g_str(25, 12, std::string_view(n, len), 1);
  g_num(d.rwy0->len * con.mtrstoft, 22, -4, 5, 0, 0);
  g_str(22, -10, "x", 1);
  g_num(d.rwy0->width * con.mtrstoft, 30, -10, 3, 0, 0);
}

// [SECTION] Moving map

// Symbol cells of layer 1 (s in 256ths, t 3/4 to 15/16).
constexpr float SYM_OWN = 73.0f, SYM_APT = 77.0f, SYM_VOR = 97.0f, SYM_NDB = 105.0f, SYM_FIX = 121.0f;

void symbol_quad(float x0, float y0, float x1, float y1, float s_from) {
  const float s0 = s_from / 256.0f, s1 = (s_from + 4.0f) / 256.0f, t0 = 0.75f, t1 = 15.0f / 16.0f;
  glTexCoord2f(s0, t0), glVertex2f(x0, y0);
  glTexCoord2f(s0, t1), glVertex2f(x0, y1);
  glTexCoord2f(s1, t1), glVertex2f(x1, y1);
  glTexCoord2f(s1, t0), glVertex2f(x1, y0);
}

struct MapFrame {
  float k;                   // canvas units per metre
  float half_x, half_y;      // window half sizes, canvas units
  float lat0, lon0;          // the aircraft
};

// One object: culled to the window before any string work, then its symbol
// (16 x 12 at any scale) and its label centred under it.
void map_object(const MapFrame& m, float lat, float lon, float s_from, std::string_view label) {
  const float x = (float)std::cos(lat * con.degtorad) * (lon - m.lon0) * con.planet_deg_mtrs * m.k;
  if (!fltrange(x, -m.half_x, m.half_x)) return;
  const float y = (lat - m.lat0) * con.planet_deg_mtrs * m.k;
  if (!fltrange(y, -m.half_y, m.half_y)) return;
  const float px = (float)intround(x + mnw.win_x), py = (float)intround(y + mnw.win_y);
  symbol_quad(px - 8.0f, py - 6.0f, px + 8.0f, py + 6.0f, s_from);
  if (!label.empty())
    hs_g_str(px - 2.0f * ins_size * (float)label.size(), py - 11.0f * ins_size, label, 0);
}

// The last used index of a local list, limited to its slots.
int list_last(int32_t max, int slots) { return max < slots - 1 ? max : slots - 1; }

void page_map(const GnsUnit& u) {
  g_layer(1, 1);
  const int   range = GNS_range_nm(u.g_zoom);
  const float s     = ins_size;
  MapFrame    m;
  m.k      = s * 45.0f / ((float)range * con.nmtomtrs);
  m.half_x = 36.0f * s, m.half_y = 27.0f * s;
  m.lat0 = flt[0].dat_lat, m.lon0 = flt[0].dat_lon;
  const float dx = 13.0f * s, dy = 7.0f * s;
  mnw.win_x += dx, mnw.win_y += dy;
  OGL_scissors(-36.0f * s, -27.0f * s, 72.0f * s, 54.0f * s);
  OGL_setstate(1, 1, 3, 5, 9, 11);
  gns_screen_colour();
  tman.bind_ref(ins_ref(1), 0, 0);
  glBegin(GL_QUADS);
  for (int i = 0, n = list_last(apt_lcl_max, APT_LCL_SLOTS); i <= n; ++i) {
    const int32_t w = apt_lcl_to_wrl[i];
    if (w < 0 || (size_t)w >= vec_apt.size()) continue;
    const vec_apt_struct& a = vec_apt[(size_t)w];
    if (a.apt_type != 1 || a.rwy.empty()) continue;  // land airports with a position only
    map_object(m, a.rwy[0].lat, a.rwy[0].lon, SYM_APT, text_of(a.apt_id, sizeof a.apt_id));
  }
  for (int i = 0, n = list_last(ndb_lcl_max, 300); i <= n; ++i) {
    const int32_t w = ndb_lcl_to_wrl[i];
    if (w < 0 || (size_t)w >= vec_nav.size()) continue;
    const vec_nav_struct& v = vec_nav[(size_t)w];
    map_object(m, v.lat, v.lon, SYM_NDB, text_of(v.nav_id, sizeof v.nav_id));
  }
  const bool vor_labels = range <= 20, fix_labels = range <= 10;
  for (int i = 0, n = list_last(vor_lcl_max, 300); i <= n; ++i) {
    const int32_t w = vor_lcl_to_wrl[i];
    if (w < 0 || (size_t)w >= vec_nav.size()) continue;
    const vec_nav_struct& v = vec_nav[(size_t)w];
    map_object(m, v.lat, v.lon, SYM_VOR, vor_labels ? text_of(v.nav_id, sizeof v.nav_id) : std::string_view());
  }
  for (int i = 0, n = list_last(fix_lcl_max, 1200); i <= n; ++i) {
    const int32_t w = fix_lcl_to_wrl[i];
    if (w < 0 || (size_t)w >= vec_fix.size()) continue;
    const vec_fix_struct& f = vec_fix[(size_t)w];
    map_object(m, f.lat, f.lon, SYM_FIX, fix_labels ? text_of(f.fix_name, sizeof f.fix_name) : std::string_view());
  }
  glEnd();
  // The aircraft on the map centre, turned to its heading; the map stays
  // north-up.
  const float px = (float)intround(mnw.win_x), py = (float)intround(mnw.win_y);
  glPushMatrix();
  glTranslatef(px, py, 0.0f);
  glRotatef(-flt[0].psi, 0.0f, 0.0f, 1.0f);
  glBegin(GL_QUADS);
  symbol_quad(-8.0f, -6.0f, 8.0f, 6.0f, SYM_OWN);
  glEnd();
  glPopMatrix();
  OGL_scissors_end();
  mnw.win_x -= dx, mnw.win_y -= dy;
  g_num((float)range, -22, -19, 2, 0, 7);
}

void draw_screen(const GnsUnit& u, const GnsDest& d) {
  switch (u.main_mode) {
    case GNS_PICTURE_0: g_layer(2, 0); return;
    case GNS_PICTURE_1: g_layer(2, 1); return;
    case GNS_DIRECT_TO: page_direct_to(u, d); return;
    case GNS_NAV_GROUP:
      switch (u.page) {
        case 1: page_navigation(d); return;
        case 2: page_map(u); return;
        case 3: page_frequencies(d, true); return;
        case 4: page_position(d); return;
        case 5: page_satellites(); return;
        default: page_vertical(d); return;
      }
    default:
      switch (u.page) {
        case 1: page_airport(d); return;
        case 3: page_frequencies(d, false); return;
        default: page_runway(d, u.page); return;
      }
  }
}

// [SECTION] One frame of a unit

// A concentric knob pair at (x, KNOB_Y): +-2 from the inner square, +-1
// from the outer ring, 0 elsewhere or on the diagonal. Over the ring the
// large-knob cursor shows, over the inner square the small one.
int knob_pair(float x) {
  const int before = mnw.cursor_type;
  mnw.cursor_type  = -1;  // tells whether the inner square set one
  int m            = (int)but_scroll(0, x, KNOB_Y, 5.0f, 2.0f, 2.0f, 0);
  const int inner  = mnw.cursor_type;
  if (inner == -1) mnw.cursor_type = before;
  if (m != 0) return m;
  m = (int)but_scroll(0, x, KNOB_Y, 15.0f, 1.0f, 1.0f, 0);
  if (m == 0 && (inner == 2 || inner == 3)) mnw.cursor_type = inner;
  return m;
}

void bezel(GnsUnit& u, int unit) {
  // Bottom row and right column; buttons without an action still press.
  static const struct {
    float x, y;
    int   frame, mode;  // mode -1: no action
  } buttons[9] = {{-38, -33, 0, -1}, {-18, -33, 2, -1}, {2, -33, 4, GNS_PICTURE_0}, {22, -33, 6, -1},
                  {42, -33, 8, GNS_PICTURE_1}, {58, 13, 10, GNS_DIRECT_TO}, {73, 13, 12, -1}, {58, 0, 14, -1},
                  {73, 0, 16, GNS_NAV_GROUP}};
  for (const auto& b : buttons)
    if (g_but(b.x, b.y, b.frame) && b.mode >= 0) u.main_mode = b.mode, u.page = 1;
  if (g_but(-54, 21, 21)) std::swap(nav.Cfreq[unit], nav.CfreqSTDBY[unit]);
  if (g_but(-54, 0, 23)) std::swap(nav.Nfreq[unit], nav.NfreqSTDBY[unit]);
  // Range rocker: two halves of one picture.
  int frame = FRAME_ROCKER;
  if (but_mouse_region(48, 18, 64, 34, 1)) frame = FRAME_ROCKER + 1;
  if (but_mouse_region(68, 18, 84, 34, 1)) frame = FRAME_ROCKER + 2;
  if (but_mouse_region(48, 18, 64, 34, 0)) u.g_zoom--;
  if (but_mouse_region(68, 18, 84, 34, 0)) u.g_zoom++;
  plot_ins_overlay(66, 26, 0.0f, frame, 32.0f, 1, 0, 0);
  u.g_zoom = u.g_zoom < 0 ? 0 : u.g_zoom > 5 ? 5 : u.g_zoom;
  // The power knob is a picture: power comes from the avionics bus.
  plot_ins_overlay(-54, 34, 0.0f, FRAME_POWER + (ins_avio ? 1 : 0), 32.0f, 1, 0, 0);
}

void left_knobs(GnsUnit& u, int unit) {
  const int m = knob_pair(LEFT_KNOB_X);
  if (but_mouse_region(LEFT_KNOB_X - 2.0f, KNOB_Y - 2.0f, LEFT_KNOB_X + 2.0f, KNOB_Y + 2.0f, 0))
    u.nc_mode = u.nc_mode == GNS_TUNE_COM ? GNS_TUNE_NAV : GNS_TUNE_COM;
  if (m == 0) return;
  const int part = m < 0 ? -m : m;
  if (u.nc_mode == GNS_TUNE_COM)
    COMinc(&nav.CfreqSTDBY[unit], m, part);
  else
    NAVinc(&nav.NfreqSTDBY[unit], m, part);
}

void frequencies(const GnsUnit& u, int unit) {
  // MHz x 100 shown with two decimals; the thousandth keeps 118.00 off 117.99.
  g_num((float)nav.Cfreq[unit] * 0.01f + 0.001f, -47, 22, 3, 2, 7);
  g_num((float)nav.CfreqSTDBY[unit] * 0.01f + 0.001f, -47, 15, 3, 2, u.nc_mode == GNS_TUNE_COM ? 5 : 3);
  g_num((float)nav.Nfreq[unit] * 0.01f + 0.001f, -47, 1, 3, 2, 7);
  g_num((float)nav.NfreqSTDBY[unit] * 0.01f + 0.001f, -47, -6, 3, 2, u.nc_mode == GNS_TUNE_NAV ? 5 : 3);
}

void right_knobs(GnsUnit& u) {
  const int D = knob_pair(RIGHT_KNOB_X);
  if (u.main_mode != GNS_DIRECT_TO) {
    if (D == -1 || D == 1) {
      // The ring moves between the two groups; the picture screens lead
      // into them (0 to the navigation group, 1 to the waypoint group).
      int n = u.main_mode + D;
      while (n < GNS_NAV_GROUP) n += 2;
      while (n > GNS_WPT_GROUP) n -= 2;
      u.main_mode = n;
    } else if (D == -2 || D == 2) {
      u.page += D / 2;
    }
    const int last = (u.main_mode == GNS_NAV_GROUP || u.main_mode == GNS_WPT_GROUP) ? 6 : 1;
    u.page         = u.page < 1 ? 1 : u.page > last ? last : u.page;
    return;
  }
  // Direct-to entry: the ring moves the cursor, the inner knob the character.
  int e = 0;
  if (D == -1 || D == 1) u.scroll_char = (u.scroll_char - 1 + D + 4) % 4 + 1;
  if (D == -2 || D == 2) e = D / 2;
  if (u.scroll_char < 1 || u.scroll_char > 4) u.scroll_char = 1;
  char* id             = nav.nav_id[NAV_GPS];
  id[u.scroll_char - 1] = step_id_char(id[u.scroll_char - 1], e);
  id[4]                 = 0;  // four characters at most
}

}  // namespace gns430_local

void update_430(int unit) {
  using namespace gns430_local;
  PANEL_test_note("update_430", unit);
  const int u_i = unit == 0 ? 0 : 1;
  GnsUnit&  u   = s_unit[u_i];

  // 1-3. Bezel, rocker and power knob work and show without power.
  bezel(u, u_i);

  // 4. Without power the screen is dark, and every such frame restarts the
  // start-up for the next powered one.
  if (!ins_avio) {
    u.off_time = mnw.totl_time;
    return;
  }
  // 5. The screen base: the start-up picture, or the tuning cursor's.
  const bool starting = mnw.totl_time < u.off_time + START_UP_S;
  const int  base     = starting ? SCREEN_START_UP : u.nc_mode == GNS_TUNE_NAV ? SCREEN_NAV_CURSOR : SCREEN_COM_CURSOR;
  plot_ins_overlay(1, 4, 0.0f, base, 6.0f, 1, 0, 1);
  if (starting) return;

  // 6, 7. Tuning and the four frequencies.
  left_knobs(u, u_i);
  frequencies(u, u_i);
  // 8. Screens, pages and the direct-to identifier.
  right_knobs(u);
  // 9, 10. The destination and the screen.
  draw_screen(u, destination());
}
