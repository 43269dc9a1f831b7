// The demo area's region shift in the running program: a start in a copy of
// the app folder with the generated tiles, on an offscreen window, in this
// process, then a move east. Apart from the demo area's other whole-program
// tests, which read the generator's own terrain to compare: this one needs
// only the tiles the app folder holds.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_xdeg.h"
#include "demo_area_start.h"
#include "nav/ksbd.h"
#include "platform/sys_window.h"
#include "scenery/INITNAV.h"
#include "shell/hl_mnw.h"
#include "shell_test_support.h"

// A region shift: 60 km east of KSBD the region moves a column east and
// loads generated tiles only.
TEST(DemoArea, ShiftEastLoadsGeneratedTilesOnly) {
  constexpr double kPi = 3.14159265358979323846;
  AppFolder app(AppFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok());
  start_with_demo_tiles(app);
  CapturedOutput capture;
  check_for_shift(ksbd::lat, ksbd::lon + 60.0 / (111.32 * std::cos(ksbd::lat * kPi / 180.0)) + 0.6);
  const std::string out = capture.text();
  EXPECT_NE(out.find("Will read scenery file lat="), std::string::npos) << out;
  EXPECT_GT(env.lon_wes, -119.0f);
  for (int lon_os = 0; lon_os < 3; ++lon_os)
    for (int lat_os = 0; lat_os < 2; ++lat_os) {
      bool land = false;
      for (const xlay_struct& l : xdeg[lon_os][lat_os].tex_layers) land |= l.plane_tex_ref != 128;
      EXPECT_TRUE(land) << lon_os << "," << lat_os;
    }
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
}
