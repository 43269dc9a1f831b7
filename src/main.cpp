// main.cpp -- the process entry: catches the close signals, hands over to
// the program's own entry, WinMain, and ends the video system after it.
// Runs: once, main thread.

#include <string>

#include "platform/sys_platform.h"
#include "platform/sys_window.h"
#include "shell/SIM_MAIN.h"

// The program's instance: the window layer needs no handle, but the entry
// point is told it runs as the first and only copy.
static int s_instance;

// The window's first show mode: shown normally.
static constexpr int SHOW_NORMAL = 1;

int main(int argc, char** argv) {
  SYS_tune_heap();
  // A close signal during the first steps of start-up is kept for start-up's
  // next look for a close rather than killing the program.
  SYS_catch_close_signals();
  std::string cmd_line;
  for (int i = 1; i < argc; i++) {
    if (i > 1) cmd_line += ' ';
    cmd_line += argv[i];
  }
  const int status = WinMain(&s_instance, nullptr, cmd_line.c_str(), SHOW_NORMAL);
  SYS_video_shutdown();
  return status;
}
