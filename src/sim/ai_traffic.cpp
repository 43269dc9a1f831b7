// ai_traffic.cpp -- traffic aircraft guidance: a small guidance law flies
// each traffic aircraft round the airport traffic uses (climb out, the
// approach gate 6 nm out, final on a 0.052 gradient, a low pass and round
// again), with its speed, attitude and position integrated directly; the
// tow plane of a glider start has a mode of its own.
// Runs: main thread, once per frame per traffic slot (not during replay).
// Reads: flt[0] (the user), veh[p], vec_apt, msc's traffic airport, stg,
// mnw, wind, skyc, con.  Writes: flt[p], and the phase of the lower slot of
// a pair closer than 500 m.

#include "sim/ai_traffic.h"

#include <algorithm>
#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/terrain_query.h"
#include "flightmodel/quaternion.h"
#include "flightmodel/wind.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/skycons.h"
#include "sim/init_flt.h"

namespace {

// Phases of flt[p].ai_app_mode.
constexpr int AI_CLIMB_OUT = 0;
constexpr int AI_TO_GATE   = 1;
constexpr int AI_FINAL     = 2;
constexpr int AI_TOW       = 3;

constexpr float CLIMB_OUT_HGT_MTRS = 500.0f;   // climb out levels this high above the terrain
constexpr float GATE_MIN_HGT_MTRS  = 400.0f;   // to the gate: at least this high above the airport
constexpr float LOW_HGT_MTRS       = 200.0f;   // to the gate: below this over the airport, gear down, wings level
constexpr float GLIDE_GRADIENT     = 0.052f;   // final: height per distance to the aim point (3 degrees)
constexpr float SEPARATION_MTRS    = 500.0f;   // two aircraft nearer than this: the lower slot goes round
constexpr float CLOSE_BELOW_MTRS   = 500.0f;   // the user within this, and lower: aim beside the centreline
constexpr float TOW_LIFT_OFF_MSC   = 25.0f;    // the tow plane leaves the ground
constexpr float TOW_CLIMB_MSC      = 35.0f;    // and climbs at this speed

float ai_clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

int ai_first_engine_type(const veh_struct& v) { return v.engn.empty() ? 0 : v.engn[0].engn_type; }
bool ai_is_jet(const veh_struct& v) {
  return ENGN_is_jet(ai_first_engine_type(v));
}

// Out of the region box around the user, or at a position or speed that is
// not a number (NaN fails every comparison and would fly on for ever).
bool out_of_range(const flt_struct& f, const flt_struct& u) {
  const double dx = f.dob_x - u.dob_x, dz = f.dob_z - u.dob_z;
  if (!std::isfinite(dx) || !std::isfinite(dz) || !std::isfinite(f.dob_y) || !std::isfinite(f.V_msc)) return true;
  return std::fabs(dx) > max_dis_traff || std::fabs(dz) > max_dis_traff || f.V_msc < 0.01f;
}

// The tow plane of a glider start: rolls, lifts off at 25 m/s, climbs at
// 35 m/s in circles of 15 degrees bank for two minutes of three, and turns
// away at 45 degrees once the glider has let go.
void fly_tow(flt_struct& f, const veh_struct& v, float T, float prd) {
  const float w = ai_clampf(f.V_msc - TOW_LIFT_OFF_MSC, 0.0f, 1.0f);  // drifts with the wind once flying
  if (stg.tow_inprog) f.V_msc += prd * ai_clampf(0.4f * (TOW_CLIMB_MSC - f.V_msc), 0.0f, 2.0f);
  const float s = std::sin(f.psi * con.degtorad), c = std::cos(f.psi * con.degtorad);
  f.vx = f.V_msc * s + w * wind.final_X_msc;
  f.vz = -f.V_msc * c + w * wind.final_Z_msc;
  if (f.V_msc < TOW_LIFT_OFF_MSC)
    f.dob_y = T + v.h_eqlbm;
  else
    f.vy = 0.5f * (f.V_msc - TOW_LIFT_OFF_MSC);
  if (f.V_msc > 34.9f) {
    float target = 0.0f;
    if (!stg.tow_inprog)
      target = -45.0f;
    else if ((long long)(mnw.totl_time / 60.0f) % 3 < 2)
      target = 15.0f;
    f.phi = (1.0f - 0.2f * prd) * f.phi + 0.2f * prd * target;
    f.psi += prd * con.g * std::sin(f.phi * con.degtorad) * 360.0f / (con.pim2 * f.V_msc);
    f.psi = fltwrap(f.psi, 0.0f, 360.0f);
  }
}

// What the guidance asks of the attitude this frame.
struct ai_targets {
  float hdg_deg   = 0.0f;
  float bank_deg  = 0.0f;
  float pitch_deg = 0.0f;
  float turn_dps  = 0.0f;  // heading rate, degrees per second
};

// Phases 1 and 2: to the approach gate, and the final to the touchdown
// point, with the phase changes and the separation from the others.
void fly_circuit(int p, flt_struct& f, const veh_struct& v, float T, float Vp, float prd, ai_targets& tg) {
  const flt_struct&     u   = flt[0];
  const vec_apt_struct& apt = vec_apt[msc.ai_apt_wrl_use];
  const vec_rwy_struct& rwy = apt.rwy[msc.ai_rwy_wrl_use];
  const int             mode = f.ai_app_mode;

  double X, Y, Z;
  xdob_xyz_with_latlonel(&X, &Y, &Z, rwy.lat, rwy.lon, apt.ele_mtrs);
  const float h    = msc.ai_directn_use < 0 ? rwy.psi_true + 180.0f : rwy.psi_true;
  const float sh   = std::sin(h * con.degtorad), ch = std::cos(h * con.degtorad);
  const float hgt  = (float)f.dob_ele - apt.ele_mtrs;
  const bool  user_close_below =
      std::hypot(u.dob_x - f.dob_x, u.dob_z - f.dob_z) < CLOSE_BELOW_MTRS && u.dob_y < f.dob_y;
  const bool low = mode == AI_TO_GATE && hgt < LOW_HGT_MTRS;

  // Aim point: 0.45 of the runway before its centre (the touchdown zone),
  // 6 nm further out for the gate; beside the centreline with the user
  // close below.
  float L = 0.45f * rwy.len;
  if (mode == AI_TO_GATE) L += 6.0f * con.nmtomtrs;
  double ax = X - L * sh, az = Z + L * ch;
  if (user_close_below) ax += 100.0f * ch, az += 100.0f * sh;
  const float dx = (float)(ax - f.dob_x), dz = (float)(az - f.dob_z);
  const float d  = std::hypot(dx, dz);
  const float b  = wrap180(std::atan2(dx, -dz) * con.radtodeg);  // from north, z is south

  // Altitude target.
  float alt = ai_clampf(GLIDE_GRADIENT * d, 0.0f, 3000.0f);
  if (mode == AI_TO_GATE) alt = std::max(alt, GATE_MIN_HGT_MTRS);
  if (user_close_below && alt < 50.0f) alt = 100.0f;
  alt += apt.ele_mtrs;
  if (d > 3.5f * con.nmtomtrs) alt = std::max(alt, T + 300.0f);
  if (d > 1.0f * con.nmtomtrs) alt = std::max(alt, T);

  // Heading and speed targets.
  tg.hdg_deg = mode == AI_TO_GATE ? b : h + ai_clampf(2.0f * wrap180(b - h), -90.0f, 90.0f);
  float V_tgt = mode == AI_TO_GATE ? 1.5f * v.V_ref_ms : v.V_ref_ms;
  if (mode == AI_FINAL && d < 0.6f * con.nmtomtrs) V_tgt = 0.7f * v.V_ref_ms;
  const float step = prd * ai_clampf(0.1f * std::fabs(f.V_msc - V_tgt), 0.0f, 0.5f);
  f.V_msc += f.V_msc < V_tgt ? step : -step;

  // Angle of attack from the lift at 0.7 of the reference speed.
  const float vr = 0.7f * v.V_ref_ms;
  f.alpha        = 18.0f * vr * vr / (Vp * Vp) - 2.5f;

  // Present turn, and the gate radius of a 30-degree turn at gate speed.
  float phi = f.phi;
  if (std::fabs(phi) < 0.01f) phi = phi < 0.0f ? -0.01f : 0.01f;
  float R = Vp * Vp / (con.g * std::tan(phi * con.degtorad));
  if (std::fabs(R) < 500.0f) R = R < 0.0f ? -500.0f : 500.0f;
  tg.turn_dps     = 360.0f * Vp / (con.pim2 * R);
  const float vg  = 1.5f * v.V_ref_ms;
  float       R30 = vg * vg / (con.g * std::tan(30.0f * con.degtorad));
  if (std::fabs(R30) < 1500.0f) R30 = R30 < 0.0f ? -1500.0f : 1500.0f;

  tg.pitch_deg = f.alpha + ai_clampf(100.0f * (alt - (float)f.dob_ele) / Vp, -7.0f, 7.0f);
  tg.bank_deg  = low ? 0.0f : ai_clampf(2.0f * wrap180(tg.hdg_deg - f.psi), -30.0f, 30.0f);
  f.gear_handle    = (mode == AI_FINAL || low || !v.gear_retract) ? 1 : 0;
  f.handle_rat_req = mode == AI_FINAL ? 1.0f : 0.0f;

  // Phase changes, in this order: the aim point passing abeam near the gate
  // (or behind over the touchdown point) swaps the phase; a final flown
  // away from the runway, or a jet of several engines at a short runway,
  // goes round.
  if (std::fabs(wrap180(b - f.psi)) > 90.0f && d < 2.0f * std::fabs(R30))
    f.ai_app_mode = f.ai_app_mode == AI_TO_GATE ? AI_FINAL : AI_TO_GATE;
  if (f.ai_app_mode == AI_FINAL && std::fabs(wrap180(f.psi - h)) > 135.0f) f.ai_app_mode = AI_TO_GATE;
  if (f.ai_app_mode == AI_FINAL && ai_is_jet(v) && v.num_engines > 1 && rwy.len < 2000.0f)
    f.ai_app_mode = AI_TO_GATE;

  // Separation: of two aircraft nearer than 500 m the lower slot goes to
  // the gate; the user counts only ahead (within 45 degrees of the nose)
  // and in the air, and then its own slot 0 takes the phase.
  const int n = std::clamp(TolvPGetNumberPlanesToHandle(stg.num_acf, 0), 0, FLT_SLOT_COUNT);
  for (int i = 0; i < n; i++) {
    if (i == p) continue;
    const flt_struct& o  = flt[i];
    const double      ox = o.dob_x - f.dob_x, oy = o.dob_y - f.dob_y, oz = o.dob_z - f.dob_z;
    if (!(std::sqrt(ox * ox + oy * oy + oz * oz) < SEPARATION_MTRS)) continue;
    if (i == 0) {
      const float bu = std::atan2((float)ox, (float)-oz) * con.radtodeg;
      if (std::fabs(wrap180(bu - f.psi)) > 45.0f || o.onground_all) continue;
    }
    flt[std::min(i, p)].ai_app_mode = AI_TO_GATE;
  }
}

}  // namespace

