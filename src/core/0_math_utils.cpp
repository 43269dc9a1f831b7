// 0_math_utils.cpp -- conversions between geographic positions and the
// local frame of the loaded region, and the small helpers.
// Runs: the conversions on the main thread, each call straight-line
// arithmetic with no allocation.
// Reads: env (planet, region corner), con.planet_rad. Writes: nothing.

#include "core/0_math_utils.h"
#include "core/0_math_trig.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"

// ---------------------------------------------------------------------------
// Local frame
// ---------------------------------------------------------------------------

// The frame's pi has fifteen significant digits, not the full double: every
// user of the frame (scenery, plug-ins, network) converts with this value,
// so positions agree to the last bit.
static constexpr double kFramePi   = 3.14159265358979;
static constexpr double kDegToRad  = kFramePi / 180.0;
static constexpr double kRadToDeg  = 180.0 / kFramePi;

// The region centre of the current planet, in degrees.
static inline double centre_lat() { return (double)env.lat_sou + (double)lat_secs_os[env.planet]; }
static inline double centre_lon() { return (double)env.lon_wes + (double)lon_secs_os[env.planet]; }

// The steps after the angles, shared by both conversions below so that they
// agree to the last bit: the same operations on the same values.
static inline void xfr_frame_xyz(double* x, double* y, double* z, double R, double rho, double cos_phi, double sin_phi,
                             double cos_dl, double sin_dl, double cos_A, double sin_A) {
  // The point minus the origin, seen from the planet's centre: u toward the
  // equator on the centre's meridian, w toward the north pole.
  const double u = rho * cos_phi * cos_dl - R * cos_A;
  const double w = rho * sin_phi - R * sin_A;
  *x             = rho * cos_phi * sin_dl;
  *y             = u * cos_A + w * sin_A;
  *z             = u * sin_A - w * cos_A;
}

// The longitude difference in radians, one turn at most each way: across the
// date line the difference is short.
static inline double xfr_frame_dl(double lon) {
  double dl = lon * kDegToRad - centre_lon() * kDegToRad;
  if (dl < -kFramePi) dl += 2.0 * kFramePi;
  if (dl > kFramePi) dl -= 2.0 * kFramePi;
  return dl;
}

void xdob_xyz_with_latlonel(double* x, double* y, double* z, double lat, double lon, double ele) {
  const double R   = (double)con.planet_rad;
  const double rho = R + ele;
  const double A   = centre_lat() * kDegToRad;
  const double phi = lat * kDegToRad;
  const double dl  = xfr_frame_dl(lon);
  xfr_frame_xyz(x, y, z, R, rho, std::cos(phi), std::sin(phi), std::cos(dl), std::sin(dl), std::cos(A), std::sin(A));
}

// The slot of the table an angle's exact bits take.
static inline uint32_t xfr_trig_slot(uint64_t bits) {
  return (uint32_t)((bits * 0x9E3779B97F4A7C15ull) >> (64 - xdob_trig_table::kSlotBits));
}

// The cosine and sine of the angle, from its slot of the table (found by
// the angle's exact bits) or computed into it. Returns the slot's number.
static inline uint32_t xfr_trig_of(xdob_trig_table::slot* slots, double angle, double* c, double* s) {
  uint64_t bits;
  std::memcpy(&bits, &angle, sizeof bits);
  const uint32_t         at = xfr_trig_slot(bits);
  xdob_trig_table::slot& e  = slots[at];
  if (!e.used || e.bits != bits) {
    e.cos  = std::cos(angle);
    e.sin  = std::sin(angle);
    e.bits = bits;
    e.used = true;
  }
  *c = e.cos;
  *s = e.sin;
  return at;
}

// As xfr_trig_of, the slot of the last call with the same 'recent' (its
// number + 1; 0 none) asked first.
static inline void xfr_trig_of_recent(xdob_trig_table::slot* slots, uint32_t& recent, double angle, double* c,
                                      double* s) {
  uint64_t bits;
  std::memcpy(&bits, &angle, sizeof bits);
  if (recent) {
    const xdob_trig_table::slot& e = slots[recent - 1];
    if (e.used && e.bits == bits) {
      *c = e.cos;
      *s = e.sin;
      return;
    }
  }
  recent = xfr_trig_of(slots, angle, c, s) + 1;
}

