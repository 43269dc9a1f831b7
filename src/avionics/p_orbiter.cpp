// p_orbiter.cpp -- the orbiter's entry displays: the primary display's five
// tapes, the horizontal situation display with its approach fixes, and the
// vertical situation and entry-trajectory pages against the nominal entry.
// Runs: main thread, inside the panel pass, once per slot of types 230 to
// 232. Reads: the instrument context, flt[0], nav, con, env, mnw, the
// airports and navaids. Writes: the statics below, orbv, nav.OBS_mag of the
// GPS and nav.hdg_hold_mag (the horizontal display steers the heading
// mode), the OpenGL state.
//
// [SECTION] Nominal entry and read-outs
// [SECTION] Primary display
// [SECTION] Horizontal situation display
// [SECTION] Vertical situation and entry-trajectory display

#include "avionics/p_orbiter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// [SECTION] Nominal entry and read-outs

// A winged orbiter's entry from entry interface (400,000 ft, 25,725 ft/s,
// 5053 nm out) through the terminal-area energy management to the approach:
// range, relative velocity and altitude of the reference entry profile the
// display plots against.
const float nomin_dis[ORB_PROFILE] = {5053, 1100, 591, 378, 166, 60, 16, 4};
const float nomin_vel[ORB_PROFILE] = {25725, 19000, 14000, 10500, 6000, 2500, 701, 470};
const float nomin_alt[ORB_PROFILE] = {400000, 199450, 167270, 152000, 124500, 83000, 30000, 5800};
// Energy height, worked out before the program runs. 64.23 is twice the
// gravity in ft/s^2 the profile's tables were made with.
static float nominal_energy(int i) { return nomin_vel[i] * nomin_vel[i] / 64.23f + nomin_alt[i]; }
const float nomin_enr[ORB_PROFILE] = {nominal_energy(0), nominal_energy(1), nominal_energy(2), nominal_energy(3),
                                      nominal_energy(4), nominal_energy(5), nominal_energy(6), nominal_energy(7)};

orb_vert_struct orbv{};

namespace {
constexpr double orb_pow10[4] = {1.0, 10.0, 100.0, 1000.0};

float orb_fin(float v, float alt) { return std::isfinite(v) ? v : alt; }
float orb_lim(float v, float lo, float hi) { return std::fmin(std::fmax(orb_fin(v, lo), lo), hi); }

// The horizontal display's statics, and what the tests see of its frame.
struct horz_statics {
  int   has_HACfix1 = 0, has_HACfix2 = 0, has_finalapp = 0;
  float x3_in20sec = 0, z3_in20sec = 0, x3_in40sec = 0, z3_in40sec = 0, x3_in60sec = 0, z3_in60sec = 0;
  float dis_nm = 0;
};
horz_statics       orb_hs;
ORB_horz_state     orb_hs_seen{};

// The vertical display's statics.
struct vert_statics {
  int   old_mode = -1, orb_index = 0, roll_dir = 0;
  float last_time = -999.0f, x_predictor = 0, o_energy_offset = 0;
  float orb_path_x[6]{}, orb_path_y[6]{};
};
vert_statics   orb_vs;
ORB_vert_state orb_vs_seen{};
}  // namespace

int ORB_readout_cells(float v, int decimals, ORB_cell out[6]) {
  const int    d    = decimals > 0 ? 1 : 0;
  const bool   fin  = std::isfinite(v);
  // Digits in double: a huge value shows its last three digits rather than
  // overflowing an int.
  const double n    = fin ? std::nearbyint(std::fabs((double)v) * orb_pow10[d]) : 0.0;
  int          c    = 0;
  if (fin && v < 0.0f) out[c++] = {-1, NUM_dash, 0};
  int place = 0;
  for (int k = 2; k >= 0; --k) {
    if (d == 1 && k == 0) out[c++] = {place++, NUM_period, 0};
    const int digit = (int)std::fmod(std::floor(n / orb_pow10[k]), 10.0);
    const bool blank = !fin || (digit == 0 && n < orb_pow10[k + 1]);
    out[c++] = {place++, blank ? NUM_lead_zero : digit, k};
  }
  return c;
}

