// kit_raster.cpp -- the scenery kit's drawing: fills, anti-aliased shapes,
// periodic noise, the stroke font of runway numbers and signs, PNG output.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "kit.h"
#include "../hash_mix.h"
#include "../png_out.h"

// Paints into float RGBA images and writes them out as PNG. The rectangle, disc and text routines
// each hand kit_paint a bounding box and an inside test, while kit_fill overwrites all four
// channels directly. Text goes from kit_text through kit_glyph_hit, which measures the distance to
// the polylines that glyph_lines builds on first use. Row 0 is the bottom of the picture, so
// kit_write_png flips the rows as it converts to bytes.
void kit_fill(KitImage& im, KitRGBA c) {
  for (size_t i = 0; i < im.px.size(); i += 4) {
    im.px[i]     = c.r;
    im.px[i + 1] = c.g;
    im.px[i + 2] = c.b;
    im.px[i + 3] = c.a;
  }
}

// Half-open on both axes, so two rectangles sharing an edge never both claim a point on it.
void kit_rect(KitImage& im, float x0, float y0, float x1, float y1, KitRGBA c) {
  kit_paint(im, x0, y0, x1, y1, c, [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

void kit_disc(KitImage& im, float cx, float cy, float r, KitRGBA c) {
  kit_paint(im, cx - r, cy - r, cx + r, cy + r, c,
            [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r; });
}

// Each octave doubles the cell count and halves the weight; dividing by the summed weights keeps
// the scale independent of the octave count. With 16 cells and 3 octaves the cells run 16, 32, 64
// and the weights 0.5, 0.25, 0.125, total 0.875. Needs at least one octave, or the division is
// 0/0.
float kit_fbm(float x, float y, int size, int cells, int octaves, uint32_t seed) {
  float v = 0, amp = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o, cells *= 2, amp *= 0.5f) {
    v += amp * tiled_noise(x * (float)cells / (float)size, y * (float)cells / (float)size, cells, cells, seed + (uint32_t)o);
    total += amp;
  }
  return v / total;
}

// ---------------------------------------------------------------------------
// The stroke font: each glyph a few polylines in a unit box, y up.
// ---------------------------------------------------------------------------
namespace {

struct Pt {
  float x, y;
};
using Line = std::vector<Pt>;

// An elliptic arc from angle a0 to a1 (degrees, counter-clockwise positive).
Line arc(float cx, float cy, float rx, float ry, float a0, float a1, int steps = 16) {
  Line l;
  for (int i = 0; i <= steps; ++i) {
    const float a = (a0 + (a1 - a0) * (float)i / (float)steps) * 3.14159265f / 180.0f;
    l.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return l;
}
// The last point of a and the first of b become neighbours, so a straight stroke bridges any space
// between them.
Line join(Line a, const Line& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A character with no strokes defined returns an empty list and so draws nothing.
const std::vector<Line>& glyph_lines(char g) {
  static std::vector<Line> font[128];
  auto glyph = [](char c) -> std::vector<Line>& { return font[(unsigned char)c]; };
  static bool              built = false;
  if (!built) {
    built       = true;
    glyph('0')   = {arc(0.5f, 0.5f, 0.5f, 0.5f, 0, 360, 32)};
    glyph('1')   = {{{0.15f, 0.78f}, {0.55f, 1}, {0.55f, 0}}};
    glyph('2')   = {join(arc(0.5f, 0.72f, 0.5f, 0.28f, 165, -35), Line{{0, 0}, {1, 0}})};
    glyph('3')   = {join(arc(0.5f, 0.75f, 0.46f, 0.25f, 160, -90), arc(0.5f, 0.26f, 0.5f, 0.26f, 90, -160))};
    glyph('4')   = {{{0.72f, 0}, {0.72f, 1}, {0, 0.3f}, {1, 0.3f}}};
    glyph('5')   = {join(Line{{0.95f, 1}, {0.08f, 1}, {0.03f, 0.56f}}, arc(0.47f, 0.32f, 0.53f, 0.32f, 135, -145))};
    // The stem starts at (0, 0.3), the ring's leftmost point, and curves up to about (0.79, 0.99).
    glyph('6')   = {arc(0.5f, 0.3f, 0.5f, 0.3f, 0, 360, 28), arc(0.95f, 0.3f, 0.95f, 0.7f, 180, 100)};
    glyph('7')   = {{{0, 1}, {1, 1}, {0.3f, 0}}};
    glyph('8')   = {arc(0.5f, 0.76f, 0.42f, 0.24f, 0, 360, 24), arc(0.5f, 0.27f, 0.5f, 0.27f, 0, 360, 24)};
    // The 9 is the 6 turned by half a circle, so the 6 must be built first.
    glyph('9')   = glyph('6');
    for (Line& l : glyph('9'))
      for (Pt& p : l) p = {1 - p.x, 1 - p.y};
    glyph('L') = {{{0.05f, 1}, {0.05f, 0}, {1, 0}}};
    glyph('C') = {arc(0.55f, 0.5f, 0.55f, 0.5f, 50, 310, 24)};
    glyph('R') = {join(join(Line{{0, 0}, {0, 1}, {0.55f, 1}}, arc(0.55f, 0.74f, 0.43f, 0.26f, 90, -90)),
                      Line{{0, 0.48f}}),
                 {{0.45f, 0.48f}, {1, 0}}};
    glyph('H') = {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}, {{0, 0.5f}, {1, 0.5f}}};
    glyph('-') = {{{0.1f, 0.5f}, {0.9f, 0.5f}}};
  }
  return font[(unsigned char)g & 127];
}

float seg_dist2(float px, float py, Pt a, Pt b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float l2 = dx * dx + dy * dy;
  // Clamping t makes points beyond an end measure to that end, which rounds the stroke's tips; a
  // zero-length segment counts as the point a.
  float       t  = l2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / l2 : 0;
  t              = t < 0 ? 0 : (t > 1 ? 1 : t);
  const float ex = a.x + t * dx - px, ey = a.y + t * dy - py;
  return ex * ex + ey * ey;
}

}  // namespace

bool kit_glyph_hit(char glyph, float u, float v, float half_stroke_u, float aspect) {
  // aspect = glyph height / width: distances are measured in width units.
  const float h2 = half_stroke_u * half_stroke_u;
  for (const Line& l : glyph_lines(glyph))
    for (size_t i = 0; i + 1 < l.size(); ++i) {
      // Scaling v by the aspect keeps strokes equally thick in both directions on a tall glyph.
      const Pt a{l[i].x, l[i].y * aspect}, b{l[i + 1].x, l[i + 1].y * aspect};
      if (seg_dist2(u, v * aspect, a, b) <= h2) return true;
    }
  return false;
}

void kit_text(KitImage& im, const std::string& text, float cx, float y0, float glyph_w, float glyph_h, float gap,
              float stroke, KitRGBA c) {
  const int n = (int)text.size();
  if (!n) return;
  // Two glyphs 10 wide with a gap of 4 total 24, so the first starts 12 left of cx.
  const float total = (float)n * glyph_w + (float)(n - 1) * gap;
  float       x     = cx - total * 0.5f;
  const float hs    = stroke * 0.5f;
  for (char g : text) {
    // The strokes' centres keep half a stroke inside the glyph's box.
    const float bx0 = x + hs, bx1 = x + glyph_w - hs, by0 = y0 + hs, by1 = y0 + glyph_h - hs;
    const float bw = bx1 - bx0, bh = by1 - by0;
    // A stroke as wide as the glyph leaves no box to divide by; the glyph is skipped but still
    // takes its space.
    if (bw > 0 && bh > 0)
      kit_paint(im, x, y0, x + glyph_w, y0 + glyph_h, c, [&](float px, float py) {
        return kit_glyph_hit(g, (px - bx0) / bw, (py - by0) / bh, hs / bw, bh / bw);
      });
    x += glyph_w + gap;
  }
}

bool kit_write_png(const std::string& path, const KitImage& im) {
  const int            ch = im.alpha ? 4 : 3;
  // One buffer serves all rows, so the returned pointer holds a given row only until the next
  // callback.
  std::vector<uint8_t> row((size_t)im.w * ch);
  // The loader corrects by the file's gamma; 1/2.2 is what these colours are.
  return png_out_rows(path, im.w, im.h, ch, 1.0 / 2.2, PNG_OUT_LEVEL, [&](int r) {
    const float* p = &im.px[(size_t)(im.h - 1 - r) * im.w * 4];  // PNG rows run top first
    for (int x = 0; x < im.w; ++x)
      for (int k = 0; k < ch; ++k) {
        // Pixels are always four floats apart in memory, even when only three channels are
        // written.
        float v = p[x * 4 + k];
        v       = v < 0 ? 0 : (v > 1 ? 1 : v);
        row[(size_t)x * ch + k] = (uint8_t)std::lround(v * 255.0f);
      }
    return (const uint8_t*)row.data();
  });
}
