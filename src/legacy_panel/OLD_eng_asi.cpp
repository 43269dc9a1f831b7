// OLD_eng_asi.cpp -- the legacy engine, rotor, airspeed, Mach and
// vertical-speed gauges: the scale of each type, its drawn ticks, numbers
// and limit arcs, and the needles, bars and read-outs over the panel image.
// Runs: main thread, inside the legacy panel pass.
// Reads: veh[0] (limits, custom scales), flt[0] (engine and air data), con,
// ren.view_bmp_avail, the instrument context.  Writes: the GL only.
//
// Section index:
// [SECTION] Scale of each type
// [SECTION] Position of a value
// [SECTION] Drawn scale: arcs, ticks, labels
// [SECTION] Needles, bars and read-outs
#include "legacy_panel/OLD_eng_asi.h"

#include <cmath>
#include <string>

#include "aircraft/FUNCT.h"
#include "core/hl_alert.h"
#include "core/hl_catalogue.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"
#include "legacy_panel/OLD_prims.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// [SECTION] Scale of each type

namespace {

// The engine families: first type of each layout, and the quantity q of
// type base + q.
constexpr int ENG_DIGITAL = 284, ENG_DIAL = 295, ENG_WINDOW = 306, ENG_TAPE = 317;
enum EngQuantity { Q_PROP_RPM = 0, Q_ENGN_RPM, Q_N1, Q_N2, Q_MP, Q_EPR, Q_TRQ, Q_FF, Q_ITT, Q_COUNT };

// Custom-scale kind of each quantity; -1 for those this routine does not
// draw (N2, and the manifold-pressure tape through its own check).
constexpr int Q_KIND[Q_COUNT] = {4, 4, 5, -1, 7, 8, 9, 10, 11};
// Read-out digits, decimals and factor of each quantity.
struct readout {
  int   digits, decimals;
  float factor;
};
constexpr readout Q_READ[Q_COUNT] = {{4, 0, 1}, {4, 0, 1}, {3, 0, 1}, {0, 0, 0}, {3, 1, 10},
                                     {3, 2, 10}, {3, 0, 1}, {4, 0, 1}, {4, 0, 1}};
static_assert(sizeof(Q_KIND) / sizeof(Q_KIND[0]) == Q_COUNT && sizeof(Q_READ) / sizeof(Q_READ[0]) == Q_COUNT);

// The layout base of an engine type and its quantity; false for a type of
// no engine family, N2, and the manifold-pressure tape.
bool eng_family(int type, int* base, int* q) {
  for (int b : {ENG_DIGITAL, ENG_DIAL, ENG_WINDOW, ENG_TAPE})
    if (type >= b && type < b + Q_COUNT) {
      *base = b, *q = type - b;
      if (*q == Q_N2 || (b == ENG_TAPE && *q == Q_MP)) return false;
      return true;
    }
  return false;
}

bool is_adaptive_asi(int t) { return t >= 499 && t <= 504; }
bool is_preset_asi(int t) { return t >= 505 && t <= 510; }
// Airspeed, Mach and vertical-speed types: larger ticks on an inner radius,
// the airspeed font.
bool is_air_data(int t) { return (t >= 499 && t <= 510) || t == 513 || t == 570; }

// v to the nearest multiple of 10, halves away from zero, within 0 to 9999.
float round10(float v) { return fltlim(std::round(v / 10.0f) * 10.0f, 0.0f, 9999.0f); }

// The tick table: first row whose lower bound D reaches, the first row for
// a D below 2 or not a number.
struct tick_row {
  float from, minor, major, divisor;
};
constexpr tick_row TICKS[] = {
    {40e6f, 2e6f, 10e6f, 1e5f}, {20e6f, 1e6f, 5e6f, 1e5f}, {8e6f, 5e5f, 2e6f, 1e5f}, {4e6f, 2e5f, 1e6f, 1e4f},
    {2e6f, 1e5f, 5e5f, 1e4f},   {8e5f, 5e4f, 2e5f, 1e4f},  {4e5f, 2e4f, 1e5f, 1e3f}, {2e5f, 1e4f, 5e4f, 1e3f},
    {8e4f, 5e3f, 2e4f, 1e3f},   {4e4f, 2e3f, 1e4f, 1e3f},  {2e4f, 1e3f, 5e3f, 1e3f}, {8e3f, 500, 2e3f, 100},
    {4e3f, 200, 1e3f, 100},     {2e3f, 100, 500, 100},     {800, 50, 200, 100},      {400, 20, 100, 10},
    {200, 10, 50, 10},          {80, 5, 20, 10},           {40, 2, 10, 10},          {20, 1, 5, 1},
    {8, 0.5f, 2, 1},            {4, 0.2f, 1, 1},           {2, 0.1f, 0.5f, 0.1f},    {-INFINITY, 0.05f, 0.2f, 0.1f},
};
static_assert(sizeof(TICKS) / sizeof(TICKS[0]) == 24, "24 rows of tick steps");

const tick_row& tick_row_for(float D) {
  if (!std::isfinite(D)) return TICKS[23];
  for (const tick_row& r : TICKS)
    if (D >= r.from) return r;
  return TICKS[23];
}

// Ticks one drawn scale emits at most: a custom scale's huge range ends the
// loop here (the current panel's generated scale stops at the same count).
constexpr int MAX_TICKS = 1000;
// Steps of 0.1 radian one arc emits at most: a custom scale's positions
// may lie many turns apart.
constexpr int MAX_ARC_STEPS = 1000;

float engine_fuel_max(int e) {
  const veh_struct& v = veh[0];
  if (en_is_roc(0, e)) return v.SFC_max[e] * v.rock_max_opt;
  if (en_is_jet(0, e)) return v.SFC_max[e] * v.thrust_max * (v.burner_inc > 1.0f ? 3.0f : 1.0f);
  if (en_is_prop(0, e)) return v.SFC_max[e] * v.power_max;
  return 0.001f;
}

}  // namespace

