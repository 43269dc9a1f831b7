// The DSF writer against the reader: a tile using every command form comes
// back as the writer's model within half a quantization step, in every plane
// encoding; forced scalings decode edge values exactly; write, import and
// write again gives the same bytes; the builder splits pools at 65,536
// points.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dsf_test_support.h"

namespace {

// One expected callback: its text before the coordinates, the coordinates
// and how far each may be off.
struct Want {
  std::string         head;
  // tol[k] is the error allowed on v[k]. Both stay empty for a callback without coordinates, and
  // check() uses that to tell the two kinds apart.
  std::vector<double> v, tol;
};

// The tile and its expected callbacks grow side by side: make() fills the tables and pools, then
// make_commands() follows each writer command with the events it must give. Expected coordinates
// are looked up in the pools, so make_pools() must run before make_commands().
class RoundTrip {
public:
  DSFW_Tile         t;
  std::vector<Want> want;

  // Pools: 16-bit 0 (5 planes) and 3 (5 planes) for terrain, 1 (3 planes)
  // for objects, 2 (2 planes) for polygons; 32-bit 0 (4 planes) and
  // 1 (7 planes, curved) for chains.
  void make_pools() {
    // The fixed seed gives the same tile on each run, so recordings of separate writes can be
    // compared. The shift leaves 23 bits, and dividing by 2^23 gives values from 0 up to, but not
    // including, 1.
    uint32_t s   = 7;
    auto     rnd = [&s] {
      s = s * 1103515245u + 12345u;
      return (double)(s >> 9) / 8388608.0;  // 0 .. 1
    };
    auto pool = [&](int planes, int n, double lo, double span) {
      DSFW_Pool p;
      p.planes = planes;
      // Values lie point after point: plane k of point i is at i * planes + k, the index used
      // everywhere below.
      for (int i = 0; i < n * planes; ++i) p.values.push_back(lo + span * rnd());
      return p;
    };
    DSFW_Pool a = pool(5, 300, 0, 1);
    for (int i = 0; i < 300; ++i) {
      a.values[(size_t)i * 5]     = -100 + rnd();
      a.values[(size_t)i * 5 + 1] = 40 + rnd();
      a.values[(size_t)i * 5 + 2] = 200 + 800 * rnd();
    }
    // Indices 0 and 1 are point 0's first two planes, 5 and 6 those of point 1, so the two points
    // are opposite corners of the tile.
    a.values[0] = -100, a.values[5] = -99;  // the tile's edges
    a.values[1] = 40, a.values[6] = 41;
    // With scale 1 and the tile's corner as offset, raw 0 decodes to -100 or 40 and raw 65535 to
    // -99 or 41. A scaling fitted to the random values would not promise these exact edges.
    for (int k : {0, 1}) {
      a.plane(k).force_scale = true;
      a.plane(k).scale       = 1;
      a.plane(k).offset      = k ? 40.0f : -100.0f;
    }
    t.pools   = {a, pool(3, 10, -5, 370), pool(2, 20, 40.5, 0.01), pool(5, 4, -3, 6)};
    DSFW_Pool d = pool(4, 10, -99.7, 0.4);
    DSFW_Pool e = pool(7, 5, 0, 1000);
    // Plane 3 of a chain pool holds junction ids. A chain made from these points must start and
    // end on an id other than 0, since chain() opens and closes segments only there.
    const double nodes_d[10] = {1, 0, 2, 0, 3, 4, 0, 5, 6, 7}, nodes_e[5] = {8, 0, 0, 9, 10};
    for (int i = 0; i < 10; ++i) d.values[(size_t)i * 4 + 3] = nodes_d[i];
    for (int i = 0; i < 5; ++i) e.values[(size_t)i * 7 + 3] = nodes_e[i];
    for (DSFW_Pool* p : {&d, &e}) {
      p->plane(3).force_scale = true;  // node ids as raw values
      p->plane(3).scale = p->plane(3).offset = 0;
    }
    t.pools32 = {d, e};
  }

