// The flight plan: its entries, the latitude/longitude identifier, the tie to
// the navigation database, the ".FMS" file read and written, a save that
// fails; the once-a-second pass that flies the plan; the GPS receiver's
// commands. Direct calls, no window.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "avionics/plan_test_support.h"
#include "core/hl_math_fun.h"
#include "core/0_math_utils.h"
#include "platform/sys_test_seams.h"


namespace flight_plan_tests {

using namespace plan_test;


class FlightPlan : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    load_route_database();
    FMS_reset_unit_state();
    GPS_reset_unit_state();
    // The region around KSBD, as the flight start loads it.
    env.planet     = 0;
    env.lat_sou    = 33.0f;
    env.lon_wes    = -119.0f;
    con.planet_rad = 6378145.0f;
    ins_avio       = 1;
    ins_type       = 207;
    std::strcpy(veh[0].name, "Test Airliner");
  }
  void TearDown() override {
    SYS_test_fail_writes(-1, 0);
    clear_database();
    test_reset_records();
  }
  std::string plan_file(const std::string& name) { return dir_.file(name); }
  TestTempDir dir_;
};

// The file's lines, split at CR LF.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t                   at = 0;
  while (at < text.size()) {
    const size_t e = text.find("\r\n", at);
    if (e == std::string::npos) {
      out.push_back(text.substr(at));
      break;
    }
    out.push_back(text.substr(at, e - at));
    at = e + 2;
  }
  return out;
}

// A written file with 'body' in place of the entries after the two index
// lines (the rest of the 100 entries empty).
std::string file_with(const std::string& header, const std::string& indices, const std::string& first_entries,
                      int count) {
  std::string s = header + indices + first_entries;
  for (int i = count; i < FMS_ENTRIES; ++i) s += "     0  ----  0      0.000000      0.000000\r\n";
  return s;
}


// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

TEST_F(FlightPlan, ClearKeepsTheIndex) {
  set_entry(7, 3, "MQX", "9000", 34.48f, -116.52f, 2);
  clear_an_entry(7);
  EXPECT_EQ(nav.fms_type[7], 0);
  EXPECT_EQ(nav.fms_idstr[7][0], 0);
  EXPECT_EQ(nav.fms_altstr[7][0], 0);
  EXPECT_EQ(nav.fms_lat[7], 0.0f);
  EXPECT_EQ(nav.fms_lon[7], 0.0f);
  EXPECT_EQ(nav.fms_index[7], 2) << "the database index stays";
  // Every byte of the texts is cleared, not just the first.
  std::memset(nav.fms_idstr[8], 'x', FMS_IDSTR_CHARS);
  clear_an_entry(8);
  for (int k = 0; k < FMS_IDSTR_CHARS; ++k) ASSERT_EQ(nav.fms_idstr[8][k], 0) << k;
}

TEST_F(FlightPlan, DestinationTakesTheAltitudeOnlyWhenItIsANumber) {
  struct Case {
    const char* alt;
    float       want;
    const char* note;
  } cases[] = {
      {"12000", 12000.0f, "digits"},     {"0", 5000.0f, "zero keeps the target"},
      {"", 5000.0f, "empty keeps it"},   {"000", 5000.0f, "all zeros keep it"},
      {"00350", 350.0f, "leading zeros"}, {"12A00", 5000.0f, "a letter: no value"},
      {"+1000", 5000.0f, "a sign: no value (chosen)"}, {"-200", 5000.0f, "a minus: no value"},
      {"99999", 99999.0f, "five digits"},
  };
  for (const Case& c : cases) {
    set_entry(4, 11, "ZPSHC", c.alt, 34.15f, -117.49f, 0);
    nav.alt_hold_ft_fms = 5000.0f;
    get_targ_for_index(4);
    EXPECT_EQ(nav.alt_hold_ft_fms, c.want) << c.note;
    EXPECT_STREQ(nav.nav_id[4], "ZPSHC");
    EXPECT_EQ(nav.gps_type, GPS_KIND_FIX);
    EXPECT_EQ(nav.gps_use_index, 0);
  }
  // An identifier filling its whole field (a plug-in's) is cut, not overrun.
  std::memset(nav.fms_idstr[5], 'Q', FMS_IDSTR_CHARS);
  get_targ_for_index(5);
  EXPECT_EQ(std::strlen(nav.nav_id[4]), (size_t)FMS_IDSTR_CHARS - 1);
}

