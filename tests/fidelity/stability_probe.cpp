// stability_probe.cpp -- stability derivatives by central differences on
// the flight-model sub-step (see stability_probe.h).

#include "stability_probe.h"

#include <cmath>

#include "core/hl_types.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/PROPEL.h"
#include "flightmodel/hl_inline.h"
#include "flightmodel/wind.h"

namespace fidelity {

const char* const kPartNames[PARTS] = {"whole", "wing", "h-tail", "fin", "rest"};

namespace {

// Which part a wing slot belongs to: wings 1 to 4 (8-15), the horizontal
// stabiliser (16, 17), the fin (18, 19); miscellaneous wings count as wing.
Part part_of(int w) {
  if (w == 16 || w == 17) return HTAIL;
  if (w == 18 || w == 19) return FIN;
  return WING;
}

// Forces (lift in wind axes) and moments about the centre of gravity, per
// part, of one sub-step.
struct Sample {
  std::array<double, PARTS> lift{}, L{}, M{}, N{};
};

// What the aircraft step derives from attitude and velocity before the next
// sub-step: the sines, the body and air velocities, alpha and beta.
void derive_air_data() {
  flt_struct& f = flt[0];
  const float k = con.degtorad;
  f.sin_the = std::sin(f.the * k), f.cos_the = std::cos(f.the * k);
  f.sin_psi = std::sin(f.psi * k), f.cos_psi = std::cos(f.psi * k);
  f.sin_phi = std::sin(f.phi * k), f.cos_phi = std::cos(f.phi * k);
  wrl_to_any(f.vx, f.vy, f.vz, &f.vx_acf_axis, &f.vy_acf_axis, &f.vz_acf_axis, f.sin_psi, f.cos_psi, f.sin_the,
             f.cos_the, f.sin_phi, f.cos_phi);
  wind.ret_wind_acf(0.0f, 0.0f, 0.0f, &f.vx_air_on_acf, &f.vy_air_on_acf, &f.vz_air_on_acf);
  f.alpha    = std::atan2(f.vy_air_on_acf, f.vz_air_on_acf) * con.radtodeg;
  f.beta     = std::atan2(f.vx_air_on_acf, std::fabs(f.vz_air_on_acf)) * con.radtodeg;
  f.sin_alph = std::sin(f.alpha * k), f.cos_alph = std::cos(f.alpha * k);
  f.sin_beta = std::sin(f.beta * k), f.cos_beta = std::cos(f.beta * k);
  f.AV_msc   = std::sqrt(f.vx_air_on_acf * f.vx_air_on_acf + f.vy_air_on_acf * f.vy_air_on_acf +
                         f.vz_air_on_acf * f.vz_air_on_acf);
}

// Sideslip, positive with the air from the right (the aircraft moving to
// its right through the air), radians.
double beta_rad() {
  const flt_struct& f = flt[0];
  return std::asin(-f.vx_air_on_acf / f.AV_msc);
}

// Four sub-steps of a vanishing period, so that the downwash of each surface
// reaches the surfaces behind it; then the forces and moments by part.
Sample sample() {
  const float keep = mnw.prd_FM;
  mnw.prd_FM       = 1e-6f;
  for (int i = 0; i < 4; i++) set_vel_flight(1);
  mnw.prd_FM = keep;

  const flt_struct& f = flt[0];
  const veh_struct& v = veh[0];
  Sample            s;
  const double      fn = f.fnrml_aero_acf + f.fnrml_prop_acf, fa = f.faxil_aero_acf + f.faxil_prop_acf;
  s.lift[WHOLE]        = fn * f.cos_alph - fa * f.sin_alph;
  s.L[WHOLE] = f.L, s.M[WHOLE] = f.M, s.N[WHOLE] = f.N;
  // Each element's force as the element loop adds it: wind axes to body
  // axes, its moment at the element's centre, and the moment the sub-step
  // adds for the centre of gravity lying away from the reference point.
  const float cgz = f.cgz_ref_to_default;
  for (int w = 8; w <= 55; w++) {
    if (!has_this_wing(0, w)) continue;
    const veh_wing_struct& vw = v.wing[w];
    const veh_part_struct& vp = v.part[w];
    const flt_wing_struct& fw = f.wing[w];
    const Part             p  = part_of(w);
    for (int el = 0; el < vw.els && el < VEH_ELS; el++) {
      const float ln = ((float)el + 0.5f) * vw.element_len;
      const float x  = vp.part_x + ln * fw.cos_act_sweep * fw.cos_act_dihed * vw.lat_sign;
      const float y  = vp.part_y + ln * fw.cos_act_sweep * fw.sin_act_dihed;
      const float z  = vp.part_z + ln * fw.sin_act_sweep;
      const float S = fw.force_XYZ[0][el][0], Lf = fw.force_XYZ[0][el][1], D = fw.force_XYZ[0][el][2];
      const double fnrml = D * f.sin_alph + Lf * f.cos_alph;
      const double fside = D * f.sin_beta + S * f.cos_beta;
      const double faxil = (D * f.cos_alph - Lf * f.sin_alph) * f.cos_beta - S * f.sin_beta;
      s.lift[p] += Lf;
      s.L[p] += fside * y - fnrml * x;
      s.M[p] += faxil * y - fnrml * z + fnrml * cgz;
      s.N[p] += faxil * x - fside * z + fside * cgz;
    }
  }
  for (int p = WING; p < REST; p++) {
    s.lift[REST] -= s.lift[p], s.L[REST] -= s.L[p], s.M[REST] -= s.M[p], s.N[REST] -= s.N[p];
  }
  s.lift[REST] += s.lift[WHOLE], s.L[REST] += s.L[WHOLE], s.M[REST] += s.M[WHOLE], s.N[REST] += s.N[WHOLE];
  return s;
}

// The flight state the differences start from, put back after each.
struct Frozen {
  flt_struct          f;
  fm_state_struct     m;
  propel_state_struct p;
  void                keep() { f = flt[0], m = fms, p = prs; }
  void                back() const { flt[0] = f, fms = m, prs = p; }
};

}  // namespace

Derivatives measure_derivatives() {
  Frozen z;
  z.keep();
  derive_air_data();
  const flt_struct& f = flt[0];
  const veh_struct& v = veh[0];

  Derivatives d;
  for (int w = 8; w <= 15; w++)
    if (has_this_wing(0, w))
      for (int el = 0; el < v.wing[w].els && el < VEH_ELS; el++) d.S_m2 += v.wing[w].el_s[el];
  d.b_m       = 2.0f * v.wing[9].semilen_JND;
  d.c_m       = d.S_m2 / d.b_m;
  d.kias      = f.AV_sig_kts;
  d.alpha_deg = f.alpha;
  const double V = f.AV_msc, q = 0.5 * con.lcl_r_met * V * V;
  const double qS = q * d.S_m2, qSc = qS * d.c_m, qSb = qS * d.b_m;

  // One central difference: 'set' moves the state by +h or -h and gives
  // the measured size of the move in its own unit; 'read' picks the
  // coefficient of a part from a sample.
  auto diff = [&](auto set, auto read, std::array<float, PARTS>* out) {
    double x[2];
    Sample s[2];
    for (int i = 0; i < 2; i++) {
      z.back();
      x[i] = set(i ? -1.0 : 1.0);
      s[i] = sample();
    }
    for (int p = 0; p < PARTS; p++) (*out)[p] = (float)((read(s[0], p) - read(s[1], p)) / (x[0] - x[1]));
  };
  const double step_deg = 1.0;
  auto         alpha    = [&](double sgn) {
    flt[0].the += (float)(sgn * step_deg);
    derive_air_data();
    return flt[0].alpha * (double)con.degtorad;
  };
  auto beta = [&](double sgn) {
    flt[0].psi -= (float)(sgn * step_deg);
    derive_air_data();
    return beta_rad();
  };
  // Rates of 0.01 in the non-dimensional unit.
  auto rate = [&](float* rad, float* deg, double ref_m) {
    return [=, &V](double sgn) {
      const double r = sgn * 0.01 * 2.0 * V / ref_m;
      *rad += (float)r;
      *deg = *rad * con.radtodeg;
      derive_air_data();
      return (double)*rad * ref_m / (2.0 * V);
    };
  };
  diff(alpha, [&](const Sample& s, int p) { return s.lift[p] / qS; }, &d.CL_a);
  diff(alpha, [&](const Sample& s, int p) { return s.M[p] / qSc; }, &d.Cm_a);
  diff(beta, [&](const Sample& s, int p) { return s.N[p] / qSb; }, &d.Cn_b);
  diff(beta, [&](const Sample& s, int p) { return s.L[p] / qSb; }, &d.Cl_b);
  flt_struct& fr = flt[0];
  diff(rate(&fr.Qrad, &fr.Q, d.c_m), [&](const Sample& s, int p) { return s.M[p] / qSc; }, &d.Cm_q);
  diff(rate(&fr.Prad, &fr.P, d.b_m), [&](const Sample& s, int p) { return s.L[p] / qSb; }, &d.Cl_p);
  diff(rate(&fr.Rrad, &fr.R, d.b_m), [&](const Sample& s, int p) { return s.N[p] / qSb; }, &d.Cn_r);
  z.back();
  return d;
}

}  // namespace fidelity
