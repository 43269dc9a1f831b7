// test_old_number.cpp -- legacy numbers read back from their glyph quads in
// font 110: digit positions, the sign position, the point, and the short
// scientific form.

#include "legacy_panel/legacy_test_support.h"

namespace {

class OldNumber : public LegacyGL {};

struct NumberCase {
  const char* note;
  float       value;
  int         digits, decimals, sign;
  std::string shown;   // the glyphs left to right
  float       first;   // x of the leftmost glyph
};

TEST_F(OldNumber, DigitsSignPointAndOverflow) {
  // Font 110: pitch A = 6, the cells of the full set at texel (1, 387).
  const NumberCase cases[] = {
      {"zero in three places", 0, 3, 0, 0, "000", 0},
      {"5.25 with one decimal: 52.5 rounds to 53, the point over the 5's right half", 5.25f, 3, 1, 0, "05.3", 0},
      {"-3 with a sign position", -3, 2, 0, 1, "-03", -5},
      {"-0.04: v 0.4 keeps the minus", -0.04f, 2, 1, 1, "-0.0", -5},
      {"-0.004: v 0.04 shows a blank sign", -0.004f, 2, 1, 1, "~0.0", -5},
      {"positive with a sign position: the blank", 7, 1, 0, 1, "~7", -5},
      {"9.4 counts two digits: overflow 0.09x2", 9.4f, 1, 0, 0, "0.09x2", 0},
      {"9.0 fits one digit", 9.0f, 1, 0, 0, "9", 0},
      {"123456 in four: 1.23x5", 123456, 4, 0, 0, "1.23x5", 0},
      {"1e12: b 100 and e 12, shown as 1.00x0", 1e12f, 4, 0, 0, "1.00x0", 0},
      {"digits 0: always the overflow form", 5, 0, 0, 0, "0.05x2", 0},
      {"digits 14: eleven places", 42, 14, 0, 0, "00000000042", 0},
      {"decimals not below digits: the point at X + A/2", 0.025f, 2, 3, 0, "2.5", 0},
      {"100,000,000 counts eight digits (the threshold as written): the 1 drops", 100000000, 8, 0, 0, "00000000", 0},
      {"a negative decimals scales down", 1234, 2, -2, 0, "12", 0},
      {"not a number: a dash in every place", NAN, 3, 1, 0, "---", 0},
      {"infinite: dashes, and the sign", -INFINITY, 2, 0, 1, "---", -5},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.note);
    const auto qs = quads_of([&] { OLD_OGL_number(0, 0, 2, c.value, c.digits, c.decimals, c.sign, 110); });
    EXPECT_EQ(read_full(qs, 1, 387), c.shown);
    ASSERT_FALSE(qs.empty());
    float left = 1e9f;
    for (const LegacyQuad& q : qs) left = std::min(left, q.x0);
    EXPECT_FLOAT_EQ(left, c.first);
  }
}

TEST_F(OldNumber, PointAndDigitsSitAtTheirPitch) {
  // 5.25, three places, one decimal: digits at 0, 6, 12; the point at
  // P + 1.5A = 9, one unit low.
  const auto qs = quads_of([] { OLD_OGL_number(0, 0, 2, 5.25f, 3, 1, 0, 110); });
  // Drawn from the most significant digit, the point before the digit it follows.
  ASSERT_EQ(qs.size(), 4u);
  EXPECT_FLOAT_EQ(qs[1].x0, 9);
  EXPECT_FLOAT_EQ(qs[1].y0, -1);
  EXPECT_FLOAT_EQ(qs[0].x0, 0);
  EXPECT_FLOAT_EQ(qs[2].x0, 6);
  EXPECT_FLOAT_EQ(qs[3].x0, 12);
  // The overflow form's point at X + A/2 + 2.
  const auto of = quads_of([] { OLD_OGL_number(0, 0, 2, 9.4f, 1, 0, 0, 110); });
  ASSERT_EQ(of.size(), 6u);
  EXPECT_FLOAT_EQ(of[0].x0, 5);
  EXPECT_FLOAT_EQ(of[0].y0, -1);
}

TEST_F(OldNumber, PitchFollowsTheScale) {
  struct Case {
    float size, pitch, w;
  };
  for (const Case c : {Case{2, 12, 12}, Case{0.5f, 3, 6}}) {
    SCOPED_TRACE(c.size);
    ins_size      = c.size;
    const auto qs = quads_of([] { OLD_OGL_number(0, 0, 2, 12, 2, 0, 0, 110); });
    ASSERT_EQ(qs.size(), 2u);
    EXPECT_FLOAT_EQ(qs[1].x0 - qs[0].x0, c.pitch);
    EXPECT_FLOAT_EQ(qs[0].w(), c.w);
  }
}

TEST_F(OldNumber, FontsWithoutSignsShowTheirZero) {
  // The digit set (116) has no minus: "0" (cell 0) in the sign position.
  const auto qs = quads_of([] { OLD_OGL_number(0, 0, 2, -3, 1, 0, 1, 116); });
  ASSERT_EQ(qs.size(), 2u);
  EXPECT_FLOAT_EQ(qs[0].s0, 25.5f);  // the sign: cell 0
  EXPECT_FLOAT_EQ(qs[1].s0, 25.5f + 18);
  // The numeric set (112) shows "0" for the overflow's "x".
  const auto ov = quads_of([] { OLD_OGL_number(0, 0, 2, 1234, 2, 0, 0, 112); });
  ASSERT_EQ(ov.size(), 6u);
  EXPECT_FLOAT_EQ(ov[4].s0, 1);  // X + 3A: the "x" as cell 0
  EXPECT_FLOAT_EQ(ov[4].x0, 18);
  // Past 32 bits the units quotient does not fit: its digit shows 0.
  const auto big = quads_of([] { OLD_OGL_number(0, 0, 2, 4294967296.0f, 10, 0, 0, 110); });
  EXPECT_EQ(read_full(big, 1, 387), "4294967290");
}

}  // namespace
