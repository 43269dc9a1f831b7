// MatrixUtils.cpp -- 4 x 4 double matrices in OpenGL's column order and the
// few 3-vector helpers the camera uses.
// Runs: anywhere; touches no global record.

#include "core/MatrixUtils.h"

#include <cmath>
#include <cstring>
#include <numbers>

// Row r, column c of a column-major matrix.
#define MAT(m, r, c) (m)[(c) * 4 + (r)]

const double gIdentity[16] = {
    1.0, 0.0, 0.0, 0.0,  //
    0.0, 1.0, 0.0, 0.0,  //
    0.0, 0.0, 1.0, 0.0,  //
    0.0, 0.0, 0.0, 1.0,
};

void setIdentityMatrix(double* m) { std::memcpy(m, gIdentity, sizeof(gIdentity)); }

void copyMatrix(double* dst, const double* src) { std::memcpy(dst, src, 16 * sizeof(double)); }

void multMatrices(double* out, const double* a, const double* b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      MAT(out, r, c) = MAT(a, r, 0) * MAT(b, 0, c) + MAT(a, r, 1) * MAT(b, 1, c) + MAT(a, r, 2) * MAT(b, 2, c) +
                       MAT(a, r, 3) * MAT(b, 3, c);
}

void applyMatrixVec(double* v, const double* m) {
  const double in[4] = {v[0], v[1], v[2], v[3]};
  for (int r = 0; r < 4; ++r)
    v[r] = MAT(m, r, 0) * in[0] + MAT(m, r, 1) * in[1] + MAT(m, r, 2) * in[2] + MAT(m, r, 3) * in[3];
}

// ---------------------------------------------------------------------------
// Inversion: Gauss-Jordan elimination with partial pivoting on [m | I].
// The four rows live in buffers that are reordered by swapping pointers, so
// a pivot choice costs nothing. Only an exact zero pivot fails.
// ---------------------------------------------------------------------------

static inline void swap_rows(double*& a, double*& b) {
  double* t = a;
  a         = b;
  b         = t;
}

// row -= f * pivot over the columns from 'first' to 3 of the left half, and
// over the right half only where the pivot row holds something.
static inline void eliminate(double* row, const double* pivot, double f, int first) {
  for (int c = first; c < 4; ++c) row[c] -= f * pivot[c];
  for (int c = 4; c < 8; ++c)
    if (pivot[c] != 0.0) row[c] -= f * pivot[c];
}

unsigned char invertMatrix(double* out, const double* m) {
  double  wtmp[4][8];
  double* r0 = wtmp[0];
  double* r1 = wtmp[1];
  double* r2 = wtmp[2];
  double* r3 = wtmp[3];
  double* rows[4] = {r0, r1, r2, r3};
  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 4; ++c) {
      rows[i][c]     = MAT(m, i, c);
      rows[i][c + 4] = (i == c) ? 1.0 : 0.0;
    }
  }

  // Column 0: one bubble pass from the bottom brings the largest entry up.
  if (std::fabs(r3[0]) > std::fabs(r2[0])) swap_rows(r3, r2);
  if (std::fabs(r2[0]) > std::fabs(r1[0])) swap_rows(r2, r1);
  if (std::fabs(r1[0]) > std::fabs(r0[0])) swap_rows(r1, r0);
  if (r0[0] == 0.0) return 0;
  {
    const double m1 = r1[0] / r0[0], m2 = r2[0] / r0[0], m3 = r3[0] / r0[0];
    eliminate(r1, r0, m1, 1);
    eliminate(r2, r0, m2, 1);
    eliminate(r3, r0, m3, 1);
  }

  // Column 1.
  if (std::fabs(r3[1]) > std::fabs(r2[1])) swap_rows(r3, r2);
  if (std::fabs(r2[1]) > std::fabs(r1[1])) swap_rows(r2, r1);
  if (r1[1] == 0.0) return 0;
  {
    const double m2 = r2[1] / r1[1], m3 = r3[1] / r1[1];
    eliminate(r2, r1, m2, 2);
    eliminate(r3, r1, m3, 2);
  }

  // Column 2.
  if (std::fabs(r3[2]) > std::fabs(r2[2])) swap_rows(r3, r2);
  if (r2[2] == 0.0) return 0;
  {
    const double m3 = r3[2] / r2[2];
    r3[3] -= m3 * r2[3];
    for (int c = 4; c < 8; ++c) r3[c] -= m3 * r2[c];
  }

  if (r3[3] == 0.0) return 0;

  // Back substitution, row 3 up to row 0: the left half is upper
  // triangular now, so each row takes out the rows below it, then divides
  // by its pivot.
  double* tri[4] = {r0, r1, r2, r3};
  for (int i = 3; i >= 0; --i) {
    double* ri = tri[i];
    for (int j = i + 1; j < 4; ++j) {
      const double f = ri[j];
      for (int c = 4; c < 8; ++c) ri[c] -= tri[j][c] * f;
    }
    const double s = 1.0 / ri[i];
    for (int c = 4; c < 8; ++c) ri[c] *= s;
  }

  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 4; ++c) MAT(out, i, c) = tri[i][c + 4];
  return 1;
}

