// kit_images.cpp -- the built-in runway, world and sea images, drawn from
// their paths: runway sections (s across, t along, the bottom row toward the
// threshold the section is read from), helipads, skid marks and taxi line;
// map colours, scene-object sheets, puffs, fire and flames, light sprites,
// moon phases, aurora, overlays; and the seven sea states' 16-frame loops.
//
// Sizes: paved sections 256 pixels across (plain sections square, number
// and letter sections a quarter and "rway_semi" half as long as wide, as the
// runway builder lays them), shoulders 128: the texture-resolution setting
// the program starts with loads a quarter of that, which leaves 64 texels
// across a runway (a metre a texel on a 60 m runway) and a designator's
// digits about 6.5 texels wide and 13 long, strokes 1.75 texels: legible at
// the grazing angle they are read at from the runway (at 128 across the
// strokes fell below a texel and smeared). 512 across read more sharply
// but made the software renderer's anisotropic sampling of a runway seen
// along its length about six times slower. Most others 64 to 128;
// "movie.png" 1024 as its frame layout fixes.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "../hash_mix.h"
#include "kit.h"

namespace {

constexpr float PI = 3.14159265f;

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float smooth(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
uint32_t seed_of(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ (uint8_t)c) * 16777619u;
  return h;
}

// Value noise tiling over a w x h image, 'cell' pixels a cell at the first
// octave (w and h multiples of it).
float tile_noise(float x, float y, int w, int h, int cell, int octaves, uint32_t seed) {
  float v = 0, amp = 0.5f, total = 0;
  for (int o = 0; o < octaves && cell >= 1; ++o, cell /= 2, amp *= 0.5f) {
    const int pw = w / cell > 0 ? w / cell : 1, ph = h / cell > 0 ? h / cell : 1;
    v += amp * tiled_noise(x / (float)cell, y / (float)cell, pw, ph, seed + (uint32_t)o);
    total += amp;
  }
  return v / total;
}

// Sets every pixel from a function of its centre.
template <class F>
void shade(KitImage& im, F&& f) {
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      const KitRGBA c = f(x + 0.5f, y + 0.5f);
      float*        p = im.at(x, y);
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
}

// ---------------------------------------------------------------------------
// Runways
// ---------------------------------------------------------------------------
enum Surface { ASPHALT, CONCRETE, GRASS, DIRT, GRAVEL, LAKEBED };
constexpr int RW = 128;  // pixels across an unpaved section and a helipad
// Paved sections are drawn PAVED_SCALE times finer: RW * PAVED_SCALE pixels
// across (see Sizes above). The drawing below is laid out in pixels of a
// 128-wide section; g_k is the image's pixels per such pixel while one is
// drawn (1 for every other image).
constexpr int PAVED_SCALE = 2;
float         g_k         = 1;

const KitRGBA PAINT  = {0.93f, 0.93f, 0.91f, 1};
const KitRGBA YELLOW = {0.92f, 0.74f, 0.12f, 1};

// The bare surface: asphalt grey-black with a fine grain, concrete pale with
// slab joints, the unpaved ones in their colours.
void surface(KitImage& im, Surface s, uint32_t seed) {
  const int w = im.w, h = im.h;
  // The same grain in metres at any g_k: cells g_k times wider, with as many
  // more octaves as halvings of it.
  const int k = (int)g_k, octaves = 4 + (k >= 4 ? 2 : k >= 2 ? 1 : 0);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float n  = tile_noise(x, y, w, h, 16 * k, octaves, seed);
    const float g  = lattice_hash01((uint32_t)x, (uint32_t)y, seed ^ 0x5bd1e995u);
    switch (s) {
      case ASPHALT: {
        const float v = 0.17f + 0.07f * n + 0.05f * (g - 0.5f);
        return {v, v, v * 1.04f, 1};
      }
      case CONCRETE: {
        float v = 0.62f + 0.08f * n + 0.04f * (g - 0.5f);
        // Slab joints every quarter of the width, both ways.
        const int q = w / 4;
        if ((int)x % q < k || (int)y % q < k) v -= 0.12f;
        return {v, v * 0.99f, v * 0.95f, 1};
      }
      case GRASS: return {0.22f + 0.1f * n, 0.42f + 0.14f * n + 0.04f * g, 0.14f + 0.05f * n, 1};
      case DIRT: return {0.47f + 0.12f * n, 0.36f + 0.1f * n, 0.22f + 0.06f * n + 0.03f * g, 1};
      case GRAVEL: {
        const float v = 0.5f + 0.12f * n + 0.16f * (g - 0.5f);
        return {v, v * 0.95f, v * 0.86f, 1};
      }
      case LAKEBED: {
        // Pale clay with a net of dark cracks along the noise's ridges.
        const float c = std::fabs(tile_noise(x, y, w, h, 32, 2, seed + 7) - 0.5f);
        const float v = 0.82f + 0.06f * n - (c < 0.02f ? 0.18f : 0.0f);
        return {v, v * 0.94f, v * 0.84f, 1};
      }
    }
    return {1, 0, 1, 1};
  });
}

// On concrete the white paint gets a dark outline, or it hardly shows.
bool          g_outline = false;
const KitRGBA OUTLINE   = {0.16f, 0.16f, 0.16f, 1};

