// wind.cpp -- the wind layers, gusts, microbursts, thermals, ridge lift and
// the frozen turbulence field.
// Runs: main thread. per_cycle once per frame from the world step; the
// queries from the flight model, the winch, the weapons and the scene.
// Reads: atm, flt[0], env, ren, mnw, veh[0], stg, con, randrat, lookup_sin
// and lookup_cos. Writes: wind, clou (cloud-field origin), soun (slot 52).

#include "flightmodel/wind.h"

#include <cmath>
#include <cstdint>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "devices/sound.h"
#include "flightmodel/FLTUTIL.h"
#include "platform/sys_platform.h"
#include "render/clouds.h"

namespace {

// What per_cycle keeps from frame to frame. Zero at start-up and again
// after each run's shut-down (WIND_test_reset).
struct wind_state_struct {
  float shr_term_spd_msc, shr_crnt_spd_msc;    // gust speed: target and lagged
  float shr_term_dir_true, shr_crnt_dir_true;  // gust swing: target and lagged, degrees
  float base_X_msc, base_Y_msc, base_Z_msc;    // smoothed base wind, world axes
  float wind_os_x, wind_os_y, wind_os_z;       // m, air-mass travel, within +-1000
  float term_os_x, term_os_y, term_os_z;       // m, wander targets
  float crnt_os_x, crnt_os_y, crnt_os_z;       // m, wander lagged
  float slope_vy;                              // ridge lift, m/s up
  int   burst_type;                            // 0 none, 1 to 4 the burst's direction
  int   burst_on_top;                          // the burst also blows down
  float burst_strt_time, burst_stop_time;      // s, of mnw.totl_time
  float burst_speed;                           // m/s, horizontal outflow
  float burst_vertv;                           // m/s, downdraft (negative)
};
wind_state_struct ws;

constexpr float WAVE_LEN_MTRS  = 60.0f;  // wave length of the turbulence field
constexpr int   SND_WIND_SHEAR = 52;     // the wind-shear alert "wshr.wav"

inline float rnd() { return (float)SYS_rand() / (float)SYS_RAND_MAX; }
inline float lerp(float a, float b, float r) { return a + (b - a) * r; }

// First-order lag of 'v' toward 'target' with time constant tau over one
// frame of the flight model.
inline void lag(float* v, float target, float tau) {
  const float k = mnw.prd_FM / tau;
  *v            = target * k + *v * (1.0f - k);
}

// Brings x into [-half, half] by whole steps of 2 half; a zero extent gives 0.
float wrap_into(float x, float half) {
  if (!(half > 0.0f)) return 0.0f;
  if (!std::isfinite(x)) return 0.0f;
  const float ext = 2.0f * half;
  if (x > half || x < -half) x -= ext * std::floor((x + half) / ext);
  return x;
}

// randrat over the ground in kilometre cells: a repeatable value per corner.
float ground_rat(int64_t i, int64_t j) {
  int64_t k = (i + 8932 * j) % RANDRAT_COUNT;
  if (k < 0) k += RANDRAT_COUNT;
  return randrat[k];
}

}  // namespace

void WIND_test_reset() { ws = wind_state_struct{}; }

void wind_class::ret_wind_stats(float h, float* wndspd_kts, float* wnddir_mag, float* shrspd_kts, float* shrdir_deg,
                                float* trblnc_lev) {
  const float* alt      = atm.set_wind_alt_mtrs;
  const float* layer[5] = {atm.set_wind_spd_kts, atm.set_wind_dir_mag, atm.set_shear_spd_kts, atm.set_shear_dir,
                           atm.set_turb_inc};
  float*       out[5]   = {wndspd_kts, wnddir_mag, shrspd_kts, shrdir_deg, trblnc_lev};
  for (int k = 0; k < 5; ++k) {
    const float* v = layer[k];
    if (h <= alt[0])
      *out[k] = v[0];
    else if (h <= alt[1])
      *out[k] = interp(alt[0], v[0], alt[1], v[1], h);
    else if (h <= alt[2])
      *out[k] = interp(alt[1], v[1], alt[2], v[2], h);
    else
      *out[k] = v[2];
  }
}

