// sys_gl.cpp -- loading the OpenGL entry points beyond 1.1, the counting
// seam over them, and reading the back buffer (refused under Mesa's no-op
// driver, which draws nothing).
// Runs: main thread, with the window's context current: the entries once
// after the window is made, the read-back when a caller wants pixels.

#include "platform/sys_gl.h"

#include <SDL.h>

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
  SYS_gl_kept_drop();
  SYS_gl_target_drop();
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
// Kept picture
// ---------------------------------------------------------------------------
// The picture is a texture of the window's channel order (stored as the
// window is, blue first), drawn with the clip origin at the upper left so
// that its rows lie in memory as the window's do. The copy into the window
// then turns it the right way up and is, for a driver that can, a plain
// copy of memory; drawn this way the picture's pixels are those the same
// drawing gives in the window.
namespace {
// The framebuffer-object entries of both off-screen buffers (the kept
// picture, the square target), and their loading.
struct FramebufferEntries {
  PFNGLGENFRAMEBUFFERSPROC        GenFramebuffers;
  PFNGLDELETEFRAMEBUFFERSPROC     DeleteFramebuffers;
  PFNGLBINDFRAMEBUFFERPROC        BindFramebuffer;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
};
// One entry by name; 'all' goes false when it is not found.
template <typename F>
void load_entry(F& to, const char* name, bool& all) {
  to  = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  all = all && to;
}
bool load_framebuffer_entries(FramebufferEntries& e) {
  bool all = true;
  load_entry(e.GenFramebuffers, "glGenFramebuffers", all);
  load_entry(e.DeleteFramebuffers, "glDeleteFramebuffers", all);
  load_entry(e.BindFramebuffer, "glBindFramebuffer", all);
  load_entry(e.CheckFramebufferStatus, "glCheckFramebufferStatus", all);
  return all;
}
// True when the bound framebuffer (the window's, as the callers probe) has
// 8 bits of red, green and blue and one sample a pixel; its alpha bits go
// to *alpha.
bool window_rgb8_single_sample(GLint* alpha) {
  GLint r = 0, g = 0, b = 0, samples = -1;
  glGetIntegerv(GL_RED_BITS, &r);
  glGetIntegerv(GL_GREEN_BITS, &g);
  glGetIntegerv(GL_BLUE_BITS, &b);
  glGetIntegerv(GL_ALPHA_BITS, alpha);
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  return r == 8 && g == 8 && b == 8 && samples == 0;
}

struct KeptEntries : FramebufferEntries {
  PFNGLFRAMEBUFFERTEXTURE2DPROC   FramebufferTexture2D;
  PFNGLBLITFRAMEBUFFERPROC        BlitFramebuffer;
  PFNGLCLIPCONTROLPROC            ClipControl;
};
struct Kept {
  SDL_GLContext context     = nullptr;  // the context the objects belong to
  bool          probed      = false, usable = false;
  bool          srgb_switch = false;  // GL_FRAMEBUFFER_SRGB can be asked about
  KeptEntries   gl{};
  GLuint        framebuffer = 0, colour = 0;  // 0: none made
  int           width = 0, height = 0;
  GLint         clip_origin = GL_LOWER_LEFT, clip_depth = GL_NEGATIVE_ONE_TO_ONE;  // put back after drawing
};
Kept s_kept;

// The window's drawable size, when the window's framebuffer is bound for
// both reading and drawing and the viewport covers all of it.
bool window_whole(int* width, int* height) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) return false;
  SDL_GL_GetDrawableSize(window, width, height);
  GLint draw = -1, read = -1, viewport[4] = {-1, -1, -1, -1};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glGetIntegerv(GL_VIEWPORT, viewport);
  return *width > 0 && *height > 0 && draw == 0 && read == 0 && viewport[0] == 0 && viewport[1] == 0 &&
         viewport[2] == *width && viewport[3] == *height;
}

bool kept_usable() {
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  if (!context) return false;
  if (s_kept.probed && s_kept.context == context) return s_kept.usable;
  // Another context: what was made belonged to the one before and went with it.
  s_kept         = Kept{};
  s_kept.context = context;
  s_kept.probed  = true;
  if (!SYS_gl_has_extension("GL_ARB_framebuffer_object") || !SYS_gl_has_extension("GL_ARB_clip_control"))
    return false;
  s_kept.srgb_switch =
      SYS_gl_has_extension("GL_ARB_framebuffer_sRGB") || SYS_gl_has_extension("GL_EXT_framebuffer_sRGB");
  KeptEntries& e   = s_kept.gl;
  bool         all = load_framebuffer_entries(e);
  load_entry(e.FramebufferTexture2D, "glFramebufferTexture2D", all);
  load_entry(e.BlitFramebuffer, "glBlitFramebuffer", all);
  load_entry(e.ClipControl, "glClipControl", all);
  // The copy is exact only between buffers of the same channels: 8 bits of
  // red, green and blue, alpha 8 or none, one sample a pixel.
  GLint      a     = -1;
  const bool plain = window_rgb8_single_sample(&a);
  s_kept.usable    = all && plain && (a == 0 || a == 8);
  return s_kept.usable;
}

