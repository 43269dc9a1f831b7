// test_gps_serial.cpp -- the NMEA position output and the GPS/COM unit's
// exchange: sentences and frames byte for byte against worked examples,
// their edges, and the unit's framed input through our own pty peer.
// Every NMEA sentence any test makes passes our own checker.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "nmea_checker.h"
#include "serial_test_support.h"
#include "support/log_capture.h"
#include "support/test_support.h"

using serial_test::PortTable;
using serial_test::PtyPeer;

namespace {

// Fields of one position report, in the units a reader sees.
struct Fix {
  double lat = 0, lon = 0;            // degrees, north and east positive
  float  kts = 0, track = 0;          // ground speed, track
  float  var_w = 0;                   // magnetic variation, west positive
  double ele_m = 0;                   // metres
  float  zulu = 0;                    // seconds of the UTC day
  int    day = 1, month = 1, year = 6;  // year since 2000
};

class GpsSerial : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    close_hardware_out();
    G430_reset_input();
    nmea_RMC = 0;
    saved_r  = randrat[48];
    ASSERT_TRUE(table.ok());
  }
  void TearDown() override {
    close_hardware_out();
    G430_reset_input();
    randrat[48] = saved_r;
  }
  // Puts the fix into the records and lets the pass work out hw_fix.
  void set_fix(const Fix& f) {
    flt[0].dob_lat = f.lat;
    flt[0].dob_lon = f.lon;
    flt[0].V_msc   = f.kts / con.msctokts;
    flt[0].h_path  = f.track;
    env.mag_var    = f.var_w;
    flt[0].dob_ele = f.ele_m;
    mnw.zulu_time  = f.zulu;
    mnw.real_day   = f.day;
    mnw.real_month = f.month;
    mnw.real_year  = f.year;
    frame(false, false);
  }
  void frame(bool puff1, bool puff2) {
    mnw.puff1 = puff1;
    mnw.puff2 = puff2;
    update_hardware_out();
    mnw.puff1 = mnw.puff2 = 0;
  }
  // The sentence of the kind, checked by our reader.
  std::string sentence(int rmc, nmea_test::Sentence* parsed = nullptr) {
    char      buf[NMEA_BUILD_CHARS];
    const int n = NMEA_build(rmc, buf);
    std::string s(buf, (size_t)n);
    std::string why;
    EXPECT_TRUE(nmea_test::nmea_check(s, parsed, &why)) << why;
    return s;
  }
  std::string unit_frame() {
    uint8_t   buf[G430_BUILD_BYTES];
    const int n = G430_build_output(buf);
    return std::string((const char*)buf, (size_t)n);
  }
  // Bytes to the program through the peer, then one frame of the pass.
  void unit_sends(PtyPeer& peer, const std::vector<uint8_t>& bytes) {
    peer.send(bytes);
    usleep(20000);
    for (size_t read = 0; read <= bytes.size(); read += HW_BUF) frame(false, false);  // 200 bytes a frame
  }
  PortTable table;
  float     saved_r = 0;
};

// One comma-separated field of a checked sentence (the address is field 0);
// "?" when the sentence fails the checker.
std::string field(const std::string& s, int index) {
  nmea_test::Sentence p;
  if (!nmea_test::nmea_check(s, &p, nullptr) || index >= (int)p.fields.size()) return "?";
  return p.fields[(size_t)index];
}

std::string strip_end(const std::string& s) { return s.substr(0, s.size() - 2); }

// ---------------------------------------------------------------------------
// NMEA sentences
// ---------------------------------------------------------------------------

TEST_F(GpsSerial, WorkedExamplePairsByteForByte) {
  struct Case {
    Fix         fix;
    const char* rmc;
    const char* gga;
  } cases[] = {
      {{47.5, -122.25, 120.56f, 93.46f, -3.25f, 376.35, 50709.4f, 7, 3, 5},
       "$GPRMC,140509,A,4730.00,N,12215.00,W,120.5,093.4,070305,03.2,E*50",
       "$GPGGA,140509,4730.000,N,12215.000,W,1,05,0.0,376.3,M,48.7,M,,*53"},
      {{47.5, -122.25, 100.0f, 90.0f, 15.5f, 150.0, 45296.0f, 11, 12, 26},
       "$GPRMC,123456,A,4730.00,N,12215.00,W,100.0,090.0,111226,15.5,W*4A",
       "$GPGGA,123456,4730.000,N,12215.000,W,1,05,0.0,150.0,M,48.7,M,,*58"},
  };
  for (const Case& c : cases) {
    set_fix(c.fix);
    EXPECT_EQ(sentence(1), std::string(c.rmc) + "\r\n");
    EXPECT_EQ(sentence(0), std::string(c.gga) + "\r\n");
  }
  EXPECT_EQ(sentence(1).size(), 67u);
}

