// Approach vectors in the whole program: the trainer started 10 nm out on
// KSBD's runway-06 final at 3000 ft by the custom start, held level on a
// virtual joystick, the pilot asks for the ILS through the request menu
// (Return, row 14, the aid in the list, Return); the
// controller's first vector shows in the overlay's text box and is spoken
// where the voice opened, and one or two calls later, established on the
// localizer, the pilot is cleared and sent to the tower. A picture of each
// of the two replies for a person.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_stg.h"
#include "nav/DO_ATC.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "support/picture_support.h"

namespace atc_approach_program {

// Runway 06's ILS, picked from the list by its name as the pilot reads it.
constexpr char AID[] = "KSBD 06 ILS";

// The frame clock runs 0.08 s a frame, the longest flight-model step, so
// that the controller's 20 to 40 s between calls take few frames.
constexpr double kStepSeconds = 0.08;
using scripted_run::s_frame;

struct Seen {
  int                  state = 0, wait_until = 0;
  int                  list_pos = -1;  // the aid's place in the ILS list
  int                  vector_frame = 0, cleared_frame = 0;
  float                pick_time = 0, vector_time = 0, cleared_time = 0;
  std::string          vector, cleared, command;
  int                  phase = -1, voice = 0;
  double               before = -1, during = -1;
  double               queued_before = 0, queued_after = 0;
  std::vector<uint8_t> shot1, shot2;
} s;

// The aid's place among the localizers of the region that the list shows.
int list_position() {
  int pos = 0;
  for (const vec_nav_struct& n : vec_nav) {
    if (!n.in_reg || n.type != 4) continue;
    if (std::strcmp(n.nav_name, AID) == 0) return pos;
    pos++;
  }
  return -1;
}

// One key a second frame towards the selection (col, row), then Return.
bool step_towards(int col, int row) {
  if (s_frame % 2) return false;
  if (atc.sel_i < col) press_key(VK_RIGHT);
  else if (atc.sel_i > col) press_key(VK_LEFT);
  else if (atc.sel_j < row) press_key(VK_DOWN);
  else if (atc.sel_j > row) press_key(VK_UP);
  else {
    press_key(VK_RETURN);
    return true;
  }
  return false;
}

// The pilot holds 3000 ft by the pitch attitude and the wings level, each
// damped by its rate: the control wanted, taken back through the stick's
// response curve (the fifth power and a half, of the default setting) to
// the stick travel.
int s_joy = -1;
void hold_level() {
  const flt_struct& f        = flt[0];
  const float       err_ft   = 3000.0f - (float)(f.dob_ele / 0.3048);
  const float       the_want = std::clamp(2.0f + 0.01f * err_ft - 0.005f * f.Vh_fpm, -5.0f, 8.0f);
  const float       want     = std::clamp(0.1f + 0.04f * (the_want - f.the) - 0.03f * f.Q, -0.6f, 0.6f);
  const float       stick    = std::copysign(std::pow(std::fabs(want), 1.0f / 4.5f), want);
  SYS_test_joy_set_axis(s_joy, 1, (int)std::lround(stick * 32767.0f));
  const float roll    = std::clamp(-0.03f * f.phi - 0.02f * f.P, -0.5f, 0.5f);
  const float aileron = std::copysign(std::pow(std::fabs(roll), 1.0f / 4.5f), roll);
  SYS_test_joy_set_axis(s_joy, 0, (int)std::lround(aileron * 32767.0f));
}

void each_frame() {
  switch (s.state) {
  case 0:
    // The joystick's axes from end to end and back to the middle (the
    // program learns their ends); then the stick centred, most throttle.
    if (s_frame >= 2 && s_frame < 62) {
      const int k = s_frame - 2, axis = k / 15, phase = k % 15;
      SYS_test_joy_set_axis(s_joy, axis, phase < 5 ? -32768 : phase < 10 ? 32767 : 0);
    }
    if (s_frame == 62) {
      for (int a = 0; a < 3; a++) SYS_test_joy_set_axis(s_joy, a, 0);
      SYS_test_joy_set_axis(s_joy, 3, -20000);  // most of the throttle (reversed axis)
    }
    if (s_frame == 64) {
      // 10 nm before runway 06's threshold on its course, at 3000 ft.
      const double c = ksbd::rwy_psi * 3.14159265358979 / 180.0, d = 10.0 / 60.0;
      stg.cus_lat      = (float)(ksbd::thr06_lat - d * std::cos(c));
      stg.cus_lon      = (float)(ksbd::thr06_lon - d * std::sin(c) / std::cos(ksbd::thr06_lat * 3.14159265358979 / 180.0));
      stg.cus_alt_mtrs = 3000.0f * 0.3048f;
      stg.cus_psi_true = (float)ksbd::rwy_psi;
      stg.cus_v_msc    = 90.0f * 0.514444f;
      stg.cus_pwr      = 0.8f;
      init_flt_0(1200, 0);
    }
    if (s_frame == 90) {
      s.before        = test_mean_brightness(test_read_frame(1024, 768), 960, 1010, 685, 725);
      s.voice         = mnw.voice_avail;
      mnw.voice_on    = mnw.voice_avail;  // the speech setting on, where a voice opened
      s.queued_before = SYS_test_speech_queued_sec();
      s.list_pos      = list_position();
      press_key(VK_RETURN);
      s.state = 1;
    }
    break;
  case 1:  // the request menu: row 14, "request I L S..."
    if (atc.menu_up && atc.menu_level == 0 && step_towards(atc.sel_i, 14)) s.state = 2;
    break;
  case 2:  // the list of localizers: the aid
    if (s.list_pos < 0) {
      close_window();
      s.state = 9;
      break;
    }
    if (atc.menu_up && atc.menu_level == 5 && step_towards(s.list_pos / 30, s.list_pos % 30)) {
      s.pick_time = mnw.totl_time;
      s.state     = 3;
    }
    break;
  case 3:  // the first vector
    if (stl.verbal_string.find(std::string(" vectors ") + AID) != std::string::npos) {
      s.vector       = stl.verbal_string;
      s.command      = atc.command_string;
      s.vector_frame = s_frame;
      s.vector_time  = mnw.totl_time;
      s.wait_until   = s_frame + 4;
      s.state        = 4;
    } else if (mnw.totl_time > s.pick_time + 10) {
      close_window();
      s.state = 9;
    }
    break;
  case 4:  // its picture
    if (s_frame >= s.wait_until) {
      s.shot1  = test_read_frame(1024, 768);
      s.during = test_mean_brightness(s.shot1, 960, 1010, 685, 725);
      if (s.voice) {
        const bool ok = SYS_test_speech_wait_synthesized(10000);
        s.queued_after = SYS_test_speech_queued_sec();
        EXPECT_TRUE(ok);
      }
      s.state = 5;
    }
    break;
  case 5:  // cleared within two of the controller's calls
    if (stl.verbal_string.find("intercept localizer") != std::string::npos) {
      s.cleared       = stl.verbal_string;
      s.cleared_frame = s_frame;
      s.cleared_time  = mnw.totl_time;
      s.phase         = atc.plan_phase;
      s.wait_until    = s_frame + 4;
      s.state         = 6;
    } else if (mnw.totl_time > s.vector_time + 81) {
      close_window();
      s.state = 9;
    }
    break;
  case 6:
    if (s_frame >= s.wait_until) {
      s.shot2 = test_read_frame(1024, 768);
      close_window();
      s.state = 9;
    }
    break;
  default: break;
  }
  if (s_frame > 64) hold_level();
  if (s_frame > 3000) close_window();
  // While it waits for the controller's next call the world is not drawn;
  // every frame is while keys work the menu and from the call to its
  // picture four frames later.
  scripted_run::s_draw_every = s.state == 3 || s.state == 5 ? 1 << 20 : 1;
}

class AtcApproachProgram : public scripted_run::ScriptedProgramTest {
protected:
  void SetUp() override {
    scripted_run::ScriptedProgramTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true, nullptr, 0));
    test_reset_records();
    s_joy = SYS_test_joy_attach(4, 0, 4);
    ASSERT_GE(s_joy, 0);
    no_network_peers();
    s                      = {};
    scripted_run::s_step   = kStepSeconds;
    scripted_run::s_script = each_frame;
  }
  void TearDown() override {
    SYS_test_joy_detach_all();
    scripted_run::ScriptedProgramTest::TearDown();
  }
};

