// WPN.cpp -- weapons in the flight model: the trigger turned into releases
// and shots, the aerodynamic forces and guidance of bombs and missiles
// (carried or flying), the bullet and rocket pool, the rigid-body flight of
// released weapons and the marks they leave where they hit.
// Runs: main thread. force_weapons inside each flight-model sub-step (step
// 15 of set_vel_flight); integ_weapons once per frame after the sub-steps;
// plot_explosions in the 3-D scene pass.
// Reads: veh[p].wpn / watt, flt[p] (attitude, position, velocity), stg
// (arming switches, fire mode and rate, target, number of aircraft), mnw
// (prd_FM, totl_time, cyc_out, puff1), con, env (region bounds, planet),
// wind, the terrain height under a weapon, the trigger.
// Writes: veh[0].wpn run-time fields (release state, forces, guidance,
// impact), veh[p].wpn shot times and rounds, vec_bro, flt[0]'s aerodynamic
// totals and moments (carried weapons), puffs, cyc (flight-model dump),
// OpenGL state (marks).

#include "flightmodel/WPN.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/terrain_query.h"
#include "devices/Hl_JOY.h"
#include "flightmodel/2_math_frame.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTCALC_local.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"
#include "flightmodel/quaternion.h"
#include "flightmodel/wind.h"
#include "models/pln_plot.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/hl_least_render.h"
#include "render/puffs.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace wpn_step {

constexpr float BORDER_MTR       = 2500.0f;  // the scenery edge weapons may not cross
constexpr int   TERRAIN_SLOT_WPN = 40;       // + attachment: the terrain finder of each weapon
constexpr float MIN_BULLET_MSC   = 100.0f;   // a bullet slower than this is spent
constexpr int   SLOT_DAMAGE      = 326;      // "world:overlays:win_damage.png", the mark
constexpr int   COLOR_MARK       = 44;
constexpr int   COLOR_SMOKE      = 18;
constexpr int   COLOR_EXHAUST    = 17;

float s_next_fire_time = 0.0f;  // when the next ripple release is due (mnw.totl_time clock)
int   s_ground_queries = 0;     // tests only: terrain queries made for weapons

int slots(int p) { return std::min((int)veh[p].wpn.size(), VEH_WATT); }

bool carried(const wpn_struct& w) { return w.type != 0 && !(w.free_flyer != 0 && w.action_mode != 0); }
bool flying(const wpn_struct& w) { return w.type != 0 && w.free_flyer != 0 && w.action_mode == 1; }
bool is_bomb_kind(int t) { return t == 14 || t == 15 || t == 19 || t == 20 || t == 21 || t == 22; }
bool is_guided(int t) { return t == 8 || t == 9 || t == 10 || t == 15 || t == 19 || t == 20; }

// A shot divides by the rate and flies by the mass: without both, no shot.
bool can_shoot(const wpn_struct& w) {
  return std::isfinite(w.bul_rounds_per_sec) && w.bul_rounds_per_sec > 0.0f && w.total_weapon_mass_max > 0.0f;
}


bool in_play_box(float x, float z) {
  return flt_box(x, z, env.reg_x1_mtr + BORDER_MTR, env.reg_z1_mtr + BORDER_MTR, env.reg_x2_mtr - BORDER_MTR,
                 env.reg_z2_mtr - BORDER_MTR) != 0;
}

// [SECTION] Release

