// texman_bind.cpp -- binding a texture slot on a texture unit, with a plain
// environment mode or one of the sixteen combiner presets that the scenery,
// object, aircraft and airport drawing blend their layers with.
// Runs: main thread only, with the OpenGL context current; several hundred
// times a frame, so a call that changes nothing makes no OpenGL call.
// Reads: ren.num_tex_units, combine_avail, the slot table. Writes: the
// per-unit caches o_tex and o_mod.

#include <iterator>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "shell/texman.h"

namespace {

// One argument of a combine function: a source and its operand.
struct CombineArg {
  GLenum src;
  GLenum op;
};
// A combine function of the texture-combine environment and its arguments
// (1 for REPLACE, 3 for INTERPOLATE, 2 for the rest).
struct Combine {
  GLenum     func;
  CombineArg arg[3];
};
struct Preset {
  bool    set_const;    // the constant colour below is set first
  GLfloat constant[4];  // GL_TEXTURE_ENV_COLOR
  Combine rgb;
  Combine alpha;
  GLfloat alpha_scale;
};

// Sources and operands, in the shorthand of the preset table.
constexpr CombineArg prev_rgb     = {GL_PREVIOUS_ARB, GL_SRC_COLOR};
constexpr CombineArg prev_a       = {GL_PREVIOUS_ARB, GL_SRC_ALPHA};
constexpr CombineArg inv_prev_rgb = {GL_PREVIOUS_ARB, GL_ONE_MINUS_SRC_COLOR};
constexpr CombineArg tex_rgb      = {GL_TEXTURE, GL_SRC_COLOR};
constexpr CombineArg tex_a        = {GL_TEXTURE, GL_SRC_ALPHA};
constexpr CombineArg inv_tex_rgb  = {GL_TEXTURE, GL_ONE_MINUS_SRC_COLOR};
constexpr CombineArg inv_tex_a    = {GL_TEXTURE, GL_ONE_MINUS_SRC_ALPHA};
constexpr CombineArg prim_rgb     = {GL_PRIMARY_COLOR_ARB, GL_SRC_COLOR};
constexpr CombineArg prim_a       = {GL_PRIMARY_COLOR_ARB, GL_SRC_ALPHA};
constexpr CombineArg const_rgb    = {GL_CONSTANT_ARB, GL_SRC_COLOR};
constexpr CombineArg const_a      = {GL_CONSTANT_ARB, GL_SRC_ALPHA};

constexpr Combine REPLACE(CombineArg a) { return {GL_REPLACE, {a, a, a}}; }
constexpr Combine MODULATE(CombineArg a, CombineArg b) { return {GL_MODULATE, {a, b, b}}; }
constexpr Combine ADD(CombineArg a, CombineArg b) { return {GL_ADD, {a, b, b}}; }
constexpr Combine SUBTRACT(CombineArg a, CombineArg b) { return {GL_SUBTRACT_ARB, {a, b, b}}; }
// x * w + y * (1 - w)
constexpr Combine INTERPOLATE(CombineArg x, CombineArg y, CombineArg w) { return {GL_INTERPOLATE_ARB, {x, y, w}}; }

constexpr GLfloat NO_CONST[4]   = {0, 0, 0, 0};
constexpr GLfloat WHITE_09[4]   = {1, 1, 1, 0.9f};
constexpr GLfloat WHITE_1[4]    = {1, 1, 1, 1};

constexpr Preset make(const GLfloat (&c)[4], bool set_const, Combine rgb, Combine alpha, GLfloat scale) {
  return {set_const, {c[0], c[1], c[2], c[3]}, rgb, alpha, scale};
}

// Presets 1 to 16 at index 0 to 15. Presets 11 and 12 read the constant
// colour without setting it: whatever an earlier preset or the caller left.
constexpr Preset PRESETS[] = {
    make(NO_CONST, false, ADD(prev_rgb, tex_rgb), ADD(prev_a, tex_a), 1),                          // 1
    make(NO_CONST, false, REPLACE(tex_rgb), SUBTRACT(tex_a, prim_a), 1),                           // 2
    make(NO_CONST, false, REPLACE(tex_rgb), SUBTRACT(inv_tex_a, prim_a), 1),                       // 3
    make(WHITE_09, true, INTERPOLATE(prev_rgb, tex_rgb, prev_a), MODULATE(tex_a, const_a), 1),     // 4
    make(WHITE_09, true, INTERPOLATE(prev_rgb, tex_rgb, prev_a), MODULATE(inv_tex_a, const_a), 1), // 5
    make(WHITE_1, true, MODULATE(prev_rgb, prim_rgb), REPLACE(const_a), 1),                        // 6
    make(NO_CONST, false, MODULATE(prev_rgb, prim_rgb), REPLACE(tex_a), 1),                        // 7
    make(NO_CONST, false, MODULATE(prev_rgb, prim_rgb), SUBTRACT(tex_a, prev_a), 4),               // 8
    make(NO_CONST, false, MODULATE(prev_rgb, tex_rgb), REPLACE(tex_a), 1),                         // 9
    make(NO_CONST, false, REPLACE(prev_rgb), SUBTRACT(tex_a, prev_a), 4),                          // 10
    make(NO_CONST, false, MODULATE(inv_tex_rgb, prim_a), REPLACE(const_a), 1),                     // 11
    make(NO_CONST, false, MODULATE(inv_prev_rgb, const_rgb), REPLACE(prev_a), 1),                  // 12
    make(NO_CONST, false, REPLACE(prev_rgb), REPLACE(prev_a), 1),                                  // 13
    make(WHITE_1, true, REPLACE(prev_rgb), REPLACE(const_a), 1),                                   // 14
    make(WHITE_1, true, MODULATE(prev_rgb, tex_rgb), REPLACE(const_a), 1),                         // 15
    make(WHITE_1, true, REPLACE(tex_a), REPLACE(const_a), 1),                                      // 16
};
constexpr int PRESET_COUNT = 16;
static_assert(std::size(PRESETS) == PRESET_COUNT);

int arg_count(GLenum func) { return func == GL_REPLACE ? 1 : func == GL_INTERPOLATE_ARB ? 3 : 2; }

void apply_preset(const Preset& p) {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
  if (p.set_const) glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, p.constant);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, (GLint)p.rgb.func);
  for (int i = 0; i < arg_count(p.rgb.func); ++i) {
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB + i, (GLint)p.rgb.arg[i].src);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB + i, (GLint)p.rgb.arg[i].op);
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, (GLint)p.alpha.func);
  for (int i = 0; i < arg_count(p.alpha.func); ++i) {
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB + i, (GLint)p.alpha.arg[i].src);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB + i, (GLint)p.alpha.arg[i].op);
  }
  glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, p.alpha_scale);
}

}  // namespace

