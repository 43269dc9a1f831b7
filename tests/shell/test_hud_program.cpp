// The airliner's head-up display as a user meets it: the whole program run
// in this process on an offscreen window in a fresh copy of the app folder,
// the airliner at KSBD in the forward view with its panel, a field of view
// of 45 degrees. With the display switched off the window above the
// glareshield shows the world alone; switched on, the glass folds out and
// the symbology shows within a second and stays: the pictures at 5 s (off)
// and 10 s (on) are written for a person and compared for the display's
// green. On the runway the guidance boxes stand on its centreline ahead:
// the next frame drawn without them (the design's switch off) differs
// there. No symbol shows on the panel's shield under the display. Scrolled
// down to the panel's lower part (the Down arrow), the glass and its
// symbols stay over the world: the panel's rows under it look the same with
// the glass folded away. Only the frames read and the glass's deploying ones
// are drawn. The Sandel HSI, in arc mode, keeps its card on its screen.
// ctest: one process per test
// (the test starts the whole program).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "avionics/p_hud.h"
#include "core/hl_types.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace hud_program_test {

namespace sr = scripted_run;
constexpr int W = 1024, H = 768;
constexpr int kOff = 300, kOn = 330, kRead = 600;  // frames: the picture off, the switch on, the picture on
constexpr int kScrolled = kRead + 120;            // the panel scrolled down and settled: glass out, then folded

struct Seen {
  std::vector<uint8_t> off, on, no_boxes, scrolled, scrolled_folded;
  int                  view = 0;
  float                ratio = 0;
  float                scroll = 0, scroll_down = 0;
  int                  sandel_type = 0;  // slot 9 of the airliner's panel
  float                sandel_x = 0, sandel_y = 0, sandel_size = 0;  // its centre in the window
  int                  panel_top = -1;  // window row (up from the bottom) of the panel's edge under the glass
  int                  panel_top_on = -1;  // the same at the default scroll
} s_seen;

// The window row, counted up from the bottom as the frames read are, of the
// panel's top edge at panel column x: the panel image's lowest wholly clear
// pixel there, moved by the scroll (the forward view draws the panel at the
// window's scale 1).
int panel_top_row(int x) {
  const uint8_t* img = cockpit_array[return_cockpit_array()];
  int y = 0;
  while (y < 1024 && img[((size_t)y * 1024 + x) * 4 + 3] != 0) ++y;
  return (int)std::lround(y - zoom.scroll_pix());
}

// The display's green (the art's ink at full brightness) in a window
// picture: green well above red and blue.
int green_pixels(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &px[((size_t)y * W + x) * 4];
      n += p[1] > 150 && p[1] > p[0] + 60 && p[1] > p[2] + 60;
    }
  return n;
}

class HudProgram : public sr::ScriptedProgramTest {};

