// INITPLN_mass.cpp -- bodies, masses and balance at aircraft load: body areas and centroids,
// engine and shell masses with the inertia, the initial loading, slats, centroid and static margin.
// Runs: at aircraft load, main thread, in the order of acf_build_up (the loading after the weapons).
// Reads: veh[p], con, stl.text.  Writes: veh[p] (masses, inertia, areas, chords), flt[p] masses, cyc.

#include "aircraft/INITPLN.h"

#include <cmath>
#include <cstring>
#include <string>

#include "aircraft/INITPLN_local.h"
#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "flightmodel/hl_inline.h"

using namespace initpln;


// ===========================================================================
// [SECTION] Body areas, centroids and inertia
// ===========================================================================
void get_MI_S_body(int p, int en, int is_wpn, float x, float y, float z, float* s_frn, float* s_sid, float* s_top,
                   float* x_aero, float* y_aero, float* z_aero, float* swet_tot, float* Jxx_unitmass,
                   float* Jyy_unitmass, float* Jzz_unitmass) {
  const veh_part_struct* body = is_wpn ? &veh[p].wpn[en].part : &veh[p].part[en];
  // A copy: the measure never changes the record.
  const veh_part_struct b     = *body;
  const int             s_dim = b.s_dim < 0 ? 0 : (b.s_dim > VEH_SECTIONS ? VEH_SECTIONS : b.s_dim);
  const int             r_dim = b.r_dim < 0 ? 0 : (b.r_dim > VEH_SECT_PTS ? VEH_SECT_PTS : b.r_dim);
  const int             h     = r_dim / 2;  // the first half-ring; the other is its mirror
  auto                  P     = [&b](int s, int r, int c) { return b.geo_xyz[s][r][c]; };

  // 1. Sections (the largest is the frontal area), side and top strips between stations.
  for (int s = 1; s < s_dim; s++) {
    float A = 0.0f;
    for (int r = 1; r < h; r++) {
      A += 2.0f * (P(s, r - 1, 0) + P(s, r, 0)) / 2.0f * (P(s, r - 1, 1) - P(s, r, 1));
      const float dz   = (P(s, r, 2) + P(s, r - 1, 2)) / 2.0f - (P(s - 1, r, 2) + P(s - 1, r - 1, 2)) / 2.0f;
      const float side = dz * ((P(s - 1, r - 1, 1) - P(s - 1, r, 1)) + (P(s, r - 1, 1) - P(s, r, 1))) / 2.0f;
      if (side > 0.0f) *s_sid += side;
      *s_top += std::fabs(dz * ((P(s - 1, r, 0) - P(s - 1, r - 1, 0)) + (P(s, r, 0) - P(s, r - 1, 0))) / 2.0f);
    }
    *s_frn = std::fmax(*s_frn, A);
  }

  // 2. Wetted surface: each quad as two triangles, each counted twice (with its mirror image).
  float W = 0.0f, Sy = 0.0f, Sz = 0.0f;
  for (int t = 0; t < 2; t++)
    for (int s = 0; s + 1 < s_dim; s++)
      for (int r = 0; r + 1 < h; r++) {
        const float* q1   = b.geo_xyz[s + 1][r + 1];
        const float* q2   = t == 0 ? b.geo_xyz[s][r + 1] : b.geo_xyz[s + 1][r];
        const float* q3   = b.geo_xyz[s][r];
        const float  u[3] = {q2[0] - q3[0], q2[1] - q3[1], q2[2] - q3[2]};
        const float  w[3] = {q1[0] - q3[0], q1[1] - q3[1], q1[2] - q3[2]};
        const float  cx = u[1] * w[2] - u[2] * w[1], cy = u[2] * w[0] - u[0] * w[2], cz = u[0] * w[1] - u[1] * w[0];
        const float  a  = std::sqrt(cx * cx + cy * cy + cz * cz);
        const float  gx = (q1[0] + q2[0] + q3[0]) / 3.0f + x;
        const float  gy = (q1[1] + q2[1] + q3[1]) / 3.0f + y;
        const float  gz = (q1[2] + q2[2] + q3[2]) / 3.0f + z;
        *swet_tot += a;
        W += a;
        Sy += gy * a;
        Sz += gz * a;
        *Jxx_unitmass += (gy * gy + gz * gz) * a;
        *Jyy_unitmass += (gx * gx + gz * gz) * a;
        *Jzz_unitmass += (gx * gx + gy * gy) * a;
      }

  // 3. Centroid; a body without wetted surface sits at its own reference point.
  *x_aero = x;
  *y_aero = W > 0.0f ? Sy / W : y;
  *z_aero = W > 0.0f ? Sz / W : z;

  // 4. Report and check, for the parts of the user's aircraft.
  if (p != 0 || is_wpn) return;
  const std::string& name = slot_name(en);
  cyc << "The frontal          area of the " << name << " is ";
  put(*s_frn, 8, 3);
  cyc << " square meters.\n";
  cyc << "The side             area of the " << name << " is ";
  put(*s_sid, 8, 3);
  cyc << " square meters.\n";
  cyc << "The top              area of the " << name << " is ";
  put(*s_top, 8, 3);
  cyc << " square meters.\n";
  cyc << "The total wetted     area of the " << name << " is ";
  put(W, 8, 3);
  cyc << " square meters.\n";
  const char* const heads[3] = {"The lateral      centroid of the ", "The vertical     centroid of the ",
                                "The longitudinal centroid of the "};
  const float       at[3] = {*x_aero, *y_aero, *z_aero}, ref[3] = {x, y, z};
  for (int i = 0; i < 3; i++) {
    cyc << heads[i] << name << " is at ";
    put(at[i], 7, 2);
    cyc << " meters from the CG, which is ";
    put(at[i] - ref[i], 7, 2);
    cyc << (i < 2 ? " meters from the reference point of this part.\n"
                  : " meters from the reference point of this part.\n\n");
  }
  if (*s_frn < 0.0001f)
    __MACIBM_alert(
        0, "I have found a part with no frontal area!. This is bad news for the math engine!",
        "This is the part with no frontal area, which you must give some area or remove from the plane in Corvix:",
        std::string(veh[p].name, strnlen(veh[p].name, sizeof veh[p].name)), name, ALERT_FATAL, "INITPLN", 904);
}

