// sys_gl.cpp -- loading the OpenGL entry points beyond 1.1, the counting
// seam over them, and reading the back buffer.
// Runs: main thread, with the window's context current: the entries once
// after the window is made, the read-back when a caller wants pixels.

#include "platform/sys_gl.h"

#include <SDL.h>

#include <cstring>

#include "platform/sys_test_seams.h"
#include "platform/sys_window_local.h"

SysGLEntries SYS_gl = {};

// Each entry's index in the table, for the counting seam.
enum {
#define SYS_GL_INDEX(name, type, ext) idx_##name,
  SYS_GL_ENTRIES(SYS_GL_INDEX)
#undef SYS_GL_INDEX
  idx_count
};
static_assert(idx_count == SYS_GL_ENTRY_COUNT, "the table lists 42 entry points");

// ---------------------------------------------------------------------------
// Extensions
// ---------------------------------------------------------------------------
bool SYS_gl_has_extension(const char* name) {
  if (!SDL_GL_GetCurrentContext() || !name || !*name) return false;
  const char* list = (const char*)glGetString(GL_EXTENSIONS);
  if (!list) return false;
  // Names are separated by spaces; a match must fill a whole name.
  const size_t n = strlen(name);
  for (const char* p = list; (p = strstr(p, name)) != nullptr; p += n) {
    const bool starts = p == list || p[-1] == ' ';
    const bool ends   = p[n] == ' ' || p[n] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

void* SYS_gl_proc_address(const char* name) {
  if (!SDL_GL_GetCurrentContext() || !name) return nullptr;
  return SDL_GL_GetProcAddress(name);
}

static void stop_counting();

int SYS_gl_load_entries() {
  stop_counting();
  SYS_gl = SysGLEntries{};
  if (!SDL_GL_GetCurrentContext()) return 0;
  const bool programs =
      SYS_gl_has_extension("GL_ARB_vertex_program") || SYS_gl_has_extension("GL_ARB_fragment_program");
  // "program" stands for either program extension; "" is never listed.
  auto listed = [&](const char* ext) {
    return !strcmp(ext, "program") ? programs : (*ext && SYS_gl_has_extension(ext));
  };
  int found = 0;
#define SYS_GL_LOAD(name, type, ext)                                         \
  if (listed(ext)) {                                                         \
    SYS_gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));     \
    if (SYS_gl.name) ++found;                                                \
  }
  SYS_GL_ENTRIES(SYS_GL_LOAD)
#undef SYS_GL_LOAD
  return found;
}

void sys_gl_clear_entries() {
  stop_counting();
  SYS_gl = SysGLEntries{};
}

// ---------------------------------------------------------------------------
// Counting seam: a forwarding function per entry, generated from its type
// ---------------------------------------------------------------------------
static bool         s_counting = false;
static SysGLEntries s_real;                          // the loaded entries while counting
static void*        s_real_fn[SYS_GL_ENTRY_COUNT];   // the same, by index
static int          s_calls[SYS_GL_ENTRY_COUNT];

template <int I, typename F>
struct Counter;
template <int I, typename R, typename... A>
struct Counter<I, R (*)(A...)> {
  static R call(A... args) {
    ++s_calls[I];
    return reinterpret_cast<R (*)(A...)>(s_real_fn[I])(args...);
  }
};

static void stop_counting() {
  if (!s_counting) return;
  SYS_gl     = s_real;
  s_counting = false;
}

void SYS_test_gl_count_calls(bool on) {
  stop_counting();
  if (!on) return;
  memset(s_calls, 0, sizeof s_calls);
  s_real = SYS_gl;
#define SYS_GL_ARM(name, type, ext)                                    \
  if (SYS_gl.name) {                                                   \
    s_real_fn[idx_##name] = reinterpret_cast<void*>(SYS_gl.name);      \
    SYS_gl.name           = &Counter<idx_##name, type>::call;          \
  }
  SYS_GL_ENTRIES(SYS_GL_ARM)
#undef SYS_GL_ARM
  s_counting = true;
}

int SYS_test_gl_calls(const char* name) {
  static const char* const names[] = {
#define SYS_GL_NAME(name, type, ext) #name,
      SYS_GL_ENTRIES(SYS_GL_NAME)
#undef SYS_GL_NAME
  };
  for (int i = 0; i < SYS_GL_ENTRY_COUNT; ++i)
    if (!strcmp(names[i], name)) return s_calls[i];
  return -1;
}

// ---------------------------------------------------------------------------
// Read-back
// ---------------------------------------------------------------------------
bool SYS_read_back_buffer(int x, int y, int width, int height, uint8_t* rgba) {
  if (!rgba || width <= 0 || height <= 0 || !SDL_GL_GetCurrentContext()) return false;
  GLint read_buffer = GL_BACK, pack_alignment = 4;
  glGetIntegerv(GL_READ_BUFFER, &read_buffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &pack_alignment);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glPixelStorei(GL_PACK_ALIGNMENT, pack_alignment);
  glReadBuffer((GLenum)read_buffer);
  return true;
}
