// 0_plot_rain.cpp -- rain and snow around the viewer: one fixed cloud of
// 2000 points in a 20 m cube, repeated in the neighbouring cubes the view
// looks into, drifting with the aircraft's motion through the air and the
// fall speed, fading out 20 m ahead.
// Runs: main thread, once per projection of the scene pass while it rains or
// snows at the aircraft.
// Reads: atm (rain_rat_acf, snow_rat_acf), flt[0] (vx, vy, vz, lite_map,
// str_inflash, bea_alpha), wind.final_*_msc, mnw (prd_FM, window), ren (view
// attitude, vert1, vert2, night_vision_on), zoom.Pact_zoom, the manual
// lighting.  Writes: the particle cloud and its drift (statics), the
// projection and model-view.

#include <cmath>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "flightmodel/wind.h"
#include "platform/sys_platform.h"
#include "render/0_plot_utils.h"
#include "render/HLCamera.h"
#include "render/hl_least_render.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int   kRainPoints = 2000;
constexpr float kRainCube   = 20.0f;               // m: particle range, drift wrap, cube spacing, fade distance
constexpr float kRainHalf   = kRainCube * 0.5f;
constexpr float kRainFallKt = 20.0f;               // typical raindrop terminal speed, about 10 m/s
constexpr float kSnowFallKt = 3.0f;                // snowflakes fall at about 1.5 m/s
constexpr float kRainGrey   = 0.75f;

// The cloud and its drift live for the whole run; nothing resets them.
struct RainCloud {
  float vect_xyz[kRainPoints][3];
  bool  inited = false;
  float vec_os_x = 0, vec_os_y = 0, vec_os_z = 0;  // m, each in -10 .. 10
  float dz1 = kRainCube * 0.002f;                    // near clip, m
  float dz2 = kRainCube * 2.0f;                      // far clip, m
};
RainCloud rain;

// A light multiplier to the 0.4 power, its sign kept: dim light greys the
// particles less than it greys the scene.
float rain_light(float L) { return L > 0 ? std::pow(L, 0.4f) : L < 0 ? -std::pow(-L, 0.4f) : 0.0f; }

// The drift kept inside the cube by whole cube edges, at once however far it
// went; a drift that is no number (a velocity a plug-in made infinite)
// starts again from the centre.
float rain_wrap(float os) {
  if (!std::isfinite(os)) return 0.0f;
  return fltwrap(os, -kRainHalf, kRainHalf);
}

// The cubes along one axis: the centre one and the neighbour the view
// points into, both neighbours when it points along neither.
void rain_cubes(float sign, int* lo, int* hi) {
  *lo = sign > 0 ? 0 : -1;
  *hi = sign < 0 ? 0 : 1;
}

}  // namespace

void RAIN_test_drift(float out[3]) { out[0] = rain.vec_os_x, out[1] = rain.vec_os_y, out[2] = rain.vec_os_z; }
void RAIN_test_set_drift(float x, float y, float z) { rain.vec_os_x = x, rain.vec_os_y = y, rain.vec_os_z = z; }
const float* RAIN_test_cloud() { return &rain.vect_xyz[0][0]; }
void RAIN_test_fill(float x, float y, float z) {
  for (float* p : rain.vect_xyz) p[0] = x, p[1] = y, p[2] = z;
  rain.inited = true;
}

void OGL_rain() {
  LEAST_trace("OGL_rain");  // the frame's order tests hear the rain drawn
  // 1. The cloud, once a run.
  if (!rain.inited) {
    for (int n = 0; n < kRainPoints; n++)
      for (int a = 0; a < 3; a++)
        rain.vect_xyz[n][a] = -kRainHalf + (float)SYS_rand() * kRainCube / (float)SYS_RAND_MAX;
    rain.inited = true;
  }

  // 2. A projection of its own, 4 cm to 40 m.
  OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix,
               rain.dz1, rain.dz2, zoom.Pact_zoom);

  // 3. The camera's turns without its position: the cloud sits on the eye.
  if (ren.vert1) xcam.Rotate(-90.0, 0, 0, 1);
  if (ren.vert2) xcam.Rotate(90.0, 0, 0, 1);
  xcam.Rotate(ren.final_phi, 0, 0, 1);
  xcam.Rotate(ren.final_the, -1, 0, 0);
  xcam.Rotate(ren.final_psi, 0, 1, 0);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(xcam.mModelView);

  // 4. Rain grey, snow white (equal ratios are snow), dimmed with the scene
  // unless the aircraft's own light falls on it, tinted by the beacon.
  const bool rain_kind = atm.rain_rat_acf > atm.snow_rat_acf;
  const float fall_msc = (rain_kind ? kRainFallKt : kSnowFallKt) * con.ktstomsc;
  float r = rain_kind ? kRainGrey : 1.0f, g = r, b = r;
  const flt_struct& f = flt[0];
  if (!f.lite_map && !f.str_inflash) {
    r *= rain_light(r_manual_lighting);
    g *= rain_light(g_manual_lighting);
    b *= rain_light(b_manual_lighting);
  }
  r = clamp01(r + f.bea_alpha);
  if (ren.night_vision_on) r = 0, g = 1, b = 0;

  // 5. The air's motion past the aircraft, with the fall.
  const float vx = f.vx - wind.final_X_msc, vy = f.vy + fall_msc - wind.final_Y_msc, vz = f.vz - wind.final_Z_msc;

  // 6. Too little to see: projection and turns stay, the drift waits.
  if (atm.rain_rat_acf + atm.snow_rat_acf <= 0.01f) return;

  // 7. The cubes the view looks into.
  int x0, x1, y0, y1, z0, z1;
  rain_cubes(ren.sin_final_psi, &x0, &x1);
  rain_cubes(ren.sin_final_the, &y0, &y1);
  rain_cubes(-ren.cos_final_psi, &z0, &z1);

  // 8. Drift.
  rain.vec_os_x = rain_wrap(rain.vec_os_x + vx * mnw.prd_FM);
  rain.vec_os_y = rain_wrap(rain.vec_os_y + vy * mnw.prd_FM);
  rain.vec_os_z = rain_wrap(rain.vec_os_z + vz * mnw.prd_FM);

  // 9. Unlit, untextured, blended points over everything drawn so far.
  OGL_setstate(1, 0, 3, 5, 9, 11);

  // 10. Points ahead within a cube edge, fading with their depth d (minus
  // the distance along the view).
  const float sp = ren.sin_final_psi, cp = ren.cos_final_psi, st = ren.sin_final_the, ct = ren.cos_final_the;
  glBegin(GL_POINTS);
  for (int cx = x0; cx <= x1; cx++)
    for (int cy = y0; cy <= y1; cy++)
      for (int cz = z0; cz <= z1; cz++) {
        const float ox = kRainCube * cx - rain.vec_os_x, oy = kRainCube * cy - rain.vec_os_y;
        const float oz = kRainCube * cz - rain.vec_os_z;
        for (int n = 0; n < kRainPoints; n++) {
          const float px = rain.vect_xyz[n][0] + ox, py = rain.vect_xyz[n][1] + oy, pz = rain.vect_xyz[n][2] + oz;
          const float d  = (pz * cp - px * sp) * ct - py * st;
          if (!(d > -kRainCube && d < 0.0f)) continue;
          glColor4f(r, g, b, 1.0f + d / kRainCube);
          glVertex3f(px, py, pz);
        }
      }
  glEnd();
}
