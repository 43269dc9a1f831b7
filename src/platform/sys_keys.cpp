// sys_keys.cpp -- the key table: SDL keys to Windows virtual-key numbers and
// PC scan codes.
// Runs: main thread, for each key event the window layer delivers.
// The shell takes a key's character from the low byte of its virtual-key
// number and the plug-in manager reads the scan code from the key data, so
// both must be the numbers a Windows PC gives for the same key. The layout
// calls of sys_keylayout.h read the same table.

#include <SDL.h>

#include <iterator>

#include "platform/sys_keylayout.h"
#include "platform/sys_window_local.h"

// Set-1 scan codes are those of the PC/AT keyboard controller; the
// extended keys are the ones it prefixes with 0xE0.
static const SysKeyRow k_keys[] = {
    // Letters (virtual key = the capital; scan codes follow the QWERTY rows)
    {SDL_SCANCODE_A, 'A', 0, 0x1E, false}, {SDL_SCANCODE_B, 'B', 0, 0x30, false},
    {SDL_SCANCODE_C, 'C', 0, 0x2E, false}, {SDL_SCANCODE_D, 'D', 0, 0x20, false},
    {SDL_SCANCODE_E, 'E', 0, 0x12, false}, {SDL_SCANCODE_F, 'F', 0, 0x21, false},
    {SDL_SCANCODE_G, 'G', 0, 0x22, false}, {SDL_SCANCODE_H, 'H', 0, 0x23, false},
    {SDL_SCANCODE_I, 'I', 0, 0x17, false}, {SDL_SCANCODE_J, 'J', 0, 0x24, false},
    {SDL_SCANCODE_K, 'K', 0, 0x25, false}, {SDL_SCANCODE_L, 'L', 0, 0x26, false},
    {SDL_SCANCODE_M, 'M', 0, 0x32, false}, {SDL_SCANCODE_N, 'N', 0, 0x31, false},
    {SDL_SCANCODE_O, 'O', 0, 0x18, false}, {SDL_SCANCODE_P, 'P', 0, 0x19, false},
    {SDL_SCANCODE_Q, 'Q', 0, 0x10, false}, {SDL_SCANCODE_R, 'R', 0, 0x13, false},
    {SDL_SCANCODE_S, 'S', 0, 0x1F, false}, {SDL_SCANCODE_T, 'T', 0, 0x14, false},
    {SDL_SCANCODE_U, 'U', 0, 0x16, false}, {SDL_SCANCODE_V, 'V', 0, 0x2F, false},
    {SDL_SCANCODE_W, 'W', 0, 0x11, false}, {SDL_SCANCODE_X, 'X', 0, 0x2D, false},
    {SDL_SCANCODE_Y, 'Y', 0, 0x15, false}, {SDL_SCANCODE_Z, 'Z', 0, 0x2C, false},
    // Digit row
    {SDL_SCANCODE_1, '1', 0, 0x02, false}, {SDL_SCANCODE_2, '2', 0, 0x03, false},
    {SDL_SCANCODE_3, '3', 0, 0x04, false}, {SDL_SCANCODE_4, '4', 0, 0x05, false},
    {SDL_SCANCODE_5, '5', 0, 0x06, false}, {SDL_SCANCODE_6, '6', 0, 0x07, false},
    {SDL_SCANCODE_7, '7', 0, 0x08, false}, {SDL_SCANCODE_8, '8', 0, 0x09, false},
    {SDL_SCANCODE_9, '9', 0, 0x0A, false}, {SDL_SCANCODE_0, '0', 0, 0x0B, false},
    // Editing and whitespace
    {SDL_SCANCODE_RETURN, VK_RETURN, 0, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0, 0x39, false},
    // Punctuation (US places)
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0, 0x2B, false},  // same switch as backslash on ISO boards
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0, 0x56, false},
    // Function keys
    {SDL_SCANCODE_F1, VK_F1 + 0, 0, 0x3B, false}, {SDL_SCANCODE_F2, VK_F1 + 1, 0, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F1 + 2, 0, 0x3D, false}, {SDL_SCANCODE_F4, VK_F1 + 3, 0, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F1 + 4, 0, 0x3F, false}, {SDL_SCANCODE_F6, VK_F1 + 5, 0, 0x40, false},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0, 0x41, false}, {SDL_SCANCODE_F8, VK_F1 + 7, 0, 0x42, false},
    {SDL_SCANCODE_F9, VK_F1 + 8, 0, 0x43, false}, {SDL_SCANCODE_F10, VK_F1 + 9, 0, 0x44, false},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0, 0x57, false}, {SDL_SCANCODE_F12, VK_F1 + 11, 0, 0x58, false},
    {SDL_SCANCODE_F13, VK_F1 + 12, 0, 0x64, false}, {SDL_SCANCODE_F14, VK_F1 + 13, 0, 0x65, false},
    {SDL_SCANCODE_F15, VK_F1 + 14, 0, 0x66, false}, {SDL_SCANCODE_F16, VK_F1 + 15, 0, 0x67, false},
    {SDL_SCANCODE_F17, VK_F1 + 16, 0, 0x68, false}, {SDL_SCANCODE_F18, VK_F1 + 17, 0, 0x69, false},
    {SDL_SCANCODE_F19, VK_F1 + 18, 0, 0x6A, false}, {SDL_SCANCODE_F20, VK_F1 + 19, 0, 0x6B, false},
    {SDL_SCANCODE_F21, VK_F1 + 20, 0, 0x6C, false}, {SDL_SCANCODE_F22, VK_F1 + 21, 0, 0x6D, false},
    {SDL_SCANCODE_F23, VK_F1 + 22, 0, 0x6E, false}, {SDL_SCANCODE_F24, VK_F1 + 23, 0, 0x76, false},
    // Navigation block (extended)
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0, 0x46, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0, 0x45, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0, 0x47, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0, 0x53, true},
    {SDL_SCANCODE_END, VK_END, 0, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0, 0x51, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0, 0x4B, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, 0, 0x48, true},
    // Keypad: the numeric-pad numbers whatever the Num Lock state, as with
    // Num Lock on; the flight commands on the keypad need them.
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0, 0x1C, true},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0, 0x4F, false},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0, 0x50, false},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0, 0x51, false},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0, 0x4B, false},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0, 0x4C, false},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0, 0x4D, false},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0, 0x47, false},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0, 0x48, false},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, 0, 0x49, false},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, 0, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0, 0x53, false},
    // Modifiers: messages carry the plain number, the key state both
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0, 0x3A, false},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, VK_LSHIFT, 0x2A, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, VK_RSHIFT, 0x36, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, VK_LCONTROL, 0x1D, false},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, VK_RCONTROL, 0x1D, true},
    {SDL_SCANCODE_LALT, VK_MENU, VK_LMENU, 0x38, false},
    {SDL_SCANCODE_RALT, VK_MENU, VK_RMENU, 0x38, true},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0, 0x5B, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0, 0x5D, true},
};
constexpr int KEY_ROW_COUNT = 26 + 10 + 5 + 13 + 24 + 13 + 17 + 10;
static_assert(std::size(k_keys) == KEY_ROW_COUNT, "key table: rows by block");

