// IO_OBJ_draw.cpp -- drawing object models: the level-of-detail choice and
// state set-up, the transformation, the display lists compiled once per
// level (day and night) from the command records, and the loader's fixed
// build state around them.
// Runs: main thread only, with the context current; at load (lists built)
// and every frame (lists called, then the per-draw pass of IO_OBJ_lights).
// Reads: vec_mod, ren (view, curvature, alpha, night vision), the manual
// lighting colour, add_env_avail. Writes: dl_day/dl_nit of the levels,
// old_tex, OpenGL state.

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_ren.h"
#include "scenery/IO_OBJ.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// Compiles the command records of each level into a day and a night display list, then calls those
// lists every frame. plot_obj picks the level, sets state and textures and hands over to
// plot_build_obj, while plot_obj_inloop skips that set-up and relies on its caller. During a
// build, old_tex and shadow follow the state the list will have reached, because calls recorded
// under GL_COMPILE do not execute. The records must therefore be complete before
// obj_gl_build_lists runs, and plot_obj must set the same state before a list is called as was
// assumed when it was compiled.
int32_t old_tex = 0;

namespace {

// The six state codes the list being built will have reached when it runs
// (plot_obj puts the object state in place before every call of a list);
// records 38 and 39 switch from it, never from OpenGL's own state while
// building, which building does not change.
struct state_shadow {
  // As shadow_setstate reads them: fog 0 is on, lighting 2 is on, depth_test 8 is on and
  // depth_write 10 is on; blending 5 is blend, 6 is alpha test, 7 is both and other values
  // neither.
  int fog, units, lighting, blending, depth_test, depth_write;
};
state_shadow shadow;

void gl_set(GLenum cap, bool on) {
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}

// The switch of OGL_setstate, recorded against the shadow.
void shadow_setstate(int fog, int units, int lighting, int blending, int depth_test, int depth_write) {
  if (units > ren.num_tex_units) units = ren.num_tex_units;
  if (units < 0) units = 0;
  state_shadow& s = shadow;
  if ((fog == 0) != (s.fog == 0)) gl_set(GL_FOG, fog == 0);
  if ((units > 0) != (s.units > 0)) gl_set(GL_TEXTURE_2D, units > 0);
  if ((lighting == 2) != (s.lighting == 2)) {
    gl_set(GL_LIGHTING, lighting == 2);
    gl_set(GL_LIGHT0, lighting == 2);
  }
  if ((depth_test == 8) != (s.depth_test == 8)) gl_set(GL_DEPTH_TEST, depth_test == 8);
  // Recorded unconditionally, unlike the switches around it, which are recorded only on a change.
  glDepthMask(depth_write == 10 ? GL_TRUE : GL_FALSE);
  const bool blend_now = s.blending == 5 || s.blending == 7, alpha_now = s.blending == 6 || s.blending == 7;
  const bool blend = blending == 5 || blending == 7, alpha = blending == 6 || blending == 7;
  if (blend != blend_now) gl_set(GL_BLEND, blend);
  if (alpha != alpha_now) gl_set(GL_ALPHA_TEST, alpha);
  // A change between 0 and 1 units is already complete through GL_TEXTURE_2D on unit 0 above.
  if (units != s.units && !(units <= 1 && s.units <= 1) && glActiveTextureARB) {
    // Here i is a unit count, so unit i - 1 is switched when the count crosses i. Going from 1 to
    // 2 units, only i = 2 differs, and GL_TEXTURE1_ARB is enabled.
    for (int i = 1; i <= 4; ++i)
      if ((s.units < i) != (units < i)) {
        glActiveTextureARB(GL_TEXTURE0_ARB + i - 1);
        gl_set(GL_TEXTURE_2D, units >= i);
      }
    // Unit 0 stays the active one between records; the plain GL_TEXTURE_2D switches here and in
    // tex_to rely on it.
    glActiveTextureARB(GL_TEXTURE0_ARB);
  }
  s = {fog, units, lighting, blending, depth_test, depth_write};
  OGL_setcolorINDEX(44, 1.0f);
}

// Brings texturing to n units (command pass; old_tex is the count in force).
void tex_to(int n) {
  if (old_tex == n) return;
  if (n > 0) {
    glEnable(GL_TEXTURE_2D);
    // White replaces the colour that code 14 vertices may have left current.
    glColor4f(1, 1, 1, 1);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  // Runs only when a unit above 0 is involved. From 2 to 0 the loop disables units 0 and 1; from 1
  // to 2 it enables unit 1 alone.
  if ((n > 1 || old_tex > 1) && glActiveTextureARB) {
    for (int u = 0; u < 4; ++u) {
      if (u >= old_tex && u < n) {
        glActiveTextureARB(GL_TEXTURE0_ARB + u);
        glEnable(GL_TEXTURE_2D);
      }
      if (u >= n && u < old_tex) {
        glActiveTextureARB(GL_TEXTURE0_ARB + u);
        glDisable(GL_TEXTURE_2D);
      }
    }
    glActiveTextureARB(GL_TEXTURE0_ARB);
  }
  old_tex      = n;
  // Kept in step so that a later record 38 or 39 compares against the real unit count.
  shadow.units = n;
}

void material(GLenum what, float r, float g, float b) {
  const float v[4] = {r, g, b, 1};
  glMaterialfv(GL_FRONT, what, v);
}

// The command pass: one record into the list being built.
void command(const vec_mod_struct& m, const vec_act_struct& r, int& texes_used, int in_texes_used) {
  // texes_used is a reference because records 38 and 39 change the count for the records after
  // them; in_texes_used keeps the object's own count for the way back.
  const float* d = r.dat;
  switch (r.act) {
    case 2:
      // Lines are untextured: their code 14 vertices carry a colour in dat[3..5], not texture
      // coordinates. tex_to comes before glBegin here and below because OpenGL rejects glEnable
      // and glDisable inside a primitive.
      tex_to(0);
      glBegin(GL_LINES);
      break;
    case 3:
      tex_to(texes_used), glBegin(GL_TRIANGLES);
      break;
    case 4:
    case 5:
    // A hard quad is drawn like other quads here; its contact test is poly_hard's, in the per-draw
    // pass.
    case 7:
      tex_to(texes_used), glBegin(GL_QUADS);
      break;
    case 8:
      tex_to(texes_used), glBegin(GL_POLYGON);
      break;
    case 9:
      tex_to(texes_used), glBegin(GL_QUAD_STRIP);
      break;
    case 10:
      tex_to(texes_used), glBegin(GL_TRIANGLE_STRIP);
      break;
    case 11:
      tex_to(texes_used), glBegin(GL_TRIANGLE_FAN);
      break;
    case 12:
      glNormal3fv(d);
      break;
    case 14: {
      OGL_setcolorRGBA(d[3], d[4], d[5], 0.5f, 0);
      glVertex3fv(d);
      break;
    }
    case 15:
      // Both units get the same coordinates, so the second texture lies exactly over the first.
      // They must be set before glVertex3fv, which takes the current coordinates with it.
      if (texes_used == 2 && glMultiTexCoord2fARB) {
        glMultiTexCoord2fARB(GL_TEXTURE0_ARB, d[3], d[4]);
        if (shadow.units > 1) glMultiTexCoord2fARB(GL_TEXTURE1_ARB, d[3], d[4]);
      } else {
        glTexCoord2f(d[3], d[4]);
      }
      glVertex3fv(d);
      break;
    case 18:
    case 19:
      glEnd();
      break;
    case 24:
      glShadeModel(GL_FLAT);
      break;
    case 25:
      glShadeModel(GL_SMOOTH);
      break;
    case 26:
      material(GL_AMBIENT, d[0], d[1], d[2]);
      break;
    case 27:
      material(GL_DIFFUSE, d[0], d[1], d[2]);
      break;
    case 28:
      material(GL_SPECULAR, d[0], d[1], d[2]);
      break;
    case 29:
      material(GL_EMISSION, d[0], d[1], d[2]);
      break;
    case 30:
      glMaterialf(GL_FRONT, GL_SHININESS, d[0]);
      break;
    case 31:
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      shadow.depth_test = 9, shadow.depth_write = 11;
      break;
    case 32:
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
      shadow.depth_test = 8, shadow.depth_write = 10;
      break;
    case 33:
      glDisable(GL_CULL_FACE);
      break;
    case 34:
      glEnable(GL_CULL_FACE);
      break;
    case 35:
      OGL_poly_offset((int)d[0]);
      // A positive offset also stops depth writes, and zero or less turns them on again: 2 gives
      // shadow code 11, 0 gives 10.
      glDepthMask(d[0] > 0 ? GL_FALSE : GL_TRUE);
      shadow.depth_write = d[0] > 0 ? 11 : 10;
      break;
    case 36:
      tex_to(texes_used);
      break;
    case 37:
      // These material values equal the starting values of obj_build_state and must stay equal to
      // them.
      material(GL_AMBIENT, 0.2f, 0.2f, 0.2f);
      material(GL_DIFFUSE, 0.8f, 0.8f, 0.8f);
      material(GL_SPECULAR, 0, 0, 0);
      material(GL_EMISSION, 0, 0, 0);
      glMaterialf(GL_FRONT, GL_SHININESS, 0);
      glShadeModel(GL_SMOOTH);
      glEnable(GL_CULL_FACE);
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
      shadow.depth_test = 8, shadow.depth_write = 10;
      break;
    case 38:
      // Returns to the model's own textures and unit count after a record 39.
      texes_used = in_texes_used;
      shadow_setstate(0, texes_used, 2, 7, 8, 10);
      if (texes_used >= 1) tman.bind_ref(m.tex_ref_1, 0, 0);
      if (texes_used >= 2) tman.bind_ref(m.tex_ref_2, 1, 1);
      break;
    case 39:
      // Two units from the fixed slots 345 and 346, with fog and lighting off and alpha test
      // without blending. Setting 2 makes the following code 15 vertices send coordinates to both
      // units.
      texes_used = 2;
      shadow_setstate(1, 2, 3, 6, 8, 10);
      tman.bind_ref(345, 0, 15);
      tman.bind_ref(346, 1, GL_MODULATE);
      break;
    default:
      break;
  }
}

}  // namespace

// lite_map selects the night list, otherwise the day list. When building, the position, attitude
// and hard_pols are unused; when drawing, texes_used reaches only the per-draw pass, since the
// list has its own unit counts compiled in.
void plot_build_obj(int M, int L, float x, float y, float z, float psi, float the, float phi, int lite_map, int DL_type,
                    int texes_used, int hard_pols) {
  if (M < 0 || (size_t)M >= vec_mod.size() || L < 0 || (size_t)L >= vec_mod[(size_t)M].vec_lod.size()) return;
  vec_mod_struct& m   = vec_mod[(size_t)M];
  vec_lod_struct& lod = m.vec_lod[(size_t)L];
  if (DL_type == 0) {
    tman.reset_bind();
    const GLuint name                    = glGenLists(1);
    (lite_map ? lod.dl_nit : lod.dl_day) = (int32_t)name;
    glNewList(name, GL_COMPILE);
    old_tex                 = texes_used;
    // Must equal the codes plot_obj passes to OGL_setstate; otherwise shadow_setstate would leave
    // out switches the list needs.
    shadow                  = {0, texes_used, 2, 7, 8, 10};
    const int in_texes_used = texes_used;
    for (size_t C = 0; C < lod.vec_act.size(); ++C)
      if (cmd_is_DIS(M, L, (int)C)) command(m, lod.vec_act[C], texes_used, in_texes_used);
    // Ends the list at the unit count it started with, even if the last primitive was lines.
    tex_to(in_texes_used);
    glEndList();
    tman.reset_bind();
    return;
  }
  glPushMatrix();
  glTranslatef(x, y, z);
  // OpenGL applies the last rotation to the vertices first: roll, pitch, heading, then these two
  // tilts for the earth's curvature, which grow with x and z, and finally the translation.
  glRotatef(x * ren.deg_per_mtr_x, 0, 0, -1);
  glRotatef(z * ren.deg_per_mtr_z, 1, 0, 0);
  glRotatef(psi, 0, -1, 0);
  glRotatef(the, 1, 0, 0);
  glRotatef(phi, 0, 0, -1);
  glCallList((GLuint)(lite_map ? lod.dl_nit : lod.dl_day));
  // Runs before glPopMatrix because the kept records hold positions in the object's frame.
  if (!lod.vec_act.empty()) obj_action_pass(M, L, x, y, z, psi, texes_used, hard_pols);
  glPopMatrix();
}

void plot_obj(int M, int L, float x, float y, float z, float psi, float the, float phi, int lit, int DL_type) {
  if (M < 0 || (size_t)M >= vec_mod.size()) return;
  const vec_mod_struct& m = vec_mod[(size_t)M];
  if (DL_type == 1) {
    float dis_sqr = 0;
    // A model of one level skips the distance, as obj_choose_lod takes level 0 for it anyway.
    // Otherwise offsets of 300, 0 and 400 m give 250000, left squared to match the level ranges.
    if (m.vec_lod.size() > 1) {
      const float dx = x - ren.view_xyz[0], dy = y - ren.view_xyz[1], dz = z - ren.view_xyz[2];
      dis_sqr = dx * dx + dy * dy + dz * dz;
    }
    L = obj_choose_lod(M, dis_sqr);
  }
  // Also catches the -1 of obj_choose_lod, before any state has been touched.
  if (L < 0 || (size_t)L >= m.vec_lod.size()) return;
  const int use_tex1 = m.tex_ref_1 != 0 ? 1 : 0;
  // The same test runs at build and at draw, so a night list meets the unit count it was compiled
  // for only while add_env_avail stays the same.
  const int use_tex2 = m.tex_ref_2 != 0 && lit != 0 && add_env_avail ? 1 : 0;
  const int units    = use_tex1 + use_tex2;
  OGL_setstate(0, units, 2, 7, 8, 10);
  if (use_tex1) tman.bind_ref(m.tex_ref_1, 0, 0);
  if (use_tex2) tman.bind_ref(m.tex_ref_2, 1, 1);
  // The final 0 leaves hard quads out of the contact test; plot_obj_inloop passes 1.
  plot_build_obj(M, L, x, y, z, psi, the, phi, lit, DL_type, units, 0);
}

void plot_obj_inloop(int M, int L, float x, float y, float z, float psi, float the, float phi, int lit) {
  plot_build_obj(M, L, x, y, z, psi, the, phi, lit, 1, lit + 1, 1);
}

void obj_gl_build_begin() { OGL_setstate(1, 1, 3, 4, 9, 11); }

// M must be a valid index, since vec_mod is read here before plot_obj makes its own check.
void obj_gl_build_lists(int M) {
  vec_mod_struct& m = vec_mod[(size_t)M];
  for (size_t L = 0; L < m.vec_lod.size(); ++L) {
    // The last two arguments are lit and DL_type: DL_type 0 builds, first the day list and then
    // the night list.
    plot_obj(M, (int)L, 0, 0, 0, 0, 0, 0, 0, 0);
    plot_obj(M, (int)L, 0, 0, 0, 0, 0, 0, 1, 0);
  }
  tman.reset_bind();
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  if (glActiveTextureARB) {
    // Counts down so that unit 0 comes last, and skips units the hardware does not have.
    for (int u = 3; u >= 0; --u)
      if (u < ren.num_tex_units) {
        glActiveTextureARB(GL_TEXTURE0_ARB + u);
        glDisable(GL_TEXTURE_2D);
      }
    glActiveTextureARB(GL_TEXTURE0_ARB);
  }
  num_units = 0;
  if (ren.night_vision_on)
    glColor4f(0, 1, 0, ren.current_alpha);
  else
    glColor4f(1, 1, 1, ren.current_alpha);
}
