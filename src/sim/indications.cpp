// indications.cpp -- what the cockpit's pneumatic, electric and magnetic
// instruments show: lagging, failing and erring like the instruments they
// stand for; and the four attitude-and-heading gyros.
// Runs: main thread, inside each half-step (mnw.prd_FM is the half-step).
// Reads flt[0], veh[0], nav, con, env, stg, mnw. Writes flt[0].

#include "sim/indications.h"

#include <cmath>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/quaternion.h"
#include "platform/sys_platform.h"
#include "render/2_plot_frame.h"
#include "sim/integ_acf.h"

namespace {
// The last clear readings of each side: airspeed and altitude while the
// pitot tube was clear, altitude and vertical speed while the static port
// was.
float pitot_ref_spd[2]        = {};
float pitot_ref_alt_pitot[2]  = {};
float pitot_ref_alt_static[2] = {};
float pitot_ref_vvi[2]        = {};
// Tumble errors of gyros 0 and 1, degrees.
float the_fail_err[2] = {};
float phi_fail_err[2] = {};

// The buses need the engine records (batteries, generators), which exist
// once an aircraft is loaded.
bool  ind_engine_records() { return flt[0].engn.size() >= (size_t)FLT_ENGN_COUNT && veh[0].engn.size() >= (size_t)FLT_ENGN_COUNT; }
float bus_supply(int bus) { return ind_engine_records() ? tot_volt_avail(bus) : 0.0f; }
bool  bus_ac(int bus) { return ind_engine_records() && ac_working(bus); }
float lag(float want, float now, float w) { return want * w + (1.0f - w) * now; }

// A tumble error: uniform in -span/2..span/2, pushed out of -15..15.
float tumble(float span) {
  float e = SYS_rand() * span / 32767.0f - 0.5f * span;
  if (e > -15.0f && e < 15.0f) e = e < 0.0f ? -15.0f : 15.0f;
  return e;
}
}  // namespace

void update_indications() {
  flt_struct& f = flt[0];
  const float h = mnw.prd_FM;
  const float w = 2.0f * h;

  const float ball = fltlim(std::atan2(f.g_side, f.g_nrml) * con.radtodeg, -8.0f, 8.0f);
  f.ind_slip_deg   = lag(ball, f.ind_slip_deg, 0.5f * h);

  const float ele_ft = (float)f.dob_ele * con.mtrstoft;
  const float turn   = f.cos_phi * f.R + f.sin_phi * f.Q;
  for (int s = 0; s < 2; s++) {
    const bool powered = bus_supply(s) > 0.1f;
    const float needle = powered ? turn * 34.0f / 3.0f : 0.0f;
    const float coord  = powered ? (turn + 0.1f * f.P) * 20.0f / 3.0f : 0.0f;
    if (!FAIL_is_failed(flt[0], 8)) f.ind_v_kts[s] = f.AV_sig_kts * f.cos_alph;
    if (!FAIL_is_failed(flt[0], 10))
      f.ind_h_ft[s] = (nav.baro_setting_HG[s] - con.sl_P_pas * con.pasto_hg) * 1000.0f + ele_ft;
    if (!FAIL_is_failed(flt[0], 13)) f.ind_vvi_fpm[s] = lag(f.Vh_fpm, f.ind_vvi_fpm[s], w);
    if (!FAIL_is_failed(flt[0], 11)) {
      f.ind_TR_roll_deg[s] = lag(coord, f.ind_TR_roll_deg[s], w);
      f.ind_TR_hdng_deg[s] = lag(needle, f.ind_TR_hdng_deg[s], w);
    }
    const bool pitot_blocked  = FAIL_is_failed(flt[0], 2 + s);
    const bool static_blocked = FAIL_is_failed(flt[0], 4 + s);
    if (!pitot_blocked && f.pitot_ice[s] < 0.1f) {
      pitot_ref_spd[s]       = f.ind_v_kts[s];
      pitot_ref_alt_pitot[s] = f.ind_h_ft[s];
    }
    if (!static_blocked) {
      pitot_ref_alt_static[s] = f.ind_h_ft[s];
      pitot_ref_vvi[s]        = f.ind_vvi_fpm[s];
    } else {
      f.ind_vvi_fpm[s] = pitot_ref_vvi[s];
      f.ind_h_ft[s]    = pitot_ref_alt_static[s];
    }
    if (pitot_blocked || f.pitot_ice[s] > 0.1f)
      f.ind_v_kts[s] = pitot_ref_spd[s] + (ele_ft - pitot_ref_alt_pitot[s]) * 0.05f;
    if (static_blocked || f.pitot_ice[s] > 0.1f)
      f.ind_v_kts[s] = pitot_ref_spd[s] - (ele_ft - pitot_ref_alt_static[s]) * 0.05f;
    if (FAIL_is_failed(flt[0], 6 + s)) f.ind_v_kts[s] *= 0.9f;
  }

  // Compass: acceleration error on east and west headings, turning error
  // growing towards the south. The latitude factor is taken in double: in
  // single precision it turns negative at the south pole.
  float e = 0.0f;
  if (f.psi >= 0.0f && f.psi < 180.0f)
    e = std::fabs(f.psi - 90.0f);
  else if (f.psi >= 180.0f && f.psi <= 360.0f)
    e = std::fabs(f.psi - 270.0f);
  const float  ew     = 90.0f - e;
  const float  acc    = -0.2f * f.ax * ew * fltlim(fltmax2(f.V_msc, 0.0f), 0.0f, 1.0f);
  const double lat_f  = std::tan((45.0 - f.dob_lat * 0.5) * (M_PI / 180.0));
  const double pm     = f.psi_mag_act * (M_PI / 180.0);
  const double target = std::atan2(std::sin(pm) * f.cos_phi - lat_f * f.sin_phi, std::cos(pm)) * (180.0 / M_PI);
  const float  tgt    = wrap180((float)target + acc);
  const float  card   = wrap180(f.ind_compass);
  f.ind_compass       = fltwrap(card + wrap180(tgt - card) * h, 0.0f, 360.0f);

  for (int k = 0; k < 2; k++) {
    const float r = SYS_rand() * 0.1f / 32767.0f;
    f.dg_drift[k] = wrap180(f.dg_drift[k] + (r - 0.05f - 0.01f * f.R) * h);
  }
}

