// The scanline rasterizer: runs, rounding, tie order, and random polygons
// against a brute-force even-odd test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "core/PolyRasterUtils.h"
#include "support/test_support.h"

namespace {

using Span = std::pair<int, int>;

struct Pt {
  double x, y;
};

// Adds the edges of a closed ring as its callers do: lower end first,
// horizontal edges left out.
void add_ring(PolyRasterizer& r, const std::vector<Pt>& ring) {
  for (size_t i = 0; i < ring.size(); ++i) {
    Pt a = ring[i], b = ring[(i + 1) % ring.size()];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    r.masters.push_back({a.x, a.y, b.x, b.y, 0.0});
  }
}

// A vertical edge at x from y0 to y1.
PolyRasterSeg_t vertical(double x, double y0, double y1) { return {x, y0, x, y1, 0.0}; }

std::vector<Span> runs_of_scanline(PolyRasterizer& r) {
  std::vector<Span> out;
  int              a, b;
  while (r.GetRange(a, b)) out.push_back({a, b});
  return out;
}

// Sign of the turn a -> b -> c.
int orient(Pt a, Pt b, Pt c) {
  const double t = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return (t > 0) - (t < 0);
}
bool on_segment(Pt a, Pt b, Pt p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}
bool segments_meet(Pt a, Pt b, Pt c, Pt d) {
  const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  if (o1 != o2 && o3 != o4) return true;
  return (o1 == 0 && on_segment(a, b, c)) || (o2 == 0 && on_segment(a, b, d)) || (o3 == 0 && on_segment(c, d, a)) ||
         (o4 == 0 && on_segment(c, d, b));
}

// True when the rings' sides meet nowhere but at the corners they share
// with their neighbours, and no side folds back onto the one before it.
bool simple_rings(const std::vector<std::vector<Pt>>& rings) {
  struct Side {
    Pt     a, b;
    size_t ring, i, n;
  };
  std::vector<Side> sides;
  for (size_t k = 0; k < rings.size(); ++k)
    for (size_t i = 0; i < rings[k].size(); ++i) {
      const Pt a = rings[k][i], b = rings[k][(i + 1) % rings[k].size()];
      if (a.x == b.x && a.y == b.y) return false;
      sides.push_back({a, b, k, i, rings[k].size()});
    }
  for (size_t i = 0; i < sides.size(); ++i)
    for (size_t j = i + 1; j < sides.size(); ++j) {
      const Side& s = sides[i];
      const Side& t = sides[j];
      const bool  neighbours = s.ring == t.ring && ((s.i + 1) % s.n == t.i || (t.i + 1) % t.n == s.i);
      if (!neighbours) {
        if (segments_meet(s.a, s.b, t.a, t.b)) return false;
        continue;
      }
      // Neighbours share one corner; they must not run back along each other.
      const Side& first = ((s.i + 1) % s.n == t.i) ? s : t;
      const Side& next  = (&first == &s) ? t : s;
      if (orient(first.a, first.b, next.b) == 0 &&
          (first.a.x - first.b.x) * (next.b.x - first.b.x) + (first.a.y - first.b.y) * (next.b.y - first.b.y) > 0)
        return false;
    }
  return true;
}

}  // namespace

TEST(PolyRaster, SquareFromItsTwoVerticalEdges) {
  PolyRasterizer r;
  r.masters = {vertical(10, 0, 10), vertical(0, 0, 10)};
  r.SortMasters();
  r.StartScanline(0);
  for (int y = 0; y <= 10; ++y) {
    if (y > 0) r.AdvanceScanline(y);
    const std::vector<Span> want = (y < 10) ? std::vector<Span>{{0, 10}} : std::vector<Span>{};
    EXPECT_EQ(runs_of_scanline(r), want) << "scanline " << y;
  }
  // Every edge taken and finished: the caller's end test holds.
  EXPECT_EQ(r.unused_master_index, 2);
  EXPECT_TRUE(r.actives.empty());
}

TEST(PolyRaster, RunsRoundUpBothEnds) {
  struct Case {
    const char*      note;
    std::vector<double> xs;  // vertical edges over y 0..1
    std::vector<Span> want;
  } cases[] = {
      {"2.5 to 7.0", {2.5, 7.0}, {{3, 7}}},
      {"-2.5 to 1.5", {-2.5, 1.5}, {{-2, 2}}},
      {"whole ends: left in, right out", {-3, 4}, {{-3, 4}}},
      {"narrower than a unit, no whole number: passed over", {3.2, 3.8, 5, 8}, {{5, 8}}},
      {"narrow but holding a whole number", {3.8, 4.2}, {{4, 5}}},
      {"two polygons side by side, left first", {20, 0, 30, 10}, {{0, 10}, {20, 30}}},
      {"an unpaired last edge ends the runs", {0, 10, 20}, {{0, 10}}},
  };
  for (const Case& c : cases) {
    PolyRasterizer r;
    for (double x : c.xs) r.masters.push_back(vertical(x, 0, 1));
    r.SortMasters();
    r.StartScanline(0.5);
    EXPECT_EQ(runs_of_scanline(r), c.want) << c.note;
    int a = 0, b = 0;
    EXPECT_FALSE(r.GetRange(a, b)) << c.note << ": stays finished";
  }
}

