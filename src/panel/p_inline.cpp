// p_inline.cpp -- the primitives every instrument drawer shares: overlay
// quads from a slot's four layers, the needle-angle scale, digit and glyph
// strips, and the hit boxes, knobs and two-state buttons that answer the
// mouse in the same call that draws.
// Runs: main thread, inside the panel pass (or a drawer a command runs).
// Reads: the instrument context, veh[0] (calibration, name), mnw, msc,
// is_3dc, tman. Writes: mnw.cursor_type, the OpenGL state.

#include "panel/p_inline.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "panel/p_update.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// [SECTION] Quads

static void (*s_ins_ref_note)(int layer) = nullptr;
void PANEL_test_ins_ref_note(void (*note)(int layer)) { s_ins_ref_note = note; }
int ins_ref(int layer) {
  if (s_ins_ref_note) s_ins_ref_note(layer);
  switch (layer) {
    case 0: return ins_over_0_start + ins_index;
    case 1: return ins_over_1_start + ins_index;
    case 2: return ins_over_2_start + ins_index;
    case 3: return ins_over_3_start + ins_index;
    default: return 0;
  }
}

// vis / tot of a texture side; 0 for a slot that holds no texture, so an
// empty layer draws a quad of no size rather than NaN coordinates.
static float tex_ratio(float vis, float tot) { return tot > 0.0f ? vis / tot : 0.0f; }

// The textured, blended panel state, the layer's texture and a tint.
static void begin_layer(int layer, int colour) {
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(layer), 0, 0);
  OGL_setcolorINDEX(colour, 1.0f);
}

static void (*s_strip_note)(int, PanelStripKind, int, float) = nullptr;
void PANEL_test_strip_bind(void (*note)(int, PanelStripKind, int, float)) { s_strip_note = note; }
void panel_strip_noted(int layer, PanelStripKind kind, int across, float rows) {
  if (s_strip_note) s_strip_note(layer, kind, across, rows);
}

// One frame of a layer centred on instrument point (x, y), as
// plot_ins_overlay and layer_bool place it.
static void layer_quad(float x, float y, float angle, int frame, float frames, int rotate, int layer) {
  if (s_strip_note) s_strip_note(layer, PANEL_STRIP_FRAMES, (int)frames, 1.0f);
  const float s = ins_size;
  float       X = x * s + mnw.win_x, Y = y * s + mnw.win_y;
  float       w = tex_dx_vis[layer] * s / frames, h = tex_dy_vis[layer] * s;
  const float hw = std::round(w / 2.0f), hh = std::round(h / 2.0f);
  // Unturned images land on whole pixels so that they stay crisp.
  if (!rotate) {
    X = std::round(X);
    Y = std::round(Y);
    w = std::round(w);
    h = std::round(h);
  }
  const float sf = tex_ratio(tex_dx_vis[layer], tex_dx_tot[layer]) / frames;
  const float s0 = frame * sf, s1 = s0 + sf;
  const float t1 = tex_ratio(tex_dy_vis[layer], tex_dy_tot[layer]);
  const float L = -hw, R = -hw + w, B = -hh, T = -hh + h;
  if (rotate) {
    glPushMatrix();
    glTranslatef(X, Y, 0.0f);
    glRotatef(-angle, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, 0.0f), glVertex2f(L, B);
    glTexCoord2f(s0, t1), glVertex2f(L, T);
    glTexCoord2f(s1, t1), glVertex2f(R, T);
    glTexCoord2f(s1, 0.0f), glVertex2f(R, B);
    glEnd();
    glPopMatrix();
    return;
  }
  // An unturned quad is placed here, not through a matrix pushed for it:
  // each matrix change makes the GL end its batch of vertices and take a
  // new transform into the next draw, which cost the software renderer
  // more than the quad itself. On whole pixels the sums are exact, so the
  // corners land where the matrix put them. A turned quad keeps its
  // matrix: turned here, a few pixels along its edges came out one level
  // apart.
  glBegin(GL_QUADS);
  glTexCoord2f(s0, 0.0f), glVertex2f(X + L, Y + B);
  glTexCoord2f(s0, t1), glVertex2f(X + L, Y + T);
  glTexCoord2f(s1, t1), glVertex2f(X + R, Y + T);
  glTexCoord2f(s1, 0.0f), glVertex2f(X + R, Y + B);
  glEnd();
}