// ===========================================================================
// [SECTION] Masses and initial loading
// ===========================================================================
static int engines_of(const veh_struct& v) {
  return v.num_engines < 0 ? 0 : (v.num_engines > VEH_ENGN ? VEH_ENGN : v.num_engines);
}

// Engine mass from power or thrust (specific weights of typical engines of each kind, lb per hp
// or lb per lb of thrust); a piston engine grows by its supercharging, (29.92 / MP_max)^1.5.
static float engine_mass(const veh_struct& v, int type) {
  const float P_hp = v.power_max * con.watttohp, F_lb = v.thrust_max * con.ntntolbs;
  switch (type) {
    case ENGN_PISTON_CARB:
    case ENGN_PISTON_INJ: {
      // Without a manifold-pressure limit the engine has no sensible weight estimate: 0.
      const float x = v.MP_max > 0.0f ? 29.92f / v.MP_max : 0.0f;
      return 1.75f * P_hp * x * std::sqrt(x) * con.lbstokgs;
    }
    case ENGN_ELECTRIC: return 1.75f * P_hp * con.lbstokgs;
    case ENGN_FREE_TURBINE:
    case ENGN_FIXED_TURBOPROP: return 0.5f * P_hp * con.lbstokgs;
    case ENGN_JET_LO_BYPASS:
    case ENGN_JET_HI_BYPASS: return 0.18f * F_lb * con.lbstokgs;
    case ENGN_ROCKET:
    case ENGN_TIP_ROCKET: return 0.01f * F_lb * con.lbstokgs;
    default: return 0.0f;
  }
}

