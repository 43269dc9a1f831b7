// init_flt_scen.cpp -- the scenario starts of the flight start: starts on
// grass, dirt, gravel and helipad runways, the catapult on the carrier, the
// water start, the glider tow and winch, formation, air refuelling, the drop
// from a carrier aircraft, approaches to ships, the forest fire and the four
// re-entry and approach scenarios of the orbiter.
// Runs: main thread, inside init_flt_0 at the steps it names.
// Reads: vec_apt, veh, stg's scenario settings, env's region and ships, scn's
// fires, atm's weather, con.  Writes: flt[0], flt[1] and veh[1] (the second
// aircraft), veh[0].path (the orbiter), stg's launch flags, env.over_carr,
// atm's wind speeds, msc's airport and runway, nav's GPS selection.

#include "sim/init_flt_scen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "aircraft/INITPLN.h"
#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/terrain_query.h"
#include "devices/HL_NET.h"
#include "flightmodel/2_math_frame.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "scenery/INITNAV.h"
#include "sim/init_flt.h"

namespace {

constexpr float SHIP_MARGIN_MTRS = 2500.0f;  // a ship this near the region's edge is not used

void scen_copy_path(char* dst, const char* src) {
  std::snprintf(dst, sizeof veh_struct::path, "%s", src);
}

void scen_inform(const char* l1, const char* l2, const char* l3, const char* l4, int line) {
  __MACIBM_alert(0, l1, l2, l3, l4, ALERT_INFORM2, "SIM_MAIN", line);
}

const char* const REFUEL_LINES[4] = {
    ("You will now try to fly the refueling probe of your airplane to within a few feet of the probe on the "
     "refueler craft and hold it there."),
    "You will recieve fuel as you do this.",
    "You should probably try this in a fighter like the F-4 Phantom.",
    "You can try this in any plane with a refueling probe, including ones you design in Corvix."};
const char* const SHUTTLE_FLY_LINES[2] = {
    "Watch the right EFIS to fly the vertical part of the re-entry, and the middle EFIS for the horizontal guidance "
    "to Edwards.",
    "If you have too much speed, pull up to a higher pitch for more drag, and do steep S-turns to descend!"};

// The orbiter scenarios: downrange distance west of the runway (8 nm out
// on its centre line for 4809), speed, height and heading.
struct shuttle_start {
  float       downrange_nm;
  float       spd_fps;
  float       hgt_ft;
  float       psi_deg;  // < 0: the runway's heading
  const char* lines[4];
  int         line;
};
const shuttle_start SHUTTLE[4] = {
    {5340.0f, 25750.0f, 450000.0f, 52.0f,
     {"This will start you off 5,340 miles downrange at 450,000 feet and 15,400 mph!",
      "The re-entry takes a long time and is an EXTREME challenge!", SHUTTLE_FLY_LINES[0], SHUTTLE_FLY_LINES[1]},
     533},
    {591.0f, 14000.0f, 167270.0f, 86.0f,
     {"This will start you off 591 miles downrange at 167,000 feet, Mach 10!",
      "This will be the final 12-minute glide to Edwards, and is a moderate challenge.", SHUTTLE_FLY_LINES[0],
      SHUTTLE_FLY_LINES[1]},
     534},
    {40.0f, 2500.0f, 83000.0f, 89.0f,
     {"This will start you off 40 miles downrange at 83,000 feet, Mach 2.5.",
      "Edwards will be the small circle on your moving map... the large circle is the final turn.",
      "Fly OVER AND PAST Edwards at 60,000 feet, then do a left 230-degree turn to bring it BACK to Edwards for a "
      "landing on 22.",
      "Near the end, your descent path should be about 20 degrees down, 240 knots indicated."},
     535},
    {8.0f, 600.0f, 18000.0f, -1.0f,
     {"This will start you off on an 8 mile final at 18,000 feet, 250 knots indicated.",
      "Edwards will be right in front of you, and the glidelsope lighting will be a few miles short of Edwards.",
      "Fly the approach at 240 knots, aiming for the lights a few miles SHORT of Edwards, then level out your descent "
      "over the lights.",
      "After this 'Pre-Flare', where you level your descent, get the gear down and touch down smoothly."},
     536},
};

RandomPlaneLoader scen_loader = nullptr;
int               scen_load_slot(int p) { return (scen_loader ? scen_loader : load_plane)(p, 0); }

bool is_shuttle(int command) { return command >= 4806 && command <= 4809; }

// Ship b lies inside the loaded region shrunk by 2500 m on every side.
bool ship_in_region(int b) {
  return env.reg_x1_mtr + SHIP_MARGIN_MTRS <= env.boat_x[b] && env.boat_x[b] <= env.reg_x2_mtr - SHIP_MARGIN_MTRS &&
         env.reg_z1_mtr + SHIP_MARGIN_MTRS <= env.boat_z[b] && env.boat_z[b] <= env.reg_z2_mtr - SHIP_MARGIN_MTRS;
}

// The first three tanks (those the aircraft has) get 'share' of the total
// fuel capacity in all, never more in a tank than its own share.
void fill_tanks(float share) {
  const veh_struct& v = veh[0];
  for (int k = 0; k < 3 && k < v.num_tanks; k++)
    flt[0].m_fuel[k] = v.m_fuel_tot * std::min(std::max(share / v.num_tanks, 0.0f), v.tank_rat[k]);
}

bool place_carrier() {
  flt_struct& f = flt[0];
  if (!ship_in_region(0)) return false;
  const float ps = env.boat_psi[0] * con.degtorad, th = env.boat_the[0] * con.degtorad,
              ph = env.boat_phi[0] * con.degtorad;
  f.the   = veh[0].the_eqlbm + env.boat_the[0];
  f.V_msc = 15.0f;
  f.psi   = env.boat_psi[0] + 2.0f;
  env.over_carr   = 1;
  stg.cat_waiting = 1;
  // 60 m forward of the carrier's reference point and 12.5 m to its left,
  // shifted for the deck's pitch and roll as a point 21 m above the deck.
  f.dob_x = env.boat_x[0] + 60.0f * std::sin(ps) - 12.5f * std::cos(ps) +
            21.0f * (std::sin(ph) * std::cos(ps) - std::sin(th) * std::sin(ps));
  f.dob_z = env.boat_z[0] - 60.0f * std::cos(ps) - 12.5f * std::sin(ps) +
            21.0f * (std::sin(ph) * std::sin(ps) + std::sin(th) * std::cos(ps));
  f.dob_y = env.boat_y[0];
  return true;
}

bool place_ship_approach(int b) {
  flt_struct& f = flt[0];
  if (!ship_in_region(b)) return false;
  static const float AIM_MTRS[4] = {21.0f, 7.0f, 60.0f, 97.0f};  // deck heights above the ship's reference
  const float        H = b == 0 ? env.boat_psi[0] - 8.0f : b == 1 ? env.boat_psi[1] : 0.0f;  // 8: the angled deck
  const float        D = veh[0].V_ref_ms * 90.0f;  // 90 s at the reference speed
  const float        h = return_terrain_y(env.boat_x[b], env.boat_z[b], 26);
  f.dob_x            = env.boat_x[b] - D * std::sin(H * con.degtorad);
  f.dob_z            = env.boat_z[b] + D * std::cos(H * con.degtorad);
  f.dob_y            = D * std::sin(3.5f * con.degtorad) + h + AIM_MTRS[b];  // a 3.5 degree glide path
  f.psi              = H;
  f.the              = 0.0f;
  f.V_msc            = veh[0].V_ref_ms;
  return true;
}

bool place_on_water() {
  flt_struct& f    = flt[0];
  float       best = 9.9e9f, bx = 0.0f, bz = 0.0f;
  bool        wet  = false;
  for (int i = 0; i < 100; i++) {
    // A random point of the region pulled 25 % toward its centre.
    const float x = (env.reg_x1_mtr + SYS_rand() * (env.reg_x2_mtr - env.reg_x1_mtr) / 32767.0f) * 0.75f;
    const float z = (env.reg_z1_mtr + SYS_rand() * (env.reg_z2_mtr - env.reg_z1_mtr) / 32767.0f) * 0.75f;
    if (!terrain_is_wet(x, z, 0)) continue;
    const float d = std::sqrt(x * x + z * z);
    if (d < best) best = d, bx = x, bz = z, wet = true;
  }
  if (!wet) return false;
  f.dob_x = bx, f.dob_z = bz;
  f.dob_y = return_terrain_y(bx, bz, 0);
  f.psi = f.the = 0.0f;
  f.V_msc       = 0.1f;
  return true;
}

bool place_at_fire() {
  flt_struct& f = flt[0];
  if (!(scn.fire_avail && con.sl_T_cel > 0.0f && atm.rain_set == 0.0f)) return false;
  const float W = atm.set_wind_dir_mag[0];
  const float B = fltwrap(W + 120.0f, 0.0f, 360.0f) * con.degtorad;
  const float P = fltwrap(W + 270.0f, 0.0f, 360.0f);
  const float D = veh[0].V_ref_ms * 120.0f;  // two minutes out at the reference speed
  f.dob_x       = scn.firexyz[0][0] + D * std::sin(B);
  f.dob_z       = scn.firexyz[0][2] - D * std::cos(B);
  f.dob_y       = scn.firexyz[0][1] + D * std::sin(10.0f * con.degtorad);
  f.psi         = P;
  f.the         = 0.0f;
  f.V_msc       = 1.5f * veh[0].V_ref_ms;
  for (int l = 0; l < 3; l++) atm.set_wind_spd_kts[l] = 15.0f + SYS_rand() * 5.0f / 32767.0f;
  if (f.m_jettison < 0.01f)
    scen_inform("I could not help but notice that you are going after a forest fire with no water to drop on it.",
           "You might consider opening the Bombardier in the 'Seaplanes' folder, which packs a lot of water to dump "
           "on the fire.",
           "Skim the surface of any water to pick up a load of water. Then, fly your approach to the fire and if you "
           "jettison the water load right over the fire you will put part of the fire out!",
           "I will let you go ahead and fly into the forest fire, but I suspect that what you are planning to put on "
           "the fire will not be enough to extinguish it.",
           497);
  return true;
}

bool place_shuttle(int command) {
  flt_struct&          f = flt[0];
  const shuttle_start& s = SHUTTLE[command - 4806];
  get_index_from_id("KEDW", FMS_TYPE_AIRPORT, &msc.loc_apt_wrl, 35.0f, -118.0f);
  nav.gps_type      = GPS_KIND_APT;
  nav.gps_use_index = nav.gps_apt_index = msc.loc_apt_wrl;
  nav.HSI_sel[0] = nav.HSI_sel[1] = 2;
  if (msc.loc_apt_wrl < 0 || msc.loc_apt_wrl >= (int)vec_apt.size() || vec_apt[msc.loc_apt_wrl].rwy.empty()) {
    std::fprintf(stderr, "init_flt_0: no airport for start %d; starting at the centre of the region\n", command);
    return false;
  }
  // Runway 22 is the seventh runway record of the reference airport; an
  // airport of fewer records gives its last.
  const vec_apt_struct& apt = vec_apt[msc.loc_apt_wrl];
  msc.lcl_rwy_ram           = 6;
  if (msc.lcl_rwy_ram >= (int)apt.rwy.size()) {
    msc.lcl_rwy_ram = (int)apt.rwy.size() - 1;
    xer << "init_flt_0: " << std::string(apt.apt_id, strnlen(apt.apt_id, sizeof apt.apt_id)) << " has " << apt.rwy.size()
        << " runway records, not 7; start " << command << " uses record " << msc.lcl_rwy_ram << "\n";
  }
  const vec_rwy_struct& rwy = apt.rwy[msc.lcl_rwy_ram];
  float                 n = 0.0f, e = -s.downrange_nm * con.nmtomtrs;  // due west of the runway
  float                 psi = s.psi_deg;
  if (command == 4809) {
    // 8 nm before the threshold on the extended centre line.
    const float R = rwy.len * 0.5f + 8.0f * con.nmtomtrs;
    psi           = rwy.psi_true;
    n             = std::cos(psi * con.degtorad) * R;
    e             = -std::sin(psi * con.degtorad) * R;
  }
  const float lat = fltwrap(rwy.lat - n * con.mtrstonm / 60.0f, -90.0f, 90.0f);
  // At a pole cos(lat) is 0 and the longitude has no value: keep the runway's.
  float lon = rwy.lon + e * con.mtrstonm / (std::cos(rwy.lat * con.degtorad) * 60.0f);
  lon       = std::isfinite(lon) ? fltwrap(lon, -180.0f, 180.0f) : rwy.lon;
  check_for_shift(lat, lon);
  xdob_xyz_with_latlonel(&f.dob_x, &f.dob_y, &f.dob_z, lat, lon, s.hgt_ft * con.fttomtrs);
  f.psi   = psi;
  f.the   = f.phi = 0.0f;
  f.V_msc = s.spd_fps * con.fpstokts * con.ktstomsc;
  if (command == 4806) f.vy = -561.7f * con.fttomtrs;  // descending into the atmosphere
  f.m_fixed    = 1000.0f;
  f.m_jettison = 0.0f;
  return true;
}

}  // namespace

