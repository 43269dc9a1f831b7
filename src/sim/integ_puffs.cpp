// integ_puffs.cpp -- the puffs each aircraft hands to the puff list: where,
// how fast, how big, of which kind and how dense. The puff list (render/
// puffs) owns, moves, fades and draws them.
// Runs: main thread, in each aircraft's frame, every 0.025 s. Reads: veh[p]
// (engines, wings, parts, exhaust, JATO and dump design), flt[p] (engine
// state, failures, position, attitude, velocity), con, atm.rway_fric_code,
// stg.jato_on, mnw.puff40. Writes: the puff list (spawn_puff).

#include "sim/integ_puffs.h"

#include <algorithm>
#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/terrain_query.h"
#include "flightmodel/2_math_frame.h"
#include "flightmodel/FLTUTIL.h"
#include "render/puffs.h"

namespace {

// Propeller kinds that make no smoke (tail rotors, lift fans) and those
// whose exhaust is spread by a rotor (autogyro, helicopter).
constexpr int PROP_AUTOGYRO = 3, PROP_TAIL_ROTOR = 5, PROP_LIFT_FAN = 6, PROP_HELI_ROTOR = 7;
constexpr int PROP_MODE_REVERSE = 3;
// The per-engine failures that show: an engine fire smokes, a separated
// engine is gone (failure ids + engine).
constexpr int FAIL_ENGINE_FIRE = 384, FAIL_ENGINE_SEPARATED = 416;

// Smallest puff worth starting: size m and density.
constexpr float PUFF_MIN_SIZE = 0.01f, PUFF_MIN_DENSITY = 0.001f;
// Spray needs a puff wider than this, m.
constexpr float SPRAY_MIN_SIZE = 0.1f;
// Contrails form below 240 K (-33 C), fully at 220 K and colder.
constexpr float CONTRAIL_ONSET_K = 240.0f, CONTRAIL_PER_K = -0.1f, CONTRAIL_MAX = 2.0f;
constexpr float CEL_TO_K = 273.0f;
// A contrail shows 0.2 s of wake behind the exhaust.
constexpr float CONTRAIL_LAG_S = 0.2f;

// The aircraft's body-to-local rotation.
struct BodyTurn {
  float spsi, cpsi, sthe, cthe, sphi, cphi;
  void to_local(float x, float y, float z, float* o) const {
    any_to_wrl(x, y, z, &o[0], &o[1], &o[2], spsi, cpsi, sthe, cthe, sphi, cphi);
  }
};

// Turns a body vector by engine e's thrust-axis tilt: sideways by the side
// cyclic, then fore-aft by the vertical cyclic.
void thrust_axis(const flt_engn_struct& fe, float x, float y, float z, float* o) {
  const float s = fe.side_disc_cyclic * con.degtorad, v = fe.vert_disc_cyclic * con.degtorad;
  const float x1 = x * std::cos(s) - z * std::sin(s);
  const float z1 = x * std::sin(s) + z * std::cos(s);
  o[0]           = x1;
  o[1]           = y * std::cos(v) - z1 * std::sin(v);
  o[2]           = y * std::sin(v) + z1 * std::cos(v);
}

// The wake velocity of engine e in the local frame, m/s.
void wake_velocity(const BodyTurn& R, const flt_engn_struct& fe, float* o) {
  float t[3];
  thrust_axis(fe, 0.0f, 0.0f, fe.DVinc, t);
  R.to_local(t[0], t[1], t[2], o);
}

void puff_at(const float* pos, const float* vel, float size, int kind, float density) {
  puff.spawn_puff(pos[0], pos[1], pos[2], vel[0], vel[1], vel[2], size, kind, density);
}

// Step 1: exhaust smoke, dense smoke or contrail of engine e.
void engine_smoke(int p, int e, const BodyTurn& R) {
  const veh_struct&      v  = veh[p];
  const flt_struct&      f  = flt[p];
  const veh_engn_struct& ve = v.engn[(size_t)e];
  const flt_engn_struct& fe = f.engn[(size_t)e];
  const int              type = ve.engn_type;
  if (type == ENGN_ELECTRIC || type == ENGN_TIP_ROCKET) return;
  if (ve.prop_type == PROP_TAIL_ROTOR || ve.prop_type == PROP_LIFT_FAN) return;
  if (FAIL_is_failed(f, FAIL_ENGINE_SEPARATED + e)) return;

  int   kind = 0;  // none yet
  float size = -1.0f, density = -1.0f;
  const float F = (float)fe.burning_fuel * (0.5f + 0.5f * fe.thro_use);
  float       m = 1.0f;  // a rotor spreads the exhaust thinner
  if (ve.prop_type == PROP_AUTOGYRO) m = 0.2f;
  if (ve.prop_type == PROP_HELI_ROTOR || v.wing[(size_t)e].inc_vect[0]) m = 0.4f;
  const float blade = v.wing[(size_t)e].semilen_SEG;
  const float jet_r = std::sqrt(v.face_jet / con.pi);  // radius of the jet face, m

  if (ENGN_is_piston(type)) {
    size = 0.4f * m * blade, density = v.exhaust_rat * con.lcl_sig * 0.04f * F, kind = PUFF_EXHAUST;
  } else if (ENGN_is_turboprop(type)) {
    size = 0.6f * m * blade, density = v.exhaust_rat * con.lcl_sig * 0.06f * F, kind = PUFF_EXHAUST;
  } else if (type == ENGN_JET_LO_BYPASS) {
    size = jet_r, density = v.exhaust_rat * con.lcl_sig * 0.12f * F, kind = PUFF_EXHAUST;
  } else if (type == ENGN_JET_HI_BYPASS) {
    size = jet_r, density = v.exhaust_rat * con.lcl_sig * 0.06f * F, kind = PUFF_EXHAUST;
  } else if (type == ENGN_ROCKET) {
    size = 0.025f * xpow(fe.thrust, 0.25f), density = v.exhaust_rat * 10.0f * F, kind = PUFF_DENSE;
  }

  if (type != ENGN_ROCKET) {
    // Contrail: the colder the air below 240 K, the denser, up to twice the power.
    const float K = find_temp_cel((float)f.dob_y) + CEL_TO_K;
    const float k = std::clamp((K - CONTRAIL_ONSET_K) * CONTRAIL_PER_K, 0.0f, CONTRAIL_MAX);
    if (F * k > density) kind = PUFF_CONTRAIL, density = F * k, size = (F * k + 1.0f) * size;
    if (f.smoking) kind = PUFF_DENSE, density = F;
    if (FAIL_is_failed(f, FAIL_ENGINE_FIRE + e)) kind = PUFF_EXHAUST, density = 0.5f;
  }

  if (kind == 0 || !(size > PUFF_MIN_SIZE) || !(density > PUFF_MIN_DENSITY)) return;
  const veh_part_struct& pt = v.part[(size_t)e];
  float at[3], os_body[3], os[3], vel[3];
  R.to_local(pt.part_x, pt.part_y, pt.part_z, at);
  thrust_axis(fe, v.exhaust_os_xyz[0], v.exhaust_os_xyz[1], v.exhaust_os_xyz[2], os_body);
  R.to_local(os_body[0], os_body[1], os_body[2], os);
  wake_velocity(R, fe, vel);
  float pos[3] = {(float)f.dob_x + at[0] + os[0], (float)f.dob_y + at[1] + os[1], (float)f.dob_z + at[2] + os[2]};
  if (kind == PUFF_CONTRAIL)
    for (int a = 0; a < 3; a++) pos[a] += CONTRAIL_LAG_S * vel[a];
  if (fe.prop_mode == PROP_MODE_REVERSE) kind += PUFF_REVERSE_STEP;
  puff_at(pos, vel, size, kind, density);
}

// Step 2: spray thrown up by thrust point i's wake over wet ground.
void thrust_spray(int p, int i, const BodyTurn& R) {
  const veh_struct&      v  = veh[p];
  const flt_struct&      f  = flt[p];
  const flt_engn_struct& fe = f.engn[(size_t)i];
  const int              type = v.engn[(size_t)i].engn_type;
  float                  base = -1.0f;  // m, the wake's width
  if (ENGN_is_piston(type) || ENGN_is_turboprop(type))
    base = v.wing[(size_t)i].semilen_SEG;
  else if (ENGN_is_jet(type))
    base = std::sqrt(v.face_jet / con.pi);
  else if (type == ENGN_ROCKET)
    base = 0.02f * xpow(fe.thrust, 0.5f);
  // A wake of 20 m/s or more lifts spray its full width.
  const float r    = std::min(std::fabs(0.05f * fe.DVinc), 1.0f);
  const float size = base * r;
  if (!(size > SPRAY_MIN_SIZE)) return;
  if (!(wheels_are_wet() || atm.rway_fric_code > 0)) return;
  const veh_part_struct& pt = v.part[(size_t)i];
  float at[3], vel[3];
  R.to_local(pt.part_x, pt.part_y, pt.part_z, at);
  wake_velocity(R, fe, vel);
  const float pos[3] = {(float)f.dob_x + at[0], (float)f.dob_y + at[1], (float)f.dob_z + at[2]};
  puff_at(pos, vel, size, fe.prop_mode == PROP_MODE_REVERSE ? PUFF_SPRAY_REV : PUFF_SPRAY, 1.0f);
}

}  // namespace