// ---------------------------------------------------------------------------
// Projections, rotation and translation
// ---------------------------------------------------------------------------

void buildFrustumMatrix(double* m, double left, double right, double bottom, double top, double near,
                        double far) {
  std::memset(m, 0, 16 * sizeof(double));
  MAT(m, 0, 0) = 2.0 * near / (right - left);
  MAT(m, 1, 1) = 2.0 * near / (top - bottom);
  MAT(m, 0, 2) = (right + left) / (right - left);
  MAT(m, 1, 2) = (top + bottom) / (top - bottom);
  MAT(m, 2, 2) = -(far + near) / (far - near);
  MAT(m, 3, 2) = -1.0;
  MAT(m, 2, 3) = -2.0 * far * near / (far - near);
}

void buildOrthoMatrix(double* m, double left, double right, double bottom, double top, double near,
                      double far) {
  std::memset(m, 0, 16 * sizeof(double));
  MAT(m, 0, 0) = 2.0 / (right - left);
  MAT(m, 1, 1) = 2.0 / (top - bottom);
  MAT(m, 2, 2) = -2.0 / (far - near);
  MAT(m, 0, 3) = -(right + left) / (right - left);
  MAT(m, 1, 3) = -(top + bottom) / (top - bottom);
  MAT(m, 2, 3) = -(far + near) / (far - near);
  MAT(m, 3, 3) = 1.0;
}

void buildRotation(double* m, double angle, double x, double y, double z) {
  const double rad = angle * std::numbers::pi / 180.0;
  const double sa  = std::sin(rad);
  const double ca  = std::cos(rad);
  setIdentityMatrix(m);

  // About one coordinate axis: only the sign of the axis counts.
  if (x == 0.0 && y == 0.0 && z != 0.0) {
    MAT(m, 0, 0) = MAT(m, 1, 1) = ca;
    MAT(m, 0, 1)                = (z < 0.0) ? sa : -sa;
    MAT(m, 1, 0)                = (z < 0.0) ? -sa : sa;
    return;
  }
  if (x == 0.0 && z == 0.0 && y != 0.0) {
    MAT(m, 0, 0) = MAT(m, 2, 2) = ca;
    MAT(m, 0, 2)                = (y < 0.0) ? -sa : sa;
    MAT(m, 2, 0)                = (y < 0.0) ? sa : -sa;
    return;
  }
  if (y == 0.0 && z == 0.0 && x != 0.0) {
    MAT(m, 1, 1) = MAT(m, 2, 2) = ca;
    MAT(m, 1, 2)                = (x < 0.0) ? sa : -sa;
    MAT(m, 2, 1)                = (x < 0.0) ? -sa : sa;
    return;
  }

  // A general axis; a (nearly) zero axis leaves the identity.
  const double len = std::sqrt(x * x + y * y + z * z);
  if (len <= 1.0e-4) return;
  x /= len;
  y /= len;
  z /= len;
  const double t = 1.0 - ca;
  MAT(m, 0, 0)   = x * x * t + ca;
  MAT(m, 0, 1)   = x * y * t - z * sa;
  MAT(m, 0, 2)   = z * x * t + y * sa;
  MAT(m, 1, 0)   = x * y * t + z * sa;
  MAT(m, 1, 1)   = y * y * t + ca;
  MAT(m, 1, 2)   = y * z * t - x * sa;
  MAT(m, 2, 0)   = z * x * t - y * sa;
  MAT(m, 2, 1)   = y * z * t + x * sa;
  MAT(m, 2, 2)   = z * z * t + ca;
}

void applyTranslation(double* m, double x, double y, double z) {
  for (int r = 0; r < 4; ++r) MAT(m, r, 3) += MAT(m, r, 0) * x + MAT(m, r, 1) * y + MAT(m, r, 2) * z;
}

// ---------------------------------------------------------------------------
// 3-vectors
// ---------------------------------------------------------------------------

void vec3_assign(double* v, double x, double y, double z) {
  v[0] = x;
  v[1] = y;
  v[2] = z;
}

void vec3_normalize(double* v) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len > 0.0) {
    const double inv = 1.0 / len;
    v[0] *= inv;
    v[1] *= inv;
    v[2] *= inv;
  }
}

void vec3_cross(double* out, const double* a, const double* b) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
