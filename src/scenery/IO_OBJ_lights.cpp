// IO_OBJ_lights.cpp -- the per-draw pass of an object model, run in the
// object's frame after its display list: light points (flashing, strobe,
// pulsing, traffic colours; points or sprites), movie screens, smoke
// emitters and hard quads the user's aircraft can stand on.
// Runs: main thread, every draw of a model with such records.
// Reads: mnw (totl_time, puff05), ren (view, light fields), the usable field of view, stg,
// skyc, zoom, net, flt[0], randrat. Writes: ren's light fields,
// movie_corner, env.over_obs_this/obj_y_top/surf_tex, puffs.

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
#include "core/hl_types_stg.h"
#include "flightmodel/FLTUTIL.h"
#include "render/puffs.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "scenery/IO_OBJ.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

int32_t movie_corner = -1;

namespace {

constexpr int   kMovieSlot  = 313;               // the movie frames
constexpr int   kSpriteSlot = 322;               // the light sprites
constexpr float kCellS      = 204.0f / 1024.0f;  // one movie frame of the 1024 x 1024 image
constexpr float kCellT      = 146.0f / 1024.0f;

// The corners of a light sprite's cell, in drawing order.
constexpr float reg_st[4][2] = {{0, 0}, {0, 0.5f}, {0.25f, 0.5f}, {0.25f, 0}};

// Nearest integer, halves away from zero.
long round_away(float v) { return std::lround((double)v); }

// One light point (record 13) of model M, record C, object at (x, y, z).
void light_point(int M, int C, const float* d, float x, float z) {
  bool  plot = true;
  float r = d[3], g = d[4], b = d[5];
  if (r < 0 || g < 0 || b < 0) {
    // Flashes one tenth of each second, its phase shifted by the object's z.
    plot = round_away(z + 10.0f * mnw.totl_time) % 10 == 0;
    r = std::fabs(r), g = std::fabs(g), b = std::fabs(b);
  } else if (r > 1) {
    if (std::fabs(r - 9.9f) < 0.01f) {  // pulsing red
      r = pulse(x);
      g = b = 0;
    } else if (std::fabs(r - 9.8f) < 0.01f) {  // strobe
      plot = round_away(x + 10.0f * mnw.totl_time) % 10 == 0;
      r = g = b = 1;
    } else if (std::fabs(r - 9.7f) < 0.01f) {  // traffic light: 4 s green, 2 s amber, 4 s red
      const long m = (long)(mnw.totl_time + x) % 10;
      if (m < 4)
        r = 0, g = 1, b = 0;
      else if (m < 6)
        r = 1, g = 1, b = 0;
      else
        r = 1, g = 0, b = 0;
    }
  }
  if (!plot) return;
  OGL_setcolorRGBA(r, g, b, flt_seedrand(0.5f, 1.0f, M + C), 1);
  if (ren.tex_lites) {
    const float dx = ren.x_matrix + d[0], dy = ren.y_matrix + d[1], dz = ren.z_matrix + d[2];
    const float s = 2.0f * ren.size_mult * xpow(dx * dx + dy * dy + dz * dz, 0.3f);
    glPushMatrix();
    glTranslatef(d[0], d[1], d[2]);
    if (ren.matrix_is_tilted) {
      glRotatef(ren.phi_matrix, 0, 0, 1);
      glRotatef(ren.the_matrix, -1, 0, 0);
      glRotatef(ren.psi_matrix, 0, 1, 0);
    }
    glRotatef(-ren.final_psi, 0, 1, 0);
    glRotatef(-ren.final_the, -1, 0, 0);
    glBegin(GL_QUADS);
    glTexCoord2fv(reg_st[0]);
    glVertex3f(-s, -s, 0);
    glTexCoord2fv(reg_st[1]);
    glVertex3f(-s, s, 0);
    glTexCoord2fv(reg_st[2]);
    glVertex3f(s, s, 0);
    glTexCoord2fv(reg_st[3]);
    glVertex3f(s, -s, 0);
    glEnd();
    glPopMatrix();
    return;
  }
  if (ren.size_prv != 2) {
    ren.size_prv = 2;
    glEnd();
    glPointSize(2);
    glBegin(GL_POINTS);
  }
  glVertex3fv(d);
}

// One movie-screen vertex (record 16).
void movie_vertex(const float* d, bool lights_on) {
  if (!lights_on || !glMultiTexCoord2fARB) {
    glTexCoord2f(d[3], d[4]);
    glVertex3fv(d);
    return;
  }
  // 35 frames at 3 a second, the last held for 5 more counts.
  long f = round_away(3.0f * mnw.totl_time) % 40;
  if (f < 0) f = 0;
  if (f > 34) f = 34;
  const float s0 = (float)(f % 5) * kCellS, t0 = (float)(f / 5) * kCellT;
  const float s1 = s0 + kCellS, t1 = t0 + kCellT;
  movie_corner = (movie_corner + 1) & 3;
  glMultiTexCoord2fARB(GL_TEXTURE0_ARB, d[3], d[4]);
  switch (movie_corner) {
    case 0:
      glMultiTexCoord2fARB(GL_TEXTURE1_ARB, s1, t1);
      break;
    case 1:
      glMultiTexCoord2fARB(GL_TEXTURE1_ARB, s1, t0);
      break;
    case 2:
      glMultiTexCoord2fARB(GL_TEXTURE1_ARB, s0, t0);
      break;
    default:
      glMultiTexCoord2fARB(GL_TEXTURE1_ARB, s0, t1);
      break;
  }
  glVertex3fv(d);
}

}  // namespace

