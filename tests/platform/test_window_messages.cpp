// The window layer's messages: the key table, keys and mouse as Windows
// packs them, the key state, close signals and the socket notification.
// Expected numbers are Windows' published virtual-key codes and the PC
// keyboard's set-1 scan codes.

#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <utility>

#include "platform/sys_input.h"
#include "platform/sys_window_local.h"
#include "support/test_support.h"
#include "window_test_support.h"

// Starts the video system (and with it SDL's event queue) without a window.
static void start_video() {
  // The mode is thrown away; the call is made for its side effect. A failed ASSERT leaves only
  // this helper, so the calling test would run on with the failure recorded.
  SysDisplayMode m;
  ASSERT_TRUE(SYS_current_display_mode(&m)) << SYS_window_error();
}

// ---------------------------------------------------------------------------
// Key table
// ---------------------------------------------------------------------------
TEST(KeyTable, WindowsVirtualKeys) {
  // scancode is the key's place on the board and keycode is what the layout types there. Both are
  // plain int, not SDL's enums, so rows can hold -5, 100000 or a bare character.
  struct Case {
    int         scancode, keycode, vk;
    const char* note;
  } cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 0x41, "letters are their capitals"},
      {SDL_SCANCODE_Z, SDLK_z, 0x5A, ""},
      {SDL_SCANCODE_0, SDLK_0, 0x30, "digits are their characters"},
      {SDL_SCANCODE_9, SDLK_9, 0x39, ""},
      {SDL_SCANCODE_F1, SDLK_F1, 0x70, ""},
      {SDL_SCANCODE_F10, SDLK_F10, 0x79, ""},
      {SDL_SCANCODE_F12, SDLK_F12, 0x7B, ""},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25, ""},
      {SDL_SCANCODE_UP, SDLK_UP, 0x26, ""},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x27, ""},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28, ""},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, 0x60, "its low byte is the grave accent"},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, 0x65, ""},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, 0x67, "its low byte is 'g'"},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, 0x69, "its low byte is 'i'"},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0x0D, "keypad Enter is Return"},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D, ""},
      {SDL_SCANCODE_TAB, SDLK_TAB, 0x09, ""},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x1B, ""},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0x20, ""},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0x08, ""},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, 0x2D, ""},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, 0x2E, ""},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0x10, "messages carry the plain modifier"},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0x10, ""},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0x11, ""},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0x11, ""},
      {SDL_SCANCODE_LALT, SDLK_LALT, 0x12, ""},
      {SDL_SCANCODE_RALT, SDLK_RALT, 0x12, ""},
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0xBA, ""},
      {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0xBB, ""},
      {SDL_SCANCODE_COMMA, SDLK_COMMA, 0xBC, ""},
      {SDL_SCANCODE_MINUS, SDLK_MINUS, 0xBD, ""},
      {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0xBE, ""},
      {SDL_SCANCODE_SLASH, SDLK_SLASH, 0xBF, ""},
      {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0xC0, ""},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 0xDB, ""},
      {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 0xDC, ""},
      {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0xDD, ""},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0xDE, ""},
      // Letters, digits and punctuation follow the layout, as on Windows
      {SDL_SCANCODE_Q, SDLK_a, 0x41, "AZERTY: the key at Q types a"},
      {SDL_SCANCODE_Y, SDLK_z, 0x5A, "QWERTZ: the key at Y types z"},
      {SDL_SCANCODE_SEMICOLON, SDLK_m, 0x4D, "AZERTY: m sits where ; is"},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, 0x31, "AZERTY: & is unshifted on 1, still VK 1"},
      {SDL_SCANCODE_SEMICOLON, 0xF6, 0xBA, "German o-umlaut: no character VK, the place decides"},
      // ... the rest keep their place
      {SDL_SCANCODE_KP_1, '1', 0x61, "a keypad key that types 1 stays the keypad's"},
      {SDL_SCANCODE_F1, 'a', 0x70, ""},
      // Keys outside the table
      {SDL_SCANCODE_INTERNATIONAL1, '/', 0xBF, "an unknown key typing a known character"},
      {SDL_SCANCODE_MUTE, SDLK_MUTE, 0, "no virtual key"},
      {0, 0, 0, "nothing"},
      {-5, 0, 0, "out of range"},
      {100000, 'a', 0x41, "out of range, yet a letter"},
  };
  for (const Case& c : cases) EXPECT_EQ(SYS_vk_from_sdl(c.scancode, c.keycode), c.vk) << c.note << " scancode " << c.scancode;
}

