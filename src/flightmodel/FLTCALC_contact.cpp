// FLTCALC_contact.cpp -- the contact step of the flight-model sub-step: which
// points of the user's aircraft meet the ground or the water, with what
// coefficients and brake torques; steering, water rudder, anchor, scoop and
// the low-speed yaw hold.
// Runs: main thread, twice per frame inside the sub-step of the user's
// aircraft.
// Reads: veh[0], flt[0], stg, mnw, net, msc, env, atm, con, stl.
// Writes: flt[0] (gear totals, moments, tyre torques and steering, on-ground
// flags, water load), fms (contact state, what meets the ground), soun
// (splash, slot 41), cyc (with mnw.cyc_out).

#include <cmath>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/terrain_query.h"
#include "devices/sound.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/contact_point.h"
#include "flightmodel/hl_inline.h"

namespace {

constexpr int GEARS          = 10;
constexpr int FAIL_TYRE_1    = 346;  // tyre failures: gears 0 to 4 only
constexpr int TYRE_FAIL_GEAR = 5;
constexpr int FAIL_BRAKE_L   = 351;
constexpr int FAIL_BRAKE_R   = 352;
constexpr int SND_SPLASH     = 41;
constexpr float BRAKE_SET    = 0.01f;  // brake ratio from which a wheel at rest holds
constexpr float GEAR_LOCKED_DOWN = 0.99f;  // deployment ratio above which a wheel is down and locked
constexpr int   LAST_WING        = 15;     // wing slots 8 to 15; the tail and other surfaces follow
// A braked wheel at rest grips by the tyre's peak (static) friction, above
// the average braking coefficient (`brake_co`) of a stop at speed: pneumatic
// tyres on dry asphalt and concrete peak at 0.8 to 0.9 and slide at about
// 0.75 (Wong, "Theory of Ground Vehicles", table of average coefficients of
// road adhesion). The lower end of the peak.
constexpr float TYRE_PEAK_MU_DRY = 0.8f;


// The pilot's yaw input: pedals (or any remote or computer pilot) steer
// with the yaw ratio, else the roll ratio does.
float steering_input(bool pedals_only) {
  const bool pedals = mnw.eq_ped_nobrk || mnw.eq_ped_wibrk;
  if (pedals || (!pedals_only && (net.getting_rawjoy || net.getting_astab || net.getting_flightcons || msc.ai_flys)))
    return mnw.YK_hdng;
  return mnw.YK_roll;
}

// has_this_gear for gear g of the user's aircraft, g within 0 to 9 (every
// caller here loops over that range): its test without the call, which the
// contact step makes forty times a sub-step.
inline bool gear_here(const veh_struct& v, int g) { return v.gear[g].gear_type != 0; }

void steer_gear() {
  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];
  for (int g = 0; g < GEARS; ++g) {
    if (v.gear[g].gear_type == 0) continue;
    float& steer = f.gear[g].tire_steer;
    steer        = 0.0f;
    if (!v.gear[g].steers) continue;
    if (nw_castoring(0)) {
      steer = -f.beta;  // trails with the airflow
      continue;
    }
    float input = steering_input(false);
    if (v.gear[g].z_nodef > 0.0f) input = -input;  // a tail wheel steers the other way
    const int   eg    = v.gear_steer_EN >= 0 && v.gear_steer_EN < GEARS ? v.gear_steer_EN : 0;
    const float angle = std::fabs(f.gear[eg].tire_omega) < v.nw_cutoff_omega ? v.nw_steerdeg1 : v.nw_steerdeg2;
    steer             = v.has_tail_lock ? 0.0f : input * angle;
  }
}

// One point against the ground at arm (x, y, z) with the aircraft's own
// position and velocity; 'depth' as handle_contact_point gives it.
int ground_point(int en, int is_tire, float x, float y, float z, float roll, float stat, float kine, float spr,
                 float dmp, float* steer, int castors, float* depth = nullptr) {
  const flt_struct& f = flt[0];
  return handle_contact_point(0, en, is_tire, (float)f.dob_x, f.vx, x, 0.0f, roll, (float)f.dob_y, f.vy, y, 0.0f, stat,
                              spr, steer, (float)f.dob_z, f.vz, z, 0.0f, kine, dmp, castors, depth);
}

