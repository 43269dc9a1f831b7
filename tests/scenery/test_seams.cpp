// Airport areas (flattening) and tile seams: the parcel grid, the owner of a
// shared cell, the seam table's nearest match; then writer-made tiles read in
// region order.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/terrain_query.h"
#include "dsf_fixture_package.h"
#include "dsf_region_tile.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"

namespace {

// Metres per degree of longitude at 34.5 N on the Earth sphere of the
// planet constants (6,378,145 m): 2 pi R / 360 x cos 34.5.
double m_per_deg_lon() { return 6378145.0 * M_PI / 180.0 * std::cos(34.5 * M_PI / 180.0); }

// A region whose centre (34.5 N, 117 W) is exact in floats, and airports
// made by hand: each one runway of 1000 x 40 m, heading 0, no blast pads,
// 'east_m' metres east of the centre. Its area is then x within +-1020 m and
// z within +-1500 m of its centre.
class AirportAreas : public DSFPackage {
protected:
  void SetUp() override {
    DSFPackage::SetUp();
    set_unit_factors();
    set_planet_specs(0);
    env.lat_sou = 33.5f;
    env.lon_wes = -118.5f;
    vec_apt.clear();
    apt_lcl_max = -1;
  }
  void TearDown() override {
    handle_airport(nullptr, 2);
    vec_apt.clear();
    apt_lcl_max = -1;
    env.lat_sou = env.lon_wes = 0;
    DSFPackage::TearDown();
  }
  void add_airport(float ele, double east_m, uint8_t type = 1, float len = 1000.0f) {
    vec_apt_struct a{};
    a.apt_type = type;
    a.ele_mtrs = ele;
    std::snprintf(a.apt_id, sizeof a.apt_id, "A%d", (int)vec_apt.size());
    vec_rwy_struct r{};
    r.lat   = 34.5f;
    r.lon   = (float)(-117.0 + east_m / m_per_deg_lon());
    r.len   = len;
    r.width = 40.0f;
    a.rwy.push_back(r);
    vec_apt.push_back(a);
    apt_lcl_to_wrl[++apt_lcl_max] = (int32_t)vec_apt.size() - 1;
  }
  static float ask(float x, float z) {
    d3_struct p{{x, 0.0f, z}};
    return handle_airport(&p, 1);
  }
};

}  // namespace

