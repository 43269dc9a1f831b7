// The scene of the moment in the whole program: the program run in this
// process on an offscreen window in a fresh copy of the app folder with the
// demo tiles, paused on KSBD's runway; the orbit view with the aircraft in
// the middle, then the chase view with the flight path and NAV1 on KSBD's
// ILS, the aircraft set 16 km out on the approach, above the glide slope,
// looking down the course (approach boxes narrowing down the glide slope to
// the threshold ahead, the marker frames where the nav data has markers).
// Each is read back just before the swap and written as a PNG in the build
// folder for a person.
// ctest: one process per test (the test starts the whole program).

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace scene_pictures_test {

constexpr int W = 1024, H = 768;

namespace sr = scripted_run;

// NAV1 on the first ILS localiser (type 4) of the nav data named after
// KSBD, with its glide slope (type 6, slope packed as 100000 x degrees plus
// the course); false when the data has none.
bool tune_ksbd_ils() {
  int loc = -1, gs = -1;
  for (size_t i = 0; i < vec_nav.size(); i++) {
    const vec_nav_struct& n = vec_nav[i];
    if (!std::strstr(n.nav_name, "KSBD") && !std::strstr(n.nav_name, "SAN BERNARDINO")) continue;
    if (n.type == 4 && loc < 0) loc = (int)i;
    if (n.type == 6 && gs < 0) gs = (int)i;
  }
  if (loc < 0 || gs < 0) return false;
  const vec_nav_struct &l = vec_nav[(size_t)loc], &g = vec_nav[(size_t)gs];
  double                x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, l.lat, l.lon, l.ele_mtrs);
  nav.X_nav[0] = (float)x, nav.Y_nav[0] = (float)y, nav.Z_nav[0] = (float)z;
  xdob_xyz_with_latlonel(&x, &y, &z, g.lat, g.lon, g.ele_mtrs);
  nav.X_gls[0] = (float)x, nav.Y_gls[0] = (float)y, nav.Z_gls[0] = (float)z;
  nav.nav_type[0]        = 4;
  nav.slope[0]           = g.psi_true >= 100000.0f ? std::floor(g.psi_true / 1000.0f) / 100.0f : 3.0f;
  nav.sel_crs_true[0][0] = l.psi_true;
  stl.nav_name[0]        = l.nav_name;
  return true;
}

// The aircraft on NAV1's approach, 'out_m' metres before the glide slope's
// point, 'above_m' over the path, heading down the course, level and still
// (the chase camera then looks along the heading). The boxes start from the
// point on the course abreast of the glide-slope antenna, as the scene pass
// puts them.
void place_on_approach(float out_m, float above_m) {
  const float crs = nav.sel_crs_true[0][0] * con.degtorad, co = std::cos(crs), si = std::sin(crs);
  const float gx = nav.X_gls[0] - nav.X_nav[0], gy = nav.Y_gls[0] - nav.Y_nav[0], gz = nav.Z_gls[0] - nav.Z_nav[0];
  const float g  = std::sqrt(gx * gx + gy * gy + gz * gz);
  const float x0 = nav.X_nav[0] - g * si, y0 = nav.Y_nav[0], z0 = nav.Z_nav[0] + g * co;
  flt_struct& f  = flt[0];
  f.dob_x        = x0 - out_m * si;
  f.dob_y        = y0 + out_m * std::tan(nav.slope[0] * con.degtorad) + above_m;
  f.dob_z        = z0 + out_m * co;
  f.vx = f.vy = f.vz = 0;
  f.psi = nav.sel_crs_true[0][0], f.the = 0, f.phi = 0;
  f.sin_psi = si, f.cos_psi = co, f.sin_the = 0, f.cos_the = 1, f.sin_phi = 0, f.cos_phi = 1;
}

struct Shot {
  int  view = 0;
  bool typed = false, tuned = false;
  int  centre_lit = 0;  // pixels of the middle 41 x 41 unlike the corner's colour
  // Chase view: pixels the approach boxes change (the same frame drawn again
  // without them), and of those the ones the boxes' white brightens.
  int boxed = 0, brighter = 0;
};
std::vector<Shot> s_shots;

constexpr int FIRST_FRAME = 90, PER_VIEW = 150;

int unlike_corner(const std::vector<uint8_t>& px) {
  const uint8_t* c = &px[((size_t)(H - 40) * W + 40) * 4];
  int            n = 0;
  for (int y = H / 2 - 20; y <= H / 2 + 20; y++)
    for (int x = W / 2 - 20; x <= W / 2 + 20; x++) {
      const uint8_t* p = &px[((size_t)y * W + x) * 4];
      n += std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]) > 60;
    }
  return n;
}

