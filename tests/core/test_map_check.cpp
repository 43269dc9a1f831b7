// test_map_check.cpp -- header checks on mapped files, run on buffers of
// exactly the data's size (so ASan sees any read past them) and on data
// that ends at a page boundary in front of an inaccessible page.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "platform/sys_test_guard.h"
#include "support/test_support.h"

namespace {

// The values are passed as int because 0x8A would not fit a signed char in a braced list. They are
// added one at a time, so a zero byte stays in the string, where a plain literal would end at it.
// {'i', 0x8A, 0x02, 0x00, 0x00} gives five bytes, the last four being 0x028A = 650 with the low
// byte first.
std::string map_check_bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += (char)x;
  return s;
}

// A mapping stand-in over a heap block of exactly the data's size.
struct Mapped {
  // Owns the bytes; mf only points into them, so both pointers must be dropped before mf is
  // destroyed.
  std::unique_ptr<unsigned char[]> mem;
  TolvMappedFile                   mf{nullptr, nullptr};
  explicit Mapped(const std::string& data) {
    // Empty data gets no block at all, so mf stays as its constructor left it and begin is null.
    if (data.empty()) return;
    // No terminating zero is added: the byte at data.size() is already outside the block.
    mem.reset(new unsigned char[data.size()]);
    memcpy(mem.get(), data.data(), data.size());
    mf.mBegin = mem.get();
    // One past the last byte, so mEnd - mBegin is the data's size.
    mf.mEnd   = mem.get() + data.size();
  }
  // This body runs before mf's own destructor, which therefore finds no mapping in memory that
  // came from new[].
  ~Mapped() { mf.mBegin = mf.mEnd = nullptr; }
};

// The same over a buffer whose last byte is the last of a page.
struct Guarded {
  unsigned char* mem = nullptr;
  // Kept because freeing the block needs its size again.
  size_t         n   = 0;
  TolvMappedFile mf{nullptr, nullptr};
  explicit Guarded(const std::string& data) : n(data.size()) {
    mem = SYS_test_guarded_alloc(n);
    // mem stays null when no guarded block could be had; the tests assert on it before they pass
    // it on.
    if (!mem) return;
    memcpy(mem, data.data(), n);
    mf.mBegin = mem;
    mf.mEnd   = mem + n;
  }
  ~Guarded() {
    // Cleared first, so mf no longer points at the pages once they are given back.
    mf.mBegin = mf.mEnd = nullptr;
    SYS_test_guarded_free(mem, n);
  }
};

}  // namespace

