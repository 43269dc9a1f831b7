// fin_scn_seams.cpp -- airport areas (where terrain is flattened to an
// airport's elevation) and tile seams (edge vertices shared between
// neighbouring tiles) for the tiles of one scenery region.
// Runs: main thread only, during a region load: built by the region start,
// asked by the tile readers for every terrain vertex and road point,
// emptied by the region finish. Reads vec_apt, apt_lcl_to_wrl, apt_lcl_max;
// writes its own storage and, once per oversized airport, xer.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"

namespace {

// The airport areas, indexed by region-local airport; created on first use,
// gone when the program ends.
struct apt_areas {
  std::vector<float>   lo_x, hi_x, lo_z, hi_z;  // m, local frame, widened 1000 m
  std::vector<float>   elev;                    // m above sea level
  std::vector<int32_t> on_parcel;               // APT_PARCEL_CELLS owners, -1 none
};
apt_areas& areas() {
  static apt_areas a;
  return a;
}

// Column (or row) of a local coordinate before the offset, toward zero;
// false when the coordinate is not finite. Held to +-1e9 in floating point
// before the cast: such a point is far outside the grid anyway.
// (The cast truncates toward zero: no call to trunc for each vertex.)
bool parcel_part(float v, int64_t* out) {
  const double t = (double)v * 0.002;
  if (!std::isfinite(t)) return false;
  *out = t >= 1.0e9 ? (int64_t)1000000000 : t <= -1.0e9 ? (int64_t)-1000000000 : (int64_t)t;
  return true;
}

int64_t linear_cell(int64_t col, int64_t row) { return col + (int64_t)APT_PARCEL_COLS * row; }

// Bytes of an identifier for the log, up to its NUL.
std::string apt_name_of(const vec_apt_struct& a) {
  return std::string(a.apt_id, strnlen(a.apt_id, sizeof a.apt_id));
}

void build_areas() {
  apt_areas& A = areas();
  A.lo_x.clear(), A.hi_x.clear(), A.lo_z.clear(), A.hi_z.clear(), A.elev.clear();
  A.on_parcel.assign(APT_PARCEL_CELLS, -1);
  const int last = std::min(apt_lcl_max, APT_LCL_SLOTS - 1);
  for (int i = 0; i <= last; ++i) {
    A.lo_x.push_back(9.9e9f), A.lo_z.push_back(9.9e9f);
    A.hi_x.push_back(-9.9e9f), A.hi_z.push_back(-9.9e9f);
    const int w = apt_lcl_to_wrl[i];
    // An index outside the airports keeps the empty box: no cell, no answer.
    if (w < 0 || (size_t)w >= vec_apt.size()) {
      A.elev.push_back(-1.0f);
      continue;
    }
    const vec_apt_struct& apt = vec_apt[(size_t)w];
    A.elev.push_back(apt.ele_mtrs);
    for (size_t j = 0; j < apt.rwy.size(); ++j) {
      float k[4][3];
      build_rwy_layout(w, (int)j, k);
      for (const auto& c : k) {
        A.lo_x[i] = std::min(A.lo_x[i], c[0]), A.hi_x[i] = std::max(A.hi_x[i], c[0]);
        A.lo_z[i] = std::min(A.lo_z[i], c[2]), A.hi_z[i] = std::max(A.hi_z[i], c[2]);
      }
    }
    A.lo_x[i] -= 1000.0f, A.lo_z[i] -= 1000.0f;
    A.hi_x[i] += 1000.0f, A.hi_z[i] += 1000.0f;
    if (apt.apt_type == 16 || apt.apt_type == 17 || apt.apt_type == 20) continue;

    // The walk over the box's cells must end: a box that is not finite, or
    // wider than the whole grid (absurd runway lengths), takes no cell.
    int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    const bool finite = parcel_part(A.lo_x[i], &c0) && parcel_part(A.hi_x[i], &c1) &&
                        parcel_part(A.lo_z[i], &r0) && parcel_part(A.hi_z[i], &r1);
    if (!finite || c1 - c0 >= APT_PARCEL_COLS || r1 - r0 >= APT_PARCEL_ROWS) {
      xer << "handle_airport: " << apt_name_of(apt) << " has an area too large or not a number; it is not flattened\n";
      continue;
    }
    for (int64_t col = c0 + 360; col <= c1 + 360; ++col)
      for (int64_t row = r0 + 240; row <= r1 + 240; ++row) {
        const int64_t cell = linear_cell(col, row);
        if (cell < 0 || cell >= APT_PARCEL_CELLS) continue;
        int32_t& owner = A.on_parcel[(size_t)cell];
        if (owner == -1 || A.elev[(size_t)owner] < A.elev[(size_t)i]) owner = i;
      }
  }
}

float query_area(float x, float z) {
  const apt_areas& A    = areas();
  const int        cell = handle_airport_cell(x, z);
  if (cell < 0 || A.on_parcel.empty()) return -1.0f;
  const int32_t o = A.on_parcel[(size_t)cell];
  if (o < 0) return -1.0f;
  const size_t k = (size_t)o;
  if (A.lo_x[k] <= x && x <= A.hi_x[k] && A.lo_z[k] <= z && z <= A.hi_z[k]) return A.elev[k];
  return -1.0f;
}

constexpr int kEdgeCols = 12, kEdgeRows = 8;
using edge_table        = edge_struct[kEdgeCols][kEdgeRows];
edge_table& edges() {
  static edge_table t;
  return t;
}

// Moves geo and nrm onto the nearest entry of L under 100 km (first of
// equals); nothing when none is.
void match_nearest(const std::vector<d3_struct>& L, const std::vector<d3_struct>& N, d3_struct* geo, d3_struct* nrm) {
  float  best   = 100000.0f;
  size_t best_k = L.size();
  for (size_t k = 0; k < L.size(); ++k) {
    const float dx = geo->xyz[0] - L[k].xyz[0], dz = geo->xyz[2] - L[k].xyz[2];
    const float d  = std::sqrt(dx * dx + dz * dz);
    if (d < best) best = d, best_k = k;
  }
  if (best_k >= L.size() || best_k >= N.size()) return;
  *geo = L[best_k];
  *nrm = N[best_k];
}

}  // namespace

