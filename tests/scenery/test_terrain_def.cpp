// Terrain definitions: the ".ter" reader over small files in a temporary
// folder, with a resolver and loader that stand in for the scenery search
// and the texture manager (slots handed out by path, from 3050).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/mem_map.h"
#include "scenery/fin_scn.h"
#include "shell/texman.h"
#include "support/test_support.h"

namespace {

// The filter words the keywords ask for: mipmapped; automatic format, or
// alpha only for the borders; clamped unless the image wraps.
constexpr int kWrap        = TEX_FORMAT_AUTO | TEX_MIPMAP;
constexpr int kNoWrap      = kWrap | TEX_CLAMP;
constexpr int kBorderWrap  = TEX_FORMAT_ALPHA | TEX_MIPMAP;
constexpr int kBorderClamp = kBorderWrap | TEX_CLAMP;

// What the stand-ins saw: every load in order, and the slot of each path.
struct FakeImages {
  struct Load {
    int32_t     filter;
    std::string path;
  };
  std::vector<Load>              loads;
  std::map<std::string, int32_t> slots;
  std::map<std::string, int32_t> first_filter;
};
FakeImages& fake() {
  static FakeImages f;
  return f;
}

// Names starting "missing" (and the empty name) are found nowhere; the rest
// lie beside the definition. A path holding "zero" loads to slot 0.
void fake_resolve(const std::string& folder, const std::string& name, std::string& out) {
  if (name.empty() || name.rfind("missing", 0) == 0) return;
  out = folder + name;
}
int32_t fake_load(int32_t filter, const std::string& path) {
  FakeImages& f = fake();
  f.loads.push_back({filter, path});
  if (path.find("zero") != std::string::npos) return 0;
  auto it = f.slots.find(path);
  if (it != f.slots.end()) return it->second;
  const int32_t slot = 3050 + (int32_t)f.slots.size();
  f.slots[path]        = slot;
  f.first_filter[path] = filter;
  return slot;
}
const terrain_image_io fake_io{fake_resolve, fake_load};

const std::string kHead = "A\r\n800\r\nTERRAIN\r\n\r\n";

class TerrainDef : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    fake()           = FakeImages{};
    ren.num_tex_units = 4;
  }
  void TearDown() override { test_reset_records(); }

  // Writes 'bytes' as "t.ter" and reads it with the stand-ins; the record
  // starts as rubbish so that every default is seen written.
  bool read(const std::string& bytes, terrain_info_struct& t, const std::string& name = "t.ter") {
    dir.write(name, bytes);
    std::memset(static_cast<void*>(&t), 0x5a, sizeof t);
    const std::string path = dir.file(name);
    unsigned char*    p    = nullptr;
    TolvMappedFile    mf(path.c_str(), &p);
    if (!p) return io_read_terrain(path, t);  // an empty file does not map: false
    return io_read_terrain_text(&mf, path, dir.path(), t, fake_io);
  }
  terrain_info_struct ok(const std::string& body) {
    terrain_info_struct t;
    EXPECT_TRUE(read(kHead + body, t)) << body;
    return t;
  }
  AlertRecord fails(const std::string& body) {
    return expect_fatal_alert([&] {
      terrain_info_struct t;
      read(kHead + body, t);
    });
  }
  std::string img(const std::string& name) const { return dir.path() + name; }

  TestTempDir dir;
};

void expect_defaults(const terrain_info_struct& t) {
  EXPECT_EQ(t.plane_tex_ref, 0);
  EXPECT_EQ(t.compo_tex_ref, 0);
  EXPECT_EQ(t.night_tex_ref, 0);
  EXPECT_EQ(t.plane_bor_ref, 0);
  EXPECT_EQ(t.projected, 0);
  EXPECT_EQ(t.zap_alpha, 0);
  EXPECT_EQ(t.composite_mode, 0);
  EXPECT_EQ(t.is_water, 0);
  EXPECT_EQ(t.bump_freq1, 1.0f);
  EXPECT_EQ(t.bump_amp1, 0.025f);
  EXPECT_EQ(t.bump_freq2, 4.0f);
  EXPECT_EQ(t.bump_amp2, 0.025f);
}

}  // namespace