// Each row presets rev_inf_bin to rev_before, which tells a flag that was set from one left alone:
// 'a' turns 0 into 1, 'i' turns 1 into 0, and a capital letter in a binary header changes nothing.
// The cursor is counted from the start of the data: "I\r\n740 version\r\nBODY" is 3 + 11 + 2 bytes
// of header, so 16. The row with a zero byte gives its length, 25, because the literal would
// otherwise be cut there.
TEST(MapCheck, FileTable) {
  const struct {
    const char* note;
    int         ftype;
    std::string data;
    const char* ver_text;
    int         rev_before;
    int         want, want_cursor, want_rev;
  } table[] = {
      {"no header: binary", 17, "BMxyz", "NOT KAVREL", 1, 1, 0, 1},
      {"no header: text", 0, "anything", "NOT KAVREL at all", 0, 1, 0, 0},
      {"'a' big-endian 650", 18, map_check_bytes({'a', 0x00, 0x00, 0x02, 0x8A}) + "body", "650", 0, 1, 5, 1},
      {"'i' little-endian 650", 18, map_check_bytes({'i', 0x8A, 0x02, 0x00, 0x00}) + "body", "650", 1, 1, 5, 0},
      {"leading zero in the version", 18, map_check_bytes({'i', 0x8A, 0x02, 0x00, 0x00}), "0650", 1, 1, 5, 0},
      {"other version", 18, map_check_bytes({'i', 0x8A, 0x02, 0x00, 0x00}), "631", 1, 0, 5, 0},
      {"'a' sets the order even when refused", 18, map_check_bytes({'a', 0x8A, 0x02, 0x00, 0x00}), "650", 0, 0, 5, 1},
      {"capital I in binary", 18, map_check_bytes({'I', 0x8A, 0x02, 0x00, 0x00}), "650", 1, 0, 5, 1},
      {"capital A in binary", 18, map_check_bytes({'A', 0x00, 0x00, 0x02, 0x8A}), "650", 0, 0, 5, 0},
      {"version text with a blank", 18, map_check_bytes({'i', 0x8A, 0x02, 0x00, 0x00}), "65 0", 0, 0, 5, 0},
      {"version text with a point", 18, map_check_bytes({'i', 0x8A, 0x02, 0x00, 0x00}), "65.0", 0, 0, 5, 0},
      {"version text of ten digits", 18, map_check_bytes({'i', 0x8A, 0x02, 0x00, 0x00}), "0000000650", 0, 0, 5, 0},
      {"empty version text", 18, map_check_bytes({'i', 0xFE, 0xFF, 0xFF, 0xFF}), "", 0, 0, 5, 0},
      {"single 'i' against 0", 18, "i", "0", 1, 1, 1, 0},
      {"single 'i' against 650", 18, "i", "650", 1, 0, 1, 0},
      {"header cut inside its version", 18, map_check_bytes({'i', 0x8A, 0x02}), "650", 1, 0, 1, 0},
      {"text CR LF", 0, "I\r\n740 version\r\nBODY", "740", 0, 1, 16, 0},
      {"text LF", 0, "I\n740 version\nBODY", "740", 0, 1, 14, 0},
      {"text CR", 0, "I\r740 version\rBODY", "740", 0, 1, 14, 0},
      {"text A", 0, "A\n740 version\nBODY", "740", 1, 1, 14, 1},
      {"text after the letter", 0, "I junk\n740 version\nBODY", "740", 0, 1, 19, 0},
      {"small i in text", 0, "i\n740 version\nBODY", "740", 0, 0, 0, 0},
      {"more digits than compared", 0, "I\n7401 version\nBODY", "740", 0, 1, 15, 0},
      {"version line starting with a blank", 0, "I\n 740 version\nBODY", "740", 0, 0, 2, 0},
      {"other version", 0, "I\n703 version\nBODY", "740", 0, 0, 2, 0},
      {"empty lines before the body", 0, std::string("I\r\n740 version\r\n\r\n\n\0\rBODY", 25), "740", 0, 1, 21, 0},
      {"data ends after the version", 0, "I\n740", "740", 0, 1, 5, 0},
      {"two-character version text at the end", 0, "I\n74", "74", 0, 1, 4, 0},
      {"two-character version text, longer line", 0, "I\n740 version\n", "74", 0, 0, 2, 0},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.note);
    Mapped m(t.data);
    rev_inf_bin = t.rev_before;
    // No cursor or length can be -7, so an output the call did not write shows up, in refused rows
    // as well.
    int c_use = -7, c_max = -7;
    EXPECT_EQ(MAP_check_file(t.ftype, &m.mf, m.mf.mBegin, &c_use, &c_max, t.ver_text), t.want);
    // A refusal has its own cursor too: "I\n703 version" against 740 stops at 2, the start of the
    // version line.
    EXPECT_EQ(c_use, t.want_cursor);
    // The limit is the whole length, header included, and not what is left after it.
    EXPECT_EQ(c_max, (int)t.data.size());
    EXPECT_EQ(rev_inf_bin, t.want_rev);
  }
}

