// test_io_utils.cpp -- the common header on the shared streams, the path
// helpers and the relative-name check.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <cstring>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_string.h"
#include "core/hl_types.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

// Takes ints so that values above 0x7F need no cast in the tables, and appends byte by byte so
// that zero bytes stay in the string; a plain string literal converted to std::string would end at
// the first 0x00.
std::string B(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += (char)x;
  return s;
}

// Tracing into a log of the test's own.
struct Trace {
  // Members are built before the constructor body runs and destroyed after the destructor body, so
  // the log capture already exists when tracing goes on and still exists when it goes off.
  TestTempDir dir;
  LogCapture  xer_log;
  Trace() { mnw.track_net = 1; }
  ~Trace() { mnw.track_net = 0; }
  std::string log() { return xer_log.text(); }
};

}  // namespace

// ---------------------------------------------------------------------------
// Writing headers: the golden bytes.
// ---------------------------------------------------------------------------
TEST(FileHeader, WrittenBytes) {
  TestTempDir dir;
  // The notices are globals that end up in the written header: with this one empty the apt.dat row
  // expects nothing after "810 ", while the nav.dat row expects the text set below.
  copyright_apt.clear();
  copyright_nav = "navaid notice";
  const struct {
    const char* name;   // as given
    // The extension reaches the disk in lower case while the rest of the name keeps its case:
    // Plan.FMS is looked up as Plan.fms.
    const char* on_disk;
    int         ftype, version;
    // Binary headers are the letter 'i' (0x69) and the version as four bytes, lowest first: 804 is
    // 0x324, hence 24 03 00 00, and -999 is 0xFFFFFC19, hence 19 FC FF FF.
    std::string bytes;
  } table[] = {
      {"flight.SIT", "flight.sit", 19, 804, B({0x69, 0x24, 0x03, 0x00, 0x00})},
      {"plane.acf", "plane.acf", 2, 810, B({0x69, 0x2A, 0x03, 0x00, 0x00})},
      {"minus.prf", "minus.prf", 19, -999, B({0x69, 0x19, 0xFC, 0xFF, 0xFF})},
      {"prefs.txt", "prefs.txt", 0, 804, "I\r\n804 version\r\n"},
      {"Plan.FMS", "Plan.fms", 11, 3, "I\r\n3 version\r\n"},
      {"apt.dat", "apt.dat", 20, 810, "I\r\n810 \r\n"},
      {"nav.dat", "nav.dat", 21, 810, "I\r\n810 navaid notice\r\n"},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.name);
    ASSERT_EQ(ouf_open(dir.path() + t.name, t.ftype, t.version), 1);
    EXPECT_EQ(ouf_is_bin, IO_ftype_is_binary(t.ftype) ? 1 : 0);
    // The stream is shared and buffered, so it has to be closed before the file is read back, or
    // the bytes may not be on disk yet.
    ouf.close();
    EXPECT_EQ(test_read_file(dir.file(t.on_disk)), t.bytes);
  }
  copyright_nav.clear();

  // Text output: LF becomes CR LF, floats in fixed notation, whatever
  // precision and width the stream's last writer left (an integer field of
  // the preference writer leaves precision 0).
  ouf.precision(0);
  // A leftover width would pad the next formatted field and a leftover precision of 0 would drop
  // the decimals, so the expected "2.500000" holds only if opening resets the stream's format.
  ouf.width(9);
  ASSERT_EQ(ouf_open(dir.path() + "body.txt", 0, 1), 1);
  ouf << 2.5f << '\n' << "a\nb" << '\n';
  ouf.close();
  EXPECT_EQ(test_read_file(dir.file("body.txt")), "I\r\n1 version\r\n2.500000\r\na\r\nb\r\n");
}

TEST(FileHeader, SaveFailureInforms) {
  TestTempDir dir;
  test_alerts().clear();
  // The parent folders don't exist and opening for output doesn't create them, which is what makes
  // the save fail. This failure is reported by a recorded alert and a return of 0, not by an
  // exception.
  const std::string path = dir.path() + "missing/folder/x.txt";
  EXPECT_EQ(ouf_open(path, 0, 1), 0);
  // An ASSERT, because the next line indexes the first record and must not run on an empty list.
  ASSERT_EQ(test_alerts().size(), 1u);
  const AlertRecord& a = test_alerts()[0];
  EXPECT_EQ(a.kind, ALERT_INFORM2);
  EXPECT_EQ(a.l1.rfind("I could not save the file!", 0), 0u);
  EXPECT_EQ(a.l2, path);
  EXPECT_STREQ(a.file, "IO_UTILS");
  EXPECT_EQ(a.line, 820);
  test_alerts().clear();
}

