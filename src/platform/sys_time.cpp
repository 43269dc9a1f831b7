// sys_time.cpp -- the process clock, the high-resolution counter, sleeping
// and the program's random generator.
// Runs: any thread.

#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <thread>

using steady = std::chrono::steady_clock;

// The process clock's origin in steady-clock ticks: taken by the first
// reading (of any thread), none before it or after SYS_test_restart_clock.
static constexpr steady::rep   kNoOrigin = std::numeric_limits<steady::rep>::min();
static std::atomic<steady::rep> s_clock_origin{kNoOrigin};

static steady::duration since_clock_origin() {
  const steady::rep now    = steady::now().time_since_epoch().count();
  steady::rep       origin = s_clock_origin.load(std::memory_order_acquire);
  if (origin == kNoOrigin && s_clock_origin.compare_exchange_strong(origin, now)) origin = now;
  // Another thread's first reading may have taken a later origin than this
  // reading's time: that reads 0, not a negative time.
  return steady::duration(now > origin ? now - origin : 0);
}

double SYS_clock_sec() {
  return std::chrono::duration<double>(since_clock_origin()).count();
}

int64_t SYS_clock_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_clock_origin()).count();
}

void SYS_test_restart_clock() { s_clock_origin.store(kNoOrigin, std::memory_order_release); }

int64_t SYS_counter() {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(steady::now().time_since_epoch()).count();
  return ns / 100;
}

void SYS_sleep_ms(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SYS_local_date(int* year, int* month, int* day) {
  time_t    now = time(nullptr);
  struct tm t   = {};
  localtime_r(&now, &t);
  *year  = t.tm_year + 1900;
  *month = t.tm_mon + 1;
  *day   = t.tm_mday;
}

// The processors this process may run on: a process limited to some of the
// machine's cores (taskset, a container's CPU set) counts those, as nproc
// does, so the pool starts no more workers than it has cores.
int SYS_cpu_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  unsigned n = std::thread::hardware_concurrency();
  return n ? (int)n : 1;
}

// ---------------------------------------------------------------------------
// Random numbers: a 32-bit linear congruential generator whose bits 16..30
// give 0..32767, seeded 1 and never reseeded. The simulation's formulas of
// the form rand() * n / 32767 rely on that range.
// ---------------------------------------------------------------------------
// Recursive: a SysRandRun's thread may still call SYS_rand while it holds it.
static std::recursive_mutex s_rand_mutex;
static uint32_t             s_rand_state = 1;
static std::vector<int>     s_rand_script;
static size_t               s_rand_script_pos = 0;

// The next value; the caller holds s_rand_mutex.
static int sys_rand_next() {
  if (s_rand_script_pos < s_rand_script.size()) return s_rand_script[s_rand_script_pos++];
  s_rand_state = s_rand_state * 214013u + 2531011u;
  return (int)((s_rand_state >> 16) & 0x7fff);
}

int SYS_rand() {
  std::lock_guard<std::recursive_mutex> l(s_rand_mutex);
  return sys_rand_next();
}

void SYS_rand_n(int* out, int n) {
  std::lock_guard<std::recursive_mutex> l(s_rand_mutex);
  for (int i = 0; i < n; i++) out[i] = sys_rand_next();
}

SysRandRun::SysRandRun() { s_rand_mutex.lock(); }
SysRandRun::~SysRandRun() { s_rand_mutex.unlock(); }
int SysRandRun::next() { return sys_rand_next(); }

void SYS_test_rand_script(const std::vector<int>& values) {
  std::lock_guard<std::recursive_mutex> l(s_rand_mutex);
  s_rand_script     = values;
  s_rand_script_pos = 0;
}

void SYS_test_rand_reset() {
  std::lock_guard<std::recursive_mutex> l(s_rand_mutex);
  s_rand_state = 1;
  s_rand_script.clear();
  s_rand_script_pos = 0;
}

// ---------------------------------------------------------------------------
// Time-out scale (tests shorten the long waits)
// ---------------------------------------------------------------------------
static std::atomic<float> s_timeout_scale{1.0f};

void  SYS_test_set_timeout_scale(float scale) { s_timeout_scale = scale; }
float SYS_timeout_scale() { return s_timeout_scale; }