TEST(MapCheck, NotMappedOrEmpty) {
  // Holds no block. Further down its pointers are aimed at the local byte, and the destructor only
  // resets them.
  Mapped none("");
  unsigned char byte = 'I';
  // Preset to 9 so that the zeros expected below must come from the call.
  int c_use = 9, c_max = 9;
  EXPECT_EQ(MAP_check_file(0, &none.mf, nullptr, &c_use, &c_max, "740"), 0);
  EXPECT_EQ(c_use, 0);
  EXPECT_EQ(c_max, 0);
  // A begin pointer but an empty mapping.
  none.mf.mBegin = none.mf.mEnd = &byte;
  c_use = c_max = 9;
  // The same version text accepts any non-empty data in the table above, yet an empty mapping is
  // still refused.
  EXPECT_EQ(MAP_check_file(0, &none.mf, &byte, &c_use, &c_max, "NOT KAVREL"), 0);
  EXPECT_EQ(c_max, 0);
  // The list is passed without a count; the 0 ends it.
  const int v800[] = {800, 0};
  c_use = c_max = 9;
  EXPECT_EQ(MAP_check_file_text_typed(&none.mf, &byte, &c_use, &c_max, v800, "TERRAIN", nullptr), 0);
  EXPECT_EQ(c_use, 0);
  EXPECT_EQ(c_max, 0);
}

// A real file through the mapping, and one of 2 GiB, which does not fit the
// int cursor and is refused before it is mapped.
TEST(MapCheck, RealFiles) {
  TestTempDir dir;
  dir.write("nav.dat", "I\r\n810 Version notice\r\nBODY");
  unsigned char* begin = nullptr;
  TolvMappedFile mf(dir.file("nav.dat").c_str(), &begin);
  int c_use, c_max;
  EXPECT_EQ(MAP_check_file(21, &mf, begin, &c_use, &c_max, "810"), 1);
  EXPECT_EQ(copyright_nav, "Version notice");
  // A global shared with the other tests, so it is emptied again.
  copyright_nav.clear();

  dir.write("big.dat", "I");
  // 1 << 31 is 2147483648, one more than the largest 32-bit int. The cast comes before the shift
  // because the shift would overflow in int.
  std::filesystem::resize_file(dir.file("big.dat"), (uintmax_t)1 << 31);
  // No mapping holds more than the int cursor reaches: refused from its
  // size alone, nothing of it read.
  TolvMappedFile big(dir.file("big.dat").c_str(), &begin);
  // begin still held the first file's address, so null here was written by the second constructor.
  EXPECT_EQ(begin, nullptr);
  // The refused size itself comes back, not just a yes or no.
  EXPECT_EQ(big.too_large(), (size_t)1 << 31);
}

// The steps share one global and must run in this order: apt_after is often what an earlier step
// left. The refused second step must keep the first one's text, and the last two must keep the "x
// y" of the fourth.
TEST(MapCheck, KeptNotices) {
  copyright_apt = "old";
  copyright_nav = "nav";
  const struct {
    const char* note;
    int         ftype;
    std::string data;
    const char* ver_text;
    int         want;
    const char* apt_after;
  } steps[] = {
      {"810 with a notice", 20, "I\r\n810 Version   Copyright notice\r\n1 body", "810", 1, "Version   Copyright notice"},
      {"the same against 703 is refused", 20, "I\r\n810 Version other\r\n1 body", "703", 0, "Version   Copyright notice"},
      {"810 alone stores the empty text", 20, "I\r\n810\r\n1 body", "810", 1, ""},
      {"notice again", 20, "I\n810 x y\n", "810", 1, "x y"},
      {"ends after the number: nothing stored", 20, "I\n810", "810", 1, "x y"},
      {"code 0 keeps nothing", 0, "I\n810 v z\n", "810", 1, "x y"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.note);
    Mapped m(s.data);
    int c_use, c_max;
    EXPECT_EQ(MAP_check_file(s.ftype, &m.mf, m.mf.mBegin, &c_use, &c_max, s.ver_text), s.want);
    EXPECT_EQ(copyright_apt, s.apt_after);
  }
  // None of the steps has type 21, so the other notice must come through untouched.
  EXPECT_EQ(copyright_nav, "nav");
  copyright_apt.clear();
  copyright_nav.clear();
}

