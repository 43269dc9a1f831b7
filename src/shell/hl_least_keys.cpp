// hl_least_keys.cpp -- the least key handling: Return is noted for the
// frame, every other key does nothing. Replaced when the key translation and
// key commands land.
// Runs: main thread, from the window procedure. Writes return_hit.

#include "core/hl_types.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"

void MACIBM_handlekey(int vk) {
  if (vk == VK_RETURN) return_hit = 1;
}
