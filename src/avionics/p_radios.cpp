// p_radios.cpp -- the radio heads: NAV, COM, ADF and DME heads in two art
// styles, the combined NAV/COM/ADF head, the transponder, the audio
// selector and the marker lights.
// Runs: main thread, once per frame and slot from the panel pass; the
// transponder's ident also from the keys and the serial console.
// Reads: the instrument context, mnw (mouse), nav, stg, flt[0].fail_stat.
// Writes: nav (frequencies, switches, selectors, transponder code, audio),
// stg (transponder timer, ident flag, mode), mnw.cursor_type, OpenGL state.
//
// Index
//   [Shared mechanics]  knob pair, split zone, push button, digit readouts
//   [DME]               plain heads and the readouts of every DME head
//   [Combined head]
//   [Single heads]      NAV, COM, ADF, NAV/COM and the full DME heads
//   [Transponder]
//   [Audio and markers]

#include "avionics/p_radios.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "avionics/p_utils.h"
#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "panel/p_inline.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

// Program-wide state of the heads (one copy, whatever the slot).
int s_adf_digit   = 1;  // ADF digit the full single heads' inner knob changes: 1 hundreds .. 3 units
int s_combo_digit = 1;  // the same for the combined head
int s_combo_mode  = 0;  // combined head's receiver: 0 NAV1, 1 NAV2, 2 COM1, 3 COM2, 4 ADF1, 5 ADF2
int s_which_tran  = 0;  // type 201's two-position selector switch (its picture only)
int s_xpn_knob    = 0;  // type 201: the code digit the knob changes, 0 thousands .. 3 units
int s_xpn_entry   = 0;  // types 202, 203: the keypad's entry position, 0 .. 3
int s_vol = 0, s_all = 0;  // type 173's two switches (their pictures only)

constexpr int FAIL_TRANSPONDER = 25;  // failure id of the transponder

// [SECTION] Shared mechanics

// Mouse offset from instrument point (x, y), screen pixels, y up.
float mouse_dx(float x) { return mnw.mx - (x * ins_size + mnw.win_x); }
float mouse_dy(float y) { return mnw.my - (y * ins_size + mnw.win_y); }

// The concentric knob at (x, y): +-2 from the inner knob (half size 5),
// +-1 from the outer ring (half size 15), 0 without a click. Over the inner
// knob its cursor wins over the ring's.
int knob_pair(float x, float y) {
  int s = (int)but_scroll(0, x, y, 5.0f, 2.0f, 2.0f, 0);
  if (s == 0) {
    const int inner_cursor = mnw.cursor_type;
    s = (int)but_scroll(0, x, y, 15.0f, 1.0f, 1.0f, 0);
    if (s == 0 && (inner_cursor == 2 || inner_cursor == 3)) mnw.cursor_type = inner_cursor;
  }
  return s;
}

// A box of half size h at (x, y) split by its down-right diagonal: -1 below
// left, +1 above right in the frame of a click, 0 otherwise and on the line.
int split_zone(float x, float y, float h) {
  if (!in_ins_box(x - h, y - h, x + h, y + h)) return 0;
  const float d = mouse_dx(x) + mouse_dy(y);
  if (d < 0.0f) {
    mnw.cursor_type = 2;
    return mnw.mouse_clicked ? -1 : 0;
  }
  if (d > 0.0f) {
    mnw.cursor_type = 3;
    return mnw.mouse_clicked ? 1 : 0;
  }
  return 0;
}

// A push button of half size 6 at (x, y), drawn pressed while held; 1 in
// the frame of a click inside it.
int push_button(float x, float y, int up_frame, int down_frame, float frames) {
  const int held = but_mouse_region(x - 6.0f, y - 6.0f, x + 6.0f, y + 6.0f, 1);
  plot_ins_overlay(x, y, 0.0f, held ? down_frame : up_frame, frames, 0, 0, 0);
  return but_mouse_region(x - 6.0f, y - 6.0f, x + 6.0f, y + 6.0f, 0);
}

