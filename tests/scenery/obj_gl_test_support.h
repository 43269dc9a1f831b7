// obj_gl_test_support.h -- what the object drawing tests on an offscreen
// context share: the window with the program's default drawing state, and
// its closing.
#pragma once

#include <gtest/gtest.h>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_ren.h"
#include "platform/sys_gl.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/HL_GRAPH.h"

// Opens a w x h offscreen window into 'win' with the GL entry points, the
// texture abilities the object drawing asks about (clamping, combining,
// adding), the texture unit count in ren, and the program's default state:
// front faces clockwise and back faces culled, colour material, alpha test
// and blending as the program sets them, colour 44 white, full alpha and
// manual lighting. Call it inside ASSERT_NO_FATAL_FAILURE.
inline void obj_gl_open(HWND__*& win, int w, int h) {
  ASSERT_TRUE(SYS_register_window_class("Kavrel", SYS_def_window_proc));
  win = SYS_create_window("Kavrel", w, h, 32);
  ASSERT_NE(win, nullptr) << SYS_window_error();
  SYS_gl_load_entries();
  tex_clamp_avail = 1;
  combine_avail   = SYS_gl_has_extension("GL_ARB_texture_env_combine") ? 1 : 0;
  add_env_avail   = 1;
  GLint units     = 0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
  ren.num_tex_units = units;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glAlphaFunc(GL_GREATER, 0.0f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  OGL_reset_client_cache();
  OGL_assigncolor(44, 1, 1, 1);
  ren.current_alpha = 1;
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
}

// Closes what obj_gl_open opened and clears the abilities it set.
inline void obj_gl_close(HWND__* /*win: the one window, which goes*/) {
  // The window goes (its procedure still registered); the video system,
  // and the context put back to a new one's state, are kept for the next
  // case's window unless this case failed.
  SYS_test_park_video(!::testing::Test::HasFailure());
  SYS_unregister_window_class();
  vbo_avail = combine_avail = tex_clamp_avail = add_env_avail = 0;
}
