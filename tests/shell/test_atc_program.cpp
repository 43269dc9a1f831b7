// The controller in the whole program: at KSBD, with the mouse at rest, the
// pilot opens the request menu with Return, steps down eleven rows and
// picks the row with Return; the controller's reply is kept, shown in the
// overlay's grey box for 6 s plus 1/8 s a character of the program's clock,
// and spoken where the voice opened. Pictures of the menu and of a list
// level as the program draws them, for a person.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "nav/DO_ATC.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace atc_program {

const char MAIN_FILE[] = "Resources/Preferences/Kavrel 8 Tolvik.prf";

using scripted_run::s_frame;
using scripted_run::s_script;

struct Seen {
  int         pick_frame = 0;
  std::string reply;
  float       timeout = 0, real_at_pick = 0;
  double      before = -1, during = -1, after = -1;  // brightness of the reply box's corner
  double      queued_before = 0, queued_after = 0;
  int         voice = 0;
} s_seen;

class AtcProgram : public scripted_run::ScriptedProgramTest {
protected:
  void SetUp() override {
    scripted_run::ScriptedProgramTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app_.path(), test_res_prefs(1024, 768, 0, 1)));
    test_reset_records();
    no_network_peers();
    s_seen = {};
  }
};

TEST_F(AtcProgram, ReturnDownElevenReturnGetsTheControllersReply) {
  // The reply box's right-hand end, clear of its one line of text: canvas
  // 960..1010 across, 685..725 up (the box spans 680 to 747).
  s_script = [] {
    if (s_frame == 1) make_sure_of_land();
    if (s_frame == 100) {
      s_seen.before        = test_mean_brightness(test_read_frame(1024, 768), 960, 1010, 685, 725);
      s_seen.voice         = mnw.voice_avail;
      s_seen.queued_before = SYS_test_speech_queued_sec();
      press_key(VK_RETURN);
    }
    if (s_frame > 102 && s_frame <= 124 && s_frame % 2 == 0) press_key(VK_DOWN);
    if (s_frame == 130) press_key(VK_RETURN);
    if (s_frame == 132) {
      s_seen.pick_frame   = s_frame;
      s_seen.reply        = stl.verbal_string;
      s_seen.timeout      = stl.verbal_timeout;
      s_seen.real_at_pick = mnw.real_time;
    }
    if (s_frame == 140) {
      s_seen.during = test_mean_brightness(test_read_frame(1024, 768), 960, 1010, 685, 725);
      if (s_seen.voice) {
        SYS_test_speech_wait_synthesized(10000);
        s_seen.queued_after = SYS_test_speech_queued_sec();
      }
    }
    // The world is drawn on the frames whose box is read: frames 100 and
    // 140, and from just before the reply's time is up; the keys go to the
    // menu on undrawn frames as on drawn ones.
    const int next             = s_frame + 1;
    scripted_run::s_draw_every = next == 100 || next == 140 || (s_seen.pick_frame && mnw.real_time > s_seen.timeout + 0.5f)
                                     ? 1
                                     : 1 << 20;
    if (s_seen.pick_frame && s_seen.after < 0 && mnw.real_time > s_seen.timeout + 1.0f) {
      s_seen.after = test_mean_brightness(test_read_frame(1024, 768), 960, 1010, 685, 725);
      close_window();
    }
    if (s_frame > 3000) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  // Row 11: the take-off request at the towered KSBD.
  EXPECT_NE(s_seen.reply.find("cleared for take off runway"), std::string::npos) << s_seen.reply;
  EXPECT_NEAR(s_seen.timeout, s_seen.real_at_pick + 6.0f + 0.125f * (float)s_seen.reply.size(), 0.05f);
  EXPECT_LT(s_seen.during, 0.8 * s_seen.before) << "the grey box darkens the view while the reply shows";
  EXPECT_NEAR(s_seen.after, s_seen.before, 0.1 * s_seen.before) << "and is gone after its time";
  if (s_seen.voice) EXPECT_GT(s_seen.queued_after, s_seen.queued_before);
}

// Pictures for a person from the whole program at KSBD: the request menu
// with its frame on row 3 ("Get AWOS...") after Return and three rows down,
// then, after a second Return, the AWOS list of the region's untowered
// fields with the frame on its fourth entry. Written as atc_menu_program.png
// and atc_list_program.png in the build folder; checked here for the frame
// (one colour along its bottom edge, over what the view showed before) and
// for names standing in the list's first column.
struct Shots {
  std::vector<uint8_t> before, menu, list;
  int                  list_level = -1, list_entries = 0;
} s_shots;

// Pixels of rows y0..y1 (y up), columns x0..x1, that differ between two frames.
int changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      const size_t i = ((size_t)y * 1024 + x) * 4;
      n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    }
  return n;
}
// The share of pixels x0..x1 of row y that have the colour of pixel (x0, y).
double one_colour(const std::vector<uint8_t>& px, int x0, int x1, int y) {
  const uint8_t* c = &px[((size_t)y * 1024 + x0) * 4];
  int            n = 0;
  for (int x = x0; x <= x1; x++) {
    const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
    n += p[0] == c[0] && p[1] == c[1] && p[2] == c[2];
  }
  return n / double(x1 - x0 + 1);
}

