// test_legacy_fms_files.cpp -- the legacy flight-management unit's load and save keys clicked
// on an offscreen window: the program's own file picker, answered by injected input, saves the
// plan byte for byte as the current unit does and loads it back with the older unit's rules
// (active and shown entry 0, every kind as read, the entry before the old active one committed,
// also after a cancel).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "avionics/plan_test_support.h"
#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "legacy_panel/OLD_gps_fms.h"
#include "modal_test_support.h"
#include "support/test_support.h"

namespace legacy_fms_files {

using namespace plan_test;

class LegacyFmsFiles : public ModalRun {
protected:
  void SetUp() override {
    ModalRun::SetUp();
    if (HasFatalFailure()) return;
    C_s_input[0] = 0;
    set_resource_paths(dir_.path().c_str());
    dir_.write("Output/FMS plans/.keep", "");
    set_unit_factors();
    load_route_database();
    OLD_FMS_reset();
    for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
    flt[0].dob_lat = 34.095400, flt[0].dob_lon = -117.234501;
  }
  void TearDown() override {
    clear_database();
    ModalRun::TearDown();
  }
  // One panel frame of the 207 unit centred at (512, 384) with a click at instrument point
  // (x, y), injected as the window system's events.
  void click_unit(float x, float y) {
    mnw.win_x = mnw.win_y = 0.0f;
    mnw.mouse_clicked     = 0;
    click_at_pixel((int)std::lround(512.0f + x), mnw.y_res_now - (int)std::lround(384.0f + y));
    SYS_pump_messages();
    mnw.win_x = 512.0f, mnw.win_y = 384.0f;
    ins_type = 207, ins_size = 1.0f, ins_avio = 1;
    mnw.puff1 = 0;
    OLD_update_FMS();
  }
  // The save key, the picker answered with the name 'name'.
  void save_as(const char* name) {
    script = [name](int f) {
      if (f == 1) std::strcpy(C_s_input, name);
      if (f == 3) press_key(VK_RETURN);
    };
    frame_ = 0;
    fresh_input();
    click_unit(-43.0f, -86.0f);
    EXPECT_FALSE(gave_up_);
  }
  // The load key, the picker answered by a click on the one file it lists; or cancelled.
  void load(bool cancel = false) {
    script = [cancel](int f) {
      if (cancel) {
        if (f == 2) click_at(45.0f, 28.0f);
        return;
      }
      if (f == 1) move_to(70.0f, 180.0f);
      if (f == 3) click_at(70.0f, 180.0f);
    };
    frame_ = 0;
    fresh_input();
    click_unit(-60.0f, -86.0f);
    EXPECT_FALSE(gave_up_);
  }
  std::string plans() { return dir_.path() + "Output/FMS plans/"; }
  TestTempDir dir_;
};

TEST_F(LegacyFmsFiles, SaveIsTheCurrentUnitsFileAndLoadsBackAtEntryZero) {
  // The plan of the current unit's golden file.
  auto golden_plan = [] {
    for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
    nav.fms_next_index = 1;
    nav.fms_disp_index = 0;
    set_entry(0, 3, "SEA", "8000", 47.435333f, -122.309708f, 3);
    set_entry(1, 3, "NEW YORK", "", 0.0f, 0.0f, 0);
    set_entry(2, 29, "+47.45 -122.31", "50", 47.45f, -122.31f, 0);
    set_entry(3, 11, "A\tB,C\rD", "1 2", 1.0f, 2.0f, 0);
    set_entry(4, 0, "\t  ", "", 3.0f, 4.0f, 0);  // as the clear-entry key leaves it
  };
  golden_plan();
  ASSERT_TRUE(IO_fms(plans() + "current.fms", 7));
  golden_plan();
  save_as("legacy.fms");
  const std::string text = test_read_file(plans() + "legacy.fms");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text, test_read_file(plans() + "current.fms")) << "byte for byte";
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 104u);
  EXPECT_NE(text.find("\r\n     3  SEA  8000     47.435333   -122.309708\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n     0  ___  0      3.000000      4.000000\r\n"), std::string::npos)
      << "a cleared entry's tab and blanks written as '_'";
  // The written form stays in memory.
  EXPECT_STREQ(nav.fms_idstr[50], "----");
  EXPECT_STREQ(nav.fms_altstr[50], "0");
  EXPECT_STREQ(nav.fms_idstr[1], "NEW_YORK");
  EXPECT_TRUE(test_alerts().empty());
  // Read back with the older unit's flag: active 0; without it: 1.
  ASSERT_TRUE(IO_fms(plans() + "legacy.fms", 6, true));
  EXPECT_EQ(nav.fms_next_index, 0);
  EXPECT_STREQ(nav.fms_idstr[4], "___");
  ASSERT_TRUE(IO_fms(plans() + "legacy.fms", 6));
  EXPECT_EQ(nav.fms_next_index, 1);
}

