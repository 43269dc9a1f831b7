// 1_map_plot.cpp -- the 2-D map: the region seen straight down through a
// narrow camera, the road lines, the symbol queue and its symbols, the mile
// scale.
// Runs: main thread, once per frame of the map window's 2-D map; plot_icon
// also from the 2-D overlay.
// Reads: env, con, clou, xdeg, vec_apt, vec_nav, vec_fix, vec_loa, vec_hia,
// the local lists, flt, veh, zoom. Writes: plot_2d, ren's view and shadow
// switches, the camera.
//
// plot_2d_map, in order:
//   layer switches            map_layers
//   camera                    ren.view_xyz, clip distances
//   tab 5 background
//   projection, model-view
//   mouse position            mouse_on_map
//   pixels per mile
//   terrain, flight path
//   roads                     draw_roads
//   symbol queue              map_build_queue
//   symbols, airways          draw_queue, plot_icon; the airports' names last
//   radar (tab 3)
//   mile scale                draw_scale

#include "core/hl_gl.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/terrain_query.h"
#include "nav/1_map.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/0_plot_utils.h"
#include "render/1_terrain.h"
#include "render/HLCamera.h"
#include "render/clouds.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"

std::vector<plot_2d_struct> plot_2d;

namespace {

constexpr float FOV            = 30.0f;  // degrees, the map camera's field of view
constexpr int   TERRAIN_SLOT   = 10;     // caller slot of the terrain height query
constexpr int   ICON_ATLAS     = 329;    // the interface image
constexpr int   ICON_SILHOUETTE = 278;   // + aircraft slot: its top-view image

float FOV_rat = 0.0f;  // FOV / 90: the frustum's tangent

int  skipped_navaids = 0;
bool skipped_seen[64];  // types -8 .. 55 (clamped), index type + 8: each logged once

struct atlas_rect {
  float s1, s2, t1, t2;
};
// The atlas rectangle of a symbol type; false for types without one.
bool icon_rect(int type, bool approach_screen, atlas_rect* r) {
  switch (type) {
  case 1: *r = {378, 392, 238, 254}; return true;
  case 2: *r = {378, 392, 256, 272}; return true;
  case 3:
    *r = approach_screen ? atlas_rect{378, 392, 274, 290} : atlas_rect{306, 377, 219, 290};
    return true;
  case 6: *r = {396, 410, 238, 254}; return true;
  case 7:
  case 8:
  case 9: *r = {396, 410, 256, 272}; return true;
  case 11: *r = {378, 392, 220, 236}; return true;
  case 12:
  case 13: *r = {450, 464, 274, 290}; return true;
  case 14: *r = {405, 413, 282, 290}; return true;
  case 15: *r = {414, 430, 255, 272}; return true;
  case 25: *r = {467, 482, 238, 289}; return true;
  case 26: *r = {485, 500, 238, 289}; return true;
  case 27: *r = {450, 464, 256, 272}; return true;
  case 28: *r = {450, 464, 238, 254}; return true;
  default: return false;
  }
}

// A quad of half-sizes a (across) and b (up) centred on (x, y), turned
// clockwise by psi, corners (-a,-b), (-a,b), (a,b), (a,-b).
void turned_quad(int slot, int color, float x, float y, float a, float b, float psi, float s1, float s2, float t1,
                 float t2) {
  const float r = psi * con.degtorad, c = std::cos(r), s = std::sin(r);
  auto X = [&](float u, float v) { return x + u * c + v * s; };
  auto Y = [&](float u, float v) { return y - u * s + v * c; };
  OGL_2dquad(slot, color, 1.0f, X(-a, -b), Y(-a, -b), s1, t1, X(-a, b), Y(-a, b), s1, t2, X(a, b), Y(a, b), s2, t2,
             X(a, -b), Y(a, -b), s2, t1, 1, 5);
}

float text_width(const char* s) {
  float w = 0.0f;
  for (; *s; s++) w += chr_dx(*s);
  return w;
}

void localizer_feather(float x, float y, int index, int color) {
  if (index < 0 || index >= (int)vec_nav.size()) return;
  const vec_nav_struct& n = vec_nav[(size_t)index];
  const float psi = n.psi_true + 180.0f + z_north_os(n.lat, n.lon);
  const bool  approach = mnw.top_win == MAP_SCREEN_APPROACH;
  const float L = zoom.Pmap_zoom * (approach ? 55.0f : 25.0f), L2 = zoom.Pmap_zoom * (approach ? 60.0f : 30.0f);
  const float d = con.degtorad;
  const float p1x = x + L * std::sin(psi * d), p1y = y + L * std::cos(psi * d);
  const float p2x = x + L2 * std::sin((psi - 4.0f) * d), p2y = y + L2 * std::cos((psi - 4.0f) * d);
  const float p3x = x + L2 * std::sin((psi + 4.0f) * d), p3y = y + L2 * std::cos((psi + 4.0f) * d);
  OGL_line(color, 1.0f, x, y, p1x, p1y);
  OGL_line(color, 1.0f, x, y, p2x, p2y);
  OGL_line(color, 1.0f, x, y, p3x, p3y);
  OGL_line(color, 1.0f, p1x, p1y, p2x, p2y);
  OGL_line(color, 1.0f, p1x, p1y, p3x, p3y);
}

void callout_box(float x, float y, int type, int index, int color) {
  if (index < 0 || index >= (int)vec_nav.size()) return;
  const vec_nav_struct& n = vec_nav[(size_t)index];
  float r = 8.0f;
  if (type == 4 || type == 5) r = 0.0f;
  if (type == 3 && mnw.top_win != MAP_SCREEN_APPROACH) r = 30.0f;
  const float R  = r + 20.0f;
  const float th = (type == 13 ? 315.0f : 135.0f) * con.degtorad;
  const float st = std::sin(th), ct = std::cos(th);
  const float x2 = std::trunc(x + R * st), y2 = std::trunc(y + R * ct);
  OGL_line(color, 1.0f, std::trunc(x + r * st), std::trunc(y + r * ct), x2, y2);
  const float yr = st > 0.0f ? y2 - 10.0f : y2 + 10.0f;
  OGL_fillrect(50, 0.5f, x2 - 33.0f, yr - 10.0f, 66.0f, 20.0f);
  OGL_framerect(color, 1.0f, x2 - 33.0f, yr - 10.0f, 66.0f, 20.0f);
  char name[11];
  std::snprintf(name, sizeof name, "%.10s", n.nav_name);
  OGL_string(color, x2 - 31.0f, yr + 1.0f, name, 9999.0f, 100);
  OGL_string(color, x2 - 31.0f, yr - 8.0f, n.nav_id, 9999.0f, 100);
  if (type == 2) OGL_number(color, x2 - 2.0f, yr - 8.0f, (float)n.frq, 3, 0, 101);
  else OGL_number(color, x2 - 2.0f, yr - 8.0f, n.frq / 100.0f, 5, 2, 101);
}

void range_rings(float x, float y) {
  OGL_framecircle(62, x, y, 100.0f);
  OGL_framecircle(62, x, y, 50.0f);
  for (int k = 0; k < 12; k++) {
    const float a = k * 30.0f * con.degtorad;
    OGL_line(62, 1.0f, x, y, x + 100.0f * std::sin(a), y + 100.0f * std::cos(a));
  }
}

// The local point under the mouse from three projected region corners.
void mouse_on_map(float* mouse_x, float* mouse_z) {
  const double x1 = env.reg_x1_mtr, x2 = env.reg_x2_mtr, z1 = env.reg_z1_mtr, z2 = env.reg_z2_mtr;
  const double c00[3] = {x1, 0, z1}, c10[3] = {x2, 0, z1}, c01[3] = {x1, 0, z2};
  double p00[2], p10[2], p01[2];
  xcam.mtr_to_pix(c00, p00);
  xcam.mtr_to_pix(c10, p10);
  xcam.mtr_to_pix(c01, p01);
  *mouse_x = (p10[0] != p00[0]) ? (float)(x1 + (mnw.mx - p00[0]) * (x2 - x1) / (p10[0] - p00[0]))
                                : (float)(0.5 * (x1 + x2));
  *mouse_z = (p01[1] != p00[1]) ? (float)(z1 + (mnw.my - p00[1]) * (z2 - z1) / (p01[1] - p00[1]))
                                : (float)(0.5 * (z1 + z2));
  if (!std::isfinite(*mouse_x)) *mouse_x = (float)(0.5 * (x1 + x2));
  if (!std::isfinite(*mouse_z)) *mouse_z = (float)(0.5 * (z1 + z2));
}

void draw_roads() {
  float alpha = (zoom.Pmap_zoom - 1.0f) * 0.9f / 19.0f + 0.1f;
  alpha       = std::fmin(std::fmax(alpha, 0.1f), 1.0f);
  const int pl = env.planet == 1 ? 1 : 0;
  for (int i = 0; i < lon_secs[pl] && i < XDEG_LON_TILES; i++)
    for (int j = 0; j < lat_secs[pl] && j < XDEG_LAT_TILES; j++) {
      const xdeg_struct& t = xdeg[i][j];
      for (const auto& cell : t.road_data.final_chains)
        for (const RoadChain_t& c : cell) {
          const auto it = t.road_def.road_types.find(c.type);
          if (it == t.road_def.road_types.end()) continue;
          OGL_setcolorRGBA(it->second.color[0], it->second.color[1], it->second.color[2], alpha, 1);
          glBegin(GL_LINE_STRIP);
          if (c.start_node) glVertex3fv(c.start_node->location);
          for (size_t k = 0; k + 2 < c.shape_points.size(); k += 3) glVertex3fv(&c.shape_points[k]);
          if (c.end_node) glVertex3fv(c.end_node->location);
          glEnd();
        }
    }
}

// While set, plot_icon leaves the airports' names to draw_queue's last pass.
static bool s_names_last = false;

// An airport's name under its symbol, wrapped at 100 units when wider, on a
// near-white box of its own: drawn over the symbols round it (the user's
// aircraft and the localizer feathers stand on the airport it starts at),
// dark symbol colours readable over any terrain.
static void airport_name(float x, float y, int index, int color) {
  const std::string& s = vec_apt[(size_t)index].apt_name;
  float              w = text_width(s.c_str());
  if (w > 100.0f) w *= 0.5f;
  const float left = x - w * 0.5f, top = y - 13.0f;
  struct Extent {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  } e;
  OGL_layout_string(left, top, s, 100.0f, FONT_PROP, 0,
                    [](void* c, int, float gx, float gy) {
                      Extent& b = *static_cast<Extent*>(c);
                      b.x0 = std::fmin(b.x0, gx), b.x1 = std::fmax(b.x1, gx);
                      b.y0 = std::fmin(b.y0, gy), b.y1 = std::fmax(b.y1, gy);
                    },
                    &e);
  if (e.x1 >= e.x0) {
    // Glyph corners in window units: the box from the first corner to the
    // last glyph's cell (8 wide, 10 high), 2 round.
    OGL_fillrect(0, 0.75f, e.x0 - mnw.win_x - 2.0f, e.y0 - mnw.win_y - 1.0f, e.x1 - e.x0 + 12.0f, e.y1 - e.y0 + 12.0f);
  }
  OGL_string(color, left, top, s, 100.0f, FONT_PROP);
}

void draw_queue() {
  const size_t n = plot_2d.size();
  s_names_last   = true;
  for (size_t k = 2; k < n; k++) {
    const plot_2d_struct& e = plot_2d[k];
    if (e.type == 22 || e.type == 23) {
      if (k + 1 >= n) break;
      const plot_2d_struct& f = plot_2d[++k];
      const float ax = std::trunc(e.x_pix), ay = std::trunc(e.y_pix), bx = std::trunc(f.x_pix), by = std::trunc(f.y_pix);
      OGL_line(65, 0.2f, ax, ay, bx, by);
      if (zoom.Pmap_zoom > 2.0f) {
        const std::vector<vec_awy_struct>& v = e.type == 22 ? vec_loa : vec_hia;
        if (e.index < 0 || e.index >= (int)v.size()) continue;
        const std::string& name = v[(size_t)e.index].awy_name;
        const float mx = (ax + bx) * 0.5f, my = (ay + by) * 0.5f, w = 3.0f * (float)name.size();
        OGL_fillrect(65, 0.3f, mx - w - 1.0f, my - 4.0f, 2.0f * w + 2.0f, 9.0f);
        OGL_string(44, mx - w, my - 3.0f, name, 9999.0f, 100);
      }
      continue;
    }
    plot_icon(e.x_pix, e.type, e.y_pix, e.index, e.psi, e.color);
  }
  s_names_last = false;
  // The airports' names, over every symbol.
  if (zoom.Pmap_zoom > 3.0f)
    for (size_t k = 2; k < n; k++) {
      const plot_2d_struct& e = plot_2d[k];
      if (e.type == 1 && e.index >= 0 && e.index < (int)vec_apt.size()) airport_name(e.x_pix, e.y_pix, e.index, e.color);
    }
}

void draw_scale(float pix_per_nm) {
  const float x1 = zoom.Pmap_x1_pix + 5.0f, y1 = zoom.Pmap_y1_pix + 5.0f;
  const float x2 = zoom.Pmap_x2_pix - 5.0f, y2 = zoom.Pmap_y2_pix - 5.0f;
  OGL_line(11, 1.0f, x1, y1, x2, y1);
  OGL_line(11, 1.0f, x1, y1, x1, y2);
  // Without a region there is no mile to count.
  if (!(pix_per_nm > 0.0f) || !std::isfinite(pix_per_nm)) return;
  const float fx = (x2 - x1) / pix_per_nm, fy = (y2 - y1) / pix_per_nm;
  if (!(fx < 1e6f) || !(fy < 1e6f)) return;
  const int nx = (int)fx, ny = (int)fy;
  const int s  = nx > 100 ? 10 : nx > 50 ? 5 : nx > 10 ? 2 : 1;
  for (int i = 0; i <= nx; i += s) {
    const float x = x1 + i * pix_per_nm;
    OGL_line(11, 1.0f, x, y1, x, y1 + 10.0f);
    OGL_number(11, x - 9.0f, y1 + 15.0f, (float)i, 3, 0, 101);
  }
  for (int j = 0; j <= ny; j += s) {
    const float y = y1 + j * pix_per_nm;
    OGL_line(11, 1.0f, x1, y, x1 + 10.0f, y);
    OGL_number(11, x1 + 15.0f, y - 3.0f, (float)j, 3, 0, 101);
  }
}

}  // namespace

