// test_joy.cpp -- the controller step on virtual controllers: raw axes and
// their normalisation, hats and buttons into slots, device slots, the
// response curve, mouse flying, the button gate, the axes reaching the
// aircraft, and a controller unplugged mid-run.

#include <gtest/gtest.h>

#include <cmath>

#include "joy_test_support.h"
#include "shell/EVENT.h"
#include "render/zoom.h"
#include "support/test_support.h"
#include "sim/integ_acf.h"

using namespace joy_test;

TEST(JoyScale, SdlRangeOntoHundreds) {
  const struct {
    int   sdl;
    float want;
  } table[] = {{-32768, -100}, {32767, 100}, {0, 0}, {-1, 0}, {16384, 50}, {-16384, -50}, {327, 1}, {-328, -1}};
  for (const auto& t : table) EXPECT_EQ(JOY_scale_raw(t.sdl), t.want) << t.sdl;
}

class JoyAxes : public JoyRun {};

// Throttle (function 4) stores the normalised value as it is.
TEST_F(JoyAxes, SweptAxisGivesEndsAndMiddle) {
  const int h         = start({{{2, 0, 0}}})[0];
  mnw.joy_AXIS_use[0] = 4;
  mnw.lo_raw_dat[0] = 9.9e9f, mnw.hi_raw_dat[0] = -9.9e9f;
  for (int v = AXIS_MIN; v <= AXIS_MAX; v += 4096) {
    SYS_test_joy_set_axis(h, 0, v);
    step();
  }
  SYS_test_joy_set_axis(h, 0, AXIS_MAX);
  step();
  EXPECT_EQ(mnw.lo_raw_dat[0], -100.0f);
  EXPECT_EQ(mnw.hi_raw_dat[0], 100.0f);
  const struct {
    int   sdl;
    float want;
  } table[] = {{AXIS_MIN, 0.0f}, {AXIS_MAX, 1.0f}, {0, 0.5f}, {-16384, 0.25f}};
  for (const auto& t : table) {
    SYS_test_joy_set_axis(h, 0, t.sdl);
    step();
    EXPECT_EQ(mnw.assigned[4], 1) << t.sdl;
    EXPECT_FLOAT_EQ(mnw.axis[4], t.want) << t.sdl;
  }
  EXPECT_EQ(mnw.has_joy, 1);

  // Reversed: the high end reads 0, the low end 1.
  mnw.joy_rev_axis[0] = 1;
  SYS_test_joy_set_axis(h, 0, AXIS_MAX);
  step();
  EXPECT_FLOAT_EQ(mnw.axis[4], 0.0f);
  SYS_test_joy_set_axis(h, 0, AXIS_MIN);
  step();
  EXPECT_FLOAT_EQ(mnw.axis[4], 1.0f);
}

TEST_F(JoyAxes, EmptyRangeReadsMiddleAndStillAxisAssignsNothing) {
  const int h         = start({{{1, 0, 0}}})[0];
  mnw.joy_AXIS_use[0] = 6;  // left toe brake
  mnw.lo_raw_dat[0] = 9.9e9f, mnw.hi_raw_dat[0] = -9.9e9f;
  SYS_test_joy_set_axis(h, 0, 16384);
  step();
  EXPECT_EQ(mnw.lo_raw_dat[0], mnw.hi_raw_dat[0]);
  EXPECT_EQ(mnw.assigned[6], 1);
  EXPECT_FLOAT_EQ(mnw.axis[6], 0.5f);
  mnw.joy_rev_axis[0] = 1;
  SYS_test_joy_set_axis(h, 0, 16000);  // 49 after rounding: a new, equal range
  mnw.lo_raw_dat[0] = 9.9e9f, mnw.hi_raw_dat[0] = -9.9e9f;
  step();
  EXPECT_FLOAT_EQ(mnw.axis[6], 0.5f);

  // Held still: nothing assigned, the value left to other inputs.
  mnw.axis[6] = 0.77f;
  step();
  EXPECT_EQ(mnw.assigned[6], 0);
  EXPECT_FLOAT_EQ(mnw.axis[6], 0.77f);
}

