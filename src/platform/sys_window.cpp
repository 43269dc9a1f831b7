// sys_window.cpp -- the window and its OpenGL context over SDL, the display
// modes, and SDL's events turned into window messages.
// Runs: main thread; at start-up (window, mode), once per frame (swap,
// events), at shut-down.

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sys_test_seams.h"
#include "platform/sys_window_local.h"

// Under AddressSanitizer, the leak check at exit must not blame the
// drivers: the OpenGL driver hangs allocations off its own globals and the
// driver libraries are unloaded when the video system stops, after which
// nothing the check can see points at those allocations any more. So every
// library loaded by then stays loaded until the process ends; and what the
// bus library keeps for the process while SDL starts it is not counted.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SYS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SYS_ASAN 1
#endif
#if SYS_ASAN
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>
struct DriverStartup {
  DriverStartup() { __lsan_disable(); }
  ~DriverStartup() { __lsan_enable(); }
};
static int keep_one_loaded(struct dl_phdr_info* info, size_t, void*) {
  if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}
static void keep_libraries_loaded() { dl_iterate_phdr(keep_one_loaded, nullptr); }
#else
struct DriverStartup {
  DriverStartup() {}  // nothing to hold back outside AddressSanitizer
};
static void keep_libraries_loaded() {}
#endif

// The window record behind the opaque handle.
struct HWND__ {
  SDL_Window*   sdl        = nullptr;
  SDL_GLContext gl         = nullptr;
  uint32_t      sdl_id     = 0;  // SDL's window id, which its events carry
  int           depth_bits = 0;
  bool          fullscreen = false;
  int           color_bits = 0;  // as asked for
  // Where the swap neither flushes nor waits (offscreen drivers): the fence
  // entries that hold the driver to one drawn frame in flight, or glFinish
  // where the context has no fences.
  void (*finish)()         = nullptr;
  GLsync (*fence_sync)(GLenum, GLbitfield)                = nullptr;
  GLenum (*client_wait_sync)(GLsync, GLbitfield, GLuint64) = nullptr;
  void (*delete_sync)(GLsync)                             = nullptr;
  void (*flush)()                                         = nullptr;
  GLsync in_flight                                        = nullptr;  // the last swapped frame's fence
};

// ---------------------------------------------------------------------------
// State: the video system and the window, from the first call that needs
// them until SYS_video_shutdown; the chosen mode until restored.
// ---------------------------------------------------------------------------
struct SysVideoState {
  bool           video_up = false;
  HWND__         record;              // the one window's storage
  HWND__*        window   = nullptr;  // &record while the window exists
  bool           mode_set = false;    // a mode was chosen with SYS_change_display_mode
  SDL_DisplayMode mode    = {};       // that mode, as SDL lists it
  char           error[256] = "";
  // Tests only (SYS_test_park_video): SDL's video system left up while the
  // layer's is down, and a reference of ours on SDL's OpenGL library (its
  // display and pixel format, chosen for a window of gl_held_bits colour).
  bool           parked       = false;
  bool           gl_held      = false;
  int            gl_held_bits = 0;
  // Tests only (SYS_test_share_context): sharing asked for and the tests'
  // state calls (SYS_test_set_gl_state_ops), the context a parked window
  // left, with its window, in the process that made it; the state list of
  // the first new context, its colour depth; the contexts made.
  bool                 share      = false;
  const SysGLStateOps* gl_ops     = nullptr;
  HWND__              kept;                 // kept.gl null when none is kept
  pid_t               kept_pid   = 0;
  std::vector<double> fresh_state;          // empty until a new context is read
  int                 fresh_bits = 0;
  int                 contexts_made = 0;

  // One context is shared only when asked and when its state can be read.
  bool sharing() const { return share && gl_ops; }
};
static SysVideoState s_vid;

static void set_error(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(s_vid.error, sizeof s_vid.error, fmt, ap);
  va_end(ap);
}

const char* SYS_window_error() { return s_vid.error; }

static void quit_parked_video();
static void drop_kept_context();

