// scripted_run.h -- the whole program's frames under a test's script: the
// frame's clock moves a fixed step a frame (1/60 s unless the script
// lengthens it), and the script runs just before each buffer swap, while
// the back buffer holds the finished frame.
// One state per test program: a test that runs the program calls
// scripted_run::reset() first and binds scripted_run::clock and
// scripted_run::before_swap through EVENT_test_set_clock and
// EVENT_test_set_before_swap; ScriptedProgramTest does that for a fixture.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "platform/sys_test_seams.h"
#include "shell/EVENT.h"
#include "shell/shell_test_support.h"
#include "support/test_support.h"

namespace scripted_run {

inline double s_clock     = 1000.0;      // s; what the frame reads as the process clock
inline double s_step      = 1.0 / 60.0;  // s the clock moves each frame
inline int    s_frame     = 0;           // frames swapped so far
inline void (*s_script)() = nullptr;     // run before each swap; null runs nothing
// The world and the panel are drawn on every this many frames once the
// first frames (kDrawnFirstFrames) are drawn; 1 draws every frame.
// A script sets 1 for the frames whose screen it reads or clicks (the panel
// and the overlay take their clicks while they draw), and for a flight over
// an object's hard face (only drawing finds it); the flight, the files and
// everything else run every frame (EVENT_test_set_draw_every). But for one
// thing: the puffs move and land in the drawn projections, and a landing
// takes a number from the program's random sequence, from which the wind
// draws its gusts and turbulence once a second. A run whose smoke or dust
// lands near the ground flies other gusts from its first undrawn frame on,
// as a run started at another second of the process clock does (the start
// moves the sequence on by the clock's seconds): what a script checks must
// not hang on them.
// The first frames are drawn whatever the script sets, so that every run
// draws its start's first frames. A whole second of them (60) cost each
// start about 3 CPU-s of drawing at 1024 x 768 (a loaded machine), as much
// as the start itself, in runs that read no picture until much later, if
// at all.
inline int           s_draw_every      = 1;
inline constexpr int kDrawnFirstFrames = 2;

inline double clock() { return s_clock; }
inline void   before_swap() {
  s_frame++;
  s_clock += s_step;
  if (s_script) s_script();
  EVENT_test_set_draw_every(s_frame < kDrawnFirstFrames ? 1 : s_draw_every);
}
// Seconds of the script's clock since the start.
inline double seconds() { return s_clock - 1000.0; }
// For s_draw_every in a script that clicks the panel: whether the frame
// after this one falls among the frames of a press (a button down at frame
// 'from' and up at 'to'), from the one before 'from' to the third after
// 'to', as the panel takes its clicks while it draws. The frames between,
// where a script only reads and sets values, can run undrawn.
inline bool press_drawn(std::initializer_list<std::pair<int, int>> presses) {
  const int next = s_frame + 1;
  for (const auto& [from, to] : presses)
    if (next >= from - 1 && next <= to + 3) return true;
  return false;
}
// The frame's own state goes too, as a fresh process has it: frames an
// earlier test drove on its own clock, without the program's shut-down,
// left their first frame taken and their start time, and this run's
// clock (from 1000 s) then measured a first frame period of 1000 s.
inline void   reset() {
  s_clock  = 1000.0;
  s_step   = 1.0 / 60.0;
  s_frame  = 0;
  s_script = nullptr;
  s_draw_every = 1;
  EVENT_test_reset();
  EVENT_test_set_draw_every(1);
}

// A fixture of whole-program runs in a fresh app folder under the script:
// the script's state reset and its clock and hook bound, unbound after. The
// runs draw every frame unless the fixture sets draw_every_ (s_draw_every
// above).
class ScriptedProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    reset();
    SYS_test_reset_input();
    s_draw_every = draw_every_;
    EVENT_test_set_clock(clock);
    EVENT_test_set_before_swap(before_swap);
  }
  void TearDown() override {
    EVENT_test_set_clock(nullptr);
    EVENT_test_set_before_swap(nullptr);
    EVENT_test_set_draw_every(1);
    s_script = nullptr;
  }
  int       draw_every_     = 1;
  AppFolder app_;
};

}  // namespace scripted_run
