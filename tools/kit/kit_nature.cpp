// kit_nature.cpp -- the library's forests and beach: three forest
// definitions ("FOREST" 800: conifer, broadleaf, scrub) sharing one tree
// atlas with alpha, and the coast's beach definition ("BEACH" 800) with its
// atlas of sand, rock and gravel, below "forests/" and "beaches/" in the
// package and exported as "lib/forests/<name>.for" and
// "lib/beaches/coast.bch".
//
// Tree atlas (256 x 256, t up): eight cells of 64 x 128 px, the top row
// (t 128..256) the tall trees, the bottom row the small ones; each image
// stands on its cell's bottom edge with its trunk in the middle (offset
// 32 px). Heights are the usual mature heights of such trees in the dry
// mountains of the south-west: ponderosa pine and white fir 15 to 30 m,
// oaks and cottonwoods 10 to 20 m, chaparral shrubs 1 to 4 m (common
// figures of regional field guides), kept low at the low end so that young
// stands mix in.
//
// Beach atlas (256 x 256, t up): three bands, sand (t 0..80), rock
// (88..168) and gravel (176..256); in each the sea-side edge at the band's
// bottom (wet, fading out), the coastline 32 px up, and the land-side edge
// at its top fading into the ground. Two regular tiles of 96 px and a 64 px
// column that the transitions take. 256 px span 64 m along the coast and
// 64 m across: a tile covers 24 m of coast, 8 m of water and 12 m of land,
// about the width of a narrow mountain-lake beach.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kit.h"

