// A fresh app folder starts with the project's own airliner: the start-up sequence run in this
// process on an offscreen window in a copy of the app folder.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/hl_types.h"
#include "shell/SIM_MAIN.h"
#include "core/hl_alert.h"
#include "platform/sys_window.h"
#include "shell/hl_mnw.h"
#include "shell_test_support.h"

TEST(OwnAircraftStart, FreshAppFolderStartsWithTheAirliner) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  // The language already chosen: no question asked.
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path()));

  init_sim();
  EXPECT_TRUE(test_alerts().empty());
  const std::string path = app.path() + "Aircraft:Heavy Metal:B747-400 United:United-Air.acf";
  EXPECT_EQ(std::string(veh[0].path), path);
  EXPECT_STREQ(veh[0].tailnum, "N747KV");
  EXPECT_EQ(veh[0].num_engines, 4);
  EXPECT_TRUE(std::isfinite(veh[0].Jxx_unitmass) && veh[0].Jxx_unitmass > 0.0f);
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run

  const std::string report = test_read_file(app.file("Tolvik.out"));
  EXPECT_NE(report.find("Simulating " + path), std::string::npos) << report.substr(0, 400);
  EXPECT_NE(report.find("So you could say the static margin is"), std::string::npos);
}
