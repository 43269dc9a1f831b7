// Terrain height and surface queries over a small hand-made region: one tile
// with sloped triangles, a runway of the local airport over them, the ship
// decks, an obstacle, terrain from outside and the sea around.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"
#include "scenery/io_scn.h"
#include "support/test_support.h"

namespace {

// The fixture tile is xdeg[lon 2][lat 1], covering x 0..1000 and z -1000..0
// (z grows southward). Patch A holds two polygons:
//   polygon 0, the square x 0..100, z -100..0 cut along its diagonal x + z = 0
//     into triangle 1 (NW, NE, SW), the plane y = 0.1 x - 0.2 z, and
//     triangle 2 (NE, SE, SW), the plane y = 0.2 x - 0.1 z;
//   polygon 1, the square x 100..200, z -100..0, flat at y = 40.
// Patch B: the square x 200..300, z -100..0, flat at y = 50, water.
// Patch C: a triangle of 0.4 m^2 at x 500, z -10, its first corner at y 7.
// Triangles are wound clockwise seen from above (x east, z south).
constexpr int kLat = 1, kLon = 2;

d3_struct P(float x, float y, float z) { return {{x, y, z}}; }

void add_square(ytest_pol_struct& pol, float x0, float x1, float z0, float z1, float y) {
  // NW, NE, SW then NE, SE, SW (north is z0, the smaller z).
  for (const d3_struct& c : {P(x0, y, z0), P(x1, y, z0), P(x0, y, z1), P(x1, y, z0), P(x1, y, z1), P(x0, y, z1)})
    pol.geo.push_back(c);
}

// Runway of the local airport over patch A, running north from z -10 to
// z -90 between x 40 (left) and x 60 (right), rising 1 m in 40 m.
const vec_rwy_pol_struct kSections[] = {
    {0, {{40, 5, -10}, {60, 5, -10}}, {0, 0, 0.025f}},
    {0, {{40, 6, -50}, {60, 6, -50}}, {0, 0, 0.025f}},
    {0, {{40, 7, -90}, {60, 7, -90}}, {0, 0, 0.025f}},
};

class TerrainQuery : public ::testing::Test {
protected:
  ytest_patch_struct* patch_a = nullptr;
  ytest_patch_struct* patch_b = nullptr;

  void SetUp() override {
    set_unit_factors();
    set_planet_specs(0);
    std::memset(&env, 0, sizeof env);
    std::memset(&msc, 0, sizeof msc);
    std::memset(&net, 0, sizeof net);
    std::memset(&ren, 0, sizeof ren);
    std::memset(&stg, 0, sizeof stg);
    // The flight state holds vectors: only the fields the queries read.
    flt[0].dob_x = flt[0].dob_z = 0;
    flt[0].beta = flt[0].V_msc = 0;
    flt[0].onground_any        = 0;
    env.lat_sou    = 40;
    env.lon_wes    = -100;
    env.reg_x1_mtr = -10000;
    env.reg_x2_mtr = 10000;
    env.reg_z1_mtr = -10000;
    env.reg_z2_mtr = 10000;
    fill_tile();
    fill_airport();
  }

  void TearDown() override {
    for (auto& column : xdeg)
      for (xdeg_struct& tile : column) clear_degree(&tile);
    vec_apt.clear();
    vec_rwy_geo.clear();
  }

  void fill_tile() {
    xdeg_struct& tile = xdeg[kLon][kLat];
    tile.ytest_buckets.Reset(7, {0, -1000}, {1000, 0}, 1);

    patch_a = new ytest_patch_struct{0, 0, 0, -100, 200, 40, 0, {}};
    patch_a->ytest_pol.resize(2);
    std::vector<d3_struct>& g = patch_a->ytest_pol[0].geo;
    g = {P(0, 20, -100), P(100, 30, -100), P(0, 0, 0), P(100, 30, -100), P(100, 20, 0), P(0, 0, 0)};
    add_square(patch_a->ytest_pol[1], 100, 200, -100, 0, 40);
    tile.ytest_buckets.Insert(patch_a);

    patch_b = new ytest_patch_struct{SURFACE_WATER, 200, 50, -100, 300, 50, 0, {}};
    patch_b->ytest_pol.resize(1);
    add_square(patch_b->ytest_pol[0], 200, 300, -100, 0, 50);
    tile.ytest_buckets.Insert(patch_b);

    auto* patch_c = new ytest_patch_struct{0, 500, 7, -10, 501, 7, -9.2f, {}};
    patch_c->ytest_pol.resize(1);
    patch_c->ytest_pol[0].geo = {P(500, 7, -10), P(501, 8, -10), P(500, 9, -9.2f)};
    tile.ytest_buckets.Insert(patch_c);
  }

  void fill_airport() {
    vec_rwy_geo.resize(1);
    vec_rwy_geo[0].vec_rwy_pol.assign(std::begin(kSections), std::end(kSections));
    vec_apt.resize(1);
    vec_apt[0].rwy = {{.geo_ind = 0, .roughness = 0.0f, .num_str = {'0', '9', 0}, .surf_tex = 113}};
    apt_lcl_max       = 0;
    msc.loc_apt_wrl   = 0;
    msc.loc_apt_min_x = 40;
    msc.loc_apt_max_x = 60;
    msc.loc_apt_min_z = -90;
    msc.loc_apt_max_z = -10;
  }

