// contact_point.cpp -- one point of the user's aircraft against the ground
// (spring, damper, friction, tyre spin and wear, puffs, thumps) or the water
// (buoyancy, heave damping, planing, drag, spray).
// Runs: main thread, inside the flight-model sub-step.
// Reads: veh[0], flt[0], env, atm, con, mnw, stg, randrat, lookup_sin/cos.
// Writes: flt[0] (gear totals, L, M, N, tyre state, fail_stat 346-355),
// puff, soun (slots 42-45), cyc.

#include "flightmodel/contact_point.h"

#include <cmath>
#include <iomanip>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/terrain_query.h"
#include "devices/sound.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTUTIL.h"
#include "platform/sys_platform.h"
#include "render/puffs.h"

namespace {

inline float signed_sqrt(float x) { return x < 0.0f ? -std::sqrt(-x) : std::sqrt(x); }

// Aircraft axes to world axes (roll, pitch, heading) and back, with the
// attitude of f.
void acf_to_wrl(const flt_struct& f, float x, float y, float z, float* ox, float* oy, float* oz) {
  any_to_wrl(x, y, z, ox, oy, oz, f.sin_psi, f.cos_psi, f.sin_the, f.cos_the, f.sin_phi, f.cos_phi);
}
void wrl_to_acf(const flt_struct& f, float x, float y, float z, float* ox, float* oy, float* oz) {
  wrl_to_any(x, y, z, ox, oy, oz, f.sin_psi, f.cos_psi, f.sin_the, f.cos_the, f.sin_phi, f.cos_phi);
}

// The per-gear friction gains, adapted to the sign of the sliding speed:
// kept for the whole run.
constexpr int CONTACT_GEARS                    = 10;
float         gain_x[CONTACT_GEARS]            = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
float         gain_z[CONTACT_GEARS]            = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
float         o_slide_x_vel_tir[CONTACT_GEARS] = {};
float         o_slide_z_vel_tir[CONTACT_GEARS] = {};

constexpr int CP_FAIL_TYRE_1     = 346;  // tyre failures 346 + gear, for gears 0 to 4
constexpr int TYRE_FAIL_GEARS = 5;    // (351 on are the brakes)

void cp_bullets(int n) {
  for (int i = 0; i < n; ++i) cyc << (char)0xA5;
}
void num(float v, int w, int d) { cyc << std::fixed << std::setprecision(d) << std::setw(w) << v; }
void cp_dump_line(const char* label, float v, int w, int d, const char* unit) {
  cyc << label;
  num(v, w, d);
  cyc << unit;
}

// The hold of a braked wheel at rest: static friction, a stiff spring and
// damper along the tyre to where it stopped, so the force is what the other
// forces need to be held against and the aircraft stays where it stopped.
// Natural frequency HOLD_OMEGA of the wheel's load on the spring: full power
// then moves a light aircraft millimetres, and with critical damping the
// half-frame step stays stable down to 20 frames a second (omega dt 0.5).
// A free wheel takes hold below HOLD_BELOW_MSC along the tyre. The tyre
// grips by the greater of its peak friction (fms.brake_hold_co, times the
// weather's factor) and the static coefficient the wheel rolls with: a
// stopped tyre does not slip until its peak. A need beyond the brake's
// force or the tyre's grip lets go: the tyre then slides
// as the rolling wheel does, and takes hold again only once it has (nearly)
// stopped, below RESTICK_BELOW_MSC, or has sped up past HOLD_BELOW_MSC and
// slows down again.
constexpr float HOLD_OMEGA        = 20.0f;   // rad/s
constexpr float HOLD_BELOW_MSC    = 0.05f;   // m/s along the tyre
constexpr float RESTICK_BELOW_MSC = 0.005f;  // m/s
enum { HOLD_FREE = 0, HOLD_HOLDING = 1, HOLD_LET_GO = 2 };

float brake_hold(int en, float F, float fco_hold, float v_fwd, float rolling) {
  int32_t&    state = fms.holding[en];
  float&      d     = fms.hold_fwd_m[en];
  const float cap   = std::fmin(fms.brake_hold_n[en], F * fco_hold);
  const float speed = std::fabs(v_fwd);
  if (cap <= 0.0f) state = HOLD_FREE;
  if (state == HOLD_LET_GO && speed >= HOLD_BELOW_MSC) state = HOLD_FREE;
  if ((state == HOLD_FREE && cap > 0.0f && speed < HOLD_BELOW_MSC) || (state == HOLD_LET_GO && speed < RESTICK_BELOW_MSC))
    state = HOLD_HOLDING, d = 0.0f;
  if (state != HOLD_HOLDING) return rolling;
  d += v_fwd * mnw.prd_FM;
  const float m    = F / con.g;  // the load on the wheel, as mass
  const float need = m * HOLD_OMEGA * (HOLD_OMEGA * d + 2.0f * v_fwd);
  if (std::fabs(need) <= cap) return need;
  state = HOLD_LET_GO;
  return rolling;
}

}  // namespace

