// The trainer's six-pack in the whole program: started in this process on an
// offscreen window in a fresh copy of the app folder, the trainer chosen in
// the main preference file, a clock of 1/60 s a frame. After 10 s standing
// on KSBD's runway the airspeed needle rests at its stop and the altimeter's
// pointers read the field's elevation, as the panel pass drew them.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "panel/p_inline.h"
#include "render/zoom.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "scripted_run.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"

namespace {

namespace sr = scripted_run;

// What the pass drew in the last frame: the airspeed needle (499, layer 1
// frame 0) and the altimeter's pointers (533, layer 1 frames 0 to 2).
float s_asi_deg = NAN, s_alt_deg[3] = {NAN, NAN, NAN};
int   s_asi_draws = 0;
void  six_pack_overlay(const PanelOverlayCall& c) {
  if (c.layer != 1) return;
  if (ins_type == 499 && c.frame == 0) s_asi_deg = c.angle, ++s_asi_draws;
  if (ins_type == 533 && c.frame >= 0 && c.frame <= 2) s_alt_deg[c.frame] = c.angle;
}

// A mouse event at panel point (x, y) of the forward panel, in window
// pixels from the top left, as the window system would send it.
void six_pack_mouse(int kind, float x, float y) {
  SysInput in;
  in.kind   = kind;
  in.x      = (int)std::lround((x + mnw.extra_sx) * mnw.xy_scale_coc);
  in.y      = 768 - (int)std::lround((y - zoom.scroll_pix()) * mnw.xy_scale_coc);
  in.button = 0;
  SYS_inject_input(in);
}
// Slot s's centre plus (dx, dy) image pixels of its art at the row's 0.85.
float knob_x(int s, float dx) { return veh[0].ins_x[s] + dx * veh[0].ins_size[s]; }
float knob_y(int s, float dy) { return veh[0].ins_y[s] + dy * veh[0].ins_size[s]; }
// Button down at frame 'from' on (dx, dy) of slot s, up at frame 'to'.
void press(int from, int to, int s, float dx, float dy) {
  if (sr::s_frame == from) {
    six_pack_mouse(SYS_IN_MOUSEMOVE, knob_x(s, dx), knob_y(s, dy));
    six_pack_mouse(SYS_IN_BUTTONDOWN, knob_x(s, dx), knob_y(s, dy));
  }
  if (sr::s_frame == to) six_pack_mouse(SYS_IN_BUTTONUP, knob_x(s, dx), knob_y(s, dy));
}
struct KnobsSeen {
  float baro0 = NAN, baro_up = NAN, baro_down = NAN, baro_held = NAN;
  float bug0 = NAN, bug_up = NAN;
};
KnobsSeen s_k6;
struct AirlinerKnobsSeen {
  float baro_top = NAN, baro_left = NAN, vvi_click = NAN, vvi_held = NAN, vvi_top = NAN;
};
AirlinerKnobsSeen s_a6;

class SixPackRun : public ::testing::Test {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    sr::reset();
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
    PANEL_test_overlay_bind(six_pack_overlay);
  }
  void TearDown() override {
    PANEL_test_overlay_bind(nullptr);
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    sr::s_script = nullptr;
  }
  AppFolder app_;
};

}  // namespace

TEST_F(SixPackRun, TrainerAtKsbdReadsZeroSpeedAndTheFieldElevation) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true));
  sr::s_script = [] {
    if (sr::seconds() > 10.0) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  ASSERT_GT(s_asi_draws, 300) << "the airspeed dial drawn every frame";
  // At rest the needle stands at the scale's start, angle 0.
  EXPECT_NEAR(s_asi_deg, 0.0f, 0.5f);
  // KSBD: 1159 ft (353.26 m). Within 50 ft: the 1000-ft pointer within
  // 1.8 degrees of 0.036 x 1159, the 100-ft pointer within 18 of 0.36 x 1159.
  EXPECT_NEAR(s_alt_deg[1], 0.036f * 1159.0f, 1.8f);
  EXPECT_NEAR(std::remainder(s_alt_deg[0] - 0.36f * 1159.0f, 360.0f), 0.0f, 18.0f);
}

