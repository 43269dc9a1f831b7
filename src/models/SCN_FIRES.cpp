// SCN_FIRES.cpp -- the forest fire of the loaded region: ten flames in a
// line across the wind from a base point, each an animated billboard on the
// ground, feeding one smoke column.
// Runs: main thread, once per scene pass (when fires may burn).
// Reads: scn.fire_on, scn.firexyz[0], atm.set_wind_dir_mag[0], mnw
// (totl_time, puff10), ren.final_psi, xcam.  Writes: scn.firexyz[0..9]
// (heights of all, positions of 1..9), the flame tables (statics), puffs.

#include "models/SCN_PUFFS.h"

#include <cmath>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/terrain_query.h"
#include "platform/sys_platform.h"
#include "render/HLCamera.h"
#include "render/hl_least_render.h"
#include "render/puffs.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

constexpr int   kFireSlot        = 317;    // "world:fire:fire.png": twelve frames stacked upward
constexpr int   kFireFrames      = 12;
constexpr float kFireFrameT      = 0.0833f;  // a frame's height in t (a twelfth, as the image is cut)
constexpr float kFireHalfWidth   = 35.0f;  // m; the flame is 70 m wide ...
constexpr float kFireHeight      = 52.5f;  // ... and 52.5 m tall (the frame's 4:3)
constexpr float kFireCullRadius  = 100.0f; // m, around the flame's foot
constexpr int   kFireTerrainSlot = 66;     // flames take terrain slots 66..75
constexpr float kFireFramesPerS  = 10.0f;

// Flame k's distance from flame 0 along the line, before its random part:
// flame 0 is the base point and flame 9 stands on it.
constexpr float kFireLineBase[SCN_FIRES] = {0, 50, 150, 200, 250, 300, 350, 400, 450, 0};
constexpr float kFireScatter             = 40.0f;  // m either way, along and across the line
static_assert(sizeof kFireLineBase / sizeof kFireLineBase[0] == SCN_FIRES);

// The flames' pattern around the base point, drawn once a run.
struct FireTables {
  bool  drawn = false;
  float d_len[SCN_FIRES] = {};  // m along the line (flames 1..8)
  float d_off[SCN_FIRES] = {};  // m sideways (flames 0..8)
  int   d_tex[SCN_FIRES] = {};  // first animation frame of each flame
};
FireTables fire;

float fire_scatter() { return (float)SYS_rand() * (2.0f * kFireScatter) / (float)SYS_RAND_MAX - kFireScatter; }

void draw_fire_tables() {
  for (int k = 1; k <= 8; k++) fire.d_len[k] = kFireLineBase[k] + fire_scatter();
  for (int k = 0; k <= 8; k++) fire.d_off[k] = fire_scatter();
  for (int k = 0; k < SCN_FIRES; k++) fire.d_tex[k] = SYS_rand() * kFireFrames / (SYS_RAND_MAX + 1);
  fire.drawn = true;
}

// The animation frame of the whole fire at running time t: ten frames a
// second through the twelve. A time that is no number, or too large to
// count frames in, shows frame 0.
int fire_phase(float t) {
  const double frames = std::floor((double)(t * kFireFramesPerS));
  if (!std::isfinite(frames)) return 0;
  const double f = std::fmod(frames, (double)kFireFrames);
  return (int)(f < 0 ? f + kFireFrames : f);
}

}  // namespace

void FIRE_test_forget_tables() { fire = FireTables{}; }

void plot_fires() {
  LEAST_trace("plot_fires");  // the frame's order tests hear the fires drawn
  // 1. The pattern, once a run.
  if (!fire.drawn) draw_fire_tables();

  // 2. The line across the lowest wind layer's direction. The sideways term
  // runs along (-cos a, +sin a) as the fires were always laid out, so a
  // wind from 315 or 135 puts every flame on one line.
  const float a = (atm.set_wind_dir_mag[0] + 90.0f) * con.degtorad;
  const float sa = std::sin(a), ca = std::cos(a);
  for (int k = 1; k < SCN_FIRES; k++) {
    scn.firexyz[k][0] = scn.firexyz[0][0] + fire.d_len[k] * sa - fire.d_off[k] * ca;
    scn.firexyz[k][2] = scn.firexyz[0][2] - fire.d_len[k] * ca + fire.d_off[k] * sa;
  }
  for (int k = 0; k < SCN_FIRES; k++)
    scn.firexyz[k][1] = return_terrain_y(scn.firexyz[k][0], scn.firexyz[k][2], kFireTerrainSlot + k);

  // 3. Blended, depth-tested, unlit billboards that write no depth.
  OGL_setstate(0, 1, 3, 5, 8, 11);
  OGL_setcolorINDEX(44, 1.0f);
  tman.bind_ref(kFireSlot, 0, 0);

  // 4. The frame the fire is at.
  const int phase = fire_phase(mnw.totl_time);

  // 5. Each burning flame in view, upright and facing the viewer's heading.
  for (int k = 0; k < SCN_FIRES; k++) {
    if (!scn.fire_on[k]) continue;
    const float* p = scn.firexyz[k];
    if (!xcam.SphereInView(p[0], p[1], p[2], kFireCullRadius)) continue;
    const float t0 = (float)((phase + fire.d_tex[k]) % kFireFrames) / kFireFrames;
    glPushMatrix();
    glTranslatef(p[0], p[1], p[2]);
    glRotatef(-ren.final_psi, 0, 1, 0);
    glBegin(GL_QUADS);
    glTexCoord2f(0, t0), glVertex3f(-kFireHalfWidth, 0, 0);
    glTexCoord2f(0, t0 + kFireFrameT), glVertex3f(-kFireHalfWidth, kFireHeight, 0);
    glTexCoord2f(1, t0 + kFireFrameT), glVertex3f(kFireHalfWidth, kFireHeight, 0);
    glTexCoord2f(1, t0), glVertex3f(kFireHalfWidth, 0, 0);
    glEnd();
    glPopMatrix();
  }

  // 6. Smoke ten times a second from any flame's place, burning or not:
  // rising 30 m/s, 10 m, smoke colour 17, thick.
  if (mnw.puff10) {
    const int    r = SYS_rand() * SCN_FIRES / (SYS_RAND_MAX + 1);
    const float* p = scn.firexyz[r];
    puff.spawn_puff(p[0], p[1] + 20.0f, p[2], 0, 30, 0, 10, 17, 2);
  }
}
