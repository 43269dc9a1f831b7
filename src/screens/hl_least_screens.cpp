// hl_least_screens.cpp -- the least settings screens: each shows its frame
// with the close boxes and a line saying it is not built yet. Replaced when
// the settings screens land.
// Runs: main thread. Writes nothing.

#include "screens/WINDOWS.h"

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "shell/HL_BTN.h"

void manage_apt() { BTN_screen_not_built(); }
void manage_wxr() { BTN_screen_not_built(); }
void manage_tim() { BTN_screen_not_built(); }
void manage_qfl() { BTN_screen_not_built(); }
void manage_wrl() { BTN_screen_not_built(); }
void manage_env() { BTN_screen_not_built(); }
