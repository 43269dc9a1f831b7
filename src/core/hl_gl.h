// hl_gl.h -- OpenGL for the drawing files: the system's OpenGL headers and
// the names of the extension entry points.
// Runs: main thread only, with the window's context current.
// Only files that draw include this header, so the rest of the program
// compiles without the OpenGL headers and their macros.
#pragma once

#include "platform/sys_gl.h"

// OpenGL extension entry points: the window layer's table SYS_gl, null until
// the context is created and the capability probe fills it. Code calls them
// by the entry point's name; the names stand for the table's members so that
// no variable of ours takes the name of a function the system library
// exports.
#define glMultiTexCoord2fARB            SYS_gl.glMultiTexCoord2fARB
#define glMultiTexCoord2fvARB           SYS_gl.glMultiTexCoord2fvARB
#define glActiveTextureARB              SYS_gl.glActiveTextureARB
#define glClientActiveTextureARB        SYS_gl.glClientActiveTextureARB
#define glBindBufferARB                 SYS_gl.glBindBufferARB
#define glDeleteBuffersARB              SYS_gl.glDeleteBuffersARB
#define glGenBuffersARB                 SYS_gl.glGenBuffersARB
#define glIsBufferARB                   SYS_gl.glIsBufferARB
#define glBufferDataARB                 SYS_gl.glBufferDataARB
#define glBufferSubDataARB              SYS_gl.glBufferSubDataARB
#define glGetBufferSubDataARB           SYS_gl.glGetBufferSubDataARB
#define glMapBufferARB                  SYS_gl.glMapBufferARB
#define glUnmapBufferARB                SYS_gl.glUnmapBufferARB
#define glGetBufferParameterivARB       SYS_gl.glGetBufferParameterivARB
#define glGetBufferPointervARB          SYS_gl.glGetBufferPointervARB
#define glProgramStringARB              SYS_gl.glProgramStringARB
#define glBindProgramARB                SYS_gl.glBindProgramARB
#define glDeleteProgramsARB             SYS_gl.glDeleteProgramsARB
#define glGenProgramsARB                SYS_gl.glGenProgramsARB
#define glProgramEnvParameter4dARB      SYS_gl.glProgramEnvParameter4dARB
#define glProgramEnvParameter4dvARB     SYS_gl.glProgramEnvParameter4dvARB
#define glProgramEnvParameter4fARB      SYS_gl.glProgramEnvParameter4fARB
#define glProgramEnvParameter4fvARB     SYS_gl.glProgramEnvParameter4fvARB
#define glProgramLocalParameter4dARB    SYS_gl.glProgramLocalParameter4dARB
#define glProgramLocalParameter4dvARB   SYS_gl.glProgramLocalParameter4dvARB
#define glProgramLocalParameter4fARB    SYS_gl.glProgramLocalParameter4fARB
#define glProgramLocalParameter4fvARB   SYS_gl.glProgramLocalParameter4fvARB
#define glGetProgramEnvParameterdvARB   SYS_gl.glGetProgramEnvParameterdvARB
#define glGetProgramEnvParameterfvARB   SYS_gl.glGetProgramEnvParameterfvARB
#define glGetProgramLocalParameterdvARB SYS_gl.glGetProgramLocalParameterdvARB
#define glGetProgramLocalParameterfvARB SYS_gl.glGetProgramLocalParameterfvARB
#define glGetProgramivARB               SYS_gl.glGetProgramivARB
#define glGetProgramStringARB           SYS_gl.glGetProgramStringARB
#define glIsProgramARB                  SYS_gl.glIsProgramARB
#define wglCreatePbufferARB             SYS_gl.wglCreatePbufferARB
#define wglGetPbufferDCARB              SYS_gl.wglGetPbufferDCARB
#define wglReleasePbufferDCARB          SYS_gl.wglReleasePbufferDCARB
#define wglDestroyPbufferARB            SYS_gl.wglDestroyPbufferARB
#define wglQueryPbufferARB              SYS_gl.wglQueryPbufferARB
#define wglBindTexImageARB              SYS_gl.wglBindTexImageARB
#define wglReleaseTexImageARB           SYS_gl.wglReleaseTexImageARB
#define wglSetPbufferAttribARB          SYS_gl.wglSetPbufferAttribARB
