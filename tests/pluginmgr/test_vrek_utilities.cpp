// test_vrek_utilities.cpp -- the utilities through the built VREK.so: key
// names, path splitting and separators, versions, held command buttons,
// folder listings into buffers of every size.

#include <gtest/gtest.h>

#include "vrek_harness.h"

// The key is cut to its low byte before the lookup, so 0x1BB reads as 0xBB and gives "Enter",
// 0x130 reads as 0x30 and gives "0", and -1 reads as 0xFF, which has no name.
TEST(VrekUtilities, KeyNamesTakeTheLowEightBits) {
  const struct {
    int32_t     key;
    const char* name;
  } rows[] = {
      {0x2E, "Delete"},  {0x6C, "Unknown"},   {0x88, "Unknown"}, {0x1BB, "Enter"},  {0x08, "Backspace"},
      {0x41, "A"},       {0x5A, "Z"},         {0x69, "Numpad-9"}, {0x87, "F24"},    {0xB6, "\\"},
      {0xBA, "`"},       {0xBD, "Numpad-="},  {0x00, "Unknown"}, {-1, "Unknown"},   {0x130, "0"},
  };
  for (const auto& row : rows)
    EXPECT_STREQ(VREK_FN(VREKGetVirtualKeyDescription)(row.key), row.name) << std::hex << row.key;
}

TEST(VrekUtilities, PathSplitInPlace) {
  const struct {
    const char* path;
    const char* file;    // the result
    const char* folder;  // what is left of the path
  } rows[] = {
      {"/a/b/c.tvk", "c.tvk", "/a/b"},
      {"/a/b/plugins/", "plugins", "/a/b"},  // a trailing separator: the last folder's name
      {"c.tvk", "c.tvk", "c.tvk"},           // no separator: unchanged
      {"", "", ""},                          // empty: unchanged, nothing read before it
      {"/", "", ""},                         // only a separator
      {"/usr", "usr", ""},
  };
  for (const auto& row : rows) {
    char path[64];
    // The split cuts the string it is given, so each row is copied into a writable array; the
    // literals in the table must not be written to.
    std::strcpy(path, row.path);
    const char* file = VREK_FN(VREKExtractFileAndPath)(path);
    EXPECT_STREQ(file, row.file) << row.path;
    // Checked after the call, since the same array now holds what is left: "/a/b/c.tvk" has become
    // "/a/b".
    EXPECT_STREQ(path, row.folder) << row.path;
  }
  EXPECT_STREQ(VREK_FN(VREKGetDirectorySeparator)(), "/");
}

TEST(VrekUtilities, HostPathsVersionsAndBeforeTheStart) {
  // No plug-ins are needed, but the manager must be started: the paths and two of the versions
  // come from the host callbacks that the start hands over.
  VrekRun run({});
  char path[512];
  VREK_FN(VREKGetPrefsPath)(path);
  // Every ':' becomes the separator but the drive's, which one follows.
  EXPECT_STREQ(path, "C:/Kavrel/Output/preferences/Tolvik.prf");
  VREK_FN(VREKGetSystemPath)(path);
  EXPECT_EQ(std::string(path), run.folder());
  int32_t sim = 0, lib = 0, host = 0;
  // The harness callback fills in only 811 and 7; the 100 between them comes from the library
  // itself.
  VREK_FN(VREKGetVersions)(&sim, &lib, &host);
  EXPECT_EQ(sim, 811);
  EXPECT_EQ(lib, 100);
  EXPECT_EQ(host, 7);
  VREK_FN(VREKGetVersions)(nullptr, &lib, nullptr);
  EXPECT_EQ(lib, 100);
}

TEST(VrekUtilities, AButtonPressedTwiceIsHeldUntilReleasedTwice) {
  VrekRun run({});
  using Call = HostRecord::ButtonCall;
  // Compares a recorded host call whole; the harness has already dropped the list's closing 0.
  const auto same = [](const Call& c, std::vector<int32_t> b, int32_t release, int32_t held) {
    return c.buttons == b && c.release == release && c.held == held;
  };
  VREK_FN(VREKCommandButtonPress)(12);
  VREK_FN(VREKCommandButtonPress)(12);
  // Each press reaches the host twice, first with held 0 and then with held 1, so two presses make
  // four calls.
  ASSERT_EQ(gHost.buttonCalls.size(), 4u);
  EXPECT_TRUE(same(gHost.buttonCalls[0], {12}, 0, 0));
  EXPECT_TRUE(same(gHost.buttonCalls[1], {12}, 0, 1));
  gHost.buttonCalls.clear();
  run.frame(1.0f);
  ASSERT_EQ(gHost.buttonCalls.size(), 1u);
  // A frame sends one call for all held buttons, and a button is listed once for each press not
  // yet released.
  EXPECT_TRUE(same(gHost.buttonCalls[0], {12, 12}, 0, 1));
  VREK_FN(VREKCommandButtonRelease)(12);
  // Drops what the release itself sent, so that the count below covers the frame alone.
  gHost.buttonCalls.clear();
  run.frame(2.0f);
  ASSERT_EQ(gHost.buttonCalls.size(), 1u);
  EXPECT_TRUE(same(gHost.buttonCalls[0], {12}, 0, 1));  // the continuous action goes on
  VREK_FN(VREKCommandButtonRelease)(12);
  VREK_FN(VREKCommandButtonRelease)(12);  // not held: only the host hears it
  gHost.buttonCalls.clear();
  run.frame(3.0f);
  EXPECT_TRUE(gHost.buttonCalls.empty());
}

