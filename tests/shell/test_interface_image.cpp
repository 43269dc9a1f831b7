// The interface image the build draws: its format, the palette swatches as
// start-up reads them, the glyph sheets against the fonts' cell grid and
// widths, the widget pieces at the texel rectangles the widgets cut, and the
// same bytes at every build.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "graph_test_support.h"

namespace {

RawPng shipped() {
  RawPng png;
  EXPECT_TRUE(png.read(built_interface_png())) << built_interface_png();
  return png;
}

// Texels with ink (alpha at least half) in a rectangle [s0, s1) x [t0, t1).
int ink_in(const RawPng& png, int s0, int t0, int s1, int t1) {
  int n = 0;
  for (int t = t0; t < t1; t++)
    for (int s = s0; s < s1; s++) n += png.ink(s, t);
  return n;
}

// Glyph order of the sheets: space, digits, A a B b .. Z z, then the signs.
std::string glyph_order() {
  std::string o = " 0123456789";
  for (char c = 'A'; c <= 'Z'; c++) o += {c, (char)(c - 'A' + 'a')};
  return o + "!@#$%^&*()-_+=[]|\\':;<.>,?/`";
}

}  // namespace

TEST(InterfaceImage, FormatAndGamma) {
  const RawPng png = shipped();
  EXPECT_EQ(png.width, 512);
  EXPECT_EQ(png.height, 512);
  // 1/2.2: the texture loader corrects from it to a screen of 2.2, which
  // keeps every byte as drawn.
  EXPECT_NEAR(png.gamma, 1.0 / 2.2, 1e-5);
}

TEST(InterfaceImage, GlyphsFitTheirCellsAndAdvances) {
  const RawPng      png   = shipped();
  const std::string order = glyph_order();
  ASSERT_EQ(order.size(), (size_t)FONT_GLYPHS);
  for (int g = 0; g < FONT_GLYPHS; g++) {
    const char c = order[(size_t)g];
    ASSERT_EQ(OGL_glyph_of((unsigned char)c), g) << c;
    const struct {
      int         s0, limit;  // sheet, and the first column that must stay clear
      const char* font;
    } sheets[] = {{0, (int)chr_dx(c) - 1, "font 100"}, {168, 5, "fonts 101 and 102"}};
    for (auto sh : sheets) {
      const int s = glyph_cell_s(sh.s0, g), t = glyph_cell_t(g);
      // Ink stops a column short of the advance, so neighbours never touch,
      // and stays below the two rows that separate lines 10 apart.
      EXPECT_EQ(ink_in(png, s + sh.limit, t, s + 8, t + 11), 0) << sh.font << " '" << c << "'";
      EXPECT_EQ(ink_in(png, s, t + 9, s + 8, t + 11), 0) << sh.font << " '" << c << "'";
      if (c == ' ') EXPECT_EQ(ink_in(png, s, t, s + 8, t + 11), 0) << sh.font << " space";
      else EXPECT_GT(ink_in(png, s, t, s + 8, t + 11), 0) << sh.font << " '" << c << "'";
    }
  }
}