TEST_F(GpsSerial, PositionAndTimeEdges) {
  struct Case {
    double      lat, lon;
    float       lat_min;  // held minutes of latitude, when not negative
    const char *rmc, *gga, *note;
  } cases[] = {
      {-7.5, 5.25, -1, "730.00,S,515.00,E", "0730.000,S,00515.000,E", "degrees unpadded in RMC only"},
      {0.0, 0.0, -1, "000.00,S,000.00,W", "0000.000,S,00000.000,W", "exactly 0 reads south and west"},
      {5.5, 8.5, -1, "530.00,N,830.00,E", "0530.000,N,00830.000,E", "5.5 N, 8.5 E"},
      {30.5, 1.0, 30.999f, "3030.99,N", "3030.999,N", "minutes truncated, never carried"},
  };
  for (const Case& c : cases) {
    Fix f;
    f.lat = c.lat;
    f.lon = c.lon;
    set_fix(f);
    if (c.lat_min >= 0) hw_fix.lat_min = c.lat_min;
    nmea_test::Sentence r, g;
    const std::string   rmc = sentence(1, &r), gga = sentence(0, &g);
    EXPECT_NE(rmc.find(c.rmc), std::string::npos) << c.note << ": " << rmc;
    EXPECT_NE(gga.find(c.gga), std::string::npos) << c.note << ": " << gga;
  }
  struct Time {
    float       zulu;
    const char* hhmmss;
  } times[] = {{0.0f, "000000"}, {86399.9f, "235959"}, {50709.4f, "140509"}};
  for (const Time& t : times) {
    Fix f;
    f.zulu = t.zulu;
    set_fix(f);
    EXPECT_EQ(field(sentence(1), 1), t.hhmmss) << t.zulu;
    EXPECT_EQ(field(sentence(0), 1), t.hhmmss) << t.zulu;
  }
}

TEST_F(GpsSerial, OtherFieldEdges) {
  struct Case {
    Fix         fix;
    int         rmc, index;
    const char *text, *note;
  } cases[] = {
      {{1, 1, 4.75f}, 1, 7, "004.7", "speed truncated"},
      {{1, 1, 0, 0.0f}, 1, 8, "000.0", "track 0"},
      {{1, 1, 0, 0, 0.0f}, 1, 10, "00.0", "variation 0"},
      {{1, 1, 0, 0, 0.0f}, 1, 11, "W", "variation 0 reads west"},
      {{1, 1, 0, 0, 12.75f}, 1, 10, "12.7", "variation west truncated"},
      {{1, 1, 0, 0, 0, 0, 0, 1, 1, 6}, 1, 9, "010106", "a day below 10 keeps its zero"},
      {{1, 1, 0, 0, 0, 1234.5}, 0, 9, "1234.5", "more digits when needed"},
      {{1, 1, 0, 0, 0, 45.0}, 0, 9, "045.0", "altitude padded"},
      {{1, 1, 0, 0, 0, -12.34}, 0, 9, "-012.3", "below sea level"},
      {{1, 1, 0, 0, 0, -0.5}, 0, 9, "-000.5", "just below sea level"},
  };
  for (const Case& c : cases) {
    set_fix(c.fix);
    EXPECT_EQ(field(sentence(c.rmc), c.index), c.text) << c.note;
  }
}

