// OLD_orbiter.cpp -- the older panel generation's orbiter displays: the primary display's five
// see-through tapes round the horizon and HSI, the horizontal-situation display's approach to the
// destination runway (heading-alignment circle, its fixes, final-approach and touchdown points,
// predicted positions) with the distance to go and the heading to steer, and the vertical display's
// seven pages against the nominal entry profile with trail, predictor, bank cue, energy deviation
// and the angle-of-attack and deceleration schedules.
// Runs: main thread, inside the legacy panel pass, once per slot of types 230 to 232 and frame.
// Reads: flt[0], nav, vec_apt, vec_nav, con, env, mnw, the instrument context.
// Writes: OLD_dis_nm, nav.hdg_hold_mag[ins_copi01], OLD_EFIS_mode, OLD_alt_ft, OLD_vel_fs,
// OLD_enr_ft, the statics, the OpenGL state.
//
// [SECTION] The nominal entry and the shared values
// [SECTION] Texts
// [SECTION] Primary display
// [SECTION] Horizontal-situation display
// [SECTION] Vertical-situation and entry-trajectory display

#include "OLD_orbiter.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "OLD_flight.h"
#include "OLD_prims.h"
#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "shell/HL_GRAPH.h"

// [SECTION] The nominal entry and the shared values

// A winged orbiter's reference entry from entry interface (400,000 ft, 25,725 ft/s, 5053 nm to go)
// through terminal-area energy management to the approach: range, relative velocity and altitude
// at the eight break points the displays plot against.
const float OLD_nomin_dis[OLD_ORB_POINTS] = {5053, 1100, 591, 378, 166, 60, 16, 4};
const float OLD_nomin_vel[OLD_ORB_POINTS] = {25725, 19000, 14000, 10500, 6000, 2500, 701, 470};
const float OLD_nomin_alt[OLD_ORB_POINTS] = {400000, 199450, 167270, 152000, 124500, 83000, 30000, 5800};
float       OLD_nomin_enr[OLD_ORB_POINTS];

float OLD_dis_nm    = 0.0f;
int   OLD_EFIS_mode = 0;
float OLD_alt_ft    = 0.0f;
float OLD_vel_fs    = 0.0f;
float OLD_enr_ft    = 0.0f;

namespace {

// Energy height of the profile, filled by static initialisation before main: 64.23 is twice the
// gravity (ft/s^2) the profile's tables were made with; the square and the sum in double, one
// rounding when stored. The aircraft's own energy height takes 64.34 (twice 32.17 ft/s^2).
struct OldEnergyTable {
  OldEnergyTable() {
    for (int i = 0; i < OLD_ORB_POINTS; ++i)
      OLD_nomin_enr[i] = (float)((double)OLD_nomin_vel[i] * OLD_nomin_vel[i] / 64.23 + OLD_nomin_alt[i]);
  }
} old_energy_table;

constexpr OldOrbStatics ORB_START = {0, 0, 0, 0, 0, 0, 0, 0, 0, 999, 0, 0, {}, {}, 0, 0, 0};
OldOrbStatics           orb       = ORB_START;

float orb_fin(float v) { return std::isfinite(v) ? v : 0.0f; }
// v held to lo .. hi; NaN gives lo (an outside value that is no number pins to the low edge).
float orb_clamp(float v, float lo, float hi) { return v >= lo ? (v <= hi ? v : hi) : lo; }

}  // namespace

OldOrbStatics& OLD_orb_statics() { return orb; }

void OLD_orb_reset() {
  orb        = ORB_START;
  OLD_dis_nm = OLD_alt_ft = OLD_vel_fs = OLD_enr_ft = 0.0f;
  OLD_EFIS_mode                                     = 0;
}

float OLD_TAEM_disX(float dis_nm) {
  const int m = OLD_EFIS_mode;
  if (m < 0 || m >= OLD_ORB_PAGES) return 0.0f;
  const double near = OLD_nomin_dis[m + 1], far = OLD_nomin_dis[m];
  const double r = near == far ? 0.5 : (dis_nm - near) / (far - near);
  // The exponent of the energy pages is the single-precision 0.67 widened.
  const double p = m <= OLD_PAGE_ET3 ? 0.5 : m <= OLD_PAGE_ET5 ? (double)0.67f : 0.75;
  const double f = r == 0.0 ? 0.0 : std::copysign(std::pow(std::fabs(r), p), r);
  return (float)(138.0 * f - 47.0);
}

