// The matrix library: OpenGL's column order, products, inversion, the
// projection and rotation builders.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/MatrixUtils.h"

namespace {

// Row r, column c.
double& at(double* m, int r, int c) { return m[c * 4 + r]; }

void expect_matrix_near(const double* got, const double* want, double tol, const char* note) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], tol) << note << " index " << i;
}

// m applied to the point (x, y, z, 1).
void apply_point(const double* m, double x, double y, double z, double out[4]) {
  out[0] = x, out[1] = y, out[2] = z, out[3] = 1.0;
  applyMatrixVec(out, m);
}

// Determinant by cofactors, for choosing well-conditioned random matrices.
double det3(double a, double b, double c, double d, double e, double f, double g, double h, double i) {
  return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}
double det4(const double* m) {
  double s = 0.0;
  for (int c = 0; c < 4; ++c) {
    double minor[9];
    int    k = 0;
    for (int r = 1; r < 4; ++r)
      for (int cc = 0; cc < 4; ++cc)
        if (cc != c) minor[k++] = m[cc * 4 + r];
    const double d = det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
    s += ((c % 2) ? -1.0 : 1.0) * m[c * 4] * d;
  }
  return s;
}

}  // namespace

TEST(Matrix, LayoutIsColumnMajor) {
  double m[16];
  setIdentityMatrix(m);
  expect_matrix_near(m, gIdentity, 0.0, "identity");
  applyTranslation(m, 3.0, -4.0, 5.5);
  EXPECT_EQ(m[12], 3.0);
  EXPECT_EQ(m[13], -4.0);
  EXPECT_EQ(m[14], 5.5);
  EXPECT_EQ(m[15], 1.0);

  double c[16];
  copyMatrix(c, m);
  expect_matrix_near(c, m, 0.0, "copy");
}

TEST(Matrix, ProductAppliesRightFactorFirst) {
  // a: translate by +1 in x; b: scale by 2. a x b on (1, 0, 0) scales
  // first, then moves: (3, 0, 0). b x a moves first: (4, 0, 0).
  double a[16], b[16], ab[16], ba[16], p[4];
  setIdentityMatrix(a);
  applyTranslation(a, 1.0, 0.0, 0.0);
  setIdentityMatrix(b);
  at(b, 0, 0) = at(b, 1, 1) = at(b, 2, 2) = 2.0;
  multMatrices(ab, a, b);
  multMatrices(ba, b, a);
  apply_point(ab, 1, 0, 0, p);
  EXPECT_DOUBLE_EQ(p[0], 3.0);
  apply_point(ba, 1, 0, 0, p);
  EXPECT_DOUBLE_EQ(p[0], 4.0);

  // applyTranslation(m) equals m x translation.
  double r[16], t[16], rt[16];
  buildRotation(r, 37.0, 1.0, 2.0, 3.0);
  setIdentityMatrix(t);
  applyTranslation(t, 2.0, -1.0, 0.5);
  multMatrices(rt, r, t);
  applyTranslation(r, 2.0, -1.0, 0.5);
  expect_matrix_near(r, rt, 1e-14, "translation product");
}

TEST(Matrix, ApplyMatrixVecWorksInPlace) {
  // A matrix whose every row reads every component: in place must use the
  // vector as it was.
  double m[16];
  for (int i = 0; i < 16; ++i) m[i] = i + 1;  // row r, column c = 4c + r + 1
  double v[4] = {1, 2, 3, 4};
  applyMatrixVec(v, m);
  // row 0: 1*1 + 5*2 + 9*3 + 13*4 = 90; row 1: 2 + 12 + 30 + 56 = 100; ...
  EXPECT_DOUBLE_EQ(v[0], 90);
  EXPECT_DOUBLE_EQ(v[1], 100);
  EXPECT_DOUBLE_EQ(v[2], 110);
  EXPECT_DOUBLE_EQ(v[3], 120);
}

