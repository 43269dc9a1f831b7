// test_vrek_display_walks.cpp -- the display probe loaded by the manager's
// own loading and driven through the host entries; a plug-in disabled while
// it holds the focus and the capture; callbacks that change the registries
// while the manager walks them; the per-frame entries' heap use.

#include <gtest/gtest.h>

#include <fstream>

#include "../plugins/probe_plugin.h"
#include "display_host.h"

namespace {

// The probe's lines of the host log since the last call, without the prefix.
std::string ProbeLog(const char* name = "probe") {
  // The position is static, so it carries over between calls and between names: a call also uses
  // up the lines of other prefixes, and a second call with nothing new logged returns "". "probe:
  // disabled\n" comes back as "disabled; ".
  static size_t seen = 0;
  // A log shorter than the last position has been emptied since, so reading starts again from its
  // beginning.
  if (seen > gHost.log.size()) seen = 0;
  std::string out, prefix = std::string(name) + ": ";
  size_t      at = seen;
  while (at < gHost.log.size()) {
    size_t end = gHost.log.find('\n', at);
    if (end == std::string::npos) end = gHost.log.size();
    std::string line = gHost.log.substr(at, end - at);
    if (line.compare(0, prefix.size(), prefix) == 0) out += line.substr(prefix.size()) + "; ";
    at = end + 1;
  }
  seen = gHost.log.size();
  return out;
}

// The temporary stream closes at the end of the statement, so the text is on disk when the caller
// goes on.
void WriteProbeConfig(const DisplayRun& run, const char* text) {
  std::ofstream(run.folder() + "Resources/plugins/probe.cfg") << text;
}

// A run of the probe with a config; the manager loads it from the folder.
struct ProbeRun {
  DisplayRun   run;
  VREKPluginID probe;
  // The final false holds back the start: the config has to be in the folder before the manager
  // loads the probe, so the order create, write, start must stay.
  explicit ProbeRun(const char* config) : run({"probe"}, sizeof(VREKHooks), false) {
    WriteProbeConfig(run, config);
    run.start();
    probe = run.id("probe.tvk");
    ProbeLog();
  }
  void send(int op, int window) {
    VREK_FN(VREKSendMessageToPlugin)(probe, kProbeWindowMessage + op, (void*)(intptr_t)window);
  }
};

}  // namespace

TEST(VrekProbe, LoadedProbeHearsEveryCodeClickKeyAndMenu) {
  ProbeRun p("window 0 100 100 0 1 1\n"
             "window 50 150 150 50 1 0\n"
             "drawall 1\n"
             "draw 35 1 0\n"
             "sniffer 1 1\n"
             "sniffer 0 1\n"
             "hotkey 72 8\n"
             "menu 2\n");
  ASSERT_GT(p.probe, 0);
  std::string expected;
  // Twelve phases, each before and after, make 24 combinations for 20 codes, so some codes run
  // more than one. The line "draw 35 1 0" adds a second callback to phase 35 before, and its
  // answer 0 is what code 13 returns.
  for (int code = 1; code <= 20; ++code) {
    const int32_t answer = VREK_FN(VREKDoDrawingHook)(code);
    EXPECT_EQ(answer, code == 13 ? 0 : 1) << "code " << code;
  }
  // Phase 55 comes before phase 50, and the windows come last, from the back one (0, created
  // first) to the front one (1).
  EXPECT_EQ(ProbeLog(),
            "draw 0 before 1; draw 0 before 0; draw 5 before 1; draw 5 before 0; draw 10 before 1; "
            "draw 10 before 0; draw 15 before 1; draw 15 before 0; draw 20 before 1; draw 20 before 0; "
            "draw 25 before 1; draw 25 before 0; draw 30 before 1; draw 30 before 0; draw 35 before 1; "
            "draw 35 before 1; draw 35 before 0; draw 40 before 1; draw 40 before 0; draw 45 before 1; "
            "draw 45 before 0; draw 55 before 1; draw 55 before 0; draw 50 before 1; draw 50 before 0; "
            "window 0 draw refcon 0; window 1 draw refcon 1; ");
  // The front window passes the press, the one behind takes it.
  EXPECT_EQ(VREK_FN(VREKMouseClickHook)(60, 60, 1), 0);
  // The point 61 62 lies in both windows, yet window 0 alone hears the release (status 3), because
  // taking the press gave it the capture. Answer 0 means that a plug-in took the click.
  EXPECT_EQ(VREK_FN(VREKMouseClickHook)(61, 62, 0), 0);
  EXPECT_EQ(ProbeLog(), "window 1 mouse 60 60 status 1; window 0 mouse 60 60 status 1; window 0 mouse 61 62 status 3; ");
  // "h": the before sniffer, then the hot key consumes it.
  EXPECT_EQ(VREK_FN(VREKKeyPressHook)(256, 'H', 0x23 << 16 | 1), 0);
  EXPECT_EQ(ProbeLog(), "sniffer 0 char 104 flags 8 vkey 72; hotkey 0; ");
  // "j": both sniffers, then the simulator.
  EXPECT_EQ(VREK_FN(VREKKeyPressHook)(256, 'J', 0x24 << 16 | 1), 1);
  EXPECT_EQ(ProbeLog(), "sniffer 0 char 106 flags 8 vkey 74; sniffer 1 char 106 flags 8 vkey 74; ");
  // The menu under the Plugins menu: its second item.
  EXPECT_EQ(VREK_FN(VREKMenuHook)(gDispHost.item(5002)), 0);
  EXPECT_EQ(ProbeLog(), "menu 7 item 101; ");
}

