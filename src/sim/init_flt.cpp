// init_flt.cpp -- the flight start of the user's aircraft (where it stands,
// how fast it moves, the start-up state of every switch, engine and
// instrument), the placing of traffic, the random traffic aircraft and the
// flight-path reset.
// Runs: main thread.
// Reads: vec_apt, veh, stg's custom position and start settings, con, env's
// region, the terrain query.  Writes: flt (slot 0, or the traffic slot),
// stg, env's lines and contact flags, nav, msc (through find_apt_lcl), atc,
// fpl, mnw's clocks and held offsets, ren's look and view, pat, the
// instrument context.

#include "sim/init_flt.h"
#include "sim/init_flt_scen.h"
#include "sim/logbook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aircraft/INITPLN.h"
#include "avionics/p_radios.h"
#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/terrain_query.h"
#include "devices/HL_NET.h"
#include "flightmodel/2_math_frame.h"
#include "flightmodel/quaternion.h"
#include "models/SCN_START.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "pluginhost/TolvPluginGlue.h"
#include "screens/hl_dataout.h"
#include "shell/MENUS.h"
#include "core/hl_alert.h"

namespace {

// Nearest whole number, halves away from zero.
int round_half_away(double v) { return (int)(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// v brought into lo .. hi by whole periods, in one exact step however large
// v is (a value from a file or a packet may be huge).
float wrap_into(float v, float lo, float hi) { return fltwrap(v, lo, hi); }

bool is_scenario(int command) {
  return (command >= 4200 && command <= 4207) || (command >= 4500 && command <= 4503) ||
         (command >= 4800 && command <= 4804) || (command >= 4806 && command <= 4809);
}

// The start-up state of systems, switches and instruments for a start by
// 'command' and 'placement' (G on the ground, R running).
void startup_state(int command, int placement);

}  // namespace

static int s_starts = 0;
int        init_flt_test_count() { return s_starts; }
void       init_flt_test_reset_count() { s_starts = 0; }

void init_flt_0(int command, int placement) {
  s_starts++;
  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];

  // 1. The airport and its runway or start location.
  const int n_apt = (int)vec_apt.size();
  msc.loc_apt_wrl = n_apt > 0 ? std::clamp(msc.loc_apt_wrl, 0, n_apt - 1) : -1;
  if (msc.loc_apt_wrl >= 0) {
    const vec_apt_struct& apt = vec_apt[msc.loc_apt_wrl];
    const int             n   = placement == 600 ? (int)apt.sta.size() : (int)apt.rwy.size();
    msc.lcl_rwy_ram           = std::clamp(msc.lcl_rwy_ram, 0, std::max(n - 1, 0));
  }

  // 2. Scene switches of the ship and fire scenarios.
  if (command == 4204 || (command >= 4800 && command <= 4803)) stg.draw_boats = 1;
  if (command == 4804) stg.draw_fires = 1;

  // 3. The aircraft the scenario flies with, or against.
  if (is_scenario(command)) scen_load_aircraft(command);

  // 4. Launch and tow hand-overs start idle; the glider launches wait on the
  // runway, the carried aircraft hangs under its carrier.
  env.obj_y_top   = -9999.0f;
  stg.cat_waiting = stg.cat_inprog = 0;
  stg.tow_waiting = stg.tow_inprog = 0;
  stg.win_waiting = stg.win_inprog = 0;
  stg.car_inprog                   = 0;
  if (command == 4206) stg.tow_waiting = 1, command = 608, placement = 601;
  if (command == 4207) stg.win_waiting = 1, command = 608, placement = 601;
  if (command == 4503) stg.car_inprog = 1;

  // 5. The nearest runway of a surface.
  if (command >= 4200 && command <= 4203) {
    scen_nearest_surface_runway(command);
    command = 608, placement = 601;
  }

  // 6. The second aircraft in the air, measured from where the user was.
  if (command >= 4500 && command <= 4503 && !has_multiplayer()) scen_place_second_aircraft(command);

  // 7. Clear the slot but keep the loading.
  float m_fuel[3];
  std::copy(std::begin(f.m_fuel), std::begin(f.m_fuel) + 3, m_fuel);
  const float m_fixed = f.m_fixed, m_jettison = f.m_jettison, m_shift = f.m_shift;
  clear_flt(0);
  acf_wing_act_angles(0);  // a paused start draws its wing tips (and their lights) in place
  std::copy(m_fuel, m_fuel + 3, std::begin(f.m_fuel));
  f.m_fixed    = m_fixed;
  f.m_jettison = m_jettison;
  f.m_shift    = m_shift;
  if (v.jett_is_slung) f.m_jettison = 0.0f;

  // 8. The custom position.
  if (command == 1200) {
    xdob_xyz_with_latlonel(&f.dob_x, &f.dob_y, &f.dob_z, stg.cus_lat, stg.cus_lon, stg.cus_alt_mtrs);
    f.psi   = stg.cus_psi_true;
    f.the   = 0.0f;
    f.V_msc = stg.cus_v_msc;
  }

  // 9.
  stg.cat_waiting = stg.cat_inprog = 0;
  stg.wired                        = 0;

  // 10. The scenario's own placing (a seaplane's airport start is the water
  // start); with nothing to start at, the runway.
  if (is_scenario(command) && !scen_place(command)) command = 608, placement = 601;
  else if (command == 608 && v.start_on_water && scen_place(4205)) command = 4205;

  // 11. The airport start.
  if (command == 608 && msc.loc_apt_wrl < 0) {
    // No airport at all: the region's centre, on the terrain.
    std::fprintf(stderr, "No airport loaded; starting at the centre of the region.\n");
    f.dob_x = f.dob_z = 0.0;
    f.dob_y           = -9.9e9;
    f.the             = v.the_eqlbm;
    f.V_msc           = 0.0f;
  } else if (command == 608) {
    const vec_apt_struct& apt = vec_apt[msc.loc_apt_wrl];
    std::memcpy(msc.apt_id_str_PRF, apt.apt_id, sizeof msc.apt_id_str_PRF);
    if (placement == 600 && !apt.sta.empty()) {
      const vec_sta_struct& sta = apt.sta[msc.lcl_rwy_ram];
      f.psi                     = sta.psi;
      xdob_xyz_with_latlonel(&f.dob_x, &f.dob_y, &f.dob_z, sta.lat, sta.lon, apt.ele_mtrs + v.h_eqlbm);
    } else if (!apt.rwy.empty()) {
      const vec_rwy_struct& rwy = apt.rwy[std::min(msc.lcl_rwy_ram, (int)apt.rwy.size() - 1)];
      xdob_xyz_with_latlonel(&f.dob_x, &f.dob_y, &f.dob_z, rwy.lat, rwy.lon, apt.ele_mtrs + v.h_eqlbm);
      f.psi = msc.backwards ? wrap_into(rwy.psi_true + 180.0f, 0.0f, 360.0f) : rwy.psi_true;
      f.psi += z_north_os(rwy.lat, rwy.lon);
      const float s = std::sin(f.psi * con.degtorad), c = std::cos(f.psi * con.degtorad);
      if (placement >= 601 && placement <= 603 && apt.apt_type != 17 && apt.apt_type != 20) {
        const float d = (rwy.len - 20.0f) * 0.5f;
        f.dob_x -= s * d;
        f.dob_z += c * d;
      }
      if (placement == 602 || placement == 603) {
        const float D     = (placement == 602 ? 3.0f : 10.0f) * con.nmtomtrs;
        const float glide = (v.num_engines == 0 ? 6.0f : 3.0f) * con.degtorad;
        f.dob_x -= s * D;
        f.dob_z += c * D;
        f.dob_y += D * std::sin(glide);
        f.the   = 0.0f;
        f.V_msc = std::sqrt(con.planet_mu / (con.planet_rad * con.planet_rad) / con.g) * v.V_ref_ms *
                  std::sqrt(1.225f / con.sl_r_met);
      }
    }
    if (placement == 600 || placement == 601) {
      f.dob_y = -9.9e9;
      f.the   = v.the_eqlbm;
      f.V_msc = 0.0f;
    }
  }
  // 11.7 The tow plane ahead of the glider.
  if (command == 608 && stg.tow_waiting && !has_multiplayer()) scen_place_tow_plane();

  // 12. The nearest local airport, committed. It measures from dob_lat and
  // dob_lon, which the clearing of step 7 zeroed (step 14 sets them for
  // good): take them from the position placed so far, at the frame's level.
  env.over_rwy_this = env.over_obs_this = 0;
  {
    double lat, lon, ele;
    xdob_latlonel_with_xyz(&lat, &lon, &ele, f.dob_x, 0.0, f.dob_z);
    f.dob_lat = lat, f.dob_lon = lon;
  }
  find_apt_lcl(1);
  // The sweep's camera is the one of before the start: the first frame draws
  // every local airport, and its own sweep step tests them all again.
  apt_lcl_in_view_until_next_step();

  // 13. Never below the ground.
  const float y_t = return_terrain_y((float)f.dob_x, (float)f.dob_z, 0);
  if (!(f.dob_y > y_t + v.h_eqlbm)) f.dob_y = y_t + v.h_eqlbm;
  f.terrain_y_cg    = y_t;
  env.over_rwy_last = env.over_rwy_this;
  env.over_obs_last = env.over_obs_this;

  // 14. Position and velocity.
  xdob_latlonel_with_xyz(&f.dob_lat, &f.dob_lon, &f.dob_ele, f.dob_x, f.dob_y, f.dob_z);
  f.dob_lon = dobwrap(f.dob_lon, -180.0, 180.0);
  f.vx = std::sin(f.psi * con.degtorad) * f.V_msc;
  f.vz = -std::cos(f.psi * con.degtorad) * f.V_msc;

  // 15. Tow, launch and winch lines start at the aircraft.
  const float p[3] = {(float)f.dob_x, (float)f.dob_y, (float)f.dob_z};
  for (int e = 0; e < 2; e++)
    for (int k = 0; k < 3; k++) env.jet_line[e][k] = env.tow_line[e][k] = p[k];
  stg.win_len   = 950.0f;
  stg.winxyz[0] = p[0] + std::sin(f.psi * con.degtorad) * 950.0f;
  stg.winxyz[1] = p[1];
  stg.winxyz[2] = p[2] - std::cos(f.psi * con.degtorad) * 950.0f;

  // 16.
  startup_state(command, placement);

  // 17.
  TolvPEventHook(4, mnw.real_time, 0.0f, 0, 0);
}

namespace {

void startup_state(int command, int placement) {
  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];
  const float       y_t = f.terrain_y_cg;