map_tab_colours_struct map_tab_colours(int tab) {
  static const map_tab_colours_struct table[6] = {{60, 65, 67}, {60, 65, 67}, {61, 65, 60},
                                                  {62, 62, 62}, {44, 44, 56}, {60, 65, 67}};
  return table[(tab >= 0 && tab <= 5) ? tab : 0];
}

map_layers_struct map_layers(int t, float zoom_v) {
  map_layers_struct m{};
  m.nav     = t == 0 || t == 1 || t == 5 || (t == 2 && zoom_v > 1.5f);
  m.roads   = t == 2 || t == 4;
  m.terrain = t != 5;
  m.radar   = t == 3;
  return m;
}

bool map_navaid_has_symbol(int type) { return (type >= 2 && type <= 9) || (type >= 12 && type <= 15); }
int  map_skipped_navaids() { return skipped_navaids; }

void push_plot_2d_xyz(float x, float y, float z, float psi, int type, int index, int color) {
  const double p[3] = {x, y, z};
  double       pix[2];
  xcam.mtr_to_pix(p, pix);
  plot_2d.push_back(plot_2d_struct{(float)pix[0], (float)pix[1], psi, type, index, color});
}

void push_plot_2d_lle(double lat, double lon, double ele, float psi, int type, int index, int color) {
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, ele);
  push_plot_2d_xyz((float)x, (float)y, (float)z, psi, type, index, color);
}

