// 1_terrain.h -- the terrain pass's records shared with the scenery loader.
// Runs: main thread only.
#pragma once

// The ground size that one repeat of a projected terrain texture covers.
struct ogl_proj_struct {
  float x_tex_size_m;  // m along local x
  float y_tex_size_m;  // m along local z
};

// The terrain pass of one projection: the scenery's terrain, objects,
// airports and aircraft. 'is_map' draws for the map, 'is_hits' only the
// terrain and airports. The least form draws nothing.
void OGL_terrain_grid(int is_map, int is_hits);
