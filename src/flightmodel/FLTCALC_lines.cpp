// FLTCALC_lines.cpp -- forces that pull on the user's aircraft from outside:
// the tow rope behind a tow plane and the winch cable of a glider launch,
// a load slung under the aircraft on its own line, an arresting wire, a
// carrier catapult, and the bumps felt in the tow plane's wake.
// Runs: main thread, inside each sub-step of set_vel_flight (steps 9, 14
// and 19).
// Reads: env's line ends and ships, flt[1] (the tow plane), veh[0], stg's
// launch flags, wind, mnw.totl_time.  Writes: flt[0]'s totals, moments and
// angular accelerations, env's line angles and slung-load velocity, stg's
// winch length and launch flags, fms's line and catapult state.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/log_repeat.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/wind.h"
#include "platform/sys_platform.h"

namespace {

constexpr float TOW_ROPE_MTRS      = 55.0f;  // rest length of the tow rope
constexpr float WINCH_RATE_KTS     = 55.0f;  // winch reel-in speed in still air
constexpr float SLING_MAX_G        = 5.0f;   // the sling carries at most 5 g of the load
constexpr float WAKE_WINDOW_DEG    = 4.0f;   // the glider sits in the tow plane's wake within this
// Catapult track in the carrier's axes (x right, y up, z aft), metres: from
// 60 m forward of the carrier's reference point to 152 m, on the deck 21 m
// above it. The stroke is sqrt(3.4^2 + 92^2) = sqrt(8475.56) m long.
constexpr float CAT_START[3]       = {-12.5f, 21.0f, -60.0f};
constexpr float CAT_END[3]         = {-9.1f, 21.0f, -152.0f};
constexpr float CAT_TRACK_SQ_MTRS2 = 8475.55957f;

float line_clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// rand() / 32767: 0 to 1.
float line_rand01() { return SYS_rand() / 32767.0f; }

}  // namespace

void line_getlenang(float x1, float x2, float y1, float y2, float z1, float z2, float* dx, float* dy, float* dz,
                    float* len, float* ang) {
  const flt_struct& f = flt[0];
  *dx                 = x2 - x1;
  *dy                 = y2 - y1;
  *dz                 = z2 - z1;
  *len                = std::sqrt(*dx * *dx + *dy * *dy + *dz * *dz);
  float ax, ay, az;
  wrl_to_any(*dx, *dy, *dz, &ax, &ay, &az, f.sin_psi, f.cos_psi, f.sin_the, f.cos_the, f.sin_phi, f.cos_phi);
  *ang = std::atan2(ay, -az) * con.radtodeg;
}

void line_getforces(float ten, float len, float x, float y, float z, float dx, float dy, float dz, float* fxt,
                    float* fyt, float* fzt) {
  flt_struct& f = flt[0];
  // A line of no length pulls along whatever its ends give, never harder
  // than its tension.
  const float k = ten / std::max(len, 1.0f);
  wrl_to_any(k * dx, k * dy, k * dz, fxt, fyt, fzt, f.sin_psi, f.cos_psi, f.sin_the, f.cos_the, f.sin_phi,
             f.cos_phi);
  f.fside_prop_acf += *fxt;
  f.fnrml_prop_acf += *fyt;
  f.faxil_prop_acf += *fzt;
  add_moment_at(*fxt, *fyt, *fzt, x, y, z);
}

