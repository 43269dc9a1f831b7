// OLD_hits.cpp -- the legacy HITS display (type 227): its page buttons, the
// synthetic-view page (runway and approach-frame overlay, head-up symbols,
// HSI, vertical-speed tape, barometric and Mach readouts) and the map page;
// and the weapons camera (type 229), which steers one bomb by a drag.
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
// Reads: ins_type, ins_size, ins_avio, ins_esys, ins_copi01, ins_emer01,
// flt[0] (indicated values, Mach, height above ground, failures), nav
// (baro), con, stg.bom_armed, msc.show_hotspots, mnw (mouse, origin,
// window), ren (view, heading, pitch, roll, field of view, HUD brightness),
// veh[0] (head-up glass, weapons), the region's airports and runway strips.
// Writes: HITS_mode, mnw.cursor_type, the steered weapon's rudd_rat and
// elev_rat, xcam and the OpenGL projection and state, mnw.win_x/win_y
// (put back before it returns).
#include "OLD_hits.h"

#include <cassert>
#include <cmath>

#include "OLD_flight.h"
#include "OLD_efis_map.h"
#include "OLD_prims.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "flightmodel/hl_inline.h"
#include "nav/io_apt_nav.h"
#include "render/HLCamera.h"
#include "render/zoom.h"
#include "scenery/fin_scn.h"
#include "shell/HL_GRAPH.h"

int32_t HITS_mode[OLD_HITS_COUNTERS] = {OLD_HITS_PAGE_VIEW, OLD_HITS_PAGE_MAP};

void OLD_test_reset_hits() {
  HITS_mode[0] = OLD_HITS_PAGE_VIEW;
  HITS_mode[1] = OLD_HITS_PAGE_MAP;
}

