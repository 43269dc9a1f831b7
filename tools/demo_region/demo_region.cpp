// demo_region.cpp -- the demo area's height field, mesh and tiles (see the
// header).

#include "demo_region.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "DSFWriter.h"
#include "hash_mix.h"
#include "nav/ksbd.h"
#include "planet_land.h"
#include "terrain_table.h"

namespace demo {
namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

// The generator's plane: km east and north of KSBD.
constexpr double KM_PER_DEG_LAT = 110.95;
const double     KM_PER_DEG_LON = 111.32 * std::cos(ksbd::lat * DEG);

double kx(double lon) { return (lon - ksbd::lon) * KM_PER_DEG_LON; }
double ky(double lat) { return (lat - ksbd::lat) * KM_PER_DEG_LAT; }

// Lattice of one tile: base cells per degree, fine steps per base cell.
constexpr int BASE_LAT = 280, BASE_LON = 240, SUB = 8;
constexpr int FINE_LAT = BASE_LAT * SUB, FINE_LON = BASE_LON * SUB;  // 2240, 1920
constexpr int BLOCKS   = 8;                                           // patch blocks a side
constexpr size_t kPatchTris = 1024;                                   // triangles a patch at most

double smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

double lattice(int x, int y, uint32_t seed) {
  const uint32_t h = hash_mix((uint32_t)x * 0x8da6b343U ^ hash_mix((uint32_t)y * 0xd8163841U ^ seed));
  return (double)(h & 0xFFFFFF) / (double)0x7FFFFF - 1.0;
}

// Value noise in -1..1.
double noise(double x, double y, uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int    ix = (int)fx, iy = (int)fy;
  double       tx = x - fx, ty = y - fy;
  tx = tx * tx * (3.0 - 2.0 * tx);
  ty = ty * ty * (3.0 - 2.0 * ty);
  const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
  const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fbm(double x, double y, uint32_t seed, int octaves) {
  double sum = 0, amp = 0.5, f = 1.0;
  for (int o = 0; o < octaves; ++o, amp *= 0.5, f *= 2.03) sum += amp * noise(x * f + 17.1 * o, y * f - 5.3 * o, seed + 131u * (uint32_t)o);
  return sum;
}

// Sharp crests: 0..about 1.
double ridged(double x, double y, uint32_t seed, int octaves) {
  double sum = 0, amp = 0.6, f = 1.0, weight = 1.0;
  for (int o = 0; o < octaves; ++o, f *= 2.1) {
    double r = 1.0 - std::fabs(noise(x * f + 3.7 * o, y * f + 9.1 * o, seed + 71u * (uint32_t)o));
    r *= r * weight;
    weight = std::clamp(r * 1.6, 0.0, 1.0);
    sum += amp * r;
    amp *= 0.45;
  }
  return sum;
}

// The basin round KSBD and the range north of it, before water and airports.
double land(double lat, double lon) {
  const double x = kx(lon), y = ky(lat);
  const double P = planet_land::height_m(0, lat, lon);
  const double D = 220.0 * fbm(x / 12.0, y / 12.0, 0xD1u, 4) + 45.0 * fbm(x / 2.5, y / 2.5, 0xD2u, 3);
  // The range: a band 35 km north of KSBD running west-north-west.
  const double ax = std::cos(-12.0 * DEG), ay = std::sin(-12.0 * DEG);
  const double dl = std::fabs(-(x + 15.0) * ay + (y - 35.0) * ax) + 6.0 * fbm(x / 20.0, y / 20.0, 0xD8u, 2);
  const double wb = std::exp(-(dl / 18.0) * (dl / 18.0));
  const double R  = 1000.0 * wb * ridged(x / 16.0, y / 16.0, 0xD3u, 5);
  const double V  = -250.0 * std::pow(1.0 - std::fabs(fbm(x / 16.0, y / 16.0, 0xD4u, 3)), 8.0) * (1.0 - 0.5 * wb);
  const double mountains = P + D + R + V;
  // The basin: an uneven bowl round KSBD, its floor rising gently outward.
  const double d       = std::hypot(x, y) + 10.0 * fbm(x / 18.0, y / 18.0, 0xD9u, 3);
  const double wbas    = 1.0 - smoothstep(24.0, 50.0, d);
  const double floor_m = ksbd::elev_ft * 0.3048 + 4.0 * std::max(0.0, d) + 0.25 * D;
  return mountains + (floor_m - mountains) * wbas;
}

// Distance in km from the sea inlet's shore (negative on the water). The
// inlet, 40 km wide, comes up from the south edge of the area along 118.45 W
// and ends in a round head at 33.75 N: it covers a good part of the first
// region's central three quarters, where ships look for the sea.
double sea_distance(double lat, double lon) {
  const double x = kx(lon), y = ky(lat);
  const double hw = 20.0, ye = ky(33.75) - hw;
  auto         centre = [](double la) { return kx(-118.45 + 0.06 * std::sin(la * 4.0)); };
  double       e;
  if (y <= ye)
    e = std::fabs(x - centre(lat)) - hw;
  else
    e = std::hypot(x - centre(33.75 - hw / KM_PER_DEG_LAT), y - ye) - hw;
  return e + 2.5 * fbm(x / 6.0, y / 6.0, 0xD5u, 3);
}

// Distance in km from an airport's flattened box; 'beyond' itself when the
// box lies at least that far along either axis (hypot() is never below
// either side). Every height asks it of every airport, and most lie far
// off: hypot() took 11 % of the generator's time (its profile), most of it
// here.
double box_distance(const Airport& a, double x, double y, double beyond) {
  const double dx = std::max({a.x0 - x, 0.0, x - a.x1});
  const double dy = std::max({a.y0 - y, 0.0, y - a.y1});
  if (dx >= beyond || dy >= beyond) return beyond;
  return std::hypot(dx, dy);
}

// Calls f for each airport whose box may lie within AIRPORT_REACH_KM of
// (x, y), in the order of w.airports (lowest first). With the real airports
// (about 700 in the area) asking every one took the generator from 27 to 43
// CPU-s.
template <class F>
void near_airports(const World& w, double x, double y, F f) {
  const World::Cells& c = w.cells;
  if (c.indexed != w.airports.size() || c.cols == 0) {
    for (const Airport& a : w.airports) f(a);
    return;
  }
  const int i = (int)std::floor((x - c.x0) / AIRPORT_CELL_KM), j = (int)std::floor((y - c.y0) / AIRPORT_CELL_KM);
  if (i < 0 || j < 0 || i >= c.cols || j >= c.rows) return;
  for (uint32_t k : c.cells[(size_t)j * c.cols + i]) f(w.airports[k]);
}

struct DefInfo {
  bool projected, border;
};

}  // namespace

World default_world() { return World{}; }

void index_airports(World& w) {
  World::Cells& c = w.cells;
  c = World::Cells{};
  // The area's plane with a cell's margin round it.
  c.x0   = kx(w.lon_w) - AIRPORT_CELL_KM, c.y0 = ky(w.lat_s) - AIRPORT_CELL_KM;
  c.cols = (int)std::ceil((kx(w.lon_e) - c.x0) / AIRPORT_CELL_KM) + 2;
  c.rows = (int)std::ceil((ky(w.lat_n) - c.y0) / AIRPORT_CELL_KM) + 2;
  c.cells.assign((size_t)c.cols * c.rows, {});
  for (size_t k = 0; k < w.airports.size(); ++k) {
    const Airport& a = w.airports[k];
    const int i0 = std::max(0, (int)std::floor((a.x0 - AIRPORT_REACH_KM - c.x0) / AIRPORT_CELL_KM));
    const int i1 = std::min(c.cols - 1, (int)std::floor((a.x1 + AIRPORT_REACH_KM - c.x0) / AIRPORT_CELL_KM));
    const int j0 = std::max(0, (int)std::floor((a.y0 - AIRPORT_REACH_KM - c.y0) / AIRPORT_CELL_KM));
    const int j1 = std::min(c.rows - 1, (int)std::floor((a.y1 + AIRPORT_REACH_KM - c.y0) / AIRPORT_CELL_KM));
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) c.cells[(size_t)j * c.cols + i].push_back((uint32_t)k);
  }
  c.indexed = w.airports.size();
}