// On success the version number comes back, not 1. When the word does not match, the cursor stands
// at the start of that word, after its blanks: "A\n800 c\n" is 8 bytes and three blanks follow, so
// 11.
TEST(MapCheck, TypedTable) {
  const int v800[] = {800, 0};
  const struct {
    const char* note;
    std::string data;
    int         want;
    int         want_cursor;  // -1: the length
    const char* copyright;    // null: unchecked
  } table[] = {
      {"plain", "A\n800\nTERRAIN\nBODY", 800, 14, ""},
      {"CR LF and I", "I\r\n800\r\nTERRAIN\r\nBODY", 800, 17, ""},
      {"blanks and trailing text", "A\n  800   notice\n   TERRAIN  more text\n\nBODY", 800, 40, "notice"},
      {"plus sign", "A\n+800\nTERRAIN\nB", 800, 15, nullptr},
      {"letters after the number", "A\n800abc\nTERRAIN\nB", 800, 17, nullptr},
      {"word with a letter appended", "A\n800\nTERRAINS\nB", 0, 6, nullptr},
      {"lower case word", "A\n800\nterrain\nB", 0, 6, nullptr},
      {"tab after the word", "A\n800\nTERRAIN\t\nB", 0, 6, nullptr},
      {"shorter word", "A\n800\nTERRAI\nB", 0, 6, nullptr},
      {"cursor goes back to the word", "A\n800 c\n   TERRAINX\nB", 0, 11, "c"},
      {"version 801", "A\n801\nTERRAIN\nB", 0, -2, nullptr},
      {"no version", "A\nversion\nTERRAIN\nB", 0, -2, nullptr},
      {"ends after the version line", "A\n800\n", 0, 6, nullptr},
      {"ends within the version line", "A\n800", 0, 5, nullptr},
      {"ends right after the word", "A\n800\nTERRAIN", 800, -1, nullptr},
      {"small a", "a\n800\nTERRAIN\n", 0, 0, nullptr},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.note);
    Mapped      m(t.data);
    int         c_use = -7, c_max = -7;
    // A row that expects "" proves that a missing notice is stored as empty text, since "unset"
    // would otherwise remain.
    std::string notice = "unset";
    EXPECT_EQ(MAP_check_file_text_typed(&m.mf, m.mf.mBegin, &c_use, &c_max, v800, "TERRAIN", &notice), t.want);
    EXPECT_EQ(c_max, (int)t.data.size());
    // -2 marks the rows whose version is not accepted; their cursor is left unchecked.
    if (t.want_cursor != -2) {
      EXPECT_EQ(c_use, t.want_cursor == -1 ? (int)t.data.size() : t.want_cursor);
    }
    if (t.copyright) {
      EXPECT_EQ(notice, t.copyright);
    }
  }
  // Several accepted versions: the one found comes back; without a notice
  // pointer nothing is written.
  const int several[] = {700, 800, 850, 0};
  Mapped    m("I\n850\nLIBRARY\n");
  int       c_use, c_max;
  EXPECT_EQ(MAP_check_file_text_typed(&m.mf, m.mf.mBegin, &c_use, &c_max, several, "LIBRARY", nullptr), 850);
}

