// sys_events.cpp -- the message pump: window-system events, injected input,
// close signals and the watched socket become window messages.
// Runs: main thread, at the start of each frame (SYS_pump_messages) and from
// the modal loops inside a frame.
// Keeps the layer's own key and button state, which injected input updates
// exactly as real input does (SDL's own state sees only real keys).

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window_local.h"

// ---------------------------------------------------------------------------
// State. The procedure lives from class registration to unregistration; the
// key state from the first message until the video system goes; the socket
// until the network code stops watching it.
// ---------------------------------------------------------------------------
struct SysEventState {
  SysWindowProc    proc = nullptr;
  uint8_t          down[256];     // 1 while the key or button is down
  uint8_t          toggled[256];  // flips with each press
  int              mouse_x = INT_MIN;  // last pointer position in window pixels; INT_MIN before any
  int              mouse_y = INT_MIN;
  int              sock_fd = -1;  // the watched socket, -1 for none
  uint32_t         sock_message = 0;
  bool             signals_installed = false;
  bool             signals_for_process = false;  // caught from the process's start: kept to its end
  struct sigaction old_sigint, old_sigterm;
};
static SysEventState s_ev;

// Set by the signal handler, taken by the next drain.
static volatile sig_atomic_t s_close_signal = 0;
// Tests only: seconds a close signal may wait for a drain before SIGALRM
// ends the process (0: it waits for ever, as in the program).
static volatile sig_atomic_t s_close_limit_sec = 0;
// Tests only: the signal sent from outside the process that closed the
// run, 0 for none; and what ends the process once the run is over.
static volatile sig_atomic_t s_outside_close = 0;
static void (*volatile s_outside_close_end)(int sig) = nullptr;

// ---------------------------------------------------------------------------
// Window class and close signals
// ---------------------------------------------------------------------------
static void on_close_signal(int sig, siginfo_t* info, void*) {
  s_close_signal = 1;
  // In a test process a signal from outside (no sender, or another process)
  // ends the process after the run: its limit is armed once and runs on
  // until then.
  const bool outside = !info || info->si_pid != getpid();
  if (outside && s_outside_close_end) {
    if (s_outside_close) return;
    s_outside_close = sig;
  }
  if (s_close_limit_sec > 0) alarm((unsigned)s_close_limit_sec);
}

// The close was taken (or forgotten): a pending limit no longer runs,
// unless the close came from outside a test process.
static void close_signal_taken() {
  s_close_signal = 0;
  if (s_close_limit_sec > 0 && !s_outside_close) alarm(0);
}

void SYS_test_close_signal_limit(int seconds) { s_close_limit_sec = seconds > 0 ? seconds : 0; }

void SYS_test_end_after_outside_close(void (*end)(int sig)) { s_outside_close_end = end; }

// Every signal only asks to close: a second one (the "timeout" command sends
// two, one to the process and one to its group) must not end the program in
// the middle of writing its preferences. A program that never drains is
// ended with SIGKILL.
static void install_close_handlers() {
  if (s_ev.signals_installed) return;
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = on_close_signal;
  sa.sa_flags     = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, &s_ev.old_sigint);
  sigaction(SIGTERM, &sa, &s_ev.old_sigterm);
  s_ev.signals_installed = true;
  // A process started with the two blocked would never see them.
  sigset_t both;
  sigemptyset(&both);
  sigaddset(&both, SIGINT);
  sigaddset(&both, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &both, nullptr);
}

void SYS_catch_close_signals() {
  install_close_handlers();
  s_ev.signals_for_process = true;
}

bool SYS_register_window_class(const char* class_name, SysWindowProc proc) {
  if (s_ev.proc || !proc) return false;
  s_ev.proc = proc;
  // Whoever starts SDL's event system later must leave these signals alone.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A signal that came before the class (early in start-up) stays pending
  // for the first drain.
  install_close_handlers();
  return true;
}

void SYS_unregister_window_class() {
  if (s_ev.signals_installed && !s_ev.signals_for_process) {
    sigaction(SIGINT, &s_ev.old_sigint, nullptr);
    sigaction(SIGTERM, &s_ev.old_sigterm, nullptr);
    s_ev.signals_installed = false;
  }
  close_signal_taken();
  s_ev.proc      = nullptr;
  // The run a signal from outside closed is over: the test process ends.
  const int sig   = s_outside_close;
  s_outside_close = 0;
  if (sig && s_outside_close_end) s_outside_close_end(sig);
}