// [SECTION] Texts

void OLD_orb_whole_text(double v, char* out) {
  constexpr double INT_END = 2147483647.0;
  int64_t n = 0;
  if (v == v) n = (int64_t)std::trunc(v < -INT_END ? -INT_END : (v > INT_END ? INT_END : v));
  int p = 0;
  if (n < 0) out[p++] = '-', n = -n;
  int64_t pow10 = 1000000000;
  for (int k = 9; k >= 1; --k, pow10 /= 10)
    if (n >= pow10) out[p++] = int_to_chr((int)(n / pow10 % 10));
  out[p++] = int_to_chr((int)(n % 10));
  out[p]   = 0;
}

namespace {

// One label: the whole-number text of v, then the unit, each step under the length guard.
void orb_label(char text[OLD_ORB_TEXT], double v, const char* unit) {
  OLD_orb_whole_text(v, text);
  checklen(text);
  checklen(unit);
  std::strcat(text, unit);
  checklen(text);
}

}  // namespace

void OLD_orb_labels(int m, char lft[OLD_ORB_TEXT], char rgt[OLD_ORB_TEXT], char bot[OLD_ORB_TEXT],
                    char top[OLD_ORB_TEXT]) {
  for (char* t : {lft, rgt, bot, top}) std::memset(t, 0, OLD_ORB_TEXT);
  if (m < 0 || m >= OLD_ORB_PAGES) return;
  orb_label(lft, OLD_nomin_dis[m + 1], "nm");
  orb_label(rgt, OLD_nomin_dis[m], "nm");
  // The product in double from the single-precision entry, truncated without narrowing.
  if (m >= OLD_PAGE_ET1 && m <= OLD_PAGE_ET3) {
    orb_label(bot, (double)OLD_nomin_vel[m + 1] * con.fpstokts, "kt");
    orb_label(top, (double)OLD_nomin_vel[m] * con.fpstokts, "kt");
  }
  if (m >= OLD_PAGE_ET4 && m <= OLD_PAGE_ET5) {
    orb_label(bot, (double)OLD_nomin_enr[m + 1] * 0.001, "kft");
    orb_label(top, (double)OLD_nomin_enr[m] * 0.001, "kft");
  }
  if (m >= OLD_PAGE_VS1 && m <= OLD_PAGE_VS2) {
    orb_label(bot, OLD_nomin_alt[m + 1], "ft");
    orb_label(top, OLD_nomin_alt[m], "ft");
  }
}

namespace {

constexpr int   ORB_FONT = 110;     // every text of the three displays
constexpr float ORB_WRAP = 9999.0f;  // no wrapping

void orb_text(int colour, float x, float y, const char* s) { OLD_OGL_string(colour, x, y, s, ORB_WRAP, ORB_FONT); }

// [SECTION] Primary display

// Layout of the primary display, panel pixels from the instrument centre (not scaled).
constexpr float top_row_y     = 70;   // the horizon and the four upper tapes
constexpr float bot_row_y     = -75;  // the HSI and the deceleration tape
constexpr float tape_x_label  = 70;   // a tape's title above its column centre
constexpr float tape_x_number = 56;   // its read-out
constexpr float tape_x_units  = -65;  // its unit

struct OrbTape {
  const char* title;
  float       cx, cy;        // column centre
  int         background;    // palette colour of the column
  float       step;          // value between ticks
  int         numbered;      // multiples of this carry a number
  float       px_per_unit;
  int         layout;        // OLD_CLEAR_VERTICAL stops at 0, OLD_CLEAR_SIGNLESS runs through it
  int         marks;         // palette colour of ticks and numbers
  int         digits, decimals, sign;
  float       num_x, num_y;  // read-out
  float       title_x, title_y;
  const char* unit;
  float       unit_x, unit_y;
};
// ALPH, KIAS, VERT, ALT, DEC: the 50-pixel half-window shows +-5 degrees, +-25 kt, +-5 ft/s,
// +-5000 ft and +-2.5 ft/s^2.
constexpr OrbTape ORB_TAPES[] = {
    {"ALPH", -100, top_row_y, 62, 1, 5, 10, OLD_CLEAR_SIGNLESS, 44, 3, 1, 1, -9, tape_x_number, -12, tape_x_label,
     "deg", -9, tape_x_units},
    {"KIAS", -70, top_row_y, 62, 5, 10, 2, OLD_CLEAR_VERTICAL, 44, 3, 0, 1, -9, tape_x_number, -12, tape_x_label,
     "kt", -6, tape_x_units},
    {"VERT", 70, top_row_y, 62, 1, 5, 10, OLD_CLEAR_SIGNLESS, 44, 3, 0, 1, -6, tape_x_number, -12, tape_x_label,
     "ft/s", -12, tape_x_units},
    {"ALT", 100, top_row_y, 62, 1, 5, 10, OLD_CLEAR_VERTICAL, 44, 3, 0, 1, -12, tape_x_number, -9, tape_x_label,
     "ft", -6, tape_x_units},
    {"DEC", -100, bot_row_y, 50, 0.5f, 1, 20, OLD_CLEAR_SIGNLESS, 67, 3, 1, 1, 14, -3, 14, 6, "f/s", 14, -12},
};
static_assert(std::size(ORB_TAPES) == 5, "the primary display's five tapes");

}  // namespace

