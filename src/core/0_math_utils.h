// 0_math_utils.h -- the local frame of the loaded scenery region, and the
// small numeric and digit helpers that every subsystem calls.
// Runs: the frame conversions on the main thread (they read env and con);
// the rest anywhere. The palette colours are the shell's (shell/HL_GRAPH.h).
#pragma once

#include <string>

// ---------------------------------------------------------------------------
// Local frame
// ---------------------------------------------------------------------------
// Metres in the frame of the loaded region: origin on the planet's sphere
// under the region centre, x east, y up, z south; the planet's centre lies at
// (0, -con.planet_rad, 0). Latitude and longitude in degrees, north and east
// positive; elevation in metres above the sphere. Both read env.planet,
// env.lat_sou, env.lon_wes and con.planet_rad afresh at every call, so a
// region move changes what a geographic position converts to.

void xdob_xyz_with_latlonel(double* x, double* y, double* z, double lat, double lon, double ele);

// The longitude comes back within 90 degrees of the centre longitude (a
// point further round is mirrored), in -180 to 180. On the polar axis it is
// the centre longitude give or take 90 degrees: never NaN.
void xdob_latlonel_with_xyz(double* lat, double* lon, double* ele, double x, double y, double z);

// ---------------------------------------------------------------------------
// Numbers and digits (safe on a worker: pure functions)
// ---------------------------------------------------------------------------
int intmax2(int a, int b);

// value held to low..high; low is tested first, so with low above high every
// value below low gives low and every other gives high. Inline: the flight
// model's sub-step holds element and slot counts with it a few hundred times.
inline int intlim(int value, int low, int high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// '0' to '9' for a digit; '0' for anything else.
char int_to_chr(int digit);

// value as decimal text, with at least 'digits' digits (leading zeros, at
// most 10 digits in all) and a '+' before a value not negative when 'plus' is
// non-zero. Writes up to 12 characters with the terminating zero: 'text' must
// hold them (callers pass C_s).
void int_to_str(int value, char* text, int digits, int plus);
// The same text, replacing the content of 'text'. Composed in the first 12
// characters of C_s, which the call overwrites (main thread only). The text
// fits a string's own storage: no allocation.
void int_to_str(int value, std::string* text, int digits, int plus);

// The signed power: |x| to the y with the sign of x; 0 for x = 0, whatever y.
float xpow(float x, float y);

// ---------------------------------------------------------------------------
// Plane geometry of the avionics (the map, the flight plan, the GPS) and of
// whoever else needs it. Safe on a worker. x east, z south; angles in
// degrees (con.degtorad), the unit of length the caller's.
// ---------------------------------------------------------------------------

// sqrt(a^2 + b^2): the sum and root in double, the result rounded once to
// float. (The aircraft model's three-component form lives with the model.)
float pythag(float a, float b);

// 1 when lo <= v <= hi, both bounds included; 0 otherwise, and for a NaN in
// any argument (with lo > hi nothing is inside).
int fltrange(float v, float lo, float hi);

// The point (x, z) turned by 'angle' degrees, east towards south (clockwise
// seen from above): rx3d its x, rz3d its z. Sine and cosine are rounded to
// float, the products and their sum formed in double and rounded once, so
// an angle of 0 gives x and z exactly. Each call computes its own sine and
// cosine.
float rx3d(float x, float z, float angle);
float rz3d(float x, float z, float angle);

// 1 when (px, pz) lies on or to the right of the directed edge (x1, z1) to
// (x2, z2) seen from above (x east, z south), also beyond the edge's ends;
// 0 for a zero-length edge. A point is inside a convex polygon with
// clockwise corners when every edge in corner order gives 1.
char inside_cw_reg(double x1, double z1, double x2, double z2, double px, double pz);
