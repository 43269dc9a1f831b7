// A flight played back, as a user meets it: the whole program run in this
// process on an offscreen window in a fresh copy of the app folder, the
// light trainer on KSBD, a clock of 1/60 s a frame and a script run just
// before each buffer swap. The trainer takes off on the keys and flies for
// a minute; the replay key (the keys file's slot for "replay on or off")
// enters the replay, the replay's rewind and play commands (as its on-screen
// controls set them) play the flight back, and the replay key leaves it.
// The recorded path is read back from "Data.out", which is written while
// flying and not during the replay.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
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
#include "support/data_out_reader.h"

namespace {

const char MAIN_FILE[] = "Resources/Preferences/Kavrel 8 Tolvik.prf";

// Times, speeds and the position.
const int kGroups[] = {1, 2, 18, 20};

// The key of "replay on or off" in the shipped keys file: '`'.
constexpr int REPLAY_KEY = VK_OEM_3;

void write_prefs(const AppFolder& app) {
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(1024, 768, 0, 1)));
  test_reset_records();
  app_path = app.path();
  init_gen_paths();
  init_gen_values();
  const std::string acf = stg.acf_path_tow;
  snprintf(veh[0].path, sizeof veh[0].path, "%s", acf.c_str());
  snprintf(veh[0].name, sizeof veh[0].name, "%s", acf.substr(acf.find_last_of(":/") + 1).c_str());
  for (int g : kGroups) mnw.Bdisk[g] = 1;
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, app.file(MAIN_FILE)), 1);
  test_reset_records();
}

namespace sr = scripted_run;

// What the script saw.
struct Sample {
  double t, lat, lon;
};
std::vector<Sample> s_played;              // replay clock and position while playing
double              s_in[3], s_out[3];     // local position on entering and after leaving
float               s_t_in = -1.0f;        // total time on entering
int                 s_mode_in = -1, s_mode_out = -1, s_mode_played = -1;

class ReplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    sr::reset();
    s_played.clear();
    s_t_in = -1.0f, s_mode_in = s_mode_out = s_mode_played = -1;
    SYS_test_reset_input();
    EVENT_test_set_clock(sr::clock);
    EVENT_test_set_before_swap(sr::before_swap);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    sr::s_script = nullptr;
  }
  AppFolder app_;
};

// Frames of the script.
constexpr int FLY_UNTIL  = 60 * 60;          // a minute of flight
constexpr int PLAY_FROM  = FLY_UNTIL + 4;    // after the rewind
constexpr int PLAY_UNTIL = PLAY_FROM + 20 * 60;

TEST_F(ReplayRun, ReplayKeyPlaysTheMinuteBackAndLeavesWhereItEntered) {
  write_prefs(app_);
  sr::s_script = [] {
    const flt_struct& f = flt[0];
    if (sr::s_frame == 1) make_sure_of_land();
    if (sr::s_frame == 90) press_key('B');  // brakes off
    if (sr::s_frame >= 120 && sr::s_frame < 160 && sr::s_frame % 2 == 0) press_key(VK_F1 + 1);  // throttle up
    static int rotate = 0;
    if (sr::s_frame < 3) rotate = 0;
    if (!rotate && f.ind_v_kts[0] > 55.0f) rotate = sr::s_frame;
    if (rotate && sr::s_frame - rotate < 8 && (sr::s_frame - rotate) % 2 == 0) press_key(VK_NUMPAD0 + 2);  // pull
    if (sr::s_frame == FLY_UNTIL) {
      s_in[0] = f.dob_x, s_in[1] = f.dob_y, s_in[2] = f.dob_z, s_t_in = mnw.totl_time;
      press_key(REPLAY_KEY);
    }
    if (sr::s_frame == FLY_UNTIL + 1) s_mode_in = mnw.replay_mode;
    // Rewind: the first frame stops at the newest record, the second jumps
    // to the oldest; then play at real speed.
    if (sr::s_frame == FLY_UNTIL + 1 || sr::s_frame == FLY_UNTIL + 2) mnw.replay_mode = 1;
    if (sr::s_frame == PLAY_FROM - 1) mnw.replay_mode = 7;
    if (sr::s_frame >= PLAY_FROM && sr::s_frame < PLAY_UNTIL && sr::s_frame % 6 == 0)
      s_played.push_back({mnw.totl_time, f.dob_lat, f.dob_lon});
    if (sr::s_frame == PLAY_UNTIL) {
      s_mode_played = mnw.replay_mode;
      press_key(REPLAY_KEY);
    }
    if (sr::s_frame == PLAY_UNTIL + 1) {
      s_out[0] = f.dob_x, s_out[1] = f.dob_y, s_out[2] = f.dob_z, s_mode_out = mnw.replay_mode;
      close_window();
    }
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  EXPECT_EQ(s_mode_in, 5) << "the replay key enters the replay, standing";
  EXPECT_EQ(s_mode_played, 7) << "still playing after 20 s";
  EXPECT_EQ(s_mode_out, 0) << "the replay key leaves it";
  // Leaving puts the aircraft back where it entered; the frame after has
  // flown one frame from there (under a metre at the trainer's speed).
  EXPECT_LT(std::hypot(s_out[0] - s_in[0], s_out[1] - s_in[1], s_out[2] - s_in[2]), 1.5);

  // The played positions retrace the recorded path: each against the
  // "Data.out" rows around its time, blended linearly.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GT(rec.rows.size(), 300u);
  for (const char* n : {"total,sec", "lat,deg", "lon,deg"}) ASSERT_GE(rec.column(n), 0) << n;
  int compared = 0;
  double worst = 0.0;
  for (const Sample& s : s_played) {
    for (size_t r = 1; r < rec.rows.size(); ++r) {
      const double t0 = rec.at(r - 1, "total,sec"), t1 = rec.at(r, "total,sec");
      if (!(t0 <= s.t && s.t <= t1) || t1 <= t0) continue;
      const double k   = (s.t - t0) / (t1 - t0);
      const double lat = rec.at(r - 1, "lat,deg") + k * (rec.at(r, "lat,deg") - rec.at(r - 1, "lat,deg"));
      const double lon = rec.at(r - 1, "lon,deg") + k * (rec.at(r, "lon,deg") - rec.at(r - 1, "lon,deg"));
      worst = std::max(worst, std::max(std::fabs(lat - s.lat), std::fabs(lon - s.lon)));
      ++compared;
      break;
    }
  }
  EXPECT_GT(compared, 150) << "played samples inside the recorded rows";
  // "Data.out" keeps five decimals (about a metre); the replay blends the
  // 5-Hz records, the rows come each 0.1 s.
  EXPECT_LT(worst, 3e-5) << "degrees";
  // The playback started at the recording's beginning, seconds after the
  // flight start, and ran forward.
  ASSERT_FALSE(s_played.empty());
  EXPECT_LT(s_played.front().t, s_t_in - 55.0);
  EXPECT_GT(s_played.back().t, s_played.front().t + 19.0);
}

}  // namespace