TEST_F(LegacyFmsFiles, LoadCommitsTheEntryBeforeTheOldActiveOne) {
  // A legacy-style plan: the route with its kind-13 point and indexes 7 and 12.
  set_route();
  nav.fms_type[3]    = 13;
  nav.fms_lat[2]     = 10.0f, nav.fms_lon[2] = 20.0f;  // MQX off its station in the file
  nav.fms_lat[4]     = 10.0f, nav.fms_lon[4] = 20.0f;  // VIISB too
  nav.fms_next_index = 7, nav.fms_disp_index = 12;
  ASSERT_TRUE(IO_fms(plans() + "route.fms", 7));
  for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);

  struct Case {
    int   active;
    bool  cancel;
    int   committed;  // -1 none
    const char* note;
  } cases[] = {
      {5, false, 4, "active 5 commits entry 4 of the loaded plan"},
      {3, true, 2, "a cancel commits entry 2 of the plan in memory"},
      {0, false, -1, "active 0 commits nothing"},
      {1, false, 0, "active 1 commits entry 0: the GPS's destination"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    if (c.cancel) {
      set_route();
      nav.fms_lat[2] = 10.0f, nav.fms_lon[2] = 20.0f;
      nav.fms_lat[4] = 10.0f, nav.fms_lon[4] = 20.0f;
    }
    nav.fms_next_index = c.active;
    nav.gps_type = -1, nav.gps_use_index = -1;
    load(c.cancel);
    if (!c.cancel) {
      EXPECT_EQ(nav.fms_next_index, 0);
      EXPECT_EQ(nav.fms_disp_index, 0);
      EXPECT_EQ(nav.fms_type[3], 13) << "kind 13 kept";
      EXPECT_STREQ(nav.fms_idstr[3], "+34.90_-117.00");
    } else {
      EXPECT_EQ(nav.fms_next_index, c.active);
    }
    // The committed entry was looked up near the aircraft; the others keep the file's position.
    EXPECT_EQ(nav.fms_lat[4] != 10.0f, c.committed == 4);
    EXPECT_EQ(nav.fms_lat[2] != 10.0f, c.committed == 2);
    if (c.committed == 4) EXPECT_FLOAT_EQ(nav.fms_lat[4], 34.870601f);
    if (c.committed == 0) {
      EXPECT_STREQ(nav.nav_id[NAV_GPS], "KSBD");
      EXPECT_EQ(nav.gps_type, GPS_KIND_APT);
      EXPECT_EQ(nav.gps_use_index, 0);
    } else {
      EXPECT_EQ(nav.gps_type, -1) << "the GPS is left alone";
    }
  }
  EXPECT_TRUE(test_alerts().empty());
}

TEST_F(LegacyFmsFiles, FailedLoadIsToldNamesTheUnitAndKeepsThePlan) {
  dir_.write("Output/FMS plans/bad.fms", "I\r\n2 version\r\n");
  set_route();
  nav.fms_next_index = 2;
  load();
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].line, 5762);
  EXPECT_EQ(test_alerts()[0].kind, 2);
  EXPECT_STREQ(test_alerts()[0].file, "OLD_p_update");
  EXPECT_EQ(test_alerts()[0].l1, "I could not deal with this flight plan file!");
  EXPECT_EQ(nav.fms_next_index, 2) << "the plan unchanged";
  EXPECT_STREQ(nav.fms_idstr[1], "ZPSHC");
}

}  // namespace legacy_fms_files
