// p_avidyne.cpp -- the glass primary flight display (233): its own
// brightness, avi_attitude, deviation scales, vertical speed, turn rate, the
// situation indicator with its three navigation sources, the readouts, the
// bezel keys and knobs; and the multi-function display (234), a moving map.
// Runs: main thread, inside the panel pass, once per slot of type 233 or 234.
// Reads: the instrument context, flt[0], nav, env, wind, con, net, mnw,
// the navigation lists. Writes: the statics below, the display's selections
// in nav (sources, view, range, highlights) and the settings its knobs turn
// (course, heading bug, altitude, vertical speed, baro), ren.ins_brt for the
// call's length, mnw.cursor_type, the OpenGL state.
//
// Positions are in the display unit u, the width of the face (layer 2)
// over 314; hit-box half sizes and a few text offsets are plain instrument
// units. Values from plug-ins and received data may be anything: every
// wrap is taken at once (fltwrap), every number drawn from digits in double
// precision, every step summed in 64 bits.
//
// [SECTION] Numbers and texts
// [SECTION] Navigation sources
// [SECTION] Flight instruments
// [SECTION] Situation indicator
// [SECTION] Keys and knobs
// [SECTION] One frame

#include "avionics/p_avidyne.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "avionics/p_map.h"
#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/wind.h"
#include "nav/io_apt_nav.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "render/0_plot_utils.h"
#include "shell/HL_GRAPH.h"

namespace {

// Module state, shared by every slot of type 233; lives for the run.
float avi_brt         = 0.0f;   // the display's own brightness, 0 to 1
bool  avi_brt_given   = false;  // set at the first powered frame
float avi_lft_sel_time = 0.0f;  // s of mnw.totl_time: a left key or the range knob last used
float avi_rgt_sel_time = 0.0f;  // s: a right key or the right knob last used

constexpr float avi_HIGHLIGHT_TIMEOUT_S = 10.0f;
constexpr float avi_key_row_y[4]        = {-17.0f, -43.0f, -69.0f, -95.0f};  // u
constexpr int   avi_TEXT_BANDS          = 6;
constexpr int   avi_SPRITES             = 32;

// Text bands of layer 3: each a style of the same glyphs.
constexpr int AVI_BAND_PLAIN = 0, AVI_BAND_SRC0 = 1, AVI_BAND_LABEL = 2, AVI_BAND_ROSE = 3, AVI_BAND_SETTING = 4, AVI_BAND_ALT = 5;

// Layer-1 sprites (frames of the 32-frame division).
constexpr int AVI_SPR_BANK_10 = 0, AVI_SPR_BANK_30 = 1, AVI_SPR_BANK_45 = 2, AVI_SPR_AIRCRAFT = 3, AVI_SPR_SLIP = 4;
constexpr int AVI_SPR_DEV_SCALE = 5, AVI_SPR_DEV_POINTER = 6, AVI_SPR_DEV_NO_SIGNAL = 7;
constexpr int AVI_SPR_VSI_POINTER = 8, AVI_SPR_VSI_BUG = 9, AVI_SPR_VSI_BUG_HOLD = 10, AVI_SPR_WIND = 11;
constexpr int AVI_SPR_ROSE_5 = 12, AVI_SPR_ROSE_10 = 13, AVI_SPR_ARC_5 = 14, AVI_SPR_ARC_10 = 15;
constexpr int AVI_SPR_CDI_SCALE = 16, AVI_SPR_TO_FROM = 17, AVI_SPR_COURSE = 18, AVI_SPR_CDI_BAR = 19, AVI_SPR_BEARING = 20;
constexpr int AVI_SPR_TRACK = 21, AVI_SPR_BUG_ROSE = 22, AVI_SPR_BUG_ROSE_HOLD = 23, AVI_SPR_HSI_AIRCRAFT = 24;
constexpr int AVI_SPR_ALT_HIGHLIGHT = 25, AVI_SPR_BARO_HIGHLIGHT = 26, AVI_SPR_BUG_ARC = 27, AVI_SPR_BUG_ARC_HOLD = 28;
// Frames 30 and 31 together, as frame 15 of a 16-frame division.
constexpr int avi_KEY_HIGHLIGHT = 15, avi_KEY_HIGHLIGHT_FRAMES = 16;

constexpr double avi_pow10_tbl[13] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};

float avi_held(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A avi_sprite of layer 1, lit; 'turned' with angle a.
void avi_sprite(float x, float y, float a, int frame, bool turned) {
  plot_ins_overlay(x, y, a, frame, (float)avi_SPRITES, 1, turned ? 1 : 0, 1);
}

// One glyph cell of layer 3 in plain instrument units.
float avi_glyph_cell() { return tex_dx_vis[3] / (float)TXT_DIM; }

}  // namespace

