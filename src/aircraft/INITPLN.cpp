// INITPLN.cpp -- the aircraft load sequence, the load-time build-up of an aircraft design and its
// report.
// Runs: at aircraft load, main thread: load_plane runs the file read, acf_build_up, the weapons,
// acf_initial_loading, the drawn model and, for slot 0, the cockpit and sounds.
// Reads: veh[p] as read from the file, con, stl.text, stg (default aircraft), app_path, acf_path.
// Writes: veh[p] in place, flt[p] (failures, wing sines and cosines, initial masses), stg
// (num_acf, limit warnings), mnw.hobs_time, scn.vis_scale, xer, and for slot 0 the report in cyc
// ("Tolvik.out").
//
// [SECTION] index
//   Report helpers
//   Units and reference centre of gravity   cg_ref_*, acf_convert_units
//   Wing preparation and element positions  acf_prepare_wings, get_el_base_loc
//   Finite wings                            acf_finite_wings
//   Propeller discs and boost limits        acf_prop_discs
//   Body areas, centroids and inertia       get_MI_S_body
//   Masses and initial loading              acf_masses, acf_initial_loading
//   Slats, centroid and static margin       acf_slats_and_centroid
//   Downwash map and strength               acf_downwash
//   The sequence                            acf_report_header, acf_build_up
//   The load sequence                       load_plane, is_a_dir_char

#include "aircraft/INITPLN.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <optional>
#include <string>

#include "aircraft/INITPLN_coc.h"
#include "aircraft/INITPLN_e.h"
#include "aircraft/IO_ACF.h"
#include "aircraft/IO_AFL.h"
#include "aircraft/IO_WPN.h"
#include "core/log_repeat.h"
#include "core/IO_UTILS.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "devices/sound.h"
#include "flightmodel/2_math_frame.h"
#include "flightmodel/hl_inline.h"
#include "models/pln_build_geo.h"
#include "panel/p_tapes.h"
#include "platform/sys_platform.h"
#include "pluginhost/TolvPluginGlue.h"
#include "core/hl_alert.h"

// ===========================================================================
// [SECTION] Report helpers
// ===========================================================================
// Every number of the report is fixed-point with a width and a number of decimals.
static void put(float v, int width, int decimals) {
  cyc << std::fixed << std::setw(width) << std::setprecision(decimals) << v;
}

// The display name of wing, part or engine slot n (language text 1200 + n).
static const std::string& slot_name(int n) { return stl.text[1200 + n]; }

// Elements in use of wing slot w, held to the record's ten.
static int els_of(const veh_wing_struct& w) { return w.els < 0 ? 0 : (w.els > VEH_ELS ? VEH_ELS : w.els); }

