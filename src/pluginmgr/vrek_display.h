// vrek_display.h -- the manager's side of what plug-ins show and hear:
// windows and the mouse (vrek_windows.cpp), draw callbacks and the drawing
// dispatch (vrek_drawing.cpp), key sniffers, hot keys and key routing
// (vrek_keys.cpp), menus (vrek_menus.cpp).
// Runs: main thread only, from the host's hooks and the plug-ins' calls.
// Reads and writes: the display registries below (s_disp), cleared by
// ClearDisplayRegistrations and RemoveAllPluginMenus at the unload of all
// plug-ins.
//
// Walks and changes: every walk over a registry runs inside a DisplayWalk.
// A removal during a walk marks the record dead and leaves it in place; the
// outermost walk's end compacts the registries and releases dead windows.
// Appends made during a walk are not seen by it; walks nest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VREKDisplay.h"
#include "VREKMenus.h"
#include "vrek_internal.h"

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

// One plug-in window; its address is the window handle. Created by
// VREKCreateWindow, released by VREKDestroyWindow (or at the end of the walk
// that destroyed it) and by ClearDisplayRegistrations.
struct WindowRecord {
  int32_t                left, top, right, bottom;  // screen units, y up: top > bottom
  int32_t                visible;
  VREKDrawWindow_f       draw;
  VREKHandleKey_f        key;
  VREKHandleMouseClick_f mouse;
  int32_t                owner;  // plug-in current at creation
  void*                  refcon;
  bool                   dead;  // destroyed during a walk; released at its end
};

// One draw callback registration; kept by value in registration order.
struct DrawCallbackRecord {
  VREKDrawCallback_f callback;
  int32_t            owner;
  int32_t            phase;
  int32_t            wants_before;  // 1 before the simulator's drawing, 0 after
  void*              refcon;
  bool               dead;
};

struct KeySnifferRecord {
  VREKKeySniffer_f callback;
  int32_t          owner;
  int32_t          before_windows;  // non-zero: offered before hot keys and windows
  void*            refcon;
  bool             dead;
};

// One hot key; its address is the id. Unregistering takes it out of the
// sequence but keeps the record (in retired), so an id never comes back.
struct HotKeyRecord {
  int32_t     owner;
  uint8_t     vkey;   // plug-in virtual key code
  int32_t     flags;  // key flags that must match exactly
  std::string description;
  VREKHotKey_f callback;
  void*       refcon;
};

// One plug-in menu; its address is the menu handle. The four item sequences
// always have the same length.
struct MenuRecord {
  int32_t              host_id;  // what the host's create-menu hook returned
  void*                refcon;
  std::vector<int32_t> item_ids;
  std::vector<void*>   item_refcons;
  std::vector<int32_t> check_states;  // VREK_MENU_NO_CHECK ...
  std::vector<int32_t> enabled;
  VREKMenuHandler_f    handler;  // may be null (the Plugins menu)
  int32_t              owner;
};

// ---------------------------------------------------------------------------
// The registries
// ---------------------------------------------------------------------------

struct DisplayState {
  std::vector<WindowRecord*>      windows;  // front window first
  WindowRecord*                   focus   = nullptr;
  WindowRecord*                   capture = nullptr;
  std::vector<DrawCallbackRecord> draws;
  std::vector<uint64_t>           draw_keys;  // per record: DISP_draw_key, or DISP_DEAD_KEY once removed
  std::vector<KeySnifferRecord>   sniffers;
  std::vector<HotKeyRecord*>      hotkeys;
  std::vector<HotKeyRecord*>      retired_hotkeys;  // unregistered, kept until the unload
  std::vector<MenuRecord*>        menus;            // creation order
  MenuRecord*                     plugins_menu = nullptr;

  int                        walk_depth = 0;
  bool                       dirty      = false;  // a record was marked dead during a walk
  std::vector<WindowRecord*> dead_windows;        // released at the outermost walk's end
  std::vector<WindowRecord*> snapshot;            // the window walks' copies, nested walks stacked

  // At the end of the process (or the library's unloading) the records go
  // with the registries that hold them; no plug-in is called.
  ~DisplayState();
};
extern DisplayState s_disp;

// The drawing walks compare one word per record: phase and side together.
// A removed record's word has side 2, which no walk asks for.
inline uint64_t DISP_draw_key(int32_t phase, int32_t wants_before) {
  return (uint64_t)(uint32_t)phase << 32 | (uint32_t)wants_before;
}
constexpr uint64_t DISP_DEAD_KEY = 2;

// Marks a walk; the outermost one's end compacts what its walks removed.
class DisplayWalk {
public:
  DisplayWalk() { ++s_disp.walk_depth; }
  ~DisplayWalk();
  DisplayWalk(const DisplayWalk&)            = delete;
  DisplayWalk& operator=(const DisplayWalk&) = delete;
};

// A copy of the window list for one walk, stacked on the snapshot buffer so
// that walks nest; the buffer grows only when the list has grown.
class WindowSnapshot {
public:
  WindowSnapshot() : base_(s_disp.snapshot.size()), count_(s_disp.windows.size()) {
    s_disp.snapshot.insert(s_disp.snapshot.end(), s_disp.windows.begin(), s_disp.windows.end());
  }
  ~WindowSnapshot() { s_disp.snapshot.resize(base_); }
  size_t size() const { return count_; }
  // The i-th window from the front as the walk began; null once destroyed.
  WindowRecord* at(size_t i) const {
    WindowRecord* w = s_disp.snapshot[base_ + i];
    return w->dead ? nullptr : w;
  }

private:
  DisplayWalk walk_;
  size_t      base_, count_;
};

// The live record of a window handle; null for anything not in the list.
WindowRecord* DISP_find_window(const void* handle);

// ---------------------------------------------------------------------------
// Manager operations used by the rest of the library
// ---------------------------------------------------------------------------

// Mouse status 1 down, 2 drag, 3 up: 0 when a plug-in window consumed it.
int32_t DispatchMouseClick(int32_t x, int32_t y, int32_t status);
// Sends the capture window its once-a-frame drag (drawing code 20).
void SendMouseDrag();
// Takes the focus and the capture from a plug-in's windows (before it is
// disabled; its callbacks hear it).
void ReleaseFocusOfPlugin(int32_t plugin_id);
// Releases every draw callback, sniffer, window and hot key, without calling
// any plug-in (the unload of all plug-ins).
void ClearDisplayRegistrations();

int32_t RunDrawCallbacks(int32_t is_before, int32_t phase);
int32_t DispatchDrawing(int32_t code);

int32_t DispatchKeyPress(int32_t message, int32_t vkey, int32_t key_data);
int32_t DispatchHotKey(int32_t code, int32_t flags);
// The plug-in code of a system virtual key (0: none).
uint8_t DISP_plugin_vkey(uint32_t system_vkey);

// The Plugins menu, owned by the simulator (plug-in 0).
void CreatePluginsMenu();
// Blanks and (with a full hooks table) destroys every menu, then makes a new
// Plugins menu (the unload of all plug-ins).
void RemoveAllPluginMenus();
