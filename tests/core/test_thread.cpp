// Worker pool: ids, inline paths, exceptions carried home, time limits,
// shut-down with queued and stuck jobs.

#include <gtest/gtest.h>

#include <cmath>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/HL_THREAD.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"
#include "support/test_support.h"

namespace {

std::atomic<int>             g_ran{0};
std::atomic<bool>            g_release{false};
std::atomic<std::thread::id> g_ran_on{};

int count_job(int arg) {
  g_ran_on = std::this_thread::get_id();
  g_ran++;
  return arg * 2;
}

// Blocks until the test releases it (a stuck job, or one the test times).
int wait_job(int arg) {
  g_ran_on = std::this_thread::get_id();
  while (!g_release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return arg;
}

int sleep_job(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return ms;
}

int alert_job(int) {
  // An alert on a worker becomes the program's exception.
  __MACIBM_alert(0, "Timed out", "line two", "", "line four", ALERT_FATAL, "IO_fix", 77);
  return 1;
}

int throw_other_job(int) { throw std::runtime_error("not ours"); }

int main_thread_job(int) { return THREAD_IsMainThread(); }

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct PoolTest : ::testing::Test {
  void SetUp() override {
    g_ran     = 0;
    g_release = false;
  }
  void TearDown() override {
    g_release = true;
    THREAD_Cleanup();
  }
};

}  // namespace

TEST_F(PoolTest, BeforeInitEveryJobRunsInline) {
  ASSERT_EQ(THREAD_IsInited(), 0);
  for (int flag : {0, 1}) {
    int before = g_ran;
    int id     = THREAD_RunAsync(count_job, 21, flag);
    EXPECT_EQ(g_ran, before + 1) << "flag " << flag;
    EXPECT_EQ(THREAD_IsDone(id, 60.0f), 1);
    EXPECT_EQ(THREAD_DoneValue(id), 42);
    THREAD_Cleanup(id);
    EXPECT_EQ(THREAD_DoneValue(id), 0);
  }
  int a = THREAD_RunAsync(count_job, 1, 0);
  int b = THREAD_RunAsync(count_job, 1, 0);
  EXPECT_EQ(b, a + 1);
}

TEST(PoolFresh, FirstJobOfARunGetsIdZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int a = THREAD_RunAsync(count_job, 0, 0);
        int b = THREAD_RunAsync(count_job, 0, 0);
        std::exit(a == 0 && b == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PoolTest, OneProcessor) {
  THREAD_Init(1);
  // flag 0: runs to its end inside RunAsync, on this thread.
  int id = THREAD_RunAsync(main_thread_job, 0, 0);
  EXPECT_EQ(THREAD_IsDone(id, 60.0f), 1);
  EXPECT_EQ(THREAD_DoneValue(id), 1);

  // flag 1: handed to the one worker; RunAsync does not wait for it.
  id = THREAD_RunAsync(wait_job, 5, 1);
  EXPECT_EQ(THREAD_IsDone(id, 0.05f), 0);
  g_release = true;
  EXPECT_EQ(THREAD_IsDone(id, 60.0f), 1);
  EXPECT_EQ(THREAD_DoneValue(id), 5);
  EXPECT_NE(g_ran_on.load(), std::this_thread::get_id());
}

TEST_F(PoolTest, MainThreadAndInitedFlags) {
  EXPECT_EQ(THREAD_IsInited(), 0);
  THREAD_Init(2);
  EXPECT_EQ(THREAD_IsInited(), 1);
  EXPECT_EQ(THREAD_IsMainThread(), 1);
  int id = THREAD_RunAsync(main_thread_job, 0, 1);
  ASSERT_EQ(THREAD_IsDone(id, 60.0f), 1);
  EXPECT_EQ(THREAD_DoneValue(id), 0);
  THREAD_Cleanup();
  EXPECT_EQ(THREAD_IsInited(), 0);
}

TEST_F(PoolTest, ZeroOrNegativeTimeDoesNotLook) {
  THREAD_Init(2);
  int id = THREAD_RunAsync(count_job, 3, 1);
  ASSERT_EQ(THREAD_IsDone(id, 60.0f), 1);
  EXPECT_EQ(THREAD_IsDone(id, 0.0f), 0);
  EXPECT_EQ(THREAD_IsDone(id, -1.0f), 0);
  EXPECT_EQ(THREAD_DoneValue(123456), 0);  // never issued
}

TEST_F(PoolTest, InfiniteOrHugeTimeWaitsForTheJob) {
  // The deadline once overflowed and the wait never returned.
  THREAD_Init(2);
  for (float t : {INFINITY, 3.4e38f, 1e13f}) {
    const auto t0 = std::chrono::steady_clock::now();
    const int  id = THREAD_RunAsync(count_job, 1, 1);
    EXPECT_EQ(THREAD_IsDone(id, t), 1) << t;
    EXPECT_LT(seconds_since(t0), 5.0) << t;
  }
}

TEST_F(PoolTest, AlertOnWorkerReachesMainThreadIntact) {
  THREAD_Init(4);
  int id = THREAD_RunAsync(alert_job, 0, 1);
  try {
    THREAD_IsDone(id, 60.0f);
    FAIL() << "no exception";
  } catch (const TolvException& e) {
    EXPECT_EQ(e.c1_, "Timed out");
    EXPECT_EQ(e.c2_, "line two");
    EXPECT_EQ(e.c3_, "");
    EXPECT_EQ(e.c4_, "line four");
    EXPECT_STREQ(e.file_, "IO_fix");
    EXPECT_EQ(e.line_, 77);
  }
  // Other exceptions come home too, instead of ending the process.
  id = THREAD_RunAsync(throw_other_job, 0, 1);
  EXPECT_THROW(THREAD_IsDone(id, 60.0f), std::runtime_error);
}

TEST_F(PoolTest, TimeLimitHoldsWhileOtherThreadsBurnCpu) {
  THREAD_Init(2);
  std::atomic<bool> stop{false};
  std::vector<std::thread> burners;
  for (int i = 0; i < 4; ++i)
    burners.emplace_back([&stop] {
      volatile double x = 0;
      while (!stop) x = x + 1.0;
    });

  int  id = THREAD_RunAsync(sleep_job, 2000, 1);
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(THREAD_IsDone(id, 0.5f), 0);
  double waited = seconds_since(t0);
  EXPECT_GE(waited, 0.5);
  EXPECT_LT(waited, 1.5);

  stop = true;
  for (auto& t : burners) t.join();
  EXPECT_EQ(THREAD_IsDone(id, 60.0f), 1);
  EXPECT_EQ(THREAD_DoneValue(id), 2000);
}

TEST_F(PoolTest, QueuedJobsRunBeforeShutdown) {
  THREAD_Init(2);
  for (int i = 0; i < 40; ++i) THREAD_RunAsync(sleep_job, 1, 1);
  for (int i = 0; i < 10; ++i) THREAD_RunAsync(count_job, i, 1);
  THREAD_Cleanup();
  EXPECT_EQ(g_ran, 10);
}

// A detached job leaves no record, whether it ended before the detach or
// after it; a job beside it keeps its own.
TEST_F(PoolTest, ADetachedJobLeavesNoRecord) {
  THREAD_Init(2);
  const int ended = THREAD_RunAsync(count_job, 1, 1);
  ASSERT_EQ(THREAD_IsDone(ended, 60.0f), 1);
  THREAD_Detach(ended);
  const int held = THREAD_RunAsync(wait_job, 5, 1);
  THREAD_Detach(held);
  const int other = THREAD_RunAsync(count_job, 3, 1);
  ASSERT_EQ(THREAD_IsDone(other, 60.0f), 1);
  g_release = true;
  THREAD_Cleanup();  // the held job runs to its end first
  EXPECT_EQ(THREAD_DoneValue(ended), 0);
  EXPECT_EQ(THREAD_DoneValue(held), 0);
  EXPECT_EQ(THREAD_DoneValue(other), 6);
}

TEST_F(PoolTest, StuckWorkerDoesNotHangShutdown) {
  THREAD_Init(2);
  THREAD_RunAsync(wait_job, 0, 1);
  while (g_ran_on.load() == std::thread::id()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto t0 = std::chrono::steady_clock::now();
  THREAD_Cleanup();
  EXPECT_LT(seconds_since(t0), 5.0);
  // The pool can start again in the same process; the stuck job lives on
  // until released.
  THREAD_Init(2);
  int id = THREAD_RunAsync(count_job, 4, 1);
  EXPECT_EQ(THREAD_IsDone(id, 60.0f), 1);
  g_release = true;
}

#ifndef KAVREL_TSAN
TEST(PoolFresh, FatalAlertWithStuckWorkerEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must see this test's folder
  TestTempDir dir;
  EXPECT_EXIT(
      {
        std::filesystem::current_path(dir.path());
        ALERT_set_test_hook(nullptr);
        THREAD_Init(2);
        THREAD_RunAsync(wait_job, 0, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        __MACIBM_alert(0, "Fatal one", "", "", "", ALERT_FATAL, "HL_TEST", 12);
      },
      ::testing::ExitedWithCode(1), "Fatal one");
  std::string log = test_read_file(dir.file("Error.out"));
  EXPECT_EQ(log, "file: HL_TEST, line: 12\r\nFatal one\r\n\r\n\r\n\r\n");
}
#endif
