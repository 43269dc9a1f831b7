// test_old_fonts.cpp -- the legacy bitmap fonts read back from the quads
// they send down the GL: where each glyph lies on its sheet, where it is
// drawn, how far the pen moves, the word wrap, and the alert of a number
// that is no font.

#include "legacy_panel/legacy_test_support.h"

#include <array>

#include "core/hl_catalogue.h"

namespace {

// One string to draw and the quads it must send down, listed in drawing order because the test
// compares them by index. With y at 2 a cell's bottom edge lies at 0, which is why most rows pass
// y 2 and expect 0.
struct GlyphCase {
  const char* note;
  int         font;
  float       size;  // ins_size
  std::string text;
  float       x, y;
  // Expected quads: lower-left corner, size, sheet texel origin.
  std::vector<std::array<float, 6>> quads;  // x, y, w, h, s, t
};

class OldFonts : public LegacyGL {};

TEST_F(OldFonts, GlyphsLandOnTheirCellsAndThePenAdvances) {
  // Font 110's texel origins follow from the cell number: "A" is cell 11, so s = 1 + 6 * 11 = 67,
  // and "B" is cell 13, so s = 1 + 6 * 13 = 79. At size 1.5 the quad grows to 9 x 16.5 while the
  // texels stay 6 x 11. Font 101 at size 2 still advances by 6, so its 12 wide quads overlap.
  const GlyphCase cases[] = {
      {"snapping: halves away from zero, cells 2 below y", 110, 1, "A", 10.5f, 20, {{11, 18, 6, 11, 67, 387}}},
      {"snapping of a negative x", 110, 1, "A", -10.5f, 20, {{-11, 18, 6, 11, 67, 387}}},
      {"AB in font 110: cells 11 and 13, 6 apart", 110, 1, "AB", 0, 2, {{0, 0, 6, 11, 67, 387}, {6, 0, 6, 11, 79, 387}}},
      {"AB in the numeric set: two digit 0", 112, 1, "AB", 0, 2, {{0, 0, 6, 11, 1, 178}, {6, 0, 6, 11, 1, 178}}},
      {"space in the temperature set: digit 0", 115, 1, " ", 0, 2, {{0, 0, 6, 11, 1, 138}}},
      {"space in the numeric set: its blank cell 13", 112, 1, " ", 0, 2, {{0, 0, 6, 11, 79, 178}}},
      {"space in the full set: cell 0", 110, 1, " ", 0, 2, {{0, 0, 6, 11, 1, 387}}},
      {"font 101 at size 2: 12 x 22 quads, advance 6", 101, 2, "AB", 0, 2,
       {{0, 0, 12, 22, 381 + 66, 0}, {6, 0, 12, 22, 381 + 78, 0}}},
      {"font 110 at size 1.5 advances 9", 110, 1.5f, "AB", 0, 2, {{0, 0, 9, 16.5f, 67, 387}, {9, 0, 9, 16.5f, 79, 387}}},
      {"size 0.5 draws at sheet size", 110, 0.5f, "AB", 0, 2, {{0, 0, 6, 11, 67, 387}, {6, 0, 6, 11, 79, 387}}},
      {"font 116 one unit left of the pen", 116, 1, "12", 0, 2, {{-1, 0, 6, 11, 25.5f + 6, 148}, {5, 0, 6, 11, 25.5f + 12, 148}}},
      {"font 117 one unit right", 117, 1, "1.", 0, 2, {{1, 0, 6, 11, 25.5f + 6, 130}, {7, 0, 6, 11, 25.5f + 60, 130}}},
      {"font 118: 12 x 22 cells from the sheet's corner", 118, 1, "0", 0, 2, {{0, 0, 12, 22, 12, 0}}},
      {"font 109's block", 109, 1, "z", 0, 2, {{0, 0, 6, 11, 1 + 6 * 20, 450 + 22}}},
      {"font 100: i and l advance 3", 100, 1, "il", 0, 2, {{0, 0, 3, 10, 8 * 7, 11}, {3, 0, 3, 10, 8 * 13, 11}}},
      {"font 100: a byte without a glyph is the blank, 4 wide", 100, 1, "~W", 0, 2,
       {{0, 0, 4, 10, 0, 0}, {4, 0, 9, 10, 8 * 13, 22}}},
      {"font 100: the accented letters after the full set", 100, 1, "\xA1\xA7", 0, 2,
       {{0, 0, 4, 10, 8 * 7, 44}, {4, 0, 7, 10, 8 * 20, 44}}},
      {"font 103: the pair 0x01 0x42 is code 65", 103, 1, "\x01\x42", 0, 2, {{0, 0, 13, 13, 325, 13}}},
      {"font 103: an odd byte ends the text", 103, 1, "\x01\x42\x05", 0, 2, {{0, 0, 13, 13, 325, 13}}},
      {"font 103: codes from 1560 draw cell 0", 103, 1, "\x0E\x41", 0, 2, {{0, 0, 13, 13, 0, 0}}},
  };
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(c.note);
    ins_size   = c.size;
    // The wrap of 10000 is far wider than any text here, so these rows test glyph placement alone.
    const auto qs = quads_of([&] { OLD_OGL_string(0, c.x, c.y, c.text.c_str(), 10000, c.font); });
    // The counts must agree before the loop indexes both lists. An ASSERT also leaves the test
    // function, so a wrong count skips the remaining rows.
    ASSERT_EQ(qs.size(), c.quads.size());
    for (size_t i = 0; i < qs.size(); ++i) {
      const auto& e = c.quads[i];
      EXPECT_FLOAT_EQ(qs[i].x0, e[0]) << i;
      EXPECT_FLOAT_EQ(qs[i].y0, e[1]) << i;
      EXPECT_NEAR(qs[i].w(), e[2], 1e-3) << i;
      EXPECT_NEAR(qs[i].h(), e[3], 1e-3) << i;
      EXPECT_NEAR(qs[i].s0, e[4], 1e-3) << i;
      EXPECT_NEAR(qs[i].t0, e[5], 1e-3) << i;
      // The texture rectangle is the unscaled cell.
      if (c.font != 100) EXPECT_NEAR(qs[i].t1 - qs[i].t0, c.font == 118 ? 22 : (c.font == 103 ? 13 : 11), 1e-3);
    }
  }
}