  // Expected values of point i of a pool: 'planes' (the plane numbers read,
  // -1 for a coordinate that carries nothing).
  Want point(const std::string& head, const DSFW_Pool& p, int bits, int i, std::vector<int> planes) {
    Want w{head, {}, {}};
    for (int k : planes) {
      if (k < 0) {
        w.v.push_back(0), w.tol.push_back(0);
        continue;
      }
      // The tolerance follows the plane's own scaling: scale 1 in 16 bits has steps of 1/65535, so
      // a value may be off by about 7.6e-6. The small extra terms absorb floating-point rounding.
      // With scale 0 the raw value is the value, and no error is allowed.
      const DSFW_Scaling sc = DSFW_FitPlane(p, k);
      w.v.push_back(p.values[(size_t)i * (size_t)p.planes + (size_t)k]);
      w.tol.push_back(sc.scale == 0 ? 0 : sc.scale / (bits == 32 ? 4294967295.0 : 65535.0) * 0.5 * (1 + 1e-9) + 1e-12);
    }
    return w;
  }
  std::vector<int> first(int n) {
    std::vector<int> v;
    for (int k = 0; k < n; ++k) v.push_back(k);
    return v;
  }
  void add(const std::string& head) { want.push_back({head, {}, {}}); }

  void primitive(int type, const std::vector<std::pair<int, int>>& pool_points) {
    // Each vertex names its own pool, so the same helper serves cross-pool primitives. Reading
    // five planes suits pools 0 and 3 alone.
    add("prim " + std::to_string(type));
    for (const auto& pp : pool_points) want.push_back(point("vtx", t.pools[(size_t)pp.first], 16, pp.second, first(5)));
    add("endprim");
  }
  void objects(uint32_t def, std::vector<int> pts) {
    for (int i : pts) want.push_back(point("obj " + std::to_string(def), t.pools[1], 16, i, {0, 1, 2}));
  }
  void polygon(uint32_t def, int param, const std::vector<std::vector<int>>& windings) {
    add("poly " + std::to_string(def) + " " + std::to_string(param) + " 2");
    for (const auto& w : windings) {
      add("wind");
      for (int i : w) want.push_back(point("pt", t.pools[2], 16, i, {0, 1}));
      add("endwind");
    }
    add("endpoly");
  }
  // The junction rule: ids other than 0 end the open segment and begin the
  // next one; 0 is a shape point.
  void chain(int pool32, uint32_t def, uint32_t sub, const std::vector<int>& pts) {
    const DSFW_Pool&       p      = t.pools32[(size_t)pool32];
    const bool             curved = p.planes >= 7;
    // Plane 3 is left out because the id goes into the event's text. Points that are not curved
    // still report six coordinates, the last three expected to be 0.
    const std::vector<int> planes = curved ? std::vector<int>{0, 1, 2, 4, 5, 6} : std::vector<int>{0, 1, 2, -1, -1, -1};
    const std::string      c      = curved ? " curved" : "";
    for (size_t n = 0; n < pts.size(); ++n) {
      const uint32_t id = (uint32_t)p.values[(size_t)pts[n] * (size_t)p.planes + 3];
      if (id == 0) {
        want.push_back(point("shape" + c, p, 32, pts[n], planes));
        continue;
      }
      // A junction inside a chain gives two events at the same point, the end first. Points 7, 8,
      // 9 of pool 0 have ids 5, 6, 7 and give: begin 5, end 6, begin 6, end 7.
      if (n != 0) want.push_back(point("endseg " + std::to_string(id) + c, p, 32, pts[n], planes));
      if (n + 1 != pts.size())
        want.push_back(point("seg " + std::to_string(def) + " " + std::to_string(sub) + " " + std::to_string(id) + c, p,
                             32, pts[n], planes));
    }
  }

