// radios_gps.cpp -- the art of the radio heads (types 173-203: faces,
// control frames, lamps and digit strips) and of the GPS receivers and
// flight-management units (types 204-208: faces, lamps, text strips).
// Runs: at build time, inside tools/gen_panel_content, with the radio_heads
// and flight_plan_gps rows on; also into the tests' fixture folder.

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "panel_art.h"

// [SECTION] Radio heads

// Amber of a lit seven-segment or gas-discharge window; the heads draw their
// digits in the self-lit colour over it, so the strip carries the hue.
constexpr uint8_t LIT_R = 255, LIT_G = 176, LIT_B = 48;

// Digit strip of the radio heads: 16 cells of 6 x 10 texels (the mono
// font's advance and two rows under its baseline), 'rows' equal rows of the
// same glyphs (the heads take place k from row k), transparent between the
// glyphs so the face shows through: cells 0-9 the digits, 10 '.', 11 '_',
// 12 '-', 13 ':', 14 blank (a suppressed zero), 15 '|'. The transponder
// draws every zero digit of its code from cell 14, so its strip
// ('code_zeros') shows a zero there.
void draw_digit_strip(const std::string& path, int rows, bool code_zeros, int k) {
  char CELLS[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '_', '-', ':', ' ', '|'};
  if (code_zeros) CELLS[14] = '0';
  Image strip(16 * 6 * k, rows * 10 * k);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 16; ++c)
      mono_glyph_ink(CELLS[c], [&](int col, int row) {
        fill(strip, (c * 6 + col) * k, (r * 10 + 2 + 6 - row) * k, (c * 6 + col) * k + k - 1,
             (r * 10 + 2 + 6 - row) * k + k - 1, RGB{LIT_R, LIT_G, LIT_B});
      });
  strip.save(path);
}

// A strip of 'frames' knob, switch and button pictures of 16 x 16 texels:
// a dark round knob whose pointer turns a quarter-step with each frame, so
// every switch position and the pressed state of a button look different.
static void draw_control_strip(const std::string& path, int frames) {
  Image im(16 * frames, 16);
  for (int f = 0; f < frames; ++f) {
    const double a = 3.14159265358979 * (0.75 - 0.25 * (f % 4));  // pointer from upper left clockwise
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const double dx = x - 7.5, dy = y - 7.5, d = std::sqrt(dx * dx + dy * dy);
        if (d > 7.0) continue;
        const double along = dx * std::cos(a) + dy * std::sin(a), across = -dx * std::sin(a) + dy * std::cos(a);
        const bool   ptr   = along > 0.0 && std::fabs(across) < 1.0;
        const uint8_t g    = (uint8_t)(d > 6.0 ? 30 : ptr ? 220 : 70 + 8 * (f / 4));
        im.set(16 * f + x, y, g, g, g);
      }
  }
  im.save(path);
}

// 'frames' lamp discs of 12 x 12 texels in the given colours (0xRRGGBB).
static void draw_lamp_strip(const std::string& path, const std::vector<unsigned>& colours) {
  Image im(12 * (int)colours.size(), 12);
  for (size_t f = 0; f < colours.size(); ++f)
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const double dx = x - 5.5, dy = y - 5.5;
        if (dx * dx + dy * dy > 25.0) continue;
        const unsigned c = colours[f];
        im.set(12 * (int)f + x, y, (uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c);
      }
  im.save(path);
}

// Six label frames of the DME heads (2 speed, 3 distance, 4 time,
// 5 frequency; 0 and 1 unused), each 36 x 10 texels with its text in the
// right half: the heads centre a label a few pixels right of their digits,
// so the text begins at the centre and clears the last digit.
static void draw_dme_labels(const std::string& path) {
  static const char* LABELS[6] = {"", "", "KT", "NM", "MIN", "MHZ"};
  Image im(6 * 36, 10);
  for (int f = 0; f < 6; ++f)
    for (int k = 0; LABELS[f][k]; ++k) draw_glyph(im, f * 36 + 18 + k * 6, 2, LABELS[f][k], LIT_R, LIT_G, LIT_B);
  im.save(path);
}