// [SECTION] Numbers and texts

void AVI_number_text(float v, int k, int d, char out[16]) {
  k = k < 0 ? 0 : (k > 12 ? 12 : k);
  const int    dd = d < 0 ? 0 : (d > 12 ? 12 : d);
  // Digits in double: a value from a plug-in or a packet beyond the int
  // range shows its last k digits instead of overflowing.
  const double n = std::isfinite(v) ? std::round(std::fabs((double)v) * avi_pow10_tbl[dd]) : 0.0;
  int          c = 0;
  if (std::isfinite(v) && v < 0.0f && n > 0.0) out[c++] = '-';
  for (int p = k - 1; p >= 0; --p) {
    if (d >= 1 && d <= 3 && p == d - 1) out[c++] = '.';
    out[c++] = int_to_chr((int)std::fmod(std::floor(n / avi_pow10_tbl[p]), 10.0));
  }
  out[c] = 0;
}

void plot_avi_number(float x, float y, float v, int k, int d, int band) {
  char text[16];
  AVI_number_text(v, k, d, text);
  // The sign stands one cell left, so the digits keep their column.
  if (text[0] == '-') x -= avi_glyph_cell();
  TEXT_plot_string(x, y, text, (float)band, (float)avi_TEXT_BANDS);
}

namespace {

// Whole part of v toward zero as text of at least 'digits' digits, its
// last nine digits for a value beyond them; no number counts as 0.
void avi_trunc_text(double v, int digits, char* out) {
  const double t = std::isfinite(v) ? std::fmod(std::trunc(v), 1e9) : 0.0;
  int_to_str((int)t, out, digits, 0);
}

// A text whose tabs draw as the blank cell, one cell each.
void avi_plot_label(float x, float y, const char* text, int band) {
  char buf[32];
  size_t n = 0;
  for (; text[n] && n + 1 < sizeof buf; ++n) buf[n] = text[n] == '\t' ? ' ' : text[n];
  buf[n] = 0;
  TEXT_plot_string(x, y, buf, (float)band, (float)avi_TEXT_BANDS);
}

// [SECTION] Navigation sources

struct AviSource {
  const char* name;       // "GPS-1" .. "NAV-2", null for no source
  char        ident[16];  // identifier text
  int         r, t;       // receiver, navaid type
  int         freq;       // MHz x 100
  int         ntf;        // 1 TO, 2 FROM
  float       crs, brg, dist_nm, time_min;
};
AviSource avi_srcs[AVI_SOURCES];

void avi_copy_ident(char* dst, const char* src, size_t cap) {
  size_t n = 0;
  for (; n + 1 < sizeof(AviSource::ident) && n < cap && src[n]; ++n) dst[n] = src[n];
  dst[n] = 0;
}

// The GPS destination's identifier from the list gps_type names; empty for
// an index outside it or a kind without a list.
void avi_gps_ident(char* out) {
  const int i = nav.gps_use_index;
  out[0]      = 0;
  switch (nav.gps_type) {
    case GPS_KIND_APT:
      if (i >= 0 && (size_t)i < vec_apt.size()) avi_copy_ident(out, vec_apt[(size_t)i].apt_id, sizeof vec_apt[0].apt_id);
      break;
    case GPS_KIND_NDB:
    case GPS_KIND_VOR:
      if (i >= 0 && (size_t)i < vec_nav.size()) avi_copy_ident(out, vec_nav[(size_t)i].nav_id, sizeof vec_nav[0].nav_id);
      break;
    case GPS_KIND_FIX:
      if (i >= 0 && (size_t)i < vec_fix.size())
        avi_copy_ident(out, vec_fix[(size_t)i].fix_name, sizeof vec_fix[0].fix_name);
      break;
    default: break;
  }
}

// Step 2: what each source shows this frame. A value outside 0 to 4 (a
// plug-in's, a packet's) captures nothing, as 0 does.
void avi_capture_sources() {
  const int c = ins_copi01 ? 1 : 0;
  for (int i = 0; i < AVI_SOURCES; ++i) {
    AviSource& s = avi_srcs[i];
    s            = AviSource{};
    const int v  = nav.avi_src[i];
    switch (v) {
      case AVI_SRC_GPS1:
      case AVI_SRC_GPS2:
        s.name = v == AVI_SRC_GPS1 ? "GPS-1" : "GPS-2";
        s.r    = NAV_GPS;
        avi_gps_ident(s.ident);
        break;
      case AVI_SRC_NAV1:
      case AVI_SRC_NAV2:
        s.name = v == AVI_SRC_NAV1 ? "NAV-1" : "NAV-2";
        s.r    = v == AVI_SRC_NAV1 ? NAV_NAV1 : NAV_NAV2;
        avi_copy_ident(s.ident, nav.nav_id[s.r], sizeof nav.nav_id[0]);
        break;
      default: continue;
    }
    s.t = nav.nav_type[s.r];
    if (s.t == AVI_NAVAID_VOR) std::strcpy(s.ident, "VOR");
    if (s.t == AVI_NAVAID_LOC) std::strcpy(s.ident, "LOC");
    if (s.t == AVI_NAVAID_ILS) std::strcpy(s.ident, "ILS");
    s.freq     = nav.Nfreq[s.r];
    s.ntf      = nav.ntf[s.r][c];
    s.crs      = nav.OBS_mag[s.r][c];
    s.brg      = nav.act_crs_mag[s.r];
    s.dist_nm  = nav.dme_dist_nm[s.r];
    s.time_min = nav.dme_time[s.r];
  }
}

bool avi_is_nav_source(int v) { return v == AVI_SRC_NAV1 || v == AVI_SRC_NAV2; }

// [SECTION] Flight instruments

// Step 3: the knob changes the display's own brightness, which lights the
// face through palette colour 43 until step 16 puts the panel's back.
void avi_brightness_knob() {
  if (!avi_brt_given) avi_brt = ren.ins_brt, avi_brt_given = true;
  avi_brt += but_scroll(0, 180.0f, 112.0f, 20.0f, 0.1f, 0.3f, 1);
  avi_brt     = avi_held(std::isfinite(avi_brt) ? avi_brt : 0.0f, 0.0f, 1.0f);
  ren.ins_brt = avi_brt;
  set_lit_ins(1);
}

// Step 4: horizon, bank marks, aircraft symbol and slip indicator.
void avi_attitude(float u, int e) {
  const float p = flt[0].ind_the_deg[2 + e], r = flt[0].ind_phi_deg[2 + e];
  const float s  = ins_size;
  const float sr = (float)std::sin(r * con.degtorad), cr = (float)std::cos(r * con.degtorad);
  OGL_scissors(-157.0f * u * s, -4.0f * u * s, 314.0f * u * s, 120.0f * u * s);
  plot_ins_overlay(2.0f * p * sr * u, (56.0f - 2.0f * p * cr) * u, -r, 0, 1.0f, 1, 1, 0);
  OGL_scissors_end();
  static const struct {
    float b;
    int   frame;
  } marks[] = {{-45, AVI_SPR_BANK_45}, {0, AVI_SPR_BANK_45},  {45, AVI_SPR_BANK_45},  {-60, AVI_SPR_BANK_30},
               {-30, AVI_SPR_BANK_30}, {30, AVI_SPR_BANK_30}, {60, AVI_SPR_BANK_30},  {-20, AVI_SPR_BANK_10},
               {-10, AVI_SPR_BANK_10}, {10, AVI_SPR_BANK_10}, {20, AVI_SPR_BANK_10}};
  for (const auto& m : marks) avi_sprite(0.0f, 56.0f * u, m.b - r, m.frame, true);
  avi_sprite(0.0f, 56.0f * u, 0.0f, AVI_SPR_AIRCRAFT, false);
  avi_sprite(2.0f * flt[0].ind_slip_deg * u, 56.0f * u, 0.0f, AVI_SPR_SLIP, false);
}

// Step 5: the localizer and glide-slope scales of a NAV primary source.
void avi_deviation_scales(float u, int c) {
  if (!avi_is_nav_source(nav.avi_src[0])) return;
  const AviSource& s   = avi_srcs[0];
  const bool       loc = s.t == AVI_NAVAID_ILS || s.t == AVI_NAVAID_LOC;
  const bool       gs  = s.t == AVI_NAVAID_ILS;
  const float      h = nav.hdef_dots[s.r][c], v = nav.vdef_dots[s.r][c];
  if (loc) avi_sprite(0.0f, 8.0f * u, 90.0f, AVI_SPR_DEV_SCALE, true);
  if (gs) avi_sprite(54.0f * u, 56.0f * u, 0.0f, AVI_SPR_DEV_SCALE, false);
  if (loc) avi_sprite(11.5f * h * u, 8.0f * u, 90.0f, AVI_SPR_DEV_POINTER, true);
  if (gs) avi_sprite(54.0f * u, (56.0f - 11.5f * v) * u, 0.0f, AVI_SPR_DEV_POINTER, false);
  if (!loc) avi_sprite(0.0f, 8.0f * u, 90.0f, AVI_SPR_DEV_NO_SIGNAL, true);
  if (!gs) avi_sprite(54.0f * u, 56.0f * u, 0.0f, AVI_SPR_DEV_NO_SIGNAL, false);
  if (loc && !gs) TEXT_plot_string(30.0f * u, 3.0f * u, "loc", AVI_BAND_LABEL, avi_TEXT_BANDS);
  if (gs) {
    TEXT_plot_string(30.0f * u, 3.0f * u, "ils", AVI_BAND_LABEL, avi_TEXT_BANDS);
    TEXT_plot_string(47.0f * u, 18.0f * u, "ils", AVI_BAND_LABEL, avi_TEXT_BANDS);
  }
}

}  // namespace

