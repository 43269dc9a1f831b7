// The region load: the tiles of a first start (no tile file anywhere), the
// tile load cycle, finishing a tile, the default water tile and its seams,
// the region's start and finish (local lists, beacons, windsocks, menus),
// the worker half beside the main thread, and the fire and ship placement.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>

#include "DSFWriter.h"
#include "dsf_test_support.h"
#include "ENVWriter.h"
#include "env_test_support.h"
#include "scenery/io_env.h"
#include "scenery/io_locate.h"
#include "core/mem_map.h"
#include "region_test_support.h"
#include "shell/texman.h"
#include "shell/texman_test_seams.h"

namespace {

constexpr double DEG = M_PI / 180.0;

// ---------------------------------------------------------------------------
// Navigation records made by hand
// ---------------------------------------------------------------------------

vec_rwy_struct runway(float lat, float lon, const char num[3], float len = 2000) {
  vec_rwy_struct r{};
  r.lat = lat, r.lon = lon, r.len = len, r.width = 45, r.psi_true = 90;
  r.num_str[0] = num[0], r.num_str[1] = num[1], r.num_str[2] = num[2];
  return r;
}

vec_apt_struct airport(const std::string& name, float lat, float lon) {
  vec_apt_struct a{};
  a.apt_type = 1;
  a.apt_name = name;
  a.ele_mtrs = 500;
  a.rwy.push_back(runway(lat, lon, "09x"));
  return a;
}

vec_nav_struct navaid(int type, float lat, float lon, const char* name) {
  vec_nav_struct n{};
  n.type = type, n.lat = lat, n.lon = lon;
  std::snprintf(n.nav_name, sizeof n.nav_name, "%s", name);
  return n;
}

vec_awy_struct airway(float lat0, float lon0, float lat1, float lon1) {
  vec_awy_struct w{};
  w.lat[0] = lat0, w.lon[0] = lon0, w.lat[1] = lat1, w.lon[1] = lon1;
  return w;
}

std::string item(int m, int k) {
  return k < (int)menu[(size_t)m].item.size() ? menu[(size_t)m].item[(size_t)k].item_name : std::string("<none>");
}

}  // namespace

// ---------------------------------------------------------------------------
// A first start: six default tiles
// ---------------------------------------------------------------------------

TEST_F(Region, WithoutTilesTheRegionIsSixDefaultWaterTiles) {
  corner(33, -119);
  load_region(SHIFT_RELOAD);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 2; j++) {
      SCOPED_TRACE(std::to_string(i) + " " + std::to_string(j));
      const xdeg_struct& t = xdeg[i][j];
      ASSERT_EQ(t.tex_layers.size(), 1u);
      const xlay_struct& w = t.tex_layers.front();
      EXPECT_EQ(w.plane_tex_ref, 128);
      EXPECT_EQ(w.on_sectional, 1);
      EXPECT_EQ(w.before_airports, 1);
      EXPECT_EQ(w.alpha_blnd_mode, 4);
      EXPECT_EQ(w.project_texes, 1);
      EXPECT_EQ(w.scene_buckets.mTotal, 80);
      EXPECT_EQ(t.ytest_buckets.mTotal, 80);
      const std::vector<d3_struct> v = tile_vertices(t);
      ASSERT_EQ(v.size(), 7680u);
      // Every vertex on the sea-level sphere, inside its degree.
      double lo_lat = 99, hi_lat = -99, lo_lon = 999, hi_lon = -999, worst = 0;
      for (const d3_struct& p : v) {
        const Geo g = geo_of(p.xyz[0], p.xyz[1], p.xyz[2]);
        worst       = std::fmax(worst, std::fabs(g.ele));
        lo_lat = std::fmin(lo_lat, g.lat), hi_lat = std::fmax(hi_lat, g.lat);
        lo_lon = std::fmin(lo_lon, g.lon), hi_lon = std::fmax(hi_lon, g.lon);
      }
      EXPECT_LT(worst, 0.05);
      EXPECT_NEAR(lo_lat, 33 + j, 1e-4);
      EXPECT_NEAR(hi_lat, 34 + j, 1e-4);
      EXPECT_NEAR(lo_lon, -119 + i, 1e-4);
      EXPECT_NEAR(hi_lon, -118 + i, 1e-4);
    }
  // Water everywhere, at sea level within the sag of a flat cell.
  for (int a = -9; a <= 9; a++)
    for (int b = -9; b <= 9; b++) {
      const float x = (float)a * env.reg_x2_mtr / 10, z = (float)b * env.reg_z2_mtr / 10;
      EXPECT_EQ(terrain_is_wet(x, z, TERRAIN_SLOT_VIEW), 1) << x << " " << z;
      const Geo g = geo_of(x, return_terrain_y(x, z, TERRAIN_SLOT_VIEW), z);
      EXPECT_NEAR(g.ele, 0.0, 0.3) << x << " " << z;
    }
  // Seams: every vertex on a shared edge is, bit for bit, one of the
  // neighbour's.
  auto on_edge = [](const std::vector<d3_struct>& v, bool lon_edge, double at) {
    std::set<std::tuple<float, float, float>> out;
    for (const d3_struct& p : v) {
      const Geo g = geo_of(p.xyz[0], p.xyz[1], p.xyz[2]);
      if (std::fabs((lon_edge ? g.lon : g.lat) - at) < 1e-6) out.insert({p.xyz[0], p.xyz[1], p.xyz[2]});
    }
    return out;
  };
  for (int j = 0; j < 2; j++)
    for (int i = 1; i < 3; i++) {
      const auto west = on_edge(tile_vertices(xdeg[i][j]), true, -119 + i);
      const auto east = on_edge(tile_vertices(xdeg[i - 1][j]), true, -119 + i);
      EXPECT_EQ(west.size(), 41u);
      EXPECT_EQ(west, east) << i << " " << j;
    }
  for (int i = 0; i < 3; i++) {
    const auto south = on_edge(tile_vertices(xdeg[i][1]), false, 34);
    EXPECT_EQ(south.size(), 33u);
    EXPECT_EQ(south, on_edge(tile_vertices(xdeg[i][0]), false, 34)) << i;
  }
  // The plug-ins hear of it; the progress line of the last step.
  ASSERT_FALSE(TolvP_test_events().empty());
  EXPECT_EQ(TolvP_test_events().back().event, 6);
  EXPECT_EQ(MACIBM_showinit_last(), "Will finalize region.");
}

