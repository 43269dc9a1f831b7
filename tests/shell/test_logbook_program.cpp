// The pilot's logbook in the whole program: a logbook file that does not
// read cleanly is told at start-up (never the fatal end) and stays byte for
// byte as it was however the run ends (the quit command, a window close,
// the logbook screen's open button); a new logbook under a new name saves.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_msc.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell/SIM_MAIN.h"
#include "shell/hl_mnw.h"
#include "scripted_run.h"
#include "shell_test_support.h"

namespace {

const char LOGBOOK[] = "Output/logbooks/Tolvik Pilot.txt";

namespace sr = scripted_run;

int  px(float x) { return (int)((x + mnw.win_x) * mnw.xy_scale_now); }
int  py(float y) { return (int)(mnw.y_res_now - (y + mnw.win_y) * mnw.xy_scale_now); }
void inject(int kind, float x, float y) {
  SysInput in;
  in.kind = kind;
  in.x    = px(x);
  in.y    = py(y);
  SYS_inject_input(in);
}
void click(float x, float y) {
  inject(SYS_IN_MOUSEMOVE, x, y);
  inject(SYS_IN_BUTTONDOWN, x, y);
  inject(SYS_IN_BUTTONUP, x, y);
}

std::string entries(int n) {
  std::string s = "I\r\n1 version\r\n";
  for (int i = 0; i < n; ++i) s += "2  60315    KSBD    KLAX   1   1.3   0.2   0.0   1.3  N172SP  Trainer\r\n";
  return s + "99\r\n";
}

class LogbookProgram : public ::testing::Test {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app_.path(), test_res_prefs(1024, 768, 0, 0)));
    sr::s_clock  = 1000.0;
    sr::s_frame  = 0;
    sr::s_script = nullptr;
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    sr::s_script = nullptr;
  }
  // Runs the program over a bad logbook; true when its start told of it.
  void run_over(const std::string& bad) {
    {
      std::ofstream out(app_.file(LOGBOOK), std::ios::binary);
      out << bad;
    }
    int instance;
    EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
    SYS_video_shutdown();
    bool told = false;
    for (const AlertRecord& a : test_alerts())
      told |= a.l1 == "I could not read your logbook file:" ||
              a.l1 == "Too many logbook entries! (Tolvik allows 5000).";
    EXPECT_TRUE(told) << "the start-up alert";
    EXPECT_EQ(test_read_file(app_.file(LOGBOOK)), bad) << "byte for byte as it was";
  }
  AppFolder app_;
};

}  // namespace

TEST_F(LogbookProgram, AnotherVersionStaysAfterTheQuitCommand) {
  sr::s_script = [] {
    if (sr::s_frame == 30) APP_handlemenu(308);
  };
  run_over("I\r\n2 version\r\n" + entries(3).substr(14));
}

TEST_F(LogbookProgram, ACutEntryStaysAfterAWindowClose) {
  sr::s_script = [] {
    if (sr::s_frame == 30) close_window();
  };
  std::string cut = entries(2);
  cut.resize(cut.size() - 30);
  run_over(cut);
}

TEST_F(LogbookProgram, JunkInsideAnEntryStaysAfterTheQuitCommand) {
  sr::s_script = [] {
    if (sr::s_frame == 30) APP_handlemenu(308);
  };
  std::string junk = entries(2);
  junk.replace(junk.find("1.3"), 3, "1x3");
  run_over(junk);
}

TEST_F(LogbookProgram, RandomBytesStayAfterAWindowClose) {
  sr::s_script = [] {
    if (sr::s_frame == 30) close_window();
  };
  std::string bytes;
  unsigned    x = 85;
  for (int i = 0; i < 4000; ++i) x = x * 1103515245u + 12345u, bytes += (char)(x >> 16);
  run_over(bytes);
}

TEST_F(LogbookProgram, OverFiveThousandStayAfterTheOpenButtonAndANewLogbookSaves) {
  // On the logbook screen: open the same file (it is refused again), then a
  // new logbook named "Fresh.txt", then the quit command.
  static int phase, at;
  phase = 0, at = 0;
  sr::s_script = [] {
    if (sr::s_frame == 30) MACIBM_startwind(19, "test");
    if (mnw.top_win == 19 && phase == 0 && sr::s_frame > 40) phase = 1, at = sr::s_frame, click(80.0f, 600.0f);
    if (mnw.top_win == 998 && phase == 1 && sr::s_frame > at + 3) phase = 2, click(70.0f, 180.0f);  // the only logbook
    if (mnw.top_win == 19 && phase == 2) phase = 3, at = sr::s_frame, click(202.0f, 600.0f);
    if (mnw.top_win == 999 && phase == 3 && sr::s_frame == at + 3) std::strcpy(C_s_input, "Fresh.txt");
    if (mnw.top_win == 999 && phase == 3 && sr::s_frame == at + 6) phase = 4, press_key(VK_RETURN);
    if (mnw.top_win == 19 && phase == 4) phase = 5, APP_handlemenu(308);
    if (sr::s_frame > 2000) close_window();
  };
  run_over(entries(5001));
  EXPECT_EQ(phase, 5);
  const std::string fresh = test_read_file(app_.file("Output/logbooks/Fresh.TXT"));
  std::string listing;
  for (const auto& e : std::filesystem::directory_iterator(app_.file("Output/logbooks"))) listing += e.path().filename().string() + " ";
  for (const AlertRecord& a : test_alerts()) listing += "| " + a.l1 + " " + a.l2;
  EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 4) << listing;  // the header, one entry, "99"
}