// SDL scan codes run below 512; an index from scan code to row, built once.
struct ScancodeIndex {
  const SysKeyRow* row[SDL_NUM_SCANCODES] = {};
  ScancodeIndex() {
    for (const SysKeyRow& r : k_keys) row[r.sdl_scancode] = &r;
  }
};

static const ScancodeIndex& scancode_index() {
  static const ScancodeIndex index;
  return index;
}

const SysKeyRow* SYS_key_row_for_scancode(int sdl_scancode) {
  if (sdl_scancode <= 0 || sdl_scancode >= SDL_NUM_SCANCODES) return nullptr;
  return scancode_index().row[sdl_scancode];
}

const SysKeyRow* SYS_key_row_for_vk(int vk) {
  if (vk <= 0 || vk > 255) return nullptr;
  for (const SysKeyRow& r : k_keys)
    if (r.vk == vk || r.sided_vk == vk) return &r;
  return nullptr;
}

// The layout-dependent keys: what a character key produces unshifted.
static int vk_of_character(int keycode) {
  if (keycode >= 'a' && keycode <= 'z') return keycode - 'a' + 'A';
  if (keycode >= '0' && keycode <= '9') return keycode;
  switch (keycode) {
    case ';': return VK_OEM_1;
    case '=': return VK_OEM_PLUS;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    case '`': return VK_OEM_3;
    case '[': return VK_OEM_4;
    case '\\': return VK_OEM_5;
    case ']': return VK_OEM_6;
    case '\'': return VK_OEM_7;
    default: return 0;
  }
}