void paint_rect(KitImage& im, float x0, float y0, float x1, float y1, KitRGBA c) {
  const float o = 1.5f * g_k;
  if (g_outline && c.r > 0.9f && c.b > 0.9f) kit_rect(im, x0 - o, y0 - o, x1 + o, y1 + o, OUTLINE);
  kit_paint(im, x0, y0, x1, y1, c, [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}
// Glyph width, gap and stroke in 128-wide pixels; y0 and gh in the image's.
void paint_text(KitImage& im, const std::string& t, float cx, float y0, float gw, float gh, float gap, float stroke) {
  const float k = g_k;
  if (g_outline) kit_text(im, t, cx, y0 - 1.5f * k, (gw + 3) * k, gh + 3 * k, (gap - 3) * k, (stroke + 3) * k, OUTLINE);
  kit_text(im, t, cx, y0, gw * k, gh, gap * k, stroke * k, PAINT);
}

void edge_stripes(KitImage& im) {
  const float k = g_k, w = (float)im.w;
  paint_rect(im, 2 * k, 0, 5 * k, (float)im.h, PAINT);
  paint_rect(im, w - 5 * k, 0, w - 2 * k, (float)im.h, PAINT);
}
void centre_dash(KitImage& im, float y0, float y1) {
  paint_rect(im, im.w * 0.5f - 2 * g_k, y0, im.w * 0.5f + 2 * g_k, y1, PAINT);
}

// n stripes each side of the centre line, between x 0.09 and 0.46 of the
// width, 'stripe_w' 128-wide pixels each.
void stripes(KitImage& im, int per_side, float y0, float y1, float stripe_w) {
  const float w = (float)im.w, sw = stripe_w * g_k, span = w * 0.37f, pitch = span / (float)per_side;
  for (int i = 0; i < per_side; ++i) {
    const float a = w * 0.09f + pitch * (float)i + (pitch - sw) * 0.5f;
    paint_rect(im, a, y0, a + sw, y1, PAINT);
    paint_rect(im, w - a - sw, y0, w - a, y1, PAINT);
  }
}

// An arrow along the centre line, pointing +t.
void arrow(KitImage& im, float y0, float y1, KitRGBA c) {
  const float cx = im.w * 0.5f, head = (y1 - y0) * 0.35f, k = g_k;
  paint_rect(im, cx - 1.5f * k, y0, cx + 1.5f * k, y1 - head * 0.5f, c);
  kit_paint(im, cx - 9 * k, y1 - head, cx + 9 * k, y1, c, [&](float x, float y) {
    return y >= y1 - head && y <= y1 && std::fabs(x - cx) <= 9.0f * k * (y1 - y) / head;
  });
}

// A chevron pointing +t, its arms 'stroke' 128-wide pixels thick.
void chevron(KitImage& im, float y_apex, float drop, float stroke, KitRGBA c) {
  stroke *= g_k;
  const float cx = im.w * 0.5f, half = im.w * 0.5f - 6 * g_k;
  kit_paint(im, 0, y_apex - drop - stroke * 2, (float)im.w, y_apex + stroke, c, [&](float x, float y) {
    const float arm = y_apex - drop * std::fabs(x - cx) / half;  // centre of the arm at x
    return std::fabs(x - cx) <= half && y <= arm && y >= arm - stroke;
  });
}

KitImage paved(Surface s, const std::string& name) {
  // The section's length: plain sections square; letters, numbers and the
  // blank designator a quarter, "rway_semi" half the width.
  const bool quarter = name == "rway_L" || name == "rway_C" || name == "rway_R" || name == "rway_space" ||
                       (name.compare(0, 5, "rway_") == 0 && name.size() <= 7 && name[5] >= '0' && name[5] <= '9');
  const bool shoulder = name.compare(0, 13, "rway_shoulder") == 0;
  const int  P = PAVED_SCALE, w = shoulder ? 64 * P : RW * P;
  const int  h = shoulder ? 64 * P : quarter ? RW * P / 4 : name == "rway_semi" ? RW * P / 2 : RW * P;
  KitImage   im(w, h, false);
  g_k = (float)P;
  struct Reset {
    ~Reset() { g_k = 1; }
  } reset;
  surface(im, s, seed_of(name) + (uint32_t)s);
  g_outline     = s == CONCRETE && !shoulder;
  const float H = (float)h;
  if (name == "rway_pave" || name == "rway_turn") return im;
  if (shoulder) {  // a weathered, lighter strip with a yellow edge line on the runway side
    for (float& v : im.px) v = v * 0.85f + 0.08f;
    const bool left = name == "rway_shoulder_l";
    paint_rect(im, left ? 60.0f * P : 0.0f, 0, left ? 64.0f * P : 4.0f * P, H, YELLOW);
    return im;
  }
  if (name == "rway_blas") {  // yellow chevrons pointing toward the runway
    chevron(im, H * 0.45f, H * 0.3f, 6, YELLOW);
    chevron(im, H * 0.95f, H * 0.3f, 6, YELLOW);
    return im;
  }
  edge_stripes(im);
  if (name == "rway_dis1" || name == "rway_dis2") {
    arrow(im, H * 0.15f, H * 0.85f, PAINT);
  } else if (name == "rway_dis3") {  // the arrow and the row of arrowheads before the threshold bar
    arrow(im, H * 0.1f, H * 0.6f, PAINT);
    const float hw = 9.0f * P, hl = 14.0f * P;
    for (int i = -2; i <= 2; ++i) {
      if (i == 0) continue;
      const float cx = w * 0.5f + (float)i * w * 0.17f, y1 = H * 0.92f;
      kit_paint(im, cx - hw, y1 - hl, cx + hw, y1, PAINT, [&](float x, float y) {
        return y >= y1 - hl && y <= y1 && std::fabs(x - cx) <= hw * (y1 - y) / hl;
      });
    }
  } else if (name == "rway_thr0") {  // a threshold bar and the start of the centre line
    paint_rect(im, 5.0f * P, H * 0.06f, (float)w - 5.0f * P, H * 0.11f, PAINT);
    centre_dash(im, H * 0.55f, H);
  } else if (name == "rway_thr1") {
    stripes(im, 4, H * 0.08f, H * 0.9f, 6);
  } else if (name == "rway_thr2") {
    stripes(im, 6, H * 0.08f, H * 0.9f, 4);
  } else if (name == "rway_L" || name == "rway_C" || name == "rway_R") {
    paint_text(im, name.substr(5), w * 0.5f, H * 0.1f, 15, H * 0.8f, 0, 3.5f);
  } else if (quarter && name != "rway_space") {
    paint_text(im, name.substr(5), w * 0.5f, H * 0.1f, 13, H * 0.8f, 5, 3.5f);
  } else if (name == "rway_semi") {
    centre_dash(im, H * 0.2f, H * 0.8f);
  } else if (name == "rway_fdmk") {  // the two aiming-point blocks
    paint_rect(im, w * 0.27f, H * 0.1f, w * 0.39f, H * 0.9f, PAINT);
    paint_rect(im, w * 0.61f, H * 0.1f, w * 0.73f, H * 0.9f, PAINT);
    centre_dash(im, H * 0.2f, H * 0.8f);
  } else if (name == "rway_tdz1" || name == "rway_tdz2" || name == "rway_tdz3") {
    const int bars = name[8] - '0';
    for (int i = 0; i < bars; ++i) {
      const float a = w * 0.24f + (float)i * 7.0f * P;
      paint_rect(im, a, H * 0.25f, a + 4.0f * P, H * 0.75f, PAINT);
      paint_rect(im, w - a - 4.0f * P, H * 0.25f, w - a, H * 0.75f, PAINT);
    }
    centre_dash(im, H * 0.2f, H * 0.8f);
  } else if (name == "rway_line") {
    centre_dash(im, H * 0.2f, H * 0.8f);
  }
  return im;
}

// Unpaved strips: the surface with its edges fading out (and, on the end
// segments, its far end toward the runway's end).
KitImage unpaved(Surface s, bool end_segment) {
  KitImage im(RW, RW, true);
  surface(im, s, 40u + (uint32_t)s);
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      const float u = (x + 0.5f) / RW, v = (y + 0.5f) / RW;
      float       a = smooth(0.0f, 0.16f, u) * smooth(0.0f, 0.16f, 1 - u);
      if (end_segment) a *= smooth(0.0f, 0.3f, v);
      im.at(x, y)[3] = a;
    }
  return im;
}

KitImage helipad(Surface s) {
  const bool alpha = s == GRASS || s == DIRT;
  KitImage   im(RW, RW, alpha);
  surface(im, s, 60u + (uint32_t)s);
  const float c = RW * 0.5f;
  const KitRGBA mark = s == GRASS || s == DIRT ? KitRGBA{0.95f, 0.95f, 0.93f, 1} : PAINT;
  kit_paint(im, 0, 0, RW, RW, mark, [&](float x, float y) {
    const float r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
    return r > RW * 0.40f && r < RW * 0.44f;
  });
  kit_text(im, "H", c, RW * 0.27f, RW * 0.3f, RW * 0.46f, 0, 7, mark);
  if (alpha)
    for (int y = 0; y < RW; ++y)
      for (int x = 0; x < RW; ++x) {
        const float r  = std::sqrt((x + 0.5f - c) * (x + 0.5f - c) + (y + 0.5f - c) * (y + 0.5f - c)) / c;
        im.at(x, y)[3] = 1 - smooth(0.88f, 1.0f, r);
      }
  return im;
}

// Near-white (the runway image shows through unchanged) with dark rubber
// along the two main-wheel tracks; white at every edge, since it clamps.
KitImage skids() {
  KitImage im(128, 128, true);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float u = x / 128, v = y / 128;
    float       rub = 0;
    for (float track : {0.38f, 0.62f}) rub += std::exp(-std::pow((u - track) / 0.06f, 2));
    rub *= 0.3f + 0.7f * tile_noise(x, y, 128, 128, 16, 4, 9);
    rub *= smooth(0.0f, 0.15f, v) * smooth(0.0f, 0.15f, 1 - v) * smooth(0.0f, 0.1f, u) * smooth(0.0f, 0.1f, 1 - u);
    const float k = 1 - 0.6f * clamp01(rub);
    return {k, k, k, 1};
  });
  return im;
}

