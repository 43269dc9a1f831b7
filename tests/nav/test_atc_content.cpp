// What the controller needs of the generated planet data: every localizer,
// localizer-only and glide-slope name is its own (a request names its aid by
// name), and the demo region around KSBD holds an untowered airport for the
// AWOS list and a localizer-only approach for the LOC list.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "nav_fixture.h"

namespace {

class AtcContent : public NavFixture {
protected:
  void SetUp() override {
    NavFixture::SetUp();
    app_ = planet_data_app();
    if (app_.empty()) TEST_SKIP_OR_FAIL_IN_CI("no generated planet data");
    ear_path = app_ + "Resources:Earth nav data:";
    mar_path = app_ + "Resources:Mars nav data:";
    env.planet = 0;
  }
  std::string app_;
};

TEST_F(AtcContent, ApproachAidNamesAreUnique) {
  ASSERT_EQ(IO_nav(0), 1);
  std::set<std::string> seen;
  int                   aids = 0;
  // After the six aids the ships carry (each ship's localizer and glide
  // slope share its name; they are not in the file).
  for (size_t i = 6; i < vec_nav.size(); i++) {
    const vec_nav_struct& n = vec_nav[i];
    if (n.type < 4 || n.type > 6) continue;
    aids++;
    EXPECT_TRUE(seen.insert(n.nav_name).second) << "'" << n.nav_name << "' repeats an earlier entry's name";
  }
  EXPECT_GT(aids, 1000);
  // KSBD's aids carry its runways' own numbers (06/24), not the numbers of
  // their true courses (070.4 and 250.4 would round to 07 and 25).
  for (const char* name : {"KSBD 06 ILS", "KSBD 06 GS", "KSBD 24 ILS", "KSBD 24 GS"}) EXPECT_EQ(seen.count(name), 1u) << name;
  for (const char* name : {"KSBD 07 ILS", "KSBD 25 ILS"}) EXPECT_EQ(seen.count(name), 0u) << name;
}

// Every aid of an ILS end (localizer, glide slope, markers, DME) carries the
// same runway designator, and the ends' localizers pair up as reciprocals.
TEST_F(AtcContent, KsbdIlsAidsNameTheirRunwayEnds) {
  ASSERT_EQ(IO_nav(0), 1);
  std::set<std::string> ksbd;
  for (const vec_nav_struct& n : vec_nav)
    if (std::string(n.nav_name).rfind("KSBD ", 0) == 0) ksbd.insert(n.nav_name);
  for (const char* end : {"06", "24"})
    for (const char* kind : {" ILS", " GS", " OM", " MM", " DME-ILS"})
      EXPECT_EQ(ksbd.count(std::string("KSBD ") + end + kind), 1u) << end << kind;
  for (const std::string& name : ksbd)
    EXPECT_TRUE(name.rfind("KSBD 06 ", 0) == 0 || name.rfind("KSBD 24 ", 0) == 0) << name;
  // The 06 localizer is the one on 110.95 MHz along the runway's true course.
  for (const vec_nav_struct& n : vec_nav)
    if (n.type == 4 && std::string(n.nav_name) == "KSBD 06 ILS") {
      EXPECT_EQ(n.frq, 11095);
      EXPECT_NEAR(n.psi_true, 70.4f, 0.01f);
    }
}

TEST_F(AtcContent, DemoRegionHasAnUntoweredField) {
  ASSERT_EQ(IO_nav(0), 1);
  ASSERT_EQ(IO_apt(0, ""), 1);
  // The region the flight at KSBD loads: 33 to 35 N, 119 to 116 W.
  auto inside = [](float lat, float lon) { return lat >= 33 && lat <= 35 && lon >= -119 && lon <= -116; };
  int untowered = 0;
  for (const vec_apt_struct& a : vec_apt)
    if (!a.rwy.empty() && inside(a.rwy[0].lat, a.rwy[0].lon) && !a.atc_twr && a.apt_type == 1) untowered++;
  EXPECT_GT(untowered, 0);
}

// A localizer without a glide slope (type 5) in the region, named for the
// demo package's military strip, its course along that runway (090) and no
// glide slope of its name anywhere. (Real fields with a parallel too close
// for a glide slope's mast have lone localizers of their own.)
TEST_F(AtcContent, DemoRegionHasALocalizerOnlyApproach) {
  ASSERT_EQ(IO_nav(0), 1);
  auto inside = [](float lat, float lon) { return lat >= 33 && lat <= 35 && lon >= -119 && lon <= -116; };
  std::vector<const vec_nav_struct*> lone;
  for (const vec_nav_struct& n : vec_nav)
    if (n.type == 5 && inside(n.lat, n.lon) && std::string(n.nav_name).rfind("DMM1", 0) == 0) lone.push_back(&n);
  ASSERT_EQ(lone.size(), 1u);
  const vec_nav_struct& loc = *lone[0];
  EXPECT_STREQ(loc.nav_name, "DMM1 09 LOC");
  EXPECT_EQ(loc.frq, 10930);
  EXPECT_NEAR(loc.psi_true, 90.0f, 0.01f);
  EXPECT_NEAR(loc.lat, 34.6, 0.001);
  EXPECT_GT(loc.lon, -116.9f) << "beyond the far (east) end of runway 09";
  for (const vec_nav_struct& n : vec_nav) EXPECT_FALSE(n.type == 6 && std::string(n.nav_name).rfind("DMM1", 0) == 0) << n.nav_name;
}

}  // namespace
