// Beaches: the ".bch" reader over small files in a temporary folder (the
// image search and load are stand-ins), the strip laid along straight and
// bent coastlines into a recording receiver, and the quad merger's cuts
// and joins.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scenery/BeachObj.h"
#include "shell/texman.h"
#include "support/test_support.h"

namespace {

// ---------------------------------------------------------------------------
// Reader stand-ins: "missing*" and the empty name are found nowhere, a path
// holding "zero" loads to slot 0, other paths get slots from 3050.
// ---------------------------------------------------------------------------

struct BeachImages {
  std::vector<int32_t>           filters;
  std::map<std::string, int32_t> slots;
};
BeachImages& beach_fake() {
  static BeachImages f;
  return f;
}
void beach_resolve(const std::string& folder, const std::string& name, std::string& out) {
  if (name.empty() || name.rfind("missing", 0) == 0) return;
  out = folder + name;
}
int32_t beach_load(int32_t filter, const std::string& path) {
  BeachImages& f = beach_fake();
  f.filters.push_back(filter);
  if (path.find("zero") != std::string::npos) return 0;
  auto [it, made] = f.slots.try_emplace(path, 3050 + (int32_t)f.slots.size());
  return it->second;
}
const terrain_image_io beach_io{beach_resolve, beach_load};

const std::string kBeachHead = "A\n800\nBEACH\nBASE_TEX sand.png\n";

class BeachDef : public ::testing::Test {
protected:
  void SetUp() override {
    beach_fake() = BeachImages{};
    terrain_image_io_set(&beach_io);
  }
  void TearDown() override { terrain_image_io_set(nullptr); }