  d3_struct* corner(int k) { return &patch_a->ytest_pol[0].geo[(size_t)k]; }
};

// Height and slope through a plain slot, a contact slot and the user's slot.
TEST_F(TerrainQuery, HeightsAndPlanesOfTheTriangles) {
  struct Case {
    const char* note;
    float       x, z, y;
    float       nx, nz;  // terrain_nrm.x and .z: minus the slopes along x and z
  } cases[] = {
      {"triangle 1", 20, -60, 14, -0.1f, 0.2f},   // 0.1 * 20 + 0.2 * 60
      {"triangle 2", 80, -30, 19, -0.2f, 0.1f},   // 0.2 * 80 + 0.1 * 30
      {"north-west corner", 0, -100, 20, -0.1f, 0.2f},
      {"the flat polygon", 150, -50, 40, 0, 0},
  };
  for (int slot : {10, 90, 0}) {
    for (const Case& c : cases) {
      env.terrain_nrm_CG[0] = 99;
      // Off the runway box, so that the contact slots also take the terrain.
      const float y = return_terrain_y(c.x, c.z, slot);
      EXPECT_NEAR(y, c.y, 1e-4) << c.note << " slot " << slot;
      EXPECT_FLOAT_EQ(env.terrain_nrm[0], c.nx) << c.note;
      EXPECT_FLOAT_EQ(env.terrain_nrm[2], c.nz) << c.note;
      EXPECT_FLOAT_EQ(env.terrain_nrm[1], std::sqrt(1.0f - c.nx * c.nx - c.nz * c.nz)) << c.note;
      EXPECT_EQ(env.terrain_vel[0], 0);
      EXPECT_EQ(env.terrain_nrm_CG[0], slot == 0 ? c.nx : 99) << "only slot 0 sets the CG normal";
    }
  }
}

TEST_F(TerrainQuery, SharedEdgeGoesToTheFirstTriangle) {
  EXPECT_NEAR(return_terrain_y(50, -50, 26), 15, 1e-4);  // on x + z = 0: both planes give 0.3 x
  EXPECT_EQ(ren.i_geo0[26], corner(0));
  EXPECT_EQ(ren.i_geo2[26], corner(2));
  // A degenerate triangle admits no point, not even its own corners.
  d3_struct a = P(5, 0, -5), b = P(6, 0, -5);
  EXPECT_EQ(find_in_tri(kLat, kLon, patch_a, &patch_a->ytest_pol[0], &a, &a, &b, 5, -5, 27), 0);
  EXPECT_EQ(find_in_tri(kLat, kLon, patch_a, &patch_a->ytest_pol[0], &a, &b, &b, 5.5f, -5, 27), 0);
  EXPECT_EQ(ren.is_set[27], 0);
  EXPECT_EQ(find_in_tri(kLat, kLon, nullptr, nullptr, &a, &b, &b, 5, -5, 27), 0);
}

// Patch A's first polygon kept as a scenery tile keeps it: its four distinct
// corners once and the two triangles as indices. The answers are the corner
// list's, and the slot's cache points at the kept corners.
TEST_F(TerrainQuery, IndexedPolygonAnswersAsItsCorners) {
  ytest_pol_struct& pol = patch_a->ytest_pol[0];
  pol.geo = {P(0, 20, -100), P(100, 30, -100), P(0, 0, 0), P(100, 20, 0)};
  pol.ind = {0, 1, 2, 1, 3, 2};
  struct Case {
    const char* note;
    float       x, z, y;
    int         first, last;  // corners of the answering triangle: the cache's first and third
  } cases[] = {
      {"triangle 1", 20, -60, 14, 0, 2},     // 0.1 * 20 + 0.2 * 60
      {"triangle 2", 80, -30, 19, 1, 2},     // 0.2 * 80 + 0.1 * 30
      {"shared edge: the first", 50, -50, 15, 0, 2},
      {"south-east corner", 100, 0, 20, 1, 2},
  };
  for (const Case& c : cases) {
    std::memset(ren.i_geo0, 0, sizeof ren.i_geo0);
    EXPECT_NEAR(return_terrain_y(c.x, c.z, 26), c.y, 1e-4) << c.note;
    EXPECT_EQ(ren.i_geo0[26], &pol.geo[(size_t)c.first]) << c.note;
    EXPECT_EQ(ren.i_geo2[26], &pol.geo[(size_t)c.last]) << c.note;
  }
  // Trailing indices short of a triangle are never read.
  pol.ind.push_back(3);
  EXPECT_EQ(find_in_pol(kLat, kLon, patch_a, &pol, 99, -1, 40), 1);
  EXPECT_EQ(pol.corners(), 7u);
}

TEST_F(TerrainQuery, CacheSequence) {
  const int slot = 26;
  struct Step {
    const char* note;
    float       x, z;
    int         ins, fas, slo;  // counters after the step
  } steps[] = {
      {"first query: every tile searched", 20, -60, 0, 0, 1},
      {"same triangle", 21, -61, 1, 0, 1},
      {"other triangle of the polygon", 80, -30, 1, 1, 1},
      {"other polygon of the patch", 150, -50, 1, 2, 1},
      {"other patch of the tile", 250, -50, 1, 2, 2},
      {"back to the first patch", 20, -60, 1, 2, 3},
      {"same triangle again", 20, -61, 2, 2, 3},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(find_terrain_poly(s.x, s.z, slot), 1) << s.note;
    EXPECT_EQ(ren.num_ins_finds, s.ins) << s.note;
    EXPECT_EQ(ren.num_fas_finds, s.fas) << s.note;
    EXPECT_EQ(ren.num_slo_finds, s.slo) << s.note;
    EXPECT_EQ(ren.is_set[slot], 1);
    EXPECT_EQ(ren.i_lat[slot], kLat);
    EXPECT_EQ(ren.i_lon[slot], kLon);
  }
  // Each caller has its own entry: slot 27 has found nothing yet.
  EXPECT_EQ(ren.is_set[27], 0);
  // No triangle: the cache is left as it was.
  d3_struct* g0 = ren.i_geo0[slot];
  EXPECT_EQ(find_terrain_poly(5000, 5000, slot), 0);
  EXPECT_EQ(ren.i_geo0[slot], g0);
  EXPECT_EQ(ren.num_slo_finds, 3);
}

TEST_F(TerrainQuery, WaterPatchesRegionEdgeAndSea) {
  struct Case {
    const char* note;
    float       x, z;
    int         wet;
  } cases[] = {
      {"land triangle", 20, -60, 0},
      {"water patch", 250, -50, 1},
      {"no scenery: sea", 5000, 5000, 1},
      {"2400 m inside the west edge", -7600, -50, 1},
      {"2600 m inside the west edge", -7400, 3000, 1},  // sea there anyway
  };
  for (const Case& c : cases) EXPECT_EQ(terrain_is_wet(c.x, c.z, 26), c.wet) << c.note;
  // Land within the outer 2500 m still counts as water.
  env.reg_x1_mtr = 20 - 2400;
  EXPECT_EQ(terrain_is_wet(20, -60, 26), 1);
  env.reg_x1_mtr = 20 - 2600;
  EXPECT_EQ(terrain_is_wet(20, -60, 26), 0);

  flt[0].dob_x = 20;
  flt[0].dob_z = -60;
  EXPECT_EQ(wheels_are_wet(), 0);
  flt[0].dob_x = 5000;
  EXPECT_EQ(wheels_are_wet(), 1);
  // On the carrier, an obstacle or a runway the wheels are dry even at sea.
  for (int32_t* flag : {&env.over_carr, &env.over_frig, &env.over_obs_last, &env.over_rwy_last}) {
    *flag = 1;
    EXPECT_EQ(wheels_are_wet(), 0);
    *flag = 0;
  }
}

TEST_F(TerrainQuery, SeaLevelOffTheTiles) {
  // The sea surface falls away from the region's centre: at 5 km east and
  // 5 km south, d^2 / 2R = 50e6 / (2 * 6378145) = 3.9196 m below the plane.
  env.terrain_nrm[0] = 5;
  const float y      = return_terrain_y(5000, 5000, 10);
  EXPECT_NEAR(y, -3.9196, 0.002);
  EXPECT_EQ(env.terrain_nrm[0], 0);
  EXPECT_EQ(env.terrain_nrm[1], 1);
  EXPECT_EQ(env.terrain_nrm[2], 0);
  EXPECT_EQ(env.terrain_ctr[0], 5000);
  EXPECT_EQ(env.terrain_ctr[2], 5000);
  // At the centre the sea is the plane itself.
  EXPECT_NEAR(return_terrain_y(-5000, -5000, 10), -3.9196, 0.002);
  EXPECT_NEAR(return_terrain_y(0, 100, 10), -0.00078, 0.0002);
}

// Under 0.5 m^2 the first corner's height answers and the plane of the last
// answer stays.
TEST_F(TerrainQuery, TinyTriangleAnswersItsFirstCorner) {
  return_terrain_y(20, -60, 0);
  const float nx = env.terrain_nrm[0], cx = env.terrain_ctr[0];
  env.roughness  = 1;  // no bumps either
  EXPECT_EQ(return_terrain_y(500.2f, -9.9f, 0), 7);
  EXPECT_EQ(env.terrain_nrm[0], nx);
  EXPECT_EQ(env.terrain_ctr[0], cx);
}

// Trailing corners that make no whole triangle are never read.
TEST_F(TerrainQuery, PolygonWithAPartialTriangle) {
  ytest_pol_struct pol;
  pol.geo = std::vector<d3_struct>(5);
  pol.geo[0] = P(0, 1, -100);
  pol.geo[1] = P(100, 1, -100);
  pol.geo[2] = P(0, 1, 0);
  EXPECT_EQ(find_in_pol(kLat, kLon, patch_a, &pol, 10, -50, 40), 1);
  EXPECT_EQ(find_in_pol(kLat, kLon, patch_a, &pol, 90, -5, 40), 0);
  pol.geo.resize(2);
  pol.geo.shrink_to_fit();
  EXPECT_EQ(find_in_pol(kLat, kLon, patch_a, &pol, 0, -100, 41), 0);
  EXPECT_EQ(find_in_pol(kLat, kLon, patch_a, nullptr, 0, -100, 41), 0);
  EXPECT_EQ(find_in_pat(kLat, kLon, nullptr, 0, -100, 41), 0);
  EXPECT_EQ(find_in_deg(kLat, kLon + 20, 0, -100, 41), 0);
  EXPECT_EQ(find_in_deg(-1, kLon, 0, -100, 41), 0);
}

// The runway answers contact slots only; plain slots get the terrain below.
TEST_F(TerrainQuery, RunwayPlaneForContactSlotsOnly) {
  struct Case {
    const char* note;
    int         slot;
    float       x, z, y;
  } cases[] = {
      {"user, first section", 0, 50, -30, 5.5f},  // 5 + 0.025 * 20
      {"gear, second section", 85, 50, -70, 6.5f},
      {"gear, on the middle cross-section", 85, 60, -50, 6.0f},
      {"viewpoint: the terrain", 10, 50, -30, 13},  // triangle 2: 0.2 * 50 + 0.1 * 30
      {"other aircraft: the terrain", 3, 50, -70, 19},  // triangle 1: 0.1 * 50 + 0.2 * 70
      {"last plain slot", 81, 50, -30, 13},
      {"first contact point", 82, 50, -30, 5.5f},
  };
  for (const Case& c : cases) {
    env.over_rwy_this = 0;
    EXPECT_NEAR(return_terrain_y(c.x, c.z, c.slot), c.y, 1e-4) << c.note;
    const bool contact = c.slot == 0 || c.slot >= 82;
    EXPECT_EQ(env.over_rwy_this, contact ? 1 : 0) << c.note;
    if (contact) {
      EXPECT_EQ(env.surf_tex, 113);
      EXPECT_EQ(ren.rwy_geo[c.slot], 0);
      EXPECT_EQ(ren.rwy_wrl[c.slot], 0);
    }
  }
  // The point on the middle cross-section was answered from the slot's
  // cached section; a point past it finds the next one.
  EXPECT_EQ(ren.rwy_pol[85], 2);
  EXPECT_NEAR(return_terrain_y(50, -49, 85), 5.975f, 1e-4);  // 5 + 0.025 * 39
  EXPECT_EQ(ren.rwy_pol[85], 1);
  // Beyond the airport's box, and inside it away from the runway: the terrain.
  EXPECT_NEAR(return_terrain_y(50, -95, 0), 24, 1e-4);  // 0.1 * 50 + 0.2 * 95
  msc.loc_apt_min_x = 0;
  env.over_rwy_this = 0;
  EXPECT_NEAR(return_terrain_y(20, -30, 0), 8, 1e-4);  // 0.1 * 20 + 0.2 * 30
  EXPECT_EQ(env.over_rwy_this, 0);
}

TEST_F(TerrainQuery, RunwayGrid) {
  return_terrain_y(50, -30, 0);
  EXPECT_EQ(ren.num_rwy_finds, 1);
  EXPECT_EQ(msc.bucket_code[499][749], BUCKET_RWY);  // (50 - 40) * 999 / 20, (-30 + 90) * 999 / 80
  return_terrain_y(50.001f, -30.001f, 0);
  EXPECT_EQ(ren.num_rwy_finds, 1);  // the same cell is read, not evaluated

  // A box of zero width puts every point of it in column 499.
  std::memset(msc.bucket_code, 0, sizeof msc.bucket_code);
  msc.loc_apt_min_x = msc.loc_apt_max_x = 50;
  return_terrain_y(50, -30, 0);
  EXPECT_EQ(msc.bucket_code[499][749], BUCKET_RWY);
  EXPECT_EQ(ren.num_rwy_finds, 2);
  // Outside the box the grid is not consulted.
  return_terrain_y(51, -30, 0);
  EXPECT_EQ(ren.num_rwy_finds, 2);
}

TEST_F(TerrainQuery, RunwaysThatNeverAnswer) {
  struct Case {
    const char* note;
    void (*spoil)();
    bool search_finds;  // find_rwy_pol alone still answers
  } cases[] = {
      {"water runway", [] { vec_apt[0].rwy[0].surf_tex = 128; }, false},
      {"negative geometry index", [] { vec_apt[0].rwy[0].geo_ind = -1; }, false},
      {"geometry index past the end", [] { vec_apt[0].rwy[0].geo_ind = 1; }, false},
      {"negative local airport", [] { msc.loc_apt_wrl = -2; }, false},
      {"local airport past the end", [] { msc.loc_apt_wrl = 1; }, false},
      {"no local airport in the region", [] { apt_lcl_max = -1; }, true},
      {"geometry without cross-sections", [] { vec_rwy_geo[0].vec_rwy_pol.clear(); }, false},
  };
  for (const Case& c : cases) {
    fill_airport();
    std::memset(msc.bucket_code, 0, sizeof msc.bucket_code);
    std::memset(ren.rwy_pol, 0, sizeof ren.rwy_pol);
    c.spoil();
    env.over_rwy_this = 0;
    EXPECT_NEAR(return_terrain_y(50, -30, 0), 13, 1e-4) << c.note;
    EXPECT_EQ(env.over_rwy_this, 0) << c.note;
    int a = -7, r = -7, g = -7, p = -7;
    EXPECT_EQ(find_rwy_pol(&a, &r, &g, &p, 50, -30), c.search_finds ? 1 : 0) << c.note;
    EXPECT_EQ(a, c.search_finds ? 0 : -7) << c.note;
  }
}

// A slot's cached section from another airport or geometry is not trusted.
TEST_F(TerrainQuery, StaleRunwayCacheIsCheckedBeforeUse) {
  ren.rwy_pol[0] = 1;
  ren.rwy_geo[0] = 0;
  ren.apt_wrl[0] = 5;  // no such airport
  ren.rwy_wrl[0] = 0;
  EXPECT_NEAR(return_terrain_y(50, -30, 0), 5.5f, 1e-4);
  EXPECT_EQ(ren.apt_wrl[0], 0);
  ren.rwy_wrl[0] = -3;
  EXPECT_NEAR(return_terrain_y(50, -30, 0), 5.5f, 1e-4);
  EXPECT_EQ(ren.rwy_wrl[0], 0);
}

TEST_F(TerrainQuery, ArrestingWireOnMarsRunways) {
  struct Case {
    const char* note;
    int         planet;
    char        first;
    float       V_msc;
    int         wired;
  } cases[] = {
      {"hooked, rolling, on Mars", 1, '0', 20, 1},
      {"on Earth", 0, '0', 20, 0},
      {"not a landing runway", 1, 'x', 20, 0},
      {"too slow", 1, '0', 10, 0},
  };
  for (const Case& c : cases) {
    std::memset(&stg, 0, sizeof stg);
    std::memset(msc.bucket_code, 0, sizeof msc.bucket_code);
    env.planet                = c.planet;
    vec_apt[0].rwy[0].num_str[0] = c.first;
    stg.arrest_gear           = 1;
    flt[0].onground_any       = 1;
    flt[0].V_msc              = c.V_msc;
    return_terrain_y(50, -30, 0);
    EXPECT_EQ(stg.wired, c.wired) << c.note;
    EXPECT_EQ(stg.trap_accel, c.wired ? 9.8f : 0.0f) << c.note;
  }
}

TEST_F(TerrainQuery, ShipDecks) {
  struct Case {
    const char* note;
    int         carrier;
    float       psi, vpsi;
    float       x, z;
    float       y, vx, vz;
  } cases[] = {
      {"carrier heading east", 1, 90, 0, 130, 200, 21, 15, 0},
      {"carrier heading north", 1, 0, 0, 100, 150, 21, 0, -15},
      // 10 deg/s yaw, 100 m north of the deck centre: 100 * 10 * pi / 180
      // eastward on top of the cruise speed.
      {"carrier turning", 1, 0, 10, 100, 100, 21, 17.4533f, -15},
      {"frigate heading south", 0, 180, 0, 100, 200, 7, 0, 10},
  };
  for (const Case& c : cases) {
    for (float* a : {env.boat_x, env.boat_y, env.boat_z, env.boat_the, env.boat_psi, env.boat_phi, env.boat_vthe,
                     env.boat_vpsi, env.boat_vphi})
      std::fill(a, a + ENV_BOATS, 0.0f);
    const int i         = c.carrier ? 0 : 1;
    env.over_carr       = c.carrier;
    env.over_frig       = !c.carrier;
    env.boat_x[i]       = 100;
    env.boat_z[i]       = 200;
    env.boat_psi[i]     = c.psi;
    env.boat_vpsi[i]    = c.vpsi;
    env.roughness       = 1;  // decks take no bumps
    EXPECT_NEAR(return_terrain_y(c.x, c.z, 0), c.y, 1e-4) << c.note;
    EXPECT_NEAR(env.terrain_vel[0], c.vx, 1e-3) << c.note;
    EXPECT_NEAR(env.terrain_vel[1], 0, 1e-5) << c.note;
    EXPECT_NEAR(env.terrain_vel[2], c.vz, 1e-3) << c.note;
    // A plain slot sees the sea under the ship.
    EXPECT_LT(return_terrain_y(c.x, c.z, 10), 0) << c.note;
    EXPECT_EQ(env.terrain_vel[0], 0) << c.note;
  }
}

// A pitched and rolled deck, and a deck pitching and rolling, heading north
// (psi 0; north is -z, east +x) and east: the carrier's deck centre 21 m up
// along the deck's normal. The deck's plane rises by the normal's horizontal
// part (the sine of the angle): nose up 2 degrees lifts the deck 100 m ahead
// of its centre by 100 sin 2 = 3.4899 m; rolled right 3 degrees the deck
// 100 m to starboard lies 100 sin 3 = 5.2336 m lower. Pitching up at
// 2 deg/s the point 100 m ahead rises at 100 * 2 * pi / 180 = 3.4907 m/s;
// rolling right at 3 deg/s the point 100 m to starboard sinks at 5.2360 m/s.
TEST_F(TerrainQuery, ShipDeckPitchAndRoll) {
  struct Case {
    const char* note;
    float       psi, the, phi;  // deg
    float       vthe, vphi;     // deg/s
    float       ahead, right;   // m from the deck centre
    float       dy, vy;         // m above the centre, m/s
  } cases[] = {
      {"pitched up: higher ahead", 0, 2, 0, 0, 0, 100, 0, 3.4899f, 0},
      {"pitched up: lower astern", 0, 2, 0, 0, 0, -100, 0, -3.4899f, 0},
      {"rolled right: lower to starboard", 0, 0, 3, 0, 0, 0, 100, -5.2336f, 0},
      {"heading east, pitched up: higher ahead", 90, 2, 0, 0, 0, 100, 0, 3.4899f, 0},
      {"heading east, rolled right: lower to starboard", 90, 0, 3, 0, 0, 0, 100, -5.2336f, 0},
      {"pitching up: rising ahead", 0, 0, 0, 2, 0, 100, 0, 0, 3.4907f},
      {"rolling right: sinking to starboard", 0, 0, 0, 0, 3, 0, 100, 0, -5.2360f},
      {"rolling right: rising to port", 0, 0, 0, 0, 3, 0, -100, 0, 5.2360f},
      {"heading east, pitching up: rising ahead", 90, 0, 0, 2, 0, 100, 0, 0, 3.4907f},
      {"heading east, rolling right: sinking to starboard", 90, 0, 0, 0, 3, 0, 100, 0, -5.2360f},
  };
  for (const Case& c : cases) {
    for (float* a : {env.boat_x, env.boat_y, env.boat_z, env.boat_the, env.boat_psi, env.boat_phi, env.boat_vthe,
                     env.boat_vpsi, env.boat_vphi})
      std::fill(a, a + ENV_BOATS, 0.0f);
    env.over_carr    = 1;
    env.over_frig    = 0;
    env.boat_x[0]    = 100;
    env.boat_z[0]    = 200;
    env.boat_psi[0]  = c.psi;
    env.boat_the[0]  = c.the;
    env.boat_phi[0]  = c.phi;
    env.boat_vthe[0] = c.vthe;
    env.boat_vphi[0] = c.vphi;
    env.roughness    = 1;
    return_terrain_y(100, 200, 0);
    const float cx = env.terrain_ctr[0], cy = env.terrain_ctr[1], cz = env.terrain_ctr[2];
    EXPECT_NEAR(std::hypot(cx - 100, cy, cz - 200), 21, 1e-4) << c.note;
    // Ahead is (sin psi, -cos psi) in x and z, starboard (cos psi, sin psi).
    const float sp = c.psi == 90 ? 1.0f : 0.0f, cp = c.psi == 90 ? 0.0f : 1.0f;
    const float y  = return_terrain_y(cx + c.ahead * sp + c.right * cp, cz - c.ahead * cp + c.right * sp, 0);
    EXPECT_NEAR(y - cy, c.dy, 1e-3) << c.note;
    EXPECT_NEAR(env.terrain_vel[1], c.vy, 1e-3) << c.note;
  }
}

TEST_F(TerrainQuery, ObstacleAndTerrainFromOutside) {
  env.over_obs_last = 1;
  env.obj_y_top     = 33;
  env.roughness     = 1;
  EXPECT_EQ(return_terrain_y(20, -60, 0), 33);
  EXPECT_EQ(env.terrain_nrm[1], 1);
  EXPECT_NEAR(return_terrain_y(20, -60, 10), 14, 1e-4);  // plain slots stand on the ground
  env.over_obs_last = 0;

  net.getting_terrain = 1;
  env.terrain_ctr[0] = 0, env.terrain_ctr[1] = 50, env.terrain_ctr[2] = 0;
  env.terrain_nrm[0] = 0.1f, env.terrain_nrm[1] = 1, env.terrain_nrm[2] = 0;
  EXPECT_FLOAT_EQ(return_terrain_y(10, 0, 100), 49);  // 50 - 0.1 * 10, no bumps
  EXPECT_NEAR(return_terrain_y(20, -60, 10), 14, 1e-4);
}

// Contact slots feel bumps: the roughness term, then the patch's packed
// bumps or the surface's own. At (0, 0) every sine is 0 and every cosine 1.
TEST_F(TerrainQuery, SurfaceBumps) {
  patch_a->patch_surface = (2u << 24) | (64u << 16) | (4u << 8) | 128u;  // 0.25 m at 2 rad/m, 0.5 m at 4
  struct Case {
    const char* note;
    int         slot;
    float       roughness;
    int         surf_tex;
    float       y;
  } cases[] = {
      {"patch bumps", 0, 0, 0, 0.75f},
      {"patch bumps and roughness", 100, 1, 0, 0.79f},  // + 0.025 + 0.01 + 0.005
      {"grass runway surface", 0, 0, 117, 0.02f},
      {"dirt surface", 0, 0, 116, 0.04f},
      {"helipad surface", 0, 0, 118, 0.005f},
      {"asphalt: none", 0, 2, 113, 0.08f},
      {"plain slot: none", 10, 1, 0, 0},
  };
  for (const Case& c : cases) {
    env.roughness = c.roughness;
    env.surf_tex  = c.surf_tex;
    EXPECT_NEAR(return_terrain_y(0, 0, c.slot), c.y, 1e-5) << c.note;
  }
  // A water patch, and a slot that has found no patch yet (here over the
  // sea), take the water bumps: 0.025 m at 1 rad/m and 0.025 m at 4 rad/m.
  env.roughness = 0;
  env.surf_tex  = 0;
  auto water    = [](float x, float z) {
    return 0.025f * (std::sin(x) + std::cos(z)) + 0.025f * (std::sin(4 * x) + std::cos(4 * z));
  };
  EXPECT_NEAR(return_terrain_y(250, -50, 120) - 50, water(250, -50), 1e-5);
  // Off the origin the patch's two frequencies part: at (0.3, -0.2)
  // 0.25 (sin 0.6 + cos 0.4) + 0.5 (sin 1.2 + cos 0.8) = 1.18580 m
  // (the frequencies swapped would give 1.15004 m).
  const float bumped = return_terrain_y(0.3f, -0.2f, 0);
  EXPECT_NEAR(bumped - return_terrain_y(0.3f, -0.2f, 10), 1.18580f, 1e-4);
  const float sea = return_terrain_y(5000, 5000, 122);
  EXPECT_NEAR(sea - return_terrain_y(5000, 5000, 10), water(5000, 5000), 1e-4);
}

// A contact point's query leaves the bumps out only where no bump could
// reach the point: just under the bumped surface it gets every bump, high
// above it the plain plane; each surface's bumps near their crests.
TEST_F(TerrainQuery, ContactPointAboveTheBumpsTakesThePlane) {
  patch_a->patch_surface = (2u << 24) | (64u << 16) | (4u << 8) | 128u;  // 0.25 m at 2 rad/m, 0.5 m at 4
  struct Case {
    const char* note;
    float       roughness;
    int         surf_tex;
    float       x0, z0;  // south-east corner of the 3 m square tried
  } cases[] = {
      {"patch bumps and roughness", 1, 0, 0, -3},
      {"grass runway surface", 0, 117, 0, -3},
      {"dirt surface", 0, 116, 0, -3},
      {"concrete surface", 0, 115, 0, -3},
      {"helipad surface", 0, 118, 0, -3},
      {"asphalt: roughness only", 2, 113, 0, -3},
      {"water patch", 0, 0, 250, -53},
      {"the sea", 0, 0, 5000, 4997},
  };
  for (const Case& c : cases)
    for (int i = 0; i <= 12; i++)
      for (int k = 0; k <= 12; k++) {
        env.roughness   = c.roughness;
        env.surf_tex    = c.surf_tex;
        const float x   = c.x0 + 0.25f * (float)i;
        const float z   = c.z0 + 0.25f * (float)k;
        const float top = return_terrain_y(x, z, 90);
        const float nx = env.terrain_nrm[0], cx = env.terrain_ctr[0];
        EXPECT_EQ(return_terrain_under(x, z, 90, top - 0.001f), top) << c.note << " at " << x << ", " << z;
        EXPECT_EQ(env.terrain_nrm[0], nx);
        EXPECT_EQ(env.terrain_ctr[0], cx);
        const float plane = return_terrain_y(x, z, 10);
        EXPECT_EQ(return_terrain_under(x, z, 90, plane + 10.0f), plane) << c.note << " at " << x << ", " << z;
        // A height that is not a number is never clear.
        EXPECT_EQ(return_terrain_under(x, z, 90, NAN), top) << c.note;
      }
  // A roughness that is not a number reaches everywhere.
  env.roughness = NAN;
  env.surf_tex  = 0;
  EXPECT_TRUE(std::isnan(return_terrain_under(0.3f, -0.2f, 90, 1e6f)));
}

TEST_F(TerrainQuery, TileFoundByLongitudeThenLatitude) {
  // Only xdeg[2][1] holds land; a search that swapped the indexes would
  // visit xdeg[1][2] and find the sea.
  EXPECT_NEAR(return_terrain_y(20, -60, 26), 14, 1e-4);
  EXPECT_EQ(ren.i_lat[26], 1);
  EXPECT_EQ(ren.i_lon[26], 2);
  // On Mars the region is 9 tiles by 6: the last one is searched too.
  clear_degree(&xdeg[kLon][kLat]);
  env.planet = 1;
  xdeg_struct& far = xdeg[8][5];
  far.ytest_buckets.Reset(7, {5000, 5000}, {6000, 6000}, 1);
  auto* p = new ytest_patch_struct{0, 5000, 3, 5000, 5100, 3, 5100, {}};
  p->ytest_pol.resize(1);
  add_square(p->ytest_pol[0], 5000, 5100, 5000, 5100, 3);
  far.ytest_buckets.Insert(p);
  EXPECT_NEAR(return_terrain_y(5050, 5050, 26), 3, 1e-5);
  EXPECT_EQ(ren.i_lat[26], 5);
  EXPECT_EQ(ren.i_lon[26], 8);
}

// Clearing a tile forgets every slot's cache, so no query touches a freed
// patch (the sanitizer build would see it); the tile then fills again.
TEST_F(TerrainQuery, ClearedTileLeavesNothingStale) {
  for (int slot : {0, 10, 26, 188}) return_terrain_y(20, -60, slot);
  EXPECT_EQ(ren.is_set[188], 1);
  clear_degree(&xdeg[kLon][kLat]);
  for (int slot = 0; slot <= 188; ++slot) {
    ASSERT_EQ(ren.is_set[slot], 0);
    ASSERT_EQ(ren.i_patch[slot], nullptr);
    ASSERT_EQ(ren.i_pol[slot], nullptr);
    ASSERT_EQ(ren.i_geo0[slot], nullptr);
  }
  for (int slot : {0, 10, 26, 188}) {
    EXPECT_LT(return_terrain_y(20, -60, slot), 0.01f) << slot;  // sea now
    EXPECT_EQ(terrain_is_wet(20, -60, slot), 1);
  }
  fill_tile();
  EXPECT_NEAR(return_terrain_y(20, -60, 10), 14, 1e-4);
}

// Large polygons are searched through a grid of their triangles; the answer
// must be the straight search's first triangle, to the corner: checked
// against find_in_tri over every triangle in order, at every corner, along
// every edge (shared edges and corners included), at random points and off
// the polygon, for a skewed quad mesh in the tile layout (listed and
// indexed), and for overlapping triangles with slivers.
TEST_F(TerrainQuery, GridSearchFindsTheFirstTriangle) {
  // Quad mesh of 15 x 20 quads, triangles (SW, NW, NE), (SW, NE, SE); whole
  // metres, so corners and eighths of edges are exact floats.
  auto mesh_point = [](int i, int j) {
    return P(3000.0f + 40 * i + 3 * j, (float)(i * j % 7), -5000.0f - 40 * j + 2 * i);
  };
  ytest_pol_struct listed, indexed, tangle;
  for (int j = 0; j <= 20; ++j)
    for (int i = 0; i <= 15; ++i) indexed.geo.push_back(mesh_point(i, j));
  for (int j = 0; j < 20; ++j)
    for (int i = 0; i < 15; ++i) {
      const uint32_t sw = (uint32_t)(j * 16 + i), nw = sw + 16, ne = nw + 1, se = sw + 1;
      for (uint32_t k : {sw, nw, ne, sw, ne, se}) indexed.ind.push_back(k), listed.geo.push_back(indexed.geo[k]);
    }
  // 80 triangles over one another in a 200 m square, wound clockwise; a
  // quarter are slivers or have no area. Then a corner short of a triangle.
  uint32_t seed = 12345;
  auto     next = [&seed](int n) { return (int)((seed = seed * 1664525u + 1013904223u) >> 8) % n; };
  while (tangle.geo.size() < 240) {
    d3_struct a = P((float)next(200), 1, (float)-next(200)), b = P((float)next(200), 2, (float)-next(200));
    d3_struct c = P((float)next(200), 3, (float)-next(200));
    if (next(4) == 0) c = P(2 * b.xyz[0] - a.xyz[0] + next(2), 3, 2 * b.xyz[2] - a.xyz[2]);
    const double cross = (double)(b.xyz[0] - a.xyz[0]) * (c.xyz[2] - a.xyz[2]) -
                         (double)(b.xyz[2] - a.xyz[2]) * (c.xyz[0] - a.xyz[0]);
    if (cross < 0) std::swap(b, c);
    for (const d3_struct& q : {a, b, c}) tangle.geo.push_back(q);
  }
  tangle.geo.push_back(P(1, 1, -1));

  struct Case {
    const char*       note;
    ytest_pol_struct* pol;
  } cases[] = {{"listed mesh", &listed}, {"indexed mesh", &indexed}, {"overlapping triangles", &tangle}};
  for (const Case& c : cases) {
    ytest_pol_struct&                    pol  = *c.pol;
    const size_t                         tris = pol.corners() / 3;
    std::vector<std::pair<float, float>> pts;
    double                               x_lo = 1e30, x_hi = -1e30, z_lo = 1e30, z_hi = -1e30;
    for (size_t t = 0; t < tris; ++t)
      for (int e = 0; e < 3; ++e) {
        const d3_struct &a = pol.corner(3 * t + e), &b = pol.corner(3 * t + (e + 1) % 3);
        for (int k = 0; k <= 8; ++k)  // the corner, then eighths of the edge
          pts.push_back({a.xyz[0] + (b.xyz[0] - a.xyz[0]) * k / 8, a.xyz[2] + (b.xyz[2] - a.xyz[2]) * k / 8});
        x_lo = std::min(x_lo, (double)a.xyz[0]), x_hi = std::max(x_hi, (double)a.xyz[0]);
        z_lo = std::min(z_lo, (double)a.xyz[2]), z_hi = std::max(z_hi, (double)a.xyz[2]);
      }
    for (int k = 0; k < 4000; ++k)  // the box and 50 m around it
      pts.push_back({(float)(x_lo - 50 + (x_hi - x_lo + 100) * next(100000) / 1e5),
                     (float)(z_lo - 50 + (z_hi - z_lo + 100) * next(100000) / 1e5)});
    pts.push_back({NAN, (float)z_lo}), pts.push_back({(float)x_lo, INFINITY}), pts.push_back({-1e30f, 1e30f});

    int hits = 0;
    for (const auto& [x, z] : pts) {
      d3_struct* want = nullptr;
      for (size_t t = 0; t < tris && !want; ++t)
        if (find_in_tri(kLat, kLon, patch_a, &pol, &pol.corner(3 * t), &pol.corner(3 * t + 1), &pol.corner(3 * t + 2),
                        x, z, 27))
          want = &pol.corner(3 * t);
      ren.i_geo0[28] = nullptr;
      ASSERT_EQ(find_in_pol(kLat, kLon, patch_a, &pol, x, z, 28), want ? 1 : 0) << c.note << " " << x << " " << z;
      if (!want) continue;
      ++hits;
      ASSERT_EQ(ren.i_geo0[28], want) << c.note << " " << x << " " << z;
      ASSERT_EQ(ren.i_geo1[28], ren.i_geo1[27]) << c.note << " " << x << " " << z;
      ASSERT_EQ(ren.i_geo2[28], ren.i_geo2[27]) << c.note << " " << x << " " << z;
    }
    EXPECT_TRUE(pol.grid.built) << c.note;
    EXPECT_GT(hits, (int)pts.size() / 4) << c.note;
  }

  // The grid follows the corners: corners of another count are searched as
  // themselves, and so are corners moved in place after clear_grid().
  listed.geo.resize(listed.geo.size() - 6);
  const float far_x = 3000 + 40 * 14 + 3 * 19 + 20, far_z = -5000 - 40 * 19 + 2 * 14 - 20;
  EXPECT_EQ(find_in_pol(kLat, kLon, patch_a, &listed, far_x, far_z, 28), 0);
  for (d3_struct& g : listed.geo) g.xyz[0] += 10000;
  listed.clear_grid();
  EXPECT_EQ(find_in_pol(kLat, kLon, patch_a, &listed, 13100, -5100, 28), 1);
  EXPECT_EQ(find_in_pol(kLat, kLon, patch_a, &listed, 3100, -5100, 28), 0);
}

TEST_F(TerrainQuery, SlotOutsideTheCachesIsAPlainSlot) {
  env.roughness = 1;
  for (int slot : {-1, 189, 100000}) EXPECT_NEAR(return_terrain_y(20, -60, slot), 14, 1e-4) << slot;
  EXPECT_EQ(ren.is_set[10], 1);
}

// Once the search's scratch list has grown, queries allocate nothing.
TEST_F(TerrainQuery, QueriesDoNotAllocate) {
  const float pts[][2] = {{20, -60}, {80, -30}, {150, -50}, {250, -50}, {50, -30}, {5000, 5000}, {500.2f, -9.9f}};
  for (const auto& p : pts)
    for (int slot : {0, 10, 26}) return_terrain_y(p[0], p[1], slot);
  const int64_t before = test_alloc_count();
  if (before < 0) GTEST_SKIP() << "no allocation counter under the sanitizers";
  for (int i = 0; i < 100; ++i)
    for (const auto& p : pts)
      for (int slot : {0, 10, 26, 100}) {
        return_terrain_y(p[0] + i * 0.01f, p[1], slot);
        terrain_is_wet(p[0], p[1] - i * 0.01f, slot);
      }
  EXPECT_EQ(test_alloc_count(), before);
}

}  // namespace
