// texman_test_support.h -- what the texture tests share: an app folder in a
// temporary folder with the test pictures in its image folder, a PNG writer
// for pictures made on the spot, the scratch buffer's pixels, and an
// offscreen OpenGL context set up as the start-up probe leaves it.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "platform/sys_gl.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/hl_xdl.h"
#include "shell/texman.h"
#include "support/test_support.h"

// The committed test pictures (made with ImageMagick, tools/make_png_fixtures.sh).
inline std::string texture_fixture(const std::string& name) {
  const char* root = std::getenv("KAVREL_TEST_DATA");
  return std::string(root ? root : "tests/data") + "/textures/" + name;
}

// One RGBA pixel.
struct Px {
  int r, g, b, a;
};

// 255 (v / 255)^e rounded: the gamma correction the decoder applies, with
// e = 1 / (file gamma x screen gamma 2.2).
inline int gamma_px(int v, double file_gamma) {
  return (int)std::lround(255.0 * std::pow(v / 255.0, 1.0 / (file_gamma * 2.2)));
}

// Pixel (x, y) of an image in scratch_array, y counted from the top row of
// the picture as drawn (the buffer holds the bottom row first).
inline Px scratch_px(int x, int y_top, int height, int stride, int bytes) {
  const uint8_t* p = scratch_array + ((size_t)(height - 1 - y_top) * stride + x) * bytes;
  switch (bytes) {
    case 1: return {p[0], p[0], p[0], p[0]};
    case 3: return {p[0], p[1], p[2], 255};
    default: return {p[0], p[1], p[2], p[3]};
  }
}

// Puts a w x h RGBA image composed "in memory" into scratch_array, rows
// bottom first with the stride of its texture width, as a subsystem that
// draws its own image does.
inline void compose(int w, int h, const std::function<Px(int, int)>& pixel_from_bottom) {
  int stride = 1;
  while (stride < w) stride *= 2;
  scratch_dx = w;
  scratch_dy = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Px p = pixel_from_bottom(x, y);
      uint8_t* d = scratch_array + ((size_t)y * stride + x) * 4;
      d[0] = (uint8_t)p.r, d[1] = (uint8_t)p.g, d[2] = (uint8_t)p.b, d[3] = (uint8_t)p.a;
    }
}

// Writes a PNG with libpng: colour type 2 (RGB) or 6 (RGBA), 8 bits, the
// pixel of (x, y) from the top row given by 'pixel'. No gamma chunk unless
// file_gamma is not 0.
inline void write_test_png(const std::string& path, int w, int h, int color_type,
                           const std::function<Px(int, int)>& pixel, double file_gamma = 0,
                           int interlace = PNG_INTERLACE_NONE) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  png_structp png  = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop   info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    FAIL() << "libpng refused to write " << path;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, color_type, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (file_gamma != 0) png_set_gAMA(png, info, file_gamma);
  png_write_info(png, info);
  const int            ch = color_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
  std::vector<uint8_t> img((size_t)w * h * ch);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Px       p = pixel(x, y);
      uint8_t* d = &img[((size_t)y * w + x) * ch];
      d[0] = (uint8_t)p.r, d[1] = (uint8_t)p.g, d[2] = (uint8_t)p.b;
      if (ch == 4) d[3] = (uint8_t)p.a;
    }
  std::vector<png_bytep> rows((size_t)h);
  for (int y = 0; y < h; ++y) rows[(size_t)y] = &img[(size_t)y * w * ch];
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// Frees every texture slot that holds an image.
inline void unload_test_textures() {
  for (size_t i = 0; i < tman.ref_dat.size(); ++i)
    if (tman.ref_dat[i].tex_mode) tman.unload_texture((int32_t)i);
}