TEST(InterfaceImage, PiecesLieWhereTheWidgetsCutThem) {
  const RawPng png = shipped();
  // Texel rectangles (s0, t0, s1, t1) of the widget pieces, rows from the
  // bottom, and the least share of them that carries ink.
  const struct {
    int         s0, t0, s1, t1;
    float       share;
    const char* what;
  } pieces[] = {
      {1, 358, 101, 458, 0.9f, "screen frame with close boxes"},
      {102, 358, 202, 458, 0.9f, "screen frame"},
      {203, 358, 303, 458, 0.8f, "sub-panel"},
      {304, 358, 404, 458, 0.7f, "help box"},
      {405, 358, 505, 458, 0.8f, "sub-panel, bright title"},
      {1, 289, 69, 357, 0.9f, "list box"},
      {70, 315, 112, 357, 0.5f, "drop-down menu"},
      {1, 487, 101, 512, 0.9f, "menu bar"},
      {102, 487, 202, 512, 0.05f, "tab strip"},
      {304, 486, 356, 512, 0.6f, "push button"},
      {304, 459, 356, 485, 0.6f, "push button, pressed"},
      {112, 161, 140, 177, 0.6f, "progress bar"},
      {83, 161, 111, 177, 0.5f, "progress bar, filled"},
      {240, 242, 305, 266, 0.25f, "slider trough"},
      {289, 219, 305, 235, 0.3f, "slider fill"},
      {262, 133, 313, 159, 0.5f, "entry and number box"},
      {357, 487, 425, 512, 0.6f, "choice list box"},
      {102, 248, 122, 288, 0.5f, "scroll track"},
      {83, 266, 101, 288, 0.5f, "scroll up arrow"},
      {83, 239, 101, 265, 0.6f, "scroll thumb"},
      {83, 216, 101, 238, 0.5f, "scroll down arrow"},
      {262, 267, 282, 289, 0.5f, "slider knob"},
      {139, 178, 157, 196, 0.5f, "check box"},
      {139, 197, 157, 215, 0.1f, "tick"},
      {83, 123, 101, 141, 0.4f, "radio box"},
      {83, 142, 101, 160, 0.05f, "radio mark"},
      {120, 178, 138, 196, 0.7f, "close box"},
      {120, 197, 138, 215, 0.7f, "close box, pressed"},
      {83, 178, 97, 196, 0.05f, "digit down arrow"},
      {83, 197, 97, 215, 0.05f, "digit up arrow"},
      {204, 486, 302, 512, 0.8f, "tab, chosen"},
      {204, 459, 302, 485, 0.8f, "tab"},
      {178, 161, 234, 217, 0.7f, "compass disc"},
      {210, 106, 240, 124, 0.8f, "zoom out"},
      {241, 106, 271, 124, 0.8f, "zoom in"},
      {208, 133, 234, 159, 0.6f, "folder button"},
  };
  for (auto p : pieces) {
    const int area = (p.s1 - p.s0) * (p.t1 - p.t0);
    EXPECT_GE(ink_in(png, p.s0, p.t0, p.s1, p.t1), (int)(p.share * area)) << p.what;
  }
  // File icons, 12 x 12 at row 57, and the twelve cursor cells.
  for (int s : {34, 48, 62, 76, 90, 104, 118, 132, 146}) EXPECT_GT(ink_in(png, s, 57, s + 12, 69), 10) << "icon " << s;
  for (int r = 0; r < 2; r++)
    for (int c = 0; c < 6; c++) {
      const int s = 200 + 32 * c, t = 293 + 32 * r;
      EXPECT_GT(ink_in(png, s, t, s + 30, t + 30), 40) << "cursor cell " << c << ", " << r;
      EXPECT_EQ(ink_in(png, s + 30, t, s + 32, t + 32) + ink_in(png, s, t + 30, s + 30, t + 32), 0)
          << "only the first 30 x 30 of a cell is drawn";
    }
  // The 9 x 9 menu elements are cut centred on a texel, half a texel either
  // way: their drawing keeps one texel clear all round.
  for (auto e : {std::pair<int, int>{109, 206}, {109, 187}, {167, 187}}) {
    EXPECT_GT(ink_in(png, e.first - 4, e.second - 3, e.first + 3, e.second + 4), 4);
    const int ring = ink_in(png, e.first - 5, e.second - 5, e.first + 5, e.second + 5) -
                     ink_in(png, e.first - 4, e.second - 4, e.first + 4, e.second + 4);
    EXPECT_EQ(ring, 0) << e.first << ", " << e.second;
  }
  // The menu bar, the tab strip and the choice box reach one row past the
  // top; that row wraps to the bottom row, which stays clear there.
  EXPECT_EQ(ink_in(png, 1, 0, 203, 1), 0);
  EXPECT_EQ(ink_in(png, 357, 0, 426, 1), 0);
}