void update_with_AI(int p) {
  if (p == 0) {
    __MACIBM_alert(0, "I cannot do aupdate_with_AI with p==0!", "", "", "", ALERT_FATAL, "integ_acf", 175);
    return;
  }
  if (p < 0 || p >= FLT_SLOT_COUNT) return;
  flt_struct&       f   = flt[p];
  const veh_struct& v   = veh[p];
  const float       prd = mnw.prd_FM;

  // 1. Out of the box around the user, or stopped: placed again.
  if (f.ai_app_mode != AI_TOW && out_of_range(f, flt[0])) init_flt_p_other_ai(p);

  // 2. Terrain under the aircraft.
  const float T = return_terrain_y((float)f.dob_x, (float)f.dob_z, p);

  if (f.ai_app_mode == AI_TOW) {
    fly_tow(f, v, T, prd);
  } else {
    const float Vp = ai_clampf(f.V_msc, 1.0f, 9999.9f);
    if (f.dob_y < T + v.h_eqlbm) f.dob_y = T + v.h_eqlbm, f.vy = 0.0f;
    ai_targets tg;
    tg.hdg_deg = f.psi;
    // The traffic airport must be a real one with that runway; without it
    // the aircraft flies the climb-out rules and keeps its phase.
    const bool circuit = (f.ai_app_mode == AI_TO_GATE || f.ai_app_mode == AI_FINAL) && msc.ai_apt_wrl_use >= 0 &&
                         msc.ai_apt_wrl_use < (int)vec_apt.size() && msc.ai_rwy_wrl_use >= 0 &&
                         msc.ai_rwy_wrl_use < (int)vec_apt[msc.ai_apt_wrl_use].rwy.size();
    if (circuit)
      fly_circuit(p, f, v, T, Vp, prd, tg);
    else if (f.dob_y < T + CLIMB_OUT_HGT_MTRS)
      tg.pitch_deg = ai_clampf(50.0f * (T + CLIMB_OUT_HGT_MTRS - (float)f.dob_y) / Vp, -7.0f, 7.0f);

    // 4. Attitude lags toward the targets, and the velocity along the path.
    f.P = (1.0f - 0.5f * prd) * f.P + 0.5f * prd * ai_clampf(1.5f * (tg.bank_deg - f.phi), -15.0f, 15.0f);
    f.Q = (1.0f - 5.0f * prd) * f.Q + 5.0f * prd * ai_clampf(1.5f * (tg.pitch_deg - f.the), -15.0f, 15.0f);
    f.phi += prd * f.P;
    f.the += prd * f.Q;
    f.psi             = fltwrap(f.psi + prd * tg.turn_dps, 0.0f, 360.0f);
    const float gam   = (f.the - f.alpha) * con.degtorad;
    const float s     = std::sin(f.psi * con.degtorad), c = std::cos(f.psi * con.degtorad);
    f.vx              = f.V_msc * s * std::cos(gam);
    f.vy              = f.V_msc * std::sin(gam);
    f.vz              = -f.V_msc * c * std::cos(gam);
  }

  // Every phase: position, attitude quaternion, lights.
  f.dob_x += prd * f.vx;
  f.dob_y += prd * f.vy;
  f.dob_z += prd * f.vz;
  init_quaternion(f.psi, f.the, f.phi, f.q);
  const int lit = (skyc.runway_lites_on_priv || (ai_is_jet(v) && f.dob_y < 3000.0)) ? 1 : 0;
  f.nav_lite = f.bea_lite = f.str_lite = f.lan_lite = f.tax_lite = lit;
}
