// FLTCALC.cpp -- one sub-step of the user's aircraft: the order of the force
// build-up, the running totals, ground effect, downwash and lift centroids,
// mass and inertia, accelerations and the integration of rates and
// velocities.
// Runs: main thread, twice per frame from the user's aircraft step.
// Reads: veh[0], flt[0], flt[1] (a carrying aircraft), con, mnw, stg, msc.
// Writes: flt[0], fms, cyc (with mnw.cyc_out), xer (a source gone
// non-finite).
//
// [SECTION] index: State -- Moments and wind axes -- Sources not yet
// modelled -- Ground effect, downwash and lift centroids -- Mass and
// inertia -- Accelerations -- The sub-step

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/log_repeat.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTCALC_local.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/PROPEL.h"
#include "flightmodel/WPN.h"
#include "flightmodel/hl_inline.h"

// ===========================================================================
// [SECTION] State
// ===========================================================================
fm_state_struct fms;
static_assert(FM_WING_SLOTS == FLT_WING_COUNT, "fms.forces_zero: one flag per flt wing slot");

constexpr int FAIL_SEPARATION = 416;  // + engine

// Mass and inertia never reach 0: a design without them would divide by 0.
constexpr float MASS_FLOOR_KG    = 0.001f;
constexpr float INERTIA_FLOOR_MI = 0.001f;

constexpr float LOAD_FACTOR_LIMIT = 1000.0f;   // g
constexpr float ANG_ACCEL_LIMIT   = 10000.0f;  // deg/s^2

// ===========================================================================
// [SECTION] Moments and wind axes
// ===========================================================================
void add_moment_at(float fside, float fnrml, float faxil, float x, float y, float z) {
  flt_struct& f = flt[0];
  f.L += fside * y - fnrml * x;
  f.M += faxil * y - fnrml * z;
  f.N += faxil * x - fside * z;
}

void add_wind_axis_force(float D, float S, float Lf, float x, float y, float z) {
  flt_struct& f     = flt[0];
  const float fnrml = D * f.sin_alph + Lf * f.cos_alph;
  const float fside = D * f.sin_beta + S * f.cos_beta;
  const float faxil = (D * f.cos_alph - Lf * f.sin_alph) * f.cos_beta - S * f.sin_beta;
  f.fnrml_aero_acf += fnrml;
  f.fside_aero_acf += fside;
  f.faxil_aero_acf += faxil;
  add_moment_at(fside, fnrml, faxil, x, y, z);
}

// A source that left a total NaN or infinite would carry it through every
// later step; take that total as 0 and say which source gave it.
static void keep_totals_finite(const char* source) {
  flt_struct& f = flt[0];
  // The usual case, eight times a sub-step: every total finite.
  if (std::isfinite(f.faxil_aero_acf + f.fside_aero_acf + f.fnrml_aero_acf + f.faxil_gear_acf + f.fside_gear_acf +
                    f.fnrml_gear_acf + f.faxil_prop_acf + f.fside_prop_acf + f.fnrml_prop_acf) &&
      std::isfinite(f.L) && std::isfinite(f.M) && std::isfinite(f.N))
    return;
  const struct {
    float*      total;
    const char* name;
  } totals[] = {
      {&f.faxil_aero_acf, "faxil_aero_acf"},
      {&f.fside_aero_acf, "fside_aero_acf"},
      {&f.fnrml_aero_acf, "fnrml_aero_acf"},
      {&f.faxil_gear_acf, "faxil_gear_acf"},
      {&f.fside_gear_acf, "fside_gear_acf"},
      {&f.fnrml_gear_acf, "fnrml_gear_acf"},
      {&f.faxil_prop_acf, "faxil_prop_acf"},
      {&f.fside_prop_acf, "fside_prop_acf"},
      {&f.fnrml_prop_acf, "fnrml_prop_acf"},
      {&f.L, "L"},
      {&f.M, "M"},
      {&f.N, "N"},
  };
  for (int i = 0; i < (int)std::size(totals); i++) {
    const auto& t = totals[i];
    if (std::isfinite(*t.total)) continue;
    // A source that fails once fails every frame: one line per aircraft
    // load, then a count a minute.
    char label[96];
    std::snprintf(label, sizeof label, "set_vel_flight: %s left %s not finite", source, t.name);
    if (LOG_repeat_first(xer, source, __LINE__, i, label))
      xer << "set_vel_flight: " << source << " left " << t.name << " at " << *t.total << "; taken as 0\n";
    *t.total = 0.0f;
  }
}