void OLD_update_orb_prim() {
  const flt_struct& f = flt[0];
  const float       x0 = mnw.win_x, y0 = mnw.win_y;

  // Horizon and HSI in their type-230 forms, each round its own centre.
  mnw.win_y = y0 + top_row_y;
  OLD_update_arthoriz();
  mnw.win_x = x0, mnw.win_y = y0 + bot_row_y;
  OLD_update_DG_HSI();
  mnw.win_x = x0, mnw.win_y = y0;

  // The angle of attack fades to 0 below 1 m/s, where the vane means nothing.
  const int   e        = ins_emer01 ? 1 : 0;
  const float value[5] = {f.alpha * clamp01(f.V_msc), f.ind_v_kts[e], f.ind_vvi_fpm[e] / 60.0f,
                          f.ind_h_ft[e] * 0.001f, -f.g_axil * con.g * con.mtrstoft};
  for (int i = 0; i < 5; ++i) {
    const OrbTape& t = ORB_TAPES[i];
    mnw.win_x        = x0 + t.cx;
    mnw.win_y        = y0 + t.cy;
    OGL_fillrect(t.background, 1.0f, -12, -50, 24, 100);
    OLD_plot_clear_tape(t.marks, 66, -11, 10, 0, 50, -999, value[i], t.step, t.numbered, t.px_per_unit, t.layout, 0,
                        ORB_FONT);
    orb_text(44, t.title_x, t.title_y, t.title);
    OLD_OGL_number(44, t.num_x, t.num_y, value[i], t.digits, t.decimals, t.sign, ORB_FONT);
    if (i == 3) orb_text(44, 6, tape_x_number, "k");  // thousands of feet
    orb_text(44, t.unit_x, t.unit_y, t.unit);
  }
  mnw.win_x = x0, mnw.win_y = y0;

  OLD_OGL_number(44, -82, -20, f.Mach, 4, 2, 0, ORB_FONT);
  orb_text(44, -82, -29, "MACH");
}

// [SECTION] Horizontal-situation display

namespace {

// The destination as the displays use it: its point in the local frame (m) and elevation (m); for
// an airport with a runway also the runway's heading (rad) and half length (m).
struct OrbDest {
  double x, y, z;
  float  ele_mtrs;
  bool   approach;  // an airport runway: the circle, fixes and final are built
  float  rw_psi, rw_dis;
};

// False for a destination outside its list (the index compared unsigned, so a negative one is
// outside too), a kind with no point of its own here (fixes, latitude/longitude points), or an
// airport with neither a runway nor a start location to place it by.
bool orb_destination(OrbDest* d) {
  const uint32_t i   = (uint32_t)nav.gps_use_index;
  double         lat = 0, lon = 0;
  d->approach = false, d->rw_psi = d->rw_dis = 0.0f;
  if (nav.gps_type == GPS_KIND_APT) {
    if (i >= vec_apt.size()) return false;
    const vec_apt_struct& a = vec_apt[i];
    d->ele_mtrs             = a.ele_mtrs;
    if (!a.rwy.empty()) {
      // The seventh runway at most: a big airport's first six are often its shorter ones' ends.
      const vec_rwy_struct& r = a.rwy[std::min<size_t>(a.rwy.size() - 1, 6)];
      lat = r.lat, lon = r.lon;
      d->approach = true;
      d->rw_psi   = con.degtorad * r.psi_true;
      d->rw_dis   = 0.5f * r.len;
    } else if (!a.sta.empty()) {
      lat = a.sta[0].lat, lon = a.sta[0].lon;
    } else {
      return false;
    }
  } else if (nav.gps_type == GPS_KIND_NDB || nav.gps_type == GPS_KIND_VOR) {
    if (i >= vec_nav.size()) return false;
    const vec_nav_struct& n = vec_nav[i];
    lat = n.lat, lon = n.lon, d->ele_mtrs = n.ele_mtrs;
  } else {
    return false;
  }
  xdob_xyz_with_latlonel(&d->x, &d->y, &d->z, lat, lon, d->ele_mtrs);
  return true;
}

struct OrbPoint {
  float x, z;
};
float orb_nm(OrbPoint a, OrbPoint b) { return std::hypot(a.x - b.x, a.z - b.z) * con.mtrstonm; }

// The smoothing gain: the frame period, held to 1 so that one long frame lands on the target
// rather than overshooting it and turning its sign.
float orb_gain(float k) { return k > 0.0f ? (k < 1.0f ? k : 1.0f) : 0.0f; }

}  // namespace