  // Every command code, with the callbacks it should give.
  void make_commands() {
    // Pool, definition, patch flags, distances, road subtype and junction offset hold until
    // changed, so moving a command changes what the later ones mean. Comments give no callback,
    // hence no expected event after them.
    DSFW_Commands& c = t.cmds;
    c.Comment("made by the tests");
    c.PoolSelect(0);
    c.SetDefinition(1);
    c.TerrainPatchFlagsLOD(1, 0, 5000);
    add("patch 1 0 5000 1 5");
    c.Primitive(0, {0, 1, 2});
    primitive(0, {{0, 0}, {0, 1}, {0, 2}});
    // The end of a range is exclusive: 3 to 7 gives points 3, 4, 5 and 6.
    c.PrimitiveRange(1, 3, 7);
    primitive(1, {{0, 3}, {0, 4}, {0, 5}, {0, 6}});
    c.Primitive(2, {9, 8, 7});
    primitive(2, {{0, 9}, {0, 8}, {0, 7}});
    // A new patch first closes the open one. This form carries no settings, so flags 1 and
    // distances 0 to 5000 are expected again from the patch before.
    c.TerrainPatch();
    add("endpatch");
    add("patch 1 0 5000 1 5");
    c.PrimitiveCrossPool(0, {{3, 0}, {0, 10}, {3, 1}});
    primitive(0, {{3, 0}, {0, 10}, {3, 1}});
    c.PrimitiveCrossPool(1, {{0, 11}, {3, 2}, {3, 3}, {0, 12}});
    primitive(1, {{0, 11}, {3, 2}, {3, 3}, {0, 12}});
    c.PrimitiveCrossPool(2, {{3, 3}, {0, 13}, {0, 14}});
    primitive(2, {{3, 3}, {0, 13}, {0, 14}});
    c.SetDefinition(0, 4);
    // Only the flags change here; the distances 0 and 5000 carry over, and the definition is the 0
    // just selected.
    c.TerrainPatchFlags(2);
    add("endpatch");
    add("patch 0 0 5000 2 5");
    c.PrimitiveRange(0, 297, 300);
    primitive(0, {{0, 297}, {0, 298}, {0, 299}});
    c.PrimitiveRange(2, 20, 24);
    primitive(2, {{0, 20}, {0, 21}, {0, 22}, {0, 23}});
    c.Primitive(1, {30, 32, 31, 33});
    primitive(1, {{0, 30}, {0, 32}, {0, 31}, {0, 33}});

    // Selecting another pool does not close the patch. Its endpatch is expected only after the
    // last command, behind the objects, polygons and chains.
    c.PoolSelect(1);
    c.SetDefinition(0, 5);
    c.Object(3);
    objects(0, {3});
    c.ObjectRange(4, 7);
    objects(0, {4, 5, 6});

    c.PoolSelect(2);
    c.Polygon(5, {0, 1, 2, 3});
    polygon(0, 5, {{0, 1, 2, 3}});
    c.PolygonRange(6, 4, 8);
    polygon(0, 6, {{4, 5, 6, 7}});
    c.NestedPolygon(7, {{8, 9, 10, 11}, {12, 13, 14}});
    polygon(0, 7, {{8, 9, 10, 11}, {12, 13, 14}});
    // The list holds the exclusive end of each winding, which is also the start of the next: 15 to
    // 18 gives points 15, 16, 17, and 18 to 20 gives 18, 19.
    c.NestedPolygonRange(8, 15, {18, 20});
    polygon(0, 8, {{15, 16, 17}, {18, 19}});

    c.Comment(std::string(400, 'x'));
    // For chains the selected number refers to the 32-bit pools, so this is t.pools32[0] and not
    // the terrain pool of the same number.
    c.PoolSelect(0);
    c.SetDefinition(0);
    c.RoadSubtype(3);
    // The offset is added to the indices of the next two chain commands but not to those of
    // NetworkChain32, which names points 7, 8, 9 directly.
    c.JunctionOffset(2);
    c.NetworkChain({0, 1, 2});  // points 2, 3, 4
    chain(0, 0, 3, {2, 3, 4});
    c.NetworkChainRange(3, 6);  // points 5, 6, 7
    chain(0, 0, 3, {5, 6, 7});
    c.NetworkChain32({7, 8, 9});
    chain(0, 0, 3, {7, 8, 9});
    c.PoolSelect(1);
    // The tile names a single network, so 70000 has no entry in the table; the callback is
    // expected to pass the number on as it is. It also needs more than 16 bits.
    c.SetDefinition(70000);
    c.NetworkChain32({0, 1, 2, 3, 4});
    chain(1, 70000, 3, {0, 1, 2, 3, 4});
    c.Comment("end", 34);
    add("endpatch");
    add("pass 0");
  }

  void make() {
    t.properties = {{"sim/west", "-100"}, {"sim/east", "-99"}};
    t.terrain    = {"t0", "t1"};
    t.objects    = {"o0"};
    t.polygons   = {"p0"};
    t.networks   = {"n0"};
    make_pools();
    want = {{"prop sim/west=-100", {}, {}}, {"prop sim/east=-99", {}, {}}, {"terrain t0", {}, {}},
            {"terrain t1", {}, {}},         {"object o0", {}, {}},         {"polygon p0", {}, {}},
            {"network n0", {}, {}}};
    make_commands();
  }