void ground_branch(uint64_t wings, uint64_t bodies) {
  flt_struct&       f  = flt[0];
  const veh_struct& v  = veh[0];
  const float       dt = mnw.prd_FM;

  // 1. Coefficients by the surface under the aircraft.
  float mco = 0.4f, rco = v.roll_co, bco = v.brake_co;
  switch (env.surf_tex) {
    case 0:
      rco *= 4.0f, bco *= 0.75f, mco *= 2.0f;
      break;  // off any runway
    case 115:
    case 121:
      rco *= 2.0f, bco *= 0.75f, mco *= 0.5f;
      break;
    case 116:
    case 122:
    case 117:
      rco *= 4.0f, bco *= 0.75f, mco *= 2.0f;
      break;
    case 118:
      bco *= 0.75f;
      break;
    default:
      // A slippery paved runway: the tyres plane on the water above their
      // hydroplaning speed.
      if (atm.rway_fric_code == 2 && v.tire_s_contact > 0.0f &&
          f.V_msc > 0.0116f * std::sqrt(f.m_total * con.lcl_g / v.tire_s_contact))
        rco = bco = 0.01f;
      break;
  }

  // 2. Wing tips, and those of the tail and the other surfaces.
  float no_steer = 0.0f;
  for (int w = 8; w <= 39; ++w) {
    if (!((wings >> w) & 1u)) continue;
    const veh_wing_struct& vw = v.wing[w];
    const flt_wing_struct& fw = f.wing[w];
    const float            p  = (float)vw.els;
    const float x = v.part[w].part_x + p * vw.element_len * fw.cos_act_sweep * fw.cos_act_dihed * vw.lat_sign;
    const float y = v.part[w].part_y + p * vw.element_len * fw.cos_act_sweep * fw.sin_act_dihed;
    const float z = v.part[w].part_z + p * vw.element_len * fw.sin_act_sweep;
    no_steer      = 0.0f;
    float depth   = 0.0f;
    ground_point(w, 0, x, y, z, mco, mco, mco, v.part[w].scon, v.part[w].damp, &no_steer, 0, &depth);
    if (depth > 0.0f && w <= LAST_WING) fms.wing_down = 1;
    if (depth > 0.0f && w > LAST_WING) fms.airframe_down = 1;
  }

  // 3. Body undersides: keel and side points of every second station.
  for (int b = 56; b <= 84; ++b) {
    if (!((bodies >> (b - 56)) & 1u)) continue;
    const veh_part_struct& pt = v.part[b];
    const int              rk = pt.r_dim / 2;
    if (rk < 0 || rk >= VEH_SECT_PTS) continue;
    for (int s = 0; s < pt.s_dim && s < VEH_SECTIONS; s += 2)
      for (int r : {rk, 0}) {
        no_steer    = 0.0f;
        float depth = 0.0f;
        ground_point(b, 0, pt.part_x + pt.geo_xyz[s][r][0], pt.part_y + pt.geo_xyz[s][r][1],
                     pt.part_z + pt.geo_xyz[s][r][2], mco, mco, mco, 0.25f * pt.scon, 0.25f * pt.damp, &no_steer, 0,
                     &depth);
        if (depth > 0.0f) fms.airframe_down = 1;
      }
  }

  // 4. The brakes share the maximum weight over the non-steering wheels.
  int n = 0;
  for (int g = 0; g < GEARS; ++g)
    if (v.gear[g].gear_type != 0 && !v.gear[g].steers) ++n;
  if (n < 1) n = 1;

  // 5. Every gear.
  const float auto_decel[6] = {-1, -1, 0.125f, 0.155f, 0.225f, 0.4f};  // g, by autobrake level
  for (int g = 0; g < GEARS; ++g) {
    if (!gear_here(v, g)) continue;
    const veh_gear_struct& vg = v.gear[g];
    flt_gear_struct&       fg = f.gear[g];

    // Brake ratio: parking or toe brakes, eased by the anti-skid once the
    // wheel turns slower than it rolls.
    float k = 0.001f;
    if (!vg.steers) {
      k += stg.parkbrake;
      if (fg.tire_omega > 8.0f)
        k *= fltlim(1.0f - 2.0f * vg.tire_radius * (fg.term_omega - fg.tire_omega), 0.25f, 1.0f);
    }
    if (stg.parkbrake > 0.99f && v.fbrk_on_td_EQ && stg.auto_brake_lvl >= 2 && stg.auto_brake_lvl <= 5) {
      const float a   = auto_decel[stg.auto_brake_lvl];
      fms.braking_red = 20.0f * (f.g_axil - a) * dt + (1.0f - dt) * fms.braking_red;
      k               = fltlim(k - fms.braking_red, 0.0f, 1.0f);
    }
    if (vg.x_nodef < -0.05f) {
      k += stg.l_brake_add;
      if (FAIL_is_failed(f, FAIL_BRAKE_L)) k = 0.0f;
    } else if (vg.x_nodef > 0.05f) {
      k += stg.r_brake_add;
      if (FAIL_is_failed(f, FAIL_BRAKE_R)) k = 0.0f;
    }
    // Full torque from 4 rad/s of spin, against the spin.
    fg.tire_TRQ = -v.m_max * con.g / (float)n * vg.tire_radius * k * fltlim(fg.tire_omega / 4.0f, -1.0f, 1.0f);
    // The torque above fades with the spin, so a wheel at rest would hold
    // nothing: the brake's full force is what it holds at rest with (the
    // contact point limits it to the tyre's grip). A brake is set from 0.01
    // on, above the drag every free wheel keeps.
    fms.brake_hold_n[g] = (k > BRAKE_SET && vg.gear_type != 1) ? v.m_max * con.g / (float)n * k : 0.0f;
    // The peak takes the surface's factor that the braking coefficient took
    // above (grass, hydroplaning); the contact point adds the weather's.
    fms.brake_hold_co[g] = v.brake_co > 0.0f ? TYRE_PEAK_MU_DRY * bco / v.brake_co : 0.0f;

    // A flat tyre bumps once a turn and drags.
    float roll = rco, brake = bco, rise = 0.0f;
    if (g < TYRE_FAIL_GEAR && FAIL_is_failed(f, FAIL_TYRE_1 + g)) {
      const int   t  = vg.gear_type;
      const float ff = (t == 2 || t == 4) ? 1.0f : t == 3 ? 0.75f : 0.5f;
      float&      th = fms.wheel_rotation[g];
      th += fg.tire_omega * con.radtodeg * dt;
      th = fltwrap(th, 0.0f, 360.0f);
      const float a = th * con.degtorad;
      const float b = 0.45f + 0.2f * (std::sin(a) + std::cos(a) + std::sin(2.0f * a) + std::cos(2.0f * a));
      roll += b * ff;
      brake += b * ff;
      rise = vg.tire_radius * (0.8f - 0.4f * b) * ff;
    }
    if (vg.gear_type == 1) roll = brake = mco;  // a skid slides
    const int castors = vg.steers && nw_castoring(0);
    fms.down[g]       = ground_point(g, 1, vg.x_nodef, vg.y_nodef - vg.tire_radius + rise, vg.z_nodef, roll, brake,
                                     0.7f * brake, vg.scon, vg.damp, &fg.tire_steer, castors);
  }

  // 6. On-ground flags: a skid in the air keeps "all" set. A wheel that is
  // not down and locked touches with the belly it is folded into.
  for (int g = 0; g < GEARS; ++g)
    if (gear_here(v, g) && fms.down[g]) {
      f.onground_any = f.onground_all = 1;
      if (v.gear[g].dep_rat > GEAR_LOCKED_DOWN) fms.wheels_down = 1;
      else fms.airframe_down = 1;
    }
  for (int g = 0; g < GEARS; ++g)
    if (gear_here(v, g) && v.gear[g].gear_type != 1 && !fms.down[g]) f.onground_all = 0;
}

