// The standard atmosphere of Earth and Mars against the 1976 U.S. Standard
// Atmosphere, worked here from its layer lapse rates and the barometric
// formula (geometric heights turned into geopotential ones), and the Mars
// and day-ratio cases worked by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/2_math_frame.h"
#include "nav/io_apt_nav.h"

namespace {

// The 1976 standard below 47 km: density (kg/m^3) and temperature (K) at a
// geometric height z (m).
struct StdAir {
  double rho, T;
};
StdAir std1976(double z) {
  const double r0 = 6356766.0, g0 = 9.80665, R = 8.31432 / 0.0289644;
  const double h = r0 * z / (r0 + z);  // geopotential height
  struct Layer {
    double h0, lapse;
  } layers[] = {{0, -0.0065}, {11000, 0.0}, {20000, 0.001}, {32000, 0.0028}, {47000, 0.0}};
  double T = 288.15, P = 101325.0;
  for (int i = 0; i < 4; ++i) {
    const double top = layers[i + 1].h0, L = layers[i].lapse;
    const double dh = std::fmin(h, top) - layers[i].h0;
    if (dh <= 0) break;
    const double T1 = T + L * dh;
    P               = L == 0.0 ? P * std::exp(-g0 * dh / (R * T)) : P * std::pow(T1 / T, -g0 / (R * L));
    T               = T1;
    if (h <= top) break;
  }
  return {P / (R * T), T};
}

class Atmosphere : public ::testing::Test {
protected:
  void SetUp() override {
    set_unit_factors();
    env.planet = 0;
    set_planet_specs(0);
  }
  void TearDown() override {
    env.planet = 0;
    set_planet_specs(0);
  }
};

}  // namespace

TEST_F(Atmosphere, EarthDensityAtTheNodesAndBetween) {
  // The program's g gives 514.94 kg/m^3 per slug/ft^3: 0 m is 1.2240.
  EXPECT_NEAR(con.endtomed, 514.94f, 0.01f);
  EXPECT_NEAR(find_standard_rho(0, 0.0f), 1.2240f, 0.0001f);
  for (int ft = 0; ft <= 60000; ft += 10000) {
    const double z = ft * 0.3048;
    EXPECT_NEAR(find_standard_rho(0, (float)z) / std1976(z).rho, 1.0, 0.0015) << ft << " ft";
  }
  // Between the nodes the straight line over the exponential stays within 3 %.
  for (int ft = 500; ft < 60000; ft += 1000) {
    const double z = ft * 0.3048;
    EXPECT_NEAR(find_standard_rho(0, (float)z) / std1976(z).rho, 1.0, 0.03) << ft << " ft";
  }
  // Above 60000 ft the table drifts below the standard (-3.3 % at 100000 ft).
  const double z100 = 100000 * 0.3048;
  EXPECT_NEAR(find_standard_rho(0, (float)z100) / std1976(z100).rho, 0.967, 0.005);
  // No extrapolation below the table; airless from 395000 ft.
  EXPECT_EQ(find_standard_rho(0, -100.0f), find_standard_rho(0, 0.0f));
  EXPECT_EQ(find_standard_rho(0, 395000 * 0.3048f), 0.0f);
  EXPECT_EQ(find_standard_rho(0, 200000.0f), 0.0f);
}

