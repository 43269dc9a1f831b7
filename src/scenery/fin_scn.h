// fin_scn.h -- finishing a loaded scenery region: the runway geometry
// records that the runway builder fills and the terrain queries read; patch
// display lists, the layers' bucket summaries and the mesh receiver that
// files generated geometry into patches.
// Runs: main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/hl_types_xdeg.h"

// One cross-section of a runway's pavement strip.
struct vec_rwy_pol_struct {
  uint16_t tex;        // texture slot of the paint from here to the next cross-section
  float    xyz[2][3];  // m, local frame: [0] the left end, [1] the right end
  // Slope of the surface from here to the next cross-section:
  // y = right.y - nrm[0] (x - right.x) - nrm[2] (z - right.z).
  float nrm[3];
};

// The drawable geometry of one runway row of an airport.
struct vec_rwy_geo_struct {
  std::vector<vec_rwy_pol_struct> vec_rwy_pol;  // from the first end to the other
};

// ---------------------------------------------------------------------------
// Patch display lists and the bucket summaries of a tile's layers
// ---------------------------------------------------------------------------
// Texture units (bit n = unit n) reading a list's first / second coordinate
// pair, by texture-mapping index: +2 projected, +8 composite, +4 border,
// +1 night; 16 when the patch's first primitive has no normals.
extern const int kTexMapping0[17];
extern const int kTexMapping1[17];

// Sets the patch's centre and radius from its build record's box, turns the
// record into a display list in the layer's group (or takes the record's
// ready-made list) and frees the record. Fatal when the first primitive of a
// patch of a non-composite layer carries per-vertex alpha.
void UTIL_build_DL(xlay_struct* our_layer, scene_patch_struct* patch);
// The far-distance summary of the layer's patches (objects) under bucket id,
// and the bucket's sphere in the tile's sphere_hash.
void UTIL_compute_patch_bucketsize(uint32_t id, xlay_struct* our_layer, xdeg_struct* our_degree);
void UTIL_compute_instance_bucketsize(uint32_t id, xlay_struct* our_layer, xdeg_struct* our_degree);

// ---------------------------------------------------------------------------
// Mesh extrusion: generators hand each primitive to a receiver
// ---------------------------------------------------------------------------

// kind: 0 triangles, 1 strip, 2 fan, 3 quads, 4 quad strip, 5 line strip,
// 6 begin and 7 end of a group; count vertices; xyz count x 3 floats (local
// metres); sts count x 2 floats or null; near/far viewing distances in
// metres (far -1 none); ref handed back unchanged.
using ExtrudeFunc_f = void (*)(int kind, int count, float* xyz, float* sts, float near_lod, float far_lod,
                               void* ref);

// The extrusion grid of one layer: patches by cell (zi * x_divs + xi) and
// by distance pair.
struct extrude_helper {
  float                                         x_min = 0, x_max = 0, z_min = 0, z_max = 0;
  int                                           x_divs = 0, z_divs = 0;
  std::vector<std::vector<scene_patch_struct*>> patches;
  scene_patch_struct*                           current_patch    = nullptr;
  float                                         current_lod_near = -1, current_lod_far = -1;
  std::vector<scene_patch_struct*>*             current_bucket = nullptr;
};
// Note the order of the extents: both minima, then both maxima.
void SetupExtrusionHelper(int x_divs, int z_divs, float x_min, float z_min, float x_max, float z_max,
                          extrude_helper* helper);
// The receiver; ref is an extrude_helper*.
void ExtrudeToPatch(int kind, int count, float* xyz, float* sts, float near_lod, float far_lod, void* ref);
// Builds every patch of the helper into the layer's group and files it in
// the layer's patch index (x outer, z inner). The helper's lists then no
// longer own the patches.
void BucketExtrusion(xlay_struct* layer, extrude_helper* helper);
