// Runway and approach lights of hand-made runway rows over flat land: which
// kinds each light code gives, where they stand, their colours and
// direction parts, the caution and red zones, the crossing test, and rows
// whose lengths would break the zone formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "rwy_test_support.h"

using namespace rwy_test;

namespace {

class RunwayLights : public RunwayFixture {};

// Lights of one row, counted by their whole colour code.
std::map<int, int> count_codes(const vec_rwy_geo_struct& g) {
  std::map<int, int> n;
  for (const vec_apt_lit_struct& l : g.vec_apt_lit) n[l.color]++;
  return n;
}

int count_where(const vec_rwy_geo_struct& g, const std::function<bool(const vec_apt_lit_struct&)>& f) {
  int n = 0;
  for (const vec_apt_lit_struct& l : g.vec_apt_lit) n += f(l) ? 1 : 0;
  return n;
}

bool has_light(const vec_rwy_geo_struct& g, int color, float x, float z, float tol = 0.01f) {
  for (const vec_apt_lit_struct& l : g.vec_apt_lit)
    if (l.color == color && std::fabs(l.xyz[0] - x) < tol && std::fabs(l.xyz[2] - z) < tol) return true;
  return false;
}

}  // namespace

// Taxiways light only a blue perimeter, at level 5 of either end; runways
// of under 100 m are lit every 3 m, taxiways never.
TEST_F(RunwayLights, TaxiwaysAndShortRunways) {
  struct Case {
    const char*        note;
    Row                row;
    std::map<int, int> want;
  } cases[] = {
      // 90 m: L = 3; 20 m: W = 1, held at 3: 2 x 4 along, 2 x 4 across.
      {"taxiway, level 5 both ends", {.num = "xxx", .len = 90, .width = 20, .i_code = 161161}, {{65, 16}}},
      {"taxiway, level 5 far end only", {.num = "xxx", .len = 90, .width = 20, .i_code = 358161}, {{65, 16}}},
      {"taxiway, anything else", {.num = "xxx", .len = 90, .width = 20, .i_code = 458458}, {}},
      // A runway of 90 m: spacing 3, L 30, edge lights from each end, the
      // far half of each (i = 16..30 from end 0, 0..14 from end 1) amber.
      {"runway of 90 m", {.num = "09x", .len = 90, .width = 20, .i_code = 121121},
       {{1086, 32}, {1058, 30}, {2086, 32}, {2058, 30}}},
      {"runway of 90 m at level 5", {.num = "09x", .len = 90, .width = 9, .i_code = 161111},
       {{65, 2 * 31 + 2 * 4}, {1086, 32}, {1058, 30}}},
  };
  for (const Case& c : cases) {
    vec_apt.clear();
    vec_rwy_geo.clear();
    EXPECT_EQ(count_codes(build_one(add_airport({c.row}))), c.want) << c.note;
  }
}