void CONTACT_test_reset() {
  for (int g = 0; g < CONTACT_GEARS; ++g) {
    gain_x[g] = gain_z[g] = 2.0f;
    o_slide_x_vel_tir[g] = o_slide_z_vel_tir[g] = 0.0f;
  }
}

int nw_castoring(int p) {
  if (veh[0].has_tail_lock) return flt[0].tail_lock_rat < 0.5f ? 1 : 0;
  return (veh[p].nw_steerdeg1 < 0.01f || stg.nw_steering == 0) ? 1 : 0;
}

void gear_forcerep(const std::string& from_str) {
  const flt_struct& f = flt[0];
  cp_bullets(100);
  cyc << "\n";
  cp_bullets(3);
  cyc << "RUNNING GEAR FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM";
  cp_bullets(33);
  cyc << "\n";
  cp_bullets(100);
  cyc << "\n" << from_str << "\n";
  cp_dump_line("\tf_axil=", f.faxil_gear_acf, 10, 2, " N, pos aft,    L=");
  num(f.L, 10, 2);
  cyc << " N-m, pos right.\n";
  cp_dump_line("\tf_side=", f.fside_gear_acf, 10, 2, " N, pos right,  M=");
  num(f.M, 10, 2);
  cyc << " N-m, pos up.\n";
  cp_dump_line("\tf_nrml=", f.fnrml_gear_acf, 10, 2, " N, pos up,     N=");
  num(f.N, 10, 2);
  cyc << " N-m, pos right.\n";
  cp_bullets(100);
  cyc << "\n\n";
}