void release_weapons(int single, int held) {
  veh_struct& v    = veh[0];
  const int   n    = slots(0);
  bool        mis  = false, b14 = false, b21 = false, mode = false;
  int         pair = 0;
  for (int w = 0; w < n; w++) {
    wpn_struct& wp = v.wpn[(size_t)w];
    if (!carried(wp)) continue;
    const int t = wp.type;
    if (stg.gun_armed) {
      if ((t == 1 || t == 2) && held) wp.action_mode = 1;
      if (t == 3 && held && wp.bul_rounds > 0.0f) wp.action_mode = 1;
    }
    if (stg.roc_armed && t == 4 && held && wp.bul_rounds > 0.0f) wp.action_mode = 1;
    if (stg.mis_armed && (t == 8 || t == 9 || t == 10) && single && !mis) {
      wp.action_mode = 1;
      mis            = true;
    }
    if (!stg.bom_armed) continue;
    if (t == 14 && single && !b14) {
      wp.action_mode = 1;
      b14            = true;
    }
    if (t == 21 && single && !b21) {
      wp.action_mode = 1;
      b21            = true;
    }
    if (!is_bomb_kind(t)) continue;
    switch (stg.fire_mode) {
      case 2:  // ripple: one at once, then one each time the delay has passed
        if (held && !mode) {
          if (single) {
            wp.action_mode   = 1;
            mode             = true;
            s_next_fire_time = mnw.totl_time + ripple_delay();
          }
          if (held && !mode && mnw.totl_time > s_next_fire_time) {
            wp.action_mode   = 1;
            mode             = true;
            s_next_fire_time = mnw.totl_time + ripple_delay();
          }
        }
        break;
      case 0:  // single
        if (single && !mode) {
          wp.action_mode = 1;
          mode           = true;
        }
        break;
      case 3:  // salvo
        if (single) {
          wp.action_mode = 1;
          mode           = true;
        }
        break;
      case 1:  // pair: the first one and the one hanging at its mirror point
        if (single && !mode) {
          wp.action_mode = 1;
          mode           = true;
          pair           = w + 1;
        }
        if (single && mode && pair > 0 && pair < n) {
          wpn_struct&            pw = v.wpn[(size_t)pair];
          const veh_watt_struct& a  = v.watt[w];
          const veh_watt_struct& b  = v.watt[pair];
          if (pw.type != 0 && carried(pw) && pw.type == t && std::fabs(a.watt_x + b.watt_x) < 0.01f &&
              std::fabs(a.watt_y - b.watt_y) < 0.01f && std::fabs(a.watt_z - b.watt_z) < 0.01f)
            pw.action_mode = 1;
        }
        break;
      default: break;
    }
  }
}

// [SECTION] Aerodynamics and guidance

void guide(wpn_struct& wp) {
  const int pt = stg.p_targ;
  // The target slot comes from keys and plug-ins: outside the slots, no step.
  if (pt < 0 || pt >= VEH_SLOTS) return;
  const flt_struct& t  = flt[pt];
  const float       tp = wp.time_point;
  const float       dx = (float)(t.dob_x + t.vx * tp) - wp.x;
  const float       dy = (float)(t.dob_y + t.vy * tp) - wp.y;
  const float       dz = (float)(t.dob_z + t.vz * tp) - wp.z;
  wp.dist_point        = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float V        = wp.V_msc > 1.0f ? wp.V_msc : 1.0f;
  wp.time_point        = fltlim(wp.dist_point / V, 0.0f, 10.0f);
  const float hdg      = std::atan2(dx, -dz) * con.radtodeg;
  const float pit      = std::atan2(dy, std::sqrt(dx * dx + dz * dz)) * con.radtodeg;
  // A target whose bearing is not a number (a position that is not one) is
  // not steered toward.
  const float d_psi    = hdg - wp.psi_wrl, d_the = pit - wp.the_wrl;
  wp.del_psi           = std::isfinite(d_psi) ? wrap180(d_psi) : 0.0f;
  wp.del_the           = std::isfinite(d_the) ? wrap180(d_the) : 0.0f;
  wp.rudd_rat          = 0.0f;
  wp.elev_rat          = 0.0f;
  const float ex = (float)t.dob_x - wp.x, ey = (float)t.dob_y - wp.y, ez = (float)t.dob_z - wp.z;
  wp.dist_targ = std::sqrt(ex * ex + ey * ey + ez * ez);
}

// Moment of a weapon-axis force (side, normal, axial) at arm (x, y, z).
void wpn_moment(wpn_struct& wp, float fs, float fn, float fa, float x, float y, float z) {
  wp.L += fs * y - fn * x;
  wp.M += fa * y - fn * z;
  wp.N += fa * x - fs * z;
}

