// The planet switch: the constants of Earth and Mars in con and the
// altimeter standard in nav.

#include <gtest/gtest.h>

#include <cstring>

#include "core/hl_types_env.h"
#include "core/hl_types_nav.h"
#include "nav/io_apt_nav.h"

namespace {

struct PlanetValues {
  float mu, rad, mu_air, rho_water, sl_T_cel, sl_P_pas, sl_r_met, baro_HG;
};
// The standard of each planet as the environment screen shows it.
const PlanetValues k_earth = {3.98601184e14f, 6378145.0f, 1.7894e-5f, 1000.0f, 15.0f, 101325.0f, 1.225f, 29.92f};
const PlanetValues k_mars  = {4.28449999e13f, 3396200.0f, 1.7894e-5f, 1000.0f, -60.0f, 920.0f, 0.01505f, 0.3676f};

void expect_planet(const PlanetValues& v, const char* note) {
  EXPECT_EQ(con.planet_mu, v.mu) << note;
  EXPECT_EQ(con.planet_rad, v.rad) << note;
  EXPECT_EQ(con.planet_mu_air, v.mu_air) << note;
  EXPECT_EQ(con.planet_rho_water, v.rho_water) << note;
  EXPECT_EQ(con.sl_T_cel, v.sl_T_cel) << note;
  EXPECT_EQ(con.sl_P_pas, v.sl_P_pas) << note;
  EXPECT_EQ(con.sl_r_met, v.sl_r_met) << note;
  EXPECT_EQ(nav.baro_setting_HG[0], v.baro_HG) << note;
  EXPECT_EQ(nav.baro_setting_HG[1], v.baro_HG) << note;
}

// The shell start-up: zeroed records, then the unit factors.
void start_up() {
  std::memset(&con, 0, sizeof(con));
  std::memset(&nav, 0, sizeof(nav));
  set_unit_factors();
}

}  // namespace

// A sequence of switches, each row checked after its call. One degree is
// 60 nm of 1852 m on Earth, and scales with the radius elsewhere:
// 3 396 200 / 6 378 145 * 111 120 = 59 168.57 m on Mars.
TEST(PlanetSwitch, EarthMarsAndBackAgain) {
  start_up();
  struct Step {
    int                 planet;
    const PlanetValues* want;
    double              deg_mtrs;
  } steps[] = {
      {0, &k_earth, 111120.0},
      {1, &k_mars, 59168.574},
      {0, &k_earth, 111120.0},
      {1, &k_mars, 59168.574},
      {1, &k_mars, 59168.574},
      {0, &k_earth, 111120.0},
  };
  int n = 0;
  for (const Step& s : steps) {
    set_planet_specs(s.planet);
    std::string note = "step " + std::to_string(n++) + ", planet " + std::to_string(s.planet);
    expect_planet(*s.want, note.c_str());
    EXPECT_NEAR(con.planet_deg_mtrs, s.deg_mtrs, 0.01) << note;
  }
  // Back on Earth the degree is exactly 111 120 m, as the charts assume.
  EXPECT_EQ(con.planet_deg_mtrs, 111120.0f);
}

// The planet switch touches only the planet constants: the unit factors, the
// local atmosphere and the rest of the navigation record stay.
TEST(PlanetSwitch, LeavesEverythingElseAlone) {
  start_up();
  con.lcl_P_pas       = 90000.0f;
  con.metric_temp     = 1;
  nav.Nfreq[0]        = 11170;
  nav.ah_adjust[1]    = 2.5f;
  nav.HSI_sel[0]      = 3;
  float nmtomtrs      = con.nmtomtrs;
  set_planet_specs(1);
  set_planet_specs(0);
  EXPECT_EQ(con.lcl_P_pas, 90000.0f);
  EXPECT_EQ(con.metric_temp, 1);
  EXPECT_EQ(con.nmtomtrs, nmtomtrs);
  EXPECT_EQ(con.g, 9.79827881f);  // the unit gravity is not the planet's
  EXPECT_EQ(nav.Nfreq[0], 11170);
  EXPECT_EQ(nav.ah_adjust[1], 2.5f);
  EXPECT_EQ(nav.HSI_sel[0], 3);
}

// An unknown planet sets no tabled value (here the environment screen's
// edits stand) and only recomputes the degree from the radius present:
// 1 000 000 / 6 378 145 * 111 120 = 17 421.99 m.
TEST(PlanetSwitch, UnknownPlanetOnlyRecomputesTheDegree) {
  start_up();
  set_planet_specs(0);
  const int codes[] = {2, 5, -1, 1000};
  for (int code : codes) {
    con.planet_rad         = 1000000.0f;
    con.sl_T_cel           = 20.0f;
    nav.baro_setting_HG[0] = 30.12f;
    set_planet_specs(code);
    EXPECT_EQ(con.planet_rad, 1000000.0f) << code;
    EXPECT_EQ(con.sl_T_cel, 20.0f) << code;
    EXPECT_EQ(con.planet_mu, 3.98601184e14f) << code;
    EXPECT_EQ(nav.baro_setting_HG[0], 30.12f) << code;
    EXPECT_EQ(nav.baro_setting_HG[1], 29.92f) << code;
    EXPECT_NEAR(con.planet_deg_mtrs, 17421.993, 0.01) << code;
  }
}
