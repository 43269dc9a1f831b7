// vrek_menus.cpp -- plug-in menus: the manager's record of each menu the
// host made for a plug-in, and the host's three questions about an item
// (whose is it, which check mark, enabled or not).
// Runs: main thread, from plug-in calls, from the host's menu handling and
// drawing, and at the start and the unload of all plug-ins.
// Reads and writes: s_disp.menus, s_disp.plugins_menu.
//
// Only VREKDestroyMenu looks a handle up in the host's design; here every
// call taking a handle does, and an item index outside the menu is refused
// silently, so a stale handle or a bad index cannot reach freed memory.

#include <algorithm>
#include <cstddef>

#include "vrek_display.h"

static MenuRecord* find_menu(const void* handle) {
  if (!handle) return nullptr;
  for (MenuRecord* m : s_disp.menus)
    if (m == handle) return m;
  return nullptr;
}

static bool has_item(const MenuRecord* m, int32_t index) {
  return index >= 0 && (size_t)index < m->item_ids.size();
}

// A table declaring every slot may be asked to destroy menus; an older,
// smaller one only has the menus blanked.
static bool host_can_destroy_menus(const VREKHooks* h) {
  return h && h->structSize >= (int32_t)sizeof(VREKHooks) && h->VREKDestroyMenu_f;
}

static void blank_items(const VREKHooks* h, const MenuRecord* m) {
  if (!h || !h->VREKSetMenuTitle_f) return;
  for (size_t i = 0; i < m->item_ids.size(); ++i) h->VREKSetMenuTitle_f(m->host_id, (int32_t)i, "", 0);
}

// ---------------------------------------------------------------------------
// Exports
// ---------------------------------------------------------------------------

VREKMenuID VREKCreateMenu(const char* name, VREKMenuID parent, int32_t parent_item, VREKMenuHandler_f handler,
                          void* menu_refcon) {
  const VREKHooks*  h        = gHooks;
  const MenuRecord* p        = find_menu(parent);
  int32_t           host_id  = 0;
  if (h && h->VREKCreateMenu_f) host_id = h->VREKCreateMenu_f(p ? p->host_id : 0, parent_item, name ? name : "");
  MenuRecord* m = new MenuRecord{};
  m->host_id    = host_id;
  m->refcon     = menu_refcon;
  m->handler    = handler;
  m->owner      = GetCurrentPluginID();
  s_disp.menus.push_back(m);
  return m;
}

int32_t VREKAppendMenuItem(VREKMenuID menu, const char* name, void* item_refcon, int32_t last_argument) {
  MenuRecord* m = find_menu(menu);
  if (!m) return -1;
  const int32_t    index = (int32_t)m->item_ids.size();
  const VREKHooks* h     = gHooks;
  int32_t          id    = 0;
  if (h && h->VREKAppendMenu_f) id = h->VREKAppendMenu_f(m->host_id, index, name ? name : "", last_argument);
  // The host's hook may have run plug-in code that destroyed the menu.
  if (find_menu(menu) != m) return -1;
  m->item_ids.push_back(id);
  m->item_refcons.push_back(item_refcon);
  m->check_states.push_back(VREK_MENU_NO_CHECK);
  m->enabled.push_back(1);
  return index;
}

void VREKAppendMenuSeparator(VREKMenuID menu) { VREKAppendMenuItem(menu, "-", nullptr, 0); }

void VREKSetMenuItemName(VREKMenuID menu, int32_t index, const char* name, int32_t last_argument) {
  const MenuRecord* m = find_menu(menu);
  if (!m || !has_item(m, index)) return;
  const VREKHooks* h = gHooks;
  if (h && h->VREKSetMenuTitle_f) h->VREKSetMenuTitle_f(m->host_id, index, name ? name : "", last_argument);
}

void VREKCheckMenuItem(VREKMenuID menu, int32_t index, int32_t check) {
  MenuRecord* m = find_menu(menu);
  if (m && has_item(m, index)) m->check_states[(size_t)index] = check;
}

void VREKCheckMenuItemState(VREKMenuID menu, int32_t index, int32_t* check) {
  const MenuRecord* m = find_menu(menu);
  if (m && has_item(m, index) && check) *check = m->check_states[(size_t)index];
}

void VREKEnableMenuItem(VREKMenuID menu, int32_t index, int32_t enabled) {
  MenuRecord* m = find_menu(menu);
  if (m && has_item(m, index)) m->enabled[(size_t)index] = enabled;
}

