// The controller in the whole program: at KSBD, with the mouse at rest, the
// pilot opens the request menu with Return, steps down eleven rows and
// picks the row with Return; the controller's reply is kept, shown in the
// overlay's grey box for 6 s plus 1/8 s a character of the program's clock,
// and spoken where the voice opened.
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
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace atc_program {

const char MAIN_FILE[] = "Resources/Preferences/Kavrel 8 Tolvik.prf";

double s_clock = 1000.0;
int    s_frame = 0;
void (*s_script)() = nullptr;

double clock_now() { return s_clock; }
void   before_swap() {
  s_frame++;
  s_clock += 1.0 / 60.0;
  if (s_script) s_script();
}

// Mean brightness (0..255) of the canvas block x0..x1, y0..y1 (y up) of a
// 1024 x 768 frame.
double brightness(const std::vector<uint8_t>& px, int x0, int x1, int y0, int y1) {
  double sum = 0;
  int    n   = 0;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
      sum += (p[0] + p[1] + p[2]) / 3.0;
      n++;
    }
  return sum / n;
}

struct Seen {
  int         pick_frame = 0;
  std::string reply;
  float       timeout = 0, real_at_pick = 0;
  double      before = -1, during = -1, after = -1;  // brightness of the reply box's corner
  double      queued_before = 0, queued_after = 0;
  int         voice = 0;
} s_seen;

class AtcProgram : public ::testing::Test {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app_.path(), test_res_prefs(1024, 768, 0, 1)));
    test_reset_records();
    no_network_peers();
    s_clock = 1000.0;
    s_frame = 0;
    s_seen  = {};
    SYS_test_reset_input();
    EVENT_test_set_clock(clock_now);
    EVENT_test_set_before_swap(before_swap);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    s_script = nullptr;
  }
  AppFolder app_;
};

TEST_F(AtcProgram, ReturnDownElevenReturnGetsTheControllersReply) {
  // The reply box's right-hand end, clear of its one line of text: canvas
  // 960..1010 across, 685..725 up (the box spans 680 to 747).
  s_script = [] {
    if (s_frame == 1) make_sure_of_land();
    if (s_frame == 100) {
      s_seen.before        = brightness(test_read_frame(1024, 768), 960, 1010, 685, 725);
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
      s_seen.during = brightness(test_read_frame(1024, 768), 960, 1010, 685, 725);
      if (s_seen.voice) {
        SYS_test_speech_wait_synthesized(10000);
        s_seen.queued_after = SYS_test_speech_queued_sec();
      }
    }
    if (s_seen.pick_frame && s_seen.after < 0 && mnw.real_time > s_seen.timeout + 1.0f) {
      s_seen.after = brightness(test_read_frame(1024, 768), 960, 1010, 685, 725);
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

}  // namespace atc_program