int SYS_vk_from_sdl(int sdl_scancode, int sdl_keycode) {
  const SysKeyRow* row = SYS_key_row_for_scancode(sdl_scancode);
  // Only keys of the typing block follow the layout; a keypad or function
  // key keeps its place whatever character the layout gives it.
  const bool typing_block =
      row && ((row->vk >= '0' && row->vk <= '9') || (row->vk >= 'A' && row->vk <= 'Z') || row->vk >= VK_OEM_1);
  if (typing_block || !row) {
    if (int vk = vk_of_character(sdl_keycode)) return vk;
  }
  return row ? row->vk : 0;
}

int SYS_key_row_count() { return KEY_ROW_COUNT; }

const SysKeyRow* SYS_key_row(int index) {
  return index >= 0 && index < KEY_ROW_COUNT ? &k_keys[index] : nullptr;
}

// ---------------------------------------------------------------------------
// The layout calls (sys_keylayout.h)
// ---------------------------------------------------------------------------

// US English: language 0x0409 in both halves of the handle.
static constexpr uint64_t US_LAYOUT = 0x04090409;

uint64_t SYS_keyboard_layout(uint32_t /*thread_id*/) { return US_LAYOUT; }

// What a scan code of the keypad is without Num Lock: the key printed beside
// its number. Windows' US layout gives these for a scan code without the
// extended prefix; 0x45 alone is Num Lock (Pause comes as a sequence).
static int keypad_scan_vk(int scan) {
  switch (scan) {
    case 0x47: return VK_HOME;
    case 0x48: return VK_UP;
    case 0x49: return VK_PRIOR;
    case 0x4B: return VK_LEFT;
    case 0x4C: return 0x0C;  // VK_CLEAR, the keypad 5
    case 0x4D: return VK_RIGHT;
    case 0x4F: return VK_END;
    case 0x50: return VK_DOWN;
    case 0x51: return VK_NEXT;
    case 0x52: return VK_INSERT;
    case 0x53: return VK_DELETE;
    case 0x45: return VK_NUMLOCK;
    default: return 0;
  }
}

// The row a set-1 scan code without its extended prefix names: the keypad
// and main-block keys come before the extended rows sharing their code.
static const SysKeyRow* row_of_plain_scan(int scan) {
  for (const SysKeyRow& r : k_keys)
    if (r.scan == scan && !r.extended) return &r;
  return nullptr;
}

// A key's unshifted, shifted and Ctrl characters on the US layout; 0 is none.
struct CharRow {
  uint8_t vk;
  char    plain, shifted, ctrl;
};
static const CharRow k_chars[] = {
    {'1', '1', '!', 0}, {'2', '2', '@', 0}, {'3', '3', '#', 0}, {'4', '4', '$', 0},
    {'5', '5', '%', 0}, {'6', '6', '^', 0}, {'7', '7', '&', 0}, {'8', '8', '*', 0},
    {'9', '9', '(', 0}, {'0', '0', ')', 0},
    {VK_OEM_1, ';', ':', 0}, {VK_OEM_PLUS, '=', '+', 0}, {VK_OEM_COMMA, ',', '<', 0},
    {VK_OEM_MINUS, '-', '_', 0}, {VK_OEM_PERIOD, '.', '>', 0}, {VK_OEM_2, '/', '?', 0},
    {VK_OEM_3, '`', '~', 0}, {VK_OEM_4, '[', '{', 0x1B}, {VK_OEM_5, '\\', '|', 0x1C},
    {VK_OEM_6, ']', '}', 0x1D}, {VK_OEM_7, '\'', '"', 0}, {VK_OEM_102, '\\', '|', 0x1C},
    {VK_SPACE, ' ', ' ', ' '}, {VK_RETURN, '\r', '\r', '\n'}, {VK_BACK, '\b', '\b', 0x7F},
    {VK_ESCAPE, 0x1B, 0x1B, 0x1B}, {VK_TAB, '\t', '\t', 0},
    {VK_MULTIPLY, '*', '*', 0}, {VK_ADD, '+', '+', 0}, {VK_SUBTRACT, '-', '-', 0},
    {VK_DECIMAL, '.', '.', 0}, {VK_DIVIDE, '/', '/', 0},
};