static bool ensure_video() {
  if (s_vid.video_up) return true;
  if (s_vid.parked) {
    // A parked offscreen system comes back as a fresh start would leave
    // it: nothing queued from the windows before. Asked for another
    // driver, it stops and the asked one starts.
    const char* asked = getenv("SDL_VIDEODRIVER");
    if (asked && !strcmp(asked, "offscreen")) {
      s_vid.parked = false;
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      SDL_StopTextInput();
      s_vid.video_up = true;
      return true;
    }
    quit_parked_video();
  }
  // Close signals are ours (they become WM_CLOSE); closing the window must
  // not end SDL's event stream; a full-screen window stays up when it loses
  // the keyboard.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  {
    DriverStartup startup;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      set_error("SDL_InitSubSystem(video): %s", SDL_GetError());
      return false;
    }
  }
  keep_libraries_loaded();
  // Keys arrive as keys; the layer has no use for composed text.
  SDL_StopTextInput();
  s_vid.video_up = true;
  return true;
}

bool sys_video_up() { return s_vid.video_up; }

HWND__* SYS_main_window() { return s_vid.window; }

uint32_t SYS_window_system_id(HWND__* window) {
  return window ? sys_x11_window_id(window->sdl) : 0;
}

int SYS_gl_depth_bits() { return s_vid.window ? s_vid.window->depth_bits : 0; }

void sys_window_origin(int* x, int* y) {
  *x = *y = 0;
  if (s_vid.window) SDL_GetWindowPosition(s_vid.window->sdl, x, y);
}

// ---------------------------------------------------------------------------
// Display modes
// ---------------------------------------------------------------------------

// Windows counts 8-bit RGB in four bytes as 32 bits; SDL says 24.
static int bits_of(Uint32 format) {
  const int bits = SDL_BITSPERPIXEL(format);
  return bits == 24 && SDL_BYTESPERPIXEL(format) == 4 ? 32 : bits;
}

// A listed mode is usable when it states its size and pixel format; the
// offscreen driver lists a single 0 x 0 mode of no format.
static bool usable(const SDL_DisplayMode& m) {
  return m.w > 0 && m.h > 0 && m.format != SDL_PIXELFORMAT_UNKNOWN && bits_of(m.format) > 0;
}

static SysDisplayMode to_sys(const SDL_DisplayMode& m) {
  SysDisplayMode out;
  out.width          = m.w;
  out.height         = m.h;
  out.bits_per_pixel = bits_of(m.format);
  out.refresh_hz     = m.refresh_rate;
  return out;
}

bool SYS_current_display_mode(SysDisplayMode* out) {
  if (!ensure_video()) return false;
  SDL_DisplayMode m;
  if (SDL_GetCurrentDisplayMode(0, &m) != 0 || !usable(m)) return false;
  *out = to_sys(m);
  return true;
}

// The index-th usable mode of display 0, as SDL lists it.
static bool listed_mode(int index, SDL_DisplayMode* out) {
  if (index < 0 || !ensure_video()) return false;
  const int n = SDL_GetNumDisplayModes(0);
  for (int i = 0, seen = 0; i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0 || !usable(m)) continue;
    if (seen++ == index) {
      *out = m;
      return true;
    }
  }
  return false;
}

bool SYS_display_mode(int index, SysDisplayMode* out) {
  SDL_DisplayMode m;
  if (!listed_mode(index, &m)) return false;
  *out = to_sys(m);
  return true;
}

// Puts the window into the chosen mode, full screen.
static bool apply_mode(HWND__* w) {
  if (SDL_SetWindowDisplayMode(w->sdl, &s_vid.mode) != 0 ||
      SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN) != 0) {
    set_error("display mode %d x %d: %s", s_vid.mode.w, s_vid.mode.h, SDL_GetError());
    return false;
  }
  w->fullscreen = true;
  return true;
}