// The floor's reach: a field's difference weighs exp(-(r / sigma)^2) at r km.
// 10 km keeps the floor's slope under about 5 degrees for a kilometre's
// difference (the steepest a field asks), below the mesh's first refinement
// slope of 8 degrees; beyond three sigmas a field counts for nothing.
constexpr double FLOOR_SIGMA_KM = 10.0, FLOOR_CUT_KM = 3.0 * FLOOR_SIGMA_KM;
// The land's own weight against the fields': a point two sigmas from its
// nearest field keeps about three quarters of the land's own level.
const double FLOOR_LAND_WEIGHT = std::exp(-4.0) * 3.0;

void fit_floor(World& w) {
  World::Floor& f = w.floor;
  f               = World::Floor{};
  struct Sample {
    double x, y, dz;
  };
  std::vector<Sample> samples;
  for (const Airport& a : w.airports) {
    const double cx = 0.5 * (a.x0 + a.x1), cy = 0.5 * (a.y0 + a.y1);
    samples.push_back({cx, cy, a.ele_m - land(ksbd::lat + cy / KM_PER_DEG_LAT, ksbd::lon + cx / KM_PER_DEG_LON)});
  }
  f.x0   = kx(w.lon_w) - 2.0 * f.step_km, f.y0 = ky(w.lat_s) - 2.0 * f.step_km;
  f.cols = (int)std::ceil((kx(w.lon_e) - f.x0) / f.step_km) + 3;
  f.rows = (int)std::ceil((ky(w.lat_n) - f.y0) / f.step_km) + 3;
  f.dz.assign((size_t)f.cols * f.rows, 0.0f);
  for (int j = 0; j < f.rows; ++j)
    for (int i = 0; i < f.cols; ++i) {
      const double x = f.x0 + i * f.step_km, y = f.y0 + j * f.step_km;
      double       sum = 0.0, weight = FLOOR_LAND_WEIGHT;
      for (const Sample& s : samples) {
        const double dx = s.x - x, dy = s.y - y;
        if (std::fabs(dx) >= FLOOR_CUT_KM || std::fabs(dy) >= FLOOR_CUT_KM) continue;
        const double wt = std::exp(-(dx * dx + dy * dy) / (FLOOR_SIGMA_KM * FLOOR_SIGMA_KM));
        sum += wt * s.dz;
        weight += wt;
      }
      f.dz[(size_t)j * f.cols + i] = (float)(sum / weight);
    }
}

double land_height(const World& w, double lat, double lon) {
  double             h = land(lat, lon);
  const World::Floor& f = w.floor;
  if (f.dz.empty()) return h;
  const double gx = (kx(lon) - f.x0) / f.step_km, gy = (ky(lat) - f.y0) / f.step_km;
  const int    i = std::clamp((int)std::floor(gx), 0, f.cols - 2), j = std::clamp((int)std::floor(gy), 0, f.rows - 2);
  const double tx = std::clamp(gx - i, 0.0, 1.0), ty = std::clamp(gy - j, 0.0, 1.0);
  auto         at = [&](int a, int b) { return (double)f.dz[(size_t)b * f.cols + a]; };
  const double dz = (1 - ty) * ((1 - tx) * at(i, j) + tx * at(i + 1, j)) + ty * ((1 - tx) * at(i, j + 1) + tx * at(i + 1, j + 1));
  // The floor lowers land towards the coast's fields (KLGB and KSNA lie 17
  // to 18 m up) but never to the sea's level of 0 m, where the sea rule
  // alone lays the shore: at least 2 m, and land already lower stays.
  if (dz >= 0.0) return h + dz;
  return h > 2.0 ? std::max(h + dz, 2.0) : h;
}

const std::vector<std::string>& terrain_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n{"terrain_Water"};
    for (const TerrainLibDef& d : TERLIB_definitions()) n.push_back("lib/terrain/" + d.name + ".ter");
    return n;
  }();
  return names;
}

// What covers a point: the same answer as height()'s, without the land's
// height, which decides nothing of it (a lake's disc, the sea inlet, and an
// airport's ground, which is always dry, decide in that order). The mesh
// asks it at every triangle's centre, where height() took about a seventh
// of the generator's time (its profile), nearly all in the land rule.
int water_at(const World& w, double lat, double lon) {
  int          water = DRY;
  const double x = kx(lon), y = ky(lat);
  for (const Lake& l : w.lakes)
    if (std::hypot(x - l.x, y - l.y) < l.r) water = LAKE;
  if (sea_distance(lat, lon) < 0) water = SEA;
  near_airports(w, x, y, [&](const Airport& a) {
    if (!(box_distance(a, x, y, 2.0) >= 2.0)) water = DRY;
  });
  return water;
}

