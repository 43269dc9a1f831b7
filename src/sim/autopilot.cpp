// autopilot.cpp -- the autopilot's frame: source and side, mode entry,
// captures and losses, the knots/Mach changeover, the director and servo
// laws with the autothrottle, the altitude alerter; and the augmentation,
// trim and surface stage. Also the single-lever throttle and Mach to
// indicated airspeed.
// Runs: main thread, last in the control step. Reads veh, flt, mnw, net,
// stg, con, nav. Writes nav (modes, targets, bars), flt[p] (FC_*, trims,
// thro_ref), mnw.AS_*.
//
// [SECTION] Helpers
// [SECTION] Modes and captures
// [SECTION] Director and servo laws
// [SECTION] Altitude alerter
// [SECTION] The frame
// [SECTION] Single-lever throttle and Mach
// [SECTION] Augmentation, trims and surfaces

#include "sim/autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "flightmodel/FLTUTIL.h"
#include "panel/p_update.h"
#include "sim/integ_acf.h"

namespace {
// Moves 'now' toward 'want' by at most 'step' (step < 0 counts as 0).
float slew(float now, float want, float step) {
  if (!(step > 0.0f)) return now;
  const float d = want - now;
  if (d > step) return now + step;
  if (d < -step) return now - step;
  return want;
}
// Low-speed and high-speed blend weights of one axis at speed v.
void blend(float v, float lo, float hi, float* wl, float* wh) {
  if (hi == lo) {
    *wl = *wh = 0.5f;
  } else {
    *wl = clamp01((v - lo) * (-1.0f / (hi - lo)) + 1.0f);
    *wh = clamp01((v - lo) / (hi - lo));
  }
  *wh *= clamp01(0.2f * v);
}
}  // namespace
// ---------------------------------------------------------------------------
// [SECTION] Helpers
// ---------------------------------------------------------------------------
namespace {

// Capture windows of the radio modes, dots.
constexpr float LOC_DOT = 2.375f;
constexpr float GLS_DOT = 0.125f;
// Standard-rate turn, 3 degrees per second.
constexpr float PSI_DOT_DES_DEG = 3.0f;
// The knots/Mach changeover height, feet.
constexpr float KTS_MACH_CHANGE_FT = 28000.0f;

// The automatic gains the aircraft loader writes when the design brings
// none of its own; a custom design's 0 divisor falls back to them, as a
// 0 there would put NaN into the servo commands.
constexpr float OTT_ASI_KTS_OFF_DEF = 10.0f;
constexpr float OTT_PHI_DEG_OFF_DEF = 60.0f;
constexpr float OTT_PHI_SEC_TUNE    = 20.0f;
constexpr float OTT_DEF_SEC_TUNE    = 30.0f;
constexpr float OTT_THE_DEG_OFF_DEF = 20.0f;
constexpr float OTT_THE_SEC_TUNE    = 10.0f;

// State kept between calls; AP_test_reset puts every value back.
struct ap_statics {
  int   mode_thro = 0, mode_hdng = 0, mode_alt_ = 0;  // the previous frame's modes
  float last_del_alt = -9999.0f, beep_start_time = -9999.0f;
  float v_act_kts = 0.0f;  // knots, 10-second lag of the indicated speed
  float hdef_old = 0.0f, vdef_old = 0.0f, the_old = 0.0f, kts_old = 0.0f, alp_old = 0.0f, Glo_old = 0.0f;
  float hdng_tune = 0.0f;  // degrees, course integrator
  float roll_tune = 0.0f;  // degrees, bank integrator
  float FDIR_tune = 0.0f;  // degrees, director pitch integrator
  float OTTO_tune = 0.0f;  // degrees, servo pitch integrator
};
ap_statics aps;

// Side 1 only when the record says exactly 1; anything else is side 0.
int side01(int v) { return v == 1 ? 1 : 0; }
float divisor(float x, float def) { return x != 0.0f && std::isfinite(x) ? x : def; }
float keep_finite(float x) { return std::isfinite(x) ? x : 0.0f; }
float rate_of(float now, float* old, float prd) {
  const float r = prd > 0.0f ? (now - *old) / prd : 0.0f;
  *old          = now;
  return keep_finite(r);
}

// The receiver slot and instrument side of this call. A source outside the
// six receivers reads as nothing received.
struct ap_ctx {
  int src   = -1;  // receiver slot followed, -1 none
  int ap    = 0;   // instrument side
  int the_i = 0;   // pitch instrument: side + 2 x electric
  int psi_i = 0;   // heading instrument
  int   type() const { return src >= 0 ? nav.nav_type[src] : 0; }
  float hdef(int side) const { return src >= 0 ? nav.hdef_dots[src][side] : 0.0f; }
  float vdef(int side) const { return src >= 0 ? nav.vdef_dots[src][side] : 0.0f; }
};

ap_ctx ap_sources() {
  ap_ctx c;
  int    s = nav.HSI_sel[side01(ins_copi01)];
  if (s == 2) s = 4;  // the GPS position of the selector
  c.src   = s >= 0 && s < NAV_RECEIVERS ? s : -1;
  c.ap    = side01(nav.ap_src);
  c.the_i = c.ap + 2 * side01(nav.otto_ah_is_elec);
  c.psi_i = c.ap + 2 * side01(nav.otto_dg_is_elec);
  return c;
}

// ---------------------------------------------------------------------------
// [SECTION] Modes and captures
// ---------------------------------------------------------------------------

// A flight console with avionics flies wing leveller and pitch hold when no
// other lateral or vertical mode is on.
void ap_console_defaults() {
  if (!mnw.eq_pfc_avio || nav.mode_fdir <= AP_FDIR_OFF) return;
  if (nav.mode_hdng == AP_OFF && nav.mode_hnav == AP_OFF) nav.mode_hdng = AP_WING_LEVEL;
  if (nav.mode_alt_ == AP_OFF && nav.mode_gls_ == AP_OFF) nav.mode_alt_ = AP_PITCH_SYNC;
}

// Throttle nudge of the switch between altitude select and level change.
void ap_nudge_throttles(int p, float step) {
  const veh_struct& v = veh[p];
  const int         n = std::clamp(v.num_engines, 0, 8);
  for (int e = 0; e < n; e++)
    flt[p].engn[e].thro_ref = fltlim(flt[p].engn[e].thro_ref + step, 0.0f, v.throt_max_FWD);
}

void ap_mode_entry(int p, const ap_ctx& c) {
  const veh_struct& v  = veh[p];
  const flt_struct& f  = flt[p];
  const int         pa = aps.mode_alt_;
  const bool thro_in = nav.mode_thro != aps.mode_thro, hdng_in = nav.mode_hdng != aps.mode_hdng;
  const bool alt_in  = nav.mode_alt_ != pa;
  bool speed_entered = false, pitch_speed_entered = false, heading_entered = false, vertical_entered = false;
  bool sync_speed = false, sync_heading = false, sync_vvi = false, sync_alt = false, sync_pitch = false;
  bool dial_to_use = nav.mode_alt_ == AP_ALT_ARMED, to_flch = false, from_flch = false;
  if (thro_in && nav.mode_thro == AP_THRO_SPEED) speed_entered = true, sync_speed = !v.has_asi_set;
  if (hdng_in && nav.mode_hdng == AP_HDG_SELECT) heading_entered = true, sync_heading = !v.has_hdg_set;
  if (alt_in) switch (nav.mode_alt_) {
      case AP_PITCH_SPEED:
        pitch_speed_entered = vertical_entered = true;
        sync_speed |= !v.has_asi_set;
        break;
      case AP_VVI:
        vertical_entered = true;
        sync_vvi         = !v.has_vvi_set;
        break;
      case AP_ALT_ARMED:
        vertical_entered = dial_to_use = true;
        sync_alt                       = !v.has_alt_set;
        sync_vvi                       = !v.has_vvi_set;
        from_flch                      = pa == AP_FLCH;
        break;
      case AP_FLCH:
        pitch_speed_entered = vertical_entered = dial_to_use = sync_speed = true;
        to_flch                                                         = pa == AP_ALT_ARMED;
        break;
      case AP_PITCH_SYNC: vertical_entered = sync_pitch = true; break;
      default: break;
    }
  aps.mode_thro = nav.mode_thro, aps.mode_hdng = nav.mode_hdng, aps.mode_alt_ = nav.mode_alt_;

  const int ap = c.ap;
  if (dial_to_use) nav.alt_hold_ft_use = nav.alt_hold_ft_dial;
  if (sync_speed) nav.asi_hold_kts_mac = nav.km_is_mach ? f.Mach : f.ind_v_kts[ap];
  if (sync_heading) nav.hdg_hold_mag[ap] = f.ind_psi_mag[c.psi_i];
  if (sync_vvi) nav.vvi_hold_fpm = f.ind_vvi_fpm[ap];
  if (sync_alt) nav.alt_hold_ft_use = f.ind_h_ft[ap];
  if (sync_pitch) nav.syn_hold_deg = f.ind_the_deg[c.the_i];
  const bool above = nav.alt_hold_ft_use - f.ind_h_ft[ap] >= 0.0f;
  if (to_flch) ap_nudge_throttles(p, above ? 0.1f : -0.1f);
  if (from_flch) ap_nudge_throttles(p, above ? -0.1f : 0.1f);
  // The throttle and the elevator never hold the speed together: the newer
  // mode wins.
  if (speed_entered && nav.mode_alt_ == AP_PITCH_SPEED) nav.mode_alt_ = AP_OFF;
  if (speed_entered && nav.mode_alt_ == AP_FLCH) nav.mode_alt_ = AP_OFF;
  if (pitch_speed_entered && nav.mode_thro == AP_THRO_SPEED) nav.mode_thro = AP_OFF;
  if (heading_entered && nav.mode_hnav == AP_HNAV_CAPTURED) nav.mode_hnav = AP_OFF;
  if (vertical_entered && nav.mode_gls_ == AP_GLS_CAPTURED) nav.mode_gls_ = AP_OFF;
}

// Captures of the armed modes and losses of the received station. Every
// threshold is strict.
void ap_captures(int p, const ap_ctx& c) {
  const float h = flt[p].ind_h_ft[c.ap];
  if (nav.mode_alt_ == AP_ALT_ARMED && std::fabs(nav.alt_hold_ft_use - h) < 25.0f) nav.mode_alt_ = AP_ALT_HOLD;
  if (nav.mode_alt_ == AP_VNAV_ARMED && std::fabs(nav.alt_hold_ft_fms - h) < 25.0f) nav.mode_alt_ = AP_VNAV_HOLD;
  if (nav.mode_hnav == AP_HNAV_ARMED && std::fabs(c.hdef(0)) < LOC_DOT && c.type() != 0)
    nav.mode_hnav = AP_HNAV_CAPTURED, nav.mode_hdng = AP_OFF;
  if (nav.mode_gls_ == AP_GLS_ARMED && std::fabs(c.vdef(0)) < GLS_DOT && c.type() == 4)
    nav.mode_gls_ = AP_GLS_CAPTURED, nav.mode_alt_ = AP_OFF;
  if (nav.mode_alt_ == AP_FLCH && std::fabs(nav.alt_hold_ft_use - h) < 150.0f)
    nav.mode_alt_ = AP_ALT_ARMED, nav.mode_thro = AP_THRO_SPEED;
  if (nav.mode_gls_ == AP_GLS_CAPTURED && c.type() != 4) nav.mode_gls_ = AP_OFF;
  if (nav.mode_hnav == AP_HNAV_CAPTURED && c.type() == 0) nav.mode_hnav = AP_OFF;
}

// Aircraft without a knots/Mach switch change over at 28,000 ft through the
// switch's own action, which converts the target.
void ap_kts_mach_changeover(int p) {
  if (veh[p].has_kts_mac) return;
  const double lim_mtr = KTS_MACH_CHANGE_FT * con.fttomtrs;
  const double y       = flt[p].dob_y;
  if ((!nav.km_is_mach && y > lim_mtr) || (nav.km_is_mach && y < lim_mtr)) update_dashbool(78, 0);
}

// ---------------------------------------------------------------------------
// [SECTION] Director and servo laws
// ---------------------------------------------------------------------------

bool ap_has_power(int p) {
  const bool inv =
      (stg.inverter[0] && !FAIL_is_failed(flt[p], 374)) || (stg.inverter[1] && !FAIL_is_failed(flt[p], 375));
  return esys_working(0) && inv && !FAIL_is_failed(flt[p], 357);
}

// The bars, the autothrottle and the three servo commands of this call.
void ap_laws(int p, const ap_ctx& c, ap_surface_input& in) {
  flt_struct&       f   = flt[p];
  const veh_struct& v   = veh[p];
  const float       prd = mnw.prd_FM;
  const int         ap  = c.ap;
  const bool        helo = v.collective_EQ != 0;

  // Common signals.
  aps.v_act_kts = keep_finite((1.0f - 0.1f * prd) * aps.v_act_kts + 0.1f * prd * f.ind_v_kts[ap]);
  const float S = nav.km_is_mach ? kias_with_mach(nav.asi_hold_kts_mac) : nav.asi_hold_kts_mac;
  const float r = std::clamp(0.1f * f.ind_v_kts[ap], 0.0f, 1.0f);
  in.v_act_kts  = aps.v_act_kts;
  in.alpha_f    = f.alpha * r;
  in.beta_f     = f.beta * r;
  const float pitch     = f.ind_the_deg[c.the_i];
  const float heading   = f.ind_psi_mag[c.psi_i];
  const float hdef_rate = rate_of(c.hdef(0), &aps.hdef_old, prd);
  const float vdef_rate = rate_of(c.vdef(0), &aps.vdef_old, prd);
  const float the_rate  = rate_of(pitch, &aps.the_old, prd);
  const float kts_rate  = rate_of(aps.v_act_kts, &aps.kts_old, prd);
  in.alpha_f_rate       = rate_of(in.alpha_f, &aps.alp_old, prd);
  in.g_nrml_rate        = rate_of(f.g_nrml, &aps.Glo_old, prd);
  float q               = 1.0f;
  if (!helo && v.V_ref_ms > 0.0f) {
    const float s = aps.v_act_kts * con.ktstomsc / (1.75f * v.V_ref_ms);
    q             = std::clamp(s * s, 1.0f, 100.0f);
  }
  const float Gy = 0.5f / q + 0.5f;
  const float Gr = v.ott_phi_ratio / q;
  const float Gp = v.ott_the_ratio / q * (helo ? 0.25f : 1.0f);
  in.stab_gain   = 1.0f / q;
  const float E  = aps.v_act_kts + kts_rate * v.ott_asi_sec_into_future - S;  // knots, + too fast

  // Power and engagement.
  const bool power   = ap_has_power(p);
  const bool active  = power && nav.mode_fdir > AP_FDIR_OFF;
  const bool engaged = power && nav.mode_fdir == AP_FDIR_ENGAGED;
  if (!net.getting_FD) {
    if (!net.getting_FD_ptch) nav.fd_ptch = 0.0f;
    if (!net.getting_FD_roll) nav.fd_roll = 0.0f;
  }

  // Autothrottle: needs neither power nor the director.
  if (nav.mode_thro == AP_THRO_SPEED) {
    float L = fltlim(0.5f - E / divisor(v.ott_asi_kts_off_for_full_def, OTT_ASI_KTS_OFF_DEF), 0.0f, v.throt_max_FWD);
    if (nav.mode_gls_ == AP_GLS_CAPTURED && f.y_agl_mtr < 15.0f) L = 0.0f;  // close for the flare
    const float t0   = f.engn[0].thro_ref;
    const float step = prd * v.ott_asi_ratio;
    const float t    = t0 + fltlim(L - t0, -step, step);
    if (std::isfinite(t))
      for (int e = 0; e < 8; e++) f.engn[e].thro_ref = t;
  }

  // Helicopter yaw coordination.
  if (v.tailrotor_EQ && (stg.auto_coord_helos || (engaged && nav.mode_hdng != AP_OFF)))
    in.servo_hdng = -(0.1f * in.beta_f + 0.05f * f.R) * Gy;

  if (!(active && nav.mode_hnav == AP_HNAV_CAPTURED)) aps.hdng_tune = aps.roll_tune = 0.0f;

  // Lateral law.
  if (active &&
      (nav.mode_hdng == AP_HDG_SELECT || nav.mode_hdng == AP_WING_LEVEL || nav.mode_hnav == AP_HNAV_CAPTURED)) {
    const float fi  = fltlim(1.0f - std::fabs(nav.fd_roll) / 15.0f, 0.0f, 1.0f);
    const float fl  = fltlim((std::fabs(nav.fd_roll) - 15.0f) / 15.0f, 0.0f, 1.0f);
    const float fs  = fltlim(0.5f + (f.V_msc * con.msctokts - 60.0f) / 90.0f, 0.5f, 1.5f);
    float       H   = heading;
    if (nav.mode_hdng == AP_HDG_SELECT) {
      H = nav.hdg_hold_mag[ap];
    } else if (nav.mode_hdng != AP_WING_LEVEL) {
      const float d = nav.loc_is_back ? -1.0f : 1.0f;
      const float x =
          fltlim((hdef_rate * v.ott_def_sec_into_future * fs + c.hdef(ap)) * v.ott_def_per_dot_off * d, -30.0f, 30.0f);
      const float step = 0.1f * prd;
      aps.hdng_tune += fltlim(x * prd * fi / divisor(v.ott_def_sec_to_tune, OTT_DEF_SEC_TUNE), -step, step);
      aps.hdng_tune = keep_finite(fltlim(aps.hdng_tune, -30.0f, 30.0f));
      const float crs = c.src >= 0 ? nav.sel_crs_mag[c.src][ap] : 0.0f;
      H = crs + fltlim(x + aps.hdng_tune, -30.0f, 30.0f) + (nav.loc_is_back ? 180.0f : 0.0f);
      if (H < 0.0f) H += 360.0f;
      if (H > 360.0f) H -= 360.0f;
    }
    float b = std::atan(f.V_msc / con.g * PSI_DOT_DES_DEG * con.degtorad) * con.radtodeg;
    b       = fltlim(b, 0.0f, 30.0f);
    const float lim = nav.hdg_roll_mode >= 1 && nav.hdg_roll_mode <= 6 ? std::min(b, 5.0f * nav.hdg_roll_mode) : b;
    // A heading that is not a number commands no turn.
    const float e   = keep_finite(wrap180(H - heading));
    if (!net.getting_FD && !net.getting_FD_roll) nav.fd_roll = fltlim(e, -lim, lim);
    if (engaged) {
      const float phi_e = nav.fd_roll - f.phi;
      aps.roll_tune =
          (1.0f - prd * fl) * (prd * phi_e * fi / divisor(v.ott_phi_sec_to_tune, OTT_PHI_SEC_TUNE) + aps.roll_tune);
      aps.roll_tune = keep_finite(fltlim(aps.roll_tune, -0.5f, 0.5f));
      in.servo_roll = (phi_e - f.P * v.ott_phi_sec_into_future + aps.roll_tune) /
                      divisor(v.ott_phi_deg_off_for_full_def, OTT_PHI_DEG_OFF_DEF) * Gr;
    }
  }

  // Vertical law; without one the integrators wait at the present pitch and
  // trim for a smooth engagement.
  const int  am    = nav.mode_alt_;
  const bool vmode = (am >= AP_PITCH_SPEED && am <= AP_PITCH_SYNC) || nav.mode_gls_ == AP_GLS_CAPTURED;
  if (!(active && vmode)) {
    aps.FDIR_tune = keep_finite(pitch);
    aps.OTTO_tune = keep_finite(f.elev_trim);
  } else {
    const float vmax = std::max(std::fabs(nav.vvi_hold_fpm), 500.0f) * con.fpmtomsc;
    const float h    = f.ind_h_ft[ap];
    float       vc   = 0.0f;  // m/s
    if (am == AP_VVI) vc = nav.vvi_hold_fpm * con.fpmtomsc;
    if (am == AP_ALT_ARMED || am == AP_ALT_HOLD)
      vc = fltlim((nav.alt_hold_ft_use - h) * con.fttomtrs * 0.04f, -vmax, vmax);
    if (am == AP_VNAV_ARMED || am == AP_VNAV_HOLD)
      vc = fltlim((nav.alt_hold_ft_fms - h) * con.fttomtrs * 0.04f, -vmax, vmax);
    const float ve = vc - f.ind_vvi_fpm[ap] * con.fpmtomsc;
    const float N  = std::max({std::fabs(1.1f * ve), 1.0f, std::fabs(1.1f * vc), f.V_msc});
    const float hA = fltlim(f.y_agl_mtr / 50.0f, 0.0f, 1.0f);
    const float hB = fltlim(f.y_agl_mtr / 500.0f, 0.1f, 1.0f);
    float       Tb = 0.0f, Tp = 0.0f;  // degrees, base pitch and proportional term
    if (am == AP_PITCH_SYNC) {
      Tb            = nav.syn_hold_deg;
      aps.FDIR_tune = 0.0f;
    } else if (am == AP_PITCH_SPEED || am == AP_FLCH) {
      Tb = E * v.ott_the_deg_per_kt;
      Tp = 0.2f * E;
    } else if (am >= AP_VVI && am <= AP_VNAV_HOLD) {
      Tb = std::asin(fltlim(vc / N, -1.0f, 1.0f)) * con.radtodeg;
      Tp = std::asin(fltlim(ve / N, -1.0f, 1.0f)) * con.radtodeg;
    } else {
      const float s     = nav.loc_is_back ? 1.0f : -1.0f;
      const float slope = c.src >= 0 ? nav.slope[c.src] : 0.0f;
      Tb                = 5.0f + slope * s * hA;
      Tp                = -(vdef_rate * v.ott_def_sec_into_future + c.vdef(ap)) * hB * hA;
    }
    const float T    = divisor(v.ott_the_sec_to_tune, OTT_THE_SEC_TUNE);
    const float leak = 1.0f - 0.01f * prd / T;
    aps.FDIR_tune    = keep_finite(fltlim(aps.FDIR_tune + Tp * prd / T, -10.0f, 10.0f) * leak);
    if (!net.getting_FD && !net.getting_FD_ptch) nav.fd_ptch = fltlim(Tb + Tp + aps.FDIR_tune, -20.0f, 20.0f);
    const float the_e = nav.fd_ptch - (the_rate * v.ott_the_sec_into_future + pitch);
    aps.OTTO_tune     = keep_finite(fltlim(aps.OTTO_tune + the_e * prd / T, -10.0f, 10.0f) * leak);
    if (engaged) {
      in.servo_ptch = fltlim((the_e + aps.OTTO_tune) / divisor(v.ott_the_deg_off_for_full_def, OTT_THE_DEG_OFF_DEF) * Gp,
                             -1.0f, 1.0f);
      in.vert_engaged = 1;
    }
  }
  // An indication that is not a number for one frame must not reach the
  // trim, which would keep it.
  in.servo_ptch = keep_finite(in.servo_ptch);
  in.servo_roll = keep_finite(in.servo_roll);
  in.servo_hdng = keep_finite(in.servo_hdng);
}
}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Altitude alerter
// ---------------------------------------------------------------------------

