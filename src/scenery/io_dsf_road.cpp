// io_dsf_road.cpp -- the DSF tile loader's road segment callbacks: the
// segments taken at the road density setting are counted in pass 2 and
// stored in pass 3, straight into the slots the count sized.
// Runs: main thread only, inside read_DSF_file (passes 2 and 3).
// Reads: stg.draw_vecs_03, stg.flat_airports, env (the local frame), the
// airport areas. Writes: the load state's road fields and the tile's
// road_data.

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_stg.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "scenery/road_extrude.h"

bool DSF_road_taken(int level, int32_t subtype) {
  if (level >= 3) return true;
  if (level == 2) return subtype >= 0 && subtype <= 41;
  if (level == 1) return (subtype >= 0 && subtype <= 25) || (subtype >= 54 && subtype <= 57) || subtype == 62;
  return false;
}

namespace {

// The local point of a DSF point (longitude, latitude, elevation), with
// the height of the airport whose area holds it when airports are flat.
void road_point(const double* coords, bool airport_height, float out[3]) {
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, coords[1], coords[0], coords[2]);
  out[0] = (float)x;
  out[1] = (float)y;
  out[2] = (float)z;
  if (!airport_height || !stg.flat_airports) return;
  d3_struct   p{{out[0], out[1], out[2]}};
  const float r = handle_airport(&p, 1);
  // An airport at 0 m or below counts as none.
  if (!(r > 0.0f)) return;
  double lat, lon, ele;
  xdob_latlonel_with_xyz(&lat, &lon, &ele, out[0], r, out[2]);
  float fx, fy, fz;
  xyz_with_latlonel(&fx, &fy, &fz, lat, lon, r);
  out[1] = fy;  // x and z keep their values
}

// The road grid's cell along one axis: the integer part of the point's
// fraction of the tile plus a half, held inside the grid (one cell here).
// A NaN or far value never reaches the integer conversion.
int road_cell(double v, double lo, double hi, int cells) {
  const float u = (float)((v - lo) / (hi - lo)) + 0.5f;
  if (!(u >= 1.0f)) return 0;
  if (u >= (float)cells) return cells - 1;
  return (int)u;
}

}  // namespace

void DSF_BeginSegment(unsigned int, unsigned int subtype, unsigned int node, const double* coords, bool, void* ref) {
  DSF_LoadState* s = (DSF_LoadState*)ref;
  s->take_it       = DSF_road_taken(stg.draw_vecs_03, (int32_t)subtype) ? 1 : 0;
  if (s->pass != 2 && s->pass != 3) return;
  s->seg_open = true;
  if (s->pass == 2) {
    if (!s->take_it) return;
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, coords[1], coords[0], coords[2]);
    const int col = road_cell(x, s->minxyz[0], s->maxxyz[0], 1);
    const int row = road_cell(z, s->minxyz[2], s->maxxyz[2], 1);
    ++s->chain_counts[col][row];
    if ((int32_t)node > s->max_node_id) s->max_node_id = (int32_t)node;
    return;
  }
  s->cur_start_node_id = node;
  s->cur_road_type     = subtype;
  s->cur_shape_pts.clear();
  if (s->take_it) road_point(coords, true, s->cur_start_node_loc);
}

void DSF_AddSegmentShapePoint(const double* coords, bool, void* ref) {
  DSF_LoadState* s = (DSF_LoadState*)ref;
  if (s->pass != 3 || !s->seg_open || !s->take_it) return;
  float p[3];
  road_point(coords, true, p);
  s->cur_shape_pts.insert(s->cur_shape_pts.end(), p, p + 3);
}

void DSF_EndSegment(unsigned int node, const double* coords, bool, void* ref) {
  DSF_LoadState* s = (DSF_LoadState*)ref;
  if ((s->pass != 2 && s->pass != 3) || !s->seg_open) return;
  s->seg_open = false;
  if (s->pass == 2) {
    if (s->take_it && (int32_t)node > s->max_node_id) s->max_node_id = (int32_t)node;
    return;
  }
  if (!s->take_it) {
    s->cur_shape_pts.clear();
    return;
  }
  float end[3];
  road_point(coords, true, end);
  const int col  = road_cell(s->cur_start_node_loc[0], s->minxyz[0], s->maxxyz[0], 1);
  const int row  = road_cell(s->cur_start_node_loc[2], s->minxyz[2], s->maxxyz[2], 1);
  const int slot = s->chain_counts[col][row];
  // A slot past the count (more ends than pass 2 saw) is refused there.
  if (slot < 0x7fffffff) ++s->chain_counts[col][row];
  RoadChain_t* c = s->degree->road_data.AddSimpleSegmentDirect(col, row, slot, (int32_t)s->cur_road_type,
                                                               s->cur_start_node_id, node, s->cur_start_node_loc, end);
  if (c && !s->cur_shape_pts.empty()) s->degree->road_data.AddShapePointVectorAndClear(c, s->cur_shape_pts);
  s->cur_shape_pts.clear();
}
