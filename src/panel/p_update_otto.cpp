// p_update_otto.cpp -- the autopilot's panel pieces: mode-engage buttons,
// mode lights, target knobs with the bank-angle ring, digital and drum
// read-outs, the combined climb-rate/altitude selector (update_otto); the
// two-axis autopilot unit (update_otto_stec) and the filled autopilot
// console (update_otto_console).
// Runs: main thread, in the panel pass with the instrument context set.
// Reads: the instrument context, mnw (mouse, pulses, time), nav, stg.
// Writes: nav (targets, back course; the modes through the key commands),
// mnw.cursor_type.
//
// A mode button does not change a mode itself: it runs the key command of
// that mode, so keys, panel buttons and serial hardware share one set of
// mode rules.

#include <cmath>
#include <cstdint>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "shell/EVENT.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"
#include "sim/autopilot.h"

namespace {

// [SECTION] Shared pieces

bool in(int t, int lo, int hi) { return t >= lo && t <= hi; }
bool lights_test() { return nav.auto_test_timeout > mnw.totl_time; }
bool alt_is(int a, int b) { return nav.mode_alt_ == a || nav.mode_alt_ == b; }
bool hnav_on() { return nav.mode_hnav == AP_HNAV_ARMED || nav.mode_hnav == AP_HNAV_CAPTURED; }
bool gls_on() { return nav.mode_gls_ == AP_GLS_ARMED || nav.mode_gls_ == AP_GLS_CAPTURED; }
float cell_units() { return tex_dx_vis[3] / NUM_DIM; }

// The digit strip (layer 3) bound, in a tint, quads open.
void begin_digits(int colour) {
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(3), 0, 0);
  OGL_setcolorINDEX(colour, 1.0f);
  glBegin(GL_QUADS);
}

// The number a read-out of 'positions' digits shows of |v| x 10^d: -1 for
// a value that is not finite (all blank), the largest the positions hold
// for a larger one. Plug-ins and serial hardware write these targets.
int64_t shown(float v, int positions, int d) {
  static constexpr int64_t POW10[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  const double             a        = std::fabs((double)v) * (double)POW10[d];
  if (!std::isfinite(a)) return -1;
  const double n = std::round(a);
  return n >= (double)POW10[positions] ? POW10[positions] - 1 : (int64_t)n;
}

// A digital read-out: 'positions' digits of |v| x 10^d from x0 units, cells
// of layer 3 (row k for position k of 'rows'), a period after the first
// position when d > 0, the dash left of the first when v < 0 and 'dash'.
// A zero digit above the number's length shows the blank cell, the units
// too, so zero leaves every cell blank.
void readout(float x0, float y, float v, int positions, int d, float rows, bool dash, int colour) {
  static constexpr int64_t POW10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  const int64_t            n        = shown(v, positions, d);
  const float              w        = cell_units() * ins_size;
  const float              X        = (float)intround(x0 * ins_size + mnw.win_x);
  const float              Y        = (float)intround(y * ins_size + mnw.win_y);
  begin_digits(colour);
  if (dash && v < 0.0f && n >= 0) NUM_plot_dig_INLOOP(X - w, Y, NUM_dash, 0, 3, rows);
  float cx = X;
  for (int k = positions - 1; k >= 0; k--) {
    const int digit = n < 0 ? 0 : (int)(n / POW10[k] % 10);
    const int cell  = n < 0 || (digit == 0 && n < POW10[k + 1]) ? NUM_lead_zero : digit;
    NUM_plot_dig_INLOOP(cx, Y, cell, k, 3, rows);
    cx += w;
    if (d > 0 && k == positions - 1) {
      NUM_plot_dig_INLOOP(cx, Y, NUM_period, 0, 3, rows);
      cx += w;
    }
  }
  glEnd();
}

// Band 'band' of 16 equal horizontal bands of a layer's visible height (from
// texture coordinate 0), drawn at full visible width centred on (x, y).
void plot_band(float x, float y, int band, int layer) {
  const float tot_w = tex_dx_tot[layer], tot_h = tex_dy_tot[layer];
  if (!(tot_w > 0.0f) || !(tot_h > 0.0f)) return;
  const float w = std::round(tex_dx_vis[layer] * ins_size), h = std::round(tex_dy_vis[layer] * ins_size / 16.0f);
  const float X = std::round(x * ins_size + mnw.win_x - w / 2.0f), Y = std::round(y * ins_size + mnw.win_y - h / 2.0f);
  const float s1 = tex_dx_vis[layer] / tot_w, tb = tex_dy_vis[layer] / tot_h / 16.0f;
  const float t0 = band * tb, t1 = t0 + tb;
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(layer), 0, 0);
  OGL_setcolorINDEX(0, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, t0), glVertex2f(X, Y);
  glTexCoord2f(0.0f, t1), glVertex2f(X, Y + h);
  glTexCoord2f(s1, t1), glVertex2f(X + w, Y + h);
  glTexCoord2f(s1, t0), glVertex2f(X + w, Y);
  glEnd();
}

