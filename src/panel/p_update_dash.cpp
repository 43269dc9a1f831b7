// p_update_dash.cpp -- the cockpit's switches, push buttons, selectors, gear
// handles and switch lights (update_dashbool), drawn and hit-tested in the
// panel pass and worked as if clicked by keys, joystick, console and autopilot.
// Runs: main thread, in the panel pass or a command handler between frames.
// Reads: the instrument context, mnw, veh[0]. Writes: stg, flt[0], nav,
// veh[0].gear[].dep_rat, veh[0].wpn[].action_mode, mnw.cursor_type.

#include <cmath>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "panel/p_update.h"
#include "shell/EVENT.h"
#include "shell/hl_flap.h"

// The one position all weapon selectors share, for the run (never saved).
static int sel = 0;

void PANEL_reset_weapon_selector() { sel = 0; }

namespace {

// What one call works on: the mode and the strip frame it leaves to draw.
struct dash_call {
  bool cmd;     // command mode: every hit-or-commanded test is true
  int  f = -1;  // frame to draw, -1 none
  int  n = -1;  // frames of the strip, -1 none
};

// The deadline a momentary button leaves: pressed for two flight-model
// periods after it was last held.
float deadline() { return mnw.totl_time + 2.0f * mnw.prd_FM; }

// Square box of half-size b around the slot centre; a command counts as a hit.
bool hit(const dash_call& c, float b, int drag) { return c.cmd || but_mouse_region(-b, -b, b, b, drag) != 0; }

int toggled(int v) { return v == 0 ? 1 : 0; }

// The step a click on a rotary selector asks for: -1 on the lower-left half,
// +1 on the upper-right, 0 on the diagonal or without a click. 'vertical'
// splits the box above and below the centre instead.
int selector_step(bool vertical) {
  return (int)std::lround(but_scroll(vertical ? 1 : 0, 0.0f, 0.0f, 12.0f, 1.0f, 0.0f, 0));
}

int limit_int(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The fatal alert of a type this drawer has no switch for. A commanded type
// outside the catalogue has no image path: its number stands in its place.
void dash_bad_type(int type) {
  const std::string path = type >= 0 && type < INS_TYPE_COUNT ? ins_path[type] : "instrument type " + std::to_string(type);
  __MACIBM_alert(0, "Bad update_dashbool type!", path, veh[0].name, "", ALERT_FATAL, "p_update", 322);
}

// Weapon selectors 45 to 56: positions and what positions 1 to 4 arm
// (bits: 1 gun, 2 rockets, 4 missiles, 8 bombs).
struct weapon_row {
  int n;
  int arms[4];
};
constexpr int GUN = 1, ROC = 2, MIS = 4, BOM = 8;
constexpr weapon_row WEAPON_ROWS[] = {
    {2, {GUN | ROC | MIS | BOM}},  // 45 all
    {3, {GUN, ROC}},               // 46
    {3, {GUN, MIS}},               // 47
    {3, {GUN, BOM}},               // 48
    {3, {ROC, MIS}},               // 49
    {3, {ROC, BOM}},               // 50
    {3, {MIS, BOM}},               // 51
    {4, {GUN, ROC, MIS}},          // 52
    {4, {GUN, ROC, BOM}},          // 53
    {4, {GUN, MIS, BOM}},          // 54
    {4, {ROC, MIS, BOM}},          // 55
    {5, {GUN, ROC, MIS, BOM}},     // 56 any
};
static_assert(std::size(WEAPON_ROWS) == 56 - 45 + 1, "one row per weapon selector type");

// [SECTION] Families

// Momentary buttons holding a deadline and those clearing a value: true
// when the type is one of them.
bool momentary(dash_call& c, int type, int e) {
  float b = 12.0f;
  if (type == 89 || type == 75) b = 10.0f;
  bool held = false;
  switch (type) {
    case 8: case 9: case 10: if ((held = hit(c, b, 1))) nav.auto_test_timeout = deadline(); break;
    case 396: if ((held = hit(c, b, 1))) stg.press_test_timeout = deadline(); break;
    case 96: if ((held = hit(c, b, 1))) stg.amvo_timeout[e] = deadline(); break;
    case 89: if ((held = hit(c, b, 1))) stg.start_time[e] = deadline(); break;
    case 75: if ((held = hit(c, b, 1))) flt[0].prop_ospeed_test_timeout = deadline(); break;
    case 73: if ((held = hit(c, b, 1))) nav.marker_audio_working = 0; break;
    case 80: if ((held = hit(c, b, 1))) nav.gear_audio_working = 0; break;
    case 30: if ((held = hit(c, b, 1))) flt[0].rudd_trim = 0.0f; break;
    case 31: if ((held = hit(c, b, 1))) flt[0].ailn_trim = 0.0f; break;
    default: return false;
  }
  c.f = held ? 1 : 0;
  c.n = 2;
  return true;
}

// The int field a plain toggle switch flips, null for other types.
int32_t* toggle_field(int type, int e) {
  switch (type) {
    case 1: return &flt[0].nav_lite;
    case 2: return &flt[0].bea_lite;
    case 3: return &flt[0].str_lite;
    case 4: return &flt[0].tax_lite;
    case 5: return &flt[0].lan_lite;
    case 36: return &stg.ice_all;
    case 37: return &stg.ice_inlet_heat;
    case 38: return &stg.ice_prop_heat;
    case 39: return &stg.ice_window_heat;
    case 40: return &stg.ice_pitot_heat[0];
    case 41: return &stg.ice_surf_heat;
    case 42: return &stg.ice_surf_boot;
    case 43: return &stg.ice_inert_sep;
    case 44: return &stg.ice_auto_ignite;
    case 643: return &stg.ice_pitot_heat[1];
    case 644: return &stg.ice_AOA_heat;
    case 60: return &stg.HUD_on;
    case 61: return &stg.yaw_damper_on;
    case 62: return &stg.arrest_gear;
    case 64: return &stg.chute_on;
    case 67: return &stg.avionics;
    case 68: return &stg.battery;
    case 69: return &stg.art_stab_on;
    case 70: return &stg.water_scoop;
    case 72: return &stg.puffers_on;
    case 74: return &stg.prop_sync_on;
    case 76: return &stg.clutch_trq_engag;
    case 77: return &stg.tot_ener_audio;
    case 79: return &stg.HSI_is_arc;
    case 11: return &stg.pre_rotating;
    case 12: return &stg.pre_rotate_level;
    case 687: return &stg.rotor_brake;
    case 638: return &stg.dump_all;
    case 639: return &stg.dump_to_alt;
    case 641: return &nav.ap_src;
    case 90: return &stg.fuel_pump[e];
    case 91: return &stg.igniter[e];
    case 92: return &stg.generator[e];
    case 93: return &stg.inverter[e & 1];
    case 94: return &stg.fadec_on[e];
    case 95: return &stg.idle_speed[e];
    case 654: return &stg.burn_enabled[e];
    case 21: return &stg.dumping_fuel;
    default: return nullptr;
  }
}

bool toggle(dash_call& c, int type, int e) {
  int32_t* field = toggle_field(type, e);
  if (!field) return false;
  if (hit(c, 12.0f, 0)) *field = toggled(*field);
  if (type == 21) {
    c.f = *field ? 2 : 0;
    c.n = 3;
  } else {
    c.f = *field;
    c.n = 2;
  }
  return true;
}

// The highest weapon slot holding a drop tank not yet gone, -1 when none.
int last_drop_tank() {
  for (int w = 23; w >= 0; --w) {
    if (!wpn_can_exist(0, w)) continue;
    const wpn_struct& t = veh[0].wpn[w];
    if (t.type == 23 && !(t.free_flyer && t.action_mode)) return w;
  }
  return -1;
}

// One emergency pump stroke of every working leg toward the gear handle.
void pump_gear() {
  if (!veh[0].gear_retract) return;
  const float pumps = veh[0].gear_pumps;
  for (int g = 0; g < VEH_GEAR; ++g) {
    veh_gear_struct& leg = veh[0].gear[g];
    if (leg.gear_type == 0 || FAIL_is_failed(flt[0], 341 + g)) continue;
    // Each leg moves at its own fixed rate between 0.75 and 1.25 of the
    // nominal one; a pump setting of 0 would divide by zero: no stroke then.
    if (!(pumps > 0.0f)) continue;
    const float step = (0.75f + 0.5f * randrat[g]) / pumps;
    const float d    = flt[0].gear_handle ? step : -step;
    leg.dep_rat      = fltlim(leg.dep_rat + d, 0.0f, 1.0f);
  }
}

bool one_shot(dash_call& c, int type) {
  flt_struct& f = flt[0];
  switch (type) {
    case 65:
      if (hit(c, 12.0f, 0)) stg.jato_on = f.jato_left > 0.01f ? 1 : 0;
      c.f = f.jato_left < veh[0].jato_dur ? 2 : 0;
      c.n = 3;
      return true;
    case 63:
      if (veh[0].jett_is_water) {
        if (hit(c, 12.0f, 0)) f.is_dumping_water = f.m_jettison > 0.0f ? 1 : 0;
        c.f = f.is_dumping_water;
      } else {
        if (hit(c, 12.0f, 0)) f.m_jettison = 0.0f;
        c.f = f.m_jettison == 0.0f ? 1 : 0;
      }
      c.n = 3;
      return true;
    case 71: {
      if (hit(c, 12.0f, 1)) {
        const int w = last_drop_tank();
        if (w >= 0) veh[0].wpn[w].action_mode = 1;
      }
      c.f = last_drop_tank() >= 0 ? 0 : 1;
      c.n = 2;
      return true;
    }
    case 78: {
      c.f = but_mouse_region(-10, -10, 10, 10, 1) ? 1 : 0;
      c.n = 2;
      if (c.cmd || but_mouse_region(-10, -10, 10, 10, 0)) {
        // The speed of sound in knots at the local density, so the target
        // keeps naming the same speed in the other unit.
        const float s = fltlim(std::sqrt(std::fmax(con.lcl_sig, 0.0f)), 0.01f, 1.0f);
        const float a = con.lcl_a * con.msctokts;
        if (nav.km_is_mach)
          nav.asi_hold_kts_mac *= a * s;
        else if (a * s > 0.0f)
          nav.asi_hold_kts_mac /= a * s;
        nav.km_is_mach = toggled(nav.km_is_mach);
      }
      if (c.cmd) c.f = 0;
      return true;
    }
    case 657:
    case 658: {
      const bool held = but_mouse_region(-10, -10, 10, 10, 1) != 0;
      c.f = held ? 1 : 0;
      c.n = 2;
      if (c.cmd || (held && mnw.mouse_clicked)) {
        if (type == 657)
          pump_gear();
        else
          update_flap_slat_rqst_with_hand(0, 0, 1);
      }
      if (c.cmd) c.f = 0;
      return true;
    }
    default: return false;
  }
}

// Rotary selectors of the plain kind: the int field, positions n.
int32_t* selector_field(int type, int* n) {
  const int side = ins_copi01 ? 1 : 0;
  switch (type) {
    case 6: *n = 6; return &stg.auto_brake_lvl;
    case 7: *n = 3; return &stg.feather_mode;
    case 22: *n = 4; return &stg.fuel_tank_xfr_to;
    case 674: *n = 3; return &stg.fuel_tank_xfr_to;
    case 675: *n = 3; return &stg.fuel_tank_xfr_from;
    case 676: *n = 4; return &stg.fuel_tank_xfr_from;
    case 23: *n = 2; return &nav.HSI_sel[side];
    case 24: *n = 3; return &nav.HSI_sel[side];
    case 25: *n = 2; return &nav.RMI_sel[side];
    case 26: *n = 3; return &nav.RMI_sel[side];
    case 27: *n = 7; return &nav.map_range_sel;
    case 28: *n = 5; return &nav.map_mode;
    case 32: *n = 3; return &nav.EFIS_1_sel[side];
    case 33: *n = 3; return &nav.EFIS_2_sel[side];
    case 34: case 35: *n = 3; return &nav.mode_fdir;
    case 58: *n = 4; return &stg.fire_mode;
    case 59: *n = 4; return &stg.fire_rate;
    case 395: *n = 2; return &stg.bleed_air_mode;
    case 637: *n = 5; return &stg.bleed_air_mode;
    case 630: *n = 3; return &stg.APU_switch;
    case 647: *n = 3; return &stg.jet_sync_mode;
    default: return nullptr;
  }
}

bool selector(dash_call& c, int type) {
  int      n     = 0;
  int32_t* field = selector_field(type, &n);
  if (!field) return false;
  if (c.cmd) return true;  // selectors take no commands
  int pos = *field;
  if (type == 59) {
    // The stored rate read as its position; any other value is the position.
    pos = pos == 1 ? 0 : pos == 2 ? 1 : pos == 5 ? 2 : pos == 10 ? 3 : pos;
  } else if (type == 395) {
    pos = pos == 5 ? 1 : pos;
  }
  pos = limit_int(pos + selector_step(type == 32 || type == 33), 0, n - 1);
  c.f = pos;
  c.n = n;
  if (type == 59) {
    static const int rate[4] = {1, 2, 5, 10};
    *field = rate[pos];
  } else if (type == 395) {
    *field = pos == 1 ? 5 : 0;
  } else {
    *field = pos;
  }
  // The start position springs back to on once the button is let go; the
  // pass that sees the release still draws it at start.
  if (type == 630 && pos == 2 && !mnw.now_dragging) *field = 1;
  // With the director switch off, no autopilot mode stays engaged: undo any
  // every pass, as the autopilot-off key does.
  if ((type == 34 || type == 35) && *field == AP_FDIR_OFF) APP_handlekey_slot(AP_OFF);
  return true;
}

// Map mode with the HSI option: an inner knob flips the HSI page, the outer
// one steps the mode over 0, 1, 2, 4.
bool map_mode_hsi(dash_call& c, int type) {
  if (type != 29) return false;
  if (c.cmd) return true;
  const int   before = mnw.cursor_type;
  const float inner  = but_scroll(0, 0, 0, 5, 2, 0, 0);
  const int   small  = mnw.cursor_type;
  if (inner != 0.0f) nav.map_mode_is_HSI = toggled(nav.map_mode_is_HSI);
  const float outer = inner == 0.0f ? but_scroll(0, 0, 0, 15, 1, 0, 0) : 0.0f;
  int         m     = nav.map_mode;
  if (outer > 0.0f) {
    m = m + 1 > 4 ? 0 : m + 1;
    if (m == 3) m = 4;
  } else if (outer < 0.0f) {
    m = m - 1 < 0 ? 4 : m - 1;
    if (m == 3) m = 2;
  }
  nav.map_mode = m;
  if (outer == 0.0f && (small == 2 || small == 3) && small != before) mnw.cursor_type = small;
  c.f = m > 3 ? 3 : m;
  c.n = 4;
  return true;
}

// Fuel tank selectors: store only on a click.
bool fuel_selector(dash_call& c, int type) {
  if (type < 16 || type > 20) return false;
  if (c.cmd) return true;
  const int step = selector_step(false);
  int&      v    = stg.fuel_tank_sel;
  switch (type) {
    case 16:
      if (step > 0) v = 4;
      if (step < 0) v = 0;
      c.f = v == 4 ? 1 : v;
      c.n = 2;
      break;
    case 17:
    case 19:
    case 20: {
      const int n = type == 17 ? 3 : type == 19 ? 4 : 5;
      if (step) v = limit_int(v + step, 0, n - 1);
      c.f = v;
      c.n = n;
      break;
    }
    case 18:
      // Order of positions 0, 1, 4 (all), 2.
      if (step > 0) {
        if (v == 0) v = 1;
        else if (v == 1) v = 4;
        else if (v == 4) v = 2;
        else if (v != 2) v = limit_int(v + 1, 0, 3);
      } else if (step < 0) {
        if (v == 2) v = 4;
        else if (v == 4) v = 1;
        else if (v == 1) v = 0;
        else if (v != 0) v = limit_int(v - 1, 0, 3);
      }
      c.f = v == 1 ? 1 : v == 4 ? 2 : v == 2 ? 3 : v;
      c.n = 4;
      break;
  }
  return true;
}

bool weapon_selector(dash_call& c, int type) {
  if (type < 45 || type > 57) return false;
  if (type == 57 || c.cmd) return true;  // the console draws nothing
  const weapon_row& row = WEAPON_ROWS[type - 45];
  sel       = limit_int(sel + selector_step(false), 0, row.n - 1);
  const int arms = sel == 0 ? 0 : row.arms[sel - 1];
  stg.gun_armed  = (arms & GUN) ? 1 : 0;
  stg.roc_armed  = (arms & ROC) ? 1 : 0;
  stg.mis_armed  = (arms & MIS) ? 1 : 0;
  stg.bom_armed  = (arms & BOM) ? 1 : 0;
  c.f            = sel;
  c.n            = row.n;
  return true;
}

bool starter(dash_call& c, int type, int e) {
  if (type != 87 && type != 88 && type != 652) return false;
  if (c.cmd) return true;
  int& ign = flt[0].engn[e].ignition;
  if (type == 652) {
    if (but_mouse_region(-12, -12, 12, 12, 0)) ign = ign == 3 ? 0 : 3;
    c.f = ign == 3 ? 1 : 0;
    c.n = 2;
    return true;
  }
  if (!mnw.delay_dragging) ign = limit_int(ign + selector_step(false), 0, 3);
  if (mnw.delay_dragging && but_mouse_region(-12, -12, 12, 12, 1)) stg.start_time[e] = deadline();
  const bool starting = stg.start_time[e] >= mnw.totl_time;
  if (stg.start_time[e] > mnw.totl_time) ign = 3;
  // A turbine has no single magnetos.
  const int kind = veh[0].engn[e].engn_type;
  if (!ENGN_is_piston(kind)) ign = ign == 1 ? 3 : ign == 2 ? 0 : ign;
  c.f = starting ? ign + 1 : ign;
  c.n = 5;
  return true;
}

bool gear_handle(dash_call& c, int type) {
  if (type < 13 || type > 15) return false;
  if (!veh[0].gear_retract) return true;
  const float bx = type == 13 ? 15.0f : type == 14 ? 10.0f : 20.0f;
  const float by = type == 13 ? 30.0f : type == 14 ? 20.0f : 70.0f;
  if (c.cmd || but_mouse_region(-bx, -by, bx, by, 0)) {
    flt[0].gear_handle = toggled(flt[0].gear_handle);
    soun.SOUND_set(40, 1.0f, 1.0f);
  }
  c.f = flt[0].gear_handle;
  c.n = type == 15 ? 3 : 2;
  return true;
}

bool gear_light(dash_call& c, int type, int g) {
  if (type < 82 || type > 86) return false;
  if (c.cmd || !ins_esys) return true;
  const float r    = veh[0].gear[g].dep_rat;
  const bool  up   = r < 0.01f, down = r > 0.99f;
  const bool  hdl  = flt[0].gear_handle != 0;
  if (type == 85 || type == 86) {
    c.f = (type == 85 ? (!hdl && up) : (hdl && down)) ? 1 : 0;
    c.n = 2;
    return true;
  }
  c.n = 3;
  if (hdl) c.f = down ? 2 : 1;
  else if (!up) c.f = 1;
  else c.f = but_mouse_region(-6, -6, 6, 6, 1) ? 2 : -1;  // lamp test
  return true;
}

bool other_light(dash_call& c, int type, int e) {
  switch (type) {
    case 636:
      if (c.cmd) return true;
      c.f = ins_esys && stg.fuel_pump[e] ? 1 : 0;
      c.n = 2;
      return true;
    case 81:
      if (c.cmd || !veh[0].has_clutch_switch) return true;
      for (int i = 0; i < 8; ++i) {
        const veh_engn_struct& en = veh[0].engn[i];
        if (!en.prop_clutch_EQ || !ENGN_is_piston(en.engn_type)) continue;
        c.f = stg.clutch_rat[i] > 0.01f && stg.clutch_rat[i] < 0.99f ? 1 : 0;
      }
      c.n = 2;
      return true;
    case 66:
      if (c.cmd) return true;
      if (but_mouse_region(-24, -8, 24, 8, 0)) stg.parkbrake = stg.parkbrake < 0.1f ? 1.0f : 0.0f;
      c.f = stg.parkbrake > 0.01f || stg.l_brake_add > 0.5f || stg.r_brake_add > 0.5f ? 1 : 0;
      c.n = 2;
      return true;
    default: return false;
  }
}

}  // namespace

void update_dashbool(int type, int hit_index) {
  PANEL_test_note("update_dashbool", type, hit_index);
  dash_call c;
  c.cmd = type != -1;
  if (c.cmd) ins_type = type;
  const int t = ins_type;
  // The engine index of the per-engine switches stays within the eight
  // engine records whatever a caller passes.
  const int e = hit_index >= 0 && hit_index < 8 ? hit_index : 0;
  const int g = hit_index >= 0 && hit_index < VEH_GEAR ? hit_index : 0;
  const bool known = momentary(c, t, e) || toggle(c, t, e) || one_shot(c, t) || selector(c, t) ||
                     map_mode_hsi(c, t) || fuel_selector(c, t) || weapon_selector(c, t) || starter(c, t, e) ||
                     gear_handle(c, t) || gear_light(c, t, g) || other_light(c, t, e);
  if (!known) {
    dash_bad_type(t);
    return;
  }
  if (!c.cmd && c.f >= 0 && c.n >= 0) plot_ins_overlay(0.0f, 0.0f, 0.0f, c.f, (float)c.n, 0, 0, 0);
}