// The frame limited to a strip of 'frames' (at least one frame).
static int strip_frame(int frame, float frames) {
  if (frame < 0) return 0;
  const int last = (int)std::trunc(frames - 1.0f);
  return frame > last ? (last < 0 ? 0 : last) : frame;
}

static void (*s_overlay_note)(const PanelOverlayCall&) = nullptr;
void PANEL_test_overlay_bind(void (*note)(const PanelOverlayCall&)) { s_overlay_note = note; }

void plot_ins_overlay(float x, float y, float angle, int frame, float frames, int lit, int rotate, int layer) {
  // Only the four layers have sizes; callers pass no other.
  if (layer < 0 || layer > 3) return;
  if (!(frames >= 1.0f)) frames = 1.0f;
  frame = strip_frame(frame, frames);
  if (s_overlay_note) s_overlay_note(PanelOverlayCall{x, y, angle, frame, frames, lit, rotate, layer});
  begin_layer(layer, lit ? 43 : 0);
  layer_quad(x, y, angle, frame, frames, rotate, layer);
}

// [SECTION] Needle angles

// lo_ang + (hi_ang - lo_ang) over lo_val..hi_val, limited to the two
// angles; the mean of the angles for a piece of no length.
static float linear_piece(float lo_val, float lo_ang, float hi_val, float hi_ang, float value) {
  if (hi_val == lo_val) return 0.5f * (lo_ang + hi_ang);
  const float a = lo_ang + (hi_ang - lo_ang) * (value - lo_val) / (hi_val - lo_val);
  return std::fmin(std::fmax(a, std::fmin(lo_ang, hi_ang)), std::fmax(lo_ang, hi_ang));
}

float val_to_ang(int index, float lo_val, float lo_ang, float hi_val, float hi_ang, int mirror_key, float value) {
  const veh_struct& v   = veh[0];
  const bool        cus = index >= 0 && index < VEH_CUS;
  float             a   = 0.0f;
  bool              expanded = cus && v.cus_rnd_use[index] != 0 && v.cus_non_lin[index] != 0;
  if (expanded) {
    // A band of +-cus_doub_val about zero gets twice the degrees per unit
    // of the outer scale; the value range is the aircraft's own.
    const float vlo = v.cus_rnd_lo_val[index], vhi = v.cus_rnd_hi_val[index], vd = v.cus_doub_val[index];
    const float w = std::fmax(-vd, vlo), vb = std::fmin(vd, vhi);
    const float M = vb - w, O = (vhi - vlo) - M;
    const float denom = M + 0.5f * O;
    // An empty range or a band turned inside out (a negative half-width)
    // would give infinite, NaN or reversed angles: the plain scale then.
    if (denom > 0.0f && M >= 0.0f && std::isfinite(denom)) {
      const float D  = 0.5f * (hi_ang - lo_ang) / denom;
      const float Ew = lo_ang + D * (w - vlo), Ev = hi_ang - D * (vhi - vb);
      if (value < w)
        a = linear_piece(vlo, lo_ang, w, Ew, value);
      else if (value < vb)
        a = linear_piece(w, Ew, vb, Ev, value);
      else
        a = linear_piece(vb, Ev, vhi, hi_ang, value);
    } else {
      expanded = false;
    }
  }
  if (!expanded) a = linear_piece(lo_val, lo_ang, hi_val, hi_ang, value);
  if (cus && v.cus_rnd_mirror[index] != 0 && mirror_key % 2 != 0) a = 360.0f - a;
  return a;
}

// The printed scales of the preset airspeed dials: from the base angle, each
// of three pieces adds (s(k) - s(k-1)) g(k) r^p(k), r the part of the piece
// the speed covers.
namespace {
struct asi_preset {
  float s[4], p[3], g[3], a0;
};
constexpr asi_preset ASI_505 = {{0, 40, 120, 200}, {1.2f, 1.0f, 0.85f}, {0.75f, 2.2f, 1.425f}, 0};
constexpr asi_preset ASI_506 = {{0, 60, 140, 300}, {2.0f, 0.95f, 0.95f}, {0.7f, 1.625f, 1.025f}, 0};
constexpr asi_preset ASI_507 = {{0, 60, 200, 400}, {1.2f, 1.0f, 0.86f}, {0.4333f, 1.1f, 0.75f}, 0};
constexpr asi_preset ASI_509 = {{0, 60, 250, 450}, {1.2f, 1.0f, 0.86f}, {0.1333f, 1.2842f, 0.45f}, -8};
}  // namespace

