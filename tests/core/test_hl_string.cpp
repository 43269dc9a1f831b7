// test_hl_string.cpp -- the token scanners over text (LF, CR LF and CR line
// ends) and binary files, the character tests and the guarded copy.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "core/hl_string.h"
#include "core/hl_types.h"
#include "support/test_support.h"

namespace {

// Puts 'bytes' on the current input stream as a file of its own.
void open_bytes(const TestTempDir& dir, const std::string& bytes, bool binary, int rev = 0) {
  dir.write("scan.dat", bytes);
  inf_use = 0;
  inf[0].clear();
  inf[0].close();
  inf[0].clear();
  inf[0].open(dir.file("scan.dat"), binary);
  ASSERT_TRUE(inf[0].is_open());
  inf_is_bin[0] = binary ? 1 : 0;
  rev_inf_bin   = rev;
}

// One scanner call and what it must give. want "!" means the scanning alert.
struct Op {
  char        kind;  // i u f d c: value scanners; s: str_scan; w: wrd_scan; l: lin_scan
  int         len;   // s, w: length
  int         flag;  // s: comma flag; w: fixed flag
  std::string want;
  int         want_ret = -1;  // w: the result, -1 unchecked
};

std::string run_op(const Op& op, int* ret) {
  char buf[500];
  switch (op.kind) {
    case 'i': return std::to_string(int_scan("scan.dat"));
    case 'u': return std::to_string(uin_scan("scan.dat"));
    case 'f': return std::to_string(flt_scan("scan.dat"));
    case 'd': return std::to_string(dob_scan("scan.dat"));
    case 'c': return std::string(1, chr_scan("scan.dat"));
    case 's': str_scan(buf, op.len, op.flag); return buf;
    case 'w': *ret = wrd_scan(buf, op.len, op.flag); return buf;
    case 'l': lin_scan("scan.dat"); return "";
  }
  return "?";
}

void run_ops(const std::string& where, const std::vector<Op>& ops) {
  for (size_t k = 0; k < ops.size(); ++k) {
    const Op& op = ops[k];
    SCOPED_TRACE(where + ", call " + std::to_string(k) + " (" + op.kind + ")");
    if (op.want == "!") {
      const AlertRecord a = expect_fatal_alert([&] {
        int r = 0;
        run_op(op, &r);
      });
      EXPECT_EQ(a.l1, "File-scanning error!");
      EXPECT_EQ(a.l2, "");
      EXPECT_EQ(a.l3, "file:");
      EXPECT_EQ(a.l4, "scan.dat");
      EXPECT_EQ(a.kind, ALERT_FATAL);
      EXPECT_STREQ(a.file, "hl_string");
      EXPECT_EQ(a.line, 506);
      return;  // the program would have ended here
    }
    int         ret = -1;
    std::string got = run_op(op, &ret);
    if (op.kind == 'f' || op.kind == 'd')
      EXPECT_NEAR(std::stod(got), std::stod(op.want), 1e-6);
    else
      EXPECT_EQ(got, op.want);
    if (op.want_ret >= 0) {
      EXPECT_EQ(ret, op.want_ret);
    }
  }
}

std::string with_line_ends(std::string text, const char* eol) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += eol;
    else
      out += c;
  }
  return out;
}

}  // namespace

