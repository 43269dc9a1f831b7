// The instrument catalogue: counts, power flags, and the rules every entry
// keeps.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/hl_types.h"

static bool starts_with(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

TEST(Catalogue, EveryTypeHasAUniqueCockpitImage) {
  std::set<std::string> seen;
  for (int t = 0; t < INS_TYPE_COUNT; t++) {
    const std::string& p = ins_path[t];
    EXPECT_TRUE(starts_with(p, "cockpit:")) << t << " " << p;
    EXPECT_TRUE(p.size() > 12 && p.compare(p.size() - 4, 4, ".png") == 0) << t << " " << p;
    EXPECT_EQ(p.find('/'), std::string::npos) << t;
    EXPECT_TRUE(seen.insert(p).second) << "type " << t << " repeats " << p;
  }
  EXPECT_EQ(seen.size(), (size_t)INS_TYPE_COUNT);
}

// Whole families of the catalogue agree on power, by what they are: the
// electronic displays and the radios draw from the bus, the mechanical
// controls never do. Each family has members, so no row passes for want of
// types.
TEST(Catalogue, FamiliesThatAllNeedOrAllLackPower) {
  const struct {
    const char* folder;
    int         powr;
    const char* why;
  } families[] = {
      {"cockpit:ECAM:", 1, "engine and system screens"},
      {"cockpit:HUD:", 1, "the head-up display's projector"},
      {"cockpit:radios:", 1, "receivers, transmitters and their heads"},
      {"cockpit:handles:", 0, "levers on cables and rods"},
      {"cockpit:trim:", 0, "trim wheels and tabs"},
      {"cockpit:rheostats:", 0, "dimmer knobs"},
      {"cockpit:de-ice:", 0, "de-ice switches"},
      {"cockpit:pressurization:", 0, "pressurization selectors"},
  };
  for (const auto& f : families) {
    SCOPED_TRACE(f.folder);
    int members = 0;
    for (int t = 0; t < INS_TYPE_COUNT; t++) {
      if (!starts_with(ins_path[t], f.folder)) continue;
      ++members;
      EXPECT_EQ(ins_powr[t], f.powr) << "type " << t << " " << ins_path[t] << ": " << f.why;
    }
    EXPECT_GT(members, 0);
  }
}

TEST(Catalogue, EightDecorativeTypesHaveNoHelpText) {
  const std::set<int> empty = {57, 131, 132, 626, 627, 628, 629, 653};
  for (int t = 0; t < INS_TYPE_COUNT; t++) {
    if (empty.count(t)) {
      EXPECT_TRUE(ins_descrip[t].empty()) << t;
      continue;
    }
    // A title sentence naming the instrument, then its use.
    const std::string& d = ins_descrip[t];
    EXPECT_NE(d.find(". "), std::string::npos) << t << ": " << d;
    EXPECT_EQ(d.back(), '.') << t << ": " << d;
  }
}

// The power flags as both documents of the panel give them: the list of
// unpowered types and the list of powered types must cover every type between
// them, each type once.
TEST(Catalogue, PowerFlags) {
  struct Range {
    int lo, hi;
  };
  const Range unpowered[] = {{0, 81},    {87, 153},  {158, 167}, {306, 316}, {361, 367}, {376, 376},
                             {395, 407}, {430, 437}, {442, 445}, {614, 615}, {618, 618}, {622, 622},
                             {624, 630}, {635, 635}, {637, 641}, {643, 644}, {647, 647}, {652, 654},
                             {657, 659}, {665, 676}, {687, 687}};
  const Range powered[] = {{82, 86},   {154, 157}, {168, 305}, {317, 360}, {368, 375}, {377, 394},
                           {408, 429}, {438, 441}, {446, 613}, {616, 617}, {619, 621}, {623, 623},
                           {631, 634}, {636, 636}, {642, 642}, {645, 646}, {648, 651}, {655, 656},
                           {660, 664}, {677, 686}, {688, 688}};
  int want[INS_TYPE_COUNT];
  for (int& w : want) w = -1;
  int n0 = 0, n1 = 0;
  for (const Range& r : unpowered)
    for (int t = r.lo; t <= r.hi; t++, n0++) want[t] = 0;
  for (const Range& r : powered)
    for (int t = r.lo; t <= r.hi; t++, n1++) {
      EXPECT_EQ(want[t], -1) << "type " << t << " in both lists";
      want[t] = 1;
    }
  EXPECT_EQ(n0, 242);
  EXPECT_EQ(n1, 447);
  EXPECT_EQ(n0 + n1, INS_TYPE_COUNT) << "every type in one list";
  int got0 = 0;
  for (int t = 0; t < INS_TYPE_COUNT; t++) {
    EXPECT_EQ(ins_powr[t], want[t]) << "type " << t << " " << ins_path[t];
    got0 += ins_powr[t] == 0;
  }
  EXPECT_EQ(got0, 242);
}

// Style variants of one instrument share their help text.
TEST(Catalogue, StyleVariantsShareTheirHelpText) {
  const int groups[][3] = {{13, 14, 15}, {87, 88, 89}, {149, 150, 151}, {551, 552, 553}, {557, 558, 559},
                           {446, 447, 448}, {97, 98, 99}, {200, 201, 202}};
  for (const auto& g : groups) {
    EXPECT_EQ(ins_descrip[g[0]], ins_descrip[g[1]]) << g[0];
    EXPECT_EQ(ins_descrip[g[0]], ins_descrip[g[2]]) << g[0];
  }
  // ...but not across instruments.
  EXPECT_NE(ins_descrip[1], ins_descrip[2]);
  EXPECT_NE(ins_descrip[295], ins_descrip[296]);
}
