// The generated planet's runways give the runway builder every case it
// has: each digit of each light code at both ends, every marking kind,
// displaced thresholds and blast pads at either end, lit taxiways and
// runways that cross.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "nav/ksbd.h"
#include "nav_fixture.h"

namespace {

class PlanetRunways : public NavFixture {
protected:
  void SetUp() override {
    NavFixture::SetUp();
    const std::string app = planet_data_app();
    if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no generated planet data");
    ear_path = app + "Resources:Earth nav data:";
  }
};

// The centre lines of two rows cross (a flat picture of a small area).
bool centre_lines_cross(const vec_rwy_struct& a, const vec_rwy_struct& b) {
  auto ends = [](const vec_rwy_struct& r, double p[2][2]) {
    const double k = 3.14159265358979 / 180.0, h = r.len / 2.0 / 111195.0, c = std::cos(r.lat * k);
    const double dx = std::sin(r.psi_true * k) * h / c, dy = std::cos(r.psi_true * k) * h;
    p[0][0] = r.lon - dx, p[0][1] = r.lat - dy, p[1][0] = r.lon + dx, p[1][1] = r.lat + dy;
  };
  double p[2][2], q[2][2];
  ends(a, p);
  ends(b, q);
  auto side = [](const double* o, const double* e, const double* x) {
    return (e[0] - o[0]) * (x[1] - o[1]) - (e[1] - o[1]) * (x[0] - o[0]);
  };
  return side(p[0], p[1], q[0]) * side(p[0], p[1], q[1]) < 0 && side(q[0], q[1], p[0]) * side(q[0], q[1], p[1]) < 0;
}

}  // namespace

TEST_F(PlanetRunways, EveryCaseOfTheRunwayBuilder) {
  env.planet = 0;
  ASSERT_EQ(IO_apt(0, ""), 1);
  std::set<int> digits[2][3], markings;
  int           disp_own = 0, disp_far = 0, blast_own = 0, blast_far = 0, lit_taxiways = 0, crossings = 0;
  for (const vec_apt_struct& a : vec_apt) {
    for (const vec_rwy_struct& r : a.rwy) {
      if (r.num_str[0] == 'x') {
        lit_taxiways += (r.i_code / 10) % 10 == 6 || (r.i_code / 10000) % 10 == 6;
        continue;
      }
      for (int e = 0; e < 2; ++e) {
        const int part = e == 0 ? r.i_code / 1000 : r.i_code % 1000;
        digits[e][0].insert(part / 100), digits[e][1].insert(part / 10 % 10), digits[e][2].insert(part % 10);
      }
      markings.insert(r.markings);
      const float dw = std::trunc(r.disp), bw = std::trunc(r.blast);
      disp_own += dw > 0, disp_far += (r.disp - dw) * 10000 > 0.5f;
      blast_own += bw > 0, blast_far += (r.blast - bw) * 10000 > 0.5f;
    }
    for (size_t i = 0; i < a.rwy.size(); ++i)
      for (size_t j = i + 1; j < a.rwy.size(); ++j)
        if (a.rwy[i].num_str[0] != 'x' && a.rwy[j].num_str[0] != 'x')
          crossings += centre_lines_cross(a.rwy[i], a.rwy[j]);
  }
  const int most[3] = {4, 6, 8};  // indicator, runway lights, approach lights
  for (int e = 0; e < 2; ++e)
    for (int d = 0; d < 3; ++d)
      for (int v = 0; v <= most[d]; ++v) EXPECT_TRUE(digits[e][d].count(v)) << "end " << e << " digit " << d << " = " << v;
  EXPECT_EQ(markings, (std::set<int>{0, 1, 2, 3}));
  EXPECT_GT(disp_own, 10);
  EXPECT_GT(disp_far, 10);
  EXPECT_GT(blast_own, 10);
  EXPECT_GT(blast_far, 10);
  EXPECT_GT(lit_taxiways, 10);
  EXPECT_GT(crossings, 10);
  // KSBD as published: lights 358358, precision markings, 3.00 degrees.
  const vec_apt_struct& k = vec_apt[(size_t)apt_hash[apt_key("KSBD")]];
  EXPECT_EQ(k.rwy[0].i_code, 358358);
  EXPECT_EQ(k.rwy[0].markings, 3);
  EXPECT_NEAR(k.rwy[0].slope, 300.03f, 1e-3);
}
