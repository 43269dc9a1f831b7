// HL_GRAPH_text.cpp -- text and number drawing from the bitmap glyph sheets:
// the glyph and width tables of fonts 100 to 102, string layout with word
// wrap, the centred label on a dark box, and the zero-padded number field.
// Runs: main thread, context current, many times a frame; nothing here
// touches the heap. The layout functions and the tables make no OpenGL call.
// Reads: mnw.win_x, mnw.win_y, ins_size, the palette (through the colour
// rule). Writes: nothing but OpenGL state.

#include <array>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <iterator>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "shell/HL_GRAPH.h"
#include "core/hl_alert.h"
#include "shell/texman.h"

// ---------------------------------------------------------------------------
// Glyph and width tables of fonts 100 to 102
// ---------------------------------------------------------------------------
namespace {

// Glyphs 63 to 90, after the space, the digits and the letters.
constexpr char SIGNS[] = "!@#$%^&*()-_+=[]|\\':;<.>,?/`";
static_assert(std::size(SIGNS) - 1 == FONT_GLYPHS - 63, "signs fill glyphs 63 to 90");

constexpr int GLYPH_MINUS = 73;  // hyphen-minus
constexpr int GLYPH_POINT = 85;  // full stop
constexpr int GLYPH_COMMA = 87;
constexpr int GLYPH_X     = 58;  // small x of the short scientific form

constexpr std::array<int16_t, 256> make_glyphs() {
  std::array<int16_t, 256> g{};
  for (int i = 0; i < 256; i++) g[(size_t)i] = -1;
  g[' '] = 0;
  for (int d = 0; d < 10; d++) g[(size_t)('0' + d)] = (int16_t)(1 + d);
  for (int l = 0; l < 26; l++) {
    g[(size_t)('A' + l)] = (int16_t)(11 + 2 * l);
    g[(size_t)('a' + l)] = (int16_t)(12 + 2 * l);
  }
  for (int k = 0; SIGNS[k]; k++) g[(unsigned char)SIGNS[k]] = (int16_t)(63 + k);
  return g;
}
constexpr std::array<int16_t, 256> GLYPH_OF = make_glyphs();

// Advance of each character in font 100, in canvas units; 0 without a glyph.
struct WidthClass {
  int         width;
  const char* chars;
};
constexpr WidthClass WIDTH_CLASSES[] = {
    {2, ",."},
    {3, "!':;`Iil"},
    {4, " ()*[]|frt"},
    {5, "$/?EFJLScjks"},
    {6, "+-=\\^_0123456789BKPRZabdeghnopquvxyz"},
    {7, "<>ACDGHNTUVXY"},
    {8, "#%&OQmw"},
    {9, "@MW"},
};
constexpr std::array<uint8_t, 256> make_widths() {
  std::array<uint8_t, 256> w{};
  for (const WidthClass& c : WIDTH_CLASSES)
    for (int k = 0; c.chars[k]; k++) w[(unsigned char)c.chars[k]] = (uint8_t)c.width;
  return w;
}
constexpr std::array<uint8_t, 256> WIDTH_OF = make_widths();

// Every glyph has a width and nothing else has.
constexpr bool widths_match_glyphs() {
  for (int c = 0; c < 256; c++)
    if ((GLYPH_OF[(size_t)c] >= 0) != (WIDTH_OF[(size_t)c] > 0)) return false;
  return true;
}
static_assert(widths_match_glyphs(), "a width for each of the 91 glyphs");

// The fonts: texture slot, sheet origin and cell in texels, glyphs a row,
// advance (0: proportional).
struct FontSheet {
  int   font, slot;
  float s0, t0, cell_dx, cell_dy;
  int   per_row, advance;
};
constexpr FontSheet FONTS[] = {
    {FONT_PROP, 329, 0, 0, 8, 11, 21, 0},
    {FONT_MONO6, 329, 168, 0, 8, 11, 21, 6},
    {FONT_MONO, 329, 168, 0, 8, 11, 21, 10},
    {FONT_KOREA, 330, 0, 0, 13, 13, 40, 15},
};

const FontSheet* font_sheet(int font) {
  for (const FontSheet& f : FONTS)
    if (f.font == font) return &f;
  return nullptr;
}

constexpr float TEXEL = 1.0f / 512.0f;  // both sheets' images are 512 texels a side

// Bytes after which a line may break, and the end of a word.
bool is_break(unsigned char c) { return c == 0 || c == ' ' || c == '-' || c == '/' || c == ':'; }

}  // namespace

float chr_dx(const char& c) { return (float)WIDTH_OF[(unsigned char)c]; }