void bullets(int n) {
  for (int i = 0; i < n; ++i) cyc << (char)0xA5;
}

void water_branch() {
  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];

  // 1. The bottom lines of every body, bow to stern.
  for (int b = 56; b <= 94; ++b) {
    if (!has_this_body(0, b)) continue;
    const veh_part_struct& pt = v.part[b];
    if (mnw.cyc_out) {
      cyc << "\n";
      bullets(100);
      cyc << "\n";
      bullets(3);
      cyc << stl.text[1200 + b] << " WATER-CONTACT";
      bullets(72);
      cyc << "\n";
      bullets(100);
      cyc << "\n";
    }
    // The lines run three points either side of the keel and read their
    // neighbours: a body of fewer than 8 points around has no such lines.
    if (pt.r_dim < 8 || pt.r_dim > VEH_SECT_PTS) continue;
    const int s_end = pt.s_dim < VEH_SECTIONS ? pt.s_dim : VEH_SECTIONS;
    for (int r = pt.r_dim / 2 - 3; r <= pt.r_dim / 2 + 2; ++r) {
      int stepped = 0;
      for (int s = 0; s <= s_end - 2; ++s) {
        const float x = pt.part_x + 0.5f * (pt.geo_xyz[s][r][0] + pt.geo_xyz[s + 1][r][0]);
        const float y = pt.part_y + 0.5f * (pt.geo_xyz[s][r][1] + pt.geo_xyz[s + 1][r][1]);
        const float z = pt.part_z + 0.5f * (pt.geo_xyz[s][r][2] + pt.geo_xyz[s + 1][r][2]);
        if (handle_float_point(b, s, r, x, y, z, &stepped)) f.onground_any = f.onground_all = 1;
      }
    }
  }

  // 2. Afloat: the water rudder holds the hull to its path, and it splashes.
  if (f.onground_any) {
    float drift = f.psi - f.h_path;
    drift = wrap180(drift);
    const float Qw    = 0.5f * con.planet_rho_water * f.V_msc * f.V_msc;
    const float ratio = fltlim((v.water_rud_maxdef * steering_input(true) - drift) * 0.05f, -1.0f, 1.0f);
    const float F     = fltlim(ratio * v.water_rud_area * Qw, -v.m_empty, v.m_empty);
    f.fside_gear_acf -= F;
    f.N += F * v.water_rud_Z;

    if (mnw.totl_time - fms.time_last_play > 1.5f || mnw.totl_time < fms.time_last_play) {
      soun.SOUND_set(SND_SPLASH, fltlim(0.05f * f.V_msc, 0.0f, 1.0f), fltlim(0.02f * f.V_msc, 0.0f, 1.0f));
      fms.time_last_play = mnw.totl_time;
    }
  }

  // 3. The anchor pulls back toward where the brake was set.
  if (f.onground_any && stg.parkbrake > 0.5f) {
    const float ax = fltlim(-f.vx_acf_axis - 0.1f * (float)(f.dob_x - fms.anchor_x), -2.0f, 2.0f);
    const float az = fltlim(-f.vz_acf_axis - 0.1f * (float)(f.dob_z - fms.anchor_z), -2.0f, 2.0f);
    const float fs = f.m_total * ax, fa = f.m_total * az;
    const float x = v.anchor_xyz[0], y = v.anchor_xyz[1], z = v.anchor_xyz[2];
    f.fside_gear_acf += fs;
    f.faxil_gear_acf += fa;
    f.L += fs * y;
    f.M += fa * y;
    f.N += fa * x - fs * z;
  } else {
    fms.anchor_x = (float)f.dob_x;
    fms.anchor_z = (float)f.dob_z;
  }
}