  // Compares a recording with the expected callbacks.
  void check(const DSFRecorder& rec, const char* note) {
    ASSERT_EQ(rec.events.size(), want.size()) << note;
    // The recorder keeps values only for events with coordinates, so they need an index of their
    // own, advanced only for those.
    size_t vi = 0;
    for (size_t i = 0; i < want.size(); ++i) {
      const Want& w = want[i];
      if (w.v.empty()) {
        EXPECT_EQ(rec.events[i], w.head) << note << " event " << i;
        continue;
      }
      // Comparing one character past the head, the space, keeps an id from matching a longer one
      // that starts with it, as 1 would match 10.
      EXPECT_EQ(rec.events[i].substr(0, w.head.size() + 1), w.head + " ") << note << " event " << i;
      ASSERT_LT(vi, rec.values.size());
      const std::vector<double>& got = rec.values[vi++];
      ASSERT_EQ(got.size(), w.v.size()) << note << " event " << i;
      for (size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], w.v[k], w.tol[k]) << note << " event " << i << " (" << w.head << ") value " << k;
    }
  }
};

}  // namespace

TEST(DSFWriter, EveryCommandComesBackWithinHalfAStepInEveryEncoding) {
  RoundTrip rt;
  rt.make();
  DSFRecorder auto_rec;
  ASSERT_EQ(dsf_read(DSFW_Write(rt.t), nullptr, auto_rec), dsf_ErrOK);
  rt.check(auto_rec, "auto");

  // The corners of the tile come back exactly through the forced scaling.
  ASSERT_EQ(auto_rec.events[9].substr(0, 3), "vtx");
  // Seven table entries, a patch and a primitive come first, so event 9 is the first vertex, and
  // values[0] and values[1] belong to points 0 and 1.
  EXPECT_EQ(auto_rec.values[0][0], -100.0);
  EXPECT_EQ(auto_rec.values[0][1], 40.0);
  EXPECT_EQ(auto_rec.values[1][0], -99.0);
  EXPECT_EQ(auto_rec.values[1][1], 41.0);

  size_t smallest = DSFW_Write(rt.t).size();
  for (int enc = dsfw_EncRaw; enc <= dsfw_EncRLEDiff; ++enc) {
    RoundTrip forced = rt;
    for (auto* list : {&forced.t.pools, &forced.t.pools32})
      for (DSFW_Pool& p : *list)
        for (int k = 0; k < p.planes; ++k) p.plane(k).encoding = enc;
    const std::string tile = DSFW_Write(forced.t);
    EXPECT_GE(tile.size(), smallest) << "auto picks the smallest of each plane";
    DSFRecorder rec;
    ASSERT_EQ(dsf_read(tile, nullptr, rec), dsf_ErrOK);
    // The recordings must be equal as text, not merely within tolerance: an encoding only packs
    // the quantized integers and may not alter them.
    EXPECT_EQ(rec.events, auto_rec.events) << "encoding " << enc;
  }
}

TEST(DSFWriter, LoadPassesDeliverEachKindInItsPasses) {
  RoundTrip rt;
  rt.make();
  DSFRecorder rec;
  ASSERT_EQ(dsf_read(DSFW_Write(rt.t), kLoadPasses, rec), dsf_ErrOK);
  int pass = 0, seen[4][5] = {};
  // The space in "obj " keeps the table entry "object o0" out of the count. Matching at the start
  // of the text likewise keeps endpatch and endseg out.
  const char* kinds[5] = {"prop", "terrain", "patch", "obj ", "seg"};
  for (const std::string& e : rec.events) {
    // A pass event closes its pass, so the events before it are counted under the current number,
    // which moves on only afterwards.
    if (e.rfind("pass ", 0) == 0) {
      EXPECT_EQ(e, "pass " + std::to_string(pass));
      ++pass;
      continue;
    }
    for (int k = 0; k < 5; ++k) seen[pass][k] += e.rfind(kinds[k], 0) == 0;
  }
  EXPECT_EQ(pass, 4);
  // The 6 segments are one from each of the first two chains and two from each of the last two,
  // which have a junction in the middle. The 4 objects are one single and a range of three.
  const int want[4][5] = {{2, 2, 3, 4, 0}, {0, 0, 3, 4, 0}, {0, 0, 0, 0, 6}, {0, 0, 0, 0, 6}};
  for (int p = 0; p < 4; ++p)
    for (int k = 0; k < 5; ++k) EXPECT_EQ(seen[p][k], want[p][k]) << "pass " << p << " " << kinds[k];
}

