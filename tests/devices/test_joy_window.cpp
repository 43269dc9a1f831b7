// test_joy_window.cpp -- the axis assignment tab of screen 14, run in whole
// frames on an offscreen window with a virtual controller, driven by
// injected clicks: the function lists and the pedal flags, the calibration
// button, the button slots and the command list; and a picture of the tab
// for a person to look at.

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types_env.h"
#include "joy_test_support.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "shell/hl_tables.h"
#include "shell/texman.h"
#include "shell/widget_test_support.h"
#include "support/picture_support.h"

namespace {

// Row of the command list for code c: one row per code, one more before
// each group.
int command_row(int c) {
  static const int starts[] = {1, 11, 20, 24, 38, 62, 69, 81, 92, 97, 109, 113, 116, 124, 128};
  int r = c;
  for (int s : starts) r += s <= c;
  return r;
}

}  // namespace

class JoyWindow : public WidgetRun {
protected:
  void SetUp() override {
    WidgetRun::SetUp();
    joy_test::reset_records(true);
    texts();
    handle_ = SYS_test_joy_attach(4, 1, 6);
    ASSERT_GE(handle_, 0);
    JOY_init();
    stg.joyW_tab = 0;
    MACIBM_startwind(14, "test");
    frame();
  }
  void TearDown() override {
    JOY_close();
    WidgetRun::TearDown();
  }
  virtual void texts() {
    std::string names = "none";
    for (int k = 1; k < JOY_FUNCTIONS; k++) names += "-f" + std::to_string(k);
    stl.text[3]   = names;
    stl.text[6]   = "rev";
    stl.text[572] = "axis";
    stl.text[589] = "Calibrate";
    for (int n = 590; n < 594; n++) stl.text[n] = "line " + std::to_string(n);
    for (int c = 0; c < JOY_COMMANDS; c++) stl.text[1000 + c] = "c" + std::to_string(c);
  }
  // The function list of raw axis i: open it, let the pop-up settle, pick
  // function k.
  void choose_function(int i, int k) {
    const float y = mnw.win_dy - 110 - 28 * i;
    click(60, y + 3);
    ASSERT_EQ(mnw.menu_up, MENU_POPUP) << "axis " << i;
    for (int f = 0; f < 40; f++) frame();
    const menu_struct& m = menu[MENU_POPUP];
    ASSERT_GT((int)m.item.size(), k);
    const item_struct& it = m.item[k];
    const float        x  = (m.menux1 + m.menux2) * 0.5f, iy = (it.itemy1 + it.itemy2) * 0.5f;
    click(x, iy);
    ASSERT_EQ(mnw.joy_AXIS_use[i], k) << "axis " << i;
  }
  // A click on the command list item of code c.
  void click_command(int c) {
    const int r = command_row(c);
    click(462 + 150 * (r / 39) + 4, mnw.win_dy - 72 - 18 * (r % 39) + 3);
  }
  int handle_ = -1;
};

TEST_F(JoyWindow, FunctionListsSetThePedalFlags) {
  EXPECT_EQ(mnw.eq_ped_nobrk, 0);
  choose_function(5, 3);  // yaw alone: pedals without toe brakes
  EXPECT_EQ(mnw.eq_ped_nobrk, 1);
  EXPECT_EQ(mnw.eq_ped_wibrk, 0);
  choose_function(6, 6);  // and a toe brake: pedals with brakes
  EXPECT_EQ(mnw.eq_ped_nobrk, 0);
  EXPECT_EQ(mnw.eq_ped_wibrk, 1);
  // With the console yoke the axis rows are gone and the flags stay.
  mnw.eq_pfc_yoke     = 1;
  mnw.joy_AXIS_use[6] = 0;
  frame();
  EXPECT_EQ(mnw.eq_ped_wibrk, 1);
  mnw.eq_pfc_yoke = 0;
  frame();
  EXPECT_EQ(mnw.eq_ped_wibrk, 0);
  EXPECT_EQ(mnw.eq_ped_nobrk, 1);
}

// A new function restarts that axis's range; the calibration button every
// axis's, with its message. An axis then reads the middle until it has
// moved through a range.
TEST_F(JoyWindow, CalibrationLeavesEmptyRanges) {
  for (int i = 0; i < JOY_RAW_AXES; i++) mnw.lo_raw_dat[i] = -100, mnw.hi_raw_dat[i] = 100;
  choose_function(0, 4);
  // Restarted, then opened again by the still axis at its value (0).
  EXPECT_EQ(mnw.lo_raw_dat[0], 0.0f) << "the new function restarted its range";
  EXPECT_EQ(mnw.hi_raw_dat[0], 0.0f);
  EXPECT_EQ(mnw.lo_raw_dat[1], -100.0f);

  test_alerts().clear();
  click(188, mnw.win_dy - 78);
  ASSERT_EQ(test_alerts().size(), 1u);
  const AlertRecord& a = test_alerts()[0];
  EXPECT_EQ(a.kind, ALERT_INFORM2);
  EXPECT_EQ(a.l1, "line 590");
  EXPECT_EQ(a.l4, "line 593");
  EXPECT_STREQ(a.file, "Hl_JOY");
  EXPECT_EQ(a.line, 882);
  EXPECT_EQ(a.return_screen, 14);
  // Opened again by the still axes: both ends at their value (0).
  EXPECT_EQ(mnw.lo_raw_dat[1], 0.0f);
  EXPECT_EQ(mnw.hi_raw_dat[1], 0.0f);

  for (int i = 0; i < JOY_RAW_AXES; i++) mnw.lo_raw_dat[i] = 9.9e9f, mnw.hi_raw_dat[i] = -9.9e9f;
  SYS_test_joy_set_axis(handle_, 0, 20000);
  frame();
  EXPECT_EQ(mnw.assigned[4], 1);
  EXPECT_FLOAT_EQ(mnw.axis[4], 0.5f);
  SYS_test_joy_set_axis(handle_, 0, -20000);
  frame();
  EXPECT_FLOAT_EQ(mnw.axis[4], 0.0f);
}