TEST(KeyTable, ScanCodesAreThePCs) {
  // scan alone does not name a key: Return and keypad Enter are both 0x1C, and Left and keypad 4
  // are both 0x4B. The extended flag tells them apart.
  struct Case {
    int  scancode;
    int  scan;
    bool extended;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01, false}, {SDL_SCANCODE_1, 0x02, false},   {SDL_SCANCODE_0, 0x0B, false},
      {SDL_SCANCODE_Q, 0x10, false},      {SDL_SCANCODE_A, 0x1E, false},   {SDL_SCANCODE_Z, 0x2C, false},
      {SDL_SCANCODE_M, 0x32, false},      {SDL_SCANCODE_RETURN, 0x1C, false},
      {SDL_SCANCODE_KP_ENTER, 0x1C, true},
      // The keys the plug-in manager passes straight on: Num Lock 69
      // extended, Caps Lock 58, Scroll Lock 70, Shift 42, Ctrl 29, Alt 56.
      {SDL_SCANCODE_NUMLOCKCLEAR, 69, true}, {SDL_SCANCODE_CAPSLOCK, 58, false},
      {SDL_SCANCODE_SCROLLLOCK, 70, false},  {SDL_SCANCODE_LSHIFT, 42, false},
      {SDL_SCANCODE_LCTRL, 29, false},       {SDL_SCANCODE_RCTRL, 29, true},
      {SDL_SCANCODE_LALT, 56, false},        {SDL_SCANCODE_RALT, 56, true},
      {SDL_SCANCODE_PAUSE, 69, false},  // Pause shares 69 with Num Lock, without the extended bit
      {SDL_SCANCODE_F10, 0x44, false},       {SDL_SCANCODE_F11, 0x57, false},
      {SDL_SCANCODE_LEFT, 0x4B, true},       {SDL_SCANCODE_KP_4, 0x4B, false},
      {SDL_SCANCODE_INSERT, 0x52, true},     {SDL_SCANCODE_KP_0, 0x52, false},
  };
  for (const Case& c : cases) {
    const SysKeyRow* row = SYS_key_row_for_scancode(c.scancode);
    // Stops the test on a missing row, since the next lines read through the pointer.
    ASSERT_NE(row, nullptr) << c.scancode;
    EXPECT_EQ(row->scan, c.scan) << c.scancode;
    EXPECT_EQ(row->extended, c.extended) << c.scancode;
  }
  // No two keys give the same scan code, except the two names SDL has for
  // the key beside Enter.
  std::map<std::pair<int, bool>, int> seen;
  for (int i = 0; i < SYS_key_row_count(); ++i) {
    const SysKeyRow* r = SYS_key_row(i);
    // emplace keeps the first entry for a pair of scan code and extended flag. On a repeat, fresh
    // is false and it->second is the SDL key of the earlier row. The one allowed repeat is
    // therefore tied to table order: the BACKSLASH row has to come before the NONUSHASH row.
    auto [it, fresh]   = seen.emplace(std::make_pair(r->scan, r->extended), r->sdl_scancode);
    if (!fresh) {
      EXPECT_TRUE((it->second == SDL_SCANCODE_BACKSLASH && r->sdl_scancode == SDL_SCANCODE_NONUSHASH))
          << "scan " << (int)r->scan << " of SDL " << r->sdl_scancode << " and " << it->second;
    }
  }
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------
static void inject_key(int vk, bool down) {
  // Only queues the key; the window procedure hears of it at the next SYS_pump_messages. vk goes
  // in unchecked, so tests can also send numbers that must be dropped.
  SysInput in;
  in.kind = down ? SYS_IN_KEYDOWN : SYS_IN_KEYUP;
  in.vk   = vk;
  SYS_inject_input(in);
}

