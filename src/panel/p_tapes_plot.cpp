// p_tapes_plot.cpp -- the tape and drum primitives: solid horizontal and
// vertical strips, rolling digit drums and the see-through scrolling tape
// with ticks, numbers, speed bands and markers.
// Runs: main thread, inside an instrument drawer of the panel pass.
// Reads: the instrument context, the tape and scroll tables, veh[0], nav,
// flt[0].y_agl_mtr, ren. Writes: the OpenGL state only.

#include <cmath>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"
#include "sim/autopilot.h"

namespace {

// Rounded: to the nearest integer, halves away from zero.
float rounded(float v) { return std::round(v); }

// v limited to lo..hi; a value that is not finite takes 'fallback'.
float clamp_or(float v, float lo, float hi, float fallback) {
  if (!std::isfinite(v)) return fallback;
  return v < lo ? lo : v > hi ? hi : v;
}

// The texture of 'layer' bound with a palette colour, in the panel state:
// no fog or lighting, no depth, one texture unit, blending on.
void begin_tape_layer(int layer, int colour) {
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(layer), 0, 0);
  OGL_setcolorINDEX(colour, 1.0f);
}

float tex_u(float px, int layer) { return tex_dx_tot[layer] > 0.0f ? px / tex_dx_tot[layer] : 0.0f; }
float tex_v(float px, int layer) { return tex_dy_tot[layer] > 0.0f ? px / tex_dy_tot[layer] : 0.0f; }

// One quad from screen (x1, y1) to (x2, y2) showing image pixels (u1, v1)
// to (u2, v2) of 'layer'; inside an open GL_QUADS.
void tex_quad(float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2, int layer) {
  const float s1 = tex_u(u1, layer), s2 = tex_u(u2, layer), t1 = tex_v(v1, layer), t2 = tex_v(v2, layer);
  glTexCoord2f(s1, t1), glVertex2f(x1, y1);
  glTexCoord2f(s1, t2), glVertex2f(x1, y2);
  glTexCoord2f(s2, t2), glVertex2f(x2, y2);
  glTexCoord2f(s2, t1), glVertex2f(x2, y1);
}

}  // namespace

// The scissor box of a window, held within what any screen shows: the
// shell turns it into whole pixels, and a size or position from a file or
// a plug-in may be far outside any integer.
void clip_to(float x, float y, float dx, float dy) {
  constexpr float FAR = 1e6f;
  OGL_scissors(clamp_or(x, -FAR, FAR, 0.0f), clamp_or(y, -FAR, FAR, 0.0f), clamp_or(dx, 0.0f, FAR, 0.0f),
               clamp_or(dy, 0.0f, FAR, 0.0f));
}

namespace {

// No window is longer than the largest viewport OpenGL gives.
constexpr double MAX_WINDOW_PX = 16384.0;

float screen_x(float x) { return x * ins_size + mnw.win_x; }
float screen_y(float y) { return y * ins_size + mnw.win_y; }

// The tape specification row of a vertical solid tape, -1 for none.
int tape_row(int type) {
  switch (type) {
    case 518: return 0;
    case 512: return 1;
    case 615: return 2;
    case 514: return 3;
    case 544: return 4;
    case 580: return 5;
    case 533: return 6;
    default: return -1;
  }
}

// The drum specification row of a type, -1 for the even split.
int scroll_row(int type) {
  static const int TYPES[16] = {542, 536, 537, 538, 540, 541, 434, 435, 437, 436, 243, 235, 482, 481, 397, 640};
  for (int r = 0; r < 16; ++r)
    if (TYPES[r] == type) return r;
  return -1;
}

}  // namespace