void ORB_tenths_text(float v, int whole, char* buf, bool* negative) {
  const bool   fin = std::isfinite(v);
  const double n   = fin ? std::nearbyint(std::fabs((double)v) * 10.0) : 0.0;
  int          c   = 0;
  for (int k = whole; k >= 1; --k) {
    const int digit = (int)std::fmod(std::floor(n / std::pow(10.0, k)), 10.0);
    buf[c++] = fin ? (char)('0' + digit) : ' ';
  }
  buf[c++] = fin ? '.' : ' ';
  buf[c++] = fin ? (char)('0' + (int)std::fmod(n, 10.0)) : ' ';
  buf[c]   = 0;
  *negative = fin && v < 0.0f && n > 0.0;
}

// One text cell of layer 3's glyph strip, instrument units.
static float orb_text_cell() { return tex_dx_vis[3] / TXT_DIM; }

// [SECTION] Primary display

namespace {
constexpr float top_row_y = 70, bot_row_y = -70, tape_y_label = 60, tape_y_number = 56, tape_y_units = -64;

struct prim_tape {
  const char* label;
  const char* unit;
  float       cx, cy;        // centre, panel pixels from the slot centre
  float       label_x, unit_x;
  float       num_pos;
  int         digits;
  float       step;
  int         big_every, num_every;
  float       px_per_unit;
  int         orient;  // 1 stops at zero, 2 runs through it
  int         decimals;
};
const prim_tape orb_tapes[5] = {
    {"ALPH", "deg", -100, top_row_y, -12, -9, 3, 2, 1, 5, 5, 5, 2, 1},
    {"KIAS", "kt", -70, top_row_y, -12, -6, -1, 3, 5, 10, 10, 2, 1, 0},
    {"VERT", "ft-s", 70, top_row_y, -12, -12, -9, 5, 1, 10, 10, 5, 2, 0},
    {"ALT", "k-ft", 100, top_row_y, -9, -12, -13, 6, 1, 2, 2, 10, 1, 0},
    {"DEC", "ftss", -100, bot_row_y, -9, -12, -1, 3, 1, 5, 5, 5, 2, 1},
};
static_assert(std::size(orb_tapes) == 5);
}  // namespace

// The read-out of one tape, its first digit's left edge at (x, y) from the
// tape centre: one batch of quads of layer 3's four-row digit strip.
static void prim_readout(float x, float y, float v, int decimals) {
  ORB_cell cells[6];
  const int   count = ORB_readout_cells(v, decimals, cells);
  const float cw    = tex_dx_vis[3] / NUM_DIM * ins_size;
  const float X = std::round(x * ins_size + mnw.win_x), Y = std::round(y * ins_size + mnw.win_y);
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(3), 0, 0);
  OGL_setcolorINDEX(43, 1.0f);
  glBegin(GL_QUADS);
  for (int i = 0; i < count; ++i) NUM_plot_dig_INLOOP(X + cells[i].place * cw, Y, cells[i].cell, cells[i].row, 3, 4.0f);
  glEnd();
}

static float orb_prim_seen[5];
void         ORB_test_prim_values(float out[5]) { std::copy(orb_prim_seen, orb_prim_seen + 5, out); }

void update_orb_prim() {
  PANEL_test_note("update_orb_prim");
  if (!ins_avio) return;
  const flt_struct& f = flt[0];
  const int         e = ins_emer01 ? 1 : 0;
  // The angle of attack reads 0 at a standstill, where the vane means nothing.
  const float value[5] = {f.alpha * clamp01(f.V_msc), f.ind_v_kts[e], f.ind_vvi_fpm[e] / 60.0f, f.ind_h_ft[e] * 0.001f,
                          -f.g_axil * con.g * con.mtrstoft};
  std::copy(value, value + 5, orb_prim_seen);
  for (int i = 0; i < 5; ++i) {
    const prim_tape& t = orb_tapes[i];
    mnw.win_x += t.cx;
    mnw.win_y += t.cy;
    OGL_fillrect(62, 1.0f, -12, -50, 24, 100);
    plot_clear_tape(t.num_pos, 8, 0, 50, value[i], t.digits, t.step, t.big_every, t.num_every, t.px_per_unit, t.orient,
                    4);
    TEXT_plot_string(t.label_x, tape_y_label, t.label, 0, 1);
    TEXT_plot_string(t.unit_x, tape_y_units, t.unit, 0, 1);
    prim_readout(-9, tape_y_number, value[i], t.decimals);
    mnw.win_x -= t.cx;
    mnw.win_y -= t.cy;
  }
}

// [SECTION] Horizontal situation display