// 2000 m by 45 m: spacing 30, L 67, W 3. Edge lights turn amber over the
// last 600 m of each landing direction; the centre line alternates red
// over the last 1000 m and is red over the last 500 m.
TEST_F(RunwayLights, EdgeAndCentreLineZonesOf2000By45) {
  const vec_rwy_geo_struct& g = build_one(add_airport({{.num = "36x", .len = 2000, .width = 45, .i_code = 141141}}));
  // Heading north from the origin: end 0 at z = +1000, the light of step i
  // at z = 1000 - 2000 i / 67.
  auto step = [](const vec_apt_lit_struct& l) { return (int)std::lround((1000.0f - l.xyz[2]) * 67.0f / 2000.0f); };
  int  edges[2][2] = {}, centre_red[2] = {}, centre[2] = {};
  for (const vec_apt_lit_struct& l : g.vec_apt_lit) {
    const int e = l.color >= 2000 ? 1 : 0, k = l.color - 1000 * (e + 1), i = step(l);
    if (k == 86 || k == 58) {
      EXPECT_NEAR(std::fabs(l.xyz[0]), 22.5f, 1e-3);
      EXPECT_NEAR(l.xyz[1], kGround + 1.0f, 1e-3);
      const bool amber = e == 0 ? i >= 47 : i <= 19;
      EXPECT_EQ(k, amber ? 58 : 86) << "end " << e << " step " << i;
      edges[e][k == 58]++;
    }
    if ((k == 84 || k == 85) && std::fabs(l.xyz[0]) < 0.01f) {
      EXPECT_NEAR(l.xyz[1], kGround + 0.5f, 1e-3);
      const bool red = e == 0 ? (i % 2 == 0 && i > 33) || i > 50 : (i % 2 == 0 && i < 33) || i < 16;
      EXPECT_EQ(k, red ? 85 : 84) << "end " << e << " step " << i;
      centre[e]++;
      centre_red[e] += k == 85;
    }
  }
  EXPECT_EQ(edges[0][1], 42);  // i = 47..67 on both sides
  EXPECT_EQ(edges[0][0], 94);
  EXPECT_EQ(edges[1][1], 40);  // i = 0..19
  EXPECT_EQ(edges[1][0], 96);
  EXPECT_EQ(centre[0], 66);  // i = 1..66
  EXPECT_EQ(centre[1], 66);
  EXPECT_EQ(centre_red[0], 9 + 16);  // even 34..50, then 51..66
  EXPECT_EQ(centre_red[1], 15 + 9);  // 1..15, then even 16..32
  // A 3000 m runway: caution over i = 81..100 from end 0 (c_switch 80).
  vec_apt.clear();
  vec_rwy_geo.clear();
  const vec_rwy_geo_struct& h = build_one(add_airport({{.num = "36x", .len = 3000, .width = 45, .i_code = 121111}}));
  for (const vec_apt_lit_struct& l : h.vec_apt_lit) {
    const int i = (int)std::lround((1500.0f - l.xyz[2]) * 100.0f / 3000.0f);
    EXPECT_EQ(l.color, i >= 81 ? 1058 : 1086) << i;
  }
  EXPECT_EQ(h.vec_apt_lit.size(), 202u);
}

// Threshold and end bars: 8 lights without the approach fill, 16 with it;
// at each threshold line a green bar 6 m outside it for that end's
// approach and a red bar 2 m outside it for the other end's; strobes on the
// green bar's outermost positions.
TEST_F(RunwayLights, BarsAtBothThresholds) {
  struct Case {
    int  i_code;
    int  per_bar;
  } cases[] = {{131131, 8}, {141111, 8}, {111112, 16}, {111115, 16}, {131136, 8}};
  for (const Case& c : cases) {
    vec_apt.clear();
    vec_rwy_geo.clear();
    const vec_rwy_geo_struct& g = build_one(add_airport({{.num = "36x", .len = 2000, .width = 45, .i_code = c.i_code}}));
    for (int e = 0; e < 2; ++e) {
      if (((e == 0 ? c.i_code / 1000 : c.i_code % 1000) / 10) % 10 < 3 && ((e == 0 ? c.i_code / 1000 : c.i_code % 1000) % 10) < 2)
        continue;  // this end has no bars
      const int dir = 1000 * (e + 1);
      // The landing end's threshold: z = +1000 for end 0, -1000 for end 1.
      const float sgn = e == 0 ? 1.0f : -1.0f;
      const auto  n   = count_codes(g);
      EXPECT_EQ(n.at(dir + 88), c.per_bar) << c.i_code;
      EXPECT_GE(n.at(dir + 52), c.per_bar) << c.i_code;
      for (int i : {-2, -1, 0, 1, 10, 11, 12, 13}) {
        const float x = -22.5f * sgn + sgn * 45.0f * (float)i / 11.0f;
        EXPECT_TRUE(has_light(g, dir + 88, x, sgn * 1006.0f)) << c.i_code << " green " << i;
        EXPECT_TRUE(has_light(g, dir + 52, -x, -sgn * 1002.0f)) << c.i_code << " red " << i;
      }
      EXPECT_TRUE(has_light(g, dir + 83, -sgn * (22.5f + 90.0f / 11.0f), sgn * 1006.0f)) << c.i_code;
      EXPECT_TRUE(has_light(g, dir + 83, sgn * (22.5f + 90.0f / 11.0f), sgn * 1006.0f)) << c.i_code;
      EXPECT_EQ(n.at(dir + 83), 2) << c.i_code;
    }
  }
}

