// gen_env_images.cpp -- writes what the ENV tiles draw with into the app
// folder given as the argument: the land-use images and border masks under
// Resources/bitmaps/terrain/, and the "Tolvik ENV Sample" package's custom
// terrain texture and custom objects. The same bytes on every run.
//   gen_env_images <app folder>

#include <cstdio>
#include <string>

#include "env_images.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_env_images <app folder>\n");
    return 2;
  }
  const std::string app = std::string(argv[1]) + "/";
  if (!ENVI_write_land_use_images(app + "Resources/bitmaps/terrain/")) {
    std::fprintf(stderr, "gen_env_images: cannot write the land-use images in %s\n", app.c_str());
    return 1;
  }
  if (!ENVI_write_sample_package(app + "Custom Scenery/Tolvik ENV Sample/")) {
    std::fprintf(stderr, "gen_env_images: cannot write the sample package in %s\n", app.c_str());
    return 1;
  }
  return 0;
}