// The GPS destination's position (local frame, m), its runway heading (rad)
// and half length (m) when it is an airport with a runway, its elevation
// (m). False for an index outside the list the kind selects, or an airport
// with neither a runway nor a start location to place it by.
namespace {
struct orb_dest {
  double x, y, z;
  float  ele_mtrs;
  bool   has_runway;
  float  h_rad, half_len;
};
}  // namespace
static bool orb_destination(orb_dest* d) {
  const int i = nav.gps_use_index;
  double    lat = 0, lon = 0;
  d->has_runway = false, d->h_rad = 0, d->half_len = 0;
  if (nav.gps_type == GPS_KIND_APT) {
    if (i < 0 || (size_t)i >= vec_apt.size()) return false;
    const vec_apt_struct& a = vec_apt[(size_t)i];
    d->ele_mtrs             = a.ele_mtrs;
    if (!a.rwy.empty()) {
      const vec_rwy_struct& r = a.rwy[(size_t)std::min((int)a.rwy.size() - 1, 6)];
      lat = r.lat, lon = r.lon;
      d->has_runway = std::isfinite(r.psi_true) && std::isfinite(r.len);
      d->h_rad      = r.psi_true * con.degtorad;
      d->half_len   = 0.5f * r.len;
    } else if (!a.sta.empty()) {
      lat = a.sta[0].lat, lon = a.sta[0].lon;
    } else {
      return false;
    }
  } else {
    if (i < 0 || (size_t)i >= vec_nav.size()) return false;
    const vec_nav_struct& n = vec_nav[(size_t)i];
    lat = n.lat, lon = n.lon, d->ele_mtrs = n.ele_mtrs;
  }
  xdob_xyz_with_latlonel(&d->x, &d->y, &d->z, lat, lon, d->ele_mtrs);
  return true;
}

static float orb_dist(const float a[2], const float b[2]) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