KitImage taxiline() {
  KitImage im(64, 64, false);
  surface(im, ASPHALT, 77);
  paint_rect(im, 22, 0, 42, 64, {0.05f, 0.05f, 0.05f, 1});
  paint_rect(im, 26, 0, 38, 64, YELLOW);
  return im;
}

// ---------------------------------------------------------------------------
// World images
// ---------------------------------------------------------------------------

KitImage flat_map(KitRGBA a, KitRGBA b, uint32_t seed) {
  KitImage im(64, 64, false);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float n = tile_noise(x, y, 64, 64, 16, 3, seed);
    return {a.r + (b.r - a.r) * n, a.g + (b.g - a.g) * n, a.b + (b.b - a.b) * n, 1};
  });
  return im;
}

// The chart's height tints, read along the bottom row from 0 ft (s = 0) to
// 10,000 ft (s = 1); every row the same.
KitImage sec_colors() {
  static const KitRGBA stops[] = {{0.55f, 0.72f, 0.45f, 1}, {0.78f, 0.82f, 0.52f, 1}, {0.9f, 0.82f, 0.55f, 1},
                                  {0.8f, 0.62f, 0.4f, 1},   {0.62f, 0.45f, 0.32f, 1}, {0.92f, 0.92f, 0.92f, 1}};
  KitImage             im(256, 4, false);
  shade(im, [&](float x, float) -> KitRGBA {
    const float f = x / 256 * 5;
    const int   i = f >= 5 ? 4 : (int)f;
    const float t = f - (float)i;
    const KitRGBA a = stops[i], b = stops[i + 1];
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
  });
  return im;
}

// A dark wire whose alpha falls with the depth coordinate s. The terrain
// pass gives the wire layer s = the window depth, about 1 - near / distance:
// every wire farther than a few near distances has s above 0.99, so the
// fade lives in the last texels of the widest image the texture manager
// takes. Opaque to about 400 near distances (a kilometre or more, by the
// near plane), gone by 2,000, falling with the logarithm of the distance.
KitImage powerlines() {
  constexpr int W = 1024;
  KitImage      im(W, 4, true);
  shade(im, [&](float x, float) -> KitRGBA {
    const double s     = (double)x / W;
    const double ratio = 1.0 / std::max(1.0 - s, 1.0e-9);  // distance over the near distance
    const double f     = std::log(ratio / 400.0) / std::log(2000.0 / 400.0);
    return {0.12f, 0.12f, 0.13f, (float)std::clamp(1.0 - f, 0.0, 1.0)};
  });
  return im;
}

