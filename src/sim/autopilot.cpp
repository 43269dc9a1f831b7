// autopilot.cpp -- single-lever throttle, Mach to indicated airspeed, and
// the augmentation, trim and surface stage of the autopilot.
// Runs: main thread. Reads veh, flt, mnw, net, stg, con. Writes flt[p]
// (FC_ptch, FC_roll, FC_hdng, elev_trim, ailn_trim, rudd_trim), mnw.AS_*.

#include "sim/autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"

namespace {
float clamp01(float x) { return fltlim(x, 0.0f, 1.0f); }
bool  failed(int p, int id) { return flt[p].fail_stat[id] == FAIL_STAT_FAILED; }
float wrap180(float a) {
  if (!std::isfinite(a)) return 0.0f;
  a = std::fmod(a, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  return a;
}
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
      Lp += a.ASlo_the_k * wrap180(a.ASlo_max_the * dp - f.the);
      Lr += a.ASlo_phi_k * wrap180(a.ASlo_max_phi * dr - f.phi);
    }
    float Hp = (a.AShi_max_G * dp - f.g_nrml) * a.AShi_G_k - in.g_nrml_rate * a.AShi_Gdot_k +
               (a.AShi_max_alpha * dp - in.alpha_f) * a.AShi_alpha_k - in.alpha_f_rate * a.AShi_alphadot_k;
    float Hy = (a.AShi_max_beta * dy - in.beta_f) * a.AShi_beta_k - f.R * a.AShi_betadot_k;
    float Hr = (a.AShi_max_phidot * dr - f.P) * a.AShi_phidot_k;
    if (!stg.yaw_damper_on) Ly = Hy = 0.0f;
    if (!stg.art_stab_on) Lp = Ly = Lr = Hp = Hy = Hr = 0.0f;
    const float k  = failed(p, 356) ? 0.0f : in.stab_gain;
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
  f.elev_trim = failed(p, 333) ? 0.0f : fltlim(f.elev_trim, -a.min_trim_elev, a.max_trim_elev);
  f.ailn_trim = failed(p, 332) ? 0.0f : fltlim(f.ailn_trim, -a.min_trim_ailn, a.max_trim_ailn);
  f.rudd_trim = failed(p, 334) ? 0.0f : fltlim(f.rudd_trim, -a.min_trim_rudd, a.max_trim_rudd);

  if (net.getting_flightcons) return;
  const float hyd  = clamp01(1.5f * std::max(f.hyd_press[0], f.hyd_press[1]));
  const float auth = std::max(a.manual_reversion_rat, hyd);
  const float dp   = (mnw.YK_ptch + in.servo_ptch + mnw.AS_ptch) * auth + a.elev_tab;
  const float dy   = (mnw.YK_hdng + in.servo_hdng + mnw.AS_hdng) * auth + a.rudd_tab;
  const float dr   = (mnw.YK_roll + in.servo_roll + mnw.AS_roll) * auth + a.ailn_tab;
  // A full-travel time of 0 (not raised by the loader) moves at once.
  auto rate = [prd](float t) { return t > 0.0f ? prd / t : 1.0e30f; };
  f.FC_ptch = slew(f.FC_ptch, dp, rate(a.elev_def_time));
  f.FC_hdng = slew(f.FC_hdng, dy, rate(a.rudd_def_time));
  f.FC_roll = slew(f.FC_roll, dr, rate(a.ailn_def_time));
  if (!a.flying_stab_EQ) f.FC_ptch += f.elev_trim;
  f.FC_hdng += f.rudd_trim;
  f.FC_roll += f.ailn_trim;
  f.FC_ptch = fltlim(f.FC_ptch, -1.0f, 1.0f);
  f.FC_hdng = fltlim(f.FC_hdng, -1.0f, 1.0f);
  f.FC_roll = fltlim(f.FC_roll, -1.0f, 1.0f);
  if (!std::isfinite(f.FC_ptch)) f.FC_ptch = 0.0f;
  if (!std::isfinite(f.FC_hdng)) f.FC_hdng = 0.0f;
  if (!std::isfinite(f.FC_roll)) f.FC_roll = 0.0f;
  if (failed(p, 326)) f.FC_roll = fltlim(f.FC_roll, 0.0f, 1.0f);
  if (failed(p, 327)) f.FC_roll = fltlim(f.FC_roll, -1.0f, 0.0f);
  if (failed(p, 328)) f.FC_ptch = fltlim(f.FC_ptch, -1.0f, 0.0f);
  if (failed(p, 329)) f.FC_ptch = fltlim(f.FC_ptch, 0.0f, 1.0f);
  if (failed(p, 330)) f.FC_hdng = fltlim(f.FC_hdng, 0.0f, 1.0f);
  if (failed(p, 331)) f.FC_hdng = fltlim(f.FC_hdng, -1.0f, 0.0f);
}
