// The local frame of the loaded region and the small numeric, digit and
// colour helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "core/0_math_trig.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr double kEarthRad = 6378145.0;
constexpr double kMarsRad  = 3396200.0;

// Sets the planet and the region's south-west corner.
void set_frame(int planet, double lat_sou, double lon_wes) {
  env.planet  = planet;
  env.lat_sou = (float)lat_sou;
  env.lon_wes = (float)lon_wes;
  con.planet_rad = (float)(planet == 0 ? kEarthRad : kMarsRad);
}

struct Xyz {
  double x, y, z;
};

Xyz to_local(double lat, double lon, double ele) {
  Xyz p;
  xdob_xyz_with_latlonel(&p.x, &p.y, &p.z, lat, lon, ele);
  return p;
}

// The same frame built another way: the point and the origin as vectors
// from the planet's centre (x to 0 N 0 E, y to 0 N 90 E, z to the north
// pole), and the local axes as unit vectors east, up and south at the region
// centre (clat, clon).
Xyz reference_local(double R, double clat, double clon, double lat, double lon, double ele) {
  const double k = std::numbers::pi / 180.0;
  const double A = clat * k, L = clon * k, phi = lat * k, lam = lon * k;
  const double rho = R + ele;
  const double P[3] = {rho * std::cos(phi) * std::cos(lam), rho * std::cos(phi) * std::sin(lam), rho * std::sin(phi)};
  const double O[3] = {R * std::cos(A) * std::cos(L), R * std::cos(A) * std::sin(L), R * std::sin(A)};
  const double E[3] = {-std::sin(L), std::cos(L), 0.0};
  const double U[3] = {std::cos(A) * std::cos(L), std::cos(A) * std::sin(L), std::sin(A)};
  const double S[3] = {std::sin(A) * std::cos(L), std::sin(A) * std::sin(L), -std::cos(A)};
  const double d[3] = {P[0] - O[0], P[1] - O[1], P[2] - O[2]};
  auto         dot  = [&](const double* a) { return d[0] * a[0] + d[1] * a[1] + d[2] * a[2]; };
  return {dot(E), dot(U), dot(S)};
}

// Longitude difference brought into -180..180.
double lon_diff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

class Frame : public testing::Test {
protected:
  void SetUp() override { saved_env = env, saved_con = con; }
  void TearDown() override { env = saved_env, con = saved_con; }
  env_struct saved_env;
  con_struct saved_con;
};

}  // namespace

// ---------------------------------------------------------------------------
// Local frame
// ---------------------------------------------------------------------------

TEST_F(Frame, GoldenPoints) {
  struct Case {
    const char* note;
    int         planet;
    double      lat_sou, lon_wes;
    double      lat, lon, ele;
    Xyz         about;  // the rounded figures the frame is known by
    Xyz         slack;
  } cases[] = {
      {"centre, 1000 m up", 0, 47, 3, 48, 4.5, 1000, {0, 1000, 0}, {1e-6, 1e-6, 1e-6}},
      {"0.1 deg north of centre", 0, 47, 3, 48.1, 4.5, 0, {0, -9.7, -11.1e3}, {1e-6, 0.05, 50}},
      {"0.1 deg east of centre", 0, 47, 3, 48, 4.6, 0, {7.45e3, -4.35, -4.8}, {10, 0.05, 0.05}},
      {"corner of the region at 0 N 0 E", 0, 0, 0, 0, 0, 0, {-167e3, -3.16e3, 111e3}, {500, 10, 500}},
      {"Mars centre", 1, 0, 0, 3, 4.5, 0, {0, 0, 0}, {1e-6, 1e-6, 1e-6}},
      // Half a degree east along the parallel: u = R cos 10 (cos 0.5 - 1) =
      // -239.2 m toward the axis, so y = u cos 10 and z = u sin 10.
      {"across the date line", 0, 9, 179, 10, -179, 0, {54.8e3, -235.6, -41.5}, {50, 0.5, 0.5}},
  };
  for (const Case& c : cases) {
    set_frame(c.planet, c.lat_sou, c.lon_wes);
    const Xyz p = to_local(c.lat, c.lon, c.ele);
    EXPECT_NEAR(p.x, c.about.x, c.slack.x) << c.note;
    EXPECT_NEAR(p.y, c.about.y, c.slack.y) << c.note;
    EXPECT_NEAR(p.z, c.about.z, c.slack.z) << c.note;
    // And to the millimetre against the frame built from unit vectors.
    const double R    = c.planet == 0 ? kEarthRad : kMarsRad;
    const Xyz    want = reference_local(R, c.lat_sou + (c.planet ? 3 : 1), c.lon_wes + (c.planet ? 4.5 : 1.5), c.lat,
                                        c.lon, c.ele);
    EXPECT_NEAR(p.x, want.x, 1e-3) << c.note;
    EXPECT_NEAR(p.y, want.y, 1e-3) << c.note;
    EXPECT_NEAR(p.z, want.z, 1e-3) << c.note;
  }
}