void plot_solid_tape_horz(float x, float y, float value, int frame, int frames, int lit) {
  const float W = tex_dx_vis[0], H = tex_dy_vis[0];
  const bool  glass = ins_type == 244 || ins_type == 484;
  float       off   = glass ? W * (value + 35.0f) / 430.0f : W * (412.0f - value) / 464.0f;
  off               = clamp_or(off, 0.0f, W, 0.5f * W);
  const float hx = std::trunc(tex_dx_vis[2] / 2.0f), hy = std::trunc(H / 2.0f);
  begin_tape_layer(0, lit ? 43 : 0);
  glBegin(GL_QUADS);
  tex_quad(screen_x(x - hx), screen_y(y - hy), screen_x(x + hx), screen_y(y - hy + H), off - hx, 0.0f, off + hx, H, 0);
  glEnd();
  if (frame >= 0) plot_ins_overlay(x, y, 0.0f, frame, (float)frames, 0, 0, 2);
}

void plot_solid_tape_vert(float x, float y, float value, int column, int frames) {
  const int row = tape_row(ins_type);
  if (row < 0) {
    const std::string path = ins_type >= 0 && ins_type < INS_TYPE_COUNT ? ins_path[ins_type] : "instrument type " + std::to_string(ins_type);
    __MACIBM_alert(0, "Bad plot_solid_tape_vert type!", path, veh[0].name, "", ALERT_FATAL, "p_tapes", 453);
    return;
  }
  const int   col = column == 1 ? 1 : 0;
  const float W   = tex_dx_vis[0];
  const float c0  = ins_type == 533 ? col * W / 2.0f : 0.0f;
  const float sw  = ins_type == 533 ? W / 2.0f : W;
  const float vb = v_bot_tape[row][col], vt = v_top_tape[row][col];
  const float tb = t_bot_tape[row][col], tt = t_top_tape[row][col];
  float       c  = 0.5f * (tb + tt);
  if (vb != vt) c = clamp_or(tb + (tt - tb) * (value - vb) / (vt - vb), std::fmin(tb, tt), std::fmax(tb, tt), c);
  const float hy = std::trunc(tex_dy_vis[2] / 2.0f), hx = std::trunc(sw / 2.0f);
  begin_tape_layer(0, 0);
  glBegin(GL_QUADS);
  tex_quad(screen_x(x - hx), screen_y(y - hy), screen_x(x - hx + sw), screen_y(y + hy), c0, c - hy, c0 + sw, c + hy, 0);
  glEnd();
  if (ins_type == 544) {
    // The decision-height bug, clipped to the window.
    const float s = ins_size;
    clip_to((x - hx) * s, (y - hy) * s, sw * s, 2.0f * hy * s);
    const float k   = (tt - tb) / std::fmax(vt - vb, 0.01f);
    const float bug = clamp_or(rounded((nav.radalt_bug_ft - value) * k), -1e6f, 1e6f, 0.0f);
    plot_ins_overlay(-16.0f, bug, 0.0f, 1, 2.0f, 0, 0, 1);
    OGL_scissors_end();
  }
  plot_ins_overlay(x, y, 0.0f, column, (float)frames, 0, 0, 2);
}