// Begins the quads of the digit strip (layer 3), lit.
void begin_digits() {
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(3), 0, 0);
  OGL_setcolorINDEX(43, 1.0f);
  glBegin(GL_QUADS);
}

float cell_width() { return tex_dx_vis[3] * (1.0f / NUM_DIM) * ins_size; }

constexpr int64_t POW10[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// The shown number of a readout: |v| x 10^d rounded, modulo 10^n, from the
// magnitude so that a value of any sign or size (plug-ins write any int)
// shows the same cells; a value that is not finite shows as 0.
int64_t shown_number(float v, int n, int d) {
  const float a = std::fabs(v) * xpow(10.0f, (float)d);
  if (!std::isfinite(a)) return 0;
  const int64_t N = a < 9.0e18f ? (int64_t)std::llround((double)a) : 0;
  return N % POW10[n];
}

// Digit readout of v, n digits of which d decimals, from a strip of 'rows'
// rows, left end at instrument point (x, y). Leading zeros show cell 14;
// a negative value gets the dash one cell to the left.
void readout(float x, float y, float v, int n, int d, float rows) {
  begin_digits();
  const float   x0 = (float)intround(x * ins_size + mnw.win_x);
  const float   y0 = (float)intround(y * ins_size + mnw.win_y);
  const float   w  = cell_width();
  const int64_t N  = shown_number(v, n, d);
  if (v < 0.0f) NUM_plot_dig_INLOOP(x0 - w, y0, NUM_dash, 0, 3, rows);
  float cx = x0;
  for (int k = n - 1; k >= 0; k--) {
    if (d > 0 && k == d - 1) {
      NUM_plot_dig_INLOOP(cx, y0, NUM_period, 0, 3, rows);
      cx += w;
    }
    const int digit = (int)(N / POW10[k] % 10);
    const int cell  = digit == 0 && N < POW10[k + 1] ? NUM_lead_zero : digit;
    NUM_plot_dig_INLOOP(cx, y0, cell, k, 3, rows);
    cx += w;
  }
  glEnd();
}

// A NAV, COM or DME frequency (MHz x 100 + hundredths) as 5 digits, 2 decimals.
void freq_readout(float x, float y, int32_t f) { readout(x, y, (float)f * 0.01f + 0.001f, 5, 2, 5.0f); }

// The underscore under an ADF digit, one readout cell at (x, y).
void digit_marker(float x, float y, float rows) {
  begin_digits();
  NUM_plot_dig_INLOOP((float)intround(x * ins_size + mnw.win_x), (float)intround(y * ins_size + mnw.win_y),
                      NUM_underscore, 0, 3, rows);
  glEnd();
}

// 'value' held one beyond lo..hi, so that a step of one and a clamp to
// lo..hi give what they would on the value itself, without overflow at
// the int limits (plug-ins write any int into these fields).
int near_range(int value, int lo, int hi) { return intlim(value, lo - 1, hi + 1); }

// 1 -> 2 -> 3 -> 1 and back: the ADF digit a knob's outer ring picks.
int next_adf_digit(int digit, int s) {
  digit += s > 0 ? 1 : -1;
  if (digit > 3) digit = 1;
  if (digit < 1) digit = 3;
  return digit;
}

// [SECTION] DME

// Readout positions of one DME head in one mode; has_* 0: not drawn.
struct DmeLayout {
  int   has_f, has_d, has_s, has_t;
  float fx, fy, dx, dy, sx, sy, tx, ty;
};

DmeLayout dme_layout(int type, int mode) {
  switch (type) {
    case 193:
      if (mode == 1) return {1, 1, 0, 0, -76, 4, -22, 4, 0, 0, 0, 0};
      if (mode == 2) return {0, 0, 1, 1, 0, 0, 0, 0, -76, 4, -22, 4};
      return {};
    case 194:
      if (mode == 1) return {1, 1, 0, 0, -32, 24, -32, 12, 0, 0, 0, 0};
      if (mode == 2) return {0, 0, 1, 1, 0, 0, 0, 0, -32, 24, -32, 12};
      return {};
    case 195: return {0, 1, 1, 1, 0, 0, -76, 4, -28, 4, 2, 4};
    case 196: return {0, 1, 0, 1, 0, 0, -32, 24, 0, 0, -32, 12};
    case 197:
      if (mode == 1) return {1, 1, 0, 1, -76, 10, -76, -4, 0, 0, -22, 10};
      return {0, 1, 1, 1, 0, 0, -76, -4, -76, 10, -22, 10};
    default: return {};
  }
}

void dme_label(float x, float y, int frame) { plot_ins_overlay(x, y - 1.0f, 0.0f, frame, 6.0f, 1, 0, 1); }

// The readouts of every DME head, only with power.
void dme_readouts(int radio, int P) {
  if (!P) return;
  const DmeLayout L = dme_layout(ins_type, nav.DME_mode);
  if (L.has_f) {
    freq_readout(L.fx, L.fy, nav.Nfreq[radio]);
    dme_label(L.fx + 42.0f, L.fy, 5);
  }
  if (L.has_d) {
    if (nav.has_dme[radio]) readout(L.dx, L.dy, nav.dme_dist_nm[radio], 5, 1, 5.0f);
    dme_label(L.dx + 40.0f, L.dy, 3);
  }
  if (L.has_s) {
    if (nav.has_dme[radio]) readout(L.sx, L.sy, nav.dme_speed[radio], 3, 0, 5.0f);
    dme_label(L.sx + 22.0f, L.sy, 2);
  }
  if (L.has_t) {
    if (nav.has_dme[radio]) readout(L.tx, L.ty, nav.dme_time[radio], 3, 0, 5.0f);
    dme_label(L.tx + 24.0f, L.ty, 4);
  }
}

// A click box [x1, x2] x [y1, y2] that sets *field to 'value'.
void select_box(float x1, float x2, float y1, float y2, int* field, int value) {
  if (but_mouse_region(x1, y1, x2, y2, 0)) *field = value;
}

// The plain DME heads 193, 195 and 197.
void dme_plain(int radio, int P) {
  const int t = ins_type;
  if (P && (t == 193 || t == 197)) {
    const int s = knob_pair(64.0f, t == 193 ? -7.0f : -5.0f);
    if (s) NAVinc(&nav.Nfreq[5], s, std::abs(s));
  }
  if (t == 195) {
    select_box(46, 62, -8, 8, &nav.DME_01, 0);
    select_box(62, 78, -8, 8, &nav.DME_01, 1);
    plot_ins_overlay(62, 0, 0, nav.DME_01, 2, 0, 0, 0);
  } else if (t == 193) {
    select_box(26, 38, -7, 5, &nav.DME_mode, 1);
    select_box(38, 50, -7, 5, &nav.DME_mode, 2);
    plot_ins_overlay(38, 1, 0, intlim(nav.DME_mode, 0, 5) - 1, 2, 0, 0, 0);
  } else if (t == 197) {
    select_box(12, 24, -2, 10, &nav.DME_mode, 0);
    select_box(24, 36, -2, 10, &nav.DME_mode, 1);
    select_box(36, 48, -2, 10, &nav.DME_mode, 2);
    plot_ins_overlay(30, 8, 0, nav.DME_mode, 5, 0, 0, 0);
    select_box(18, 30, -12, 0, &nav.DME_01, 0);
    select_box(30, 42, -12, 0, &nav.DME_01, 1);
    plot_ins_overlay(30, -3, 0, intlim(nav.DME_01, -4, 2) + 3, 5, 0, 0, 0);
  }
  dme_readouts(radio, P);
}

// [SECTION] Combined head

void combined_head() {
  const bool  large = ins_type == 198;
  const float half  = large ? 10.0f : 7.0f;
  const float col[3] = {large ? -45.0f : -35.0f, large ? -18.0f : -13.0f, 9.0f};
  const float row[2] = {large ? -6.0f : 1.0f, large ? -26.0f : -11.0f};
  const float line_y = large ? 19.0f : 13.0f;
  const float act_x = large ? -54.0f : -46.0f, stby_x = large ? 24.0f : 10.0f;
  const float knob_x = large ? 54.0f : 37.0f, knob_y = large ? -18.0f : 3.0f;
  const float xfer_y = large ? 18.0f : 14.0f, xfer_h = large ? 8.0f : 6.0f;

  // Selector buttons: they work, and the large head's move, without power.
  for (int k = 0; k < 6; k++) {
    const float x = col[k / 2], y = row[k % 2];
    if (but_mouse_region(x - half, y - half, x + half, y + half, 0)) s_combo_mode = k;
    if (large) plot_ins_overlay(x, y, 0, s_combo_mode == k ? 2 * k + 1 : 2 * k, 14, 0, 0, 0);
    if (ins_avio && s_combo_mode == k) plot_ins_overlay(x, y, 0, 0, 1, 1, 0, 1);
  }
  if (large) {
    const int held = but_mouse_region(-xfer_h, xfer_y - xfer_h, xfer_h, xfer_y + xfer_h, 1);
    plot_ins_overlay(0, xfer_y, 0, held ? 13 : 12, 14, 0, 0, 0);
  }
  if (!ins_avio) return;

  const int s = knob_pair(knob_x, knob_y);
  const int m = s_combo_mode;
  int32_t *act = nullptr, *stby = nullptr;
  if (m <= 1) {
    act = &nav.Nfreq[m], stby = &nav.NfreqSTDBY[m];
    if (s) NAVinc(stby, s, std::abs(s));
    freq_readout(act_x, line_y, *act);
    freq_readout(stby_x, line_y, *stby);
  } else if (m <= 3) {
    act = &nav.Cfreq[m - 2], stby = &nav.CfreqSTDBY[m - 2];
    if (s) COMinc(stby, s, std::abs(s));
    freq_readout(act_x, line_y, *act);
    freq_readout(stby_x, line_y, *stby);
  } else {
    act = &nav.Nfreq[m - 2], stby = &nav.NfreqSTDBY[m - 2];
    if (s == 1 || s == -1) s_combo_digit = next_adf_digit(s_combo_digit, s);
    if (s == 2 || s == -2) ADFinc(stby, s > 0 ? 1 : -1, s_combo_digit);
    readout(act_x, line_y, (float)*act, 3, 0, 5.0f);
    readout(stby_x, line_y, (float)*stby, 3, 0, 5.0f);
    digit_marker(stby_x + 6.0f * (s_combo_digit - 1), line_y - 2.0f, 5.0f);
  }
  if (but_mouse_region(-xfer_h, xfer_y - xfer_h, xfer_h, xfer_y + xfer_h, 0)) std::swap(*act, *stby);
}

// [SECTION] Single heads

enum RxKind { RX_NAV, RX_COM, RX_DME, RX_ADF };

// One receiver of a single head: its kind and its knob centre.
struct Receiver {
  RxKind kind;
  float  kx, ky;
};

int* power_of(RxKind k, int radio) { return k == RX_COM ? &nav.com_power[radio] : &nav.nav_power[radio]; }

void single_heads(int radio, int is_nav, int is_com, int is_adf, int is_dme, int full, int P) {
  // Readout and knob positions by style; NAV/COM heads move NAV right, COM left.
  const bool  pair   = is_nav && is_com;
  const float nav_dx = pair ? 40.0f : 0.0f, com_dx = pair ? -39.0f : 0.0f;
  const float rx = full ? -23.0f : -13.0f, ry = full ? 26.0f : 14.0f;
  const float kx = full ? 15.0f : 9.0f, ky = full ? -22.0f : -14.0f;
  const float ax = full ? -10.0f : -6.0f, ay = full ? 25.0f : 8.0f;

  Receiver rx_list[3];
  int      n = 0;
  if (is_nav) rx_list[n++] = {RX_NAV, kx + nav_dx, ky};
  if (is_com) rx_list[n++] = {RX_COM, kx + com_dx, ky};
  if (is_dme && full) rx_list[n++] = {RX_DME, 15.0f, -22.0f};
  if (is_adf) rx_list[n++] = {RX_ADF, 15.0f, -22.0f};

  // Knobs: NAV, COM, DME, then ADF.
  for (int i = 0; i < n; i++) {
    const Receiver& r = rx_list[i];
    if (r.kind == RX_ADF && !full) {
      for (int part = 1; part <= 3; part++)
        ADFinc(&nav.Nfreq[radio], split_zone(-18.0f + 18.0f * (part - 1), -10.0f, 8.0f), part);
      continue;
    }
    const int s = knob_pair(r.kx, r.ky);
    if (!s) continue;
    if (r.kind == RX_NAV) NAVinc(full ? &nav.NfreqSTDBY[radio] : &nav.Nfreq[radio], s, std::abs(s));
    if (r.kind == RX_COM) COMinc(full ? &nav.CfreqSTDBY[radio] : &nav.Cfreq[radio], s, std::abs(s));
    if (r.kind == RX_DME) NAVinc(&nav.Nfreq[radio], s, std::abs(s));
    if (r.kind == RX_ADF) {
      if (s == 1 || s == -1) s_adf_digit = next_adf_digit(s_adf_digit, s);
      if (s == 2 || s == -2) ADFinc(&nav.NfreqSTDBY[radio], s > 0 ? 1 : -1, s_adf_digit);
    }
  }
  if (full) {
    // Power or function switches.
    for (int i = 0; i < n; i++) {
      const Receiver& r  = rx_list[i];
      int*            pw = power_of(r.kind, radio);
      const int       z  = split_zone(r.kx - 35.0f, r.ky, 10.0f);
      if (r.kind == RX_ADF) {
        // Position 4 is momentary: it shows and falls back as position 3.
        *pw = intlim(near_range(*pw, 0, 4) + z, 0, 4);
        if (*pw == 4 && !mnw.now_dragging) *pw = 3;
        plot_ins_overlay(r.kx - 35.0f, r.ky, 0, intlim(*pw, 0, 3), 8, 0, 0, 0);
      } else {
        *pw = intlim(near_range(*pw, 0, 2) + z, 0, 2);
        plot_ins_overlay(r.kx - 35.0f, r.ky, 0, *pw, 7, 0, 0, 0);
      }
    }
    // Push buttons (drawn only), upper then lower.
    for (float dy : {9.0f, -7.0f})
      for (int i = 0; i < n; i++) {
        const Receiver& r   = rx_list[i];
        const bool      adf = r.kind == RX_ADF;
        push_button(r.kx - 16.0f, r.ky + dy, adf ? 6 : 5, adf ? 7 : 6, adf ? 8.0f : 7.0f);
      }
    // Transfer buttons; the full DME heads' selector button sits there.
    for (int i = 0; i < n; i++) {
      const Receiver& r = rx_list[i];
      const float     x = r.kx + 11.0f, y = r.ky + 41.0f;
      if (r.kind == RX_DME) {
        const int frame = ins_type == 196 ? (nav.DME_01 == 0 ? 4 : 3) : (nav.DME_mode == 2 ? 3 : 4);
        plot_ins_overlay(x, y, 0, frame, 7, 0, 0, 0);
        if (but_mouse_region(x - 6.0f, y - 6.0f, x + 6.0f, y + 6.0f, 0)) {
          if (ins_type == 196)
            nav.DME_01 = nav.DME_01 == 0 ? 1 : 0;
          else
            nav.DME_mode = nav.DME_mode == 1 ? 2 : 1;
        }
        continue;
      }
      const bool adf = r.kind == RX_ADF;
      if (push_button(x, y, adf ? 5 : 4, adf ? 4 : 3, adf ? 8.0f : 7.0f)) {
        if (r.kind == RX_COM)
          std::swap(nav.Cfreq[radio], nav.CfreqSTDBY[radio]);
        else
          std::swap(nav.Nfreq[radio], nav.NfreqSTDBY[radio]);
      }
    }
  }
  // Readouts: active NAV, COM, ADF, then standby NAV, COM, ADF, then the marker.
  const bool nav_on = ins_avio && is_nav && nav.nav_power[radio] != 0;
  const bool com_on = ins_avio && is_com && nav.com_power[radio] != 0;
  const bool adf_on = ins_avio && is_adf && nav.nav_power[radio] != 0;
  if (nav_on) freq_readout(rx + nav_dx, ry, nav.Nfreq[radio]);
  if (com_on) freq_readout(rx + com_dx, ry, nav.Cfreq[radio]);
  if (adf_on) readout(ax, ay, (float)nav.Nfreq[radio], 3, 0, 3.0f);
  if (full) {
    if (nav_on) freq_readout(rx + nav_dx, ry - 10.0f, nav.NfreqSTDBY[radio]);
    if (com_on) freq_readout(rx + com_dx, ry - 10.0f, nav.CfreqSTDBY[radio]);
    if (adf_on) {
      readout(ax, ay - 10.0f, (float)nav.NfreqSTDBY[radio], 3, 0, 3.0f);
      digit_marker(ax + 6.0f * (s_adf_digit - 1), ay - 12.0f, 3.0f);
    }
  }
  if (is_dme) dme_readouts(radio, P);
}

}  // namespace

