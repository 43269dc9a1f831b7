// 1_map.cpp -- the map window's frame: its layout, tabs, the 3-D view of the
// region, the aircraft list, the follow switch, the map click that places an
// aircraft (and tells an instructor's peer), and the custom placement values.
// Runs: main thread, once per frame on screens 16, 18 and 23.
// Reads: flt, veh, env, con, skyc, mnw's mouse, stl.text.
// Writes: zoom's map rectangle, stg.cus_*, stg.mapW_tab, mnw.map_is_3d,
// mnw.top_win (a click that returns to flying).
//
// manage_map, in order:
//   layout and flags         map_layout
//   background, tabs, 2-D/3-D
//   3-D view (and return)    map_draw_3d_view
//   map rectangle, frames
//   instructor fields        map_instructor_fields        (screen 18)
//   placement values         enter_placement_specs
//   aircraft list            map_aircraft_list
//   instructor buttons       map_instructor_buttons       (screen 18)
//   pan/zoom, follow button
//   2-D map                  plot_2d_map
//   frequency box            map_freq_box                 (screen 23)
//   map click                map_click
//   approach profile         map_profile                  (screens 18, 23)

#include "nav/1_map.h"

#include "core/hl_gl.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "devices/HL_NET.h"
#include "flightmodel/2_math_frame.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/0_plot_utils.h"
#include "render/1_terrain.h"
#include "render/HLCamera.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "sim/init_flt.h"

namespace {

constexpr int TEXT_3D_HELP      = 288;
constexpr int TEXT_YOUR_ACF     = 530;
constexpr int TEXT_FOLLOW       = 588;
constexpr int TEXT_OTHER_ACF    = 626;
constexpr int TEXT_TABS[6]      = {800, 801, 802, 803, 804, 44};

int reset_to_acf = 0;  // the map follows the user's aircraft

// Nearest whole number, halves away from zero, clamped into 0 .. hi (NaN 0).
long pmap_field(double v, long hi) {
  if (!(v == v)) return 0;
  const double r = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
  if (r < 0) return 0;
  if (r > (double)hi) return hi;
  return (long)r;
}

// The 3-D view of the region from an orbit about the local origin.
void map_draw_3d_view(const map_layout_struct& L) {
  const float X = env.reg_x2_mtr - env.reg_x1_mtr, Z = env.reg_z2_mtr - env.reg_z1_mtr;
  const float D = 1.5f * std::sqrt(X * X + Z * Z);
  const float far_clip = D, near_clip = D * 0.0001f, dist = 0.35f * D / zoom.Pmap3_zoom;
  const float vx1 = L.x1, vy1 = L.y1, vx2 = mnw.win_dx - L.x1, vy2 = mnw.win_dy - 67.0f;

  // The sky colour behind the terrain.
  const uint8_t* sky = skyc.raw_sky_256[0][8][32][8];
  float r = sky[0] / 255.0f, g = sky[1] / 255.0f, b = sky[2] / 255.0f;
  if (ren.night_vision_on) {
    g = std::fmin(std::fmax(r + g + b, 0.0f), 1.0f);
    r = b = 0.0f;
  }
  OGL_setstate(1, 0, 3, 4, 9, 11);
  OGL_setcolorRGBA(r, g, b, ren.current_alpha, 1);
  glBegin(GL_QUADS);
  glVertex2f(mnw.win_x + vx1, mnw.win_y + vy1);
  glVertex2f(mnw.win_x + vx1, mnw.win_y + vy2);
  glVertex2f(mnw.win_x + vx2, mnw.win_y + vy2);
  glVertex2f(mnw.win_x + vx2, mnw.win_y + vy1);
  glEnd();
  // A region of no extent has nothing to look at.
  if (!(D > 0.0f) || !std::isfinite(D)) return;

  OGL_viewport(3, -1.0f, -1.0f, 1.0f, 1.0f, mnw.win_x + vx1, mnw.win_y + vy1, mnw.win_x + vx2, mnw.win_y + vy2,
               near_clip, far_clip, 1.0f);
  xcam.Translate(0.0, 0.0, -dist);
  xcam.Rotate(zoom.Pmap3_the_rad * con.radtodeg - 90.0, -1.0, 0.0, 0.0);
  xcam.Rotate(zoom.Pmap3_psi_rad * con.radtodeg, 0.0, 1.0, 0.0);
  glLoadMatrixd(xcam.mModelView);

  const GLfloat fog[4] = {r, g, b, 1.0f};
  glFogfv(GL_FOG_COLOR, fog);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 0.2f * D);
  glFogf(GL_FOG_END, D);
  const GLfloat amb[4] = {0.5f, 0.5f, 0.5f, 1.0f}, dif[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  const GLfloat pos[4] = {-0.55f, 0.55f, -0.55f, 0.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
  glLightfv(GL_LIGHT0, GL_POSITION, pos);

  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  OGL_terrain_grid(1, 0);
  plot_flight_path_3d();
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  OGL_setstate(1, 1, 3, 4, 9, 11);
  OGL_string(41, 20.0f, 20.0f, map_text(TEXT_3D_HELP), 9999.0f, 100);
}

// One radio item per aircraft the simulator flies.
void map_aircraft_list() {
  const int n = TolvPGetNumberPlanesToHandle(stg.num_acf, 0);
  char      label[64];
  for (int i = 0; i < n && i < 10; i++) {
    const float y = mnw.win_dy - 270.0f - 20.0f * i;
    if (i == 0) {
      BTN_is_int(mnw.win_dx - 101.0f, y, &stg.cus_acf_to_place, 0, map_text(TEXT_YOUR_ACF));
    } else {
      map_aircraft_label(label, sizeof label, map_text(TEXT_OTHER_ACF), (double)i);
      BTN_is_int(mnw.win_dx - 101.0f, y, &stg.cus_acf_to_place, i, label);
    }
  }
}

// A click in the map places the chosen aircraft at the point under the
// mouse. True when the window closed.
bool map_click_place(const map_layout_struct& L, float mouse_x, float mouse_z) {
  if (!mnw.mouse_clicked) return false;
  if (mnw.mx < zoom.Pmap_x1_pix || mnw.mx > zoom.Pmap_x2_pix || mnw.my < zoom.Pmap_y1_pix ||
      mnw.my > zoom.Pmap_y2_pix)
    return false;
  double lat, lon, ele;
  xdob_latlonel_with_xyz(&lat, &lon, &ele, mouse_x, 0.0, mouse_z);
  stg.cus_lat = (float)lat;
  stg.cus_lon = (float)lon;
  if (L.instructor) {
    char text[PMAP_CHARS + 1];
    map_pmap_text(text);
    NET_send("PMAP", text, PMAP_CHARS, NET_SLOT_INSTRUCTED);
  }
  const int p = stg.cus_acf_to_place;
  if (p == 0) {
    init_flt_0(1200, 0);
    if (!L.instructor) {
      mnw.top_win = MAP_SCREEN_MAP;
      MACIBM_startwind(0, "from map-click");
      return true;
    }
    return false;
  }
  if (p < 0 || p >= 10) return false;
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, stg.cus_lat, stg.cus_lon, stg.cus_alt_mtrs);
  init_flt_p(p, 0.0f, stg.cus_psi_true, 0.0f, (float)x, (float)y, (float)z, stg.cus_v_msc, 0);
  return false;
}

}  // namespace