TEST_F(HudProgram, AirlinerAtKsbdShowsItsSymbologyOnceSwitchedOn) {
  // The field of view a user's file holds: a stored 0 leaves little of the
  // world drawn.
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, false, nullptr, 0, [] { ren.FOV = 45.0f; }));
  s_seen = {};
  sr::s_script = [] {
    const int f = sr::s_frame, n = f + 1;
    // Drawn: the frame read with the display off, and from the switch on
    // the glass's deploying frames (it moves only while drawn) and the
    // frame read.
    sr::s_draw_every = n == kOff || (n >= kOn && n <= kOn + 40) || n == kRead || n == kRead + 1 || n == kScrolled ||
                               n == kScrolled + 1
                           ? 1
                           : 1 << 20;
    if (f == 1) make_sure_of_land(), stg.HUD_on = 0, ren.hud_brt = 1.0f;
    if (f == kOff) s_seen.off = test_read_frame(W, H);
    if (f == kOn) stg.HUD_on = 1;
    if (f == kRead) {
      s_seen.view  = ren.view_type_act;
      s_seen.ratio = HUD_test_deploy_ratio();
      s_seen.on    = test_read_frame(W, H);
      s_seen.sandel_type = veh[0].ins_type[9], s_seen.sandel_size = veh[0].ins_size[9];
      s_seen.sandel_x = veh[0].ins_x[9] + mnw.extra_sx, s_seen.sandel_y = veh[0].ins_y[9] - zoom.scroll_pix();
      s_seen.panel_top_on = panel_top_row(300);
      veh[0].has_HOOPS_HUD = 0;
    }
    if (f == kRead + 1) {
      s_seen.no_boxes = test_read_frame(W, H);
      press_key(VK_DOWN);  // from the centre stop to the lower one
    }
    if (f == kScrolled) {
      s_seen.scrolled    = test_read_frame(W, H);
      s_seen.scroll      = zoom.scroll_pix();
      s_seen.scroll_down = zoom.Pscroll_DN[return_cockpit_array()];
      s_seen.panel_top   = panel_top_row(300);
      // Folded at once: the next frame shows the same panel without it.
      stg.HUD_on = 0;
      HUD_test_set_deploy_ratio(0.0f);
    }
    if (f == kScrolled + 1) {
      s_seen.scrolled_folded = test_read_frame(W, H);
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  HUD_test_set_deploy_ratio(0.0f);

  EXPECT_TRUE(test_alerts().empty()) << test_alerts()[0].l1;
  ASSERT_EQ(s_seen.on.size(), (size_t)W * H * 4);
  ASSERT_EQ(s_seen.off.size(), (size_t)W * H * 4);
  EXPECT_TRUE(test_write_build_png("hud_program_ksbd_off.png", W, H, s_seen.off));
  EXPECT_TRUE(test_write_build_png("hud_program_ksbd_on.png", W, H, s_seen.on));
  EXPECT_EQ(s_seen.view, 1500);
  EXPECT_GT(s_seen.ratio, 0.999f) << "the glass out";
  // The display's field about its centre (512, 560 on the panel, which the
  // forward view shows unscrolled at the window's scale of 1).
  const int off = green_pixels(s_seen.off, 292, 430, 732, 690), on = green_pixels(s_seen.on, 292, 430, 732, 690);
  std::printf("display green: %d off, %d on\n", off, on);
  EXPECT_LT(off, 50) << "nothing of the display while off";
  EXPECT_GT(on, off + 1500) << "the ladder, tapes and read-outs";
  // Nothing of the display on the panel's shield under it: the panel, in
  // front of the glass, hides every symbol there (the heading rose's foot
  // drew 83 green pixels on it before, 88 scrolled), at the default scroll
  // and scrolled down (below).
  ASSERT_GT(s_seen.panel_top_on, 40);
  const int on_shield = green_pixels(s_seen.on, 292, s_seen.panel_top_on - 40, 732, s_seen.panel_top_on);
  std::printf("display green on the shield: %d\n", on_shield);
  EXPECT_EQ(on_shield, 0) << "symbols over the panel";
  // The lowest read-outs, ground speed and the altimeter setting, on the
  // glass over the shield's top.
  EXPECT_GT(green_pixels(s_seen.on, 300, s_seen.panel_top_on, 390, s_seen.panel_top_on + 16), 10) << "ground speed";
  EXPECT_GT(green_pixels(s_seen.on, 640, s_seen.panel_top_on, 730, s_seen.panel_top_on + 16), 10) << "altimeter setting";
  // The boxes: pixels of the display's field under its centre row (the
  // runway ahead lies below the horizon) that change without them.
  ASSERT_EQ(s_seen.no_boxes.size(), s_seen.on.size());
  EXPECT_TRUE(test_write_build_png("hud_program_ksbd_no_boxes.png", W, H, s_seen.no_boxes));
  int changed = 0;
  for (int y = 430; y < 560; ++y)
    for (int x = 292; x < 732; ++x) {
      const uint8_t *a = &s_seen.on[((size_t)y * W + x) * 4], *b = &s_seen.no_boxes[((size_t)y * W + x) * 4];
      changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
    }
  std::printf("pixels the boxes change: %d\n", changed);
  EXPECT_GT(changed, 300) << "the runway's outline and boxes";
  EXPECT_GT(green_pixels(s_seen.on, 292, 430, 732, 560), green_pixels(s_seen.no_boxes, 292, 430, 732, 560));

  // The Sandel HSI (slot 9: 569 at (773, 364), 0.62 of its 144-pixel
  // screen, 89 pixels) in arc mode: its card's marks stay on its screen,
  // none on the panel's face in the 16 rows under it.
  {
    const float half = 0.5f * 144 * s_seen.sandel_size;
    const int   x0 = (int)std::lround(s_seen.sandel_x - half) + 3, x1 = (int)std::lround(s_seen.sandel_x + half) - 3;
    const int   y1 = (int)std::lround(s_seen.sandel_y - half) - 1;
    int         marks = 0;
    for (int y = y1 - 16; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &s_seen.on[((size_t)y * W + x) * 4];
        marks += p[0] > 170 && p[1] > 170 && p[2] > 170;
      }
    std::printf("the Sandel HSI's card marks under its screen (x %d to %d, rows %d to %d): %d\n", x0, x1, y1 - 16, y1, marks);
    EXPECT_EQ(s_seen.sandel_type, 569);
    ASSERT_GT(x1, x0);
    EXPECT_EQ(marks, 0) << "the rose over the panel under the screen";
  }

  // Scrolled down: the glass's left and right edges (columns no symbol
  // reaches) over the panel's rows look as the panel does without the
  // glass, and over the world above still show it.
  ASSERT_EQ(s_seen.scrolled.size(), s_seen.on.size());
  ASSERT_EQ(s_seen.scrolled_folded.size(), s_seen.on.size());
  EXPECT_TRUE(test_write_build_png("hud_program_ksbd_scrolled.png", W, H, s_seen.scrolled));
  EXPECT_TRUE(test_write_build_png("hud_program_ksbd_scrolled_folded.png", W, H, s_seen.scrolled_folded));
  EXPECT_NEAR(s_seen.scroll, s_seen.scroll_down, 1.0f) << "the panel at its lower stop";
  std::printf("scrolled %.1f: the panel's edge at window row %d\n", s_seen.scroll, s_seen.panel_top);
  auto glass_seen = [&](int y0, int y1) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, H); ++y)
      for (int x : {291, 292, 293, 294, 295, 729, 730, 731, 732, 733}) {
        const uint8_t *a = &s_seen.scrolled[((size_t)y * W + x) * 4], *b = &s_seen.scrolled_folded[((size_t)y * W + x) * 4];
        n += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 12;
      }
    return n;
  };
  ASSERT_GT(s_seen.panel_top, 0);
  const int over_panel = glass_seen(s_seen.panel_top - 120, s_seen.panel_top - 1);
  const int over_world = glass_seen(s_seen.panel_top + 1, s_seen.panel_top + 60);
  std::printf("glass pixels over the panel %d, over the world %d\n", over_panel, over_world);
  EXPECT_EQ(over_panel, 0) << "the glass over the panel's top edge";
  EXPECT_EQ(green_pixels(s_seen.scrolled, 292, std::max(s_seen.panel_top - 40, 0), 732, s_seen.panel_top), 0)
      << "symbols over the panel, scrolled";
  EXPECT_GT(over_world, 200) << "the glass over the world";
}

}  // namespace hud_program_test