TEST_F(FlightPlan, LatLonIdentifierRepair) {
  struct Case {
    const char* typed;
    const char* want;
    float       lat, lon;
  } cases[] = {
      {"+47.45 -122.31", "+47.45 -122.31", 47.45f, -122.31f},
      {"+47.45_-122.31", "+47.45 -122.31", 47.45f, -122.31f},  // as a save leaves it
      {"-4x", "-40.00 +000.00", -40.0f, 0.0f},
      {"", "+00.00 +000.00", 0.0f, 0.0f},
      {"-89.99 +179.99EXTRA", "-89.99 +179.99", -89.99f, 179.99f},
      {"+12345678901234", "+12.45 +890.23", 12.45f, 890.23f},  // no range check
  };
  for (const Case& c : cases) {
    clear_an_entry(3);
    nav.fms_type[3] = FMS_TYPE_LATLON;
    std::strcpy(nav.fms_idstr[3], c.typed);
    normalize_latlon_entry(3);
    EXPECT_STREQ(nav.fms_idstr[3], c.want) << c.typed;
    EXPECT_FLOAT_EQ(nav.fms_lat[3], c.lat) << c.typed;
    EXPECT_FLOAT_EQ(nav.fms_lon[3], c.lon) << c.typed;
  }
}

TEST_F(FlightPlan, ResolveSearchesFromTheEntryBefore) {
  // Entry 0 searches from the aircraft: near Switzerland the far MQX wins.
  flt[0].dob_lat = 46.5, flt[0].dob_lon = 7.5;
  set_entry(0, 3, "MQX", "0", 0.0f, 0.0f, -7);
  resolve_entry_position(0);
  EXPECT_EQ(nav.fms_index[0], 1);
  EXPECT_FLOAT_EQ(nav.fms_lat[0], 47.0f);
  // Entry 5 searches from entry 4 (at KSBD): the nearer MQX.
  set_entry(4, 1, "KSBD", "0", 34.0954f, -117.2345f, 0);
  set_entry(5, 3, "MQX", "0", 0.0f, 0.0f, -7);
  resolve_entry_position(5);
  EXPECT_EQ(nav.fms_index[5], 2);
  EXPECT_FLOAT_EQ(nav.fms_lat[5], 34.483087f);
  EXPECT_FLOAT_EQ(nav.fms_lon[5], -116.522520f);
  // Fix, airport (its first runway), NDB.
  set_entry(6, 11, "VIISB", "0", 0.0f, 0.0f, 0);
  resolve_entry_position(6);
  EXPECT_EQ(nav.fms_index[6], 1);
  EXPECT_FLOAT_EQ(nav.fms_lon[6], -116.912471f);
  set_entry(7, 1, "KSBD", "0", 0.0f, 0.0f, 5);
  resolve_entry_position(7);
  EXPECT_EQ(nav.fms_index[7], 0);
  EXPECT_FLOAT_EQ(nav.fms_lat[7], 34.095400f);
  set_entry(8, 2, "SBN", "0", 0.0f, 0.0f, 5);
  resolve_entry_position(8);
  EXPECT_EQ(nav.fms_index[8], 0);
  EXPECT_FLOAT_EQ(nav.fms_lat[8], 34.20f);
  // No match: index and position stay.
  set_entry(9, 3, "NONE", "0", 1.5f, 2.5f, 42);
  resolve_entry_position(9);
  EXPECT_EQ(nav.fms_index[9], 42);
  EXPECT_EQ(nav.fms_lat[9], 1.5f);
  // An airport without runways has no position to give (never rwy[0]).
  set_entry(10, 1, "XNRW", "0", 1.5f, 2.5f, 42);
  resolve_entry_position(10);
  EXPECT_EQ(nav.fms_lat[10], 1.5f);
  EXPECT_EQ(nav.fms_lon[10], 2.5f);
  // Kind 29 keeps its own position; kind 0 does nothing.
  set_entry(11, 29, "+34.90 -117.00", "0", 34.9f, -117.0f, 42);
  resolve_entry_position(11);
  EXPECT_EQ(nav.fms_index[11], 0);
  EXPECT_EQ(nav.fms_lat[11], 34.9f);
  set_entry(12, 0, "KSBD", "0", 1.0f, 1.0f, 42);
  resolve_entry_position(12);
  EXPECT_EQ(nav.fms_index[12], 42);
}

// ---------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------

