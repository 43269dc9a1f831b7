// p_eng_asi.cpp -- the dial drawer of the engine gauges (round, tape and
// ECAM styles, twin needles, tenths, APU and rotor dials) and of the
// airspeed, Mach and adaptive vertical-speed indicators, and the generated
// scale: ticks, numbers and limit arcs from the aircraft's limits.
// Runs: main thread, inside the panel pass, once per slot of these types.
// Reads: the instrument context, veh[0] (limits, calibrations, engines),
// flt[0] (engines, indications, failures, Mach), stg.APU_N1, nav
// (vvi_hold_fpm, mode_ecam), con, ren.view_bmp_avail, the per-type
// calibration pairs. Writes: the OpenGL state only.
//
// [SECTION] Gauge descriptions (airspeed, then engines)
// [SECTION] Generated scale
// [SECTION] The drawer (engine gauges, then airspeed and vertical speed)

#include "panel/p_eng_asi.h"

#include <cmath>

#include "aircraft/FUNCT.h"
#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "flightmodel/hl_inline.h"
#include "panel/hl_least_panel.h"
#include "panel/p_eng_gauges.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

int SCALE_test_ticks = 0, SCALE_test_labels = 0;

static float ea_fin(float v) { return std::isfinite(v) ? v : 0.0f; }
static float ea_held(float v, float lo, float hi) {
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}
static int ea_emer() { return ins_emer01 ? 1 : 0; }

static bool ea_is_asi_dial(int t) { return (t >= 499 && t <= 511) || t == 513; }
static bool ea_is_vsi(int t) { return t == 570 || t == 238; }

// [SECTION] Gauge descriptions (airspeed, then engines)

float ASI_unit_factor() { return veh[0].asi_is_kts == 0 ? con.nm_to_sm : 1.0f; }

float ASI_barber_speed() {
  // Mmo at the local speed of sound, as indicated speed through the
  // density ratio (the equivalent-airspeed approximation).
  float v = con.msctokts * veh[0].Mmo * con.lcl_a * std::sqrt(std::fmax(con.lcl_sig, 0.0f));
  v       = std::fmin(v, veh[0].Vne_kts);
  if (!(v > 0.0f)) v = 0.0f;
  return v * ASI_unit_factor();
}

bool GAUGE_asi_desc(int type, GAUGE_desc* d) {
  const veh_struct& a = veh[0];
  const float       u = ASI_unit_factor();
  *d                  = GAUGE_desc{-1, 0, 0, -135, 135, 0, 3, 0, 1, 0};
  if (type >= 499 && type <= 504) {
    d->slot   = 0;
    d->lo     = a.vect_EQ ? 0.0f : std::round((a.Vso_kts * u - 20.0f) / 10.0f) * 10.0f;
    d->hi     = std::round((a.Vne_kts * u + 20.0f) / 10.0f) * 10.0f;
    d->lo_ang = 0, d->hi_ang = 330;
    d->value  = flt[0].ind_v_kts[ea_emer()] * u;
  } else if (type == 513) {
    d->slot   = 1;
    d->lo     = 0;
    d->hi     = std::round((a.Mmo + 0.1f) / 0.1f) * 0.1f;
    d->lo_ang = 0, d->hi_ang = 330;
    d->value  = flt[0].Mach;
  } else if (ea_is_vsi(type)) {
    d->slot   = 2;
    d->lo     = -2000, d->hi = 2000;
    d->lo_ang = type == 570 ? 110.0f : 210.0f;
    d->hi_ang = type == 570 ? 430.0f : 330.0f;
    d->value  = flt[0].ind_vvi_fpm[ea_emer()];
  } else {
    return false;
  }
  if (type != 513 && !ea_is_vsi(type)) {
    d->lo = ea_held(d->lo, 0.0f, 9999.0f);
    d->hi = ea_held(d->hi, 0.0f, 9999.0f);
  } else if (type == 513) {
    d->hi = ea_held(d->hi, 0.0f, 9999.0f);
  }
  // The aircraft's own calibration replaces the scale (round dials: angles
  // as they stand).
  if (d->slot >= 0 && a.cus_rnd_use[d->slot]) {
    d->lo     = a.cus_rnd_lo_val[d->slot];
    d->hi     = a.cus_rnd_hi_val[d->slot];
    d->lo_ang = a.cus_rnd_lo_ang[d->slot];
    d->hi_ang = a.cus_rnd_hi_ang[d->slot];
  }
  if (d->slot >= 0 && a.cus_dig_use[d->slot]) {
    d->dig_offset = a.cus_dig_offset[d->slot];
    d->dig_scale  = a.cus_dig_scale[d->slot];
    d->digits     = a.cus_dig_dig[d->slot];
    d->decimals   = a.cus_dig_dec[d->slot];
  } else {
    d->dig_scale = std::pow(10.0f, (float)d->decimals);
  }
  return true;
}

