// clouds_draw.h -- what the cloud drawing offers beside clou_class's own
// calls: the heading octant and the bucket window it draws, and the seams
// its tests reset and read.
// Runs: main thread.
#pragma once

#include <cstdint>

// The heading octant of a view heading in degrees: 1 below 45, 2 below 90,
// ... 8 from 315 (each boundary in the higher octant; below 0 is 1, 360 and
// more 8).
int CLOU_octant(float psi_deg);

// The buckets cloud_plot visits for a viewer at local (xv, zv) with
// visibility 'vis' in heading octant 'octant', the field's origin (ox, oz)
// and bucket sizes dx, dz: columns i_w..i_e counted east, rows k_s..k_n
// counted north, reaching about one bucket past the visibility except
// behind, and never more than 64 buckets either side of the viewer's own.
// False (no cloud drawn) for a non-finite viewer, visibility or origin, a
// bucket size not above 0, or a viewer beyond a billion buckets.
bool CLOU_window(float xv, float zv, float vis, int octant, float ox, float oz, float dx, float dz, int* i_w,
                 int* i_e, int* k_n, int* k_s);

// Tests: back to the start-up state (stage -1); the current stage; one
// element of the shadow map.
void    CLOU_test_reset_draw();
int32_t CLOU_test_stage();
float   CLOU_test_shadow_map(int u, int v);
// Tests: false draws every puff with the atlas's own filter; true (the
// start-up value) lets a bucket of magnified puffs sample level 0 alone.
void    CLOU_test_puff_filter(bool allowed);
