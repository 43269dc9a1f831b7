// The engine row's buttons and knobs in the whole program: started in this
// process on an offscreen window in a fresh copy of the app folder, the
// trainer chosen, paused, a clock of 1/60 s a frame. The script places a
// timer, the HM chronometer, a radio altimeter, an AOA gauge with its bug,
// the cabin knobs, the thermometer, the master caution and the lamp test
// button in free slots of the panel, and works them by injected clicks and
// holds: their steps and rates, the buttons that answer without power (the
// slots' own failure cuts it) and nothing answering while a menu is open.
// ctest: one process (one program run checks the whole table).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/hl_types.h"
#include "panel/p_eng_gauges.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"

namespace {

namespace sr = scripted_run;

// The slots the script places: panel slot, type, centre on the panel.
struct RunSlot {
  int   slot, type;
  float x, y;
};
constexpr RunSlot SLOTS[] = {{200, 168, 100, 650}, {201, 172, 220, 650}, {202, 543, 340, 650},
                             {203, 642, 460, 650}, {204, 397, 580, 650}, {205, 398, 700, 650},
                             {206, 412, 820, 650}, {207, 377, 940, 650}, {208, 376, 880, 590}};
enum { TIMER, CHRONO, RADALT, AOA, CABIN, RATE, THERMO, MASTER, TEST };

// Button down at frame 'from' on (dx, dy) of slot i, up at frame 'to'.
void press(int from, int to, int i, float dx, float dy) {
  const float x = SLOTS[i].x + dx, y = SLOTS[i].y + dy;
  if (sr::s_frame == from) panel_mouse_at(SYS_IN_MOUSEMOVE, x, y), panel_mouse_at(SYS_IN_BUTTONDOWN, x, y);
  if (sr::s_frame == to) panel_mouse_at(SYS_IN_BUTTONUP, x, y);
}
void at(int frame, float* out, float v) {
  if (sr::s_frame == frame) *out = v;
}

// What the script saw, by name.
struct Seen {
  float mode_left = NAN, mode_right = NAN, running_right = NAN;
  float chrono_running = NAN, gmt = NAN, date_timeout = NAN, timr_after_reset = NAN, totl_at_date = NAN;
  float bug_click_up = NAN, bug_click_down = NAN, bug_held_low = NAN, bug_held_high = NAN, flash_after_push = NAN;
  float aoa_click = NAN, aoa_held = NAN, aoa_top = NAN;
  float cabin_click = NAN, rate_held = NAN, metric = NAN;
  float master = NAN, test_timeout = NAN, test_now = NAN;
  float off_mode = NAN, off_running = NAN, off_master = NAN, off_test = NAN, off_now = NAN;
  float menu_bug_before = NAN, menu_bug_after = NAN, menu_test = NAN, menu_now = NAN;
};
Seen s_seen;

class EngineGaugesRun : public sr::ScriptedProgramTest {};

}  // namespace

