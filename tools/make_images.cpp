// make_images.cpp -- draws the program's own pictures at build time into the
// image folder of the app folder: "blank.png", the plain white texture that
// stands in wherever an image is missing, and "intro.png", the start-up
// picture (1024 x 768: a dawn sky over a runway, an aircraft, the name), and
// the default forward panels "cockpit/-panels-/Panel_General.png" and
// "Panel_Airliner.png" (1024 x 1024 RGBA: the windshield transparent above a
// finished panel face with its glare shield; the instruments are drawn over
// it; the rows under the design panel's 768 are the lower part the panel
// scrolls to, as on our aircraft's own panels), the seven other forward panels of the cockpit kinds ("Panel_Fighter.png",
// "Panel_Glider.png", "Panel_Helo.png", "Panel_Autogyro.png",
// "Panel_General_IFR.png", "Panel_Autogyro_Twin.png", "Panel_Fighter_IFR.png")
// in the same finished style, and "world/overlays/prop_disc.png", the
// propeller disc every aircraft without its own shows while its propeller
// turns (256 x 256 RGBA: two blurred blades, translucent), and
// "world/overlays/static.png", the video noise the panel's camera displays
// lay over their picture (128 x 128 grey speckle with a few bright lines).
// Usage: make_images <folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "png_out.h"

