// FLTCALC_el.cpp -- the force of one wing or blade element from its airflow
// and the airfoil tables, and the coefficient increments of the control
// surfaces an element carries.
// Runs: main thread, for every element on every sub-step (wing elements and
// propeller blades). Reads veh[0] (wing, afl, flap design), flt[0] (element
// airflow, ground-effect and centroid factors, beta, slats, ice, failures),
// con.  Writes: flt[0].wing[en].stalled, cyc (with mnw.cyc_out).

#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_veh.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/FLTCALC_local.h"
#include "flightmodel/FLTUTIL.h"
#include "models/pln_build_geo.h"

// ===========================================================================
// [SECTION] Airfoil table lookup
// ===========================================================================
// Rows of the angle grid: 1-degree rows from -180 (row 0) to -20 (row 160),
// 0.1-degree rows to +20 (row 560), 1-degree rows to +180 (row 720). The
// interpolation reads rows lo and lo + 1, so lo stops at 719.
constexpr int ROW_ZERO_ALPHA = 360;
constexpr int ROW_LAST_LO    = AFL_ROWS - 2;

namespace {

// What the table reads of one element share: the angle, the slat's factor
// and the finite-wing ratio at this station.
struct lookup_basis {
  float alpha;     // degrees
  float slat;      // 1, or the extended slat's lowering of the angle
  float k;         // lift-centroid weight times the finite-wing angle ratio
  float alpha_max; // degrees, the stall angle, slat included
  bool  slatted;   // the element has a slat
};

lookup_basis lookup_basis_of(float alpha, int en, int el, int bld) {
  const veh_wing_struct& vw = veh[0].wing[en];
  lookup_basis           lb;
  lb.alpha = alpha;
  // An extended slat lowers the angle the table is read at.
  lb.slatted   = vw.slat[el] != 0;
  lb.slat      = lb.slatted ? 1.0f + flt[0].slat_rat * (vw.slat_effect - 1.0f) : 1.0f;
  lb.k         = flt[0].wing[en].Q_centroid_loc[bld] * vw.al_D_al0;
  lb.alpha_max = lb.slat * vw.alpha_max;
  return lb;
}

// One table's cl, cd, cm (out[0..2]); returns the angle it was read at.
// Inlined into the element's four reads so that their independent divides
// overlap.
inline __attribute__((always_inline)) float read_table(const afl_struct& a, int RT, int Re, const lookup_basis& lb,
                                                       float out[3]) {
  const float alpha = lb.alpha;
  // The angle above zero lift is scaled by the finite-wing ratio ...
  const float a0 = -a.clB[RT][Re] / a.clM[RT][Re];
  // Without a slat the divide by 1 changes nothing and is left out.
  const float r = lb.slatted ? a0 + lb.k * (alpha - a0) / lb.slat : a0 + lb.k * (alpha - a0);
  // ... and the scaling fades out between 20 and 90 degrees.
  float u = r + (flt_abs(alpha) - 20.0f) * (alpha - r) / 70.0f;
  u       = fltlim(u, fltmin2(r, alpha), fltmax2(r, alpha));

  // A table of lift slope 0 has no zero-lift angle (a0 is NaN or infinite):
  // read the row at 0 degrees rather than outside the table.
  float f;
  if (!std::isfinite(u))
    f = (float)ROW_ZERO_ALPHA;
  else if (u < -20.0f)
    f = fltlim(u + 180.0f, 0.0f, 160.0f);
  else if (u < 20.0f)
    f = fltlim((u + 20.0f) * 10.0f + 160.0f, 160.0f, 560.0f);
  else
    f = fltlim(u - 20.0f + 560.0f, 560.0f, (float)ROW_LAST_LO);
  // f is finite and at least 0 here, so the cut toward zero is its floor.
  int lo = (int)f;
  if (lo < 0) lo = 0;
  if (lo > ROW_LAST_LO) lo = ROW_LAST_LO;
  const int   hi = lo + 1;
  const float w  = (float)hi - f;

  out[0] = w * a.cl[RT][Re][lo] + (1.0f - w) * a.cl[RT][Re][hi];
  out[1] = w * a.cd[RT][Re][lo] + (1.0f - w) * a.cd[RT][Re][hi];
  out[2] = w * a.cm[RT][Re][lo] + (1.0f - w) * a.cm[RT][Re][hi];
  if (out[1] < 0.0f) out[1] = 0.0f;
  if (lb.slatted) out[0] *= lb.slat;
  return u;
}

}  // namespace

