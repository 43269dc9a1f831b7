// The region shift test and the moves of a region change: which way the
// region moves for a position, and where every local record lands. Expected
// positions come from the geography: a point keeps its latitude, longitude
// and elevation through a move, and a degree north is R sin 1 degree.

#include <cmath>
#include <limits>

#include "ENVWriter.h"
#include "env_test_support.h"
#include "region_test_support.h"
#include "scenery/io_env.h"
#include "shell/texman.h"

namespace {

// The codes shift_region was given, in order.
std::vector<int> g_codes;
void record_code(int code) { g_codes.push_back(code); }

class RegionShift : public Region {
protected:
  void SetUp() override {
    Region::SetUp();
    g_codes.clear();
    INITNAV_test_hooks h;
    h.shift_begin = record_code;
    INITNAV_test_set_hooks(h);
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// The shift test
// ---------------------------------------------------------------------------

TEST_F(RegionShift, WhichWayTheRegionMoves) {
  struct Case {
    const char* note;
    int         planet;
    float       lat_sou, lon_wes;
    double      lat, lon;
    int         code;  // 0: no load
    float       new_lat, new_lon;
  } cases[] = {
      {"dlat 0.47: a degree south", 0, 40, -100, 40.47, -98.5, 5, 39, -100},
      {"dlat 1.47: stays", 0, 39, -100, 40.47, -98.5, 0, 39, -100},
      {"dlat -0.6: re-centred", 0, 40, -100, 39.4, -98.5, 1, 38, -100},
      {"dlat 1.6: north", 0, 40, -100, 41.6, -98.5, 4, 41, -100},
      {"dlon 0.9: west", 0, 40, -100, 41.0, -99.1, 2, 40, -101},
      {"dlon 2.1: east", 0, 40, -100, 41.0, -97.9, 3, 40, -99},
      {"both margins: latitude first", 0, 40, -100, 40.47, -99.5, 5, 39, -100},
      {"then the longitude", 0, 39, -100, 40.47, -99.5, 2, 39, -101},
      {"corner 180 east becomes -179", 0, 10, 180, 11.0, -177.5, 3, 10, -179},
      {"corner -180 west becomes 179", 0, 10, -180, 11.0, -179.5, 2, 10, 179},
      {"corner -179 west becomes -180", 0, 10, -179, 11.0, -178.5, 2, 10, -180},
      {"re-centre at -179.6: corner 179", 0, 10, 0, 11.0, -179.6, 1, 10, 179},
      {"south from -90 wraps to 89", 0, -90, 0, -89.8, 1.5, 5, 89, 0},
      {"then dlat 1.2: stays", 0, 89, 0, -89.8, 1.5, 0, 89, 0},
      {"re-centre near the South Pole clamps", 0, 0, 0, -89.8, 1.5, 1, -90, 0},
      {"Mars dlat 2.3: south", 1, 0, 0, 2.3, 4.5, 5, -1, 0},
      {"Mars dlat 3.7: north", 1, 0, 0, 3.7, 4.5, 4, 1, 0},
      {"Mars dlon 3.7: west", 1, 0, 0, 3.0, 3.7, 2, 0, -1},
      {"Mars dlon 5.3: east", 1, 0, 0, 3.0, 5.3, 3, 0, 1},
      {"Mars dlat 1.3: re-centred", 1, 0, 0, 1.3, 4.5, 1, -2, 0},
      {"Mars inside the band", 1, 0, 0, 3.0, 4.5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    env.planet = c.planet;
    set_planet_specs(c.planet);
    corner(c.lat_sou, c.lon_wes);
    g_codes.clear();
    check_for_shift(c.lat, c.lon);
    EXPECT_EQ(flt[0].dob_lat, c.lat);
    EXPECT_EQ(flt[0].dob_lon, c.lon);
    if (c.code == 0)
      EXPECT_TRUE(g_codes.empty());
    else
      EXPECT_EQ(g_codes, std::vector<int>{c.code});
    EXPECT_EQ(env.lat_sou, c.new_lat);
    EXPECT_EQ(env.lon_wes, c.new_lon);
  }
}

TEST_F(RegionShift, OutOfRangePositionsAreFatal) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double lat, lon;
    int    line;
  } cases[] = {{90.5, 0, 9}, {-90.5, 0, 9}, {nan, 0, 9}, {0, 181, 10}, {0, -180.5, 10}, {0, nan, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lat);
    SCOPED_TRACE(c.lon);
    flt[0].dob_lat = 7.0;
    const AlertRecord a = expect_fatal_alert([&] { check_for_shift(c.lat, c.lon); });
    EXPECT_EQ(a.l1, "Out of range lat/lon call to check_for_shift!");
    EXPECT_EQ(a.l2 + a.l3 + a.l4, "");
    EXPECT_EQ(std::string(a.file ? a.file : ""), "INITNAV");
    EXPECT_EQ(a.line, c.line);
    EXPECT_EQ(flt[0].dob_lat, 7.0) << "nothing is stored";
  }
  // Both ends of each range pass the guard.
  for (const auto& p : {std::pair{90.0, 0.0}, std::pair{-90.0, -180.0}, std::pair{0.0, 180.0}}) {
    corner(88, -2);
    check_for_shift(p.first, p.second);
    EXPECT_EQ(flt[0].dob_lat, p.first);
  }
}

TEST_F(RegionShift, TheTileColumnsOfARecentreAcrossTheDateLine) {
  // Re-centred at -179.6: the columns are asked as 179, 180 and 181 and
  // looked for as 179, 180 and -179.
  corner(10, 0);
  SYS_test_record_paths(true);
  check_for_shift(11.0, -179.6);
  std::string names;
  for (const std::string& p : SYS_test_recorded_paths())
    if (p.find(".dsf") != std::string::npos) names += p.substr(p.size() - 12) + " ";
  SYS_test_record_paths(false);
  for (const char* tile : {"+10+179.dsf", "+10+180.dsf", "+10-179.dsf", "+11+179.dsf", "+11+180.dsf", "+11-179.dsf"})
    EXPECT_NE(names.find(tile), std::string::npos) << tile << " in " << names;
  EXPECT_EQ(names.find("+181"), std::string::npos) << names;
}

TEST_F(RegionShift, NoMoveAllocatesNothing) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  corner(40, -100);
  check_for_shift(41.0, -98.5);
  const int64_t before = test_alloc_count();
  for (int i = 0; i < 100; i++) check_for_shift(41.0 + 0.001 * i, -98.5 + 0.002 * i);
  EXPECT_EQ(test_alloc_count(), before);
  EXPECT_TRUE(g_codes.empty());
}

// ---------------------------------------------------------------------------
// The moves
// ---------------------------------------------------------------------------

TEST_F(RegionShift, ADegreeNorthCarriesTheOldOriginSouthAndDown) {
  // R sin 1 deg = 111,313.6 m south, R (cos 1 deg - 1) = -971.4 m.
  const double R = 6378145.0;
  corner(41, -100);  // after the step north from 40
  stg.num_acf  = 1;
  flt[0].dob_x = flt[0].dob_y = flt[0].dob_z = 0.0;
  shift_region(SHIFT_NORTH);
  EXPECT_NEAR(flt[0].dob_x, 0.0, 1.0);
  EXPECT_NEAR(flt[0].dob_y, R * (std::cos(M_PI / 180) - 1), 1.0);
  EXPECT_NEAR(flt[0].dob_z, R * std::sin(M_PI / 180), 1.0);
}

TEST_F(RegionShift, EveryMovedRecordKeepsItsGeographicPlace) {
  corner(40, -100);
  // Every record of the table at its own place, in the old frame.
  struct Spot {
    const char* name;
    float *     x, *y, *z;
  };
  veh[0].wpn.assign(VEH_WPN, wpn_struct{});
  vec_bro.assign(2, vec_bro_struct{});
  puff.vec_puf.assign(2, vec_puf_struct{});
  float fx = 0, fy = 0, fz = 0;  // flt[0]'s doubles pass through floats
  std::vector<Spot> spots = {
      {"aircraft", &fx, &fy, &fz},
      {"fire 9", &scn.firexyz[9][0], &scn.firexyz[9][1], &scn.firexyz[9][2]},
      {"viewpoint", &ren.view_xyz[0], &ren.view_xyz[1], &ren.view_xyz[2]},
      {"ship 4", &env.boat_x[4], &env.boat_y[4], &env.boat_z[4]},
      {"spot view", &zoom.Pspot_x, &zoom.Pspot_y, &zoom.Pspot_z},
      {"puff", &puff.vec_puf[0].s_x, &puff.vec_puf[0].s_y, &puff.vec_puf[0].s_z},
      {"bullet", &vec_bro[0].x, &vec_bro[0].y, &vec_bro[0].z},
      {"weapon in free flight", &veh[0].wpn[3].x, &veh[0].wpn[3].y, &veh[0].wpn[3].z},
  };
  std::vector<Geo> before;
  for (size_t i = 0; i < spots.size(); i++) {
    *spots[i].x = 20000.0f * (float)i - 60000.0f;
    *spots[i].y = 300.0f + 50.0f * (float)i;
    *spots[i].z = 35000.0f - 9000.0f * (float)i;
    before.push_back(geo_of(*spots[i].x, *spots[i].y, *spots[i].z));
  }
  flt[0].dob_x = fx, flt[0].dob_y = fy, flt[0].dob_z = fz;
  stg.num_acf         = 1;
  puff.vec_puf[0].in_play = 1;
  puff.vec_puf[0].s_miny  = 100.0f;
  puff.vec_puf[1].s_x = 5, puff.vec_puf[1].s_y = 6, puff.vec_puf[1].s_z = 7;  // not in play: stays
  puff.vec_puf[1].s_miny  = 8;
  vec_bro[0].type         = 3;
  vec_bro[1]              = vec_bro_struct{};
  vec_bro[1].x            = 5;  // free slot: stays
  veh[0].wpn[3].type = 5, veh[0].wpn[3].free_flyer = 1, veh[0].wpn[3].action_mode = 1;
  veh[0].wpn[4].type = 5, veh[0].wpn[4].free_flyer = 1, veh[0].wpn[4].action_mode = 0;
  veh[0].wpn[4].x    = 5;  // still carried: stays
  clou.cld_buc00_origin_x = -40000.0f, clou.cld_buc00_origin_z = 20000.0f;
  const Geo cloud         = geo_of(-40000.0, 0.0, 20000.0);

  corner(39, -100);  // one degree south
  shift_region(SHIFT_SOUTH);
  fx = (float)flt[0].dob_x, fy = (float)flt[0].dob_y, fz = (float)flt[0].dob_z;
  for (size_t i = 0; i < spots.size(); i++) {
    SCOPED_TRACE(spots[i].name);
    const Geo g = geo_of(*spots[i].x, *spots[i].y, *spots[i].z);
    EXPECT_NEAR(g.lat, before[i].lat, 2e-5);
    EXPECT_NEAR(g.lon, before[i].lon, 2e-5);
    EXPECT_NEAR(g.ele, before[i].ele, 1.0);
  }
  // The puff's floor follows its height; what is not in play stays.
  EXPECT_NEAR(puff.vec_puf[0].s_miny - puff.vec_puf[0].s_y, 100.0f - 550.0f, 0.5f);
  EXPECT_EQ(puff.vec_puf[1].s_x, 5.0f);
  EXPECT_EQ(vec_bro[1].x, 5.0f);
  EXPECT_EQ(veh[0].wpn[4].x, 5.0f);
  const Geo c = geo_of(clou.cld_buc00_origin_x, 0.0, clou.cld_buc00_origin_z);
  EXPECT_NEAR(c.lat, cloud.lat, 0.002) << "moved at height 0, its new height dropped";
  EXPECT_NEAR(c.lon, cloud.lon, 0.002);
}

TEST_F(RegionShift, WestThenEastRestoresPointsAndAttitudes) {
  corner(40, -100);
  stg.num_acf  = 2;
  flt[1].dob_x = 30000, flt[1].dob_y = 2500, flt[1].dob_z = -41000;
  flt[1].vx = 60, flt[1].vy = -3, flt[1].vz = 20;
  // Heading 70, pitch 10, bank -20 as a quaternion (north, east, down).
  const float h = 35 * (float)M_PI / 180, t = 5 * (float)M_PI / 180, r = -10 * (float)M_PI / 180;
  flt[1].q[0] = std::cos(r) * std::cos(t) * std::cos(h) + std::sin(r) * std::sin(t) * std::sin(h);
  flt[1].q[1] = std::sin(r) * std::cos(t) * std::cos(h) - std::cos(r) * std::sin(t) * std::sin(h);
  flt[1].q[2] = std::cos(r) * std::sin(t) * std::cos(h) + std::sin(r) * std::cos(t) * std::sin(h);
  flt[1].q[3] = std::cos(r) * std::cos(t) * std::sin(h) - std::sin(r) * std::sin(t) * std::cos(h);
  scn.xlast[2] = 1000, scn.zlast[2] = 2000, scn.cp[2][7][1][0] = -3000, scn.cp[2][7][1][1] = 4000;
  const flt_struct f0 = flt[1];
  const float xl = scn.xlast[2], zl = scn.zlast[2], c0 = scn.cp[2][7][1][0], c1 = scn.cp[2][7][1][1];

  corner(40, -101);
  shift_region(SHIFT_WEST);
  // Grid north turns by the step times the sine of the latitude.
  EXPECT_NEAR(std::fabs(flt[1].psi - 70.0f), std::sin(41 * M_PI / 180), 0.05) << "north turns with the move";
  corner(40, -100);
  shift_region(SHIFT_EAST);
  EXPECT_NEAR(flt[1].dob_x, f0.dob_x, 1.0);
  EXPECT_NEAR(flt[1].dob_y, f0.dob_y, 1.0);
  EXPECT_NEAR(flt[1].dob_z, f0.dob_z, 1.0);
  EXPECT_NEAR(flt[1].vx, f0.vx, 1e-3);
  EXPECT_NEAR(flt[1].vz, f0.vz, 1e-3);
  for (int i = 0; i < 4; i++) EXPECT_NEAR(flt[1].q[i], f0.q[i], 1e-5) << i;
  EXPECT_NEAR(flt[1].psi, 70.0f, 0.01f);
  EXPECT_NEAR(flt[1].the, 10.0f, 0.01f);
  EXPECT_NEAR(flt[1].phi, -20.0f, 0.01f);
  // Wake points move at the ship's new height, not their own: the way back
  // is taken at another height, and they come back only to within metres.
  EXPECT_NEAR(scn.xlast[2], xl, 20.0f);
  EXPECT_NEAR(scn.zlast[2], zl, 20.0f);
  EXPECT_NEAR(scn.cp[2][7][1][0], c0, 20.0f);
  EXPECT_NEAR(scn.cp[2][7][1][1], c1, 20.0f);
}

TEST_F(RegionShift, CodeOneParksShipsZeroToThree) {
  for (int s = 0; s < ENV_BOATS; s++) {
    env.boat_x[s] = env.boat_z[s] = 100.0f * (float)s;
    env.boat_y[s] = env.boat_psi[s] = 7.0f;
  }
  flt[0].dob_x = 123;
  shift_region(SHIFT_RELOAD);
  for (int s = 0; s < 4; s++) {
    SCOPED_TRACE(s);
    EXPECT_EQ(env.boat_x[s], -9.9e9f);
    EXPECT_EQ(env.boat_z[s], -9.9e9f);
    EXPECT_EQ(env.boat_y[s], 7.0f);
    EXPECT_EQ(env.boat_psi[s], s < 2 ? 0.0f : 7.0f);
  }
  EXPECT_EQ(env.boat_x[4], 400.0f);
  EXPECT_EQ(flt[0].dob_x, 123.0) << "nothing else moves";
}

TEST_F(RegionShift, ARecentreCarriesOnlyTheUsersPositionAndVelocity) {
  corner(40, -100);
  stg.num_acf = 2;
  flt[0].dob_x = 150000, flt[0].dob_y = 3000, flt[0].dob_z = 0;  // far east of the region
  flt[0].vx = 100, flt[0].vy = 0, flt[0].vz = 0;
  flt[0].q[0] = 1, flt[0].psi = 90;
  flt[1].dob_x  = 5000;
  scn.firexyz[0][0] = 7000;
  const Geo    user = geo_of(flt[0].dob_x, flt[0].dob_y, flt[0].dob_z);
  check_for_shift(user.lat, user.lon);
  EXPECT_EQ(g_codes, std::vector<int>{1});
  const Geo now = geo_of(flt[0].dob_x, flt[0].dob_y, flt[0].dob_z);
  EXPECT_NEAR(now.lat, user.lat, 2e-5);
  EXPECT_NEAR(now.lon, user.lon, 2e-5);
  EXPECT_NEAR(now.ele, user.ele, 1.0);
  EXPECT_NEAR(std::sqrt(flt[0].vx * flt[0].vx + flt[0].vy * flt[0].vy + flt[0].vz * flt[0].vz), 100.0f, 1e-3);
  // East at the old centre points south of east at a centre 2 degrees east
  // of it: by sin 41 sin 2.
  EXPECT_NEAR(flt[0].vz, 100 * std::sin(41 * M_PI / 180) * std::sin(2 * M_PI / 180), 0.2);
  EXPECT_EQ(flt[0].q[0], 1.0f);
  EXPECT_EQ(flt[0].psi, 90.0f);
  EXPECT_EQ(flt[1].dob_x, 5000.0);
  EXPECT_EQ(scn.firexyz[0][0], 7000.0f);
}

// An ENV tile with a custom texture, left and found again ten times as the
// region steps a degree north and back: each new region unloads the custom
// textures of the last, so the texture table ends the size it had after the
// first load and one custom texture is held.
TEST_F(RegionShift, ENVCustomTexturesGoWithTheRegionThatLoadedThem) {
  env_test_content(app, {4});
  write_test_png(app.path() + "Custom Scenery/env/custom terrain textures/town.png", 4, 4, PNG_COLOR_TYPE_RGB,
                 [](int x, int y) { return Px{x * 60, y * 60, 90, 255}; });
  ENVW_Tile t;
  t.lat = 40, t.lon = -100;
  ENVW_FlatGrid(t, 200.0, 4);
  for (int i = 70; i < 74; ++i)
    for (int j = 90; j < 94; ++j) ENVW_At(t, i, j).texture = ENVW_TexCode(1000, 4, i % 2, j % 2, 1);
  t.tex_names = {"town"};
  app.write("Custom Scenery/env/" + ENVW_TileRelPath(0, 40, -100), ENVW_Write(t));
  landuse_path.clear(), landuse_rank.clear(), land_use_inited = 0;
  scenery_packages = {app.path() + "Custom Scenery:env:"};
  INITNAV_test_set_hooks({});

  corner(40, -100);
  load_region(SHIFT_RELOAD);
  ASSERT_EQ(old_cus_texes.size(), 1u);
  const size_t slots = tman.ref_dat.size();
  for (int k = 0; k < 10; ++k) {
    corner(41, -100);
    load_region(SHIFT_NORTH);
    EXPECT_TRUE(old_cus_texes.empty()) << k;  // the tile is south of this region
    corner(40, -100);
    load_region(SHIFT_SOUTH);
    EXPECT_EQ(old_cus_texes.size(), 1u) << k;
  }
  EXPECT_EQ(tman.ref_dat.size(), slots);
  landuse_path.clear(), landuse_rank.clear(), land_use_inited = 0;
}
