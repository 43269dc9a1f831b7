// HL_NET_acf.cpp -- the aircraft messages of the peer network: which local
// aircraft slot a peer's aircraft takes, the aircraft file it names
// ("VEHN"), its placement ("VEH1", "VEHA") and snapshot ("SNAP"), and the
// test that multiplayer peers are live.
// Runs: main thread, inside NET_listen (the handlers) and wherever a caller
// asks has_multiplayer.
// Reads: net, mnw (real_time), env, con, stg.
// Writes: flt[p] (position, angles, rates, update_type, ip_from_int,
// last_time_rcvd), veh[p] (name, path, gear), stg.num_acf, ren (camera),
// net.getting_camera.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "aircraft/INITPLN.h"
#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "shell/hl_mnw.h"
#include "sim/init_flt.h"
#include "sim/snapshots.h"

static constexpr float  MP_HEARD_S       = 30.0f;   // a multiplayer peer counts as live this long after its last "SNAP"
static constexpr float  VEH1_RATE_BLEND  = 0.99f;   // share of the packet-to-packet rate
static constexpr float  VEH1_ERROR_GAIN  = 0.1f;    // 1/s, pull toward the received state
static constexpr double VEH1_JUMP_M      = 1000.0;  // position error beyond which the aircraft jumps
static constexpr float  VEH1_MIN_DT_S    = 0.01f;

// "VEH1" history per local aircraft: the previous packet's local position
// and angles and when it came. Zero at start, so the first packet measures
// its changes against zero.
static float  veh1_last_time[VEH_SLOTS];
static double veh1_last_x[VEH_SLOTS], veh1_last_y[VEH_SLOTS], veh1_last_z[VEH_SLOTS];
static float  veh1_last_psi[VEH_SLOTS], veh1_last_the[VEH_SLOTS], veh1_last_phi[VEH_SLOTS];

static bool net_heard_for_tests = false;

static bool net_is_mp_index(int index) { return index >= NET_SLOT_MP_FIRST && index <= NET_SLOT_MP_LAST; }

int p_them_to_p_us(int index, uint32_t sender, int p) {
  int r = -1;
  if (net_is_mp_index(index)) {
    for (int i = 1; i < VEH_SLOTS && r < 0; i++)
      if ((uint32_t)flt[i].ip_from_int == sender) r = i;
    for (int i = 1; i < VEH_SLOTS && r < 0; i++)
      if (flt[i].ip_from_int == 0) {
        flt[i].ip_from_int = (int32_t)sender;
        r                  = i;
      }
  } else if (p >= 0 && p < VEH_SLOTS) {
    r = p;  // a p outside 0..9 names no slot (a snapshot's byte 1 may be 255)
  }
  if (r < 0) return -1;

  // The slots below r fly, as traffic until a peer names their aircraft.
  for (int i = std::max(stg.num_acf, 1); i <= r; i++) {
    get_random_plane(i);
    init_flt_p_other_ai(i);
  }
  stg.num_acf = std::clamp(std::max(stg.num_acf, r + 1), 0, VEH_SLOTS);

  if (net_is_mp_index(index) || (index >= NET_SLOT_MONITOR_FIRST && index <= NET_SLOT_MONITOR_LAST) ||
      index == NET_SLOT_INSTRUCTOR)
    flt[r].update_type = 2;
  else if (index == NET_SLOT_INSTRUCTED)
    flt[r].update_type = r == 0 ? 0 : 1;
  return r;
}

int has_multiplayer() {
  if (net_heard_for_tests) return 1;
  for (int k = NET_SLOT_MP_FIRST; k <= NET_SLOT_MP_LAST; k++) {
    if (!net.use_ip[k] || !net.got_ip[k]) continue;
    // Aircraft slots go by address: the aircraft this slot's peer owns.
    int32_t a;
    ip_str_to_int(&a, net.their_ip_str[k]);
    for (int i = 1; i < VEH_SLOTS; i++)
      if (flt[i].ip_from_int == a && flt[i].last_time_rcvd + MP_HEARD_S > mnw.real_time) return 1;
  }
  return 0;
}

void NET_test_peer_heard(bool on) { net_heard_for_tests = on; }