int alt_BEEP() {
  const float d = std::fabs(nav.alt_hold_ft_use - flt[0].ind_h_ft[side01(nav.ap_src)]);
  if (nav.mode_alt_ == AP_ALT_ARMED || nav.mode_alt_ == AP_ALT_HOLD) {
    if (d < 50.0f && aps.last_del_alt > 50.0f) {
      aps.beep_start_time = mnw.totl_time;
      soun.SOUND_set(72, 1.0f, 1.0f);
    }
    if (d < 1000.0f && aps.last_del_alt > 1000.0f) {
      aps.beep_start_time = mnw.totl_time;
      soun.SOUND_set(72, 1.0f, 1.0f);
    }
  }
  aps.last_del_alt = d;
  return mnw.totl_time < aps.beep_start_time + 2.0f ? 1 : 0;
}

// ---------------------------------------------------------------------------
// [SECTION] The frame
// ---------------------------------------------------------------------------

void update_autopilot(int p) {
  // the receiver followed and the instrument side, chosen afresh each call
  const ap_ctx c = ap_sources();
  // a flight console flies its default modes; before the entries so that
  // pitch hold synchronises in this frame
  ap_console_defaults();
  // modes entered since the last call: syncs, nudges and cancellations
  ap_mode_entry(p, c);
  // captures and losses, unless another computer sets the modes
  if (!net.getting_auto_mode) ap_captures(p, c);
  ap_kts_mach_changeover(p);
  // the director, autothrottle and servo laws
  ap_surface_input in;
  ap_laws(p, c, in);
  // augmentation, trims and surface positions
  ap_stability_trims_surfaces(p, in);
  // brakes, linkages, engines and propellers; the throttle jams last
  ap_levers_and_props(p);
}

