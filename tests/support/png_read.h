// png_read.h -- a PNG file read with libpng alone, for the tests' and the
// benchmarks' own looks at image files: the file opened and its header
// read, the caller's transforms and rows set, the image read, and the file
// and libpng's records closed on every path, a libpng error included.
// Reads: the file. Writes: only what the caller's rows point into.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdio>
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
