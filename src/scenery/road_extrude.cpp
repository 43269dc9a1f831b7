// road_extrude.cpp -- road extrusion: the chains of one cell of a tile's
// road graph turned into surface quad strips, power-line wires and
// road-side objects for one drawing layer of the tile's road definition.
// Runs: main thread, while a tile is finished (bucket_roads_and_objects,
// once per drawing layer). Reads: the graph and the definition. Writes:
// nothing but its own working arrays; results go to the two receivers.

#include <algorithm>
#include <cmath>
#include <limits>

#include "scenery/road_extrude.h"

namespace {

// Every wire span is cut into this many pieces, whatever its length.
constexpr int WIRE_PIECES = 50;
// The fraction f = k / WIRE_PIECES along a span and m = 2f - 1, per piece.
struct WireFractions {
  float f[WIRE_PIECES + 1], m[WIRE_PIECES + 1];
  WireFractions() {
    for (int k = 0; k <= WIRE_PIECES; ++k) {
      f[k] = (float)k / (float)WIRE_PIECES;
      m[k] = 2.0f * f[k] - 1.0f;
    }
  }
};
const WireFractions kWire;
// The most objects one object specification places along one chain: a
// spacing too small to move the running distance would never end.
constexpr int ROAD_OBJS_PER_CHAIN_MAX = 65536;

// The chain points, directions and edge points of one chain, reused from
// chain to chain within one call.
struct ChainWork {
  std::vector<Point3>  pts;    // n points
  std::vector<Vector2> dirs;   // n + 1 unit horizontal directions, (0, 0) none
  std::vector<float>   edges;  // 6 per point: edge 0 (right of travel) x y z, edge 1 (left) x y z
  std::vector<float>   xyz;    // strip or wire positions
  std::vector<float>   st;     // strip texture coordinates
  // Object headings, each worked out when an object first needs it (NaN
  // until then): along leg j (dirs[j + 1]), and at point i between
  // dirs[i] and dirs[i + 1]. Spaced objects often stand several to a leg,
  // and every object specification of the chain reads the same ones.
  std::vector<float> leg_heading;    // n + 1
  std::vector<float> point_heading;  // n + 1
};

// The heading along leg j, once per chain.
float leg_heading(ChainWork& w, size_t j) {
  float& h = w.leg_heading[j];
  if (std::isnan(h)) h = heading_from_one_dir(w.dirs[j + 1]);
  return h;
}

// The heading at point i between its two legs, for the object walk on leg
// 'own': along that leg when the other leg at i ('other', i or i + 1) is
// none.
float point_heading(ChainWork& w, size_t i, size_t own, size_t other) {
  if (w.dirs[other].dx == 0.0 && w.dirs[other].dy == 0.0) return leg_heading(w, own);
  float& h = w.point_heading[i];
  if (std::isnan(h)) h = heading_from_two_dirs(w.dirs[i], w.dirs[i + 1]);
  return h;
}

bool is_zero(const Vector2& v) { return v.dx == 0.0 && v.dy == 0.0; }

// The x and z of a 3-D direction, normalised; (0, 0) when it has no length.
Vector2 unit_xz(const float d[3]) {
  const double x = d[0], z = d[2];
  const double len = std::sqrt(x * x + z * z);
  return len > 0.0 ? Vector2{x / len, z / len} : Vector2{0.0, 0.0};
}

// The left of travel for a direction (p, q): (q, -p).
Vector2 lat(const Vector2& d) { return {d.dy, -d.dx}; }

// Where the line through p1 along d1 meets the line through p2 along d2;
// false when they are parallel.
bool meet(const Point2& p1, const Vector2& d1, const Point2& p2, const Vector2& d2, Point2& out) {
  const double den = d1.dx * d2.dy - d1.dy * d2.dx;
  if (den == 0.0) return false;
  const double t = ((p2.x - p1.x) * d2.dy - (p2.y - p1.y) * d2.dx) / den;
  out            = {p1.x + t * d1.dx, p1.y + t * d1.dy};
  return true;
}

void set_edge(float* e, double x, double y, double z) {
  e[0] = (float)x;
  e[1] = (float)y;
  e[2] = (float)z;
}

// The two edge points of point i, from its incoming direction a and
// outgoing direction b.
void edge_points(const Point3& p, const Vector2& a, const Vector2& b, double h, float* e) {
  Vector2 u;
  if (is_zero(a))
    u = lat(b);
  else if (is_zero(b))
    u = lat(a);
  else {
    const double ab = a.dx * b.dx + a.dy * b.dy;
    if (ab > 0.9) {
      // A gentle bend keeps the width: the edges stand h off the bisector.
      const Vector2 s{lat(a).dx + lat(b).dx, lat(a).dy + lat(b).dy};
      const double  len = std::sqrt(s.dx * s.dx + s.dy * s.dy);
      u                 = len > 0.0 ? Vector2{s.dx / len, s.dy / len} : lat(a);
    } else if (ab > -1.0) {
      // Mitred exactly: each edge where the offset lines of the two legs meet.
      const Vector2 la = lat(a), lb = lat(b);
      Point2        m0, m1;
      const bool    ok0 = meet({p.x - h * la.dx, p.z - h * la.dy}, a, {p.x - h * lb.dx, p.z - h * lb.dy}, b, m0);
      const bool    ok1 = meet({p.x + h * la.dx, p.z + h * la.dy}, a, {p.x + h * lb.dx, p.z + h * lb.dy}, b, m1);
      if (ok0 && ok1) {
        set_edge(e, m0.x, p.y, m0.y);
        set_edge(e + 3, m1.x, p.y, m1.y);
        return;
      }
      u = la;
    } else {
      // The road turns back on itself: end square across the incoming leg.
      u = lat(a);
    }
  }
  set_edge(e, p.x - h * u.dx, p.y, p.z - h * u.dy);
  set_edge(e + 3, p.x + h * u.dx, p.y, p.z + h * u.dy);
}

// The point at fraction f from edge 0 to edge 1 of point i, unclamped.
void offset_point(const float* e, float f, float out[3]) {
  for (int c = 0; c < 3; ++c) out[c] = e[c] + f * (e[3 + c] - e[c]);
}

// interp: a at f = 0, b at f = 1.
float lerp(float a, float b, float f) { return a * (1.0f - f) + b * f; }

// The direction the other chain of a two-chain junction gives this chain's
// end there (arriving along it), or this chain's own far leg for a loop
// closing on itself; (0, 0) elsewhere.
Vector2 neighbour_dir(const RoadChain_t* self, const RoadJunction_t* j, int own_seg) {
  if (!j || j->chains.size() != 2) return {0.0, 0.0};
  const RoadChain_t* other = j->chains[0] != self ? j->chains[0] : j->chains[1];
  float              d[3];
  if (other == self)
    self->get_nth_dir(own_seg, d);
  else
    other->get_dir_for_vert(j, d);
  return unit_xz(d);
}

}  // namespace

