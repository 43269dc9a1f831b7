// test_serial_pass.cpp -- the serial devices' pass: opening at the pulse,
// service of the live devices, the ring of I/O records, reads and writes
// through our own pty peer, the ADF timer, the shared fix fields and the
// configuration alerts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include <unistd.h>

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/hl_pfc_console.h"
#include "serial_test_support.h"
#include "support/test_support.h"

using serial_test::PortTable;
using serial_test::PtyPeer;

namespace {

std::string text_of(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Fixture for whole passes of update_hardware_out() against pseudo-terminal peers. The port table
// maps COM numbers to paths, so a test decides which ports exist and what is behind them.
class SerialPass : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    close_hardware_out();
    ov_use            = 0;
    adf_timer_running = 0;
    adf_timer_sec     = 0;
    G430_reset_input();
    // Restarts the alternation of the NMEA sentences, so the first one sent in a test is $GPRMC
    // and the next $GPGGA.
    nmea_RMC = 0;
    // The served-frame counter is not set back between tests, so the count at the start is kept
    // and subtracted in pfc_served().
    pfc_base = PFC_frames_served();
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs against a
    // broken table.
    ASSERT_TRUE(table.ok());
  }
  void TearDown() override { close_hardware_out(); }
  // One frame of the pass, with or without the 1-second pulse.
  void frame(bool pulse) {
    mnw.puff1 = pulse ? 1 : 0;
    update_hardware_out();
    // Lowered again so that a pass called directly after this one does not count as a pulse.
    mnw.puff1 = 0;
  }
  // Frames in which the console was served during this test.
  int pfc_served() const { return PFC_frames_served() - pfc_base; }
  PortTable table;
  int       pfc_base = 0;
};

TEST_F(SerialPass, PortChoicesNameCom1ToCom9) {
  // Choices count from 0, so 4 names COM5. Anything outside 0 to 8 falls back to COM1, the most
  // negative integer included.
  struct Case {
    int32_t     choice;
    const char* name;
  } cases[] = {{0, "COM1"}, {8, "COM9"}, {4, "COM5"}, {9, "COM1"}, {-1, "COM1"}, {INT32_MIN, "COM1"}};
  for (const Case& c : cases) {
    // Filled with x and exactly as long as four characters and the terminator. A terminator left
    // out would therefore not pass by luck.
    char name[5] = {'x', 'x', 'x', 'x', 'x'};
    HW_port_name(c.choice, name);
    EXPECT_STREQ(name, c.name) << c.choice;
  }
}

TEST_F(SerialPass, AbsentPortIsSilentRetriedEachSecondAndServedFromItsPulse) {
  PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  // The port leads to a link that is created halfway through the test, which lets the device
  // appear while the program is running.
  const std::string link = table.dir().file("console");
  table.map(1, link);  // the link does not exist yet
  mnw.eq_pfc_yoke = 1;
  frame(true);
  frame(false);
  EXPECT_EQ(serial_open[HW_PFC], 0);
  EXPECT_EQ(pfc_served(), 0);
  EXPECT_TRUE(test_alerts().empty());
  ASSERT_EQ(symlink(peer.path().c_str(), link.c_str()), 0);
  // The device is now reachable, but a pass without the pulse makes no attempt to open it.
  frame(false);
  EXPECT_EQ(serial_open[HW_PFC], 0) << "opens only at the pulse";
  frame(true);
  EXPECT_EQ(serial_open[HW_PFC], 1);
  EXPECT_EQ(pfc_served(), 1) << "served from the frame of the pulse that opened it";
  peer.send({0xDB, 0xDC});
  usleep(20000);
  // The console is served in this frame without a pulse, bringing the count to 2, and received
  // bytes are what marks it as found.
  frame(false);
  EXPECT_EQ(pfc_served(), 2);
  EXPECT_EQ(mnw.PFC_found, 1);
  EXPECT_EQ(XBYT_PFC_in[0], 0xDB);
  EXPECT_EQ(XBYT_PFC_in[1], 0xDC);
}