// The images the caller loads next are queued as a run of their own, which
// the region's end leaves open for the caller's loads; without them the
// region leaves no run behind.
TEST_F(Region, TheCallersNextImagesWaitInARunOfTheirOwn) {
  corner(33, -119);
  const TexAheadRequest next[2] = {{"earth1.png", TEX_FORMAT_RGB}, {"earth2.png", TEX_FORMAT_RGB}};
  load_region(SHIFT_RELOAD, next, 2);
  EXPECT_TRUE(tex_test_decode_ahead_open());
  EXPECT_EQ(tex_decode_ahead_pending(), 2u);
  tex_decode_ahead_forget();
  load_region(SHIFT_RELOAD);
  EXPECT_FALSE(tex_test_decode_ahead_open());
  EXPECT_EQ(tex_decode_ahead_pending(), 0u);
}

TEST_F(Region, DefaultTilesTakeTheEdgeHeightsOfATileReadBeforeThem) {
  // A writer-made tile 300 m up in the south-west slot, 8 x 8 cells (9
  // vertices on each edge); the default tiles east and north of it match
  // their whole west or south edge onto its edge vertices.
  DSFW_Tile t;
  t.properties = {{"sim/west", "-119"}, {"sim/south", "33"}, {"sim/east", "-118"}, {"sim/north", "34"}};
  t.terrain    = {"water"};
  DSFW_Builder b(t);
  dsf_flat_grid_patch(b, -119, 33, 8, 300);
  app.write("Custom Scenery/pkg/Earth nav data/+30-120/+33-119.dsf", DSFW_Write(t));
  scenery_packages = {app.path() + "Custom Scenery:pkg:"};
  corner(33, -119);
  load_region(SHIFT_RELOAD);
  ASSERT_EQ(xdeg[0][0].ytest_buckets.mTotal, 1) << "the tile was read";

  struct Edge {
    int  i, j;
    bool west;  // else south
  } edges[] = {{1, 0, true}, {0, 1, false}};
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.west ? "west edge" : "south edge");
    int on_edge = 0, raised = 0;
    std::set<std::tuple<float, float, float>> used;
    for (const d3_struct& p : tile_vertices(xdeg[e.i][e.j])) {
      const Geo g = geo_of(p.xyz[0], p.xyz[1], p.xyz[2]);
      if (g.ele > 1.0) raised++;
      if (std::fabs(e.west ? g.lon + 118.0 : g.lat - 34.0) > 1e-5) continue;
      on_edge++;
      EXPECT_NEAR(g.ele, 300.0, 0.5);
      used.insert({p.xyz[0], p.xyz[1], p.xyz[2]});
    }
    // Three edge corners in each of the 40 (or 32) cells along the edge,
    // landing on the neighbour's 9 vertices; nothing else is raised.
    EXPECT_EQ(on_edge, e.west ? 120 : 96);
    EXPECT_EQ(used.size(), 9u);
    EXPECT_EQ(raised, on_edge);
  }
}

TEST_F(Region, DefaultTileNormalsLeanAwayFromTheRegionCentre) {
  // Region 33..35 N, 119..116 W: centre 34 N, 117.5 W. Tile (34 N, 118 W)
  // records its north edge (35 N) and east edge (117 W) with their normals.
  corner(33, -119);
  handle_edge(0, 0, nullptr, nullptr, 0);
  clear_degree(&xdeg[1][1]);
  make_DEF_file(34, 1, -118, 1);
  const edge_struct& e = handle_edge_record(1, 1);
  ASSERT_FALSE(e.top_edge_geo.empty());
  ASSERT_EQ(e.top_edge_geo.size(), e.top_edge_nrm.size());
  int seen = 0;
  for (size_t k = 0; k < e.top_edge_geo.size(); k++) {
    const d3_struct& p = e.top_edge_geo[k];
    const Geo        g = geo_of(p.xyz[0], p.xyz[1], p.xyz[2]);
    EXPECT_NEAR(g.lat, 35.0, 1e-5);
    EXPECT_NEAR(e.top_edge_nrm[k].xyz[2], -std::sin(1 * DEG), 1e-6) << "north of the centre: z negative";
    if (std::fabs(g.lon + 117.5) < 1e-5) {
      seen++;
      EXPECT_NEAR(e.top_edge_nrm[k].xyz[0], 0.0, 1e-6) << "on the centre's meridian";
    }
  }
  EXPECT_GT(seen, 0);
  for (const d3_struct& n : e.rgt_edge_nrm) EXPECT_NEAR(n.xyz[0], std::sin(0.5 * DEG), 1e-6) << "east of it: x positive";
  for (const d3_struct& n : e.rgt_edge_nrm)
    EXPECT_NEAR(n.xyz[0] * n.xyz[0] + n.xyz[1] * n.xyz[1] + n.xyz[2] * n.xyz[2], 1.0, 1e-6);

  // The centre itself lies on the north edge of tile (33 N, 118 W): there
  // the normal is straight up.
  clear_degree(&xdeg[1][0]);
  make_DEF_file(33, 0, -118, 1);
  const edge_struct& s = handle_edge_record(1, 0);
  seen = 0;
  for (size_t k = 0; k < s.top_edge_geo.size(); k++) {
    const d3_struct& p = s.top_edge_geo[k];
    if (std::fabs(geo_of(p.xyz[0], p.xyz[1], p.xyz[2]).lon + 117.5) > 1e-5) continue;
    seen++;
    EXPECT_EQ(s.top_edge_nrm[k].xyz[0], 0.0f);
    EXPECT_EQ(s.top_edge_nrm[k].xyz[1], 1.0f);
    EXPECT_EQ(s.top_edge_nrm[k].xyz[2], 0.0f);
  }
  EXPECT_GT(seen, 0);
}