namespace {

// The aircraft's true attitude in the tangent frame at its position, the
// reference every gyro works toward.
struct true_attitude {
  float psi, the, phi;  // degrees
};

true_attitude true_attitude_now() {
  const flt_struct& f   = flt[0];
  const int         pl  = env.planet == 1 ? 1 : 0;
  const float       cla = env.lat_sou + lat_secs_os[pl];
  const float       clo = env.lon_wes + lon_secs_os[pl];
  float             qs[4], qt[4];
  true_attitude     t;
  axis_shift_to_quat(fltwrap((float)(cla - f.dob_lat), -90.0f, 90.0f), fltwrap((float)(clo - f.dob_lon), -180.0f, 180.0f),
                     qs);
  qs[1] = -qs[1], qs[2] = -qs[2], qs[3] = -qs[3];
  mul_quat(qs, f.q, qt);
  quat_to_euler(qt, &t.psi, &t.the, &t.phi);
  return t;
}

void gyro_toward(int g, const true_attitude& t) {
  flt_struct& f = flt[0];
  const float h = mnw.prd_FM;
  if (mnw.first_miss_cycle) {
    for (int k = 0; k < 2; k++) {
      the_fail_err[k] = tumble(90.0f);
      if (the_fail_err[k] < 0.0f) the_fail_err[k] = tumble(90.0f);
      phi_fail_err[k] = tumble(60.0f);
    }
  }
  const float s  = f.gyr_spin[g] - 0.0025f * h;
  const float k  = f.gyr_force[g] > f.gyr_spin[g] ? h / 5.0f : h / 60.0f;
  f.gyr_spin[g]  = fltlim(f.gyr_force[g] * k + (1.0f - k) * s, 0.0f, 1.0f);

  const float psi = t.psi, the = t.the, phi = t.phi;
  const float mag = psi + env.mag_var;
  // Gyros 2 and 3 show the tumble errors of 0 and 1 while they spin up.
  const int   e     = g & 1;
  const float m     = fltlim(2.0f * f.gyr_spin[g], 0.0f, 1.0f);
  const float r     = std::sqrt(m);
  const float d_the = wrap180(m * (the_fail_err[e] * (1.0f - r) + the - f.ind_the_deg[g]));
  const float d_phi = wrap180(m * (phi_fail_err[e] * (1.0f - r) + phi - f.ind_phi_deg[g]));
  const float d_psi = wrap180(m * (mag + f.dg_drift[g] - f.ind_psi_mag[g]));
  if (!FAIL_is_failed(flt[0], 9) && (g < 2 || bus_ac(0))) {
    f.ind_the_deg[g] = wrap180(f.ind_the_deg[g] + d_the);
    f.ind_phi_deg[g] = wrap180(f.ind_phi_deg[g] + d_phi);
  }
  if (!FAIL_is_failed(flt[0], 12)) f.ind_psi_mag[g] = fltwrap(f.ind_psi_mag[g] + d_psi, 0.0f, 360.0f);
}

}  // namespace

void update_gyros() {
  flt_struct& f  = flt[0];
  f.gyr_force[0] = f.vacuum[0];
  f.gyr_force[1] = f.vacuum[1];
  f.gyr_force[2] = bus_ac(0) ? bus_supply(0) : 0.0f;
  f.gyr_force[3] = bus_ac(1) ? bus_supply(1) : 0.0f;
  // One true attitude for all four: the gyros change nothing it is made of.
  const true_attitude t = true_attitude_now();
  for (int g = 0; g < 4; g++) gyro_toward(g, t);
}

void manage_gyro(int g) { gyro_toward(g, true_attitude_now()); }

void SIM_test_reset_indications() {
  for (int s = 0; s < 2; s++) {
    pitot_ref_spd[s] = pitot_ref_alt_pitot[s] = pitot_ref_alt_static[s] = pitot_ref_vvi[s] = 0.0f;
    the_fail_err[s] = phi_fail_err[s] = 0.0f;
  }
}
void SIM_test_tumble_errors(float the_err[2], float phi_err[2]) {
  for (int k = 0; k < 2; k++) the_err[k] = the_fail_err[k], phi_err[k] = phi_fail_err[k];
}
