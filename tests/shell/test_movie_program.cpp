// test_movie_program.cpp -- a movie recorded by the whole program, run in
// this process on an offscreen window in a fresh copy of the app folder:
// Ctrl+Space injected through the platform layer, again two seconds of the
// script's clock later, then the window closed. The movie beside the
// program decodes to frames of the default 320 x 240.
// ctest: one process per test
// (the test starts the whole program).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/movie_reader.h"

namespace {

namespace sr = scripted_run;

// The flight runs undrawn after its first frames: the movie takes whatever
// each frame presents, and what is checked is the file.
class MovieProgram : public sr::ScriptedProgramTest {
protected:
  MovieProgram() { draw_every_ = 1 << 20; }
};

int s_started = 0;  // frame of the start, 0 before it

TEST_F(MovieProgram, CtrlSpaceRecordsAMovieBesideTheProgram) {
  // The movie's start-up defaults in the file (the records' reset clears
  // them): 320 x 240, at most 20 samples a second.
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true, nullptr, 0, [] {
    mnw.movie_dx        = 320;
    mnw.movie_dy        = 240;
    mnw.movie_framerate = 20.0f;
  }));
  // An old movie of the same name is replaced.
  std::filesystem::remove(app_.file("Tolvik movie take-1.mov"));
  s_started    = 0;
  sr::s_script = [] {
    if (sr::s_frame == 30) press_key_held(VK_SPACE, false, true);
    if (!s_started && mnw.movie_in_prog) s_started = sr::s_frame;
    if (s_started && sr::s_frame == s_started + 120) press_key_held(VK_SPACE, false, true);
    if (s_started && sr::s_frame == s_started + 130) close_window();
    if (sr::s_frame > 400) close_window();  // never started: end the run
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EXPECT_GT(s_started, 30) << "the recording started";
  EXPECT_EQ(mnw.movie_in_prog, 0) << "and stopped";

  const MovieRead m = read_movie(app_.file("Tolvik movie take-1.mov"));
  ASSERT_TRUE(m.ok) << m.why;
  EXPECT_EQ(m.width, 320);
  EXPECT_EQ(m.height, 240);
  // 2 s at 60 frames a second and at most 20 samples a second: a sample
  // every third or fourth frame.
  EXPECT_GE(m.rgb.size(), 30u);
  EXPECT_LE(m.rgb.size(), 41u);
  for (const auto& f : m.rgb) EXPECT_EQ(f.size(), 320u * 240u * 3u);
}

}  // namespace
