// test_fms_unit_files.cpp -- the flight-management unit's open and save
// keys clicked on an offscreen window: the program's own file dialog
// answered by injected input opens a plan written by our writer (the entry
// before the destination repaired from the database) and saves it under a
// new name, which reads back equal.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "avionics/plan_test_support.h"
#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "modal_test_support.h"
#include "support/test_support.h"


namespace fms_unit_files {

using namespace plan_test;


class FmsUnitFiles : public ModalRun {
protected:
  void SetUp() override {
    ModalRun::SetUp();
    if (HasFatalFailure()) return;
    C_s_input[0] = 0;
    set_resource_paths(dir_.path().c_str());
    dir_.write("Output/FMS plans/.keep", "");
    set_unit_factors();
    load_route_database();
    FMS_reset_unit_state();
  }
  void TearDown() override {
    clear_database();
    ModalRun::TearDown();
  }
  // One panel frame of the 207 unit centred at (512, 384) with a click at
  // instrument point (x, y), injected as the window system's events.
  void click_unit(float x, float y) {
    mnw.win_x = mnw.win_y = 0.0f;
    mnw.mouse_clicked     = 0;
    SysInput in;
    in.x    = (int)std::lround(512.0f + x);
    in.y    = mnw.y_res_now - (int)std::lround(384.0f + y);
    in.kind = SYS_IN_MOUSEMOVE;
    SYS_inject_input(in);
    in.kind = SYS_IN_BUTTONDOWN;
    SYS_inject_input(in);
    in.kind = SYS_IN_BUTTONUP;
    SYS_inject_input(in);
    SYS_pump_messages();
    mnw.win_x = 512.0f, mnw.win_y = 384.0f;
    ins_type = 207, ins_size = 1.0f, ins_avio = 1;
    update_FMS(1);
  }
  TestTempDir dir_;
};


TEST_F(FmsUnitFiles, OpenRepairsTheEntryBeforeTheDestinationThenSaveReadsBack) {
  // Our writer's route, with entry 2 (MQX) moved off its station in the file.
  set_route();
  nav.fms_lat[2] = 10.0f, nav.fms_lon[2] = 20.0f;
  ASSERT_TRUE(IO_fms(fms_path + "route.FMS", 7));
  for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);

  // Open (keyboard column 0, row 4, at (-60, -86)) while the destination is
  // entry 3: the dialog lists route.fms in its centre row.
  nav.fms_next_index = 3;
  script             = [&](int f) {
    if (f == 1) move_to(70.0f, 180.0f);
    if (f == 3) click_at(70.0f, 180.0f);
  };
  frame_ = 0;
  fresh_input();
  click_unit(-60.0f, -86.0f);
  EXPECT_FALSE(gave_up_);
  EXPECT_TRUE(test_alerts().empty());
  EXPECT_EQ(nav.fms_next_index, 1);
  EXPECT_EQ(nav.fms_disp_index, 0);
  EXPECT_STREQ(nav.fms_idstr[2], "MQX");
  EXPECT_FLOAT_EQ(nav.fms_lat[2], 34.483087f) << "entry 2 repaired from the database";
  EXPECT_FLOAT_EQ(nav.fms_lon[2], -116.522520f);
  EXPECT_STREQ(nav.fms_idstr[3], "+34.90_-117.00");

  // Save (column 1, row 4, at (-43, -86)) under a typed name.
  script = [&](int f) {
    if (f == 1) std::strcpy(C_s_input, "copy.fms");
    if (f == 3) press_key(VK_RETURN);
  };
  frame_ = 0;
  fresh_input();
  click_unit(-43.0f, -86.0f);
  EXPECT_FALSE(gave_up_);
  const std::string saved = test_read_file(dir_.path() + "Output/FMS plans/copy.fms");
  ASSERT_FALSE(saved.empty());
  const nav_struct before = nav;
  ASSERT_TRUE(IO_fms(fms_path + "copy.fms", 6));
  for (int i = 0; i < FMS_ENTRIES; ++i) {
    EXPECT_EQ(nav.fms_type[i], before.fms_type[i]) << i;
    EXPECT_STREQ(nav.fms_idstr[i], before.fms_idstr[i]) << i;
    EXPECT_STREQ(nav.fms_altstr[i], before.fms_altstr[i]) << i;
    EXPECT_NEAR(nav.fms_lat[i], before.fms_lat[i], 1e-6) << i;
    EXPECT_NEAR(nav.fms_lon[i], before.fms_lon[i], 1e-6) << i;
  }

  // Cancelled: nothing changes.
  script = [&](int f) {
    if (f == 2) click_at(45.0f, 28.0f);
  };
  frame_ = 0;
  fresh_input();
  nav.fms_next_index = 5;
  click_unit(-60.0f, -86.0f);
  EXPECT_EQ(nav.fms_next_index, 5);
}

}  // namespace fms_unit_files
