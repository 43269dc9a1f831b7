// The first flight, as a new user flies it: the whole program run in this
// process on an offscreen window in a fresh copy of the app folder, with a
// main preference file that chooses data groups for "Data.out", a clock
// that advances 1/60 s a frame and a script of key presses (or a virtual
// joystick) run just before each buffer swap. What the aircraft did is read
// back from "Data.out", by its header.
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/IO_PRF.h"
#include "core/INITGEN.h"
#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "scenery/hl_least_scenery.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "scripted_run.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "sim/logbook.h"
#include "core/hl_types_msc.h"
#include "platform/sys_platform.h"
#include "support/clear_weather.h"
#include "support/data_out_reader.h"

namespace {

// Groups written to "Data.out": times, speeds, attitude, position, weights,
// gear forces.
const int kFirstFlightGroups[] = {1, 2, 16, 18, 58, 61};

// The main preference file as a first run would leave it, with the data
// groups chosen for the file and, with 'trainer', the light trainer (the
// defaults' towing aircraft) as the user's aircraft in place of the
// airliner.
// The weather is a clear day in still air, set here rather than left to the
// start-up defaults.
void write_prefs(const AppFolder& app, bool trainer) {
  write_main_prefs_clear_day(app, trainer, kFirstFlightGroups, std::size(kFirstFlightGroups));
}

// The first frame: the land under the runway, and the clear day the file
// gave still in force once the program has started.
void first_frame() {
  make_sure_of_land();
  EXPECT_EQ(clear_weather_fault(), "") << "the program flies in the clear day of its file";
}

// ---------------------------------------------------------------------------
// The run: a clock of 1/60 s a frame (a script may lengthen the step for a
// long cruise) and a script called before each swap.
// ---------------------------------------------------------------------------
namespace sr = scripted_run;


// The take-offs end this high above the ground: 58 ft past the 500 ft that
// expect_first_flight reads, some 3 s of the trainer's climb (its rows show
// the climb through 500 ft), where they flew on to 820 ft, 20 s more.
constexpr float kClimbEndAglMtr = 170.0f;

// What the fixture checks of every first flight: at rest on the gear at the
// start, then off the ground and 500 ft above the runway.
void expect_first_flight(const DataOutRecording& rec) {
  ASSERT_GT(rec.rows.size(), 100u);
  for (const char* n : {"total,sec", "Vgnd,kts", "alt,ftagl", "total,lb", "pitch,deg"})
    ASSERT_GE(rec.column(n), 0) << n;
  std::vector<int> gear;
  for (size_t i = 0; i < rec.names.size(); i++)
    if (rec.names[i].rfind("vert,gear", 0) == 0) gear.push_back((int)i);
  ASSERT_GE(gear.size(), 3u) << "one column for each gear of the aircraft";

  // At rest: no ground speed, the gear carrying the weight (row 5, after the
  // aircraft has settled on its struts).
  const size_t rest = 5;
  EXPECT_NEAR(rec.at(rest, "Vgnd,kts"), 0.0, 0.5);
  EXPECT_NEAR(rec.at(rest, "lat,deg"), 34.0954, 0.02) << "on KSBD's runway";
  EXPECT_NEAR(rec.at(rest, "lon,deg"), -117.2350, 0.02);
  double load = 0.0;
  for (int c : gear) load += rec.rows[rest][(size_t)c];
  const double weight = rec.at(rest, "total,lb");
  EXPECT_GT(weight, 1000.0);
  EXPECT_NEAR(load, weight, 0.03 * weight) << "gear loads against the weight";

  // Off the ground (no gear load) and then through 500 ft above the runway.
  size_t airborne = 0, climbed = 0;
  for (size_t i = rest; i < rec.rows.size(); i++) {
    double l = 0.0;
    for (int c : gear) l += rec.rows[i][(size_t)c];
    if (!airborne && l == 0.0 && rec.at(i, "alt,ftagl") > 5.0) airborne = i;
    if (airborne && !climbed && rec.at(i, "alt,ftagl") > 500.0) climbed = i;
  }
  EXPECT_GT(airborne, 0u) << "took off";
  EXPECT_GT(climbed, airborne) << "climbed through 500 ft";
  // A row at each 0.1-s pulse: at 60 frames a second a pulse fires on the
  // sixth or seventh frame after the last, as the rounding of the clock
  // falls. "total,sec" adds the flight-model period each frame, which the
  // frame moves towards the measured 1/60 s every tenth frame (from the
  // preference file's 0.02 s, 0.0168 after the first frame): by row 11 it
  // is within 0.2 % of it, and a row 0.1 or 0.1167 s after the last.
  for (size_t i = 11; i <= 20; i++) {
    const double step = rec.at(i, "total,sec") - rec.at(i - 1, "total,sec");
    EXPECT_GT(step, 0.099) << "row " << i;
    EXPECT_LT(step, 0.118) << "row " << i;
  }
}

// The runs check flight, files and the logbook, not pictures: the world is
// drawn in the first frames alone (the flight, the keys and the
// joystick, the files and the logbook run every frame). The trainer's roll
// leaves the tyres' puffs behind, which land in drawn frames only, and the
// gusts then come out differently (see scripted_run.h); with the landings'
// random draws left out, the trainer's take-off and its logbook flight gave
// the same "Data.out" to the last byte with every eighth frame drawn and
// none after the first second (one run each).
class FirstFlight : public sr::ScriptedProgramTest {
 protected:
  FirstFlight() { draw_every_ = 1 << 20; }
};

// The airliner on KSBD's runway: full throttle, brakes off, rotate at
// 160 kn, climb. The world is drawn in the first frames alone: the
// roll stays on the paved runway and the climb passes over no object, and
// its "Data.out" came out the same to the last byte with every frame drawn,
// every eighth and none after the first second (one run each).
TEST_F(FirstFlight, AirlinerTakesOffFromKsbdOnTheKeys) {
  write_prefs(app_, false);
  sr::s_script = [] {
    const double t = sr::seconds();
    if (sr::s_frame == 1) first_frame();
    if (sr::s_frame == 30) press_key('B');  // brakes off (they are on at the start)
    if (sr::s_frame >= 120 && sr::s_frame < 160 && sr::s_frame % 2 == 0) press_key(VK_F1 + 1);  // throttle up, 20 presses
    static int rotate = 0;
    if (!rotate && flt[0].ind_v_kts[0] > 160.0f) rotate = sr::s_frame;
    if (rotate && sr::s_frame - rotate < 16 && (sr::s_frame - rotate) % 2 == 0) press_key(VK_NUMPAD0 + 2);  // pull 0.4
    if (rotate && sr::s_frame - rotate == 600) { for (int k = 0; k < 4; k++) press_key(VK_NUMPAD0 + 8); }  // ease to 0.2
    if (t > 150.0 || flt[0].y_agl_mtr > kClimbEndAglMtr) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  expect_first_flight(rec);
  EXPECT_GT(rec.at(5, "total,lb"), 100000.0) << "the airliner";
}

// The trainer flown on a joystick: a virtual device attached before the
// program starts, its axes swept once (the program learns their ends), then
// flown on the default axes: 0 roll, 1 pitch, 3 throttle (reversed).
int s_joy    = -1;
int s_rotate = 0;  // frame of rotation, 0 before it
void trainer_on_the_joystick() {
  const int joy = s_joy;
  if (sr::s_frame == 1) first_frame();
  // Each axis from one end to the other and back to the middle.
  if (sr::s_frame >= 2 && sr::s_frame < 62) {
    const int k = sr::s_frame - 2, axis = k / 15, phase = k % 15;
    SYS_test_joy_set_axis(joy, axis, phase < 5 ? -32768 : phase < 10 ? 32767 : 0);
  }
  if (sr::s_frame == 62) {
    for (int a = 0; a < 3; a++) SYS_test_joy_set_axis(joy, a, 0);
    SYS_test_joy_set_axis(joy, 3, 32767);  // throttle closed (reversed axis)
  }
  if (sr::s_frame == 90) press_key('B');                      // brakes off
  if (sr::s_frame == 120) SYS_test_joy_set_axis(joy, 3, -32768);  // full throttle
  if (!s_rotate && flt[0].ind_v_kts[0] > 55.0f) s_rotate = sr::s_frame;
  // From rotation on the pilot flies the best climb speed, 70 kn, by the
  // pitch attitude, damping the pitch rate: the elevator wanted, taken back through the
  // stick's response curve (the fifth power and a half, of the default
  // setting) to the stick travel.
  if (s_rotate) {
    const float the_want = std::clamp(8.0f + 0.5f * (flt[0].ind_v_kts[0] - 70.0f), 0.0f, 15.0f);
    const float want  = std::clamp(0.1f + 0.04f * (the_want - flt[0].the) - 0.03f * flt[0].Q, -0.6f, 0.6f);
    const float stick = std::copysign(std::pow(std::fabs(want), 1.0f / 4.5f), want);
    SYS_test_joy_set_axis(joy, 1, (int)std::lround(stick * 32767.0f));
    // And the wings level, damping the roll rate.
    const float roll = std::clamp(-0.03f * flt[0].phi - 0.02f * flt[0].P, -0.5f, 0.5f);
    const float aileron = std::copysign(std::pow(std::fabs(roll), 1.0f / 4.5f), roll);
    SYS_test_joy_set_axis(joy, 0, (int)std::lround(aileron * 32767.0f));
  }
}

TEST_F(FirstFlight, TrainerTakesOffOnTheJoystick) {
  write_prefs(app_, true);
  s_joy    = SYS_test_joy_attach(4, 0, 4);
  s_rotate = 0;
  ASSERT_GE(s_joy, 0);
  sr::s_script = [] {
    trainer_on_the_joystick();
    if (sr::seconds() > 240.0 || flt[0].y_agl_mtr > kClimbEndAglMtr) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_test_joy_detach_all();
  SYS_video_shutdown();
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  expect_first_flight(rec);
  EXPECT_LT(rec.at(5, "total,lb"), 5000.0) << "the trainer";
}

// Frames left undrawn fly as drawn ones (EVENT_test_set_draw_every, which
// the long runs here take), but for the random sequence that the puffs'
// landings move on (scripted_run.h): the trainer's brakes off and take-off
// roll on KSBD, once with every frame drawn and once with every eighth
// frame drawn after the first second, give the same "Data.out" rows, every
// column to its last digit: speeds, attitude, position, weights and the
// gear's loads on the runway's surface, which the frame's projections find
// anew each frame. The roll goes at the flight model's longest frame
// period, 0.08 s, so that few frames cover seconds of it. Each run in a
// child process, whose process clock starts with it as a fresh process's
// does: the start moves the random sequence on by the clock's seconds, and
// the two runs start seconds apart.
DataOutRecording roll_with_drawing_every(const AppFolder& app, int n) {
  const pid_t pid = fork_for_a_run();
  if (pid < 0) return {};
  if (pid == 0) {
    SYS_test_restart_clock();
    sr::reset();
    sr::s_draw_every = n;
    sr::s_script     = [] {
      if (sr::s_frame == 1) first_frame();
      if (sr::s_frame == 30) press_key('B');  // brakes off
      if (sr::s_frame >= 40 && sr::s_frame < 80 && sr::s_frame % 2 == 0) press_key(VK_F1 + 1);  // throttle up
      sr::s_step = sr::s_frame >= sr::kDrawnFirstFrames ? 0.08 : 1.0 / 60.0;
      if (sr::s_frame == sr::kDrawnFirstFrames + 150) close_window();
    };
    int instance;
    const int rc = WinMain(&instance, nullptr, "", 1);
    SYS_video_shutdown();
    _exit(rc == 0 ? 0 : 3);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return data_out_last_recording(test_read_file(app.file("Data.out")));
}
TEST_F(FirstFlight, EveryEighthFrameDrawnRollsTheSameRows) {
  // Both runs start from the same preference files (not those the first
  // run saved on quitting) and from the same random numbers: the children
  // are forked from one state of this process, which writes the files once,
  // and each reads the process clock from its own start.
  namespace fs = std::filesystem;
  write_prefs(app_, true);
  const fs::path prefs = app_.file("Resources/Preferences"), kept = app_.file("prefs_at_start");
  fs::copy(prefs, kept, fs::copy_options::recursive);
  const DataOutRecording all = roll_with_drawing_every(app_, 1);
  fs::copy(kept, prefs, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const DataOutRecording few = roll_with_drawing_every(app_, 8);
  ASSERT_GT(all.rows.size(), 40u) << "rows of the run drawing every frame";
  ASSERT_EQ(few.names, all.names);
  ASSERT_EQ(few.rows.size(), all.rows.size());
  // The roll is under way: the rows cover seconds of undrawn frames.
  const size_t last = all.rows.size() - 1;
  EXPECT_GT(all.at(last, "Vgnd,kts"), 10.0) << "rolling";
  for (size_t r = 0; r < all.rows.size(); r++)
    for (size_t c = 0; c < all.names.size(); c++)
      ASSERT_EQ(few.rows[r][c], all.rows[r][c]) << "row " << r << ", " << all.names[c];
}

// The logbook entry of that flight: airborne for 6 minutes of the test's
// clock, then the window is closed (no quit command). The logbook holds one
// entry: today, from KSBD, about 0.1 h (the take-off roll adds a little).
// The cruise is flown at frames of 0.08 s once the climb is established
// (20 s after lift-off), a fifth of the frames for the same minutes: the
// longest frame period the flight model takes.
int    s_airborne_frame = 0;    // first frame off the ground, 0 before
double s_airborne_s     = 0.0;  // the clock's seconds at that frame
double airborne_seconds() { return s_airborne_frame ? sr::seconds() - s_airborne_s : 0.0; }
void   note_lift_off_and_cruise_step() {
  if (!s_airborne_frame && flt[0].y_agl_mtr > 15.0f) s_airborne_frame = sr::s_frame, s_airborne_s = sr::seconds();
  sr::s_step = airborne_seconds() > 20.0 ? 0.08 : 1.0 / 60.0;
}
TEST_F(FirstFlight, TrainerFlightGoesIntoTheLogbookWhenTheWindowCloses) {
  write_prefs(app_, true);
  s_joy            = SYS_test_joy_attach(4, 0, 4);
  s_rotate         = 0;
  s_airborne_frame = 0;
  ASSERT_GE(s_joy, 0);
  sr::s_script = [] {
    trainer_on_the_joystick();
    note_lift_off_and_cruise_step();
    // Lost in the air: a landing would show as landings in the entry.
    if (s_airborne_frame && flt[0].y_agl_mtr < 5.0f) close_window();
    if (airborne_seconds() > 360.0) close_window();
    if (sr::seconds() > 600.0) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_test_joy_detach_all();
  SYS_video_shutdown();
  ASSERT_GT(s_airborne_frame, 0) << "took off";
  EXPECT_GT(airborne_seconds(), 360.0) << "stayed airborne for 6 minutes";

  const std::string text = test_read_file(app_.file("Output/logbooks/Tolvik Pilot.txt"));
  ASSERT_FALSE(text.empty()) << "the logbook was written at the close; the log:\n"
                             << test_read_file(app_.file("Tolvik.out")).substr(0, 4000);
  ASSERT_TRUE(logbook_parse((const unsigned char*)text.data(), text.size(), nullptr, nullptr, nullptr)) << text;
  ASSERT_EQ(msc.log_index, 0) << text;
  int y, m, d;
  SYS_local_date(&y, &m, &d);
  EXPECT_EQ(msc.log_date[0], (y - 2000) * 10000 + m * 100 + d);
  EXPECT_STREQ(msc.log_depa[0], "KSBD");
  EXPECT_NEAR(msc.log_flit_time[0], 0.1, 0.05);
  EXPECT_EQ(msc.log_numb_land[0], 0);
  // Written again from what it read: the same bytes.
  EXPECT_EQ(logbook_image(), text);
}

// The same flight in a child process that, 6 minutes after take-off, starts
// a new flight (its entry is added and the logbook written) and is then
// killed: the file keeps the finished flight's entry.
TEST_F(FirstFlight, FinishedFlightSurvivesAKillAfterTheNextStart) {
  write_prefs(app_, true);
  const pid_t pid = fork_for_a_run();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    s_joy            = SYS_test_joy_attach(4, 0, 4);
    s_rotate         = 0;
    s_airborne_frame = 0;
    sr::s_script         = [] {
      static int restarted = 0;
      if (restarted) {
        if (sr::s_frame - restarted > 30) raise(SIGKILL);
        return;
      }
      trainer_on_the_joystick();
      note_lift_off_and_cruise_step();
      if (airborne_seconds() > 360.0) {
        restarted = sr::s_frame;
        init_flt_0(608, 601);  // a new flight at the airport, as its menu command starts one
      }
      if (sr::seconds() > 600.0) close_window();
    };
    int instance;
    WinMain(&instance, nullptr, "", 1);
    _exit(3);  // never got to the new flight
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  const std::string text = test_read_file(app_.file("Output/logbooks/Tolvik Pilot.txt"));
  ASSERT_TRUE(logbook_parse((const unsigned char*)text.data(), text.size(), nullptr, nullptr, nullptr)) << text;
  ASSERT_EQ(msc.log_index, 1) << "the finished flight and the new one: " << text;
  EXPECT_STREQ(msc.log_depa[0], "KSBD");
  EXPECT_NEAR(msc.log_flit_time[0], 0.1, 0.05);
  EXPECT_EQ(msc.log_flit_time[1], 0.0f);
}

}  // namespace
