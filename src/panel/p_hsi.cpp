// p_hsi.cpp -- the navigation instruments: mechanical and glass HSIs, VOR
// indicators, ADF cards and RMIs, DME read-outs.
// Runs: main thread, inside the panel pass, once per slot of these types.
// Reads: the instrument context, nav (radios, selectors, settings), flt[0]
// (gyros, track, speeds, failures), env.mag_var, wind, stg.HSI_is_arc, the
// calibration pairs cus_dat_1..8. Writes: nav.CARD_mag row 0 (slaved
// cards), nav.RMI_L_adf and RMI_R_adf (switches), through update_rhe
// nav.OBS_mag, nav.hdg_hold_mag and nav.CARD_mag rows 2 and 3; the needle
// angles below.
//
// [SECTION] Shared helpers
// [SECTION] Digit read-out and texel cut-outs
// [SECTION] Mechanical HSIs
// [SECTION] Glass HSIs
// [SECTION] VOR indicators
// [SECTION] ADF cards and RMIs
// [SECTION] DME read-outs

#include "panel/p_hsi.h"

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_catalogue.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "flightmodel/wind.h"
#include "panel/hl_least_panel.h"
#include "panel/p_eng_gauges.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// [SECTION] Shared helpers

namespace {

// Positions beyond this many units are off any screen: held there so that
// no vertex grows past what the rasteriser takes (deviations and
// calibrations come from plug-ins and files).
constexpr float FAR_UNITS = 1e5f;

float hs_fin(float v) { return std::isfinite(v) ? v : 0.0f; }
float hs_held(float v, float lo, float hi) {
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}
float hs_pos(float v) { return hs_held(hs_fin(v), -FAR_UNITS, FAR_UNITS); }
float hs_sin(float deg) { return std::sin(deg * con.degtorad); }
float hs_cos(float deg) { return std::cos(deg * con.degtorad); }
int   hs_side() { return ins_copi01 ? 1 : 0; }
// The electric gyro of the instrument's bus.
float hs_heading() { return flt[0].ind_psi_mag[2 + (ins_emer01 ? 1 : 0)]; }

// One overlay frame; an angle that is not a number draws nothing (a turned
// symbol has no place then), positions are held on the screen.
void hs_plot(float x, float y, float angle, int frame, int frames, int lit, int rotate, int layer) {
  if (!std::isfinite(angle)) return;
  plot_ins_overlay(hs_pos(x), hs_pos(y), angle, frame, (float)frames, lit, rotate, layer);
}

// The scissor box from the slot centre, held within any screen.
void hs_clip(float x, float y, float dx, float dy) {
  constexpr float FAR = 1e6f;
  OGL_scissors(hs_held(x, -FAR, FAR), hs_held(y, -FAR, FAR), hs_held(dx, 0.0f, FAR), hs_held(dy, 0.0f, FAR));
}

bool gs_received(int radio) {
  return nav.nav_type[radio] == STATION_LOC_GS && !FAIL_is_failed(flt[0], FAIL_ID_GLIDESLOPE);
}

}  // namespace

int HSI_localiser_tuned(int freq) {
  if (freq < 10810 || freq > 11195) return 0;
  switch (freq % 100) {
    case 10: case 15: case 30: case 35: case 50: case 55: case 70: case 75: case 90: case 95: return 1;
    default: return 0;
  }
}

int HSI_source_radio(int selector) {
  switch (selector) {
    case 1: return NAV_NAV2;
    case 2: return NAV_GPS;
    default: return NAV_NAV1;
  }
}

// [SECTION] Digit read-out and texel cut-outs

namespace {

constexpr double POW10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// The digit read-out of value v at instrument point (x, y): d decimals (0
// or 1), p digit positions, position k from row b + k of the r-row strip of
// layer 3. Leading zeros show the blank cell, so 0 shows nothing but blank
// cells; a negative value gets the dash one cell left. The number is taken
// in double from the magnitude, so a huge value shows its last p digits
// and one that is not a number shows blank cells only.
void hs_readout(float v, float x, float y, int d, int p, int b, float r) {
  const float  s  = ins_size;
  const float  X0 = (float)intround(x * s + mnw.win_x), Y0 = (float)intround(y * s + mnw.win_y);
  const float  w  = tex_dx_vis[3] * (1.0f / NUM_DIM) * s;
  const bool   ok = std::isfinite(v);
  const double a  = ok ? std::round(std::fabs((double)v) * POW10[d]) : 0.0;
  // Beyond 10^15 a double holds no units digit: the positions read 0 there.
  const double n  = a < 1e15 ? a : 0.0;
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(3), 0, 0);
  OGL_setcolorINDEX(43, 1.0f);
  glBegin(GL_QUADS);
  if (ok && v < 0.0f) NUM_plot_dig_INLOOP(X0 - w, Y0, NUM_dash, b, 3, r);
  float cx = X0;
  for (int k = p - 1; k >= 0; --k) {
    const int  digit = (int)std::fmod(std::floor(n / POW10[k]), 10.0);
    const bool lead  = digit == 0 && n < POW10[k + 1];
    NUM_plot_dig_INLOOP(cx, Y0, lead ? NUM_lead_zero : digit, b + k, 3, r);
    cx += w;
    if (d == 1 && k == 1) {
      NUM_plot_dig_INLOOP(cx, Y0, NUM_period, b, 3, r);
      cx += w;
    }
  }
  glEnd();
}