// [SECTION] Buttons and lights

// One row per mode button: its first type (three looks follow), the key
// command it runs (0: the back-course toggle), and its lit and second
// states.
struct button_row {
  int first_type, slot;
  bool (*lit)();
  bool (*second)();
};
bool never() { return false; }
const button_row BUTTONS[] = {
    {446, AP_THRO_SPEED, [] { return nav.mode_thro == AP_THRO_SPEED; }, never},
    {449, AP_HDG_SELECT, [] { return nav.mode_hdng == AP_HDG_SELECT; }, never},
    {473, AP_WING_LEVEL, [] { return nav.mode_hdng == AP_WING_LEVEL; }, never},
    {476, AP_PITCH_SPEED, [] { return nav.mode_alt_ == AP_PITCH_SPEED; }, never},
    {458, AP_VVI, [] { return nav.mode_alt_ == AP_VVI; }, never},
    {455, AP_ALT_ARMED, [] { return nav.mode_alt_ == AP_ALT_ARMED; }, [] { return nav.mode_alt_ == AP_ALT_HOLD; }},
    {678, AP_VNAV_ARMED, [] { return nav.mode_alt_ == AP_VNAV_ARMED; }, [] { return nav.mode_alt_ == AP_VNAV_HOLD; }},
    {467, AP_FLCH, [] { return nav.mode_alt_ == AP_FLCH; }, never},
    {470, AP_PITCH_SYNC, [] { return nav.mode_alt_ == AP_PITCH_SYNC; }, never},
    {452, AP_HNAV_ARMED, [] { return nav.mode_hnav == AP_HNAV_ARMED; },
     [] { return nav.mode_hnav == AP_HNAV_CAPTURED; }},
    {461, AP_GLS_ARMED, [] { return nav.mode_gls_ == AP_GLS_ARMED; }, [] { return nav.mode_gls_ == AP_GLS_CAPTURED; }},
    {464, 0, [] { return nav.loc_is_back != 0; }, never},
};

void otto_buttons(int t) {
  for (const button_row& b : BUTTONS) {
    if (!in(t, b.first_type, b.first_type + 2)) continue;
    // The button's face, and at least 12 units each way: a frame of its
    // three-frame strip.
    const float hw = std::fmax(12.0f, tex_dx_vis[0] / 6.0f), hh = std::fmax(12.0f, tex_dy_vis[0] / 2.0f);
    if (but_mouse_region(-hw, -hh, hw, hh, 0)) {
      if (b.slot)
        APP_handlekey_slot(b.slot);
      else
        nav.loc_is_back = nav.loc_is_back ? 0 : 1;
    }
    const int state = b.second() ? 2 : (b.lit() || lights_test()) ? 1 : 0;
    if (ins_avio) plot_ins_overlay(0.0f, 0.0f, 0.0f, state, 3.0f, state > 0, 0, 0);
    return;
  }
}

