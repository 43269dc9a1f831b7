// hl_least_models.cpp -- the least model start-up: no built-in model's
// display list is built (the airport lists' names are reserved) and the
// ships do not move, though their radio aids follow them. Replaced when the aircraft and object drawing lands.
// Runs: main thread.
// Reads: env (planet, ships, region), con.degtorad, vec_apt, vec_rwy_geo,
// flt[0]'s position, atm's lowest wind.  Writes: vec_nav[0..5]
// (manage_ships); msc's local airport and scn.apt_is_vis (find_apt_lcl);
// ren.DL_apt_* (build_DLs).

#include "models/hl_least_models.h"
#include "models/pln_plot.h"
#include "render/hl_least_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"

// Only the airport lists' names are reserved, in their order (five per
// local airport slot, shoulders to signs); the airport pass compiles them.
// No built-in model list is compiled yet.
void build_DLs() {
  for (int i = 0; i < APT_LCL_CAP; i++) {
    ren.DL_apt_shoulder[i] = (int32_t)glGenLists(1);
    ren.DL_apt_taxiways[i] = (int32_t)glGenLists(1);
    ren.DL_apt_runways[i]  = (int32_t)glGenLists(1);
    ren.DL_apt_snow[i]     = (int32_t)glGenLists(1);
    ren.DL_apt_signs[i]    = (int32_t)glGenLists(1);
  }
}

void APP_3D_scenery() { LEAST_trace("APP_3D_scenery"); }
void plot_airplanes() {}

namespace {

// The carrier's aid point in its own frame (x to starboard, y up, z aft,
// metres): deck light 30, ten twenty-firsts of the way along the row of
// landing lights from (1.25, 21, 156.835) to (-26.695, 21, -58.5); 12.06 m
// to port, 21 m up and 54.29 m aft of the carrier's reference point.
constexpr float CARR_AID_X = -12.057142f;
constexpr float CARR_AID_Y = 21.0f;
constexpr float CARR_AID_Z = 54.294518f;

// The frigate's: on the centre line, 55 m aft and 7 m up.
constexpr float FRIG_AID_AFT = 55.0f;
constexpr float FRIG_AID_UP  = 7.0f;

// A glide slope of 4.00 degrees on a course c is 400000 + c.
constexpr float SHIP_GLIDE_SLOPE = 400000.0f;

// The carrier's landing course lies 8 degrees left of its heading (the
// angled deck).
constexpr float CARR_DECK_ANGLE = 8.0f;

// One ship's three aids at a local point, their courses given.
void place_ship_aids(int first, float x, float y, float z, float loc_psi) {
  double lat, lon, ele;
  xdob_latlonel_with_xyz(&lat, &lon, &ele, x, y, z);
  for (int i = first; i < first + 3; ++i) {
    vec_nav_struct& n = vec_nav[(size_t)i];
    n.in_reg          = 1;
    n.lat             = (float)lat;
    n.lon             = (float)lon;
    n.ele_mtrs        = (float)ele;
  }
  vec_nav[(size_t)first].psi_true     = loc_psi;                     // localizer
  vec_nav[(size_t)first + 1].psi_true = loc_psi + SHIP_GLIDE_SLOPE;  // glide slope
  vec_nav[(size_t)first + 2].psi_true = 0.0f;                        // DME: no bias
}

}  // namespace

void manage_ships() {
  if (env.planet != 0) return;
  if (vec_nav.size() < 6) return;  // no table read on Earth yet: nothing to move

  // The carrier's aid point turned by its heading hc (the local frame has x
  // east and z south; a ship heading h moves along +x by sin h and -z by cos h).
  const float hc = env.boat_psi[0] * con.degtorad;
  const float cx = env.boat_x[0] + CARR_AID_X * std::cos(hc) - CARR_AID_Z * std::sin(hc);
  const float cy = env.boat_y[0] + CARR_AID_Y;
  const float cz = env.boat_z[0] + CARR_AID_X * std::sin(hc) + CARR_AID_Z * std::cos(hc);
  place_ship_aids(0, cx, cy, cz, (float)NAV_wrap_psi(env.boat_psi[0] - CARR_DECK_ANGLE));

  const float hf = env.boat_psi[1] * con.degtorad;
  const float fx = env.boat_x[1] - FRIG_AID_AFT * std::sin(hf);
  const float fy = env.boat_y[1] + FRIG_AID_UP;
  const float fz = env.boat_z[1] + FRIG_AID_AFT * std::cos(hf);
  place_ship_aids(3, fx, fy, fz, env.boat_psi[1]);
}