void OLD_update_orb_horz() {
  orb_text(51, -64, 130, "Horizontal Situation 1");
  OrbDest D;
  if (!orb_destination(&D)) return;
  const flt_struct& f = flt[0];

  // Predicted displacements after 20, 40 and 60 s on the constant-acceleration path, each
  // smoothed over about a second. A target that is no number holds the point where it is.
  float*      px[3] = {&orb.x3_in20sec, &orb.x3_in40sec, &orb.x3_in60sec};
  float*      pz[3] = {&orb.z3_in20sec, &orb.z3_in40sec, &orb.z3_in60sec};
  const float g     = orb_gain(mnw.prd_FM);
  for (int i = 0; i < 3; ++i) {
    const float N = 20.0f * (float)(i + 1);
    const float tx = N * (f.vx + (N / 2) * f.ax), tz = N * (f.vz + (N / 2) * f.az);
    if (std::isfinite(tx)) *px[i] = (1 - g) * *px[i] + g * tx;
    if (std::isfinite(tz)) *pz[i] = (1 - g) * *pz[i] + g * tz;
  }

  // The approach relative to the aircraft: touchdown at the runway end reached first, the
  // final-approach point 7 nm out on the centreline, the circle of 2.3 nm left of the centreline
  // (seen along the runway) touching it there, fix 1 opposite that point and fix 2 farthest from
  // the runway.
  const float  R  = 2.3f * con.nmtomtrs, F = 7.0f * con.nmtomtrs;
  const double sr = std::sin((double)D.rw_psi), cr = std::cos((double)D.rw_psi);
  const OrbPoint     TD  = {(float)(D.x - D.rw_dis * sr - f.dob_x), (float)(D.z + D.rw_dis * cr - f.dob_z)};
  OrbPoint           FAP = TD, HC = TD, H1 = TD, H2 = TD;
  if (D.approach) {
    FAP = {(float)(TD.x - F * sr), (float)(TD.z + F * cr)};
    HC  = {(float)(FAP.x - R * cr), (float)(FAP.z - R * sr)};
    H1  = {(float)(HC.x - R * cr), (float)(HC.z - R * sr)};
    H2  = {(float)(HC.x - R * sr), (float)(HC.z + R * cr)};
  }

  // Passage of the fixes: nearer than 1 nm to one marks it and those before it.
  if (mnw.first_miss_cycle) orb.has_HACfix1 = orb.has_HACfix2 = orb.has_finalapp = 0;
  const OrbPoint here = {0, 0};
  if (D.approach) {
    if (orb_nm(here, FAP) < 1.0f) orb.has_HACfix1 = orb.has_HACfix2 = orb.has_finalapp = 1;
    if (orb_nm(here, H2) < 1.0f) orb.has_HACfix1 = orb.has_HACfix2 = 1;
    if (orb_nm(here, H1) < 1.0f) orb.has_HACfix1 = 1;
  }

  // Distance to go: to the next point, then the legs after it; a destination without a runway is
  // flown to straight.
  OrbPoint    next = TD;
  float legs = 0.0f;
  if (D.approach) {
    if (!orb.has_finalapp) legs += orb_nm(FAP, TD);
    if (!orb.has_HACfix2) legs += orb_nm(H2, FAP);
    if (!orb.has_HACfix1) legs += orb_nm(H1, H2);
    next = !orb.has_HACfix1 ? H1 : !orb.has_HACfix2 ? H2 : !orb.has_finalapp ? FAP : TD;
  }
  OLD_dis_nm = orb_nm(here, next) + legs;

  // The autopilot of this side steers to the next point (magnetic, not wrapped); a bearing that
  // is no number leaves the heading as it was.
  const float brg = con.radtodeg * std::atan2(next.x, -next.z) + env.mag_var;
  if (std::isfinite(brg)) nav.hdg_hold_mag[ins_copi01 ? 1 : 0] = brg;

  // Heading up: the points turned by the aircraft's heading.
  const float sa = f.sin_psi, ca = f.cos_psi;
  auto        turn = [&](OrbPoint p) { return OrbPoint{p.x * ca + p.z * sa, p.z * ca - p.x * sa}; };
  const OrbPoint    tTD = turn(TD), tFAP = turn(FAP), tHC = turn(HC), tH1 = turn(H1), tH2 = turn(H2);
  const float r   = D.approach ? R : 0.0f;

  // One scale fits touchdown, final-approach point and circle 110 pixels to each side and 200
  // ahead of the aircraft, and 10 nm ahead never take more than 200 pixels.
  const float xmax  = orb_clamp(std::fmax(std::fmax(tTD.x, tFAP.x), tHC.x + r), 1.0f, 9.9e9f);
  const float xmin  = orb_clamp(std::fmin(std::fmin(tTD.x, tFAP.x), tHC.x - r), -9.9e9f, -1.0f);
  const float zmin  = orb_clamp(std::fmin(std::fmin(tTD.z, tFAP.z), tHC.z - r), -9.9e9f, -1.0f);
  const float scale = std::fmin(std::fmin(110.0f / xmax, -110.0f / xmin),
                                std::fmin(-200.0f / zmin, 200.0f / (10.0f * con.nmtomtrs)));
  auto        at    = [&](OrbPoint p) { return OrbPoint{p.x * scale, -p.z * scale - 100.0f}; };
  const OrbPoint    sTD = at(tTD), sFAP = at(tFAP), sHC = at(tHC), sH1 = at(tH1), sH2 = at(tH2);

  OGL_scissors(-115, -115, 230, 230);
  if (D.approach) {
    OGL_framecircle(63, sHC.x, sHC.z, R * scale);
    OGL_line(63, 1.0f, sFAP.x, sFAP.z, sTD.x, sTD.z);
    const OrbPoint    fix[3]    = {sH1, sH2, sFAP};
    const int   passed[3] = {orb.has_HACfix1, orb.has_HACfix2, orb.has_finalapp};
    const char* num[3]    = {"1", "2", "3"};
    for (int i = 0; i < 3; ++i) {
      orb_text(63, fix[i].x - 2, fix[i].z - 3, passed[i] ? "x" : "o");
      orb_text(63, fix[i].x - 2, fix[i].z - 12, passed[i] ? " " : num[i]);
    }
  }
  // The identifier may come from a plug-in without its zero: the field's last byte ends it.
  char id[NAV_ID_CHARS];
  std::memcpy(id, nav.nav_id[NAV_GPS], NAV_ID_CHARS - 1);
  id[NAV_ID_CHARS - 1] = 0;
  orb_text(63, sTD.x - 2, sTD.z - 3, "o");
  orb_text(63, sTD.x - 11, sTD.z - 12, id);
  for (int i = 0; i < 3; ++i) {
    const OrbPoint p = at(turn({*px[i], *pz[i]}));
    OLD_plot_INS_needle(p.x, p.z, 0, 40);
  }
  OLD_plot_INS_needle(0, -100, 0, 42);
  orb_text(45, -66, -103, "G-Load:");
  OLD_OGL_number(45, -24, -103, f.g_nrml, 2, 1, 1, ORB_FONT);
  OGL_scissors_end();
}