const char* map_text(int n) { return (n >= 0 && n < STL_TEXTS) ? stl.text[n].c_str() : ""; }

map_layout_struct map_layout(int top_win) {
  map_layout_struct L{};
  L.profile    = top_win == MAP_SCREEN_APPROACH || top_win == MAP_SCREEN_INSTRUCTOR;
  L.instructor = top_win == MAP_SCREEN_INSTRUCTOR;
  L.x1         = L.instructor ? 163.0f : 15.0f;
  L.ybot       = L.instructor ? 55.0f : 15.0f;
  L.y1         = L.profile ? L.ybot + 210.0f : 15.0f;
  return L;
}

void map_pmap_text(char out[PMAP_CHARS + 1]) {
  std::snprintf(out, PMAP_CHARS + 1, "%07ld%07ld%03ld%06ld%05ld%03ld%02ld",
                pmap_field(((double)stg.cus_lon + 500.0) * 10000.0, 9999999),
                pmap_field(((double)stg.cus_lat + 500.0) * 10000.0, 9999999), pmap_field(stg.cus_psi_true, 999),
                pmap_field(stg.cus_alt_mtrs, 999999), pmap_field(stg.cus_v_msc, 99999),
                pmap_field((double)stg.cus_pwr * 100.0, 999), pmap_field(stg.cus_acf_to_place, 99));
}

bool map_format_takes_one_double(const char* f) {
  int conversions = 0;
  for (const char* p = f; *p; p++) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      p++;
      continue;
    }
    // Flags, width, precision: digits only (no '*'), then one conversion.
    p++;
    while (*p && std::strchr("-+ #0", *p)) p++;
    int width = 0;
    while (*p >= '0' && *p <= '9') {
      if (++width > 3) return false;
      p++;
    }
    if (*p == '.') {
      p++;
      int prec = 0;
      while (*p >= '0' && *p <= '9') {
        if (++prec > 2) return false;
        p++;
      }
    }
    if (!*p || !std::strchr("fFeEgGaA", *p)) return false;
    conversions++;
  }
  return conversions == 1;
}

void map_aircraft_label(char* out, size_t size, const char* format, double number) {
  if (size == 0) return;
  if (!format) format = "";
  if (map_format_takes_one_double(format)) {
    std::snprintf(out, size, format, number);
  } else {
    std::snprintf(out, size, "%s %1.0f", format, number);
  }
}

int  map_reset_to_acf() { return reset_to_acf; }
void map_test_reset() { reset_to_acf = 0; }