void subsonic_co_lookup(float alpha, float* cl, float* cd, float* cm, int en, int RT, int Re, int el, int bld) {
  const lookup_basis lb = lookup_basis_of(alpha, en, el, bld);
  float              co[3];
  const float        u = read_table(veh[0].afl[en], RT, Re, lb, co);
  *cl                  = co[0];
  *cd                  = co[1];
  *cm                  = co[2];
  flt[0].wing[en].stalled = lb.alpha_max < u;
}

// ===========================================================================
// [SECTION] Section coefficients
// ===========================================================================
// Two airfoil name fields (40 bytes, not always terminated) name one file.
static bool same_foil(const char* a, const char* b) { return std::strncmp(a, b, 40) == 0; }

// Which of a surface's four airfoil names name the same file. The names are
// the design's and change only when an aircraft is loaded, but the section
// coefficients are asked for every element and blade station on every
// sub-step: the answer is kept per surface with the 160 bytes of names it
// came from, and worked out again whenever they differ.
constexpr size_t FOIL_NAMES_BYTES = 4 * sizeof veh_wing_struct::Rafl0;
static_assert(offsetof(veh_wing_struct, Rafl1) == offsetof(veh_wing_struct, Rafl0) + 40 &&
                  offsetof(veh_wing_struct, Tafl0) == offsetof(veh_wing_struct, Rafl0) + 80 &&
                  offsetof(veh_wing_struct, Tafl1) == offsetof(veh_wing_struct, Rafl0) + 120,
              "the four airfoil names lie together, root low to tip high");

struct foil_sharing {
  bool t0_is_r0;  // Tafl0 names Rafl0's file
  bool r1_is_r0;  // Rafl1 names Rafl0's file
  bool t1_is_t0;  // Tafl1 names Tafl0's file
  bool t1_is_r1;  // Tafl1 names Rafl1's file
};

static foil_sharing sharing_of(int en, const veh_wing_struct& vw) {
  struct seen {
    char         names[FOIL_NAMES_BYTES];
    foil_sharing sh;
    bool         valid;
  };
  static seen last[VEH_WING];
  seen&       s = last[en];
  if (s.valid && std::memcmp(s.names, vw.Rafl0, FOIL_NAMES_BYTES) == 0) return s.sh;
  std::memcpy(s.names, vw.Rafl0, FOIL_NAMES_BYTES);
  s.sh    = {same_foil(vw.Tafl0, vw.Rafl0), same_foil(vw.Rafl1, vw.Rafl0), same_foil(vw.Tafl1, vw.Tafl0),
             same_foil(vw.Tafl1, vw.Rafl1)};
  s.valid = true;
  return s.sh;
}

// The value at the element's centre, el + 0.5 of els elements, on the line
// from root to tip; their mean for a wing of no elements.
static float along_span(float root, float tip, int el, int els) {
  if (els == 0) return (root + tip) * 0.5f;
  return root + ((float)el + 0.5f) * (tip - root) / (float)els;
}

// along_span(v, v, el, els) without its divide: (v - v) is +0, so a finite
// v other than 0 comes back as it is; 0, -0 and the mean of no elements take
// the full rule (its signs of zero).
static float along_span_of_one(float v, int el, int els) {
  if (els > 0 && v != 0.0f && std::isfinite(v)) return v;
  return along_span(v, v, el, els);
}