// The engine records of slot e; before a load a zero record stands in.
static const flt_engn_struct& ea_fe(int e) {
  static const flt_engn_struct none{};
  return e >= 0 && e < (int)flt[0].engn.size() ? flt[0].engn[e] : none;
}
static const veh_engn_struct& ea_ve(int e) {
  static const veh_engn_struct none{};
  return e >= 0 && e < (int)veh[0].engn.size() ? veh[0].engn[e] : none;
}

// The style of an engine dial type: 0 round, 1 round with digits, 2 tape,
// 3 ECAM round, 4 ECAM pie, 5 ECAM linear; -1 outside 295 .. 360.
static int ea_style(int t) { return t >= 295 && t <= 360 ? (t - 295) / 11 : -1; }
static bool ea_is_bar(int t) { return ea_style(t) == 2 || ea_style(t) == 5; }

// The fuel flow the scale ends at, pounds an hour: the most the engine
// burns by its kind.
static float ea_fuel_flow_hi(int e) {
  const veh_struct& a   = veh[0];
  const float       sfc = e >= 0 && e < VEH_ENGN ? a.SFC_max[e] : 0.0f;
  float             flow = 0.001f;
  if (en_is_roc(0, e))
    flow = sfc * a.rock_max_opt;
  else if (en_is_jet(0, e))
    flow = sfc * a.thrust_max * (a.burner_inc > 1.0f ? 3.0f : 1.0f);
  else if (en_is_prop(0, e))
    flow = sfc * a.power_max;
  return con.kgstolbs * 3600.0f * flow;
}