void manage_map() {
  // 1. Screen flags and layout.
  const map_layout_struct L = map_layout(mnw.top_win);

  // 2. Background, tabs, 2-D / 3-D.
  BTN_fillwin(1, 1);
  for (int i = 0; i < 6; i++) BTN_tab(i, 0, &stg.mapW_tab, i, map_text(TEXT_TABS[i]));
  BTN_is_int(mnw.win_dx - 100.0f, mnw.win_dy - 37.0f, &mnw.map_is_3d, 0, "2-D");
  BTN_is_int(mnw.win_dx - 50.0f, mnw.win_dy - 37.0f, &mnw.map_is_3d, 1, "3-D");

  // 3. The 3-D view takes the whole frame.
  if (mnw.map_is_3d) {
    map_draw_3d_view(L);
    return;
  }

  // 4. Map rectangle and frames.
  zoom.Pmap_x1_pix = L.x1;
  zoom.Pmap_y1_pix = L.y1;
  zoom.Pmap_x2_pix = mnw.win_dx - 119.0f;
  zoom.Pmap_y2_pix = mnw.win_dy - 67.0f;
  zoom.Pmap_xc_pix = 0.5f * (zoom.Pmap_x1_pix + zoom.Pmap_x2_pix);
  zoom.Pmap_yc_pix = 0.5f * (zoom.Pmap_y1_pix + zoom.Pmap_y2_pix);
  zoom.Pmap_dx_pix = zoom.Pmap_x2_pix - zoom.Pmap_x1_pix;
  zoom.Pmap_dy_pix = zoom.Pmap_y2_pix - zoom.Pmap_y1_pix;
  static const std::string no_title;
  BTN_frame2(15, L.x1 - 5.0f, L.y1 - 5.0f, zoom.Pmap_dx_pix + 10.0f, zoom.Pmap_dy_pix + 10.0f, no_title);
  if (L.profile) BTN_frame2(15, L.x1 - 5.0f, L.ybot - 5.0f, zoom.Pmap_dx_pix + 10.0f, 200.0f, no_title);

  // 5 - 8. Fields, lists and buttons.
  if (L.instructor) map_instructor_fields();
  enter_placement_specs();
  map_aircraft_list();
  if (L.instructor) map_instructor_buttons();

  // 9. Pan and zoom, follow button.
  BTN_pan_zoom(mnw.win_dx - 58.0f, L.ybot + 70.0f);
  if (BTN_action(mnw.win_dx - 60.0f, L.ybot + 3.0f, reset_to_acf, 0, map_text(TEXT_FOLLOW))) reset_to_acf = !reset_to_acf;
  if (reset_to_acf) {
    zoom.Pmap_osx_mtr = (float)flt[0].dob_x;
    zoom.Pmap_osz_mtr = (float)flt[0].dob_z;
    if (!L.instructor) reset_to_acf = 0;
  }
  if (zoom.Pmap_zoom <= 1.0f) reset_to_acf = 0;

  // 10 - 13. Map, frequencies, click, profile.
  float mouse_x = 0.0f, mouse_z = 0.0f;
  plot_2d_map(&mouse_x, &mouse_z);
  if (mnw.top_win == MAP_SCREEN_APPROACH) map_freq_box();
  if (map_click_place(L, mouse_x, mouse_z)) return;
  if (L.profile) map_profile(L.ybot);
}

// ---------------------------------------------------------------------------
// Custom placement values
// ---------------------------------------------------------------------------

void set_placement_specs() {
  if (flt[0].onground_any) return;
  stg.cus_psi_true = flt[0].psi;
  stg.cus_alt_mtrs = (float)flt[0].dob_ele;
  stg.cus_v_msc    = flt[0].V_msc;
  if (!flt[0].engn.empty()) stg.cus_pwr = flt[0].engn[0].thro_ref;
}

float map_speed_limit_kts() {
  const float v_orb = std::sqrt(con.planet_mu / (stg.cus_alt_mtrs + con.planet_rad)) * con.msctokts;
  float sigma = find_standard_rho(env.planet, stg.cus_alt_mtrs) / 1.225f;
  if (!(sigma > 0.01f)) sigma = 0.01f;  // NaN too
  if (sigma > 1.0f) sigma = 1.0f;
  if (sigma > 0.01f) return std::fmin(v_orb, 1.5f * veh[0].Vne_kts / std::sqrt(sigma));
  return v_orb;
}

void enter_placement_specs() {
  const float limit = map_speed_limit_kts();
  const float W = mnw.win_dx, H = mnw.win_dy;
  BTN_flt_range(W - 47.0f, H - 85.0f, &stg.cus_psi_true, 3, 0, 0.0f, 360.0f, map_text(0));
  float alt_ft = stg.cus_alt_mtrs * con.mtrstoft;
  BTN_flt(W - 77.0f, H - 135.0f, &alt_ft, 6, 0, 1, map_text(1));
  stg.cus_alt_mtrs = alt_ft * con.fttomtrs;
  float kts = stg.cus_v_msc * con.msctokts;
  BTN_flt_range(W - 67.0f, H - 185.0f, &kts, 5, 0, 0.0f, limit, map_text(2));
  stg.cus_v_msc = kts * con.ktstomsc;
  BTN_flt_range(W - 47.0f, H - 230.0f, &stg.cus_pwr, 3, 2, 0.0f, 1.0f, map_text(36));
}