bool OLD_eng_asi_scale(int type, int engine, OLD_scale* sc) {
  if (engine < 0 || engine > 7) return false;
  const veh_struct& v = veh[0];
  const float       s = ins_size;
  OLD_scale         r{};
  r.type = type;
  int base = 0, q = 0;
  if (eng_family(type, &base, &q)) {
    r.k  = Q_KIND[q];
    r.lo = 0.0f;
    switch (q) {
      case Q_PROP_RPM:
        r.hi = 1.2f * v.RSC_redline_PROP * con.rsctorpm;
        if (v.engn[engine].prop_type == 5) r.hi *= v.engn[0].prop_gear_rat / v.engn[engine].prop_gear_rat;
        break;
      case Q_ENGN_RPM: r.hi = 1.2f * v.RSC_redline_ENGN * con.rsctorpm; break;
      case Q_N1: r.hi = 100.0f; break;
      case Q_MP: r.hi = v.MP_max; break;
      case Q_EPR: r.lo = 1.0f, r.hi = 1.0f + v.thrust_max / v.face_jet / con.sl_P_pas; break;
      case Q_TRQ: r.hi = 100.0f; break;
      case Q_FF: r.hi = 3600.0f * con.kgstolbs * engine_fuel_max(engine); break;
      case Q_ITT: r.hi = v.max_ITT; break;
    }
    r.tape = base == ENG_TAPE;
    if (r.tape) r.p_lo = -48.0f * s, r.p_hi = 33.0f * s;
    else r.p_lo = -135.0f, r.p_hi = 135.0f;
  } else if (type == 366 || type == 367) {
    r.k = 4, r.lo = 0.0f, r.hi = 1.2f * v.RSC_redline_ENGN * con.rsctorpm;
    r.p_lo = -135.0f, r.p_hi = 135.0f;
  } else if (is_adaptive_asi(type)) {
    r.k    = 0;
    r.lo   = v.vect_EQ ? 0.0f : round10(v.Vso_kts - 20.0f);
    r.hi   = round10(v.Vne_kts + 20.0f);
    r.p_lo = 0.0f, r.p_hi = 330.0f;
  } else if (is_preset_asi(type)) {
    r.k = -1, r.lo = 0.0f, r.hi = 1.0f, r.p_lo = r.p_hi = 0.0f;
  } else if (type == 513) {
    r.k = 1, r.lo = 0.0f, r.hi = 0.1f * std::round((v.Mmo + 0.1f) / 0.1f);
    r.p_lo = 0.0f, r.p_hi = 330.0f;
  } else if (type == 570) {
    r.k = 2, r.lo = -1000.0f, r.hi = 1000.0f, r.p_lo = 110.0f, r.p_hi = 440.0f;
  } else {
    return false;
  }
  // The aircraft's custom scale for this kind replaces the derived one.
  if (r.k >= 0 && v.cus_rnd_use[r.k]) {
    const float f = r.tape ? s : 1.0f;
    r.lo = v.cus_rnd_lo_val[r.k], r.hi = v.cus_rnd_hi_val[r.k];
    r.p_lo = v.cus_rnd_lo_ang[r.k] * f, r.p_hi = v.cus_rnd_hi_ang[r.k] * f;
  }
  // An empty or reversed range is widened so no mapping divides by zero;
  // a non-finite end (EPR of an aircraft without an inlet face, a NaN from
  // the file) would slip past that widening.
  if (!std::isfinite(r.lo)) r.lo = 0.0f;
  if (!std::isfinite(r.hi) || r.hi < r.lo + 1.0f) r.hi = r.lo + 1.0f;
  if (!std::isfinite(r.p_lo)) r.p_lo = 0.0f;
  if (!std::isfinite(r.p_hi)) r.p_hi = r.p_lo;
  r.lo_unsnapped = r.lo;

  // The scale flag: preset airspeed dials carry their scale in their image
  // (their needle follows its printed power law), the engine-rpm digital
  // read-out and tape have none; none over the aircraft's own forward panel.
  r.drawn = !is_preset_asi(type) && type != 285 && type != 318 && ren.view_bmp_avail[0] == 0;
  if (r.drawn) {
    // 1. Whole end positions; a dial sweeps at most one turn.
    const float a0 = std::trunc(r.p_lo), a1 = std::trunc(r.p_hi);
    const float ae = a0 <= a1 ? std::fmin(a1, std::trunc(r.p_lo + 360.0f)) : a0;
    // 2. The values at the ends.
    auto V = [&](float a) {
      if (r.p_lo == r.p_hi) return (r.lo + r.hi) * 0.5f;
      return fltlim(r.lo + (a - r.p_lo) * (r.hi - r.lo) / (r.p_hi - r.p_lo), r.lo, r.hi);
    };
    r.S = std::trunc(V(a0));
    r.E = std::trunc(V(ae));
    // 3. The span, shortened for a dial that sweeps less than 330 degrees
    // and for a larger instrument, whose ticks may lie closer in value.
    float D = r.E - r.S;
    if (!r.tape) {
      float w = ae - a0;
      if (w < 0.0f) w += 360.0f;
      if (w > 360.0f) w -= 360.0f;
      D = D * w / 330.0f;
    }
    r.D = D / s;
    // 4, 5. Steps and label divisor; speeds, N1, MP, EPR and torque label
    // in whole units.
    const tick_row& row = tick_row_for(r.D);
    r.minor = row.minor, r.major = row.major, r.divisor = row.divisor;
    if ((type >= 499 && type <= 513) || (eng_family(type, &base, &q) && (q == Q_N1 || q == Q_MP || q == Q_EPR || q == Q_TRQ)))
      r.divisor = 1.0f;
    // 6. The scale starts on a major step.
    r.lo = r.major * std::round(r.lo / r.major);
  }
  *sc = r;
  return true;
}