// ===========================================================================
// [SECTION] Ground effect, downwash and lift centroids
// ===========================================================================
float ret_ge_hgt_mtrs(int en) {
  if (en < 0 || en >= VEH_WING) return 0.0f;
  const veh_struct&      v  = veh[0];
  const flt_struct&      f  = flt[0];
  const veh_wing_struct& vw = v.wing[en];
  const veh_part_struct& pt = v.part[en];

  // Wings and tailplanes, or a rotor disc lying nearer flat than on edge.
  bool takes = false;
  if (en >= 8)
    takes = flt_abs(vw.dihednow) < 45.0f;
  else
    takes = f.engn[en].vert_disc_cyclic > 45.0f && flt_abs(f.engn[en].side_disc_cyclic) < 45.0f;
  if (!takes) return 0.0f;

  float X = pt.part_x, Y = pt.part_y, Z = pt.part_z;
  if (en >= 8) {
    // Half-way out along the span.
    const flt_wing_struct& fw = f.wing[en];
    const float            s  = (float)vw.els * 0.5f * vw.element_len;
    X += vw.lat_sign * fw.cos_act_dihed * s * fw.cos_act_sweep;
    Y += fw.sin_act_dihed * s * fw.cos_act_sweep;
    Z += s * fw.sin_act_sweep;
  }
  // Roll and pitch only: a heading turns no point up or down, and the ground
  // is taken as level at its height under the centre of gravity.
  const float h = (Y * f.cos_phi - X * f.sin_phi) * f.cos_the - Z * f.sin_the + (float)f.dob_y - f.terrain_y_cg;
  if (mnw.cyc_out) {
    cyc << "\n" << stl.text[1200 + en] << " height above ground in meters=";
    fm_num(cyc, h, 7, 2);
    cyc << ".\n";
  }
  return h;
}

static bool has_wing(uint64_t wings, int w) { return (wings >> w) & 1u; }

void ground_effect_ratios(uint64_t wings) {
  const veh_struct& v = veh[0];
  flt_struct&       f = flt[0];
  // Out of ground effect every factor is 1.
  for (int w = 0; w < FLT_WING_COUNT; w++) {
    flt_wing_struct& fw = f.wing[w];
    fw.CL_grndeffect    = 1.0f;
    fw.CD_grndeffect    = 1.0f;
    fw.wash_grndeffect  = 1.0f;
  }
  for (int w = 0; w < 40; w++) {
    if (!(w < 8 ? has_this_wing(0, w) : has_wing(wings, w))) continue;
    const float h = ret_ge_hgt_mtrs(w);
    if (!(h > 0.0f)) continue;  // on or below the ground plane (or no height): no effect
    const veh_wing_struct& vw   = v.wing[w];
    const float            hmin = 0.1f * h;
    const float            rc   = h / fltmax2(vw.average_mac, hmin);         // height in chords
    const float            rs   = h / fltmax2(2.0f * vw.semilen_JND, hmin);  // height in spans
    // The wake's onset: 0.1 up to half a chord, 0.2 at one chord, 0.3 from 1.5.
    const float      g  = fltlim(0.1f + 0.2f * (rc - 0.5f), 0.1f, 0.3f);
    flt_wing_struct& fw = f.wing[w];
    fw.wash_grndeffect  = fltlim(rs / g, 0.0f, 1.0f);
    // From 16 chords (16 spans) up the fourth root is 2 and both factors sit
    // on their limit of 1: the powers are left out, as they are in flight.
    fw.CL_grndeffect = rc >= 16.0f ? 1.0f : fltlim(2.0f - powf(rc, 0.25f), 1.0f, 2.0f);
    fw.CD_grndeffect = rs >= 16.0f ? 1.0f : fltlim(powf(rs, 0.25f), 0.0f, 1.0f);
  }
}

