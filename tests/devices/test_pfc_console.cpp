// test_pfc_console.cpp -- the flight console's input: framing of the bytes
// read through the pty, the axes and their calibration, the yoke, the toe
// brakes and the throttle quadrant's layouts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unistd.h>

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/Hl_JOY.h"
#include "devices/hl_pfc_console.h"
#include "serial_test_support.h"
#include "support/test_support.h"

namespace {

class PfcInput : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    close_hardware_out();
    for (float& v : flt_dat) v = 0.0f;
    for (int i = 0; i < PFC_AXES; i++) {
      mnw.PFC_thro_min[i] = 20.0f;
      mnw.PFC_thro_max[i] = 120.0f;
    }
    veh[0].throt_max_FWD = 1.0f;
    veh[0].throt_max_REV = 1.0f;
    UTIL_cirrus_read(0, 0);  // the trim flags off, the handler's clock at 0
    UTIL_cirrus_read(PFC_TRIM_DN_STOP, 0);
    UTIL_cirrus_read(PFC_TRIM_UP_STOP, 0);
  }
  void TearDown() override { close_hardware_out(); }
};

TEST_F(PfcInput, LeverRatiosWithDeadBands) {
  mnw.eq_pfc_throt = 1;  // lever 0 is engine 0's throttle
  struct Case {
    float min, max;
    uint8_t raw;
    float ratio;
  } cases[] = {
      {20, 120, 24, 0.0f},   // inside the low dead band
      {20, 120, 116, 1.0f},  // inside the high one
      {20, 120, 70, 0.5f},
      {20, 120, 0, 0.0f},
      {20, 120, 255, 1.0f},
      {50, 50, 50, 0.49999997f},  // equal ends: just under one half
  };
  for (const Case& c : cases) {
    mnw.PFC_thro_min[0] = c.min;
    mnw.PFC_thro_max[0] = c.max;
    UTIL_cirrus_read(PFC_LEVER0, c.raw);
    EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, c.ratio) << (int)c.raw;
    EXPECT_EQ(flt[0].engn[0].prop_mode, 1);
  }
  flt[0].engn[0].mixt = 0.3f;
  UTIL_cirrus_read(PFC_LEVER4, 123);  // no position: nothing changes
  EXPECT_FLOAT_EQ(flt[0].engn[0].mixt, 0.3f);
  UTIL_cirrus_read(PFC_LEVER4, 120);
  EXPECT_FLOAT_EQ(flt[0].engn[0].mixt, 1.0f);
}

TEST_F(PfcInput, CalibrationWidensOnlyOnItsTab) {
  mnw.eq_pfc_throt = 1;
  UTIL_cirrus_read(PFC_LEVER1, 200);
  EXPECT_FLOAT_EQ(mnw.PFC_thro_max[1], 120.0f) << "outside the tab the ranges are only read";
  mnw.top_win  = 14;
  stg.joyW_tab = 1;
  UTIL_cirrus_read(PFC_LEVER1, 200);
  UTIL_cirrus_read(PFC_ROLL, 5);
  EXPECT_FLOAT_EQ(mnw.PFC_thro_max[1], 200.0f);
  EXPECT_FLOAT_EQ(mnw.PFC_thro_min[6], 5.0f);
  EXPECT_FLOAT_EQ(mnw.PFC_thro_min[1], 20.0f);
}

TEST_F(PfcInput, NonFiniteCalibrationIsResetAsTheButtonDoes) {
  mnw.PFC_thro_min[3] = std::numeric_limits<float>::quiet_NaN();
  UTIL_cirrus_read(0x00, 0);
  for (int i = 0; i < PFC_AXES; i++) {
    EXPECT_FLOAT_EQ(mnw.PFC_thro_min[i], 9999.9f) << i;
    EXPECT_FLOAT_EQ(mnw.PFC_thro_max[i], -9999.9f) << i;
  }
}