float asi_to_ang(float speed) {
  const asi_preset* t = nullptr;
  switch (ins_type) {
    case 505: t = &ASI_505; break;
    case 506: t = &ASI_506; break;
    case 507:
    case 508: t = &ASI_507; break;
    case 509:
    case 510:
    case 511: t = &ASI_509; break;
    default: {
      const bool known = ins_type >= 0 && ins_type < INS_TYPE_COUNT;
      __MACIBM_alert(0, "Bad asi_to_ang ins_type!", known ? ins_path[ins_type] : "", veh[0].name, "", ALERT_FATAL,
                     "p_inline", 117);
      return 0.0f;
    }
  }
  if (std::isnan(speed)) speed = 0.0f;
  float a = t->a0;
  for (int k = 1; k <= 3; ++k) {
    if (!(speed >= t->s[k - 1])) continue;
    const float r = std::fmin(std::fmax((speed - t->s[k - 1]) / (t->s[k] - t->s[k - 1]), 0.0f), 1.0f);
    a += (t->s[k] - t->s[k - 1]) * t->g[k - 1] * std::pow(r, t->p[k - 1]);
  }
  return std::fmin(std::fmax(a, 0.0f), 360.0f);
}

// [SECTION] Digit and glyph strips

void NUM_plot_dig_INLOOP(float x, float y, int cell, int row, int layer, float rows) {
  if (layer < 0 || layer > 3) {
    // Outside the pass there is no type to name: the layer instead.
    const bool        known = ins_type >= 0 && ins_type < INS_TYPE_COUNT;
    const std::string l2 = known ? ins_path[ins_type] : "layer " + std::to_string(layer) + " outside the panel pass";
    __MACIBM_alert(0, "Out of range layer!", l2,
                   veh[0].name, "", ALERT_FATAL, "p_inline", 512);
    return;
  }
  if (s_strip_note) s_strip_note(layer, PANEL_STRIP_DIGITS, NUM_DIM, rows);
  const float s  = ins_size;
  const float y0 = y - 6.0f * s;
  const float cw = tex_dx_vis[layer] / NUM_DIM * s, rh = tex_dy_vis[layer] / rows * s;
  const float sc = tex_ratio(tex_dx_vis[layer], tex_dx_tot[layer]) / NUM_DIM;
  const float tr = tex_dy_tot[layer] > 0.0f ? tex_dy_vis[layer] / rows / tex_dy_tot[layer] : 0.0f;
  const float s0 = cell * sc, s1 = (cell + 1) * sc, t0 = row * tr, t1 = (row + 1) * tr;
  glTexCoord2f(s0, t0), glVertex2f(x, y0);
  glTexCoord2f(s0, t1), glVertex2f(x, y0 + rh);
  glTexCoord2f(s1, t1), glVertex2f(x + cw, y0 + rh);
  glTexCoord2f(s1, t0), glVertex2f(x + cw, y0);
}

int TEXT_glyph_cell(char c) {
  if (c == ' ') return 0;
  if (c >= '0' && c <= '9') return 1 + (c - '0');
  if (c >= 'A' && c <= 'Z') return 11 + (c - 'A');
  if (c >= 'a' && c <= 'z') return 11 + (c - 'a');
  static const char tail[] = "%()-_+=|:<.>,";  // cells 37 to 49
  for (int i = 0; tail[i]; ++i)
    if (c == tail[i]) return 37 + i;
  if (c == '`') return 51;
  if (c == '*') return 52;
  return -1;
}