TEST(DSFWriter, WriteImportWriteGivesTheSameBytes) {
  RoundTrip rt;
  rt.make();
  const std::string once = DSFW_Write(rt.t);
  DSFW_Tile         back;
  ASSERT_TRUE(DSFW_Import(once, back));
  EXPECT_EQ(DSFW_Write(back), once);
  EXPECT_FALSE(DSFW_Import(once.substr(0, 27), back));
}

TEST(DSFWriter, QuantizesToTheNearestStepAndPicksTheSmallestEncoding) {
  // Scale 2 and offset -1 cover -1 to 1, so 0 lies at half the range: 0.5 * 65535 = 32767.5.
  const DSFW_Scaling s{2, -1};
  EXPECT_EQ(DSFW_Quantize(-1, s, 16), 0u);
  EXPECT_EQ(DSFW_Quantize(1, s, 16), 65535u);
  EXPECT_EQ(DSFW_Quantize(0, s, 16), 32768u);  // 32767.5 rounds to even
  EXPECT_EQ(DSFW_Quantize(5, s, 16), 65535u);  // clamped
  EXPECT_EQ(DSFW_Quantize(-7, s, 16), 0u);
  EXPECT_EQ(DSFW_Quantize(300.4, {0, 5}, 16), 300u);  // scale 0: the raw value
  EXPECT_EQ(DSFW_Quantize(1, s, 32), 4294967295u);

  struct Case {
    std::vector<uint32_t> raw;
    int                   encoding;
  } cases[] = {
      {{5, 1, 9, 2, 8, 3}, dsfw_EncRaw},  // no pattern: raw (ties with differenced go to the lower number)
      {{9, 9, 9, 9, 9, 9}, dsfw_EncRLE},                  // one run
      {{10, 20, 30, 40, 50, 60, 70}, dsfw_EncRLEDiff},   // constant steps
  };
  for (const Case& c : cases) {
    // Starting from -1, which no case expects, makes the test fail if the call leaves the choice
    // unset.
    int chosen = -1;
    DSFW_EncodePlane(c.raw, 16, dsfw_EncAuto, &chosen);
    EXPECT_EQ(chosen, c.encoding);
  }
}

// Patches past 65,536 points open a second pool, selected before the patch
// that needs it; a polygon whose range would end at 65,536 is written as
// point lists.
TEST(DSFWriter, TheBuilderSplitsPoolsAt65536Points) {
  DSFW_Tile           t;
  DSFW_Builder        b(t);
  auto                points = [](int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.insert(v.end(), {i * 1e-5, 0.5, 100.0});
    return v;
  };
  b.Patch(0, 0, 0, 1000, 3, points(30000), {0, 1, 2});
  b.Patch(1, 0, 0, 1000, 3, points(30000), {0, 1, 2});
  b.Patch(2, 0, 0, 1000, 3, points(5400), {0, 1, 2});
  // The three patches hold 30000 + 30000 + 5400 = 65400 points, and these 136 fill the pool to
  // exactly 65536. The next patch therefore has to open pool 1.
  b.Polygon(0, 0, 3, {points(136)});  // points 65,400 .. 65,535
  b.Patch(3, 0, 0, 1000, 3, points(30000), {3, 4, 5});
  ASSERT_EQ(t.pools.size(), 2u);
  EXPECT_EQ(t.pools[0].points(), 65536u);
  EXPECT_EQ(t.pools[1].points(), 30000u);

  DSFRecorder rec;
  ASSERT_EQ(dsf_read(DSFW_Write(t), nullptr, rec), dsf_ErrOK);
  EXPECT_EQ(rec.count("patch "), 4);
  // Four patches of three indices each give 12 vertices, however many points were handed to the
  // builder.
  EXPECT_EQ(rec.count("vtx"), 12);
  EXPECT_EQ(rec.count("pt"), 136);
  // The last patch's vertices are points 3 .. 5 of pool 1.
  const std::vector<double>& last = rec.values.back();
  // The last vertex is point 5, whose first coordinate is 5 * 1e-5.
  EXPECT_NEAR(last[0], 5e-5, 0.3 / 65535 / 2);  // half a step of a plane spanning 0 .. 0.3
}