void wind_class::ret_wind_wrl(float x, float y, float z, float* wind_x_wrl, float* wind_y_wrl, float* wind_z_wrl) {
  // Calm air has no field to sample: the nine sines are the larger part of
  // every element's cost, and a field of amplitude 0 adds nothing.
  if (final_trb_rat == 0.0f) {
    *wind_x_wrl = final_X_msc;
    *wind_y_wrl = final_Y_msc;
    *wind_z_wrl = final_Z_msc;
    return;
  }
  const float dx = x - totl_os_x, dy = y - totl_os_y, dz = z - totl_os_z;
  const float t  = totl_os_t;
  const float a  = 10.0f * final_trb_rat;
  const float w  = 2.0f * con.pi / WAVE_LEN_MTRS;
  auto        ph = [&](float k, float d) { return w * k * d + t; };
  *wind_x_wrl    = final_X_msc + a * (std::sin(ph(1.4f, dx)) - std::cos(ph(0.9f, dy)) + std::sin(ph(0.8f, dz)));
  *wind_y_wrl    = final_Y_msc + a * (std::cos(ph(0.8f, dx)) + std::sin(ph(1.3f, dy)) - std::cos(ph(1.2f, dz)));
  *wind_z_wrl    = final_Z_msc + a * (std::sin(ph(0.7f, dx)) + std::cos(ph(0.6f, dy)) - std::sin(ph(0.7f, dz)));
}

void wind_class::ret_wind_acf(float x_acf, float y_acf, float z_acf, float* wind_x_acf, float* wind_y_acf,
                              float* wind_z_acf) {
  const flt_struct& f    = flt[0];
  const float       sphi = f.sin_phi, cphi = f.cos_phi, sthe = f.sin_the, cthe = f.cos_the;
  const float       spsi = f.sin_psi, cpsi = f.cos_psi;

  float wx, wy, wz;
  if (final_trb_rat == 0.0f) {
    // Calm air is the same everywhere: the point's place is not needed.
    wx = final_X_msc, wy = final_Y_msc, wz = final_Z_msc;
  } else {
    // The point in world axes: roll, pitch, heading.
    const float p = y_acf * sphi + x_acf * cphi;
    const float q = y_acf * cphi - x_acf * sphi;
    const float r = q * sthe + z_acf * cthe;
    const float x = p * cpsi - r * spsi + (float)f.dob_x;
    const float y = q * cthe - z_acf * sthe + (float)f.dob_y;
    const float z = p * spsi + r * cpsi + (float)f.dob_z;
    ret_wind_wrl(x, y, z, &wx, &wy, &wz);
  }
  wx -= f.vx;
  wy -= f.vy;
  wz -= f.vz;

  // Back to aircraft axes: heading, pitch, roll.
  const float a = wz * spsi + wx * cpsi;
  const float b = wz * cpsi - wx * spsi;
  const float k = b * sthe + wy * cthe;
  *wind_x_acf   = a * cphi - k * sphi;
  *wind_y_acf   = a * sphi + k * cphi;
  *wind_z_acf   = b * cthe - wy * sthe;
}