// [SECTION] Position of a value

float OLD_scale_pos(const OLD_scale& sc, float v, int engine, bool mirror) {
  const veh_struct& a = veh[0];
  float             P;
  if (sc.k >= 0 && a.cus_rnd_use[sc.k] && a.cus_non_lin[sc.k]) {
    // Above M the scale runs at half rate.
    const float L = a.cus_rnd_lo_val[sc.k], H = a.cus_rnd_hi_val[sc.k], M = a.cus_doub_val[sc.k];
    const float q = (sc.p_hi - sc.p_lo) / ((H - M) * 0.5f + (M - L));
    P = v < M ? sc.p_lo + (v - L) * q : sc.p_lo + (M - L) * q + (v - M) * q * 0.5f;
    P = fltlim(P, sc.p_lo, sc.p_hi);
  } else {
    P = interp(sc.lo, sc.p_lo, sc.hi, sc.p_hi, v);
  }
  if (mirror && sc.k >= 0 && a.cus_rnd_mirror[sc.k] && (engine & 1)) P = 360.0f - P;
  return P;
}

// [SECTION] Drawn scale: arcs, ticks, labels

void OLD_label_digits(float n, int digits[3]) {
  // Taken in float: a label of a huge custom scale stays out of int range.
  const float m = n + 0.0001f;
  const float h = std::trunc(m / 100.0f);
  const float t = std::trunc((m - 100.0f * h) / 10.0f);
  const float u = std::trunc(m - 100.0f * h - 10.0f * t);
  const float d[3] = {h, t, u};
  for (int i = 0; i < 3; ++i) digits[i] = d[i] >= 0.0f && d[i] <= 9.0f ? (int)d[i] : 0;
}