int OGL_glyph_of(unsigned char c) { return GLYPH_OF[c]; }

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

// The layout of the n bytes at 'b', which must be followed by a NUL: the
// byte after the last one reads as 0 (a std::string's c_str() and a C
// string both are).
static void layout_bytes(float x, float y, const unsigned char* b, size_t n, float wrap, int font, int advance,
                         OGL_glyph_sink sink, void* context) {
  float       X  = roundf(x + mnw.win_x);
  float       Y  = roundf(y + mnw.win_y) - 2.0f;
  const float X0 = X;
  const bool  wrapping = wrap < 9999.0f;
  const bool  korean   = font == FONT_KOREA;

  for (size_t i = 0; i < n; i++) {
    const unsigned char c = b[i];
    if (c != '\r' && c != '\n' && c != '\t') {
      // Korean glyphs take two bytes: (b1 - 1) x 127 + (b2 - 1).
      const int g = korean ? ((int)c - 1) * 127 + ((int)b[i + 1] - 1) : GLYPH_OF[c];
      if (g >= 0) sink(context, g, X, Y);
      X += advance ? (float)advance : (float)WIDTH_OF[c];
    }
    if (korean) i++;  // the second byte, which the wrap test looks at
    if (!wrapping) continue;
    if (is_break(b[i])) {
      // The next word's end, estimated at 6 units a byte.
      size_t j = i + 1;
      while (j < n && !is_break(b[j])) j++;
      const float w = X + 6.0f * (float)(j > i + 1 ? j - (i + 1) : 0);
      if (X0 + wrap < w) {
        X = X0;
        Y -= 10.0f;
      }
    } else if (b[i] == '\n') {
      X = X0;
      Y -= 10.0f;
    }
  }
}

void OGL_layout_string(float x, float y, const std::string& text, float wrap, int font, int advance,
                       OGL_glyph_sink sink, void* context) {
  layout_bytes(x, y, (const unsigned char*)text.c_str(), text.size(), wrap, font, advance, sink, context);
}

