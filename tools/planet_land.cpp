// planet_land.cpp -- smooth value noise over the unit sphere (no seam at
// the date line, none at the poles), a few octaves, lifted round the start
// airport and under every registered airport.

#include "planet_land.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "hash_mix.h"
#include "nav/ksbd.h"

namespace planet_land {
namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

// A value in -1..1 for one lattice point.
double lattice(int x, int y, int z, uint32_t seed) {
  const uint32_t h = hash_mix((uint32_t)x * 0x8da6b343U ^ hash_mix((uint32_t)y * 0xd8163841U ^ hash_mix((uint32_t)z * 0xcb1ab31fU ^ seed)));
  return (double)(h & 0xFFFFFF) / (double)0x7FFFFF - 1.0;
}

double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

double value_noise(double x, double y, double z, uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const int    ix = (int)fx, iy = (int)fy, iz = (int)fz;
  const double tx = smooth(x - fx), ty = smooth(y - fy), tz = smooth(z - fz);
  double       c[2][2];
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      const double v0 = lattice(ix, iy + a, iz + b, seed), v1 = lattice(ix + 1, iy + a, iz + b, seed);
      c[a][b]         = v0 + (v1 - v0) * tx;
    }
  const double e0 = c[0][0] + (c[1][0] - c[0][0]) * ty;
  const double e1 = c[0][1] + (c[1][1] - c[0][1]) * ty;
  return e0 + (e1 - e0) * tz;
}

// Four octaves, about -1..1.
double fbm(double lat, double lon, uint32_t seed) {
  const double x = std::cos(lat * DEG) * std::cos(lon * DEG);
  const double y = std::cos(lat * DEG) * std::sin(lon * DEG);
  const double z = std::sin(lat * DEG);
  double       sum = 0.0, amp = 0.55, freq = 2.2;
  for (int o = 0; o < 4; ++o) {
    sum += amp * value_noise(x * freq + 11.3, y * freq - 7.1, z * freq + 3.7, seed + (uint32_t)o * 977U);
    amp *= 0.5;
    freq *= 2.1;
  }
  return sum;
}

// The registered airports, filed by tenth-degree cell, and a one-degree map
// of the cells near any: most of the planet is asked far from every
// airport (the globe images and orbit tiles ask about seven million
// points), and the map answers those with one load.
constexpr double CELL_DEG = 0.1;
constexpr double KM_PER_DEG = 111.2;  // a degree of latitude (mean Earth radius 6,371 km)
struct AirportCells {
  std::unordered_map<int64_t, std::vector<std::pair<double, double>>> cells;
  std::vector<uint8_t>                                               near_deg = std::vector<uint8_t>(180 * 360, 0);
};
AirportCells s_airports;

int64_t cell_key(int i, int j) { return (int64_t)i * 100000 + j; }

// Lift (in the noise's units, 3,000 m each) that an airport at 'd_km' asks:
// 0.01 (30 m) out to AIRPORT_DRY_KM, fading to none at twice that.
double airport_lift(double d_km) {
  if (d_km >= 2.0 * AIRPORT_DRY_KM) return 0.0;
  if (d_km <= AIRPORT_DRY_KM) return 0.01;
  return 0.01 * smooth(2.0 - d_km / AIRPORT_DRY_KM);
}

