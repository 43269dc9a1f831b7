// hsi_vor_rmi.cpp -- the art of the navigation instruments: mechanical and
// glass HSIs, VOR indicators, DME read-outs, ADF cards and RMIs, and the
// glass displays' HSI tape, roses and airspeed trend; and the calibration
// pairs that art fixes.
// Runs: at build time, inside tools/gen_panel_content, every type of these
// drawers whether an aircraft places it or not.
//
// Positions are image pixels from the image centre, y up, as the drawers
// place them. Overlay files: "-1" layer 0, "-2" layer 1, "-3" layer 2,
// "-4" layer 3.

#include <cmath>
#include <string>
#include <vector>

#include "panel_art.h"

namespace {

constexpr RGB HSI_FACE{16, 16, 18}, HSI_BEZEL{58, 58, 62}, HSI_SCREEN{6, 8, 12}, COURSE{250, 200, 40}, HSI_MAGENTA{230, 60, 220},
              HSI_CYAN{60, 210, 230}, BUG{250, 150, 20}, HSI_WHITE{240, 240, 232}, HUD{80, 240, 110};

float rad(float deg) { return deg * 3.14159265f / 180.0f; }
float ax(float cx, float r, float deg) { return cx + r * std::sin(rad(deg)); }
float ay(float cy, float r, float deg) { return cy + r * std::cos(rad(deg)); }

// A filled triangle through three points.
void tri(Image& im, float x0, float y0, float x1, float y1, float x2, float y2, RGB c) {
  const int xa = (int)std::floor(std::fmin(x0, std::fmin(x1, x2))), xb = (int)std::ceil(std::fmax(x0, std::fmax(x1, x2)));
  const int ya = (int)std::floor(std::fmin(y0, std::fmin(y1, y2))), yb = (int)std::ceil(std::fmax(y0, std::fmax(y1, y2)));
  for (int y = ya; y <= yb; ++y)
    for (int x = xa; x <= xb; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d0 = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
      const float d1 = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
      const float d2 = (x0 - x2) * (py - y2) - (y0 - y2) * (px - x2);
      if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) im.set(x, y, c.r, c.g, c.b);
    }
}
// The pixels between radii r0 and r1 about (cx, cy).
void ring(Image& im, float cx, float cy, float r0, float r1, RGB c) {
  for (int y = (int)(cy - r1 - 1); y <= (int)(cy + r1 + 1); ++y)
    for (int x = (int)(cx - r1 - 1); x <= (int)(cx + r1 + 1); ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d2 = dx * dx + dy * dy;
      if (d2 >= r0 * r0 && d2 < r1 * r1) im.set(x, y, c.r, c.g, c.b);
    }
}
// Text whose glyphs stand one under the other, centred on column cx, the
// first glyph's baseline at row 'top' - 7.
void label_down(Image& im, int cx, int top, const std::string& text, RGB c) {
  int base = top - 7;
  for (char ch : text) {
    draw_glyph(im, cx - 2, base, ch, c.r, c.g, c.b);
    base -= 8;
  }
}

std::string hsi_stem(const std::string& bitmaps, int type) { return stem_of(bitmaps, type); }

// A compass card of radius r about the centre of a w x h frame at x0:
// ticks every 5 degrees, numbers every 30, north in red.
void compass_card(Image& im, int x0, int w, int h, float r, RGB face, RGB ink, bool upper_only = false) {
  const float cx = x0 + w / 2.0f, cy = h / 2.0f;
  if (face.r || face.g || face.b) disc(im, cx, cy, r, face);
  for (int a = 0; a < 360; a += 5) {
    if (upper_only && a > 90 && a < 270) continue;
    const float r0 = a % 10 == 0 ? r - 8 : r - 5;
    bar(im, ax(cx, r0, (float)a), ay(cy, r0, (float)a), ax(cx, r - 1, (float)a), ay(cy, r - 1, (float)a), 0.7f, ink);
  }
  for (int a = 0; a < 360; a += 30) {
    if (upper_only && a > 90 && a < 270) continue;
    const std::string t = a == 0 ? "N" : a == 90 ? "E" : a == 180 ? "S" : a == 270 ? "W" : std::to_string(a / 10);
    label(im, (int)ax(cx, r - 17, (float)a), (int)ay(cy, r - 17, (float)a) - 3, t, a == 0 ? RED : ink);
  }
  bar(im, cx, cy + r - 9, cx, cy + r - 1, 2.0f, RED);
}