// A course or bearing read-out's angle: into 0..360 as the knobs wrap (360
// stays); false for one that is not a number, which shows nothing.
bool hs_course(float deg, float* out) {
  if (!std::isfinite(deg)) return false;
  *out = PANEL_wrap_360(deg);
  return true;
}

// The texel rectangle s0..s1, t0..t1 of layer 1 as one quad centred on
// instrument point (x, y), texel for pixel at the slot's scale.
void hs_cutout(float s0, float s1, float t0, float t1, float x, float y) {
  const float s  = ins_size;
  // Whole pixels taken apart in float: a scale from a file may carry them
  // past the int range, where the difference would overflow.
  const float w  = (float)intround((s1 - s0) * s), h = (float)intround((t1 - t0) * s);
  const float X  = (float)intround(x * s + mnw.win_x) - (float)intround(w / 2.0f);
  const float Y  = (float)intround(y * s + mnw.win_y) - (float)intround(h / 2.0f);
  const float tw = tex_dx_tot[1] > 0.0f ? 1.0f / tex_dx_tot[1] : 0.0f;
  const float th = tex_dy_tot[1] > 0.0f ? 1.0f / tex_dy_tot[1] : 0.0f;
  // A bound recorder hears the rectangle's corner, which names the label.
  PANEL_test_note("HSI_label", (int)s0, (int)t0);
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(1), 0, 0);
  OGL_setcolorINDEX(43, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(s0 * tw, t0 * th), glVertex2f(X, Y);
  glTexCoord2f(s0 * tw, t1 * th), glVertex2f(X, Y + h);
  glTexCoord2f(s1 * tw, t1 * th), glVertex2f(X + w, Y + h);
  glTexCoord2f(s1 * tw, t0 * th), glVertex2f(X + w, Y);
  glEnd();
}

}  // namespace

// [SECTION] Mechanical HSIs