void kept_delete(bool with_texture) {
  if (s_kept.framebuffer) s_kept.gl.DeleteFramebuffers(1, &s_kept.framebuffer);
  if (s_kept.colour && with_texture) glDeleteTextures(1, &s_kept.colour);
  s_kept.framebuffer = s_kept.colour = 0;
  s_kept.width = s_kept.height = 0;
}

constexpr int KEPT_NAME_BLOCK = 1024;

bool kept_make(int width, int height) {
  KeptEntries& e = s_kept.gl;
  GLint        texture = 0, unpack = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpack);
  if (unpack != 0) return false;  // the image pointer would be read as an offset into it
  // Names come after the highest the context handed out or saw bound, and a
  // caller naming textures itself (the texture manager's dynamic slots)
  // counts upward from there too: the picture takes the last of a block of
  // names so that such a caller reaches it late (a start with the demo
  // region loads about 40 dynamic slots); the others are given back.
  GLuint block[KEPT_NAME_BLOCK];
  glGenTextures(KEPT_NAME_BLOCK, block);
  s_kept.colour = block[KEPT_NAME_BLOCK - 1];
  glDeleteTextures(KEPT_NAME_BLOCK - 1, block);
  glBindTexture(GL_TEXTURE_2D, s_kept.colour);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
  e.GenFramebuffers(1, &s_kept.framebuffer);
  e.BindFramebuffer(GL_FRAMEBUFFER, s_kept.framebuffer);
  e.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_kept.colour, 0);
  const bool complete = e.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  e.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    kept_delete(true);
    return false;
  }
  s_kept.width  = width;
  s_kept.height = height;
  return true;
}
}  // namespace

bool SYS_gl_kept_begin() {
  int width = 0, height = 0;
  if (!kept_usable() || !window_whole(&width, &height)) return false;
  if (s_kept.framebuffer && (s_kept.width != width || s_kept.height != height)) kept_delete(true);
  if (!s_kept.framebuffer && !kept_make(width, height)) return false;
  s_kept.gl.BindFramebuffer(GL_FRAMEBUFFER, s_kept.framebuffer);
  glGetIntegerv(GL_CLIP_ORIGIN, &s_kept.clip_origin);
  glGetIntegerv(GL_CLIP_DEPTH_MODE, &s_kept.clip_depth);
  s_kept.gl.ClipControl(GL_UPPER_LEFT, (GLenum)s_kept.clip_depth);
  return true;
}

