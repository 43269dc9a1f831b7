// env_images.cpp -- the images and objects the ENV tiles draw with: a colour
// image and a border-mask atlas for each of the 80 land uses of the table,
// and the sample package's custom terrain texture and custom objects.
// Runs: at build time, from env_tool; the same bytes on every run.

#include "env_images.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "ENVWriter.h"
#include "hash_mix.h"
#include "kit.h"
#include "obj_writer.h"

namespace {

// Colours by class: the families of the built-in terrain library
// (tools/terrain/terrain_table.cpp), so that ENV ground meets DSF ground of
// the same cover without a change of hue.
struct ClassLook {
  const char* word;
  uint32_t    colour;
  int         pattern;  // PAT_*
};
enum { PAT_GRAIN, PAT_ROWS, PAT_BLOBS, PAT_BLOCKS, PAT_STRATA, PAT_RIPPLES };
constexpr ClassLook kClasses[] = {
    {"bare", 0x9a8a6a, PAT_GRAIN},    {"water", 0x2f5a7a, PAT_RIPPLES}, {"grass", 0x4a8a32, PAT_GRAIN},
    {"crop", 0xc8b060, PAT_ROWS},     {"forest", 0x324f2a, PAT_BLOBS},  {"scrub", 0x8a7a4a, PAT_BLOBS},
    {"desert", 0xd8b880, PAT_GRAIN},  {"rock", 0x8a8070, PAT_STRATA},   {"snow", 0xf0f4f8, PAT_GRAIN},
    {"wet", 0x5a6a4a, PAT_GRAIN},     {"urban", 0x7a7468, PAT_BLOCKS},  {"airport", 0x6a8a4a, PAT_GRAIN},
};

// Entries whose own name says more than their class: their colours from the
// same library's classes of that name.
uint32_t own_colour(const std::string& name, uint32_t c) {
  struct Named {
    const char* part;
    uint32_t    colour;
  };
  static const Named kNamed[] = {
      {"meadow_dry", 0x9a9a4a},  {"alpine", 0x5e8a4a},    {"park", 0x3f9a3a},     {"corn", 0x7a9a3a},
      {"rice", 0x6aa05a},        {"orchard", 0x4f7a3a},   {"vineyard", 0x6a7a3a}, {"fallow", 0x8a6a4a},
      {"stubble", 0xb09a60},     {"alfalfa", 0x5a8a3a},   {"irrigated", 0x5a9a3a}, {"pine", 0x2a4a2a},
      {"fir", 0x2a4a2a},         {"oak", 0x3a5a2a},       {"birch", 0x3f6a30},    {"burned", 0x3a3430},
      {"palm", 0x2a5a32},        {"desert_scrub", 0xa08a5a}, {"heath", 0x6a5a4a}, {"dune", 0xe0c08a},
      {"beach", 0xe8d8a8},       {"granite", 0x808080},   {"basalt", 0x4a4844},   {"red", 0x9a5a40},
      {"lava", 0x3a3632},        {"cliff", 0x6a6460},     {"glacier", 0xd8e8f0},  {"marsh", 0x5a6a4a},
      {"salt", 0xe8e4dc},        {"dry_lake", 0xc8bca0},  {"mud", 0x6a604a},      {"town_dense", 0x6a6a6a},
      {"industrial", 0x6a6660},  {"suburb", 0x7a806a},    {"golf", 0x4a9a3a},     {"apron", 0x8a8a86},
      {"shore", 0x3a6a80},       {"open_water", 0x28506e}, {"tidal", 0x6a6a5a},   {"solar", 0x3a4a5a},
      {"badlands", 0xa08870},    {"canyon", 0x9a6a50},    {"sunflower", 0xb0a040}, {"hay", 0xa8a060},
      {"steppe", 0x9a9a5a},      {"redwood", 0x2a3a22},   {"aspen", 0x5a7a3a},    {"tundra", 0x7a806a},
      {"savanna", 0xb8a860},     {"cotton", 0xb0a890},    {"greenhouse", 0xc0c4c0}, {"quarry", 0xa09a90},
      {"landfill", 0x7a7060},    {"rail", 0x5a5450},      {"parking", 0x707070},  {"tailings", 0xb0a080},
  };
  for (const Named& n : kNamed)
    if (name.find(n.part) != std::string::npos) return n.colour;
  return c;
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The colour image of one land use: its colour, varied by a pattern of its
// class, tiling seamlessly in both directions (the reader repeats it along
// each grid row and stacks rows).
KitImage draw_land_use(const ENVW_LandUse& lu, int index) {
  const ClassLook* look = &kClasses[0];
  for (const ClassLook& c : kClasses)
    if (std::string(c.word) == lu.word) look = &c;
  const uint32_t col = own_colour(lu.name, look->colour);
  // Rock faces run long and low: their images twice as wide as high.
  const int      w = look->pattern == PAT_STRATA ? 512 : 256, h = 256;
  KitImage       im(w, h, false);
  const uint32_t seed = 0xE7A11u + (uint32_t)index * 977u;
  const float    r = (float)((col >> 16) & 255) / 255.0f, g = (float)((col >> 8) & 255) / 255.0f,
              b = (float)(col & 255) / 255.0f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float v = 0.0f;
      // Grain: four octaves of tiled noise, 8 cells a side at the first.
      float n = 0.0f, amp = 0.5f;
      for (int o = 0; o < 4; ++o, amp *= 0.5f) {
        const int cells = 8 << o;
        n += amp * tiled_noise((float)x * cells / w, (float)y * cells / h, cells, cells, seed + (uint32_t)o);
      }
      switch (look->pattern) {
        case PAT_ROWS: v = 0.6f * n + 0.4f * (0.5f + 0.5f * std::sin((float)x * 6.2831853f / 8.0f)); break;
        case PAT_BLOBS: v = n > 0.5f ? 0.35f + 0.5f * n : 0.15f + 0.3f * n; break;
        case PAT_BLOCKS: {
          // Streets every 64 px, as the terrain library's night images.
          const bool street = x % 64 < 6 || y % 64 < 6;
          v                 = street ? 0.25f : 0.35f + 0.6f * lattice_hash01(x / 16, y / 16, seed) * n;
          break;
        }
        case PAT_STRATA: v = 0.5f * n + 0.5f * (0.5f + 0.5f * std::sin(((float)y + 20.0f * n) * 6.2831853f / 32.0f)); break;
        case PAT_RIPPLES: v = 0.7f * n + 0.3f * (0.5f + 0.5f * std::sin(((float)y + 8.0f * n) * 6.2831853f / 16.0f)); break;
        default: v = n;
      }
      const float k = 0.7f + 0.6f * v;
      float*      p = im.at(x, y);
      p[0] = clamp01(r * k), p[1] = clamp01(g * k), p[2] = clamp01(b * k), p[3] = 1.0f;
    }
  return im;
}

// The border-mask atlas: 8 x 2 cells of 64 px, the cell of each mask placed
// where the reader's table of mask cells puts it (row 0 at t 0). A cell is
// opaque at the corners that hold the overlay and clear at the others, the
// edge between them soft and irregular; each cell is computed alone, so no
// cell takes anything from its neighbours. The program loads the atlas as
// alpha only, which takes each pixel's grey: the grey carries the mask, and
// the alpha channel the same value for a viewer of the file.
KitImage draw_border_atlas(int index) {
  constexpr int CELL = 64;
  KitImage      im(8 * CELL, 2 * CELL, true);
  // Corners by mask (SW, NW, NE, SE), as the reader numbers the masks.
  static const bool kCorners[15][4] = {
      {0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 1, 0},
      {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 1}, {1, 1, 1, 0}, {0, 1, 1, 1},
      {1, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 0}};
  // The lower-left cell of each mask (column, row), from the reader's mask
  // table: s of the SW corner x 8, t x 2.
  static const int kCell[15][2] = {{0, 0}, {3, 0}, {6, 1}, {3, 1}, {5, 1}, {7, 0}, {7, 1}, {4, 0},
                                                     {4, 1}, {2, 0}, {2, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}};
  kit_fill(im, {0, 0, 0, 0});
  const uint32_t seed = 0xB0D3u + (uint32_t)index * 131u;
  for (int m = 1; m <= 14; ++m) {  // the reader's 14 masks
    const bool* c = kCorners[m];
    for (int y = 0; y < CELL; ++y)
      for (int x = 0; x < CELL; ++x) {
        const float u = ((float)x + 0.5f) / CELL, v = ((float)y + 0.5f) / CELL;  // 0 west/south, 1 east/north
        // Each corner's weight falls off with distance; the overlay covers
        // where its corners outweigh the others.
        float on = 0, off = 0;
        const float cu[4] = {0, 0, 1, 1}, cv[4] = {0, 1, 1, 0};
        for (int k = 0; k < 4; ++k) {
          const float d  = std::hypot(u - cu[k], v - cv[k]);
          const float wk = 1.0f / (0.05f + d * d);
          (c[k] ? on : off) += wk;
        }
        const float share = on / (on + off);
        // A ragged edge: noise of 4 and 16 cells a cell shifts the edge by
        // up to a tenth of the cell.
        const float n = tiled_noise(u * 4, v * 4, 32, 8, seed) * 0.7f + tiled_noise(u * 16, v * 16, 128, 32, seed + 1) * 0.3f;
        const float e = share + (n - 0.5f) * 0.2f;
        const float a = clamp01((e - 0.42f) / 0.16f);
        float*      p = im.at(kCell[m][0] * CELL + x, kCell[m][1] * CELL + y);
        p[0] = p[1] = p[2] = p[3] = a;
      }
  }
  return im;
}

// The town image of the sample's custom-texture patch: a street grid of 8 x
// 8 blocks with roofs, a square with a church at its north end and a north
// arrow in the north-west block, so that a wrongly turned tile shows.
KitImage draw_town() {
  // 1024 px: the program's default texture setting loads images at a
  // quarter of their size, and the patch spreads one repeat over about a
  // kilometre, so that a 512 px image kept 16 texels a block and its
  // streets and roofs ran together from 3,000 ft; at 256 texels each block
  // keeps 32, its streets 3 and each roof 10.
  constexpr int   N = 1024;
  constexpr float S = N / 512.0f;  // the layout is drawn on a 512 grid
  KitImage        im(N, N, false);
  auto            rect = [&](float x0, float y0, float x1, float y1, KitRGBA c) {
    kit_rect(im, x0 * S, y0 * S, x1 * S, y1 * S, c);
  };
  kit_fill(im, {0.42f, 0.41f, 0.39f, 1});  // asphalt between the blocks
  for (int by = 0; by < 8; ++by)
    for (int bx = 0; bx < 8; ++bx) {
      const float x0 = bx * 64.0f + 6, y0 = by * 64.0f + 6;
      rect(x0, y0, x0 + 52, y0 + 52, {0.45f, 0.52f, 0.36f, 1});  // gardens
      for (int k = 0; k < 4; ++k) {
        const float h  = lattice_hash01(bx * 4 + k, by, 0x70FFu);
        const float rx = x0 + 3 + (k % 2) * 26, ry = y0 + 3 + (k / 2) * 26;
        const KitRGBA roof{0.55f + 0.25f * h, 0.3f + 0.1f * h, 0.25f, 1};  // tile roofs
        rect(rx, ry, rx + 20, ry + 20, roof);
      }
    }
  rect(198, 198, 314, 314, {0.7f, 0.68f, 0.62f, 1});  // the square
  rect(236, 280, 276, 310, {0.3f, 0.3f, 0.34f, 1});   // the church, north side
  // North arrow, white on the north-west block.
  rect(28, 430, 36, 490, {1, 1, 1, 1});
  // The head above the shaft, narrowing northward (t up).
  for (int k = 0; k < 14; ++k) rect(32 - 14 + k, 488 + k * 1.5f, 32 + 14 - k, 490 + k * 1.5f, {1, 1, 1, 1});
  return im;
}

// The sample's own objects: a water tower (a 30 m tank on legs, the usual
// height of a small town's elevated tank), a grain silo of 25 m and a church
// with a 35 m tower.
OBJW_Object700 custom_object(int k) {
  OBJW_Object700 o;
  o.texture = "env_sample_objects";
  auto add  = [&](float cx, float cz, float w, float h, float d, float lift) {
    std::vector<OBJW_Statement> box = OBJW_Box(cx, cz, w, h, d);
    for (OBJW_Statement& s : box) {
      for (auto& p : s.points) p[1] += lift;
      o.statements.push_back(s);
    }
  };
  if (k == 0) add(0, 0, 1.0f, 22.0f, 1.0f, 0), add(0, 0, 10.0f, 8.0f, 10.0f, 22.0f);
  else if (k == 1) add(0, 0, 8.0f, 25.0f, 8.0f, 0), add(9, 0, 8.0f, 25.0f, 8.0f, 0);
  else add(0, 0, 12.0f, 14.0f, 24.0f, 0), add(0, -14, 6.0f, 35.0f, 6.0f, 0);
  return o;
}

}  // namespace