// Per-kind counts at L = 100 (3000 m) against the most one runway end can
// have, each kind from a light code of its own at end 0 (the far end dark).
TEST_F(RunwayLights, CountsPerKindAtTheLongestSpacing) {
  struct Case {
    const char*        note;
    int                own;
    std::map<int, int> want;  // end 0's codes, 1000 + index
  } cases[] = {
      {"level 4: edge, centre, touchdown, bars, strobes", 151,
       {{1086, 2 * 81}, {1058, 2 * 20}, {1084, 99 - 24 + 156}, {1085, 24}, {1088, 8}, {1052, 8}, {1083, 2}}},
      {"approach 1: rows to 525 m", 112,
       {{1087, 2 * 21 + 8}, {1082, 1}, {1088, 16}, {1052, 16}, {1083, 2}}},
      {"approach 2", 113, {{1087, 2 * 21 + 8}, {1082, 1}, {1088, 16}, {1052, 16}, {1083, 2}}},
      {"approach 3: rows to 1025 m", 114, {{1087, 2 * 41 + 8}, {1082, 1}, {1088, 16}, {1052, 16}, {1083, 2}}},
      {"approach 4: red side rows", 115, {{1087, 2 * 41 + 8}, {1082, 1}, {1088, 16}, {1052, 16 + 44}, {1083, 2}}},
      {"approach 5: the flasher alone", 116, {{1082, 1}}},
      {"approach 6: outer rows and crossbars", 117, {{1087, 82 + 34 + 40}, {1082, 1}}},
      {"approach 7", 118, {{1087, 82 + 34 + 40}, {1052, 44}, {1082, 1}}},
      {"two-bar indicator", 211, {{1076, 2}, {1077, 2}}},
      {"four-unit indicator", 311, {{1078, 1}, {1079, 1}, {1080, 1}, {1081, 1}}},
      {"six-light row", 411, {{1083, 2}, {1078, 1}, {1079, 1}, {1080, 1}, {1081, 1}}},
      // 60 m wide: W = 2, held at 3.
      {"level 5: blue perimeter too", 161, {{65, 2 * 101 + 2 * 4}, {1086, 2 * 81}, {1058, 2 * 20}}},
  };
  for (const Case& c : cases) {
    vec_apt.clear();
    vec_rwy_geo.clear();
    const vec_rwy_geo_struct& g =
        build_one(add_airport({{.num = "36x", .len = 3000, .width = 60, .i_code = c.own * 1000 + 111}}));
    EXPECT_EQ(count_codes(g), c.want) << c.note;
  }
}

