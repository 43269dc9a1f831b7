// gen_korean_glyphs.cpp -- draws the glyph sheet of the Korean menu,
// "menu_text.png": 512 x 512 RGBA, white glyphs whose alpha is the font's
// coverage, in cells of 13 x 13 pixels, 40 a row, glyph n in column n % 40
// and row n / 40 counted from the bottom of the image (the program loads
// images bottom row first). Column 39 reaches past the sheet's edge and is
// left empty. Run at build time.
// Usage: gen_korean_glyphs <glyph list> <font file> <output png>
// The glyph list holds "<number> <character>" lines ("space" for a blank);
// lines beginning with '#' are notes.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

static constexpr int SHEET = 512, CELL = 13, PER_ROW = 40, PIXELS = 12, BASELINE = 2;

// The first code point of a UTF-8 text.
static unsigned utf8_first(const std::string& s) {
  const unsigned char* p = (const unsigned char*)s.data();
  if (s.empty()) return 0;
  if (p[0] < 0x80) return p[0];
  if ((p[0] & 0xE0) == 0xC0 && s.size() >= 2) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  if ((p[0] & 0xF0) == 0xE0 && s.size() >= 3) return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: gen_korean_glyphs <glyph list> <font file> <output png>\n");
    return 2;
  }
  FT_Library lib;
  FT_Face    face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[2], 0, &face)) {
    fprintf(stderr, "gen_korean_glyphs: cannot open the font %s\n", argv[2]);
    return 1;
  }
  FT_Set_Pixel_Sizes(face, 0, PIXELS);

  std::vector<unsigned char> rgba((size_t)SHEET * SHEET * 4, 0);
  std::ifstream              list(argv[1]);
  if (!list) {
    fprintf(stderr, "gen_korean_glyphs: cannot open the glyph list %s\n", argv[1]);
    return 1;
  }
  std::string line;
  int         drawn = 0;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    int                n;
    std::string        ch;
    if (!(in >> n >> ch) || n < 0) continue;
    const int col = n % PER_ROW, row = n / PER_ROW;
    if (col == PER_ROW - 1 || (row + 1) * CELL > SHEET) {
      fprintf(stderr, "gen_korean_glyphs: glyph %d lies outside the sheet\n", n);
      return 1;
    }
    if (ch == "space") continue;
    if (FT_Load_Char(face, utf8_first(ch), FT_LOAD_RENDER)) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int        x0 = col * CELL + (CELL - (int)bm.width) / 2;
    // Rows of the cell counted upwards from its bottom; the baseline sits
    // BASELINE pixels above it.
    for (int by = 0; by < (int)bm.rows; by++) {
      const int up = BASELINE + face->glyph->bitmap_top - 1 - by;
      if (up < 0 || up >= CELL) continue;
      const int y = SHEET - 1 - (row * CELL + up);
      for (int bx = 0; bx < (int)bm.width; bx++) {
        const int x = x0 + bx;
        if (x < col * CELL || x >= (col + 1) * CELL) continue;
        unsigned char* px = &rgba[((size_t)y * SHEET + x) * 4];
        px[0] = px[1] = px[2] = 255;
        px[3]                 = bm.buffer[by * bm.pitch + bx];
      }
    }
    drawn++;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);

  png_image img;
  memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width   = SHEET;
  img.height  = SHEET;
  img.format  = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&img, argv[3], 0, rgba.data(), SHEET * 4, nullptr)) {
    fprintf(stderr, "gen_korean_glyphs: cannot write %s\n", argv[3]);
    return 1;
  }
  printf("gen_korean_glyphs: %d glyphs\n", drawn);
  return 0;
}
