// clouds.h -- the cloud field: its origin and extent, and the density grid
// of parcels that lightning asks whether a point lies in cloud.
// Runs: main thread. Stand-in: the grid stays empty (all zero) until the
// cloud field is built from the weather, so nothing finds cloud yet; tests
// fill it. The global instance clou takes its place among the instances.
#pragma once

#include <cstdint>

// The parcel grid: i along x, j up, k along z (south).
constexpr int CLOU_PARCELS_I = 256;
constexpr int CLOU_PARCELS_J = 64;
constexpr int CLOU_PARCELS_K = 256;

class clou_class {
public:
  // Rebuilds the clouds from the weather settings.
  void cloud_update();

  float cld_buc00_origin_x = 0.0f;  // m, local x of the cloud density grid's origin
  float cld_buc00_origin_z = 0.0f;  // m, local z of that origin
  float all_bucs_dx        = 0.0f;  // m, extent of the cloud field along x (0: no field)
  float all_bucs_dz        = 0.0f;  // m, extent along z
  float all_bucs_dh        = 0.0f;  // m, height of the cloud field above sea level (0: no field)

  // Cloud density of each parcel, 0 in clear air. Static storage: 16 MiB
  // that stay untouched zero pages until something writes them.
  static float parcel_rho[CLOU_PARCELS_I][CLOU_PARCELS_J][CLOU_PARCELS_K];

  // The density of parcel (i, j, k); indices outside the grid read 0.
  float parcel_rho_ijk(int i, int j, int k) const;
  // The parcel column of local x: the whole part of (x - origin) / extent
  // x 255, wrapped into 0..255 (the field repeats). With no field (extent
  // 0) or a non-finite x the answer is 0.
  int ret_parcel_i(float x) const;
  // The same for local z, the extent counted towards the north (-z).
  int ret_parcel_k(float z) const;
  // The parcel layer of a height above sea level (m): the whole part of
  // y / height x 63, limited to 0..63; 0 with no field or a non-finite y.
  int ret_parcel_j(float y) const;
  // v limited to lo..hi.
  static int CLOU_intlim(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

  // One cloud bucket, fixed until the field sizes its own: eight buckets
  // span twice 46,300 m (25 nm either side) enlarged by half:
  // 46,300 x 2 / 8 x 1.5 = 17,362.5 m. The cloud shadows are laid out in them.
  float cld_buc_dx = 17362.5f;  // m, west to east
  float cld_buc_dz = 17362.5f;  // m, north to south
};