bool SYS_change_display_mode(const SysDisplayMode& want) {
  SDL_DisplayMode m;
  for (int i = 0; listed_mode(i, &m); ++i) {
    const SysDisplayMode have = to_sys(m);
    // A refresh of 0 on either side means "not stated" (Xvfb states none).
    if (have.width != want.width || have.height != want.height || have.bits_per_pixel != want.bits_per_pixel)
      continue;
    if (want.refresh_hz != 0 && have.refresh_hz != 0 && want.refresh_hz != have.refresh_hz) continue;
    s_vid.mode     = m;
    s_vid.mode_set = true;
    return s_vid.window ? apply_mode(s_vid.window) : true;
  }
  set_error("no display mode of %d x %d x %d", want.width, want.height, want.bits_per_pixel);
  return false;
}

void SYS_restore_display_mode() {
  s_vid.mode_set = false;
  if (s_vid.window && s_vid.window->fullscreen) {
    SDL_SetWindowFullscreen(s_vid.window->sdl, 0);
    s_vid.window->fullscreen = false;
  }
}

// ---------------------------------------------------------------------------
// Window and context
// ---------------------------------------------------------------------------

// Asks for the pixel format the program draws with: RGB of the given colour
// depth, double-buffered, a depth buffer, and the compatibility profile (the
// program draws in immediate mode).
static void request_format(int color_bits, int depth_bits) {
  SDL_GL_ResetAttributes();
  const int channel = color_bits <= 16 ? 5 : 8;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, color_bits <= 16 ? 6 : 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth_bits);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// The offscreen and dummy drivers draw into a surface no one shows: their
// swap neither flushes nor waits, so the driver would queue every frame's
// commands (gigabytes within seconds) and run them on all cores, long after.
// There each swap waits for its frame to be drawn; a progress frame, which
// work of the program's own follows, is sent to be drawn with a fence and
// waited for at the next swap.
static bool driver_swap_needs_finish() {
  const char* drv = SDL_GetCurrentVideoDriver();
  return drv && (!strcmp(drv, "offscreen") || !strcmp(drv, "dummy"));
}

// The swap's wait entries for the new (current) context: fences where it
// has them (OpenGL 3.2 or GL_ARB_sync), glFinish otherwise.
static void set_swap_wait(HWND__& w) {
  w.finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  const auto* version = reinterpret_cast<const char*>(
      reinterpret_cast<const GLubyte* (*)(GLenum)>(SDL_GL_GetProcAddress("glGetString"))(GL_VERSION));
  int gl_major = 0, gl_minor = 0;
  if (!version || sscanf(version, "%d.%d", &gl_major, &gl_minor) != 2) gl_major = gl_minor = 0;
  const bool has_sync = gl_major > 3 || (gl_major == 3 && gl_minor >= 2) || SDL_GL_ExtensionSupported("GL_ARB_sync");
  if (!has_sync) return;
  w.fence_sync       = reinterpret_cast<GLsync (*)(GLenum, GLbitfield)>(SDL_GL_GetProcAddress("glFenceSync"));
  w.client_wait_sync = reinterpret_cast<GLenum (*)(GLsync, GLbitfield, GLuint64)>(
      SDL_GL_GetProcAddress("glClientWaitSync"));
  w.delete_sync = reinterpret_cast<void (*)(GLsync)>(SDL_GL_GetProcAddress("glDeleteSync"));
  w.flush       = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  if (!w.fence_sync || !w.client_wait_sync || !w.delete_sync || !w.flush)
    w.fence_sync = nullptr, w.client_wait_sync = nullptr, w.delete_sync = nullptr, w.flush = nullptr;
}

// Waits until the frame behind the window's fence is drawn and drops the fence.
static void wait_in_flight(HWND__& w) {
  if (!w.in_flight) return;
  while (w.client_wait_sync(w.in_flight, 0, 1000000000ull) == GL_TIMEOUT_EXPIRED) {
  }
  w.delete_sync(w.in_flight);
  w.in_flight = nullptr;
}

