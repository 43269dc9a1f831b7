// The ships' radio aids: made by the reader on Earth as records 0 to 5 with
// their index entries, then put on the ships by the ship movement.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "models/SCN_SHIPS.h"
#include "nav_fixture.h"

namespace {

class ShipAids : public NavFixture {
protected:
  void SetUp() override {
    NavFixture::SetUp();
    set_planet_specs(0);
    env.lat_sou = 40.0f;  // region centre 41 N, 98.5 W
    env.lon_wes = -100.0f;
  }
  void TearDown() override {
    set_planet_specs(0);
    NavFixture::TearDown();
  }
};

}  // namespace

// With no "nav.dat" on Earth the table is the six ship aids and the index
// their six entries.
TEST_F(ShipAids, MadeByTheReader) {
  env.planet = 0;
  EXPECT_EQ(IO_nav(0), 0);
  struct Row {
    int32_t     type, frq;
    const char* name;
  } rows[] = {
      {4, 10810, "USS Enterprise"}, {6, 10810, "USS Enterprise"}, {12, 10800, "USS Enterprise"},
      {4, 10830, "USS Ondrel"},     {6, 10830, "USS Ondrel"},     {12, 10810, "USS Ondrel"},
  };
  ASSERT_EQ(vec_nav.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(vec_nav[i].type, rows[i].type) << i;
    EXPECT_EQ(vec_nav[i].frq, rows[i].frq) << i;
    EXPECT_STREQ(vec_nav[i].nav_name, rows[i].name) << i;
    EXPECT_STREQ(vec_nav[i].nav_id, "----") << i;
    EXPECT_EQ(vec_nav[i].sqr_range_deg, 1.0f) << i;
  }
  EXPECT_EQ(under(10810), (std::vector<int32_t>{0, 1, 5}));
  EXPECT_EQ(under(10800), (std::vector<int32_t>{2}));
  EXPECT_EQ(under(10830), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(hash_entries(), 6u);
}

// Courses: the carrier's localizer 8 degrees left of its heading, each
// glide slope 4.00 degrees on its localizer's course, DMEs no bias.
TEST_F(ShipAids, Courses) {
  struct Case {
    float carrier, frigate;
    float loc0, gs1, loc3, gs4;
  } cases[] = {
      {0.0f, 270.0f, 352.0f, 400352.0f, 270.0f, 400270.0f},
      {5.0f, 0.0f, 357.0f, 400357.0f, 0.0f, 400000.0f},
      {8.0f, 90.0f, 0.0f, 400000.0f, 90.0f, 400090.0f},
      {368.0f, 360.0f, 360.0f, 400360.0f, 360.0f, 400360.0f},
      {180.5f, 45.25f, 172.5f, 400172.5f, 45.25f, 400045.25f},
  };
  env.planet = 0;
  IO_nav(0);
  for (const Case& c : cases) {
    for (vec_nav_struct& n : vec_nav) n.in_reg = 0;  // as a region load away from the ships leaves them
    env.boat_psi[0] = c.carrier;
    env.boat_psi[1] = c.frigate;
    manage_ships();
    const std::string note = "carrier " + std::to_string(c.carrier) + ", frigate " + std::to_string(c.frigate);
    EXPECT_EQ(vec_nav[0].psi_true, c.loc0) << note;
    EXPECT_EQ(vec_nav[1].psi_true, c.gs1) << note;
    EXPECT_EQ(vec_nav[2].psi_true, 0.0f) << note;
    EXPECT_EQ(vec_nav[3].psi_true, c.loc3) << note;
    EXPECT_EQ(vec_nav[4].psi_true, c.gs4) << note;
    EXPECT_EQ(vec_nav[5].psi_true, 0.0f) << note;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(vec_nav[(size_t)i].in_reg, 1) << note << ", record " << i;
  }
  // Type, frequency, range, identifier and name stay as the reader made them.
  EXPECT_EQ(vec_nav[2].type, 12);
  EXPECT_EQ(vec_nav[5].frq, 10810);
  EXPECT_EQ(vec_nav[4].sqr_range_deg, 1.0f);
  EXPECT_EQ(under(10810), (std::vector<int32_t>{0, 1, 5}));
}

// Positions: each ship's three aids at its aid point, turned with the ship.
// Carrier at the region centre heading east: the aid point (12.06 m to
// port, 54.29 m aft, 21 m up) lies 12.06 m north and 54.29 m west. Frigate
// 1 km east of the centre heading north: 55 m south, 7 m up. One degree of
// latitude on this sphere is 2 pi 6378145 / 360 = 111 319.4 m; of longitude
// at 41 N, 111 319.4 cos 41 = 84 013.3 m.
TEST_F(ShipAids, Positions) {
  env.planet = 0;
  IO_nav(0);
  env.boat_x[0] = 0.0f, env.boat_y[0] = 0.0f, env.boat_z[0] = 0.0f, env.boat_psi[0] = 90.0f;
  env.boat_x[1] = 1000.0f, env.boat_y[1] = 0.0f, env.boat_z[1] = 0.0f, env.boat_psi[1] = 0.0f;
  manage_ships();
  const double deg_lat = 111319.4, deg_lon = 84013.3;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(vec_nav[(size_t)i].lat, 41.0 + 12.057142 / deg_lat, 1e-5) << i;
    EXPECT_NEAR(vec_nav[(size_t)i].lon, -98.5 - 54.294518 / deg_lon, 1e-5) << i;
    EXPECT_NEAR(vec_nav[(size_t)i].ele_mtrs, 21.0, 0.01) << i;
  }
  for (int i = 3; i < 6; ++i) {
    EXPECT_NEAR(vec_nav[(size_t)i].lat, 41.0 - 55.0 / deg_lat, 1e-5) << i;
    EXPECT_NEAR(vec_nav[(size_t)i].lon, -98.5 + 1000.0 / deg_lon, 1e-5) << i;
    EXPECT_NEAR(vec_nav[(size_t)i].ele_mtrs, 7.0 + 0.08, 0.01) << i;  // the sphere falls 1000^2 / 2R = 0.078 m
  }
}