  // On the ground, and running.
  int G = 0;
  if (command == 4204 || (command == 608 && placement != 602 && placement != 603))
    G = 1;
  else if (!terrain_is_wet((float)f.dob_x, (float)f.dob_z, 0) && y_t + v.h_eqlbm + 10.0f > f.dob_y)
    G = 1;
  const int   R    = (G && !stg.start_running) ? 0 : 1;
  const bool  cold = R == 0;
  const float Rf   = (float)R;

  // 1. Brake and gear.
  stg.parkbrake  = (float)G;
  f.gear_handle  = v.gear_retract ? G : 1;

  // 2. Main switches.
  stg.battery         = cold && v.battery_EQ ? 0 : 1;
  stg.avionics        = cold && v.avionics_EQ ? 0 : 1;
  stg.clutch_trq_engag = cold && !v.engn.empty() && v.engn[0].prop_clutch_EQ && v.has_clutch_switch ? 0 : 1;
  stg.inverter[0] = stg.inverter[1] = cold && v.inverter_EQ ? 0 : 1;

  // 3. Engines, all eight.
  const int n_engn = std::min({8, (int)f.engn.size(), (int)v.engn.size()});
  for (int i = 0; i < 8; i++) {
    stg.igniter[i]      = cold && v.has_igniter ? 0 : 1;
    stg.idle_speed[i]   = 1;
    stg.fadec_on[i]     = 1;
    stg.generator[i]    = cold && v.generator_EQ ? 0 : 1;
    stg.fuel_pump[i]    = cold && v.fuelpump_EQ ? 0 : 1;
    stg.clutch_rat[i]   = stg.clutch_trq_engag ? 1.0f : 0.0f;
    stg.burn_enabled[i] = 1;
    if (i >= n_engn) continue;
    flt_engn_struct&       e  = f.engn[i];
    const veh_engn_struct& ve = v.engn[i];
    e.thro_ref = e.thro_use = f.V_msc > 1.0f ? 0.75f : 0.0f;
    if (command == 1200) e.thro_ref = e.thro_use = stg.cus_pwr;
    e.prop_rsc     = v.RSC_redline_PROP;
    e.mixt         = cold && v.has_mixture ? 0.0f : 1.0f;
    e.ignition     = cold && v.has_ignition ? 0 : 3;
    e.prop_mode    = 1;
    e.cowl         = 0.0f;
    e.alta         = 0;
    e.burning_fuel = R;
    e.burning_rat  = Rf;
    e.OILQ         = 1.0f;
    e.OILT         = Rf * 0.5f * v.max_OILT;
    e.OILP         = Rf * 0.5f * v.max_OILP;
    e.CHT          = Rf * 0.5f * v.max_CHT;
    e.bat_volt     = 1.0f;
    e.sigma        = 1.0f;
    e.oil_lube_rat = 1.0f;
    e.N1 = e.N2 = (e.thro_ref * 50.0f + 50.0f) * Rf;
    const float root = std::sqrt(std::max(e.thro_ref, 0.0f));
    auto        tach = [&](float idle, float red) {
      return std::clamp(idle + (red - idle) * root, std::min(idle, red), std::max(idle, red));
    };
    e.tacrad_ENGN   = Rf * tach(v.RSC_idlespeed_ENGN, v.RSC_redline_ENGN);
    e.tacrad_PROP   = Rf * tach(v.RSC_idlespeed_PROP, v.RSC_redline_PROP);
    e.pitch_deg_ref = G ? ve.min_pitch : (ve.min_pitch + ve.max_pitch) * 0.5f;
    if (R) {
      if ((ve.prop_type == 3 || ve.prop_type == 7) && !v.has_pre_rotate) {
        e.tacrad_ENGN = v.RSC_redline_ENGN;
        // A gear ratio of 0 would divide by zero: keep the speed set above.
        if (ve.prop_gear_rat != 0.0f) e.tacrad_PROP = v.RSC_redline_PROP * v.engn[0].prop_gear_rat / ve.prop_gear_rat;
      }
      if (ve.prop_type == 6) e.tacrad_PROP = 0.0f;
    }
  }

