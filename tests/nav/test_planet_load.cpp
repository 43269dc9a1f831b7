// The planet load's steps: the fix/airway and navaid/airport pairs on the
// pool with their time-outs, the package airports and their overrides, the
// removal of superseded records, the start airport and region corner, the
// GPS clamps and the navaid order.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/HL_THREAD.h"
#include "core/hl_text.h"
#include "nav_fixture.h"
#include "platform/sys_test_seams.h"

namespace {

const char* const k_hdr = "I\n810 Version\n";

std::string planet_apt(const char* id, const char* name, double lat = 10, double lon = 20) {
  char b[200];
  snprintf(b, sizeof b, "1 100 0 0 %s %s\n10 %.4f %.4f 01x 10 5000 0 0 100 0 1 0 0 0 0 300\n", id, name, lat, lon);
  return b;
}

class PlanetLoad : public NavFixture {
protected:
  void SetUp() override {
    NavFixture::SetUp();
    saved_packages_ = scenery_packages;
    scenery_packages.clear();
    msc = {};
    nav = {};
    flt[0].dob_lat = flt[0].dob_lon = 0;
  }
  void TearDown() override {
    scenery_packages = saved_packages_;
    msc              = {};
    nav              = {};
    NavFixture::TearDown();
  }
  // A package folder holding the planet's airport file; listed last (lowest
  // priority so far).
  void add_package(const std::string& name, const std::string& rows) {
    dir_.write("Custom Scenery/" + name + "/Earth nav data/apt.dat", k_hdr + rows + "99\n");
    scenery_packages.push_back(dir_.path() + "Custom Scenery:" + name + ":");
  }
  void read_planet(const std::string& rows) {
    dir_.write("Earth nav data/apt.dat", k_hdr + rows + "99\n");
    env.planet = 0;
    ASSERT_EQ(IO_apt(0, ""), 1);
  }
  static std::string ids() {
    std::string s;
    for (const vec_apt_struct& a : vec_apt) s += std::string(a.apt_id) + ":" + a.apt_name + " ";
    return s;
  }
  // Every identifier's entry names an airport bearing it, the first one.
  static void expect_hash_consistent() {
    for (size_t i = 0; i < vec_apt.size(); ++i) {
      const int32_t at = apt_hash.at(apt_key(vec_apt[i].apt_id));
      EXPECT_STREQ(vec_apt[(size_t)at].apt_id, vec_apt[i].apt_id);
      EXPECT_LE((size_t)at, i);
    }
  }

private:
  std::vector<std::string> saved_packages_;
};

}  // namespace

// Packages from the lowest priority to the highest; overrides land at the
// first index, package copies and literal XXXX go, new airports stay.
TEST_F(PlanetLoad, PackageAirports) {
  read_planet(planet_apt("KSBD", "planet") + planet_apt("AAA", "planet") + planet_apt("XXXX", "literal"));
  add_package("High", planet_apt("KSBD", "high") + planet_apt("NEW", "high"));
  add_package("Low", planet_apt("KSBD", "low") + planet_apt("NEW", "low") + planet_apt("TWO", "low one") + planet_apt("TWO", "low two") +
                         planet_apt("AAA", "low first") + planet_apt("AAA", "low second"));
  add_package("Broken", "");  // a header only: no airports
  scenery_packages.push_back(dir_.path() + "Custom Scenery:Missing:");
  NAV_apply_package_airports();
  NAV_remove_superseded_airports();
  EXPECT_EQ(ids(), "KSBD:high AAA:low second NEW:high TWO:low one TWO:low two ");
  EXPECT_EQ(apt_hash.at(apt_key("TWO")), 3);
  expect_hash_consistent();
  EXPECT_EQ(vec_apt[0].rwy.size(), 1u);

  // No packages: nothing marked, nothing removed, the reader's hash.
  clear_records();
  scenery_packages.clear();
  read_planet(planet_apt("AAA", "a") + planet_apt("BBB", "b") + planet_apt("AAA", "again"));
  const auto hash = apt_hash;
  NAV_apply_package_airports();
  NAV_remove_superseded_airports();
  EXPECT_EQ(ids(), "AAA:a BBB:b AAA:again ");
  EXPECT_EQ(apt_hash, hash);
}