// The tow rope or winch cable pulls at its hook like a stiff spring with
// damping: a newton per kilogram of aircraft for each metre beyond its rest
// length, less one for each m/s the aircraft closes on its other end.
static void tow_and_winch() {
  flt_struct&       f  = flt[0];
  const veh_struct& v  = veh[0];
  const float       dt = mnw.prd_FM;
  float             d[3], len, ang;
  line_getlenang(env.tow_line[0][0], env.tow_line[1][0], env.tow_line[0][1], env.tow_line[1][1], env.tow_line[0][2],
                 env.tow_line[1][2], &d[0], &d[1], &d[2], &len, &ang);

  // The winch reels in at 55 knots over the ground less the headwind,
  // taking 5 s to come up to speed; steep above the nose it eases off, and
  // steeper still the pilot releases.
  float rate = 0.0f;
  if (!stg.win_inprog) {
    fms.ramp_up = 0.0f;
  } else {
    rate = WINCH_RATE_KTS * con.ktstomsc -
           wind.final_spd_msc * std::cos((wind.final_dir_true - f.psi) * con.degtorad);
    fms.ramp_up = line_clampf(fms.ramp_up + 0.2f * dt, 0.0f, 1.0f);
    rate *= fms.ramp_up;
    if (std::fabs(ang) > 45.0f) rate *= 0.5f;
    if (std::fabs(ang) > 60.0f) stg.win_inprog = 0;
    stg.win_len -= rate * dt;
  }

  // Rest length and speed of the far end: the tow plane's rope, or the
  // winch's cable (the winch wins when both are set).
  const bool towing   = stg.tow_waiting || stg.tow_inprog;
  const bool winching = stg.win_waiting || stg.win_inprog;
  float      rest = 0.0f, rest_v = 0.0f;
  if (towing) rest = TOW_ROPE_MTRS, rest_v = flt[1].V_msc;
  if (winching) rest = stg.win_len, rest_v = rate;

  // A slack line still pulls with 1 N: it never pushes.
  const float ten = std::max(f.m_total * ((len - rest) - (f.V_msc - rest_v)), 1.0f);
  float       fxt = 0.0f, fyt = 0.0f, fzt = 0.0f;
  if (winching) {
    line_getforces(ten, len, 0.0f, v.win_hook_Y, v.win_hook_Z, d[0], d[1], d[2], &fxt, &fyt, &fzt);
    // The weak link breaks at twice the maximum weight.
    if (std::sqrt(fxt * fxt + fyt * fyt + fzt * fzt) > 2.0f * v.m_max * con.g) stg.win_inprog = 0;
  } else if (towing) {
    line_getforces(ten, len, 0.0f, v.tow_hook_Y, v.tow_hook_Z, d[0], d[1], d[2], &fxt, &fyt, &fzt);
  }
  // The line's angles in the aircraft's axes; with no axial component they
  // have no finite value and the previous ones stay.
  if (fzt != 0.0f) {
    env.tow_line_alph = std::atan(fyt / fzt) * con.radtodeg;
    env.tow_line_beta = std::atan(fxt / fzt) * con.radtodeg;
  }
}