// Text files: each case runs with LF, CR LF and CR alone as its line ends
// ('\n' in the text stands for the line end).
TEST(Scanners, TextTable) {
  const std::string line600(600, 'x');
  const std::string first498(498, 'x');
  struct Case {
    const char*     note;
    std::string     text;
    std::vector<Op> ops;
  } cases[] = {
      {"int then float", "12 7.5\n", {{'i', 0, 0, "12"}, {'f', 0, 0, "7.5"}}},
      {"comma after a number", "12,13\n", {{'i', 0, 0, "12"}, {'i', 0, 0, "!"}}},
      {"sign ends a number", "12-5\n", {{'i', 0, 0, "12"}, {'i', 0, 0, "-5"}}},
      {"double and unsigned", " -0.125\n\n 4000000000\n", {{'d', 0, 0, "-0.125"}, {'u', 0, 0, "4000000000"}}},
      {"number at the very end, then past it", "42", {{'i', 0, 0, "42"}, {'i', 0, 0, "!"}}},
      {"letters where a number goes", "abc\n", {{'i', 0, 0, "!"}}},
      {"chr skips line end and blanks", "\n  x", {{'c', 0, 0, "x"}}},
      {"str keeps inner and trailing blanks", "  two words  \nnext\n", {{'s', 500, 0, "two words  "}, {'s', 500, 0, "next"}}},
      {"str leading TAB skipped", "\t\tab\n", {{'s', 500, 0, "ab"}}},
      {"str empty line", "\nabc\n", {{'s', 500, 0, ""}, {'s', 500, 0, "abc"}}},
      {"str empty lines in a row", "a\n\nb\n", {{'s', 500, 0, "a"}, {'s', 500, 0, ""}, {'s', 500, 0, "b"}}},
      {"str comma flag", "a,b\n", {{'s', 500, 1, "a"}, {'s', 500, 1, "b"}}},
      {"str without comma flag", "a,b\n", {{'s', 500, 0, "a,b"}}},
      {"str 600 characters keeps 498", line600 + "\nnext\n", {{'s', 500, 0, first498}, {'s', 500, 0, "next"}}},
      {"str short length keeps length - 2", "abcdef\nz\n", {{'s', 4, 0, "ab"}, {'s', 500, 0, "z"}}},
      {"str at the end without line end", "abc", {{'s', 500, 0, "abc"}}},
      {"str on a failed stream", "7", {{'i', 0, 0, "7"}, {'s', 500, 0, ""}, {'s', 500, 0, ""}}},
      {"wrd skips leading word ends", " ,\tfirst,second", {{'w', 500, 0, "first", 1}, {'w', 500, 0, "second", 0}}},
      {"wrd over line ends", "one\n\ntwo\n", {{'w', 500, 0, "one", 1}, {'w', 500, 0, "two", 1}, {'w', 500, 0, "", 0}}},
      {"wrd keeps length - 1", "abcdefgh next", {{'w', 4, 0, "abc", 1}, {'w', 500, 0, "next", 0}}},
      {"fixed key leaves the comma", "COMM,rest\n", {{'w', 4, 1, "COMM", 1}, {'c', 0, 0, ","}, {'s', 500, 0, "rest"}}},
      {"fixed key over an inner blank", "CO MM,x\n", {{'w', 4, 1, "COMM", 1}, {'c', 0, 0, ","}}},
      {"fixed key ended by a word end", "COM,M\n", {{'w', 4, 1, "COM", 1}, {'c', 0, 0, "M"}}},
      {"fixed key cut by the end of file", "CO", {{'w', 4, 1, "CO", 0}}},
      {"lin skips to the next line", "abc 1 2\n7\n", {{'l', 0, 0, ""}, {'i', 0, 0, "7"}}},
      {"lin on a last line without line end", "abc", {{'l', 0, 0, "!"}}},
      {"lin at the very end", "abc\n", {{'l', 0, 0, ""}, {'l', 0, 0, "!"}}},
  };
  const struct {
    const char* name;
    const char* eol;
  } endings[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};

  TestTempDir dir;
  for (const Case& c : cases)
    for (const auto& e : endings) {
      open_bytes(dir, with_line_ends(c.text, e.eol), false);
      run_ops(std::string(c.note) + " [" + e.name + "]", c.ops);
    }
}