namespace {

enum hsi_look { LOOK_GA, LOOK_BC, LOOK_HM, LOOK_SANDEL };
// Source -1: selectable by nav.HSI_sel.
struct hsi_row {
  int      type;
  bool     glass;
  hsi_look look;
  int      source;
  int      frames;     // of layer 1
  bool     two_frame;  // card and mask carry an arc and a full frame
};
constexpr hsi_row HSI_ROWS[] = {
    {557, false, LOOK_GA, NAV_NAV1, 12, false},    {558, false, LOOK_BC, NAV_NAV1, 12, false},
    {559, false, LOOK_HM, NAV_NAV1, 12, false},    {560, false, LOOK_GA, NAV_NAV2, 12, false},
    {561, false, LOOK_BC, NAV_NAV2, 12, false},    {562, false, LOOK_HM, NAV_NAV2, 12, false},
    {563, false, LOOK_GA, -1, 12, false},          {564, false, LOOK_BC, -1, 12, false},
    {565, false, LOOK_HM, -1, 12, false},          {566, true, LOOK_GA, -1, 13, false},
    {567, true, LOOK_BC, -1, 26, true},            {568, true, LOOK_HM, -1, 27, true},
    {569, true, LOOK_SANDEL, -1, 13, false},
};
static_assert(sizeof(HSI_ROWS) / sizeof(HSI_ROWS[0]) == 13, "one row per HSI type");

const hsi_row* hsi_row_of(int type) {
  for (const hsi_row& r : HSI_ROWS)
    if (r.type == type) return &r;
  return nullptr;
}

// What every HSI works from, read once per draw.
struct hsi_state {
  const hsi_row* row;
  int            side, src;
  float          cx, cy;      // centre of the card and course symbols
  float          H, C, B;     // heading, course, heading bug
  float          D, V;        // lateral and vertical deviation, units
  float          theta;       // C - H
  int            ntf, kind;   // TO/FROM state, station kind of the source
  bool           loc, gs;     // localiser tuned, glideslope received
};

hsi_state hsi_read(const hsi_row& r) {
  hsi_state st{};
  st.row  = &r;
  st.side = hs_side();
  st.src  = r.source >= 0 ? r.source : HSI_source_radio(nav.HSI_sel[st.side]);
  const int t = r.type;
  st.cx = stg.HSI_is_arc ? cus_dat_3[t] : cus_dat_1[t];
  st.cy = stg.HSI_is_arc ? cus_dat_4[t] : cus_dat_2[t];
  st.H  = hs_heading();
  st.C  = nav.OBS_mag[st.src][st.side];
  st.B  = nav.hdg_hold_mag[st.side];
  st.theta = st.C - st.H;
  st.D  = ins_avio ? hs_pos(nav.hdef_dots[st.src][st.side] * cus_dat_7[t]) : 0.0f;
  st.V  = ins_avio ? hs_pos(nav.vdef_dots[st.src][st.side] * cus_dat_8[t]) : 0.0f;
  st.ntf  = nav.ntf[st.src][st.side];
  st.kind = nav.nav_type[st.src];
  st.loc  = HSI_localiser_tuned(nav.Nfreq[st.src]) != 0;
  st.gs   = gs_received(st.src);
  return st;
}

// The deviation bar's place: square to the course line, D units across.
void bar_at(const hsi_state& st, float* x, float* y) {
  *x = st.cx + st.D * hs_cos(st.theta);
  *y = st.cy - st.D * hs_sin(st.theta);
}

// The glideslope pointer's height: the raw deviation even without power.
float gs_pointer_y(const hsi_state& st) {
  const int t = st.row->type;
  return cus_dat_6[t] - hs_pos(nav.vdef_dots[st.src][st.side] * cus_dat_8[t]);
}

void draw_mechanical(const hsi_state& st) {
  const hsi_row& r  = *st.row;
  const int      fr = r.frames;
  // Card, course symbols and flags.
  hs_plot(st.cx, st.cy, -st.H, 0, 1, 0, 1, 0);
  hs_plot(st.cx, st.cy, st.theta, 0, 6, 0, 1, 1);
  float bx = 0.0f, by = 0.0f;
  bar_at(st, &bx, &by);
  hs_plot(bx, by, st.theta, 2, fr, 0, 1, 1);
  hs_plot(st.cx, st.cy, st.B - st.H, 5, fr, 0, 1, 1);
  if (st.ntf == 1) hs_plot(st.cx, st.cy, st.theta, 3, fr, 0, 1, 1);
  if (st.ntf == 2) hs_plot(st.cx, st.cy, st.theta, 4, fr, 0, 1, 1);
  if (st.ntf == 0) hs_plot(-30.0f, 40.0f, 0.0f, 10, fr, 0, 0, 1);
  // The gyro's disagreement, taken without wrapping: a lagging gyro
  // crossing north shows the flag.
  if (std::fabs(st.H - flt[0].psi_mag_act) > 1.0f) hs_plot(30.0f, 40.0f, 0.0f, 11, fr, 0, 0, 1);
  // Glideslope flags, then pointers: GA and HM on both sides, BC the left.
  const float R  = std::trunc(hs_pos(cus_dat_5[r.type]));
  const float F  = r.look == LOOK_GA ? R - 2.0f : R;
  const bool  both = r.look != LOOK_BC;
  const float gy   = hs_pos(cus_dat_6[r.type]);
  if (st.loc && !st.gs) {
    hs_plot(-F, gy, 0.0f, 9, fr, 0, 1, 1);
    if (both) hs_plot(F, gy, 0.0f, 9, fr, 0, 1, 1);
  }
  if (st.loc && st.gs) {
    const float py = gs_pointer_y(st);
    hs_plot(-R, py, 0.0f, 8, fr, 0, 1, 1);
    if (both) hs_plot(R, py, 180.0f, 8, fr, 0, 1, 1);
  }
  // The bezel covers the glideslope symbols' ends.
  hs_plot(0.0f, 0.0f, 0.0f, 0, 1, 0, 1, 2);
  // Source labels; none for the GPS.
  if (st.src == NAV_NAV1 || st.src == NAV_NAV2) {
    const int cell = st.src == NAV_NAV1 ? 6 : 7;
    float     lx = 0.0f, ly = 0.0f;
    switch (r.type) {
      case 563: lx = -54.0f, ly = 54.0f; break;
      case 564: lx = -57.0f, ly = 42.0f; break;
      case 565: lx = st.src == NAV_NAV1 ? 60.0f : -60.0f, ly = 53.0f; break;
      default: break;
    }
    hs_plot(lx, ly, 0.0f, cell, fr, 0, 0, 1);
  }
  // Distance and course read-outs of the BC and HM looks.
  if (ins_avio && (r.look == LOOK_BC || r.look == LOOK_HM)) {
    const float X = r.look == LOOK_BC ? 39.0f : 49.0f, Y = r.look == LOOK_BC ? 65.0f : 77.0f;
    if (nav.has_dme[st.src]) {
      const float dme = nav.dme_dist_nm[st.src];
      // Beyond 99 the read-out shows 99.0; one that is not a number blank.
      hs_readout(std::isnan(dme) ? dme : hs_held(dme, 0.0f, 99.0f), -X - 8.0f, Y, 1, 3, 0, 6.0f);
    }
    float crs = 0.0f;
    if (hs_course(st.C, &crs)) hs_readout(crs, X - 8.0f, Y, 0, 3, 0, 6.0f);
  }
  // Knobs, whatever the power: the BC look has the OBS on the right.
  const float m = r.look == LOOK_BC ? -1.0f : 1.0f;
  const float y = r.look == LOOK_GA ? -59.0f : r.look == LOOK_BC ? -57.0f : -67.0f;
  update_rhe(-55.0f * m, y, st.src == NAV_NAV1 ? 106 : 109);
  update_rhe(55.0f * m, y, 129);
}

}  // namespace

