// fin_scn.h -- finishing a loaded scenery region: the runway geometry
// records that the runway builder fills and the terrain queries read.
// Runs: main thread only.
#pragma once

#include <cstdint>
#include <vector>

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