  // 4. Half flap on an approach.
  if ((command >= 4800 && command <= 4803) || placement == 602 || placement == 603)
    f.handle_rat_req = f.handle_rat_act = 0.5f;

  // 5.
  f.jett_len  = 40.0f * con.fttomtrs;
  f.jato_left = v.jato_dur;
  f.disp_rat  = 1.0f - v.disp_rat;

  // 6. Lights.
  f.nav_lite = R && v.has_navlites ? 1 : 0;
  f.bea_lite = R && (v.has_fuserb1 || v.has_fuserb2) ? 1 : 0;
  f.str_lite = R && v.has_navlites ? 1 : 0;
  f.tax_lite = R && v.has_taxilite ? 1 : 0;
  f.lan_lite = R && (v.has_lanlite1 || v.has_lanlite2) ? 1 : 0;

  // 7.
  f.hyd_quan[0] = f.hyd_quan[1] = 0.85f;
  f.xmsn_press                  = 0.85f;
  f.xmsn_temp                   = 0.0f;
  for (int g = 0; g < 4; g++) f.gyr_spin[g] = Rf;

  // 8. Thrust vectoring; a largest disc angle of 0 gives the clamp's 1.
  if (v.vect_EQ) {
    if (!G)
      f.vect_rqst = 0.0f;
    else if (v.vect_max_disc == 0.0f)
      f.vect_rqst = 1.0f;
    else
      f.vect_rqst = std::clamp(90.0f / v.vect_max_disc, 0.0f, 1.0f);
    f.vect_rat = f.vect_rqst;
  }

