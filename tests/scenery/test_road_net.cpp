// A tile's road graph: chains and junctions by node id on both building
// paths (legacy segments merged and bucketed; DSF segments into counted
// slots), junction sorting, and the extrusion of chains into strips, wires
// and objects, each expected value worked by hand on a small layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "scenery/road_extrude.h"
#include "support/test_support.h"

namespace {

using Pts = std::vector<std::vector<float>>;  // x y z per point

// Builds a DSF-path graph: one chain per entry (type, start id, end id,
// points with the start and end first and last).
struct ChainSpec {
  int      type;
  uint32_t start, end;
  Pts      pts;
};
// The unit factors first (the headings are in degrees by con.radtodeg),
// whatever ran before in the process.
void build_direct(RoadData& rd, const std::vector<ChainSpec>& chains) {
  set_unit_factors();
  int counts[1][1] = {{(int)chains.size()}};
  int max_id       = 0;
  for (const ChainSpec& c : chains) max_id = std::max({max_id, (int)c.start, (int)c.end});
  rd.Preallocate(max_id, counts);
  for (size_t i = 0; i < chains.size(); ++i) {
    const ChainSpec& c  = chains[i];
    RoadChain_t*     ch = rd.AddSimpleSegmentDirect(0, 0, (int)i, c.type, c.start, c.end, c.pts.front().data(),
                                                    c.pts.back().data());
    ASSERT_NE(ch, nullptr);
    std::vector<float> shape;
    for (size_t p = 1; p + 1 < c.pts.size(); ++p) shape.insert(shape.end(), c.pts[p].begin(), c.pts[p].end());
    if (!shape.empty()) rd.AddShapePointVectorAndClear(ch, shape);
  }
  rd.ProcessChainsPreallocated();
}

// The ids of the far ends of a junction's chains, in list order.
std::vector<int> far_ids(const RoadJunction_t* j) {
  std::vector<int> ids;
  for (const RoadChain_t* c : j->chains) ids.push_back(c->start_node == j ? c->end_node->id : c->start_node->id);
  return ids;
}

const float O[3] = {0, 0, 0};

// ---------------------------------------------------------------------------
// Chains and junctions
// ---------------------------------------------------------------------------

TEST(RoadGraph, DirectionsAndHeadingsOfAChain) {
  RoadData rd;
  build_direct(rd, {{1, 1, 2, {{0, 0, 0}, {10, 5, 0}}}, {1, 3, 4, {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 20}}}});
  const RoadChain_t& a = rd.final_chains[0][0];
  float              d[3];
  a.get_dir_for_vert(a.end_node, d);
  EXPECT_EQ((std::vector<float>(d, d + 3)), (std::vector<float>{10, 5, 0}));
  a.get_dir_for_vert(a.start_node, d);
  EXPECT_EQ((std::vector<float>(d, d + 3)), (std::vector<float>{-10, -5, 0}));
  EXPECT_FLOAT_EQ(a.get_heading(a.start_node, false), (float)(M_PI / 2));  // east: atan2(dx, dz)
  EXPECT_FLOAT_EQ(a.get_heading(a.end_node, false), (float)(-M_PI / 2));
  const RoadChain_t& b = rd.final_chains[0][1];
  EXPECT_EQ(b.get_nth_pt(0), b.start_node->location);
  EXPECT_EQ(b.get_nth_pt(2)[0], 10.0f);
  EXPECT_EQ(b.get_nth_pt(3), b.end_node->location);
  EXPECT_EQ(b.get_nth_pt(-1), b.end_node->location);
  b.get_nth_dir(1, d);
  EXPECT_EQ((std::vector<float>(d, d + 3)), (std::vector<float>{10, 0, 0}));
  b.get_dir_for_vert(b.end_node, d);  // end minus the last shape point
  EXPECT_EQ((std::vector<float>(d, d + 3)), (std::vector<float>{0, 0, 10}));
  EXPECT_EQ(b.get_heading(a.start_node, false), 0.0f);  // a junction it does not touch
  RoadChain_t r = b;
  r.reverse();
  EXPECT_EQ(r.start_node, b.end_node);
  EXPECT_EQ(r.shape_points, (std::vector<float>{10, 0, 10, 0, 0, 10}));
}