TEST(Scanners, BinaryTable) {
  auto bytes = [](std::initializer_list<int> b) {
    std::string s;
    for (int x : b) s += (char)x;
    return s;
  };
  struct Case {
    const char*     note;
    std::string     data;
    int             rev;
    std::vector<Op> ops;
  } cases[] = {
      {"little-endian int", bytes({1, 0, 0, 0}), 0, {{'i', 0, 0, "1"}}},
      {"'a' file: int 1 stored 00 00 00 01", bytes({0, 0, 0, 1}), 1, {{'i', 0, 0, "1"}}},
      {"'a' file: negative int", bytes({0xFF, 0xFF, 0xFF, 0xFE}), 1, {{'i', 0, 0, "-2"}}},
      {"'a' file: unsigned", bytes({0xFF, 0xFF, 0xFF, 0xFE}), 1, {{'u', 0, 0, "4294967294"}}},
      {"'a' file: float 1.5", bytes({0x3F, 0xC0, 0, 0}), 1, {{'f', 0, 0, "1.5"}}},
      // 1.5 as a double is 3F F8 00 00 00 00 00 00: reversed as one 8-byte
      // unit; two swapped 4-byte words would give 3FF8 in the low half.
      {"'a' file: double reversed whole", bytes({0x3F, 0xF8, 0, 0, 0, 0, 0, 0}), 1, {{'d', 0, 0, "1.5"}}},
      {"'i' file: double", bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x3F}), 0, {{'d', 0, 0, "1.5"}}},
      {"char as stored, never reversed", bytes({'\n', 'q'}), 1, {{'c', 0, 0, "\n"}, {'c', 0, 0, "q"}}},
      {"CR LF passes untouched", bytes({'\r', '\n'}), 0, {{'c', 0, 0, "\r"}, {'c', 0, 0, "\n"}}},
      {"short int", bytes({1, 2}), 0, {{'i', 0, 0, "!"}}},
      {"str field with its zero", std::string("AB\0\0\0\0\0\0", 8) + bytes({7, 0, 0, 0}), 0,
       {{'s', 8, 0, "AB"}, {'i', 0, 0, "7"}}},
      // A field stored without its zero still ends inside the buffer.
      {"str field without a zero", std::string("ABCDEFGH") + bytes({7, 0, 0, 0}), 0,
       {{'s', 8, 0, "ABCDEFG"}, {'i', 0, 0, "7"}}},
      {"str field cut by the end of file", std::string("ABC"), 0, {{'s', 8, 0, "ABC"}, {'i', 0, 0, "!"}}},
      {"wrd reads characters in binary too", std::string("ab cd"), 0, {{'w', 500, 0, "ab", 1}}},
  };
  TestTempDir dir;
  for (const Case& c : cases) {
    open_bytes(dir, c.data, true, c.rev);
    run_ops(c.note, c.ops);
  }
}

// The size checks: a destination smaller than the length asked for is never
// written past its end.
TEST(Scanners, DestinationSizeIsRespected) {
  TestTempDir dir;
  char        mem[16];

  // Fixed key of 4 fills 5 bytes: into a 4-byte destination only 3 + zero.
  open_bytes(dir, "COMM,rest\n", false);
  memset(mem, '#', sizeof mem);
  EXPECT_EQ(wrd_scan(mem, 4, 4, 1), 1);
  EXPECT_STREQ(mem, "COM");
  for (int i = 4; i < 16; ++i) EXPECT_EQ(mem[i], '#') << i;

  // The array form takes the size from the array.
  char key[5];
  open_bytes(dir, "COMM,rest\n", false);
  EXPECT_EQ(wrd_scan(key, 4, 1), 1);
  EXPECT_STREQ(key, "COMM");

  // Word mode and str_scan with a length beyond the destination.
  open_bytes(dir, "abcdefghijkl\nabcdefghijkl\n", false);
  memset(mem, '#', sizeof mem);
  wrd_scan(mem, 6, 500, 0);
  EXPECT_STREQ(mem, "abcde");
  EXPECT_EQ(mem[6], '#');  // the word and its line end are consumed
  memset(mem, '#', sizeof mem);
  str_scan(mem, 6, 500, 0);
  EXPECT_STREQ(mem, "abcd");
  EXPECT_EQ(mem[6], '#');

  // Binary field wider than the destination: read whole, kept in part.
  open_bytes(dir, std::string("ABCDEFGH") + std::string("\x07\0\0\0", 4), true);
  memset(mem, '#', sizeof mem);
  str_scan(mem, 4, 8, 0);
  EXPECT_STREQ(mem, "ABC");
  EXPECT_EQ(mem[4], '#');
  EXPECT_EQ(int_scan("scan.dat"), 7);
}

