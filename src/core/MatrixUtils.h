// MatrixUtils.h -- 4 x 4 matrices and 3-vectors in double precision, laid
// out as OpenGL lays out its matrices, for the camera's own projection and
// model-view and for projected textures.
// Runs: anywhere; safe on a worker: touches no global record.
#pragma once

// A matrix is 16 doubles, column after column: row r, column c sits at
// index c * 4 + r, so the translation sits at 12, 13 and 14. The caller owns
// the storage. A 4-vector is x, y, z, w; a 3-vector x, y, z.

// The identity, copied wherever one is needed.
extern const double gIdentity[16];

// ---------------------------------------------------------------------------
// Matrices
// ---------------------------------------------------------------------------
void setIdentityMatrix(double* m);
void copyMatrix(double* dst, const double* src);

// out = a x b: applying out applies b first, then a (OpenGL's order).
// out is written while a and b are read, so it must be a third matrix.
void multMatrices(double* out, const double* a, const double* b);

// v = m x v for a column 4-vector; works in place.
void applyMatrixVec(double* v, const double* m);

// out = the inverse of m: 1, or 0 when a pivot is exactly 0, and then out
// keeps what it held. Near-singular matrices are inverted without complaint.
unsigned char invertMatrix(double* out, const double* m);

// The matrices of OpenGL's frustum and orthographic calls. Equal bounds
// divide by zero; the caller never passes them.
void buildFrustumMatrix(double* m, double left, double right, double bottom, double top, double near,
                        double far);
void buildOrthoMatrix(double* m, double left, double right, double bottom, double top, double near,
                      double far);

// m = the rotation by 'angle' degrees about the axis (x, y, z), as
// glRotate defines it. For an axis along x, y or z only the sign counts; an
// axis of length 0.0001 or less gives the identity.
void buildRotation(double* m, double angle, double x, double y, double z);

// m = m x translation(x, y, z).
void applyTranslation(double* m, double x, double y, double z);

// ---------------------------------------------------------------------------
// 3-vectors
// ---------------------------------------------------------------------------
void vec3_assign(double* v, double x, double y, double z);
// Scales v to unit length; a zero vector stays as it is.
void vec3_normalize(double* v);
// out = a x b, written component by component: out must not be a or b.
void vec3_cross(double* out, const double* a, const double* b);
