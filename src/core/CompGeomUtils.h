// CompGeomUtils.h -- the double-precision geometry records that the scenery
// code shares, and three operations on them: moving a segment sideways,
// insetting a polygon or chain (facade roofs), and growing a bounding sphere
// (the spheres of the spatial buckets that culling tests).
// Runs: anywhere; safe on a worker: touches no global record.
#pragma once

#include <cmath>
#include <vector>

struct Vector2 {
  double dx, dy;
};

struct Point2 {
  double x, y;
};

struct Vector3 {
  double dx, dy, dz;
};

struct Point3 {
  double x, y, z;
};

// A directed segment from p1 to p2.
struct Segment3 {
  Point3 p1, p2;
};

// The corners of a closed polygon (the last corner joins the first) or of an
// open chain of points.
using Polygon3 = std::vector<Point3>;

// A sphere by its centre and squared radius; radius_squared 0 is the empty
// sphere.
struct Sphere3 {
  Point3 c;
  double radius_squared;
};

// The points p with n . p = ndotp.
struct Plane3 {
  Vector3 n;
  double  ndotp;
};

// The points p + t v.
struct Line3 {
  Point3  p;
  Vector3 v;
};

// ---------------------------------------------------------------------------
// Arithmetic on the records
// ---------------------------------------------------------------------------
inline Point2  operator+(const Point2& p, const Vector2& v) { return {p.x + v.dx, p.y + v.dy}; }
inline Vector2 operator-(const Point2& a, const Point2& b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator*(const Vector2& v, double s) { return {v.dx * s, v.dy * s}; }
inline double  dot(const Vector2& a, const Vector2& b) { return a.dx * b.dx + a.dy * b.dy; }

inline Point3  operator+(const Point3& p, const Vector3& v) { return {p.x + v.dx, p.y + v.dy, p.z + v.dz}; }
inline Vector3 operator-(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator*(const Vector3& v, double s) { return {v.dx * s, v.dy * s, v.dz * s}; }
inline double  dot(const Vector3& a, const Vector3& b) { return a.dx * b.dx + a.dy * b.dy + a.dz * b.dz; }
inline Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.dy * b.dz - a.dz * b.dy, a.dz * b.dx - a.dx * b.dz, a.dx * b.dy - a.dy * b.dx};
}
// The vector from the origin to p.
inline Vector3 as_vector(const Point3& p) { return {p.x, p.y, p.z}; }
inline double  squared_length(const Vector3& v) { return dot(v, v); }
// v divided by its length; a zero vector stays as it is.
inline Vector3 normalized(const Vector3& v) {
  const double len = std::sqrt(squared_length(v));
  return len != 0.0 ? Vector3{v.dx / len, v.dy / len, v.dz / len} : v;
}
inline bool operator==(const Point3& a, const Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// out = seg moved by dist to its left, seen with 'up' pointing up: with up
// (0, 1, 0) a segment running toward +x moves toward -z. A segment of zero
// length, or one parallel to up, comes out unchanged.
void MoveSegLeft(const Segment3& seg, double dist, Segment3& out, const Vector3& up);

// out = the corners of 'in' with every side moved to its left (inward for
// corners counter-clockwise seen from up) by inset x ratios[side], or by
// inset alone when ratios is null. Side i runs from corner i to corner
// i + 1, the last back to corner 0. An open chain (is_ring false) keeps its
// moved end points and ignores the closing side.
// out usually holds one point per corner, in order; one more for every
// corner where the outline doubles back (a two-point cap) and one fewer for
// every corner between two parallel sides. Very shallow corners give far
// points; nothing limits them.
void InsetPolygon(const Polygon3& in, const double* ratios, double inset, bool is_ring, const Vector3& up,
                  Polygon3& out);

// Grows 'bounds' to the smallest sphere enclosing both it and s. An empty s
// changes nothing; empty bounds become s.
void ExtendBoundingSphereToSphere(const Sphere3& s, Sphere3& bounds);
