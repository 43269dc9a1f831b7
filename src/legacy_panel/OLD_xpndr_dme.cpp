// OLD_xpndr_dme.cpp -- the legacy transponder heads (four knobs, one
// concentric knob with a digit cursor, or a keypad) and the legacy DME
// heads (own-frequency, NAV-slaved and combined).
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
// Reads: ins_type, ins_size, ins_avio, mnw (mouse), msc.show_hotspots,
// skyc (lit sheet), nav (code, DME readings), stg (transponder mode, lamp).
// Writes: nav.transponder, stg.tran_mode, stg.tran_ID,
// stg.tran_wink_time_left, nav.Nfreq[5], nav.DME_mode, nav.DME_01,
// mnw.cursor_type, and the transponder's two digit cursors.
#include "OLD_radios.h"
#include "OLD_radios_local.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "OLD_hitbox.h"
#include "OLD_prims.h"
#include "avionics/p_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int OLD_XD_READOUT = 44;  // self-lit read-out colour

// [SECTION] Transponder

// Digit being entered (0 thousands to 3 units): one for the BC knob, one
// shared by the HM keypads; never reset by a new aircraft.
int old_xpndr_bc_digit = 0;
int old_xpndr_hm_digit = 0;

constexpr int   OLD_XPNDR_MODES    = 5;     // selector positions 0 (off) to 4
constexpr float OLD_IDENT_TIME_S   = 5.0f;  // reply-lamp time an IDENT press starts
constexpr float OLD_LAMP_MIN_ALPHA = 0.01f;

struct OldXpndrLayout {
  float ident_x, ident_y;
  float mode_x, mode_y;
  float lamp_x, lamp_y;
  int   font;
  float digit_y;
  float digit_x[4];
  float key_half;  // keypads only
};
// GA, BC, HM, HMs.
constexpr OldXpndrLayout OLD_XPNDR[4] = {
    {-68, 8, 62, -2, -66, -6, 112, 5, {-38, -15, 8, 31}, 0},
    {-3, -12, -19, -20, -34, -31, 113, 17, {-25, -15, -5, 5}, 0},
    {17, -15, 50, -17, -16, 21, 114, 8, {27, 35, 43, 51}, 7},
    {4, -9, 27, -5, 4, 8, 114, 4, {14, 22, 30, 38}, 5},
};
// GA knob centres; each box reaches 10 round its centre.
constexpr float OLD_XPNDR_KNOB_X[4] = {-37, -14, 9, 32};
constexpr float OLD_XPNDR_KNOB_Y    = -11;
// Keypad keys in test order: value (digit, or -1 the entry restart) and centres.
constexpr int   OLD_KEY_VALUE[9]   = {1, 2, 3, 4, 5, 6, 7, 0, -1};
constexpr float OLD_KEY_HM[9][2]   = {{-30, 11}, {-16, 11}, {-2, 11}, {-30, -4}, {-16, -4},
                                      {-2, -4},  {-30, -19}, {-16, -19}, {-2, -19}};
constexpr float OLD_KEY_HMS[9][2]  = {{-41, 10}, {-27, 10}, {-13, 10}, {-41, 0}, {-27, 0},
                                      {-13, 0},  {-41, -10}, {-27, -10}, {-13, -10}};

void xpndr_draw_digit(float x, float y, int digit, int font) {
  const float s = ins_size;
  OLD_OGL_number(OLD_XD_READOUT, x * s, y * s, (float)digit, 1, 0, 0, font);
}

// [SECTION] DME

constexpr int   OLD_DME_OWN   = 5;       // radio slot of the DME receiver's own frequency
constexpr float OLD_DME_MAX   = 999.9f;  // nm, widest distance the read-out holds
constexpr float OLD_DME_FIELD = 999.0f;  // widest speed or time the three-digit read-outs hold
constexpr int   OLD_TEXT      = 500;     // read-out buffers, as every legacy text