void update_NAV_COM_ADF(int radio, int is_nav, int is_com, int is_adf, int is_dme, int variant) {
  // The radio of the following DME heads comes from nav.DME_01, which
  // plug-ins and received data may set to anything.
  if (radio < 0 || radio > 5) radio = 0;
  int P = 0;
  if (is_nav && is_com && is_adf)
    P = ins_avio;
  else if (is_dme)
    P = ins_avio && nav.nav_power[5] != 0;
  else if (is_nav)
    P = ins_avio && nav.nav_power[radio] != 0;
  else if (is_com)
    P = ins_avio && nav.com_power[radio] != 0;

  if (is_nav && is_com && is_adf) return combined_head();
  if (is_dme && variant == 0) return dme_plain(radio, P);
  single_heads(radio, is_nav, is_com, is_adf, is_dme, variant != 0, P);
}

// [SECTION] Transponder

namespace {

struct XpnLayout {
  float ident_x, ident_y, light_x, light_y, mode_x, mode_y;
  int   frames;
  int   knob_picture[5];  // strip frame by mode 0 to 4
  float digit_x[4], digit_y;
};
constexpr XpnLayout XPN_LAYOUT[4] = {
    {-68, 8, -66, -6, 62, -2, 4, {0, 1, 2, 2, 3}, {-38, -15, 8, 31}, 10},
    {0, -13, -34, -31, -19, -20, 8, {0, 1, 2, 3, 3}, {-25, -15, -5, 5}, 17},
    {17, -15, -16, 21, 50, -17, 5, {0, 1, 2, 3, 4}, {27, 35, 43, 51}, 12},
    {4, -9, 4, 8, 27, -5, 4, {0, 1, 2, 2, 3}, {12, 20, 28, 36}, 8},
};
static_assert(sizeof(XPN_LAYOUT) / sizeof(XPN_LAYOUT[0]) == 4, "one layout per transponder type 200-203");

// One code digit at instrument point (x, y), glyph row 0 of 4.
void xpn_digit(float x, float y, int digit) {
  begin_digits();
  const float x0 = (float)intround(mnw.win_x + x * ins_size);
  const float y0 = (float)intround(mnw.win_y + y * ins_size);
  if (digit < 0) NUM_plot_dig_INLOOP(x0 - cell_width(), y0, NUM_dash, 0, 3, 4.0f);
  const int mag = digit < 0 ? -digit : digit;
  NUM_plot_dig_INLOOP(x0, y0, mag == 0 ? NUM_lead_zero : mag, 0, 3, 4.0f);
  glEnd();
}

// A box of half size h at (x, y) held by the mouse button.
int held_in(float x, float y, float h) { return but_mouse_region(x - h, y - h, x + h, y + h, 1); }

}  // namespace

