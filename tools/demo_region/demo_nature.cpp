// demo_nature.cpp -- the demo area's forests and beaches, written into each
// tile as polygons of the library's "lib/forests/*.for" and
// "lib/beaches/coast.bch":
// - forest stands (depth 2, the density in the parameter, 180 to 255) on
//   the mesh's forest and scrub classes, a ragged ring round a centre, the
//   larger ones with a clearing as a hole;
// - beaches (depth 6: position, height, the ground's normal and a code per
//   point) along every edge where a land triangle of the mesh meets a water
//   triangle, walked with the water on the left: closed rings round the
//   lakes and islands, open lines where a coast leaves the tile.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "DSFWriter.h"
#include "demo_region.h"
#include "hash_mix.h"
#include "nav/ksbd.h"
#include "terrain_table.h"

namespace demo {

namespace {

constexpr double NT_DEG            = M_PI / 180.0;
constexpr double NT_KM_PER_DEG_LAT = 110.95;
const double     NT_KM_PER_DEG_LON = 111.32 * std::cos(ksbd::lat * NT_DEG);

enum { FOR_CONIFER, FOR_BROADLEAF, FOR_SCRUB, FOR_KINDS };
const char* const kNatureNames[] = {"lib/forests/conifer.for", "lib/forests/broadleaf.for", "lib/forests/scrub.for",
                                    "lib/beaches/coast.bch"};

// Stands: one candidate per cell of about 1.7 km, at most NT_MAX_STANDS a
// tile. A stand of 180 to 400 m radius holds 300 to 1,500 trees at our
// spacings, so a tile carries some 20,000 to 40,000: enough for a wooded
// look round the field, little enough to load in a fraction of a second.
constexpr double NT_STAND_STEP_DEG = 1.0 / 64.0;
constexpr int    NT_MAX_STANDS     = 40;

// Beach codes (coast.bch) and the slopes that choose them: sand on gentle
// shores, shingle where it steepens, rock on steep banks.
enum { BCH_SAND = 0, BCH_ROCK = 1, BCH_GRAVEL = 2 };
constexpr double NT_SAND_MAX_DEG = 3.0, NT_GRAVEL_MAX_DEG = 8.0;
// A coast is simplified to within this distance of the mesh's edges (km):
// the lattice's staircase would make the strip zigzag.
constexpr double NT_COAST_TOL_KM = 0.012;

double nt_hash(int64_t a, int64_t b, uint32_t salt) {
  return (double)(hash_mix((uint32_t)a * 0x9E3779B1U ^ hash_mix((uint32_t)b * 0x85EBCA77U ^ salt)) & 0xFFFFFF) /
         (double)0x1000000;
}

// On the polygon pool's 16-bit steps (offset the tile's corner, scale one
// degree), so that what is written is what the loader reads.
double nt_step(double v, int corner) { return corner + std::round((v - corner) * 65535.0) / 65535.0; }

// The forest kind of a terrain definition (its index in terrain_names()),
// or -1 for ground that carries no forest.
int forest_kind(int def) {
  if (def <= 0) return -1;
  const std::string& n = TERLIB_definitions()[(size_t)def - 1].name;
  if (n.rfind("forest_conifer", 0) == 0) return FOR_CONIFER;
  if (n.rfind("forest_", 0) == 0) return FOR_BROADLEAF;
  if (n.rfind("scrub_", 0) == 0) return FOR_SCRUB;
  return -1;
}

int kind_at(const Mesh& m, double lat, double lon) {
  double u, v;
  const int t = mesh_triangle_at(m, lat, lon, &u, &v);
  return t < 0 ? -1 : forest_kind(m.def[(size_t)t]);
}

struct Stand {
  int                              kind;
  uint16_t                         density;
  std::vector<std::vector<double>> rings;  // lon, lat pairs: the outline, then the clearing
};

void place_stands(const Mesh& m, std::vector<Stand>& out) {
  const int n = (int)std::lround(1.0 / NT_STAND_STEP_DEG);
  for (int j = 0; j < n && (int)out.size() < NT_MAX_STANDS; ++j)
    for (int i = 0; i < n && (int)out.size() < NT_MAX_STANDS; ++i) {
      const int64_t gi = (int64_t)m.lon * n + i, gj = (int64_t)m.lat * n + j;  // unique over the area
      const double  lon = m.lon + (i + 0.2 + 0.6 * nt_hash(gi, gj, 0xF01u)) * NT_STAND_STEP_DEG;
      const double  lat = m.lat + (j + 0.2 + 0.6 * nt_hash(gi, gj, 0xF02u)) * NT_STAND_STEP_DEG;
      const int     kind = kind_at(m, lat, lon);
      if (kind < 0 || nt_hash(gi, gj, 0xF03u) > (kind == FOR_SCRUB ? 0.3 : 0.55)) continue;
      // A ragged outline of 14 points, each pulled in until it stands on
      // the same kind of ground (never on water, towns or a field).
      const double r_km = 0.18 + 0.22 * nt_hash(gi, gj, 0xF04u);
      Stand        s{kind, (uint16_t)(180 + (int)(75.99 * nt_hash(gi, gj, 0xF05u))), {{}}};
      double       r_min = r_km;
      for (int k = 0; k < 14; ++k) {
        const double a = 2.0 * M_PI * k / 14.0;
        double       r = r_km * (0.7 + 0.5 * nt_hash(gi * 16 + k, gj, 0xF06u));
        for (int tries = 0; tries < 4 && kind_at(m, lat + r * std::sin(a) / NT_KM_PER_DEG_LAT,
                                                    lon + r * std::cos(a) / NT_KM_PER_DEG_LON) != kind;
             ++tries)
          r *= 0.6;
        r_min = std::min(r_min, r);
        s.rings[0].push_back(nt_step(lon + r * std::cos(a) / NT_KM_PER_DEG_LON, m.lon));
        s.rings[0].push_back(nt_step(lat + r * std::sin(a) / NT_KM_PER_DEG_LAT, m.lat));
      }
      if (r_min < 0.05) continue;  // squeezed to nothing somewhere: no stand
      // A clearing in the larger stands: a round hole off the centre.
      if (r_min > 0.22) {
        const double hr = 0.05 + 0.04 * nt_hash(gi, gj, 0xF07u), off = r_min - hr - 0.05;
        const double ha = 2.0 * M_PI * nt_hash(gi, gj, 0xF08u);
        const double hx = off * std::cos(ha), hy = off * std::sin(ha);
        std::vector<double> hole;
        for (int k = 0; k < 8; ++k) {
          const double a = -2.0 * M_PI * k / 8.0;
          hole.push_back(nt_step(lon + (hx + hr * std::cos(a)) / NT_KM_PER_DEG_LON, m.lon));
          hole.push_back(nt_step(lat + (hy + hr * std::sin(a)) / NT_KM_PER_DEG_LAT, m.lat));
        }
        s.rings.push_back(std::move(hole));
      }
      // The stand lies wholly in its tile.
      bool inside = true;
      for (const std::vector<double>& ring : s.rings)
        for (size_t k = 0; k + 1 < ring.size(); k += 2)
          inside &= ring[k] > m.lon && ring[k] < m.lon + 1 && ring[k + 1] > m.lat && ring[k + 1] < m.lat + 1;
      if (inside) out.push_back(std::move(s));
    }
}

// ---------------------------------------------------------------------------
// Coasts
// ---------------------------------------------------------------------------

// The vertices of the coast's chains: each a list of mesh vertex numbers,
// water on the left; closed when its last vertex joins its first.
struct CoastChain {
  std::vector<uint32_t> verts;
  bool                  closed;
};

double vx(const Mesh& m, uint32_t v) { return m.v[(size_t)v * 5] * NT_KM_PER_DEG_LON; }
double vy(const Mesh& m, uint32_t v) { return m.v[(size_t)v * 5 + 1] * NT_KM_PER_DEG_LAT; }

void coast_chains(const Mesh& m, std::vector<CoastChain>& out) {
  const size_t ntri = m.tri.size() / 3;
  auto         key  = [](uint32_t a, uint32_t b) { return ((uint64_t)a << 32) | b; };
  std::unordered_map<uint64_t, uint32_t> edge_tri;
  edge_tri.reserve(ntri * 3);
  for (size_t t = 0; t < ntri; ++t)
    for (int k = 0; k < 3; ++k) edge_tri[key(m.tri[3 * t + k], m.tri[3 * t + (k + 1) % 3])] = (uint32_t)t;
  // Coast edges: a land triangle's edge whose other side is water, turned
  // so that the land lies on its right (clockwise seen from above).
  std::unordered_map<uint32_t, std::vector<uint32_t>> next;  // vertex -> edge ends
  std::unordered_map<uint32_t, int>                   in_count;
  size_t                                              edges = 0;
  for (size_t t = 0; t < ntri; ++t) {
    if (m.def[t] == 0) continue;
    const uint32_t* c   = &m.tri[3 * t];
    const double    det = (vx(m, c[1]) - vx(m, c[0])) * (vy(m, c[2]) - vy(m, c[0])) -
                       (vy(m, c[1]) - vy(m, c[0])) * (vx(m, c[2]) - vx(m, c[0]));
    for (int k = 0; k < 3; ++k) {
      const uint32_t a = c[k], b = c[(k + 1) % 3];
      auto           other = edge_tri.find(key(b, a));
      if (other == edge_tri.end() || m.def[other->second] != 0) continue;
      const uint32_t from = det < 0 ? a : b, to = det < 0 ? b : a;
      next[from].push_back(to);
      ++in_count[to];
      ++edges;
    }
  }
  // Open chains start where no coast edge arrives (at the tile's edge);
  // what is left are rings.
  auto walk = [&](uint32_t start) {
    CoastChain ch{{start}, false};
    for (uint32_t v = start;;) {
      auto it = next.find(v);
      if (it == next.end() || it->second.empty()) break;
      v = it->second.back();
      it->second.pop_back();
      --edges;
      if (v == start) {
        ch.closed = true;
        break;
      }
      ch.verts.push_back(v);
    }
    out.push_back(std::move(ch));
  };
  std::vector<uint32_t> starts;
  for (const auto& [v, ends] : next)
    if (!in_count.count(v)) starts.push_back(v);
  std::sort(starts.begin(), starts.end());  // the same bytes on every run
  for (uint32_t v : starts) walk(v);
  std::vector<uint32_t> rest;
  for (const auto& [v, ends] : next)
    if (!ends.empty()) rest.push_back(v);
  std::sort(rest.begin(), rest.end());
  for (uint32_t v : rest)
    while (!next[v].empty()) walk(v);
}

// Douglas-Peucker over [a, b] of 'pts' (km): marks the points to keep.
void simplify(const std::vector<double>& px, const std::vector<double>& py, size_t a, size_t b,
              std::vector<char>& keep) {
  if (b <= a + 1) return;
  const double dx = px[b] - px[a], dy = py[b] - py[a], len = std::hypot(dx, dy);
  double       worst = -1;
  size_t       at    = a;
  for (size_t k = a + 1; k < b; ++k) {
    const double d = len > 0 ? std::fabs((px[k] - px[a]) * dy - (py[k] - py[a]) * dx) / len
                             : std::hypot(px[k] - px[a], py[k] - py[a]);
    if (d > worst) worst = d, at = k;
  }
  if (worst <= NT_COAST_TOL_KM) return;
  keep[at] = 1;
  simplify(px, py, a, at, keep);
  simplify(px, py, at, b, keep);
}

// The beach code at a point of the coast (lon, lat, height), from the rise
// of the ground 60 m inland ('right_x', 'right_y': the unit direction right
// of travel, km east and north). The mesh's 50 m cells flatten a beach's
// face, so the limits lie below the usual slopes of sand (1 to 3 degrees)
// and shingle (5 to 15) on real beaches.
int beach_code(const Mesh& m, const double* v, double right_x, double right_y) {
  double h  = 0;
  bool   wet = false;
  if (!mesh_height(m, v[1] + right_y * 0.06 / NT_KM_PER_DEG_LAT, v[0] + right_x * 0.06 / NT_KM_PER_DEG_LON, &h, &wet) ||
      wet)
    return BCH_SAND;
  const double slope = std::atan2(h - v[2], 60.0) / NT_DEG;
  if (slope >= NT_GRAVEL_MAX_DEG) return BCH_ROCK;
  if (slope >= NT_SAND_MAX_DEG) return BCH_GRAVEL;
  // Gentle shores: sand, with a bank of shingle now and then (a fifth of
  // them, in 1 km cells).
  return nt_hash(std::lround(v[0] * 100.0), std::lround(v[1] * 100.0), 0xB5Au) < 0.2 ? BCH_GRAVEL : BCH_SAND;
}

}  // namespace

void add_nature(const Mesh& m, DSFW_Builder& b, DSFW_Tile& t) {
  std::vector<Stand> stands;
  place_stands(m, stands);
  std::vector<CoastChain> coasts;
  coast_chains(m, coasts);
  if (stands.empty() && coasts.empty()) return;

  // The definitions follow the facades' (which add_facades wrote, or
  // which are listed here so that ours keep their place after them).
  if (t.polygons.empty()) t.polygons = facade_names();
  const uint32_t first = (uint32_t)t.polygons.size();
  for (const char* n : kNatureNames) t.polygons.push_back(n);

  std::vector<DSFW_PlaneOptions> o(2);
  o[0].force_scale = true, o[0].scale = 1.0f, o[0].offset = (float)m.lon;
  o[1].force_scale = true, o[1].scale = 1.0f, o[1].offset = (float)m.lat;
  b.SetPlaneOptions(16, 2, o);
  for (const Stand& s : stands) b.Polygon(first + (uint32_t)s.kind, s.density, 2, s.rings);

  // Beaches: lon, lat, height, the normal's x and z, the code (stored as
  // the whole number itself).
  std::vector<DSFW_PlaneOptions> o6(6);
  o6[0] = o[0], o6[1] = o[1];
  o6[5].force_scale = true, o6[5].scale = 0.0f;
  b.SetPlaneOptions(16, 6, o6);
  for (const CoastChain& c : coasts) {
    std::vector<uint32_t> vs = c.verts;
    if (c.closed) vs.push_back(vs.front());
    std::vector<double> px, py;
    for (uint32_t v : vs) px.push_back(vx(m, v)), py.push_back(vy(m, v));
    std::vector<char> keep(vs.size(), 0);
    keep.front() = keep.back() = 1;
    if (c.closed && vs.size() > 2) keep[vs.size() / 2] = 1;  // a ring needs a far point to start from
    if (c.closed && vs.size() > 2) {
      simplify(px, py, 0, vs.size() / 2, keep);
      simplify(px, py, vs.size() / 2, vs.size() - 1, keep);
    } else {
      simplify(px, py, 0, vs.size() - 1, keep);
    }
    if (c.closed) keep.back() = 0;  // the ring's repeated first point
    std::vector<size_t> kept;
    for (size_t k = 0; k < vs.size(); ++k)
      if (keep[k]) kept.push_back(k);
    std::vector<double> pts;
    const size_t        n = kept.size();
    for (size_t q = 0; q < n; ++q) {
      const double* v = &m.v[(size_t)vs[kept[q]] * 5];
      // Travel here: from the point before to the point after (the chain's
      // own ends: its one segment there).
      const size_t a = q > 0 ? q - 1 : (c.closed ? n - 1 : 0), b = q + 1 < n ? q + 1 : (c.closed ? 0 : n - 1);
      const double dx = px[kept[b]] - px[kept[a]], dy = py[kept[b]] - py[kept[a]], len = std::hypot(dx, dy);
      const int    code = len > 0 ? beach_code(m, v, dy / len, -dx / len) : BCH_SAND;
      pts.insert(pts.end(), {v[0], v[1], v[2], v[3], v[4], (double)code});
    }
    if (n < (c.closed ? 3u : 2u)) continue;
    b.Polygon(first + FOR_KINDS, c.closed ? 1 : 0, 6, {pts});
  }
}

}  // namespace demo