void downwash_and_centroids(uint64_t wings) {
  const veh_struct& v = veh[0];
  flt_struct&       f = flt[0];

  // What each surface shed this sub-step reaches those behind it in the
  // next; a supersonic aircraft outruns its downwash.
  for (int washee = 8; washee < 40; washee++)
    for (float& d : f.wing[washee].downwash_deg) d = 0.0f;
  if (f.Mach < 1.0f) {
    // Washer by washer, so that a surface that shed nothing (most of the
    // slots) costs one test, not one per element of every surface behind
    // it; each element still takes its washers in the same order.
    for (int washer = 8; washer < 40; washer++) {
      const float shed = fms.downwash_from[washer];
      if (shed == 0.0f) continue;
      for (int washee = 8; washee < 40; washee++) {
        flt_wing_struct& fw      = f.wing[washee];
        const int32_t*   on      = v.in_downwash[washee][washer];
        const int        els     = intlim(v.wing[washee].els, 0, VEH_ELS);
        float            cos_rel = 0.0f;
        bool             have    = false;
        for (int el = 0; el < els; el++) {
          if (!on[el]) continue;
          if (!have) {
            // A surface at an angle to the washer feels only the part of the wash across it.
            cos_rel = cosf((v.wing[washer].dihednow - v.wing[washee].dihednow) * con.degtorad);
            have    = true;
          }
          fw.downwash_deg[el] -= shed * cos_rel;
        }
      }
    }
  }

  // Where along the span the dynamic pressure acts: a weight per station that
  // is 1 while that point is at or inside mid-span and 0 at the tip.
  for (int w = 0; w < VEH_WING; w++) {
    if (!(w < 8 ? has_this_wing(0, w) : has_wing(wings, w))) continue;
    const veh_wing_struct& vw       = v.wing[w];
    flt_wing_struct&       fw       = f.wing[w];
    const int              els      = intlim(vw.els, 0, VEH_ELS);
    const int              stations = w < 8 ? 4 : 1;
    for (int b = 0; b < stations; b++) {
      float A = 0.0f, B = 0.0f;
      for (int el = 0; el < els; el++) {
        const float v1 = fw.v_el[el][b] + 0.001f;
        const float qs = v1 * v1 * vw.el_s[el];
        A += qs * ((float)el + 0.5f);
        B += qs;
      }
      // No element area: nothing to place, the whole pressure counts.
      if (!(B > 0.0f) || els == 0) {
        fw.Q_centroid_loc[b] = 1.0f;
        continue;
      }
      const float fc       = fltlim(A / ((float)els * B), 0.0f, 1.0f);
      fw.Q_centroid_loc[b] = sqrtf(fltlim(1.0f - 2.0f * (fc - 0.5f), 0.0f, 1.0f));
    }
  }
}

// ===========================================================================
// [SECTION] Mass and inertia
// ===========================================================================
void inc_mass_mi(float x, float y, float z, float dm, const char* comment) {
  flt_struct& f = flt[0];
  f.m_total += dm;
  f.Jxx_total += dm * (y * y + z * z);
  f.Jyy_total += dm * (x * x + z * z);
  f.Jzz_total += dm * (x * x + y * y);
  // The offset mass under the load factors of the previous sub-step.
  const float gdm = con.g * dm;
  f.M += gdm * (f.g_nrml * z - f.g_axil * y);
  f.N += gdm * (f.g_side * z - f.g_axil * x);
  f.L += gdm * (f.g_nrml * x - f.g_side * y);
  if (mnw.cyc_out) {
    cyc << "I am adding mass or the " << comment << ", adding " << dm << " kg, and changing the moments to:\n";
    cyc << "\tL=";
    fm_num(cyc, f.L, 10, 2);
    cyc << " N-m, pos right.\n\tM=";
    fm_num(cyc, f.M, 10, 2);
    cyc << " N-m, pos up.\n\tN=";
    fm_num(cyc, f.N, 10, 2);
    cyc << " N-m, pos right.\n";
  }
}