// Column = trunc(x / 500) + 360, row = trunc(z / 500) + 240, cell = column
// + 720 row: the middle column and row are 1000 m wide; a column past the
// grid's side lands in the next row; rows past the grid are no cell.
TEST(AirportParcels, CellsByHand) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x, z;
    int   cell;
  } cases[] = {
      {0, 0, 360 + 720 * 240},         {-499, 0, 360 + 720 * 240},      {499, 0, 360 + 720 * 240},
      {-500, 0, 359 + 720 * 240},      {500, 0, 361 + 720 * 240},       {0, -500, 360 + 720 * 239},
      {0, 500, 360 + 720 * 241},       {0, 499.9f, 360 + 720 * 240},    {-180400, 0, 0 + 720 * 240},
      {180000, 0, 0 + 720 * 241},      {-180500, 0, 719 + 720 * 239},   {0, -120400, 360},
      {0, -120500, -1},                {0, 120000, -1},                 {179999, 119999, 719 + 720 * 479},
      {nan, 0, -1},                    {0, nan, -1},                    {1e30f, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(handle_airport_cell(c.x, c.z), c.cell) << c.x << ", " << c.z;
}

// Boundaries are inside; the higher airport owns a shared cell, the first
// listed at equal heights; a point in a lower airport's box but in a cell
// the higher one owns gets nothing; types 16, 17, 20 never answer.
TEST_F(AirportAreas, AreasOwnersAndTypes) {
  add_airport(353.26f, 0);
  handle_airport(nullptr, 0);
  struct Probe {
    float x, z, want;
  } alone[] = {
      {0, 0, 353.26f},       {1020, 0, 353.26f},   {-1020, 0, 353.26f},   {0, 1500, 353.26f},
      {0, -1500, 353.26f},   {1020, 1500, 353.26f}, {1020.01f, 0, -1},     {0, -1500.01f, -1},
      {5000, 0, -1},         {0, 30000, -1},
  };
  for (const Probe& p : alone) EXPECT_NEAR(ask(p.x, p.z), p.want, 0.005) << p.x << ", " << p.z;

  // B 1800 m east: x 780 .. 2820. Columns 361 and 362 hold both boxes.
  struct Pair {
    float ele_a, ele_b;
    float x;
    float want;
  } pairs[] = {
      {100, 200, 900, 200},  // both boxes, B higher
      {200, 100, 900, 200},  // both boxes, A higher
      {150, 150, 900, 150},  // equal: the first listed, A (same height either way)
      {100, 200, 700, -1},   // A's box only, in a cell B owns
      {200, 100, 2000, 100}, // B's box only, in B's cell (column 364)
      {100, 200, 400, 100},  // column 360, A's alone
  };
  for (const Pair& p : pairs) {
    handle_airport(nullptr, 2);
    vec_apt.clear();
    apt_lcl_max = -1;
    add_airport(p.ele_a, 0);
    add_airport(p.ele_b, 1800);
    handle_airport(nullptr, 0);
    EXPECT_NEAR(ask(p.x, 0), p.want, 0.005) << p.ele_a << "/" << p.ele_b << " at " << p.x;
  }
  // Equal heights tell their owner by the box: A listed first keeps column
  // 361, so a point there outside A's box but inside B's gets nothing.
  handle_airport(nullptr, 2);
  vec_apt.clear();
  apt_lcl_max = -1;
  add_airport(150, 0);
  add_airport(150, 1700);  // B: 680 .. 2720; column 362 (1000 .. 1499) shared
  handle_airport(nullptr, 0);
  EXPECT_EQ(ask(1100, 0), -1.0f);  // in B's box, in A's cell
  EXPECT_EQ(ask(1600, 0), 150.0f); // column 363, B's alone

  for (uint8_t type : {16, 17, 20}) {
    handle_airport(nullptr, 2);
    vec_apt.clear();
    apt_lcl_max = -1;
    add_airport(500, 0, type);
    handle_airport(nullptr, 0);
    EXPECT_EQ(ask(0, 0), -1.0f) << (int)type;
  }
  // An airport at sea level answers 0 (the readers flatten only above 0).
  handle_airport(nullptr, 2);
  vec_apt.clear();
  apt_lcl_max = -1;
  add_airport(0, 0);
  handle_airport(nullptr, 0);
  EXPECT_EQ(ask(0, 0), 0.0f);
  // Emptied: nothing answers.
  handle_airport(nullptr, 2);
  EXPECT_EQ(ask(0, 0), -1.0f);
  EXPECT_EQ(log().find("handle_airport"), std::string::npos) << log();
}

// An absurd runway length (a box wider than the grid, or infinite) takes no
// cell, with one line each, and the build ends; corners that are not numbers
// never widen the box, which stays empty (no line). The sane airport beside
// them still answers.
TEST_F(AirportAreas, AbsurdOrBrokenAreasTakeNoCell) {
  add_airport(100, 0, 1, 1.0e9f);
  add_airport(200, 0, 1, std::numeric_limits<float>::quiet_NaN());
  add_airport(300, 30000);
  add_airport(400, 0, 1, std::numeric_limits<float>::infinity());
  handle_airport(nullptr, 0);
  EXPECT_EQ(ask(0, 0), -1.0f);
  EXPECT_EQ(ask(5e8f, 0), -1.0f);
  EXPECT_NEAR(ask(30000, 0), 300.0f, 0.001);
  const std::string l = log();
  for (const char* id : {"A0 ", "A3 "})
    EXPECT_NE(l.find(std::string("handle_airport: ") + id), std::string::npos) << l;
  EXPECT_EQ(l.find("handle_airport: A1"), std::string::npos) << l;
  EXPECT_EQ(l.find("handle_airport: A2"), std::string::npos) << l;
  // An index outside vec_apt keeps an empty box.
  handle_airport(nullptr, 2);
  apt_lcl_to_wrl[++apt_lcl_max] = 99;
  handle_airport(nullptr, 0);
  EXPECT_NEAR(ask(30000, 0), 300.0f, 0.001);
}

namespace {

d3_struct P(float x, float y, float z) { return d3_struct{{x, y, z}}; }

class SeamTable : public ::testing::Test {
protected:
  void SetUp() override { handle_edge(0, 0, nullptr, nullptr, 0); }
  void TearDown() override { handle_edge(0, 0, nullptr, nullptr, 0); }
};

}  // namespace

// East-edge vertices of tile (0,0) at z 0, 100, 200 (the 100 m one twice,
// with different heights), north-edge ones of (1,0). West- and south-edge
// vertices of the later tiles move onto the nearest by x and z alone.
TEST_F(SeamTable, NearestRecordedVertexWins) {
  const d3_struct east[] = {P(1000, 10, 0), P(1000, 11, 100), P(1000, 12, 100), P(1000, 13, 200)};
  for (int i = 0; i < 4; ++i) {
    d3_struct g = east[i], n = P(0, 1, (float)i);
    handle_edge(0, 0, &g, &n, 1);
  }
  d3_struct gt = P(5000, 50, 3000), nt = P(0.6f, 0.8f, 0);
  handle_edge(1, 0, &gt, &nt, 2);
  ASSERT_EQ(handle_edge_record(0, 0).rgt_edge_geo.size(), 4u);
  ASSERT_EQ(handle_edge_record(0, 0).rgt_edge_nrm.size(), 4u);
  ASSERT_EQ(handle_edge_record(1, 0).top_edge_geo.size(), 1u);

  struct Case {
    int       lon_os, lat_os, mode;
    d3_struct in;
    bool      moved;
    d3_struct want, want_n;
  } cases[] = {
      {1, 0, 3, P(1000.4f, 99, 40), true, P(1000, 10, 0), P(0, 1, 0)},      // nearer 0 than 100
      {1, 0, 3, P(1000, 99, 100), true, P(1000, 11, 100), P(0, 1, 1)},      // first of equals
      {1, 0, 3, P(1000, 99, 150), true, P(1000, 11, 100), P(0, 1, 1)},      // tie 100/200: first
      {1, 0, 3, P(1000, 99, 90000), true, P(1000, 13, 200), P(0, 1, 3)},    // far, but under 100 km
      {1, 0, 3, P(1000, 99, 100300), false, {}, {}},                        // 100.1 km: none
      {2, 0, 3, P(1000, 99, 0), false, {}, {}},                             // west neighbour empty
      {0, 0, 3, P(1000, 99, 0), false, {}, {}},                             // column 0
      {1, 1, 4, P(5000, 1, 2000), true, P(5000, 50, 3000), P(0.6f, 0.8f, 0)},
      {1, 0, 4, P(5000, 1, 3000), false, {}, {}},                           // row 0
      {12, 0, 3, P(1000, 99, 0), false, {}, {}},                            // outside the region
      {1, 0, 5, P(1000, 99, 0), false, {}, {}},                             // no such mode
  };
  for (const Case& c : cases) {
    d3_struct g = c.in, n = P(9, 9, 9);
    handle_edge(c.lon_os, c.lat_os, &g, &n, c.mode);
    const d3_struct wg = c.moved ? c.want : c.in, wn = c.moved ? c.want_n : P(9, 9, 9);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(g.xyz[k], wg.xyz[k]) << c.lon_os << "," << c.lat_os << " mode " << c.mode << " z " << c.in.xyz[2];
      EXPECT_EQ(n.xyz[k], wn.xyz[k]) << c.lon_os << "," << c.lat_os << " mode " << c.mode << " z " << c.in.xyz[2];
    }
  }
  // Mode 0 empties every record, whatever indices it is given.
  handle_edge(7, 7, nullptr, nullptr, 0);
  EXPECT_TRUE(handle_edge_record(0, 0).rgt_edge_geo.empty());
  EXPECT_TRUE(handle_edge_record(0, 0).rgt_edge_nrm.empty());
  EXPECT_TRUE(handle_edge_record(1, 0).top_edge_geo.empty());
}

