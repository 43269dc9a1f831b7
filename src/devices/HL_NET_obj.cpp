// HL_NET_obj.cpp -- objects placed in the world by other programs: "OBJN"
// loads a model into one of 200 object slots, "OBJL" places the slot, and
// the terrain pass dead-reckons and draws every slot with a model.
// Runs: main thread; the handlers inside NET_listen, plot_objects last in
// the terrain pass (each time it runs).
// Reads: net_objN, net_objL, mnw (totl_time, prd_FM, paused, puff10,
// track_net), app_path, skyc.  Writes: arr_obj7, puff (smoke), xer (traces).

#include <cmath>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/terrain_query.h"
#include "devices/HL_NET.h"
#include "flightmodel/quaternion.h"
#include "render/puffs.h"
#include "render/skycons.h"
#include "scenery/IO_OBJ.h"

obj7_struct arr_obj7[NET_OBJECTS];
objN_struct net_objN;
objL_struct net_objL;

static constexpr float  OBJ_MIN_DT_S       = 0.01f;   // two placements in one frame: as if 0.01 s apart
static constexpr double OBJ_JUMP_M         = 1000.0;  // farther than this from the slot: placed, not steered
static constexpr float  OBJ_RATE_OVERSHOOT = 0.5f;    // share of the wrapped rate added to the raw rate
static constexpr int    OBJ_TERRAIN_SLOT   = 23;      // the terrain query's slot for these objects
static constexpr int    OBJ_SMOKE_KIND     = 18;      // the puffs' colour kind of object smoke

void NET_objects_clear() { memset(arr_obj7, 0, sizeof arr_obj7); }

// ---------------------------------------------------------------------------
// "OBJN"
// ---------------------------------------------------------------------------
void handle_OBJN() {
  const int i = net_objN.index;
  if (i < 0 || i >= NET_OBJECTS) {
    if (mnw.track_net) {
      xer << "We made it to handle_OBJN but cant do anything since the index sent in is " << i
          << ", which is at or above the maximum of " << NET_OBJECTS << "!\n";
      xer.flush();
    }
    return;
  }
  // The path as far as its field holds it.
  char path[OBJN_PATH_CHARS + 1];
  memcpy(path, net_objN.path, OBJN_PATH_CHARS);
  path[OBJN_PATH_CHARS] = 0;
  if (mnw.track_net) xer << "OK we will now read object with commanded path '" << path << "'.\n";

  // A path that leaves the program's folder is not opened: as a missing file.
  char why[160];
  int  M = -1;
  if (IO_check_rel_path(app_path.c_str(), path, why, sizeof why)) M = build_obs_refusing(path);
  else xer << "handle_OBJN: refused the object path '" << path << "': " << why << "\n";
  arr_obj7[i].M = M;

  if (mnw.track_net) {
    if (M < 0)
      xer << "I COULD NOT FIND THAT OBJECT! SO I CAN NOT DRAW IT! REMEMBER TO ENTER THE OBJECT PATH RELATIVE TO THE "
             "KAVREL FOLDER! THE OBJECT MUST BE INSIDE THE KAVREL FOLDER! The TOTAL path I am using is '"
          << app_path << path << "'.\n";
    else
      xer << "OK we read in object #" << i << " with path " << path << " to Tolvik object index " << M
          << " (index -1 means object was NOT FOUND!)\n";
  }
  xer.flush();
}

// ---------------------------------------------------------------------------
// "OBJL"
// ---------------------------------------------------------------------------
static bool objl_usable(const objL_struct& l) {
  // By index: the record is packed, and its doubles lie off their alignment.
  for (int k = 0; k < 3; k++)
    if (!std::isfinite(l.lat_lon_ele[k]) || !std::isfinite(l.psi_the_phi[k])) return false;
  return std::isfinite(l.smoke_size) && std::fabs(l.lat_lon_ele[0]) <= 90.0 && std::fabs(l.lat_lon_ele[1]) <= 180.0;
}

