// Hl_JOY_commands.cpp -- the joystick button commands: what each command code
// does as its button goes down, while held, as it goes up and while up; the
// trigger and starter helpers.
// Runs: main thread; from the controller step's button passes and the
// plug-ins' button hook.
// Reads: mnw, veh[0], ren, con, flt[0]. Writes: flt[0] (levers, trims,
// lights, rotor), stg (brakes, rotor, failures), nav (modes, ECAM page), ren
// (joystick look), mnw (trigger, timer), and whatever the key slots, menu
// commands and panel switches they reach do.

#include <algorithm>
#include <cmath>

#include "aircraft/FUNCT.h"
#include "core/hl_types.h"
#include "devices/Hl_JOY.h"
#include "devices/Hl_JOY_local.h"
#include "panel/p_update.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell/hl_sitmov.h"

static int   s_o_fire_key_down = 0;
static float s_flap_old        = 0.0f;
static bool  s_flap_old_set    = false;

void JOY_reset_command_state() {
  s_o_fire_key_down = 0;
  s_flap_old        = 0.0f;
  s_flap_old_set    = false;
}

// Special-key codes of the arrows, as the key handler takes them.
constexpr int ARROW_LEFT = 0x7B00, ARROW_RIGHT = 0x7C00, ARROW_DOWN = 0x7D00, ARROW_UP = 0x7E00;
constexpr int KIND_CODE = 1;
constexpr int RETURN_KEY = 13;

static void key_slot(int slot) { APP_handlekey_slot(slot); }
static void arrow(int code) { APP_handlekey(KIND_CODE, code); }
static int  engines() {
  return std::clamp(veh[0].num_engines, 0, (int)std::min(flt[0].engn.size(), veh[0].engn.size()));
}
// Views where codes 42 to 45 pan as arrow keys every frame rather than step
// the view once.
static bool view_pans() {
  const int v = ren.view_type_act;
  return v == 1520 || v == 1521 || v == 1541;
}
// Held to lo .. hi; defined (hi wins) when a design gives them crossed.
static float clampf(float v, float lo, float hi) { return v > hi ? hi : (v < lo ? lo : v); }
// 'value' moved toward 'target' by at most 'step'.
static float toward(float value, float target, float step) {
  return value + std::clamp(target - value, -step, step);
}

// ---------------------------------------------------------------------------
// Trigger and starter
// ---------------------------------------------------------------------------

void start_fire() { mnw.fire_key_is_down = 1; }
void stop_fire() { mnw.fire_key_is_down = 0; }
void stop_starter() { mnw.starter_key_is_down = 0; }

int in_single_fire() {
  const int fired   = mnw.fire_key_is_down && !s_o_fire_key_down;
  s_o_fire_key_down = mnw.fire_key_is_down;
  return fired;
}
int in_contin_fire() { return mnw.fire_key_is_down; }

// ---------------------------------------------------------------------------
// Press once
// ---------------------------------------------------------------------------

