// vrek_windows_stubs.cpp -- stand-ins for the windows, draw callbacks, keys
// and hot keys: no registrations, so nothing to release or clear, and
// every drawing phase, click and key is left to the simulator.
// Runs: main thread. Replaced by the display registries.

#include "vrek_internal.h"

void    ReleaseFocusOfPlugin(VREKPluginID) {}
void    ClearDisplayRegistrations() {}
int32_t DispatchDrawing(int32_t) { return 1; }
int32_t DispatchMouseClick(int32_t, int32_t, int32_t) { return 1; }
int32_t DispatchKeyPress(int32_t, int32_t, int32_t) { return 1; }
void    DropDisplayRegistrationsOf(VREKPluginID) {}