TEST_F(GpsSerial, WildValuesStillMakeCheckedSentences) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float wild[] = {nan, inf, -inf, 1e30f, -1e30f, 3e9f, -0.0f};
  for (float w : wild) {
    Fix f;
    f.lat = w, f.lon = -w, f.kts = w, f.track = w, f.var_w = w, f.ele_m = w, f.zulu = w;
    set_fix(f);
    flt[0].vx = flt[0].vz = flt[0].Vh_fpm = flt[0].m_fuel[0] = w;
    nav.OBS_mag[0][0] = w;
    veh[0].num_tanks  = 1;
    EXPECT_LT(unit_frame().size(), 200u) << w;
    mnw.real_day = INT32_MAX, mnw.real_month = INT32_MIN, mnw.real_year = INT32_MAX;
    frame(false, false);
    for (int rmc : {0, 1}) EXPECT_LT(sentence(rmc).size(), 200u) << w;
  }
  // A ten-digit position and date make the unit's frame too long: the
  // alert, nothing written.
  memset(XBYT_G430_out, 0, sizeof XBYT_G430_out);
  flt[0].dob_lat = flt[0].dob_lon = flt[0].dob_ele = 1e30;
  flt[0].m_fuel[0] = nav.OBS_mag[0][0] = 1e30f;
  frame(false, false);
  ASSERT_GE(unit_frame().size(), 200u);
  const AlertRecord a = expect_fatal_alert([] { G430_send_output(); });
  EXPECT_EQ(a.l1, "Trying to send too big a com port message to the G430!");
  EXPECT_STREQ(a.file, "HL_HARDWARE");
  EXPECT_EQ(XBYT_G430_out[0], 0);
}

// Through the port: RMC first, one sentence per half-second pulse, the
// alternation kept over a close and reopen, the date fixed past midnight.
TEST_F(GpsSerial, SentencesAtThePortAlternate) {
  PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  table.map(2, peer.path());
  net.ser_com_NMEA = 1;
  mnw.eq_NMEA      = 1;
  Fix f;
  f.lat = 47.5, f.lon = -122.25, f.zulu = 86399.0f, f.day = 16, f.month = 12, f.year = 26;
  set_fix(f);
  std::vector<std::string> kinds;
  auto pulse = [&](bool puff1, bool puff2) {
    frame(puff1, puff2);
    for (const std::string& s : nmea_test::nmea_split(peer.received(puff2 ? 200 : 20))) {
      nmea_test::Sentence p;
      std::string         why;
      EXPECT_TRUE(nmea_test::nmea_check(s, &p, &why)) << why;
      kinds.push_back(p.kind);
      if (p.kind == "GPRMC") EXPECT_EQ(p.fields[9], "161226") << "the start-up date";
      EXPECT_NEAR(p.lat, 47.5, 1e-6);
      EXPECT_NEAR(p.lon, -122.25, 1e-6);
    }
  };
  pulse(true, true);   // opens and sends at once
  pulse(false, false);  // no pulse: nothing
  mnw.zulu_time = 5.0f;  // past midnight
  pulse(false, true);
  close_hardware_out();
  pulse(false, true);  // closed: nothing, the switch stays
  pulse(true, true);   // reopened
  EXPECT_EQ(kinds, (std::vector<std::string>{"GPRMC", "GPGGA", "GPRMC"}));
  EXPECT_EQ(strip_end(std::string((const char*)XBYT_NMEA_out)).substr(0, 6), "$GPRMC");
  EXPECT_EQ(XBYT_NMEA_out[strlen((const char*)XBYT_NMEA_out)], 0) << "zero kept behind the sentence";
}

// ---------------------------------------------------------------------------
// The frame to the unit
// ---------------------------------------------------------------------------

class UnitOutput : public GpsSerial {
protected:
  // The worked example: 47.5 N 122.25 W, 1234.7 ft, 120.9 kn west, 35.2 kn
  // south, 500.4 ft/min down, course 93.46, 45.9 gal, 9.7 gal/h, 7 March
  // 2005 14:05:09, pressure altitude 1534.2 ft, r 0.5.
  void example() {
    Fix f;
    f.lat = 47.5, f.lon = -122.25, f.zulu = 50709.0f, f.day = 7, f.month = 3, f.year = 5;
    f.ele_m = 1234.7 / con.mtrstoft;
    set_fix(f);
    flt[0].vx     = -120.9f / con.msctokts;
    flt[0].vz     = 35.2f / con.msctokts;
    flt[0].Vh_fpm = -500.4f;
    nav.HSI_sel[0]    = 0;
    nav.OBS_mag[0][0] = 93.46f;
    veh[0].num_tanks  = 1;
    flt[0].m_fuel[0]  = 45.9f * con.lb_per_gallon_prp / con.kgstolbs;
    veh[0].num_engines     = 1;
    flt[0].engn[0].FF_kgs  = 9.7f * con.lb_per_gallon_prp / con.kgstolbh;
    con.sl_P_pas = (29.92f - 0.2995f) / con.pasto_hg;  // 1534.2 - 1234.7 ft
    randrat[48]  = 0.5f;
  }
};