void update_orb_horz() {
  PANEL_test_note("update_orb_horz");
  if (!ins_avio) return;
  orb_dest D;
  if (!orb_destination(&D)) return;
  const flt_struct& f  = flt[0];
  const float       nm = con.nmtomtrs;

  // 2. The approach, relative to the aircraft: threshold, final-approach
  // point 7 nm out, the heading-alignment circle touching the centreline
  // there, and its two fixes.
  const float  d[2] = {(float)(D.x - f.dob_x), (float)(D.z - f.dob_z)};
  const float  r    = 2.3f * nm;
  const float  sh = std::sin(D.h_rad), ch = std::cos(D.h_rad), L = D.half_len;
  float        T[2] = {d[0], d[1]}, F[2] = {d[0], d[1]}, M[2] = {d[0], d[1]}, O[2] = {d[0], d[1]}, P[2] = {d[0], d[1]};
  if (D.has_runway) {
    T[0] = d[0] - sh * L, T[1] = d[1] + ch * L;
    F[0] = T[0] - sh * 7.0f * nm, F[1] = T[1] + ch * 7.0f * nm;
    M[0] = F[0] - ch * r, M[1] = F[1] - sh * r;
    O[0] = M[0] - ch * r, O[1] = M[1] - sh * r;
    P[0] = M[0] - sh * r, P[1] = M[1] + ch * r;
  }

  // 3. Predicted displacements after 20, 40 and 60 s, smoothed over about a
  // second; the weight held to 1 after a long frame.
  const float w    = orb_lim(mnw.prd_FM, 0.0f, 1.0f);
  float*      px[3] = {&orb_hs.x3_in20sec, &orb_hs.x3_in40sec, &orb_hs.x3_in60sec};
  float*      pz[3] = {&orb_hs.z3_in20sec, &orb_hs.z3_in40sec, &orb_hs.z3_in60sec};
  for (int i = 0; i < 3; ++i) {
    const float t = 20.0f * (i + 1);
    *px[i]        = orb_fin(((f.ax * t * 0.5f + f.vx) * t) * w + *px[i] * (1.0f - w), 0.0f);
    *pz[i]        = orb_fin(((f.az * t * 0.5f + f.vz) * t) * w + *pz[i] * (1.0f - w), 0.0f);
  }

  // 4. The fixes in the order O, P, F; coming near a later one passes the
  // earlier ones too.
  const float here[2] = {0.0f, 0.0f};
  if (mnw.first_miss_cycle) orb_hs.has_HACfix1 = orb_hs.has_HACfix2 = orb_hs.has_finalapp = 0;
  if (D.has_runway) {
    if (orb_dist(here, F) < nm) orb_hs.has_HACfix1 = orb_hs.has_HACfix2 = orb_hs.has_finalapp = 1;
    if (orb_dist(here, P) < nm) orb_hs.has_HACfix1 = orb_hs.has_HACfix2 = 1;
    if (orb_dist(here, O) < nm) orb_hs.has_HACfix1 = 1;
  }

  // 5. Distance to go along the fixes not yet passed.
  const float* next = T;
  float        go   = 0.0f;
  if (D.has_runway) {
    next = !orb_hs.has_HACfix1 ? O : !orb_hs.has_HACfix2 ? P : !orb_hs.has_finalapp ? F : T;
    if (!orb_hs.has_HACfix1) go += orb_dist(O, P);
    if (!orb_hs.has_HACfix2) go += orb_dist(P, F);
    if (!orb_hs.has_finalapp) go += orb_dist(F, T);
  }
  go += orb_dist(here, next);
  orb_hs.dis_nm = go * con.mtrstonm;

  // 6. The heading mode steers to the next fix.
  const int   side = ins_copi01 ? 1 : 0;
  const float brg  = fltwrap(std::atan2(next[0], -next[1]) * con.radtodeg + env.mag_var, 0.0f, 360.0f);
  if (std::isfinite(brg)) nav.OBS_mag[NAV_GPS][side] = nav.hdg_hold_mag[side] = brg;

  // 7. Heading-up plan view, the aircraft at (0, -115); one scale fits the
  // threshold, the final-approach point and the circle in the view.
  const float sp = f.sin_psi, cp = f.cos_psi;
  auto        to_view = [&](const float p[2], float out[2]) {
    out[0] = sp * p[1] + cp * p[0];
    out[1] = sp * p[0] - cp * p[1];
  };
  float vT[2], vF[2], vM[2], vO[2], vP[2];
  to_view(T, vT), to_view(F, vF), to_view(M, vM), to_view(O, vO), to_view(P, vP);
  const float rr    = D.has_runway ? r : 0.0f;
  const float x_max = std::max({vT[0], vF[0], vM[0] + rr});
  const float x_min = std::min({vT[0], vF[0], vM[0] - rr});
  const float y_max = std::max({vT[1], vF[1], vM[1] + rr});
  float       k     = 250.0f / (10.0f * nm);
  k                 = std::fmin(k, 115.0f / std::fmax(x_max, 1.0f));
  k                 = std::fmin(k, 115.0f / std::fmax(std::fabs(x_min), 1.0f));
  k                 = std::fmin(k, 250.0f / std::fmax(y_max, 1.0f));
  if (!(k > 0.0f && std::isfinite(k))) k = 250.0f / (10.0f * nm);
  auto at = [&](const float v[2], float out[2]) {
    out[0] = k * v[0];
    out[1] = -115.0f + k * v[1];
  };
  float sT[2], sF[2], sM[2], sO[2], sP[2], sPred[3][2];
  at(vT, sT), at(vF, sF), at(vM, sM), at(vO, sO), at(vP, sP);
  for (int i = 0; i < 3; ++i) {
    const float p[2] = {*px[i], *pz[i]};
    float       v[2];
    to_view(p, v);
    at(v, sPred[i]);
  }

  // 8. Title, then inside the clip: circle, final approach, fixes,
  // threshold and identifier, predictors and aircraft.
  const float s = ins_size;
  TEXT_plot_string(-55, 140, "Horizontal Situation 1", 0, 1);
  clip_to(-115 * s, -130 * s, 230 * s, 280 * s);
  if (D.has_runway) {
    OGL_framecircle(63, sM[0], sM[1], rr * k);
    OGL_line(63, 1.0f, sF[0], sF[1], sT[0], sT[1]);
    const float* fix[3]    = {sO, sP, sF};
    const int    passed[3] = {orb_hs.has_HACfix1, orb_hs.has_HACfix2, orb_hs.has_finalapp};
    const char*  num[3]    = {"1", "2", "3"};
    for (int i = 0; i < 3; ++i) {
      TEXT_plot_string(fix[i][0] - 3, fix[i][1] - 2, passed[i] ? "x" : "o", 0, 1);
      TEXT_plot_string(fix[i][0] - 12, fix[i][1] - 2, passed[i] ? " " : num[i], 0, 1);
    }
  }
  TEXT_plot_string(sT[0] - 3, sT[1] - 2, "o", 0, 1);
  const char* id = nav.nav_id[NAV_GPS];
  TEXT_plot_string(sT[0] - 12, sT[1] - 11, std::string_view(id, strnlen(id, NAV_ID_CHARS)), 0, 1);
  for (const auto& p : sPred) plot_ins_overlay(p[0], p[1], 0, 1, 2, 1, 0, 0);
  plot_ins_overlay(0, -115, 0, 0, 2, 1, 0, 0);
  OGL_scissors_end();

  // 9. The normal load.
  TEXT_plot_string(-30, -133, "G-Load:", 0, 1);
  char g_text[8];
  bool neg = false;
  ORB_tenths_text(f.g_nrml, 1, g_text, &neg);
  if (neg) TEXT_plot_string(6 - orb_text_cell(), -133, "-", 0, 1);
  TEXT_plot_string(6, -133, g_text, 0, 1);

  // What the tests see of the frame.
  orb_hs_seen = ORB_horz_state{orb_hs.has_HACfix1, orb_hs.has_HACfix2, orb_hs.has_finalapp, orb_hs.x3_in20sec, orb_hs.z3_in20sec,
                           orb_hs.x3_in40sec, orb_hs.z3_in40sec, orb_hs.x3_in60sec, orb_hs.z3_in60sec, orb_hs.dis_nm, D.has_runway ? 1 : 0,
                           {sT[0], sT[1]}, {sF[0], sF[1]}, {sM[0], sM[1]}, {sO[0], sO[1]}, {sP[0], sP[1]},
                           {{sPred[0][0], sPred[0][1]}, {sPred[1][0], sPred[1][1]}, {sPred[2][0], sPred[2][1]}},
                           k, rr * k};
}

