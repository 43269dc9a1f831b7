// sys_window.h -- the program's one window, its OpenGL context, the display
// modes, and the messages its window procedure receives.
// Runs: main thread only (every call here).
// The shell sees the window as the Windows program it was written as: a
// window class with a window procedure, messages numbered and packed as
// Windows packs them (keys carry virtual-key numbers, mouse positions sit in
// the low and high words of the second parameter, wheel steps are 120), and
// a key state it can query at any time. SDL stays inside this layer.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Handles and the window procedure
// ---------------------------------------------------------------------------

// The window handle; opaque, null before the window exists.
struct HWND__;

// The window procedure: (window, message, first parameter, second parameter).
// Its result is ignored by this layer; the shell returns what
// SYS_def_window_proc gives for every message it does not handle itself.
using SysWindowProc = intptr_t (*)(HWND__* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// ---------------------------------------------------------------------------
// Message numbers, as Windows numbers them
// ---------------------------------------------------------------------------
constexpr uint32_t WM_CREATE      = 0x0001;  // during SYS_create_window, before it returns
constexpr uint32_t WM_DESTROY     = 0x0002;  // during SYS_destroy_window
constexpr uint32_t WM_PAINT       = 0x000F;  // the window system exposed the window
constexpr uint32_t WM_CLOSE       = 0x0010;  // the user closed the window, or SIGINT / SIGTERM
constexpr uint32_t WM_KEYDOWN     = 0x0100;  // wparam virtual key, lparam key data (below)
constexpr uint32_t WM_KEYUP       = 0x0101;
constexpr uint32_t WM_SYSKEYDOWN  = 0x0104;  // F10, Alt, and keys pressed while Alt (without Ctrl) is held
constexpr uint32_t WM_SYSKEYUP    = 0x0105;
constexpr uint32_t WM_MOUSEMOVE   = 0x0200;  // wparam MK_ flags, lparam x | y << 16 (window pixels)
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP   = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP   = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP   = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL  = 0x020A;  // wparam MK_ flags | delta << 16, lparam screen x | y << 16
constexpr uint32_t WM_USER        = 0x0400;  // the first message number of the program's own

// Key data of WM_KEYDOWN / WM_KEYUP / WM_SYS...: bits 0-15 repeat count (1),
// bits 16-23 the keyboard's scan code (PC set 1), bit 24 an extended key
// (arrows, Insert, Delete, Home, End, Page keys, right Ctrl and Alt, keypad
// Enter and divide, Num Lock), bit 29 Alt held, bit 30 the key was down
// before, bit 31 the key is going up.
constexpr uint32_t SYS_KEYDATA_EXTENDED = 1u << 24;
constexpr uint32_t SYS_KEYDATA_ALT      = 1u << 29;
constexpr uint32_t SYS_KEYDATA_WAS_DOWN = 1u << 30;
constexpr uint32_t SYS_KEYDATA_UP       = 1u << 31;

// Mouse message flags in wparam: which buttons and modifiers are down.
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT   = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;

constexpr int WHEEL_DELTA = 120;  // wheel units of one step

// Socket notification events in the low word of lparam; the high word holds
// the system's error number (0 for none).
constexpr uint32_t FD_READ = 0x01;

// Packing and unpacking of the message parameters.
constexpr intptr_t SYS_make_lparam(int lo, int hi) {
  return (intptr_t)(uint32_t)(((uint32_t)(uint16_t)lo) | ((uint32_t)(uint16_t)hi << 16));
}
constexpr int SYS_loword(uintptr_t v) { return (int)(v & 0xFFFF); }
constexpr int SYS_hiword(uintptr_t v) { return (int)((v >> 16) & 0xFFFF); }
// The signed x and y of a mouse message's lparam (negative left of / above the window).
constexpr int SYS_lparam_x(intptr_t lp) { return (int)(int16_t)(uint16_t)((uintptr_t)lp & 0xFFFF); }
constexpr int SYS_lparam_y(intptr_t lp) { return (int)(int16_t)(uint16_t)(((uintptr_t)lp >> 16) & 0xFFFF); }
// The signed wheel delta of a WM_MOUSEWHEEL wparam, +120 a step away from the user.
constexpr int SYS_wheel_delta(uintptr_t wp) { return (int)(int16_t)(uint16_t)((wp >> 16) & 0xFFFF); }

// ---------------------------------------------------------------------------
// Virtual-key numbers, as Windows numbers them. Letters are their capitals
// ('A' 0x41 ...), digits their characters ('0' 0x30 ...).
// ---------------------------------------------------------------------------
enum : int {
  VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04,
  VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D,
  VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,  // VK_MENU is Alt
  VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
  VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
  VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
  VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
  VK_NUMPAD0 = 0x60,  // to VK_NUMPAD9 0x69
  VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,  // to VK_F24 0x87
  VK_F10 = 0x79, VK_F12 = 0x7B,
  VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
  VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3,
  VK_LMENU = 0xA4, VK_RMENU = 0xA5,
  VK_OEM_1 = 0xBA,       // ; :
  VK_OEM_PLUS = 0xBB,    // = +
  VK_OEM_COMMA = 0xBC,   // , <
  VK_OEM_MINUS = 0xBD,   // - _
  VK_OEM_PERIOD = 0xBE,  // . >
  VK_OEM_2 = 0xBF,       // / ?
  VK_OEM_3 = 0xC0,       // ` ~
  VK_OEM_4 = 0xDB,       // [ {
  VK_OEM_5 = 0xDC,       // \ |
  VK_OEM_6 = 0xDD,       // ] }
  VK_OEM_7 = 0xDE,       // ' "
  VK_OEM_102 = 0xE2,     // the extra key of international keyboards (< >)
};

// ---------------------------------------------------------------------------
// Window class, window and OpenGL context
// ---------------------------------------------------------------------------

// Catches SIGINT and SIGTERM from the very start of the process to its end
// (and unblocks them): each only asks to close, as WM_CLOSE at the next
// drain once a window class is registered. Called first thing in main.
void SYS_catch_close_signals();

// Registers the window procedure every message goes to, and from then on
// turns SIGINT and SIGTERM into WM_CLOSE at the next drain (one close for
// any number of signals between two drains; a signal taken before the class
// existed is delivered at the first drain). No signal ends the process: one
// that never drains is ended with SIGKILL. False when a class is already
// registered.
bool SYS_register_window_class(const char* class_name, SysWindowProc proc);
// Forgets the procedure and a pending close signal; the two signals get
// their earlier handlers back unless SYS_catch_close_signals caught them
// for the whole process.
void SYS_unregister_window_class();

// The default handling of a message the shell does not handle, minus
// destroying the window on WM_CLOSE: here the window stays until SYS_destroy_window, so
// the last frame and shut-down still have it. Always 0.
intptr_t SYS_def_window_proc(HWND__* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Creates the one borderless window at 0, 0 of width x height pixels with a
// double-buffered compatibility-profile OpenGL context made current (colour
// of color_bits, 16 or 32; depth 32, else 24). The window procedure gets
// WM_CREATE before this returns. The window starts hidden. Null on failure
// (no video, a window already exists, or no context could be made); the
// reason is then in SYS_window_error().
// With a display mode chosen by SYS_change_display_mode, the window fills
// the screen in that mode.
HWND__* SYS_create_window(const char* title, int width, int height, int color_bits);
void    SYS_show_window(HWND__* window);
// Sends WM_DESTROY, then releases the context and the window, leaving any
// full-screen mode first. Null does nothing.
void    SYS_destroy_window(HWND__* window);
// The window, or null.
HWND__* SYS_main_window();
// The window system's id of 'window' (the X11 window number), 0 when it has
// none: null, the offscreen driver, or another window system.
uint32_t SYS_window_system_id(HWND__* window);
// Depth bits of the context made (32 or 24); 0 without one.
int SYS_gl_depth_bits();
// The last failure of this layer, for the log; empty when none.
const char* SYS_window_error();

// Presents the back buffer. Where the swap itself neither flushes nor waits
// (offscreen drivers), it returns once the frame is drawn; with 'overlap'
// it returns at once and the next swap waits for this frame instead, for a
// frame that work of the caller's own follows, not another frame (the
// progress screen of a load): the driver draws it meanwhile.
void SYS_swap_buffers(HWND__* window, bool overlap = false);
// Shows or hides the system's pointer over the window.
void SYS_show_cursor(bool on);
// Pixels per inch of the screen the window is on, across and down; 96 each
// when the system does not say (no window, or the offscreen driver).
void SYS_screen_dpi(float* horizontal, float* vertical);

// Ends the window and the video system altogether (tests, and the very end
// of shut-down). The next call that needs video starts it again.
void SYS_video_shutdown();

// ---------------------------------------------------------------------------
// Display modes
// ---------------------------------------------------------------------------
struct SysDisplayMode {
  int width          = 0;  // pixels
  int height         = 0;
  int bits_per_pixel = 0;  // as stored: 32 for 8-bit RGB in 4 bytes, 16, 15, 8
  int refresh_hz     = 0;  // 0 when the system does not say (Xvfb's only mode)
};

// The mode of the screen now; false when it cannot be read.
bool SYS_current_display_mode(SysDisplayMode* out);
// The modes the screen offers, by index from 0 until it answers false. A
// display that offers none (the offscreen driver) answers false at 0.
bool SYS_display_mode(int index, SysDisplayMode* out);
// Switches the screen to an offered mode of this width, height and depth (a
// refresh of 0 takes any). With the window open the switch is made at once;
// before, the mode is kept and the window opens in it. False when no offered
// mode matches or the system refuses the switch.
bool SYS_change_display_mode(const SysDisplayMode& mode);
// Back to the desktop's own mode; nothing to do when no switch was made.
void SYS_restore_display_mode();

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

// Drains everything that waits and calls the window procedure once for each,
// in this order: a pending close signal as WM_CLOSE; the window system's
// events; the injected input of sys_input.h; then at most one notification
// for the watched socket. Re-entrant: the procedure may itself call it (the
// modal loops of alerts and pickers do). Allocates nothing.
void SYS_pump_messages();

// True when a close waits for the next drain: a SIGINT or SIGTERM taken, or
// the window system's close box or quit. Looks only; the close is still
// delivered as WM_CLOSE by the next drain. Main thread.
bool SYS_close_pending();

// The state of a key, as of the last message handed to the window procedure:
// the high bit (the value is negative) while the key is down, bit 0 flipping
// with each press. Takes virtual-key numbers including the mouse buttons and
// the sided modifiers (VK_LSHIFT ...); anything outside 0..255 reads 0.
int16_t SYS_key_state(int vk);
bool    SYS_key_down(int vk);

// Watches one UDP socket: while draining, readable data (or a pending error)
// produces `message` with wparam the socket and lparam FD_READ, the error
// number in the high word when the socket reports one (reading the error
// clears it). The socket is made non-blocking, so that the network code's
// reads never wait. A notification repeats at each drain for as
// long as data waits. fd -1 stops watching. False when the socket cannot be
// set up.
bool SYS_watch_socket(int fd, uint32_t message);
