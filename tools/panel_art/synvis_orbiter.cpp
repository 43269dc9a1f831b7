// synvis_orbiter.cpp -- the art of the synthetic-vision display and the two
// camera displays (their bezels round the live picture), and of the
// orbiter's three entry displays (dark screens, their glyph and digit strips
// and their symbols). Every type, placed or not.
// Runs: at build time, inside tools/gen_panel_content.

#include <cmath>
#include <string>

#include "panel_art.h"

namespace {

// The displays' ink: a pale green on the dark glass, as entry displays of
// the period drew in (bright enough under the lit tint's 43).
constexpr RGB SV_SCREEN{10, 14, 12}, SV_BEZEL{56, 58, 62}, BEZEL_EDGE{110, 112, 118}, INK_G{200, 250, 210};

// A bezel of 'rim' texels round a window of w x h left see-through (alpha
// 0), the window's centre 'y_off' texels above the image's.
Image bezel(int w, int h, int rim, int y_off) {
  Image im(w + 2 * rim, h + 2 * rim + 2 * std::abs(y_off));
  const int x0 = rim, x1 = rim + w - 1;
  const int yc = im.h / 2 + y_off, y0 = yc - h / 2, y1 = y0 + h - 1;
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      if (x >= x0 && x <= x1 && y >= y0 && y <= y1) continue;
      const bool edge = x == 0 || y == 0 || x == im.w - 1 || y == im.h - 1 || x == x0 - 1 || x == x1 + 1 ||
                        y == y0 - 1 || y == y1 + 1;
      const RGB c = edge ? BEZEL_EDGE : SV_BEZEL;
      im.set(x, y, c.r, c.g, c.b);
    }
  return im;
}

// The glyph strip of the entry displays: 53 cells of 5 x 10 texels, the
// interface's 5 x 7 font with its baseline 2 texels up. The displays place
// their texts for a five-pixel advance ("G-Load:" ends where its value
// begins, the titles centre on the screen at five a character).
void glyph_strip(const std::string& path) {
  Image strip(TXT_DIM * 5, 10);
  for (int k = 0; k < TXT_DIM; ++k) draw_glyph(strip, k * 5, 2, TEXT_STRIP[k], INK_G.r, INK_G.g, INK_G.b);
  strip.save(path);
}

// A dark screen of w x h with a thin frame, the base of an entry display.
void screen(const std::string& path, int w, int h) {
  Image im(w, h);
  fill(im, 0, 0, w - 1, h - 1, BEZEL_EDGE);
  fill(im, 2, 2, w - 3, h - 3, SV_SCREEN);
  im.save(path);
}

// The camera pictures' frames, and the plain base under them.
void draw_camera_frames(const std::string& bitmaps) {
  struct Look {
    int type, w, h, y_off;
    const char* name;
  } looks[] = {{227, 166, 166, 0, "SVS"}, {228, 148, 128, 7, "CAM"}, {229, 148, 128, 7, "TV"}};
  for (const Look& l : looks) {
    const std::string stem = stem_of(bitmaps, l.type);
    Image             base = bezel(l.w, l.h, 6, l.y_off);
    // Under the picture the base is the dark glass a dead display shows.
    const int yc = base.h / 2 + l.y_off;
    fill(base, 6, yc - l.h / 2, 6 + l.w - 1, yc - l.h / 2 + l.h - 1, SV_SCREEN);
    label(base, base.w / 2, 0, l.name, INK);
    base.save(stem + ".png");
    // The frame over the picture, drawn centred on the picture.
    bezel(l.w, l.h, 6, 0).save(stem + "-1.png");
  }
}

// The primary display: the screen, its labels' glyphs in layer 2 ("-3"),
// the tapes' ticks and digits in layer 3 ("-4", four rows alike).
void draw_orbiter_prim(const std::string& bitmaps) {
  const std::string stem = stem_of(bitmaps, 230);
  screen(stem + ".png", 250, 290);
  glyph_strip(stem + "-3.png");
  draw_digit_strip(stem + "-4.png", 4, false);
}

// The horizontal display: its symbols in layer 0 ("-1": the aircraft, a
// predicted position) and its glyphs in layer 3 ("-4").
void draw_orbiter_horz(const std::string& bitmaps) {
  const std::string stem = stem_of(bitmaps, 231);
  screen(stem + ".png", 250, 300);
  Image sym(2 * 16, 16);
  // The aircraft: a delta pointing ahead (up).
  bar(sym, 8, 2, 8, 14, 1.0f, INK_G);
  bar(sym, 2, 5, 14, 5, 1.0f, INK_G);
  bar(sym, 5, 2, 11, 2, 0.8f, INK_G);
  // A predicted position: a small ring.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const float d = std::hypot(x + 0.5f - 8.0f, y + 0.5f - 8.0f);
      if (d > 2.5f && d < 4.5f) sym.set(16 + x, y, INK_G.r, INK_G.g, INK_G.b);
    }
  sym.save(stem + "-1.png");
  glyph_strip(stem + "-4.png");
}

// The vertical display: layer 0 ("-1") the aircraft, the predictor and a
// trail dot, layer 3 ("-4") its glyphs.
void draw_orbiter_vert(const std::string& bitmaps) {
  const std::string stem = stem_of(bitmaps, 232);
  screen(stem + ".png", 290, 300);
  Image sym(3 * 12, 12);
  // The aircraft: a side view pointing right, turned by the pitch.
  bar(sym, 2, 6, 10, 6, 1.0f, INK_G);
  bar(sym, 3, 6, 3, 9, 0.8f, INK_G);
  // The predictor: a diamond.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (std::fabs(x + 0.5f - 6.0f) + std::fabs(y + 0.5f - 6.0f) < 4.5f) sym.set(12 + x, y, AMBER.r, AMBER.g, AMBER.b);
  // A trail dot.
  disc(sym, 30, 6, 2.0f, INK_G);
  sym.save(stem + "-1.png");
  glyph_strip(stem + "-4.png");
}

}  // namespace

void draw_synvis_orbiter(const std::string& bitmaps) {
  draw_camera_frames(bitmaps);
  draw_orbiter_prim(bitmaps);
  draw_orbiter_horz(bitmaps);
  draw_orbiter_vert(bitmaps);
}
