// The 23 flat cloud-layer images in the plain build's app folder: each loads
// through the texture manager with the cloud field's format flags (RGBA with
// mipmaps, RGB for the overcast) into a repeating slot, is a power-of-two
// square with the generators' gamma, joins its own opposite edge as closely
// as neighbouring columns join, and differs from the others of its family;
// the coverage of each family lies in its WMO range. A contact sheet of all
// 23 over a sky colour is written to the build folder for a person.

#include <gtest/gtest.h>
#include <png.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../tools/interface_font.h"
#include "core/hl_types.h"
#include "shell/texman_test_support.h"
#include "support/picture_support.h"

namespace cloud_images_test {

// The installation's images (counts and format flags of the cloud field's
// slot table; coverage ranges in oktas from WMO-No. 306 code table 2700 and
// the Cloud Atlas's descriptions: high cirrus FEW to SCT, cirrus SCT to BKN,
// stratus BKN to OVC).
struct Family {
  const char* name;
  int         count;
  int         slot;   // the layer-0 slot it is loaded into
  int         flags;  // format flags: 5 RGBA + mipmaps, 4 RGB + mipmaps
  float       min_oktas, max_oktas;
};
const Family FAMILIES[] = {
    {"cld_hi_cirrus", 4, 296, 5, 1, 4},
    {"cld_cirrus", 12, 298, 5, 3, 7},
    {"cld_stratus", 3, 300, 5, 5, 8},
    {"cld_ocast", 4, 302, 4, 8, 8},
};

struct Image {
  int                  w = 0, h = 0;
  std::vector<uint8_t> rgba;  // top row first
  std::string          bytes;
};

std::string image_path(const Family& f, int n) {
  return test_app_folder() + "Resources/bitmaps/world/clouds/" + f.name + "_" + std::to_string(n) + ".png";
}

// Reads a PNG as 8-bit RGBA without any gamma change (an RGB file reads
// with alpha 255).
Image read_png(const std::string& path) {
  Image im;
  im.bytes = test_read_file(path);
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, im.bytes.data(), im.bytes.size())) return im;
  img.format = PNG_FORMAT_RGBA;
  im.w       = (int)img.width;
  im.h       = (int)img.height;
  im.rgba.resize((size_t)im.w * im.h * 4);
  if (!png_image_finish_read(&img, nullptr, im.rgba.data(), 0, nullptr)) im.w = im.h = 0;
  return im;
}

// The value compared across edges: the alpha of an RGBA image (its
// coverage), the grey of an RGB one.
int value_at(const Image& im, bool rgb, int x, int y) {
  const uint8_t* p = &im.rgba[((size_t)y * im.w + x) * 4];
  return rgb ? p[0] : p[3];
}
// Mean absolute difference between columns a and b (rows when 'rows').
double line_diff(const Image& im, bool rgb, int a, int b, bool rows) {
  double sum = 0;
  const int n = rows ? im.w : im.h;
  for (int t = 0; t < n; ++t)
    sum += std::abs(rows ? value_at(im, rgb, t, a) - value_at(im, rgb, t, b)
                         : value_at(im, rgb, a, t) - value_at(im, rgb, b, t));
  return sum / n;
}

uint32_t file_gamma(const std::string& bytes) {
  const size_t at = bytes.find("gAMA");
  if (at == std::string::npos || at + 8 > bytes.size()) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at + 4);
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

GLint tex_int(GLuint name, GLenum pname) {
  GLint v = 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glGetTexParameteriv(GL_TEXTURE_2D, pname, &v);
  return v;
}

