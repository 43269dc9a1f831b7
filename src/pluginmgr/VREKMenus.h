// VREKMenus.h -- plug-in menus: a plug-in's menus and items in the
// simulator's menu bar, their check marks and enabled states.
// Runs: main thread only, from a plug-in's callbacks and entry points.
//
// The menus live in the simulator; the manager keeps, for each, the host's
// ids of the menu and its items and what the plug-in set. A menu handle is
// the address of the manager's record; a handle that is not a live menu,
// or an item index outside the menu, is refused silently.
#pragma once

#include "VREKDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void* VREKMenuID;
// Called with the menu's refcon and the chosen item's refcon.
typedef void (*VREKMenuHandler_f)(void* menu_refcon, void* item_refcon);

// Menu item check states as plug-ins set them (the host hears -1, 0, 1).
enum {
  VREK_MENU_NO_CHECK  = 0,
  VREK_MENU_UNCHECKED = 1,
  VREK_MENU_CHECKED   = 2,
};

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

// parent may be null (a menu of the menu bar); the host places a submenu.
VREK_API VREKMenuID VREKCreateMenu(const char* name, VREKMenuID parent, int32_t parent_item,
                                   VREKMenuHandler_f handler, void* menu_refcon);
// Only the owner may destroy or clear a menu.
VREK_API void VREKDestroyMenu(VREKMenuID menu);
VREK_API void VREKClearAllMenuItems(VREKMenuID menu);
// The new item's index (the items before it); -1 for an unknown menu.
VREK_API int32_t VREKAppendMenuItem(VREKMenuID menu, const char* name, void* item_refcon,
                                    int32_t last_argument);
VREK_API void VREKAppendMenuSeparator(VREKMenuID menu);
VREK_API void VREKSetMenuItemName(VREKMenuID menu, int32_t index, const char* name,
                                  int32_t last_argument);
VREK_API void VREKCheckMenuItem(VREKMenuID menu, int32_t index, int32_t check);
VREK_API void VREKCheckMenuItemState(VREKMenuID menu, int32_t index, int32_t* check);
VREK_API void VREKEnableMenuItem(VREKMenuID menu, int32_t index, int32_t enabled);
VREK_API VREKMenuID VREKFindPluginsMenu(void);

#ifdef __cplusplus
}
#endif
