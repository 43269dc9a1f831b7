// FLTCALC_body.cpp -- the aerodynamic forces of the parts that do not fly on
// airfoils: bodies (subsonic body coefficients, or surface panels from the
// speed of sound), extended landing gear, fuselage speed brakes, drag chute.
// Runs: main thread, step 12 of each sub-step; get_body_coeffs also for the
// weapons. Reads veh[0], flt[0], con, mnw, stg.  Writes the aerodynamic
// totals and L, M, N of flt[0], stg.chute_deploy_rat and chute_vector_wrl,
// cyc (with mnw.cyc_out).

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTCALC_local.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"

// ===========================================================================
// [SECTION] Body coefficients
// ===========================================================================
// A body is a cylinder to the cross-flow (drag coefficient 0.27 broadside)
// and, at small angles, a weak lifting shape of 0.025 per degree; the two
// blend between 10 and 30 degrees angle of attack.
constexpr float CROSSFLOW_CD  = 0.27f;
constexpr float BODY_LIFT_DEG = 0.025f;

void get_body_coeffs(float s_frn, float s_sid, float s_top, float cd_0, float v_msc, float alph_rad, float* sublift,
                     float beta_rad, float* subside, float angl_rad, float* subdrag) {
  // Head-on the body shows its front, broadside the mean of side and top.
  const float a      = flt_abs(sinf(angl_rad));
  const float s_side = (s_sid + s_top) * 0.5f;
  const float s_use  = fltlim(s_frn + a * (s_side - s_frn), fltmin2(s_frn, s_side), fltmax2(s_frn, s_side));

  // Compressibility: Prandtl-Glauert held at Mach 0.8, a drag rise beyond.
  const float M = con.lcl_a > 0.0f ? v_msc / con.lcl_a : 0.0f;
  const float m = fltlim(M, 0.0f, 0.8f);
  float       f = 1.0f / sqrtf(1.0f - m * m);
  if (M > 0.8f) f += 2.5f * (M - 0.8f) * (M - 0.8f);

  const float cx = CROSSFLOW_CD * f;
  const float q  = v_msc * v_msc * con.lcl_r_met * 0.5f;
  const float cd = cx * flt_abs(sinf(angl_rad));

  const float cv_d = cx * sinf(alph_rad);
  const float cv_l = BODY_LIFT_DEG * (alph_rad * con.radtodeg) * cosf(alph_rad);
  const float cs_d = cx * sinf(beta_rad);
  const float cs_l = BODY_LIFT_DEG * (beta_rad * con.radtodeg) * cosf(beta_rad);

  // The angle of attack alone sets both blends.
  const float r  = fltlim((flt_abs(alph_rad * con.radtodeg) - 10.0f) * 0.05f, 0.0f, 1.0f);
  const float cv = fltlim(cv_l + r * (cv_d - cv_l), fltmin2(cv_l, cv_d), fltmax2(cv_l, cv_d));
  const float cs = fltlim(cs_l + r * (cs_d - cs_l), fltmin2(cs_l, cs_d), fltmax2(cs_l, cs_d));

  *sublift = cv * s_top * q;
  *subside = cs * s_sid * q;
  *subdrag = (cd + cd_0) * s_use * q;
}

// ===========================================================================
// [SECTION] Bodies
// ===========================================================================
// A coefficient for the dump; 0 where there is no pressure or no area.
static float dump_coeff(float force, float q_area) { return q_area != 0.0f ? force / q_area : 0.0f; }