// ---------------------------------------------------------------------------
// Writer-made tiles read in region order
// ---------------------------------------------------------------------------
namespace {

using Pt = DSFRegionPt;

// Every vertex every terrain list of a tile draws, once for each time its
// triangles and quads name it (a list keeps one record per distinct vertex):
// position, normal.
std::vector<std::pair<d3_struct, d3_struct>> tile_records(const xdeg_struct& d) {
  std::vector<std::pair<d3_struct, d3_struct>> out;
  for (const xlay_struct& l : d.tex_layers)
    for (const auto& level : l.scene_buckets.mItems)
      for (const auto& [id, items] : level)
        for (const scene_patch_struct* p : items) {
          const xdl* dl = p->patch_DL;
          if (!dl || !dl->group->geo_buffer) continue;
          const int32_t  size = vertex_size_table[dl->flags & 15];
          const uint8_t* base = dl->group->geo_buffer->data() + dl->geo_substart;
          std::vector<uint32_t> named((size_t)(dl->tri_count + dl->quad_count));
          std::memcpy(named.data(), dl->group->ind_buffer->data() + dl->tri_substart, named.size() * 4);
          for (const uint32_t index : named) {
            const int32_t at = (int32_t)index * size;
            d3_struct pos, nrm{{0, 0, 0}};
            std::memcpy(pos.xyz, base + at + vertex_offset_table[dl->flags & 15], sizeof pos.xyz);
            if (dl->flags & XDL_NORMAL) std::memcpy(nrm.xyz, base + at + normal_offset_table[dl->flags & 15], sizeof nrm.xyz);
            out.push_back({pos, nrm});
          }
        }
  return out;
}

bool same_bits(const d3_struct& a, const d3_struct& b) { return std::memcmp(a.xyz, b.xyz, sizeof a.xyz) == 0; }

class RegionTiles : public DSFPackage {
protected:
  int32_t saved_flat = 0;
  void    SetUp() override {
    DSFPackage::SetUp();
    set_unit_factors();
    set_planet_specs(0);
    saved_flat = stg.flat_airports;
    clear_all();
    handle_edge(0, 0, nullptr, nullptr, 0);
  }
  void TearDown() override {
    clear_all();
    handle_edge(0, 0, nullptr, nullptr, 0);
    handle_airport(nullptr, 2);
    vec_apt.clear();
    apt_lcl_max       = -1;
    stg.flat_airports = saved_flat;
    env.lat_sou = env.lon_wes = 0;
    DSFPackage::TearDown();
  }
  static void clear_all() {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 2; ++j) clear_degree(&xdeg[i][j]);
  }
};

}  // namespace

