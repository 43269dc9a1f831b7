// kit.h -- the scenery kit's generator: the built-in runway, world and sea
// images, and the airport-object package ("Tolvik Library"): beacons, buoy,
// windsock, distance-remaining and runway signs, their textures and the
// package's "library.txt". Used by tools/gen_scenery_kit.cpp and the tests;
// every output is the same bytes on every run.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// Raster (kit_raster.cpp)
// ---------------------------------------------------------------------------

// An image being drawn: float colour 0..1, rows bottom first (t up), so
// row 0 is the texture's t = 0 edge.
struct KitImage {
  int                w = 0, h = 0;
  bool               alpha = false;  // written as RGBA, else RGB
  std::vector<float> px;             // w * h * 4

  KitImage() = default;
  KitImage(int w_, int h_, bool alpha_) : w(w_), h(h_), alpha(alpha_), px((size_t)w_ * h_ * 4, 0.0f) {}
  float* at(int x, int y) { return &px[((size_t)y * w + x) * 4]; }
};

struct KitRGBA {
  float r, g, b, a;
};

// Fills the whole image.
void kit_fill(KitImage& im, KitRGBA c);
// Blends c over every pixel where the shape covers it, with 4 x 4 samples a
// pixel; the shape takes image coordinates in pixels (0,0 the lower-left
// corner of the lower-left pixel). Only the pixels of the box are visited.
template <class Shape>
void kit_paint(KitImage& im, float x0, float y0, float x1, float y1, KitRGBA c, Shape&& inside);
// A rectangle in pixels, anti-aliased at its edges.
void kit_rect(KitImage& im, float x0, float y0, float x1, float y1, KitRGBA c);
// A disc, and a ring between two radii.
void kit_disc(KitImage& im, float cx, float cy, float r, KitRGBA c);

// Octaves of periodic value noise in 0..1 (tools/hash_mix.h's tiled_noise)
// over an image of side 'size', 'cells' cells a side at the first octave
// (tiles seamlessly).
float kit_fbm(float x, float y, int size, int cells, int octaves, uint32_t seed);

// Text in the kit's stroke font: digits, "L", "C", "R", "H", "-". The text
// is laid out centred in the box, each glyph 'glyph_w' wide with 'gap'
// between, strokes 'stroke' wide (pixels), upright when t is up.
void kit_text(KitImage& im, const std::string& text, float cx, float y0, float glyph_w, float glyph_h, float gap,
              float stroke, KitRGBA c);
// Whether a point (in a glyph's unit box, 0..1 both ways, y up) lies within
// half a stroke of the glyph's strokes.
bool kit_glyph_hit(char glyph, float u, float v, float half_stroke_u, float aspect);

// Writes the image as PNG with gAMA 1/2.2; false when it cannot.
bool kit_write_png(const std::string& path, const KitImage& im);

// ---------------------------------------------------------------------------
// The built-in images (kit_images.cpp)
// ---------------------------------------------------------------------------

// Draws the image of a built-in path (as the start-up names it, ':'
// separated, relative to "Resources:bitmaps:"); 'with_alpha' when its slot
// loads with alpha. An empty image when the path is unknown.
KitImage kit_draw_builtin(const std::string& path, bool with_alpha);

// ---------------------------------------------------------------------------
// The airport-object package (kit_objects.cpp)
// ---------------------------------------------------------------------------

// The package folder below "Resources/default scenery/".
inline const char* kit_package() { return "Tolvik Library"; }

// The 297 library paths in start-up order: 9 single objects, then the
// 36 x 8 sign table row by row.
std::vector<std::string> kit_object_paths();
// The text of a sign: "09L", "09L-27R", "1" ...; empty when the path is no sign.
std::string kit_sign_text(const std::string& library_path);

// Writes the objects, their textures and the package's "library.txt"
// (with the extra lines given, for other generators' contents) into the
// package folder 'pkg' (a system path ending in '/'). False on a write error.
bool kit_write_objects(const std::string& pkg, const std::vector<std::pair<std::string, std::string>>& extra_exports);

// ---------------------------------------------------------------------------
// The library's facades (kit_facades.cpp)
// ---------------------------------------------------------------------------

// The facade names ("office", "house", "warehouse", "hangar", "fence").
std::vector<std::string> kit_facade_names();
// The definition text of one facade; empty for an unknown name.
std::string kit_facade_text(const std::string& name);
// Writes the definitions and their day and "_LIT" atlases below
// "facades/" in the package folder 'pkg' (a system path ending in '/') and
// appends their "lib/facades/<name>.fac" exports. False on a write error.
bool kit_write_facades(const std::string& pkg, std::vector<std::pair<std::string, std::string>>& exports);

// ---------------------------------------------------------------------------
// Our road network (kit_roads.cpp)
// ---------------------------------------------------------------------------

// The text of "lib/roads/tolvik.net": road types 1 motorway, 2 main road,
// 3 airport access road, 20 power line (wires and pylons), 30 town street;
// one drawing layer (roads.png, night image roads_LIT.png).
std::string kit_road_net_text();
// Writes the definition, its two atlases, the pylon and lamp objects and
// their image under 'pkg' + "roads/", and adds the library line of the
// definition to 'exports'. False on a write error.
bool kit_write_roads(const std::string& pkg, std::vector<std::pair<std::string, std::string>>& exports);
// The legacy tiles' network "lib/legacy/roads.net" (road types 0 to 2 and
// the power line 3, on the same atlases and pylon) and their seven objects
// "lib/legacy/<name>.obj" (five building sizes, radio tower, smoke stack),
// written under 'pkg' + "roads/" after kit_write_roads; their library lines
// added to 'exports'.
std::string kit_legacy_net_text();
bool        kit_write_legacy(const std::string& pkg, std::vector<std::pair<std::string, std::string>>& exports);

// ---------------------------------------------------------------------------
// The library's forests and beach (kit_nature.cpp)
// ---------------------------------------------------------------------------

// The forest names ("conifer", "broadleaf", "scrub").
std::vector<std::string> kit_forest_names();
// The definition text of one forest; empty for an unknown name.
std::string kit_forest_text(const std::string& name);
// The text of "lib/beaches/coast.bch": codes 0 sand, 1 rock, 2 gravel.
std::string kit_beach_text();
// Writes the forests and their tree atlas below "forests/", the beach and
// its atlas below "beaches/" in the package folder 'pkg' (a system path
// ending in '/'), and appends their "lib/forests/<name>.for" and
// "lib/beaches/coast.bch" exports. False on a write error.
bool kit_write_nature(const std::string& pkg, std::vector<std::pair<std::string, std::string>>& exports);

// ---------------------------------------------------------------------------

template <class Shape>
void kit_paint(KitImage& im, float x0, float y0, float x1, float y1, KitRGBA c, Shape&& inside) {
  int ix0 = (int)x0 - 1, iy0 = (int)y0 - 1, ix1 = (int)x1 + 1, iy1 = (int)y1 + 1;
  if (ix0 < 0) ix0 = 0;
  if (iy0 < 0) iy0 = 0;
  if (ix1 > im.w - 1) ix1 = im.w - 1;
  if (iy1 > im.h - 1) iy1 = im.h - 1;
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      int n = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) n += inside(x + (i + 0.5f) * 0.25f, y + (j + 0.5f) * 0.25f) ? 1 : 0;
      if (!n) continue;
      const float k = c.a * n / 16.0f;
      float*      p = im.at(x, y);
      p[0] += (c.r - p[0]) * k;
      p[1] += (c.g - p[1]) * k;
      p[2] += (c.b - p[2]) * k;
      p[3] += (1.0f - p[3]) * k;
    }
}
