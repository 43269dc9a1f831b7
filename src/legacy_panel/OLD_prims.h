// OLD_prims.h -- the drawing primitives of the older panel generation: the
// legacy bitmap fonts, numbers, tapes, needles, compass cards and control
// images, and the lever slider.
// Runs: main thread, inside the frame's drawing with the context current,
// called by the legacy panel pass once per instrument slot (with ins_type,
// ins_size and the slot's centre in mnw.win_x, mnw.win_y) and by the plug-in
// text calls (ins_type -1, ins_size 1).
// Files: OLD_fonts.cpp (sheets, fonts, OLD_OGL_char, OLD_OGL_string),
// OLD_number.cpp, OLD_tapes.cpp, OLD_needles.cpp, OLD_handles.cpp.
// Reads: skyc (cockpit lighting), ren (alpha, night vision, transparent
// panel), mnw (origin, mouse, menu), msc.show_hotspots, col_rgb, the manual
// lighting, ins_type, ins_size, ins_path, veh[0].name, flt[0] (height above
// ground). Writes: the OpenGL state, mnw.cursor_type (levers), the lever's
// value.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Sheets
// ---------------------------------------------------------------------------
// Texture slots of the legacy panel sheets. The sheets are addressed as
// 512 x 512 texels, s from the left, t from the bottom edge.
constexpr int32_t OLD_SLOT_NEAR     = 355;  // nearest-filtered sheet, day
constexpr int32_t OLD_SLOT_NEAR_LIT = 356;  // the same, lit
constexpr int32_t OLD_SLOT_LIN      = 357;  // linear-filtered sheet, day
constexpr int32_t OLD_SLOT_LIN_LIT  = 358;  // the same, lit
constexpr int32_t OLD_SLOT_BLEND    = 359;  // the blend sheet
constexpr int32_t OLD_SLOT_COMPASS  = 360;  // the compass rose
constexpr int32_t OLD_SLOT_HSI      = 361;  // the HSI rose
constexpr float   OLD_SHEET_TEXELS  = 512.0f;

// The nearest sheet's slot: 355, or 356 while the cockpit lighting is on.
// Asked afresh at every call.
int near_tex();
// The linear sheet's slot: 357, or 358 while the cockpit lighting is on.
int lin_tex();

// ---------------------------------------------------------------------------
// Fonts and text
// ---------------------------------------------------------------------------
// Font numbers: 100 (proportional, interface image), 101 (interface image,
// 6 x 11), 103 (Korean sheet, two-byte codes), 109 to 118 (legacy sheets).
// Any other number is no font: drawing a glyph in it raises the fatal alert
// "Asked for a font that does not set it's specs!".

// One glyph as a quad inside an open GL_QUADS block (sheet bound and colour
// set by the caller), lower-left corner (x, y) (font 116 one unit left, 117
// one unit right), enlarged by ins_size only when it is above 1. Returns
// the advance: 6 for font 101, else the drawn width truncated.
int OLD_OGL_char(float x, float y, int code, int font);
// A zero-terminated text in palette colour 'colour' (0 to 91) from (x, y)
// (snapped to whole units after the origin is added, 2 units lower). Wraps
// after a space, "-", "/" or ":" when the next word's estimate (10 a byte)
// passes x + wrap; wrap 9999 or more never wraps. Lines are 10 apart. A null
// text draws nothing.
void OLD_OGL_string(int colour, float x, float y, const char* text, float wrap, int font);

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------
// 'digits' positions with leading zeros, 'decimals' of them behind a point
// laid over the row, a sign position in front when show_sign is non-zero;
// a value needing more positions shows as d.ddxe (five pitches). A value
// that is not finite shows "-" in every digit position.
void OLD_OGL_number(int colour, float x, float y, float value, int digits, int decimals, int show_sign, int font);

// ---------------------------------------------------------------------------
// Tapes
// ---------------------------------------------------------------------------
constexpr int32_t OLD_TAPE_DRUM    = 0;  // digit drum, 6 x 10
constexpr int32_t OLD_TAPE_COMPASS = 1;  // compass strip, 40 x 10
constexpr int32_t OLD_TAPE_HEADING = 2;  // heading strip, 80 x 14

// One window onto a strip of the linear sheet at (x, y), moved by value.
void OLD_plot_solid_tape(int32_t kind, float x, float y, float value);
// A counter of 'drums' digit drums (at most six drawn) from the left edge x
// on the centre line y, drums to the left rolling with the units drum, and a
// minus left of x for a negative value.
void OLD_plot_solid_tape_group(float x, float y, float value, int32_t drums);

constexpr int32_t OLD_CLEAR_HORIZONTAL = 0;  // labels wrapped into 0 to 360
constexpr int32_t OLD_CLEAR_VERTICAL   = 1;  // nothing below value 0
constexpr int32_t OLD_CLEAR_SIGNLESS   = 2;  // negative values labelled without sign
constexpr int32_t OLD_CLEAR_SHADE      = 2;  // shading argument that draws the ground
constexpr int     OLD_CLEAR_MAX_TICKS  = 1000;  // ticks one call draws at most

// A see-through scale tape: ticks and three-character labels scrolling past
// the index at 'centre' inside a clipped window. text_col colours ticks and
// labels; line_col the index line across the origin (negative: none);
// label_col and tick_col place labels and ticks across the tape; half_len
// is the window's half length, gap the half height of the label gap (-999
// none); step the value between ticks, label_every the label interval,
// units_per_value the scale; layout one of OLD_CLEAR_*; shade
// OLD_CLEAR_SHADE draws the ground shading; font 109 to 115 or 118.
void OLD_plot_clear_tape(int32_t text_col, int32_t line_col, float label_col, float tick_col, float centre,
                         float half_len, float gap, float value, float step, int32_t label_every,
                         float units_per_value, int32_t layout, int32_t shade, int32_t font);

// ---------------------------------------------------------------------------
// Needles and cards
// ---------------------------------------------------------------------------
constexpr int32_t OLD_NEEDLE_KINDS = 69;  // kinds 0 to 68

// Needle 'kind' (0 to 68; others draw nothing) turned 'angle_deg'
// clockwise about the pivot (x, y), unscaled instrument units.
void OLD_plot_INS_needle(float x, float y, float angle_deg, int32_t kind);
// Needle angle in degrees (0 to 360) of the preset airspeed indicators
// (ins_type 505 to 510) for a speed; 0 for any other type.
float OLD_a_of_v(float speed);
// A compass card (kind 2 linear sheet, 3 compass rose, 4 HSI rose, other the
// linear sheet's first card) turned 'angle_deg' counter-clockwise about the
// instrument's centre, colour 44 when self_lit. Returns its half size.
float OLD_plot_DG(float angle_deg, int32_t kind, int32_t self_lit);

// ---------------------------------------------------------------------------
// Control images and the lever
// ---------------------------------------------------------------------------
// The cell of the current ins_type for 'state', centred on (x, y) (scaled
// instrument units). A type or state without a cell draws nothing.
void OLD_plot_INS_handle(float x, float y, int32_t state);
// A vertical lever: value va at height ya, vb at yb (scaled units), the
// handle cell of ins_type at the value's height; a drag inside the box
// (half width half_w unscaled, 10 beyond each end), or 'follow', sets
// *value from the mouse height. Returns 1 when it wrote *value. The handle
// is drawn before the value moves.
int32_t OLD_plot_econ(float va, float vb, float* value, float ya, float yb, float half_w, int32_t follow);
