// The object reader: statements and records of both versions into command
// lists, joining and dropping, normals, the box and default range, the
// texture names, repeat and failed loads, and the fatal alerts. Objects are
// written with the content tools' object writer into a temporary program
// folder; no texture exists there, so no image is loaded.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "library_writer.h"
#include "obj_writer.h"
#include "scenery/IO_OBJ.h"
#include "scenery/io_locate.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

class ObjLoad : public ::testing::Test {
protected:
  TestTempDir app;
  std::optional<LogCapture> xer_log;  // "Error.out"
  std::string saved_app;

  void SetUp() override {
    test_reset_records();
    saved_app = app_path;
    set_resource_paths(app.path().c_str());
    scenery_packages.clear();
    dsf_library.clear();
    vec_mod.clear();
    vec_mod_index.clear();
    obj_reset_statics();
    con.degtorad   = (float)(M_PI / 180.0);
    ren.FOV        = 60;
    mnw.x_res_now  = 1024;
    mnw.track_net  = 0;
    xer_log.emplace();
  }
  void TearDown() override {
    xer_log.reset();
    vec_mod.clear();
    vec_mod_index.clear();
    set_resource_paths(saved_app.c_str());
  }
  std::string log() { return xer_log->text_lf(); }
  // Writes 'text' as objects/<name> and loads it.
  int load(const std::string& name, const std::string& text) {
    app.write("objects/" + name, text);
    return build_obs("objects/" + name, 0, 0);
  }
  static std::vector<int> codes(int lod = 0) {
    std::vector<int> out;
    for (const vec_act_struct& r : obj_last_read_records.at((size_t)lod)) out.push_back(r.act);
    return out;
  }
};

OBJW_Statement tri(float y = 0) {
  OBJW_Statement s;
  s.keyword = "tri";
  s.points  = {{0, y, 0, 0, 0}, {1, y, 0, 1, 0}, {0, y, 1, 0, 1}};
  return s;
}
OBJW_Statement lite() { return OBJW_Light(0, 1, 0, 10, 10, 10); }
OBJW_Statement quad(const char* kw) {
  OBJW_Statement s;
  s.keyword = kw;
  s.points  = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}};
  return s;
}
OBJW_Statement loader_word(const char* kw, std::vector<float> values = {}) {
  OBJW_Statement s;
  s.keyword = kw;
  s.values  = std::move(values);
  return s;
}
std::string obj700(std::vector<OBJW_Statement> st, const std::string& tex = "tex") {
  OBJW_Object700 o;
  o.texture    = tex;
  o.statements = std::move(st);
  return OBJW_Text(o);
}

