// test_listing.cpp -- the folder listing by file type on a real folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "support/test_support.h"

namespace {

using Listing = std::vector<std::pair<std::string, int>>;  // name, code

Listing list(int file_type) {
  Listing out;
  int n = opensave_getitems(file_type);
  for (int i = 0; i < n; ++i) out.emplace_back(g_file[i], g_file_type[i]);
  return out;
}

// A folder holding names that differ by case, by extension and by kind.
struct Folder {
  TestTempDir dir;
  Folder() {
    for (const char* f : {"B.acf", "a.acf", "a.acfb", ".hidden.sit", "flight.sit", "FLIGHT.SIT", "flight.smo",
                          "notes", "abc", "Zulu.Acf", "9.wav", "pic.png", "pic.BMP", "tile.env"})
      dir.write(f, "x");
    for (const char* d : {"Cessna.acf", "Old", "xyz"}) std::filesystem::create_directory(dir.path() + d);
    // Names that cannot be shown in a list or reopened here: skipped.
    dir.write("bad|name.acf", "x");
    dir.write("bad:name.acf", "x");
    dir.write("bad\\name.acf", "x");
  }
};

}  // namespace

TEST(Listing, TypesAndOrder) {
  Folder      f;
  TestTempDir logs;
  xer.clear();
  xer.close();
  xer.clear();
  xer.open(logs.file("log.out"), false);

  const struct {
    int     code;
    Listing want;
  } table[] = {
      // Unsigned byte order: digits, then capitals, then small letters;
      // a name that is a prefix of another first.
      {0,
       {{"9.wav", 16}, {"B.acf", 2}, {"Cessna.acf", 2}, {"FLIGHT.SIT", 8}, {"Old", 1}, {"Zulu.Acf", 2},
        {"a.acf", 2}, {"a.acfb", 0}, {"abc", 0}, {"flight.sit", 8}, {"flight.smo", 9}, {"notes", 0},
        {"pic.BMP", 17}, {"pic.png", 17}, {"tile.env", 18}, {"xyz", 1}}},
      // Folders are kept for every code; a folder named like an aircraft is
      // an aircraft, so "folders only" drops it.
      {1, {{"Old", 1}, {"xyz", 1}}},
      {2, {{"B.acf", 2}, {"Cessna.acf", 2}, {"Old", 1}, {"Zulu.Acf", 2}, {"a.acf", 2}, {"xyz", 1}}},
      {8, {{"FLIGHT.SIT", 8}, {"Old", 1}, {"flight.sit", 8}, {"xyz", 1}}},
      {16, {{"9.wav", 16}, {"Old", 1}, {"xyz", 1}}},
      {17, {{"Old", 1}, {"pic.BMP", 17}, {"pic.png", 17}, {"xyz", 1}}},
  };
  for (const auto& t : table) {
    SCOPED_TRACE("code " + std::to_string(t.code));
    wrk_path = f.dir.path();
    EXPECT_EQ(list(t.code), t.want);
  }

  // Paths: the folder, the name, and '/' after a folder.
  wrk_path = f.dir.path();
  int n = opensave_getitems(0);
  for (int i = 0; i < n; ++i) {
    const bool is_dir = std::filesystem::is_directory(f.dir.path() + g_file[i]);
    EXPECT_EQ(g_path[i], f.dir.path() + g_file[i] + (is_dir ? "/" : "")) << g_file[i];
  }

  xer.close();
  const std::string log = test_read_file(logs.file("log.out"));
  // Once, though the folder was listed several times.
  const size_t first = log.find("opensave_getitems: skipped \"bad|name.acf\"");
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("opensave_getitems: skipped \"bad|name.acf\"", first + 1), std::string::npos) << log;
  EXPECT_NE(log.find("opensave_getitems: skipped \"bad:name.acf\""), std::string::npos) << log;
  EXPECT_NE(log.find("opensave_getitems: skipped \"bad\\name.acf\""), std::string::npos) << log;
  EXPECT_NE(log.find("\r\n"), std::string::npos);
  xer.clear();
}

TEST(Listing, ProgramPathFormAndCase) {
  TestTempDir dir;
  dir.write("Output/situations/first.sit", "x");
  dir.write("Output/situations/notes.txt", "x");
  // ':' separators and another case than on disk; left in system form.
  wrk_path = dir.path() + "OUTPUT:Situations:";
  EXPECT_EQ(list(8), (Listing{{"first.sit", 8}}));
  EXPECT_EQ(wrk_path, dir.path() + "OUTPUT/Situations/");
  EXPECT_EQ(g_path[0], dir.path() + "OUTPUT/Situations/first.sit");
}

TEST(Listing, EmptyMissingAndBadFolder) {
  TestTempDir dir;
  std::filesystem::create_directory(dir.path() + "empty");
  test_alerts().clear();

  wrk_path = dir.path() + "empty/";
  EXPECT_EQ(opensave_getitems(0), 0);
  wrk_path = dir.path() + "missing/";
  EXPECT_EQ(opensave_getitems(0), 0);
  EXPECT_TRUE(test_alerts().empty());

  // No trailing separator: fatal, even though the folder exists.
  wrk_path = dir.path() + "empty";
  const AlertRecord a = expect_fatal_alert([&] { opensave_getitems(0); });
  EXPECT_EQ(a.l1, "Working path does not appear to be a directory!");
  EXPECT_EQ(a.l2, "This is not consistent with my labelling practices!");
  EXPECT_EQ(a.l3, "I need to end all paths with the directory indicator!");
  EXPECT_EQ(a.l4, "See the instrument-check in Corvix for example.");
  EXPECT_EQ(a.kind, ALERT_FATAL);
  EXPECT_STREQ(a.file, "IO_UTILS");
}

// 1200 aircraft: exactly 1000 kept, and they are the first 1000 by name
// whatever order the system delivers them in.
TEST(Listing, KeepsFirstThousandByName) {
  TestTempDir dir;
  // Created from the end, so creation order is the reverse of name order.
  for (int i = 1199; i >= 0; --i) {
    char name[32];
    snprintf(name, sizeof name, "plane%04d.acf", i);
    dir.write(name, "");
  }
  dir.write("readme.txt", "");
  wrk_path = dir.path();
  ASSERT_EQ(opensave_getitems(2), 1000);
  for (int i = 0; i < 1000; ++i) {
    char name[32];
    snprintf(name, sizeof name, "plane%04d.acf", i);
    ASSERT_EQ(g_file[i], name) << i;
    ASSERT_EQ(g_file_type[i], 2) << i;
  }
}

TEST(Listing, OverlongPathIsFatal) {
  TestTempDir dir;
  std::string sub = std::string(200, 'd') + "/" + std::string(200, 'e') + "/";
  dir.write(sub + std::string(120, 'f'), "x");
  wrk_path = dir.path() + sub;
  ASSERT_LT(wrk_path.size(), 500u);
  const AlertRecord a = expect_fatal_alert([&] { opensave_getitems(0); });
  EXPECT_EQ(a.l1, "String too long!");
}
