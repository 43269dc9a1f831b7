// p_eng_gauges.cpp -- the digital engine read-outs, the small square needle
// gauges of the engine row, the fuel gauges, the digital oil read-outs and
// the propeller-sync disc; and the digit read-out rule every digital gauge
// of the panel follows.
// Runs: main thread, inside the panel pass, once per slot of these types.
// Reads: the instrument context, veh[0] (limits, calibrations, tanks,
// weapons), flt[0] (engines, fuel, hydraulics), stg (battery, amps/volts
// time-outs), mnw.totl_time, con. Writes: the statics below, the OpenGL
// state.
//
// [SECTION] Digit read-outs
// [SECTION] Engine records
// [SECTION] Digital engine read-outs
// [SECTION] Square gauges
// [SECTION] Fuel gauges
// [SECTION] Oil read-outs and sync disc

#include "panel/p_eng_gauges.h"

#include <cmath>

#include "aircraft/FUNCT.h"
#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"
#include "sim/systems.h"

int   crt_fuel_en  = 18;  // needle-scale slot of the tank last chosen
float crt_fuel_rat = 0;   // its fill ratio
static float s_sync_ang = 0;  // degrees, the sync disc

void ENG_test_reset() {
  crt_fuel_en = 18, crt_fuel_rat = 0;
  s_sync_ang = 0;
}
float SYNC_angle() { return s_sync_ang; }

static float eg_fin(float v) { return std::isfinite(v) ? v : 0.0f; }

// [SECTION] Digit read-outs

int NUM_readout_cells(double v, int n, int k, NUM_cell out[NUM_MAX_CELLS]) {
  n = intlim(n, 0, NUM_MAX_DIGITS);
  k = intlim(k, 0, NUM_MAX_DIGITS);
  if (!std::isfinite(v)) v = 0.0;
  // N = |v| 10^k rounded; the digits are taken from N by fmod in double,
  // never through an integer that a large value would overflow.
  const double N = std::round(std::fabs(v) * std::pow(10.0, k));
  int          c = 0;
  if (v < 0.0 && N > 0.0) out[c++] = {NUM_dash, 0, -1};
  int place = 0;
  for (int p = n - 1; p >= 0; --p) {
    const double pw = std::pow(10.0, p);
    const int    d  = (int)std::fmod(std::floor(N / pw), 10.0);
    const bool   lead = d == 0 && N < pw * 10.0;
    out[c++] = {lead ? NUM_lead_zero : d, p, place++};
    if (k > 0 && p == k) out[c++] = {NUM_period, 0, place++};
  }
  return c;
}

float NUM_cell_w(int layer) {
  if (layer < 0 || layer > 3) return 0.0f;
  return tex_dx_vis[layer] / NUM_DIM * ins_size;
}

void NUM_readout(float x, float y, double v, int n, int k) {
  NUM_cell  cells[NUM_MAX_CELLS];
  const int count = NUM_readout_cells(v, n, k, cells);
  const int rows  = intlim(n, 1, NUM_MAX_DIGITS);
  const float cw  = NUM_cell_w(3);
  const float X = std::round(x * ins_size + mnw.win_x), Y = std::round(y * ins_size + mnw.win_y);
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(3), 0, 0);
  OGL_setcolorINDEX(43, 1.0f);
  glBegin(GL_QUADS);
  for (int i = 0; i < count; ++i) {
    // A band outside the strip (a period or dash of a one-band strip) is band 0.
    const int band = cells[i].band < rows ? cells[i].band : 0;
    NUM_plot_dig_INLOOP(std::round(X + cells[i].place * cw), Y, cells[i].cell, band, 3, (float)rows);
  }
  glEnd();
}

// [SECTION] Engine records

// Engine e's records; before a load there are none and a zero record stands in.
static const flt_engn_struct& eg_fe(int e) {
  static const flt_engn_struct none{};
  return e >= 0 && e < (int)flt[0].engn.size() ? flt[0].engn[e] : none;
}
static bool eg_failed(int id) { return FAIL_is_failed(flt[0], id); }

// [SECTION] Digital engine read-outs

int NUMENG_column(int type) {
  if (type == 365) return 9;
  if (type >= 273 && type <= 360) return (type - 273) % 11;
  return -1;
}