// One coefficient at Reynolds number Re between the two tables of a wing end
// (the first below its number, the second above its number).
static float by_reynolds(float lo_val, float hi_val, float re_lo, float re_hi, float Re) {
  const float re = Re < re_lo ? re_lo : fltmin2(Re, re_hi);
  // One file at both Reynolds numbers: the blend adds a zero to lo_val (a
  // zero of either sign, which only a zero lo_val would show), so skip its
  // divide. Table numbers that are not finite take the full rule.
  if (lo_val == hi_val && lo_val != 0.0f && std::isfinite(re_lo) && std::isfinite(re_hi)) return lo_val;
  return interp(re_lo, lo_val, re_hi, hi_val, re);
}

// |cos(beta cos(dihedral))|, how much of a surface's span the flow sees in
// sideslip. Its inputs are those of the whole surface, and the same for
// all its elements within a sub-step: the last value of each surface is
// kept and used again while beta and the dihedral are the same.
static float sideslip_view(int en, float beta_deg, float dihed_deg) {
  struct seen {
    float beta_deg, dihed_deg, degtorad, k;
    bool  valid;
  };
  static seen last[VEH_WING];
  seen&       s = last[en];
  const float d = con.degtorad;
  if (s.valid && s.beta_deg == beta_deg && s.dihed_deg == dihed_deg && s.degtorad == d) return s.k;
  s = {beta_deg, dihed_deg, d, flt_abs(cosf(beta_deg * cosf(dihed_deg * d) * d)), true};
  return s.k;
}

