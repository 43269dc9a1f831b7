// terrain_query.cpp -- the terrain height and surface queries over the
// loaded scenery tiles, the local airport's runways and the ship decks.
// Runs: main thread only, from the flight model (each contact point, every
// step), other aircraft, the camera, ships, fires, weapons and the scenery
// builders. Reads and writes: see terrain_query.h.
//
// [SECTION] Edge and triangle tests
// [SECTION] Triangle search and the slot cache
// [SECTION] Water
// [SECTION] Runways
// [SECTION] Height query

#include "core/terrain_query.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_xdeg.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"

namespace {

// A slot outside the caches would index past them; it is answered as the
// plain viewpoint slot.
int checked_slot(int slot) { return (slot >= 0 && slot <= TERRAIN_SLOT_LAST) ? slot : TERRAIN_SLOT_VIEW; }

bool is_contact_slot(int slot) { return slot == TERRAIN_SLOT_USER || slot >= TERRAIN_SLOT_CONTACT_1; }

int region_planet() { return env.planet == 1 ? 1 : 0; }

// ---------------------------------------------------------------------------
// [SECTION] Edge and triangle tests
// ---------------------------------------------------------------------------

// The edge rule of inside_cw_reg, inline: (px, pz) is inside the directed
// edge a -> b when it lies on it or to its right seen from above (x east,
// z south); the edge's differences are rounded to float first, and an edge
// of zero length admits nothing.
inline bool edge_in(double ax, double az, double bx, double bz, double px, double pz) {
  const float ex = (float)(bx - ax);
  const float ez = (float)(bz - az);
  if (ex == 0.0f && ez == 0.0f) return false;
  return (px - ax) * ez - (pz - az) * ex <= 0.0;
}

inline bool in_triangle(const d3_struct& g0, const d3_struct& g1, const d3_struct& g2, float x, float z) {
  return edge_in(g0.xyz[0], g0.xyz[2], g1.xyz[0], g1.xyz[2], x, z) &&
         edge_in(g1.xyz[0], g1.xyz[2], g2.xyz[0], g2.xyz[2], x, z) &&
         edge_in(g2.xyz[0], g2.xyz[2], g0.xyz[0], g0.xyz[2], x, z);
}

// Ends of a runway cross-section in the plane.
inline double lx(const vec_rwy_pol_struct& s) { return s.xyz[0][0]; }
inline double lz(const vec_rwy_pol_struct& s) { return s.xyz[0][2]; }
inline double rx(const vec_rwy_pol_struct& s) { return s.xyz[1][0]; }
inline double rz(const vec_rwy_pol_struct& s) { return s.xyz[1][2]; }

// Inside the quadrilateral of two cross-sections: far.left -> far.right ->
// near.right -> near.left -> far.left.
bool in_runway_quad(const vec_rwy_pol_struct& far, const vec_rwy_pol_struct& near, float x, float z) {
  return edge_in(lx(far), lz(far), rx(far), rz(far), x, z) && edge_in(rx(far), rz(far), rx(near), rz(near), x, z) &&
         edge_in(rx(near), rz(near), lx(near), lz(near), x, z) && edge_in(lx(near), lz(near), lx(far), lz(far), x, z);
}

// The patches that touch the point, gathered by find_in_deg; kept between
// calls so that the search allocates nothing once it has grown.
std::vector<ytest_patch_struct*> s_touching;

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Triangle search and the slot cache
// ---------------------------------------------------------------------------

int decode_surface_wet(unsigned code) { return code == SURFACE_WATER ? 1 : 0; }

int find_in_tri(int lat, int lon, ytest_patch_struct* patch, ytest_pol_struct* pol, d3_struct* g0, d3_struct* g1,
                d3_struct* g2, float x, float z, int slot) {
  if (!patch || !pol || !g0 || !g1 || !g2) return 0;
  if (!in_triangle(*g0, *g1, *g2, x, z)) return 0;
  slot              = checked_slot(slot);
  ren.is_set[slot]  = 1;
  ren.is_wet[slot]  = (uint8_t)decode_surface_wet(patch->patch_surface);
  ren.i_lat[slot]   = lat;
  ren.i_lon[slot]   = lon;
  ren.i_patch[slot] = patch;
  ren.i_pol[slot]   = pol;
  ren.i_geo0[slot]  = g0;
  ren.i_geo1[slot]  = g1;
  ren.i_geo2[slot]  = g2;
  return 1;
}

namespace {

// Polygons of fewer triangles are searched straight through: their grid
// would cost more to make than it saves.
constexpr size_t POL_GRID_MIN_TRIS = 32;

// A triangle's reach: where in_triangle can answer yes. The float rounding
// of each edge's direction (at most about 1.2e-7 rad) moves a corner of that
// region by at most L * 1.2e-7 / sin(a), L the longest edge and a the
// smallest angle; sin(a) >= 2 * area / L^2. Triangles with
// 2 * area >= 1e-2 * L^2 stay within 1.2e-5 L of their corners' box, which
// the margin of 1e-3 L + 1 mm covers many times over. Thinner, huge or not
// finite triangles are listed in every cell.
struct tri_reach {
  bool   everywhere;
  double x_lo, x_hi, z_lo, z_hi;
};

tri_reach triangle_reach(const d3_struct& a, const d3_struct& b, const d3_struct& c) {
  const double ax = a.xyz[0], az = a.xyz[2], bx = b.xyz[0], bz = b.xyz[2], cx = c.xyz[0], cz = c.xyz[2];
  const double ex0 = bx - ax, ez0 = bz - az, ex1 = cx - bx, ez1 = cz - bz, ex2 = ax - cx, ez2 = az - cz;
  const double l2    = std::max({ex0 * ex0 + ez0 * ez0, ex1 * ex1 + ez1 * ez1, ex2 * ex2 + ez2 * ez2});
  const double area2 = std::fabs(ex0 * (cz - az) - ez0 * (cx - ax));
  // 1e6 m edges and longer: not a terrain triangle, and its float edges
  // could overflow; NaN fails every test here too.
  if (!(l2 <= 1e12) || !(area2 >= 1e-2 * l2) || !std::isfinite(ax + az + bx + bz + cx + cz))
    return {true, 0, 0, 0, 0};
  const double m = 1e-3 * std::sqrt(l2) + 1e-3;
  return {false, std::min({ax, bx, cx}) - m, std::max({ax, bx, cx}) + m, std::min({az, bz, cz}) - m,
          std::max({az, bz, cz}) + m};
}

// Cell of a coordinate along one axis: monotonic in v, so a point inside a
// triangle's reach falls in a cell of that reach's range; held to the grid,
// NaN to cell 0.
inline int32_t grid_cell_of(double v, double lo, double inv, int32_t n) {
  const double f = (v - lo) * inv;
  if (!(f >= 0.0)) return 0;
  if (f >= (double)(n - 1)) return n - 1;
  return (int32_t)f;
}

struct tri_cells {
  int32_t i0, i1, j0, j1;
};
std::vector<tri_cells> s_tri_cells;  // scratch of make_pol_grid, kept between polygons

void make_pol_grid(ytest_pol_struct& pol, size_t tris) {
  ytest_pol_struct::grid_struct& G = pol.grid;
  const ytest_pol_struct::corner_list corner = pol.corner_view();

  // The box of every triangle's reach, those listed everywhere left out.
  double x_lo = INFINITY, x_hi = -INFINITY, z_lo = INFINITY, z_hi = -INFINITY;
  for (size_t t = 0; t < tris; ++t) {
    const tri_reach r = triangle_reach(corner[3 * t], corner[3 * t + 1], corner[3 * t + 2]);
    if (r.everywhere) continue;
    x_lo = std::min(x_lo, r.x_lo), x_hi = std::max(x_hi, r.x_hi);
    z_lo = std::min(z_lo, r.z_lo), z_hi = std::max(z_hi, r.z_hi);
  }
  // About one triangle pair a cell, shaped as the box.
  const double w = x_hi > x_lo ? x_hi - x_lo : 0.0, h = z_hi > z_lo ? z_hi - z_lo : 0.0;
  const double cells = std::max(1.0, (double)tris / 2.0);
  double       nx = 1.0, nz = 1.0;
  if (w > 0.0 && h > 0.0) nx = std::sqrt(cells * w / h), nz = std::sqrt(cells * h / w);
  else if (w > 0.0) nx = cells;
  else if (h > 0.0) nz = cells;
  G.nx    = (int32_t)std::clamp(nx, 1.0, 256.0);
  G.nz    = (int32_t)std::clamp(nz, 1.0, 256.0);
  G.x0    = std::isfinite(x_lo) ? x_lo : 0.0;
  G.z0    = std::isfinite(z_lo) ? z_lo : 0.0;
  G.inv_x = w > 0.0 ? G.nx / w : 0.0;
  G.inv_z = h > 0.0 ? G.nz / h : 0.0;

  // Count, then fill in triangle order: each cell's list ascends.
  const size_t n_cells = (size_t)G.nx * (size_t)G.nz;
  G.cell_start.assign(n_cells + 1, 0);
  s_tri_cells.resize(tris);
  for (size_t t = 0; t < tris; ++t) {
    const tri_reach r = triangle_reach(corner[3 * t], corner[3 * t + 1], corner[3 * t + 2]);
    tri_cells&      c = s_tri_cells[t];
    if (r.everywhere) c = {0, G.nx - 1, 0, G.nz - 1};
    else
      c = {grid_cell_of(r.x_lo, G.x0, G.inv_x, G.nx), grid_cell_of(r.x_hi, G.x0, G.inv_x, G.nx),
           grid_cell_of(r.z_lo, G.z0, G.inv_z, G.nz), grid_cell_of(r.z_hi, G.z0, G.inv_z, G.nz)};
    for (int32_t j = c.j0; j <= c.j1; ++j)
      for (int32_t i = c.i0; i <= c.i1; ++i) ++G.cell_start[(size_t)j * G.nx + i + 1];
  }
  for (size_t k = 0; k < n_cells; ++k) G.cell_start[k + 1] += G.cell_start[k];
  G.cell_tris.resize(G.cell_start[n_cells]);
  std::vector<uint32_t>& fill = G.cell_tris;
  for (size_t t = 0; t < tris; ++t) {
    const tri_cells& c = s_tri_cells[t];
    for (int32_t j = c.j0; j <= c.j1; ++j)
      for (int32_t i = c.i0; i <= c.i1; ++i) {
        // cell_start[k] runs as the cell's write position, put back below.
        uint32_t& at = G.cell_start[(size_t)j * G.nx + i];
        fill[at++]   = (uint32_t)t;
      }
  }
  for (size_t k = n_cells; k > 0; --k) G.cell_start[k] = G.cell_start[k - 1];
  G.cell_start[0] = 0;

  G.geo_data = pol.geo.data(), G.ind_data = pol.index_bytes();
  G.geo_size = pol.geo.size(), G.ind_size = pol.index_count();
  G.built    = true;
}

bool pol_grid_current(const ytest_pol_struct& pol) {
  const ytest_pol_struct::grid_struct& G = pol.grid;
  return G.built && G.geo_data == pol.geo.data() && G.ind_data == pol.index_bytes() &&
         G.geo_size == pol.geo.size() && G.ind_size == pol.index_count();
}

}  // namespace

int find_in_pol(int lat, int lon, ytest_patch_struct* patch, ytest_pol_struct* pol, float x, float z, int slot) {
  if (!patch || !pol) return 0;
  // Whole triangles only: trailing corners short of a triple are ignored.
  // The first triangle that holds the point takes the slot (find_in_tri).
  const ytest_pol_struct::corner_list c    = pol->corner_view();
  const size_t                        tris = pol->corners() / 3;
  if (tris >= POL_GRID_MIN_TRIS) {
    // The grid cell's triangles, ascending: every triangle that can hold
    // the point is among them, so the first that does is the first of all.
    if (!pol_grid_current(*pol)) make_pol_grid(*pol, tris);
    const ytest_pol_struct::grid_struct& G = pol->grid;
    const size_t                         i = (size_t)grid_cell_of(x, G.x0, G.inv_x, G.nx);
    const size_t                         cell = (size_t)grid_cell_of(z, G.z0, G.inv_z, G.nz) * G.nx + i;
    for (uint32_t k = G.cell_start[cell]; k < G.cell_start[cell + 1]; ++k) {
      const size_t t = G.cell_tris[k];
      d3_struct &g0 = c[3 * t], &g1 = c[3 * t + 1], &g2 = c[3 * t + 2];
      if (in_triangle(g0, g1, g2, x, z)) return find_in_tri(lat, lon, patch, pol, &g0, &g1, &g2, x, z, slot);
    }
    return 0;
  }
  for (size_t t = 0; t < tris; ++t) {
    d3_struct &g0 = c[3 * t], &g1 = c[3 * t + 1], &g2 = c[3 * t + 2];
    if (in_triangle(g0, g1, g2, x, z)) return find_in_tri(lat, lon, patch, pol, &g0, &g1, &g2, x, z, slot);
  }
  return 0;
}

int find_in_pat(int lat, int lon, ytest_patch_struct* patch, float x, float z, int slot) {
  if (!patch) return 0;
  for (ytest_pol_struct& pol : patch->ytest_pol)
    if (find_in_pol(lat, lon, patch, &pol, x, z, slot)) return 1;
  return 0;
}

int find_in_deg(int lat, int lon, float x, float z, int slot) {
  if (lat < 0 || lat >= XDEG_LAT_TILES || lon < 0 || lon >= XDEG_LON_TILES) return 0;
  const auto& buckets = xdeg[lon][lat].ytest_buckets;
  if (buckets.mItems.empty()) return 0;  // never set up: holds nothing
  Point2 lo, hi;
  buckets.GetBucketDimensions(0, lo, hi);
  if (!(x >= lo.x && x <= hi.x && z >= lo.y && z <= hi.y)) return 0;
  Point2 pt;
  ytest_patch_bucket_traits::MakePoint(x, z, pt);
  s_touching.clear();
  buckets.FindTouchesPt(pt, s_touching);
  for (ytest_patch_struct* patch : s_touching)
    if (patch && find_in_pat(lat, lon, patch, x, z, slot)) return 1;
  return 0;
}

// Nearest first: the slot's triangle, its polygon, its patch, its tile, then
// every tile of the region. The first success wins.
int find_terrain_poly(float x, float z, int slot) {
  slot                      = checked_slot(slot);
  ytest_patch_struct* patch = ren.i_patch[slot];
  ytest_pol_struct*   pol   = ren.i_pol[slot];
  const int           lat = ren.i_lat[slot], lon = ren.i_lon[slot];

  if (patch && pol && ren.i_geo0[slot] && ren.i_geo1[slot] && ren.i_geo2[slot] &&
      find_in_tri(lat, lon, patch, pol, ren.i_geo0[slot], ren.i_geo1[slot], ren.i_geo2[slot], x, z, slot)) {
    ++ren.num_ins_finds;
    return 1;
  }
  if (patch && pol && find_in_pol(lat, lon, patch, pol, x, z, slot)) {
    ++ren.num_fas_finds;
    return 1;
  }
  if (patch && find_in_pat(lat, lon, patch, x, z, slot)) {
    ++ren.num_fas_finds;
    return 1;
  }
  if (find_in_deg(lat, lon, x, z, slot)) {
    ++ren.num_slo_finds;
    return 1;
  }
  const int planet = region_planet();
  for (int row = 0; row < lat_secs[planet]; ++row)
    for (int col = 0; col < lon_secs[planet]; ++col)
      if (find_in_deg(row, col, x, z, slot)) {
        ++ren.num_slo_finds;
        return 1;
      }
  return 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Water
// ---------------------------------------------------------------------------

// The outer 2500 m of the loaded region count as water whatever lies there.
int terrain_is_wet(float x, float z, int slot) {
  const float margin = 2500.0f;
  if (x < env.reg_x1_mtr + margin || x > env.reg_x2_mtr - margin || z < env.reg_z1_mtr + margin ||
      z > env.reg_z2_mtr - margin)
    return 1;
  slot = checked_slot(slot);
  if (!find_terrain_poly(x, z, slot)) return 1;
  return ren.is_wet[slot];
}

int wheels_are_wet() {
  if (env.over_carr || env.over_frig || env.over_obs_last || env.over_rwy_last) return 0;
  return terrain_is_wet((float)flt[0].dob_x, (float)flt[0].dob_z, TERRAIN_SLOT_USER);
}

// ---------------------------------------------------------------------------
// [SECTION] Runways
// ---------------------------------------------------------------------------

int find_rwy_pol(int* apt, int* rwy, int* geo, int* pol, float x, float z) {
  const int a = msc.loc_apt_wrl;
  if (a < 0 || (size_t)a >= vec_apt.size()) return 0;
  const std::vector<vec_rwy_struct>& rows = vec_apt[(size_t)a].rwy;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].surf_tex == 128) continue;  // water runway
    const int g = rows[r].geo_ind;
    if (g < 0 || (size_t)g >= vec_rwy_geo.size()) continue;
    const std::vector<vec_rwy_pol_struct>& P = vec_rwy_geo[(size_t)g].vec_rwy_pol;
    if (P.empty()) continue;
    const size_t m = P.size() - 1;
    if (!in_runway_quad(P[m], P[0], x, z)) continue;
    for (size_t p = 1; p <= m; ++p)
      if (edge_in(lx(P[p]), lz(P[p]), rx(P[p]), rz(P[p]), x, z)) {
        *apt = a;
        *rwy = (int)r;
        *geo = g;
        *pol = (int)p;
        return 1;
      }
  }
  return 0;
}

