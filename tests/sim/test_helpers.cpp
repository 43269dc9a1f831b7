// Tests of the rounding and wrapping helpers, the vector turn, the power
// predicates and the single-lever throttle.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "flightmodel/FLTUTIL.h"
#include "sim/autopilot.h"
#include "sim/integ_acf.h"
#include "sim_test_support.h"

namespace {

TEST(NumericHelpers, IntroundAndWraps) {
  struct {
    float x;
    int   r;
  } rounds[] = {{2.5f, 3}, {-2.5f, -3}, {2.49f, 2}, {-0.5f, -1}, {0.49f, 0}, {0.0f, 0}, {-0.49f, 0}, {1e12f, INT32_MAX}};
  for (auto& c : rounds) EXPECT_EQ(intround(c.x), c.r) << c.x;
  EXPECT_EQ(intround(NAN), 0);
  // The truncating twin: toward zero, with the same limits.
  struct {
    float x;
    int   r;
  } truncs[] = {{2.9f, 2},          {-2.9f, -2},          {0.99f, 0},         {-0.99f, 0},
                {2147483520.0f, 2147483520}, {2147483648.0f, INT32_MAX}, {-2147483648.0f, INT32_MIN},
                {1e30f, INT32_MAX}, {-1e30f, INT32_MIN}, {INFINITY, INT32_MAX}, {-INFINITY, INT32_MIN}};
  for (auto& c : truncs) EXPECT_EQ(inttrunc(c.x), c.r) << c.x;
  EXPECT_EQ(inttrunc(NAN), 0);
  struct {
    double x, lo, hi, r;
  } wraps[] = {{190, -180, 180, -170}, {-180, -180, 180, -180}, {180, -180, 180, 180}, {540, -180, 180, 180},
               {5, 0, 0, 5},           {-1, 0, 360, 359},       {720.5, 0, 360, 0.5}, {-1e7, 0, 360, 80}};
  for (auto& c : wraps) {
    EXPECT_NEAR(dobwrap(c.x, c.lo, c.hi), c.r, 1e-6) << c.x;
    EXPECT_NEAR(fltwrap((float)c.x, (float)c.lo, (float)c.hi), (float)c.r, 1e-3) << c.x;
  }
  EXPECT_TRUE(std::isinf(dobwrap(INFINITY, 0, 360)));
}

// Huge finite values: a wrap by steps of the range stalls once one ulp of x
// exceeds the range (x - 360 rounds back to x), so each call runs in a
// child first with an alarm set; a stalled call ends the child by the
// signal. Expected remainders by hand: 2^24 = 1 (mod 45) and every power of
// two from 2^3 up is 0 (mod 8), so 2^100 = 16, 2^127 = 128 (mod 360);
// 45 * 2^100 = 0; FLT_MAX = (2^24 - 1) * 2^104 = 135 * 256 = 0; DBL_MAX =
// (2^53 - 1) * 2^971 = 31 * 248 = 128 (mod 360). Above hi a remainder of 0
// lands on hi, below lo on lo.
TEST(NumericHelpers, WrapsOfHugeValuesReturnInsideTheRange) {
  const double two100 = std::ldexp(1.0, 100), two127 = std::ldexp(1.0, 127);
  struct {
    double x, lo, hi, r;
  } cases[] = {
      {two100, -180, 180, 16},          {-two100, -180, 180, -16},       {two127, -180, 180, 128},
      {-two127, -180, 180, -128},       {45 * two100, 0, 360, 360},      {-45 * two100, 0, 360, 0},
      {45 * two100, -180, 180, 0},      {FLT_MAX, 0, 360, 360},          {-FLT_MAX, 0, 360, 0},
      {FLT_MAX, -180, 180, 0},
      {180, -180, 180, 180},            {-180, -180, 180, -180},         {360, 0, 360, 360},
      {0, 0, 360, 0},                   {720, 0, 360, 360},              {-720, 0, 360, 0},
  };
  // A sweep of magnitudes 1e17 .. 3e38, both signs, over the program's ranges.
  std::vector<float> sweep;
  for (double m = 1e17; m <= 3e38; m *= 1.37) sweep.push_back((float)m), sweep.push_back((float)-m);
  sweep.push_back(3e38f);
  sweep.push_back(-3e38f);
  const float ranges[][2] = {{-180, 180}, {0, 360}, {-90, 90}, {0, 86400}};
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto every_call = [&] {
    alarm(20);
    for (const auto& c : cases) (void)dobwrap(c.x, c.lo, c.hi), (void)fltwrap((float)c.x, (float)c.lo, (float)c.hi);
    for (float x : sweep)
      for (const auto& g : ranges) (void)fltwrap(x, g[0], g[1]), (void)dobwrap(x, g[0], g[1]);
    (void)dobwrap(DBL_MAX, -180, 180), (void)dobwrap(1e300, 0, 360), (void)dobwrap(-1e300, 0, 360);
    std::exit(0);
  };
  EXPECT_EXIT(every_call(), ::testing::ExitedWithCode(0), "");
  if (HasFailure()) return;  // a call stalls: do not run it here
  for (const auto& c : cases) {
    EXPECT_EQ(fltwrap((float)c.x, (float)c.lo, (float)c.hi), (float)c.r) << c.x << " in " << c.lo << ".." << c.hi;
    EXPECT_EQ(dobwrap(c.x, c.lo, c.hi), c.r) << c.x << " in " << c.lo << ".." << c.hi;
  }
  EXPECT_EQ(dobwrap(DBL_MAX, -180, 180), 128.0);
  for (float x : sweep)
    for (const auto& g : ranges) {
      const float  f = fltwrap(x, g[0], g[1]);
      const double d = dobwrap(x, g[0], g[1]);
      EXPECT_TRUE(f >= g[0] && f <= g[1]) << x << " -> " << f;
      EXPECT_TRUE(d >= g[0] && d <= g[1]) << x << " -> " << d;
    }
  for (double x : {1e300, -1e300, 1e200, -1e17})
    EXPECT_TRUE(dobwrap(x, 0, 360) >= 0 && dobwrap(x, 0, 360) <= 360) << x;
}

// rot_quat with the identity, a 90-degree turn about down (east goes south)
// and a scaled quaternion (the square of the scale multiplies the vector).
TEST(NumericHelpers, RotQuat) {
  const float id[4] = {1, 0, 0, 0};
  float       x, y, z;
  rot_quat(id, 1, 2, 3, &x, &y, &z);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 2);
  EXPECT_FLOAT_EQ(z, 3);
  const float s = std::sqrt(0.5f), down90[4] = {s, 0, 0, s};
  // Turning +90 about down carries north onto east: a vector north (z = -1)
  // comes out east (x = +1).
  rot_quat(down90, 0, 0, -1, &x, &y, &z);
  EXPECT_NEAR(x, 1, 1e-6);
  EXPECT_NEAR(y, 0, 1e-6);
  EXPECT_NEAR(z, 0, 1e-6);
  // About east by +90 (nose up): north goes up.
  const float east90[4] = {s, 0, s, 0};
  rot_quat(east90, 0, 0, -1, &x, &y, &z);
  EXPECT_NEAR(y, 1, 1e-6);
  const float two[4] = {2, 0, 0, 0};
  x = 1, y = 0, z = 0;
  rot_quat(two, x, y, z, &x, &y, &z);  // outputs alias the inputs
  EXPECT_FLOAT_EQ(x, 4);
}