TEST_F(TerrainDef, FourLineFileLoadsTheBaseAndKeepsEveryDefault) {
  terrain_info_struct t;
  ASSERT_TRUE(read("I\n800\nTERRAIN\nBASE_TEX a.png\n", t));
  EXPECT_EQ(t.plane_tex_ref, 3050);
  t.plane_tex_ref = 0;
  expect_defaults(t);
  ASSERT_EQ(fake().loads.size(), 1u);
  EXPECT_EQ(fake().loads[0].filter, kWrap);
  EXPECT_EQ(fake().loads[0].path, img("a.png"));
}

TEST_F(TerrainDef, BadHeadersAreFalseWithDefaultsAndNoAlert) {
  const char* cases[] = {
      "A\n700\nTERRAIN\nBASE_TEX a.png\n", "A\n810\nTERRAIN\nBASE_TEX a.png\n",
      "A\n800\nFOREST\nBASE_TEX a.png\n",  "X\n800\nTERRAIN\nBASE_TEX a.png\n",
      "A\n800\nTERRAINS\nBASE_TEX a.png\n", "",
  };
  for (const char* c : cases) {
    terrain_info_struct t;
    EXPECT_FALSE(read(c, t)) << c;
    expect_defaults(t);
  }
  terrain_info_struct t;
  std::memset(static_cast<void*>(&t), 0x5a, sizeof t);
  EXPECT_FALSE(io_read_terrain(dir.file("none.ter"), t));
  expect_defaults(t);
  EXPECT_TRUE(fake().loads.empty());
}