TEST_F(JoyAxes, FirstFrameOfAFlightSkipsTheAxisStep) {
  const int h         = start({{{1, 0, 0}}})[0];
  mnw.joy_AXIS_use[0] = 4;
  mnw.first_miss_cycle = 1;
  SYS_test_joy_set_axis(h, 0, 20000);
  step();
  EXPECT_EQ(mnw.assigned[4], 0);
  EXPECT_EQ(mnw.has_joy, 0);
  EXPECT_EQ(mnw.lo_raw_dat[0], 0.0f);  // the range is not widened either
}

// Two axes on one function: the later moving one sets it; the later one
// still leaves it unapplied even when the earlier moved.
TEST_F(JoyAxes, TwoAxesOnOneFunction) {
  const int h         = start({{{2, 0, 0}}})[0];
  mnw.joy_AXIS_use[0] = mnw.joy_AXIS_use[1] = 9;
  for (int i = 0; i < 2; i++) mnw.lo_raw_dat[i] = -100, mnw.hi_raw_dat[i] = 100;
  SYS_test_joy_set_axis(h, 0, AXIS_MIN);
  SYS_test_joy_set_axis(h, 1, AXIS_MAX);
  step();
  EXPECT_EQ(mnw.assigned[9], 1);
  EXPECT_FLOAT_EQ(mnw.axis[9], 1.0f);
  SYS_test_joy_set_axis(h, 0, 0);
  step();
  EXPECT_EQ(mnw.assigned[9], 0);
}

// Function codes from a damaged preference file, and ranges that are not
// numbers, are taken as none and as a fresh range.
TEST_F(JoyAxes, BadPreferenceValues) {
  const int h         = start({{{3, 0, 0}}})[0];
  mnw.joy_AXIS_use[0] = 35;
  mnw.joy_AXIS_use[1] = -1;
  mnw.joy_AXIS_use[2] = 4;
  mnw.lo_raw_dat[2]   = NAN;
  mnw.hi_raw_dat[2]   = INFINITY;
  for (int a = 0; a < 3; a++) SYS_test_joy_set_axis(h, a, 32767);
  step();
  EXPECT_EQ(mnw.has_joy, 1);  // from axis 2 alone
  EXPECT_EQ(mnw.lo_raw_dat[2], 100.0f);
  EXPECT_EQ(mnw.hi_raw_dat[2], 100.0f);
  EXPECT_FLOAT_EQ(mnw.axis[4], 0.5f);
}

class JoyButtons : public JoyRun {};

TEST_F(JoyButtons, HatDirectionsRaiseOneSlot) {
  const int h = start({{{0, 2, 0}}})[0];
  const struct {
    int hat, dir, slot;  // slot -1: none
  } table[] = {{0, 4500, 1}, {0, 0, 0}, {0, 31500, 7}, {0, -1, -1}, {1, 18000, 12}, {1, 27000, 14}};
  for (const auto& t : table) {
    SYS_test_joy_set_hat(h, 0, -1);
    SYS_test_joy_set_hat(h, 1, -1);
    SYS_test_joy_set_hat(h, t.hat, t.dir);
    step();
    for (int s = 0; s < 16; s++) EXPECT_EQ(mnw.n_button_pressed[s] != 0, s == t.slot) << t.dir << " slot " << s;
  }
}

// 22 buttons per device; the second device's follow the first's 22.
TEST_F(JoyButtons, TwentyTwoButtonsPerDevice) {
  const auto h = start({{{0, 0, 30}}, {{0, 0, 4}}});
  SYS_test_joy_set_button(h[0], 21, 1);
  SYS_test_joy_set_button(h[0], 22, 1);
  SYS_test_joy_set_button(h[0], 29, 1);
  SYS_test_joy_set_button(h[1], 1, 1);
  step();
  for (int s = 0; s < JOY_BUTTON_SLOTS; s++)
    EXPECT_EQ(mnw.n_button_pressed[s], s == 21 || s == 23 ? 0x80 : 0) << s;
  step();
  EXPECT_EQ(mnw.o_button_pressed[21], 0x80);
}

