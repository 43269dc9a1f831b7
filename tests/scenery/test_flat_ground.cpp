// The flat ground the stand-in airport and the flight-model tests stand on:
// the terrain queries must answer it as they answer loaded scenery.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"

namespace {

class FlatGround : public ::testing::Test {
protected:
  void SetUp() override {
    set_unit_factors();
    set_planet_specs(0);
    std::memset(&env, 0, sizeof env);
    std::memset(&msc, 0, sizeof msc);
    std::memset(&ren, 0, sizeof ren);
    apt_lcl_max = -1;
  }
  void TearDown() override {
    flat_ground_clear();
    vec_apt.clear();
    apt_lcl_max = -1;
  }
};

}  // namespace

TEST_F(FlatGround, RegionLandAndWater) {
  flat_ground_lay(40, -100, 120.0f, 0);
  EXPECT_EQ(env.lat_sou, 40.0f);
  EXPECT_EQ(env.lon_wes, -100.0f);
  // One degree of latitude either side of the centre, 1.5 degrees of
  // longitude shrunk by cos 41.
  EXPECT_NEAR(env.reg_z2_mtr, con.planet_deg_mtrs, 1);
  EXPECT_NEAR(env.reg_x2_mtr, 1.5f * con.planet_deg_mtrs * std::cos(41 * con.degtorad), 1);
  EXPECT_EQ(env.reg_x1_mtr, -env.reg_x2_mtr);
  for (float x : {0.0f, 5000.0f, -60000.0f}) {
    EXPECT_NEAR(return_terrain_y(x, -x, TERRAIN_SLOT_VIEW), 120.0f, 1e-3) << x;
    EXPECT_EQ(env.terrain_nrm[1], 1.0f);
    EXPECT_EQ(terrain_is_wet(x, -x, TERRAIN_SLOT_VIEW), 0) << x;
  }
  EXPECT_EQ(terrain_is_wet(env.reg_x2_mtr - 100, 0, TERRAIN_SLOT_VIEW), 1) << "the region's edge is water";
  // Laid again as water: the old patch is gone.
  flat_ground_lay(40, -100, 0.0f, SURFACE_WATER);
  EXPECT_EQ(terrain_is_wet(0, 0, TERRAIN_SLOT_VIEW), 1);
  EXPECT_NEAR(return_terrain_y(0, 0, TERRAIN_SLOT_VIEW), 0.0f, 1e-3);
}

TEST_F(FlatGround, RunwayOfTheLocalAirport) {
  flat_ground_lay(40, -100, 0.0f, 0);
  // 2000 m north-east from the origin, 40 m wide, 0.5 m above the land.
  const float d   = 2000 / std::sqrt(2.0f);
  const int   geo = flat_ground_add_runway(0, 0, d, -d, 40, 0.5f);
  vec_apt.resize(1);
  vec_apt[0].rwy    = {{.geo_ind = geo, .roughness = 0.0f, .num_str = {'0', '5', 0}, .surf_tex = 1}};
  apt_lcl_max       = 0;
  msc.loc_apt_wrl   = 0;
  msc.loc_apt_min_x = -30, msc.loc_apt_max_x = d + 30;
  msc.loc_apt_min_z = -d - 30, msc.loc_apt_max_z = 30;
  int a, r, g, p;
  struct Case {
    const char* note;
    float       x, z;
    int         on;
  } cases[] = {
      {"centre line", 500, -500, 1},
      {"19 m left of it", 500 - 13.4f, -500 - 13.4f, 1},
      {"21 m left of it", 500 - 14.9f, -500 - 14.9f, 0},
      {"past the far end", d + 10, -d - 10, 0},
      {"short of the first end", -10, 10, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_rwy_pol(&a, &r, &g, &p, c.x, c.z), c.on) << c.note;
    EXPECT_NEAR(return_terrain_y(c.x, c.z, TERRAIN_SLOT_CONTACT_1), c.on ? 0.5f : 0.0f, 1e-3) << c.note;
  }
  return_terrain_y(500, -500, TERRAIN_SLOT_CONTACT_1);
  EXPECT_EQ(env.surf_tex, 1);
  EXPECT_EQ(env.terrain_nrm[1], 1.0f);
}