void handle_OBJL() {
  const objL_struct& l = net_objL;
  const int          i = l.index;
  if (i < 0 || i >= NET_OBJECTS) {
    if (mnw.track_net) {
      xer << "We made it to handle_OBJL but cant do anything since the index sent in is " << i
          << ", which is at or above the maximum of " << NET_OBJECTS << "!\n";
      xer.flush();
    }
    return;
  }
  // A position off the planet (or not a number) would place the slot
  // nowhere; it is refused before the conversion.
  if (!objl_usable(l)) {
    xer << "handle_OBJL: refused a placement of object #" << i << " off the planet (lat " << l.lat_lon_ele[0]
        << ", lon " << l.lat_lon_ele[1] << ")\n";
    xer.flush();
    return;
  }
  obj7_struct& o = arr_obj7[i];

  // 2, 3. The slot's roll, and the time since its last placement.
  const float s = sinf(o.phi * con.degtorad), c = cosf(o.phi * con.degtorad);
  float       dt = mnw.totl_time - o.last_rec_time;
  if (dt <= OBJ_MIN_DT_S) dt = OBJ_MIN_DT_S;
  o.last_rec_time = mnw.totl_time;

  // 4, 5. The new local position and the changes against the slot.
  double xd, yd, zd;
  xdob_xyz_with_latlonel(&xd, &yd, &zd, l.lat_lon_ele[0], l.lat_lon_ele[1], l.lat_lon_ele[2]);
  const float x = (float)xd, y = (float)yd, z = (float)zd;
  const float psi = l.psi_the_phi[0], the = l.psi_the_phi[1], phi = l.psi_the_phi[2];
  const float dx = x - o.x, dy = y - o.y, dz = z - o.z;
  const float dpsi = psi - o.psi, dthe = the - o.the, dphi = phi - o.phi;

  // 6, 7. Raw rates from the plain differences; the wrapped differences take
  // the short way round.
  const float Qr = (c * dthe + s * dpsi) / dt, Rr = (c * dpsi - s * dthe) / dt;
  const float dpsiw = wrap180(dpsi), dthew = wrap180(dthe), dphiw = wrap180(dphi);

  // 8. The rates that steer the slot to the new point until the next
  // placement: half as much again as the packets' own.
  o.vx = OBJ_RATE_OVERSHOOT * dx / dt + dx / dt;
  o.vy = OBJ_RATE_OVERSHOOT * dy / dt + dy / dt;
  o.vz = OBJ_RATE_OVERSHOOT * dz / dt + dz / dt;
  o.P  = OBJ_RATE_OVERSHOOT * dphiw / dt + dphi / dt;
  o.Q  = OBJ_RATE_OVERSHOOT * (c * dthew + s * dpsiw) / dt + Qr;
  o.R  = OBJ_RATE_OVERSHOOT * (c * dpsiw - s * dthew) / dt + Rr;

  // 9. Not yet placed, or too far to steer: placed there at rest.
  if (!o.inited || std::sqrt((double)dx * dx + (double)dy * dy + (double)dz * dz) > OBJ_JUMP_M) {
    o.inited = 1;
    o.x = x, o.y = y, o.z = z;
    o.psi = psi, o.the = the, o.phi = phi;
    o.vx = o.vy = o.vz = o.P = o.Q = o.R = 0.0f;
    const float h  = 0.5f * con.degtorad;
    const float sy = sinf(psi * h), cy = cosf(psi * h);
    const float st = sinf(the * h), ct = cosf(the * h);
    const float sr = sinf(phi * h), cr = cosf(phi * h);
    o.q[0] = cy * cr * ct + sy * sr * st;
    o.q[1] = cy * sr * ct - sy * cr * st;
    o.q[2] = cy * cr * st + sy * sr * ct;
    o.q[3] = sy * cr * ct - cy * sr * st;
  }

  // 10.
  o.on_ground  = l.on_ground;
  o.smoke_size = l.smoke_size;

  // 11.
  if (mnw.track_net) {
    xer << "OK we will now set the object location of object #" << i << "\n"
        << "\tlat=" << l.lat_lon_ele[0] << " deg\n"
        << "\tlon=" << l.lat_lon_ele[1] << " deg\n"
        << "\tele=" << l.lat_lon_ele[2] << " m\n"
        << "\t  x=" << o.x << " m\n"
        << "\t  y=" << o.y << " m\n"
        << "\t  z=" << o.z << " m\n"
        << "\t vx=" << o.vx << " m/s\n"
        << "\t vy=" << o.vy << " m/s\n"
        << "\t vz=" << o.vz << " m/s\n";
    xer.flush();
  }
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
void plot_objects() {
  const float dt  = mnw.prd_FM;
  const int   lit = skyc.any_lites_on(0) ? 1 : 0;
  for (int i = 0; i < NET_OBJECTS; i++) {
    obj7_struct& o = arr_obj7[i];
    if (o.M <= 0) continue;

    // 1. Dead reckoning, held while paused.
    if (!mnw.paused) {
      o.x += dt * o.vx;
      o.y += dt * o.vy;
      o.z += dt * o.vz;
      float step[4];
      init_quaternion(o.R * dt, o.Q * dt, o.P * dt, step);
      mul_quat(o.q, step, o.q);
      quat_to_euler(o.q, &o.psi, &o.the, &o.phi);
    }
    // 2. On the ground whatever the pause.
    if (o.on_ground) o.y = return_terrain_y(o.x, o.z, OBJ_TERRAIN_SLOT);

    // 3, 4.
    plot_obj(o.M, 0, o.x, o.y, o.z, o.psi, o.the, o.phi, lit, 1);
    if (o.smoke_size > 0.0f && mnw.puff10)
      puff.spawn_puff(o.x, o.y, o.z, 0.0f, 0.0f, 0.0f, o.smoke_size, OBJ_SMOKE_KIND, 1.0f);

    // 5.
    if (mnw.track_net)
      xer << "PLOT object #" << i << " which is Tolvik index " << o.M << " at location:\n"
          << "\t  x=" << o.x << " m\n"
          << "\t  y=" << o.y << " m\n"
          << "\t  z=" << o.z << " m\n";
  }
  if (mnw.track_net) xer.flush();
}
