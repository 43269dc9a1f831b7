// Rows of the four navigation files whose numbers are not finite, or put a
// place off the globe, an elevation, heading or length out of reach: each
// is skipped whole, the rows around it are read as usual, and the file gets
// one log line counting them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "nav/ksbd.h"
#include "nav_fixture.h"
#include "support/log_capture.h"

namespace {

// KSBD's runway latitude as a hostile file wrote it: "34." and 45 ones.
// strtod reads that as 34.111..., but the file layer's scanner works in
// single precision: the digits pass the float range (infinite) and so does
// the divisor 10^45, and infinity over infinity is NaN.
const std::string k_nan_34 = "34." + std::string(45, '1');
// Forty nines: past the float range, infinite.
const std::string k_inf = std::string(40, '9');

const char* const k_apt_hdr = "I\n810 Version\n";
const char* const k_nav_hdr = "I\n810 Version\n";
const char* const k_fix_hdr = "I\n600 Version\n";
const char* const k_awy_hdr = "I\n640 Version\n";

// A runway row of version 810 with each field given as text.
std::string rwy_row(const std::string& num, const std::string& lat = "34.0", const std::string& lon = "-117.0",
                const std::string& psi = "70.4", const std::string& len = "10000", const std::string& width = "200",
                const std::string& rough = "0.25") {
  return "10 " + lat + " " + lon + " " + num + " " + psi + " " + len + " 0 0 " + width + " 111111 1 0 2 " + rough +
         " 1 0300.0300\n";
}
// The same with the packed end lengths and glide-path angles given.
std::string rwy_ends_row(const std::string& num, const std::string& disp, const std::string& blast,
                         const std::string& slope) {
  return "10 34.0 -117.0 " + num + " 70.4 10000 " + disp + " " + blast + " 200 111111 1 0 2 0.25 1 " + slope + "\n";
}
std::string apt_row(const std::string& id, const std::string& ele = "1159") {
  return "1 " + ele + " 1 0 " + id + " Test Field\n";
}
std::string aid(const std::string& lat, const std::string& lon, const std::string& ele = "1000",
                const std::string& range = "40", const std::string& psi = "11.0", int type = 3) {
  return std::to_string(type) + " " + lat + " " + lon + " " + ele + " 11000 " + range + " " + psi + " AID Aid\n";
}
std::string seg(const std::string& lat1, const std::string& lon1, const std::string& lat2, const std::string& lon2) {
  return "A " + lat1 + " " + lon1 + " B " + lat2 + " " + lon2 + " 1 50 180 V1\n";
}

size_t runways() {
  size_t n = 0;
  for (const vec_apt_struct& a : vec_apt) n += a.rwy.size();
  return n;
}

class NavBadValues : public NavFixture {
protected:
  void SetUp() override {
    NavFixture::SetUp();
    xer_log.emplace();
  }
  void TearDown() override {
    xer_log.reset();
    nav_skips = {};
    NavFixture::TearDown();
  }
  std::string log() { return xer_log->text(); }

