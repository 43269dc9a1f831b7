// The navaid reader as the loader runs it: a task of the worker pool, while
// the main thread reads another file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/HL_THREAD.h"
#include "core/mem_map.h"
#include "nav_fixture.h"

namespace {

class NavOnWorker : public NavFixture {
protected:
  void TearDown() override {
    THREAD_Cleanup();
    NavFixture::TearDown();
  }
  // The process's open descriptors, each as "number -> what it names", in
  // order: a count that differs says which descriptor came or went.
  static std::vector<std::string> open_fds() {
    std::vector<std::string> fds;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      const auto      target = std::filesystem::read_symlink(e.path(), ec);
      fds.push_back(e.path().filename().string() + " -> " + (ec ? "?" : target.string()));
    }
    std::sort(fds.begin(), fds.end());
    return fds;
  }
};

// A navaid file of 'rows' plain rows, frequencies 11000 up.
std::string rows_file(int rows) {
  std::string text = "I\r\n810 Version - worker test\r\n";
  for (int i = 0; i < rows; ++i)
    text += "3 " + std::to_string(10 + i % 70) + "." + std::to_string(i % 1000) + " -" + std::to_string(100 + i % 50) +
            ".25 " + std::to_string(i) + " " + std::to_string(11000 + i % 800) + " 130 " + std::to_string(i % 720) +
            " V" + std::to_string(i) + " VOR number " + std::to_string(i) + "\r\n";
  return text + "99\r\n";
}

}  // namespace

// The range alert on the worker crosses to the main thread as the program's
// exception, whole; the mapping is released on the way out.
TEST_F(NavOnWorker, RangeAlertReachesTheMainThread) {
  write_nav(0, "I\n740\n3 47.5 -122.25 0 11580 130 0 OK Good\n3 47 -122 0 11590 2 0 BAD Broken VOR\n99\n");
  env.planet    = 0;
  const std::vector<std::string> fds = open_fds();
  THREAD_Init(2);
  const int id = THREAD_RunAsync(IO_nav, 0, 1);
  try {
    THREAD_IsDone(id, 60.0f);
    ADD_FAILURE() << "no exception";
  } catch (const TolvException& e) {
    EXPECT_EQ(e.c1_, "I found a NAVAID with no range to speak of!");
    EXPECT_EQ(e.c2_, "Broken VOR");
    EXPECT_EQ(e.c3_, "This is not acceptable!");
    EXPECT_EQ(e.c4_, "");
    EXPECT_STREQ(e.file_, "io_apt_nav");
    EXPECT_EQ(e.line_, 123);
  }
  THREAD_Cleanup(id);
  // Counted once the workers are joined: what the job opened is closed by
  // then, and no thread of the pool is still between two calls.
  THREAD_Cleanup();
  EXPECT_EQ(open_fds(), fds);
  EXPECT_EQ(vec_nav.size(), 8u);  // the six ship aids, the good row and the broken one
}

// Read on a worker while the main thread checks an airport file's header and
// converts paths, as the loader will have it: the same records as a read on
// the main thread alone, and each reader keeps its own notice.
TEST_F(NavOnWorker, SameRecordsBesideTheAirportReader) {
  write_nav(0, rows_file(300));
  env.planet = 0;
  ASSERT_EQ(IO_nav(0), 1);
  const std::vector<vec_nav_struct> alone = vec_nav;
  const auto                        index = nav_hash;
  ASSERT_EQ(alone.size(), 306u);

  dir_.write("Earth nav data/apt.dat", "I\n810 Version - airport notice\n1 433 1 0 KSEA Seattle\n99\n");
  std::string apt_path = dir_.file("Earth nav data:apt.dat");
  clear_records();
  THREAD_Init(2);
  const int id    = THREAD_RunAsync(IO_nav, 0, 1);
  int       turns = 0;
  do {
    std::string p = apt_path;
    set_dir_chars(p);
    unsigned char* begin = nullptr;
    TolvMappedFile apt(p.c_str(), &begin);
    int            c = 0, len = 0;
    ASSERT_EQ(MAP_check_file(FTYPE_APT, &apt, begin, &c, &len, "810"), 1);
    ++turns;
  } while (!THREAD_IsDone(id, 0.0001f));
  EXPECT_EQ(THREAD_DoneValue(id), 1);
  THREAD_Cleanup(id);
  EXPECT_GT(turns, 0);

  ASSERT_EQ(vec_nav.size(), alone.size());
  for (size_t i = 0; i < alone.size(); ++i) expect_same_aid(vec_nav[i], alone[i], "record " + std::to_string(i));
  EXPECT_TRUE(nav_hash == index);
  EXPECT_EQ(copyright_nav, "Version - worker test");
  EXPECT_EQ(copyright_apt, "Version - airport notice");
}
