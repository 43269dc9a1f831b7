// hl_least_keys.cpp -- the least key handling: the typing buffer of the text
// fields and Return. Letters, digits, space and the punctuation keys become
// their characters (Shift applied); "+", "=", "-", "_", the arrows and Tab
// end any text entry; Delete and Backspace erase; Return is noted for the
// frame and closes a settings screen. No key command runs. Replaced when the
// key translation and key commands land.
// Runs: main thread, from the window procedure. Writes C_s_input,
// return_hit, mnw.entry_field, mnw.key_pressed.

#include <cstring>

#include "core/hl_types.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"

// The character of a key, 0 for a key that types nothing.
static int least_character(int vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk - 'A' + 'a';
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
  switch (vk) {
  case VK_SPACE: return ' ';
  case VK_OEM_MINUS: return shift ? '_' : '-';
  case VK_OEM_PLUS: return shift ? '+' : '=';
  case VK_OEM_COMMA: return shift ? '<' : ',';
  case VK_OEM_PERIOD: return shift ? '>' : '.';
  case VK_OEM_2: return shift ? '?' : '/';
  case VK_OEM_1: return shift ? ':' : ';';
  default: return 0;
  }
}

void MACIBM_handlekey(int vk) {
  const bool shift = SYS_key_down(VK_SHIFT);
  const int  c     = least_character(vk, shift);

  if (vk == VK_RETURN) return_hit = 1;
  // These end a text entry instead of being typed into it.
  if (c == '+' || c == '=' || c == '-' || c == '_' || vk == VK_TAB || (vk >= VK_LEFT && vk <= VK_DOWN))
    mnw.entry_field = -1;
  if (c) mnw.key_pressed = c;

  const size_t n = strnlen(C_s_input, 498);
  if (vk == VK_DELETE || vk == VK_BACK) {
    if (n > 0) C_s_input[n - 1] = 0;
  } else if (c) {
    C_s_input[n]     = (char)c;
    C_s_input[n + 1] = 0;
  }

  if (return_hit) MACIBM_handleclick(1);
}