static void mass_and_inertia() {
  const veh_struct& v = veh[0];
  flt_struct&       f = flt[0];

  const float jato_kg = f.jato_left * v.jato_thrust * v.jato_sfc / 3600.0f / con.g;
  // A slung load hangs on its line and pulls through it instead.
  const float jett_kg = v.jett_is_slung ? 0.0f : f.m_jettison;
  f.m_total           = jato_kg + (1.0f + f.frame_ice) * v.m_empty + f.m_fixed + jett_kg;
  f.Jxx_total         = v.Jxx_unitmass * f.m_total;
  f.Jyy_total         = v.Jyy_unitmass * f.m_total;
  f.Jzz_total         = v.Jzz_unitmass * f.m_total;

  inc_mass_mi(v.m_shift_dx * f.FC_roll, 0.0f, v.m_shift_dz * f.FC_ptch, f.m_shift, "mass shift");

  const int tanks = intlim(v.num_tanks, 0, VEH_TANKS);
  for (int t = 0; t < tanks; t++)
    inc_mass_mi(v.tank_xyz[t][0], v.tank_xyz[t][1], v.tank_xyz[t][2], f.m_fuel[t], "fuel");

  const int thrust_points = intlim(v.num_thrustpoints, 0, VEH_ENGN);
  for (int e = 0; e < thrust_points; e++) {
    if (!FAIL_is_failed(f, FAIL_SEPARATION + e)) continue;
    inc_mass_mi(v.part[e].part_x, v.part[e].part_y, v.part[e].part_z, -v.engn[e].engn_mass, "engine");
  }

  for (int w = 0; w < VEH_WATT; w++) {
    if (v.watt[w].watt_name[0] == 0) continue;
    const wpn_struct& wp = v.wpn[w];
    float             dm = wp.added_mass;
    // A weapon flying free no longer rides on the aircraft.
    if (wpn_can_exist(0, w) && !(wp.free_flyer && wp.action_mode)) dm += wp.total_weapon_mass_now;
    inc_mass_mi(v.watt[w].watt_x - wp.part.part_x, v.watt[w].watt_y - wp.part.part_y, v.watt[w].watt_z - wp.part.part_z,
                dm, "weapon");
  }

  f.m_total   = fltmax2(f.m_total, MASS_FLOOR_KG);
  f.Jxx_total = fltmax2(f.Jxx_total, INERTIA_FLOOR_MI);
  f.Jyy_total = fltmax2(f.Jyy_total, INERTIA_FLOOR_MI);
  f.Jzz_total = fltmax2(f.Jzz_total, INERTIA_FLOOR_MI);
}

// ===========================================================================
// [SECTION] Accelerations
// ===========================================================================
static void linear_accelerations() {
  const veh_struct& v = veh[0];
  flt_struct&       f = flt[0];
  const float       g = con.g;

  f.g_nrml = fltlim((f.fnrml_prop_acf + f.fnrml_aero_acf + f.fnrml_gear_acf) / f.m_total / g, -LOAD_FACTOR_LIMIT,
                    LOAD_FACTOR_LIMIT);
  f.g_axil = fltlim((f.faxil_prop_acf + f.faxil_aero_acf + f.faxil_gear_acf) / f.m_total / g, -LOAD_FACTOR_LIMIT,
                    LOAD_FACTOR_LIMIT);
  f.g_side = fltlim((f.fside_prop_acf + f.fside_aero_acf + f.fside_gear_acf) / f.m_total / g, -LOAD_FACTOR_LIMIT,
                    LOAD_FACTOR_LIMIT);

  any_to_wrl(f.g_side * g, f.g_nrml * g, f.g_axil * g, &f.ax, &f.ay, &f.az, f.sin_psi, f.cos_psi, f.sin_the, f.cos_the,
             f.sin_phi, f.cos_phi);

  // Gravity toward the planet's centre, below the local frame's origin.
  const float X = (float)f.dob_x;
  const float Y = con.planet_rad + (float)f.dob_y;
  const float Z = (float)f.dob_z;
  const float r = sqrtf(X * X + Y * Y + Z * Z);
  if (r > 0.0f) {
    f.ax -= con.lcl_g * X / r;
    f.ay -= con.lcl_g * Y / r;
    f.az -= con.lcl_g * Z / r;
  }

  // Buoyancy of the displaced water, acting at its own height.
  const float B = v.m_displaced * g * f.disp_rat * con.lcl_sig;
  f.ay += B / f.m_total;
  f.M -= B * f.sin_the * v.m_displaced_Y;
  f.L -= B * f.sin_phi * v.m_displaced_Y;

  // The centre of gravity away from the reference point.
  f.N += f.g_side * g * f.cgz_ref_to_default * f.m_total;
  f.M += f.g_nrml * g * f.cgz_ref_to_default * f.m_total;

  f.g_total = sqrtf(f.ax * f.ax + (f.ay + con.lcl_g) * (f.ay + con.lcl_g) + f.az * f.az) / g;
}

