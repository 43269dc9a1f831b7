// test_sigterm.cpp -- a test process ends on SIGTERM and says so (with the
// test it was in), also while a test has the window layer turn the signal into a
// close: after the run it closed, or when no frame takes it (a hung test),
// so that a time-out or a person ending a run sees the hang instead of a
// silent kill or a run that goes on to its next test.

#include <gtest/gtest.h>
#include <cstdio>
#include <signal.h>
#include <unistd.h>

#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "support/test_support.h"

namespace {

intptr_t sigterm_test_proc(HWND__*, uint32_t, uintptr_t, intptr_t) { return 0; }

}  // namespace

// The death test's child runs the statement outside the test's start event,
// so its message names no test; an ordinary test process names the test.
TEST(TestProcessSigterm, EndsTheProcessAndSaysSo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        raise(SIGTERM);
        for (;;) pause();
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "test_main: SIGTERM during ");
}

TEST(TestProcessSigterm, ACloseNoFrameTakesEndsTheProcessAfterTheLimit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SYS_test_close_signal_limit(1);
        SYS_register_window_class("Kavrel", sigterm_test_proc);
        raise(SIGTERM);
        for (;;) pause();  // hung: nothing drains the close
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "test_main: SIGTERM not acted on within the close limit during ");
}

// From outside the process (ctest's time-out, "timeout", a person), a close
// that a frame takes ends the process once the window class goes, and
// nothing after that runs; a test that takes it and goes on is ended at the
// limit all the same.
TEST(TestProcessSigterm, ACloseFromOutsideEndsTheProcessWhenTheClassGoes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SYS_register_window_class("Kavrel", sigterm_test_proc);
        if (!test_signal_from_outside(SIGTERM)) _exit(2);
        SYS_pump_messages();
        fprintf(stderr, "the close was taken\n");
        SYS_unregister_window_class();
        fprintf(stderr, "went on after the class\n");
        _exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM),
      "the close was taken\n\ntest_main: SIGTERM during .*: the program's run ended on it; ending the test process");
}

TEST(TestProcessSigterm, ACloseFromOutsideThatATestTakesAndGoesOnEndsAtTheLimit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SYS_test_close_signal_limit(1);
        SYS_register_window_class("Kavrel", sigterm_test_proc);
        if (!test_signal_from_outside(SIGTERM)) _exit(2);
        for (int i = 0; i < 500; i++) {  // takes the close and goes on, five times the limit
          SYS_pump_messages();
          usleep(10000);
        }
        _exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "test_main: SIGTERM not acted on within the close limit during ");
}

TEST(TestProcessSigterm, ACloseAFrameTakesLeavesTheProcessRunning) {
  SYS_test_close_signal_limit(1);
  SYS_unregister_window_class();
  ASSERT_TRUE(SYS_register_window_class("Kavrel", sigterm_test_proc));
  ASSERT_EQ(raise(SIGTERM), 0);
  SYS_pump_messages();  // takes the close: the limit no longer runs
  sleep(2);             // past the limit; SIGALRM would end the process here
  SYS_unregister_window_class();
  SYS_test_close_signal_limit(10);
  SUCCEED();
}
