// p_hud.cpp -- the head-up display: the combiner glass, the attitude
// element, the tapes, read-outs and indicators, and the guidance boxes at
// the runways ahead.
// Runs: main thread. HUD_reg_plot from the 2-D overlay pass (the caller
// has set the cockpit canvas and palette colour 43 to the display's
// brightness), HUD_HOOPS_plot from the 3-D scenery pass with the camera's
// transform in force.
// Reads: veh[0] (slots, display geometry, stall angle, speed unit), flt[0],
// nav, wind, con, ren, stg, mnw, zoom, the region's airports and runway
// geometry, the calibration pairs of type 480 and the tape scroll rows 12
// and 13, the alpha of the view's panel image (where the glass hides
// behind the panel). Writes: the deploy ratio below, the instrument context,
// mnw.win_x and mnw.win_y.

#include "avionics/p_hud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "avionics/p_glass_hsi.h"
#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "flightmodel/wind.h"
#include "nav/io_apt_nav.h"
#include "panel/p_eng_gauges.h"
#include "panel/p_hsi.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "render/zoom.h"
#include "scenery/fin_scn.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int HUD_GLASS = 479, HUD_FIRST = 479, HUD_LAST = 498;
constexpr int FAIL_ID_HORIZON = 9;  // the attitude reference

// How far the glass is out: 0 stowed, 1 deployed. Kept for the run.
float s_hud_deploy = 0.0f;

