// temporary: replaced by the record headers at merge
// hl_tmp_math_globals.h -- the fields of the shared records that the local
// frame and the small helpers read, under their own names and types, until
// the full record headers arrive.
#pragma once

#include <cstdint>

#include "core/hl_types_env.h"

struct ytest_patch_struct;  // ground-height test patch of a scenery tile
struct ytest_pol_struct;    // polygon of such a patch
struct d3_struct;           // a corner of such a polygon

// Caller slots of the terrain height query: 0 the user's aircraft, 82 to
// 188 its contact points, the rest other callers.
constexpr int REN_TERRAIN_SLOTS = 189;

// Renderer state.
struct ren_struct {
  float   current_alpha;    // factor on every alpha: 1, or 0.4 while the panel is drawn see-through
  int32_t night_vision_on;  // non-zero while night vision is on
  int32_t num_rwy_finds;    // runway-grid cells the terrain queries evaluated this frame
  int32_t num_ins_finds;    // terrain answers from the slot's cached triangle this frame
  int32_t num_fas_finds;    // ... from another triangle of the slot's cached polygon or patch
  int32_t num_slo_finds;    // ... found through a tile's bucket index
  int32_t num_vis_buckets;  // visible buckets this frame
  // Terrain query cache, is_set to rwy_pol, by caller slot: the tile, patch,
  // polygon and corners of the slot's last triangle and its last runway
  // answer. Clearing any scenery tile zeroes all of it.
  uint8_t             is_set[REN_TERRAIN_SLOTS];   // 1 once the slot has found a triangle
  uint8_t             is_wet[REN_TERRAIN_SLOTS];   // that triangle's surface is water
  int32_t             i_lat[REN_TERRAIN_SLOTS];    // tile row of the last triangle
  int32_t             i_lon[REN_TERRAIN_SLOTS];    // tile column
  ytest_patch_struct* i_patch[REN_TERRAIN_SLOTS];  // its patch
  ytest_pol_struct*   i_pol[REN_TERRAIN_SLOTS];    // its polygon
  d3_struct*          i_geo0[REN_TERRAIN_SLOTS];   // its corners
  d3_struct*          i_geo1[REN_TERRAIN_SLOTS];
  d3_struct*          i_geo2[REN_TERRAIN_SLOTS];
  int32_t             apt_wrl[REN_TERRAIN_SLOTS];  // airport of the last runway answer (vec_apt)
  int32_t             rwy_wrl[REN_TERRAIN_SLOTS];  // runway of that answer (the airport's rwy)
  int32_t             rwy_geo[REN_TERRAIN_SLOTS];  // its geometry entry (vec_rwy_geo)
  int32_t             rwy_pol[REN_TERRAIN_SLOTS];  // its cross-section index
};

extern ren_struct ren;

// Half the region's height and width in degrees, by planet.
extern float lat_secs_os[2];
extern float lon_secs_os[2];

// The indexed interface palette: red, green, blue from 0 to 1.
extern float col_rgb[92][3];
// Tint of palette entries 0 to 39; 1.0 means none.
extern float r_manual_lighting;
extern float g_manual_lighting;
extern float b_manual_lighting;