double height(const World& w, double lat, double lon, int* wet) {
  int    water = DRY;
  double h     = land_height(w, lat, lon);
  const double x = kx(lon), y = ky(lat);
  for (const Lake& l : w.lakes) {
    const double d = std::hypot(x - l.x, y - l.y);
    if (d < l.r) {
      h = l.level, water = LAKE;
    } else if (d < l.r + 1.5) {
      h = std::max(l.level + 3.0, l.level + 3.0 + (h - l.level - 3.0) * smoothstep(l.r, l.r + 1.5, d));
    }
  }
  const double e = sea_distance(lat, lon);
  if (e < 0) {
    h = 0.0, water = SEA;
  } else {
    h *= smoothstep(0.0, 14.0, e);
  }
  // Down to sea level at the area's outer edge, where the flat sea tiles begin.
  const double de = std::min({(lat - w.lat_s) * KM_PER_DEG_LAT, (w.lat_n - lat) * KM_PER_DEG_LAT,
                              (lon - w.lon_w) * KM_PER_DEG_LON, (w.lon_e - lon) * KM_PER_DEG_LON});
  if (water != LAKE) h *= smoothstep(0.0, 12.0, de);
  // Airports last, lowest first, so the highest wins where two meet.
  near_airports(w, x, y, [&](const Airport& a) {
    const double dd = box_distance(a, x, y, AIRPORT_BLEND_KM);
    if (dd >= AIRPORT_BLEND_KM) return;
    if (water != DRY && dd >= 2.0) return;
    h     = a.ele_m + (h - a.ele_m) * smoothstep(0.0, AIRPORT_BLEND_KM, dd);
    water = DRY;
  });
  if (wet) *wet = water;
  return h;
}

}  // namespace demo

