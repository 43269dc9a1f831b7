// OLD_engine_readouts.cpp -- the legacy panel's small engine read-outs
// (digital elements, square supplement gauges), its fuel gauges and its
// thermometers.
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
// Reads: flt[0] (engines, fuel), veh[0] (scale ends, calibrations, tanks,
// drop tanks), stg.amvo_timeout, con, mnw (mouse, time), ins_type,
// ins_size, ins_esys. Writes: crt_fuel_en, crt_fuel_rat, the thermometer's
// unit, mnw.cursor_type.
#include <climits>
#include <cmath>

#include "OLD_controls.h"
#include "OLD_hitbox.h"
#include "OLD_drawers.h"
#include "OLD_prims.h"
#include "core/hl_types.h"
#include "panel/p_eng_gauges.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int OLD_READOUT_ENGINES = 8;   // the per-engine arrays a read-out indexes
constexpr int OLD_INTERNAL_TANKS  = 3;   // flt.m_fuel and veh.tank_rat
constexpr int OLD_DROP_TANK_SLOTS = 24;  // weapon slots that hang from the attachments
constexpr int OLD_DROP_TANK_TYPE  = 23;  // a weapon of this type is a drop tank

int rdo_metric_units = 0;

bool rdo_engine_ok(int e) {
  return e >= 0 && e < OLD_READOUT_ENGINES && e < (int)flt[0].engn.size();
}

// The square gauge's needle in its window: the needle's lower end pivots 40
// below the centre, so only its upper part crosses the window.
void rdo_window_needle(float angle) {
  const float s = ins_size;
  OGL_scissors(-33.0f * s, -15.0f * s, 66.0f * s, 30.0f * s);
  OLD_plot_INS_needle(0.0f, -40.0f, angle, 55);
  OGL_scissors_end();
}

void rdo_digital(int type, int e) {
  const flt_engn_struct& E = flt[0].engn[(size_t)e];
  const char* label        = "";
  double      v            = 0.0;
  int         digits = 4, decimals = 0;
  switch (type) {
    case 273: label = "RPM:", v = (double)con.rsctorpm * E.tacrad_PROP; break;
    case 274: label = "RPM:", v = (double)con.rsctorpm * E.tacrad_ENGN; break;
    case 275: label = " N1:", v = E.N1, digits = 3; break;
    case 277: label = "MPR:", v = E.MPR, decimals = 2; break;
    case 278: label = "EPR:", v = E.EPR, digits = 3, decimals = 2; break;
    case 279:
      // An aircraft without a torque limit shows 0 rather than a division by it.
      label  = "TRQ:", digits = 3;
      v      = veh[0].trq_max_eng == 0.0f ? 0.0 : (double)(E.TRQ_nm / veh[0].trq_max_eng) * 100.0;
      break;
    case 280: label = " FF:", v = (double)con.kgstolbs * E.FF_kgs * 3600.0; break;
    case 281: label = "ITT:", v = E.ITT; break;
    default: return;
  }
  OLD_OGL_string(45, -24.0f, -4.0f, label, 9999.0f, 110);
  OLD_OGL_number(45, 0.0f, -4.0f, (float)v, digits, decimals, 0, 110);
}

// [SECTION] Fuel

struct rdo_tank {
  float mass, capacity;  // kg
  int   slot;            // calibration slot: 18 to 20 internal, 21 a drop tank
};

rdo_tank rdo_internal_tank(int n) {
  const veh_struct& V = veh[0];
  return {flt[0].m_fuel[n], V.m_fuel_tot * V.tank_rat[n], 18 + n};
}

// Tank 'n' of the counter's order: internal tanks first, then the drop
// tanks by weapon slot. Without any drop tank *n becomes 0.
rdo_tank rdo_tank_of(int* n) {
  int tanks = veh[0].num_tanks;
  tanks     = tanks < 0 ? 0 : (tanks > OLD_INTERNAL_TANKS ? OLD_INTERNAL_TANKS : tanks);
  if (*n >= 0 && *n < tanks) return rdo_internal_tank(*n);
  // A counter below 0 is no drop tank either: it names none of them.
  const long long k = *n < 0 ? -1 : (long long)*n - tanks;
  const auto&     w = veh[0].wpn;
  int             found = 0;
  rdo_tank        t{0.0f, 1.0f, 21};
  bool            got = false;
  for (int i = 0; i < OLD_DROP_TANK_SLOTS && i < (int)w.size(); ++i) {
    const wpn_struct& p = w[(size_t)i];
    if (p.type != OLD_DROP_TANK_TYPE) continue;
    if (found == k) {
      const bool attached = p.type != 0 && !(p.free_flyer && p.action_mode);
      t                   = {attached ? p.fuel_warhead_mass_now : 0.0f, p.fuel_warhead_mass_max, 21};
      got                 = true;
    }
    ++found;
  }
  if (found == 0) {
    *n = 0;
    return rdo_internal_tank(0);
  }
  if (!got) t = {0.0f, 1.0f, 21};  // a drop tank the aircraft does not carry: empty
  return t;
}

// Mass over capacity; a tank without capacity reads empty.
float rdo_ratio(float mass, float capacity) {
  if (capacity == 0.0f) return 0.0f;
  return mass / capacity;
}

