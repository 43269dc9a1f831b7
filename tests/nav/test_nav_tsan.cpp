// The two pairs of the planet load under ThreadSanitizer: "fix.dat" on a
// worker beside "awy.dat", then "nav.dat" on a worker beside "apt.dat", over
// files of a few thousand rows each that the test writes. The plain and
// address-sanitizer builds run it too.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/HL_THREAD.h"
#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "support/test_support.h"

namespace {

// Rows step by fixed amounts, so at n = 4000 latitude runs from -60 to -20.01 and longitude from
// -170 to 29.95, and %04d gives the distinct names F0000 to F3999.
std::string rows_fix(int n) {
  std::string s = "I\r\n600 Version\r\n";
  char        b[96];
  for (int i = 0; i < n; ++i) {
    snprintf(b, sizeof b, "%.6f %.6f F%04d\r\n", -60 + i * 0.01, -170 + i * 0.05, i);
    s += b;
  }
  return s + "99\r\n";
}
std::string rows_awy(int n) {
  std::string s = "I\r\n640 Version\r\n";
  char        b[160];
  for (int i = 0; i < n; ++i) {
    // The column 1 + i % 2 alternates 1 and 2. The test counts vec_loa and vec_hia together, so it
    // checks the total and not the split.
    snprintf(b, sizeof b, "A%d %.6f %.6f B%d %.6f %.6f %d 18 180 V%d\r\n", i, i * 0.01, i * 0.02, i, i * 0.01 + 0.5,
             i * 0.02 + 0.5, 1 + i % 2, i);
    s += b;
  }
  return s + "99\r\n";
}
std::string rows_nav(int n) {
  std::string s = "I\r\n810 Version\r\n";
  char        b[160];
  for (int i = 0; i < n; ++i) {
    // Even rows are type 2 with 200 to 498, odd rows type 3 with 11005 to 11495: i = 7 gives 11000
    // + 7 * 5 = 11035.
    snprintf(b, sizeof b, "%d %.6f %.6f 100 %d 40 %d N%d Aid number %d\r\n", i % 2 ? 3 : 2, i * 0.01, i * 0.01,
             i % 2 ? 11000 + i % 100 * 5 : 200 + i % 300, i % 360, i, i);
    s += b;
  }
  return s + "99\r\n";
}
std::string rows_apt(int n) {
  std::string s = "I\r\n810 Version\r\n";
  char        b[200];
  for (int i = 0; i < n; ++i) {
    // The letter advances every 100 rows, so i = 1234 gives AM34. 2000 rows end at AT99 with no id
    // repeated, which the apt_hash count relies on; past 2600 the letter would run beyond Z.
    snprintf(b, sizeof b, "\r\n1 100 1 0 A%c%02d Airport %d\r\n10 %.6f %.6f 09x 90.0 5000 0 0 100 0 1 0 0 0.25 0 300\r\n"
             "15 %.6f %.6f 90 Ramp\r\n", 'A' + i / 100, i % 100, i, 10 + i * 0.01, 20 + i * 0.01, 10 + i * 0.01,
             20.001 + i * 0.01);
    s += b;
  }
  return s + "99\r\n";
}

// An exception raised in the job comes out of THREAD_IsDone here, on the main thread.
void await(int id) {
  ASSERT_EQ(THREAD_IsDone(id, 60.0f), 1);
  THREAD_DoneValue(id);
  THREAD_Cleanup(id);
}

}  // namespace

TEST(NavPairs, ReadBesideEachOther) {
  TestTempDir dir;
  dir.write("Earth nav data/fix.dat", rows_fix(4000));
  dir.write("Earth nav data/awy.dat", rows_awy(3000));
  dir.write("Earth nav data/nav.dat", rows_nav(3000));
  dir.write("Earth nav data/apt.dat", rows_apt(2000));
  ear_path   = dir.path() + "Earth nav data:";
  env.planet = 0;
  con.fttomtrs = 0.3048f;
  con.mtrstoft = 1.0f / 0.3048f;
  THREAD_Init(2);
  // The second round reads over filled vectors, so the unchanged counts also show that a read
  // replaces the records instead of appending.
  for (int round = 0; round < 2; ++round) {
    int id = THREAD_RunAsync(IO_fix, 0, 1);
    EXPECT_EQ(IO_awy(0), 1);
    // Joining here keeps the overlap to one pair at a time.
    await(id);
    id = THREAD_RunAsync(IO_nav, 0, 1);
    EXPECT_EQ(IO_apt(0, ""), 1);
    await(id);
    EXPECT_EQ(vec_fix.size(), 4000u);
    EXPECT_EQ(vec_loa.size() + vec_hia.size(), 3000u);
    EXPECT_EQ(vec_nav.size(), 3006u);  // the six ship aids first
    EXPECT_EQ(vec_apt.size(), 2000u);
    EXPECT_EQ(apt_hash.size(), 2000u);
  }
  // The workers end before the records they fill are cleared.
  THREAD_Cleanup();
  vec_fix.clear(), vec_loa.clear(), vec_hia.clear(), vec_nav.clear(), nav_hash.clear(), vec_apt.clear(),
      apt_hash.clear();
  copyright_apt.clear(), copyright_nav.clear();
  env = {};
}