namespace demo {
namespace {

// Terrain definitions by land class name, 1-based as in terrain_names().
int def_index(const std::string& name) {
  const std::vector<TerrainLibDef>& d = TERLIB_definitions();
  for (size_t i = 0; i < d.size(); ++i)
    if (d[i].name == name) return (int)i + 1;
  std::fprintf(stderr, "demo region: no terrain definition %s\n", name.c_str());
  std::abort();
}

const TerrainLibDef& def_of(int index) { return TERLIB_definitions()[(size_t)index - 1]; }

// Which class covers the other where two meet: the higher. The ranks are
// read from the class names once: the borders ask them a few times for
// every corner of every triangle, and comparing the names there took 9 % of
// the generator's time (its profile).
int family_rank(int index) {
  static const std::vector<int> ranks = [] {
    static const char* order[] = {"shore", "sand", "wet", "crop", "grass", "scrub", "forest", "urban", "rock", "snow"};
    std::vector<int>   r{0};  // water
    for (const TerrainLibDef& d : TERLIB_definitions()) {
      int rank = 5;
      for (int k = 0; k < 10; ++k)
        if (d.land_class.compare(0, std::strlen(order[k]), order[k]) == 0) {
          rank = k + 1;
          break;
        }
      r.push_back(rank);
    }
    return r;
  }();
  return ranks[(size_t)index];
}

struct Town {
  double x, y, r;  // km
};
const Town kTowns[] = {{0.0, -1.0, 7.5}, {-21.0, -9.0, 3.0}, {26.0, 6.0, 2.5}, {-48.0, 14.0, 2.0}, {12.0, -30.0, 2.2}};

// The land class of a point: elevation, slope, moisture, water and towns.
int classify(const World& w, double lat, double lon, double h, double slope_deg) {
  const double x = kx(lon), y = ky(lat);
  const double moist = fbm(x / 7.0, y / 7.0, 0xD6u, 3);
  const double pick  = fbm(x / 3.0, y / 3.0, 0xD7u, 2);
  const double e     = sea_distance(lat, lon);
  std::string  c;
  bool         near_lake = false;
  for (const Lake& l : w.lakes)
    if (std::hypot(x - l.x, y - l.y) < l.r + 0.35) near_lake = true;
  bool on_airport = false;
  near_airports(w, x, y, [&](const Airport& a) {
    if (box_distance(a, x, y, 1.0) <= 0.0) on_airport = true;
  });
  if (on_airport) {
    c = "grass_park";
  } else if ((e < 0.7 && h < 15.0) || near_lake) {
    c = slope_deg > 20 ? "shore_rock" : (near_lake ? "shore_sand" : "sand_beach");
  } else if (h > 2650.0) {
    c = slope_deg > 25 ? "snow_rock" : "snow";
  } else if (slope_deg > 32.0) {
    c = "rock_cliff";
  } else if (slope_deg > 24.0) {
    c = "rock_steep";
  } else {
    for (const Town& t : kTowns) {
      const double d = std::hypot(x - t.x, y - t.y) / t.r;
      if (d < 1.0 + 0.25 * pick && slope_deg < 10.0) {
        c = d < 0.3 ? "urban_dense" : (t.r > 5.0 && x > 3.0 && y < 0.0) ? "urban_industrial" : d < 0.7 ? "urban_residential" : "urban_suburb";
        break;
      }
    }
    if (!c.empty()) {
    } else if (h > 2300.0) {
      c = moist > 0.0 ? "grass_alpine" : "rock_gray";
    } else if (h > 1550.0) {
      c = moist > 0.05 ? "forest_conifer" : moist > -0.1 ? "forest_mixed" : "grass_dry";
    } else if (h > 700.0) {
      c = moist > 0.12 ? "forest_broadleaf" : moist > -0.05 ? "scrub_green" : "scrub_dry";
    } else if (e < 4.0 && moist > 0.1 && h < 60.0) {
      c = "wet_marsh";
    } else {
      static const char* farm[] = {"crop_wheat", "crop_corn", "crop_orchard", "crop_fallow", "crop_vineyard", "grass_lush"};
      c = farm[std::clamp((int)((pick + 0.5) * 6.0), 0, 5)];
    }
  }
  const char* variant = slope_deg < 6.0 ? "" : slope_deg < 18.0 ? "_hill" : "_steep";
  return def_index(c + variant);
}

// Snapped to the 16-bit steps of a plane of scale 1 from the tile's corner.
double snap(double corner, int steps, int per_degree) {
  return corner + std::nearbyint((double)steps / per_degree * 65535.0) / 65535.0;
}

// The elevation plane of every terrain pool of every tile: one scale and
// offset for the whole area, so that a vertex two tiles share decodes to the
// same height in both (a scale fitted to each pool's own heights decodes
// the same height differently on either side of a seam). 65,535 steps of
// 0.05 m, the finest the tiles have held, span 3,276.75 m from 100 m below
// sea level: the area's ground and water lie from its lowest airport (a
// real field at -115 ft in the desert east of KSBD) to the peaks of the
// range north of KSBD, 2,913 m in the generated tiles.
constexpr float ELE_OFFSET_M = -100.0f, ELE_SCALE_M = 3276.75f;

// A height as the tiles store it: on the elevation plane's steps, so that
// what is written is exactly what is meshed.
double snap_ele(double h_m) {
  const DSFW_Scaling s{ELE_SCALE_M, ELE_OFFSET_M};
  return DSFW_Dequantize(DSFW_Quantize(h_m, s, 16), s, 16);
}

}  // namespace

void build_mesh(const World& w, int lat, int lon, Mesh& m) {
  m     = Mesh{};
  m.lat = lat, m.lon = lon;
  // Levels of the base cells of the tile and a ring of two round it, from
  // world-wide cell numbers so that neighbouring tiles agree.
  constexpr int R  = 2;
  const int     nx = BASE_LON + 2 * R, ny = BASE_LAT + 2 * R;
  const int     gi0 = (lon - w.lon_w) * BASE_LON - R, gj0 = (lat - w.lat_s) * BASE_LAT - R;
  const int     gnx = (w.lon_e - w.lon_w) * BASE_LON, gny = (w.lat_n - w.lat_s) * BASE_LAT;
  auto corner_lat = [&](int gj) { return w.lat_s + (double)gj / BASE_LAT; };
  auto corner_lon = [&](int gi) { return w.lon_w + (double)gi / BASE_LON; };
  std::vector<double> ch((size_t)(nx + 1) * (ny + 1));
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) ch[(size_t)j * (nx + 1) + i] = height(w, corner_lat(gj0 + j), corner_lon(gi0 + i));
  const double cw = 1000.0 * KM_PER_DEG_LON / BASE_LON, chh = 1000.0 * KM_PER_DEG_LAT / BASE_LAT;  // m
  std::vector<int8_t> raw((size_t)nx * ny), lv((size_t)nx * ny);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int gi = gi0 + i, gj = gj0 + j;
      int8_t    L  = 0;
      if (gi >= 0 && gj >= 0 && gi < gnx && gj < gny) {
        const double h00 = ch[(size_t)j * (nx + 1) + i], h10 = ch[(size_t)j * (nx + 1) + i + 1];
        const double h01 = ch[(size_t)(j + 1) * (nx + 1) + i], h11 = ch[(size_t)(j + 1) * (nx + 1) + i + 1];
        const double clat = corner_lat(gj) + 0.5 / BASE_LAT, clon = corner_lon(gi) + 0.5 / BASE_LON;
        const double hc   = height(w, clat, clon);
        const double gx = 0.5 * ((h10 + h11) - (h00 + h01)) / cw, gy = 0.5 * ((h01 + h11) - (h00 + h10)) / chh;
        const double slope = std::atan(std::hypot(gx, gy)) / DEG;
        const double bend  = std::fabs(hc - 0.25 * (h00 + h10 + h01 + h11));
        const double dk    = std::hypot(kx(clon), ky(clat));
        if (dk < 10.3 || slope > 18.0 || bend > 40.0)
          L = 2;
        else if (slope > 8.0 || bend > 12.0)
          L = 1;
      }
      raw[(size_t)j * nx + i] = L;
    }
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      int8_t L = raw[(size_t)j * nx + i];
      if (j > 0) L = std::max<int8_t>(L, (int8_t)(raw[(size_t)(j - 1) * nx + i] - 1));
      if (j < ny - 1) L = std::max<int8_t>(L, (int8_t)(raw[(size_t)(j + 1) * nx + i] - 1));
      if (i > 0) L = std::max<int8_t>(L, (int8_t)(raw[(size_t)j * nx + i - 1] - 1));
      if (i < nx - 1) L = std::max<int8_t>(L, (int8_t)(raw[(size_t)j * nx + i + 1] - 1));
      lv[(size_t)j * nx + i] = L;
    }
  auto level = [&](int ci, int cj) { return (int)lv[(size_t)(cj + R) * nx + (ci + R)]; };
  auto inside_world = [&](int ci, int cj) {
    const int gi = gi0 + R + ci, gj = gj0 + R + cj;
    return gi >= 0 && gj >= 0 && gi < gnx && gj < gny;
  };

  // Vertices on the fine lattice, made once.
  std::vector<int32_t> vid((size_t)(FINE_LON + 1) * (FINE_LAT + 1), -1);
  const double         dlat = 0.015 / KM_PER_DEG_LAT, dlon = 0.015 / KM_PER_DEG_LON;
  auto vertex = [&](int I, int J) -> uint32_t {
    int32_t& id = vid[(size_t)J * (FINE_LON + 1) + I];
    if (id >= 0) return (uint32_t)id;
    const double vlat = snap(lat, J, FINE_LAT), vlon = snap(lon, I, FINE_LON);
    int          wet  = DRY;
    const double h    = snap_ele(height(w, vlat, vlon, &wet));
    double       nxv = 0, nzv = 0;
    if (wet == DRY) {
      const double he = height(w, vlat, vlon + dlon), hw = height(w, vlat, vlon - dlon);
      const double hn = height(w, vlat + dlat, vlon), hs = height(w, vlat - dlat, vlon);
      const double gx = (he - hw) / 30.0, gn = (hn - hs) / 30.0;  // per metre, east and north
      const double len = std::sqrt(gx * gx + 1.0 + gn * gn);
      nxv = -gx / len, nzv = gn / len;  // the local frame's z points south
    }
    id = (int32_t)(m.v.size() / 5);
    m.v.insert(m.v.end(), {vlon, vlat, h, nxv, nzv});
    return (uint32_t)id;
  };

  // Triangles cell by cell; a sub-cell beside a finer neighbour takes the
  // neighbour's mid-side vertex into a fan round its centre, the finest
  // level is always a fan (its sides stay under 100 m, its diagonals would
  // not), others split along the flatter diagonal.
  std::vector<uint8_t> tri_wet;
  // Corners are given counter-clockwise in longitude and latitude and
  // written clockwise seen from above, the terrain's winding: the
  // ground-height query finds a point inside when it lies to the right of
  // every edge.
  auto emit = [&](uint32_t a, uint32_t b, uint32_t c) { m.tri.insert(m.tri.end(), {a, c, b}); };
  for (int cj = 0; cj < BASE_LAT; ++cj)
    for (int ci = 0; ci < BASE_LON; ++ci) {
      m.cell_first.push_back((uint32_t)(m.tri.size() / 3));
      const int L = level(ci, cj), n = 1 << L, s = SUB >> L;
      auto finer = [&](int ni, int nj) { return inside_world(ni, nj) && level(ni, nj) > L; };
      const bool fw = finer(ci - 1, cj), fe = finer(ci + 1, cj), fs = finer(ci, cj - 1), fn = finer(ci, cj + 1);
      for (int b = 0; b < n; ++b)
        for (int a = 0; a < n; ++a) {
          const int X = ci * SUB + a * s, Y = cj * SUB + b * s, hs = s / 2;
          const bool ms = fs && b == 0, me = fe && a == n - 1, mn = fn && b == n - 1, mw = fw && a == 0;
          if (L == 2 || ms || me || mn || mw) {
            // Boundary counter-clockwise from the south-west corner.
            uint32_t ring[8];
            int      k = 0;
            ring[k++]  = vertex(X, Y);
            if (ms) ring[k++] = vertex(X + hs, Y);
            ring[k++] = vertex(X + s, Y);
            if (me) ring[k++] = vertex(X + s, Y + hs);
            ring[k++] = vertex(X + s, Y + s);
            if (mn) ring[k++] = vertex(X + hs, Y + s);
            ring[k++] = vertex(X, Y + s);
            if (mw) ring[k++] = vertex(X, Y + hs);
            const uint32_t c = vertex(X + hs, Y + hs);
            for (int q = 0; q < k; ++q) emit(c, ring[q], ring[(q + 1) % k]);
          } else {
            const uint32_t v00 = vertex(X, Y), v10 = vertex(X + s, Y), v11 = vertex(X + s, Y + s), v01 = vertex(X, Y + s);
            const double   d1 = std::fabs(m.v[v00 * 5 + 2] - m.v[v11 * 5 + 2]), d2 = std::fabs(m.v[v10 * 5 + 2] - m.v[v01 * 5 + 2]);
            if (d1 <= d2)
              emit(v00, v10, v11), emit(v00, v11, v01);
            else
              emit(v00, v10, v01), emit(v10, v11, v01);
          }
        }
    }
  m.cell_first.push_back((uint32_t)(m.tri.size() / 3));

  // Classes from each triangle's centre and slope.
  const size_t nt = m.tri.size() / 3;
  m.def.assign(nt, 0);
  for (size_t t = 0; t < nt; ++t) {
    const double* p[3] = {&m.v[m.tri[3 * t] * 5], &m.v[m.tri[3 * t + 1] * 5], &m.v[m.tri[3 * t + 2] * 5]};
    const double  clat = (p[0][1] + p[1][1] + p[2][1]) / 3.0, clon = (p[0][0] + p[1][0] + p[2][0]) / 3.0;
    if (water_at(w, clat, clon) != DRY) continue;
    // Slope of the triangle itself.
    const double ax = (p[1][0] - p[0][0]) * KM_PER_DEG_LON * 1000, ay = (p[1][1] - p[0][1]) * KM_PER_DEG_LAT * 1000, az = p[1][2] - p[0][2];
    const double bx = (p[2][0] - p[0][0]) * KM_PER_DEG_LON * 1000, by = (p[2][1] - p[0][1]) * KM_PER_DEG_LAT * 1000, bz = p[2][2] - p[0][2];
    const double nx_ = ay * bz - az * by, ny_ = az * bx - ax * bz, nz_ = ax * by - ay * bx;
    const double slope = std::atan2(std::hypot(nx_, ny_), std::fabs(nz_)) / DEG;
    m.def[t] = (int16_t)classify(w, clat, clon, (p[0][2] + p[1][2] + p[2][2]) / 3.0, slope);
  }
  // Borders: where a higher class meets a triangle, the higher class's
  // border patch covers it, opaque at the shared corners.
  std::vector<int16_t> top(m.v.size() / 5, 0);
  for (size_t t = 0; t < nt; ++t)
    for (int k = 0; k < 3; ++k) {
      int16_t& d = top[m.tri[3 * t + k]];
      if (family_rank(m.def[t]) > family_rank(d) || (family_rank(m.def[t]) == family_rank(d) && m.def[t] > d)) d = m.def[t];
    }
  m.border.assign(nt, -1);
  m.border_alpha.assign(nt * 3, 0);
  for (size_t t = 0; t < nt; ++t) {
    if (m.def[t] == 0) continue;
    int16_t best = -1;
    for (int k = 0; k < 3; ++k) {
      const int16_t d = top[m.tri[3 * t + k]];
      if (d != m.def[t] && family_rank(d) > family_rank(m.def[t]) && !def_of(d).border.empty() &&
          (best < 0 || family_rank(d) > family_rank(best) || (family_rank(d) == family_rank(best) && d > best)))
        best = d;
    }
    if (best < 0) continue;
    m.border[t] = best;
    for (int k = 0; k < 3; ++k) m.border_alpha[3 * t + k] = top[m.tri[3 * t + k]] == best ? 1 : 0;
  }
}