TEST(Scanners, CharacterTests) {
  TestTempDir dir;
  open_bytes(dir, "x\n", false);
  const struct {
    char c;
    int  eoln, eowd, digit;
  } table[] = {
      {'\n', 1, 1, 0}, {'\r', 1, 1, 0}, {',', 0, 1, 0}, {' ', 0, 1, 0}, {'\t', 0, 1, 0}, {'a', 0, 0, 0},
      {'0', 0, 0, 1},  {'5', 0, 0, 1},  {'9', 0, 0, 1}, {'+', 0, 0, 0}, {'-', 0, 0, 0}, {'.', 0, 0, 0},
      {'/', 0, 0, 0},  {':', 0, 0, 0},
  };
  for (const auto& t : table) {
    EXPECT_EQ(eoln(t.c), t.eoln) << (int)t.c;
    EXPECT_EQ(eowd(t.c), t.eowd) << (int)t.c;
    EXPECT_EQ(chr_is_int(t.c), t.digit) << (int)t.c;
  }
  // On a failed stream both ends answer 1 for anything; the digit test
  // still goes by the character.
  char buf[8];
  wrd_scan(buf, 8, 0);
  wrd_scan(buf, 8, 0);
  ASSERT_TRUE(inf[0].fail());
  EXPECT_EQ(eoln('a'), 1);
  EXPECT_EQ(eowd('a'), 1);
  EXPECT_EQ(chr_is_int('5'), 1);
  EXPECT_EQ(chr_is_int('+'), 0);
}

// Numbers go in and out in the "C" locale even when the program's locale
// writes a decimal comma.
TEST(Scanners, CLocaleWhateverTheUserLocale) {
  struct comma_point : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new comma_point));
  TestTempDir dir;
  open_bytes(dir, "7.5 1234\n", false);
  EXPECT_FLOAT_EQ(flt_scan("scan.dat"), 7.5f);
  EXPECT_EQ(int_scan("scan.dat"), 1234);
  TolvOutStream out;
  out.open(dir.file("out.txt"), false);
  out.setf(std::ios::fixed, std::ios::floatfield);
  out << 7.5 << ' ' << 1234 << '\n';
  out.close();
  std::locale::global(before);
  EXPECT_EQ(test_read_file(dir.file("out.txt")), "7.500000 1234\r\n");
}

TEST(GuardedCopy, LengthsAndAlert) {
  char dst[500];
  std::string s499(499, 'a');
  C_to_C(s499.c_str(), dst);
  EXPECT_EQ(std::string(dst), s499);

  memcpy(dst, "keep", 5);
  C_to_C(static_cast<const char*>(nullptr), dst);  // an absent text empties the field
  EXPECT_STREQ(dst, "");

  C_to_C("", dst);
  EXPECT_STREQ(dst, "");

  std::string s500(500, 'b');
  memcpy(dst, "keep", 5);
  const AlertRecord a = expect_fatal_alert([&] { C_to_C(s500.c_str(), dst); });
  EXPECT_EQ(a.l1, "String too long!");
  EXPECT_EQ(a.l2, "I can not repeat this entire string or I will overflow the alert procedure!");
  EXPECT_EQ(a.l3, "Here is the first part of the string, though:");
  EXPECT_EQ(a.l4, s500);  // the whole text
  EXPECT_EQ(a.kind, ALERT_FATAL);
  EXPECT_STREQ(a.file, "hl_string");
  EXPECT_EQ(a.line, 45);
  EXPECT_STREQ(dst, "keep");  // nothing copied
  EXPECT_THROW(C_to_C(std::string(700, 'c'), dst), TestAlert);
}