static float root_of(float x) { return std::sqrt(std::fmax(x, 0.0f)); }

static void radius_lines(const char* roll, const char* pitch, const char* yaw, float j_roll, float j_pitch, float j_yaw,
                         const char* tail, const char* last_tail) {
  cyc << roll;
  put(root_of(j_roll), 7, 3);
  cyc << tail;
  cyc << pitch;
  put(root_of(j_pitch), 7, 3);
  cyc << tail;
  cyc << yaw;
  put(root_of(j_yaw), 7, 3);
  cyc << last_tail;
}

void acf_masses(int p) {
  veh_struct& v = veh[p];

  // Engines: each mass at its position; together at most half the empty mass.
  float M_e = 0.0f, Je_xx = 0.0f, Je_yy = 0.0f, Je_zz = 0.0f;
  for (int e = 0; e < engines_of(v); e++) {
    veh_engn_struct& en = v.engn[e];
    en.engn_mass        = engine_mass(v, en.engn_type);
    // The inertia that brings full torque to redline in 0.4 s.
    en.mi_engn_rpm            = 0.4f * v.trq_max_eng / std::fmax(v.RSC_redline_ENGN, 1.0f);
    M_e                       = initpln_clampf(M_e + en.engn_mass, 0.0f, 0.5f * v.m_empty);
    const veh_part_struct& at = v.part[e];
    Je_xx += en.engn_mass * (at.part_y * at.part_y + at.part_z * at.part_z);
    Je_yy += en.engn_mass * (at.part_x * at.part_x + at.part_z * at.part_z);
    Je_zz += en.engn_mass * (at.part_x * at.part_x + at.part_y * at.part_y);
  }

  // Shell: the rest of the empty mass spread over the wetted skin, flying surfaces at half weight.
  float A = 0.0f, Js_xx = 0.0f, Js_yy = 0.0f, Js_zz = 0.0f;
  for (int w = 8; w < VEH_WING; w++) {
    if (!has_this_wing(p, w)) continue;
    const veh_wing_struct& wg = v.wing[w];
    for (int el = 0; el < els_of(wg); el++) {
      const float s = 0.5f * wg.el_s[el];
      const float X = get_el_base_loc(p, w, el + 0.75f, 'X');
      const float Y = get_el_base_loc(p, w, el + 0.75f, 'Y');
      const float Z = get_el_base_loc(p, w, el + 0.75f, 'Z');
      A += s;
      Js_xx += s * (Y * Y + Z * Z);
      Js_yy += s * (X * X + Z * Z);
      Js_zz += s * (X * X + Y * Y);
    }
  }
  for (int b = 56; b < VEH_PART; b++) {
    if (!has_this_body(p, b)) continue;
    veh_part_struct& pt = v.part[b];
    pt.area_frnt = pt.area_side = pt.area_nrml = 0.0f;
    get_MI_S_body(p, b, 0, pt.part_x, pt.part_y, pt.part_z, &pt.area_frnt, &pt.area_side, &pt.area_nrml, &pt.aero_x_os,
                  &pt.aero_y_os, &pt.aero_z_os, &A, &Js_xx, &Js_yy, &Js_zz);
  }
  const float M_s      = v.m_empty - M_e;
  const float per_area = A > 0.0f ? M_s / A : 0.0f;  // no skin, no shell inertia
  Js_xx *= per_area;
  Js_yy *= per_area;
  Js_zz *= per_area;

  if (v.manual_rad_gyr) {
    // The design gives the radii of gyration in feet.
    for (float* j : {&v.Jxx_unitmass, &v.Jyy_unitmass, &v.Jzz_unitmass}) *j = (*j * con.fttomtrs) * (*j * con.fttomtrs);
  } else {
    const float per_mass = v.m_empty > 0.0f ? 1.0f / v.m_empty : 0.0f;
    v.Jxx_unitmass       = (Je_xx + Js_xx) * per_mass;
    v.Jyy_unitmass       = (Je_yy + Js_yy) * per_mass;
    v.Jzz_unitmass       = (Je_zz + Js_zz) * per_mass;
  }

  if (p != 0) return;
  const char* const final_roll  = "\tThe radius of gyration in roll is  ";
  const char* const final_pitch = "\tThe radius of gyration in pitch is ";
  const char* const final_yaw   = "\tThe radius of gyration in yaw is\t";
  if (v.manual_rad_gyr) {
    cyc << "As specified in the manual radius of gyration in the Weight and Balance screen in Corvix:\n";
    radius_lines(final_roll, final_pitch, final_yaw, v.Jzz_unitmass, v.Jxx_unitmass, v.Jyy_unitmass, " m.\n",
                 " m.\n\n");
    return;
  }
  const float of_total = v.m_max != 0.0f ? 100.0f / v.m_max : 0.0f;
  if (M_e > 0.0f) {
    cyc << "Engines have mass ";
    put(M_e, 8, 1);
    cyc << " kg (";
    put(M_e * of_total, 5, 1);
    cyc << "% of total):\n";
    radius_lines("\tThe radius of gyration of the engines in roll is  ",
                 "\tThe radius of gyration of the engines in pitch is ",
                 "\tThe radius of gyration of the engines in yaw is\t", Je_zz / M_e, Je_xx / M_e, Je_yy / M_e,
                 " m, based on all engine powers/thrusts and locations.\n",
                 " m, based on all engine powers/thrusts and locations.\n\n");
  }
  cyc << "Remainder of the craft has mass ";
  put(M_s, 8, 1);
  cyc << " (";
  put(M_s * of_total, 5, 1);
  cyc << "% of total):\n";
  const float       per_shell = M_s != 0.0f ? 1.0f / M_s : 0.0f;
  const char* const shell_tail =
      " m, based on mass-distribution across the shell of the craft with a 50% weighting on all of the flying surfaces.\n";
  radius_lines("\tThe radius of gyration of the shell\tin roll is  ",
               "\tThe radius of gyration of the shell\tin pitch is ",
               "\tThe radius of gyration of the shell\tin yaw is\t", Js_zz * per_shell, Js_xx * per_shell,
               Js_yy * per_shell, shell_tail, (std::string(shell_tail) + "\n").c_str());
  cyc << "Final combined results:\n";
  radius_lines(final_roll, final_pitch, final_yaw, v.Jzz_unitmass, v.Jxx_unitmass, v.Jyy_unitmass, " m.\n", " m.\n\n");
}

