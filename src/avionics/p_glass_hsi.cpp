// p_glass_hsi.cpp -- the glass displays' HSI (heading tape, half and full
// rose) and airspeed trend vector.
// Runs: main thread, from the EFIS element drawer and the head-up display,
// with the instrument context set.
// Reads: the instrument context, flt[0] (gyro, track, speeds), env.mag_var,
// nav (source, course, heading setting, deviation), the calibration pairs
// cus_dat_1, cus_dat_2 and cus_dat_7, mnw.totl_time and prd_FM. Writes: the
// trend filter below.

#include "avionics/p_glass_hsi.h"

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "panel/hl_least_panel.h"
#include "panel/p_hsi.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

float gh_held(float v, float lo, float hi) {
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}
// Positions from files and plug-ins held on any screen.
float gh_pos(float v) { return std::isfinite(v) ? gh_held(v, -1e5f, 1e5f) : 0.0f; }
float gh_cal(const float* table) { return ins_type >= 0 && ins_type < INS_TYPE_COUNT ? gh_pos(table[ins_type]) : 0.0f; }

void gh_plot(float x, float y, float angle, int frame, int frames, int rotate, int layer) {
  if (!std::isfinite(angle)) return;
  plot_ins_overlay(gh_pos(x), gh_pos(y), angle, frame, (float)frames, 1, rotate, layer);
}

// The trend filter: shared by every trend instrument, kept for the run.
float s_v_o   = 0.0f;  // kt, the indicated speed at the last call
float s_t_o   = 0.0f;  // s, mnw.totl_time at the last call
float s_del   = 0.0f;  // kt/s, the last raw rate
float s_accel = 0.0f;  // kt/s, the filtered rate

}  // namespace

float GLASS_test_trend_accel() { return s_accel; }
void  GLASS_reset_trend() { s_v_o = s_t_o = s_del = s_accel = 0.0f; }

void update_glass_ASI_trend() {
  PANEL_test_note("update_glass_ASI_trend");
  // 1. The raw rate over the time since the last call; a second call in
  // the same frame keeps the last rate.
  const float t = mnw.totl_time, v = flt[0].ind_v_kts[ins_emer01 ? 1 : 0];
  const float dt = t - s_t_o;
  if (std::fabs(dt) > 0.001f) s_del = (v - s_v_o) / dt;
  // A speed or clock that is not a number would stay in the filter forever.
  if (!std::isfinite(s_del)) s_del = 0.0f;
  s_v_o = v, s_t_o = t;
  // 2. Filtered over about half a second; a frame of half a second or more
  // takes the raw rate (a weight above 1 swung the filter ever wider).
  const float r = gh_held(2.0f * mnw.prd_FM, 0.0f, 1.0f);
  s_accel       = (1.0f - r) * s_accel + r * clamp01(flt[0].V_msc) * s_del;
  if (!std::isfinite(s_accel)) s_accel = 0.0f;
  // 3, 4. Knots gained in 5 s, at most 60; short vectors are not drawn.
  const float s = ins_size;
  const float L = s * gh_held(5.0f * s_accel, -60.0f, 60.0f);
  if (!(std::fabs(L) > 5.0f)) return;
  // 5. The base mark and the head; the head stands at the shaft's end (L
  // panel pixels, L / size instrument units).
  gh_plot(0.0f, 0.0f, 0.0f, 0, 4, 0, 0);
  if (s > 0.0f) {
    if (L < -1.0f) gh_plot(0.0f, L / s, 0.0f, 2, 4, 0, 0);
    if (L > 1.0f) gh_plot(0.0f, L / s, 0.0f, 3, 4, 0, 0);
  }
  // 6. The shaft from frame 1's columns of layer 0, stretched over L.
  const float w  = s * tex_dx_vis[0] / 8.0f;
  const float sv = tex_dx_tot[0] > 0.0f ? tex_dx_vis[0] / tex_dx_tot[0] : 0.0f;
  const float s0 = 0.25f * sv, s1 = 0.5f * sv;
  glDisable(GL_CULL_FACE);
  OGL_2dquad(ins_ref(0), 43, 1.0f, -w, 0.0f, s0, 0.49f, -w, L, s0, 0.51f, w, L, s1, 0.51f, w, 0.0f, s1, 0.49f, 1, 5);
  glEnable(GL_CULL_FACE);
}