intptr_t SYS_def_window_proc(HWND__*, uint32_t, uintptr_t, intptr_t) { return 0; }

void sys_deliver(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (s_ev.proc) s_ev.proc(SYS_main_window(), message, wparam, lparam);
}

// ---------------------------------------------------------------------------
// Key state
// ---------------------------------------------------------------------------
int16_t SYS_key_state(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return (int16_t)((s_ev.down[vk] ? 0x8000 : 0) | (s_ev.toggled[vk] ? 1 : 0));
}

bool SYS_key_down(int vk) { return vk >= 0 && vk <= 255 && s_ev.down[vk]; }

void sys_clear_key_state() {
  memset(s_ev.down, 0, sizeof s_ev.down);
  memset(s_ev.toggled, 0, sizeof s_ev.toggled);
  s_ev.mouse_x = s_ev.mouse_y = INT_MIN;
}

void SYS_test_reset_input() {
  sys_clear_key_state();
  SysInput in;
  while (SYS_next_input(&in)) {
  }
  close_signal_taken();
}

static void set_key(int vk, bool down) {
  if (down && !s_ev.down[vk]) s_ev.toggled[vk] ^= 1;
  s_ev.down[vk] = down;
}

// The plain modifier is down while either side is.
static void update_plain_modifier(int plain, int left, int right) {
  set_key(plain, s_ev.down[left] || s_ev.down[right]);
}

// The sided virtual key behind a plain modifier, for sources that name only
// the plain one (injected input): the left key.
static int left_side_of(int vk) {
  switch (vk) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return 0;
  }
}

// The plain modifier of a sided one.
static int plain_of(int sided) {
  switch (sided) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return 0;
  }
}

