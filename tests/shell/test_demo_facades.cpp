// Our facades in the running program: one start in a copy of the app folder
// with the demo tiles, on an offscreen window, in this process, at object
// density 6. From the default start, by day, looking toward the apron's
// nearest facade hangar and the town beyond it (the first frame drawn after
// the start the same as the next: the airport in both), and from 200 m short of the
// hangar; both views by night (lit windows); then the region read again at
// density 0 and the first day view once more: the pixels inside the
// hangar's projected box differ. The five pictures are written for a
// person to look at.
// ctest: one process per test (the test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "core/terrain_query.h"
#include "demo_area_start.h"
#include "demo_region.h"
#include "flightmodel/quaternion.h"
#include "pluginhost/TolvPluginSeams.h"
#include "platform/sys_window.h"
#include "render/HLCamera.h"
#include "render/zoom.h"
#include "scenery/INITNAV.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace demo_facades_test {

using Picture = std::vector<uint8_t>;  // 1024 x 768 RGBA, rows bottom first

Picture shoot(const std::string& png) { return demo_shoot(png, demo_box_hook); }

// The aircraft at (x, z) 'up_m' over the ground, heading 'psi_deg', nose
// down 'pitch_deg', still.
void place(double x, double z, float up_m, float psi_deg, float pitch_deg) {
  demo_place_still(x, return_terrain_y((float)x, (float)z, TERRAIN_SLOT_SCENERY) + up_m, z, psi_deg, pitch_deg);
}

}  // namespace demo_facades_test