// Tile (47 N, 8 E) has three east-edge vertices (47.0, 47.5, 48.0); its east
// neighbour, read after it, has six west-edge vertices (47.0, 47.1, 47.4,
// 47.6, 47.9, 48.0) at other heights and normals. Each of those lands bit for
// bit on the nearest of the three, position and normal; the neighbour's
// flagged patch answers heights.
TEST_F(RegionTiles, WestEdgeTakesTheNeighboursVerticesBitForBit) {
  env.lat_sou = 47;
  env.lon_wes = 8;
  const std::vector<Pt> a = {{9.0, 47.0, 100, 0.1, 0}, {9.0, 47.5, 200, 0.2, 0}, {9.0, 48.0, 300, 0.3, 0},
                             {8.5, 47.5, 150, 0, 0}};
  put_tile(tile_rel(47, 8), region_tile(47, 8, a, {0, 1, 3, 1, 2, 3}));
  const std::vector<Pt> b = {{9.0, 47.0, 10, 0, 0.1}, {9.0, 47.1, 11, 0, 0.1}, {9.0, 47.4, 12, 0, 0.1},
                             {9.0, 47.6, 13, 0, 0.1}, {9.0, 47.9, 14, 0, 0.1}, {9.0, 48.0, 15, 0, 0.1},
                             {9.3, 47.5, 50, 0, 0}};
  put_tile(tile_rel(47, 9), region_tile(47, 9, b, {0, 1, 6, 1, 2, 6, 2, 3, 6, 3, 4, 6, 4, 5, 6}));

  // Row 0 from the west: (8, 47) then (9, 47).
  ASSERT_EQ(read_DSF_file(47, 0, 8, 0, package()), 1);
  const edge_struct& e = handle_edge_record(0, 0);
  ASSERT_GE(e.rgt_edge_geo.size(), 3u);
  ASSERT_EQ(e.top_edge_geo.size(), 1u);  // the north-east corner
  ASSERT_EQ(read_DSF_file(47, 0, 9, 1, package()), 1);
  EXPECT_EQ(log().find("DSF load failed"), std::string::npos) << log();

  // What tile (8, 47) drew at its east edge, by latitude of the vertex.
  d3_struct east_geo[3], east_nrm[3];
  const double lats[3] = {47.0, 47.5, 48.0};
  for (int k = 0; k < 3; ++k) {
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, lats[k], 9.0, 100 + 100 * k);
    east_geo[k] = d3_struct{{(float)x, (float)y, (float)z}};
  }
  // Find each in tile A's own records (its heights come through the pool's
  // scaling), then count the neighbour's records equal to it bit for bit.
  const auto ra = tile_records(xdeg[0][0]);
  for (int k = 0; k < 3; ++k) {
    const d3_struct want = east_geo[k];
    float           best = 1e30f;
    for (const auto& [p, n] : ra) {
      const float d = std::hypot(p.xyz[0] - want.xyz[0], p.xyz[2] - want.xyz[2]);
      if (d < best) best = d, east_geo[k] = p, east_nrm[k] = n;
    }
    ASSERT_LT(best, 2.0f) << k;  // 47.5 comes through the 16-bit plane within a metre
  }
  const auto rb = tile_records(xdeg[1][0]);
  ASSERT_EQ(rb.size(), 15u);
  int on[3] = {0, 0, 0}, interior = 0;
  for (const auto& [p, n] : rb) {
    int hit = -1;
    for (int k = 0; k < 3; ++k)
      if (same_bits(p, east_geo[k])) hit = k;
    if (hit < 0) {
      ++interior;
      continue;
    }
    ++on[hit];
    EXPECT_TRUE(same_bits(n, east_nrm[hit])) << hit;
  }
  // 47.0 and 47.1 -> 47.0 (1 + 2 uses), 47.4 and 47.6 -> 47.5 (2 + 2),
  // 47.9 and 48.0 -> 48.0 (2 + 1); the inner vertex in all five triangles.
  EXPECT_EQ(on[0], 3);
  EXPECT_EQ(on[1], 4);
  EXPECT_EQ(on[2], 3);
  EXPECT_EQ(interior, 5);

  // The neighbour's inner vertex answers the height query.
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, 47.5, 9.3, 50);
  EXPECT_NEAR(return_terrain_y((float)x, (float)z, TERRAIN_SLOT_VIEW), (float)y, 0.5);
}