void VREKClearAllMenuItems(VREKMenuID menu) {
  MenuRecord* m = find_menu(menu);
  if (!m || m->owner != GetCurrentPluginID()) return;
  blank_items(gHooks, m);  // the host keeps blank entries where the items were
  m->item_ids.clear();
  m->item_refcons.clear();
  m->check_states.clear();
  m->enabled.clear();
}

void VREKDestroyMenu(VREKMenuID menu) {
  MenuRecord* m = find_menu(menu);
  if (!m || m->owner != GetCurrentPluginID()) return;
  VREKClearAllMenuItems(m);
  const VREKHooks* h = gHooks;
  if (host_can_destroy_menus(h)) h->VREKDestroyMenu_f(m->host_id);
  auto& v = s_disp.menus;
  auto  it = std::find(v.begin(), v.end(), m);
  if (it == v.end()) return;  // the host's hook already had it destroyed
  v.erase(it);
  if (s_disp.plugins_menu == m) s_disp.plugins_menu = nullptr;
  delete m;
}

VREKMenuID VREKFindPluginsMenu(void) { return s_disp.plugins_menu; }

// ---------------------------------------------------------------------------
// Host entries
// ---------------------------------------------------------------------------

int32_t VREKMenuHook(int32_t item_id) {
  for (MenuRecord* m : s_disp.menus) {
    for (size_t i = 0; i < m->item_ids.size(); ++i) {
      if (m->item_ids[i] != item_id) continue;
      if (!m->handler || !m->enabled[i]) return 0;
      VREKMenuHandler_f handler     = m->handler;
      void*             refcon      = m->refcon;
      void*             item_refcon = m->item_refcons[i];
      PluginContext     ctx(m->owner);
      // The handler may destroy the menu: nothing is read from it after.
      if (ctx.enabled()) GuardedPluginCallVoid("menu handler", [&] { handler(refcon, item_refcon); });
      return 0;
    }
  }
  return 1;
}

int32_t VREKCheckMenuHook(int32_t host_menu, int32_t index, int32_t* check) {
  if (index < 0) return 1;  // no item -1: not a plug-in item
  for (const MenuRecord* m : s_disp.menus) {
    if (m->host_id != host_menu || !has_item(m, index)) continue;
    int32_t answer;
    switch (m->check_states[(size_t)index]) {
      case VREK_MENU_NO_CHECK: answer = -1; break;
      case VREK_MENU_UNCHECKED: answer = 0; break;
      case VREK_MENU_CHECKED: answer = 1; break;
      default: continue;  // another value: the next menu of this host id may answer
    }
    if (check) *check = answer;
    return 0;
  }
  return 1;
}

int32_t VREKMenuItemEnabled(int32_t host_menu, int32_t index) {
  for (const MenuRecord* m : s_disp.menus) {
    if (m->host_id != host_menu) continue;
    if (!has_item(m, index)) return 1;
    if (m->owner >= 0) {
      PluginContext ctx(m->owner);
      if (!ctx.enabled()) return 0;
    }
    return m->enabled[(size_t)index];
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Start and unload
// ---------------------------------------------------------------------------

void CreatePluginsMenu() {
  PluginContext ctx(0);
  s_disp.plugins_menu = (MenuRecord*)VREKCreateMenu("Plugins", nullptr, 0, nullptr, nullptr);
}

void RemoveAllPluginMenus() {
  const VREKHooks* h       = gHooks;
  const bool       destroy = host_can_destroy_menus(h);
  for (MenuRecord* m : s_disp.menus) {
    blank_items(h, m);
    m->handler = nullptr;
    if (destroy) h->VREKDestroyMenu_f(m->host_id);
  }
  if (destroy) {
    for (MenuRecord* m : s_disp.menus) delete m;
    s_disp.menus.clear();
  }
  s_disp.plugins_menu = nullptr;
  CreatePluginsMenu();
}

void DropMenusOf(VREKPluginID id) {
  const VREKHooks* h       = gHooks;
  const bool       destroy = host_can_destroy_menus(h);
  auto&            v       = s_disp.menus;
  for (size_t i = v.size(); i-- > 0;) {
    MenuRecord* m = v[i];
    if (m->owner != id) continue;
    blank_items(h, m);
    if (destroy) h->VREKDestroyMenu_f(m->host_id);
    v.erase(v.begin() + (std::ptrdiff_t)i);
    delete m;
  }
}
