// OLD_fonts.cpp -- the legacy bitmap fonts: sheets, glyph tables, one glyph,
// the text set-up and the string drawer.
// Runs: main thread, inside the frame's drawing (legacy panel pass, plug-in
// text), with the context current.
// Reads: skyc (cockpit lighting), ren (alpha, night vision), mnw (origin),
// col_rgb and the manual lighting, ins_size, ins_type, ins_path, veh[0].name.
// Writes: the OpenGL state, colour and binding of the text set-up.
#include "OLD_prims.h"
#include "OLD_local.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "core/hl_alert.h"
#include "core/hl_catalogue.h"
#include "core/hl_gl.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

int near_tex() { return skyc.cockpit_lites_on() ? OLD_SLOT_NEAR_LIT : OLD_SLOT_NEAR; }
int lin_tex() { return skyc.cockpit_lites_on() ? OLD_SLOT_LIN_LIT : OLD_SLOT_LIN; }

// ---------------------------------------------------------------------------
// Font table
// ---------------------------------------------------------------------------
namespace {

enum old_sheet : uint8_t { SHEET_INTERFACE, SHEET_KOREAN, SHEET_NEAR, SHEET_LIN };
enum old_set : uint8_t { SET_PROP, SET_FULL, SET_NUMERIC, SET_TEMP, SET_DIGIT, SET_CODE };

struct old_font {
  int      number;
  old_sheet sheet;
  old_set  set;
  float    s0, t0;  // texel origin of cell 0
  float    w, h;    // cell size in texels
  int      cols;    // cells a row
  float    shift;   // glyph drawn this far right of the pen
};

// Fonts 116 and 117 sit half a texel into their cells on the linear sheet
// (origin s 25.5), so the filtered glyphs stay sharp; their one-unit shift
// sets the two digit sets side by side on the drum read-outs.
constexpr old_font FONTS[] = {
    {100, SHEET_INTERFACE, SET_PROP, 0, 0, 8, 10, 21, 0},
    {101, SHEET_INTERFACE, SET_FULL, 381, 0, 6, 11, 21, 0},
    {103, SHEET_KOREAN, SET_CODE, 0, 0, 13, 13, 40, 0},
    {109, SHEET_NEAR, SET_FULL, 1, 450, 6, 11, 21, 0},
    {110, SHEET_NEAR, SET_FULL, 1, 387, 6, 11, 21, 0},
    {111, SHEET_NEAR, SET_FULL, 1, 324, 6, 11, 21, 0},
    {112, SHEET_NEAR, SET_NUMERIC, 1, 178, 6, 11, 21, 0},
    {113, SHEET_NEAR, SET_NUMERIC, 1, 158, 6, 11, 21, 0},
    {114, SHEET_NEAR, SET_FULL, 1, 261, 6, 11, 21, 0},
    {115, SHEET_NEAR, SET_TEMP, 1, 138, 6, 11, 21, 0},
    {116, SHEET_LIN, SET_DIGIT, 25.5f, 148, 6, 11, 21, -1},
    {117, SHEET_LIN, SET_DIGIT, 25.5f, 130, 6, 11, 21, 1},
    {118, SHEET_NEAR, SET_FULL, 0, 0, 12, 22, 21, 0},
};
static_assert(std::size(FONTS) == 13, "the legacy font numbers");

const old_font* find_font(int font) {
  for (const old_font& f : FONTS)
    if (f.number == font) return &f;
  return nullptr;
}

int sheet_slot(old_sheet s) {
  switch (s) {
    case SHEET_INTERFACE: return OLD_SLOT_INTERFACE;
    case SHEET_KOREAN: return OLD_SLOT_KOREAN;
    case SHEET_NEAR: return near_tex();
    case SHEET_LIN: return lin_tex();
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Character sets
// ---------------------------------------------------------------------------

// The signs of the full set after the letters, cells 63 to 90.
constexpr char FULL_SIGNS[] = "!@#$%^&*()-_+=[]|\\':;<.>,?/`";
static_assert(sizeof(FULL_SIGNS) - 1 == 28, "cells 63 to 90");

// The full set's cell of each byte: 0 the blank, 1 to 10 the digits, 11 to
// 62 A a B b .. Z z, 63 to 90 the signs.
struct full_table {
  uint8_t cell[256] = {};
  constexpr full_table() {
    for (int c = '0'; c <= '9'; ++c) cell[c] = (uint8_t)(1 + c - '0');
    for (int c = 'A'; c <= 'Z'; ++c) cell[c] = (uint8_t)(11 + 2 * (c - 'A'));
    for (int c = 'a'; c <= 'z'; ++c) cell[c] = (uint8_t)(12 + 2 * (c - 'a'));
    for (int i = 0; i < 28; ++i) cell[(unsigned char)FULL_SIGNS[i]] = (uint8_t)(63 + i);
  }
};
constexpr full_table FULL;

int numeric_cell(unsigned c) {
  if (c >= '0' && c <= '9') return (int)(c - '0');
  switch (c) {
    case '.': return 10;
    case '_': return 11;
    case '-': return 12;
    case ' ': return 13;
    case ':': return 14;
  }
  return 0;
}
int temp_cell(unsigned c) {
  if (c >= '0' && c <= '9') return (int)(c - '0');
  switch (c) {
    case ':': return 10;
    case 'C': return 11;
    case 'F': return 12;
    case '-': return 13;
  }
  return 0;
}
int digit_cell(unsigned c) {
  if (c >= '0' && c <= '9') return (int)(c - '0');
  return c == '.' ? 10 : 0;
}

// Font 100's glyph widths by cell (the interface image's 8 x 11 grid, 21 a
// row): the full set's order for cells 0 to 90, then the accented letters
// of the Mac OS Roman bytes in cells 91 to 104. Cell 0 is the blank.
constexpr uint8_t PROP_WIDTH[] = {
    4,                                                          // blank
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6,                               // 0 to 9
    7, 6, 6, 6, 7, 5, 7, 6, 5, 6, 5, 4, 7, 6, 7, 6, 3, 3, 5, 5,  // A a .. J j
    6, 5, 5, 3, 8, 9, 7, 6, 8, 6, 6, 6, 8, 6, 6, 4, 5, 5, 7, 4,  // K k .. T t
    7, 6, 7, 6, 9, 8, 7, 6, 7, 6, 6, 6,                         // U u .. Z z
    3, 9, 8, 5, 8, 6, 8, 4, 4, 4, 6, 6, 6, 6, 4, 4, 4, 6, 3, 3,  // ! @ .. : (63 to 82)
    3, 7, 3, 7, 3, 5, 5, 3,                                     // ; < . > , ? / `
    4, 6, 6, 6, 5, 6, 6, 3, 6, 6, 6, 6, 6, 7,                   // the accented letters
};
static_assert(std::size(PROP_WIDTH) == OLD_PROP_CELLS, "cells 0 to 104");

// The accented letters' bytes (Mac OS Roman), in the order of cells 91 to 104.
constexpr unsigned char PROP_ACCENTED[] = {0xA1, 0x88, 0x8A, 0x8B, 0x8D, 0x8F, 0x8E,
                                           0x93, 0x98, 0x9A, 0x9D, 0x9F, 0x96, 0xA7};
static_assert(std::size(PROP_ACCENTED) == OLD_PROP_CELLS - 91, "cells 91 to 104");

int prop_cell(unsigned c) {
  if (c < 256 && FULL.cell[c]) return FULL.cell[c];
  for (int i = 0; i < (int)std::size(PROP_ACCENTED); ++i)
    if (PROP_ACCENTED[i] == c) return 91 + i;
  return 0;
}

// The cell of 'code' in a grid font's set (-1: none of font 103's sheet).
int grid_cell(const old_font& f, int code) {
  const unsigned c = (unsigned)code & 0xFFu;
  switch (f.set) {
    case SET_FULL: return FULL.cell[c];
    case SET_NUMERIC: return numeric_cell(c);
    case SET_TEMP: return temp_cell(c);
    case SET_DIGIT: return digit_cell(c);
    case SET_CODE: return code >= 0 && code < OLD_KOREAN_CELLS ? code : 0;
    case SET_PROP: return prop_cell(c);
  }
  return 0;
}

// The alert of a number that is no font. Outside the panel pass (plug-in
// text) ins_type is -1 and no instrument path goes with it.
void no_font_alert() {
  const std::string path = ins_type >= 0 && ins_type < INS_TYPE_COUNT ? ins_path[ins_type] : std::string();
  __MACIBM_alert(0, "Asked for a font that does not set it's specs!", path,
                 std::string(veh[0].name, TEXT_len(veh[0].name)), "", ALERT_FATAL, "OLD_p_update", 180);
}

}  // namespace

// ---------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------

bool OLD_glyph_of(int code, int font, OLD_glyph* g) {
  const old_font* f = find_font(font);
  if (!f) return false;
  float s = 0, t = 0, w = f->w, h = f->h;
  if (f->set == SET_PROP) {
    const int cell = prop_cell((unsigned)code & 0xFFu);
    if (cell) {
      s = f->s0 + (float)(cell % f->cols) * f->w;
      t = f->t0 + (float)(cell / f->cols) * 11.0f;  // rows of the interface grid are 11 apart
    }
    w = PROP_WIDTH[cell];
  } else {
    const int cell = grid_cell(*f, code);
    s = f->s0 + (float)(cell % f->cols) * f->w;
    t = f->t0 + (float)(cell / f->cols) * f->h;
  }
  g->s0 = s / OLD_SHEET_TEXELS;
  g->t0 = t / OLD_SHEET_TEXELS;
  // Font 103's last column reaches past the sheet's right edge: it is cut there.
  g->s1 = (s + w > OLD_SHEET_TEXELS ? OLD_SHEET_TEXELS : s + w) / OLD_SHEET_TEXELS;
  g->t1 = (t + h) / OLD_SHEET_TEXELS;
  g->w = w;
  g->h = h;
  g->shift = f->shift;
  g->slot = sheet_slot(f->sheet);
  return true;
}

int OLD_font_slot(int font) {
  const old_font* f = find_font(font);
  return f ? sheet_slot(f->sheet) : 0;
}

int OLD_OGL_char(float x, float y, int code, int font) {
  OLD_glyph g;
  if (!OLD_glyph_of(code, font, &g)) {
    no_font_alert();
    return 0;
  }
  x += g.shift;
  float W = g.w, H = g.h;
  if (ins_size > 1.0f) W *= ins_size, H *= ins_size;
  glTexCoord2f(g.s0, g.t0);
  glVertex2f(x, y);
  glTexCoord2f(g.s0, g.t1);
  glVertex2f(x, y + H);
  glTexCoord2f(g.s1, g.t1);
  glVertex2f(x + W, y + H);
  glTexCoord2f(g.s1, g.t0);
  glVertex2f(x + W, y);
  if (font == 101) return 6;
  // A scale past all reason (or not a number) from a plug-in's call still
  // gives an advance an int can hold.
  if (!(W >= 0.0f)) return 0;
  return W >= 2147483520.0f ? INT32_MAX : (int)W;
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

void OLD_text_setup(int colour, float x, float y, int font, float* X, float* Y) {
  // roundf takes halves away from zero.
  *X = roundf(x + mnw.win_x);
  *Y = roundf(y + mnw.win_y) - 2.0f;
  OGL_setstate(1, 1, 0, 5, 0, 0);
  OGL_setcolorINDEX(colour, 1.0f);
  const int slot = OLD_font_slot(font);
  if (find_font(font)) tman.bind_ref(slot, 0, 0);
  glBegin(GL_QUADS);
}

namespace {
bool is_break(unsigned char c) { return c == ' ' || c == '-' || c == '/' || c == ':'; }
}  // namespace

void OLD_OGL_string(int colour, float x, float y, const char* text, float wrap, int font) {
  float X, Y;
  OLD_text_setup(colour, x, y, font, &X, &Y);
  if (!text) {
    glEnd();
    return;
  }
  const unsigned char* b    = (const unsigned char*)text;
  const bool           two  = font == 103;
  const bool           wrapping = wrap < 9999.0f;
  const float          x0   = X;
  float                pen  = X;
  size_t               i    = 0;
  while (b[i] != 0) {
    // A two-byte text of odd length ends at its terminator: the lone byte
    // draws nothing and the walk never steps past the end.
    if (two && b[i + 1] == 0) break;
    if (b[i] != '\n') {
      const int code = two ? (b[i] - 1) * 127 + (b[i + 1] - 1) : b[i];
      pen += (float)OLD_OGL_char(pen, Y, code, font);
    }
    const unsigned char stepped = b[two ? i + 1 : i];
    i += two ? 2 : 1;
    if (wrapping) {
      size_t n = 0;
      while (b[i + n] != 0 && !is_break(b[i + n])) ++n;
      const float e = pen + 10.0f * (float)n;
      if (is_break(stepped) && x0 + wrap < e) pen = x0, Y -= 10.0f;
      if (b[i] == '\n') pen = x0, Y -= 10.0f;
    }
  }
  glEnd();
}
