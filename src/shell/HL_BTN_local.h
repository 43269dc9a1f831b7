// HL_BTN_local.h -- what the widget files share: mouse tests, rounding, atlas
// quads, text drawing from views and the slicing of stretched elements.
// Runs: main thread, inside a frame.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "core/hl_types.h"

// Rounded half away from zero (std::round's rule), as the widgets round.
inline float btn_round(float v) { return std::round(v); }
// True when the mouse lies in the closed rectangle x1 .. x2, y1 .. y2.
inline bool btn_mouse_in(float x1, float x2, float y1, float y2) {
  return mnw.mx >= x1 && mnw.mx <= x2 && mnw.my >= y1 && mnw.my <= y2;
}
// The widgets that stand still while a menu or pop-up is open.
inline bool btn_menus_closed() { return mnw.menu_up == -1; }

// One quad of the atlas: the rectangle x1 .. x2, y1 .. y2 textured with the
// texel rectangle s1 .. s2, t1 .. t2, tinted with 'colour'.
void btn_atlas_quad(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2, int colour);
// The quads of one element (the pieces of a stretched strip or frame) in one
// draw: each add() is what a btn_atlas_quad call would draw, in order. The
// state is set at the first add(), so an element of no pieces sets none, as
// before; the draw ends with the object.
class BtnAtlasQuads {
public:
  explicit BtnAtlasQuads(int colour) : colour_(colour) {}
  ~BtnAtlasQuads();
  BtnAtlasQuads(const BtnAtlasQuads&)            = delete;
  BtnAtlasQuads& operator=(const BtnAtlasQuads&) = delete;
  void add(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2);

private:
  int  colour_;
  bool open_ = false;
};
// Text from a view (drawn through one reused string, so labels cost no
// allocation once the longest has been seen).
void btn_string(int colour, float x, float y, std::string_view text, float wrap, int font);
// Sets the help text of the widget under the mouse.
void btn_help(std::string_view help);

// The lines a label is drawn in (BTN_util_draw_label): true with both lines
// when it is split, else false with the one line in l1 (without a leading
// "-"). The views point into 'text'.
bool btn_split_label(std::string_view text, int align, std::string_view* l1, std::string_view* l2);
// The items of a choice list, joined by "-": the last item's index (one per
// dash), and item i (empty past the end).
int              btn_list_last(std::string_view items);
std::string_view btn_list_item(std::string_view items, int i);

// An atlas element of E texels stretched to a length L: a start cap of K
// texels, middle pieces of M = E - 2K repeated, and an end cap. Pieces run
// from -1 (start cap) through n (the last middle piece, cut at L - K) to
// n + 1 (end cap), with n = (L - 2K) / M truncated toward zero.
struct BtnSlicer {
  float L, E, K, M;
  int   n;
  BtnSlicer(float length, float element, float cap);
  // Piece i: span p0 .. p1 from the start of the target, atlas a0 .. a1 from
  // the element's start. False for a piece cut to nothing.
  bool piece(int i, float* p0, float* p1, float* a0, float* a1) const;
};
