// graph_test_support.h -- what the 2-D drawing tests share: the interface
// image read straight from its file (libpng, no conversion), and an
// offscreen 1024 x 768 window with its context set up as the start-up
// leaves it: the probe's default state, the interface image in texture slot
// 329, the start-up tables and the interface projection.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "platform/sys_gl.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_tables.h"
#include "shell/texman.h"
#include "support/gl_feedback.h"
#include "support/offscreen_gl.h"
#include "support/png_read.h"
#include "support/test_support.h"
#include "shell_test_support.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRAPH_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GRAPH_TEST_ASAN 1
#endif
#if GRAPH_TEST_ASAN
#include <sanitizer/lsan_interface.h>
#endif

// The shipped interface image in the assembled app folder.
inline std::string built_interface_png() {
  const char* app = std::getenv("KAVREL_APP_DIR");
  return std::string(app ? app : "app") + "/Resources/bitmaps/interface.png";
}

// An RGBA picture read from a PNG exactly as stored, texel (s, t) addressed
// with t counted from the bottom row, as the program addresses its images.
struct RawPng {
  int                  width = 0, height = 0;
  double               gamma = 0;  // of the gamma chunk, 0 without one
  std::vector<uint8_t> rgba;       // top row first, as in the file

  bool read(const std::string& path) {
    return png_read_with(path, [this](png_structp png, png_infop info, std::vector<png_bytep>& rows) {
      width  = (int)png_get_image_width(png, info);
      height = (int)png_get_image_height(png, info);
      if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB_ALPHA || png_get_bit_depth(png, info) != 8)
        return false;
      if (!png_get_gAMA(png, info, &gamma)) gamma = 0;
      rgba.resize((size_t)width * height * 4);
      rows.resize((size_t)height);
      for (int y = 0; y < height; y++) rows[(size_t)y] = &rgba[(size_t)y * width * 4];
      return true;
    });
  }
  const uint8_t* texel(int s, int t) const { return &rgba[((size_t)(height - 1 - t) * width + s) * 4]; }
  bool           ink(int s, int t) const { return texel(s, t)[3] >= 128; }
};

// Cell of glyph g of a sheet at (s0, 0): 21 cells of 8 x 11 texels a row.
inline int glyph_cell_s(int s0, int g) { return s0 + (g % 21) * 8; }
inline int glyph_cell_t(int g) { return (g / 21) * 11; }

// A window of w x h pixels with the interface set up as start-up leaves it.
class GraphGL : public OffscreenGL {
protected:
  void open(int w, int h) {
    ASSERT_NO_FATAL_FAILURE(open_window(w, h, SYS_def_window_proc));
    ASSERT_TRUE(win_->registered());
    window           = win_->window();
    mnw              = {};
    mnw.window       = window;
    mnw.x_res_now    = w;
    mnw.y_res_now    = h;
    mnw.tex_res      = 5;
    mnw.xy_scale_now = 1.0f;
    mnw.x2_pix       = (float)w;
    mnw.y2_pix       = (float)h;
    mnw.extra_sx     = (w - 1024) * 0.5f;
    mnw.extra_ty     = h - 768.0f;
    mnw.top_win      = 5;
    ren              = {};
    ren.current_alpha = 1.0f;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    ins_size          = 1.0f;
    zoom.Pscroll_pix  = 0.0f;

    // The probe's default state and entry points (its report goes nowhere).
    probe_gl();
    tex_clamp_avail = 1;

    // The interface image in slot 329, as start-up loads it.
    app_path = dir.path();
    bmp_path = app_path + "Resources:bitmaps:";
    std::filesystem::create_directories(dir.path() + "Resources/bitmaps");
    std::filesystem::copy_file(built_interface_png(), dir.path() + "Resources/bitmaps/interface.png",
                               std::filesystem::copy_options::overwrite_existing);
    test_reset_textures();
    for (int i = 0; i < 256; i++) win_gamma[i] = (uint8_t)i;
    tman.load_texture(1, TEX_LOAD_TEXTURE, 329, TEX_FORMAT_RGBA, "interface.png");

    set_unit_factors();
    init_lookup_tables();
    init_palette();
    palette_from_interface();

    // The plain 2-D state start-up leaves: one texture unit, unit 0 active.
    num_units = 1;
    glEnable(GL_TEXTURE_2D);
    OGL_setstate(1, 1, 3, 4, 9, 11);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    clear();
  }
  void SetUp() override { open(1024, 768); }
  void TearDown() override {
    close_gl();
    // The panel lighting some cases dim goes back to its start value.
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
  }

public:
  static void clear() {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The back buffer (RGBA, bottom row first) of a window rectangle.
  static std::vector<uint8_t> read(int x, int y, int w, int h) {
    std::vector<uint8_t> px((size_t)w * h * 4);
    EXPECT_TRUE(SYS_read_back_buffer(x, y, w, h, px.data()));
    return px;
  }
  // True when window pixel (x, y) of a read-back picture is lit (any
  // channel above half).
  static bool lit(const std::vector<uint8_t>& px, int w, int x, int y) {
    const uint8_t* p = &px[((size_t)y * w + x) * 4];
    return p[0] > 127 || p[1] > 127 || p[2] > 127;
  }

protected:
  HWND__*     window = nullptr;
  TestTempDir dir;
};

class GraphFeedbackGL : public GraphGL {
protected:
  void SetUp() override {
#if GRAPH_TEST_ASAN
    __lsan_disable();
#endif
    GraphGL::SetUp();
  }
  void TearDown() override {
    GraphGL::TearDown();
#if GRAPH_TEST_ASAN
    __lsan_enable();
#endif
  }
};