TEST(ScenePictures, OrbitAndChaseWithTheApproachBoxes) {
  AppFolder app(AppFolder::DEMO_TILES);
  if (!app.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(W, H, 0, 1)));
  test_reset_records();
  sr::reset();
  s_shots.clear();
  SYS_test_reset_input();
  EVENT_test_set_clock(sr::clock);
  EVENT_test_set_before_swap(sr::before_swap);
  // Orbit (command slot 86), then chase (85).
  static const int slots[2] = {86, 85};
  static const char* names[2] = {"orbit", "chase_ils"};
  sr::s_script = [] {
    // Only each view's last two frames draw the world (the ones read); the
    // frames between move the camera to rest as drawn ones do.
    const int next   = sr::s_frame + 1 - FIRST_FRAME;
    sr::s_draw_every = next >= 0 && next < 2 * PER_VIEW && next % PER_VIEW >= PER_VIEW - 2 ? 1 : 1 << 20;
    if (sr::s_frame == 1) make_sure_of_land();
    if (sr::s_frame == 2) mnw.paused = 1;
    if (sr::s_frame < FIRST_FRAME) return;
    const int k = (sr::s_frame - FIRST_FRAME) / PER_VIEW, f = (sr::s_frame - FIRST_FRAME) % PER_VIEW;
    if (k >= 2) {
      close_window();
      return;
    }
    if (f == 0) {
      Shot s;
      s.typed = press_slot_key(slots[k]);
      s_shots.push_back(s);
    }
    static std::vector<uint8_t> with_boxes;
    if (k == 1) {
      // The last frame is drawn again without the boxes.
      ren.show_path        = f >= PER_VIEW - 2 ? 0 : 4;
      s_shots.back().tuned = tune_ksbd_ils();
      if (s_shots.back().tuned) place_on_approach(16000, 60);
      if (f == PER_VIEW - 2) with_boxes = test_read_frame(W, H);
    }
    if (k == 1 && f == PER_VIEW - 1) {
      Shot&                      s       = s_shots.back();
      const std::vector<uint8_t> without = test_read_frame(W, H);
      for (size_t i = 0; i + 3 < without.size(); i += 4) {
        int diff = 0, sum = 0;
        for (int c = 0; c < 3; c++)
          diff += std::abs(with_boxes[i + c] - without[i + c]), sum += with_boxes[i + c] - without[i + c];
        s.boxed += diff > 30;
        s.brighter += diff > 30 && sum > 0;
      }
      s.view = ren.view_type_act;
      EXPECT_TRUE(test_write_build_png("scene_program_chase_ils.png", W, H, with_boxes));
      EXPECT_TRUE(test_write_build_png("scene_program_chase_ils_no_boxes.png", W, H, without));
      return;
    }
    if (f == PER_VIEW - 1) {
      Shot& s = s_shots.back();
      s.view  = ren.view_type_act;
      const std::vector<uint8_t> px = test_read_frame(W, H);
      s.centre_lit                  = unlike_corner(px);
      EXPECT_TRUE(test_write_build_png(std::string("scene_program_") + names[k] + ".png", W, H, px));
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EVENT_test_set_clock(nullptr);
  EVENT_test_set_before_swap(nullptr);
  EVENT_test_set_draw_every(1);
  sr::s_script = nullptr;

  ASSERT_EQ(s_shots.size(), 2u);
  EXPECT_TRUE(s_shots[0].typed && s_shots[1].typed);
  EXPECT_TRUE(s_shots[1].tuned) << "KSBD's ILS in the nav data";
  // The orbit view looks at the aircraft: it fills the middle of the picture.
  EXPECT_GT(s_shots[0].centre_lit, 200) << "view " << s_shots[0].view;
  // The boxes lie ahead on the approach: lines across the picture, drawn
  // in half-transparent white.
  EXPECT_GT(s_shots[1].boxed, 2000);
  EXPECT_GT(s_shots[1].brighter, s_shots[1].boxed * 9 / 10);
  std::printf("orbit view %d: %d middle pixels unlike the corner; chase view %d: %d pixels from the boxes, %d brighter\n",
              s_shots[0].view, s_shots[0].centre_lit, s_shots[1].view, s_shots[1].boxed, s_shots[1].brighter);
}

}  // namespace scene_pictures_test
