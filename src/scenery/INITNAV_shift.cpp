// INITNAV_shift.cpp -- the worker half of a region move: every local
// position turned from the old region's frame into the new one about the
// planet's centre, or (code 1) the ships parked far away.
// Runs: a worker of the pool (or the main thread when the pool runs the task
// inline), while the main thread runs start_region.
// Reads: env.planet, env.lat_sou, env.lon_wes, con, stg.num_acf.
// Writes: flt (positions, velocities, attitudes), scn (fires, wakes), env
// (ships), ren.view_xyz, zoom (spot view), puff, vec_bro, veh[].wpn (weapons
// in free flight), clou (cloud origin). The main thread touches none of
// these until its wait for the task returns.

#include <cmath>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_veh.h"
#include "flightmodel/WPN.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/clouds.h"
#include "render/puffs.h"
#include "render/zoom.h"
#include "scenery/INITNAV.h"

// Defined in INITNAV.cpp.
extern INITNAV_test_hooks g_initnav_hooks;

void region_frame_quat(float a_deg, float a_old_deg, float l_deg, float q[4]) {
  // R_east(A) R_north(-L) R_east(-A_old): tilt the old centre down to the
  // equator, turn about the polar axis, tilt up to the new centre. Each half
  // angle's sine and cosine is taken in single precision.
  const float dt = con.degtorad * 0.5f;
  const float cl = std::cos(l_deg * dt), sl = std::sin(l_deg * dt);
  const float cd = std::cos((a_deg - a_old_deg) * dt), sd = std::sin((a_deg - a_old_deg) * dt);
  const float cs = std::cos((a_deg + a_old_deg) * dt), ss = std::sin((a_deg + a_old_deg) * dt);
  q[0]           = cl * cd;
  q[1]           = -sl * cs;
  q[2]           = cl * sd;
  q[3]           = sl * ss;
}

void region_move_point(const float q[4], float* x, float* y, float* z) {
  float ty = *y + con.planet_rad;
  rot_quat(q, *x, ty, *z, x, &ty, z);
  *y = ty - con.planet_rad;
}

namespace {

// (x, z) moved as a point at height h; the new height is dropped.
void move_flat(const float q[4], float* x, float* z, float h) { region_move_point(q, x, &h, z); }

int planes_to_handle() {
  const int n = TolvPGetNumberPlanesToHandle(stg.num_acf, 0);
  return n < FLT_SLOT_COUNT ? n : FLT_SLOT_COUNT;
}

// The attitude turned into the new frame (Q on the left), the Euler angles
// read from the product before it is normalised.
void turn_attitude(const float Q[4], flt_struct& f) {
  const float* b  = f.q;
  const float  q0 = Q[0] * b[0] - Q[1] * b[1] - Q[2] * b[2] - Q[3] * b[3];
  const float  q1 = Q[0] * b[1] + Q[1] * b[0] + Q[2] * b[3] - Q[3] * b[2];
  const float  q2 = Q[0] * b[2] - Q[1] * b[3] + Q[2] * b[0] + Q[3] * b[1];
  const float  q3 = Q[0] * b[3] + Q[1] * b[2] - Q[2] * b[1] + Q[3] * b[0];
  const float  psi = std::atan2(2.0f * (q0 * q3 + q1 * q2), q0 * q0 + q1 * q1 - q2 * q2 - q3 * q3);
  float        v   = 2.0f * (q1 * q3 - q0 * q2);
  v                = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
  const float  the = -std::atan2(v, std::sqrt(1.0f - v * v));
  const float  phi = std::atan2(2.0f * (q0 * q1 + q2 * q3), q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3);
  const float  n   = 1.0f / std::sqrt(q0 * q0 + q1 * q1 + q2 * q2 + q3 * q3);
  f.q[0] = q0 * n, f.q[1] = q1 * n, f.q[2] = q2 * n, f.q[3] = q3 * n;
  f.psi = fltwrap(psi * con.radtodeg, 0.0f, 360.0f);
  f.the = wrap180(the * con.radtodeg);
  f.phi = wrap180(phi * con.radtodeg);
}

}  // namespace