// Chains leaving due west, south, east and north come out in that order on
// both paths, whatever order they were added in.
TEST(RoadGraph, SortingRunsWestSouthEastNorth) {
  const float W[3] = {-10, 0, 0}, S[3] = {0, 0, 10}, E[3] = {10, 0, 0}, N[3] = {0, 0, -10};
  RoadData    direct;
  build_direct(direct, {{1, 1, 5, {{0, 0, 0}, {0, 0, -10}}},
                        {1, 3, 1, {{10, 0, 0}, {0, 0, 0}}},
                        {1, 1, 2, {{0, 0, 0}, {-10, 0, 0}}},
                        {1, 4, 1, {{0, 0, 10}, {0, 0, 0}}}});
  EXPECT_EQ(far_ids(direct.building_junctions.at(1)), (std::vector<int>{2, 4, 3, 5}));

  RoadData legacy;
  legacy.AddSimpleSegment(1, 1, 5, O, N, true);
  legacy.AddSimpleSegment(1, 3, 1, E, O, true);
  legacy.AddSimpleSegment(1, 1, 2, O, W, true);
  legacy.AddSimpleSegment(1, 4, 1, S, O, true);
  legacy.ProcessChains(false, -100, 100, -100, 100);
  ASSERT_EQ(legacy.final_chains[0].size(), 4u);
  const RoadJunction_t* j = legacy.final_chains[0][0].start_node;
  ASSERT_EQ(j->id, 1);
  EXPECT_EQ(far_ids(j), (std::vector<int>{2, 4, 3, 5}));
  // Every reference points into final_chains.
  for (const RoadChain_t* c : j->chains)
    EXPECT_TRUE(c >= legacy.final_chains[0].data() && c < legacy.final_chains[0].data() + 4);

  RoadJunction_t empty;
  empty.sort_clockwise();
  EXPECT_TRUE(empty.chains.empty());
}

TEST(RoadGraph, EqualEndsAndRepeatedLocations) {
  // Direct: the end location of a new junction stays; listed twice, kept
  // twice through sorting.
  RoadData rd;
  build_direct(rd, {{1, 7, 7, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {5, 0, 5}}}, {1, 7, 8, {{9, 9, 9}, {0, 0, -10}}}});
  const RoadJunction_t* j = rd.building_junctions.at(7);
  EXPECT_EQ(j->location[0], 5.0f);
  EXPECT_EQ(j->location[2], 5.0f);
  ASSERT_EQ(j->chains.size(), 3u);
  EXPECT_EQ(std::count(j->chains.begin(), j->chains.end(), &rd.final_chains[0][0]), 2);

  // Legacy: a known id keeps its first location; equal ids keep the start's.
  RoadData    lg;
  const float A[3] = {1, 0, 1}, B[3] = {2, 0, 2}, C[3] = {3, 0, 3};
  RoadChain_t* loop = lg.AddSimpleSegment(1, 4, 4, A, B, true);
  lg.AddSimpleSegment(1, 4, 5, C, C, true);
  EXPECT_EQ(lg.building_junctions.at(4)->location[0], 1.0f);
  EXPECT_EQ(lg.building_junctions.at(4)->chains.size(), 3u);
  // Reuse answers a chain joining the two either way, whatever its type;
  // without reuse a parallel chain is made.
  RoadChain_t* c45 = lg.building_junctions.at(5)->chains[0];
  EXPECT_EQ(lg.AddSimpleSegment(9, 5, 4, C, C, true), c45);
  EXPECT_EQ(c45->type, 1);
  EXPECT_NE(lg.AddSimpleSegment(1, 4, 5, C, C, false), c45);
  EXPECT_EQ(lg.working_chains.size(), 3u);
  lg.ProcessChains(true, 0, 1, 0, 1);
  // The loop is never merged; 5 has two chains of one type, both to 4: they
  // merge into one chain closing on 4.
  EXPECT_EQ(lg.final_chains[0].size(), 2u);
  (void)loop;
}

