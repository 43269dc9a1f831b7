// The window procedure turns whatever the window system and injected input
// send into the input state: any message number, any parameters. Input:
// records of (message selector, wparam, lparam), 12 bytes each; the first
// byte also picks the canvas scale.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/hl_types.h"
#include "fuzz_support.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"

static const uint32_t MESSAGES[] = {WM_CREATE,      WM_DESTROY,     WM_PAINT,     WM_CLOSE,     WM_KEYDOWN,
                                    WM_KEYUP,       WM_SYSKEYDOWN,  WM_SYSKEYUP,  WM_MOUSEMOVE, WM_LBUTTONDOWN,
                                    WM_LBUTTONUP,   WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP,
                                    WM_MOUSEWHEEL,  WM_USER,        0x1234};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mnw              = {};
  mnw.x_res_now    = 1280;
  mnw.y_res_now    = 1024;
  mnw.xy_scale_now = size ? 1.0f + (data[0] % 4) * 0.25f : 1.0f;
  g_done           = 0;
  for (size_t at = 1; at + 12 <= size; at += 12) {
    uint32_t sel;
    int32_t  wp, lp;
    memcpy(&sel, data + at, 4);
    memcpy(&wp, data + at + 4, 4);
    memcpy(&lp, data + at + 8, 4);
    const uint32_t msg = MESSAGES[sel % (sizeof MESSAGES / sizeof MESSAGES[0])];
    try {
      IBM_handlewin(nullptr, msg, (uintptr_t)(uint32_t)wp, (intptr_t)lp);
    } catch (const FuzzAlert&) {
    }
    // Positions stay finite and inside what 16-bit window pixels can give.
    if (!std::isfinite(mnw.mx) || !std::isfinite(mnw.my) || fabsf(mnw.mx) > 70000 || fabsf(mnw.my) > 70000)
      __builtin_trap();
  }
  return 0;
}