void wind_class::per_cycle() {
  const flt_struct& f   = flt[0];
  const float       prd = mnw.prd_FM;

  // 1. The layers at the main cloud layer's middle and at the aircraft.
  const int   pl = atm.prim_layer == 1 ? 1 : 0;
  float       alt_spd, alt_dir, alt_shs, alt_shd, alt_trb;
  const float cld_h = 0.5f * (atm.base_h_MSL[pl] + atm.tops_h_MSL[pl]);
  ret_wind_stats(cld_h, &alt_spd, &alt_dir, &alt_shs, &alt_shd, &alt_trb);
  ret_wind_stats((float)f.dob_ele, &base_wndspd_kts, &base_wnddir_mag, &base_shrspd_kts, &base_shrdir_deg,
                 &base_trblnc_lev);

  // 2. The cloud field drifts with the wind at cloud height.
  const float d = (alt_dir - env.mag_var) * con.degtorad;
  clou.cld_buc00_origin_x += -alt_spd * con.ktstomsc * std::sin(d) * prd;
  clou.cld_buc00_origin_z += alt_spd * con.ktstomsc * std::cos(d) * prd;
  clou.cld_buc00_origin_x = wrap_into(clou.cld_buc00_origin_x, 0.5f * clou.all_bucs_dx);
  clou.cld_buc00_origin_z = wrap_into(clou.cld_buc00_origin_z, 0.5f * clou.all_bucs_dz);

  // 3. Shear gusts: a new target each second, followed over half a second.
  if (mnw.puff1) {
    ws.shr_term_spd_msc  = base_shrspd_kts * (2.0f * rnd() - 1.0f) * con.ktstomsc;
    ws.shr_term_dir_true = base_shrdir_deg * (2.0f * rnd() - 1.0f);
  }
  lag(&ws.shr_crnt_spd_msc, ws.shr_term_spd_msc, 0.5f);
  lag(&ws.shr_crnt_dir_true, ws.shr_term_dir_true, 0.5f);

  // 4. The steady wind through the whole-degree tables.
  const float speed = base_wndspd_kts * con.ktstomsc + ws.shr_crnt_spd_msc;
  float       dir   = base_wnddir_mag - env.mag_var + ws.shr_crnt_dir_true;
  if (!(std::fabs(dir) < 1.0e6f)) dir = 0.0f;  // a NaN or a runaway setting reads north
  int i = (int)dir % 360;                      // towards zero, then into 0..359
  if (i < 0) i += 360;
  const float target_x_msc = -speed * lookup_sin[i];
  const float target_z_msc = speed * lookup_cos[i];

  // 5. Microburst near the ground: it starts at random, blows out one way
  // (and maybe down) along a half sine for 10 to 20 s, and cannot overlap
  // another.
  float burst_vx = 0.0f, burst_vy = 0.0f, burst_vz = 0.0f;
  if (ws.burst_type == 0) {
    if (atm.burst_prob > 0.01f && f.y_agl_mtr < 300.0f) {
      const float T = 600.0f - 540.0f * atm.burst_prob;  // s, mean interval
      if (T * rnd() < prd) {
        ws.burst_type      = (4 * SYS_rand()) / (SYS_RAND_MAX + 1) + 1;
        ws.burst_on_top    = rnd() < 0.5f;
        ws.burst_strt_time = mnw.totl_time;
        ws.burst_stop_time = mnw.totl_time + 10.0f + 10.0f * rnd();
        ws.burst_speed     = (30.0f + 60.0f * rnd()) * con.ktstomsc;
        ws.burst_vertv     = (-2000.0f - 6000.0f * rnd()) * con.fpmtomsc;
        if ((veh[0].warn1_EQ || veh[0].warn2_EQ) && stg.warn_bb) soun.SOUND_set(SND_WIND_SHEAR, 1.0f, 1.0f);
      }
    }
  } else {
    const float span = ws.burst_stop_time - ws.burst_strt_time;
    const float frac = span != 0.0f ? (mnw.totl_time - ws.burst_strt_time) / span : 0.5f;
    const float s    = std::sin(con.pi * frac);
    switch (ws.burst_type) {
      case 1:
        burst_vz = ws.burst_speed * s;
        break;
      case 2:
        burst_vz = -ws.burst_speed * s;
        break;
      case 3:
        burst_vx = ws.burst_speed * s;
        break;
      case 4:
        burst_vx = -ws.burst_speed * s;
        break;
      default:
        break;
    }
    if (ws.burst_on_top) burst_vy = ws.burst_vertv * s;
    if (mnw.totl_time > ws.burst_stop_time) ws.burst_type = 0;
  }

  // 6. The base wind follows over half a second.
  lag(&ws.base_X_msc, target_x_msc + burst_vx, 0.5f);
  lag(&ws.base_Y_msc, burst_vy, 0.5f);
  lag(&ws.base_Z_msc, target_z_msc + burst_vz, 0.5f);

  // 7. The turbulence field travels with the air mass and wanders slowly.
  ws.wind_os_x = wrap_into(ws.wind_os_x + ws.base_X_msc * prd, 1000.0f);
  ws.wind_os_y = wrap_into(ws.wind_os_y + ws.base_Y_msc * prd, 1000.0f);
  ws.wind_os_z = wrap_into(ws.wind_os_z + ws.base_Z_msc * prd, 1000.0f);
  if (mnw.puff1) {
    ws.term_os_x = 50.0f * rnd() - 25.0f;
    ws.term_os_y = 50.0f * rnd() - 25.0f;
    ws.term_os_z = 50.0f * rnd() - 25.0f;
  }
  lag(&ws.crnt_os_x, ws.term_os_x, 1.0f);
  lag(&ws.crnt_os_y, ws.term_os_y, 1.0f);
  lag(&ws.crnt_os_z, ws.term_os_z, 1.0f);
  totl_os_x = ws.crnt_os_x + ws.wind_os_x;
  totl_os_y = ws.crnt_os_y + ws.wind_os_y;
  totl_os_z = ws.crnt_os_z + ws.wind_os_z;
  totl_os_t += prd;

  // 8. Turbulence dies near the ground and high up; in a cloud of type 6
  // around the viewpoint it follows the level within the cloud.
  const float top  = fltmax2(atm.set_wind_alt_mtrs[2], 6000.0f) + 2000.0f;
  const float lowf = fltlim(f.y_agl_mtr / 20.0f, 0.5f, 1.0f);
  const float topf = fltlim((top - (float)f.dob_ele) / 1000.0f, 0.1f, 1.0f);
  float       lvl  = atm.level_rat_acf;
  for (int j = 0; j < ATM_CLD_LAYERS; ++j)
    if (atm.cld_type[j] == 6 && ren.view_ele_msl >= atm.base_h_MSL[j] && ren.view_ele_msl <= atm.tops_h_MSL[j])
      lvl = fltlim((lvl - 0.5f) * 2.0f, 0.0f, 1.0f);

  // 9. Thermals: a smooth random value tied to the ground in kilometre
  // cells picks lift over a therm_prt share of the ground and sink over
  // twice that share at the other end (sink wins where both hold).
  const float   xk = std::fabs((float)f.dob_x) / 1000.0f, zk = std::fabs((float)f.dob_z) / 1000.0f;
  const int64_t ix = (int64_t)xk, iz = (int64_t)zk;
  const float   fx = xk - (float)ix, fz = zk - (float)iz;
  const float   v         = lerp(lerp(ground_rat(ix, iz), ground_rat(ix + 1, iz), fx),
                                 lerp(ground_rat(ix, iz + 1), ground_rat(ix + 1, iz + 1), fx), fz);
  float         therm_sel = 0.0f;
  if (v < atm.therm_prt)
    therm_sel = atm.therm_vvi_fpm * fltlim(1.0f - 10.0f * (v - (atm.therm_prt - 0.1f)), 0.0f, 1.0f);
  if (v > 1.0f - 2.0f * atm.therm_prt)
    therm_sel =
        -0.5f * atm.therm_vvi_fpm * fltlim(1.0f + 10.0f * (v - (1.0f - 2.0f * atm.therm_prt + 0.1f)), 0.0f, 1.0f);
  const float tops     = atm.therm_alt_ft * con.fttomtrs;
  const float hf       = fltlim(1.0f - (f.y_agl_mtr - (tops - 100.0f)) / 200.0f, 0.0f, 1.0f);
  const float gf       = fltlim(f.y_agl_mtr / 100.0f, 0.0f, 1.0f);
  const float therm_vy = therm_sel * con.fpmtomsc * hf * gf;

  // 10. Ridge lift: wind blowing up the slope under the aircraft lifts,
  // fading out by 1000 m above it.
  const float sf = fltlim(1.0f - f.y_agl_mtr / 1000.0f, 0.0f, 1.0f);
  lag(&ws.slope_vy, -(ws.base_X_msc * env.terrain_nrm_CG[0] + ws.base_Z_msc * env.terrain_nrm_CG[2]) * sf, 1.0f);

  // 11. The results.
  final_X_msc = ws.base_X_msc;
  final_Y_msc = ws.base_Y_msc + therm_vy + ws.slope_vy;
  final_Z_msc = ws.base_Z_msc;
  float fdir  = std::atan2(-final_X_msc, final_Z_msc) * con.radtodeg;
  if (fdir < 0.0f) fdir += 360.0f;
  final_dir_true = fdir;
  final_spd_msc  = fltlim(std::sqrt(final_X_msc * final_X_msc + final_Z_msc * final_Z_msc), 0.0f, 999.0f);
  final_trb_rat  = (0.05f * base_trblnc_lev + 0.5f * lvl) * lowf * topf;
}