TEST(RoadGraph, LegacyMergesPassThroughJunctions) {
  const float A[3] = {0, 0, 0}, J[3] = {10, 0, 0}, B[3] = {20, 0, 0}, K[3] = {30, 0, 0};
  struct Case {
    int         type2;
    bool        flip1, flip2;  // add the chains the other way round
    size_t      chains;
    const char* note;
  };
  const Case cases[] = {
      {1, false, false, 1, "A-J-B, one type: one chain"},
      {1, true, false, 1, "first chain given J first"},
      {1, false, true, 1, "second chain given B first"},
      {2, false, false, 2, "two types: nothing merges"},
  };
  for (const Case& c : cases) {
    RoadData     rd;
    const float  s1[3] = {1, 0, 1}, s2[3] = {15, 0, 1};
    RoadChain_t* c1 = c.flip1 ? rd.AddSimpleSegment(1, 2, 1, J, A, true) : rd.AddSimpleSegment(1, 1, 2, A, J, true);
    rd.AddShapePoint(c1, 1, s1);
    RoadChain_t* c2 =
        c.flip2 ? rd.AddSimpleSegment(c.type2, 3, 2, B, J, true) : rd.AddSimpleSegment(c.type2, 2, 3, J, B, true);
    rd.AddShapePoint(c2, 1, s2);
    rd.ProcessChains(true, 0, 100, 0, 100);
    ASSERT_EQ(rd.final_chains[0].size(), c.chains) << c.note;
    if (c.chains != 1) {
      EXPECT_EQ(rd.working_junctions.size(), 3u) << c.note;
      continue;
    }
    EXPECT_EQ(rd.working_junctions.size(), 2u) << c.note;  // J is released
    const RoadChain_t& m = rd.final_chains[0][0];
    // c1's shape point runs towards J, then J, then c2's away from J.
    std::vector<float> expect = {1, 0, 1, 10, 0, 0, 15, 0, 1};
    if (m.start_node->id != 1) {
      // Oriented the other way: read back from B.
      RoadChain_t r = m;
      r.reverse();
      EXPECT_EQ(r.shape_points, expect) << c.note;
    } else {
      EXPECT_EQ(m.shape_points, expect) << c.note;
    }
  }
  // A ring of pass-through junctions: one chain starting and ending at one
  // junction, listed twice there.
  RoadData ring;
  ring.AddSimpleSegment(1, 1, 2, A, J, true);
  ring.AddSimpleSegment(1, 2, 3, J, B, true);
  ring.AddSimpleSegment(1, 3, 4, B, K, true);
  ring.AddSimpleSegment(1, 4, 1, K, A, true);
  ring.ProcessChains(true, 0, 100, 0, 100);
  ASSERT_EQ(ring.final_chains[0].size(), 1u);
  const RoadChain_t& r = ring.final_chains[0][0];
  EXPECT_EQ(r.start_node, r.end_node);
  EXPECT_EQ(r.start_node->chains.size(), 2u);
  EXPECT_EQ(r.shape_points.size(), 9u);
  ring.Clear();
  EXPECT_TRUE(ring.final_chains[0].empty());
  ring.Clear();
}

// Two loads of one legacy tile give the same chains in the same order.
TEST(RoadGraph, LegacyOrderIsCreationOrder) {
  auto load = [](RoadData& rd) {
    for (int i = 0; i < 20; ++i) {
      const float a[3] = {(float)i, 0, 0}, b[3] = {(float)i, 0, 10};
      rd.AddSimpleSegment(i % 3, (uint32_t)(100 + i), (uint32_t)(200 + i % 5), a, b, true);
    }
    rd.ProcessChains(true, 0, 100, 0, 100);
  };
  RoadData one, two;
  load(one);
  std::vector<RoadData*> pad;  // other records in between, so addresses differ
  for (int i = 0; i < 7; ++i) pad.push_back(new RoadData);
  load(two);
  for (RoadData* p : pad) delete p;
  ASSERT_EQ(one.final_chains[0].size(), two.final_chains[0].size());
  for (size_t i = 0; i < one.final_chains[0].size(); ++i) {
    EXPECT_EQ(one.final_chains[0][i].start_node->id, two.final_chains[0][i].start_node->id);
    EXPECT_EQ(one.final_chains[0][i].end_node->id, two.final_chains[0][i].end_node->id);
    EXPECT_EQ(one.final_chains[0][i].shape_points, two.final_chains[0][i].shape_points);
  }
}

