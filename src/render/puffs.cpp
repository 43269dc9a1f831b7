// puffs.cpp -- the smoke and dust puffs: starting one, the per-projection
// step that moves, grows, fades, lands and draws them all, and carrying them
// into a new region's frame.
// Runs: main thread, context current (shift_puffs: the region move's worker).
// Reads: flt[0].terrain_y_cg, wind.final_*_msc, atm.set_wind_dir_mag,
// env.mag_var, mnw.prd_FM, ren (view angles, current_alpha, night vision),
// xcam, col_rgb, lookup_sin/cos, con.planet_rad. Writes: puff.vec_puf,
// scn.fire_on.

#include "render/puffs.h"

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "flightmodel/wind.h"
#include "platform/sys_platform.h"
#include "render/HLCamera.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

// Texture coordinates of the four corners, in emission order.
constexpr float ST1[2] = {0, 0}, ST2[2] = {0, 1}, ST3[2] = {1, 1}, ST4[2] = {1, 0};

// Slowest drift: puffs in calm air still leave the spot at 2 m/s downwind
// of the lowest layer's set direction, so smoke never piles up in place.
constexpr float MIN_DRIFT_MSC = 2.0f;
// Below this opacity a puff is invisible on an 8-bit frame (1/255 = 0.0039).
constexpr float ALPHA_DEAD = 0.004f;
// Water dropped by a bomber puts out every fire within this range.
constexpr float FIRE_REACH_MTRS = 100.0f;

// U(a, b): one rand draw spread over [a, b], both ends reachable.
float uniform(float a, float b) { return (float)(a + (double)SYS_rand() * (b - a) / SYS_RAND_MAX); }

bool                  s_puff_record = false;
std::vector<PuffCall> s_puff_calls;

}  // namespace

void PUFF_test_record(bool on) {
  s_puff_record = on;
  s_puff_calls.clear();
}
const std::vector<PuffCall>& PUFF_test_calls() { return s_puff_calls; }

void puff_class::spawn_puff(float x, float y, float z, float vx, float vy, float vz, float size1, int color1,
                            float alpha1) {
  if (s_puff_record) s_puff_calls.push_back({x, y, z, vx, vy, vz, size1, color1, alpha1});
  // A non-finite argument would live for ever (a NaN alpha never falls below
  // the free limit) and a size of 0 or less makes the fade 1/sqrt(size)
  // undefined: such a puff is not started.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(vx) || !std::isfinite(vy) ||
      !std::isfinite(vz) || !std::isfinite(size1) || !std::isfinite(alpha1) || !(size1 > 0.0f))
    return;

  size_t i = 0;
  while (i < vec_puf.size() && vec_puf[i].in_play) ++i;
  if (i == vec_puf.size()) vec_puf.push_back(vec_puf_struct{});

  // Water drops leave the bomber almost together; smoke scatters.
  const float s  = (color1 == 15) ? 0.01f : 0.1f;
  const float k  = uniform(1 - s, 1 + s);
  const float kx = uniform(1 - s, 1 + s);
  const float ky = uniform(1 - s, 1 + s);
  const float kz = uniform(1 - s, 1 + s);
  const float size_k  = uniform(0.5f, 1.5f);
  const float grow_k  = uniform(0.04f, 0.08f);
  const float alpha_k = uniform(0.5f, 2.0f);
  const float spin    = uniform(0.0f, 360.0f);

  vec_puf_struct& p = vec_puf[i];
  p.in_play         = 1;
  p.s_x             = x;
  p.s_y             = y;
  p.s_z             = z;
  p.s_vx            = vx * k * kx;
  p.s_vy            = vy * k * ky;
  p.s_vz            = vz * k * kz;
  p.s_miny          = flt[0].terrain_y_cg;  // the ground under the user's aircraft, wherever the puff is
  p.s_size          = size1 * size_k;
  p.s_dsize         = size1 * grow_k;  // of the size passed, not the drawn one
  p.s_color         = color1;
  p.s_alpha         = alpha1 * alpha_k;
  p.s_rot           = spin;
}