void AP_test_reset() {
  aps = ap_statics{};
  ap_levers_test_reset();
}

// ---------------------------------------------------------------------------
// [SECTION] Single-lever throttle and Mach
// ---------------------------------------------------------------------------

void auto_set_thro_prop(float lever, float* throttle_out, float* prop_out) {
  const veh_struct& v    = veh[0];
  const float       idle = v.auto_omega_idle, open = v.auto_omega_open, fire = v.auto_omega_fire;
  const float       span = fire - idle > 1.0f ? fire - idle : 1.0f;
  const float       k    = (open - idle) / span;
  const float       thro = k == 0.0f ? 0.5f : clamp01(lever / k);
  float             w;
  if (lever >= k) {
    w = k == 1.0f ? 0.5f * (open + fire)
                  : fltlim(open + (lever - k) * (fire - open) / (1.0f - k), std::min(open, fire), std::max(open, fire));
  } else {
    w = k == 0.0f ? 0.5f * (idle + open)
                  : fltlim(idle + lever * (open - idle) / k, std::min(idle, open), std::max(idle, open));
  }
  const float lo = v.RSC_mingreen_ENGN, hi = v.RSC_redline_PROP;
  const float prop = hi == lo ? 0.5f : clamp01((w - lo) / (hi - lo));
  *throttle_out = thro;
  *prop_out     = prop;
}

