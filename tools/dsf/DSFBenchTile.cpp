// DSFBenchTile.cpp -- the benchmark tile, built with DSFW_Builder.
// Runs: benchmarks and the dsf_tool; touches no global record.

#include "DSFBenchTile.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Builds synthetic scenery tiles in memory for the square degree whose south-west corner is 100 W,
// 40 N. The large benchmark tile goes through DSFW_Builder, which receives terrain, then objects,
// roads and polygons in degrees and metres. The small sample tiles skip the builder: they fill the
// pools by hand and append raw commands that refer to points by number, so pool sizes and command
// indices must be changed together. Both draw positions from a local generator that starts at a
// fixed seed in each function.
constexpr double kWest = -100, kSouth = 40;  // degrees
constexpr int    kPatchesPerSide = 20;        // 400 patches
constexpr int    kQuads          = 35;        // per patch side: 2450 triangles a patch
constexpr int    kTerrainTypes   = 8;
constexpr int    kObjects = 20000, kObjectDefs = 50;
constexpr int    kChains = 1250, kSegmentsPerChain = 4;  // 5,000 segments
constexpr int    kPolygons = 2000, kPolygonDefs = 10;

// Metres above sea level: rolling hills over a gentle slope.
double height_m(double lon, double lat) {
  // One degree is a full turn, so the first term makes three whole waves from west to east and two
  // from south to north. Inside the tile heights stay between 190 and 690 m.
  const double x = (lon - kWest) * 6.283185307179586, y = (lat - kSouth) * 6.283185307179586;
  return 400 + 150 * std::sin(3 * x) * std::cos(2 * y) + 60 * std::sin(11 * x + 7 * y) + 80 * (lat - kSouth);
}

// A small generator of our own, so the tile never depends on the C library.
struct Lcg {
  uint32_t s = 12345;
  double   next() {
    // Unsigned overflow is the modulus here. The low 8 bits are dropped and the other 24 divided
    // by 2^24, so the result can be 0 but never reaches 1, and corner + next() stays inside the
    // tile.
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / 16777216.0;
  }
};

}  // namespace