namespace {

struct Rgb {
  float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Writes 8-bit RGB rows (top row first) with a gAMA of 1/2.2, so the
// texture loader shows the colours as drawn.
bool write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb, bool alpha = false) {
  return png_out(path, w, h, alpha ? 4 : 3, rgb.data(), 0.45455, PNG_OUT_LEVEL);
}

// The name in a 5 x 7 block font.
const char* const GLYPHS[6][7] = {
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
};
constexpr float TITLE_CELL = 14;   // pixels per font cell
constexpr float TITLE_X    = 267;  // left of the first letter
constexpr float TITLE_Y    = 80;   // top of the letters

bool in_title(float x, float y) {
  const float cx = (x - TITLE_X) / TITLE_CELL, cy = (y - TITLE_Y) / TITLE_CELL;
  if (cx < 0 || cy < 0 || cy >= 7) return false;
  const int letter = (int)(cx / 6), col = (int)cx % 6, row = (int)cy;
  return letter < 6 && col < 5 && GLYPHS[letter][row][col] == '#';
}

// The aircraft, side on, climbing away to the left: fuselage, fin, wing.
bool in_aircraft(float x, float y) {
  // Rotate about its centre by the climb angle.
  const float a = -0.12f, cx = 330, cy = 300;
  const float u = (x - cx) * std::cos(a) - (y - cy) * std::sin(a);
  const float v = (x - cx) * std::sin(a) + (y - cy) * std::cos(a);
  const float nose = u < -110 ? (u + 150) / 40 : 1;  // the nose tapers
  if (u > -150 && u < 150 && std::fabs(v) < 15 * std::sqrt(std::max(0.0f, 1 - (u / 152) * (u / 152))) * 1.25f &&
      nose > 0 && std::fabs(v) < 15 * std::min(1.0f, nose + 0.2f))
    return true;
  if (u > 95 && u < 150 && v < 0 && v > -70 && (u - 95) > -v * 0.55f) return true;    // fin
  if (u > -30 && u < 45 && v > 0 && v < 60 && u > -30 + v * 0.9f && u < 10 + v * 0.6f) return true;  // wing
  if (u > 120 && u < 160 && std::fabs(v + 2) < 5) return true;                           // tailplane
  return false;
}

Rgb scene(float x, float y) {
  constexpr float HORIZON = 520;
  const Rgb       shadow_dark{20, 24, 36};
  if (in_title(x, y)) return {250, 250, 245};
  if (in_title(x - 5, y - 5)) return shadow_dark;
  if (y < HORIZON) {
    if (in_aircraft(x, y)) return {28, 32, 48};
    Rgb sky = y < 300 ? mix({18, 36, 86}, {90, 110, 160}, y / 300)
                      : mix({90, 110, 160}, {246, 176, 122}, (y - 300) / (HORIZON - 300));
    // The sun just above the horizon, with its glow.
    const float d = std::hypot(x - 730, y - 478);
    if (d < 34) return {255, 238, 205};
    sky = mix(sky, {255, 214, 160}, std::clamp(1.0f - (d - 34) / 260, 0.0f, 1.0f) * 0.55f);
    return sky;
  }
  // Ground, darker towards the viewer, and the runway in perspective.
  const float depth  = (y - HORIZON) / (768 - HORIZON);
  Rgb         ground = mix({86, 104, 62}, {34, 52, 28}, depth);
  const float half   = 28 + depth * 400;
  const float off    = std::fabs(x - 512);
  if (off < half) {
    if (off > half * 0.94f) return {230, 230, 225};  // edge lines
    const float z = 1.0f / (y - HORIZON + 12);      // distance along the runway
    if (off < half * 0.02f + 0.5f && std::fmod(z * 900, 1.0f) < 0.5f) return {235, 235, 230};  // centre line
    return mix({110, 110, 118}, {70, 70, 76}, depth);
  }
  return ground;
}

// A default forward panel, RGBA, top row first: the windshield (transparent)
// down to the glare shield's curved edge, the shield, then the panel face.
// 'panel_top' is the face's top row at the sides, 'bow' how far the shield's
// edge rises in the middle; 'face' the panel's colour. A finished look that
// any layout may draw over, so it carries no instrument marks: the shield's
// rounded lip catches the light and casts a soft shadow on the face, the face
// has a fine paint grain, a bevelled frame, and screw heads along its top and
// in its corners.
std::vector<uint8_t> draw_panel(int w, int h, float panel_top, float bow, Rgb face) {
  std::vector<uint8_t> px((size_t)w * h * 4, 0);
  const Rgb            shield{24, 24, 26};
  // Screw heads: centres along the face's top and in its lower corners.
  std::vector<std::pair<float, float>> screws;
  for (int i = 0; i < 8; ++i) screws.push_back({18 + i * (w - 36) / 7.0f, panel_top + 14});
  screws.push_back({18, h - 14.0f});
  screws.push_back({w - 18.0f, h - 14.0f});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u    = (x + 0.5f) / w * 2 - 1;                 // -1 left .. 1 right
      const float edge = panel_top - 30 - bow * (1 - u * u);     // the shield's top edge
      uint8_t*    p    = &px[((size_t)y * w + x) * 4];
      if (y + 0.5f < edge) continue;                              // windshield
      Rgb c;
      if (y < panel_top) {
        // The shield: its lip lit from above, its underside darker.
        const float t = (y + 0.5f - edge) / (panel_top - edge);  // 0 at the lip, 1 at its foot
        c             = mix(mix(shield, {70, 70, 74}, 0.5f), shield, std::min(1.0f, t * 5));
        if (t > 0.8f) c = mix(c, {0, 0, 0}, 0.35f);
      } else {
        // Fine grain from an integer hash, the same at every build.
        uint32_t n = (uint32_t)x * 73856093u ^ (uint32_t)y * 19349663u;
        n ^= n >> 13, n *= 0x5bd1e995u, n ^= n >> 15;
        const float grain = ((float)(n & 255) / 255.0f - 0.5f) * 8.0f;
        c                 = {face.r + grain, face.g + grain, face.b + grain};
        const float fy    = (y - panel_top) / (h - panel_top);
        // The bevelled frame: lit top and left edges, shaded right and bottom.
        if (x < 6 || y < panel_top + 4) c = mix(c, {200, 200, 200}, 0.25f);
        if (x >= w - 6 || y >= h - 6) c = mix(c, {0, 0, 0}, 0.3f);
        // The shield's shadow, then a little shade towards the bottom.
        c = mix(c, {0, 0, 0}, 0.45f * std::exp(-(y - panel_top) / 12.0f) + fy * 0.25f);
        for (const auto& s : screws) {
          const float dx = x + 0.5f - s.first, dy = y + 0.5f - s.second, d = std::hypot(dx, dy);
          if (d > 4.6f) continue;
          if (d > 3.6f) {
            c = mix(c, {0, 0, 0}, 0.4f);  // the countersink
          } else {
            c = mix({150, 150, 156}, {60, 60, 64}, std::clamp(0.5f + (dx + dy) / 8.0f, 0.0f, 1.0f));
            if (std::fabs(dx - dy) < 0.9f) c = {30, 30, 32};  // the slot
          }
        }
      }
      p[0] = (uint8_t)std::lround(std::clamp(c.r, 0.0f, 255.0f));
      p[1] = (uint8_t)std::lround(std::clamp(c.g, 0.0f, 255.0f));
      p[2] = (uint8_t)std::lround(std::clamp(c.b, 0.0f, 255.0f));
      p[3] = 255;
    }
  return px;
}

