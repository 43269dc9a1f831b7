// hl_pfc_console.cpp -- the flight console's input: every received byte
// offered as an identifier with the next as its data, and the handler's
// stages for the axes, the yoke, the pedals and the throttle quadrant.
// Runs: main thread, every frame the console is live (update_hardware_out).
// Reads mnw (equipment, calibration, time), net (overrides), veh[0].
// Writes flt_dat, mnw (yoke ratios, buttons, calibration, PFC_found), nav
// (yoke modes), stg (toe brakes), flt[0] (trim, levers, speed brake); the
// panels (hl_pfc_panels.cpp) and the output (hl_pfc_output.cpp) follow.

#include "devices/hl_pfc_console.h"

#include <cmath>

#include "aircraft/FUNCT.h"
#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/Hl_JOY.h"
#include "shell/EVENT.h"

float flt_dat[PFC_AXES];

static int   s_frames_served;
static int   elev_trimming_dn, elev_trimming_up;
static float prev_time;  // mnw.totl_time of the previous message

int PFC_frames_served() { return s_frames_served; }

// The re-calibrate button's values: the next messages rebuild the ranges.
static constexpr float CAL_MIN_RESET = 9999.9f, CAL_MAX_RESET = -9999.9f;
// A lever whose range has equal ends reads just under one half.
static constexpr float LEVER_NEUTRAL = 0.49999997f;
// The joystick screen, and its calibration tab.
static constexpr int JOY_SCREEN = 14, JOY_TAB_CALIBRATE = 1;
// A layout with two engines and separate reverse levers.
static constexpr int LAYOUT_TWIN_REVERSE = 11;
// The per-engine failure id of the reverser, 408 + engine.
static constexpr int FAIL_ID_REVERSER_0 = 408;

static float lim(float x, float lo, float hi) { return x > lo ? (x < hi ? x : hi) : lo; }

// A range from the preference file that is not finite counts as never
// calibrated, as after the re-calibrate button.
static void mend_calibration() {
  for (int i = 0; i < PFC_AXES; i++) {
    if (std::isfinite(mnw.PFC_thro_min[i]) && std::isfinite(mnw.PFC_thro_max[i])) continue;
    for (int j = 0; j < PFC_AXES; j++) {
      mnw.PFC_thro_min[j] = CAL_MIN_RESET;
      mnw.PFC_thro_max[j] = CAL_MAX_RESET;
    }
    return;
  }
}

static float yoke_ratio(int slot) {
  const float m = mnw.PFC_thro_min[slot], M = mnw.PFC_thro_max[slot];
  if (m == M) return 0.0f;
  return lim(-1.0f + (flt_dat[slot] - m) * 2.0f / (M - m), -1.0f, 1.0f);
}

static float lever_ratio(float raw, int slot) {
  const float m = mnw.PFC_thro_min[slot], M = mnw.PFC_thro_max[slot];
  if (m == M) return LEVER_NEUTRAL;
  // a 5 % dead band at each end
  return lim(lim(-0.05f + (raw - m) * 1.1f / (M - m), -0.05f, 1.05f), 0.0f, 1.0f);
}

static void throttle(int e, float r) {
  flt[0].engn[e].thro_ref  = r * veh[0].throt_max_FWD;
  flt[0].engn[e].prop_mode = 1;
}
static void prop(int e, float r) {
  flt[0].engn[e].prop_rsc = veh[0].RSC_mingreen_PROP + (veh[0].RSC_redline_PROP - veh[0].RSC_mingreen_PROP) * r;
}
static void mixture(int e, float r) { flt[0].engn[e].mixt = r; }