// The keyword, delimiter and cursor rules, each a small body after the
// header, with the fields they set.
TEST_F(TerrainDef, StatementTable) {
  struct Case {
    const char* body;
    int32_t     plane, compo, night, border, zap, mode, water, projected;
  };
  const Case cases[] = {
      // Tabs belong to tokens: a tab after the keyword or before it is no
      // statement; after the space it starts the name.
      {"BASE_TEX a.png\nBASE_TEX\tb.png\n\tBASE_TEX b.png\n", 3050, 0, 0, 0, 0, 0, 0, 0},
      {"BASE_TEX \tb.png\n", 3050, 0, 0, 0, 0, 0, 0, 0},
      // Spaces before the keyword and between keyword and name.
      {"   BASE_TEX    a.png   \r\n", 3050, 0, 0, 0, 0, 0, 0, 0},
      // The name runs to the end of the text; a flag ending the text counts.
      {"BASE_TEX a.png", 3050, 0, 0, 0, 0, 0, 0, 0},
      {"BASE_TEX a.png\nNO_ALPHA", 3050, 0, 0, 0, 1, 0, 0, 0},
      {"BASE_TEX a.png\nWET", 3050, 0, 0, 0, 0, 0, 1, 0},
      // A value keyword ending the text, or its line, is no statement.
      {"BASE_TEX a.png\nLIT_TEX", 3050, 0, 0, 0, 0, 0, 0, 0},
      {"BASE_TEX a.png\nLIT_TEX\nBORDER_TEX\r\n", 3050, 0, 0, 0, 0, 0, 0, 0},
      // After a name the line goes on; after a flag it is dropped.
      {"BASE_TEX a.png NO_ALPHA\n", 3050, 0, 0, 0, 1, 0, 0, 0},
      {"BORDER_TEX_WRAP x WET\nBASE_TEX a.png\n", 3051, 0, 0, 3050, 0, 0, 1, 0},
      {"BASE_TEX a.png COMPOSITE_TEX c.png\n", 3050, 3051, 0, 0, 0, 1, 0, 0},
      {"BASE_TEX a.png b.png WET\n", 3050, 0, 0, 0, 0, 0, 0, 0},
      {"BASE_TEX a.png\nBASE_ALPHA_INVERT COMPOSITE_ALPHA_INVERT\n", 3050, 0, 0, 0, 0, 2, 0, 0},
      // Glued, lower case, CR LF after a flag.
      {"BASE_TEX a.png\nWETLAND\nno_alpha\nNO_ALPHAx\n", 3050, 0, 0, 0, 0, 0, 0, 0},
      {"BASE_TEX a.png\r\nWET\r\nNO_ALPHA\r\n", 3050, 0, 0, 0, 1, 0, 1, 0},
      // The end line: "99" then CR or LF at the cursor; not with a blank
      // after or before it, nor as the last two bytes.
      {"BASE_TEX a.png\n99\nWET\n", 3050, 0, 0, 0, 0, 0, 0, 0},
      {"BASE_TEX a.png\n99\r\nWET\n", 3050, 0, 0, 0, 0, 0, 0, 0},
      {"BASE_TEX a.png\n99 \nWET\n", 3050, 0, 0, 0, 0, 0, 1, 0},
      {"BASE_TEX a.png\n 99\nWET\n", 3050, 0, 0, 0, 0, 0, 1, 0},
      {"BASE_TEX a.png\n99x\nWET\n99", 3050, 0, 0, 0, 0, 0, 1, 0},
      // Later statements win; composites OR in bit 1; the wrap forms.
      {"BASE_TEX a.png\nBASE_TEX_NOWRAP b.png\n", 3051, 0, 0, 0, 0, 0, 0, 0},
      {"BASE_TEX a.png\nCOMPOSITE_TEX c.png\nCOMPOSITE_TEX_NOWRAP d.png\n", 3050, 3052, 0, 0, 0, 1, 0, 0},
      {"BASE_TEX a.png\nLIT_TEX n.png\nLIT_TEX_NOWRAP m.png\nBORDER_TEX b.png\n", 3050, 0, 3052, 3053, 0, 0, 0, 0},
      // The alpha and border bits: 14 without a composite, 15 with one.
      {"COMPOSITE_BORDERS\nBASE_ALPHA_INVERT\nCOMPOSITE_ALPHA_INVERT\nBASE_ALPHA_INVERT\nBASE_TEX a.png\n", 3050, 0,
       0, 0, 0, 14, 0, 0},
      {"COMPOSITE_ALPHA_INVERT\nBASE_TEX a.png COMPOSITE_TEX c.png\nCOMPOSITE_BORDERS\nBASE_ALPHA_INVERT\n", 3050,
       3051, 0, 0, 0, 15, 0, 0},
      // Whole numbers after "PROJECTED"; a keyword after them acts.
      {"BASE_TEX a.png\nPROJECTED 500 250 WET\n", 3050, 0, 0, 0, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    fake() = FakeImages{};
    const terrain_info_struct t = ok(c.body);
    EXPECT_EQ(t.plane_tex_ref, c.plane);
    EXPECT_EQ(t.compo_tex_ref, c.compo);
    EXPECT_EQ(t.night_tex_ref, c.night);
    EXPECT_EQ(t.plane_bor_ref, c.border);
    EXPECT_EQ(t.zap_alpha, c.zap);
    EXPECT_EQ(t.composite_mode, c.mode);
    EXPECT_EQ(t.is_water, c.water);
    EXPECT_EQ(t.projected, c.projected);
  }
}

TEST_F(TerrainDef, FilterFlagsFollowTheKeyword) {
  ok("BASE_TEX a.png\nBASE_TEX_NOWRAP b.png\nCOMPOSITE_TEX c.png\nCOMPOSITE_TEX_NOWRAP d.png\n"
     "LIT_TEX e.png\nLIT_TEX_NOWRAP f.png\nBORDER_TEX g.png\nBORDER_TEX_WRAP h.png\n");
  const std::vector<std::pair<int, const char*>> want = {
      {kWrap, "a.png"},   {kNoWrap, "b.png"}, {kWrap, "c.png"},        {kNoWrap, "d.png"},
      {kWrap, "e.png"},   {kNoWrap, "f.png"}, {kBorderClamp, "g.png"}, {kBorderWrap, "h.png"}};
  ASSERT_EQ(fake().loads.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(fake().loads[i].filter, want[i].first) << i;
    EXPECT_EQ(fake().loads[i].path, img(want[i].second)) << i;
  }
}

TEST_F(TerrainDef, ProjectionNumbers) {
  struct Case {
    const char* body;
    float       px, pz, cx, cz;
  };
  const Case cases[] = {
      {"PROJECTED 500 250\n", 500, 250, 500, 250},
      // No decimal point in whole numbers: "." counts as digit -2.
      {"PROJECTED 1.5 -+20\n", 85, 20, 85, 20},
      {"PROJECTED -20 7\n", -20, 7, -20, 7},
      // The composite keeps its own sizes, before or after.
      {"COMPOSITE_PROJECTED 100 200\nPROJECTED 500 250\n", 500, 250, 100, 200},
      {"PROJECTED 500 250\nCOMPOSITE_PROJECTED 100 200\n", 500, 250, 100, 200},
      // A composite projection alone sizes the base too.
      {"COMPOSITE_PROJECTED 100 200\n", 100, 200, 100, 200},
      // One number under LF takes the next line's first word; under CR LF
      // the second reads 0 and the next line is read whole.
      {"PROJECTED 500\n250 WET\n", 500, 250, 500, 250},
      {"PROJECTED 500\r\n250 WET\r\n", 500, 0, 500, 0},
      // Longer than 32 bits wraps: 2^32 + 1 reads 1.
      {"PROJECTED 4294967297 3\n", 1, 3, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const terrain_info_struct t = ok(std::string("BASE_TEX a.png\n") + c.body);
    EXPECT_EQ(t.projected, 1);
    EXPECT_EQ(t.plane_projection.x_tex_size_m, c.px);
    EXPECT_EQ(t.plane_projection.y_tex_size_m, c.pz);
    EXPECT_EQ(t.compo_projection.x_tex_size_m, c.cx);
    EXPECT_EQ(t.compo_projection.y_tex_size_m, c.cz);
  }
  // "WET" after a line-crossing second number acts; after CR LF it is lost.
  EXPECT_EQ(ok("BASE_TEX a.png\nPROJECTED 500\n250 WET\n").is_water, 1);
  EXPECT_EQ(ok("BASE_TEX a.png\nPROJECTED 500\r\n250 WET\r\n").is_water, 0);
}

TEST_F(TerrainDef, BumpValues) {
  struct Case {
    const char* body;
    float       f1, a1, f2, a2;
  };
  const Case cases[] = {
      {"BUMPY 2 0.05 8 0.01\n", 2.0f, 0.05f, 8.0f, 0.01f},
      {"BUMPY -1 +.5 3. 0\n", -1.0f, 0.5f, 3.0f, 0.0f},
      {"BUMPY 2\n3 4 5\n", 2.0f, 3.0f, 4.0f, 5.0f},
      {"BUMPY 1 1 1 1\nBUMPY 9 8 7 6\n", 9.0f, 8.0f, 7.0f, 6.0f},
      {"BUMPY\nWET\n", 1.0f, 0.025f, 4.0f, 0.025f},
      // Missing at the end of the text: 0, not the default.
      {"BUMPY 2 0.05", 2.0f, 0.05f, 0.0f, 0.0f},
      // No exponent: "e" is a digit worth 53, so "1e3" reads 633.
      {"BUMPY 1e3 1 1 1\n", 633.0f, 1.0f, 1.0f, 1.0f},
      {"BUMPY 1 1 1 1", 1.0f, 1.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const terrain_info_struct t = ok(std::string("BASE_TEX a.png\n") + c.body);
    EXPECT_FLOAT_EQ(t.bump_freq1, c.f1);
    EXPECT_FLOAT_EQ(t.bump_amp1, c.a1);
    EXPECT_FLOAT_EQ(t.bump_freq2, c.f2);
    EXPECT_FLOAT_EQ(t.bump_amp2, c.a2);
  }
  // "WET" with "BUMPY": both kept.
  const terrain_info_struct w = ok("BASE_TEX a.png\nWET\nBUMPY 2 0.05 8 0.01\n");
  EXPECT_EQ(w.is_water, 1);
  EXPECT_FLOAT_EQ(w.bump_freq2, 8.0f);
  // A value past the float range is infinite, kept as read.
  const terrain_info_struct inf = ok("BASE_TEX a.png\nBUMPY 1" + std::string(50, '0') + " 1 1 1\n");
  EXPECT_TRUE(std::isinf(inf.bump_freq1));
}

TEST_F(TerrainDef, TextureUnitsDecideTheComposite) {
  const std::string body = "BASE_TEX a.png\nCOMPOSITE_TEX c.png\nBASE_ALPHA_INVERT\nCOMPOSITE_ALPHA_INVERT\n"
                           "COMPOSITE_BORDERS\nPROJECTED 10 20\n";
  for (int units : {2, 3, 4}) {
    SCOPED_TRACE(units);
    fake()            = FakeImages{};
    ren.num_tex_units = units;
    const terrain_info_struct t = ok(body);
    EXPECT_EQ(t.compo_tex_ref, units <= 2 ? 0 : 3051);
    EXPECT_EQ(t.composite_mode, units <= 2 ? 0 : 15);
    EXPECT_EQ(t.zap_alpha, units <= 2 ? 1 : 0);
    EXPECT_EQ(t.projected, 1);
    EXPECT_EQ(t.compo_projection.y_tex_size_m, 20.0f);
    EXPECT_EQ(fake().loads.size(), 2u) << "the composite is loaded all the same";
  }
  // Two units and no composite: the bits stay.
  ren.num_tex_units = 2;
  EXPECT_EQ(ok("BASE_TEX a.png\nBASE_ALPHA_INVERT\nCOMPOSITE_ALPHA_INVERT\nCOMPOSITE_BORDERS\n").composite_mode, 14);
}

TEST_F(TerrainDef, AlertsCarryTheirLinesAndSourceLines) {
  struct Kw {
    const char* word;
    int         locate, load;
  };
  const Kw kws[] = {{"BASE_TEX", 1811, 1813},        {"BASE_TEX_NOWRAP", 1823, 1825},
                    {"COMPOSITE_TEX", 1835, 1837},   {"COMPOSITE_TEX_NOWRAP", 1848, 1850},
                    {"LIT_TEX", 1861, 1863},         {"LIT_TEX_NOWRAP", 1873, 1875},
                    {"BORDER_TEX", 1885, 1887},      {"BORDER_TEX_WRAP", 1897, 1899}};
  for (const Kw& k : kws) {
    SCOPED_TRACE(k.word);
    const AlertRecord miss = fails(std::string(k.word) + " missing.png\n");
    EXPECT_EQ(miss.l1, "Error, could not locate image for terrain");
    EXPECT_EQ(miss.l2, "");
    EXPECT_EQ(miss.l3, dir.path());
    EXPECT_EQ(miss.l4, "missing.png");
    EXPECT_EQ(miss.kind, ALERT_FATAL);
    EXPECT_EQ(std::string(miss.file), "fin_scn");
    EXPECT_EQ(miss.line, k.locate);
    const AlertRecord zero = fails(std::string(k.word) + " zero.png");
    EXPECT_EQ(zero.l1, "Error, could not load image for terrain");
    EXPECT_EQ(zero.l2, dir.path());
    EXPECT_EQ(zero.l3, "zero.png");
    EXPECT_EQ(zero.l4, img("zero.png"));
    EXPECT_EQ(zero.line, k.load);
  }
  // The keyword, a space and nothing: an empty name, found nowhere.
  const AlertRecord empty = fails("BASE_TEX \r\n");
  EXPECT_EQ(empty.l1, "Error, could not locate image for terrain");
  EXPECT_EQ(empty.l4, "");
  // No base image: the flag ate the rest of its line; an end line first.
  for (const char* body : {"NO_ALPHA BASE_TEX a.png\n", "99\nBASE_TEX a.png\n", "", "COMPOSITE_TEX c.png\n"}) {
    SCOPED_TRACE(body);
    const AlertRecord none = fails(body);
    EXPECT_EQ(none.l1, "Error, never got base texture,");
    EXPECT_EQ(none.l2, "");
    EXPECT_EQ(none.l3, "");
    EXPECT_EQ(none.l4, dir.file("t.ter"));
    EXPECT_EQ(none.line, 1975);
  }
}

// The images a definition will load, listed ahead of its read with the real
// search: found beside the file, each with its keyword's filter, in the
// file's order. An image found nowhere and a file without a base image are
// passed over with no alert (the read itself reports them), and nothing is
// loaded.
TEST_F(TerrainDef, ImagesAreListedInOrderWithoutLoadingOrAlerts) {
  for (const char* name : {"grass.png", "lit.png", "edge.png"}) dir.write(name, "not read");
  using Listed = std::vector<std::pair<std::string, int32_t>>;
  struct Case {
    const char* what;
    std::string bytes;
    bool        ok;
    Listed      images;
  } cases[] = {
      {"every kind",
       kHead + "BASE_TEX grass.png\r\nLIT_TEX_NOWRAP lit.png\r\nCOMPOSITE_TEX missing.png\r\nBORDER_TEX edge.png\r\n",
       true,
       {{img("grass.png"), kWrap}, {img("lit.png"), kNoWrap}, {img("edge.png"), kBorderClamp}}},
      {"no base image", kHead + "LIT_TEX lit.png\r\n", true, {{img("lit.png"), kWrap}}},
      {"a bad version", "A\r\n700\r\nTERRAIN\r\n\r\nBASE_TEX grass.png\r\n", false, {}},
  };
  for (const Case& c : cases) {
    dir.write("t.ter", c.bytes);
    std::vector<TerrainImage> out;
    EXPECT_EQ(io_list_terrain_images(dir.file("t.ter"), out), c.ok) << c.what;
    Listed got;
    for (const TerrainImage& i : out) got.emplace_back(i.path, i.filter);
    EXPECT_EQ(got, c.images) << c.what;
  }
  EXPECT_TRUE(test_alerts().empty());
  EXPECT_TRUE(fake().loads.empty());
}

// While a region's definitions are held, each file goes into one reserved
// range (its pages kept after its reader is done) and the hold's end gives
// the range back: the next hold's first file lands where the last one's
// did. Outside a hold each file is mapped on its own. A definition reads the
// same either way.
TEST_F(TerrainDef, HeldDefinitionsShareOneRangeUntilTheHoldEnds) {
  dir.write("a.ter", kHead + "BASE_TEX a.png\nNO_ALPHA\n");
  dir.write("b.ter", kHead + "BASE_TEX b.png\nWET\n");
  terrain_image_io_set(&fake_io);
  terrain_info_struct outside_a, outside_b;
  ASSERT_TRUE(io_read_terrain(dir.file("a.ter"), outside_a));
  ASSERT_TRUE(io_read_terrain(dir.file("b.ter"), outside_b));

  auto held_starts = [&](terrain_info_struct* a, terrain_info_struct* b) {
    io_definition_files_hold(true);
    std::vector<const unsigned char*> starts;
    for (const char* name : {"a.ter", "b.ter"}) {
      TolvMappedFile f(nullptr, nullptr);
      starts.push_back(io_map_definition(&f, dir.file(name).c_str(), 1u << 20));
      EXPECT_EQ(std::string((const char*)f.begin(), f.size()).substr(0, kHead.size()), kHead) << name;
    }
    EXPECT_TRUE(io_read_terrain(dir.file("a.ter"), *a));
    EXPECT_TRUE(io_read_terrain(dir.file("b.ter"), *b));
    io_definition_files_hold(false);
    return starts;
  };
  terrain_info_struct held_a, held_b, again_a, again_b;
  const std::vector<const unsigned char*> first = held_starts(&held_a, &held_b);
  const std::vector<const unsigned char*> next  = held_starts(&again_a, &again_b);
  terrain_image_io_set(nullptr);

  ASSERT_TRUE(first[0] && first[1]);
  EXPECT_GT(first[1], first[0]) << "the second file follows the first in the range";
  EXPECT_LT(first[1] - first[0], 64 << 10) << "a page and a guard page apart, not mappings of their own";
  EXPECT_EQ(next[0], first[0]) << "the hold's end gave the range back whole";
  for (const terrain_info_struct* t : {&held_a, &again_a}) {
    EXPECT_EQ(std::memcmp(t, &outside_a, sizeof outside_a), 0);
  }
  for (const terrain_info_struct* t : {&held_b, &again_b}) {
    EXPECT_EQ(std::memcmp(t, &outside_b, sizeof outside_b), 0);
  }
}