void acf_initial_loading(int p) {
  const veh_struct& v = veh[p];
  flt_struct&       f = flt[p];

  // Fuel: half the capacity shared evenly, no tank above its own share; a tank well aft of the
  // others starts empty.
  const int tanks  = v.num_tanks < 0 ? 0 : (v.num_tanks > VEH_TANKS ? VEH_TANKS : v.num_tanks);
  float     z_mean = 0.0f;
  for (int t = 0; t < tanks; t++) z_mean += v.tank_xyz[t][2] / tanks;
  for (int t = 0; t < VEH_TANKS; t++) {
    f.m_fuel[t] = 0.0f;
    if (t >= tanks || v.tank_xyz[t][2] > z_mean + 1.0f) continue;
    f.m_fuel[t] = std::fmax(v.m_fuel_tot * std::fmin(0.5f / tanks, v.tank_rat[t]), 0.0f);
  }

  f.m_shift    = v.m_shift;
  f.m_jettison = v.jett_is_slung ? 0.0f : 0.5f * v.m_jettison;

  float M_w = 0.0f;
  for (int i = 0; i < VEH_WATT; i++)
    if (v.watt[i].watt_name[0]) M_w += v.wpn[i].added_mass + v.wpn[i].total_weapon_mass_now;

  // Payload: a hull floating at its displaced mass, else half of what the maximum mass leaves.
  const float carried = v.m_fuel_tot + f.m_shift + f.m_jettison + v.m_empty + M_w;
  f.m_fixed = std::fmax(v.m_displaced > 0.5f * v.m_max ? v.m_displaced - carried : 0.5f * (v.m_max - carried), 0.0f);
}

