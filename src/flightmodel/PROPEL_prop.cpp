// PROPEL_prop.cpp -- the blade-element model of one propeller, rotor or lift
// fan, with the steered rotor disc's cyclic commands, flapping, disc tilt,
// mast bumping, hinge offset, hub forces and coning.
// Runs: main thread, once per disc per sub-step from the drive train.
// Reads: veh[0], flt[0], con, mnw, randrat, wind, the terrain.
// Writes: flt[0].engn[en], flt[0].wing[en] (blade stations), the propulsive
// totals, L, M, N, failures of a blade strike, cyc (with mnw.cyc_out).
//
// Disc axes: with S = side_disc_cyclic and V = vert_disc_cyclic the disc's
// right, up and aft (shaft) axes in aircraft axes are
//   right = (cos S, -sin S sin V, sin S cos V), up = (0, cos V, sin V),
//   aft = (-sin S, -cos S sin V, cos S cos V).
// Air moving along aft moves through the disc the way the wash goes.
//
// [SECTION] index: Disc axes and flow -- Steered disc -- Stations --
// The disc

#include <cmath>
#include <string>

#include "aircraft/INITPLN.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_veh.h"
#include "core/terrain_query.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTCALC_local.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/PROPEL.h"
#include "flightmodel/PROPEL_local.h"
#include "flightmodel/wind.h"

using namespace propel;

float get_dv_total(float dv_old, float thrust, float area, float v_axial) {
  const float dt = mnw.prd_FM;
  float       w  = flt_abs(v_axial + dv_old);
  if (w < 1.0f) w = 1.0f;
  // A ring without area carries no momentum: its wash only decays.
  const float target = area != 0.0f ? thrust / (area * fltmax2(con.lcl_r_met, 0.001f) * w) : 0.0f;
  return dv_old * (1.0f - dt) + dt * target;
}

