// Runway pavement strips: segment counts, marking plans, paint codes, heights
// and normals of hand-made runway rows over flat land; the rectangle the
// airport layout gives each row; extrap and inside_cw_reg_vecs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "nav/1_airports.h"
#include "rwy_test_support.h"

using namespace rwy_test;

namespace {

class RunwayPavement : public RunwayFixture {};

// The position parameter (in segments of the plain strip) of cross-section
// s of a row heading north from the origin: its left point's distance from
// the own end, over the length of one plain segment.
float param_of(const vec_rwy_geo_struct& g, size_t s, float half_len, float seg_len) {
  return (half_len - g.vec_rwy_pol[s].xyz[0][2]) / seg_len;
}

}  // namespace

// 1000 m by 30 m, no blast pads or displaced thresholds, by marking kind:
// the codes of every segment, asphalt and concrete.
TEST_F(RunwayPavement, MarkingPlansOfA1000By30Runway) {
  auto plain = [](int n) { return std::vector<int>((size_t)n, 113); };
  std::vector<int> precision = plain(38), nonprec = plain(38), visual = plain(37), none = plain(34);
  // Own end from segment 0, far end back from segment 36 (35 for visual).
  const std::pair<int, int> prec[] = {{0, 11}, {1, 15},  {2, 39},  {3, 95},  {4, 103},  {6, 97},  {8, 101},
                                      {10, 101}, {12, 99}, {14, 99}, {36, 11}, {35, 19}, {34, 75}, {33, 95},
                                      {32, 103}, {30, 97}, {28, 101}, {26, 101}, {24, 99}, {22, 99}, {37, 1}};
  for (auto [s, c] : prec) precision[(size_t)s] = c;
  for (auto [s, c] : {std::pair{0, 11}, {1, 15}, {2, 39}, {3, 95}, {6, 97}, {36, 11}, {35, 19}, {34, 75}, {33, 95},
                      {30, 97}, {37, 1}})
    nonprec[(size_t)s] = c;
  for (auto [s, c] : {std::pair{0, 9}, {1, 15}, {2, 39}, {35, 9}, {34, 19}, {33, 75}, {36, 1}}) visual[(size_t)s] = c;
  for (int& c : none) c = 107;

  struct Case {
    int              markings;
    const std::vector<int>* want;
  } cases[] = {{3, &precision}, {2, &nonprec}, {1, &visual}, {0, &none}};
  for (uint8_t surf : {'q', 'r'})
    for (const Case& c : cases) {
      vec_apt.clear();
      vec_rwy_geo.clear();
      const int                 apt = add_airport({{.num = "09L", .surf = surf, .markings = (uint8_t)c.markings}});
      const vec_rwy_geo_struct& g   = build_one(apt);
      std::vector<int>          want = *c.want;
      if (surf == 'r')
        for (int& v : want) v += 1;
      EXPECT_EQ(codes(g), want) << "markings " << c.markings << " surface " << surf;
      EXPECT_EQ(vec_apt[0].rwy[0].markings, c.markings) << "a paved runway keeps its markings";
    }
}

// Cross-sections of the precision strip: letter and number segments are a
// quarter, the half segment half of a plain one, and the last cross-section
// lies on the far corners again; the same with visual markings.
TEST_F(RunwayPavement, QuarterAndHalfSegmentsEndOnTheFarCorners) {
  const float seg = 1000.0f / 33.0f;
  struct Case {
    int    markings;
    size_t s;
    float  param;
  } cases[] = {{3, 0, 0.0f}, {3, 1, 1.0f}, {3, 2, 1.25f}, {3, 3, 1.5f}, {3, 4, 2.0f}, {3, 5, 3.0f},
               {3, 33, 31.0f}, {3, 34, 31.5f}, {3, 35, 31.75f}, {3, 36, 32.0f}, {3, 37, 33.0f},
               {1, 1, 1.0f}, {1, 2, 1.25f}, {1, 3, 1.5f}, {1, 36, 33.0f}, {0, 33, 33.0f}};
  for (const Case& c : cases) {
    vec_apt.clear();
    vec_rwy_geo.clear();
    const vec_rwy_geo_struct& g = build_one(add_airport({{.num = "09L", .markings = (uint8_t)c.markings}}));
    ASSERT_LT(c.s, g.vec_rwy_pol.size());
    EXPECT_NEAR(param_of(g, c.s, 500.0f, seg), c.param, 2e-3) << "markings " << c.markings << " s " << c.s;
    // Both points 30 m apart across, at the land's height.
    const vec_rwy_pol_struct& p = g.vec_rwy_pol[c.s];
    EXPECT_NEAR(p.xyz[0][0], -15.0f, 1e-3);
    EXPECT_NEAR(p.xyz[1][0], 15.0f, 1e-3);
    EXPECT_NEAR(p.xyz[0][2], p.xyz[1][2], 1e-3);
    EXPECT_NEAR(p.xyz[0][1], kGround, 1e-3);
    EXPECT_NEAR(p.xyz[1][1], kGround, 1e-3);
  }
  // The last cross-section lies on the far corners.
  const vec_rwy_geo_struct& g = vec_rwy_geo.back();
  EXPECT_NEAR(g.vec_rwy_pol.back().xyz[0][2], -500.0f, 1e-3);
}

