// The DSF tile loader's road segment callbacks, driven as the parser drives
// them (pass 2, the pass switch, pass 3, then the processing): the take
// rule, counting and storing, shared junctions, the airport height, and the
// calls out of order that the open-segment flag ignores.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "dsf_fixture_package.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "scenery/road_extrude.h"

namespace {

TEST(DSFRoads, TakeRuleBySubtypeAndLevel) {
  struct Case {
    int                   level;
    std::vector<int64_t>  taken, dropped;
  };
  const int64_t all_bits = 0xFFFFFFFFll;
  const Case    cases[]  = {
      {0, {}, {0, 1, 25, 62}},
      {-1, {}, {0}},
      {1, {0, 25, 54, 57, 62}, {26, 53, 58, 61, 63, all_bits}},
      {2, {0, 26, 41}, {42, 54, 62, all_bits, 0x80000000ll}},
      {3, {0, 42, 62, 1000, all_bits, 0x80000000ll}, {}},
      {4, {all_bits}, {}},
  };
  for (const Case& c : cases) {
    for (int64_t s : c.taken) EXPECT_TRUE(DSF_road_taken(c.level, (int32_t)(uint32_t)s)) << c.level << " " << s;
    for (int64_t s : c.dropped) EXPECT_FALSE(DSF_road_taken(c.level, (int32_t)(uint32_t)s)) << c.level << " " << s;
  }
}

// One callback: 'b' begin (subtype, id, point), 's' shape point, 'e' end.
struct Op {
  char     what;
  uint32_t subtype, id;
  double   lon, lat, ele;
};

class DSFRoadLoad : public DSFPackage {
protected:
  DSF_LoadState s{};
  int32_t       saved_vecs = 0, saved_flat = 0;

  void SetUp() override {
    DSFPackage::SetUp();
    set_unit_factors();
    set_planet_specs(0);
    env.lat_sou   = 47;
    env.lon_wes   = 8;
    saved_vecs    = stg.draw_vecs_03;
    saved_flat    = stg.flat_airports;
    stg.draw_vecs_03 = 1;
    stg.flat_airports = 0;
    vec_apt.clear();
    apt_lcl_max = -1;
  }
  void TearDown() override {
    handle_airport(nullptr, 2);
    vec_apt.clear();
    apt_lcl_max       = -1;
    stg.draw_vecs_03  = saved_vecs;
    stg.flat_airports = saved_flat;
    env.lat_sou = env.lon_wes = 0;
    DSFPackage::TearDown();
  }
  // Both passes of the script, the pass switch between, the processing after.
  void run(const std::vector<Op>& ops) {
    rd().Clear();
    s        = DSF_LoadState{};
    s.degree = &xdeg[0][0];
    DSF_CleanLoadState(&s);
    for (int i = 0; i < 3; ++i) s.minxyz[i] = -50000, s.maxxyz[i] = 50000;
    for (int pass = 2; pass <= 3; ++pass) {
      s.pass = pass;
      for (const Op& o : ops) {
        const double p[6] = {o.lon, o.lat, o.ele, 0, 0, 0};
        if (o.what == 'b') DSF_BeginSegment(3, o.subtype, o.id, p, false, &s);
        if (o.what == 's') DSF_AddSegmentShapePoint(p, false, &s);
        if (o.what == 'e') DSF_EndSegment(o.id, p, false, &s);
      }
      if (pass == 2) {
        counted = s.chain_counts[0][0];
        max_id  = s.max_node_id;
        ASSERT_TRUE(DSF_NextPass(2, &s));
      }
    }
    rd().ProcessChainsPreallocated();
  }
  RoadData&        rd() { return xdeg[0][0].road_data; }
  std::vector<RoadChain_t>& chains() { return rd().final_chains[0]; }
  static std::vector<float> local(double lon, double lat, double ele) {
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, ele);
    return {(float)x, (float)y, (float)z};
  }
  static std::vector<float> loc(const RoadJunction_t* j) { return {j->location[0], j->location[1], j->location[2]}; }
  int counted = 0, max_id = 0;
};

TEST_F(DSFRoadLoad, LevelZeroTakesNothing) {
  stg.draw_vecs_03 = 0;
  run({{'b', 1, 5, 8.1, 47.1, 0}, {'s', 0, 0, 8.2, 47.1, 0}, {'e', 0, 6, 8.3, 47.1, 0}});
  EXPECT_EQ(max_id, 0);
  EXPECT_TRUE(rd().building_junctions.empty());
  EXPECT_TRUE(chains().empty());
}