// Frames of layer 0 and lamp art of layer 1 by radio type: counts from the
// heads' own tables (switch positions, buttons, selector pictures).
struct RadioArt {
  int type, frames0, rows;  // rows of the digit strip; 0 none
  int lamps;                // layer 1: 0 none, 1 DME labels, 2 markers, 3 reply light, 4 selection lamp
};
static const RadioArt RADIO_ART[] = {
    {173, 22, 0, 0}, {174, 16, 0, 0}, {175, 0, 0, 2}, {176, 0, 0, 2},
    {177, 7, 5, 0},  {178, 7, 5, 0},  {179, 7, 5, 0}, {180, 7, 5, 0}, {181, 7, 5, 0}, {182, 7, 5, 0},
    {183, 7, 5, 0},  {184, 7, 5, 0},  {185, 7, 5, 0}, {186, 7, 5, 0}, {187, 7, 5, 0}, {188, 7, 5, 0},
    {189, 8, 3, 0},  {190, 8, 3, 0},  {191, 8, 3, 0}, {192, 8, 3, 0},
    {193, 2, 5, 1},  {194, 7, 5, 1},  {195, 2, 5, 1}, {196, 7, 5, 1}, {197, 5, 5, 1},
    {198, 14, 5, 4}, {199, 0, 5, 4},
    {200, 4, 4, 3},  {201, 8, 4, 3},  {202, 5, 4, 3}, {203, 4, 4, 3},
};
static_assert(sizeof(RADIO_ART) / sizeof(RADIO_ART[0]) == 31, "one entry per radio type 173-203");

// The face (base image) of a radio head: a dark panel 'w' x 'h' texels with
// a lighter bezel line, and its overlay layers ("-1" controls, "-2" lamps,
// "-4" digits).
static void draw_radio_head(const std::string& bitmaps, const RadioArt& a, int w, int h) {
  const std::string stem = stem_of(bitmaps, a.type);
  Image face(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      const uint8_t g = edge ? 96 : 34;
      face.set(x, y, g, g, (uint8_t)(g + 4));
    }
  face.save(stem + ".png");
  if (a.frames0 > 0) draw_control_strip(stem + "-1.png", a.frames0);
  // Marker lamps: outer blue, middle amber, inner white (the beacons'
  // lamp colours); the reply light and the selection lamp amber and green.
  if (a.lamps == 1) draw_dme_labels(stem + "-2.png");
  if (a.lamps == 2) draw_lamp_strip(stem + "-2.png", {0x4060FF, 0xFFB000, 0xFFFFFF});
  // The reply light's quad shows the left half of its image.
  if (a.lamps == 3) draw_lamp_strip(stem + "-2.png", {0xFFA000, 0x000000});
  if (a.lamps == 4) draw_lamp_strip(stem + "-2.png", {0x40FF40});
  if (a.rows > 0) draw_digit_strip(stem + "-4.png", a.rows, a.type >= 200);
}

// The radio heads placed on neither of our panels, for the tests' fixture
// panel that holds one slot of every radio type: the same art, at the
// trainer's 128 x 72 face, under the fixture's own folder (the program never
// reads it).
void draw_fixture_radio_heads(const std::string& bitmaps) {
  const std::set<int> placed = placed_types();
  for (const RadioArt& a : RADIO_ART)
    if (!placed.count(a.type)) draw_radio_head(bitmaps, a, 128, 72);
}

// The radio heads placed on our panels, sized so that a head's screen width
// is the spacing of its row (96 px at scale 0.75, 72 px at 0.6: 128 and 120
// instrument pixels), 72 high.
void draw_radio_heads(const std::string& bitmaps) {
  const std::set<int> placed = placed_types();
  for (const RadioArt& a : RADIO_ART) {
    if (!placed.count(a.type)) continue;
    float scale = 1.0f;
    for (const LayoutRow& r : layout_rows())
      if (r.type == a.type) scale = r.scale;
    const int w = scale < 0.7f ? 120 : 128;
    draw_radio_head(bitmaps, a, w, 72);
  }
}

