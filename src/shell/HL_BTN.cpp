// HL_BTN.cpp -- the widget toolkit: labels, atlas cells, the stretched frame
// elements every control is cut from, and the window-level pieces (screen
// frame, sub-panels, close boxes, tabs, the maps' pan-and-zoom control).
// Runs: main thread, inside a frame, from the screen functions.
// Reads: mnw (window, mouse), stl.win_name and stl.text, env (region size).
// Writes: stl.help_message, zoom (map centre and zoom).
//
// Index
//   [Shared]        atlas quads, text from views, help text, slicing
//   [Labels]        label0to12h, BTN_util_draw_label, BTN_util_element
//   [Frames]        BTN_frame0, BTN_frame1, BTN_frame2
//   [Window pieces] BTN_fillwin, BTN_screen_not_built, BTN_subwin, BTN_zap_boxes,
//                   BTN_tab, BTN_pan_zoom

#include "shell/HL_BTN.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "core/hl_types.h"
#include "render/zoom.h"
#include "shell/HL_BTN_local.h"
#include "shell/HL_GRAPH.h"
#include "core/hl_alert.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"

// ===========================================================================
// [Shared]
// ===========================================================================

void btn_atlas_quad(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2, int colour) {
  BtnAtlasQuads(colour).add(x1, y1, x2, y2, s1, t1, s2, t2);
}

void BtnAtlasQuads::add(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2) {
  const float k = 1.0f / BTN_ATLAS_TEXELS;
  s1 *= k, s2 *= k, t1 *= k, t2 *= k;
  // One texture unit, blending on and no alpha test.
  if (!open_) OGL_2dquads_begin(BTN_ATLAS_SLOT, colour_, 1.0f, 1, 5);
  open_ = true;
  OGL_2dquads_add(x1, y1, s1, t1, x1, y2, s1, t2, x2, y2, s2, t2, x2, y1, s2, t1);
}

BtnAtlasQuads::~BtnAtlasQuads() {
  if (open_) OGL_2dquads_end();
}

void btn_string(int colour, float x, float y, std::string_view text, float wrap, int font) {
  static std::string s_text;  // reused: keeps its capacity from frame to frame
  s_text.assign(text.data(), text.size());
  OGL_string(colour, x, y, s_text, wrap, font);
}

void btn_help(std::string_view help) { stl.help_message.assign(help.data(), help.size()); }

BtnSlicer::BtnSlicer(float length, float element, float cap)
    : L(length), E(element), K(cap), M(element - 2.0f * cap), n((int)((length - 2.0f * cap) / M)) {}

bool BtnSlicer::piece(int i, float* p0, float* p1, float* a0, float* a1) const {
  if (i == -1) {  // start cap
    *p0 = 0.0f, *p1 = K, *a0 = 0.0f, *a1 = K;
    return true;
  }
  if (i == n + 1) {  // end cap
    *p0 = L - K, *p1 = L, *a0 = E - K, *a1 = E;
    return true;
  }
  *p0 = K + i * M, *p1 = K + (i + 1) * M, *a0 = K, *a1 = E - K;
  if (*p1 > L - K) {
    // Cut at the end cap, one texel per unit of what is left.
    const float cut = (L - K) - *p0;
    *p1             = L - K;
    float a         = K + cut;
    *a1             = a < K ? K : (a > E - K ? E - K : a);
  }
  return *p1 > *p0;
}

// ===========================================================================
// [Labels]
// ===========================================================================

void label0to12h(std::string_view label, std::string_view* line1, std::string_view* line2, std::string_view* help) {
  const size_t len  = label.size();
  size_t       brace = label.rfind('{');
  if (brace == std::string_view::npos) brace = len;
  size_t bar = label.rfind('|');
  if (bar == std::string_view::npos) bar = brace;

  *line1 = label.substr(0, bar);
  // Line 2 runs from after the "|" to the "{"; a "|" after the "{" leaves it empty.
  *line2 = (bar < len && bar + 1 < brace) ? label.substr(bar + 1, brace - bar - 1) : std::string_view();
  // The character right after the "{" is skipped (by convention a blank).
  *help = (brace + 2 <= len) ? label.substr(brace + 2) : std::string_view();
}

float BTN_text_width(std::string_view text) {
  float w = 0.0f;
  for (const char& c : text) w += chr_dx(c);
  return w;
}

