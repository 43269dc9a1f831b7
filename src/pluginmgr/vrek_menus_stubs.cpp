// vrek_menus_stubs.cpp -- stand-ins for the plug-in menus: no menus, so
// every menu command, check state and enabled state is the simulator's.
// Runs: main thread. Replaced by the menu registry.

#include "vrek_internal.h"

void CreatePluginsMenu() {}
void RemoveAllPluginMenus() {}
void DropMenusOf(VREKPluginID) {}

extern "C" {
VREK_API int32_t VREKMenuHook(int32_t) { return 1; }
VREK_API int32_t VREKCheckMenuHook(int32_t, int32_t, int32_t*) { return 1; }
VREK_API int32_t VREKMenuItemEnabled(int32_t, int32_t) { return 1; }
}