void JOY_press_one(int code) {
  flt_struct& f = flt[0];
  const int   n = engines();
  switch (code) {
  case 1:
    for (int e = 0; e < n; e++) f.engn[e].ignition = f.engn[e].ignition == 0 ? 3 : 0;
    break;
  case 17:
  case 18:
    for (int e = 0; e < n; e++) f.engn[e].heat = code == 17 ? 1.0f : 0.0f;
    break;
  case 19:
    for (int e = 0; e < n; e++) f.engn[e].heat = f.engn[e].heat > 0.5f ? 0.0f : 1.0f;
    break;
  case 20:
    for (int e = 0; e < n; e++) update_dashbool(95, e);  // idle power
    break;
  case 21:
    for (int e = 0; e < n; e++) set_thro(e, veh[0].throt_max_FWD);
    break;
  case 22: key_slot(1); break;  // reverse thrust
  case 23:
    for (int e = 0; e < n; e++) set_mixt(e, 0.0f);
    break;
  case 25: {
    // Take-off trim T = -1 .. 1 spread over the trim's travel -m .. M.
    const float m = veh[0].min_trim_elev, M = veh[0].max_trim_elev, T = veh[0].takeoff_trim;
    f.elev_trim   = clampf(-m + (T + 1.0f) * (M + m) * 0.5f, -m, M);
    break;
  }
  case 30: f.rudd_trim = 0.0f; break;
  case 33: f.ailn_trim = 0.0f; break;
  case 36: mnw.YK_hdng = 0.0f; break;
  case 38: APP_handlemenu(1500); break;
  case 39: APP_handlemenu(1514); break;
  case 40: APP_handlemenu(1507); break;
  case 41: APP_handlemenu(1508); break;
  case 42:
    if (!view_pans()) key_slot(79);
    break;
  case 43:
    if (!view_pans()) key_slot(80);
    break;
  case 44:
  case 45:
    APP_handlemenu(code == 44 ? 1502 : 1503);
    if (!view_pans()) arrow(code == 44 ? ARROW_UP : ARROW_DOWN);
    break;
  case 46: APP_handlemenu(1526); break;
  case 47: APP_handlemenu(1525); break;
  case 48: APP_handlemenu(1516); break;
  case 49: APP_handlemenu(1517); break;
  case 50: APP_handlemenu(1519); break;
  case 51: APP_handlemenu(1520); break;
  case 52: APP_handlemenu(1522); break;
  case 53: APP_handlemenu(1535); break;   // night vision
  case 124: APP_handlemenu(1534); break;  // sunglasses
  case 54: APP_handlemenu(1532); break;   // transparent panel
  case 55: APP_handlemenu(1528); break;
  case 56: APP_handlemenu(1529); break;
  case 116: APP_handlemenu(1533); break;  // smoke
  case 62: key_slot(65); break;           // flaps up a notch
  case 63: key_slot(66); break;           // flaps down a notch
  case 64: key_slot(69); break;           // speed brake in
  case 65: key_slot(70); break;           // speed brake out
  case 66: f.sbrk_rqst = 0.0f; break;
  case 67: f.sbrk_rqst = 1.0f; break;
  case 68: f.sbrk_rqst = f.sbrk_rqst > 0.0f ? 0.0f : 1.0f; break;
  case 73:
    if (f.gear_handle) key_slot(5);  // gear up, only when down
    break;
  case 74:
    if (!f.gear_handle) key_slot(5);  // gear down, only when up
    break;
  case 75: key_slot(5); break;
  case 76: stg.parkbrake = 0.5f; break;
  case 77: stg.parkbrake = 1.0f; break;
  case 78: key_slot(4); break;
  case 81:
  case 82:
  case 83:
  case 84:
  case 85:
  case 86:
  case 87:
  case 88:
  case 89:
  case 90: {
    // The autopilot keys; slot 9 switches every mode off.
    static constexpr int AP_SLOTS[10] = {9, 10, 13, 14, 15, 19, 11, 12, 21, 23};
    key_slot(AP_SLOTS[code - 81]);
    break;
  }
  case 91: nav.mode_alt_ = AP_OFF, nav.mode_hdng = AP_OFF; break;
  case 92:
    f.lan_lite = !f.lan_lite;
    f.tax_lite = f.lan_lite;
    break;
  case 103: update_dashbool(70, 0); break;  // water scoop
  case 104: update_dashbool(63, 0); break;  // jettison
  case 105: update_dashbool(21, 0); break;  // fuel dump
  case 106: update_dashbool(71, 0); break;  // drop tanks
  case 107: mnw.fire_key_is_down = 1; break;
  case 108: update_dashbool(65, 0); break;  // JATO
  case 109: mnw.timer_running = !mnw.timer_running; break;
  case 110: mnw.timr_time = 0.0f; break;
  case 111:
  case 112:
    if (stg.ecam_warning)
      stg.warning_suppress_timeout = mnw.totl_time + 30.0f;
    else
      nav.mode_ecam = (nav.mode_ecam + (code == 111 ? 1 : 4)) % 5;  // pages 0 to 4, wrapping
    break;
  case 113:
    for (int e = 0; e < n; e++) update_dashbool(94, e);  // FADEC
    break;
  case 114: update_dashbool(61, 0); break;  // yaw damper
  case 115: update_dashbool(69, 0); break;  // artificial stability
  case 117: update_dashbool(62, 0); break;  // arresting gear
  case 118: update_dashbool(64, 0); break;  // drag chute
  case 119:
    update_dashbool(11, 0);  // autogyro pre-rotation
    stg.pre_rotate_level = stg.pre_rotating;
    break;
  case 120: stg.pre_rotate_level = stg.pre_rotating = 0, stg.parkbrake = 0.0f; break;
  case 122: stg.nw_steering = !stg.nw_steering; break;
  case 123:
    update_dashbool(657, 0);  // emergency gear pump
    update_dashbool(658, 0);  // emergency flaps pump
    break;
  case 125: APP_handlekey(2, RETURN_KEY); break;
  case 126: stg.fail_key_hit = 1; break;
  case 127: key_slot(0); break;  // pause
  case 128: load_sitmov(303, 2, stg.cus_sit_1, stg.cus_sit_1); break;
  case 129: load_sitmov(303, 2, stg.cus_sit_2, stg.cus_sit_2); break;
  case 130: load_sitmov(303, 2, stg.cus_sit_3, stg.cus_sit_3); break;
  default: break;
  }
}