bool btn_split_label(std::string_view text, int align, std::string_view* l1, std::string_view* l2) {
  *l1 = text, *l2 = {};
  if (text.empty()) return false;
  if (text[0] == '-') {
    *l1 = text.substr(1);  // drawn without its dash, never split
    return false;
  }
  if (!((align == 0 || align == 2) && text.size() > 12)) return false;
  // The break character nearest the middle; the earlier one wins a tie. At
  // the first or the last character there is no split.
  const int len = (int)text.size(), half = len / 2;
  int       at  = 0;
  for (int i = 0; i < len; i++) {
    const char c = text[i];
    if ((c == ' ' || c == '-' || c == '/') && std::abs(i - half) < std::abs(at - half)) at = i;
  }
  if (at == 0 || at == len - 1) return false;
  *l1 = text.substr(0, at);
  *l2 = text.substr(at + 1);
  return true;
}

void BTN_util_draw_label(float x, float y, int align, std::string_view text) {
  std::string_view l1, l2;
  const bool       split = btn_split_label(text, align, &l1, &l2);
  if (l1.empty() && !split) return;
  const float y1 = split ? y + 5.0f : y;
  btn_string(38, align == 0 ? x - BTN_text_width(l1) : x, y1, l1, 9999.0f, 100);
  if (split) btn_string(38, align == 0 ? x - BTN_text_width(l2) : x, y1 - 10.0f, l2, 9999.0f, 100);
}

void BTN_util_element(float x, float y, float s, float t, float half_width, float half_height, int colour) {
  btn_atlas_quad(x - half_width, y - half_height, x + half_width, y + half_height, s - half_width, t - half_height,
                 s + half_width, t + half_height, colour);
}

// ===========================================================================
// [Frames]
// ===========================================================================

static bool is_whole(float v) { return v == btn_round(v); }

void BTN_frame0(int type, float x_centre, float y_centre, float length) {
  if (type != 6) return __MACIBM_alert(0, "Bad BTN_frame0 call!", "", "", "", ALERT_FATAL, "HL_BTN", 80);
  if (!is_whole(x_centre))
    return __MACIBM_alert(0, "BTN_frame0 non-int x_center!", "", "", "", ALERT_FATAL, "HL_BTN", 81);
  if (!is_whole(y_centre))
    return __MACIBM_alert(0, "BTN_frame0 non-int y_center!", "", "", "", ALERT_FATAL, "HL_BTN", 82);

  // The track element: s 102 .. 122, t 248 .. 288, caps of 10 texels.
  const float     L = 2.0f * btn_round(length / 2.0f) + 8.0f;
  const float     y0 = y_centre - L / 2.0f;
  const BtnSlicer sl(L, 40.0f, 10.0f);
  BtnAtlasQuads   quads(0);
  for (int i = -1; i <= sl.n + 1; i++) {
    float p0, p1, a0, a1;
    if (!sl.piece(i, &p0, &p1, &a0, &a1)) continue;
    quads.add(x_centre - 10.0f, y0 + p0, x_centre + 10.0f, y0 + p1, 102.0f, 248.0f + a0, 122.0f, 248.0f + a1);
  }
}

// The strips of BTN_frame1, by type.
struct Strip {
  int   type;
  float s0, t0, E, K, h;
};
static const Strip STRIPS[] = {
    {0, 1, 487, 100, 10, 26},   {1, 102, 487, 100, 20, 26}, {2, 304, 486, 52, 10, 26},  {3, 304, 459, 52, 10, 26},
    {4, 112, 161, 28, 10, 16},  {5, 83, 161, 28, 10, 16},   {7, 240, 242, 65, 10, 24},  {8, 289, 219, 16, 7, 16},
    {9, 262, 133, 51, 10, 26},  {10, 357, 487, 68, 26, 26}, {11, 339, 0, 100, 25, 56},
};
static_assert(std::size(STRIPS) == 11, "BTN_frame1 types 0 to 5 and 7 to 11");