// A round face with knobs (offsets from the centre) on a w x h plate.
Image round_face(int w, int h, const std::vector<std::pair<float, float>>& knobs) {
  Image im(w, h);
  fill(im, 0, 0, w - 1, h - 1, {30, 30, 33});
  disc(im, w / 2.0f, h / 2.0f, 62, HSI_BEZEL);
  disc(im, w / 2.0f, h / 2.0f, 56, HSI_FACE);
  for (const auto& k : knobs) {
    disc(im, w / 2.0f + k.first, h / 2.0f + k.second, 9, EDGE);
    disc(im, w / 2.0f + k.first, h / 2.0f + k.second, 7, KNOB);
  }
  return im;
}
// The bezel ring of a 128 dial with the lubber line and the aircraft.
void dial_bezel(const std::string& path, bool aircraft, const std::vector<float>& gs_x = {}) {
  Image b(128, 128);
  ring(b, 64, 64, 56, 62, HSI_BEZEL);
  bar(b, 64, 121, 64, 126, 1.2f, BUG);
  if (aircraft) {
    bar(b, 54, 64, 74, 64, 1.2f, BUG);
    bar(b, 64, 56, 64, 70, 1.2f, BUG);
    bar(b, 60, 57, 68, 57, 1.0f, BUG);
  }
  // The glideslope scales: dots 8 apart about the scale centre.
  for (float x : gs_x)
    for (int k = -2; k <= 2; ++k) ring(b, 64 + x, 64 + 8.0f * k, k == 0 ? 0.0f : 1.0f, 2.2f, HSI_WHITE);
  b.save(path);
}

// [SECTION] Mechanical HSIs

// 557 to 565: GA, BC and HM looks. The card's centre and the course
// symbols at the dial's centre; the glideslope scale at x +-46 (BC the
// left), 8 pixels a dot; the course dots 12 pixels apart.
constexpr int HSI_GS_R = 46, HSI_DOT = 12;

void draw_mech_hsi(const std::string& bitmaps, int type) {
  const int  look = (type - 557) % 3;  // 0 GA, 1 BC, 2 HM
  const std::string s = hsi_stem(bitmaps, type);
  const float m = look == 1 ? -1.0f : 1.0f, ky = look == 0 ? -59.0f : look == 1 ? -57.0f : -67.0f;
  // GA 128 square; BC and HM taller for the read-outs over the dial.
  const int w = look == 0 ? 128 : 144, h = look == 0 ? 128 : look == 1 ? 152 : 176;
  Image     base = round_face(w, h, {{-55 * m, ky}, {55 * m, ky}});
  if (look != 0) {
    // Windows behind the distance and course read-outs.
    const int X = look == 1 ? 39 : 49, Y = look == 1 ? 65 : 77;
    fill(base, w / 2 - X - 10, h / 2 + Y - 8, w / 2 - X + 18, h / 2 + Y + 4, HSI_SCREEN);
    fill(base, w / 2 + X - 10, h / 2 + Y - 8, w / 2 + X + 12, h / 2 + Y + 4, HSI_SCREEN);
  }
  base.save(s + ".png");
  Image card(128, 128);
  compass_card(card, 0, 128, 128, 54, HSI_FACE, HSI_WHITE);
  card.save(s + "-1.png");
  // Twelve cells of 64 x 128; the arrow takes the first two.
  Image st(12 * 64, 128);
  const float c0 = 64, cy = 64;
  bar(st, c0, cy + 16, c0, cy + 44, 1.8f, COURSE);
  tri(st, c0 - 6, cy + 40, c0 + 6, cy + 40, c0, cy + 50, COURSE);
  bar(st, c0, cy - 44, c0, cy - 16, 1.8f, COURSE);
  for (int k = -2; k <= 2; ++k)
    if (k) ring(st, c0 + HSI_DOT * k, cy, 0.0f, 2.2f, HSI_WHITE);
  const auto cx = [](int cell) { return cell * 64 + 32.0f; };
  bar(st, cx(2), cy - 14, cx(2), cy + 14, 1.8f, COURSE);
  tri(st, cx(3) - 6, cy + 22, cx(3) + 6, cy + 22, cx(3), cy + 30, HSI_WHITE);
  tri(st, cx(4) - 6, cy - 22, cx(4) + 6, cy - 22, cx(4), cy - 30, HSI_WHITE);
  fill(st, (int)cx(5) - 5, 64 + 48, (int)cx(5) + 4, 64 + 53, BUG);
  fill(st, (int)cx(5) - 5, 64 + 53, (int)cx(5) - 3, 64 + 55, BUG);
  fill(st, (int)cx(5) + 2, 64 + 53, (int)cx(5) + 4, 64 + 55, BUG);
  label(st, (int)cx(6), 60, "NAV1", GREEN);
  label(st, (int)cx(7), 60, "NAV2", GREEN);
  tri(st, cx(8) - 5, cy - 5, cx(8) - 5, cy + 5, cx(8) + 4, cy, GREEN);
  fill(st, (int)cx(9) - 6, 58, (int)cx(9) + 5, 69, RED);
  label(st, (int)cx(9), 60, "GS", HSI_WHITE);
  fill(st, (int)cx(10) - 11, 58, (int)cx(10) + 10, 69, RED);
  label(st, (int)cx(10), 60, "NAV", HSI_WHITE);
  fill(st, (int)cx(11) - 11, 58, (int)cx(11) + 10, 69, RED);
  label(st, (int)cx(11), 60, "HDG", HSI_WHITE);
  st.save(s + "-2.png");
  std::vector<float> gs = {-(float)HSI_GS_R};
  if (look != 1) gs.push_back((float)HSI_GS_R);
  dial_bezel(s + "-3.png", true, gs);
  if (look != 0) draw_digit_strip(s + "-4.png", 6, false);
}

