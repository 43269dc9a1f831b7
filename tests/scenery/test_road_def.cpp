// The road network definition reader over small files in a fixture
// package (no image is loaded here: layers with images are in
// test_road_def_gl.cpp), its four fatal alerts, and the heading helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/hl_types.h"
#include "dsf_fixture_package.h"
#include "scenery/road_extrude.h"

namespace {

// Tests write a small file into the fixture package, read it into def and inspect the result. One
// def serves all the reads of a test, so the table loops depend on each read first discarding what
// the last one left.
class RoadDefFile : public DSFPackage {
protected:
  RoadDef_t def;
  // Writes "A / 800 / ROADS" and 'body' as roads.net and reads it.
  bool read(const std::string& body, const std::string& header = "A\n800\nROADS\n") {
    // The default header is a valid one, so a body case holds only the lines it is about. The same
    // file name is used for each call.
    put("roads.net", header + body);
    return def.ReadFromDef(pkg_file("roads.net").c_str());
  }
  const RoadDef_t::RoadType& type(int id) {
    static const RoadDef_t::RoadType none;
    auto it = def.road_types.find(id);
    EXPECT_NE(it, def.road_types.end()) << "road type " << id;
    return it == def.road_types.end() ? none : it->second;
  }
};

TEST_F(RoadDefFile, HeaderDecidesTheResult) {
  struct Case {
    std::string file;
    bool        ok;
    const char* note;
  };
  // The first line must be A or I, the second must give 800 and the third must be the word ROADS.
  // Text after a space is ignored on the last two, which is why "ROADS comment here" passes and
  // "ROADSX" does not.
  const Case cases[] = {
      {"A\n800\nROADS\n", true, "header only"},
      {"I\n800 version\nROADS comment here\n", true, "type word followed by a space"},
      {"I\r\n800\r\nROADS\r\n", true, "CR LF line ends"},
      {"A\n810\nROADS\n", false, "another version"},
      {"B\n800\nROADS\n", false, "neither A nor I"},
      {"A\n800\nROADSX\n", false, "type word runs on"},
      {"A\n800\nFACADE\n", false, "another type"},
      {"", false, "empty file"},
  };
  for (const Case& c : cases) {
    def.road_types[5].width = 1;  // a read empties what was there
    // Leftovers are planted before each case, refused headers included, so the checks below show
    // that a failed read also leaves the definition empty.
    def.texes.push_back(9);
    put("roads.net", c.file);
    EXPECT_EQ(def.ReadFromDef(pkg_file("roads.net").c_str()), c.ok) << c.note;
    EXPECT_TRUE(def.road_types.empty()) << c.note;
    EXPECT_TRUE(def.texes.empty() && def.offsets.empty() && def.texes_lit.empty()) << c.note;
  }
  // A definition file that does not exist gives a plain false, not a fatal alert as a missing
  // image or object named inside one does.
  EXPECT_FALSE(def.ReadFromDef(pkg_file("missing.net").c_str()));
}

// One file per case; each check reads the definition the file gave.
TEST_F(RoadDefFile, BodyRules) {
  using Def = const RoadDef_t&;
  // The check is a function because each body needs its own assertions; the note names the case
  // when one fails.
  struct Case {
    std::string               body;
    std::function<void(Def)>  check;
    const char*               note;
  };
  // Argument orders used below: ROAD_TYPE takes number, width, length, texture index and three
  // colour parts; SEGMENT takes the near and far distance, then dx, dy and s for each of its two
  // ends.
  const Case cases[] = {
      {"ROAD_TYPE 7 12.5 40 1 0.25 0.5 1\n",
       [](Def d) {
         const auto& t = d.road_types.at(7);
         EXPECT_EQ(t.width, 12.5f);
         EXPECT_EQ(t.length, 40.0f);
         EXPECT_EQ(t.tex_index, 1);
         EXPECT_EQ(t.color[0], 0.25f);
         EXPECT_EQ(t.color[2], 1.0f);
         EXPECT_FALSE(t.has_wires);
         // Texture index 1 is stored although no texture was named: a road type line neither
         // checks the index nor adds a layer.
         EXPECT_TRUE(d.texes.empty());
       },
       "a road type's values in order"},
      {"SEGMENT 0 1000 0 0 0 1 0 1\nROAD_TYPE -3 4 10 0 0 0 0\n",
       [](Def d) {
         ASSERT_EQ(d.road_types.count(0), 1u);
         EXPECT_EQ(d.road_types.at(0).segments.size(), 1u);
         // Left open: made without a "ROAD_TYPE" line, no layer, zero values.
         EXPECT_EQ(d.road_types.at(0).tex_index, -1);
         // This zero is the default of a type made by its first segment. Written on a ROAD_TYPE
         // line, a width of 0 would be fatal.
         EXPECT_EQ(d.road_types.at(0).width, 0.0f);
         EXPECT_EQ(d.road_types.count(-3), 1u);
       },
       "segments before any road type belong to type 0; negative numbers"},
      {"ROAD_TYPE 1 10 50 0 1 1 1\nSEGMENT 1 2 0 0.5 0 1 -0.5 128\nSCALE 256\nSEGMENT 0 0 0 0 0 1 0 128\n"
       "ROAD_TYPE 2 10 50 0 1 1 1\nSEGMENT 0 0 0 0 64 1 0 128\nSCALE 1\nSEGMENT 0 0 0 0 0 1 0 128\n",
       [](Def d) {
         const auto& a = d.road_types.at(1).segments;
         ASSERT_EQ(a.size(), 2u);
         EXPECT_EQ(a[0].lod_near, 1.0f);
         EXPECT_EQ(a[0].lod_far, 2.0f);
         EXPECT_EQ(a[0].dy[0], 0.5f);
         EXPECT_EQ(a[0].dy[1], -0.5f);
         EXPECT_EQ(a[0].s[1], 128.0f);  // before the SCALE line
         // The divisor acts when a segment is read, so 128 / 256 gives 0.5 here while the segment
         // above keeps 128.
         EXPECT_EQ(a[1].s[1], 0.5f);
         const auto& b = d.road_types.at(2).segments;
         ASSERT_EQ(b.size(), 2u);
         EXPECT_EQ(b[0].s[0], 0.25f);  // the scale carries over to the next type
         EXPECT_EQ(b[1].s[1], 128.0f);  // SCALE 1 stops the division
       },
       "SCALE divides the s of later segments"},
      {"SCALE 0\nSEGMENT 0 0 0 0 3 1 0 4\nSCALE -\nSEGMENT 0 0 0 0 3 1 0 4\n",
       [](Def d) {
         // The second SCALE has a lone minus sign for its number and acts like 0. In both segments
         // s stays as written, 3 and 4.
         const auto& a = d.road_types.at(0).segments;
         ASSERT_EQ(a.size(), 2u);
         EXPECT_EQ(a[0].s[0], 3.0f);
         EXPECT_EQ(a[1].s[1], 4.0f);
       },
       "a SCALE of 0 divides nothing"},
      {"ROAD_TYPE 1 10 50 0 1 1 1\nSEGMENT 0 0 0 0 0 1 0 1\nROAD_TYPE 1 8 20 2 0 0 0\nSEGMENT 0 0 0 0 0 1 0 1\n",
       [](Def d) {
         ASSERT_EQ(d.road_types.size(), 1u);
         const auto& t = d.road_types.at(1);
         EXPECT_EQ(t.width, 8.0f);
         EXPECT_EQ(t.tex_index, 2);
         // One segment came before the second ROAD_TYPE line and one after it; both hang on type
         // 1.
         EXPECT_EQ(t.segments.size(), 2u);
       },
       "a second ROAD_TYPE line for one number replaces values, keeps lists"},
      {"ROAD_TYPE 4 10 50 0 1 1 1\nWIRE 10 2000 0.5 12 0.4\nROAD_TYPE 5 10 50 0 1 1 1\n",
       [](Def d) {
         const auto& w = d.road_types.at(4).wires;
         ASSERT_EQ(w.size(), 1u);
         EXPECT_EQ(w[0].lod_far, 2000.0f);
         EXPECT_EQ(w[0].dx, 0.5f);
         EXPECT_EQ(w[0].dy, 12.0f);
         EXPECT_EQ(w[0].droop_rat, 0.4f);
         // The flag belongs to the type that was current at the WIRE line, while the layer it
         // brings is held once for the whole definition.
         EXPECT_TRUE(d.road_types.at(4).has_wires);
         EXPECT_FALSE(d.road_types.at(5).has_wires);
         // The wire layer alone: slot 354, offset 0, no night entry.
         EXPECT_EQ(d.texes, std::vector<int32_t>{ROAD_WIRE_SLOT});
         EXPECT_EQ(d.offsets, std::vector<int32_t>{0});
         EXPECT_TRUE(d.texes_lit.empty());
       },
       "a WIRE line adds the wire layer"},
      {"TEXTURE_LIT missing_LIT.png\nWIRE 0 0 0 1 0\n",
       [](Def d) {
         EXPECT_EQ(d.texes_lit_str, std::vector<std::string>{"missing_LIT.png"});
         // The first 0 stands for the image that was not found, the second for the wire layer.
         // Unlike a missing TEXTURE image, a missing night image is not fatal, and its name is
         // kept.
         EXPECT_EQ(d.texes_lit, (std::vector<int32_t>{0, 0}));
         EXPECT_EQ(d.texes, std::vector<int32_t>{ROAD_WIRE_SLOT});
       },
       "a night image not found is slot 0; the wire layer adds its 0"},
      {"ROAD_TYPE 1 10 50 0 1 1 1\nOBJECT pole.obj 0.5 90 1 30 10\nOBJECT pole.obj 1 0 0 0 1\n"
       "OBJECT pole.obj 0 0 -1 0 1\nOBJECT pole.obj 0 0 2 0 1\n",
       [](Def d) {
         const auto& o = d.road_types.at(1).objects;
         ASSERT_EQ(o.size(), 4u);
         EXPECT_EQ(o[0].model_name, "pole.obj");
         EXPECT_GE(o[0].model_index, 0);
         EXPECT_EQ(o[1].model_index, o[0].model_index);  // loaded once
         EXPECT_EQ(o[0].dx, 0.5f);
         EXPECT_EQ(o[0].rotation, 90.0f);
         EXPECT_EQ(o[0].dist, 30.0f);
         EXPECT_EQ(o[0].offset, 10.0f);
         // The third number of the four lines is 1, 0, -1 and 2, which gives true, false, false
         // and true: a negative value does not count as set.
         EXPECT_TRUE(o[0].on_ground);
         EXPECT_FALSE(o[1].on_ground);
         EXPECT_FALSE(o[2].on_ground);
         EXPECT_TRUE(o[3].on_ground);
       },
       "objects: fields in order, on-ground above 0"},
      {"ROAD_TYPE 1 10 50 0 1 1 1\nOBJECT bad.obj 0 0 0 0 0\n",
       [](Def d) { EXPECT_EQ(d.road_types.at(1).objects.at(0).model_index, -1); },
       "a file found that is no object"},
      {"ROAD_TYPE 1 1 1 0 0 0 0\nSEGMENT -1.5 1.25 .5 7 0 0 0 0\n",
       [](Def d) {
         const auto& p = d.road_types.at(1).segments.at(0);
         EXPECT_EQ(p.lod_near, -1.5f);
         EXPECT_EQ(p.lod_far, 1.25f);
         EXPECT_EQ(p.dx[0], 0.5f);
         EXPECT_EQ(p.dy[0], 7.0f);
       },
       "float forms"},
      {"ROAD_TYPE 1 1 1 0 0 0 0\n99\nROAD_TYPE 2 1 1 0 0 0 0\n",
       [](Def d) { EXPECT_EQ(d.road_types.size(), 1u); }, "99 at a line start ends the body"},
      {"ROAD_TYPE 1 1 1 0 0 0 0\n 99\nROAD_TYPE 2 1 1 0 0 0 0\n99",
       [](Def d) { EXPECT_EQ(d.road_types.size(), 2u); },
       "99 after spaces, or with no line end, is only a line"},
      {"road_type 1 1 1 0 0 0 0\nROAD_TYPE\t2 1 1 0 0 0 0\n# comment\n\nROAD_TYPE 3 1 1 0 0 0 0\n",
       [](Def d) {
         ASSERT_EQ(d.road_types.size(), 1u);
         EXPECT_EQ(d.road_types.count(3), 1u);
       },
       "lower case, a tab after the keyword, comments and empty lines are skipped"},
      {"ROAD_TYPE 1 1 1 0 0 0 0\nSCALE 2 WIRE 1 2 0.5 3 0.25\nSEGMENT 0 0 0 0 4 0 0 4\n",
       [](Def d) {
         EXPECT_EQ(d.road_types.at(1).wires.size(), 1u);
         // The scale is in force although another command follows it on its line: 4 / 2 = 2.
         EXPECT_EQ(d.road_types.at(1).segments.at(0).s[0], 2.0f);
       },
       "two commands on one line"},
      {"ROAD_TYPE 1 1 1\n0 0 0 0\nSEGMENT 0 1\n",
       [](Def d) {
         // The first line supplies only number, width and length, so the texture index and the
         // colours are taken from the four zeros on the next line.
         EXPECT_EQ(d.road_types.at(1).tex_index, 0);
         // The missing values come from the text after the line end.
         EXPECT_EQ(d.road_types.at(1).segments.size(), 1u);
       },
       "line ends do not bound the arguments"},
  };
  // Both objects must exist before the loop, since an object that cannot be located is fatal. The
  // second is there to be found and then rejected, which leaves index -1.
  put("pole.obj", "A\n700\n\ntex\nend\n");
  put("bad.obj", "not an object\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Stops the test if the read fails, so that no check runs on a definition that was not filled.
    ASSERT_TRUE(read(c.body));
    c.check(def);
  }
}

TEST_F(RoadDefFile, FatalAlertsAndTheirLines) {
  struct Case {
    std::string body;
    const char* l1;
    std::string l2, l3, l4;
    int         line;
  };
  // The alert for a missing image names the folder of the definition file, which depends on where
  // the fixture was set up, so the text is built at run time.
  const std::string folder = app.path() + "Custom Scenery/pkg/";
  const Case        cases[] = {
      {"TEXTURE 0 nowhere.png\n", "Error, could not locate image for terrain", "", folder, "nowhere.png", 153},
      {"ROAD_TYPE 1 0 10 0 0 0 0\n", "Road segment not greater than 0!", "", "", "", 183},
      {"ROAD_TYPE 1 -2 10 0 0 0 0\n", "Road segment not greater than 0!", "", "", "", 183},
      {"OBJECT nowhere.obj 0 0 0 0 0\n", "Unable to locate object definition", "", "", "nowhere.obj", 234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    put("roads.net", "A\n800\nROADS\n" + c.body);
    // Only the read runs inside the alert catcher; the file is written beforehand.
    const AlertRecord a = expect_fatal_alert([&] { def.ReadFromDef(pkg_file("roads.net").c_str()); });
    EXPECT_EQ(a.l1, c.l1);
    EXPECT_EQ(a.l2, c.l2);
    EXPECT_EQ(a.l3, c.l3);
    EXPECT_EQ(a.l4, c.l4);
    EXPECT_EQ(a.kind, 3);
    EXPECT_STREQ(a.file, "road_extrude");
  }
  // A width of half a metre is a road.
  EXPECT_TRUE(read("ROAD_TYPE 1 0.5 10 0 0 0 0\n"));
}

TEST(RoadHeadings, OneAndTwoDirections) {
  // This test has no fixture, so it sets the unit factors itself before the first heading is
  // computed.
  set_unit_factors();
  struct Case {
    Vector2     a, b;
    bool        two;
    float       deg;
    const char* note;
  };
  // Headings are degrees clockwise from -z and signed, so west is -90 and not 270. South must come
  // out as +180, and so must a zero vector. For two directions, (1, 0) and (0, -1) add up to (1,
  // -1), which points at 45.
  const Case cases[] = {
      {{0, -1}, {}, false, 0, "north (-z)"},       {{1, 0}, {}, false, 90, "east"},
      {{0, 1}, {}, false, 180, "south"},           {{-1, 0}, {}, false, -90, "west"},
      {{0, 0}, {}, false, 180, "no direction"},    {{3, -3}, {}, false, 45, "normalised first"},
      {{1, 0}, {0, -1}, true, 45, "bisector of east and north"},
  };
  for (const Case& c : cases) {
    // The second vector is used only when the case asks for two directions; the other rows leave
    // it empty.
    const float h = c.two ? heading_from_two_dirs(c.a, c.b) : heading_from_one_dir(c.a);
    EXPECT_NEAR(h, c.deg, 1e-4) << c.note;
  }
}

}  // namespace