  // 9. Cockpit settings.
  stg.ecam_warning     = 0;
  stg.auto_brake_lvl   = 1;
  stg.feather_mode     = 1;
  stg.yaw_damper_on    = R;
  stg.HUD_on           = R;
  stg.art_stab_on      = 1;
  stg.jato_on          = 0;
  stg.arrest_gear      = 0;
  stg.chute_on         = 0;
  stg.chute_deploy_rat = 0;
  stg.prop_sync_on     = 0;
  stg.jet_sync_mode    = 1;
  stg.pre_rotating     = 0;
  stg.pre_rotate_level = 0;
  stg.rotor_brake      = 0;
  stg.ice_all = stg.ice_inlet_heat = stg.ice_prop_heat = stg.ice_window_heat = 0;
  stg.ice_pitot_heat[0] = stg.ice_pitot_heat[1] = 0;
  stg.ice_AOA_heat = stg.ice_surf_heat = stg.ice_surf_boot = stg.ice_inert_sep = stg.ice_auto_ignite = 0;
  stg.fuel_tank_sel      = 4;
  stg.fuel_tank_xfr_to   = 0;
  stg.fuel_tank_xfr_from = 0;
  stg.puffers_on         = 1;
  stg.dumping_fuel       = 0;
  stg.cabin_vvi_set_fpm  = 500;
  stg.ah_bar             = 0;
  stg.HSI_is_arc         = 1;
  stg.gun_armed = stg.roc_armed = stg.mis_armed = stg.bom_armed = 0;
  stg.master_warning_working = stg.master_caution_working = stg.master_accept__working = 1;
  stg.tran_mode = R ? 3 : 0;

