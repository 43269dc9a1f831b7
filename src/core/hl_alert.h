// hl_alert.h -- the one path for errors and messages to the user, and the
// start-up progress screen. Every folder raises alerts through these calls;
// the shell draws them (shell/hl_alert.cpp).
// Runs: any thread. On a worker (pool started, not the main thread) an alert
// throws TolvException instead of showing anything; everything else here is
// main thread only.
#pragma once

#include <string>

// Alert kinds.
enum {
  ALERT_LANGUAGE = 0,  // the language choice
  ALERT_INFORM   = 1,  // 1 and 2 inform and behave alike
  ALERT_INFORM2  = 2,
  ALERT_FATAL    = 3,  // logs to "Error.out" and ends the process
};

// Shows up to four lines with one button (language text 602; "Accept" for
// the language choice) and returns when the user accepts with the button or
// Return. 'file' and 'line' name the caller (a literal such as "IO_UTILS")
// and go only into the fatal record. ALERT_FATAL never returns.
// - With the OpenGL context up and a user who can answer, the alert is
//   screen 996, drawn over the window background; it runs whole frames (not
//   the application frame), paced to the frame period, and then opens
//   'return_screen'. ALERT_LANGUAGE shows the seven languages bound to mnw.lang in
//   place of the text. A close (the window's, SIGINT, SIGTERM) ends it as
//   accepted, or for ALERT_FATAL as the fatal end.
// - Before the context exists, and headless (!SYS_user_can_answer()), it is
//   a system message box captioned "Kavrel Message": headless it writes its
//   lines to stderr and the error log and returns at once, and the language
//   choice keeps its default.
// - An informing alert raised while another is open is only logged; ALERT_FATAL,
//   and a fatal alert inside another, append the fatal record to the error
//   log, shut down without saving and end the process with status 1.
void __MACIBM_alert(int return_screen, std::string line1, std::string line2, std::string line3,
                    std::string line4, int kind, const char* file, int line);

// Shows one line of progress on the start-up screen, with a bar that fills a
// hundredth per message (2 % at first), while plot_init_lights is set and
// the context is up, and presents it at once (no frame runs at those
// times). The line also goes to the standard output.
void MACIBM_showinit(const std::string& message);

// What an alert carries, as a test sees it.
struct AlertRecord {
  int         return_screen;
  std::string l1, l2, l3, l4;
  int         kind;
  const char* file;
  int         line;
};

// Tests only: every alert on the main thread goes to the hook first. A hook
// that returns lets an informing alert return at once; for a fatal alert the
// hook is expected to throw (the test support library throws TestAlert), and
// if it returns the fatal end follows as usual.
using AlertHook = void (*)(const AlertRecord&);
void      ALERT_set_test_hook(AlertHook hook);
AlertHook ALERT_test_hook();
// Tests only: the alert being drawn as screen 996 (valid while it is open),
// so that a script run before the buffer swap can read what it shows;
// nullptr when none is drawn.
const AlertRecord* ALERT_test_drawn();

// The fatal end's shut-down, once the shell has opened its logs: it writes
// the record to the open error log and shuts down without saving. Without
// one the record is appended to "Error.out" in the current folder.
using AlertFatalShutdown = void (*)(const AlertRecord&);
void ALERT_set_fatal_shutdown(AlertFatalShutdown shutdown);

// The fatal record appended to the error log: "file: <file>, line: <line>"
// and then the four lines, each ended by CR LF.
std::string ALERT_fatal_record(const AlertRecord& r);

// The last line MACIBM_showinit was given ("Loading bitmap ...").
const std::string& MACIBM_showinit_last();
// Tests only: called with each drawn progress line just before the buffer
// swap, while the back buffer holds the progress screen; null removes it.
void ALERT_test_set_showinit_hook(void (*hook)(const std::string& message));
// Tests only: the progress bar starts empty again.
void ALERT_test_reset_showinit();
// Tests only: false draws every progress screen whole, without the kept
// picture of its unchanging part; true (the default) uses it again. Either
// way the picture is drawn afresh at the next line.
void ALERT_test_showinit_keep(bool on);
// Tests only: how many progress screens so far took their unchanging part
// from the kept picture.
int ALERT_test_showinit_kept_copies();
