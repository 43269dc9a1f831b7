// gen_objects.cpp -- writes the project's own object models and their
// images (tools/obj/obj_content.cpp) below the app folder given as the
// argument: the NAVAID objects of the built-in library package and the
// demonstration area's objects. The same bytes on every run.
//   gen_objects <app folder>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "obj_content.h"
#include "obj_writer.h"

namespace {

bool write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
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
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_gAMA(png, info, 0.45455);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<uint8_t*>(&rgb[(size_t)y * w * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_objects <app folder>\n");
    return 2;
  }
  namespace fs          = std::filesystem;
  const std::string app = std::string(argv[1]) + "/";
  std::error_code   ec;
  fs::create_directories(app + OBJC_navaid_folder(), ec);
  fs::create_directories(app + OBJC_demo_folder(), ec);
  for (const OBJC_Object& o : OBJC_objects())
    if (!OBJW_WriteText(app + o.path(), OBJC_text(o))) {
      std::fprintf(stderr, "gen_objects: cannot write %s\n", o.path().c_str());
      return 1;
    }
  for (const OBJC_Image& im : OBJC_images())
    if (!write_png(app + im.path, im.side, im.side, OBJC_image_pixels(im))) {
      std::fprintf(stderr, "gen_objects: cannot write %s\n", im.path.c_str());
      return 1;
    }
  return 0;
}