int shift_region(int code) {
  if (g_initnav_hooks.shift_begin) g_initnav_hooks.shift_begin(code);

  // Code 1: nothing moves; ships 0 to 3 are parked far off, to be placed
  // anew after the tiles load.
  if (code == SHIFT_RELOAD) {
    for (int s = 0; s < 4; s++) {
      env.boat_x[s] = env.boat_z[s] = -9.9e9f;
      if (s < 2) env.boat_psi[s] = 0.0f;
    }
    return 1;
  }

  // The frame change: the corner is already the new one.
  const int   P    = env.planet == 1 ? 1 : 0;
  const float dlat = code == SHIFT_SOUTH ? -1.0f : code == SHIFT_NORTH ? 1.0f : 0.0f;
  const float dlon = code == SHIFT_WEST ? -1.0f : code == SHIFT_EAST ? 1.0f : 0.0f;
  const float A    = env.lat_sou + lat_secs_os[P];
  float       Q[4];
  region_frame_quat(A, A - dlat, dlon, Q);

  // The aircraft: position, velocity, attitude.
  for (int p = 0; p < planes_to_handle(); p++) {
    flt_struct& f = flt[p];
    float       x = (float)f.dob_x, y = (float)f.dob_y, z = (float)f.dob_z;
    region_move_point(Q, &x, &y, &z);
    f.dob_x = x, f.dob_y = y, f.dob_z = z;
    rot_quat(Q, f.vx, f.vy, f.vz, &f.vx, &f.vy, &f.vz);
    turn_attitude(Q, f);
  }

  // Fires, burning or not; the viewpoint.
  for (float* fire : scn.firexyz) region_move_point(Q, &fire[0], &fire[1], &fire[2]);
  region_move_point(Q, &ren.view_xyz[0], &ren.view_xyz[1], &ren.view_xyz[2]);

  // Ships, their last wake positions and wake points at the ship's new height.
  for (int b = 0; b < ENV_BOATS; b++) {
    region_move_point(Q, &env.boat_x[b], &env.boat_y[b], &env.boat_z[b]);
    const float h = env.boat_y[b];
    move_flat(Q, &scn.xlast[b], &scn.zlast[b], h);
    for (int w = 0; w < SCN_WAKE_PTS; w++)
      for (int k = 0; k < 3; k++) move_flat(Q, &scn.cp[b][w][k][0], &scn.cp[b][w][k][1], h);
  }

  // The spot view, the smoke puffs, the bullets and rockets in flight.
  region_move_point(Q, &zoom.Pspot_x, &zoom.Pspot_y, &zoom.Pspot_z);
  puff.shift_puffs(Q);
  for (vec_bro_struct& b : vec_bro) {
    if (b.type == 0) continue;
    rot_quat(Q, b.vx, b.vy, b.vz, &b.vx, &b.vy, &b.vz);
    region_move_point(Q, &b.x, &b.y, &b.z);
  }

  // Released weapons in free flight.
  for (int p = 0; p < planes_to_handle(); p++) {
    auto& wpn = veh[p].wpn;
    for (int w = 0; w < 24 && w < (int)wpn.size(); w++) {
      wpn_struct& m = wpn[(size_t)w];
      if (m.type == 0 || m.free_flyer == 0 || m.action_mode != 1) continue;
      rot_quat(Q, m.vx, m.vy, m.vz, &m.vx, &m.vy, &m.vz);
      region_move_point(Q, &m.x, &m.y, &m.z);
    }
  }

  // The cloud grid's origin, at height 0.
  move_flat(Q, &clou.cld_buc00_origin_x, &clou.cld_buc00_origin_z, 0.0f);
  return 1;
}