TEST_F(Region, TileNamesAndTheProgressLine) {
  struct Case {
    int         lat, lon;
    const char* line;
    const char* file;
  } cases[] = {
      {91, 0, "Will read scenery file lat=91, lon=  0.", "+90+000.dsf"},
      {-95, 0, "Will read scenery file lat=-95, lon=  0.", "-90+000.dsf"},
      {10, -180, "Will read scenery file lat=10, lon=-180.", "+10+180.dsf"},
      {10, 181, "Will read scenery file lat=10, lon=181.", "+10-179.dsf"},
      {10, 540, "Will read scenery file lat=10, lon=540.", "+10+180.dsf"},
      {10, -539, "Will read scenery file lat=10, lon=-539.", "+10-179.dsf"},
  };
  corner(10, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SYS_test_record_paths(true);
    IO_scene(0, c.lat, 0, c.lon, 0);
    bool seen = false;
    for (const std::string& p : SYS_test_recorded_paths()) seen = seen || p.find(c.file) != std::string::npos;
    SYS_test_record_paths(false);
    EXPECT_TRUE(seen) << c.file;
    EXPECT_EQ(MACIBM_showinit_last(), c.line);
    EXPECT_EQ(xdeg[0][0].ytest_buckets.mTotal, 80) << "the default tile";
  }
}

TEST_F(Region, SaveAndOtherModesLeaveTheTile) {
  flat_ground_lay(40, -100, 5.0f, 0);
  test_alerts().clear();
  IO_scene(1, 40, 0, -100, 0);
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].l1, "DSF-file saving not yet supported!");
  EXPECT_EQ(test_alerts()[0].kind, ALERT_INFORM2);
  EXPECT_EQ(std::string(test_alerts()[0].file), "io_scn");
  EXPECT_EQ(test_alerts()[0].line, 362);
  EXPECT_EQ(xdeg[0][0].ytest_buckets.mTotal, 1) << "the flat ground is still there";
  IO_scene(2, 41, 0, -100, 0);
  EXPECT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(MACIBM_showinit_last(), "Will read scenery file lat=41, lon=-100.");
  EXPECT_EQ(xdeg[0][0].ytest_buckets.mTotal, 1);
}

TEST_F(Region, NoFileIsOpenedFrom100000FeetAboveTheGround) {
  // A package that has the tile: below the limit it is asked, at and above
  // it nothing is, and the tile is the default one.
  scenery_packages = {app.path() + "Custom Scenery:pkg:"};
  corner(40, -100);
  struct Case {
    float agl_m;
    bool  opens;
  } cases[] = {
      {30479.0f, true},
      // The cut is 100,000 ft at the single-precision factor 0.3048f =
      // 0.304800003767 taken in double: 30480.000377 m. The height of
      // 100,000 ft in single precision, 30480.0 m, lies just under it and
      // still reads; the next float up, 30480.00195 m, is over it.
      {30479.998046875f, true},
      {30480.0f, true},
      {30480.001953125f, false},
      {30480.5f, false},
      {1e7f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.agl_m);
    flt[0].y_agl_mtr = c.agl_m;
    SYS_test_record_paths(true);
    IO_scene(0, 40, 0, -100, 0);
    EXPECT_EQ(!SYS_test_recorded_paths().empty(), c.opens);
    SYS_test_record_paths(false);
    EXPECT_EQ(xdeg[0][0].ytest_buckets.mTotal, 80);
  }
}

// ---------------------------------------------------------------------------
// Finishing and clearing a tile
// ---------------------------------------------------------------------------

TEST_F(Region, AnEmptyFinishedTileHasTheWholeHierarchy) {
  xdeg_struct& t = xdeg[5][3];
  clear_degree(&t);
  t.tex_layers.emplace_back();  // a layer whose group never got a list
  t.tex_layers.back().dl_group = xdl_allocate_group(0, 0);
  finish_degree(&t);
  EXPECT_EQ(t.sphere_hash.size(), 1365u) << "levels 0 to 5";
  for (const auto& [id, s] : t.sphere_hash) EXPECT_EQ(s.radius_squared, 0.0) << id;
  size_t cells = 0;
  for (const auto& level : t.visibles.mVisible) cells += level.size();
  EXPECT_EQ(cells, 5461u) << "4^0 + ... + 4^6";
  ASSERT_EQ(t.tex_layers.size(), 1u) << "the layer keeps its place";
  EXPECT_EQ(t.tex_layers.front().dl_group, nullptr) << "its group is gone";
  clear_degree(&t);
}

