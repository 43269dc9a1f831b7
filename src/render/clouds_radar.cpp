// clouds_radar.cpp -- the weather radar picture: the cloud field's density
// at the primary layer's base level in five steps from clear to red, as a
// repeating 256 x 256 texture, and its drawing into a clipped rectangle of
// a map.
// Runs: main thread, context current: radar_update at the end of every
// field rebuild, radar_plot whenever a map draws it. Reads: clou,
// parcel_rho, atm (prim_layer, base_h_MSL), mnw (win_x, win_y). Writes:
// scratch_array, scratch_dx/scratch_dy, texture slot 351.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "render/clouds.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

// Radar colours per level: red, green, blue. Level 0 is transparent.
constexpr uint8_t col_rad[CLOU_RADAR_LEVELS][3] = {
    {0, 0, 0}, {0, 229, 0}, {0, 127, 0}, {255, 255, 0}, {255, 0, 0}};

// Densities map onto levels 0.15 apart from 0.25: level 1 from 0.4 up to
// level 4 from 0.85. The single-precision value of 1 / 0.15.
constexpr float RADAR_RHO_OFFSET = 0.25f, RADAR_RHO_SCALE = 6.6666665f;

constexpr int32_t RADAR_SIDE = CLOU_PARCELS_I;  // texels a side: one per column and row of the grid
static_assert(CLOU_PARCELS_I == CLOU_PARCELS_K, "the radar picture is square");

// Largest clip-rectangle coordinate passed on, in interface units: far
// beyond any screen, and small enough for the scissor's integers.
constexpr float RADAR_CLIP_MAX = 1.0e6f;

}  // namespace

int CLOU_radar_level(float rho) {
  const float c = (rho - RADAR_RHO_OFFSET) * RADAR_RHO_SCALE;
  // Clamped as a float before the cast: a density may be anything a
  // plug-in or a broken weather setting left, NaN included (level 0).
  if (!(c > 0.0f)) return 0;
  return c >= (float)(CLOU_RADAR_LEVELS - 1) ? CLOU_RADAR_LEVELS - 1 : (int)c;
}

void clou_class::radar_update() {
  // The level a puff layer at the primary layer's base fills (as the build
  // places it); a base from the weather screen, a report, a plug-in or the
  // network may be anything, and the level helper clamps it in floating
  // point (0 for NaN).
  const int L  = atm.prim_layer == 1 ? 1 : 0;
  const int jr = ret_parcel_j(atm.base_h_MSL[L] + act_puf_rad);

  // Column i west to east, row k south to north, row 0 first in the buffer.
  // The grid runs along k and the picture along i: the levels are turned
  // into a 64 kB table first (it stays in the cache), then the texels are
  // written in order, four bytes at once. Written straight across, the
  // texels' 1 kB stride took 5 times as long as a flat copy.
  static uint8_t level[RADAR_SIDE][RADAR_SIDE];  // [k][i]
  for (int i = 0; i < RADAR_SIDE; i++) {
    const float* column = parcel_rho[i][jr];
    for (int k = 0; k < RADAR_SIDE; k++) level[k][i] = (uint8_t)CLOU_radar_level(column[k]);
  }
  uint32_t texel[CLOU_RADAR_LEVELS];  // RGBA in memory order
  for (int c = 0; c < CLOU_RADAR_LEVELS; c++) {
    const uint8_t rgba[4] = {col_rad[c][0], col_rad[c][1], col_rad[c][2], (uint8_t)(c == 0 ? 0 : 255)};
    std::memcpy(&texel[c], rgba, sizeof rgba);
  }
  const uint8_t* lv = &level[0][0];
  for (size_t n = 0; n < (size_t)RADAR_SIDE * RADAR_SIDE; n++) std::memcpy(scratch_array + n * 4, &texel[lv[n]], 4);
  tex_scratch_written((size_t)RADAR_SIDE * RADAR_SIDE * 4);
  scratch_dx = scratch_dy = RADAR_SIDE;
  // The name made once: each cloud update loads the picture again.
  static const std::string radar_name = "scratch_array-t_radar_texture";
  tman.load_texture(1, TEX_LOAD_TEXTURE, CLOU_RADAR_SLOT, TEX_FORMAT_RGBA, radar_name);
}

void clou_class::radar_plot(float x_lft, float x_org, float y_bot, float y_org, float x_rgt, float x_far, float y_top,
                            float y_far, int32_t col, float alpha, float rot_deg) {
  // No picture before the first rebuild: the slot's name holds no texture,
  // and binding it would paint the whole clip box in the tint.
  if (CLOU_RADAR_SLOT >= (int32_t)tman.ref_dat.size() || tman.ref_dat[CLOU_RADAR_SLOT].tex_mode == 0) return;
  // A point that is not a number places nothing; a clip edge beyond any
  // screen is brought in so that the scissor's integers hold it.
  const float v[] = {x_lft, x_org, y_bot, y_org, x_rgt, x_far, y_top, y_far, rot_deg};
  for (float f : v)
    if (!std::isfinite(f)) return;
  auto clip = [](float f) { return f < -RADAR_CLIP_MAX ? -RADAR_CLIP_MAX : (f > RADAR_CLIP_MAX ? RADAR_CLIP_MAX : f); };
  x_lft = clip(x_lft), x_rgt = clip(x_rgt), y_bot = clip(y_bot), y_top = clip(y_top);
  if (!(x_rgt > x_lft) || !(y_top > y_bot)) return;  // an empty clip box shows nothing

  // One field width west and one depth south of the origin: the quad spans
  // two periods each way, the origin texel (cell 0, 0) at the origin point.
  const float x0 = 2.0f * x_org - x_far;
  const float y0 = 2.0f * y_org - y_far;
  if (!std::isfinite(x0) || !std::isfinite(y0)) return;

  // Fog off, one texture unit, lighting off, blending without alpha test,
  // depth test and writes off.
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(CLOU_RADAR_SLOT, 0, 0);
  OGL_setcolorINDEX(col, alpha);
  OGL_scissors(x_lft, y_bot, x_rgt - x_lft, y_top - y_bot);
  glPushMatrix();
  glTranslatef(mnw.win_x, mnw.win_y, 0.0f);
  glRotatef(-rot_deg, 0.0f, 0.0f, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(-1.0f, -1.0f);
  glVertex2f(x0, y0);
  glTexCoord2f(-1.0f, 1.0f);
  glVertex2f(x0, y_far);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(x_far, y_far);
  glTexCoord2f(1.0f, -1.0f);
  glVertex2f(x_far, y0);
  glEnd();
  glPopMatrix();
  OGL_scissors_end();
}