TEST_F(AtcProgram, MenuAndAwosListPicturesForAPerson) {
  s_shots  = {};
  s_script = [] {
    // Only the three frames read are drawn (the first frames always
    // are); the keys between go to the menu on undrawn frames as on drawn ones.
    const int next             = s_frame + 1;
    scripted_run::s_draw_every = next == 100 || next == 114 || next == 120 ? 1 : 1 << 20;
    if (s_frame == 1) make_sure_of_land();
    if (s_frame == 100) {
      s_shots.before = test_read_frame(1024, 768);
      press_key(VK_RETURN);
    }
    if (s_frame == 104 || s_frame == 106 || s_frame == 108) press_key(VK_DOWN);
    if (s_frame == 114) {
      s_shots.menu = test_read_frame(1024, 768);
      press_key(VK_RETURN);
    }
    if (s_frame == 120) {
      s_shots.list       = test_read_frame(1024, 768);
      s_shots.list_level = atc.menu_level;
      for (size_t i = 0; i < vec_apt.size(); i++) s_shots.list_entries += use_apt((int)i);
      close_window();
    }
    if (s_frame > 3000) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  ASSERT_EQ(s_shots.list.size(), 1024u * 768u * 4u);
  EXPECT_TRUE(test_write_build_png("atc_menu_program.png", 1024, 768, s_shots.menu));
  EXPECT_TRUE(test_write_build_png("atc_list_program.png", 1024, 768, s_shots.list));

  EXPECT_EQ(s_shots.list_level, 2) << "row 3 opens the AWOS list";
  EXPECT_GT(s_shots.list_entries, 0) << "the region holds untowered fields";
  // The frame: canvas x 3 to 342 (menu) or 3 to 170 (list), rows 705 to
  // 714; its bottom edge one colour where the view underneath was not.
  EXPECT_GT(one_colour(s_shots.menu, 10, 330, 705), 0.95);
  EXPECT_GT(changed(s_shots.before, s_shots.menu, 10, 330, 705, 705), 250);
  EXPECT_GT(one_colour(s_shots.list, 10, 160, 705), 0.95);
  EXPECT_GT(changed(s_shots.before, s_shots.list, 10, 160, 705, 705), 120);
  // Text of the menu's rows 0 to 2 and of the list's first entries.
  EXPECT_GT(changed(s_shots.before, s_shots.menu, 5, 160, 716, 747), 60);
  EXPECT_GT(changed(s_shots.before, s_shots.list, 5, 160, 716, 747), 60);
  EXPECT_GT(changed(s_shots.menu, s_shots.list, 5, 340, 680, 747), 60) << "the list replaced the menu";
}

}  // namespace atc_program