void Fco_subsonic(float drag_div, float Mach, float modcl, float modcd, float modcm, float* cl, float* cd, float* cm,
                  int en, int el, int bld) {
  const veh_wing_struct& vw = veh[0].wing[en];
  const afl_struct&      a  = veh[0].afl[en];
  const flt_wing_struct& fw = flt[0].wing[en];

  const float M     = fltlim(Mach, 0.0f, 0.85f);
  const float alpha = fw.alpha_el[el][bld];

  // The four tables, each looked up once per distinct file name; the stall
  // flag is that of the last table read (a copy stands for the table it
  // copies, which has the same data and so the same angle).
  const lookup_basis lb = lookup_basis_of(alpha, en, el, bld);
  const foil_sharing sh = sharing_of(en, vw);
  float              R0[3], T0[3], R1[3], T1[3];
  const float        uR0 = read_table(a, 0, 0, lb, R0);
  float              u   = uR0;
  const bool         t0_is_r0 = sh.t0_is_r0;
  if (t0_is_r0)
    std::memcpy(T0, R0, sizeof T0);
  else
    u = read_table(a, 1, 0, lb, T0);
  float uR1 = uR0;
  if (sh.r1_is_r0)
    std::memcpy(R1, R0, sizeof R1);
  else
    u = uR1 = read_table(a, 0, 1, lb, R1);
  bool t1_is_r1 = false;
  if (sh.t1_is_t0) {
    std::memcpy(T1, T0, sizeof T1);
    t1_is_r1 = t0_is_r0 && sh.r1_is_r0;
  } else if (sh.t1_is_r1) {
    // The tip's high-Reynolds file is the root's: not looked up again.
    std::memcpy(T1, R1, sizeof T1);
    u        = uR1;
    t1_is_r1 = true;
  } else {
    u = read_table(a, 1, 1, lb, T1);
  }
  flt[0].wing[en].stalled = lb.alpha_max < u;

  // Reynolds number of the element, millions.
  const float Re = con.lcl_r_met * fw.v_el[el][bld] * vw.mac[el] / con.planet_mu_air / 1000000.0f;
  // Tip tables that are the root's, at the same Reynolds numbers, blend to
  // the root's values: the tip is not worked out again.
  const bool same_ends = t0_is_r0 && t1_is_r1 && std::memcmp(a.re_num[0], a.re_num[1], sizeof a.re_num[0]) == 0;
  float      co[3];
  for (int i = 0; i < 3; i++) {
    const float root = by_reynolds(R0[i], R1[i], a.re_num[0][0], a.re_num[0][1], Re);
    if (same_ends) {
      co[i] = along_span_of_one(root, el, vw.els);
      continue;
    }
    const float tip = by_reynolds(T0[i], T1[i], a.re_num[1][0], a.re_num[1][1], Re);
    co[i]           = along_span(root, tip, el, vw.els);
  }
  float c_l = co[0] + modcl;
  float c_d = co[1] + modcd;
  float c_m = co[2] + modcm;
  if (c_d < 0.0f) c_d = 0.0f;

  // Ground effect adds lift and eases negative lift.
  c_l = c_l > 0.0f ? c_l * fw.CL_grndeffect : c_l / fw.CL_grndeffect;

  // Compressibility (Prandtl-Glauert), held at Mach 0.85.
  const float pg = sqrtf(1.0f - M * M);
  c_l /= pg;
  c_m /= pg;

  // A surface seen from the side in sideslip has the aspect ratio 1 / AR.
  float ar = vw.AR;
  if (en >= 8) {
    const float k  = sideslip_view(en, flt[0].beta, vw.dihednow);
    const float ia = 1.0f / vw.AR;
    ar             = fltlim(vw.AR + (1.0f - k) * (ia - vw.AR), fltmin2(vw.AR, ia), fltmax2(vw.AR, ia));
  }

  // Induced drag of the section lift, before the finite-wing ratios.
  const float qc = fltlim(fw.Q_centroid_loc[bld], 0.5f, 2.0f);
  c_d += fw.CD_grndeffect * c_l * c_l / (con.pi * vw.e * ar * qc);

  // Finite-wing ratios.
  c_l *= vw.cl_D_cl0 * fw.Q_centroid_loc[bld];
  c_m *= vw.cm_D_cm0 * fw.Q_centroid_loc[bld];

  // Drag divergence comes earlier the more the section lifts.
  const float Mdd = drag_div - 0.2f * flt_abs(c_l);
  if (M > Mdd) c_d += 2.5f * (M - Mdd) * (M - Mdd);

  // A wing seen partly as a delta has its aerodynamic centre further aft.
  c_m -= vw.delta_fac * 0.25f * c_l;

  const float ice = en <= 7 ? flt[0].prop_ice : flt[0].frame_ice;
  if (ice > 0.0f) {
    c_l = c_l / (1.0f + 0.5f * ice);
    c_d = c_d * (1.0f + 4.0f * ice);
  }

  if (mnw.cyc_out) {
    cyc << "\tFINAL LOCAL-VELOCITY COEFFICIENTS: cl=";
    fm_num(cyc, c_l, 10, 5);
    cyc << ", cd=";
    fm_num(cyc, c_d, 10, 5);
    cyc << ", cm=";
    fm_num(cyc, c_m, 10, 5);
    cyc << ".\n";
  }
  if (c_d < 0.0f) c_d = 0.0f;
  *cl = c_l;
  *cd = c_d;
  *cm = c_m;
}

void Fco_supersonic(float trat, float Mach, float modcl, float modcd, float modcm, float* cl, float* cd, float* cm,
                    int en, int el, int bld) {
  const float M     = fltlim(Mach, 1.1f, 3.0f);
  const float alpha = flt[0].wing[en].alpha_el[el][bld];
  const float wedge = con.radtodeg * atanf(trat);  // half-angle of the double wedge, degrees
  const float beta  = sqrtf(M * M - 1.0f);

  // Four panels of half a chord each, by linear (Ackeret) theory.
  const float panel_deg[4] = {alpha - wedge, wedge + alpha, wedge + alpha, alpha - wedge};
  float       c_l = 0.0f, c_d = 0.0f;
  for (float deg : panel_deg) {
    const float th = deg * con.degtorad;
    const float P  = 2.0f * th / beta;
    c_l += P * cosf(th) * 0.5f;
    c_d += P * sinf(th) * 0.5f;
  }
  c_d += 0.0046f;  // skin friction
  *cl = c_l + modcl;
  *cd = c_d + modcd;
  *cm = -0.24f * c_l + modcm;
}