void DSFW_MakeBenchTile(DSFW_Tile& tile) {
  tile = DSFW_Tile();
  // The bounds are literal text and do not follow kWest and kSouth; change them together.
  tile.properties = {{"sim/west", "-100"},
                     {"sim/south", "40"},
                     {"sim/east", "-99"},
                     {"sim/north", "41"},
                     {"sim/creation_agent", "Tolvik Scenery Creator 0.9"},
                     {"ondrel/internal_revision", "0"}};
  char name[64];
  // The comma keeps both calls in the loop body. A name's position in its list is the definition
  // number used further down.
  for (int i = 0; i < kTerrainTypes; ++i) std::snprintf(name, sizeof name, "terrain/bench_%d.ter", i), tile.terrain.push_back(name);
  for (int i = 0; i < kObjectDefs; ++i) std::snprintf(name, sizeof name, "objects/bench_%d.obj", i), tile.objects.push_back(name);
  for (int i = 0; i < kPolygonDefs; ++i) std::snprintf(name, sizeof name, "facades/bench_%d.fac", i), tile.polygons.push_back(name);
  tile.networks.push_back("roads/bench.net");

  DSFW_Builder b(tile);
  // Longitude and latitude planes span the tile exactly, so that patch edges
  // of neighbouring tiles decode to the same values.
  DSFW_PlaneOptions lon, lat;
  lon.force_scale = lat.force_scale = true;
  lon.scale = lat.scale = 1;
  lon.offset = (float)kWest, lat.offset = (float)kSouth;
  // One call per point layout used below: 5 planes for terrain, 3 for objects, 2 for polygons, and
  // 32-bit with 4 for roads.
  b.SetPlaneOptions(16, 5, {lon, lat});
  b.SetPlaneOptions(16, 3, {lon, lat});
  b.SetPlaneOptions(16, 2, {lon, lat});
  b.SetPlaneOptions(32, 4, {lon, lat});

  // Terrain: lon, lat, elevation, normal east and north components.
  const double step = 1.0 / (kPatchesPerSide * kQuads);
  std::vector<double>   pts;
  std::vector<uint32_t> tris;
  for (int pz = 0; pz < kPatchesPerSide; ++pz)
    for (int px = 0; px < kPatchesPerSide; ++px) {
      pts.clear();
      tris.clear();
      for (int j = 0; j <= kQuads; ++j)
        for (int i = 0; i <= kQuads; ++i) {
          // Counting steps across the whole tile gives adjoining patches bit-identical edges: px
          // 0, i 35 and px 1, i 0 both yield 35 steps.
          const double lo = kWest + (px * kQuads + i) * step, la = kSouth + (pz * kQuads + j) * step;
          const double h  = height_m(lo, la);
          // Forward differences need no special case on the east and north edges, because height_m
          // also answers beyond the tile.
          const double dx = (height_m(lo + step, la) - h) / 1000, dz = (height_m(lo, la + step) - h) / 1000;
          pts.insert(pts.end(), {lo, la, h, -dx, -dz});
        }
      for (int j = 0; j < kQuads; ++j)
        for (int i = 0; i < kQuads; ++i) {
          // Rows hold 36 vertices, so the first quad has a = 0 and c = 36 and becomes triangles 0,
          // 1, 36 and 1, 37, 36.
          const uint32_t a = (uint32_t)(j * (kQuads + 1) + i), c = a + kQuads + 1;
          tris.insert(tris.end(), {a, a + 1, c, a + 1, c + 1, c});
        }
      // Modulo 8, a step east changes the definition by 7 and a step north by 3, so patches
      // sharing an edge never share a definition.
      b.Patch((uint32_t)((px * 7 + pz * 3) % kTerrainTypes), 1, 0, 100000, 5, pts, tris);
    }

  Lcg rng;
  // Integer division gives each definition a run of 400 consecutive objects: 0 to 399 use
  // definition 0, and 19999 uses 49.
  for (int i = 0; i < kObjects; ++i)
    b.Object((uint32_t)(i * kObjectDefs / kObjects), kWest + rng.next(), kSouth + rng.next(), 360 * rng.next());

  // Roads: junction, shape point, junction, ... with unique node ids.
  uint32_t node = 1;
  for (int c = 0; c < kChains; ++c) {
    // The nine moves below shift a chain by at most 0.009 degrees per axis, so the 0.02 margin
    // keeps it inside the tile.
    double lo = kWest + 0.02 + 0.96 * rng.next(), la = kSouth + 0.02 + 0.96 * rng.next();
    pts.clear();
    for (int s = 0; s <= 2 * kSegmentsPerChain; ++s) {
      lo += 0.002 * (rng.next() - 0.5), la += 0.002 * (rng.next() - 0.5);
      // Id 0 marks a shape point, which is why node starts at 1. With s running from 0 to 8, both
      // ends are junctions.
      pts.insert(pts.end(), {lo, la, height_m(lo, la), s % 2 ? 0.0 : (double)node++});
    }
    b.Chain(0, (uint8_t)(c % 4), 4, pts);
  }

  // Polygons: an octagon with a square hole.
  for (int p = 0; p < kPolygons; ++p) {
    const double cx = kWest + 0.01 + 0.98 * rng.next(), cy = kSouth + 0.01 + 0.98 * rng.next(), r = 0.002;
    std::vector<std::vector<double>> w(2);
    for (int k = 0; k < 8; ++k)
      w[0].insert(w[0].end(), {cx + r * std::cos(k * 0.785398), cy + r * std::sin(k * 0.785398)});
    for (int k = 0; k < 4; ++k)
      w[1].insert(w[1].end(), {cx + 0.3 * r * std::cos(k * 1.570796), cy + 0.3 * r * std::sin(k * 1.570796)});
    b.Polygon((uint32_t)(p % kPolygonDefs), (uint16_t)(p % 3), 2, w);
  }
}