// Supersonic body: linearised pressure on each panel of the surface grid
// (Ackeret, c = 2 turn / sqrt(M^2 - 1)), from the nose aft along each row,
// plus skin friction on the wetted area. Lift and drag only.
static void supersonic_panels(const veh_part_struct& pt, float V, float Q, float alpha, float beta, float* lift,
                              float* drag) {
  // Without a speed of sound (no air) only the floor of Mach 1.5 is left.
  const float M = con.lcl_a > 0.0f ? fltmax2(V / con.lcl_a, 1.5f) : 1.5f;
  const float k = 2.0f / sqrtf(M * M - 1.0f);
  *lift = *drag     = 0.0f;
  const int   r_dim = intlim(pt.r_dim, 0, VEH_SECT_PTS);
  const int   s_dim = intlim(pt.s_dim, 0, VEH_SECTIONS);
  const int   seam  = r_dim / 2 - 1;  // between the two halves of the body
  const auto& geo   = pt.geo_xyz;
  for (int r = 0; r < r_dim - 1; r++) {
    if (r == seam) continue;
    float a_old = 0.0f;
    for (int s = 0; s < s_dim - 1; s++) {
      const float* P00   = geo[s][r];
      const float* P01   = geo[s][r + 1];
      const float* P10   = geo[s + 1][r];
      const float* P11   = geo[s + 1][r + 1];
      const float  dx_dr = 0.5f * ((P01[0] - P00[0]) + (P11[0] - P10[0]));
      const float  dy_dr = 0.5f * ((P01[1] - P00[1]) + (P11[1] - P10[1]));
      const float  dx_ds = 0.5f * ((P10[0] - P00[0]) + (P11[0] - P01[0]));
      const float  dy_ds = 0.5f * ((P10[1] - P00[1]) + (P11[1] - P01[1]));
      const float  dz_ds = 0.5f * ((P10[2] - P00[2]) + (P11[2] - P01[2]));
      const float  St    = dx_dr * flt_abs(dz_ds);                                 // projected on the top
      const float  Sw    = sqrtf(dx_dr * dx_dr + dy_dr * dy_dr) * flt_abs(dz_ds);  // wetted
      if (!(dz_ds > 0.0f) || !(Sw > 0.0f)) continue;

      const float ap   = 0.5f * alpha - atanf(dy_ds / dz_ds);
      const float bp   = 0.5f * beta - atanf(dx_ds / dz_ds);
      const float a    = sqrtf(ap * ap + bp * bp);
      const float turn = a - a_old;
      a_old            = a;
      // Compression up to stagnation; expansion has no floor.
      const float c = fltmin2(turn * k, 1.0f);
      *lift += -c * cosf(ap) * St * Q;
      *drag += (c * sinf(a) + 0.0023f) * Sw * Q;
    }
  }
}

static void dump_body_state(int b, const veh_part_struct& pt, float vx, float vy, float vz, float V, float alpha,
                            float beta, float total) {
  const flt_struct& f = flt[0];
  cyc << "\n" << stl.text[1200 + b] << ":\n\n";
  const struct {
    const char* text;
    float       value;
    const char* unit;
  } lines[] = {
      {"\tlat arm of centroid\t\t\t\t\t\t=", pt.aero_x_os, " m pos right.\n"},
      {"\tvrt arm of centroid\t\t\t\t\t\t=", pt.aero_y_os, " m pos up.\n"},
      {"\tlon arm of centroid\t\t\t\t\t\t=", pt.aero_z_os, " m pos aft.\n\n"},
      {"\tair attacking aft from ahead\t\t\t=", f.vz_air_on_acf, " m/s.\n"},
      {"\tair attacking up from below\t\t\t\t=", f.vy_air_on_acf, " m/s.\n"},
      {"\tair attacking to the right\t\t\t\t=", f.vx_air_on_acf, " m/s.\n\n"},
      {"\tpost-prowash (if any) air aft from ahead=", vz, " m/s.\n"},
      {"\tpost-prowash (if any) air up from below =", vy, " m/s.\n"},
      {"\tpost-prowash (if any) air to the  right =", vx, " m/s.\n\n"},
      {"\tresultant total speed of air on body\t=", V, " m/s.\n"},
      {"\tangle of attack of body\t\t\t\t\t=", alpha * con.radtodeg, " deg.\n"},
      {"\tsideslip\t\t  of body\t\t\t\t=", beta * con.radtodeg, " deg.\n"},
      {"\ttotal body angle to airflow\t\t\t\t=", total * con.radtodeg, " deg.\n\n"},
  };
  for (const auto& l : lines) {
    cyc << l.text;
    fm_num(cyc, l.value, 7, 2);
    cyc << l.unit;
  }
  cyc << "\tbody front area\t\t\t\t\t\t\t=";
  fm_num(cyc, pt.area_frnt, 8, 3);
  cyc << " square meters.\n\tbody side  area for side force\t\t\t=";
  fm_num(cyc, pt.area_side, 8, 3);
  cyc << " square meters.\n\tbody top   area for lift force\t\t\t=";
  fm_num(cyc, pt.area_nrml, 8, 3);
  cyc << " square meters.\n\n";
}

