// OLD_needles.cpp -- legacy needles, the preset airspeed indicators' scales
// and the compass cards.
// Runs: main thread, in the legacy panel pass, once per slot and frame.
// Reads: skyc (lit sheets), ren.trans_panel, ins_type, ins_size, mnw
// (origin), tman (the cards' texture widths).
// Writes: the OpenGL state and colour; the model-view matrix is restored.
#include "OLD_prims.h"

#include <cmath>
#include <iterator>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

// A needle: its region of the linear sheet (texels), the pivot as a
// fraction of the region's height from its lower edge, its colour (0 takes
// the panel's manual lighting, 44 is self-lit).
struct needle_row {
  float s0, s1, t0, t1;
  float pivot;
  int   colour;
};
constexpr float THIRD = 0.3333f;
constexpr needle_row NEEDLES[OLD_NEEDLE_KINDS] = {
    {88, 99, 0, 98, THIRD, 0},     {101, 110, 0, 98, THIRD, 0},   {112, 121, 0, 98, THIRD, 0},
    {123, 132, 0, 98, THIRD, 0},   {134, 145, 0, 98, THIRD, 0},   {147, 158, 0, 98, THIRD, 0},
    {160, 169, 0, 98, THIRD, 0},   {171, 180, 0, 98, THIRD, 0},   {182, 191, 0, 98, THIRD, 0},
    {193, 220, 0, 88, 0.5f, 0},    {193, 204, 90, 133, 0, 0},     {222, 233, 0, 98, THIRD, 0},
    {235, 244, 0, 98, THIRD, 0},   {246, 255, 0, 98, THIRD, 0},   {257, 266, 0, 98, THIRD, 0},
    {367, 373, 84, 135, 0, 44},    {268, 283, 0, 98, 0.5f, 0},    {285, 300, 0, 98, 0.5f, 0},
    {302, 317, 0, 98, 0.5f, 0},    {438, 451, 146, 161, 0.5f, 0}, {438, 451, 129, 144, 0.5f, 44},
    {453, 466, 146, 161, 0.5f, 0}, {453, 466, 129, 144, 0.5f, 44}, {468, 481, 146, 161, 0.5f, 0},
    {468, 481, 129, 144, 0.5f, 44}, {483, 496, 146, 161, 0.5f, 0}, {484, 497, 129, 144, 0.5f, 44},
    {498, 511, 146, 161, 0.5f, 0}, {499, 512, 129, 144, 0.5f, 44}, {381, 438, 0, 121, 0.5f, 0},
    {447, 504, 0, 121, 0.5f, 44},  {440, 445, 0, 121, 0.5f, 0},   {506, 512, 0, 121, 0.5f, 44},
    {410, 420, 169, 241, 0.5f, 0}, {421, 430, 169, 241, 0.5f, 44}, {319, 326, 0, 47, THIRD, 0},
    {328, 335, 0, 47, THIRD, 0},   {337, 343, 0, 47, THIRD, 0},   {175, 183, 187, 196, 0.5f, 44},
    {375, 379, 84, 135, THIRD, 44}, {6, 22, 1, 16, 0.5f, 44},     {6, 22, 19, 34, 0.5f, 44},
    {6, 22, 37, 52, 0.5f, 44},     {6, 22, 55, 70, 0.5f, 44},     {402, 421, 129, 161, 0.5f, 44},
    {381, 400, 129, 161, 0.5f, 44}, {50, 66, 97, 113, 0.5f, 44},  {66, 78, 97, 113, 0.5f, 44},
    {319, 326, 84, 152, 0, 0},     {423, 436, 128, 144, 0.5f, 44}, {175, 183, 199, 208, 0.5f, 44},
    {352, 357, 84, 117, THIRD, 0}, {359, 365, 84, 117, THIRD, 0}, {206, 213, 90, 133, THIRD, 0},
    {213, 220, 90, 133, THIRD, 0}, {344, 350, 84, 135, 0, 0},     {345, 352, 0, 47, 0, 0},
    {354, 360, 0, 47, 0, 0},       {362, 369, 0, 47, 0, 0},       {371, 378, 0, 47, THIRD, 0},
    {431, 450, 177, 233, 0, 0},    {24, 40, 0, 36, 1, 0},         {40, 56, 0, 36, 0, 0},
    {56, 72, 0, 36, 1, 0},         {72, 88, 0, 36, 0, 0},         {24, 40, 44, 80, 1, 0},
    {40, 56, 44, 80, 0, 0},        {56, 72, 44, 80, 1, 0},        {72, 88, 44, 80, 0, 0},
};
static_assert(std::size(NEEDLES) == 69, "needle kinds 0 to 68");