// Command-code sequences of whole files (the trailing 37 and the resets
// before it included).
TEST_F(ObjLoad, StatementListsJoinDropAndSwitchTextures) {
  const std::vector<int> Q = {12, 15, 15, 15, 15, 19};
  struct Case {
    const char*                 name;
    std::vector<OBJW_Statement> st;
    std::vector<int>            want;
  } cases[] = {
      {"header_only", {}, {37}},
      // The first record of a level clears the previous command, so the
      // joins start after a light.
      {"tri_tri", {lite(), tri(), tri()}, {1, 13, 17, 3, 12, 15, 15, 15, 12, 15, 15, 15, 19, 37}},
      {"first_tri_alone", {tri(), tri()}, {3, 12, 15, 15, 15, 19, 3, 12, 15, 15, 15, 19, 37}},
      {"smooth_noop",
       {lite(), tri(), loader_word("ATTR_shade_smooth"), tri()},
       {1, 13, 17, 3, 12, 15, 15, 15, 12, 15, 15, 15, 19, 37}},
      {"lights_join", {lite(), lite(), lite()}, {1, 13, 17, 1, 13, 13, 17, 37}},
      {"flat_breaks",
       {tri(), loader_word("ATTR_shade_flat"), tri()},
       {3, 12, 15, 15, 15, 19, 24, 3, 12, 15, 15, 15, 19, 25, 37}},
      {"cockpit_switch",
       {quad("quad"), quad("quad_cockpit"), quad("quad")},
       {4, 12, 15, 15, 15, 15, 19, 39, 5, 12, 15, 15, 15, 15, 19, 38, 4, 12, 15, 15, 15, 15, 19, 37}},
      {"cockpit_last", {quad("quad_cockpit")}, {39, 5, 12, 15, 15, 15, 15, 19, 38, 37}},
      {"attr_unknown", {loader_word("ATTRfoo"), tri()}, {40, 3, 12, 15, 15, 15, 19, 37}},
      {"mixed_case", {loader_word("TrI"), loader_word("SHADE_FLAT")}, {}},  // filled below
      // A smoke record between two triangles is no end record: no join.
      {"smoke_between",
       {lite(), tri(), loader_word("smoke_black", {1, 2, 3, 4}), tri()},
       {1, 13, 17, 3, 12, 15, 15, 15, 19, 22, 3, 12, 15, 15, 15, 19, 37}},
      {"polygon_zero", {[] { OBJW_Statement s; s.keyword = "polygon"; s.count = 0; return s; }(), tri()},
       {3, 12, 15, 15, 15, 19, 37}},
      {"colour_change_and_reset",
       {loader_word("ATTR_ambient_rgb", {0.2f, 0.2f, 0.2f}), loader_word("ATTR_difuse_rgb", {1, 0, 0}), loader_word("ATTR_poly_os", {2.7f})},
       {27, 35, 35, 27, 37}},
  };
  cases[9].st[0].points = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 1}};
  cases[9].want         = {3, 12, 15, 15, 15, 19, 24, 25, 37};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int M = load(std::string(c.name) + ".obj", obj700(c.st));
    ASSERT_GE(M, 0);
    EXPECT_EQ(codes(), c.want);
  }
  (void)Q;
}

TEST_F(ObjLoad, PolygonOffsetAndColoursStoredAsWritten) {
  const int M = load("os.obj", obj700({loader_word("ATTR_poly_os", {2.7f}), loader_word("ATTR_shiny_rat", {0.5f}),
                                       OBJW_Light(0, 0, 0, 99, 99, 99)}));
  ASSERT_GE(M, 0);
  const auto& r = obj_last_read_records[0];
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[0].act, 35);
  EXPECT_FLOAT_EQ(r[0].dat[0], 2.7f);
  EXPECT_EQ(r[1].act, 30);
  EXPECT_EQ(r[3].act, 13);
  EXPECT_FLOAT_EQ(r[3].dat[3], 9.9f);
  EXPECT_FLOAT_EQ(r[3].dat[5], 9.9f);
}

TEST_F(ObjLoad, BoxCullSphereAndDefaultRange) {
  // Header only: nothing, range 0.
  int M = load("empty.obj", obj700({}));
  EXPECT_EQ(vec_mod[M].cull_radius, 0);
  EXPECT_EQ(vec_mod[M].vec_lod[0].dis_near_sqr, 0);
  EXPECT_EQ(vec_mod[M].vec_lod[0].dis_far_sqr, 0);
  EXPECT_TRUE(vec_mod[M].vec_lod[0].vec_act.empty() || vec_mod[M].vec_lod[0].vec_act.size() <= 1);
  // One light: a box of size 0.
  M = load("light.obj", obj700({OBJW_Light(3, 4, 5, 10, 0, 0)}));
  EXPECT_EQ(vec_mod[M].cull_radius, 0);
  EXPECT_FLOAT_EQ(vec_mod[M].cull_center_xyz[1], 4);
  EXPECT_EQ(vec_mod[M].vec_lod[0].dis_far_sqr, 0);
  EXPECT_FLOAT_EQ(obj_last_read_records[0][1].dat[3], 1.0f);
  // 10 x 2 x 4 m: lesser_top 2, far 0.5*2*512/tan 30 deg*1.5 = 1330.2 m;
  // radius the whole diagonal sqrt(100+4+16).
  M = load("box.obj", obj700(OBJW_Box(0, 0, 10, 2, 4)));
  EXPECT_NEAR(std::sqrt(vec_mod[M].vec_lod[0].dis_far_sqr), 1330.2, 0.2);
  EXPECT_NEAR(vec_mod[M].cull_radius, std::sqrt(120.0), 1e-4);
  EXPECT_FLOAT_EQ(vec_mod[M].cull_center_xyz[1], 1);
}

