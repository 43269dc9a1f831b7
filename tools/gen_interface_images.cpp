// gen_interface_images.cpp -- writes the placeholder interface images of the
// app folder: "interface.png" (512 x 512, a plain field with the column of
// palette swatches the program reads its interface colours from). Run at
// build time; the drawn interface image replaces the placeholder when the
// 2-D interface lands.
// Usage: gen_interface_images <bitmaps folder>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct Swatch {
  int   col, row;  // pixel the program samples, row counted from the bottom
  float r, g, b;
};

// The interface colours: background, frames, texts and highlights.
static const Swatch SWATCHES[] = {
    {319, 155, 0.16f, 0.20f, 0.25f},  // 29 window background
    {319, 147, 0.55f, 0.60f, 0.65f},  // 30 light frame edge
    {319, 139, 0.40f, 0.45f, 0.50f},  // 31
    {319, 131, 0.10f, 0.12f, 0.15f},  // 32 dark frame edge
    {319, 123, 0.90f, 0.90f, 0.85f},  // 33 menu text
    {319, 115, 0.30f, 0.35f, 0.45f},  // 35
    {319, 107, 0.20f, 0.25f, 0.35f},  // 36
    {319, 99, 0.85f, 0.75f, 0.40f},   // 37
    {319, 91, 0.95f, 0.95f, 0.95f},   // 38 alert text
    {319, 83, 0.60f, 0.80f, 1.00f},   // 39
    {319, 75, 0.25f, 0.30f, 0.38f},   // 40
    {319, 67, 0.05f, 0.05f, 0.05f},   // 41 help text
    {395, 115, 0.70f, 0.70f, 0.75f},  // 42
};

static bool write_png(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba) {
  png_image img;
  memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width   = (png_uint_32)w;
  img.height  = (png_uint_32)h;
  img.format  = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), w * 4, nullptr)) {
    fprintf(stderr, "gen_interface_images: cannot write %s: %s\n", path.c_str(), img.message);
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: gen_interface_images <bitmaps folder>\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";

  const int                  side = 512;
  std::vector<unsigned char> px((size_t)side * side * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = 90, px[i + 1] = 100, px[i + 2] = 115, px[i + 3] = 255;
  }
  // Each swatch is an 8 x 8 cell around its sample pixel; rows are stored
  // top row first.
  for (const Swatch& s : SWATCHES)
    for (int dy = -3; dy <= 4; dy++)
      for (int dx = -3; dx <= 4; dx++) {
        const int      top = side - 1 - (s.row + dy);
        unsigned char* p   = &px[((size_t)top * side + (s.col + dx)) * 4];
        p[0]               = (unsigned char)(s.r * 255.0f + 0.5f);
        p[1]               = (unsigned char)(s.g * 255.0f + 0.5f);
        p[2]               = (unsigned char)(s.b * 255.0f + 0.5f);
      }
  if (!write_png(dir + "interface.png", side, side, px)) return 1;
  return 0;
}