// ---------------------------------------------------------------------------
// While held
// ---------------------------------------------------------------------------

// Rotor trim toward the rotor speed wanted at this airspeed: 244 rpm at 80
// knots falling to 100 at 200, then rising again 0.5 rpm a knot to 150.
static void rotor_trim_hold(float dt) {
  flt_struct& f = flt[0];
  if (f.engn.size() < 2) return;
  const float v = f.ind_v_kts[ins_emer01 ? 1 : 0];
  const float t = v < 200.0f ? std::clamp(244.0f - 1.2f * (v - 80.0f), 100.0f, 244.0f)
                             : std::clamp(100.0f + 0.5f * (v - 200.0f), 100.0f, 150.0f);
  // The rotor speed five seconds ahead at the present acceleration.
  const flt_engn_struct& rotor = f.engn[1];
  const float            p     = (rotor.omegadot_PROP * 5.0f + rotor.tacrad_PROP) * con.rsctorpm;
  const float            w     = f.rotr_trim + (t - p) / 10.0f;
  f.rotr_trim                  = std::clamp(toward(f.rotr_trim, w, 0.1f * dt), 0.0f, 1.0f);
}

void JOY_press_always(int code) {
  flt_struct& f  = flt[0];
  const int   n  = engines();
  const float dt = mnw.prd_FM;
  switch (code) {
  case 79: stg.l_brake_joy = 1; break;
  case 80: stg.r_brake_joy = 1; break;
  case 2:
    for (int e = 0; e < n && e < 8; e++) stg.start_time[e] = mnw.totl_time + 2.0f * dt;
    break;
  case 3:
  case 4:
  case 5:
  case 6:
  case 7:
  case 8:
  case 9:
  case 10: stg.start_time[code - 3] = mnw.totl_time + 2.0f * dt; break;
  case 11:
  case 12:
  case 13:
  case 14:
  case 15:
  case 16: {
    // Engine 0's lever moves a quarter of its travel a second; the others
    // follow it.
    if (n < 1) break;
    flt_engn_struct& e0 = f.engn[0];
    const float      s  = (code % 2 == 1 ? 0.25f : -0.25f) * dt;
    if (code <= 12) {
      set_thro(0, e0.thro_ref + s);
      for (int e = 1; e < n; e++) set_thro(e, e0.thro_ref);
    } else if (code <= 14) {
      set_prop(0, e0.prop_rsc + (veh[0].RSC_redline_PROP - veh[0].RSC_mingreen_PROP) * s);
      for (int e = 1; e < n; e++) set_prop(e, e0.prop_rsc);
    } else {
      set_mixt(0, e0.mixt + s);
      for (int e = 1; e < n; e++) set_mixt(e, e0.mixt);
    }
    break;
  }
  case 24:
  case 26:
  case 27:
  case 28:
  case 29:
  case 31:
  case 32:
  case 34: update_trims(code, 1); break;
  case 35: mnw.YK_hdng = std::clamp(mnw.YK_hdng - 0.3f * dt, -1.0f, 1.0f); break;
  case 37: mnw.YK_hdng = std::clamp(mnw.YK_hdng + 0.3f * dt, -1.0f, 1.0f); break;
  case 42:
  case 43:
  case 44:
  case 45:
    if (view_pans()) {
      static constexpr int ARROWS[4] = {ARROW_LEFT, ARROW_RIGHT, ARROW_UP, ARROW_DOWN};
      arrow(ARROWS[code - 42]);
    }
    break;
  case 57:
  case 58:
    ren.joy_look_os_psi = std::clamp(ren.joy_look_os_psi + (code == 57 ? -100.0f : 100.0f) * dt, -180.0f, 180.0f);
    ren.joy_look        = 1;
    break;
  case 59:
  case 60:
    ren.joy_look_os_the = std::clamp(ren.joy_look_os_the + (code == 59 ? 50.0f : -50.0f) * dt, -90.0f, 90.0f);
    ren.joy_look        = 1;
    break;
  case 61: ren.joy_look = 0; break;
  case 69:
  case 70: {
    const float sign = code == 69 ? -1.0f : 1.0f;
    if (veh[0].vect_EQ) f.vect_rqst = std::clamp(f.vect_rqst + sign * dt * veh[0].vect_rate, 0.0f, 1.0f);
    if (veh[0].varsweep_EQ) f.swdi_rqst = std::clamp(f.swdi_rqst + sign * 0.5f * dt, 0.0f, 1.0f);
    break;
  }
  case 71:
  case 72: {
    const float D = veh[0].disp_rat;
    if (D > 0.0f) f.disp_rat = std::clamp(f.disp_rat + (code == 71 ? 0.05f : -0.05f) * dt, 1.0f - D, 1.0f + D);
    break;
  }
  case 93:
  case 94:
    veh[0].lan_lite_psi_off =
        std::clamp(veh[0].lan_lite_psi_off + (code == 93 ? -10.0f : 10.0f) * dt, -90.0f, 90.0f);
    break;
  case 95:
  case 96:
    veh[0].lan_lite_the_off =
        std::clamp(veh[0].lan_lite_the_off + (code == 95 ? 10.0f : -10.0f) * dt, -90.0f, 90.0f);
    break;
  case 97:
  case 98:
  case 99:
  case 100:
  case 101:
  case 102: {
    // Thrusters up, down, left, right, forward, reverse.
    static constexpr int THRUSTERS[6] = {406, 407, 405, 404, 402, 403};
    update_rocket(0, THRUSTERS[code - 97], 2.0f * dt);
    break;
  }
  case 120: rotor_trim_hold(dt); break;
  default: break;
  }
}

