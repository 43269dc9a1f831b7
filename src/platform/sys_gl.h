// sys_gl.h -- the OpenGL entry points beyond version 1.1, and reading the
// frame back.
// Runs: main thread only, with the window's context current.
// OpenGL 1.1 is called directly (the program links the system's libGL). The
// later entry points are obtained by name from the context into the table
// SYS_gl, each group only when the driver lists its extension: a name the
// driver does not list stays null even where the system would hand out an
// address for it (GLX answers any name). The shell copies the table into the
// program's own function pointers of the same names.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstdint>

// Stand-in type of the pixel-buffer entry points, which exist only on
// Windows; they stay null here.
using SysGLProc = void (*)();

// The table, as X(name, type, extension). The program-object entries serve
// both the vertex and the fragment program extensions and load when either
// is listed.
#define SYS_GL_ENTRIES(X)                                                                       \
  X(glMultiTexCoord2fARB, PFNGLMULTITEXCOORD2FARBPROC, "GL_ARB_multitexture")                   \
  X(glMultiTexCoord2fvARB, PFNGLMULTITEXCOORD2FVARBPROC, "GL_ARB_multitexture")                 \
  X(glActiveTextureARB, PFNGLACTIVETEXTUREARBPROC, "GL_ARB_multitexture")                       \
  X(glClientActiveTextureARB, PFNGLCLIENTACTIVETEXTUREARBPROC, "GL_ARB_multitexture")           \
  X(glBindBufferARB, PFNGLBINDBUFFERARBPROC, "GL_ARB_vertex_buffer_object")                     \
  X(glDeleteBuffersARB, PFNGLDELETEBUFFERSARBPROC, "GL_ARB_vertex_buffer_object")               \
  X(glGenBuffersARB, PFNGLGENBUFFERSARBPROC, "GL_ARB_vertex_buffer_object")                     \
  X(glIsBufferARB, PFNGLISBUFFERARBPROC, "GL_ARB_vertex_buffer_object")                         \
  X(glBufferDataARB, PFNGLBUFFERDATAARBPROC, "GL_ARB_vertex_buffer_object")                     \
  X(glBufferSubDataARB, PFNGLBUFFERSUBDATAARBPROC, "GL_ARB_vertex_buffer_object")               \
  X(glGetBufferSubDataARB, PFNGLGETBUFFERSUBDATAARBPROC, "GL_ARB_vertex_buffer_object")         \
  X(glMapBufferARB, PFNGLMAPBUFFERARBPROC, "GL_ARB_vertex_buffer_object")                       \
  X(glUnmapBufferARB, PFNGLUNMAPBUFFERARBPROC, "GL_ARB_vertex_buffer_object")                   \
  X(glGetBufferParameterivARB, PFNGLGETBUFFERPARAMETERIVARBPROC, "GL_ARB_vertex_buffer_object") \
  X(glGetBufferPointervARB, PFNGLGETBUFFERPOINTERVARBPROC, "GL_ARB_vertex_buffer_object")       \
  X(glProgramStringARB, PFNGLPROGRAMSTRINGARBPROC, "program")                                   \
  X(glBindProgramARB, PFNGLBINDPROGRAMARBPROC, "program")                                       \
  X(glDeleteProgramsARB, PFNGLDELETEPROGRAMSARBPROC, "program")                                 \
  X(glGenProgramsARB, PFNGLGENPROGRAMSARBPROC, "program")                                       \
  X(glProgramEnvParameter4dARB, PFNGLPROGRAMENVPARAMETER4DARBPROC, "program")                   \
  X(glProgramEnvParameter4dvARB, PFNGLPROGRAMENVPARAMETER4DVARBPROC, "program")                 \
  X(glProgramEnvParameter4fARB, PFNGLPROGRAMENVPARAMETER4FARBPROC, "program")                   \
  X(glProgramEnvParameter4fvARB, PFNGLPROGRAMENVPARAMETER4FVARBPROC, "program")                 \
  X(glProgramLocalParameter4dARB, PFNGLPROGRAMLOCALPARAMETER4DARBPROC, "program")               \
  X(glProgramLocalParameter4dvARB, PFNGLPROGRAMLOCALPARAMETER4DVARBPROC, "program")             \
  X(glProgramLocalParameter4fARB, PFNGLPROGRAMLOCALPARAMETER4FARBPROC, "program")               \
  X(glProgramLocalParameter4fvARB, PFNGLPROGRAMLOCALPARAMETER4FVARBPROC, "program")             \
  X(glGetProgramEnvParameterdvARB, PFNGLGETPROGRAMENVPARAMETERDVARBPROC, "program")             \
  X(glGetProgramEnvParameterfvARB, PFNGLGETPROGRAMENVPARAMETERFVARBPROC, "program")             \
  X(glGetProgramLocalParameterdvARB, PFNGLGETPROGRAMLOCALPARAMETERDVARBPROC, "program")         \
  X(glGetProgramLocalParameterfvARB, PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC, "program")         \
  X(glGetProgramivARB, PFNGLGETPROGRAMIVARBPROC, "program")                                     \
  X(glGetProgramStringARB, PFNGLGETPROGRAMSTRINGARBPROC, "program")                             \
  X(glIsProgramARB, PFNGLISPROGRAMARBPROC, "program")                                           \
  X(wglCreatePbufferARB, SysGLProc, "")                                                         \
  X(wglGetPbufferDCARB, SysGLProc, "")                                                          \
  X(wglReleasePbufferDCARB, SysGLProc, "")                                                      \
  X(wglDestroyPbufferARB, SysGLProc, "")                                                        \
  X(wglQueryPbufferARB, SysGLProc, "")                                                          \
  X(wglBindTexImageARB, SysGLProc, "")                                                          \
  X(wglReleaseTexImageARB, SysGLProc, "")                                                       \
  X(wglSetPbufferAttribARB, SysGLProc, "")