// Seven bands of 34/256, each a vehicle's side from the front (s 0) to the
// rear (s 1), ground (t 0) to roof: bands 0 to 3 the cars' paints, 4 the
// police car (black with white doors), 5 the fire engine (red, a white
// stripe, windows only in the cab over the front axle), 6 the tractor (green,
// the glazed cab over the rear wheels). The boat stretches all seven over its
// hull.
KitImage cars() {
  KitImage             im(64, 256, false);
  static const KitRGBA body[7] = {{0.7f, 0.1f, 0.1f, 1},  {0.15f, 0.25f, 0.6f, 1}, {0.85f, 0.85f, 0.82f, 1},
                                  {0.2f, 0.45f, 0.25f, 1}, {0.1f, 0.1f, 0.1f, 1},   {0.78f, 0.08f, 0.06f, 1},
                                  {0.25f, 0.5f, 0.15f, 1}};
  // Window spans along the side, in texels of s: the cars' cabin, the
  // fire engine's cab, the tractor's cab.
  static const float win_s[7][2] = {{10, 54}, {10, 54}, {10, 54}, {10, 54}, {10, 54}, {1, 12}, {34, 60}};
  const KitRGBA      glass       = {0.15f, 0.2f, 0.25f, 1};
  kit_fill(im, {0.3f, 0.3f, 0.3f, 1});
  for (int b = 0; b < 7; ++b) {
    const float y0 = 34.0f * b;
    kit_rect(im, 0, y0, 64, y0 + 33, body[b]);
    if (b == 4) kit_rect(im, 18, y0 + 7, 46, y0 + 19, {0.92f, 0.92f, 0.9f, 1});         // white doors
    if (b == 5) kit_rect(im, 0, y0 + 12, 64, y0 + 15, {0.95f, 0.95f, 0.9f, 1});         // reflective stripe
    kit_rect(im, win_s[b][0], y0 + 19, win_s[b][1], y0 + 29, glass);                      // windows
    kit_rect(im, 0, y0 + 2, 64, y0 + 7, {0.08f, 0.08f, 0.08f, 1});                       // wheels' shadow line
    kit_rect(im, 0, y0 + 10, 4, y0 + 15, {1, 0.95f, 0.8f, 1});                           // head lamp
    kit_rect(im, 60, y0 + 10, 64, y0 + 15, {0.8f, 0.05f, 0.05f, 1});                     // tail lamp
  }
  return im;
}

// The canopy: red and white gores around the hemisphere.
KitImage chute() {
  KitImage im(64, 64, false);
  shade(im, [&](float x, float) -> KitRGBA {
    return ((int)(x / 8) % 2) ? KitRGBA{0.92f, 0.92f, 0.9f, 1} : KitRGBA{0.82f, 0.12f, 0.08f, 1};
  });
  return im;
}

// 35 frames of 204 x 146 pixels, 5 across and 7 down from the bottom-left:
// a ball circling a dial, and the frame's number.
KitImage movie() {
  KitImage im(1024, 1024, false);
  kit_fill(im, {0.05f, 0.05f, 0.08f, 1});
  for (int f = 0; f < 35; ++f) {
    const float x0 = (float)(f % 5) * 204, y0 = (float)(f / 5) * 146;
    kit_rect(im, x0 + 2, y0 + 2, x0 + 202, y0 + 144, {0.16f, 0.3f, 0.5f, 1});
    const float a = 2 * PI * (float)f / 35, cx = x0 + 70, cy = y0 + 73;
    kit_disc(im, cx, cy, 50, {0.25f, 0.42f, 0.65f, 1});
    kit_disc(im, cx + 38 * std::cos(a), cy + 38 * std::sin(a), 11, {0.95f, 0.8f, 0.2f, 1});
    kit_text(im, std::to_string(f + 1), x0 + 160, y0 + 55, 16, 36, 4, 4, {0.95f, 0.95f, 0.95f, 1});
  }
  return im;
}

// Legs (t 0-0.35), torso (0.35-0.75), neck (0.75-0.8) and head (0.8-1) in
// s 0-0.75; the arms in s 0.75-1, t 0.35-0.75.
KitImage person() {
  KitImage im(32, 64, false);
  kit_rect(im, 0, 0, 24, 22.4f, {0.15f, 0.18f, 0.35f, 1});
  kit_rect(im, 0, 22.4f, 24, 48, {0.85f, 0.45f, 0.1f, 1});
  kit_rect(im, 0, 48, 24, 51.2f, {0.86f, 0.66f, 0.52f, 1});
  kit_rect(im, 0, 51.2f, 24, 64, {0.86f, 0.66f, 0.52f, 1});
  kit_rect(im, 0, 59, 24, 64, {0.3f, 0.2f, 0.1f, 1});  // hair
  kit_rect(im, 24, 22.4f, 32, 48, {0.85f, 0.45f, 0.1f, 1});
  kit_rect(im, 24, 22.4f, 32, 26, {0.86f, 0.66f, 0.52f, 1});  // hands (arms map upside down)
  return im;
}

KitImage balloon(int n) {
  static const KitRGBA a[4] = {{0.85f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.8f, 1}, {0.1f, 0.6f, 0.2f, 1},
                               {0.6f, 0.15f, 0.6f, 1}};
  static const KitRGBA b[4] = {{0.95f, 0.85f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.95f, 0.6f, 0.1f, 1},
                               {0.95f, 0.9f, 0.3f, 1}};
  KitImage im(64, 64, false);
  shade(im, [&](float x, float y) -> KitRGBA {
    const bool band = y > 36 && y < 46;
    return (((int)(x / 8) % 2) ^ band) ? b[n] : a[n];
  });
  return im;
}