// The forces of one free-flying weapon of the user's aircraft. False when it
// hit the ground or reached the border: the weapon step ends there.
bool weapon_aero(int w) {
  const veh_struct& v  = veh[0];
  wpn_struct&       wp = veh[0].wpn[(size_t)w];
  const bool        in_flight = flying(wp);
  const bool        on_rails  = carried(wp);

  // 1. Guidance.
  if (in_flight && is_guided(wp.type)) guide(wp);

  // 2. Impact: the border first, then the ground.
  float h_ground = 0.0f;
  if (in_flight) {
    if (!in_play_box(wp.x, wp.z)) {
      wp.action_mode = 2;
      return false;
    }
    h_ground = return_terrain_y(wp.x, wp.z, TERRAIN_SLOT_WPN + w);
    s_ground_queries++;
    if (wp.y < h_ground) {
      wp.action_mode = 2;
      wp.y           = h_ground;
      wp.impact_time = mnw.totl_time;
      return false;
    }
  }

  // 3. Attitude and the air.
  const float dr = con.degtorad;
  wp.sin_the = std::sin(wp.the_wrl * dr), wp.cos_the = std::cos(wp.the_wrl * dr);
  wp.sin_psi = std::sin(wp.psi_wrl * dr), wp.cos_psi = std::cos(wp.psi_wrl * dr);
  wp.sin_phi = std::sin(wp.phi_wrl * dr), wp.cos_phi = std::cos(wp.phi_wrl * dr);
  wp.L = wp.M = wp.N = 0.0f;
  float       Fd = 0.0f, Fs = 0.0f, Fl = 0.0f;
  const float vax = wp.vx - wind.final_X_msc, vay = wp.vy - wind.final_Y_msc, vaz = wp.vz - wind.final_Z_msc;
  float       xb, yb, zb;
  wrl_to_any(-vax, -vay, -vaz, &xb, &yb, &zb, wp.sin_psi, wp.cos_psi, wp.sin_the, wp.cos_the, wp.sin_phi, wp.cos_phi);
  const float alph = std::atan2(yb, zb), beta = std::atan2(xb, zb);
  const float angl = std::atan2(std::sqrt(xb * xb + yb * yb), std::fabs(zb));
  wp.V_msc         = std::sqrt(wp.vx * wp.vx + wp.vy * wp.vy + wp.vz * wp.vz);
  wp.AV_msc        = std::sqrt(vax * vax + vay * vay + vaz * vaz);
  const float sa = std::sin(alph), ca = std::cos(alph), sb = std::sin(beta), cb = std::cos(beta);

  // 4. Density at the weapon.
  double lat, lon, ele;
  xdob_latlonel_with_xyz(&lat, &lon, &ele, wp.x, wp.y, wp.z);
  const float rho_w = find_standard_rho(env.planet, (float)ele) * find_current_rho_rat();

  // 5. Body.
  float lift = 0.0f, side = 0.0f, drag = 0.0f;
  get_body_coeffs(wp.s_frn, wp.s_sid, wp.s_top, wp.part.cd, wp.AV_msc, alph, &lift, beta, &side, angl, &drag);

  // 6. Drag chute, once released.
  if (!on_rails) {
    const float A = wp.AV_msc > 1.0f ? wp.AV_msc : 1.0f;
    wp.chute_vector_wrl[0] = -vax / A;
    wp.chute_vector_wrl[1] = -vay / A;
    wp.chute_vector_wrl[2] = -vaz / A;
    drag += wp.mis_drag_chute_S * wp.AV_msc * wp.AV_msc * con.lcl_r_met * 0.5f;
  }

  // 7. Body force in weapon axes and its moment at the aerodynamic centre.
  {
    const float fn = drag * sa + lift * ca;
    const float fa = (drag * ca - lift * sa) * cb - side * sb;
    const float fs = drag * sb + side * cb;
    Fd += drag, Fs += side, Fl += lift;
    wpn_moment(wp, fs, fn, fa, wp.part.aero_x_os, wp.part.aero_y_os, wp.part.aero_z_os);
  }

  // 8. Fins. The left fin of a set is turned down by its dihedral, the right
  // one up: the side part of a fin's lift points along +x on the left fin
  // and -x on the right one, so s is +1 for side 0 and -1 for side 1 and a
  // mirrored pair's cross terms cancel.
  for (int i = 0; i < 4; i++) {
    if (!(wp.mis_fin_semilen[i] > 0.01f && (wp.mis_fin_cr[i] > 0.01f || wp.mis_fin_ct[i] > 0.01f))) continue;
    const float cL = std::cos(wp.mis_fin_sweep[i] * dr);
    const float qf = 0.5f * rho_w * (zb * cL) * (zb * cL);
    const float Af = 0.5f * (wp.mis_fin_cr[i] + wp.mis_fin_ct[i]) * wp.mis_fin_semilen[i] * cL;
    const float zf = wp.mis_fin_z[i] + 0.5f * wp.mis_fin_semilen[i] * cL;
    const float zl = std::fabs(zb) > 1.0f ? zb : (zb < 0.0f ? -1.0f : 1.0f);
    const float aq = std::atan(zf * wp.Qrad / zl), ar = std::atan(zf * wp.Rrad / zl);
    const float sgn_a = zf < 0.0f ? -1.0f : 1.0f;
    for (int j = 0; j < 2; j++) {
      const float s  = j == 0 ? 1.0f : -1.0f;
      const float d  = wp.mis_fin_dihed[i][j] * dr;
      const float sd = std::sin(d), cd = std::cos(d);
      const float af = ((alph + aq) * cd + (beta + ar) * sd * s) * con.radtodeg;
      const float steer =
          wp.mis_fin_steer[i] * (-wp.rudd_rat * sd * s * sgn_a - wp.elev_rat * cd * sgn_a);
      const float Lf = (0.05f * af + 0.025f * steer) * Af * qf;
      const float Df = 0.001f * af * af * Af * qf;
      const float Sf = Lf * sd * s, Vf = Lf * cd;
      const float fn = Vf * ca + Df * sa;
      const float fs = Sf * cb + Df * sb;
      Fd += Df, Fs += Sf, Fl += Vf;
      wp.M -= fn * zf;
      wp.N -= fs * zf;
    }
  }

  // 9. A carried weapon drags on the aircraft.
  if (on_rails) {
    const veh_watt_struct& a = v.watt[w];
    add_wind_axis_force(Fd, Fs, Fl, a.watt_x - wp.part.part_x, a.watt_y - wp.part.part_y, a.watt_z - wp.part.part_z);
    if (mnw.cyc_out) {
      cyc << "\tcarried-weapon aero drag force=";
      fm_num(cyc, Fd, 10, 2);
      cyc << " N.\n\tcarried-weapon aero side force=";
      fm_num(cyc, Fs, 10, 2);
      cyc << " N.\n\tcarried-weapon aero lift force=";
      fm_num(cyc, Fl, 10, 2);
      cyc << " N.\n\n";
      aero_forcerep("After weapon:");
    }
    return true;
  }

  // 10. A weapon in flight keeps its own force; a burning stage pushes it on.
  if (in_flight) {
    const float T = Fd * ca - Fl * sa;
    wp.fx_axis    = T * sb + Fs * cb;
    wp.fy_axis    = Fd * sa + Fl * ca;
    wp.fz_axis    = T * cb - Fs * sb;
    for (int k = 0; k < 3; k++) {
      if (!(wp.mis_duration[k] > 0.0f)) continue;
      wp.mis_duration[k] -= mnw.prd_FM;
      wp.fz_axis -= wp.mis_thrust[k];
      puff.spawn_puff(wp.x, wp.y, wp.z, wp.vx, wp.vy, wp.vz, 0.04f * std::sqrt(std::max(0.0f, wp.total_weapon_mass_max)),
                      COLOR_EXHAUST, 2.0f);
      break;
    }
  }
  return true;
}

