// OLD_planet.cpp -- the older panel generation's planet display (type 532): the user aircraft's
// top-view silhouette on a small card at the instrument centre, turned to its true heading.
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
// Reads: flt[0].psi, mnw.win_x, mnw.win_y, col_rgb[8], the manual lighting, ren.current_alpha,
// ren.night_vision_on; texture slot 278 (the silhouette the aircraft's load composes).
// Writes: the OpenGL state; the model-view matrix is restored. No mouse, no power test.
// No globe is drawn behind the card: the card alone shows where the aircraft points.
#include "OLD_ecam.h"

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {
constexpr int32_t PLANET_SILHOUETTE_SLOT = 278;  // the user aircraft's top view (slot 278 + aircraft 0)
constexpr int     PLANET_TINT            = 8;    // palette entry that tints the card
constexpr float   PLANET_HALF            = 10.0f;  // the card is 20 x 20 panel pixels at every slot size
}  // namespace

void OLD_update_planet() {
  // Fog, one texture unit, lighting with light 0, blending; no depth test or writes.
  OGL_setstate(0, 1, 2, 5, 0, 0);
  tman.bind_ref(PLANET_SILHOUETTE_SLOT, 0, 0);
  float r = col_rgb[PLANET_TINT][0] * r_manual_lighting;
  float g = col_rgb[PLANET_TINT][1] * g_manual_lighting;
  float b = col_rgb[PLANET_TINT][2] * b_manual_lighting;
  if (ren.night_vision_on) {
    float sum = r + g + b;
    sum       = sum < 0.0f ? 0.0f : (sum > 1.0f ? 1.0f : sum);
    r = b = 0.0f;
    g     = sum;
  }
  const float a = ren.current_alpha;
  if (a > 0.99f) glColor3f(r, g, b);
  else glColor4f(r, g, b, a);

  glPushMatrix();
  glTranslatef(mnw.win_x, mnw.win_y, 0.0f);
  glRotatef(-flt[0].psi, 0.0f, 0.0f, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(-PLANET_HALF, -PLANET_HALF);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(-PLANET_HALF, PLANET_HALF);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(PLANET_HALF, PLANET_HALF);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(PLANET_HALF, -PLANET_HALF);
  glEnd();
  glPopMatrix();
}