namespace {

// The local positions of the region's symbols, worked out once per region:
// the lists and the navaids' in_reg flags change only when a region or a
// planet is loaded. The ships' aids (navaids 0 to 5 on Earth) move and are
// converted every frame.
struct map_point {
  float x, y, z;
  int   index;
  int   type;  // navaids: their type; airports: 1 with a tower, 0 without
};
struct map_positions {
  // What the positions were worked out from.
  float       lat_sou = 0, lon_wes = 0;
  int         planet = -1, apt_max = -2, loa_max = -2, hia_max = -2, fix_max = -2;
  const void* data[5] = {};
  size_t      size[5] = {};
  bool        valid   = false;
  std::vector<map_point> apt, loa, hia, fix, nav;
};
map_positions positions;
constexpr int SHIP_AIDS = 6;

map_point local_point(double lat, double lon, double ele, int index, int type) {
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, ele);
  return {(float)x, (float)y, (float)z, index, type};
}

void awy_points(std::vector<map_point>* out, const int32_t* lcl, int max, int cap, const std::vector<vec_awy_struct>& v) {
  out->clear();
  for (int l = 0; l <= max && l < cap; l++) {
    const int w = lcl[l];
    if (w < 0 || w >= (int)v.size()) continue;
    out->push_back(local_point(v[(size_t)w].lat[0], v[(size_t)w].lon[0], 0.0, w, 0));
    out->push_back(local_point(v[(size_t)w].lat[1], v[(size_t)w].lon[1], 0.0, w, 0));
  }
}