// KSBD (1,159 ft = 353.26 m; runway 06/24, 10,000 x 200 ft) in a hand-made
// vec_apt, region 33..35 N, 119..116 W. A tile of terrain at 500 m: one
// triangle around the runway, one 25 km north-west. With flattening on, the
// first lies at the airport's elevation pointing straight up; the second, or
// both in a tile of another creation agent or with the setting off, keep
// their own heights and normals.
TEST_F(RegionTiles, FlatteningUnderKsbd) {
  env.lat_sou = 33;
  env.lon_wes = -119;
  region_add_ksbd();

  const std::vector<Pt> pts = {{-117.25, 34.09, 500, 0.1, 0.1},  {-117.22, 34.09, 500, 0.1, 0.1},
                               {-117.235, 34.10, 500, 0.1, 0.1}, {-117.50, 34.50, 500, 0.1, 0.1},
                               {-117.45, 34.50, 500, 0.1, 0.1},  {-117.475, 34.55, 500, 0.1, 0.1}};
  struct Case {
    const char* agent;
    int         flat;
    bool        flattened;
  } cases[] = {
      {nullptr, 1, true},
      {"Tolvik Scenery Creator 0.9", 1, true},
      {"Another Mesh Tool 2.1", 1, false},
      {nullptr, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.agent ? c.agent : "no agent");
    SCOPED_TRACE(c.flat);
    stg.flat_airports = c.flat;
    clear_degree(&xdeg[1][1]);
    put_tile(tile_rel(34, -118), region_tile(34, -118, pts, {0, 1, 2, 3, 4, 5}, c.agent));
    ASSERT_EQ(read_DSF_file(34, 1, -118, 1, package()), 1);
    const auto rec = tile_records(xdeg[1][1]);
    ASSERT_EQ(rec.size(), 6u);
    int near_ksbd = 0;
    for (const auto& [p, n] : rec) {
      double lat, lon, ele;
      xdob_latlonel_with_xyz(&lat, &lon, &ele, p.xyz[0], p.xyz[1], p.xyz[2]);
      const bool in_area = std::fabs(lon - ksbd::lon) < 0.05 && std::fabs(lat - ksbd::lat) < 0.05;
      near_ksbd += in_area;
      const bool flat = in_area && c.flattened;
      EXPECT_NEAR(ele, flat ? 353.2632 : 500.0, 0.05) << lat << ", " << lon;
      const bool up = n.xyz[0] == 0.0f && n.xyz[1] == 1.0f && n.xyz[2] == 0.0f;
      EXPECT_EQ(up, flat) << lat << ", " << lon;
    }
    EXPECT_EQ(near_ksbd, 3);
  }
}