int handle_contact_point(int w, int en, int is_tire, float x_glo_ctr, float vx_glo_ctr, float x_veh, float vx_veh,
                         float fco_roll, float y_glo_ctr, float vy_glo_ctr, float y_veh, float vy_veh, float fco_stat,
                         float spr_con, float* tire_steer, float z_glo_ctr, float vz_glo_ctr, float z_veh, float vz_veh,
                         float fco_kine, float spr_dmp, int castors, float* depth) {
  flt_struct&       f     = flt[w];
  const veh_struct& v     = veh[w];
  const float       dt    = mnw.prd_FM;
  const bool        wheel = is_tire && en >= 0 && en < CONTACT_GEARS;

  // 1. A wheel ahead of the centre of gravity is held by a hooked catapult.
  const bool held = (stg.cat_waiting || stg.cat_inprog) && wheel && z_veh < 0.0f;

  // 2. The wheel's spin, radius and applied torque; other points do not turn.
  const float omega  = wheel ? f.gear[en].tire_omega : 0.0f;
  const float radius = wheel ? v.gear[en].tire_radius : 0.2f;
  const float trq    = wheel ? f.gear[en].tire_TRQ : 0.0f;

  // 3-4. The point in world axes, about the centre of gravity.
  float x_glo, y_glo, z_glo;
  acf_to_wrl(f, x_veh, y_veh, z_veh, &x_glo, &y_glo, &z_glo);
  x_glo += x_glo_ctr, y_glo += y_glo_ctr, z_glo += z_glo_ctr;

  // 5. The surface under the point, its normal and its own motion.
  const float h        = return_terrain_under(x_glo, z_glo, (wheel ? TERRAIN_SLOT_CONTACT_1 : 93) + en, y_glo);
  const float nrm_w[3] = {env.terrain_nrm[0], env.terrain_nrm[1], env.terrain_nrm[2]};
  const float d        = h - y_glo > 0.0f ? h - y_glo : 0.0f;
  if (depth) *depth = h - y_glo;

  // 3-4 (velocity). The point's velocity from the aircraft's rotation, in
  // world axes, relative to the surface. Only a point in the surface or
  // held can touch: one in the air needs none of it.
  float vrx = 0.0f, vry = 0.0f, vrz = 0.0f;
  if (d > 0.0f || held) {
    const float vx = vx_veh + y_veh * f.Prad - z_veh * f.Rrad;
    const float vy = vy_veh - x_veh * f.Prad - z_veh * f.Qrad;
    const float vz = vz_veh + x_veh * f.Rrad + y_veh * f.Qrad;
    float       vx_glo, vy_glo, vz_glo;
    acf_to_wrl(f, vx, vy, vz, &vx_glo, &vy_glo, &vz_glo);
    vx_glo += vx_glo_ctr, vy_glo += vy_glo_ctr, vz_glo += vz_glo_ctr;
    vrx = vx_glo - env.terrain_vel[0], vry = vy_glo - env.terrain_vel[1], vrz = vz_glo - env.terrain_vel[2];
  }

  // 6. Approach speed along the normal.
  const float tot_def_dot = d > 0.0f ? -(vrx * nrm_w[0] + vry * nrm_w[1] + vrz * nrm_w[2]) : 0.0f;

  // 7. The normal force, at most four times the maximum weight.
  float F = d * spr_con + tot_def_dot * spr_dmp;
  F       = fltlim(F, 0.0f, 4.0f * con.g * v.m_max);

  // 8. Contact.
  const int contact = (F > 0.0f || held) ? 1 : 0;

  float n[3]            = {0.0f, 1.0f, 0.0f};
  float beta_road       = 0.0f;
  float total_z_vel_tir = 0.0f, slide_z_vel_tir = 0.0f, slide_x_vel_tir = 0.0f;
  float total_skid_vel = 0.0f, total_fric_rat = 0.0f, frc_max = 0.0f;
  float fx_friction_veh = 0.0f, fz_friction_veh = 0.0f;
  float v_road = 0.0f;
  float vxr = 0.0f, vzr = 0.0f;

  if (contact) {
    // 9. The spring pushes along the normal, in aircraft axes.
    wrl_to_acf(f, nrm_w[0], nrm_w[1], nrm_w[2], &n[0], &n[1], &n[2]);
    const float fx_spring_veh = F * n[0], fy_spring_veh = F * n[1], fz_spring_veh = F * n[2];

    // 10. Road speed and angle under the point.
    float vyr;
    wrl_to_acf(f, vrx, vry, vrz, &vxr, &vyr, &vzr);
    v_road    = std::sqrt(vxr * vxr + vyr * vyr + vzr * vzr);
    beta_road = std::atan2(-vxr, -vzr) * con.radtodeg;

    // 11. A castoring wheel trails its motion fully from 0.1 m/s.
    if (castors) {
      const float k = fltlim(10.0f * std::sqrt(vxr * vxr + vzr * vzr), 0.0f, 1.0f);
      *tire_steer   = -beta_road * k;
      beta_road     = 0.0f;
    } else {
      beta_road += *tire_steer;
    }

    // 12. Runway condition: ice and water in rings 2 m wide around the
    // local origin when it lies in patches.
    bool on_slick = true;
    if (atm.rway_patchy) {
      const int i = (int)(std::sqrt(x_glo * x_glo + z_glo * z_glo) * 0.5f);
      if (flt_seedrand(0.0f, 1.0f, i) < 0.5f) on_slick = false;
    }
    const bool warm                 = con.lcl_T_cel > 0.0f;
    float      ambient_wxr_fric_mod = 1.0f;
    if (atm.rway_fric_code == 0)
      ambient_wxr_fric_mod = warm ? 1.0f : 0.8f;
    else if (atm.rway_fric_code == 1 && on_slick)
      ambient_wxr_fric_mod = warm ? 0.75f : 0.45f;
    else if (atm.rway_fric_code == 2 && on_slick)
      ambient_wxr_fric_mod = warm ? 0.5f : 0.1f;
    fco_stat *= ambient_wxr_fric_mod;
    fco_kine *= ambient_wxr_fric_mod;

    // 13. Speeds in the tyre's frame.
    const float br  = beta_road * con.degtorad;
    total_z_vel_tir = v_road * std::cos(br);
    slide_z_vel_tir = total_z_vel_tir - omega * radius;
    slide_x_vel_tir = v_road * std::sin(br);

    // 14. Gains: a sliding speed that keeps its sign stiffens the friction,
    // one that flips (oscillation) softens it.
    float this_gain_x = 2.0f, this_gain_z = 2.0f;
    if (wheel) {
      gain_x[en] *= sign(slide_x_vel_tir) != sign(o_slide_x_vel_tir[en]) ? 0.9f : 1.1f;
      gain_z[en] *= sign(slide_z_vel_tir) != sign(o_slide_z_vel_tir[en]) ? 0.9f : 1.1f;
      o_slide_x_vel_tir[en] = slide_x_vel_tir;
      o_slide_z_vel_tir[en] = slide_z_vel_tir;
      gain_x[en]            = fltlim(gain_x[en], 0.2f, 20.0f);
      gain_z[en]            = fltlim(gain_z[en], 0.2f, 20.0f);
      this_gain_x           = gain_x[en];
      this_gain_z           = gain_z[en];
    }

    // 15. Friction ratios.
    const float roll_rat        = fltlim(total_z_vel_tir * this_gain_z, -1.0f, 1.0f);
    const float slide_z_rat_tir = fltlim(slide_z_vel_tir * this_gain_z, -1.0f, 1.0f);
    const float slide_x_rat_tir = fltlim(slide_x_vel_tir * this_gain_x, -1.0f, 1.0f);
    total_skid_vel              = std::sqrt(slide_x_vel_tir * slide_x_vel_tir + slide_z_vel_tir * slide_z_vel_tir);
    total_fric_rat =
        fltlim(std::sqrt(slide_x_rat_tir * slide_x_rat_tir + slide_z_rat_tir * slide_z_rat_tir), 0.0f, 1.0f);

    // 16. Friction within the limit of the normal force.
    const float fco_max         = total_fric_rat > 0.999f ? fco_kine : fco_stat;
    frc_max                     = F * fco_max;
    const float fx_friction_tir = fltlim(slide_x_rat_tir * frc_max, -frc_max, frc_max);
    float       fz_friction_tir = fltlim(roll_rat * F * fco_roll - trq / fltmax2(radius, 0.01f), -frc_max, frc_max);

    // A braked wheel at rest holds: the brake torque above fades with the
    // spin and would let the aircraft creep against the least thrust.
    const float sd = *tire_steer * con.degtorad;
    if (wheel) {
      const float fco_hold = std::fmax(fco_stat, fms.brake_hold_co[en] * ambient_wxr_fric_mod);
      fz_friction_tir      = brake_hold(en, F, fco_hold, vxr * std::sin(sd) - vzr * std::cos(sd), fz_friction_tir);
    }

    // 17. Turned by the steering angle into aircraft axes; a steerable wheel
    // holds no more side force than its design constant allows.
    fx_friction_veh = fx_friction_tir * std::cos(sd) - fz_friction_tir * std::sin(sd);
    fz_friction_veh = fx_friction_tir * std::sin(sd) + fz_friction_tir * std::cos(sd);
    if (wheel && v.gear[en].steers && v.nw_side_k > 0.01f) {
      const float cap = v.nw_side_k * std::fabs(beta_road);
      fx_friction_veh = fltlim(fx_friction_veh, -cap, cap);
    }
    const float y_arm = y_veh + d;
    const float S     = fx_spring_veh + fx_friction_veh;
    const float A     = fz_spring_veh + fz_friction_veh;
    f.fside_gear_acf += S;
    f.L += S * y_arm;
    f.N -= S * z_veh;
    f.fnrml_gear_acf += fy_spring_veh;
    f.L -= fy_spring_veh * x_veh;
    f.M -= fy_spring_veh * z_veh;
    f.faxil_gear_acf += A;
    f.M += A * y_arm;
    f.N += A * x_veh;

    if (mnw.cyc_out) {
      cp_bullets(3);
      if (wheel)
        cyc << "GROUND-CONTACT ON LAND GEAR " << en;
      else
        cyc << "GROUND-CONTACT ON " << ((en >= 0 && 1200 + en < STL_TEXTS) ? stl.text[1200 + en] : std::string());
      cyc << ":";
      cp_bullets(67);
      cyc << "\n";
      cp_dump_line("slide_x_rat_tir=", slide_x_rat_tir, 10, 5, ".\n");
      cp_dump_line("slide_z_rat_tir=", slide_z_rat_tir, 10, 5, ".\n");
      cp_dump_line("slide_x_vel_tir=", slide_x_vel_tir, 7, 2, " m/s.\n");
      cp_dump_line("slide_z_vel_tir=", slide_z_vel_tir, 7, 2, " m/s.\n");
      cp_dump_line("vertical loc   =", y_glo, 7, 2, " m.\n");
      cp_dump_line("v_road         =", v_road, 7, 2, " m/s.\n");
      cp_dump_line("beta_road      =", beta_road, 7, 2, " deg.\n");
      cp_dump_line("tire omega     =", omega, 7, 2, " rad/s.\n");
      cp_dump_line("this_gain_x    =", this_gain_x, 10, 5, ".\n");
      cp_dump_line("this_gain_z    =", this_gain_z, 10, 5, ".\n");
      cp_dump_line("fco_max        =", fco_max, 10, 5, ".\n");
      cp_dump_line("frc_max        =", frc_max, 10, 5, ".\n");
      cp_dump_line("fx_friction_tir=", fx_friction_tir, 10, 2, " N.\n");
      cp_dump_line("fz_friction_tir=", fz_friction_tir, 10, 2, " N.\n");
      cp_dump_line("fx_friction_veh=", fx_friction_veh, 10, 2, " N.\n");
      cp_dump_line("fz_friction_veh=", fz_friction_veh, 10, 2, " N.\n");
      cp_dump_line("fx_spring_veh  =", fx_spring_veh, 10, 2, " N.\n");
      cp_dump_line("fy_spring_veh  =", fy_spring_veh, 10, 2, " N.\n");
      cp_dump_line("fz_spring_veh  =", fz_spring_veh, 10, 2, " N.\n\n");
      gear_forcerep("After landing gear:");
    }
  }

  // 18. The wheel's own state, in contact or not.
  if (wheel && !contact) fms.holding[en] = HOLD_FREE, fms.hold_fwd_m[en] = 0.0f;
  if (wheel) {
    flt_gear_struct&       g    = f.gear[en];
    const veh_gear_struct& vg   = v.gear[en];
    float                  skid = fltlim((total_fric_rat - 0.9f) / (1.0f - 0.9f), 0.0f, 1.0f) *
                 fltlim((total_skid_vel * 0.5f) * (total_skid_vel * 0.5f), 0.0f, 1.0f);
    g.tire_skid_rat    = skid < 0.1f ? 0.0f : skid;
    g.tire_vrt_frc_veh = F * n[1];
    g.tire_vrt_def_veh = d * n[1];
    g.tire_net_thrust  = -fz_friction_veh;
    g.tire_net_power   = total_z_vel_tir * fz_friction_veh;

    // Spin: the ground brings the wheel to free rolling as far as friction
    // allows; in the air only the applied torque turns it.
    const float old = g.tire_omega;
    if (vg.gear_type == 1) {
      g.term_omega = 0.0f;
      g.tire_omega = 0.0f;
    } else {
      g.term_omega      = total_z_vel_tir / fltmax2(vg.tire_radius, 0.01f);
      const float T_max = frc_max * vg.tire_radius;
      const float T     = fltlim((g.tire_omega - g.term_omega) * vg.tire_mi / dt + g.tire_TRQ, -T_max, T_max);
      g.tire_omega += (g.tire_TRQ - T) / fltmax2(vg.tire_mi, 0.01f) * dt;
    }
    // Overshoots land on free rolling, or on 0: a braked wheel never turns
    // backwards in one step. Both tests look at the step's own result.
    const float term = g.term_omega, now = g.tire_omega;
    if ((old < term - 0.01f && now > term + 0.01f) || (old > term + 0.01f && now < term - 0.01f)) g.tire_omega = term;
    if ((old < -0.01f && now > 0.01f) || (old > 0.01f && now < -0.01f)) g.tire_omega = 0.0f;

    g.tire_rot_deg += g.tire_omega * con.radtodeg * dt;
    g.tire_rot_deg = fltwrap(g.tire_rot_deg, 0.0f, 360.0f);

    // Flat-spot wear of a nearly locked wheel skidding on a dry surface.
    if (contact && atm.rway_fric_code == 0) {
      const float rim   = std::fabs(g.tire_omega * vg.tire_radius);
      const float scrub = std::fabs(g.term_omega * vg.tire_radius - g.tire_omega * vg.tire_radius);
      if (rim < 0.5f && scrub > 0.5f) {
        g.tire_drag_dis += scrub * dt;
        if (g.tire_drag_dis > 100.0f && en < TYRE_FAIL_GEARS) f.fail_stat[CP_FAIL_TYRE_1 + en] = FAIL_STAT_FAILED;
      }
    }
    g.tire_drag_dis *= 1.0f - 0.05f * dt;
  }

  // 19. Tyre smoke, dust and spray behind the point.
  if (contact && mnw.puff20) {
    float p     = 0.3f * signed_sqrt(total_skid_vel - 0.8f);
    int   color = 16;
    if (atm.rway_fric_code > 0) {
      p     = 0.3f * signed_sqrt(total_z_vel_tir);
      color = 23;
    }
    if (env.surf_tex == 0) p = 0.3f * signed_sqrt(total_z_vel_tir);
    if (p > 0.01f) {
      // The tread's own speed, so a freely rolling wheel leaves its puff at
      // rest on the ground.
      const float sd = *tire_steer * con.degtorad;
      float       tx, ty, tz;
      acf_to_wrl(f, -omega * radius * std::sin(sd), 0.0f, omega * radius * std::cos(sd), &tx, &ty, &tz);
      puff.spawn_puff(x_glo, y_glo, z_glo, vrx + tx, vry + ty, vrz + tz, radius * p, color, p);
    }
  }

  // 20. Touchdown thumps by sink rate.
  if (contact && w == 0) {
    int slot = 0;
    if (tot_def_dot > 4.0f)
      slot = 45;
    else if (tot_def_dot > 3.0f)
      slot = 44;
    else if (tot_def_dot > 2.0f)
      slot = 43;
    else if (tot_def_dot > 1.0f)
      slot = 42;
    if (slot) soun.SOUND_set(slot, 1.0f, 1.0f);
  }
  return contact;
}