TEST_F(Frame, InverseGoldenPoints) {
  struct Case {
    const char* note;
    double      lat_sou, lon_wes, lat, lon, want_lat, want_lon;
  } cases[] = {
      {"across the date line comes back west", 9, 179, 10, -179, 10, -179},
      {"more than 90 deg round is mirrored", 9, -1, 10, 120, 10, 61},
  };
  for (const Case& c : cases) {
    set_frame(0, c.lat_sou, c.lon_wes);
    const Xyz p = to_local(c.lat, c.lon, 0);
    double    lat, lon, ele;
    xdob_latlonel_with_xyz(&lat, &lon, &ele, p.x, p.y, p.z);
    EXPECT_NEAR(lat, c.want_lat, 1e-9) << c.note;
    EXPECT_NEAR(lon, c.want_lon, 1e-9) << c.note;
    EXPECT_NEAR(ele, 0.0, 1e-6) << c.note;
  }
}

TEST_F(Frame, OneDegreeMoveEastShiftsX) {
  // A point half a degree east of the old centre lies half a degree west of
  // the new one: x changes sign, y and z stay.
  set_frame(0, 47, 3);
  const Xyz before = to_local(48, 5, 0);
  set_frame(0, 47, 4);
  const Xyz    after      = to_local(48, 5, 0);
  const double deg_of_lon = kEarthRad * std::cos(48 * std::numbers::pi / 180) * std::numbers::pi / 180;
  EXPECT_NEAR(before.x - after.x, deg_of_lon, deg_of_lon * 1e-4);
  EXPECT_NEAR(after.x, -before.x, 1e-6);
  EXPECT_NEAR(after.y, before.y, 1e-6);
  EXPECT_NEAR(after.z, before.z, 1e-6);
}

TEST_F(Frame, RoundTripSweepOnEarthAndMarsAcrossTheDateLine) {
  struct Region {
    int    planet;
    double lat_sou, lon_wes;
  } regions[] = {
      {0, 47, 3}, {0, 9, 179}, {0, 9, -180}, {0, -40, 178}, {0, 80, -2}, {0, -89, 100},
      {1, 0, 0},  {1, 9, 177}, {1, -30, -180}, {1, 84, 60},
  };
  int checked = 0;
  for (const Region& g : regions) {
    set_frame(g.planet, g.lat_sou, g.lon_wes);
    const double clon = g.lon_wes + (g.planet ? 4.5 : 1.5);
    for (double lat = -89.5; lat <= 89.5; lat += 7.3)
      for (double dl = -89.0; dl <= 89.0; dl += 4.45)
        for (double ele : {-400.0, 0.0, 12000.0, 250000.0}) {
          double lon = clon + dl;
          if (lon > 180) lon -= 360;
          if (lon < -180) lon += 360;
          const Xyz p = to_local(lat, lon, ele);
          double    lat2, lon2, ele2;
          xdob_latlonel_with_xyz(&lat2, &lon2, &ele2, p.x, p.y, p.z);
          ASSERT_NEAR(lat2, lat, 1e-8) << g.planet << " " << g.lat_sou << " " << g.lon_wes << " at " << lat << ", " << lon;
          ASSERT_NEAR(lon_diff(lon2, lon), 0.0, 1e-8) << g.lat_sou << " " << g.lon_wes << " at " << lat << ", " << lon;
          ASSERT_GE(lon2, -180.0);
          ASSERT_LE(lon2, 180.0);
          ASSERT_NEAR(ele2, ele, 1e-5) << lat << ", " << lon;
          ++checked;
        }
  }
  EXPECT_GT(checked, 30000);
}