// Variant 1 holds terrain only, with differing plane encodings, and variant 2 roads only; any
// other value gives the mixed tile at the end.
void DSFW_MakeSampleTile(DSFW_Tile& tile, int variant) {
  tile            = DSFW_Tile();
  tile.properties = {{"sim/west", "-100"}, {"sim/south", "40"}, {"sim/east", "-99"}, {"sim/north", "41"}};
  tile.terrain    = {"terrain/grass.ter", "terrain/rock.ter"};
  tile.objects    = {"objects/tower.obj"};
  tile.polygons   = {"facades/shed.fac"};
  tile.networks   = {"roads/roads.net"};
  Lcg rng;
  // The generator is captured by reference, so successive pools continue one sequence. Span scales
  // only planes from the third on.
  auto pool = [&](int planes, int n, double span) {
    DSFW_Pool p;
    p.planes = planes;
    for (int i = 0; i < n; ++i) {
      p.values.push_back(kWest + rng.next());
      p.values.push_back(kSouth + rng.next());
      for (int k = 2; k < planes; ++k) p.values.push_back(span * rng.next());
    }
    return p;
  };
  DSFW_Commands& c = tile.cmds;
  if (variant == 1) {
    tile.pools = {pool(5, 40, 500), pool(5, 12, 500)};
    for (int k = 0; k < 5; ++k) tile.pools[0].plane(k).encoding = k % 4;
    c.PoolSelect(0);
    c.SetDefinition(1);
    c.TerrainPatchFlagsLOD(1, 0, 20000);
    // Range ends are exclusive: this takes points 0 to 29, and the next command starts at 30.
    c.PrimitiveRange(0, 0, 30);
    c.Primitive(1, {30, 31, 32, 33, 34});
    // Each pair is a pool number and a point number, so this primitive mixes vertices of both
    // pools.
    c.PrimitiveCrossPool(2, {{0, 35}, {1, 0}, {1, 1}, {0, 36}});
    c.TerrainPatch();
    c.PrimitiveRange(2, 36, 40);
    return;
  }
  if (variant == 2) {
    tile.pools32 = {pool(4, 12, 300), pool(7, 6, 300)};
    const double nodes4[12] = {1, 0, 0, 2, 3, 0, 4, 5, 6, 0, 0, 7}, nodes7[6] = {8, 0, 9, 0, 0, 10};
    for (int i = 0; i < 12; ++i) tile.pools32[0].values[(size_t)i * 4 + 3] = nodes4[i];
    for (int i = 0; i < 6; ++i) tile.pools32[1].values[(size_t)i * 7 + 3] = nodes7[i];
    for (DSFW_Pool& p : tile.pools32) p.plane(3).force_scale = true;
    // Road commands count pools within pools32, the only list this variant fills.
    c.PoolSelect(0);
    c.SetDefinition(0);
    c.RoadSubtype(1);
    c.JunctionOffset(3);
    c.NetworkChain({0, 1, 2});
    c.NetworkChainRange(3, 8);
    c.JunctionOffset(0);
    c.NetworkChain32({0, 1, 2, 3});
    c.PoolSelect(1);
    c.RoadSubtype(2);
    c.NetworkChainRange(0, 6);
    return;
  }
  tile.pools   = {pool(5, 24, 500), pool(3, 8, 360), pool(2, 12, 0)};
  tile.pools32 = {pool(4, 6, 300), pool(7, 4, 300)};
  for (DSFW_Pool& p : tile.pools32) {
    p.plane(3).force_scale = true;
    // Even points become junctions 1, 3, 5 and odd ones shape points; adding 1 keeps point 0 from
    // getting the shape point's id.
    for (size_t i = 0; i < p.points(); ++i) p.values[i * (size_t)p.planes + 3] = (double)(i % 2 ? 0 : i + 1);
  }
  c.Comment("sample");
  c.PoolSelect(0);
  c.SetDefinition(0);
  c.TerrainPatch();
  c.Primitive(0, {0, 1, 2});
  c.PrimitiveRange(1, 3, 7);
  c.PrimitiveCrossPool(0, {{0, 7}, {0, 8}, {0, 9}});
  c.TerrainPatchFlags(2);
  c.Primitive(2, {10, 11, 12, 13});
  c.PrimitiveCrossPool(1, {{0, 14}, {0, 15}, {0, 16}});
  c.TerrainPatchFlagsLOD(1, 100, 5000);
  c.PrimitiveRange(0, 17, 20);
  c.PrimitiveRange(2, 20, 24);
  c.PrimitiveCrossPool(2, {{0, 0}, {0, 1}, {0, 2}});
  c.PoolSelect(1);
  c.SetDefinition(0, 4);
  c.Object(0);
  c.ObjectRange(1, 8);
  c.PoolSelect(2);
  c.SetDefinition(0, 5);
  c.Polygon(1, {0, 1, 2});
  c.PolygonRange(2, 3, 6);
  c.NestedPolygon(3, {{6, 7, 8}, {9, 10}});
  // The list gives the exclusive end of each ring: 0 to 3, 4 to 7 and 8 to 11, exactly the pool's
  // 12 points.
  c.NestedPolygonRange(4, 0, {4, 8, 12});
  c.PoolSelect(0);
  c.SetDefinition(0);
  c.RoadSubtype(1);
  c.JunctionOffset(0);
  c.NetworkChain({0, 1, 2});
  c.NetworkChainRange(2, 6);
  c.PoolSelect(1);
  c.NetworkChain32({0, 1, 2, 3});
  // At 300 characters the length no longer fits in one byte, unlike that of the first comment.
  c.Comment(std::string(300, '-'));
  c.Comment("end", 34);
}