// [SECTION] Vertical situation and entry-trajectory display

int ORB_page_for(float dis_nm) {
  int page = 0;
  for (int k = 1; k <= 6; ++k)
    if (dis_nm < nomin_dis[k]) page = k;
  return page;
}

float TAEM_disX(float range_nm) {
  const int k = orbv.EFIS_mode;
  if (k < 0 || k > 6) return 0.0f;
  const float a = nomin_dis[k], b = nomin_dis[k + 1];
  const float f = a == b ? 0.5f : (range_nm - b) / (a - b);
  const float p = k <= ORB_PAGE_ET3 ? 0.5f : k <= ORB_PAGE_ET5 ? 0.67f : 0.75f;
  const float g = f == 0.0f ? 0.0f : std::copysign(std::pow(std::fabs(f), p), f);
  return 138.0f * g - 47.0f;
}

namespace {
constexpr float FRAME_X0 = -67, FRAME_X1 = 111, FRAME_Y0 = -98, FRAME_Y1 = 98;

// The page's value of profile point i: speed in knots (pages 0 to 2),
// energy in kft (3, 4) or altitude in ft (5, 6), as the axis labels show
// it; and the same in the unit the plotted value has.
float orb_axis_label(int page, int i) {
  if (page <= ORB_PAGE_ET3) return nomin_vel[i] * con.fpstokts;
  if (page <= ORB_PAGE_ET5) return nomin_enr[i] * 0.001f;
  return nomin_alt[i];
}
float orb_plot_value(int page, int i) {
  if (page <= ORB_PAGE_ET3) return nomin_vel[i];
  if (page <= ORB_PAGE_ET5) return nomin_enr[i];
  return nomin_alt[i];
}
const char* orb_axis_unit(int page) { return page <= ORB_PAGE_ET3 ? "kt" : page <= ORB_PAGE_ET5 ? "kft" : "ft"; }

// y of a value on the page: point k + 1 at -78, point k at 78.
float orb_value_y(float v, float at_k, float at_k1) {
  const float f = at_k == at_k1 ? 0.5f : (v - at_k1) / (at_k - at_k1);
  return 156.0f * f - 78.0f;
}

// A value of the two profile points at display x, linear in x between -47
// (point k + 1) and 91 (point k).
float orb_nominal_at_x(float x, float at_k, float at_k1) { return at_k1 + (at_k - at_k1) * (x + 47.0f) / 138.0f; }

// The nominal deceleration (ft/s^2) and angle of attack (degrees) against
// speed (ft/s): a fit to the reference entry's drag schedule, and its
// angle-of-attack schedule.
float orb_nominal_decel(float v) { return v < 14000.0f ? -1.0907e-7f * v * v + 0.0041f * v + 4.177f : 40.0f; }
float orb_nominal_alpha(float v) {
  static const float pv[6] = {2500, 10500, 15000, 22000, 25000, 26000};
  static const float pa[6] = {20.5f, 33, 33, 11, 5.5f, 5};
  if (!(v >= pv[0])) return pa[0];
  for (int i = 1; i < 6; ++i)
    if (v < pv[i]) return pa[i - 1] + (pa[i] - pa[i - 1]) * (v - pv[i - 1]) / (pv[i] - pv[i - 1]);
  return pa[5];
}

void orb_text(float x, float y, const char* s) { TEXT_plot_string(x, y, s, 0, 1); }
void orb_strip(float x, float y, float angle, int frame, int rotate) {
  plot_ins_overlay(orb_lim(x, FRAME_X0, FRAME_X1), orb_lim(y, FRAME_Y0, FRAME_Y1), angle, frame, 3, 1, rotate, 0);
}
bool orb_outside(float x, float y) { return !(x >= FRAME_X0 && x <= FRAME_X1 && y >= FRAME_Y0 && y <= FRAME_Y1); }

const char* const orb_titles[7] = {
    "Entry Trajectory 1: Relative Velocity", "Entry Trajectory 2: Relative Velocity",
    "Entry Trajectory 3: Relative Velocity", "  Entry Trajectory 4: Total Energy   ",
    "  Entry Trajectory 5: Total Energy   ",  "  Vertical Situation 1: Altitude     ",
    "  Vertical Situation 2: Altitude     ",
};
const char* const orb_tabs[7] = {"ET1", "ET2", "ET3", "ET4", "ET5", "VS1", "VS2"};
}  // namespace

