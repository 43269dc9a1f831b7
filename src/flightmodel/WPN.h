// WPN.h -- weapons: the trigger and the releases, the aerodynamics and
// guidance of free-flying weapons, bullets and rockets in flight (vec_bro),
// the flight of released weapons and the marks where they hit.
// Runs: main thread (force_weapons inside the flight-model sub-step,
// integ_weapons once per frame, plot_explosions in the 3-D scene pass).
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
static_assert(sizeof(vec_bro_struct) == 72, "vec_bro_struct: size");

// Lowest height (local metres) a bullet or rocket may reach: below every
// terrain of either planet. Lower entries are freed.
constexpr float WPN_BRO_FLOOR_MTR = -15000.0f;

// The weapon step of one flight-model sub-step: trigger and releases of the
// user's weapons, the aerodynamic forces of the free-flying ones (carried
// ones add theirs to flt[0]'s aerodynamic totals), shots from the guns and
// rocket pods of every aircraft the simulator flies, and the flight of the
// bullets and rockets. Ends at once when a weapon in flight hits the ground
// or reaches the border of the scenery.
void force_weapons();
// Seconds between ripple releases by stg.fire_rate: 0 -> 1.0, 1 -> 0.5,
// 2 -> 0.2, 3 -> 0.1, anything else 0.
float ripple_delay();
// 1 when x1 <= x <= x2 and z1 <= z <= z2 (edges inside), else 0.
int flt_box(float x, float z, float x1, float z1, float x2, float z2);

// Moves the weapons of aircraft p by one frame (mnw.prd_FM): carried ones
// back onto their attachments, released ones as rigid bodies under their
// own forces and gravity, rolling slowly back to level.
void integ_weapons(int p);
// The dark marks, with rising smoke, where the user's weapons hit the
// ground; drawn in the world frame without depth test.
void plot_explosions();

// Tests only: forgets the ripple timer and the query count.
void WPN_test_reset();
// Tests only: terrain height queries made for weapons in flight.
int WPN_test_ground_queries();