int handle_float_point(int en, int s, int r, float x_acf, float y_acf, float z_acf, int* stepped) {
  if (en < 0 || en >= (int)veh[0].part.size() || s < 0 || s + 1 >= VEH_SECTIONS || r < 1 || r + 1 >= VEH_SECT_PTS)
    return 0;
  flt_struct&       f   = flt[0];
  const veh_struct& v   = veh[0];
  const auto&       geo = v.part[en].geo_xyz;

  // 1. The point and its velocity in world axes.
  const float vx = y_acf * f.Prad - z_acf * f.Rrad;
  const float vy = -x_acf * f.Prad - z_acf * f.Qrad;
  const float vz = x_acf * f.Rrad + y_acf * f.Qrad;
  float       px, py, pz, vx_glo, vy_glo, vz_glo;
  acf_to_wrl(f, x_acf, y_acf, z_acf, &px, &py, &pz);
  acf_to_wrl(f, vx, vy, vz, &vx_glo, &vy_glo, &vz_glo);
  const float x_glo = (float)(f.dob_x + px), y_glo = (float)(f.dob_y + py), z_glo = (float)(f.dob_z + pz);
  vx_glo += f.vx, vy_glo += f.vy, vz_glo += f.vz;

  // 2. The panel from this station to the next.
  const float dX_acf = (geo[s][r - 1][0] - geo[s][r + 1][0]) / 2.0f;
  const float dY_acf = geo[s + 1][r][1] - geo[s][r][1];
  float       dZ     = geo[s + 1][r][2] - geo[s][r][2];
  if (dZ <= 0.01f) dZ = 0.01f;
  if (dY_acf / dZ > 1.0f) *stepped = 1;

  // 3. The water level, with waves of their own height and crest shift per
  // wave number.
  float level = f.terrain_y_cg;
  if (atm.wave_height * con.mtrstoft > 0.1f) {
    int wd = atm.wave_dir % 360;  // settings and situation files may hold any number
    if (wd < 0) wd += 360;
    const float t  = atm.wave_speed * mnw.totl_time;
    const float sd = lookup_sin[wd], cd = lookup_cos[wd];
    const float wl    = atm.wave_length != 0.0f ? atm.wave_length : 1.0f;
    const float phase = std::fabs(((z_glo - t * cd) * cd - (x_glo + t * sd) * sd) / wl);
    const int   nw    = (int)phase;
    const float fr    = phase - (float)nw;
    const float e     = fr < 0.5f ? interp(0.0f, 0.0f, 0.5f, 1.0f, fr) : interp(1.0f, 0.0f, 0.5f, 1.0f, fr);
    const float jit   = flt_seedrand(-0.25f, 0.25f, nw) * e;
    const float a     = flt_seedrand(0.75f, 1.25f, 2 * nw);
    level += std::sin(2.0f * con.pi * (phase + jit)) * 0.5f * atm.wave_height * a;
  }

  // 4. Dry: nothing.
  const float depth = level - y_glo;
  if (depth < 0.0f) return 0;

  // 5. The path over the water and the hull's angle to it.
  float chi = std::atan2(vx_glo, -vz_glo) * con.radtodeg;
  if (chi < 0.0f) chi += 360.0f;
  float beta = f.psi - chi;
  beta = wrap180(beta);
  const float V = std::sqrt(vx_glo * vx_glo + vy_glo * vy_glo + vz_glo * vz_glo);

  // 6. The panel's slope in the pitch plane; aft of a step a bottom rising
  // toward the stern plans no more.
  const float dY_glo = dY_acf * f.cos_the - dZ * f.sin_the;
  float       dZ_glo = dY_acf * f.sin_the + dZ * f.cos_the;
  const float dZ_div = (dZ_glo > -0.01f && dZ_glo < 0.01f) ? (dZ_glo < 0.0f ? -0.01f : 0.01f) : dZ_glo;
  float       slope  = fltlim(dY_glo / dZ_div, -1.0f, 1.0f);
  if (slope > 0.0f && *stepped) slope = 0.0f;

  // 7. Plan, frontal and side areas.
  const float A_p = std::fabs(dZ * dX_acf);
  const float A_f = -dX_acf * dY_glo > 0.0f ? -dX_acf * dY_glo : 0.0f;
  const float A_s = std::fabs(dZ_glo * dY_glo);

  // 8. Buoyancy, heave damping and planing lift; drag and side force.
  const float rho = con.planet_rho_water;
  const float Q   = 0.5f * rho * V * V;
  const float sb = std::sin(beta * con.degtorad), cb = std::cos(beta * con.degtorad);
  const float fvrt =
      rho * con.g * depth * A_p - rho * vy_glo * std::fabs(vy_glo) * A_p - rho * V * std::fabs(V) * slope * A_f;
  const float drag = Q * (0.0016f * A_p + 0.025f * A_f + 0.25f * A_s * std::fabs(sb));
  const float side = Q * 0.1f * A_s * sb * std::fabs(cb);

  // 9. World components, none above the aircraft's weight.
  const float sc = std::sin(chi * con.degtorad), cc = std::cos(chi * con.degtorad);
  const float wt = f.m_total * con.g;
  const float fx = fltlim(side * cc - drag * sc, -wt, wt);
  const float fy = fltlim(fvrt, -wt, wt);
  const float fz = fltlim(drag * cc + side * sc, -wt, wt);

  // 10. Into aircraft axes and the gear totals.
  float fs, fn, fa;
  wrl_to_acf(f, fx, fy, fz, &fs, &fn, &fa);
  f.fside_gear_acf += fs;
  f.fnrml_gear_acf += fn;
  f.faxil_gear_acf += fa;
  add_moment_at(fs, fn, fa, x_acf, y_acf, z_acf);

  // 11. Spray from fast wet panels.
  if (mnw.puff10 && (float)SYS_rand() / (float)SYS_RAND_MAX < 0.2f && V > 1.0f) {
    const float puff_size = std::sqrt(dY_glo * dY_glo + dX_acf * dX_acf + dZ_glo * dZ_glo) * std::sqrt(0.004f * V);
    if (puff_size > 0.05f * v.size_tot)
      puff.spawn_puff(x_glo, y_glo, z_glo, vx_glo, vy_glo, vz_glo, puff_size, 23, 1.0f);
  }
  return 1;
}