// Taking the press at 10 10 gives window 0 the capture on top of the focus. The pointer then moves
// to 400 300, outside the window, so the log tells whether the release reports the pointer or the
// place of the press.
TEST(VrekProbe, DisablingWithFocusAndCaptureThenUnload) {
  ProbeRun p("window 0 100 100 0 1 1\ndrawall 1\nsniffer 0 1\nhotkey 72 8\nmenu 1\n");
  p.send(kProbeFocus, 0);
  EXPECT_EQ(VREK_FN(VREKMouseClickHook)(10, 10, 1), 0);
  ProbeLog();
  gDispHost.mouse_x = 400;
  gDispHost.mouse_y = 300;
  VREK_FN(VREKDisablePlugin)(p.probe);
  EXPECT_EQ(ProbeLog(), "window -1 key char 0 flags 0 vkey 0 refcon 0 losing 1; "
                        "window 0 mouse 400 300 status 3; disabled; ")
      << "the focus, then the capture's release at the pointer, then the disable";
  EXPECT_EQ(gDispHost.location_flags, std::vector<int32_t>({0}));
  // Disabled: skipped everywhere.
  for (int code = 1; code <= 20; ++code) EXPECT_EQ(VREK_FN(VREKDoDrawingHook)(code), 1);
  EXPECT_EQ(VREK_FN(VREKMouseClickHook)(10, 10, 1), 1);
  EXPECT_EQ(VREK_FN(VREKMouseClickHook)(10, 10, 0), 1);
  EXPECT_EQ(VREK_FN(VREKKeyPressHook)(256, 'H', 0x23 << 16 | 1), 1);
  EXPECT_EQ(VREK_FN(VREKMenuItemEnabled)(gDispHost.menu(2), 0), 0);
  // The item still belongs to the disabled probe, so the answer is 0, but no handler runs, as the
  // empty log shows. An item whose menu was destroyed answers 1 instead.
  EXPECT_EQ(VREK_FN(VREKMenuHook)(gDispHost.item(5001)), 0);
  EXPECT_EQ(ProbeLog(), "");
  // The unload stops it and clears everything without calling it again.
  p.run.shutdown();
  EXPECT_EQ(ProbeLog(), "stop; ");
  EXPECT_EQ(VREK_FN(VREKDoDrawingHook)(20), 1);
  EXPECT_EQ(VREK_FN(VREKCountHotKeys)(), 0);
  EXPECT_EQ(ProbeLog(), "");
}