  std::optional<LogCapture> xer_log;  // "Error.out"
};

TEST_F(NavBadValues, TheScannerReadsKsbdsHostileLatitudeAsNaN) {
  int c = 0;
  const float v = TXT_MAP_flt_scan((const unsigned char*)k_nan_34.data(), &c, (int)k_nan_34.size());
  EXPECT_TRUE(std::isnan(v)) << v;
}

// Each hostile row stands between two good ones of its kind; what is read
// must be the good ones alone.
TEST_F(NavBadValues, EveryReaderSkipsTheRowAndReadsTheRest) {
  enum File { APT, NAV, FIX, AWY };
  struct Case {
    const char* note;
    File        file;
    std::string body;       // the rows after the header
    size_t (*count)();      // what the good rows make
    size_t      expected;
  };
  auto n_apt = [] { return vec_apt.size(); };
  auto n_rwy = [] { return runways(); };
  auto n_sta = [] { return vec_apt.empty() ? size_t(0) : vec_apt[0].sta.size(); };
  auto n_soc = [] { return vec_apt.empty() ? size_t(0) : vec_apt[0].soc.size(); };
  auto n_twr = [] { return vec_apt.empty() ? size_t(0) : size_t(vec_apt[0].twr_lat != 0.0f); };
  auto n_bcn = [] { return vec_apt.empty() ? size_t(0) : size_t(vec_apt[0].bcn_lat != 0.0f); };
  auto n_nav = [] { return vec_nav.size(); };
  auto n_fix = [] { return vec_fix.size(); };
  auto n_awy = [] { return vec_loa.size(); };
  const std::string good = rwy_row("06x");
  const Case cases[] = {
      {"KSBD runway latitude NaN", APT, apt_row("KSBD") + good + rwy_row("24x", k_nan_34) + rwy_row("07x"), n_rwy, 2},
      {"runway latitude 90.5", APT, apt_row("ABC") + good + rwy_row("24x", "90.5") + rwy_row("07x"), n_rwy, 2},
      {"runway latitude -91", APT, apt_row("ABC") + good + rwy_row("24x", "-91") + rwy_row("07x"), n_rwy, 2},
      {"runway longitude 180.5", APT, apt_row("ABC") + good + rwy_row("24x", "34", "180.5") + rwy_row("07x"), n_rwy, 2},
      {"runway longitude infinite", APT, apt_row("ABC") + good + rwy_row("24x", "34", "-" + k_inf) + rwy_row("07x"), n_rwy, 2},
      {"runway heading NaN", APT, apt_row("ABC") + good + rwy_row("24x", "34", "-117", k_nan_34) + rwy_row("07x"), n_rwy, 2},
      {"runway heading 1e6", APT, apt_row("ABC") + good + rwy_row("24x", "34", "-117", "1000000") + rwy_row("07x"), n_rwy, 2},
      {"runway length infinite", APT, apt_row("ABC") + good + rwy_row("24x", "34", "-117", "250", k_inf) + rwy_row("07x"), n_rwy, 2},
      {"runway length 100001 ft", APT, apt_row("ABC") + good + rwy_row("24x", "34", "-117", "250", "100001") + rwy_row("07x"), n_rwy, 2},
      {"runway width NaN", APT, apt_row("ABC") + good + rwy_row("24x", "34", "-117", "250", "5000", k_nan_34) + rwy_row("07x"), n_rwy, 2},
      {"runway roughness NaN", APT, apt_row("ABC") + good + rwy_row("24x", "34", "-117", "250", "5000", "100", k_nan_34) + rwy_row("07x"),
       n_rwy, 2},
      // Packed end lengths past 100,000 ft, and a packed angle past a
      // million: a blast pad of 37 digits, written back with four decimals,
      // read back as infinite and dropped its airport.
      {"runway blast pad -5.1e36 ft", APT, apt_row("ABC") + good + rwy_ends_row("24x", "0", "-5146665873703712168879520252287778816", "300.03") +
                                               rwy_row("07x"), n_rwy, 2},
      {"runway displaced threshold 100001 ft", APT, apt_row("ABC") + good + rwy_ends_row("24x", "100001", "0", "300.03") +
                                                        rwy_row("07x"), n_rwy, 2},
      {"runway glide path 1e6", APT, apt_row("ABC") + good + rwy_ends_row("24x", "0", "0", "1000000") + rwy_row("07x"),
       n_rwy, 2},
      // A header goes with its rows: the runway under it joins no airport.
      {"airport elevation NaN", APT, apt_row("ABC") + good + apt_row("BAD", k_nan_34) + rwy_row("24x") + apt_row("XYZ") + rwy_row("07x"), n_apt, 2},
      {"airport elevation 100001 ft", APT, apt_row("ABC") + good + apt_row("BAD", "100001") + rwy_row("24x") + apt_row("XYZ") + rwy_row("07x"),
       n_rwy, 2},
      {"tower height infinite", APT, apt_row("ABC") + good + "14 34.1 -117.1 " + k_inf + " 0 Tower\n", n_twr, 0},
      {"tower latitude 91", APT, apt_row("ABC") + good + "14 91 -117.1 50 0 Tower\n", n_twr, 0},
      {"start latitude NaN", APT, apt_row("ABC") + good + "15 34 -117 90 A\n15 " + k_nan_34 + " -117 90 B\n15 34 -117 90 C\n",
       n_sta, 2},
      {"start heading infinite", APT, apt_row("ABC") + good + "15 34 -117 90 A\n15 34 -117 " + k_inf + " B\n15 34 -117 90 C\n",
       n_sta, 2},
      {"beacon longitude 181", APT, apt_row("ABC") + good + "18 34 181 1 Beacon\n", n_bcn, 0},
      {"windsock latitude -91", APT, apt_row("ABC") + good + "19 34 -117 1 W\n19 -91 -117 1 W\n19 34 -117 1 W\n", n_soc, 2},
      {"navaid latitude NaN", NAV, aid("34", "-117") + aid(k_nan_34, "-117") + aid("35", "-117"), n_nav, 2},
      {"navaid longitude 200", NAV, aid("34", "-117") + aid("34", "200") + aid("35", "-117"), n_nav, 2},
      {"navaid elevation infinite", NAV, aid("34", "-117") + aid("34", "-117", k_inf) + aid("35", "-117"), n_nav, 2},
      {"navaid elevation -100001 ft", NAV, aid("34", "-117") + aid("34", "-117", "-100001") + aid("35", "-117"), n_nav, 2},
      {"navaid range NaN", NAV, aid("34", "-117") + aid("34", "-117", "1000", k_nan_34) + aid("35", "-117"), n_nav, 2},
      {"navaid range 10801 nm", NAV, aid("34", "-117") + aid("34", "-117", "1000", "10801") + aid("35", "-117"), n_nav, 2},
      {"navaid heading NaN", NAV, aid("34", "-117") + aid("34", "-117", "1000", "40", k_nan_34) + aid("35", "-117"), n_nav, 2},
      {"glide slope heading 1e6", NAV,
       aid("34", "-117") + aid("34", "-117", "1000", "10", "1000000", 6) + aid("35", "-117"), n_nav, 2},
      {"fix latitude NaN", FIX, "34 -117 AAAAA\n" + k_nan_34 + " -117 BBBBB\n35 -117 CCCCC\n", n_fix, 2},
      {"fix longitude -181", FIX, "34 -117 AAAAA\n34 -181 BBBBB\n35 -117 CCCCC\n", n_fix, 2},
      {"airway first latitude 95", AWY, seg("34", "-117", "35", "-117") + seg("95", "-117", "35", "-117") +
                                            seg("35", "-117", "36", "-117"), n_awy, 2},
      {"airway second longitude NaN", AWY, seg("34", "-117", "35", "-117") + seg("34", "-117", "35", k_nan_34) +
                                               seg("35", "-117", "36", "-117"), n_awy, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    clear_records();
    nav_skips = {};
    xer_log.emplace();
    env.planet = 0;
    switch (c.file) {
      case APT:
        dir_.write("Earth nav data/apt.dat", k_apt_hdr + c.body + "99\n");
        ASSERT_EQ(IO_apt(0, ""), 1);
        break;
      case NAV:
        dir_.write("Earth nav data/nav.dat", k_nav_hdr + c.body + "99\n");
        ASSERT_EQ(IO_nav(0), 1);
        break;
      case FIX:
        dir_.write("Earth nav data/fix.dat", k_fix_hdr + c.body + "99\n");
        ASSERT_EQ(IO_fix(0), 1);
        break;
      case AWY:
        dir_.write("Earth nav data/awy.dat", k_awy_hdr + c.body + "99\n");
        ASSERT_EQ(IO_awy(0), 1);
        break;
    }
    // On Earth the six ship aids come first.
    EXPECT_EQ(c.count(), c.expected + (c.file == NAV ? 6 : 0));
    for (const vec_apt_struct& a : vec_apt) {
      EXPECT_TRUE(std::isfinite(a.ele_mtrs));
      for (const vec_rwy_struct& r : a.rwy)
        EXPECT_TRUE(std::isfinite(r.lat) && std::isfinite(r.lon) && std::isfinite(r.psi_true) &&
                    std::isfinite(r.len) && std::isfinite(r.width) && std::isfinite(r.roughness));
    }
    const std::string text = log();
    switch (c.file) {
      case APT:
        EXPECT_NE(text.find("IO_apt: skipped 1 row of " + dir_.path() + "Earth nav data/apt.dat with a latitude, "
                            "longitude, elevation, heading or length not finite or out of range\r\n"),
                  std::string::npos)
            << text;
        break;
      case AWY:
        EXPECT_NE(text.find("IO_awy: skipped 1 row of " + dir_.path() + "Earth nav data/awy.dat"), std::string::npos)
            << text;
        break;
      case NAV: EXPECT_EQ(nav_skips.nav, 1); break;  // logged by the planet load, after its wait
      case FIX: EXPECT_EQ(nav_skips.fix, 1); break;
    }
    EXPECT_EQ(text.find("rows before the first airport"), std::string::npos) << text;
  }
}

// Rows at the very limits are read: the poles, the date line, the deepest
// and highest elevations and the longest lengths the limits allow.
TEST_F(NavBadValues, ValuesAtTheLimitsAreRead) {
  env.planet = 0;
  dir_.write("Earth nav data/apt.dat", std::string(k_apt_hdr) + apt_row("LIM", "-100000") + rwy_row("01x", "90", "-180", "-999999", "100000", "100000") +
                                           rwy_row("02x", "-90", "180") + "99\n");
  ASSERT_EQ(IO_apt(0, ""), 1);
  ASSERT_EQ(vec_apt.size(), 1u);
  EXPECT_EQ(vec_apt[0].rwy.size(), 2u);
  dir_.write("Earth nav data/nav.dat", std::string(k_nav_hdr) + aid("-90", "180", "100000", "10800", "-999999") + "99\n");
  ASSERT_EQ(IO_nav(0), 1);
  EXPECT_EQ(vec_nav.size(), 7u);
  EXPECT_EQ(nav_skips.nav, 0);
  EXPECT_EQ(log().find("skipped"), std::string::npos);
}

// Several bad rows in one file: one line, with their count.
TEST_F(NavBadValues, OneLinePerFile) {
  env.planet = 0;
  dir_.write("Earth nav data/apt.dat", std::string(k_apt_hdr) + apt_row("ABC") + rwy_row("01x") + rwy_row("02x", k_nan_34) +
                                           rwy_row("03x", "95") + "15 " + k_nan_34 + " 1 1 S\n" + "99\n");
  ASSERT_EQ(IO_apt(0, ""), 1);
  const std::string text = log();
  EXPECT_NE(text.find("IO_apt: skipped 3 rows of "), std::string::npos) << text;
  EXPECT_EQ(text.find("skipped", text.find("skipped") + 1), std::string::npos) << text;
}

// An airport whose every runway row is skipped for its values goes with its
// rows, as one with a bad header does: one bad number in a small field far
// away never ends the start. The file's one line counts the rows and the
// airports; the other airports and their keys are as read.
TEST_F(NavBadValues, AnAirportLeftWithoutRunwaysBySkippedRowsIsDropped) {
  const std::string far = "1 1200 0 0 XFAR Far Field\n";
  const struct {
    const char* note;
    std::string body;
    std::vector<std::string> ids;  // the airports read, in order
    int                      rows, airports;
  } cases[] = {
      {"the only runway NaN, the last airport", apt_row("KSBD") + rwy_row("06x") + far + rwy_row("09x", k_nan_34),
       {"KSBD"}, 1, 1},
      {"the only runway NaN, closed by the next header",
       far + rwy_row("09x", k_nan_34) + "15 34.0 -117.0 90 Ramp\n" + apt_row("KSBD") + rwy_row("06x"), {"KSBD"}, 1, 1},
      {"both runways out of range", far + rwy_row("09x", "95") + rwy_row("27x", k_inf) + apt_row("KSBD") + rwy_row("06x"),
       {"KSBD"}, 2, 1},
      {"the only runway's width infinite",
       far + rwy_row("09x", "34.0", "-117.0", "70.4", "10000", k_inf) + apt_row("KSBD") + rwy_row("06x"), {"KSBD"}, 1, 1},
      {"the only runway's length NaN", far + rwy_row("09x", "34.0", "-117.0", "70.4", k_nan_34) + apt_row("KSBD") +
                                            rwy_row("06x"),
       {"KSBD"}, 1, 1},
      {"one of two runways NaN: kept with the other", far + rwy_row("09x", k_nan_34) + rwy_row("27x"), {"XFAR"}, 1, 0},
      {"a second KSBD dropped: the key stays the first's",
       apt_row("KSBD") + rwy_row("06x") + "1 1200 0 0 KSBD Second\n" + rwy_row("24x", k_nan_34) + apt_row("KONT") +
           rwy_row("08x"),
       {"KSBD", "KONT"}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    xer_log.emplace();
    env.planet = 0;
    dir_.write("Earth nav data/apt.dat", std::string(k_apt_hdr) + c.body + "99\n");
    ASSERT_EQ(IO_apt(0, ""), 1);
    std::vector<std::string> ids;
    for (const vec_apt_struct& a : vec_apt) {
      ids.emplace_back(a.apt_id);
      EXPECT_FALSE(a.rwy.empty()) << a.apt_id;
      EXPECT_FALSE(a.sta.empty()) << a.apt_id << ": the default start";
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(apt_hash.size(), c.ids.size());
    for (const auto& [key, index] : apt_hash) {
      ASSERT_LT((size_t)index, vec_apt.size());
      EXPECT_EQ(apt_key(vec_apt[(size_t)index].apt_id), key);
    }
    if (std::find(c.ids.begin(), c.ids.end(), "KSBD") != c.ids.end()) {
      ASSERT_EQ(apt_hash.count(apt_key("KSBD")), 1u);
      EXPECT_EQ(vec_apt[(size_t)apt_hash[apt_key("KSBD")]].apt_name, "Test Field");
    }
    const std::string text  = log();
    std::string       line  = "IO_apt: skipped " + std::to_string(c.rows) + (c.rows == 1 ? " row" : " rows") + " of " +
                        dir_.path() + "Earth nav data/apt.dat with a latitude, longitude, elevation, heading or " +
                        "length not finite or out of range";
    if (c.airports) line += "; 1 airport left with no runway by them dropped with its rows";
    EXPECT_NE(text.find(line + "\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("skipped", text.find("skipped") + 1), std::string::npos) << "one line: " << text;
  }
}

// The fatal alert stays for an airport written with no runway at all; the
// count of the rows skipped before it reaches the log first.
TEST_F(NavBadValues, AnAirportWrittenWithoutRunwaysIsStillTheNoRunwayAlert) {
  env.planet = 0;
  dir_.write("Earth nav data/apt.dat", std::string(k_apt_hdr) + apt_row("KONT") + rwy_row("08x", k_nan_34) +
                                           rwy_row("26x") + "1 1159 1 0 KSBD " + ksbd::name + "\n" +
                                           "15 34.0 -117.0 90 Ramp\n" + "99\n");
  try {
    IO_apt(0, "");
    ADD_FAILURE() << "no alert";
  } catch (const TestAlert& a) {
    EXPECT_EQ(a.rec.l1, "Airport found with no runways!");
    EXPECT_EQ(a.rec.l4, ksbd::name);
    EXPECT_EQ(a.rec.kind, ALERT_FATAL);
  }
  EXPECT_NE(log().find("IO_apt: skipped 1 row of "), std::string::npos) << log();
}

TEST_F(NavBadValues, LimitsRefuseNaN) {
  const double nan = std::nan("");
  EXPECT_FALSE(NAV_lat_ok(nan));
  EXPECT_FALSE(NAV_lon_ok(nan));
  EXPECT_FALSE(NAV_ele_ok(nan));
  EXPECT_FALSE(NAV_psi_ok(nan));
  EXPECT_FALSE(NAV_len_ok(nan));
  EXPECT_FALSE(NAV_range_ok(nan));
}

}  // namespace