class Power : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() { sim_test::reset_sim(); }
};

TEST_F(Power, BusSupplyTable) {
  veh[0].num_engines  = 2;
  stg.battery         = 1;
  flt[0].engn[0].bat_volt = flt[0].engn[1].bat_volt = 0.04f;
  EXPECT_EQ(esys_working(0), 0);  // 0.08
  flt[0].engn[0].bat_volt = flt[0].engn[1].bat_volt = 0.06f;
  EXPECT_EQ(esys_working(0), 1);  // 0.12
  EXPECT_EQ(avio_working(0), 0);  // avionics off
  stg.avionics = 1;
  EXPECT_EQ(avio_working(0), 1);
  EXPECT_EQ(ac_working(0), 0);  // no inverter
  stg.inverter[1] = 1;
  EXPECT_EQ(ac_working(0), 1);
  flt[0].fail_stat[375] = FAIL_STAT_FAILED;
  EXPECT_EQ(ac_working(0), 0);
  flt[0].fail_stat[372] = FAIL_STAT_FAILED;
  EXPECT_EQ(esys_working(0), 0);
  EXPECT_EQ(esys_working(1), 1);  // bus 1 needs both failed
  flt[0].fail_stat[373] = FAIL_STAT_FAILED;
  EXPECT_EQ(esys_working(1), 0);

  reset();
  veh[0].num_engines      = 1;
  stg.generator[0]        = 1;
  veh[0].engn[0].engn_type = 4;
  flt[0].engn[0].N1       = 60;
  EXPECT_EQ(esys_working(0), 1);
  flt[0].engn[0].N1 = 1.2f;  // 0.08
  EXPECT_EQ(esys_working(0), 0);
  veh[0].engn[0].engn_type = 0, flt[0].engn[0].N1 = 60;  // piston generators do not count
  EXPECT_EQ(esys_working(0), 0);
  reset();  // no engines: engine 0 still counts
  stg.battery = 1, flt[0].engn[0].bat_volt = 1;
  EXPECT_EQ(esys_working(0), 1);
  EXPECT_EQ(ins_ref(4), 0);
  EXPECT_EQ(ins_ref(-1), 0);
  ins_over_2_start = 100, ins_index = 7;
  EXPECT_EQ(ins_ref(2), 107);
  ins_over_2_start = 0, ins_index = 0;
}