// A water bomber scoops its load from the surface in 12 s and dumps it in 4.
void water_scoop() {
  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];
  if (!v.jett_is_water) return;
  const float dt = mnw.prd_FM;
  if (stg.water_scoop && f.onground_any && f.m_jettison < v.m_jettison && wheels_are_wet()) {
    f.faxil_aero_acf += (v.m_jettison / 12.0f) * f.V_msc;  // the scoop's drag
    f.m_jettison += (v.m_jettison / 12.0f) * dt;
  }
  if (f.is_dumping_water) {
    f.m_jettison -= (v.m_jettison / 4.0f) * dt;
    if (f.m_jettison <= 0.0f) f.is_dumping_water = 0;
  }
  f.m_jettison = fltlim(f.m_jettison, 0.0f, v.m_jettison);
}

}  // namespace

void ground_and_water_contact(uint64_t wings, uint64_t bodies) {
  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];
  steer_gear();

  f.onground_any = f.onground_all = 0;
  fms.wheels_down = fms.wing_down = fms.airframe_down = 0;
  for (int g = 0; g < GEARS; ++g)
    if (gear_here(v, g)) f.gear[g].tire_vrt_def_veh = f.gear[g].tire_skid_rat = 0.0f;

  if (wheels_are_wet())
    water_branch();
  else
    ground_branch(wings, bodies);
  water_scoop();
}

void low_speed_yaw_hold() {
  flt_struct& f = flt[0];
  if (!(f.V_msc < 1.0f && f.fnrml_gear_acf > f.m_total * con.g * 0.5f)) return;
  const float dt   = mnw.prd_FM;
  fms.running_Rdot = f.Rdot * dt + (1.0f - dt) * fms.running_Rdot;
  const float a    = fltlim((4.0f - std::fabs(f.R)) / 2.0f, 0.0f, 1.0f);
  const float b    = fltlim((4.0f - std::fabs(fms.running_Rdot)) / 2.0f, 0.0f, 1.0f);
  float       keep = 1.0f - a * b;
  if (veh[0].has_pre_rotate && stg.pre_rotating) keep = 0.0f;
  f.Rrad *= keep;
  f.R *= keep;
  f.Rdot *= keep;
}