int handle_airport_cell(float x, float z) {
  int64_t col = 0, row = 0;
  if (!parcel_part(x, &col) || !parcel_part(z, &row)) return -1;
  const int64_t cell = linear_cell(col + 360, row + 240);
  return cell >= 0 && cell < APT_PARCEL_CELLS ? (int)cell : -1;
}

float handle_airport(d3_struct* point, int mode) {
  apt_areas& A = areas();
  switch (mode) {
    case 0: build_areas(); break;
    case 1:
      if (point) return query_area(point->xyz[0], point->xyz[2]);
      break;
    case 2:
      A.lo_x.clear(), A.hi_x.clear(), A.lo_z.clear(), A.hi_z.clear(), A.elev.clear();
      A.on_parcel.clear();
      break;
    default: break;
  }
  return -1.0f;
}

void handle_edge(int lon_os, int lat_os, d3_struct* geo, d3_struct* nrm, int mode) {
  edge_table& t = edges();
  if (mode == 0) {
    for (auto& col : t)
      for (edge_struct& e : col) {
        e.rgt_edge_geo.clear(), e.top_edge_geo.clear();
        e.rgt_edge_nrm.clear(), e.top_edge_nrm.clear();
      }
    return;
  }
  if (mode < 1 || mode > 4 || !geo || !nrm) return;
  if (lon_os < 0 || lon_os >= kEdgeCols || lat_os < 0 || lat_os >= kEdgeRows) return;
  edge_struct& e = t[lon_os][lat_os];
  switch (mode) {
    case 1:
      e.rgt_edge_geo.push_back(*geo);
      e.rgt_edge_nrm.push_back(*nrm);
      break;
    case 2:
      e.top_edge_geo.push_back(*geo);
      e.top_edge_nrm.push_back(*nrm);
      break;
    case 3:
      if (lon_os > 0) match_nearest(t[lon_os - 1][lat_os].rgt_edge_geo, t[lon_os - 1][lat_os].rgt_edge_nrm, geo, nrm);
      break;
    case 4:
      if (lat_os > 0) match_nearest(t[lon_os][lat_os - 1].top_edge_geo, t[lon_os][lat_os - 1].top_edge_nrm, geo, nrm);
      break;
  }
}

const edge_struct& handle_edge_record(int lon_os, int lat_os) {
  static const edge_struct empty;
  if (lon_os < 0 || lon_os >= kEdgeCols || lat_os < 0 || lat_os >= kEdgeRows) return empty;
  return edges()[lon_os][lat_os];
}