void RoadData::ExtrudeArea(int tex_index, const RoadDef_t& defs, int x_bucket, int y_bucket, RoadGeoFunc_f func,
                           ObjFunc_f objFunc, void* ref, void* objRef, void* objRef2) {
  if (x_bucket != 0 || y_bucket != 0 || final_chains.empty()) return;
  const bool wire_layer =
      tex_index >= 0 && (size_t)tex_index < defs.texes.size() && defs.texes[(size_t)tex_index] == ROAD_WIRE_SLOT;
  // The working arrays keep their storage from call to call (main thread
  // only; a tile's layers are extruded one after another).
  static ChainWork           w;
  const RoadDef_t::RoadType* last_type    = nullptr;
  int32_t                    last_type_id = 0;

  for (RoadChain_t& chain : final_chains[0]) {
    // 1. Choosing: a known type on this layer, or with wires on the wire layer.
    if (!chain.start_node || !chain.end_node) continue;
    // Chains of one type come in runs: the last type found is asked first.
    if (!last_type || last_type_id != chain.type) {
      const auto type = defs.road_types.find(chain.type);
      last_type       = type == defs.road_types.end() ? nullptr : &type->second;
      last_type_id    = chain.type;
      if (!last_type) continue;
    }
    const RoadDef_t::RoadType& rt       = *last_type;
    const bool                 own      = rt.tex_index == tex_index;
    const bool                 do_wires = wire_layer && rt.has_wires;
    if (!own && !do_wires) continue;

    // 2. Points and directions.
    const int n = (int)(chain.shape_points.size() / 3) + 2;
    w.pts.resize((size_t)n);
    w.dirs.resize((size_t)n + 1);
    for (int i = 0; i < n; ++i) {
      const float* p = chain.get_nth_pt(i);
      w.pts[(size_t)i] = {p[0], p[1], p[2]};
    }
    for (int j = 0; j + 1 < n; ++j) {
      float d[3];
      chain.get_nth_dir(j, d);
      w.dirs[(size_t)j + 1] = unit_xz(d);
    }
    w.dirs[0]               = neighbour_dir(&chain, chain.start_node, n - 2);
    const Vector2 leave     = neighbour_dir(&chain, chain.end_node, 0);
    // Arriving along the other chain at the end: leaving is its opposite,
    // except for this chain's own first leg.
    const bool    own_loop  = chain.end_node->chains.size() == 2 && chain.end_node->chains[0] == &chain &&
                          chain.end_node->chains[1] == &chain;
    w.dirs[(size_t)n]       = own_loop ? leave : Vector2{-leave.dx, -leave.dy};

    // 3. Edge points.
    const double h = (double)rt.width * 0.5;
    w.edges.resize(6 * (size_t)n);
    for (int i = 0; i < n; ++i)
      edge_points(w.pts[(size_t)i], w.dirs[(size_t)i], w.dirs[(size_t)i + 1], h, &w.edges[6 * (size_t)i]);

    // 4. Surface strips, one group per chain.
    if (own && !rt.segments.empty()) {
      func(ROAD_GEO_BEGIN_GROUP, 0, nullptr, nullptr, 0, 0, ref);
      w.xyz.resize(6 * (size_t)n);
      w.st.resize(4 * (size_t)n);
      // A length of 0 or one not finite would make t infinite or NaN: t stays 0.
      const bool repeats = rt.length > 0.0f && std::isfinite(rt.length);
      for (const RoadDef_t::SegPart& part : rt.segments) {
        // t runs on unwrapped in double: cutting its whole part at a point
        // two quads share would run the next quad backwards.
        double t = 0.0;
        for (int i = 0; i < n; ++i) {
          if (i > 0 && repeats) {
            const Point3& a = w.pts[(size_t)i - 1];
            const Point3& b = w.pts[(size_t)i];
            t += std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z)) /
                 (double)rt.length;
          }
          const float* e = &w.edges[6 * (size_t)i];
          for (int side = 0; side < 2; ++side) {
            float* v = &w.xyz[6 * (size_t)i + 3 * (size_t)side];
            v[0]     = e[0] + part.dx[side] * (e[3] - e[0]);
            v[1]     = e[1 + 3 * side] + part.dy[side];
            v[2]     = e[2] + part.dx[side] * (e[5] - e[2]);
            w.st[4 * (size_t)i + 2 * (size_t)side]     = part.s[side];
            w.st[4 * (size_t)i + 2 * (size_t)side + 1] = (float)t;
          }
        }
        func(ROAD_GEO_QUAD_STRIP, 2 * n, w.xyz.data(), w.st.data(), part.lod_near, part.lod_far, ref);
      }
      func(ROAD_GEO_END_GROUP, 0, nullptr, nullptr, 0, 0, ref);
    }

    // 5. Wires: a parabola per span, dy above the poles and sagging
    // dy x droop_rat at mid-span.
    if (do_wires) {
      const int count = WIRE_PIECES * (n - 1) + 1;
      for (const RoadDef_t::WireSpec& wire : rt.wires) {
        func(ROAD_GEO_BEGIN_GROUP, 0, nullptr, nullptr, 0, 0, ref);
        w.xyz.resize(3 * (size_t)count);
        const float sag_top = wire.dy * (1.0f - wire.droop_rat), sag = wire.dy * wire.droop_rat;
        for (int j = 0; j + 1 < n; ++j) {
          float a[3], b[3];
          offset_point(&w.edges[6 * (size_t)j], wire.dx, a);
          offset_point(&w.edges[6 * (size_t)j + 6], wire.dx, b);
          float* v = &w.xyz[3 * (size_t)(WIRE_PIECES * j)];
          for (int k = 0; k <= WIRE_PIECES; ++k, v += 3) {
            const float f = kWire.f[k], m = kWire.m[k];
            v[0]          = lerp(a[0], b[0], f);
            v[1]          = lerp(a[1], b[1], f) + sag_top + sag * m * m;
            v[2]          = lerp(a[2], b[2], f);
          }
        }
        func(ROAD_GEO_LINE_STRIP, count, w.xyz.data(), nullptr, wire.lod_near, wire.lod_far, ref);
        func(ROAD_GEO_END_GROUP, 0, nullptr, nullptr, 0, 0, ref);
      }
    }

    // 6. Objects along the offset line.
    if (!own) continue;
    if (!rt.objects.empty()) {
      w.leg_heading.assign((size_t)n + 1, std::numeric_limits<float>::quiet_NaN());
      w.point_heading.assign((size_t)n + 1, std::numeric_limits<float>::quiet_NaN());
    }
    for (const RoadDef_t::ObjSpec& obj : rt.objects) {
      if (obj.model_index < 0) continue;  // a file that is no object: nothing to place
      float D = 0.0f, N = obj.offset;
      int   placed = 0;
      bool  walking = true;
      auto  place   = [&](const float p[3], float heading) {
        objFunc(p[0], p[1], p[2], (double)heading + (double)obj.rotation, obj.on_ground, obj.model_index, objRef,
                objRef2);
      };
      for (int j = 0; j + 1 < n && walking; ++j) {
        float a[3], b[3];
        offset_point(&w.edges[6 * (size_t)j], obj.dx, a);
        offset_point(&w.edges[6 * (size_t)j + 6], obj.dx, b);
        const float L = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                  (b[2] - a[2]) * (b[2] - a[2]));
        const float S = D;
        D += L;
        // The three headings (each an atan2), worked only where an object
        // stands (most segments of a spaced kind hold none) and kept for
        // the chain.
        auto Hm = [&] { return leg_heading(w, (size_t)j); };
        auto Hs = [&] { return point_heading(w, (size_t)j, (size_t)j, (size_t)j); };
        auto He = [&] { return point_heading(w, (size_t)j + 1, (size_t)j, (size_t)j + 2); };
        if (obj.dist > 0.0f) {
          while (N < S + L) {
            // Positions before the start are held at it.
            const float f = std::clamp((N - S) / L, 0.0f, 1.0f);
            float       p[3];
            for (int c = 0; c < 3; ++c) p[c] = lerp(a[c], b[c], f);
            place(p, f == 0.0f ? Hs() : f == 1.0f ? He() : Hm());
            const float next = N + obj.dist;
            if (!(next > N) || ++placed >= ROAD_OBJS_PER_CHAIN_MAX) {
              walking = false;
              break;
            }
            N = next;
          }
        } else {
          if (j == 0 && obj.offset <= 0.0f) place(a, Hs());
          const float f = std::clamp(obj.offset, 0.0f, 1.0f);
          float       p[3];
          for (int c = 0; c < 3; ++c) p[c] = lerp(a[c], b[c], f);
          place(p, He());
        }
      }
    }
  }
}