  bool read(const std::string& bytes, BeachDef_t& b) {
    dir.write("b.bch", bytes);
    b.tex_id = 99;
    return LoadBeachDef(dir.file("b.bch").c_str(), b);
  }
  BeachDef_t ok(const std::string& body) {
    BeachDef_t b;
    EXPECT_TRUE(read(kBeachHead + body, b)) << body;
    return b;
  }
  TestTempDir dir;
};

bool same_tile(const BeachTile_t& a, const BeachTile_t& b) {
  return a.s1 == b.s1 && a.s2 == b.s2 && a.t1 == b.t1 && a.tr == b.tr && a.t2 == b.t2;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Reading a definition
// ---------------------------------------------------------------------------

TEST_F(BeachDef, HeaderAndTexture) {
  BeachDef_t b;
  EXPECT_FALSE(read("A\n850\nBEACH\nBASE_TEX sand.png\n", b));
  EXPECT_EQ(b.tex_id, 0);
  EXPECT_TRUE(beach_fake().filters.empty());
  EXPECT_FALSE(read("A\n800\nBEACHES\nBASE_TEX sand.png\n", b));
  EXPECT_FALSE(LoadBeachDef(dir.file("none.bch").c_str(), b));
  // Two images: the second's slot; the mipmapped automatic format (7).
  b = ok("BASE_TEX rock.png\n");
  EXPECT_EQ(b.tex_id, beach_fake().slots[dir.path() + "rock.png"]);
  EXPECT_NE(b.tex_id, beach_fake().slots[dir.path() + "sand.png"]);
  EXPECT_EQ(beach_fake().filters, (std::vector<int32_t>{7, 7}));
  // The record's distances start at 0 (no "SIZE_X" or "SIZE_Y").
  EXPECT_EQ(b.s_scale, 0.0f);
  EXPECT_EQ(b.t_scale, 0.0f);
}

TEST_F(BeachDef, Alerts) {
  struct Case {
    std::string body;
    const char *l1, *l2, *l4;
    int         line;
    const char* note;
  } cases[] = {
      {"A\n800\nBEACH\nBASE_TEX missing.png\n", "Error, could not locate image for beach", "", "missing.png", 80,
       "not found"},
      {"A\n800\nBEACH\nBASE_TEX zero.png\n", "Error, could not load image for beach", "folder", "path", 82,
       "loaded to slot 0"},
      {"A\n800\nBEACH\nTILE 0 0 1 0 0.5 1\n", "Error: beach contained no texture.", "", "inPath", 151, "no image"},
      {"A\n800\nBEACH\nBASE_TEX\tsand.png\n", "Error: beach contained no texture.", "", "inPath", 151,
       "a tab after the keyword: not a statement"},
  };
  for (const Case& c : cases) {
    dir.write("b.bch", c.body);
    const std::string path = dir.file("b.bch");
    const AlertRecord a    = expect_fatal_alert([&] {
      BeachDef_t b;
      LoadBeachDef(path.c_str(), b);
    });
    EXPECT_EQ(a.l1, c.l1) << c.note;
    EXPECT_EQ(a.kind, ALERT_FATAL) << c.note;
    EXPECT_STREQ(a.file, "BeachObj") << c.note;
    EXPECT_EQ(a.line, c.line) << c.note;
    if (c.line == 80) {
      EXPECT_EQ(a.l2, "") << c.note;
      EXPECT_EQ(a.l3, dir.path()) << c.note;
      EXPECT_EQ(a.l4, c.l4) << c.note;
    } else if (c.line == 82) {
      EXPECT_EQ(a.l2, dir.path()) << c.note;
      EXPECT_EQ(a.l3, "zero.png") << c.note;
      EXPECT_EQ(a.l4, dir.path() + "zero.png") << c.note;
    } else {
      EXPECT_EQ(a.l2, "") << c.note;
      EXPECT_EQ(a.l3, "") << c.note;
      EXPECT_EQ(a.l4, path) << c.note;
    }
  }
}

TEST_F(BeachDef, TilesTransitionsAndPerCodeMaps) {
  // The worked tile: sizes 20 and 10, scales 256; code 3 with 0, 64, 0,
  // 128, 256 -> (0, 0.25, 0, 0.5, 1), 5 m long, 5 m each side.
  BeachDef_t b = ok("SIZE_X 20\nSIZE_Y 10\nSCALE_X 256\nSCALE_Y 256\nTILE 3 0 64 0 128 256\n");
  ASSERT_EQ(b.tiles.count(3), 1u);
  EXPECT_TRUE(same_tile(b.tiles.find(3)->second, BeachTile_t{0, 0.25f, 0, 0.5f, 1}));
  EXPECT_EQ(b.tile_widths[3], 5.0f);
  EXPECT_EQ(b.tile_landside[3], 5.0f);
  EXPECT_EQ(b.tile_seaside[3], 5.0f);

  // Two tiles of one code in line order, the maps from the second; a size
  // changed after a tile leaves its width.
  b = ok("SIZE_X 10\nSIZE_Y 4\nTILE 1 0 1 0 0.5 1\nSIZE_X 20\nTILE 1 0 0.5 0 0.25 1\nTILE 2 0 1 0 0.5 1\n");
  ASSERT_EQ(b.tiles.count(1), 2u);
  auto it = b.tiles.find(1);
  EXPECT_EQ(it->second.s2, 1.0f);
  EXPECT_EQ((++it)->second.s2, 0.5f);
  EXPECT_EQ(b.tile_widths[1], 10.0f);  // 0.5 x 20
  EXPECT_EQ(b.tile_landside[1], 3.0f);
  EXPECT_EQ(b.tile_seaside[1], 1.0f);
  EXPECT_EQ(b.tile_widths[2], 20.0f);
  EXPECT_EQ(b.s_scale, 20.0f);

  // Transitions: key (neighbour << 16) | own, no per-code entry; negative
  // codes wrap unsigned.
  b = ok("XONR 1 2 0 1 0 0.5 1\nXONL 1 2 0 0.5 0 0.5 1\nXONL -1 -2 0 1 0 0 1\n");
  EXPECT_EQ(b.right_xons.count(131073), 1u);
  EXPECT_EQ(b.left_xons.count(131073), 1u);
  EXPECT_EQ(b.left_xons.count(BEACH_xon_key(-2, -1)), 1u);
  EXPECT_EQ(BEACH_xon_key(-2, -1), -1);
  EXPECT_TRUE(b.tile_widths.empty());
  EXPECT_TRUE(b.tiles.empty());
}

TEST_F(BeachDef, LexicalRules) {
  struct Case {
    std::string body;
    float       s_scale, t_scale;
    size_t      tiles;
    const char* note;
  } cases[] = {
      {"SCALE_X 2 SIZE_X 30\nSIZE_Y 5\n", 30, 5, 0, "two commands on one line"},
      {"SIZE_X\t3\nSIZE_Y 5\n", 0, 5, 0, "a tab after the keyword: the line skipped"},
      {"SIZE_X -1.5\nSIZE_Y .25\n", -1.5f, 0.25f, 0, "-1.5 and .25"},
      {"SIZE_X 1.50\n", 1.5f, 0, 0, "1.50: 150 / 10^2"},
      {"TILE 0 0 1 0 0 1\n99\nTILE 1 0 1 0 0 1\n", 0, 0, 1, "99 ends the data"},
      {"TILE 0 0 1 0 0 1\n 99\nTILE 1 0 1 0 0 1\n", 0, 0, 2, "a blank before 99: a line like any other"},
      {"; comment\n\n   \nTILE 0 0 1 0 0 1\nFOO 1\n", 0, 0, 1, "comments, blanks, other keywords"},
  };
  for (const Case& c : cases) {
    const BeachDef_t b = ok(c.body);
    EXPECT_EQ(b.s_scale, c.s_scale) << c.note;
    EXPECT_EQ(b.t_scale, c.t_scale) << c.note;
    EXPECT_EQ(b.tiles.size(), c.tiles) << c.note;
  }
}

// Divisors of 0 or not finite divide nothing: a tile stays finite.
TEST_F(BeachDef, ScalesThatCannotDivide) {
  for (const std::string& scale : {std::string("0"), std::string("-0"), std::string(45, '9')}) {
    const BeachDef_t b = ok(std::string("SIZE_X 10\nSIZE_Y 10\nSCALE_X ") + scale + "\nSCALE_Y " + scale +
                            "\nTILE 0 0 64 0 32 64\n");
    ASSERT_EQ(b.tiles.size(), 1u) << scale;
    const BeachTile_t& t = b.tiles.begin()->second;
    EXPECT_EQ(t.s2, 64.0f) << scale;
    EXPECT_EQ(t.tr, 32.0f) << scale;
    EXPECT_EQ(b.tile_widths.at(0), 640.0f) << scale;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] The quad merger
// ---------------------------------------------------------------------------

namespace {

// Every call of the receiver as text: kind, and for quads the four x values
// (z, y when asked) and the four s values; near, far and ref checked.
struct BeachSink {
  std::vector<std::string> calls;
  std::vector<std::vector<float>> quads;  // 12 positions, then 8 texture values
  bool                     with_z = false;

  static void take(int kind, int count, float* xyz, float* sts, float near_lod, float far_lod, void* ref) {
    BeachSink& k = *(BeachSink*)ref;
    EXPECT_EQ(near_lod, 0.0f);
    EXPECT_EQ(far_lod, -1.0f);
    if (kind != 3) {
      EXPECT_EQ(count, 0);
      EXPECT_EQ(xyz, nullptr);
      k.calls.push_back(std::to_string(kind));
      return;
    }
    EXPECT_EQ(count, 4);
    k.quads.emplace_back(xyz, xyz + 12).insert(k.quads.back().end(), sts, sts + 8);
    char buf[200];
    std::snprintf(buf, sizeof buf, "x %g..%g s %g..%g", xyz[0], xyz[9], sts[0], sts[6]);
    k.calls.push_back(buf);
  }
};

// A quad from x = a to x = b on y 0, z 0 (vertices 0, 3) to z 1 (1, 2).
std::vector<float> quad_x(float a, float b) { return {a, 0, 0, a, 0, 1, b, 0, 1, b, 0, 0}; }

}  // namespace

TEST(QuadMerger, FlushAndMerge) {
  BeachSink sink;
  {
    StQuadMerger m(BeachSink::take, &sink);
    m.Flush();
    m.Flush();
    EXPECT_TRUE(sink.calls.empty());
    // The worked merge: not in line, merged all the same.
    const float held[12] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0}, held_st[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    const float add[12] = {1, 0, 0, 1, 0, 1, 2, 5, 1, 2, 5, 0}, add_st[8] = {1, 0, 1, 1, 2, 1, 2, 0};
    m.AddQuad(held, held_st);
    m.AddQuad(add, add_st);
    EXPECT_TRUE(sink.calls.empty());
    const float want[12] = {0, 0, 0, 0, 0, 1, 2, 5, 1, 2, 5, 0}, want_st[8] = {0, 0, 0, 1, 2, 1, 2, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m.mGeo[i], want[i]) << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m.mSts[i], want_st[i]) << i;
    // Each of the ten pairs alone keeps a quad from merging.
    for (int pair = 0; pair < 10; ++pair) {
      float g[12], st[8];
      std::copy(add, add + 12, g);
      std::copy(add_st, add_st + 8, st);
      const float held2[12] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};
      m.Flush();
      m.AddQuad(held2, held_st);
      const size_t before = sink.calls.size();
      if (pair < 6)
        g[pair] += 0.5f;
      else
        st[pair - 6] += 0.5f;
      m.AddQuad(g, st);
      EXPECT_EQ(sink.calls.size(), before + 1) << "pair " << pair;
      EXPECT_EQ(sink.quads.back()[9], 1.0f) << "the held quad went out whole";
    }
    // +0 equals -0: a quad starting at x -0 continues one ending at 0.
    const float minus[12]   = {-0.0f, 0, 0, -0.0f, 0, 1, 1, 0, 1, 1, 0, 0};
    const float minus_st[8] = {1, 0, 1, 1, 2, 1, 2, 0};
    m.Flush();
    m.AddQuad(quad_x(-1, 0).data(), held_st);
    const size_t before = sink.calls.size();
    m.AddQuad(minus, minus_st);
    EXPECT_EQ(sink.calls.size(), before);
  }
  EXPECT_EQ(sink.calls.back(), "x -1..1 s 0..2");  // merged, sent by the destructor
}

TEST(QuadMerger, CutsOfOneQuad) {
  const float geo[12] = {0, 10, 100, 1, 20, 200, 5, 40, 400, 3, 30, 300};
  const float st[8]   = {0, 0, 0, 1, 1, 1, 1, 0};
  struct Case {
    float              l1, l2;
    std::vector<float> want;
  } cases[] = {
      {0.25f, 0.75f, {0.75f, 15, 150, 2, 25, 250, 4, 35, 350, 2.25f, 25, 250}},
      {0, 1, {0, 10, 100, 1, 20, 200, 5, 40, 400, 3, 30, 300}},
      {-0.5f, 1.5f, {0, 10, 100, 1, 20, 200, 5, 40, 400, 3, 30, 300}},
      {0.5f, 0.5f, {1.5f, 20, 200, 3, 30, 300, 3, 30, 300, 1.5f, 20, 200}},
  };
  for (const Case& c : cases) {
    StQuadMerger m(nullptr, nullptr);
    m.AddQuadScaled(geo, c.l1, c.l2, st);
    ASSERT_TRUE(m.mHasGeo);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m.mGeo[i], c.want[i]) << c.l1 << ".." << c.l2 << " value " << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m.mSts[i], st[i]);
    m.mHasGeo = false;  // no callback to flush to
  }
}

