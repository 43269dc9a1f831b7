// FLTUTIL.h -- small flight-model helpers: float clamps, the clamped
// interpolation, repeatable random ratios, the turns between world and
// aircraft axes, the velocity the aircraft's rotation adds at a point, the
// tip-rocket predicate and the supply of the electrical buses.
// Runs: main thread. Reads veh, flt, stg, randrat; writes nothing.
#pragma once

#include <cfloat>
#include <cmath>

// ---------------------------------------------------------------------------
// Float helpers. Safe on a worker: pure functions. A comparison that meets a
// NaN takes the "else" branch: fltlim returns x, fltmax2 and fltmin2 return
// b, sign returns +1.
// ---------------------------------------------------------------------------
// lo when x < lo, hi when x > hi, else x; lo is tested first, so swapped
// bounds give lo for every x below it.
inline float fltlim(float x, float lo, float hi) {
  if (x < lo) return lo;
  if (x > hi) return hi;
  return x;
}
inline float flt_abs(float x) { return x < 0.0f ? -x : x; }
inline float sign(float x) { return x < 0.0f ? -1.0f : 1.0f; }  // +1 for 0
inline float sqr(float x) { return x * x; }
inline float fltmax2(float a, float b) { return a > b ? a : b; }
inline float fltmin2(float a, float b) { return a < b ? a : b; }

// Linear interpolation through (x1, y1) and (x2, y2) at x, kept between y1
// and y2, so an x beyond either end gives that end's y; the mean of y1 and y2
// when x1 equals x2. A NaN anywhere comes back as NaN. Safe on a worker: a
// pure function. Inline: the element force calls it six times an element.
inline float interp(float x1, float y1, float x2, float y2, float x) {
  if (x1 == x2) return (float)((y1 + y2) * 0.5);
  const float y  = y1 + (x - x1) * (y2 - y1) / (x2 - x1);
  const float lo = y1 < y2 ? y1 : y2;
  const float hi = y1 < y2 ? y2 : y1;
  if (y < lo) return lo;
  if (y > hi) return hi;
  return y;
}

// The sine and cosine of one angle in one library call: the C library's
// sincosf gives sinf's and cosf's values to the bit (compared over every
// float), at about the cost of one of them. Safe on a worker.
inline void flt_sincos(float a, float* s, float* c) { ::sincosf(a, s, c); }

// atan2f(y, x), radians, for the element and blade-station angles of the
// sub-step. For a positive x whose quotient y / x is modest the library's
// atan2f is the arctangent of |y / x| given y's sign (compared to the bit on
// four hundred million pairs and every seventh y of six x); that form is
// taken directly, without its checks of the other quadrants. Any other
// argument goes to atan2f. Safe on a worker.
inline float flt_atan2(float y, float x) {
  if (x >= FLT_MIN && x <= FLT_MAX && std::fabs(y) < x * 0x1p40f) return std::copysign(atanf(std::fabs(y / x)), y);
  return atan2f(y, x);
}

// Piecewise-linear through three points: below x1 the clamped line through
// (x0, y0) and (x1, y1), from x1 on the one through (x1, y1) and (x2, y2),
// each kept between its two y values (a radio's range against height).
inline float interp(float x0, float y0, float x1, float y1, float x2, float y2, float x) {
  if (x < x1) return ::interp(x0, y0, x1, y1, x);
  return ::interp(x1, y1, x2, y2, x);
}

// lo + (hi - lo) x randrat[seed mod 10000]: the same seed always gives the
// same value (the table is filled once at start-up by init_randrat). A
// negative seed is taken into 0 to 9999 as well.
float flt_seedrand(float lo, float hi, int seed);

// ---------------------------------------------------------------------------
// Axes. Aircraft axes: x right, y up, z aft; world axes: the local frame of
// the scenery region, y up. The attitude is passed as the sines and cosines
// of heading psi, pitch theta and roll phi. Safe on a worker.
// ---------------------------------------------------------------------------
// World vector (x, y, z) into aircraft axes: heading first, then pitch, then
// roll. The inputs are taken by value, so an output may be an input's own
// variable.
void wrl_to_any(float x, float y, float z, float* ox, float* oy, float* oz, float spsi, float cpsi, float sthe,
                float cthe, float sphi, float cphi);
// Aircraft vector into world axes, the exact inverse: roll, pitch, heading.
void any_to_wrl(float x, float y, float z, float* ox, float* oy, float* oz, float spsi, float cpsi, float sthe,
                float cthe, float sphi, float cphi);

// Adds to (vx, vy, vz) the velocity that the rotation of the user's aircraft
// (flt[0].Prad, Qrad, Rrad, rad/s) causes at arm (x, y, z), metres:
// vx += R z - P y; vy += P x + Q z; vz += -Q y - R x.
void inc_v(float* vx, float* vy, float* vz, float x, float y, float z);

// ---------------------------------------------------------------------------
// Aircraft predicates and supplies
// ---------------------------------------------------------------------------
// 1 when engine e (0 to 7) of aircraft slot p is a rotor-tip rocket (kind 7).
int en_is_tip(int p, int e);

// The supply of electrical bus 0 or 1 of the user's aircraft, 0 to 1: over
// the engines (at least one), the batteries' volts while the battery switch
// is on, else N1 / 15 of each turbine (kinds 2, 4, 5, 8) whose generator is
// on. Bus 0 has nothing while electrics 1 (failure 372) have failed, bus 1
// while both electrics (372 and 373) have. Callers count above 0.1 as
// powered.
float tot_volt_avail(int bus);
