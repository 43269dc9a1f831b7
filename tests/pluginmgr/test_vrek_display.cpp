// test_vrek_display.cpp -- plug-in windows and the mouse, draw callbacks and
// the drawing codes, key routing, hot keys and menus, through the built
// VREK.so: the tests' own callbacks run as the relay plug-in, the display
// probe is loaded from its folder by the manager's own loading, and keys are
// built by the window layer from injected key presses.

#include <gtest/gtest.h>

#include <map>

#include "../plugins/probe_plugin.h"
#include "display_host.h"
#include "platform/sys_input.h"
#include "platform/sys_keylayout.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"

namespace {

// ---------------------------------------------------------------------------
// The tests' windows: refcon = index into these
// ---------------------------------------------------------------------------
const char*  kWinName[] = {"A", "B", "C", "D"};
// Handles land in the slot whose number is also the window's refcon, so a callback can be traced
// to its letter from either value. The slots are globals and keep old handles until MakeWindow
// overwrites them.
VREKWindowID gWin[4];
// What each window answers to a mouse call: 1 takes it, 0 lets it through to the window behind. It
// outlives a test, so set it before any press that depends on it.
int32_t      gMouseAnswer[4];

// Null is tested first because unused slots of gWin are null too, and the search would otherwise
// name a null handle after the first empty slot. A handle found in no slot gives "?".
const char* NameOf(VREKWindowID w) {
  if (!w) return "null";
  for (int i = 0; i < 4; ++i)
    if (gWin[i] == w) return kWinName[i];
  return "?";
}
// The refcon holds a small number cast to a pointer; it must not be dereferenced.
int Index(void* refcon) { return (int)(intptr_t)refcon; }

// Records the call by handle but picks the answer by refcon. In the recorded text status 1 is a
// press, 2 a drag and 3 the release.
int32_t WinMouse(VREKWindowID w, int32_t x, int32_t y, int32_t status, void* refcon) {
  Heard("%s mouse %d %d %d", NameOf(w), x, y, status);
  return gMouseAnswer[Index(refcon)];
}
// The first letter is the window being called, from its refcon; the second is the handle it was
// passed. They differ when focus is lost: "A key B ... losing 1" means A was told that B takes
// over. The casts to unsigned keep codes above 127, such as 181, from printing as negative.
void WinKey(VREKWindowID w, char ch, int32_t flags, char vkey, void* refcon, int32_t losing) {
  Heard("%s key %s %d %d %d losing %d", kWinName[Index(refcon)], NameOf(w), (unsigned char)ch, flags,
        (unsigned char)vkey, losing);
}
void WinDraw(VREKWindowID w, void* refcon) {
  (void)refcon;
  Heard("%s draw", NameOf(w));
}

// Windows are made as the relay plug-in.
void MakeWindow(DisplayRun& run, VREKPluginID as, int i, int l, int t, int r, int b, int visible = 1) {
  // The window is created with the given plug-in as the caller, which makes that plug-in its
  // owner; disabling the plug-in later affects the window.
  run.as(as, [&] {
    gWin[i] = VREK_FN(VREKCreateWindow)(l, t, r, b, visible, WinDraw, WinKey, WinMouse, (void*)(intptr_t)i);
  });
}

// Empties the record as it reads it, so each expectation covers just the calls since the previous
// one. A bare Joined() throws away what an earlier step left.
std::string Joined() {
  std::string s;
  for (const std::string& h : gHeard) s += h + "; ";
  gHeard.clear();
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Windows and the mouse
// ---------------------------------------------------------------------------

// A behind B; B in front. Steps run in order, each with the answers the two
// windows give, the host's answer and what the windows heard.
TEST(VrekWindows, PressesDragsAndReleases) {
  DisplayRun         run({"relay"});
  const VREKPluginID relay = run.id("relay.tvk");
  MakeWindow(run, relay, 0, 0, 100, 100, 0);     // A: x 0..100, y 0..100
  MakeWindow(run, relay, 1, 50, 150, 150, 50);   // B: x 50..150, y 50..150, in front
  // Both hooks answer for the simulator: 0 from the click hook means a plug-in window took the
  // event, 1 means the simulator keeps it.
  auto click   = VREK_FN(VREKMouseClickHook);
  auto drawing = VREK_FN(VREKDoDrawingHook);
  struct Step {
    const char* what;
    int         x, y, down;  // down -1: a frame's code 20 with the pointer at (x, y)
    int32_t     a, b;        // the windows' answers to a press
    int32_t     answer;
    const char* heard;
  } steps[] = {
      {"the front window passes, the one behind takes the press", 60, 60, 1, 1, 0, 0,
       "B mouse 60 60 1; A mouse 60 60 1; "},
      {"a drag goes to the capture wherever the pointer is", 300, -20, -1, 1, 0, 1, "A mouse 300 -20 2; "},
      {"so does the release, and it ends the capture", 500, 500, 0, 1, 0, 0, "A mouse 500 500 3; "},
      {"a release without capture is the simulator's", 60, 60, 0, 1, 0, 1, ""},
      {"no drag without capture", 60, 60, -1, 1, 0, 1, ""},
      {"right edge of B and outside A: no window", 150, 60, 1, 1, 1, 1, ""},
      {"top edge of B: no window", 120, 150, 1, 1, 1, 1, ""},
      {"left and bottom edges are inside", 50, 50, 1, 1, 1, 0, "B mouse 50 50 1; "},
      {"B's release", 0, 0, 0, 1, 1, 0, "B mouse 0 0 3; "},
      {"a corner of A alone", 0, 99, 1, 1, 1, 0, "A mouse 0 99 1; "},
      {"A's release", 0, 0, 0, 1, 1, 0, "A mouse 0 0 3; "},
  };
  // The rows share the capture state, so they can't be reordered: a press that a window takes
  // makes it the capture, and the following drag and release rows rely on that. Bounds are half
  // open: B covers x 50 to 149 and y 50 to 149, so (150, 60) misses it and (50, 50) hits it.
  for (const Step& s : steps) {
    gMouseAnswer[0] = s.a;
    gMouseAnswer[1] = s.b;
    int32_t answer;
    if (s.down < 0) {
      // A drag has no call of its own. The manager reads the pointer from the host during code 20,
      // so the position is placed in the host and not passed as an argument.
      gDispHost.mouse_x = s.x;
      gDispHost.mouse_y = s.y;
      answer            = drawing(20);
      ASSERT_EQ(answer, 1) << s.what;
      answer = gHeard.empty() ? 1 : 1;  // code 20 always answers 1
      (void)answer;
      // what the windows heard is the drag, besides their drawing
      std::string heard;
      // Code 20 also draws the visible windows, so their "draw" entries are left out before
      // comparing with the row's mouse text.
      for (const std::string& h : gHeard)
        if (h.find("draw") == std::string::npos) heard += h + "; ";
      gHeard.clear();
      EXPECT_EQ(heard, s.heard) << s.what;
      continue;
    }
    answer = click(s.x, s.y, s.down);
    EXPECT_EQ(answer, s.answer) << s.what;
    EXPECT_EQ(Joined(), s.heard) << s.what;
  }
  // The drag read the pointer with the manager's flag 0.
  EXPECT_EQ(gDispHost.location_flags, std::vector<int32_t>({0}));
  // Hidden, B lets the press through to A.
  run.as(relay, [&] { VREK_FN(VREKSetWindowIsVisible)(gWin[1], 0); });
  // The press below makes A the capture again, which the destroy step after it needs.
  gMouseAnswer[0] = 1;
  EXPECT_EQ(click(60, 60, 1), 0);
  EXPECT_EQ(Joined(), "A mouse 60 60 1; ");
  // Destroying the capture window drops the capture without a release.
  run.as(relay, [&] { VREK_FN(VREKDestroyWindow)(gWin[0]); });
  // With the capture gone the release counts as one without a capture: the answer is 1 and neither
  // window hears status 3.
  EXPECT_EQ(click(60, 60, 0), 1);
  EXPECT_EQ(Joined(), "");
}

TEST(VrekWindows, OrderFrontAndExports) {
  DisplayRun         run({"relay"});
  const VREKPluginID relay = run.id("relay.tvk");
  MakeWindow(run, relay, 0, 0, 10, 10, 0);
  MakeWindow(run, relay, 1, 0, 10, 10, 0);
  MakeWindow(run, relay, 2, 0, 10, 10, 0);  // C front, then B, then A
  auto front = VREK_FN(VREKIsWindowInFront);
  EXPECT_EQ(front(gWin[2]), 1) << "the newest window is in front";
  EXPECT_EQ(front(gWin[0]), 0);
  // The order from the front is now A, C, B, which the checks below build on.
  VREK_FN(VREKBringWindowToFront)(gWin[0]);
  EXPECT_EQ(front(gWin[0]), 1) << "the back window brought to the front";
  VREK_FN(VREKSetWindowIsVisible)(gWin[0], 0);
  EXPECT_EQ(front(gWin[0]), 0) << "hidden: not in front";
  EXPECT_EQ(front(gWin[2]), 1) << "the first visible window behind it is";
  EXPECT_EQ(VREK_FN(VREKGetWindowIsVisible)(gWin[0]), 0);
  // Code 20 draws back to front, hidden windows not at all.
  EXPECT_EQ(VREK_FN(VREKDoDrawingHook)(20), 1);
  // From back to front the list is B, C, A. A is hidden, which leaves B and then C.
  EXPECT_EQ(Joined(), "B draw; C draw; ");
  // Geometry and refcon; null outputs skipped; unregistered handles ignored.
  VREK_FN(VREKSetWindowGeometry)(gWin[1], -5, 700, 300, 400);
  int32_t l = 0, t = 0, r = 0, b = 0;
  VREK_FN(VREKGetWindowGeometry)(gWin[1], &l, &t, &r, &b);
  EXPECT_EQ(std::vector<int32_t>({l, t, r, b}), std::vector<int32_t>({-5, 700, 300, 400}));
  VREK_FN(VREKGetWindowGeometry)(gWin[1], nullptr, &t, nullptr, nullptr);
  int  stale_storage = 0;
  // The address of a local variable serves as a handle that is not null and was not handed out by
  // the manager.
  void* stale        = &stale_storage;
  // A marker value: if the call wrote anything for the unknown handle, 77 would be gone.
  l                  = 77;
  VREK_FN(VREKGetWindowGeometry)(stale, &l, nullptr, nullptr, nullptr);
  EXPECT_EQ(l, 77);
  EXPECT_EQ(VREK_FN(VREKGetWindowIsVisible)(stale), 0);
  EXPECT_EQ(VREK_FN(VREKGetWindowRefCon)(stale), nullptr);
  EXPECT_EQ(front(stale), 0);
  VREK_FN(VREKSetWindowRefCon)(gWin[1], (void*)(intptr_t)3);
  EXPECT_EQ(VREK_FN(VREKGetWindowRefCon)(gWin[1]), (void*)(intptr_t)3);
  // These two calls have no result to check; the test needs them to return without disturbing
  // anything.
  VREK_FN(VREKDestroyWindow)(stale);
  VREK_FN(VREKBringWindowToFront)(stale);
  // Screen size and pointer: the pointer read adds 1 as the third argument.
  int32_t w = 0, h = 0, x = 0, y = 0;
  VREK_FN(VREKGetScreenSize)(&w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  gDispHost.mouse_x = 12;
  gDispHost.mouse_y = 34;
  VREK_FN(VREKGetMouseLocation)(&x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
  // One entry, although code 20 ran earlier in this test: without a capture the drawing hook
  // doesn't read the pointer.
  EXPECT_EQ(gDispHost.location_flags, std::vector<int32_t>({1}));
}

TEST(VrekWindows, FocusHandOver) {
  DisplayRun         run({"relay"});
  const VREKPluginID relay = run.id("relay.tvk");
  MakeWindow(run, relay, 0, 0, 10, 10, 0);
  MakeWindow(run, relay, 1, 0, 10, 10, 0);
  auto take = VREK_FN(VREKTakeKeyboardFocus);
  take(gWin[0]);
  EXPECT_EQ(Joined(), "") << "nobody had the focus";
  take(gWin[1]);
  EXPECT_EQ(Joined(), "A key B 0 0 0 losing 1; ") << "one call, the new window's handle";
  take(gWin[1]);
  EXPECT_EQ(Joined(), "") << "already there";
  int stale_storage = 0;
  // This takes the focus from B and gives it to no window, so the next take of B has nobody to
  // notify.
  take(&stale_storage);
  EXPECT_EQ(Joined(), "B key ? 0 0 0 losing 1; ")
      << "an unknown handle is no window; the losing callback still gets the handle given";
  take(gWin[1]);
  VREK_FN(VREKSetWindowIsVisible)(gWin[1], 0);
  EXPECT_EQ(Joined(), "B key null 0 0 0 losing 1; ") << "hiding the focus window";
  VREK_FN(VREKSetWindowIsVisible)(gWin[1], 1);
  // 256 is WM_KEYDOWN, and the last argument carries scan code 0x10 in bits 16 and up with a
  // repeat count of 1. Answer 1 means no window consumed the key, which is how the test sees that
  // B didn't regain the focus.
  EXPECT_EQ(VREK_FN(VREKKeyPressHook)(256, 'Q', 0x10 << 16 | 1), 1) << "showing it gives nothing back";
  take(gWin[0]);
  VREK_FN(VREKDestroyWindow)(gWin[0]);
  EXPECT_EQ(Joined(), "A key null 0 0 0 losing 1; ") << "destroying the focus window";
  // A window of a disabled plug-in cannot take the focus.
  take(gWin[1]);
  Joined();
  VREK_FN(VREKDisablePlugin)(relay);
  EXPECT_EQ(Joined(), "B key null 0 0 0 losing 1; ") << "disabling hands the focus back";
  take(gWin[1]);
  // The handle is still registered, but its owner is disabled, so the focus stays with nobody and
  // B hears neither the key nor a losing call.
  EXPECT_EQ(VREK_FN(VREKKeyPressHook)(256, 'Q', 0x10 << 16 | 1), 1) << "refused: the keys stay the simulator's";
  EXPECT_EQ(Joined(), "");
}

// ---------------------------------------------------------------------------
// Draw callbacks and the drawing codes
// ---------------------------------------------------------------------------
namespace {
// Phase 5 before has key 11 and phase 5 after has key 10. The map is shared by the drawing tests,
// so each one clears it at its end.
std::map<int, int32_t> gDrawAnswer;  // phase * 2 + is_before -> answer (default 1)

int32_t DrawRec(int32_t phase, int32_t before, void*) {
  Heard("%c%d", before ? 'B' : 'A', phase);
  auto it = gDrawAnswer.find(phase * 2 + before);
  return it == gDrawAnswer.end() ? 1 : it->second;
}
// A second function address makes this a separate registration beside DrawRec, and it answers 1
// whatever gDrawAnswer holds.
int32_t DrawOther(int32_t phase, int32_t before, void*) {
  Heard("other %c%d", before ? 'B' : 'A', phase);
  return 1;
}
}  // namespace

TEST(VrekDrawing, CodesRunTheirPhaseSidesInOrder) {
  DisplayRun         run({"relay"});
  const VREKPluginID relay = run.id("relay.tvk");
  run.as(relay, [&] {
    // Both sides of all twelve phases are registered, so any side a code runs shows up in the
    // record.
    for (int phase = 0; phase <= 55; phase += 5) {
      EXPECT_EQ(VREK_FN(VREKRegisterDrawCallback)(DrawRec, phase, 1, nullptr), 1);
      EXPECT_EQ(VREK_FN(VREKRegisterDrawCallback)(DrawRec, phase, 0, nullptr), 1);
    }
  });
  gDrawAnswer = {{5 * 2 + 1, 2},    // even: code 2 answers 0
                 {10 * 2 + 1, 3},   // odd: code 4 answers 1
                 {30 * 2 + 1, 0},   // code 12 answers 1 whatever before 30 says
                 {35 * 2 + 1, 0},   // code 13: after 35 still runs, answer 0
                 {40 * 2 + 0, 0}};  // an after side never reaches the host
  // Codes 2 to 11 walk phases 5 to 25, even codes running the before side and odd ones the after
  // side: code 6 is 5 * (6 / 2) = 15, before. Codes 1, 12, 13 and 18 run both sides of one phase.
  // Phase 55 comes at code 18, ahead of phase 50 at codes 19 and 20.
  struct Case {
    int         code;
    const char* heard;
    int32_t     answer;
  } cases[] = {
      {-1, "", 1}, {0, "", 1},
      {1, "B0; A0; ", 1}, {2, "B5; ", 0}, {3, "A5; ", 1}, {4, "B10; ", 1}, {5, "A10; ", 1},
      {6, "B15; ", 1}, {7, "A15; ", 1}, {8, "B20; ", 1}, {9, "A20; ", 1}, {10, "B25; ", 1},
      {11, "A25; ", 1}, {12, "B30; A30; ", 1}, {13, "B35; A35; ", 0}, {14, "B40; ", 1},
      {15, "A40; ", 1}, {16, "B45; ", 1}, {17, "A45; ", 1}, {18, "B55; A55; ", 1},
      {19, "B50; ", 1}, {20, "A50; ", 1}, {21, "", 1}, {1000, "", 1},
  };
  for (const Case& c : cases) {
    // The answers show that just the lowest bit of a before callback's result counts: 2 turns into
    // 0 for code 2, and 3 into 1 for code 4.
    EXPECT_EQ(VREK_FN(VREKDoDrawingHook)(c.code), c.answer) << "code " << c.code;
    EXPECT_EQ(Joined(), c.heard) << "code " << c.code;
  }
  gDrawAnswer.clear();
}

TEST(VrekDrawing, RegistrationRules) {
  DisplayRun         run({"relay", "relay:relay2.tvk"});
  // Two plug-ins are needed because the owner is one of the five fields that identify a
  // registration, with the function, phase, side and refcon.
  const VREKPluginID one = run.id("relay.tvk"), two = run.id("relay2.tvk");
  ASSERT_GT(one, 0);
  ASSERT_GT(two, 0);
  auto reg   = VREK_FN(VREKRegisterDrawCallback);
  auto unreg = VREK_FN(VREKUnregisterDrawCallback);
  run.as(one, [&] {
    EXPECT_EQ(reg(DrawRec, 20, 1, nullptr), 1);
    EXPECT_EQ(reg(DrawRec, 20, 1, nullptr), 0) << "the same five fields";
    EXPECT_EQ(reg(DrawRec, 20, 1, (void*)1), 1) << "another refcon";
    EXPECT_EQ(reg(DrawRec, 7, 1, nullptr), 1) << "a phase no code runs";
    EXPECT_EQ(reg(DrawRec, 20, 2, nullptr), 1) << "a side no code runs";
  });
  run.as(two, [&] {
    EXPECT_EQ(reg(DrawRec, 20, 1, nullptr), 1) << "the same from another plug-in";
    // Removal compares the caller as well, so the second plug-in can't remove what the first one
    // registered with refcon 1.
    EXPECT_EQ(unreg(DrawRec, 20, 1, (void*)1), 0) << "another plug-in's registration";
    EXPECT_EQ(reg(DrawOther, 20, 1, nullptr), 1);
  });
  gDrawAnswer = {{20 * 2 + 1, 0}};
  // DrawRec answers 0 three times and DrawOther then answers 1. The result stays 0, so a later 1
  // doesn't undo an earlier 0, and a 0 doesn't stop the remaining callbacks.
  EXPECT_EQ(VREK_FN(VREKDoDrawingHook)(8), 0);
  EXPECT_EQ(Joined(), "B20; B20; B20; other B20; ") << "registration order; every one called";
  // A disabled plug-in's callbacks are skipped and leave the answer alone.
  VREK_FN(VREKDisablePlugin)(one);
  gDrawAnswer = {{20 * 2 + 1, 1}};
  EXPECT_EQ(VREK_FN(VREKDoDrawingHook)(8), 1);
  EXPECT_EQ(Joined(), "B20; other B20; ");
  VREK_FN(VREKEnablePlugin)(one);
  run.as(one, [&] { EXPECT_EQ(unreg(DrawRec, 20, 1, (void*)1), 1); });
  run.as(one, [&] { EXPECT_EQ(unreg(DrawRec, 20, 1, (void*)1), 0) << "found nothing"; });
  gDrawAnswer.clear();
  EXPECT_EQ(VREK_FN(VREKDoDrawingHook)(8), 1);
  // Left for phase 20 before are the first plug-in's null refcon entry and the second plug-in's
  // two. The entries for phase 7 and side 2 stay registered but unheard.
  EXPECT_EQ(Joined(), "B20; B20; other B20; ");
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------
namespace {
// Indexed by the sniffer's refcon: 1 passes the key on, 0 stops it there. A test that changes an
// entry must set it back to 1.
int32_t gSnifferAnswer[3] = {1, 1, 1};

// Prints character, flags and key code. In the flags 1 is Shift, 4 Control, 8 a fresh press and 16
// a release, so 9 is Shift with a press and 20 is Control with a release.
int32_t Sniff(char ch, int32_t flags, char vkey, void* refcon) {
  Heard("sniffer%d %d %d %d", Index(refcon), (unsigned char)ch, flags, (unsigned char)vkey);
  return gSnifferAnswer[Index(refcon)];
}
void Hot(void* refcon) { Heard("hot%d", Index(refcon)); }

// The window procedure of the key tests: every key message to the manager,
// each answer recorded.
std::vector<int32_t> gKeyAnswers;
// Every message, key messages included, goes on to the default procedure whatever the hook
// answered, so a consumed key shows up just in gKeyAnswers.
intptr_t             KeyProc(HWND__* w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m == WM_KEYDOWN || m == WM_KEYUP)
    gKeyAnswers.push_back(VREK_FN(VREKKeyPressHook)((int32_t)m, (int32_t)wp, (int32_t)lp));
  return SYS_def_window_proc(w, m, wp, lp);
}

// Presses (or releases) keys as the window layer delivers them.
void Keys(std::initializer_list<std::pair<int, bool>> keys) {
  for (const auto& k : keys) {
    SysInput in;
    in.kind = k.second ? SYS_IN_KEYDOWN : SYS_IN_KEYUP;
    in.vk   = k.first;
    SYS_inject_input(in);
  }
  // Cleared after injecting and before pumping, so the list holds one answer for each key message
  // delivered by this pump, in order.
  gKeyAnswers.clear();
  SYS_pump_messages();
}

class VrekKeys : public ::testing::Test {
protected:
  void SetUp() override {
    // Held keys and lock toggles live in the window layer and not in the fixture. Without a reset
    // a Caps Lock or Shift left by one test would change the characters in the next.
    SYS_test_reset_input();
    ASSERT_TRUE(SYS_register_window_class("Kavrel", KeyProc));
    ASSERT_EQ(SYS_keyboard_layout(0), 0x04090409u);  // the layout calls VREK.so finds in this program
  }
  void TearDown() override {
    SYS_unregister_window_class();
    SYS_test_reset_input();
  }
};
}  // namespace

TEST_F(VrekKeys, KeysAsTheWindowLayerBuildsThem) {
  DisplayRun         run({"relay"});
  const VREKPluginID relay = run.id("relay.tvk");
  run.as(relay, [&] { VREK_FN(VREKRegisterKeySniffer)(Sniff, 1, nullptr); });
  // Key state carries from row to row, so the order matters. Shift goes down in the second row and
  // up in the fourth, and A is still held in the third, which makes that press a repeat without
  // flag 8. Caps Lock stays on after its row and makes B 66 without any flag of its own. Shift,
  // Control and the lock keys answer 1 but aren't heard.
  struct Case {
    std::vector<std::pair<int, bool>> keys;
    std::vector<int32_t>              answers;
    const char*                       heard;
  } cases[] = {
      {{{VK_SHIFT, true}, {VK_SHIFT, false}}, {1, 1}, ""},
      {{{VK_SHIFT, true}, {'A', true}}, {1, 1}, "sniffer0 65 9 65; "},
      {{{'A', true}}, {1}, "sniffer0 65 1 65; "},  // auto-repeat: Shift only
      {{{'A', false}, {VK_SHIFT, false}}, {1, 1}, "sniffer0 65 17 65; "},
      {{{'A', true}, {'A', false}}, {1, 1}, "sniffer0 97 8 65; sniffer0 97 16 65; "},
      {{{VK_LEFT, true}}, {1}, "sniffer0 28 8 37; "},
      {{{VK_NUMLOCK, true}, {VK_NUMLOCK, false}, {VK_NUMPAD0 + 7, true}}, {1, 1, 1}, "sniffer0 55 8 103; "},
      {{{VK_F1, true}}, {1}, "sniffer0 112 8 112; "},
      {{{VK_CONTROL, true}, {'A', true}, {'A', false}, {VK_CONTROL, false}}, {1, 1, 1, 1},
       "sniffer0 1 12 65; sniffer0 1 20 65; "},
      {{{VK_CAPITAL, true}, {VK_CAPITAL, false}, {'B', true}}, {1, 1, 1}, "sniffer0 66 8 66; "},
      {{{VK_RETURN, true}}, {1}, "sniffer0 13 8 13; "},
      {{{VK_DIVIDE, true}}, {1}, "sniffer0 47 8 111; "},
      {{{VK_OEM_1, true}}, {1}, "sniffer0 59 8 181; "},
  };
  for (const Case& c : cases) {
    // An empty call injects nothing; it delivers messages still waiting so they can't be counted
    // in this row. It doesn't release keys that are held.
    Keys({});
    std::initializer_list<std::pair<int, bool>> none{};
    (void)none;
    // The same injection as in Keys, written out because a vector can't be passed as an
    // initializer list.
    for (const auto& k : c.keys) {
      SysInput in;
      in.kind = k.second ? SYS_IN_KEYDOWN : SYS_IN_KEYUP;
      in.vk   = k.first;
      SYS_inject_input(in);
    }
    gKeyAnswers.clear();
    SYS_pump_messages();
    EXPECT_EQ(gKeyAnswers, c.answers) << c.heard;
    EXPECT_EQ(Joined(), c.heard);
  }
}

// Every system virtual key alone (scan code 0, so the layout gives nothing):
// its plug-in code, against the lists of kept, dropped and moved codes.
TEST_F(VrekKeys, EveryVirtualKeyGivesItsPluginCode) {
  DisplayRun         run({"relay"});
  const VREKPluginID relay = run.id("relay.tvk");
  run.as(relay, [&] { VREK_FN(VREKRegisterKeySniffer)(Sniff, 0, nullptr); });
  // System codes that plug-ins receive unchanged. A code neither here nor in the moved list, such
  // as 108, reaches the sniffer as 0.
  auto kept = [](int v) {
    return v == 0 || v == 8 || v == 9 || v == 12 || v == 13 || v == 27 || (v >= 32 && v <= 57) ||
           (v >= 65 && v <= 90) || (v >= 96 && v <= 107) || (v >= 109 && v <= 135);
  };
  // System code to plug-in code. The result isn't unique: 192 and 223 both become 186.
  const std::map<int, int> moved = {{186, 181}, {187, 176}, {188, 183}, {189, 177}, {190, 185}, {191, 184},
                                    {192, 186}, {219, 179}, {220, 182}, {221, 178}, {222, 180}, {223, 186}};
  // Keyed by the plug-in code, not the system one: these keys get a character other than their own
  // number.
  const std::map<int, int> chars = {{37, 28}, {38, 30}, {39, 29}, {40, 31}, {110, '.'}};
  auto                     hook  = VREK_FN(VREKKeyPressHook);
  for (int vk = 0; vk < 256; ++vk) {
    // The hook is called directly, without the window procedure. With the last argument 0 the key
    // counts as a fresh press, hence flags 8 in each expected text.
    const int32_t answer = hook(256, vk, 0);
    EXPECT_EQ(answer, 1) << vk;
    if (vk == 16) {
      EXPECT_EQ(Joined(), "") << "Shift goes to the simulator";
      continue;
    }
    const int code = kept(vk) ? vk : moved.count(vk) ? moved.at(vk) : 0;
    // The character falls back to the system code and not to the moved one: key 186 is expected as
    // "186 8 181", and key 108, which is dropped, as "108 8 0".
    int       ch   = vk;
    if (chars.count(code)) ch = chars.at(code);
    // Number pad digits: 103 gives '0' + 7, which is 55.
    if (code >= 96 && code <= 105) ch = '0' + code - 96;
    char expect[64];
    std::snprintf(expect, sizeof expect, "sniffer0 %d 8 %d; ", ch, code);
    EXPECT_EQ(Joined(), expect) << "system key " << vk;
  }
  // A message that is neither down nor up, with nothing else: nothing to offer.
  EXPECT_EQ(hook(0x102, 0, 0), 1);
  EXPECT_EQ(Joined(), "");
}

TEST_F(VrekKeys, ConsumersInOrder) {
  DisplayRun         run({"relay", "relay:relay2.tvk"});
  const VREKPluginID one = run.id("relay.tvk"), two = run.id("relay2.tvk");
  VREKHotKeyID       first = nullptr, second = nullptr;
  run.as(one, [&] {
    // Registered ahead of the before-window sniffer but called after it: the second argument
    // decides the position, not the time of registration.
    VREK_FN(VREKRegisterKeySniffer)(Sniff, 0, (void*)2);  // after the windows
    EXPECT_EQ(VREK_FN(VREKRegisterKeySniffer)(Sniff, 1, nullptr), 1);
    EXPECT_EQ(VREK_FN(VREKRegisterKeySniffer)(Sniff, 1, nullptr), 0) << "a duplicate";
    first = VREK_FN(VREKRegisterHotKey)('A', 8, "first", Hot, (void*)0);
  });
  // The same combination is accepted again from another plug-in; which of the two fires is settled
  // when the key arrives.
  run.as(two, [&] { second = VREK_FN(VREKRegisterHotKey)('A', 8, "second", Hot, (void*)1); });
  auto hook = VREK_FN(VREKKeyPressHook);
  // Scan codes of A and B in bits 16 and up, with a repeat count of 1. No Shift is held, so the
  // characters are 97 and 98.
  const int32_t a_down = 0x1E << 16 | 1, b_down = 0x30 << 16 | 1;
  EXPECT_EQ(hook(256, 'A', a_down), 0);
  EXPECT_EQ(Joined(), "sniffer0 97 8 65; hot0; ") << "the first hot key of two";
  VREK_FN(VREKDisablePlugin)(one);
  // Disabling the first plug-in silences its sniffers too, which is why hot1 stands alone in the
  // record.
  EXPECT_EQ(hook(256, 'A', a_down), 0);
  EXPECT_EQ(Joined(), "hot1; ") << "its plug-in disabled, the second fires";
  VREK_FN(VREKEnablePlugin)(one);
  // A before-window sniffer answering 0 stops the key.
  gSnifferAnswer[0] = 0;
  EXPECT_EQ(hook(256, 'A', a_down), 0);
  EXPECT_EQ(Joined(), "sniffer0 97 8 65; ");
  gSnifferAnswer[0] = 1;
  // No consumer: the after-window sniffer sees it, the simulator gets it.
  EXPECT_EQ(hook(256, 'B', b_down), 1);
  EXPECT_EQ(Joined(), "sniffer0 98 8 66; sniffer2 98 8 66; ");
  // A focus window takes the key whatever it does; the after sniffer misses it.
  MakeWindow(run, one, 0, 0, 10, 10, 0);
  VREK_FN(VREKTakeKeyboardFocus)(gWin[0]);
  // A window's key callback returns nothing, so it has no way to decline: holding the focus is
  // enough to make the answer 0.
  EXPECT_EQ(hook(256, 'B', b_down), 0);
  EXPECT_EQ(Joined(), "sniffer0 98 8 66; A key A 98 8 66 losing 0; ");
  // Hot-key bookkeeping: ids stay unique; any plug-in may remove one.
  auto count = VREK_FN(VREKCountHotKeys);
  auto nth   = VREK_FN(VREKGetNthHotKey);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(nth(0), first);
  EXPECT_EQ(nth(1), second);
  EXPECT_EQ(nth(-1), nullptr);
  EXPECT_EQ(nth(2), nullptr);
  char    vkey = 0, description[64] = "";
  int32_t flags = 0, owner = 0;
  VREK_FN(VREKGetHotKeyInfo)(second, &vkey, &flags, description, &owner);
  EXPECT_EQ(vkey, 'A');
  EXPECT_EQ(flags, 8);
  EXPECT_STREQ(description, "second");
  EXPECT_EQ(owner, two);
  // Hot keys aren't tied to the caller the way draw callbacks are: the second plug-in removes the
  // first one's.
  run.as(two, [&] { VREK_FN(VREKUnregisterHotKey)(first); });
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(nth(0), second);
  flags = 99;
  VREK_FN(VREKGetHotKeyInfo)(first, nullptr, &flags, nullptr, nullptr);
  EXPECT_EQ(flags, 99) << "an unregistered id writes nothing";
  // Called with the id just removed; it has to be ignored.
  VREK_FN(VREKSetHotKeyCombination)(first, 'Z', 4);
  run.as(one, [&] {
    VREKHotKeyID again = VREK_FN(VREKRegisterHotKey)('C', 12, "ctrl c", Hot, (void*)0);
    EXPECT_NE(again, first) << "an id never comes back";
  });
}

TEST_F(VrekKeys, HotKeyWithControlFiresOnceAPress) {
  DisplayRun         run({"relay"});
  const VREKPluginID relay = run.id("relay.tvk");
  run.as(relay, [&] { VREK_FN(VREKRegisterHotKey)('A', 12, "ctrl a", Hot, (void*)0); });
  Keys({{VK_CONTROL, true}, {'A', true}, {'A', true}, {'A', false}, {VK_CONTROL, false}});
  // The second A is a repeat and lacks flag 8, so it carries 4 where the hot key wants 12 and goes
  // on to the simulator. The release carries 20 and doesn't match either.
  EXPECT_EQ(gKeyAnswers, std::vector<int32_t>({1, 0, 1, 1, 1}));
  EXPECT_EQ(Joined(), "hot0; ");
  run.as(relay, [&] { VREK_FN(VREKRegisterHotKey)('A', 8, "a", Hot, (void*)1); });
  Keys({{'A', true}, {'A', false}, {VK_SHIFT, true}, {'A', true}, {'A', false}, {VK_SHIFT, false}});
  // The plain press carries 8 and fires. With Shift held A carries 9, and since flags must be
  // equal, not merely contain the wanted bits, that press is left to the simulator.
  EXPECT_EQ(gKeyAnswers, std::vector<int32_t>({0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Joined(), "hot1; ") << "flags 9 is not flags 8";
}

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------
namespace {
void MenuRec(void* menu_refcon, void* item_refcon) { Heard("menu %d item %d", Index(menu_refcon), Index(item_refcon)); }
// Reads and empties the host's record of menu calls, as Joined does for the callbacks. The entries
// name menus and items by the host's own numbers, such as 2 and 5001.
std::string MenuCalls() {
  std::string s;
  for (const std::string& c : gDispHost.menu_calls) s += c + "; ";
  gDispHost.menu_calls.clear();
  return s;
}
}  // namespace

TEST(VrekMenus, ItemsChecksAndHooks) {
  DisplayRun         run({"relay", "relay:relay2.tvk"});
  const VREKPluginID one = run.id("relay.tvk"), two = run.id("relay2.tvk");
  EXPECT_EQ(MenuCalls(), "create 0 0 Plugins = 1; ") << "the Plugins menu, before any plug-in";
  VREKMenuID plugins = VREK_FN(VREKFindPluginsMenu)();
  ASSERT_NE(plugins, nullptr);
  VREKMenuID menu = nullptr;
  run.as(one, [&] {
    // The Plugins menu is host menu 1, so "create 1 3 Probe = 2" hangs the new menu under its item
    // 3 and gives it host number 2.
    menu = VREK_FN(VREKCreateMenu)("Probe", plugins, 3, MenuRec, (void*)7);
    EXPECT_EQ(VREK_FN(VREKAppendMenuItem)(menu, "first", (void*)10, 1), 0);
    EXPECT_EQ(VREK_FN(VREKAppendMenuItem)(menu, "second", (void*)11, 0), 1);
    // A separator takes an index as well: it is item 2 here, so 3 is the first index past the end.
    VREK_FN(VREKAppendMenuSeparator)(menu);
  });
  EXPECT_EQ(MenuCalls(), "create 1 3 Probe = 2; append 2 0 first 1 = 5001; append 2 1 second 0 = 5002; "
                         "append 2 2 - 0 = 5003; ");
  auto choose  = VREK_FN(VREKMenuHook);
  auto check   = VREK_FN(VREKCheckMenuHook);
  auto enabled = VREK_FN(VREKMenuItemEnabled);
  // The hook is given the host's item reference and has to find the owning menu from it; refcons 7
  // and 11 prove it reached the second item of this menu. Answer 0 says the choice was a
  // plug-in's.
  EXPECT_EQ(choose(gDispHost.item(5002)), 0);
  EXPECT_EQ(Joined(), "menu 7 item 11; ");
  int32_t mark = 99;
  EXPECT_EQ(check(gDispHost.menu(2), 0, &mark), 0);
  EXPECT_EQ(mark, -1) << "a new item has no check mark";
  VREK_FN(VREKCheckMenuItem)(menu, 0, VREK_MENU_CHECKED);
  EXPECT_EQ(check(gDispHost.menu(2), 0, &mark), 0);
  EXPECT_EQ(mark, 1);
  VREK_FN(VREKCheckMenuItem)(menu, 1, VREK_MENU_UNCHECKED);
  EXPECT_EQ(check(gDispHost.menu(2), 1, &mark), 0);
  EXPECT_EQ(mark, 0);
  int32_t state = -5;
  VREK_FN(VREKCheckMenuItemState)(menu, 1, &state);
  // The two sides count differently: the unchecked item reads 1 through the plug-in call but gives
  // the host a mark of 0.
  EXPECT_EQ(state, 1);
  // Item 1 disabled: reported so, and choosing it calls nothing.
  VREK_FN(VREKEnableMenuItem)(menu, 1, 0);
  EXPECT_EQ(enabled(gDispHost.menu(2), 1), 0);
  EXPECT_EQ(enabled(gDispHost.menu(2), 0), 1);
  // Still 0 for a disabled item: it belongs to a plug-in, so the simulator mustn't treat the
  // choice as its own.
  EXPECT_EQ(choose(gDispHost.item(5002)), 0);
  EXPECT_EQ(Joined(), "");
  // Not a plug-in item: 1, 1, 1; index -1 or past the items alike.
  mark = 99;
  EXPECT_EQ(choose(987654), 1);
  EXPECT_EQ(check(987654, 0, &mark), 1);
  EXPECT_EQ(enabled(987654, 0), 1);
  EXPECT_EQ(check(gDispHost.menu(2), -1, &mark), 1);
  EXPECT_EQ(enabled(gDispHost.menu(2), -1), 1);
  EXPECT_EQ(check(gDispHost.menu(2), 3, &mark), 1);
  EXPECT_EQ(enabled(gDispHost.menu(2), 3), 1);
  EXPECT_EQ(mark, 99);
  // Bad indexes and handles are refused silently.
  state = -5;
  VREK_FN(VREKCheckMenuItemState)(menu, 3, &state);
  VREK_FN(VREKCheckMenuItemState)(menu, -1, &state);
  EXPECT_EQ(state, -5);
  int stale = 0;
  EXPECT_EQ(VREK_FN(VREKAppendMenuItem)(&stale, "x", nullptr, 0), -1);
  VREK_FN(VREKSetMenuItemName)(menu, 9, "x", 0);
  VREK_FN(VREKEnableMenuItem)(&stale, 0, 0);
  EXPECT_EQ(MenuCalls(), "");
  // A disabled plug-in's items are disabled and call nothing.
  VREK_FN(VREKDisablePlugin)(one);
  EXPECT_EQ(enabled(gDispHost.menu(2), 0), 0);
  EXPECT_EQ(choose(gDispHost.item(5001)), 0);
  EXPECT_EQ(Joined(), "");
  VREK_FN(VREKEnablePlugin)(one);
  // Only the owner clears or destroys.
  run.as(two, [&] {
    VREK_FN(VREKClearAllMenuItems)(menu);
    VREK_FN(VREKDestroyMenu)(menu);
  });
  EXPECT_EQ(MenuCalls(), "");
  // The item is still known to the manager, so the other plug-in's clear had no effect. Joined
  // then discards the callback this choice made.
  EXPECT_EQ(choose(gDispHost.item(5001)), 0);
  Joined();
  run.as(one, [&] {
    VREK_FN(VREKSetMenuItemName)(menu, 0, "renamed", 4);
    // Clearing doesn't remove the host's items; it sets each title to an empty string. The item
    // added next has index 0 again but a new host number, 5004.
    VREK_FN(VREKClearAllMenuItems)(menu);
    EXPECT_EQ(VREK_FN(VREKAppendMenuItem)(menu, "again", (void*)12, 0), 0) << "indexes start again";
  });
  EXPECT_EQ(MenuCalls(), "title 2 0 'renamed' 4; title 2 0 '' 0; title 2 1 '' 0; title 2 2 '' 0; "
                         "append 2 0 again 0 = 5004; ");
  EXPECT_EQ(choose(gDispHost.item(5001)), 1) << "a cleared item is no longer a plug-in's";
  // The unload destroys every menu, the Plugins menu too, then makes a new one.
  run.shutdown();
  EXPECT_EQ(MenuCalls(), "destroy 1; title 2 0 '' 0; destroy 2; create 0 0 Plugins = 3; ")
      << "the relays' menu goes with them";
  // A handle to the Plugins menu doesn't survive the unload and must be looked up again.
  EXPECT_NE(VREK_FN(VREKFindPluginsMenu)(), plugins);
}

TEST(VrekMenus, OlderSmallerTableIsNeverAskedToDestroy) {
  // The second argument sets up the smaller table that the test's name speaks of; the rest is an
  // ordinary run with one relay.
  DisplayRun         run({"relay"}, 212);
  const VREKPluginID relay = run.id("relay.tvk");
  VREKMenuID         menu  = nullptr;
  run.as(relay, [&] {
    // With no parent the host is asked for "create 0 0", the same form as for the Plugins menu
    // itself.
    menu = VREK_FN(VREKCreateMenu)("Old", nullptr, 0, MenuRec, nullptr);
    VREK_FN(VREKAppendMenuItem)(menu, "item", nullptr, 0);
    // Without the host's destroy call the manager can only blank the item's title, seen as "title
    // 2 0 '' 0" at the end of the record.
    VREK_FN(VREKDestroyMenu)(menu);
  });
  EXPECT_EQ(MenuCalls(), "create 0 0 Plugins = 1; create 0 0 Old = 2; append 2 0 item 0 = 5001; title 2 0 '' 0; ");
  run.shutdown();
  EXPECT_EQ(MenuCalls(), "create 0 0 Plugins = 3; ") << "blanked records stay; no destroy call";
}
