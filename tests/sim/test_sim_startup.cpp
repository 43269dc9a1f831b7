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
#include "DSFWriter.h"
#include "nav/ksbd.h"
#include "core/terrain_query.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell/hl_mnw.h"
#include "scenery/dsf_test_support.h"
#include "shell/shell_test_support.h"
#include "support/test_support.h"

namespace {

// Land at KSBD: the tile of its degree (34 N, 118 W) in the built-in terrain
// package of the app folder's copy, one crop terrain on a 32 x 32 grid at
// the field's elevation (cells of 1/32 degree sag under half a metre below
// the sphere). Until the demo area's own tiles exist the region is the sea.
void lay_ksbd_land(const AppFolder& app) {
  DSFW_Tile t;
  t.properties = {{"sim/west", "-118"}, {"sim/south", "34"}, {"sim/east", "-117"}, {"sim/north", "35"}};
  t.terrain    = {"terrain/crop_corn.ter"};
  DSFW_Builder b(t);
  dsf_flat_grid_patch(b, -118, 34, 32, ksbd::elev_ft * 0.3048);
  const std::string dir = app.file("Resources/default scenery/Tolvik Library/Earth nav data/+30-120");
  std::filesystem::create_directories(dir);
  const std::string bytes = DSFW_Write(t);
  FILE*             f     = fopen((dir + "/+34-118.dsf").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

}  // namespace

TEST(SimStartup, StartsAtTheStartAirport) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  lay_ksbd_land(app);
  // A resolution file with the language chosen: no question at start.
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path()));
  test_quiet_start();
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
  // On the field, at its elevation, not on the water of an empty region.
  EXPECT_NEAR(f.dob_ele - veh[0].h_eqlbm, ksbd::elev_ft * 0.3048, 1.0);
  EXPECT_FALSE(terrain_is_wet((float)f.dob_x, (float)f.dob_z, TERRAIN_SLOT_USER));

  // A few flying frames, then a normal shut-down.
  mnw.top_win = 0;
  for (int k = 0; k < 3; k++) MACIBM_event_proc();
  EXPECT_STREQ(msc.apt_id_str_NOW, "KSBD");
  MACIBM_finishup(1);
}