// ---------------------------------------------------------------------------
// Reading headers.
// ---------------------------------------------------------------------------
TEST(FileHeader, OpenTable) {
  const struct {
    const char* note;
    std::string bytes;
    int         ftype, version;
    // Only an accepted binary letter changes the flag: 'a' sets it to 1 (version stored highest
    // byte first, 00 00 03 24 for 804) and 'i' sets it to 0. Text files and refused letters leave
    // it as it was, so the rows start from differing values to show this.
    int         rev_before;
    int         want;      // result
    int         rev_after;
    // 5 is the letter plus four version bytes; with a requested version of 0 the version isn't
    // read, so the offset stays at 1.
    long        pos;       // stream offset after success (binary), -1 unchecked
    const char* next;      // text: what str_scan gives next, null unchecked
    const char* trace;     // expected in the log, null for the OK line
  } table[] = {
      {"'a' 804", B({0x61, 0x00, 0x00, 0x03, 0x24}) + "Z", 19, 804, 0, 1, 1, 5, nullptr, nullptr},
      {"'i' 804", B({0x69, 0x24, 0x03, 0x00, 0x00}) + "Z", 19, 804, 1, 1, 0, 5, nullptr, nullptr},
      {"binary with capital I", B({'I', 0x24, 0x03, 0, 0}), 19, 804, 1, 0, 1, -1, nullptr,
       " because frst_char!='a'&&frst_char!='i'"},
      {"text with small i", "i\r\n804 version\r\n", 0, 804, 0, 0, 0, -1, nullptr,
       " because frst_char!='A'&&frst_char!='I'!"},
      {"text A, CR LF", "A\r\n804 version\r\nbody\r\n", 0, 804, 1, 1, 1, -1, "body", nullptr},
      {"text A, LF", "A\n804 version\nbody\n", 0, 804, 0, 1, 0, -1, "body", nullptr},
      {"text I, CR", "I\r804 version\rbody\r", 0, 804, 0, 1, 0, -1, "body", nullptr},
      {"lenient wrong version", B({0x69, 0x40, 0x1F, 0, 0}), 2, 810, 0, 0, 0, -1, nullptr,
       " because version_found=8000!"},
      {"version 0: binary stops after the letter", B({0x61, 1, 2, 3, 4}), 2, 0, 0, 1, 1, 1, nullptr, nullptr},
      {"version 0: text stops at line 2", "I\r\n804 version\r\n", 0, 0, 0, 1, 0, -1, "804 version", nullptr},
      {"version line without its line end", "I\r\n1 version", 0, 1, 0, 0, 0, -1, nullptr,
       " because the file is not good!"},
      {"version line with its line end, empty body", "I\r\n1 version\r\n", 0, 1, 0, 1, 0, -1, "", nullptr},
      {"empty file", "", 19, 804, 0, 0, 0, -1, nullptr, " because frst_char!='a'&&frst_char!='i'"},
      {"empty text file", "", 0, 1, 0, 0, 0, -1, nullptr, " because frst_char!='A'&&frst_char!='I'!"},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.note);
    // A new folder and log for each row, since the log is compared as a whole and must hold just
    // the one line of this open.
    Trace tr;
    tr.dir.write("f.dat", t.bytes);
    rev_inf_bin = t.rev_before;
    // The last argument 0 is the lenient mode: a wrong version, such as 40 1F 00 00 = 8000 against
    // 810, gives 0 and a trace line where the strict mode raises a fatal alert.
    EXPECT_EQ(inf_open(tr.dir.path() + "f.dat", t.ftype, t.version, 0), t.want);
    EXPECT_EQ(rev_inf_bin, t.rev_after);
    // Checked for refused files too: the binary flag follows the file type asked for, not the
    // outcome or the contents.
    EXPECT_EQ(inf_is_bin[0], IO_ftype_is_binary(t.ftype) ? 1 : 0);
    const std::string path = tr.dir.path() + "f.dat";
    if (t.trace)
      EXPECT_EQ(tr.log(), "I could not open the file " + path + t.trace + "\r\n");
    else
      EXPECT_EQ(tr.log(), "OK I opened the file " + path + "!\r\n");
    if (t.want && t.pos >= 0) {
      EXPECT_EQ((long)inf[0].tellg(), t.pos);
    }
    if (t.want && t.next) {
      char buf[500];
      // str_scan takes no stream and reads on from where inf_open stopped, so this shows which
      // line the header reading ended on. With version 0 that is the version line itself, "804
      // version".
      str_scan(buf, 500, 0);
      EXPECT_STREQ(buf, t.next);
    }
  }
}