class CloudImages : public TexmanGL {
protected:
  std::string saved_app;
  void SetUp() override {
    if (test_app_folder().empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
    TexmanGL::SetUp();
    if (HasFatalFailure()) return;
    saved_app = app_path;
    set_resource_paths(test_app_folder().c_str());
    bmp_path = app_path + "Resources:bitmaps:";
  }
  void TearDown() override {
    if (test_app_folder().empty()) return;
    tman.ref_dat.clear();
    tman.reset_bind();
    tex_hash.clear();
    set_resource_paths(saved_app.c_str());
    TexmanGL::TearDown();
  }
};

// Each image into its family's slot with the family's flags, as the cloud
// update loads them: the slot answers, the stored channels, mipmaps with
// trilinear filtering, repeating both ways, a power-of-two square at full
// resolution.
TEST_F(CloudImages, LoadWithTheirFlags) {
  for (const Family& f : FAMILIES)
    for (int n = 1; n <= f.count; ++n) {
      const std::string name = std::string("world:clouds:") + f.name + "_" + std::to_string(n) + ".png";
      SCOPED_TRACE(name);
      ASSERT_EQ(tman.load_texture(1, TEX_LOAD_TEXTURE, f.slot, f.flags, name), f.slot);
      EXPECT_EQ(tman.ref_dat[f.slot].tex_mode, (f.flags & 1) ? GL_RGBA : GL_RGB);
      EXPECT_EQ(tex_int(f.slot, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
      EXPECT_EQ(tex_int(f.slot, GL_TEXTURE_WRAP_S), GL_REPEAT);
      EXPECT_EQ(tex_int(f.slot, GL_TEXTURE_WRAP_T), GL_REPEAT);
      const Image im = read_png(image_path(f, n));
      ASSERT_GT(im.w, 0);
      EXPECT_EQ(im.w, im.h);
      EXPECT_EQ(im.w & (im.w - 1), 0) << im.w;
      EXPECT_EQ(tman.tex_dx_vis(f.slot), (float)im.w);
      EXPECT_EQ(file_gamma(im.bytes), 45455u);  // 1/2.2 in the chunk's 100,000ths
    }
}

// Sheets join bucket to bucket: the last column against the first differs
// no more than the most different pair of neighbouring columns, and the
// same for rows. Lines half the image apart (what a seam joins when the
// picture does not wrap) differ more on the mean than neighbours do, so
// the measure can see a seam.
TEST_F(CloudImages, OppositeEdgesMatchAsNeighbouringColumns) {
  for (const Family& f : FAMILIES)
    for (int n = 1; n <= f.count; ++n) {
      SCOPED_TRACE(std::string(f.name) + "_" + std::to_string(n));
      const Image im  = read_png(image_path(f, n));
      const bool  rgb = f.flags == 4;
      ASSERT_GT(im.w, 0);
      for (bool rows : {false, true}) {
        const int side = rows ? im.h : im.w;
        double    most = 0, near_sum = 0, far_sum = 0;
        for (int a = 0; a + 1 < side; ++a) {
          const double d = line_diff(im, rgb, a, a + 1, rows);
          most           = std::max(most, d);
          near_sum += d;
          far_sum += line_diff(im, rgb, a, (a + side / 2) % side, rows);
        }
        const double edge = line_diff(im, rgb, side - 1, 0, rows);
        EXPECT_LE(edge, most) << (rows ? "rows" : "columns");
        EXPECT_GT(far_sum, 2 * near_sum) << (rows ? "rows" : "columns");
      }
    }
}

// Each number is its own picture, and the mean alpha (the share of the sky
// covered) of the RGBA images lies within the family's okta range.
TEST_F(CloudImages, EachNumberDifferentAndCoverageInRange) {
  for (const Family& f : FAMILIES) {
    std::set<std::vector<uint8_t>> seen;
    for (int n = 1; n <= f.count; ++n) {
      SCOPED_TRACE(std::string(f.name) + "_" + std::to_string(n));
      const Image im = read_png(image_path(f, n));
      ASSERT_GT(im.w, 0);
      EXPECT_TRUE(seen.insert(im.rgba).second) << "same pixels as an earlier number";
      if (f.flags == 4) continue;
      double sum = 0;
      for (size_t k = 3; k < im.rgba.size(); k += 4) sum += im.rgba[k];
      const double oktas = 8 * sum / (255.0 * (double)(im.w * im.h));
      EXPECT_GE(oktas, f.min_oktas - 0.25);
      EXPECT_LE(oktas, f.max_oktas + 0.25);
    }
  }
}

// For a person: the 23 images in family order, each laid over a sky blue
// (the RGBA ones through their alpha) at 128 x 128, labelled, in
// cloud_images_sheet.png in the build folder.
TEST_F(CloudImages, ContactSheet) {
  constexpr int CELL = 136, THUMB = 128, COLS = 6, LABEL = 10;
  const int     rows = (23 + COLS - 1) / COLS;
  const int     W = COLS * CELL, H = rows * (CELL + LABEL);
  std::vector<uint8_t> px((size_t)W * H * 4, 0);
  for (size_t k = 0; k < px.size(); k += 4) px[k + 3] = 255;
  auto put = [&](int x, int y, int r, int g, int b) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    uint8_t* p = &px[((size_t)(H - 1 - y) * W + x) * 4];  // rows bottom first for test_write_png
    p[0] = (uint8_t)r, p[1] = (uint8_t)g, p[2] = (uint8_t)b;
  };
  int cell = 0;
  for (const Family& f : FAMILIES)
    for (int n = 1; n <= f.count; ++n, ++cell) {
      const Image im = read_png(image_path(f, n));
      ASSERT_GT(im.w, 0);
      const int x0 = (cell % COLS) * CELL + 4, y0 = (cell / COLS) * (CELL + LABEL) + LABEL + 4;
      for (int y = 0; y < THUMB; ++y)
        for (int x = 0; x < THUMB; ++x) {
          const uint8_t* p = &im.rgba[((size_t)(y * im.h / THUMB) * im.w + x * im.w / THUMB) * 4];
          const double   a = p[3] / 255.0;
          put(x0 + x, y0 + y, (int)(p[0] * a + 70 * (1 - a)), (int)(p[1] * a + 110 * (1 - a)),
              (int)(p[2] * a + 170 * (1 - a)));
        }
      const std::string label = std::string(f.name + 4) + "_" + std::to_string(n);
      int               lx    = x0;
      for (char c : label) {
        mono_glyph_ink(c, [&](int col, int row) { put(lx + col, y0 - LABEL + 1 + row, 255, 255, 255); });
        lx += 6;
      }
    }
  EXPECT_TRUE(test_write_build_png("cloud_images_sheet.png", W, H, px));
}

}  // namespace cloud_images_test