// Off Earth the ship movement leaves the table alone; back on Earth the
// reader makes the six again.
TEST_F(ShipAids, MarsAndBack) {
  const std::string file = "I\n740\n3 47.5 -122.25 0 11580 50 10 SEA Seattle\n99\n";
  write_nav(0, file);
  write_nav(1, file);

  env.planet = 0;
  ASSERT_EQ(IO_nav(0), 1);
  ASSERT_EQ(vec_nav.size(), 7u);

  env.planet = 1;
  ASSERT_EQ(IO_nav(0), 1);
  ASSERT_EQ(vec_nav.size(), 1u);
  EXPECT_EQ(under(10810), std::vector<int32_t>{});
  const std::vector<vec_nav_struct> before = vec_nav;
  env.boat_psi[0] = 5.0f;
  manage_ships();
  expect_same_aid(vec_nav[0], before[0], "Mars");

  env.planet = 0;
  ASSERT_EQ(IO_nav(0), 1);
  ASSERT_EQ(vec_nav.size(), 7u);
  EXPECT_STREQ(vec_nav[3].nav_name, "USS Ondrel");
  EXPECT_STREQ(vec_nav[6].nav_name, "Seattle");
  EXPECT_EQ(under(10810), (std::vector<int32_t>{0, 1, 5}));
  manage_ships();
  EXPECT_EQ(vec_nav[1].psi_true, 400357.0f);
}

// On Earth before any table has been read there is nothing to move.
TEST_F(ShipAids, EmptyTableLeftAlone) {
  env.planet = 0;
  manage_ships();
  EXPECT_TRUE(vec_nav.empty());
}