// [SECTION] Vertical-situation and entry-trajectory display

namespace {

// Chart frame, pixels from the instrument centre.
constexpr float CH_X0 = -67, CH_X1 = 111, CH_Y0 = -98, CH_Y1 = 98;

const char* const ORB_TABS[OLD_ORB_PAGES]   = {"ET1", "ET2", "ET3", "ET4", "ET5", "VS1", "VS2"};
const char* const ORB_TITLES[OLD_ORB_PAGES] = {
    "Entry Trajectory 1: Relative Velocity", "Entry Trajectory 2: Relative Velocity",
    "Entry Trajectory 3: Relative Velocity", "  Entry Trajectory 4: Total Energy\t",
    "  Entry Trajectory 5: Total Energy\t",  "\tVertical Situation 1: Altitude\t ",
    "\tVertical Situation 2: Altitude\t ",
};
static_assert(std::size(ORB_TABS) == OLD_ORB_PAGES && std::size(ORB_TITLES) == OLD_ORB_PAGES);

// The page's table: velocity (0 to 2), energy height (3, 4), altitude (5, 6).
const float* orb_table(int m) {
  return m <= OLD_PAGE_ET3 ? OLD_nomin_vel : m <= OLD_PAGE_ET5 ? OLD_nomin_enr : OLD_nomin_alt;
}
// y of v between the page's table ends: point m + 1 at -78, point m at 78; 0 when they are equal.
float orb_y(float v, const float* T, int m) {
  const double lo = T[m + 1], hi = T[m];
  return lo == hi ? 0.0f : (float)(-78.0 + 156.0 * (v - lo) / (hi - lo));
}

}  // namespace

