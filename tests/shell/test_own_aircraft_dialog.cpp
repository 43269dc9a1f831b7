// The project's own trainer, picked in the aircraft dialog on an offscreen window in a copy of the
// app folder, then loaded as the user's aircraft, as the open-aircraft command does.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "aircraft/INITPLN.h"
#include "aircraft/IO_ACF.h"
#include "core/IO_UTILS.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "modal_test_support.h"
#include "shell/hl_opensave.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Places of the dialog's controls, window units: the list's left edge and centre row.
constexpr float DIALOG_LIST_X = 20.0f, DIALOG_LIST_Y = 180.0f;
float           dialog_row_y(int k) { return DIALOG_LIST_Y - 10.0f * (float)k; }

class OwnAircraftDialog : public ModalRun {
protected:
  void SetUp() override {
    ModalRun::SetUp();
    const std::string app = test_app_folder();
    for (const auto& e : fs::directory_iterator(app))
      if (e.path().filename() != "Tolvik")
        fs::copy(e.path(), dir.path() + e.path().filename().string(), fs::copy_options::recursive);
    for (const char* stamp : {"Aircraft/.generated", "Aircraft/.keep", "Airfoils/.keep"})
      fs::remove(dir.path() + stamp);
    set_resource_paths(dir.path().c_str());
    set_unit_factors();
    clear_acf(0);
    ACF_forget_design(0);
    clear_flt(0);
    old_cyc = cyc.rdbuf(&report);
  }
  void TearDown() override {
    cyc.rdbuf(old_cyc);
    clear_acf(0);
    ACF_forget_design(0);
    clear_flt(0);
    set_resource_paths("");
    ModalRun::TearDown();
  }
  TestTempDir     dir;
  std::stringbuf  report;
  std::streambuf* old_cyc = nullptr;
};

}  // namespace

TEST_F(OwnAircraftDialog, TrainerIsPickedFolderByFolderAndLoads) {
  // The aircraft folder lists "General Aviation", "Heavy Metal", "Legacy" and "Space Ships" (the
  // centre row holds entry 4 / 2 = 2); each folder below "General Aviation" holds one entry, on
  // the centre row.
  std::string file, path;
  script = [&](int f) {
    if (f == 1) click_at(DIALOG_LIST_X + 50, dialog_row_y(-2));
    if (f == 4) click_at(DIALOG_LIST_X + 50, dialog_row_y(0));
    if (f == 7) click_at(DIALOG_LIST_X + 50, dialog_row_y(0));
  };
  ASSERT_EQ(dialog_opensave(998, FTYPE_ACF, &file, &path), 1);
  EXPECT_EQ(file, "Cessna 172SP.acf");
  EXPECT_EQ(path, dir.path() + "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf");

  TEXT_copy(veh[0].name, file);
  TEXT_copy(veh[0].path, path);
  test_alerts().clear();
  ASSERT_EQ(load_plane(0, 0), 1);
  EXPECT_TRUE(test_alerts().empty());
  EXPECT_STREQ(veh[0].path, path.c_str());
  EXPECT_STREQ(veh[0].tailnum, "N172KV");
  EXPECT_NEAR(veh[0].wing[9].AR, 7.45f, 0.05f);
  EXPECT_NE(report.str().find("static margin"), std::string::npos);
}