// ---------------------------------------------------------------------------
// Callbacks that change what is being walked
// ---------------------------------------------------------------------------
namespace {
DisplayRun*  gRun;
VREKWindowID gW[3];

int32_t Replacement(int32_t phase, int32_t before, void*) {
  Heard("replacement %d %d", phase, before);
  return 1;
}
// A record is found by function, phase, before and refcon together, so the two Replacement
// records, with null and with 1, are distinct. Afterwards the running record and the one behind it
// are gone, and the new one has to wait for the next pass.
int32_t SelfRemoving(int32_t phase, int32_t before, void* refcon) {
  Heard("self-removing %d %d", phase, before);
  VREK_FN(VREKUnregisterDrawCallback)(SelfRemoving, phase, before, refcon);
  VREK_FN(VREKRegisterDrawCallback)(Replacement, phase, before, nullptr);
  // The one behind it goes too: the walk must not call it.
  VREK_FN(VREKUnregisterDrawCallback)(Replacement, phase, before, (void*)1);
  return 1;
}

// It answers 1 after its window is gone, so the press counts as taken while no capture may go to a
// window that no longer exists.
int32_t DestroysItself(VREKWindowID w, int32_t x, int32_t y, int32_t status, void*) {
  Heard("press %d %d %d", x, y, status);
  VREK_FN(VREKDestroyWindow)(w);
  return 1;
}
int32_t Behind(VREKWindowID, int32_t, int32_t, int32_t status, void*) {
  Heard("behind %d", status);
  return 0;
}
// From 0, 1, 2 back to front, drawing 0 makes the order 1, 2, 0, and drawing 1 makes it 2, 0, 1
// before window 2 is destroyed. A walk over the live list could meet window 0 again.
void DrawReorders(VREKWindowID w, void* refcon) {
  Heard("draw %d", (int)(intptr_t)refcon);
  VREK_FN(VREKBringWindowToFront)(gW[0]);
  VREK_FN(VREKBringWindowToFront)(w);
  if ((intptr_t)refcon == 1) VREK_FN(VREKDestroyWindow)(gW[2]);  // the one drawn next
}
// Window 0 takes the focus for window 1 while losing it, which nests one focus change in another.
// The refcon check keeps window 1 from doing the same when its turn comes.
void KeyMovesFocus(VREKWindowID, char, int32_t, char, void* refcon, int32_t losing) {
  Heard("key %d losing %d", (int)(intptr_t)refcon, losing);
  if (losing && (intptr_t)refcon == 0) VREK_FN(VREKTakeKeyboardFocus)(gW[1]);
}

int32_t SnifferRemovesOthers(char, int32_t, char, void*);
int32_t SnifferLater(char, int32_t, char, void*) {
  Heard("later sniffer");
  return 1;
}
int32_t SnifferRemovesOthers(char, int32_t, char, void*) {
  Heard("first sniffer");
  VREK_FN(VREKUnregisterKeySniffer)(SnifferRemovesOthers, 1, nullptr);
  VREK_FN(VREKUnregisterKeySniffer)(SnifferLater, 1, nullptr);
  VREK_FN(VREKRegisterKeySniffer)(SnifferLater, 1, (void*)1);
  return 1;
}
VREKHotKeyID gHot;
void         HotRemovesItself(void*) {
  Heard("hot");
  VREK_FN(VREKUnregisterHotKey)(gHot);
}
VREKMenuID gMenu;
// The manager is still handling an item of this menu when both calls remove it, so it must not
// read the menu or the item once the handler returns.
void       MenuClearsItself(void*, void* item) {
  Heard("menu %d", (int)(intptr_t)item);
  VREK_FN(VREKClearAllMenuItems)(gMenu);
  VREK_FN(VREKDestroyMenu)(gMenu);
}
void NoDraw(VREKWindowID, void*) {}
}  // namespace

