// display_host.h -- the host side of the display tests: the screen, the
// mouse and the menu hooks of the hooks table, recording what the manager
// asks, and the log of calls the tests' own callbacks make.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "vrek_harness.h"

// The host's menu and item ids run on over the whole process, since the
// library (and the Plugins menu each unload leaves) outlives a case; the
// record shows them counted from the case's first (menu 1, item 5001) and
// leaves out the calls about older menus.
inline int32_t gNextMenuId = 1, gNextItemId = 1;
struct DisplayHost {
  int32_t                  mouse_x = 0, mouse_y = 0;  // what the location hook answers
  std::vector<int32_t>     location_flags;            // third argument of each location read
  std::vector<std::string> menu_calls;                // "create 0 0 Plugins = 1", ...
  int32_t                  first_menu_id = gNextMenuId, first_item_id = gNextItemId;
  int32_t                  struct_size   = (int32_t)sizeof(VREKHooks);
  // A host item id from the case's numbering (5001 ...).
  int32_t item(int32_t shown) const { return shown - 5001 + first_item_id; }
  int32_t menu(int32_t shown) const { return shown - 1 + first_menu_id; }
};
inline DisplayHost gDispHost;

namespace display_host {
inline void ScreenSize(int32_t* w, int32_t* h) {
  if (w) *w = 1024;
  if (h) *h = 768;
}
inline void MouseLocation(int32_t* x, int32_t* y, int32_t flag) {
  gDispHost.location_flags.push_back(flag);
  if (x) *x = gDispHost.mouse_x;
  if (y) *y = gDispHost.mouse_y;
}
inline std::string Fmt(const char* f, int a, int b, const char* s, int c) {
  char text[256];
  std::snprintf(text, sizeof text, f, a, b, s, c);
  return text;
}
// A menu id as the case counts it; 0 for none, -1 for an older case's.
inline int32_t Shown(int32_t menu) {
  if (menu == 0) return 0;
  return menu >= gDispHost.first_menu_id ? menu - gDispHost.first_menu_id + 1 : -1;
}
inline int32_t CreateMenu(int32_t parent, int32_t item, const char* name) {
  const int32_t id = gNextMenuId++;
  gDispHost.menu_calls.push_back(Fmt("create %d %d %s = %d", Shown(parent), item, name, Shown(id)));
  return id;
}
inline int32_t AppendMenu(int32_t menu, int32_t index, const char* name, int32_t last) {
  const int32_t id = gNextItemId++;
  if (Shown(menu) >= 0)
    gDispHost.menu_calls.push_back(Fmt("append %d %d %s %d", Shown(menu), index, name, last) + " = " +
                                   std::to_string(id - gDispHost.first_item_id + 5001));
  return id;
}
inline void SetMenuTitle(int32_t menu, int32_t index, const char* name, int32_t last) {
  if (Shown(menu) >= 0) gDispHost.menu_calls.push_back(Fmt("title %d %d '%s' %d", Shown(menu), index, name, last));
}
inline void DestroyMenu(int32_t menu) {
  if (Shown(menu) >= 0) gDispHost.menu_calls.push_back("destroy " + std::to_string(Shown(menu)));
}

inline void Fill(VREKHooks& h) {
  h.VREKGetScreenSize_f    = ScreenSize;
  h.VREKGetMouseLocation_f = MouseLocation;
  h.VREKCreateMenu_f       = CreateMenu;
  h.VREKAppendMenu_f       = AppendMenu;
  h.VREKSetMenuTitle_f     = SetMenuTitle;
  h.VREKDestroyMenu_f      = DestroyMenu;
  h.structSize             = gDispHost.struct_size;
}
}  // namespace display_host

// What the tests' own callbacks heard, one line each.
inline std::vector<std::string> gHeard;
inline void Heard(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void Heard(const char* format, ...) {
  char    text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  gHeard.push_back(text);
}

// A manager run with the display host's hooks; each case starts fresh.
class DisplayRun : public VrekRun {
public:
  // Each plug-in is "<kind>" or "<kind>:<file name>" (a second copy).
  explicit DisplayRun(const std::vector<std::string>& plugins, int32_t struct_size = (int32_t)sizeof(VREKHooks),
                      bool start_now = true)
      : VrekRun({}, false) {
    for (const std::string& p : plugins) {
      const size_t colon = p.find(':');
      if (colon == std::string::npos) add(p);
      else add(p.substr(0, colon), p.substr(colon + 1));
    }
    gDispHost             = DisplayHost{};
    gDispHost.struct_size = struct_size;
    gHeard.clear();
    gExtraHooks = display_host::Fill;
    if (start_now) start();
  }
  ~DisplayRun() { gExtraHooks = nullptr; }
  VREKPluginID id(const std::string& file) { return VREK_FN(VREKFindPluginByPath)(pluginPath(file).c_str()); }
};