TEST(RoadGraph, AlertsOfBrokenLists) {
  // A chain listed at a junction it does not touch would be lost: fatal.
  RoadData rd;
  build_direct(rd, {{1, 1, 2, {{0, 0, 0}, {10, 0, 0}}}, {1, 3, 4, {{0, 0, 5}, {10, 0, 5}}}});
  RoadJunction_t* j = rd.building_junctions.at(1);
  j->chains.push_back(&rd.final_chains[0][1]);
  const AlertRecord a = expect_fatal_alert([&] { j->sort_clockwise(); });
  EXPECT_EQ(a.l1, "WARNING: lost chain!");
  EXPECT_EQ(a.kind, ALERT_FATAL);
  EXPECT_STREQ(a.file, "road_extrude");

  // A reference to a chain that is no working chain informs and goes on.
  test_alerts().clear();
  RoadData    lg;
  const float B[3] = {10, 0, 0};
  lg.AddSimpleSegment(1, 1, 2, O, B, true);
  RoadChain_t stray;
  stray.start_node = lg.building_junctions.at(1);
  stray.end_node   = lg.building_junctions.at(2);
  lg.building_junctions.at(1)->chains.push_back(&stray);
  lg.ProcessChains(false, 0, 1, 0, 1);
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].l1, "Topology error in chains");
  EXPECT_EQ(test_alerts()[0].kind, ALERT_INFORM2);
  test_alerts().clear();
}

// The DSF path refuses what would break its slots and leaves no unfilled
// chain.
TEST(RoadGraph, DirectSlotsAreChecked) {
  RoadData rd;
  int      counts[1][1] = {{3}};
  rd.Preallocate(9, counts);
  const float B[3] = {1, 0, 0};
  EXPECT_EQ(rd.AddSimpleSegmentDirect(0, 0, 3, 1, 1, 2, O, B), nullptr);   // past the count
  EXPECT_EQ(rd.AddSimpleSegmentDirect(0, 0, -1, 1, 1, 2, O, B), nullptr);  // before it
  EXPECT_EQ(rd.AddSimpleSegmentDirect(1, 0, 0, 1, 1, 2, O, B), nullptr);   // another cell
  EXPECT_TRUE(rd.building_junctions.empty());
  RoadChain_t* c = rd.AddSimpleSegmentDirect(0, 0, 0, 1, 1, 2, O, B);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(rd.AddSimpleSegmentDirect(0, 0, 0, 1, 3, 4, O, B), nullptr);  // filled once
  rd.ProcessChainsPreallocated();
  ASSERT_EQ(rd.final_chains[0].size(), 1u);  // the two unfilled slots are cut
  EXPECT_EQ(&rd.final_chains[0][0], c);      // nothing moved
  EXPECT_EQ(rd.building_junctions.at(1)->chains[0], c);
  EXPECT_EQ(rd.building_junctions.size(), 2u);
  std::vector<float> pts = {1, 2, 3};
  rd.AddShapePointVectorAndClear(c, pts);
  EXPECT_TRUE(pts.empty());
  EXPECT_EQ(c->shape_points, (std::vector<float>{1, 2, 3}));
}

// Ids 1, 2^31 - 1 and 4e9 make the same graph as 1, 2, 3, with the same
// number of allocations: a sparse id costs nothing.
TEST(RoadGraph, SparseIdsAreOrdinaryKeys) {
  auto load = [](RoadData& rd, uint32_t a, uint32_t b, uint32_t c) {
    // max_node_id as pass 2 finds it: the largest id compared as signed.
    const int max_id = std::max({(int)a, (int)b, (int)c, 0});
    int       counts[1][1] = {{2}};
    rd.Preallocate(max_id, counts);
    const float P[3] = {0, 0, 0}, Q[3] = {10, 0, 0}, R[3] = {10, 0, 10};
    rd.AddSimpleSegmentDirect(0, 0, 0, 1, a, b, P, Q);
    rd.AddSimpleSegmentDirect(0, 0, 1, 1, b, c, Q, R);
    rd.ProcessChainsPreallocated();
  };
  {
    RoadData warm;  // the allocator's and the hash's first use
    load(warm, 1, 2, 3);
  }
  RoadData dense, sparse;
  int64_t  before = test_alloc_count();
  load(dense, 1, 2, 3);
  const int64_t dense_allocs = test_alloc_count() - before;
  before                     = test_alloc_count();
  load(sparse, 1, 2147483647u, 4000000000u);
  const int64_t sparse_allocs = test_alloc_count() - before;
  if (before >= 0) EXPECT_EQ(sparse_allocs, dense_allocs);
  ASSERT_EQ(sparse.building_junctions.size(), 3u);
  EXPECT_EQ(sparse.building_junctions.at(2147483647u)->chains.size(), 2u);
  EXPECT_EQ((uint32_t)sparse.building_junctions.at(4000000000u)->id, 4000000000u);
  for (size_t i = 0; i < 2; ++i) {
    const RoadChain_t &d = dense.final_chains[0][i], &s = sparse.final_chains[0][i];
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(d.start_node->location[k], s.start_node->location[k]);
      EXPECT_EQ(d.end_node->location[k], s.end_node->location[k]);
    }
  }
}

