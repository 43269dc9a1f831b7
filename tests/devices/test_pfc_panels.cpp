// test_pfc_panels.cpp -- the flight console's switch panel, simulator keys,
// knobs, radio stack and autopilot panel: the handler's messages in
// process, a few through our own pty peer.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unistd.h>

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/hl_pfc_console.h"
#include "serial_test_support.h"
#include "support/test_support.h"

namespace {

// The not-a-number and the infinity are starting values for the knob test, where a course holding
// either must come out as 0.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Fixture that calls the console's message handler directly, one identifier and one data byte at a
// time, without a serial port. The handler works on global records, so each test starts from the
// state SetUp builds and changes equipment flags in its own body.
class PfcPanels : public ::testing::Test {
protected:
  void SetUp() override {
    // The reset goes first so that the equipment flag and the clocks set below stand whatever it
    // touches.
    test_reset_records();
    close_hardware_out();
    PFC_reset();
    ARM_alt           = 0;
    adf_timer_running = 0;
    adf_timer_sec     = 0;
    adf_timer_showing = 0;
    mnw.eq_pfc_avio   = 1;
    mnw.real_time     = 100.0f;
    mnw.totl_time     = 100.0f;
    msg(0x00, 0);  // the handler's clock at 100 s
  }
  void TearDown() override { close_hardware_out(); }
  static void msg(uint8_t id, uint8_t data) { UTIL_cirrus_read(id, data); }
  // Both clocks on by s seconds.
  static void later(float s) {
    // Moving the clocks runs nothing by itself. Timed effects, such as the release of the parking
    // brake, are seen only when the next message reaches the handler, so a msg() has to follow.
    mnw.real_time += s;
    mnw.totl_time += s;
  }
};

// Both messages have a visible effect when the stack is enabled: the battery switch sets its flag
// and PFC_F_COM1 with data 0 toggles the radio power. Fields still at 0 therefore mean the handler
// dropped them.
TEST_F(PfcPanels, NothingOfThePanelsWithoutTheAvionicsStack) {
  mnw.eq_pfc_avio    = 0;
  stg.battery        = 0;
  veh[0].has_hdg_set = 0;
  msg(PFC_ON_BATTERY, 0);
  msg(PFC_F_COM1, 0);
  EXPECT_EQ(stg.battery, 0);
  EXPECT_EQ(nav.nav_power[0], 0);
  EXPECT_EQ(veh[0].has_hdg_set, 0);
}

TEST_F(PfcPanels, SwitchTable) {
  // Two engines make index 1 the last valid one, which the heat check further down relies on.
  veh[0].num_engines = 2;
  struct Case {
    uint8_t     id, data;
    int32_t*    field;
    int32_t     expect;
    const char* note;
  } cases[] = {
      {PFC_ON_BATTERY, 0, &stg.battery, 1, "battery"},
      {PFC_OFF_BATTERY, 0, &stg.battery, 0, ""},
      {PFC_ON_GEN_1, 0, &stg.generator[1], 1, "generator 2"},
      {PFC_OFF_GEN_1, 0, &stg.generator[1], 0, ""},
      {PFC_ON_AVIONICS, 0, &stg.avionics, 1, "avionics"},
      {PFC_OFF_AVIONICS, 0, &stg.avionics, 0, ""},
      {PFC_MAGNETO_1, 3, &flt[0].engn[1].ignition, 3, "magnetos of engine 2"},
      {PFC_MAGNETO_1, 4, &flt[0].engn[1].ignition, 3, "no position 4"},
      {PFC_LIGHTS, 0x02, &flt[0].nav_lite, 1, "nav lights bit 0x02"},
      {PFC_LIGHTS, 0x01, &flt[0].str_lite, 1, "strobes with the beacon on 0x01"},
      {PFC_LIGHTS, 0x04, &flt[0].lan_lite, 1, "landing lights"},
      {PFC_LIGHTS, 0x0B, &flt[0].lan_lite, 0, "bits not set are off"},
      {PFC_LIGHTS, 0x08, &flt[0].tax_lite, 1, "taxi light"},
      {PFC_ON_PITOT, 0, &stg.ice_pitot_heat[1], 1, "both pitot heats"},
      {PFC_OFF_PITOT, 0, &stg.ice_pitot_heat[0], 0, ""},
      {PFC_ON_PUMP_1, 0, &stg.fuel_pump[1], 1, "pump 2"},
      {PFC_OFF_PUMP_0, 0, &stg.fuel_pump[0], 0, "pump 1"},
  };
  // The field is first set to the opposite of the expected value, so a message that does nothing
  // fails its row. Rows are otherwise not isolated: state left by one row is still there for the
  // next.
  for (const Case& c : cases) {
    *c.field = c.expect == 0 ? 1 : 0;
    // A rejected magneto position must leave the field alone, so this row starts at the expected
    // 3. The line above would have put 0 there, and the row would fail although the message was
    // rightly ignored.
    if (c.data == 4) *c.field = 3;
    msg(c.id, c.data);
    EXPECT_EQ(*c.field, c.expect) << std::hex << (int)c.id << " " << (int)c.data << " " << c.note;
  }
  msg(PFC_ON_ALT_AIR, 0);
  EXPECT_EQ(flt[0].engn[1].alta, 1.0f);
  msg(PFC_ON_HEAT, 0);
  EXPECT_EQ(flt[0].engn[1].heat, 1.0f);
  EXPECT_EQ(flt[0].engn[2].heat, 0.0f) << "only the engines the aircraft has";
  // Data 2 opens the cowl and data 1 closes it, a fifth of the travel at a time. Seven presses
  // would add up to 1.4, so a result of 1.0 shows the stop at fully open, and one step back gives
  // 0.8.
  for (int k = 0; k < 7; k++) msg(PFC_COWL_0, 2);
  EXPECT_FLOAT_EQ(flt[0].engn[0].cowl, 1.0f);
  msg(PFC_COWL_0, 1);
  EXPECT_FLOAT_EQ(flt[0].engn[0].cowl, 0.8f);
}

// The request belongs to the change from off to on, not to the message: a battery that is already
// on asks for nothing.
TEST_F(PfcPanels, BatteryOrAvionicsOnRequestADisplayReset) {
  pfc.panel_reqst_reset = 0;
  stg.battery           = 1;
  msg(PFC_ON_BATTERY, 0);
  EXPECT_EQ(pfc.panel_reqst_reset, 0) << "already on";
  stg.battery = 0;
  msg(PFC_ON_BATTERY, 0);
  EXPECT_EQ(pfc.panel_reqst_reset, 1);
  // Cleared again so that the next request can only come from the avionics switch.
  pfc.panel_reqst_reset = 0;
  msg(PFC_ON_AVIONICS, 0);
  EXPECT_EQ(pfc.panel_reqst_reset, 1);
}

TEST_F(PfcPanels, StartersAndMagnetosLeftToTheCentreConsole) {
  // The engine list needs an entry for both starters, since the handler's run time depends on the
  // type of the engine being started.
  veh[0].engn.assign(2, veh_engn_struct{});
  veh[0].engn[0].engn_type = ENGN_PISTON_INJ;
  veh[0].engn[1].engn_type = ENGN_FREE_TURBINE;
  // Starter data counts engines from 1, while start_time counts from 0. With the clock at 100 s,
  // the piston engine gets 100 + 1 = 101 and the turbine 100 + 10 = 110.
  msg(PFC_STARTER, 1);
  msg(PFC_STARTER, 2);
  EXPECT_FLOAT_EQ(stg.start_time[0], 101.0f);
  EXPECT_FLOAT_EQ(stg.start_time[1], 110.0f) << "a turbine's starter runs ten seconds";
  mnw.eq_pfc_centercon = 1;
  msg(PFC_STARTER, 1);
  // With the centre console enabled the magneto message is dropped too; otherwise ignition would
  // become 2.
  msg(PFC_MAGNETO_0, 2);
  EXPECT_FLOAT_EQ(stg.start_time[0], 101.0f);
  EXPECT_EQ(flt[0].engn[0].ignition, 0);
}

TEST_F(PfcPanels, FuelSelectorsOnEveryCall) {
  // Data 0, 1, 2 and 3 stand for selector positions 0, 1, 4 and 2 on both sides. The handler
  // remembers both positions and derives one selection and one transfer from the pair, so a row is
  // only complete once both messages are in.
  struct Case {
    uint8_t left, right;  // data of 93 and 97
    int32_t sel, xfr;
  } cases[] = {
      {2, 0, 4, 0},  // left at 4, right at 0: both tanks
      {1, 2, 1, 0},  // left 1, right 4: the left tank
      {3, 1, 0, 2},  // left 2: transfer 2 before the right selector's 1
      {0, 1, 0, 1},  // right 1: transfer 1
      {0, 3, 2, 0},  // right at 2: the right tank
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    msg(PFC_FUEL_LEFT, c.left);
    msg(PFC_FUEL_RIGHT, c.right);
    EXPECT_EQ(stg.fuel_tank_sel, c.sel) << (int)c.left << "/" << (int)c.right;
    EXPECT_EQ(stg.fuel_tank_xfr_to, c.xfr) << (int)c.left << "/" << (int)c.right;
  }
  msg(PFC_FUEL_RIGHT, 0x11);
  EXPECT_EQ(stg.fuel_tank_xfr_to, 1) << "the transfer message overrides the derivation";
  // A value the selectors do not call for is planted here. The idle byte carries no fuel data, yet
  // the handler derives the selection again and overwrites it, so other code cannot set this field
  // for long while the console is talking.
  stg.fuel_tank_sel = 3;
  msg(0x00, 0);
  EXPECT_EQ(stg.fuel_tank_sel, 0) << "any byte rewrites the selection";
}

// Times for the first half: pressed at 100.0, still on at 100.9 and pressed again, still on at
// 101.8, released at 102.0. Without the renewal the brake would already be off at 101.8.
TEST_F(PfcPanels, ParkingBrakeHeldOneSecondAfterTheLastPress) {
  msg(PFC_PARK_BRAKE, 0);
  EXPECT_EQ(stg.parkbrake, 1.0f);
  later(0.9f);
  msg(0x00, 0);
  EXPECT_EQ(stg.parkbrake, 1.0f);
  msg(PFC_PARK_BRAKE, 0);
  later(0.9f);
  msg(0x00, 0);
  EXPECT_EQ(stg.parkbrake, 1.0f) << "the second press renewed the second";
  later(0.2f);
  msg(0x00, 0);
  EXPECT_EQ(stg.parkbrake, 0.0f);

  mnw.eq_pfc_brake_tog = 1;  // the toggle option: D5 flips, rate limited
  // The long gap takes the press clear of the limiter, whatever was accepted before it.
  later(1.0f);
  msg(PFC_PARK_BRAKE, 0);
  EXPECT_EQ(stg.parkbrake, 1.0f);
  later(0.1f);
  msg(PFC_PARK_BRAKE, 0);
  EXPECT_EQ(stg.parkbrake, 1.0f) << "0.1 s later: limited";
  // This press comes 0.2 s after the accepted one but only 0.1 s after the ignored one. It gets
  // through, so an ignored press does not restart the limiter's wait.
  later(0.1f);
  msg(PFC_PARK_BRAKE, 0);
  EXPECT_EQ(stg.parkbrake, 0.0f);
  later(5.0f);
  msg(0x00, 0);
  EXPECT_EQ(stg.parkbrake, 0.0f) << "with the toggle nothing releases it";
}

// One timer serves all the groups tried here, so an accepted press in one blocks the others for a
// while. A gap of 0.1 s is too short and 0.2 s is enough, which is why the tests below advance the
// clock by 0.2 s between button presses.
TEST_F(PfcPanels, RateLimiterSharedByRadiosKeysAndAutopilot) {
  nav.Cfreq[0]      = 11800;
  nav.CfreqSTDBY[0] = 12150;
  // The flip-flop exchanges the active and the standby frequency, so an accepted second press
  // brings 11800 back.
  msg(PFC_F_COM1, 1);
  EXPECT_EQ(nav.Cfreq[0], 12150);
  later(0.1f);
  msg(PFC_F_COM1, 1);
  EXPECT_EQ(nav.Cfreq[0], 12150) << "a second flip-flop 0.1 s later is ignored";
  later(0.1f);
  msg(PFC_F_COM1, 1);
  EXPECT_EQ(nav.Cfreq[0], 11800);

  later(1.0f);
  msg(PFC_KEY_WEATHER, 0);
  EXPECT_EQ(mnw.top_win, 4);
  later(0.1f);
  msg(PFC_F_COM1, 1);
  EXPECT_EQ(nav.Cfreq[0], 11800) << "a flip-flop 0.1 s after a simulator key is ignored";
  later(0.1f);
  msg(PFC_KEY_WEATHER, 0);
  EXPECT_EQ(mnw.top_win, 0) << "a second press closes the screen";

  later(1.0f);
  msg(PFC_F_AP, 5);  // heading
  later(0.1f);
  // Only 0.1 s after the heading button, so the radio press is dropped while the heading mode set
  // before it stays.
  msg(PFC_F_NAV1, 0);
  EXPECT_EQ(pfc.show_rad1, 0);
  EXPECT_EQ(nav.mode_hdng, AP_HDG_SELECT);
  later(0.1f);
  // By now 0.2 s have passed since the heading button, so the limiter is not what stops the swap:
  // the E form of this code does not carry it.
  msg(PFC_E_COM1, 1);
  EXPECT_EQ(nav.Cfreq[0], 11800) << "the E form swaps nothing";
}

// The steps run as one sequence and several build on the value left by an earlier one, such as the
// ADF standby going 5, 25, 5, 985, 986. Inserting or moving a step changes what later ones must
// expect.
TEST_F(PfcPanels, RadioStack) {
  nav.nav_power[0] = nav.com_power[0] = 0;
  nav.NfreqSTDBY[0]                   = 11030;
  nav.CfreqSTDBY[1]                   = 12150;
  nav.Nfreq[5]                        = 11000;
  nav.NfreqSTDBY[2]                   = 5;
  nav.audio_sel                       = 10;
  // Frequencies are whole hundredths of a MHz, so a 25 kHz step loses its last half digit: 110.30
  // up one channel is 110.325, kept as 11032, and 121.50 down one is 121.475, kept as 12147. The
  // ADF standby wraps over a span of 1000, so 5 - 20 = -15 becomes 985.
  struct Step {
    uint8_t     id, data;
    int32_t*    field;
    int32_t     expect;
    const char* note;
  } steps[] = {
      {PFC_F_COM1, 0, &nav.com_power[0], 1, "COM1 power follows the NAV power toggle"},
      {PFC_F_COM1, 2, &nav.audio_sel, 99, "audio off COM1"},
      {PFC_F_COM2, 2, &nav.audio_sel, 11, "audio COM2"},
      {PFC_E_NAV1, 3, &nav.NfreqSTDBY[0], 11130, "NAV1 standby MHz up"},
      {PFC_F_NAV1, 3, &nav.NfreqSTDBY[0], 11030, "and down"},
      {PFC_E_NAV1, 4, &nav.NfreqSTDBY[0], 11032, "kHz up one 25 kHz channel"},
      {PFC_F_COM2, 4, &nav.CfreqSTDBY[1], 12147, "COM2 kHz down one channel"},
      {PFC_E_ADF, 3, &nav.NfreqSTDBY[2], 25, "ADF + 20 kHz"},
      {PFC_F_ADF, 3, &nav.NfreqSTDBY[2], 5, "ADF - 20"},
      {PFC_F_ADF, 3, &nav.NfreqSTDBY[2], 985, "5 - 20 wraps to 985"},
      {PFC_E_ADF, 4, &nav.NfreqSTDBY[2], 986, "+ 1"},
      {PFC_F_ADF, 0, &nav.nav_power[2], 1, "ADF power"},
      {PFC_F_ADF, 5, &pfc.adf_ant, 0, "antenna"},
      {PFC_F_ADF, 6, &pfc.adf_bfo, 1, "BFO"},
      {PFC_F_DME, 6, &nav.DME_01, 1, "DME follows NAV2"},
      {PFC_F_DME, 8, &nav.DME_mode, 1, "DME frequency mode"},
      {PFC_E_DME, 3, &nav.Nfreq[5], 11100, "DME's own frequency"},
      {PFC_F_DME, 0, &nav.nav_power[5], 0, "DME off"},
      {PFC_F_DME, 9, &nav.RMI_sel[0], 1, "RMI"},
      {PFC_E_DME, 9, &nav.RMI_sel[0], 0, ""},
      {PFC_XPNDR_MODE, 3, &stg.tran_mode, 3, "transponder mode from 94"},
      {PFC_F_XPNDR, 1, &stg.tran_mode, 1, "and from F7"},
  };
  for (const Step& s : steps) {
    // Keeps each step clear of the limiter. Without it the toggles in the table would be dropped
    // when they follow another accepted press.
    later(0.2f);
    msg(s.id, s.data);
    EXPECT_EQ(*s.field, s.expect) << std::hex << (int)s.id << " " << (int)s.data << " " << s.note;
  }
  later(0.2f);
  adf_timer_showing = 0;
  msg(PFC_F_ADF, 7);
  EXPECT_EQ(adf_timer_running, 1);
  EXPECT_EQ(adf_timer_showing, 1);
  // A running count is planted so that the reset by the next message can be seen. Both that
  // message and the ADF step after it come at the same clock time as the accepted timer press.
  adf_timer_sec = 42.0f;
  msg(PFC_F_ADF, 8);  // not limited
  EXPECT_EQ(adf_timer_sec, 0.0f);
  msg(PFC_E_ADF, 4);
  EXPECT_EQ(adf_timer_showing, 0) << "an ADF step shows the frequency again";
}

TEST_F(PfcPanels, TransponderDigitsAndIdent) {
  nav.transponder = 1200;
  // Data 5 to 8 pick the digit from thousands to ones; E turns it up and F down. Digits wrap on
  // their own within 0 to 7 without touching a neighbour: the tens of 2201 go from 0 down to 7,
  // giving 2271. The clock stands still throughout, so digit steps are not rate limited.
  struct Case {
    uint8_t id, data;
    int32_t code;
  } cases[] = {
      {PFC_E_XPNDR, 5, 2200}, {PFC_E_XPNDR, 8, 2201}, {PFC_F_XPNDR, 7, 2271}, {PFC_F_XPNDR, 6, 2171},
  };
  for (const Case& c : cases) {
    msg(c.id, c.data);
    EXPECT_EQ(nav.transponder, c.code) << std::hex << (int)c.id << " " << (int)c.data;
  }
  stg.tran_ID = 0;
  msg(PFC_F_XPNDR, 9);
  EXPECT_EQ(stg.tran_ID, 1) << "ident";
}

TEST_F(PfcPanels, KnobsAndTheirWraps) {
  const int s = 1;
  ins_copi01  = s;  // the copilot's side
  ins_emer01  = 1;
  // The low four bits choose the knob and 0x10 marks a fast turn. A slow heading step is 1 degree
  // and a fast one 3, so 359.5 + 1 = 360.5 wraps to 0.5 and 2 - 3 = -1 to 359. Gyro drift wraps at
  // 180 instead: 179.5 + 1 becomes -179.5.
  struct Case {
    uint8_t     id, data;
    float*      field;
    float       before, after;
    const char* note;
  } cases[] = {
      {PFC_E_KNOB, 0x02, &nav.hdg_hold_mag[0], 359.5f, 0.5f, "heading 359.5 + 1 wraps"},
      {PFC_F_KNOB, 0x12, &nav.hdg_hold_mag[0], 2.0f, 359.0f, "fast: - 3"},
      {PFC_E_KNOB, 0x13, &nav.baro_setting_HG[0], 29.92f, 29.93f, "baro fast"},
      {PFC_E_KNOB, 0x03, &nav.baro_setting_HG[0], 35.0f, 35.0f, "limited at 35"},
      {PFC_F_KNOB, 0x04, &nav.OBS_mag[0][s], 0.5f, 359.5f, "NAV1 course on the side"},
      {PFC_E_KNOB, 0x15, &nav.OBS_mag[1][s], 359.0f, 1.0f, "NAV2 course fast"},
      {PFC_F_KNOB, 0x00, &nav.CARD_mag[2][s], 360.0f, 1.0f, "ADF card: F turns it up"},
      {PFC_F_KNOB, 0x01, &flt[0].dg_drift[1], 179.5f, -179.5f, "gyro drift without an HSI"},
      {PFC_F_KNOB, 0x04, &nav.OBS_mag[0][s], 4.0e9f, 40.0f, "a huge course ends at once (-1 is lost in it)"},
      {0x00, 0, &nav.OBS_mag[1][s], kNaN, 0.0f, "kept in range with no turn: NaN becomes 0"},
      {0x00, 0, &nav.OBS_mag[0][s], -kInf, 0.0f, "and so does an infinity"},
      {0x00, 0, &nav.OBS_mag[0][s], 360.0f, 360.0f, "360 stays"},
      {0x00, 0, &nav.OBS_mag[0][s], 725.0f, 5.0f, ""},
  };
  // Rows with identifier 0x00 turn no knob and check that the handler still brings stored courses
  // into range on any byte. 725 loses two turns and leaves 5. At 4.0e9 neighbouring floats are 256
  // apart, so the step of -1 vanishes and the remainder over 360 is 40.
  for (const Case& c : cases) {
    *c.field = c.before;
    msg(c.id, c.data);
    EXPECT_NEAR(*c.field, c.after, 1e-3f) << std::hex << (int)c.id << " " << (int)c.data << " " << c.note;
  }
  // with an HSI the course knob turns the course the HSI shows: 2 is slot 4,
  // a selection out of range reads as NAV1
  veh[0].has_hsi = 1;
  // Knob 0x01 turned the gyro drift in the table above, when no HSI was fitted. With one fitted
  // the same knob moves a course, here by a fast step of 2 degrees.
  struct Hsi {
    int32_t sel;
    int     slot;
  } hsi[] = {{0, 0}, {1, 1}, {2, 4}, {7, 0}, {-3, 0}};
  for (const Hsi& h : hsi) {
    nav.HSI_sel[s]          = h.sel;
    // Rewritten on each pass because slot 0 is used three times; without it the second use would
    // start from 102.
    nav.OBS_mag[h.slot][s]  = 100.0f;
    msg(PFC_E_KNOB, 0x11);
    EXPECT_FLOAT_EQ(nav.OBS_mag[h.slot][s], 102.0f) << h.sel;
  }
  // Fitting a radar altimeter gives knob 0x00 to its bug. The direction changes with it: F turned
  // the ADF card up, but here it takes the bug down from 2500 to 2495.
  veh[0].has_radalt = 1;
  nav.radalt_bug_ft = 2495.0f;
  msg(PFC_E_KNOB, 0x10);
  EXPECT_FLOAT_EQ(nav.radalt_bug_ft, 2500.0f);
  msg(PFC_F_KNOB, 0x00);
  EXPECT_FLOAT_EQ(nav.radalt_bug_ft, 2495.0f);
}

TEST_F(PfcPanels, AutopilotSettingsDials) {
  // Altitude and vertical speed move by 100 and are then rounded to a whole hundred, with halves
  // going away from zero: 4950 + 100 = 5050 gives 5100, and -4950 - 100 = -5050 gives -5100.
  // Likewise -20 + 100 = 80 gives 100.
  struct Case {
    uint8_t     id, data;
    float*      field;
    float       before, after;
    const char* note;
  } cases[] = {
      {PFC_E_AP2, 0x0F, &nav.alt_hold_ft_dial, 4950.0f, 5100.0f, "5050 rounds away from zero"},
      {PFC_F_AP2, 0x0F, &nav.alt_hold_ft_dial, -4950.0f, -5100.0f, ""},
      {PFC_F_AP2, 0x0F, &nav.alt_hold_ft_dial, 5000.0f, 4900.0f, ""},
      {PFC_E_AP2, 0x10, &nav.vvi_hold_fpm, -20.0f, 100.0f, "vertical speed the same way"},
      {PFC_E_AP2, 0x0B, &nav.asi_hold_kts_mac, 120.0f, 120.0f, "speed only with the centre console"},
  };
  for (const Case& c : cases) {
    *c.field = c.before;
    msg(c.id, c.data);
    EXPECT_FLOAT_EQ(*c.field, c.after) << std::hex << (int)c.id << " " << (int)c.data << " " << c.note;
  }
  // The sum is 3 when all three flags are 1. No row turns the heading dial, so its flag does not
  // depend on that dial being used.
  EXPECT_EQ(veh[0].has_hdg_set + veh[0].has_vvi_set + veh[0].has_alt_set, 3);
  mnw.eq_pfc_centercon = 1;
  nav.asi_hold_kts_mac = 120.0f;
  // The coarse step up and the fine step down together leave 120 + 10 - 1 = 129.
  msg(PFC_E_AP2, 0x0B);
  msg(PFC_F_AP2, 0x0C);
  EXPECT_FLOAT_EQ(nav.asi_hold_kts_mac, 129.0f);
  // The same field now holds a Mach number, so the fine step must be 0.01; a whole unit would be
  // far outside the scale.
  nav.km_is_mach = 1;
  nav.asi_hold_kts_mac = 0.78f;
  msg(PFC_E_AP2, 0x0C);
  EXPECT_FLOAT_EQ(nav.asi_hold_kts_mac, 0.79f);
  msg(PFC_F_AP2, 0x0A);
  EXPECT_FLOAT_EQ(nav.baro_setting_HG[0], 29.92f);
  msg(PFC_F_AP2, 0x11);
  EXPECT_EQ(nav.vvi_alt_is_alt, 1);
}

// Each row: the state before, the message, what it must leave.
TEST_F(PfcPanels, AutopilotButtons) {
  // A 9 fills the modes a row does not set up. The modes are rewritten for each row, but the
  // handler also remembers the last switch byte, so the PFC_AP_SWITCHES rows depend on their
  // order: 0x09 raises bit 0x01, 0x00 drops it, and the two 0x08 rows then have no edge on it.
  struct Row {
    uint8_t     id, data;
    int32_t     fdir, alt, hdng, hnav, gls, thro;  // before
    int32_t*    field;
    int32_t     expect;
    const char* note;
  } rows[] = {
      {PFC_F_AP, 3, AP_FDIR_OFF, 9, 9, 9, 9, 9, &nav.mode_fdir, AP_FDIR_DIRECTOR, "director on"},
      {PFC_F_AP, 3, AP_FDIR_ENGAGED, 9, 9, 9, 9, 9, &nav.mode_fdir, AP_FDIR_OFF, "director off"},
      {PFC_F_AP, 0, AP_FDIR_DIRECTOR, 9, 9, 9, 9, 9, &nav.mode_fdir, AP_FDIR_ENGAGED, "engage"},
      {PFC_F_AP, 0, AP_FDIR_ENGAGED, 9, 9, 9, 9, 9, &nav.mode_fdir, AP_FDIR_DIRECTOR, "disengage"},
      {PFC_F_AP, 0, AP_FDIR_OFF, 9, 9, 9, 9, 9, &nav.mode_fdir, AP_FDIR_OFF, "no engage without the director"},
      {PFC_F_AP, 4, 2, AP_VVI, 9, 9, 9, 9, &nav.mode_alt_, AP_ALT_HOLD, "altitude hold"},
      {PFC_F_AP, 4, 2, AP_ALT_HOLD, 9, 9, 9, 9, &nav.mode_alt_, AP_OFF, ""},
      {PFC_F_AP, 5, 2, 9, 9, 9, 9, 9, &nav.mode_hdng, AP_HDG_SELECT, "heading"},
      {PFC_F_AP, 5, 2, 9, AP_HDG_SELECT, 9, 9, 9, &nav.mode_hdng, AP_OFF, ""},
      {PFC_F_AP, 6, 2, 9, 9, 9, AP_GLS_ARMED, 9, &nav.mode_hnav, AP_HNAV_ARMED, "NAV arms"},
      {PFC_F_AP, 6, 2, 9, 9, 9, AP_GLS_ARMED, 9, &nav.mode_gls_, AP_OFF, "NAV clears the glide slope"},
      {PFC_F_AP, 6, 2, 9, 9, AP_HNAV_CAPTURED, 9, 9, &nav.mode_hnav, AP_OFF, ""},
      {PFC_F_AP, 7, 2, 9, 9, 9, 9, 9, &nav.mode_gls_, AP_GLS_ARMED, "approach arms both"},
      {PFC_F_AP, 7, 2, 9, 9, AP_HNAV_CAPTURED, AP_GLS_ARMED, 9, &nav.mode_hnav, AP_OFF, "and clears both"},
      {PFC_F_AP, 7, 2, 9, 9, AP_HNAV_CAPTURED, 9, 9, &nav.mode_gls_, AP_GLS_ARMED, ""},
      {PFC_F_AP, 8, 2, 9, 9, 9, 9, 9, &nav.loc_is_back, 1, "back course"},
      {PFC_AP_SWITCHES, 0x09, 2, 9, 9, 9, 9, 9, &nav.mode_thro, AP_THRO_SPEED, "the switch's edge beats 0x08"},
      {PFC_AP_SWITCHES, 0x00, 2, 9, 9, 9, 9, AP_THRO_SPEED, &nav.mode_thro, AP_OFF, "off at the other edge"},
      {PFC_AP_SWITCHES, 0x08, 2, 9, 9, 9, 9, AP_THRO_SPEED, &nav.mode_thro, AP_OFF, "0x08 without an edge"},
      {PFC_AP_SWITCHES, 0x08, 2, 9, 9, 9, 9, 9, &nav.mode_thro, AP_OFF, "which never turns it on"},
      {PFC_AP_SWITCHES, 0x03, 2, 9, 9, 9, 9, 9, &stg.ice_all, 1, "anti-ice"},
      {PFC_AP_SWITCHES, 0x01, 2, 9, 9, 9, 9, 9, &stg.ice_all, 0, ""},
  };
  for (const Row& r : rows) {
    nav.mode_fdir = r.fdir, nav.mode_alt_ = r.alt, nav.mode_hdng = r.hdng;
    nav.mode_hnav = r.hnav, nav.mode_gls_ = r.gls, nav.mode_thro = r.thro;
    // Back course is a toggle, so it must start at 0 for its row to end at 1.
    nav.loc_is_back = 0;
    later(0.2f);
    msg(r.id, r.data);
    EXPECT_EQ(*r.field, r.expect) << std::hex << (int)r.id << " " << (int)r.data << " " << r.note;
  }
}

TEST_F(PfcPanels, AltitudeArmAndSelect) {
  flt[0].ind_h_ft[0] = 3000.0f;
  // Arming takes hold only if the sign of dial minus indicated altitude matches the sign of the
  // vertical speed. From 3000 ft, a dial of 2000 gives -1000, which agrees with -500 ft/min. A
  // zero counts as positive, so a dial already at 3000 with no vertical speed still arms.
  struct Case {
    int   arm;
    float dial, vvi;
    int   mode;
  } cases[] = {
      {1, 5000.0f, 500.0f, AP_ALT_ARMED},    // armed, climbing toward the dial
      {1, 5000.0f, -500.0f, AP_VVI},         // armed, but moving away
      {1, 2000.0f, -500.0f, AP_ALT_ARMED},   // descending to it
      {0, 5000.0f, 500.0f, AP_VVI},          // not armed
      {1, 3000.0f, 0.0f, AP_ALT_ARMED},      // both signs +1 at zero
  };
  for (const Case& c : cases) {
    // The unarmed row sends no arm press and relies on the select press of the row before having
    // used the arm up.
    if (c.arm) {
      later(0.2f);
      msg(PFC_F_AP2, 0x0E);
      EXPECT_EQ(ARM_alt, 1);
    }
    nav.alt_hold_ft_dial = c.dial, nav.vvi_hold_fpm = c.vvi;
    later(0.2f);
    msg(PFC_F_AP2, 0x0D);
    EXPECT_EQ(nav.mode_alt_, c.mode) << c.arm << " " << c.dial << " " << c.vvi;
    EXPECT_EQ(ARM_alt, 0);
  }
  // the director off clears the arm
  nav.mode_fdir = AP_FDIR_DIRECTOR;
  later(0.2f);
  msg(PFC_F_AP2, 0x0E);
  later(0.2f);
  msg(PFC_F_AP, 3);
  EXPECT_EQ(nav.mode_fdir, AP_FDIR_OFF);
  EXPECT_EQ(ARM_alt, 0);
  // altitude hold takes the emergency side's indicated altitude
  ins_emer01         = 1;
  // Slot 0 still holds 3000, so reading the altitude from the wrong side would show up in both
  // results.
  flt[0].ind_h_ft[1] = 4321.0f;
  later(0.2f);
  msg(PFC_F_AP, 4);
  EXPECT_FLOAT_EQ(nav.alt_hold_ft_dial, 4321.0f);
  EXPECT_FLOAT_EQ(nav.alt_hold_ft_use, 4321.0f);
}

// The recorded value is a press count from 0 to 9 in the hundreds plus a two-digit button code.
// 123 is press 1 with code 23, and 222 is press 2 with code 22.
TEST_F(PfcPanels, ButtonCodesAndThePressCounter) {
  net.last_PFC_auto_button_input = 0;
  later(0.2f);
  msg(PFC_AP_SWITCHES, 0x05);
  EXPECT_EQ(net.last_PFC_auto_button_input, 123) << "the edge replaces the yaw damper's code";
  EXPECT_EQ(stg.yaw_damper_on, 0);
  later(0.2f);
  // The same byte again has no edge on bit 0x01, so this time the code of the yaw damper bit,
  // 0x04, is the one recorded.
  msg(PFC_AP_SWITCHES, 0x05);
  EXPECT_EQ(net.last_PFC_auto_button_input, 222);
  EXPECT_EQ(stg.yaw_damper_on, 1);
  // the hundreds run up to 9, then 0
  const uint8_t codes[][2] = {{PFC_F_AP2, 0}, {PFC_F_AP2, 7}, {PFC_F_AP2, 9}, {PFC_F_AP2, 8}, {PFC_E_AP, 9},
                              {PFC_F_AP, 9},  {PFC_F_AP2, 1}};
  // The hundreds carry on from the 222 above, so these numbers hold only while exactly two presses
  // have been counted before the loop.
  const int expect[] = {316, 418, 519, 620, 715, 814, 917};
  for (size_t k = 0; k < std::size(codes); k++) {
    later(0.2f);
    msg(codes[k][0], codes[k][1]);
    EXPECT_EQ(net.last_PFC_auto_button_input, expect[k]) << k;
  }
  later(0.2f);
  // The count goes from 9 to 0 and leaves the bare code 13, not 1013.
  msg(PFC_F_AP, 8);
  EXPECT_EQ(net.last_PFC_auto_button_input, 13) << "after 9xx comes 0xx";
  later(0.05f);
  msg(PFC_F_AP, 8);
  EXPECT_EQ(net.last_PFC_auto_button_input, 13) << "a limited press counts nothing";
  // whatever a plug-in left there, the counter stays a press count and a code
  const int32_t wild[] = {INT32_MAX, INT32_MIN, -150, 123456};
  // Adding 100 to INT32_MAX would overflow, and the remainder of a negative number is negative in
  // C++. The range and the last two digits together show that the old value was brought into
  // bounds before it was used.
  for (int32_t w : wild) {
    net.last_PFC_auto_button_input = w;
    later(0.2f);
    msg(PFC_F_AP2, 0);
    EXPECT_GE(net.last_PFC_auto_button_input, 16) << w;
    EXPECT_LE(net.last_PFC_auto_button_input, 916) << w;
    EXPECT_EQ(net.last_PFC_auto_button_input % 100, 16) << w;
  }
}

// A press steps the hold by a degree at once and starts a motion of 2 degrees per second, which
// continues until a release is accepted. The first release, 0.1 s in, falls to the limiter, so the
// motion adds 0.2 and the hold reads 1.2.
TEST_F(PfcPanels, PitchHoldStepsAndMoves) {
  nav.syn_hold_deg = 0.0f;
  msg(PFC_F_AP, 2);  // up pressed: one degree and moving
  EXPECT_FLOAT_EQ(nav.syn_hold_deg, 1.0f);
  later(0.1f);
  msg(PFC_E_AP, 2);  // released within the limiter: still moving
  EXPECT_NEAR(nav.syn_hold_deg, 1.2f, 1e-4f);
  later(0.1f);
  msg(PFC_E_AP, 2);  // released again, accepted: stops before moving
  later(1.0f);
  // Two jobs: the value is still 1.2 a full second after the accepted release, which proves the
  // motion ended, and this accepted press restarts the limiter so that the next one falls inside
  // it.
  msg(PFC_F_AP, 9);  // the test button, accepted
  EXPECT_NEAR(nav.syn_hold_deg, 1.2f, 1e-4f);
  later(0.1f);
  msg(PFC_F_AP, 1);  // down pressed within the limiter: the step counts, no motion starts
  EXPECT_NEAR(nav.syn_hold_deg, 0.2f, 1e-4f);
  EXPECT_EQ(pfc.dn_ptch_trimming, 0);
}

// The test button sets a deadline one second ahead of the clock, 100 + 1 = 101. The throttle
// button copies the aircraft's forward maximum to the engines it has, so the third one stays at 0.
TEST_F(PfcPanels, TestAndFullThrottleButtons) {
  veh[0].num_engines   = 2;
  veh[0].throt_max_FWD = 0.9f;
  msg(PFC_F_AP, 9);
  EXPECT_FLOAT_EQ(nav.auto_test_timeout, 101.0f);
  later(0.2f);
  msg(PFC_F_AP2, 1);
  EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, 0.9f);
  EXPECT_FLOAT_EQ(flt[0].engn[1].thro_ref, 0.9f);
  EXPECT_FLOAT_EQ(flt[0].engn[2].thro_ref, 0.0f);
}

TEST_F(PfcPanels, MessagesThroughThePort) {
  serial_test::PtyPeer   peer;
  serial_test::PortTable table;
  ASSERT_TRUE(peer.ok() && table.ok());
  table.map(1, peer.path());
  // Ports are opened only in a pass with this pulse. It is dropped again afterwards, so the later
  // pass has nothing to do with opening and only reads.
  mnw.puff1 = 1;
  update_hardware_out();
  mnw.puff1 = 0;
  ASSERT_EQ(serial_open[HW_PFC], 1);
  nav.Cfreq[0]      = 11800;
  nav.CfreqSTDBY[0] = 12150;
  stg.battery       = 0;
  // The battery code travels alone while the other two are followed by a data byte. A wrong length
  // for one message would make the handler take data for an identifier and upset the ones behind
  // it.
  peer.send({PFC_ON_BATTERY, PFC_F_COM1, 1, PFC_FUEL_LEFT, 2});
  // The bytes need a moment to cross the pseudo-terminal before the pass looks for them.
  usleep(20000);
  update_hardware_out();
  EXPECT_EQ(stg.battery, 1);
  EXPECT_EQ(nav.Cfreq[0], 12150);
  EXPECT_EQ(stg.fuel_tank_sel, 4);
}

}  // namespace
