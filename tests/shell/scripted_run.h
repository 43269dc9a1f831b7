// scripted_run.h -- the whole program's frames under a test's script: the
// frame's clock moves a fixed step a frame (1/60 s unless the script
// lengthens it), and the script runs just before each buffer swap, while
// the back buffer holds the finished frame.
// One state per test program: a test that runs the program calls
// scripted_run::reset() first and binds scripted_run::clock and
// scripted_run::before_swap through EVENT_test_set_clock and
// EVENT_test_set_before_swap.
#pragma once

namespace scripted_run {

inline double s_clock     = 1000.0;      // s; what the frame reads as the process clock
inline double s_step      = 1.0 / 60.0;  // s the clock moves each frame
inline int    s_frame     = 0;           // frames swapped so far
inline void (*s_script)() = nullptr;     // run before each swap; null runs nothing

inline double clock() { return s_clock; }
inline void   before_swap() {
  s_frame++;
  s_clock += s_step;
  if (s_script) s_script();
}
// Seconds of the script's clock since the start.
inline double seconds() { return s_clock - 1000.0; }
inline void   reset() {
  s_clock  = 1000.0;
  s_step   = 1.0 / 60.0;
  s_frame  = 0;
  s_script = nullptr;
}

}  // namespace scripted_run
