// test_main.cpp -- the main of every GoogleTest executable, the alert hook
// and the allocation counter.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "support/gl_state.h"
#include "support/large_block_pages.h"
#include "support/leak_scan_pages.h"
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
// person then sees which test was running instead of a silent kill, and no
// further test runs. While a test has the platform layer turn the signal
// into a close, one sent from outside the process first ends the program's
// run as in the program, and the process ends once the run's shut-down is
// over; a close that does not end the run within kCloseLimitSec raises
// SIGALRM, which ends the process the same way.
// ---------------------------------------------------------------------------
constexpr int kCloseLimitSec = 10;
static char s_running_test[512] = "(between tests)";

static void write_str(const char* s) {
  ssize_t ignored = write(STDERR_FILENO, s, strlen(s));
  (void)ignored;
}

static void end_on_signal(int sig) {
  write_str(sig == SIGALRM ? "\ntest_main: SIGTERM not acted on within the close limit during "
                           : "\ntest_main: SIGTERM during ");
  write_str(s_running_test);
  write_str(": ending the test process\n");
  _exit(128 + SIGTERM);
}

// Called when the window class goes after a run that a signal from outside
// closed (not inside a signal handler).
static void end_after_closed_run(int sig) {
  fflush(nullptr);
  write_str(sig == SIGINT ? "\ntest_main: SIGINT during " : "\ntest_main: SIGTERM during ");
  write_str(s_running_test);
  write_str(": the program's run ended on it; ending the test process\n");
  _exit(128 + sig);
}

static void end_test_process_on_sigterm() {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = end_on_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGALRM, &sa, nullptr);
  SYS_test_close_signal_limit(kCloseLimitSec);
  SYS_test_end_after_outside_close(end_after_closed_run);
}

// Each test starts with no alert recorded: what an earlier test raised and
// left in the record is no alert of this one. It starts with the random
// sequence and the process clock of a fresh process too: the program's
// start moves the sequence on by a count taken from the clock's seconds,
// and the weather, the turbulence and the failures draw from it, so a start
// that follows another test's in the process would otherwise fly in other
// weather (a take-off on the keys crashed in some). The running test's name
// is kept for the SIGTERM message.
class FreshStartEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& t) override {
    test_alerts().clear();
    SYS_test_rand_reset();
    SYS_test_restart_clock();
    snprintf(s_running_test, sizeof s_running_test, "%s.%s", t.test_suite_name(), t.name());
  }
};

// ---------------------------------------------------------------------------
// Temporary folders
// ---------------------------------------------------------------------------
// The test executable's pid, handed down to the processes its death tests
// start (they run this executable again, or fork it).
static const char TEST_ROOT_PID_VARIABLE[] = "KAVREL_TEST_ROOT_PID";

// "kavrel_test_<pid>_": the start of every temporary folder's name made by
// the test executable of that pid or by a process it started.
static std::string test_temp_prefix() {
  const char* root = getenv(TEST_ROOT_PID_VARIABLE);
  return std::string("kavrel_test_") + (root && *root ? root : std::to_string(getpid()).c_str()) + "_";
}

// At the test executable's end: the folders its death tests' processes
// made and could not remove, as they ended by a signal or _exit.
static void remove_test_temp_leftovers() {
  const char* root = getenv(TEST_ROOT_PID_VARIABLE);
  if (!root || std::to_string(getpid()) != root) return;
  const std::string prefix = test_temp_prefix();
  std::error_code   ec;
  for (std::filesystem::directory_iterator it(std::filesystem::temp_directory_path(ec), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) != 0) continue;
    std::error_code remove_ec;
    std::filesystem::remove_all(it->path(), remove_ec);
  }
}

TestTempDir::TestTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / (test_temp_prefix() + "XXXXXX")).string();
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

// The length of the number "-?[0-9]+\.[0-9]+" that starts at s[i], else 0.
static size_t number_length_at(const std::string& s, size_t i) {
  auto digit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  size_t k = i;
  if (k < s.size() && s[k] == '-') ++k;
  const size_t whole = k;
  while (digit(k)) ++k;
  if (k == whole || k >= s.size() || s[k] != '.') return 0;
  const size_t fraction = ++k;
  while (digit(k)) ++k;
  return k == fraction ? 0 : k - i;
}

void test_split_numbers(const std::string& s, std::string& skeleton, std::vector<double>& nums) {
  skeleton.clear();
  nums.clear();
  std::string marked;  // every number replaced by '#'
  for (size_t i = 0; i < s.size();) {
    if (const size_t n = number_length_at(s, i)) {
      marked += '#';
      nums.push_back(std::stod(s.substr(i, n)));
      i += n;
    } else {
      marked += s[i++];
    }
  }
  // A run of blanks before a '#' becomes one blank.
  for (size_t i = 0; i < marked.size();) {
    size_t end = i;
    while (end < marked.size() && marked[end] == ' ') ++end;
    if (end > i && end < marked.size() && marked[end] == '#') {
      skeleton += ' ';
    } else {
      skeleton.append(marked, i, end - i);
    }
    if (end == i) skeleton += marked[end++];
    i = end;
  }
}

