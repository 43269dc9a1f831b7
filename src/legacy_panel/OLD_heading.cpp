// OLD_heading.cpp -- the older panel generation's knobs (lighting, course, ADF card, baro,
// decision height, heading bug) and its heading instruments: directional gyros, HSIs, the heading
// tape and half-circle elements, the course overlay and the VOR/ILS indicators.
// Runs: main thread, inside the legacy panel pass, once per slot and frame (the DG/HSI also from
// the EFIS element, map, HITS and orbiter drawers).
// Reads: flt[0] (headings, failures), nav, mnw, msc, the instrument context.
// Writes: nav (OBS_mag, CARD_mag, hdg_hold_mag, baro_setting_HG, radalt_bug_ft), ren (pan_brt,
// hud_brt), flt[0].dg_drift, mnw.cursor_type; the VOR indicators with a knob leave ins_type and
// the origin at their knob (the pass restores the origin).
#include <cmath>

#include "OLD_flight.h"
#include "OLD_hitbox.h"
#include "OLD_prims.h"
#include "core/hl_types.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int OLD_HDG_FAIL_EFIS_1 = 14;  // the EFIS 1 failure blanks the glass parts

float hd_fin(float x) { return std::isfinite(x) ? x : 0.0f; }
float hd_held(float x, float lo, float hi) { return x > lo ? (x < hi ? x : hi) : lo; }
int   hd_side() { return ins_copi01 ? 1 : 0; }
bool  hd_glass_dark() { return !ins_avio || FAIL_is_failed(flt[0], OLD_HDG_FAIL_EFIS_1); }
// An angle into -180 to 180 by the knobs' rule (180 and -180 stay).
float hd_wrap_pm180(float deg) { return OLD_wrap360(deg + 180.0f) - 180.0f; }
float hd_deg_rad(float deg) { return deg * (float)(M_PI / 180.0); }

// A clamped knob and a wrapped one of the legacy knob rule, centred on the slot.
void hd_knob_clamp(float& v, float step, float rate, float lo, float hi) {
  v = hd_held(hd_fin(v) + OLD_knob(0.0f, 0.0f, step, rate), lo, hi);
}
void hd_knob_wrap(float& v, float sign) { v = OLD_wrap360(hd_fin(v) + sign * OLD_knob(0.0f, 0.0f, 1.0f, 30.0f)); }

// What an HSI type shows: its gyro pair, glass or not, its radio slot, its card.
struct HdHsiKind {
  bool known;
  int  e;
  bool glass;
  int  slot;
  int  card;  // OLD_plot_DG style; 0 the heading tape
};
HdHsiKind hd_hsi_kind(int t, int side) {
  const int hsi = OLD_hsi_slot(nav.HSI_sel[side]);
  if (t == 554 || t == 569) return {true, 1, false, 0, 2};
  if (t == 555 || t == 556) return {true, 0, false, 0, 2};
  if (t >= 557 && t <= 559) return {true, 1, false, 0, 2};
  if (t >= 560 && t <= 562) return {true, 1, false, 1, 2};
  if (t >= 563 && t <= 565) return {true, 1, false, hsi, 2};
  if ((t >= 566 && t <= 568) || t == 245 || t == 246 || t == 227 || t == 230) return {true, 1, true, hsi, 2};
  if (t == 244) return {true, 1, true, hsi, 0};
  if (t >= 219 && t <= 224) return {true, 1, true, hsi, 4};
  return {false, 1, false, 0, 2};
}

// Heading tape element 244: tape, bug and course marks within +-49 pixels, read-out.
void hd_heading_tape(float psi, int slot, int side) {
  const float s = ins_size;
  OLD_plot_solid_tape(OLD_TAPE_HEADING, 0.0f, 0.0f, psi);
  const float marks[2] = {hd_fin(nav.hdg_hold_mag[side]), hd_fin(nav.OBS_mag[slot][side])};
  const int   kinds[2] = {22, 49};
  for (int i = 0; i < 2; ++i) {
    const float x = -1.2f * hd_wrap_pm180(psi - marks[i]);  // 1.2 pixels a degree
    if (x >= -49.0f && x <= 49.0f) OLD_plot_INS_needle(x, -10.0f, 0.0f, kinds[i]);
  }
  OLD_OGL_number(44, -9.0f * s, 15.0f * s, OLD_wrap360(psi), 3, 0, 0, 110);
}

}  // namespace