// [SECTION] Glass HSIs

// 566 to 569: a 160-pixel screen; symbol frames 16 (566, 569) or 12 (567,
// 568) texels wide and 256 high, centred on their frame; the labels in the
// texel rectangles the drawer cuts out, in frames no symbol uses.
constexpr int GL_W = 144, GL_CARD_R = 58, GL_STRIP_H = 256, GL_GS_R = 70, GL_ARC_Y = -40;

void glass_card_frames(const std::string& path, int frames) {
  Image card(GL_W * frames, GL_W);
  for (int f = 0; f < frames; ++f) compass_card(card, f * GL_W, GL_W, GL_W, GL_CARD_R, {0, 0, 0}, HSI_WHITE, frames == 2 && f == 0);
  card.save(path);
}
void glass_mask_frames(const std::string& path, int frames) {
  Image m(GL_W * frames, GL_W);
  for (int f = 0; f < frames; ++f) {
    const int x0 = f * GL_W;
    for (int y = 0; y < GL_W; ++y)
      for (int x = 0; x < GL_W; ++x)
        if (x < 3 || y < 3 || x >= GL_W - 3 || y >= GL_W - 3) m.set(x0 + x, y, HSI_BEZEL.r, HSI_BEZEL.g, HSI_BEZEL.b);
    const float cx = x0 + GL_W / 2.0f, cy = GL_W / 2.0f + (frames == 2 && f == 0 ? GL_ARC_Y : 0);
    bar(m, cx - 10, cy, cx + 10, cy, 1.2f, HSI_WHITE);
    bar(m, cx, cy - 6, cx, cy + 8, 1.2f, HSI_WHITE);
    tri(m, cx - 4, GL_W - 6.0f, cx + 4, GL_W - 6.0f, cx, GL_W - 13.0f, HSI_WHITE);
    // The glideslope scale on the right.
    for (int k = -2; k <= 2; ++k) ring(m, x0 + GL_W / 2.0f + GL_GS_R, GL_W / 2.0f + 8.0f * k, k ? 1.0f : 0.0f, 2.2f, HSI_WHITE);
  }
  m.save(path);
}
// The symbols of one set at frame offset f in a strip of frame width fw.
void glass_symbols(Image& st, int fw, int f, bool track) {
  const auto cx = [&](int k) { return (f + k) * fw + fw / 2.0f; };
  const float cy = GL_STRIP_H / 2.0f, hw = fw / 2.0f - 1;
  bar(st, cx(0), cy + 16, cx(0), cy + 54, 1.5f, HSI_MAGENTA);
  tri(st, cx(0) - hw, cy + 48, cx(0) + hw, cy + 48, cx(0), cy + 58, HSI_MAGENTA);
  bar(st, cx(0), cy - 54, cx(0), cy - 16, 1.5f, HSI_MAGENTA);
  bar(st, cx(1), cy - 14, cx(1), cy + 14, 1.5f, HSI_MAGENTA);
  for (int k = -2; k <= 2; ++k)
    if (k) ring(st, cx(2), cy + 12.0f * k, 1.0f, 2.4f, HSI_WHITE);
  tri(st, cx(3) - hw, cy + 24, cx(3) + hw, cy + 24, cx(3), cy + 31, HSI_WHITE);
  tri(st, cx(4) - hw, cy - 24, cx(4) + hw, cy - 24, cx(4), cy - 31, HSI_WHITE);
  bar(st, cx(5), cy - 56, cx(5), cy + 50, 0.8f, HSI_CYAN);
  tri(st, cx(5) - hw, cy + 46, cx(5) + hw, cy + 46, cx(5), cy + 56, HSI_CYAN);
  bar(st, cx(6) - 2, cy - 56, cx(6) - 2, cy + 46, 0.7f, HSI_WHITE);
  bar(st, cx(6) + 2, cy - 56, cx(6) + 2, cy + 46, 0.7f, HSI_WHITE);
  tri(st, cx(6) - hw, cy + 46, cx(6) + hw, cy + 46, cx(6), cy + 56, HSI_WHITE);
  fill(st, (int)(cx(8) - hw), (int)cy + 56, (int)(cx(8) + hw), (int)cy + 60, BUG);
  tri(st, cx(9) - hw, cy - 5, cx(9) - hw, cy + 5, cx(9) + hw, cy, HSI_MAGENTA);
  fill(st, (int)(cx(10) - hw), (int)cy - 5, (int)(cx(10) + hw), (int)cy + 5, RED);
  if (track) {
    tri(st, cx(11) - 4, cy + 52, cx(11) + 4, cy + 52, cx(11), cy + 58, HSI_WHITE);
    tri(st, cx(11) - 4, cy + 52, cx(11) + 4, cy + 52, cx(11), cy + 46, HSI_WHITE);
  }
}
// The wind arrow, frame 7 whatever the set: pointing up at rest (turned by
// the drawer toward where the wind blows).
void glass_wind(Image& st, int fw) {
  const float cx = 7 * fw + fw / 2.0f, cy = GL_STRIP_H / 2.0f;
  bar(st, cx, cy - 12, cx, cy + 8, 1.0f, HSI_WHITE);
  tri(st, cx - fw / 2.0f + 1, cy + 6, cx + fw / 2.0f - 1, cy + 6, cx, cy + 13, HSI_WHITE);
}