void obj_lites_begin(int textured) {
  ren.tex_lites = textured;
  if (textured) {
    OGL_setstate(0, 1, 3, 5, 8, 11);
    tman.bind_ref(kSpriteSlot, 0, 0);
  } else {
    OGL_setstate(0, 0, 3, 5, 8, 11);
    glBegin(GL_POINTS);
  }
  ren.size_prv  = -999.0f;
  ren.size_mult = zoom_usable_fov() / 30.0f * 0.015f / std::sqrt(zoom.act_zoom());
}

void obj_lites_place(float x, float y, float z, float psi, float the, float phi) {
  ren.x_matrix         = x - ren.view_xyz[0];
  ren.y_matrix         = y - ren.view_xyz[1];
  ren.z_matrix         = z - ren.view_xyz[2];
  ren.the_matrix       = the;
  ren.psi_matrix       = psi;
  ren.phi_matrix       = phi;
  ren.matrix_is_tilted = (the != 0 || psi != 0 || phi != 0) ? 1 : 0;
}

void obj_action_pass(int M, int L, float x, float y, float z, float psi, int texes_used, int hard_pols) {
  const vec_mod_struct&              m       = vec_mod[(size_t)M];
  const std::vector<vec_act_struct>& acts    = m.vec_lod[(size_t)L].vec_act;
  const bool                         lite_on = skyc.any_lites_on(M);
  if (lite_on && ren.tex_lites) obj_lites_place(x, y, z, psi, 0.0f, 0.0f);
  const size_t n = acts.size();
  for (size_t C = 0; C < n; ++C) {
    const float* d = acts[C].dat;
    switch (acts[C].act) {
      case 1:
        if (!lite_on) break;
        obj_lites_begin(stg.draw_texlites);
        break;
      case 13:
        if (lite_on) light_point(M, (int)C, d, x, z);
        break;
      case 17:
        if (!lite_on) break;
        if (!ren.tex_lites) {
          glEnd();
          glPointSize(1);
        }
        OGL_setstate(0, texes_used, 2, 7, 8, 10);
        if (texes_used >= 1) tman.bind_ref(m.tex_ref_1, 0, 0);
        if (texes_used >= 2) tman.bind_ref(m.tex_ref_2, 1, 1);
        break;
      case 6:
        if (lite_on) {
          OGL_setstate(0, 2, 2, 6, 8, 10);
          tman.bind_ref(kMovieSlot, 1, 1);
        } else {
          OGL_setstate(0, 1, 2, 6, 8, 10);
        }
        glBegin(GL_QUADS);
        break;
      case 16:
        movie_vertex(d, lite_on);
        break;
      case 20:
        glEnd();
        break;
      case 7:
        if (hard_pols) poly_hard(M, L, (int)C, x, y, z);
        break;
      case 22:
      case 23:
        if (mnw.puff05) poly_puff(M, L, (int)C, x, y, z, psi);
        break;
      default:
        break;
    }
  }
}

void poly_puff(int M, int L, int C, float x, float y, float z, float psi) {
  const vec_act_struct& r    = vec_mod[(size_t)M].vec_lod[(size_t)L].vec_act[(size_t)C];
  const float           x_os = r.dat[0], y_os = r.dat[1], z_os = r.dat[2];
  const float           size = r.dat[3];  // also the rising speed
  const float           h    = psi * con.degtorad;
  const float           ch = std::cos(h), sh = std::sin(h);
  puff.spawn_puff(x + x_os * ch - z_os * sh, y + y_os, z + z_os * ch + x_os * sh, 0, size, 0, size,
                  r.act == 22 ? 18 : 17, 1.0f);
}

void poly_hard(int M, int L, int C, float x, float y, float z) {
  if (net.getting_terrain) return;
  const std::vector<vec_act_struct>& acts = vec_mod[(size_t)M].vec_lod[(size_t)L].vec_act;
  if (C < 0 || (size_t)C + 5 >= acts.size()) return;
  const double px = flt[0].dob_x - x, pz = flt[0].dob_z - z;
  if (std::fabs(px) > 100 || std::fabs(pz) > 100) return;
  const float* v[4] = {acts[(size_t)C + 2].dat, acts[(size_t)C + 3].dat, acts[(size_t)C + 4].dat,
                       acts[(size_t)C + 5].dat};
  for (int i = 0; i < 4; ++i) {
    const float* a = v[i];
    const float* b = v[(i + 1) & 3];
    if (!inside_cw_reg(a[0], a[2], b[0], b[2], px, pz)) return;
  }
  env.over_obs_this = 1;
  env.obj_y_top     = y + v[0][1];
  env.surf_tex      = 107;
}