std::string items(std::initializer_list<const char*> lines) {
  std::string s(1, '\x02');
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s + '\x03';
}

TEST_F(UnitOutput, WorkedExampleByteForByte) {
  example();
  const std::string want = items({"aN004703000", "bW012201500", "c01234", "dW120", "eS035", "fD0500", "g0", "h0935",
                                  "i045", "j009", "k20050307140509", "l01534", "m------------------", "q0750GT45180",
                                  "rA"});
  EXPECT_EQ(want.size(), 145u);
  EXPECT_EQ(unit_frame(), want);
}

TEST_F(UnitOutput, ItemEdges) {
  // Each row changes one thing from the worked example.
  struct Case {
    std::function<void()> change;
    const char*           item;
    const char*           note;
  } cases[] = {
      {[] { hw_fix.lat_min = 59.996f; }, "aN004706000", "59.996' rounds to 06000 without carrying"},
      {[] { flt[0].Vh_fpm = 650.0f; }, "fU0650", "a climb in ft/min as it stands"},
      {[] { flt[0].Vh_fpm = 0.0f; }, "fD0000", "level"},
      {[] { flt[0].Vh_fpm = 1e9f; }, "fU9999", "held to 9999"},
      {[] { flt[0].dob_ele = -50.0 / con.mtrstoft; }, "c-00050", "below sea level"},
      {[] { flt[0].vx = 0.0f; }, "dW000", "standing"},
      {[] { flt[0].vz = 0.0f; }, "eN000", "standing"},
      {[] { flt[0].vz = -2000.0f; }, "eN999", "held to 999"},
      {[] { nav.OBS_mag[0][0] = 359.96f; }, "h3600", "rounded, not wrapped"},
      {[] { nav.HSI_sel[0] = 2; nav.OBS_mag[4][0] = 12.0f; }, "h0120", "the GPS row"},
      {[] { nav.HSI_sel[0] = 7; nav.OBS_mag[0][0] = 45.0f; }, "h0450", "a source out of range reads NAV1"},
      {[] { nav.HSI_sel[0] = -1; nav.OBS_mag[0][0] = 45.0f; }, "h0450", "a negative source reads NAV1"},
      {[] { flt[0].m_fuel[0] = 1234.5f * con.lb_per_gallon_prp / con.kgstolbs; }, "i1234", "four digits, never cut"},
      {[] { veh[0].num_tanks = 99; }, "i045", "a tank count past the tanks"},
      {[] { nav.Cfreq[0] = 12345; }, "m------------------", "dashes whatever the radios hold"},
      {[] { randrat[48] = 1e30f; }, "q02147483647GT21474836472147483647", "a wild ratio saturates, no overflow"},
  };
  for (const Case& c : cases) {
    example();
    c.change();
    const std::string f = unit_frame();
    EXPECT_NE(f.find(std::string(c.item) + "\r\n"), std::string::npos) << c.note << ": " << f;
  }
  example();
  flt[0].dob_lat = 0.0;
  frame(false, false);
  EXPECT_NE(unit_frame().find("aS0000"), std::string::npos) << "exactly 0 reads south";
}

TEST_F(UnitOutput, SentOncePerSecondAndParsesToThePosition) {
  PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  table.map(3, peer.path());
  net.ser_com_G430 = 2;
  mnw.eq_G430      = 1;
  example();
  frame(true, false);
  const std::vector<uint8_t> got = peer.received();
  EXPECT_EQ(std::string(got.begin(), got.end()), unit_frame());
  EXPECT_EQ(memcmp(XBYT_G430_out, got.data(), got.size()), 0);
  frame(false, true);
  EXPECT_TRUE(peer.received(30).empty()) << "only at the 1-second pulse";
}