void scen_test_set_loader(RandomPlaneLoader loader) { scen_loader = loader; }

void scen_load_aircraft(int command) {
  // The orbiter replaces the user's aircraft, peers or not.
  if (is_shuttle(command)) {
    const shuttle_start& s = SHUTTLE[command - 4806];
    scen_inform(s.lines[0], s.lines[1], s.lines[2], s.lines[3], s.line);
    scen_copy_path(veh[0].path, stg.acf_path_shuttle);
    scen_load_slot(0);
    return;
  }
  if (has_multiplayer()) return;
  const char* path = nullptr;
  switch (command) {
    case 4206:
      scen_inform("You will now be towed aloft by another plane.",
             "Your goal is to hold formation behind the towplane, not pulling to either side.",
             "Drop the cable when you are ready to glide on your own.",
             "You may try this with any glider, including ones you design in Corvix.", 190);
      path = stg.acf_path_tow;
      break;
    case 4501:
      scen_inform(REFUEL_LINES[0], REFUEL_LINES[1], REFUEL_LINES[2], REFUEL_LINES[3], 191);
      path = stg.acf_path_ref_airforce;
      break;
    case 4502:
      scen_inform(REFUEL_LINES[0], REFUEL_LINES[1], REFUEL_LINES[2], REFUEL_LINES[3], 192);
      path = stg.acf_path_ref_navy;
      break;
    case 4503:
      scen_inform("You will now be dropped from the wing of another airplane. (The B-52 in cruise configuration is the "
             "default).",
             "If you are in the X-15, you can then proceed to fly at full throttle to the edge of space.",
             "This will burn the paint off the aircraft in only one flight.",
             "X-15's sometimes blew up or crashed. Presumably your life insurance is up to date.", 193);
      path = stg.acf_path_carry;
      break;
    case 4500: path = veh[0].path; break;  // formation with a copy of the user's own aircraft
    default: return;
  }
  char copy[sizeof veh_struct::path];
  scen_copy_path(copy, path);
  scen_copy_path(veh[1].path, copy);
  scen_load_slot(1);
}

