// vrek_windows.cpp -- plug-in windows: the front-to-back list, the keyboard
// focus, the mouse capture and the routing of presses, drags and releases.
// Runs: main thread, from plug-in calls, the host's mouse hook and the
// drawing dispatch (the drag at code 20).
// Reads and writes: s_disp (windows, focus, capture, the walk bookkeeping).

#include <algorithm>
#include <cstddef>

#include "vrek_display.h"

DisplayState s_disp;

DisplayState::~DisplayState() {
  for (WindowRecord* w : windows) delete w;
  for (WindowRecord* w : dead_windows) delete w;
  for (HotKeyRecord* k : hotkeys) delete k;
  for (HotKeyRecord* k : retired_hotkeys) delete k;
  for (MenuRecord* m : menus) delete m;
}

// ---------------------------------------------------------------------------
// Walks
// ---------------------------------------------------------------------------

// Drops the dead records of the vector-held registries and releases the
// windows destroyed while a walk held them. Allocates nothing.
static void compact_registries() {
  auto&  d    = s_disp.draws;
  auto&  keys = s_disp.draw_keys;
  size_t kept = 0;
  for (size_t i = 0; i < d.size(); ++i) {
    if (d[i].dead) continue;
    d[kept]    = d[i];
    keys[kept] = keys[i];
    ++kept;
  }
  d.resize(kept);
  keys.resize(kept);
  auto& k = s_disp.sniffers;
  k.erase(std::remove_if(k.begin(), k.end(), [](const KeySnifferRecord& r) { return r.dead; }), k.end());
  for (WindowRecord* w : s_disp.dead_windows) delete w;
  s_disp.dead_windows.clear();
  s_disp.dirty = false;
}

DisplayWalk::~DisplayWalk() {
  if (--s_disp.walk_depth == 0 && s_disp.dirty) compact_registries();
}

WindowRecord* DISP_find_window(const void* handle) {
  if (!handle) return nullptr;
  for (WindowRecord* w : s_disp.windows)
    if (w == handle) return w;
  return nullptr;
}

// A window leaves the list; it is released now, or at the end of the walk
// that may still hold it.
static void release_window(WindowRecord* w) {
  auto& l = s_disp.windows;
  l.erase(std::find(l.begin(), l.end(), w));
  if (s_disp.focus == w) s_disp.focus = nullptr;
  if (s_disp.capture == w) s_disp.capture = nullptr;
  if (s_disp.walk_depth > 0) {
    w->dead = true;
    s_disp.dead_windows.push_back(w);
    s_disp.dirty = true;
  } else {
    delete w;
  }
}

static bool contains(const WindowRecord& w, int32_t x, int32_t y) {
  return w.left <= x && x < w.right && w.bottom <= y && y < w.top;
}

// ---------------------------------------------------------------------------
// Exports
// ---------------------------------------------------------------------------

VREKWindowID VREKCreateWindow(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t visible,
                              VREKDrawWindow_f draw, VREKHandleKey_f key, VREKHandleMouseClick_f mouse,
                              void* refcon) {
  WindowRecord* w = new WindowRecord{left,  top,   right,  bottom, visible, draw, key, mouse,
                                     GetCurrentPluginID(), refcon, false};
  s_disp.windows.insert(s_disp.windows.begin(), w);
  return w;
}

void VREKDestroyWindow(VREKWindowID window) {
  WindowRecord* w = DISP_find_window(window);
  if (!w) return;
  DisplayWalk walk;  // the losing window's callback may destroy it itself
  if (s_disp.focus == w) VREKTakeKeyboardFocus(nullptr);
  if (w->dead) return;
  if (s_disp.capture == w) s_disp.capture = nullptr;  // no button-up
  release_window(w);
}

void VREKGetWindowGeometry(VREKWindowID window, int32_t* left, int32_t* top, int32_t* right,
                           int32_t* bottom) {
  const WindowRecord* w = DISP_find_window(window);
  if (!w) return;
  if (left) *left = w->left;
  if (top) *top = w->top;
  if (right) *right = w->right;
  if (bottom) *bottom = w->bottom;
}