// An app folder in a temporary folder; app_path and bmp_path point at it.
// The texture manager starts empty and mnw keeps images at full size.
class TexmanTest : public ::testing::Test {
protected:
  void SetUp() override {
    app_path = dir.path();
    std::filesystem::create_directories(dir.path() + "Resources/bitmaps");
    bmp_path = app_path + "Resources:bitmaps:";
    tman.ref_dat.clear();
    tman.reset_bind();
    tex_hash.clear();
    mnw              = {};
    mnw.tex_res      = 5;
    mnw.xy_scale_now = 1.0f;
    mnw.col_res_now  = 32;
    stg              = {};
    for (int i = 0; i < VEH_INS; ++i) {
      veh[0].ins_type[i] = -1;
      veh[0].ins_size[i] = 1.0f;
      veh[0].ins_x[i] = veh[0].ins_y[i] = 0.0f;
    }
    stl.ins_descrip_str.clear();
    stl.ins_descrip_x1.clear();
    stl.ins_descrip_x2.clear();
    stl.ins_descrip_y1.clear();
    stl.ins_descrip_y2.clear();
    scratch_dx = scratch_dy = 0;
    for (int i = 0; i < 256; ++i) win_gamma[i] = (uint8_t)i;
    std::memset(scratch_array, 0, TEX_SCRATCH_SIZE);
  }

  // Path of a file in the image folder, as the system opens it.
  std::string image_file(const std::string& name) const { return dir.path() + "Resources/bitmaps/" + name; }
  // Copies a committed test picture into the image folder.
  void install(const std::string& fixture, const std::string& as = "") const {
    std::filesystem::create_directories(dir.path() + "Resources/bitmaps");
    std::filesystem::copy_file(texture_fixture(fixture), image_file(as.empty() ? fixture : as),
                               std::filesystem::copy_options::overwrite_existing);
  }

  TestTempDir dir;
};

// The same with an offscreen window and its OpenGL context, set up as the
// start-up probe leaves it: the capability flags and unit counts from the
// driver, pack and unpack alignment 1, texturing on.
class TexmanGL : public TexmanTest {
protected:
  void SetUp() override {
    TexmanTest::SetUp();
    ASSERT_TRUE(SYS_register_window_class("Kavrel", SYS_def_window_proc));
    window = SYS_create_window("Kavrel", 64, 64, 32);
    ASSERT_NE(window, nullptr) << SYS_window_error();
    SYS_gl_load_entries();
    tex_clamp_avail = 1;
    combine_avail   = SYS_gl_has_extension("GL_ARB_texture_env_combine") ? 1 : 0;
    vbo_avail       = glBindBufferARB ? 1 : 0;
    GLint units     = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    ren.num_tex_units = units;
    ren.max_iso       = 0;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &ren.max_iso);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    OGL_reset_client_cache();
    ASSERT_GE(ren.num_tex_units, 2) << "the tests need multitexture";
    ASSERT_EQ(combine_avail, 1);
  }
  void TearDown() override {
    // The window goes (its procedure still registered); the video system,
    // and the context put back to a new one's state, are kept for the next
    // case's window unless this case failed.
    SYS_test_park_video(!HasFailure());
    SYS_unregister_window_class();
    vbo_avail = combine_avail = tex_clamp_avail = 0;
  }

  // Draws the whole of the slot's image part, one texel per pixel, with its
  // lower-left corner at the window's lower-left, on a cleared frame, and
  // reads the frame back (RGBA, bottom row first).
  std::vector<uint8_t> draw_slot(int32_t slot) {
    const int w = (int)tman.tex_dx_vis(slot), h = (int)tman.tex_dy_vis(slot);
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 64, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    tman.bind_ref(slot, 0, 0);
    glColor4f(1, 1, 1, 1);
    const float s = (float)w / tman.tex_dx_tot(slot), t = (float)h / tman.tex_dy_tot(slot);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(0, 0);
    glTexCoord2f(s, 0), glVertex2f((float)w, 0);
    glTexCoord2f(s, t), glVertex2f((float)w, (float)h);
    glTexCoord2f(0, t), glVertex2f(0, (float)h);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    std::vector<uint8_t> px(64 * 64 * 4);
    EXPECT_TRUE(SYS_read_back_buffer(0, 0, 64, 64, px.data()));
    return px;
  }

  HWND__* window = nullptr;
};