// The junction map against a reference: dense, sparse and same-home ids,
// inserted, half erased (backward shifts), then looked up and walked.
TEST(RoadGraph, JunctionMapMatchesAReference) {
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < 3000; ++i) ids.push_back(i);                       // dense, 0 included
  for (uint32_t i = 1; i < 400; ++i) ids.push_back(i * 2654435769u);          // scattered
  for (uint32_t i = 1; i < 400; ++i) ids.push_back(0x80000000u + (i << 25));  // high bits only
  ids.push_back(0xFFFFFFFFu);
  RoadJunctionMap                   map;
  std::vector<RoadJunction_t>       js(ids.size());
  std::map<uint32_t, RoadJunction_t*> ref;
  for (size_t k = 0; k < ids.size(); ++k) {
    RoadJunction_t*& at = map.slot(ids[k]);
    if (at) continue;  // a repeated id
    at               = &js[k];
    ref[ids[k]]      = &js[k];
  }
  EXPECT_EQ(map.size(), ref.size());
  size_t n = 0;
  for (auto it = ref.begin(); it != ref.end(); ++n) {
    if (n % 2 == 0) {
      map.erase(it->first);
      it = ref.erase(it);
    } else {
      ++it;
    }
  }
  map.erase(12345678u);  // absent: nothing changes
  EXPECT_EQ(map.size(), ref.size());
  for (uint32_t id : ids) EXPECT_EQ(map.find(id), ref.count(id) ? ref[id] : nullptr) << id;
  size_t walked = 0;
  for (const auto& [id, j] : map) {
    EXPECT_EQ(ref.at(id), j);
    ++walked;
  }
  EXPECT_EQ(walked, ref.size());
  EXPECT_THROW(map.at(12345678u), std::out_of_range);
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.find(1), nullptr);
}

// ---------------------------------------------------------------------------
// Extrusion
// ---------------------------------------------------------------------------

struct GeoCall {
  int                kind, count;
  std::vector<float> xyz, st;
  float              near_d, far_d;
};
struct ObjCall {
  double x, y, z, r;
  bool   on_ground;
  int    model;
};
struct RoadSink {
  std::vector<GeoCall> geo;
  std::vector<ObjCall> objs;
};
void geo_rec(int kind, int count, float* xyz, float* st, float n, float f, void* ref) {
  GeoCall c{kind, count, {}, {}, n, f};
  if (xyz) c.xyz.assign(xyz, xyz + 3 * count);
  if (st) c.st.assign(st, st + 2 * count);
  ((RoadSink*)ref)->geo.push_back(c);
}
void obj_rec(double x, double y, double z, double r, bool g, int m, void* ref, void* ref2) {
  EXPECT_EQ(ref2, (void*)&obj_rec);
  ((RoadSink*)ref)->objs.push_back({x, y, z, r, g, m});
}

// A definition with one road type 1 on layer 0: width 10, 50 m per texture
// repeat, one full-width strip s 0 to 1.
RoadDef_t one_type(float width = 10) {
  RoadDef_t d;
  d.texes                  = {3050};
  auto& t                  = d.road_types[1];
  t.width                  = width;
  t.length                 = 50;
  t.tex_index              = 0;
  RoadDef_t::SegPart& part = t.segments.emplace_back();
  part.dx[1]               = 1;
  part.s[1]                = 1;
  part.lod_far             = 2000;
  return d;
}

RoadSink extrude(RoadData& rd, const RoadDef_t& d, int layer) {
  set_unit_factors();
  RoadSink s;
  rd.ExtrudeArea(layer, d, 0, 0, geo_rec, obj_rec, &s, &s, (void*)&obj_rec);
  return s;
}

