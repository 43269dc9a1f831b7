// quaternion.cpp -- attitude quaternions: from Euler angles, the Hamilton
// product and the renormalised read-back.
// Runs: main thread. Reads con.degtorad, con.radtodeg.

#include "flightmodel/quaternion.h"

#include <cmath>

#include "core/hl_types_env.h"
#include "flightmodel/FLTUTIL.h"

// Multiplies out three half-angle rotations, heading then pitch then roll, so the result has unit
// length up to rounding. Heading 90 with pitch and roll 0 gives about (0.707, 0, 0, 0.707).
void init_quaternion(float psi, float the, float phi, float* q) {
  const float hpsi = psi * 0.5f * con.degtorad;
  const float hthe = the * 0.5f * con.degtorad;
  const float hphi = phi * 0.5f * con.degtorad;
  const float sps = sinf(hpsi), cps = cosf(hpsi);
  const float sth = sinf(hthe), cth = cosf(hthe);
  const float sph = sinf(hphi), cph = cosf(hphi);
  q[0] = cph * cth * cps + sph * sth * sps;
  q[1] = sph * cth * cps - cph * sth * sps;
  q[2] = cph * sth * cps + sph * cth * sps;
  q[3] = cph * cth * sps - sph * sth * cps;
}

// Nothing is rescaled here: lengths multiply, so rounding drift builds up over repeated steps
// until quat_to_euler renormalises.
void mul_quat(const float* a, const float* b, float* out) {
  const float w = a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3];
  const float x = a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2];
  const float y = a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1];
  const float z = a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0];
  out[0]        = w;
  out[1]        = x;
  out[2]        = y;
  out[3]        = z;
}

void quat_to_euler(float* q, float* psi, float* the, float* phi) {
  const float n2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
  // A zero quaternion has no attitude: start again from level, north.
  if (!(n2 > 0.0f) || !std::isfinite(n2)) {
    q[0] = 1.0f;
    q[1] = q[2] = q[3] = 0.0f;
  }
  const float q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
  // With n2 the squared length, A and B are n2 cos(the) times cos and sin of psi, E and D the same
  // for phi, and S is -n2 sin(the).
  const float A = q0 * q0 + q1 * q1 - q2 * q2 - q3 * q3;
  const float B = 2.0f * (q0 * q3 + q1 * q2);
  float       S = 2.0f * (q1 * q3 - q0 * q2);
  const float D = 2.0f * (q0 * q1 + q2 * q3);
  const float E = q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3;

  // Summed afresh because n2 is stale after a reset to level; using it could divide by zero.
  const float k = sqrtf(1.0f / (q0 * q0 + q1 * q1 + q2 * q2 + q3 * q3));
  for (int i = 0; i < 4; i++) q[i] *= k;

  float ps = flt_atan2(B, A) * con.radtodeg;
  if (ps < 0.0f) ps += 360.0f;
  // A tiny negative angle plus 360 rounds to exactly 360, which this turns into 0.
  if (ps >= 360.0f) ps -= 360.0f;

  // Rounding can push S just past 1, which would make the root below NaN.
  if (S > 1.0f) S = 1.0f;
  if (S < -1.0f) S = -1.0f;
  float th = -flt_atan2(S, sqrtf(1.0f - S * S)) * con.radtodeg;
  if (th > 180.0f) th -= 360.0f;
  if (th < -180.0f) th += 360.0f;

  float ph = flt_atan2(D, E) * con.radtodeg;
  if (ph > 180.0f) ph -= 360.0f;
  if (ph < -180.0f) ph += 360.0f;

  *psi = ps;
  *the = th;
  *phi = ph;
}