const char* const SOURCE_LABELS[13] = {"VOR1", "LOC1", "NDB1", "VOR2", "LOC2", "NDB2", "GPS",
                                       "VOR1", "LOC1", "ADF1", "VOR2", "LOC2", "ADF2"};

// A label in texel rectangle s0..s1 x t0..t1: across when it is wide
// enough, else one glyph under the other.
void strip_label(Image& st, int s0, int s1, int t0, int t1, const std::string& text, RGB c) {
  fill(st, s0, t0, s1 - 1, t1 - 1, HSI_SCREEN);
  if ((int)text.size() * 6 <= s1 - s0)
    label(st, (s0 + s1) / 2, (t0 + t1) / 2 - 3, text, c);
  else
    label_down(st, (s0 + s1) / 2, t1 - 1, text, c);
}

void draw_glass_hsi(const std::string& bitmaps, int type) {
  const std::string s      = hsi_stem(bitmaps, type);
  const bool        two    = type == 567 || type == 568;
  const int         frames = type == 566 || type == 569 ? 13 : type == 567 ? 26 : 27;
  const int         fw     = two ? 12 : 16;
  Image             base(GL_W, GL_W);
  fill(base, 0, 0, GL_W - 1, GL_W - 1, HSI_SCREEN);
  base.save(s + ".png");
  glass_card_frames(s + "-1.png", two ? 2 : 1);
  Image st(frames * fw, GL_STRIP_H);
  glass_symbols(st, fw, 0, two);
  if (two) glass_symbols(st, fw, 12, true);
  glass_wind(st, fw);
  // Labels: the drawer's texel rectangles (s0, s1, t0, t1) by code.
  struct Cut {
    int code, s0, s1, t0, t1;
  };
  std::vector<Cut> cuts;
  if (!two) {
    cuts = {{0, 176, 184, 96, 128}, {3, 184, 192, 96, 128}, {2, 192, 200, 96, 128}, {5, 200, 208, 96, 128},
            {1, 176, 184, 64, 96},  {4, 184, 192, 64, 96},  {6, 192, 200, 64, 96},  {11, 176, 208, 3, 13},
            {12, 176, 208, 13, 23}, {10, 176, 208, 23, 33}, {8, 176, 208, 33, 43},  {9, 176, 208, 43, 53},
            {7, 176, 208, 53, 63}};
  } else if (type == 567) {
    const int src[6] = {4, 1, 5, 2, 3, 0};
    for (int i = 0; i < 6; ++i) cuts.push_back({src[i], 288, 312, 12 * i, 12 * i + 12});
    const int tb[4] = {134, 162, 188, 216};
    const int p1[3] = {8, 9, 7}, p2[3] = {11, 12, 10};
    for (int i = 0; i < 3; ++i) cuts.push_back({p1[i], 288, 300, tb[i], tb[i + 1]});
    for (int i = 0; i < 3; ++i) cuts.push_back({p2[i], 300, 312, tb[i], tb[i + 1]});
  } else {
    cuts = {{12, 288, 324, 0, 18}, {9, 288, 324, 18, 36}, {4, 288, 324, 36, 54},
            {1, 288, 324, 54, 72}, {3, 288, 324, 72, 90}, {0, 288, 324, 90, 108}};
  }
  for (const Cut& c : cuts) {
    std::string t = SOURCE_LABELS[c.code];
    // 567's pointer labels stand beside their pointer's place: no number.
    if (type == 567 && c.code >= 7) t = t.substr(0, 3);
    strip_label(st, c.s0, c.s1, c.t0, c.t1, t, c.code == 6 ? HSI_MAGENTA : c.code >= 7 ? HSI_CYAN : GREEN);
  }
  if (type == 568) {
    strip_label(st, 288, 324, 198, 216, "TO", HSI_WHITE);
    strip_label(st, 288, 324, 180, 198, "FROM", HSI_WHITE);
  }
  st.save(s + "-2.png");
  glass_mask_frames(s + "-3.png", two ? 2 : 1);
  draw_digit_strip(s + "-4.png", type == 566 ? 15 : type == 567 ? 9 : type == 568 ? 8 : 18, false);
}