// The strips of a sink, without the group markers.
std::vector<GeoCall> strips(const RoadSink& s, int kind = ROAD_GEO_QUAD_STRIP) {
  std::vector<GeoCall> out;
  for (const GeoCall& g : s.geo)
    if (g.kind == kind) out.push_back(g);
  return out;
}

TEST(RoadExtrude, StraightChainOfWidthTen) {
  RoadData rd;
  build_direct(rd, {{1, 1, 2, {{0, 0, 0}, {100, 0, 0}}}});
  const RoadSink s = extrude(rd, one_type(), 0);
  ASSERT_EQ(s.geo.size(), 3u);
  EXPECT_EQ(s.geo[0].kind, ROAD_GEO_BEGIN_GROUP);
  EXPECT_EQ(s.geo[2].kind, ROAD_GEO_END_GROUP);
  const GeoCall& q = s.geo[1];
  EXPECT_EQ(q.kind, ROAD_GEO_QUAD_STRIP);
  EXPECT_EQ(q.count, 4);
  EXPECT_EQ(q.far_d, 2000.0f);
  // Edge 0 right of travel (z + 5 going east), edge 1 left; t = 100 / 50.
  EXPECT_EQ(q.xyz, (std::vector<float>{0, 0, 5, 0, 0, -5, 100, 0, 5, 100, 0, -5}));
  EXPECT_EQ(q.st, (std::vector<float>{0, 0, 1, 0, 0, 2, 1, 2}));
  // A layer no type uses, and not the wire layer: nothing at all.
  EXPECT_TRUE(extrude(rd, one_type(), 1).geo.empty());
}

// The edge points of the middle point of a bend, from its centre.
std::vector<double> bend_edges(float bx, float bz) {
  RoadData rd;
  build_direct(rd, {{1, 1, 2, {{-100, 0, 0}, {0, 0, 0}, {100 * bx, 0, 100 * bz}}}});
  const RoadSink s = extrude(rd, one_type(), 0);
  const auto q = strips(s).at(0);
  return {q.xyz[6], q.xyz[8], q.xyz[9], q.xyz[11]};  // vertices 2 and 3
}

TEST(RoadExtrude, BendsMitreOrKeepTheWidth) {
  // East then south: both edges h sqrt 2 from the centre, on the bisector.
  std::vector<double> e = bend_edges(0, 1);
  EXPECT_NEAR(std::hypot(e[0], e[1]), 5 * std::sqrt(2.0), 1e-4);
  EXPECT_NEAR(std::hypot(e[2], e[3]), 5 * std::sqrt(2.0), 1e-4);
  EXPECT_NEAR(e[0], -5, 1e-4);  // inner corner (right of travel) at (-5, 5)
  EXPECT_NEAR(e[1], 5, 1e-4);
  EXPECT_NEAR(e[2], 5, 1e-4);
  EXPECT_NEAR(e[3], -5, 1e-4);
  // A dot product just above 0.9 keeps both edges h from the centre.
  const float c = 0.905f, sn = std::sqrt(1 - c * c);
  e             = bend_edges(c, sn);
  EXPECT_NEAR(std::hypot(e[0], e[1]), 5, 1e-4);
  EXPECT_NEAR(std::hypot(e[2], e[3]), 5, 1e-4);
  // Turning straight back ends square across the incoming leg.
  e = bend_edges(-1, 0);
  EXPECT_NEAR(e[0], 0, 1e-4);
  EXPECT_NEAR(e[1], 5, 1e-4);
  EXPECT_NEAR(e[3], -5, 1e-4);
}