bool test_signal_from_outside(int sig) {
  const pid_t self   = getpid();
  const pid_t sender = fork();
  if (sender < 0) return false;
  if (sender == 0) _exit(kill(self, sig) == 0 ? 0 : 1);
  int status = 0;
  while (waitpid(sender, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// This checkout's folders: defined in test_paths.cpp, which
// tests/CMakeLists.txt writes into the build folder, so that this file's
// object is the same in every checkout and the compiler cache of another
// serves it.
extern const char kavrel_test_source_dir[], kavrel_test_binary_dir[], kavrel_test_data_dir[],
    kavrel_test_app_dir[], kavrel_test_shader_cache[];

const char* test_source_dir() { return kavrel_test_source_dir; }
const char* test_binary_dir() { return kavrel_test_binary_dir; }

std::string test_read_file(const std::string& path) {
  // In one read where the size is known (tests read files of megabytes
  // under the sanitizers); a stream without a size (a pipe, the kernel's
  // /proc files, whose open at the end fails and closes them) byte by byte.
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = f ? (std::streamoff)f.tellg() : -1;
  if (size < 0) {
    std::ifstream whole(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>());
  }
  std::string text((size_t)size, '\0');
  f.seekg(0);
  f.read(text.data(), size);
  text.resize((size_t)f.gcount());
  // A file that holds more than its size said (a log still being
  // written) is read on to its end.
  if (f) text.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return text;
}

// ---------------------------------------------------------------------------
// The environment every test expects. ctest passes only the first entry of
// a list-valued ENVIRONMENT property to discovered tests, so the defaults
// are set here as well (a value already set wins).
// ---------------------------------------------------------------------------
#if defined(KAVREL_SANITIZED)
// The quarantine's size as ctest's entries have it (tests/CMakeLists.txt).
extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0:quarantine_size_mb=32"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
#endif

static void set_test_environment() {
  setenv("KAVREL_TEST_DATA", kavrel_test_data_dir, 0);
  setenv("KAVREL_APP_DIR", kavrel_test_app_dir, 0);
  setenv("MESA_SHADER_CACHE_DIR", kavrel_test_shader_cache, 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv(TEST_ROOT_PID_VARIABLE, std::to_string(getpid()).c_str(), 0);
}

// Defined in the test executables that link the whole program
// (tests/support/scenery_cleanup.cpp), absent from the small thread-checker
// ones.
void test_free_scenery() __attribute__((weak));

int main(int argc, char** argv) {
#if !defined(KAVREL_SANITIZED)
  // The heap the program itself starts with (main.cpp): the tests that run
  // the whole program in this process then allocate and fault as it does.
  // With glibc's own settings the GL driver's per-frame blocks went back to
  // the system and were faulted in again, and the world's load faulted in
  // small pages: the trainer's six-pack run took 19.2 CPU-s and 131,000 page
  // faults, against 16.1 CPU-s and 23,000 (the radio run 12.1 against 10.6,
  // the map run 19.6 against 15.6). The sanitizers' allocators have their
  // own heaps.
  SYS_tune_heap();
#endif
  // Before the leak check at exit, the static storage it reads is mapped
  // in one call per segment (leak_scan_pages.h).
  leak_scan_populate_at_exit();
  // Under AddressSanitizer the blocks of 2 MiB and more lie on large pages
  // (large_block_pages.h).
  large_block_huge_pages_install();
  set_test_environment();
  end_test_process_on_sigterm();
  ALERT_set_test_hook(test_alert_hook);
  SYS_test_force_headless(true);
#if defined(KAVREL_SANITIZED)
  // A start of the program loads this build's instrumented plug-in manager,
  // not the plain build's copy in the app folder.
  SYS_test_set_library_override("VREK.so", (std::string(kavrel_test_binary_dir) + "/plugin_fixtures/VREK.so").c_str());
#endif
  SYS_test_script_user(true);  // the tests drive drawn alerts with injected input
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStartEachTest);  // owned by GoogleTest
  // The drawing fixtures' cases share one context where its state is
  // provably a new one's (SYS_test_park_video, gl_state.h).
  SYS_test_set_gl_state_ops(test_gl_state_ops());
  SYS_test_share_context(true);
  const int result = RUN_ALL_TESTS();
  SYS_test_share_context(false);
  if (test_free_scenery) test_free_scenery();
  remove_test_temp_leftovers();
  // Every ctest entry names its tests with a filter: a filter that matches
  // no test ran nothing, and an entry that checks nothing must not pass (a
  // test its registration cannot see, a misspelt or removed name).
  if (result == 0 && !GTEST_FLAG_GET(list_tests) && GTEST_FLAG_GET(filter) != "*" &&
      testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::fprintf(stderr, "no test matches the filter \"%s\"\n", GTEST_FLAG_GET(filter).c_str());
    return 1;
  }
  return result;
}