TEST_F(WindowLayer, InjectedKeysArriveAsWindowsKeyMessages) {
  // These are the flag bits of a key message's lparam: 31 going up, 30 was down, 29 Alt held, 24
  // extended. Below them lie the scan code in bits 16 to 23 and the repeat count in the low word.
  // Left going up is 0x004B0001 | EXT | UP = 0xC14B0001.
  constexpr uint32_t UP = 0xC0000000u;  // key going up, and was down
  constexpr uint32_t WAS = 0x40000000u;
  constexpr uint32_t EXT = 0x01000000u;
  constexpr uint32_t ALT = 0x20000000u;
  // The rows are one run and depend on their order. The second 'A' has WAS because the first is
  // still held, and the rows between the two VK_MENU rows count as under Alt. A row moved or
  // removed changes what later rows must expect.
  struct Step {
    int      vk;
    bool     down;
    uint32_t message;
    int      wparam;
    uint32_t lparam;
    const char* note;
  } steps[] = {
      {'A', true, WM_KEYDOWN, 0x41, 0x001E0001, "A: scan 0x1E, repeat 1"},
      {'A', true, WM_KEYDOWN, 0x41, 0x001E0001 | WAS, "auto-repeat: was down"},
      {'A', false, WM_KEYUP, 0x41, 0x001E0001 | UP, ""},
      {VK_LEFT, true, WM_KEYDOWN, 0x25, 0x004B0001 | EXT, "arrows are extended keys"},
      {VK_LEFT, false, WM_KEYUP, 0x25, 0x004B0001 | EXT | UP, ""},
      {VK_NUMPAD0 + 8, true, WM_KEYDOWN, 0x68, 0x00480001, "keypad 8 shares the place of Up, not extended"},
      {VK_NUMPAD0 + 8, false, WM_KEYUP, 0x68, 0x00480001 | UP, ""},
      {VK_F10, true, WM_SYSKEYDOWN, 0x79, 0x00440001, "F10 is a system key"},
      {VK_F10, false, WM_SYSKEYUP, 0x79, 0x00440001 | UP, ""},
      {VK_MENU, true, WM_SYSKEYDOWN, 0x12, 0x00380001 | ALT, "Alt itself"},
      {'F', true, WM_SYSKEYDOWN, 0x46, 0x00210001 | ALT, "keys under Alt are system keys"},
      {'F', false, WM_SYSKEYUP, 0x46, 0x00210001 | ALT | UP, ""},
      {VK_CONTROL, true, WM_SYSKEYDOWN, 0x11, 0x001D0001 | ALT, "Ctrl under Alt is one more key under Alt"},
      {'Q', true, WM_KEYDOWN, 0x51, 0x00100001, "but Ctrl + Alt is AltGr: Q is an ordinary key"},
      {'Q', false, WM_KEYUP, 0x51, 0x00100001 | UP, ""},
      {VK_CONTROL, false, WM_SYSKEYUP, 0x11, 0x001D0001 | ALT | UP, ""},
      {VK_MENU, false, WM_SYSKEYUP, 0x12, 0x00380001 | ALT | UP, ""},
      {VK_RETURN, true, WM_KEYDOWN, 0x0D, 0x001C0001, "Return of the main block"},
      {VK_RETURN, false, WM_KEYUP, 0x0D, 0x001C0001 | UP, ""},
  };
  // The whole run is queued before a single pump, so each message has to carry the key state of
  // its own moment. Judged by the final state, with Alt up again, 'F' would arrive as WM_KEYDOWN
  // and not as WM_SYSKEYDOWN.
  for (const Step& s : steps) inject_key(s.vk, s.down);
  // Out-of-range numbers from a script are dropped, not stored.
  inject_key(0, true);
  // Virtual keys fit in one byte, so 256 is the first number past the top.
  inject_key(256, true);
  inject_key(-3, false);
  SYS_pump_messages();
  // Shows that the three bad numbers gave no message, and guards the indexing in the loop below.
  ASSERT_EQ(recorded().size(), std::size(steps));
  for (size_t i = 0; i < std::size(steps); ++i) {
    const RecordedMessage& m = recorded()[i];
    const Step&            s = steps[i];
    EXPECT_EQ(m.message, s.message) << i << " " << s.note;
    EXPECT_EQ(m.wparam, (uintptr_t)s.wparam) << i << " " << s.note;
    // lparam is pointer-sized, and a key-up value such as 0xC01E0001 has bit 31 set. Cutting it to
    // 32 bits keeps a sign extension out of the comparison.
    EXPECT_EQ((uint32_t)m.lparam, s.lparam) << std::hex << i << " " << s.note;
  }
}

