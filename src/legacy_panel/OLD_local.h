// OLD_local.h -- what the legacy primitives' files share: the glyph lookup
// and the text set-up.
#pragma once

#include <cstdint>

constexpr int32_t OLD_SLOT_INTERFACE = 329;   // the interface image: fonts 100 and 101
constexpr int32_t OLD_SLOT_KOREAN    = 330;   // the Korean glyph image: font 103
constexpr int     OLD_PROP_CELLS     = 105;   // font 100: the full set's 91 cells and 14 accented letters
constexpr int     OLD_KOREAN_CELLS   = 1560;  // font 103: 39 rows of 40 lie on the sheet; later codes draw cell 0

// One glyph of a font: texture rectangle (0 to 1), size in texels, the
// shift of fonts 116 and 117, and the sheet's slot.
struct OLD_glyph {
  float s0, t0, s1, t1;
  float w, h;
  float shift;
  int   slot;
};
// The glyph of 'code' in 'font'; false when the number is no font.
bool OLD_glyph_of(int code, int font, OLD_glyph* g);
// The slot of the font's sheet (asked now: follows the cockpit lighting);
// 0 for a number that is no font.
int OLD_font_slot(int font);
// The legacy text set-up: the snapped position (X, Y), the text state, the
// colour, the font's sheet bound, a GL_QUADS block opened.
void OLD_text_setup(int colour, float x, float y, int font, float* X, float* Y);

// The control-image cell of instrument type 'type' in 'state' (texels), its
// colour and its sheet's slot; false when the pair draws nothing.
bool OLD_handle_cell(int type, int state, float* s0, float* s1, float* t0, float* t1, int* colour, int* slot);