void plot_solid_0_10_vert(float x, float y, float value, int count, int frame, int frames, int lit) {
  PANEL_test_note("plot_solid_0_10_vert", count, frame, value);
  // Six drums at most; a group shows at least one.
  count = count < 1 ? 1 : count > 6 ? 6 : count;
  // Digits of |value|, worked in double so that no value reaches an
  // integer conversion it does not fit; a value that is not finite reads 0.
  const double a = std::isfinite(value) ? std::fabs((double)value) : 0.0;
  const double n = std::round(a);
  double       d[6];
  double       rest = a;
  for (int k = 5, i = 0; k >= 1; --k, ++i) {
    const double p = std::pow(10.0, k);
    d[i]           = std::fmod(std::floor(n / p), 10.0);
    rest -= p * d[i];
  }
  d[5] = rest;
  // A zero behind a non-zero digit sits at the strip's upper zero.
  for (int i = 1; i < 6; ++i)
    if (d[i] == 0.0 && d[i - 1] > 0.0) d[i] = 10.0;
  const int layer = ins_type == 544 ? 3 : 0;
  const int row   = scroll_row(ins_type);
  float     lft[6], rgt[6], tb[6], tt[6];
  for (int i = 0; i < count; ++i) {
    if (row < 0) {
      const float W = tex_dx_vis[layer];
      lft[i] = W * i / count, rgt[i] = W * (i + 1) / count, tb[i] = 0.0f, tt[i] = tex_dy_vis[layer];
      continue;
    }
    int base = 0;
    if (row <= 5) {
      // Above the centre (or the linear altimeter) lines 0 on; below it,
      // left of centre lines 4 on, right of it lines 8 on.
      if (y < -5.0f && x < -5.0f) base = 4;
      if (y < -5.0f && x > 5.0f) base = 8;
    }
    // Thirteen glyph records per file: six drums from line 8 would reach
    // past the last one.
    const int line = intlim(base + i, 0, SCROLL_RECORDS - 1);
    lft[i] = s_lft_scroll[row][line], rgt[i] = s_rgt_scroll[row][line];
    tb[i] = t_bot_scroll[row][line], tt[i] = t_top_scroll[row][line];
  }
  const float s     = ins_size;
  const float width = rgt[count - 1] - lft[0];
  const float left  = std::round(screen_x(x) - width / 2.0f * s);
  const float Y     = std::round(screen_y(y));
  const int   hl    = ins_type == 243 || ins_type == 235 ? 1 : 2;
  const float h     = rounded(tex_dy_vis[hl] / 2.0f) - 1.0f;
  panel_strip_noted(layer, PANEL_STRIP_DRUM, 1, 14.0f);
  begin_tape_layer(layer, lit ? 43 : 0);
  glBegin(GL_QUADS);
  for (int i = 0; i < count; ++i) {
    const double v  = d[6 - count + i];
    const float  c  = (float)(tb[i] + (tt[i] - tb[i]) * (v + 1.5) / 14.0);
    const float  x1 = left + (lft[i] - lft[0]) * s, x2 = x1 + (rgt[i] - lft[i]) * s;
    tex_quad(x1, Y - h * s, x2, Y + h * s, lft[i], c - h, rgt[i], c + h, layer);
  }
  glEnd();
  if (frame >= 0) plot_ins_overlay(x, y, 0.0f, frame, (float)frames, lit, 0, 2);
}

int PANEL_clear_tape_ticks = 0;