// The slung load hangs on a line that carries up to 5 g of it; the load
// itself falls, drags through the air and rests and slides on the ground.
static void slung_load() {
  flt_struct&       f  = flt[0];
  const veh_struct& v  = veh[0];
  const float       dt = mnw.prd_FM;
  float             d[3], len, ang;
  line_getlenang(env.jet_line[0][0], env.jet_line[1][0], env.jet_line[0][1], env.jet_line[1][1], env.jet_line[0][2],
                 env.jet_line[1][2], &d[0], &d[1], &d[2], &len, &ang);

  // Stretch and its rate; slack, at the first sub-step, or with no time
  // step the rate is 0.
  const float s = len - f.jett_len;
  float       vs = 0.0f;
  if (fms.prev_len != 0.0f && s >= 0.0f && dt > 0.0f) vs = (len - fms.prev_len) / dt;
  fms.prev_len = len;

  const float mg  = f.m_jettison * con.g;
  const float ten = line_clampf((s + vs) * mg * SLING_MAX_G, 1.0f, std::max(SLING_MAX_G * mg, 1.0f));
  float       fxt, fyt, fzt;
  line_getforces(ten, len, v.jett_xyz[0], v.jett_xyz[1], v.jett_xyz[2], d[0], d[1], d[2], &fxt, &fyt, &fzt);

  // Size: a 2000-pound load is about 1.22 m across; frontal area its square.
  f.jett_size   = std::sqrt(1.5f * f.m_jettison / (2000.0f * con.lbstokgs));
  const float A = f.jett_size * f.jett_size;

  // The line pulls the load toward the aircraft; drag with coefficient 1.
  const float lw = std::max(len, 1.0f);
  float       a[3];
  for (int k = 0; k < 3; k++) {
    const float vk = env.jet_vel[k];
    a[k] = (-ten * d[k] / lw - A * 1.0f * vk * std::fabs(vk) * con.lcl_r_met * 0.5f) / f.m_jettison;
  }
  // On the ground: held at half its size above the terrain, the ground
  // carries its weight, and friction of coefficient 1 (fading below 1 m/s)
  // slows it.
  const float rest_y = f.terrain_y_cg + 0.5f * f.jett_size;
  if (env.jet_line[1][1] < rest_y) {
    env.jet_line[1][1] = rest_y;
    env.jet_vel[1]     = 0.0f;
    a[1]               = con.lcl_g;
    for (int k : {0, 2}) {
      const float vk = env.jet_vel[k];
      a[k] -= con.lcl_g * std::min(std::fabs(vk), 1.0f) * (vk > 0.0f ? 1.0f : vk < 0.0f ? -1.0f : 0.0f);
    }
  }
  env.jet_vel[0] += a[0] * dt;
  env.jet_vel[1] += (a[1] - con.lcl_g) * dt;
  env.jet_vel[2] += a[2] * dt;
}

void tow_winch_and_sling() {
  if (stg.tow_waiting || stg.tow_inprog || stg.win_waiting || stg.win_inprog) tow_and_winch();
  if (veh[0].jett_is_slung && flt[0].m_jettison > 0.01f)
    slung_load();
  else
    fms.prev_len = 0.0f;
}