static void angular_accelerations() {
  flt_struct& f = flt[0];
  f.Pdot        = f.L / f.Jzz_total * con.radtodeg;
  f.Qdot        = f.M / f.Jxx_total * con.radtodeg;
  f.Rdot        = f.N / f.Jyy_total * con.radtodeg;

  // Stability augmentation at the user's strengths (pitch, roll, yaw).
  f.Pdot -= (4.0f * fltlim(f.phi, -10.0f, 10.0f) + f.P) * mnw.damp_rat[1];
  f.Qdot -= (6.0f * fltlim(f.the, -10.0f, 10.0f) + f.Q) * mnw.damp_rat[0];
  f.Rdot -= mnw.damp_rat[2] * f.R;

  f.Pdot = fltlim(f.Pdot, -ANG_ACCEL_LIMIT, ANG_ACCEL_LIMIT);
  f.Qdot = fltlim(f.Qdot, -ANG_ACCEL_LIMIT, ANG_ACCEL_LIMIT);
  f.Rdot = fltlim(f.Rdot, -ANG_ACCEL_LIMIT, ANG_ACCEL_LIMIT);
}

// Riding on the carrier (aircraft slot 1): no motion of our own.
static void carried_state() {
  if (!stg.car_inprog) return;
  flt_struct& f = flt[0];
  f.ax = f.ay = f.az = 0.0f;
  f.P = f.Q = f.R = 0.0f;
  f.Prad = f.Qrad = f.Rrad = 0.0f;
  f.Pdot = f.Qdot = f.Rdot = 0.0f;
  f.vx                     = flt[1].vx;
  f.vy                     = flt[1].vy;
  f.vz                     = flt[1].vz;
}

static void integrate(float dt) {
  const veh_struct& v = veh[0];
  flt_struct&       f = flt[0];
  f.P += f.Pdot * dt;
  f.Q += f.Qdot * dt;
  f.R += f.Rdot * dt;
  f.vx += f.ax * dt;
  f.vy += f.ay * dt;
  f.vz += f.az * dt;

  // Settling after a crash or a reset.
  if (mnw.totl_time < msc.crash_damp_timeout) {
    const float k = 1.0f - 5.0f * dt;
    f.P *= k;
    f.Q *= k;
    f.R *= k;
    f.vx *= k;
    f.vy *= k;
    f.vz *= k;
  }
  // An open drag chute steadies the rates.
  if (v.chute_area > 0.0f && stg.chute_on) {
    const float k = 1.0f - dt * stg.chute_deploy_rat * 0.1f;
    f.P *= k;
    f.Q *= k;
    f.R *= k;
  }
  f.Prad = f.P * con.degtorad;
  f.Qrad = f.Q * con.degtorad;
  f.Rrad = f.R * con.degtorad;
}