// [SECTION] VOR indicators

// 581 to 588: frames of 160 so that a wiper pivoted 50 below the centre
// reaches across the face; dots 12 apart both ways; wiper pivots at
// (0, -50) and, for the glideslope, (50, 0) pointing left at centre.
constexpr int VOR_FRAME = 160, VOR_DOT = 12;

void draw_vor(const std::string& bitmaps, int type) {
  const std::string s     = hsi_stem(bitmaps, type);
  const bool        obs   = type >= 583;
  const bool        wiper = type >= 585;
  round_face(128, 128, obs ? std::vector<std::pair<float, float>>{{-47, -55}} : std::vector<std::pair<float, float>>{})
      .save(s + ".png");
  Image card(128, 128);
  ring(card, 64, 64, 44, 56, HSI_FACE);
  compass_card(card, 0, 128, 128, 56, {0, 0, 0}, HSI_WHITE);
  card.save(s + "-1.png");
  Image       st(6 * VOR_FRAME, VOR_FRAME);
  const float c = VOR_FRAME / 2.0f;
  const auto  cx = [&](int f) { return f * VOR_FRAME + c; };
  if (wiper) {
    bar(st, cx(1), c, cx(1), c + 74, 1.4f, HSI_WHITE);
    bar(st, cx(0), c, cx(0), c + 74, 1.4f, HSI_WHITE);
  } else {
    bar(st, cx(0), c - 40, cx(0), c + 40, 1.4f, HSI_WHITE);
    bar(st, cx(1), c - 40, cx(1), c + 40, 1.4f, HSI_WHITE);
  }
  const char* flags[4] = {"TO", "FR", "GS", "OFF"};
  for (int k = 0; k < 4; ++k) {
    const int x = (int)cx(2 + k);
    fill(st, x - 10, (int)c - 6, x + 10, (int)c + 6, k < 2 ? DARK : RED);
    label(st, x, (int)c - 3, flags[k], HSI_WHITE);
  }
  st.save(s + "-2.png");
  Image b(128, 128);
  ring(b, 64, 64, 56, 62, HSI_BEZEL);
  bar(b, 64, 121, 64, 126, 1.2f, BUG);
  for (int k = -2; k <= 2; ++k) {
    ring(b, 64 + VOR_DOT * k, 64, k ? 1.0f : 0.0f, 2.2f, HSI_WHITE);
    if (k) ring(b, 64, 64 + VOR_DOT * k, 1.0f, 2.2f, HSI_WHITE);
  }
  b.save(s + "-3.png");
}

