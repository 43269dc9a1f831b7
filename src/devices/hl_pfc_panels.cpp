// hl_pfc_panels.cpp -- the flight console's switch panel, simulator keys,
// instrument knobs, radio stack and autopilot panel: the handler's stages
// after the flight controls, only while the console's avionics stack is on.
// Runs: main thread, once per received byte, from UTIL_cirrus_read.
// Reads mnw (times, screen, equipment), veh[0], ins_copi01, ins_emer01.
// Writes pfc, ARM_alt, stg (switches, fuel, brake, transponder mode), flt[0]
// (lights, engines, gyro drift), nav (radios, knobs, autopilot), net
// (last_PFC_auto_button_input), the ADF timer.

#include <cmath>
#include <cstdint>

#include "aircraft/FUNCT.h"
#include "avionics/p_radios.h"
#include "avionics/p_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/hl_pfc_console.h"
#include "panel/p_update.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell/hl_mnw.h"
#include "sim/init_flt.h"

PfcPanelState pfc;

// The files of the devices folder are compiled together: the helpers keep
// to a namespace of their own.
namespace pfc_panels {

// The rate limiter's spacing: one accepted action per 0.15 s of real time,
// shared by the radio buttons, the simulator keys and the autopilot buttons.
static constexpr float RL_SPACING_SEC = 0.15f;
// Starter run after a starter message: pistons catch at once, turbines spool.
static constexpr float START_PISTON_SEC = 1.0f, START_TURBINE_SEC = 10.0f;
// The parking brake holds this long after the last D5 without the toggle.
static constexpr float PARK_HOLD_SEC = 1.0f;
// The cockpit switch the gear lever works, and the key slots the console
// presses (their meaning is the key commands').
static constexpr int DASH_GEAR_HANDLE = 13;
static constexpr int KEY_SLOT_B5 = 0, KEY_SLOT_AP_DISCONNECT = 9, KEY_SLOT_90_1 = 65, KEY_SLOT_90_2 = 66;
// The restart's command and placement (the end of the current runway).
static constexpr int RESTART_COMMAND = 608, RESTART_PLACEMENT = 601;
// The menu command B2 runs after closing any screen.
static constexpr int MENU_COMMAND_B2 = 1500;
// The screens B3 and B4 open (a second press closes).
static constexpr int SCREEN_B3 = 16, SCREEN_B4 = 4;
// Audio selection: the radio's own value, or 99 for none.
static constexpr int AUDIO_NONE = 99;
// The standard altimeter setting, inHg.
static constexpr float BARO_STANDARD_HG = 29.92f;
// The radio slot of the DME, of the ADF.
static constexpr int RADIO_ADF = 2, RADIO_DME = 5;
// The counter of autopilot presses runs 1xx .. 9xx, then 0xx.
static constexpr int PRESS_STEP = 100, PRESS_WRAP = 1000;

static float lim(float x, float lo, float hi) { return x > lo ? (x < hi ? x : hi) : lo; }
// A side index out of 0..1 (from a plug-in) reads as 0.
static int side01(int32_t s) { return s == 1 ? 1 : 0; }
// Kept within lo..hi by whole turns; 360 stays, a wild value ends at once
// and a value that is not a number becomes 0.
static float keep_within(float x, float lo, float hi) {
  const float w = fltwrap(x, lo, hi);
  return std::isfinite(w) ? w : 0.0f;
}
static void press_key(int slot) { APP_handlekey(2, mnw.key[slot]); }

// True, and the time taken, when no limited action came in the last 0.15 s.
static bool rate_limit_ok() {
  if (!(mnw.real_time > pfc.rl_prev_time + RL_SPACING_SEC)) return false;
  pfc.rl_prev_time = mnw.real_time;
  return true;
}

// The engines the aircraft has, within the flight record.
static int engines() {
  const int n = veh[0].num_engines;
  const int m = (int)flt[0].engn.size();
  return n < 0 ? 0 : (n < m ? n : m);
}
static flt_engn_struct* engine(int e) { return e < (int)flt[0].engn.size() ? &flt[0].engn[e] : nullptr; }

// Switches, starters, magnetos, lights, pumps, gear lever, cowl flaps and
// fuel selectors.
static void switch_panel(uint8_t id, uint8_t data) {
  switch (id) {
    case PFC_ON_BATTERY:
      if (stg.battery == 0) pfc.panel_reqst_reset = 1;
      stg.battery = 1;
      break;
    case PFC_OFF_BATTERY: stg.battery = 0; break;
    case PFC_ON_GEN_0: stg.generator[0] = 1; break;
    case PFC_OFF_GEN_0: stg.generator[0] = 0; break;
    case PFC_ON_GEN_1: stg.generator[1] = 1; break;
    case PFC_OFF_GEN_1: stg.generator[1] = 0; break;
    case PFC_ON_AVIONICS:
      pfc.panel_reqst_reset = 1;
      stg.avionics          = 1;
      break;
    case PFC_OFF_AVIONICS: stg.avionics = 0; break;
    case PFC_STARTER:
      if (!mnw.eq_pfc_centercon && (data == 1 || data == 2)) {
        const int  e      = data - 1;
        const bool piston = e < (int)veh[0].engn.size() &&
                            (veh[0].engn[e].engn_type == ENGN_PISTON_CARB || veh[0].engn[e].engn_type == ENGN_PISTON_INJ);
        stg.start_time[e] = mnw.totl_time + (piston ? START_PISTON_SEC : START_TURBINE_SEC);
      }
      break;
    case PFC_MAGNETO_0:
    case PFC_MAGNETO_1:
      if (!mnw.eq_pfc_centercon && data <= 3)
        if (flt_engn_struct* en = engine(id == PFC_MAGNETO_0 ? 0 : 1)) en->ignition = data;
      break;
    case PFC_LIGHTS:
      flt[0].nav_lite = (data & 0x02) ? 1 : 0;
      flt[0].bea_lite = flt[0].str_lite = (data & 0x01) ? 1 : 0;
      flt[0].lan_lite = (data & 0x04) ? 1 : 0;
      flt[0].tax_lite = (data & 0x08) ? 1 : 0;
      break;
    case PFC_ON_PITOT: stg.ice_pitot_heat[0] = stg.ice_pitot_heat[1] = 1; break;
    case PFC_OFF_PITOT: stg.ice_pitot_heat[0] = stg.ice_pitot_heat[1] = 0; break;
    case PFC_ON_PUMP_0: stg.fuel_pump[0] = 1; break;
    case PFC_OFF_PUMP_0: stg.fuel_pump[0] = 0; break;
    case PFC_ON_PUMP_1: stg.fuel_pump[1] = 1; break;
    case PFC_OFF_PUMP_1: stg.fuel_pump[1] = 0; break;
    case PFC_ON_ALT_AIR:
    case PFC_OFF_ALT_AIR:
      for (int e = 0; e < 2; e++)
        if (flt_engn_struct* en = engine(e)) en->alta = id == PFC_ON_ALT_AIR ? 1.0f : 0.0f;
      break;
    case PFC_ON_GEAR_DOWN:
      if (flt[0].gear_handle != 0) update_dashbool(DASH_GEAR_HANDLE, 0);
      break;
    case PFC_OFF_GEAR_UP:
      if (flt[0].gear_handle == 0) update_dashbool(DASH_GEAR_HANDLE, 0);
      break;
    case PFC_KEYS_65_66:
      if (data == 1) press_key(KEY_SLOT_90_1);
      if (data == 2) press_key(KEY_SLOT_90_2);
      break;
    case PFC_COWL_0:
    case PFC_COWL_1:
      if (data == 1 || data == 2)
        if (flt_engn_struct* en = engine(id == PFC_COWL_0 ? 0 : 1)) en->cowl = lim(en->cowl + (data == 1 ? -0.2f : 0.2f), 0.0f, 1.0f);
      break;
    case PFC_FUEL_LEFT:
    case PFC_FUEL_RIGHT: {
      static const int32_t selector[4] = {0, 1, 4, 2};
      if (data <= 3) (id == PFC_FUEL_LEFT ? pfc.lft_sel : pfc.rgt_sel) = selector[data];
      break;
    }
    case PFC_ON_HEAT:
    case PFC_OFF_HEAT:
      for (int e = 0; e < engines(); e++) flt[0].engn[e].heat = id == PFC_ON_HEAT ? 1.0f : 0.0f;
      break;
  }
}

// The parking brake: toggled by D5 with the toggle option, else held for a
// second after the last D5 and released by any later byte.
static void parking_brake(uint8_t id) {
  if (mnw.eq_pfc_brake_tog) {
    if (id == PFC_PARK_BRAKE && rate_limit_ok()) stg.parkbrake = stg.parkbrake > 0.5f ? 0.0f : 1.0f;
    return;
  }
  if (id == PFC_PARK_BRAKE) pfc.off_time = mnw.totl_time + PARK_HOLD_SEC;
  stg.parkbrake = pfc.off_time > mnw.totl_time ? 1.0f : 0.0f;
}

// The tank selection and transfer from the latched selectors, every call.
static void fuel_selection(uint8_t id, uint8_t data) {
  const bool a = pfc.lft_sel == 1 || pfc.lft_sel == 4;
  const bool b = pfc.rgt_sel == 2 || pfc.lft_sel == 4;
  stg.fuel_tank_sel    = a && b ? 4 : b ? 2 : a ? 1 : 0;
  stg.fuel_tank_xfr_to = pfc.lft_sel == 2 ? 2 : pfc.rgt_sel == 1 ? 1 : 0;
  if (id == PFC_FUEL_RIGHT && data >= 0x10 && data <= 0x12) stg.fuel_tank_xfr_to = data - 0x10;
}

static void simulator_keys(uint8_t id) {
  if (id < PFC_KEY_RESTART || id > PFC_KEY_SLOT_0) return;
  if (!rate_limit_ok()) return;
  switch (id) {
    case PFC_KEY_RESTART:
    case PFC_KEY_RESTART_2: init_flt_0(RESTART_COMMAND, RESTART_PLACEMENT); break;
    case PFC_KEY_SLOT_0: press_key(KEY_SLOT_B5); break;
    case PFC_KEY_WINDOW_16: MACIBM_startwind(mnw.top_win == SCREEN_B3 ? 0 : SCREEN_B3, "PFC"); break;
    case PFC_KEY_WEATHER: MACIBM_startwind(mnw.top_win == SCREEN_B4 ? 0 : SCREEN_B4, "PFC"); break;
    case PFC_KEY_MENU:
      MACIBM_startwind(0, "PFC");
      APP_handlemenu(MENU_COMMAND_B2);
      break;
  }
}

// The instrument knobs. The three course knobs (0x04, 0x05, 0x01) keep
// their values within range on every call, turned or not.
static void knobs(uint8_t id, uint8_t data) {
  const int   side = side01(ins_copi01);
  const int   emer = side01(ins_emer01);
  const bool  turn = id == PFC_F_KNOB || id == PFC_E_KNOB;
  const float dir  = id == PFC_F_KNOB ? -1.0f : 1.0f;  // F8 down, E8 up
  const int   knob = turn ? data & ~PFC_KNOB_FAST : -1;
  const bool  fast = turn && (data & PFC_KNOB_FAST);
  const float course_step = knob >= 0 ? dir * (fast ? 2.0f : 1.0f) : 0.0f;

  if (knob == 0x00) {
    if (veh[0].has_radalt) nav.radalt_bug_ft = lim(nav.radalt_bug_ft + dir * (fast ? 10.0f : 5.0f), 0.0f, 2500.0f);
    else nav.CARD_mag[RADIO_ADF][side] = keep_within(nav.CARD_mag[RADIO_ADF][side] - course_step, 0.0f, 360.0f);
  }
  if (knob == 0x02) nav.hdg_hold_mag[0] = keep_within(nav.hdg_hold_mag[0] + dir * (fast ? 3.0f : 1.0f), 0.0f, 360.0f);
  if (knob == 0x03) nav.baro_setting_HG[0] = lim(nav.baro_setting_HG[0] + dir * (fast ? 0.01f : 0.005f), 0.0f, 35.0f);

  nav.OBS_mag[0][side] = keep_within(nav.OBS_mag[0][side] + (knob == 0x04 ? course_step : 0.0f), 0.0f, 360.0f);
  nav.OBS_mag[1][side] = keep_within(nav.OBS_mag[1][side] + (knob == 0x05 ? course_step : 0.0f), 0.0f, 360.0f);
  if (veh[0].has_hsi) {
    const int32_t h = nav.HSI_sel[side];
    const int     s = h == 2 ? 4 : (h == 1 ? 1 : 0);  // slot 2 of the HSI is the GPS course, slot 4
    nav.OBS_mag[s][side] = keep_within(nav.OBS_mag[s][side] + (knob == 0x01 ? course_step : 0.0f), 0.0f, 360.0f);
  } else {
    flt[0].dg_drift[emer] = keep_within(flt[0].dg_drift[emer] - (knob == 0x01 ? course_step : 0.0f), -180.0f, 180.0f);
  }
}

// The audio selection toggles between the radio's own value and none.
static void toggle_audio(int own) { nav.audio_sel = nav.audio_sel == own ? AUDIO_NONE : own; }
static void swap(int32_t& a, int32_t& b) {
  const int32_t t = a;
  a = b, b = t;
}
// The ADF's standby frequency into 0 .. 999 kHz, whatever it held.
static int32_t adf_wrap(int64_t khz) { return (int32_t)(((khz % 1000) + 1000) % 1000); }

static void radio_stack(uint8_t id, uint8_t data) {
  const bool f    = id >= PFC_F_COM1 && id <= PFC_F_ADF;
  const bool e    = id >= PFC_E_COM1 && id <= PFC_E_ADF;
  if (!f && !e) return;
  const int  step = f ? -1 : 1;
  const int  r    = id & 0x0F;  // 0 COM1, 1 NAV1, 2 COM2, 3 NAV2, 4 DME, 5 ADF
  if (r == 4) {  // DME
    if (f && data == 7) nav.DME_mode = 0;
    if (f && data == 8) nav.DME_mode = 1;
    if (f && data == 1) nav.DME_mode = 2;
    if (f && (data == 5 || data == 6)) nav.nav_power[RADIO_DME] = 1, nav.DME_01 = data - 5;
    if (f && data == 0) nav.nav_power[RADIO_DME] = 0;
    if (data == 3) NAVinc(&nav.Nfreq[RADIO_DME], step, 1);
    if (data == 4) NAVinc(&nav.Nfreq[RADIO_DME], 5 * step, 2);
    if (data == 9) nav.RMI_sel[0] = f ? 1 : 0;
    return;
  }
  if (f && data <= 2 && !rate_limit_ok()) return;
  switch (r) {
    case 0:
    case 2: {  // COM1, COM2
      const int c = r / 2;
      if (f && data == 0) nav.nav_power[c] = !nav.nav_power[c], nav.com_power[c] = nav.nav_power[c];
      if (f && data == 1) swap(nav.Cfreq[c], nav.CfreqSTDBY[c]);
      if (f && data == 2) toggle_audio(10 + c);
      if (data == 3) COMinc(&nav.CfreqSTDBY[c], step, 1);
      if (data == 4) COMinc(&nav.CfreqSTDBY[c], 5 * step, 2);
      break;
    }
    case 1:
    case 3: {  // NAV1, NAV2
      const int n = r / 2;
      if (f && data == 0) (n == 0 ? pfc.show_rad1 : pfc.show_rad2) ^= 1;
      if (f && data == 1) swap(nav.Nfreq[n], nav.NfreqSTDBY[n]);
      if (f && data == 2) toggle_audio(n);
      if (data == 3) NAVinc(&nav.NfreqSTDBY[n], step, 1);
      if (data == 4) NAVinc(&nav.NfreqSTDBY[n], 5 * step, 2);
      break;
    }
    case 5:  // ADF
      if (f && data == 0) nav.nav_power[RADIO_ADF] = !nav.nav_power[RADIO_ADF];
      if (f && data == 1) swap(nav.Nfreq[RADIO_ADF], nav.NfreqSTDBY[RADIO_ADF]);
      if (f && data == 2) toggle_audio(RADIO_ADF);
      if (data == 3 || data == 4) {
        nav.NfreqSTDBY[RADIO_ADF] = adf_wrap((int64_t)nav.NfreqSTDBY[RADIO_ADF] + step * (data == 3 ? 20 : 1));
        adf_timer_showing         = 0;
      }
      if (f && data >= 5 && data <= 7 && rate_limit_ok()) {
        if (data == 5) pfc.adf_ant ^= 1;
        if (data == 6) pfc.adf_bfo ^= 1;
        if (data == 7) adf_timer_running = !adf_timer_running, adf_timer_showing = 1;
      }
      if (f && data == 8) adf_timer_sec = 0.0f, adf_timer_showing = 1;
      break;
  }
}

static void transponder(uint8_t id, uint8_t data) {
  if ((id == PFC_XPNDR_MODE || id == PFC_F_XPNDR) && data <= 4) stg.tran_mode = data;
  if ((id == PFC_F_XPNDR || id == PFC_E_XPNDR) && data >= 5 && data <= 8)
    XPNinc(&nav.transponder, id == PFC_F_XPNDR ? -1 : 1, data - 4);
  if (id == PFC_F_XPNDR && data == 9) update_XPNDR(1);
}

// A setting moved by 'step' and rounded to a multiple of it, halves away
// from zero (4950 up 100 gives 5050, shown as 5100).
static float step_rounded(float x, float step) { return (float)intround((x + step) / 100.0f) * 100.0f; }

// The autopilot panel's settings and the code of its button, if any.
static int autopilot_settings(uint8_t id, uint8_t data) {
  const bool f = id == PFC_F_AP2, e = id == PFC_E_AP2;
  if (mnw.eq_pfc_centercon && (f || e)) {
    const float s = f ? -1.0f : 1.0f;
    if (data == 0x0B) nav.asi_hold_kts_mac += s * (nav.km_is_mach ? 0.1f : 10.0f);
    if (data == 0x0C) nav.asi_hold_kts_mac += s * (nav.km_is_mach ? 0.01f : 1.0f);
    if (f && data == 0x0A) nav.baro_setting_HG[0] = BARO_STANDARD_HG;
  }
  veh[0].has_hdg_set = veh[0].has_vvi_set = veh[0].has_alt_set = 1;
  if (f || e) {
    const float s = f ? -100.0f : 100.0f;
    if (data == 0x0F) nav.alt_hold_ft_dial = step_rounded(nav.alt_hold_ft_dial, s);
    if (data == 0x10) nav.vvi_hold_fpm = step_rounded(nav.vvi_hold_fpm, s);
    if (data == 0x11) nav.vvi_alt_is_alt = f ? 1 : 0;
  }

  int code = PFC_AP_NONE;
  if (id == PFC_F_AP) {
    static const int f6[10] = {PFC_AP_ENGAGE, PFC_AP_PITCH_DN, PFC_AP_PITCH_UP, PFC_AP_DIRECTOR, PFC_AP_ALT_HOLD,
                               PFC_AP_HEADING, PFC_AP_NAV, PFC_AP_APPROACH, PFC_AP_BACK_COURSE, PFC_AP_TEST};
    if (data <= 9) code = f6[data];
  }
  if (id == PFC_E_AP && data == 1) code = PFC_AP_PITCH_DN_UP;
  if (id == PFC_E_AP && data == 2) code = PFC_AP_PITCH_UP_UP;
  if (id == PFC_E_AP && data == 9) code = PFC_AP_TEST_UP;
  if (f) {
    switch (data) {
      case 0x0D: code = PFC_AP_ALT_SELECT; break;
      case 0x0E: code = PFC_AP_ALT_ARM; break;
      case 0: code = PFC_AP_F9_0; break;
      case 1: code = PFC_AP_FULL_THROTTLE; break;
      case 7: code = PFC_AP_F9_7; break;
      case 9: code = PFC_AP_F9_9; break;
      case 8: code = PFC_AP_F9_8; break;
    }
  }
  if (id == PFC_AP_SWITCHES) {  // the later rule wins
    if (data & 0x08) code = PFC_AP_THRO_OFF;
    if (data & 0x04) code = PFC_AP_YAW_DAMPER;
    stg.ice_all       = (data & 0x02) ? 1 : 0;
    const int32_t bit = data & 0x01;
    if (!pfc.old_auto_throt && bit) code = PFC_AP_THRO_ON;
    if (pfc.old_auto_throt && !bit) code = PFC_AP_THRO_SWITCH_OFF;
    pfc.old_auto_throt = bit;
  }
  return code;
}

static int sign1(float x) { return x < 0.0f ? -1 : 1; }

// The counter of presses in the hundreds (1 .. 9, then 0) and the code.
// Only the hundreds digit is carried over, so whatever a plug-in left in
// the field the sum stays within 0 .. 999.
static int32_t count_press(int32_t last, int code) {
  int hundreds = ((last / PRESS_STEP) % 10 + 10) % 10;
  int v        = hundreds * PRESS_STEP + PRESS_STEP;
  if (v == PRESS_WRAP) v = 0;
  return v + code;
}

static void autopilot_button(int code) {
  net.last_PFC_auto_button_input = count_press(net.last_PFC_auto_button_input, code);
  switch (code) {
    case PFC_AP_DIRECTOR:
      if (nav.mode_fdir == AP_FDIR_OFF) nav.mode_fdir = AP_FDIR_DIRECTOR;
      else if (nav.mode_fdir == AP_FDIR_DIRECTOR || nav.mode_fdir == AP_FDIR_ENGAGED) {
        nav.mode_fdir = AP_FDIR_OFF;
        press_key(KEY_SLOT_AP_DISCONNECT);
      }
      break;
    case PFC_AP_ENGAGE:
      if (nav.mode_fdir == AP_FDIR_DIRECTOR) nav.mode_fdir = AP_FDIR_ENGAGED;
      else if (nav.mode_fdir == AP_FDIR_ENGAGED) nav.mode_fdir = AP_FDIR_DIRECTOR;
      break;
    case PFC_AP_ALT_SELECT: {
      const float ind_h = flt[0].ind_h_ft[side01(nav.ap_src)];
      const bool  same  = sign1(nav.alt_hold_ft_dial - ind_h) == sign1(nav.vvi_hold_fpm);
      nav.mode_alt_     = ARM_alt && same ? AP_ALT_ARMED : AP_VVI;
      ARM_alt           = 0;
      break;
    }
    case PFC_AP_ALT_ARM: ARM_alt = 1; break;
    case PFC_AP_BACK_COURSE: nav.loc_is_back = !nav.loc_is_back; break;
    case PFC_AP_ALT_HOLD:
      nav.mode_alt_        = nav.mode_alt_ == AP_ALT_HOLD ? AP_OFF : AP_ALT_HOLD;
      nav.alt_hold_ft_dial = nav.alt_hold_ft_use = flt[0].ind_h_ft[side01(ins_emer01)];
      break;
    case PFC_AP_HEADING: nav.mode_hdng = nav.mode_hdng == AP_HDG_SELECT ? AP_OFF : AP_HDG_SELECT; break;
    case PFC_AP_NAV:
      nav.mode_hnav = (nav.mode_hnav == AP_HNAV_ARMED || nav.mode_hnav == AP_HNAV_CAPTURED) ? AP_OFF : AP_HNAV_ARMED;
      nav.mode_gls_ = AP_OFF;
      break;
    case PFC_AP_APPROACH:
      if ((nav.mode_hnav == AP_HNAV_ARMED || nav.mode_hnav == AP_HNAV_CAPTURED) &&
          (nav.mode_gls_ == AP_GLS_ARMED || nav.mode_gls_ == AP_GLS_CAPTURED))
        nav.mode_hnav = nav.mode_gls_ = AP_OFF;
      else nav.mode_hnav = AP_HNAV_ARMED, nav.mode_gls_ = AP_GLS_ARMED;
      break;
    case PFC_AP_PITCH_DN: pfc.dn_ptch_trimming = 1; break;
    case PFC_AP_PITCH_DN_UP: pfc.dn_ptch_trimming = 0; break;
    case PFC_AP_PITCH_UP: pfc.up_ptch_trimming = 1; break;
    case PFC_AP_PITCH_UP_UP: pfc.up_ptch_trimming = 0; break;
    case PFC_AP_TEST: nav.auto_test_timeout = mnw.totl_time + 1.0f; break;
    case PFC_AP_FULL_THROTTLE:
      for (int e = 0; e < engines(); e++) set_thro(e, veh[0].throt_max_FWD);
      break;
    case PFC_AP_THRO_OFF:
      if (nav.mode_thro == AP_THRO_SPEED) nav.mode_thro = AP_OFF;
      break;
    case PFC_AP_YAW_DAMPER: stg.yaw_damper_on = !stg.yaw_damper_on; break;
    case PFC_AP_THRO_ON: nav.mode_thro = AP_THRO_SPEED; break;
    case PFC_AP_THRO_SWITCH_OFF: nav.mode_thro = AP_OFF; break;
  }
  if ((code == PFC_AP_DIRECTOR || code == PFC_AP_ENGAGE) && nav.mode_fdir == AP_FDIR_OFF) ARM_alt = 0;
}

static void autopilot_panel(uint8_t id, uint8_t data, float dt) {
  const int code = autopilot_settings(id, data);
  if (code != PFC_AP_NONE && rate_limit_ok()) autopilot_button(code);
  // the pitch-hold control steps once per press, limited or not, and then
  // moves two degrees a second while held
  if (code == PFC_AP_PITCH_UP) nav.syn_hold_deg += 1.0f;
  if (code == PFC_AP_PITCH_DN) nav.syn_hold_deg -= 1.0f;
  if (pfc.up_ptch_trimming) nav.syn_hold_deg += dt * 2.0f;
  if (pfc.dn_ptch_trimming) nav.syn_hold_deg -= dt * 2.0f;
}

static void panel_read(uint8_t id, uint8_t data, float dt) {
  // switches first: the fuel derivation reads the selectors they latch
  switch_panel(id, data);
  parking_brake(id);
  fuel_selection(id, data);
  // function keys, knobs and radios share the rate limiter with the
  // autopilot buttons
  simulator_keys(id);
  knobs(id, data);
  radio_stack(id, data);
  transponder(id, data);
  autopilot_panel(id, data, dt);
}

}  // namespace pfc_panels

void PFC_panel_read(uint8_t id, uint8_t data, float dt) { pfc_panels::panel_read(id, data, dt); }
