// fin_scn.h -- finishing a loaded scenery region: runway geometry.
// Runs: main thread. Placeholder: the global vector vec_rwy_geo needs its
// element type; the runway builder fills it.
#pragma once

struct vec_rwy_geo_struct {};  // drawable geometry of one runway