bool hud_finite2(float x, float y) { return std::isfinite(x) && std::isfinite(y); }
float hud_held(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// One tinted overlay frame, left out when its place or turn is not a number
// (a non-finite attitude, slip or velocity).
void hud_plot(float x, float y, float angle, int frame, int frames, int rotate, int layer) {
  if (!hud_finite2(x, y) || !std::isfinite(angle)) return;
  plot_ins_overlay(x, y, angle, frame, (float)frames, 1, rotate, layer);
}
// A layer as background: frame 0 of 1 at the origin, not turned.
void hud_background(int layer) { plot_ins_overlay(0.0f, 0.0f, 0.0f, 0, 1.0f, 1, 0, layer); }

// The side's HSI source: 0 NAV1, 1 NAV2, 2 GPS, and its radio.
struct HudSource {
  int src, radio, side;
};
HudSource hud_source() {
  const int side  = ins_copi01 ? 1 : 0;
  const int radio = HSI_source_radio(nav.HSI_sel[side]);
  return {radio == NAV_GPS ? 2 : radio, radio, side};
}
// The lateral scale shows with GPS or a station received; the vertical one
// with a localiser whose glideslope is received.
bool hud_lateral_shown(const HudSource& n) { return n.src == 2 || nav.nav_type[n.src] != STATION_NONE; }
bool hud_vertical_shown(const HudSource& n) { return n.src != 2 && nav.nav_type[n.src] == STATION_LOC_GS; }

// ---------------------------------------------------------------------------
// Attitude element (480)
// ---------------------------------------------------------------------------

float hud_atan2(float y, float x) { return std::atan2(y, x) / con.degtorad; }

// The heading marks along the horizon: every 5 degrees a tick, every 10 its
// label (tens of degrees, two digits), in a frame turned with the bank.
void hud_heading_marks(float psi_r, float the_r, float phi) {
  if (!std::isfinite(psi_r) || !std::isfinite(the_r) || !std::isfinite(phi)) return;
  const float s = ins_size, wx = mnw.win_x, wy = mnw.win_y;
  const float sp = std::sin(phi * con.degtorad), cp = std::cos(phi * con.degtorad);
  const float up = HUD_angle_units(-the_r) + 5.0f;
  const float tick_x = (float)intround(-1.0f * s);
  mnw.win_x = mnw.win_y = 0.0f;  // the read-out's cells from the turned frame's origin
  for (int k = 1; k <= 72; ++k) {
    const int h = 5 * k;
    // Into [-180, 180] as repeated turns would bring it, for any heading.
    float d = std::fmod((float)h - psi_r, 360.0f);
    if (d < -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    const float pd = HUD_angle_units(d);
    const float kx = pd * cp - up * sp, ky = pd * sp + up * cp;
    glPushMatrix();
    glTranslatef(kx * s + wx, ky * s + wy, 0.0f);
    glRotatef(phi, 0.0f, 0.0f, 1.0f);
    if (h % 10 == 0) NUM_readout(-3.0f, 0.0f, h / 10, 2, 0);
    OGL_setstate(1, 1, 3, 5, 9, 11);
    tman.bind_ref(ins_ref(3), 0, 0);
    OGL_setcolorINDEX(43, 1.0f);
    glBegin(GL_QUADS);
    NUM_plot_dig_INLOOP(tick_x, 0.0f, NUM_tick, 0, 3, 2.0f);
    glEnd();
    glPopMatrix();
  }
  mnw.win_x = wx, mnw.win_y = wy;
}

void update_HUD_horizon() {
  PANEL_test_note("update_HUD_horizon");
  const flt_data_struct& f = flt[0];
  if (FAIL_is_failed(f, FAIL_ID_HORIZON)) {
    plot_ins_overlay(0.0f, 0.0f, 0.0f, 8, 9.0f, 1, 0, 1);
    return;
  }
  // 1. References, the view's look-down taken in.
  const int   e     = 2 + (ins_emer01 ? 1 : 0);
  const float L     = zoom.Pact_lookdown;
  const float the_r = f.ind_the_deg[e] + f.cos_phi * L;
  const float psi_r = f.ind_psi_mag[e] + f.sin_phi * L;
  const float phi   = f.ind_phi_deg[e];
  const float sp = std::sin(phi * con.degtorad), cp = std::cos(phi * con.degtorad);

  // 2. Symbol places.
  const float bore_y = HUD_angle_units(-L);
  const float fwd = std::fmax(1.0f - f.vz_acf_axis, 0.0f), back = std::fmax(f.vz_acf_axis - 1.0f, 0.0f);
  const float vx = HUD_angle_units(hud_atan2(f.vx_acf_axis, fwd));
  const float vy = HUD_angle_units(hud_atan2(f.vy_acf_axis, fwd) - L);
  const float rx = -HUD_angle_units(hud_atan2(f.vx_acf_axis, back));
  const float ry = HUD_angle_units(hud_atan2(-f.vy_acf_axis, back) - L);
  const float margin = HUD_angle_units(veh[0].stall_warn_aoa - f.alpha * hud_held(f.AV_msc, 0.0f, 1.0f) - L);
  const float c1 = cus_dat_1[480], c2 = cus_dat_2[480], c3 = cus_dat_3[480], c4 = cus_dat_4[480];
  const float slip = HUD_angle_units(f.ind_slip_deg);
  const HudSource n   = hud_source();
  const float     dev_h = nav.hdef_dots[n.radio][n.side] * 10.0f;
  const float     dev_v = -nav.vdef_dots[n.radio][n.side] * 10.0f;

  // 3. The clip: layer 2's rectangle widened by |c3| and |c4|.
  const float s = ins_size, W2 = tex_dx_vis[2], H2 = tex_dy_vis[2];
  clip_to((std::fmin(c3, 0.0f) - W2 / 2.0f) * s, (std::fmin(c4, 0.0f) - H2 / 2.0f) * s, (W2 + std::fabs(c3)) * s,
          (H2 + std::fabs(c4)) * s);

  // 4. The ladder: 35 rungs from +85 to -85 degrees on the line through
  // the origin across the horizon.
  if (std::isfinite(the_r) && std::isfinite(phi))
    for (int i = 0; i < 35; ++i) {
      const float p = HUD_angle_units((34 - i) * 5.0f - 85.0f - the_r);
      hud_plot(-p * sp, p * cp, 90.0f - phi, i, 35, 1, 0);
    }

  // 5. Heading marks.
  hud_heading_marks(psi_r, the_r, phi);

  // 6. The fixed centre, then the symbols.
  hud_background(2);
  hud_plot(0.0f, bore_y, 90.0f, 0, 9, 1, 1);
  hud_plot(vx, vy, 90.0f, 1, 9, 1, 1);
  hud_plot(rx, ry, 90.0f, 2, 9, 1, 1);
  if (hud_lateral_shown(n)) hud_plot(dev_h, 0.0f, 0.0f, 3, 9, 1, 1);
  if (hud_vertical_shown(n)) hud_plot(0.0f, dev_v, 90.0f, 4, 9, 1, 1);
  hud_plot(c1, c2, -phi, 5, 9, 1, 1);
  hud_plot(c1 - slip * cp, c2 - slip * sp, -phi, 6, 9, 1, 1);
  hud_plot(-margin * sp, margin * cp, 90.0f - phi, 7, 9, 1, 1);

  // 7.
  OGL_scissors_end();
}

// ---------------------------------------------------------------------------
// Read-outs and indicators (481 to 498)
// ---------------------------------------------------------------------------

// The tapes' read-out window: a band 2q high across the element at the
// origin's height, q a 28th of layer 0's visible height.
void hud_readout_window() {
  const float q = tex_dy_vis[0] / 28.0f, s = ins_size;
  clip_to(-1000.0f * s, -q * s, 2000.0f * s, 2.0f * q * s);
}

void update_HUD_airspeed() {
  float v = flt[0].ind_v_kts[ins_emer01 ? 1 : 0];
  if (veh[0].asi_is_kts == 0) v *= con.nm_to_sm;
  PANEL_test_note("update_HUD_airspeed", 0, 0, v);
  hud_background(2);
  plot_clear_tape(-7.0f, 5.0f, 0.0f, tex_dy_tot[2] / 2.0f, v, 4, sma_tic_scroll[13], big_tic_scroll[13],
                  num_mod_scroll[13], scale_scroll[13], 1, 3);
  hud_readout_window();
  plot_solid_0_10_vert(24.0f, 0.0f, v, 3, -1, -1, 1);
  OGL_scissors_end();
}

void update_HUD_altitude() {
  const float a = flt[0].ind_h_ft[ins_emer01 ? 1 : 0];
  PANEL_test_note("update_HUD_altitude", 0, 0, a);
  hud_background(2);
  plot_clear_tape(-12.0f, -19.0f, 0.0f, tex_dy_tot[2] / 2.0f, a, 6, sma_tic_scroll[12], big_tic_scroll[12],
                  num_mod_scroll[12], scale_scroll[12], 2, 6);
  hud_readout_window();
  plot_solid_0_10_vert(-40.0f, 0.0f, a * 0.1f, 4, -1, -1, 1);
  OGL_scissors_end();
}

// 485: 2.5 dots move the mark by 0.52 of the scale's width.
void update_HUD_lateral() {
  PANEL_test_note("update_HUD_lateral");
  const HudSource n = hud_source();
  if (!hud_lateral_shown(n)) return;
  hud_background(0);
  hud_plot(nav.hdef_dots[n.radio][n.side] * tex_dx_vis[0] * 0.52f / 2.5f, 0.0f, 0.0f, 0, 1, 1, 1);
}

// 486: the same along the scale's height, upward for a glideslope below.
void update_HUD_vertical() {
  PANEL_test_note("update_HUD_vertical");
  const HudSource n = hud_source();
  if (!hud_vertical_shown(n)) return;
  hud_background(0);
  hud_plot(0.0f, -nav.vdef_dots[n.radio][n.side] * tex_dy_vis[0] * 0.52f / 2.5f, 0.0f, 0, 1, 1, 1);
}

// 488 to 494: a background and a digit read-out.
void update_HUD_digits(int type) {
  PANEL_test_note("update_HUD_digits", type);
  const flt_data_struct& f    = flt[0];
  const int              side = ins_copi01 ? 1 : 0, e = ins_emer01 ? 1 : 0;
  double                 v    = 0.0;
  switch (type) {
    case 488:
      hud_background(0);
      v = std::sqrt((double)f.vx * f.vx + (double)f.vz * f.vz) * con.msctokts;
      NUM_readout(-10.0f, -4.0f, v, 4, 0);
      break;
    case 489:
      hud_background(0);
      NUM_readout(-20.0f, 1.0f, f.Mach, 5, 3);
      break;
    case 490:
      plot_ins_overlay(0.0f, 0.0f, 0.0f, con.metric_press ? 1 : 0, 2.0f, 1, 0, 0);
      v = (double)nav.baro_setting_HG[side] * (con.metric_press ? con.hg_tomil : 100.0f);
      NUM_readout(-16.0f, -1.0f, v, 4, 0);
      break;
    case 491:
      hud_background(0);
      v = (double)f.y_agl_mtr * con.mtrstoft;
      if (v < 2500.0) NUM_readout(-16.0f, 0.0f, v, 4, 0);
      break;
    case 492:
      hud_background(0);
      NUM_readout(-14.0f, -1.0f, f.ind_vvi_fpm[e], 4, 0);
      break;
    case 493:
      hud_background(0);
      NUM_readout(-5.0f, -8.0f, (double)wind.final_spd_msc * con.msctokts, 2, 0);
      // The arrow turns with the wind's direction off the nose once the
      // aircraft moves through the air.
      hud_plot(0.0f, 8.0f, (wind.final_dir_true - f.psi) * hud_held(f.AV_msc, 0.0f, 1.0f), 0, 1, 1, 1);
      break;
    default:  // 494
      hud_background(0);
      NUM_readout(-12.0f, -4.0f, nav.radalt_bug_ft, 4, 0);
      break;
  }
}

void update_HUD_marker(int type) {
  PANEL_test_note("update_HUD_marker", type);
  const int lit = type == 495 ? nav.OM_lit : type == 496 ? nav.MM_lit : nav.IM_lit;
  if (lit) hud_background(0);
}

void update_HUD_source() {
  PANEL_test_note("update_HUD_source");
  const HudSource n     = hud_source();
  const int       frame = n.src == 2 ? 4 : (nav.nav_type[n.src] == STATION_LOC_GS ? 2 : 0) + n.src;
  plot_ins_overlay(0.0f, 0.0f, 0.0f, frame, 5.0f, 1, 0, 0);
}

// ---------------------------------------------------------------------------
// The glass (479) and the dispatch
// ---------------------------------------------------------------------------

// Rows of the view's panel image, from its bottom row up, that the panel
// covers under image columns x0 to x1: up to the first row with no pixel of
// the panel (alpha 0 throughout) there. 0 without an image.
int panel_rows_under(float x0, float x1) {
  constexpr int SIDE = 1024;
  const int k = return_cockpit_array();
  const uint8_t* img = k >= 0 && k < COCKPIT_VIEWS ? cockpit_array[k] : nullptr;
  if (!img || !(x0 <= x1)) return 0;
  const int c0 = (int)hud_held(std::floor(x0), 0.0f, SIDE - 1.0f), c1 = (int)hud_held(std::ceil(x1), 0.0f, SIDE - 1.0f);
  for (int y = 0; y < SIDE; ++y) {
    const uint8_t* row = img + (size_t)y * SIDE * 4;
    bool clear = true;
    for (int x = c0; x <= c1 && clear; ++x) clear = row[x * 4 + 3] == 0;
    if (clear) return y;
  }
  return SIDE;
}

// The glass image squeezed into the deployed height, hanging from its top.
// Seen from the seat it stands over the glareshield: where the panel lies
// under it (the panel scrolled up to its lower part, or a glass taller than
// the windshield), the panel hides it.
void update_HUD_glass() {
  PANEL_test_note("update_HUD_glass", 0, 0, s_hud_deploy);
  const float W = tex_dx_vis[0] * ins_size, H = tex_dy_vis[0] * ins_size;
  const float sv = tex_dx_tot[0] > 0.0f ? tex_dx_vis[0] / tex_dx_tot[0] : 0.0f;
  const float tv = tex_dy_tot[0] > 0.0f ? tex_dy_vis[0] / tex_dy_tot[0] : 0.0f;
  const float l = mnw.win_x - 0.5f * W, r = mnw.win_x + 0.5f * W;
  const float t = mnw.win_y + 0.5f * H, b = mnw.win_y + (0.5f - s_hud_deploy) * H;
  // The panel image lies at canvas x + mnw.extra_sx, y - the scroll.
  bool clip = false;
  if (view_is_internal()) {
    const float edge = (float)panel_rows_under(l - mnw.extra_sx, r - mnw.extra_sx) - zoom.scroll_pix();
    if (!(edge < t)) return;  // the panel hides it all
    if (edge > b) {
      clip = true;
      OGL_scissors(l - mnw.win_x, edge - mnw.win_y, r - l, t - edge);
    }
  }
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_over_0_start + ins_index, 0, 0);
  OGL_setcolorINDEX(0, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f), glVertex2f(l, b);
  glTexCoord2f(0.0f, tv), glVertex2f(l, t);
  glTexCoord2f(sv, tv), glVertex2f(r, t);
  glTexCoord2f(sv, 0.0f), glVertex2f(r, b);
  glEnd();
  if (clip) OGL_scissors_end();
}

void hud_bad_element(int type) {
  const bool known = type >= 0 && type < INS_TYPE_COUNT;
  __MACIBM_alert(0, "Bad HUD element type!", known ? ins_path[type] : std::to_string(type), veh[0].name, "",
                 ALERT_FATAL, "p_HUD.cpp", 177);
}

void hud_dispatch(int type) {
  if (type == HUD_GLASS) return update_HUD_glass();
  if (type == 480) return update_HUD_horizon();
  if (type == 481) return update_HUD_airspeed();
  if (type == 482) return update_HUD_altitude();
  if (type == 483 || type == 484) return update_glass_HSI();
  if (type == 485) return update_HUD_lateral();
  if (type == 486) return update_HUD_vertical();
  if (type == 487) return update_glass_ASI_trend();
  if (type >= 488 && type <= 494) return update_HUD_digits(type);
  if (type >= 495 && type <= 497) return update_HUD_marker(type);
  if (type == 498) return update_HUD_source();
  hud_bad_element(type);
}

// Whether slot 'slot''s origin (mnw.win_x, win_y) and scale can be drawn;
// the first time a slot cannot, one log line, later ones only count.
bool hud_placeable(int slot) {
  static bool logged[VEH_INS];
  constexpr float FAR = 1e6f;
  if (std::fabs(mnw.win_x) <= FAR && std::fabs(mnw.win_y) <= FAR && std::fabs(ins_size) <= FAR) return true;
  ++HUD_skipped_slots;
  if (!logged[slot]) {
    logged[slot] = true;
    xer << "HUD_reg_plot: head-up display slot " << slot << " of scale " << ins_size << " lands at (" << mnw.win_x
        << ", " << mnw.win_y << "); the slot is not drawn.\n";
    xer.flush();
  }
  return false;
}


}  // namespace

