// hl_least_pluginhost.cpp -- the hooks as they answer without a plug-in
// manager. Replaced when the plug-in host lands.
// Runs: main thread. Writes nothing.

#include "pluginhost/TolvPluginGlue.h"

void TolvPInitializePlugins(const char*) {}
void TolvPShutdownPlugins() {}
int  TolvPGetNumberPlanesToHandle(int count, int) { return count; }
int  TolvPKeyPressHook(int, int, int) { return 1; }
int  TolvPMouseClickHook(int, int, int) { return 1; }
void TolvPEventHook(int, float, float, int, int) {}
void TolvPUpdatePlaneNameAndPath(int, char*, char*) {}
int  TolvPHandleMenu(int) { return 1; }
int  TolvPCheckMenu(int, int, int*) { return 1; }
int  TolvPMenuItemEnabled(int, int) { return 1; }