// Threshold widths, designators, and the surfaces without markings.
TEST_F(RunwayPavement, PaintBySurfaceDesignatorAndWidth) {
  struct Case {
    const char* note;
    Row         row;
    std::vector<std::pair<size_t, int>> want;  // segment, code
    size_t      sections;                     // 0: not checked
    int         markings_after;
  } cases[] = {
      {"precision exactly 40 m wide", {.num = "09L", .len = 1000, .width = 40, .markings = 3}, {{0, 11}}, 0, 3},
      {"precision 40.5 m wide", {.num = "09L", .len = 1000, .width = 40.5f, .markings = 3}, {{0, 13}}, 0, 3},
      {"concrete 40.5 m", {.num = "09L", .len = 1000, .width = 40.5f, .surf = 'r', .markings = 3}, {{0, 14}}, 0, 3},
      {"designator 00 is 36 and 18", {.num = "00C", .markings = 1}, {{1, 17}, {2, 93}, {33, 57}, {34, 17}}, 37, 1},
      {"36R", {.num = "36R", .markings = 1}, {{1, 19}, {2, 93}, {33, 57}, {34, 15}}, 37, 1},
      {"no side letter", {.num = "18x", .markings = 1}, {{1, 21}, {2, 57}, {33, 93}, {34, 21}}, 37, 1},
      {"a stray side letter is a plain segment", {.num = "18Q", .markings = 1}, {{1, 113}, {34, 113}}, 37, 1},
      {"taxiway", {.num = "xxx", .len = 30, .width = 20, .markings = 2}, {{0, 107}, {1, 107}, {2, 107}}, 3, 0},
      {"taxiway one segment", {.num = "xxx", .len = 20, .width = 20, .surf = 'r'}, {{0, 108}, {1, 108}}, 2, 0},
      {"grass gets at least 3 segments", {.num = "09x", .len = 50, .width = 30, .surf = 's', .markings = 2},
       {{0, 123}, {1, 115}, {2, 123}, {3, 115}}, 4, 0},
      {"grass 1000 m", {.num = "09x", .surf = 's', .markings = 3}, {{0, 123}, {1, 115}, {31, 115}, {32, 123}, {33, 115}},
       34, 0},
      {"dirt", {.num = "09x", .len = 90, .surf = 't'}, {{0, 124}, {1, 116}, {2, 124}, {3, 116}}, 4, 0},
      {"gravel", {.num = "09x", .len = 90, .surf = 'u'}, {{0, 125}, {1, 117}, {2, 125}}, 4, 0},
      {"lakebed", {.num = "09x", .len = 90, .surf = 'v'}, {{0, 126}, {1, 118}, {2, 126}}, 4, 0},
      {"concrete helipad, no minimum", {.num = "H1x", .len = 20, .width = 20, .surf = 'x', .markings = 1},
       {{0, 120}, {1, 120}}, 2, 0},
      {"grass helipad gets the minimum", {.num = "H1x", .len = 20, .width = 20, .surf = 'y'}, {{0, 121}, {3, 121}}, 4, 0},
      {"asphalt helipad", {.num = "H1x", .len = 20, .width = 20, .surf = 'w'}, {{0, 119}}, 2, 0},
      {"dirt helipad", {.num = "H1x", .len = 20, .width = 20, .surf = 'z'}, {{0, 122}}, 4, 0},
      {"turn texture asphalt", {.num = "09x", .surf = 'i', .markings = 0}, {{0, 105}}, 34, 0},
      {"turn texture concrete marks as asphalt", {.num = "09L", .surf = 'j', .markings = 1}, {{0, 9}, {1, 15}}, 37, 1},
      {"water", {.num = "09x", .surf = 128, .markings = 3}, {{0, 128}, {17, 128}, {33, 128}}, 34, 0},
      {"unknown surface letter", {.num = "09x", .surf = 'a'}, {{0, 0}, {33, 0}}, 34, 0},
  };
  for (const Case& c : cases) {
    vec_apt.clear();
    vec_rwy_geo.clear();
    const vec_rwy_geo_struct& g = build_one(add_airport({c.row}));
    const std::vector<int>    v = codes(g);
    if (c.sections) EXPECT_EQ(v.size(), c.sections) << c.note;
    for (auto [s, code] : c.want) {
      ASSERT_LT(s, v.size()) << c.note;
      EXPECT_EQ(v[s], code) << c.note << ", segment " << s;
    }
    if (std::string(c.note) == "water")
      for (int code : v) EXPECT_EQ(code, 128);
    if (std::string(c.note) == "taxiway")
      for (int code : v) EXPECT_EQ(code, 107);
    EXPECT_EQ(vec_apt[0].rwy[0].markings, c.markings_after) << c.note << ": the database keeps the gate's change";
  }
}