// The carrier's flight deck, laid from above over the ship's x -35 to 36 m
// (s 0 to 1) and z 160 to -154 m (t 0 to 1, stern to bow): dark non-skid,
// the angled landing area's edge lines under its edge lights and its dashed
// centre line under the centre-line lights, four arresting wires across it
// in the wire zone (z 76 to 136), the bow's axial line, and the catapult's
// slot running forward from its hook-up zone (x -16.5 to -8.5, z -59 to
// -51), the zone outlined in yellow.
KitImage deck() {
  KitImage im(128, 512, false);
  surface(im, ASPHALT, 31);
  for (float& v : im.px) v = v * 0.9f + 0.1f;
  const float sx = 128.0f / 71.0f, sz = 512.0f / 314.0f;  // pixels per metre
  auto px = [&](float x) { return (x + 35.0f) * sx; };
  auto pz = [&](float z) { return (160.0f - z) * sz; };
  // A stripe of width w (m) from ship point (x0, z0) to (x1, z1); dashed
  // with 'on' metres painted of every 'period' when period > 0.
  auto stripe = [&](float x0, float z0, float x1, float z1, float w, KitRGBA c, float on, float period) {
    const float ax = px(x0), ay = pz(z0), bx = px(x1), by = pz(z1);
    const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const float len_m = std::sqrt((x1 - x0) * (x1 - x0) + (z1 - z0) * (z1 - z0));
    kit_paint(im, std::fmin(ax, bx) - 3, std::fmin(ay, by) - 3, std::fmax(ax, bx) + 3, std::fmax(ay, by) + 3, c,
              [&](float x, float y) {
                const float u = ((x - ax) * dx + (y - ay) * dy) / len2;
                if (u < 0 || u > 1) return false;
                const float ex = (ax + u * dx - x) / sx, ey = (ay + u * dy - y) / sz;  // metres off the line
                if (ex * ex + ey * ey > 0.25f * w * w) return false;
                return period <= 0 || std::fmod(u * len_m, period) < on;
              });
  };
  const KitRGBA WIRE = {0.06f, 0.06f, 0.07f, 1};
  // The angled deck: edges under lights 0 to 19 and 41 to 62, the centre
  // line under lights 20 to 40 (the light rows of the carrier's model).
  stripe(-10.5f, 158.73f, -10.5f - 1.2894737f * 19, 158.73f - 10.775263f * 19, 0.9f, PAINT, 0, 0);
  stripe(13.0f, 154.94f, 13.0f - 1.4947618f * 21, 154.94f - 10.759048f * 21, 0.9f, PAINT, 0, 0);
  stripe(1.25f, 156.835f, -26.695f, -58.5f, 0.9f, PAINT, 6.0f, 12.0f);
  // Four wires across the angled deck, square to its centre line.
  const float cx = -27.945f / 217.15f, cz = -215.335f / 217.15f;  // along the centre line
  for (float z : {88.0f, 100.0f, 112.0f, 124.0f}) {
    const float t = (156.835f - z) / 215.335f, x = 1.25f - 27.945f * t;
    stripe(x - 12.0f * -cz, z - 12.0f * cx, x + 12.0f * -cz, z + 12.0f * cx, 0.5f, WIRE, 0, 0);
  }
  // The bow's axial line and the catapult slot from its zone towards the bow.
  stripe(0.0f, -56.0f, 0.0f, -150.0f, 0.9f, PAINT, 6.0f, 12.0f);
  stripe(-12.5f, -55.0f, -9.1f, -150.0f, 0.6f, WIRE, 0, 0);
  kit_paint(im, px(-17.0f), pz(-50.5f), px(-8.0f), pz(-59.5f), YELLOW, [&](float x, float y) {
    const bool in_out = x >= px(-17.0f) && x < px(-8.0f) && y >= pz(-50.5f) && y < pz(-59.5f);
    const bool in_in  = x >= px(-16.0f) && x < px(-9.0f) && y >= pz(-51.5f) && y < pz(-58.5f);
    return in_out && !in_in;
  });
  return im;
}

// Cells of the ships' and sea structures' faces (s range, t range):
// A plating (0-0.25, 0.5-1); B superstructure with windows (0.25-0.5,
// 0.5-1); C painted steel (0.25-0.5, 0-0.5); the hull (0.5-0.75, 0.5-1),
// keel at t 0.5, waterline at 0.75, hull top at 1: red below the water, a
// black boot top, haze grey above; the carrier's island (0.75-1, 0.5-1)
// in four bands from the deck up: the base with its doors, the lower
// levels with portholes, the bridge levels with their window rows, the roof
// edge.
KitImage surfaces() {
  KitImage im(128, 128, false);
  const KitRGBA HAZE = {0.45f, 0.47f, 0.5f, 1}, WINDOW = {0.1f, 0.13f, 0.18f, 1};
  kit_fill(im, HAZE);
  kit_rect(im, 0, 64, 32, 128, {0.42f, 0.44f, 0.48f, 1});
  for (int r = 0; r < 4; ++r) kit_rect(im, 0, 64.0f + 16 * r, 32, 64.5f + 16 * r, {0.36f, 0.38f, 0.42f, 1});
  kit_rect(im, 32, 64, 64, 128, {0.78f, 0.78f, 0.76f, 1});
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) kit_rect(im, 35.0f + c * 7.5f, 72.0f + r * 14, 39.0f + c * 7.5f, 78.0f + r * 14, WINDOW);
  kit_rect(im, 32, 0, 64, 64, {0.32f, 0.33f, 0.3f, 1});
  // The hull.
  kit_rect(im, 64, 64, 96, 95, {0.45f, 0.1f, 0.08f, 1});
  kit_rect(im, 64, 95, 96, 98.5f, {0.06f, 0.06f, 0.07f, 1});
  kit_rect(im, 64, 98.5f, 96, 128, HAZE);
  // The island's bands (0.5 + 0.5 of 0-0.234, 0.234-0.398, 0.398-0.914,
  // 0.914-1 of its height).
  const float b0 = 64 + 64 * 0.234f, b1 = 64 + 64 * 0.398f, b2 = 64 + 64 * 0.914f;
  kit_rect(im, 96, 64, 128, 128, HAZE);
  kit_rect(im, 100, 64, 106, 64 + 0.8f * (b0 - 64), {0.3f, 0.32f, 0.35f, 1});  // doors
  kit_rect(im, 116, 64, 122, 64 + 0.8f * (b0 - 64), {0.3f, 0.32f, 0.35f, 1});
  for (int c = 0; c < 6; ++c) kit_disc(im, 99.0f + c * 5.2f, 0.5f * (b0 + b1), 1.1f, WINDOW);  // portholes
  for (int r = 0; r < 3; ++r) {
    const float y = b1 + (b2 - b1) * (0.18f + 0.3f * r);
    kit_rect(im, 97, y, 127, y + (r == 2 ? 5.0f : 3.5f), WINDOW);  // window rows, the bridge's deepest
  }
  kit_rect(im, 96, b2, 128, 128, {0.3f, 0.31f, 0.33f, 1});
  return im;
}

// A soft round puff; 'top' flattens its base and brightens its crown.
void puff(KitImage& im, float x0, float y0, float size, uint32_t seed, bool top, float grey) {
  const float c = size * 0.5f;
  for (int y = (int)y0; y < (int)(y0 + size); ++y)
    for (int x = (int)x0; x < (int)(x0 + size); ++x) {
      const float u = (x + 0.5f - x0 - c) / c, v = (y + 0.5f - y0 - c) / c;
      const float n = tile_noise(x + 0.5f - x0, y + 0.5f - y0, (int)size, (int)size, (int)size / 4, 3, seed);
      float       r = std::sqrt(u * u + v * v) + 0.35f * (n - 0.5f);
      float       a = 1 - smooth(0.45f, 0.95f, r);
      float       b = grey;
      if (top) {
        a *= smooth(-0.55f, -0.2f, v);
        b = grey * (0.85f + 0.15f * clamp01(v + 0.5f));
      }
      float* p = im.at(x, y);
      p[0] = p[1] = p[2] = b;
      p[3]          = a;
    }
}

