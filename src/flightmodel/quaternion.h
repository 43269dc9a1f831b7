// quaternion.h -- attitude quaternions: built from Euler angles, multiplied,
// and read back as Euler angles.
// Runs: main thread (the aircraft and weapon integrators, network drawing,
// the view set-up). Reads con (degree factors); writes only its arguments.
//
// A quaternion is four floats (w, x, y, z): q[0] the scalar part, q[1] about
// the roll axis, q[2] about the pitch axis, q[3] about the heading axis.
// Euler angles are degrees, turned heading first, then pitch, then roll.
// A rotation step: Δ = init_quaternion(R dt, Q dt, P dt) (in degrees), then
// mul_quat(q, Δ, q) (the increment on the right, in body axes) and
// quat_to_euler(q, ...).
#pragma once

// Writes q for heading psi, pitch the and roll phi (degrees).
void init_quaternion(float psi, float the, float phi, float* q);

// out = a (x) b, the Hamilton product. All four results are formed before
// any is stored, so out may be a or b.
void mul_quat(const float* a, const float* b, float* out);

// Renormalises q in place and writes its angles in degrees: psi in 0..360,
// the and phi in -180..180. The angles come from q as passed in, so psi and
// phi do not depend on its scale; the sine of the pitch is limited to +-1. A
// zero (or non-finite) q becomes (1, 0, 0, 0) and reads as level, north.
void quat_to_euler(float* q, float* psi, float* the, float* phi);