// The guard alone: 499 characters pass untouched, 500 (and more) raise the same alert with the
// whole text.
TEST(GuardedCopy, LengthGuardAlone) {
  const std::string s499(499, 'a'), s500(500, 'b');
  checklen(s499.c_str());
  checklen("");
  checklen(nullptr);
  const AlertRecord a = expect_fatal_alert([&] { checklen(s500.c_str()); });
  EXPECT_EQ(a.l1, "String too long!");
  EXPECT_EQ(a.l4, s500);
  EXPECT_EQ(a.kind, ALERT_FATAL);
  EXPECT_STREQ(a.file, "hl_string");
  EXPECT_EQ(a.line, 45);
  EXPECT_THROW(checklen(std::string(700, 'c').c_str()), TestAlert);
}

// Reading values line by line allocates nothing once the file is open (the
// library's own float extraction aside, which builds a string of digits).
TEST(Scanners, NoAllocationWhileScanning) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "no allocation counter under sanitizers";
  TestTempDir dir;
  std::string text;
  for (int i = 0; i < 200; ++i) text += "12 -3 x word next,  a line field with a long label\r\n";
  open_bytes(dir, text, false);
  const std::string label = "a label longer than any short-string buffer";
  char              buf[500];
  long              sum = 0;
  auto              one_line = [&] {
    sum += int_scan(label) + (long)uin_scan(label);
    sum += chr_scan(label);
    wrd_scan(buf, 500, 0);
    str_scan(buf, 500, 1);
    str_scan(buf, 500, 0);
  };
  one_line();  // the first line warms the locale's caches, which the library fills once
  const int64_t before = test_alloc_count();
  for (int i = 1; i < 200; ++i) one_line();
  EXPECT_EQ(test_alloc_count() - before, 0);
  EXPECT_EQ(sum, 200L * (12 + 4294967293L + 'x'));
  EXPECT_STREQ(buf, "a line field with a long label");
}

// The usual tokens are read in place, every other one by the stream: either
// way each value, bit for bit, the position after it and the stream's state
// are those of a "C" locale string stream reading the same text, and a token
// that stream cannot read is the scanning alert.
// Many generated decimal tokens, the usual shape of object and scenery
// files: sign, leading zeros, up to 12 digits, up to 12 decimals, ended by a
// blank or a line end. Each reads as the C library's strtof and strtod read
// it, bit for bit (round-to-nearest ties, subnormal-free range).
TEST(Scanners, GeneratedDecimalTokensReadAsStrtofReadsThem) {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto     next  = [&state](uint32_t n) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return (uint32_t)(state % n);
  };
  std::vector<std::string> tokens;
  std::string              text;
  for (int i = 0; i < 200000; ++i) {
    std::string t = next(3) == 0 ? "-" : "";
    t += std::string(next(4) == 0 ? next(4) : 0, '0');
    const uint32_t whole = next(5) == 0 ? 0 : next(13);
    for (uint32_t k = 0; k < whole; ++k) t += (char)('0' + next(10));
    if (whole == 0 || next(4) != 0) {
      if (whole == 0) t += '0';
      t += '.';
      t += std::string(next(3) == 0 ? next(7) : 0, '0');
      const uint32_t dec = 1 + next(12);
      for (uint32_t k = 0; k < dec; ++k) t += (char)('0' + next(10));
    }
    tokens.push_back(t);
    text += t;
    text += next(5) == 0 ? "\n" : " ";
  }
  TestTempDir dir;
  for (const bool as_double : {false, true}) {
    open_bytes(dir, text, false);
    int differ = 0;
    for (const std::string& t : tokens) {
      if (as_double) {
        const double want = std::strtod(t.c_str(), nullptr), got = dob_scan("scan.dat");
        differ += std::memcmp(&want, &got, sizeof want) != 0;
      } else {
        const float want = std::strtof(t.c_str(), nullptr), got = flt_scan("scan.dat");
        if (std::memcmp(&want, &got, sizeof want) != 0 && differ++ < 5) ADD_FAILURE() << t << " " << want << " " << got;
      }
    }
    EXPECT_EQ(differ, 0) << (as_double ? "double" : "float");
    EXPECT_TRUE(inf[0].good());
  }
  inf[0].clear();
  inf[0].close();
  inf[0].clear();
}