TEST_F(OldFonts, CornersTakeTheirTexelsInDrawingOrder) {
  const auto qs = quads_of([] { OLD_OGL_string(0, 0, 2, "A", 10000, 110); });
  ASSERT_EQ(qs.size(), 1u);
  // Each texture corner goes with the vertex at the same corner.
  for (const FeedbackVertex& v : qs[0].corners) {
    // At size 1 the cell runs from x 0 to 6 and y 0 to 11, and its texels from 67 to 73 and 387 to
    // 398. Choosing the expected texel by the vertex's own position catches a mirrored or rotated
    // glyph that the quad's extents could hide.
    EXPECT_NEAR(v.s, v.x == 0 ? 67 : 73, 1e-3);
    EXPECT_NEAR(v.t, v.y == 0 ? 387 : 398, 1e-3);
  }
}

TEST_F(OldFonts, TheKoreanSheetsLastColumnStopsAtItsEdge) {
  // With a first byte of 1, the code is the second byte less 1: 0x28 is 40, so code 39. Code 65
  // lies at s 325, t 13, which is column 25 of the second row, so a row holds 40 cells and 39 is
  // the last of the first row.
  const auto qs = quads_of([] { OLD_OGL_string(0, 0, 2, "\x01\x28", 10000, 103); });  // code 39
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_FLOAT_EQ(qs[0].s0, 507);
  // The cell starts at 39 * 13 = 507 and would end at 520. It is cut to 512, so 5 texels are
  // spread over a quad that is still 13 wide.
  EXPECT_FLOAT_EQ(qs[0].s1, 512);
  EXPECT_FLOAT_EQ(qs[0].w(), 13);
}

