// test_pfc_output.cpp -- what the flight console is sent, read at our own
// pty peer's master: the display reset, the windows and lamps as groups
// sent only when they change, the annunciator's flasher and horn.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unistd.h>
#include <functional>
#include <vector>

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/hl_pfc_console.h"
#include "devices/sound_local.h"
#include "serial_test_support.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Plays a simulated flight console on a pty and checks byte for byte what the output code sends
// it. SetUp opens the port and turns avionics power on; each test then changes global aircraft
// state and calls cycle(), which runs one pulsed frame at a chosen time and returns the bytes that
// arrived. The sender works by time and by difference: a reset first, full cycles two seconds
// later, then just the groups that changed. So tests call start() or step through the reset
// themselves, and time has to move forward from there.
class PfcOutput : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    close_hardware_out();
    PFC_reset();
    adf_timer_running = adf_timer_showing = 0;
    // The timer is global and the windows test leaves it showing 75.9 s, which would alter the ADF
    // standby group of a later test.
    adf_timer_sec                         = 0;
    ASSERT_TRUE(peer.ok() && table.ok());
    // The port is mapped before the puff1 frame below, because that frame is the one that opens
    // it.
    table.map(1, peer.path());
    mnw.eq_pfc_avio = 1;
    ins_avio        = 1;
    // no test or disconnect warning is running
    nav.auto_test_timeout = nav.auto_disc_timeout = -100.0f;
    mnw.puff1                                     = 1;
    update_hardware_out();
    mnw.puff1 = 0;
    ASSERT_EQ(serial_open[HW_PFC], 1);
  }
  void TearDown() override {
    close_hardware_out();
    // Switched off here rather than in the horn test, whose ASSERTs can return early and leave
    // recording on.
    SOUND_test_record(false);
  }
  // One frame at time t with the 0.05 s pulse; what the peer got from it
  // (waiting up to 200 ms when something is expected, else 'quiet_ms').
  Bytes cycle(float t, bool expect_bytes = true, int quiet_ms = 20) {
    // Both clocks move together, so a delay comes out the same whichever one the code under test
    // measures it by.
    mnw.totl_time = mnw.real_time = t;
    mnw.puff20                    = 1;
    update_hardware_out();
    // The pulse is dropped by hand; left at 1, a later direct update_hardware_out() would count as
    // a pulsed frame too.
    mnw.puff20 = 0;
    return peer.received(expect_bytes ? 200 : quiet_ms);
  }
  // The reset and the first full cycle, from time 0; the clock then at 2.5.
  Bytes start() {
    cycle(0.0f, false);
    // Reading the reset here also empties the pty, so the next comparison starts with no old
    // bytes.
    EXPECT_EQ(cycle(0.5f), (Bytes{0x78, 0xFA}));
    return cycle(2.5f);
  }
  serial_test::PtyPeer   peer;
  serial_test::PortTable table;
};

TEST_F(PfcOutput, ResetThenFullCyclesOnlyWithAvionicsPower) {
  EXPECT_TRUE(cycle(0.0f, false).empty()) << "the reset waits half a second";
  EXPECT_TRUE(cycle(0.45f, false).empty());
  EXPECT_EQ(cycle(0.5f), (Bytes{0x78, 0xFA}));
  EXPECT_TRUE(cycle(2.45f, false).empty()) << "full cycles begin 2 s after the reset";
  ins_avio = 0;
  EXPECT_TRUE(cycle(2.5f, false).empty()) << "not without avionics power";
  ins_avio = 1;
  mnw.puff20 = 0;
  // The full cycle is due and power is back, so the missing pulse is the one thing holding it
  // back.
  mnw.totl_time = 2.6f;
  update_hardware_out();
  EXPECT_TRUE(peer.received(20).empty()) << "only at the 0.05 s pulse";
  // Everything is off after the reset: the marker group, the blank
  // annunciator, the six radios' off groups, the transponder, the gear.
  const Bytes first = cycle(2.65f);
  EXPECT_EQ(first, (Bytes{0xA0, 0xB6, 0xB1, 0xB3, 0xB0, 0xB2, 0xB5, 0xB4, 0xC7, 0x00, 0x00, 0x00, 0xA9, 0x00}));
  EXPECT_TRUE(cycle(2.7f, false).empty()) << "unchanged groups are not sent again";
  mnw.eq_pfc_avio      = 0;
  mnw.eq_pfc_centercon = 1;
  nav.transponder      = 1200;
  EXPECT_EQ(cycle(2.75f), (Bytes{0xC7, 0x12, 0x00, 0x00})) << "the centre console alone gets them too";
}

