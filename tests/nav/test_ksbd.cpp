// KSBD as published: the start airport's header values, their agreement with
// each other by great-circle arithmetic, and the magnetic heading that the
// program's own variation gives runway 06.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nav/ksbd.h"
#include "sim/integ_wrl.h"

namespace {

constexpr double kPi = 3.14159265358979323846, kDeg = kPi / 180.0;

// The published runway and field data, as the aeronautical data gives them.
TEST(KsbdAsPublished, HeaderHoldsThePublishedValues) {
  EXPECT_STREQ(ksbd::id, "KSBD");
  EXPECT_EQ(std::string(ksbd::rwy_num), "06x");  // 06/24, no side letter
  EXPECT_EQ(ksbd::rwy_len_ft, 10000);
  EXPECT_EQ(ksbd::rwy_wid_ft, 200);
  EXPECT_EQ(ksbd::rwy_psi, 70.4);  // 250.4 for runway 24
  EXPECT_EQ(ksbd::elev_ft, 1159);
  EXPECT_EQ(ksbd::thr06_lat, 34.090801);
  EXPECT_EQ(ksbd::thr06_lon, -117.250000);
  EXPECT_EQ(ksbd::thr24_lat, 34.099998);
  EXPECT_EQ(ksbd::thr24_lon, -117.219002);
  // The centre, where the airport file places the runway, is the middle of
  // the thresholds, (34.090801 + 34.099998) / 2 = 34.0953995 and
  // (117.25 + 117.219002) / 2 = 117.234501, to the airport file's millionth
  // of a degree.
  EXPECT_NEAR(ksbd::lat, 34.0953995, 0.5e-6 + 1e-12);
  EXPECT_NEAR(ksbd::lon, -117.234501, 1e-12);
}

// From threshold 06 to threshold 24 on the planet's sphere (6,378,145 m), by
// the haversine and the initial-bearing formulas: 3,035.4 m at 070.28 true
// (on the WGS-84 ellipsoid with local radii of curvature, 3,037.0 m at
// 070.37). The heading agrees with the published 070.4 within 0.12 degrees;
// the thresholds lie 12.6 m (41 ft) short of the published 10,000 ft, a
// rounding of the published figures we keep as published.
TEST(KsbdAsPublished, ThresholdsAgreeWithHeadingAndLength) {
  const double R  = 6378145.0;
  const double p1 = ksbd::thr06_lat * kDeg, l1 = ksbd::thr06_lon * kDeg;
  const double p2 = ksbd::thr24_lat * kDeg, l2 = ksbd::thr24_lon * kDeg;
  const double h  = std::pow(std::sin((p2 - p1) / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin((l2 - l1) / 2), 2);
  const double d_m = 2 * R * std::asin(std::sqrt(h));
  const double brg = std::atan2(std::sin(l2 - l1) * std::cos(p2),
                                std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(l2 - l1)) / kDeg;
  EXPECT_NEAR(d_m, 3035.4, 0.1);
  EXPECT_NEAR(brg, 70.28, 0.01);
  EXPECT_NEAR(brg, ksbd::rwy_psi, 0.15);
  EXPECT_NEAR(d_m, ksbd::rwy_len_ft * 0.3048, 15.0);
}

// The program's variation at the runway's centre, from its 5-degree grid
// (WMM 2025): nodes 30 N 120 W -11.0, 35 N 120 W -12.0, 30 N 115 W -10.0,
// 35 N 115 W -10.9. At 34.0954 N (0.81908 of the way north) and 117.2345 W
// (0.55310 of the way east): west -11.8191, east -10.7372, between them
// -11.2207, 11.2 degrees east. Runway 06 then reads 070.4 - 11.2207 =
// 059.18 magnetic, a runway "06".
TEST(KsbdAsPublished, MagneticHeadingNamesRunwaySix) {
  const float var = WORLD_mag_var((float)ksbd::lat, (float)ksbd::lon);
  EXPECT_NEAR(var, -11.2207f, 1e-3f);
  const double mag = ksbd::rwy_psi + var;
  EXPECT_NEAR(mag, 59.18, 0.01);
  EXPECT_EQ((int)std::lround(mag / 10.0), 6);
  EXPECT_EQ((int)std::lround((mag + 180.0) / 10.0), 24);
}

}  // namespace
