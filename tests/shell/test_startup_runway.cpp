// The program started in this process on the generated planet: KSBD's
// runway is built by the region finish, the aircraft rests on its strip,
// and the terrain query under the user's aircraft answers from it.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_msc.h"
#include "core/terrain_query.h"
#include "core/hl_types_veh.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"

TEST(StartupRunway, KSBDRunwayAnswersFromItsStrip) {
  AppFolder app;
  ASSERT_TRUE(app.ok());
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path()));
  EndRunWithTheTest end_run;
  test_quiet_start();

  ASSERT_LT((size_t)msc.loc_apt_wrl, vec_apt.size());
  const vec_apt_struct& a = vec_apt[(size_t)msc.loc_apt_wrl];
  ASSERT_STREQ(a.apt_id, "KSBD");
  const vec_rwy_struct& r = a.rwy[0];
  ASSERT_GE(r.geo_ind, 0);
  ASSERT_LT((size_t)r.geo_ind, vec_rwy_geo.size());
  const vec_rwy_geo_struct& g = vec_rwy_geo[(size_t)r.geo_ind];
  // 3048 m by 61 m: 50 segments and 4 of precision markings; a wide
  // threshold, no side letter, numbers 6 and 24.
  ASSERT_EQ(g.vec_rwy_pol.size(), 55u);
  EXPECT_EQ(g.vec_rwy_pol[0].tex, 13);
  EXPECT_EQ(g.vec_rwy_pol[1].tex, 21);
  EXPECT_EQ(g.vec_rwy_pol[2].tex, 33);
  EXPECT_EQ(g.vec_rwy_pol[51].tex, 69);
  EXPECT_EQ(g.vec_rwy_pol[52].tex, 21);
  EXPECT_EQ(g.vec_rwy_pol[53].tex, 13);
  EXPECT_EQ(g.vec_rwy_pol[54].tex, 1);
  // 358358 at L = 100 from each end: 202 edge, 99 centre, 16 bar, 2 strobe,
  // 156 touchdown, 156 approach white, 44 red, 4 indicator, 1 flasher.
  EXPECT_EQ(g.vec_apt_lit.size(), 2u * 680u);

  // The aircraft, placed at the runway's end, rests on the strip.
  EXPECT_EQ(env.over_rwy_last, 1);
  EXPECT_NEAR(flt[0].dob_y - veh[0].h_eqlbm, flt[0].terrain_y_cg, 1e-3);
  EXPECT_NEAR(flt[0].terrain_y_cg, g.vec_rwy_pol[0].xyz[0][1], 0.5) << "the strip's height near its first end";

  // The middle of the strip, between cross-sections 27 and 28, through the
  // user's slot: the runway's plane.
  const vec_rwy_pol_struct& s = g.vec_rwy_pol[27];
  const vec_rwy_pol_struct& t = g.vec_rwy_pol[28];
  const float x = 0.25f * (s.xyz[0][0] + s.xyz[1][0] + t.xyz[0][0] + t.xyz[1][0]);
  const float z = 0.25f * (s.xyz[0][2] + s.xyz[1][2] + t.xyz[0][2] + t.xyz[1][2]);
  int                       fa, fr, fg, fp;
  ASSERT_EQ(find_rwy_pol(&fa, &fr, &fg, &fp, x, z), 1);
  EXPECT_EQ(fg, r.geo_ind);
  EXPECT_EQ(fr, 0);
  EXPECT_EQ(fp, 28) << "between cross-sections 27 and 28";
  env.over_carr = env.over_frig = env.over_obs_last = 0;
  const float y = return_terrain_y(x, z, TERRAIN_SLOT_USER);
  EXPECT_EQ(env.over_rwy_this, 1);
  EXPECT_EQ(env.surf_tex, (uint8_t)'q');
  // The strip's height there, give or take the surface's bumps (2 cm).
  EXPECT_NEAR(y, 0.25f * (s.xyz[0][1] + s.xyz[1][1] + t.xyz[0][1] + t.xyz[1][1]), 0.05f);
}