void scen_nearest_surface_runway(int command) {
  const flt_struct& f    = flt[0];
  double            best = 9.9e9;
  int               ba = -1, br = -1;
  for (int a = 0; a < (int)vec_apt.size(); a++) {
    const vec_apt_struct& apt = vec_apt[a];
    for (int r = 0; r < (int)apt.rwy.size(); r++) {
      const vec_rwy_struct& rwy = apt.rwy[r];
      if (rwy.num_str[0] == 'x') continue;  // taxiway segments
      const char t     = (char)rwy.surf_tex;
      const bool match = command == 4200   ? t == 's'
                         : command == 4201 ? t == 't'
                         : command == 4202 ? t == 'u'
                                           : (t == 'w' || t == 'x' || t == 'y' || t == 'z');
      if (!match) continue;
      const double dlon = rwy.lon - f.dob_lon, dlat = rwy.lat - f.dob_lat;
      const double d    = std::sqrt(dlon * dlon + dlat * dlat);
      if (d < best) best = d, ba = a, br = r;
    }
  }
  if (ba < 0) return;
  msc.loc_apt_wrl = ba;
  msc.lcl_rwy_ram = br;
  check_for_shift(vec_apt[ba].rwy[br].lat, vec_apt[ba].rwy[br].lon);
}