bool mesh_height(const Mesh& m, double lat, double lon, double* height_m, bool* wet) {
  double    u, v;
  const int t = mesh_triangle_at(m, lat, lon, &u, &v);
  if (t < 0) return false;
  const double* a = &m.v[m.tri[3 * t] * 5];
  const double* b = &m.v[m.tri[3 * t + 1] * 5];
  const double* c = &m.v[m.tri[3 * t + 2] * 5];
  *height_m       = a[2] + u * (b[2] - a[2]) + v * (c[2] - a[2]);
  *wet            = m.def[t] == 0;
  return true;
}

int mesh_triangle_at(const Mesh& m, double lat, double lon, double* u_out, double* v_out) {
  const int ci = (int)std::floor((lon - m.lon) * BASE_LON), cj = (int)std::floor((lat - m.lat) * BASE_LAT);
  const double px = lon * KM_PER_DEG_LON, py = lat * KM_PER_DEG_LAT;
  for (int dj = -1; dj <= 1; ++dj)
    for (int di = -1; di <= 1; ++di) {
      const int i = ci + di, j = cj + dj;
      if (i < 0 || j < 0 || i >= BASE_LON || j >= BASE_LAT) continue;
      const size_t cell = (size_t)j * BASE_LON + i;
      for (uint32_t t = m.cell_first[cell]; t < m.cell_first[cell + 1]; ++t) {
        const double* a = &m.v[m.tri[3 * t] * 5];
        const double* b = &m.v[m.tri[3 * t + 1] * 5];
        const double* c = &m.v[m.tri[3 * t + 2] * 5];
        const double  ax = a[0] * KM_PER_DEG_LON, ay = a[1] * KM_PER_DEG_LAT;
        const double  bx = b[0] * KM_PER_DEG_LON - ax, by = b[1] * KM_PER_DEG_LAT - ay;
        const double  cx = c[0] * KM_PER_DEG_LON - ax, cy = c[1] * KM_PER_DEG_LAT - ay;
        const double  qx = px - ax, qy = py - ay;
        const double  den = bx * cy - by * cx;
        if (den == 0) continue;
        const double u = (qx * cy - qy * cx) / den, v = (bx * qy - by * qx) / den;
        const double eps = 1e-9;
        if (u < -eps || v < -eps || u + v > 1 + eps) continue;
        *u_out = u;
        *v_out = v;
        return (int)t;
      }
    }
  return -1;
}

}  // namespace demo