namespace {

// The tape: the heading strip under its window and three markers within it.
void draw_tape(float psi, float track_rel, float hdg_rel, float crs_rel) {
  gh_plot(0.0f, 0.0f, 0.0f, 0, 1, 0, 2);
  plot_solid_tape_horz(0.0f, 0.0f, psi, -1, -1, 1);
  const float m = tex_dx_vis[2] / 2.0f, k = tex_dx_vis[0] / 430.0f;
  const float rel[3] = {track_rel, hdg_rel, crs_rel};
  for (int f = 0; f < 3; ++f) {
    if (!std::isfinite(rel[f])) continue;
    const float x = wrap180(rel[f]) * k;
    if (x >= -m && x <= m) gh_plot(x, 0.0f, 0.0f, f, 3, 0, 1);
  }
}

// The rose's heading: three cells of the 3-row strip, hundreds from row 2;
// leading zeros the blank glyph, a negative heading a dash on the left.
void draw_heading_cells(float psi) {
  const double a = std::isfinite(psi) ? std::round(std::fabs((double)psi)) : 0.0;
  const double n = a < 1e15 ? a : 0.0;
  const float  s = ins_size, cw = tex_dx_vis[3] / NUM_DIM;
  const float  X0 = (float)intround(-1.5f * cw * s + mnw.win_x);
  const float  Y0 = (float)intround((tex_dy_vis[2] / 2.0f - gh_cal(cus_dat_2) + 3.0f) * s + mnw.win_y);
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(3), 0, 0);
  OGL_setcolorINDEX(43, 1.0f);
  glBegin(GL_QUADS);
  if (psi < 0.0f) NUM_plot_dig_INLOOP(X0 - cw * s, Y0, NUM_dash, 0, 3, 3.0f);
  constexpr double PLACE[3] = {100.0, 10.0, 1.0};
  for (int i = 0; i < 3; ++i) {
    const int digit = (int)std::fmod(std::floor(n / PLACE[i]), 10.0);
    const bool lead = digit == 0 && n < PLACE[i] * 10.0;
    NUM_plot_dig_INLOOP(X0 + i * cw * s, Y0, lead ? NUM_lead_zero : digit, 2 - i, 3, 3.0f);
  }
  glEnd();
}

void draw_rose(float psi, float track_rel, float hdg_rel, float crs_rel, int src, bool station) {
  const int   side = ins_copi01 ? 1 : 0;
  const float dev  = gh_pos(nav.hdef_dots[src][side] * gh_cal(cus_dat_7));
  const bool  half = ins_type == 245 || ins_type == 483;
  const float s    = ins_size;
  const float wx = mnw.win_x, wy = mnw.win_y;
  if (half) {
    const float w = tex_dx_vis[2] * s, h = tex_dy_vis[2] * s;
    OGL_scissors(gh_held(-w / 2.0f, -1e6f, 1e6f), gh_held(-h / 2.0f, -1e6f, 1e6f), gh_held(w, 0.0f, 1e6f),
                 gh_held(h, 0.0f, 1e6f));
    // The rose's centre lies off the window's: panel pixels, not scaled.
    mnw.win_x += gh_cal(cus_dat_1);
    mnw.win_y += gh_cal(cus_dat_2);
    gh_plot(0.0f, -gh_cal(cus_dat_2), 0.0f, 0, 1, 0, 2);
  }
  gh_plot(0.0f, 0.0f, -psi, 0, 1, 1, 0);
  const int ntf = nav.ntf[src][side];
  gh_plot(0.0f, 0.0f, crs_rel + 90.0f, 2, 9, 1, 1);
  if (ntf == 1) gh_plot(0.0f, 0.0f, crs_rel, 3, 9, 1, 1);
  if (ntf == 2) gh_plot(0.0f, 0.0f, crs_rel, 4, 9, 1, 1);
  gh_plot(0.0f, 0.0f, track_rel, 7, 9, 1, 1);
  gh_plot(0.0f, 0.0f, hdg_rel, 8, 9, 1, 1);
  const bool gps = src == NAV_GPS;
  gh_plot(0.0f, 0.0f, crs_rel, gps ? 5 : 0, 9, 1, 1);
  if (gps || station) {
    const float c = std::cos(crs_rel * con.degtorad), sn = std::sin(crs_rel * con.degtorad);
    gh_plot(dev * c, -dev * sn, crs_rel, gps ? 6 : 1, 9, 1, 1);
  }
  if (half)
    OGL_scissors_end();
  else
    gh_plot(0.0f, 0.0f, 0.0f, 0, 1, 0, 2);
  draw_heading_cells(psi);
  mnw.win_x = wx, mnw.win_y = wy;
}

}  // namespace

void update_glass_HSI() {
  PANEL_test_note("update_glass_HSI");
  const int   side  = ins_copi01 ? 1 : 0;
  const float psi   = flt[0].ind_psi_mag[2 + (ins_emer01 ? 1 : 0)];
  const float track = flt[0].h_path + env.mag_var;
  // The track marker: the heading at rest, the track from 1 m/s, the
  // difference not wrapped before blending.
  const float tm  = gh_held(psi + (track - psi) * flt[0].V_msc, std::fmin(psi, track), std::fmax(psi, track));
  const int   src = HSI_source_radio(nav.HSI_sel[side]);
  const bool  station = src != NAV_GPS && nav.nav_type[src] != STATION_NONE;
  const float track_rel = tm - psi, hdg_rel = nav.hdg_hold_mag[side] - psi, crs_rel = nav.OBS_mag[src][side] - psi;
  if (ins_type == 244 || ins_type == 484)
    draw_tape(psi, track_rel, hdg_rel, crs_rel);
  else
    draw_rose(psi, track_rel, hdg_rel, crs_rel, src, station);
}
