// hl_least_showinit.cpp -- the least progress screen: the window is cleared
// to palette colour 29 and shown, and the message goes to the standard
// output (so a headless start shows its progress). Replaced when the
// alerts and the progress screen land.
// Runs: main thread, during start-up and long loads. Reads plot_init_lights,
// mnw, col_rgb.

#include <cstdio>

#include "core/hl_types.h"
#include "platform/sys_platform.h"
#include "platform/sys_window.h"
#include "shell/hl_alert.h"

static int         counter_now = 0;  // progress messages so far
static std::string s_showinit_last;   // the last line given

const std::string& MACIBM_showinit_last() { return s_showinit_last; }

void MACIBM_showinit(const std::string& message) {
  s_showinit_last = message;
  fprintf(stdout, "%s\n", message.c_str());
  fflush(stdout);
  if (!plot_init_lights || !mnw.window) return;
  counter_now++;
  glViewport(0, 0, mnw.x_res_now, mnw.y_res_now);
  glClearColor(col_rgb[29][0], col_rgb[29][1], col_rgb[29][2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SYS_swap_buffers((HWND__*)mnw.window);
}
