// OLD_number.cpp -- legacy number drawing in the legacy bitmap fonts: fixed
// digit positions with leading zeros, a sign position, a point laid over
// the row, and the short scientific form for values too long.
// Runs: main thread, inside the frame's drawing (legacy panel pass, plug-in text).
// Reads: ins_size and what the text set-up reads (OLD_fonts.cpp).
#include "OLD_prims.h"
#include "OLD_local.h"

#include <cmath>
#include <cstdint>

#include "core/hl_gl.h"
#include "core/hl_types.h"

namespace {

// The pitch of the digit positions before ins_size.
float number_advance(int font) {
  if (font == 103) return 14.0f;
  if (font == 118) return 12.0f;
  if (font == 100 || font == 101 || (font >= 109 && font <= 117)) return 6.0f;
  return 0.0f;
}

// Digit k of the rounded value: (v + 0.5) / 10^k truncated, in double; a
// quotient past the 32-bit signed range gives the digit 0.
int digit_of(float v, int k) {
  const double q = std::trunc(((double)v + 0.5) / std::pow(10.0, k));
  if (!(q >= (double)INT32_MIN && q <= (double)INT32_MAX)) return 0;
  return (int)((int32_t)q % 10);
}

void draw_digit(float x, float y, int d, int font) { OLD_OGL_char(x, y, '0' + d, font); }

}  // namespace

void OLD_OGL_number(int colour, float x, float y, float value, int digits, int decimals, int show_sign, int font) {
  float X, Y;
  OLD_text_setup(colour, x, y, font, &X, &Y);
  const float A        = number_advance(font) * ins_size;
  const bool  negative = value < 0.0f;
  const float a        = std::fabs(value);

  // A value that is no number or infinite has no digits to show: a dash in
  // every digit position (the digit set has none, and shows nothing).
  if (!std::isfinite(value)) {
    if (show_sign) OLD_OGL_char(X - A + 1.0f, Y, negative ? '-' : ' ', font);
    const int n = digits < 1 ? 1 : (digits > 11 ? 11 : digits);
    if (font != 116 && font != 117)
      for (int i = 0; i < n; ++i) OLD_OGL_char(X + (float)i * A, Y, '-', font);
    glEnd();
    return;
  }

  const float scale = (float)std::pow(10.0, (double)decimals);
  const float v     = a * scale;

  // The digit count: the thresholds as the read-outs have always compared
  // them, the last two one step past the pattern.
  static constexpr float THRESHOLDS[] = {9.0f,      99.0f,      999.0f,        9999.0f,      99999.0f,
                                         999999.0f, 9999999.0f, 100000000.0f, 1000000000.0f};
  int n = 1;
  for (float t : THRESHOLDS)
    if (v > t) ++n;

  if (show_sign) OLD_OGL_char(X - A + 1.0f, Y, negative && v > 0.1f ? '-' : ' ', font);

  if (n > digits) {
    // Overflow form: m / 100 times ten to the e, in five pitches.
    float b = a;
    int   e = 2;
    while (b >= 999.0f) {
      b = b / 10.0f;
      ++e;
    }
    const int m = (int)std::floor(b + 0.5f);
    OLD_OGL_char(X + 0.5f * A + 2.0f, Y - 1.0f, '.', font);
    draw_digit(X, Y, (m / 100) % 10, font);
    draw_digit(X + A, Y, (m / 10) % 10, font);
    draw_digit(X + 2.0f * A, Y, m % 10, font);
    OLD_OGL_char(X + 3.0f * A, Y, 'x', font);
    draw_digit(X + 4.0f * A, Y, e > 9 ? 0 : e, font);
  } else {
    float P = X - A;
    for (int k = 10; k >= 1; --k) {
      if (decimals == k) OLD_OGL_char(P + 1.5f * A, Y - 1.0f, '.', font);
      if (digits > k) {
        P += A;
        draw_digit(P, Y, digit_of(v, k), font);
      }
    }
    if (digits >= 1) {
      P += A;
      draw_digit(P, Y, digit_of(v, 0), font);
    }
  }
  glEnd();
}