namespace {

const std::string prop_rule100(100, '\xA5');

struct vec3 {
  float x, y, z;
};
inline float dot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The working values of one call.
struct disc_call {
  int   en;
  vec3  right, up, aft;
  float S, V;  // radians
  int   apply_cyclic_def, apply_disc_tilt, steer_disc, cw;
  float vx_inc, vy_inc, vz_inc;
  float v_rgt, v_up, v_aft, v_aft_aero;
  float clear_v_kts, side_v_kts;
  float dirty_fac, settle_rat;
  float ccr;  // cyclic control ratio
  float M_PRP_on_HUB, N_PRP_on_HUB;
  float L_HUB_on_COG, M_HUB_on_COG, N_HUB_on_COG;
  float L_PRP_on_COG, M_PRP_on_COG, N_PRP_on_COG;
  float R_tip;
};

vec3 to_acf(const disc_call& c, float dx, float dy, float dz) {
  return {dx * c.right.x + dy * c.up.x + dz * c.aft.x, dx * c.right.y + dy * c.up.y + dz * c.aft.y,
          dx * c.right.z + dy * c.up.z + dz * c.aft.z};
}

void num_line(const char* label, float v, int w, int p, const char* tail) {
  cyc << label;
  fm_num(cyc, v, w, p);
  cyc << tail;
}

// ===========================================================================
// [SECTION] Disc axes and flow
// ===========================================================================
void disc_axes(disc_call& c) {
  const flt_engn_struct& fe = flt[0].engn[c.en];
  c.S                       = fe.side_disc_cyclic * con.degtorad;
  c.V                       = fe.vert_disc_cyclic * con.degtorad;
  const float sS = sinf(c.S), cS = cosf(c.S), sV = sinf(c.V), cV = cosf(c.V);
  c.right = {cS, -sS * sV, sS * cV};
  c.up    = {0.0f, cV, sV};
  c.aft   = {-sS, -cS * sV, cS * cV};
}

void hub_flow(disc_call& c) {
  const flt_struct&      f  = flt[0];
  const flt_engn_struct& fe = f.engn[c.en];
  c.vx_inc = c.vy_inc = c.vz_inc = 0.0f;
  inc_v(&c.vx_inc, &c.vy_inc, &c.vz_inc, fe.XYZ[0], fe.XYZ[1], fe.XYZ[2]);
  const vec3 air = {f.vx_air_on_acf + c.vx_inc, f.vy_air_on_acf + c.vy_inc, f.vz_air_on_acf + c.vz_inc};
  c.v_rgt        = dot(air, c.right);
  c.v_up         = dot(air, c.up);
  c.v_aft        = dot(air, c.aft);
  if (veh[0].engn[c.en].prop_type == 6) {
    c.v_rgt = c.v_up = 0.0f;
    if (f.vect_rat < 0.01f) c.v_aft = 0.0f;
  }
  c.v_aft_aero  = c.v_aft + 0.5f * fe.DVinc;
  c.clear_v_kts = sqrtf(c.v_rgt * c.v_rgt + c.v_up * c.v_up + c.v_aft_aero * c.v_aft_aero) * con.msctokts;
  c.side_v_kts  = sqrtf(c.v_rgt * c.v_rgt + c.v_up * c.v_up) * con.msctokts;
}

// Ground effect, dirty air and settling with power.
void dirty_air(disc_call& c) {
  const flt_engn_struct& fe      = flt[0].engn[c.en];
  float                  hgt_fac = 1.0f;
  const float            semi    = veh[0].wing[c.en].semilen_JND;
  const float            hgt_rat = semi > 0.0f ? ret_ge_hgt_mtrs(c.en) / (2.0f * semi) : 0.0f;
  if (hgt_rat > 0.0f) hgt_fac = fltlim(hgt_rat, 0.0f, 1.0f);

  if (c.clear_v_kts <= 20.0f) {
    const float e = 0.75f * hgt_fac + 0.75f;
    c.dirty_fac   = interp(15.0f, e, 20.0f, 1.25f, c.clear_v_kts);
    c.dirty_fac   = fltlim(c.dirty_fac, fltmin2(e, 1.25f), fltmax2(e, 1.25f));
  } else {
    c.dirty_fac = fltlim(1.25f - (c.clear_v_kts - 20.0f) / 140.0f, 1.0f, 1.25f);
  }
  c.dirty_fac *= fltlim(1.0f - 0.07f * (c.side_v_kts - 20.0f), 0.3f, 1.0f);

  c.settle_rat  = 0.0f;
  const float d = 0.6f * fe.DVinc;  // wash below the rotor
  const float r = -c.v_aft;         // descent rate, up through the disc
  if (c.steer_disc && c.side_v_kts < 10.0f && r > 0.0f && d > 0.0f && r >= 0.9f * d && r <= 2.1f * d) {
    if (r <= 1.1f * d)
      c.settle_rat = fltlim(interp(0.9f * d, 0.0f, 1.1f * d, 1.0f, r), 0.0f, 1.0f);
    else if (r <= 1.9f * d)
      c.settle_rat = 1.0f;
    else
      c.settle_rat = fltlim(interp(1.9f * d, 1.0f, 2.1f * d, 0.0f, r), 0.0f, 1.0f);
    c.dirty_fac *= 1.0f + 2.0f * c.settle_rat;
    c.settle_rat *= 2.0f;
  }
}

void flow_dump(const disc_call& c) {
  const veh_struct&      v  = veh[0];
  const flt_struct&      f  = flt[0];
  const flt_engn_struct& fe = f.engn[c.en];
  cyc << "\n"
      << prop_rule100 << "\n"
      << prop_rule100 << "\n\xA5\xA5\xA5" << stl.text[1200 + c.en] << std::string(86, '\xA5') << "\n"
      << prop_rule100 << "\n"
      << prop_rule100 << "\n";
  cyc << "\tThe prop is turning " << (c.cw ? "clockwise" : "counter-clockwise") << " at ";
  fm_num(cyc, fe.tacrad_PROP, 7, 2);
  cyc << " rad per sec.\n\n";
  num_line("\tX location of the pivot-point of the thrust vector  :", v.part[c.en].part_x, 7, 2, " m.\n");
  num_line("\tY location of the pivot-point of the thrust vector  :", v.part[c.en].part_y, 7, 2, " m.\n");
  num_line("\tZ location of the pivot-point of the thrust vector  :", v.part[c.en].part_z, 7, 2, " m.\n");
  cyc << "\n";
  num_line("\tX location of the prop hub\t\t\t\t\t\t\t\t  :", fe.XYZ[0], 7, 2, " m.\n");
  num_line("\tY location of the prop hub\t\t\t\t\t\t\t\t  :", fe.XYZ[1], 7, 2, " m.\n");
  num_line("\tZ location of the prop hub\t\t\t\t\t\t\t\t  :", fe.XYZ[2], 7, 2, " m.\n");
  cyc << "\n";
  num_line("\tflt[0].vx_air_on_acf\t\t\t\t\t\t\t\t\t\t  :", f.vx_air_on_acf, 7, 2, " m/s.\n");
  num_line("\tflt[0].vy_air_on_acf\t\t\t\t\t\t\t\t\t\t  :", f.vy_air_on_acf, 7, 2, " m/s.\n");
  num_line("\tflt[0].vz_air_on_acf\t\t\t\t\t\t\t\t\t\t  :", f.vz_air_on_acf, 7, 2, " m/s.\n");
  cyc << "\n";
  num_line("\tvx air acting on prop in prop coord sys\t\t\t\t :", f.vx_air_on_acf + c.vx_inc, 7, 2, " m/s.\n");
  num_line("\tvy air acting on prop in prop coord sys\t\t\t\t :", f.vy_air_on_acf + c.vy_inc, 7, 2, " m/s.\n");
  num_line("\tvz air acting on prop in prop coord sys\t\t\t\t :", f.vz_air_on_acf + c.vz_inc, 7, 2, " m/s.\n");
  cyc << "\n";
  num_line("\tflt[0].Prad\t\t\t\t\t\t\t\t\t\t\t\t\t  :", f.Prad, 7, 2, " deg/s/s.\n");
  num_line("\tflt[0].Qrad\t\t\t\t\t\t\t\t\t\t\t\t\t  :", f.Qrad, 7, 2, " deg/s/s.\n");
  num_line("\tflt[0].Rrad\t\t\t\t\t\t\t\t\t\t\t\t\t  :", f.Rrad, 7, 2, " deg/s/s.\n");
  cyc << "\n";
  num_line("\tTotal airflow thru the disc\t\t\t\t\t\t\t\t :", c.clear_v_kts * con.ktstomsc, 7, 4, " m/s.\n");
  num_line("\tAirflow sideways into disc\t\t\t\t\t\t\t\t  :", c.side_v_kts * con.ktstomsc, 7, 4, " m/s.\n");
  num_line("\tDirty air factor\t\t\t\t\t\t\t\t\t\t\t\t:", c.dirty_fac, 7, 4, "\n");
  num_line("\tRandomization in propwash from settling with power  :", c.settle_rat, 7, 4, "\n");
  cyc << "\n";
  num_line("\tGeometric Vz (air into the disc, pure geo)\t\t\t :", c.v_aft, 7, 2, " m/s.\n");
  num_line("\tGeometric Vz (air into the disc, including wash)\t :", c.v_aft_aero, 7, 2, " m/s.\n");
  num_line("\tGeometric Vx (air attacking to the right)\t\t\t  :", c.v_rgt, 7, 2, " m/s.\n");
  num_line("\tGeometric Vy (air attacking up from below)\t\t\t :", c.v_up, 7, 2, " m/s.\n");
  num_line("\tTotal 'mixed' propwash INCREASE in speed behind prop:", fe.DVinc, 7, 2, " m/s, pos in from ahead.\n");
}

// ===========================================================================
// [SECTION] Steered disc
// ===========================================================================
// Cyclic commands and the blades' cyclic pitch with delta-3.
void cyclic_commands(disc_call& c) {
  const veh_struct& v  = veh[0];
  const flt_struct& f  = flt[0];
  flt_engn_struct&  fe = flt[0].engn[c.en];
  c.ccr                = 1.0f;
  if (v.vect_EQ) {
    const float s = sinf(fe.vert_disc_vector * con.degtorad);
    c.ccr *= s >= 0.0f ? sqrtf(s) : -sqrtf(-s);
  }
  const float sz         = v.part[c.en].part_z < 0.0f ? -1.0f : 1.0f;
  const float sx         = v.part[c.en].part_x < 0.0f ? -1.0f : 1.0f;
  fe.cyclic_ailn_command = v.cyclic_def_ailn * f.FC_roll * c.ccr - v.diff_cycl_with_hdng_lat * f.FC_hdng * c.ccr * sz;
  const float v2         = v.pitch_cyc_with_v2_deg;
  const float pc         = fltlim(interp(v.pitch_cyc_with_v1_kts, 0.0f, v.pitch_cyc_with_v2_kts, v2, f.AV_sig_kts),
                                  fltmin2(0.0f, v2), fltmax2(0.0f, v2));
  fe.cyclic_elev_command =
      f.rotr_trim * (v.rotor_trim_max_fwd + (v.rotor_trim_max_aft - v.rotor_trim_max_fwd) * f.FC_ptch) +
      v.diff_cycl_with_hdng_lon * f.FC_hdng * c.ccr * sx + v.cyclic_def_elev * f.FC_ptch * c.ccr + pc;
  const float ea           = (fe.cyclic_ailn_command - fe.cyclic_ailn_disc_tilt) * con.degtorad;
  const float ee           = (fe.cyclic_elev_command - fe.cyclic_elev_disc_tilt) * con.degtorad;
  const float sd           = sinf(v.delta3 * con.degtorad);
  fe.cyclic_elev_blad_alph = (ee - atanf(sd * tanf(ea))) * con.radtodeg;
  fe.cyclic_ailn_blad_alph = (ea + atanf(sd * tanf(ee))) * con.radtodeg;
}

// Tilt dynamics and the moments that reach the airframe.
void steered_moments(disc_call& c) {
  const veh_struct& v  = veh[0];
  flt_struct&       f  = flt[0];
  flt_engn_struct&  fe = f.engn[c.en];
  const float       w0 = fe.tacrad_PROP;
  const float       I  = v.engn[c.en].mi_prop_rpm;
  const float       dt = mnw.prd_FM;
  const vec3&       a  = c.aft;

  // 4. Airframe rates seen by the disc.
  const float Q_from = f.Qrad * sqrtf(a.y * a.y + a.z * a.z);
  const float R_from = f.Rrad * sqrtf(a.x * a.x + a.z * a.z) + f.Prad * sqrtf(a.x * a.x + a.y * a.y);
  c.M_PRP_on_HUB -= w0 * (Q_from + fe.Q_rotor_rad) * I;
  c.N_PRP_on_HUB -= w0 * (R_from + fe.R_rotor_rad) * I;

  // 5. Hinge spring.
  const float m = v.engn[c.en].prop_mass;
  c.M_PRP_on_HUB -= m * c.R_tip * 0.01f * fe.cyclic_elev_disc_tilt;
  c.N_PRP_on_HUB -= m * c.R_tip * 0.01f * fe.cyclic_ailn_disc_tilt;

  // 6. Flapping rates. A rotor without inertia does not precess: the rates
  // are left as they are.
  if (c.apply_cyclic_def && I != 0.0f) {
    const float w    = fltmax2(flt_abs(w0), 1.0f);
    auto        flap = [&](float& rate, float mom, float from) {
      const float term = mom / (I * w) - from;
      const float step = mom / I * dt;
      if (term >= 0.0f) rate = 0.5f * rate + 0.5f * fltmin2(rate + step, term);
      if (term <= 0.0f) rate = 0.5f * rate + 0.5f * fltmax2(rate + step, term);
    };
    flap(fe.Q_rotor_rad, c.M_PRP_on_HUB, Q_from);
    flap(fe.R_rotor_rad, c.N_PRP_on_HUB, R_from);
  }

  // 7. Direct tilt: the commanded tilt in one sub-step.
  if (c.apply_disc_tilt && dt > 0.0f) {
    fe.R_rotor_rad = (v.disc_tilt_ailn * f.FC_roll * c.ccr - fe.cyclic_ailn_disc_tilt) / dt * con.degtorad;
    fe.Q_rotor_rad = (v.disc_tilt_elev * f.FC_ptch * c.ccr - fe.cyclic_elev_disc_tilt) / dt * con.degtorad;
  }

  // 8. Tilt integration.
  fe.cyclic_elev_disc_tilt += fe.Q_rotor_rad * dt * con.radtodeg;
  fe.cyclic_ailn_disc_tilt += fe.R_rotor_rad * dt * con.radtodeg;

  // 9. Mast bumping: past twice the cyclic range the hub moment pushing the
  // disc further reaches the airframe.
  const float lim_e = 2.0f * c.ccr * v.cyclic_def_elev;
  const float lim_a = 2.0f * c.ccr * v.cyclic_def_ailn;
  const float hi_e = fltmax2(lim_e, -lim_e), hi_a = fltmax2(lim_a, -lim_a);
  const float te = fe.cyclic_elev_disc_tilt, ta = fe.cyclic_ailn_disc_tilt;
  if ((te > hi_e && c.M_PRP_on_HUB > 0.0f) || (te < -hi_e && c.M_PRP_on_HUB < 0.0f) || c.apply_disc_tilt)
    f.M += c.M_PRP_on_HUB;
  if ((ta > hi_a && c.N_PRP_on_HUB > 0.0f) || (ta < -hi_a && c.N_PRP_on_HUB < 0.0f) || c.apply_disc_tilt) {
    f.N += c.N_PRP_on_HUB * cosf(c.V);
    f.L += c.N_PRP_on_HUB * sinf(c.V);
  }
  if (mnw.cyc_out) {
    num_line("M_PRP_on_HUB_prp_coord=", c.M_PRP_on_HUB, 10, 2, "\n");
    num_line("N_PRP_on_HUB_prp_coord=", c.N_PRP_on_HUB, 10, 2, "\n\n");
    prop_forcerep("After mast-bumping:");
  }

  // 10. Hinge offset.
  if (c.apply_cyclic_def) {
    fe.cyclic_elev_disc_tilt  = fltlim(fe.cyclic_elev_disc_tilt, -hi_e, hi_e);
    fe.cyclic_ailn_disc_tilt  = fltlim(fe.cyclic_ailn_disc_tilt, -hi_a, hi_a);
    const float f_centrifugal = w0 * w0 * c.R_tip * 0.7071f * m;
    const float e             = f_centrifugal * 0.7071f;
    const float Lc            = sinf(fe.cyclic_ailn_disc_tilt * con.degtorad) * e * v.flap_arm * sinf(c.V);
    const float Mc            = sinf(fe.cyclic_elev_disc_tilt * con.degtorad) * e * v.flap_arm;
    const float Nc            = sinf(fe.cyclic_ailn_disc_tilt * con.degtorad) * e * v.flap_arm * cosf(c.V);
    f.M += Mc;
    f.N += Nc;
    f.L += Lc;
    if (mnw.cyc_out) {
      num_line("L_f_centrifugal=", Lc, 10, 2, "\n");
      num_line("M_f_centrifugal=", Mc, 10, 2, "\n");
      num_line("N_f_centrifugal=", Nc, 10, 2, "\n\n");
      prop_forcerep("After centrifugal force:");
    }
  }

  // 11. Hub forces.
  f.L += c.L_HUB_on_COG;
  f.M += c.M_HUB_on_COG;
  f.N += c.N_HUB_on_COG;
  if (mnw.cyc_out) {
    num_line("L_HUB_on_COG_acf_coord=", c.L_HUB_on_COG, 10, 2, "\n");
    num_line("M_HUB_on_COG_acf_coord=", c.M_HUB_on_COG, 10, 2, "\n");
    num_line("N_HUB_on_COG_acf_coord=", c.N_HUB_on_COG, 10, 2, "\n\n");
    prop_forcerep("After torque applications:");
  }
}

// Gyroscopic moments and the shaft forces of an unsteered disc.
void unsteered_moments(disc_call& c) {
  const veh_struct&      v  = veh[0];
  flt_struct&            f  = flt[0];
  const flt_engn_struct& fe = f.engn[c.en];
  const float            w  = flt_abs(fe.tacrad_PROP);
  const float            I  = v.engn[c.en].mi_prop_rpm;
  const float            pd = v.engn[c.en].prop_dir;
  const vec3&            a  = c.aft;
  const float            Lg = -f.Prad * I * w * sqrtf(a.x * a.x + a.y * a.y);
  const float            Mg = -f.Qrad * I * w * sqrtf(a.y * a.y + a.z * a.z);
  const float            Ng = -f.Rrad * I * w * sqrtf(a.x * a.x + a.z * a.z);
  f.L += c.L_PRP_on_COG + Lg - Ng * pd * sinf(c.S) + Mg * pd * sinf(c.V);
  f.M += c.M_PRP_on_COG + Mg - Ng * pd * cosf(c.S);
  f.N += c.N_PRP_on_COG + Ng + Mg * pd * cosf(c.V);
  if (!mnw.cyc_out) return;
  num_line("\tpitch-moment of prop on aircraft, as seen looking along axis of prop from behind: ", c.M_PRP_on_HUB, 10,
           2, " n-m, positive pitch up.\n");
  num_line("\tyaw  -moment of prop on aircraft, as seen looking along axis of prop from behind: ", c.N_PRP_on_HUB, 10,
           2, " n-m, positive yaw right.\n");
  num_line("\tpitch-rate\tof prop on aircraft: ", fe.Q_rotor_rad, 7, 2,
           " rad/sec, plus any rotation rates of the aircraft.\n");
  num_line("\tyaw  -rate\tof prop on aircraft: ", fe.R_rotor_rad, 7, 2,
           " rad/sec, plus any rotation rates of the aircraft.\n");
  num_line("\tnew resultant cyclic tilt of prop for pitch: ", fe.cyclic_elev_disc_tilt, 7, 2,
           " deg, positive pitch up.\n");
  num_line("\tnew resultant cyclic tilt of prop for roll:  ", fe.cyclic_ailn_disc_tilt, 7, 2,
           " deg, positive yaw or roll right.\n\n");
  num_line("\tL_prop_gyro=", Lg, 10, 2, "\n");
  num_line("\tM_prop_gyro=", Mg, 10, 2, "\n");
  num_line("\tN_prop_gyro=", Ng, 10, 2, "\n");
  num_line("\tL_PRP_on_COG_acf_coord=", c.L_PRP_on_COG, 10, 2, "\n");
  num_line("\tM_PRP_on_COG_acf_coord=", c.M_PRP_on_COG, 10, 2, "\n");
  num_line("\tN_PRP_on_COG_acf_coord=", c.N_PRP_on_COG, 10, 2, "\n\n");
  prop_forcerep("After torque applications:");
}

// Coning of a main rotor: a lag of 1 s toward the angle of thrust against
// the blades' centrifugal pull, within -8..8 degrees.
void coning(int en) {
  const veh_struct& v  = veh[0];
  flt_engn_struct&  fe = flt[0].engn[en];
  const int         pt = v.engn[en].prop_type;
  if (pt != 3 && pt != 7) {
    fe.cone_rad = 0.0f;
    return;
  }
  const float w  = fe.tacrad_PROP;
  const float vv = away_from_zero(fe.thrust - v.engn[en].prop_mass, 0.01f);
  const float h =
      away_from_zero(w * w * get_el_base_loc(0, en, 0.5f * (float)v.wing[en].els, 'X') * v.engn[en].prop_mass, 0.01f);
  const float lim = 8.0f * con.degtorad;
  const float a   = fltlim(atanf(vv / h), -lim, lim);
  const float dt  = mnw.prd_FM;
  fe.cone_rad     = a * dt + (1.0f - dt) * fe.cone_rad;
}

// ===========================================================================
// [SECTION] Stations
// ===========================================================================
// Station positions in disc axes (right, up) for unsteered and steered discs.
constexpr float STN_PLAIN[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
constexpr float STN_CW[4][2]    = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
constexpr float STN_CCW[4][2]   = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

struct element_geo {
  int   el, last;
  float X_arm, Z_arm, sweep, dv_disc, tpq;  // tpq: quarter turns per second
  float ringthrust;
  // The same at all four stations of the element, so worked out once:
  float spin_arm;              // m, radius of the element's path in the disc plane
  float flap_ptch, flap_roll;  // m/s, normal speed of the blade's cyclic flapping
};

void station(disc_call& c, element_geo& g, int bld, float* thrust, float* drag_TRQ) {
  const veh_struct&      v  = veh[0];
  const veh_engn_struct& ve = v.engn[c.en];
  flt_struct&            f  = flt[0];
  flt_engn_struct&       fe = f.engn[c.en];
  flt_wing_struct&       fw = f.wing[c.en];
  const float            R  = g.X_arm;
  const float(*stn)[2]      = !c.steer_disc ? STN_PLAIN : c.cw ? STN_CW : STN_CCW;
  const float X_prp = stn[bld][0] * R, Y_prp = stn[bld][1] * R, Z_prp = 0.0f;

  // 2-3. Position and local relative wind.
  vec3 p = to_acf(c, X_prp, Y_prp, Z_prp);
  p.x += fe.XYZ[0];
  p.y += fe.XYZ[1];
  p.z += fe.XYZ[2];
  vec3 wnd;
  wind.ret_wind_acf(p.x, p.y, p.z, &wnd.x, &wnd.y, &wnd.z);
  const float B = dot(wnd, c.aft);

  // 4. Random wash of settling, redrawn every half second, per station.
  const float tt = 2.0f * mnw.totl_time;
  const int   n  = (int)(tt < 0.0f ? tt - 0.5f : tt + 0.5f);
  int         k  = (bld + n) % RANDRAT_COUNT;
  if (k < 0) k += RANDRAT_COUNT;
  const float R_s = g.dv_disc * c.settle_rat * randrat[k];

  // 5-7.
  float       DVnormal      = B + c.vz_inc + g.dv_disc + R_s;
  float       rotationspeed = fe.tacrad_PROP * g.spin_arm;
  const float cea = fe.cyclic_elev_blad_alph, caa = fe.cyclic_ailn_blad_alph;
  const float flap_ptch = g.flap_ptch;
  const float flap_roll = g.flap_roll;
  float       cyclic    = 0.0f;
  const float pd        = ve.prop_dir;

  // 8. Station terms.
  switch (bld) {
    case 0:
      rotationspeed += c.cw ? -c.v_rgt : c.v_rgt;
      cyclic += -caa * pd;
      DVnormal += flap_roll * pd;
      break;
    case 1:
      rotationspeed += c.cw ? c.v_up : -c.v_up;
      cyclic += cea * pd;
      DVnormal += -flap_ptch * pd;
      break;
    case 2:
      rotationspeed += c.cw ? c.v_rgt : -c.v_rgt;
      cyclic += caa * pd;
      DVnormal += -flap_roll * pd;
      break;
    default:
      rotationspeed += c.cw ? -c.v_up : c.v_up;
      cyclic += -cea * pd;
      DVnormal += flap_ptch * pd;
      break;
  }
  if (!c.apply_cyclic_def) cyclic = 0.0f;

  // 9. Element state.
  const float pitch      = fe.pitch_deg_use + v.wing[c.en].incidence[g.el] + cyclic;
  fw.del_dir[g.el][bld]  = flt_atan2(-DVnormal, rotationspeed) * con.radtodeg;
  fw.v_el[g.el][bld]     = sqrtf(rotationspeed * rotationspeed + DVnormal * DVnormal);
  fw.alpha_el[g.el][bld] = pitch + fw.del_dir[g.el][bld];

  // 10. Element force; a station carries a quarter of the blades.
  float lift = 0.0f, drag = 0.0f, momt = 0.0f;
  F_el_force(0.0f, 0.0f, 0.0f, &lift, &drag, &momt, c.en, g.el, bld);
  float disc_anti_rot = drag * ve.num_blades * 0.25f;
  float faxil_disc    = -lift * ve.num_blades * 0.25f;

  // 11. In-plane force against the rotation.
  float fside_disc = 0.0f, fnrml_disc = 0.0f;
  if ((bld == 1 && c.cw) || (bld == 3 && !c.cw)) fnrml_disc = disc_anti_rot;
  if ((bld == 3 && c.cw) || (bld == 1 && !c.cw)) fnrml_disc = -disc_anti_rot;
  if ((bld == 0 && c.cw) || (bld == 2 && !c.cw)) fside_disc = -disc_anti_rot;
  if ((bld == 2 && c.cw) || (bld == 0 && !c.cw)) fside_disc = disc_anti_rot;

  // 12. Tip rocket on the outermost element: its in-plane part drives the
  // rotor (torque only).
  if (ve.engn_type == ENGN_TIP_ROCKET && g.last) {
    const float kk = get_rocket_thrust(c.en) * ve.num_blades;
    const float pr = fe.pitch_deg_use * con.degtorad;
    faxil_disc -= sinf(pr) * kk * 0.25f;
    disc_anti_rot -= cosf(pr) * kk * 0.25f;
  }

  // 13. Totals.
  g.ringthrust -= faxil_disc;
  *thrust -= faxil_disc;
  *drag_TRQ += disc_anti_rot * sqrtf(g.Z_arm * g.Z_arm + g.X_arm * g.X_arm);

  // 14. Forces in aircraft axes.
  const vec3 F  = to_acf(c, fside_disc, fnrml_disc, faxil_disc);
  const vec3 Fs = to_acf(c, 0.0f, 0.0f, faxil_disc);
  f.faxil_prop_acf += F.z;
  f.fside_prop_acf += F.x;
  f.fnrml_prop_acf += F.y;
  fw.force_XYZ[bld][g.el][0] = F.x;
  fw.force_XYZ[bld][g.el][1] = F.y;
  fw.force_XYZ[bld][g.el][2] = F.z;

  // 15. Moments.
  const float hx = fe.XYZ[0], hy = fe.XYZ[1], hz = fe.XYZ[2];
  c.M_PRP_on_HUB += faxil_disc * Y_prp - fnrml_disc * Z_prp;
  c.N_PRP_on_HUB += faxil_disc * X_prp - fside_disc * Z_prp;
  c.L_HUB_on_COG += F.x * hy - F.y * hx;
  c.M_HUB_on_COG += F.z * hy - F.y * hz;
  c.N_HUB_on_COG += F.z * hx - F.x * hz;
  c.L_PRP_on_COG += Fs.x * p.y - Fs.y * p.x;
  c.M_PRP_on_COG += Fs.z * p.y - Fs.y * p.z;
  c.N_PRP_on_COG += Fs.z * p.x - Fs.x * p.z;

  // 16. Blade strike (not in the first second, not over water).
  if (g.last && mnw.miss_time > 1.0f) {
    float wx, wy, wz;
    any_to_wrl(p.x, p.y, p.z, &wx, &wy, &wz, f.sin_psi, f.cos_psi, f.sin_the, f.cos_the, f.sin_phi, f.cos_phi);
    wx += (float)f.dob_x;
    wy += (float)f.dob_y;
    wz += (float)f.dob_z;
    // The tip strikes only where the surface rises above it: a tip clear of
    // every bump the surface can have is answered without working them out.
    if (!wheels_are_wet() && return_terrain_under(wx, wz, c.en + 93, wy) > wy) {
      fe.tacrad_ENGN = fe.tacrad_PROP                                     = 0.0f;
      f.fail_stat[ve.prop_type == 5 ? FAIL_TAIL_ROTOR : FAIL_FIRE + c.en] = FAIL_STAT_FAILED;
    }
  }
}

}  // namespace

// ===========================================================================
// [SECTION] The disc
// ===========================================================================
void do_a_prop(int en) {
  if (en < 0 || en >= VEH_ENGN) return;
  const veh_struct&      v  = veh[0];
  const veh_engn_struct& ve = v.engn[en];
  flt_struct&            f  = flt[0];
  flt_engn_struct&       fe = f.engn[en];

  // 1.
  if (mnw.cyc_out) prop_forcerep("Before rotor:");

  disc_call c = {};
  c.en        = en;
  disc_axes(c);

  // 2. Flags of a main rotor.
  if (ve.prop_type == 3 || ve.prop_type == 7) {
    c.apply_cyclic_def = v.cyclic_def_elev > 0.0f || v.cyclic_def_ailn > 0.0f || v.diff_cycl_with_hdng_lon > 0.0f ||
                         v.diff_cycl_with_hdng_lat > 0.0f || v.rotor_trim_max_fwd > 0.0f ||
                         v.rotor_trim_max_aft > 0.0f || v.pitch_cyc_with_v2_deg > 0.0f;
    c.apply_disc_tilt = v.disc_tilt_elev > 0.0f || v.disc_tilt_ailn > 0.0f;
    c.steer_disc      = c.apply_cyclic_def || c.apply_disc_tilt;
  }

  // 3-6. Airflow, ground effect, dirty air, settling.
  hub_flow(c);
  dirty_air(c);

  // 7.
  float drag_TRQ = 0.0f, thrust = 0.0f;
  c.cw = ve.prop_dir > 0.0f;
  if (mnw.cyc_out) flow_dump(c);

  // 8. Accumulators are 0 (c = {}); a steered disc's cyclic commands.
  c.ccr         = 1.0f;
  const int els = intlim(v.wing[en].els, 0, VEH_ELS);
  // The blade's element arms and sweeps, each worked out once a call.
  blade_arms_struct arms;
  get_blade_arms(0, en, &arms);
  c.R_tip = arms.tip_x;
  if (c.steer_disc) cyclic_commands(c);

  // 9-11. Radial elements at four stations.
  fms.forces_zero[en] = 0;
  element_geo g = {};
  g.tpq         = fe.tacrad_PROP * con.radtodeg / 90.0f;
  // The blades' cyclic pitch is that of the whole disc on this call.
  const float sin_cea = sinf(fe.cyclic_elev_blad_alph * con.degtorad);
  const float sin_caa = sinf(fe.cyclic_ailn_blad_alph * con.degtorad);
  for (int el = 0; el < els; el++) {
    g.el         = el;
    g.last       = el == els - 1;
    g.ringthrust = 0.0f;
    g.dv_disc    = 0.5f * fe.RING_DVinc[el] * c.dirty_fac;
    g.X_arm      = arms.x[el];
    g.Z_arm      = arms.z[el];
    g.sweep      = ve.bladesweep[el];
    g.spin_arm   = sqrtf(sqr(g.Z_arm * arms.sin_sweep[el]) + sqr(g.X_arm * arms.cos_sweep[el]));
    g.flap_ptch    = g.X_arm * sin_cea * g.tpq;
    g.flap_roll    = g.X_arm * sin_caa * g.tpq;
    if (mnw.cyc_out) {
      cyc << "\n\n"
          << prop_rule100 << "\n\xA5\xA5\xA5" << stl.text[1200 + en]
          << " BLADES ALL 4 LOCATIONS (12/3/6/9 O-CLOCK), RADIAL ELEMENT ";
      fm_num(cyc, (float)(el + 1), 2, 0);
      cyc << " of ";
      fm_num(cyc, (float)els, 2, 0);
      cyc << std::string(19, '\xA5') << "\n" << prop_rule100 << "\n\n";
    }
    for (int bld = 0; bld < 4; bld++) station(c, g, bld, &thrust, &drag_TRQ);
    fe.RING_DVinc[el] = get_dv_total(fe.RING_DVinc[el], g.ringthrust, ve.ringarea[el], c.v_aft);
  }
  fe.thrust   = thrust;
  fe.drag_TRQ = drag_TRQ;

  // 12-13.
  fe.DVinc = get_dv_total(fe.DVinc, fe.thrust, ve.discarea, c.v_aft);
  if (mnw.cyc_out) prop_forcerep("Before torque applications:");

  // 14. Moments on the aircraft.
  if (c.steer_disc)
    steered_moments(c);
  else
    unsteered_moments(c);

  // 15. Coning.
  coning(en);

  // 16. Efficiency and swirl.
  const float p = away_from_zero(fe.power, 0.1f);
  fe.prop_eff   = f.AV_msc * fe.thrust / p;
  fe.side_wash  = fltlim((1.0f - fltlim(fe.prop_eff, 0.5f, 1.0f)) * 0.25f * fe.DVinc, 0.0f, 0.5f * fe.DVinc);
}
