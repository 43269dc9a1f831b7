// test_io_threads.cpp -- the calls that readers make from a worker and from
// the main thread at once keep no shared scratch: two threads hammering
// them with different inputs each get their own answers.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "core/mem_map.h"

namespace {

struct Buffer {
  std::string    data;
  TolvMappedFile mf{nullptr, nullptr};
  explicit Buffer(std::string d) : data(std::move(d)) {
    mf.mBegin = (unsigned char*)data.data();
    mf.mEnd   = mf.mBegin + data.size();
  }
  ~Buffer() { mf.mBegin = mf.mEnd = nullptr; }
};

// One thread's share: its own paths, its own file, its own notice.
void hammer(int ftype, const char* in_path, const char* want_path, const char* file, const char* notice,
            const std::string& (*kept)(), std::atomic<int>* bad) {
  Buffer b(file);
  for (int i = 0; i < 20000; ++i) {
    char p[500];
    strcpy(p, in_path);
    set_dir_chars(p);
    if (strcmp(p, want_path) != 0) ++*bad;

    char copy[500];
    C_to_C(in_path, copy);
    if (strcmp(copy, in_path) != 0) ++*bad;

    int c_use, c_max;
    if (MAP_check_file(ftype, &b.mf, b.mf.mBegin, &c_use, &c_max, "810") != 1) ++*bad;
    if (c_max != (int)b.data.size() || b.data.compare(c_use, 4, "BODY") != 0) ++*bad;
    if (kept() != notice) ++*bad;

    const int v800[] = {800, 0};
    std::string n;
    Buffer t(std::string("A\n800 ") + notice + "\nTERRAIN\nBODY");
    if (MAP_check_file_text_typed(&t.mf, t.mf.mBegin, &c_use, &c_max, v800, "TERRAIN", &n) != 800 || n != notice)
      ++*bad;
  }
}

const std::string& apt_notice() { return copyright_apt; }
const std::string& nav_notice() { return copyright_nav; }

}  // namespace

// The navaid reader on a worker while the airport reader runs on the main
// thread: each writes only its own notice.
TEST(IoThreads, WorkerAndMainAtOnce) {
  std::atomic<int> bad{0};
  std::thread worker(hammer, 21, "Resources:Earth nav data:nav.dat", "Resources/Earth nav data/nav.dat",
                     "I\r\n810 Version navaid notice of some length\r\nBODY", "Version navaid notice of some length", nav_notice,
                     &bad);
  hammer(20, "Custom Scenery\\KSEA\\Earth nav data:apt.dat", "Custom Scenery/KSEA/Earth nav data/apt.dat",
         "I\n810 Version airport notice, longer than the other one\nBODY",
         "Version airport notice, longer than the other one", apt_notice, &bad);
  worker.join();
  EXPECT_EQ(bad.load(), 0);
  copyright_apt.clear();
  copyright_nav.clear();
}
