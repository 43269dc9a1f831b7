// io_dsf.h -- scenery-local coordinates of the DSF reader.
// Runs: main thread only (reads env and con).
#pragma once

// Latitude and longitude in degrees and elevation in metres to the local
// frame of the loaded region, as floats: the double-precision conversion
// xdob_xyz_with_latlonel rounded once when stored.
void xyz_with_latlonel(float* x, float* y, float* z, double lat, double lon, double ele);