// Tests only: the kept context of the same colour depth, made current on a
// window of width x height (the kept one, or a new one where the size
// differs), when its state is then a new context's. False, with nothing
// kept any more, otherwise.
static bool take_kept_context(const char* title, int width, int height, int color_bits) {
  HWND__& k = s_vid.kept;
  if (!k.gl) return false;
  // A death test's child (another process) never calls into its parent's context.
  const bool usable = s_vid.kept_pid == getpid() && k.color_bits == color_bits && s_vid.fresh_bits == color_bits &&
                      !s_vid.fresh_state.empty();
  if (!usable) {
    drop_kept_context();
    return false;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(k.sdl, &w, &h);
  if (w != width || h != height) {
    // The offscreen driver's drawable keeps the size the window was made
    // with: a new window of the asked size takes the context.
    SDL_Window* sw = SDL_CreateWindow(title, 0, 0, width, height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!sw) {
      drop_kept_context();
      return false;
    }
    // The context is made current on the new window before the old one
    // goes, so that it never refers to a destroyed drawable.
    if (SDL_GL_MakeCurrent(sw, k.gl) != 0) {
      SDL_DestroyWindow(sw);
      drop_kept_context();
      return false;
    }
    SDL_DestroyWindow(k.sdl);
    k.sdl    = sw;
    k.sdl_id = SDL_GetWindowID(sw);
  } else {
    // As a new window stands: the asked title, hidden, at the origin.
    SDL_SetWindowTitle(k.sdl, title);
    SDL_HideWindow(k.sdl);
    SDL_SetWindowPosition(k.sdl, 0, 0);
    SDL_FlushEvent(SDL_WINDOWEVENT);
  }
  std::vector<double> now;
  if (SDL_GL_MakeCurrent(k.sdl, k.gl) != 0) {
    drop_kept_context();
    return false;
  }
  glViewport(0, 0, width, height);
  glScissor(0, 0, width, height);
  if (!s_vid.gl_ops->state_sized(&now, width, height) || now != s_vid.fresh_state) {
    drop_kept_context();
    return false;
  }
  s_vid.record = k;
  k            = HWND__{};
  return true;
}

HWND__* SYS_create_window(const char* title, int width, int height, int color_bits) {
  s_vid.error[0] = 0;
  if (s_vid.window) {
    set_error("SYS_create_window: the window is already open");
    return nullptr;
  }
  if (width <= 0 || height <= 0) {
    set_error("SYS_create_window: bad size %d x %d", width, height);
    return nullptr;
  }
  if (!ensure_video()) return nullptr;
  // The OpenGL library held for another colour depth goes, so that this
  // window's format is chosen afresh.
  if (s_vid.gl_held && s_vid.gl_held_bits != color_bits) {
    drop_kept_context();
    SDL_GL_UnloadLibrary();
    s_vid.gl_held = false;
  }

  // Depth 32 first, as the program asks; drivers that lack it get 24. The
  // visual is fixed when the window is made, so each try makes both.
  static const int depths[] = {32, 24};
  HWND__& w = s_vid.record;
  w         = HWND__{};
  const bool kept = s_vid.sharing() && take_kept_context(title, width, height, color_bits);
  for (int depth : depths) {
    if (kept) break;
    // A close that came while the video started or a try failed ends the
    // step here: each try can take a second or more on a busy machine.
    if (SYS_close_pending()) {
      set_error("SYS_create_window: a close came before the window was made");
      return nullptr;
    }
    request_format(color_bits, depth);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    SDL_Window*  sw    = SDL_CreateWindow(title, 0, 0, width, height, flags);
    if (!sw) {
      set_error("SDL_CreateWindow (depth %d): %s", depth, SDL_GetError());
      continue;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(sw);
    if (!gl) {
      set_error("SDL_GL_CreateContext (depth %d): %s", depth, SDL_GetError());
      SDL_DestroyWindow(sw);
      continue;
    }
    w.sdl        = sw;
    w.gl         = gl;
    w.sdl_id     = SDL_GetWindowID(sw);
    w.color_bits = color_bits;
    if (driver_swap_needs_finish()) set_swap_wait(w);
    if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &w.depth_bits) != 0) w.depth_bits = depth;
    ++s_vid.contexts_made;
    if (s_vid.sharing()) s_vid.gl_ops->note_new_context();
    // The first new context's state is the one a kept context must show.
    if (s_vid.sharing() && s_vid.fresh_state.empty() && s_vid.gl_ops->state_sized(&s_vid.fresh_state, width, height))
      s_vid.fresh_bits = color_bits;
    break;
  }
  if (!w.sdl) return nullptr;
  keep_libraries_loaded();
  s_vid.error[0] = 0;
  s_vid.window   = &w;

  // A mode chosen before the window existed takes effect now. Should the
  // system refuse it, the window stays as made, on the desktop's mode; the
  // reason is kept in SYS_window_error.
  if (s_vid.mode_set) apply_mode(&w);

  sys_deliver(WM_CREATE, 0, 0);
  return &w;
}