TEST_F(AtcApproachProgram, IlsRequestOnTheFinalIsVectoredThenCleared) {
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  std::printf("vector at %.1f s after the pick (frame %d): %s\ncleared %.1f s after it (frame %d): %s\n",
              s.vector_time - s.pick_time, s.vector_frame, s.vector.c_str(), s.cleared_time - s.vector_time,
              s.cleared_frame, s.cleared.c_str());
  ASSERT_GE(s.list_pos, 0) << "KSBD's runway-06 localizer in the list of the region's localizers";
  ASSERT_FALSE(s.vector.empty()) << "no vector after the pick";
  EXPECT_EQ(s.command, std::string("request ILS") + AID) << "the request the picked row made";
  EXPECT_NE(s.vector.find("heading"), std::string::npos) << s.vector;
  EXPECT_NE(s.vector.find("maintain"), std::string::npos) << s.vector;
  ASSERT_FALSE(s.cleared.empty()) << "not cleared within two calls";
  EXPECT_NE(s.cleared.find(std::string(" cleared ") + AID + " contact tower."), std::string::npos) << s.cleared;
  EXPECT_LE(s.cleared_time - s.vector_time, 80.5f);
  EXPECT_EQ(s.phase, 7);
  EXPECT_LT(s.during, 0.8 * s.before) << "the grey box darkens the view while the reply shows";
  if (s.voice) EXPECT_GT(s.queued_after, s.queued_before);
  EXPECT_TRUE(test_write_build_png("atc_approach_vector.png", 1024, 768, s.shot1));
  EXPECT_TRUE(test_write_build_png("atc_approach_cleared.png", 1024, 768, s.shot2));
}

}  // namespace atc_approach_program