NUMENG_read NUMENG_value(int column, int e) {
  const flt_engn_struct& f = eg_fe(e);
  const veh_struct&      a = veh[0];
  struct row {
    int digits, decimals, slot, fail;
  };
  static const row rows[11] = {
      {4, 0, 4, 496}, {4, 0, 4, 488}, {3, 0, 5, 504},  {3, 0, 6, 512},  {4, 2, 7, 536}, {3, 2, 8, 536},
      {3, 0, 9, 520}, {4, 0, 10, 528}, {4, 0, 11, 544}, {4, 0, 12, -1}, {4, 0, 13, -1},
  };
  static_assert(sizeof(rows) / sizeof(rows[0]) == 11, "one row per engine quantity");
  NUMENG_read r{0, 0, 0};
  if (column < 0 || column > 10) return r;
  float v = 0;
  switch (column) {
    case 0: v = f.tacrad_PROP * con.rsctorpm; break;
    case 1: v = f.tacrad_ENGN * con.rsctorpm; break;
    case 2: v = f.N1; break;
    case 3: v = f.N2; break;
    case 4: v = f.MPR; break;
    case 5: v = f.EPR; break;
    case 6: v = f.TRQ_nm / a.trq_max_eng * 100.0f; break;  // no redline torque: not finite, shown as 0
    case 7: v = f.FF_kgs * con.kgstolbs * 3600.0f; break;
    case 8: v = f.ITT; break;
    case 9: v = f.EGT; break;
    default: v = f.CHT; break;
  }
  const row& w = rows[column];
  if (w.fail >= 0 && eg_failed(w.fail + e)) v = 0;
  r.digits = w.digits, r.decimals = w.decimals;
  if (a.cus_dig_use[w.slot]) {
    v          = a.cus_dig_offset[w.slot] + v * a.cus_dig_scale[w.slot];
    r.digits   = intlim(a.cus_dig_dig[w.slot], 0, NUM_MAX_DIGITS);
    r.decimals = intlim(a.cus_dig_dec[w.slot], 0, NUM_MAX_DIGITS);
  }
  r.value = v;
  return r;
}

static void eg_bad_type(const char* what, int line) {
  const bool known = ins_type >= 0 && ins_type < INS_TYPE_COUNT;
  __MACIBM_alert(0, what, known ? ins_path[ins_type] : "", veh[0].name, "", ALERT_FATAL, "p_update", line);
}

void update_num_eng(int e) {
  PANEL_test_note("update_num_eng", e);
  const int column = NUMENG_column(ins_type);
  if (column < 0) {
    eg_bad_type("Bad update_num_eng type!", 875);
    return;
  }
  if (!ins_avio) return;
  const NUMENG_read r  = NUMENG_value(column, e);
  const float       cw = NUM_cell_w(3) / (ins_size > 0.0f ? ins_size : 1.0f);
  const float       w  = r.digits * cw + (r.decimals > 0 ? cw : 0.0f);
  NUM_readout(-w / 2.0f, 0.0f, r.value, r.digits, r.decimals);
}

// [SECTION] Square gauges

namespace {
struct sqr_scale {
  float lo, hi, value;
  int   slot;  // needle-scale slot, -1 none
  bool  known;
};
}  // namespace

static sqr_scale sqr_of(int type, int e) {
  const veh_struct&      a = veh[0];
  const flt_engn_struct& f = eg_fe(e);
  const flt_struct&      F = flt[0];
  const int              k = e >= 0 && e < 2 ? e : -1;  // a hydraulic system; the third has no record
  switch (type) {
    case 368: return {0, a.max_EGT, f.EGT, 12, true};
    case 369: return {0, a.max_CHT, f.CHT, 13, true};
    case 370: return {0, 1, f.OILQ, -1, true};
    case 371: return {0, a.max_OILP, f.OILP, 14, true};
    case 372: return {0, a.max_OILT, f.OILT, 15, true};
    case 373: {
      const bool volts = e >= 0 && e < 8 && stg.amvo_timeout[e] > mnw.totl_time;
      return {-1, 1, volts ? f.bat_volt : f.bat_amp, 24, true};
    }
    case 374: return {0, 2, stg.battery ? std::fmax(f.bat_volt, gen_avail(e)) : 0.0f, 25, true};
    case 375: return {0, 1, f.gen_amp, 24, true};
    case 631: return {0, 1, k >= 0 ? F.hyd_quan[k] : 0.0f, 16, true};
    case 632: return {0, 1, k >= 0 ? F.hyd_press[k] : 0.0f, 17, true};
    case 645: return {0, 1, F.xmsn_press, -1, true};
    case 646: return {0, 1, F.xmsn_temp, -1, true};
    case 408:
    case 681: return {0, 1, crt_fuel_rat, crt_fuel_en, true};
    case 413: return {-40, 80, con.lcl_T_cel, -1, true};
    case 414: return {-40, 80, con.lcl_T_cel * 1.8f + 32.0f, -1, true};
    default: return {0, 0, 0, -1, false};
  }
}