void SYS_show_window(HWND__* window) {
  if (window && window == s_vid.window) SDL_ShowWindow(window->sdl);
}

void SYS_destroy_window(HWND__* window) {
  if (!window || window != s_vid.window) return;
  sys_deliver(WM_DESTROY, 0, 0);
  if (window->fullscreen) SDL_SetWindowFullscreen(window->sdl, 0);
  if (window->in_flight) wait_in_flight(*window);
  sys_gl_clear_entries();
  SDL_GL_MakeCurrent(window->sdl, nullptr);
  SDL_GL_DeleteContext(window->gl);
  SDL_DestroyWindow(window->sdl);
  *window      = HWND__{};
  s_vid.window = nullptr;
}

void SYS_swap_buffers(HWND__* window, bool overlap) {
  if (!window || window != s_vid.window) return;
  SDL_GL_SwapWindow(window->sdl);
  if (!window->finish) return;
  GLsync drawn = nullptr;
  if (overlap && window->fence_sync) {
    // This frame goes to be drawn; the one before must be drawn by now.
    drawn = window->fence_sync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    window->flush();
  }
  if (window->in_flight) wait_in_flight(*window);
  // Frames drawn one after another wait each for its own: the driver keeps
  // every pass of a frame it is still drawing, and would take more storage
  // for each pass of the next one.
  if (drawn) window->in_flight = drawn;
  else window->finish();
}

void SYS_screen_dpi(float* horizontal, float* vertical) {
  float h = 0.0f, v = 0.0f;
  const int display = s_vid.window ? SDL_GetWindowDisplayIndex(s_vid.window->sdl) : -1;
  if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &h, &v) != 0 || !(h > 0.0f) || !(v > 0.0f)) h = v = 96.0f;
  *horizontal = h;
  *vertical   = v;
}