// [SECTION] GPS receivers and flight-management units
//
// Faces of types 204-208 drawn around the places their drawers click and
// write (the units' own layout tables): a dark face with a lighter square
// at every key, a lamp strip in layer 0 ("-1.png") and the text image in
// layer 3 ("-4.png"): 53 glyph cells of the mono font in the strip's cell
// order, two rows (row 0 the lit green of a display, row 1 amber), 10 texels
// high, 5 texels wide (the font's glyph without its spacing column): the
// GPS's "mag" then ends at the text origin where its distance begins 5 to
// the right (6-texel cells ran the two together), and the units' page of 24
// cells from x -60 stays inside their line keys at +-71.

constexpr uint8_t NAV_FACE_G = 28, NAV_KEY_G = 72;  // face and key greys
constexpr unsigned NAV_INK_ROW[2] = {0x78FF8C, 0xFFB030};  // display green; amber

// A face of w x h texels, centre at its middle, with a key square of half
// size 'half' at each instrument point.
static Image nav_face(int w, int h, const std::vector<std::pair<float, float>>& keys, float half) {
  Image face(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      face.set(x, y, edge ? 96 : NAV_FACE_G, edge ? 96 : NAV_FACE_G, edge ? 100 : NAV_FACE_G + 2);
    }
  for (const auto& k : keys) {
    const int cx = (int)std::lround(k.first + w / 2.0f), cy = (int)std::lround(k.second + h / 2.0f);
    const int hh = (int)half;
    for (int y = cy - hh; y <= cy + hh; ++y)
      for (int x = cx - hh; x <= cx + hh; ++x) {
        const bool rim = x == cx - hh || x == cx + hh || y == cy - hh || y == cy + hh;
        face.set(x, y, rim ? 120 : NAV_KEY_G, rim ? 120 : NAV_KEY_G, rim ? 126 : NAV_KEY_G + 6);
      }
  }
  return face;
}

static void draw_nav_text(const std::string& path, int cell_w) {
  Image strip(TXT_DIM * cell_w, 2 * 10);
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < TXT_DIM; ++k)
      draw_glyph(strip, k * cell_w, r * 10 + 2, TEXT_STRIP[k], (uint8_t)(NAV_INK_ROW[r] >> 16),
                 (uint8_t)(NAV_INK_ROW[r] >> 8), (uint8_t)NAV_INK_ROW[r]);
  strip.save(path);
}

// The four kind labels of 206's single lamp, 24 x 10 texels each.
static void draw_kind_labels(const std::string& path) {
  static const char* LABELS[4] = {"APT", "VOR", "NDB", "FIX"};
  Image im(4 * 24, 10);
  for (int f = 0; f < 4; ++f)
    for (int k = 0; LABELS[f][k]; ++k) draw_glyph(im, f * 24 + 3 + k * 6, 2, LABELS[f][k], 120, 255, 140);
  im.save(path);
}