void update_XPNDR(int button) {
  if (button != 0) {
    stg.tran_wink_time_left = 5.0f;
    stg.tran_ID             = 1;
    return;
  }
  const int t = ins_type;
  if (t < 200 || t > 203) return;
  const XpnLayout& L = XPN_LAYOUT[t - 200];

  // Ident, and on 201 the lamp button and the selector switch.
  const int ident = held_in(L.ident_x, L.ident_y, 8.0f);
  if (t == 201) plot_ins_overlay(L.ident_x, L.ident_y, 0, ident ? 7 : 6, 8, 0, 0, 0);
  int lamp = 0;
  if (t == 201) {
    lamp = held_in(0.0f, -29.0f, 8.0f);
    plot_ins_overlay(0.0f, -29.0f, 0, lamp ? 7 : 6, 8, 0, 0, 0);
    const int z  = (int)but_scroll(0, 28.0f, 22.0f, 10.0f, 1.0f, 0.0f, 0);
    s_which_tran = intlim(s_which_tran + z, 0, 1);
    plot_ins_overlay(28.0f, 22.0f, 0, 4 + s_which_tran, 8, 0, 0, 0);
  }
  // Mode knob; a mode written from outside 0 to 4 shows the nearer end.
  const int z = (int)but_scroll(0, L.mode_x, L.mode_y, 10.0f, 1.0f, 0.0f, 0);
  if (z) stg.tran_mode = intlim(near_range(stg.tran_mode, 0, 4) + z, 0, 4);
  plot_ins_overlay(L.mode_x, L.mode_y, 0, L.knob_picture[intlim(stg.tran_mode, 0, 4)], (float)L.frames, 0, 0, 0);

  // Timers: mode 4 comes last and holds the light at 1 s.
  if (ident) stg.tran_wink_time_left = 5.0f, stg.tran_ID = 1;
  if (lamp) stg.tran_wink_time_left = 5.0f;
  if (stg.tran_mode == 4) stg.tran_wink_time_left = 1.0f;

  if (!ins_avio || stg.tran_mode == 0 || FAIL_is_failed(flt[0], FAIL_TRANSPONDER)) return;

  // Reply light: the left half of layer 1, blended by its brightness.
  if (stg.tran_alpha > 0.01f) {
    const float cx = L.light_x * ins_size, cy = L.light_y * ins_size, h = 4.0f * ins_size;
    OGL_2dquad(ins_ref(1), 43, stg.tran_alpha, cx - h, cy - h, 0.0f, 0.0f, cx - h, cy + h, 0.0f, 1.0f, cx + h,
               cy + h, 0.5f, 1.0f, cx + h, cy - h, 0.5f, 0.0f, 1, 5);
  }

  const int32_t code = nav.transponder;
  int digits[4] = {code / 1000 % 10, code / 100 % 10, code / 10 % 10, code % 10};
  if (t == 200) {
    // A knob under each digit; the step-0 calls also bring an 8 or 9 into
    // 0 to 7 and drop digits above the fourth, every frame.
    static const float knob_x[4] = {-37, -14, 9, 32};
    for (int k = 0; k < 4; k++) {
      const int step = (int)but_scroll(0, knob_x[k], -11.0f, 10.0f, 1.0f, 0.0f, 0);
      XPNinc(&nav.transponder, step, k + 1);
      xpn_digit(L.digit_x[k], L.digit_y, digits[k]);
    }
  } else if (t == 201) {
    const int s = knob_pair(16.0f, -21.0f);
    if (s == 1 || s == -1) s_xpn_knob = (s_xpn_knob + s + 4) % 4;
    if (s == 2 || s == -2) XPNinc(&nav.transponder, s > 0 ? 1 : -1, s_xpn_knob + 1);
    for (int k = 0; k < 4; k++) xpn_digit(L.digit_x[k], L.digit_y, digits[k]);
    begin_digits();
    NUM_plot_dig_INLOOP((float)intround(mnw.win_x + L.digit_x[s_xpn_knob] * ins_size),
                        (float)intround(mnw.win_y + 15.0f * ins_size), NUM_underscore, 0, 3, 4.0f);
    glEnd();
  } else {
    // Keypad: 1 2 3 / 4 5 6 / 7 0 reset.
    const bool  big = t == 202;
    const float h   = big ? 7.0f : 5.0f;
    const float cx[3] = {big ? -30.0f : -41.0f, big ? -16.0f : -27.0f, big ? -2.0f : -13.0f};
    const float cy[3] = {big ? 11.0f : 10.0f, big ? -4.0f : 0.0f, big ? -19.0f : -10.0f};
    static const int key_digit[9] = {1, 2, 3, 4, 5, 6, 7, 0, -1};  // -1: entry reset
    for (int k = 0; k < 9; k++) {
      const float x = cx[k % 3], y = cy[k / 3];
      if (!but_mouse_region(x - h, y - h, x + h, y + h, 0)) continue;
      if (key_digit[k] < 0) {
        s_xpn_entry = 0;
      } else {
        digits[s_xpn_entry] = key_digit[k];
        s_xpn_entry         = (s_xpn_entry + 1) % 4;
      }
    }
    for (int k = 0; k < 4; k++) xpn_digit(L.digit_x[k], L.digit_y, digits[k]);
    nav.transponder = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  }
}