TEST(RoadExtrude, TwoChainJunctionsMeet) {
  struct Case {
    bool        second_reversed;
    const char* note;
  };
  for (const Case& c : {Case{false, "one ends, the other starts"}, Case{true, "both end there"}}) {
    RoadData rd;
    Pts      second = {{100, 0, 0}, {200, 0, 100}};
    if (c.second_reversed) std::swap(second[0], second[1]);
    build_direct(rd, {{1, 1, 2, {{0, 0, 0}, {100, 0, 0}}},
                      {1, c.second_reversed ? 3u : 2u, c.second_reversed ? 2u : 3u, second}});
    const RoadSink s  = extrude(rd, one_type(), 0);
    const auto q  = strips(s);
    ASSERT_EQ(q.size(), 2u);
    const float* a_end0 = &q[0].xyz[6];  // chain 1, last point, edge 0
    const float* a_end1 = &q[0].xyz[9];
    const float* b0     = c.second_reversed ? &q[1].xyz[9] : &q[1].xyz[0];
    const float* b1     = c.second_reversed ? &q[1].xyz[6] : &q[1].xyz[3];
    const float* b0s    = c.second_reversed ? b1 : b0;  // edge 0 meets edge 1 when both end there
    const float* b1s    = c.second_reversed ? b0 : b1;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(a_end0[k], c.second_reversed ? b1s[k] : b0s[k], 1e-3) << c.note;
      EXPECT_NEAR(a_end1[k], c.second_reversed ? b0s[k] : b1s[k], 1e-3) << c.note;
    }
  }
  // Three chains at one junction: each ends square across its own leg.
  RoadData rd;
  build_direct(rd, {{1, 1, 2, {{0, 0, 0}, {100, 0, 0}}},
                    {1, 2, 3, {{100, 0, 0}, {200, 0, 100}}},
                    {1, 2, 4, {{100, 0, 0}, {100, 0, -100}}}});
  const auto q = strips(extrude(rd, one_type(), 0));
  EXPECT_EQ((std::vector<float>(q[0].xyz.begin() + 6, q[0].xyz.end())), (std::vector<float>{100, 0, 5, 100, 0, -5}));
}

TEST(RoadExtrude, ClosedLoopHasNoSeam) {
  RoadData rd;
  build_direct(rd, {{1, 1, 1, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}, {0, 0, 0}}}});
  const auto q = strips(extrude(rd, one_type(), 0)).at(0);
  ASSERT_EQ(q.count, 10);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(q.xyz[k], q.xyz[24 + k], 1e-4) << k;
  // Mitred at the closing corner: (5, 5) inside... edge 0 right of travel.
  EXPECT_NEAR(std::hypot(q.xyz[0], q.xyz[2]), 5 * std::sqrt(2.0), 1e-4);
}

TEST(RoadExtrude, WireSagsAlongAParabola) {
  RoadDef_t d = one_type();
  d.texes.push_back(ROAD_WIRE_SLOT);
  auto& t     = d.road_types[1];
  t.has_wires = true;
  t.wires.push_back({10, 3000, 0.5f, 12, 0.25f});
  RoadData rd;
  build_direct(rd, {{1, 1, 2, {{0, 20, 0}, {100, 20, 0}}}});
  const RoadSink w = extrude(rd, d, 1);
  ASSERT_EQ(w.geo.size(), 3u);  // the wire layer: no strips, one wire group
  const GeoCall& l = w.geo[1];
  EXPECT_EQ(l.kind, ROAD_GEO_LINE_STRIP);
  ASSERT_EQ(l.count, 51);
  EXPECT_TRUE(l.st.empty());
  EXPECT_EQ(l.far_d, 3000.0f);
  EXPECT_FLOAT_EQ(l.xyz[1], 32.0f);              // dy above the pole
  EXPECT_FLOAT_EQ(l.xyz[3 * 50 + 1], 32.0f);
  EXPECT_FLOAT_EQ(l.xyz[3 * 25 + 1], 20 + 12 * 0.75f);  // dy (1 - droop) at mid-span
  EXPECT_FLOAT_EQ(l.xyz[3 * 25], 50.0f);
  EXPECT_FLOAT_EQ(l.xyz[3 * 25 + 2], 0.0f);  // dx 0.5: the centre line
  // Two segments: 101 vertices; the road's own layer has no wire.
  RoadData two;
  build_direct(two, {{1, 1, 2, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}}});
  EXPECT_EQ(strips(extrude(two, d, 1), ROAD_GEO_LINE_STRIP).at(0).count, 101);
  EXPECT_TRUE(strips(extrude(two, d, 0), ROAD_GEO_LINE_STRIP).empty());
}

