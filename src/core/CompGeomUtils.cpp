// CompGeomUtils.cpp -- segment offset, polygon inset and bounding-sphere
// growth over the double-precision geometry records.
// Runs: at scenery load (facades, bucketing); touches no global record.

#include "core/CompGeomUtils.h"

void MoveSegLeft(const Segment3& seg, double dist, Segment3& out, const Vector3& up) {
  const Vector3 d = seg.p2 - seg.p1;
  const Vector3 n = normalized(cross(up, d));
  out.p1          = seg.p1 + n * dist;
  out.p2          = seg.p2 + n * dist;
}

void InsetPolygon(const Polygon3& in, const double* ratios, double inset, bool is_ring, const Vector3& up,
                  Polygon3& out) {
  out.clear();
  const size_t n = in.size();
  if (n == 0) return;

  // Each corner needs only its two sides, moved: they are made as the walk
  // reaches them (the last side first, for corner 0), with no lists.
  struct side_t {
    Segment3 side, moved;
    double   dist;
  };
  auto make_side = [&](size_t i) {
    side_t s;
    s.side = {in[i], in[i + 1 < n ? i + 1 : 0]};
    s.dist = ratios ? inset * ratios[i] : inset;
    MoveSegLeft(s.side, s.dist, s.moved, up);
    return s;
  };
  side_t prev = make_side(n - 1);
  for (size_t k = 0; k < n; ++k) {
    const side_t cur = make_side(k);
    if (k == 0 && !is_ring) {
      out.push_back(cur.moved.p1);
    } else if (k == n - 1 && !is_ring) {
      // The closing side of an open chain does not count.
      out.push_back(prev.moved.p2);
    } else if (prev.side.p1 == cur.side.p2) {
      // The outline turns straight back at corner k: cap the turn with the
      // gap between the two moved sides, moved out by side k's distance.
      Segment3 cap;
      MoveSegLeft({prev.moved.p2, cur.moved.p1}, cur.dist, cap, up);
      out.push_back(cap.p1);
      out.push_back(cap.p2);
    } else {
      // Meet the line of moved side k with the plane that stands on the end
      // of moved side p, square to it.
      const Vector3 np    = normalized(cross(prev.moved.p2 - prev.moved.p1, up));
      const Plane3  plane = {np, dot(np, as_vector(prev.moved.p2))};
      const Line3   line  = {cur.moved.p1, cur.moved.p2 - cur.moved.p1};
      const double  den   = dot(plane.n, line.v);
      if (den != 0.0) {  // parallel sides: the corner adds nothing
        const double t = (plane.ndotp - dot(plane.n, as_vector(line.p))) / den;
        out.push_back(line.p + line.v * t);
      }
    }
    prev = cur;
  }
}

void ExtendBoundingSphereToSphere(const Sphere3& s, Sphere3& bounds) {
  if (s.radius_squared == 0.0) return;
  if (bounds.radius_squared == 0.0) {
    bounds = s;
    return;
  }
  const double  rb   = std::sqrt(bounds.radius_squared);
  const double  rs   = std::sqrt(s.radius_squared);
  const Vector3 span = s.c - bounds.c;
  const double  d2   = squared_length(span);
  if (d2 <= (rb - rs) * (rb - rs)) {
    // One lies inside the other: keep the larger.
    if (rb < rs) bounds = s;
    return;
  }
  const Vector3 u         = span * (1.0 / std::sqrt(d2));
  const Point3  far_bound = bounds.c + u * -rb;
  const Point3  far_s     = s.c + u * rs;
  const Point3  c         = {0.5 * far_bound.x + 0.5 * far_s.x, 0.5 * far_bound.y + 0.5 * far_s.y,
                             0.5 * far_bound.z + 0.5 * far_s.z};
  bounds.c                = c;
  bounds.radius_squared   = squared_length(far_bound - c);
}