TEST_F(OldFonts, WordWrapAndLineFeeds) {
  struct Line {
    const char* note;
    std::string text;
    float       wrap;
    // A space has an entry here because it draws a quad, but a line feed has none: "A\nB" gives
    // two positions. Each new line returns to x 0 and lies 10 lower.
    std::vector<std::array<float, 2>> at;  // each glyph's lower-left corner
  };
  // In the first row twelve glyphs of 6 need 72, more than the wrap of 60, so the text breaks
  // after the space and the seven B's take 42 on the next line. A single word of 13 * 6 = 78 has
  // nowhere to break and runs past its wrap of 20.
  const Line cases[] = {
      {"wrap 60: AAAA and the space, then the B from x0 10 lower", "AAAA BBBBBBB", 60,
       {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {24, 0}, {0, -10}, {6, -10}, {12, -10}, {18, -10}, {24, -10}, {30, -10}, {36, -10}}},
      {"a word wider than the wrap stays on its line", "BBBBBBBBBBBBB", 20,
       {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {24, 0}, {30, 0}, {36, 0}, {42, 0}, {48, 0}, {54, 0}, {60, 0}, {66, 0}, {72, 0}}},
      {"wrapping off: a line feed neither draws nor breaks", "A\nB", 9999, {{0, 0}, {6, 0}}},
      {"wrapping on: a line feed starts a line", "A\nB", 500, {{0, 0}, {0, -10}}},
      {"a line feed first starts none", "\nA", 500, {{0, 0}}},
      {"after an overflowing break, a line feed drops the pen twice", "AAAA \nB", 30,
       {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {24, 0}, {0, -20}}},
      {"no break byte: never wraps", "AAAAAAAAAA", 10,
       {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {24, 0}, {30, 0}, {36, 0}, {42, 0}, {48, 0}, {54, 0}}},
  };
  for (const Line& c : cases) {
    SCOPED_TRACE(c.note);
    const auto qs = quads_of([&] { OLD_OGL_string(0, 0, 2, c.text.c_str(), c.wrap, 110); });
    ASSERT_EQ(qs.size(), c.at.size());
    for (size_t i = 0; i < qs.size(); ++i) {
      EXPECT_FLOAT_EQ(qs[i].x0, c.at[i][0]) << i;
      EXPECT_FLOAT_EQ(qs[i].y0, c.at[i][1]) << i;
    }
  }
}

TEST_F(OldFonts, SheetsFollowTheCockpitLighting) {
  skyc.cockpit_lites_on_priv = 0;
  EXPECT_EQ(near_tex(), 355);
  EXPECT_EQ(lin_tex(), 357);
  skyc.cockpit_lites_on_priv = 1;
  EXPECT_EQ(near_tex(), 356);
  EXPECT_EQ(lin_tex(), 358);
  // The lighting flag is shared state, so it is put back to day once the lit sheets have been
  // checked.
  skyc.cockpit_lites_on_priv = 0;
}

TEST_F(OldFonts, ANumberThatIsNoFontIsFatalAtItsFirstGlyph) {
  // The alert's second line is the path of the current instrument, so a type with an entry in
  // ins_path is set before the text is drawn.
  ins_type          = 505;
  const AlertRecord a = expect_fatal_alert([] { OLD_OGL_string(0, 0, 0, "A", 10000, 102); });
  EXPECT_EQ(a.l1, "Asked for a font that does not set it's specs!");
  EXPECT_EQ(a.l2, ins_path[505]);
  EXPECT_EQ(a.l4, "");
  EXPECT_EQ(a.kind, 3);
  glEnd();  // the alert left the quad block open
  // Plug-in text outside the pass: no instrument, an empty second line.
  ins_type            = -1;
  // A number reaches the same check through its own glyphs. With ins_type at -1 there is no path
  // to look up, so the second line must be empty.
  const AlertRecord b = expect_fatal_alert([] { OLD_OGL_number(91, 0, 0, 1, 2, 0, 0, 104); });
  EXPECT_EQ(b.l2, "");
  glEnd();
  // A text without glyphs raises nothing, whatever the number.
  const auto qs = quads_of([] {
    OLD_OGL_string(0, 0, 0, "", 10000, 107);
    OLD_OGL_string(0, 0, 0, "\n\n", 10000, 102);
  });
  EXPECT_TRUE(qs.empty());
}

}  // namespace