// [SECTION] Bullets and rockets

vec_bro_struct& free_bro() {
  for (vec_bro_struct& b : vec_bro)
    if (b.type == 0) return b;
  vec_bro.push_back(vec_bro_struct{});
  return vec_bro.back();
}

void fire_rounds() {
  const int n_acf = std::clamp(TolvPGetNumberPlanesToHandle(stg.num_acf, 0), 0, VEH_SLOTS);
  for (int p = 0; p < n_acf; p++) {
    const flt_struct& f = flt[p];
    const int         n = slots(p);
    for (int w = 0; w < n; w++) {
      wpn_struct& wp = veh[p].wpn[(size_t)w];
      if (wp.type != 3 && wp.type != 4) continue;
      if (wp.action_mode != 1 || !(mnw.totl_time > wp.next_bull_time)) continue;
      if (!(wp.bul_rounds > 0.0f) || !can_shoot(wp)) continue;
      wp.next_bull_time = mnw.totl_time + 1.0f / wp.bul_rounds_per_sec;
      wp.bul_rounds -= 1.0f;
      vec_bro_struct& b  = free_bro();
      const float     dr = con.degtorad;
      const float     sp = std::sin(wp.psi_acf * dr), cp = std::cos(wp.psi_acf * dr);
      const float     st = std::sin(wp.the_acf * dr), ct = std::cos(wp.the_acf * dr);
      any_to_wrl(sp * ct, st, -cp * ct, &b.ratx, &b.raty, &b.ratz, f.sin_psi, f.cos_psi, f.sin_the, f.cos_the,
                 f.sin_phi, f.cos_phi);
      b.type = wp.type;
      b.S    = wp.bul_area;
      b.mass = wp.total_weapon_mass_max;
      for (int k = 0; k < 3; k++) {
        b.burn_duration[k] = wp.mis_duration[k];
        b.burn_thrust[k]   = wp.mis_thrust[k];
      }
      b.vx = b.ratx * wp.bul_muzzle_speed + wp.vx;
      b.vy = b.raty * wp.bul_muzzle_speed + wp.vy;
      b.vz = b.ratz * wp.bul_muzzle_speed + wp.vz;
      b.x = wp.x, b.y = wp.y, b.z = wp.z;
      if (b.type == 3)
        puff.spawn_puff(b.x, b.y, b.z, 0.1f * b.vx, 0.1f * b.vy, 0.1f * b.vz, 4.0f * std::sqrt(b.mass), COLOR_EXHAUST,
                        2.0f);
    }
  }
}