// The preset airspeed indicators: three power-law segments from speed 0,
// each adding (S_i - S_i-1) x^E K degrees over its range.
struct asi_row {
  int   type_lo, type_hi;
  float S[3], E[3], K[3];
  float start;
};
constexpr asi_row ASI_ROWS[] = {
    {505, 505, {40, 120, 200}, {1.2f, 1.0f, 0.85f}, {0.75f, 2.2f, 1.425f}, 0},
    {506, 506, {60, 140, 300}, {2.0f, 0.95f, 0.95f}, {0.7f, 1.625f, 1.025f}, 0},
    {507, 508, {60, 200, 400}, {1.2f, 1.0f, 0.86f}, {0.4333f, 1.1f, 0.75f}, 0},
    {509, 510, {60, 250, 450}, {1.2f, 1.0f, 0.86f}, {0.1333f, 1.2842f, 0.45f}, -8},
};

float old_clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

}  // namespace

void OLD_plot_INS_needle(float x, float y, float angle_deg, int32_t kind) {
  if (kind < 0 || kind >= OLD_NEEDLE_KINDS) return;
  const needle_row& n = NEEDLES[kind];
  const float       L = n.t1 - n.t0, W = (n.s1 - n.s0) * 0.5f, g = n.pivot;
  const float       k = 1.0f / OLD_SHEET_TEXELS;

  glPushMatrix();
  glTranslatef(mnw.win_x + x * ins_size, mnw.win_y + y * ins_size, 0);
  glRotatef(-angle_deg, 0, 0, 1);  // a positive angle turns clockwise
  // OGL_2dquad adds the origin, which the translation already holds.
  const float ox = mnw.win_x, oy = mnw.win_y;
  const float xl = -W * ins_size - ox, xr = W * ins_size - ox;
  const float yb = -g * L * ins_size - oy, yt = (1 - g) * L * ins_size - oy;
  OGL_2dquad(lin_tex(), n.colour, ren.trans_panel ? 0.4f : 1.0f, xl, yb, n.s0 * k, n.t0 * k, xl, yt, n.s0 * k,
             n.t1 * k, xr, yt, n.s1 * k, n.t1 * k, xr, yb, n.s1 * k, n.t0 * k, 1, 5);
  glPopMatrix();
}

float OLD_a_of_v(float v) {
  const asi_row* row = nullptr;
  for (const asi_row& r : ASI_ROWS)
    if (ins_type >= r.type_lo && ins_type <= r.type_hi) row = &r;
  if (!row) return 0.0f;
  float angle = row->start;
  float lo    = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (!(v >= lo)) break;
    const float x = old_clamp01((v - lo) / (row->S[i] - lo));
    if (x > 0) angle += (row->S[i] - lo) * std::pow(x, row->E[i]) * row->K[i];
    lo = row->S[i];
  }
  return angle < 0 ? 0.0f : (angle > 360 ? 360.0f : angle);
}

float OLD_plot_DG(float angle_deg, int32_t kind, int32_t self_lit) {
  int   slot = lin_tex();
  float s0 = 1, s1 = 119, t0 = 258, t1 = 376;  // the first card of the linear sheet
  if (kind == 2) s0 = 122, s1 = 240;
  if (kind == 3 || kind == 4) {
    slot = kind == 3 ? OLD_SLOT_COMPASS : OLD_SLOT_HSI;
    s0 = t0 = 0, s1 = t1 = OLD_SHEET_TEXELS;  // the whole image
  }
  s0 /= OLD_SHEET_TEXELS, s1 /= OLD_SHEET_TEXELS, t0 /= OLD_SHEET_TEXELS, t1 /= OLD_SHEET_TEXELS;
  // Half the region's width in the texture's own texels: the rose images set the card's size.
  // A slot the texture manager has never held has no width: no card.
  const float tex_w = slot < (int)tman.ref_dat.size() ? tman.tex_dx_tot(slot) : 0.0f;
  const float r     = tex_w * (s1 - s0) * 0.5f * ins_size;

  glPushMatrix();
  glTranslatef(mnw.win_x, mnw.win_y, 0);
  glRotatef(angle_deg, 0, 0, 1);  // counter-clockwise: the heading comes to the top
  const float ox = mnw.win_x, oy = mnw.win_y;
  OGL_2dquad(slot, self_lit ? 44 : 0, 1.0f, -r - ox, -r - oy, s0, t0, -r - ox, r - oy, s0, t1, r - ox, r - oy, s1,
             t1, r - ox, -r - oy, s1, t0, 1, 5);
  glPopMatrix();
  return r;
}
