// clouds.cpp -- the cloud field: its build from the weather, the puff
// buckets and the flat-layer images.
// Runs: main thread, context current (once per projection of each frame).
// Reads: atm, ren, skyc. Writes: clou, puff_buck, texture slots.

#include "render/clouds.h"

#include <cstring>

#include "core/hl_types.h"

float clou_class::parcel_rho[CLOU_PARCELS_I][CLOU_PARCELS_J][CLOU_PARCELS_K];

puff_buck_struct  puff_buck[CLOU_BUCKETS][CLOU_BUCKETS];
const puff_struct zero_puff = {};

void CLOU_reset_all() {
  clou = clou_class{};
  std::memset(clou_class::parcel_rho, 0, sizeof clou_class::parcel_rho);
  for (auto& col : puff_buck)
    for (puff_buck_struct& b : col) b = puff_buck_struct{};
}