struct light_row {
  int type;
  bool (*lit)();
};
const light_row LIGHTS[] = {
    {419, [] { return nav.mode_thro == AP_THRO_SPEED; }},
    {420, [] { return nav.mode_hdng == AP_HDG_SELECT; }},
    {429, [] { return nav.mode_hdng == AP_WING_LEVEL; }},
    {428, [] { return nav.mode_alt_ == AP_PITCH_SPEED; }},
    {423, [] { return nav.mode_alt_ == AP_VVI; }},
    {422, [] { return alt_is(AP_ALT_ARMED, AP_ALT_HOLD); }},
    {677, [] { return alt_is(AP_VNAV_ARMED, AP_VNAV_HOLD); }},
    {426, [] { return nav.mode_alt_ == AP_FLCH; }},
    {427, [] { return nav.mode_alt_ == AP_PITCH_SYNC; }},
    {421, hnav_on},
    {424, gls_on},
    {425, [] { return nav.loc_is_back != 0; }},
};

void otto_lights(int t) {
  for (const light_row& l : LIGHTS) {
    if (l.type != t) continue;
    const bool lit = lights_test() || l.lit();
    if (ins_avio) plot_ins_overlay(0.0f, 0.0f, 0.0f, lit ? 1 : 0, 2.0f, lit, 0, 0);
    return;
  }
}

// [SECTION] Knobs