// ===========================================================================
// [SECTION] Slats, centroid and static margin
// ===========================================================================
void acf_slats_and_centroid(int p) {
  veh_struct& v = veh[p];

  // Slats stretch the airfoil data in angle of attack by the stall-angle gain.
  for (int w = 8; w < 40; w++) {
    if (!has_this_wing(p, w)) continue;
    veh_wing_struct& wg  = v.wing[w];
    bool             any = false;
    for (int el = 0; el < els_of(wg); el++) any = any || wg.slat[el] != 0;
    // A wing without a stall angle has nothing to stretch.
    if (!any || wg.alpha_max == 0.0f) {
      wg.slat_effect = 1.0f;
      continue;
    }
    wg.slat_effect = (v.slat_inc + wg.alpha_max) / wg.alpha_max;
    if (p == 0) {
      cyc << "For " << slot_name(w) << ":\n";
      cyc << "Full slat deployment will cause coefficient data to spread out alpha-wise to ";
      put(100.0f * wg.slat_effect, 6, 1);
      cyc << "% of original.\n";
      cyc << "Full slat deployment will also change the lift coefficient by the same amount (keeping the lift SLOPE "
             "the same).\n\n";
    }
  }

  // Mean chords; the centroid of the main wings' elements, at the 25 % chord and moved aft by the
  // delta-wing factor.
  float M25 = 0.0f, Md = 0.0f, Cs = 0.0f, S = 0.0f, n = 0.0f;
  for (int w = 0; w < 40; w++) {
    if (!has_this_wing(p, w)) continue;
    veh_wing_struct& wg = v.wing[w];
    const int        k  = els_of(wg);
    wg.average_mac      = 0.0f;
    for (int el = 0; el < k; el++) wg.average_mac += wg.mac[el] / k;
    if (w < 8) continue;
    for (int el = 0; el < k; el++) {
      const float z = get_el_base_loc(p, w, (float)el, 'Z');
      M25 += z * wg.el_s[el];
      Md += (z + 0.25f * wg.delta_fac * wg.mac[el]) * wg.el_s[el];
      Cs += wg.mac[el];
      S += wg.el_s[el];
      n += 1.0f;
    }
  }
  // Without a main wing there is no centroid or mean chord: both stay 0.
  const bool  have  = S != 0.0f && n > 0.0f;
  const float z25   = have ? M25 / S : 0.0f;
  const float zd    = have ? Md / S : 0.0f;
  v.average_mac_acf = n > 0.0f ? Cs / n : 0.0f;
  v.total_S         = S;
  v.total_elements  = n;

  if (p != 0) return;
  if (!have || v.average_mac_acf == 0.0f) {
    cyc << "\nThere is no main wing, so there is no centroid of all foils and no static margin.\n\n";
    return;
  }
  const char* const at25 = " (positive stable) when the 25% chord is assumed to be the element location.\n";
  const char* const atd =
      " (positive stable) when the wing is looked at partially as a delta-wing based on taper ratio.\n";
  cyc << "\nThe centroid of all foils is at       ";
  put(z25, 7, 3);
  cyc << " m (positive aft from CG) when the 25% chord is assumed to be the element location.\n";
  cyc << "The centroid of all foils is at       ";
  put(zd, 7, 3);
  cyc << " m (positive aft from CG) when the wing is looked at partially as a delta-wing based on taper ratio.\n";
  cyc << "The average chord of all foils is     ";
  put(v.average_mac_acf, 7, 3);
  cyc << " m.\n";
  cyc << "So you could say the static margin is ";
  put(z25 / v.average_mac_acf, 7, 3);
  cyc << at25;
  cyc << "So you could say the static margin is ";
  put(zd / v.average_mac_acf, 7, 3);
  cyc << atd << "\n";
}