void attach_weapon(int, int) {}
void aircraft_puffs(int) {}

void find_apt_lcl(int full) {
  static int   reg_lon_wes = -999, reg_lat_sou = -999;
  static int   apt_wrl_closest = 0, first_call = 1;
  static float min_dis_sqr = 9.9e9f;
  static int   apt1        = 0;

  if (reg_lon_wes != (int)env.lon_wes || reg_lat_sou != (int)env.lat_sou) {
    reg_lon_wes = (int)env.lon_wes;
    reg_lat_sou = (int)env.lat_sou;
    full        = 1;
  }
  if (first_call) apt_wrl_closest = msc.loc_apt_wrl, first_call = 0;
  int last = std::clamp(apt1 + 10, 0, std::max(apt_lcl_max, 0));
  if (full) apt1 = 0, last = apt_lcl_max, min_dis_sqr = 9.9e9f;

  for (int i = std::max(apt1, 0); i <= last && i < APT_LCL_CAP; i++) {
    const int a = apt_lcl_to_wrl[i];
    if (a < 0 || a >= (int)vec_apt.size() || vec_apt[a].rwy.empty()) continue;
    scn.apt_is_vis[i]         = 1;
    const vec_apt_struct& apt = vec_apt[a];
    if (apt.apt_type == 16 || apt.apt_type == 17 || apt.apt_type == 20) continue;
    const float dlon = apt.rwy[0].lon - (float)flt[0].dob_lon, dlat = apt.rwy[0].lat - (float)flt[0].dob_lat;
    const float d2   = dlon * dlon + dlat * dlat;
    if (d2 < min_dis_sqr) min_dis_sqr = d2, apt_wrl_closest = a;
  }

  if (apt_lcl_max >= 0 && last == apt_lcl_max) {
    if ((full || apt_wrl_closest != msc.loc_apt_wrl) && apt_wrl_closest >= 0 &&
        apt_wrl_closest < (int)vec_apt.size() && !vec_apt[apt_wrl_closest].rwy.empty()) {
      const vec_apt_struct& apt = vec_apt[apt_wrl_closest];
      msc.loc_apt_wrl           = apt_wrl_closest;
      msc.lcl_rwy_ram           = 0;
      std::memset(msc.apt_id_str_NOW, 0, sizeof msc.apt_id_str_NOW);
      std::memcpy(msc.apt_id_str_NOW, apt.apt_id, 4);
      msc.ai_rwy_wrl_use = 0;
      msc.ai_apt_wrl_use = apt_wrl_closest;
      float diff         = atm.set_wind_dir_mag[0] - apt.rwy[0].psi_true;
      diff = fltwrap(diff, -180.0f, 180.0f);
      msc.ai_directn_use = std::fabs(diff) < 90.0f ? 1 : -1;
      msc.loc_apt_min_x = msc.loc_apt_min_z = 9e9f;
      msc.loc_apt_max_x = msc.loc_apt_max_z = -9e9f;
      std::memset(msc.bucket_code, 0, sizeof msc.bucket_code);
      for (const vec_rwy_struct& r : apt.rwy) {
        if (r.geo_ind < 0 || r.geo_ind >= (int)vec_rwy_geo.size()) continue;
        const auto& pol = vec_rwy_geo[r.geo_ind].vec_rwy_pol;
        if (pol.empty()) continue;
        for (const vec_rwy_pol_struct* s : {&pol.front(), &pol.back()})
          for (const auto& v : s->xyz) {
            msc.loc_apt_min_x = std::min(msc.loc_apt_min_x, v[0]);
            msc.loc_apt_max_x = std::max(msc.loc_apt_max_x, v[0]);
            msc.loc_apt_min_z = std::min(msc.loc_apt_min_z, v[2]);
            msc.loc_apt_max_z = std::max(msc.loc_apt_max_z, v[2]);
          }
      }
    }
    min_dis_sqr = 9.9e9f;
    apt1        = -10;
  }
  apt1 += 10;
  if (apt1 >= apt_lcl_max) apt1 = 0;
}