  // 10. Autopilot and radios.
  nav.mode_fdir = mnw.eq_pfc_avio ? AP_FDIR_OFF : AP_FDIR_ENGAGED;
  nav.mode_thro = nav.mode_hdng = nav.mode_alt_ = nav.mode_hnav = nav.mode_gls_ = AP_OFF;
  for (int i = 0; i < 6; i++) nav.nav_power[i] = nav.com_power[i] = (i == 2 || i == 3) ? 2 : 1;
  nav.auto_test_timeout = nav.auto_disc_timeout = -999;
  nav.avi_lft_hil = nav.avi_rgt_hil = 0;
  nav.avi_src[0]                    = 1;
  nav.avi_src[1] = nav.avi_src[2] = 0;
  nav.avi_hsi_mode                  = 0;
  nav.avi_map_range_sel             = 2;

  // 11.
  ren.joy_look = ren.mouse_look = 0;

  // 12. Faults back to random by mean time between failures.
  for (auto& s : f.fail_stat) s = 0;
  // With them the limit latches: a latch left from the last flight (a crash
  // with reset) would break the new airframe again every frame.
  stg.over_g = stg.over_vne = stg.over_vle = stg.over_vfe = 0;

  // 13. Air traffic control and the flight plan; the callsign is the file
  // name without its extension, cut at its first blank (a name of fewer
  // than four characters is kept whole).
  std::memset(&atc, 0, sizeof atc);
  std::memset(&fpl, 0, sizeof fpl);
  fpl.ifr = 1;
  fpl.mr  = 1;
  std::memcpy(fpl.dep_id_str, "KMMM", 5);
  std::memcpy(fpl.arr_id_str, "KMMM", 5);
  {
    const size_t n   = strnlen(v.name, sizeof v.name);
    const size_t len = n >= 4 ? n - 4 : n;
    std::memcpy(atc.callsign_for_us, v.name, std::min(len, sizeof atc.callsign_for_us - 1));
    for (char& c : atc.callsign_for_us)
      if (c == ' ') c = 0;
  }

  // 14. Controls and clocks.
  mnw.YK_ptch = mnw.YK_roll = mnw.YK_hdng = 0.0f;
  mnw.miss_time = 0.0f;
  if (std::isfinite(f.dob_lon))
    mnw.locl_time = wrap_into(mnw.zulu_time + round_half_away(f.dob_lon / 15.0) * 3600.0f, 0.0f, 86400.0f);
  mnw.first_miss_cycle = 1;

  // 15. Displays.
  nav.arg_mode             = 8;
  nav.map_mode             = 2;
  nav.map_mode_is_HSI      = 0;
  nav.map_range_sel        = 2;
  nav.marker_audio_working = 1;
  nav.gear_audio_working   = 1;
  nav.audio_sel            = 10;
  nav.HSI_sel[0]           = 0;

  // 16. Cabin.
  stg.cabin_vvi_act_fpm = 0;
  stg.cabin_alt_set_ft  = 2000;
  stg.cabin_alt_act_ft  = std::min(2000.0f, (float)f.dob_ele * con.mtrstoft);
  stg.dump_all = stg.dump_to_alt = 0;