// The run of three quads along x: 0..2, 2..6, 6..8 with fracs 0.25, 0.5,
// 0.25; s 6 at the start edge and 2 at the end, t 0.75 on the side of
// vertices 0 and 3 and 0.25 on the other.
TEST(QuadMerger, PartsOfARun) {
  std::vector<float> run;
  for (auto [a, b] : {std::pair{0.f, 2.f}, {2.f, 6.f}, {6.f, 8.f}}) {
    const std::vector<float> q = quad_x(a, b);
    run.insert(run.end(), q.begin(), q.end());
  }
  const float fracs[3] = {0.25f, 0.5f, 0.25f};
  auto        sts      = [](float s_start, float s_end) {
    return std::vector<float>{s_start, 0.75f, s_start, 0.25f, s_end, 0.25f, s_end, 0.75f};
  };
  struct Case {
    float                    l1, l2;
    std::vector<std::string> during;  // sent within the call
    std::string              held;
  } cases[] = {
      {0, 1, {"x 0..2 s 6..5", "x 2..6 s 5..3"}, "x 6..8 s 3..2"},
      {0, 0.5f, {"x 0..2 s 6..4"}, "x 2..4 s 4..2"},
      {0.125f, 0.25f, {}, "x 1..2 s 6..2"},
      {0.25f, 0.75f, {}, "x 2..6 s 6..2"},
      {0.5f, 0.75f, {}, "x 4..6 s 6..2"},
      {0.75f, std::nextafter(1.0f, 2.0f), {}, "x 6..8 s 6..2"},  // past the run's sum: to its end edge
  };
  for (const Case& c : cases) {
    BeachSink sink;
    {
      StQuadMerger m(BeachSink::take, &sink);
      m.AddMultiQuadScaled(run.data(), fracs, 3, c.l1, c.l2, sts(6, 2).data());
      EXPECT_EQ(sink.calls, c.during) << c.l1 << ".." << c.l2;
    }
    ASSERT_FALSE(sink.calls.empty());
    EXPECT_EQ(sink.calls.back(), c.held) << c.l1 << ".." << c.l2;
    for (const std::vector<float>& q : sink.quads) {
      EXPECT_EQ(q[13], 0.75f);
      EXPECT_EQ(q[15], 0.25f);
      EXPECT_EQ(q[17], 0.25f);
      EXPECT_EQ(q[19], 0.75f);
    }
  }

  // Two calls: the second's first piece continues the first's last.
  for (float second_start : {2.0f, 3.0f}) {
    BeachSink sink;
    {
      StQuadMerger m(BeachSink::take, &sink);
      m.AddMultiQuadScaled(run.data(), fracs, 3, 0, 0.5f, sts(6, 2).data());
      m.AddMultiQuadScaled(run.data(), fracs, 3, 0.5f, 1, sts(second_start, 0).data());
    }
    if (second_start == 2.0f)
      EXPECT_EQ(sink.calls, (std::vector<std::string>{"x 0..2 s 6..4", "x 2..6 s 4..1", "x 6..8 s 1..0"}));
    else
      EXPECT_EQ(sink.calls, (std::vector<std::string>{"x 0..2 s 6..4", "x 2..4 s 4..2", "x 4..6 s 3..1.5",
                                                      "x 6..8 s 1.5..0"}));
  }
}

