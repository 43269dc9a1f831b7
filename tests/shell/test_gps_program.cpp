// The GPS receiver as a user works it in the whole program: the trainer on
// KSBD's runway, run in this process on an offscreen window with a clock of
// 1/60 s a frame; a script run before each buffer swap types the GPS keys
// (Ctrl with P, G, H, X) and the destination's kind and index are read back
// from "Data.out" (group 96).
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <string>

#include "core/IO_PRF.h"
#include "core/INITGEN.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/data_out_reader.h"

namespace gps_program {

const char MAIN_FILE[] = "Resources/Preferences/Kavrel 8 Tolvik.prf";
const int  GROUPS[]    = {1, 96, 99};  // times, the GPS destination, switches

void write_prefs(const AppFolder& app) {
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(1024, 768, 0, 1)));
  test_reset_records();
  app_path = app.path();
  init_gen_paths();
  init_gen_values();
  const std::string acf = stg.acf_path_tow;  // the light trainer
  snprintf(veh[0].path, sizeof veh[0].path, "%s", acf.c_str());
  snprintf(veh[0].name, sizeof veh[0].name, "%s", acf.substr(acf.find_last_of(":/") + 1).c_str());
  for (int g : GROUPS) mnw.Bdisk[g] = 1;
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, app.file(MAIN_FILE)), 1);
  test_reset_records();
}

double s_clock = 1000.0;
int    s_frame = 0;
void (*s_script)() = nullptr;
double clock_now() { return s_clock; }
void   swap_hook() {
  s_frame++;
  s_clock += 1.0 / 60.0;
  if (s_script) s_script();
}

// Ctrl with a letter key, as a user types a GPS command.
void ctrl_key(int vk) {
  SysInput in;
  in.kind = SYS_IN_KEYDOWN, in.vk = VK_CONTROL;
  SYS_inject_input(in);
  press_key(vk);
  in.kind = SYS_IN_KEYUP;
  SYS_inject_input(in);
}

// What the script saw, for the checks against the data file.
struct Seen {
  int avionics = 0, power = 0, apt_count = 0;
  int after_fix_type = 0, after_apt_type = 0, apt_index = -99, after_step_index = -99, after_cycle_type = 0;
} s_seen;

class GpsProgram : public ::testing::Test {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    s_clock = 1000.0, s_frame = 0, s_script = nullptr, s_seen = {};
    SYS_test_reset_input();
    EVENT_test_set_clock(clock_now);
    EVENT_test_set_before_swap(swap_hook);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    s_script = nullptr;
  }
  AppFolder app_;
};

// FIX (Ctrl+G), APT (Ctrl+P), select down (Ctrl+H: the next airport), the
// kind cycle (Ctrl+X: airport to fix); each a third of a second apart, so
// the data file shows every state in a few rows.
TEST_F(GpsProgram, KeysChangeTheDestinationInTheDataFile) {
  write_prefs(app_);
  s_script = [] {
    const int f = s_frame;
    if (f == 1) make_sure_of_land();
    if (f == 30) {
      s_seen.avionics  = ins_avio;
      s_seen.power     = nav.nav_power[4];
      s_seen.apt_count = (int)vec_apt.size();
    }
    if (f == 40) ctrl_key('G');
    if (f == 55) s_seen.after_fix_type = nav.gps_type;
    if (f == 60) ctrl_key('P');
    if (f == 75) s_seen.after_apt_type = nav.gps_type, s_seen.apt_index = nav.gps_use_index;
    if (f == 80) ctrl_key('H');
    if (f == 95) s_seen.after_step_index = nav.gps_use_index;
    if (f == 100) ctrl_key('X');
    if (f == 115) s_seen.after_cycle_type = nav.gps_type;
    if (f >= 140) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  ASSERT_NE(s_seen.avionics, 0) << "the trainer starts with its avionics powered";
  ASSERT_NE(s_seen.power, 0) << "and its GPS switched on";
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GE(rec.rows.size(), 10u);
  ASSERT_GE(rec.column("gps,type"), 0);
  ASSERT_GE(rec.column("gps,index"), 0);
  // The script's view and the data file agree; the file shows the sequence.
  EXPECT_EQ(s_seen.after_fix_type, 11);
  EXPECT_EQ(s_seen.after_apt_type, 1);
  ASSERT_GT(s_seen.apt_count, 0);
  EXPECT_EQ(s_seen.after_step_index, (s_seen.apt_index + 1) % s_seen.apt_count) << "the next airport, wrapped";
  EXPECT_EQ(s_seen.after_cycle_type, 11);
  std::vector<int> kinds;
  bool             saw_step = false;
  for (size_t i = 0; i < rec.rows.size(); ++i) {
    const int k = (int)rec.at(i, "gps,type");
    if (kinds.empty() || kinds.back() != k) kinds.push_back(k);
    saw_step = saw_step || (k == 1 && (int)rec.at(i, "gps,index") == s_seen.after_step_index);
  }
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(kinds[kinds.size() - 3], 11);
  EXPECT_EQ(kinds[kinds.size() - 2], 1);
  EXPECT_EQ(kinds.back(), 11);
  EXPECT_TRUE(saw_step);
}

}  // namespace gps_program