// [SECTION] Knobs

float OLD_wrap360(float deg) {
  if (!std::isfinite(deg)) return 0.0f;
  if (deg >= 0.0f && deg <= 360.0f) return deg;
  // The remainder at once: from below the range lands in [0, 360), from above in (0, 360].
  float r = std::fmod(deg, 360.0f);
  if (deg < 0.0f) return r < 0.0f ? r + 360.0f : r + 0.0f;
  return r == 0.0f ? 360.0f : r;
}

int OLD_hsi_slot(int sel) {
  if (sel == 2) return 4;
  return sel >= 0 && sel < NAV_RECEIVERS ? sel : 0;
}

float OLD_knob(float cx, float cy, float step, float rate) { return OLD_but_scroll(0, cx, cy, 10.0f, step, rate, 1); }

void OLD_update_rhe() {
  const int sd = hd_side();
  switch (ins_type) {
    // One click takes the HUD from any brightness to an end of its range.
    case 97: hd_knob_clamp(ren.hud_brt, 100.0f, 100.0f, 0.1f, 1.0f); return;
    case 100: hd_knob_clamp(ren.pan_brt, 0.05f, 0.3f, 0.1f, 1.0f); return;
    case 106: hd_knob_wrap(nav.OBS_mag[0][sd], 1.0f); return;
    case 109: hd_knob_wrap(nav.OBS_mag[1][sd], 1.0f); return;
    case 112: hd_knob_wrap(nav.OBS_mag[OLD_hsi_slot(nav.HSI_sel[sd])][sd], 1.0f); return;
    // The ADF card knobs turn their card the other way.
    case 115: hd_knob_wrap(nav.CARD_mag[2][sd], -1.0f); return;
    case 118: hd_knob_wrap(nav.CARD_mag[3][sd], -1.0f); return;
    case 121: hd_knob_clamp(nav.baro_setting_HG[sd], 0.01f, 0.1f, 0.0f, 35.0f); return;
    case 124: {
      const float rate = hd_fin(nav.radalt_bug_ft) < 500.0f ? 100.0f : 500.0f;
      hd_knob_clamp(nav.radalt_bug_ft, 10.0f, rate, 0.0f, 2500.0f);
      return;
    }
    default: return;  // the other styles and the adjust knobs do nothing here
  }
}

void OLD_update_heading_bug() { hd_knob_wrap(nav.hdg_hold_mag[hd_side()], 1.0f); }

// [SECTION] Directional gyros and HSIs

