// sys_window_local.h -- shared by the files of the window layer
// (sys_window.cpp, sys_events.cpp, sys_keys.cpp, sys_gl.cpp) and its tests.
// Runs: main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sys_window.h"

// ---------------------------------------------------------------------------
// The key table (sys_keys.cpp)
// ---------------------------------------------------------------------------

// One physical key: its SDL scan code (the USB usage, which names the key's
// place on the keyboard), the virtual key it gives on a US layout, the sided
// virtual key of a modifier (VK_LSHIFT ...; 0 for other keys), and the PC
// set-1 scan code with its extended flag, as the key data of a key message
// carries them.
struct SysKeyRow {
  int     sdl_scancode;
  uint8_t vk;
  uint8_t sided_vk;
  uint8_t scan;
  bool    extended;
};

// The row of an SDL scan code; null for a key this layer does not know.
const SysKeyRow* SYS_key_row_for_scancode(int sdl_scancode);
// The first row giving this virtual key (main block before the keypad, left
// modifiers before right ones); null when none does. Sided modifiers
// (VK_LSHIFT ...) find their own row.
const SysKeyRow* SYS_key_row_for_vk(int vk);
// The virtual key of an SDL key event, 0 for none. Letters, digits and the
// punctuation keys follow the layout (the SDL key code, as Windows follows
// its layout); every other key follows its place (the scan code).
int SYS_vk_from_sdl(int sdl_scancode, int sdl_keycode);
// The number of rows, for tests.
int SYS_key_row_count();
const SysKeyRow* SYS_key_row(int index);

// ---------------------------------------------------------------------------
// Delivering messages (sys_events.cpp)
// ---------------------------------------------------------------------------

// Hands one message to the registered window procedure (nothing without one).
void sys_deliver(uint32_t message, uintptr_t wparam, intptr_t lparam);
// A key going down or up. vk is the virtual key as the source gave it; row
// (may be null) supplies the scan code and which side of a modifier.
void sys_key_event(const SysKeyRow* row, int vk, bool down);
void sys_mouse_move(int x, int y);
void sys_mouse_button(int button, bool down, int x, int y);  // 0 left, 1 right, 2 middle
void sys_mouse_wheel(int delta, int x, int y);
void sys_mouse_wheel_at_pointer(int delta);  // where the last move left the pointer
// Clears the key and button state (the video system went away).
void sys_clear_key_state();

// ---------------------------------------------------------------------------
// The window (sys_window.cpp)
// ---------------------------------------------------------------------------

// True once the SDL video system is up (events can be polled).
bool sys_video_up();
// Drains SDL's event queue into messages.
void sys_pump_sdl_events();
// True when the window system holds a close (the close box, a quit) that
// the next drain will deliver; takes nothing from the queue.
bool sys_sdl_close_waiting();
// The window's top-left corner on the screen (0, 0 without a window).
void sys_window_origin(int* x, int* y);

// ---------------------------------------------------------------------------
// OpenGL (sys_gl.cpp)
// ---------------------------------------------------------------------------

// Nulls SYS_gl (the context is going).
void sys_gl_clear_entries();


// ---------------------------------------------------------------------------
// The window system's id (sys_window_x11.cpp, compiled on its own: the X11
// headers define names such as None and Status that clash with the rest)
// ---------------------------------------------------------------------------
struct SDL_Window;
// The X11 window number of an SDL window, 0 when it has none.
uint32_t sys_x11_window_id(SDL_Window* window);
