// hl_least_scenery.cpp -- the least region check and object loader: no scenery or object is
// loaded, so there is nothing to shift and every object is missing. Replaced when the scenery
// and object loaders land.
// Also the flat ground: one level patch over the region and straight runways,
// for the flight start's airport stand-in and the tests.
// Runs: main thread. Writes: env (region), xdeg (tile 0 0), vec_rwy_geo
// (the flat ground only).

#include "scenery/hl_least_scenery.h"

#include <cmath>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "scenery/fin_scn.h"
#include "scenery/io_scn.h"

static BuildObsHook build_obs_hook = nullptr;

void check_for_shift(double, double) {}
void load_region(int) {}

int build_obs(const std::string& hard_path, int max_res, int force_load) {
  if (build_obs_hook) return build_obs_hook(hard_path, max_res, force_load);
  return -1;
}

void build_obs_set_test_hook(BuildObsHook hook) { build_obs_hook = hook; }

// ---------------------------------------------------------------------------
// [SECTION] Flat ground
// ---------------------------------------------------------------------------

void flat_ground_clear() {
  for (auto& column : xdeg)
    for (xdeg_struct& tile : column) clear_degree(&tile);
  vec_rwy_geo.clear();
}

void flat_ground_lay(int lat_sou, int lon_wes, float y_mtrs, uint32_t surface) {
  flat_ground_clear();

  // The region spans the planet's tile block around the local origin; east
  // and west shrink with the cosine of the centre's latitude.
  const int   pl     = env.planet == 1 ? 1 : 0;
  const float lat_c  = (float)lat_sou + lat_secs_os[pl];
  const float half_z = lat_secs_os[pl] * con.planet_deg_mtrs;
  const float half_x = lon_secs_os[pl] * con.planet_deg_mtrs * std::cos(lat_c * con.degtorad);
  env.lat_sou        = (float)lat_sou;
  env.lon_wes        = (float)lon_wes;
  env.reg_x1_mtr     = -half_x;
  env.reg_x2_mtr     = half_x;
  env.reg_z1_mtr     = -half_z;
  env.reg_z2_mtr     = half_z;

  // One square patch, two triangles wound clockwise seen from above (x east,
  // z south): NW, NE, SW then NE, SE, SW.
  auto* patch = new ytest_patch_struct{surface, -half_x, y_mtrs, -half_z, half_x, y_mtrs, half_z, {ytest_pol_struct{}}};
  const d3_struct nw{{-half_x, y_mtrs, -half_z}}, ne{{half_x, y_mtrs, -half_z}};
  const d3_struct sw{{-half_x, y_mtrs, half_z}}, se{{half_x, y_mtrs, half_z}};
  patch->ytest_pol[0].geo = {nw, ne, sw, ne, se, sw};
  xdeg_struct& tile       = xdeg[0][0];
  XDEG_reset_ytest(tile, {{-half_x, -half_z}, {half_x, half_z}});
  tile.ytest_buckets.Insert(patch);
}

int flat_ground_add_runway(float x1, float z1, float x2, float z2, float width_mtrs, float y_mtrs) {
  float       dx = x2 - x1, dz = z2 - z1;
  const float len = std::sqrt(dx * dx + dz * dz);
  if (len > 0.0f) dx /= len, dz /= len;
  // Left of the direction of travel, seen from above with z south.
  const float        lx = dz * 0.5f * width_mtrs, lz = -dx * 0.5f * width_mtrs;
  vec_rwy_geo_struct geo;
  const float        ends[2][2] = {{x1, z1}, {x2, z2}};
  for (const auto& e : ends) {
    vec_rwy_pol_struct s{};
    s.xyz[0][0] = e[0] + lx;
    s.xyz[0][1] = y_mtrs;
    s.xyz[0][2] = e[1] + lz;
    s.xyz[1][0] = e[0] - lx;
    s.xyz[1][1] = y_mtrs;
    s.xyz[1][2] = e[1] - lz;
    s.nrm[1]    = 1.0f;  // level: the unit normal straight up
    geo.vec_rwy_pol.push_back(s);
  }
  vec_rwy_geo.push_back(geo);
  return (int)vec_rwy_geo.size() - 1;
}