void sys_key_event(const SysKeyRow* row, int vk, bool down) {
  if (vk <= 0 || vk > 255) return;
  // Messages carry the plain modifier; the state tracks the side as well.
  int sided = 0;
  if (int plain = plain_of(vk)) {
    sided = vk;
    vk    = plain;
  } else if (row && row->sided_vk) {
    sided = row->sided_vk;
  } else {
    sided = left_side_of(vk);
  }
  const int  own      = sided ? sided : vk;
  const bool was_down = s_ev.down[own] != 0;
  const bool alt      = s_ev.down[VK_MENU] != 0;
  const bool ctrl     = vk != VK_CONTROL && s_ev.down[VK_CONTROL];  // Ctrl besides this key
  // Windows routes F10, Alt itself and keys struck while Alt is held (and
  // Ctrl is not, which would make it AltGr) to the system-key messages.
  const bool sys = !ctrl && (vk == VK_F10 || vk == VK_MENU || alt);

  set_key(own, down);
  if (sided) {
    update_plain_modifier(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    update_plain_modifier(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    update_plain_modifier(VK_MENU, VK_LMENU, VK_RMENU);
  }

  uint32_t data = 1;  // repeat count
  if (row) {
    data |= (uint32_t)row->scan << 16;
    if (row->extended) data |= SYS_KEYDATA_EXTENDED;
  }
  if (sys && (alt || vk == VK_MENU)) data |= SYS_KEYDATA_ALT;
  if (was_down || !down) data |= SYS_KEYDATA_WAS_DOWN;
  if (!down) data |= SYS_KEYDATA_UP;
  const uint32_t message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  sys_deliver(message, (uintptr_t)vk, (intptr_t)data);
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------
static uintptr_t mouse_flags() {
  uintptr_t f = 0;
  if (s_ev.down[VK_LBUTTON]) f |= MK_LBUTTON;
  if (s_ev.down[VK_RBUTTON]) f |= MK_RBUTTON;
  if (s_ev.down[VK_SHIFT]) f |= MK_SHIFT;
  if (s_ev.down[VK_CONTROL]) f |= MK_CONTROL;
  if (s_ev.down[VK_MBUTTON]) f |= MK_MBUTTON;
  return f;
}

// Window pixels fit the 16 bits a message word holds.
static int clamp16(int v) { return std::clamp(v, -32768, 32767); }

void sys_mouse_move(int x, int y) {
  s_ev.mouse_x = clamp16(x);
  s_ev.mouse_y = clamp16(y);
  sys_deliver(WM_MOUSEMOVE, mouse_flags(), SYS_make_lparam(s_ev.mouse_x, s_ev.mouse_y));
}

// A press or turn at a new place comes after the pointer got there.
static void move_to(int x, int y) {
  x = clamp16(x);
  y = clamp16(y);
  if (x != s_ev.mouse_x || y != s_ev.mouse_y) sys_mouse_move(x, y);
}

void sys_mouse_button(int button, bool down, int x, int y) {
  static const int      vks[3]  = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  static const uint32_t msgs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  if (button < 0 || button > 2) return;
  move_to(x, y);
  set_key(vks[button], down);
  // Each button's up message follows its down message.
  sys_deliver(msgs[button] + (down ? 0 : 1), mouse_flags(), SYS_make_lparam(s_ev.mouse_x, s_ev.mouse_y));
}

void sys_mouse_wheel_at_pointer(int delta) {
  sys_mouse_wheel(delta, s_ev.mouse_x == INT_MIN ? 0 : s_ev.mouse_x, s_ev.mouse_y == INT_MIN ? 0 : s_ev.mouse_y);
}

void sys_mouse_wheel(int delta, int x, int y) {
  if (delta == 0) return;
  move_to(x, y);
  int ox, oy;
  sys_window_origin(&ox, &oy);
  // The wheel message gives the pointer in screen pixels.
  const uintptr_t wp = mouse_flags() | ((uintptr_t)(uint16_t)clamp16(delta) << 16);
  sys_deliver(WM_MOUSEWHEEL, wp, SYS_make_lparam(clamp16(s_ev.mouse_x + ox), clamp16(s_ev.mouse_y + oy)));
}

// ---------------------------------------------------------------------------
// Injected input
// ---------------------------------------------------------------------------
static void deliver_injected(const SysInput& in) {
  switch (in.kind) {
    case SYS_IN_KEYDOWN:
    case SYS_IN_KEYUP: sys_key_event(SYS_key_row_for_vk(in.vk), in.vk, in.kind == SYS_IN_KEYDOWN); break;
    case SYS_IN_MOUSEMOVE: sys_mouse_move(in.x, in.y); break;
    case SYS_IN_BUTTONDOWN:
    case SYS_IN_BUTTONUP: sys_mouse_button(in.button, in.kind == SYS_IN_BUTTONDOWN, in.x, in.y); break;
    case SYS_IN_WHEEL: sys_mouse_wheel(in.wheel, in.x, in.y); break;
    case SYS_IN_CLOSE: sys_deliver(WM_CLOSE, 0, 0); break;
    case SYS_IN_EXPOSE: sys_deliver(WM_PAINT, 0, 0); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// The watched socket
// ---------------------------------------------------------------------------
bool SYS_watch_socket(int fd, uint32_t message) {
  if (fd < 0) {
    s_ev.sock_fd = -1;
    return true;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  s_ev.sock_fd      = fd;
  s_ev.sock_message = message;
  return true;
}

static void poll_socket() {
  if (s_ev.sock_fd < 0) return;
  struct pollfd p = {s_ev.sock_fd, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return;
  if (p.revents & POLLNVAL) {  // closed behind our back: nothing more to watch
    s_ev.sock_fd = -1;
    return;
  }
  const int      fd  = s_ev.sock_fd;
  const uint32_t msg = s_ev.sock_message;
  if (p.revents & POLLERR) {
    int       err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err != 0)
      sys_deliver(msg, (uintptr_t)fd, (intptr_t)(FD_READ | ((uint32_t)(err & 0xFFFF) << 16)));
  }
  if (p.revents & POLLIN) sys_deliver(msg, (uintptr_t)fd, (intptr_t)FD_READ);
}

// ---------------------------------------------------------------------------
// The pump
// ---------------------------------------------------------------------------
bool SYS_close_pending() {
  if (s_close_signal) return true;
  return sys_video_up() && sys_sdl_close_waiting();
}

void SYS_pump_messages() {
  if (s_close_signal) {
    close_signal_taken();
    sys_deliver(WM_CLOSE, 0, 0);
  }
  if (sys_video_up()) sys_pump_sdl_events();
  SysInput in;
  while (SYS_next_input(&in)) deliver_injected(in);
  poll_socket();
}