void SYS_show_cursor(bool on) {
  if (s_vid.video_up) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

void SYS_video_shutdown() {
  SYS_destroy_window(s_vid.window);
  drop_kept_context();
  s_vid.mode_set = false;
  if (s_vid.video_up) {
    if (s_vid.gl_held) SDL_GL_UnloadLibrary();
    s_vid.gl_held = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s_vid.video_up = false;
  }
  quit_parked_video();
  sys_clear_key_state();
}

// Stops the video system a test left parked.
static void quit_parked_video() {
  drop_kept_context();
  if (!s_vid.parked) return;
  if (s_vid.gl_held) SDL_GL_UnloadLibrary();
  s_vid.gl_held = false;
  s_vid.parked  = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Under the offscreen driver, a test's window and context go as with
// SYS_video_shutdown and the layer's video is down, but SDL's video system
// and its OpenGL display stay for the next window: starting them took about
// half of a window's making under AddressSanitizer (the driver's screen set
// up anew each time). The next window still gets a context of its own.
// The kept context and its window go. In a child process (a death test's)
// they are the parent's: nothing of them is called, and they are forgotten.
static void drop_kept_context() {
  HWND__& k = s_vid.kept;
  if (!k.gl) return;
  if (s_vid.kept_pid == getpid()) {
    SDL_GL_DeleteContext(k.gl);
    SDL_DestroyWindow(k.sdl);
  }
  k = HWND__{};
}

void SYS_test_set_gl_state_ops(const SysGLStateOps* ops) {
  s_vid.gl_ops = ops;
  if (!ops) drop_kept_context();
}

void SYS_test_share_context(bool on) {
  s_vid.share = on;
  if (!on) drop_kept_context();
}

int SYS_test_contexts_made() { return s_vid.contexts_made; }

// The window goes as SYS_destroy_window makes it go, except its context,
// which is put back to a new one's state and kept, no longer current. False
// when the context could not be put back (the window and context are gone
// then as well).
static bool keep_context(HWND__* window) {
  sys_deliver(WM_DESTROY, 0, 0);
  if (window->fullscreen) SDL_SetWindowFullscreen(window->sdl, 0);
  if (window->in_flight) wait_in_flight(*window);
  sys_gl_clear_entries();
  int w = 0, h = 0;
  SDL_GetWindowSize(window->sdl, &w, &h);
  const bool reset = s_vid.gl_ops->reset(w, h);
  if (!reset) s_vid.gl_ops->close_open_work();
  SDL_GL_MakeCurrent(window->sdl, nullptr);
  if (reset) {
    s_vid.kept     = *window;
    s_vid.kept_pid = getpid();
  } else {
    SDL_GL_DeleteContext(window->gl);
    SDL_DestroyWindow(window->sdl);
  }
  *window      = HWND__{};
  s_vid.window = nullptr;
  return reset;
}

void SYS_test_park_video(bool keep_context_asked) {
  drop_kept_context();  // a window made since has its own context
  HWND__* w = s_vid.window;
  const char* drv = s_vid.video_up ? SDL_GetCurrentVideoDriver() : nullptr;
  if (!drv || strcmp(drv, "offscreen") != 0) {
    SYS_video_shutdown();
    return;
  }
  if (w && s_vid.gl_held && s_vid.gl_held_bits != w->color_bits) {
    SDL_GL_UnloadLibrary();
    s_vid.gl_held = false;
  }
  // While the window lives SDL has the library loaded: this only counts
  // one more user of it, which keeps it when the window goes.
  if (w && !s_vid.gl_held && SDL_GL_LoadLibrary(nullptr) == 0) {
    s_vid.gl_held      = true;
    s_vid.gl_held_bits = w->color_bits;
  }
  if (!s_vid.gl_held) {
    SYS_video_shutdown();
    return;
  }
  if (w && keep_context_asked && s_vid.sharing() && !s_vid.fresh_state.empty()) keep_context(w);
  else SYS_destroy_window(w);
  s_vid.mode_set = false;
  s_vid.video_up = false;
  s_vid.parked   = true;
  sys_clear_key_state();
}

// ---------------------------------------------------------------------------
// SDL events to window messages
// ---------------------------------------------------------------------------

// SDL's mouse buttons by the layer's numbers: 0 left, 1 right, 2 middle.
static int button_of(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;  // side buttons have no message here
  }
}

static void handle_sdl_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: sys_deliver(WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) sys_deliver(WM_CLOSE, 0, 0);
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) sys_deliver(WM_PAINT, 0, 0);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int scancode = e.key.keysym.scancode;
      sys_key_event(SYS_key_row_for_scancode(scancode), SYS_vk_from_sdl(scancode, e.key.keysym.sym),
                    e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEMOTION: sys_mouse_move(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      sys_mouse_button(button_of(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
      break;
    case SDL_MOUSEWHEEL: {
      // One notch is one step of 120, positive away from the user.
      int steps = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      steps = std::clamp(steps, -SHRT_MAX / WHEEL_DELTA, SHRT_MAX / WHEEL_DELTA);  // the delta is 16 bits
      sys_mouse_wheel_at_pointer(steps * WHEEL_DELTA);
      break;
    }
    default: break;
  }
}

void sys_pump_sdl_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle_sdl_event(e);
}

bool sys_sdl_close_waiting() {
  // The window system's queue is filled, then only looked at: every event
  // stays for the next drain.
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
  SDL_Event e[16];
  const int n = SDL_PeepEvents(e, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < n; i++)
    if (e[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
  return false;
}
