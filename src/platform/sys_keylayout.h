// sys_keylayout.h -- the keyboard layout as the plug-in manager asks it while
// it routes a key: scan code to virtual key, the key state, a key's character.
// Runs: main thread, inside the window procedure's handling of a key message.
// Reads: the window layer's key state (sys_events.cpp).
//
// The layer knows one layout, the US one, over the key table of sys_keys.cpp.
// The plug-in manager is a library of its own that includes nothing of the
// program: it reaches these calls through the symbols the program exports,
// so they have C linkage and fixed-width types.
#pragma once

#include <cstdint>

extern "C" {

// The handle of the one layout (0x04090409: US English in both halves, the
// number Windows gives it). Every thread has it; the argument is not used.
uint64_t SYS_keyboard_layout(uint32_t thread_id);

// Mapping types of SYS_map_virtual_key.
enum {
  SYS_MAPVK_VK_TO_VSC    = 0,  // virtual key -> scan code (either side of a modifier)
  SYS_MAPVK_VSC_TO_VK    = 1,  // scan code -> virtual key, modifiers unsided
  SYS_MAPVK_VK_TO_CHAR   = 2,  // virtual key -> its unshifted character (letters as capitals)
  SYS_MAPVK_VSC_TO_VK_EX = 3,  // scan code -> virtual key, modifiers sided
};

// Maps a PC set-1 scan code (no extended prefix) or a virtual key through the
// layout; 0 when there is no translation or the type is unknown. A scan code
// of the numeric keypad maps to the navigation key printed beside its number
// (0x47 -> Home, 0x4B -> Left ...), the key it is with Num Lock off.
uint32_t SYS_map_virtual_key(uint32_t code, uint32_t map_type, uint64_t layout);

// Copies the state of all 256 virtual keys: bit 7 while the key is down,
// bit 0 flipping with each press (Caps Lock and Num Lock are on while set).
// Shift, Ctrl and Alt are kept as the window layer keeps them: the plain
// and the sided numbers both.
void SYS_keyboard_state(uint8_t state[256]);

// The character a virtual key gives in the key state `state` (Shift, Caps
// Lock, Ctrl: Ctrl with a letter gives 1 to 26; Ctrl with Alt gives nothing,
// as the US layout has no AltGr characters; Alt alone changes nothing).
// Writes one character to chars[0] and returns 1, or returns 0 when the key
// gives none (arrows, function keys, navigation keys). The keypad numbers
// (VK_NUMPAD0 ...) give their digits whatever the Num Lock state; a keypad
// key read as its navigation key gives none. Scan code and flags are not
// used.
int32_t SYS_to_ascii(uint32_t vk, uint32_t scan, const uint8_t state[256], uint16_t chars[2],
                     uint32_t flags, uint64_t layout);

}  // extern "C"