void scen_place_second_aircraft(int command) {
  const flt_struct& u = flt[0];
  float             hgt, psi, V;
  if (command == 4500) {
    hgt = stg.for_alt_ft * con.fttomtrs;
    psi = stg.for_psi_true;
    // 1.5 V_ref as true airspeed at that height of Earth's standard
    // atmosphere (on any planet); the density ratio held at 0.1 or more.
    const float sigma = std::max(find_standard_rho(0, hgt) / 1.225f, 0.1f);
    V                 = veh[1].V_ref_ms * 1.5f / std::sqrt(sigma) * stg.for_v_rat;
  } else if (command == 4501 || command == 4502) {
    hgt = stg.ref_alt_ft * con.fttomtrs;
    psi = stg.ref_psi_true;
    V   = stg.ref_v_ktas * con.ktstomsc;
  } else if (command == 4503) {
    hgt = stg.car_alt_ft * con.fttomtrs;
    psi = stg.car_psi_true;
    V   = stg.car_v_ktas * con.ktstomsc;
  } else {
    return;
  }
  init_flt_p(1, 0.0f, psi, 0.0f, (float)u.dob_x, hgt, (float)u.dob_z, V, 0);
}

bool scen_place(int command) {
  flt_struct& f = flt[0];
  switch (command) {
    case 4500:
    case 4501:
    case 4502: {
      // 0.2 nm behind the lead, 10 degrees off its track to the right.
      const flt_struct& l = flt[1];
      const float       a = std::trunc(l.psi - 10.0f) * con.degtorad;
      const float       d = 0.2f * con.nmtomtrs;
      f.dob_x             = l.dob_x - d * std::sin(a);
      f.dob_z             = l.dob_z + d * std::cos(a);
      f.dob_y             = l.dob_y;
      f.psi               = l.psi;
      f.the               = l.the;
      f.V_msc             = l.V_msc;
      if (command != 4500) fill_tanks(0.15f);  // 15 % of the capacity to start refuelling with
      return true;
    }
    case 4503:
      f.the = f.psi = f.phi = 0.0f;
      fill_tanks(1.0f);
      f.dob_y = flt[1].dob_y;
      return true;
    case 4204:
    case 4800:
    case 4801:
    case 4802:
    case 4803:
      if (command == 4204 ? place_carrier() : place_ship_approach(command - 4800)) return true;
      scen_inform("I can't find one in the area!", "Try going to a coastal area!", "", "", 389);
      return false;
    case 4205:
      if (place_on_water()) return true;
      scen_inform("I can't find any signifigant amount of coastline in this area!",
             "Try going to a coastal region to guarantee that I can find some coastline to put your plane near.", "",
             "", 428);
      return false;
    case 4804:
      if (place_at_fire()) return true;
      scen_inform("I can't find any forest fires in the area!",
             "Try moving to a mountainous area, where fires are more likely!",
             "Also be sure there is no rain and the temperature is above 32 F!",
             "You can set this stuff in the Set Weather window.", 504);
      return false;
    case 4806:
    case 4807:
    case 4808:
    case 4809: return place_shuttle(command);
    default: return true;
  }
}

void scen_place_tow_plane() {
  const flt_struct& f = flt[0];
  // 55 m straight ahead of the glider, standing on the same ground.
  const float x = (float)f.dob_x + 55.0f * std::sin(f.psi * con.degtorad);
  const float z = (float)f.dob_z - 55.0f * std::cos(f.psi * con.degtorad);
  const float y = (float)f.dob_y - veh[0].h_eqlbm + veh[1].h_eqlbm;
  init_flt_p(1, veh[1].the_eqlbm, f.psi, 0.0f, x, y, z, 0.0f, 3);
}