static void dump_body_forces(const veh_part_struct& pt, float Q, float lift, float side, float drag) {
  cyc << "\tbody drag force=";
  fm_num(cyc, drag, 10, 2);
  cyc << " N. (is CD of ";
  fm_num(cyc, dump_coeff(drag, Q * pt.area_frnt), 10, 5);
  cyc << " based on frontal area)\n\tbody side force=";
  fm_num(cyc, side, 10, 2);
  cyc << " N. (is CL of ";
  fm_num(cyc, dump_coeff(side, Q * pt.area_side), 10, 5);
  cyc << " based on side area)\n\tbody lift force=";
  fm_num(cyc, lift, 10, 2);
  cyc << " N. (is CL of ";
  fm_num(cyc, dump_coeff(lift, Q * pt.area_nrml), 10, 5);
  cyc << " based on top area)\n\n";
}

// The slipstreams of the aircraft propellers that reach body pt's centroid
// (behind the disc, within its radius), added to the airflow.
static void add_body_prop_wash(const veh_part_struct& pt, float* vx, float* vy, float* vz) {
  const veh_struct& v  = veh[0];
  const flt_struct& f  = flt[0];
  const int         nt = intlim(v.num_thrustpoints, 0, VEH_ENGN);
  for (int e = 0; e < nt; e++) {
    if (!has_this_thru(0, e, 6)) continue;
    const int kind = v.engn[e].prop_type;
    if (kind == 3 || kind == 5 || kind == 6 || kind == 7) continue;  // rotors, tail rotors, lift fans
    const veh_part_struct& disc = v.part[e];
    const float            dx = pt.aero_x_os - disc.part_x, dy = pt.aero_y_os - disc.part_y;
    if (!(pt.aero_z_os - disc.part_z > 0.0f) || !(sqrtf(dx * dx + dy * dy) < v.wing[e].semilen_SEG)) continue;
    const float DV  = f.engn[e].DVinc;
    const float sig = f.engn[e].side_disc_cyclic * con.degtorad;
    const float tau = f.engn[e].vert_disc_cyclic * con.degtorad;
    *vx += -DV * sinf(sig);
    *vy += -DV * cosf(sig) * sinf(tau);
    *vz += DV * cosf(sig) * cosf(tau);
  }
}

static void body_forces(uint64_t bodies) {
  const veh_struct& v = veh[0];
  const flt_struct& f = flt[0];
  for (int b = 56; b < VEH_PART; b++) {
    if (!((bodies >> (b - 56)) & 1u)) continue;
    const veh_part_struct& pt = v.part[b];

    float vx = f.vx_air_on_acf, vy = f.vy_air_on_acf, vz = f.vz_air_on_acf;
    add_body_prop_wash(pt, &vx, &vy, &vz);

    // The body's own pitch and heading are stored in degrees.
    const float V     = sqrtf(vx * vx + vy * vy + vz * vz);
    const float alpha = flt_atan2(vy, vz) + pt.part_the * con.degtorad;
    const float beta  = flt_atan2(vx, vz) + pt.part_psi * con.degtorad;
    const float total = flt_atan2(sqrtf(vx * vx + vy * vy), vz);
    const float Q     = 0.5f * con.lcl_r_met * V * V;
    if (mnw.cyc_out) dump_body_state(b, pt, vx, vy, vz, V, alpha, beta, total);

    float lift = 0.0f, side = 0.0f, drag = 0.0f;
    if (V < con.lcl_a)
      get_body_coeffs(pt.area_frnt, pt.area_side, pt.area_nrml, pt.cd, V, alpha, &lift, beta, &side, total, &drag);
    else
      supersonic_panels(pt, V, Q, alpha, beta, &lift, &drag);

    // A jet or rocket nacelle's drag is in its engine's net thrust.
    if (b >= 77 && b <= 84) {
      const int e = b - 77;
      if (e < v.num_engines) {
        const int t = v.engn[e].engn_type;
        if (ENGN_is_jet(t) || ENGN_is_rocket(t)) drag = 0.0f;
      }
    }
    if (mnw.cyc_out) dump_body_forces(pt, Q, lift, side, drag);

    add_wind_axis_force(drag, side, lift, pt.aero_x_os, pt.aero_y_os, pt.aero_z_os);
    if (mnw.cyc_out) aero_forcerep("After body forces:");
  }
}

