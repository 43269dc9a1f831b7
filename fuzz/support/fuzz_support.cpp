// fuzz_support.cpp -- installs the throwing alert hook before any input runs.

#include "fuzz_support.h"

#include "platform/sys_test_seams.h"
#include "core/hl_alert.h"

static void fuzz_alert_hook(const AlertRecord& r) {
  if (r.kind == ALERT_FATAL) throw FuzzAlert(r.l1);
}

static const bool s_installed = [] {
  ALERT_set_test_hook(fuzz_alert_hook);
  SYS_test_force_headless(true);
  return true;
}();

// The software OpenGL driver behind the offscreen context keeps a few
// allocations of its own after a display list is compiled from odd input;
// they are the driver's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:libGLX_mesa.so\n"; }