TEST_F(SerialPass, TwoDevicesOnOnePortTheFirstKeepsIt) {
  PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  table.map(3, peer.path());
  mnw.eq_pfc_avio = 1;
  mnw.eq_G430     = 1;
  // Choice 2 is COM3, the port mapped above, for both devices. The console comes first in the
  // device order and gets it; the unit fails quietly at each of the three pulses.
  net.ser_com_PFC  = 2;
  net.ser_com_G430 = 2;
  for (int s = 0; s < 3; s++) frame(true);
  EXPECT_EQ(serial_open[HW_PFC], 1);
  EXPECT_EQ(serial_open[HW_G430], 0);
  EXPECT_EQ(pfc_served(), 3);
  EXPECT_EQ(ov_use, 3) << "only the console's reads: the unit read and wrote nothing";
  EXPECT_TRUE(test_alerts().empty());
}

TEST_F(SerialPass, AllThreeOpenInOrderAndAreServedThatFrame) {
  PtyPeer p1, p2, p3;
  ASSERT_TRUE(p1.ok() && p2.ok() && p3.ok());
  table.map(1, p1.path());
  table.map(2, p2.path());
  table.map(3, p3.path());
  mnw.eq_pfc_pedals = 1;
  mnw.eq_NMEA       = 1;
  mnw.eq_G430       = 1;
  net.ser_com_PFC   = 9;  // out of range: COM1
  net.ser_com_NMEA  = 1;
  net.ser_com_G430  = 2;
  // The half-second pulse is raised together with the one-second pulse, so the NMEA sentence and
  // the unit's frame are both due in this pass.
  mnw.puff2 = 1;
  frame(true);
  for (int d = 0; d < HW_DEVICES; d++) EXPECT_EQ(serial_open[d], 1) << d;
  // Opened in index order: each takes the lowest free descriptor.
  EXPECT_LT(win_port_file[HW_PFC], win_port_file[HW_NMEA]);
  EXPECT_LT(win_port_file[HW_NMEA], win_port_file[HW_G430]);
  EXPECT_EQ(pfc_served(), 1);
  // One record each: the console's read, the sentence, the unit's read and
  // its frame, in that order.
  EXPECT_EQ(ov_use, 4);
  const std::vector<uint8_t> sentence = p2.received(), unit = p3.received();
  EXPECT_EQ(text_of(sentence).substr(0, 7), "$GPRMC,");
  ASSERT_FALSE(unit.empty());
  // The unit's frame is enclosed by the ASCII control characters STX (0x02) and ETX (0x03).
  EXPECT_EQ(unit.front(), 0x02);
  EXPECT_EQ(unit.back(), 0x03);
  // Between the pulses: console and GPS/COM input every frame, the NMEA
  // output at the half-second pulse, the GPS/COM output at the second.
  mnw.puff2 = 0;
  frame(false);
  EXPECT_EQ(pfc_served(), 2);
  EXPECT_EQ(ov_use, 6) << "the two reads";
  EXPECT_TRUE(p2.received(30).empty());
  EXPECT_TRUE(p3.received(30).empty());
}

TEST_F(SerialPass, DisabledWhileOpenIsUnservedAndStaysOpen) {
  PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  table.map(1, peer.path());
  mnw.eq_NMEA = 1;
  // Stays raised for the whole test, so a sentence is due in each frame and the silence further
  // down can only come from the cleared enable flag.
  mnw.puff2   = 1;
  frame(true);
  ASSERT_EQ(serial_open[HW_NMEA], 1);
  EXPECT_EQ(text_of(peer.received()).substr(0, 7), "$GPRMC,");
  mnw.eq_NMEA = 0;
  frame(true);
  frame(false);
  EXPECT_EQ(serial_open[HW_NMEA], 1);
  EXPECT_TRUE(peer.received(30).empty());
  mnw.eq_NMEA = 1;  // served again at once, without a new open
  // An unchanged descriptor after the next frame, which has no pulse, shows that the port was
  // never closed and opened again.
  const int held = win_port_file[HW_NMEA];
  frame(false);
  EXPECT_EQ(text_of(peer.received()).substr(0, 7), "$GPGGA,") << "the alternation went on";
  EXPECT_EQ(win_port_file[HW_NMEA], held);
}