// The largest lift any registered airport asks at a point.
double lift_at(double lat, double lon) {
  const int di = std::clamp((int)std::floor(lat + 90.0), 0, 179), dj = std::clamp((int)std::floor(lon + 180.0), 0, 359);
  if (!s_airports.near_deg[(size_t)di * 360 + (size_t)dj]) return 0.0;
  const double reach_km = 2.0 * AIRPORT_DRY_KM;
  const double coslat   = std::max(0.05, std::cos(lat * DEG));
  const int    ci = (int)std::floor(lat / CELL_DEG), cj = (int)std::floor(lon / CELL_DEG);
  const int    ri = 1, rj = std::min(20, (int)std::ceil(reach_km / (KM_PER_DEG * coslat * CELL_DEG)));
  double       lift = 0.0;
  for (int i = ci - ri; i <= ci + ri; ++i)
    for (int j = cj - rj; j <= cj + rj; ++j) {
      const auto hit = s_airports.cells.find(cell_key(i, j));
      if (hit == s_airports.cells.end()) continue;
      for (const auto& [alat, alon] : hit->second) {
        const double dy = (lat - alat) * KM_PER_DEG, dx = (lon - alon) * KM_PER_DEG * coslat;
        lift = std::max(lift, airport_lift(std::sqrt(dx * dx + dy * dy)));
      }
    }
  return lift;
}

}  // namespace

void set_airports(const std::vector<std::pair<double, double>>& points) {
  s_airports = AirportCells{};
  for (const auto& [lat, lon] : points) {
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90.0 || std::fabs(lon) > 180.0) continue;
    s_airports.cells[cell_key((int)std::floor(lat / CELL_DEG), (int)std::floor(lon / CELL_DEG))].push_back({lat, lon});
    // The one-degree cells whose points may lie within reach: the reach is
    // under 0.1 degree of latitude, and of longitude below 80 degrees north
    // or south (beyond, the whole row is marked).
    const int di = std::clamp((int)std::floor(lat + 90.0), 0, 179), dj = std::clamp((int)std::floor(lon + 180.0), 0, 359);
    const bool polar = std::fabs(lat) > 80.0;
    for (int i = std::max(0, di - 1); i <= std::min(179, di + 1); ++i)
      for (int j = polar ? 0 : dj - 1; j <= (polar ? 359 : dj + 1); ++j)
        s_airports.near_deg[(size_t)i * 360 + (size_t)((j + 360) % 360)] = 1;
  }
}

double height_m(int planet, double lat, double lon) {
  if (planet == 1) return 4000.0 * fbm(lat, lon, 0x4d415253U);  // Mars: highlands and basins
  double h = fbm(lat, lon, 0x45415254U) - 0.05;
  // The start airport's coast: land within a few hundred kilometres.
  double dlon = lon - ksbd::lon;
  dlon -= 360.0 * std::round(dlon / 360.0);
  const double d2 = ((lat - ksbd::lat) * (lat - ksbd::lat) + dlon * dlon) / (6.0 * 6.0);
  h += 0.6 * std::exp(-d2);
  // Dry land under every registered airport.
  if (h < 0.01) h = std::max(h, lift_at(lat, lon));
  // Polar caps stay land of ice.
  if (std::fabs(lat) > 78.0) h = std::fmax(h, 0.05);
  return 3000.0 * h;
}

bool is_land(int planet, double lat, double lon) { return planet == 1 || height_m(planet, lat, lon) > 0.0; }

void globe_rgb(int planet, double lat, double lon, unsigned char rgb[3]) {
  height_rgb(planet, lat, height_m(planet, lat, lon), rgb);
}

void height_rgb(int planet, double lat, double h, unsigned char rgb[3]) {
  double r, g, b;
  if (planet == 1) {
    const double t = std::fmin(1.0, std::fmax(0.0, 0.5 + h / 8000.0));
    r = 120 + 90 * t, g = 55 + 50 * t, b = 30 + 30 * t;
    if (std::fabs(lat) > 82.0) r = g = b = 235;
  } else if (h <= 0.0) {
    const double t = std::fmin(1.0, -h / 3000.0);
    r = 20 - 10 * t, g = 70 - 30 * t, b = 150 - 40 * t;
  } else {
    const double t = std::fmin(1.0, h / 3000.0);
    r = 60 + 110 * t, g = 120 + 30 * t, b = 50 + 40 * t;
    if (std::fabs(lat) > 70.0) r = g = b = 230;
  }
  rgb[0] = (unsigned char)r, rgb[1] = (unsigned char)g, rgb[2] = (unsigned char)b;
}

}  // namespace planet_land