// [SECTION] DME read-outs and ADF cards, RMIs

// The digital read-out draws its cells from 13 units left of its centre,
// each a twelfth of the strip wide, the cell's foot 6 under the centre. The
// NAV 1 read-out (589) stands on the airliner's engine block at 0.5: its
// strip and letter are twice the font's size (14 texels: 7 panel pixels
// there; the font's own were 3.5), "123.4" filling its screen from -16 to
// 47 about the centre; a four-figure distance runs past it. 590 is placed
// on no panel and keeps the font's size.
void draw_dme(const std::string& bitmaps, int type) {
  const std::string s = hsi_stem(bitmaps, type);
  if (type == 589) {
    Image base(104, 32);  // centre (52, 16)
    plate(base);
    fill(base, 52 - 16, 16 - 4, 52 + 47, 16 + 13, HSI_SCREEN);
    big_label(base, 52 - 25, 16 - 2, "D", 2, INK);
    base.save(s + ".png");
    draw_digit_strip(s + "-4.png", 4, false, 2);
    return;
  }
  Image base(64, 28);
  plate(base);
  fill(base, 16, 8, 50, 20, HSI_SCREEN);
  label(base, 8, 11, "D", INK);
  base.save(s + ".png");
  if (type <= 590) {
    draw_digit_strip(s + "-4.png", 4, false);
  } else {
    draw_drum_strip(s + "-1.png", 4);
    draw_drum_window(s + "-3.png", {4 * DRUM_W}, 4 * DRUM_W + 4);
  }
}

void draw_rmi(const std::string& bitmaps, int type) {
  const std::string s    = hsi_stem(bitmaps, type);
  const bool        conv = type <= 595;
  const bool        nadf = type >= 611 && type <= 613;
  Image base = round_face(128, 128, conv ? std::vector<std::pair<float, float>>{{-46, -54}} : std::vector<std::pair<float, float>>{});
  if (nadf) {
    fill(base, 64 - 69, 64 - 72, 64 - 41, 64 - 44, EDGE);
    fill(base, 64 + 41, 64 - 72, 64 + 69, 64 - 44, EDGE);
  }
  base.save(s + ".png");
  Image card(128, 128);
  compass_card(card, 0, 128, 128, 54, HSI_FACE, HSI_WHITE);
  card.save(s + "-1.png");
  // Needle A single and yellow, needle B double and green.
  Image st(2 * 128, 128);
  bar(st, 64, 18, 64, 104, 1.6f, COURSE);
  tri(st, 57, 100, 71, 100, 64, 112, COURSE);
  for (int d : {-3, 3}) bar(st, 192 + d, 18, 192 + d, 102, 1.0f, GREEN);
  tri(st, 185, 100, 199, 100, 192, 112, GREEN);
  st.save(s + "-2.png");
  dial_bezel(s + "-3.png", true);
  if (nadf) {
    // Switches: left VOR, ADF; right VOR, ADF.
    Image sw(4 * 28, 28);
    for (int f = 0; f < 4; ++f) {
      fill(sw, f * 28 + 1, 1, f * 28 + 26, 26, KNOB);
      label(sw, f * 28 + 14, 10, f % 2 ? "ADF" : "VOR", f % 2 ? HSI_CYAN : GREEN);
    }
    sw.save(s + "-4.png");
  }
}