void rdo_twin_needles() {
  const float s = ins_size;
  OGL_scissors(-20.0f * s, -40.0f * s, 42.0f * s, 80.0f * s);
  const rdo_tank L = rdo_internal_tank(0), R = rdo_internal_tank(1);
  float          a = L.capacity == 0.0f ? 90.0f : (float)(135.0 - 90.0 * L.mass / L.capacity);
  a                = !(a >= 45.0f) ? 45.0f : (a > 135.0f ? 135.0f : a);
  OLD_plot_INS_needle(-34.0f, 0.0f, a, 36);
  float b = R.capacity == 0.0f ? -90.0f : (float)(-135.0 + 90.0 * R.mass / R.capacity);
  b       = !(b >= -135.0f) ? -135.0f : (b > -45.0f ? -45.0f : b);
  OLD_plot_INS_needle(34.0f, 0.0f, b, 36);
  OGL_scissors_end();
}

}  // namespace

int& OLD_thermo_metric_units() { return rdo_metric_units; }

void OLD_update_mini_eng(int e) {
  const int type = ins_type;
  if (type >= 273 && type <= 281) {
    if (rdo_engine_ok(e)) rdo_digital(type, e);
    return;
  }
  if (type == 413 || type == 414) {
    const double T = type == 413 ? (double)con.lcl_T_cel : con.lcl_T_cel * 1.8 + 32.0;
    float        a = (float)(-30.0 + 0.5 * (T + 40.0));
    a              = !(a >= -30.0f) ? -30.0f : (a > 30.0f ? 30.0f : a);
    rdo_window_needle(a);
    return;
  }

  // The square gauges and the linear fuel gauge.
  const bool fuel = type == 408;
  if (!fuel && !rdo_engine_ok(e)) return;
  const flt_engn_struct* E = fuel ? nullptr : &flt[0].engn[(size_t)e];
  float v = 0.0f, lo = 0.0f, hi = 1.0f;
  int   slot = -1;  // -1: the default window only
  switch (type) {
    case 368: v = E->EGT, slot = 12, hi = veh[0].max_EGT; break;
    case 370: v = E->OILQ; break;  // no calibration of its own: the default window
    case 371: v = E->OILP, slot = 14, hi = veh[0].max_OILP; break;
    case 372: v = E->OILT, slot = 15, hi = veh[0].max_OILT; break;
    case 373:
      v = stg.amvo_timeout[e] > mnw.totl_time ? E->bat_volt : E->bat_amp;
      slot = 24, lo = -1.0f;
      break;
    case 374: v = E->bat_volt, slot = 25; break;
    case 408: v = crt_fuel_rat, slot = crt_fuel_en; break;
    default: return;
  }
  if (!ins_esys) v = lo;

  const veh_struct& V = veh[0];
  if (slot >= 0 && slot < VEH_CUS && V.cus_rnd_use[slot]) {
    float a0 = V.cus_rnd_lo_ang[slot], a1 = V.cus_rnd_hi_ang[slot];
    if (V.cus_rnd_mirror[slot] && !fuel && (e & 1)) a0 = 360.0f - a0, a1 = 360.0f - a1;
    OLD_plot_INS_needle(0.0f, 0.0f, OLD_map_clamped(v, V.cus_rnd_lo_val[slot], V.cus_rnd_hi_val[slot], a0, a1), 55);
    return;
  }
  rdo_window_needle(lo == hi ? 0.0f : OLD_map_clamped(v, lo, hi, -30.0f, 30.0f));
}

void OLD_update_fuel(int* counter) {
  int            n = *counter;
  const rdo_tank t = rdo_tank_of(&n);
  crt_fuel_en      = t.slot;
  crt_fuel_rat     = rdo_ratio(t.mass, t.capacity);
  const veh_struct& V = veh[0];
  switch (ins_type) {
    case 408: OLD_update_mini_eng(0); break;
    case 411:
      if (ins_esys) OLD_OGL_number(44, -19.0f, 0.0f, (float)((double)t.mass * con.kgstolbs), 6, 0, 0, 112);
      break;
    case 409: {
      const int k = crt_fuel_en;
      const float a = V.cus_rnd_use[k] ? OLD_map_clamped(crt_fuel_rat, V.cus_rnd_lo_val[k], V.cus_rnd_hi_val[k],
                                                         V.cus_rnd_lo_ang[k], V.cus_rnd_hi_ang[k])
                                       : OLD_map_clamped(crt_fuel_rat, 0.0f, 1.0f, -135.0f, 135.0f);
      OLD_plot_INS_needle(0.0f, 0.0f, a, 51);
      break;
    }
    case 410: rdo_twin_needles(); break;
    default: break;
  }
  // The counter moves on from the tank shown (tank 0 again when the
  // aircraft has no drop tank); the twin gauge shows two.
  const int step = ins_type == 410 ? 2 : 1;
  *counter       = n > INT_MAX - step ? INT_MAX : n + step;
}

void OLD_update_thermo() {
  const int type = ins_type;
  if (type == 413 || type == 414) {
    OLD_update_mini_eng(0);
    return;
  }
  if (type != 412 || !ins_esys) return;
  if (OLD_in_ins_box(17.0f, -8.0f, 33.0f, 8.0f)) {
    mnw.cursor_type = OLD_CURSOR_PUSH;
    if (mnw.mouse_clicked) rdo_metric_units = rdo_metric_units ? 0 : 1;
  }
  const double T = rdo_metric_units ? (double)con.lcl_T_cel : con.lcl_T_cel * 1.8 + 32.0;
  OLD_OGL_number(0, -10.0f, -3.0f, (float)T, 3, 0, 1, 115);
  OLD_OGL_string(0, 10.0f, -3.0f, rdo_metric_units ? "C" : "F", 9999.0f, 115);
}
