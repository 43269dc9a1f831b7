// 1_terrain.h -- the terrain pass's records shared with the scenery loader.
// Runs: main thread only.
#pragma once

// The ground size that one repeat of a projected terrain texture covers.
struct ogl_proj_struct {
  float x_tex_size_m;  // m along local x
  float y_tex_size_m;  // m along local z
};