// The quadrant's layouts 1..7: what each lever slot drives.
static void quadrant_layout(int T, const bool got[PFC_AXES]) {
  const float* r = flt_dat;
  switch (T) {
    case 1:
      if (got[0]) throttle(0, r[0]);
      if (got[4]) mixture(0, r[4]);
      break;
    case 2:
      if (got[0]) throttle(0, r[0]);
      if (got[2]) prop(0, r[2]);
      if (got[4]) mixture(0, r[4]);
      break;
    case 3:
      if (got[0]) flt[0].engn[0].heat = 1.0f - r[0];
      if (got[2]) throttle(0, r[2]);
      if (got[4]) mixture(0, r[4]);
      break;
    case 4:
    case 5:
      if (got[0]) T == 4 ? throttle(0, r[0]) : (void)set_thro_prop(r[0], 0, 1);
      if (got[1]) T == 4 ? throttle(1, r[1]) : (void)set_thro_prop(r[1], 1, 1);
      if (got[2]) prop(0, r[2]);
      if (got[3]) prop(1, r[3]);
      if (got[4]) mixture(0, r[4]);
      if (got[5]) mixture(1, r[5]);
      break;
    case 6:
    case 7:
      if (got[0]) prop(0, r[0]);
      if (got[1]) prop(1, r[1]);
      if (got[2]) T == 6 ? throttle(0, r[2]) : (void)set_thro_prop(r[2], 0, 1);
      if (got[3]) T == 6 ? throttle(1, r[3]) : (void)set_thro_prop(r[3], 1, 1);
      if (got[4]) mixture(0, r[4]);
      if (got[5]) mixture(1, r[5]);
      break;
  }
}

// Layout 11: two engines, each with its own reverse lever.
static void quadrant_twin_reverse(const bool got[PFC_AXES]) {
  const float* r = flt_dat;
  if (got[0]) flt[0].sbrk_rqst = 1.0f - r[0];
  const bool rev0 = r[1] < 0.1f && r[2] < 0.9f;
  const bool rev1 = r[4] < 0.1f && r[3] < 0.9f;
  if (nav.mode_thro == AP_THRO_SPEED && nav.mode_fdir == AP_FDIR_ENGAGED) return;  // the autothrottle holds them
  if (got[1] && !rev0) flt[0].engn[0].thro_ref = r[1] * veh[0].throt_max_FWD;
  if (got[2] && rev0) flt[0].engn[0].thro_ref = 1.0f - r[2] * veh[0].throt_max_REV;
  if (got[3] && rev1) flt[0].engn[1].thro_ref = 1.0f - r[3] * veh[0].throt_max_REV;
  if (got[4] && !rev1) flt[0].engn[1].thro_ref = r[4] * veh[0].throt_max_FWD;
  flt[0].engn[0].prop_mode = rev0 ? 3 : 1;
  flt[0].engn[1].prop_mode = rev1 ? 3 : 1;
}

// Layouts 8..10 and 12 on: one common reverse lever.
static void quadrant_common_reverse(int T, const bool got[PFC_AXES]) {
  const float* r = flt_dat;
  if (got[0]) flt[0].sbrk_rqst = 1.0f - r[0];
  if (got[5])
    for (int e = 0; e < 8; e++)
      if (!FAIL_is_failed(flt[0], FAIL_ID_REVERSER_0 + e)) flt[0].engn[e].prop_mode = r[5] < 0.5f ? 3 : 1;
  int first = 0, count = 0;
  if (T == 8) first = 2, count = 2;
  else if (T == 9) first = 1, count = 3;
  else if (T == 10) first = 1, count = 4;
  for (int i = 0; i < count; i++) {
    const int slot = first + i;
    if (!got[slot]) continue;
    auto& en   = flt[0].engn[i];
    en.thro_ref = r[slot] * (en.prop_mode == 3 ? veh[0].throt_max_REV : veh[0].throt_max_FWD);
  }
}

static void throttle_quadrant(const bool got[PFC_AXES]);