TEST_F(Frame, PolesGiveNoNaN) {
  // On and next to the polar axis the longitude's sine has no meaning (its
  // divisor goes to 0); latitude and elevation still come back.
  struct Region {
    int    planet;
    double lat_sou, lon_wes;
  } regions[] = {{0, 47, 3}, {0, 88, -10}, {0, 89, 3}, {0, -90, 170}, {1, 84, 60}, {1, 87, 0}, {1, -90, -180}};
  for (const Region& g : regions) {
    set_frame(g.planet, g.lat_sou, g.lon_wes);
    for (double lat : {90.0, -90.0, 89.9999999, -89.9999999})
      for (double lon : {-180.0, -45.0, 0.0, 3.0, 135.0, 180.0})
        for (double ele : {0.0, 5000.0}) {
          const Xyz p = to_local(lat, lon, ele);
          double    lat2, lon2, ele2;
          xdob_latlonel_with_xyz(&lat2, &lon2, &ele2, p.x, p.y, p.z);
          ASSERT_TRUE(std::isfinite(lat2) && std::isfinite(lon2) && std::isfinite(ele2)) << lat << ", " << lon;
          EXPECT_NEAR(lat2, lat, 1e-5) << g.lat_sou << " at " << lat << ", " << lon;
          EXPECT_NEAR(ele2, ele, 1e-4) << lat << ", " << lon;
          EXPECT_GE(lon2, -180.0);
          EXPECT_LE(lon2, 180.0);
        }
    // Exactly on the axis, and the planet's centre itself.
    const double R     = con.planet_rad;
    const double A     = (g.lat_sou + (g.planet ? 3 : 1)) * std::numbers::pi / 180;
    const Xyz    pole  = {0, -R + R * std::sin(A), -R * std::cos(A)};  // the north pole seen from the origin
    const Xyz    axis[] = {pole, {0, -R, 0}};
    for (const Xyz& q : axis) {
      double lat2, lon2, ele2;
      xdob_latlonel_with_xyz(&lat2, &lon2, &ele2, q.x, q.y, q.z);
      EXPECT_TRUE(std::isfinite(lat2) && std::isfinite(lon2) && std::isfinite(ele2));
    }
    double lat2, lon2, ele2;
    xdob_latlonel_with_xyz(&lat2, &lon2, &ele2, pole.x, pole.y, pole.z);
    EXPECT_NEAR(lat2, 90.0, 1e-5);
    EXPECT_NEAR(ele2, 0.0, 1e-3);
  }
}

TEST_F(Frame, TrigTableGivesTheSameBitsAsTheDirectConversion) {
  // One table across regions and planets, as the tile reader keeps it: rows
  // and columns met again, a region centre that moves, and the awkward
  // values (the date line, the poles, signed zeros, a NaN, a huge angle).
  static xdob_trig_table table{};
  struct Region {
    int    planet;
    double lat_sou, lon_wes;
  } regions[] = {{0, 33, -119}, {0, 9, 179}, {0, -90, -180}, {1, 84, 60}, {0, 33, -119}};
  auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  int checked = 0;
  for (const Region& g : regions) {
    set_frame(g.planet, g.lat_sou, g.lon_wes);
    auto same = [&](double lat, double lon, double ele) {
      Xyz a, b;
      xdob_xyz_with_latlonel(&a.x, &a.y, &a.z, lat, lon, ele);
      xdob_xyz_with_latlonel(table, &b.x, &b.y, &b.z, lat, lon, ele);
      ASSERT_EQ(bits(a.x), bits(b.x)) << lat << ", " << lon << ", " << ele;
      ASSERT_EQ(bits(a.y), bits(b.y)) << lat << ", " << lon << ", " << ele;
      ASSERT_EQ(bits(a.z), bits(b.z)) << lat << ", " << lon << ", " << ele;
      ++checked;
    };
    // A mesh of 1/1200-degree rows and columns, each row met twice (more
    // rows than the table has slots, so slots are taken over).
    for (int pass = 0; pass < 2; ++pass)
      for (int j = 0; j <= 1200; j += 7)
        for (int i = 0; i <= 1200; i += 61) {
          const double lat = g.lat_sou + j / 1200.0, lon = g.lon_wes + i / 1200.0;
          same(lat, lon > 180 ? lon - 360 : lon, 30.0 * (i % 11) - 20.0);
        }
    for (double lat : {90.0, -90.0, 0.0, -0.0, 45.5})
      for (double lon : {-180.0, 180.0, 179.9999, -179.9999, 0.0, -0.0, 1e300, std::nan("")})
        same(lat, lon, 0.0);
    same(std::nan(""), 3.0, 0.0);
  }
  EXPECT_GT(checked, 15000);
}