float AVI_vsi_angle(float v) {
  if (!std::isfinite(v)) v = v > 0.0f ? 1e9f : (v < 0.0f ? -1e9f : 0.0f);
  float a = 0.0252f * avi_held(v, -1000.0f, 1000.0f);
  if (v > 1000.0f) a += 0.01008f * avi_held(v - 1000.0f, -1000.0f, 1000.0f);
  if (v < -1000.0f) a += 0.01008f * avi_held(v + 1000.0f, -1000.0f, 1000.0f);
  return a;
}

int AVI_turn_arc_deg(float rate) {
  // A rate no number or beyond any turn would loop for billions of degrees.
  if (!std::isfinite(rate)) return 0;
  const double n = std::trunc(1.8 * (double)rate);
  return (int)(n < -360.0 ? -360.0 : (n > 360.0 ? 360.0 : n));
}

namespace {

// Step 6: the readouts past +-2000 ft/min, the pointer and the bug, turned
// about (190, 56) beyond the face's right edge.
void avi_vertical_speed(float u, int e) {
  const float v = flt[0].ind_vvi_fpm[e];
  if (v > 2000.0f) plot_avi_number(110.0f * u, 106.0f * u, 10.0f * std::round(v / 10.0f), 4, 0, AVI_BAND_PLAIN);
  if (v < -2000.0f) plot_avi_number(110.0f * u, -4.0f * u, 10.0f * std::round(-v / 10.0f), 4, 0, AVI_BAND_PLAIN);
  avi_sprite(190.0f * u, 56.0f * u, 270.0f + AVI_vsi_angle(v), AVI_SPR_VSI_POINTER, true);
  const int bug = nav.mode_alt_ == AP_VVI ? AVI_SPR_VSI_BUG_HOLD : AVI_SPR_VSI_BUG;
  avi_sprite(190.0f * u, 56.0f * u, 270.0f + AVI_vsi_angle(nav.vvi_hold_fpm), bug, true);
}

// Step 8: one quad strip of palette colour 54 between radii 50 and 55 about
// (0, -67), clockwise from straight up for a turn to the right.
void avi_turn_rate_arc(float u, int e) {
  const int n = AVI_turn_arc_deg(flt[0].ind_TR_roll_deg[e]);
  OGL_setstate(1, 0, 3, 4, 9, 11);
  glDisable(GL_CULL_FACE);
  OGL_setcolorINDEX(54, 1.0f);
  const float k = u * ins_size;
  glBegin(GL_QUAD_STRIP);
  for (int a = n < 0 ? n : 0; a < (n > 0 ? n : 0); ++a) {
    const float sa = (float)std::sin(a * con.degtorad), ca = (float)std::cos(a * con.degtorad);
    glVertex2f(mnw.win_x + 55.0f * sa * k, mnw.win_y + (-67.0f + 55.0f * ca) * k);
    glVertex2f(mnw.win_x + 50.0f * sa * k, mnw.win_y + (-67.0f + 50.0f * ca) * k);
  }
  glEnd();
  glEnable(GL_CULL_FACE);
}

// Step 10: speeds, the selected altitude and the baro setting.
void avi_speed_and_setting_readouts(float u, int c) {
  TEXT_plot_string(-145.0f * u, 5.0f * u, "TAS", AVI_BAND_LABEL, avi_TEXT_BANDS);
  TEXT_plot_string(-145.0f * u, -3.0f * u, " GS", AVI_BAND_LABEL, avi_TEXT_BANDS);
  plot_avi_number(-125.0f * u, 5.0f * u, flt[0].AV_msc * con.msctokts, 3, 0, AVI_BAND_PLAIN);
  const float gs = (float)std::sqrt((double)flt[0].vx * flt[0].vx + (double)flt[0].vz * flt[0].vz) * con.msctokts;
  plot_avi_number(-125.0f * u, -3.0f * u, gs, 3, 0, AVI_BAND_PLAIN);
  TEXT_plot_string(-105.0f * u, 5.0f * u, "KTS", AVI_BAND_PLAIN, avi_TEXT_BANDS);
  TEXT_plot_string(-105.0f * u, -3.0f * u, "KTS", AVI_BAND_PLAIN, avi_TEXT_BANDS);
  if (nav.avi_rgt_hil == 1) avi_sprite(74.0f * u, 109.0f * u, 90.0f, AVI_SPR_ALT_HIGHLIGHT, true);
  if (nav.avi_rgt_hil == 3) avi_sprite(74.0f * u, 4.0f * u, 90.0f, AVI_SPR_BARO_HIGHLIGHT, true);
  plot_avi_number(62.0f * u, 103.0f * u, nav.alt_hold_ft_dial, 5, 0, nav.avi_rgt_hil == 1 ? AVI_BAND_SETTING : AVI_BAND_ALT);
  plot_avi_number(62.0f * u, -2.0f * u, nav.baro_setting_HG[c], 4, 2,
                  nav.avi_rgt_hil == 3 ? AVI_BAND_SETTING : AVI_BAND_PLAIN);
}

// Step 12: where the wind comes from (magnetic), its speed and the arrow.
void avi_wind_readout(float u) {
  const float W = fltwrap(env.mag_var + wind.final_dir_true, 0.0f, 360.0f);
  plot_avi_number(35.0f * u, -20.0f * u, W, 3, 0, AVI_BAND_PLAIN);
  TEXT_plot_string(50.0f * u, -20.0f * u, "|  `", AVI_BAND_PLAIN, avi_TEXT_BANDS);
  plot_avi_number(55.0f * u, -20.0f * u, wind.final_spd_msc * con.msctokts, 2, 0, AVI_BAND_PLAIN);
  const float k = avi_held(flt[0].AV_msc, 0.0f, 1.0f);
  avi_sprite(51.0f * u, -25.0f * u, (wind.final_dir_true - flt[0].psi) * k + 180.0f, AVI_SPR_WIND, true);
}

// [SECTION] Situation indicator

bool avi_arc_view() { return nav.avi_hsi_mode == 1 || nav.avi_hsi_mode == 3; }

// Step 7: rose or arc, track, bug, course elements, bearing pointer.
void avi_situation_indicator(float u, int c, float H) {
  const bool  arc = avi_arc_view();
  const float cy = (arc ? -90.0f : -68.0f) * u, R = (arc ? 50.0f : 30.0f) * u;
  const float s   = ins_size;
  if (arc) OGL_scissors(-157.0f * u * s, -60.0f * u * s, 314.0f * u * s, 120.0f * u * s);
  for (int b = 0; b < 360; b += 10) avi_sprite(0.0f, cy, (float)b - H, arc ? AVI_SPR_ARC_10 : AVI_SPR_ROSE_10, true);
  for (int b = 5; b < 360; b += 10) avi_sprite(0.0f, cy, (float)b - H, arc ? AVI_SPR_ARC_5 : AVI_SPR_ROSE_5, true);
  static const char* const labels[12] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
  for (int i = 0; i < 12; ++i) {
    const double a  = ((double)i * 30.0 - H) * con.degtorad;
    const float  dx = labels[i][1] ? -6.0f : -3.0f;
    TEXT_plot_string((float)(R * std::sin(a)) + dx * u, cy + (float)(R * std::cos(a)) - 6.0f * u, labels[i], AVI_BAND_ROSE,
                     avi_TEXT_BANDS);
  }
  if (arc) {
    OGL_scissors_end();
    OGL_scissors(-157.0f * u * s, -110.0f * u * s, 314.0f * u * s, 120.0f * u * s);
  }
  // The track blends with the heading below 1 m/s, on the plain difference.
  const float d = (flt[0].h_path + env.mag_var) - H;
  avi_sprite(0.0f, cy, avi_held(flt[0].V_msc, 0.0f, 1.0f) * d, AVI_SPR_TRACK, true);
  float g = nav.hdg_hold_mag[c] - H;
  if (arc) g = avi_held(wrap180(g), -60.0f, 60.0f);
  const bool hold = nav.mode_hdng == AP_HDG_SELECT;
  avi_sprite(0.0f, cy, g, arc ? (hold ? AVI_SPR_BUG_ARC_HOLD : AVI_SPR_BUG_ARC) : (hold ? AVI_SPR_BUG_ROSE_HOLD : AVI_SPR_BUG_ROSE), true);
  const AviSource& p = avi_srcs[0];
  if (p.t != AVI_NAVAID_NONE) {
    const float a = nav.OBS_mag[p.r][c] - H, D = 11.5f * nav.hdef_dots[p.r][c] * u;
    avi_sprite(0.0f, cy, a + 90.0f, AVI_SPR_CDI_SCALE, true);
    if (p.ntf == 1) avi_sprite(0.0f, cy, a, AVI_SPR_TO_FROM, true);
    if (p.ntf == 2) avi_sprite(0.0f, cy, a + 180.0f, AVI_SPR_TO_FROM, true);
    avi_sprite(0.0f, cy, a, AVI_SPR_COURSE, true);
    const double ar = a * con.degtorad;
    avi_sprite((float)(D * std::cos(ar)), cy - (float)(D * std::sin(ar)), a, AVI_SPR_CDI_BAR, true);
  }
  const AviSource& b = avi_srcs[1];
  if (b.t != AVI_NAVAID_NONE) avi_sprite(0.0f, cy, nav.rel_crs[b.r], AVI_SPR_BEARING, true);
  avi_sprite(0.0f, cy, 0.0f, AVI_SPR_HSI_AIRCRAFT, false);
  if (arc) OGL_scissors_end();
}

// The range readout's miles for index i; 1 for an index outside the table.
float avi_range_nm(int i) {
  static const float nm[7] = {2, 5, 10, 20, 50, 100, 200};
  return i >= 0 && i < 7 ? nm[i] : 1.0f;
}

// Step 11: heading and range readouts.
void avi_heading_and_range(float u, float H, int hsi_mode, int range_sel) {
  plot_avi_number(-6.0f * u, -18.0f * u, H, 3, 0, AVI_BAND_ROSE);
  const float o = (hsi_mode == 1 || hsi_mode == 3) ? 15.0f : 0.0f;
  plot_avi_number((46.0f + o) * u, -50.0f * u, avi_range_nm(range_sel), 3, 0, AVI_BAND_ROSE);
  TEXT_plot_string((64.0f + o) * u, -50.0f * u, "nm", AVI_BAND_ROSE, avi_TEXT_BANDS);
}

// Step 14: name and detail lines of each source with a signal.
void avi_source_texts(float u) {
  static const int bands[AVI_SOURCES] = {AVI_BAND_SRC0, AVI_BAND_LABEL, AVI_BAND_PLAIN};
  for (int i = 0; i < AVI_SOURCES; ++i) {
    const AviSource& s = avi_srcs[i];
    if (!s.name || s.t == AVI_NAVAID_NONE) continue;
    const float yi = avi_key_row_y[i] * u;
    TEXT_plot_string(-134.0f * u - 12.0f, yi - 10.0f * u, s.name, AVI_BAND_LABEL, avi_TEXT_BANDS);
    float       y = yi + 3.0f * u;
    const float x = -110.0f * u;
    auto line = [&](const char* text) {
      TEXT_plot_string(x, y, text, (float)bands[i], avi_TEXT_BANDS);
      y -= 7.0f * u;
    };
    char a[16], b[16], text[64];
    line(s.ident);
    if (s.t != AVI_NAVAID_GPS) {
      avi_trunc_text(s.freq / 100, 3, a);
      int_to_str(std::abs(s.freq % 100), b, 2, 0);
      std::snprintf(text, sizeof text, "%s.%s", a, b);
      line(text);
    }
    if (i == 0) {
      avi_trunc_text(s.crs, 3, a);
      std::snprintf(text, sizeof text, "course %s`", a);
      line(text);
    }
    if (i > 0 && s.t != AVI_NAVAID_ILS && s.t != AVI_NAVAID_LOC) {
      avi_trunc_text(s.brg, 3, a);
      std::snprintf(text, sizeof text, "brg %s`", a);
      line(text);
    }
    if (s.t == AVI_NAVAID_GPS) {
      const double whole = std::isfinite(s.dist_nm) ? std::trunc((double)s.dist_nm) : 0.0;
      avi_trunc_text(whole, 3, a);
      avi_trunc_text(std::isfinite(s.dist_nm) ? (double)s.dist_nm * 10.0 - whole * 10.0 : 0.0, 1, b);
      std::snprintf(text, sizeof text, "%s.%s nm", a, b[0] == '-' ? b + 1 : b);
      line(text);
    }
    if (s.t == AVI_NAVAID_GPS && u > 1.1f) {
      const double t  = std::isfinite(s.time_min) ? (double)s.time_min : 0.0;
      const double hr = std::trunc(t / 60.0), mn = std::trunc(t - 60.0 * hr);
      const double sc = std::trunc(60.0 * t - 3600.0 * hr - 60.0 * mn);
      char         c3[16];
      avi_trunc_text(hr, 1, a), avi_trunc_text(mn, 2, b), avi_trunc_text(sc, 2, c3);
      std::snprintf(text, sizeof text, "%s:%s:%s", a, b, c3);
      line(text);
    }
  }
}

// [SECTION] Keys and knobs

// v + 1 brought into lo .. lo + width - 1 by whole widths, summed in 64
// bits: a huge value from the data table wraps at once, with the same
// result the stepping by one width gives.
int32_t avi_key_step(int32_t v, int lo, int width) {
  const int64_t x = (int64_t)v + 1 - lo;
  return (int32_t)(lo + ((x % width) + width) % width);
}

// Step 13.
void avi_keys_and_knobs(float u, int c) {
  int pressed = -1;
  for (int i = 0; i < 4; ++i) {
    const float y = avi_key_row_y[i] * u;
    if (but_mouse_region(-180.0f * u - 20.0f, y - 10.0f, -180.0f * u + 20.0f, y + 10.0f, 0)) {
      pressed = i, nav.avi_lft_hil = i, avi_lft_sel_time = mnw.totl_time;
    }
  }
  for (int j = 0; j < 4; ++j) {
    const float y = avi_key_row_y[j] * u;
    if (but_mouse_region(180.0f * u - 20.0f, y - 10.0f, 180.0f * u + 20.0f, y + 10.0f, 0))
      nav.avi_rgt_hil = j, avi_rgt_sel_time = mnw.totl_time;
  }
  for (int i = 0; i < 4; ++i) {
    if (nav.avi_lft_hil == i)
      plot_ins_overlay(-134.0f * u, avi_key_row_y[i] * u, 90.0f, avi_KEY_HIGHLIGHT, avi_KEY_HIGHLIGHT_FRAMES, 1, 1, 1);
    if (nav.avi_rgt_hil == i)
      plot_ins_overlay(134.0f * u, avi_key_row_y[i] * u, 90.0f, avi_KEY_HIGHLIGHT, avi_KEY_HIGHLIGHT_FRAMES, 1, 1, 1);
  }
  switch (pressed) {
    case 0: nav.avi_src[0] = avi_key_step(nav.avi_src[0], 1, 4); break;
    case 1: nav.avi_src[1] = avi_key_step(nav.avi_src[1], 0, 5); break;
    case 2: nav.avi_src[2] = avi_key_step(nav.avi_src[2], 0, 5); break;
    case 3: nav.avi_hsi_mode = avi_key_step(nav.avi_hsi_mode, 0, 4); break;
    default: break;
  }
  if (nav.avi_lft_hil == 3) {
    const float s = but_scroll(0, -140.0f * u, -142.0f * u, 15.0f, 1.0f, 0.0f, 0);
    if (s != 0.0f) {
      avi_lft_sel_time = mnw.totl_time;
      const double r   = (double)nav.avi_map_range_sel + (double)s;
      nav.avi_map_range_sel = (int32_t)(!(r > 0.0) ? 0.0 : (r > 6.0 ? 6.0 : r));
    }
  } else {
    const float s     = but_scroll(0, -140.0f * u, -142.0f * u, 15.0f, 1.0f, 30.0f, 1);
    const int   r0    = avi_srcs[0].name ? avi_srcs[0].r : 0;
    nav.OBS_mag[r0][c] = fltwrap(nav.OBS_mag[r0][c] + s, 0.0f, 360.0f);
  }
  static const struct {
    float step, rate;
  } right_knob[4] = {{1.0f, 30.0f}, {100.0f, 2000.0f}, {100.0f, 1000.0f}, {0.01f, 0.1f}};
  const int   h = nav.avi_rgt_hil;
  const bool  known = h >= 0 && h <= 3;
  const float s = but_scroll(0, 140.0f * u, -142.0f * u, 15.0f, known ? right_knob[h].step : 0.0f,
                             known ? right_knob[h].rate : 0.0f, 1);
  if (s != 0.0f) avi_rgt_sel_time = mnw.totl_time;
  switch (h) {
    case 0: nav.hdg_hold_mag[c] = fltwrap(nav.hdg_hold_mag[c] + s, 0.0f, 360.0f); break;
    case 1: nav.alt_hold_ft_dial = avi_held(nav.alt_hold_ft_dial + s, 0.0f, 99900.0f); break;
    case 2: nav.vvi_hold_fpm = avi_held(nav.vvi_hold_fpm + s, -9999.0f, 9999.0f); break;
    case 3: nav.baro_setting_HG[c] = avi_held(nav.baro_setting_HG[c] + s, 0.0f, 35.0f); break;
    default: break;
  }
  if (!net.getting_avidyne) {
    if (mnw.totl_time > avi_lft_sel_time + avi_HIGHLIGHT_TIMEOUT_S) nav.avi_lft_hil = 0;
    if (mnw.totl_time > avi_rgt_sel_time + avi_HIGHLIGHT_TIMEOUT_S) nav.avi_rgt_hil = 0;
  }
}

// Step 15: the right keys' values, the asterisks and the knob labels.
void avi_key_values_and_labels(float u, int c, int hsi_mode) {
  static const struct {
    int k, d;
  } fmt[4] = {{3, 0}, {5, 0}, {4, 0}, {4, 2}};
  const float values[4] = {nav.hdg_hold_mag[c], nav.alt_hold_ft_dial, nav.vvi_hold_fpm, nav.baro_setting_HG[c]};
  for (int j = 0; j < 4; ++j) {
    const int   n = fmt[j].d > 0 ? fmt[j].k + 1 : fmt[j].k;
    const float x = 134.0f * u - 12.0f + (float)(5 - n) * 2.5f * u, y = (avi_key_row_y[j] - 10.0f) * u;
    if (j == 1 && nav.avi_alt_hil > 0) {
      // At most what fits across the face: the count is the data table's.
      static char stars[256];
      const double cell = avi_glyph_cell();
      double       fit  = cell > 0.0 ? 314.0 * u / cell : 0.0;
      fit               = fit > 0.0 ? std::fmin(fit, (double)sizeof stars - 1) : 0.0;  // no number: none
      const int m       = nav.avi_alt_hil < (int)fit ? nav.avi_alt_hil : (int)fit;
      std::memset(stars, '*', (size_t)m);
      stars[m] = 0;
      TEXT_plot_string(x, y, stars, AVI_BAND_PLAIN, avi_TEXT_BANDS);
    }
    plot_avi_number(x, y, values[j], fmt[j].k, fmt[j].d, AVI_BAND_LABEL);
  }
  const int t = avi_srcs[0].t;
  const char* left = nullptr;
  if (nav.avi_lft_hil == 0) left = (t == AVI_NAVAID_ILS || t == AVI_NAVAID_LOC) ? "Crs Set\tCenter" : "\t\t\t Center";
  if (nav.avi_lft_hil == 3) left = (hsi_mode == 0 || hsi_mode == 1) ? "  Range\tView  " : "\t\t\t View  ";
  if (left) avi_plot_label(-150.0f * u, -118.0f * u, left, AVI_BAND_PLAIN);
  static const char* const right[4] = {" Hdg\tSync", " Alt\tSync", " VSI\tSync", "Baro\tSync"};
  if (nav.avi_rgt_hil >= 0 && nav.avi_rgt_hil <= 3) avi_plot_label(90.0f * u, -118.0f * u, right[nav.avi_rgt_hil], AVI_BAND_PLAIN);
}

}  // namespace