// The reference entry's schedules: a quadratic fit below 14,000 ft/s, and pieces of straight line
// that join (slopes -22/7000, -11/6000 and -1/2000 in single precision).
float OLD_orb_alpha_des(float v) {
  if (!(v < 14000.0f)) return 40.0f;
  return (float)(-1.0907e-07 * (double)v * v + 0.0041 * v + 4.177);
}
float OLD_orb_decel_des(float v) {
  if (v < 2500) return 20.5f;
  if (v < 10500) return 20.5f + 0.0015625f * (v - 2500);
  if (v < 15000) return 33.0f;
  if (v < 22000) return 33.0f - 0.0031428572f * (v - 15000);
  if (v < 25000) return 11.0f - 0.0018333333f * (v - 22000);
  if (v < 26000) return 5.5f - 0.0005f * (v - 25000);
  return 5.0f;
}

namespace {

void orb_mark(float x, float y, float angle, int kind) {
  OLD_plot_INS_needle(orb_clamp(x, CH_X0, CH_X1), orb_clamp(y, CH_Y0, CH_Y1), angle, kind);
}

}  // namespace

void OLD_update_orb_vert() {
  // The destination's elevation: an airport's, or a navaid's own; any other kind draws nothing.
  const uint32_t i   = (uint32_t)nav.gps_use_index;
  float          ele = 0.0f;
  if (nav.gps_type == GPS_KIND_APT) {
    if (i >= vec_apt.size()) return;
    ele = vec_apt[i].ele_mtrs;
  } else if (nav.gps_type == GPS_KIND_NDB || nav.gps_type == GPS_KIND_VOR) {
    if (i >= vec_nav.size()) return;
    ele = vec_nav[i].ele_mtrs;
  } else {
    return;
  }
  const flt_struct& f = flt[0];
  OLD_alt_ft          = (float)((f.dob_y - ele) * con.mtrstoft);
  OLD_vel_fs          = f.V_msc * con.mtrstoft;
  OLD_enr_ft          = (float)((double)OLD_vel_fs * OLD_vel_fs / 64.34 + OLD_alt_ft);

  // The page: the last of points 1 to 6 whose range the distance is below.
  int m = 0;
  for (int k = 1; k <= 6; ++k)
    if (OLD_dis_nm < OLD_nomin_dis[k]) m = k;
  OLD_EFIS_mode    = m;
  const bool entry = m <= OLD_PAGE_ET5;

  // Title, tabs and frame.
  orb_text(51, -110, 130, ORB_TITLES[m]);
  for (int k = 0; k < OLD_ORB_PAGES; ++k) {
    const float x = -100.0f + 30.0f * (float)k;
    OGL_fillrect(k == m ? 51 : 68, 1.0f, x, -112, 21, 9);
    orb_text(k == m ? 45 : 51, x + 2, -111, ORB_TABS[k]);
  }
  OGL_framerect(63, 1.0f, CH_X0, CH_Y0, CH_X1 - CH_X0, CH_Y1 - CH_Y0);

  // Scale labels: the left one 2 pixels inside the frame, the right one ending on its edge, the
  // two values centred on x 22 (font 110 is 6 pixels a character).
  char lft[OLD_ORB_TEXT], rgt[OLD_ORB_TEXT], bot[OLD_ORB_TEXT], top[OLD_ORB_TEXT];
  OLD_orb_labels(m, lft, rgt, bot, top);
  orb_text(63, -65, -3, lft);
  orb_text(63, (float)(111.0 - 6.0 * (double)std::strlen(rgt)), -3, rgt);
  orb_text(63, (float)(22.0 - 3.0 * (double)std::strlen(bot)), -95, bot);
  orb_text(63, (float)(22.0 - 3.0 * (double)std::strlen(top)), 89, top);

  // Positions: a distance or plotted value that is no number (a plug-in's flight record) is 0.
  const float* T         = orb_table(m);
  const float  dis       = OLD_dis_nm == OLD_dis_nm ? OLD_dis_nm : 0.0f;
  float        live      = m <= OLD_PAGE_ET3 ? OLD_vel_fs : entry ? OLD_enr_ft : OLD_alt_ft;
  live                   = live == live ? live : 0.0f;
  const float x_nominlo = OLD_TAEM_disX(OLD_nomin_dis[m + 1]), x_nominhi = OLD_TAEM_disX(OLD_nomin_dis[m]);
  const float x_orbiter = OLD_TAEM_disX(dis);
  const float y_nominlo = orb_y(T[m + 1], T, m), y_nominhi = orb_y(T[m], T, m);
  const float y_orbiter = orb_y(live, T, m);

  // Nominal line and its corridor 20 pixels either side.
  OGL_line(51, 1.0f, x_nominlo, y_nominlo, x_nominhi, y_nominhi);
  OGL_line(63, 1.0f, x_nominlo - 20, y_nominlo, x_nominhi - 20, y_nominhi);
  OGL_line(63, 1.0f, x_nominlo + 20, y_nominlo, x_nominhi + 20, y_nominhi);

  // The nominal at the aircraft's range, and as a value: velocity on pages 0 to 2, energy height
  // on the others (the altitude pages' energy scale too), read off the line's -78 .. 78.
  const float y_nom = x_nominhi == x_nominlo
                          ? (y_nominlo + y_nominhi) / 2
                          : y_nominlo + (x_orbiter - x_nominlo) * (y_nominhi - y_nominlo) / (x_nominhi - x_nominlo);
  const float* Q          = m <= OLD_PAGE_ET3 ? OLD_nomin_vel : OLD_nomin_enr;
  const float  qlo = Q[m + 1], qhi = Q[m];
  const float  y1 = orb_y(qlo, Q, m), y2 = orb_y(qhi, Q, m);
  const float  energy_ref = y1 == y2 ? (qlo + qhi) / 2 : qlo + (y_nom - y1) * (qhi - qlo) / (y2 - y1);
  const float  energy_now = m <= OLD_PAGE_ET3 ? OLD_vel_fs : OLD_enr_ft;
  const float  energy_rat = energy_now / (energy_ref > 1.0f ? energy_ref : 1.0f);

  if (entry) {
    // Trail: restarted at the aircraft on a change of entry page, then a sample every 30 s
    // (15 s on the energy pages); the altitude pages leave it alone.
    const float interval = m <= OLD_PAGE_ET3 ? 30.0f : 15.0f;
    if (m != orb.old_mode) {
      orb.old_mode  = m;
      orb.last_time = -999.0f;
      for (int k = 0; k < 6; ++k) orb.orb_path_x[k] = x_orbiter, orb.orb_path_y[k] = y_orbiter;
    }
    if (interval + orb.last_time < mnw.totl_time) {
      orb.last_time                  = mnw.totl_time;
      const int k                    = orb.orb_index >= 0 && orb.orb_index < 6 ? orb.orb_index : 0;
      orb.orb_path_x[k]              = x_orbiter;
      orb.orb_path_y[k]              = y_orbiter;
      orb.orb_index                  = (k + 1) % 6;
    }
    for (int k = 0; k < 6; ++k) orb_mark(orb.orb_path_x[k], orb.orb_path_y[k], 0, 41);
  }

  // The aircraft, turned by its pitch: on the chart always, pinned to its edge it blinks with the
  // half-seconds of the running time.
  const bool inside = x_orbiter >= CH_X0 && x_orbiter <= CH_X1 && y_orbiter >= CH_Y0 && y_orbiter <= CH_Y1;
  if (inside || std::fmod(std::trunc(2.0 * (double)mnw.totl_time), 2.0) == 0.0) orb_mark(x_orbiter, y_orbiter, f.the, 43);

  if (entry) {
    // Predictor: how fast the aircraft leaves the nominal line, carried over the trail interval.
    // The gain is half the frame period, held to 1; a period that is not above 0 adds nothing.
    const float horizon = m <= OLD_PAGE_ET3 ? 30.0f : 15.0f;
    const float dy      = y_orbiter - y_nom;
    const float k       = orb_gain(0.5f * mnw.prd_FM);
    const float rate    = mnw.prd_FM > 0.0f ? (dy - orb.o_energy_offset) / mnw.prd_FM : 0.0f;
    const float xp      = (1 - k) * orb.x_predictor + horizon * rate * k;
    orb.x_predictor     = xp == xp ? orb_clamp(xp, -178, 178) : 0.0f;
    orb.o_energy_offset = orb_fin(dy);
    orb_mark(x_orbiter - orb.x_predictor, y_orbiter, 0, 41);

    // Bank guidance: more energy than nominal asks for more bank, 1 degree per thousandth above
    // 0.97, up to 80; to the destination's side, which turns past 92 degrees of bearing and back
    // below 88.
    const double cmd = std::fmin(std::fmax(((double)energy_rat - 0.97) * 1000.0, 0.0), 80.0);
    const float  b   = nav.act_crs_mag[NAV_GPS];
    if (orb.roll_dir == 0 && b > 92.0f) orb.roll_dir = 2;
    if (orb.roll_dir == 2 && b < 88.0f) orb.roll_dir = 0;
    OGL_line(51, 1.0f, -60, 80, 20, 80);
    orb_text(51, -62, 73, "|");
    orb_text(51, -22, 73, "|");
    orb_text(51, 18, 73, "|");
    orb_text(51, -48, 65, "delta roll");
    orb_text(51, -48, 55, "Q:");
    OLD_OGL_number(45, -36, 55, f.Qstatic * con.meptoenp, 5, 1, 1, ORB_FONT);
    orb_text(51, -48, 45, "dest:");
    OLD_OGL_number(45, -18, 45, std::fmin(std::fabs(b - 90.0f), 90.0f), 2, 0, 1, ORB_FONT);
    orb_text(51, 0, 45, std::fabs(b) > 90.0f ? "right" : "left");
    const float signed_cmd = (float)(orb.roll_dir == 0 ? -cmd : cmd);
    const float delta      = orb_clamp(signed_cmd - orb_fin(f.phi), -60, 60);
    orb_text(48, delta * 40.0f / 60.0f - 20.0f - 3.0f, 82, "v");
  } else {
    // Energy deviation on the altitude pages: -4000 .. 8000 ft from the nominal onto -40 .. 40 px.
    OGL_line(51, 1.0f, 80, -90, 80, -10);
    orb_text(51, 80, -13, "-hi");
    orb_text(51, 38, -53, "energy -nom");
    orb_text(51, 80, -93, "-lo");
    const float e = orb_clamp(OLD_enr_ft - energy_ref, -4000, 8000);
    orb_text(45, 74, (e < 0 ? e * 0.01f : e * 0.005f) - 50 - 3, ">");
  }

  if (entry) {
    // Angle-of-attack and deceleration schedules: one tape, degrees left of its dashes and ft/s^2
    // right of them, 3.5 pixels a unit from 0 at y -95.
    const float v = OLD_vel_fs;
    orb_text(51, -112, 87, "alp dec");
    OGL_line(51, 1.0f, -92, -95, -92, 80);
    char row[OLD_ORB_TEXT], n[16];
    for (int a = 0; a <= 50; a += 5) {
      OLD_orb_whole_text(a, n);
      row[0] = 0;
      std::strcat(std::strcat(std::strcat(row, n), " - "), n);
      orb_text(51, a < 10 ? -106.0f : -112.0f, 3.5f * (float)a - 95 - 3, row);
    }
    auto y_of = [](float value) { return 3.5f * orb_clamp(value, 0, 50) - 95 - 3; };
    orb_text(48, -99, y_of(OLD_orb_alpha_des(v)), ">");
    orb_text(45, -99, y_of(f.alpha), ">");
    orb_text(48, -89, y_of(OLD_orb_decel_des(v)), "<");
    orb_text(45, -89, y_of(-f.g_axil * con.g * con.mtrstoft), "<");
  }
}