int HUD_skipped_slots = 0;

float HUD_test_deploy_ratio() { return s_hud_deploy; }
void  HUD_test_set_deploy_ratio(float ratio) { s_hud_deploy = ratio; }

float HUD_angle_units(float a) {
  if (!std::isfinite(a)) return NAN;
  const float scale = 90.0f / zoom_usable_fov() * ((float)mnw.x_res_now * 0.5f);
  return scale * std::tan(hud_held(a, -89.0f, 89.0f) * con.degtorad);
}

void HUD_reg_plot(int slot) {
  // 1. The glass follows the switch, a share of the frame each call.
  const float w    = hud_held(mnw.prd_FM, 0.0f, 1.0f);
  const float next = w * (stg.HUD_on ? 1.0f : 0.0f) + (1.0f - w) * s_hud_deploy;
  if (std::isfinite(next)) s_hud_deploy = next;
  if (slot < 0 || slot >= VEH_INS) return;

  // 2. The slot's context; a type outside the catalogue is no HUD element.
  const veh_struct& v    = veh[0];
  const int         type = v.ins_type[slot];
  if (type >= 0 && type < INS_TYPE_COUNT) {
    PANEL_set_slot_context(slot, type);
  } else {
    PANEL_set_neutral_context();
    ins_index = slot, ins_type = type, ins_size = v.ins_size[slot];
  }

  // 3. Placement about the display's centre.
  const int   k        = return_cockpit_array();
  const float ctr_y    = v.HUD_ctr_y[k >= 0 && k < 9 ? k : 0];
  const bool  internal = view_is_internal() != 0;
  const float xc = internal ? v.HUD_ctr_x + mnw.extra_sx : (float)mnw.x_res_now * 0.5f;
  const float yc = internal ? ctr_y - zoom.scroll_pix() : (float)mnw.y_res_now * 0.5f;
  mnw.win_x      = v.ins_x[slot] + xc - v.HUD_ctr_x;
  mnw.win_y      = v.ins_y[slot] + yc - ctr_y;

  // 4. Visibility.
  const int view = ren.view_type_act;
  if (type == HUD_GLASS) {
    if (view != 1500) return;
  } else {
    const bool fwd = view == 1500 && s_hud_deploy > 0.999f && ins_avio && stg.HUD_on;
    if (!fwd && view != 1525) return;
  }
  // A place off any screen or not a number (plug-ins write the layout and
  // the centre) draws nothing: its clip could not be set.
  if (!hud_placeable(slot)) {
    PANEL_set_neutral_context();
    return;
  }

  // 5, 6. Seen from the seat the display stands over the glareshield: in
  // the forward view with the panel, the panel's rows under the display's
  // field hide every element (the panel is drawn before it).
  const bool behind_panel = internal && view == 1500;
  if (behind_panel) {
    const float x0 = v.HUD_ctr_x - std::fabs(v.HUD_del_x), x1 = v.HUD_ctr_x + std::fabs(v.HUD_del_x);
    OGL_scissors_floor(((float)panel_rows_under(x0, x1) - zoom.scroll_pix()) * mnw.xy_scale_now);
  }
  hud_dispatch(type);
  if (behind_panel) OGL_scissors_floor(0.0f);
  PANEL_set_neutral_context();
}