// [SECTION] Glass HSIs

namespace {

// Values a glass read-out shows.
enum readout_value {
  RV_COURSE, RV_WIND_KTS, RV_DME_SRC, RV_DME_SPEED_SRC, RV_BUG, RV_TRACK, RV_HEADING,
  RV_DME_P1, RV_DME_P2, RV_GROUND_SPEED, RV_BRG_P1, RV_BRG_P2,
};
enum readout_when { RW_ALWAYS, RW_P1, RW_P2, RW_HAS_DME };
struct readout_row {
  int           type;
  readout_value value;
  float         x, y;
  int           d, p, b;
  readout_when  when;
};
// The page of each glass type, in drawing order.
constexpr readout_row READOUTS[] = {
    {566, RV_COURSE, -48, 59, 0, 3, 12, RW_ALWAYS},
    {566, RV_WIND_KTS, -54, 51, 0, 2, 6, RW_ALWAYS},
    {566, RV_DME_SRC, 28, 59, 1, 4, 8, RW_ALWAYS},
    {566, RV_DME_SPEED_SRC, 38, 51, 0, 3, 3, RW_ALWAYS},
    {566, RV_BUG, 47, -45, 0, 3, 0, RW_ALWAYS},
    {567, RV_WIND_KTS, 54, 56, 0, 2, 3, RW_ALWAYS},
    {567, RV_DME_SRC, -65, 50, 1, 3, 5, RW_ALWAYS},
    {567, RV_TRACK, 48, -54, 0, 3, 0, RW_ALWAYS},
    {568, RV_WIND_KTS, -65, -30, 0, 2, 0, RW_ALWAYS},
    {568, RV_HEADING, -7, 58, 0, 3, 2, RW_ALWAYS},
    {568, RV_DME_P1, -65, 60, 1, 3, 5, RW_P1},
    {568, RV_DME_P2, 46, 60, 1, 3, 5, RW_P2},
    {569, RV_HEADING, -7, 66, 0, 3, 15, RW_ALWAYS},
    {569, RV_DME_SRC, -60, 60, 1, 3, 3, RW_HAS_DME},
    {569, RV_COURSE, -50, 50, 0, 3, 6, RW_ALWAYS},
    {569, RV_GROUND_SPEED, 35, 60, 0, 3, 9, RW_HAS_DME},
    {569, RV_BUG, 45, 50, 0, 3, 12, RW_ALWAYS},
    {569, RV_DME_P1, -65, -54, 1, 3, 0, RW_P1},
    {569, RV_BRG_P1, -59, -62, 0, 3, 0, RW_P1},
    {569, RV_DME_P2, 46, -54, 1, 3, 0, RW_P2},
    {569, RV_BRG_P2, 46, -62, 0, 3, 0, RW_P2},
};
static_assert(sizeof(READOUTS) / sizeof(READOUTS[0]) == 21, "the read-outs of the four glass HSIs");

// Rows of each glass type's digit strip; 568's pointer distances use rows
// 5 to 7, so its strip has 8.
float glass_strip_rows(int type) {
  switch (type) {
    case 566: return 15.0f;
    case 567: return 9.0f;
    case 568: return 8.0f;
    default: return 18.0f;
  }
}

// Label codes: source NAV 1 by station kind 0..2, NAV 2 3..5, GPS 6;
// pointer 1 7..9, pointer 2 10..12.
struct label_row {
  int   type;
  int   code;
  float s0, s1, t0, t1;
  float x, y;
};
constexpr label_row LABELS[] = {
    // 566: source at (-65, 0), pointer 2 at (35, -60), pointer 1 at (-35, -60).
    {566, 0, 176, 184, 96, 128, -65, 0},   {566, 3, 184, 192, 96, 128, -65, 0},
    {566, 2, 192, 200, 96, 128, -65, 0},   {566, 5, 200, 208, 96, 128, -65, 0},
    {566, 1, 176, 184, 64, 96, -65, 0},    {566, 4, 184, 192, 64, 96, -65, 0},
    {566, 6, 192, 200, 64, 96, -65, 0},    {566, 11, 176, 208, 3, 13, 35, -60},
    {566, 12, 176, 208, 13, 23, 35, -60},  {566, 10, 176, 208, 23, 33, 35, -60},
    {566, 8, 176, 208, 33, 43, -35, -60},  {566, 9, 176, 208, 43, 53, -35, -60},
    {566, 7, 176, 208, 53, 63, -35, -60},
    // 569: source at (-65, 30), pointer 2 at (55, -46), pointer 1 at (-55, -46).
    {569, 0, 176, 184, 96, 128, -65, 30},  {569, 3, 184, 192, 96, 128, -65, 30},
    {569, 2, 192, 200, 96, 128, -65, 30},  {569, 5, 200, 208, 96, 128, -65, 30},
    {569, 1, 176, 184, 64, 96, -65, 30},   {569, 4, 184, 192, 64, 96, -65, 30},
    {569, 6, 192, 200, 64, 96, -65, 30},   {569, 11, 176, 208, 3, 13, 55, -46},
    {569, 12, 176, 208, 13, 23, 55, -46},  {569, 10, 176, 208, 23, 33, 55, -46},
    {569, 8, 176, 208, 33, 43, -55, -46},  {569, 9, 176, 208, 43, 53, -55, -46},
    {569, 7, 176, 208, 53, 63, -55, -46},
    // 567: source labels, then the two pointers'.
    {567, 4, 288, 312, 0, 12, -55, -55},   {567, 1, 288, 312, 12, 24, -55, -55},
    {567, 5, 288, 312, 24, 36, -55, -55},  {567, 2, 288, 312, 36, 48, -55, -55},
    {567, 3, 288, 312, 48, 60, -55, -55},  {567, 0, 288, 312, 60, 72, -55, -55},
    {567, 8, 288, 300, 134, 162, -60, 20}, {567, 9, 288, 300, 162, 188, -60, 20},
    {567, 7, 288, 300, 188, 216, -60, 20}, {567, 11, 300, 312, 134, 162, -60, -20},
    {567, 12, 300, 312, 162, 188, -60, -20}, {567, 10, 300, 312, 188, 216, -60, -20},
    // 568.
    {568, 4, 288, 324, 36, 54, 60, -58},   {568, 1, 288, 324, 54, 72, 60, -58},
    {568, 3, 288, 324, 72, 90, 60, -58},   {568, 0, 288, 324, 90, 108, 60, -58},
    {568, 12, 288, 324, 0, 18, -52, -58},  {568, 9, 288, 324, 18, 36, -52, -48},
    {568, 11, 288, 324, 36, 54, 56, 44},   {568, 10, 288, 324, 72, 90, 56, 44},
    {568, 8, 288, 324, 54, 72, -56, 44},   {568, 7, 288, 324, 90, 108, -56, 44},
};
static_assert(sizeof(LABELS) / sizeof(LABELS[0]) == 48, "the label cut-outs of the four glass HSIs");

void draw_label(int type, int code) {
  if (code < 0) return;
  for (const label_row& l : LABELS)
    if (l.type == type && l.code == code) {
      hs_cutout(l.s0, l.s1, l.t0, l.t1, l.x, l.y);
      return;
    }
}

// The label code of a station kind: base + 0 VOR, 1 localiser, 2 beacon.
int kind_code(int kind, int base) {
  switch (kind) {
    case STATION_VOR: return base;
    case STATION_LOC: case STATION_LOC_GS: return base + 1;
    case STATION_NDB: return base + 2;
    default: return -1;
  }
}

// A bearing pointer's radio: 'nav_radio' with selector 2, 'adf_radio' with
// 0, else -1 (off); off too when the radio receives nothing.
int pointer_radio(int selector, int nav_radio, int adf_radio) {
  const int r = selector == 2 ? nav_radio : selector == 0 ? adf_radio : -1;
  return r >= 0 && nav.nav_type[r] != STATION_NONE ? r : -1;
}

void draw_glass(const hsi_state& st) {
  const hsi_row& r    = *st.row;
  const int      t    = r.type;
  const int      fr   = r.frames;
  const bool     arc  = stg.HSI_is_arc != 0;
  const int      f    = r.two_frame && !arc ? 12 : 0;
  const int      half = r.two_frame ? (arc ? 0 : 1) : 0;  // card and mask frame
  const int      hfr  = r.two_frame ? 2 : 1;
  const float    s    = ins_size;
  const bool     gps  = st.src == NAV_GPS;
  // Clip to the screen: one frame of the mask. The one-frame types too:
  // their card and symbols stand on the arc centre in arc mode, which lies
  // low enough for the card to reach below the screen over the next
  // instrument.
  {
    const float w = tex_dx_vis[2] * s / (float)hfr, h = tex_dy_vis[2] * s;
    hs_clip(-w / 2.0f, -h / 2.0f, w, h);
  }
  hs_plot(st.cx, st.cy, -st.H, half, hfr, 1, 1, 0);
  // Ground track: the heading at rest, the track from 1 m/s.
  const float Tm = flt[0].h_path + env.mag_var;
  const float T  = hs_held(st.H + flt[0].V_msc * (Tm - st.H), std::fmin(st.H, Tm), std::fmax(st.H, Tm));
  // Wind arrow: 180 at rest in the air.
  const float W  = (wind.final_dir_true - flt[0].psi) * clamp01(flt[0].AV_msc) + 180.0f;
  // Course symbols.
  const bool bar_on = gps || st.kind != STATION_NONE;
  hs_plot(st.cx, st.cy, st.theta, f, fr, 1, 1, 1);
  float bx = 0.0f, by = 0.0f;
  bar_at(st, &bx, &by);
  if (bar_on) hs_plot(bx, by, st.theta, f + 1, fr, 1, 1, 1);
  hs_plot(st.cx, st.cy, st.theta + 90.0f, f + 2, fr, 1, 1, 1);
  if (t == 569) {
    if (!gps && st.kind == STATION_LOC_GS)
      hs_plot(st.cx - st.V * hs_sin(st.theta), st.cy - st.V * hs_cos(st.theta), st.theta + 90.0f, f + 1, fr, 1, 1, 1);
    hs_plot(st.cx, st.cy, st.theta, f + 2, fr, 1, 1, 1);
  }
  if (bar_on && st.ntf == 1) hs_plot(st.cx, st.cy, st.theta, f + 3, fr, 1, 1, 1);
  if (bar_on && st.ntf == 2) hs_plot(st.cx, st.cy, st.theta, f + 4, fr, 1, 1, 1);
  hs_plot(st.cx, st.cy, st.B - st.H, f + 8, fr, 1, 1, 1);
  if (r.two_frame) hs_plot(st.cx, st.cy, T - st.H, f + 11, fr, 1, 1, 1);
  const int r1 = pointer_radio(nav.EFIS_1_sel[st.side], NAV_NAV1, NAV_ADF1);
  const int r2 = pointer_radio(nav.EFIS_2_sel[st.side], NAV_NAV2, NAV_ADF2);
  if (r1 >= 0) hs_plot(st.cx, st.cy, nav.rel_crs[r1], f + 5, fr, 1, 1, 1);
  if (r2 >= 0) hs_plot(st.cx, st.cy, nav.rel_crs[r2], f + 6, fr, 1, 1, 1);
  // Wind arrow, shared by both symbol sets.
  if (t == 566) hs_plot(-60.0f, 50.0f, W, 7, fr, 0, 1, 1);
  if (t == 567) hs_plot(60.0f, 44.0f, W, 7, fr, 0, 1, 1);
  if (t == 568) hs_plot(-60.0f, -20.0f, W, 7, fr, 0, 1, 1);
  // The page: read-outs, then labels.
  const float rows = glass_strip_rows(t);
  for (const readout_row& ro : READOUTS) {
    if (ro.type != t) continue;
    if ((ro.when == RW_P1 && r1 < 0) || (ro.when == RW_P2 && r2 < 0) || (ro.when == RW_HAS_DME && !nav.has_dme[st.src]))
      continue;
    float v = 0.0f;
    switch (ro.value) {
      case RV_COURSE:
        if (!hs_course(st.C, &v)) continue;
        break;
      case RV_WIND_KTS: v = wind.final_spd_msc * con.msctokts; break;
      case RV_DME_SRC: v = nav.dme_dist_nm[st.src]; break;
      case RV_DME_SPEED_SRC: v = nav.dme_speed[st.src]; break;
      case RV_BUG: v = st.B; break;
      case RV_TRACK: v = T; break;
      case RV_HEADING: v = st.H; break;
      case RV_DME_P1: v = nav.dme_dist_nm[r1]; break;
      case RV_DME_P2: v = nav.dme_dist_nm[r2]; break;
      case RV_GROUND_SPEED: v = gps ? flt[0].V_msc * con.msctokts : nav.dme_speed[st.src]; break;
      case RV_BRG_P1:
        if (!hs_course(nav.rel_crs[r1] + st.H, &v)) continue;
        break;
      case RV_BRG_P2:
        if (!hs_course(nav.rel_crs[r2] + st.H, &v)) continue;
        break;
    }
    hs_readout(v, ro.x, ro.y, ro.d, ro.p, ro.b, rows);
  }
  if (gps)
    draw_label(t, 6);
  else
    draw_label(t, kind_code(st.kind, st.src == NAV_NAV1 ? 0 : 3));
  if (r1 >= 0) draw_label(t, kind_code(nav.nav_type[r1], 7));
  if (r2 >= 0) draw_label(t, kind_code(nav.nav_type[r2], 10));
  if (t == 568 && arc && st.kind == STATION_VOR && (st.ntf == 1 || st.ntf == 2))
    hs_cutout(288.0f, 324.0f, st.ntf == 1 ? 198.0f : 180.0f, st.ntf == 1 ? 216.0f : 198.0f, -30.0f, 30.0f);
  OGL_scissors_end();
  hs_plot(0.0f, 0.0f, 0.0f, half, hfr, 1, 1, 2);
  // Glideslope on the right, over the mask; 567 and 568 show their flag
  // unless the localiser is tuned without a glideslope.
  const float R    = std::trunc(hs_pos(cus_dat_5[t]));
  const float Fx   = t == 567 ? R - 4.0f : t == 568 ? R : R + 8.0f;
  const bool  flag = st.loc && !st.gs;
  if (st.loc && st.gs) hs_plot(R, gs_pointer_y(st), 180.0f, f + 9, fr, 1, 1, 1);
  if (r.two_frame ? !flag : flag) hs_plot(Fx, hs_pos(cus_dat_6[t]), 0.0f, f + 10, fr, 1, 1, 1);
}

}  // namespace

