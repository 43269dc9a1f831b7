// hl_least_menus.cpp -- the least menu bar: no menus, no texts, clicks on
// the bar do nothing. Replaced when the menu bar and language files land.
// Runs: main thread. Writes nothing.

#include "shell/MENUS.h"

void MACIBM_clear_menus(int) {}
void MACIBM_setupforlang(int) {}
void MACIBM_handleclick(int) {}
void MACIBM_draw_menus() {}