TEST_F(WindowLayer, KeyStateFollowsInjectedAndRealKeys) {
  EXPECT_EQ(SYS_key_state(VK_SHIFT), 0);
  // 'A', pressed next, is not released in this test; the check near the end that it is down relies
  // on that.
  inject_key(VK_SHIFT, true);  // the plain key stands for the left one
  inject_key('A', true);
  SYS_pump_messages();
  ASSERT_EQ(recorded().size(), 2u);
  EXPECT_TRUE(recorded()[0].shift_down) << "the state is current when the procedure sees the message";
  EXPECT_TRUE(recorded()[1].shift_down);
  EXPECT_TRUE(SYS_key_down(VK_LSHIFT));
  EXPECT_FALSE(SYS_key_down(VK_RSHIFT));
  EXPECT_LT(SYS_key_state(VK_SHIFT), 0) << "high bit while down";
  EXPECT_EQ(SYS_key_state(VK_SHIFT) & 1, 1) << "first press toggles on";

  // The right Shift through SDL's own events, which SDL's state would also
  // see; the left one goes up meanwhile: Shift stays down.
  start_video();  // SDL's event queue
  SDL_Event e = {};
  e.type                = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_RSHIFT;
  e.key.keysym.sym      = SDLK_RSHIFT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  // The pump takes SDL's events before injected ones. The right Shift therefore goes down before
  // the left comes up, and there is no moment with both released.
  inject_key(VK_SHIFT, false);
  SYS_pump_messages();
  EXPECT_TRUE(SYS_key_down(VK_RSHIFT));
  EXPECT_FALSE(SYS_key_down(VK_LSHIFT));
  EXPECT_TRUE(SYS_key_down(VK_SHIFT));
  EXPECT_EQ(recorded().back().message, WM_KEYUP);
  // The left Shift's release carries the plain VK_SHIFT; which side it was shows only in the key
  // state.
  EXPECT_EQ(recorded().back().wparam, (uintptr_t)VK_SHIFT);

  // The event still holds the right Shift's scancode and keycode, so changing the type is enough
  // to release it.
  e.type = SDL_KEYUP;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  SYS_pump_messages();
  EXPECT_FALSE(SYS_key_down(VK_SHIFT));
  // The right Shift went down while the left already held Shift, which did not count as a second
  // toggle. A second one would have brought the low bit back to 0.
  EXPECT_EQ(SYS_key_state(VK_SHIFT), 1) << "up, toggled once";
  // Built as 0xC0000000 | 0x36 << 16 | 1. Unlike right Ctrl and right Alt, the right Shift has a
  // scan code of its own and no extended bit.
  EXPECT_EQ((uint32_t)recorded().back().lparam, 0xC0360001u) << "right Shift: scan 0x36";

  // Ctrl and Alt, by either side; letters too.
  inject_key(VK_RCONTROL, true);
  inject_key(VK_LMENU, true);
  SYS_pump_messages();
  EXPECT_TRUE(SYS_key_down(VK_CONTROL));
  EXPECT_TRUE(SYS_key_down(VK_MENU));
  EXPECT_TRUE(SYS_key_down('A'));
  // The last message is Alt's, so Ctrl's is the one before it. Ctrl went down first, which is why
  // the Alt bit 0x20000000 is missing.
  EXPECT_EQ((uint32_t)recorded()[recorded().size() - 2].lparam, 0x011D0001u) << "right Ctrl is extended";
  // Numbers outside the key range read as a key that is up and not toggled.
  EXPECT_EQ(SYS_key_state(1000), 0);
  EXPECT_EQ(SYS_key_state(-1), 0);
}

TEST_F(WindowLayer, SdlKeysUseTheTable) {
  start_video();
  // In the last row the two inputs part ways: the virtual key 0x41 comes from the keycode a, while
  // the scan code 0x10 comes from the place of Q.
  struct Case {
    int      scancode, keycode;
    uint32_t message;
    int      vk;
    uint32_t lparam;
  } cases[] = {
      {SDL_SCANCODE_KP_7, SDLK_KP_7, WM_KEYDOWN, 0x67, 0x00470001},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, WM_KEYDOWN, 0x6F, 0x01350001},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, WM_KEYDOWN, 0x0D, 0x011C0001},
      {SDL_SCANCODE_Q, SDLK_a, WM_KEYDOWN, 0x41, 0x00100001},  // AZERTY a: VK A at Q's place
  };
  for (const Case& c : cases) {
    SDL_Event e           = {};
    e.type                = SDL_KEYDOWN;
    e.key.keysym.scancode = (SDL_Scancode)c.scancode;
    e.key.keysym.sym      = c.keycode;
    // SDL_PushEvent returns 1 only if the event was queued; 0 means a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  SDL_Event unknown           = {};
  unknown.type                = SDL_KEYDOWN;
  unknown.key.keysym.scancode = SDL_SCANCODE_MUTE;
  unknown.key.keysym.sym      = SDLK_MUTE;
  ASSERT_EQ(SDL_PushEvent(&unknown), 1);
  SYS_pump_messages();
  ASSERT_EQ(recorded().size(), std::size(cases)) << "a key without a virtual key gives no message";
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(recorded()[i].message, cases[i].message) << i;
    EXPECT_EQ(recorded()[i].wparam, (uintptr_t)cases[i].vk) << i;
    EXPECT_EQ((uint32_t)recorded()[i].lparam, cases[i].lparam) << std::hex << i;
  }
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------
static void inject_mouse(int kind, int x, int y, int button = 0, int wheel = 0) {
  // The tests below show the numbering of button: 0 is left, 1 right, 2 middle. wheel is in
  // Windows' units, 120 to a notch, and positive is away from the user.
  SysInput in;
  in.kind   = kind;
  in.x      = x;
  in.y      = y;
  in.button = button;
  in.wheel  = wheel;
  SYS_inject_input(in);
}