float wrap_heading(float h) {
  if (!std::isfinite(h)) return h;
  h = std::fmod(h, 360.0f);
  if (h < 0.0f) h += 360.0f;
  return h >= 360.0f ? 0.0f : h;
}
float limit(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

void turn_speed(float x) {
  const bool  mach = nav.km_is_mach != 0;
  const float d    = but_scroll(0, x, 0.0f, 15.0f, mach ? 0.01f : 1.0f, mach ? 0.1f : 50.0f, 1);
  if (d != 0.0f) nav.asi_hold_kts_mac = limit(nav.asi_hold_kts_mac + d, 0.0f, mach ? 9.99f : 999.0f);
}
float turn_heading(float x, float r) {
  const float d = but_scroll(0, x, 0.0f, r, 1.0f, 30.0f, 1);
  if (d != 0.0f) nav.hdg_hold_mag[0] = wrap_heading(nav.hdg_hold_mag[0] + d);
  return d;
}
void turn_altitude(float x) {
  const float d = but_scroll(0, x, 0.0f, 15.0f, 100.0f, 2000.0f, 1);
  if (d != 0.0f) nav.alt_hold_ft_dial = limit(nav.alt_hold_ft_dial + d, 0.0f, 99900.0f);
}
void turn_vvi(float x, float sign) {
  const float d = but_scroll(0, x, 0.0f, 15.0f, 100.0f, 1000.0f, 1) * sign;
  if (d != 0.0f) nav.vvi_hold_fpm = limit(nav.vvi_hold_fpm + d, -9900.0f, 9900.0f);
}

// The bank-angle ring around the heading knob of type 443: the inner knob
// first; a click on the ring outside it steps the limit 0 to 6.
void bank_ring() {
  const float d = turn_heading(0.0f, 10.0f);
  if (d == 0.0f && in_ins_box(-25.0f, -25.0f, 25.0f, 25.0f) && !in_ins_box(-10.0f, -10.0f, 10.0f, 10.0f)) {
    const float s = (mnw.mx - mnw.win_x) + (mnw.my - mnw.win_y);
    if (s != 0.0f) {
      mnw.cursor_type = s < 0.0f ? 4 : 5;
      if (mnw.mouse_clicked) nav.hdg_roll_mode = (int)limit((float)nav.hdg_roll_mode + (s < 0.0f ? -1.0f : 1.0f), 0, 6);
    }
  }
  const int frame = nav.hdg_roll_mode >= 0 && nav.hdg_roll_mode <= 6 ? nav.hdg_roll_mode : 0;
  plot_ins_overlay(0.0f, 0.0f, 0.0f, frame, 7.0f, 0, 0, 0);
}

// What the combined selector shows and sets: 1 altitude, 2 climb rate, 0
// nothing.
int selector_shows() {
  if (mnw.eq_pfc_avio) return nav.vvi_alt_is_alt ? 1 : 2;
  if (alt_is(AP_ALT_ARMED, AP_ALT_HOLD)) return 1;
  return nav.mode_alt_ == AP_VVI ? 2 : 0;
}

void otto_knobs(int t) {
  if (t == 430 || t == 442) turn_speed(0.0f);
  if (t == 438) turn_speed(26.0f);
  if (t == 431) turn_heading(0.0f, 15.0f);
  if (t == 439) turn_heading(26.0f, 15.0f);
  if (t == 443) bank_ring();
  if (t == 432 || t == 444) turn_altitude(0.0f);
  if (t == 440) turn_altitude(26.0f);
  if (t == 433) turn_vvi(0.0f, 1.0f);
  if (t == 441) turn_vvi(26.0f, 1.0f);
  if (t == 445) turn_vvi(0.0f, -1.0f);  // turns the other way
  if (t == 651) {
    const int s = selector_shows();
    if (s == 1) turn_altitude(38.0f);
    if (s == 2) turn_vvi(38.0f, 1.0f);
  }
}

// Targets snap to their steps, halves away from zero, whenever no knob is
// held: also those set by keys, plug-ins and serial hardware.
void snap_targets() {
  if (mnw.now_dragging) return;
  nav.asi_hold_kts_mac = nav.km_is_mach ? std::round(nav.asi_hold_kts_mac * 100.0f) / 100.0f
                                        : std::round(nav.asi_hold_kts_mac);
  nav.hdg_hold_mag[0]  = std::round(nav.hdg_hold_mag[0]);
  nav.alt_hold_ft_dial = std::round(nav.alt_hold_ft_dial / 100.0f) * 100.0f;
  nav.vvi_hold_fpm     = std::round(nav.vvi_hold_fpm / 100.0f) * 100.0f;
}

// [SECTION] Read-outs

void otto_readouts(int t) {
  if (!ins_avio) return;
  if (t == 417 || t == 438) {
    if (nav.km_is_mach)
      readout(-10.0f, 1.0f, nav.asi_hold_kts_mac, 3, 2, 3.0f, true, 43);
    else
      readout(-10.0f, 1.0f, nav.asi_hold_kts_mac, 3, 0, 3.0f, true, 43);
  }
  if (t == 418 || t == 439) readout(-10.0f, 1.0f, nav.hdg_hold_mag[0], 3, 0, 3.0f, true, 43);
  if (t == 416 || t == 441) readout(-14.0f, 1.0f, nav.vvi_hold_fpm, 4, 0, 4.0f, true, 43);
  if (t == 415 || t == 440) readout(-20.0f, 1.0f, nav.alt_hold_ft_dial, 5, 0, 5.0f, true, 43);
}

// The combined climb-rate/altitude selector's lamps, alert and digits.
void selector_651() {
  if (!ins_avio) return;
  const int   s = selector_shows();
  const float b = mnw.eq_pfc_avio ? 0.0f : -12.0f;
  const float W = tex_dx_vis[0], H = tex_dy_vis[0], C = cell_units();
  const bool  console = mnw.eq_pfc_avio != 0;
  const bool  lampA   = console ? alt_is(AP_VVI, AP_ALT_ARMED) : nav.mode_alt_ == AP_VVI;
  const bool  lampB   = console ? (nav.mode_alt_ == AP_ALT_ARMED || ARM_alt) : nav.mode_alt_ == AP_ALT_ARMED;
  const bool  lampC   = console ? (nav.mode_alt_ == AP_ALT_HOLD && !ARM_alt) : nav.mode_alt_ == AP_ALT_HOLD;
  if (s == 1) plot_ins_overlay(W / 14.0f + 5.0f * C + b, 0.0f, 0.0f, 0, 8.0f, 1, 0, 0);
  if (s == 2) {
    plot_ins_overlay(W / 14.0f + 4.0f * C + b, 0.0f, 0.0f, 1, 8.0f, 1, 0, 0);
    if (nav.vvi_hold_fpm < 0.0f) plot_ins_overlay(b - C / 2.0f, 0.0f, 0.0f, 2, 8.0f, 1, 0, 0);
    if (nav.vvi_hold_fpm > 0.0f) plot_ins_overlay(b - C / 2.0f, 0.0f, 0.0f, 3, 8.0f, 1, 0, 0);
  }
  if (lampA) plot_ins_overlay(b - C, 0.0f, 0.0f, 4, 8.0f, 1, 0, 0);
  if (lampB) plot_ins_overlay(b - W / 14.0f, -H / 2.0f, 0.0f, 5, 8.0f, 1, 0, 0);
  if (lampC) plot_ins_overlay(b - W / 14.0f, -H / 2.0f, 0.0f, 6, 8.0f, 1, 0, 0);
  if (alt_BEEP()) plot_ins_overlay(b - W / 14.0f, 0.6f * H, 0.0f, 7, 8.0f, 1, 0, 0);
  if (s == 1) readout(b, 1.0f, nav.alt_hold_ft_dial, 5, 0, 5.0f, true, 43);
  if (s == 2) readout(b, 1.0f, std::fabs(nav.vvi_hold_fpm), 4, 0, 5.0f, false, 43);
}

// Drums, whatever the power.
void otto_drums(int t) {
  const int side = ins_copi01 == 1 ? 1 : 0;
  switch (t) {
    case 434:
      plot_solid_0_10_vert(0, 0, nav.asi_hold_kts_mac * (nav.km_is_mach ? 100.0f : 1.0f), 4, 0, 1, 0);
      break;
    case 435: plot_solid_0_10_vert(0, 0, std::round(nav.hdg_hold_mag[0]), 3, 0, 1, 0); break;
    case 436: plot_solid_0_10_vert(0, 0, nav.alt_hold_ft_dial * 0.01f, 3, 0, 1, 0); break;
    case 437: {
      // The first drum shows the sign: 1 for a descent.
      const float v = std::trunc(std::fabs(nav.vvi_hold_fpm * 0.1f)) + (nav.vvi_hold_fpm < 0.0f ? 1000.0f : 0.0f);
      plot_solid_0_10_vert(0, 0, v, 4, 0, 1, 0);
      break;
    }
    case 661: plot_solid_0_10_vert(0, 0, std::round(nav.OBS_mag[0][side]), 3, 0, 1, 0); break;
    case 662: plot_solid_0_10_vert(0, 0, std::round(nav.OBS_mag[1][side]), 3, 0, 1, 0); break;
    default: break;
  }
}

// The console's blink of the disconnect lamp.
bool console_flash = false;

}  // namespace

