// The generated planet data of the app folder: every file reads without an
// alert, KSBD and MAR1 are where they belong, the counts, the navaid order,
// each glide slope on its localizer's course, and the airport file read,
// written and read again.

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "nav/ksbd.h"
#include "nav_fixture.h"

namespace {

class PlanetContent : public NavFixture {
protected:
  void SetUp() override {
    NavFixture::SetUp();
    app_ = planet_data_app();
    if (app_.empty()) TEST_SKIP_OR_FAIL_IN_CI("no generated planet data");
    ear_path  = app_ + "Resources:Earth nav data:";
    mar_path  = app_ + "Resources:Mars nav data:";
  }
  std::string app_;
};

}  // namespace

TEST_F(PlanetContent, EarthReadsWhole) {
  env.planet = 0;
  ASSERT_EQ(IO_apt(0, ""), 1);
  ASSERT_EQ(IO_nav(0), 1);
  ASSERT_EQ(IO_fix(0), 1);
  ASSERT_EQ(IO_awy(0), 1);
  // The pinned airport database gives about 17,000 airports with a runway
  // that can be placed, and their ILSs (three aids an end) most navaids.
  EXPECT_GE(vec_apt.size(), 16000u);
  EXPECT_LE(vec_apt.size(), 18000u);
  EXPECT_GE(vec_nav.size(), 25000u);
  EXPECT_LE(vec_nav.size(), 35000u);
  EXPECT_EQ(vec_fix.size(), 100000u);
  EXPECT_EQ(vec_loa.size() + vec_hia.size(), 40000u);
  EXPECT_EQ(apt_hash.size(), vec_apt.size()) << "identifiers are unique";

  int ksbd_count = 0;
  int kinds[21]  = {};
  for (const vec_apt_struct& a : vec_apt) {
    kinds[a.apt_type]++;
    if (strcmp(a.apt_id, "KSBD") != 0) continue;
    ++ksbd_count;
    ASSERT_EQ(a.rwy.size(), 1u);
    const vec_rwy_struct& r = a.rwy[0];
    EXPECT_EQ(memcmp(r.num_str, "06x", 3), 0);
    EXPECT_EQ(r.lat, (float)ksbd::lat);
    EXPECT_EQ(r.lon, (float)ksbd::lon);
    EXPECT_NEAR(r.lat, 34.0954, 1e-5);  // the middle of the published thresholds
    EXPECT_NEAR(r.lon, -117.2345, 1e-5);
    EXPECT_FLOAT_EQ(r.psi_true, 70.4f);  // published: 070.4 true
    EXPECT_FLOAT_EQ(r.len, 3048.0f);
    EXPECT_FLOAT_EQ(r.width, 60.96f);
    EXPECT_EQ(r.i_code, 358358);
    EXPECT_FLOAT_EQ(r.slope, 300.03f);
    EXPECT_NEAR(a.ele_mtrs, 1159 * 0.3048, 0.01);
    EXPECT_TRUE(a.int_AWOS && a.int_unicom && a.int_clearance && a.int_ground && a.int_tower && a.int_approach &&
                a.int_departure);
    EXPECT_NE(a.twr_lat, 0.0f);
    EXPECT_NE(a.bcn_lat, 0.0f);
    EXPECT_EQ(a.soc.size(), 1u);
  }
  EXPECT_EQ(ksbd_count, 1);
  EXPECT_GT(kinds[16], 0);
  EXPECT_GT(kinds[17], 0);

  // The navaids in the writer's order (after the six ship aids), and each
  // glide slope on the course of its localizer (same name stem, frequency).
  EXPECT_TRUE(std::is_sorted(vec_nav.begin() + 6, vec_nav.end(), sort_nav_aids()));
  std::map<std::pair<std::string, int>, float> loc_course;
  for (size_t i = 6; i < vec_nav.size(); ++i) {
    const vec_nav_struct& n = vec_nav[i];
    if (n.type == 4) loc_course[{std::string(n.nav_name, 8), n.frq}] = n.psi_true;
  }
  int slopes = 0, ksbd_ils = 0;
  for (size_t i = 6; i < vec_nav.size(); ++i) {
    const vec_nav_struct& n = vec_nav[i];
    if (n.type != 6) continue;
    ++slopes;
    const long code = std::lround(n.psi_true);
    EXPECT_EQ(code / 1000, 300) << n.nav_name;
    const auto it = loc_course.find({std::string(n.nav_name, 8), n.frq});
    ASSERT_NE(it, loc_course.end()) << n.nav_name;
    EXPECT_EQ(code % 1000, std::lround(it->second) % 360) << n.nav_name;
    if (strncmp(n.nav_name, "KSBD", 4) == 0) ++ksbd_ils;
  }
  EXPECT_GT(slopes, 500);
  EXPECT_EQ(ksbd_ils, 2) << "both ends";
  for (size_t i = 6; i < vec_nav.size(); ++i) {
    const vec_nav_struct& n = vec_nav[i];
    if (n.type < 7 || n.type > 9) EXPECT_GE(n.sqr_range_deg, 2.0f * (3.0f / 40) * (3.0f / 40) * 0.999f) << n.nav_name;
  }
}