TEST_F(Region, TheTopSphereOfADefaultTileBoundsIt) {
  corner(33, -119);
  handle_edge(0, 0, nullptr, nullptr, 0);
  xdeg_struct& t = xdeg[2][1];
  clear_degree(&t);
  make_DEF_file(34, 1, -117, 2);
  finish_degree(&t);
  ASSERT_EQ(t.sphere_hash.count(0), 1u);
  const Sphere3& s = t.sphere_hash.at(0);
  for (const d3_struct& p : tile_vertices(t)) {
    const double dx = p.xyz[0] - s.c.x, dy = p.xyz[1] - s.c.y, dz = p.xyz[2] - s.c.z;
    EXPECT_LE(dx * dx + dy * dy + dz * dz, s.radius_squared * (1 + 1e-6));
  }
  EXPECT_GE(t.sphere_hash.size(), 1365u);
  EXPECT_EQ(t.tex_layers.front().scene_buckets_max_lod, -1) << "water patches have no far limit";
}

TEST_F(Region, ClearingOneTileEmptiesEveryFinderCache) {
  for (int s : {0, 26, 66, 188}) {
    ren.is_set[s] = ren.is_wet[s] = 1;
    ren.i_lat[s] = ren.i_lon[s] = ren.apt_wrl[s] = ren.rwy_wrl[s] = ren.rwy_geo[s] = ren.rwy_pol[s] = 3;
    ren.i_patch[s] = (ytest_patch_struct*)&ren;
  }
  clear_degree(&xdeg[7][4]);
  for (int s : {0, 26, 66, 188}) {
    EXPECT_EQ(ren.is_set[s] | ren.is_wet[s], 0) << s;
    EXPECT_EQ(ren.i_lat[s] | ren.i_lon[s] | ren.apt_wrl[s] | ren.rwy_wrl[s] | ren.rwy_geo[s] | ren.rwy_pol[s], 0);
    EXPECT_EQ(ren.i_patch[s], nullptr);
  }
}

// ---------------------------------------------------------------------------
// Region start and finish
// ---------------------------------------------------------------------------