TEST_F(JoyButtons, FifthDeviceTakesSlotThree) {
  const auto h = start({{{1, 0, 0}}, {{1, 0, 0}}, {{1, 0, 0}}, {{1, 0, 0}}, {{1, 0, 0}}});
  if (SYS_joy_count() != 5) TEST_SKIP_OR_FAIL_IN_CI("controllers other than the test's are attached");
  const int values[5] = {-32768, -16384, 0, 16384, 32767};
  for (int i = 0; i < 5; i++) SYS_test_joy_set_axis(h[i], 0, values[i]);
  step();
  EXPECT_EQ(mnw.joy_raw_dat[0], -100.0f);
  EXPECT_EQ(mnw.joy_raw_dat[1], -50.0f);
  EXPECT_EQ(mnw.joy_raw_dat[2], 0.0f);
  EXPECT_EQ(mnw.joy_raw_dat[3], 100.0f);  // the fifth, not the fourth
  EXPECT_EQ(mnw.joy_raw_dat[4], 0.0f);
}

// A controller's buttons run commands only once one of its assigned axes
// has moved (or with the console yoke).
TEST_F(JoyButtons, NoCommandsUntilAnAssignedAxisMoved) {
  const int h         = start({{{1, 0, 1}}})[0];
  mnw.joy_BUTN_use[0] = 109;  // timer on or off
  SYS_test_joy_set_button(h, 0, 1);
  step();
  SYS_test_joy_set_button(h, 0, 0);
  step();
  EXPECT_EQ(mnw.timer_running, 0);
  mnw.joy_AXIS_use[0] = 4;
  SYS_test_joy_set_axis(h, 0, 1000);
  step();
  ASSERT_EQ(mnw.has_joy, 1);
  SYS_test_joy_set_button(h, 0, 1);
  step();
  EXPECT_EQ(mnw.timer_running, 1);
  step();  // held: press-once does not repeat
  EXPECT_EQ(mnw.timer_running, 1);
  // Not on a settings screen.
  SYS_test_joy_set_button(h, 0, 0);
  step();
  mnw.top_win = 14;
  SYS_test_joy_set_button(h, 0, 1);
  step();
  EXPECT_EQ(mnw.timer_running, 1);
}

TEST_F(JoyButtons, CollectiveButtonsStepEngineZero) {
  // Slots 29 to 31 are the second device's buttons 7 to 9.
  const int h             = start({{{0, 0, 22}}, {{0, 0, 12}}})[1];
  veh[0].collective_EQ    = 1;
  veh[0].num_engines      = 1;
  veh[0].throt_max_FWD    = 1.0f;
  mnw.eq_FLcollec         = 1;
  flt[0].engn[0].thro_ref = 0.5f;
  SYS_test_joy_set_button(h, 7, 1);  // slot 29: up 0.1
  step();
  EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, 0.6f);
  step();  // held: cleared each frame, so it steps again
  EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, 0.7f);
  SYS_test_joy_set_button(h, 9, 1);  // with 31: full
  step();
  EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, 1.0f);
  SYS_test_joy_set_button(h, 7, 0);
  SYS_test_joy_set_button(h, 8, 1);  // 31 with 30: closed
  step();
  EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, 0.0f);
}

TEST(JoyCurve, PowerCentreAndScreens) {
  joy_test::reset_records();
  mnw.has_joy = 1;
  const struct {
    float x, power, ctr;
    int   screen;
    float want;
  } table[] = {
      {0.5f, 0.5f, 0.0f, 0, 0.125f},              // 0.5^3
      {0.5f, 0.5f, 0.0f, 14, 0.5f},               // a screen: unchanged
      {-0.5f, 0.5f, 0.0f, 0, -0.125f},            // sign kept
      {0.5f, 0.0f, 0.0f, 0, powf(0.5f, 4.5f)},    // default setting
      {0.5f, 1.0f, 0.0f, 0, powf(0.5f, 1.5f)},    // full setting
      {0.75f, 0.5f, 0.25f, 0, 0.125f},            // centred on 0.25
      {0.25f, 0.5f, 0.25f, 0, 0.0f},              // at the centre
      {0.75f, 0.5f, 0.25f, 14, 0.75f},            // no centring on a screen
      {2.0f, 0.5f, 0.0f, 0, 8.0f},                // no clamp
  };
  for (const auto& t : table) {
    mnw.joy_power_rat[1] = t.power;
    mnw.joy_ctr[1]       = t.ctr;
    mnw.top_win          = t.screen;
    EXPECT_FLOAT_EQ(JOY_curve(t.x, 1), t.want) << t.x << " " << t.power << " " << t.ctr << " " << t.screen;
  }
  // Without a controller or the console yoke the centre is not applied.
  mnw.has_joy = 0, mnw.top_win = 0, mnw.joy_ctr[1] = 0.25f, mnw.joy_power_rat[1] = 0.5f;
  EXPECT_FLOAT_EQ(JOY_curve(0.5f, 1), 0.125f);
}