// Each row changes the state from the last and must send exactly these
// bytes: one group per change.
TEST_F(PfcOutput, WindowsAndLampsOneGroupPerChange) {
  // Rows build on each other: state set by one stays for the next, so reordering or removing a row
  // changes what later ones send. A window group is an identifier, five decimal digits and a flag
  // nibble: 11035 goes out as 0x11 0x03 0x54, digits 1 1 0 3 5 and flag 4.
  start();
  // The gear rows index three legs. Fresh legs read as up, matching the 0x00 already sent, so the
  // first row sends no gear group.
  veh[0].gear.assign(3, veh_gear_struct{});
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    std::function<void()> change;
    // Gear takes two bits a leg, the first leg lowest: 01 down, 10 in transit, 00 up. Three down
    // give 0x15; the first in transit gives 0x16; with the outer two up, 0x04 is the middle leg
    // alone. The huge course's 127 is the remainder of 2147483647, the largest int, divided by
    // 360.
    Bytes                 sent;
    const char*           note;
  } rows[] = {
      {[] { nav.nav_power[0] = 1, nav.Nfreq[0] = 11030, nav.NfreqSTDBY[0] = 11390; },
       {0xC1, 0x11, 0x03, 0x04, 0xD1, 0x11, 0x39, 0x04}, "NAV1 110.30 and its standby"},
      {[] { nav.Nfreq[0] = 11035; }, {0xC1, 0x11, 0x03, 0x54}, "one window changed"},
      {[] { nav.nav_power[0] = 0; }, {0xB1}, "NAV1 off: B1 once, its standby nothing"},
      {[] {}, {}, "and nothing after"},
      {[] { nav.com_power[0] = 1, nav.Cfreq[0] = 11800, nav.CfreqSTDBY[0] = 12150; },
       {0xC0, 0x11, 0x80, 0x04, 0xD0, 0x12, 0x15, 0x04}, "COM1"},
      {[] { nav.nav_power[1] = 1, nav.Nfreq[1] = 11670, nav.NfreqSTDBY[1] = 11670, nav.act_crs_mag[1] = 90.0f, pfc.show_rad2 = 1; },
       {0xC3, 0x11, 0x67, 0x04, 0xD3, 0x00, 0x27, 0x00}, "NAV2 standby shows the radial 270, flag 0"},
      {[] { nav.act_crs_mag[1] = 185.5f; }, {0xD3, 0x00, 0x00, 0x50}, "radial 365 wraps to 5"},
      {[] { nav.act_crs_mag[1] = 3.0e9f; }, {0xD3, 0x00, 0x12, 0x70}, "a huge course still a radial in 1..360 (127)"},
      {[] { nav.transponder = 7700, stg.tran_alpha = 1.0f; }, {0xC7, 0x77, 0x00, 0xE0}, "7700 with the reply lamp"},
      {[] { for (auto& g : veh[0].gear) g.dep_rat = 1.0f; }, {0xA9, 0x15}, "three gear down"},
      {[] { veh[0].gear[0].dep_rat = 0.5f; }, {0xA9, 0x16}, "the first in transit"},
      {[] { veh[0].gear[0].dep_rat = 0.0f, veh[0].gear[2].dep_rat = 0.005f; }, {0xA9, 0x04}, "up and up"},
      {[] { nav.OM_lit = 1; }, {0xA2}, "outer marker"},
      {[] { nav.OM_lit = 0, nav.IM_lit = 1; }, {0xA4}, "inner marker"},
      {[] { nav.nav_power[2] = 1, nav.Nfreq[2] = 385, nav.NfreqSTDBY[2] = 1; },
       {0xC5, 0x38, 0x5F, 0x20, 0xD5, 0x00, 0x1F, 0xF0}, "ADF with its antenna: D0 2, flag 0"},
      {[] { pfc.adf_bfo = 1; }, {0xC5, 0x38, 0x5F, 0x60}, "antenna and BFO"},
      {[] { pfc.adf_ant = 0; }, {0xC5, 0x38, 0x5F, 0x4C}, "BFO only: flag 12"},
      {[] { pfc.adf_bfo = 0; }, {0xC5, 0x38, 0x5F, 0xFC}, "neither"},
      {[] { adf_timer_showing = 1, adf_timer_sec = 75.9f; }, {0xD5, 0x00, 0x07, 0x50}, "the timer's whole seconds"},
      {[] { nav.nav_power[5] = 1, nav.dme_dist_nm[0] = 12.34f, nav.dme_speed[0] = 140.6f, nav.dme_time[0] = 5.9f; },
       {0xC4, 0x12, 0x30, 0x42, 0xD4, 0x14, 0x00, 0x54}, "DME on NAV1: distance, speed and time"},
      {[] { nav.DME_mode = 1, nav.Nfreq[5] = 11320, nav.dme_dist_nm[5] = 250.0f; },
       {0xC4, 0x99, 0x92, 0x22, 0xD4, 0x11, 0x32, 0x04}, "its own frequency, distance held at 99.9"},
      {[] { nav.dme_dist_nm[5] = kNaN; }, {0xC4, 0x00, 0x02, 0x22}, "a distance that is no number shows 0"},
      {[] { nav.nav_power[0] = 1, nav.Nfreq[0] = 1234567; }, {0xC1, 0x99, 0x99, 0x94, 0xD1, 0x11, 0x39, 0x04},
       "a frequency beyond five digits shows 99999, spilling nothing"},
      {[] { nav.Nfreq[0] = -5; }, {0xC1, 0x00, 0x00, 0x04}, "below 0 shows 0"},
  };
  float t = 2.5f;
  for (const Row& r : rows) {
    r.change();
    t += 0.05f;
    // An empty row waits only the short quiet time, so its silence is checked without the 200 ms
    // wait.
    EXPECT_EQ(cycle(t, !r.sent.empty()), r.sent) << r.note;
  }
}