// The row above: tile (8 E, 48 N) reads after (8 E, 47 N), and its south-edge
// vertices (8.1, 8.3, 8.7 E on 48 N) land on the nearest of the two that the
// tile below recorded on its north edge (8.2 and 8.6 E).
TEST_F(RegionTiles, SouthEdgeTakesTheTileBelow) {
  env.lat_sou = 47;
  env.lon_wes = 8;
  put_tile(tile_rel(47, 8), region_tile(47, 8, {{8.25, 48.0, 100, 0.1, 0}, {8.75, 48.0, 200, 0.2, 0}, {8.5, 47.5, 50, 0, 0}},
                                        {0, 1, 2}));
  put_tile(tile_rel(48, 8), region_tile(48, 8,
                                        {{8.125, 48.0, 7, 0, 0}, {8.375, 48.0, 8, 0, 0}, {8.875, 48.0, 9, 0, 0},
                                         {8.5, 48.5, 60, 0, 0}},
                                        {0, 1, 3, 1, 2, 3}));
  ASSERT_EQ(read_DSF_file(47, 0, 8, 0, package()), 1);
  ASSERT_EQ(handle_edge_record(0, 0).top_edge_geo.size(), 2u);
  const std::vector<d3_struct> top = handle_edge_record(0, 0).top_edge_geo;
  const std::vector<d3_struct> nrm = handle_edge_record(0, 0).top_edge_nrm;
  ASSERT_EQ(read_DSF_file(48, 1, 8, 0, package()), 1);
  int hits[2] = {0, 0}, rest = 0;
  for (const auto& [p, n] : tile_records(xdeg[0][1])) {
    int k = same_bits(p, top[0]) ? 0 : same_bits(p, top[1]) ? 1 : -1;
    if (k < 0) {
      ++rest;
      continue;
    }
    ++hits[k];
    EXPECT_TRUE(same_bits(n, nrm[k]));
  }
  // 8.125 and 8.375 (twice) -> 8.25; 8.875 -> 8.75; the inner vertex twice.
  EXPECT_EQ(hits[0], 3);
  EXPECT_EQ(hits[1], 1);
  EXPECT_EQ(rest, 2);
}