void TEXT_plot_string(float x, float y, std::string_view text, float row, float rows) {
  const int   L = ins_type == 230 ? 2 : 3;  // the shuttle's primary display keeps its glyphs in layer 2
  if (s_strip_note) s_strip_note(L, PANEL_STRIP_GLYPHS, TXT_DIM, rows);
  const float s = ins_size;
  float       X = std::round(x * s + mnw.win_x);
  const float Y = std::round(y * s + mnw.win_y);
  const float cw = tex_dx_vis[L] / TXT_DIM, ch = tex_dy_vis[L] / rows;
  const float gw = std::round(cw * s), gh = std::round(ch * s);
  const float t0 = tex_dy_tot[L] > 0.0f ? row * ch / tex_dy_tot[L] : 0.0f;
  const float t1 = tex_dy_tot[L] > 0.0f ? (row + 1.0f) * ch / tex_dy_tot[L] : 0.0f;
  const float sw = tex_dx_tot[L] > 0.0f ? cw / tex_dx_tot[L] : 0.0f;
  // The placard takes the cabin light like the panel; the rest are lit.
  begin_layer(L, ins_type == 0 ? 0 : 43);
  glBegin(GL_QUADS);
  int k = 0;  // a first character outside the strip draws the blank cell
  for (char c : text) {
    const int cell = TEXT_glyph_cell(c);
    if (cell >= 0) k = cell;
    const float s0 = k * sw, s1 = (k + 1) * sw;
    glTexCoord2f(s0, t0), glVertex2f(X, Y);
    glTexCoord2f(s0, t1), glVertex2f(X, Y + gh);
    glTexCoord2f(s1, t1), glVertex2f(X + gw, Y + gh);
    glTexCoord2f(s1, t0), glVertex2f(X + gw, Y);
    X += gw;
  }
  glEnd();
}

// [SECTION] Hit boxes

int box_holds_mouse(float x1, float y1, float x2, float y2) {
  const float s = ins_size;
  if (msc.show_hotspots) OGL_framerect(53, 0.5f, x1 * s, y1 * s, (x2 - x1) * s, (y2 - y1) * s);
  if (mnw.menu_up != -1) return 0;
  const float dx = mnw.mx - mnw.win_x, dy = mnw.my - mnw.win_y;
  return x1 * s <= dx && dx <= x2 * s && y1 * s <= dy && dy <= y2 * s ? 1 : 0;
}

// The box test of the current panel's hit primitives: none in the 3-D
// cockpit, where the cockpit's own pick answers.
static bool box_test(float x1, float y1, float x2, float y2) {
  if (is_3dc) return false;
  return box_holds_mouse(x1, y1, x2, y2) != 0;
}

static int hand_cursor() { return ins_type >= 133 && ins_type <= 151 ? 11 : 10; }

int in_ins_box(float x1, float y1, float x2, float y2) { return box_test(x1, y1, x2, y2) ? 1 : 0; }

int but_mouse_region(float x1, float y1, float x2, float y2, int drag) {
  if (!box_test(x1, y1, x2, y2)) return 0;
  mnw.cursor_type = hand_cursor();
  return (drag ? mnw.now_dragging : mnw.mouse_clicked) ? 1 : 0;
}

float but_scroll(int kind, float x, float y, float r, float step, float rate, int hold) {
  if (!box_test(x - r, y - r, x + r, y + r)) return 0.0f;
  // A held knob runs at 'rate' units a second whatever the frame rate.
  float mag = mnw.mouse_clicked ? step : 0.0f;
  if (mnw.delay_dragging && hold) mag = rate * mnw.prd_FM;
  const float s  = ins_size;
  const float fx = mnw.mx - (x * s + mnw.win_x), fy = mnw.my - (y * s + mnw.win_y);
  float       lo = 0.0f, hi = 0.0f;  // the two sides' measures
  int         c_lo = 0, c_hi = 0;
  switch (kind) {
    case 0: lo = -fy, hi = fx, c_lo = r > 10.0f ? 4 : 2, c_hi = r > 10.0f ? 5 : 3; break;
    case 1: lo = 0.0f, hi = fy, c_lo = 6, c_hi = 7; break;
    case 2: lo = 0.0f, hi = fx, c_lo = 8, c_hi = 9; break;
    default: return 0.0f;
  }
  if (hi < lo) {
    mnw.cursor_type = c_lo;
    return -mag;
  }
  // On the dividing line the knob still shows that it is under the mouse
  // (the up cursor) but asks for no change.
  mnw.cursor_type = c_hi;
  return hi > lo ? mag : 0.0f;
}

int layer_bool(float x, float y, int layer, int first_frame, int frames, int* state) {
  int toggled = 0;
  if (box_test(x - 12.0f, y - 12.0f, x + 12.0f, y + 12.0f)) {
    mnw.cursor_type = hand_cursor();
    if (mnw.mouse_clicked) {
      *state  = *state == 0 ? 1 : 0;
      toggled = 1;
    }
  }
  if (layer < 0 || layer > 3) return toggled;
  const float n     = frames >= 1 ? (float)frames : 1.0f;
  const int   frame = strip_frame(first_frame + *state, n);
  begin_layer(layer, *state == 1 ? 43 : 0);
  layer_quad(x, y, 0.0f, frame, n, 0, layer);
  return toggled;
}