TEST_F(EngineGaugesRun, ButtonsAndKnobsAnswerClicksPowerAndMenus) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true));
  s_seen = Seen{};
  sr::s_script = [] {
    Seen& s = s_seen;
    const int f = sr::s_frame;
    // The frames of each press below drawn alone (a press added below goes
    // into this list too), and every value is read among them: 245 of the
    // 356 frames, 28 CPU-s against 38 when all were drawn (a loaded machine).
    sr::s_draw_every =
        sr::press_drawn({{20, 22},   {30, 32},   {40, 42},   {50, 52},   {60, 64},   {70, 74},   {80, 82},
                         {90, 92},   {100, 110}, {120, 130}, {140, 142}, {150, 152}, {160, 170}, {180, 182},
                         {190, 192}, {200, 210}, {220, 222}, {230, 232}, {240, 246}, {260, 262}, {270, 272},
                         {280, 282}, {290, 296}, {310, 330}, {340, 350}})
            ? 1
            : 1 << 20;
    if (f == 2) mnw.paused = 1;
    // Frames of 1/15 s from the placing on (the frame period is held to
    // 0.08 s): a hold of ten frames lasts 2/3 s.
    if (f == 10) sr::s_step = 1.0 / 15.0;
    if (f == 10) {
      for (const RunSlot& r : SLOTS) {
        veh[0].ins_type[r.slot] = r.type, veh[0].ins_size[r.slot] = 1.0f;
        veh[0].ins_x[r.slot] = r.x, veh[0].ins_y[r.slot] = r.y;
      }
      CLOCK_mode = 1, mnw.timr_time = 0, mnw.timer_running = 0;
      nav.radalt_bug_ft = 200, veh[0].stall_warn_aoa = 10;
      stg.cabin_alt_set_ft = 8000, stg.cabin_vvi_set_fpm = 500, stg.master_caution_working = 1;
    }
    // Timer: left button a mode on, right button the stopwatch and start.
    press(20, 22, TIMER, -16, -15);
    at(25, &s.mode_left, (float)CLOCK_mode);
    press(30, 32, TIMER, 16, -15);
    at(35, &s.mode_right, (float)CLOCK_mode);
    at(35, &s.running_right, (float)mnw.timer_running);
    // Chronometer: start/stop and UTC/local on a click, date and reset held.
    press(40, 42, CHRONO, -34, -40);
    at(45, &s.chrono_running, (float)mnw.timer_running);
    press(50, 52, CHRONO, 34, -40);
    at(55, &s.gmt, (float)CLOCK_time_is_GMT);
    press(60, 64, CHRONO, 37, 34);
    at(66, &s.date_timeout, CLOCK_date_timeout);
    at(66, &s.totl_at_date, mnw.totl_time);
    if (f == 68) mnw.timr_time = 42;
    press(70, 74, CHRONO, -37, 34);
    at(76, &s.timr_after_reset, mnw.timr_time);
    // Radio altimeter: the bug 10 ft a click, 100 ft/s held below 500 ft
    // and 500 ft/s above; a push on the lamp stops its flashing.
    press(80, 82, RADALT, 48, -42);
    at(85, &s.bug_click_up, nav.radalt_bug_ft);
    press(90, 92, RADALT, 38, -52);
    at(95, &s.bug_click_down, nav.radalt_bug_ft);
    press(100, 110, RADALT, 48, -42);  // held ten frames
    at(113, &s.bug_held_low, nav.radalt_bug_ft);
    if (f == 116) nav.radalt_bug_ft = 1000;
    press(120, 130, RADALT, 48, -42);
    at(133, &s.bug_held_high, nav.radalt_bug_ft);
    press(140, 142, RADALT, -41, 42);
    at(145, &s.flash_after_push, (float)SYSG_test_state().flash_2500);
    // AOA bug: the d < 0 side raises 0.5 a click, 10 a second held, to 25.
    press(150, 152, AOA, -41, -45);
    at(155, &s.aoa_click, veh[0].stall_warn_aoa);
    press(160, 170, AOA, -41, -45);
    at(173, &s.aoa_held, veh[0].stall_warn_aoa);
    if (f == 176) veh[0].stall_warn_aoa = 24.8f;
    press(180, 182, AOA, -41, -45);
    at(185, &s.aoa_top, veh[0].stall_warn_aoa);
    // Cabin: 50 ft a click up; the rate knob held a second.
    press(190, 192, CABIN, 5, -14);
    at(195, &s.cabin_click, stg.cabin_alt_set_ft);
    press(200, 210, RATE, 10, 10);
    at(213, &s.rate_held, stg.cabin_vvi_set_fpm);
    // Thermometer: a click toggles the unit.
    press(220, 222, THERMO, 30, 0);
    at(225, &s.metric, (float)SYSG_test_state().metric_units);
    // Master caution pushed; the lamp test held.
    press(230, 232, MASTER, 0, 0);
    at(235, &s.master, (float)stg.master_caution_working);
    press(240, 246, TEST, 0, 0);
    at(244, &s.test_timeout, stg.annunciator_test_timeout);
    at(244, &s.test_now, mnw.totl_time);
    // Without power (each slot's own failure): the clock buttons, the
    // master lamp and the test button still answer.
    if (f == 250) {
      for (const RunSlot& r : SLOTS) flt[0].fail_stat[FAIL_ID_PANEL_SLOT0 + r.slot] = FAIL_STAT_FAILED;
      CLOCK_mode = 1, stg.master_caution_working = 1;
    }
    press(260, 262, TIMER, -16, -15);
    at(265, &s.off_mode, (float)CLOCK_mode);
    press(270, 272, CHRONO, -34, -40);
    at(275, &s.off_running, (float)mnw.timer_running);
    press(280, 282, MASTER, 0, 0);
    at(285, &s.off_master, (float)stg.master_caution_working);
    press(290, 296, TEST, 0, 0);
    at(294, &s.off_test, stg.annunciator_test_timeout);
    at(294, &s.off_now, mnw.totl_time);
    if (f == 300)
      for (const RunSlot& r : SLOTS) flt[0].fail_stat[FAIL_ID_PANEL_SLOT0 + r.slot] = 0;
    // A menu open while the knob and the test button are held: neither
    // answers.
    press(310, 330, RADALT, 48, -42);
    if (f == 311) mnw.menu_up = 0;
    at(312, &s.menu_bug_before, nav.radalt_bug_ft);
    at(328, &s.menu_bug_after, nav.radalt_bug_ft);
    if (f == 332) mnw.menu_up = -1;
    press(340, 350, TEST, 0, 0);
    if (f == 341) mnw.menu_up = 0, stg.annunciator_test_timeout = 0;
    at(348, &s.menu_test, stg.annunciator_test_timeout);
    at(348, &s.menu_now, mnw.totl_time);
    if (f == 352) mnw.menu_up = -1;
    if (f > 355) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const Seen& s = s_seen;
  EXPECT_EQ(s.mode_left, 2.0f) << "local time to date";
  EXPECT_EQ(s.mode_right, 3.0f) << "the stopwatch shown";
  EXPECT_EQ(s.running_right, 1.0f) << "and started";
  EXPECT_EQ(s.chrono_running, 0.0f) << "the chronometer's start/stop stops it";
  EXPECT_EQ(s.gmt, 1.0f);
  EXPECT_NEAR(s.date_timeout, s.totl_at_date + 3.0f, 0.5f);
  EXPECT_EQ(s.timr_after_reset, 0.0f);
  EXPECT_NEAR(s.bug_click_up, 210.0f, 1e-3f);
  EXPECT_NEAR(s.bug_click_down, 200.0f, 1e-3f);
  // Held ten frames (2/3 s): the rate runs once the drag delay (0.25 s)
  // has passed, until the release.
  const auto held = [](float from, float rate, float got, const char* what) {
    EXPECT_GT(got, from + rate * (2.0f / 3.0f - 0.4f)) << what;
    EXPECT_LT(got, from + rate * (2.0f / 3.0f) + 1e-3f) << what;
  };
  held(200.0f, 100.0f, s.bug_held_low, "bug below 500 ft: 100 ft/s");
  held(1000.0f, 500.0f, s.bug_held_high, "bug above 500 ft: 500 ft/s");
  EXPECT_EQ(s.flash_after_push, 0.0f);
  EXPECT_NEAR(s.aoa_click, 10.5f, 1e-4f);
  held(10.5f, 10.0f, s.aoa_held, "AOA bug: 10 degrees/s");
  EXPECT_FLOAT_EQ(s.aoa_top, 25.0f);
  EXPECT_NEAR(s.cabin_click, 8050.0f, 1e-3f);
  held(500.0f, 1000.0f, s.rate_held, "cabin rate: 1000 fpm/s");
  EXPECT_EQ(s.metric, 1.0f);
  EXPECT_EQ(s.master, 0.0f);
  EXPECT_GT(s.test_timeout, s.test_now) << "the test lasts while held";
  EXPECT_EQ(s.off_mode, 2.0f) << "unpowered timer button";
  EXPECT_EQ(s.off_running, 1.0f) << "unpowered chronometer button";
  EXPECT_EQ(s.off_master, 0.0f) << "unpowered master lamp";
  EXPECT_GT(s.off_test, s.off_now) << "unpowered test button";
  EXPECT_EQ(s.menu_bug_after, s.menu_bug_before) << "the knob held under an open menu";
  EXPECT_EQ(s.menu_test, 0.0f) << "the test button held under an open menu";
}