TEST_F(SerialPass, EquipmentTabOpensServesAndClosesAtEachPulse) {
  PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  table.map(1, peer.path());
  mnw.eq_pfc_throt = 1;
  for (int second = 1; second <= 3; second++) {
    frame(true);
    EXPECT_EQ(serial_open[HW_PFC], 1) << second;
    // Closing right after the pass leaves one served frame per second, so the count equals the
    // number of the second.
    close_hardware_out();  // the tab, at the same pulse
    EXPECT_EQ(serial_open[HW_PFC], 0) << second;
    const int handle = win_port_file[HW_PFC];
    // Since the old number stays behind, serial_open and not the handle tells whether a port may
    // be used.
    EXPECT_NE(handle, -1) << "the handle stays after the close";
    frame(false);
    frame(false);
    EXPECT_EQ(pfc_served(), second) << "no service between the pulses";
  }
}

TEST_F(SerialPass, ReadsTakeAtMostTheRoomLeftAndKeepTheRestQueued) {
  PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  table.map(1, peer.path());
  mnw.eq_pfc_yoke = 1;
  frame(true);
  ASSERT_EQ(serial_open[HW_PFC], 1);
  // The input buffer holds 200 bytes and reading starts at the given position. From 190 there is
  // room for 10 of the 30 bytes sent, so the position ends at 200 and 20 bytes wait for the second
  // read.
  struct Case {
    int sent, start, first, second;
  } cases[] = {
      {199, 0, 199, 0},    // fits
      {200, 0, 200, 0},    // exactly full: all handed on
      {250, 0, 200, 50},   // the rest waits for the next frame
      {30, 190, 200, 20},  // from a later position: only the room left
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.sent);
    // Numbering from 1 identifies each byte by its place in the stream, and the longest row, 250,
    // still fits in a byte without repeating.
    for (int i = 0; i < c.sent; i++) bytes[i] = (uint8_t)(i + 1);
    peer.send(bytes);
    usleep(30000);
    int pos = c.start;
    EXPECT_EQ(read_from_com(XBYT_PFC_in, &pos, HW_PFC), 1) << c.sent;
    EXPECT_EQ(pos, c.first) << c.sent;
    EXPECT_EQ(XBYT_PFC_in[c.start], 1) << c.sent << ": the first byte is kept";
    int next = 0;
    EXPECT_EQ(read_from_com(XBYT_PFC_in, &next, HW_PFC), c.second > 0 ? 1 : 0) << c.sent;
    EXPECT_EQ(next, c.second) << c.sent;
    // The second read must go on where the first stopped: after 200 bytes it begins with 201, and
    // after the 10 bytes of the last row with 11.
    if (c.second > 0) EXPECT_EQ(XBYT_PFC_in[0], (uint8_t)(c.first - c.start + 1)) << c.sent;
  }
}

TEST_F(SerialPass, WritesReachThePeer) {
  PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  table.map(1, peer.path());
  mnw.eq_pfc_centercon = 1;
  frame(true);
  ASSERT_EQ(serial_open[HW_PFC], 1);
  XBYT_PFC_res[0] = 0x78;
  XBYT_PFC_res[1] = 0xFA;
  write_to_com(HW_PFC, XBYT_PFC_res, 2);
  EXPECT_EQ(peer.received(), (std::vector<uint8_t>{0x78, 0xFA}));
  // Closed: the kept handle is never used again, whatever it names now.
  close_hardware_out();
  const int before = ov_use;
  write_to_com(HW_PFC, XBYT_PFC_res, 2);
  EXPECT_TRUE(peer.received(50).empty());
  int pos = 0;
  EXPECT_EQ(read_from_com(XBYT_PFC_in, &pos, HW_PFC), 0);
  // Both the write and the read took a record although the port was closed, so ov_use counts
  // calls, not successful transfers.
  EXPECT_EQ(ov_use, before + 2) << "the ring still advances";
}

