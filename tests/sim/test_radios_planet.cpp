// The radios over the generated planet's navaids, read from the assembled
// app folder by the navaid reader: KSBD's runway-06 ILS (localizer "ISBD"
// on 110.95 with its glide slope and DME), its outer and middle markers,
// a VOR with its DME, a beacon, and the GPS direct to KSBD. Each check
// compares with the geometry of the aircraft and the aid in the local
// frame, computed here.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/0_math_utils.h"
#include "nav/ksbd.h"
#include "sim/cockpit_sounds.h"
#include "sim/integ_wrl.h"
#include "sim/radios.h"
#include "sim_test_support.h"
#include "support/test_support.h"

namespace {

class RadiosPlanet : public ::testing::Test {
protected:
  void SetUp() override {
    sim_test::reset_sim_world();
    WORLD_test_reset();
    COCKPIT_test_reset();
    init_randrat();
    SYS_test_rand_reset();
    const std::string app = test_app_folder();
    ASSERT_FALSE(app.empty()) << "KAVREL_APP_DIR names no app folder";
    env.planet = 0;
    ear_path   = app + "Resources:Earth nav data:";
    ASSERT_EQ(IO_nav(0), 1);
    // KSBD's region: 33..35 N, 119..116 W, its aids marked as the region
    // load marks them.
    env.lat_sou = 33.0f, env.lon_wes = -119.0f;
    for (vec_nav_struct& a : vec_nav)
      a.in_reg = a.lat >= env.lat_sou && a.lat < env.lat_sou + 2 && a.lon >= env.lon_wes && a.lon < env.lon_wes + 3;
    veh[0].num_engines = 1;
    stg.battery = 1, stg.avionics = 1;
    flt[0].engn[0].bat_volt = 1.0f;
    flt[0].cos_phi = flt[0].cos_the = 1.0f;
    mnw.prd_FM = 0.05f;
  }
  void TearDown() override {
    vec_nav.clear();
    nav_hash.clear();
    vec_apt.clear();
    COCKPIT_test_reset();
    WORLD_test_reset();
    sim_test::clear_world();
  }
  // The first aid of a type on a frequency (key 0: markers) nearest KSBD.
  static int find(int type, int frq) {
    int    best = -1;
    double bd   = 1e9;
    for (int32_t i : nav_hash.find(frq)) {
      const vec_nav_struct& a = vec_nav[(size_t)i];
      const double          d = std::hypot(a.lat - ksbd::lat, a.lon - ksbd::lon);
      if (a.type == type && d < bd) best = i, bd = d;
    }
    return best;
  }
  static void place(double lat, double lon, double ele, float psi) {
    flt_struct& f = flt[0];
    f.dob_lat = lat, f.dob_lon = lon, f.dob_ele = ele, f.psi = psi;
    xdob_xyz_with_latlonel(&f.dob_x, &f.dob_y, &f.dob_z, lat, lon, ele);
    env.mag_var = WORLD_mag_var((float)lat, (float)lon);
  }
  // d_nm back along the true course crs from (lat, lon).
  static void back_along(double lat, double lon, float crs, double d_nm, double* olat, double* olon) {
    const double r = crs * M_PI / 180.0;
    *olat          = lat - d_nm / 60.0 * std::cos(r);
    *olon          = lon - d_nm / 60.0 * std::sin(r) / std::cos(lat * M_PI / 180.0);
  }
  static void frames(int n) {
    for (int i = 0; i < n; i++) {
      mnw.totl_time += mnw.prd_FM;
      update_radio_reception();
      update_gps_leg();
      update_nav_indications();
      update_dme_readouts();
    }
  }
  static void local(const vec_nav_struct& a, double* x, double* y, double* z) {
    xdob_xyz_with_latlonel(x, y, z, a.lat, a.lon, a.ele_mtrs);
  }
};

TEST_F(RadiosPlanet, IlsNeedlesCentredOnTheFinal) {
  const int loc = find(4, 11095), gs = find(6, 11095);
  ASSERT_GE(loc, 0);
  ASSERT_GE(gs, 0);
  const vec_nav_struct& L = vec_nav[(size_t)loc];
  const vec_nav_struct& G = vec_nav[(size_t)gs];
  EXPECT_STREQ(L.nav_id, "ISBD");
  // On the 3-degree slope of the glide-slope antenna, on the localizer's
  // course line, 10, 6 and 3 nm out.
  const double lg_nm = std::hypot((L.lat - G.lat) * 60.0, (L.lon - G.lon) * 60.0 * std::cos(L.lat * M_PI / 180.0));
  for (double d_nm : {10.0, 6.0, 3.0}) {
    // Onto the course line through the localizer, d_nm before the glide
    // slope's antenna (the localizer stands lg_nm beyond it).
    double llat, llon;
    back_along(L.lat, L.lon, L.psi_true, d_nm + lg_nm, &llat, &llon);
    place(llat, llon, G.ele_mtrs + d_nm * con.nmtomtrs * std::tan(3.0 * M_PI / 180.0), L.psi_true);
    nav   = {};
    nav.Nfreq[0] = 11095, nav.audio_sel = 0;
    frames(200);
    EXPECT_EQ(nav.nav_type[0], 4) << d_nm;
    EXPECT_EQ(nav.ntf[0][0], 1) << d_nm;
    EXPECT_EQ(std::string(nav.nav_id[0]), "ISBD") << d_nm;
    EXPECT_LT(std::fabs(nav.hdef_dots[0][0]), 0.5f) << d_nm;
    EXPECT_LT(std::fabs(nav.vdef_dots[0][0]), 0.5f) << d_nm;
    EXPECT_EQ(nav.has_dme[0], 1) << d_nm;
    EXPECT_NEAR(nav.dme_dist_nm[0], d_nm + lg_nm, 0.2) << d_nm;  // the DME stands at the localizer
  }
  // 1.2 degrees right of the course as seen from the localizer: the station
  // lies left of the course, 1.2 / 3 x 2.5 = 1 dot to the left.
  double llat, llon;
  back_along(L.lat, L.lon, L.psi_true - 1.2f, 10.0 + lg_nm, &llat, &llon);
  place(llat, llon, G.ele_mtrs + 10.0 * con.nmtomtrs * std::tan(3.0 * M_PI / 180.0), L.psi_true);
  frames(200);
  EXPECT_NEAR(nav.hdef_dots[0][0], -1.0f, 0.1f);
}

TEST_F(RadiosPlanet, MarkersLightOverKsbdsFinal) {
  const int om = find(7, 0), mm = find(8, 0);
  ASSERT_GE(om, 0);
  ASSERT_GE(mm, 0);
  // The generated data has no inner marker on this end: a fixture one, on
  // the course line half way between the middle marker and the threshold.
  vec_nav_struct im = vec_nav[(size_t)mm];
  im.type           = 9;
  im.lat            = (float)(0.5 * (im.lat + ksbd::thr06_lat));
  im.lon            = (float)(0.5 * (im.lon + ksbd::thr06_lon));
  vec_nav.push_back(im);
  nav_hash.insert(0, (int32_t)vec_nav.size() - 1);
  struct Case {
    const vec_nav_struct* aid;
    int om, mm, im;
    const char* pattern;
  } cases[] = {{&vec_nav[(size_t)om], 1, 0, 0, "111110000"},
               {&vec_nav[(size_t)mm], 0, 1, 0, "110111110"},
               {&vec_nav.back(), 0, 0, 1, "110110110"}};
  for (const Case& c : cases) {
    place(c.aid->lat, c.aid->lon, c.aid->ele_mtrs + 1000.0 * con.fttomtrs, 70.4f);
    flt[0].onground_any = 0;
    frames(1);
    EXPECT_EQ(nav.over_OM, c.om);
    EXPECT_EQ(nav.over_MM, c.mm);
    EXPECT_EQ(nav.over_IM, c.im);
    std::string seen;
    for (int step = 0; step < 9; step++) {
      mnw.totl_time = 1800.0f + 0.1f * step;
      cockpit_sounds_and_atc();
      seen += (nav.OM_lit || nav.MM_lit || nav.IM_lit) ? '1' : '0';
    }
    EXPECT_EQ(seen, c.pattern);
  }
  // On the ground under the outer marker: dark.
  place(vec_nav[(size_t)om].lat, vec_nav[(size_t)om].lon, vec_nav[(size_t)om].ele_mtrs, 70.4f);
  flt[0].onground_any = 1;
  frames(1);
  EXPECT_EQ(nav.over_OM, 0);
}

TEST_F(RadiosPlanet, VorBearingAndDmeInsideItsRange) {
  // The VOR of the region with a DME on its frequency at the same place.
  int vor = -1;
  for (size_t i = 0; i < vec_nav.size() && vor < 0; i++) {
    const vec_nav_struct& a = vec_nav[i];
    if (a.type != 3 || !a.in_reg) continue;
    for (int32_t j : nav_hash.find(a.frq))
      if (vec_nav[(size_t)j].type == 12 && vec_nav[(size_t)j].lat == a.lat && vec_nav[(size_t)j].lon == a.lon) vor = (int)i;
  }
  ASSERT_GE(vor, 0);
  const vec_nav_struct& V     = vec_nav[(size_t)vor];
  const double          range = std::sqrt(V.sqr_range_deg);
  for (float dir : {30.0f, 160.0f, 280.0f}) {
    // 80 % of its range out (85 % and in: no wander), 10,000 ft above it.
    const double lat = V.lat - 0.8 * range * std::cos(dir * M_PI / 180.0) * 0.7;
    const double lon = V.lon - 0.8 * range * std::sin(dir * M_PI / 180.0) * 0.7;
    place(lat, lon, V.ele_mtrs + 10000.0 * con.fttomtrs, 0.0f);
    nav = {};
    nav.Nfreq[1] = V.frq;
    frames(1);
    ASSERT_EQ(nav.nav_type[1], 3) << dir;
    EXPECT_FLOAT_EQ(sig_wander_hdef[1], 0.0f) << dir;
    double x, y, z;
    local(V, &x, &y, &z);
    const double brg = std::atan2(x - flt[0].dob_x, flt[0].dob_z - z) * 180.0 / M_PI + env.mag_var;
    EXPECT_NEAR(fltwrap((float)(nav.act_crs_mag[1] - brg), -180.0f, 180.0f), 0.0f, 0.1f) << dir;
    const double slant = std::sqrt(std::pow(x - flt[0].dob_x, 2) + std::pow(y - flt[0].dob_y, 2) + std::pow(z - flt[0].dob_z, 2));
    EXPECT_NEAR(nav.dme_dist_nm[1], slant * con.mtrstonm, 0.1) << dir;
  }
}

TEST_F(RadiosPlanet, BeaconRelativeBearing) {
  int ndb = -1;
  double bd = 1e9;
  for (size_t i = 0; i < vec_nav.size(); i++)
    if (vec_nav[i].type == 2) {
      const double d = std::hypot(vec_nav[i].lat - ksbd::lat, vec_nav[i].lon - ksbd::lon);
      if (d < bd) bd = d, ndb = (int)i;
    }
  ASSERT_GE(ndb, 0);
  const vec_nav_struct& B = vec_nav[(size_t)ndb];
  env.lat_sou = (float)std::floor(B.lat) - 1.0f, env.lon_wes = (float)std::floor(B.lon) - 1.0f;
  for (float psi : {0.0f, 90.0f, 200.0f}) {
    place(B.lat - 0.1, B.lon + 0.05, B.ele_mtrs + 3000.0 * con.fttomtrs, psi);
    nav = {};
    nav.Nfreq[2] = B.frq;
    frames(1);
    ASSERT_EQ(nav.nav_type[2], 2);
    double x, y, z;
    local(B, &x, &y, &z);
    const float grid = (float)(std::atan2(x - flt[0].dob_x, flt[0].dob_z - z) * 180.0 / M_PI);
    EXPECT_NEAR(fltwrap(nav.rel_crs[2] - (grid - psi), -180.0f, 180.0f), 0.0f, 0.1f) << psi;
  }
}

TEST_F(RadiosPlanet, GpsDirectToKsbdFrom30nm) {
  vec_apt_struct apt{};
  std::memcpy(apt.apt_id, "KSBD", 4);
  vec_rwy_struct rwy{};
  rwy.lat = (float)ksbd::lat, rwy.lon = (float)ksbd::lon;
  apt.rwy.push_back(rwy);
  vec_apt.push_back(apt);
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
  for (float crs : {0.0f, 70.0f, 225.0f}) {
    double lat, lon;
    back_along(ksbd::lat, ksbd::lon, crs, 30.0, &lat, &lon);
    place(lat, lon, 2000.0, crs);
    frames(1);
    // Great-circle distance, 60 nm a degree of arc (haversine).
    const double p1 = lat * M_PI / 180, p2 = rwy.lat * M_PI / 180, dl = (rwy.lon - lon) * M_PI / 180;
    const double h  = std::pow(std::sin((p2 - p1) / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
    const double nm = 2 * std::asin(std::sqrt(h)) * 180 / M_PI * 60;
    EXPECT_NEAR(nav.dme_dist_nm[4], nm, 0.1) << crs;
    EXPECT_NEAR(nm, 30.0, 0.3) << crs;
    EXPECT_EQ(nav.nav_type[4], 21);
  }
}

}  // namespace