// [SECTION] The glass displays' HSI and trend

// 244 and 484: the strip runs -35 to 395 degrees over 860 texels (2 a
// degree), the window 200 wide; 245, 246 and 483: a rose like the glass
// HSIs' with a 9-frame symbol strip of 16 x 160; 247 and 487: the trend's
// four 16 x 16 frames.
void draw_glass_tape(const std::string& bitmaps, int type, RGB ink) {
  const std::string s = hsi_stem(bitmaps, type);
  Image             base(200, 32);
  if (type == 244) fill(base, 0, 0, 199, 31, HSI_SCREEN);  // the head-up display's composes onto the panel: none
  base.save(s + ".png");
  Image strip(860, 24);
  for (int h = -35; h <= 395; h += 5) {
    const int x = (h + 35) * 2;
    fill(strip, x, h % 10 == 0 ? 16 : 19, x, 23, ink);
    if (h % 30 == 0) {
      const int hw = ((h % 360) + 360) % 360;
      label(strip, x, 4, hw == 0 ? "N" : hw == 90 ? "E" : hw == 180 ? "S" : hw == 270 ? "W" : std::to_string(hw / 10), ink);
    }
  }
  strip.save(s + "-1.png");
  Image mk(3 * 16, 32);
  tri(mk, 4, 24, 12, 24, 8, 31, HSI_WHITE);
  fill(mk, 16 + 3, 26, 16 + 12, 31, BUG);
  tri(mk, 32 + 3, 31, 32 + 13, 31, 40, 22, HSI_MAGENTA);
  mk.save(s + "-2.png");
  Image win(200, 32);
  fill(win, 0, 0, 199, 1, HSI_BEZEL);
  fill(win, 0, 30, 199, 31, HSI_BEZEL);
  fill(win, 99, 0, 100, 12, BUG);
  win.save(s + "-3.png");
}

void draw_glass_rose(const std::string& bitmaps, int type, RGB ink) {
  const std::string s = hsi_stem(bitmaps, type);
  Image             base(GL_W, GL_W);
  base.save(s + ".png");  // see-through: the display's screen lies under it
  Image card(GL_W, GL_W);
  compass_card(card, 0, GL_W, GL_W, GL_CARD_R, {0, 0, 0}, ink);
  card.save(s + "-1.png");
  Image st(9 * 16, GL_W);
  const float cy = GL_W / 2.0f;
  const auto  cx = [](int f) { return f * 16 + 8.0f; };
  bar(st, cx(0), cy + 16, cx(0), cy + 54, 1.5f, ink);
  bar(st, cx(0), cy - 54, cx(0), cy - 16, 1.5f, ink);
  bar(st, cx(1), cy - 14, cx(1), cy + 14, 1.5f, ink);
  for (int k = -2; k <= 2; ++k)
    if (k) ring(st, cx(2), cy + 12.0f * k, 1.0f, 2.4f, ink);
  tri(st, cx(3) - 6, cy + 24, cx(3) + 6, cy + 24, cx(3), cy + 31, ink);
  tri(st, cx(4) - 6, cy - 24, cx(4) + 6, cy - 24, cx(4), cy - 31, ink);
  bar(st, cx(5), cy + 16, cx(5), cy + 54, 1.5f, HSI_MAGENTA);
  bar(st, cx(5), cy - 54, cx(5), cy - 16, 1.5f, HSI_MAGENTA);
  bar(st, cx(6), cy - 14, cx(6), cy + 14, 1.5f, HSI_MAGENTA);
  tri(st, cx(7) - 4, cy + 52, cx(7) + 4, cy + 52, cx(7), cy + 58, ink);
  fill(st, (int)cx(8) - 6, (int)cy + 56, (int)cx(8) + 6, (int)cy + 60, BUG);
  st.save(s + "-2.png");
  Image b(GL_W, GL_W);
  ring(b, GL_W / 2.0f, GL_W / 2.0f, GL_CARD_R + 1, GL_CARD_R + 3, HSI_BEZEL);
  fill(b, GL_W / 2 - 12, GL_W - 14, GL_W / 2 + 12, GL_W - 2, HSI_SCREEN);  // the heading read-out's box
  b.save(s + "-3.png");
  draw_digit_strip(s + "-4.png", 3, false);
}