namespace {

constexpr int OLD_HITS_FAIL_EFIS_1 = 14;   // the EFIS 1 failure blanks both types
constexpr int OLD_TYPE_HITS        = 227;
constexpr int OLD_TYPE_WPN_CAMERA  = 229;
constexpr int OLD_VIEW_FORWARD     = 1500;  // the forward cockpit view: the runway overlay cuts to the glass

// The two bomb kinds the weapons camera steers (weapon file type codes).
constexpr int32_t OLD_WPN_BOMB_A = 14;
constexpr int32_t OLD_WPN_BOMB_B = 21;
constexpr int     OLD_WPN_SLOTS  = 24;  // weapon attachments 0 to 23

// The weapons camera's steering box: centre (unscaled), half side, and the
// offset that gives full command.
constexpr float OLD_STEER_X    = 0.0f;
constexpr float OLD_STEER_Y    = -62.0f;
constexpr float OLD_STEER_HALF = 15.0f;
constexpr float OLD_STEER_FULL = 9.0f;

// The HITS display's screen, unscaled, about the instrument centre: the
// head-up symbols and the runway overlay's viewport.
constexpr float OLD_SCREEN_L = -113.0f, OLD_SCREEN_B = -26.0f, OLD_SCREEN_R = 114.0f, OLD_SCREEN_T = 154.0f;

// Runway overlay: the search box reaches 24 nm, approach frames are drawn
// for runway ends closer than 12 nm, 15 of them from 0.1 to 2.9 nm out on a
// path rising 0.05 m per metre (2.86 degrees).
constexpr float OLD_HUD_REACH_NM  = 24.0f;
constexpr float OLD_HUD_FRAMES_NM = 12.0f;
constexpr int   OLD_HUD_FRAMES    = 15;

float clamp_unit(float v) { return v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v; }

// [SECTION] Runway overlay

// Octant 1 to 8 of a heading by 45-degree steps; below 0 is octant 1.
int hud_octant(float psi) {
  const float lim[7] = {45, 90, 135, 180, 225, 270, 315};
  for (int o = 0; o < 7; ++o)
    if (psi < lim[o]) return o + 1;
  return 8;
}

// One runway end's approach frames: cross-section P, heading h from it.
void hud_frames(const vec_rwy_pol_struct& P, float h, float view_x, float view_z, float frame_range, float green) {
  const float N  = con.nmtomtrs;
  const float Mx = (P.xyz[0][0] + P.xyz[1][0]) * 0.5f;
  const float My = (P.xyz[0][1] + P.xyz[1][1]) * 0.5f;
  const float Mz = (P.xyz[0][2] + P.xyz[1][2]) * 0.5f;
  const float d  = std::sqrt((Mx - view_x) * (Mx - view_x) + (Mz - view_z) * (Mz - view_z));
  if (!(d < frame_range)) return;
  const float s = (float)std::sin((double)(h * con.degtorad));
  const float c = (float)std::cos((double)(h * con.degtorad));
  // The count stops the walk where a huge mile would not move D.
  float D = 0.1f * N;
  for (int n = 0; n < OLD_HUD_FRAMES && D <= 3.0f * N; ++n, D = D + 0.2f * N) {
    const float q  = 0.01f * D > 10.0f ? 0.01f * D : 10.0f;
    const float Cx = Mx - D * s, Cy = My + 0.05f * D, Cz = Mz + D * c;
    float       k  = 1.0f - D * con.mtrstonm / 6.0f;
    k              = k < 0.5f ? 0.5f : k > 1.0f ? 1.0f : k;
    OGL_setcolorRGBA(0.0f, green, 0.0f, k, 1);
    const float lx = Cx - 2.0f * q * c, lz = Cz - 2.0f * q * s;
    const float rx = Cx + 2.0f * q * c, rz = Cz + 2.0f * q * s;
    glVertex3f(lx, Cy + q, lz);
    glVertex3f(lx, Cy - q, lz);
    glVertex3f(rx, Cy + q, rz);
    glVertex3f(rx, Cy - q, rz);
    glVertex3f(lx, Cy - q, lz);
    glVertex3f(rx, Cy - q, rz);
  }
}

// [SECTION] Synthetic-view page

// The camera of the current view over the display's screen, so that the
// runway overlay's world lines lie where the pilot sees the runways: the
// viewer's place and heading, the frame's pitch and roll, the horizontal
// field of view across the screen's width. The overlay then runs with the
// instrument origin at zero, as its glass clip measures from there.
void hits_runway_overlay() {
  const float s  = ins_size;
  const float x1 = mnw.win_x + OLD_SCREEN_L * s, x2 = mnw.win_x + OLD_SCREEN_R * s;
  const float y1 = mnw.win_y + OLD_SCREEN_B * s, y2 = mnw.win_y + OLD_SCREEN_T * s;
  // A slot off any screen (a scale or place that is not a number, or huge)
  // or a field of view that is no angle has no picture to draw into.
  constexpr float FAR_PX = 1.0e5f;
  if (!(std::fabs(x1) < FAR_PX && std::fabs(x2) < FAR_PX && std::fabs(y1) < FAR_PX && std::fabs(y2) < FAR_PX))
    return;
  if (!(ren.FOV > 0.0f && ren.FOV < 180.0f)) return;
  const float t   = std::tan(ren.FOV * 0.5f * con.degtorad);
  const float far = 2.0f * OLD_HUD_REACH_NM * con.nmtomtrs;  // the search box's far corner with room
  OGL_viewport(3, -t, -t, t, t, x1, y1, x2, y2, 1.0f, far, 1.0f);
  xcam.Rotate(ren.final_phi, 0, 0, 1);
  xcam.Rotate(ren.final_the, -1, 0, 0);
  xcam.Rotate(ren.final_psi, 0, 1, 0);
  xcam.Translate(-ren.view_xyz[0], -ren.view_xyz[1], -ren.view_xyz[2]);
  glLoadMatrixd(xcam.mModelView);
  const float wx = mnw.win_x, wy = mnw.win_y;
  mnw.win_x = mnw.win_y = 0.0f;
  OLD_plot_cool_hud(1);
  mnw.win_x = wx, mnw.win_y = wy;
}

void hits_view_page() {
  const float s = ins_size;
  // 1, 2. The runways under the view's camera, then the panel projection.
  hits_runway_overlay();
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  // 3. The head-up symbols over the screen, unscaled.
  OLD_plot_nrml_hud(OLD_SCREEN_L, OLD_SCREEN_B, OLD_SCREEN_R, OLD_SCREEN_T, 1);
  // 4. The HSI below the screen.
  const float wx = mnw.win_x, wy = mnw.win_y;
  mnw.win_y = wy - 76.0f * s;
  OLD_update_DG_HSI();
  // 5. The vertical-speed tape right of it, hundreds of feet a minute.
  mnw.win_x = wx + 100.0f * s;
  const float V = flt[0].ind_vvi_fpm[ins_emer01] * 0.01f;
  OGL_fillrect(62, 1.0f, -12.0f * s, -50.0f * s, 24.0f * s, 100.0f * s);
  OLD_plot_clear_tape(44, 45, -11, 10, 0, 50, -999, V, 1, 5, 5, OLD_CLEAR_SIGNLESS, 0, 110);
  OLD_OGL_number(44, -25.0f * s, -3.0f * s, V, 2, 0, 1, 110);
  // 6. The origin back at the centre.
  mnw.win_x = wx, mnw.win_y = wy;
  // 7. The altimeter setting: millibars, or inches of mercury times 100.
  const float f = con.metric_press ? con.hg_tomil : 100.0f;
  OLD_OGL_number(50, 88.0f * s, -22.0f * s, nav.baro_setting_HG[ins_copi01] * f, 4, 0, 0, 110);
  // 8, 9. Mach and its label.
  OLD_OGL_number(46, -98.0f * s, -22.0f * s, flt[0].Mach, 5, 3, 0, 110);
  OLD_OGL_string(46, -111.0f * s, -22.0f * s, "M=", 9999, 110);
}

// [SECTION] Weapons camera

// The bomb the camera follows: the highest-numbered one in flight, else the
// highest-numbered one carried; -1 when there is none.
int hits_camera_weapon() {
  const auto& w      = veh[0].wpn;
  int         choice = -1;
  for (int i = 0; i < OLD_WPN_SLOTS; ++i)
    if (wpn_can_exist(0, i) && (w[i].type == OLD_WPN_BOMB_A || w[i].type == OLD_WPN_BOMB_B) &&
        (w[i].free_flyer == 0 || w[i].action_mode == 0))
      choice = i;
  for (int i = 0; i < OLD_WPN_SLOTS; ++i)
    if (wpn_can_exist(0, i) && (w[i].type == OLD_WPN_BOMB_A || w[i].type == OLD_WPN_BOMB_B) && w[i].free_flyer &&
        w[i].action_mode == 1)
      choice = i;
  return choice;
}

void hits_weapons_camera() {
  const int w = hits_camera_weapon();
  if (w < 0) return;
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  // A drag inside the steering box steers; no menu test.
  const float dx = mnw.mx - mnw.win_x, dy = mnw.my - mnw.win_y;
  if (mnw.now_dragging && dx >= OLD_STEER_X - OLD_STEER_HALF && dx <= OLD_STEER_X + OLD_STEER_HALF &&
      dy >= OLD_STEER_Y - OLD_STEER_HALF && dy <= OLD_STEER_Y + OLD_STEER_HALF) {
    wpn_struct& wp = veh[0].wpn[w];
    wp.rudd_rat    = clamp_unit((dx - OLD_STEER_X) / OLD_STEER_FULL);
    wp.elev_rat    = -clamp_unit((dy - OLD_STEER_Y) / OLD_STEER_FULL);
  }
}

}  // namespace