float kias_with_mach(float mach) { return mach * con.lcl_a * con.msctokts * std::sqrt(con.lcl_sig); }

// ---------------------------------------------------------------------------
// [SECTION] Augmentation, trims and surfaces
// ---------------------------------------------------------------------------

void ap_stability_trims_surfaces(int p, const ap_surface_input& in) {
  flt_struct&       f   = flt[p];
  const veh_struct& a   = veh[p];
  const float       prd = mnw.prd_FM;
  const float       v   = in.v_act_kts;

  float wLp, wHp, wLy, wHy, wLr, wHr;
  blend(v, a.ASlo_the_V, a.AShi_the_V, &wLp, &wHp);
  blend(v, a.ASlo_psi_V, a.AShi_psi_V, &wLy, &wHy);
  blend(v, a.ASlo_phi_V, a.AShi_phi_V, &wLr, &wHr);

  if (!net.getting_astab) {
    const float dp = mnw.YK_ptch + in.servo_ptch + f.elev_trim;
    const float dy = mnw.YK_hdng + in.servo_hdng + f.rudd_trim;
    const float dr = mnw.YK_roll + in.servo_roll + f.ailn_trim;
    float       Lp = (a.ASlo_max_thedot * dp - f.Q) * a.ASlo_thedot_k;
    float       Ly = (a.ASlo_max_psidot * dy - f.R) * a.ASlo_psidot_k;
    float       Lr = (a.ASlo_max_phidot * dr - f.P) * a.ASlo_phidot_k;
    if (a.lo_speed_is_position) {
      // An attitude error that is not a number adds nothing.
      Lp += a.ASlo_the_k * keep_finite(wrap180(a.ASlo_max_the * dp - f.the));
      Lr += a.ASlo_phi_k * keep_finite(wrap180(a.ASlo_max_phi * dr - f.phi));
    }
    float Hp = (a.AShi_max_G * dp - f.g_nrml) * a.AShi_G_k - in.g_nrml_rate * a.AShi_Gdot_k +
               (a.AShi_max_alpha * dp - in.alpha_f) * a.AShi_alpha_k - in.alpha_f_rate * a.AShi_alphadot_k;
    float Hy = (a.AShi_max_beta * dy - in.beta_f) * a.AShi_beta_k - f.R * a.AShi_betadot_k;
    float Hr = (a.AShi_max_phidot * dr - f.P) * a.AShi_phidot_k;
    if (!stg.yaw_damper_on) Ly = Hy = 0.0f;
    if (!stg.art_stab_on) Lp = Ly = Lr = Hp = Hy = Hr = 0.0f;
    const float k  = FAIL_is_failed(flt[p], 356) ? 0.0f : in.stab_gain;
    const float ky = f.onground_all ? 0.0f : k;
    mnw.AS_ptch    = fltlim((Lp * wLp + Hp * wHp) * k, -1.0f, 1.0f);
    mnw.AS_hdng    = fltlim((Ly * wLy + Hy * wHy) * ky, -1.0f, 1.0f);
    mnw.AS_roll    = fltlim((Lr * wLr + Hr * wHr) * k, -1.0f, 1.0f);
    if (!std::isfinite(mnw.AS_ptch)) mnw.AS_ptch = 0.0f;
    if (!std::isfinite(mnw.AS_hdng)) mnw.AS_hdng = 0.0f;
    if (!std::isfinite(mnw.AS_roll)) mnw.AS_roll = 0.0f;
  }

  // Trims.
  if (a.auto_trim_EQ) f.elev_trim += 0.1f * prd * mnw.YK_ptch;
  if (in.vert_engaged) f.elev_trim += 0.1f * prd * in.servo_ptch;
  f.elev_trim = FAIL_is_failed(flt[p], 333) ? 0.0f : fltlim(f.elev_trim, -a.min_trim_elev, a.max_trim_elev);
  f.ailn_trim = FAIL_is_failed(flt[p], 332) ? 0.0f : fltlim(f.ailn_trim, -a.min_trim_ailn, a.max_trim_ailn);
  f.rudd_trim = FAIL_is_failed(flt[p], 334) ? 0.0f : fltlim(f.rudd_trim, -a.min_trim_rudd, a.max_trim_rudd);

  if (net.getting_flightcons) return;
  const float hyd  = clamp01(1.5f * std::max(f.hyd_press[0], f.hyd_press[1]));
  const float auth = std::max(a.manual_reversion_rat, hyd);
  const float dp   = (mnw.YK_ptch + in.servo_ptch + mnw.AS_ptch) * auth + a.elev_tab;
  const float dy   = (mnw.YK_hdng + in.servo_hdng + mnw.AS_hdng) * auth + a.rudd_tab;
  const float dr   = (mnw.YK_roll + in.servo_roll + mnw.AS_roll) * auth + a.ailn_tab;
  // A full-travel time of 0 (not raised by the loader) moves at once.
  auto rate = [prd](float t) { return t > 0.0f ? prd / t : 1.0e30f; };
  // Each surface travels from where it stands without its trim: a trim
  // added again to a stored position that already holds it would move the
  // surface by the trim every step, past the demand and on to the stop,
  // once the trim exceeds one step's travel.
  const float et = a.flying_stab_EQ ? 0.0f : f.elev_trim;
  f.FC_ptch      = slew(f.FC_ptch - et, dp, rate(a.elev_def_time)) + et;
  f.FC_hdng      = slew(f.FC_hdng - f.rudd_trim, dy, rate(a.rudd_def_time)) + f.rudd_trim;
  f.FC_roll      = slew(f.FC_roll - f.ailn_trim, dr, rate(a.ailn_def_time)) + f.ailn_trim;
  f.FC_ptch = fltlim(f.FC_ptch, -1.0f, 1.0f);
  f.FC_hdng = fltlim(f.FC_hdng, -1.0f, 1.0f);
  f.FC_roll = fltlim(f.FC_roll, -1.0f, 1.0f);
  if (!std::isfinite(f.FC_ptch)) f.FC_ptch = 0.0f;
  if (!std::isfinite(f.FC_hdng)) f.FC_hdng = 0.0f;
  if (!std::isfinite(f.FC_roll)) f.FC_roll = 0.0f;
  if (FAIL_is_failed(flt[p], 326)) f.FC_roll = fltlim(f.FC_roll, 0.0f, 1.0f);
  if (FAIL_is_failed(flt[p], 327)) f.FC_roll = fltlim(f.FC_roll, -1.0f, 0.0f);
  if (FAIL_is_failed(flt[p], 328)) f.FC_ptch = fltlim(f.FC_ptch, -1.0f, 0.0f);
  if (FAIL_is_failed(flt[p], 329)) f.FC_ptch = fltlim(f.FC_ptch, 0.0f, 1.0f);
  if (FAIL_is_failed(flt[p], 330)) f.FC_hdng = fltlim(f.FC_hdng, 0.0f, 1.0f);
  if (FAIL_is_failed(flt[p], 331)) f.FC_hdng = fltlim(f.FC_hdng, -1.0f, 0.0f);
}