namespace {

float round_away(float v) { return std::round(v); }  // std::round rounds halves away from zero

// One coloured arc as a quad strip from angle b0 to b1 (radians clockwise
// from up), radii r1 to r2 about (cx, cy).
void arc(int colour, float cx, float cy, float b0, float b1, float r1, float r2) {
  OGL_setcolorINDEX(colour, 1.0f);
  glBegin(GL_QUAD_STRIP);
  float b = b0;
  for (int i = 0; i < MAX_ARC_STEPS && b <= b1; ++i, b = b0 + i * 0.1f) {
    glVertex2f(cx + r1 * std::sin(b), cy + r1 * std::cos(b));
    glVertex2f(cx + r2 * std::sin(b), cy + r2 * std::cos(b));
  }
  glEnd();
}

void draw_arcs(const OLD_scale& sc, int engine, float cx, float cy) {
  const veh_struct& v   = veh[0];
  const float       s   = ins_size;
  const int         t   = sc.type;
  const float       d2r = con.degtorad;
  if (t >= 499 && t <= 510) {
    auto A = [&](float kts) { return OLD_scale_pos(sc, kts, engine, false) * d2r; };
    auto band = [&](int c, float v1, float v2, float r1, float r2) { arc(c, cx, cy, A(v1), A(v2), r1 * s, r2 * s); };
    auto mark = [&](int c, float kts) { arc(c, cx, cy, A(kts) - 0.06f, A(kts) + 0.06f, 49.0f * s, 54.0f * s); };
    if (v.Vno_kts > 0 && v.Vne_kts > 0) band(2, v.Vno_kts, v.Vne_kts, 49, 52);   // yellow: caution range
    if (v.Vs_kts > 0 && v.Vno_kts > 0) band(10, v.Vs_kts, v.Vno_kts, 49, 52);    // green: normal range
    if (v.Vso_kts > 0 && v.Vfe_kts > 0) band(0, v.Vso_kts, v.Vfe_kts, 51, 54);   // white: flap range
    if (v.Vne_kts > 0) mark(1, v.Vne_kts);                                       // red: never exceed
    if (v.Vmca_kts > 0) mark(1, v.Vmca_kts);                                     // red: minimum control
    if (v.Vyse_kts > 0) mark(13, v.Vyse_kts);                                    // blue: best single-engine climb
    return;
  }
  const bool engn = t == 285 || t == 296 || t == 307 || t == 366 || t == 367;
  const bool prop = t == 284 || t == 295 || t == 306;
  if (!engn && !prop) return;
  const float lo = (engn ? v.RSC_mingreen_ENGN : v.RSC_mingreen_PROP) * con.rsctorpm;
  const float hi = (engn ? v.RSC_maxgreen_ENGN : v.RSC_maxgreen_PROP) * con.rsctorpm;
  const float rl = (engn ? v.RSC_redline_ENGN : v.RSC_redline_PROP) * con.rsctorpm;
  auto A = [&](float rpm) { return OLD_scale_pos(sc, rpm, engine, true) * d2r; };
  arc(10, cx, cy, A(lo), A(hi), 19.0f * s, 22.0f * s);                // green: normal range
  arc(1, cx, cy, A(rl) - 0.1f, A(rl) + 0.1f, 16.0f * s, 22.0f * s);   // red: redline
}

// One tick at value t, and its label at a major step.
void draw_tick(const OLD_scale& sc, int engine, float cx, float cy, float t) {
  const float s    = ins_size;
  const bool  air  = is_air_data(sc.type);
  const float q    = t / sc.major;
  const float r    = std::trunc(q + (t < 0.0f ? -0.00001f : 0.00001f));
  const bool  maj  = std::fabs(r - q) < 0.00002f;
  const float a    = OLD_scale_pos(sc, t, engine, true);
  const float k    = air ? 1.5f : 1.0f;
  const float h    = k * s, len = 10.0f * k * s;
  const float c1   = maj ? 330.0f : 338.0f, c2 = maj ? 333.0f : 341.0f;
  const float tex  = 1.0f / 512.0f;
  float       x[4], y[4];
  if (sc.tape) {
    x[0] = x[1] = cx + s, x[2] = x[3] = cx + s + len;
    y[0] = y[3] = cy + a - h, y[1] = y[2] = cy + a + h;
  } else {
    const float sa = std::sin(a * con.degtorad), ca = std::cos(a * con.degtorad);
    const float r1 = (air ? 42.0f : 15.0f) * s, r2 = r1 + len;
    x[0] = cx + r1 * sa - h * ca, y[0] = cy + r1 * ca + h * sa;
    x[1] = cx + r2 * sa - h * ca, y[1] = cy + r2 * ca + h * sa;
    x[2] = cx + r2 * sa + h * ca, y[2] = cy + r2 * ca - h * sa;
    x[3] = cx + r1 * sa + h * ca, y[3] = cy + r1 * ca - h * sa;
  }
  glTexCoord2f(c1 * tex, 98 * tex), glVertex2f(x[0], y[0]);
  glTexCoord2f(c1 * tex, 108 * tex), glVertex2f(x[1], y[1]);
  glTexCoord2f(c2 * tex, 108 * tex), glVertex2f(x[2], y[2]);
  glTexCoord2f(c2 * tex, 98 * tex), glVertex2f(x[3], y[3]);
  if (!maj) return;

  // The label: up to three digits centred on the anchor, times 100 with a
  // point on a scale that ends below 10.
  float ax, ay;
  if (sc.tape) {
    ax = cx + 16.0f * s, ay = cy + a;
  } else {
    const float rl = (air ? 35.0f : 27.0f) * s;
    ax = cx + rl * std::sin(a * con.degtorad), ay = cy + rl * std::cos(a * con.degtorad);
  }
  const float X0 = round_away(ax), Y = round_away(ay) - 5.0f;
  float       n  = t / sc.divisor;
  if (sc.E < 10.0f) n *= 100.0f;
  n = std::fabs(n);
  const int   count = n >= 100.0f ? 3 : n >= 10.0f ? 2 : 1;
  float       X     = X0 - (count == 3 ? 8.0f : count == 2 ? 5.0f : 2.0f);
  const int   font  = air ? 116 : 117;
  if (sc.E < 10.0f) OLD_OGL_char(X + 2.0f, Y - 2.0f, '.', font);
  int digits[3];
  OLD_label_digits(n, digits);
  for (int i = 3 - count; i < 3; ++i, X += 5.0f) OLD_OGL_char(X, Y, '0' + digits[i], font);
}

void draw_scale(const OLD_scale& sc, int engine, float cx, float cy) {
  // 7, 8. The arcs, untextured.
  OGL_setstate(1, 0, 0, 4, 0, 0);
  draw_arcs(sc, engine, cx, cy);
  // 9 to 11. Ticks and labels from the linear sheet in one block.
  OGL_setstate(1, 1, 0, 5, 0, 0);
  OGL_setcolorINDEX(0, 1.0f);
  tman.bind_ref(lin_tex(), 0, 0);
  glBegin(GL_QUADS);
  const float t0 = std::trunc(sc.major * round_away(sc.S / sc.major));
  const float te = sc.E + sc.minor;
  // Counted, not accumulated: a float sum stops moving on a large scale.
  for (int i = 0; i < MAX_TICKS; ++i) {
    const float t = t0 + (float)i * sc.minor;
    if (!(t < te)) break;
    draw_tick(sc, engine, cx, cy, t);
  }
  glEnd();
}

}  // namespace