void update_orb_vert() {
  PANEL_test_note("update_orb_vert");
  if (!ins_avio) return;
  // 1. The reference elevation: the destination airport's, or for a
  // navaid destination the navaid's own.
  const int i_dest = nav.gps_use_index;
  float     ele    = 0.0f;
  if (nav.gps_type == GPS_KIND_APT) {
    if (i_dest < 0 || (size_t)i_dest >= vec_apt.size()) return;
    ele = vec_apt[(size_t)i_dest].ele_mtrs;
  } else {
    if (i_dest < 0 || (size_t)i_dest >= vec_nav.size()) return;
    ele = vec_nav[(size_t)i_dest].ele_mtrs;
  }
  const flt_struct& f = flt[0];
  orbv.alt_ft         = (float)((f.dob_y - ele) * con.mtrstoft);
  orbv.vel_fs         = f.V_msc * con.mtrstoft;
  orbv.enr_ft         = orbv.vel_fs * orbv.vel_fs / 64.34f + orbv.alt_ft;

  // 2-5. Page, title, tabs, frame.
  const int k       = ORB_page_for(orb_hs.dis_nm);
  orbv.EFIS_mode    = k;
  orb_text(-90, 140, orb_titles[k]);
  for (int i = 0; i < 7; ++i) {
    OGL_fillrect(i == k ? 51 : 63, 1.0f, -100.0f + 30.0f * i, -112, 21, 10);
    orb_text(-96.0f + 30.0f * i, -113, orb_tabs[i]);
  }
  OGL_framerect(63, 1.0f, FRAME_X0, FRAME_Y0, FRAME_X1 - FRAME_X0, FRAME_Y1 - FRAME_Y0);

  // 6. Axis labels.
  char        buf[48];
  const char* unit = orb_axis_unit(k);
  std::snprintf(buf, sizeof buf, "%.0fnm", nomin_dis[k + 1]);
  orb_text(-64, -3, buf);
  int n = std::snprintf(buf, sizeof buf, "%.0fnm", nomin_dis[k]);
  orb_text(111.0f - 6.0f * n, -3, buf);
  n = std::snprintf(buf, sizeof buf, "%.0f%s", std::floor(orb_axis_label(k, k + 1)), unit);
  orb_text(22.0f - 3.0f * n, -98, buf);
  n = std::snprintf(buf, sizeof buf, "%.0f%s", std::floor(orb_axis_label(k, k)), unit);
  orb_text(22.0f - 3.0f * n, 87, buf);

  // 8. The aircraft's point.
  const float at_k = orb_plot_value(k, k), at_k1 = orb_plot_value(k, k + 1);
  const float value = k <= ORB_PAGE_ET3 ? orbv.vel_fs : k <= ORB_PAGE_ET5 ? orbv.enr_ft : orbv.alt_ft;
  const float ax = orb_fin(TAEM_disX(orb_hs.dis_nm), 0.0f), ay = orb_fin(orb_value_y(value, at_k, at_k1), 0.0f);

  // 9. The nominal line and the corridor 20 units either side.
  const float x_near = TAEM_disX(nomin_dis[k + 1]), x_far = TAEM_disX(nomin_dis[k]);
  OGL_line(51, 1.0f, x_near, -78, x_far, 78);
  OGL_line(63, 1.0f, x_near - 20, -78, x_far - 20, 78);
  OGL_line(63, 1.0f, x_near + 20, -78, x_far + 20, 78);
  const float nom_y = x_far == x_near ? 0.0f : -78.0f + 156.0f * (ax - x_near) / (x_far - x_near);
  orb_vs_seen.ac_x = ax, orb_vs_seen.ac_y = ay, orb_vs_seen.nominal_y = nom_y;

  if (k <= ORB_PAGE_ET5) {
    // 10. Trail: restarted at a page change, a sample every 30 s (15 s on
    // the energy pages).
    const float period = k <= ORB_PAGE_ET3 ? 30.0f : 15.0f;
    if (k != orb_vs.old_mode) {
      orb_vs.old_mode  = k;
      orb_vs.last_time = -999.0f;
      for (int i = 0; i < 6; ++i) orb_vs.orb_path_x[i] = ax, orb_vs.orb_path_y[i] = ay;
    }
    if (mnw.totl_time - orb_vs.last_time > period) {
      orb_vs.last_time                 = mnw.totl_time;
      orb_vs.orb_path_x[orb_vs.orb_index] = ax;
      orb_vs.orb_path_y[orb_vs.orb_index] = ay;
      orb_vs.orb_index                 = (orb_vs.orb_index + 1) % 6;
    }
    for (int i = 0; i < 6; ++i) orb_strip(orb_vs.orb_path_x[i], orb_vs.orb_path_y[i], 0, 2, 0);

    // The aircraft, turned by its pitch; it blinks when pinned to the edge.
    if (!orb_outside(ax, ay) || intround(mnw.totl_time * 2.0f) % 2 == 0) orb_strip(ax, ay, f.the, 0, 1);

    // Predictor: how fast the aircraft leaves the nominal line, over one
    // sample period. Written without dividing by the frame period (zero on
    // a paused or first frame); the weight held to 1 after a long frame.
    const float d    = ay - nom_y;
    const float gain = orb_lim(mnw.prd_FM * 0.5f, 0.0f, 1.0f);
    orb_vs.x_predictor   = 0.5f * (d - orb_vs.o_energy_offset) * period + (1.0f - gain) * orb_vs.x_predictor;
    orb_vs.x_predictor   = orb_lim(orb_vs.x_predictor, -178.0f, 178.0f);
    orb_vs.o_energy_offset = orb_fin(d, 0.0f);
    orb_strip(ax - orb_vs.x_predictor, ay, 0, 1, 0);

    // Bank guidance: more energy than nominal asks for more bank, toward
    // the destination's side (with a 4-degree dead band on the course).
    const float nominal = orb_nominal_at_x(ax, at_k, at_k1);
    const float ratio   = (k <= ORB_PAGE_ET3 ? orbv.vel_fs : orbv.enr_ft) / (nominal > 1.0f ? nominal : 1.0f);
    const float B       = orb_lim((ratio - 0.97f) * 1000.0f, 0.0f, 80.0f);
    const float crs     = nav.act_crs_mag[NAV_GPS];
    if (orb_vs.roll_dir == 0 && crs > 92.0f) orb_vs.roll_dir = 2;
    else if (orb_vs.roll_dir == 2 && crs < 88.0f) orb_vs.roll_dir = 0;
    const float delta = orb_lim((orb_vs.roll_dir == 2 ? B : -B) - orb_fin(f.phi, 0.0f), -60.0f, 60.0f);
    orb_vs_seen.delta_roll = delta;
    OGL_line(51, 1.0f, -60, 80, 20, 80);
    orb_text(-62, 72, "|"), orb_text(-22, 72, "|"), orb_text(18, 72, "|");
    orb_text(-48, 65, "delta roll");
    orb_text(delta * 40.0f / 60.0f - 20.0f - 3.0f, 80, "v");

    // Dynamic pressure, psf.
    bool neg = false;
    orb_text(-48, 55, "Q:");
    ORB_tenths_text(f.Qstatic * con.meptoenp, 4, buf, &neg);
    if (neg) orb_text(-36 - orb_text_cell(), 55, "-");
    orb_text(-36, 55, buf);

    // The destination's side: the course from it less 90, in -90 to 90.
    orb_text(-48, 45, "dest:");
    const float  side = orb_lim(crs - 90.0f, -90.0f, 90.0f);
    const double m    = std::nearbyint(std::fabs((double)side));
    std::snprintf(buf, sizeof buf, "%d%d %s", (int)std::fmod(std::floor(m / 10.0), 10.0), (int)std::fmod(m, 10.0),
                  side > 0.0f ? "right" : "left");
    if (side < 0.0f && m > 0.0) orb_text(-18 - orb_text_cell(), 45, "-");
    orb_text(-18, 45, buf);

    // Angle of attack and deceleration against their nominal schedules.
    orb_text(-108, 88, "alp dec");
    OGL_line(51, 1.0f, -92, -95, -92, 80);
    for (int v = 0; v <= 50; v += 5) {
      std::snprintf(buf, sizeof buf, "%d - %d", v, v);
      orb_text(v < 10 ? -103.0f : -109.0f, 3.5f * v - 95.0f - 6.0f, buf);
    }
    auto mark_y = [](float u) { return 3.5f * orb_lim(u, 0.0f, 50.0f) - 95.0f - 3.0f; };
    const float decel = -f.g_axil * con.g * con.mtrstoft;
    orb_text(-98, mark_y(orb_nominal_decel(orbv.vel_fs)), ">");
    orb_text(-98, mark_y(f.alpha), ">");
    orb_text(-89, mark_y(orb_nominal_alpha(orbv.vel_fs)), "<");
    orb_text(-89, mark_y(decel), "<");
  } else {
    // 11. Energy against the nominal on the approach pages.
    OGL_line(51, 1.0f, 80, -90, 80, -10);
    orb_text(81, -16, "-hi");
    orb_text(46, -56, "energy -nom");
    orb_text(81, -96, "-lo");
    const float nominal = orb_nominal_at_x(ax, nomin_enr[k], nomin_enr[k + 1]);
    const float e       = orb_lim(orbv.enr_ft - nominal, -4000.0f, 8000.0f);
    const float y       = -50.0f + (e < 0.0f ? e * 0.01f : e * 0.005f) - 6.0f;
    orb_vs_seen.energy_y    = y;
    orb_text(76, y, ">");
  }
  orb_vs_seen.old_mode = orb_vs.old_mode, orb_vs_seen.orb_index = orb_vs.orb_index, orb_vs_seen.roll_dir = orb_vs.roll_dir;
  orb_vs_seen.last_time = orb_vs.last_time, orb_vs_seen.x_predictor = orb_vs.x_predictor, orb_vs_seen.o_energy_offset = orb_vs.o_energy_offset;
  std::copy(std::begin(orb_vs.orb_path_x), std::end(orb_vs.orb_path_x), orb_vs_seen.orb_path_x);
  std::copy(std::begin(orb_vs.orb_path_y), std::end(orb_vs.orb_path_y), orb_vs_seen.orb_path_y);
}

// [SECTION] Tests

ORB_horz_state ORB_test_horz() {
  ORB_horz_state s = orb_hs_seen;
  s.has_HACfix1 = orb_hs.has_HACfix1, s.has_HACfix2 = orb_hs.has_HACfix2, s.has_finalapp = orb_hs.has_finalapp;
  s.dis_nm      = orb_hs.dis_nm;
  return s;
}
ORB_vert_state ORB_test_vert() { return orb_vs_seen; }
void           ORB_test_reset(float dis_nm) {
  orb_hs          = horz_statics{};
  orb_hs.dis_nm   = dis_nm;
  orb_hs_seen     = ORB_horz_state{};
  orb_vs          = vert_statics{};
  orb_vs_seen     = ORB_vert_state{};
  orbv        = orb_vert_struct{};
}