TEST_F(SerialPass, HundredOperationsBringTheRingBack) {
  PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  table.map(1, peer.path());
  mnw.eq_pfc_yoke = 1;
  frame(true);  // one read by the console step
  ASSERT_EQ(ov_use, 1) << "the first operation after start takes record 1";
  // A recognisable pattern in the whole ring makes the clearing of record 0 visible later on.
  memset(ov_struct, 0xAB, sizeof ov_struct);
  // One operation is already counted, so these 98 bring the index to 99, the last record. Writes
  // of zero bytes count as operations too.
  for (int i = 0; i < 98; i++) {
    int pos = 0;
    if (i % 2) write_to_com(HW_PFC, XBYT_PFC_res, 0);
    else read_from_com(XBYT_PFC_in, &pos, HW_PFC);
  }
  EXPECT_EQ(ov_use, 99);
  write_to_com(HW_PFC, XBYT_PFC_res, 0);  // the 100th operation
  EXPECT_EQ(ov_use, 0);
  EXPECT_EQ(ov_struct[0].event, 0u) << "record 0 cleared as it is taken";
  int pos = 0;
  read_from_com(XBYT_PFC_in, &pos, HW_PFC);
  EXPECT_EQ(ov_use, 1) << "back where it started after 100";
}

TEST_F(SerialPass, AdfTimerWrapsBoundedAndRunsWithoutTheConsole) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The timer's span is 99999 s, with the end itself still allowed. 99999 + 1.5 leaves 1.5, and
  // -0.5 gains the span to give 99998.5. No console is enabled, so the pass itself advances the
  // timer.
  struct Case {
    float start, step;
    int   running;
    float expect;
    const char* note;
  } cases[] = {
      {99999.0f, 1.5f, 1, 1.5f, "past the end starts again from the excess"},
      {99999.0f, 0.5f, 1, 0.5f, "half a second past"},
      {99998.0f, 1.0f, 1, 99999.0f, "exactly the end stays"},
      {10.0f, 0.05f, 1, 10.05f, "plain step"},
      {10.0f, 0.05f, 0, 10.0f, "stopped: unchanged"},
      {-0.5f, 0.0f, 1, 99998.5f, "below 0 gains a span"},
      {3.0e9f, 0.0f, 1, std::fmod(3.0e9f, 99999.0f), "a huge value ends inside at once"},
      {nan, 0.05f, 1, 0.0f, "not a number restarts at 0"},
      {inf, 0.05f, 1, 0.0f, "infinite restarts at 0"},
  };
  for (const Case& c : cases) {
    adf_timer_sec     = c.start;
    adf_timer_running = c.running;
    mnw.prd_FM        = c.step;
    frame(false);
    // Near 99999 neighbouring floats are about 0.008 apart, so a much tighter tolerance would fail
    // on rounding alone.
    EXPECT_NEAR(adf_timer_sec, c.expect, 0.01f) << c.note;
    EXPECT_TRUE(adf_timer_sec >= 0.0f && adf_timer_sec <= 99999.0f) << c.note;
  }
}

