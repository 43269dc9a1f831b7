// hl_least_texman.cpp -- the least texture loading the start-up needs: a PNG
// is decoded into scratch_array (4 bytes a pixel, bottom row first) and
// uploaded as the texture named after its slot. Images composed in memory
// ("scratch_array..." names) make no texture. Replaced when the texture
// manager lands.
// Runs: main thread, context current. Reads app_path, bmp_path. Writes
// scratch_array, scratch_dx, scratch_dy.

#include <png.h>

#include <cstring>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "platform/sys_platform.h"
#include "shell/hl_alert.h"
#include "shell/texman.h"

static constexpr int MAX_IMAGE_SIDE = 1024;

// Decodes a PNG file into scratch_array, flipped so that the bottom row
// comes first. False for a missing, unreadable or oversized image.
static bool least_read_png(const std::string& sys_path) {
  png_image img;
  memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, sys_path.c_str())) return false;
  if (img.width == 0 || img.height == 0 || img.width > MAX_IMAGE_SIDE || img.height > MAX_IMAGE_SIDE) {
    png_image_free(&img);
    return false;
  }
  img.format = PNG_FORMAT_RGBA;
  const int row_bytes = (int)img.width * 4;
  // A negative row stride stores the top row last: bottom row first.
  if (!png_image_finish_read(&img, nullptr, scratch_array, -row_bytes, nullptr)) return false;
  scratch_dx = (int32_t)img.width;
  scratch_dy = (int32_t)img.height;
  return true;
}

int32_t tman_class::load_texture(int32_t complain, int32_t, int32_t slot, int32_t, const std::string& name) {
  if (name.rfind("scratch_array", 0) == 0) return 1;

  std::string path = name.rfind(app_path, 0) == 0 && !app_path.empty() ? name : bmp_path + name;
  std::string sys  = SYS_map_path(path.c_str());
  if (!least_read_png(sys)) {
    if (!complain) return 0;
    __MACIBM_alert(0, "Trying to load a texture that you do not have!", "This smacks of a mis-installed copy of Tolvik!",
                   "Get a new download from the Kavrel web site. The missing file is:", sys, ALERT_FATAL, "texman",
                   __LINE__);
    return 0;
  }
  glBindTexture(GL_TEXTURE_2D, (GLuint)slot);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, scratch_dx, scratch_dy, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_array);
  glBindTexture(GL_TEXTURE_2D, 0);
  return 1;
}