// [SECTION] Drawers

void update_otto() {
  PANEL_test_note("update_otto");
  const int t = ins_type;
  otto_buttons(t);
  otto_lights(t);
  otto_knobs(t);
  snap_targets();
  otto_readouts(t);
  if (t == 651) selector_651();
  otto_drums(t);
}

void update_otto_stec() {
  PANEL_test_note("update_otto_stec");
  struct stec_button {
    float x;
    int   slot;  // 0: the back-course toggle
    bool (*on)();
  };
  static const stec_button STEC[6] = {
      {-66.0f, AP_HDG_SELECT, [] { return nav.mode_hdng == AP_HDG_SELECT; }},
      {-45.0f, AP_HNAV_ARMED, hnav_on},
      {-24.0f, AP_GLS_ARMED, gls_on},
      {-3.0f, 0, [] { return nav.loc_is_back != 0; }},
      {18.0f, AP_ALT_ARMED, [] { return alt_is(AP_ALT_ARMED, AP_ALT_HOLD); }},
      {39.0f, AP_VVI, [] { return nav.mode_alt_ == AP_VVI; }},
  };
  for (int j = 0; j < 6; j++) {
    int state = STEC[j].on() ? 1 : 0;
    if (layer_bool(STEC[j].x, -8.0f, 0, 2 * j, 12, &state)) {
      if (STEC[j].slot)
        APP_handlekey_slot(STEC[j].slot);
      else
        nav.loc_is_back = nav.loc_is_back ? 0 : 1;
    }
  }
  // The annunciation window: one band of layer 1 per condition.
  if (nav.mode_hdng == AP_HDG_SELECT) plot_band(0.0f, 10.0f, 15, 1);
  if (hnav_on()) plot_band(0.0f, 10.0f, 14, 1);
  if (gls_on()) plot_band(0.0f, 10.0f, 13, 1);
  if (nav.loc_is_back) plot_band(0.0f, 10.0f, 12, 1);
  if (alt_is(AP_ALT_ARMED, AP_ALT_HOLD)) plot_band(0.0f, 10.0f, 8, 1);
  if (gls_on()) plot_band(0.0f, 10.0f, 7, 1);
  if (nav.mode_alt_ == AP_VVI) plot_band(0.0f, 10.0f, 6, 1);
  if (nav.mode_alt_ != AP_VVI) return;
  // Vertical speed: the climb-rate knob, the sign and the hundreds.
  const float d = but_scroll(0, 65.0f, -8.0f, 15.0f, 100.0f, 1000.0f, 1);
  if (d != 0.0f) nav.vvi_hold_fpm = limit(nav.vvi_hold_fpm + d, -9900.0f, 9900.0f);
  if (nav.vvi_hold_fpm < 0.0f) plot_band(0.0f, 10.0f, 0, 3);
  const int64_t n = shown(nav.vvi_hold_fpm / 100.0f, 2, 0);
  const float   w = cell_units() * ins_size;
  const float   X = (float)intround(36.0f * ins_size + mnw.win_x), Y = (float)intround(11.0f * ins_size + mnw.win_y);
  begin_digits(43);
  if (nav.vvi_hold_fpm < 0.0f && n >= 0) NUM_plot_dig_INLOOP(X - w, Y, NUM_dash, 0, 3, 2.0f);
  const int tens = n < 0 ? 0 : (int)(n / 10 % 10), units = n < 0 ? 0 : (int)(n % 10);
  NUM_plot_dig_INLOOP(X, Y, n < 0 || (tens == 0 && n < 100) ? NUM_lead_zero : tens, 1, 3, 2.0f);
  NUM_plot_dig_INLOOP(X + w, Y, n <= 0 ? NUM_lead_zero : units, 0, 3, 2.0f);
  glEnd();
}

