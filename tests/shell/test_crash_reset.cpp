// A crash with the flight restarted after it, as a user meets it: the whole
// program run in this process on an offscreen window in a fresh copy of the
// app folder, the light trainer on KSBD with "reset on crash" chosen in the
// main preference file, a clock of 1/60 s a frame and a script of key
// presses run just before each buffer swap. The pilot takes off and pushes
// the nose into the ground with the vacuum pump failed; the crash's message
// is recorded, and
// "Data.out" (read by its header) shows the new flight at rest on KSBD's
// runway with no ice and no failure.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "sim/sim_reset.h"
#include "support/data_out_reader.h"

namespace {

const char MAIN_FILE[] = "Resources/Preferences/Kavrel 8 Tolvik.prf";

// Times, speeds, position, and the ice amounts.
const int kCrashResetGroups[] = {1, 2, 18, 20, 114};

// A first run's main preference file with the trainer as the user's
// aircraft, "Data.out" groups chosen, the limit warnings on and the flight
// restarted after a crash.
void write_prefs(const AppFolder& app) {
  write_main_prefs(app, true, kCrashResetGroups, std::size(kCrashResetGroups), [] {
    stg.reset_on_crash = 1;
    stg.warn_oG = stg.warn_oV = stg.warn_oVfe = stg.warn_oVle = 1;  // exceedances count
  });
}

namespace sr = scripted_run;

// What the script saw.
int    s_starts_before = -1;  // flight starts before the take-off
int    s_starts_after  = -1;  // and at the end
double s_crash_s       = -1;  // when the restart came
int    s_failures_set  = -1;  // failures set at the end

class CrashReset : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    sr::reset();
    sr::s_draw_every = 1 << 20;  // the run reads no screen: the world drawn in its first frames only
    s_starts_before = s_starts_after = s_failures_set = -1;
    s_crash_s                                         = -1;
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    EVENT_test_set_draw_every(1);
    SYS_test_set_timeout_scale(1.0f);
    sr::s_script = nullptr;
  }
  AppFolder app_;
};

TEST_F(CrashReset, TrainerFlownIntoTheGroundStartsAgainOnTheRunway) {
  write_prefs(app_);
  sr::s_script = [] {
    const double t = sr::seconds();
    if (sr::s_frame == 1) make_sure_of_land();
    if (sr::s_frame == 2) s_starts_before = SIM_test_restart_count();
    if (sr::s_frame == 90) press_key('B');  // brakes off
    if (sr::s_frame >= 120 && sr::s_frame < 160 && sr::s_frame % 2 == 0) press_key(VK_F1 + 1);  // throttle up, 20 presses
    static int rotate = 0, push = 0;
    if (sr::s_frame < 3) rotate = push = 0;
    if (s_crash_s < 0) {
      if (!rotate && flt[0].ind_v_kts[0] > 55.0f) rotate = sr::s_frame;
      if (rotate && sr::s_frame - rotate < 16 && (sr::s_frame - rotate) % 2 == 0) press_key(VK_NUMPAD0 + 2);  // pull
      // Well up: the crash's three-second wait made short, the vacuum pump
      // failed (as the failure screen fails it), then the nose pushed down
      // hard.
      if (!push && flt[0].y_agl_mtr > 40.0f) {
        push = sr::s_frame;
        SYS_test_set_timeout_scale(0.05f);
        flt[0].fail_stat[0] = FAIL_STAT_FAILED;
      }
      if (push && sr::s_frame - push < 40 && (sr::s_frame - push) % 2 == 0) press_key(VK_NUMPAD0 + 8);  // push
      if (s_starts_before >= 0 && SIM_test_restart_count() > s_starts_before) s_crash_s = t;
    }
    const bool done = (s_crash_s >= 0 && t > s_crash_s + 4.0) || t > 200.0;
    if (done && s_starts_after < 0) {
      s_starts_after = SIM_test_restart_count();
      s_failures_set = 0;
      for (int st : flt[0].fail_stat) s_failures_set += st == FAIL_STAT_FAILED;
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  ASSERT_GE(s_crash_s, 0.0) << "no crash and restart within 200 s";
  EXPECT_EQ(s_starts_after, s_starts_before + 1) << "one restart";
  EXPECT_EQ(s_failures_set, 0);
  // The crash's one message: the vacuum failure (no ice, no limit
  // exceeded in a 75-kn dive of the trainer).
  ASSERT_EQ(test_alerts().size(), 1u);
  const AlertRecord& a = test_alerts()[0];
  EXPECT_EQ(a.l1, "Your vacuum system had failed before impact.");
  EXPECT_EQ(a.l2, "You have to keep a cross-check going.");
  EXPECT_EQ(a.l3, "The rest of the airplane was in one piece until you buried it.");
  EXPECT_EQ(a.l4, "Tolvik features realistic gyro spin-down effects, including gyro sluggishness and tumble.");
  EXPECT_EQ(a.kind, ALERT_INFORM2);
  EXPECT_STREQ(a.file, "integ_wrl");

  // The flight after the restart is the file's last recording: at rest on
  // KSBD's runway within its first seconds, clean of ice.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GT(rec.rows.size(), 20u);
  for (const char* n : {"Vgnd,kts", "lat,deg", "lon,deg", "alt,ftagl"}) ASSERT_GE(rec.column(n), 0) << n;
  std::vector<int> ice;
  for (size_t i = 0; i < rec.names.size(); i++)
    if (rec.names[i].find("ice") != std::string::npos) ice.push_back((int)i);
  ASSERT_EQ(ice.size(), 7u) << "the seven ice amounts";
  const size_t rest = 10;  // a second after the start
  EXPECT_NEAR(rec.at(rest, "Vgnd,kts"), 0.0, 1.0);
  EXPECT_NEAR(rec.at(rest, "lat,deg"), 34.0954, 0.02) << "on KSBD's runway";
  EXPECT_NEAR(rec.at(rest, "lon,deg"), -117.2350, 0.02);
  EXPECT_LT(rec.at(rest, "alt,ftagl"), 10.0);
  for (size_t r = 0; r < rec.rows.size(); r++)
    for (int c : ice) ASSERT_EQ(rec.rows[r][(size_t)c], 0.0) << rec.names[(size_t)c] << ", row " << r;
}

}  // namespace