TEST(PolyRaster, ScanStartedAboveEveryEdgeGivesNothing) {
  PolyRasterizer r;
  add_ring(r, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  r.SortMasters();
  r.StartScanline(11);
  EXPECT_TRUE(runs_of_scanline(r).empty());
  EXPECT_TRUE(r.actives.empty());
  EXPECT_EQ(r.unused_master_index, (int)r.masters.size());
}

TEST(PolyRaster, EdgesStartingAtOnePointOrderBySlope) {
  // A triangle pointing down: both edges start at (5, 0) with the same x.
  // Whatever order they are given in, the one leaning left must come first,
  // or every later scanline would pair right with left and give nothing.
  const PolyRasterSeg_t left = {5, 0, 0, 10, 0}, right = {5, 0, 10, 10, 0};
  for (int order = 0; order < 2; ++order) {
    PolyRasterizer r;
    r.masters = order ? std::vector<PolyRasterSeg_t>{right, left} : std::vector<PolyRasterSeg_t>{left, right};
    r.SortMasters();
    r.StartScanline(0);
    EXPECT_TRUE(runs_of_scanline(r).empty()) << order;  // 5 <= x < 5
    r.AdvanceScanline(2);
    EXPECT_EQ(runs_of_scanline(r), (std::vector<Span>{{4, 6}})) << order;
    r.AdvanceScanline(9.5);
    EXPECT_EQ(runs_of_scanline(r), (std::vector<Span>{{1, 10}})) << order;  // 0.25 .. 9.75
  }
}

TEST(PolyRaster, SelfCrossingPairGivesNoRun) {
  // Two edges that cross between the scanlines: their order is not
  // refreshed, so the pair comes out reversed and covers nothing.
  PolyRasterizer r;
  r.masters = {{0, 0, 10, 10, 0}, {10, 0, 0, 10, 0}};
  r.SortMasters();
  r.StartScanline(0);
  EXPECT_EQ(runs_of_scanline(r), (std::vector<Span>{{0, 10}}));
  r.AdvanceScanline(8);
  EXPECT_TRUE(runs_of_scanline(r).empty());
}

// Random simple polygons, some with a hole, scanned row by row: every run
// must hold exactly the whole x whose point is inside by the even-odd rule,
// with an edge counted on a scanline y when y1 <= y < y2 and a point counted
// inside from its left crossing up to, not including, its right one.
TEST(PolyRaster, MatchesBruteForceEvenOddOnRandomPolygons) {
  std::mt19937 gen(2024);
  auto         uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };

  // A star-shaped ring around (cx, cy): corners at increasing angles.
  auto star = [&](double cx, double cy, double r_lo, double r_hi, int n, bool whole) {
    std::vector<double> ang(n);
    for (double& a : ang) a = uni(0, 2 * std::numbers::pi);
    std::sort(ang.begin(), ang.end());
    std::vector<Pt> ring;
    for (double a : ang) {
      const double rr = uni(r_lo, r_hi);
      Pt           p  = {cx + rr * std::cos(a), cy + rr * std::sin(a)};
      if (whole) p = {std::round(p.x), std::round(p.y)};
      ring.push_back(p);
    }
    return ring;
  };

  int checked_rows = 0, polygons = 0;
  for (int iter = 0; polygons < 300 / TEST_SANITIZED_SHARE; ++iter) {
    ASSERT_LT(iter, 3000) << "too few simple polygons";
    // Whole-number corners put corners and crossings exactly on scanlines
    // and on whole x; real corners exercise the general case. Rounding can
    // fold a ring: such rings are drawn again.
    const bool                   whole = (iter % 2) == 0;
    const double                 cx = uni(-50, 50), cy = uni(-50, 50);
    std::vector<std::vector<Pt>> rings;
    rings.push_back(star(cx, cy, 30, 60, 3 + iter % 17, whole));
    if (iter % 3 == 0) rings.push_back(star(cx, cy, 5, 20, 3 + iter % 7, whole));  // a hole inside
    if (!simple_rings(rings)) continue;
    ++polygons;

    std::vector<PolyRasterSeg_t> edges;
    double                       y_lo = 1e300, y_hi = -1e300, x_lo = 1e300, x_hi = -1e300;
    PolyRasterizer               r;
    for (const auto& ring : rings) {
      add_ring(r, ring);
      for (const Pt& p : ring) {
        y_lo = std::min(y_lo, p.y), y_hi = std::max(y_hi, p.y);
        x_lo = std::min(x_lo, p.x), x_hi = std::max(x_hi, p.x);
      }
    }
    edges = r.masters;
    r.SortMasters();

    // Rows from the lowest corner by a step that lands on whole numbers in
    // the whole-number case.
    const double step = whole ? 1.0 : uni(0.3, 2.0);
    double       y    = y_lo;
    r.StartScanline(y);
    while (y <= y_hi) {
      std::set<int> got;
      int           a, b;
      while (r.GetRange(a, b)) {
        ASSERT_LT(a, b);
        for (int x = a; x < b; ++x) ASSERT_TRUE(got.insert(x).second) << "runs overlap at " << x;
      }
      std::set<int> want;
      for (int x = (int)std::floor(x_lo) - 1; x <= (int)std::ceil(x_hi) + 1; ++x) {
        int crossings = 0;
        for (const PolyRasterSeg_t& e : edges) {
          if (!(e.y1 <= y && y < e.y2)) continue;
          double cx_e;
          if (y == e.y1)
            cx_e = e.x1;
          else
            cx_e = e.x1 + (y - e.y1) / (e.y2 - e.y1) * (e.x2 - e.x1);
          if (cx_e <= x) ++crossings;
        }
        if (crossings % 2) want.insert(x);
      }
      ASSERT_EQ(got, want) << "polygon " << iter << " scanline " << y;
      ++checked_rows;
      y += step;
      r.AdvanceScanline(y);
    }
    EXPECT_TRUE(r.actives.empty()) << iter;
  }
  EXPECT_GT(checked_rows, 10000 / TEST_SANITIZED_SHARE);
}