void update_HSI() {
  PANEL_test_note("update_HSI");
  const hsi_row* row = hsi_row_of(ins_type);
  if (!row) {
    const bool known = ins_type >= 0 && ins_type < INS_TYPE_COUNT;
    __MACIBM_alert(0, "Bad HSI type!", known ? ins_path[ins_type] : "", veh[0].name, "", ALERT_FATAL, "p_standard_8",
                   400);
    return;
  }
  if (row->glass && !ins_avio) return;
  const hsi_state st = hsi_read(*row);
  if (row->glass)
    draw_glass(st);
  else
    draw_mechanical(st);
}

// [SECTION] VOR indicators

void update_VOR() {
  PANEL_test_note("update_VOR");
  const int t = ins_type;
  if (t < 581 || t > 588) return;
  const int   n    = t % 2 == 1 ? NAV_NAV1 : NAV_NAV2;
  const int   side = hs_side();
  const float hdef = nav.hdef_dots[n][side], vdef = nav.vdef_dots[n][side];
  const int   ntf  = nav.ntf[n][side];
  const bool  gs_flag = HSI_localiser_tuned(nav.Nfreq[n]) && !gs_received(n);
  if (t <= 584) {
    // Sliding needles.
    if (ntf == 1) hs_plot(20.0f, 0.0f, 0.0f, 2, 6, 0, 0, 1);
    if (ntf == 2) hs_plot(20.0f, 0.0f, 0.0f, 3, 6, 0, 0, 1);
    if (ntf == 0) hs_plot(9.0f, 1.0f, 0.0f, 5, 6, 0, 0, 1);
    if (gs_flag) hs_plot(-20.0f, 1.0f, 0.0f, 4, 6, 0, 0, 1);
    hs_plot(hdef * cus_dat_1[t], 0.0f, 0.0f, 0, 6, 0, 1, 1);
    hs_plot(0.0f, -vdef * cus_dat_2[t], 90.0f, 1, 6, 0, 1, 1);
  } else {
    // Wipers about their pivots, 15 degrees a dot.
    const float fx = t <= 586 ? 17.0f : 0.0f;
    if (ntf == 1) hs_plot(fx, 0.0f, 0.0f, 2, 6, 0, 0, 1);
    if (ntf == 2) hs_plot(fx, 0.0f, 0.0f, 3, 6, 0, 0, 1);
    if (ntf == 0) hs_plot(fx, 0.0f, 0.0f, 5, 6, 0, 0, 1);
    if (gs_flag) hs_plot(20.0f, 0.0f, 0.0f, 4, 6, 0, 0, 1);
    hs_plot(cus_dat_1[t], cus_dat_2[t], -15.0f * hdef, 1, 6, 0, 1, 1);
    if (t >= 587) hs_plot(cus_dat_3[t], cus_dat_4[t], 15.0f * vdef - 90.0f, 0, 6, 0, 1, 1);
  }
  hs_plot(0.0f, 0.0f, -nav.OBS_mag[n][side], 0, 1, 0, 1, 0);
  hs_plot(0.0f, 0.0f, 0.0f, 0, 1, 0, 1, 2);
  if (t >= 583) update_rhe(-47.0f, -55.0f, n == NAV_NAV1 ? 106 : 109);
}

