// gen_objects.cpp -- writes the project's own object models and their
// images (tools/obj/obj_content.cpp) below the app folder given as the
// argument: the NAVAID objects of the built-in library package and the
// demonstration area's objects. The same bytes on every run.
//   gen_objects <app folder>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "obj_content.h"
#include "obj_writer.h"
#include "png_out.h"

namespace {

bool write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
  return png_out(path, w, h, 3, rgb.data(), 0.45455, 6);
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