void xdob_xyz_with_latlonel(xdob_trig_table& t, double* x, double* y, double* z, double lat, double lon,
                            double ele) {
  const double R   = (double)con.planet_rad;
  const double rho = R + ele;
  const double A   = centre_lat() * kDegToRad;
  const double phi = lat * kDegToRad;
  const double dl  = xfr_frame_dl(lon);
  double       cos_phi, sin_phi, cos_dl, sin_dl, cos_A, sin_A;
  // The latitude and the centre's repeat from point to point along a row:
  // the slots they took last are asked first.
  xfr_trig_of_recent(t.lat, t.recent_phi, phi, &cos_phi, &sin_phi);
  xfr_trig_of(t.lon, dl, &cos_dl, &sin_dl);
  xfr_trig_of_recent(t.lat, t.recent_A, A, &cos_A, &sin_A);
  xfr_frame_xyz(x, y, z, R, rho, cos_phi, sin_phi, cos_dl, sin_dl, cos_A, sin_A);
}

// The sine num / den made safe for an arcsine. For the latitude the ratio
// only passes 1 by rounding; for the longitude near the polar axis the
// cosine of the latitude goes to 0 and the ratio grows without bound. Held
// to -1..1 the arcsine gives the nearest angle instead of NaN.
static inline double asin_arg(double num, double den) {
  double s;
  if (den != 0.0)
    s = num / den;
  else
    s = (num > 0.0) ? 1.0 : (num < 0.0) ? -1.0 : 0.0;  // on the axis, or the planet's centre
  if (s > 1.0) return 1.0;
  if (s < -1.0) return -1.0;
  return s;
}

void xdob_latlonel_with_xyz(double* lat, double* lon, double* ele, double x, double y, double z) {
  const double R     = (double)con.planet_rad;
  const double A     = centre_lat() * kDegToRad;
  const double cos_A = std::cos(A), sin_A = std::sin(A);
  const double p     = y * cos_A + z * sin_A + R * cos_A;
  const double q     = y * sin_A - z * cos_A + R * sin_A;
  const double r     = std::sqrt(p * p + x * x + q * q);
  *ele               = r - R;

  const double lat_deg = std::asin(asin_arg(q, r)) * kRadToDeg;
  // From the sine of the longitude difference alone: within 90 degrees of
  // the centre longitude.
  double lon_deg = centre_lon() + std::asin(asin_arg(x, r * std::cos(lat_deg * kDegToRad))) * kRadToDeg;
  lon_deg = dobwrap(lon_deg, -180.0, 180.0);
  *lat = lat_deg;
  *lon = lon_deg;
}

// ---------------------------------------------------------------------------
// Numbers and digits
// ---------------------------------------------------------------------------

int intmax2(int a, int b) { return (a > b) ? a : b; }

char int_to_chr(int digit) { return (digit >= 0 && digit <= 9) ? (char)('0' + digit) : '0'; }

void int_to_str(int value, char* text, int digits, int plus) {
  char* c = text;
  // The magnitude goes unsigned: the most negative int has no positive
  // counterpart.
  unsigned int mag;
  if (value < 0) {
    *c++ = '-';
    mag  = 0u - (unsigned int)value;
  } else {
    if (plus) *c++ = '+';
    mag = (unsigned int)value;
  }
  unsigned int place = 1000000000u;
  for (int e = 9; e >= 1; --e, place /= 10u)
    if (mag >= place || digits > e) *c++ = (char)('0' + (mag / place) % 10u);
  *c++ = (char)('0' + mag % 10u);
  *c   = 0;
}

void int_to_str(int value, std::string* text, int digits, int plus) {
  int_to_str(value, C_s, digits, plus);
  text->assign(C_s);
}

float xpow(float x, float y) {
  if (x == 0.0f) return 0.0f;
  const float p = (float)std::pow((double)std::fabs(x), (double)y);
  return (x > 0.0f) ? p : -p;
}

float pythag(float a, float b) {
  const double da = a, db = b;
  return (float)std::sqrt(db * db + da * da);
}

int fltrange(float v, float lo, float hi) { return (v >= lo && v <= hi) ? 1 : 0; }

float rx3d(float x, float z, float angle) {
  const float r = angle * con.degtorad;
  const float c = std::cos(r), s = std::sin(r);
  return (float)((double)x * c - (double)z * s);
}

float rz3d(float x, float z, float angle) {
  const float r = angle * con.degtorad;
  const float c = std::cos(r), s = std::sin(r);
  return (float)((double)x * s + (double)z * c);
}

char inside_cw_reg(double x1, double z1, double x2, double z2, double px, double pz) {
  const float ex = (float)(x2 - x1);
  const float ez = (float)(z2 - z1);
  if (ex == 0.0f && ez == 0.0f) return 0;  // a zero-length edge holds nothing
  const double t = (px - x1) * ez - (pz - z1) * ex;
  return (t <= 0.0) ? 1 : 0;
}