TEST_F(PfcOutput, AutopilotTestLightsFlashesAndSoundsTheHorn) {
  start();
  SOUND_test_record(true);
  const float p = 10.0f;
  mnw.totl_time = mnw.real_time = p;
  UTIL_cirrus_read(PFC_F_AP, 9);  // test: until p + 1
  ASSERT_FLOAT_EQ(nav.auto_test_timeout, p + 1.0f);
  // The annunciator group is the only one that changes: follow it.
  int   mode = -1, lamp_changes = 0, last_id = -1;
  // These are times of the last sighting; the checks after the loop bracket each between two
  // limits instead of demanding an exact frame.
  float last_all = 0, last_lamp = 0;
  size_t horns = 0;
  float  last_horn = 0;
  // 240 frames of 0.05 s reach p + 12, well past the last lamp at p + 9, so the dark state has
  // time to arrive.
  for (int k = 1; k <= 240; k++) {
    const float t = p + 0.05f * k;
    const Bytes b = cycle(t, false, 5);
    if (!b.empty()) {
      ASSERT_TRUE(b[0] == 0xA8 || b[0] == 0xAA || b[0] == 0xB6) << std::hex << (int)b[0];
      // Groups come only on change, so mode keeps the last value between them and last_all
      // advances on silent frames as well.
      mode = b[0] == 0xB6 ? 0 : b[1];
      // 0xA8 and 0xAA carry the same mode byte with the autopilot lamp lit or dark, so a new
      // identifier means a lamp change.
      if (b[0] != last_id && last_id >= 0) lamp_changes++;
      if (b[0] == 0xA8) last_lamp = t;
      last_id = b[0];
    }
    if (mode == 0x7F) last_all = t;
    const auto& calls = SOUND_test_calls();
    // horns is a cursor into the growing record: each frame looks only at the calls it added,
    // which dates them to that frame.
    for (; horns < calls.size(); horns++)
      if (calls[horns].snd_en == 69) last_horn = t;
  }
  EXPECT_GT(last_all, p + 0.9f);
  EXPECT_LT(last_all, p + 1.0f) << "every mode lamp lit until p + 1";
  EXPECT_GT(lamp_changes, 20) << "the autopilot lamp flashes";
  EXPECT_GT(last_lamp, p + 8.2f);
  EXPECT_LT(last_lamp, p + 9.0f) << "until p + 9";
  EXPECT_EQ(last_id, 0xB6) << "then dark";
  EXPECT_GT(horns, 10u);
  EXPECT_GT(last_horn, p + 4.5f);
  EXPECT_LT(last_horn, p + 5.0f) << "the horn at each flash until p + 5";
}