namespace {

// Cell of the 1000 x 1000 runway grid along one axis of the airport's box.
int grid_cell(float v, float lo, float hi) {
  const float f = (hi == lo) ? 499.5f : (v - lo) * (999.0f / (hi - lo));
  if (!(f >= 0.0f)) return 0;
  if (f > 999.0f) return 999;
  return (int)f;
}

// Edge of grid cell i (i + 1 for its far edge), held within the box.
float grid_edge(int i, float lo, float hi) {
  float v = lo + (float)i * (hi - lo) / 999.0f;
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

// Step 5 of the height query, for a contact slot: the runway section under
// the point. On a runway it sets terrain_ctr and terrain_nrm to the
// section's plane, the surface of env, and on Mars may catch the arresting
// wire; returns true.
bool runway_plane(float x, float z, int slot) {
  if (apt_lcl_max < 0) return false;
  if (!(x >= msc.loc_apt_min_x && x <= msc.loc_apt_max_x && z >= msc.loc_apt_min_z && z <= msc.loc_apt_max_z))
    return false;

  // Most of the box holds no runway: one byte read answers that.
  const int ix   = grid_cell(x, msc.loc_apt_min_x, msc.loc_apt_max_x);
  const int iz   = grid_cell(z, msc.loc_apt_min_z, msc.loc_apt_max_z);
  uint8_t&  cell = msc.bucket_code[ix][iz];
  if (cell == BUCKET_UNKNOWN) {
    const float x_lo = grid_edge(ix, msc.loc_apt_min_x, msc.loc_apt_max_x);
    const float x_hi = grid_edge(ix + 1, msc.loc_apt_min_x, msc.loc_apt_max_x);
    const float z_lo = grid_edge(iz, msc.loc_apt_min_z, msc.loc_apt_max_z);
    const float z_hi = grid_edge(iz + 1, msc.loc_apt_min_z, msc.loc_apt_max_z);
    int         a, r, g, p;
    const bool  hit = find_rwy_pol(&a, &r, &g, &p, x_lo, z_lo) || find_rwy_pol(&a, &r, &g, &p, x_lo, z_hi) ||
                     find_rwy_pol(&a, &r, &g, &p, x_hi, z_lo) || find_rwy_pol(&a, &r, &g, &p, x_hi, z_hi);
    cell = hit ? BUCKET_RWY : BUCKET_NO_RWY;
    ++ren.num_rwy_finds;
  }
  if (cell != BUCKET_RWY) return false;

  // The slot's last section, if the point is still on it and every index
  // of it still names something.
  const int  a = ren.apt_wrl[slot], r = ren.rwy_wrl[slot], g = ren.rwy_geo[slot], p = ren.rwy_pol[slot];
  const bool cached = p > 0 && g >= 0 && (size_t)g < vec_rwy_geo.size() &&
                      (size_t)p < vec_rwy_geo[(size_t)g].vec_rwy_pol.size() && a >= 0 &&
                      (size_t)a < vec_apt.size() && r >= 0 && (size_t)r < vec_apt[(size_t)a].rwy.size() &&
                      in_runway_quad(vec_rwy_geo[(size_t)g].vec_rwy_pol[(size_t)p],
                                     vec_rwy_geo[(size_t)g].vec_rwy_pol[(size_t)p - 1], x, z);
  if (!cached && !find_rwy_pol(&ren.apt_wrl[slot], &ren.rwy_wrl[slot], &ren.rwy_geo[slot], &ren.rwy_pol[slot], x, z))
    return false;

  const vec_rwy_pol_struct& s  = vec_rwy_geo[(size_t)ren.rwy_geo[slot]].vec_rwy_pol[(size_t)ren.rwy_pol[slot] - 1];
  const vec_rwy_struct&     rw = vec_apt[(size_t)ren.apt_wrl[slot]].rwy[(size_t)ren.rwy_wrl[slot]];
  for (int k = 0; k < 3; ++k) {
    env.terrain_ctr[k] = s.xyz[1][k];
    env.terrain_nrm[k] = s.nrm[k];
  }
  env.over_rwy_this = 1;
  env.roughness     = rw.roughness;
  env.surf_tex      = rw.surf_tex;

  // Mars runways carry an arresting wire for a hooked aircraft rolling
  // forward on them.
  if (env.planet == 1 && stg.arrest_gear && flt[0].onground_any && !stg.wired && std::fabs(flt[0].beta) < 90.0f &&
      flt[0].V_msc > 10.0f && rw.num_str[0] != 'x') {
    stg.wired      = 1;
    stg.trap_accel = 9.8f;
  }
  return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Height query
// ---------------------------------------------------------------------------

void set_flat(float x, float y, float z) {
  env.terrain_ctr[0] = x;
  env.terrain_ctr[1] = y;
  env.terrain_ctr[2] = z;
  env.terrain_nrm[0] = 0.0f;
  env.terrain_nrm[1] = 1.0f;
  env.terrain_nrm[2] = 0.0f;
}

// Step 4: the deck of the carrier (ship 0) or the frigate (ship 1), moving
// at its cruise speed along its heading and turning with its rates.
void deck_plane(float x, float z) {
  const int   i   = env.over_carr ? 0 : 1;
  const float V   = i == 0 ? 15.0f : 10.0f;  // m/s
  const float H   = i == 0 ? 21.0f : 7.0f;   // m, deck above the ship's reference point
  const float k   = con.degtorad;
  const float the = env.boat_the[i] * k, psi = env.boat_psi[i] * k, phi = env.boat_phi[i] * k;
  const float sth = std::sin(the), cth = std::cos(the);
  const float sps = std::sin(psi), cps = std::cos(psi);
  const float sph = std::sin(phi), cph = std::cos(phi);

  float* nrm = env.terrain_nrm;
  float* ctr = env.terrain_ctr;
  nrm[0]     = sph * cps - sth * sps;
  nrm[1]     = cph * cth;
  nrm[2]     = sth * cps + sph * sps;
  ctr[0]     = env.boat_x[i] + H * nrm[0];
  ctr[1]     = env.boat_y[i] + H * nrm[1];
  ctr[2]     = env.boat_z[i] + H * nrm[2];

  // The point's distance and bearing from the deck centre; the yaw rate
  // moves it across, pitch and roll rates lift it.
  const float dx    = x - ctr[0];
  const float dz    = z - ctr[2];
  const float d     = std::sqrt(dx * dx + dz * dz);
  const float alpha = std::atan2(dx, -dz);
  const float beta  = alpha - psi;
  const float q = env.boat_vthe[i], r = env.boat_vpsi[i], p = env.boat_vphi[i];
  env.terrain_vel[0] = V * sps + r * k * d * std::cos(alpha) + H * k * (p * cps - q * sps);
  env.terrain_vel[2] = -V * cps + r * k * d * std::sin(alpha) + H * k * (p * sps + q * cps);
  env.terrain_vel[1] = k * d * (q * std::cos(beta) - p * std::sin(beta));
}

// Step 7: the planet's sea-level surface under the point.
void sea_plane(float x, float z) {
  double lat, lon, ele;
  xdob_latlonel_with_xyz(&lat, &lon, &ele, x, 0.0, z);
  float sx, sy, sz;
  xyz_with_latlonel(&sx, &sy, &sz, lat, lon, 0.0);
  set_flat(x, sy, z);
}

inline float signed_square(float v) { return v * std::fabs(v); }

// Step 8: the small bumps a contact point feels rolling over the surface.
float surface_bumps(float x, float z, int slot) {
  float bump = env.roughness * (0.025f * (signed_square(std::cos(0.2f * z)) + signed_square(std::sin(0.2f * x))) +
                                0.01f * (signed_square(std::sin(x)) + signed_square(std::cos(z))) +
                                0.005f * (signed_square(std::sin(5.0f * x)) + signed_square(std::cos(5.0f * z))));
  switch (env.surf_tex) {
    case 0: {
      // Terrain: the bumps of the slot's last patch. Before any patch was
      // found the point is over the sea, so it takes the water bumps.
      const ytest_patch_struct* patch = ren.i_patch[slot];
      const uint32_t            code  = patch ? patch->patch_surface : SURFACE_WATER;
      float                     a = 1.0f, b = 4.0f, c = 0.025f, d = 0.025f;
      if (code != SURFACE_WATER) {
        a = (float)(code >> 24);
        c = (float)((code >> 16) & 0xFFu) / 256.0f;
        b = (float)((code >> 8) & 0xFFu);
        d = (float)(code & 0xFFu) / 256.0f;
      }
      bump += c * (std::sin(a * x) + std::cos(a * z)) + d * (std::sin(b * x) + std::cos(b * z));
      break;
    }
    case 115:
    case 121: bump += 0.01f * (std::cos(z) + std::sin(x) + std::sin(4.0f * x) + std::cos(4.0f * z)); break;
    case 116:
    case 122:
      bump += 0.02f * (std::cos(2.0f * z) + std::sin(2.0f * x) + std::sin(4.0f * x) + std::cos(4.0f * z));
      break;
    case 117: bump += 0.02f * (std::cos(4.0f * z) + std::sin(4.0f * x)); break;
    case 118: bump += 0.005f * (std::cos(4.0f * z) + std::sin(4.0f * x)); break;
    default: break;
  }
  return bump;
}

// The most surface_bumps can add or take away under the same surface, its
// patch and the roughness: each sine or cosine term at its full 1, with a
// millimetre over for rounding. Infinite (never "clear") for a roughness
// that is not a number.
float surface_bump_reach(int slot) {
  if (!std::isfinite(env.roughness)) return INFINITY;
  float reach = std::fabs(env.roughness) * 2.0f * (0.025f + 0.01f + 0.005f);
  switch (env.surf_tex) {
    case 0: {
      const ytest_patch_struct* patch = ren.i_patch[slot];
      const uint32_t            code  = patch ? patch->patch_surface : SURFACE_WATER;
      float                     c = 0.025f, d = 0.025f;
      if (code != SURFACE_WATER) {
        c = (float)((code >> 16) & 0xFFu) / 256.0f;
        d = (float)(code & 0xFFu) / 256.0f;
      }
      reach += 2.0f * (c + d);
      break;
    }
    case 115:
    case 121: reach += 0.04f; break;
    case 116:
    case 122: reach += 0.08f; break;
    case 117: reach += 0.04f; break;
    case 118: reach += 0.01f; break;
    default: break;
  }
  return reach + 0.001f;
}

// The query; clear_y as return_terrain_under takes it (-INFINITY: bumps
// always added).
float terrain_y(float x, float z, int slot, float clear_y) {
  slot               = checked_slot(slot);
  const bool contact = is_contact_slot(slot);
  env.terrain_vel[0] = env.terrain_vel[1] = env.terrain_vel[2] = 0.0f;

  // Sources that answer with a plane of their own and no bumps: terrain
  // from outside, the obstacle under the aircraft, a ship's deck.
  bool done     = false;
  bool on_paved = false;
  if (contact) {
    if (net.getting_terrain) {
      done = true;  // terrain_ctr and terrain_nrm as the data input left them
    } else if (env.over_obs_last) {
      set_flat(x, env.obj_y_top, z);
      done = true;
    } else if (env.over_carr || env.over_frig) {
      deck_plane(x, z);
      done = true;
    } else {
      on_paved = runway_plane(x, z, slot);
    }
  }

  float bump = 0.0f;
  if (!done) {
    if (!on_paved) {
      if (find_terrain_poly(x, z, slot)) {
        const d3_struct& g0 = *ren.i_geo0[slot];
        const d3_struct& g1 = *ren.i_geo1[slot];
        const d3_struct& g2 = *ren.i_geo2[slot];
        const float      d1x = g1.xyz[0] - g0.xyz[0], d1y = g1.xyz[1] - g0.xyz[1], d1z = g1.xyz[2] - g0.xyz[2];
        const float      d2x = g2.xyz[0] - g0.xyz[0], d2y = g2.xyz[1] - g0.xyz[1], d2z = g2.xyz[2] - g0.xyz[2];
        const float      c   = d2x * d1z - d1x * d2z;  // twice the triangle's area in the plane
        // Under 0.5 m^2 the slope is not worth its division: the first
        // corner's height, with the plane of the last answer left alone.
        if (std::fabs(c) < 1.0f) return g0.xyz[1];
        for (int k = 0; k < 3; ++k) env.terrain_ctr[k] = g0.xyz[k];
        // The slope that makes the plane formula pass through all three
        // corners.
        const float nx     = (d2z * d1y - d1z * d2y) / c;
        const float nz     = (d1x * d2y - d2x * d1y) / c;
        const float t      = 1.0f - nx * nx - nz * nz;
        env.terrain_nrm[0] = nx;
        env.terrain_nrm[1] = t >= 0.0f ? std::sqrt(t) : -std::sqrt(-t);
        env.terrain_nrm[2] = nz;
      } else {
        sea_plane(x, z);
      }
    }
    // A point further above the plane than any bump reaches cannot touch
    // it: the bumps, a dozen sines and cosines, are left out for it.
    if (contact) {
      const float* c     = env.terrain_ctr;
      const float* n     = env.terrain_nrm;
      const float  plane = c[1] - n[0] * (x - c[0]) - n[2] * (z - c[2]);
      if (!(plane + surface_bump_reach(slot) < clear_y)) bump = surface_bumps(x, z, slot);
    }
  }

  if (slot == TERRAIN_SLOT_USER)
    for (int k = 0; k < 3; ++k) env.terrain_nrm_CG[k] = env.terrain_nrm[k];
  const float* ctr = env.terrain_ctr;
  const float* nrm = env.terrain_nrm;
  return ctr[1] - nrm[0] * (x - ctr[0]) - nrm[2] * (z - ctr[2]) + bump;
}

}  // namespace

float return_terrain_y(float x, float z, int slot) { return terrain_y(x, z, slot, -INFINITY); }

float return_terrain_under(float x, float z, int slot, float clear_y) { return terrain_y(x, z, slot, clear_y); }