// The trainer's knobs worked by injected clicks, paused: the baro knob of
// the altimeter (slot 3, at (-50, -55)) a click up and a click down
// (0.005 in each), then held on its lower half for two seconds (0.05 in/s
// once the drag delay has passed); the DG's heading-bug knob (slot 5, at
// (49, -54)) a click up (1 degree), wrapped over 360.
TEST_F(SixPackRun, TrainerBaroAndHeadingBugKnobsByClicks) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true));
  s_k6 = KnobsSeen{};
  sr::s_script = [] {
    if (sr::s_frame == 2) mnw.paused = 1;
    if (sr::s_frame == 59) s_k6.baro0 = nav.baro_setting_HG[0], nav.hdg_hold_mag[0] = 359.5f;
    press(60, 62, 3, -47, -52);  // upper-right half: up
    if (sr::s_frame == 70) s_k6.baro_up = nav.baro_setting_HG[0];
    press(80, 82, 3, -53, -58);  // lower-left half: down
    if (sr::s_frame == 90) s_k6.baro_down = nav.baro_setting_HG[0];
    press(100, 220, 3, -53, -58);
    if (sr::s_frame == 230) s_k6.baro_held = nav.baro_setting_HG[0];
    if (sr::s_frame == 239) s_k6.bug0 = nav.hdg_hold_mag[0];
    press(240, 242, 5, 52, -51);
    if (sr::s_frame == 250) s_k6.bug_up = nav.hdg_hold_mag[0];
    if (sr::s_frame > 260) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EXPECT_NEAR(s_k6.baro_up - s_k6.baro0, 0.005f, 1e-4f);
  EXPECT_NEAR(s_k6.baro_down - s_k6.baro_up, -0.005f, 1e-4f);
  // Two seconds held, less the drag delay: lower by up to 0.1 in.
  EXPECT_LT(s_k6.baro_held, s_k6.baro_down - 0.02f);
  EXPECT_GT(s_k6.baro_held, s_k6.baro_down - 0.1f - 0.006f);
  EXPECT_NEAR(s_k6.bug0, 359.5f, 1e-4f);
  EXPECT_NEAR(s_k6.bug_up, 0.5f, 1e-3f);
}

// The airliner's knobs, paused: the altimeter 537 (slot 4) has two baro
// knobs on one setting, at (-50, -53) and (50, -53): from 34.998 in the
// right one's click stops at 35, the left one's click then lowers it; the
// VVI 575 (slot 7) bug knob at (50, -53): a click 100 fpm, a second held
// (1000 fpm/s after the drag delay), and a click from 9850 stops at 9900.
TEST_F(SixPackRun, AirlinerTwoBaroKnobsAndTheVerticalSpeedBug) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, false));
  s_a6 = AirlinerKnobsSeen{};
  sr::s_script = [] {
    if (sr::s_frame == 2) mnw.paused = 1;
    if (sr::s_frame == 59) nav.baro_setting_HG[0] = 34.998f, nav.vvi_hold_fpm = 0;
    press(60, 62, 4, 53, -50);
    if (sr::s_frame == 70) s_a6.baro_top = nav.baro_setting_HG[0];
    press(80, 82, 4, -53, -56);
    if (sr::s_frame == 90) s_a6.baro_left = nav.baro_setting_HG[0];
    press(100, 102, 7, 53, -50);
    if (sr::s_frame == 110) s_a6.vvi_click = nav.vvi_hold_fpm;
    press(120, 180, 7, 53, -50);
    if (sr::s_frame == 190) s_a6.vvi_held = nav.vvi_hold_fpm, nav.vvi_hold_fpm = 9850;
    press(200, 202, 7, 53, -50);
    if (sr::s_frame == 210) s_a6.vvi_top = nav.vvi_hold_fpm;
    if (sr::s_frame > 220) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EXPECT_FLOAT_EQ(s_a6.baro_top, 35.0f);
  EXPECT_NEAR(s_a6.baro_left, 34.995f, 1e-4f);
  EXPECT_NEAR(s_a6.vvi_click, 100.0f, 1e-3f);
  // A second held, less the drag delay (and the click that starts it).
  EXPECT_GT(s_a6.vvi_held, s_a6.vvi_click + 300.0f);
  EXPECT_LT(s_a6.vvi_held, s_a6.vvi_click + 1100.0f + 1.0f);
  EXPECT_FLOAT_EQ(s_a6.vvi_top, 9900.0f);
}