// [SECTION] Head-up symbols

void OLD_plot_nrml_hud(float x1, float y1, float x2, float y2, int) {
  if (!ins_esys) return;
  const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
  const float h  = (y2 - y1) / 2.0f - 16.0f;
  const float v  = flt[0].ind_v_kts[ins_emer01];
  const float a  = flt[0].ind_h_ft[ins_emer01] * 0.01f;
  OLD_plot_clear_tape(44, -1, x1 + 1, x1 + 23, cy, h, -999, v, 5.0f, 10, 2.0f, OLD_CLEAR_VERTICAL, 1, 109);
  OLD_plot_clear_tape(44, -1, x2 - 19, x2 - 24, cy, h, -999, a, 1.0f, 5, 10.0f, OLD_CLEAR_VERTICAL, OLD_CLEAR_SHADE,
                      109);
  OLD_OGL_number(44, x1 + 33, cy - 3, v, 3, 0, 0, 109);
  OLD_OGL_number(44, x2 - 57, cy - 3, a, 4, 0, 0, 109);
  OGL_scissors(x1 + 27, y1 + 16, (x2 - x1) - 54, (y2 - y1) - 32);
  OLD_OGL_string(44, x1 + 27, cy - 3, "<", 9999, 109);
  OLD_OGL_string(44, x2 - 33, cy - 3, ">", 9999, 109);
  OLD_OGL_string(44, cx - 3, cy - 3, "+", 9999, 109);
  OGL_scissors_end();
}

// [SECTION] Runway overlay