// Two axes with one function: a frame where the later one holds still
// applies nothing, even though the earlier one moved.
TEST_F(JoyWindow, TwoAxesOnOneFunction) {
  choose_function(1, 9);
  choose_function(2, 9);
  for (int i = 1; i < 3; i++) mnw.lo_raw_dat[i] = -100, mnw.hi_raw_dat[i] = 100;
  SYS_test_joy_set_axis(handle_, 1, -32768);
  SYS_test_joy_set_axis(handle_, 2, 32767);
  frame();
  EXPECT_EQ(mnw.assigned[9], 1);
  EXPECT_FLOAT_EQ(mnw.axis[9], 1.0f);
  SYS_test_joy_set_axis(handle_, 1, 0);
  frame();
  EXPECT_EQ(mnw.assigned[9], 0);
}

// A physical button selects its slot; the next click in the command list
// gives that slot its command. The slot buttons select by click too.
TEST_F(JoyWindow, ButtonSlotsAndCommands) {
  EXPECT_EQ(JOY_test_button_sel(), 0);
  SYS_test_joy_set_button(handle_, 2, 1);  // after the hat's 8 slots: slot 10
  frame();
  EXPECT_EQ(JOY_test_button_sel(), 10);
  frame();  // held: still 10, and no command runs on a screen
  SYS_test_joy_set_button(handle_, 2, 0);
  click_command(109);
  EXPECT_EQ(mnw.joy_BUTN_use[10], 109);
  click_command(0);
  EXPECT_EQ(mnw.joy_BUTN_use[10], 0);
  click_command(130);
  EXPECT_EQ(mnw.joy_BUTN_use[10], 130);

  click(350 + 40, mnw.win_dy - 80 - 17 * 5);  // slot 45
  EXPECT_EQ(JOY_test_button_sel(), 45);
  click_command(62);
  EXPECT_EQ(mnw.joy_BUTN_use[45], 62);
  EXPECT_EQ(mnw.joy_BUTN_use[10], 130);
}

// The tab with the interface image and the English texts, as a PNG in the
// build folder.
class JoyWindowPicture : public JoyWindow {
protected:
  void SetUp() override {
    ASSERT_TRUE(app_.ok());
    set_resource_paths(app_.path().c_str());
    ren               = {};
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    JoyWindow::SetUp();
  }
  void texts() override {
    widget_test_load_interface();
  }
  void TearDown() override {
    g_OGL_inited = 0;
    JoyWindow::TearDown();
  }
  AppFolder app_;
};

TEST_F(JoyWindowPicture, AssignmentTab) {
  ASSERT_NE(stl.text[1107], "");
  mnw.joy_AXIS_use[0] = 2, mnw.joy_AXIS_use[1] = 1, mnw.joy_AXIS_use[2] = 4, mnw.joy_rev_axis[2] = 1;
  mnw.joy_BUTN_use[0] = 107;
  static std::vector<uint8_t> shot((size_t)1024 * 768 * 4);
  EVENT_test_set_before_swap([] {
    glFinish();
    SYS_read_back_buffer(0, 0, 1024, 768, shot.data());
  });
  for (int v : {-32768, 32767, 8000}) {
    SYS_test_joy_set_axis(handle_, 0, v);
    SYS_test_joy_set_axis(handle_, 1, -v / 2);
    SYS_test_joy_set_axis(handle_, 2, v / 3);
    frame();
  }
  EXPECT_TRUE(test_write_build_png("screen_joystick.png", 1024, 768, shot));
  // The label of code 1 ("ignition"), right of its button: text ink (red
  // and green above 120) in its row, none left of the first column's
  // buttons in the gap before the slot buttons.
  const int r = command_row(1), y0 = (int)(mnw.win_y + mnw.win_dy - 72 - 18 * r);
  auto ink_in = [&](int x1, int x2) {
    int n = 0;
    for (int y = y0 - 4; y < y0 + 10; y++)
      for (int x = x1; x < x2; x++) n += shot[((size_t)y * 1024 + x) * 4] > 120 && shot[((size_t)y * 1024 + x) * 4 + 1] > 120;
    return n;
  };
  EXPECT_GT(ink_in((int)mnw.win_x + 470, (int)mnw.win_x + 540), 20);
  EXPECT_EQ(ink_in((int)mnw.win_x + 452, (int)mnw.win_x + 455), 0);
}