  // 17. Auxiliary power.
  stg.APU_switch = stg.APU_running = R;
  stg.bleed_air_mode               = R ? 2 : 0;
  if (!v.has_APU_switch) stg.APU_running = stg.APU_switch = 1;
  if (!v.has_full_bleed_air) stg.bleed_air_mode = 5;
  stg.APU_N1 = stg.APU_running * 100.0f;

  // 18.
  stg.nw_steering = 1;
  con.lcl_sig     = 1.0f;

  // 19. Gear legs down or up with the handle.
  for (auto& g : veh[0].gear) {
    g.dep_rat = f.gear_handle ? 1.0f : 0.0f;
    g.latN    = f.gear_handle ? g.latE : g.latR;
    g.lonN    = f.gear_handle ? g.lonE : g.lonR;
    g.axiN    = f.gear_handle ? g.axiE : g.axiR;
  }

  // 20.
  f.update_type    = 0;
  f.last_time_rcvd = -9999.0f;
  f.pitot_ice[0] = f.pitot_ice[1] = f.aoa_ice = f.prop_ice = f.inlet_ice = f.window_ice = f.frame_ice = 0.0f;

  // 21. The flight plan is emptied (each entry keeps its database index),
  // the path recorder starts anew and the logbook opens (or reuses) the
  // entry of this flight; the data output starts anew.
  for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
  zero_path();
  logbook_entry();
  set_dataoutput_params();

  // 22.
  init_quaternion(f.psi, f.the, f.phi, f.q);

  // 24. The instrument context outside the panel pass.
  ins_index  = 0;
  ins_type   = -1;
  ins_size   = 1.0f;
  ins_copi01 = 0;
  ins_emer01 = 0;
  ins_esys = ins_avio = ins_ac = stg.battery && stg.avionics ? 1 : 0;

  // 25, 26. The view.
  ren.view_xyz[0] = (float)f.dob_x;
  ren.view_xyz[1] = (float)f.dob_y;
  ren.view_xyz[2] = (float)f.dob_z;
  APP_handlemenu(v.m_max < con.lbstokgs * 100.0f ? 1517 : 1500);
}

}  // namespace

void init_flt_p(int p, float the, float psi, float phi, float x, float y, float z, float V, int mode) {
  if (p < 0 || p >= FLT_SLOT_COUNT) return;
  clear_flt(p);
  acf_wing_act_angles(p);
  flt_struct& f    = flt[p];
  f.update_type    = 1;
  f.last_time_rcvd = -9999.0f;
  f.the = the, f.psi = psi, f.phi = phi;
  f.dob_x = x, f.dob_y = y, f.dob_z = z;
  f.V_msc       = V;
  f.vx          = std::sin(psi * con.degtorad) * V;
  f.vy          = 0.0f;
  f.vz          = -std::cos(psi * con.degtorad) * V;
  f.ai_app_mode = mode;
  veh_struct& v = veh[p];
  for (int k = 0; k < 6 && k < (int)v.gear.size() && k < (int)f.gear.size(); k++) {
    v.gear[k].dep_rat          = v.gear_retract ? 0.0f : 1.0f;
    f.gear[k].tire_vrt_def_veh = 0.0f;
  }
  for (int i = 0; i < 8 && i < (int)f.engn.size(); i++) {
    flt_engn_struct& e = f.engn[i];
    e.burning_fuel     = 1;
    e.thro_ref = e.thro_use = 1.0f;
    e.tacrad_ENGN = e.tacrad_PROP = 99.9f;
    const int type                = i < (int)v.engn.size() ? v.engn[i].engn_type : 0;
    const bool prop = ENGN_turns_prop(type);
    e.DVinc         = con.lcl_a * (prop ? 0.1f : 0.75f);
  }
  init_quaternion(f.psi, f.the, f.phi, f.q);
}