void refresh_positions() {
  map_positions& P = positions;
  const void*  data[5] = {vec_apt.data(), vec_nav.data(), vec_fix.data(), vec_loa.data(), vec_hia.data()};
  const size_t size[5] = {vec_apt.size(), vec_nav.size(), vec_fix.size(), vec_loa.size(), vec_hia.size()};
  bool same = P.valid && P.lat_sou == env.lat_sou && P.lon_wes == env.lon_wes && P.planet == env.planet &&
              P.apt_max == apt_lcl_max && P.loa_max == loa_lcl_max && P.hia_max == hia_lcl_max &&
              P.fix_max == fix_lcl_max;
  for (int k = 0; k < 5 && same; k++) same = P.data[k] == data[k] && P.size[k] == size[k];
  if (same) return;
  P.valid = true, P.lat_sou = env.lat_sou, P.lon_wes = env.lon_wes, P.planet = env.planet;
  P.apt_max = apt_lcl_max, P.loa_max = loa_lcl_max, P.hia_max = hia_lcl_max, P.fix_max = fix_lcl_max;
  for (int k = 0; k < 5; k++) P.data[k] = data[k], P.size[k] = size[k];

  P.apt.clear();
  for (int l = 0; l <= apt_lcl_max && l < APT_LCL_SLOTS; l++) {
    const int a = apt_lcl_to_wrl[l];
    if (a < 0 || a >= (int)vec_apt.size() || vec_apt[(size_t)a].rwy.empty()) continue;
    const vec_apt_struct& A = vec_apt[(size_t)a];
    P.apt.push_back(local_point(A.rwy[0].lat, A.rwy[0].lon, A.ele_mtrs, a, A.atc_twr ? 1 : 0));
  }
  awy_points(&P.loa, loa_lcl_to_wrl, loa_lcl_max, 400, vec_loa);
  awy_points(&P.hia, hia_lcl_to_wrl, hia_lcl_max, 200, vec_hia);
  P.fix.clear();
  for (int l = 0; l <= fix_lcl_max && l < 1200; l++) {
    const int f = fix_lcl_to_wrl[l];
    if (f < 0 || f >= (int)vec_fix.size()) continue;
    P.fix.push_back(local_point(vec_fix[(size_t)f].lat, vec_fix[(size_t)f].lon, 0.0, f, 11));
  }
  // Navaids: those of the region that have a symbol (the ships' aids apart).
  P.nav.clear();
  for (size_t i = SHIP_AIDS; i < vec_nav.size(); i++) {
    const vec_nav_struct& n = vec_nav[i];
    if (!n.in_reg) continue;
    if (!map_navaid_has_symbol(n.type)) {
      const int slot = n.type < -8 ? 0 : n.type > 55 ? 63 : n.type + 8;
      if (!skipped_seen[slot]) {
        skipped_seen[slot] = true;
        xer << "plot_2d_map: navaid " << n.nav_id << " of type " << n.type << " has no map symbol; left off\n";
      }
      skipped_navaids++;
      continue;
    }
    P.nav.push_back(local_point(n.lat, n.lon, n.ele_mtrs, (int)i, n.type));
  }
}