bool GAUGE_eng_desc(int type, int e, int second, GAUGE_desc* d) {
  const veh_struct&      a   = veh[0];
  const flt_engn_struct& f   = ea_fe(e);
  const float            rpm = con.rsctorpm;
  const bool             bar = ea_is_bar(type);
  *d    = GAUGE_desc{-1, 0, 0, bar ? -50.0f : -135.0f, bar ? 34.0f : 135.0f, 0, 3, 0, 1, 0};
  int fail = -1;
  const int q = type >= 295 && type <= 360 ? (type - 295) % 11 : -1;
  if (q >= 0) {
    static const int slots[11] = {4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    static const int fails[11] = {496, 488, 504, 512, 536, 536, 520, 528, 544, -1, -1};
    static const int digs[11]  = {4, 4, 3, 3, 3, 3, 3, 4, 4, 4, 4};
    static const int decs[11]  = {0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0};
    d->slot = slots[q], d->digits = digs[q], d->decimals = decs[q];
    fail    = fails[q];
    switch (q) {
      case 0: {
        d->hi    = rpm * a.RSC_redline_PROP * 1.2f;
        // A geared propeller of kind 5 reads against engine 0's gearing; a
        // ratio of 0 in the file leaves the scale as it is.
        const float g0 = ea_ve(0).prop_gear_rat, ge = ea_ve(e).prop_gear_rat;
        if (ea_ve(e).prop_type == 5 && ge != 0.0f && std::isfinite(g0 / ge)) d->hi *= g0 / ge;
        d->value = rpm * f.tacrad_PROP;
        break;
      }
      case 1: d->hi = rpm * a.RSC_redline_ENGN * 1.2f, d->value = rpm * f.tacrad_ENGN; break;
      case 2: d->hi = 100, d->value = f.N1; break;
      case 3: d->hi = 100, d->value = f.N2; break;
      case 4: d->hi = (float)intround(a.MP_max + 1.0f), d->value = f.MPR; break;
      case 5:
        d->lo = 1, d->hi = intround((a.EPR_max + 0.1f) / 0.1f) * 0.1f, d->value = f.EPR;
        break;
      case 6: {
        const float div = a.trq_max_eng > 1.0f ? a.trq_max_eng : 1.0f;
        d->hi = 100, d->value = f.TRQ_nm / div * 100.0f;
        break;
      }
      case 7: d->hi = ea_fuel_flow_hi(e), d->value = con.kgstolbs * f.FF_kgs * 3600.0f; break;
      case 8: d->hi = a.max_ITT, d->value = f.ITT; break;
      case 9: d->hi = a.max_EGT, d->value = f.EGT; break;
      default: d->hi = a.max_CHT, d->value = f.CHT; break;
    }
  } else {
    switch (type) {
      case 361: d->slot = 27, d->hi = a.max_FUELP, d->value = f.FUELP; break;
      case 362: d->slot = 14, d->hi = a.max_OILP, d->value = f.OILP; break;
      case 363: d->slot = 15, d->hi = a.max_OILT, d->value = f.OILT; break;
      case 364:
      case 365: {
        // One dial, two needles: the first sweeps 200 to 320, the second
        // 160 down to 40.
        const bool oil = type == 364;
        d->lo_ang = second ? 160.0f : 200.0f, d->hi_ang = second ? 40.0f : 320.0f;
        if (!second) d->hi = oil ? a.max_OILT : a.max_CHT, d->value = oil ? f.OILT : f.CHT;
        else d->hi = oil ? a.max_OILP : a.max_EGT, d->value = oil ? f.OILP : f.EGT, d->digits = oil ? 3 : 4;
        break;
      }
      case 366:
      case 367:
        d->slot = 4, d->digits = 4;
        d->hi    = rpm * a.RSC_redline_ENGN * 1.2f;
        d->value = rpm * (type == 366 ? f.tacrad_PROP : f.tacrad_ENGN);
        break;
      case 663:
      case 686: {
        // The tenths of the N1 or N2 percentage: one turn per ten.
        const float v = type == 663 ? f.N1 : f.N2;
        d->hi = 10, d->lo_ang = 0, d->hi_ang = 360, d->digits = 1;
        d->value = std::isfinite(v) ? fltwrap(v, 0.0f, 10.0f) : 0.0f;
        if (d->value >= 10.0f) d->value -= 10.0f;
        fail = type == 663 ? 504 : 512;
        break;
      }
      case 664: d->hi = 100, d->value = stg.APU_N1; break;
      default: return false;
    }
  }
  if (fail >= 0 && FAIL_is_failed(flt[0], fail + e)) d->value = 0;
  // The aircraft's own calibration: bar styles take their offsets scaled to
  // the slot, round dials their angles as they stand.
  const bool round = !bar;
  if (d->slot >= 0 && a.cus_rnd_use[d->slot]) {
    d->lo     = a.cus_rnd_lo_val[d->slot];
    d->hi     = a.cus_rnd_hi_val[d->slot];
    d->lo_ang = a.cus_rnd_lo_ang[d->slot] * (round ? 1.0f : ins_size);
    d->hi_ang = a.cus_rnd_hi_ang[d->slot] * (round ? 1.0f : ins_size);
  } else if (!round) {
    d->lo_ang *= ins_size, d->hi_ang *= ins_size;
  }
  if (d->slot >= 0 && a.cus_dig_use[d->slot]) {
    d->dig_offset = a.cus_dig_offset[d->slot];
    d->dig_scale  = a.cus_dig_scale[d->slot];
    d->digits     = intlim(a.cus_dig_dig[d->slot], 0, NUM_MAX_DIGITS);
    d->decimals   = intlim(a.cus_dig_dec[d->slot], 0, NUM_MAX_DIGITS);
  } else {
    d->dig_scale = std::pow(10.0f, (float)d->decimals);
    // Fuel flow reads in thousands or hundreds of pounds an hour on the
    // big engines.
    if (q == 7) d->dig_scale *= d->hi > 99999.0f ? 0.001f : d->hi > 9999.0f ? 0.01f : 1.0f;
  }
  return true;
}

// [SECTION] Generated scale

namespace {
struct ladder_row {
  float span, minor, major, unit;
};
// First row whose span the scale reaches: a finer ladder for a larger or
// wider dial.
constexpr ladder_row LADDER[] = {
    {40e6f, 2e6f, 10e6f, 1e5f}, {20e6f, 1e6f, 5e6f, 1e5f}, {8e6f, 5e5f, 2e6f, 1e5f}, {4e6f, 2e5f, 1e6f, 1e4f},
    {2e6f, 1e5f, 5e5f, 1e4f},   {8e5f, 5e4f, 2e5f, 1e4f},  {4e5f, 2e4f, 1e5f, 1e3f}, {2e5f, 1e4f, 5e4f, 1e3f},
    {8e4f, 5e3f, 2e4f, 1e3f},   {4e4f, 2e3f, 1e4f, 1e3f},  {2e4f, 1e3f, 5e3f, 1e3f}, {8e3f, 500, 2e3f, 100},
    {4e3f, 200, 1e3f, 100},     {2e3f, 100, 500, 100},     {800, 50, 200, 100},      {400, 20, 100, 10},
    {200, 10, 50, 10},          {80, 5, 20, 10},           {40, 2, 10, 10},          {20, 1, 5, 1},
    {8, 0.5f, 2, 1},            {4, 0.2f, 1, 1},           {2, 0.1f, 0.5f, 0.1f},    {0.8f, 0.05f, 0.2f, 0.1f},
    {-INFINITY, 0.02f, 0.1f, 0.1f},
};
static_assert(sizeof(LADDER) / sizeof(LADDER[0]) == 25, "25 rows of tick steps");
}  // namespace

// Quantities whose labels are never scaled down: speeds and Mach, N1, N2,
// manifold pressure, EPR and torque in every family, the APU's N1.
static bool ea_label_unit_one(int t) {
  if (ea_is_asi_dial(t)) return true;
  if (t == 664) return true;
  const int bases[] = {273, 284, 295, 306, 317, 328, 339, 350};
  for (int b : bases)
    for (int q : {2, 3, 4, 5, 6})
      if (t == b + q) return true;
  return false;
}

SCALE_plan SCALE_make_plan(int type, const GAUGE_desc& d, float R2, bool round) {
  SCALE_plan p{};
  // 1. The usable end angle, whole degrees within a turn of the start.
  const float lo_t = std::trunc(ea_held(d.lo_ang, -1e6f, 1e6f));
  const float t    = ea_held(std::trunc(ea_held(d.hi_ang, -1e6f, 1e6f)), lo_t - 360.0f, lo_t + 360.0f);
  // 2. The value at that angle, within the scale.
  if (d.lo_ang == d.hi_ang) {
    p.v_end = 0.5f * (d.lo + d.hi);
  } else {
    p.v_end = d.lo + (t - d.lo_ang) * (d.hi - d.lo) / (d.hi_ang - d.lo_ang);
    p.v_end = ea_held(p.v_end, std::fmin(d.lo, d.hi), std::fmax(d.lo, d.hi));
  }
  float span = p.v_end - d.lo;
  // 3. Larger and wider dials get finer ticks. A full turn stays 360 when
  // folded; a zero sweep leaves the span as it is.
  if (round) {
    float w = std::fmod(t - d.lo_ang, 360.0f);
    if (w < 0.0f) w += 360.0f;
    if (w == 0.0f && t != d.lo_ang) w = 360.0f;
    const float f = w / 330.0f * R2 / 30.0f;
    if (f != 0.0f && std::isfinite(f)) span /= (f < 0.0f ? -1.0f : 1.0f) * std::sqrt(std::fabs(f));
  }
  // 4. The ladder.
  const ladder_row* row = &LADDER[24];
  for (const ladder_row& r : LADDER)
    if (span >= r.span) {
      row = &r;
      break;
    }
  p.minor = row->minor, p.major = row->major, p.unit = row->unit;
  // 5. Labels in whole units.
  if (ea_label_unit_one(type)) p.unit = 1.0f;
  // 6. Start on a major tick (vertical-speed dials start at their end).
  p.lo    = d.lo;
  p.first = d.lo;
  if (!ea_is_vsi(type)) {
    p.lo    = std::round(d.lo / p.major) * p.major;
    p.first = p.lo;
  }
  // 7. The tenths dials show no 10 over their 0.
  if (type == 663 || type == 686) p.v_end -= p.minor;
  p.period      = p.v_end < 9.0f;
  p.label_every = 1;
  return p;
}

bool SCALE_labelled(const SCALE_plan& p, float value) {
  if (p.label_every <= 1) return true;
  const float q = std::round(value / p.major);
  return std::fabs(std::fmod(q, (float)p.label_every)) < 0.5f;
}

int SCALE_space_labels(SCALE_plan& p, float R2, float cw, float ch, float (*deg_of)(float value, const void* ctx),
                       const void* ctx) {
  static const int STEPS[] = {1, 2, 5, 10};
  for (int every : STEPS) {
    p.label_every = every;
    bool  apart = true, have = false;
    float px = 0, py = 0, pw = 0;
    float v;
    bool  major;
    for (int i = 0; apart && i < SCALE_MAX_TICKS && SCALE_tick(p, i, &v, &major); ++i) {
      if (!major || !SCALE_labelled(p, v)) continue;
      int         cells[3];
      const float w   = SCALE_label_cells(p, v, cells) * cw;
      const float rad = deg_of(v, ctx) * con.degtorad;
      const float x = R2 * std::sin(rad), y = R2 * std::cos(rad);
      // Two upright boxes overlap when they overlap both across and up.
      if (have && std::fabs(x - px) < 0.5f * (w + pw) && std::fabs(y - py) < ch) apart = false;
      px = x, py = y, pw = w, have = true;
    }
    if (apart) return every;
  }
  return p.label_every;
}

int SCALE_is_drawn(int type, bool round) {
  if (ea_is_asi_dial(type) && !((type >= 499 && type <= 504) || type == 513)) return 0;
  if (type == 512 || type == 514) return 0;
  const bool ecam = type >= 328 && type <= 360;
  if (!ecam && ren.view_bmp_avail[0] != 0) return 0;
  if (round && !(cus_dat_3[type] >= 1.0f && cus_dat_4[type] >= 1.0f)) return 0;
  return 1;
}

bool SCALE_tick(const SCALE_plan& p, int i, float* value, bool* major) {
  if (!(p.minor > 0.0f) || !std::isfinite(p.first) || !std::isfinite(p.v_end)) return false;
  const float v = p.first + i * p.minor;
  if (!(v < p.v_end + p.minor)) return false;
  const float q = v / p.major;
  *value        = v;
  *major        = std::fabs(q - std::round(q)) <= 0.00002f;
  return true;
}

int SCALE_label_cells(const SCALE_plan& p, float value, int cells[3]) {
  float n = value / p.unit;
  if (p.period) n *= 100.0f;
  n           = std::round(std::fabs(ea_held(ea_fin(n), -1e9f, 1e9f)));
  const long k = (long)n;
  const int  count = k >= 100 ? 3 : k < 10 ? 1 : 2;
  const int  all[3] = {(int)(k / 100 % 10), (int)(k / 10 % 10), (int)(k % 10)};
  for (int i = 0; i < count; ++i) cells[i] = all[3 - count + i];
  return count;
}

// A ring from radius r0 to r1 between two angles (radians clockwise from
// up), stepped 0.1 radian from the start while not past the end.
static void ea_ring(float cx, float cy, float a0, float a1, float r0, float r1) {
  glBegin(GL_QUAD_STRIP);
  int n = 0;
  for (float a = a0; a <= a1 + 1e-4f && n < 200; a += 0.1f, ++n) {
    glVertex2f(cx + r0 * std::sin(a), cy + r0 * std::cos(a));
    glVertex2f(cx + r1 * std::sin(a), cy + r1 * std::cos(a));
  }
  glEnd();
}
static float ea_rad01(float deg) { return std::round(deg * con.degtorad / 0.1f) * 0.1f; }

int SCALE_asi_marks(SCALE_mark out[SCALE_MARKS]) {
  const veh_struct& a = veh[0];
  const float       u = ASI_unit_factor();
  const SCALE_mark  all[SCALE_MARKS] = {
      {2, a.Vno_kts, a.Vne_kts, false},    // caution range, yellow
      {10, a.Vs_kts, a.Vno_kts, false},    // normal range, green
      {0, a.Vso_kts, a.Vfe_kts, false},    // flap range, white
      {1, a.Vne_kts, a.Vne_kts, true},     // never exceed
      {1, a.Vmca_kts, a.Vmca_kts, true},   // minimum control speed, engine out
      {13, a.Vyse_kts, a.Vyse_kts, true},  // best single-engine climb, blue
  };
  int n = 0;
  for (const SCALE_mark& m : all)
    if (m.from > 0.0f && m.to > 0.0f) out[n++] = {m.colour, m.from * u, m.to * u, m.line};
  return n;
}

// The limit arcs and lines of a round airspeed dial.
static void ea_limit_arcs(const GAUGE_desc& d, float cx, float cy, float R1) {
  const auto ang = [&](float v) { return ea_rad01(val_to_ang(d.slot, d.lo, d.lo_ang, d.hi, d.hi_ang, 0, v)); };
  OGL_setstate(1, 0, 3, 5, 9, 11);
  SCALE_mark marks[SCALE_MARKS];
  const int  n = SCALE_asi_marks(marks);
  for (int i = 0; i < n; ++i) {
    OGL_setcolorINDEX(marks[i].colour, 1.0f);
    if (marks[i].line) {
      const float m = ang(marks[i].from);
      ea_ring(cx, cy, m - 0.06f, m + 0.06f, 0.94f * R1, 1.06f * R1);
    } else {
      ea_ring(cx, cy, ang(marks[i].from), ang(marks[i].to), 0.94f * R1, R1);
    }
  }
}

// Ticks and numbers from layer 3's glyph strip.
static void ea_ticks_and_numbers(int type, const GAUGE_desc& d, const SCALE_plan& p, float cx, float cy, float R1,
                              float R2, bool round, int e, int lit) {
  const float s    = ins_size;
  const float rows = type == 570 ? 2.0f : 4.0f;
  const float cw = tex_dx_vis[3] / NUM_DIM * s, ch = tex_dy_vis[3] / rows * s;
  const float sc = tex_dx_tot[3] > 0.0f ? tex_dx_vis[3] / NUM_DIM / tex_dx_tot[3] : 0.0f;
  const float tr = tex_dy_tot[3] > 0.0f ? tex_dy_vis[3] / rows / tex_dy_tot[3] : 0.0f;
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(3), 0, 0);
  OGL_setcolorINDEX(44, 1.0f);
  OGL_setcolorINDEX(lit ? 43 : 0, 1.0f);
  float v;
  bool  major;
  // Ticks and labels in one batch: each tick turned here rather than by a
  // matrix of its own, since every matrix change ends the GL's batch (a
  // dozen ECAM scales cost the software renderer more in their matrices
  // than in their quads).
  glBegin(GL_QUADS);
  for (int i = 0; i < SCALE_MAX_TICKS && SCALE_tick(p, i, &v, &major); ++i) {
    const float a     = val_to_ang(d.slot, p.lo, d.lo_ang, d.hi, d.hi_ang, e, v);
    const float rad   = a * con.degtorad;
    const float tx = std::round(round ? cx + R1 * std::sin(rad) : cx + 6.0f * s);
    const float ty = std::round(round ? cy + R1 * std::cos(rad) : cy + a);
    // The tick along the radius, its inner edge 6 pixels in, turned
    // clockwise by a about (tx, ty).
    const float t0 = (major ? 0.0f : 1.0f) * tr;
    const float ca = std::cos(rad), sa = std::sin(rad);
    const auto  corner = [&](float x, float y, float u, float t) {
      glTexCoord2f(u, t), glVertex2f(tx + x * ca + y * sa, ty - x * sa + y * ca);
    };
    corner(-cw / 2, -6.0f * s, NUM_tick * sc, t0);
    corner(-cw / 2, -6.0f * s + ch, NUM_tick * sc, t0 + tr);
    corner(cw / 2, -6.0f * s + ch, (NUM_tick + 1) * sc, t0 + tr);
    corner(cw / 2, -6.0f * s, (NUM_tick + 1) * sc, t0);
    ++SCALE_test_ticks;
    if (!major || !SCALE_labelled(p, v)) continue;
    // The label, upright and centred on its point on round dials.
    int       cells[3];
    const int n  = SCALE_label_cells(p, v, cells);
    const float nx = std::round(round ? cx + R2 * std::sin(rad) : tx);
    const float ny = std::round(round ? cy + R2 * std::cos(rad) : ty);
    float       x  = round ? nx - 0.5f * n * cw : nx;
    for (int k = 0; k < n; ++k, x += cw) NUM_plot_dig_INLOOP(x, ny, cells[k], n - 1 - k, 3, rows);
    if (p.period) NUM_plot_dig_INLOOP(x - 2.5f * cw, ny - 2.0f, NUM_period, 0, 3, rows);
    ++SCALE_test_labels;
  }
  glEnd();
}