KitImage puff_cloud() {
  KitImage im(256, 256, true);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      puff(im, col * 64.0f, row * 64.0f, 64, 200u + (uint32_t)(row * 4 + col), row == 3, row == 3 ? 1.0f : 0.95f);
  return im;
}

// Near white: the palette gives each kind its colour (white contrails and
// spray, black smoke), the image only the shape and a little shading; a grey
// image made every white puff a grey one, contrails drawn as smoke.
KitImage puff_smoke() {
  KitImage im(64, 64, true);
  puff(im, 0, 0, 64, 300, false, 0.95f);
  return im;
}

// Twelve frames stacked along t, frame f from f/12: flickering tongues.
KitImage fire() {
  KitImage im(64, 256, true);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float fh = 256.0f / 12, f = std::floor(y / fh), v = (y - f * fh) / fh, u = x / 64;
    const float n = tile_noise(x, y * 0.5f + f * 37, 64, 256, 16, 3, 400);
    const float width = 0.42f * (1 - v) * (0.7f + 0.6f * n);
    const float a = clamp01(1 - std::fabs(u - 0.5f) / (width + 1e-3f)) * smooth(1.0f, 0.7f, v) * smooth(0.0f, 0.08f, v);
    const float heat = clamp01(a * 1.4f);
    return {1.0f, 0.35f + 0.6f * heat * (1 - v), 0.05f + 0.4f * heat * heat * (1 - v), a};
  });
  return im;
}

// An engine flame along t, hot at t = 0, fading to nothing at every edge
// (these slots clamp).
KitImage flame(KitRGBA core, KitRGBA outer, float length, int shocks) {
  KitImage im(32, 128, true);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float u = (x / 32 - 0.5f) * 2, v = y / 128;
    const float r = 0.7f * (1 - v / length) + 0.05f;
    float       a = clamp01(1 - std::fabs(u) / r) * smooth(length, length * 0.6f, v);
    if (shocks) a *= 0.75f + 0.25f * std::cos(v * PI * 2 * (float)shocks);
    a *= smooth(0.0f, 0.05f, v) * smooth(0.0f, 0.05f, 1 - v);
    const float k = clamp01(1 - std::fabs(u) / (r * 0.5f));
    return {outer.r + (core.r - outer.r) * k, outer.g + (core.g - outer.g) * k, outer.b + (core.b - outer.b) * k, a};
  });
  return im;
}

// The landing light's pool: bright in the middle, black at the edges (clamped).
KitImage landing_light() {
  KitImage im(64, 64, false);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float r = std::sqrt((x - 32) * (x - 32) + (y - 32) * (y - 32)) / 32;
    const float k = 1 - smooth(0.15f, 0.95f, r);
    return {k, k, k * 0.95f, 1};
  });
  return im;
}

KitImage sun_glow() {
  KitImage im(64, 64, true);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float r = std::sqrt((x - 32) * (x - 32) + (y - 32) * (y - 32)) / 32;
    return {1, 0.95f, 0.85f, clamp01(std::pow(clamp01(1 - r), 2.2f))};
  });
  return im;
}

// Light sprites: lower half glow (s 0-0.25) and ground splash (0.25-0.5),
// upper half the sun's disc (s 0-0.25) and the flare (0.25-0.5); the glare
// the right half.
KitImage lights() {
  KitImage im(256, 256, true);
  shade(im, [&](float x, float y) -> KitRGBA {
    if (x < 64 && y < 128) {  // a round glow
      const float r = std::sqrt((x - 32) * (x - 32) + (y - 64) * (y - 64)) / 32;
      return {1, 1, 1, clamp01(std::pow(clamp01(1 - r), 1.6f))};
    }
    if (x < 128 && y < 128) {  // a splash stretched along t
      const float u = (x - 96) / 32, v = (y - 64) / 64;
      const float r = std::sqrt(u * u + v * v);
      return {1, 1, 1, 0.8f * clamp01(1 - smooth(0.3f, 1.0f, r))};
    }
    if (x < 64) {  // the sun's disc, a sharp edge and a thin halo
      // The cell is 64 x 128 texels and is drawn on a square quad: the disc
      // is an ellipse twice as tall as wide here, round on the screen.
      const float u = (x - 32) / 32, v = (y - 192) / 64;
      const float r = std::sqrt(u * u + v * v);
      return {1, 1, 0.95f, r < 0.55f ? 1.0f : clamp01(0.35f * (1 - r) / 0.45f)};
    }
    if (x < 128) {  // the flare of landing, taxi and strobe lights
      // 64 x 128 texels on a square quad, like the sun's disc: an ellipse
      // here, round on the screen. Opaque in a small core so that the
      // light's own alpha decides its strength; no light beyond the edge.
      const float u = (x - 96) / 32, v = (y - 192) / 64;
      const float r = std::sqrt(u * u + v * v);
      return {1, 1, 1, clamp01((1 - r) / 0.9f)};
    }
    // Glare: a bright centre and rays.
    const float u = (x - 192) / 64, v = (y - 128) / 128;
    const float r = std::sqrt(u * u + v * v), ang = std::atan2(v, u);
    const float rays = std::pow(std::fabs(std::cos(ang * 3)), 24.0f);
    return {1, 1, 1, clamp01(std::pow(clamp01(1 - r), 3.0f) + 0.5f * rays * clamp01(1 - r))};
  });
  return im;
}

// Moon phase of image NN: 23 new, 17 first quarter, 12 full, 6 last quarter
// (the elongation in degrees between them, from the image number).
KitImage moon(int nn) {
  static const float at_n[5] = {23, 17, 12, 6, 0}, elong[5] = {0, 90, 180, 270, 360};
  float e = 0;
  for (int i = 0; i < 4; ++i)
    if ((float)nn <= at_n[i] && (float)nn >= at_n[i + 1])
      e = elong[i] + (elong[i + 1] - elong[i]) * (at_n[i] - (float)nn) / (at_n[i] - at_n[i + 1]);
  const float ce = std::cos(e * PI / 180);
  KitImage    im(64, 64, true);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float u = (x - 32) / 30, v = (y - 32) / 30;
    const float r2 = u * u + v * v;
    if (r2 > 1.0f) return {0, 0, 0, 0};
    const float edge = 1 - smooth(0.94f, 1.0f, std::sqrt(r2));
    const float half = std::sqrt(1 - v * v);
    // Waxing the right side is lit, waning the left; the terminator is an
    // ellipse of half-width cos(e) of the disc's.
    const bool  lit  = e <= 180 ? u > ce * half : u < -ce * half;
    const float mare = tile_noise(x, y, 64, 64, 16, 3, 500 + 0);
    const float g    = 0.78f + 0.2f * mare;
    return lit ? KitRGBA{g, g, g * 0.96f, edge} : KitRGBA{0.1f, 0.1f, 0.12f, 0.1f * edge};
  });
  return im;
}