// Objects along a straight 100 m chain heading east (the offset line at
// dx 0.5 is the centre line).
TEST(RoadExtrude, ObjectsBySpacingAndOffset) {
  struct Case {
    float               offset, dist;
    std::vector<double> xs;
    const char*         note;
  };
  const Case cases[] = {
      {10, 30, {10, 40, 70}, "10 / 30"},
      {10, 45, {10, 55}, "10 / 45"},
      {0, 50, {0, 50}, "0 / 50: none at the end"},
      {-25, 10, {0, 0, 0, 5, 15, 25, 35, 45, 55, 65, 75, 85, 95}, "before the start: held at it"},
  };
  RoadData rd;
  build_direct(rd, {{1, 1, 2, {{0, 0, 0}, {100, 0, 0}}}});
  for (const Case& c : cases) {
    RoadDef_t d         = one_type();
    auto&     o         = d.road_types[1].objects.emplace_back();
    o.model_index       = 4;
    o.dx                = 0.5f;
    o.dist              = c.dist;
    o.offset            = c.offset;
    o.rotation          = 10;
    const RoadSink        s = extrude(rd, d, 0);
    std::vector<double> xs;
    for (const ObjCall& p : s.objs) {
      xs.push_back(p.x);
      EXPECT_NEAR(p.r, 100, 1e-4) << c.note;  // east plus the rotation
      EXPECT_EQ(p.model, 4);
    }
    ASSERT_EQ(xs.size(), c.xs.size()) << c.note;
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-3) << c.note;
  }
}

TEST(RoadExtrude, OneObjectPerSegment) {
  RoadData rd;
  build_direct(rd, {{1, 1, 2, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}}});
  struct Case {
    float                              offset;
    std::vector<std::vector<double>>   xzr;  // x, z, heading
    const char*                        note;
  };
  const Case cases[] = {
      {1, {{100, 0, 135}, {100, 100, 180}}, "offset 1: every point but the first, its vertex heading"},
      {0, {{0, 0, 90}, {0, 0, 135}, {100, 0, 180}}, "offset 0: the first point, then each segment start"},
  };
  for (const Case& c : cases) {
    RoadDef_t          d = one_type();
    RoadDef_t::ObjSpec a;
    a.model_index = 2;
    a.dx          = 0.5f;
    a.offset      = c.offset;
    a.on_ground   = true;
    RoadDef_t::ObjSpec b = a;
    b.on_ground          = false;
    b.model_index        = -1;  // a file that is no object: nothing placed
    d.road_types[1].objects = {a, b};
    const RoadSink s  = extrude(rd, d, 0);
    ASSERT_EQ(s.objs.size(), c.xzr.size()) << c.note;
    for (size_t i = 0; i < s.objs.size(); ++i) {
      EXPECT_NEAR(s.objs[i].x, c.xzr[i][0], 1e-3) << c.note;
      EXPECT_NEAR(s.objs[i].z, c.xzr[i][1], 1e-3) << c.note;
      EXPECT_NEAR(s.objs[i].r, c.xzr[i][2], 1e-3) << c.note;
      EXPECT_TRUE(s.objs[i].on_ground);
    }
  }
}

TEST(RoadExtrude, EdgeCasesOfTheDefinition) {
  RoadData rd;
  build_direct(rd, {{1, 1, 2, {{0, 0, 0}, {100, 0, 0}}}, {8, 3, 4, {{0, 0, 0}, {1, 0, 0}}}});
  // No surface parts: no markers; objects still placed. A type the
  // definition lacks (8) is passed over.
  RoadDef_t d = one_type();
  d.road_types[1].segments.clear();
  auto& o       = d.road_types[1].objects.emplace_back();
  o.model_index = 1;
  o.dist        = 60;
  RoadSink s        = extrude(rd, d, 0);
  EXPECT_TRUE(s.geo.empty());
  EXPECT_EQ(s.objs.size(), 2u);
  // A length of 0 keeps t at 0; a spacing too small to move stops the walk.
  d                      = one_type();
  d.road_types[1].length = 0;
  auto& tiny             = d.road_types[1].objects.emplace_back();
  tiny.model_index       = 1;
  tiny.offset            = 1e9f;
  tiny.dist              = 1;
  s                      = extrude(rd, d, 0);
  const std::vector<GeoCall> flat = strips(s);
  for (float v : flat.at(0).st) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(flat.at(0).st[7], 0.0f);
  tiny.offset = -1e9f;
  s           = extrude(rd, d, 0);
  EXPECT_EQ(s.objs.size(), 1u);
}

}  // namespace