TEST_F(FlightPlan, WrittenFileIsTheGoldenForm) {
  for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
  nav.fms_next_index = 1;
  nav.fms_disp_index = 0;
  set_entry(0, 3, "SEA", "8000", 47.435333f, -122.309708f, 3);
  set_entry(1, 3, "NEW YORK", "", 0.0f, 0.0f, 0);
  set_entry(2, 29, "+47.45 -122.31", "50", 47.45f, -122.31f, 0);
  set_entry(3, 11, "A\tB,C\rD", "1 2", 1.0f, 2.0f, 0);
  ASSERT_TRUE(IO_fms(plan_file("Route.FMS"), 7));
  EXPECT_TRUE(test_alerts().empty());
  // Written under the lower-case extension, as every save of the program.
  const std::string text = test_read_file(plan_file("Route.fms"));
  const auto        lines = lines_of(text);
  ASSERT_EQ(lines.size(), 104u);
  EXPECT_EQ(text.substr(0, 30), "I\r\n3 version\r\n     1\r\n     0\r\n");
  EXPECT_EQ(lines[4], "     3  SEA  8000     47.435333   -122.309708");
  EXPECT_EQ(lines[5], "     3  NEW_YORK  0      0.000000      0.000000");
  EXPECT_EQ(lines[6], "    29  +47.45_-122.31  50     47.450001   -122.309998");
  EXPECT_EQ(lines[7], "    11  A_B_C_D  1_2      1.000000      2.000000");
  EXPECT_EQ(lines[103], "     0  ----  0      0.000000      0.000000");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // The written form stays in memory.
  EXPECT_STREQ(nav.fms_idstr[1], "NEW_YORK");
  EXPECT_STREQ(nav.fms_altstr[1], "0");
  EXPECT_STREQ(nav.fms_idstr[50], "----");
  // Read back: the same entries, 13 -> 29, indices 1 and 0, re-tied.
  nav.fms_next_index = 7, nav.fms_disp_index = 12;
  ASSERT_TRUE(IO_fms(plan_file("Route.fms"), 6));
  EXPECT_EQ(nav.fms_next_index, 1);
  EXPECT_EQ(nav.fms_disp_index, 0);
  EXPECT_STREQ(nav.fms_idstr[0], "SEA");
  EXPECT_EQ(nav.fms_index[0], 3);
  EXPECT_STREQ(nav.fms_idstr[2], "+47.45_-122.31");
  EXPECT_EQ(nav.fms_type[50], 0);
  EXPECT_STREQ(nav.fms_idstr[50], "----");
  EXPECT_STREQ(nav.fms_altstr[50], "0");
  // The saved lat/lon identifier still parses to its position.
  normalize_latlon_entry(2);
  EXPECT_FLOAT_EQ(nav.fms_lat[2], 47.45f);
  EXPECT_FLOAT_EQ(nav.fms_lon[2], -122.31f);
}