namespace {

constexpr int   NAT_SIDE = 256;       // px, both atlases

struct ForestKit {
  const char* name;
  const char* text;  // the definition, CR LF lines
};

// TREE s t w h offset share min_h max_h layer, in atlas pixels (SCALE 256).
// Layer 1 the canopy, layer 2 the undergrowth; shares below 100 leave
// points empty, so stands thin out naturally.
const ForestKit kForests[] = {
    {"conifer",
     "A\r\n800\r\nFOREST\r\n\r\n"
     "TEXTURE trees.png\r\n"
     "LOD 2500\r\n"
     "SPACING 18 18\r\n"
     "RANDOM 7 7\r\n"
     "SCALE_X 256\r\nSCALE_Y 256\r\n"
     "# pines and firs\r\n"
     "TREE 0 128 64 128 32 45 12 26 1\r\n"
     "TREE 64 128 64 128 32 40 10 22 1\r\n"
     "# saplings\r\n"
     "TREE 0 0 64 128 32 35 3 7 2\r\n"
     "99\r\n"},
    {"broadleaf",
     "A\r\n800\r\nFOREST\r\n\r\n"
     "TEXTURE trees.png\r\n"
     "LOD 2500\r\n"
     "SPACING 20 20\r\n"
     "RANDOM 8 8\r\n"
     "SCALE_X 256\r\nSCALE_Y 256\r\n"
     "# oaks and cottonwoods\r\n"
     "TREE 128 128 64 128 32 50 9 18 1\r\n"
     "TREE 192 128 64 128 32 35 10 20 1\r\n"
     "# shrubs under them\r\n"
     "TREE 64 0 64 64 32 40 1.5 4 2\r\n"
     "99\r\n"},
    {"scrub",
     "A\r\n800\r\nFOREST\r\n\r\n"
     "TEXTURE trees.png\r\n"
     "LOD 1800\r\n"
     "SPACING 26 26\r\n"
     "RANDOM 11 11\r\n"
     "SCALE_X 256\r\nSCALE_Y 256\r\n"
     "# chaparral: shrubs and a few small oaks\r\n"
     "TREE 64 0 64 64 32 55 1.5 3.5 1\r\n"
     "TREE 128 128 64 128 32 10 4 7 1\r\n"
     "TREE 128 0 64 64 32 35 1 2.5 2\r\n"
     "99\r\n"},
};

// The beach: codes 0 sand, 1 rock, 2 gravel; a transition begins (XONR)
// or ends (XONL) a run of each code next to each other code, from its own
// band's transition column (mirrored for the end).
std::string beach_text() {
  std::string t =
      "A\r\n800\r\nBEACH\r\n\r\n"
      "BASE_TEX coast.png\r\n"
      "SCALE_X 256\r\nSCALE_Y 256\r\n"
      "SIZE_X 64\r\nSIZE_Y 64\r\n";
  const int band[3] = {0, 88, 176};  // sand, rock, gravel
  char      line[96];
  for (int code = 0; code < 3; ++code)
    for (int k = 0; k < 2; ++k) {
      std::snprintf(line, sizeof line, "TILE %d %d %d %d %d %d\r\n", code, 96 * k, 96 * (k + 1), band[code],
                    band[code] + 32, band[code] + 80);
      t += line;
    }
  for (int code = 0; code < 3; ++code)
    for (int other = 0; other < 3; ++other) {
      if (other == code) continue;
      const int b = band[code];
      std::snprintf(line, sizeof line, "XONR %d %d 192 256 %d %d %d\r\n", code, other, b, b + 32, b + 80);
      t += line;
      std::snprintf(line, sizeof line, "XONL %d %d 256 192 %d %d %d\r\n", code, other, b, b + 32, b + 80);
      t += line;
    }
  return t + "99\r\n";
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

float nat_clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// A conifer in the cell at (cx0, cy0): a trunk and stacked tiers narrowing
// upward, darker to the left (light from the right).
void draw_conifer(KitImage& im, float cx0, float cy0, float top_frac, KitRGBA green) {
  const float cx = cx0 + 32, h = 128 * top_frac;
  kit_rect(im, cx - 1.5f, cy0, cx + 1.5f, cy0 + h * 0.2f, {0.3f, 0.25f, 0.2f, 1});
  kit_paint(im, cx0, cy0, cx0 + 64, cy0 + 128, green, [&](float x, float y) {
    const float v = (y - cy0) / h;  // 0 at the ground, 1 at the tip
    if (v < 0.12f || v > 1) return false;
    const float tier  = std::fmod(v * 6.0f, 1.0f);  // the drooping tiers: widest at each tier's foot
    const float half  = (1.08f - v) * 26.0f * (1.0f - 0.3f * tier);
    return std::fabs(x - cx) < half;
  });
  // Shade the left half a little, light the right edge.
  for (int y = (int)cy0; y < (int)(cy0 + 128); ++y)
    for (int x = (int)cx0; x < (int)(cx0 + 64); ++x) {
      float* p = im.at(x, y);
      if (p[3] <= 0) continue;
      const float k = x < cx ? 0.8f + 0.2f * kit_fbm((float)x, (float)y, NAT_SIDE, 32, 2, 0x7EE1u)
                             : 0.95f + 0.2f * kit_fbm((float)x, (float)y, NAT_SIDE, 32, 2, 0x7EE2u);
      p[0] = nat_clamp01(p[0] * k), p[1] = nat_clamp01(p[1] * k), p[2] = nat_clamp01(p[2] * k);
    }
}

// A round-crowned tree or bush: a trunk of 'trunk_frac' of the height and
// a lumpy crown from noise; h the image's height in px.
void draw_crown(KitImage& im, float cx0, float cy0, float h, float width_frac, float trunk_frac, KitRGBA green,
                uint32_t seed) {
  const float cx = cx0 + 32;
  if (trunk_frac > 0) kit_rect(im, cx - 1.5f, cy0, cx + 1.5f, cy0 + h * (trunk_frac + 0.1f), {0.3f, 0.25f, 0.2f, 1});
  // The lumps reach 1.13 of the radii: 27 px keeps the crown inside its
  // 64 px cell (a crown cut by the cell's edge shows as a square).
  const float ry = h * (1 - trunk_frac) / 2.3f, cy = cy0 + h * trunk_frac + ry, rx = 27 * width_frac;
  kit_paint(im, cx0, cy0, cx0 + 64, cy0 + 128, green, [&](float x, float y) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    const float lump = 0.78f + 0.35f * kit_fbm(x, y, NAT_SIDE, 16, 3, seed);
    return dx * dx + dy * dy < lump * lump;
  });
  for (int y = (int)cy0; y < (int)(cy0 + 128); ++y)
    for (int x = (int)cx0; x < (int)(cx0 + 64); ++x) {
      float* p = im.at(x, y);
      if (p[3] <= 0 || y < cy0 + h * trunk_frac) continue;
      const float k = 0.7f + 0.45f * kit_fbm((float)x, (float)y, NAT_SIDE, 64, 2, seed + 7) + 0.1f * (x - cx) / rx;
      p[0] = nat_clamp01(p[0] * k), p[1] = nat_clamp01(p[1] * k), p[2] = nat_clamp01(p[2] * k);
    }
}

void draw_trees(KitImage& im) {
  kit_fill(im, {0.2f, 0.3f, 0.15f, 0});  // clear, with a dark green so mipmaps fringe green
  const KitRGBA pine{0.16f, 0.3f, 0.16f, 1}, fir{0.12f, 0.26f, 0.2f, 1};
  const KitRGBA oak{0.3f, 0.4f, 0.17f, 1}, cottonwood{0.36f, 0.48f, 0.2f, 1}, shrub{0.38f, 0.42f, 0.24f, 1};
  // Top row: tall trees.
  draw_conifer(im, 0, 128, 0.98f, pine);
  draw_conifer(im, 64, 128, 0.98f, fir);
  draw_crown(im, 128, 128, 126, 1.0f, 0.22f, oak, 0x0A4u);
  draw_crown(im, 192, 128, 126, 0.8f, 0.28f, cottonwood, 0xC07u);
  // Bottom row: a sapling, and two bushes as wide as they are tall in the
  // lower half of their cells (64 x 64), and a spare small pine.
  draw_conifer(im, 0, 0, 0.98f, {0.2f, 0.36f, 0.18f, 1});
  draw_crown(im, 64, 0, 62, 1.0f, 0.0f, shrub, 0x5B1u);
  draw_crown(im, 128, 0, 56, 0.95f, 0.0f, {0.42f, 0.44f, 0.28f, 1}, 0x5B2u);
  draw_conifer(im, 192, 0, 0.9f, pine);
}

// One band of the beach atlas: the material from the coastline (32 px up)
// to the land edge (80), fading out there into the terrain's own image;
// seaward of the coastline shallow water over the wet material, clearing
// to nothing at the sea edge (0), with a line of foam at the water's edge.
void draw_band(KitImage& im, int y0, KitRGBA dry, KitRGBA wet, float grain, uint32_t seed, bool stones) {
  const KitRGBA shallow{0.3f, 0.42f, 0.44f, 1};
  for (int y = y0; y < y0 + 80; ++y)
    for (int x = 0; x < NAT_SIDE; ++x) {
      const float v    = (float)(y - y0);  // 0 sea edge, 32 coastline, 80 land edge
      const float n    = kit_fbm((float)x, (float)y, NAT_SIDE, 32, 3, seed);
      const float fine = kit_fbm((float)x, (float)y, NAT_SIDE, 128, 1, seed + 3);
      const float w    = nat_clamp01((40.0f - v) / 10.0f);  // wetness towards the water
      const float sea  = nat_clamp01((32.0f - v) / 20.0f);  // depth of the shallow water over it
      float       k    = 1.0f + grain * (n - 0.5f) + 0.5f * grain * (fine - 0.5f);
      if (stones && fine > 0.72f) k *= 0.6f;
      float* p = im.at(x, y);
      for (int c = 0; c < 3; ++c) {
        const float d = (&dry.r)[c], m = d + ((&wet.r)[c] - d) * w;
        p[c]          = nat_clamp01((m * k) + ((&shallow.r)[c] - m * k) * sea);
      }
      // Fade in from the sea edge (the water shows through) and out at the
      // land edge, each with a ragged line.
      // Over the water at most half covering it (shallows, not a shelf),
      // the material itself from the coastline on.
      const float in  = v < 32.0f ? 0.5f * nat_clamp01((v - 2.0f) / 30.0f + 0.2f * (n - 0.5f))
                                  : nat_clamp01(0.5f + (v - 32.0f) / 8.0f);
      const float out = nat_clamp01((80.0f - v) / 22.0f + 0.3f * (n - 0.5f));
      p[3]            = 0.9f * in * out;
      // The transition column: pebbles and patches of the other materials.
      if (x >= 192 && fine > 0.6f && ((x / 8 + y / 8) % 3 == 0)) p[0] *= 0.8f, p[1] *= 0.8f, p[2] *= 0.82f;
    }
  // Foam where the water meets the material.
  for (int x = 0; x < NAT_SIDE; ++x) {
    const int wob = (int)(2.0f * kit_fbm((float)x, 0, NAT_SIDE, 16, 2, seed + 9));
    for (int y = y0 + 29; y < y0 + 32; ++y) {
      float*      p = im.at(x, y + wob);
      const float f = 0.5f;
      p[3]          = std::max(p[3], 0.7f);
      p[0] += (0.9f - p[0]) * f, p[1] += (0.93f - p[1]) * f, p[2] += (0.93f - p[2]) * f;
    }
  }
}

void draw_coast(KitImage& im) {
  kit_fill(im, {0.5f, 0.5f, 0.45f, 0});
  draw_band(im, 0, {0.86f, 0.79f, 0.6f, 1}, {0.62f, 0.56f, 0.42f, 1}, 0.18f, 0x5A0u, false);    // sand
  draw_band(im, 88, {0.45f, 0.41f, 0.36f, 1}, {0.26f, 0.25f, 0.24f, 1}, 1.1f, 0x50Cu, true);     // rock
  draw_band(im, 176, {0.66f, 0.63f, 0.58f, 1}, {0.45f, 0.43f, 0.4f, 1}, 0.45f, 0x6A7u, true);   // gravel
}

bool nat_write_text(const std::string& path, const std::string& text) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && ok;
}

}  // namespace

