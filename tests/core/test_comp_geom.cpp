// Geometry records: segment offset, polygon inset, bounding spheres.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/CompGeomUtils.h"

namespace {

const Vector3 kUp = {0, 1, 0};

void expect_points(const Polygon3& got, const std::vector<Point3>& want, const char* note) {
  ASSERT_EQ(got.size(), want.size()) << note;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << note << " point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << note << " point " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-12) << note << " point " << i;
  }
}

}  // namespace

TEST(CompGeom, MoveSegLeftCases) {
  struct Case {
    const char* note;
    Segment3    seg;
    double      dist;
    Vector3     up;
    Segment3    want;
  } cases[] = {
      {"toward +x moves toward -z", {{0, 0, 0}, {10, 0, 0}}, 2, kUp, {{0, 0, -2}, {10, 0, -2}}},
      {"toward -z moves toward -x", {{5, 1, 0}, {5, 1, -4}}, 1.5, kUp, {{3.5, 1, 0}, {3.5, 1, -4}}},
      {"negative distance moves right", {{0, 0, 0}, {10, 0, 0}}, -2, kUp, {{0, 0, 2}, {10, 0, 2}}},
      {"length of the segment does not scale the move", {{0, 0, 0}, {1000, 0, 0}}, 2, kUp, {{0, 0, -2}, {1000, 0, -2}}},
      {"zero length stays", {{1, 2, 3}, {1, 2, 3}}, 5, kUp, {{1, 2, 3}, {1, 2, 3}}},
      {"parallel to up stays", {{1, 0, 1}, {1, 7, 1}}, 5, kUp, {{1, 0, 1}, {1, 7, 1}}},
      {"another up", {{0, 0, 0}, {0, 10, 0}}, 1, {0, 0, 1}, {{-1, 0, 0}, {-1, 10, 0}}},
  };
  for (const Case& c : cases) {
    Segment3 out;
    MoveSegLeft(c.seg, c.dist, out, c.up);
    expect_points({out.p1, out.p2}, {c.want.p1, c.want.p2}, c.note);
  }
}

TEST(CompGeom, InsetPolygonCases) {
  // The square is counter-clockwise seen from +y (x east, z south).
  const Polygon3 square = {{0, 0, 0}, {10, 0, 0}, {10, 0, -10}, {0, 0, -10}};
  const double   ratios[] = {1, 2, 3, 4};
  struct Case {
    const char*         note;
    Polygon3            in;
    const double*       ratios;
    double              inset;
    bool                is_ring;
    std::vector<Point3> want;
  } cases[] = {
      {"square", square, nullptr, 1, true, {{1, 0, -1}, {9, 0, -1}, {9, 0, -9}, {1, 0, -9}}},
      // Sides moved by 1, 2, 3 and 4: z = -1, x = 8, z = -7, x = 4.
      {"square, a distance per side", square, ratios, 1, true, {{4, 0, -1}, {8, 0, -1}, {8, 0, -7}, {4, 0, -7}}},
      {"square, inset scales the ratios", square, ratios, 0.5, true,
       {{2, 0, -0.5}, {9, 0, -0.5}, {9, 0, -8.5}, {2, 0, -8.5}}},
      {"open chain: moved start, inner corner, moved end", {{0, 0, 0}, {10, 0, 0}, {10, 0, -10}}, nullptr, 1, false,
       {{0, 0, -1}, {9, 0, -1}, {9, 0, -10}}},
      {"straight corner in a ring gives no point", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 0, -10}, {0, 0, -10}},
       nullptr, 1, true, {{1, 0, -1}, {9, 0, -1}, {9, 0, -9}, {1, 0, -9}}},
      // The chain runs out to (10, 0, 0) and straight back: the far corner
      // becomes a cap one unit beyond it.
      {"doubled-back corner caps with two points", {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, nullptr, 1, false,
       {{0, 0, -1}, {11, 0, -1}, {11, 0, 1}, {0, 0, 1}}},
      // Out along z = -1 (side 0 moved by 1), back along z = 2 (side 1 moved
      // by 2): the cap stands beyond the corner by the distance of the side
      // leaving it, 2.
      {"doubled-back corner, a distance per side", {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, ratios, 1, false,
       {{0, 0, -1}, {12, 0, -1}, {12, 0, 2}, {0, 0, 2}}},
      // A ring of two corners doubles back at both: a box around the segment.
      {"two-corner ring", {{0, 0, 0}, {10, 0, 0}}, nullptr, 1, true, {{-1, 0, 1}, {-1, 0, -1}, {11, 0, -1}, {11, 0, 1}}},
      {"empty", {}, nullptr, 1, true, {}},
  };
  for (const Case& c : cases) {
    Polygon3 out = {{99, 99, 99}};  // emptied first
    InsetPolygon(c.in, c.ratios, c.inset, c.is_ring, kUp, out);
    expect_points(out, c.want, c.note);
  }
}