void aircraft_puffs(int p) {
  if (!mnw.puff40) return;
  if (p < 0 || p >= FLT_SLOT_COUNT) return;
  const veh_struct& v = veh[p];
  const flt_struct& f = flt[p];
  const BodyTurn    R = {f.sin_psi, f.cos_psi, f.sin_the, f.cos_the, f.sin_phi, f.cos_phi};
  // The design record's counts are clamped on load; the slots held bound them again.
  const int slots = (int)std::min({v.engn.size(), v.wing.size(), (size_t)v.part.size(), f.engn.size()});

  // Engine smoke and contrails.
  const int ne = intlim(v.num_engines, 0, slots);
  for (int e = 0; e < ne; e++) engine_smoke(p, e, R);

  // Spray off wet ground under each thrust point.
  const int nt = intlim(v.num_thrustpoints, 0, slots);
  for (int i = 0; i < nt; i++) thrust_spray(p, i, R);

  // The user's take-off rockets, thrusting along their pitch in the
  // aircraft's vertical plane at the speed of sound.
  if (p == 0 && stg.jato_on) {
    const float th = v.jato_theta * con.degtorad;
    float       at[3], vel[3];
    R.to_local(0.0f, v.jato_Y, v.jato_Z, at);
    R.to_local(0.0f, -con.lcl_a * std::sin(th), con.lcl_a * std::cos(th), vel);
    const float pos[3] = {(float)f.dob_x + at[0], (float)f.dob_y + at[1], (float)f.dob_z + at[2]};
    puff_at(pos, vel, 0.005f * std::sqrt(v.jato_thrust), PUFF_JATO, 2.0f);
  }

  // A water bomber's dump falls with the aircraft's own velocity.
  if (v.jett_is_water && f.is_dumping_water) {
    float at[3];
    R.to_local(v.jett_xyz[0], v.jett_xyz[1], v.jett_xyz[2], at);
    const float pos[3] = {(float)f.dob_x + at[0], (float)f.dob_y + at[1], (float)f.dob_z + at[2]};
    const float vel[3] = {f.vx, f.vy, f.vz};
    puff_at(pos, vel, 1.0f, PUFF_WATER_DUMP, 2.0f);
  }
}
