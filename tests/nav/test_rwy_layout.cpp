// The runway rectangle of one row: corners in the region's local frame,
// blast pads included, by hand arithmetic on a runway at the region centre.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"

namespace {

class RwyLayout : public ::testing::Test {
protected:
  void SetUp() override {
    env = {};
    set_unit_factors();
    set_planet_specs(0);
    vec_apt.clear();
    // The region whose centre is KSBD's runway centre, give or take the
    // float rounding of the corner: 33.0954 + 1, -118.735 + 1.5.
    env.lat_sou = (float)(ksbd::lat - 1.0);
    env.lon_wes = (float)(ksbd::lon - 1.5);
  }
  void TearDown() override {
    vec_apt.clear();
    env = {};
  }
  // One airport of one row at the region centre.
  static void one_runway(float psi, float len, float width, float blast, float disp = 0.0f) {
    vec_apt_struct a{};
    a.apt_type = 1;
    a.ele_mtrs = ksbd::elev_ft * 0.3048f;
    vec_rwy_struct r{};
    r.lat      = (float)(env.lat_sou + 1.0f);
    r.lon      = (float)(env.lon_wes + 1.5f);
    r.psi_true = psi;
    r.len      = len;
    r.width    = width;
    r.blast    = blast;
    r.disp     = disp;
    a.rwy.push_back(r);
    vec_apt.push_back(a);
  }
};

}  // namespace

// 1000 m by 40 m, blast 100.0625: 100 ft = 30.48 m at the own end, 625 ft =
// 190.5 m at the far end. front = 500 + 30.48, back = 500 + 190.5.
// Heading 0 (north, -z): the own end lies south (+z), left is west (-x).
// Heading 90 (east, +x): the own end lies west, left is north (-z).
TEST_F(RwyLayout, CornersAtTheRegionCentreByHand) {
  struct Case {
    float psi;
    float want[4][2];  // x, z of corners 0 to 3
  } cases[] = {
      {0.0f, {{-20.0f, 530.48f}, {20.0f, 530.48f}, {-20.0f, -690.5f}, {20.0f, -690.5f}}},
      {90.0f, {{-530.48f, -20.0f}, {-530.48f, 20.0f}, {690.5f, -20.0f}, {690.5f, 20.0f}}},
      {180.0f, {{20.0f, -530.48f}, {-20.0f, -530.48f}, {20.0f, 690.5f}, {-20.0f, 690.5f}}},
  };
  const float ele = ksbd::elev_ft * 0.3048f;  // 353.26 m
  for (const Case& c : cases) {
    vec_apt.clear();
    one_runway(c.psi, 1000.0f, 40.0f, 100.0625f);
    float k[4][3];
    build_rwy_layout(0, 0, k);
    for (int i = 0; i < 4; ++i) {
      // The centre lies within a few millimetres of the origin (the region
      // corner is a float).
      EXPECT_NEAR(k[i][0], c.want[i][0], 0.02) << "psi " << c.psi << " corner " << i;
      EXPECT_NEAR(k[i][2], c.want[i][1], 0.02) << "psi " << c.psi << " corner " << i;
      EXPECT_NEAR(k[i][1], ele, 0.01) << "psi " << c.psi << " corner " << i;
      EXPECT_EQ(k[i][1], k[0][1]) << "all corners share the centre's height";
    }
  }
}

// The packed blast field: whole part to the own end, fraction x 10000 to the
// far end, both in whole feet; the fraction is read as the float holds it.
// Displaced thresholds never widen the rectangle.
TEST_F(RwyLayout, BlastPadsInWholeFeetAndDisplacementsIgnored) {
  struct Case {
    float  blast, disp;
    double own_ft, far_ft;
  } cases[] = {
      {0.0f, 0.0f, 0, 0},
      {100.0625f, 0.0f, 100, 625},
      {0.0625f, 0.0f, 0, 625},
      {200.0f, 1000.05f, 200, 0},
      {1000.05f, 0.0f, 1000, 499},  // 1000.04998779 in a float
      {200.015f, 0.0f, 200, 149},   // 200.01499939
  };
  for (const Case& c : cases) {
    double own = -1, far = -1;
    rwy_blast_ft(c.blast, &own, &far);
    EXPECT_EQ(own, c.own_ft) << c.blast;
    EXPECT_EQ(far, c.far_ft) << c.blast;

    vec_apt.clear();
    one_runway(0.0f, 1000.0f, 40.0f, c.blast, c.disp);
    float k[4][3];
    build_rwy_layout(0, 0, k);
    const double length = (double)k[0][2] - (double)k[2][2];
    EXPECT_NEAR(length, 1000.0 + (c.own_ft + c.far_ft) * 0.3048, 0.01) << c.blast;
    EXPECT_NEAR((double)k[1][0] - (double)k[0][0], 40.0, 0.001) << c.blast;
  }
  double own = -1, far = -1;
  rwy_blast_ft(NAN, &own, &far);
  EXPECT_EQ(own, 0.0);
  EXPECT_EQ(far, 0.0);
}

// KSBD's runway 06/24 (10,000 by 200 ft, 070.4 degrees true) at the region
// centre: 3048 by 60.96 m, its axis from the own end to the far end along
// (sin 70.4, -cos 70.4). One degree east of the centre, at 34.0954 N, the grid
// turns it by -sin(34.0954 deg) = -0.5606 degrees.
TEST_F(RwyLayout, KsbdRunwayAndGridConvergence) {
  for (double east : {0.0, 1.0}) {
    vec_apt.clear();
    one_runway((float)ksbd::rwy_psi, ksbd::rwy_len_ft * 0.3048f, ksbd::rwy_wid_ft * 0.3048f, 0.0f);
    vec_apt[0].rwy[0].lon = (float)(env.lon_wes + 1.5 + east);
    float k[4][3];
    build_rwy_layout(0, 0, k);
    const double ax = (double)k[2][0] - k[0][0], az = (double)k[2][2] - k[0][2];
    EXPECT_NEAR(std::hypot(ax, az), 3048.0, 0.01);
    // 92 km east a float corner holds x to 8 mm: the width and its angle
    // are checked to that.
    EXPECT_NEAR(std::hypot((double)k[1][0] - k[0][0], (double)k[1][2] - k[0][2]), 60.96, 0.02);
    const double grid_psi = std::atan2(ax, -az) * 180.0 / M_PI;
    const double want     = 70.4 - east * std::sin(34.0954 * M_PI / 180.0);
    EXPECT_NEAR(grid_psi, want, 0.002) << "east " << east;
    // Corner 1 lies to the right of corner 0: along (cos psi, sin psi).
    const double rx = (double)k[1][0] - k[0][0], rz = (double)k[1][2] - k[0][2];
    EXPECT_NEAR(std::atan2(rz, rx) * 180.0 / M_PI, want, 0.02);
  }
}

// Indices outside vec_apt or the airport's rows give four zero points.
TEST_F(RwyLayout, IndexOutsideTheTablesGivesZeros) {
  one_runway(0.0f, 1000.0f, 40.0f, 0.0f);
  const int bad[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& b : bad) {
    float k[4][3];
    std::memset(k, 0x7f, sizeof k);
    build_rwy_layout(b[0], b[1], k);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_EQ(k[i][j], 0.0f) << b[0] << "," << b[1];
  }
}