void OLD_update_DG_HSI() {
  const int     t = ins_type, sd = hd_side();
  const float   s = ins_size;
  const HdHsiKind k = hd_hsi_kind(t, sd);
  if (!k.known) return;
  if (k.glass && hd_glass_dark()) return;
  const float psi = hd_fin(flt[0].ind_psi_mag[2 * k.e + (ins_emer01 ? 1 : 0)]);
  if (t == 244) {
    hd_heading_tape(psi, k.slot, sd);
    return;
  }
  if (t == 245) {
    // The half-circle element: only the card's upper half shows.
    mnw.win_y -= 30.0f;
    OGL_scissors(-100.0f, 0.0f, 200.0f, 100.0f);
  }
  const float r = OLD_plot_DG(psi, k.card, k.glass ? 1 : 0);
  // A slot of size 0 has no card to put a bug or lubber on.
  if (s != 0.0f) {
    const float R = r / s - 3.0f;  // 3 pixels inside the rim
    const float b = hd_fin(nav.hdg_hold_mag[sd]) - psi;
    OLD_plot_INS_needle(R * std::sin(hd_deg_rad(b)), R * std::cos(hd_deg_rad(b)), b, k.glass ? 22 : 21);
    OLD_plot_INS_needle(0.0f, 1.02f * r / s, 0.0f, k.glass ? 20 : 19);
  }
  if (t == 245 || t == 246) OLD_OGL_number(44, -8.0f * s, 60.0f * s, OLD_wrap360(psi), 3, 0, 0, 110);

  // Course and DME read-outs of the _BC and _HM mechanical HSIs.
  int   font = 0;
  float rx = 0, ry = 0;
  if (t == 558 || t == 561 || t == 564) font = 113, rx = 38, ry = 60;
  else if (t == 559 || t == 562) font = 114, rx = 48, ry = 67;
  else if (t == 565) font = 114, rx = 48, ry = 73;
  if (font) {
    if (nav.has_dme[k.slot]) {
      const float nm = hd_held(hd_fin(nav.dme_dist_nm[k.slot]), 0.0f, 99.0f);
      OLD_OGL_number(44, (-rx - 8.0f) * s, ry * s, nm, 3, 1, 0, font);
    }
    OLD_OGL_number(44, (rx - 8.0f) * s, ry * s, OLD_wrap360(nav.OBS_mag[k.slot][sd]), 3, 0, 0, font);
  }

  // The knobs of the mechanical instruments: 1 degree a click, 30 a second held.
  if ((t >= 554 && t <= 565) || t == 569) {
    float kx = 55, ky = -59;
    if (t == 555) kx = 49, ky = -56;
    else if (t == 556) kx = 48, ky = -56;
    else if (t == 558 || t == 561 || t == 564) ky = -57;
    else if (t == 559 || t == 562 || t == 565) ky = -72;
    if (t == 555 || t == 556) {
      // The sync knob turns the gyro's drift correction the other way.
      float& drift = flt[0].dg_drift[ins_emer01 ? 1 : 0];
      drift        = OLD_wrap360(hd_fin(drift) - OLD_knob(-kx, ky, 1.0f, 30.0f));
      if (t == 555) return;
    }
    nav.hdg_hold_mag[sd] = OLD_wrap360(hd_fin(nav.hdg_hold_mag[sd]) + OLD_knob(kx, ky, 1.0f, 30.0f));
    if (t == 556) return;
    float& obs = nav.OBS_mag[k.slot][sd];
    obs        = OLD_wrap360(hd_fin(obs) + OLD_knob(-kx, ky, 1.0f, 30.0f));
  }
  if (t == 245) OGL_scissors_end();
  OLD_update_loc_gls(psi);
}

