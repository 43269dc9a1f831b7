// The token scanners over mapped text: where each leaves the cursor, and
// the decimal scanner against the rule it follows, worked the slow way.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/0_math_utils.h"
#include "core/IO_UTILS.h"
#include "core/hl_text.h"

namespace {

const unsigned char* bytes(const std::string& s) { return (const unsigned char*)s.data(); }

// The decimal rule byte by byte: signs anywhere (the last counts), '.'
// starts the decimals, every other byte is a digit worth its code minus 48
// with the value rounded to float after each, then one division by
// xpow(10, decimals) in double and the sign.
float reference_decimal(const std::string& token) {
  float v   = 0.0f;
  int   dec = 0;
  bool  neg = false, point = false;
  for (unsigned char b : token) {
    if (b == '-')
      neg = true;
    else if (b == '+')
      neg = false;
    else if (b == '.')
      point = true;
    else {
      v = (float)((double)v * 10.0 + (double)((int)b - 48));
      if (point) ++dec;
    }
  }
  double r = (double)v / (double)xpow(10.0f, (float)dec);
  if (neg) r *= -1.0;
  return (float)r;
}

}  // namespace

// Tokens of every shape the files hold and many they should not: the
// scanner's fast paths give the rule's value to the bit.
TEST(MapScanners, DecimalFollowsTheRule) {
  const char     alphabet[] = "0123456789999999.-+\t/:a";
  uint32_t       seed       = 7;
  auto           next       = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  const char*    fixed[]    = {"47.43800000", "-122.30800000", "16777216", "16777217", "167772161", "-16777217.5",
                               "99999999999999999999", "0.00000000000000000000000001", "1.2.3", "12-3", "-", "+",
                               ".", "", "3.40282347e38", "340282346638528859811704183484516925440",
                               "3402823466385288598117041834845169254400", "-.5", "5.", "\t", "1\t2"};
  int checked = 0;
  for (int i = 0; i < 30000 + (int)std::size(fixed); ++i) {
    std::string token;
    if (i < (int)std::size(fixed)) {
      token = fixed[i];
    } else {
      const int n = (int)(next() % 48);
      for (int k = 0; k < n; ++k) token += alphabet[next() % (sizeof alphabet - 1)];
    }
    const std::string text = "  " + token + "\rnext";
    int               c    = 0;
    const float       got  = TXT_MAP_flt_scan(bytes(text), &c, (int)text.size());
    const float       want = reference_decimal(token);
    ASSERT_EQ(c, (int)(2 + token.size() + 1)) << '"' << token << '"';
    if (std::isnan(want)) {
      ASSERT_TRUE(std::isnan(got)) << '"' << token << '"';
    } else {
      uint32_t a, b;
      std::memcpy(&a, &got, 4), std::memcpy(&b, &want, 4);
      ASSERT_EQ(a, b) << '"' << token << "\": " << got << " against " << want;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 30000 + (int)std::size(fixed));
}

TEST(MapScanners, PowersOfTenAreXpows) {
  for (int n = 0; n <= 45; ++n) EXPECT_EQ(TXT_MAP_pow10(n), xpow(10.0f, (float)n)) << n;
}

// Where the cursor goes: numbers take their delimiter (one past the end when
// the data ends), words leave it, texts take every line end after them.
TEST(MapScanners, Cursor) {
  const std::string t = "  12 -3.5\r\nword next\r\n\r\nname with blanks \r\n\n99\r\nabc";
  const int         n = (int)t.size();
  int               c = 0;
  EXPECT_EQ(TXT_MAP_int_scan(bytes(t), &c, n), 12);
  EXPECT_EQ(c, 5);
  EXPECT_EQ(TXT_MAP_flt_scan(bytes(t), &c, n), -3.5f);
  EXPECT_EQ(t[(size_t)c], '\n');  // the CR went with the number, the LF stays
  EXPECT_EQ(TXT_MAP_int_scan(bytes(t), &c, n), 0);  // an empty token before the LF
  std::string w = "old";
  TXT_MAP_wrd_scan(bytes(t), &c, n, &w);
  EXPECT_EQ(w, "word");
  EXPECT_EQ(t[(size_t)c], ' ');
  TXT_MAP_str_scan(bytes(t), &c, n, &w);
  EXPECT_EQ(w, "next");
  TXT_MAP_str_scan(bytes(t), &c, n, &w);
  EXPECT_EQ(w, "name with blanks ");
  EXPECT_TRUE(TXT_MAP_at_end(bytes(t), c, n));  // "99" and CR
  c += 4;
  EXPECT_FALSE(TXT_MAP_at_end(bytes(t), c, n));
  EXPECT_EQ(TXT_MAP_wrd_view(bytes(t), &c, n), "abc");
  EXPECT_EQ(c, n);
  w = "kept";
  TXT_MAP_str_scan(bytes(t), &c, n, &w);
  EXPECT_EQ(w, "kept");  // at the end a text is left as it was
  TXT_MAP_wrd_scan(bytes(t), &c, n, &w);
  EXPECT_EQ(w, "");  // and a word is empty
  EXPECT_EQ(TXT_MAP_flt_scan(bytes(t), &c, n), 0.0f);
  EXPECT_EQ(c, n);
  EXPECT_TRUE(TXT_MAP_at_end(bytes(t), c, n));

  const std::string last = "7";  // a number that ends the data
  c                      = 0;
  EXPECT_EQ(TXT_MAP_int_scan(bytes(last), &c, 1), 7);
  EXPECT_EQ(c, 2);
  // "99" needs its line end within the data.
  for (const char* s : {"99", "99 ", " 99\n", "9\n"}) {
    c = 0;
    EXPECT_FALSE(TXT_MAP_at_end((const unsigned char*)s, c, (int)strlen(s))) << s;
  }
}

// A token copied straight from the mapping into a fixed field: the same
// rules as every TEXT_copy (at most size - 1 characters, up to a zero byte,
// the rest of the field zeroed), read no further than the view.
TEST(MapScanners, TokenIntoFixedField) {
  struct Case {
    std::string_view src;
    const char*      want;
    bool             whole;
  } cases[] = {
      {"ABCDE", "ABCDE", true},
      {"ABCDEFG", "ABCDE", false},
      {"ABCDEF", "ABCDE", false},
      {std::string_view("AB\0CDEFGH", 9), "AB", true},
      {std::string_view("ABCDE\0G", 7), "ABCDE", true},
      {"", "", true},
      {std::string_view(), "", true},
      {std::string_view("XYZ----", 3), "XYZ", true},  // a view ends where it says
  };
  for (const Case& c : cases) {
    char field[6];
    std::memset(field, 'x', sizeof field);
    EXPECT_EQ(TEXT_copy(field, c.src), c.whole) << c.want;
    EXPECT_STREQ(field, c.want);
    for (size_t i = strlen(c.want); i < sizeof field; ++i) EXPECT_EQ(field[i], 0) << c.want << " byte " << i;
  }
}

// The keyword test: exact bytes followed at once by a space; on a miss the
// cursor stands after the leading spaces, on a hit on the space after it.
TEST(MapScanners, KeywordNeedsASpaceAfterIt) {
  struct Case {
    const char* text;
    const char* word;
    bool        hit;
    int         cursor;
    const char* note;
  };
  const Case cases[] = {
      {"TEXTURE 1 a.png", "TEXTURE", true, 7, "keyword then a space"},
      {"  WIRE 1", "WIRE", true, 6, "leading spaces skipped"},
      {"TEXTURE_LIT a.png", "TEXTURE", false, 0, "a longer word is another keyword"},
      {"texture 1 a.png", "TEXTURE", false, 0, "case counts"},
      {"WIRE\t1", "WIRE", false, 0, "a tab is not a space"},
      {"WIRE\n1", "WIRE", false, 0, "a line end is not a space"},
      {"  WIRE", "WIRE", false, 2, "the data ends after the keyword"},
      {"\tWIRE 1", "WIRE", false, 0, "a tab before it is not skipped"},
      {"", "WIRE", false, 0, "no data"},
  };
  for (const Case& k : cases) {
    const std::string s = k.text;
    int               c = 0;
    EXPECT_EQ(TXT_MAP_keyword(bytes(s), &c, (int)s.size(), k.word), k.hit) << k.note;
    EXPECT_EQ(c, k.cursor) << k.note;
  }
}