bool ENVI_write_land_use_images(const std::string& terrain_dir) {
  std::error_code ec;
  std::filesystem::create_directories(terrain_dir, ec);
  const std::vector<ENVW_LandUse>& table = ENVW_LandUses();
  bool                             ok    = true;
  for (int n = 0; n < (int)table.size(); ++n) {
    const std::string base = terrain_dir + table[n].name + "0_000";
    ok = kit_write_png(base + ".png", draw_land_use(table[n], n)) && ok;
    ok = kit_write_png(base + "_C.png", draw_border_atlas(n)) && ok;
  }
  return ok;
}

bool ENVI_write_sample_package(const std::string& pkg) {
  std::error_code ec;
  std::filesystem::create_directories(pkg + "custom terrain textures", ec);
  std::filesystem::create_directories(pkg + "custom objects", ec);
  bool ok = kit_write_png(pkg + "custom terrain textures/env_sample_town.png", draw_town());
  KitImage grey(16, 16, false);
  kit_fill(grey, {0.72f, 0.7f, 0.66f, 1});  // painted concrete
  ok = kit_write_png(pkg + "custom objects/env_sample_objects.png", grey) && ok;
  static const char* const kNames[] = {"env_sample_water_tower", "env_sample_grain_silo", "env_sample_church"};
  for (int k = 0; k < 3; ++k)
    ok = OBJW_WriteText(pkg + "custom objects/" + kNames[k] + ".obj", OBJW_Text(custom_object(k))) && ok;
  return ok;
}
