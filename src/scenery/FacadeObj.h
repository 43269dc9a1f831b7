// FacadeObj.h -- the in-memory record of one facade definition: a building
// raised along a polygon footprint, with its levels of detail and kinds of
// wall. The facade reader fills it; the tile loader keeps one per variant of
// each polygon definition; the facade builder reads it.
// Runs: main thread only. Plain values, copied member by member.
#pragma once

#include <string>
#include <utility>
#include <vector>

// One kind of wall.
struct FacadeWall_t {
  double                               min_width  = 0;  // m: a side of at least this length can take the wall ...
  double                               max_width  = 0;  // m: ... and of less than this
  double                               x_scale    = 0;  // m of wall per unit of s
  double                               y_scale    = 0;  // m of wall per unit of t
  double                               roof_slope = 0;  // degrees; 0 a flat roof
  std::vector<std::pair<float, float>> s_panels;        // left and right s of each panel: left, center, right panels
  int32_t                              left   = 0;      // number of left-end panels (first of s_panels)
  int32_t                              center = 0;      // number of centre panels (repeated to fill the side)
  int32_t                              right  = 0;      // number of right-end panels (last)
  std::vector<std::pair<float, float>> t_floors;        // lower and upper t of each floor: bottom, middle, top floors
  int32_t                              bottom = 0;      // number of bottom floors
  int32_t                              middle = 0;      // number of middle floors (repeated to reach the height)
  int32_t                              top    = 0;      // number of top floors
};

// One level of detail.
struct FacadeLOD_t {
  float                     lod_near = 0;  // m, near end of its viewing range
  float                     lod_far  = 0;  // m, far end
  std::vector<FacadeWall_t> walls;         // in file order
  std::vector<double>       roof_s;        // roof texture s per corner (modulo the count)
  std::vector<double>       roof_t;        // roof texture t per corner
};

// One facade definition.
struct FacadeObj_t {
  std::string              texture;      // as written, relative to the definition's folder
  std::string              texture_lit;  // night texture, empty for none
  bool                     is_ring;      // closed footprint: every side walled, may get a roof
  bool                     two_sided;    // the layer is drawn two-sided
  std::vector<FacadeLOD_t> lods;         // in file order

  FacadeObj_t() : is_ring(false), two_sided(false) {}
};
