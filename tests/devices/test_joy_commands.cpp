// test_joy_commands.cpp -- the joystick button commands: what a code does as
// its button goes down, while held, as it goes up and while up.

#include <gtest/gtest.h>

#include <cmath>

#include "joy_test_support.h"
#include "shell/EVENT.h"

using namespace joy_test;

class JoyCommands : public ::testing::Test {
protected:
  void SetUp() override {
    reset_records();
    atc.menu_up = 0, atc.sel_i = atc.sel_j = 0;
    veh[0].num_engines   = 3;
    veh[0].throt_max_FWD = 1.0f;
  }
  void TearDown() override { atc.menu_up = 0; }
};

// Code 120: while up the parking brake is held on; a press releases it and
// the pre-rotation; held, the rotor trim seeks the rotor speed of the
// airspeed.
TEST_F(JoyCommands, RotorBrakeAndTrimHold) {
  JOY_release_always(120);
  EXPECT_FLOAT_EQ(stg.parkbrake, 1.0f);
  stg.pre_rotating = stg.pre_rotate_level = 1;
  JOY_press_one(120);
  EXPECT_FLOAT_EQ(stg.parkbrake, 0.0f);
  EXPECT_EQ(stg.pre_rotating, 0);
  EXPECT_EQ(stg.pre_rotate_level, 0);

  // At 80 knots the target is 244 rpm: a still rotor trims up at 0.1 a
  // second, a rotor at 344 rpm down.
  flt[0].ind_v_kts[0] = 80.0f;
  flt[0].rotr_trim    = 0.5f;
  JOY_press_always(120);
  EXPECT_FLOAT_EQ(flt[0].rotr_trim, 0.502f);
  flt[0].engn[1].tacrad_PROP = 344.0f / con.rsctorpm;
  JOY_press_always(120);
  EXPECT_FLOAT_EQ(flt[0].rotr_trim, 0.5f);
  // A small error moves it by a tenth of the error: at 199 knots the target
  // is 244 - 1.2 x 119 = 101.2 rpm.
  flt[0].ind_v_kts[0]        = 199.0f;
  flt[0].engn[1].tacrad_PROP = 101.19f / con.rsctorpm;
  JOY_press_always(120);
  EXPECT_NEAR(flt[0].rotr_trim, 0.5f + 0.001f, 1e-4f);
}

// Code 121 governs the second engine's blade pitch while its button is up.
TEST_F(JoyCommands, RotorPitchGovernor) {
  veh[0].engn[1].min_pitch = 0.0f, veh[0].engn[1].max_pitch = 20.0f;
  flt_engn_struct& rotor   = flt[0].engn[1];
  rotor.pitch_deg_ref      = 3.0f;
  // Slow: 260 rpm asks 7 degrees, reached at 6 degrees a second.
  rotor.tacrad_PROP = 260.0f / con.rsctorpm;
  JOY_release_always(121);
  EXPECT_FLOAT_EQ(rotor.pitch_deg_ref, 3.12f);
  JOY_press_always(121);  // held: the governor rests
  EXPECT_FLOAT_EQ(rotor.pitch_deg_ref, 3.12f);
  mnw.paused = 1;
  JOY_release_always(121);
  EXPECT_FLOAT_EQ(rotor.pitch_deg_ref, 3.12f);
  mnw.paused = 0;
  // At 100 knots the flapping limit is 3.5 degrees; 5 degrees of flapping
  // lowers the pitch at 1 degree a second.
  flt[0].ind_v_kts[0]         = 100.0f;
  rotor.pitch_deg_ref         = 10.0f;
  rotor.cyclic_elev_blad_alph = 3.0f;
  rotor.cyclic_ailn_blad_alph = 4.0f;
  JOY_release_always(121);
  EXPECT_FLOAT_EQ(rotor.pitch_deg_ref, 9.98f);
}

TEST_F(JoyCommands, HeldViewReturnsOnRelease) {
  ren.view_type_act = 1500;
  JOY_press_one(40);
  EXPECT_EQ(ren.view_type_act, 1507);
  JOY_release_one(40);
  EXPECT_EQ(ren.view_type_act, 1500);
}

// Code 11 held a second at 0.02 s a frame opens engine 0 by a quarter; every
// other engine follows it each frame.
TEST_F(JoyCommands, ThrottleUpHeldOneSecond) {
  flt[0].engn[0].thro_ref = 0.2f;
  for (int f = 0; f < 50; f++) JOY_press_always(11);
  EXPECT_NEAR(flt[0].engn[0].thro_ref, 0.45f, 1e-5f);
  EXPECT_FLOAT_EQ(flt[0].engn[1].thro_ref, flt[0].engn[0].thro_ref);
  EXPECT_FLOAT_EQ(flt[0].engn[2].thro_ref, flt[0].engn[0].thro_ref);
  EXPECT_FLOAT_EQ(flt[0].engn[3].thro_ref, 0.0f);  // not fitted
  for (int f = 0; f < 200; f++) JOY_press_always(12);
  EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, 0.0f);
}

TEST_F(JoyCommands, EcamPagesWrapUnlessAWarningIsUp) {
  const struct {
    int code, from, to;
  } table[] = {{111, 4, 0}, {111, 0, 1}, {112, 0, 4}, {112, 3, 2}};
  for (const auto& t : table) {
    nav.mode_ecam = t.from;
    JOY_press_one(t.code);
    EXPECT_EQ(nav.mode_ecam, t.to) << t.code << " from " << t.from;
  }
  stg.ecam_warning = 1;
  mnw.totl_time    = 100.0f;
  nav.mode_ecam    = 2;
  JOY_press_one(111);
  EXPECT_EQ(nav.mode_ecam, 2);
  EXPECT_FLOAT_EQ(stg.warning_suppress_timeout, 130.0f);
}

