// OLD_otto.cpp -- the legacy autopilot panel: mode engage buttons, mode
// annunciators, target selector knobs and the targets' digital and drum
// read-outs (types 415 to 478).
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
// Reads: nav (modes, targets, test), mnw (mouse, frame period, time),
// msc.show_hotspots, ins_type, ins_size, ins_copi01, ins_esys.
// Writes: the nav targets and back-course flag, mnw.cursor_type; the modes
// only through the key handler.
#include <cmath>

#include "OLD_controls.h"
#include "OLD_hitbox.h"
#include "OLD_drawers.h"
#include "OLD_prims.h"
#include "core/hl_types.h"
#include "shell/EVENT.h"

namespace {

float& ott_heading() { return nav.hdg_hold_mag[ins_copi01 == 1 ? 1 : 0]; }

// 'v' to a whole number of 'step': halves away from zero, in floating
// point; a value that is no finite number becomes 0.
void ott_snap(float& v, double step) {
  if (!std::isfinite(v)) {
    v = 0.0f;
    return;
  }
  const double q = (double)v / step;
  v              = (float)(std::trunc(q < 0 ? q - 0.5 : q + 0.5) * step);
}

void ott_snap_all() {
  if (mnw.now_dragging) return;
  ott_snap(nav.asi_hold_kts_mac, nav.km_is_mach ? (double)0.01f : 1.0);
  ott_snap(ott_heading(), 1.0);
  ott_snap(nav.alt_hold_ft_dial, 100.0);
  ott_snap(nav.vvi_hold_fpm, 100.0);
}

// [SECTION] Engage buttons and annunciators

// The mode behind a button or light: whether it is on, and its light (2
// engaged, 1 armed).
struct ott_light {
  bool on;
  int  light;
};
// Modes in the buttons' order (446, 449, ... 476), three types each.
ott_light ott_mode_of(int m) {
  switch (m) {
    case 0: return {nav.mode_thro == AP_THRO_SPEED, 2};
    case 1: return {nav.mode_hdng == AP_HDG_SELECT, 2};
    case 2:
      return {nav.mode_hnav == AP_HNAV_ARMED || nav.mode_hnav == AP_HNAV_CAPTURED,
              nav.mode_hnav == AP_HNAV_ARMED ? 1 : 2};
    case 3: return {nav.mode_alt_ == AP_ALT_ARMED || nav.mode_alt_ == AP_ALT_HOLD, 2};
    case 4: return {nav.mode_alt_ == AP_VVI, 2};
    case 5:
      return {nav.mode_gls_ == AP_GLS_ARMED || nav.mode_gls_ == AP_GLS_CAPTURED, nav.mode_gls_ == AP_GLS_ARMED ? 1 : 2};
    case 6: return {nav.loc_is_back != 0, 2};
    case 7: return {nav.mode_alt_ == AP_FLCH, 2};
    case 8: return {nav.mode_alt_ == AP_PITCH_SYNC, 2};
    case 9: return {nav.mode_hdng == AP_WING_LEVEL, 2};
    default: return {nav.mode_alt_ == AP_PITCH_SPEED, 2};
  }
}
// The key command slot each button's mode answers to; -1 the back course,
// which the button switches itself.
constexpr int OTT_ENGAGE_SLOT[11] = {10, 11, 21, 15, 14, 23, -1, 19, 20, 12, 13};

void ott_engage_button(int type, bool test) {
  const int m = (type - 446) / 3;
  if (OLD_but_mouse_region(-12.0f, -12.0f, 12.0f, 12.0f, 0)) {
    if (OTT_ENGAGE_SLOT[m] < 0) nav.loc_is_back = nav.loc_is_back == 0 ? 1 : 0;
    else APP_handlekey_slot(OTT_ENGAGE_SLOT[m]);
  }
  const ott_light ml = ott_mode_of(m);
  if (!ml.on && !test) return;
  // The test lights every button engaged; an armed course or glideslope
  // keeps its armed light.
  const int light = ml.on && ml.light == 1 ? 1 : 2;
  OLD_plot_INS_handle(0.0f, 0.0f, 0);
  OLD_plot_INS_handle(0.0f, 0.0f, light);
}

void ott_annunciator(int type) {
  bool on = false;
  switch (type) {
    case 419: on = ott_mode_of(0).on; break;
    case 420: on = ott_mode_of(1).on; break;
    case 421: on = ott_mode_of(2).on; break;
    case 422: on = ott_mode_of(3).on; break;
    case 423: on = ott_mode_of(4).on; break;
    case 424: on = ott_mode_of(5).on; break;
    case 425: on = ott_mode_of(6).on; break;
    case 426: on = ott_mode_of(7).on; break;
    case 427: on = ott_mode_of(8).on; break;
    case 428: on = ott_mode_of(10).on; break;
    case 429: on = ott_mode_of(9).on; break;
    default: return;
  }
  if (on) OLD_plot_INS_handle(0.0f, 0.0f, 1);
}

// [SECTION] Knobs

// Target 0 speed, 1 heading, 2 altitude, 3 vertical speed.
void ott_knob(int target, float cx) {
  const float s = ins_size;
  float       d = 0.0f;
  if (OLD_in_ins_box(cx - 10.0f, -12.0f, cx + 10.0f, 8.0f)) {
    static constexpr float STEP[4] = {1.0f, 1.0f, 100.0f, 100.0f};
    static constexpr float RATE[4] = {50.0f, 30.0f, 2000.0f, 1000.0f};
    const bool mach = target == 0 && nav.km_is_mach;
    if (mnw.mouse_clicked) d = mach ? 0.01f : STEP[target];
    if (mnw.delay_dragging) d = (mach ? 0.05f : RATE[target]) * mnw.prd_FM;
    const float dx = mnw.mx - (mnw.win_x + cx * s), dy = mnw.my - (mnw.win_y - 2.0f * s);
    if (dx + dy < 0.0f) {
      mnw.cursor_type = OLD_CURSOR_KNOB_DOWN;
      d               = -d;
    } else if (dx + dy > 0.0f) {
      mnw.cursor_type = OLD_CURSOR_KNOB_UP;
    } else {
      d = 0.0f;  // the diagonal itself turns nothing
    }
  }
  auto clamp = [](float& v, float lo, float hi) {
    if (!std::isfinite(v)) v = v > 0.0f ? hi : lo;
    if (v != v) v = lo;
    v = v < lo ? lo : (v > hi ? hi : v);
  };
  switch (target) {
    case 0:
      nav.asi_hold_kts_mac += d;
      if (nav.km_is_mach) clamp(nav.asi_hold_kts_mac, 0.0f, 9.99f);
      else clamp(nav.asi_hold_kts_mac, 0.0f, 999.0f);
      break;
    case 1: {
      float& h = ott_heading();
      h += d;
      // 360 is added while below 0 and taken off while above 360, at once:
      // 0 and 360 both stay.
      h = std::isfinite(h) ? OLD_wrap(h, 0.0f, 360.0f) : 0.0f;
      break;
    }
    case 2:
      nav.alt_hold_ft_dial += d;
      clamp(nav.alt_hold_ft_dial, 0.0f, 99900.0f);
      break;
    default:
      nav.vvi_hold_fpm += d;
      clamp(nav.vvi_hold_fpm, -9999.0f, 9900.0f);
      break;
  }
}

// [SECTION] Read-outs

void ott_digital(int type) {
  switch (type) {
    case 438:
      if (nav.km_is_mach) OLD_OGL_number(44, -10.0f, -3.0f, nav.asi_hold_kts_mac, 3, 2, 0, 112);
      else OLD_OGL_number(44, -14.0f, -3.0f, nav.asi_hold_kts_mac, 4, 0, 0, 112);
      break;
    case 439: OLD_OGL_number(44, -8.0f, -3.0f, ott_heading(), 3, 0, 0, 112); break;
    case 440: OLD_OGL_number(44, -20.0f, -3.0f, nav.alt_hold_ft_dial, 5, 0, 0, 112); break;
    default: OLD_OGL_number(44, -14.0f, -3.0f, nav.vvi_hold_fpm, 4, 0, 1, 112); break;
  }
}

void ott_drums(int type) {
  switch (type) {
    case 434:
      if (nav.km_is_mach) OLD_plot_solid_tape_group(-15.0f, -4.0f, nav.asi_hold_kts_mac * 100.0f, 3);
      else OLD_plot_solid_tape_group(-15.0f, -4.0f, nav.asi_hold_kts_mac, 4);
      break;
    case 435: {
      float h = ott_heading();
      h       = std::isfinite(h) ? (float)std::trunc(h < 0 ? h - 0.5 : h + 0.5) : 0.0f;
      OLD_plot_solid_tape_group(-12.0f, -4.0f, h, 3);
      break;
    }
    case 436: OLD_plot_solid_tape_group(-18.0f, -4.0f, nav.alt_hold_ft_dial, 5); break;
    default: OLD_plot_solid_tape_group(-13.0f, -4.0f, nav.vvi_hold_fpm, 4); break;
  }
}

}  // namespace

void OLD_update_otto() {
  const int type = ins_type;
  if (type < 415 || type > 478) return;
  // 1. Power: the knobs and drums are mechanical; 442 to 445 are nothing.
  if (type >= 442 && type <= 445) return;
  const bool mechanical = type >= 430 && type <= 437;
  if (!mechanical && !ins_esys) return;
  // 2. The test lights every engage button.
  const bool test = nav.auto_test_timeout > mnw.totl_time;

  if (type >= 446) ott_engage_button(type, test);
  else if (type >= 419 && type <= 429) ott_annunciator(type);
  else if (type >= 430 && type <= 433) ott_knob(type - 430, -2.0f);
  else if (type >= 438) ott_knob(type - 438, 26.0f);

  ott_snap_all();
  if (type >= 438 && type <= 441) {
    ott_digital(type);
    if (type == 440 && !mnw.now_dragging) ott_snap(nav.alt_hold_ft_dial, 100.0);
    if (type == 441 && !mnw.now_dragging) ott_snap(nav.vvi_hold_fpm, 100.0);
  }
  if (type >= 434 && type <= 437) ott_drums(type);
}
