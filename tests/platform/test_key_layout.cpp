// The keyboard layout calls over the window layer's key table: scan codes and
// virtual keys as a US Windows layout maps them, and the character a key
// gives in a key state. Expected numbers are Windows' published virtual-key
// codes, the PC keyboard's set-1 scan codes and ASCII.

#include <iterator>

#include "platform/sys_input.h"
#include "platform/sys_keylayout.h"
#include "platform/sys_window_local.h"
#include "window_test_support.h"

// The first tests call the layout functions directly with this one handle and compare their
// answers with fixed tables or with the window layer's own key rows. The character test builds a
// key state of its own for each row, so it needs no input events. The last test goes the whole way
// instead: injected events are pumped into messages and key state, and both are then fed back to
// the same functions.
static const uint64_t k_us = SYS_keyboard_layout(0);

// Both 16-bit halves are 0x0409, the language identifier of US English; the bits above them must
// be zero.
TEST(KeyLayout, HandleIsUsEnglish) { EXPECT_EQ(k_us, 0x04090409u); }

// The two directions are not inverses: keypad 7 gives scan code 0x47, but 0x47 gives VK_HOME.
// Whatever has no mapping answers 0, and 0x11E must do so too rather than be cut to 0x1E and read
// as 'A'.
TEST(KeyLayout, MapVirtualKey) {
  struct Case {
    // Types 1 and 3 take a scan code in code, types 0 and 2 a virtual key.
    uint32_t    code, type, expect;
    const char* note;
  } cases[] = {
      {0x1E, 1, 'A', "scan to key: a letter"},
      {0x02, 1, '1', ""},
      {0x3B, 1, VK_F1, ""},
      {0x1C, 1, VK_RETURN, "main and keypad Enter share the code"},
      {0x35, 1, VK_OEM_2, "slash; keypad divide is the same code extended"},
      {0x37, 1, VK_MULTIPLY, "keypad *"},
      {0x47, 1, VK_HOME, "keypad 7 reads as Home"},
      {0x48, 1, VK_UP, "keypad 8"},
      {0x49, 1, VK_PRIOR, "keypad 9"},
      {0x4B, 1, VK_LEFT, "keypad 4"},
      {0x4C, 1, 0x0C, "keypad 5 is Clear"},
      {0x4D, 1, VK_RIGHT, "keypad 6"},
      {0x4F, 1, VK_END, "keypad 1"},
      {0x50, 1, VK_DOWN, "keypad 2"},
      {0x51, 1, VK_NEXT, "keypad 3"},
      {0x52, 1, VK_INSERT, "keypad 0"},
      {0x53, 1, VK_DELETE, "keypad point"},
      {0x4A, 1, VK_SUBTRACT, ""},
      {0x45, 1, VK_NUMLOCK, ""},
      {0x3A, 1, VK_CAPITAL, ""},
      {0x2A, 1, VK_SHIFT, "type 1 gives modifiers unsided"},
      {0x36, 1, VK_SHIFT, ""},
      {0x1D, 1, VK_CONTROL, ""},
      {0x38, 1, VK_MENU, ""},
      {0x2A, 3, VK_LSHIFT, "type 3 gives the side"},
      {0x36, 3, VK_RSHIFT, ""},
      {0x1D, 3, VK_LCONTROL, ""},
      {0x38, 3, VK_LMENU, ""},
      {0x1E, 3, 'A', ""},
      {0x00, 1, 0, "no key"},
      {0x7F, 1, 0, "no key"},
      {0x5B, 1, 0, "the Windows key exists only extended"},
      {0x1E + 0x100, 1, 0, "beyond a byte"},
      {'A', 0, 0x1E, "key to scan"},
      {VK_LEFT, 0, 0x4B, ""},
      {VK_NUMPAD0 + 7, 0, 0x47, ""},
      {VK_SHIFT, 0, 0x2A, ""},
      {VK_RSHIFT, 0, 0x36, ""},
      {VK_F1 + 11, 0, 0x58, "F12"},
      {0x07, 0, 0, "no key has it"},
      {'A', 2, 'A', "key to character: letters as capitals"},
      {VK_OEM_1, 2, ';', ""},
      {VK_NUMPAD0 + 3, 2, '3', ""},
      {VK_F1, 2, 0, ""},
      {0x1E, 9, 0, "unknown mapping type"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SYS_map_virtual_key(c.code, c.type, k_us), c.expect)
        << "code " << c.code << " type " << c.type << " " << c.note;
}

// Every scan code the window layer sends without the extended flag maps back
// to the key that sent it, but for the keypad (its navigation keys) and Pause
// (whose plain code is Num Lock's).
TEST(KeyLayout, ScanCodesOfTheKeyTableMapBack) {
  for (int i = 0; i < SYS_key_row_count(); ++i) {
    const SysKeyRow* r = SYS_key_row(i);
    // The mapping is given no extended flag, so such a row would come back as the plain key:
    // keypad divide sends 0x35 extended, and 0x35 alone is the slash key.
    if (r->extended) continue;
    const bool keypad = (r->vk >= VK_NUMPAD0 && r->vk <= VK_NUMPAD0 + 9) || r->vk == VK_DECIMAL;
    if (keypad || r->vk == VK_PAUSE) continue;
    EXPECT_EQ(SYS_map_virtual_key(r->scan, SYS_MAPVK_VSC_TO_VK, k_us), r->vk) << "row " << i;
  }
}

TEST(KeyLayout, CharacterOfAKey) {
  enum { SH = 1, CT = 2, AL = 4, CAPS = 8 };
  struct Case {
    uint32_t    vk;
    int         mods;
    // Zero cannot stand for no character, since Ctrl+Shift+2 really gives NUL.
    int         expect;  // -1: no character
    const char* note;
  } cases[] = {
      {'A', 0, 'a', ""},
      {'A', SH, 'A', ""},
      {'A', CAPS, 'A', "Caps Lock"},
      {'A', SH | CAPS, 'a', "Shift undoes Caps Lock"},
      {'A', CT, 1, "Ctrl+A"},
      {'Z', CT, 26, "Ctrl+Z"},
      {'A', CT | SH, 1, "Shift changes no control code"},
      {'A', CT | AL, -1, "AltGr: nothing on a US layout"},
      {'A', AL, 'a', "Alt alone changes nothing"},
      {'1', 0, '1', ""},
      {'1', SH, '!', ""},
      {'1', CAPS, '1', "Caps Lock leaves digits"},
      {'1', CT, -1, ""},
      {'2', CT | SH, 0, "Ctrl+@ is NUL"},
      {'6', CT | SH, 0x1E, ""},
      {VK_OEM_MINUS, CT | SH, 0x1F, ""},
      {VK_OEM_2, SH, '?', ""},
      {VK_OEM_7, SH, '"', ""},
      {VK_OEM_4, CT, 0x1B, "Ctrl+["},
      {VK_SPACE, CT, ' ', ""},
      {VK_RETURN, 0, '\r', ""},
      {VK_RETURN, CT, '\n', ""},
      {VK_BACK, CT, 0x7F, ""},
      {VK_TAB, 0, '\t', ""},
      {VK_NUMPAD0 + 7, 0, '7', "keypad numbers give digits"},
      {VK_NUMPAD0, SH, '0', ""},
      {VK_NUMPAD0 + 7, CT, -1, ""},
      {VK_DECIMAL, 0, '.', ""},
      {VK_DIVIDE, 0, '/', ""},
      {VK_HOME, 0, -1, "a keypad key read as its navigation key"},
      {VK_LEFT, 0, -1, "arrows"},
      {VK_F1, 0, -1, "function keys"},
      {VK_SHIFT, SH, -1, "modifiers"},
      {0x100 + 'A', 0, -1, "beyond a byte"},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so no modifier carries over from the row before.
    uint8_t state[256] = {};
    // The high bit marks a held key, the low bit a toggled one. Shift with Caps Lock is mods 9:
    // 0x80 at VK_SHIFT and 0x01 at VK_CAPITAL, which makes 'A' come out as 'a'.
    if (c.mods & SH) state[VK_SHIFT] = 0x80;
    if (c.mods & CT) state[VK_CONTROL] = 0x80;
    if (c.mods & AL) state[VK_MENU] = 0x80;
    if (c.mods & CAPS) state[VK_CAPITAL] = 0x01;
    // The filler differs from every expected character, NUL included, so an unwritten slot shows.
    uint16_t     chars[2] = {0xFFFF, 0xFFFF};
    const int32_t n       = SYS_to_ascii(c.vk, 0, state, chars, 0, k_us);
    if (c.expect < 0) {
      EXPECT_EQ(n, 0) << "vk " << c.vk << " " << c.note;
    } else {
      // Stops the test here, because chars[0] holds only the filler when no character was given.
      ASSERT_EQ(n, 1) << "vk " << c.vk << " " << c.note;
      EXPECT_EQ(chars[0], c.expect) << "vk " << c.vk << " " << c.note;
    }
    EXPECT_EQ(chars[1], 0xFFFF) << "only one character is written";
  }
}

static void inject_layout_key(int vk, bool down) {
  SysInput in;
  in.kind = down ? SYS_IN_KEYDOWN : SYS_IN_KEYUP;
  in.vk   = vk;
  SYS_inject_input(in);
}

// The key state as the window layer keeps it, read through the layout calls:
// both numbers of a sided modifier, the lock bits, and the character of the
// scan code a key message carries.
TEST_F(WindowLayer, KeyboardStateFollowsTheMessages) {
  inject_layout_key(VK_CAPITAL, true);
  inject_layout_key(VK_CAPITAL, false);
  // Right Shift and Q are never released, so both still read as down after the pump.
  inject_layout_key(VK_RSHIFT, true);
  inject_layout_key('Q', true);
  SYS_pump_messages();

  uint8_t state[256];
  // The array starts uninitialised, so even the 0x00 expected for Left Shift has to be written by
  // this call.
  SYS_keyboard_state(state);
  EXPECT_EQ(state[VK_CAPITAL], 0x01) << "released, toggled on";
  EXPECT_EQ(state[VK_SHIFT] & 0x80, 0x80) << "the plain number follows either side";
  // 0x80 for held plus 0x01, the toggle bit, which flips on each press of an ordinary key too.
  EXPECT_EQ(state[VK_RSHIFT], 0x81) << "down, first press";
  EXPECT_EQ(state[VK_LSHIFT], 0x00);
  EXPECT_EQ(state[(int)'Q'] & 0x80, 0x80);

  const std::vector<RecordedMessage> downs = recorded_of(WM_KEYDOWN);
  ASSERT_FALSE(downs.empty());
  // Q was injected last, so its message is the last key-down recorded.
  const RecordedMessage& q    = downs.back();
  // Bits 16 to 23 of a key message's lparam hold the scan code; the mask drops the extended flag
  // just above them. For Q, 0x00100001 gives 0x10.
  const uint32_t         scan = (uint32_t)(q.lparam >> 16) & 0xFF;
  const uint32_t         vk   = SYS_map_virtual_key(scan, SYS_MAPVK_VSC_TO_VK, k_us);
  EXPECT_EQ(vk, (uint32_t)'Q');
  uint16_t chars[2] = {};
  ASSERT_EQ(SYS_to_ascii(vk, scan, state, chars, 0, k_us), 1);
  EXPECT_EQ(chars[0], 'q') << "Shift with Caps Lock on gives the small letter";
}