void VREKSetWindowGeometry(VREKWindowID window, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  WindowRecord* w = DISP_find_window(window);
  if (!w) return;
  w->left   = left;
  w->top    = top;
  w->right  = right;
  w->bottom = bottom;
}

int32_t VREKGetWindowIsVisible(VREKWindowID window) {
  const WindowRecord* w = DISP_find_window(window);
  return w ? w->visible : 0;
}

void VREKSetWindowIsVisible(VREKWindowID window, int32_t visible) {
  WindowRecord* w = DISP_find_window(window);
  if (!w) return;
  if (w->visible && !visible && s_disp.focus == w) {
    DisplayWalk walk;
    VREKTakeKeyboardFocus(nullptr);
    if (w->dead) return;  // its own key callback destroyed it
  }
  w->visible = visible;
}

void* VREKGetWindowRefCon(VREKWindowID window) {
  const WindowRecord* w = DISP_find_window(window);
  return w ? w->refcon : nullptr;
}

void VREKSetWindowRefCon(VREKWindowID window, void* refcon) {
  if (WindowRecord* w = DISP_find_window(window)) w->refcon = refcon;
}

void VREKBringWindowToFront(VREKWindowID window) {
  WindowRecord* w = DISP_find_window(window);
  if (!w) return;
  auto& l  = s_disp.windows;
  auto  it = std::find(l.begin(), l.end(), w);
  std::rotate(l.begin(), it, it + 1);
}

int32_t VREKIsWindowInFront(VREKWindowID window) {
  for (const WindowRecord* w : s_disp.windows)
    if (w->visible) return w == window ? 1 : 0;
  return 0;
}

void VREKTakeKeyboardFocus(VREKWindowID window) {
  WindowRecord* taking = DISP_find_window(window);
  if (taking == s_disp.focus) return;
  if (taking) {
    PluginContext ctx(taking->owner);
    if (!ctx.enabled()) return;  // refused silently; the focus stays
  }
  if (WindowRecord* losing = s_disp.focus) {
    // The losing window hears it with the focus already gone, so that a
    // focus change made by its callback cannot call it a second time.
    s_disp.focus = nullptr;
    DisplayWalk walk;
    {
      PluginContext ctx(losing->owner);
      // The callback's window argument is the handle given to this call.
      if (ctx.enabled() && losing->key)
        GuardedPluginCallVoid("window key", [&] { losing->key(window, 0, 0, 0, losing->refcon, 1); });
    }
    if (s_disp.focus) return;  // the callback gave the focus away itself: that stands
    if (taking && taking->dead) taking = nullptr;  // the callback destroyed it
  }
  s_disp.focus = taking;
}

void VREKGetScreenSize(int32_t* width, int32_t* height) {
  const VREKHooks* h = gHooks;
  if (h && h->VREKGetScreenSize_f) h->VREKGetScreenSize_f(width, height);
}

void VREKGetMouseLocation(int32_t* x, int32_t* y) {
  const VREKHooks* h = gHooks;
  if (h && h->VREKGetMouseLocation_f) h->VREKGetMouseLocation_f(x, y, 1);
}

// ---------------------------------------------------------------------------
// Routing the mouse
// ---------------------------------------------------------------------------

// A press goes to the frontmost visible window under the point whose mouse
// callback consumes it; that window takes the capture. A window without a
// mouse callback consumes nothing.
static int32_t dispatch_press(int32_t x, int32_t y) {
  WindowSnapshot list;
  for (size_t i = 0; i < list.size(); ++i) {
    WindowRecord* w = list.at(i);
    if (!w || !w->visible || !contains(*w, x, y)) continue;
    int32_t consumed = 0;
    {
      PluginContext ctx(w->owner);
      if (ctx.enabled() && w->mouse)
        consumed = GuardedPluginCall("window mouse", 0, [&] { return w->mouse(w, x, y, VREK_MOUSE_DOWN, w->refcon); });
    }
    if (consumed) {
      // A window its own callback destroyed takes no capture.
      if (!w->dead) s_disp.capture = w;
      return 0;
    }
  }
  return 1;
}

