// The views of the whole program, as a user switches them: the program run
// in this process on an offscreen window in a fresh copy of the app folder,
// paused on KSBD's runway, the view keys pressed by a script run just before
// each buffer swap, each view read back there and written as a PNG in the
// build folder for a person to look at.
// ctest: one process per test (the test starts the whole program).

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/terrain_query.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "models/pln_plot.h"
#include "render/zoom.h"
#include "scenery/hl_least_scenery.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "camera_at_rest.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "support/picture_support.h"

namespace view_pictures_test {

constexpr int W = 1024, H = 768;

namespace sr = scripted_run;

void key_event(int kind, int vk) {
  SysInput in;
  in.kind = kind;
  in.vk   = vk;
  SYS_inject_input(in);
}
void press(int vk) {
  key_event(SYS_IN_KEYDOWN, vk);
  key_event(SYS_IN_KEYUP, vk);
}


// The key of a view: the character its command slot holds, as the keyboard
// types it (a letter or digit, Shift for capitals); 1542 is Ctrl + ";".
struct ViewKey {
  int         view, slot;  // slot -1: Ctrl + ";"
  const char* name;
};
const ViewKey VIEWS[] = {{1500, 77, "forward"}, {1511, 81, "rear"},     {1516, 83, "tower"},
                         {1517, 84, "runway"},  {1519, 85, "chase"},    {1520, 86, "orbit"},
                         {1542, -1, "free"}};

// False when the slot's character is none the keyboard can type here.
bool press_view_key(const ViewKey& v) {
  if (v.slot < 0) {
    key_event(SYS_IN_KEYDOWN, VK_CONTROL);
    press(VK_OEM_1);
    key_event(SYS_IN_KEYUP, VK_CONTROL);
    return true;
  }
  const int c = (unsigned char)mnw.key[v.slot];
  if (std::islower(c) || std::isdigit(c)) {
    press(std::toupper(c));
    return true;
  }
  if (std::isupper(c)) {
    key_event(SYS_IN_KEYDOWN, VK_SHIFT);
    press(c);
    key_event(SYS_IN_KEYUP, VK_SHIFT);
    return true;
  }
  return false;
}

struct Seen {
  int   view = 0;
  float eye[3] = {0, 0, 0};
  float ground = 0, psi = 0, the = 0, y1 = 0, y2 = 0, cock_psi = 0, cock_the = 0;
  int   cockpit_object = 0;
  int   frames = 0;  // frames until the camera came to rest
  bool  typed = false;
};
std::vector<Seen> s_seen;

constexpr int FIRST_FRAME = 90;   // the flight has started and settled
// Frames a view may take to come to rest: the tower and runway cameras
// glide in, the chase and orbit cameras swing round. A view's picture is
// its first frame drawn with the same camera as the frame before (the
// camera at rest), at the latest its PER_VIEW-th frame.
constexpr int PER_VIEW = 150;
// The view key goes in at a view's first frame, the free view's pointer at
// its second: the camera is compared from the fourth frame on.
constexpr int FIRST_COMPARED = 4;

size_t                s_view = 0;  // the view now shown, an index into VIEWS
camera_at_rest::Watch s_camera;
// Only the frames of the pictures draw the world: once the camera has come
// to rest (or at its PER_VIEW - 1-th frame) the next frame is drawn, and
// its picture taken, the camera as it came to rest. The frames between move
// the camera as drawn ones do.
bool s_drawn_now = false;  // the world was drawn in this frame

TEST(ViewPictures, EachViewFromKsbdsRunway) {
  AppFolder app;
  if (!app.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(W, H, 0, 1)));
  test_reset_records();
  sr::s_clock = 1000.0, sr::s_frame = 0;
  s_seen.clear();
  s_view = 0;
  s_camera.restart();
  SYS_test_reset_input();
  EVENT_test_set_clock(sr::clock);
  EVENT_test_set_before_swap(sr::before_swap);
  s_drawn_now  = false;
  sr::s_script = [] {
    const bool drawn = s_drawn_now || sr::s_frame < sr::kDrawnFirstFrames;
    s_drawn_now      = false;
    sr::s_draw_every = 1 << 20;
    if (sr::s_frame == 1) make_sure_of_land();
    if (sr::s_frame == 2) mnw.paused = 1;
    if (sr::s_frame < FIRST_FRAME) return;
    if (s_view >= sizeof VIEWS / sizeof VIEWS[0]) {
      close_window();
      return;
    }
    const ViewKey& v = VIEWS[s_view];
    const int      f = s_camera.frames();
    if (f == 0) {
      Seen s;
      s.typed = press_view_key(v);
      s_seen.push_back(s);
    }
    // The free view pans while the pointer is off the mouse-flying centre:
    // rest it there (window pixels from the top left).
    if (f == 1 && v.view == 1542) {
      SysInput in;
      in.kind = SYS_IN_MOUSEMOVE;
      in.x    = (int)std::lround(veh[0].HUD_ctr_x + mnw.extra_sx);
      in.y    = H - (int)std::lround((veh[0].HUD_ctr_y[0] - zoom.scroll_pix()) * mnw.xy_scale_coc);
      SYS_inject_input(in);
    }
    const bool rest = s_camera.at_rest(FIRST_COMPARED) || s_camera.frames() >= PER_VIEW - 1;
    if (rest && !drawn) {
      sr::s_draw_every = 1;
      s_drawn_now      = true;
      return;
    }
    if (rest) {
      Seen& s   = s_seen.back();
      s.view    = ren.view_type_act;
      s.eye[0]  = ren.view_xyz[0], s.eye[1] = ren.view_xyz[1], s.eye[2] = ren.view_xyz[2];
      s.ground  = return_terrain_y(s.eye[0], s.eye[2], 10);
      s.psi     = ren.final_psi, s.the = ren.final_the;
      s.y1 = mnw.y1_rat, s.y2 = mnw.y2_rat;
      s.cock_psi = ren.cockpit_psi, s.cock_the = ren.cockpit_the, s.cockpit_object = plot_OBJ7_cock();
      s.frames  = s_camera.frames();
      const std::vector<uint8_t> px = test_read_frame(W, H);
      EXPECT_TRUE(test_write_build_png(std::string("view_program_") + std::to_string(v.view) + "_" + v.name + ".png",
                                       W, H, px));
      s_view++;
      s_camera.restart();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EVENT_test_set_clock(nullptr);
  EVENT_test_set_before_swap(nullptr);
  EVENT_test_set_draw_every(1);
  sr::s_script = nullptr;

  ASSERT_EQ(s_seen.size(), sizeof VIEWS / sizeof VIEWS[0]);
  for (size_t i = 0; i < s_seen.size(); i++) {
    const Seen& s = s_seen[i];
    if (!s.typed) {
      ADD_FAILURE() << VIEWS[i].name << ": its slot holds no key the script can type";
      continue;
    }
    EXPECT_EQ(s.view, VIEWS[i].view) << VIEWS[i].name;
    EXPECT_GE(s.eye[1], s.ground) << VIEWS[i].name << ": above the ground";
    std::printf("%s %d: eye %.1f %.1f %.1f ground %.1f, heading %.1f pitch %.1f, y ratios %.3f %.3f, head turned %.2f %.2f, cockpit object %d, at rest after %d frames\n",
                VIEWS[i].name, s.view, s.eye[0], s.eye[1], s.eye[2], s.ground, s.psi, s.the, s.y1, s.y2, s.cock_psi,
                s.cock_the, s.cockpit_object, s.frames);
  }
}

}  // namespace view_pictures_test