// Where the approach lights, flasher and indicators stand: in each end's
// own frame, the indicator on the left of its landing direction.
TEST_F(RunwayLights, ApproachAndIndicatorPositions) {
  const vec_rwy_geo_struct& g = build_one(add_airport({{.num = "36x", .len = 2000, .width = 45, .i_code = 318318}}));
  for (int e = 0; e < 2; ++e) {
    const int   dir = 1000 * (e + 1);
    const float sgn = e == 0 ? 1.0f : -1.0f;  // end 0 lies south (+z) of the centre
    // Centre rows every 25 m from 25 m out, 2.5 m either side of the line.
    for (int i : {0, 11, 40}) {
      EXPECT_TRUE(has_light(g, dir + 87, -2.5f * sgn, sgn * (1000.0f + 25.0f + 25.0f * (float)i), 0.02f)) << i;
      EXPECT_TRUE(has_light(g, dir + 87, 2.5f * sgn, sgn * (1000.0f + 25.0f + 25.0f * (float)i), 0.02f)) << i;
    }
    // Outer rows from 625 m, the wide crossbars, the red side rows.
    EXPECT_TRUE(has_light(g, dir + 87, -7.5f * sgn, sgn * 1625.0f, 0.02f));
    EXPECT_TRUE(has_light(g, dir + 87, -42.5f * sgn, sgn * 1750.0f, 0.02f));
    EXPECT_TRUE(has_light(g, dir + 87, 12.5f * sgn, sgn * 1150.0f, 0.02f));
    EXPECT_TRUE(has_light(g, dir + 52, 17.5f * sgn, sgn * 1275.0f, 0.02f));
    EXPECT_TRUE(has_light(g, dir + 82, 0.0f, sgn * 2000.0f, 0.02f)) << "flasher 1000 m out";
    // Four units 200 m past the threshold, 34 m to 10 m left of the left
    // edge: for end 0 (landing north) to the west, for end 1 to the east.
    for (int u = 0; u < 4; ++u)
      EXPECT_TRUE(has_light(g, dir + 78 + u, -sgn * (22.5f + 34.0f - 8.0f * (float)u), sgn * 800.0f, 0.02f)) << u;
  }
  for (const vec_apt_lit_struct& l : g.vec_apt_lit)
    if (l.color % 1000 == 87 || l.color % 1000 == 82 || (l.color % 1000 >= 78 && l.color % 1000 <= 81))
      EXPECT_NEAR(l.xyz[1], kGround + 2.0f, 1e-3);
  // Approach kind 5: the flasher 500 m out and nothing else of approach.
  vec_apt.clear();
  vec_rwy_geo.clear();
  const vec_rwy_geo_struct& h = build_one(add_airport({{.num = "36x", .len = 2000, .width = 45, .i_code = 116111}}));
  ASSERT_EQ(h.vec_apt_lit.size(), 1u);
  EXPECT_TRUE(has_light(h, 1082, 0.0f, 1500.0f));
}

// Touchdown rows: six rows of 26 from 10 m to 510 m past each landing
// threshold, at 0.24, 0.20 and 0.16 of the width either side.
TEST_F(RunwayLights, TouchdownZoneRows) {
  const vec_rwy_geo_struct& g = build_one(add_airport({{.num = "36x", .len = 2000, .width = 45, .i_code = 151151}}));
  for (int e = 0; e < 2; ++e) {
    const float sgn = e == 0 ? 1.0f : -1.0f;
    for (float lat : {-10.8f, -9.0f, -7.2f, 7.2f, 9.0f, 10.8f})
      for (int k = 0; k < 26; ++k)
        EXPECT_TRUE(has_light(g, 1000 * (e + 1) + 84, lat, sgn * (1000.0f - 10.0f - 20.0f * (float)k), 0.02f))
            << e << " " << lat << " " << k;
    EXPECT_EQ(count_where(g, [&](const vec_apt_lit_struct& l) {
                return l.color == 1000 * (e + 1) + 84 && std::fabs(l.xyz[0]) > 1.0f;
              }),
              156);
  }
}

// Two runways crossing at their centres: edge, perimeter and other
// suppressible lights falling on the other's pavement go; centre-line
// lights stay.
TEST_F(RunwayLights, CrossingRunwaysDropOnlySuppressibleLights) {
  const Row a{.num = "36x", .len = 3000, .width = 50, .i_code = 151151};
  const Row b{.num = "09x", .len = 3000, .width = 50, .psi = 90, .i_code = 161161};
  // On A (|x| <= 25) or on B (|z| <= 25), near the crossing.
  auto on_a = [](const vec_apt_lit_struct& l) { return std::fabs(l.xyz[0]) <= 25.5f && std::fabs(l.xyz[2]) <= 100; };
  auto on_b = [](const vec_apt_lit_struct& l) { return std::fabs(l.xyz[2]) <= 25.5f && std::fabs(l.xyz[0]) <= 100; };
  auto kind = [](const vec_apt_lit_struct& l) { return l.color % 1000; };

  const vec_rwy_geo_struct& a_alone = build_one(add_airport({a}));
  const vec_rwy_geo_struct  A1      = a_alone;
  vec_rwy_geo.clear();
  const vec_rwy_geo_struct  B1      = build_one(add_airport({b}));
  vec_rwy_geo.clear();
  const int apt = add_airport({a, b});
  UTIL_build_runways(apt);
  const vec_rwy_geo_struct& A2 = vec_rwy_geo[(size_t)vec_apt[(size_t)apt].rwy[0].geo_ind];
  const vec_rwy_geo_struct& B2 = vec_rwy_geo[(size_t)vec_apt[(size_t)apt].rwy[1].geo_ind];

  // A's edge lights at step 50 stand on B: 2 per end.
  EXPECT_EQ(count_where(A1, [&](auto& l) { return kind(l) == 86 && on_b(l); }), 4);
  EXPECT_EQ(count_where(A2, [&](auto& l) { return kind(l) == 86 && on_b(l); }), 0);
  EXPECT_EQ(count_where(A2, [&](auto& l) { return (kind(l) == 84 || kind(l) == 85) && on_b(l); }), 2);
  EXPECT_EQ(A2.vec_apt_lit.size(), A1.vec_apt_lit.size() - 4);
  // B's blue perimeter and edge lights at step 50 stand on A.
  EXPECT_EQ(count_where(B1, [&](auto& l) { return kind(l) == 65 && on_a(l); }), 2);
  EXPECT_EQ(count_where(B1, [&](auto& l) { return kind(l) == 86 && on_a(l); }), 4);
  EXPECT_EQ(count_where(B2, [&](auto& l) { return on_a(l); }), 0);
  EXPECT_EQ(B2.vec_apt_lit.size(), B1.vec_apt_lit.size() - 6);
}