void init_flt_p_other_ai(int p) {
  if (p <= 0 || p >= FLT_SLOT_COUNT) return;
  const flt_struct& u = flt[0];
  const int         B = (int)(SYS_rand() * 360 / 32768);
  const float       d = max_dis_traff * (0.5f + SYS_rand() * 0.5f / 32767.0f);
  float x = (float)u.dob_x + 0.5f * d * u.sin_psi + d * lookup_sin[B];
  float z = (float)u.dob_z - 0.5f * d * u.cos_psi - d * lookup_cos[B];
  x       = std::clamp(x, 0.9f * env.reg_x1_mtr, 0.9f * env.reg_x2_mtr);
  z       = std::clamp(z, 0.9f * env.reg_z1_mtr, 0.9f * env.reg_z2_mtr);
  const float y0 = return_terrain_y(x, z, p);
  int   mode;
  float y;
  if (p % 3 != 2) {
    mode = 1;
    y    = y0 + 400.0f + SYS_rand() * 800.0f / 32767.0f;
  } else {
    mode           = 0;
    const int type = veh[p].engn.empty() ? 0 : veh[p].engn[0].engn_type;
    if (ENGN_is_turboprop(type))
      y = y0 + 3000.0f + SYS_rand() * 3000.0f / 32767.0f;
    else if (type == ENGN_ELECTRIC || ENGN_is_jet(type) || type == ENGN_ROCKET)
      y = y0 + 9000.0f + SYS_rand() * 3000.0f / 32767.0f;
    else
      y = y0 + 1000.0f + SYS_rand() * 2000.0f / 32767.0f;
  }
  if (std::fabs(y - (float)u.dob_y) < 2000.0f) y = (float)u.dob_y - 500.0f + SYS_rand() * 1000.0f / 32767.0f;
  const float sigma   = std::max(find_standard_rho(0, y) / 1.225f, 0.1f);
  const float V       = veh[p].V_ref_ms * 1.5f / std::sqrt(sigma);
  const float heading = wrap_into(B + 180.0f + (-10.0f + SYS_rand() * 20.0f / 32767.0f), 0.0f, 360.0f);
  init_flt_p(p, 0.0f, heading, 0.0f, x, y, z, V, mode);
}

static RandomPlaneLoader s_loader = nullptr;
void get_random_plane_test_set_loader(RandomPlaneLoader loader) { s_loader = loader; }

void get_random_plane(int row) {
  if (row < 0 || row >= FLT_SLOT_COUNT) return;
  wrk_path   = acf_path;
  int resets = 0;
  for (;;) {
    const int n    = opensave_getitems(FTYPE_ACF);
    int       file = -1;
    for (int i = 0; i < n && file < 0; i++)
      if (g_file_type[i] != FTYPE_FOLDER) file = i;
    if (file >= 0) {
      C_to_C(g_path[file], veh[row].path);
      C_to_C(g_file[file], veh[row].name);
      MACIBM_showinit("Loading " + g_file[file] + " as other air traffic.");
      (s_loader ? s_loader : load_plane)(row, 0);
      break;
    }
    if (n > 0) {
      int a = n < 2 ? 0 : (int)((long)SYS_rand() * n / 32768);
      for (int i = 0; i < n; i++) {
        if (row >= 2 && row <= 4 && g_file[i].compare(0, 16, "General Aviation") == 0) a = i;
        if (row >= 5 && row <= 7 && g_file[i].compare(0, 11, "Heavy Metal") == 0) a = i;
      }
      wrk_path += g_file[a] + "/";
      continue;
    }
    wrk_path = app_path + "Aircraft" + "/";
    if (++resets > 10)
      __MACIBM_alert(0, "I Could not find planes to put in the sky with you!",
                     "I suspect that maybe you have moved Tolvik out of the 'Kavrel' folder?",
                     "Or maybe you have moved the 'Aircraft' folder out of the 'Kavrel' folder?",
                     "You may need to delete your copy of Tolvik and re-install since I cannot seem to find the "
                     "planes in their correct places.",
                     ALERT_FATAL, "SIM_MAIN", 75);
  }
  flt[row].dob_x = flt[row].dob_z = 9.9e9;
}

void zero_path() {
  // A recorder file's height calibration belongs to that file's replay:
  // the flight that follows replays its own path uncorrected (the file
  // sets it again after this, when it has a CALI line).
  fdr_cor = 0;
  pat.cntr_record       = 0;
  pat.lotime            = 0.0f;
  pat.hitime            = 0.0f;
  pat.start_time_of_day = 0.0f;
  std::memset(pat.snap, 0, sizeof pat.snap);
  pat.warn.clear();
  pat.text.clear();
  pat.mark.clear();
  pat.evnt.clear();
}
