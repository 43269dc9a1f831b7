// hl_least_scenery.cpp -- least forms of what the region load and the DSF
// tile loader call until their issues land (the
// runway builder, airport flattening, tile seams, definition readers and
// geometry callbacks), and the flat ground: one level patch over the region
// and straight runways, a fixture of the flight and flight-start tests.
// Runs: main thread. Writes: the seam table; the flat ground writes env
// (region), xdeg (tile 0 0) and vec_rwy_geo.

#include "scenery/hl_least_scenery.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_math_fun.h"
#include "core/hl_types_xdeg.h"
#include "core/0_math_utils.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"
#include "nav/io_apt_nav.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "scenery/io_scn.h"
#include "scenery/road_extrude.h"
#include "shell/texman.h"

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
  auto* patch =
      new ytest_patch_struct{surface, -half_x, y_mtrs, -half_z, half_x, y_mtrs, half_z, {ytest_pol_struct{}}};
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