// ---------------------------------------------------------------------------
// Numbers and digits
// ---------------------------------------------------------------------------

TEST(MathHelpers, IntegerLimits) {
  struct Case {
    int value, low, high, want;
  } cases[] = {
      {12, 0, 9, 9}, {-1, 0, 9, 0}, {5, 0, 9, 5}, {0, 0, 9, 0}, {9, 0, 9, 9},
      // Low above high: low is tested first.
      {3, 0, -1, -1}, {-2, 0, -1, 0}, {0, 0, -1, -1},
      {INT_MIN, INT_MIN, INT_MAX, INT_MIN}, {INT_MAX, 0, 100, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(intlim(c.value, c.low, c.high), c.want) << c.value << " in " << c.low << ".." << c.high;

  EXPECT_EQ(intmax2(3, 7), 7);
  EXPECT_EQ(intmax2(7, 3), 7);
  EXPECT_EQ(intmax2(-4, -4), -4);
  EXPECT_EQ(intmax2(INT_MIN, INT_MAX), INT_MAX);
}

TEST(MathHelpers, Digits) {
  for (int d = 0; d <= 9; ++d) EXPECT_EQ(int_to_chr(d), "0123456789"[d]);
  for (int bad : {10, -1, 100, INT_MIN, INT_MAX}) EXPECT_EQ(int_to_chr(bad), '0') << bad;
}

TEST(MathHelpers, IntToStr) {
  struct Case {
    int         value, digits, plus;
    const char* want;
  } cases[] = {
      {0, 0, 0, "0"},
      {7, 3, 0, "007"},
      {-7, 3, 0, "-007"},
      {5, 0, 1, "+5"},
      {0, 0, 1, "+0"},
      {-5, 0, 1, "-5"},
      {1234, 2, 0, "1234"},
      {5, 12, 0, "0000000005"},
      {5, 1, 0, "5"},
      {5, -3, 0, "5"},
      {1005, 0, 0, "1005"},
      {1000000000, 0, 0, "1000000000"},
      {INT_MAX, 0, 1, "+2147483647"},
      {INT_MIN, 0, 0, "-2147483648"},
      {INT_MIN, 12, 1, "-2147483648"},
      {-1, 10, 0, "-0000000001"},
      {0, 3, 0, "000"},
      {7, 2, 0, "07"},
      {-7, 2, 0, "-07"},
      {-7, 2, 1, "-07"},
      {42, 1, 1, "+42"},
      {123456, 2, 0, "123456"},
      {INT_MAX, 0, 0, "2147483647"},
  };
  for (const Case& c : cases) {
    // The string form writes the same text over whatever the string held.
    std::string held = "previous text, longer than the new";
    int_to_str(c.value, &held, c.digits, c.plus);
    EXPECT_EQ(held, c.want) << c.value << " digits " << c.digits << " plus " << c.plus;
    char buf[20];
    std::memset(buf, 'x', sizeof(buf));
    int_to_str(c.value, buf, c.digits, c.plus);
    EXPECT_STREQ(buf, c.want) << c.value << " digits " << c.digits << " plus " << c.plus;
    // Never more than 12 characters with the terminating zero.
    for (size_t i = 12; i < sizeof(buf); ++i) EXPECT_EQ(buf[i], 'x') << c.value;
  }
}

// Both forms against a plain reference on random values and every digit
// count from -3 to 12; the string form writes no more than 12 characters of
// C_s.
TEST(MathHelpers, IntToStrFormsAgreeWithReference) {
  uint32_t state = 12345u;
  for (int i = 0; i < 4000; ++i) {
    state        = state * 1664525u + 1013904223u;  // Numerical Recipes LCG
    const int v  = (int)state >> (i % 31);          // all magnitudes
    const int d  = -3 + i % 16;
    const int pl = (i / 16) % 2;
    const int64_t mag = v < 0 ? -(int64_t)v : (int64_t)v;
    std::string want = std::to_string(mag);
    const int   pad  = std::min(d, 10) - (int)want.size();
    if (pad > 0) want.insert(0, (size_t)pad, '0');
    if (v < 0) want.insert(0, "-");
    else if (pl) want.insert(0, "+");
    char buf[12];
    int_to_str(v, buf, d, pl);
    std::memset(C_s, 'x', 20);
    std::string s = "x";
    int_to_str(v, &s, d, pl);
    ASSERT_EQ(s, want) << v << " digits " << d;
    ASSERT_STREQ(buf, want.c_str()) << v << " digits " << d;
    for (int k = 12; k < 20; ++k) ASSERT_EQ(C_s[k], 'x');
  }
}

TEST(MathHelpers, SignedPower) {
  struct Case {
    float x, y, want, tol;
  } cases[] = {
      {0.0f, -1.0f, 0.0f, 0.0f},   {-0.0f, 2.0f, 0.0f, 0.0f}, {-8.0f, 1.0f / 3.0f, -2.0f, 1e-5f},
      {-2.0f, 0.0f, -1.0f, 0.0f},  {10.0f, 3.0f, 1000.0f, 0.0f}, {4.0f, 0.5f, 2.0f, 0.0f},
      {-4.0f, -0.5f, -0.5f, 0.0f}, {10.0f, -2.0f, 0.01f, 1e-9f},
  };
  for (const Case& c : cases) EXPECT_NEAR(xpow(c.x, c.y), c.want, c.tol) << c.x << " ^ " << c.y;
}

TEST(MathHelpers, InsideClockwiseRegion) {
  struct Case {
    const char* note;
    double      x1, z1, x2, z2, px, pz;
    char        want;
  } cases[] = {
      {"south of an eastward edge", 0, 0, 1, 0, 0.5, 1, 1},
      {"north of it", 0, 0, 1, 0, 0.5, -1, 0},
      {"on the line beyond the end", 0, 0, 1, 0, 3, 0, 1},
      {"on the line before the start", 0, 0, 1, 0, -3, 0, 1},
      {"zero-length edge", 2, 2, 2, 2, 2, 2, 0},
      {"zero-length edge, point elsewhere", 2, 2, 2, 2, 5, -7, 0},
      {"west of a northward edge", 0, 0, 0, -1, -1, -0.5, 0},
      {"east of a northward edge", 0, 0, 0, -1, 1, -0.5, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(inside_cw_reg(c.x1, c.z1, c.x2, c.z2, c.px, c.pz), c.want) << c.note;

  // The triangle (0, 0), (1, 0), (0, 1), tested edge by edge in that order.
  auto in_tri = [](double px, double pz) {
    return inside_cw_reg(0, 0, 1, 0, px, pz) && inside_cw_reg(1, 0, 0, 1, px, pz) &&
           inside_cw_reg(0, 1, 0, 0, px, pz);
  };
  EXPECT_TRUE(in_tri(0.25, 0.25));
  EXPECT_FALSE(in_tri(1, 1));
  EXPECT_TRUE(in_tri(0.5, 0.5));  // on the shared diagonal: inside
  // The other half of the unit square, (1, 0), (1, 1), (0, 1), holds the
  // diagonal too: a point there is inside both triangles.
  EXPECT_TRUE(inside_cw_reg(1, 0, 1, 1, 0.5, 0.5) && inside_cw_reg(1, 1, 0, 1, 0.5, 0.5) &&
              inside_cw_reg(0, 1, 1, 0, 0.5, 0.5));
}

// ---------------------------------------------------------------------------
// Colour
// ---------------------------------------------------------------------------

namespace {
class Palette : public testing::Test {
protected:
  void SetUp() override {
    std::memcpy(saved_col, col_rgb, sizeof(col_rgb));
    saved_ren = ren;
    saved_lit[0] = r_manual_lighting, saved_lit[1] = g_manual_lighting, saved_lit[2] = b_manual_lighting;
    ren.current_alpha   = 1.0f;
    ren.night_vision_on = 0;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
  }
  void TearDown() override {
    std::memcpy(col_rgb, saved_col, sizeof(col_rgb));
    ren               = saved_ren;
    r_manual_lighting = saved_lit[0], g_manual_lighting = saved_lit[1], b_manual_lighting = saved_lit[2];
  }
  float      saved_col[92][3];
  ren_struct saved_ren;
  float      saved_lit[3];
};
}  // namespace

TEST_F(Palette, ColourCases) {
  struct Case {
    const char* note;
    int         index;
    float       rgb[3], alpha, current_alpha, tint[3];
    int         night;
    int         want_n;
    float       want[4];
  } cases[] = {
      {"opaque: three components", 5, {0.2f, 0.4f, 0.6f}, 1.0f, 1.0f, {1, 1, 1}, 0, 3, {0.2f, 0.4f, 0.6f, 1.0f}},
      {"see-through panel: four", 5, {0.2f, 0.4f, 0.6f}, 1.0f, 0.4f, {1, 1, 1}, 0, 4, {0.2f, 0.4f, 0.6f, 0.4f}},
      {"alpha 0.5", 60, {1, 1, 1}, 0.5f, 1.0f, {1, 1, 1}, 0, 4, {1, 1, 1, 0.5f}},
      {"alpha 0.99 in single precision is above 0.99", 60, {1, 1, 1}, 0.99f, 1.0f, {1, 1, 1}, 0, 3, {1, 1, 1, 1}},
      {"alpha 0.98", 60, {1, 1, 1}, 0.98f, 1.0f, {1, 1, 1}, 0, 4, {1, 1, 1, 0.98f}},
      {"entry 39 is tinted", 39, {1, 1, 1}, 1.0f, 1.0f, {0.5f, 0.25f, 0.75f}, 0, 3, {0.5f, 0.25f, 0.75f, 1}},
      {"entry 40 is not", 40, {1, 1, 1}, 1.0f, 1.0f, {0.5f, 0.25f, 0.75f}, 0, 3, {1, 1, 1, 1}},
      {"night vision: white is pure green", 50, {1, 1, 1}, 1.0f, 1.0f, {1, 1, 1}, 1, 3, {0, 1, 0, 1}},
      {"night vision sums the components", 50, {0.2f, 0.3f, 0.1f}, 1.0f, 1.0f, {1, 1, 1}, 1, 3, {0, 0.6f, 0, 1}},
      {"night vision after the tint", 10, {1, 1, 1}, 1.0f, 1.0f, {0.2f, 0.2f, 0.2f}, 1, 3, {0, 0.6f, 0, 1}},
      {"last entry", 91, {0.1f, 0.2f, 0.3f}, 1.0f, 1.0f, {1, 1, 1}, 0, 3, {0.1f, 0.2f, 0.3f, 1}},
  };
  for (const Case& c : cases) {
    col_rgb[c.index][0] = c.rgb[0], col_rgb[c.index][1] = c.rgb[1], col_rgb[c.index][2] = c.rgb[2];
    ren.current_alpha   = c.current_alpha;
    ren.night_vision_on = c.night;
    r_manual_lighting = c.tint[0], g_manual_lighting = c.tint[1], b_manual_lighting = c.tint[2];
    float got[4] = {-1, -1, -1, -1};
    EXPECT_EQ(OGL_colorINDEX_rgba(c.index, c.alpha, got), c.want_n) << c.note;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.want[k], 1e-6) << c.note << " component " << k;
    OGL_setcolorINDEX(c.index, c.alpha);  // no context here: OpenGL ignores it
  }
}

TEST_F(Palette, IndexOutsideThePaletteSetsNothing) {
  for (int bad : {-1, 92, 1000, INT_MIN, INT_MAX}) {
    float got[4] = {-1, -1, -1, -1};
    EXPECT_EQ(OGL_colorINDEX_rgba(bad, 1.0f, got), 0) << bad;
    for (float v : got) EXPECT_EQ(v, -1.0f) << bad;
    OGL_setcolorINDEX(bad, 1.0f);
  }
}

// The plane geometry the avionics share: lengths, the closed-interval test
// and the turn of a horizontal offset.
TEST(MathHelpers, PlaneGeometry) {
  con.degtorad = (float)(std::numbers::pi / 180.0);
  const float nan = std::nanf("");
  // Lengths: the 3-4-5 triangle in every quadrant; in double inside, so a
  // sum past the float range still gives the finite length.
  EXPECT_EQ(pythag(3.0f, 4.0f), 5.0f);
  EXPECT_EQ(pythag(-3.0f, 4.0f), 5.0f);
  EXPECT_EQ(pythag(3.0f, -4.0f), 5.0f);
  EXPECT_EQ(pythag(0.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(pythag(3e20f, 4e20f), 5e20f);
  EXPECT_FLOAT_EQ(pythag(2e30f, 0.0f), 2e30f) << "the square overflows a float, not a double";

  struct Range {
    float v, lo, hi;
    int   want;
    const char* note;
  } ranges[] = {
      {1.0f, 1.0f, 2.0f, 1, "the low bound belongs"},
      {2.0f, 1.0f, 2.0f, 1, "the high bound belongs"},
      {1.5f, 1.0f, 2.0f, 1, "inside"},
      {0.999f, 1.0f, 2.0f, 0, "below"},
      {2.001f, 1.0f, 2.0f, 0, "above"},
      {1.5f, 2.0f, 1.0f, 0, "lo above hi: nothing is inside"},
      {2.0f, 2.0f, 1.0f, 0, "not even a bound"},
      {3.0f, 3.0f, 3.0f, 1, "lo = hi: only that value"},
      {3.0001f, 3.0f, 3.0f, 0, "lo = hi, another value"},
      {nan, 1.0f, 2.0f, 0, "NaN value"},
      {1.5f, nan, 2.0f, 0, "NaN low bound"},
      {1.5f, 1.0f, nan, 0, "NaN high bound"},
  };
  for (const Range& r : ranges) EXPECT_EQ(fltrange(r.v, r.lo, r.hi), r.want) << r.note;

  // The turn: 0 degrees exact; -90 (heading east up) puts a point 100 m east
  // straight ahead (z -100, north); the float sine and cosine leave a few
  // micrometres, not an exact zero. 450 turns as 90.
  struct Turn {
    float x, z, angle, want_x, want_z, tol;
  } turns[] = {
      {123.456f, -78.9f, 0.0f, 123.456f, -78.9f, 0.0f},
      {100.0f, 0.0f, -90.0f, 0.0f, -100.0f, 1e-4f},
      {100.0f, 0.0f, 90.0f, 0.0f, 100.0f, 1e-4f},
      {0.0f, 100.0f, 90.0f, -100.0f, 0.0f, 1e-4f},
      {100.0f, 0.0f, 450.0f, 0.0f, 100.0f, 1e-3f},
      {100.0f, 0.0f, 180.0f, -100.0f, 0.0f, 1e-4f},
      {30.0f, 40.0f, 36.87f, 0.0f, 50.0f, 1e-3f},
  };
  for (const Turn& t : turns) {
    EXPECT_NEAR(rx3d(t.x, t.z, t.angle), t.want_x, t.tol) << t.angle;
    EXPECT_NEAR(rz3d(t.x, t.z, t.angle), t.want_z, t.tol) << t.angle;
  }
  EXPECT_EQ(rx3d(123.456f, -78.9f, 0.0f), 123.456f);
  EXPECT_EQ(rz3d(123.456f, -78.9f, 0.0f), -78.9f);
  EXPECT_NE(rx3d(100.0f, 0.0f, -90.0f), 0.0f) << "the float cosine of 90 degrees is not zero";
  // The sum in double: the float product would round the two terms first.
  const float s = (float)std::sin((float)(30.0f * con.degtorad)), c = (float)std::cos((float)(30.0f * con.degtorad));
  EXPECT_EQ(rx3d(1e7f, 3.0f, 30.0f), (float)(1e7 * (double)c - 3.0 * (double)s));
}