TEST_F(WindowLayer, InjectedMouseArrivesPackedAsWindowsPacksIt) {
  inject_mouse(SYS_IN_MOUSEMOVE, 10, 20);
  inject_mouse(SYS_IN_BUTTONDOWN, 10, 20, 0);   // at the pointer: no extra move
  inject_mouse(SYS_IN_BUTTONDOWN, 300, 40, 1);  // elsewhere: a move first
  inject_mouse(SYS_IN_BUTTONUP, 300, 40, 0);
  inject_mouse(SYS_IN_BUTTONUP, 300, 40, 1);
  inject_mouse(SYS_IN_BUTTONDOWN, 300, 40, 2);
  inject_mouse(SYS_IN_BUTTONUP, 300, 40, 2);
  inject_mouse(SYS_IN_WHEEL, 300, 40, 0, 120);
  inject_mouse(SYS_IN_WHEEL, 300, 40, 0, -240);
  inject_mouse(SYS_IN_MOUSEMOVE, -5, -7);  // dragged off the top left
  // The whole input is dropped, its position included: no move to 1, 1 may appear between the move
  // to -5, -7 and the one to 1, 2.
  inject_mouse(SYS_IN_BUTTONDOWN, 1, 1, 3);  // no such button: dropped
  // These two give key messages, which the filter below leaves out. Their effect is seen in the
  // MK_SHIFT and MK_CONTROL bits of the last move.
  inject_key(VK_SHIFT, true);
  inject_key(VK_CONTROL, true);
  inject_mouse(SYS_IN_MOUSEMOVE, 1, 2);
  SYS_pump_messages();

  // wparam holds the buttons as they stand after the event. The left button's release therefore
  // carries MK_RBUTTON alone, and the move ahead of the right press still carries only MK_LBUTTON.
  struct Want {
    uint32_t  message;
    uintptr_t wparam;
    int       x, y;
  } want[] = {
      {WM_MOUSEMOVE, 0, 10, 20},
      {WM_LBUTTONDOWN, MK_LBUTTON, 10, 20},
      {WM_MOUSEMOVE, MK_LBUTTON, 300, 40},
      {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 300, 40},
      {WM_LBUTTONUP, MK_RBUTTON, 300, 40},
      {WM_RBUTTONUP, 0, 300, 40},
      {WM_MBUTTONDOWN, MK_MBUTTON, 300, 40},
      {WM_MBUTTONUP, 0, 300, 40},
      {WM_MOUSEWHEEL, 120u << 16, 300, 40},               // no window: screen = window pixels
      {WM_MOUSEWHEEL, (uintptr_t)0xFF10u << 16, 300, 40},  // -240 as a 16-bit word
      {WM_MOUSEMOVE, 0, -5, -7},
      {WM_MOUSEMOVE, MK_SHIFT | MK_CONTROL, 1, 2},
  };
  // Keeps the mouse range only, so that the positions in this list match the rows of want.
  std::vector<RecordedMessage> mouse;
  for (const RecordedMessage& m : recorded())
    if (m.message >= WM_MOUSEMOVE && m.message <= WM_MOUSEWHEEL) mouse.push_back(m);
  ASSERT_EQ(mouse.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(mouse[i].message, want[i].message) << i;
    EXPECT_EQ(mouse[i].wparam, want[i].wparam) << i;
    // The coordinates must be read as signed words; unsigned, the x of -5 would come out as 65531.
    EXPECT_EQ(SYS_lparam_x(mouse[i].lparam), want[i].x) << i;
    EXPECT_EQ(SYS_lparam_y(mouse[i].lparam), want[i].y) << i;
  }
  // 8, 9 and 10 are row numbers in want: the two wheel turns and the move off the top left. A row
  // added above them shifts these indexes.
  EXPECT_EQ(SYS_wheel_delta(mouse[8].wparam), 120);
  EXPECT_EQ(SYS_wheel_delta(mouse[9].wparam), -240);
  // y is the high word and x the low one: -7 is 0xFFF9 and -5 is 0xFFFB.
  EXPECT_EQ((uint32_t)mouse[10].lparam, 0xFFF9FFFBu) << "-5, -7 as two 16-bit words";
}