void UTIL_cirrus_read(uint8_t id, uint8_t data) {
  // 1. time since the previous message
  const float dt = mnw.totl_time - prev_time;
  prev_time      = mnw.totl_time;
  mend_calibration();

  // 2. axes
  bool got[PFC_AXES] = {};
  int  slot          = -1;
  switch (id) {
    case PFC_LEVER0: slot = 0; break;
    case PFC_LEVER1: slot = 1; break;
    case PFC_LEVER2: slot = 2; break;
    case PFC_LEVER3: slot = 3; break;
    case PFC_LEVER4: slot = data == 123 ? -1 : 4; break;  // 123 is no position
    case PFC_LEVER5: slot = 5; break;
    case PFC_ROLL: slot = 6; break;
    case PFC_PITCH: slot = 7; break;
    case PFC_RUDDER: slot = mnw.eq_ped_wibrk ? 8 : -1; break;
  }
  if (slot >= 0) {
    flt_dat[slot] = (float)data;
    got[slot]     = true;
  }

  // 3. yoke
  if (mnw.eq_pfc_yoke) {
    if (id == PFC_YOKE_D8) nav.mode_alt_ = AP_PITCH_SYNC, nav.mode_hdng = AP_WING_LEVEL;
    if (id == PFC_YOKE_C8) nav.mode_alt_ = AP_OFF, nav.mode_hdng = AP_OFF;
    if (id == PFC_YOKE_BUTTON) {
      static const uint8_t button_data[9] = {10, 12, 11, 2, 0, 3, 1, 5, 7};
      for (int b = 0; b < 9; b++)
        if (data == button_data[b]) mnw.n_button_pressed[b] = 1;
    }
    if (id == PFC_TRIM_DN) elev_trimming_dn = 1;
    if (id == PFC_TRIM_DN_STOP) elev_trimming_dn = 0;
    if (id == PFC_TRIM_UP) elev_trimming_up = 1;
    if (id == PFC_TRIM_UP_STOP) elev_trimming_up = 0;
    const float step = veh[0].elev_trim_speedrat * dt * 0.05f;
    if (elev_trimming_dn) flt[0].elev_trim -= step;
    if (elev_trimming_up) flt[0].elev_trim += step;
    if ((elev_trimming_dn || elev_trimming_up) && nav.mode_fdir == AP_FDIR_ENGAGED) {
      nav.mode_fdir = AP_FDIR_OFF;  // trimming by hand disconnects the autopilot
      APP_handlekey(2, mnw.key[9]);
    }
    if (got[6] && !net.getting_roll) mnw.YK_roll = JOY_curve(yoke_ratio(6), 1);
    if (got[7] && !net.getting_ptch) mnw.YK_ptch = JOY_curve(yoke_ratio(7), 0);
    if (got[8] && !net.getting_hdng) mnw.YK_hdng = JOY_curve(yoke_ratio(8), 2);
  }

  // 4. toe brakes: data 110 and above none, 70 and below full
  if (mnw.eq_pfc_pedals && !net.getting_gearbrake) {
    if (id == PFC_BRAKE_L) stg.l_brake_add = lim((data - 110.0f) * -0.025f, 0.0f, 1.0f);
    if (id == PFC_BRAKE_R) stg.r_brake_add = lim((data - 110.0f) * -0.025f, 0.0f, 1.0f);
  }

  // 5. throttle quadrant
  if (mnw.eq_pfc_throt != 0) throttle_quadrant(got);

  // 6 on. switch panel, radio stack and autopilot panel
  if (mnw.eq_pfc_avio) PFC_panel_read(id, data, dt);
}

static void throttle_quadrant(const bool got[PFC_AXES]) {
  const int T = mnw.eq_pfc_throt;
  if (mnw.top_win == JOY_SCREEN && stg.joyW_tab == JOY_TAB_CALIBRATE)
    for (int i = 0; i < PFC_AXES; i++)
      if (got[i]) {
        if (flt_dat[i] < mnw.PFC_thro_min[i]) mnw.PFC_thro_min[i] = flt_dat[i];
        if (flt_dat[i] > mnw.PFC_thro_max[i]) mnw.PFC_thro_max[i] = flt_dat[i];
      }
  for (int i = 0; i < 6; i++)
    if (got[i]) flt_dat[i] = lever_ratio(flt_dat[i], i);
  if (T >= 1 && T <= 7) quadrant_layout(T, got);
  else if (T == LAYOUT_TWIN_REVERSE) quadrant_twin_reverse(got);
  else quadrant_common_reverse(T, got);
}

void UTIL_cirrus_update() {
  s_frames_served++;
  // the lamps and windows, twenty times a second
  PFC_output_cycle();
  // Every byte is offered as an identifier with the next as its data (0
  // after the last): data bytes lie below 0x80 and match no identifier, and
  // a message cut between frames has its data byte offered alone next time.
  int n = 0;
  if (read_from_com(XBYT_PFC_in, &n, HW_PFC)) {
    mnw.PFC_found = 1;
    for (int i = 0; i < n; i++) UTIL_cirrus_read(XBYT_PFC_in[i], i + 1 < n ? XBYT_PFC_in[i + 1] : 0);
  }
}

void PFC_reset() {
  for (float& v : flt_dat) v = 0.0f;
  elev_trimming_dn = elev_trimming_up = 0;
  prev_time        = 0.0f;
  pfc              = PfcPanelState{};
  PFC_output_reset();
}