void OGL_layout_number(float x, float y, float value, int digits, int decimals, int advance, OGL_glyph_sink sink,
                       void* context) {
  const float p = (float)advance;
  const float X = roundf(x + mnw.win_x);
  const float Y = roundf(y + mnw.win_y) - 2.0f;
  float       U = X - p;  // the cursor: each position first moves it one pitch
  constexpr int MAX_POSITIONS = 11;  // ten to the power 10 down to the units

  // Not a number, or infinite: nothing sensible to count digits of.
  if (!std::isfinite(value)) {
    for (int k = 0; k < digits && k < MAX_POSITIONS; k++) {
      U += p;
      sink(context, GLYPH_MINUS, U, Y);
    }
    return;
  }

  const bool  negative = value < 0.0f;
  const float a        = fabsf(value);
  const float v        = a * (float)std::pow(10.0, (double)decimals);

  // Positions the value needs, 1 to 10.
  static const float THRESHOLDS[] = {9.0f, 99.0f, 999.0f, 9999.0f, 99999.0f, 999999.0f, 9999999.0f, 100000000.0f,
                                     1000000000.0f};
  int needed = 1;
  for (float t : THRESHOLDS)
    if (v > t) needed++;

  if (negative && v > 0.1f) sink(context, GLYPH_MINUS, X - p + 1.0f, Y);

  if (needed <= digits) {
    // Every position drawn, leading zeros included; the point and the
    // separators sit half a pitch after the digit they follow.
    const double r = (double)v + 0.5;
    if (decimals > 0) sink(context, GLYPH_POINT, U + ((float)(digits - decimals) + 0.5f) * p, Y);
    const int whole = digits - decimals;
    if (whole >= 4) sink(context, GLYPH_COMMA, U + ((float)(whole - 3) + 0.5f) * p, Y);
    if (whole >= 7) sink(context, GLYPH_COMMA, U + ((float)(whole - 6) + 0.5f) * p, Y);
    if (whole >= 10) sink(context, GLYPH_COMMA, U + ((float)(whole - 9) + 0.5f) * p, Y);
    double place = 1e10;
    for (int k = MAX_POSITIONS - 1; k >= 0; k--, place /= 10.0) {
      if (digits < k + 1) continue;
      // The digit works in 32-bit integers: a partial value of 2^31 or more
      // (only 10- and 11-digit fields meet one) shows 0.
      const double q = r / place;
      const int    d = q < 2147483648.0 ? (int)(int32_t)q % 10 : 0;
      U += p;
      sink(context, 1 + d, U, Y);
    }
    return;
  }

  // Short scientific form, d.dd x e, five positions from X.
  float m = a;
  int   e = 2;
  while (m >= 999.0f) {
    m /= 10.0f;
    e++;
  }
  const int I = (int)floorf(m + 0.5f);
  sink(context, GLYPH_POINT, U + 1.5f * p + 2.0f, Y - 1.0f);
  const int shown[5] = {1 + (I / 100) % 10, 1 + (I / 10) % 10, 1 + I % 10, GLYPH_X, 1 + (e < 10 ? e : 0)};
  for (int g : shown) {
    U += p;
    sink(context, g, U, Y);
  }
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
namespace {

// One glyph quad of the prepared font; the texel row T lies at the glyph's
// lower edge. ins_size above 1 enlarges the glyph but not the advance.
struct GlyphQuads {
  float s0, t0, cell_dx, cell_dy;
  int   per_row;
  float w, h;  // on-screen size
};

void emit_glyph(void* context, int g, float X, float Y) {
  const GlyphQuads& q = *(const GlyphQuads*)context;
  const float       S = q.s0 + (float)(g % q.per_row) * q.cell_dx;
  const float       T = q.t0 + (float)(g / q.per_row) * q.cell_dy;
  glTexCoord2f(S * TEXEL, T * TEXEL);
  glVertex2f(X, Y);
  glTexCoord2f(S * TEXEL, (T + q.cell_dy) * TEXEL);
  glVertex2f(X, Y + q.h);
  glTexCoord2f((S + q.cell_dx) * TEXEL, (T + q.cell_dy) * TEXEL);
  glVertex2f(X + q.w, Y + q.h);
  glTexCoord2f((S + q.cell_dx) * TEXEL, T * TEXEL);
  glVertex2f(X + q.w, Y);
}

GlyphQuads prepare(int font, int color, int* advance) {
  GlyphQuads q{};
  *advance       = OGL_strtex(font, color, &q.s0, &q.t0, &q.cell_dx, &q.cell_dy);
  q.per_row      = font_sheet(font)->per_row;
  const float sz = ins_size > 1.0f ? ins_size : 1.0f;
  q.w            = q.cell_dx * sz;
  q.h            = q.cell_dy * sz;
  return q;
}

}  // namespace

int OGL_strtex(int font, int color, float* s0, float* t0, float* cell_dx, float* cell_dy) {
  OGL_setstate(1, 1, 3, 5, 9, 11);
  OGL_setcolorINDEX(color, 1.0f);
  const FontSheet* f = font_sheet(font);
  if (!f) {
    __MACIBM_alert(0, "String proc with bad charset!", "", "", "", ALERT_FATAL, "HL_GRAPH.CPP", 317);
    return 0;
  }
  tman.bind_ref(f->slot, 0, 0);
  *s0      = f->s0;
  *t0      = f->t0;
  *cell_dx = f->cell_dx;
  *cell_dy = f->cell_dy;
  return f->advance;
}

void OGL_string(int color, float x, float y, const std::string& text, float wrap, int font) {
  int        advance = 0;
  GlyphQuads q       = prepare(font, color, &advance);
  glBegin(GL_QUADS);
  OGL_layout_string(x, y, text, wrap, font, advance, emit_glyph, &q);
  glEnd();
}

void OGL_string(int color, float x, float y, const char* text, float wrap, int font) {
  if (!text) return;
  int        advance = 0;
  GlyphQuads q       = prepare(font, color, &advance);
  glBegin(GL_QUADS);
  layout_bytes(x, y, (const unsigned char*)text, std::strlen(text), wrap, font, advance, emit_glyph, &q);
  glEnd();
}

void gray_string(int color, float x, float y, const std::string& text) {
  float w = 0.0f;
  for (const char& c : text) w += chr_dx(c);
  const float left = x - w * 0.5f;
  OGL_grayrect(left - 2.0f, y - 2.0f, x + w * 0.5f + 2.0f, y + 8.0f, 0.5f);
  OGL_string(color, left, y, text, 9999.0f, FONT_PROP);
}

void OGL_number(int color, float x, float y, float value, int digits, int decimals, int font) {
  // The field steps by a constant pitch, which the proportional font has not.
  if (font != FONT_MONO6 && font != FONT_MONO) {
    __MACIBM_alert(0, "Numbers must be mono-spaced!",
                   "This is because we increment by a constant step size for each digit.", "", "", ALERT_FATAL,
                   "HL_GRAPH.CPP", 377);
    return;
  }
  int        advance = 0;
  GlyphQuads q       = prepare(font, color, &advance);
  glBegin(GL_QUADS);
  OGL_layout_number(x, y, value, digits, decimals, advance, emit_glyph, &q);
  glEnd();
}