TEST_F(PfcInput, YokeAxesAndTheirFlags) {
  struct Case {
    int yoke, wibrk, override_;
    uint8_t id;
    float*  target;
    int     k;
    bool    applied;
  } cases[] = {
      {1, 0, 0, PFC_ROLL, &mnw.YK_roll, 1, true},
      {0, 0, 0, PFC_ROLL, &mnw.YK_roll, 1, false},  // no yoke
      {1, 0, 1, PFC_ROLL, &mnw.YK_roll, 1, false},  // a plug-in holds the roll
      {1, 0, 0, PFC_PITCH, &mnw.YK_ptch, 0, true},
      {1, 1, 0, PFC_RUDDER, &mnw.YK_hdng, 2, true},
      {1, 0, 0, PFC_RUDDER, &mnw.YK_hdng, 2, false},  // pedals without brakes
      {0, 1, 0, PFC_RUDDER, &mnw.YK_hdng, 2, false},  // applied only with the yoke
  };
  for (const Case& c : cases) {
    mnw.eq_pfc_yoke   = c.yoke;
    mnw.eq_ped_wibrk  = c.wibrk;
    net.getting_roll  = c.override_;
    *c.target         = 7.0f;
    UTIL_cirrus_read(c.id, 120);  // the top of the range: ratio 1
    EXPECT_EQ(*c.target == JOY_curve(1.0f, c.k), c.applied) << (int)c.id << " yoke " << c.yoke;
    if (!c.applied) EXPECT_EQ(*c.target, 7.0f);
  }
}

TEST_F(PfcInput, YokeButtonsAndModes) {
  mnw.eq_pfc_yoke = 1;
  const uint8_t data[9] = {10, 12, 11, 2, 0, 3, 1, 5, 7};
  for (int b = 0; b < 9; b++) {
    for (int j = 0; j < 9; j++) mnw.n_button_pressed[j] = 0;
    UTIL_cirrus_read(PFC_YOKE_BUTTON, data[b]);
    for (int j = 0; j < 9; j++) EXPECT_EQ(mnw.n_button_pressed[j], j == b ? 1 : 0) << b;
  }
  UTIL_cirrus_read(PFC_YOKE_D8, 0);
  EXPECT_EQ(nav.mode_alt_, AP_PITCH_SYNC);
  EXPECT_EQ(nav.mode_hdng, AP_WING_LEVEL);
  UTIL_cirrus_read(PFC_YOKE_C8, 0);
  EXPECT_EQ(nav.mode_alt_, AP_OFF);
  EXPECT_EQ(nav.mode_hdng, AP_OFF);
}

TEST_F(PfcInput, TrimMovesWithTimeAndDisconnectsTheAutopilotOnce) {
  mnw.eq_pfc_yoke             = 1;
  veh[0].elev_trim_speedrat   = 2.0f;
  nav.mode_fdir               = AP_FDIR_ENGAGED;
  mnw.totl_time               = 1.0f;
  UTIL_cirrus_read(PFC_TRIM_UP, 0);  // dt 1 s since SetUp's messages
  EXPECT_NEAR(flt[0].elev_trim, 0.1f, 1e-6);
  EXPECT_EQ(nav.mode_fdir, AP_FDIR_OFF);
  nav.mode_fdir = AP_FDIR_DIRECTOR;
  mnw.totl_time = 1.5f;
  UTIL_cirrus_read(0x00, 0);  // keeps trimming on every byte
  EXPECT_NEAR(flt[0].elev_trim, 0.15f, 1e-6);
  EXPECT_EQ(nav.mode_fdir, AP_FDIR_DIRECTOR) << "only an engaged autopilot is disconnected";
  UTIL_cirrus_read(PFC_TRIM_UP_STOP, 0);
  mnw.totl_time = 3.0f;
  UTIL_cirrus_read(0x00, 0);
  EXPECT_NEAR(flt[0].elev_trim, 0.15f, 1e-6);
}

