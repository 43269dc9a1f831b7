// Memory-mapped files and the program's exception.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <filesystem>
#include <unistd.h>

#include "core/mem_map.h"
#include "support/test_support.h"

// Checks that a mapped file appears as the bytes from mBegin up to mEnd, and that both are null
// when nothing could be mapped. The constructor hands its result back through the pointer it is
// given, while retry returns it and moves the same object to another path. The remaining tests
// cover the exception's default values, its copies and the fatal alert it ends in.
TEST(MappedFile, NothingMappedCases) {
  TestTempDir dir;
  dir.write("empty.txt", "");
  std::filesystem::create_directories(dir.file("folder"));
  struct Case {
    const char* note;
    std::string path;
    bool        null_path;
  } cases[] = {
      {"null path", "", true},
      {"empty path", "", false},
      {"missing file", dir.file("missing.txt"), false},
      {"zero length", dir.file("empty.txt"), false},
      {"folder", dir.file("folder"), false},
  };
  for (const Case& c : cases) {
    // Starts non-null, so the null expected below proves that the constructor wrote to it.
    unsigned char* begin = (unsigned char*)1;
    TolvMappedFile m(c.null_path ? nullptr : c.path.c_str(), &begin);
    EXPECT_EQ(begin, nullptr) << c.note;
    EXPECT_EQ(m.mBegin, nullptr) << c.note;
    EXPECT_EQ(m.mEnd, nullptr) << c.note;
  }
}

TEST(MappedFile, RetryReleasesAndRemaps) {
  TestTempDir dir;
  dir.write("a.txt", "hello");
  unsigned char* begin = nullptr;
  TolvMappedFile m(dir.file("a.txt").c_str(), &begin);
  ASSERT_NE(begin, nullptr);
  EXPECT_EQ(m.mEnd - m.mBegin, 5);
  EXPECT_EQ(std::string((char*)m.mBegin, 5), "hello");
  // A failed retry still gives up the earlier mapping, so pointers into a.txt must not be used
  // after this.
  EXPECT_EQ(m.retry(dir.file("gone.txt").c_str()), nullptr);
  EXPECT_EQ(m.mBegin, nullptr);
  EXPECT_EQ(m.mEnd, nullptr);
  // Readers that try several candidates start empty and retry.
  TolvMappedFile c("", &begin);
  EXPECT_EQ(begin, nullptr);
  EXPECT_NE(c.retry(dir.file("a.txt").c_str()), nullptr);
}

// A file that ends exactly at a page boundary, without a final line end:
// walking its lines up to mEnd must never touch the byte after it.
TEST(MappedFile, PageBoundaryFileWalksToItsEnd) {
  TestTempDir dir;
  long        page = sysconf(_SC_PAGESIZE);
  std::string text;
  int         lines = 0;
  while ((long)text.size() < page) {
    text += "line " + std::to_string(lines++) + "\r\n";
  }
  text.resize(page);
  text.back() = 'x';
  dir.write("page.txt", text);

  unsigned char* begin = nullptr;
  TolvMappedFile m(dir.file("page.txt").c_str(), &begin);
  ASSERT_NE(begin, nullptr);
  ASSERT_EQ(m.mEnd - m.mBegin, page);
  int            seen = 0;
  unsigned char* p    = m.mBegin;
  while (p < m.mEnd) {
    while (p < m.mEnd && *p != '\r' && *p != '\n') ++p;
    // The loop below skips a whole run of line ends, so "\r\n" counts once.
    ++seen;
    while (p < m.mEnd && (*p == '\r' || *p == '\n')) ++p;
  }
  EXPECT_EQ(seen, lines);
}

TEST(Exception, DefaultAndCopy) {
  TolvException d;
  // The joined text is empty only if all four parts are.
  EXPECT_EQ(d.c1_ + d.c2_ + d.c3_ + d.c4_, "");
  EXPECT_STREQ(d.file_, "no exception");
  EXPECT_EQ(d.line_, 0);

  static const char* src = "IO_UTILS";
  TolvException      e("a", "b", "c", "d", src, 99);
  TolvException      copy = e;
  EXPECT_EQ(copy.c1_, "a");
  EXPECT_EQ(copy.c4_, "d");
  EXPECT_EQ(copy.file_, src);  // the pointer itself, not a copy of the text
  EXPECT_EQ(copy.line_, 99);
  TolvException assigned;
  assigned = e;
  EXPECT_EQ(assigned.c3_, "c");
  EXPECT_EQ(assigned.file_, src);
}

TEST(Exception, ReportAndQuitIsAFatalAlert) {
  TolvException e("one", "two", "three", "four", "somewhere", 5);
  const AlertRecord a = expect_fatal_alert([&] { e.ReportAndQuit(); });
  EXPECT_EQ(a.kind, ALERT_FATAL);
  EXPECT_EQ(a.l1, "one");
  EXPECT_EQ(a.l4, "four");
  EXPECT_STREQ(a.file, "mem_map");
  // The alert carries the place that raised it, not the exception's own "somewhere" and 5, so this
  // number must follow that call when it moves.
  EXPECT_EQ(a.line, 234);
}