TEST_F(Atmosphere, EarthTemperatureProfile) {
  con.sl_T_cel = 15.0f;
  for (int z = 0; z <= 20000; z += 500) EXPECT_NEAR(find_temp_cel((float)z), std1976(z).T - 273.15, 0.1) << z << " m";
  struct Case {
    float h, t;
  } cases[] = {
      {11019, -56.5f},                   // the second band holds its own end
      {25100, -56.5f}, {36225, -29.5f},  // halfway up the warming band
      {47350, -2.5f},  {53445, -2.5f},  {67108.5f, -47.5f}, {80772, -92.5f}, {120000, -92.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(find_temp_cel(c.h), c.t, 0.01) << c.h;
  // Below sea level the first line goes on warming.
  EXPECT_GT(find_temp_cel(-100.0f), 15.0f);
  // A warmer day shifts the whole profile.
  con.sl_T_cel = 25.0f;
  EXPECT_NEAR(find_temp_cel(11019.0f), -46.5f, 0.01);
}

TEST_F(Atmosphere, Mars) {
  env.planet = 1;
  set_planet_specs(1);
  EXPECT_FLOAT_EQ(find_standard_rho(1, -30000.0f), 0.074f);
  EXPECT_FLOAT_EQ(find_standard_rho(1, 0.0f), 0.01505f);
  EXPECT_FLOAT_EQ(find_standard_rho(1, 2500.0f), 0.5f * (0.01505f + 0.009861f));
  EXPECT_EQ(find_standard_rho(1, 60000.0f), 0.0f);
  con.sl_T_cel = -60.15f;
  EXPECT_FLOAT_EQ(find_temp_cel(1000.0f), -60.15f);
  EXPECT_FLOAT_EQ(find_temp_cel(22500.0f), -95.65f);
  EXPECT_FLOAT_EQ(find_temp_cel(50000.0f), -131.15f);
  env.planet = 2;  // no such planet
  EXPECT_EQ(find_temp_cel(1000.0f), 0.0f);
  EXPECT_EQ(find_current_rho_rat(), 1.0f);
}

// Every node of the Mars table from 5 to 50 km holds its own density, and the
// straight line between two nodes gives their mean half-way. The densities
// are the table's published points (kg/m^3), not values read back.
TEST_F(Atmosphere, MarsDensityAtEachNodeAndHalfWay) {
  env.planet = 1;
  set_planet_specs(1);
  const struct {
    float h_m, rho;
  } nodes[] = {
      {0, 0.01505f},      {5000, 0.009861f},   {10000, 0.006319f},  {15000, 0.004034f},
      {20000, 0.002588f}, {25000, 0.001603f},  {30000, 0.0009217f}, {35000, 0.0005215f},
      {40000, 0.0002699f}, {45000, 0.0001001f}, {50000, 0.0000402f}, {55000, 0.0f},
  };
  for (size_t i = 1; i + 1 < std::size(nodes); i++) {
    EXPECT_FLOAT_EQ(find_standard_rho(1, nodes[i].h_m), nodes[i].rho) << nodes[i].h_m << " m";
    const float mid_m = 0.5f * (nodes[i].h_m + nodes[i + 1].h_m);
    EXPECT_NEAR(find_standard_rho(1, mid_m), 0.5 * ((double)nodes[i].rho + nodes[i + 1].rho), 1e-6 * nodes[i].rho)
        << mid_m << " m";
  }
}

TEST_F(Atmosphere, DayRatio) {
  struct Case {
    int   planet;
    float P, T, rat;
  } cases[] = {
      {0, 101325, 15, 1.0f}, {0, 101325, 45, 288.15f / 318.15f},  {0, 50662.5f, 15, 0.5f},
      {1, 920, -60, 1.0f},   {1, 920, -60.15f, 213.15f / 213.0f},  // about 1.0007
  };
  for (const Case& c : cases) {
    env.planet   = c.planet;
    con.sl_P_pas = c.P;
    con.sl_T_cel = c.T;
    EXPECT_NEAR(find_current_rho_rat(), c.rat, 1e-6) << c.planet << " " << c.P << " " << c.T;
  }
}

TEST_F(Atmosphere, LocalAtmosphereAtSeaLevelAndAloft) {
  con.sl_P_pas = 101325;
  con.sl_T_cel = 15;
  set_local_atmosphere(0.0, 0.0);
  EXPECT_NEAR(con.lcl_a, 340.3f, 0.05f);  // sqrt(1.4 x 287 x 288.15)
  EXPECT_FLOAT_EQ(con.lcl_T_cel, 15.0f);
  EXPECT_NEAR(con.lcl_r_met, 1.2240f, 0.0001f);
  EXPECT_NEAR(con.lcl_sig, 1.2240f / 1.225f, 1e-4);
  EXPECT_NEAR(con.lcl_P_pas, 1.2240 * 287 * 288.15, 5.0);
  EXPECT_NEAR(con.lcl_g, con.planet_mu / (con.planet_rad * con.planet_rad), 1e-4);
  // Half the pressure: half the density at the same temperature.
  con.sl_P_pas = 50662.5f;
  set_local_atmosphere(3048.0, 3048.0);
  EXPECT_NEAR(con.lcl_r_met, 0.5f * find_standard_rho(0, 3048.0f), 1e-5);
  EXPECT_LT(con.lcl_g, con.planet_mu / (con.planet_rad * con.planet_rad));
}
