// io_scn.h -- the life of one scenery tile in the grid xdeg.
// Runs: main thread only.
#pragma once

struct xdeg_struct;

// Frees everything the tile holds: its road definition and graph, bucket
// spheres, every layer with the patches and objects of its indexes, its
// ground-height patches, instances and cars; the tile keeps its place and
// can be filled again. Then zeroes every terrain-query cache entry of ren
// (all 189 slots), whose pointers may lead into the freed patches.
void clear_degree(xdeg_struct* tile);