void draw_trend(const std::string& bitmaps, int type, RGB ink) {
  const std::string s = hsi_stem(bitmaps, type);
  Image(16, 16).save(s + ".png");
  Image st(4 * 16, 16);
  fill(st, 2, 7, 13, 8, ink);
  fill(st, 16, 0, 31, 15, ink);
  tri(st, 32 + 2, 12, 32 + 14, 12, 40, 3, ink);
  tri(st, 48 + 2, 4, 48 + 14, 4, 56, 13, ink);
  st.save(s + "-1.png");
}

}  // namespace

void draw_hsi_vor_rmi(const std::string& bitmaps) {
  for (int t = 557; t <= 565; ++t) draw_mech_hsi(bitmaps, t);
  for (int t = 566; t <= 569; ++t) draw_glass_hsi(bitmaps, t);
  for (int t = 581; t <= 588; ++t) draw_vor(bitmaps, t);
  for (int t = 589; t <= 592; ++t) draw_dme(bitmaps, t);
  for (int t = 593; t <= 613; ++t) draw_rmi(bitmaps, t);
  for (int t = 648; t <= 650; ++t) draw_rmi(bitmaps, t);
  draw_glass_tape(bitmaps, 244, HSI_WHITE);
  draw_glass_tape(bitmaps, 484, HUD);
  for (int t : {245, 246}) draw_glass_rose(bitmaps, t, HSI_WHITE);
  draw_glass_rose(bitmaps, 483, HUD);
  draw_trend(bitmaps, 247, HSI_MAGENTA);
  draw_trend(bitmaps, 487, HUD);
  // The selectors these instruments read (a frame per position, the
  // dashboard switch's value): the HSI's and RMI's source, NAV 1 and 2 or
  // with the GPS; the bearing pointers' ADF, off, VOR.
  draw_rotary(bitmaps, 23, {-30, 30}, {"1", "2"}, 64);
  draw_rotary(bitmaps, 24, {-45, 0, 45}, {"1", "2", "G"}, 64);
  draw_rotary(bitmaps, 25, {-30, 30}, {"1", "2"}, 64);
  draw_rotary(bitmaps, 26, {-45, 0, 45}, {"1", "2", "G"}, 64);
  draw_rotary(bitmaps, 32, {-45, 0, 45}, {"A", "O", "V"}, 64);
  draw_rotary(bitmaps, 33, {-45, 0, 45}, {"A", "O", "V"}, 64);
}

std::string hsi_vor_rmi_pair(int type, int pair) {
  if (type >= 557 && type <= 565) {
    const char* p[4] = {"0 0   card centre", "0 -16   card centre in arc mode",
                        "46 0   glideslope pointers' x, scale centre y", "12 8   pixels a dot: course, glideslope"};
    return p[pair & 3];
  }
  if (type >= 566 && type <= 569) {
    const char* p[4] = {"0 0   card centre", "0 -40   card centre in arc mode",
                        "70 0   glideslope pointer's x, scale centre y", "12 8   pixels a dot: course, glideslope"};
    return p[pair & 3];
  }
  if (type >= 581 && type <= 584) return "12 12   pixels a dot: course, glideslope";
  if (type >= 585 && type <= 588) return pair == 0 ? "0 -50   course wiper pivot" : "50 0   glideslope wiper pivot";
  if (type == 245 || type == 246 || type == 483) {
    const bool half = type != 246;
    const char* p[4] = {half ? "0 -40   the rose's centre from the window's" : "0 0   the rose's centre", "0 0   unused",
                        "0 0   unused", "12 0   pixels a dot of course deviation"};
    return p[pair & 3];
  }
  return "";
}