// Rows whose lengths break the formulas: nothing undefined, a bounded
// strip, no lights without a finite positive length, and touchdown rows of
// at most 26 where p + 20 == p.
TEST_F(RunwayLights, RowsWithBrokenLengthsFinish) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* note;
    Row         row;
    size_t      max_sections;
    int         lights;  // -1: not checked
  } cases[] = {
      {"zero length", {.len = 0, .width = 30, .i_code = 151151}, 4, 0},
      {"negative length", {.len = -500, .width = 30, .i_code = 151151}, 4, 0},
      {"infinite length", {.len = inf, .width = 30, .i_code = 358358}, 4, 0},
      {"NaN length", {.len = nan, .width = 30, .i_code = 358358}, 4, 0},
      {"zero width", {.len = 1000, .width = 0, .markings = 3, .i_code = 358358}, 8, -1},
      {"NaN width", {.len = 1000, .width = nan, .markings = 3, .i_code = 358358}, 8, -1},
      {"negative width", {.len = 1000, .width = -30, .i_code = 151151}, 4, -1},
      {"huge length", {.len = 1e30f, .width = 30, .markings = 3, .i_code = 151151}, 10005, -1},
      // L x len overflows the float range in the zone formulas.
      {"length near the float range", {.len = 3e38f, .width = 30, .i_code = 151151}, 10005, -1},
      {"huge displacement", {.len = 1000, .width = 30, .markings = 3, .disp = 3e38f, .i_code = 151151}, 10005, -1},
      {"infinite pads", {.len = 1000, .width = 30, .markings = 3, .blast = inf, .i_code = 151151}, 40, -1},
      {"NaN pads", {.len = 1000, .width = 30, .markings = 3, .disp = nan, .blast = nan, .i_code = 151151}, 40, -1},
      {"negative pads", {.len = 1000, .width = 30, .markings = 3, .disp = -1e9f, .blast = -300.03f,
                         .i_code = 151151}, 10005, -1},
  };
  for (const Case& c : cases) {
    vec_apt.clear();
    vec_rwy_geo.clear();
    const vec_rwy_geo_struct& g = build_one(add_airport({c.row}));
    EXPECT_GE(g.vec_rwy_pol.size(), 2u) << c.note;
    EXPECT_LE(g.vec_rwy_pol.size(), c.max_sections) << c.note;
    if (c.lights >= 0) EXPECT_EQ((int)g.vec_apt_lit.size(), c.lights) << c.note;
  }
  // The huge runway's touchdown rows hold 26 lights each.
  vec_apt.clear();
  vec_rwy_geo.clear();
  const vec_rwy_geo_struct& g = build_one(add_airport({{.len = 1e30f, .width = 30, .i_code = 151151}}));
  EXPECT_LE(count_codes(g)[1084] + count_codes(g)[1085], 99 + 156);
}