class JoyMouse : public JoyRun {};

TEST_F(JoyMouse, ClickWithinHundredPixelsToggles) {
  start({});
  // Outside view: the centre is the window's, (512, 384).
  const struct {
    float mx, my;
    int   toggles;
  } table[] = {{612, 384, 1}, {613, 384, 0}, {412, 284, 1}, {512, 485, 0}, {411, 384, 0}};
  for (const auto& t : table) {
    mnw.mouse_is_joy  = 0;
    mnw.mx            = t.mx;
    mnw.my            = t.my;
    mnw.mouse_clicked = 1;
    step();
    EXPECT_EQ(mnw.mouse_is_joy, t.toggles) << t.mx << ", " << t.my;
  }
  // Flying by mouse: a quarter of the box right and half of it down.
  mnw.mouse_is_joy = 1, mnw.mouse_clicked = 0, mnw.mx = 537, mnw.my = 334;
  step();
  EXPECT_EQ(mnw.assigned[2], 1);
  EXPECT_FLOAT_EQ(mnw.axis[2], 0.25f);
  EXPECT_FLOAT_EQ(mnw.axis[1], 0.5f);
  // Another input source turns it off.
  mnw.has_joy = 1;
  step();
  EXPECT_EQ(mnw.mouse_is_joy, 0);
}

TEST_F(JoyMouse, FreeViewPansByMouse) {
  start({});
  ren.view_type_act = 1542;  // seen from the cockpit: centred on the HUD
  veh[0].HUD_ctr_x    = 512;
  veh[0].HUD_ctr_y[0] = 384;
  mnw.xy_scale_coc    = 1.0f;
  ren.viewer_psi    = 10.0f;
  mnw.prd_FM        = 1.0f;
  mnw.mx            = 512, mnw.my = 384;
  step();
  EXPECT_FLOAT_EQ(ren.viewer_psi, 10.0f);
  mnw.mx = 512 + 256;  // a quarter of the width: 45 degrees a second
  step();
  EXPECT_FLOAT_EQ(ren.viewer_psi, 55.0f);
}

class JoyControls : public JoyRun {};

// The axes reach the aircraft through the control step.
TEST_F(JoyControls, PitchThrottleAndToeBrakes) {
  const int h          = start({{{4, 0, 0}}})[0];
  veh[0].num_engines   = 2;
  veh[0].throt_max_FWD = 1.0f;
  const int use[4]     = {1, 4, 6, 7};
  for (int a = 0; a < 4; a++) {
    mnw.joy_AXIS_use[a] = use[a];
    mnw.lo_raw_dat[a] = -100, mnw.hi_raw_dat[a] = 100;
  }
  mnw.joy_power_rat[0] = 1.0f;  // power 1.5
  // Toe-brake axes assigned: pedals with toe brakes, as the assignment
  // screen records them (else the steering brakes would own the ratios).
  mnw.eq_ped_wibrk = 1;
  SYS_test_joy_set_axis(h, 0, AXIS_MAX);
  SYS_test_joy_set_axis(h, 1, 16384);  // 50: three quarters
  SYS_test_joy_set_axis(h, 2, AXIS_MAX);
  SYS_test_joy_set_axis(h, 3, -16384);  // a quarter
  step();
  update_with_fullsim1(0);
  EXPECT_FLOAT_EQ(mnw.YK_ptch, 1.0f);
  EXPECT_FLOAT_EQ(flt[0].engn[0].thro_ref, 0.75f);
  EXPECT_FLOAT_EQ(flt[0].engn[1].thro_ref, 0.75f);
  EXPECT_FLOAT_EQ(flt[0].engn[2].thro_ref, 0.0f);  // not fitted
  EXPECT_FLOAT_EQ(stg.l_brake_add, 1.0f);
  EXPECT_FLOAT_EQ(stg.r_brake_add, 0.25f);

  // Still: the keys keep the controls.
  mnw.YK_ptch = 0.1f;
  step();
  update_with_fullsim1(0);
  EXPECT_FLOAT_EQ(mnw.YK_ptch, 0.1f);
}

