// clouds.cpp -- the cloud field's parcel grid: where a point falls in it and
// how dense the cloud is there.
// Runs: main thread (lightning asks once per half second). Reads clou (the
// field's origin and extent). Writes nothing; the grid is filled by the
// cloud field's build (and by tests).

#include "render/clouds.h"

#include <cmath>

float clou_class::parcel_rho[CLOU_PARCELS_I][CLOU_PARCELS_J][CLOU_PARCELS_K];

float clou_class::parcel_rho_ijk(int i, int j, int k) const {
  if (i < 0 || i >= CLOU_PARCELS_I || j < 0 || j >= CLOU_PARCELS_J || k < 0 || k >= CLOU_PARCELS_K) return 0.0f;
  return parcel_rho[i][j][k];
}

// The whole part of 'rat' x 255 wrapped into 0..255. Worked in double and
// wrapped before the conversion to int, so that no ratio, however far off
// the field, overflows the conversion.
static int wrap_parcel(double rat) {
  const double n = std::trunc(rat * 255.0);
  if (!std::isfinite(n)) return 0;
  double w = std::fmod(n, (double)CLOU_PARCELS_I);
  if (w < 0.0) w += CLOU_PARCELS_I;
  return clou_class::CLOU_intlim((int)w, 0, CLOU_PARCELS_I - 1);
}

int clou_class::ret_parcel_i(float x) const {
  if (all_bucs_dx == 0.0f) return 0;
  return wrap_parcel(((double)x - cld_buc00_origin_x) / all_bucs_dx);
}

int clou_class::ret_parcel_k(float z) const {
  if (all_bucs_dz == 0.0f) return 0;
  return wrap_parcel(((double)z - cld_buc00_origin_z) / -(double)all_bucs_dz);
}

int clou_class::ret_parcel_j(float y) const {
  if (all_bucs_dh == 0.0f) return 0;
  const double n = std::trunc((double)y / all_bucs_dh * 63.0);
  if (!(n > 0.0)) return 0;  // below the field, or not a number
  return n >= CLOU_PARCELS_J - 1 ? CLOU_PARCELS_J - 1 : (int)n;
}
