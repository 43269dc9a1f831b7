// OLD_tapes.cpp -- the legacy tapes: the solid strips and drums of the
// linear sheet, the drum counter, and the see-through scale tape.
// Runs: main thread, in the legacy panel pass, once per slot and frame.
// Reads: skyc (lit sheets), ins_size, mnw (origin), flt[0].y_agl_mtr, con.
// Writes: the OpenGL state, colour, binding and clip rectangle.
#include "OLD_prims.h"
#include "OLD_local.h"

#include <cmath>
#include <cstdint>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

// A float to int32 truncated toward zero, saturating past the range; NaN is 0.
int32_t trunc_i32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return (int32_t)v;
}
// Rounding half away from zero, the tapes' R().
double round_away(double v) { return v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5); }

// The linear sheet's quad of the strips and the minus, textured in texels.
void sheet_quad(float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2) {
  constexpr float k = 1.0f / OLD_SHEET_TEXELS;
  OGL_2dquad(lin_tex(), 0, 1.0f, x1, y1, s1 * k, t1 * k, x1, y2, s1 * k, t2 * k, x2, y2, s2 * k, t2 * k, x2, y1,
             s2 * k, t1 * k, 1, 5);
}

}  // namespace

void OLD_plot_solid_tape(int32_t kind, float x, float y, float v) {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0, s1 = 0, t1 = 0, s2 = 0, t2 = 0;
  switch (kind) {
    case OLD_TAPE_DRUM:  // digits 9 rows apart, 0 centred on row 271
      x1 = x, x2 = x + 6, y1 = y - 5, y2 = y + 5;
      s1 = 246, s2 = 252, t1 = 266 + 9 * v, t2 = 276 + 9 * v;
      break;
    case OLD_TAPE_COMPASS:  // 0.4 column a degree, leftward
      x1 = x - 20, x2 = x + 20, y1 = y - 5, y2 = y + 5;
      s1 = 144 - 0.4f * v, s2 = 184 - 0.4f * v, t1 = 231, t2 = 241;
      break;
    case OLD_TAPE_HEADING:  // 1.2 columns a degree, rightward
      x1 = x - 40, x2 = x + 40, y1 = y - 11, y2 = y + 3;
      s1 = 1 + 1.2f * v, s2 = 81 + 1.2f * v, t1 = 242, t2 = 256;
      break;
    default: break;  // every corner and texel 0: nothing shows
  }
  x1 = x1 * ins_size + 0.5f, x2 = x2 * ins_size + 0.5f;
  y1 = y1 * ins_size + 0.5f, y2 = y2 * ins_size + 0.5f;
  sheet_quad(x1, y1, x2, y2, s1, t1, s2, t2);
}

void OLD_plot_solid_tape_group(float x, float y, float value, int32_t drums) {
  const bool negative = value < 0.0f;
  // Past the 32-bit range the counter shows its largest value; a value that
  // is no number shows zero.
  float v = std::fabs(value);
  if (!(v == v)) v = 0.0f;
  if (v >= 2147483648.0f) v = 2147483520.0f;  // the largest float below 2^31

  static constexpr int32_t PLACE[] = {100000, 10000, 1000, 100, 10};
  float d[6];
  for (int i = 0; i < 5; ++i) {
    const int32_t q = (int32_t)v / PLACE[i];
    d[5 - i]        = (float)q;
    v -= (float)q * (float)PLACE[i];
  }
  d[0] = v;
  // During the last tenth before a carry the next drum turns with this one.
  for (int j = 0; j < 5; ++j)
    if (d[j] > 9.0f) d[j + 1] += d[j] - 9.0f;

  for (int j = 5; j >= 0; --j)
    if (drums > j) OLD_plot_solid_tape(OLD_TAPE_DRUM, x + (float)((int64_t)drums - 1 - j) * 7.0f, y, d[j]);

  if (negative)
    sheet_quad((x - 4) * ins_size, (y - 3) * ins_size, (x - 1) * ins_size, (y + 2) * ins_size, 81, 124, 84, 129);
}