// The whole generated scale of the current slot.
// The needle then uses the scale's start as rounded to a major step, so that
// it reads against the ticks drawn.
static void ea_generated_scale(int type, GAUGE_desc& d, bool round, int e, int lit) {
  SCALE_test_ticks = SCALE_test_labels = 0;
  if (!SCALE_is_drawn(type, round)) return;
  const float s  = ins_size;
  const float cx = cus_dat_1[type] * s + mnw.win_x, cy = cus_dat_2[type] * s + mnw.win_y;
  const float R1 = cus_dat_3[type] * s, R2 = cus_dat_4[type] * s;
  SCALE_plan  p  = SCALE_make_plan(type, d, R2, round);
  // A round dial's numbers thinned to stand apart (the cells of layer 3's
  // glyph strip, as the numbers are drawn below).
  if (round) {
    const float rows = type == 570 ? 2.0f : 4.0f;
    struct Ctx {
      const GAUGE_desc* d;
      float             lo;
      int               e;
    } ctx{&d, p.lo, e};
    SCALE_space_labels(p, R2, tex_dx_vis[3] / NUM_DIM * s, tex_dy_vis[3] / rows * s,
                       [](float v, const void* c) {
                         const Ctx& k = *static_cast<const Ctx*>(c);
                         return val_to_ang(k.d->slot, k.lo, k.d->lo_ang, k.d->hi, k.d->hi_ang, k.e, v);
                       },
                       &ctx);
  }
  d.lo = p.lo;
  if (round && type >= 499 && type <= 504) ea_limit_arcs(d, cx, cy, R1);
  ea_ticks_and_numbers(type, d, p, cx, cy, R1, R2, round, e, lit);
}

