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