// A navaid's turn on the map: the course of localizers and markers, the
// magnetic variation of VORs.
float navaid_psi(int type, const vec_nav_struct& n) {
  if (type == 5 || type == 7 || type == 8 || type == 9) return n.psi_true;
  if (type == 3) return env.mag_var;
  return 0.0f;
}

}  // namespace

void map_forget_positions() { positions.valid = false; }

void map_build_queue(bool nav_layer) {
  const map_tab_colours_struct col = map_tab_colours(stg.mapW_tab);
  refresh_positions();
  const map_positions& P = positions;
  plot_2d.clear();
  push_plot_2d_xyz(clou.cld_buc00_origin_x, 0.0f, clou.cld_buc00_origin_z, 0.0f, 0, 0, 0);
  push_plot_2d_xyz(clou.cld_buc00_origin_x + clou.all_bucs_dx, 0.0f, clou.cld_buc00_origin_z - clou.all_bucs_dz, 0.0f,
                   0, 0, 0);

  for (const map_point& a : P.apt) push_plot_2d_xyz(a.x, a.y, a.z, 0.0f, 1, a.index, a.type ? col.apt_twr : col.apt);
  if (nav_layer) {
    // Airways of the tab, in pairs.
    if (stg.mapW_tab == 0)
      for (const map_point& w : P.loa) push_plot_2d_xyz(w.x, w.y, w.z, 0.0f, 22, w.index, col.nav);
    if (stg.mapW_tab == 1)
      for (const map_point& w : P.hia) push_plot_2d_xyz(w.x, w.y, w.z, 0.0f, 23, w.index, col.nav);
    // Fixes, only close in.
    if (zoom.Pmap_zoom > 5.0f)
      for (const map_point& f : P.fix) push_plot_2d_xyz(f.x, f.y, f.z, 0.0f, 11, f.index, col.nav);
    // The ships' aids where they are now, then the region's navaids.
    for (int i = 0; i < SHIP_AIDS && i < (int)vec_nav.size(); i++) {
      const vec_nav_struct& n = vec_nav[(size_t)i];
      if (!n.in_reg || !map_navaid_has_symbol(n.type)) continue;
      push_plot_2d_lle(n.lat, n.lon, n.ele_mtrs, navaid_psi(n.type, n), n.type, i, col.nav);
    }
    for (const map_point& n : P.nav)
      push_plot_2d_xyz(n.x, n.y, n.z, navaid_psi(n.type, vec_nav[(size_t)n.index]), n.type, n.index, col.nav);
  }
  if (stg.draw_boats)
    for (int i = 0; i < 4; i++) push_plot_2d_xyz(env.boat_x[i], env.boat_y[i], env.boat_z[i], env.boat_psi[i], 25 + i, 0, 0);
  const int n = TolvPGetNumberPlanesToHandle(stg.num_acf, 0);
  for (int i = 0; i < n && i < 10; i++)
    push_plot_2d_xyz((float)flt[i].dob_x, (float)flt[i].dob_y, (float)flt[i].dob_z, flt[i].psi, 24, i, i == 0 ? 71 : 72);
}