// [SECTION] The drawer (engine gauges, then airspeed and vertical speed)

float GAUGE_drum_y(int type) {
  switch (type) {
    case 500: return -20;
    case 502: return -23;
    case 504: return -21;
    case 508: return -22;
    case 510: return -20;
    default: return NAN;
  }
}

int   GAUGE_test_pie_steps = 0;
float GAUGE_test_pie_row   = 0;
int   GAUGE_test_tape_cells[6], GAUGE_test_tape_count = 0;

float GAUGE_pie_row(float value, float hi) {
  if (value > hi) return 0.8f;
  if (value > 0.95f * hi) return 0.5f;
  return 0.2f;
}

int GAUGE_pie_steps(float a0, float a1) {
  if (!std::isfinite(a0) || !std::isfinite(a1)) return 0;
  const double w = std::fabs((double)a1 - a0);
  return (int)std::fmin(std::floor(w / 2.0), 180.0);
}

// The filled sector of an ECAM pie: a fan from the centre, radius 18, from
// the scale's start to the needle angle in whole 2-degree steps, every
// vertex sampling one row of layer 1 (its three bands carry the colours).
static void ea_pie(float a_lo, float a_val, float value, float hi, int lit) {
  const float lo = std::fmin(a_lo, a_val), hi_a = std::fmax(a_lo, a_val);
  const int   n  = GAUGE_pie_steps(lo, hi_a);
  const float row = GAUGE_pie_row(value, hi);
  GAUGE_test_pie_steps = n, GAUGE_test_pie_row = row;
  if (!std::isfinite(lo) || !std::isfinite(hi_a)) return;
  const float r  = 18.0f * ins_size;
  const float s  = tex_dx_tot[1] > 0.0f ? 0.5f * tex_dx_vis[1] / tex_dx_tot[1] : 0.0f;
  const float t  = tex_dy_tot[1] > 0.0f ? row * tex_dy_vis[1] / tex_dy_tot[1] : 0.0f;
  const float cx = mnw.win_x, cy = mnw.win_y;
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(1), 0, 0);
  OGL_setcolorINDEX(lit ? 43 : 0, 1.0f);
  glBegin(GL_TRIANGLE_FAN);
  glTexCoord2f(s, t), glVertex2f(cx, cy);
  // Whole degrees folded into a turn first: the angles may be far beyond an int.
  const int start = (int)std::fmod(std::trunc((double)lo), 360.0);
  for (int i = 0; i <= n; ++i) {
    int deg = (start + 2 * i) % 360;
    if (deg < 0) deg += 360;
    const float rad = deg * con.degtorad;
    glTexCoord2f(s, t), glVertex2f(cx + r * std::sin(rad), cy + r * std::cos(rad));
  }
  glEnd();
}

