// png_read.h -- a PNG file read with libpng alone, for the tests' and the
// benchmarks' own looks at image files: the file opened and its header
// read, the caller's transforms and rows set, the image read, and the file
// and libpng's records closed on every path, a libpng error included.
// Also a whole image decoded into one pixel buffer (png_read_pixels).
// Reads: the file. Writes: only what the caller's rows point into.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Reads the PNG at 'path': setup(png, info, rows) runs after the header is
// read, sets any transforms (calling png_read_update_info itself) and points
// 'rows' at the destination of each row, top row first; with rows left
// empty nothing more is read (setup reads rows itself, or looks at the
// header only). False when the file does not open, setup answers false, or
// libpng stops with an error. What setup writes into must outlive the call,
// and setup holds nothing that needs destroying: a libpng error jumps out of
// it.
template <class Setup>
bool png_read_with(const std::string& path, Setup setup) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp            png  = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop              info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  const bool ok = setup(png, info, rows);
  if (ok && !rows.empty()) png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

// A PNG decoded whole into 8-bit pixels, top row first.
struct PngPixels {
  int                  w = 0, h = 0;
  std::vector<uint8_t> px;
  bool                 ok() const { return !px.empty(); }
};

// The PNG at 'path' through libpng's simplified reader, converted to
// 'format' (PNG_FORMAT_RGBA, PNG_FORMAT_RGB, ...); empty when the file does
// not open or does not decode.
inline PngPixels png_read_pixels(const std::string& path, uint32_t format = PNG_FORMAT_RGBA) {
  PngPixels out;
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return out;
  img.format = format;
  out.px.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, out.px.data(), 0, nullptr)) return PngPixels{};
  out.w = (int)img.width, out.h = (int)img.height;
  return out;
}