TEST_F(WindowLayer, SdlMouseEventsBecomeMessages) {
  start_video();
  SDL_Event e = {};
  e.type      = SDL_MOUSEMOTION;
  e.motion.x  = 640;
  e.motion.y  = 2;
  SDL_PushEvent(&e);
  e          = {};
  e.type     = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 640;
  e.button.y = 2;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_X1;  // side buttons have no message
  SDL_PushEvent(&e);
  e         = {};
  e.type    = SDL_MOUSEWHEEL;
  // SDL counts notches where Windows counts 120 to a notch, so -2 has to arrive as -240.
  e.wheel.y = -2;  // two notches towards the user
  SDL_PushEvent(&e);
  SYS_pump_messages();
  auto moves = recorded_of(WM_MOUSEMOVE);
  // Only the first move is pinned down. The side button and wheel events are zeroed apart from the
  // fields set, so they do not repeat the position 640, 2.
  ASSERT_GE(moves.size(), 1u);
  EXPECT_EQ(moves[0].lparam, SYS_make_lparam(640, 2));
  auto downs = recorded_of(WM_RBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].wparam, (uintptr_t)MK_RBUTTON);
  // Mouse buttons are part of the key state too, and no release was sent, so the button still
  // counts as held.
  EXPECT_TRUE(SYS_key_down(VK_RBUTTON));
  auto wheels = recorded_of(WM_MOUSEWHEEL);
  ASSERT_EQ(wheels.size(), 1u);
  EXPECT_EQ(SYS_wheel_delta(wheels[0].wparam), -240);
  // Together with the single right press above, this shows that the side button was not taken for
  // one of the three known ones.
  EXPECT_EQ(recorded_of(WM_LBUTTONDOWN).size() + recorded_of(WM_MBUTTONDOWN).size(), 0u);
}

// ---------------------------------------------------------------------------
// Close, paint, and the pump itself
// ---------------------------------------------------------------------------
TEST_F(WindowLayer, CloseAndPaintComeOnlyWhenAskedFor) {
  // Pumped once before the video system is started and once after it; both have to be harmless.
  SYS_pump_messages();
  start_video();
  SYS_pump_messages();
  EXPECT_TRUE(recorded().empty()) << "an idle pump sends nothing, WM_PAINT included";

  SysInput in;
  in.kind = SYS_IN_EXPOSE;
  SYS_inject_input(in);
  in.kind = SYS_IN_CLOSE;
  SYS_inject_input(in);
  SDL_Event e = {};
  e.type      = SDL_QUIT;
  SDL_PushEvent(&e);
  SYS_pump_messages();
  // The two requests to close come from different sources and are not merged into one.
  ASSERT_EQ(recorded().size(), 3u);
  EXPECT_EQ(recorded()[0].message, WM_CLOSE) << "SDL's quit comes first: real events before injected";
  EXPECT_EQ(recorded()[1].message, WM_PAINT);
  EXPECT_EQ(recorded()[2].message, WM_CLOSE);
}

TEST_F(WindowLayer, SigtermAndSigintBecomeClose) {
  for (int sig : {SIGTERM, SIGINT}) {
    recorded().clear();
    // raise returns only after the handler has run, so an empty record afterwards shows that the
    // message is left to the pump. Without a handler in place the signal's default action would
    // end the test program.
    ASSERT_EQ(raise(sig), 0);
    EXPECT_TRUE(recorded().empty()) << "nothing runs inside the signal";
    SYS_pump_messages();
    ASSERT_EQ(recorded().size(), 1u) << sig;
    EXPECT_EQ(recorded()[0].message, WM_CLOSE);
    // The request is used up by the first pump and must not be delivered again.
    SYS_pump_messages();
    EXPECT_EQ(recorded().size(), 1u) << "one signal, one close";
    // Taken once, the handler is the system's again: re-register for the next.
    SYS_unregister_window_class();
    ASSERT_TRUE(SYS_register_window_class("Kavrel", recording_proc));
  }
}