TEST(DemoFacades, HangarByDensityAndANightView) {
  using namespace demo_facades_test;
  AppFolder app(AppFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok());
  // The field of view a user's file holds: a stored 0 leaves the world undrawn.
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app, false, nullptr, 0, [] {
    set_unit_factors();
    set_clear_weather();
    ren.FOV          = 45.0f;
    stg.draw_objs_06 = 6;
    mnw.tex_res      = 3;  // a first start's image size: at the zeroed 0 a 256-texel wall is 8 texels
  }));
  start_with_demo_tiles(app);
  const std::string err = test_read_file(app.file("Error.out"));
  EXPECT_EQ(err.find("Could not load facade!"), std::string::npos) << err;

  // The start as the program placed it, and the nearest facade hangar of
  // KSBD's tile (34 N, 118 W).
  const double sx = flt[0].dob_x, sz = flt[0].dob_z;
  std::vector<demo::FacadeFootprint> fps;
  demo::place_facades(demo::default_world(), 34, -118, fps);
  double best = 1e30, cx = 0, cz = 0;
  demo_box().corners.clear();
  for (const demo::FacadeFootprint& f : fps) {
    if (demo::facade_names()[(size_t)f.def].find("hangar") == std::string::npos) continue;
    std::vector<std::vector<double>> box;
    double                           mx = 0, mz = 0;
    for (size_t k = 0; k + 1 < f.lonlat.size(); k += 2) {
      double x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, f.lonlat[k + 1], f.lonlat[k], 0);
      const double g = return_terrain_y((float)x, (float)z, TERRAIN_SLOT_SCENERY);
      box.push_back({x, g, z});
      box.push_back({x, g + f.height_m, z});
      mx += x, mz += z;
    }
    mx /= (double)(box.size() / 2), mz /= (double)(box.size() / 2);
    const double d = std::hypot(mx - sx, mz - sz);
    if (d < best) best = d, cx = mx, cz = mz, demo_box().corners = box;
  }
  ASSERT_FALSE(demo_box().corners.empty()) << "no facade hangar in KSBD's tile";
  // Toward the hangar from the start (x east, z south), from 20 m up and
  // nose down 2 degrees: the apron, the hangar and the town behind it.
  const float psi = (float)(std::atan2(cx - sx, -(cz - sz)) * con.radtodeg);
  mnw.paused      = 1;
  place(sx, sz, 20.0f, psi, 2.0f);
  // The first frame drawn after the start, and the next one: paused, they
  // are the same picture, the airport's pavement, markings and objects in
  // both (a first frame without them differed in 303,603 pixels; the first
  // and the next differ in the 81 of the "Paused" label).
  const Picture with = shoot("demo_facades_day_6.png");
  const int     x0 = demo_box().x0, y0 = demo_box().y0, x1 = demo_box().x1, y1 = demo_box().y1;
  {
    MACIBM_event_proc();
    const Picture next = test_read_frame(1024, 768);
    ASSERT_EQ(next.size(), with.size());
    int differ = 0;
    for (size_t k = 0; k + 3 < with.size(); k += 4)
      differ += std::abs(with[k] - next[k]) + std::abs(with[k + 1] - next[k + 1]) +
                    std::abs(with[k + 2] - next[k + 2]) > 24;
    std::printf("the first frame and the next differ in %d pixels\n", differ);
    EXPECT_LT(differ, 1000) << "the first frame after the start against the next";
  }

  // Close by: 200 m short of the hangar on the same line, 10 m up.
  const double back = 200.0 / std::max(best, 200.0);
  const double nx = cx + (sx - cx) * back, nz = cz + (sz - cz) * back;
  place(nx, nz, 10.0f, psi, 2.0f);
  shoot("demo_facades_near_day_6.png");

  // By night (22:00 local, 7.8 hours behind UTC): the lit windows.
  const float day_locl = mnw.locl_time, day_zulu = mnw.zulu_time;
  mnw.locl_time        = 22.0f * 3600.0f;
  mnw.zulu_time        = std::fmod(mnw.locl_time + 7.8f * 3600.0f, 86400.0f);
  place(sx, sz, 20.0f, psi, 2.0f);
  const Picture night = shoot("demo_facades_night_6.png");
  place(nx, nz, 10.0f, psi, 2.0f);
  const Picture near_night = shoot("demo_facades_near_night_6.png");
  mnw.locl_time = day_locl, mnw.zulu_time = day_zulu;
  // The windows' warm light, added over walls that are all but black: none
  // of it without the night images, and the sky and ground hold no such
  // colour at 22:00.
  auto lit = [](const Picture& p) {
    int n = 0;
    for (size_t k = 0; k + 3 < p.size(); k += 4) n += p[k] > 180 && p[k + 1] > 140 && p[k + 2] < 150;
    return n;
  };
  const int lit_far = lit(night), lit_near = lit(near_night);
  std::printf("lit window pixels: %d from the start, %d close by\n", lit_far, lit_near);
  EXPECT_GE(lit_far, 1000);
  EXPECT_GE(lit_near, 4000);

  // Density 0: the region read again without facades; the same view.
  stg.draw_objs_06 = 0;
  load_region(1);
  place(sx, sz, 20.0f, psi, 2.0f);
  const Picture without = shoot("demo_facades_day_0.png");

  // The hangar's box on the screen, and most of its pixels changed.
  ASSERT_GE(x0, 0);
  ASSERT_GE(y0, 0);
  ASSERT_LT(x1, 1024);
  ASSERT_LT(y1, 768);
  ASSERT_GT((x1 - x0) * (y1 - y0), 100) << "the hangar's box is " << x1 - x0 << " x " << y1 - y0 << " pixels";
  int inside = 0, changed = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const size_t k = ((size_t)y * 1024 + x) * 4;
      ++inside;
      changed += std::abs(with[k] - without[k]) + std::abs(with[k + 1] - without[k + 1]) +
                     std::abs(with[k + 2] - without[k + 2]) > 24;
    }
  EXPECT_GE(changed * 2, inside) << changed << " of " << inside << " pixels in the hangar's box";
  std::printf("hangar %.0f m from the start, box %d..%d x %d..%d: %d of %d pixels changed\n", best, x0, x1, y0, y1,
              changed, inside);
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
}