// ---------------------------------------------------------------------------
// Release once, while up
// ---------------------------------------------------------------------------

void JOY_release_one(int code) {
  switch (code) {
  case 107: mnw.fire_key_is_down = 0; break;
  case 40:
  case 41: APP_handlemenu(1500); break;
  case 76:
  case 77: stg.parkbrake = 0.0f; break;
  case 91: nav.mode_hdng = AP_WING_LEVEL, nav.mode_alt_ = AP_PITCH_SYNC; break;
  default: break;
  }
}

// The collective governor: blade pitch of the rotor (engine 1) held for
// rotor speed at low speed, and for a flapping limit that falls with speed
// above 50 knots.
static void rotor_pitch_governor(float dt) {
  flt_struct& f = flt[0];
  if (f.engn.size() < 2 || veh[0].engn.size() < 2) return;
  flt_engn_struct& rotor = f.engn[1];
  const float      v     = f.ind_v_kts[ins_emer01 ? 1 : 0];
  float            target;
  if (v < 50.0f) {
    target = std::clamp((con.rsctorpm * rotor.tacrad_PROP - 260.0f) * 0.05f + 7.0f, 3.5f, 7.0f);
  } else {
    const float L = std::clamp(4.5f - 0.01f * v, 3.0f, 4.5f);
    const float s = sqrtf(rotor.cyclic_elev_blad_alph * rotor.cyclic_elev_blad_alph +
                          rotor.cyclic_ailn_blad_alph * rotor.cyclic_ailn_blad_alph);
    if (!s_flap_old_set) s_flap_old = s, s_flap_old_set = true;
    const float rate = dt > 0.0f ? (s - s_flap_old) / dt : 0.0f;
    s_flap_old       = s;
    target           = rotor.pitch_deg_ref + dt * std::clamp(L - s - rate, -1.0f, 1.0f);
  }
  rotor.pitch_deg_ref = clampf(toward(rotor.pitch_deg_ref, target, 6.0f * dt), veh[0].engn[1].min_pitch,
                                   veh[0].engn[1].max_pitch);
}

void JOY_release_always(int code) {
  switch (code) {
  case 120: stg.parkbrake = 1.0f; break;
  case 121:
    if (!mnw.paused) rotor_pitch_governor(mnw.prd_FM);
    break;
  default: break;
  }
}
