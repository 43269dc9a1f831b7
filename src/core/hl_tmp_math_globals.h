// temporary: replaced by the record headers at merge
// hl_tmp_math_globals.h -- the fields of the shared records that the local
// frame and the small helpers read, under their own names and types, until
// the full record headers arrive.
#pragma once

#include <cstdint>

#include "core/hl_types_env.h"

// Renderer state.
struct ren_struct {
  float   current_alpha;    // factor on every alpha: 1, or 0.4 while the panel is drawn see-through
  int32_t night_vision_on;  // non-zero while night vision is on
  // Texture capabilities and the vertex-list statistics (texture manager and
  // vertex lists).
  float   max_iso;                // largest anisotropic filtering level the card offers; 0 when refused
  int32_t num_tex_units;          // number of texture units offered
  int32_t num_xdl_draw;           // vertex lists drawn this frame
  int32_t num_tri_draw;           // triangle indices drawn this frame
  int32_t num_quad_draw;          // quad indices drawn this frame
  int32_t num_line_draw;          // line indices drawn this frame
  int32_t num_xdl_group_bind;     // vertex-list group binds this frame
  int32_t num_total_xdl_group;    // vertex-list groups allocated
  int32_t num_total_xdl;          // vertex lists allocated
  int32_t num_total_xdl_tri;      // triangles held in vertex lists
  int32_t num_total_xdl_quad;     // quads held in vertex lists
  int32_t num_total_xdl_line;     // lines held in vertex lists
  int32_t num_total_xdl_geo_mem;  // bytes of vertex data held
  int32_t num_total_xdl_ind_mem;  // bytes of index data held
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
