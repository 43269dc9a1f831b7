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
#include "shell/scripted_run.h"
#include "support/data_out_reader.h"

namespace gps_program {

const int  GROUPS[]    = {1, 96, 99};  // times, the GPS destination, switches

// The light trainer, with the data file's groups.
void write_prefs(const AppFolder& app) { write_main_prefs(app, true, GROUPS, std::size(GROUPS)); }

namespace sr = scripted_run;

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

class GpsProgram : public sr::ScriptedProgramTest {
protected:
  // The keys and the data file need no drawn frame: after the first frames
  // the world is not drawn.
  GpsProgram() { draw_every_ = 1 << 20; }
  void SetUp() override {
    sr::ScriptedProgramTest::SetUp();
    s_seen = {};
  }
};

// FIX (Ctrl+G), APT (Ctrl+P), select down (Ctrl+H: the next airport), the
// kind cycle (Ctrl+X: airport to fix); each a third of a second apart, so
// the data file shows every state in a few rows.
TEST_F(GpsProgram, KeysChangeTheDestinationInTheDataFile) {
  write_prefs(app_);
  sr::s_script = [] {
    const int f = sr::s_frame;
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
  EXPECT_EQ(s_seen.after_fix_type, GPS_KIND_FIX);
  EXPECT_EQ(s_seen.after_apt_type, GPS_KIND_APT);
  ASSERT_GT(s_seen.apt_count, 0);
  EXPECT_EQ(s_seen.after_step_index, (s_seen.apt_index + 1) % s_seen.apt_count) << "the next airport, wrapped";
  EXPECT_EQ(s_seen.after_cycle_type, GPS_KIND_FIX);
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
