// hl_alert.cpp -- the alert path: worker throw, message box, fatal end.
// Runs: any thread (see hl_alert.h).
// Until the window exists every alert is a system message box; the drawn
// alert comes with the widgets.

#include "shell/hl_alert.h"

#include <atomic>
#include <cstdio>

#include "core/HL_THREAD.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"

static std::atomic<AlertHook> s_test_hook{nullptr};
static AlertFatalShutdown     s_fatal_shutdown = nullptr;
static int                    in_alert = 0;  // 1 while an alert is open

void ALERT_set_test_hook(AlertHook hook) { s_test_hook = hook; }
void ALERT_set_fatal_shutdown(AlertFatalShutdown shutdown) { s_fatal_shutdown = shutdown; }

std::string ALERT_fatal_record(const AlertRecord& r) {
  std::string s = "file: ";
  s += r.file ? r.file : "";
  s += ", line: " + std::to_string(r.line) + "\r\n";
  for (const std::string* l : {&r.l1, &r.l2, &r.l3, &r.l4}) s += *l + "\r\n";
  return s;
}

// The fatal end: the record goes to the error log (through the shell's
// shut-down once the logs are open), the workers stop, and the process ends
// without saving anything.
[[noreturn]] static void alert_fatal_end(const AlertRecord& r) {
  if (AlertFatalShutdown shutdown = s_fatal_shutdown) {
    s_fatal_shutdown = nullptr;  // a fault during shut-down must not come back here
    shutdown(r);
  } else {
    std::string rec = ALERT_fatal_record(r);
    if (FILE* f = fopen("Error.out", "ab")) {
      fwrite(rec.data(), 1, rec.size(), f);
      fclose(f);
    }
  }
  if (THREAD_IsInited()) THREAD_Cleanup();
  SYS_exit_now(1);
}

void __MACIBM_alert(int return_screen, std::string line1, std::string line2, std::string line3,
                    std::string line4, int kind, const char* file, int line) {
  // On a worker nothing is shown: the pool carries the exception home.
  if (THREAD_IsInited() && !THREAD_IsMainThread())
    throw TolvException(line1, line2, line3, line4, file, line);

  AlertRecord r{return_screen, std::move(line1), std::move(line2), std::move(line3), std::move(line4),
                kind, file, line};
  if (AlertHook hook = s_test_hook.load()) {
    hook(r);
    if (kind != ALERT_FATAL) return;
    alert_fatal_end(r);
  }

  const bool reentry = in_alert != 0;
  in_alert           = 1;

  std::string text = r.l1 + "\n\n" + r.l2 + "\n\n" + r.l3 + "\n\n" + r.l4;
  SYS_message_box("Kavrel Message", text.c_str());

  if (kind == ALERT_FATAL || reentry) alert_fatal_end(r);
  in_alert = 0;
}
