// dsf_region_tile.h -- writer-made DSF tiles of one terrain patch over
// given points, with planes that span the tile exactly: the seam and
// flattening tests of both tile readers build their neighbours with them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DSFWriter.h"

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