void plot_2d_map(float* mouse_x, float* mouse_z) {
  if (FOV_rat == 0.0f) FOV_rat = FOV / 90.0f;
  // 1. Layers.
  const map_layers_struct layers = map_layers(stg.mapW_tab, zoom.Pmap_zoom);

  // 2. No shadow, light map or sun reflection in the map.
  ren.shadow_build_tex = ren.shadow_final_tex = 0;
  ren.plot_lan_litemap = ren.plot_sun_reflect = ren.sha_or_lit_or_sun = 0;

  // 3. Camera over the map centre, looking straight down.
  const float X = env.reg_x2_mtr - env.reg_x1_mtr, Z = env.reg_z2_mtr - env.reg_z1_mtr;
  float a = (X / Z) / (zoom.Pmap_dx_pix / zoom.Pmap_dy_pix);
  if (!(a >= 1.0f)) a = 1.0f;
  const float H = Z / zoom.Pmap_zoom * a / FOV_rat * 0.75f;
  ren.view_xyz[0] = ren.viewer_x = zoom.Pmap_osx_mtr;
  ren.view_xyz[1] = H;
  ren.view_xyz[2] = ren.viewer_z = zoom.Pmap_osz_mtr;
  ren.final_psi = 0.0f, ren.final_the = -90.0f, ren.final_phi = 0.0f;
  const float h        = H - return_terrain_y(zoom.Pmap_osx_mtr, zoom.Pmap_osz_mtr, TERRAIN_SLOT);
  const float far_clip = std::sqrt(3.0f * h * h) + 1000.0f, near_clip = far_clip * 0.0001f;
  const bool  camera_ok = std::isfinite(H) && H > 0.0f && std::isfinite(far_clip);

  // 4. Tab 5: plain grey.
  if (!layers.terrain) OGL_fillrect(50, 1.0f, zoom.Pmap_x1_pix, zoom.Pmap_y1_pix, zoom.Pmap_dx_pix, zoom.Pmap_dy_pix);

  float pix_per_nm = 0.0f;
  *mouse_x = *mouse_z = 0.0f;
  if (camera_ok) {
    // 5. Projection and model-view.
    OGL_viewport(3, -FOV_rat, -FOV_rat, FOV_rat, FOV_rat, mnw.win_x + zoom.Pmap_x1_pix, mnw.win_y + zoom.Pmap_y1_pix,
                 mnw.win_x + zoom.Pmap_x2_pix, mnw.win_y + zoom.Pmap_y2_pix, near_clip, far_clip, 1.0f);
    xcam.Rotate(ren.final_the, -1.0, 0.0, 0.0);
    xcam.Rotate(ren.final_psi, 0.0, 1.0, 0.0);
    xcam.Translate(-ren.view_xyz[0], -ren.view_xyz[1], -ren.view_xyz[2]);
    glLoadMatrixd(xcam.mModelView);

    // 6. Mouse. 7. Pixels per mile.
    mouse_on_map(mouse_x, mouse_z);
    const double o[3] = {0, 0, 0}, m[3] = {con.nmtomtrs, 0, 0};
    double       po[2], pm[2];
    xcam.mtr_to_pix(o, po);
    xcam.mtr_to_pix(m, pm);
    pix_per_nm = (float)(pm[0] - po[0]);

    // 8. Light and state; 9. terrain and path.
    const GLfloat amb[4] = {0.5f, 0.5f, 0.5f, 1.0f}, dif[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat pos[4] = {-0.55f, 0.55f, -0.55f, 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
    OGL_setstate(1, 0, 2, 4, 8, 10);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (layers.terrain) OGL_terrain_grid(1, 0);
    plot_flight_path_3d();

    // 10. Cut to the map; 11. roads.
    OGL_scissors(zoom.Pmap_x1_pix, zoom.Pmap_y1_pix, zoom.Pmap_dx_pix, zoom.Pmap_dy_pix);
    OGL_setstate(1, 0, 3, 5, 9, 11);
    if (layers.roads) draw_roads();

    // 12. The queue, in this camera.
    map_build_queue(layers.nav);
  } else {
    OGL_scissors(zoom.Pmap_x1_pix, zoom.Pmap_y1_pix, zoom.Pmap_dx_pix, zoom.Pmap_dy_pix);
    plot_2d.clear();
  }

  // 13. Back to the canvas: the symbols.
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  OGL_setstate(1, 0, 3, 5, 9, 11);
  draw_queue();

  // 14. Radar.
  if (layers.radar && plot_2d.size() >= 2)
    clou.radar_plot(zoom.Pmap_x1_pix, plot_2d[0].x_pix, zoom.Pmap_y1_pix, plot_2d[0].y_pix, zoom.Pmap_x2_pix,
                    plot_2d[1].x_pix, zoom.Pmap_y2_pix, plot_2d[1].y_pix, 44, 0.5f, 0);
  OGL_scissors_end();

  // 15. Scale.
  draw_scale(pix_per_nm);
}

void plot_icon(float x, int type, float y, int index, float psi, int color) {
  const bool approach = mnw.top_win == MAP_SCREEN_APPROACH;
  atlas_rect r{};
  if (icon_rect(type, approach, &r)) {
    turned_quad(ICON_ATLAS, color, x, y, (r.s2 - r.s1) * 0.5f, (r.t2 - r.t1) * 0.5f, psi, r.s1 / 512.0f,
                r.s2 / 512.0f, r.t1 / 512.0f, r.t2 / 512.0f);
  } else if (type == 24) {
    if (index < 0 || index >= VEH_SLOTS) return;
    const float span = veh[index].size_x, len = veh[index].size_z;
    float a = 15.0f, b = 15.0f;  // without a real size: a square of 30 x 30
    if (span > 0.0f && len > 0.0f && std::isfinite(span) && std::isfinite(len)) {
      a = 15.0f * std::sqrt(span / len);
      b = 15.0f * std::sqrt(len / span);
    }
    turned_quad(ICON_SILHOUETTE + index, color, x, y, a, b, psi, 0.0f, 1.0f, 0.0f, 1.0f);
    if (index == 0 && mnw.top_win == MAP_SCREEN_INSTRUCTOR) range_rings(x, y);
    return;
  } else if (type == 4 || type == 5) {
    localizer_feather(x, y, index, color);
  } else {
    char num[32];
    std::snprintf(num, sizeof num, "(%1.2f)", (double)type);
    __MACIBM_alert(0, "Bad plot_icon type!", "Type is:", num, "", ALERT_FATAL, "1_map", 94);
    return;
  }

  // Labels close in.
  if (zoom.Pmap_zoom > 3.0f) {
    if (type == 11 && index >= 0 && index < (int)vec_fix.size()) {
      const char* s = vec_fix[(size_t)index].fix_name;
      OGL_string(color, x - text_width(s) * 0.5f, y - 13.0f, s, 9999.0f, 100);
    }
    if (type == 1 && !s_names_last && index >= 0 && index < (int)vec_apt.size()) airport_name(x, y, index, color);
  }
  // Callouts of radio aids.
  if (type == 2 || type == 3 || type == 13 || ((type == 4 || type == 5) && approach)) callout_box(x, y, type, index, color);
}