namespace demo {

void trim_mesh(Mesh& m, int ci0, int cj0, int n) {
  Mesh out;
  out.lat = m.lat, out.lon = m.lon, out.v = m.v;
  for (int cj = 0; cj < BASE_LAT; ++cj)
    for (int ci = 0; ci < BASE_LON; ++ci) {
      const size_t cell = (size_t)cj * BASE_LON + ci;
      out.cell_first.push_back((uint32_t)out.def.size());
      if (ci < ci0 || cj < cj0 || ci >= ci0 + n || cj >= cj0 + n) continue;
      for (uint32_t t = m.cell_first[cell]; t < m.cell_first[cell + 1]; ++t) {
        out.tri.insert(out.tri.end(), &m.tri[3 * t], &m.tri[3 * t] + 3);
        out.def.push_back(m.def[t]);
        out.border.push_back(m.border[t]);
        out.border_alpha.insert(out.border_alpha.end(), &m.border_alpha[3 * t], &m.border_alpha[3 * t] + 3);
      }
    }
  out.cell_first.push_back((uint32_t)out.def.size());
  m = std::move(out);
}

std::string tile_path(int lat, int lon) {
  auto floor10 = [](int v) { return v >= 0 ? v / 10 * 10 : -((-v + 9) / 10 * 10); };
  char buf[160];
  std::snprintf(buf, sizeof buf, "Custom Scenery/Tolvik Default Demo Area/Earth nav data/%+03d%+04d/%+03d%+04d.dsf",
                floor10(lat), floor10(lon), lat, lon);
  return buf;
}

void add_facades(const World& w, int lat, int lon, bool with_objects, DSFW_Tile& t, DSFW_Builder& b);

void build_tile(const World& w, const Mesh& m, DSFW_Tile& t, bool with_objects) {
  t = DSFW_Tile{};
  t.properties = {{"sim/west", std::to_string(m.lon)},
                  {"sim/east", std::to_string(m.lon + 1)},
                  {"sim/south", std::to_string(m.lat)},
                  {"sim/north", std::to_string(m.lat + 1)},
                  {"sim/creation_agent", "Tolvik Scenery Creator 0.9"}};
  std::vector<Placement> placements;
  if (with_objects) place_objects(w, m.lat, m.lon, placements);
  if (!placements.empty()) {
    t.objects = object_names();
    t.properties.push_back({"sim/require_object", "1/" + std::to_string(required_objects())});
  }
  // Definitions: the ones the tile uses, in table order.
  const std::vector<std::string>& names = terrain_names();
  std::vector<int>                tile_def(names.size(), -1);
  for (int16_t d : m.def) tile_def[(size_t)d] = 0;
  for (int16_t d : m.border)
    if (d >= 0) tile_def[(size_t)d] = 0;
  for (size_t k = 0; k < names.size(); ++k)
    if (tile_def[k] == 0) tile_def[k] = (int)t.terrain.size(), t.terrain.push_back(names[k]);

  DSFW_Builder b(t);
  for (int planes : {5, 7, 8, 10}) {
    std::vector<DSFW_PlaneOptions> o((size_t)planes);
    o[0].force_scale = true, o[0].scale = 1.0f, o[0].offset = (float)m.lon;
    o[1].force_scale = true, o[1].scale = 1.0f, o[1].offset = (float)m.lat;
    o[2].force_scale = true, o[2].scale = ELE_SCALE_M, o[2].offset = ELE_OFFSET_M;
    b.SetPlaneOptions(16, planes, o);
  }
  const double kmlon = KM_PER_DEG_LON, kmlat = KM_PER_DEG_LAT;
  // Texture coordinates: one repeat every 250 m.
  auto st = [&](const double* v, double* s, double* tt) {
    *s  = (v[0] - m.lon) * kmlon * 4.0;
    *tt = (v[1] - m.lat) * kmlat * 4.0;
  };
  const int bw = BASE_LON / BLOCKS, bh = BASE_LAT / BLOCKS;
  std::vector<int32_t> remap(m.v.size() / 5, -1);
  for (int pass = 0; pass < 2; ++pass)
    for (int br = 0; br < BLOCKS; ++br)
      for (int bc = 0; bc < BLOCKS; ++bc) {
        // Triangles of the block by definition.
        std::vector<std::vector<uint32_t>> by_def(names.size());
        for (int cj = br * bh; cj < (br + 1) * bh; ++cj)
          for (int ci = bc * bw; ci < (bc + 1) * bw; ++ci) {
            const size_t cell = (size_t)cj * BASE_LON + ci;
            for (uint32_t tr = m.cell_first[cell]; tr < m.cell_first[cell + 1]; ++tr) {
              const int d = pass == 0 ? m.def[tr] : m.border[tr];
              if (d >= 0) by_def[(size_t)d].push_back(tr);
            }
          }
        for (size_t d = 0; d < names.size(); ++d) {
          if (by_def[d].empty()) continue;
          const bool projected = d == 0 || TERLIB_definitions()[d - 1].projected();
          const int  planes    = pass == 0 ? (projected ? 5 : 7) : (projected ? 8 : 10);
          // A large patch is cut into runs of cells of at most kPatchTris
          // triangles: the ground-height query scans a patch's triangles.
          for (size_t first = 0; first < by_def[d].size(); first += kPatchTris) {
          const size_t          last = std::min(by_def[d].size(), first + kPatchTris);
          std::vector<double>   pts;
          std::vector<uint32_t> tris;
          std::vector<uint32_t> used;
          for (size_t q = first; q < last; ++q)
            for (int k = 0, tr = (int)by_def[d][q]; k < 3; ++k) {
              const uint32_t vi = m.tri[3 * tr + k];
              if (remap[vi] < 0) {
                remap[vi] = (int32_t)used.size();
                used.push_back(vi);
                const double* v = &m.v[(size_t)vi * 5];
                pts.insert(pts.end(), v, v + 5);
                double s, tt;
                st(v, &s, &tt);
                if (planes >= 7) pts.insert(pts.end(), {s, tt});
                if (planes == 10) pts.insert(pts.end(), {s, tt});
                if (pass == 1) pts.push_back(m.border_alpha[3 * tr + k]);
              }
              tris.push_back((uint32_t)remap[vi]);
            }
          for (uint32_t vi : used) remap[vi] = -1;
          b.Patch((uint32_t)tile_def[d], pass == 0 ? 1 : 2, 0.0f, -1.0f, planes, pts, tris);
          }
        }
      }
  {
    std::vector<DSFW_PlaneOptions> o(3);
    o[0].force_scale = true, o[0].scale = 1.0f, o[0].offset = (float)m.lon;
    o[1].force_scale = true, o[1].scale = 1.0f, o[1].offset = (float)m.lat;
    b.SetPlaneOptions(16, 3, o);
  }
  for (const Placement& p : placements) b.Object((uint32_t)p.def, p.lon, p.lat, p.heading);
  add_facades(w, m.lat, m.lon, with_objects, t, b);
  if (with_objects) add_nature(m, b, t);
  if (with_objects) add_roads(w, m, b, t, ELE_SCALE_M, ELE_OFFSET_M);
}

bool write_tiles(const World& w, const std::string& app, int threads, std::string* error) {
  std::vector<std::pair<int, int>> tiles;
  for (int lat = w.lat_s; lat < w.lat_n; ++lat)
    for (int lon = w.lon_w; lon < w.lon_e; ++lon) {
      tiles.push_back({lat, lon});
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(app + "/" + tile_path(lat, lon)).parent_path(), ec);
    }
  std::atomic<size_t> next{0};
  std::mutex          lock;
  std::string         failure;
  auto work = [&] {
    for (size_t k; (k = next++) < tiles.size();) {
      Mesh mesh;
      build_mesh(w, tiles[k].first, tiles[k].second, mesh);
      DSFW_Tile tile;
      build_tile(w, mesh, tile);
      const std::string path = app + "/" + tile_path(tiles[k].first, tiles[k].second);
      if (!DSFW_WriteFile(tile, path)) {
        std::lock_guard<std::mutex> g(lock);
        if (failure.empty()) failure = "cannot write " + path;
      }
    }
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < std::max(1, threads); ++i) pool.emplace_back(work);
  work();
  for (std::thread& th : pool) th.join();
  if (!failure.empty() && error) *error = failure;
  return failure.empty();
}

}  // namespace demo