// A stored field of view no frustum can have (0 from an old preference
// file, or past 180) ranges the box as the 45 degrees the frame draws with:
// 0.5*2*512/tan 22.5 deg*1.5 = 1854.1 m, where a 0 gave an endless range.
TEST_F(ObjLoad, DefaultRangeTakesTheUsableFieldOfView) {
  const float unusable[] = {0.0f, -10.0f, 180.0f, std::nanf("")};
  for (size_t i = 0; i < std::size(unusable); ++i) {
    SCOPED_TRACE(i);
    ren.FOV     = unusable[i];
    const int M = load("box" + std::to_string(i) + ".obj", obj700(OBJW_Box(0, 0, 10, 2, 4)));
    EXPECT_NEAR(std::sqrt(vec_mod[M].vec_lod[0].dis_far_sqr), 1854.1, 0.2);
  }
}

TEST_F(ObjLoad, TwoLevelsOfDetail) {
  const int M = load("lod.obj", obj700({loader_word("ATTR_LOD", {0, 1000}), loader_word("ATTR_shade_flat"), tri(),
                                        loader_word("ATTR_LOD", {1000, 5000}), quad("quad")}));
  ASSERT_EQ(vec_mod[M].vec_lod.size(), 2u);
  EXPECT_EQ(vec_mod[M].vec_lod[0].dis_near_sqr, 0);
  EXPECT_EQ(vec_mod[M].vec_lod[0].dis_far_sqr, 1e6f);
  EXPECT_EQ(vec_mod[M].vec_lod[1].dis_near_sqr, 1e6f);
  EXPECT_EQ(vec_mod[M].vec_lod[1].dis_far_sqr, 2.5e7f);
  EXPECT_EQ(codes(0), (std::vector<int>{36, 24, 3, 12, 15, 15, 15, 19, 25, 36}));
  EXPECT_EQ(codes(1), (std::vector<int>{4, 12, 15, 15, 15, 15, 19, 37}));
}

TEST_F(ObjLoad, NormalsPerPrimitive) {
  OBJW_Statement fan;
  fan.keyword = "tri_fan";
  fan.count   = 4;
  fan.points  = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 0, 1, 0, 0}, {0, 0, 1, 0, 0}};
  OBJW_Statement strip;
  strip.keyword = "tri_strip";
  strip.count   = 3;
  strip.points  = {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {1, 0, 0, 0, 0}};
  OBJW_Statement upright = tri();
  upright.points         = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 2, 0, 0, 0}};
  load("n.obj", obj700({tri(), loader_word("ATTR_shade_flat"), upright, fan, strip}));
  const auto&         r = obj_last_read_records[0];
  std::vector<float> normals;
  for (const vec_act_struct& a : r)
    if (a.act == 12) normals.insert(normals.end(), a.dat, a.dat + 3);
  // tri: (v0 - v1) x (v2 - v1) = (-1,0,0) x (-1,0,1) = (0,1,0).
  // upright: (-1,0,0) x (-1,2,0) = (0,0,-2) -> (0,0,-1).
  // fan: first (0,1,0) (C1 = C2); second C1 v0, C2 v2, C3 v3 (last, uses
  // the fan's third vertex): (-1,0,-1) x (-1,0,0) = (0,1,0).
  // strip, first: C1 the start record (origin), C2 v1, C3 v0:
  // (0,0,-1) x (0,0,-1) = 0 -> (0,1,0); second: C1 v0, C2 v2 (beyond: the
  // end record, its position the origin) ... only the first is checked.
  const std::vector<float> want = {0, 1, 0, 0, 0, -1, 0, 1, 0, 0, 1, 0};
  ASSERT_GE(normals.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(normals[i], want[i], 1e-6) << i;
}