// Linear from (lo, a0) to (hi, a1), held between the angles; the middle for
// equal values; a value that is not finite reads the low end.
static float sq_linear(float lo, float a0, float hi, float a1, float v) {
  if (hi == lo) return 0.5f * (a0 + a1);
  if (!std::isfinite(v)) v = lo;
  const float a = a0 + (a1 - a0) * (v - lo) / (hi - lo);
  if (!std::isfinite(a)) return 0.5f * (a0 + a1);
  return std::fmin(std::fmax(a, std::fmin(a0, a1)), std::fmax(a0, a1));
}

float SQR_angle(int type, int e) {
  const veh_struct& a = veh[0];
  sqr_scale         s = sqr_of(type, e);
  float             lo = s.lo, hi = s.hi, a0 = -27.0f, a1 = 27.0f;
  // Without power the needle rests at the table's low value.
  if (!ins_esys) s.value = s.lo;
  if (s.slot >= 0 && s.slot < VEH_CUS && a.cus_rnd_use[s.slot]) {
    lo = a.cus_rnd_lo_val[s.slot], hi = a.cus_rnd_hi_val[s.slot];
    a0 = a.cus_rnd_lo_ang[s.slot], a1 = a.cus_rnd_hi_ang[s.slot];
    if (a.cus_rnd_mirror[s.slot] && e % 2 != 0) a0 = 360.0f - a0, a1 = 360.0f - a1;
  }
  return sq_linear(lo, a0, hi, a1, s.value);
}

// The window of layer 2's visible image about the slot centre.
static void sq_clip_to_layer2() {
  const float s = ins_size;
  clip_to(-tex_dx_vis[2] * s / 2.0f, -tex_dy_vis[2] * s / 2.0f, tex_dx_vis[2] * s, tex_dy_vis[2] * s);
}

void update_sqr_eng(int e) {
  PANEL_test_note("update_sqr_eng", e);
  if (!sqr_of(ins_type, e).known) {
    eg_bad_type("Bad update_sqr_eng type!", 912);
    return;
  }
  const float angle = SQR_angle(ins_type, e);
  const float px = eg_fin(cus_dat_1[ins_type]), py = eg_fin(cus_dat_2[ins_type]);
  sq_clip_to_layer2();
  plot_ins_overlay(px, py, angle, 0, 1, 0, 1, 1);
  OGL_scissors_end();
  plot_ins_overlay(0, 0, 0, 0, 1, 0, 0, 2);
}

// [SECTION] Fuel gauges

namespace {
struct tank_read {
  float contents, capacity;  // kg
};
}  // namespace

// The external tanks the aircraft carries, in attachment order: weapon type
// 23. 'want' picks the one asked for; *found counts them all.
static bool fu_external(int want, tank_read* out, int* found) {
  const veh_struct& a = veh[0];
  *found              = 0;
  bool got            = false;
  const int n         = (int)std::fmin(a.watt.size(), a.wpn.size());
  for (int w = 0; w < n && w < 24; ++w) {
    const wpn_struct& p = a.wpn[w];
    if (a.watt[w].watt_name[0] == 0 || p.type != 23) continue;
    if (*found == want) {
      // Released and flying free: the tank is gone.
      const bool carried = !p.free_flyer || p.action_mode == 0;
      *out = {carried ? p.fuel_warhead_mass_now : 0.0f, p.fuel_warhead_mass_max};
      got  = true;
    }
    ++*found;
  }
  return got;
}

