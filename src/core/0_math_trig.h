// 0_math_trig.h -- the local-frame conversion of many points that share
// latitudes and longitudes, with their sines and cosines kept in a table.
// Runs: on the thread that owns the table (the tile reader's: the main
// thread). Reads: env (planet, region corner), con.planet_rad, as
// xdob_xyz_with_latlonel does. Writes: the caller's table only.
#pragma once

#include <cstdint>

// The same conversion for many points that share latitudes and longitudes
// (the rows and columns of a terrain mesh): the sines and cosines of the
// angles met are kept in the caller's table, each under the exact bits of
// its angle, so a point on a row already met costs no sine or cosine. The
// results equal xdob_xyz_with_latlonel's bit for bit (the same functions of
// the same angles, then the same arithmetic). A table is used by one thread
// at a time; it starts empty (value-initialised) and needs no clearing.
struct xdob_trig_table {
  static constexpr int kSlotBits = 10;
  struct slot {
    unsigned long long bits;  // the angle's bit pattern
    double             cos, sin;
    bool               used;
  };
  slot lat[1 << kSlotBits];  // latitudes and the region centre's
  slot lon[1 << kSlotBits];  // longitude differences
  uint32_t recent_phi, recent_A;  // lat's slot of the last latitude and centre, + 1; 0 none
};
void xdob_xyz_with_latlonel(xdob_trig_table& table, double* x, double* y, double* z, double lat, double lon,
                            double ele);