TEST_F(DSFRoadLoad, TakenSegmentsShareJunctionsAndDroppedOnesLeaveNoTrace) {
  run({
      {'b', 1, 10, 8.1, 47.1, 100},  {'s', 0, 0, 8.15, 47.1, 101}, {'e', 0, 20, 8.2, 47.1, 102},
      {'b', 30, 20, 8.9, 47.9, 0},   {'s', 0, 0, 8.25, 47.1, 0},   {'e', 0, 99, 8.3, 47.1, 0},  // dropped at level 1
      {'b', 62, 20, 8.7, 47.7, 500}, {'e', 0, 30, 8.2, 47.2, 103},
      {'b', 2, 40, 8.4, 47.4, 104},  {'e', 0, 40, 8.5, 47.5, 105},  // both ends one id
  });
  EXPECT_EQ(counted, 3);
  EXPECT_EQ(max_id, 40);  // 99 belongs to the dropped segment
  ASSERT_EQ(chains().size(), 3u);
  const RoadChain_t &a = chains()[0], &b = chains()[1], &c = chains()[2];
  EXPECT_EQ(a.type, 1);
  EXPECT_EQ(b.type, 62);
  EXPECT_EQ(a.shape_points, local(8.15, 47.1, 101));
  EXPECT_TRUE(b.shape_points.empty());
  // Junction 20 is one record: the first stored chain's point for it.
  EXPECT_EQ(a.end_node, b.start_node);
  EXPECT_EQ(loc(a.end_node), local(8.2, 47.1, 102));
  EXPECT_EQ(a.end_node->chains.size(), 2u);
  // A new junction named at both ends keeps the end's point, listed twice.
  EXPECT_EQ(c.start_node, c.end_node);
  EXPECT_EQ(loc(c.end_node), local(8.5, 47.5, 105));
  EXPECT_EQ(c.end_node->chains.size(), 2u);
  EXPECT_EQ(rd().building_junctions.count(99), 0u);
  EXPECT_EQ(rd().building_junctions.size(), 4u);  // 10, 20, 30, 40
}

TEST_F(DSFRoadLoad, OutOfOrderCallsAreIgnoredAlike) {
  run({
      {'s', 0, 0, 8.1, 47.1, 0},  // no open segment
      {'e', 0, 7, 8.1, 47.1, 0},
      {'b', 1, 1, 8.1, 47.1, 0},  // never ended: counted, never stored
      {'b', 1, 2, 8.2, 47.2, 0},  {'s', 0, 0, 8.25, 47.2, 0}, {'e', 0, 3, 8.3, 47.2, 0},
      {'e', 0, 8, 8.3, 47.2, 0},  // the segment is closed already
      {'s', 0, 0, 8.3, 47.2, 0},
      {'b', 1, 4, 8.2, 47.2, 0},  // open at the end of the file
  });
  EXPECT_EQ(counted, 3);
  EXPECT_EQ(max_id, 4);
  ASSERT_EQ(chains().size(), 1u);  // the unfilled slots are cut
  EXPECT_EQ(chains()[0].start_node->id, 2);
  EXPECT_EQ(chains()[0].end_node->id, 3);
  EXPECT_EQ(chains()[0].shape_points.size(), 3u);
}

TEST_F(DSFRoadLoad, SparseIdsAndPointsOutsideTheTile) {
  stg.draw_vecs_03 = 3;
  run({{'b', 0xFFFFFFFFu, 1, 8.1, 47.1, 0}, {'e', 0, 2147483647u, 8.2, 47.1, 0},
       {'b', 7, 2147483647u, 8.2, 47.1, 0}, {'e', 0, 4000000000u, 12.0, 50.0, 0}});
  EXPECT_EQ(max_id, 2147483647);  // 4e9 compares as negative
  ASSERT_EQ(chains().size(), 2u);
  EXPECT_EQ(chains()[0].type, -1);
  EXPECT_EQ(chains()[1].end_node->id, (int32_t)4000000000u);
  EXPECT_EQ(chains()[0].end_node, chains()[1].start_node);
  EXPECT_EQ(rd().building_junctions.size(), 3u);
}

// Points inside an airport's area take its height, x and z unchanged; with
// flat airports off, or an airport at 0 m, they keep their elevation.
TEST_F(DSFRoadLoad, AirportHeight) {
  struct Case {
    int         flat;
    float       ele_mtrs;
    bool        raised;
    const char* note;
  };
  const Case cases[] = {
      {1, 420, true, "inside a flat airport"},
      {0, 420, false, "flat airports off"},
      {1, 0, false, "an airport at 0 m counts as none"},
  };
  for (const Case& c : cases) {
    handle_airport(nullptr, 2);
    vec_apt.clear();
    apt_lcl_max = -1;
    vec_apt_struct a{};
    a.apt_type = 1;
    a.ele_mtrs = c.ele_mtrs;
    vec_rwy_struct r{};
    r.lat = 47.5f, r.lon = 8.5f, r.len = 2000, r.width = 45;
    a.rwy.push_back(r);
    vec_apt.push_back(a);
    apt_lcl_to_wrl[++apt_lcl_max] = 0;
    handle_airport(nullptr, 0);
    stg.flat_airports = c.flat;
    run({{'b', 1, 1, 8.5, 47.5, 10}, {'s', 0, 0, 8.5, 47.501, 10}, {'e', 0, 2, 8.9, 47.9, 10}});
    ASSERT_EQ(chains().size(), 1u) << c.note;
    const std::vector<float> in = local(8.5, 47.5, 10), out = local(8.9, 47.9, 10);
    const std::vector<float> got = loc(chains()[0].start_node);
    EXPECT_EQ(got[0], in[0]) << c.note;
    EXPECT_EQ(got[2], in[2]) << c.note;
    if (c.raised) {
      float fx, fy, fz;
      double lat, lon, ele;
      xdob_latlonel_with_xyz(&lat, &lon, &ele, in[0], c.ele_mtrs, in[2]);
      xyz_with_latlonel(&fx, &fy, &fz, lat, lon, c.ele_mtrs);
      EXPECT_EQ(got[1], fy) << c.note;
      EXPECT_NE(got[1], in[1]) << c.note;
      EXPECT_NE(chains()[0].shape_points[1], local(8.5, 47.501, 10)[1]) << c.note;
    } else {
      EXPECT_EQ(got[1], in[1]) << c.note;
    }
    EXPECT_EQ(loc(chains()[0].end_node), out) << c.note;  // outside every area
    rd().Clear();
  }
}

}  // namespace