// A reading held to 0 .. hi; NaN reads 0 (a truncation of NaN or of a value
// past the int range has no defined result).
float dme_held(float v, float hi) { return v > 0.0f ? (v < hi ? v : hi) : 0.0f; }

struct OldDmeReadout {
  float x, y;
  bool  used;
};
constexpr OldDmeReadout OLD_DME_OFF = {0, 0, false};

}  // namespace

int old_radio_diagonal_step(float cx, float cy) {
  const float s  = ins_size;
  const float dx = mnw.mx - (mnw.win_x + cx * s), dy = mnw.my - (mnw.win_y + cy * s);
  const int   click = mnw.mouse_clicked ? 1 : 0;
  if (dx < -dy) {
    mnw.cursor_type = OLD_CURSOR_KNOB_DOWN;
    return -click;
  }
  if (dx > -dy) {
    mnw.cursor_type = OLD_CURSOR_KNOB_UP;
    return click;
  }
  return 0;
}

void OLD_update_xpndr(int) {
  const int t = ins_type - 200;
  if (t < 0 || t > 3) return;
  const OldXpndrLayout& L = OLD_XPNDR[t];
  const float           s = ins_size;

  // IDENT and the mode selector work whatever the power.
  if (OLD_but_mouse_region(L.ident_x - 8, L.ident_y - 8, L.ident_x + 8, L.ident_y + 8, 0)) {
    stg.tran_wink_time_left = OLD_IDENT_TIME_S;
    stg.tran_ID             = 1;
  }
  if (OLD_in_ins_box(L.mode_x - 10, L.mode_y - 10, L.mode_x + 10, L.mode_y + 10)) {
    const int step = old_radio_diagonal_step(L.mode_x, L.mode_y);
    // Steps at the ends are ignored; written only on a step, so a mode another
    // writer left out of range is not moved by a hover.
    if (step != 0) {
      const int64_t m = (int64_t)stg.tran_mode + step;
      stg.tran_mode   = (int32_t)(m < 0 ? 0 : m >= OLD_XPNDR_MODES ? OLD_XPNDR_MODES - 1 : m);
    }
  }
  OLD_plot_INS_handle(L.mode_x * s, L.mode_y * s, stg.tran_mode);
  if (!ins_avio || stg.tran_mode == 0) return;

  // The code's four decimal digits as they stand at the start of the call.
  const int32_t code     = nav.transponder;
  int           digit[4] = {(code / 1000) % 10, (code / 100) % 10, (code / 10) % 10, code % 10};

  switch (t) {
    case 0:  // GA: four knobs; XPNinc on each every call holds the digits to 0..7
      for (int k = 0; k < 4; ++k) {
        const float cx   = OLD_XPNDR_KNOB_X[k];
        int         step = 0;
        if (OLD_in_ins_box(cx - 10, OLD_XPNDR_KNOB_Y - 10, cx + 10, OLD_XPNDR_KNOB_Y + 10))
          step = old_radio_diagonal_step(cx, OLD_XPNDR_KNOB_Y);
        XPNinc(&nav.transponder, step, k + 1);
        xpndr_draw_digit(L.digit_x[k], L.digit_y, digit[k], L.font);
      }
      break;
    case 1: {  // BC: the ring moves the cursor, the inner knob the digit under it
      const int d = OLD_knob_pair(16, -21);
      if (d == 1) old_xpndr_bc_digit = (old_xpndr_bc_digit + 1) % 4;
      else if (d == -1) old_xpndr_bc_digit = (old_xpndr_bc_digit + 3) % 4;
      else if (d != 0) XPNinc(&nav.transponder, d > 0 ? 1 : -1, old_xpndr_bc_digit + 1);
      for (int k = 0; k < 4; ++k) xpndr_draw_digit(L.digit_x[k], L.digit_y, digit[k], L.font);
      OLD_OGL_string(OLD_XD_READOUT, L.digit_x[old_xpndr_bc_digit] * s, 15 * s, "_", 9999, L.font);
      break;
    }
    default: {  // HM, HMs: keys write the digit at the entry position
      const float(*keys)[2] = t == 2 ? OLD_KEY_HM : OLD_KEY_HMS;
      for (int k = 0; k < 9; ++k) {
        const float cx = keys[k][0], cy = keys[k][1], h = L.key_half;
        if (!OLD_but_mouse_region(cx - h, cy - h, cx + h, cy + h, 0)) continue;
        if (OLD_KEY_VALUE[k] < 0) {
          old_xpndr_hm_digit = 0;
        } else {
          digit[old_xpndr_hm_digit] = OLD_KEY_VALUE[k];
          old_xpndr_hm_digit        = (old_xpndr_hm_digit + 1) % 4;
        }
      }
      for (int k = 0; k < 4; ++k) xpndr_draw_digit(L.digit_x[k], L.digit_y, digit[k], L.font);
      // Digits of a code written elsewhere may be negative: summed in 64 bits.
      nav.transponder = (int32_t)(1000LL * digit[0] + 100LL * digit[1] + 10LL * digit[2] + digit[3]);
      break;
    }
  }

  // Reply lamp: a fixed 8 x 8 pixels at any scale.
  if (stg.tran_alpha > OLD_LAMP_MIN_ALPHA) {
    const float x = L.lamp_x * s, y = L.lamp_y * s, a = stg.tran_alpha < 1.0f ? stg.tran_alpha : 1.0f;
    const float s0 = 160 / OLD_SHEET_TEXELS, s1 = 168 / OLD_SHEET_TEXELS;
    const float t0 = 325 / OLD_SHEET_TEXELS, t1 = 333 / OLD_SHEET_TEXELS;
    OGL_2dquad(near_tex(), OLD_XD_READOUT, a, x - 4, y - 4, s0, t0, x - 4, y + 4, s0, t1, x + 4, y + 4, s1, t1, x + 4,
               y - 4, s1, t0, 1, 5);
  }
}