TEST_F(FlightPlan, ReaderCases) {
  const std::string hdr = "I\r\n3 version\r\n";
  struct Case {
    std::string text;
    bool        ok;
    const char* note;
    const char* why = "";  // the reason the alert gives
  } cases[] = {
      {file_with(hdr, "     7\r\n    12\r\n", "    13  +47.45_-122.31  0     47.450000   -122.310000\r\n", 1), true,
       "kind 13 and indices 7, 12"},
      {file_with("A\r\n3 version\r\n", "1\r\n0\r\n", "3 MQX 9000 34.483087 -116.522520\r\n", 1), true, "'A' header"},
      {[] {
         std::string s = file_with("I\n3 version\n", "1\n0\n", "3 MQX 9000 34.483087 -116.522520\n", 1);
         for (size_t k; (k = s.find('\r')) != std::string::npos;) s.erase(k, 1);
         return s;
       }(),
       true, "LF only"},
      {file_with(hdr, "1 0 ", std::string("3 ") + std::string(200, 'X') + " 1234567 34.4 -116.5\r\n", 1), true,
       "149 and 5 character cuts"},
      {file_with(hdr, "1\t0\t", "3\tMQX\t9000\t34.48\t-116.52\r\n", 1), true, "tabs separate"},
      {file_with(hdr, "1\r\n0\r\n", "3 MQX 9000 34.48\r\n", 1), false, "one token short", "an entry's kind is missing or not a number"},
      {hdr + "1\r\n0\r\n", false, "no entries", "an entry's kind is missing or not a number"},
      {file_with("I\r\n2 version\r\n", "1\r\n0\r\n", "", 0), false, "version 2", "the file is not of version 3"},
      {file_with("X\r\n3 version\r\n", "1\r\n0\r\n", "", 0), false, "header not I or A", "the file does not begin with I or A"},
      {file_with(hdr, "1\r\n0\r\n", "3 MQX 9000 abc -116.5\r\n", 1), false, "a word for a number", "an entry's position is missing, not a number or not finite"},
      {file_with(hdr, "1\r\n0\r\n", "x3 MQX 9000 34.4 -116.5\r\n", 1), false, "a bad kind", "an entry's kind is missing or not a number"},
      {file_with(hdr, "1\r\n0\r\n", "3 MQX 9000 nan -116.5\r\n", 1), false, "NaN position", "an entry's position is missing, not a number or not finite"},
      {file_with(hdr, "1\r\n0\r\n", "3 MQX 9000 1e39 -116.5\r\n", 1), false, "infinite position", "an entry's position is missing, not a number or not finite"},
      {"", false, "empty file", "the file could not be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    test_alerts().clear();
    for (int i = 0; i < FMS_ENTRIES; ++i) set_entry(i, 11, "KEEP", "1", 1.0f, 2.0f, 5);
    nav.fms_next_index = 42, nav.fms_disp_index = 43;
    dir_.write("case.fms", c.text);
    EXPECT_EQ(IO_fms(plan_file("case.fms"), 6), c.ok);
    if (c.ok) {
      EXPECT_TRUE(test_alerts().empty());
      EXPECT_EQ(nav.fms_next_index, 1);
      EXPECT_EQ(nav.fms_disp_index, 0);
      EXPECT_EQ(nav.fms_type[99], 0);
      EXPECT_STREQ(nav.fms_idstr[99], "----");
    } else {
      ASSERT_EQ(test_alerts().size(), 1u);
      EXPECT_EQ(test_alerts()[0].l1, "I could not deal with this flight plan file!");
      EXPECT_EQ(test_alerts()[0].l2, ins_path[207]);
      EXPECT_EQ(test_alerts()[0].l3, "Test Airliner");
      EXPECT_EQ(test_alerts()[0].kind, ALERT_INFORM) << "informing, never fatal";
      // Which file, and why.
      EXPECT_EQ(test_alerts()[0].l4, "Could not read " + plan_file("case.fms") + ": " + c.why + ".");
      EXPECT_EQ(test_alerts()[0].line, 775);
      // The plan stays whole.
      EXPECT_EQ(nav.fms_next_index, 42);
      EXPECT_EQ(nav.fms_disp_index, 43);
      for (int i = 0; i < FMS_ENTRIES; ++i) ASSERT_STREQ(nav.fms_idstr[i], "KEEP") << i;
    }
  }
  // What the first cases left: 13 read as 29 with index 0; the cuts.
  dir_.write("k13.fms", cases[0].text);
  ASSERT_TRUE(IO_fms(plan_file("k13.fms"), 6));
  EXPECT_EQ(nav.fms_type[0], FMS_TYPE_LATLON);
  EXPECT_EQ(nav.fms_index[0], 0);
  EXPECT_FLOAT_EQ(nav.fms_lat[0], 47.45f);
  dir_.write("cut.fms", cases[3].text);
  ASSERT_TRUE(IO_fms(plan_file("cut.fms"), 6));
  EXPECT_EQ(std::strlen(nav.fms_idstr[0]), 149u);
  EXPECT_STREQ(nav.fms_altstr[0], "12345");
  // A file that is not there.
  test_alerts().clear();
  EXPECT_FALSE(IO_fms(plan_file("missing.fms"), 6));
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].l4, "Could not read " + plan_file("missing.fms") + ": the file could not be opened.");
}

TEST_F(FlightPlan, LegacyReadsCommasAndZeroIndices) {
  dir_.write("legacy.fms", file_with("I\r\n3 version\r\n", "5,6,", "3,MQX,9000,34.483087,-116.522520\r\n", 1));
  ASSERT_TRUE(IO_fms(plan_file("legacy.fms"), 6, true));
  EXPECT_EQ(nav.fms_next_index, 0);
  EXPECT_EQ(nav.fms_disp_index, 0);
  EXPECT_STREQ(nav.fms_idstr[0], "MQX");
  EXPECT_EQ(nav.fms_index[0], 2);
  // The plain reader takes "3,MQX,..." for one token and refuses it.
  EXPECT_FALSE(IO_fms(plan_file("legacy.fms"), 6));
}