void update_fuel(int* counter) {
  PANEL_test_note("update_fuel", *counter);
  const veh_struct& a    = veh[0];
  const flt_struct& F    = flt[0];
  const int         type = ins_type;
  const int         n    = SYS_tank_count();
  tank_read         t{0, 0.001f};
  if (type >= 681 && type <= 683) {
    float sum = 0;
    for (int i = 0; i < n; ++i) sum += F.m_fuel[i];
    t = {sum, a.m_fuel_tot + 0.001f};
  } else {
    const int k        = *counter;
    bool      external = false;
    if (k >= 0 && k < n) {
      t = {F.m_fuel[k], a.m_fuel_tot * a.tank_rat[k] + 0.001f};
    } else {
      int       found = 0;
      tank_read x{0, 0.001f};
      const bool got = fu_external(k - n, &x, &found);
      if (found == 0) {
        // No external tank at all: tank 0 again.
        *counter = 0;
        t        = {n > 0 ? F.m_fuel[0] : 0.0f, a.m_fuel_tot * a.tank_rat[0] + 0.001f};
      } else if (got) {
        t = x;
      }
      external = found > 0;
    }
    if (*counter >= 0 && *counter <= 2) crt_fuel_en = 18 + *counter;
    if (external) crt_fuel_en = 21;
    *counter += type == 410 ? 2 : 1;
  }
  crt_fuel_rat = t.capacity != 0.0f ? t.contents / t.capacity : 0.0f;
  if (!std::isfinite(crt_fuel_rat)) crt_fuel_rat = 0;
  if (type == 408 || type == 681) update_sqr_eng(0);
  if ((type == 411 || type == 683) && ins_esys) NUM_readout(-20, 3, t.contents * con.kgstolbs, 6, 0);
  if (type == 409 || type == 682) {
    float lo = 0, hi = 1, a0 = -135, a1 = 135;
    if (crt_fuel_en >= 0 && crt_fuel_en < VEH_CUS && a.cus_rnd_use[crt_fuel_en])
      lo = a.cus_rnd_lo_val[crt_fuel_en], hi = a.cus_rnd_hi_val[crt_fuel_en], a0 = a.cus_rnd_lo_ang[crt_fuel_en],
      a1 = a.cus_rnd_hi_ang[crt_fuel_en];
    plot_ins_overlay(0, 0, sq_linear(lo, a0, hi, a1, crt_fuel_rat * (ins_esys ? 1.0f : 0.0f)), 0, 1, 0, 1, 1);
  }
  if (type == 410) {
    const float px = eg_fin(cus_dat_1[410]), py = eg_fin(cus_dat_2[410]);
    float       ang[2];
    for (int i = 0; i < 2; ++i) {
      const float cap = a.m_fuel_tot * a.tank_rat[i];
      const float r   = cap != 0.0f ? F.m_fuel[i] * (ins_esys ? 1.0f : 0.0f) / cap : NAN;
      // Tank 1 from 135 (empty) to 45 (full), tank 2 from -135 to -45.
      const float base = i == 0 ? 135.0f : -135.0f, full = i == 0 ? 45.0f : -45.0f;
      ang[i] = std::isfinite(r) ? sq_linear(0, base, 1, full, r) : (i == 0 ? 90.0f : -90.0f);
    }
    sq_clip_to_layer2();
    plot_ins_overlay(px, py, ang[0], 0, 2, 0, 1, 1);
    plot_ins_overlay(-px, py, ang[1], 1, 2, 0, 1, 1);
    OGL_scissors_end();
    plot_ins_overlay(0, 0, 0, 0, 1, 0, 0, 2);
  }
}

// [SECTION] Oil read-outs and sync disc

void update_dig_oil(int e) {
  PANEL_test_note("update_dig_oil", e);
  if (!ins_esys) return;
  const flt_engn_struct& f = eg_fe(e);
  NUM_readout(-20, 3, ins_type == 684 ? f.OILP : f.OILT, 6, 0);
}

void update_engine_sync() {
  PANEL_test_note("update_engine_sync");
  // Propeller speeds taken directly as degrees a frame: equal speeds hold
  // the disc still.
  const float a = s_sync_ang + eg_fe(1).tacrad_PROP - eg_fe(0).tacrad_PROP;
  s_sync_ang    = std::isfinite(a) ? fltwrap(a, 0.0f, 360.0f) : 0.0f;
  plot_ins_overlay(0, 0, s_sync_ang, 0, 1, 0, 1, 1);
}