// A curtain of light rising from its lower edge, with rays; the two halves
// are drawn as one sheet.
KitImage aurora(int n) {
  KitImage im(128, 64, true);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float u = x / 128, v = y / 64;
    const float rays = tile_noise(x, 0, 128, 64, 8, 3, 600u + (uint32_t)n);
    const float a = clamp01(std::pow(1 - v, 0.7f) * (0.3f + 0.9f * rays)) * smooth(0.0f, 0.12f, u) *
                    smooth(0.0f, 0.12f, 1 - u) * smooth(0.0f, 0.05f, v);
    return {0.3f + 0.5f * v, 1.0f - 0.3f * v, 0.45f + 0.4f * v, a};
  });
  return im;
}

KitImage fence() {
  KitImage im(64, 64, true);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float a = std::fmod(x + y, 16.0f), b = std::fmod(x - y + 64, 16.0f);
    const bool  wire = a < 1.5f || b < 1.5f || y < 3 || y > 61;
    return {0.6f, 0.62f, 0.63f, wire ? 1.0f : 0.0f};
  });
  return im;
}

// Frost: feathery crystals of the noise's ridges, thin and white.
KitImage ice() {
  KitImage im(128, 128, true);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float n = tile_noise(x, y, 128, 128, 32, 4, 700);
    const float ridge = 1 - std::fabs(n - 0.5f) * 2;
    return {0.92f, 0.96f, 1.0f, clamp01(0.25f + 0.6f * std::pow(ridge, 6.0f))};
  });
  return im;
}

// Scratches: thin light lines that wrap at every edge.
KitImage scratches() {
  KitImage im(128, 128, true);
  kit_fill(im, {1, 1, 1, 0});
  for (int i = 0; i < 40; ++i) {
    const float x0 = 128 * lattice_hash01(i, 1, 800), y0 = 128 * lattice_hash01(i, 2, 800);
    const float ang = PI * lattice_hash01(i, 3, 800), len = 10 + 40 * lattice_hash01(i, 4, 800);
    const float dx = std::cos(ang), dy = std::sin(ang);
    for (int k = 0; k < (int)(len * 2); ++k) {
      const int x = ((int)(x0 + dx * k * 0.5f) % 128 + 128) % 128, y = ((int)(y0 + dy * k * 0.5f) % 128 + 128) % 128;
      im.at(x, y)[3] = 0.5f;
    }
  }
  return im;
}

KitImage snow() {
  KitImage im(64, 64, true);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float n = tile_noise(x, y, 64, 64, 16, 3, 900);
    return {0.95f, 0.96f, 1.0f, clamp01(0.55f + 0.45f * n)};
  });
  return im;
}

// Static: grey noise, tiling (a hash of the wrapped pixel).
KitImage static_noise() {
  KitImage im(64, 64, true);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float g = lattice_hash01((uint32_t)x, (uint32_t)y, 1000);
    return {g, g, g, 0.5f + 0.5f * lattice_hash01((uint32_t)x, (uint32_t)y, 1001)};
  });
  return im;
}

// The wake's two ribbons, each tiling along its length (t): the left half
// (s 0-0.5) the churned centre, whitest in its middle; the right half an
// edge ribbon, foam on its inner side (s 1, the side that starts towards the
// track) thinning to nothing on its outer side (s 0.5).
KitImage wake() {
  KitImage im(64, 128, true);
  shade(im, [&](float x, float y) -> KitRGBA {
    const float n = tile_noise(x, y, 64, 128, 16, 3, 1100);
    float       a;
    if (x < 32) a = (1 - std::fabs((x / 32 - 0.5f) * 2)) * (0.35f + 0.75f * n);
    else a = smooth(0.0f, 1.0f, (x - 32) / 32) * (0.25f + 0.85f * n);
    return {0.95f, 0.97f, 1.0f, clamp01(a)};
  });
  return im;
}

// Cracks radiating from the centre, with a few rings.
KitImage win_damage() {
  KitImage im(128, 128, true);
  kit_fill(im, {1, 1, 1, 0});
  for (int i = 0; i < 14; ++i) {
    float       x = 64, y = 64, ang = 2 * PI * (float)i / 14 + 0.3f * lattice_hash01(i, 0, 1200);
    const float len = 30 + 30 * lattice_hash01(i, 1, 1200);
    for (float d = 0; d < len; d += 0.5f) {
      ang += 0.04f * (lattice_hash01(i, (uint32_t)(d * 2), 1201) - 0.5f);
      x += 0.5f * std::cos(ang);
      y += 0.5f * std::sin(ang);
      if (x < 0 || y < 0 || x >= 128 || y >= 128) break;
      im.at((int)x, (int)y)[3] = 0.85f;
    }
  }
  kit_paint(im, 0, 0, 128, 128, {1, 1, 1, 0.7f}, [&](float x, float y) {
    const float r = std::sqrt((x - 64) * (x - 64) + (y - 64) * (y - 64));
    return std::fabs(r - 12) < 0.6f || std::fabs(r - 26) < 0.6f;
  });
  return im;
}

