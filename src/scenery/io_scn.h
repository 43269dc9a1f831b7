// io_scn.h -- the life of one scenery tile in the grid xdeg: cleared, filled
// by the first source that has it (a package's DSF or ENV tile, then the
// same in "Resources:", else flat default water), finished.
// Runs: main thread only, during a region load.
#pragma once

#include <vector>

#include "scenery/fin_scn.h"  // TerrainImage

struct xdeg_struct;

// One tile's load into xdeg[lon_os][lat_os]: shows "Will read scenery file
// lat=.., lon=..." with lat and lon as passed, clamps lat to -90..90 and
// brings lon into -179..180. Mode 0 loads (no file is read at or above
// 100,000 ft above the ground: the tile is then the default one); mode 1
// only informs that saving is not supported; other modes do nothing more.
// Indices outside the grid change nothing.
void IO_scene(int mode, int lat, int lat_os, int lon, int lon_os);

// The terrain images that IO_scene(0, ...) of each tile (lat, lon), in this
// order, will load, in the order of their loads, with their filters: for
// each tile the package it will be read from (the first holding its file)
// and that file's terrain definitions (DSF_list_terrain_images), found
// without any message, load or random draw. Empty when no file will be
// read (the height rule of IO_scene). Images loaded already are listed too.
struct IO_scene_tile {
  int lat, lon;
};
std::vector<TerrainImage> IO_scene_terrain_images(const IO_scene_tile* tiles, int count);

// Frees everything the tile holds: its road definition and graph, bucket
// spheres, every layer with the patches and objects of its indexes, its
// ground-height patches, instances and cars; the tile keeps its place and
// can be filled again. Then zeroes every terrain-query cache entry of ren
// (all 189 slots), whose pointers may lead into the freed patches.
void clear_degree(xdeg_struct* tile);

// Finishes a filled tile: finalises each layer's vertex group, computes the
// layers' bucket summaries deepest level first, builds the sphere hierarchy
// of levels 5 to 0 (every one of their 1365 cells gets an entry) and sizes
// the visibility state for 7 levels.
void finish_degree(xdeg_struct* tile);

// The flat default tile: sea-level water over the degree (lat, lon), in
// xdeg[lon_os][lat_os], just cleared. One water layer, 80 patches of 32
// triangles on a 33 x 41 grid, normals from the region's centre, edge
// vertices recorded and matched in the seam table. Always 1.
int make_DEF_file(int lat, int lat_os, int lon, int lon_os);