// The bar of a tape or linear gauge: layer 0's width about the centre, from
// the scale's start offset to the value's, the image cut to match.
static void ea_bar(float y0, float y1, int lit) {
  const float s = ins_size;
  const float w = tex_dx_vis[0] * s, h = tex_dy_vis[0] * s;
  if (!(h > 0.0f) || !std::isfinite(y0) || !std::isfinite(y1)) return;
  const float sr = tex_dx_tot[0] > 0.0f ? tex_dx_vis[0] / tex_dx_tot[0] : 0.0f;
  const float tr = tex_dy_tot[0] > 0.0f ? tex_dy_vis[0] / tex_dy_tot[0] : 0.0f;
  const float t0 = (y0 + h / 2.0f) / h * tr, t1 = (y1 + h / 2.0f) / h * tr;
  const float X = mnw.win_x, Y = mnw.win_y;
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(0), 0, 0);
  OGL_setcolorINDEX(lit ? 43 : 0, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0, t0), glVertex2f(X - w / 2, Y + y0);
  glTexCoord2f(0, t1), glVertex2f(X - w / 2, Y + y1);
  glTexCoord2f(sr, t1), glVertex2f(X + w / 2, Y + y1);
  glTexCoord2f(sr, t0), glVertex2f(X + w / 2, Y + y0);
  glEnd();
}