void OLD_update_DME() {
  if (!ins_avio) return;
  const int type = ins_type;
  if (type < 193 || type > 197) return;
  const float s = ins_size;

  // Tuning knob of the own receiver.
  if (type == 197 || type == 193 || type == 194) {
    const float kx = type == 194 ? 17.0f : 63.0f, ky = type == 197 ? -1.0f : type == 193 ? -8.0f : -22.0f;
    const int   d  = OLD_knob_pair(kx, ky);
    if (d != 0) NAVinc(&nav.Nfreq[OLD_DME_OWN], d, std::abs(d));
  }

  // Selectors; a later box wins a shared edge. The receiver choice is 0 or 1:
  // any other value (a bad record, another writer) reads NAV 1.
  auto click  = [](float x1, float y1, float x2, float y2) { return OLD_but_mouse_region(x1, y1, x2, y2, 0); };
  auto nav_01 = [] { return nav.DME_01 == 1 ? 1 : 0; };
  int  r      = OLD_DME_OWN;
  switch (type) {
    case 195:
      if (click(48, -7, 60, 5)) nav.DME_01 = 0;
      if (click(60, -7, 72, 5)) nav.DME_01 = 1;
      OLD_plot_INS_handle((54.0f + 12.0f * nav_01()) * s, -1 * s, 0);
      r = nav_01();
      break;
    case 193:
      if (click(24, -7, 36, 5)) nav.DME_mode = 1;
      if (click(37, -7, 49, 5)) nav.DME_mode = 2;
      OLD_plot_INS_handle((18.0f + 12.0f * (float)nav.DME_mode) * s, -1 * s, 0);
      break;
    case 197:
      if (click(12, -2, 24, 10)) nav.DME_mode = 0;
      if (click(24, -2, 36, 10)) nav.DME_mode = 1;
      if (click(36, -2, 48, 10)) nav.DME_mode = 2;
      OLD_plot_INS_handle((18.0f + 12.0f * (float)nav.DME_mode) * s, 4 * s, 0);
      if (click(24, -12, 36, 0)) nav.DME_01 = 0;
      if (click(36, -12, 48, 0)) nav.DME_01 = 1;
      OLD_plot_INS_handle((30.0f + 12.0f * nav_01()) * s, -6 * s, 0);
      r = nav_01();
      break;
    case 194:
      if (click(18, 14, 30, 26)) nav.DME_mode = nav.DME_mode == 1 ? 2 : 1;
      break;
    default:  // 196
      if (click(16, -26, 28, -14)) nav.DME_01 = nav.DME_01 == 0 ? 1 : 0;
      r = nav_01();
      break;
  }

  // Texts.
  char      freq[OLD_TEXT], dist[OLD_TEXT], speed[OLD_TEXT], time[OLD_TEXT];
  const int f = nav.Nfreq[OLD_DME_OWN];
  std::snprintf(freq, sizeof freq, "%03d.%02d", f / 100, f - 100 * (f / 100));
  if (nav.has_dme[r]) {
    const int tenths = inttrunc(dme_held(nav.dme_dist_nm[r], OLD_DME_MAX) * 10.0f);
    std::snprintf(dist, sizeof dist, "%03d.%d", tenths / 10, tenths % 10);
    std::snprintf(speed, sizeof speed, "%03d", inttrunc(dme_held(nav.dme_speed[r], OLD_DME_FIELD)));
    std::snprintf(time, sizeof time, "%03d", inttrunc(dme_held(nav.dme_time[r], OLD_DME_FIELD)));
  } else {
    std::snprintf(dist, sizeof dist, "-----");
    std::snprintf(speed, sizeof speed, "---");
    std::snprintf(time, sizeof time, "---");
  }

  // Layout by type and mode: frequency, distance, speed, time.
  const int  mode = nav.DME_mode;
  OldDmeReadout at[4] = {OLD_DME_OFF, OLD_DME_OFF, OLD_DME_OFF, OLD_DME_OFF};
  switch (type) {
    case 193:
      if (mode == 1) at[0] = {-76, -1, true}, at[1] = {-22, -1, true};
      if (mode == 2) at[2] = {-76, -1, true}, at[3] = {-22, -1, true};
      break;
    case 194:
      if (mode == 1) at[0] = {-35, 20, true}, at[1] = {-35, 10, true};
      if (mode == 2) at[2] = {-35, 20, true}, at[3] = {-35, 10, true};
      break;
    case 195: at[1] = {-76, -1, true}, at[2] = {-30, -1, true}, at[3] = {0, -1, true}; break;
    case 196: at[1] = {-35, 20, true}, at[2] = {-35, 10, true}, at[3] = {0, 10, true}; break;
    default:  // 197
      if (mode == 1) at[0] = {-76, 2, true}, at[1] = {-76, -8, true}, at[3] = {-22, 2, true};
      else at[1] = {-76, -8, true}, at[2] = {-76, 2, true}, at[3] = {-22, 2, true};
      break;
  }
  const int   font          = type == 194 || type == 196 ? 113 : 112;
  const char* text[4]       = {freq, dist, speed, time};
  const float label_dx[4]   = {44, 38, 26, 26};
  for (int k = 0; k < 4; ++k) {
    if (!at[k].used) continue;
    OLD_OGL_string(OLD_XD_READOUT, at[k].x * s, at[k].y * s, text[k], 9999.9f, font);
    OLD_plot_INS_handle((at[k].x + label_dx[k]) * s, (at[k].y + 3) * s, k + 1);
  }
}

void OLD_xpndr_reset_statics() {
  old_xpndr_bc_digit = 0;
  old_xpndr_hm_digit = 0;
}
