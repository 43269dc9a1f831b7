// test_hl_net_text.cpp -- the decimal text helpers.

#include <gtest/gtest.h>

#include "devices/HL_NET.h"

// Pins the decimal text helpers; str_is_int judges single characters, so an empty text or a
// misplaced sign passes.
TEST(DecimalText, StrIsInt) {
  const struct {
    const char* text;
    bool        want;
  } table[] = {{"", true}, {"0", true}, {"49000", true}, {"-5", true}, {"+-1", true}, {"5-", true},
               {" 5", false}, {"5.0", false}, {"abc", false}, {"12a", false}};
  for (const auto& t : table) EXPECT_EQ(str_is_int(t.text), t.want) << '"' << t.text << '"';
}

// A sign gives 1 or -1; '/' and ':' are tested as ASCII neighbours of '0' and '9'.
TEST(DecimalText, ChrToInt) {
  const struct {
    char c;
    int  want;
  } table[] = {{'0', 0}, {'5', 5}, {'9', 9}, {'+', 1}, {'-', -1}, {'a', 0}, {' ', 0}, {'/', 0}, {':', 0}};
  for (const auto& t : table) EXPECT_EQ(chr_to_int(t.c), t.want) << t.c;
}
