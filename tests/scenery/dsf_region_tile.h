// dsf_region_tile.h -- writer-made DSF tiles of one terrain patch over
// given points, with planes that span the tile exactly, and KSBD as the one
// flattened airport: the seam and flattening tests of both tile readers
// build their neighbours and airport with them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DSFWriter.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "scenery/fin_scn.h"

// One point of a tile: longitude, latitude, elevation, normal east and north.
struct DSFRegionPt {
  double lon, lat, ele, nx, nz;
};

// A tile of one water patch (flag 1: it answers heights) made of the given
// triangles; longitude and latitude planes span the tile exactly, so edge
// points decode to the whole degree.
inline DSFW_Tile region_tile(int lat, int lon, const std::vector<DSFRegionPt>& pts, const std::vector<uint32_t>& tris,
                      const char* agent = nullptr) {
  DSFW_Tile t;
  t.properties = {{"sim/west", std::to_string(lon)},
                  {"sim/south", std::to_string(lat)},
                  {"sim/east", std::to_string(lon + 1)},
                  {"sim/north", std::to_string(lat + 1)}};
  if (agent) t.properties.push_back({"sim/creation_agent", agent});
  t.terrain = {"water"};
  DSFW_Builder      b(t);
  DSFW_PlaneOptions plon, plat;
  plon.force_scale = plat.force_scale = true;
  plon.scale = plat.scale = 1;
  plon.offset = (float)lon, plat.offset = (float)lat;
  b.SetPlaneOptions(16, 5, {plon, plat});
  std::vector<double> v;
  for (const DSFRegionPt& p : pts) v.insert(v.end(), {p.lon, p.lat, p.ele, p.nx, p.nz});
  b.Patch(0, 1, 0, -1, 5, v, tris);
  return t;
}

inline std::string tile_rel(int lat, int lon) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Earth nav data/%+03d%+04d/%+03d%+04d.dsf", (lat / 10) * 10 - (lat < 0 && lat % 10 ? 10 : 0),
                (lon / 10) * 10 - (lon < 0 && lon % 10 ? 10 : 0), lat, lon);
  return buf;
}


// KSBD alone in a hand-made vec_apt (1,159 ft = 353.26 m; runway 06/24,
// 10,000 x 200 ft, heading 070.4), its flattening area built. The caller
// has set the region and empties vec_apt and the areas after.
inline void region_add_ksbd() {
  vec_apt_struct a{};
  a.apt_type = 1;
  a.ele_mtrs = ksbd::elev_ft * con.fttomtrs;
  std::memcpy(a.apt_id, ksbd::id, 4);
  vec_rwy_struct r{};
  r.lat      = (float)ksbd::lat;
  r.lon      = (float)ksbd::lon;
  r.psi_true = (float)ksbd::rwy_psi;
  r.len      = ksbd::rwy_len_ft * con.fttomtrs;
  r.width    = ksbd::rwy_wid_ft * con.fttomtrs;
  a.rwy.push_back(r);
  vec_apt.push_back(a);
  apt_lcl_to_wrl[0] = 0;
  apt_lcl_max       = 0;
  handle_airport(nullptr, 0);
}
