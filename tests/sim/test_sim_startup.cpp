// The flight start through the program's own start-up, in a fresh copy of
// the app folder on an offscreen window: the planet's data is read and the
// user's aircraft stands at the start airport.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_veh.h"
#include "nav/ksbd.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell/hl_mnw.h"
#include "shell/shell_test_support.h"
#include "support/test_support.h"

TEST(SimStartup, StartsAtTheStartAirport) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  // A resolution file with the language chosen: no question at start.
  std::filesystem::create_directories(app.file("Resources/Preferences"));
  char body[128];
  snprintf(body, sizeof body, "%6d%6d%6d%6d%6d%6d%12.6f%12.6f", 1024, 768, 32, 0, 0, 1, 0.02, 0.02);
  const std::string prefs = std::string("I\r\n804 version\r\n") + body;
  FILE*             f0    = fopen(app.file("Resources/Preferences/Kavrel 8 Resolution.prf").c_str(), "wb");
  ASSERT_NE(f0, nullptr);
  fwrite(prefs.data(), 1, prefs.size(), f0);
  fclose(f0);
  ::testing::internal::CaptureStdout();
  init_sim();
  ::testing::internal::GetCapturedStdout();
  for (const AlertRecord& a : test_alerts()) ADD_FAILURE() << a.l1;

  EXPECT_STREQ(msc.apt_id_str_NOW, "KSBD");
  EXPECT_EQ(msc.loc_apt_wrl, 0);
  EXPECT_EQ(msc.lcl_rwy_ram, 0);
  const flt_struct& f = flt[0];
  // Within the runway's half length (or the ramp beside it) of the centre.
  EXPECT_NEAR(f.dob_lat, ksbd::lat, 0.02);
  EXPECT_NEAR(f.dob_lon, ksbd::lon, 0.02);
  EXPECT_EQ(f.V_msc, 0.0f);
  EXPECT_NEAR(f.dob_y - f.terrain_y_cg, veh[0].h_eqlbm, 1e-3);

  // A few flying frames, then a normal shut-down.
  mnw.top_win = 0;
  for (int k = 0; k < 3; k++) MACIBM_event_proc();
  EXPECT_STREQ(msc.apt_id_str_NOW, "KSBD");
  MACIBM_finishup(1);
}
