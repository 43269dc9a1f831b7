// plain_png.h -- the image baseline of the loading benchmarks: a PNG decoded
// with libpng alone into 3 or 4 bytes a pixel, rows bottom first, with the
// file's gamma, as the texture manager's decode leaves it.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// False when the file cannot be read as a PNG. 'w' and 'h' get its size.
inline bool bench_plain_png_decode(const std::string& path, bool rgba, std::vector<uint8_t>& px, int& w, int& h) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png  = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop   info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  double file_gamma = 1 / 1.8;
  png_get_gAMA(png, info, &file_gamma);
  png_set_gamma(png, 2.2, file_gamma);
  if (rgba) png_set_filler(png, 255, PNG_FILLER_AFTER);
  else png_set_strip_alpha(png);
  png_read_update_info(png, info);
  w = (int)png_get_image_width(png, info);
  h = (int)png_get_image_height(png, info);
  const size_t stride = png_get_rowbytes(png, info);
  px.resize(stride * (size_t)h);
  std::vector<png_bytep> rows((size_t)h);
  for (int y = 0; y < h; ++y) rows[(size_t)y] = &px[(size_t)(h - 1 - y) * stride];
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}