// The catapult's shuttle runs the track in T = twice its length over the
// launch speed of 1.5 Vso (constant acceleration from rest), pulling the
// nose gear toward where it should be on the track like a stiff spring with
// damping; it holds the aircraft down on the deck, never up.
static void catapult() {
  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];
  const float       dt = mnw.prd_FM;
  const float bs = std::sin(env.boat_psi[0] * con.degtorad), bc = std::cos(env.boat_psi[0] * con.degtorad);
  const float ts = std::sin(env.boat_the[0] * con.degtorad), tc = std::cos(env.boat_the[0] * con.degtorad);
  const float ps = std::sin(env.boat_phi[0] * con.degtorad), pc = std::cos(env.boat_phi[0] * con.degtorad);
  float P0[3], P1[3];
  any_to_wrl(CAT_START[0], CAT_START[1], CAT_START[2], &P0[0], &P0[1], &P0[2], bs, bc, ts, tc, ps, pc);
  any_to_wrl(CAT_END[0], CAT_END[1], CAT_END[2], &P1[0], &P1[1], &P1[2], bs, bc, ts, tc, ps, pc);
  const float boat[3] = {env.boat_x[0], env.boat_y[0], env.boat_z[0]};
  for (int k = 0; k < 3; k++) P0[k] += boat[k], P1[k] += boat[k];

  // The nose gear's tyre bottom, the hook point.
  float gx = 0.0f, gy = 0.0f, gz = 0.0f;
  if (!v.gear.empty()) gx = v.gear[0].x_nodef, gy = v.gear[0].y_nodef - v.gear[0].tire_radius, gz = v.gear[0].z_nodef;
  float H[3];
  any_to_wrl(gx, gy, gz, &H[0], &H[1], &H[2], f.sin_psi, f.cos_psi, f.sin_the, f.cos_the, f.sin_phi, f.cos_phi);
  H[0] += (float)f.dob_x, H[1] += (float)f.dob_y, H[2] += (float)f.dob_z;

  if (stg.cat_waiting) stg.cat_start_time = mnw.totl_time;

  // A design without a stall speed would never reach the end of the track:
  // the launch ends at once.
  if (!(v.Vso_kts > 0.0f)) {
    if (LOG_repeat_first(xer, __FILE__, __LINE__, 0, "catapult: no stall speed"))
      xer << "catapult: Vso_kts " << v.Vso_kts << " gives no launch speed; the launch ends\n";
    stg.cat_waiting = stg.cat_inprog = 0;
    return;
  }
  const float T  = 2.0f * std::sqrt(CAT_TRACK_SQ_MTRS2) / (1.5f * v.Vso_kts * con.ktstomsc);
  const float fr = T != 0.0f ? (mnw.totl_time - stg.cat_start_time) / T : 0.5f;
  if (fr > 1.0f) {
    stg.cat_inprog = 0;
    return;
  }

  float o[3];
  for (int k = 0; k < 3; k++)
    o[k] = line_clampf(P0[k] + (P1[k] - P0[k]) * fr, std::min(P0[k], P1[k]), std::max(P0[k], P1[k])) - H[k];
  wrl_to_any(o[0], o[1], o[2], &o[0], &o[1], &o[2], f.sin_psi, f.cos_psi, f.sin_the, f.cos_the, f.sin_phi,
             f.cos_phi);

  // Rates of the offsets; after a pause of more than a second (or with no
  // time step) they start again at 0.
  const float old[3] = {fms.dx_acf_old, fms.dy_acf_old, fms.dz_acf_old};
  float       r[3]   = {0.0f, 0.0f, 0.0f};
  if (dt > 0.0f && mnw.totl_time - fms.t_acf_old <= 1.0f)
    for (int k = 0; k < 3; k++) r[k] = (o[k] - old[k]) / dt;
  fms.dx_acf_old = o[0], fms.dy_acf_old = o[1], fms.dz_acf_old = o[2];
  fms.t_acf_old  = mnw.totl_time;

  const float side  = (o[0] + 0.1f * r[0]) * f.m_total;
  const float nrml  = std::min(5.0f * (o[1] + 0.1f * r[1]) * f.m_total, 0.0f);
  const float axial = (o[2] + 0.1f * r[2]) * f.m_total;
  f.fside_gear_acf += side;
  f.fnrml_gear_acf += nrml;
  f.faxil_gear_acf += axial;
  add_moment_at(side, nrml, axial, gx, v.gear.empty() ? 0.0f : v.gear[0].y_nodef, gz);
}

void wire_and_catapult() {
  flt_struct& f = flt[0];
  // The arresting wire replaces the aerodynamic axial total by the
  // deceleration it imposes, with the pitch and yaw its pull below and
  // beside the centre of gravity gives.
  if (stg.wired) {
    f.faxil_aero_acf = f.m_total * stg.trap_accel;
    f.M -= 3.0f * f.m_total * stg.trap_accel * f.sin_alph;
    f.N -= 3.0f * f.m_total * stg.trap_accel * f.sin_beta;
  }
  if (stg.cat_waiting || stg.cat_inprog) catapult();
}

void tow_wake_bumps() {
  flt_struct& f = flt[0];
  if (!stg.tow_inprog || f.onground_all) return;
  if (!(std::fabs(env.tow_line_alph - f.the + flt[1].the) < WAKE_WINDOW_DEG &&
        std::fabs(-env.tow_line_beta - f.psi + flt[1].psi) < WAKE_WINDOW_DEG))
    return;
  float* phase[3] = {&fms.btime1, &fms.btime2, &fms.btime3};
  float* accel[3] = {&f.Pdot, &f.Qdot, &f.Rdot};
  for (int i = 0; i < 3; i++) {
    *phase[i] += (1.0f + 3.0f * line_rand01()) * mnw.prd_FM;
    *phase[i] = std::fmod(*phase[i], con.pim2);
    if (*phase[i] < 0.0f) *phase[i] += con.pim2;
    *accel[i] += std::sin(10.0f * *phase[i]) * (50.0f + 50.0f * line_rand01());
  }
}
