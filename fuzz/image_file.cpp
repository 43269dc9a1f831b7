// PNG and BMP files reach the texture manager from every scenery package,
// aircraft and plug-in folder. The input is five bytes of set-up and the
// file: the load type, format, mipmaps and resolution setting, and for panel
// instruments the slot's scale, type and place. A file beginning "BM" is
// given the name of a BMP file, any other that of a PNG file, so each reader
// sees its own kind. Every refusal is a fatal alert, which throws here.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "shell/texman.h"

static std::string folder() {
  static const std::string f = [] {
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("kavrel_fuzz_image_" + std::to_string(std::random_device{}())))
                          .string() + "/";
    std::filesystem::create_directories(dir + "Resources/bitmaps");
    return dir;
  }();
  // Removed when the run ends.
  static const struct Remove {
    ~Remove() {
      std::error_code ec;
      std::filesystem::remove_all(f, ec);
    }
  } remove;
  return f;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const std::string dir  = folder();
  const bool        bmp  = size >= 7 && data[5] == 'B' && data[6] == 'M';
  const char*       name = bmp ? "f.bmp" : "f.png";
  std::filesystem::remove(dir + "Resources/bitmaps/f.png");  // the .png of a name is tried first
  {
    std::ofstream out(dir + "Resources/bitmaps/" + name, std::ios::binary | std::ios::trunc);
    out.write((const char*)data + 5, (std::streamsize)(size - 5));
  }
  app_path = dir;
  bmp_path = dir + "Resources:bitmaps:";

  static const int32_t load_types[4] = {TEX_LOAD_TEXTURE, TEX_LOAD_DECODE, TEX_LOAD_PANEL, TEX_LOAD_OVERLAY};
  const int32_t load_type = load_types[data[0] >> 6];
  const int32_t filter    = (data[0] & 7) | (data[1] & 0x30 ? TEX_HALF_REDUCE : 0);
  mnw.tex_res             = (data[0] >> 3) & 7;
  veh[0].ins_size[0]      = (float)((data[1] & 15) + 1) / 8.0f;
  veh[0].ins_type[0]      = data[2] * 3 - 1;
  veh[0].ins_x[0]         = data[3] * 4.0f;
  veh[0].ins_y[0]         = data[4] * 4.0f;
  const int32_t slot      = load_type == TEX_LOAD_PANEL ? 647 : load_type == TEX_LOAD_TEXTURE ? 40 : 0;
  try {
    tman.load_texture(1, load_type, slot, filter, name);
  } catch (const FuzzAlert&) {
  }
  stl.ins_descrip_str.clear();
  stl.ins_descrip_x1.clear();
  stl.ins_descrip_x2.clear();
  stl.ins_descrip_y1.clear();
  stl.ins_descrip_y2.clear();
  return 0;
}