// ===========================================================================
// [SECTION] The sub-step
// ===========================================================================
void set_vel_flight(int iter) {
  flt_struct& f = flt[0];

  // 1. Predictor: only the dump shows it, the build-up uses the state as it is.
  {
    const float cur[5] = {f.alpha, f.beta, f.Prad, f.Qrad, f.Rrad};
    float*      old[5] = {&fms.o_A, &fms.o_B, &fms.o_P, &fms.o_Q, &fms.o_R};
    float*      use[5] = {&fms.A_use, &fms.B_use, &fms.P_use, &fms.Q_use, &fms.R_use};
    for (int i = 0; i < 5; i++) {
      const float del = cur[i] - *old[i];
      *old[i]         = cur[i];
      *use[i]         = cur[i] + 0.75f * del;
    }
  }

  // 2. Clear what each sub-step writes afresh.
  for (int w = 0; w < FLT_WING_COUNT; w++) {
    flt_wing_struct& fw = f.wing[w];
    fw.nrml_force_path  = 0.0f;
    fw.axil_force_path  = 0.0f;
    // Only the slots written since the last clear hold forces: clearing all
    // 56 records (27 kB) each sub-step cost more than the wing elements' own
    // arithmetic.
    if (fms.forces_zero[w]) continue;
    std::memset(fw.force_XYZ, 0, sizeof fw.force_XYZ);  // all 0.0f
    fms.forces_zero[w] = 1;
  }
  for (int g = 0; g < FLT_GEAR_COUNT; g++) f.gear[g].tire_TRQ = 0.0f;

  // 3. Dump header.
  if (mnw.cyc_out) cycle_dump_header();

  // 4. Ground effect, before any lifting surface is evaluated. The wing
  // slots present, for this step and the wing, downwash, contact and
  // coefficient steps: nothing in the sub-step fails a wing or changes a
  // part.
  const uint64_t wings = wings_present(0);
  ground_effect_ratios(wings);

  // 5. Running totals start at 0.
  f.faxil_aero_acf = f.fside_aero_acf = f.fnrml_aero_acf = 0.0f;
  f.faxil_gear_acf = f.fside_gear_acf = f.fnrml_gear_acf = 0.0f;
  f.faxil_prop_acf = f.fside_prop_acf = f.fnrml_prop_acf = 0.0f;
  f.L = f.M = f.N = 0.0f;

  // 6. Blown flaps, before the engines set the throttles they read.
  set_blown_flap_rat();

  // 7. Engines, propellers and rotors, rockets (fuel burns on the first sub-step only).
  propulsive_forces(iter);
  keep_totals_finite("engines");

  // 8. Electrical load.
  electrical_balance();

  // 9. Tow, winch and slung-load lines.
  tow_winch_and_sling();
  keep_totals_finite("lines");

  // 10. Wing elements, with the downwash of the previous sub-step.
  wing_element_forces(wings);
  keep_totals_finite("wing elements");

  // 11. Downwash and lift centroids for the next sub-step.
  downwash_and_centroids(wings);

  // 12. Bodies, gear drag, speed brakes, chute.
  // The bodies present, for this step and the contact step: a nacelle goes
  // with its engine, which nothing from here on separates.
  const uint64_t bodies = bodies_present(0);
  body_gear_brake_chute_drag(bodies);
  keep_totals_finite("bodies and drag");

  // 13. Steering, ground or water contact, water scoop.
  ground_and_water_contact(wings, bodies);
  keep_totals_finite("ground contact");

  // 14. Arresting wire and catapult.
  wire_and_catapult();
  keep_totals_finite("wire and catapult");

  // 15. Weapons.
  force_weapons();
  keep_totals_finite("weapons");

  // 16. Mass and inertia (offset masses add their moments).
  mass_and_inertia();
  keep_totals_finite("mass and inertia");

  // 17. Load factors and linear accelerations.
  linear_accelerations();

  // 18. Angular accelerations.
  angular_accelerations();

  // 19. Carried by another aircraft; tow wake; yaw hold at low speed.
  carried_state();
  tow_wake_bumps();
  low_speed_yaw_hold();

  // 20. Rates and velocities.
  integrate(mnw.prd_FM);

  // 21. Grand totals, overall coefficients, stability report.
  if (mnw.cyc_out) grand_totals_dump();
  set_overall_coefficients(wings);
  stability_report();
}