void tman_class::bind_ref(int32_t slot, int32_t unit, int32_t mode) {
  if (mode == 0) mode = GL_MODULATE;
  const bool    known   = slot >= 0 && slot < (int32_t)ref_dat.size();
  const int32_t gl_name = known ? ref_dat[slot].ogl_num : 0;
  if (unit < 0 || unit >= TEX_UNITS || unit >= ren.num_tex_units) return;
  if (o_tex[unit] == gl_name && o_mod[unit] == mode) return;
  if (unit > 0 && !glActiveTextureARB) return;  // no multitexture: only unit 0 exists

  if (unit > 0) glActiveTextureARB(GL_TEXTURE0_ARB + unit);
  if (o_tex[unit] != gl_name) {
    glBindTexture(GL_TEXTURE_2D, (GLuint)gl_name);
    o_tex[unit] = gl_name;
  }
  if (o_mod[unit] != mode) {
    o_mod[unit] = mode;
    if (combine_avail && mode >= 1 && mode <= PRESET_COUNT) {
      // Preset 1 adds the texture's alpha too; a texture without alpha adds plainly.
      if (mode == 1 && !(known && ref_dat[slot].tex_mode == GL_RGBA))
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
      else
        apply_preset(PRESETS[mode - 1]);
    } else {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
    }
  }
  if (unit > 0) glActiveTextureARB(GL_TEXTURE0_ARB);
}

void tman_class::reset_bind() {
  for (int u = 0; u < TEX_UNITS; ++u) {
    o_tex[u] = -1;
    o_mod[u] = -1;
  }
}