// Video noise: grey speckle from a fixed linear congruential sequence (the
// same file at every build), a few brighter scan lines across it. The
// cameras draw it at a fifth of full strength, moved every frame.
std::vector<uint8_t> draw_static(int side) {
  std::vector<uint8_t> rgb((size_t)side * side * 4);
  uint32_t             seed = 12345u;
  for (int y = 0; y < side; ++y) {
    const bool line = y % 23 == 7;
    for (int x = 0; x < side; ++x) {
      seed            = seed * 1664525u + 1013904223u;
      const int   v   = (int)(seed >> 24);
      const uint8_t g = (uint8_t)std::min(255, line ? 96 + v / 2 + 64 : v);
      uint8_t*    p   = &rgb[((size_t)y * side + x) * 4];
      p[0] = p[1] = p[2] = g;
      p[3] = 255;  // its slot loads it as RGBA
    }
  }
  return rgb;
}

// The turning propeller as the eye sees it: the two blades smeared into a
// disc, darkest where they pass most often (near the blade axis twice a
// turn), lighter towards the tips as the blades narrow, a pale tip stripe,
// and no cover over the hub. RGBA, top row first.
std::vector<uint8_t> draw_prop_disc(int side) {
  std::vector<uint8_t> px((size_t)side * side * 4, 0);
  const float          c = side / 2.0f;
  constexpr int        n = 4;  // 4 x 4 samples a pixel
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      float a_sum = 0, tip_sum = 0;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          const float dx = x + (sx + 0.5f) / n - c, dy = y + (sy + 0.5f) / n - c;
          const float r  = std::hypot(dx, dy) / c;  // 0 at the hub, 1 at the tip
          if (r > 1.0f || r < 0.12f) continue;
          const float th    = std::atan2(dy, dx);
          // A two-bladed propeller blurred over a sixtieth of a second still
          // shows its two blade positions faintly: cos^2 of the angle.
          const float blade = 0.55f + 0.45f * std::cos(th) * std::cos(th);
          const float chord = 1.0f - 0.45f * r;  // blades narrow towards the tip
          a_sum += 0.42f * blade * chord;
          if (r > 0.93f) tip_sum += 1.0f;
        }
      uint8_t*    p   = &px[((size_t)y * side + x) * 4];
      const float a   = a_sum / (n * n), tip = tip_sum / (n * n);
      // Dark blades, the tip stripe a warning yellow.
      const Rgb   col = mix({38, 38, 40}, {230, 200, 40}, tip);
      p[0]            = (uint8_t)std::lround(col.r);
      p[1]            = (uint8_t)std::lround(col.g);
      p[2]            = (uint8_t)std::lround(col.b);
      p[3]            = (uint8_t)std::lround(255.0f * std::min(1.0f, a + 0.35f * tip));
    }
  return px;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_images <folder>\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";

  std::vector<uint8_t> blank(8 * 8 * 3, 255);
  if (!write_png(dir + "blank.png", 8, 8, blank)) {
    std::fprintf(stderr, "make_images: cannot write %sblank.png\n", dir.c_str());
    return 1;
  }

  // 4 x 4 samples a pixel smooth the edges.
  const int            w = 1024, h = 768, n = 4;
  std::vector<uint8_t> intro((size_t)w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb sum{0, 0, 0};
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          const Rgb c = scene(x + (sx + 0.5f) / n, y + (sy + 0.5f) / n);
          sum.r += c.r, sum.g += c.g, sum.b += c.b;
        }
      uint8_t* p = &intro[((size_t)y * w + x) * 3];
      p[0] = (uint8_t)std::lround(sum.r / (n * n));
      p[1] = (uint8_t)std::lround(sum.g / (n * n));
      p[2] = (uint8_t)std::lround(sum.b / (n * n));
    }
  if (!write_png(dir + "intro.png", w, h, intro)) {
    std::fprintf(stderr, "make_images: cannot write %sintro.png\n", dir.c_str());
    return 1;
  }

  // The default panels: a light aircraft's, and an airliner's (a darker
  // face). Each is the fallback of our aircraft of its kind (the trainer's,
  // the airliner's) when their own panels are missing, and the program
  // composes no instrument image over a default panel: their instruments'
  // overlays must stand on the face. Its top therefore lies above their
  // highest slots (tools/aircraft/panel_layout.txt: both six-pack rows
  // reach y 539.5 of the 768 rows from the bottom) with the screws along
  // its top (14 rows down, radius 4.6) clear of them: at y 568, row 200
  // from the top. Both are 1024 rows high, as our own panels: the slots of
  // the lower part (the layout's y under 0) stand on the face 256 rows
  // under the design panel's, reached by scrolling the panel down.
  constexpr float FALLBACK_FACE_TOP = 200;
  constexpr int   FALLBACK_ROWS     = 1024;
  const std::string panels = dir + "cockpit/-panels-/";
  if (!write_png(panels + "Panel_General.png", w, FALLBACK_ROWS,
                 draw_panel(w, FALLBACK_ROWS, FALLBACK_FACE_TOP, 40, {96, 100, 108}), true) ||
      !write_png(panels + "Panel_Airliner.png", w, FALLBACK_ROWS,
                 draw_panel(w, FALLBACK_ROWS, FALLBACK_FACE_TOP, 24, {62, 70, 80}), true)) {
    std::fprintf(stderr, "make_images: cannot write the panels in %s\n", panels.c_str());
    return 1;
  }

  // The other kinds of cockpit, in the same plain style. How much windshield
  // each shows follows its kind: a fighter's canopy and a glider's bubble sit
  // low over a small panel, a helicopter's glass reaches down to the pilot's
  // feet, an autogyro's open cockpit has a narrow panel; the instrument-flight
  // panels are taller than their plain twins to hold the second row of
  // instruments. Faces: military cockpits are dark grey (federal standard
  // colour 36231, about RGB 92 94 96), a glider's panel light gelcoat, a
  // helicopter's black (night-vision goggles), the autogyros' olive grey.
  struct Kind {
    const char* name;
    float       panel_top, bow;
    Rgb         face;
  };
  const Kind kinds[] = {
      {"Panel_Fighter.png", 470, 20, {92, 94, 96}},         {"Panel_Glider.png", 520, 60, {170, 172, 168}},
      {"Panel_Helo.png", 400, 10, {28, 30, 32}},            {"Panel_Autogyro.png", 540, 0, {72, 76, 70}},
      {"Panel_General_IFR.png", 380, 40, {96, 100, 108}},   {"Panel_Autogyro_Twin.png", 500, 10, {72, 76, 70}},
      {"Panel_Fighter_IFR.png", 420, 20, {92, 94, 96}},
  };
  for (const Kind& k : kinds)
    if (!write_png(panels + k.name, w, h, draw_panel(w, h, k.panel_top, k.bow, k.face), true)) {
      std::fprintf(stderr, "make_images: cannot write %s%s\n", panels.c_str(), k.name);
      return 1;
    }

  if (!write_png(dir + "world/overlays/static.png", 128, 128, draw_static(128), true)) {
    std::fprintf(stderr, "make_images: cannot write %sworld/overlays/static.png\n", dir.c_str());
    return 1;
  }

  const int side = 256;
  if (!write_png(dir + "world/overlays/prop_disc.png", side, side, draw_prop_disc(side), true)) {
    std::fprintf(stderr, "make_images: cannot write %sworld/overlays/prop_disc.png\n", dir.c_str());
    return 1;
  }
  return 0;
}