// The read-out under a bar: whole units (below 0 as 0), cells of layer 2's
// strip, one row per digit, centred 44 pixels above the centre.
static void ea_bar_readout(float readout, int digits, int decimals) {
  double N = std::round(std::isfinite(readout) ? (double)readout : 0.0);
  if (N < 0.0) N = 0.0;
  const auto digit = [&](int p) { return (int)std::fmod(std::floor(N / std::pow(10.0, p)), 10.0); };
  int cells[6], rows[6], n = 0;
  const auto put = [&](int c, int r) { cells[n] = c, rows[n] = r, ++n; };
  if (digits >= 4) put(digit(3), 3);
  if (digits >= 3) put(digit(2), 2);
  if (decimals == 2) put(NUM_period, 0);
  if (digits >= 2) put(digit(1), 1);
  if (decimals == 1) put(NUM_period, 0);
  put(digit(0), 0);
  GAUGE_test_tape_count = n;
  for (int i = 0; i < n; ++i) GAUGE_test_tape_cells[i] = cells[i];
  const float s   = ins_size;
  const float cw  = tex_dx_vis[2] / NUM_DIM * s;
  const int   len = intlim(digits, 1, 4) + (decimals > 0 ? 1 : 0);
  const float x   = std::round(mnw.win_x - 0.5f * len * cw), y = std::round(mnw.win_y + 44.0f * s);
  const float nrows = (float)intlim(digits, 1, 4);
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(2), 0, 0);
  OGL_setcolorINDEX(43, 1.0f);
  glBegin(GL_QUADS);
  for (int i = 0; i < n; ++i) NUM_plot_dig_INLOOP(x + i * cw, y, cells[i], rows[i] < nrows ? rows[i] : 0, 2, nrows);
  glEnd();
}

// The rotor gauges' further needles: 366 each engine's speed through the
// rotor's gearing, 367 the rotor of every propeller-driven disc.
static void ea_rotor_needles(const GAUGE_desc& d, int type, int e, int glass) {
  const auto ang = [&](float v) { return val_to_ang(d.slot, d.lo, d.lo_ang, d.hi, d.hi_ang, e, ea_fin(v)); };
  if (type == 366) {
    const float g = ea_ve(e).prop_gear_rat;
    // A gearing of 0 (the file may leave it so) has no engine needle.
    if (g == 0.0f || !std::isfinite(g)) return;
    const int n = intlim(veh[0].num_engines, 0, VEH_ENGN);
    for (int b = 0; b < n; ++b) plot_ins_overlay(0, 0, ang(con.rsctorpm * ea_fe(b).tacrad_ENGN / g), 0, 1, glass, 1, 1);
    return;
  }
  const int n = intlim(veh[0].num_thrustpoints, 0, VEH_ENGN);
  for (int i = 0; i < n; ++i) {
    if (!has_this_thru(0, i, 6)) continue;
    const int kind = ea_ve(i).prop_type;
    if (kind != 3 && kind != 7) continue;
    plot_ins_overlay(0, 0, ang(10.0f * con.rsctorpm * ea_fe(1).tacrad_PROP), 0, 1, glass, 1, 1);
  }
}

