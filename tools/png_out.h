// png_out.h -- the content generators' PNG writer: 8-bit RGB or RGBA rows
// and no time stamp, so a generated file has the same bytes at every build.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// libpng's own choice of row filters, made row by row among all five.
constexpr int PNG_OUT_ANY_FILTER = -1;

// The filters of every generated image unless its generator says otherwise:
// "none" or "up", the writer choosing per row. The program decodes these
// images while it starts, and libpng undoes "Paeth", "average" and "sub"
// rows a byte at a time but "up" rows a whole row at once ("none" rows need
// nothing). The app folder's 868 images, written this way, read back the
// same pixels, are 3.6 % larger in all and decode in 13 % less time (libpng
// 1.6.39, from memory, median of 7); "up" alone made them 0.25 % larger
// still and decoded no faster.
constexpr int PNG_OUT_FILTERS = PNG_FILTER_NONE | PNG_FILTER_UP;

// zlib's level of the images the build spends most on: 3. At 9 (6 for the
// scenery kit and the project's pictures) zlib's match search took most of
// their generators' time. At 3 the pixels are the same and the files larger
// (the scenery kit 1 %, the project's pictures 16 %, the cloud layers and
// the own panels 19-20 %, the small panel art 72 %: 2.9 MB in all). Runs
// at 3 against the level before (CPU-s, three alternated rounds, machine
// load 26-36): the own panels 1.4 against 8.4, the cloud layers 2.4
// against 8.1, the panel art 0.8 against 1.7, the scenery kit 1.7 against
// 2.5, the project's pictures 0.9 against 1.8. Decoded from memory as the
// texture manager does (alternated rounds, one core): the panel art in 50
// ms against 108, the project's pictures 69 against 106, the own panels 31
// against 41, the scenery kit 78 against 78, the 23 cloud images 45
// against 41 (a start reads seven of them).
constexpr int PNG_OUT_LEVEL = 3;

// Writes a w x h picture of 'channels' bytes a pixel (3 RGB, 4 RGBA) at
// 'path'; row(y) gives the bytes of the file's row y, the top row 0. 'gamma'
// goes into a gAMA chunk (none when 0) and 'level' is zlib's level (the
// library's own when -1). 'filters' are the PNG_FILTER_ bits the writer may
// choose among for each row (PNG_OUT_ANY_FILTER: all of them). The pixels
// read back are the same whatever the filters; only the file's bytes and
// the work of reading it differ. False when the file cannot be written.
template <class Row>
bool png_out_rows_filtered(const std::string& path, int w, int h, int channels, double gamma, int level, int filters,
                           Row&& row) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png  = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop   info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  if (level >= 0) png_set_compression_level(png, level);
  if (filters != PNG_OUT_ANY_FILTER) png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
  png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (gamma > 0) png_set_gAMA(png, info, gamma);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<uint8_t*>(row(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

// The same with PNG_OUT_FILTERS.
template <class Row>
bool png_out_rows(const std::string& path, int w, int h, int channels, double gamma, int level, Row&& row) {
  return png_out_rows_filtered(path, w, h, channels, gamma, level, PNG_OUT_FILTERS, row);
}

// The same for pixels stored top row first, rows one after the other.
inline bool png_out(const std::string& path, int w, int h, int channels, const uint8_t* px, double gamma, int level,
                    int filters = PNG_OUT_FILTERS) {
  return png_out_rows_filtered(path, w, h, channels, gamma, level, filters,
                               [&](int y) { return px + (size_t)y * (size_t)w * (size_t)channels; });
}