TEST(Matrix, InvertKnownMatrices) {
  double id[16], out[16];
  setIdentityMatrix(id);
  EXPECT_EQ(invertMatrix(out, id), 1);
  expect_matrix_near(out, gIdentity, 0.0, "identity");

  // Scale and translation: the inverse scales by the reciprocals and moves
  // back by the scaled offset.
  double st[16];
  setIdentityMatrix(st);
  at(st, 0, 0) = 2.0, at(st, 1, 1) = 4.0, at(st, 2, 2) = 5.0;
  at(st, 0, 3) = 6.0, at(st, 1, 3) = 8.0, at(st, 2, 3) = -10.0;
  ASSERT_EQ(invertMatrix(out, st), 1);
  double want[16];
  setIdentityMatrix(want);
  at(want, 0, 0) = 0.5, at(want, 1, 1) = 0.25, at(want, 2, 2) = 0.2;
  at(want, 0, 3) = -3.0, at(want, 1, 3) = -2.0, at(want, 2, 3) = 2.0;
  expect_matrix_near(out, want, 1e-15, "scale and translation");

  // A permutation has 0 at (0, 0) and everywhere off its ones: regular only
  // through the row swaps. Its inverse is its transpose.
  double perm[16] = {0};
  at(perm, 0, 2) = at(perm, 1, 0) = at(perm, 2, 3) = at(perm, 3, 1) = 1.0;
  ASSERT_EQ(invertMatrix(out, perm), 1);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(at(out, r, c), at(perm, c, r)) << r << "," << c;
}

TEST(Matrix, InvertSingularLeavesOutputAlone) {
  struct Case {
    const char* note;
    int         zero_row;  // -1: none
    int         zero_col;  // -1: none
  } cases[] = {
      {"zero row 0", 0, -1},    {"zero row 2", 2, -1},    {"zero row 3", 3, -1},
      {"zero column 0", -1, 0}, {"zero column 1", -1, 1}, {"zero column 3", -1, 3},
  };
  for (const Case& c : cases) {
    double m[16];
    buildRotation(m, 20.0, 1.0, 1.0, 0.0);
    applyTranslation(m, 1.0, 2.0, 3.0);
    if (c.zero_row >= 0)
      for (int k = 0; k < 4; ++k) at(m, c.zero_row, k) = 0.0;
    if (c.zero_col >= 0)
      for (int r = 0; r < 4; ++r) at(m, r, c.zero_col) = 0.0;
    double out[16];
    for (double& v : out) v = 7.0;
    EXPECT_EQ(invertMatrix(out, m), 0) << c.note;
    for (double v : out) EXPECT_EQ(v, 7.0) << c.note;
  }
}

TEST(Matrix, InverseTimesMatrixIsIdentityOnRandomMatrices) {
  std::mt19937                           gen(12345);
  std::uniform_real_distribution<double> u(-10.0, 10.0);
  int                                    tried = 0;
  while (tried < 2000) {
    double m[16];
    for (double& v : m) v = u(gen);
    // Keep to matrices far from singular, where the product is exact to a
    // few units of rounding; scale the determinant by the entries' size.
    if (std::fabs(det4(m)) < 1e2) continue;
    ++tried;
    double inv[16], p[16], q[16];
    ASSERT_EQ(invertMatrix(inv, m), 1);
    multMatrices(p, inv, m);
    multMatrices(q, m, inv);
    expect_matrix_near(p, gIdentity, 1e-9, "inv x m");
    expect_matrix_near(q, gIdentity, 1e-9, "m x inv");
    if (testing::Test::HasFailure()) return;
  }
}

TEST(Matrix, RotationCases) {
  const double s = std::sqrt(0.5);
  struct Case {
    const char* note;
    double      angle, ax, ay, az;
    double      in[3], want[3];
  } cases[] = {
      {"z axis", 90, 0, 0, 1, {1, 0, 0}, {0, 1, 0}},
      {"negative z axis, length ignored", 90, 0, 0, -5, {1, 0, 0}, {0, -1, 0}},
      {"y axis", 90, 0, 1, 0, {1, 0, 0}, {0, 0, -1}},
      {"negative y axis", 90, 0, -3, 0, {1, 0, 0}, {0, 0, 1}},
      {"x axis", 90, 1, 0, 0, {0, 1, 0}, {0, 0, 1}},
      {"negative x axis", 90, -2, 0, 0, {0, 1, 0}, {0, 0, -1}},
      {"zero axis is the identity", 30, 0, 0, 0, {1, 2, 3}, {1, 2, 3}},
      {"axis shorter than 0.0001 is the identity", 30, 0.00003, 0.00004, 0, {1, 2, 3}, {1, 2, 3}},
      // About (1, 1, 0)/sqrt 2: (1, 0, 0) splits into (0.5, 0.5, 0) along the
      // axis, which stays, and (0.5, -0.5, 0) across it, which turns to
      // axis x (1, 0, 0) = (0, 0, -sqrt 0.5).
      {"diagonal axis", 90, 1, 1, 0, {1, 0, 0}, {0.5, 0.5, -s}},
      {"half turn about the diagonal", 180, 1, 1, 0, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    double m[16], p[4];
    buildRotation(m, c.angle, c.ax, c.ay, c.az);
    apply_point(m, c.in[0], c.in[1], c.in[2], p);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.want[k], 1e-12) << c.note << " component " << k;
    EXPECT_NEAR(p[3], 1.0, 0.0) << c.note;
  }
}