// [SECTION] ADF cards and RMIs

namespace {

constexpr int NEEDLE_RADIOS = 5;  // NAV 1, NAV 2, ADF 1, ADF 2, GPS
// The needle angle of each radio, degrees 0..360: shared by every RMI and
// ADF card of the panel, kept for the whole run.
float s_needle_deg[NEEDLE_RADIOS] = {0, 0, 0, 0, 0};

// The radios of needle A and needle B of type t (-1 none).
void rmi_needles(int t, int side, int* a, int* b) {
  *a = *b = -1;
  if (t >= 593 && t <= 604) {
    const int k = t <= 595 ? t - 593 : (t - 596) / 3;  // 0 ADF 1, 1 ADF 2, 2 both
    if (k != 1) *a = NAV_ADF1;
    if (k != 0) *b = NAV_ADF2;
  } else if (t >= 605 && t <= 607) {
    // A selector outside 0..2 reads as NAV 1, as the HSIs read theirs.
    const int sel = nav.RMI_sel[side] >= 0 && nav.RMI_sel[side] <= 2 ? nav.RMI_sel[side] : 0;
    if (sel == 0) *a = NAV_NAV1;
    if (sel == 2) *a = NAV_GPS;
    if (sel == 1) *b = NAV_NAV2;
  } else if (t >= 608 && t <= 610) {
    *a = NAV_NAV1, *b = NAV_NAV2;
  } else if (t >= 611 && t <= 613) {
    *a = nav.RMI_L_adf[side] == 1 ? NAV_ADF1 : NAV_NAV1;
    *b = nav.RMI_R_adf[side] == 1 ? NAV_ADF2 : NAV_NAV2;
  } else if (t >= 648 && t <= 650) {
    *a = NAV_ADF1, *b = NAV_NAV2;
  }
}

// One needle toward its radio's bearing: the error wrapped to -180..180,
// held to 45, at 2 per second of it. A bearing or period that is not a
// number leaves the needle where it stands.
void slew(int radio) {
  float&      a = s_needle_deg[radio];
  const float e = wrap180(nav.rel_crs[radio] - a);
  const float p = mnw.prd_FM;
  if (!std::isfinite(e) || !std::isfinite(p)) return;
  a = fltwrap(a + hs_held(e, -45.0f, 45.0f) * 2.0f * p, 0.0f, 360.0f);
}

}  // namespace