static float initpln_clampf(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// asin in degrees of a quotient that rounding may push just past +-1.
static float asin_deg(float num, float den) {
  if (!(den > 0.0f)) return 0.0f;
  return std::asin(initpln_clampf(num / den, -1.0f, 1.0f)) * con.radtodeg;
}

// ===========================================================================
// [SECTION] Units and reference centre of gravity
// ===========================================================================
void cg_ref_x(float& x) { x *= con.fttomtrs; }
void cg_ref_y(int p, float& y) { y = (y - veh[p].cgY) * con.fttomtrs; }
void cg_ref_z(int p, float& z) { z = (z - veh[p].cgZ) * con.fttomtrs; }
void cg_ref_xyz(int p, float xyz[3]) {
  cg_ref_x(xyz[0]);
  cg_ref_y(p, xyz[1]);
  cg_ref_z(p, xyz[2]);
}

// An angle brought into -180 ... 180 degrees.
static float wrap_180(float a) {
  if (!std::isfinite(a)) return 0.0f;
  // Far out of range (a damaged file), whole turns go first: stepping by 360 would never end.
  if (std::fabs(a) > 3600.0f) a = std::fmod(a, 360.0f);
  a = fltwrap(a, -180.0f, 180.0f);
  return a;
}

static int thrustpoints_of(const veh_struct& v) {
  return v.num_thrustpoints < 0 ? 0 : (v.num_thrustpoints > VEH_ENGN ? VEH_ENGN : v.num_thrustpoints);
}
static int engines_of(const veh_struct& v) {
  return v.num_engines < 0 ? 0 : (v.num_engines > VEH_ENGN ? VEH_ENGN : v.num_engines);
}

// The airfoils of present wing slot w, and the root and tip Reynolds pairs spread apart when they
// coincide: the low-Reynolds section then serves up to 99.9 million.
static void load_wing_foils(int p, int w) {
  veh_wing_struct& wg = veh[p].wing[w];
  load_foil_for_part(wg.Rafl0, p, w, 0, 0);
  load_foil_for_part(wg.Rafl1, p, w, 0, 1);
  load_foil_for_part(wg.Tafl0, p, w, 1, 0);
  load_foil_for_part(wg.Tafl1, p, w, 1, 1);
  afl_struct& a = veh[p].afl[w];
  for (int rt = 0; rt < 2; rt++)
    if (std::fabs(a.re_num[rt][1] - a.re_num[rt][0]) < 0.01f) {
      a.re_num[rt][0] = 0.0f;
      a.re_num[rt][1] = 99.9f;
    }
}

void acf_convert_units(int p) {
  veh_struct& v = veh[p];

  // 1. Engines and propulsion.
  v.power_max *= con.hptowatt;
  v.crit_alt_prop *= con.fttomtrs;
  v.crit_alt_jet *= con.fttomtrs;
  int first_prop = 0;  // the first thrust point that turns a propeller, else engine 0
  for (int e = thrustpoints_of(v) - 1; e >= 0; e--)
    if (has_this_thru(p, e, 6)) first_prop = e;
  // A design without a propeller may carry no gear ratio: its propeller speeds are 0 then.
  const float gear_rat = v.engn[first_prop].prop_gear_rat;
  auto        to_prop  = [gear_rat](float engn) { return gear_rat != 0.0f ? engn / gear_rat : 0.0f; };
  v.RSC_idlespeed_ENGN *= con.rpmtorsc;
  v.RSC_idlespeed_PROP = to_prop(v.RSC_idlespeed_ENGN);
  v.RSC_redline_ENGN *= con.rpmtorsc;
  v.RSC_redline_PROP = to_prop(v.RSC_redline_ENGN);
  v.RSC_mingreen_ENGN *= con.rpmtorsc;
  v.RSC_mingreen_PROP = to_prop(v.RSC_mingreen_ENGN);
  v.RSC_maxgreen_ENGN *= con.rpmtorsc;
  v.RSC_maxgreen_PROP = to_prop(v.RSC_maxgreen_ENGN);
  v.auto_omega_idle *= con.rpmtorsc;
  v.auto_omega_open *= con.rpmtorsc;
  v.auto_omega_fire *= con.rpmtorsc;
  v.thrust_max *= con.lbstontn;
  v.rock_max_sl *= con.lbstontn;
  v.rock_max_opt *= con.lbstontn;
  v.rock_max_vac *= con.lbstontn;
  v.burner_inc *= con.lbstontn;
  v.face_jet *= con.sftosmtr;
  v.face_rocket *= con.sftosmtr;
  v.rock_h_opt *= con.fttomtrs;
  for (int i = 0; i < 3; i++) {
    v.puff_LMN[i] *= con.ftlbtonm;
    v.puff_xyz[i] *= con.lbstontn;
  }
  v.jato_thrust *= con.lbstontn;
  // A jet's redline may be 0: it has no shaft torque then.
  v.trq_max_eng = v.RSC_redline_ENGN != 0.0f ? v.power_max / v.RSC_redline_ENGN : 0.0f;

  // 2. Propeller design speed and fuel consumption, to kg per second per newton or per watt.
  for (int e = 0; e < VEH_ENGN; e++) {
    veh_engn_struct& en = v.engn[e];
    en.des_rpm_prp *= con.rpmtorsc;
    if (ENGN_is_jet(en.engn_type) || ENGN_is_rocket(en.engn_type)) {
      en.SFC_idle /= con.g;
      v.SFC_max[e] /= con.g;
    } else if (ENGN_turns_prop(en.engn_type)) {
      en.SFC_idle *= con.lbstokgs * con.watttohp;
      v.SFC_max[e] *= con.lbstokgs * con.watttohp;
    }
    en.SFC_idle /= 3600.0f;
    v.SFC_max[e] /= 3600.0f;
  }

  // 3. Lengths, masses, areas, speeds, pressures.
  v.vectarmY *= con.fttomtrs;
  v.vectarmZ *= con.fttomtrs;
  v.m_shift_dx *= con.fttomtrs;
  v.m_shift_dz *= con.fttomtrs;
  for (float& c : v.exhaust_os_xyz) c *= con.fttomtrs;
  v.m_empty *= con.lbstokgs;
  v.m_displaced *= con.lbstokgs;
  v.m_max *= con.lbstokgs;
  v.m_fuel_tot *= con.lbstokgs;
  v.m_jettison *= con.lbstokgs;
  v.m_shift *= con.lbstokgs;
  v.water_rud_area *= con.sftosmtr;
  v.chute_area *= con.sftosmtr;
  v.h_eqlbm *= con.fttomtrs;
  v.flap_arm *= con.fttomtrs;
  v.jett_len *= con.fttomtrs;
  v.tip_weight *= con.lbstokgs;
  v.blown_flap_add_speed *= con.ktstomsc;
  v.max_press_diff *= con.enptomep * 144.0f;  // psi to pounds per square foot first
  v.nw_side_k *= con.lbstontn;

  // 4. Nose-wheel cut-off as the steering wheel's rotation rate (its tyre radius still in feet).
  // A steering gear outside the ten, or one without a tyre radius, has no cut-off.
  const int   steer  = v.gear_steer_EN;
  const float tire_r = (steer >= 0 && steer < VEH_GEAR) ? v.gear[steer].tire_radius : 0.0f;
  v.nw_cutoff_omega  = tire_r != 0.0f ? v.nw_cutoff_omega * con.ktstomsc / (con.fttomtrs * tire_r) : 0.0f;

  // 5, 6. The reference in feet for display; the points.
  v.cgZ_ref_ft = v.cgZ;
  for (float* xyz :
       {v.pe_xyz, v.lanlite1_xyz, v.lanlite2_xyz, v.taxilite_xyz, v.fuserb1_xyz, v.fuserb2_xyz, v.taillite_xyz,
        v.refuel_xyz, v.jett_xyz, v.anchor_xyz, v.cockpit_xyz, v.tank_xyz[0], v.tank_xyz[1], v.tank_xyz[2]})
    cg_ref_xyz(p, xyz);

  // 7. Wing slots; the airfoils of the present ones load here.
  for (int w = 0; w < VEH_WING; w++) {
    veh_wing_struct& wg = v.wing[w];
    wg.Croot *= con.fttomtrs;
    wg.Ctip *= con.fttomtrs;
    wg.semilen_SEG *= con.fttomtrs;
    wg.semilen_JND *= con.fttomtrs;
    wg.sweep1 = wrap_180(wg.sweep1);
    wg.sweep2 = wrap_180(wg.sweep2);
    wg.dihed1 = wrap_180(wg.dihed1);
    wg.dihed2 = wrap_180(wg.dihed2);
    for (int el = 0; el < els_of(wg); el++) {
      wg.el_s[el] *= con.sftosmtr;
      wg.mac[el] *= con.fttomtrs;
    }
    if (has_this_wing(p, w)) load_wing_foils(p, w);
  }

  // 8. Bodies: positions re-referenced, the surface grid only scaled.
  const float spring = con.lbstokgs * con.g / con.fttomtrs;  // lb per ft to N per m
  for (veh_part_struct& pt : v.part) {
    cg_ref_x(pt.part_x);
    cg_ref_y(p, pt.part_y);
    cg_ref_z(p, pt.part_z);
    pt.part_r *= con.fttomtrs;
    pt.scon *= spring;
    pt.damp *= spring;
    for (auto& ring : pt.geo_xyz)
      for (auto& pnt : ring)
        for (float& c : pnt) c *= con.fttomtrs;
  }

  // 9. Gear.
  for (veh_gear_struct& g : v.gear) {
    cg_ref_x(g.gear_x);
    cg_ref_y(p, g.gear_y);
    cg_ref_z(p, g.gear_z);
    g.scon *= spring;
    g.damp *= spring;
    g.leg_len *= con.fttomtrs;
    g.strut_comp *= con.fttomtrs;
    g.tire_radius *= con.fttomtrs;
    g.tire_swidth *= con.fttomtrs;
    g.stat_def *= con.fttomtrs;
    const float r2 = g.tire_radius * g.tire_radius;
    g.tire_mi      = 2500.0f * 2.0f * g.tire_swidth * r2 * r2;
  }

  // 10. Weapon attachments.
  for (veh_watt_struct& wa : v.watt) {
    cg_ref_x(wa.watt_x);
    cg_ref_y(p, wa.watt_y);
    cg_ref_z(p, wa.watt_z);
  }

  // 11. Doors, then speed brakes (whose area counts positive whatever its sign in the file).
  for (int kind = 0; kind < 2; kind++)
    for (veh_door_struct& d : kind == 0 ? v.door : v.sbrk) {
      cg_ref_xyz(p, d.xyz);
      for (auto& row : d.geo)
        for (auto& pnt : row)
          for (float& c : pnt) c *= con.fttomtrs;
      if (kind == 1) d.area = std::fabs(d.area * con.sftosmtr);
    }

  // 12. Single coordinates; the reference itself last, so every point above moved by the file's.
  for (float* y : {&v.jato_Y, &v.chute_Y, &v.tow_hook_Y, &v.win_hook_Y, &v.m_displaced_Y}) cg_ref_y(p, *y);
  for (float* z : {&v.jato_Z, &v.chute_Z, &v.tow_hook_Z, &v.win_hook_Z, &v.water_rud_Z, &v.cgZ_fwd, &v.cgZ_aft})
    cg_ref_z(p, *z);
  cg_ref_y(p, v.cgY);
  cg_ref_z(p, v.cgZ);

  // Derived values.
  // 1. The centre-of-gravity range reaches at least 1 cm either side of the reference.
  v.cgZ_fwd = std::fmin(v.cgZ_fwd, v.cgZ - 0.01f);
  v.cgZ_aft = std::fmax(v.cgZ_aft, v.cgZ + 0.01f);
  // 2. The landing-light beam's centre.
  for (int i = 0; i < 3; i++)
    v.lanliteC_xyz[i] = v.has_lanlite2 ? 0.5f * (v.lanlite1_xyz[i] + v.lanlite2_xyz[i]) : v.lanlite1_xyz[i];
  // 3. Reference speed: 1.3 times the landing stall speed, held to 50 ... 250 kn.
  v.V_ref_ms = con.ktstomsc * initpln_clampf(1.3f * v.Vso_kts, 50.0f, 250.0f);
  // 4. Vectoring rate as a fraction of the travel per second; no travel, no rate.
  const float travel = v.vect_max_disc - v.vect_min_disc;
  v.vect_rate        = travel != 0.0f ? v.vect_rate / travel : 0.0f;
  // 5.-7.
  v.EPR_max = 1.0f + v.thrust_max / std::fmax(con.sl_P_pas * v.face_jet, 1.0f);
  v.idle_rat[0] *= 0.75f;
  v.elev_def_time = std::fmax(v.elev_def_time, 0.0001f);
  v.rudd_def_time = std::fmax(v.rudd_def_time, 0.0001f);
  v.ailn_def_time = std::fmax(v.ailn_def_time, 0.0001f);
  // 8. Tyre contact: each tyre flattened over 4 degrees of its circumference.
  v.tire_s_contact = 0.0f;
  for (int g = 0; g < VEH_GEAR; g++)
    if (has_this_gear(p, g))
      v.tire_s_contact += std::sin(4.0f * con.degtorad) * v.gear[g].tire_radius * v.gear[g].tire_swidth;
}

// ===========================================================================
// [SECTION] Wing preparation and element positions
// ===========================================================================
void acf_prepare_wings(int p) {
  for (int w = 0; w < VEH_WING; w++) {
    if (!has_this_wing(p, w)) continue;
    veh_wing_struct& wg = veh[p].wing[w];
    const int        n  = els_of(wg);
    // A slot without elements has no element length (and no element values further on).
    wg.element_len      = n > 0 ? wg.semilen_SEG / n : 0.0f;
    const afl_struct& a = veh[p].afl[w];
    wg.alpha_max        = (a.almax[0][0] + a.almax[0][1] + a.almax[1][0] + a.almax[1][1]) / 4.0f;
    wg.sweepnow         = wg.sweep1;
    wg.dihednow         = wg.dihed1;
    flt_wing_struct& fw = flt[p].wing[w];
    fw.sin_act_dihed    = std::sin(wg.dihednow * con.degtorad);
    fw.cos_act_dihed    = std::cos(wg.dihednow * con.degtorad);
    fw.sin_act_sweep    = std::sin(wg.sweepnow * con.degtorad);
    fw.cos_act_sweep    = std::cos(wg.sweepnow * con.degtorad);
  }
}

float get_el_base_loc(int p, int w, float s, char axis) {
  const veh_wing_struct& wg = veh[p].wing[w];
  if (w < 8) {
    // A blade, from the hub: each element up to station s counts with the part of it that lies
    // below s, turned by that element's sweep.
    const int n_els = els_of(wg);
    if (n_els == 0 || (axis != 'X' && axis != 'Z')) return 0.0f;
    int n     = (int)s;  // toward zero
    n         = n < 0 ? 0 : (n > n_els - 1 ? n_els - 1 : n);
    float sum = 0.0f;
    for (int i = 0; i <= n; i++) {
      const float f  = initpln_clampf(s - i, 0.0f, 1.0f);
      const float sw = veh[p].engn[w].bladesweep[i] * con.degtorad;
      sum += f * wg.element_len * (axis == 'X' ? std::cos(sw) : std::sin(sw));
    }
    return sum;
  }
  const flt_wing_struct& fw   = flt[p].wing[w];
  const veh_part_struct& root = veh[p].part[w];
  const float            L    = s * wg.element_len;
  switch (axis) {
    case 'X': return L * fw.cos_act_sweep * fw.cos_act_dihed * wg.lat_sign + root.part_x;
    case 'Y': return L * fw.cos_act_sweep * fw.sin_act_dihed + root.part_y;
    case 'Z': return L * fw.sin_act_sweep + root.part_z;
    default: return 0.0f;
  }
}

// ===========================================================================
// [SECTION] Finite wings
// ===========================================================================
struct wing_point {
  float x, y, z;
};

static wing_point el_point(int p, int w, float s) {
  return {get_el_base_loc(p, w, s, 'X'), get_el_base_loc(p, w, s, 'Y'), get_el_base_loc(p, w, s, 'Z')};
}

static bool within(const wing_point& a, const wing_point& b, float tol) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

static float half_area(const veh_wing_struct& wg) { return wg.semilen_SEG * (wg.Croot + wg.Ctip) / 2.0f; }

static void join_note(int p, int w, int s) {
  if (p == 0)
    cyc << "\tNOTE! I AM JOINING " << slot_name(w) << " TO " << slot_name(s)
        << " (through any intermediate wings) TO FORM ONE CONTINUOUS WING!\n";
}

static void wing_report_head(int p, int w) {
  const veh_wing_struct& wg = veh[p].wing[w];
  const afl_struct&      a  = veh[p].afl[w];
  cyc << "Finite-Wing & Element Build-Up for " << slot_name(w) << ":\n";
  static const char* const heads[4] = {
      "\troot lo Re: alphamax=", "\troot hi Re: alphamax=", "\ttip  lo Re: alphamax=", "\ttip  hi Re: alphamax="};
  const char* const names[4] = {wg.Rafl0, wg.Rafl1, wg.Tafl0, wg.Tafl1};
  const size_t      name_len = sizeof wg.Rafl0;
  for (int i = 0; i < 4; i++) {
    const int rt = i / 2, re = i % 2;
    cyc << heads[i];
    put(a.almax[rt][re], 6, 2);
    cyc << " deg, trat=";
    put(a.t_rat[rt], 6, 3);
    cyc << ", Re=";
    put(a.re_num[rt][re], 6, 2);
    cyc << " meg for " << std::string(names[i], strnlen(names[i], name_len)) << ".\n";
  }
  for (int el = 0; el < els_of(wg); el++) {
    cyc << "\tElement #" << el + 1 << ": S=";
    put(wg.el_s[el], 8, 3);
    cyc << " sqr mtrs, MAC=";
    put(wg.mac[el], 7, 3);
    cyc << " mtrs, incidence=";
    put(wg.incidence[el], 6, 2);
    cyc << " deg.\n";
  }
}

// Biplane interference of wing w with the present slots stacked above or below it: the last
// qualifying slot gives e (Munk's biplane factor through the gap-to-span fit of sigma).
static float biplane_e(int p, int w, float e) {
  const veh_wing_struct& a  = veh[p].wing[w];
  const veh_part_struct& pa = veh[p].part[w];
  for (int s = 8; s < 40; s++) {
    if (s == w || !has_this_wing(p, s)) continue;
    const veh_wing_struct& b  = veh[p].wing[s];
    const veh_part_struct& pb = veh[p].part[s];
    const float            dx = std::fabs(pa.part_x - pb.part_x), dy = std::fabs(pa.part_y - pb.part_y),
                dz = std::fabs(pa.part_z - pb.part_z);
    const float dl = std::fabs(a.semilen_SEG - b.semilen_SEG);
    if (!(std::fabs(a.dihed1) < 45.0f && std::fabs(b.dihed1) < 45.0f && std::fabs(a.dihed1 - b.dihed1) < 10.0f))
      continue;
    if (!(dx < a.Ctip && dx < b.Ctip)) continue;
    if (!(dl < 2.0f * a.Ctip && dl < 2.0f * b.Ctip)) continue;
    if (!(dy > 0.1f * a.Ctip && dy > 0.1f * b.Ctip && dy < 2.0f * a.Ctip && dy < 2.0f * b.Ctip && dy > dx && dy > dz))
      continue;
    const float span = a.semilen_SEG + b.semilen_SEG;
    const float r    = span > 0.0f ? dy / span : 0.0f;
    const float sig  = 0.9962f - 4.896f * r + 17.98f * r * r - 37.8f * r * r * r + 31.0f * r * r * r * r;
    const float big = std::fmax(a.semilen_SEG, b.semilen_SEG), small = std::fmin(a.semilen_SEG, b.semilen_SEG);
    const float mu = big > 0.0f ? small / big : 1.0f;
    e              = std::fmax(2.0f * mu * mu / (1.0f + 2.0f * sig * mu + mu * mu), 0.5f);
    if (p == 0)
      cyc << "\tApplying biplane interference factor to Oswalds Efficiency! between " << slot_name(w) << " and "
          << slot_name(s) << "\n";
  }
  return e;
}

static void finite_wing(int p, int w) {
  veh_wing_struct& wg = veh[p].wing[w];
  const int        n  = els_of(wg);
  if (p == 0) wing_report_head(p, w);

  // 2. The slot's own root and tip, chords, incidences and half-wing area.
  wing_point R = el_point(p, w, 0.0f), T = el_point(p, w, (float)n);
  float      c_root = wg.Croot, c_tip = wg.Ctip, inc_root = wg.incidence[0], inc_tip = wg.incidence[n - 1];
  float      S_h = half_area(wg);

  // 3. Joining: one pass per present main slot, so a chain of panels joins whatever the order of
  // its slots. R only moves inboard and T outboard.
  if (w >= 8 && w < 40) {
    int passes = 0;
    for (int s = 8; s < 40; s++) passes += has_this_wing(p, s) ? 1 : 0;
    for (int pass = 0; pass < passes; pass++)
      for (int s = 8; s < 40; s++) {
        if (s == w || !has_this_wing(p, s)) continue;
        const veh_wing_struct& o   = veh[p].wing[s];
        const int              o_n = els_of(o);
        if (o_n == 0) continue;
        if (within(el_point(p, s, (float)o_n), R, 0.1f * c_root)) {
          c_root   = o.Croot;
          inc_root = o.incidence[0];
          S_h += half_area(o);
          join_note(p, w, s);
          R = el_point(p, s, 0.0f);
        }
        if (within(el_point(p, s, 0.0f), T, 0.1f * c_tip)) {
          c_tip   = o.Ctip;
          inc_tip = o.incidence[o_n - 1];
          S_h += half_area(o);
          join_note(p, w, s);
          T = el_point(p, s, (float)o_n);
        }
      }
  }

  // 4. A near-horizontal wing is measured from the centreline.
  if (std::fabs(wg.dihed1) < 45.0f) R.x = 0.0f;

  // 5.-9. Span, sweeps, taper and aspect ratio; coinciding root and tip give no sweep.
  const float L    = std::sqrt((R.x - T.x) * (R.x - T.x) + (R.y - T.y) * (R.y - T.y) + (R.z - T.z) * (R.z - T.z));
  wg.semilen_JND   = L;
  const float sw25 = asin_deg(T.z - R.z, L);
  const float le_r = R.z - 0.25f * c_root, le_t = T.z - 0.25f * c_tip;
  const float L_LE = std::sqrt((le_r - le_t) * (le_r - le_t) + (R.x - T.x) * (R.x - T.x) + (R.y - T.y) * (R.y - T.y));
  const float sw0  = asin_deg(le_t - le_r, L_LE);
  wg.TR            = c_root != 0.0f ? c_tip / c_root : 1.0f;  // a root without chord counts as untapered
  wg.AR            = S_h > 0.0f ? std::fmax((2.0f * L) * (2.0f * L) / (2.0f * S_h), 0.5f) : 0.5f;

  // 10. Delta-wing factor: swept leading edge, taper and low aspect ratio together.
  wg.delta_fac = initpln_clampf(sw0 / 65.0f, 0.0f, 1.0f) * initpln_clampf(1.0f - wg.TR, 0.0f, 1.0f) *
                 initpln_clampf(1.0f - (wg.AR - 0.5f) / 9.5f, 0.0f, 1.0f);

  // 11.-14. Span efficiency.
  const float washout = w < 8 ? 0.0f : inc_root - inc_tip;
  wg.e                = ret_e(wg.AR, washout, sw25, wg.TR);
  if (w >= 8 && w < 40) wg.e = biplane_e(p, w, wg.e);
  if (w < 8 && veh[p].engn[w].is_ducted) {
    wg.e = 1.0f;
    wg.AR *= 10.0f;  // the duct keeps the tip from shedding: nearly the section's own slope
  }

  // 15.-18. Lift-slope reduction by lifting-line theory with a0 = 0.1 per degree, split between a
  // stretch of the angle of attack and a cut of the lift coefficient.
  const float a0    = 18.0f / con.pi;
  const float rho_L = 1.0f / (1.0f + a0 / (con.pi * wg.e * wg.AR));
  wg.cl_D_cl0       = (1.0f + std::sqrt(1.0f + 8.0f * rho_L)) / 4.0f;
  wg.al_D_al0       = rho_L / wg.cl_D_cl0;
  const float cs    = std::cos(sw25 * con.degtorad);
  wg.cm_D_cm0       = wg.AR * cs * cs / (wg.AR + 2.0f * cs);
  wg.alpha_max /= wg.al_D_al0;

  // 19. Summary.
  if (p != 0) return;
  const char* const only_eff = ".      (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n";
  cyc << "\tAfter any wing-joining, our semi-length        is ";
  put(L, 8, 3);
  cyc << " mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n";
  cyc << "\tAfter any wing-joining, our root chord         is ";
  put(c_root, 8, 3);
  cyc << " mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n";
  cyc << "\tAfter any wing-joining, our tip chord          is ";
  put(c_tip, 8, 3);
  cyc << " mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n";
  cyc << "\tAfter any wing-joining, our leading-edge sweep is ";
  put(sw0, 8, 3);
  cyc << " deg.  (for purposes of\t\t\t\t\t\t\t\tDelta-Wing factor determination only)\n";
  cyc << "\tAfter any wing-joining, our mean aero\t sweep is ";
  put(sw25, 8, 3);
  cyc << " deg.  (for purposes of Oswalds Efficiency\t\t\t\t\t\t\t  determination only)\n";
  cyc << "\tAfter any wing-joining, our aspect ratio       is ";
  put(wg.AR, 8, 3);
  cyc << only_eff;
  cyc << "\tAfter any wing-joining, our taper ratio        is ";
  put(wg.TR, 8, 3);
  cyc << only_eff;
  cyc << "\tAfter any wing-joining, our washout            is ";
  put(washout, 8, 3);
  cyc << only_eff;
  cyc << "\tOswalds efficiency is therefore ";
  put(wg.e, 6, 3);
  cyc << ", for lift-slope reduction to ";
  put(100.0f * rho_L, 6, 2);
  cyc << "% of the 2-D value.\n";
  cyc << "\tWe will accomplish this by:\n";
  cyc << "\t\tusing coefficient data at an angle of attack that is ";
  put(100.0f * wg.al_D_al0, 6, 2);
  cyc << "% of actual (stall alpha=";
  put(wg.alpha_max, 6, 2);
  cyc << " deg),\n";
  cyc << "\t\tand reducing airfoil lift coefficients to            ";
  put(100.0f * wg.cl_D_cl0, 6, 2);
  cyc << "% of their 2-D value.\n";
  cyc << "\t\tBased on AR and sweep, cm change is to               ";
  put(100.0f * wg.cm_D_cm0, 6, 2);
  cyc << "% of the 2-D value.\n";
  cyc << "\t\tBased on AR and TR, aerodynamic center is moved      ";
  put(100.0f * wg.delta_fac, 6, 2);
  cyc << "% of the way from the the 25% chord to the 50% chord.\n\n";
}

void acf_finite_wings(int p) {
  for (int w = 0; w < VEH_WING; w++)
    if (has_this_wing(p, w) && els_of(veh[p].wing[w]) > 0) finite_wing(p, w);
}

// ===========================================================================
// [SECTION] Propeller discs and boost limits
// ===========================================================================
// Blade solid fraction and density: aluminium blades, 60 % solid.
static constexpr float BLADE_SOLID = 0.6f;
static constexpr float BLADE_RHO   = 2700.0f;  // kg/m^3

void acf_prop_discs(int p) {
  veh_struct& v = veh[p];
  // Boost that holds sea-level pressure up to the critical altitude, in the Earth standard air.
  v.max_boost_pas_prop = (1.0f - find_standard_rho(0, v.crit_alt_prop) / 1.225f) * 101325.0f;
  v.max_boost_pas_jet  = (1.0f - find_standard_rho(0, v.crit_alt_jet) / 1.225f) * 101325.0f;

  for (int e = 0; e < thrustpoints_of(v); e++) {
    if (!has_this_thru(p, e, 6)) continue;
    veh_engn_struct&       en = v.engn[e];
    const veh_wing_struct& bl = v.wing[e];
    const int              n  = els_of(bl);
    if (p == 0)
      cyc << "The " << slot_name(e) << " DISC AREA is broken down into rings for propwash distribution as follows:\n";
    for (int el = 0; el < n; el++) {
      const float r_o = get_el_base_loc(p, e, el + 1.0f, 'X'), r_i = get_el_base_loc(p, e, (float)el, 'X');
      en.ringarea[el] = con.pi * r_o * r_o - con.pi * r_i * r_i;
      if (p == 0) {
        cyc << "\telement number " << el + 1 << " (lat arm=";
        put(get_el_base_loc(p, e, el + 0.5f, 'X'), 7, 3);
        cyc << " mtrs):\tring area=";
        put(en.ringarea[el], 8, 3);
        cyc << " square meters.\n";
      }
    }
    const float R = get_el_base_loc(p, e, (float)n, 'X');
    en.discarea   = con.pi * R * R;

    // Blade mass from its planform and mean thickness; inertia as if it sat at 65 % of the span.
    const afl_struct& a    = v.afl[e];
    const float       area = bl.semilen_SEG * (bl.Croot + bl.Ctip) / 2.0f;
    const float       t    = (a.t_rat[1] * bl.Ctip + a.t_rat[0] * bl.Croot) / 2.0f;
    en.prop_mass           = area * t * BLADE_SOLID * en.num_blades * v.rotor_mi_rat * BLADE_RHO;
    const float r65        = 0.65f * bl.semilen_SEG;
    en.mi_prop_rpm         = en.prop_mass * r65 * r65;
    const float mi_blades  = en.mi_prop_rpm;
    if (en.prop_type == 6) en.mi_prop_rpm *= 2.0f;  // a lift fan's hub and shroud
    const bool  tip_weights = en.prop_type == 2 || en.prop_type == 3 || en.prop_type == 7;
    const float r85         = 0.85f * bl.semilen_SEG;
    if (tip_weights) en.mi_prop_rpm += v.tip_weight * en.num_blades * r85 * r85;

    if (p != 0) continue;
    cyc << "\t\t\t\t\t\t\t\t\t\t\t\t\t  TOTAL DISC AREA=";
    put(en.discarea, 8, 3);
    cyc << " square meters.\n\n";
    cyc << "Before any tip weights, the " << slot_name(e) << " weighs ";
    put(en.prop_mass, 8, 2);
    cyc << " kg, and the MI is ";
    put(mi_blades, 9, 2);
    cyc << " kg*m*m.\n";
    if (tip_weights) {
      cyc << "The mass of " << slot_name(e) << "\t\t\t\ttip weights is ";
      put(v.tip_weight * en.num_blades, 8, 2);
      cyc << " kg total (all blades) centered at location ";
      put(r85, 7, 3);
      cyc << " m.\n";
    }
    cyc << "The SEMI-SPAN  of the blades is ";
    put(bl.semilen_SEG, 7, 3);
    cyc << " m, and the moment of inertia in rotation about the HUB (for RPM change) is ";
    put(en.mi_prop_rpm, 9, 2);
    cyc << " kg*m*m.\n\n\n";
  }
}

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

// ===========================================================================
// [SECTION] Downwash map and strength
// ===========================================================================
// Washee w flies in washer r's air: both wing-like and present, r's root ahead, similar dihedral,
// same side.
static bool wash_pair(int p, int w, int r) {
  const veh_wing_struct &a = veh[p].wing[w], &b = veh[p].wing[r];
  return std::fabs(a.dihed1) < 45.0f && std::fabs(b.dihed1) < 45.0f && r != w && has_this_wing(p, w) &&
         has_this_wing(p, r) && veh[p].part[r].part_z < veh[p].part[w].part_z &&
         std::fabs(b.dihednow - a.dihednow) < 45.0f && a.lat_sign == b.lat_sign;
}

static void downwash_row_half(int p, int w, int first_washer, bool left) {
  static const char* const marks[6] = {"W1", "W2", "W3", "W4", "HS", "VS"};
  const int                n        = els_of(veh[p].wing[w]);
  for (int i = 0; i < VEH_ELS; i++) {
    const int el = left ? VEH_ELS - 1 - i : i;
    cyc << " ";
    if (el >= n) {
      cyc << "\t\t\t\t";
    } else {
      for (int k = 0; k < 6; k++) cyc << (veh[p].in_downwash[w][first_washer + 2 * k][el] ? marks[k] : "--");
    }
    cyc << " ";
  }
}

void acf_downwash(int p) {
  veh_struct& v = veh[p];

  // The map: the centre of each washee element within the lateral reach of the washer.
  for (int w = 8; w < 40; w++)
    for (int r = 8; r < 40; r++) {
      if (!wash_pair(p, w, r)) continue;
      const float x_t = std::fabs(get_el_base_loc(p, r, (float)els_of(v.wing[r]), 'X'));
      const float x_r = std::fabs(get_el_base_loc(p, r, 0.0f, 'X'));
      for (int el = 0; el < els_of(v.wing[w]); el++) {
        const float x_e = std::fabs(get_el_base_loc(p, w, el + 0.5f, 'X'));
        if (x_r <= x_e && x_e <= x_t) v.in_downwash[w][r][el] = 1;
      }
    }
  if (p != 0) return;

  cyc << "DOWNWASH SITUATION:  W1=wing 1\n";
  cyc << "                     W2=wing 2\n";
  cyc << "                     W3=wing 3\n";
  cyc << "                     HS=horiz stab (additional 'misc' wings not shown, though they are calculated)\n\n";
  for (int w = 8; w < 40; w += 2) {
    if (!has_this_wing(p, w)) continue;
    cyc << slot_name(w) << ": ";
    downwash_row_half(p, w, 8, true);
    cyc << "FUSE";
    downwash_row_half(p, w + 1, 9, false);
    cyc << "\n";
  }
  cyc << "\n";

  // Strength: an empirical fit in the washer's gap, planform and distance; the washee handled
  // last decides it.
  for (int w = 8; w < 40; w++)
    for (int r = 8; r < 40; r++) {
      bool any = false;
      for (int el = 0; el < els_of(v.wing[w]); el++) any = any || v.in_downwash[w][r][el];
      if (!any) continue;
      const veh_wing_struct &we = v.wing[w], &wr = v.wing[r];
      const float            dy   = std::fabs(v.part[w].part_y - v.part[r].part_y);
      const float            dz   = std::fabs(v.part[w].part_z - v.part[r].part_z);
      const float            cbar = wr.average_mac;
      // A washer level with its washee (flags kept from the file) has no distance to fit.
      if (!(dz > 0.0f)) continue;
      const float k       = std::fmax(cbar == 0.0f ? 19.0f : 20.0f - 2.0f * dy / cbar, 0.0f);
      const float q       = (wr.TR > 0.0f && wr.AR > 0.0f) ? std::pow(wr.TR, 0.3f) / std::pow(wr.AR, 0.725f) : 0.0f;
      const float f       = std::pow(std::fmax(3.0f * cbar / dz, 0.0f), 0.25f);
      float       sw      = q * k * f;
      const bool  overlap = dz < std::fabs(we.Croot + wr.Croot);
      if (overlap) sw *= 0.5f;
      v.wing[r].spec_wash = sw;
      if (overlap) {
        cyc << "The root chord of the " << slot_name(r) << " and the " << slot_name(w) << " overlap,\n";
        cyc << "so the downwash is halved from the " << slot_name(r) << " onto the " << slot_name(w) << ".\n\n";
      }
      cyc << "The downwash of the " << slot_name(r) << " onto the " << slot_name(w) << " will be ";
      put(sw, 7, 3);
      cyc << " deg per coefficient of lift TIMES THE COSINE of the " << slot_name(r) << " sweep.\n\n";
    }
}

// ===========================================================================
// [SECTION] The sequence
// ===========================================================================
void acf_report_header(int p) {
  if (p != 0) return;
  const std::string rule(100, '\xA5');
  cyc << rule << "\n";
  cyc << "Kavrel aircraft build-up report\n";
  cyc << "Simulating " << std::string(veh[p].path, strnlen(veh[p].path, sizeof veh[p].path)) << "\n";
  cyc << rule << "\n\n";
  cyc << "x location positive aft   x force positive right\t pitch/alpha pos nose up\n";
  cyc << "y location positive right y force positive up\t\t roll pos right\n";
  cyc << "z location positive up    z force positive aft\tyaw/beta pos nose right\n";
  cyc << "\n";
  cyc << "elevator, aileron, spoiler\tpositive control surface up\n";
  cyc << "rudder\t\t\t\t\t\tpositive control surface right\n";
  cyc << "drag-yaw\t\t\t\t\t\tpositive control surface deployed\n";
  cyc << "pitch cyclic prop pitch\t\tpositive request nose up\n";
  cyc << "roll  cyclic prop pitch\t\tpositive request nose right\n\n";
}

void acf_build_up(int p) {
  // Units first: everything after reads metres from the reference centre of gravity.
  acf_convert_units(p);
  // Element geometry before any element position is asked for.
  acf_prepare_wings(p);
  acf_finite_wings(p);
  acf_prop_discs(p);
  acf_masses(p);
  // The centroid reads the delta-wing factors; the downwash strength the mean chords.
  acf_slats_and_centroid(p);
  acf_downwash(p);
}

// ===========================================================================
// [SECTION] The load sequence
// ===========================================================================
int is_a_dir_char(char c) { return c == '/' || c == ':' || c == '\\' ? 1 : 0; }

static std::string field_text(const char (&f)[C_TO_C_FIELD]) { return std::string(f, TEXT_len(f)); }

// True when 'path' begins with 'folder', folder separators of any kind matching each other and
// letters matching without regard to case (paths are found case-insensitively).
static bool begins_with_folder(const std::string& path, const std::string& folder) {
  if (path.size() < folder.size()) return false;
  for (size_t i = 0; i < folder.size(); ++i) {
    const char a = path[i], b = folder[i];
    if (is_a_dir_char(a) && is_a_dir_char(b)) continue;
    if (std::tolower((unsigned char)a) != std::tolower((unsigned char)b)) return false;
  }
  return true;
}

// A peer's aircraft must be a plain name below the program's folder whose file is here and has
// the header of a readable aircraft file; false, with a log line naming the peer's slot and the
// path, when it is not.
static bool peer_aircraft_here(int p, const std::string& path) {
  char        err[200] = "";
  const char* why      = nullptr;
  if (app_path.empty() || !begins_with_folder(path, app_path)) {
    why = "it does not lie in the program's folder";
  } else if (!IO_check_rel_path(app_path.c_str(), path.c_str() + app_path.size(), err, sizeof err)) {
    why = err;
  } else {
    unsigned char* begin = nullptr;
    TolvMappedFile file(SYS_map_path(path.c_str()).c_str(), &begin);
    int            c_use = 0, c_max = 0;
    bool           known = false;
    for (const char* version : {"810", "8000", "740", "700"})
      if (begin && MAP_check_file(FTYPE_ACF, &file, begin, &c_use, &c_max, version)) known = true;
    if (!known) why = "no aircraft file of this program is there";
  }
  if (!why) return true;
  xer << "load_plane: the network peer of aircraft slot " << p << " asked for the aircraft \"" << path
      << "\", which is refused: " << why << ".\n";
  xer.flush();
  return false;
}

int load_plane(int p, int is_net) {
  if (p < 0 || p >= VEH_SLOTS) {
    __MACIBM_alert(0, "load_plane: aircraft slot " + std::to_string(p) + " out of range", "", "", "", ALERT_FATAL,
                   "INITPLN", __LINE__);
    return 0;
  }
  veh_struct& v = veh[p];

  // A peer's request is checked before anything of the slot changes: a peer must not be able to
  // end the program by naming an aircraft this computer does not have.
  if (is_net && !peer_aircraft_here(p, field_text(v.path))) return 0;

  // 1. Silence, the number of aircraft in use, every system working; a new
  // user's aircraft logs its repeating conditions afresh.
  if (p == 0) LOG_repeat_reset();
  soun.SOUND_stop();
  stg.num_acf = std::max(stg.num_acf, p + 1);
  std::memset(flt[p].fail_stat, 0, sizeof flt[p].fail_stat);

  // 2. The name: the path after its last separator (the first character is never one); the
  // plug-in manager may put its own model in the slot.
  {
    const std::string path = field_text(v.path);
    size_t            cut  = 0;
    for (size_t i = path.size(); i-- > 1;)
      if (is_a_dir_char(path[i])) {
        cut = i;
        break;
      }
    C_to_C(path.size() > cut ? path.substr(cut + 1) : std::string(), v.name);
  }
  TolvPUpdatePlaneNameAndPath(p, v.name, v.path);

  // 3. The file, or the default aircraft in its place.
  const int retval = IO_acf(0, p, 0);
  if (!retval) {
    if (is_net) {
      // Checked above, yet not read (an older version, a cut file): refused all the same.
      xer << "load_plane: the aircraft \"" << field_text(v.path) << "\" of the network peer of aircraft slot " << p
          << " could not be read.\n";
      xer.flush();
      return 0;
    }
    C_to_C(field_text(stg.def_pln_file), v.name);
    C_to_C(app_path + field_text(stg.def_pln_path), v.path);
    if (!IO_acf(0, p, 0))
      __MACIBM_alert(0, "I could not find the plane requested, and I could also not find the following:",
                     field_text(v.path), "Be sure that default plane is in the 'Heavy Metal' folder in the 'Airplanes' folder.",
                     "That (default) airplane is required to start up. Please install the 'Aircraft' folder again.",
                     ALERT_FATAL, "INITPLN", 956);
  }

  // 4. The class of aircraft by its folder below the aircraft folder; the file's flags stand
  // otherwise.
  {
    const std::string path = field_text(v.path);
    if (begins_with_folder(path, acf_path)) {
      const std::string below = path.substr(acf_path.size());
      if (below.compare(0, 16, "General Aviation") == 0) v.is_ga = 1;
      if (below.compare(0, 11, "Heavy Metal") == 0) v.is_hm = 1;
    }
  }

  // 5.
  acf_report_header(p);

  // 6. Limit warnings off; the user's aircraft gets no limit where its design gives none.
  stg.over_g   = 0;
  stg.over_vne = 0;
  stg.over_vfe = 0;
  stg.over_vle = 0;
  for (float* limit : {&veh[0].Gpos, &veh[0].Vle_kts, &veh[0].Vfe_kts})
    if (*limit < 1.0f) *limit = 99999.0f;

  // From here to the sounds, files are looked for by the hundred in the aircraft's own folders
  // first (most of which it does not have), then in the program's: each folder is listed once.
  std::optional<SysPathBatch> lookups;
  lookups.emplace();

  // 7 to 12. Units and reference centre of gravity, wings, discs, masses, centroid, downwash.
  acf_build_up(p);

  // 13. Weapons, each found by its attachment's name.
  for (int i = 0; i < VEH_WATT; ++i) {
    const std::string name = std::string(v.watt[i].watt_name, TEXT_len(v.watt[i].watt_name));
    if (name.empty())
      v.wpn[i].type = 0;
    else
      IO_wpn(0, p, i, name, std::string(), 0);
  }
  wpn_slots_note(p);

  // 14.
  acf_initial_loading(p);

  // 15. The hours meter starts somewhere between 0 and 1000 hours.
  if (p == 0) mnw.hobs_time = (float)SYS_rand() * 1000.0f / (float)SYS_RAND_MAX * 3600.0f;

  // 16. The user's paint and cockpit images are decoded on the pool meanwhile.
  if (p == 0) decode_users_aircraft_images_ahead();
  load_plane_geo(1, 0, 0, p);

  // 17. The user's aircraft: visibility scale, cockpit, instruments, sounds.
  if (p == 0) {
    // A design without a size would divide by 0: it gets no scale.
    scn.vis_scale = v.size_tot > 0.0f ? con.g * v.m_max / (2.0f * v.size_tot) : 0.0f;
    load_cockpit_images();
    init_tapes_specs();
    load_cockpit_sounds();
  }

  // 18. Aircraft loaded: the plug-ins may change files again.
  lookups.reset();
  TolvPEventHook(3, mnw.real_time, 0.0f, p, 0);
  return retval;
}
