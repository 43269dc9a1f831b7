// MENUS.h -- the menu bar: one menu_struct per menu of the vector menu, the
// menu and language files, and clicks on the bar.
// Runs: main thread. Placeholder record: the menu files and the bar fill it in.
#pragma once

struct menu_struct {};

// Mode 1 gives the bar its 1520 fresh, empty menus (once at start-up); 2
// resets menus 0 to 1219; 3 resets 20 to 1219 and empties the items of 7 to 13.
void MACIBM_clear_menus(int mode);
// Loads the menus and the text table of mnw.lang; 'reload' 1 also reloads
// the user's aircraft (after a language change on the rendering screen).
void MACIBM_setupforlang(int reload);
// The bar's click handler: opens, closes and runs menus; on a settings
// screen also its close boxes. 'close_request' 1 closes the screen.
void MACIBM_handleclick(int close_request);
// Draws the bar and the open pull-down over the frame.
void MACIBM_draw_menus();
