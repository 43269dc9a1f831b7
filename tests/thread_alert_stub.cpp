// thread_alert_stub.cpp -- the alert path as the worker pool's tests see it,
// for the ThreadSanitizer build, which compiles the pool alone: on a worker
// an alert throws the program's exception; on the main thread it goes to the
// test hook (which throws for a fatal alert).

#include "core/HL_THREAD.h"
#include "core/load_close.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"
#include "core/hl_alert.h"

static AlertHook s_hook = nullptr;

void      ALERT_set_test_hook(AlertHook hook) { s_hook = hook; }
AlertHook ALERT_test_hook() { return s_hook; }

void __MACIBM_alert(int return_screen, std::string line1, std::string line2, std::string line3,
                    std::string line4, int kind, const char* file, int line) {
  if (THREAD_IsInited() && !THREAD_IsMainThread()) throw TolvException(line1, line2, line3, line4, file, line);
  AlertRecord r{return_screen, line1, line2, line3, line4, kind, file, line};
  if (s_hook) s_hook(r);
  if (kind == ALERT_FATAL) SYS_exit_now(1);
}

// The pool's tests load nothing the user can close: the loading's close
// check never ends a wait here.
void LOAD_check_close() {}