// Displaced thresholds and blast pads: outer, middle and next-to-threshold
// segments, short pads and displacements still getting a segment.
TEST_F(RunwayPavement, DisplacedThresholdsAndBlastPads) {
  struct Case {
    const char*      note;
    Row              row;
    std::vector<int> head;  // codes of the first segments
    std::vector<int> tail;  // codes of the last segments (the last cross-section last)
  } cases[] = {
      {"300 ft displaced at the own end", {.num = "09L", .markings = 3, .disp = 300.0f}, {3, 5, 7, 11, 15, 39}, {11, 1}},
      {"concrete", {.num = "09L", .surf = 'r', .markings = 3, .disp = 300.0f}, {4, 6, 8, 12, 16, 40}, {12, 2}},
      {"a lone displaced segment", {.num = "09L", .markings = 3, .disp = 50.0f}, {7, 11, 15}, {11, 1}},
      {"300 ft displaced at the far end", {.num = "09L", .markings = 1, .disp = 0.03f}, {9, 15, 39}, {9, 7, 5, 3, 1}},
      // 100 ft of pad: smax 34, one pad segment; 10 ft more of displacement
      // rounds to the pad's count and still gets a segment of its own.
      {"short displacement beside a pad", {.num = "09L", .markings = 3, .disp = 10.0f, .blast = 100.0f},
       {1, 7, 11, 15, 39}, {11, 1}},
      // The pad's segment takes the threshold's place.
      {"a pad of 10 ft", {.num = "09L", .markings = 3, .blast = 10.0f}, {1, 15, 39}, {11, 1}},
      {"pads at both ends", {.num = "09L", .markings = 2, .blast = 200.0200f}, {1, 1, 11}, {11, 1, 1, 1}},
      {"pad and displacement at the far end", {.num = "09L", .markings = 1, .disp = 0.0300f, .blast = 0.0200f},
       {9, 15}, {9, 7, 5, 3, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    vec_apt.clear();
    vec_rwy_geo.clear();
    const std::vector<int> v = codes(build_one(add_airport({c.row})));
    ASSERT_GE(v.size(), c.head.size() + c.tail.size()) << c.note;
    EXPECT_EQ(std::vector<int>(v.begin(), v.begin() + (long)c.head.size()), c.head) << c.note;
    EXPECT_EQ(std::vector<int>(v.end() - (long)c.tail.size(), v.end()), c.tail) << c.note;
  }
}

// The strip follows the land; with flattened airports it never lies below
// the airport's elevation surface.
TEST_F(RunwayPavement, HeightsFollowTheLandOrTheAirportSurface) {
  struct Case {
    const char* note;
    float       ground, ele;
    int         flat;
    float       want;
  } cases[] = {
      {"plain, land above the airport", 500, 300, 0, 500},
      {"plain, land below the airport", 100, 300, 0, 100},
      {"flattened, on a hill", 500, 300, 1, 500},
      {"flattened, in a hollow", 100, 300, 1, 300},
  };
  for (const Case& c : cases) {
    flat_ground_lay(40, -100, c.ground, 0);
    vec_apt.clear();
    stg.flat_airports           = c.flat;
    const vec_rwy_geo_struct& g = build_one(add_airport({{.num = "09x"}}, c.ele));
    // 500 m from the region's centre the elevation surface drops by
    // d^2 / 2R, 2 cm.
    for (const vec_rwy_pol_struct& p : g.vec_rwy_pol)
      for (int sd = 0; sd < 2; ++sd) EXPECT_NEAR(p.xyz[sd][1], c.want, 0.05) << c.note;
  }
}

// Normals: straight up on level land, tilted on a runway climbing to the
// north; the last cross-section repeats the quad before it.
TEST_F(RunwayPavement, NormalsOfLevelAndClimbingStrips) {
  const vec_rwy_geo_struct& g = build_one(add_airport({{.num = "09L", .markings = 3}}));
  for (const vec_rwy_pol_struct& p : g.vec_rwy_pol) {
    EXPECT_NEAR(p.nrm[0], 0.0f, 1e-6);
    EXPECT_NEAR(p.nrm[1], 1.0f, 1e-6);
    EXPECT_NEAR(p.nrm[2], 0.0f, 1e-6);
  }
  // A runway heading north climbing 1 in 10: the land is a slope laid as
  // one patch (y = 100 - 0.1 z, north being -z).
  flat_ground_lay(40, -100, kGround, 0);
  ytest_patch_struct* patch = nullptr;
  {
    std::vector<ytest_patch_struct*> all;
    for (int level = 0; level < 7 && all.empty(); ++level)
      for (uint32_t cell = 0; cell < (1u << (2 * level)) && all.empty(); ++cell)
        xdeg[0][0].ytest_buckets.GetOneBucket(((uint32_t)level << 24) | cell, all);
    ASSERT_FALSE(all.empty());
    patch = all[0];
  }
  for (d3_struct& v : patch->ytest_pol[0].geo) v.xyz[1] = kGround - 0.1f * v.xyz[2];
  std::memset(&ren, 0, sizeof ren);
  vec_apt.clear();
  vec_rwy_geo.clear();
  const vec_rwy_geo_struct& s = build_one(add_airport({{.num = "36x", .len = 300, .width = 30}}));
  const float               l = std::sqrt(1.0f + 0.01f);
  for (const vec_rwy_pol_struct& p : s.vec_rwy_pol) {
    EXPECT_NEAR(p.xyz[0][1], kGround - 0.1f * p.xyz[0][2], 0.05);
    EXPECT_NEAR(p.nrm[0], 0.0f, 1e-4);
    EXPECT_NEAR(p.nrm[1], 1.0f / l, 1e-4);
    EXPECT_NEAR(p.nrm[2], 0.1f / l, 1e-4) << "the normal leans downhill, south toward the own end";
  }
}

// Every row gets its record in order; an airport without rows adds none.
TEST_F(RunwayPavement, RecordsInRowOrder) {
  const int empty = add_airport({});
  UTIL_build_runways(empty);
  EXPECT_TRUE(vec_rwy_geo.empty());
  UTIL_build_runways(-1);
  UTIL_build_runways(99);
  EXPECT_TRUE(vec_rwy_geo.empty());
  const int apt = add_airport({{.num = "09x"}, {.num = "xxx", .len = 30, .width = 20}, {.num = "27x", .surf = 128}});
  UTIL_build_runways(apt);
  ASSERT_EQ(vec_rwy_geo.size(), 3u);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(vec_apt[(size_t)apt].rwy[(size_t)r].geo_ind, r);
    EXPECT_GE(vec_rwy_geo[(size_t)r].vec_rwy_pol.size(), 2u);
  }
  EXPECT_EQ(vec_rwy_geo[1].vec_rwy_pol.size(), 3u) << "a 30 m taxiway of 20 m width: 2 segments, no minimum";
}

// The airport layout's rectangle: len x width about the centre without
// pads, reaching each end's pad in whole feet, turned to the grid off the
// central meridian. The strip's first and last cross-sections lie on it.
TEST_F(RunwayPavement, RectangleReachesTheBlastPads) {
  const float ft = 0.3048f;
  struct Case {
    const char* note;
    Row         row;
    float       own_m, far_m;  // extents behind and ahead of the centre
  } cases[] = {
      {"no pads", {.len = 1000, .width = 30}, 500, 500},
      {"displacement does not widen it", {.len = 1000, .width = 30, .disp = 300.0300f}, 500, 500},
      {"1000.05: 1000 ft behind, 499 ft ahead", {.len = 1000, .width = 30, .blast = 1000.05f}, 500 + 1000 * ft,
       500 + 499 * ft},
  };
  for (const Case& c : cases) {
    vec_apt.clear();
    vec_rwy_geo.clear();
    const int apt = add_airport({c.row});
    float     k[4][3];
    build_rwy_layout(apt, 0, k);
    // Heading north from the origin: the own end south (+z).
    const float want[4][2] = {{-15, c.own_m}, {15, c.own_m}, {-15, -c.far_m}, {15, -c.far_m}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(k[i][0], want[i][0], 1e-3) << c.note << " corner " << i;
      EXPECT_NEAR(k[i][2], want[i][1], 1e-3) << c.note << " corner " << i;
      EXPECT_NEAR(k[i][1], kGround, 1e-3) << c.note;
    }
    const vec_rwy_geo_struct& g = build_one(apt);
    for (int sd = 0; sd < 2; ++sd) {
      EXPECT_NEAR(g.vec_rwy_pol.front().xyz[sd][2], c.own_m, 1e-3) << c.note;
      EXPECT_NEAR(g.vec_rwy_pol.back().xyz[sd][2], -c.far_m, 1e-3) << c.note;
    }
  }
  // A runway of true heading 0 one degree east of the central meridian at
  // 41 N is turned by -sin 41 degrees in the grid.
  vec_apt.clear();
  const int apt = add_airport({{.len = 1000, .width = 30, .lon = kCentreLon + 1.0f}});
  float     k[4][3];
  build_rwy_layout(apt, 0, k);
  const float turn = std::atan2(k[2][0] - k[0][0], k[0][2] - k[2][2]) / 0.01745329252f;
  EXPECT_NEAR(turn, -std::sin(41.0f * 0.01745329252f), 1e-3);
}

TEST(RunwayHelpers, ExtrapAndInsideQuadrilateral) {
  struct E {
    float x1, y1, x2, y2, x, want;
  } ex[] = {
      {0, 0, 10, 5, 4, 2},      {0, 0, 10, 5, 20, 10},  {0, 0, 10, 5, -10, -5},
      {2, 4, 2, 8, 100, 6},     {2, 4, 2, 8, 2, 6},     {1, 1, 0, 0, 0.5f, 0.5f},
  };
  for (const E& e : ex) EXPECT_FLOAT_EQ(extrap(e.x1, e.y1, e.x2, e.y2, e.x), e.want);

  // A runway 1000 by 30 heading north: far left, far right, own right, own
  // left, clockwise seen from above (x east, z south).
  const float fl[3] = {-15, 0, -500}, fr[3] = {15, 0, -500}, orr[3] = {15, 0, 500}, ol[3] = {-15, 0, 500};
  struct I {
    const char* note;
    float       x, z;
    int         want;
  } in[] = {
      {"centre", 0, 0, 1},          {"on the left edge", -15, 100, 1}, {"a far corner", 15, -500, 1},
      {"beyond the far end", 0, -501, 0}, {"left of it", -15.5f, 0, 0}, {"behind the own end", 0, 501, 0},
  };
  for (const I& c : in) EXPECT_EQ(inside_cw_reg_vecs(fl, fr, orr, ol, c.x, c.z), c.want) << c.note;
  // Counter-clockwise holds nothing; a zero-length side holds nothing.
  EXPECT_EQ(inside_cw_reg_vecs(ol, orr, fr, fl, 0, 0), 0);
  EXPECT_EQ(inside_cw_reg_vecs(fl, fl, orr, ol, 0, 0), 0);
}