void OLD_update_loc_gls(float heading) {
  const int   t = ins_type, sd = hd_side();
  const float s = ins_size;
  const int   hsi = OLD_hsi_slot(nav.HSI_sel[sd]);
  bool        glass;
  float       gx;
  int         slot;
  if (t >= 557 && t <= 559) glass = false, gx = 60, slot = 0;
  else if (t >= 560 && t <= 562) glass = false, gx = 60, slot = 1;
  else if (t >= 563 && t <= 565) glass = false, gx = 60, slot = hsi;
  else if ((t >= 566 && t <= 568) || t == 245 || t == 246 || t == 227 || t == 230) glass = true, gx = 60, slot = hsi;
  else if (t >= 219 && t <= 224) glass = true, gx = 80, slot = hsi;
  else if (t == 259 || t == 260) glass = true, gx = 0, slot = hsi;
  else return;

  // Deviations: 11 pixels a dot on glass, 8 on the mechanical cards; 17 a glide-slope dot.
  float dh = hd_fin(nav.hdef_dots[slot][sd]) * (glass ? 11.0f : 8.0f);
  float dv = -hd_fin(nav.vdef_dots[slot][sd]) * 17.0f;
  if (glass && hd_glass_dark()) return;
  // A mechanical HSI without avionics centres its needles but still shows TO/FROM and flags.
  if (!glass && !ins_avio) dh = dv = 0.0f;
  if (t == 259) {
    OLD_plot_INS_handle(0.0f, 0.0f, 0);
    OLD_plot_INS_needle(dh, 0.0f, 0.0f, 50);
    return;
  }
  if (t == 260) {
    OLD_plot_INS_handle(0.0f, 0.0f, 0);
    OLD_plot_INS_needle(0.0f, dv, 0.0f, 26);
    return;
  }
  if (glass && t != 245) {
    // The glide-slope scales either side are the 260 element's.
    const int type = ins_type;
    ins_type       = 260;
    OLD_plot_INS_handle(-gx * s, 0.0f, 0);
    OLD_plot_INS_handle(gx * s, 0.0f, 0);
    ins_type = type;
  }
  if (t == 245) return;

  // The course pointer on the turned card; the bar moves at right angles to it.
  const float d = hd_fin(heading - nav.OBS_mag[slot][sd]);
  const float sn = std::sin(hd_deg_rad(d)), co = std::cos(hd_deg_rad(d)), a = -d;
  OLD_plot_INS_needle(0.0f, 0.0f, a, glass ? 30 : 29);
  OLD_plot_INS_needle(co * dh, sn * dh, a, glass ? 32 : 31);
  // TO/FROM of the pilot's side of the same receiver.
  const int ntf = nav.ntf[slot][0];
  if (ntf == 1) OLD_plot_INS_needle(15.0f * (co - sn), 15.0f * (co + sn), a, glass ? 24 : 23);
  else if (ntf == 2) OLD_plot_INS_needle(15.0f * (co + sn), 15.0f * (sn - co), a + 180.0f, glass ? 24 : 23);
  if (nav.nav_type[slot] == 4) {
    if (ntf == 0) {
      OLD_plot_INS_needle(-gx, 0.0f, 0.0f, glass ? 34 : 33);
      OLD_plot_INS_needle(gx, 0.0f, 0.0f, glass ? 34 : 33);
    } else {
      OLD_plot_INS_needle(-gx, dv, 0.0f, glass ? 26 : 25);
      OLD_plot_INS_needle(gx, dv, 0.0f, glass ? 28 : 27);
    }
  }
}

// [SECTION] VOR/ILS indicators

void OLD_update_VOR_GS(int radio) {
  const int   n = radio ? 1 : 0, sd = hd_side(), t = ins_type;
  const float s = ins_size;
  OLD_plot_DG(hd_fin(nav.OBS_mag[n][sd]), 1, 0);
  const int ntf = nav.ntf[n][0];
  if (ntf == 2) OLD_plot_INS_handle(22.0f * s, -10.0f * s, 0);
  else if (ntf == 1) OLD_plot_INS_handle(22.0f * s, 10.0f * s, 1);
  else if (ntf == 0) OLD_plot_INS_handle(9.0f * s, 21.0f * s, n == 0 ? 2 : 3);
  if (nav.nav_type[n] != 4) OLD_plot_INS_handle(-18.0f * s, 8.0f * s, 4);

  const double hdef = hd_fin(nav.hdef_dots[n][sd]), vdef = hd_fin(nav.vdef_dots[n][sd]);
  if (t == 587 || t == 588) {
    // Swinging needles, 18 degrees a dot.
    OLD_plot_INS_needle(0.0f, 34.0f, (float)(180.0 - 18.0 * hdef), 48);
    OLD_plot_INS_needle(-34.0f, 0.0f, (float)(90.0 + 18.0 * vdef), 48);
  } else {
    // Sliding needles, 10.2 pixels a dot.
    OLD_plot_INS_needle((float)(10.2 * hdef), -34.0f, 0.0f, 48);
    OLD_plot_INS_needle(-34.0f, (float)(-10.2 * vdef), 90.0f, 48);
  }
  if (t == 583 || t == 584 || t == 587 || t == 588) {
    // The OBS knob is the course knob of the radio, at the lower left.
    ins_type = n == 0 ? 106 : 109;
    mnw.win_x += -47.0f * s;
    mnw.win_y += -55.0f * s;
    OLD_update_rhe();
  }
}
