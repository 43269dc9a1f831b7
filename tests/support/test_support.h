// test_support.h -- what every test executable shares: the alert hook that
// turns alerts into exceptions, the allocation counter and temporary folders.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/hl_alert.h"

// A test that cannot run its check here (no app folder, no X server) skips
// it; in CI (the variable CI set) that is a failure, never a silent pass.
#define TEST_SKIP_OR_FAIL_IN_CI(why)  \
  do {                                \
    if (std::getenv("CI")) {          \
      GTEST_FAIL() << (why);          \
    } else {                          \
      GTEST_SKIP() << (why);          \
    }                                 \
  } while (0)

// An access that must fault (past a guard page, say), run in a death
// test's child: the child must end by SIGSEGV itself. The child puts the
// signal's default action back first, so that it ends there without a
// sanitizer's crash report; under AddressSanitizer that report started the
// symbolizer in every such child (a fork of the test process and a load of
// its line tables, some 0.3 s each).
#define EXPECT_ACCESS_FAULTS(statement)        \
  EXPECT_EXIT(                                 \
      {                                        \
        std::signal(SIGSEGV, SIG_DFL);         \
        statement;                             \
      },                                       \
      ::testing::KilledBySignal(SIGSEGV), "")

// How many times fewer random cases a brute-force cross-check draws under
// the sanitizers, where the same check runs many times slower: enough to
// find a fault there, without making that build's slowest test.
#if defined(KAVREL_SANITIZED)
constexpr int TEST_SANITIZED_SHARE = 4;
#else
constexpr int TEST_SANITIZED_SHARE = 1;
#endif

// The source and the build folder (tests/support/test_main.cpp holds their
// paths): KAVREL_SOURCE_DIR for the project's tables and seeds,
// KAVREL_BINARY_DIR for pictures written for a person to look at.
//   std::ifstream in(std::string(KAVREL_SOURCE_DIR) + "/tools/veh_layout.txt");
const char* test_source_dir();
const char* test_binary_dir();
#define KAVREL_SOURCE_DIR test_source_dir()
#define KAVREL_BINARY_DIR test_binary_dir()

// Thrown by the test alert hook for every fatal alert.
struct TestAlert : std::runtime_error {
  explicit TestAlert(const AlertRecord& r) : std::runtime_error(r.l1), rec(r) {}
  AlertRecord rec;
};

// Runs 'call', which must raise a fatal alert, and returns what the alert
// carried. When it raises none, the test fails at the caller's line and the
// record comes back empty (kind -1).
//   const AlertRecord a = expect_fatal_alert([&] { inf_open(path, 2, 810, 1); });
//   EXPECT_EQ(a.l1, "File-scanning error!");
AlertRecord expect_fatal_alert(const std::function<void()>& call, const char* file = __builtin_FILE(),
                               int line = __builtin_LINE());

// The test hook turns fatal alerts into exceptions; while one of these lives,
// alerts take their own path, and the hook is put back when it goes.
class RealAlerts {
public:
  RealAlerts() : hook_(ALERT_test_hook()) { ALERT_set_test_hook(nullptr); }
  ~RealAlerts() { ALERT_set_test_hook(hook_); }

private:
  AlertHook hook_;
};

// The standard output (or error) captured from construction until text().
// GoogleTest allows one capture at a time: a test that leaves early, by a
// failed ASSERT or an alert thrown past it, still ends its capture here, so
// that the next test of the process can start one.
//   CapturedOutput out;
//   MACIBM_showinit("Will init gen.");
//   EXPECT_EQ(out.text(), "Will init gen.\n");
class CapturedOutput {
public:
  enum Stream { STDOUT, STDERR };
  explicit CapturedOutput(Stream s = STDOUT) : stream_(s) {
    if (s == STDOUT) ::testing::internal::CaptureStdout();
    else ::testing::internal::CaptureStderr();
  }
  ~CapturedOutput() { text(); }
  CapturedOutput(const CapturedOutput&)            = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;
  // What was written since construction; ends the capture (empty afterwards).
  std::string text() {
    if (!open_) return std::string();
    open_ = false;
    return stream_ == STDOUT ? ::testing::internal::GetCapturedStdout() : ::testing::internal::GetCapturedStderr();
  }

private:
  Stream stream_;
  bool   open_ = true;
};

// Informing alerts seen since the last clear, oldest first; cleared as each
// test starts.
std::vector<AlertRecord>& test_alerts();

// Puts the global records back as they are before the entry point: the
// plain records zeroed, the text and recorder records emptied, every
// aircraft slot cleared as start-up clears it, and the informing alerts
// forgotten. A fixture calls it first in SetUp, then sets what its tests
// need, so its tests pass in any order and repeated in one process.
// The folders' own resets start with it and add what their code assumes:
// acf_test::reset_aircraft_records (tests/aircraft), geo_test::
// reset_build_records (tests/models), flight_test::reset_flight_records and
// fm_test::reset_contact_world (tests/flightmodel), sim_test::reset_sim and
// sim_test::reset_sim_world (tests/sim); a drawing fixture then opens its
// window (support/offscreen_gl.h).
void test_reset_records();

// Frees the loaded region's tiles (tests/support/scenery_cleanup.cpp, linked
// into the executables that link the whole program): a case that reads the
// terrain without loading a region of its own calls it in SetUp, since a
// whole-program case before it leaves its last region loaded.
void test_free_scenery();

// Allocations made by the calling thread since the process started; -1 in
// the sanitizer builds, which bring their own allocator (skip the check).
int64_t test_alloc_count();

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes. Its name carries the test executable's
// pid (inherited by the processes its death tests start), and what such a
// process left when it died is removed when the test executable ends.
class TestTempDir {
public:
  TestTempDir();
  ~TestTempDir();
  const std::string& path() const { return mPath; }  // ends in '/'
  std::string        file(const std::string& name) const { return mPath + name; }
  // Writes bytes to a file below the folder, making sub-folders as needed.
  void write(const std::string& name, const std::string& bytes) const;

private:
  std::string mPath;
};

// Reads a whole file; empty when missing.
std::string test_read_file(const std::string& path);

// Sends 'sig' to this process from another one, as ctest's time-out or a
// person does (a raise() comes from the process itself); returns once it
// was sent. False when the sender could not be started.
bool test_signal_from_outside(int sig);

// Splits a report into its text with every number of the form -1.25 replaced
// by '#' and the numbers themselves, so that a stored report can be compared
// in its words exactly and in its numbers within a tolerance. Widths may
// shift with a digit: runs of blanks before a number count as one.
void test_split_numbers(const std::string& s, std::string& skeleton, std::vector<double>& nums);

// The assembled app folder the tests read (the plain build's, also for the
// sanitizer builds), ending in '/'; empty when KAVREL_APP_DIR is not set.
inline std::string test_app_folder() {
  const char* app = std::getenv("KAVREL_APP_DIR");
  return app && *app ? std::string(app) + "/" : std::string();
}