// [SECTION] Needles, bars and read-outs

void OLD_update_eng_asi(int type, float x, float y, int engine, int flag) {
  (void)flag;
  // Reached from the airspeed instrument, without a scale of their own.
  if (type == 511 || type == 515 || type == 516) return;
  OLD_scale sc;
  if (!OLD_eng_asi_scale(type, engine, &sc)) {
    if (engine >= 0 && engine <= 7)
      __MACIBM_alert(0, "Bad OLD_update_eng_asi argument!", type >= 0 && type < INS_TYPE_COUNT ? ins_path[type] : "",
                     veh[0].name, "", ALERT_FATAL, "OLD_p_update", 1300);
    return;
  }
  const veh_struct& v   = veh[0];
  const flt_struct& f   = flt[0];
  const float       s   = ins_size;
  const float       cx  = x * s + mnw.win_x, cy = y * s + mnw.win_y;
  const int         emr = ins_emer01 ? 1 : 0;

  // The airspeed dials' unit patch, at its own size.
  if (type >= 499 && type <= 510) {
    const float t = 1.0f / 512.0f;
    OGL_2dquad(lin_tex(), 0, 1.0f, -10, 21, 26 * t, 114 * t, -10, 29, 26 * t, 122 * t, 10, 29, 46 * t, 122 * t, 10,
               21, 46 * t, 114 * t, 1, 5);
  }
  if (sc.drawn) draw_scale(sc, engine, cx, cy);
  auto P = [&](float value) { return OLD_scale_pos(sc, value, engine, true); };

  int base = 0, q = 0;
  if (eng_family(type, &base, &q)) {
    const veh_engn_struct& ve = v.engn[engine];
    const flt_engn_struct& fe = f.engn[engine];
    (void)ve;
    float value = 0.0f;
    switch (q) {
      case Q_PROP_RPM: value = con.rsctorpm * fe.tacrad_PROP; break;
      case Q_ENGN_RPM: value = con.rsctorpm * fe.tacrad_ENGN; break;
      case Q_N1: value = fe.N1; break;
      case Q_MP: value = fe.MPR; break;
      case Q_EPR: value = fe.EPR; break;
      case Q_TRQ: value = 100.0f * fe.TRQ_nm / (v.trq_max_eng <= 1.0f ? 1.0f : v.trq_max_eng); break;
      case Q_FF: value = 3600.0f * con.kgstolbs * fe.FF_kgs; break;
      case Q_ITT: value = fe.ITT; break;
    }
    const readout& ro = Q_READ[q];
    if (base == ENG_WINDOW) OLD_plot_solid_tape_group(x - 3 * ro.digits, y - 22, value * ro.factor, ro.digits);
    if (base == ENG_TAPE) OLD_plot_solid_tape_group(x - 3 * ro.digits, y + 43, value * ro.factor, ro.digits);
    if (base == ENG_DIGITAL && ins_esys)
      OLD_OGL_number(0, x - 3 * ro.digits * s + 3, y - 4 * s, value, ro.digits, ro.decimals, 1, 115);
    if (base == ENG_DIAL) OLD_plot_INS_needle(x, y, P(value), 53);
    if (base == ENG_WINDOW) OLD_plot_INS_needle(x, y, P(value), 54);
    if (base == ENG_TAPE) {
      // A solid bar 4 wide from the foot of the scale up to the value.
      const float pv = P(value), tx = 85.0f / 512.0f, ty = 103.0f / 512.0f;
      OGL_2dquad(near_tex(), 44, 1.0f, s * (x - 2), sc.p_lo + s * y, tx, ty, s * (x - 2), pv + s * y, tx, ty,
                 s * (x + 2), pv + s * y, tx, ty, s * (x + 2), sc.p_lo + s * y, tx, ty, 1, 5);
    }
    return;
  }
  if (type == 366) {
    // The rotor, then each engine brought to rotor speed.
    OLD_plot_INS_needle(x, y, P(con.rsctorpm * f.engn[engine].tacrad_PROP), 53);
    const int n = v.num_engines < 0 ? 0 : v.num_engines > 8 ? 8 : v.num_engines;
    for (int i = 0; i < n; ++i)
      OLD_plot_INS_needle(x, y, P(con.rsctorpm * f.engn[i].tacrad_ENGN / v.engn[engine].prop_gear_rat), 53);
    return;
  }
  if (type == 367) {
    // The engine, then the rotor (read from thrust point 1, at ten times its
    // speed) once for each rotor thrust point.
    OLD_plot_INS_needle(x, y, P(con.rsctorpm * f.engn[engine].tacrad_ENGN), 54);
    const int n = v.num_thrustpoints < 0 ? 0 : v.num_thrustpoints > 8 ? 8 : v.num_thrustpoints;
    for (int i = 0; i < n; ++i)
      if (has_this_thru(0, i, 6) && (v.engn[i].prop_type == 3 || v.engn[i].prop_type == 7))
        OLD_plot_INS_needle(x, y, OLD_scale_pos(sc, 10.0f * con.rsctorpm * f.engn[1].tacrad_PROP, i, true), 53);
    return;
  }
  if (type == 570) {
    OLD_plot_INS_needle(x, y, P(f.ind_vvi_fpm[emr]), 11);
    return;
  }
  // Airspeed and Mach: the limit needle at the indicated speed where the
  // aircraft reaches its limiting Mach number in the local air.
  const float ias = f.ind_v_kts[emr];
  const float vmo = fltlim(std::sqrt(con.lcl_sig) * v.Mmo * con.lcl_a * con.msctokts, 0.0f, v.Vne_kts);
  float       speed, limit;
  if (is_preset_asi(type)) speed = OLD_a_of_v(ias), limit = OLD_a_of_v(vmo);
  else if (type == 513) speed = P(f.Mach), limit = P(v.Mmo);
  else speed = P(ias), limit = P(vmo);
  if (type == 500 || type == 502 || type == 504 || type == 508 || type == 510)
    OLD_plot_solid_tape_group(x - 10, y - 21, ias, 3);
  if (v.Mmo > 0.0f) OLD_plot_INS_needle(x, y, limit, 2);
  const bool pointer = (type >= 501 && type <= 504) || (type >= 507 && type <= 510);
  OLD_plot_INS_needle(x, y, speed, pointer ? 1 : 0);
}