void HUD_HOOPS_plot() {
  const veh_struct& v     = veh[0];
  const float       nm24 = 24.0f * con.nmtomtrs, nm12 = 12.0f * con.nmtomtrs;

  // 2. The area ahead: 24 nm each way, cut at the viewer behind.
  const float xv = ren.view_xyz[0], zv = ren.view_xyz[2], psi = ren.final_psi;
  const int   o = psi < 45.0f    ? 1
                  : psi < 90.0f  ? 2
                  : psi < 135.0f ? 3
                  : psi < 180.0f ? 4
                  : psi < 225.0f ? 5
                  : psi < 270.0f ? 6
                  : psi < 315.0f ? 7
                                 : 8;
  const float x_lo = (o == 2 || o == 3) ? xv : xv - nm24, x_hi = (o == 6 || o == 7) ? xv : xv + nm24;
  const float z_lo = (o == 4 || o == 5) ? zv : zv - nm24, z_hi = (o == 1 || o == 8) ? zv : zv + nm24;
  auto inside = [&](const float* p) { return p[0] >= x_lo && p[0] <= x_hi && p[2] >= z_lo && p[2] <= z_hi; };

  // 3. The clip to the display's field, in the forward cockpit view only.
  const bool clip = ren.view_type_act == 1500;
  if (clip) {
    const int   k        = return_cockpit_array();
    const bool  internal = view_is_internal() != 0;
    const float xc = internal ? v.HUD_ctr_x + mnw.extra_sx : (float)mnw.x_res_now / 2.0f;
    const float yc = internal ? (v.HUD_ctr_y[k >= 0 && k < 9 ? k : 0] - zoom.scroll_pix()) * mnw.xy_scale_coc
                              : (float)mnw.y_res_now / 2.0f;
    const float s = ins_size, wx = mnw.win_x, wy = mnw.win_y;
    mnw.win_x = mnw.win_y = 0.0f;  // window pixels
    clip_to((xc - v.HUD_del_x) * s, (yc - v.HUD_del_y) * s, 2.0f * v.HUD_del_x * s, 2.0f * v.HUD_del_y * s);
    mnw.win_x = wx, mnw.win_y = wy;
  }

  // 4.
  OGL_setstate(1, 0, 3, 5, 9, 11);
  const float alpha = ren.current_alpha;
  const float green = ren.night_vision_on ? hud_held(ren.hud_brt, 0.0f, 1.0f) : ren.hud_brt;
  const float box_green = ren.night_vision_on ? hud_held(0.75f * ren.hud_brt, 0.0f, 1.0f) : 0.75f * ren.hud_brt;
  glBegin(GL_LINES);
  const int last = std::min((int)apt_lcl_max, APT_LCL_SLOTS - 1);
  for (int i = 0; i <= last; ++i) {
    const int a = apt_lcl_to_wrl[i];
    if (a < 0 || (size_t)a >= vec_apt.size() || vec_apt[(size_t)a].apt_type != 1) continue;
    for (const vec_rwy_struct& r : vec_apt[(size_t)a].rwy) {
      if (r.num_str[0] == 'x') continue;
      // A row whose geometry was never built names none.
      if (r.geo_ind < 0 || (size_t)r.geo_ind >= vec_rwy_geo.size()) continue;
      const std::vector<vec_rwy_pol_struct>& pol = vec_rwy_geo[(size_t)r.geo_ind].vec_rwy_pol;
      if (pol.empty()) continue;
      const vec_rwy_pol_struct &F = pol.front(), &E = pol.back();
      if (!inside(F.xyz[0]) && !inside(E.xyz[1])) continue;

      // 5. The outline.
      glColor4f(0.0f, green, 0.0f, alpha);
      const float* ring[5] = {E.xyz[0], E.xyz[1], F.xyz[1], F.xyz[0], E.xyz[0]};
      for (int j = 0; j < 4; ++j) glVertex3fv(ring[j]), glVertex3fv(ring[j + 1]);

      // The boxes at each end within 12 nm.
      for (int end = 0; end < 2; ++end) {
        const vec_rwy_pol_struct& S = end == 0 ? F : E;
        const float cx = 0.5f * (S.xyz[0][0] + S.xyz[1][0]), cy = 0.5f * (S.xyz[0][1] + S.xyz[1][1]);
        const float cz = 0.5f * (S.xyz[0][2] + S.xyz[1][2]);
        const float dx = cx - ren.view_xyz[0], dz = cz - ren.view_xyz[2];
        if (!(std::sqrt(dx * dx + dz * dz) < nm12)) continue;
        const float h = (r.psi_true + (end == 0 ? 0.0f : 180.0f)) * con.degtorad;
        const float sh = std::sin(h), ch = std::cos(h);
        for (int b = 0; b < 15; ++b) {
          const float d = (0.1f + 0.2f * b) * con.nmtomtrs;
          const float w = std::fmax(0.01f * d, 10.0f);
          const float x = cx - d * sh, y = cy + 0.05f * d, z = cz + d * ch;
          const float x1 = x - 2.0f * w * ch, z1 = z - 2.0f * w * sh, x2 = x + 2.0f * w * ch, z2 = z + 2.0f * w * sh;
          glColor4f(0.0f, box_green, 0.0f, alpha * hud_held(1.0f - d * con.mtrstonm / 3.0f, 0.0f, 1.0f));
          glVertex3f(x1, y + w, z1), glVertex3f(x1, y - w, z1);
          glVertex3f(x2, y + w, z2), glVertex3f(x2, y - w, z2);
          glVertex3f(x1, y - w, z1), glVertex3f(x2, y - w, z2);
        }
      }
    }
  }
  glEnd();
  // 6.
  if (clip) OGL_scissors_end();
}