// 73 raises only a lowered gear, 74 lowers only a raised one (of an
// aircraft whose gear retracts: a fixed gear's handle does not move).
TEST_F(JoyCommands, GearUpAndDownOnly) {
  mnw.key[5]          = 'g';
  veh[0].gear_retract = 1;
  const struct {
    int code, handle, want;
  } table[] = {{73, 0, 0}, {73, 1, 0}, {74, 1, 1}, {74, 0, 1}, {75, 0, 1}, {75, 1, 0}};
  for (const auto& t : table) {
    flt[0].gear_handle = t.handle;
    JOY_press_one(t.code);
    EXPECT_EQ(flt[0].gear_handle, t.want) << t.code << " with handle " << t.handle;
  }
}

TEST_F(JoyCommands, TakeOffTrim) {
  veh[0].min_trim_elev = 0.5f, veh[0].max_trim_elev = 1.0f;
  const struct {
    float T, want;
  } table[] = {{-1.0f, -0.5f}, {1.0f, 1.0f}, {0.0f, 0.25f}, {3.0f, 1.0f}};
  for (const auto& t : table) {
    veh[0].takeoff_trim = t.T;
    JOY_press_one(25);
    EXPECT_FLOAT_EQ(flt[0].elev_trim, t.want) << t.T;
  }
}

// In the orbit views 42 to 45 are arrow keys every frame held and never the
// view keys; elsewhere they step the view once.
TEST_F(JoyCommands, PanCodesInOrbitViews) {
  mnw.key[79] = '>';
  atc.menu_up = 1;  // arrows then move the radio menu's cursor: visible
  ren.view_type_act = 1521;
  for (int f = 0; f < 3; f++) {
    JOY_press_one(42);
    JOY_press_always(42);
    JOY_press_always(44);
  }
  EXPECT_EQ(atc.sel_i, -3);
  EXPECT_EQ(atc.sel_j, -3);
  EXPECT_EQ(ren.view_type_act, 1521);
  ren.view_type_act = 1500;
  atc.sel_i         = 0;
  JOY_press_always(42);
  EXPECT_EQ(atc.sel_i, 0);
  JOY_press_one(42);
  EXPECT_NE(ren.view_type_act, 1500);  // the next view
}

TEST_F(JoyCommands, SingleFireOncePerPress) {
  EXPECT_EQ(in_single_fire(), 0);
  JOY_press_one(107);
  EXPECT_EQ(in_single_fire(), 1);
  EXPECT_EQ(in_single_fire(), 0);
  EXPECT_EQ(in_contin_fire(), 1);
  JOY_release_one(107);
  EXPECT_EQ(in_contin_fire(), 0);
  EXPECT_EQ(in_single_fire(), 0);
  start_fire();
  EXPECT_EQ(in_single_fire(), 1);
  stop_fire();
  mnw.starter_key_is_down = 1;
  stop_starter();
  EXPECT_EQ(mnw.starter_key_is_down, 0);
}

// A key-slot command whose slot has no key runs that slot alone; a bound
// key runs as if typed, every slot on that key with it.
TEST_F(JoyCommands, KeySlotWithoutKeyRunsAlone) {
  JOY_press_one(127);  // slot 0, pause
  EXPECT_EQ(mnw.paused, 1);
  EXPECT_FLOAT_EQ(stg.parkbrake, 0.0f);  // slots 3 and 4, also without keys, did not run
  EXPECT_EQ(flt[0].gear_handle, 0);      // nor slot 5
  mnw.key[0] = 'p';
  mnw.key[3] = 'p';
  JOY_press_one(127);
  EXPECT_EQ(mnw.paused, 0);
  EXPECT_FLOAT_EQ(stg.parkbrake, 0.5f);
}

TEST_F(JoyCommands, HeldLooksAndBrakes) {
  const float dt = mnw.prd_FM;
  JOY_press_always(58);
  EXPECT_FLOAT_EQ(ren.joy_look_os_psi, 100.0f * dt);
  EXPECT_EQ(ren.joy_look, 1);
  JOY_press_always(61);
  EXPECT_EQ(ren.joy_look, 0);
  JOY_press_always(79);
  JOY_press_always(80);
  EXPECT_EQ(stg.l_brake_joy, 1);
  EXPECT_EQ(stg.r_brake_joy, 1);
  JOY_press_one(76);
  EXPECT_FLOAT_EQ(stg.parkbrake, 0.5f);
  JOY_release_one(76);
  EXPECT_FLOAT_EQ(stg.parkbrake, 0.0f);
  JOY_press_one(91);
  EXPECT_EQ(nav.mode_alt_, AP_OFF);
  JOY_release_one(91);
  EXPECT_EQ(nav.mode_hdng, AP_WING_LEVEL);
  EXPECT_EQ(nav.mode_alt_, AP_PITCH_SYNC);
  // Unlisted codes do nothing anywhere.
  for (int c : {0, -1, 131, 9999}) {
    JOY_press_one(c), JOY_press_always(c), JOY_release_one(c), JOY_release_always(c);
  }
}