TEST_F(PfcInput, ToeBrakes) {
  mnw.eq_pfc_pedals = 1;
  struct Case {
    uint8_t data;
    float   ratio;
  } cases[] = {{110, 0.0f}, {200, 0.0f}, {90, 0.5f}, {70, 1.0f}, {0, 1.0f}};
  for (const Case& c : cases) {
    UTIL_cirrus_read(PFC_BRAKE_L, c.data);
    UTIL_cirrus_read(PFC_BRAKE_R, c.data);
    EXPECT_FLOAT_EQ(stg.l_brake_add, c.ratio) << (int)c.data;
    EXPECT_FLOAT_EQ(stg.r_brake_add, c.ratio) << (int)c.data;
  }
  net.getting_gearbrake = 1;
  UTIL_cirrus_read(PFC_BRAKE_L, 110);
  EXPECT_FLOAT_EQ(stg.l_brake_add, 1.0f) << "a data group holds the brakes";
}

TEST_F(PfcInput, TwinReverseLayoutAndTheAutothrottle) {
  mnw.eq_pfc_throt = 11;
  // lever 1 at 0 and lever 2 at 0.5: engine 0 in reverse
  UTIL_cirrus_read(PFC_LEVER1, 20);
  UTIL_cirrus_read(PFC_LEVER2, 70);
  EXPECT_EQ(flt[0].engn[0].prop_mode, 3);
  EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, 0.5f);
  // lever 2 to the top: out of reverse, lever 1 drives forward
  UTIL_cirrus_read(PFC_LEVER2, 120);
  UTIL_cirrus_read(PFC_LEVER1, 70);
  EXPECT_EQ(flt[0].engn[0].prop_mode, 1);
  EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, 0.5f);
  // the autothrottle holds the throttles, the speed brake still follows
  nav.mode_thro = AP_THRO_SPEED;
  nav.mode_fdir = AP_FDIR_ENGAGED;
  UTIL_cirrus_read(PFC_LEVER1, 120);
  EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, 0.5f);
  UTIL_cirrus_read(PFC_LEVER0, 20);
  EXPECT_FLOAT_EQ(flt[0].sbrk_rqst, 1.0f);
}

TEST_F(PfcInput, CommonReverseLayoutsLeaveFailedReversers) {
  mnw.eq_pfc_throt           = 9;
  flt[0].fail_stat[408 + 1]  = FAIL_STAT_FAILED;
  veh[0].throt_max_REV       = 0.5f;
  UTIL_cirrus_read(PFC_LEVER5, 20);  // reverse
  EXPECT_EQ(flt[0].engn[0].prop_mode, 3);
  EXPECT_EQ(flt[0].engn[1].prop_mode, 0) << "a failed reverser stays";
  UTIL_cirrus_read(PFC_LEVER1, 120);
  UTIL_cirrus_read(PFC_LEVER2, 120);
  EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, 0.5f);
  EXPECT_FLOAT_EQ(flt[0].engn[1].thro_ref, 1.0f);
}

TEST_F(PfcInput, BytesFramedThroughThePort) {
  serial_test::PtyPeer   peer;
  serial_test::PortTable table;
  ASSERT_TRUE(peer.ok() && table.ok());
  table.map(1, peer.path());
  mnw.eq_pfc_yoke = 1;
  mnw.puff1       = 1;
  update_hardware_out();
  mnw.puff1 = 0;
  ASSERT_EQ(serial_open[HW_PFC], 1);
  // A roll message, then a pitch message cut between two frames: its data
  // byte arrives alone and is taken as no identifier.
  peer.send({PFC_PITCH, 60});
  usleep(20000);
  update_hardware_out();
  EXPECT_EQ(flt_dat[7], 60.0f);
  peer.send({PFC_ROLL, 120, PFC_PITCH});
  usleep(20000);
  update_hardware_out();
  EXPECT_EQ(mnw.PFC_found, 1);
  EXPECT_EQ(mnw.YK_roll, JOY_curve(1.0f, 1));
  EXPECT_EQ(flt_dat[7], 0.0f) << "the cut message took data 0";
  peer.send({20});
  usleep(20000);
  update_hardware_out();
  EXPECT_EQ(flt_dat[7], 0.0f);
}

}  // namespace
