// The float and axis helpers, the repeatable random ratio, the velocity the
// rotation adds at a point, the attitude quaternions and the chord ratio of
// the control surfaces. Expected values are hand arithmetic.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/quaternion.h"
#include "models/pln_build_geo.h"
#include "support/test_support.h"

namespace {

const float kFltNaN = std::numeric_limits<float>::quiet_NaN();

TEST(FloatHelpers, Table) {
  struct Case {
    const char* what;
    float       got, want;
  };
  const Case cases[] = {
      {"interp on equal x is the mean", interp(1, 10, 1, 20, 5), 15},
      {"interp past the far end holds it", interp(0, 0, 10, 100, 20), 100},
      {"interp before the start of a falling line", interp(0, 100, 10, 0, -5), 100},
      {"interp inside", interp(0, 0, 10, 100, 2.5f), 25},
      {"fltlim with swapped bounds gives lo", fltlim(5, 10, 0), 10},
      {"fltlim below", fltlim(-3, -1, 1), -1},
      {"fltlim above", fltlim(3, -1, 1), 1},
      {"fltlim inside", fltlim(0.5f, -1, 1), 0.5f},
      {"sign of 0", sign(0), 1},
      {"sign of -0.1", sign(-0.1f), -1},
      {"sign of NaN", sign(kFltNaN), 1},
      {"sqr", sqr(-3), 9},
      {"flt_abs", flt_abs(-2.5f), 2.5f},
      {"fltmax2", fltmax2(2, 3), 3},
      {"fltmin2", fltmin2(2, 3), 2},
      {"fltmax2 with a NaN gives b", fltmax2(kFltNaN, 3), 3},
      {"fltmin2 with a NaN gives b", fltmin2(kFltNaN, 3), 3},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
  EXPECT_TRUE(std::isnan(fltlim(kFltNaN, 0, 1)));
}

// flt_atan2 takes a short form for a positive x and a modest quotient and
// hands everything else to atan2f; flt_sincos gives sinf's and cosf's
// values. Both must be the library's to the bit, on either side of each
// bound of the short form and in every quadrant.
TEST(FloatHelpers, AngleFunctionsAreTheLibrarysToTheBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float big = 0x1p40f;
  struct Case {
    float y, x;
  };
  const Case cases[] = {
      {0.3f, 1.0f},  {-0.3f, 1.0f}, {5.0f, 0.01f},   {-5.0f, 0.01f},  {0.3f, -1.0f},   {-0.3f, -1.0f},
      {2.0f, 0.0f},  {-2.0f, 0.0f}, {0.0f, 3.0f},    {-0.0f, 3.0f},   {0.0f, -3.0f},   {-0.0f, -3.0f},
      {0.0f, 0.0f},  {-0.0f, -0.0f}, {1.0f, 1e-39f}, {1e-39f, 1.0f},  {big, 1.0f},     {-big, 1.0f},
      {big * 0.999f, 1.0f}, {1.0f, inf}, {inf, 1.0f}, {inf, inf},     {kFltNaN, 1.0f}, {1.0f, kFltNaN},
      {3e38f, 3e38f}, {-1e-30f, 1e30f}, {0.0417f, 61.2f}, {-12.5f, 250.0f},
  };
  for (const Case& c : cases) {
    const float got = flt_atan2(c.y, c.x), want = atan2f(c.y, c.x);
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << c.y << ", " << c.x;
      continue;
    }
    EXPECT_EQ(got, want) << c.y << ", " << c.x;
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << c.y << ", " << c.x;  // -0 is not +0 here
  }
  std::mt19937 rng(115);
  std::uniform_real_distribution<float> angle(-1000.0f, 1000.0f);
  for (int i = 0; i < 2000; i++) {
    const float y = angle(rng), x = angle(rng);
    EXPECT_EQ(flt_atan2(y, x), atan2f(y, x)) << y << ", " << x;
    float s = 0.0f, co = 0.0f;
    flt_sincos(y, &s, &co);
    EXPECT_EQ(s, sinf(y)) << y;
    EXPECT_EQ(co, cosf(y)) << y;
  }
}

TEST(SeedRand, SameSeedSameValueAndNegativeSeedsInTable) {
  init_randrat();
  EXPECT_FLOAT_EQ(flt_seedrand(2, 4, 17), 2 + 2 * randrat[17]);
  EXPECT_FLOAT_EQ(flt_seedrand(2, 4, 10017), flt_seedrand(2, 4, 17));
  // -1 is 9999 past a multiple of 10000; -10000 is 0.
  EXPECT_FLOAT_EQ(flt_seedrand(0, 1, -1), randrat[9999]);
  EXPECT_FLOAT_EQ(flt_seedrand(0, 1, -10000), randrat[0]);
  EXPECT_FLOAT_EQ(flt_seedrand(0, 1, std::numeric_limits<int>::min()), randrat[(10000 - 7483648 % 10000) % 10000]);
}

struct Angles {
  float sp, cp, st, ct, sf, cf;
};
Angles angles(float psi, float the, float phi) {
  const double k = M_PI / 180;
  return {(float)sin(psi * k), (float)cos(psi * k), (float)sin(the * k),
          (float)cos(the * k), (float)sin(phi * k), (float)cos(phi * k)};
}

TEST(Axes, HeadingQuarterTurnAndIdentity) {
  float        x, y, z;
  const Angles a = angles(90, 0, 0);
  wrl_to_any(1, 0, 0, &x, &y, &z, a.sp, a.cp, a.st, a.ct, a.sf, a.cf);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, 0, 1e-6);
  EXPECT_NEAR(z, -1, 1e-6);
  const Angles o = angles(0, 0, 0);
  wrl_to_any(1, 2, 3, &x, &y, &z, o.sp, o.cp, o.st, o.ct, o.sf, o.cf);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 3);
  any_to_wrl(1, 2, 3, &x, &y, &z, o.sp, o.cp, o.st, o.ct, o.sf, o.cf);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 3);
  // Pitched up 90 degrees, the aircraft's nose (-z) points up in the world.
  const Angles up = angles(0, 90, 0);
  any_to_wrl(0, 0, -1, &x, &y, &z, up.sp, up.cp, up.st, up.ct, up.sf, up.cf);
  EXPECT_NEAR(y, 1, 1e-6);
}