// The start airport (the last match), the corner by intround, the cases
// outside the list.
TEST_F(PlanetLoad, StartAirportAndCorner) {
  struct Case {
    double lat, lon;
    int    planet;
    float  sou, wes;
  } cases[] = {
      {34.0954, -117.2350, 0, 33, -119}, {47.45, -122.31, 0, 46, -124}, {-33.5, 36.0, 0, -35, 35},
      {0.0, 0.0, 1, -3, -5},
  };
  for (const Case& c : cases) {
    clear_records();
    read_planet(planet_apt("KSBD", "first", 1, 1) + planet_apt("KSBD", "second", c.lat, c.lon));
    env.planet = c.planet;
    TEXT_copy(msc.apt_id_str_NOW, "KSBD");
    NAV_place_at_start_airport();
    EXPECT_EQ(msc.loc_apt_wrl, 1);
    EXPECT_EQ(flt[0].dob_lat, (float)c.lat);
    EXPECT_EQ(flt[0].dob_lon, (float)c.lon);
    EXPECT_EQ(env.lat_sou, c.sou) << c.lat;
    EXPECT_EQ(env.lon_wes, c.wes) << c.lon;
  }
  // Not found: the index stays; outside the list it becomes 0.
  TEXT_copy(msc.apt_id_str_NOW, "NONE");
  msc.loc_apt_wrl = 0;
  NAV_place_at_start_airport();
  EXPECT_EQ(msc.loc_apt_wrl, 0);
  EXPECT_EQ(flt[0].dob_lat, 1.0f);
  msc.loc_apt_wrl = 7;
  NAV_place_at_start_airport();
  EXPECT_EQ(msc.loc_apt_wrl, 0);
  // A planet file of headers only.
  vec_apt.clear();
  try {
    NAV_place_at_start_airport();
    ADD_FAILURE() << "no alert";
  } catch (const TestAlert& a) {
    EXPECT_EQ(a.rec.l1, "I am unable to access the airport data file!");
  }
  // intround itself.
  const std::pair<float, int> r[] = {{2.5f, 3}, {-2.5f, -3}, {2.49f, 2}, {-0.5f, -1}, {0.49999997f, 0}, {-34.5f, -35}};
  for (auto& p : r) EXPECT_EQ(intround(p.first), p.second) << p.first;
}

TEST_F(PlanetLoad, GpsClamps) {
  vec_apt.resize(3);
  vec_nav.resize(5);
  nav.gps_apt_index = 9;
  nav.gps_vor_index = -4;
  nav.gps_ndb_index = 2;
  nav.gps_fix_index = 0;  // no fixes: the upper bound -1 is applied second
  nav.gps_type      = GPS_KIND_FIX;
  nav.gps_use_index = 3;
  NAV_clamp_gps();
  EXPECT_EQ(nav.gps_apt_index, 2);
  EXPECT_EQ(nav.gps_vor_index, 0);
  EXPECT_EQ(nav.gps_ndb_index, 2);
  EXPECT_EQ(nav.gps_fix_index, -1);
  EXPECT_EQ(nav.gps_use_index, -1);  // the fix kind, bounded by the fix index
  nav.gps_fix_index = -3;
  nav.gps_type      = GPS_KIND_APT;
  nav.gps_use_index = 8;
  NAV_clamp_gps();
  EXPECT_EQ(nav.gps_fix_index, 0);
  EXPECT_EQ(nav.gps_use_index, 2);
  nav.gps_type      = 5;
  nav.gps_use_index = 99;
  NAV_clamp_gps();
  EXPECT_EQ(nav.gps_use_index, 99);
  vec_nav.clear();
}