void BTN_frame1(int type, float x_centre, float y_centre, float width, int colour) {
  const Strip* st = nullptr;
  for (const Strip& s : STRIPS)
    if (s.type == type) st = &s;
  if (!st) return __MACIBM_alert(0, "Bad BTN_frame1 call!", "", "", "", ALERT_FATAL, "HL_BTN", 148);

  float L = 2.0f * btn_round(width / 2.0f);
  if (type == 9 || type == 10) L += 4.0f;
  if (type == 0 || type == 1) y_centre -= 3.0f;
  const float x0 = x_centre - L / 2.0f;
  const float y1 = y_centre - st->h / 2.0f, y2 = y_centre + st->h / 2.0f;
  // Types 0, 1 and 10 reach one texel past the image's top row (t 513),
  // which would wrap to its bottom row: the element stops at the edge.
  const float t2 = st->t0 + st->h > BTN_ATLAS_TEXELS ? BTN_ATLAS_TEXELS : st->t0 + st->h;

  const BtnSlicer sl(L, st->E, st->K);
  BtnAtlasQuads   quads(colour);
  for (int i = -1; i <= sl.n + 1; i++) {
    float p0, p1, a0, a1;
    if (!sl.piece(i, &p0, &p1, &a0, &a1)) continue;
    quads.add(x0 + p0, y1, x0 + p1, y2, st->s0 + a0, st->t0, st->s0 + a1, t2);
  }
}

// The frames of BTN_frame2, by type: a square element of E texels at
// (s0, t0), and the margins the frame grows by: across, below, above.
struct Frame {
  int   type;
  float s0, t0, E, mx, mb, mt;
};
static const Frame FRAMES[] = {
    {11, 1, 358, 100, 9, 14, 4},   {12, 102, 358, 100, 9, 14, 4}, {13, 203, 358, 100, 9, 14, 4},
    {14, 304, 358, 100, 9, 14, 4}, {15, 405, 358, 100, 9, 14, 4}, {16, 1, 289, 68, 2, 2, 2},
    {17, 70, 315, 42, 8, 13, 2},   {18, 440, 12, 44, 6, 9, 4},
};
static_assert(std::size(FRAMES) == 8, "BTN_frame2 types 11 to 18");

void BTN_frame2(int type, float x, float y, float dx, float dy, const std::string& title) {
  const Frame* fr = nullptr;
  for (const Frame& f : FRAMES)
    if (f.type == type) fr = &f;
  if (!fr) return __MACIBM_alert(0, "Bad BTN_frame2 call!", "", "", title, ALERT_FATAL, "HL_BTN", 204);

  // The title's place comes from the rectangle before it grows.
  const float title_x = x + dx / 2.0f - BTN_text_width(title) / 2.0f;
  const float title_y = y + dy - (type == 11 ? 13.0f : 16.0f);

  const float X = x - fr->mx, W = dx + 2.0f * fr->mx;
  const float Y = y - fr->mb, H = dy + fr->mb + fr->mt;
  const float K = 0.4f * fr->E;
  const BtnSlicer sx(W, fr->E, K), sy(H, fr->E, K);
  {
    BtnAtlasQuads quads(0);
    for (int j = -1; j <= sy.n + 1; j++) {
      float q0, q1, b0, b1;
      if (!sy.piece(j, &q0, &q1, &b0, &b1)) continue;
      for (int i = -1; i <= sx.n + 1; i++) {
        float p0, p1, a0, a1;
        if (!sx.piece(i, &p0, &p1, &a0, &a1)) continue;
        quads.add(X + p0, Y + q0, X + p1, Y + q1, fr->s0 + a0, fr->t0 + b0, fr->s0 + a1, fr->t0 + b1);
      }
    }
  }

  const int colour = type == 11 ? 35 : (type == 15 ? 41 : 38);
  OGL_string(colour, title_x, title_y, title, 9999.0f, 100);

  // The modal screens and the flying view have no close boxes.
  const int tw = mnw.top_win;
  if (type == 11 && !(tw == 0 || (tw >= 996 && tw <= 999))) BTN_zap_boxes(0);
}

// ===========================================================================
// [Window pieces]
// ===========================================================================

void BTN_fillwin(int title_style, int inner_style) {
  BTN_frame2(title_style == 0 ? 12 : 11, 0.0f, 0.0f, mnw.win_dx, mnw.win_dy, stl.win_name);
  if (inner_style == 1) {
    BTN_frame1(1, mnw.win_dx / 2.0f, mnw.win_dy - 50.0f, mnw.win_dx, 0);
  } else if (inner_style != 19) {
    static const std::string no_title;
    BTN_frame2(inner_style, 10.0f, 10.0f, mnw.win_dx - 20.0f, mnw.win_dy - 40.0f, no_title);
  }
}