TEST(VrekUtilities, DirectoryListingIntoBuffersOfEverySize) {
  TestTempDir dir;
  for (const char* name : {"abc", "abcd", "abcde"}) dir.write(name, "x");
  std::vector<std::string> order;  // the system's order, which the listing keeps
  {
    char    names[64];
    int32_t total = -1, returned = -1;
    ASSERT_EQ(VREK_FN(VREKGetDirectoryContents)(dir.path().c_str(), 0, names, 64, nullptr, 0, &total, &returned), 1);
    ASSERT_EQ(total, 3);
    // The names lie end to end, each with its zero byte, and an empty name ends the walk.
    for (const char* p = names; *p; p += std::strlen(p) + 1) order.push_back(p);
    ASSERT_EQ(order.size(), 3u);
  }
  const struct {
    const char* note;
    // The sizes follow from the three names: 4 + 5 + 6 = 15 bytes with their zero bytes, and one
    // more for the closing empty text makes 16.
    int32_t     first, size, indexCount;  // indexCount -1: no index array
    bool        noBuffer;
    int32_t     result, returned;
  } rows[] = {
      {"16 bytes hold the three names and the closing empty text", 0, 16, -1, false, 1, 3},
      {"15 bytes hold the three names but no closing text", 0, 15, -1, false, 0, 3},
      {"from the second name on", 1, 16, -1, false, 1, 2},
      {"an index array of 3 leaves no room for the closing null", 0, 64, 3, false, 0, 3},
      {"an index array of 4 takes it", 0, 64, 4, false, 1, 3},
      {"a negative size acts as 0", 0, -5, -1, false, 0, 0},
      {"a negative first index acts as 0", -3, 16, -1, false, 1, 3},
      {"a negative index length acts as 0", 0, 64, -2, false, 0, 0},
      {"no name buffer never returns 1", 0, 64, -1, true, 0, 0},
      {"a first index past the end: only the closing text", 7, 1, -1, false, 1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.note);
    char    names[64];
    char*   index[8];
    int32_t total = -1, returned = -1;
    // The filler is not zero, so a closing zero found later must have been written by the call.
    std::memset(names, '#', sizeof names);
    const int32_t result = VREK_FN(VREKGetDirectoryContents)(
        dir.path().c_str(), row.first, row.noBuffer ? nullptr : names, row.size, row.indexCount == -1 ? nullptr : index,
        row.indexCount, &total, &returned);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(returned, row.returned);
    // The total counts the whole folder, whatever the first index or the room: starting at 1
    // returns two names and still reports 3.
    EXPECT_EQ(total, 3);
    // Clamped as the listing clamps it, so that a first index of -3 is compared from the first
    // name on.
    const size_t skip = static_cast<size_t>(std::max(row.first, 0));
    const char*  p    = names;
    for (int32_t i = 0; i < returned && !row.noBuffer; ++i) {
      ASSERT_LT(skip + static_cast<size_t>(i), order.size());
      EXPECT_EQ(std::string(p), order[skip + static_cast<size_t>(i)]);
      // The index entries must point into the caller's name buffer, not at copies, so the
      // addresses are compared.
      if (row.indexCount > 0) EXPECT_EQ(index[i], p);
      p += std::strlen(p) + 1;
    }
    if (result == 1) {
      EXPECT_EQ(*p, '\0');  // the closing empty text
      // The closing null takes an entry of its own: three names need index[3], hence an array of
      // 4.
      if (row.indexCount > 0) EXPECT_EQ(index[returned], nullptr);
    }
  }
  // A folder that is not there: no names, and with room the closing text.
  char    names[4];
  int32_t total = -1, returned = -1;
  EXPECT_EQ(VREK_FN(VREKGetDirectoryContents)((dir.path() + "none").c_str(), 0, names, 4, nullptr, 0, &total, &returned),
            1);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(returned, 0);
}