struct SysGLEntries {
#define SYS_GL_MEMBER(name, type, ext) type name;
  SYS_GL_ENTRIES(SYS_GL_MEMBER)
#undef SYS_GL_MEMBER
};
constexpr int SYS_GL_ENTRY_COUNT = 42;  // 4 multitexture, 11 buffer, 19 program, 8 pixel buffer

// The table; all null until SYS_gl_load_entries, and again after the window goes.
extern SysGLEntries SYS_gl;

// Fills SYS_gl from the current context. Returns how many entries were found.
int SYS_gl_load_entries();
// True when the current context lists this extension by its whole name
// (a name that is only the start of a listed one does not count).
bool SYS_gl_has_extension(const char* name);
// Any entry point by name, with no extension check; null without a context.
void* SYS_gl_proc_address(const char* name);

// A kept picture: an off-screen colour buffer of the window's size and pixel
// format, drawn once and then copied over the whole back buffer as often as
// wanted. It needs framebuffer objects with blitting (GL_ARB_framebuffer_object),
// the clip origin switch (GL_ARB_clip_control) and a window of 8 bits a
// channel without multisampling whose viewport is the whole window; without
// them every call answers false and changes nothing, and the caller draws
// as it would without. The picture goes with
// the window (SYS_destroy_window) or with SYS_gl_kept_drop.
// Sends the drawing to the kept picture, made (or made again at the window's
// present size) as needed; its contents are undefined until drawn. The
// framebuffers bound must be the window's.
bool SYS_gl_kept_begin();
// Sends the drawing back to the window's back buffer.
void SYS_gl_kept_end();
// Copies the kept picture over the whole back buffer, pixel for pixel. False
// (nothing copied) when there is none, the window's size changed since it
// was made, or the window's framebuffer is not the one bound.
bool SYS_gl_kept_show();
// Deletes the kept picture.
void SYS_gl_kept_drop();
// The picture is a texture whose name the context handed out (0 while there
// is none). A caller that names textures itself (the texture manager names
// each by its slot) may come to use the same name: then the texture is its
// own, and SYS_gl_kept_give_up_texture forgets the picture without deleting
// the texture.
unsigned SYS_gl_kept_texture();
void     SYS_gl_kept_give_up_texture();

// A square target: an off-screen colour buffer of 8 bits a channel (RGBA),
// size x size, that keeps what was drawn into it from one frame to the next,
// so that a picture built over many frames needs no copy out of the window
// between them. It needs framebuffer objects (GL_ARB_framebuffer_object) and
// a window of 8 bits of red, green and blue without multisampling, so that
// the same drawing gives the same pixels in either; without them, or while
// another framebuffer than the window's is bound, SYS_gl_target_begin answers
// false and changes nothing, and the caller draws in the window as it would
// without. The target goes with the window (SYS_destroy_window) or with
// SYS_gl_target_drop.
// Sends the drawing and the reading (glCopyTexSubImage2D, say) to the target,
// made or made again at this size as needed; *fresh (when given) tells
// whether it was just made, its contents then undefined.
bool SYS_gl_target_begin(int size, bool* fresh);
// Sends the drawing and the reading back to the window's framebuffer.
void SYS_gl_target_end();
// Deletes the target.
void SYS_gl_target_drop();

// True when the process draws through Mesa's no-op driver (GALLIUM_NOOP set
// to anything but a false word, as Mesa reads it): GL keeps its state and
// reports its errors, but nothing is rasterised, so no pixel read back was
// drawn.
bool SYS_gl_draws_nothing();
// Every read-back of drawn pixels calls this first with what it reads. Under
// the no-op driver it writes one line to stderr naming `what` and ends the
// process with status 70: a picture read there was never drawn, and the run
// (a test entry, say) must use the real driver.
void SYS_gl_require_drawn_pixels(const char* what);

// Reads a rectangle of the back buffer, as drawn so far this frame, into
// width x height x 4 bytes of RGBA, bottom row first. Read before the swap:
// after it the back buffer is undefined, and under some X servers the front
// buffer reads black. False without a context or with an empty or negative
// rectangle. Leaves the read buffer and pack alignment as it found them.
bool SYS_read_back_buffer(int x, int y, int width, int height, uint8_t* rgba);
