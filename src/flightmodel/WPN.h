// WPN.h -- weapons: the released weapons flying free (vec_bro).
// Runs: main thread. Placeholder: the global vector needs the element type.
#pragma once

#include <cstdint>

// One bullet or rocket in flight, shared by all aircraft. An entry of type 0
// is free and reused before the pool grows; the pool never shrinks. The
// region move turns velocities and positions into the new frame.
struct vec_bro_struct {
  int32_t type;              // the weapon kind that fired it (3 bullet, 4 rocket); 0 free
  float   S;                 // m^2, cross-section
  float   mass;              // kg
  float   burn_duration[3];  // s, per stage, consumed in flight
  float   burn_thrust[3];    // N, per stage
  float   ratx, raty, ratz;  // unit firing (and thrust) direction, local axes
  float   vx, vy, vz;        // m/s, local frame
  float   x, y, z;           // m, local frame
};

// Moves the free-flying weapons of aircraft p by one frame. Until the
// weapons land its least form (hl_least_flightmodel.cpp) moves nothing.
void integ_weapons(int p);
// The explosions of this frame's impacts, in the world frame. The least form
// (hl_least_flightmodel.cpp) draws nothing.
void plot_explosions();
