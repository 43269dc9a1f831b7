// Text and number drawing: the width and glyph tables, the string layout
// with its word wrap, the number field, and glyphs landing on the frame as
// the interface image draws them.

#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graph_test_support.h"
#include "core/hl_alert.h"

namespace {

struct Placed {
  int   glyph;
  float x, y;
  bool  operator==(const Placed& o) const { return glyph == o.glyph && x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Placed& p) {
  return os << "{" << p.glyph << " @ " << p.x << ", " << p.y << "}";
}
void collect(void* ctx, int g, float x, float y) { ((std::vector<Placed>*)ctx)->push_back({g, x, y}); }

std::vector<Placed> layout(float x, float y, const std::string& text, float wrap, int font) {
  const int advance = font == 101 ? 6 : font == 102 ? 10 : font == 103 ? 15 : 0;
  std::vector<Placed> out;
  OGL_layout_string(x, y, text, wrap, font, advance, collect, &out);
  return out;
}
std::vector<Placed> number(float value, int digits, int decimals, int advance = 6) {
  std::vector<Placed> out;
  OGL_layout_number(0, 2, value, digits, decimals, advance, collect, &out);
  return out;
}
// The digits shown, in order, as text ('-' for a dash), ignoring the point
// and the separators.
std::string digits_of(const std::vector<Placed>& p) {
  std::string s;
  for (const Placed& g : p) {
    if (g.glyph >= 1 && g.glyph <= 10) s += (char)('0' + g.glyph - 1);
    if (g.glyph == 73) s += '-';
    if (g.glyph == 58) s += 'x';
  }
  return s;
}

// Glyph numbers of the font table: digits 1 to 10, letters 11 to 62.
constexpr int G_POINT = 85, G_COMMA = 87, G_MINUS = 73, G_A = 11, G_i = 12 + 2 * ('i' - 'a');

}  // namespace

class TextLayout : public ::testing::Test {
protected:
  void SetUp() override {
    mnw.win_x = mnw.win_y = 0;
  }
};

TEST(TextTables, WidthsAndGlyphNumbers) {
  const struct {
    char c;
    int  width, glyph;
  } cases[] = {
      {'W', 9, 11 + 2 * 22}, {'i', 3, 12 + 2 * 8}, {'"', 0, -1}, {' ', 4, 0},   {'0', 6, 1},  {'9', 6, 10},
      {'A', 7, 11},          {'a', 6, 12},         {'Z', 6, 61}, {'z', 6, 62},  {'!', 3, 63}, {'@', 9, 64},
      {'-', 6, 73},          {'.', 2, 85},         {',', 2, 87}, {'`', 3, 90},  {'{', 0, -1}, {'~', 0, -1},
      {'\t', 0, -1},         {(char)200, 0, -1},   {'m', 8, 12 + 2 * 12},       {'%', 8, 67},
  };
  for (auto c : cases) {
    EXPECT_EQ(chr_dx(c.c), (float)c.width) << (int)(unsigned char)c.c;
    EXPECT_EQ(OGL_glyph_of((unsigned char)c.c), c.glyph) << (int)(unsigned char)c.c;
  }
  float hello = 0;
  for (char c : std::string("Hello")) hello += chr_dx(c);
  EXPECT_EQ(hello, 7 + 6 + 3 + 3 + 6);
  int glyphs = 0;
  for (int b = 0; b < 256; b++) glyphs += OGL_glyph_of((unsigned char)b) >= 0;
  EXPECT_EQ(glyphs, FONT_GLYPHS);
}

TEST_F(TextLayout, AdvanceAndRounding) {
  EXPECT_EQ(layout(0, 0, "Ai", 9999, 100), (std::vector<Placed>{{G_A, 0, -2}, {G_i, 7, -2}}));
  EXPECT_EQ(layout(0, 0, "Ai", 9999, 101), (std::vector<Placed>{{G_A, 0, -2}, {G_i, 6, -2}}));
  EXPECT_EQ(layout(0, 0, "Ai", 9999, 102), (std::vector<Placed>{{G_A, 0, -2}, {G_i, 10, -2}}));
  // Halves round away from zero; the cell starts 2 below the rounded y.
  EXPECT_EQ(layout(-3.5f, 100.4f, "A", 9999, 100)[0], (Placed{G_A, -4, 98}));
  EXPECT_EQ(layout(3.5f, 100.5f, "A", 9999, 100)[0], (Placed{G_A, 4, 99}));
  // The window origin is added before rounding.
  mnw.win_x = 0.3f, mnw.win_y = 10.0f;
  EXPECT_EQ(layout(0.2f, 0, "A", 9999, 100)[0], (Placed{G_A, 1, 8}));
  // Bytes without a glyph draw nothing; in a mono font they keep their place.
  mnw.win_x = mnw.win_y = 0;
  EXPECT_EQ(layout(0, 2, "A\"i", 9999, 100), (std::vector<Placed>{{G_A, 0, 0}, {G_i, 7, 0}}));
  EXPECT_EQ(layout(0, 2, "A\"i", 9999, 101), (std::vector<Placed>{{G_A, 0, 0}, {G_i, 12, 0}}));
}

TEST_F(TextLayout, LineFeedsAndWordWrap) {
  // Without wrapping a line feed is skipped; with it a new line starts 10
  // lower at the line's start.
  EXPECT_EQ(layout(0, 2, "A\nA", 9999, 101), (std::vector<Placed>{{G_A, 0, 0}, {G_A, 6, 0}}));
  EXPECT_EQ(layout(0, 2, "A\nA", 300, 101), (std::vector<Placed>{{G_A, 0, 0}, {G_A, 0, -10}}));
  // Carriage returns and tabs neither draw nor advance.
  EXPECT_EQ(layout(0, 2, "A\r\tA", 300, 101), (std::vector<Placed>{{G_A, 0, 0}, {G_A, 6, 0}}));

  // Three four-letter words in font 100, wrap 40. "abcd " ends at
  // 6+6+5+6+4 = 27; the next word is estimated to end at 27 + 6 x 4 = 51,
  // beyond 40: break. "efgh " (6+4+6+6+4 = 26) then 26 + 24 = 50: break.
  const std::vector<Placed> p = layout(0, 2, "abcd efgh ijkl", 40, 100);
  ASSERT_EQ(p.size(), 14u);
  EXPECT_EQ(p[5], (Placed{12 + 2 * 4, 0, -10})) << "e starts the second line";
  EXPECT_EQ(p[10], (Placed{12 + 2 * 8, 0, -20})) << "i starts the third";
  // With wrap 100 every estimate fits: one line.
  for (const Placed& g : layout(0, 2, "abcd efgh ijkl", 100, 100)) EXPECT_EQ(g.y, 0);
  // The break character stays at the end of its line; "-", "/" and ":"
  // break too.
  const std::vector<Placed> q = layout(0, 2, "ab/cdefgh", 20, 101);
  EXPECT_EQ(q[2], (Placed{89, 12, 0}));
  EXPECT_EQ(q[3].x, 0);
  EXPECT_EQ(q[3].y, -10);
}

TEST_F(TextLayout, KoreanGlyphsTakeTwoBytes) {
  // (b1 - 1) x 127 + (b2 - 1), 15 units apart.
  const std::string text = {(char)2, (char)3, (char)1, (char)1};
  EXPECT_EQ(layout(0, 2, text, 9999, 103), (std::vector<Placed>{{129, 0, 0}, {0, 15, 0}}));
  // An odd last byte pairs with the end of the text.
  const std::string odd = {(char)3};
  EXPECT_EQ(layout(0, 2, odd, 200, 103), (std::vector<Placed>{{2 * 127 - 1, 0, 0}}));
}

TEST_F(TextLayout, NumberFields) {
  const struct {
    float       value;
    int         digits, decimals;
    std::string shown;
    const char* note;
  } cases[] = {
      {5, 3, 0, "005", "leading zeros"},
      {1234.5f, 6, 1, "012345", "point and separator between digits"},
      {-3.7f, 2, 1, "-37", "minus sign"},
      {-0.04f, 2, 1, "-00", "0.4 tenths is above 0.1: signed"},
      {-0.004f, 2, 1, "00", "0.04 tenths: no sign"},
      {42, 4, 0, "0042", "four integer digits always separate"},
      {123456, 3, 0, "123x5", "too long: 1.23 x 10^5"},
      {999, 2, 0, "100x3", "999 needs 3: 1.00 x 10^3"},
      {500, 2, 0, "500x2", ""},
      {9.2f, 1, 0, "009x2", "9.2 exceeds 9: needs 2"},
      {1e12f, 3, 0, "100x0", "exponents of 10 and more show 0"},
      {2147483904.0f, 10, 0, "2147483900", "partial values of 2^31 and more show 0"},
      {2147483904.0f, 11, 0, "02147483900", ""},
      {NAN, 4, 1, "----", "not a number: dashes"},
      {INFINITY, 3, 0, "---", "infinite: dashes"},
      {-INFINITY, 2, 0, "--", ""},
  };
  for (auto c : cases) EXPECT_EQ(digits_of(number(c.value, c.digits, c.decimals)), c.shown) << c.value << " " << c.note;
}

TEST_F(TextLayout, NumberFieldPositions) {
  // 1234.5 in 6 digits, 1 decimal, pitch 6: digits at 0, 6 .. 30; the
  // separator half a pitch after the second digit (U + 2.5 p), the point
  // after the fifth (U + 5.5 p), with U = -6.
  const std::vector<Placed> p = number(1234.5f, 6, 1);
  EXPECT_EQ(p[0], (Placed{G_POINT, -6 + 5.5f * 6, 0}));
  EXPECT_EQ(p[1], (Placed{G_COMMA, -6 + 2.5f * 6, 0}));
  for (int k = 0; k < 6; k++) EXPECT_EQ(p[(size_t)k + 2].x, 6.0f * k) << k;
  // The minus sign one pitch before the first digit, plus one.
  EXPECT_EQ(number(-3.7f, 2, 1, 10)[0], (Placed{G_MINUS, -9, 0}));
  // The short form: five positions from X, the point 1.5 pitches on plus
  // 2, one unit lower.
  const std::vector<Placed> s = number(123456, 3, 0, 10);
  EXPECT_EQ(s[0], (Placed{G_POINT, -10 + 15 + 2, -1}));
  ASSERT_EQ(s.size(), 6u);
  for (int k = 0; k < 5; k++) EXPECT_EQ(s[(size_t)k + 1].x, 10.0f * k);
  // Non-finite values: a dash in each position, nothing else.
  const std::vector<Placed> d = number(NAN, 3, 1);
  EXPECT_EQ(d, (std::vector<Placed>{{G_MINUS, 0, 0}, {G_MINUS, 6, 0}, {G_MINUS, 12, 0}}));
}

// ---------------------------------------------------------------------------
// On the frame
// ---------------------------------------------------------------------------
class TextGL : public GraphFeedbackGL {
protected:
  void SetUp() override {
    GraphFeedbackGL::SetUp();
    ASSERT_TRUE(png.read(built_interface_png()));
  }
  // Window pixels (x + c, y + r) for c < columns, first_row <= r < 11 lit
  // exactly where the sheet's cell (s, t) has ink.
  void expect_glyph_box(const std::vector<uint8_t>& frame, int x, int y, int s, int t, int columns,
                        const std::string& what, int first_row = 0) {
    int mismatches = 0, ink = 0;
    for (int r = first_row; r < 11; r++)
      for (int c = 0; c < columns; c++) {
        const bool want = png.ink(s + c, t + r);
        ink += want;
        if (lit(frame, 1024, x + c, y + r) != want) mismatches++;
      }
    EXPECT_EQ(mismatches, 0) << what;
    EXPECT_GT(ink, 0) << what << ": the glyph has ink";
  }
  RawPng png;
};

TEST_F(TextGL, StringsLandOnTheSheetsGlyphs) {
  // Font 100 at (100, 200): cells start at y 198; A (glyph 11) 7 wide, then
  // i (glyph 28) 3 wide, then W.
  OGL_string(0, 100, 200, "AiW", 9999, 100);
  // Fonts 101 and 102 share the sheet at (168, 0).
  OGL_string(0, 100, 300, "AiW", 9999, 101);
  OGL_string(0, 100, 400, "AiW", 9999, 102);
  const std::vector<uint8_t> f = read(0, 0, 1024, 768);
  const int                  gW = 11 + 2 * ('W' - 'A');
  expect_glyph_box(f, 100, 198, glyph_cell_s(0, G_A), glyph_cell_t(G_A), 7, "font 100 A");
  expect_glyph_box(f, 107, 198, glyph_cell_s(0, G_i), glyph_cell_t(G_i), 3, "font 100 i");
  expect_glyph_box(f, 110, 198, glyph_cell_s(0, gW), glyph_cell_t(gW), 8, "font 100 W");
  expect_glyph_box(f, 100, 298, glyph_cell_s(168, G_A), glyph_cell_t(G_A), 6, "font 101 A");
  expect_glyph_box(f, 106, 298, glyph_cell_s(168, G_i), glyph_cell_t(G_i), 6, "font 101 i");
  expect_glyph_box(f, 112, 298, glyph_cell_s(168, gW), glyph_cell_t(gW), 6, "font 101 W");
  expect_glyph_box(f, 100, 398, glyph_cell_s(168, G_A), glyph_cell_t(G_A), 8, "font 102 A");
  expect_glyph_box(f, 110, 398, glyph_cell_s(168, G_i), glyph_cell_t(G_i), 8, "font 102 i");
  expect_glyph_box(f, 120, 398, glyph_cell_s(168, gW), glyph_cell_t(gW), 8, "font 102 W");
}

TEST_F(TextGL, NumbersLandOnTheMonoGlyphs) {
  // 1234 in font 101: 1,234 with the separator in the gap after the 1.
  OGL_number(0, 100, 300, 1234.0f, 4, 0, 101);
  // 12.5 in font 102: digits 10 apart, the point in the gap before the 5.
  OGL_number(0, 100, 400, 12.5f, 3, 1, 102);
  const std::vector<uint8_t> f = read(0, 0, 1024, 768);
  const char*                d101 = "1234";
  for (int k = 0; k < 4; k++) {
    const int g = 1 + (d101[k] - '0');
    // The digits' own columns and rows (the separator's tail dips below).
    expect_glyph_box(f, 100 + 6 * k, 298, glyph_cell_s(168, g), glyph_cell_t(g), 5,
                     std::string("101 digit ") + d101[k], 2);
  }
  const char* d102 = "125";
  for (int k = 0; k < 3; k++) {
    const int g = 1 + (d102[k] - '0');
    expect_glyph_box(f, 100 + 10 * k, 398, glyph_cell_s(168, g), glyph_cell_t(g), 5,
                     std::string("102 digit ") + d102[k]);
  }
  // The separator's cell starts at U + 1.5 p = 103 and the point's at
  // U + 2.5 p = 115: their ink falls in the gaps between digits.
  int comma_ink = 0, point_ink = 0;
  for (int r = 0; r < 11; r++) {
    for (int c = 0; c < 8; c++) {
      if (png.ink(glyph_cell_s(168, G_COMMA) + c, glyph_cell_t(G_COMMA) + r)) {
        comma_ink++;
        EXPECT_TRUE(lit(f, 1024, 103 + c, 298 + r)) << "comma texel " << c << ", " << r;
        EXPECT_TRUE((103 + c - 100) % 6 == 5 || r < 2) << "in the gap column, or below the digits";
      }
      if (png.ink(glyph_cell_s(168, G_POINT) + c, glyph_cell_t(G_POINT) + r)) {
        point_ink++;
        EXPECT_TRUE(lit(f, 1024, 115 + c, 398 + r)) << "point texel " << c << ", " << r;
        EXPECT_GE((115 + c - 100) % 10, 5) << "in the gap between digits";
      }
    }
  }
  EXPECT_GT(comma_ink, 0);
  EXPECT_GT(point_ink, 0);
}

TEST_F(TextGL, InstrumentScaleEnlargesGlyphsNotTheAdvance) {
  for (float size : {2.0f, 0.5f}) {
    ins_size = size;
    Feedback fb;
    fb.begin();
    OGL_string(0, 100, 200, "11", 9999, 101);
    fb.end();
    float lo = 1e9f, hi = -1e9f, top = -1e9f;
    for (const FeedbackVertex& v : fb.vertices) lo = std::min(lo, v.x), hi = std::max(hi, v.x), top = std::max(top, v.y);
    const float k = size > 1.0f ? size : 1.0f;
    EXPECT_FLOAT_EQ(lo, 100.0f) << size;
    EXPECT_FLOAT_EQ(hi, 106.0f + 8.0f * k) << size << ": second glyph 6 on, 8 x size wide";
    EXPECT_FLOAT_EQ(top, 198.0f + 11.0f * k) << size;
  }
}

TEST_F(TextGL, CentredLabelOnADarkBox) {
  // "AM" is 16 wide: at (512, 300) the box runs 502 to 522 and 298 to 308,
  // the text from 504.
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Feedback fb;
  fb.begin();
  gray_string(0, 512, 300, "AM");
  fb.end();
  // The box's corners and the glyphs' cells (11 high from 298).
  float lo = 1e9f, hi = -1e9f, bottom = 1e9f;
  bool  box_top = false, text_start = false;
  for (const FeedbackVertex& v : fb.vertices) {
    lo = std::min(lo, v.x), hi = std::max(hi, v.x), bottom = std::min(bottom, v.y);
    box_top |= v.y == 308.0f && (v.x == 502.0f || v.x == 522.0f);
    text_start |= v.x == 504.0f && v.y == 298.0f;
  }
  EXPECT_EQ(lo, 502.0f);
  EXPECT_EQ(hi, 522.0f);
  EXPECT_EQ(bottom, 298.0f);
  EXPECT_TRUE(box_top);
  EXPECT_TRUE(text_start);
}

// The overlay draws its lines every frame: fixed texts, texts kept in
// records and numbers formatted into a stack buffer draw without a heap
// allocation, and a C string lays out exactly as the same std::string.
TEST_F(TextGL, TextsDrawWithoutTheHeap) {
  const std::string kept = "Wrap me: over/the-edge\nsecond line";
  std::vector<FeedbackVertex> as_string, as_chars;
  for (int form = 0; form < 2; form++) {
    Feedback fb;
    fb.begin();
    if (form == 0) OGL_string(0, 100, 200, kept, 60, 100);
    else OGL_string(0, 100, 200, kept.c_str(), 60, 100);
    fb.end();
    (form == 0 ? as_string : as_chars) = fb.vertices;
  }
  ASSERT_FALSE(as_string.empty());
  ASSERT_EQ(as_string.size(), as_chars.size());
  for (size_t i = 0; i < as_string.size(); i++) {
    EXPECT_EQ(as_string[i].x, as_chars[i].x) << i;
    EXPECT_EQ(as_string[i].y, as_chars[i].y) << i;
  }
  if (test_alloc_count() < 0) GTEST_SKIP() << "no allocation counter under the sanitizers";
  char    buf[32];
  int64_t before = 0;
  // The first frame warms the driver's own buffers; the later ones count.
  for (int frame = 0; frame < 4; frame++) {
    if (frame == 1) before = test_alloc_count();
    gray_string(0, 512, 300, kept);
    OGL_string(0, 100, 200, "< >", 604, 101);
    std::snprintf(buf, sizeof buf, "%d", 75 + frame);
    OGL_string(0, 100, 250, buf, 9999, 100);
    OGL_string(0, 100, 250, (const char*)nullptr, 9999, 100);
  }
  EXPECT_EQ(test_alloc_count() - before, 0);
}

TEST_F(TextGL, BadFontsAreFatal) {
  const AlertRecord a = expect_fatal_alert([&] { OGL_number(0, 0, 0, 1.0f, 3, 0, 100); });
  EXPECT_EQ(a.l1, "Numbers must be mono-spaced!");
  EXPECT_EQ(a.l2, "This is because we increment by a constant step size for each digit.");
  EXPECT_EQ(a.kind, ALERT_FATAL);
  EXPECT_STREQ(a.file, "HL_GRAPH.CPP");
  EXPECT_EQ(a.line, 377);
  const AlertRecord b = expect_fatal_alert([&] { OGL_string(0, 0, 0, "x", 9999, 104); });
  EXPECT_EQ(b.l1, "String proc with bad charset!");
  EXPECT_EQ(b.line, 317);
}
