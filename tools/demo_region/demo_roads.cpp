// demo_roads.cpp -- our road network over the demo area, written into each
// tile as chains of "lib/roads/tolvik.net": a motorway across the basin,
// main roads between the towns, street grids in the towns, KSBD's access
// road and a power line over the range north of it. Points lie on the
// tile's own mesh (its triangles' heights), never on water or in an
// airport's flattened box (the access road excepted); a route leaving the
// tile, the water or a box ends its chain there.
//
// Junction ids are sparse on purpose (each route numbers its points from a
// base of its own, one base just below 2^31 - 1 and one above 2^31): the
// loader keys junctions by id, and the demo tiles exercise that.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "DSFWriter.h"
#include "demo_region.h"
#include "nav/ksbd.h"

namespace demo {

namespace {

constexpr double RD_DEG            = M_PI / 180.0;
const double     RD_KM_PER_DEG_LAT = 111.32;
const double     RD_KM_PER_DEG_LON = 111.32 * std::cos(ksbd::lat * RD_DEG);

// Road subtypes of tolvik.net; the default density (1) takes 0-25, the
// streets come at density 2 (26-41).
enum : uint8_t { RD_MOTORWAY = 1, RD_MAIN = 2, RD_ACCESS = 3, RD_POWER = 20, RD_STREET = 30 };

// Points per chain at most: a route is cut into chains that share their
// end junctions, so the extrusion mitres them together.
constexpr int RD_CHAIN_POINTS = 40;
// Length of a chain at most (km). A chain's geometry is one patch, filed in
// the bucket of its first point, and the terrain pass weighs a patch's
// distances from its bucket's middle: a chain many kilometres long would
// vanish as a whole at its far distance (the wires' 8 km) even where the
// camera stands by it.
constexpr double RD_CHAIN_KM = 2.0;

struct Route {
  uint8_t             subtype;
  uint32_t            id_base;     // junction id of sample k: id_base + k
  double              step_km;     // sample spacing
  bool                in_airport;  // may cross airport boxes (the access road)
  std::vector<double> km;          // waypoints, x east and y north of KSBD
};

struct TownGrid {
  double x, y, r;  // km
};
// The towns of the land classes (demo_region.cpp's kTowns): centre, radius.
const TownGrid kRoadTowns[] = {
    {0.0, -1.0, 7.5}, {-21.0, -9.0, 3.0}, {26.0, 6.0, 2.5}, {-48.0, 14.0, 2.0}, {12.0, -30.0, 2.2}};

std::vector<Route> routes() {
  const double psi = ksbd::rwy_psi * RD_DEG;
  const double ux = std::sin(psi), uy = std::cos(psi), nx = -uy, ny = ux;
  return {
      // The motorway across the basin, west to east, south of KSBD.
      {RD_MOTORWAY, 1000, 0.25, false, {-140, -22, -60, 4, -21, -14, 0, -12.5, 30, -2, 90, 8, 170, 16}},
      // Main roads from the central town to the others.
      {RD_MAIN, 200000, 0.25, false, {0, -1, -10, -6, -21, -9}},
      {RD_MAIN, 300000, 0.25, false, {0, -1, 14, 3, 26, 6}},
      {RD_MAIN, 400000, 0.25, false, {-21, -9, -36, 4, -48, 14}},
      {RD_MAIN, 3000000000u, 0.25, false, {0, -1, 8, -16, 12, -30}},
      // KSBD's access road: from behind the hangars out to the north-west.
      {RD_ACCESS, 7000, 0.1, true, {ux * -0.6 + nx * 0.55, uy * -0.6 + ny * 0.55, ux * -0.6 + nx * 3.0,
                                    uy * -0.6 + ny * 3.0}},
      // The power line over the range, spans of 350 m (typical of 110 kV).
      {RD_POWER, 2147483000u, 0.35, false, {-40, 24, -10, 33, 20, 38, 45, 30}},
  };
}

struct TilePoint {
  double   lon, lat, ele;
  uint32_t id;
  bool     ok;
};

}  // namespace

void add_roads(const World& w, const Mesh& m, DSFW_Builder& b, DSFW_Tile& t, float ele_scale, float ele_offset) {
  auto in_box = [&](double x, double y) {
    for (const Airport& a : w.airports)
      if (x >= a.x0 && x <= a.x1 && y >= a.y0 && y <= a.y1) return true;
    return false;
  };
  // A sample of a route in this tile: on the mesh, dry, outside the boxes.
  auto sample = [&](double x, double y, uint32_t id, bool in_airport) {
    TilePoint p{ksbd::lon + x / RD_KM_PER_DEG_LON, ksbd::lat + y / RD_KM_PER_DEG_LAT, 0, id, false};
    if (p.lat < m.lat || p.lat >= m.lat + 1 || p.lon < m.lon || p.lon >= m.lon + 1) return p;
    if (!in_airport && in_box(x, y)) return p;
    bool wet = false;
    if (!mesh_height(m, p.lat, p.lon, &p.ele, &wet) || wet) return p;
    p.ele += 0.3;  // a hand's breadth above the triangles, drawn with the layer's offset
    p.ok = true;
    return p;
  };
  std::vector<std::pair<uint8_t, std::vector<TilePoint>>> chains;
  // A run of samples: cut into chains of at most RD_CHAIN_POINTS points
  // sharing their end junctions.
  auto emit_run = [&](uint8_t subtype, double step_km, const std::vector<TilePoint>& run) {
    const size_t points = (size_t)std::clamp((int)(RD_CHAIN_KM / step_km) + 1, 2, RD_CHAIN_POINTS);
    for (size_t first = 0; first + 1 < run.size(); first += points - 1) {
      const size_t last = std::min(run.size() - 1, first + points - 1);
      chains.push_back({subtype, std::vector<TilePoint>(run.begin() + first, run.begin() + last + 1)});
    }
  };
  for (const Route& r : routes()) {
    std::vector<TilePoint> run;
    uint32_t               k = 0;
    for (size_t i = 0; i + 3 < r.km.size(); i += 2) {
      const double ax = r.km[i], ay = r.km[i + 1], bx = r.km[i + 2], by = r.km[i + 3];
      const int    n  = std::max(1, (int)std::ceil(std::hypot(bx - ax, by - ay) / r.step_km));
      for (int j = (i == 0 ? 0 : 1); j <= n; ++j, ++k) {
        const TilePoint p = sample(ax + (bx - ax) * j / n, ay + (by - ay) * j / n, r.id_base + k, r.in_airport);
        if (p.ok) {
          run.push_back(p);
        } else {
          emit_run(r.subtype, r.step_km, run);
          run.clear();
        }
      }
    }
    emit_run(r.subtype, r.step_km, run);
  }
  // Town streets: a grid of blocks 520 m a side, one chain per block side,
  // so every crossing is a junction shared by up to four chains.
  const double block = 0.52;
  for (size_t ti = 0; ti < sizeof kRoadTowns / sizeof kRoadTowns[0]; ++ti) {
    const TownGrid& g = kRoadTowns[ti];
    const int       n = (int)(g.r * 0.8 / block);
    auto            id = [&](int i, int j) { return (uint32_t)(10000000u * (ti + 1) + (uint32_t)(i + 64) * 128u + (uint32_t)(j + 64)); };
    for (int j = -n; j <= n; ++j)
      for (int i = -n; i <= n; ++i)
        for (int dir = 0; dir < 2; ++dir) {
          const int i2 = i + (dir == 0), j2 = j + (dir == 1);
          if (i2 > n || j2 > n) continue;
          if (std::hypot(i2 * block, j2 * block) > g.r * 0.8 || std::hypot(i * block, j * block) > g.r * 0.8) continue;
          const TilePoint a = sample(g.x + i * block, g.y + j * block, id(i, j), false);
          const TilePoint c = sample(g.x + i2 * block, g.y + j2 * block, id(i2, j2), false);
          if (a.ok && c.ok) chains.push_back({RD_STREET, {a, c}});
        }
  }
  if (chains.empty()) return;

  t.networks = {"lib/roads/tolvik.net"};
  std::vector<DSFW_PlaneOptions> o(4);
  o[0].force_scale = true, o[0].scale = 1.0f, o[0].offset = (float)m.lon;
  o[1].force_scale = true, o[1].scale = 1.0f, o[1].offset = (float)m.lat;
  o[2].force_scale = true, o[2].scale = ele_scale, o[2].offset = ele_offset;
  o[3].force_scale = true, o[3].scale = 0.0f;  // node ids stored as they are
  b.SetPlaneOptions(32, 4, o);
  for (const auto& [subtype, pts] : chains) {
    std::vector<double> v;
    for (size_t i = 0; i < pts.size(); ++i) {
      const bool end = i == 0 || i + 1 == pts.size();
      v.insert(v.end(), {pts[i].lon, pts[i].lat, pts[i].ele, end ? (double)pts[i].id : 0.0});
    }
    b.Chain(0, subtype, 4, v);
  }
}

}  // namespace demo
