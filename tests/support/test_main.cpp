// test_main.cpp -- the main of every GoogleTest executable, the alert hook
// and the allocation counter.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "platform/sys_test_seams.h"
#include "support/test_support.h"

// ---------------------------------------------------------------------------
// Allocation counter: every operator new of the process is counted per
// thread, so a test can assert that a per-frame call allocates nothing.
// ---------------------------------------------------------------------------
#if defined(KAVREL_SANITIZED)
// The sanitizers bring their own operator new; the counter is off there.
int64_t test_alloc_count() { return -1; }
#else
static thread_local int64_t t_allocs = 0;

int64_t test_alloc_count() { return t_allocs; }

void* operator new(std::size_t n) {
  ++t_allocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  ++t_allocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++t_allocs;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  ++t_allocs;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

// ---------------------------------------------------------------------------
// Alerts
// ---------------------------------------------------------------------------
std::vector<AlertRecord>& test_alerts() {
  static std::vector<AlertRecord> v;
  return v;
}

AlertRecord expect_fatal_alert(const std::function<void()>& call, const char* file, int line) {
  try {
    call();
  } catch (const TestAlert& a) {
    return a.rec;
  }
  ADD_FAILURE_AT(file, line) << "expected a fatal alert";
  return AlertRecord{0, "", "", "", "", -1, "", 0};
}

static void test_alert_hook(const AlertRecord& r) {
  if (r.kind == ALERT_FATAL) throw TestAlert(r);
  test_alerts().push_back(r);
}

// ---------------------------------------------------------------------------
// SIGTERM ends a test process, hung or not: ctest's time-out, "timeout" or a
// person then sees which test was running instead of a silent kill. While a
// test has the platform layer turn the signal into a close, a close that no
// drain takes within kCloseLimitSec raises SIGALRM, which ends it the same
// way.
// ---------------------------------------------------------------------------
constexpr int kCloseLimitSec = 10;
static char s_running_test[512] = "(between tests)";

static void write_str(const char* s) {
  ssize_t ignored = write(STDERR_FILENO, s, strlen(s));
  (void)ignored;
}

static void end_on_signal(int sig) {
  write_str(sig == SIGALRM ? "\ntest_main: SIGTERM not taken within the close limit during "
                           : "\ntest_main: SIGTERM during ");
  write_str(s_running_test);
  write_str(": ending the test process\n");
  _exit(128 + SIGTERM);
}

static void end_test_process_on_sigterm() {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = end_on_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGALRM, &sa, nullptr);
  SYS_test_close_signal_limit(kCloseLimitSec);
}

// Each test starts with no alert recorded: what an earlier test raised and
// left in the record is no alert of this one. The running test's name is
// kept for the SIGTERM message.
class ClearAlertsEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& t) override {
    test_alerts().clear();
    snprintf(s_running_test, sizeof s_running_test, "%s.%s", t.test_suite_name(), t.name());
  }
};

// ---------------------------------------------------------------------------
// Temporary folders
// ---------------------------------------------------------------------------
TestTempDir::TestTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kavrel_test_XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  mPath = tmpl + "/";
}

TestTempDir::~TestTempDir() {
  std::error_code ec;
  std::filesystem::remove_all(mPath, ec);
}

void TestTempDir::write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path p = mPath + name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f.write(bytes.data(), (std::streamsize)bytes.size());
}

void test_split_numbers(const std::string& s, std::string& skeleton, std::vector<double>& nums) {
  static const std::regex num(R"(-?\d+\.\d+)");
  skeleton.clear();
  nums.clear();
  auto last = s.cbegin();
  for (std::sregex_iterator it(s.begin(), s.end(), num), end; it != end; ++it) {
    skeleton.append(last, (*it)[0].first);
    skeleton += '#';
    nums.push_back(std::stod(it->str()));
    last = (*it)[0].second;
  }
  skeleton.append(last, s.cend());
  skeleton = std::regex_replace(skeleton, std::regex(" +#"), " #");
}

const char* test_source_dir() { return KAVREL_TEST_SOURCE_DIR; }
const char* test_binary_dir() { return KAVREL_TEST_BINARY_DIR; }

std::string test_read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------------------
// The environment every test expects. ctest passes only the first entry of
// a list-valued ENVIRONMENT property to discovered tests, so the defaults
// are set here as well (a value already set wins).
// ---------------------------------------------------------------------------
#if defined(KAVREL_SANITIZED)
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
#endif

static void set_test_environment() {
#ifdef KAVREL_TEST_DATA_DIR
  setenv("KAVREL_TEST_DATA", KAVREL_TEST_DATA_DIR, 0);
#endif
#ifdef KAVREL_TEST_APP_DIR
  setenv("KAVREL_APP_DIR", KAVREL_TEST_APP_DIR, 0);
#endif
#ifdef KAVREL_TEST_SHADER_CACHE
  setenv("MESA_SHADER_CACHE_DIR", KAVREL_TEST_SHADER_CACHE, 0);
#endif
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

// Defined in the test executables that link the whole program
// (tests/support/scenery_cleanup.cpp), absent from the small thread-checker
// ones.
void test_free_scenery() __attribute__((weak));

int main(int argc, char** argv) {
  set_test_environment();
  end_test_process_on_sigterm();
  ALERT_set_test_hook(test_alert_hook);
  SYS_test_force_headless(true);
  SYS_test_script_user(true);  // the tests drive drawn alerts with injected input
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ClearAlertsEachTest);  // owned by GoogleTest
  const int result = RUN_ALL_TESTS();
  if (test_free_scenery) test_free_scenery();
  return result;
}
