// The plug-in manager's windows, drawing codes, keys, hot keys and menus take
// calls from plug-ins written by anyone and key messages from the window
// system.
//
// Input: a stream of operations, one byte each followed by its arguments:
// plug-in calls with handles that may be stale (destroyed windows, removed
// hot keys and menus, addresses never handed out), the host's entries with
// drawing codes -5 to 25, arbitrary points and arbitrary key data, switches
// of the current plug-in between the simulator (enabled) and an id no
// plug-in has (never enabled), the manager's focus release, clear and menu
// removal. The callbacks the manager calls take further operations from the
// same stream, so they register, unregister (themselves too), destroy their
// own window, reorder windows and clear menus inside every walk. Checked on
// each input: no fault under ASan and UBSan; afterwards every registry is
// cleared.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "pluginmgr/vrek_display.h"

namespace {

FuzzBytes* sIn   = nullptr;
int        sDepth = 0;  // callbacks nest operations up to this many levels

constexpr int kHandles = 8;
void*         sWindows[kHandles];
void*         sHotKeys[kHandles];
void*         sMenus[kHandles];
int           sStale;  // an address the manager never handed out

void* Pick(void* const* table, uint8_t k) { return k % (kHandles + 1) == kHandles ? &sStale : table[k % kHandles]; }

void Step();

// Every callback runs one nested operation (while the stream lasts) and
// answers from the stream.
int32_t Answer() {
  if (sDepth < 3) {
    ++sDepth;
    Step();
    --sDepth;
  }
  uint8_t a = 1;
  sIn->b(&a);
  return a % 4;  // 0 and 2 refuse or consume, 1 and 3 pass
}
void    Draw(VREKWindowID, void*) { Answer(); }
void    Key(VREKWindowID, char, int32_t, char, void*, int32_t) { Answer(); }
int32_t Mouse(VREKWindowID, int32_t, int32_t, int32_t, void*) { return Answer(); }
int32_t Phase(int32_t, int32_t, void*) { return Answer(); }
int32_t Sniffer(char, int32_t, char, void*) { return Answer(); }
void    Hot(void*) { Answer(); }
void    Menu(void*, void*) { Answer(); }

// The host's side: menus get increasing ids, the pointer is read from the stream.
int32_t sNextId = 1;
void    ScreenSize(int32_t* w, int32_t* h) { *w = 1024, *h = 768; }
void    MouseLocation(int32_t* x, int32_t* y, int32_t) {
  *x = 0, *y = 0;
  sIn->i(x);
  sIn->i(y);
}
int32_t CreateMenuHook(int32_t, int32_t, const char*) { return sNextId++; }
int32_t AppendMenuHook(int32_t, int32_t, const char*, int32_t) { return sNextId++; }
void    SetMenuTitleHook(int32_t, int32_t, const char*, int32_t) {}
void    DestroyMenuHook(int32_t) {}
VREKHooks sHooks;

void Step() {
  uint8_t op = 0, k = 0, m = 0;
  int32_t a = 0, b = 0, c = 0, d = 0;
  if (!sIn->b(&op)) return;
  sIn->b(&k);
  sIn->b(&m);
  switch (op % 24) {
    case 0:
      sIn->i(&a), sIn->i(&b);
      sWindows[k % kHandles] = VREKCreateWindow(a % 2000, b % 2000, (a >> 8) % 2000, (b >> 8) % 2000, m & 1,
                                                m & 2 ? Draw : nullptr, m & 4 ? Key : nullptr,
                                                m & 8 ? Mouse : nullptr, nullptr);
      break;
    case 1: VREKDestroyWindow(Pick(sWindows, k)); break;
    case 2:
      sIn->i(&a), sIn->i(&b), sIn->i(&c), sIn->i(&d);
      VREKSetWindowGeometry(Pick(sWindows, k), a, b, c, d);
      VREKGetWindowGeometry(Pick(sWindows, m), &a, nullptr, &c, &d);
      break;
    case 3: VREKSetWindowIsVisible(Pick(sWindows, k), m & 1); break;
    case 4: VREKBringWindowToFront(Pick(sWindows, k)); break;
    case 5: VREKTakeKeyboardFocus(m & 1 ? nullptr : Pick(sWindows, k)); break;
    case 6: VREKIsWindowInFront(Pick(sWindows, k)), VREKGetWindowRefCon(Pick(sWindows, m)); break;
    case 7: VREKRegisterDrawCallback(Phase, k % 60, m % 3, (void*)(uintptr_t)(m >> 4)); break;
    case 8: VREKUnregisterDrawCallback(Phase, k % 60, m % 3, (void*)(uintptr_t)(m >> 4)); break;
    case 9: sIn->i(&a), VREKDoDrawingHook((int32_t)((uint32_t)a % 31) - 5); break;
    case 10: sIn->i(&a), sIn->i(&b), VREKMouseClickHook(a % 3000, b % 3000, m & 1); break;
    case 11: sIn->i(&a), VREKKeyPressHook(m & 2 ? 256 + (m & 1) : m, k, a); break;
    case 12: VREKRegisterKeySniffer(m & 1 ? Sniffer : nullptr, (m >> 1) & 1, (void*)(uintptr_t)(k & 3)); break;
    case 13: VREKUnregisterKeySniffer(Sniffer, (m >> 1) & 1, (void*)(uintptr_t)(k & 3)); break;
    case 14:
      sHotKeys[k % kHandles] = VREKRegisterHotKey((char)m, k & 31, "hot key", m & 1 ? Hot : nullptr, nullptr);
      break;
    case 15: {
      char    text[16], v = 0;
      int32_t f = 0, owner = 0;
      VREKUnregisterHotKey(Pick(sHotKeys, k));
      VREKGetHotKeyInfo(Pick(sHotKeys, m), &v, &f, text, &owner);
      VREKSetHotKeyCombination(Pick(sHotKeys, m >> 2), (char)k, m & 31);
      VREKGetNthHotKey((int8_t)m);
      break;
    }
    case 16:
      sMenus[k % kHandles] = VREKCreateMenu("menu", m & 1 ? Pick(sMenus, m >> 1) : nullptr, m, m & 2 ? Menu : nullptr,
                                            nullptr);
      break;
    case 17: VREKAppendMenuItem(Pick(sMenus, k), "item", nullptr, m), VREKAppendMenuSeparator(Pick(sMenus, m)); break;
    case 18: {
      int32_t state = 0;
      VREKSetMenuItemName(Pick(sMenus, k), (int8_t)m, "name", 0);
      VREKCheckMenuItem(Pick(sMenus, k), (int8_t)m, m >> 4);
      VREKCheckMenuItemState(Pick(sMenus, k), (int8_t)m, &state);
      VREKEnableMenuItem(Pick(sMenus, m), (int8_t)k, k & 1);
      break;
    }
    case 19: VREKClearAllMenuItems(Pick(sMenus, k)); break;
    case 20: VREKDestroyMenu(Pick(sMenus, k)); break;
    case 21: {
      int32_t state = 0;
      sIn->i(&a);
      VREKMenuHook(a % (sNextId + 2));
      VREKCheckMenuHook(k % (sNextId + 1), (int8_t)m, &state);
      VREKMenuItemEnabled(m % (sNextId + 1), (int8_t)k);
      break;
    }
    case 22: SetCurrentPluginID(m & 1); break;  // 0: the simulator; 1: no plug-in has it
    case 23:
      if (m % 4 == 0) ReleaseFocusOfPlugin(k & 1);
      if (m % 4 == 1) ClearDisplayRegistrations();
      if (m % 4 == 2) RemoveAllPluginMenus();
      if (m % 4 == 3) SendMouseDrag();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in{data, size};
  sIn                           = &in;
  sHooks                        = {};
  sHooks.structSize             = sizeof(VREKHooks);
  sHooks.VREKGetScreenSize_f    = ScreenSize;
  sHooks.VREKGetMouseLocation_f = MouseLocation;
  sHooks.VREKCreateMenu_f       = CreateMenuHook;
  sHooks.VREKAppendMenu_f       = AppendMenuHook;
  sHooks.VREKSetMenuTitle_f     = SetMenuTitleHook;
  sHooks.VREKDestroyMenu_f      = DestroyMenuHook;
  gHooks                        = &sHooks;
  std::memset(sWindows, 0, sizeof sWindows);
  std::memset(sHotKeys, 0, sizeof sHotKeys);
  std::memset(sMenus, 0, sizeof sMenus);
  SetCurrentPluginID(0);
  CreatePluginsMenu();
  while (in.n > 0) Step();
  // Everything goes, as at the unload of all plug-ins.
  ClearDisplayRegistrations();
  SetCurrentPluginID(0);
  RemoveAllPluginMenus();
  for (MenuRecord* menu : s_disp.menus) delete menu;  // the fresh Plugins menu
  s_disp.menus.clear();
  s_disp.plugins_menu = nullptr;
  gHooks              = nullptr;
  sIn                 = nullptr;
  return 0;
}