TEST(Axes, RoundTripsAtRandomAttitudes) {
  std::mt19937                          rng(7);
  std::uniform_real_distribution<float> ang(-180, 180), val(-100, 100);
  for (int i = 0; i < 500; i++) {
    const Angles a    = angles(ang(rng), ang(rng) / 2, ang(rng));
    const float  v[3] = {val(rng), val(rng), val(rng)};
    float        b[3], w[3];
    wrl_to_any(v[0], v[1], v[2], &b[0], &b[1], &b[2], a.sp, a.cp, a.st, a.ct, a.sf, a.cf);
    any_to_wrl(b[0], b[1], b[2], &w[0], &w[1], &w[2], a.sp, a.cp, a.st, a.ct, a.sf, a.cf);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(w[k], v[k], 1e-3f);
    // A turn keeps the length.
    EXPECT_NEAR(std::hypot(b[0], b[1], b[2]), std::hypot(v[0], v[1], v[2]), 1e-3f);
  }
}

TEST(Axes, RotationVelocityAtAPoint) {
  clear_flt(0);
  flt[0].Prad = 1;
  flt[0].Qrad = 2;
  flt[0].Rrad = 3;
  float vx = 10, vy = 20, vz = 30;
  inc_v(&vx, &vy, &vz, 1, 0, 0);  // right wing tip: vy += P x, vz += -R x
  EXPECT_FLOAT_EQ(vx, 10);
  EXPECT_FLOAT_EQ(vy, 21);
  EXPECT_FLOAT_EQ(vz, 27);
  vx = vy = vz = 0;
  inc_v(&vx, &vy, &vz, 0, 2, 5);  // vx = R z - P y, vy = Q z, vz = -Q y
  EXPECT_FLOAT_EQ(vx, 13);
  EXPECT_FLOAT_EQ(vy, 10);
  EXPECT_FLOAT_EQ(vz, -4);
  clear_flt(0);
}

// ---------------------------------------------------------------------------
// Quaternions
// ---------------------------------------------------------------------------
class Quaternion : public ::testing::Test {
protected:
  void SetUp() override { set_unit_factors(); }
};

