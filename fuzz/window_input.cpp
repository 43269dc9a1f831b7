// Injected input comes from scripts and the key table from the window
// system's numbers: any values must give well-formed messages and never
// reach outside the key state.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "platform/sys_window_local.h"

static intptr_t check_proc(HWND__*, uint32_t m, uintptr_t wp, intptr_t lp) {
  switch (m) {
    case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP:
      if (wp == 0 || wp > 255) __builtin_trap();
      if (((uint32_t)lp & 0xFFFF) != 1) __builtin_trap();  // repeat count
      if ((m == WM_KEYUP || m == WM_SYSKEYUP) != (((uint32_t)lp >> 31) & 1)) __builtin_trap();
      break;
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP:
      if (wp & ~(uintptr_t)0x1F) __builtin_trap();
      break;
    case WM_MOUSEWHEEL:
      if (SYS_wheel_delta(wp) == 0) __builtin_trap();
      break;
    case WM_CLOSE: case WM_PAINT: break;
    default: __builtin_trap();
  }
  return 0;
}

static int32_t take(const uint8_t*& p, const uint8_t* end) {
  int32_t v = 0;
  size_t  n = (size_t)(end - p) < sizeof v ? (size_t)(end - p) : sizeof v;
  memcpy(&v, p, n);
  p += n;
  return v;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = SYS_register_window_class("Kavrel", check_proc);
  (void)registered;
  SYS_test_reset_input();
  const uint8_t* p   = data;
  const uint8_t* end = data + size;
  while (p < end) {
    const uint8_t op = *p++;
    if (op & 0x80) {
      // The key table on any SDL numbers.
      const int scancode = take(p, end), keycode = take(p, end);
      const int vk = SYS_vk_from_sdl(scancode, keycode);
      if (vk < 0 || vk > 255) __builtin_trap();
      (void)SYS_key_row_for_scancode(scancode);
      (void)SYS_key_row_for_vk(keycode);
      (void)SYS_key_state(scancode);
      continue;
    }
    SysInput in;
    in.kind   = op % 9;  // one past the last kind: an unknown kind
    in.vk     = take(p, end);
    in.x      = take(p, end);
    in.y      = take(p, end);
    in.button = take(p, end);
    in.wheel  = take(p, end);
    SYS_inject_input(in);
  }
  SYS_pump_messages();
  return 0;
}
