// The request menu's lists in the whole program: the pointer rests at the
// window's right edge while the keys open the menu (Return), go to "Get
// ATIS..." and open its list (Return). The pointer's column is far past
// the list's last entry; the list's selection starts on an entry, and
// Return then asks for that airport's ATIS.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <string>

#include "core/hl_types.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "nav/DO_ATC.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"

namespace atc_list_program {

using scripted_run::s_frame;

struct Seen {
  int state     = 0;
  int menu_col  = -1;  // the selection's column on the menu, from the pointer
  int entries   = -1;  // entries of the ATIS list
  int list_col  = -1, list_row = -1;
  int picked    = 0;   // Return on the list's selection asked for an ATIS
  int frame_end = 0;
} s;

// Airports the ATIS list shows (towered, in the region).
int atis_entries() {
  int n = 0;
  for (size_t i = 0; i < vec_apt.size(); i++) n += use_apt((int)i);
  return n;
}

void each_frame() {
  // The world is drawn in the first frames and from the pointer's move on,
  // as the menu and its list take the pointer and the keys.
  scripted_run::s_draw_every = s_frame >= 89 ? 1 : 1 << 20;
  switch (s.state) {
  case 0:
    if (s_frame == 90) {
      // The pointer parked at the right edge, then the menu from the keys.
      SysInput in;
      in.kind = SYS_IN_MOUSEMOVE;
      in.x    = 1023;
      in.y    = 384;
      SYS_inject_input(in);
    }
    if (s_frame == 92) {
      press_key(VK_RETURN);
      s.state = 1;
    }
    break;
  case 1:  // row 2, "Get ATIS...", one key every second frame, then Return
    if (!atc.menu_up || atc.menu_level != 0 || s_frame % 2) break;
    s.menu_col = atc.sel_i;
    if (atc.sel_j < 2) press_key(VK_DOWN);
    else if (atc.sel_j > 2) press_key(VK_UP);
    else {
      press_key(VK_RETURN);
      s.state = 2;
    }
    break;
  case 2:  // the list drawn once: its selection
    if (!atc.menu_up || atc.menu_level != 1) break;
    s.entries  = atis_entries();
    s.list_col = atc.sel_i;
    s.list_row = atc.sel_j;
    s.state     = 3;
    s.frame_end = s_frame + 2;
    break;
  case 3:
    if (s_frame == s.frame_end) {
      stl.verbal_string.clear();
      press_key(VK_RETURN);
    }
    if (s_frame == s.frame_end + 2) {
      s.picked = !atc.menu_up && stl.verbal_string.find(" information ") != std::string::npos;
      close_window();
      s.state = 9;
    }
    break;
  default: break;
  }
  if (s_frame > 600) close_window();
}

class AtcListProgram : public scripted_run::ScriptedProgramTest {
protected:
  void SetUp() override {
    scripted_run::ScriptedProgramTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true, nullptr, 0));
    test_reset_records();
    no_network_peers();
    s                      = {};
    scripted_run::s_script = each_frame;
  }
};

TEST_F(AtcListProgram, AListOpenedByTheKeysStartsOnAnEntryWhereverThePointerRests) {
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  ASSERT_EQ(s.state, 9) << "the script did not reach the list";
  EXPECT_GE(s.menu_col, 5) << "the pointer at the right edge selects the last columns";
  ASSERT_GT(s.entries, 0) << "towered airports in the start region";
  ASSERT_LE(s.entries, 150) << "the list must leave the pointer's column empty for this test to mean anything";
  EXPECT_LT(s.list_col * 30 + s.list_row, s.entries)
      << "the selection (column " << s.list_col << ", row " << s.list_row << ") on an empty cell";
  EXPECT_TRUE(s.picked) << "Return on the selection asks for an ATIS";
}

}  // namespace atc_list_program
