// The trainer's navigation instruments in the whole program: started once in
// this process on an offscreen window in a fresh copy of the app folder, the
// trainer chosen in the main preference file, a clock of 1/60 s a frame,
// paused. Injected clicks work the HSI's OBS and heading knobs, the VOR's
// OBS knob and the ADF's card knob, a press held on the HSI's OBS knob runs
// it at 30 degrees a second, and a click beside an open menu closes the
// menu and reaches the knob below, as a click that hits no item does.
// ctest: one process per test
// (the one test starts the whole program once).

#include <gtest/gtest.h>

#include <cmath>

#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "scripted_run.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"

namespace {

namespace sr = scripted_run;

// Button down at frame 'from' on (dx, dy) image pixels of slot s's art,
// up at frame 'to'.
void nav_press(int from, int to, int s, float dx, float dy) {
  const float x = veh[0].ins_x[s] + dx * veh[0].ins_size[s], y = veh[0].ins_y[s] + dy * veh[0].ins_size[s];
  if (sr::s_frame == from) panel_mouse_at(SYS_IN_MOUSEMOVE, x, y), panel_mouse_at(SYS_IN_BUTTONDOWN, x, y);
  if (sr::s_frame == to) panel_mouse_at(SYS_IN_BUTTONUP, x, y);
}

// What the script read at each step.
struct NavSeen {
  int   hsi_type = -1, vor_type = -1, adf_type = -1;
  float obs_click = NAN, hdg_click = NAN, vor_click = NAN, card_click = NAN, obs_held = NAN, obs_menu = NAN;
  int   menu_after = 0;
};
NavSeen s_nav;

class NavRun : public ::testing::Test {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    sr::reset();
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    sr::s_script = nullptr;
  }
  AppFolder app_;
};

}  // namespace

// The trainer's slots 7 (HSI 563, knobs at (-55, -59) and (55, -59)), 8 (VOR
// 583, OBS knob at (-47, -55)) and 9 (ADF 593, card knob at (-46, -54)),
// each knob's upper-right half a step up: every course and the card start
// at 359.5, so each click wraps to 0.5; the OBS held for two seconds (less
// the drag delay) runs on at 30 a second; a click with a menu open but
// beside it closes the menu and steps the course.
TEST_F(NavRun, TrainerKnobsByClicks) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true));
  s_nav = NavSeen{};
  sr::s_script = [] {
    // The frames of each press drawn alone: 300 frames drawn before, about
    // 160 now.
    sr::s_draw_every = sr::press_drawn({{60, 62}, {80, 82}, {100, 102}, {120, 122}, {140, 260}, {280, 282}}) ? 1 : 1 << 20;
    if (sr::s_frame == 2) mnw.paused = 1;
    if (sr::s_frame == 59) {
      s_nav.hsi_type = veh[0].ins_type[7], s_nav.vor_type = veh[0].ins_type[8], s_nav.adf_type = veh[0].ins_type[9];
      nav.HSI_sel[0] = 0;
      nav.OBS_mag[0][0] = nav.hdg_hold_mag[0] = nav.CARD_mag[2][0] = 359.5f;
    }
    nav_press(60, 62, 7, -52, -56);
    if (sr::s_frame == 70) s_nav.obs_click = nav.OBS_mag[0][0], nav.OBS_mag[0][0] = 359.5f;
    nav_press(80, 82, 7, 58, -56);
    if (sr::s_frame == 90) s_nav.hdg_click = nav.hdg_hold_mag[0];
    nav_press(100, 102, 8, -44, -52);
    if (sr::s_frame == 110) s_nav.vor_click = nav.OBS_mag[0][0];
    nav_press(120, 122, 9, -43, -51);
    if (sr::s_frame == 130) s_nav.card_click = nav.CARD_mag[2][0], nav.OBS_mag[0][0] = 100.0f;
    nav_press(140, 260, 7, -52, -56);
    if (sr::s_frame == 270) s_nav.obs_held = nav.OBS_mag[0][0], nav.OBS_mag[0][0] = 100.0f, mnw.menu_up = 0;
    nav_press(280, 282, 7, -52, -56);
    if (sr::s_frame == 290) s_nav.obs_menu = nav.OBS_mag[0][0], s_nav.menu_after = mnw.menu_up;
    if (sr::s_frame > 300) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EXPECT_EQ(s_nav.hsi_type, 563);
  EXPECT_EQ(s_nav.vor_type, 583);
  EXPECT_EQ(s_nav.adf_type, 593);
  EXPECT_NEAR(s_nav.obs_click, 0.5f, 1e-3f) << "HSI OBS";
  EXPECT_NEAR(s_nav.hdg_click, 0.5f, 1e-3f) << "HSI heading knob";
  EXPECT_NEAR(s_nav.vor_click, 0.5f, 1e-3f) << "VOR OBS";
  EXPECT_NEAR(s_nav.card_click, 0.5f, 1e-3f) << "ADF card";
  // Two seconds held, less the drag delay and the first click's degree:
  // between 1 and 61 degrees on.
  EXPECT_GT(s_nav.obs_held, 100.0f + 20.0f);
  EXPECT_LT(s_nav.obs_held, 100.0f + 61.0f + 1e-3f);
  EXPECT_NEAR(s_nav.obs_menu, 101.0f, 1e-3f) << "the click beside the menu reaches the knob";
  EXPECT_EQ(s_nav.menu_after, -1) << "and closes the menu";
}