TEST_F(SerialPass, DateTimeAndPositionFields) {
  // Degrees and minutes carry no sign: -33.5 becomes 33 degrees 30 minutes and -0.75 becomes 0
  // degrees 45 minutes. Time is cut into whole parts, 45296 = 12 x 3600 + 34 x 60 + 56, with a
  // negative or not-a-number time read as 0.
  struct Case {
    float  zulu;
    double lat, lon;
    int    h, m, s, lat_deg, lon_deg;
    float  lat_min, lon_min;
  } cases[] = {
      {86400.0f, -33.5, 151.25, 24, 0, 0, 33, 151, 30.0f, 15.0f},
      {-5.0f, 0.0, -0.75, 0, 0, 0, 0, 0, 0.0f, 45.0f},
      {45296.0f, 47.0, -122.0, 12, 34, 56, 47, 122, 0.0f, 0.0f},  // 12:34:56
      {1.0e30f, 0.0, 0.0, 24, 60, 60, 0, 0, 0.0f, 0.0f},          // limits hold, no overflow
      {std::numeric_limits<float>::quiet_NaN(), 0.0, 0.0, 0, 0, 0, 0, 0, 0.0f, 0.0f},
  };
  mnw.real_year  = 26;
  mnw.real_month = 12;
  mnw.real_day   = 16;
  for (const Case& c : cases) {
    mnw.zulu_time   = c.zulu;
    flt[0].dob_lat  = c.lat;
    flt[0].dob_lon  = c.lon;
    frame(false);
    EXPECT_EQ(hw_fix.year, 2026);
    EXPECT_EQ(hw_fix.month, 12);
    EXPECT_EQ(hw_fix.day, 16);
    EXPECT_EQ(hw_fix.hours, c.h) << c.zulu;
    EXPECT_EQ(hw_fix.minutes, c.m) << c.zulu;
    EXPECT_EQ(hw_fix.seconds, c.s) << c.zulu;
    EXPECT_EQ(hw_fix.lat_deg, c.lat_deg) << c.lat;
    EXPECT_EQ(hw_fix.lon_deg, c.lon_deg) << c.lon;
    EXPECT_NEAR(hw_fix.lat_min, c.lat_min, 1e-3) << c.lat;
    EXPECT_NEAR(hw_fix.lon_min, c.lon_min, 1e-3) << c.lon;
  }
}

TEST_F(SerialPass, ByteLowBits) {
  // The result is the lowest n bits. 0xAB is 1010 1011, so four bits give 0xB and seven give 0x2B.
  // Zero bits give 0, and a count above 8 returns the whole byte.
  struct Case {
    uint8_t b;
    int     n, v;
  } cases[] = {{0xFF, 1, 1}, {0xFE, 1, 0}, {0xAB, 4, 0xB}, {0xAB, 7, 0x2B}, {0xAB, 8, 0xAB}, {0xAB, 0, 0}, {0xAB, 9, 0xAB}};
  for (const Case& c : cases) EXPECT_EQ(byt_to_int(c.b, c.n), c.v) << (int)c.b << " " << c.n;
}

TEST_F(SerialPass, PortThatIsNoTerminalEndsWithComStateAlert) {
  // A plain file, like /dev/null, is no terminal; unlike /dev/null, its lock
  // is this test's alone when suites run side by side.
  table.dir().write("not a tty", "");
  table.map(1, table.dir().file("not a tty"));
  mnw.eq_pfc_yoke = 1;
  // The pulse is needed because the terminal settings are applied while opening, and a plain file
  // refuses them.
  const AlertRecord a = expect_fatal_alert([&] { frame(true); });
  EXPECT_EQ(a.l1, "Can't set com state!");
  EXPECT_EQ(a.l2, "");
  EXPECT_EQ(a.l3, "");
  EXPECT_EQ(a.l4, "");
  EXPECT_EQ(a.kind, 3);
  EXPECT_STREQ(a.file, "HL_HARDWARE");
  // The flag is set although the set-up failed, so that close_hardware_out() still gives the
  // descriptor back.
  EXPECT_EQ(serial_open[HW_PFC], 1) << "marked open: the shut-down closes it";
}

TEST_F(SerialPass, NothingEnabledOpensNothing) {
  PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  table.map(1, peer.path());
  // The mapped port could be opened, so a closed one here is due to the missing enable flags
  // alone.
  frame(true);
  for (int d = 0; d < HW_DEVICES; d++) EXPECT_EQ(serial_open[d], 0);
  EXPECT_EQ(ov_use, 0);
  mnw.eq_pfc_brake_tog = 1;  // an option, not an enable
  frame(true);
  EXPECT_EQ(serial_open[HW_PFC], 0);
}

}  // namespace