TEST(FileHeader, LargeFilesAreJudgedWithoutReadingThem) {
  // Sparse files: sizes without the disk or the memory behind them. A wrong
  // letter is seen from the first byte; a file no format can hold (over
  // 2 GiB - 1) is refused as unreadable, so the caller's own alert follows.
  TestTempDir dir;
  const struct {
    const char* name;
    char        letter;
    // 64-bit, and the shifts below start from 1ll, because 1 << 31 doesn't fit a 32-bit int. The 1
    // GiB rows are under the size limit, so their letter alone must refuse them.
    long long   size;
    int         ftype;
  } cases[] = {
      {"letter.txt", 'x', 1ll << 30, 0},        // 1 GiB of another kind of text
      {"letter.bin", 'I', 1ll << 30, 19},       // binary wants 'a' or 'i'
      {"huge.txt", 'I', (1ll << 31) + 16, 0},  // the right letter, too large
      {"huge.bin", 'i', 3ll << 30, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.path() + c.name;
    {
      // The inner scope closes the stream, so the one letter is on disk before the file is
      // stretched; the added bytes read as zeros.
      std::ofstream f(path, std::ios::binary);
      f.put(c.letter);
    }
    std::filesystem::resize_file(path, (uintmax_t)c.size);
    const auto start = std::chrono::steady_clock::now();
    // Version 0 asks for no version check, leaving the letter and the size as the only grounds for
    // refusal. Even in strict mode these give 0 and no alert.
    EXPECT_EQ(inf_open(path, c.ftype, 0, 1), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
    EXPECT_FALSE(inf[inf_use].is_open());
    std::filesystem::remove(path);
  }
}

TEST(FileHeader, TextHeaderLeavesRestOfVersionLine) {
  TestTempDir dir;
  dir.write("a.txt", "I\r\n700   airfoil file  \r\n1.5\r\n");
  ASSERT_EQ(inf_open(dir.path() + "a.txt", 3, 700, 1), 1);
  // The spaces between the number and the text are dropped, the two trailing ones are kept and the
  // line end is gone. The same text is left in both the C and the std::string global.
  EXPECT_STREQ(C_s, "airfoil file  ");
  EXPECT_EQ(stl_s, "airfoil file  ");
  // Reading 1.5 here shows that the version line was consumed whole, so the next scan starts on
  // the third line.
  EXPECT_FLOAT_EQ(flt_scan("a.txt"), 1.5f);
}

TEST(FileHeader, FailuresAndAlerts) {
  TestTempDir dir;
  mnw.track_net = 0;

  // Strict: the wrong-version alert.
  dir.write("new.acf", B({0x69, 0x40, 0x1F, 0, 0}));
  // The same bytes and type as the lenient wrong-version row of OpenTable; only the last argument
  // differs, and it turns the quiet 0 into a fatal alert.
  const AlertRecord a = expect_fatal_alert([&] { inf_open(dir.path() + "new.acf", 2, 810, 1); });
  EXPECT_EQ(a.l1, "The following file is the wrong version for this version of Tolvik:");
  EXPECT_EQ(a.l2, dir.path() + "new.acf");
  EXPECT_EQ(a.l3, "Throw that file away.");
  EXPECT_EQ(a.l4, "You may have to re-install Tolvik from the CD into a new folder, and throw away this folder, "
                  "if you cannot update or delete this file.");
  EXPECT_EQ(a.kind, ALERT_FATAL);
  EXPECT_STREQ(a.file, "IO_UTILS");
  EXPECT_EQ(a.line, 774);

  // A version that cannot be read: the scanning alert with the path.
  const struct {
    // Three ways to have no number: two of the four version bytes, a word where the digits belong,
    // and no second line at all.
    const char* name;
    std::string bytes;
    int         ftype;
  } unreadable[] = {
      {"cut.prf", B({0x69, 0x24, 0x03}), 19},
      {"word.txt", "I\r\nversion 804\r\n", 0},
      {"one_line.txt", "I\r\n", 0},
  };
  for (const auto& u : unreadable) {
    SCOPED_TRACE(u.name);
    dir.write(u.name, u.bytes);
    // Lenient mode doesn't help here: it forgives a version that was read and differs, not one
    // that can't be read. The path is in the fourth line of this alert, but in the second line of
    // the wrong-version one.
    const AlertRecord a = expect_fatal_alert([&] { inf_open(dir.path() + u.name, u.ftype, 804, 0); });
    EXPECT_EQ(a.l1, "File-scanning error!");
    EXPECT_EQ(a.l4, dir.path() + u.name);
  }

  // Missing file and folder: 0 with the failbit trace.
  Trace tr;
  // On Linux a folder can be opened for reading and fail only at the first read, so it is tested
  // apart from the missing file and must end in the same trace.
  std::filesystem::create_directory(tr.dir.path() + "folder.prf");
  EXPECT_EQ(inf_open(tr.dir.path() + "nothing.prf", 19, 804, 1), 0);
  EXPECT_EQ(inf_open(tr.dir.path() + "folder.prf", 19, 804, 1), 0);
  EXPECT_EQ(tr.log(), "I could not open the file " + tr.dir.path() + "nothing.prf because ios::failbit!\r\n" +
                          "I could not open the file " + tr.dir.path() + "folder.prf because ios::failbit!\r\n");
}

// The program's path form: ':' separators and any case reach the file.
TEST(FileHeader, ProgramPathsAndCase) {
  TestTempDir dir;
  dir.write("Output/situations/Flight.sit", B({0x69, 0x24, 0x03, 0, 0}));
  EXPECT_EQ(inf_open(dir.path() + "output:SITUATIONS:flight.SIT", 19, 804, 1), 1);
  // The file is new but its folders exist, so their case on disk must be found (Output/situations)
  // and no second folder tree made; the new name only gets its extension lowered.
  ASSERT_EQ(ouf_open(dir.path() + "OUTPUT:Situations:new.SIT", 19, 804), 1);
  ouf.close();
  EXPECT_EQ(test_read_file(dir.file("Output/situations/new.sit")).size(), 5u);
}

TEST(FileHeader, PathLengthLimit) {
  TestTempDir dir;
  // A path of exactly 499 characters opens; one of 500 raises the guard.
  std::string base = dir.path();
  // Two folder names of 150 characters keep each part under the usual 255-character limit for a
  // single name, while the whole path can still reach 499.
  std::string sub  = std::string(150, 'd') + "/" + std::string(150, 'e') + "/";
  std::string path = base + sub;
  std::filesystem::create_directories(path);
  // Fills up to exactly 499 whatever the temporary folder's length. That folder's path must stay
  // under 197 characters (499 - 302), or the unsigned subtraction gives zero or wraps.
  std::string name = std::string(499 - path.size(), 'f');
  ASSERT_EQ((path + name).size(), 499u);
  dir.write(sub + name, B({0x69, 0x24, 0x03, 0, 0}));
  EXPECT_EQ(inf_open(path + name, 19, 804, 1), 1);
  const AlertRecord a = expect_fatal_alert([&] { inf_open(path + name + "g", 19, 804, 1); });
  EXPECT_EQ(a.l1, "String too long!");
  EXPECT_STREQ(a.file, "hl_string");
  EXPECT_EQ(a.line, 45);
  // Unlike a failed save, a path that is too long doesn't return 0: the alert leaves ouf_open as a
  // TestAlert exception.
  EXPECT_THROW(ouf_open(path + name + "g", 19, 804), TestAlert);
}

// ---------------------------------------------------------------------------
// Path helpers.
// ---------------------------------------------------------------------------
TEST(Paths, SetDirChars) {
  const struct {
    const char* in;
    const char* out;
  } table[] = {
      // No drive letters here: the character at index 1 converts like any other.
      {"C:\\Kavrel\\Output:situations:", "C//Kavrel/Output/situations/"},
      {"a:b", "a/b"},
      {":Resources:", "/Resources/"},
      {"/home/user/app/Resources:Preferences:Kavrel 8 Tolvik.prf",
       "/home/user/app/Resources/Preferences/Kavrel 8 Tolvik.prf"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& t : table) {
    char buf[500];
    strcpy(buf, t.in);
    set_dir_chars(buf);
    EXPECT_STREQ(buf, t.out) << t.in;
    // The char buffer and std::string overloads are separate entry points and must agree on each
    // row.
    std::string s = t.in;
    set_dir_chars(s);
    EXPECT_EQ(s, t.out) << t.in;
  }
  // 499 characters plus the terminator fill a 500-byte buffer, so this is the longest string that
  // converts, and one more character raises the alert.
  std::string s499(499, ':');
  set_dir_chars(s499);
  EXPECT_EQ(s499, std::string(499, '/'));
  std::string s500(500, 'a');
  EXPECT_THROW(set_dir_chars(s500), TestAlert);
}

TEST(Paths, StripToPath) {
  const struct {
    const char* in;
    const char* out;
  } table[] = {
      {"/app/Output/situations/flight.sit", "/app/Output/situations/"},
      {"/app/Output/", "/app/Output/"},
      {"flight.sit", "flight.sit"},
      {"Output:situations:flight.sit", "Output:situations:flight.sit"},  // system form only
      {"", ""},
  };
  for (const auto& t : table) {
    char buf[64];
    strcpy(buf, t.in);
    // Keeps everything up to and including the last '/', and leaves a string without one whole. A
    // path with ':' separators therefore has to go through set_dir_chars first.
    strip_to_path(buf);
    EXPECT_STREQ(buf, t.out) << t.in;
    std::string s = t.in;
    strip_to_path(s);
    EXPECT_EQ(s, t.out) << t.in;
  }
}

TEST(Paths, SetExt) {
  const struct {
    // The cut goes by length, not by a dot: more than four characters lose the last four, so
    // "abcdefghij" becomes "abcdef" and "abcde" becomes "a". Codes with no extension, here 19, 22
    // and -1, still cut but append nothing.
    const char* in;
    int         code;
    const char* out;
  } table[] = {
      {"Untitled.sit", 8, "Untitled.SIT"},
      {"abc", 11, "abc.FMS"},
      {"abcdefghij", 11, "abcdef.FMS"},
      {"Untitled.sit", 19, "Untitled"},
      {"abcd", 2, "abcd.ACF"},  // four characters are not cut
      {"abcde", 4, "a.WPN"},
      {"tile.env", 18, "tile.ENV"},
      {"x.obj", -1, "x"},
      {"x.obj", 22, "x"},
      {"", 3, ".AFL"},
  };
  for (const auto& t : table) {
    char buf[500];
    strcpy(buf, t.in);
    set_ext(buf, t.code);
    EXPECT_STREQ(buf, t.out) << t.in << " " << t.code;
    std::string s = t.in;
    set_ext(s, t.code);
    EXPECT_EQ(s, t.out) << t.in << " " << t.code;
  }
  // A buffer too small for the extension is never overrun.
  char small[12];
  // The fill makes a stray write visible. With a size of 5, "ab" has room for two more characters
  // and the terminator at index 4, giving "ab.F", and index 5 must still hold '#'.
  memset(small, '#', sizeof small);
  strcpy(small, "ab");
  set_ext(small, 5, 11);
  EXPECT_STREQ(small, "ab.F");
  EXPECT_EQ(small[5], '#');
}

TEST(Paths, RelativeNameCheck) {
  // Lives outside the table because the rows keep only its c_str() pointer. The limit counts
  // folder and name together: 5 + 480 = 485 passes, 23 + 480 = 503 doesn't.
  const std::string long_name(480, 'n');
  const struct {
    const char* folder;
    const char* name;
    // ".." is refused only as a whole path part, after any of the three separators, so "..hidden"
    // and a single "." pass.
    bool        ok;
    const char* why;
  } table[] = {
      {nullptr, "Aircraft:General Aviation:plane.acf", true, ""},
      {nullptr, "Aircraft/plane.acf", true, ""},
      {nullptr, "..hidden/x", true, ""},
      {nullptr, "a/./b", true, ""},
      {nullptr, "", false, "empty name"},
      {nullptr, nullptr, false, "empty name"},
      {nullptr, "../etc/passwd", false, "\"..\" in name"},
      {nullptr, "Aircraft:..:..:x", false, "\"..\" in name"},
      {nullptr, "a\\..\\b", false, "\"..\" in name"},
      {nullptr, "x/..", false, "\"..\" in name"},
      {nullptr, "/etc/passwd", false, "absolute path"},
      {nullptr, "\\etc", false, "absolute path"},
      {nullptr, ":Resources", false, "absolute path"},
      {nullptr, "line\nbreak", false, "control character in name"},
      {"/app/", long_name.c_str(), true, ""},
      {"/app/folder/app/folder/", long_name.c_str(), false, "name too long"},
  };
  for (const auto& t : table) {
    // Starts non-empty so that an accepted name must actively clear the message.
    char err[128] = "untouched";
    EXPECT_EQ(IO_check_rel_path(t.folder, t.name, err, sizeof err), t.ok) << (t.name ? t.name : "(null)");
    if (t.ok)
      EXPECT_STREQ(err, "");
    else
      EXPECT_EQ(std::string(err).rfind(std::string("IO_check_rel_path: ") + t.why, 0), 0u) << err;
  }
  test_alerts().clear();
  // A null error buffer of size 0 is allowed; the caller then gets just the result.
  EXPECT_FALSE(IO_check_rel_path(nullptr, std::string(600, 'x').c_str(), nullptr, 0));
  EXPECT_TRUE(test_alerts().empty());  // never an alert
}