float RMI_test_needle(int radio) { return radio >= 0 && radio < NEEDLE_RADIOS ? s_needle_deg[radio] : 0.0f; }
void  RMI_reset_state() {
  for (float& a : s_needle_deg) a = 0.0f;
}

void update_RMI_ADF() {
  PANEL_test_note("update_RMI_ADF");
  const int t = ins_type;
  if (!((t >= 593 && t <= 613) || (t >= 648 && t <= 650))) return;
  const int  side  = hs_side();
  const bool conv  = t <= 595;
  // 1. The card: slaved to the electric gyro, or the ADF card set by hand.
  if (!conv) nav.CARD_mag[0][side] = hs_heading();
  const int card = t == 594 ? 3 : conv ? 2 : 0;
  hs_plot(0.0f, 0.0f, -nav.CARD_mag[card][side], 0, 1, 0, 1, 0);
  // 2. The card knob of the conventional ADFs.
  if (conv) update_rhe(-46.0f, -54.0f, t == 594 ? 118 : 115);
  // 3, 4. The needles slew while their radio and the bus have power, and
  // are drawn NAV 1, ADF 1, NAV 2, ADF 2, GPS.
  int a = -1, b = -1;
  rmi_needles(t, side, &a, &b);
  constexpr int ORDER[NEEDLE_RADIOS] = {NAV_NAV1, NAV_ADF1, NAV_NAV2, NAV_ADF2, NAV_GPS};
  for (int radio : ORDER) {
    if (radio != a && radio != b) continue;
    if (nav.nav_power[radio] && ins_avio) slew(radio);
    hs_plot(0.0f, 0.0f, s_needle_deg[radio], radio == b && radio != NAV_GPS ? 1 : 0, 2, 0, 1, 1);
  }
  hs_plot(0.0f, 0.0f, 0.0f, 0, 1, 0, 1, 2);
  // 5. The source switches of the NADF RMIs: a click toggles 0 and 1.
  if (t >= 611 && t <= 613) {
    int32_t& L = nav.RMI_L_adf[side];
    int32_t& R = nav.RMI_R_adf[side];
    if (but_mouse_region(-69.0f, -72.0f, -41.0f, -44.0f, 0)) L = L == 0 ? 1 : 0;
    if (but_mouse_region(41.0f, -72.0f, 69.0f, -44.0f, 0)) R = R == 0 ? 1 : 0;
    hs_plot(-55.0f, -58.0f, 0.0f, L == 1 ? 1 : 0, 4, 0, 0, 3);
    hs_plot(55.0f, -58.0f, 0.0f, (R == 1 ? 1 : 0) + 2, 4, 0, 0, 3);
  }
}