static const CharRow* char_row(uint32_t vk) {
  for (const CharRow& c : k_chars)
    if (c.vk == vk) return &c;
  return nullptr;
}

uint32_t SYS_map_virtual_key(uint32_t code, uint32_t map_type, uint64_t /*layout*/) {
  if (code > 0xFF) return 0;
  switch (map_type) {
    case SYS_MAPVK_VK_TO_VSC: {
      const SysKeyRow* r = SYS_key_row_for_vk((int)code);
      return r ? r->scan : 0;
    }
    case SYS_MAPVK_VSC_TO_VK:
    case SYS_MAPVK_VSC_TO_VK_EX: {
      if (int vk = keypad_scan_vk((int)code)) return (uint32_t)vk;
      const SysKeyRow* r = row_of_plain_scan((int)code);
      if (!r) return 0;
      return map_type == SYS_MAPVK_VSC_TO_VK_EX && r->sided_vk ? r->sided_vk : r->vk;
    }
    case SYS_MAPVK_VK_TO_CHAR: {
      if ((code >= 'A' && code <= 'Z')) return code;
      if (code >= VK_NUMPAD0 && code <= VK_NUMPAD0 + 9) return '0' + (code - VK_NUMPAD0);
      const CharRow* c = char_row(code);
      return c ? (uint8_t)c->plain : 0;
    }
    default: return 0;
  }
}

void SYS_keyboard_state(uint8_t state[256]) {
  for (int vk = 0; vk < 256; ++vk) {
    const int16_t s = SYS_key_state(vk);
    state[vk]       = (uint8_t)((s < 0 ? 0x80 : 0) | (s & 1));
  }
}

int32_t SYS_to_ascii(uint32_t vk, uint32_t /*scan*/, const uint8_t state[256], uint16_t chars[2],
                     uint32_t /*flags*/, uint64_t /*layout*/) {
  if (!state || !chars || vk > 0xFF) return 0;
  const bool shift = state[VK_SHIFT] & 0x80;
  const bool ctrl  = state[VK_CONTROL] & 0x80;
  const bool alt   = state[VK_MENU] & 0x80;
  const bool caps  = state[VK_CAPITAL] & 1;
  if (ctrl && alt) return 0;  // AltGr: the US layout puts nothing there

  int ch = 0;
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) ch = (int)(vk - 'A' + 1);
    else ch = (shift != caps) ? (int)vk : (int)(vk - 'A' + 'a');
  } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
    if (!ctrl) ch = '0' + (int)(vk - VK_NUMPAD0);
  } else if (const CharRow* c = char_row(vk)) {
    if (ctrl) {
      ch = c->ctrl;
      // Shift and Ctrl with 2, 6 and - give the three codes no key has alone.
      if (shift && vk == '2') {
        chars[0] = 0;
        return 1;
      }
      if (shift && vk == '6') ch = 0x1E;
      if (shift && vk == VK_OEM_MINUS) ch = 0x1F;
    } else {
      ch = shift ? c->shifted : c->plain;
    }
  }
  if (ch == 0) return 0;
  chars[0] = (uint16_t)(uint8_t)ch;
  return 1;
}
