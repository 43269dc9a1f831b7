// The radios on the trainer flown through the harness over the generated
// planet's navaids (the app folder's "nav.dat" read by the navaid reader,
// KSBD from the airport stand-in): the ILS needles on the 10-nm final, the
// marker lights over KSBD's outer and middle markers, and the GPS direct to
// KSBD from 30 nm.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

#define NEED_HARNESS(h) \
  if (!(h).ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the aircraft")

void radios_on() {
  stg.avionics = 1, stg.battery = 1;
  veh[0].beacon_EQ = 1, nav.marker_aud = 1, nav.audio_sel = 0;
  nav.Nfreq[0] = 11095;  // KSBD's runway-06 localizer "ISBD"
}

// The marker of a type nearest runway 06's threshold.
const vec_nav_struct* marker(int type) {
  const vec_nav_struct* best = nullptr;
  double                bd   = 1e9;
  for (int32_t i : nav_hash.find(0)) {
    const vec_nav_struct& a = vec_nav[(size_t)i];
    const double d = std::hypot(a.lat - ksbd::thr06_lat, a.lon - ksbd::thr06_lon);
    if (a.type == type && d < bd) bd = d, best = &a;
  }
  return best;
}

TEST(HarnessRadios, IlsNeedlesOnKsbdsTenMileFinal) {
  FlightHarness h;
  NEED_HARNESS(h);
  ASSERT_TRUE(h.start_at_ksbd(608, 603));
  radios_on();
  h.run(4.0f);
  EXPECT_EQ(nav.nav_type[0], 4);
  EXPECT_EQ(std::string(nav.nav_id[0]), "ISBD");
  EXPECT_EQ(nav.ntf[0][0], 1);
  EXPECT_LT(std::fabs(nav.hdef_dots[0][0]), 0.5f);
  // The start lays the aircraft on 3 degrees from the threshold; the slope
  // rises from its antenna 0.16 nm down the runway.
  EXPECT_LT(std::fabs(nav.vdef_dots[0][0]), 1.0f);
  EXPECT_EQ(nav.has_dme[0], 1);
  EXPECT_NEAR(nav.dme_dist_nm[0], 10.0f + 1.9f, 0.5f);  // the DME stands at the far end
}

TEST(HarnessRadios, MarkerLightsOverKsbdsMarkers) {
  struct Case {
    int         type;
    const char* pattern;
  } cases[] = {{7, "111110000"}, {8, "110111110"}};
  for (const Case& c : cases) {
    FlightHarness h;
    NEED_HARNESS(h);
    ASSERT_TRUE(h.start_at_ksbd(608, 603));  // reads the navaids
    const vec_nav_struct* m = marker(c.type);
    ASSERT_NE(m, nullptr) << c.type;
    stg.cus_lat = m->lat, stg.cus_lon = m->lon;
    stg.cus_alt_mtrs = m->ele_mtrs + 1000.0f * con.fttomtrs;
    stg.cus_psi_true = 70.4f, stg.cus_v_msc = 1.0f, stg.cus_pwr = 0.0f;
    ASSERT_TRUE(h.start_at_ksbd(1200, 0));
    radios_on();
    h.frame_s = 0.1f / 3.0f;
    std::string seen;
    for (int i = 0; i < 27; i++) {
      h.frame();
      if (i % 3 == 2) seen += (nav.OM_lit || nav.MM_lit || nav.IM_lit) ? '1' : '0';
    }
    EXPECT_EQ(c.type == 7 ? nav.over_OM : nav.over_MM, 1) << c.type;
    // Any rotation of the 0.9-s cycle: the light's share and its gaps.
    const std::string twice = seen + seen;
    EXPECT_NE(twice.find(c.pattern), std::string::npos) << seen;
  }
}

TEST(HarnessRadios, GpsDirectToKsbdFrom30nm) {
  FlightHarness h;
  NEED_HARNESS(h);
  ASSERT_TRUE(h.start_at_ksbd(608, 603));
  // 30 nm due west of KSBD's runway centre, 5,000 ft.
  stg.cus_lat = ksbd::lat, stg.cus_lon = ksbd::lon - 30.0 / 60.0 / std::cos(ksbd::lat * M_PI / 180.0);
  stg.cus_alt_mtrs = 5000.0f * con.fttomtrs, stg.cus_psi_true = 90.0f, stg.cus_v_msc = 50.0f, stg.cus_pwr = 0.6f;
  ASSERT_TRUE(h.start_at_ksbd(1200, 0));
  radios_on();
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;  // the stand-in's one airport, KSBD
  h.frame();
  const double p1 = flt[0].dob_lat * M_PI / 180, p2 = vec_apt[0].rwy[0].lat * M_PI / 180;
  const double dl = (vec_apt[0].rwy[0].lon - flt[0].dob_lon) * M_PI / 180;
  const double hv = std::pow(std::sin((p2 - p1) / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
  const double nm = 2 * std::asin(std::sqrt(hv)) * 180 / M_PI * 60;
  EXPECT_NEAR(nm, 30.0, 0.5);
  EXPECT_NEAR(nav.dme_dist_nm[4], nm, 0.1);
  EXPECT_EQ(nav.nav_type[4], 21);
  EXPECT_NEAR(nav.hdef_dots[4][0], 0.0f, 0.05f);
}

}  // namespace