void OLD_plot_cool_hud(int) {
  const float N           = con.nmtomtrs;
  const float reach       = OLD_HUD_REACH_NM * N;
  const float frame_range = OLD_HUD_FRAMES_NM * N;
  const float vx = ren.view_xyz[0], vz = ren.view_xyz[2];

  // 1. The search box: 24 nm about the viewer but for the side behind.
  const int   o    = hud_octant(ren.final_psi);
  const float lo_x = (o == 2 || o == 3) ? vx : vx - reach;
  const float hi_x = (o == 6 || o == 7) ? vx : vx + reach;
  const float lo_z = (o == 4 || o == 5) ? vz : vz - reach;
  const float hi_z = (o == 1 || o == 8) ? vz : vz + reach;
  const auto  inside = [&](const float* p) { return lo_x <= p[0] && p[0] <= hi_x && lo_z <= p[2] && p[2] <= hi_z; };

  // 2. The head-up glass, cut to only in the forward cockpit view.
  float cx, cy;
  if (view_is_internal()) {
    const int a = return_cockpit_array();
    assert(a >= 0 && a <= 8 && "OLD_plot_cool_hud: cockpit image index out of range");
    cx = veh[0].HUD_ctr_x + mnw.extra_sx;
    cy = veh[0].HUD_ctr_y[a] - zoom.scroll_pix();
  } else {
    cx = (float)mnw.x_res_now * 0.5f;
    cy = (float)mnw.y_res_now * 0.5f;
  }
  const bool glass = ren.view_type_act == OLD_VIEW_FORWARD;
  if (glass) {
    const float l = cx - veh[0].HUD_del_x, r = cx + veh[0].HUD_del_x;
    const float b = cy - veh[0].HUD_del_y, t = cy + veh[0].HUD_del_y;
    OGL_scissors(l, b, r - l, t - b);
  }

  // 3, 4. Untextured, unlit, blended lines over everything, in one batch.
  OGL_setstate(1, 0, 3, 5, 9, 11);
  const float green = 0.75f * ren.hud_brt;
  glBegin(GL_LINES);
  assert(apt_lcl_max <= APT_LCL_SLOTS - 1 && "OLD_plot_cool_hud: apt_lcl_max out of range");
  for (int i = 0; i <= apt_lcl_max; ++i) {
    assert(apt_lcl_to_wrl[i] >= 0 && (size_t)apt_lcl_to_wrl[i] < vec_apt.size() &&
           "OLD_plot_cool_hud: airport index out of range");
    for (const vec_rwy_struct& r : vec_apt[(size_t)apt_lcl_to_wrl[i]].rwy) {
      // 5.1, 5.2. Taxiway segments and runways without a strip draw nothing.
      if (r.num_str[0] == 'x') continue;
      assert(r.geo_ind >= 0 && (size_t)r.geo_ind < vec_rwy_geo.size() && "OLD_plot_cool_hud: geo_ind out of range");
      const std::vector<vec_rwy_pol_struct>& S = vec_rwy_geo[(size_t)r.geo_ind].vec_rwy_pol;
      if (S.empty()) continue;
      const vec_rwy_pol_struct& F = S.front();
      const vec_rwy_pol_struct& L = S.back();
      // 5.3. One corner at each end against the box.
      if (!inside(F.xyz[0]) && !inside(L.xyz[1])) continue;
      // 5.4. The outline through the two end cross-sections.
      OGL_setcolorRGBA(0.0f, ren.hud_brt, 0.0f, 1.0f, 1);
      glVertex3fv(L.xyz[0]), glVertex3fv(L.xyz[1]);
      glVertex3fv(L.xyz[1]), glVertex3fv(F.xyz[1]);
      glVertex3fv(F.xyz[1]), glVertex3fv(F.xyz[0]);
      glVertex3fv(F.xyz[0]), glVertex3fv(L.xyz[0]);
      // 5.5. Each end's approach frames, leading away from the runway.
      hud_frames(F, r.psi_true, vx, vz, frame_range, green);
      hud_frames(L, r.psi_true + 180.0f, vx, vz, frame_range, green);
    }
  }
  glEnd();
  if (glass) OGL_scissors_end();
}

// [SECTION] The display

void OLD_update_HITS(int counter) {
  assert(counter >= 0 && counter < OLD_HITS_COUNTERS && "OLD_update_HITS: counter out of range");
  if (!ins_avio) return;
  if (flt[0].fail_stat[OLD_HITS_FAIL_EFIS_1] == FAIL_STAT_FAILED) return;
  if (ins_type == OLD_TYPE_WPN_CAMERA) {
    if (!stg.bom_armed) return;
    hits_weapons_camera();
    return;
  }

  // Page buttons, one after the other, each complete.
  const float s = ins_size;
  const float dx = mnw.mx - mnw.win_x, dy = mnw.my - mnw.win_y;
  struct Button {
    float   left;
    int32_t page;
  };
  const Button buttons[2] = {{-98.0f, OLD_HITS_PAGE_VIEW}, {-64.0f, OLD_HITS_PAGE_MAP}};
  for (const Button& b : buttons) {
    const float x = b.left * s, y = -160.0f * s, w = 20.0f * s;
    if (msc.show_hotspots) OGL_framerect(53, 0.5f, x, y, w, w);
    const bool in = mnw.menu_up == -1 && dx >= x && dx <= x + w && dy >= y && dy <= y + w;
    if (!in) continue;
    mnw.cursor_type = 10;
    if (mnw.mouse_clicked) HITS_mode[counter] = b.page;
  }

  // The page as it stands after a click of this frame.
  if (HITS_mode[counter] == OLD_HITS_PAGE_VIEW) {
    OLD_plot_INS_handle(-88.0f * s, -150.0f * s, 0);
    hits_view_page();
  } else if (HITS_mode[counter] == OLD_HITS_PAGE_MAP) {
    OLD_plot_INS_handle(-54.0f * s, -150.0f * s, 0);
    OLD_update_EFIS_map();
  }
}