TEST_F(ObjLoad, Version2Records) {
  OBJW_Object2 o;
  o.texture = "tex";
  o.records.push_back({-3, {}, {{0, 0, 0, 1, 0, 0, 0, 1, 0, 0}, {0, 1, 0, 1, 1, 0, 0, 1, 1, 1},
                                {0, 2, 0, 1, 2, 0, 0, 1, 2, 2}}});
  o.records.push_back({4, {0, 1, 0, 1}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
  o.records.push_back({17, {}, {}});  // unlisted and positive: nothing
  o.records.push_back({1, {99, 0, 10}, {{5, 6, 7}}});
  const int M = load("v2.obj", OBJW_Text(o));
  ASSERT_GE(M, 0);
  EXPECT_EQ(codes(), (std::vector<int>{9, 12, 15, 15, 12, 15, 15, 12, 15, 15, 19, 4, 12, 15, 15, 15, 15, 19, 1,
                                       13, 17, 37}));
  const auto& r = obj_last_read_records[0];
  // The pair's first vertex (x1 y1 z1, s1, t1), second (x2 y2 z2, s2, t2).
  EXPECT_EQ(r[2].dat[0], 0);
  EXPECT_EQ(r[3].dat[0], 1);
  EXPECT_EQ(r[8].dat[1], 2);
  // Type 4 with a b c d = 0 1 0 1: (1,1), (1,0), (0,0), (0,1).
  const float st[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r[13 + i].dat[3], st[i][0]) << i;
    EXPECT_EQ(r[13 + i].dat[4], st[i][1]) << i;
  }
  EXPECT_FLOAT_EQ(r[19].dat[3], 9.9f);
  EXPECT_FLOAT_EQ(r[19].dat[5], 1.0f);
  EXPECT_FLOAT_EQ(r[19].dat[2], 7);
}

TEST_F(ObjLoad, RepeatAndFailedPathsWithTraces) {
  mnw.track_net = 1;
  app.write("objects/a.obj", obj700({tri()}));
  const int M = build_obs("objects/a.obj", 0, 0);
  ASSERT_GE(M, 0);
  const std::string before = log();
  EXPECT_NE(before.find("OK this model is #" + std::to_string(M)), std::string::npos);
  EXPECT_EQ(build_obs("objects/a.obj", 0, 0), M);
  EXPECT_EQ(log().substr(before.size()),
            "Will try to read the OBJ, hard_path=objects/a.obj\nWe already have that object! Index=" +
                std::to_string(M) + ", so we will use that index rather than re-loading the object.\n");
  const int again = build_obs("objects/a.obj", 0, 1);
  EXPECT_NE(again, M);
  EXPECT_EQ(vec_mod_index["objects/a.obj"], M);

  const size_t n = vec_mod.size();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(build_obs("objects/missing.obj", 0, 0), -1);
  EXPECT_EQ(vec_mod.size(), n);
  EXPECT_NE(log().find("version=0 (version=0 means the file could not be opened!)"), std::string::npos);
  app.write("objects/v800.obj", "A\r\n800\r\n\r\ntex\r\nend\r\n");
  EXPECT_EQ(build_obs("objects/v800.obj", 0, 0), -1);
}

TEST_F(ObjLoad, TextureNameCutAt149) {
  const std::string longname(200, 'b');
  load("long.obj", obj700({}, longname));
  const std::string l = log();
  EXPECT_NE(l.find(longname.substr(0, 149) + ".png"), std::string::npos) << l;
  EXPECT_EQ(l.find(longname.substr(0, 150)), std::string::npos);
}

TEST_F(ObjLoad, FatalAlerts) {
  app.write("objects/bad.obj", obj700({loader_word("attrfoo")}));
  AlertRecord a = expect_fatal_alert([&] { build_obs("objects/bad.obj", 0, 0); });
  EXPECT_EQ(a.l1, "Bad polygon type in the following:");
  EXPECT_EQ(a.l2, "objects/bad.obj");
  EXPECT_EQ(a.l3, "I cannot find a poly type for:");
  EXPECT_EQ(a.l4, "attrfoo");
  // No "end": the empty word at the end of the input.
  app.write("objects/noend.obj", "A\r\n700\r\n\r\ntex\r\ntri\r\n0 0 0 0 0\r\n1 0 0 0 0\r\n0 0 1 0 0\r\n");
  a = expect_fatal_alert([&] { build_obs("objects/noend.obj", 0, 0); });
  EXPECT_EQ(a.l4, "");
  // A statement cut short.
  app.write("objects/cut.obj", "A\r\n700\r\n\r\ntex\r\ntri\r\n0 0 0 0 0\r\n1 0");
  a = expect_fatal_alert([&] { build_obs("objects/cut.obj", 0, 0); });
  EXPECT_EQ(a.l1, "File-scanning error!");
  // Version 2 without 99.
  app.write("objects/v2cut.obj", "A\r\n2\r\ntex\r\n4 0 1 0 1\r\n0 0 0\r\n");
  a = expect_fatal_alert([&] { build_obs("objects/v2cut.obj", 0, 0); });
  EXPECT_EQ(a.l1, "File-scanning error!");
}

TEST_F(ObjLoad, ByLibraryPath) {
  app.write("Custom Scenery/pkg/objects/t.obj", obj700({tri()}));
  app.write("Custom Scenery/pkg/library.txt", LIBW_Text({{"lib/thing.obj", "objects/t.obj"}}));
  DSF_ScanSceneryFolder();
  const int M = build_obs_lib("lib/thing.obj");
  ASSERT_GE(M, 0);
  EXPECT_EQ(vec_mod[M].path, "Custom Scenery/pkg/objects/t.obj");
  EXPECT_EQ(build_obs_lib("lib/thing.obj"), M);
  EXPECT_EQ(build_obs_lib("lib/none.obj"), -1);
  scenery_packages.clear();
  dsf_library.clear();
}

TEST_F(ObjLoad, LevelOfDetailChoice) {
  const int one = load("one.obj", obj700({loader_word("ATTR_LOD", {0, 10}), tri()}));
  EXPECT_EQ(obj_choose_lod(one, 1e12f), 0);  // a single level at any distance
  const int two = load("two.obj", obj700({loader_word("ATTR_LOD", {0, 100}), tri(), loader_word("ATTR_LOD", {50, 200}), tri()}));
  const struct {
    float dis;
    int   want;
  } cases[] = {{0, 0}, {49, 0}, {50, 1}, {100, 1}, {150, 1}, {200, 1}, {201, -1}};
  for (const auto& c : cases) EXPECT_EQ(obj_choose_lod(two, c.dis * c.dis), c.want) << c.dis;
  EXPECT_EQ(obj_choose_lod(-1, 0), -1);
  EXPECT_EQ(obj_choose_lod((int)vec_mod.size(), 0), -1);
}

TEST_F(ObjLoad, RecordsForListsAndForEveryDraw) {
  // light, hard quad, tri, movie screen, smoke, an unknown attribute.
  const int M = load("split.obj", obj700({lite(), quad("quad_hard"), tri(), quad("quad_movie"),
                                          loader_word("smoke_white", {0, 1, 0, 2}), loader_word("ATTRx")}));
  ASSERT_EQ(codes(), (std::vector<int>{1, 13, 17, 7, 12, 15, 15, 15, 15, 19, 3, 12, 15, 15, 15, 19, 6, 12, 16, 16,
                                       16, 16, 20, 23, 40, 37}));
  // The load kept only what every draw needs.
  std::vector<int> kept;
  for (const vec_act_struct& r : vec_mod[M].vec_lod[0].vec_act) kept.push_back(r.act);
  EXPECT_EQ(kept, (std::vector<int>{1, 13, 17, 7, 12, 15, 15, 15, 15, 6, 16, 16, 16, 16, 20, 23}));
  // The split over the whole list as read.
  vec_mod[M].vec_lod[0].vec_act = obj_last_read_records[0];
  std::string dis, act;
  for (int c = 0; c < (int)vec_mod[M].vec_lod[0].vec_act.size(); ++c) {
    dis += cmd_is_DIS(M, 0, c) ? 'D' : '.';
    act += cmd_is_ACT(M, 0, c) ? 'A' : '.';
  }
  EXPECT_EQ(dis, "...DDDDDDDDDDDDD.D.......D");
  EXPECT_EQ(act, "AAAAAAAAA.......A.AAAAAA..");
}

}  // namespace