// ===========================================================================
// [SECTION] Landing gear
// ===========================================================================
// Extra tyres of the multi-wheel kinds 3 to 7, as a factor on one tyre's area.
static float tyre_count_factor(int gear_type) {
  switch (gear_type) {
    case 3:
      return 2.0f;
    case 4:
      return 1.2f;
    case 5:
      return 2.4f;
    case 6:
      return 2.8f;
    case 7:
      return 4.0f;
    default:
      return 1.0f;
  }
}

static void dump_gear(int g, const veh_gear_struct& gr, const float area[3], const float cd[3], const float drag[3]) {
  cyc << "Landing gear #" << g << ", deployed ";
  fm_num(cyc, gr.dep_rat, 7, 4);
  cyc << ":\n\tSTRUT area exposed (including actuating struts if retract)=";
  fm_num(cyc, area[0], 8, 3);
  cyc << " square meters.\n\tTIRES area exposed (tire may be largely hidden by fairing)=";
  fm_num(cyc, area[1], 8, 3);
  cyc << " square meters.\n\tDOORS area exposed (all gear doors, 0 for fixed-gear)\t  =";
  fm_num(cyc, area[2], 8, 3);
  cyc << " square meters.\n";
  const char* const names[3] = {"STRUT", "TIRES", "DOORS"};
  for (int i = 0; i < 3; i++) {
    cyc << "\t" << names[i] << " Cd\t\t\t\t\t\t\t\t\t\t\t\t  =";
    fm_num(cyc, cd[i], 10, 5);
    cyc << ".\n";
  }
  for (int i = 0; i < 3; i++) {
    cyc << "\tdrag of exposed " << names[i] << "\t\t\t\t\t\t\t\t\t  =";
    fm_num(cyc, drag[i], 10, 2);
    cyc << " N.\n";
  }
  cyc << "\tX/Y/Z=";
  fm_num(cyc, gr.x_nodef, 7, 2);
  cyc << " ";
  fm_num(cyc, gr.y_nodef, 7, 2);
  cyc << " ";
  fm_num(cyc, gr.z_nodef, 7, 2);
  cyc << " m.\n\n";
}

static void gear_drag() {
  const veh_struct& v       = veh[0];
  const flt_struct& f       = flt[0];
  const bool        retract = v.gear_retract != 0;
  for (int g = 0; g < VEH_GEAR; g++) {
    const veh_gear_struct& gr = v.gear[g];
    if (gr.gear_type == 0 || !(gr.dep_rat > 0.01f)) continue;

    // Strut, tyres, doors. A retracting gear has actuators beside its strut
    // and doors that stand open in the wind; a fixed one may hide its tyres
    // in a fairing.
    const float strut = gr.leg_len * gr.tire_radius * 0.5f;
    float       area[3], cd[3], drag[3];
    area[0] = retract ? strut * 1.5f : strut;
    cd[0]   = retract ? 0.3f : 0.05f;
    area[1] = 2.0f * gr.tire_radius * gr.tire_radius * 0.7f;
    if (!retract && has_this_body(0, 85 + g)) area[1] *= 0.1f;
    area[1] *= tyre_count_factor(gr.gear_type);
    cd[1]   = 0.25f;
    area[2] = retract ? 0.25f * strut : 0.0f;
    cd[2]   = retract ? 0.5f : 0.0f;

    for (int i = 0; i < 3; i++) {
      drag[i] = cd[i] * area[i] * f.Qstatic * gr.dep_rat;
      add_wind_axis_force(drag[i], 0.0f, 0.0f, gr.x_nodef, gr.y_nodef, gr.z_nodef);
    }
    if (mnw.cyc_out) dump_gear(g, gr, area, cd, drag);
  }
  if (mnw.cyc_out) aero_forcerep("After gear forces:");
}