TEST(Scanners, TextNumbersReadAsAStringStreamReadsThem) {
  struct Case {
    const char* text;  // after CR LF translation
    const char* kinds;  // f float, d double, i int, in order, until one fails
  } cases[] = {
      {"0.376953 -1.575 1.25\n0.5", "fffff"},
      {"-0 0 00012.5000 -0.0\t", "ffff"},
      {"1e5 2E-3 1e 4", "ffff"},
      {"1.2.3 4", "fff"},
      {"5. .5 -.5 -. 1", "fffff"},
      {"+7 8 -+9", "fff"},
      {"16777216 16777217 0.1234567891 0.333333333333 ", "ffff"},
      {"8388608.5 16777215.5 0.00000001 1.0000000596 ", "ffff"},
      {"7.920 15.839 23.758 31.677 ", "ffff"},  // one division rounds these right
      {"99999999999999999999999999999.9 3.5e38 1e-45 ", "fff"},
      {"0.1 0.2 0.30000000000000004 2.5 ", "dddd"},
      {"123456789 -123456789 1234567890 -2147483648 2147483648 ", "iiiii"},
      {"12.5 7,8 9x", "iiiii"},
      {"1,2 ,3", "fff"},
      {" \t\v\f 4\n\r5\r6 x", "ffff"},
      {"7", "ff"},
      {"12 ", "ii"},
  };
  TestTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    open_bytes(dir, c.text, false);
    std::istringstream ref(c.text);
    ref.imbue(std::locale::classic());
    for (const char* k = c.kinds; *k; ++k) {
      SCOPED_TRACE(std::string("value ") + std::to_string(k - c.kinds));
      float   rf = 0, gf = 0;
      double  rd = 0, gd = 0;
      int32_t ri = 0, gi = 0;
      if (*k == 'f') ref >> rf;
      if (*k == 'd') ref >> rd;
      if (*k == 'i') ref >> ri;
      if (ref.fail()) {
        const AlertRecord a = expect_fatal_alert([&] {
          if (*k == 'f') flt_scan("scan.dat");
          if (*k == 'd') dob_scan("scan.dat");
          if (*k == 'i') int_scan("scan.dat");
        });
        EXPECT_EQ(a.l1, "File-scanning error!");
        break;
      }
      if (*k == 'f') gf = flt_scan("scan.dat");
      if (*k == 'd') gd = dob_scan("scan.dat");
      if (*k == 'i') gi = int_scan("scan.dat");
      EXPECT_EQ(std::memcmp(&rf, &gf, sizeof rf), 0) << rf << " " << gf;
      EXPECT_EQ(std::memcmp(&rd, &gd, sizeof rd), 0) << rd << " " << gd;
      EXPECT_EQ(ri, gi);
      EXPECT_EQ(inf[0].rdstate(), ref.rdstate());
      if (!ref.eof()) {
        EXPECT_EQ((long long)inf[0].tellg(), (long long)ref.tellg());
      }
    }
  }
  inf[0].clear();
  inf[0].close();
  inf[0].clear();
}