TEST_F(Quaternion, KnownAttitudes) {
  float q[4], psi, the, phi;
  init_quaternion(0, 0, 0, q);
  EXPECT_FLOAT_EQ(q[0], 1);
  EXPECT_EQ(q[1], 0);
  EXPECT_EQ(q[2], 0);
  EXPECT_EQ(q[3], 0);
  quat_to_euler(q, &psi, &the, &phi);
  EXPECT_EQ(psi, 0);
  EXPECT_EQ(the, 0);
  EXPECT_EQ(phi, 0);

  init_quaternion(90, 0, 0, q);
  EXPECT_NEAR(q[0], std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(q[3], std::sqrt(0.5), 1e-6);
  quat_to_euler(q, &psi, &the, &phi);
  EXPECT_NEAR(psi, 90, 1e-4);

  // Heading stays within 0..360; pitch and roll keep their sign.
  init_quaternion(-10, -10, -10, q);
  quat_to_euler(q, &psi, &the, &phi);
  EXPECT_NEAR(psi, 350, 1e-3);
  EXPECT_NEAR(the, -10, 1e-3);
  EXPECT_NEAR(phi, -10, 1e-3);
}

TEST_F(Quaternion, RandomRoundTrips) {
  std::mt19937                          rng(11);
  std::uniform_real_distribution<float> h(0, 359.9f), p(-89, 89), r(-179.9f, 179.9f);
  for (int i = 0; i < 1000; i++) {
    const float a = h(rng), b = p(rng), c = r(rng);
    float       q[4], psi, the, phi;
    init_quaternion(a, b, c, q);
    quat_to_euler(q, &psi, &the, &phi);
    // Compare angles modulo a full turn.
    auto diff = [](float x, float y) { return std::remainder(x - y, 360.0f); };
    EXPECT_NEAR(diff(psi, a), 0, 2e-3) << a << " " << b << " " << c;
    EXPECT_NEAR(the, b, 2e-3);
    EXPECT_NEAR(diff(phi, c), 0, 2e-3);
  }
}

TEST_F(Quaternion, ScaledIsRenormalisedAndZeroBecomesIdentity) {
  float q[4];
  init_quaternion(30, 20, 10, q);
  float q2[4] = {2 * q[0], 2 * q[1], 2 * q[2], 2 * q[3]};
  float psi, the, phi, psi2, the2, phi2;
  quat_to_euler(q, &psi, &the, &phi);
  quat_to_euler(q2, &psi2, &the2, &phi2);
  EXPECT_NEAR(psi2, psi, 1e-3);
  EXPECT_NEAR(phi2, phi, 1e-3);
  EXPECT_NEAR(q2[0] * q2[0] + q2[1] * q2[1] + q2[2] * q2[2] + q2[3] * q2[3], 1, 1e-5);
  // The pitch comes from the unscaled S, 4 times the unit one, limited to +-1.
  EXPECT_NEAR(the2, -std::asin(std::fmin(1.0, std::fmax(-1.0, 4 * 2 * (q[1] * q[3] - q[0] * q[2])))) * 180 / M_PI,
              1e-3);

  float z[4] = {0, 0, 0, 0};
  quat_to_euler(z, &psi, &the, &phi);
  EXPECT_EQ(z[0], 1);
  EXPECT_EQ(z[1] + z[2] + z[3], 0);
  EXPECT_EQ(psi, 0);
  EXPECT_EQ(the, 0);
  EXPECT_EQ(phi, 0);
}

// The Hamilton product against the multiplication table of 1, i, j, k
// (i j = k, j i = -k, i i = -1, ...) and two products worked by hand, in
// both orders; every one of the sixteen terms counts in the last two.
TEST_F(Quaternion, ProductTable) {
  const struct {
    float a[4], b[4], want[4];
  } cases[] = {
      {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}},    // 1 i = i
      {{0, 1, 0, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}},   // i i = -1
      {{0, 0, 1, 0}, {0, 0, 1, 0}, {-1, 0, 0, 0}},   // j j = -1
      {{0, 0, 0, 1}, {0, 0, 0, 1}, {-1, 0, 0, 0}},   // k k = -1
      {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},    // i j = k
      {{0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, -1}},   // j i = -k
      {{0, 0, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}},    // j k = i
      {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, -1, 0, 0}},   // k j = -i
      {{0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}},    // k i = j
      {{0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, -1, 0}},   // i k = -j
      // (1 + 2i + 3j + 4k)(5 + 6i + 7j + 8k):
      // w = 5 - 12 - 21 - 32, x = 6 + 10 + 24 - 28, y = 7 - 16 + 15 + 24, z = 8 + 14 - 18 + 20.
      {{1, 2, 3, 4}, {5, 6, 7, 8}, {-60, 12, 30, 24}},
      // (5 + 6i + 7j + 8k)(1 + 2i + 3j + 4k):
      // w = 5 - 12 - 21 - 32, x = 10 + 6 + 28 - 24, y = 15 - 24 + 7 + 16, z = 20 + 18 - 14 + 8.
      {{5, 6, 7, 8}, {1, 2, 3, 4}, {-60, 20, 14, 32}},
  };
  for (const auto& c : cases) {
    float out[4];
    mul_quat(c.a, c.b, out);
    for (int i = 0; i < 4; i++)
      EXPECT_EQ(out[i], c.want[i]) << "(" << c.a[0] << " " << c.a[1] << " " << c.a[2] << " " << c.a[3] << ") x ("
                                   << c.b[0] << " " << c.b[1] << " " << c.b[2] << " " << c.b[3] << ") term " << i;
  }
}