TEST(Matrix, GeneralRotationIsOrthonormalAndFixesItsAxis) {
  double m[16];
  buildRotation(m, 73.0, 1.0, -2.0, 3.0);
  double p[4];
  apply_point(m, 1.0, -2.0, 3.0, p);
  EXPECT_NEAR(p[0], 1.0, 1e-12);
  EXPECT_NEAR(p[1], -2.0, 1e-12);
  EXPECT_NEAR(p[2], 3.0, 1e-12);
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double d = 0.0;
      for (int r = 0; r < 3; ++r) d += at(m, r, a) * at(m, r, b);
      EXPECT_NEAR(d, a == b ? 1.0 : 0.0, 1e-12) << a << "," << b;
    }
  EXPECT_NEAR(det4(m), 1.0, 1e-12);
}

TEST(Matrix, FrustumAndOrthoMapTheirBoundsToTheUnitCube) {
  double f[16], p[4];
  buildFrustumMatrix(f, -1, 1, -1, 1, 1, 10);
  apply_point(f, 0, 0, -1, p);
  EXPECT_NEAR(p[2] / p[3], -1.0, 1e-12);
  apply_point(f, 0, 0, -10, p);
  EXPECT_NEAR(p[2] / p[3], 1.0, 1e-12);
  // The near plane's corner lands on the corner of the cube.
  apply_point(f, 1, -1, -1, p);
  EXPECT_NEAR(p[0] / p[3], 1.0, 1e-12);
  EXPECT_NEAR(p[1] / p[3], -1.0, 1e-12);

  // An off-centre frustum: its right top near corner goes to (1, 1, -1).
  buildFrustumMatrix(f, 0, 4, 1, 3, 2, 6);
  apply_point(f, 4, 3, -2, p);
  EXPECT_NEAR(p[0] / p[3], 1.0, 1e-12);
  EXPECT_NEAR(p[1] / p[3], 1.0, 1e-12);
  EXPECT_NEAR(p[2] / p[3], -1.0, 1e-12);

  double o[16];
  buildOrthoMatrix(o, 0, 10, 0, 20, -1, 1);
  apply_point(o, 10, 20, -1, p);
  EXPECT_NEAR(p[0], 1.0, 1e-12);
  EXPECT_NEAR(p[1], 1.0, 1e-12);
  EXPECT_NEAR(p[2], 1.0, 1e-12);
  EXPECT_EQ(p[3], 1.0);
  apply_point(o, 0, 0, 1, p);
  EXPECT_NEAR(p[0], -1.0, 1e-12);
  EXPECT_NEAR(p[1], -1.0, 1e-12);
  EXPECT_NEAR(p[2], -1.0, 1e-12);
}

TEST(Matrix, Vec3Helpers) {
  double v[3];
  vec3_assign(v, 0, 0, 0);
  vec3_normalize(v);
  EXPECT_EQ(v[0], 0.0);
  EXPECT_EQ(v[1], 0.0);
  EXPECT_EQ(v[2], 0.0);
  vec3_assign(v, 3, 0, -4);
  vec3_normalize(v);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[1], 0.0);
  EXPECT_DOUBLE_EQ(v[2], -0.8);

  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  double       z[3];
  vec3_cross(z, x, y);
  EXPECT_EQ(z[0], 0.0);
  EXPECT_EQ(z[1], 0.0);
  EXPECT_EQ(z[2], 1.0);
  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  vec3_cross(z, a, b);  // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4)
  EXPECT_EQ(z[0], -3.0);
  EXPECT_EQ(z[1], 6.0);
  EXPECT_EQ(z[2], -3.0);
}