void fly_rounds() {
  const float dt  = mnw.prd_FM;
  const float k   = 0.1f * con.lcl_sig * 0.5f;
  const float g   = con.g;
  const float x1  = env.reg_x1_mtr + BORDER_MTR, z1 = env.reg_z1_mtr + BORDER_MTR;
  const float x2  = env.reg_x2_mtr - BORDER_MTR, z2 = env.reg_z2_mtr - BORDER_MTR;
  for (vec_bro_struct& b : vec_bro) {
    if (b.type == 0) continue;
    float V = std::sqrt(b.vx * b.vx + b.vy * b.vy + b.vz * b.vz);
    if (!(V > 1.0f)) V = 1.0f;
    const float D      = V * V * b.S * k;
    float       T      = 0.0f;
    bool        burned = false;
    for (int s = 0; s < 3; s++) {
      if (!(b.burn_duration[s] > 0.0f)) continue;
      b.burn_duration[s] -= dt;
      T      = b.burn_thrust[s];
      burned = true;
      break;
    }
    const float dv = D / V, im = 1.0f / b.mass;
    b.vx += (T * b.ratx - dv * b.vx) * im * dt;
    b.vy += ((T * b.raty - dv * b.vy) * im - g) * dt;
    b.vz += (T * b.ratz - dv * b.vz) * im * dt;
    b.x += b.vx * dt;
    b.y += b.vy * dt;
    b.z += b.vz * dt;
    // A round fired upward falls back at its terminal speed and would fly
    // on below the ground for ever: below all terrain it is spent too.
    if (!flt_box(b.x, b.z, x1, z1, x2, z2) || (b.type == 3 && V < MIN_BULLET_MSC) || !(b.y > WPN_BRO_FLOOR_MTR))
      b.type = 0;
    else if (burned)
      puff.spawn_puff(b.x, b.y, b.z, b.vx, b.vy, b.vz, 0.1f * std::sqrt(b.mass), COLOR_EXHAUST, 2.0f);
  }
}

}  // namespace wpn_step

using namespace wpn_step;

// [SECTION] The weapon step

float ripple_delay() {
  switch (stg.fire_rate) {
    case 0: return 1.0f;
    case 1: return 0.5f;
    case 2: return 0.2f;
    case 3: return 0.1f;
    default: return 0.0f;
  }
}

int flt_box(float x, float z, float x1, float z1, float x2, float z2) {
  return (x >= x1 && x <= x2 && z >= z1 && z <= z2) ? 1 : 0;
}

void force_weapons() {
  // 1. The trigger.
  const int single = in_single_fire();
  const int held   = in_contin_fire();

  // 2. Guns fire only while the trigger keeps them firing.
  veh_struct& v = veh[0];
  const int   n = slots(0);
  for (int w = 0; w < n; w++) {
    wpn_struct& wp = v.wpn[(size_t)w];
    if (wp.type >= 1 && wp.type <= 4) wp.action_mode = 0;
  }

  // 3. Releases.
  if (single || held) release_weapons(single, held);

  // 4. Forces of the free-flying weapons; an impact ends the step.
  for (int w = 0; w < n; w++) {
    const wpn_struct& wp = v.wpn[(size_t)w];
    if (wp.type == 0 || wp.free_flyer == 0) continue;
    if (!carried(wp) && !flying(wp)) continue;
    if (!weapon_aero(w)) return;
  }

  // 5. Shots, 6. bullets and rockets in flight.
  fire_rounds();
  fly_rounds();
}