TEST_F(Region, LocalListsBeaconsWindsocksAndMenus) {
  corner(40, -100);  // 40 .. 42 N, 100 .. 97 W
  // 0: on the north-east corner, a 26-character name, runway, two taxiway
  //    rows and a runway; two windsocks; no beacon.
  vec_apt_struct a = airport("Twenty-six character name!", 42.0f, -97.0f);
  a.rwy.push_back(runway(42.0f, -97.0f, "xxx", 400));
  a.rwy.push_back(runway(42.0f, -97.0f, "xxx", 400));
  a.rwy.push_back(runway(41.9f, -97.1f, "H1x", 30));
  a.rwy[0].len = 75000, a.rwy[3].len = 75000;
  a.soc        = {{1, 41.9f, -97.2f, {}}, {0, 41.8f, -97.3f, {}}};
  vec_apt.push_back(a);
  vec_apt.push_back(airport("Just north", 42.001f, -98.0f));  // outside
  // 2: beacon at 0.005 / 0.005: none. 3: beacon at 0 / 0.02: one.
  vec_apt.push_back(airport("Beaconless", 41.0f, -99.0f));
  vec_apt.back().bcn_lat = 0.005f, vec_apt.back().bcn_lon = 0.005f;
  vec_apt.push_back(airport("Far beacon", 41.0f, -98.0f));
  vec_apt.back().bcn_lat = 0.0f, vec_apt.back().bcn_lon = 0.02f;
  vec_nav = {navaid(3, 41, -99, "VOR ONE"), navaid(2, 41, -98, "NDB ONE"), navaid(4, 41, -98, "LOC"),
             navaid(3, 43, -99, "VOR OUT")};
  vec_fix = {{40.0f, -100.0f, "SW"}, {39.99f, -100.0f, "OUT"}};
  vec_loa = {airway(39, -99, 43, -99), airway(39, -99, 41, -99), airway(41, -99, 39, -99)};
  vec_hia = {airway(43, -101, 41, -98)};
  load_region(SHIFT_RELOAD);

  EXPECT_EQ(apt_lcl_max, 2);
  EXPECT_EQ((std::vector<int>{apt_lcl_to_wrl[0], apt_lcl_to_wrl[1], apt_lcl_to_wrl[2]}), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(vec_apt[1].in_reg, 0);
  EXPECT_EQ(fix_lcl_max, 0) << "the south-west corner is inside";
  EXPECT_EQ(loa_lcl_max, 1) << "a segment crossing the region with both ends out is not listed";
  EXPECT_EQ(loa_lcl_to_wrl[0], 1);
  EXPECT_EQ(loa_lcl_to_wrl[1], 2);
  EXPECT_EQ(hia_lcl_max, 0) << "its second end is inside";
  EXPECT_EQ(vor_lcl_max, 0);
  EXPECT_EQ(ndb_lcl_max, 0);
  EXPECT_EQ(item(12, 0), "VOR ONE");
  EXPECT_EQ(menu[12].item[0].item_code, 3600);
  EXPECT_EQ(item(13, 0), "NDB ONE");
  EXPECT_EQ(menu[13].item[0].item_code, 3900);

  // Names cut to 25 in menus 7 to 11, codes 300 m + i.
  for (int m = 7; m <= 11; m++) {
    EXPECT_EQ(item(m, 0), "Twenty-six character name") << m;
    EXPECT_EQ(menu[(size_t)m].item[1].item_code, m * 300 + 1);
  }
  // Runway ends as items 2r and 2r + 1; the taxiway rows leave 2 to 5 empty.
  for (int m : {320, 620, 920}) {
    SCOPED_TRACE(m);
    EXPECT_EQ(menu[(size_t)m].menu_prnt, m == 320 ? 9 : m == 620 ? 10 : 11);
    EXPECT_EQ(item(m, 0), "RWY 0 9  ");
    EXPECT_EQ(item(m, 1), "RWY 2 7  ");
    for (int k = 2; k <= 5; k++) EXPECT_EQ(item(m, k), "") << k;
    EXPECT_EQ(item(m, 6), "PAD H 1 to North");
    EXPECT_EQ(item(m, 7), "PAD H 1 to South");
    EXPECT_EQ(menu[(size_t)m].item[7].item_code, m * 300 + 7);
  }
  EXPECT_EQ(menu[20].menu_prnt, 8);
  // Runways 75,000 + 75,000 m, the others 2,000 m each, taxiways not
  // counted: 154,000 / 200,000.
  EXPECT_NEAR(msc.radio_busy_fac, 154000.0f / 200000.0f, 1e-6);

  // Beacons and windsocks stand on the terrain (sea level here), not at the
  // airport's 500 m.
  EXPECT_EQ(vec_apt[2].bcn_xyz[0], 0.0f);
  EXPECT_NE(vec_apt[3].bcn_xyz[0], 0.0f);
  for (const vec_soc_struct& s : vec_apt[0].soc) {
    const Geo g = geo_of(s.soc_xyz[0], s.soc_xyz[1], s.soc_xyz[2]);
    EXPECT_NEAR(g.lat, s.lat, 1e-4);
    EXPECT_NEAR(g.ele, 0.0, 0.3);
  }
}

TEST_F(Region, ARegionWithoutAirportsAndFullLists) {
  corner(40, -100);
  vec_apt.clear();
  load_region(SHIFT_RELOAD);
  EXPECT_EQ(apt_lcl_max, -1);
  for (int m = 7; m <= 11; m++) EXPECT_TRUE(menu[(size_t)m].item.empty()) << m;
  EXPECT_EQ(msc.radio_busy_fac, 0.0f);

  // One more than each list holds; the chatter saturates.
  for (int k = 0; k < 301; k++) {
    vec_apt.push_back(airport("A" + std::to_string(k), 41, -99));
    vec_apt.back().rwy[0].len = 1000;
    vec_nav.push_back(navaid(3, 41, -99, "V"));
  }
  for (int k = 0; k < 1201; k++) vec_fix.push_back({41, -99, "F"});
  for (int k = 0; k < 401; k++) vec_loa.push_back(airway(41, -99, 41, -98));
  for (int k = 0; k < 201; k++) vec_hia.push_back(airway(41, -99, 41, -98));
  load_region(SHIFT_RELOAD);
  EXPECT_EQ(apt_lcl_max, 299);
  EXPECT_EQ(vec_apt[300].in_reg, 1) << "the 301st is inside, but not listed";
  EXPECT_EQ(vor_lcl_max, 299);
  EXPECT_EQ(menu[12].item.size(), 300u);
  EXPECT_EQ(fix_lcl_max, 1199);
  EXPECT_EQ(loa_lcl_max, 399);
  EXPECT_EQ(hia_lcl_max, 199);
  EXPECT_EQ(msc.radio_busy_fac, 1.0f) << "300 km of runway";
  EXPECT_EQ(menu[1219].menu_prnt, 11) << "the last runway submenu";
}

// ---------------------------------------------------------------------------
// The worker half beside the main thread
// ---------------------------------------------------------------------------

namespace {

std::vector<std::string> g_order;
std::atomic<bool>        g_started{false}, g_overlapped{false}, g_release{false};

void order_shift(int) { g_order.push_back("shift"); }
void order_start() { g_order.push_back("start"); }

// Waits (at most 10 s) for start_region to begin beside it.
void wait_for_start(int) {
  for (int i = 0; i < 10000 && !g_started; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  g_overlapped = g_started.load();
}
void mark_start() { g_started = true; }
void hold_until_released(int) {
  for (int i = 0; i < 10000 && !g_release; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
void raise_on_worker(int) { __MACIBM_alert(0, "boom", "", "", "", ALERT_FATAL, "test", 7); }

// A small world to move: two aircraft, a fire, a ship, an airport.
void small_world() {
  env.lat_sou = 41, env.lon_wes = -100;  // just moved north from 40
  stg.num_acf   = 2;
  flt[0].dob_x  = 1000, flt[0].dob_y = 2000, flt[0].dob_z = 3000, flt[0].q[0] = 1;
  flt[1].dob_x  = -5000, flt[1].q[0] = 1;
  scn.firexyz[2][0] = 40000;
  env.boat_x[4]     = 12000;
  vec_apt           = {airport("Field", 41.5f, -99.0f)};
}

struct Moved {
  double x0, y0, z0, x1;
  float  fire, boat;
  int    lcl;
  bool   operator==(const Moved&) const = default;
};
Moved moved() { return {flt[0].dob_x, flt[0].dob_y, flt[0].dob_z, flt[1].dob_x, scn.firexyz[2][0], env.boat_x[4], apt_lcl_max}; }

}  // namespace

TEST_F(Region, OneProcessorShiftsBeforeTheRegionStarts) {
  g_order.clear();
  INITNAV_test_hooks h;
  h.shift_begin = order_shift, h.start_begin = order_start;
  INITNAV_test_set_hooks(h);
  THREAD_Init(1);
  small_world();
  load_region(SHIFT_NORTH);
  THREAD_Cleanup();
  EXPECT_EQ(g_order, (std::vector<std::string>{"shift", "start"}));
}

TEST_F(Region, TwoProcessorsOverlapAndMoveTheSame) {
  small_world();
  load_region(SHIFT_NORTH);  // inline: the pool is not running
  const Moved inline_result = moved();

  test_reset_records();
  set_unit_factors();
  set_planet_specs(0);
  small_world();
  g_started = g_overlapped = false;
  INITNAV_test_hooks h;
  h.shift_begin = wait_for_start, h.start_begin = mark_start;
  INITNAV_test_set_hooks(h);
  THREAD_Init(2);
  load_region(SHIFT_NORTH);
  THREAD_Cleanup();
  EXPECT_TRUE(g_overlapped) << "start_region ran while the move waited";
  EXPECT_EQ(moved(), inline_result);
  EXPECT_EQ(apt_lcl_max, 0);
}

TEST_F(Region, TheWorkersExceptionReachesTheMainThread) {
  INITNAV_test_hooks h;
  h.shift_begin = raise_on_worker;
  INITNAV_test_set_hooks(h);
  THREAD_Init(2);
  small_world();
  try {
    load_region(SHIFT_NORTH);
    ADD_FAILURE() << "no exception";
  } catch (const TolvException& e) {
    EXPECT_EQ(e.c1_, "boom");
    EXPECT_EQ(e.line_, 7);
  }
  THREAD_Cleanup();
}

TEST_F(Region, AStalledShiftTimesOut) {
  g_release = false;
  INITNAV_test_hooks h;
  h.shift_begin = hold_until_released;
  INITNAV_test_set_hooks(h);
  THREAD_Init(2);
  SYS_test_set_timeout_scale(0.002f);  // 120 ms
  small_world();
  const AlertRecord a = expect_fatal_alert([] { load_region(SHIFT_NORTH); });
  g_release = true;
  THREAD_Cleanup();  // the held task ends first
  EXPECT_EQ(a.l1, "Timed out shift thread after 60 seconds.");
  EXPECT_EQ(a.kind, ALERT_FATAL);
  EXPECT_EQ(std::string(a.file), "INITNAV");
  EXPECT_EQ(a.line, 190);
}

// ---------------------------------------------------------------------------
// Fires and ships
// ---------------------------------------------------------------------------

namespace {

// A square dry or wet patch, 1 km a side, centred at (x, z), rising by
// 'slope' metres per metre eastward from height y.
void lay_square(float x, float z, float y, float slope, uint32_t surface) {
  auto* p = new ytest_patch_struct{};
  p->patch_surface = surface;
  const float h    = 500.0f;
  auto        at   = [&](float dx, float dz) { return d3_struct{{x + dx, y + slope * dx, z + dz}}; };
  p->ytest_pol.push_back({{at(-h, -h), at(h, -h), at(-h, h), at(h, -h), at(h, h), at(-h, h)}});
  p->min_x = x - h, p->max_x = x + h, p->min_z = z - h, p->max_z = z + h;
  p->min_y = std::fmin(y - slope * h, y + slope * h), p->max_y = std::fmax(y - slope * h, y + slope * h);
  xdeg[0][0].ytest_buckets.Insert(p);
}

// The rand values that draw a candidate at (x, z) (within a few metres).
void add_candidate(std::vector<int>& script, float x, float z) {
  script.push_back((int)std::lround((x / 0.75f - env.reg_x1_mtr) * 32767.0f / (env.reg_x2_mtr - env.reg_x1_mtr)));
  script.push_back((int)std::lround((z / 0.75f - env.reg_z1_mtr) * 32767.0f / (env.reg_z2_mtr - env.reg_z1_mtr)));
}

// The region with no triangle anywhere (all water) and its tile index ready.
void empty_region() {
  flat_ground_lay(40, -100, 0.0f, 0);
  flat_ground_clear();
  XDEG_reset_ytest(xdeg[0][0], {{env.reg_x1_mtr, env.reg_z1_mtr}, {env.reg_x2_mtr, env.reg_z2_mtr}});
}

}  // namespace

TEST_F(Region, FiresGoToTheSteepestDryCandidate) {
  empty_region();
  lay_square(10000, 10000, 50, 0.0f, 0);     // level
  lay_square(-20000, 5000, 50, 0.1f, 0);     // gentle
  lay_square(30000, -15000, 50, 0.4f, 0);    // steep
  lay_square(-40000, -30000, 50, 0.2f, 0);   // in between
  lay_square(50000, 30000, 50, 0.9f, SURFACE_WATER);  // steepest, but wet
  std::vector<int> script;
  for (auto [x, z] : {std::pair{10000.f, 10000.f}, {-20000.f, 5000.f}, {50000.f, 30000.f}, {30000.f, -15000.f},
                      {-40000.f, -30000.f}})
    add_candidate(script, x, z);
  while (script.size() < 200) script.push_back(0);  // the rest over open water
  SYS_test_rand_script(script);
  REGION_place_fires(SHIFT_RELOAD);
  EXPECT_EQ(scn.fire_avail, 1);
  for (int f = 0; f < SCN_FIRES; f++) {
    EXPECT_NEAR(scn.firexyz[f][0], 30000, 10) << f;
    EXPECT_NEAR(scn.firexyz[f][2], -15000, 10) << f;
    EXPECT_EQ(scn.fire_on[f], 1);
  }

  // A fire still inside (burning or not) keeps them all after a step...
  scn.fire_on[0] = 0;
  REGION_place_fires(SHIFT_EAST);
  EXPECT_EQ(scn.fire_avail, 1);
  EXPECT_NEAR(scn.firexyz[5][0], 30000, 10);

  // ...and on level dry ground no fire is placed.
  flat_ground_lay(40, -100, 50.0f, 0);
  for (int f = 0; f < SCN_FIRES; f++) scn.firexyz[f][0] = 9e9f;
  REGION_place_fires(SHIFT_RELOAD);
  EXPECT_EQ(scn.fire_avail, 0);
  EXPECT_EQ(scn.firexyz[0][0], 9e9f);
}

TEST_F(Region, ShipsGoToTheNearestWetCandidateAtSeaLevel) {
  empty_region();
  lay_square(1000, 1000, 0, 0, 0);                 // dry, nearest
  lay_square(-3000, 2000, 600, 0, SURFACE_WATER);  // wet but 600 m up
  env.boat_x[0] = env.boat_z[0] = -9.9e9f;         // parked
  env.boat_x[1] = 20000, env.boat_z[1] = 20000;    // inside: stays
  std::vector<int> script;
  for (auto [x, z] : {std::pair{60000.f, 0.f}, {1000.f, 1000.f}, {-3000.f, 2000.f}, {0.f, -20000.f},
                      {30000.f, 30000.f}})
    add_candidate(script, x, z);
  while (script.size() < 200) script.push_back(0);  // the far corner: wet, far
  SYS_test_rand_script(script);
  REGION_place_ships();
  EXPECT_NEAR(env.boat_x[0], 0, 10);
  EXPECT_NEAR(env.boat_z[0], -20000, 10);
  EXPECT_NEAR(geo_of(env.boat_x[0], env.boat_y[0], env.boat_z[0]).ele, 0.0, 0.5);
  EXPECT_EQ(env.boat_x[1], 20000.0f);
}

TEST_F(Region, MarsPlacesNothingAndStillTellsThePlugins) {
  env.planet = 1;
  set_planet_specs(1);
  corner(0, 0);
  scn.fire_avail = 5;
  mnw.real_time  = 12.5f;
  load_region(SHIFT_RELOAD);
  for (int s = 0; s < 4; s++) EXPECT_EQ(env.boat_x[s], -9.9e9f) << s;
  EXPECT_EQ(scn.fire_avail, 5);
  ASSERT_EQ(TolvP_test_events().size(), 1u);
  const PluginEventCall& e = TolvP_test_events()[0];
  EXPECT_EQ(e.event, 6);
  EXPECT_EQ(e.real_time, 12.5f);
  EXPECT_EQ(e.value, 0.0f);
  EXPECT_EQ(e.a | e.b, 0);
  EXPECT_EQ(xdeg[8][5].ytest_buckets.mTotal, 80) << "nine by six tiles";
}

// ---------------------------------------------------------------------------
// The generated planet around the start airport
// ---------------------------------------------------------------------------

TEST_F(Region, KSBDOnTheGeneratedPlanet) {
  const std::string folder = test_app_folder();
  if (folder.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  // The planet's airports and navaids, read once for the whole run.
  static std::vector<vec_apt_struct> apts;
  static std::vector<vec_nav_struct> navs;
  if (apts.empty()) {
    set_resource_paths(folder.c_str());
    IO_nav(0);
    IO_apt(0, "");
    apts = vec_apt, navs = vec_nav;
    set_resource_paths(app.path().c_str());
  }
  ASSERT_FALSE(apts.empty());
  vec_apt = apts, vec_nav = navs;
  corner(33, -119);
  load_region(SHIFT_RELOAD);

  int i = -1;
  for (int k = 0; k <= apt_lcl_max; k++)
    if (std::string(vec_apt[(size_t)apt_lcl_to_wrl[k]].apt_id) == "KSBD") i = k;
  ASSERT_GE(i, 0) << "KSBD is a local airport";
  const vec_apt_struct& a = vec_apt[(size_t)apt_lcl_to_wrl[i]];
  // The beacon and the windsock at their places, on the terrain (the sea
  // of the default tiles until the region's own tiles exist).
  const float* b = a.bcn_xyz;
  EXPECT_EQ(b[1], return_terrain_y(b[0], b[2], TERRAIN_SLOT_SCENERY));
  EXPECT_NEAR(geo_of(b[0], b[1], b[2]).lat, 34.101, 1e-4);
  EXPECT_NEAR(geo_of(b[0], b[1], b[2]).lon, -117.240, 1e-4);
  ASSERT_EQ(a.soc.size(), 1u);
  const float* s = a.soc[0].soc_xyz;
  EXPECT_EQ(s[1], return_terrain_y(s[0], s[2], TERRAIN_SLOT_SCENERY));
  EXPECT_NEAR(geo_of(s[0], s[1], s[2]).lat, 34.0942, 1e-4);
  // Runway 06/24, the airport's first row: items 0 and 1 of its three
  // runway submenus; its ramps in the ramp submenu.
  for (int m : {320 + i, 620 + i, 920 + i}) {
    EXPECT_EQ(item(m, 0), "RWY 0 6  ") << m;
    EXPECT_EQ(item(m, 1), "RWY 2 4  ") << m;
  }
  EXPECT_EQ(item(20 + i, 0), "Ramp West");
  EXPECT_EQ(item(20 + i, 1), "Ramp East");
  EXPECT_EQ(item(7, i), "San Bernardino Intl");
}

// The same degree in two packages, an ENV tile 300 m up in one and a DSF
// tile 100 m up in the other: the package listed first gives the ground,
// whichever kind its tile is. The ENV tile's block of land use 15 is water
// to the height queries and its fields are dry; the DSF tile is all water.
// The field's point is a vertex of the DSF grid (its big triangles sag
// metres below their corners between them).
TEST_F(Region, TheFirstPackagesTileWinsWhetherENVOrDSF) {
  env_test_content(app, {4});
  ENVW_Tile e;
  e.lat = 33, e.lon = -119;
  ENVW_FlatGrid(e, 300.0, 4);
  for (int i = 60; i <= 90; ++i)
    for (int j = 80; j <= 120; ++j) ENVW_At(e, i, j).texture = ENVW_TexCode(15);
  app.write("Custom Scenery/env/" + ENVW_TileRelPath(0, 33, -119), ENVW_Write(e));
  DSFW_Tile t;
  t.properties = {{"sim/west", "-119"}, {"sim/south", "33"}, {"sim/east", "-118"}, {"sim/north", "34"}};
  t.terrain    = {"water"};
  DSFW_Builder b(t);
  dsf_flat_grid_patch(b, -119, 33, 8, 100);
  app.write("Custom Scenery/dsf/Earth nav data/+30-120/+33-119.dsf", DSFW_Write(t));
  landuse_path.clear(), landuse_rank.clear(), land_use_inited = 0;

  // Local points of the lake's middle and of a field.
  double lx, ly, lz, fx, fy, fz;
  corner(33, -119);
  xdob_xyz_with_latlonel(&lx, &ly, &lz, 33.5, -118.5, 0.0);
  xdob_xyz_with_latlonel(&fx, &fy, &fz, 33.125, -118.875, 0.0);
  struct Case {
    const char* first;
    const char* second;
    double      ele_m;
    bool        field_wet, lake_wet;
  } cases[] = {{"env", "dsf", 300.0, false, true}, {"dsf", "env", 100.0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    scenery_packages = {app.path() + "Custom Scenery:" + c.first + ":", app.path() + "Custom Scenery:" + c.second + ":"};
    clear_degree(&xdeg[0][0]);
    handle_edge(0, 0, nullptr, nullptr, 0);
    IO_scene(0, 33, 0, -119, 0);
    const Geo field = geo_of(fx, return_terrain_y((float)fx, (float)fz, TERRAIN_SLOT_SCENERY), fz);
    EXPECT_NEAR(field.ele, c.ele_m, 1.0);
    ASSERT_EQ(find_terrain_poly((float)fx, (float)fz, TERRAIN_SLOT_SCENERY), 1);
    EXPECT_EQ(ren.is_wet[TERRAIN_SLOT_SCENERY] != 0, c.field_wet) << "field";
    ASSERT_EQ(find_terrain_poly((float)lx, (float)lz, TERRAIN_SLOT_SCENERY), 1);
    EXPECT_EQ(ren.is_wet[TERRAIN_SLOT_SCENERY] != 0, c.lake_wet) << "lake";
  }
  clear_degree(&xdeg[0][0]);
  landuse_path.clear(), landuse_rank.clear(), land_use_inited = 0;
  dsf_library.clear();
}

// A region's load ends by giving back what its tiles' loads kept for one
// another: the point arrays kept between patch builds and the ENV working
// grids (zeroed, their pages back with the system). An ENV tile 300 m up,
// read in full (its ground is where the file puts it), leaves nothing
// behind in either.
TEST_F(Region, ALoadGivesBackWhatItsTilesKeptForEachOther) {
  env_test_content(app, {4});
  ENVW_Tile e;
  e.lat = 33, e.lon = -119;
  ENVW_FlatGrid(e, 300.0, 4);
  app.write("Custom Scenery/env/" + ENVW_TileRelPath(0, 33, -119), ENVW_Write(e));
  scenery_packages = {app.path() + "Custom Scenery:env:"};
  landuse_path.clear(), landuse_rank.clear(), land_use_inited = 0;
  // A freed build record whose large array is kept for the next build.
  auto* t = new scene_patch_struct_temp{};
  t->scene_pol.emplace_back();
  t->scene_pol.back().geo.reserve(SCENE_KEEP_MIN_BYTES / sizeof(d3_struct) + 1);
  scene_patch_temp_free(t);
  ASSERT_GT(scene_storage_kept_bytes(), 0u);

  corner(33, -119);
  load_region(SHIFT_RELOAD);
  double fx, fy, fz;
  xdob_xyz_with_latlonel(&fx, &fy, &fz, 33.125, -118.875, 0.0);
  EXPECT_NEAR(geo_of(fx, return_terrain_y((float)fx, (float)fz, TERRAIN_SLOT_SCENERY), fz).ele, 300.0, 1.0);

  EXPECT_EQ(scene_storage_kept_bytes(), 0u);
  struct Grid {
    const char* name;
    const void* data;
    size_t      bytes;
  } grids[] = {{"plane_xyz7", plane_xyz7, sizeof plane_xyz7},         {"plane_nrm7", plane_nrm7, sizeof plane_nrm7},
               {"land_use7", land_use7, sizeof land_use7},            {"ter_body_id7", ter_body_id7, sizeof ter_body_id7},
               {"plane_tex_ref7", plane_tex_ref7, sizeof plane_tex_ref7},
               {"plane_bor_ref7", plane_bor_ref7, sizeof plane_bor_ref7},
               {"color_st7", color_st7, sizeof color_st7},            {"alpha_st7", alpha_st7, sizeof alpha_st7}};
  for (const Grid& g : grids) {
    const unsigned char* b = static_cast<const unsigned char*>(g.data);
    EXPECT_TRUE(std::all_of(b, b + g.bytes, [](unsigned char c) { return c == 0; })) << g.name;
  }
  landuse_path.clear(), landuse_rank.clear(), land_use_inited = 0;
}
