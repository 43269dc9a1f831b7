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

// The aircraft's landing light as a source lighting the ground: on, and off
// again (with map_mode or is_hits only the water colour goes back). The
// least forms do nothing.
void turn_lite_on();
void turn_lite_off(int map_mode, int is_hits);
// Generated texture coordinates on one texture unit: kind 1 pavement
// (world-planar, one repeat per 25 m), 2 landing-light spot, 3 cloud
// shadows, 4 snow, -1 off; 'proj' may be null for all of these. The least
// form generates none.
void set_proj_tex(int kind, int unit, ogl_proj_struct* proj);