TEST(SingleLever, ThrottleAndPropTable) {
  sim_test::reset_sim();
  veh[0].auto_omega_idle = 20, veh[0].auto_omega_open = 30, veh[0].auto_omega_fire = 40;
  veh[0].RSC_mingreen_ENGN = 20, veh[0].RSC_redline_PROP = 40;
  struct {
    float lever, thro, prop;
  } cases[] = {{0.25f, 0.5f, 0.25f}, {0.75f, 1.0f, 0.75f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.5f}};
  for (auto& c : cases) {
    float t = c.lever, pr = 0;
    auto_set_thro_prop(t, &t, &pr);  // the throttle output aliases the lever
    EXPECT_FLOAT_EQ(t, c.thro) << c.lever;
    EXPECT_FLOAT_EQ(pr, c.prop) << c.lever;
  }
  float t, pr;
  veh[0].auto_omega_open = 20;  // k = 0
  auto_set_thro_prop(0.3f, &t, &pr);
  EXPECT_FLOAT_EQ(t, 0.5f);
  veh[0].auto_omega_idle = veh[0].auto_omega_open = veh[0].auto_omega_fire = 20.5f;  // span 1: k = 0 too
  auto_set_thro_prop(0.9f, &t, &pr);
  EXPECT_FLOAT_EQ(t, 0.5f);
  EXPECT_FLOAT_EQ(pr, 0.025f);
  veh[0].RSC_redline_PROP = 20;  // an empty prop-lever scale
  auto_set_thro_prop(0.9f, &t, &pr);
  EXPECT_FLOAT_EQ(pr, 0.5f);
  sim_test::reset_sim();

  con.lcl_a = 340.294f, con.lcl_sig = 1.0f;
  EXPECT_NEAR(kias_with_mach(0.5f), 330.7f, 0.5f);  // 170.1 m/s in knots
  con.lcl_sig = 0.25f;
  EXPECT_NEAR(kias_with_mach(0.5f), 165.4f, 0.3f);
  sim_test::reset_sim();
}

}  // namespace
