// gen_terrain_lib.cpp -- writes the built-in terrain library: the
// definitions of tools/terrain/terrain_table.cpp and their procedural
// images, below the app folder given as the argument. The same bytes on
// every run.
//   gen_terrain_lib <app folder>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hash_mix.h"
#include "png_out.h"
#include "terrain_table.h"

namespace {

// A small value noise, smoothed over a few octaves, in 0..1. Tiles
// seamlessly: every octave's period divides the image.
float pattern(int x, int y, int size, uint32_t seed) {
  float v = 0, amp = 0.5f, total = 0;
  for (int o = 0, cells = 8; o < 4; ++o, cells *= 2, amp *= 0.5f) {
    v += amp * tiled_noise((float)x * cells / size, (float)y * cells / size, cells, cells, seed + (uint32_t)o);
    total += amp;
  }
  return v / total;
}

// Every row filtered by "up" alone. The program decodes these images while
// it reads a region's first tiles, and there libpng's "Paeth" rows (which
// its own choice picks for most rows of this noise) are undone a byte at a
// time: the 27 images decoded in 194 ms with the writer's choice and in
// 85 ms with "up" alone, whose files came out 3 % smaller (libpng 1.6.39,
// zlib level 3, under a machine load of 28). The pixels are the same.
bool write_png(const std::string& path, int w, int h, int channels, const std::vector<uint8_t>& px) {
  return png_out(path, w, h, channels, px.data(), 0.45455, 3, PNG_FILTER_UP);
}

// 24-bit uncompressed BMP, rows bottom first, BGR, padded to 4 bytes.
bool write_bmp(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t row = (uint32_t)(w * 3 + 3) & ~3u, data = row * (uint32_t)h;
  uint8_t        hdr[54] = {'B', 'M'};
  auto           put32   = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) hdr[at + i] = (uint8_t)(v >> (8 * i));
  };
  put32(2, 54 + data);
  put32(10, 54);
  put32(14, 40);
  put32(18, (uint32_t)w);
  put32(22, (uint32_t)h);
  hdr[26] = 1;
  hdr[28] = 24;
  put32(34, data);
  std::fwrite(hdr, 1, 54, f);
  std::vector<uint8_t> line(row, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgb[((size_t)y * w + x) * 3];
      line[x * 3]      = p[2];
      line[x * 3 + 1]  = p[1];
      line[x * 3 + 2]  = p[0];
    }
    std::fwrite(line.data(), 1, row, f);
  }
  return std::fclose(f) == 0;
}

// A night image: street lamps on black, so that the lit layer, which the
// terrain adds to the day colours, lights the lamps alone. Streets every 64
// px both ways (with the urban images projected 500 m a side, blocks of
// about 62 m), a lamp every 32 px along them, half-way between the crossings
// (about 31 m: three to four times a 10 m mast, the spacing road-lighting
// practice gives), some dark, of unequal brightness. Each lamp is a soft
// spot of 3 x 3 px. A lamp then holds about 0.3 % of the image's light, and
// the smallest mipmap levels, which the far terrain at the horizon samples,
// stay as dark as the night around them. Tiles seamlessly.
void draw_lamps(const TerrainLibImage& im, std::vector<uint8_t>& px) {
  const int   n   = im.size;
  const float c[3] = {(float)((im.colour >> 16) & 255), (float)((im.colour >> 8) & 255), (float)(im.colour & 255)};
  constexpr int STREET = 64, LAMP = 32;
  auto add = [&](int x, int y, float k) {
    uint8_t* p = &px[((size_t)wrap_cell(y, n) * n + wrap_cell(x, n)) * 3];
    for (int i = 0; i < 3; ++i) p[i] = (uint8_t)std::fmin(255.0f, p[i] + c[i] * k);
  };
  auto lamp = [&](int x, int y) {
    const float h = lattice_hash01((uint32_t)x, (uint32_t)y, im.seed);
    if (h < 0.15f) return;  // a dark lamp
    const float k = 0.7f + 0.3f * (h - 0.15f) / 0.85f;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) add(x + dx, y + dy, k * (dx == 0 ? 1.0f : 0.5f) * (dy == 0 ? 1.0f : 0.5f));
  };
  for (int s = 0; s < n; s += STREET)
    for (int a = LAMP / 2; a < n; a += LAMP) {
      lamp(a, s);  // along a street running in x
      lamp(s, a);  // and one running in y
    }
}

bool write_image(const std::string& path, const TerrainLibImage& im) {
  const int            n  = im.size;
  if (im.kind == TERLIB_LIGHTS) {
    std::vector<uint8_t> px((size_t)n * n * 3, 0);
    draw_lamps(im, px);
    return write_png(path, n, n, 3, px);
  }
  const int            ch = im.kind == TERLIB_RGBA ? 4 : 3;
  std::vector<uint8_t> px((size_t)n * n * ch);
  const float          r = (float)((im.colour >> 16) & 255), g = (float)((im.colour >> 8) & 255),
              b = (float)(im.colour & 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float v = pattern(x, y, n, im.seed);
      uint8_t*    p = &px[((size_t)y * n + x) * ch];
      if (im.kind == TERLIB_GREY) {
        const uint8_t grey = (uint8_t)std::lround(255.0f * std::fmin(1.0f, std::fmax(0.0f, (v - 0.3f) * 2.5f)));
        p[0] = p[1] = p[2] = grey;
        continue;
      }
      const float k = 0.7f + 0.6f * v;
      p[0]          = (uint8_t)std::fmin(255.0f, r * k);
      p[1]          = (uint8_t)std::fmin(255.0f, g * k);
      p[2]          = (uint8_t)std::fmin(255.0f, b * k);
      if (ch == 4) p[3] = (uint8_t)std::lround(255.0f * v);
    }
  return im.as_bmp ? write_bmp(path, n, n, px) : write_png(path, n, n, ch, px);
}

bool write_text(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(text.data(), 1, text.size(), f);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_terrain_lib <app folder>\n");
    return 2;
  }
  namespace fs            = std::filesystem;
  const std::string app   = std::string(argv[1]) + "/";
  const std::string pkg   = app + "Resources/default scenery/" + TERLIB_package() + "/";
  std::error_code   ec;
  for (const char* sub : {"terrain", "custom terrain textures"}) fs::create_directories(pkg + sub, ec);
  fs::create_directories(app + "Resources/bitmaps/terrain", ec);
  for (const TerrainLibImage& im : TERLIB_images()) {
    const std::string path = (im.in_app ? app : pkg) + im.file;
    if (!write_image(path, im)) {
      std::fprintf(stderr, "gen_terrain_lib: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  for (const TerrainLibDef& d : TERLIB_definitions())
    if (!write_text(pkg + "terrain/" + d.name + ".ter", TERLIB_definition_text(d))) {
      std::fprintf(stderr, "gen_terrain_lib: cannot write %s.ter\n", d.name.c_str());
      return 1;
    }
  return 0;
}
