// Nothing of the generated planet data stands on a runway: the beacon and
// windsocks of every airport and the object the scenery sets on every
// navigation aid (localizer arrays, glide-slope masts, markers, DMEs, VORs,
// NDBs) lie outside every runway and taxiway of every airport, the
// pavement's rectangle widened by its shoulders and lengthened by its blast
// pads. The planet's file and the demo area package's (which holds KSBD
// again, with the demo fields) are both read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "nav/1_airports.h"
#include "nav/ksbd.h"
#include "nav_fixture.h"
#include "scenery/fin_scn.h"

namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;
constexpr double M_PER_DEG = 111195.0;

// A runway or taxiway row as a rectangle in metres about its centre: along
// its heading from -back to +ahead, across it half_w either side.
struct Strip {
  double lat, lon, ux, uy, back, ahead, half_w;
  std::string what;
};

Strip strip_of(const vec_apt_struct& a, const vec_rwy_struct& r) {
  Strip s;
  s.lat = r.lat, s.lon = r.lon;
  s.ux = std::sin(r.psi_true * DEG), s.uy = std::cos(r.psi_true * DEG);
  double own_ft = 0, far_ft = 0;
  rwy_blast_ft(r.blast, &own_ft, &far_ft);
  s.back   = r.len / 2 + own_ft * 0.3048;
  s.ahead  = r.len / 2 + far_ft * 0.3048;
  s.half_w = r.width / 2 + (r.shoulder ? r.width / 4 : 0.0);  // a shoulder is a quarter of the width a side
  s.what   = std::string(a.apt_id) + " " + std::string(r.num_str, strnlen(r.num_str, 3));
  return s;
}

bool inside(const Strip& s, double lat, double lon) {
  const double x = (lon - s.lon) * M_PER_DEG * std::cos(s.lat * DEG), y = (lat - s.lat) * M_PER_DEG;
  const double along = x * s.ux + y * s.uy, across = x * s.uy - y * s.ux;
  return along >= -s.back && along <= s.ahead && std::fabs(across) <= s.half_w;
}

class PlanetClearRunways : public NavFixture {
 protected:
  void SetUp() override {
    NavFixture::SetUp();
    app_ = planet_data_app();
    if (app_.empty()) TEST_SKIP_OR_FAIL_IN_CI("no generated planet data");
    ear_path   = app_ + "Resources:Earth nav data:";
    env.planet = 0;
  }
  std::string app_;
};

}  // namespace

TEST_F(PlanetClearRunways, NoBeaconWindsockOrNavaidObjectOnAnyRunway) {
  ASSERT_EQ(IO_apt(0, ""), 1);
  ASSERT_EQ(IO_apt(2, app_ + "Custom Scenery:Tolvik Default Demo Area:Earth nav data:apt.dat"), 1);
  ASSERT_EQ(IO_nav(0), 1);

  // Every strip, filed under the tenth-degree cells it may reach.
  std::vector<Strip>                               strips;
  std::map<std::pair<int, int>, std::vector<size_t>> cells;
  for (const vec_apt_struct& a : vec_apt)
    for (const vec_rwy_struct& r : a.rwy) {
      strips.push_back(strip_of(a, r));
      const Strip& s   = strips.back();
      const double reach = (std::max(s.back, s.ahead) + s.half_w) / M_PER_DEG;
      const double rlon  = reach / std::cos(s.lat * DEG);
      for (int i = (int)std::floor((s.lat - reach) * 10); i <= (int)std::floor((s.lat + reach) * 10); i++)
        for (int j = (int)std::floor((s.lon - rlon) * 10); j <= (int)std::floor((s.lon + rlon) * 10); j++)
          cells[{i, j}].push_back(strips.size() - 1);
    }

  int         checked = 0, on_runway = 0;
  std::string first_few;
  auto        check = [&](const std::string& what, double lat, double lon) {
    checked++;
    const auto hit = cells.find({(int)std::floor(lat * 10), (int)std::floor(lon * 10)});
    if (hit == cells.end()) return;
    for (size_t k : hit->second)
      if (inside(strips[k], lat, lon)) {
        if (on_runway++ < 12 || what.find("aid type") != std::string::npos) first_few += "\n  " + what + " on " + strips[k].what;
        return;
      }
  };
  for (const vec_apt_struct& a : vec_apt) {
    if (std::fabs(a.bcn_lat) > 0.01f || std::fabs(a.bcn_lon) > 0.01f)
      check(std::string(a.apt_id) + " beacon", a.bcn_lat, a.bcn_lon);
    for (const vec_soc_struct& s : a.soc) check(std::string(a.apt_id) + " windsock", s.lat, s.lon);
  }
  // From 6 on: the ships' six aids move with the ships and are not in the file.
  for (size_t i = 6; i < vec_nav.size(); i++) {
    double lat, lon;
    NAVAID_object_latlon(vec_nav[i], &lat, &lon);
    check(std::string(vec_nav[i].nav_name) + " (aid type " + std::to_string(vec_nav[i].type) + ")", lat, lon);
  }

  EXPECT_GT(checked, 5000);
  EXPECT_EQ(on_runway, 0) << "objects standing on a runway or taxiway, the first of them:" << first_few;
  std::printf("%d objects checked against %zu runway and taxiway strips\n", checked, strips.size());
}

// KSBD's own: the glide-slope masts stand beside runway 06/24, abeam its
// touchdown zones, where the glide paths start from the centre line.
TEST_F(PlanetClearRunways, KsbdGlideSlopesStandBesideTheRunway) {
  ASSERT_EQ(IO_apt(0, ""), 1);
  ASSERT_EQ(IO_nav(0), 1);
  const vec_apt_struct& k = vec_apt[(size_t)apt_hash[apt_key("KSBD")]];
  const Strip           s = strip_of(k, k.rwy[0]);
  int                   masts = 0;
  for (const vec_nav_struct& n : vec_nav) {
    if (n.type != 6 || std::string(n.nav_name).rfind("KSBD ", 0) != 0) continue;
    masts++;
    double lat, lon;
    NAVAID_object_latlon(n, &lat, &lon);
    const double x = (lon - s.lon) * M_PER_DEG * std::cos(s.lat * DEG), y = (lat - s.lat) * M_PER_DEG;
    const double along = x * s.ux + y * s.uy, across = x * s.uy - y * s.ux;
    // Abeam the touchdown zone: between the threshold and 600 m from it,
    // 90 to 200 m from the centre line.
    EXPECT_GT(std::fabs(along), s.ahead - 600) << n.nav_name;
    EXPECT_LT(std::fabs(along), s.ahead) << n.nav_name;
    EXPECT_GT(std::fabs(across), 90) << n.nav_name;
    EXPECT_LT(std::fabs(across), 200) << n.nav_name;
  }
  EXPECT_EQ(masts, 2);
}
