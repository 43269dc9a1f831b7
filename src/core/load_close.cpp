// load_close.cpp -- the close check of loading.
// Runs: main thread. Reads: g_done, the pending close. Writes: nothing.

#include "core/load_close.h"

#include <cstdint>

#include "core/HL_THREAD.h"
#include "core/hl_types.h"
#include "platform/sys_platform.h"
#include "platform/sys_window.h"

static bool    s_watch       = false;
static int64_t s_next_look_ms = 0;  // the next SYS_clock_ms at which the window system is asked

// A look at the window system pumps its queue, about 0.1 ms; every 20 ms
// keeps that under 1 % of the loading and the close well inside a second.
static constexpr int64_t LOOK_EVERY_MS = 20;

void LOAD_watch_close(bool on) {
  s_watch        = on;
  s_next_look_ms = 0;
}

void LOAD_check_close() {
  if (!s_watch) return;
  if (THREAD_IsInited() && !THREAD_IsMainThread()) return;
  if (g_done) throw TolvLoadClosed{};
  const int64_t now_ms = SYS_clock_ms();
  if (now_ms < s_next_look_ms) return;
  s_next_look_ms = now_ms + LOOK_EVERY_MS;
  if (SYS_close_pending()) throw TolvLoadClosed{};
}

void LOAD_check_close_now() {
  s_next_look_ms = 0;
  LOAD_check_close();
}