TEST_F(Quaternion, ProductMayAliasEitherInput) {
  float a[4], b[4], sep[4];
  init_quaternion(40, 10, -20, a);
  init_quaternion(3, -2, 1, b);
  mul_quat(a, b, sep);
  float left[4] = {a[0], a[1], a[2], a[3]};
  mul_quat(left, b, left);
  float right[4] = {b[0], b[1], b[2], b[3]};
  mul_quat(a, right, right);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(left[i], sep[i]);
    EXPECT_EQ(right[i], sep[i]);
  }
  // Two heading steps add up: 40 + 3 about the vertical when level.
  init_quaternion(40, 0, 0, a);
  init_quaternion(3, 0, 0, b);
  mul_quat(a, b, a);
  float psi, the, phi;
  quat_to_euler(a, &psi, &the, &phi);
  EXPECT_NEAR(psi, 43, 1e-3);
}

// ---------------------------------------------------------------------------
// Chord ratio of a control surface
// ---------------------------------------------------------------------------
TEST(ControlCrat, LinearBetweenItsEndsOverTheLocalChord) {
  clear_acf(0);
  veh_struct&      v = veh[0];
  veh_wing_struct& w = v.wing[8];
  w.els              = 10;
  w.Croot            = 2;
  w.Ctip             = 1;
  // Aileron from element 6 (chord 1.4) at 0.25 to element 10 (chord 1) at 0.3.
  w.ail1_elR   = 6;
  w.ail1_elT   = 10;
  v.ail1_cratR = 0.25f;
  v.ail1_cratT = 0.3f;
  EXPECT_NEAR(control_crat(0, 8, 6, 1), 0.25f, 1e-6);
  EXPECT_NEAR(control_crat(0, 8, 10, 1), 0.3f, 1e-6);
  // Half-way: chord (0.35 + 0.3) / 2 = 0.325 over the wing's 1.2.
  EXPECT_NEAR(control_crat(0, 8, 8, 1), 0.325f / 1.2f, 1e-6);
  // Outside its extent it extrapolates: at 2 (chord 1.8) 0.35 + (0.3 - 0.35) (-1) = 0.4.
  EXPECT_NEAR(control_crat(0, 8, 2, 1), 0.4f / 1.8f, 1e-6);
  // Ends at one element: the mean of the two end chords.
  w.fla1_elR   = 4;
  w.fla1_elT   = 4;
  v.fla1_cratR = 0.2f;
  v.fla1_cratT = 0.4f;
  EXPECT_NEAR(control_crat(0, 8, 7, 9), 0.3f * 1.6f / 1.3f, 1e-6);
  // Unknown codes.
  for (int code : {0, 11, 13, 25, -1}) EXPECT_EQ(control_crat(0, 8, 5, code), 0.0f) << code;
  // A wing of no elements has its mean chord everywhere, so only the ratios
  // run along the span: 0.25 + 0.05 (3 - 6) / 4.
  w.els = 0;
  EXPECT_NEAR(control_crat(0, 8, 3, 1), 0.2125f, 1e-6);
  clear_acf(0);
}

}  // namespace