TEST(MapCheck, LinePrimitives) {
  // An array and not a string, because a zero byte in the middle is one of the cases.
  const unsigned char d[] = {'\r', '\n', '\r', '\n', 'x', 'y', '\0', ' ', '\t'};
  const int           n   = (int)sizeof d;
  int                 c   = 0;
  // One call takes both CR LF pairs, so empty lines are passed together with the line end before
  // them.
  TXT_MAP_finish_line(d, &c, n);
  EXPECT_EQ(c, 4);  // on the 'x'
  TXT_MAP_finish_line(d, &c, n);
  EXPECT_EQ(c, 4);  // a letter: unchanged
  c = n;
  TXT_MAP_finish_line(d, &c, n);
  EXPECT_EQ(c, n);  // at the length: unchanged
  c = 6;
  TXT_MAP_finish_line(d, &c, n);
  // It stops at 7 because a blank does not end a line.
  EXPECT_EQ(c, 7);  // NUL is a line end

  const struct {
    int at, want;
  } eoln[] = {{0, 1}, {1, 1}, {4, 0}, {6, 1}, {7, 0}, {8, 0}, {9, 1}, {100, 1}};
  for (const auto& e : eoln) EXPECT_EQ(TXT_MAP_eoln(d, e.at, n), e.want) << e.at;
}

// Data whose last byte is the last of a page, with an inaccessible page
// after it: every check and primitive stops at the length.
TEST(MapCheck, EndsAtPageBoundary) {
  const int v800[] = {800, 0};
  const struct {
    const char* note;
    int         ftype;
    std::string data;
    const char* ver_text;
    int         want;
  } files[] = {
      {"text header, no final line end", 0, "I\r\n740 version", "740", 1},
      {"text header cut in the letter line", 0, "IIIIIIII", "740", 0},
      {"notice to the last byte", 20, "I\n810 notice", "810", 1},
      {"binary header to the last byte", 18, map_check_bytes({'i', 0x8A, 0x02, 0x00, 0x00}), "650", 1},
      {"single letter", 18, "a", "650", 0},
      {"two-character version text", 0, "A\n74", "74", 1},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.note);
    Guarded g(f.data);
    ASSERT_NE(g.mem, nullptr);
    int c_use, c_max;
    EXPECT_EQ(MAP_check_file(f.ftype, &g.mf, g.mem, &c_use, &c_max, f.ver_text), f.want);
    // Only the bound matters here; the table tests check exact positions.
    EXPECT_LE(c_use, c_max);
  }
  // The row of type 20 stored its notice in this global.
  copyright_apt.clear();

  for (const char* text : {"A\n800\nTERRAIN", "A\n800 notice", "A\n80", "A", "A\n800\nTERRAIN   tail"}) {
    SCOPED_TRACE(text);
    Guarded g(text);
    ASSERT_NE(g.mem, nullptr);
    int         c_use, c_max;
    std::string notice;
    // The result is ignored: these texts are cut at different points, and what counts is that no
    // read faults and the cursor stays within the length.
    MAP_check_file_text_typed(&g.mf, g.mem, &c_use, &c_max, v800, "TERRAIN", &notice);
    EXPECT_LE(c_use, c_max);
  }

  // The fixture is what it claims: one byte past the end faults.
  {
    Guarded probe("I");
    ASSERT_NE(probe.mem, nullptr);
    // volatile keeps the read from being dropped as unused. probe.n is 1, so this is the first
    // byte of the inaccessible page.
    EXPECT_ACCESS_FAULTS(volatile unsigned char past = probe.mem[probe.n]; (void)past);
  }

  // A reader's loop over lines, the last without a line end.
  const std::string body = "I\n740 version\nline one\r\nline two";
  Guarded           g(body);
  ASSERT_NE(g.mem, nullptr);
  int c_use, c_max;
  ASSERT_EQ(MAP_check_file(0, &g.mf, g.mem, &c_use, &c_max, "740"), 1);
  int lines = 0;
  // The header check leaves the cursor on "line one". The first pass takes its CR LF; in the
  // second the length itself counts as the line end, so finish_line moves nothing and the loop
  // ends with 2. Empty lines would not be counted, as finish_line passes them too.
  while (c_use < c_max) {
    while (!TXT_MAP_eoln(g.mem, c_use, c_max)) ++c_use;
    TXT_MAP_finish_line(g.mem, &c_use, c_max);
    ++lines;
  }
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(c_use, c_max);
}