// The unit's key labels: what each key does, in light ink centred on the
// key. One character in the mono font; a word in a narrow capital font of
// 3 x 7 texels (advance 4), as tall as the mono font's capitals, when the
// mono font's advance of 6 does not fit inside the key's rim: the words
// then keep a person's 7 pixels at the unit's full scale. The small unit's
// keys take the shorter words.
namespace {
constexpr uint8_t FMS_INK_R = 236, FMS_INK_G = 236, FMS_INK_B = 228;
constexpr int     FMS_NARROW_H = 7;

const char* fms_narrow_glyph(char c) {
  static const struct {
    char        c;
    const char* rows;  // seven rows of three, top first
  } GLYPHS[] = {
      {'A', ".#.#.##.#####.##.##.#"}, {'B', "##.#.##.###.#.##.###."}, {'C', ".###..#..#..#..#...##"},
      {'D', "##.#.##.##.##.##.###."}, {'E', "####..#..##.#..#..###"}, {'F', "####..#..##.#..#..#.."},
      {'I', "###.#..#..#..#..#.###"}, {'K', "#.##.###.#..##.#.##.#"}, {'L', "#..#..#..#..#..#..###"},
      {'N', "##.#.##.##.##.##.##.#"}, {'O', ".#.#.##.##.##.##.#.#."}, {'P', "##.#.##.###.#..#..#.."},
      {'R', "##.#.##.###.##.#.##.#"}, {'S', ".###..#...#...#..###."}, {'T', "###.#..#..#..#..#..#."},
      {'V', "#.##.##.##.##.#.#..#."}, {'W', "#.##.##.##.########.#"}, {'X', "#.##.#.#..#..#.#.##.#"},
      {'-', ".........###........."}, {'+', ".......#.###.#......."},
  };
  for (const auto& g : GLYPHS)
    if (g.c == c) return g.rows;
  die(std::string("no narrow glyph for '") + c + "'");
}

// 'text' centred on texel (cx, cy) of the face, inside the rim of a key of
// half size 'half': the mono font with a free texel each side, else the
// narrow one.
void fms_key_label(Image& face, int cx, int cy, int half, const std::string& text) {
  const int inside = 2 * half - 1;  // texels inside the rim
  const int n      = (int)text.size();
  if (6 * n - 1 <= inside - 2) {
    for (int k = 0; k < n; ++k)
      draw_glyph(face, cx - (6 * n - 1) / 2 + 6 * k, cy - 3, text[(size_t)k], FMS_INK_R, FMS_INK_G, FMS_INK_B);
    return;
  }
  if (4 * n - 1 > inside || FMS_NARROW_H > inside) die("key label too wide: " + text);
  for (int k = 0; k < n; ++k) {
    const char* rows = fms_narrow_glyph(text[(size_t)k]);
    if (std::string(rows).size() != 3 * FMS_NARROW_H) die(std::string("narrow glyph of the wrong size: ") + text[(size_t)k]);
    for (int i = 0; i < 3 * FMS_NARROW_H; ++i)
      if (rows[i] == '#')
        face.set(cx - (4 * n - 1) / 2 + 4 * k + i % 3, cy + 3 - i / 3, FMS_INK_R, FMS_INK_G, FMS_INK_B);
  }
}
}  // namespace

// 'keys': the six line keys (past the face's edges, unlabelled), the sign
// key, then the keyboard column by column, top row first; 'big': each
// command key followed by the kind key under it.
static void label_fms_keys(Image& face, const std::vector<std::pair<float, float>>& keys,
                           const std::vector<std::pair<float, float>>& big, float hk, float hc, bool small) {
  auto at = [&](const std::pair<float, float>& k, int half, const std::string& text) {
    fms_key_label(face, (int)std::lround(k.first + face.w / 2.0f), (int)std::lround(k.second + face.h / 2.0f), half,
                  text);
  };
  // New plan, previous, next, clear, direct; the kinds as the page names them.
  static const char* COMMAND[2][5] = {{"NEW", "PREV", "NEXT", "CLR", "DIR"}, {"NEW", "PRV", "NXT", "CLR", "DIR"}};
  static const char* KIND[5]       = {"APT", "VOR", "NDB", "FIX", "L-L"};
  for (int i = 0; i < 5; ++i) {
    at(big[(size_t)(2 * i)], (int)hc, COMMAND[small][i]);
    at(big[(size_t)(2 * i + 1)], (int)hc, KIND[i]);
  }
  at(keys[6], (int)hk, "+-");
  // Back, end mark, open and save among the characters.
  static const char* KEYBOARD[5][8] = {
      {"1", "2", "3", "A", "B", "C", "D", "E"}, {"4", "5", "6", "F", "G", "H", "I", "J"},
      {"7", "8", "9", "K", "L", "M", "N", "O"}, {"<", "0", "END", "P", "Q", "R", "S", "T"},
      {"OPN", "SAV", "U", "V", "W", "X", "Y", "Z"}};
  static const char* SHORT[4] = {"<", "EN", "OP", "SV"};
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 5; ++r) {
      std::string text = KEYBOARD[r][c];
      if (small && text.size() > 1) text = SHORT[text == "END" ? 1 : text == "OPN" ? 2 : 3];
      at(keys[(size_t)(7 + 5 * c + r)], (int)hk, text);
    }
}

