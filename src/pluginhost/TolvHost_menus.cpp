// TolvHost_menus.cpp -- host callbacks of the plug-in manager's table for
// plug-in menus (slots 28 to 31): menus of the plug-ins' pool of the menu
// bar (indexes 1220 to 1519), their items and the items' command codes,
// which the menu hook hands back to the manager when the user picks one.
// Runs: main thread, inside the manager's calls.
// Reads and writes: menu (the pool's menus), xer (a cut or refused text).

#include <cstring>
#include <string>

#include "core/hl_types.h"
#include "pluginhost/TolvCallbacks.h"
#include "shell/MENUS.h"

namespace {

constexpr int kPoolFirst = 1220;  // the plug-ins' pool of menu indexes
constexpr int kPoolLast  = 1519;
static_assert(kPoolLast < MENU_COUNT);
// Parent reference of a submenu: 300 x menu + item.
static_assert(MENU_ITEMS == 300);
// Item codes of items 0-99: -(100 x menu + item + 2). From item 100 on
// that number is also the code of the next menu's item - 100, so items
// 100-299 take codes of a range of their own: -(200000 + 300 x (menu -
// 1220) + item), below every code of items 0-99 (at most 152101).
constexpr int kFirstWideItem = 100;
constexpr int kWideCodeBase  = 200000;
static_assert(kWideCodeBase > 100 * kPoolLast + 99 + 2);

bool InPool(int32_t m) { return m >= kPoolFirst && m <= kPoolLast; }

int32_t ItemCode(int32_t m, int32_t item) {
  if (item < kFirstWideItem) return -(100 * m + item + 2);
  return -(kWideCodeBase + MENU_ITEMS * (m - kPoolFirst) + item);
}

// The menu bar takes labels of at most 39 characters: a longer one is cut
// there, with a log line.
std::string Label(const char* who, const char* text) {
  std::string label = text ? text : "";
  if (label.size() >= static_cast<size_t>(MENU_TITLE_CHARS)) {
    xer << who << ": menu text of " << label.size() << " characters cut to " << (MENU_TITLE_CHARS - 1) << '\n';
    xer.flush();
    label.resize(MENU_TITLE_CHARS - 1);
  }
  return label;
}

// Whether an item may be written: a pool menu and an index 0-299 (a
// negative index does nothing in the menu bar either). Logs a refusal.
bool ItemWritable(const char* who, int32_t m, int32_t item) {
  if (!InPool(m) || item < 0) return false;
  if (item >= MENU_ITEMS) {
    xer << who << ": item index " << item << " of menu " << m << " out of range 0 to " << (MENU_ITEMS - 1) << '\n';
    xer.flush();
    return false;
  }
  return true;
}

// Sets item 'item' of menu 'm' and returns its code; -1 when refused.
int32_t WriteItem(const char* who, int32_t m, int32_t item, const char* text, int32_t englishOnly) {
  if (!ItemWritable(who, m, item)) return -1;
  const int32_t code = ItemCode(m, item);
  MACIBM_append_menu(m, item, code, Label(who, text), englishOnly);
  return code;
}

}  // namespace

int32_t TolvCreateMenu(int32_t parentMenu, int32_t parentItem, const char* title) {
  if (static_cast<int>(menu.size()) < MENU_COUNT) menu.resize(MENU_COUNT);
  int m = kPoolFirst;
  while (m <= kPoolLast && !menu[static_cast<size_t>(m)].menu_name.empty()) m++;
  if (m > kPoolLast) return -1;
  int parent = 0;
  if (parentMenu > 0) {
    // A parent that is no item of the bar would end the program in the
    // menu bar's check: no menu is made.
    if (parentMenu >= MENU_COUNT || parentItem < 0 || parentItem >= MENU_ITEMS ||
        parentItem >= static_cast<int32_t>(menu[static_cast<size_t>(parentMenu)].item.size())) {
      xer << "TolvCreateMenu: no item " << parentItem << " in menu " << parentMenu << " to hang a submenu from\n";
      xer.flush();
      return -1;
    }
    parent = MENU_ITEMS * parentMenu + parentItem;
  }
  // An empty title would leave the index free for the next call.
  std::string name = title ? title : "";
  if (name.empty()) name = " ";
  MACIBM_create_menu(m, parent, name);
  return m;
}

int32_t TolvAppendMenu(int32_t m, int32_t item, const char* text, int32_t englishOnly) {
  return WriteItem("TolvAppendMenu", m, item, text, englishOnly);
}

void TolvSetMenuTitle(int32_t m, int32_t item, const char* text, int32_t englishOnly) {
  WriteItem("TolvSetMenuTitle", m, item, text, englishOnly);
}

void TolvDestroyMenu(int32_t m) {
  if (!InPool(m) || static_cast<int>(menu.size()) <= m) return;
  menu[static_cast<size_t>(m)].menu_name.clear();
}