std::vector<std::string> kit_forest_names() {
  std::vector<std::string> out;
  for (const ForestKit& f : kForests) out.push_back(f.name);
  return out;
}

std::string kit_forest_text(const std::string& name) {
  for (const ForestKit& f : kForests)
    if (name == f.name) return f.text;
  return {};
}

std::string kit_beach_text() { return beach_text(); }

bool kit_write_nature(const std::string& pkg, std::vector<std::pair<std::string, std::string>>& exports) {
  std::error_code ec;
  std::filesystem::create_directories(pkg + "forests", ec);
  std::filesystem::create_directories(pkg + "beaches", ec);
  bool ok = true;
  for (const ForestKit& f : kForests) {
    ok = nat_write_text(pkg + "forests/" + f.name + ".for", f.text) && ok;
    exports.emplace_back(std::string("lib/forests/") + f.name + ".for", std::string("forests/") + f.name + ".for");
  }
  KitImage trees(NAT_SIDE, NAT_SIDE, true);
  draw_trees(trees);
  ok = kit_write_png(pkg + "forests/trees.png", trees) && ok;

  ok = nat_write_text(pkg + "beaches/coast.bch", beach_text()) && ok;
  KitImage coast(NAT_SIDE, NAT_SIDE, true);
  draw_coast(coast);
  ok = kit_write_png(pkg + "beaches/coast.png", coast) && ok;
  exports.emplace_back("lib/beaches/coast.bch", "beaches/coast.bch");
  return ok;
}
