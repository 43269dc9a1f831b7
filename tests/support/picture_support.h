// picture_support.h -- what the picture tests share: reading the back buffer
// and writing what was read as a PNG in the build folder for a person to
// look at, and the contact sheets' canvas. Header only: each test executable
// that uses it links libpng.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../tools/interface_font.h"
#include "core/hl_gl.h"
#include "platform/sys_gl.h"
#include "support/large_block_pages.h"
#include "support/test_support.h"

// The w x h pixels of the back buffer from its lower-left corner, RGBA,
// rows bottom first, after the drawing has finished, into 'px', whose
// storage is kept when it is large enough: a test that reads frame after
// frame into one buffer touches its pages once. (A fresh 3 MB block a read
// is 768 new pages, each a trap on a virtual machine; under AddressSanitizer
// every such block is a new mapping, and zeroing them made most of one long
// entry's page faults.) Storage the read takes anew is mapped in one call
// before it is written, not one page fault per page: the read writes every
// byte of it. On asan.models.PlotGL, which reads its frames into vectors of
// their own, 105,900 page faults against 125,000 and 9.1-9.3 CPU-s
// against 9.3-10.6 (three rounds alternated, one shared 8-core virtual
// machine at a load of 63-77).
inline void test_read_frame_into(std::vector<uint8_t>& px, int w, int h) {
  const size_t n = (size_t)w * h * 4;
  if (px.capacity() < n) {
    px.reserve(n);
    test_map_pages_for_writing(px.data(), n);
  }
  px.resize(n);
  glFinish();
  EXPECT_TRUE(SYS_read_back_buffer(0, 0, w, h, px.data()));
}

// The same in a vector of its own, for a test that keeps the frame.
inline std::vector<uint8_t> test_read_frame(int w, int h) {
  std::vector<uint8_t> px;
  test_read_frame_into(px, w, h);
  return px;
}

// The RGBA of the one back-buffer pixel (x, y), y counted from the bottom,
// after the drawing has finished: for a test that looks at a pixel, not
// the frame.
struct TestPixel {
  uint8_t rgba[4];
};
inline TestPixel test_read_pixel(int x, int y) {
  TestPixel p = {{0, 0, 0, 0}};
  glFinish();
  EXPECT_TRUE(SYS_read_back_buffer(x, y, 1, 1, p.rgba));
  return p;
}

// Mean brightness (0..255) of the block x0..x1, y0..y1 (y up) of a frame
// read with test_read_frame, 'w' pixels wide.
inline double test_mean_brightness(const std::vector<uint8_t>& px, int x0, int x1, int y0, int y1, int w = 1024) {
  double sum = 0;
  int    n   = 0;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      const uint8_t* p = &px[((size_t)y * w + x) * 4];
      sum += (p[0] + p[1] + p[2]) / 3.0;
      n++;
    }
  return n ? sum / n : 0.0;
}

// The pictures the tests write (for a person, and the few a test reads
// back) are compressed for speed: the 92 frames and sheets of a plain run
// took 15 CPU-s at libpng's default and 3.3 CPU-s so, for 13 % more bytes
// (30 against 34 MB; each image written both ways in turn, three rounds).
constexpr png_uint_32 TEST_PNG_WRITE_FLAGS = PNG_IMAGE_FLAG_FAST;

// Writes w x h RGBA pixels read back from the frame (rows bottom first) as a
// PNG at 'path', top row first; false when the file cannot be written.
inline bool test_write_png(const std::string& path, int w, int h, const uint8_t* rgba) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width   = (png_uint_32)w;
  img.height  = (png_uint_32)h;
  img.format  = PNG_FORMAT_RGBA;
  img.flags   = TEST_PNG_WRITE_FLAGS;
  return png_image_write_to_file(&img, path.c_str(), 0, rgba, -w * 4, nullptr) != 0;
}

// The text a mono-spaced interface font (101 or 102, at size 1) wrote on one
// line of a frame read with test_read_frame, as a person reads it: from
// column x0 to x1, the glyphs standing on window row 'baseline' (the text's
// y; y up), over the pixels 'is_ink(x, y)' takes for ink. Each character of
// 'alphabet' is known by its art in the font's sheet, which must match the
// ink of its whole cell (five columns, the seven rows above the baseline
// and the two below) texel for texel; a stretch of ink that no character
// matches reads as '?'. Blank columns are skipped: the text comes without
// its blanks.
template <class IsInk>
inline std::string test_read_mono_text(int x0, int x1, int baseline, const char* alphabet, IsInk is_ink) {
  constexpr int COLS = 5, ROWS = 9;  // art rows top first: row r lies on baseline + 6 - r
  auto art_at = [](char c, bool (&art)[ROWS][COLS]) {
    for (auto& row : art)
      for (bool& v : row) v = false;
    return mono_glyph_ink(c, [&](int col, int row) {
      if (col < COLS && row < ROWS) art[row][col] = true;
    });
  };
  auto column_inked = [&](int x) {
    for (int r = 0; r < ROWS; r++)
      if (is_ink(x, baseline + 6 - r)) return true;
    return false;
  };
  std::string text;
  for (int x = x0; x < x1;) {
    if (!column_inked(x)) {
      x++;
      continue;
    }
    char found = '?';
    int  next  = x + 1;
    for (const char* a = alphabet; *a && found == '?'; a++) {
      bool art[ROWS][COLS];
      if (!art_at(*a, art)) continue;
      int left = COLS;  // the glyph's first inked column
      for (int c = 0; c < COLS && left == COLS; c++)
        for (int r = 0; r < ROWS; r++)
          if (art[r][c]) left = c;
      if (left == COLS) continue;  // a blank has no ink to find
      const int cx    = x - left;
      bool      match = true;
      for (int r = 0; r < ROWS && match; r++)
        for (int c = 0; c < COLS && match; c++) match = is_ink(cx + c, baseline + 6 - r) == art[r][c];
      if (match) found = *a, next = cx + COLS;
    }
    text += found;
    x = next;
  }
  return text;
}

#ifdef KAVREL_BINARY_DIR
// The same, as the file 'name' in the build folder.
inline bool test_write_build_png(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) {
  return test_write_png(std::string(KAVREL_BINARY_DIR) + "/" + name, w, h, rgba.data());
}

// A contact sheet: an RGB canvas, rows top first, with the interface's mono
// glyphs (advance 6, 7 rows high) for labels; written into the build folder.
struct Canvas {
  int                  w, h;
  std::vector<uint8_t> px;  // RGB
  Canvas(int w_, int h_, uint8_t grey) : w(w_), h(h_), px((size_t)w_ * h_ * 3, grey) {}
  void set(int x, int y, int r, int g, int b) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &px[((size_t)y * w + x) * 3];
    p[0] = (uint8_t)r, p[1] = (uint8_t)g, p[2] = (uint8_t)b;
  }
  void text(int x, int y, const std::string& s) {  // y: top of the 7 glyph rows
    for (char c : s) {
      mono_glyph_ink(c, [&](int col, int row) { set(x + col, y + row, 255, 255, 255); });
      x += 6;
    }
  }
  bool write(const std::string& name) const {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width   = (png_uint_32)w;
    img.height  = (png_uint_32)h;
    img.format  = PNG_FORMAT_RGB;
    img.flags   = TEST_PNG_WRITE_FLAGS;
    return png_image_write_to_file(&img, (std::string(KAVREL_BINARY_DIR) + "/" + name).c_str(), 0, px.data(), 0,
                                   nullptr) != 0;
  }
};
#endif