// ---------------------------------------------------------------------------
// The unit's input
// ---------------------------------------------------------------------------

class UnitInput : public GpsSerial {
protected:
  void SetUp() override {
    GpsSerial::SetUp();
    ASSERT_TRUE(peer.ok());
    table.map(3, peer.path());
    net.ser_com_G430 = 2;
    mnw.eq_G430      = 1;
    frame(true, false);
    ASSERT_EQ(serial_open[HW_G430], 1);
    peer.received(30);  // the first output frame
    // Past the start-up window: 16 bytes that frame nothing.
    unit_sends(peer, std::vector<uint8_t>(17, 'x'));
    ASSERT_EQ(bin_level, 0);
  }
  // The radios and the GPS row as at start, the port left open.
  static void fresh_nav() {
    static_assert(std::is_trivially_copyable_v<nav_struct>);
    memset(&nav, 0, sizeof nav);
    net.getting_nav_GPS = 0;
  }
  static std::vector<uint8_t> msg(const std::string& body) {
    std::vector<uint8_t> m{G430_STX};
    m.insert(m.end(), body.begin(), body.end());
    m.push_back(G430_ETX);
    return m;
  }
  PtyPeer peer;
};

TEST_F(UnitInput, ItemsReachTheRadiosAndTheHsi) {
  struct Case {
    std::string           body;
    int                   hsi_sel;
    std::function<void()> check;
    const char*           note;
  } cases[] = {
      {"b23450\r\n", 0, [] { EXPECT_EQ(nav.Cfreq[0], 12345); }, "COM1 active"},
      {"c12185\r\n", 0, [] { EXPECT_EQ(nav.CfreqSTDBY[0], 11219); }, "COM1 standby rounded half away"},
      {"e1030\r\n", 0, [] { EXPECT_EQ(nav.Nfreq[0], 11030); }, "NAV1 active"},
      {"f1175\r\n", 0, [] { EXPECT_EQ(nav.NfreqSTDBY[0], 11175); }, "NAV1 standby"},
      {std::string("g\x60\x00\r\n", 5), 0, [] { EXPECT_EQ(nav.HSI_sel[0], 2); }, "both flags: GPS"},
      {std::string("g\x40\x00\r\n", 5), 2, [] { EXPECT_EQ(nav.HSI_sel[0], 0); }, "NAV flag"},
      {"iL050\r\n", 2, [] { EXPECT_FLOAT_EQ(nav.hdef_dots[4][0], -1.25f); }, "half left"},
      {"iR150\r\n", 2, [] { EXPECT_FLOAT_EQ(nav.hdef_dots[4][0], 2.5f); }, "limited to full scale"},
      {"jB020\r\n", 2, [] { EXPECT_FLOAT_EQ(nav.vdef_dots[4][0], -0.5f); }, "below the path"},
      {"iL050\r\n", 0, [] { EXPECT_EQ(nav.hdef_dots[4][0], 0.0f); EXPECT_EQ(net.getting_nav_GPS, 1); },
       "HSI on NAV1: no deviation, the GPS still marked fed"},
      {"iLx50\r\n", 2, [] { EXPECT_EQ(nav.hdef_dots[4][0], 0.0f); EXPECT_EQ(net.getting_nav_GPS, 0); },
       "a bad character: nothing"},
      {"I0935\r\n", 2, [] { EXPECT_FLOAT_EQ(nav.OBS_mag[4][1], 93.5f); EXPECT_FLOAT_EQ(nav.sel_crs_mag[4][0], 93.5f); },
       "desired track on the GPS row"},
      {"I0935\r\n", 9, [] { EXPECT_EQ(nav.OBS_mag[4][0], 0.0f); }, "HSI source out of range reads NAV1"},
      {"z12345\r\nb23450\r\n", 0, [] { EXPECT_EQ(nav.Cfreq[0], 12345); }, "unused items skipped by length"},
      {"Q1234\r\n?b23450\r\n", 0, [] { EXPECT_EQ(nav.Cfreq[0], 0); }, "a byte that is no letter ends it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    fresh_nav();
    nav.HSI_sel[0] = c.hsi_sel;
    unit_sends(peer, msg(c.body));
    c.check();
    if (nav.nav_type[4] == 21) {
      EXPECT_EQ(nav.has_dme[4], 1) << c.note;
      EXPECT_EQ(nav.ntf[4][0] + nav.ntf[4][1], 2) << c.note;
    }
  }
}

// A waypoint item: "w", index, flags, five identifier bytes, packed
// latitude and longitude, two unused bytes, CR LF.
std::string waypoint(const char idx[3], uint8_t flags, uint8_t la, uint8_t lm, uint8_t lh, uint8_t ow, uint8_t od,
                     uint8_t om, uint8_t oh) {
  std::string w = "w";
  w += idx;
  w += (char)flags;
  w += "KSEA ";
  for (uint8_t b : {la, lm, lh, ow, od, om, oh}) w += (char)b;
  w += "  \r\n";
  return w;
}

TEST_F(UnitInput, WaypointsFillTheFlightPlan) {
  for (int i = 0; i < FMS_ENTRIES; i++) nav.fms_type[i] = FMS_TYPE_VOR;
  // Entry 7, active and last; south 30 deg 30.50', west 122 deg 15.25'.
  unit_sends(peer, msg(waypoint("07", 0x60, 0x9E, 30, 50, 0x80, 122, 15, 25)));
  EXPECT_EQ(nav.fms_type[7], FMS_TYPE_LATLON);
  EXPECT_NEAR(nav.fms_lat[7], -(30 + 30.5 / 60), 1e-4);
  EXPECT_NEAR(nav.fms_lon[7], -(122 + 15.25 / 60), 1e-4);
  EXPECT_EQ(nav.fms_next_index, 7);
  EXPECT_EQ(nav.fms_disp_index, 7);
  EXPECT_EQ(nav.fms_type[6], FMS_TYPE_VOR);
  for (int i = 8; i < FMS_ENTRIES; i++) ASSERT_EQ(nav.fms_type[i], 0) << i;
  // Index "+3" reads 13, active only; the minutes' high bits are dropped.
  nav.fms_type[40] = FMS_TYPE_VOR;
  unit_sends(peer, msg(waypoint("+3", 0x20, 0x05, 0xC0 | 10, 0x80 | 5, 0x00, 8, 20, 0)));
  EXPECT_EQ(nav.fms_type[13], FMS_TYPE_LATLON);
  EXPECT_NEAR(nav.fms_lat[13], 5 + 10.05 / 60, 1e-4);
  EXPECT_NEAR(nav.fms_lon[13], 8 + 20.0 / 60, 1e-4);
  EXPECT_EQ(nav.fms_next_index, 13);
  EXPECT_EQ(nav.fms_type[40], FMS_TYPE_VOR) << "not the last: the rest stays";
  // Index "45" is held to 31; neither active nor last.
  unit_sends(peer, msg(waypoint("45", 0x00, 0x01, 1, 0, 0x00, 1, 0, 0)));
  EXPECT_EQ(nav.fms_type[31], FMS_TYPE_LATLON);
  EXPECT_NEAR(nav.fms_lat[31], 1 + 1.0 / 60, 1e-4);
  EXPECT_EQ(nav.fms_next_index, 13);
}

TEST_F(UnitInput, FramingAcrossReadsAndMarks) {
  // The waypoint's binary bytes may be STX or ETX: the 15 after the second
  // digit are body data; the 16th frames again.
  {
    std::string w = waypoint("07", 0x00, 0x02, 0x03, 0x02, 0x03, 0x02, 0x03, 0x02);
    unit_sends(peer, msg(w));
    EXPECT_NEAR(nav.fms_lat[7], 2 + (3 + 0.02) / 60, 1e-4) << "STX and ETX inside the item stored";
  }
  {
    // "w", letters, then two digits: the window starts at the second digit.
    fresh_nav();
    std::string body = "wAB12";
    body += std::string(14, 'x');
    std::vector<uint8_t> m = msg(body);          // STX w A B 1 2 x*14 ETX
    m.insert(m.begin() + 6, (uint8_t)G430_ETX);  // first byte after the second digit
    unit_sends(peer, m);                         // the closing ETX is the 16th
    EXPECT_EQ(buff_filling, 0) << "the 16th byte after the second digit closed the body";
    EXPECT_EQ(buff_siz, 5 + 1 + 14);
  }
  {
    // Two messages in one read, decoded in order; one message over three
    // reads, decoded once at its ETX.
    fresh_nav();
    std::vector<uint8_t> two = msg("b23450\r\n");
    const std::vector<uint8_t> second = msg("b12000\r\nc13000\r\n");
    two.insert(two.end(), second.begin(), second.end());
    unit_sends(peer, two);
    EXPECT_EQ(nav.Cfreq[0], 11200) << "the later message wins";
    EXPECT_EQ(nav.CfreqSTDBY[0], 11300);
    const std::vector<uint8_t> split = msg("e1030\r\n");
    unit_sends(peer, {split.begin(), split.begin() + 2});
    EXPECT_EQ(nav.Nfreq[0], 0);
    unit_sends(peer, {split.begin() + 2, split.end() - 1});
    EXPECT_EQ(nav.Nfreq[0], 0);
    nav.Nfreq[0] = 5;
    unit_sends(peer, {split.end() - 1, split.end()});
    EXPECT_EQ(nav.Nfreq[0], 11030);
    nav.Nfreq[0] = 5;
    unit_sends(peer, {G430_ETX});
    EXPECT_EQ(nav.Nfreq[0], 5) << "decoded once";
  }
  {
    // STX inside a body drops it; STX ETX decodes nothing.
    fresh_nav();
    std::vector<uint8_t> m = {G430_STX, 'b', '2', '3', G430_STX, G430_ETX};
    unit_sends(peer, m);
    EXPECT_EQ(nav.Cfreq[0], 0);
    EXPECT_EQ(buff_filling, 0);
  }
}

TEST_F(UnitInput, OverlongBodyIsDroppedAndLoggedOnce) {
  LogCapture log;
  // 200 bytes: decoded (its one item first).
  std::string body = "b23450\r\n";
  body += std::string(192, ' ');
  unit_sends(peer, msg(body));
  EXPECT_EQ(nav.Cfreq[0], 12345);
  EXPECT_TRUE(log.text().empty());
  // 250 bytes: dropped at the 201st, one log line, no alert; the next
  // message frames again.
  nav.Cfreq[0] = 0;
  body += std::string(50, ' ');
  unit_sends(peer, msg(body));
  EXPECT_EQ(nav.Cfreq[0], 0);
  EXPECT_TRUE(test_alerts().empty());
  EXPECT_EQ(log.text(), "Garmin inut buffer too big!\r\n");
  unit_sends(peer, msg("b23450\r\n"));
  EXPECT_EQ(nav.Cfreq[0], 12345);
}

TEST_F(UnitInput, ItemsNearTheEndNeverReadPastTheBuffer) {
  // A "w" at 190 would need 20 bytes: decoding ends there. (Letters after
  // the "w", not digits, keep the waypoint window shut.)
  std::string body = "b23450\r\n";
  for (int k = 0; k < 22; k++) body += "z12345\r\n";
  body += "C123\r\n";
  ASSERT_EQ(body.size(), 190u);
  body += "wxx";
  body.resize(200, '\x01');
  nav.fms_type[0] = FMS_TYPE_VOR;
  unit_sends(peer, msg(body));
  EXPECT_EQ(nav.Cfreq[0], 12345);
  EXPECT_EQ(nav.fms_type[0], FMS_TYPE_VOR);
}

TEST_F(UnitInput, DisabledUnitReadsNothingAndKeepsItsState) {
  unit_sends(peer, {G430_STX, 'b', '2'});
  ASSERT_EQ(buff_filling, 1);
  mnw.eq_G430 = 0;
  unit_sends(peer, {'3', '4', '5', '0', '\r', '\n', G430_ETX});
  EXPECT_EQ(buff_siz, 2);
  EXPECT_EQ(nav.Cfreq[0], 0);
  mnw.eq_G430 = 1;
  frame(false, false);
  EXPECT_EQ(nav.Cfreq[0], 12345) << "the bytes waited in the port";
}

}  // namespace