void plot_clear_tape(float num_pos, float tick_pos, float centre, float half_length, float value, int digits, float step,
                     int big_every, int num_every, float px_per_unit, int orient, int rows) {
  const float s    = ins_size;
  const bool  horz = orient == 0;
  PANEL_clear_tape_ticks = 0;
  // 1. Clip to the window.
  if (horz)
    clip_to((centre - half_length + 1.0f) * s, (tick_pos - 100.0f) * s, (2.0f * half_length - 2.0f) * s, 200.0f * s);
  else
    clip_to((tick_pos - 100.0f) * s, (centre - half_length + 1.0f) * s, 200.0f * s, (2.0f * half_length - 2.0f) * s);
  auto pos = [&](float v) { return centre * s + (v - value) * px_per_unit * s; };
  // 2. Range. A step of 0, below 0 or not finite (it is read from a file)
  // has no ticks; a window shows at most one tick per pixel of its length.
  const double m   = std::fmax((double)px_per_unit * s, 0.01);
  const double u   = (double)half_length * s + 12.0;
  const double cap = std::fmin(std::floor(2.0 * (double)half_length * s) + 1.0, MAX_WINDOW_PX);
  if (step > 0.0f && std::isfinite(step) && std::isfinite(value) && std::isfinite(u) && cap >= 1.0 && rows >= 1) {
    double first = step * std::round((value - u / m) / step);
    double last  = step * std::round((value + u / m) / step);
    if (orient == 1 && first < 0.0) first = 0.0;
    double count = std::floor((last - first) / step + 0.5) + 1.0;
    // None below the first (a reversed or wrapped range), at most the cap.
    if (!(count >= 0.0 && count <= cap)) count = std::isfinite(count) && count > 0.0 ? cap : 0.0;
    const float cw = tex_dx_vis[3] / NUM_DIM * s;
    begin_tape_layer(3, 43);
    glBegin(GL_QUADS);
    for (int i = 0; i < (int)count; ++i) {
      const double t  = first + i * step;
      const float  p  = pos((float)t);
      const double at = std::fabs(t), kr = std::round(at);
      // 3. The tick: big on every big_every-th value.
      const int big = big_every >= 1 && std::fmod(kr, (double)big_every) == 0.0 ? 0 : 1;
      if (horz)
        NUM_plot_dig_INLOOP(mnw.win_x + p, mnw.win_y + tick_pos * s, NUM_tick, big, 3, (float)rows);
      else
        NUM_plot_dig_INLOOP(mnw.win_x + tick_pos * s, mnw.win_y + p, NUM_tick, big, 3, (float)rows);
      ++PANEL_clear_tape_ticks;
      // 4. The number, right-aligned in 'digits' cells, leading zeros blank.
      if (num_every < 1 || std::fabs(kr - at) > 0.01 || std::fmod(kr, (double)num_every) != 0.0) continue;
      double number = horz ? std::round(PANEL_wrap_360((float)t)) : kr;
      float  X = horz ? mnw.win_x + p - cw : mnw.win_x + num_pos * s - cw;
      const float Y = horz ? mnw.win_y + num_pos * s : mnw.win_y + p;
      for (int k = 5; k >= 1; --k) {
        const double pk = std::pow(10.0, k);
        if (number >= pk) NUM_plot_dig_INLOOP(X, Y, (int)std::fmod(std::floor(number / pk), 10.0), k, 3, (float)rows);
        if (digits > k) X += cw;
      }
      NUM_plot_dig_INLOOP(X, Y, (int)std::fmod(number, 10.0), 0, 3, (float)rows);
    }
    glEnd();
  }
  // 6. Speed tapes: bands or markers, and the speed bug.
  const veh_struct& v = veh[0];
  if (ins_type == 235 || ins_type == 481) {
    float bug = nav.asi_hold_kts_mac;
    if (nav.km_is_mach) bug = kias_with_mach(bug);
    const int  et   = v.engn[0].engn_type;
    const bool prop = ENGN_turns_prop(et);
    const float H1  = tex_dy_vis[1] * s / 2.0f;
    if (ins_type == 235 && prop) {
      const struct {
        float from, to, width;
        int   colour;
      } bands[] = {{20.0f, v.Vso_kts, 6, 52}, {v.Vs_kts, v.Vno_kts, 6, 51}, {v.Vno_kts, v.Vne_kts, 6, 53},
                   {v.Vso_kts, v.Vfe_kts, 3, 44}, {v.Vne_kts, 999.0f, 6, 52}};
      for (const auto& b : bands) OGL_fillrect(b.colour, ren.ins_brt, 9.0f * s, pos(b.from), b.width * s, pos(b.to) - pos(b.from));
    } else if (s > 0.0f) {
      plot_ins_overlay(0.0f, (pos(v.Vso_kts) - H1) / s, 0.0f, 4, 5.0f, 1, 1, 1);
      plot_ins_overlay(0.0f, (pos(v.Vne_kts) + H1) / s, 0.0f, 3, 5.0f, 1, 1, 1);
    }
    if (s > 0.0f) plot_ins_overlay(0.0f, pos(bug) / s, 0.0f, 2, 5.0f, 1, 1, 1);
  }
  // 7. Altitude tapes: the ground and the autopilot altitude.
  if ((ins_type == 243 || ins_type == 482) && s > 0.0f) {
    const float ground = centre * s - flt[0].y_agl_mtr * con.mtrstoft * px_per_unit * s;
    plot_ins_overlay(0.0f, ground / s, 0.0f, 3, 6.0f, 1, 1, 1);
    plot_ins_overlay(0.0f, pos(nav.alt_hold_ft_dial) / s, 0.0f, 2, 6.0f, 1, 1, 1);
  }
  // 8. Clipping ends.
  OGL_scissors_end();
}