// [SECTION] DME read-outs

void update_dme_dig_disp() {
  PANEL_test_note("update_dme_dig_disp");
  const int t = ins_type;
  if (t < 589 || t > 592) return;
  const int   n    = t == 589 || t == 591 ? NAV_NAV1 : NAV_NAV2;
  const float dist = nav.dme_dist_nm[n];
  const bool  sig  = nav.has_dme[n] != 0 && std::isfinite(dist);
  if (t >= 591) {
    plot_solid_0_10_vert(0.0f, 0.0f, sig ? hs_held(dist, 0.0f, 1e4f) * 10.0f : 0.0f, 4, 0, 1, 0);
    return;
  }
  if (!ins_avio) return;
  // The distance's text (DME_text: whole miles in at least three digits, the
  // period and the tenths, or "---.-" without a signal), cell by cell.
  char      text[16];
  const int k = DME_text(dist, sig ? 1 : 0, text);
  int       cells[16];
  for (int i = 0; i < k; ++i) cells[i] = text[i] == '.' ? NUM_period : text[i] == '-' ? NUM_dash : text[i] - '0';
  const float s  = ins_size;
  const float w  = tex_dx_vis[3] * (1.0f / NUM_DIM) * s;
  const float X0 = (float)intround(-13.0f * s + mnw.win_x), Y0 = (float)intround(mnw.win_y);
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(3), 0, 0);
  OGL_setcolorINDEX(43, 1.0f);
  glBegin(GL_QUADS);
  for (int i = 0; i < k; ++i) NUM_plot_dig_INLOOP(X0 + i * w, Y0, cells[i], 0, 3, 4.0f);
  glEnd();
}