int32_t DispatchMouseClick(int32_t x, int32_t y, int32_t status) {
  if (status == VREK_MOUSE_DOWN) return dispatch_press(x, y);
  WindowRecord* w = s_disp.capture;
  if (!w) return 1;
  int32_t result = 1;
  {
    DisplayWalk walk;
    PluginContext ctx(w->owner);
    if (ctx.enabled()) {
      if (w->mouse) GuardedPluginCall("window mouse", 0, [&] { return w->mouse(w, x, y, status, w->refcon); });
      result = 0;
    }
  }
  if (status == VREK_MOUSE_UP && s_disp.capture == w) s_disp.capture = nullptr;
  return result;
}

void SendMouseDrag() {
  if (!s_disp.capture) return;
  int32_t          x = 0, y = 0;
  const VREKHooks* h = gHooks;
  if (h && h->VREKGetMouseLocation_f) h->VREKGetMouseLocation_f(&x, &y, 0);
  DispatchMouseClick(x, y, VREK_MOUSE_DRAG);
}

void ReleaseFocusOfPlugin(int32_t plugin_id) {
  if (s_disp.focus && s_disp.focus->owner == plugin_id) VREKTakeKeyboardFocus(nullptr);
  if (s_disp.capture && s_disp.capture->owner == plugin_id) {
    int32_t          x = 0, y = 0;
    const VREKHooks* h = gHooks;
    if (h && h->VREKGetMouseLocation_f) h->VREKGetMouseLocation_f(&x, &y, 0);
    DispatchMouseClick(x, y, VREK_MOUSE_UP);
  }
}

// ---------------------------------------------------------------------------
// The unload of all plug-ins
// ---------------------------------------------------------------------------

void ClearDisplayRegistrations() {
  DisplayWalk walk;  // a walk in progress keeps its records until it ends
  for (DrawCallbackRecord& r : s_disp.draws) r.dead = true;
  for (uint64_t& k : s_disp.draw_keys) k = DISP_DEAD_KEY;
  for (KeySnifferRecord& r : s_disp.sniffers) r.dead = true;
  s_disp.dirty   = true;
  s_disp.focus   = nullptr;
  s_disp.capture = nullptr;
  while (!s_disp.windows.empty()) release_window(s_disp.windows.back());
  for (HotKeyRecord* k : s_disp.hotkeys) delete k;
  for (HotKeyRecord* k : s_disp.retired_hotkeys) delete k;
  s_disp.hotkeys.clear();
  s_disp.retired_hotkeys.clear();
}

void DropDisplayRegistrationsOf(VREKPluginID id) {
  DisplayWalk walk;
  for (size_t i = 0; i < s_disp.draws.size(); ++i)
    if (s_disp.draws[i].owner == id) {
      s_disp.draws[i].dead  = true;
      s_disp.draw_keys[i] = DISP_DEAD_KEY;
    }
  for (KeySnifferRecord& r : s_disp.sniffers)
    if (r.owner == id) r.dead = true;
  s_disp.dirty = true;
  // Its windows go without a word to it: the focus and the capture are
  // simply dropped with them.
  for (size_t i = s_disp.windows.size(); i-- > 0;)
    if (s_disp.windows[i]->owner == id) release_window(s_disp.windows[i]);
  auto& keys = s_disp.hotkeys;
  for (size_t i = keys.size(); i-- > 0;) {
    if (keys[i]->owner != id) continue;
    s_disp.retired_hotkeys.push_back(keys[i]);  // kept: ids never come back
    keys.erase(keys.begin() + (std::ptrdiff_t)i);
  }
}
