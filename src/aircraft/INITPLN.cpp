// INITPLN.cpp -- the aircraft load sequence, the load-time build-up of an aircraft design and its
// report.
// Runs: at aircraft load, main thread: load_plane runs the file read, acf_build_up, the weapons,
// acf_initial_loading, the drawn model and, for slot 0, the cockpit and sounds.
// Reads: veh[p] as read from the file, con, stl.text, stg (default aircraft), app_path, acf_path.
// Writes: veh[p] in place, flt[p] (failures, wing sines and cosines, initial masses), stg
// (num_acf, limit warnings), mnw.hobs_time, scn.vis_scale, xer, and for slot 0 the report in cyc
// ("Tolvik.out").
// The wings and the downwash are built up in INITPLN_wing.cpp, the bodies, masses, loading and
// centroid in INITPLN_mass.cpp; the report helpers they share are INITPLN_local.h.
//
// [SECTION] index
//   Units and reference centre of gravity   cg_ref_*, acf_convert_units
//   Propeller discs and boost limits        acf_prop_discs
//   The sequence                            acf_report_header, acf_build_up
//   The load sequence                       load_plane, is_a_dir_char

#include "aircraft/INITPLN.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "aircraft/INITPLN_coc.h"
#include "aircraft/INITPLN_local.h"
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

using namespace initpln;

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

static int thrustpoints_of(const veh_struct& v) {
  return v.num_thrustpoints < 0 ? 0 : (v.num_thrustpoints > VEH_ENGN ? VEH_ENGN : v.num_thrustpoints);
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
    // Sweep and dihedral into -180..180; one that is not a number (a damaged
    // file) loads as 0.
    for (float* a : {&wg.sweep1, &wg.sweep2, &wg.dihed1, &wg.dihed2}) *a = std::isfinite(*a) ? wrap180(*a) : 0.0f;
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

  // The user's paint is decoded on the pool from here, while the design is
  // built up; the cockpit's images join it before the model.
  if (p == 0) decode_users_aircraft_textures_ahead();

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

  // 16. The user's cockpit images are decoded on the pool meanwhile.
  if (p == 0) decode_users_cockpit_images_ahead();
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