// The legacy panel's font 101 (cells 6 x 11 from s 381, 21 a row) holds the
// interface's mono-spaced glyphs texel for texel: the same text in both
// reads the same. Its block wins over the unused corners of two frames.
// Font 100's accented letters fill cells 91 to 104 of its grid.
TEST(InterfaceImage, LegacyFontsShareTheInterfaceGlyphs) {
  const RawPng      png   = shipped();
  const std::string order = glyph_order();
  for (size_t g = 0; g < order.size(); g++) {
    const int s_mono = 168 + (int)(g % 21) * 8, s_old = 381 + (int)(g % 21) * 6, t = (int)(g / 21) * 11;
    for (int dt = 0; dt < 11; dt++)
      for (int ds = 0; ds < 6; ds++)
        ASSERT_EQ(png.ink(s_old + ds, t + dt), png.ink(s_mono + ds, t + dt))
            << "'" << order[g] << "' at " << ds << ", " << dt;
  }
  for (int cell = 91; cell <= 104; cell++) {
    const int s = (cell % 21) * 8, t = (cell / 21) * 11;
    EXPECT_GT(ink_in(png, s, t, s + 8, t + 11), 2) << "accented cell " << cell;
    EXPECT_EQ(ink_in(png, s + 7, t, s + 8, t + 11), 0) << "accented cell " << cell << " within its width";
  }
}

TEST(InterfaceImage, SameBytesAtEveryBuild) {
  // The tool sits beside the app folder in the build folder.
  const char* app = std::getenv("KAVREL_APP_DIR");
  ASSERT_NE(app, nullptr);
  const std::string tool = std::filesystem::path(app).parent_path().string() + "/gen_interface_images";
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
  TestTempDir a, b;
  ASSERT_EQ(std::system(("'" + tool + "' '" + a.path() + "'").c_str()), 0);
  ASSERT_EQ(std::system(("'" + tool + "' '" + b.path() + "'").c_str()), 0);
  const std::string first = test_read_file(a.path() + "interface.png");
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, test_read_file(b.path() + "interface.png"));
  EXPECT_EQ(first, test_read_file(built_interface_png()));
}

// Start-up reads palette entries 29 to 42 from the decoded image in the
// scratch buffer (the fixture loads it into slot 329 as start-up does).
using InterfacePalette = GraphGL;

TEST_F(InterfacePalette, EntriesReadBackFromTheImage) {
  const RawPng png = shipped();
  const struct {
    int entry, col, row;
  } swatches[] = {{29, 319, 155}, {30, 319, 147}, {31, 319, 139}, {32, 319, 131}, {33, 319, 123},
                  {35, 319, 115}, {36, 319, 107}, {37, 319, 99},  {38, 319, 91},  {39, 319, 83},
                  {40, 319, 75},  {41, 319, 67},  {42, 395, 115}};
  for (auto s : swatches)
    for (int k = 0; k < 3; k++)
      EXPECT_EQ(col_rgb[s.entry][k], png.texel(s.col, s.row)[k] / 255.0f) << s.entry << " channel " << k;
  for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(col_rgb[34][k], (col_rgb[30][k] + col_rgb[33][k]) * 0.5f) << k;
  // The shipped colours of a few: the window background, the labels, the
  // help text.
  const struct {
    int entry, r, g, b;
  } design[] = {{29, 30, 36, 44}, {38, 220, 226, 234}, {41, 255, 236, 150}};
  for (auto d : design) {
    EXPECT_EQ(col_rgb[d.entry][0], d.r / 255.0f) << d.entry;
    EXPECT_EQ(col_rgb[d.entry][1], d.g / 255.0f) << d.entry;
    EXPECT_EQ(col_rgb[d.entry][2], d.b / 255.0f) << d.entry;
  }
}