// ---------------------------------------------------------------------------
// "VEHN"
// ---------------------------------------------------------------------------
void handle_VEHN(int index, uint32_t sender) {
  const vehN_struct& v = net_vehN;
  if (v.p < 0 || v.p >= VEH_SLOTS) {
    xer << "Out of range p_them! (" << v.p << ")\n";
    xer.flush();
    return;
  }
  const int r = p_them_to_p_us(index, sender, v.p);
  if (r < 0 || r >= VEH_SLOTS) {
    xer << "Out of range p_us!\n";
    xer.flush();
    return;
  }
  // The path as far as its field holds it, with '/' between folders.
  char path[VEHN_PATH_CHARS + 1];
  memcpy(path, v.path, VEHN_PATH_CHARS);
  path[VEHN_PATH_CHARS] = 0;
  const int len         = (int)strlen(path);
  for (int i = 0; i < len; i++)
    if (path[i] == ':' || path[i] == '\\') path[i] = '/';
  // The name after the last separator at 1 .. len - 2; without one, all.
  const char* name = path;
  for (int i = len - 2; i >= 1; i--)
    if (path[i] == '/') {
      name = path + i + 1;
      break;
    }
  veh_struct& d = veh[r];
  if (strncmp(name, d.name, sizeof d.name) == 0) return;  // repeats cost nothing

  // The name is kept even when the load is refused, so that the repeats of
  // a name this computer lacks do not retry it.
  TEXT_copy(d.name, name);
  TEXT_copy(d.path, app_path + path);
  if (!load_plane(r, 1)) return;
  if (r == 0) {
    init_flt_0(608, 601);
    MACIBM_startwind(0, "from new plane found in net");
  }
}

// ---------------------------------------------------------------------------
// "VEH1", "VEHA"
// ---------------------------------------------------------------------------
static bool veh1_finite(const double* d, int n) {
  for (int i = 0; i < n; i++)
    if (!std::isfinite(d[i])) return false;
  return true;
}
static bool veh1_finite(const float* f, int n) {
  for (int i = 0; i < n; i++)
    if (!std::isfinite(f[i])) return false;
  return true;
}
static bool veh1_on_planet(double lat, double lon) { return lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0; }

// An angle difference into lo..lo + span by whole steps (fmod: a 1e30 takes
// one step, not a loop).
static float veh1_wrap(float d, float half) { return fltwrap(d, -half, half); }

static void apply_veh1(const veh1_struct& v) {
  const int p = v.p;
  if (p < 0 || p >= stg.num_acf || p >= VEH_SLOTS) return;
  // The record is packed to 4 bytes: its doubles are read through a copy.
  double lle[3];
  memcpy(lle, v.lat_lon_ele, sizeof lle);
  if (!veh1_finite(lle, 3) || !veh1_finite(v.psi_the_phi, 3) || !veh1_finite(v.gear_flap_vect, 3)) return;
  if (!veh1_on_planet(lle[0], lle[1])) return;
  flt_struct& f = flt[p];

  // 1. The local position (the frame's own conversion: Earth's and Mars's
  // region centres).
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, lle[0], lle[1], lle[2]);
  const float psi = v.psi_the_phi[0], the = v.psi_the_phi[1], phi = v.psi_the_phi[2];

  // 2. Time since the previous packet, on the real clock: the sender's
  // packets come in real time, and the dead reckoning carries the aircraft
  // on in real time too (the simulated clock lags it on a slow machine).
  const float dt = std::max(mnw.real_time - veh1_last_time[p], VEH1_MIN_DT_S);
  veh1_last_time[p]   = mnw.real_time;

  // 3. Packet-to-packet changes.
  const double dx = x - veh1_last_x[p], dy = y - veh1_last_y[p], dz = z - veh1_last_z[p];
  const float  dpsi = veh1_wrap(psi - veh1_last_psi[p], 180.0f);
  const float  dthe = veh1_wrap(the - veh1_last_the[p], 90.0f);
  const float  dphi = veh1_wrap(phi - veh1_last_phi[p], 180.0f);
  veh1_last_x[p] = x, veh1_last_y[p] = y, veh1_last_z[p] = z;
  veh1_last_psi[p] = psi, veh1_last_the[p] = the, veh1_last_phi[p] = phi;

  // 4. Errors against the dead-reckoned state.
  const double ex = x - f.dob_x, ey = y - f.dob_y, ez = z - f.dob_z;
  float        epsi = veh1_wrap(psi - f.psi, 180.0f);
  float        ethe = std::clamp(the - f.the, -90.0f, 90.0f);
  float        ephi = veh1_wrap(phi - f.phi, 180.0f);
  if (!std::isfinite(epsi)) epsi = 0.0f;  // a dead-reckoned angle gone bad steers nowhere
  if (!std::isfinite(ethe)) ethe = 0.0f;
  if (!std::isfinite(ephi)) ephi = 0.0f;

  // 5. Rates: mostly the packets' own, with a pull toward the received state.
  const float sp = f.sin_phi, cp = f.cos_phi;
  f.vx = (float)(VEH1_RATE_BLEND * dx / dt + VEH1_ERROR_GAIN * ex);
  f.vy = (float)(VEH1_RATE_BLEND * dy / dt + VEH1_ERROR_GAIN * ey);
  f.vz = (float)(VEH1_RATE_BLEND * dz / dt + VEH1_ERROR_GAIN * ez);
  f.P  = VEH1_RATE_BLEND * dphi / dt + VEH1_ERROR_GAIN * ephi;
  f.Q  = VEH1_RATE_BLEND * (dthe / dt * cp + dpsi / dt * sp) + VEH1_ERROR_GAIN * (ethe * cp + epsi * sp);
  f.R  = VEH1_RATE_BLEND * (dpsi / dt * cp - dthe / dt * sp) + VEH1_ERROR_GAIN * (epsi * cp - ethe * sp);
  f.Prad = f.P * con.degtorad;
  f.Qrad = f.Q * con.degtorad;
  f.Rrad = f.R * con.degtorad;

  // 6. Too far to steer: jump there at rest.
  if (std::sqrt(ex * ex + ey * ey + ez * ez) > VEH1_JUMP_M) {
    f.dob_x = x, f.dob_y = y, f.dob_z = z;
    f.psi = psi, f.the = the, f.phi = phi;
    f.vx = f.vy = f.vz = 0.0f;
    f.P = f.Q = f.R = f.Prad = f.Qrad = f.Rrad = 0.0f;
    const float h  = 0.5f * con.degtorad;
    const float sy = sinf(psi * h), cy = cosf(psi * h);
    const float st = sinf(the * h), ct = cosf(the * h);
    const float sr = sinf(phi * h), cr = cosf(phi * h);
    f.q[0] = cy * cr * ct + sy * sr * st;
    f.q[1] = cy * sr * ct - sy * cr * st;
    f.q[2] = cy * cr * st + sy * sr * ct;
    f.q[3] = sy * cr * ct - cy * sr * st;
  }

  // 7. Always: a network aircraft, with the received gear, flaps and vector.
  f.update_type = 2;
  std::vector<veh_gear_struct>& g = veh[p].gear;
  for (size_t i = 0; i < 5 && i < g.size(); i++) g[i].dep_rat = v.gear_flap_vect[0];
  f.fla1_rat = f.fla2_rat = v.gear_flap_vect[1];
  f.vect_rat              = v.gear_flap_vect[2];
}