// ===========================================================================
// [SECTION] Element force
// ===========================================================================
float F_el_force(float modcl, float modcd, float modcm, float* lift, float* drag, float* momt, int en, int el,
                 int bld) {
  const veh_wing_struct& vw = veh[0].wing[en];
  const afl_struct&      a  = veh[0].afl[en];
  const flt_wing_struct& fw = flt[0].wing[en];

  const float v    = fw.v_el[el][bld];
  const float Mach = v / con.lcl_a;
  const float trat = along_span(a.t_rat[0], a.t_rat[1], el, vw.els);
  const float ddiv = along_span(a.mach_div[0], a.mach_div[1], el, vw.els);

  float cl, cd, cm;
  if (Mach < 1.0f)
    Fco_subsonic(ddiv, Mach, modcl, modcd, modcm, &cl, &cd, &cm, en, el, bld);
  else
    Fco_supersonic(trat, Mach, modcl, modcd, modcm, &cl, &cd, &cm, en, el, bld);

  // The section's lift and drag, turned into the element's force directions.
  const float d  = fw.del_dir[el][bld] * con.degtorad;
  float       sd, cd_;
  flt_sincos(d, &sd, &cd_);
  const float new_cl = cl * cd_ + cd * sd;
  const float new_cd = cd * cd_ - cl * sd;
  const float new_cm = cm;

  const float q = vw.el_s[el] * v * v * con.lcl_r_met * 0.5f;
  *lift         = new_cl * q;
  *drag         = new_cd * q;
  *momt         = new_cm * q * vw.mac[el];

  if (mnw.cyc_out) {
    cyc << "\tforce=coeff*S*V*V*rho/2\n";
    const float coef[2]  = {new_cl, new_cd};
    const float force[2] = {*lift, *drag};
    const char* name[2]  = {"\tlift=", "\tdrag="};
    for (int i = 0; i < 2; i++) {
      cyc << name[i];
      fm_num(cyc, coef[i], 10, 5);
      cyc << "* ";
      fm_num(cyc, vw.el_s[el], 8, 3);
      cyc << "* sqr(";
      fm_num(cyc, v, 7, 2);
      cyc << ") * ";
      fm_num(cyc, con.lcl_r_met, 7, 4);
      cyc << " / 2\t\t\t =";
      fm_num(cyc, force[i], 10, 2);
      cyc << " N.\n";
    }
    cyc << "\tmomt=";
    fm_num(cyc, new_cm, 10, 5);
    cyc << "* ";
    fm_num(cyc, vw.el_s[el], 8, 3);
    cyc << "* sqr(";
    fm_num(cyc, v, 7, 2);
    cyc << ") * ";
    fm_num(cyc, con.lcl_r_met, 7, 4);
    cyc << " / 2 * ";
    fm_num(cyc, vw.mac[el], 7, 2);
    cyc << "=";
    fm_num(cyc, *momt, 10, 2);
    cyc << " N-m.\n\n";
  }
  return cl;
}

// ===========================================================================
// [SECTION] Control surfaces
// ===========================================================================
constexpr int FAIL_FLAP_OFF_L = 337;
constexpr int FAIL_FLAP_OFF_R = 338;

float flap_cl_rat(float def_deg) {
  const float d = flt_abs(def_deg);
  float       g;
  if (d < 20.0f)
    g = fltlim(0.035f * d, 0.0f, 0.7f);
  else if (d < 45.0f)
    g = fltlim(0.7f + 0.004f * (d - 20.0f), 0.7f, 0.8f);
  else
    g = fltlim(0.8f + (d - 45.0f) * 0.2f / 45.0f, 0.8f, 1.0f);
  return sign(def_deg) * g;
}