void update_otto_console() {
  PANEL_test_note("update_otto_console");
  if (mnw.puff2) console_flash = !console_flash;
  const float u    = tex_dx_vis[0] / 560.0f;
  const bool  test = lights_test();
  const bool  lit[14] = {
      nav.mode_fdir > AP_FDIR_OFF,
      hnav_on() && !gls_on(),
      nav.mode_hnav == AP_HNAV_ARMED,
      nav.mode_alt_ == AP_ALT_HOLD,
      nav.mode_fdir == AP_FDIR_ENGAGED || (stg.ann_code[3] != 0 && console_flash),
      nav.mode_hdng == AP_HDG_SELECT,
      hnav_on() && gls_on(),
      nav.mode_hnav == AP_HNAV_CAPTURED,
      nav.mode_gls_ == AP_GLS_CAPTURED,
      false,
      nav.loc_is_back != 0,
      nav.OM_lit != 0,
      nav.MM_lit != 0,
      nav.IM_lit != 0,
  };
  static constexpr float POS[14][2] = {{-36, 12}, {-18, 12}, {0, 12}, {18, 12}, {36, 12}, {-36, 0}, {-18, 0},
                                       {0, 0},    {18, 0},   {36, 0}, {-36, -12}, {0, -12}, {18, -12}, {36, -12}};
  for (int k = 0; k < 14; k++)
    plot_ins_overlay(POS[k][0] * u, POS[k][1] * u, 0.0f, test || lit[k] ? k + 14 : k, 28.0f, 0, 0, 0);
}

void PANEL_reset_otto_console() { console_flash = false; }
