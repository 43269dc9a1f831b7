// The generated planet's runways, real ones from the airport database:
// every row finite and in range, the light codes and markings the
// generator gives them, displaced thresholds at either end, runways that
// cross. (The runway builder's other cases, every light digit, blast pads
// and lit taxiways, are the lights' and pavement's own fixtures' to give.)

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

TEST_F(PlanetRunways, RealRunwaysGiveTheBuilderItsCommonCases) {
  env.planet = 0;
  ASSERT_EQ(IO_apt(0, ""), 1);
  std::set<int> markings, codes;
  int           disp_own = 0, disp_far = 0, crossings = 0, lit = 0, unlit = 0, bad = 0;
  std::string   first_bad;
  for (const vec_apt_struct& a : vec_apt) {
    for (const vec_rwy_struct& r : a.rwy) {
      // Every row finite and in range: on the globe, a heading of the
      // circle, a length and width of real pavement (the longest runways
      // are under 5.5 km, the widest 300 ft; a seaplane lane may be a
      // lake's width).
      const bool water = r.surf_tex == 128;
      const bool ok = std::isfinite(r.lat) && std::isfinite(r.lon) && std::fabs(r.lat) <= 90 && std::fabs(r.lon) <= 180 &&
                      r.psi_true >= 0 && r.psi_true <= 360 && r.len >= 0.3048f && r.len < 6000 && r.width >= 0.3048f &&
                      r.width <= (water ? 2000.0f : 500 * 0.3048f) && std::isfinite(r.disp) && r.disp >= 0;
      if (!ok && bad++ < 5) first_bad += std::string(" ") + a.apt_id + " " + std::string(r.num_str, strnlen(r.num_str, 3));
      if (r.num_str[0] == 'x') continue;
      codes.insert(r.i_code);
      lit += r.i_code == 121121, unlit += r.i_code == 111111;
      markings.insert(r.markings);
      const float dw = std::trunc(r.disp);
      disp_own += dw > 0, disp_far += (r.disp - dw) * 10000 > 0.5f;
    }
    for (size_t i = 0; i < a.rwy.size(); ++i)
      for (size_t j = i + 1; j < a.rwy.size(); ++j)
        if (a.rwy[i].num_str[0] != 'x' && a.rwy[j].num_str[0] != 'x')
          crossings += centre_lines_cross(a.rwy[i], a.rwy[j]);
  }
  EXPECT_EQ(bad, 0) << "rows non-finite or out of range:" << first_bad;
  // Edge lights where the source says lit, none where not; KSBD's own.
  EXPECT_EQ(codes, (std::set<int>{111111, 121121, ksbd::rwy_i_code}));
  EXPECT_GT(lit, 5000);
  EXPECT_GT(unlit, 5000);
  // Precision markings on the long paved runways of large and medium
  // airports, visual on other paved ones, none on soft ones.
  EXPECT_EQ(markings, (std::set<int>{0, 1, 3}));
  EXPECT_GT(disp_own, 100);
  EXPECT_GT(disp_far, 100);
  EXPECT_GT(crossings, 500);
  // KSBD as published: lights 358358, precision markings, 3.00 degrees.
  const vec_apt_struct& k = vec_apt[(size_t)apt_hash[apt_key("KSBD")]];
  EXPECT_EQ(k.rwy[0].i_code, 358358);
  EXPECT_EQ(k.rwy[0].markings, 3);
  EXPECT_NEAR(k.rwy[0].slope, 300.03f, 1e-3);
}