TEST_F(PfcOutput, ArmedApproachBlinksItsBit) {
  start();
  nav.mode_fdir = AP_FDIR_DIRECTOR;
  nav.mode_hnav = AP_HNAV_ARMED;
  nav.mode_gls_ = AP_GLS_ARMED;
  std::vector<int> modes;
  for (int k = 1; k <= 30; k++) {
    const Bytes b = cycle(2.5f + 0.05f * k, false, 5);
    if (!b.empty()) {
      ASSERT_EQ(b.size(), 2u);
      EXPECT_EQ(b[0], 0xAA) << "director only: the lamp stays dark";
      modes.push_back(b[1]);
    }
  }
  ASSERT_GE(modes.size(), 3u);
  // The exclusive or of neighbours leaves just the bits that differ, so 0x01 proves that one bit
  // toggled and the others held.
  for (size_t i = 1; i < modes.size(); i++) EXPECT_EQ(modes[i] ^ modes[i - 1], 0x01) << "blinks 0x01 only";
  nav.mode_hnav = AP_HNAV_CAPTURED;
  nav.mode_gls_ = AP_GLS_CAPTURED;
  // 0x45 contains the 0x01 bit, now held lit instead of blinking.
  EXPECT_EQ(cycle(4.5f), (Bytes{0xAA, 0x45}));
  EXPECT_TRUE(cycle(4.9f, false).empty()) << "captured: steady";
  EXPECT_TRUE(cycle(5.3f, false).empty());
}

TEST_F(PfcOutput, BatteryOnRequestsANewResetAndAFullResend) {
  start();
  nav.com_power[0] = 1;
  nav.Cfreq[0]     = 11800;
  // The standby frequency was never set, so its window shows five zeros.
  EXPECT_EQ(cycle(2.55f), (Bytes{0xC0, 0x11, 0x80, 0x04, 0xD0, 0x00, 0x00, 0x04}));
  stg.battery = 0;
  UTIL_cirrus_read(PFC_ON_BATTERY, 0);
  EXPECT_TRUE(cycle(2.6f, false).empty()) << "the running console keeps its cycles while the reset waits";
  nav.transponder = 1;
  // A changed group still goes out between the request and the reset.
  EXPECT_EQ(cycle(2.65f), (Bytes{0xC7, 0x00, 0x01, 0x00}));
  EXPECT_EQ(cycle(3.15f), (Bytes{0x78, 0xFA})) << "half a second after the request";
  EXPECT_TRUE(cycle(5.1f, false).empty()) << "full cycles 2 s after the reset";
  // Compared with the first cycle after power-up, COM1's two windows stand where its off code 0xB0
  // was, and the transponder carries its 1. Nothing changed since 2.65, so the reset alone causes
  // the resend.
  EXPECT_EQ(cycle(5.2f), (Bytes{0xA0, 0xB6, 0xB1, 0xB3, 0xC0, 0x11, 0x80, 0x04, 0xD0, 0x00, 0x00, 0x04, 0xB2, 0xB5,
                                0xB4, 0xC7, 0x00, 0x01, 0x00, 0xA9, 0x00}))
      << "every group sent again";
}

TEST_F(PfcOutput, BuildingPastTheBufferIsFatal) {
  // Four more bytes would bring the count to 200, which the builder refuses with a fatal alert.
  int count = 196;
  const AlertRecord a = expect_fatal_alert([&] { UTIL_cirrus_build4(&count, 1, 2, 3, 4); });
  EXPECT_EQ(a.l1, "UTIL_cirrus_build4 overflow!");
  EXPECT_EQ(a.l2, "");
  EXPECT_EQ(a.kind, 3);
}

}  // namespace
