// The instrument catalogue: counts, power flags, a few entries quoted from
// the panel documentation, and the rules every entry keeps.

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
  EXPECT_EQ(seen.size(), 689u);
}

TEST(Catalogue, QuotedEntries) {
  struct Case {
    int         type;
    const char* path;
    int         powr;
    const char* text_start;
  } cases[] = {
      {0, "cockpit:supplement:tailnum.png", 0,
       "Tail number placard. This is the plane's registration number. Use this to identify yourself when you're "
       "talking to air traffic control."},
      {1, "cockpit:buttons:lights:but_nav_light.png", 0, "Nav lights. This switch turns on the plane's standard"},
      {13, "cockpit:buttons:landing gear:but_gear_handle_GA.png", 0,
       "Landing gear. This lever raises and lowers your landing gear. The end is shaped like a wheel so you can't "
       "confuse it with something else."},
      {45, "cockpit:weapons:all.png", 0, "Weapons master enable. This is your master weapons switch."},
      {87, "cockpit:buttons:starter:but_starter_GA.png", 0, "Engine start. This is like the ignition switch"},
      {166, "cockpit:clocks:clock_GA.png", 0, "Clock. Just a clock, plain and simple."},
      {173, "cockpit:radios:audiopanel_GA.png", 1, "Audio selector. These buttons control which radio receiver"},
      {204, "cockpit:radios:GPS FMS:GPS_GA.png", 1, "GPS receiver. This is a simple GPS receiver"},
      {265, "cockpit:ECAM:ECAM.png", 1,
       "ECAM display. This is an electronic engine management display. It has multiple modes to display data on "
       "various aircraft systems."},
      {479, "cockpit:HUD:HUD.png", 1, "Heads-up display. The heads-up display superimposes critical flight data"},
      {499, "cockpit:standard six:airspeed:asi_adap_GA.png", 1, "Airspeed indicator. The airspeed indicator gets"},
      {551, "cockpit:compass:compass_GA.png", 1, "Compass. The oldest navigational instrument known to man"},
      {557, "cockpit:standard six:HSIs:HSI_1_GA.png", 1, ""},
      {656, "cockpit:autopilot:S-TEC_55.png", 1,
       "S-Tec 55 autopilot. This is a comprehensive two-axis autopilot for general aviation aircraft. "},
      {660, "cockpit:radios:GPS FMS:Garmin_430.png", 1,
       "Garmin 430 GPS receiver. This is a comprehensive GPS-driven navigation system and autopilot. "},
      {688, "cockpit:ECAM:ECAM_wide.png", 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ins_path[c.type], c.path) << c.type;
    EXPECT_EQ(ins_powr[c.type], c.powr) << c.type;
    EXPECT_TRUE(starts_with(ins_descrip[c.type], c.text_start)) << c.type << ": " << ins_descrip[c.type];
  }
  // The two units with a maker's guide carry one more sentence after the quote.
  EXPECT_GT(ins_descrip[656].size(), std::string(cases[13].text_start).size() + 10);
  EXPECT_GT(ins_descrip[660].size(), std::string(cases[14].text_start).size() + 10);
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
// unpowered types and the list of powered types must cover 0 to 688 between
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