// An unplugged controller is released; the other controller, the keys and
// the mouse go on, and nothing moves for the one gone.
TEST_F(JoyControls, UnpluggedControllerLeavesTheRestWorking) {
  const auto h          = start({{{1, 0, 2}}, {{1, 0, 2}}});
  mnw.joy_AXIS_use[0]   = 4;
  mnw.joy_AXIS_use[1]   = 9;
  mnw.joy_BUTN_use[22]  = 109;  // the second device's first button
  mnw.lo_raw_dat[0] = mnw.lo_raw_dat[1] = -100, mnw.hi_raw_dat[0] = mnw.hi_raw_dat[1] = 100;
  SYS_test_joy_set_axis(h[0], 0, 16384);
  SYS_test_joy_set_axis(h[1], 0, 16384);
  step();
  ASSERT_TRUE(SYS_test_joy_detach(h[0]));
  step();
  EXPECT_EQ(mnw.assigned[4], 0);  // the gone one holds still
  EXPECT_EQ(mnw.joy_raw_dat[0], 50.0f);
  SYS_test_joy_set_axis(h[1], 0, AXIS_MAX);
  SYS_test_joy_set_button(h[1], 0, 1);
  step();
  EXPECT_EQ(mnw.assigned[9], 1);
  EXPECT_FLOAT_EQ(mnw.axis[9], 1.0f);
  EXPECT_EQ(mnw.n_button_pressed[22], 0x80);
  EXPECT_EQ(mnw.timer_running, 1);
  // Keys: the pause key's slot.
  mnw.key[0] = 'p';
  APP_handlekey(2, 'p');
  EXPECT_EQ(mnw.paused, 1);
  // Mouse look from the cockpit.
  ren.view_type_act = 1500, ren.mouse_look = 1, mnw.x_ctr = 512, mnw.mx = 768;
  step();
  EXPECT_GT(ren.mouse_look_os_psi, 0.0f);
}

TEST(JoyViews, InsideViews) {
  joy_test::reset_records();
  const struct {
    int view, weapon, screen, want;
  } table[] = {{1500, -1, 0, 1}, {1511, -1, 0, 1}, {1542, -1, 0, 1}, {1521, -1, 0, 1}, {1521, 2, 14, 1},
               {1516, -1, 0, 0}, {1517, -1, 0, 0}, {1519, -1, 0, 0}, {1520, -1, 0, 0}, {1522, -1, 0, 0},
               {1523, -1, 0, 0}, {1541, -1, 0, 0}, {1500, 0, 0, 0},  {1500, -1, 14, 0}};
  for (const auto& t : table) {
    ren.view_type_act = t.view, ren.wpn_to_track = t.weapon, mnw.top_win = t.screen;
    EXPECT_EQ(view_is_internal(), t.want) << t.view << " weapon " << t.weapon << " screen " << t.screen;
  }
  zoom.Pscroll_pix = 37.0f;
  EXPECT_EQ(zoom.scroll_pix(), 37.0f);
  zoom.Pscroll_pix = 0.0f;
}

// The controller step runs every frame: it takes nothing from the heap.
TEST_F(JoyAxes, StepAllocatesNothing) {
  const int h         = start({{{4, 2, 30}}})[0];
  mnw.joy_AXIS_use[0] = 1;
  mnw.joy_BUTN_use[0] = 110;
  step();
  const int64_t before = test_alloc_count();
  if (before < 0) GTEST_SKIP() << "sanitizer build";
  for (int f = 0; f < 10; f++) {
    SYS_test_joy_set_axis(h, 0, f * 1000);
    SYS_test_joy_set_hat(h, 0, f % 2 ? 9000 : -1);
    step();
  }
  EXPECT_EQ(test_alloc_count(), before);
}