// [SECTION] Audio and markers

namespace {

struct AudioButton {
  float x173, y173;  // centre on type 173
  float x174;        // centre on type 174 (row at y 2)
  int   value;       // nav.audio_sel it selects; -1 the MKR switch
};
constexpr AudioButton AUDIO_BUTTONS[8] = {
    {-17, -6, -78, 10}, {-17, 6, -56, 11}, {10, 6, -34, 0}, {10, -6, -12, 1},
    {37, 6, 10, 2},     {37, -6, 32, 3},   {64, 6, 54, 5},  {64, -6, 76, -1},
};

int audio_key(float x, float y) { return but_mouse_region(x - 8.0f, y - 8.0f, x + 8.0f, y + 8.0f, 0); }

}  // namespace

void update_audiopanel() {
  const int t = ins_type;
  if (t != 173 && t != 174) return;
  const float frames = t == 173 ? 22.0f : 16.0f;
  const int   lit    = ins_avio ? 1 : 0;
  if (t == 173) {
    if (audio_key(-61, -4)) s_vol = !s_vol;
    plot_ins_overlay(-61, -4, 0, s_vol ? 17 : 16, frames, 0, 0, 0);
    plot_ins_overlay(-51, -6, 0, ins_avio ? 19 : 18, frames, lit, 0, 0);
    if (audio_key(-37, 0)) s_all = !s_all;
    plot_ins_overlay(-37, 0, 0, s_all ? 21 : 20, frames, 0, 0, 0);
  }
  for (int i = 0; i < 8; i++) {
    const AudioButton& b = AUDIO_BUTTONS[i];
    const float        x = t == 173 ? b.x173 : b.x174, y = t == 173 ? b.y173 : 2.0f;
    if (audio_key(x, y)) {
      if (b.value >= 0)
        nav.audio_sel = b.value;
      else
        nav.marker_aud = nav.marker_aud ? 0 : 1;
    }
    const bool on = ins_avio && (b.value >= 0 ? nav.audio_sel == b.value : nav.marker_aud != 0);
    plot_ins_overlay(x, y, 0, 2 * i + (on ? 1 : 0), frames, lit, 0, 0);
  }
}

void update_markers() {
  const int   lamp_lit[3] = {nav.OM_lit, nav.MM_lit, nav.IM_lit};
  const float lamp_x[3]   = {-11, 0, 11};
  for (int i = 0; i < 3; i++)
    if (lamp_lit[i]) plot_ins_overlay(lamp_x[i], 0, 0, i, 3, 1, 0, 1);
}