TEST_F(PlanetContent, MarsAndTheDemoPackage) {
  env.planet = 1;
  ASSERT_EQ(IO_apt(0, ""), 1);
  ASSERT_EQ(IO_nav(0), 1);
  EXPECT_EQ(IO_fix(0), 0);
  EXPECT_EQ(IO_awy(0), 0);
  ASSERT_GE(vec_apt.size(), 10u);
  EXPECT_STREQ(vec_apt[0].apt_id, "MAR1");
  EXPECT_EQ(vec_apt[0].rwy[0].lat, 0.0f);
  EXPECT_EQ(vec_apt[0].rwy[0].lon, 0.0f);
  EXPECT_EQ(vec_apt[0].ele_mtrs, 0.0f);
  for (const vec_apt_struct& a : vec_apt) {
    if (a.twr_lat != 0 || a.twr_lon != 0) EXPECT_TRUE(std::fabs(a.twr_lat) > 0.01f && std::fabs(a.twr_lon) > 0.01f);
    if (a.bcn_lat != 0 || a.bcn_lon != 0) EXPECT_TRUE(std::fabs(a.bcn_lat) > 0.01f && std::fabs(a.bcn_lon) > 0.01f);
  }
  EXPECT_FALSE(vec_nav.empty());

  // The demo package: KSBD with one start more, the fields that show every
  // surface and beacon type, KEDW, and the demo strip last.
  clear_records();
  env.planet = 0;
  ASSERT_EQ(IO_apt(2, app_ + "Custom Scenery:Tolvik Default Demo Area:Earth nav data:apt.dat"), 1);
  ASSERT_EQ(vec_apt.size(), 7u);
  {
    // The orbiter's landing starts use its seventh runway record: runway 22.
    const vec_apt_struct& e = vec_apt[5];
    ASSERT_STREQ(e.apt_id, "KEDW");
    ASSERT_EQ(e.rwy.size(), 7u);
    EXPECT_EQ(std::string(e.rwy[6].num_str, 2), "22");
    EXPECT_NEAR(e.rwy[6].psi_true, 232.5f, 1e-3f);
    EXPECT_NEAR(e.ele_mtrs, 2312 * 0.3048f, 0.01f);
  }
  EXPECT_STREQ(vec_apt[0].apt_id, "KSBD");
  EXPECT_EQ(vec_apt[0].sta.size(), 3u);
  EXPECT_EQ(vec_apt[0].rwy[0].shoulder, 1);
  EXPECT_EQ(vec_apt[0].rwy[0].dis_signs, 1);
  EXPECT_STREQ(vec_apt.back().apt_id, "DMO1");
  std::set<int> beacons, surfaces, taxiway_surfaces, types;
  for (const vec_apt_struct& a : vec_apt) {
    beacons.insert(a.bcn_typ);
    types.insert(a.apt_type);
    for (const vec_rwy_struct& r : a.rwy) (r.num_str[0] == 'x' ? taxiway_surfaces : surfaces).insert(r.surf_tex);
  }
  for (int b = 1; b <= 5; ++b) EXPECT_TRUE(beacons.count(b)) << "beacon type " << b;
  for (int t : {1, 16, 17}) EXPECT_TRUE(types.count(t)) << "airport type " << t;
  // Water, grass, dirt, gravel, lakebed; asphalt, concrete, grass and dirt
  // helipads.
  for (int s : {128, 115, 116, 117, 118, 119, 120, 121, 122}) EXPECT_TRUE(surfaces.count(s)) << "surface " << s;
  for (int s : {113, 115}) EXPECT_TRUE(taxiway_surfaces.count(s)) << "taxiway surface " << s;
}

// Read, written, read again: the same airports within the writer's
// roundings (whole feet, six decimals of a degree).
TEST_F(PlanetContent, EarthAirportsSurviveTheWriter) {
  env.planet = 0;
  ASSERT_EQ(IO_apt(0, ""), 1);
  const std::vector<vec_apt_struct> first = vec_apt;
  ASSERT_EQ(IO_apt(1, dir_.path() + "apt.dat"), 1);
  ASSERT_EQ(IO_apt(0, dir_.path() + "apt.dat"), 1);
  ASSERT_EQ(vec_apt.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    const vec_apt_struct &a = first[i], &b = vec_apt[i];
    ASSERT_STREQ(a.apt_id, b.apt_id);
    ASSERT_EQ(a.apt_name, b.apt_name);
    ASSERT_NEAR(a.ele_mtrs, b.ele_mtrs, 0.16);
    ASSERT_EQ(a.rwy.size(), b.rwy.size()) << a.apt_id;
    for (size_t k = 0; k < a.rwy.size(); ++k) {
      ASSERT_EQ(memcmp(a.rwy[k].num_str, b.rwy[k].num_str, 3), 0);
      ASSERT_NEAR(a.rwy[k].lat, b.rwy[k].lat, 2e-5);  // six decimals and a float step
      ASSERT_NEAR(a.rwy[k].lon, b.rwy[k].lon, 2e-5);
      ASSERT_NEAR(a.rwy[k].len, b.rwy[k].len, 0.16);
      ASSERT_NEAR(a.rwy[k].width, b.rwy[k].width, 0.16);
      ASSERT_EQ(a.rwy[k].surf_tex, b.rwy[k].surf_tex);
      ASSERT_EQ(a.rwy[k].i_code, b.rwy[k].i_code);
    }
    ASSERT_EQ(a.sta.size(), b.sta.size());
    ASSERT_EQ(a.soc.size(), b.soc.size());
    ASSERT_EQ(a.int_tower, b.int_tower);
    ASSERT_EQ(a.str_unicom, b.str_unicom);
  }
}
