// The sky and light colour images are files of the installation that a user
// may replace. The input is one byte of set-up and a file: bit 7 the
// planet, bits 0-3 which of the planet's images it replaces (the others are
// valid pictures of their layout), bit 4 whether it is given as a BMP. A
// refusal (undecodable, too small) is a fatal alert, which throws here.
//
// Each valid picture is there twice, as a PNG and as a BMP. The loader
// takes a PNG first: the nine pictures an input leaves alone are decoded
// by the PNG library, outside the coverage instrumentation, where decoding
// their BMPs in the instrumented reader cost each input about 20 ms (about
// 21 inputs a second on a loaded machine). The replaced one's PNG is moved
// aside: a PNG input is written in its place (an undecodable one falls
// back to the valid BMP, as the loader does), a BMP input replaces the BMP.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <png.h>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "fuzz_support.h"
#include "render/skycons.h"
#include "shell/texman.h"

namespace {

const char* const EARTH[10] = {"sky_colors_earth_clean",   "light_colors_earth_clean", "sky_colors_earth_misty",
                               "light_colors_earth_misty", "sky_colors_earth_foggy",   "light_colors_earth_foggy",
                               "sky_colors_earth_hialt",   "light_colors_earth_hialt", "sky_colors_earth_ocast",
                               "light_colors_earth_ocast"};
const char* const MARS[4]   = {"sky_colors_mars_clean", "light_colors_mars_clean", "sky_colors_mars_hialt",
                               "light_colors_mars_hialt"};

// A grey RGB picture of dx x dy as a PNG.
void write_grey_png(const std::string& path, int dx, int dy) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  png_structp png  = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop   info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) std::abort();
  png_init_io(png, f);
  png_set_IHDR(png, info, (png_uint_32)dx, (png_uint_32)dy, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::string row((size_t)dx * 3, (char)90);
  for (int y = 0; y < dy; ++y) png_write_row(png, (png_const_bytep)row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// A folder with every image as a valid grey PNG and BMP of its layout's size.
std::string sky_folder() {
  static const std::string f = [] {
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("kavrel_fuzz_sky_" + std::to_string(std::random_device{}())))
                          .string() + "/";
    for (int planet = 0; planet < 2; ++planet) {
      const std::string sub = dir + "Resources/bitmaps/skycolors/" + (planet ? "Mars/" : "Earth/");
      std::filesystem::create_directories(sub);
      for (int i = 0; i < (planet ? 4 : 10); ++i) {
        const bool sky = i % 2 == 0;
        std::memset(scratch_array, 90, (size_t)64 * 512 * 3);
        write_bmp_to_disk(sub + (planet ? MARS[i] : EARTH[i]) + ".bmp", 64, sky ? 256 : 512);
        write_grey_png(sub + (planet ? MARS[i] : EARTH[i]) + ".png", 64, sky ? 256 : 512);
      }
    }
    return dir;
  }();
  static const struct Remove {
    ~Remove() {
      std::error_code ec;
      std::filesystem::remove_all(f, ec);
    }
  } remove;
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string dir    = sky_folder();
  const int         planet = data[0] >> 7;
  const int         which  = (data[0] & 15) % (planet ? 4 : 10);
  const bool        bmp    = (data[0] & 16) != 0;
  const std::string base   = dir + "Resources/bitmaps/skycolors/" + (planet ? "Mars/" : "Earth/") +
                           (planet ? MARS[which] : EARTH[which]);
  const std::string path   = base + (bmp ? ".bmp" : ".png");
  const std::string saved  = base + ".keep";
  std::filesystem::rename(base + ".png", base + ".keep_png");
  if (bmp) std::filesystem::rename(base + ".bmp", saved);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write((const char*)data + 1, (std::streamsize)(size - 1));
  }
  app_path   = dir;
  bmp_path   = dir + "Resources:bitmaps:";
  env.planet = planet;
  try {
    skyc.conditions_init();
  } catch (const FuzzAlert&) {
  }
  // Put the valid picture back.
  std::filesystem::remove(path);
  if (bmp) std::filesystem::rename(saved, base + ".bmp");
  std::filesystem::rename(base + ".keep_png", base + ".png");
  return 0;
}