TEST(CompGeom, InsetPolygonKeepsHeightOfSlopedOutline) {
  // A triangle lying in the plane y = 3: every point stays in it, and each
  // moved side lies one unit inside (its distance to the side's line is 1).
  const Polygon3 tri = {{0, 3, 0}, {12, 3, 0}, {0, 3, -9}};
  Polygon3       out;
  InsetPolygon(tri, nullptr, 1, true, kUp, out);
  ASSERT_EQ(out.size(), 3u);
  for (const Point3& p : out) EXPECT_NEAR(p.y, 3.0, 1e-12);
  // Side 0 is z = 0, side 2 is x = 0: the first corner is (1, 3, -1).
  EXPECT_NEAR(out[0].x, 1.0, 1e-12);
  EXPECT_NEAR(out[0].z, -1.0, 1e-12);
  // The long side runs from (12, 0) to (0, -9) in x and z, on the line
  // 9x - 12z = 108 whose normal has length 15; corners 1 and 2 lie one unit
  // inside it, on 9x - 12z = 108 - 15.
  for (int i = 1; i < 3; ++i) EXPECT_NEAR(9 * out[i].x - 12 * out[i].z, 93.0, 1e-9) << i;
}

TEST(CompGeom, ExtendBoundingSphereCases) {
  struct Case {
    const char* note;
    Sphere3     bounds, s, want;
  } cases[] = {
      {"empty sphere adds nothing", {{1, 2, 3}, 4}, {{50, 0, 0}, 0}, {{1, 2, 3}, 4}},
      {"into empty bounds it copies", {{1, 2, 3}, 0}, {{5, 6, 7}, 9}, {{5, 6, 7}, 9}},
      {"side by side", {{0, 0, 0}, 1}, {{3, 0, 0}, 1}, {{1.5, 0, 0}, 6.25}},
      {"bounds inside the sphere become it", {{0, 0, 0}, 1}, {{1, 0, 0}, 25}, {{1, 0, 0}, 25}},
      {"sphere inside the bounds changes nothing", {{0, 0, 0}, 25}, {{1, 0, 0}, 1}, {{0, 0, 0}, 25}},
      {"touching from inside changes nothing", {{0, 0, 0}, 9}, {{1, 0, 0}, 4}, {{0, 0, 0}, 9}},
      // Radii 2 and 1, centres 6 apart along y: the far points are -2 and 7.
      {"different radii", {{0, 0, 0}, 4}, {{0, 6, 0}, 1}, {{0, 2.5, 0}, 20.25}},
  };
  for (const Case& c : cases) {
    Sphere3 b = c.bounds;
    ExtendBoundingSphereToSphere(c.s, b);
    EXPECT_NEAR(b.c.x, c.want.c.x, 1e-12) << c.note;
    EXPECT_NEAR(b.c.y, c.want.c.y, 1e-12) << c.note;
    EXPECT_NEAR(b.c.z, c.want.c.z, 1e-12) << c.note;
    EXPECT_NEAR(b.radius_squared, c.want.radius_squared, 1e-12) << c.note;
  }
}

TEST(CompGeom, ExtendedSphereIsTheSmallestEnclosingBoth) {
  std::mt19937                           gen(7);
  std::uniform_real_distribution<double> pos(-100, 100), rad(0.1, 50);
  for (int i = 0; i < 1000; ++i) {
    const Sphere3 a = {{pos(gen), pos(gen), pos(gen)}, std::pow(rad(gen), 2)};
    const Sphere3 s = {{pos(gen), pos(gen), pos(gen)}, std::pow(rad(gen), 2)};
    Sphere3       b = a;
    ExtendBoundingSphereToSphere(s, b);
    const double rb = std::sqrt(b.radius_squared), ra = std::sqrt(a.radius_squared), rs = std::sqrt(s.radius_squared);
    const double da = std::sqrt(squared_length(a.c - b.c)), ds = std::sqrt(squared_length(s.c - b.c));
    EXPECT_LE(da + ra, rb + 1e-9) << i;
    EXPECT_LE(ds + rs, rb + 1e-9) << i;
    // No smaller sphere holds both: the radius is the larger of the two
    // radii or half the span from far side to far side.
    const double d    = std::sqrt(squared_length(a.c - s.c));
    const double want = std::max({ra, rs, 0.5 * (d + ra + rs)});
    EXPECT_NEAR(rb, want, 1e-9) << i;
  }
}