TEST_F(FlightPlan, FailedSaveKeepsTheOldFile) {
  set_route();
  const std::string old_text = "the old plan\r\n";
  struct Case {
    long long   after;
    int         err;
    bool        at_close;
    bool        read_only;
    const char* note;
  } cases[] = {
      {0, ENOSPC, false, false, "no space at the first byte"},
      {300, EIO, false, false, "an I/O error in the middle"},
      {-1, EIO, true, false, "the close fails"},
      {-1, 0, false, true, "a read-only folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    test_alerts().clear();
    dir_.write("plans/Old.fms", old_text);
    const std::string folder = dir_.file("plans");
    if (c.read_only) chmod(folder.c_str(), 0555);
    if (c.after >= 0 || c.at_close) SYS_test_fail_writes(c.at_close ? 0 : c.after, c.err, c.at_close);
    const bool ok = IO_fms(folder + "/Old.FMS", 7);
    SYS_test_fail_writes(-1, 0);
    if (c.read_only) chmod(folder.c_str(), 0755);
    if (c.read_only && geteuid() == 0) continue;  // root writes anyway
    EXPECT_FALSE(ok);
    EXPECT_EQ(test_read_file(folder + "/Old.fms"), old_text);
    struct stat st;
    EXPECT_NE(stat((folder + "/Old.fms.tmp").c_str(), &st), 0) << "no temporary behind";
    ASSERT_EQ(test_alerts().size(), 1u);
    EXPECT_EQ(test_alerts()[0].l1, "I could not deal with this flight plan file!");
    EXPECT_EQ(test_alerts()[0].kind, ALERT_INFORM);
    EXPECT_EQ(test_alerts()[0].l4.rfind("Could not save " + folder + "/Old.FMS: ", 0), 0u) << test_alerts()[0].l4;
    EXPECT_EQ(test_alerts()[0].line, 775);
  }
  // Nothing in the way: replaced, and it reads back.
  ASSERT_TRUE(IO_fms(dir_.file("plans") + "/Old.FMS", 7));
  EXPECT_EQ(lines_of(test_read_file(dir_.file("plans/Old.fms"))).size(), 104u);
}

// Random tables written and read back are their written form.
TEST_F(FlightPlan, RandomTablesRoundTrip) {
  unsigned seed = 80;
  auto     next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
  for (int round = 0; round < 20 / TEST_SANITIZED_SHARE + 1; ++round) {
    for (int i = 0; i < FMS_ENTRIES; ++i) {
      clear_an_entry(i);
      nav.fms_type[i] = (int)(next() % 40) - 5;
      const int n_id  = (int)(next() % 150), n_alt = (int)(next() % 6);
      for (int k = 0; k < n_id; ++k) nav.fms_idstr[i][k] = (char)(1 + next() % 255);
      for (int k = 0; k < n_alt; ++k) nav.fms_altstr[i][k] = (char)(1 + next() % 255);
      nav.fms_lat[i] = (float)((int)(next() % 18000) - 9000) / 100.0f + (float)(next() % 1000) * 1e-6f;
      nav.fms_lon[i] = (float)((int)(next() % 36000) - 18000) / 100.0f;
      if (next() % 20 == 0) nav.fms_lat[i] = std::nanf("");
    }
    ASSERT_TRUE(IO_fms(plan_file("r.fms"), 7));
    // The written form, as the writer left it in memory.
    auto types = std::vector<int>(nav.fms_type, nav.fms_type + FMS_ENTRIES);
    std::vector<std::string> ids, alts;
    std::vector<float>       lats, lons;
    for (int i = 0; i < FMS_ENTRIES; ++i) {
      ids.push_back(nav.fms_idstr[i]), alts.push_back(nav.fms_altstr[i]);
      lats.push_back(nav.fms_lat[i]), lons.push_back(nav.fms_lon[i]);
      if (types[i] == 13) types[i] = 29;
    }
    ASSERT_TRUE(IO_fms(plan_file("r.fms"), 6)) << round;
    for (int i = 0; i < FMS_ENTRIES; ++i) {
      ASSERT_EQ(nav.fms_type[i], types[i]) << i;
      ASSERT_EQ(nav.fms_idstr[i], ids[i]) << i;
      ASSERT_EQ(nav.fms_altstr[i], alts[i]) << i;
      ASSERT_NEAR(nav.fms_lat[i], lats[i], 1e-6 + std::fabs(lats[i]) * 1e-7) << i;
      ASSERT_NEAR(nav.fms_lon[i], lons[i], 1e-6 + std::fabs(lons[i]) * 1e-7) << i;
    }
  }
}

// ---------------------------------------------------------------------------
// The once-a-second pass
// ---------------------------------------------------------------------------

void pass() {
  mnw.puff1 = 1;
  update_FMS(0);
  mnw.puff1 = 0;
}
// nm from (lat1, lon1) to (lat2, lon2) on the great circle, one arc minute
// a mile, in double: an independent reference for the long legs.
double gc_nm(double lat1, double lon1, double lat2, double lon2) {
  const double d = std::numbers::pi / 180.0;
  const double v = std::sin(lat1 * d) * std::sin(lat2 * d) +
                   std::cos(lat1 * d) * std::cos(lat2 * d) * std::cos((lon1 - lon2) * d);
  return std::acos(std::clamp(v, -1.0, 1.0)) / d * 60.0;
}

TEST_F(FlightPlan, PassFliesTheRouteNearKsbd) {
  set_route();
  nav.fms_next_index = 1, nav.fms_disp_index = 0;
  flt[0].dob_lat = 34.0954, flt[0].dob_lon = -117.2345;  // on the runway at KSBD
  flt[0].psi     = 290.0f;                              // towards ZPSHC
  flt[0].V_msc   = 100.0f;
  env.mag_var    = 0.0f;
  // Nothing between pulses.
  update_FMS(0);
  EXPECT_EQ(nav.fms_disp_index, 0);
  // First pass: the display jumps to the destination; the next one measures
  // the first leg (13 nm: the flat and great-circle lengths blended).
  pass();
  EXPECT_EQ(nav.fms_next_index, 1);
  EXPECT_EQ(nav.fms_disp_index, 1);
  EXPECT_STREQ(nav.nav_id[4], "ZPSHC");
  EXPECT_EQ(nav.gps_type, GPS_KIND_FIX);
  EXPECT_EQ(nav.alt_hold_ft_fms, 6000.0f);
  pass();
  float dis;
  int   hrs, min;
  FMS_readout(&dis, &hrs, &min);
  EXPECT_NEAR(dis, gc_nm(34.0954, -117.2345, 34.154715, -117.489168), 0.1);
  const int secs = (int)((double)dis * con.nmtomtrs / 100.0);
  EXPECT_EQ(hrs, secs / 3600);
  EXPECT_EQ(min, secs / 60 % 60);
  // Looking three entries on: the long legs count by the great circle.
  nav.fms_disp_index = 3;
  pass();
  FMS_readout(&dis, &hrs, &min);
  const double want = gc_nm(34.0954, -117.2345, 34.154715, -117.489168) +
                      gc_nm(34.154715, -117.489168, 34.483087, -116.522520) +
                      gc_nm(34.483087, -116.522520, 34.90, -117.00);
  EXPECT_NEAR(dis, want, 0.5);
  EXPECT_EQ(nav.fms_disp_index, 3) << "the pilot's scroll stays while the destination stays";
  // Past ZPSHC, within 10 nm and heading away (towards MQX, east-north-east):
  // the destination moves on and the display with it.
  flt[0].dob_lat = 34.16, flt[0].dob_lon = -117.40;
  flt[0].psi     = 70.0f;
  pass();
  EXPECT_EQ(nav.fms_next_index, 2);
  EXPECT_EQ(nav.fms_disp_index, 2);
  EXPECT_STREQ(nav.nav_id[4], "MQX");
  EXPECT_EQ(nav.gps_use_index, 2);
  // Far from MQX and heading away: it stays.
  flt[0].psi = 250.0f;
  pass();
  EXPECT_EQ(nav.fms_next_index, 2);
}

TEST_F(FlightPlan, PassEdgeCases) {
  set_route();
  flt[0].dob_lat = 34.0954, flt[0].dob_lon = -117.2345;
  flt[0].V_msc   = 0.0f;
  // Standstill: the time is the most the page shows.
  nav.fms_next_index = 1, nav.fms_disp_index = 1;
  pass();
  float dis;
  int   hrs, min;
  FMS_readout(&dis, &hrs, &min);
  EXPECT_GT(dis, 0.0f);
  EXPECT_EQ(hrs, 99);
  EXPECT_EQ(min, 59);
  // Destination 0: the walk starts at 1, the target is entry 0, and it never
  // moves (no leg ends at entry 0).
  nav.fms_next_index = 0;
  flt[0].psi         = 180.0f;
  pass();
  EXPECT_EQ(nav.fms_next_index, 0);
  EXPECT_STREQ(nav.nav_id[4], "KSBD");
  // The display below the start: no distance, no time.
  nav.fms_next_index = 3, nav.fms_disp_index = 1;
  pass();  // the destination changed: the display follows it to 3
  nav.fms_disp_index = 1;
  pass();
  FMS_readout(&dis, &hrs, &min);
  EXPECT_EQ(dis, 0.0f);
  EXPECT_EQ(hrs * 60 + min, 0);
  // Destination 99: no walk, the target is still entry 99.
  set_entry(99, 11, "VIISB", "700", 34.87f, -116.91f, 1);
  nav.fms_next_index = 99;
  pass();
  EXPECT_STREQ(nav.nav_id[4], "VIISB");
  EXPECT_EQ(nav.fms_next_index, 99);
  // An empty entry 1: nothing of the pass runs.
  clear_an_entry(1);
  nav.fms_next_index = 2;
  std::strcpy(nav.nav_id[4], "SAME");
  pass();
  EXPECT_STREQ(nav.nav_id[4], "SAME");
  EXPECT_EQ(nav.fms_next_index, 2);
  // No power: nothing either.
  set_route();
  ins_avio = 0;
  pass();
  EXPECT_STREQ(nav.nav_id[4], "SAME");
}

// Plug-ins and the serial unit may leave any value in the indices and any
// number in the positions: no index leaves the table, nothing hangs.
TEST_F(FlightPlan, PluginValuesStayInTheTable) {
  const int   indices[] = {-5, 100, INT_MAX, INT_MIN, 99, 0};
  const float nan       = std::nanf("");
  for (int next : indices)
    for (int disp : indices) {
      set_route();
      nav.fms_lat[2]     = nan;
      nav.fms_lon[3]     = INFINITY;
      flt[0].dob_lat     = next == 0 ? NAN : 34.0;
      flt[0].V_msc       = disp == 0 ? NAN : 50.0f;
      nav.fms_next_index = next, nav.fms_disp_index = disp;
      pass();
      float dis;
      int   hrs, min;
      FMS_readout(&dis, &hrs, &min);
      EXPECT_GE(hrs, 0);
      EXPECT_LE(hrs, 99);
      EXPECT_GE(min, 0);
      EXPECT_LE(min, 59);
    }
}

TEST_F(FlightPlan, PassAllocatesNothing) {
  const int64_t before_probe = test_alloc_count();
  if (before_probe < 0) GTEST_SKIP() << "the sanitizers bring their own allocator";
  set_route();
  flt[0].dob_lat = 34.0954, flt[0].dob_lon = -117.2345;
  nav.fms_next_index = 1;
  pass();  // warm
  nav.gps_type     = GPS_KIND_FIX;
  nav.nav_power[4] = 1;
  const int64_t before = test_alloc_count();
  for (int k = 0; k < 50; ++k) {
    pass();
    update_FMS(0);
    update_GPS(1);
    update_GPS(2);
    update_GPS(3);
  }
  EXPECT_EQ(test_alloc_count(), before);
}

// ---------------------------------------------------------------------------
// The GPS receiver's commands
// ---------------------------------------------------------------------------

TEST_F(FlightPlan, GpsKindCycleAndModes) {
  nav.nav_power[4] = 1;
  nav.gps_apt_index = 0, nav.gps_vor_index = 2, nav.gps_ndb_index = 0, nav.gps_fix_index = 1;
  // The cycle: airport, fix, NDB, VOR, airport; another kind: nothing.
  struct Step {
    int         from, want;
    const char* id;
  } cycle[] = {{GPS_KIND_APT, GPS_KIND_FIX, "VIISB"},
               {GPS_KIND_FIX, GPS_KIND_NDB, "SBN"},
               {GPS_KIND_NDB, GPS_KIND_VOR, "MQX"},
               {GPS_KIND_VOR, GPS_KIND_APT, "KSBD"}};
  for (const Step& s : cycle) {
    nav.gps_type = s.from;
    update_GPS(3);
    EXPECT_EQ(nav.gps_type, s.want) << s.from;
    EXPECT_STREQ(nav.nav_id[4], s.id) << s.from;
  }
  nav.gps_type = GPS_KIND_LATLON;
  update_GPS(3);
  EXPECT_EQ(nav.gps_type, GPS_KIND_LATLON);
  update_GPS(-3);
  EXPECT_EQ(nav.gps_type, GPS_KIND_LATLON) << "-3 does nothing";
  // The buttons restore their kind's index.
  update_GPS(12);
  EXPECT_EQ(nav.gps_type, GPS_KIND_NDB);
  EXPECT_EQ(nav.gps_use_index, 0);
  // Modes: 0 to 4 for airports, 1 to 5 for fixes, wrapped.
  update_GPS(10);
  update_GPS(-2);
  EXPECT_EQ(GPS_scroll_mode(), 4);
  update_GPS(2);
  EXPECT_EQ(GPS_scroll_mode(), 0);
  update_GPS(13);
  EXPECT_EQ(GPS_scroll_mode(), 0) << "a kind change does not touch the mode";
  update_GPS(-2);
  EXPECT_EQ(GPS_scroll_mode(), 4);
  update_GPS(2);
  update_GPS(2);
  EXPECT_EQ(GPS_scroll_mode(), 1) << "for a fix, right from 5 gives 1";
  update_GPS(-2);
  EXPECT_EQ(GPS_scroll_mode(), 5);
  update_GPS(10);
  EXPECT_EQ(GPS_scroll_mode(), 5) << "to airports, still at 5";
  update_GPS(2);
  EXPECT_EQ(GPS_scroll_mode(), 1);
}

TEST_F(FlightPlan, GpsSelectSteps) {
  nav.nav_power[4] = 1;
  // List stepping of airports wraps; of VORs lands on the first VOR.
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 1;
  update_GPS(-1);
  EXPECT_EQ(nav.gps_use_index, 0) << "down from the last wraps to 0";
  update_GPS(1);
  EXPECT_EQ(nav.gps_use_index, 1) << "up from 0 wraps to size - 1";
  nav.gps_use_index = INT_MAX;
  update_GPS(-1);
  EXPECT_EQ(nav.gps_use_index, (int)(((int64_t)INT_MAX + 1) % 2)) << "64-bit: no overflow";
  nav.gps_type = GPS_KIND_VOR, nav.gps_use_index = 3;
  update_GPS(1);
  EXPECT_EQ(nav.gps_use_index, 1);
  nav.gps_type = 4;  // no navaid of that type
  update_GPS(-1);
  EXPECT_EQ(nav.gps_use_index, 4) << "the list's size";
  // Empty lists: the sum is stored as it is.
  clear_database();
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = -1;
  update_GPS(-1);
  EXPECT_EQ(nav.gps_use_index, 0);
  update_GPS(10);
  EXPECT_EQ(nav.gps_use_index, 0);
  // Character stepping: mode m edits byte m - 1.
  load_route_database();
  nav.gps_type = GPS_KIND_FIX;
  std::strcpy(nav.nav_id[4], "ZPSHC");
  update_GPS(-2);  // 0 -> 4 for a fix too (wrapped from -1)
  update_GPS(2);
  ASSERT_EQ(GPS_scroll_mode(), 5);
  update_GPS(-1);  // 'C' + 1
  EXPECT_STREQ(nav.nav_id[4], "ZPSHD");
  update_GPS(2);  // 1
  std::memset(nav.nav_id[4], 0, NAV_ID_CHARS);
  std::strcpy(nav.nav_id[4], "Z");
  update_GPS(-1);
  EXPECT_STREQ(nav.nav_id[4], " ") << "down on 'Z' gives a space";
  update_GPS(1);
  EXPECT_STREQ(nav.nav_id[4], "Z") << "up on a space gives 'Z'";
  update_GPS(2);  // 2: the terminating zero
  update_GPS(-1);
  EXPECT_STREQ(nav.nav_id[4], "Z1") << "down on the end makes it '1'";
  std::strcpy(nav.nav_id[4], "ZPSHD");
  std::strcpy(nav.nav_id[4], "Z");
  update_GPS(1);
  EXPECT_STREQ(nav.nav_id[4], "Z SHD") << "up on the end: a space, and the old bytes behind it show";
  // Held past the delay: 200 a second, at least 1 a frame; 40 moves by 3.
  mnw.delay_dragging = 1;
  mnw.prd_FM         = 0.2f;
  std::strcpy(nav.nav_id[4], "ZA");
  update_GPS(-1);
  EXPECT_STREQ(nav.nav_id[4], "ZD") << "A (11) + 40 = 51 -> 14 (D)";
  mnw.prd_FM = 0.0001f;
  update_GPS(-1);
  EXPECT_STREQ(nav.nav_id[4], "ZE");
  mnw.delay_dragging = 0;
  // Failed, switched off or unpowered: commands change nothing.
  const int type = nav.gps_type;
  flt[0].fail_stat[21] = 6;
  update_GPS(10);
  EXPECT_EQ(nav.gps_type, type);
  flt[0].fail_stat[21] = 0;
  nav.nav_power[4]     = 0;
  update_GPS(10);
  EXPECT_EQ(nav.gps_type, type);
  nav.nav_power[4] = 1;
  ins_avio         = 0;
  update_GPS(10);
  EXPECT_EQ(nav.gps_type, type);
}

// Every command over every odd kind and index a plug-in may leave.
TEST_F(FlightPlan, GpsSweepOfPluginValues) {
  nav.nav_power[4] = 1;
  const int codes[] = {10, 11, 12, 13, -1, 1, -2, 2, -3, 3, 99};  // the panel call draws: test_fms_gps_faces
  const int kinds[] = {1, 2, 3, 11, 7, 29, -1};
  const int idx[]   = {-5, -1, 0, 100, INT_MAX, INT_MIN};
  for (int empty = 0; empty < 2; ++empty) {
    if (empty) clear_database();
    for (int k : kinds)
      for (int i : idx)
        for (int c : codes) {
          nav.gps_type = k, nav.gps_use_index = i;
          nav.gps_apt_index = nav.gps_vor_index = nav.gps_ndb_index = nav.gps_fix_index = i;
          update_GPS(c);
          ASSERT_LT(std::strlen(nav.nav_id[4]), (size_t)NAV_ID_CHARS);
        }
  }
}

}  // namespace flight_plan_tests