void BTN_screen_not_built() {
  constexpr int TEXT_COLOUR = 41;  // the interface's text colour, as on the about screen
  BTN_fillwin(1, 19);
  const std::string& line = stl.text[TEXT_SCREEN_NOT_BUILT];
  float              w    = 0.0f;
  for (const char& c : line) w += chr_dx(c);
  OGL_string(TEXT_COLOUR, std::round((mnw.win_dx - w) / 2.0f), std::round(mnw.win_dy / 2.0f), line, 9999.0f,
             FONT_PROP);
}

void BTN_subwin(float top_reserve, int type, float x, float y, float dx, float dy, const std::string& title,
                float* next_x, float* next_y) {
  if (x < 0.0f) x = 10.0f;
  if (y < 0.0f) y = 10.0f;
  if (dx < 0.0f) dx = mnw.win_dx - 10.0f - x;
  if (dy < 0.0f) dy = mnw.win_dy - 28.0f - y - top_reserve;
  BTN_frame2(type, x, y, dx, dy, title);
  *next_x = x + dx + 10.0f;
  *next_y = y + dy + 10.0f;
}

void BTN_zap_boxes(int pressed) {
  const float t1 = pressed ? 197.0f : 178.0f;
  const float y  = mnw.win_dy - 10.0f;
  for (const float x : {16.0f, mnw.win_dx - 16.0f})
    btn_atlas_quad(x - 9.0f, y - 9.0f, x + 9.0f, y + 9.0f, 120.0f, t1, 138.0f, t1 + 18.0f, 0);
}

int BTN_tab(int column, int row, int* selection, int value, std::string_view name) {
  const float x = 88.0f * column + 53.0f;
  const float y = mnw.win_dy - 38.0f - 32.0f * row;
  int         result = 0;
  // Tabs take their click whether a menu is open or not.
  if (mnw.mouse_clicked && btn_mouse_in(x - 50.0f, x + 40.0f, y - 13.0f, y + 13.0f)) {
    *selection = value;
    result     = 1;
  }
  const bool  on = *selection == value;
  const float t1 = on ? 486.0f : 459.0f;
  btn_atlas_quad(x - 49.0f, y - 13.0f, x + 49.0f, y + 13.0f, 204.0f, t1, 302.0f, t1 + 26.0f, 0);
  btn_string(on ? 36 : 37, x - 35.0f, y - 4.0f, name, 9999.0f, 100);
  return result;
}

void BTN_pan_zoom(float x, float y) {
  btn_atlas_quad(x - 28.0f, y - 28.0f, x + 28.0f, y + 28.0f, 178.0f, 161.0f, 234.0f, 217.0f, 0);
  btn_atlas_quad(x - 30.0f, y - 54.0f, x, y - 36.0f, 210.0f, 106.0f, 240.0f, 124.0f, 0);
  btn_atlas_quad(x, y - 54.0f, x + 30.0f, y - 36.0f, 241.0f, 106.0f, 271.0f, 124.0f, 0);
  if (!mnw.mouse_clicked) return;

  // Zoom out, then in: a click on the line between them does both.
  if (btn_mouse_in(x - 30.0f, x, y - 55.0f, y - 35.0f)) zoom.poke_zoom(31746);
  if (btn_mouse_in(x, x + 30.0f, y - 55.0f, y - 35.0f)) zoom.poke_zoom(31745);

  // The disc pans towards the click: bearing 0 straight up, clockwise, and
  // the farther from the centre the farther it goes.
  if (btn_mouse_in(x - 30.0f, x + 30.0f, y - 30.0f, y + 30.0f)) {
    const float b    = atan2f(mnw.mx - x, mnw.my - y);
    const float d    = hypotf(mnw.mx - x, mnw.my - y);
    const float step = (env.reg_z2_mtr - env.reg_z1_mtr) * d * 0.004f / zoom.Pmap_zoom;
    zoom.Pmap_osx_mtr += sinf(b) * step;
    zoom.Pmap_osz_mtr -= cosf(b) * step;
  }
}