void handle_VEH1() { apply_veh1(net_veh1); }

void handle_VEHA() {
  const vehA_struct& a = net_vehA;
  // At most the aircraft flown: a count of 2^31 must not spin the loop.
  const int n = std::min<int64_t>(std::min<int64_t>(a.num_p, stg.num_acf), VEHA_AIRCRAFT);
  for (int i = 0; i < n; i++) {
    veh1_struct& v = net_veh1;
    v.p            = i;
    memcpy(v.lat_lon_ele, a.lat_lon_ele[i], sizeof v.lat_lon_ele);
    memcpy(v.psi_the_phi, a.psi_the_phi[i], sizeof v.psi_the_phi);
    memcpy(v.gear_flap_vect, a.gear_flap_vect[i], sizeof v.gear_flap_vect);
    apply_veh1(v);
  }
  if (a.lat_view != 0.0 && a.lon_view != 0.0) {
    const double cam[3] = {a.lat_view, a.lon_view, a.ele_view};
    const float  ang[3] = {a.psi_view, a.the_view, a.phi_view};
    if (!veh1_finite(cam, 3) || !veh1_finite(ang, 3) || !veh1_on_planet(a.lat_view, a.lon_view)) return;
    net.getting_camera = 1;
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, a.lat_view, a.lon_view, a.ele_view);
    ren.view_xyz[0] = (float)x;
    ren.view_xyz[1] = (float)y;
    ren.view_xyz[2] = (float)z;
    ren.final_the   = a.the_view;
    ren.final_psi   = a.psi_view;
    ren.final_phi   = a.phi_view;
  }
}

// ---------------------------------------------------------------------------
// "SNAP"
// ---------------------------------------------------------------------------
void handle_SNAP(int index, uint32_t sender) {
  snap_struct& s = net_snap;
  const int    r = p_them_to_p_us(index, sender, s.byt_dat[SNAP_BYT_SLOT]);
  if (r < 0) return;
  s.byt_dat[SNAP_BYT_SLOT] = (uint8_t)r;
  flt[r].last_time_rcvd    = mnw.real_time;
  const float lat = (float)s.lat_lon_ele[0], lon = (float)s.lat_lon_ele[1], ele = (float)s.lat_lon_ele[2];
  if (lat >= -90.0f && lat <= 90.0f && lon >= -180.0f && lon <= 180.0f && ele >= 0.0f && ele <= 9999999.0f)
    snap_recall(s, s, 0.5f);
}

void NET_test_reset_acf() {
  std::fill(std::begin(veh1_last_time), std::end(veh1_last_time), 0.0f);
  std::fill(std::begin(veh1_last_x), std::end(veh1_last_x), 0.0);
  std::fill(std::begin(veh1_last_y), std::end(veh1_last_y), 0.0);
  std::fill(std::begin(veh1_last_z), std::end(veh1_last_z), 0.0);
  std::fill(std::begin(veh1_last_psi), std::end(veh1_last_psi), 0.0f);
  std::fill(std::begin(veh1_last_the), std::end(veh1_last_the), 0.0f);
  std::fill(std::begin(veh1_last_phi), std::end(veh1_last_phi), 0.0f);
  net_heard_for_tests = false;
}