// Multiplier of the control effect by the design's setting 0 to 3.
static float con_smooth_mult(int setting) {
  switch (setting) {
    case 0:
      return 0.7f;
    case 1:
      return 0.85f;
    case 2:
      return 1.0f;
    case 3:
      return 1.5f;
    default:
      return 1.0f;
  }
}

void set_con_eff(int en, int el, int con_type, float def, float* al_inc_tot, float* cl_inc_tot, float* cd_inc_tot,
                 float* cm_inc_tot, int is_end) {
  if (!(flt_abs(def) > 0.0f)) return;
  const veh_struct&      v  = veh[0];
  const veh_wing_struct& vw = v.wing[en];
  const afl_struct&      a  = v.afl[en];

  const float crat    = control_crat(0, en, (float)el, con_type);
  const float m       = con_smooth_mult(v.con_smooth);
  const float k       = is_end == 1 ? vw.al_D_al0 * vw.al_D_al0 : vw.al_D_al0;
  const float slope   = (a.clM[0][0] + a.clM[0][1] + a.clM[1][0] + a.clM[1][1]) * 0.25f * k;  // per degree
  const float sin_def = sinf(flt_abs(def) * con.degtorad);

  float      al = 0.0f, cl = 0.0f, cd = 0.0f, cm = 0.0f;
  const bool centre_line = en == 18 || en == 19;
  switch (con_type) {
    case CON_YAWB:
    case CON_SBRK:
      if (con_type == CON_YAWB || centre_line) {
        // A drag rudder, or a speed brake on a centre-line fin, opens both ways.
        cd = 2.0f * 1.23f * crat * sin_def;
        break;
      }
      [[fallthrough]];
    case CON_AIL1:
    case CON_AIL2:
    case CON_SPO1:
    case CON_SPO2:
    case CON_ELV1:
    case CON_ELV2:
    case CON_RUD1:
    case CON_RUD2:
      al = -def * xpow(crat, 0.9f) * m;
      cl = slope * 0.9f * al * k;
      cd = crat * 0.000015f * def * def;
      cm = -0.5f * cl;
      if (con_type == CON_SPO1 || con_type == CON_SPO2 || con_type == CON_SBRK) {
        al *= 0.5f;
        cl *= 0.5f;
        cm *= 0.5f;
        cd = 1.23f * crat * sin_def;
      }
      break;
    case CON_FLA1:
    case CON_FLA2: {
      const bool  set1   = con_type == CON_FLA1;
      const int   detent = intlim(v.flap_detents, 0, VEH_DETENTS - 1);
      const float det    = set1 ? v.fla1_dn[detent] : v.fla2_dn[detent];
      const bool  off    = vw.is_left ? FAIL_is_failed(flt[0], FAIL_FLAP_OFF_L)
                                      : FAIL_is_failed(flt[0], FAIL_FLAP_OFF_R);
      if (off) {
        // The flap has come off: its gap spoils lift and the section's
        // thickness ratio stands for the drag of the open cove.
        cl = -flt[0].wing[en].alpha_el[el][0] * 0.1f * crat * 2.0f;
        cd = a.t_rat[0];
        cm = -cl * (0.75f - 0.5f * crat);
        break;
      }
      // A last detent of 0 degrees has no full-deflection reference to scale
      // the flap's increments by.
      if (det == 0.0f) return;
      const float r = flap_cl_rat(def) / flap_cl_rat(det);
      al            = def * crat * crat * sign(crat);
      cl            = r * (set1 ? v.fla1_cl : v.fla2_cl) * k - al * slope;
      cd            = (sin_def / sinf(flt_abs(det) * con.degtorad)) * (set1 ? v.fla1_cd : v.fla2_cd);
      cm            = r * (set1 ? v.fla1_cm : v.fla2_cm) * k;
      break;
    }
    default:
      return;
  }
  *al_inc_tot += al;
  *cl_inc_tot += cl;
  *cd_inc_tot += cd;
  *cm_inc_tot += cm;
}