namespace demo {
namespace {

// A number in 0..1 for a point and a salt.
double hash01(int64_t a, int64_t b, uint32_t salt) {
  return (double)(hash_mix((uint32_t)a * 0x9E3779B1U ^ hash_mix((uint32_t)b * 0x85EBCA77U ^ salt)) & 0xFFFFFF) / (double)0x1000000;
}

double slope_deg_at(const World& w, double lat, double lon) {
  const double dlat = 0.02 / KM_PER_DEG_LAT, dlon = 0.02 / KM_PER_DEG_LON;
  const double gx = (height(w, lat, lon + dlon) - height(w, lat, lon - dlon)) / 40.0;
  const double gy = (height(w, lat + dlat, lon) - height(w, lat - dlat, lon)) / 40.0;
  return std::atan(std::hypot(gx, gy)) / DEG;
}

// Clear of every runway by 150 m and of its approaches (3 km out, 300 m to
// either side of the centre line).
bool clear_of_runways(const World& w, double x, double y) {
  bool clear = true;
  near_airports(w, x, y, [&](const Airport& a) {
    for (const Airport::Runway& r : a.runways) {
      const double ux = r.bx - r.ax, uy = r.by - r.ay, len = std::hypot(ux, uy);
      if (!(len > 0)) continue;
      const double along = ((x - r.ax) * ux + (y - r.ay) * uy) / len;
      const double side  = std::fabs(((x - r.ax) * uy - (y - r.ay) * ux) / len);
      if (along >= -0.15 && along <= len + 0.15 && side <= r.half_width + 0.15) clear = false;
      if ((along < 0 && along > -3.0) || (along > len && along < len + 3.0))
        if (side <= 0.3) clear = false;
    }
  });
  return clear;
}

bool placeable(const World& w, double lat, double lon) {
  return water_at(w, lat, lon) == DRY && slope_deg_at(w, lat, lon) <= 8.0 && clear_of_runways(w, kx(lon), ky(lat));
}

enum { OBJ_OFFICE, OBJ_SHED, OBJ_HANGAR, OBJ_EXAMPLE, OBJ_MAST, OBJ_CHIMNEY, OBJ_MOVIE };

}  // namespace

const std::vector<std::string>& object_names() {
  static const std::vector<std::string> n{"custom objects/office.obj",       "custom objects/shed_v2.obj",
                                          "custom objects/hangar.obj",       "custom objects/KSBD_example.obj",
                                          "custom objects/lit_mast.obj",     "custom objects/chimney.obj",
                                          "custom objects/movie_screen.obj"};
  return n;
}

int required_objects() { return OBJ_HANGAR; }

void place_objects(const World& w, int lat, int lon, std::vector<Placement>& out) {
  out.clear();
  auto inside = [&](double la, double lo) { return la >= lat && la < lat + 1 && lo >= lon && lo < lon + 1; };
  auto add    = [&](int def, double x, double y, double heading) {
    const double la = ksbd::lat + y / KM_PER_DEG_LAT, lo = ksbd::lon + x / KM_PER_DEG_LON;
    if (inside(la, lo)) out.push_back({def, lo, la, heading});
  };
  // KSBD's apron: six hangars in a row north-west of the runway, facing it,
  // and the example object at the row's west end, in view of the start.
  const double psi = ksbd::rwy_psi * DEG;
  const double ux = std::sin(psi), uy = std::cos(psi);  // along the runway
  const double nx = -uy, ny = ux;                         // to its left (north-west)
  for (int k = 0; k < 6; ++k) {
    const double along = -0.9 + 0.09 * k;
    add(OBJ_HANGAR, ux * along + nx * 0.42, uy * along + ny * 0.42, std::fmod(ksbd::rwy_psi + 90.0, 360.0));
  }
  add(OBJ_EXAMPLE, ux * -1.05 + nx * 0.36, uy * -1.05 + ny * 0.36, std::fmod(ksbd::rwy_psi + 90.0, 360.0));
  // A chimney in the industrial quarter and a movie screen by the west town.
  add(OBJ_CHIMNEY, 4.2, -3.1, 0.0);
  add(OBJ_MOVIE, -18.6, -8.2, 45.0);
  // Towns: buildings on a street grid, offices in the centre, sheds round it.
  const Town* towns = kTowns;
  for (int ti = 0; ti < (int)(sizeof kTowns / sizeof kTowns[0]); ++ti) {
    const Town& t    = towns[ti];
    const double step = 0.13;
    const int    n    = (int)(t.r / step);
    for (int j = -n; j <= n; ++j)
      for (int i = -n; i <= n; ++i) {
        const double d = std::hypot(i * step, j * step) / t.r;
        if (d > 0.95 || hash01(i, j, 0xA0u + ti) > 0.75) continue;
        const double x = t.x + i * step + 0.03 * (hash01(i, j, 0xA8u + ti) - 0.5);
        const double y = t.y + j * step + 0.03 * (hash01(i, j, 0xA9u + ti) - 0.5);
        const double la = ksbd::lat + y / KM_PER_DEG_LAT, lo = ksbd::lon + x / KM_PER_DEG_LON;
        if (!inside(la, lo) || !placeable(w, la, lo)) continue;
        const double heading = 90.0 * std::floor(hash01(i, j, 0xAAu + ti) * 4.0);
        out.push_back({d < 0.35 ? OBJ_OFFICE : OBJ_SHED, lo, la, heading});
      }
  }
  // Lit masts on hill tops: the highest point of each 0.1-degree square
  // that stands above its surroundings.
  for (double la = lat + 0.05; la < lat + 1; la += 0.1)
    for (double lo = lon + 0.05; lo < lon + 1; lo += 0.1) {
      double best = -1e9, bla = la, blo = lo;
      for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) {
          const double h = height(w, la + j * 0.02, lo + i * 0.02);
          if (h > best) best = h, bla = la + j * 0.02, blo = lo + i * 0.02;
        }
      if (best < 900.0 || hash01(std::lround(la * 10), std::lround(lo * 10), 0xB0u) > 0.3) continue;
      if (placeable(w, bla, blo)) out.push_back({OBJ_MAST, blo, bla, 0.0});
    }
  std::stable_sort(out.begin(), out.end(), [](const Placement& a, const Placement& b) { return a.def < b.def; });
}

}  // namespace demo