// All steps share one run, and what one leaves registered is still there for the next: the window
// of Behind is open when the later ones are drawn, and NoDraw keeps it out of gHeard.
TEST(VrekWalks, CallbacksChangingWhatIsWalked) {
  DisplayRun         run({"relay"});
  const VREKPluginID relay = run.id("relay.tvk");
  gRun                     = &run;
  run.as(relay, [&] {
    VREK_FN(VREKRegisterDrawCallback)(SelfRemoving, 5, 1, nullptr);
    VREK_FN(VREKRegisterDrawCallback)(Replacement, 5, 1, (void*)1);
  });
  EXPECT_EQ(VREK_FN(VREKDoDrawingHook)(2), 1);
  EXPECT_EQ(gHeard, std::vector<std::string>({"self-removing 5 1"})) << "neither the removed nor the added one";
  gHeard.clear();
  EXPECT_EQ(VREK_FN(VREKDoDrawingHook)(2), 1);
  EXPECT_EQ(gHeard, std::vector<std::string>({"replacement 5 1"}));
  gHeard.clear();

  // A press whose callback destroys its own window and still consumes it.
  run.as(relay, [&] {
    VREK_FN(VREKCreateWindow)(0, 100, 100, 0, 1, NoDraw, nullptr, Behind, nullptr);
    VREK_FN(VREKCreateWindow)(0, 100, 100, 0, 1, NoDraw, nullptr, DestroysItself, nullptr);
  });
  EXPECT_EQ(VREK_FN(VREKMouseClickHook)(5, 5, 1), 0);
  EXPECT_EQ(VREK_FN(VREKMouseClickHook)(5, 5, 0), 1) << "no capture was set";
  EXPECT_EQ(VREK_FN(VREKDoDrawingHook)(20), 1);
  EXPECT_EQ(gHeard, std::vector<std::string>({"press 5 5 1"}));
  gHeard.clear();
  EXPECT_EQ(VREK_FN(VREKMouseClickHook)(5, 5, 1), 1);
  EXPECT_EQ(gHeard, std::vector<std::string>({"behind 1"})) << "the destroyed window is gone";
  gHeard.clear();

  // Drawing windows that reorder the list and destroy the next one to draw.
  run.as(relay, [&] {
    for (int i = 0; i < 3; ++i)
      gW[i] = VREK_FN(VREKCreateWindow)(0, 10, 10, 0, 1, DrawReorders, KeyMovesFocus, nullptr, (void*)(intptr_t)i);
  });
  EXPECT_EQ(VREK_FN(VREKDoDrawingHook)(20), 1);
  EXPECT_EQ(gHeard, std::vector<std::string>({"draw 0", "draw 1"})) << "each once; the destroyed one not at all";
  gHeard.clear();

  // A losing window's callback that moves the focus itself: heard once.
  VREK_FN(VREKTakeKeyboardFocus)(gW[0]);
  // Giving up the focus calls window 0, which hands it to window 1; the outer call must then leave
  // that choice alone instead of clearing it. The next key therefore goes to window 1 and answers
  // 0.
  VREK_FN(VREKTakeKeyboardFocus)(nullptr);
  EXPECT_EQ(gHeard, std::vector<std::string>({"key 0 losing 1"}));
  gHeard.clear();
  EXPECT_EQ(VREK_FN(VREKKeyPressHook)(256, 'Q', 0x10 << 16 | 1), 0);
  EXPECT_EQ(gHeard, std::vector<std::string>({"key 1 losing 0"})) << "the focus it gave stands";
  VREK_FN(VREKTakeKeyboardFocus)(nullptr);
  gHeard.clear();

  // Sniffers and hot keys that unregister themselves and others.
  run.as(relay, [&] {
    VREK_FN(VREKRegisterKeySniffer)(SnifferRemovesOthers, 1, nullptr);
    VREK_FN(VREKRegisterKeySniffer)(SnifferLater, 1, nullptr);
    gHot = VREK_FN(VREKRegisterHotKey)('Q', 8, "q", HotRemovesItself, nullptr);
  });
  // On the first key the first sniffer removes itself and the next one, and the hot key takes the
  // key and removes itself. On the second, SnifferLater with refcon 1 is left, and it lets the key
  // through, hence 1.
  EXPECT_EQ(VREK_FN(VREKKeyPressHook)(256, 'Q', 0x10 << 16 | 1), 0);
  EXPECT_EQ(VREK_FN(VREKKeyPressHook)(256, 'Q', 0x10 << 16 | 1), 1);
  EXPECT_EQ(gHeard, std::vector<std::string>({"first sniffer", "hot", "later sniffer"}));
  gHeard.clear();

  // A menu handler that clears and destroys its own menu.
  run.as(relay, [&] {
    gMenu = VREK_FN(VREKCreateMenu)("m", nullptr, 0, MenuClearsItself, nullptr);
    VREK_FN(VREKAppendMenuItem)(gMenu, "a", (void*)4, 0);
  });
  EXPECT_EQ(VREK_FN(VREKMenuHook)(gDispHost.item(5001)), 0);
  EXPECT_EQ(VREK_FN(VREKMenuHook)(gDispHost.item(5001)), 1);
  EXPECT_EQ(gHeard, std::vector<std::string>({"menu 4"}));
  gHeard.clear();
  gRun = nullptr;
}

