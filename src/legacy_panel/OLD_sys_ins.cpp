// OLD_sys_ins.cpp -- legacy drawers of the angle-of-attack dial, tape and approach cue, the
// manoeuvring-thruster buttons, the pressurisation selectors and cabin gauges, and the
// knots/Mach button of the autopilot speed target.
// Runs: main thread, inside the legacy panel pass, with the instrument context set and the
// origin at the slot centre.
// Reads: flt[0], veh[0], con, env, mnw, msc.  Writes: stg's cabin settings, nav's speed target
// and unit, flt[p]'s thruster command, mnw.cursor_type.

#include <algorithm>
#include <cmath>

#include "OLD_hitbox.h"
#include "OLD_drawers.h"
#include "OLD_p_update.h"
#include "OLD_prims.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/2_math_frame.h"

namespace {

// Pressure of the standard sea-level atmosphere, pascals (ISO 2533); the cabin pressure is
// taken proportional to the density.
constexpr float OLD_SL_PRESSURE_PA = 101325.0f;

// The selector rule of the pressurisation knobs: in the box, a click steps by 'step', a hold
// past the repeat delay turns at 'rate' per second; the half of the box across its diagonal from
// upper left to lower right gives the sign (cursor 4 below, 5 above; on the diagonal nothing).
float old_selector_change(float x1, float y1, float x2, float y2, float px, float py, float step, float rate) {
  if (!OLD_in_ins_box(x1, y1, x2, y2)) return 0.0f;
  float m = 0.0f;
  if (mnw.mouse_clicked) m = step;
  if (mnw.delay_dragging) m = rate * mnw.prd_FM;
  const float d = (mnw.mx - (mnw.win_x + px)) + (mnw.my - (mnw.win_y + py));
  if (d < 0.0f) {
    mnw.cursor_type = OLD_CURSOR_TURN_DOWN;
    return -m;
  }
  if (d > 0.0f) {
    mnw.cursor_type = OLD_CURSOR_TURN_UP;
    return m;
  }
  return 0.0f;
}

// Standard density at h feet on the current planet.
float old_rho_ft(float h_ft) { return find_standard_rho(env.planet, h_ft * con.fttomtrs); }

}  // namespace

void OLD_update_AOA() {
  const float V = flt[0].V_msc;
  // The vane reads nothing at standstill: the angle fades in with the square of the speed up to
  // 1 m/s.
  const float k = std::min(V * V, 1.0f);
  const float a = flt[0].alpha * k;
  if (ins_type == 517) {
    const float b = std::clamp(a, -30.0f, 30.0f);
    OLD_plot_INS_needle(0.0f, 0.0f, 90.0f - 6.0f * b, 35);
  } else if (ins_type == 518) {
    const float t = a * std::clamp(V, 0.0f, 1.0f);
    OLD_plot_clear_tape(0, 1, -13.0f, 9.0f, 0.0f, 58.0f, -999.0f, t, 1.0f, 5, 10.0f, 2, 0, 110);
  } else if (ins_type == 519) {
    const float v   = flt[0].ind_v_kts[ins_emer01];
    const float vso = veh[0].Vso_kts;
    if (!(v >= 0.2f * vso && v <= 2.0f * vso)) return;
    const float r = 0.6f * veh[0].stall_warn_aoa;
    const float s = ins_size;
    if (a > r + 1.0f) OLD_plot_INS_handle(0.0f, 19.0f * s, 0);
    if (a >= r - 2.0f && a <= r + 2.0f) OLD_plot_INS_handle(0.0f, 0.0f, 1);
    if (a < r - 1.0f) OLD_plot_INS_handle(0.0f, -19.0f * s, 2);
  }
}

void OLD_update_rocket(int p, int command, float hold_s) {
  if (p < 0 || p >= FLT_SLOT_COUNT) return;
  if (command > 0) ins_type = command;
  bool over = false;
  if (OLD_in_ins_box(-12.0f, -12.0f, 12.0f, 12.0f)) {
    over            = true;
    mnw.cursor_type = ins_type >= 133 && ins_type <= 151 ? OLD_CURSOR_HANDLE : OLD_CURSOR_PUSH;
  }
  if ((over && mnw.now_dragging) || command > 0) {
    flt[p].rocket_mode    = ins_type;
    flt[p].rocket_timeout = mnw.totl_time + hold_s;
  }
}

void OLD_update_cabin_press() {
  const float s = ins_size;
  if (ins_type == 397) {
    const float change   = old_selector_change(-15.0f, -34.0f, 15.0f, -4.0f, 0.0f, -19.0f * s, 10.0f, 250.0f);
    stg.cabin_alt_set_ft = std::clamp(stg.cabin_alt_set_ft + change, 0.0f, 12500.0f);
    const float rho0     = con.sl_r_met;
    const float p_cabin  = old_rho_ft(stg.cabin_alt_set_ft) / rho0 * OLD_SL_PRESSURE_PA;
    const float rho_lim  = (p_cabin - veh[0].max_press_diff) / OLD_SL_PRESSURE_PA * rho0;
    // One relaxation step a drawn frame toward the altitude whose density is the limit's.
    float next = stg.max_allowable_alt_ft + 5000.0f * (old_rho_ft(stg.max_allowable_alt_ft) - rho_lim);
    if (std::isnan(next)) next = stg.max_allowable_alt_ft;
    stg.max_allowable_alt_ft = std::clamp(next, 0.0f, 100000.0f);
    OLD_plot_solid_tape_group(-15.0f, 19.0f, stg.cabin_alt_set_ft * 0.01f, 3);
    OLD_plot_solid_tape_group(-15.0f, 1.0f, stg.max_allowable_alt_ft * 0.01f, 3);
  }
  if (ins_type == 398) {
    const float change    = old_selector_change(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f, 0.0f, 0.1f, 2.5f);
    stg.cabin_vvi_set_fpm = std::clamp(stg.cabin_vvi_set_fpm + change, 250.0f, 2500.0f);
    OLD_plot_INS_needle(0.0f, 0.0f, (stg.cabin_vvi_set_fpm - 250.0f) * 0.12f - 135.0f, 52);
  }
  if (ins_type == 399) {
    float&      shown = flt[0].ind_h_ft[ins_emer01];
    const float saved = shown;
    shown             = stg.cabin_alt_act_ft;
    OLD_update_altitude();
    shown = saved;
  }
  if (ins_type == 400) {
    float&      shown = flt[0].ind_vvi_fpm[ins_emer01];
    const float saved = shown;
    shown             = stg.cabin_vvi_act_fpm;
    OLD_update_VVI();
    shown = saved;
  }
}

void OLD_update_but_knots_mach(int command) {
  if (command == 0) {
    if (!OLD_in_ins_box(-10.0f, -10.0f, 10.0f, 10.0f)) return;
    mnw.cursor_type = ins_type >= 133 && ins_type <= 151 ? OLD_CURSOR_HANDLE : OLD_CURSOR_PUSH;
    if (!mnw.mouse_clicked) return;
  }
  // Knots of indicated airspeed at Mach 1 here.
  const float q = std::clamp(std::sqrt(con.lcl_sig), 0.01f, 1.0f);
  const float f = con.lcl_a * con.msctokts * q;
  // Without a usable factor the target and its unit stay as they are.
  if (!(std::isfinite(f) && f > 0.0f)) return;
  if (nav.km_is_mach == 0) {
    nav.km_is_mach = 1;
    nav.asi_hold_kts_mac /= f;
  } else {
    nav.km_is_mach = 0;
    nav.asi_hold_kts_mac *= f;
  }
}
