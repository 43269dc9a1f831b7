// gl_read_back.h -- the tests' own reads of what OpenGL holds (pixels of a
// framebuffer, a texture's texels, a buffer's bytes), each refused first
// under Mesa's no-op driver: there nothing is drawn, so a test that reads a
// picture back must run on the real driver (tests/CMakeLists.txt,
// KAVREL_REAL_GL), and one that does not is ended at its first read instead
// of passing on pixels nobody drew. Main thread, with a context current.
// tools/check_read_back.py fails on a read in the tests or the program that
// does not go through such a guard.
#pragma once

#include "platform/sys_gl.h"

inline void test_gl_read_pixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* out) {
  SYS_gl_require_drawn_pixels("glReadPixels");
  glReadPixels(x, y, w, h, format, type, out);
}

inline void test_gl_get_tex_image(GLenum target, GLint level, GLenum format, GLenum type, void* out) {
  SYS_gl_require_drawn_pixels("glGetTexImage");
  glGetTexImage(target, level, format, type, out);
}

// The entry of the table, whether or not core/hl_gl.h names it as a macro.
#pragma push_macro("glGetBufferSubDataARB")
#undef glGetBufferSubDataARB
inline void test_gl_get_buffer_sub_data(GLenum target, GLintptrARB offset, GLsizeiptrARB size, void* out) {
  SYS_gl_require_drawn_pixels("glGetBufferSubDataARB");
  SYS_gl.glGetBufferSubDataARB(target, offset, size, out);
}
#pragma pop_macro("glGetBufferSubDataARB")
