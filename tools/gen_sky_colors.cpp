// gen_sky_colors.cpp -- writes the sky and light colour images of Earth (five
// conditions) and Mars (clean and high altitude) into an app folder's
// "Resources/bitmaps/skycolors/", from the colour model of sky/sky_colors.h.
// 8-bit RGB with a gAMA of 1/2.2, so a decoder that honours it leaves the
// bytes as written. The same model gives the same bytes at every build.
//
// usage: gen_sky_colors <app folder>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "png_out.h"
#include "sky_colors.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_sky_colors <app folder>\n");
    return 2;
  }
  using namespace skycolors;
  const std::string root = std::string(argv[1]) + "/Resources/bitmaps/skycolors/";
  int               written = 0;
  for (int planet = 0; planet < 2; ++planet) {
    const std::string dir = root + planet_folder(planet) + "/";
    std::filesystem::create_directories(dir);
    for (int k = 0; k < CONDITIONS; ++k) {
      if (!sky_name(planet, k)) continue;
      std::vector<uint8_t> sky((size_t)SKY_DX * SKY_DY * 3), light((size_t)LIGHT_DX * LIGHT_DY * 3);
      sky_image(planet, k, sky.data());
      light_image(planet, k, light.data());
      if (!png_out(dir + sky_name(planet, k), SKY_DX, SKY_DY, 3, sky.data(), 1.0 / 2.2, 9) ||
          !png_out(dir + light_name(planet, k), LIGHT_DX, LIGHT_DY, 3, light.data(), 1.0 / 2.2, 9)) {
        std::fprintf(stderr, "gen_sky_colors: cannot write into %s\n", dir.c_str());
        return 1;
      }
      written += 2;
    }
  }
  std::printf("gen_sky_colors: %d images\n", written);
  return 0;
}
