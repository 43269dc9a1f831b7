// sys_dialog.cpp -- the system message box and ending the process.
// Runs: main thread (the box); SYS_exit_now anywhere.

#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static std::atomic<bool> s_force_headless{false};
static std::atomic<bool> s_scripted_user{false};

void SYS_test_force_headless(bool on) { s_force_headless = on; }
void SYS_test_script_user(bool on) { s_scripted_user = on; }

bool SYS_user_can_answer() { return s_scripted_user || !SYS_headless(); }

bool SYS_headless() {
  if (s_force_headless) return true;
  const char* drv = getenv("SDL_VIDEODRIVER");
  if (drv && (!strcmp(drv, "offscreen") || !strcmp(drv, "dummy"))) return true;
  const char* x = getenv("DISPLAY");
  const char* w = getenv("WAYLAND_DISPLAY");
  return !(x && *x) && !(w && *w);
}

void SYS_message_box(const char* caption, const char* text) {
  if (!SYS_headless() &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) == 0)
    return;
  // No display to show it on (or the box failed): the lines go to stderr and
  // the call returns at once, as if OK had been pressed.
  fprintf(stderr, "[%s]\n%s\n", caption, text);
  fflush(stderr);
}

void SYS_exit_now(int status) {
  fflush(nullptr);
  std::_Exit(status);
}