// ===========================================================================
// [SECTION] Speed brakes and chute
// ===========================================================================
static void speedbrake_drag() {
  const veh_struct& v = veh[0];
  const flt_struct& f = flt[0];
  if (!(f.sbrk_rat > 0.0f)) return;
  for (int k = 0; k < VEH_SBRK; k++) {
    const veh_door_struct& sb = v.sbrk[k];
    if (sb.type == 0) continue;
    float vx = f.vx_air_on_acf, vy = f.vy_air_on_acf, vz = f.vz_air_on_acf;
    inc_v(&vx, &vy, &vz, sb.xyz[0], sb.xyz[1], sb.xyz[2]);
    const float V2   = vx * vx + vy * vy + vz * vz;
    const float Se   = sb.area * sinf(fltlim(sb.ang_now, 0.0f, 180.0f) * con.degtorad);
    const float drag = V2 * Se * 1.23f * con.lcl_r_met * 0.5f;  // flat plate, Cd 1.23
    add_wind_axis_force(drag, 0.0f, 0.0f, sb.xyz[0], sb.xyz[1], sb.xyz[2]);
    if (!mnw.cyc_out) continue;
    cyc << "fuselage-mounted speedbrakes:\n   angle    =";
    fm_num(cyc, sb.ang_now, 7, 2);
    cyc << " deg, 0=fully-retracted, 90=fully-exentended.\n   speed    =";
    fm_num(cyc, sqrtf(V2), 7, 2);
    cyc << " m/s.\n   S total  =";
    fm_num(cyc, sb.area, 8, 3);
    cyc << " m*m.\n   S exposed=";
    fm_num(cyc, Se, 8, 3);
    cyc << " m*m.\n   drag     =";
    fm_num(cyc, drag, 10, 2);
    cyc << " N.\n";
    aero_forcerep("After speedbrake forces:");
  }
}

static void chute_drag() {
  const veh_struct& v = veh[0];
  const flt_struct& f = flt[0];
  if (!(v.chute_area > 0.0f) || !stg.chute_on) {
    stg.chute_deploy_rat = 0.0f;
    return;
  }
  float vx = f.vx_air_on_acf, vy = f.vy_air_on_acf, vz = f.vz_air_on_acf;
  inc_v(&vx, &vy, &vz, 0.0f, v.chute_Y, v.chute_Z);
  const float q2   = con.lcl_r_met * (vx * vx + vy * vy + vz * vz);
  const float drag = stg.chute_deploy_rat * (v.chute_area * 1.2f) * q2 * 0.5f;
  add_wind_axis_force(drag, 0.0f, 0.0f, 0.0f, v.chute_Y, v.chute_Z);
  if (mnw.cyc_out) {
    cyc << "  chute adding ";
    fm_num(cyc, drag, 10, 2);
    cyc << " N of drag.\n";
    aero_forcerep("After chute forces:");
  }

  // The line streams downwind, sagging by 1 m/s; it swings round faster the
  // harder the air pulls.
  const float dt = mnw.prd_FM;
  float       wx, wy, wz;
  any_to_wrl(vx, vy, vz, &wx, &wy, &wz, f.sin_psi, f.cos_psi, f.sin_the, f.cos_the, f.sin_phi, f.cos_phi);
  const float speed = sqrtf(wx * wx + wy * wy + wz * wz);
  const float d     = speed > 1.0f ? speed : 1.0f;
  const float u[3]  = {wx / d, (wy - 1.0f) / d, wz / d};
  const float bl    = fltlim(0.05f * dt * (q2 + 1.0f), 0.0f, 1.0f);
  for (int i = 0; i < 3; i++) stg.chute_vector_wrl[i] = u[i] * bl + stg.chute_vector_wrl[i] * (1.0f - bl);

  // Fully open 2 s after release; this sub-step's drag used the ratio before.
  stg.chute_deploy_rat = fltlim(stg.chute_deploy_rat + 0.5f * dt, 0.0f, 1.0f);
}

void body_gear_brake_chute_drag(uint64_t bodies) {
  body_forces(bodies);
  gear_drag();
  speedbrake_drag();
  chute_drag();
}