// ---------------------------------------------------------------------------
// Facades
// ---------------------------------------------------------------------------

namespace demo {
namespace {

enum { FAC_HOUSE, FAC_WAREHOUSE, FAC_OFFICE, FAC_HANGAR, FAC_TERMINAL, FAC_FENCE };

// A position on the tile's 16-bit steps (the polygon pool's plane options:
// offset the tile's corner, scale one degree), so that what is written is
// what the loader reads.
double on_step(double v, int corner) { return corner + std::round((v - corner) * 65535.0) / 65535.0; }

// A rectangle centred at (x, y) km, 'along' m by 'across' m, its long side
// on the unit direction (ux, uy); counter-clockwise from above.
std::vector<double> rectangle(double x, double y, double ux, double uy, double along, double across, int lat,
                              int lon) {
  const double ax = ux * along / 2000.0, ay = uy * along / 2000.0;     // half the long side, km
  const double cx = -uy * across / 2000.0, cy = ux * across / 2000.0;  // half the short side, to the left
  const double corners[4][2] = {{-ax - cx, -ay - cy}, {ax - cx, ay - cy}, {ax + cx, ay + cy}, {-ax + cx, -ay + cy}};
  std::vector<double> out;
  for (const auto& c : corners) {
    out.push_back(on_step(ksbd::lon + (x + c[0]) / KM_PER_DEG_LON, lon));
    out.push_back(on_step(ksbd::lat + (y + c[1]) / KM_PER_DEG_LAT, lat));
  }
  return out;
}

}  // namespace

const std::vector<std::string>& facade_names() {
  static const std::vector<std::string> n{"lib/facades/house.fac",  "lib/facades/warehouse.fac",
                                          "lib/facades/office.fac", "lib/facades/hangar.fac",
                                          "lib/facades/office.fac", "lib/facades/fence.fac"};
  return n;
}

int required_facades() { return FAC_HANGAR; }

void place_facades(const World& w, int lat, int lon, std::vector<FacadeFootprint>& out) {
  out.clear();
  auto inside = [&](double la, double lo) { return la >= lat && la < lat + 1 && lo >= lon && lo < lon + 1; };
  // A footprint lies wholly in its tile: the pool's positions span one
  // degree from the tile's corner.
  auto add = [&](int def, uint16_t height, std::vector<double> pts) {
    for (size_t k = 0; k + 1 < pts.size(); k += 2)
      if (!inside(pts[k + 1], pts[k]) || pts[k + 1] >= lat + 1 || pts[k] >= lon + 1) return;
    out.push_back({def, height, std::move(pts)});
  };
  // KSBD: three hangars beside the object hangars' row and a terminal
  // west of the example object, all facing the runway from its north-west
  // side, 400 m or more from the centre line; the fence 600 m out on both
  // sides, along the runway's length. Hangar doors 9 m (light and medium
  // aircraft), a two-storey terminal.
  const double psi = ksbd::rwy_psi * DEG;
  const double ux = std::sin(psi), uy = std::cos(psi);
  const double nx = -uy, ny = ux;
  auto at = [&](double along, double side, double* x, double* y) {
    *x = ux * along + nx * side;
    *y = uy * along + ny * side;
  };
  for (int k = 0; k < 3; ++k) {
    double x, y;
    at(-0.33 + 0.06 * k, 0.44, &x, &y);
    if (clear_of_runways(w, x, y)) add(FAC_HANGAR, 12, rectangle(x, y, ux, uy, 40, 30, lat, lon));
  }
  {
    double x, y;
    at(-1.25, 0.40, &x, &y);
    if (clear_of_runways(w, x, y)) add(FAC_TERMINAL, 9, rectangle(x, y, ux, uy, 80, 25, lat, lon));
  }
  for (const double side : {0.6, -0.6}) {
    std::vector<double> pts;
    // Points every 200 m; an open chain, drawn from the south-west end.
    for (int k = 0; k <= 16; ++k) {
      double x, y;
      at(-1.6 + 0.2 * (side > 0 ? k : 16 - k), side, &x, &y);
      pts.push_back(on_step(ksbd::lon + x / KM_PER_DEG_LON, lon));
      pts.push_back(on_step(ksbd::lat + y / KM_PER_DEG_LAT, lat));
    }
    add(FAC_FENCE, 2, std::move(pts));
  }
  // Towns: one building in the middle of each street block (the objects
  // stand on the corners), offices in the centre, houses round it and
  // warehouses at the edge. Offices 4 to 12 storeys, houses of one storey
  // under their roof, warehouses 8 m.
  for (int ti = 0; ti < (int)(sizeof kTowns / sizeof kTowns[0]); ++ti) {
    const Town&  t    = kTowns[ti];
    const double step = 0.13;
    const int    n    = (int)(t.r / step);
    for (int j = -n; j < n; ++j)
      for (int i = -n; i < n; ++i) {
        const double x = t.x + (i + 0.5) * step, y = t.y + (j + 0.5) * step;
        const double d = std::hypot(x - t.x, y - t.y) / t.r;
        if (d > 0.95 || hash01(i, j, 0xC0u + ti) > 0.24) continue;
        const double la = ksbd::lat + y / KM_PER_DEG_LAT, lo = ksbd::lon + x / KM_PER_DEG_LON;
        if (!inside(la, lo) || !placeable(w, la, lo)) continue;
        const double h = hash01(i, j, 0xC8u + ti);
        if (d < 0.3)
          add(FAC_OFFICE, (uint16_t)(14 + 28 * h), rectangle(x, y, 1, 0, 30, 24, lat, lon));
        else if (d < 0.8)
          add(FAC_HOUSE, 6, rectangle(x, y, h < 0.5 ? 1 : 0, h < 0.5 ? 0 : 1, 12, 9, lat, lon));
        else
          add(FAC_WAREHOUSE, 8, rectangle(x, y, 1, 0, 40, 24, lat, lon));
      }
  }
}

void add_facades(const World& w, int lat, int lon, bool with_objects, DSFW_Tile& t, DSFW_Builder& b) {
  if (!with_objects) return;
  std::vector<FacadeFootprint> footprints;
  place_facades(w, lat, lon, footprints);
  if (footprints.empty()) return;
  t.polygons = facade_names();
  t.properties.push_back({"sim/require_facade", "1/" + std::to_string(required_facades())});
  std::vector<DSFW_PlaneOptions> o(2);
  o[0].force_scale = true, o[0].scale = 1.0f, o[0].offset = (float)lon;
  o[1].force_scale = true, o[1].scale = 1.0f, o[1].offset = (float)lat;
  b.SetPlaneOptions(16, 2, o);
  for (const FacadeFootprint& f : footprints) b.Polygon((uint32_t)f.def, f.height_m, 2, {f.lonlat});
}

}  // namespace demo
