// OLD_navcom.cpp -- the legacy NAV, COM and ADF radio heads: GA heads tune
// the active frequency, BC heads the standby one with a transfer button,
// the HM heads any of six receivers chosen on their selector.
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
// Reads: ins_type, ins_size, ins_avio, mnw (mouse), msc.show_hotspots.
// Writes: nav.Nfreq, nav.NfreqSTDBY, nav.Cfreq, nav.CfreqSTDBY,
// mnw.cursor_type, and the digit cursors and HM receiver below.
#include "OLD_radios.h"
#include "OLD_radios_local.h"

#include <cstdlib>

#include "OLD_hitbox.h"
#include "OLD_prims.h"
#include "avionics/p_utils.h"
#include "core/hl_types.h"

namespace {

// Module statics, one copy for every head on the panel, never reset by a
// new aircraft.
int old_adf_digit = 1;  // standby ADF digit the BC ADF heads change: 1 hundreds, 2 tens, 3 units
int old_hm_digit  = 1;  // the same for the HM heads in ADF mode
int old_hm_mode   = 0;  // receiver of the HM heads: 0 NAV 1, 1 NAV 2, 2 COM 1, 3 COM 2, 4 ADF 1, 5 ADF 2

constexpr int OLD_FONT_GA = 112, OLD_FONT_BC = 113, OLD_FONT_HM = 114;
constexpr int OLD_NC_READOUT = 44;  // self-lit read-out colour

void navcom_swap(int32_t& a, int32_t& b) {
  const int32_t t = a;
  a = b, b = t;
}
// A digit cursor of 1 to 3 moved by one, wrapping.
int navcom_step_digit(int digit, int d) { return d > 0 ? (digit >= 3 ? 1 : digit + 1) : (digit <= 1 ? 3 : digit - 1); }

// Read-outs at (x, y) unscaled: NAV and COM frequencies as MHz with two
// decimals, ADF as three whole digits with zeros.
void navcom_mhz(float x, float y, int32_t f, int font) {
  const float s = ins_size;
  OLD_OGL_number(OLD_NC_READOUT, x * s, y * s, (float)f / 100.0f, 5, 2, 0, font);
}
void navcom_khz(float x, float y, int32_t f, int font) {
  const float s = ins_size;
  OLD_OGL_number(OLD_NC_READOUT, x * s, y * s, (float)f, 3, 0, 0, font);
}
void navcom_underscore(float x, float y, float wrap, int font) {
  const float s = ins_size;
  OLD_OGL_string(OLD_NC_READOUT, x * s, y * s, "_", wrap, font);
}
// A push button of half-size h about (x, y): 1 in the frame of a click.
int navcom_push(float x, float y, float h) { return OLD_but_mouse_region(x - h, y - h, x + h, y + h, 0); }

// The GA ADF wheel's step: the knob rule on its own box, click step 1.
int navcom_wheel_step(float cx, float cy) {
  if (!OLD_in_ins_box(cx - 8, cy - 8, cx + 8, cy + 8)) return 0;
  return old_radio_diagonal_step(cx, cy);
}

// [SECTION] ADF heads (189 to 192)

void adf_head(int r, bool standby) {
  if (!standby) {
    // Three digit wheels; ADFinc every frame holds the frequency to its three digits.
    const float wheel_x[3] = {-18, 0, 18};
    for (int k = 1; k <= 3; ++k) ADFinc(&nav.Nfreq[r], navcom_wheel_step(wheel_x[k - 1], -10), k);
    navcom_khz(-10, 2, nav.Nfreq[r], OLD_FONT_GA);
    return;
  }
  const int d = OLD_knob_pair(16, -21);
  if (d == 1 || d == -1) old_adf_digit = navcom_step_digit(old_adf_digit, d);
  else if (d != 0) ADFinc(&nav.NfreqSTDBY[r], d > 0 ? 1 : -1, old_adf_digit);
  navcom_khz(-15, 23, nav.Nfreq[r], OLD_FONT_BC);
  navcom_khz(-15, 13, nav.NfreqSTDBY[r], OLD_FONT_BC);
  navcom_underscore(-21.0f + 6.0f * old_adf_digit, 10, 9999.9f, OLD_FONT_BC);
  if (OLD_but_mouse_region(20, 13, 30, 23, 0)) navcom_swap(nav.Nfreq[r], nav.NfreqSTDBY[r]);
}

// [SECTION] Combined HM heads (198, 199)

struct OldHmGeometry {
  float button_half;
  float col[3], row[2];
  float knob_x, knob_y;
  float act_x, act_y, stby_x, stby_y;
  float xfer_x, xfer_y, xfer_half;
  bool  second_lamp;
};
constexpr OldHmGeometry OLD_HM_198 = {10, {-45, -18, 9}, {-7, -27}, 54, -18, -64, 15, 20, 15, 0, 18, 8, true};
constexpr OldHmGeometry OLD_HM_199 = {7, {-37, -14, 9}, {0, -10}, 37, 0, -40, 8, 15, 8, 0, 14, 6, false};

void hm_head() {
  const OldHmGeometry& g = ins_type == 198 ? OLD_HM_198 : OLD_HM_199;
  const float          s = ins_size;
  // Selector: columns NAV, COM, ADF; rows receiver 1, 2. A later button wins an overlap.
  for (int v = 0; v < 6; ++v) {
    const float cx = g.col[v / 2], cy = g.row[v % 2];
    if (navcom_push(cx, cy, g.button_half)) old_hm_mode = v;
    if (old_hm_mode != v) continue;
    OLD_plot_INS_handle(cx * s, cy * s, v);
    if (g.second_lamp) OLD_plot_INS_handle(cx * s, (cy + 9) * s, 10 + v);
  }
  const int d = OLD_knob_pair(g.knob_x, g.knob_y);
  const int m = old_hm_mode;
  if (m <= 1) {
    if (d != 0) NAVinc(&nav.NfreqSTDBY[m], d, std::abs(d));
    navcom_mhz(g.act_x, g.act_y, nav.Nfreq[m], OLD_FONT_HM);
    navcom_mhz(g.stby_x, g.stby_y, nav.NfreqSTDBY[m], OLD_FONT_HM);
  } else if (m <= 3) {
    if (d != 0) COMinc(&nav.CfreqSTDBY[m - 2], d, std::abs(d));
    navcom_mhz(g.act_x, g.act_y, nav.Cfreq[m - 2], OLD_FONT_HM);
    navcom_mhz(g.stby_x, g.stby_y, nav.CfreqSTDBY[m - 2], OLD_FONT_HM);
  } else {
    if (d == 1 || d == -1) old_hm_digit = navcom_step_digit(old_hm_digit, d);
    else if (d != 0) ADFinc(&nav.NfreqSTDBY[m - 2], d > 0 ? 1 : -1, old_hm_digit);
    navcom_khz(g.act_x, g.act_y, nav.Nfreq[m - 2], OLD_FONT_HM);
    navcom_khz(g.stby_x, g.stby_y, nav.NfreqSTDBY[m - 2], OLD_FONT_HM);
    navcom_underscore(g.stby_x + 6.0f * (old_hm_digit - 1), g.stby_y - 2, 9999, OLD_FONT_HM);
  }
  if (!navcom_push(g.xfer_x, g.xfer_y, g.xfer_half)) return;
  if (m <= 1) navcom_swap(nav.Nfreq[m], nav.NfreqSTDBY[m]);
  else if (m <= 3) navcom_swap(nav.Cfreq[m - 2], nav.CfreqSTDBY[m - 2]);
  else navcom_swap(nav.Nfreq[m - 2], nav.NfreqSTDBY[m - 2]);
}

// [SECTION] NAV/COM heads (177 to 188)

struct OldNavComPoint {
  float x, y;
  bool  used;
};
struct OldNavComLayout {
  OldNavComPoint nav_knob, com_knob, nav_out, com_out, nav_xfer, com_xfer;
};
constexpr OldNavComPoint OLD_NC_NONE = {0, 0, false};
// By head: NAV GA, NAV BC, COM GA, COM BC, NAV/COM GA, NAV/COM BC.
constexpr OldNavComLayout OLD_NAVCOM[6] = {
    {{10, -15, true}, OLD_NC_NONE, {-16, 8, true}, OLD_NC_NONE, OLD_NC_NONE, OLD_NC_NONE},
    {{15, -22, true}, OLD_NC_NONE, {-31, 23, true}, OLD_NC_NONE, {24, 20, true}, OLD_NC_NONE},
    {OLD_NC_NONE, {10, -15, true}, OLD_NC_NONE, {-16, 8, true}, OLD_NC_NONE, OLD_NC_NONE},
    {OLD_NC_NONE, {15, -22, true}, OLD_NC_NONE, {-31, 23, true}, OLD_NC_NONE, {24, 20, true}},
    {{51, -15, true}, {-31, -15, true}, {25, 8, true}, {-57, 8, true}, OLD_NC_NONE, OLD_NC_NONE},
    {{56, -22, true}, {-24, -22, true}, {10, 23, true}, {-70, 23, true}, {65, 20, true}, {-15, 20, true}},
};

void navcom_head(int r, bool has_nav, bool has_com, bool standby) {
  if (!has_nav && !has_com) return;
  const int              head = (has_nav && has_com ? 4 : has_nav ? 0 : 2) + (standby ? 1 : 0);
  const OldNavComLayout& L    = OLD_NAVCOM[head];
  const int              font = standby ? OLD_FONT_BC : OLD_FONT_GA;
  int32_t* nav_tuned = standby ? &nav.NfreqSTDBY[r] : &nav.Nfreq[r];
  int32_t* com_tuned = standby ? &nav.CfreqSTDBY[r] : &nav.Cfreq[r];
  if (L.nav_knob.used) {
    const int d = OLD_knob_pair(L.nav_knob.x, L.nav_knob.y);
    if (d != 0) NAVinc(nav_tuned, d, std::abs(d));
  }
  if (L.com_knob.used) {
    const int d = OLD_knob_pair(L.com_knob.x, L.com_knob.y);
    if (d != 0) COMinc(com_tuned, d, std::abs(d));
  }
  if (L.nav_out.used) navcom_mhz(L.nav_out.x, L.nav_out.y, nav.Nfreq[r], font);
  if (L.com_out.used) navcom_mhz(L.com_out.x, L.com_out.y, nav.Cfreq[r], font);
  if (standby) {
    if (L.nav_out.used) navcom_mhz(L.nav_out.x, L.nav_out.y - 10, nav.NfreqSTDBY[r], font);
    if (L.com_out.used) navcom_mhz(L.com_out.x, L.com_out.y - 10, nav.CfreqSTDBY[r], font);
  }
  if (L.com_xfer.used && navcom_push(L.com_xfer.x, L.com_xfer.y, 6)) navcom_swap(nav.Cfreq[r], nav.CfreqSTDBY[r]);
  if (L.nav_xfer.used && navcom_push(L.nav_xfer.x, L.nav_xfer.y, 6)) navcom_swap(nav.Nfreq[r], nav.NfreqSTDBY[r]);
}

}  // namespace

void OLD_update_navcomadf(int radio, int has_nav, int has_com, int has_adf, int standby) {
  if (!ins_avio) return;
  // The dispatcher passes 0 to 3; any other slot would index past the receivers.
  if (radio < 0 || radio >= NAV_RECEIVERS) return;
  if (!has_nav && !has_com && has_adf) adf_head(radio, standby != 0);
  else if (has_nav && has_com && has_adf) hm_head();
  else navcom_head(radio, has_nav != 0, has_com != 0, standby != 0);
}

void OLD_navcom_reset_statics() {
  old_adf_digit = 1;
  old_hm_digit  = 1;
  old_hm_mode   = 0;
}