// [SECTION] One frame

void update_avidyne_PFD() {
  PANEL_test_note("update_avidyne_PFD");
  // 1. No power, or the slot's own failure: nothing drawn, nothing heard.
  if (!ins_avio) return;
  // 2. The unit, and the sources as the frame starts.
  const float u = tex_dx_vis[2] / 314.0f;
  const int   e = ins_emer01 ? 1 : 0, c = ins_copi01 ? 1 : 0;
  const float H = flt[0].ind_psi_mag[2 + e];
  // The view and range as the frame starts: the keys change them for the next.
  const int hsi_mode = nav.avi_hsi_mode, range_sel = nav.avi_map_range_sel;
  avi_capture_sources();
  // 3. The display's own brightness.
  const float panel_brt = ren.ins_brt;
  avi_brightness_knob();
  // 4. to 8. Everything the face covers but where it is clear.
  avi_attitude(u, e);
  avi_deviation_scales(u, c);
  avi_vertical_speed(u, e);
  avi_situation_indicator(u, c, H);
  avi_turn_rate_arc(u, e);
  // 9. The face.
  plot_ins_overlay(0.0f, 0.0f, 0.0f, 0, 1.0f, 1, 0, 2);
  // 10. to 12. Readouts over it.
  avi_speed_and_setting_readouts(u, c);
  avi_heading_and_range(u, H, hsi_mode, range_sel);
  avi_wind_readout(u);
  // 13. Keys and knobs.
  avi_keys_and_knobs(u, c);
  // 14. and 15. Source texts, key values and labels.
  avi_source_texts(u);
  avi_key_values_and_labels(u, c, hsi_mode);
  // 16. The panel's brightness back.
  ren.ins_brt = panel_brt;
  set_lit_ins(0);
}

void update_avidyne_MFD() {
  PANEL_test_note("update_avidyne_MFD");
  // The map recognises the display by its type and draws its own variant.
  if (ins_avio) update_EFIS_map();
}

void AVI_test_reset() {
  avi_brt = 0.0f, avi_brt_given = false;
  avi_lft_sel_time = avi_rgt_sel_time = 0.0f;
}
float AVI_test_brightness() { return avi_brt; }