// ---------------------------------------------------------------------------
// Heap use of the per-frame entries
// ---------------------------------------------------------------------------
namespace {
int gCalls = 0;
int32_t CountDraw(int32_t, int32_t, void*) { return ++gCalls, 1; }
int32_t CountMouse(VREKWindowID, int32_t, int32_t, int32_t, void*) { return ++gCalls, 1; }
void    CountWindowDraw(VREKWindowID, void*) { ++gCalls; }
void    CountKey(VREKWindowID, char, int32_t, char, void*, int32_t) { ++gCalls; }
int32_t CountSniffer(char, int32_t, char, void*) { return ++gCalls, 1; }
}  // namespace

TEST(VrekDisplayAlloc, CodesClickAndKeyAllocateNothing) {
  DisplayRun         run({"relay"});
  const VREKPluginID relay = run.id("relay.tvk");
  run.as(relay, [&] {
    for (int phase = 0; phase <= 55; phase += 5)
      for (int i = 0; i < 10; ++i) {
        VREK_FN(VREKRegisterDrawCallback)(CountDraw, phase, 1, (void*)(intptr_t)i);
        VREK_FN(VREKRegisterDrawCallback)(CountDraw, phase, 0, (void*)(intptr_t)i);
      }
    for (int i = 0; i < 3; ++i) VREK_FN(VREKCreateWindow)(0, 100, 100, 0, 1, CountWindowDraw, CountKey, CountMouse, nullptr);
    VREK_FN(VREKRegisterKeySniffer)(CountSniffer, 1, nullptr);
    // The frames below press Q, so this hot key is compared but never matches, and its null
    // callback is not called.
    VREK_FN(VREKRegisterHotKey)('Z', 8, "z", nullptr, nullptr);
  });
  auto drawing = VREK_FN(VREKDoDrawingHook);
  auto click   = VREK_FN(VREKMouseClickHook);
  auto key     = VREK_FN(VREKKeyPressHook);
  auto frame   = [&] {
    click(5, 5, 1);
    click(5, 5, 0);
    for (int code = 1; code <= 20; ++code) drawing(code);
    key(256, 'Q', 0x10 << 16 | 1);
    key(257, 'Q', (int32_t)(0xC0000001u | 0x10 << 16));
  };
  frame();  // the first frame may size the walks' buffers
  gCalls               = 0;
  const int64_t before = test_alloc_count();
  if (before < 0) GTEST_SKIP() << "the sanitizers' allocator is not counted";
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(test_alloc_count() - before, 0);
  // Twelve phases times ten callbacks, before and after, make 240 draw calls a frame, so ten
  // frames give 2400, and the windows, clicks and sniffer push the count above that. Zero
  // allocations would prove nothing if the callbacks had not run.
  EXPECT_GT(gCalls, 10 * 240) << "the callbacks ran";
}