// What cannot be a part of the run adds nothing.
TEST(QuadMerger, PartsThatAddNothing) {
  const std::vector<float> q    = quad_x(0, 4);
  const float              st[8] = {1, 0, 1, 1, 0, 1, 0, 0};
  const float              nan   = std::numeric_limits<float>::quiet_NaN();
  const float              one[1] = {1}, bad[1] = {nan};
  struct Case {
    const float* fracs;
    int          segs;
    float        l1, l2;
    const char*  note;
  } cases[] = {
      {one, 0, 0, 1, "no quad"},           {one, -3, 0, 1, "segs below 0"},
      {one, 1, 1, 2, "l1 at the run's end"}, {one, 1, -0.5f, 1, "l1 before the run"},
      {one, 1, 0.5f, 0.5f, "l1 = l2"},     {one, 1, 0.75f, 0.25f, "l1 > l2"},
      {one, 1, nan, 1, "l1 not a number"}, {bad, 1, 0, 1, "a fraction not a number"},
  };
  for (const Case& c : cases) {
    BeachSink sink;
    {
      StQuadMerger m(BeachSink::take, &sink);
      m.AddMultiQuadScaled(q.data(), c.fracs, c.segs, c.l1, c.l2, st);
      EXPECT_FALSE(m.mHasGeo) << c.note;
    }
    EXPECT_TRUE(sink.calls.empty()) << c.note;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Building a beach
// ---------------------------------------------------------------------------

namespace {

// Code 3: tiles A (s 0..0.25), B (0.25..0.5), C (0.5..0.75), 10 m long, 2 m
// to the land and 3 m to the sea; R (0.75..0.875) begins a run next to
// itself, L (0.875..1) ends one.
constexpr int32_t kSand = 3;
BeachDef_t        sand_def(bool start_xon, bool end_xon) {
  BeachDef_t d;
  d.tiles.insert({kSand, BeachTile_t{0, 0.25f, 0, 0.5f, 1}});
  d.tiles.insert({kSand, BeachTile_t{0.25f, 0.5f, 0, 0.5f, 1}});
  d.tiles.insert({kSand, BeachTile_t{0.5f, 0.75f, 0, 0.5f, 1}});
  d.tile_widths[kSand]   = 10;
  d.tile_landside[kSand] = 2;
  d.tile_seaside[kSand]  = 3;
  if (start_xon) d.right_xons.insert({BEACH_xon_key(kSand, kSand), BeachTile_t{0.75f, 0.875f, 0, 0.5f, 1}});
  if (end_xon) d.left_xons.insert({BEACH_xon_key(kSand, kSand), BeachTile_t{0.875f, 1, 0, 0.5f, 1}});
  return d;
}

// The tile a quad carries, by its start s (the tile's s2); '+' for the
// later piece of a tile cut by a point of the coastline.
char tile_name(float s_start) {
  if (s_start == 0.25f) return 'A';
  if (s_start == 0.5f) return 'B';
  if (s_start == 0.75f) return 'C';
  if (s_start == 0.875f) return 'R';
  if (s_start == 1.0f) return 'L';
  return '+';
}

// The tiles laid, "A0-10 B10-20 ...", x to 4 digits.
std::string layout(const BeachSink& sink) {
  std::string out;
  for (const std::vector<float>& q : sink.quads) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%c%.4g-%.4g", out.empty() ? "" : " ", tile_name(q[12]), q[0], q[9]);
    out += buf;
  }
  return out;
}

Polygon3 along_x(std::initializer_list<double> xs) {
  Polygon3 p;
  for (double x : xs) p.push_back({x, 0, 0});
  return p;
}
Polygon3 ups(size_t n) { return Polygon3(n, Point3{0, 1, 0}); }

}  // namespace

// One straight run of code 3 along x (the land to +z), open at both ends,
// so its crossovers are looked up with the self-key.
TEST(BeachBuild, LayoutsOfOneRun) {
  struct Case {
    double      length;
    bool        start_xon, end_xon;
    const char* want;
    const char* note;
  } cases[] = {
      {30, false, false, "A0-10 B10-20 C20-30", "k 3, no crossover"},
      {4, false, false, "A0-4", "k 0: one tile stretched over the run"},
      {20, true, false, "R0-4 A4-12 B12-20", "start crossover, then k tiles"},
      {20, false, true, "A0-8 B8-16 L16-20", "k tiles, then the end crossover"},
      {30, true, true, "R0-5 A5-15 B15-25 L25-30", "both: k - 1 tiles between"},
      {10, true, true, "R0-5 L5-10", "both, k 1: no tile"},
      {4, true, true, "R0-2 L2-4", "both, k 0: half the run each"},
      {4, true, false, "R0-4", "one crossover, k 0: the whole run"},
      {25, false, false, "A0-8.333 B8.333-16.67 C16.67-25", "2.5 rounds away from zero"},
      {24.9, false, false, "A0-12.45 B12.45-24.9", "2.49 rounds down"},
      {50, false, false, "A0-10 B10-20 C20-30 A30-40 B40-50", "three tiles, five laid: again from the first"},
  };
  for (const Case& c : cases) {
    BeachDef_t d = sand_def(c.start_xon, c.end_xon);
    BeachSink  sink;
    BuildBeach(d, along_x({0, c.length}), ups(2), {kSand, kSand}, false, BeachSink::take, &sink);
    EXPECT_EQ(layout(sink), c.want) << c.note;
    EXPECT_EQ(sink.calls.front(), "6") << c.note;
    EXPECT_EQ(sink.calls.back(), "7") << c.note;
  }
  // A run of several segments: the tiles cross the inner points, each
  // piece a quad of its own unless it continues the last exactly.
  BeachDef_t d = sand_def(false, false);
  BeachSink  sink;
  BuildBeach(d, along_x({0, 5, 15, 20}), ups(4), {kSand, kSand, kSand, kSand}, false, BeachSink::take, &sink);
  EXPECT_EQ(layout(sink), "A0-5 +5-10 B10-15 +15-20");
}

TEST(BeachBuild, TheStripsCorners) {
  // Two points: the segment's own direction at both ends; land 2 m at +z,
  // sea 3 m at -z; the texture from s2 to s1 along travel, t2 on land.
  BeachDef_t d = sand_def(false, false);
  BeachSink  sink;
  BuildBeach(d, along_x({0, 10}), ups(2), {kSand, kSand}, false, BeachSink::take, &sink);
  ASSERT_EQ(sink.quads.size(), 1u);
  EXPECT_EQ(sink.quads[0], (std::vector<float>{0, 0, 2, 0, 0, -3, 10, 0, -3, 10, 0, 2,  //
                                               0.25f, 1, 0.25f, 0, 0, 0, 0, 1}));
  // A right angle: the corner's offset runs along the bisector, not
  // lengthened (the strip narrows there); codes 1 then 2 step the edges.
  BeachDef_t two = sand_def(false, false);
  two.tile_landside[1] = 2, two.tile_seaside[1] = 0, two.tile_widths[1] = 10;
  two.tile_landside[2] = 4, two.tile_seaside[2] = 0, two.tile_widths[2] = 10;
  two.tiles.insert({1, BeachTile_t{0, 1, 0, 0, 1}});
  two.tiles.insert({2, BeachTile_t{0, 1, 0, 0, 1}});
  BeachSink bent;
  BuildBeach(two, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, ups(3), {1, 2, 2}, false, BeachSink::take, &bent);
  ASSERT_EQ(bent.quads.size(), 2u);
  const float h = (float)(std::sqrt(0.5));
  // Segment 0's land end: 2 m along (d = (1, 0, 1)/sqrt 2) x up = (-h, 0, h).
  EXPECT_FLOAT_EQ(bent.quads[0][9], 10 - 2 * h);
  EXPECT_FLOAT_EQ(bent.quads[0][11], 2 * h);
  // Segment 1's land start: the same direction at 4 m.
  EXPECT_FLOAT_EQ(bent.quads[1][0], 10 - 4 * h);
  EXPECT_FLOAT_EQ(bent.quads[1][2], 4 * h);

  // Doubling back: the direction is zero and the strip pinches there.
  BeachSink back;
  BeachDef_t d2 = sand_def(false, false);
  BuildBeach(d2, along_x({0, 10, 0}), ups(3), {kSand, kSand, kSand}, false, BeachSink::take, &back);
  ASSERT_FALSE(back.quads.empty());
  EXPECT_EQ(back.quads[0][9], 10.0f);
  EXPECT_EQ(back.quads[0][11], 0.0f);
  EXPECT_EQ(back.quads[0][8], 0.0f);
}

TEST(BeachBuild, RunsAndTheirCrossovers) {
  // Codes 1 then 2 in an open chain: the end of 1 looks up left key
  // (2 << 16) | 1, the start of 2 right key (1 << 16) | 2; the chain's own
  // ends their self-keys (none here).
  BeachDef_t d;
  for (int32_t c : {1, 2}) {
    d.tiles.insert({c, BeachTile_t{0, 0.25f, 0, 0.5f, 1}});
    d.tile_widths[c] = 10, d.tile_landside[c] = 1, d.tile_seaside[c] = 1;
  }
  d.left_xons.insert({131073, BeachTile_t{0, 1.0f, 0, 0.5f, 1}});     // L: ends a run of 1 before 2
  d.right_xons.insert({65538, BeachTile_t{0, 0.875f, 0, 0.5f, 1}});    // R: begins a run of 2 after 1
  d.right_xons.insert({65538, BeachTile_t{0, 0.5f, 0, 0.5f, 1}});      // a second entry: never used
  // Run 1 (0..20, k 2, end crossover): 5 units of 4 m; run 2 (20..40, the
  // same with a start crossover). Pieces of one placement go out one by
  // one; tiles never continue one another's texture.
  BeachSink open;
  BuildBeach(d, along_x({0, 10, 20, 30, 40}), ups(5), {1, 1, 2, 2, 2}, false, BeachSink::take, &open);
  EXPECT_EQ(layout(open), "A0-8 A8-10 +10-16 L16-20 R20-24 A24-30 +30-32 A32-40");

  // The same as a ring (back from 40 to 0, code 2): the junction of the
  // last run and the first gets crossovers too.
  BeachSink ring;
  BuildBeach(d, {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, ups(4), {1, 2, 2, 2}, true, BeachSink::take,
             &ring);
  // Run 1, the first side (k 2): its start after 2 has no right key
  // (2 << 16) | 1, its end before 2 the left one: A, A, L. Run 2, three
  // sides of 20 m (k 6): its start after 1 the right key (1 << 16) | 2, its
  // end before 1 no left key: R, then six tiles, two of them cut by the
  // corners at 40 and 60 into two pieces each.
  std::string names;
  for (const std::vector<float>& q : ring.quads) names += tile_name(q[12]);
  EXPECT_EQ(names, "AALRAA+AA+AA");
}

TEST(BeachBuild, ChainsThatBuildNothing) {
  struct Case {
    Polygon3             pts, normals;
    std::vector<int32_t> codes;
    bool                 closed;
    std::vector<std::string> want;
    const char*              note;
  } cases[] = {
      {along_x({0, 10}), ups(2), {kSand, kSand}, true, {}, "a ring of two points: no call"},
      {along_x({0}), ups(1), {kSand}, false, {"6", "7"}, "one point: the markers only"},
      {{}, {}, {}, false, {"6", "7"}, "no point"},
      {along_x({0, 10, 20}), ups(2), {kSand, kSand, kSand}, false, {"6", "7"}, "normals short of the points"},
      {along_x({0, 10, 20}), ups(3), {kSand}, false, {"6", "7"}, "codes short of the points"},
      {along_x({5, 5, 5}), ups(3), {kSand, kSand, kSand}, false, {"6", "7"}, "a run of no length"},
      {along_x({0, 10}), ups(2), {9, 9}, false, {"6", "7"}, "a code the definition lacks"},
  };
  for (const Case& c : cases) {
    BeachDef_t d = sand_def(true, true);
    BeachSink  sink;
    BuildBeach(d, c.pts, c.normals, c.codes, c.closed, BeachSink::take, &sink);
    EXPECT_EQ(sink.calls, c.want) << c.note;
  }
  // The code missing from the maps was added with 0.
  BeachDef_t d = sand_def(false, false);
  BeachSink  sink;
  BuildBeach(d, along_x({0, 10}), ups(2), {9, 9}, false, BeachSink::take, &sink);
  EXPECT_EQ(d.tile_widths.count(9), 1u);
  EXPECT_EQ(d.tile_landside.at(9), 0.0f);
  // A code without tiles but with crossovers for itself: only those.
  BeachDef_t x = sand_def(false, false);
  x.right_xons.insert({BEACH_xon_key(9, 9), BeachTile_t{0.75f, 0.875f, 0, 0.5f, 1}});
  x.left_xons.insert({BEACH_xon_key(9, 9), BeachTile_t{0.875f, 1, 0, 0.5f, 1}});
  BeachSink only;
  BuildBeach(x, along_x({0, 10}), ups(2), {9, 9}, false, BeachSink::take, &only);
  EXPECT_EQ(layout(only), "R0-5 L5-10");
}

// A run of more tile lengths than a run may hold gets that many, stretched.
TEST(BeachBuild, LongRunsCapped) {
  BeachDef_t d = sand_def(false, false);
  d.tile_widths[kSand] = 1;
  BeachSink sink;
  BuildBeach(d, along_x({0, 1e6}), ups(2), {kSand, kSand}, false, BeachSink::take, &sink);
  ASSERT_EQ(sink.quads.size(), (size_t)BEACH_MAX_RUN_TILES);
  EXPECT_EQ(sink.quads.back()[9], 1e6f);
  EXPECT_NEAR(sink.quads[0][9], 1e6 / BEACH_MAX_RUN_TILES, 0.01);
}
