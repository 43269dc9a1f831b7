// The demo area's objects in the running program: what each density
// setting keeps, and where.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "core/hl_types.h"
#include "core/terrain_query.h"
#include "demo_region.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_window.h"
#include "scenery/INITNAV.h"
#include "shell/SIM_MAIN.h"
#include "shell/hl_mnw.h"
#include "shell_test_support.h"

namespace {

// The placements a tile keeps at a density setting: the loader counts every
// placement offered from 1 and keeps the required definitions always (from
// setting 1 up, "1/k"), the others when 36 x randrat[count mod 10000] falls
// below the setting squared.
size_t expected_kept(const std::vector<demo::Placement>& p, int setting) {
  size_t kept = 0, count = 0;
  for (const demo::Placement& o : p) {
    ++count;
    if (setting >= 1 && o.def >= demo::required_objects()) {
      ++kept;
      continue;
    }
    const double r = randrat[count % RANDRAT_COUNT];
    if ((int)(36.0 * r) + 1 <= setting * setting) ++kept;
  }
  return kept;
}

}  // namespace

TEST(DemoAreaObjects, EachSettingKeepsTheRequiredAndThinsTheRestOnTheGround) {
  AppFolder app(AppFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok());
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path()));
  test_quiet_start();
  for (const AlertRecord& a : test_alerts()) ADD_FAILURE() << a.l1 << " " << a.l4;

  demo::World w = demo::default_world();
  std::string error;
  const std::vector<vec_apt_struct> kept_apts = vec_apt;
  ASSERT_TRUE(demo::load_airports(app.path(), w, &error)) << error;
  vec_apt = kept_apts;

  for (int setting : {0, 1, 6}) {
    stg.draw_objs_06 = setting;
    ::testing::internal::CaptureStdout();
    load_region(1);
    ::testing::internal::GetCapturedStdout();
    // The demo area's own models (the NAVAID objects come from the library).
    std::set<int32_t> ours;
    for (const auto& [path, index] : vec_mod_index)
      if (path.find("Tolvik Default Demo Area") != std::string::npos) ours.insert(index);
    for (int lon_os = 0; lon_os < 3; ++lon_os)
      for (int lat_os = 0; lat_os < 2; ++lat_os) {
        std::vector<demo::Placement> p;
        demo::place_objects(w, 33 + lat_os, -119 + lon_os, p);
        size_t placed = 0;
        double worst  = 0;
        for (xlay_struct& l : xdeg[lon_os][lat_os].tex_layers)
          for (auto& level : l.objct_buckets.mItems)
            for (auto& cell : level)
              for (scene_objct_struct* o : cell.second) {
                if (!o || !ours.count(o->M_SIM)) continue;
                ++placed;
                const float y = return_terrain_y(o->xyz[0], o->xyz[2], TERRAIN_SLOT_SCENERY);
                worst         = std::max(worst, (double)std::fabs(y - o->xyz[1]));
              }
        EXPECT_EQ(placed, expected_kept(p, setting)) << "setting " << setting << " tile " << lon_os << "," << lat_os;
        EXPECT_LT(worst, 0.05) << "setting " << setting;
        if (setting == 0) {
          EXPECT_EQ(placed, 0u);
        }
      }
  }
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
}