// 'fixture' draws the types placed on neither panel (the tests' fixture
// folder), else the placed ones.
void draw_gps_and_fms(const std::string& bitmaps, bool fixture) {
  const std::set<int> on_panel = placed_types();
  std::set<int>       placed;
  for (int t = 204; t <= 208; ++t)
    if (on_panel.count(t) != (size_t)fixture) placed.insert(t);
  auto stem = [&](int t) { return stem_of(bitmaps, t); };
  // The GPS faces: the eight controls of each (the receiver's table).
  const std::vector<std::pair<float, float>> gps_keys[3] = {
      {{64, 12}, {64, -3}, {64, -18}, {64, -33}, {53, 30}, {73, 30}, {63, 40}, {63, 20}},
      {{-65, 25}, {-65, 10}, {-65, -5}, {-65, -20}, {15, -45}, {35, -45}, {-25, -45}, {-5, -45}},
      {{-50, -16}, {-25, -16}, {-50, -33}, {-25, -33}, {0, -16}, {50, -16}, {25, -16}, {25, -33}},
  };
  // 128 wide: the trainer's row spaces its slots 96 panel pixels apart at
  // scale 0.75; the keys at the edge reach past the face.
  const int gps_w[3] = {128, 160, 130}, gps_h[3] = {110, 120, 96};
  for (int k = 0; k < 3; ++k) {
    const int t = 204 + k;
    if (!placed.count(t)) continue;
    nav_face(gps_w[k], gps_h[k], gps_keys[k], 7.0f).save(stem(t) + ".png");
    if (t == 206)
      draw_kind_labels(stem(t) + "-1.png");
    else
      draw_lamp_strip(stem(t) + "-1.png", {0x303030, 0x40FF40});
    draw_nav_text(stem(t) + "-4.png", 5);
  }
  // The units: line keys, command and kind keys, the sign key and the
  // keyboard of 8 x 5 (the unit's layout table, 207 and the small 208).
  struct Unit {
    int   type;
    float L, Hc, Yc, Yt, Hk, Pk, Xk, Yk;
    int   h;
  } units[] = {{207, -2, 9, 12, -6, 7, 15, -5, 0, 200}, {208, -12, 6, 4, -8, 5, 10, -4, 4, 150}};
  for (const Unit& u : units) {
    if (!placed.count(u.type)) continue;
    std::vector<std::pair<float, float>> keys;
    for (float y : {u.L + 61, u.L + 51, u.L + 41}) keys.push_back({-76, y}), keys.push_back({76, y});
    std::vector<std::pair<float, float>> big;
    for (float x : {-56.0f, -33.0f, -10.0f, 13.0f, 36.0f}) big.push_back({x, u.Yc}), big.push_back({x, u.Yt});
    keys.push_back({u.Xk + 64, u.Pk - 22 + u.Yk});
    for (int c = 0; c < 8; ++c)
      for (int r = 0; r < 5; ++r) keys.push_back({u.Xk + 17.0f * c - 55, u.Yk - 26 - u.Pk * r});
    // 136 wide: the keyboard's outer columns (-67 to 66) and the sign key
    // whole on the face; the line keys lie past its edges.
    Image       face = nav_face(136, u.h, keys, u.Hk);
    const Image bigs = nav_face(136, u.h, big, u.Hc);
    // The command and kind keys are larger: take their squares too.
    for (size_t i = 0; i < face.px.size(); i += 4)
      if (bigs.px[i] == NAV_KEY_G || bigs.px[i] == 120) std::copy(&bigs.px[i], &bigs.px[i] + 4, &face.px[i]);
    label_fms_keys(face, keys, big, u.Hk, u.Hc, u.type == 208);
    face.save(stem(u.type) + ".png");
    draw_nav_text(stem(u.type) + "-4.png", 5);
  }
}

