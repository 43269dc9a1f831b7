// io_dsf.cpp -- scenery-local coordinates.
// Runs: main thread only. Reads: env (region), con (planet radius).

#include "scenery/io_dsf.h"

#include "core/0_math_utils.h"

void xyz_with_latlonel(float* x, float* y, float* z, double lat, double lon, double ele) {
  double dx, dy, dz;
  xdob_xyz_with_latlonel(&dx, &dy, &dz, lat, lon, ele);
  *x = (float)dx;
  *y = (float)dy;
  *z = (float)dz;
}