// ---------------------------------------------------------------------------
// Sea: a 200 m tile of travelling waves. Every wave has a whole number of
// crests across the tile both ways (so it tiles) and turns a whole number of
// times over the 16 frames (so the loop is smooth); the states grow in
// height, roughness and foam.
// ---------------------------------------------------------------------------
KitImage sea(int state, int frame) {
  constexpr int N = 64;
  KitImage      im(N, N, false);
  const float   s     = (float)(state - 1) / 6;  // 0 calm .. 1 high
  const float   phase = 2 * PI * (float)(frame - 1) / 16;
  struct Wave {
    int   kx, ky, turns;
    float amp;
  };
  // Mostly running one way (the wind's), so the crests come out long.
  static const Wave waves[] = {{0, 2, 1, 1.0f}, {1, 3, 1, 0.8f}, {-1, 3, 2, 0.6f}, {1, 5, 2, 0.5f},
                               {-2, 6, 3, 0.35f}, {2, 7, 3, 0.3f}, {-1, 9, 4, 0.2f}, {3, 10, 4, 0.18f},
                               {-3, 11, 5, 0.12f}, {2, 12, 6, 0.1f}};
  shade(im, [&](float x, float y) -> KitRGBA {
    float h = 0, total = 0;
    int   i = 0;
    for (const Wave& w : waves) {
      // Calm seas keep only the long swells; rough ones all the chop.
      const float weight = w.amp * (i < 4 ? 1.0f : 0.25f + 0.75f * s);
      h += weight * std::sin(2 * PI * (w.kx * x + w.ky * y) / N - phase * (float)w.turns + (float)i * 1.7f);
      total += weight;
      ++i;
    }
    h /= total;  // -1..1
    const float deep = 0.35f + 0.25f * s;
    float       r = 0.05f + 0.04f * h, g = 0.2f + 0.06f * h + 0.05f * (1 - deep), b = 0.32f + 0.08f * h;
    // Foam on the highest crests, more of it with the state.
    const float foam = smooth(0.75f - 0.45f * s, 1.0f - 0.35f * s, h) * s;
    r += (0.9f - r) * foam;
    g += (0.92f - g) * foam;
    b += (0.95f - b) * foam;
    return {r, g, b, 1};
  });
  return im;
}

bool starts(const std::string& s, const char* p) { return s.compare(0, std::strlen(p), p) == 0; }

}  // namespace

KitImage kit_draw_builtin(const std::string& path, bool with_alpha) {
  KitImage im;
  g_outline = false;
  const size_t      cut  = path.find_last_of(':');
  const std::string dir  = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  std::string       name = cut == std::string::npos ? path : path.substr(cut + 1);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.erase(name.size() - 4);

  if (starts(dir, "runways:")) {
    if (path == "runways:skids.png") im = skids();
    else if (path == "runways:taxiline.png") im = taxiline();
    else {
      const Surface s = starts(dir, "runways:asphalt:") ? ASPHALT
                        : starts(dir, "runways:concrete:") ? CONCRETE
                        : dir == "runways:grass:"          ? GRASS
                        : dir == "runways:dirt:"           ? DIRT
                        : dir == "runways:grav:"           ? GRAVEL
                                                           : LAKEBED;
      if (name == "helipad") im = helipad(s);
      else if (s == ASPHALT || s == CONCRETE) im = paved(s, name);
      else im = unpaved(s, name == "rway_thr1");
    }
  } else if (starts(dir, "terrain:water:")) {
    const int state = dir.size() > 14 ? dir[14] - '0' : 1;
    const int frame = std::atoi(name.c_str() + 3);
    im              = sea(state, frame);
  } else if (dir == "world:maps:") {
    if (name == "sec_colors") im = sec_colors();
    else if (name == "rad_land") im = flat_map({0.05f, 0.25f, 0.08f, 1}, {0.1f, 0.4f, 0.12f, 1}, 1);
    else if (name == "rad_water") im = flat_map({0.02f, 0.03f, 0.12f, 1}, {0.04f, 0.06f, 0.2f, 1}, 2);
    else if (name == "nrt_land") im = flat_map({0.86f, 0.82f, 0.7f, 1}, {0.8f, 0.76f, 0.62f, 1}, 3);
    else if (name == "nrt_water") im = flat_map({0.62f, 0.78f, 0.9f, 1}, {0.56f, 0.72f, 0.86f, 1}, 4);
    else if (name == "sec_land") im = flat_map({0.78f, 0.84f, 0.66f, 1}, {0.72f, 0.8f, 0.6f, 1}, 5);
    else if (name == "sec_water") im = flat_map({0.55f, 0.72f, 0.86f, 1}, {0.5f, 0.68f, 0.84f, 1}, 6);
  } else if (dir == "world:") {
    if (name == "powerlines") im = powerlines();
    else if (name == "cars") im = cars();
    else if (name == "chute") im = chute();
    else if (name == "movie") im = movie();
    else if (name == "person") im = person();
  } else if (dir == "world:balloons:") {
    im = balloon((name.back() - '1') & 3);
  } else if (dir == "world:buildings:") {
    im = name == "deck" ? deck() : surfaces();
  } else if (dir == "world:clouds:") {
    im = name == "puff_cloud" ? puff_cloud() : puff_smoke();
  } else if (dir == "world:fire:") {
    if (name == "fire") im = fire();
    else if (name == "flame_burner_fast") im = flame({0.75f, 0.85f, 1, 1}, {0.25f, 0.35f, 1, 1}, 0.6f, 4);
    else if (name == "flame_burner_slow") im = flame({1, 0.95f, 0.6f, 1}, {1, 0.45f, 0.1f, 1}, 0.95f, 0);
    else if (name == "flame_rocket_liq") im = flame({1, 1, 0.95f, 1}, {1, 0.6f, 0.2f, 1}, 0.9f, 6);
    else if (name == "flame_rocket_sol") im = flame({1, 0.9f, 0.7f, 1}, {0.95f, 0.4f, 0.15f, 1}, 1.0f, 0);
  } else if (dir == "world:lites:") {
    if (name == "landing_light") im = landing_light();
    else if (name == "sun_glow") im = sun_glow();
    else if (name == "lights") im = lights();
  } else if (dir == "world:moon:") {
    im = moon(std::atoi(name.c_str() + 4));
  } else if (dir == "world:overlays:") {
    if (starts(name, "aurora_")) im = aurora(name.back() - '0');
    else if (name == "fence") im = fence();
    else if (name == "ice") im = ice();
    else if (name == "scratches") im = scratches();
    else if (name == "snow") im = snow();
    else if (name == "static") im = static_noise();
    else if (name == "wake") im = wake();
    else if (name == "win_damage") im = win_damage();
  }
  if (im.w > 0 && with_alpha && !im.alpha) {
    im.alpha = true;
    for (size_t i = 3; i < im.px.size(); i += 4) im.px[i] = 1;
  }
  if (im.w > 0 && !with_alpha) im.alpha = false;
  return im;
}