TEST_F(PlanetLoad, NavAidOrder) {
  auto aid = [](int type, const char* name) {
    vec_nav_struct n{};
    n.type = type;
    TEXT_copy(n.nav_name, name);
    return n;
  };
  const sort_nav_aids less;
  EXPECT_TRUE(less(aid(2, "ZZZ"), aid(3, "AAA")));
  EXPECT_FALSE(less(aid(3, "AAA"), aid(2, "ZZZ")));
  EXPECT_TRUE(less(aid(3, "ABC"), aid(3, "ABCD")));
  EXPECT_FALSE(less(aid(3, "ABCD"), aid(3, "ABC")));
  EXPECT_TRUE(less(aid(3, "Z"), aid(3, "\xC4x")));
  EXPECT_FALSE(less(aid(3, "SAME"), aid(3, "SAME")));
  std::vector<vec_nav_struct> v = {aid(12, "B"), aid(3, "B"), aid(12, "A"), aid(-1, "Q")};
  std::sort(v.begin(), v.end(), less);
  EXPECT_EQ(v[0].type, -1);
  EXPECT_STREQ(v[2].nav_name, "A");
}

// The pairs on a worker give what the readers give alone.
TEST_F(PlanetLoad, PairsOnThePool) {
  THREAD_Init(2);
  std::string fix = "I\n600\n", awy = "I\n640\n";
  for (int i = 0; i < 2000; ++i) {
    fix += std::to_string(i % 90) + ".5 " + std::to_string(i % 180) + ".25 F" + std::to_string(i) + "\n";
    awy += "A " + std::to_string(i % 90) + " 1 B 2 2 " + std::to_string(1 + i % 2) + " 0 0 W" + std::to_string(i) + "\n";
  }
  dir_.write("Earth nav data/fix.dat", fix + "99\n");
  dir_.write("Earth nav data/awy.dat", awy + "99\n");
  dir_.write("Earth nav data/nav.dat", "I\n810\n3 1 1 0 11000 40 0 ABC Name\n99\n");
  dir_.write("Earth nav data/apt.dat", k_hdr + planet_apt("KSBD", "planet") + "99\n");
  env.planet = 0;
  NAV_read_pair(IO_fix, [] { IO_awy(0); }, "Timed out IO_fix thread after 60 seconds.", 520);
  NAV_read_pair(IO_nav, [] { IO_apt(0, ""); }, "Timed out IO_nav thread after 60 seconds.", 533);
  EXPECT_EQ(vec_fix.size(), 2000u);
  EXPECT_STREQ(vec_fix[1999].fix_name, "F1999");
  EXPECT_EQ(vec_loa.size(), 1000u);
  EXPECT_EQ(vec_hia.size(), 1000u);
  EXPECT_EQ(vec_nav.size(), 7u);
  EXPECT_EQ(vec_apt.size(), 1u);
  THREAD_Cleanup();
}

#ifndef KAVREL_TSAN
// A worker that never ends: the wait gives up after 60 s x the scale, the
// fatal alert is logged and the process ends with 1. (A FIFO in place of a
// file does not hold a reader: the platform layer opens without blocking
// and refuses anything but a regular file.)
TEST_F(PlanetLoad, TimeOutsEndTheProcess) {
  GTEST_FLAG_SET(death_test_style, "fast");
  struct Case {
    const char* l1;
    int         line;
  } cases[] = {{"Timed out IO_fix thread after 60 seconds.", 520}, {"Timed out IO_nav thread after 60 seconds.", 533}};
  for (const Case& c : cases) {
    TestTempDir run;
    const auto  t0 = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
          std::filesystem::current_path(run.path());
          ALERT_set_test_hook(nullptr);
          SYS_test_set_timeout_scale(0.5f / 60.0f);
          THREAD_Init(2);
          NAV_read_pair([](int) -> int { for (;;) std::this_thread::sleep_for(std::chrono::seconds(1)); }, [] {}, c.l1,
                        c.line);
        },
        ::testing::ExitedWithCode(1), c.l1);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
    EXPECT_EQ(test_read_file(run.file("Error.out")),
              "file: io_apt_nav, line: " + std::to_string(c.line) + "\r\n" + c.l1 + "\r\n\r\n\r\n\r\n");
  }
  // A FIFO named as the file is simply no file.
  TestTempDir fifo;
  std::filesystem::create_directories(fifo.path() + "Earth nav data");
  ASSERT_EQ(mkfifo((fifo.path() + "Earth nav data/fix.dat").c_str(), 0600), 0);
  ear_path   = fifo.path() + "Earth nav data:";
  env.planet = 0;
  EXPECT_EQ(IO_fix(0), 0);
}
#endif