void SYS_gl_kept_end() {
  if (!s_kept.usable || s_kept.context != SDL_GL_GetCurrentContext()) return;
  s_kept.gl.ClipControl((GLenum)s_kept.clip_origin, (GLenum)s_kept.clip_depth);
  s_kept.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool SYS_gl_kept_show() {
  int width = 0, height = 0;
  if (!kept_usable() || !s_kept.framebuffer || !window_whole(&width, &height)) return false;
  if (width != s_kept.width || height != s_kept.height) return false;
  // The scissor test and sRGB writing would change what the copy writes.
  if (glIsEnabled(GL_SCISSOR_TEST) || (s_kept.srgb_switch && glIsEnabled(GL_FRAMEBUFFER_SRGB))) return false;
  KeptEntries& e = s_kept.gl;
  e.BindFramebuffer(GL_READ_FRAMEBUFFER, s_kept.framebuffer);
  const bool complete = e.CheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) e.BlitFramebuffer(0, height, width, 0, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  e.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return complete;
}

unsigned SYS_gl_kept_texture() { return s_kept.colour; }

void SYS_gl_kept_drop() {
  if (s_kept.context && s_kept.context == SDL_GL_GetCurrentContext()) kept_delete(true);
  s_kept = Kept{};
}

void SYS_gl_kept_give_up_texture() {
  if (s_kept.context && s_kept.context == SDL_GL_GetCurrentContext()) kept_delete(false);
}

// ---------------------------------------------------------------------------
// Square target
// ---------------------------------------------------------------------------
// A framebuffer object over one renderbuffer of 8-bit RGBA. A renderbuffer's
// name is apart from texture names, which the texture manager gives out
// itself by slot, so the two can never meet.
namespace {
struct TargetEntries : FramebufferEntries {
  PFNGLGENRENDERBUFFERSPROC        GenRenderbuffers;
  PFNGLDELETERENDERBUFFERSPROC     DeleteRenderbuffers;
  PFNGLBINDRENDERBUFFERPROC        BindRenderbuffer;
  PFNGLRENDERBUFFERSTORAGEPROC     RenderbufferStorage;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
};
struct Target {
  SDL_GLContext context = nullptr;  // the context the objects belong to
  bool          probed = false, usable = false;
  TargetEntries gl{};
  GLuint        framebuffer = 0, colour = 0;  // 0: none made
  int           size = 0;
};
Target s_target;
bool   s_target_refused = false;  // the test seam's "no framebuffer objects"

bool target_usable() {
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  if (!context) return false;
  if (s_target.probed && s_target.context == context) return s_target.usable;
  // Another context: what was made belonged to the one before and went with it.
  s_target         = Target{};
  s_target.context = context;
  s_target.probed  = true;
  if (!SYS_gl_has_extension("GL_ARB_framebuffer_object")) return false;
  TargetEntries& e   = s_target.gl;
  bool           all = load_framebuffer_entries(e);
  load_entry(e.GenRenderbuffers, "glGenRenderbuffers", all);
  load_entry(e.DeleteRenderbuffers, "glDeleteRenderbuffers", all);
  load_entry(e.BindRenderbuffer, "glBindRenderbuffer", all);
  load_entry(e.RenderbufferStorage, "glRenderbufferStorage", all);
  load_entry(e.FramebufferRenderbuffer, "glFramebufferRenderbuffer", all);
  // The same drawing gives the window's pixels only where the window's
  // channels are the target's: 8 bits of red, green and blue, one sample a
  // pixel (the probe runs with the window's framebuffer bound).
  GLint alpha     = -1;
  s_target.usable = window_rgb8_single_sample(&alpha) && all;
  return s_target.usable;
}

void target_delete() {
  if (s_target.framebuffer) s_target.gl.DeleteFramebuffers(1, &s_target.framebuffer);
  if (s_target.colour) s_target.gl.DeleteRenderbuffers(1, &s_target.colour);
  s_target.framebuffer = s_target.colour = 0;
  s_target.size                          = 0;
}

bool target_make(int size) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &most);
  if (size > most) return false;
  TargetEntries& e = s_target.gl;
  e.GenRenderbuffers(1, &s_target.colour);
  e.BindRenderbuffer(GL_RENDERBUFFER, s_target.colour);
  e.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
  e.BindRenderbuffer(GL_RENDERBUFFER, 0);
  e.GenFramebuffers(1, &s_target.framebuffer);
  e.BindFramebuffer(GL_FRAMEBUFFER, s_target.framebuffer);
  e.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s_target.colour);
  const bool complete = e.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  e.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    target_delete();
    return false;
  }
  s_target.size = size;
  return true;
}
}  // namespace

bool SYS_gl_target_begin(int size, bool* fresh) {
  if (fresh) *fresh = false;
  if (s_target_refused || size <= 0 || !SDL_GL_GetCurrentContext()) return false;
  GLint draw = -1, read = -1;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  if (draw != 0 || read != 0 || !target_usable()) return false;
  if (s_target.framebuffer && s_target.size != size) target_delete();
  if (!s_target.framebuffer) {
    if (!target_make(size)) return false;
    if (fresh) *fresh = true;
  }
  s_target.gl.BindFramebuffer(GL_FRAMEBUFFER, s_target.framebuffer);
  return true;
}

void SYS_gl_target_end() {
  if (!s_target.usable || s_target.context != SDL_GL_GetCurrentContext()) return;
  s_target.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SYS_gl_target_drop() {
  if (s_target.context && s_target.context == SDL_GL_GetCurrentContext()) target_delete();
  s_target = Target{};
}

void SYS_test_gl_refuse_target(bool refuse) { s_target_refused = refuse; }

// ---------------------------------------------------------------------------
// Read-back
// ---------------------------------------------------------------------------
bool SYS_gl_draws_nothing() {
  // Read once: the driver reads it once, when the first context is made.
  static const bool noop = [] {
    const char* v = getenv("GALLIUM_NOOP");
    if (!v) return false;
    // Mesa's false words (debug_get_bool_option), in any case.
    for (const char* no : {"0", "n", "no", "f", "false"})
      if (strcasecmp(v, no) == 0) return false;
    return true;
  }();
  return noop;
}

void SYS_gl_require_drawn_pixels(const char* what) {
  if (!SYS_gl_draws_nothing()) return;
  fprintf(stderr,
          "%s reads pixels back under the no-op GL driver (GALLIUM_NOOP), which draws nothing: "
          "run this on the real driver\n",
          what);
  fflush(stderr);
  _exit(70);
}

bool SYS_read_back_buffer(int x, int y, int width, int height, uint8_t* rgba) {
  if (!rgba || width <= 0 || height <= 0 || !SDL_GL_GetCurrentContext()) return false;
  GLint read_buffer = GL_BACK, pack_alignment = 4;
  glGetIntegerv(GL_READ_BUFFER, &read_buffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &pack_alignment);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  SYS_gl_require_drawn_pixels("SYS_read_back_buffer");
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glPixelStorei(GL_PACK_ALIGNMENT, pack_alignment);
  glReadBuffer((GLenum)read_buffer);
  return true;
}
