// OLD_efis_elements.cpp -- the older panel generation's EFIS elements (235 to 264): the gate
// of the whole range, the primary elements handed to the flight instruments, and the read-outs
// drawn here: speeds and wind, ground speed, Mach, the OBS courses, DME distances, the DME to
// the waypoint with its arrival time, decision height, flaps and gear lamps.
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
// Reads: flt[0], veh[0].gear, nav, wind, env.mag_var, con.msctokts, mnw.zulu_time, the
// instrument context.  Writes: nothing but the drawing (and what the delegates write).
#include <cmath>
#include <cstring>

#include "OLD_efis_map.h"
#include "OLD_flight.h"
#include "OLD_prims.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "flightmodel/wind.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int   EL_FAIL_EFIS_1 = 14;  // blanks the whole range
constexpr int   EL_FAIL_EFIS_2 = 15;  // blanks ground speed and flaps
constexpr int   EL_FONT        = 110;
constexpr float EL_NO_WRAP     = 9999.0f;
constexpr int   el_COL_WHITE = 44, el_COL_NAV = 45, el_COL_BAR = 50, el_COL_ADF = 54;
constexpr int   EL_GPS         = 4;        // the GPS receiver's index
constexpr float EL_TTG_MAX_H   = 999.0f;   // time to go el_held below this many hours
constexpr float EL_DAY_S       = 86400.0f;
constexpr float EL_CALM_PER_MSC = 100.0f;  // a wind below 0.01 m/s fades its direction to 0

int   el_side() { return ins_copi01 ? 1 : 0; }
float el_fin0(float x) { return std::isfinite(x) ? x : 0.0f; }
float el_held(float x, float lo, float hi) { return x > lo ? (x < hi ? x : hi) : lo; }

void el_num(int colour, float x, float y, float v, int digits, int decimals) {
  OLD_OGL_number(colour, x, y, v, digits, decimals, 0, EL_FONT);
}
void el_text(int colour, float x, float y, const char* s) { OLD_OGL_string(colour, x, y, s, EL_NO_WRAP, EL_FONT); }

// A station identifier field, terminated within its size whatever a plug-in left in it.
struct el_id_text {
  char s[NAV_ID_CHARS];
  explicit el_id_text(const char* field) {
    const size_t n = strnlen(field, NAV_ID_CHARS - 1);
    std::memcpy(s, field, n);
    s[n] = 0;
  }
};

// 250: ground speed and true airspeed, the wind's direction (magnetic) and speed, its arrow;
// a calm fades the direction to 0.
void el_speeds_and_wind() {
  const float f = el_held(el_fin0(wind.final_spd_msc * EL_CALM_PER_MSC), 0.0f, 1.0f);
  const float d = wind.final_dir_true * f;
  el_num(el_COL_WHITE, -19, 9, flt[0].V_msc * con.msctokts, 3, 0);
  el_num(el_COL_WHITE, 13, 9, flt[0].AV_msc * con.msctokts, 3, 0);
  el_num(el_COL_WHITE, -28, 0, OLD_wrap360(d + env.mag_var), 3, 0);
  el_num(el_COL_WHITE, 0, 0, wind.final_spd_msc * con.msctokts, 2, 0);
  OLD_plot_INS_needle(-19, -12, OLD_wrap360(d - flt[0].psi + 180.0f), 46);
}

// 256, 257: the NAV (selector 2) or ADF (selector 0) receiver of pointer 1 or 2, its tag, its
// identifier and DME distance, or "---" without DME.
void el_dme_to_source(int which) {
  const int sel = which == 1 ? nav.EFIS_1_sel[el_side()] : nav.EFIS_2_sel[el_side()];
  int       n, colour;
  if (sel == 2) {
    OLD_plot_INS_handle(0, 6, 1);
    n = which - 1, colour = el_COL_NAV;
  } else if (sel == 0) {
    OLD_plot_INS_handle(0, 6, 0);
    n = which + 1, colour = el_COL_ADF;
  } else {
    return;
  }
  if (!nav.has_dme[n]) {
    el_text(colour, -12, -5, "---");
    return;
  }
  el_text(colour, -12, -5, el_id_text(nav.nav_id[n]).s);
  el_num(colour, -12, -15, nav.dme_dist_nm[n], 4, 1);
}