TEST(WindowLayerDeath, SecondSignalOnlyAsksAgain) {
  // "timeout" sends SIGTERM twice (to the process and to its group): the
  // second must not end a program that is still writing its preferences.
  // Caught for the process, the signals stay caught after the class goes.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in a child process, since a signal that is not caught would end it. Exit
  // code 2 stands for a wrong number of closes, which keeps that apart from death by a signal. Two
  // SIGTERMs before one pump count as a single close.
  EXPECT_EXIT(
      {
        SYS_catch_close_signals();
        SYS_register_window_class("Kavrel", recording_proc);
        recorded().clear();
        raise(SIGTERM);
        raise(SIGTERM);
        SYS_pump_messages();
        const size_t closes = recorded().size();
        SYS_unregister_window_class();
        raise(SIGINT);  // during shut-down
        SYS_exit_now(closes == 1 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

// The modal loops of alerts and file pickers drain messages from inside the
// window procedure; every message still arrives once, in order.
static int s_nested_depth = 0;
// Records first and pumps afterwards, so that a message stands ahead of those its nested pump
// delivers. The depth counter allows one level: while 'A' is being handled the inner pump brings
// 'B' and 'C', and these do not pump again.
static intptr_t nesting_proc(HWND__* w, uint32_t m, uintptr_t wp, intptr_t lp) {
  recorded().push_back({m, wp, lp, false, w});
  if (m == WM_KEYDOWN && s_nested_depth == 0) {
    ++s_nested_depth;
    SYS_pump_messages();
    --s_nested_depth;
  }
  return 0;
}

TEST_F(WindowLayer, PumpIsReentrant) {
  // Swaps the window procedure for this test; nesting_proc writes to the same record.
  SYS_unregister_window_class();
  ASSERT_TRUE(SYS_register_window_class("Kavrel", nesting_proc));
  for (int vk : {'A', 'B', 'C'}) inject_key(vk, true);
  SYS_pump_messages();
  // A key delivered again by the outer pump would make this more than 3, and one lost in the inner
  // pump would make it less.
  ASSERT_EQ(recorded().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(recorded()[i].wparam, (uintptr_t)('A' + i));
}

static int s_counted = 0;
// Counts and stores nothing, because adding to the record could allocate and spoil the
// measurement.
static intptr_t counting_proc(HWND__*, uint32_t, uintptr_t, intptr_t) {
  ++s_counted;
  return 0;
}

TEST_F(WindowLayer, PumpAllocatesNothing) {
  // A negative count means that allocations are not being counted in this build.
  if (test_alloc_count() < 0) GTEST_SKIP() << "no allocation counter under sanitizers";
  SYS_unregister_window_class();
  ASSERT_TRUE(SYS_register_window_class("Kavrel", counting_proc));
  s_counted = 0;
  start_video();
  // Even turns press a letter and odd turns release one that may not be down; a release gives a
  // message in either case.
  for (int i = 0; i < 50; ++i) {
    inject_key('A' + i % 26, i % 2 == 0);
    inject_mouse(SYS_IN_MOUSEMOVE, i, i);
  }
  SDL_Event e = {};
  e.type      = SDL_MOUSEMOTION;
  SDL_PushEvent(&e);
  // Taken after the queues are filled, so that only allocations made by the pump itself are
  // measured.
  const int64_t before = test_alloc_count();
  SYS_pump_messages();
  EXPECT_EQ(test_alloc_count(), before);
  // 50 keys, 50 injected moves and the one SDL motion. The motion and the first injected move are
  // both at 0, 0, and both still count.
  EXPECT_EQ(s_counted, 101);
}

// ---------------------------------------------------------------------------
// The watched socket
// ---------------------------------------------------------------------------
static int udp_socket_on_loopback(sockaddr_in* addr) {
  // Returns a socket that the caller must close, or -1 on failure with *addr left untouched.
  int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (fd < 0) return -1;
  sockaddr_in a       = {};
  a.sin_family        = AF_INET;
  a.sin_addr.s_addr   = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port. getsockname then reads the choice back, so *addr can
  // be used as a destination.
  a.sin_port          = 0;
  socklen_t len       = sizeof a;
  if (bind(fd, (sockaddr*)&a, sizeof a) != 0 || getsockname(fd, (sockaddr*)&a, &len) != 0) {
    close(fd);
    return -1;
  }
  *addr = a;
  return fd;
}

TEST_F(WindowLayer, ReadableSocketSendsItsNotification) {
  sockaddr_in addr;
  const int   fd = udp_socket_on_loopback(&addr);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(SYS_watch_socket(fd, WM_USER));
  SYS_pump_messages();
  EXPECT_TRUE(recorded().empty()) << "nothing to read, nothing sent";

  const char pkt[] = "DATA";
  // The socket sends to its own address, so one descriptor serves as both ends.
  ASSERT_EQ(sendto(fd, pkt, 4, 0, (sockaddr*)&addr, sizeof addr), 4);
  ASSERT_EQ(sendto(fd, pkt, 4, 0, (sockaddr*)&addr, sizeof addr), 4);
  SYS_pump_messages();
  auto notes = recorded_of(WM_USER);
  // Two datagrams are waiting, yet one pump reports the socket once; the notification does not
  // count packets.
  ASSERT_EQ(notes.size(), 1u) << "one notification per drain";
  EXPECT_EQ(notes[0].wparam, (uintptr_t)fd);
  EXPECT_EQ(notes[0].lparam, (intptr_t)FD_READ) << "exactly 1: data, no error";

  // The network code reads until a read fails: the socket must not block.
  char buf[16];
  EXPECT_EQ(recv(fd, buf, sizeof buf, 0), 4);
  SYS_pump_messages();
  // No new datagram came in between. The pump goes by what is waiting, so a reader that takes only
  // one packet is told again.
  EXPECT_EQ(recorded_of(WM_USER).size(), 2u) << "data still waiting: notified again";
  EXPECT_EQ(recv(fd, buf, sizeof buf, 0), 4);
  // On a blocking socket this call would hang the test, as both datagrams have been read.
  EXPECT_EQ(recv(fd, buf, sizeof buf, 0), -1);
  EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
  SYS_pump_messages();
  EXPECT_EQ(recorded_of(WM_USER).size(), 2u);

  // Leaves data waiting on purpose: the silence after the next pump can then only mean that the
  // watch has ended.
  ASSERT_EQ(sendto(fd, pkt, 4, 0, (sockaddr*)&addr, sizeof addr), 4);
  // A descriptor of -1 ends the watch, and that counts as success.
  ASSERT_TRUE(SYS_watch_socket(-1, WM_USER));
  SYS_pump_messages();
  EXPECT_EQ(recorded_of(WM_USER).size(), 2u) << "no longer watched";
  close(fd);
}

TEST_F(WindowLayer, SocketErrorRidesInTheHighWord) {
  // A datagram to a port nobody listens on comes back as "connection
  // refused" on a connected socket.
  sockaddr_in dead;
  // Binding and closing at once yields a loopback port number that was free a moment ago, so
  // nobody should be listening on it.
  int         gone = udp_socket_on_loopback(&dead);
  ASSERT_GE(gone, 0);
  close(gone);
  sockaddr_in self;
  const int   fd = udp_socket_on_loopback(&self);
  ASSERT_GE(fd, 0);
  // connect on a UDP socket sends nothing. It fixes the peer, and that is what lets the system
  // report the refusal on this socket.
  ASSERT_EQ(connect(fd, (sockaddr*)&dead, sizeof dead), 0);
  ASSERT_TRUE(SYS_watch_socket(fd, WM_USER));
  ASSERT_EQ(send(fd, "PING", 4, 0), 4);
  // The refusal comes back in its own time, so the wait is up to 100 rounds of 5 ms, and it ends
  // at the first notification.
  for (int i = 0; i < 100 && recorded_of(WM_USER).empty(); ++i) {
    SYS_sleep_ms(5);
    SYS_pump_messages();
  }
  auto notes = recorded_of(WM_USER);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(SYS_loword((uintptr_t)notes[0].lparam), (int)FD_READ);
  // The event is in the low word and the error in the high word. On Linux ECONNREFUSED is 111, so
  // lparam is 111 * 65536 + 1 = 0x006F0001.
  EXPECT_EQ(SYS_hiword((uintptr_t)notes[0].lparam), ECONNREFUSED);
  SYS_pump_messages();
  EXPECT_EQ(recorded_of(WM_USER).size(), 1u) << "reading the error cleared it";
  // The watch ends before the close, because the system may give the same descriptor number to the
  // next file opened.
  SYS_watch_socket(-1, WM_USER);
  close(fd);
}