void OLD_plot_clear_tape(int32_t text_col, int32_t line_col, float label_col, float tick_col, float centre,
                         float half_len, float gap, float value, float step, int32_t label_every,
                         float units_per_value, int32_t layout, int32_t shade, int32_t font) {
  const bool vertical = layout != OLD_CLEAR_HORIZONTAL;

  // Ground shading: the ground's distance below the index for a tape in
  // hundreds of feet, the sky above it.
  if (shade == OLD_CLEAR_SHADE) {
    float g = -(flt[0].y_agl_mtr * con.mtrstoft * 0.01f * units_per_value);
    if (g < -half_len) g = -half_len;
    if (g > half_len) g = half_len;
    if (g > -half_len) OGL_fillrect(55, 1.0f, label_col - 1, centre - half_len, 19, half_len + g);
    OGL_fillrect(65, 1.0f, label_col - 1, centre + g, 19, half_len - g);
  }

  // The ticks that can show: 15 units beyond each end of the window.
  const double m       = ((double)half_len + 15.0) / units_per_value;
  double       lowest  = round_away(((double)value - m) / step) * step;
  const double highest = round_away(((double)value + m) / step) * step;
  if (layout == OLD_CLEAR_VERTICAL && lowest < 0) lowest = 0;

  if (vertical)
    OGL_scissors(tick_col - 100, centre - half_len, 200, 2 * half_len);
  else
    OGL_scissors(centre - half_len, tick_col - 100, 2 * half_len, 200);

  OGL_setstate(1, 1, 0, 5, 0, 0);
  OGL_setcolorINDEX(text_col, 1.0f);
  tman.bind_ref(near_tex(), 0, 0);
  glBegin(GL_QUADS);
  // Each cell's lower-left corner at its point plus the origin, unrounded.
  const auto cell = [font](float px, float py, int c) { OLD_OGL_char(px + mnw.win_x, py + mnw.win_y, c, font); };

  // A step that does not move, or a value that is no number, has no ticks;
  // a count bounds the walk where the float sum stops moving.
  const bool walk = step > 0.0f && std::isfinite(step) && std::isfinite(value) && std::isfinite(units_per_value) &&
                    std::isfinite(lowest) && std::isfinite(highest);
  const int32_t gap_lo = trunc_i32((double)centre - gap - 3.0), gap_hi = trunc_i32((double)centre + gap + 3.0);
  float         t      = (float)lowest;
  for (int ticks = 0; walk && ticks < OLD_CLEAR_MAX_TICKS && t <= (float)highest; ++ticks, t += step) {
    const int32_t p  = trunc_i32(((double)t - value) * units_per_value + centre + 0.5);
    const float   pf = (float)p;
    if (vertical)
      cell(tick_col - 3, pf - 2, '_');
    else
      cell(pf - 3, tick_col - 4, '|');

    if (p >= gap_lo && p <= gap_hi) continue;
    const double at = std::fabs((double)t);
    const double r  = round_away(at);
    if (!(std::fabs(r - at) < 0.01) || label_every <= 0 || std::fmod(r, (double)label_every) != 0.0) continue;

    double L = at;
    if (!vertical) {
      // Into 0 to 360, where 0 and 360 both stay as they are.
      L = t;
      if (L < 0) {
        L = std::fmod(L, 360.0);
        if (L < 0) L += 360.0;
      } else if (L > 360) {
        L = std::fmod(L, 360.0);
        if (L == 0) L = 360.0;
      }
    }
    const int32_t n = trunc_i32(L + 0.5);
    const float   X = vertical ? label_col : pf - 9;
    const float   Y = vertical ? pf - 5 : label_col;
    if (n <= 999) {
      cell(X, Y, '0' + n / 100 % 10);
      cell(X + 6, Y, '0' + n / 10 % 10);
      cell(X + 12, Y, '0' + n % 10);
    } else {
      const int32_t h = n / 100;  // thousands and hundreds: 1230 reads 1.2k
      cell(X, Y, '0' + h / 10 % 10);
      cell(X + 6, Y, '0' + h % 10);
      cell(X + 3, Y - 1, '.');
      cell(X + 12, Y, 'k');
    }
  }
  glEnd();
  OGL_scissors_end();
  if (line_col >= 0) OGL_line(line_col, 1.0f, -12, 0, 12, 0);
}