// 258: the waypoint, its arrival time (zulu) and distance. At rest the time to go is el_held at
// 999 h; with no distance and no speed (0 / 0) it is 0.
void el_dme_to_waypoint() {
  const float dist = el_fin0(nav.dme_dist_nm[EL_GPS]);
  const float gs   = flt[0].V_msc * con.msctokts;
  const float ttg  = el_held(dist / gs, 0.0f, EL_TTG_MAX_H);  // NaN (0 / 0) is held to 0
  const float t    = el_fin0(fltwrap(el_fin0(mnw.zulu_time + 3600.0f * ttg), 0.0f, EL_DAY_S));
  const float h    = std::trunc(t / 3600.0f);
  const float m    = std::trunc(t - 3600.0f * h) / 60.0f;
  el_text(el_COL_WHITE, 0, 6, el_id_text(nav.nav_id[EL_GPS]).s);
  el_text(el_COL_WHITE, 0, -3, "  :  z");
  el_text(el_COL_WHITE, 0, -12, "\t  nm");
  el_num(el_COL_WHITE, 0, -3, h, 2, 0);
  el_num(el_COL_WHITE, 18, -3, m, 2, 0);
  el_num(el_COL_WHITE, 0, -12, dist, 5, 1);
}

// 264: the gear-up lamp when the first three gear records are all up, the gear-down lamp when
// all are down, none in transit.
void el_gear_lamps() {
  const auto& g = veh[0].gear;
  if (g.size() < 3) return;
  const float a = g[0].dep_rat, b = g[1].dep_rat, c = g[2].dep_rat;
  if (a < 0.01f && b < 0.01f && c < 0.01f) OLD_plot_INS_handle(0, 0, 0);
  else if (a > 0.99f && b > 0.99f && c > 0.99f) OLD_plot_INS_handle(0, 0, 1);
}

}  // namespace

void OLD_update_EFIS_element() {
  if (!ins_avio || FAIL_is_failed(flt[0], EL_FAIL_EFIS_1)) return;
  const bool efis2_failed = FAIL_is_failed(flt[0], EL_FAIL_EFIS_2);
  switch (ins_type) {
    // The primary elements: the flight instruments draw them by ins_type.
    case 235: OLD_update_airspeed(); return;
    case 236:
    case 237: OLD_update_arthoriz(); return;
    case 239:
    case 240: OLD_update_VVI(); return;
    case 243: OLD_update_altitude(); return;
    case 244:
    case 245:
    case 246: OLD_update_DG_HSI(); return;
    case 259:
    case 260: OLD_update_loc_gls(flt[0].ind_psi_mag[2 + (ins_emer01 ? 1 : 0)]); return;
    // The read-outs.
    case 250: el_speeds_and_wind(); return;
    case 251:
      if (!efis2_failed)
        el_num(el_COL_WHITE, -9, -4, std::sqrt(flt[0].vx * flt[0].vx + flt[0].vz * flt[0].vz) * con.msctokts, 3, 0);
      return;
    case 252: el_num(el_COL_WHITE, -6, -4, flt[0].Mach, 5, 3); return;
    case 254:
    case 255: el_num(el_COL_WHITE, 4, -4, OLD_wrap360(nav.OBS_mag[ins_type - 254][el_side()]), 4, 0); return;
    case 256:
    case 257: el_dme_to_source(ins_type - 255); return;
    case 258: el_dme_to_waypoint(); return;
    case 262: el_num(el_COL_WHITE, -4, -4, nav.radalt_bug_ft, 4, 0); return;
    case 263:
      if (!efis2_failed) {
        const float r = flt[0].fla1_rat;
        OGL_fillrect(el_COL_BAR, 1.0f, -5, 14 - 35 * r, 9, 35 * r);
      }
      return;
    case 264: el_gear_lamps(); return;
    // 238, 241, 242, 247 to 249, 253 and 261 have no drawing of their own.
    default: return;
  }
}