void puff_class::plot_puffs() {
  const float dt = mnw.prd_FM;
  const float f  = 1 - 2 * dt;  // velocity damping per step
  const float f4 = 1 - 4 * dt;  // engines in reverse: their smoke stops sooner

  // The drift wind, at least 2 m/s horizontally.
  float wx = wind.final_X_msc, wy = wind.final_Y_msc, wz = wind.final_Z_msc;
  if (std::sqrt(wx * wx + wz * wz) < MIN_DRIFT_MSC) {
    const float d_rad = (atm.set_wind_dir_mag[0] - env.mag_var) * con.degtorad;
    wx                = -MIN_DRIFT_MSC * std::sin(d_rad);
    wz                = MIN_DRIFT_MSC * std::cos(d_rad);
  }

  OGL_setstate(0, 1, 3, 5, 8, 11);  // fog, one unit, no lighting, blending, depth test, no depth writes
  OGL_setcolorINDEX(44, 1.0f);
  tman.bind_ref(PUFF_TEX_SLOT, 0, 0);

  // The viewer's right and up vectors, shared by every square.
  const float rx = ren.cos_final_psi, rz = ren.sin_final_psi;
  const float ux = -ren.sin_final_the * ren.sin_final_psi, uy = ren.cos_final_the,
              uz = ren.sin_final_the * ren.cos_final_psi;

  glBegin(GL_QUADS);
  for (size_t n = vec_puf.size(); n-- > 0;) {
    vec_puf_struct& p = vec_puf[n];
    if (!p.in_play) continue;

    // Fade; a NaN alpha frees too, or the entry would never come free.
    p.s_alpha -= 0.1f * dt / std::sqrt(p.s_size);
    if (!(p.s_alpha >= ALPHA_DEAD)) {
      p.in_play = 0;
      continue;
    }
    const int   code  = p.s_color;
    const bool  water = code == 15;
    const bool  rises = code == 17 || code == 18;
    const float dist  = std::sqrt(p.s_vx * p.s_vx + p.s_vy * p.s_vy + p.s_vz * p.s_vz) * dt;  // m through the air

    p.s_x += (wx + p.s_vx) * dt;
    p.s_y += (wy + p.s_vy) * dt;
    p.s_z += (wz + p.s_vz) * dt;

    const float damp = (code >= 25 && code <= 27) ? f4 : f;
    p.s_vx *= damp;
    p.s_vy *= damp;
    p.s_vz *= damp;

    // Grow and thin: alpha x size is kept, so a spreading puff fades.
    const float alpha_size = p.s_alpha * p.s_size;
    p.s_size += dist * p.s_dsize;
    p.s_alpha = alpha_size / p.s_size;

    if (!water && !rises && p.s_y < p.s_miny + p.s_size) {
      // Landed: the vertical speed turns into a push in a random direction.
      p.s_y       = p.s_miny + p.s_size;
      const int a = (SYS_rand() * 360) / 32768;
      p.s_vx += lookup_sin[a] * p.s_vy;
      p.s_vz += lookup_cos[a] * p.s_vy;
      p.s_vy = 2 * dt * p.s_dsize;
      if (p.s_color == 19) p.s_color = 23;  // blast water lands as spray
      if (p.s_color == 24) p.s_color = 28;
    }
    if (p.s_color == 19 || p.s_color == 24) continue;  // airborne blast water is not drawn

    if (water) {
      p.s_y -= 5 * dt;
      for (int s = 0; s < SCN_FIRES; ++s) {
        const float dx = p.s_x - scn.firexyz[s][0], dy = p.s_y - scn.firexyz[s][1], dz = p.s_z - scn.firexyz[s][2];
        if (dx * dx + dy * dy + dz * dz < FIRE_REACH_MTRS * FIRE_REACH_MTRS) scn.fire_on[s] = 0;
      }
    }
    if (p.s_color == 23 || p.s_color == 28) p.s_alpha -= 0.5f * dt;
    if (rises) p.s_y += dt;

    if (!xcam.SphereInView(p.s_x, p.s_y, p.s_z, 0)) continue;
    p.s_rot += 0.25f * dist;

    // Drawn at most opaque; a NaN from the growth above draws clear.
    const float a = p.s_alpha > 1.0f ? 1.0f : (p.s_alpha > 0.0f ? p.s_alpha : 0.0f);
    OGL_setcolorINDEX(p.s_color, a);

    const float ang = (ren.final_phi + p.s_rot) * con.degtorad;
    const float ca = std::cos(ang), sa = std::sin(ang), h = p.s_size;
    const float cps = h * (ca + sa), cms = h * (ca - sa);
    const float corner[4][2] = {{-cps, -cms}, {-cms, cps}, {cps, cms}, {cms, -cps}};
    const float* st[4]       = {ST1, ST2, ST3, ST4};
    for (int c = 0; c < 4; ++c) {
      const float u = corner[c][0], v = corner[c][1];
      glTexCoord2fv(st[c]);
      glVertex3f(p.s_x + u * rx + v * ux, p.s_y + v * uy, p.s_z + u * rz + v * uz);
    }
  }
  glEnd();
}

void puff_class::shift_puffs(const float q[4]) {
  for (vec_puf_struct& p : vec_puf) {
    if (!p.in_play) continue;
    const float y0 = p.s_y;
    float       y  = p.s_y + con.planet_rad;
    rot_quat(q, p.s_x, y, p.s_z, &p.s_x, &y, &p.s_z);
    p.s_y = y - con.planet_rad;
    p.s_miny += p.s_y - y0;
  }
}