// [SECTION] Weapon flight

void integ_weapons(int p) {
  if (p < 0 || p >= VEH_SLOTS) return;
  const float dt = mnw.prd_FM;
  const int   n  = slots(p);
  for (int w = 0; w < n; w++) {
    const wpn_struct& wp = veh[p].wpn[(size_t)w];
    if (carried(wp)) attach_weapon(p, w);
  }
  for (int w = 0; w < n; w++) {
    wpn_struct& wp = veh[p].wpn[(size_t)w];
    if (!flying(wp)) continue;
    const float m = wp.total_weapon_mass_now;
    float       ax = 0.0f, ay = 0.0f, az = 0.0f;
    // Without mass only gravity acts.
    if (m > 0.0f) {
      any_to_wrl(wp.fx_axis, wp.fy_axis, wp.fz_axis, &ax, &ay, &az, wp.sin_psi, wp.cos_psi, wp.sin_the, wp.cos_the,
                 wp.sin_phi, wp.cos_phi);
      ax /= m, ay /= m, az /= m;
    }
    ay -= con.g;
    wp.vx += ax * dt;
    wp.x += wp.vx * dt;
    wp.vy += ay * dt;
    wp.y += wp.vy * dt;
    wp.vz += az * dt;
    wp.z += wp.vz * dt;
    // Without inertia that rate stays.
    if (wp.Jxx_unitmass * m > 0.0f) wp.Qrad += wp.M / (wp.Jxx_unitmass * m) * dt;
    if (wp.Jyy_unitmass * m > 0.0f) wp.Rrad += wp.N / (wp.Jyy_unitmass * m) * dt;
    wp.Prad = -0.01f * fltlim(wp.phi_wrl, -30.0f, 30.0f);
    float d[4];
    init_quaternion(wp.Rrad * dt * con.radtodeg, wp.Qrad * dt * con.radtodeg, wp.Prad * dt * con.radtodeg, d);
    mul_quat(wp.q, d, wp.q);
    quat_to_euler(wp.q, &wp.psi_wrl, &wp.the_wrl, &wp.phi_wrl);
  }
}

void plot_explosions() {
  LEAST_trace("plot_explosions");  // the frame's order tests hear the marks drawn
  OGL_setstate(0, 1, 2, 5, 9, 11);  // fog, one unit, lit, blended, no depth test or writes
  OGL_setcolorINDEX(COLOR_MARK, 1.0f);
  OGL_poly_offset(3);
  tman.bind_ref(SLOT_DAMAGE, 0, 0);
  glColor4f(0.0f, 0.0f, 0.0f, ren.current_alpha);
  glNormal3f(0.0f, 1.0f, 0.0f);
  const int n = slots(0);
  for (int w = 0; w < n; w++) {
    const wpn_struct& wp = veh[0].wpn[(size_t)w];
    if (wp.type == 0 || wp.action_mode != 2) continue;
    const float m = wp.fuel_warhead_mass_max;
    const float s = m == 0.0f ? 0.0f : sign(m) * std::pow(std::fabs(m), 0.33f);
    if (s == 0.0f) continue;  // no warhead, no mark
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(wp.x - s, wp.y, wp.z + s);
    glTexCoord2f(0, 1);
    glVertex3f(wp.x - s, wp.y, wp.z - s);
    glTexCoord2f(1, 1);
    glVertex3f(wp.x + s, wp.y, wp.z - s);
    glTexCoord2f(1, 0);
    glVertex3f(wp.x + s, wp.y, wp.z + s);
    glEnd();
    if (s > 0.1f && mnw.puff1) puff.spawn_puff(wp.x, wp.y, wp.z, 0.0f, 30.0f, 0.0f, 0.4f * s, COLOR_SMOKE, 1.5f);
  }
  OGL_poly_offset(0);
}

void WPN_test_reset() {
  s_next_fire_time = 0.0f;
  s_ground_queries = 0;
}
int WPN_test_ground_queries() { return s_ground_queries; }