// The engine dials, tapes and ECAM gauges, the fuel and oil dials, the twin
// needles, the tenths and APU dials and the rotor gauges.
static void ea_engine_gauge(int type, int e, int second) {
  const int  style = ea_style(type);
  const bool ecam  = style >= 3;
  const int  glass = ecam ? 1 : 0;
  const int  lit   = glass || ins_avio ? 1 : 0;
  if (ecam && nav.mode_ecam != 0) return;  // the ECAM shows another page
  if (glass && !ins_avio) return;
  GAUGE_desc d;
  if (!GAUGE_eng_desc(type, e, second, &d)) return;
  const bool bar = ea_is_bar(type);
  ea_generated_scale(type, d, !bar, e, lit);
  const float angle   = val_to_ang(d.slot, d.lo, d.lo_ang, d.hi, d.hi_ang, e, ea_fin(d.value));
  const float readout = ea_fin(d.value) * d.dig_scale + d.dig_offset;
  if (bar) {
    if (!ins_esys) return;
    const float lo_off = val_to_ang(d.slot, d.lo, d.lo_ang, d.hi, d.hi_ang, e, d.lo);
    ea_bar(lo_off, angle, glass);
    plot_ins_overlay(0, -8, 0, 0, 1, glass, 0, 1);
    ea_bar_readout(readout, d.digits, d.decimals);
    return;
  }
  if (style == 4) {
    ea_pie(val_to_ang(d.slot, d.lo, d.lo_ang, d.hi, d.hi_ang, e, d.lo), angle, ea_fin(d.value), d.hi, glass);
    return;
  }
  if (style == 1 || style == 3) plot_solid_0_10_vert(0, -23, readout, d.digits, 0, 1, glass);
  const float px = ea_fin(cus_dat_1[type]), py = ea_fin(cus_dat_2[type]);
  plot_ins_overlay(px, py, angle, 0, 1, glass, 1, 1);
  if (type == 366 || type == 367) {
    plot_ins_overlay(0, 0, angle, 0, 1, glass, 1, 1);
    ea_rotor_needles(d, type, e, glass);
  }
}

void update_eng_asi(int e, int second) {
  const int type = ins_type;
  const bool ours = (type >= 499 && type <= 514) || ea_is_vsi(type);
  PANEL_test_note("update_eng_asi", e, second);
  if (!ours) {
    ea_engine_gauge(type, e, second);
    return;
  }
  const float u = ASI_unit_factor();
  const float speed = ea_fin(flt[0].ind_v_kts[ea_emer()]) * u;
  // 1. Tapes draw nothing else.
  if (type == 512) {
    plot_solid_tape_vert(0.0f, 0.0f, speed, 0, 1);
    return;
  }
  if (type == 514) {
    plot_solid_tape_vert(0.0f, 0.0f, ea_fin(flt[0].Mach), 0, 1);
    return;
  }
  // 2, 3. Flags and power: the glass element is dark without avionics.
  const int glass = type == 238 ? 1 : 0;
  const int lit   = glass;
  if (glass && !ins_avio) return;
  const float px = ea_fin(cus_dat_1[type]), py = ea_fin(cus_dat_2[type]);
  // Preset dials: their printed scale, the needle and the barber pole.
  if (type >= 505 && type <= 511) {
    const float dy = GAUGE_drum_y(type);
    if (!std::isnan(dy)) plot_solid_0_10_vert(0.0f, dy, speed, 3, 0, 1, 0);
    if (veh[0].Mmo > 0.0f) plot_ins_overlay(px, py, asi_to_ang(ASI_barber_speed()), 1, 3, glass, 1, 1);
    plot_ins_overlay(px, py, asi_to_ang(speed), 0, 3, glass, 1, 1);
    return;
  }
  // 4, 5. The description with the aircraft's calibration; 6. the scale.
  GAUGE_desc d;
  GAUGE_asi_desc(type, &d);
  ea_generated_scale(type, d, true, 0, lit);
  // 7. The indicator.
  const auto ang = [&](float v) { return val_to_ang(d.slot, d.lo, d.lo_ang, d.hi, d.hi_ang, 0, ea_fin(v)); };
  if (ea_is_vsi(type)) {
    if (type == 238) plot_ins_overlay(0.0f, 0.0f, 0.0f, 0, 1, glass, 0, 2);
    plot_ins_overlay(px, py, ang(d.value), 0, 3, glass, 1, 1);
    plot_ins_overlay(px, py, ang(nav.vvi_hold_fpm), 2, 3, glass, 1, 1);
    plot_ins_overlay(px, py, -90.0f, 1, 3, glass, 1, 1);
    return;
  }
  const float dy = GAUGE_drum_y(type);
  if (!std::isnan(dy)) plot_solid_0_10_vert(0.0f, dy, speed, 3, 0, 1, 0);
  if (veh[0].Mmo > 0.0f) {
    const float barber = type == 513 ? veh[0].Mmo : ASI_barber_speed();
    plot_ins_overlay(px, py, ang(barber), 1, 3, glass, 1, 1);
  }
  plot_ins_overlay(px, py, ang(d.value), 0, 3, glass, 1, 1);
}
